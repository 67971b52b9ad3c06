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

// Where a command may write: only where a user would save. Each rule that
// a name breaks raises, touching nothing, with the rule's text (language
// resources) and the file:
// - no part of the name, nor of the folder the name's folder really is once
//   its links are followed, starts with a dot (IDS_SERVERWRITEHIDDEN): a
//   hidden folder (~/.ssh, ~/.config) or a hidden file is no place to save;
// - the name is no symbolic link, not even a dangling one
//   (IDS_SERVERWRITELINK): nothing is written through or over a link;
// - a new file has its kind's extension (IDS_SERVERWRITEEXTENSION);
// - a file that is there already is one of the program's own of that kind
//   (IDS_SERVERWRITENOTOURS).
enum class AutomationFileKind {
    Project, // ".kxp", a project container
    Results, // ".xml", a results document (root Kalvend32Project, Type="NativeExport")
};
// The place rules alone (hidden parts and links): for a project a command
// opens and may save later.
void CheckWritablePlace(const QString &fileName);
// Every rule, for a file the command writes now.
void CheckWritableFile(const QString &fileName, AutomationFileKind kind);

// Writes the bytes as a new file beside the name, flushed to the disk, and
// renames it over the name: a reader never sees half a file. A name that is
// a symbolic link is refused (IDS_SERVERWRITELINK), and a file that appears
// under a name that was free meanwhile is not replaced. Raises with the
// reason when it cannot.
void ReplaceFileWith(const QString &fileName, const QByteArray &bytes);
// The same with the bytes written into the new file by write as they are
// made; write returns false when the file did not take them.
void ReplaceFileWith(const QString &fileName, const std::function<bool(QIODevice &file)> &write);
