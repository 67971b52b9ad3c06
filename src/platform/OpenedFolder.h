#pragma once

#include <QString>

#include <memory>

#include <sys/types.h>

struct stat;

// A folder opened once and used by its descriptor from then on: a file made,
// written, renamed, linked or removed through it lands in this very folder,
// however the folder's name, or that of any folder above it, is renamed or
// swapped for a link meanwhile. What is checked about the folder (where it
// really is) is checked on the same descriptor.
//
// Names given to the entry operations are plain names of entries in the
// folder (no "/"). A call that only takes a whole path (a library's) gets
// one through EntryPath, which the system resolves through the descriptor.
class OpenedFolder {
public:
    // Which symbolic links on the way to the folder are followed.
    enum class Links {
        // Every one, as the system follows them.
        Any,
        // Only those of the program's own user or of the system (root): a
        // link another user owns can be turned elsewhere by that user at any
        // moment, so nothing is reached through it. A linked folder of the
        // user's (~/Projects -> /data/Projects) is followed.
        UsersOwn,
    };

    struct Opening {
        // Null when the folder could not be opened.
        std::shared_ptr<const OpenedFolder> Folder;
        // Why not: the system's text, or the link that was not followed.
        QString Reason;
        // A link that Links::UsersOwn does not follow stood on the way.
        bool ForeignLink = false;
    };

    // Opens the folder at the path, component by component: each one is
    // opened without following it, and a link among them is read and its
    // target walked the same way, when the rule lets it be followed.
    static Opening Open(const QString &path, Links links);

    ~OpenedFolder();
    OpenedFolder(const OpenedFolder &) = delete;
    OpenedFolder &operator=(const OpenedFolder &) = delete;

    // The path the folder was opened by, as it was named.
    const QString &Path() const { return m_path; }
    // The entry's name under that path, for messages and hooks.
    QString FilePath(const QString &name) const;
    // Where the folder really is now (links resolved); empty when it has been
    // removed or the system cannot tell. Without /proc, the real path of its
    // name when that is still this folder.
    QString RealPath() const;
    // A path of the entry that resolves through the descriptor, for calls
    // that take only paths; an empty name gives the folder itself. (Where
    // the system has no /proc, the entry's path by name.)
    QString EntryPath(const QString &name) const;
    // True when both are the same folder.
    bool IsSame(const OpenedFolder &other) const;

    // The entry itself, a link as a link; false when there is none.
    bool Stat(const QString &name, struct stat &st) const;
    bool Exists(const QString &name) const;
    bool IsLink(const QString &name) const;
    // True when the entry (not followed) is that file: the same inode on the
    // same device as file, which fstat of a descriptor or Stat gave. A file
    // system gives the number of a file that is gone to the next one made,
    // so the answer is about that very file only while it is held open.
    bool Holds(const QString &name, const struct stat &file) const;
    // Opens the entry itself (a link as a link) only to hold it, and tells
    // what it is: while the descriptor is open the entry's inode is not
    // freed, even once its name is taken from it, and no other file gets its
    // number. -1 (errno kept) when it cannot be opened.
    int HoldEntry(const QString &name, struct stat &st) const;

    // Creates a new file for writing: never over an entry that is there,
    // never through a link. -1 with the reason (errno kept) when it cannot.
    int CreateFile(const QString &name, mode_t mode, QString *reason) const;
    // Creates a new file named after name with a dot and six letters.
    int CreateTemporary(const QString &name, mode_t mode, QString &created, QString *reason) const;
    // Opens a regular file of the folder by its entry, never through a link
    // and never waiting (a FIFO, a device); -1 with the reason (errno kept).
    int OpenFile(const QString &name, int flags, QString *reason) const;
    // Renames an entry of the folder. With keepExisting an entry that holds
    // the new name stays as it is and the rename fails. On failure errno is
    // the system's.
    bool Rename(const QString &from, const QString &to, bool keepExisting, QString *reason) const;
    // Swaps two entries of the folder in one step; both must be there. Fails
    // with EINVAL where the file system cannot (errno kept).
    bool Exchange(const QString &a, const QString &b, QString *reason) const;
    // Renames the entry to a free name made as CreateTemporary makes one,
    // never over an entry; false when it could not be moved.
    bool MoveAside(const QString &name) const;
    // Gives the entry a second name, in this folder or another one (errno
    // kept on failure).
    bool Link(const QString &from, const OpenedFolder &into, const QString &to, QString *reason) const;
    // Removes a file's entry (a link's, not its target's).
    bool Remove(const QString &name) const;
    // Puts the folder's entries on the disk; a folder that cannot be read
    // changes nothing for a running program.
    void Sync() const;

private:
    OpenedFolder(int fd, QString path);

    int m_fd = -1;
    QString m_path;
};
