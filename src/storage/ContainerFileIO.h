#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// File replacement for the containers: the new bytes are written beside the
// old file and flushed, and only then take its place, so a write that fails
// half way (a full disk, a vanished folder) leaves the old file as it was.

// Replaces (or creates) the file by the bytes. With a backup name, the old
// file is kept under that name once the new bytes are safely written; a
// backup that cannot be made is reported and does not stop the write. On
// failure the old file is untouched and error holds the reason.
bool ReplaceFileContents(const QString &fileName, const QByteArray &data, const QString &backupName,
                         QString *error);

// Appends bytes at a position of an existing file and then rewrites a few
// bytes at another (the header), checking every step.
bool PatchFile(const QString &fileName, qint64 appendAt, const QByteArray &tail, qint64 patchAt,
               const QByteArray &patch, QString *error);

// Deletes a file; when it is still there after a short wait, says so with the
// Hungarian text of the original program. True when it is gone.
bool DeleteFileWaiting(const QString &name);
// Renames a file; when the new name does not appear, says so. True on success.
bool RenameFileWaiting(const QString &oldName, const QString &newName);

// The first of name, name + "1", name + "2", ... that does not exist.
QString FirstFreeFileName(const QString &name);

// Tests stand in for a failing disk with this: while it answers true for a
// file name, every write to that file fails as a full disk would. Returns the
// previous hook.
using FileWriteFault = std::function<bool(const QString &fileName)>;
FileWriteFault SetFileWriteFault(FileWriteFault fault);
bool FileWriteFails(const QString &fileName);
