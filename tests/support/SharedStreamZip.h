#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// A ZIP archive, small on disk and large when unpacked: one deflated stream
// of unpackedBytes zero bytes, and a central directory of entries entries
// ("e001.xml", "e002.xml", ...) that all point at it. Each entry states the
// stream's true size and check sum, so that each reads back whole.
QByteArray SharedStreamZip(int entries, qint64 unpackedBytes);

// An archive of entries that all point at one local entry holding the stream
// as it is stored (method 0) or deflated (8), with the check sum and size
// their headers state.
QByteArray ZipOverOneStream(const QList<QByteArray> &names, const QByteArray &stream, quint16 method,
                            quint32 statedCrc, qint64 statedSize);
// One entry of the data deflated, stating the size and check sum given.
QByteArray OneEntryZip(const QByteArray &name, const QByteArray &data, qint64 statedSize, quint32 statedCrc);
// The check sum of the data as an archive states it.
quint32 ZipCrc(const QByteArray &data);
