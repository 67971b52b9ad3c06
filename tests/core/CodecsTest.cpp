/*
 * Checks the Base64, MD5 and RC4 code against published vectors first and against its edge cases
 * after that. Encode, Decode and Md5Hex turn the stream and state interfaces into plain calls from
 * bytes to bytes, so the tables can compare results directly. The MD5 and RC4 objects carry state
 * from call to call, and the tests rely on this: a text may be fed in pieces, and a cipher needs a
 * fresh key object to start its keystream again.
 */
#include "core/Codecs.h"
#include "core/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Leaves the source at its end on purpose: an encoder that read from the current position would
// return nothing for a non-empty input.
QByteArray Encode(const QByteArray &bytes, bool lineBreaks)
{
    TMemoryStream source(bytes);
    source.SetPosition(source.Size()); // the encoder rewinds
    TMemoryStream dest;
    Base64Encode(source, dest, lineBreaks);
    return dest.Data();
}

// Returns the written bytes even when decoding fails, so that a test can check how much came out
// before the bad character.
QByteArray Decode(const QByteArray &text, bool *ok = nullptr)
{
    TMemoryStream dest;
    const bool r = Base64Decode(text, dest);
    if (ok)
        *ok = r;
    return dest.Data();
}

// Finalize has to come before HexDigest, which gives an empty text until then.
QByteArray Md5Hex(const QByteArray &bytes)
{
    MD5 md5;
    md5.Update(bytes);
    md5.Finalize();
    return md5.HexDigest().toLatin1();
}

} // namespace

TEST(Base64, Rfc4648Vectors)
{
    // The lengths 0 to 6 meet each remainder of a division by three: "foob" leaves one byte over
    // and ends in "==", "fooba" leaves two and ends in "=".
    const struct {
        const char *plain;
        const char *encoded;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Encode(c.plain, false), QByteArray(c.encoded)) << c.plain;
        bool ok = false;
        EXPECT_EQ(Decode(c.encoded, &ok), QByteArray(c.plain)) << c.encoded;
        EXPECT_TRUE(ok);
    }
}

TEST(Base64, LinesOfSixtyEightCharacters)
{
    // An empty source gives nothing, also with line breaks.
    EXPECT_EQ(Encode(QByteArray(), true), QByteArray());

    // 51 bytes are 17 groups of three, so they fill one line of 17 * 4 = 68 characters without
    // padding.
    const QByteArray b51(51, 'x');
    const QByteArray line = QByteArray(51, 'x').toBase64();
    ASSERT_EQ(line.size(), 68);
    EXPECT_EQ(Encode(b51, false), line);
    // A last line that is exactly full gets its line break too, but no empty line follows.
    EXPECT_EQ(Encode(b51, true), line + "\r\n");

    // The 52nd byte no longer fits and goes alone to a second line as "eA==", which is also closed
    // by a break.
    const QByteArray b52(52, 'x');
    const QByteArray withBreaks = Encode(b52, true);
    EXPECT_EQ(withBreaks, line + "\r\neA==\r\n");
    EXPECT_EQ(Encode(b52, false), line + "eA==");

    // Decoding passes the line breaks over.
    QByteArray big;
    // Steps of 7 pass through all 256 byte values, since 7 and 256 have no common factor.
    for (int i = 0; i < 1000; ++i)
        big.append(char(i * 7));
    const QByteArray text = Encode(big, true);
    // Rounds up: 1000 bytes make 19 full lines (969 bytes) and one of 31 bytes, so 1050 / 51 gives
    // 20 breaks.
    EXPECT_EQ(text.count("\r\n"), (big.size() + 50) / 51);
    bool ok = false;
    EXPECT_EQ(Decode(text, &ok), big);
    EXPECT_TRUE(ok);
}

TEST(Base64, DecodingEdges)
{
    const struct {
        const char *text;
        bool ok;
        const char *bytes;
    } cases[] = {
        {"Zm9v*", false, "foo"},      // the group before the foreign character stays written
        {"Zm9vYm*", false, "foo"},    // an unfinished group before it does not
        {"Zm9vYg", true, "foo"},      // an unfinished last group without "=" is dropped
        {"Zm9vYg==", true, "foob"},
        {"Zm9vYmE", true, "foo"},
        {"Zm9vY=", true, "foo"},      // one value before "=" makes no byte
        {"Zm9v=Zm9v", true, "foo"},   // "=" ends the text
        {" Zm\t9v\nYm\vFy\f\r", true, "foobar"},
        {"", true, ""},
        {"-", false, ""},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected result, so a flag that was not set cannot pass.
        bool ok = !c.ok;
        EXPECT_EQ(Decode(c.text, &ok), QByteArray(c.bytes)) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }

    // The bytes go to the destination's position.
    TMemoryStream dest(QByteArray("ab"));
    // Without this move behind "ab" the test could not tell writing at the position from writing
    // at the start.
    dest.SetPosition(2);
    EXPECT_TRUE(Base64Decode("Zm9v", dest));
    EXPECT_EQ(dest.Data(), "abfoo");
}

TEST(MD5, Rfc1321Vectors)
{
    // The last two texts have 62 and 80 bytes. MD5 works on blocks of 64, and 62 bytes leave no
    // room for the padding and the length, so both need a second block.
    const struct {
        const char *text;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Md5Hex(c.text), QByteArray(c.digest)) << c.text;
}

TEST(MD5, FinalizeOnceAndFiles)
{
    MD5 md5;
    // "ab" and "c" fed separately must give the digest of "abc".
    md5.Update("ab", 2);
    EXPECT_EQ(md5.HexDigest(), ""); // not finalized yet
    md5.Update("c", 1);
    md5.Finalize();
    EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
    md5.Update("more", 4); // ignored once finalized
    md5.Finalize();
    EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");

    // A file longer than one block of 1,024 bytes, read from its position.
    QByteArray content;
    for (int i = 0; i < 3000; ++i)
        content.append(char('a' + i % 26));
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(content.constData(), 1, size_t(content.size()), f);
    std::rewind(f);
    // The constructor that takes a file also finalizes: the digest is there without a further
    // call.
    EXPECT_EQ(MD5(f).HexDigest().toLatin1(), Md5Hex(content));

    FILE *g = std::tmpfile();
    ASSERT_NE(g, nullptr);
    std::fwrite(content.constData(), 1, size_t(content.size()), g);
    std::fseek(g, 1000, SEEK_SET);
    MD5 part;
    // The file's bytes must join a digest already begun: "x" comes first, then the 2000 bytes from
    // offset 1000 on.
    part.Update("x", 1);
    part.UpdateFromFile(g);
    part.Finalize();
    EXPECT_EQ(part.HexDigest().toLatin1(), Md5Hex("x" + content.mid(1000)));
}

TEST(RC4, Rfc6229Vectors)
{
    // Keystream bytes at the offsets 0, 16, 240, 256 and 4096.
    const struct {
        const char *key;
        const char *at[5];
    } cases[] = {
        {"0102030405",
         {"b2396305f03dc027ccc3524a0a1118a8", "6982944f18fc82d589c403a47a0d0919", "28cb1132c96ce286421dcaadb8b69eae",
          "1cfcf62b03eddb641d77dfcf7f8d8c93", "ff25b58995996707e51fbdf08b34d875"}},
        {"0102030405060708090a0b0c0d0e0f10",
         {"9ac7cc9a609d1ef7b2932899cde41b97", "5248c4959014126a6e8a84f11d1a9e1c", "065902e4b620f6cc36c8589f66432f2b",
          "d39d566bc6bce3010768151549f3873f", "a36a4c301ae8ac13610ccbc12256cacc"}},
        {"833222772a",
         {"80ad97bdc973df8a2e879e92a497efda", "20f060c2f2e5126501d3d4fea10d5fc0", "faa148e99046181fec6b2085f3b20ed9",
          "f0daf5bab3d596839857846f73fbfe5a", "bf42c3018c2f7c66bfde524975768115"}},
    };
    const int offsets[5] = {0, 16, 240, 256, 4096};
    for (const auto &c : cases) {
        rc4_key key;
        key.SetKey(QByteArray::fromHex(c.key));
        // Encrypting zero bytes yields the keystream itself, because RC4 combines by XOR. 4112 is
        // 4096 + 16, the end of the last slice compared.
        QByteArray stream(4112, '\0');
        EXPECT_EQ(key.Crypt(stream.data(), int(stream.size())), 4112);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(stream.mid(offsets[k], 16).toHex(), QByteArray(c.at[k])) << c.key << " at " << offsets[k];
    }
}

TEST(RC4, KeystreamRunsOnAndDeciphers)
{
    const QByteArray key = "Secret";
    const QByteArray plain = "Attack at dawn, and then some more text to cross a few bytes.";

    rc4_key one;
    one.SetKey(key);
    QByteArray whole = plain;
    one.Crypt(whole.data(), int(whole.size()));

    // The second call must go on at keystream byte 10. If it started again at byte 0, the result
    // would differ from the one made in a single call.
    rc4_key two;
    two.SetKey(key);
    QByteArray split = plain;
    two.Crypt(split.data(), 10);
    two.Crypt(split.data() + 10, int(split.size()) - 10);
    EXPECT_EQ(split, whole);
    EXPECT_NE(whole, plain);

    // Deciphering is the same operation, but it needs a newly set key, as the state of the first
    // object has already moved on.
    rc4_key back;
    back.SetKey(key);
    back.Crypt(whole.data(), int(whole.size()));
    EXPECT_EQ(whole, plain);
}

TEST(RC4, CryptLimitAndStreams)
{
    rc4_key a;
    a.SetKey("k", 1);
    QByteArray big(40000, 'z');
    // One call transforms at most MaxCryptLength bytes and returns that count; the rest of the
    // buffer keeps its 'z'.
    EXPECT_EQ(a.Crypt(big.data(), int(big.size())), rc4_key::MaxCryptLength);
    EXPECT_EQ(big.mid(rc4_key::MaxCryptLength), QByteArray(40000 - rc4_key::MaxCryptLength, 'z'));
    EXPECT_EQ(a.Crypt(big.data(), 0), 0);

    // The stream keeps only the transformed bytes from its position on.
    QByteArray body(40000, 'q');
    TMemoryStream stream(QByteArray("head") + body);
    stream.SetPosition(4);
    rc4_key b;
    b.SetKey("k", 1);
    b.CryptStream(stream);
    // The four bytes of "head" before the position are dropped, so 40,004 bytes become 40,000.
    EXPECT_EQ(stream.Size(), 40000);
    EXPECT_EQ(stream.Position(), 40000);

    rc4_key c;
    c.SetKey("k", 1);
    QByteArray expected = body;
    // Advances by the returned count, as one call does not cover the whole buffer. The keystream
    // runs on between the calls, which is what the stream version has to match.
    for (int at = 0; at < expected.size();)
        at += c.Crypt(expected.data() + at, int(expected.size()) - at);
    EXPECT_EQ(stream.Data(), expected);
}
