#include "Lzw.h"

#include "Exception.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint16_t NoEntry = 0xFFFF;
constexpr qint64 PendingBlock = 64 * 1024;

} // namespace

void Compressing::PutCode(uint32_t code, uint8_t width)
{
    m_outBuffer = (m_outBuffer << width) | code;
    m_outCount = uint8_t(m_outCount + width);
    while (m_outCount > 7) {
        m_outCount = uint8_t(m_outCount - 8);
        m_pending.append(char((m_outBuffer >> m_outCount) & 0xFF));
    }
    m_outBuffer &= (1u << m_outCount) - 1;
    if (m_pending.size() >= PendingBlock)
        FlushOutput();
}

void Compressing::FlushBits()
{
    if (m_outCount != 0)
        m_pending.append(char((m_outBuffer << (8 - m_outCount)) & 0xFF));
    m_outCount = 0;
    m_outBuffer = 0;
}

void Compressing::FlushOutput()
{
    if (!m_pending.isEmpty())
        m_destination.Write(m_pending.constData(), m_pending.size());
    m_pending.clear();
}

bool Compressing::GetCode(uint8_t width, uint32_t &code)
{
    // The decoder reads byte by byte, so that the source stands right after
    // the code stream when decoding ends.
    while (m_inCount < width) {
        unsigned char byte;
        if (m_source.Read(&byte, 1) != 1)
            return false;
        m_inBuffer = (m_inBuffer << 8) | byte;
        m_inCount = uint8_t(m_inCount + 8);
    }
    m_inCount = uint8_t(m_inCount - width);
    code = m_inBuffer >> m_inCount;
    m_inBuffer &= (1u << m_inCount) - 1;
    return true;
}

qint64 Compressing::BitsLeft() const
{
    return qint64(m_inCount) + 8 * m_source.Remaining();
}

void Compressing::EncodeStream()
{
    m_inBuffer = m_outBuffer = 0;
    m_inCount = m_outCount = 0;
    if (m_source.Remaining() <= 0)
        return;

    // The table as a tree: each entry's children are chained through their
    // next sibling, and an entry's value is the byte that extends its parent.
    std::vector<uint8_t> value;
    std::vector<uint16_t> firstChild, nextSibling;
    try {
        value.resize(TableSize);
        firstChild.assign(TableSize, NoEntry);
        nextSibling.assign(TableSize, NoEntry);
    } catch (const std::bad_alloc &) {
        throw Exception(QStringLiteral("init_encode_dictionary1 exception"));
    }
    for (uint32_t i = 0; i < 256; ++i)
        value[i] = uint8_t(i);
    m_nextCode = FirstFreeCode;
    m_encodeWidth = InitialWidth;

    PutCode(ClearCode, m_encodeWidth);

    QByteArray block(int(PendingBlock), Qt::Uninitialized);
    qint64 have = m_source.Read(block.data(), block.size());
    uint32_t current = uint8_t(block[0]);
    qint64 at = 1;
    for (;;) {
        if (at == have) {
            have = m_source.Read(block.data(), block.size());
            at = 0;
            if (have <= 0)
                break;
        }
        const uint8_t b = uint8_t(block[at++]);
        uint16_t child = firstChild[current];
        while (child != NoEntry && value[child] != b)
            child = nextSibling[child];
        if (child != NoEntry) {
            current = child;
            continue;
        }
        PutCode(current, m_encodeWidth);
        const uint32_t entry = m_nextCode;
        value[entry] = b;
        firstChild[entry] = NoEntry;
        nextSibling[entry] = firstChild[current];
        firstChild[current] = uint16_t(entry);
        ++m_nextCode;
        if (m_nextCode == (1u << m_encodeWidth))
            ++m_encodeWidth;
        if (m_nextCode == TableSize) {
            // The table is full: the clear code goes out at 13 bits, and the
            // next generation starts over at 9.
            PutCode(ClearCode, m_encodeWidth);
            firstChild.assign(TableSize, NoEntry);
            m_nextCode = FirstFreeCode;
            m_encodeWidth = InitialWidth;
        }
        current = b;
    }
    // No entry is made between the last data code and the end code, so both
    // go out at the same width.
    PutCode(current, m_encodeWidth);
    PutCode(EndCode, m_encodeWidth);
    FlushBits();
    FlushOutput();
}

void Compressing::DecodeStream()
{
    m_inBuffer = m_outBuffer = 0;
    m_inCount = m_outCount = 0;
    if (m_source.Remaining() <= 0)
        return;

    std::vector<uint8_t> value;
    std::vector<int16_t> prefix;
    std::vector<uint8_t> string;
    try {
        value.assign(TableSize, 0);
        prefix.assign(TableSize, -1);
        string.resize(TableSize);
    } catch (const std::bad_alloc &) {
        throw Exception(QStringLiteral("init_decode_dictionary1 exception"));
    }
    for (uint32_t i = 0; i < 256; ++i)
        value[i] = uint8_t(i);
    m_nextCode = FirstFreeCode;
    m_decodeWidth = InitialWidth;

    // Writes the string of a code; false when its prefix chain is longer than
    // any table can make, which only damaged data can build.
    auto putString = [&](uint32_t code, uint8_t &first) {
        size_t n = 0;
        int32_t c = int32_t(code);
        while (c >= 0) {
            if (n == string.size())
                return false;
            string[n++] = value[size_t(c)];
            c = prefix[size_t(c)];
        }
        first = string[n - 1];
        while (n > 0)
            m_pending.append(char(string[--n]));
        if (m_pending.size() >= PendingBlock)
            FlushOutput();
        return true;
    };

    uint32_t k = 0;
    if (!GetCode(m_decodeWidth, k) || k != ClearCode)
        return;

    uint32_t previous = 0;
    uint8_t first = 0;
    // The first data code of a generation makes no entry.
    auto startGeneration = [&]() {
        if (!GetCode(m_decodeWidth, k))
            return false;
        if (k < 256) {
            m_pending.append(char(k));
            first = uint8_t(k);
            previous = k;
            if (!GetCode(m_decodeWidth, k))
                return false;
        }
        return true;
    };

    bool ok = startGeneration();
    while (ok && k != EndCode) {
        if (k == ClearCode) {
            std::fill(prefix.begin() + 256, prefix.end(), int16_t(-1));
            m_nextCode = FirstFreeCode;
            m_decodeWidth = InitialWidth;
            ok = startGeneration();
            continue;
        }
        if (k > m_nextCode || m_nextCode == TableSize)
            break;
        if (k < m_nextCode) {
            if (!putString(k, first))
                break;
        } else {
            // The code the encoder made from the string it was completing:
            // the previous string and its own first byte.
            uint8_t ignored;
            if (!putString(previous, ignored))
                break;
            m_pending.append(char(first));
        }
        value[m_nextCode] = first;
        prefix[m_nextCode] = int16_t(previous);
        ++m_nextCode;
        // The decoder widens one code before the encoder. When what is left
        // is only the end code and its padding, the encoder wrote that end
        // code at the old width.
        if (m_nextCode + 1 == (1u << m_decodeWidth) && BitsLeft() >= qint64(m_decodeWidth) + 8)
            ++m_decodeWidth;
        previous = k;
        ok = GetCode(m_decodeWidth, k);
    }
    FlushOutput();
}

QByteArray LzwCompress(const QByteArray &data)
{
    TMemoryStream source(data);
    TMemoryStream destination;
    Compressing(source, destination).EncodeStream();
    return destination.Data();
}

QByteArray LzwDecompress(const QByteArray &data)
{
    TMemoryStream source(data);
    TMemoryStream destination;
    Compressing(source, destination).DecodeStream();
    return destination.Data();
}
