#pragma once

#include "Stream.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// The one byte-stream compressor of the program: variable-width LZW codes as
// TIFF writes them (clear code 256, end code 257, 9 to 12 bits, most
// significant bit first), except that the table runs to the full 4096 codes,
// so a full table is followed by a 13-bit clear code. Stored data depend on
// this form bit for bit.
//
// A coder binds two streams for one call; it owns neither and never rewinds
// them.
class Compressing {
public:
    Compressing(TStream &source, TStream &destination) : m_source(source), m_destination(destination) {}

    // Compresses the source from its position to its end and writes the code
    // stream at the destination's position. An empty source writes nothing.
    void EncodeStream();
    // Decodes the code stream at the source's position. Damaged data raise
    // nothing: decoding ends at the first code that cannot be right, and what
    // was decoded until then stays written.
    void DecodeStream();

    static constexpr uint32_t TableSize = 4096;
    static constexpr uint32_t ClearCode = 256;
    static constexpr uint32_t EndCode = 257;
    static constexpr uint32_t FirstFreeCode = 258;
    static constexpr uint8_t InitialWidth = 9;

private:
    void PutCode(uint32_t code, uint8_t width);
    void FlushBits();
    bool GetCode(uint8_t width, uint32_t &code);
    qint64 BitsLeft() const;
    void FlushOutput();

    TStream &m_source;
    TStream &m_destination;
    uint32_t m_inBuffer = 0;
    uint32_t m_outBuffer = 0;
    uint8_t m_inCount = 0;
    uint8_t m_outCount = 0;
    uint32_t m_nextCode = FirstFreeCode;
    uint8_t m_encodeWidth = InitialWidth;
    uint8_t m_decodeWidth = InitialWidth;
    // Bytes for the destination, written in blocks rather than one call each.
    QByteArray m_pending;
};

// Whole-buffer forms of the coder, for callers that hold their data in memory.
QByteArray LzwCompress(const QByteArray &data);
QByteArray LzwDecompress(const QByteArray &data);
