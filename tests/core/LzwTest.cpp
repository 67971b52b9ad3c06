#include "core/Lzw.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

namespace {

// A prefix of a de Bruijn sequence over all byte values: no two-byte string
// comes twice, so the coder makes one code of every byte and the number of
// codes in a generation is known in advance.
QByteArray DistinctPairs(int length)
{
    static const QByteArray sequence = [] {
        QByteArray out;
        int a[3] = {0, 0, 0};
        const int k = 256, n = 2;
        std::function<void(int, int)> db = [&](int t, int p) {
            if (t > n) {
                if (n % p == 0)
                    for (int j = 1; j <= p; ++j)
                        out.append(char(a[j]));
                return;
            }
            a[t] = a[t - p];
            db(t + 1, p);
            for (int j = a[t - p] + 1; j < k; ++j) {
                a[t] = j;
                db(t + 1, t);
            }
        };
        db(1, 1);
        return out;
    }();
    return sequence.left(length);
}

// Reads codes of given widths from the start of a code stream.
class BitReader {
public:
    explicit BitReader(const QByteArray &data) : m_data(data) {}
    uint32_t Read(int width)
    {
        uint32_t code = 0;
        for (int i = 0; i < width; ++i, ++m_bit) {
            const int byte = int(m_bit / 8);
            const bool bit = byte < m_data.size() && (uint8_t(m_data[byte]) >> (7 - m_bit % 8)) & 1;
            code = (code << 1) | (bit ? 1 : 0);
        }
        return code;
    }
    qint64 Bit() const { return m_bit; }

private:
    QByteArray m_data;
    qint64 m_bit = 0;
};

// The width of data code i of a generation that has not yet been cleared.
int WidthOfDataCode(int i)
{
    return i < 254 ? 9 : i < 766 ? 10 : i < 1790 ? 11 : 12;
}

QByteArray Text(int size, quint32 seed)
{
    // Words from a small vocabulary: long repeated strings, deep table entries.
    static const char *words[] = {"fal", "ablak", "ajtó ", "hőszigetelés", "U=0,24 ", "\n", "födém", "  "};
    QRandomGenerator rng(seed);
    QByteArray out;
    while (out.size() < size)
        out += words[rng.bounded(8)];
    out.truncate(size);
    return out;
}

} // namespace

TEST(Lzw, ByteFormOfTheExamples)
{
    EXPECT_EQ(LzwCompress("abc"), Hex("80 18 4C 46 38 08"));
    // Code 260 is built by the decoder from the string it is completing.
    EXPECT_EQ(LzwCompress(Hex("41 42 41 42 41 42 41")), Hex("80 10 48 50 28 24 04"));
    EXPECT_EQ(LzwDecompress(Hex("80 18 4C 46 38 08")), "abc");
    EXPECT_EQ(LzwDecompress(Hex("80 10 48 50 28 24 04")), Hex("41 42 41 42 41 42 41"));
}

TEST(Lzw, EmptyInBothDirections)
{
    EXPECT_TRUE(LzwCompress(QByteArray()).isEmpty());
    EXPECT_TRUE(LzwDecompress(QByteArray()).isEmpty());
}

TEST(Lzw, WorksAtTheStreamPositions)
{
    TMemoryStream source(QByteArray("XYZabc"));
    source.SetPosition(3);
    TMemoryStream destination(QByteArray("HEAD"));
    destination.SetPosition(4);
    Compressing(source, destination).EncodeStream();
    EXPECT_EQ(destination.Data(), QByteArray("HEAD") + Hex("80 18 4C 46 38 08"));
    EXPECT_EQ(source.Position(), 6);

    TMemoryStream codes(QByteArray("--") + Hex("80 18 4C 46 38 08"));
    codes.SetPosition(2);
    TMemoryStream plain(QByteArray(">"));
    plain.SetPosition(1);
    Compressing(codes, plain).DecodeStream();
    EXPECT_EQ(plain.Data(), ">abc");
}

TEST(Lzw, CodeWidthsGrowAfterCodes511To4095AndAFullTableClearsAt13Bits)
{
    // One full generation of 3838 data codes, then five more bytes.
    const QByteArray source = DistinctPairs(3838 + 5);
    const QByteArray codes = LzwCompress(source);
    BitReader bits(codes);
    ASSERT_EQ(bits.Read(9), 256u);
    for (int i = 0; i < 3838; ++i)
        ASSERT_EQ(bits.Read(WidthOfDataCode(i)), uint8_t(source[i])) << "data code " << i;
    // The only 13-bit field: the clear code after code 4095 was assigned.
    EXPECT_EQ(bits.Bit(), 9 + 254 * 9 + 512 * 10 + 1024 * 11 + 2048 * 12);
    EXPECT_EQ(bits.Read(13), 256u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bits.Read(9), uint8_t(source[3838 + i]));
    EXPECT_EQ(bits.Read(9), 257u);
    EXPECT_EQ(codes.size(), (bits.Bit() + 7) / 8);
    EXPECT_EQ(LzwDecompress(codes), source);
}

TEST(Lzw, EndCodeKeepsTheWidthOfTheLastDataCode)
{
    // 254 data codes: the encoder would widen with the next entry, but none
    // is made before the end code, so it is 9 bits wide.
    const QByteArray source = DistinctPairs(254);
    const QByteArray codes = LzwCompress(source);
    ASSERT_EQ(codes.size(), (9 + 254 * 9 + 9) / 8);
    BitReader bits(codes);
    bits.Read(9 + 253 * 9);
    EXPECT_EQ(bits.Read(9), uint8_t(source[253]));
    EXPECT_EQ(bits.Read(9), 257u);
}

TEST(Lzw, LastGenerationsEndingAtTheWideningPointsDecodeExactly)
{
    // Each full generation before the last shifts the end code by 3 bits, so
    // eight of them move it through every position within its bytes.
    for (int full = 0; full < 8; ++full) {
        for (int n : {253, 254, 255, 765, 766, 767, 1789, 1790, 1791, 3837, 3838}) {
            const QByteArray source = DistinctPairs(3838 * full + n);
            ASSERT_EQ(LzwDecompress(LzwCompress(source)), source) << full << " full generations, then " << n;
        }
    }
}

TEST(Lzw, RoundTripsRunsTextAndNoise)
{
    // A run makes codes that equal the next free code.
    const QByteArray run(100000, 'x');
    const QByteArray runCodes = LzwCompress(run);
    EXPECT_LT(runCodes.size(), 1000);
    EXPECT_EQ(LzwDecompress(runCodes), run);

    const QByteArray text = Text(1 << 20, 7);
    const QByteArray textCodes = LzwCompress(text);
    EXPECT_LT(textCodes.size(), text.size() / 2);
    EXPECT_EQ(LzwDecompress(textCodes), text);

    QByteArray noise(300000, Qt::Uninitialized);
    QRandomGenerator rng(11);
    for (char &c : noise)
        c = char(rng.bounded(256));
    EXPECT_EQ(LzwDecompress(LzwCompress(noise)), noise);
}

TEST(Lzw, DamagedCodeStreamsEndQuietly)
{
    // Without the leading clear code nothing is decoded.
    QByteArray codes = LzwCompress("abcabcabc");
    codes[0] = 0;
    EXPECT_TRUE(LzwDecompress(codes).isEmpty());

    // A cut stream gives a prefix of the source.
    const QByteArray text = Text(20000, 3);
    const QByteArray full = LzwCompress(text);
    for (qsizetype cut : {qsizetype(1), qsizetype(2), qsizetype(100), full.size() / 2, full.size() - 3}) {
        const QByteArray part = LzwDecompress(full.left(cut));
        EXPECT_TRUE(text.startsWith(part)) << cut;
        EXPECT_LT(part.size(), text.size()) << cut;
    }
    // The last byte holds only the end of the end code: every data code is
    // there, and so is the whole source.
    EXPECT_EQ(LzwDecompress(full.left(full.size() - 1)), text);

    // Noise behind a clear code, and single flipped bits: decoding ends
    // without reading outside the data or looping.
    QRandomGenerator rng(5);
    for (int round = 0; round < 300; ++round) {
        QByteArray noise(1 + int(rng.bounded(3000)), Qt::Uninitialized);
        for (char &c : noise)
            c = char(rng.bounded(256));
        noise[0] = char(0x80);
        if (noise.size() > 1)
            noise[1] = char(noise[1] & 0x7F);
        const QByteArray out = LzwDecompress(noise);
        EXPECT_LE(out.size(), qsizetype(noise.size()) * 8 * 4096);
        QByteArray flipped = full;
        const qsizetype at = rng.bounded(int(flipped.size()));
        flipped[at] = char(flipped[at] ^ (1 << rng.bounded(8)));
        LzwDecompress(flipped);
    }
}

// libtiff's LZW decoder reads our code stream as the strip of a TIFF image,
// while no table fills and no generation ends at a widening point (libtiff
// writes its end code at the wider width there).
TEST(Lzw, LibtiffDecodesTheCodeStream)
{
    void *lib = dlopen("libtiff.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        GTEST_SKIP() << "libtiff.so.6 is not installed";
    using Open = void *(*)(const char *, const char *);
    using ReadStrip = qint64 (*)(void *, uint32_t, void *, qint64);
    using Close = void (*)(void *);
    using SetHandler = void *(*)(void *);
    auto open = reinterpret_cast<Open>(dlsym(lib, "TIFFOpen"));
    auto readStrip = reinterpret_cast<ReadStrip>(dlsym(lib, "TIFFReadEncodedStrip"));
    auto close = reinterpret_cast<Close>(dlsym(lib, "TIFFClose"));
    auto setErrorHandler = reinterpret_cast<SetHandler>(dlsym(lib, "TIFFSetErrorHandler"));
    ASSERT_TRUE(open && readStrip && close && setErrorHandler);
    setErrorHandler(nullptr);

    // 6000 bytes of text: well below a full table, far from the end points.
    const QByteArray pixels = Text(6000, 21);
    const QByteArray strip = LzwCompress(pixels);

    // A one-row, 8-bit grey image whose only strip is the code stream.
    QByteArray tiff("II*\0", 4);
    auto put16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); tiff.append(b, 2); };
    auto put32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); tiff.append(b, 4); };
    const quint16 entries = 9;
    const quint32 stripOffset = 8 + 2 + entries * 12 + 4;
    put32(8);
    put16(entries);
    auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        put16(tag);
        put16(type);
        put32(1);
        if (type == 3) {
            put16(quint16(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    entry(256, 4, quint32(pixels.size())); // width
    entry(257, 4, 1);                      // height
    entry(258, 3, 8);                      // bits per sample
    entry(259, 3, 5);                      // LZW
    entry(262, 3, 1);                      // black is zero
    entry(273, 4, stripOffset);
    entry(277, 3, 1);
    entry(278, 4, 1);
    entry(279, 4, quint32(strip.size()));
    put32(0);
    ASSERT_EQ(tiff.size(), qsizetype(stripOffset));
    tiff += strip;

    QTemporaryDir dir;
    const QString path = dir.filePath("strip.tif");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tiff);
    f.close();

    void *image = open(QFile::encodeName(path).constData(), "r");
    ASSERT_NE(image, nullptr);
    QByteArray decoded(pixels.size(), '\0');
    const qint64 n = readStrip(image, 0, decoded.data(), decoded.size());
    close(image);
    dlclose(lib);
    EXPECT_EQ(n, pixels.size());
    EXPECT_EQ(decoded, pixels);
}
