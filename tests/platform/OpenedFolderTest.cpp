// A folder opened once: which links on the way are followed, and that what is
// done in it stays in it when its name is moved or swapped for a link.

#include "platform/OpenedFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OpenedFolderTest : public ::testing::Test {
protected:
    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    void Link(const QString &target, const QString &name)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(Path(name)).constData()), 0)
            << name.toStdString();
    }

    QTemporaryDir m_dir;
};

// The walk that follows only the user's own links reaches the same folder
// as the system would, through relative and absolute links, chains and
// "..", and fails where the system fails.
TEST_F(OpenedFolderTest, TheUsersOwnLinksLeadWhereTheSystemsDo)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("data/Projects/sub"))));
    Link(Path(QStringLiteral("data/Projects")), QStringLiteral("absolute"));
    Link(QStringLiteral("data/Projects"), QStringLiteral("relative"));
    Link(QStringLiteral("relative/sub/.."), QStringLiteral("chain"));
    Link(QStringLiteral("loop"), QStringLiteral("loop"));
    Link(QStringLiteral("nowhere"), QStringLiteral("dangling"));
    QFile plain(Path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    Link(QStringLiteral("plain"), QStringLiteral("tofile"));

    const QString real = Path(QStringLiteral("data/Projects"));
    const struct {
        const char *path;
        QString real; // empty: not opened
    } cases[] = {
        {"data/Projects", real},
        {"absolute", real},
        {"relative", real},
        {"chain", real},
        {"absolute/sub", real + QStringLiteral("/sub")},
        {"loop", QString()},
        {"dangling", QString()},
        {"tofile", QString()},
        {"plain", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = Path(QString::fromLatin1(c.path));
        const OpenedFolder::Opening own = OpenedFolder::Open(path, OpenedFolder::Links::UsersOwn);
        const OpenedFolder::Opening any = OpenedFolder::Open(path, OpenedFolder::Links::Any);
        EXPECT_FALSE(own.ForeignLink);
        if (c.real.isEmpty()) {
            EXPECT_FALSE(own.Folder);
            EXPECT_FALSE(any.Folder);
            EXPECT_FALSE(own.Reason.isEmpty());
            continue;
        }
        ASSERT_TRUE(own.Folder) << own.Reason.toStdString();
        ASSERT_TRUE(any.Folder) << any.Reason.toStdString();
        EXPECT_EQ(own.Folder->RealPath(), QDir(c.real).canonicalPath());
        EXPECT_TRUE(own.Folder->IsSame(*any.Folder));
        EXPECT_EQ(own.Folder->Path(), path);
    }
}

// A link that another user owns is not followed by the walk that follows
// only the user's own; the system's walk follows it.
TEST_F(OpenedFolderTest, ALinkOfAnotherUserIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("data"))));
    Link(Path(QStringLiteral("data")), QStringLiteral("foreign"));
    ASSERT_EQ(::lchown(QFile::encodeName(Path(QStringLiteral("foreign"))).constData(), 65534, 65534), 0);
    const OpenedFolder::Opening own =
        OpenedFolder::Open(Path(QStringLiteral("foreign")), OpenedFolder::Links::UsersOwn);
    EXPECT_FALSE(own.Folder);
    EXPECT_TRUE(own.ForeignLink);
    EXPECT_TRUE(OpenedFolder::Open(Path(QStringLiteral("foreign")), OpenedFolder::Links::Any).Folder);
    // Nor on the way to a folder below it.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("data/below"))));
    EXPECT_TRUE(OpenedFolder::Open(Path(QStringLiteral("foreign/below")), OpenedFolder::Links::UsersOwn).ForeignLink);
}

// What is made, renamed, linked and removed in the opened folder happens in
// that folder after its name was moved away and taken by a link, and where
// it really is follows it; once removed it is nowhere.
TEST_F(OpenedFolderTest, EverythingDoneInTheFolderStaysInItWhateverItsNameLeadsTo)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("work"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral(".elsewhere"))));
    const OpenedFolder::Opening opening =
        OpenedFolder::Open(Path(QStringLiteral("work")), OpenedFolder::Links::UsersOwn);
    ASSERT_TRUE(opening.Folder) << opening.Reason.toStdString();
    const OpenedFolder &folder = *opening.Folder;
    ASSERT_EQ(::rename(QFile::encodeName(Path(QStringLiteral("work"))).constData(),
                       QFile::encodeName(Path(QStringLiteral("moved"))).constData()),
              0);
    Link(Path(QStringLiteral(".elsewhere")), QStringLiteral("work"));
    EXPECT_EQ(folder.RealPath(), QDir(Path(QStringLiteral("moved"))).canonicalPath());
    EXPECT_EQ(folder.FilePath(QStringLiteral("a")), Path(QStringLiteral("work/a")));

    QString reason;
    QString temporary;
    const int fd = folder.CreateTemporary(QStringLiteral("a"), 0644, temporary, &reason);
    ASSERT_GE(fd, 0) << reason.toStdString();
    ASSERT_EQ(::write(fd, "new", 3), 3);
    ::close(fd);
    EXPECT_TRUE(temporary.startsWith(QStringLiteral("a.")));
    EXPECT_EQ(temporary.size(), 8);
    EXPECT_LT(folder.CreateFile(temporary, 0644, &reason), 0) << "never over what is there";
    EXPECT_TRUE(folder.Rename(temporary, QStringLiteral("a"), true, &reason)) << reason.toStdString();
    // A name that is taken is kept when asked to.
    const int other = folder.CreateFile(QStringLiteral("b"), 0644, &reason);
    ASSERT_GE(other, 0);
    ::close(other);
    EXPECT_FALSE(folder.Rename(QStringLiteral("b"), QStringLiteral("a"), true, &reason));
    EXPECT_TRUE(folder.Link(QStringLiteral("a"), folder, QStringLiteral("a.bak"), &reason)) << reason.toStdString();
    EXPECT_TRUE(folder.Remove(QStringLiteral("b")));
    QFile through(folder.EntryPath(QStringLiteral("a")));
    ASSERT_TRUE(through.open(QIODevice::ReadOnly));
    EXPECT_EQ(through.readAll(), "new");
    folder.Sync();

    EXPECT_EQ(QDir(Path(QStringLiteral("moved"))).entryList(QDir::Files, QDir::Name), QStringList({"a", "a.bak"}));
    EXPECT_TRUE(QDir(Path(QStringLiteral(".elsewhere")))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());

    for (const char *name : {"a", "a.bak"})
        ASSERT_TRUE(folder.Remove(QString::fromLatin1(name)));
    ASSERT_TRUE(QDir().rmdir(Path(QStringLiteral("moved"))));
    EXPECT_TRUE(folder.RealPath().isEmpty());
    EXPECT_LT(folder.CreateFile(QStringLiteral("c"), 0644, &reason), 0);
}

// What a writer checks its file by: the entry that holds a name is told by
// its inode, two entries swap in one step, an entry moves aside to a free
// name, and a file is opened by its entry only when it is a regular one,
// never through a link, a FIFO not waited on.
TEST_F(OpenedFolderTest, AnEntryIsToldByItsInodeSwappedMovedAsideAndOpenedOnlyAsARegularFile)
{
    const OpenedFolder::Opening opening = OpenedFolder::Open(m_dir.path(), OpenedFolder::Links::Any);
    ASSERT_TRUE(opening.Folder) << opening.Reason.toStdString();
    const OpenedFolder &folder = *opening.Folder;
    QString reason;
    const auto made = [&](const char *name, const char *bytes) {
        const int fd = folder.CreateFile(QString::fromLatin1(name), 0644, &reason);
        struct stat st {};
        EXPECT_GE(fd, 0) << reason.toStdString();
        EXPECT_EQ(::write(fd, bytes, std::strlen(bytes)), ssize_t(std::strlen(bytes)));
        ::fstat(fd, &st);
        ::close(fd);
        return st;
    };
    const struct stat a = made("a", "first");
    const struct stat b = made("b", "second");
    EXPECT_TRUE(folder.Holds(QStringLiteral("a"), a));
    EXPECT_FALSE(folder.Holds(QStringLiteral("a"), b));
    EXPECT_FALSE(folder.Holds(QStringLiteral("none"), a));

    ASSERT_TRUE(folder.Exchange(QStringLiteral("a"), QStringLiteral("b"), &reason)) << reason.toStdString();
    EXPECT_TRUE(folder.Holds(QStringLiteral("a"), b));
    EXPECT_TRUE(folder.Holds(QStringLiteral("b"), a));
    EXPECT_FALSE(folder.Exchange(QStringLiteral("a"), QStringLiteral("none"), &reason)) << "both must be there";
    EXPECT_TRUE(folder.Holds(QStringLiteral("a"), b));

    ASSERT_TRUE(folder.MoveAside(QStringLiteral("b")));
    EXPECT_FALSE(folder.Exists(QStringLiteral("b")));
    const QStringList aside = QDir(m_dir.path()).entryList({QStringLiteral("b.*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(aside[0].size(), 8);
    EXPECT_TRUE(folder.Holds(aside[0], a));
    EXPECT_FALSE(folder.MoveAside(QStringLiteral("none")));

    Link(Path(QStringLiteral("a")), QStringLiteral("link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("folder"))));
    const int fd = folder.OpenFile(QStringLiteral("a"), O_RDONLY, &reason);
    ASSERT_GE(fd, 0) << reason.toStdString();
    char read[16] = {};
    EXPECT_EQ(::read(fd, read, sizeof read), 6);
    EXPECT_STREQ(read, "second");
    ::close(fd);
    for (const char *name : {"link", "fifo", "folder", "none"}) {
        SCOPED_TRACE(name);
        reason.clear();
        EXPECT_LT(folder.OpenFile(QString::fromLatin1(name), O_RDONLY, &reason), 0);
        EXPECT_FALSE(reason.isEmpty());
    }
}

} // namespace
