#include "Codecs.h"

#include "Stream.h"

#include <utility>

namespace {

constexpr int kBase64LineLength = 68; // 17 groups of four characters

bool IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsBase64Space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void Base64Encode(TStream &source, TStream &dest, bool lineBreaks)
{
    source.SetPosition(0);
    QByteArray bytes(source.Size(), Qt::Uninitialized);
    bytes.truncate(source.Read(bytes.data(), bytes.size()));
    const QByteArray text = bytes.toBase64();
    for (qsizetype at = 0; at < text.size(); at += kBase64LineLength) {
        const qsizetype len = qMin<qsizetype>(kBase64LineLength, text.size() - at);
        dest.Write(text.constData() + at, len);
        if (lineBreaks)
            dest.Write("\r\n", 2);
    }
}

bool Base64Decode(QByteArrayView text, TStream &dest)
{
    // Qt decodes; this only picks what counts. The Base64 characters are
    // gathered up to "=", a foreign character or the end; only "=" lets an
    // unfinished group give its complete bytes.
    QByteArray chars;
    chars.reserve(text.size());
    bool ok = true;
    bool closed = false;
    for (char c : text) {
        if (IsBase64Char(c)) {
            chars.append(c);
        } else if (c == '=') {
            closed = true;
            break;
        } else if (!IsBase64Space(c)) {
            ok = false;
            break;
        }
    }
    if (!closed)
        chars.truncate(chars.size() - chars.size() % 4);
    const QByteArray bytes = QByteArray::fromBase64(chars);
    dest.Write(bytes.constData(), bytes.size());
    return ok;
}

MD5::MD5() = default;

MD5::MD5(FILE *file)
{
    UpdateFromFile(file);
    Finalize();
}

void MD5::Update(const void *data, qint64 count)
{
    if (m_finalized || count <= 0)
        return;
    m_hash.addData(QByteArrayView(static_cast<const char *>(data), count));
}

void MD5::UpdateFromFile(FILE *file)
{
    if (!file)
        return;
    char block[1024];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        Update(block, qint64(n));
    std::fclose(file);
}

void MD5::Finalize()
{
    if (m_finalized)
        return;
    m_digest = m_hash.result();
    m_finalized = true;
}

QString MD5::HexDigest() const
{
    return m_finalized ? QString::fromLatin1(m_digest.toHex()) : QString();
}

void rc4_key::SetKey(const void *key, int length)
{
    for (int i = 0; i < 256; ++i)
        m_state[i] = quint8(i);
    m_x = m_y = 0;
    if (!key || length <= 0)
        return;
    const auto *k = static_cast<const quint8 *>(key);
    quint8 j = 0;
    for (int i = 0; i < 256; ++i) {
        j = quint8(j + m_state[i] + k[i % length]);
        std::swap(m_state[i], m_state[j]);
    }
}

int rc4_key::Crypt(void *buffer, int length)
{
    if (!buffer || length <= 0)
        return 0;
    length = qMin(length, MaxCryptLength);
    auto *p = static_cast<quint8 *>(buffer);
    for (int n = 0; n < length; ++n) {
        m_x = quint8(m_x + 1);
        m_y = quint8(m_y + m_state[m_x]);
        std::swap(m_state[m_x], m_state[m_y]);
        p[n] ^= m_state[quint8(m_state[m_x] + m_state[m_y])];
    }
    return length;
}

void rc4_key::CryptStream(TMemoryStream &stream)
{
    QByteArray bytes = stream.Data().mid(stream.Position());
    for (qsizetype at = 0; at < bytes.size();)
        at += Crypt(bytes.data() + at, int(qMin<qsizetype>(bytes.size() - at, MaxCryptLength)));
    stream.SetData(bytes);
    stream.SetPosition(stream.Size());
}
