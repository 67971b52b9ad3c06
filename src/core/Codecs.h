#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include <cstdio>

class TStream;
class TMemoryStream;

// Base64 of RFC 4648 (standard alphabet, "=" padding) for the streams the XML
// forms carry.

// Writes the Base64 text of the whole source (rewound first) at the
// destination's position, in lines of 68 characters; with lineBreaks every
// line, the last shorter one too, ends with CR LF, otherwise the lines follow
// each other unbroken. An empty source writes nothing.
void Base64Encode(TStream &source, TStream &dest, bool lineBreaks);

// Writes the decoded bytes of a Base64 text at the destination's position.
// White space is passed over and "=" ends the text; a last group that "="
// does not close is dropped. Returns false at a character that is neither
// Base64 nor white space; the bytes of the groups before it stay written.
bool Base64Decode(QByteArrayView text, TStream &dest);

// MD5 of RFC 1321, the checksum of the project data embedded in certificate XML.
class MD5 {
public:
    MD5();
    // Reads the whole file from its position, finalizes and closes the file.
    explicit MD5(FILE *file);

    // Adds bytes; nothing once finalized.
    void Update(const void *data, qint64 count);
    void Update(QByteArrayView data) { Update(data.data(), data.size()); }
    // Adds the file's bytes from its position and closes the file.
    void UpdateFromFile(FILE *file);
    // Pads and computes the digest; nothing when already finalized.
    void Finalize();
    // 32 lower-case hex digits; empty before Finalize.
    QString HexDigest() const;

private:
    QCryptographicHash m_hash{QCryptographicHash::Md5};
    QByteArray m_digest;
    bool m_finalized = false;
};

// The RC4 stream cipher: the same call enciphers and deciphers, and the
// keystream runs on from call to call.
class rc4_key {
public:
    rc4_key() = default;
    ~rc4_key() = default;

    // The key schedule; an empty key leaves the identity permutation.
    void SetKey(const void *key, int length);
    void SetKey(QByteArrayView key) { SetKey(key.data(), int(key.size())); }

    static constexpr int MaxCryptLength = 32767;
    // XORs the next bytes of the keystream into the buffer in place, at most
    // MaxCryptLength of them; returns how many it transformed.
    int Crypt(void *buffer, int length);
    // Transforms every byte from the stream's position to its end; the stream
    // then holds only those bytes, with its position at the end.
    void CryptStream(TMemoryStream &stream);

private:
    quint8 m_state[256] = {};
    quint8 m_x = 0;
    quint8 m_y = 0;
};
