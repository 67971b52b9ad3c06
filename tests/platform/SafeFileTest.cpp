#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What names a FIFO, a device or a folder is refused at once, with the
// reason; a regular file (through a link as well) is read up to the cap.
TEST(SafeFile, OnlyRegularFilesAreReadAndOnlyUpToTheCap)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xml"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<a/>");
    }
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = dir.filePath(QStringLiteral("fifo-link"));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));

    struct Case {
        QString Name;
        const char *Reason; // empty: read
    };
    const Case cases[] = {
        {file, ""},
        {link, ""},
        {fifo, "FIFO"},
        {fifoLink, "FIFO"},
        {QStringLiteral("/dev/zero"), "device"},
        {dir.path(), "directory"},
        {dir.filePath(QStringLiteral("missing")), "No such file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        QByteArray bytes;
        QString reason;
        const bool read = ReadRegularFile(c.Name, bytes, &reason);
        EXPECT_EQ(read, QByteArray(c.Reason).isEmpty());
        if (read)
            EXPECT_EQ(bytes, "<a/>");
        else
            EXPECT_TRUE(reason.contains(QLatin1String(c.Reason))) << reason.toStdString();
        QFile opened;
        EXPECT_EQ(OpenRegularFile(opened, c.Name, nullptr), read);
    }

    QByteArray bytes;
    QString reason;
    EXPECT_FALSE(ReadRegularFile(file, bytes, &reason, 3));
    EXPECT_TRUE(reason.contains(QLatin1String("larger than"))) << reason.toStdString();
    EXPECT_TRUE(ReadRegularFile(file, bytes, &reason, 4));

    // A small file takes a buffer of its own size, not one of the cap.
    bytes = QByteArray();
    ASSERT_TRUE(ReadRegularFile(file, bytes, &reason));
    EXPECT_EQ(bytes, "<a/>");
    EXPECT_LT(bytes.capacity(), 4096);

    // Names about to be written.
    EXPECT_TRUE(IsRegularOrAbsent(file, nullptr));
    EXPECT_TRUE(IsRegularOrAbsent(dir.filePath(QStringLiteral("new.xml")), nullptr));
    EXPECT_FALSE(IsRegularOrAbsent(fifo, nullptr));
    EXPECT_FALSE(IsRegularOrAbsent(fifoLink, nullptr));
    EXPECT_FALSE(IsRegularOrAbsent(dir.path(), nullptr));
    EXPECT_FALSE(IsRegularOrAbsent(QStringLiteral("/dev/null"), nullptr));
}

} // namespace
