#pragma once

#include <QtGlobal>

class TProjektOptions;
class TStream;

// Reads the design defaults a Saldrin project keeps in its options file (the
// block at the stream's position) over the options; what the block does not
// hold keeps its value. The optional parts follow the file's version, which
// is returned. A file that ends inside the block raises a read error with
// the offset and leaves the options as they were.
qint16 ReadSaldrinOptions(TProjektOptions &options, TStream &stream, qint16 fileKind);

// The version code of a Saldrin file whose first word is raw: the file's
// kind number times 279 is added to it, in 16 bits.
inline qint16 SaldrinFileVersion(qint16 raw, qint16 fileKind)
{
    return qint16(quint16(raw) - quint16(quint16(fileKind) * 279u));
}
