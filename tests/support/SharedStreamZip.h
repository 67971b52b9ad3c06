#pragma once

#include <QByteArray>
#include <QtGlobal>

// A ZIP archive, small on disk and large when unpacked: one deflated stream
// of unpackedBytes zero bytes, and a central directory of entries entries
// ("e001.xml", "e002.xml", ...) that all point at it. Each entry states the
// stream's true size and check sum, so that each reads back whole.
QByteArray SharedStreamZip(int entries, qint64 unpackedBytes);
