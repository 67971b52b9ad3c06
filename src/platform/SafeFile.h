#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files that a request, a dialog or the command line names. Each is opened
// without blocking (a FIFO without a writer, a terminal) and must be a
// regular file once links are followed; a directory, a FIFO, a socket or a
// device is refused at once with the reason. A file read whole is read only
// up to a cap, so that a device or a huge file cannot hold the program.
// The reasons are plain texts; the caller puts them after its own message,
// which names the file.

// The largest file the program reads whole, in bytes. The program sets it
// from its settings (ProgramOptions\MaxFileSizeMB); 512 MB unless set.
constexpr qint64 DefaultFileSizeCap = qint64(512) * 1024 * 1024;
qint64 FileSizeCap();
// A cap of 0 or below restores the default.
void SetFileSizeCap(qint64 bytes);

// Opens the named file for reading; false with the reason when it cannot be
// opened or is not a regular file.
bool OpenRegularFile(QFile &file, const QString &fileName, QString *reason);

// Reads a named regular file whole; false with the reason when it cannot, or
// when it is larger than the cap (FileSizeCap() when cap is below 0).
bool ReadRegularFile(const QString &fileName, QByteArray &bytes, QString *reason, qint64 cap = -1);

// True when nothing stands at the name, or a regular file does (after
// links); otherwise (a FIFO, a device, a folder) false with the reason. For
// names about to be written; a name that cannot hold a file is left to the
// writer to report.
bool IsRegularOrAbsent(const QString &fileName, QString *reason);
