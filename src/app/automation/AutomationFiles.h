#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The files a client's request names. A client is another program, perhaps
// on another machine, so a name it sends is taken only in its plain form and
// the program writes only files of its own kind.

// The file name of a request: raises when it is empty ("File name missing!"),
// not absolute, or holds "." or ".." parts (a client knows neither the
// program's working folder nor where such a name would lead).
QString RequestedFileName(const QString &data);

// Raises, touching nothing, when the file cannot be read or is not a project
// file: nothing may be created beside a file of another kind.
void CheckProjectFileKind(const QString &fileName);

// True when the file's document element is the native project XML
// (Kalvend32Project with Type="NativeExport").
bool IsProjectXmlFile(const QString &fileName);

// Writes the bytes as a new file beside the name, flushed to the disk, and
// renames it over the name: a reader never sees half a file, and a symbolic
// link of that name is replaced, never written through. Raises with the
// reason when it cannot.
void ReplaceFileWith(const QString &fileName, const QByteArray &bytes);
// The same with the bytes written into the new file by write as they are
// made; write returns false when the file did not take them.
void ReplaceFileWith(const QString &fileName, const std::function<bool(QIODevice &file)> &write);
