#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class OpenedFolder;
class QIODevice;
class TDataModuleForm;

// The files a client's request names. A client is another program, perhaps
// on another machine, so a name it sends is taken only in its plain form and
// the program writes only files of its own kind.

// The file name of a request: raises when it is empty ("File name missing!"),
// not absolute, or holds "." or ".." parts (a client knows neither the
// program's working folder nor where such a name would lead).
// What a command that needs a project answers when none is open for its
// client (the protocol's own words, in every language).
inline QString NotOpenedProjectText() { return QStringLiteral("Not opened project!"); }

QString RequestedFileName(const QString &data);

// Raises, touching nothing, when the file cannot be read or is not a project
// file: nothing may be created beside a file of another kind. The file is
// read in the folder an opening would use (HandedContainerFolder).
void CheckProjectFileKind(const QString &fileName);

// True when the file's document element is the native project XML
// (Kalvend32Project with Type="NativeExport").
bool IsProjectXmlFile(const QString &fileName);

// Where a command may write: only where a user would save. The folder of
// the name is opened once (WritePlace), and every rule is checked on that
// opened folder, where the write then happens: no folder on the way that is
// renamed or swapped for a link meanwhile can move the write elsewhere. Each
// rule that a name breaks raises, touching nothing, with the rule's text
// (language resources) and the file:
// - the folder is reached through no symbolic link of another user: a link
//   of the program's user (~/Projects -> /data/Projects) or of the system
//   (root) is followed, one that another user owns, and could turn at any
//   moment, is not (IDS_SERVERWRITEFOREIGNLINK);
// - no part of the name, nor of the opened folder where it really is,
//   starts with a dot (IDS_SERVERWRITEHIDDEN): a hidden folder (~/.ssh,
//   ~/.config) or a hidden file is no place to save; a folder that has been
//   removed is none either (IDS_SERVERWRITEFOLDERGONE);
// - the name is no symbolic link, not even a dangling one
//   (IDS_SERVERWRITELINK): nothing is written through or over a link;
// - a new file has its kind's extension (IDS_SERVERWRITEEXTENSION);
// - a file that is there already is one of the program's own of that kind
//   (IDS_SERVERWRITENOTOURS).
// A folder that cannot be opened at all raises with the system's reason.
enum class AutomationFileKind {
    Project, // ".kxp", a project container
    Results, // ".xml", a results document (root Kalvend32Project, Type="NativeExport")
};

// A file a command writes, with its folder opened once.
struct WritePlace {
    // The name as the request (or the open project) gives it.
    QString FileName;
    std::shared_ptr<const OpenedFolder> Folder;
    // The file's entry in the folder.
    QString Name;
};

// Opens the folder of the name (through no link another user owns) and
// checks nothing else; a folder that cannot be opened raises with the
// reason, as a file that cannot be created (create) or opened.
WritePlace OpenWritePlace(const QString &fileName, bool create);

// IsProjectXmlFile for the file in its opened folder.
bool IsProjectXmlFile(const WritePlace &place);

// The place rules alone (links, hidden parts): for a project a command opens
// and may save later. The place's folder is the one the opening must use
// (ScopedContainerFolder).
WritePlace CheckWritablePlace(const QString &fileName);
// Every rule, for a file the command writes now.
WritePlace CheckWritableFile(const QString &fileName, AutomationFileKind kind);
// The same rules on a place opened before: an open project's own folder,
// which its saves use.
void CheckWritablePlace(const WritePlace &place);
void CheckWritableFile(const WritePlace &place, AutomationFileKind kind);
// The open project's file in the folder it was opened from.
WritePlace ProjectFilePlace(const TDataModuleForm &project);

// Writes the bytes as a new file in the place's folder, flushed to the disk,
// and puts it under the name there in one step: a reader never sees half a
// file, and the name ends up holding this very file or the command fails
// (ReplaceFileIn). A name that is a symbolic link is refused
// (IDS_SERVERWRITELINK), and a file that appears under a name that was free
// meanwhile is not replaced. Raises with the reason (a full disk said as
// such) when it cannot.
void ReplaceFileWith(const WritePlace &place, const QByteArray &bytes);
// The same with the bytes written into the new file by write as they are
// made; write returns false when the file did not take them.
void ReplaceFileWith(const WritePlace &place, const std::function<bool(QIODevice &file)> &write);
