// What keeps the user's work: saves that fail, damaged tables, a second
// instance on the same file.

#include "StorageTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using SafetyTest = ContainerTest;

QStringList FolderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST_F(SafetyTest, ASaveThatCannotWriteKeepsTheOldFileTheEditsAndTheWorkingCopy)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("first"));
    ASSERT_TRUE(c->Save());
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("second"));
    const QByteArray saved = ReadAll(file);
    const QByteArray backup = ReadAll(file + QStringLiteral(".bak"));
    const QByteArray journal = c->Image();
    const qsizetype undo = c->UndoList().size();
    const QStringList files = FolderFiles(m_dir.path());

    SetFileWriteFault([&](const QString &name) { return name == file; }); // the disk is full
    EXPECT_FALSE(c->Save());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_SAVEERROR") + file));
    // A full disk is said as such, in the language's words.
    EXPECT_TRUE(m_prompts.Messages[0].Text.endsWith(QStringLiteral("\nIDS_DISKFULL")))
        << m_prompts.Messages[0].Text.toStdString();
    EXPECT_EQ(m_prompts.Messages[0].Flags, 0x10);
    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_EQ(ReadAll(file + QStringLiteral(".bak")), backup);
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(c->UndoList().size(), undo);
    EXPECT_EQ(c->Image(), journal);
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), journal);
    EXPECT_TRUE(c->FindItem(2, 0, QStringLiteral("b")));
    EXPECT_EQ(FolderFiles(m_dir.path()), files); // nothing half written left behind

    // The disk has room again: the same save goes through.
    SetFileWriteFault({});
    ASSERT_TRUE(c->Save());
    EXPECT_EQ(ReadAll(file + QStringLiteral(".bak")), saved);
    auto copy = c->CopyTo(Path(QStringLiteral("check.kxm")));
    EXPECT_TRUE(copy->FindItem(2, 0, QStringLiteral("b")));
}

TEST_F(SafetyTest, ClosingWhenTheSaveFailsKeepsTheWorkingCopy)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    QString workingCopy;
    {
        auto c = Create(QStringLiteral("m.kxm"));
        workingCopy = c->WorkingCopyName();
        Add(*c, 2, 0, QStringLiteral("precious"), QByteArray("days of work"));
        SetFileWriteFault([&](const QString &name) { return name == file; });
    }
    ASSERT_EQ(m_prompts.Messages.size(), 2);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_SAVEERROR")));
    EXPECT_EQ(m_prompts.Messages[1].Text, QStringLiteral("IDS_WORKINGCOPYKEPT") + workingCopy);
    ASSERT_TRUE(Exists(workingCopy));
    SetFileWriteFault({});
    ASSERT_TRUE(QFile::copy(workingCopy, Path(QStringLiteral("recovered.kxm"))));
    auto recovered = Open(QStringLiteral("recovered.kxm"));
    ASSERT_TRUE(recovered->FindItem(2, 0, QStringLiteral("precious")));
    EXPECT_EQ(Read(*recovered), QByteArray("days of work"));
}

TEST_F(SafetyTest, AFullDiskIsReportedOnceAndTheWorkingCopyCatchesUpLater)
{
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("1"));
    SetFileWriteFault([](const QString &) { return true; });
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("2"));
    Add(*c, 2, 0, QStringLiteral("c"), QByteArray("3"));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_WORKINGCOPYERROR") + c->WorkingCopyName()));
    EXPECT_NE(ReadAll(c->WorkingCopyName()), c->Image());
    EXPECT_FALSE(c->Save());
    EXPECT_EQ(m_prompts.Messages.size(), 2);

    SetFileWriteFault({});
    Add(*c, 2, 0, QStringLiteral("d"), QByteArray("4"));
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), c->Image());
    EXPECT_EQ(m_prompts.Messages.size(), 2);
}

// A creation that the disk cannot take leaves nothing behind (neither the
// file, its lock nor a working copy), and the next creation of the name
// works once there is room, at the file and at its working copy alike.
TEST_F(SafetyTest, ACreationThatTheDiskCannotTakeLeavesNothingBehind)
{
    const QString file = Path(QStringLiteral("p.kxp"));
    for (const QString &full : {file, file + QStringLiteral(".tmp")}) {
        SCOPED_TRACE(full.toStdString());
        SetFileWriteFault([&](const QString &name) { return name == full; });
        try {
            Create(QStringLiteral("p.kxp"), ContainerKind::Project);
            ADD_FAILURE() << "created on a full disk";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("IDS_FILECREATEERROR") + full + QStringLiteral(": IDS_DISKFULL"));
        }
        EXPECT_EQ(FolderFiles(m_dir.path()), QStringList());
        SetFileWriteFault({});
        auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
        EXPECT_FALSE(c->IsReadOnly());
        c.reset();
        ASSERT_TRUE(QFile::remove(file));
    }
}

// Someone who may write in the folder renames a link over a replacement's
// temporary after it was written: the replacement fails with the
// temporary's name, the name holds what it held (the old file, or nothing),
// never the link, and the link stays where it was put, its target as it was.
TEST_F(SafetyTest, AReplacementWhoseTemporaryIsTakenLeavesTheNameAsItWas)
{
    const QString outside = Path(QStringLiteral("outside"));
    WriteAll(outside, "someone else's");
    const QString file = Path(QStringLiteral("m.kxm"));
    QStringList taken;
    SetFileStepHook([&](const QString &name, FileStep step) {
        if (name != file || step != FileStep::BackupMade)
            return;
        for (const QString &entry : FolderFiles(m_dir.path())) {
            if (!entry.startsWith(QStringLiteral("m.kxm.")) || entry.size() != 12 ||
                QFileInfo(Path(entry)).isSymLink())
                continue;
            const QString link = Path(QStringLiteral("link"));
            ASSERT_TRUE(QFile::link(outside, link));
            ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(Path(entry)).constData()), 0);
            taken << entry;
        }
    });
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "over a file" : "a new name");
        if (existed)
            WriteAll(file, "the old file");
        taken.clear();
        QString error;
        EXPECT_FALSE(ReplaceFileContents(file, "the new file", file + QStringLiteral(".bak"), &error));
        ASSERT_EQ(taken.size(), 1);
        EXPECT_EQ(error, QStringLiteral("IDS_WRITETEMPORARYTAKEN") + Path(taken[0]));
        const QFileInfo name(file);
        EXPECT_FALSE(name.isSymLink());
        EXPECT_EQ(name.exists(), existed);
        EXPECT_EQ(ReadAll(file), existed ? QByteArray("the old file") : QByteArray());
        // The backup made before the temporary was to take the name stays: a
        // second name of the file that is under the name again.
        EXPECT_EQ(ReadAll(file + QStringLiteral(".bak")), existed ? QByteArray("the old file") : QByteArray());
        EXPECT_TRUE(QFileInfo(Path(taken[0])).isSymLink());
        EXPECT_EQ(ReadAll(outside), "someone else's");
    }
    SetFileStepHook({});
}

// While a taken temporary is undone, the file written over stands under the
// temporary's name; someone who renames a link over it there takes the
// file from its last name, and a file system may give the number of its
// inode at once to the next entry made (ext4 does). Such an entry, renamed
// over the temporary's name in turn, is not taken for the old file and put
// back under the name: the name is freed and the reason says the old file
// is gone. Whether an entry got the old number is printed.
TEST_F(SafetyTest, AnEntryGivenTheInodeNumberOfTheFileWrittenOverIsNotPutUnderItsName)
{
    const QString outside = Path(QStringLiteral("outside"));
    WriteAll(outside, "someone else's");
    const QString file = Path(QStringLiteral("m.kxm"));
    WriteAll(file, "the old file");
    QString temporary;
    bool numberGiven = false;
    // A new link of the outside file renamed over the temporary's name; its
    // inode number.
    const auto renameLinkOver = [&] {
        const QString link = Path(QStringLiteral("link"));
        struct stat st {};
        if (!QFile::link(outside, link) || ::lstat(QFile::encodeName(link).constData(), &st) != 0 ||
            ::rename(QFile::encodeName(link).constData(), QFile::encodeName(Path(temporary)).constData()) != 0)
            ADD_FAILURE() << "no link renamed over " << temporary.toStdString();
        return st.st_ino;
    };
    SetFileStepHook([&](const QString &name, FileStep step) {
        if (name != file)
            return;
        if (step == FileStep::BackupMade) {
            for (const QString &entry : FolderFiles(m_dir.path()))
                if (entry.startsWith(QStringLiteral("m.kxm.")) && entry.size() == 12)
                    temporary = entry;
            renameLinkOver();
        } else if (step == FileStep::TemporaryTaken) {
            struct stat old {};
            ASSERT_EQ(::lstat(QFile::encodeName(Path(temporary)).constData(), &old), 0);
            ASSERT_TRUE(S_ISREG(old.st_mode));
            renameLinkOver();
            for (int i = 0; i < 16 && !numberGiven; ++i)
                numberGiven = renameLinkOver() == old.st_ino;
        }
    });
    QString error;
    EXPECT_FALSE(ReplaceFileContents(file, "the new file", QString(), &error));
    SetFileStepHook({});
    std::printf("[ number ] a link made after the old file was taken %s the number of its inode\n",
                numberGiven ? "got" : "did not get");
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(error.toStdString(),
              (QStringLiteral("IDS_WRITETEMPORARYTAKEN") + Path(temporary) + QStringLiteral("\nIDS_WRITEOLDFILEGONE"))
                  .toStdString());
    EXPECT_TRUE(QFileInfo(Path(temporary)).isSymLink());
    EXPECT_EQ(ReadAll(outside), "someone else's");
}

// A name turned into a link while its new file is written gets no backup
// that is a link: the backup is of the file the replacement began with, or
// none (and the box says so); the new file takes the name, not the link.
TEST_F(SafetyTest, ABackupIsOfTheFileReplacedNeverOfALinkPutInItsPlace)
{
    const QString outside = Path(QStringLiteral("outside"));
    WriteAll(outside, "someone else's");
    const QString file = Path(QStringLiteral("m.kxm"));
    WriteAll(file, "the old file");
    SetFileStepHook([&](const QString &name, FileStep step) {
        if (name == file && step == FileStep::NewFileFlushed) {
            const QString link = Path(QStringLiteral("link"));
            ASSERT_TRUE(QFile::link(outside, link));
            ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(file).constData()), 0);
        }
    });
    QString error;
    EXPECT_TRUE(ReplaceFileContents(file, "the new file", file + QStringLiteral(".bak"), &error))
        << error.toStdString();
    SetFileStepHook({});
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(ReadAll(file), "the new file");
    EXPECT_FALSE(QFileInfo(file + QStringLiteral(".bak")).isSymLink());
    EXPECT_FALSE(Exists(file + QStringLiteral(".bak")));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(file + QStringLiteral(" -> ") + file + QStringLiteral(".bak")));
    EXPECT_EQ(ReadAll(outside), "someone else's");
}

// The working copy is written on through the file the program made: a link
// renamed over its name after it was put in place leads no commit into the
// link's target.
TEST_F(SafetyTest, ACommitNeverWritesThroughALinkRenamedOverTheWorkingCopy)
{
    const QString outside = Path(QStringLiteral("outside"));
    WriteAll(outside, QByteArray(4096, 'x'));
    auto c = Create(QStringLiteral("m.kxm"));
    const QString workingCopy = c->WorkingCopyName();
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("first"));
    SetFileStepHook([&](const QString &name, FileStep step) {
        if (name == workingCopy && step == FileStep::Replaced) {
            const QString link = Path(QStringLiteral("link"));
            ASSERT_TRUE(QFile::link(outside, link));
            ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(workingCopy).constData()), 0);
        }
    });
    ASSERT_TRUE(c->Save());
    SetFileStepHook({});
    ASSERT_TRUE(QFileInfo(workingCopy).isSymLink());
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("second"));
    EXPECT_EQ(ReadAll(outside), QByteArray(4096, 'x'));
    c->DiscardChanges();
}

TEST_F(SafetyTest, SaveAsToAPlaceThatCannotHoldAFileKeepsEverything)
{
    // A file where a folder should be: no write can succeed there, whoever runs.
    WriteAll(Path(QStringLiteral("plain")), "x");
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("1"));
    const QByteArray journal = c->Image();
    EXPECT_FALSE(c->SaveAs(Path(QStringLiteral("plain/m.kxm"))));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_SAVEERROR") + Path(QStringLiteral("plain/m.kxm"))));
    EXPECT_EQ(c->GetFileName(false), Path(QStringLiteral("m.kxm")));
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(c->Image(), journal);
    EXPECT_THROW(c->CopyTo(Path(QStringLiteral("plain/copy.kxm"))), Exception);
}

TEST_F(SafetyTest, ASaveIntoAReadOnlyFolderFails)
{
    const QString folder = Path(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkdir(folder));
    auto c = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("m.kxm"), true,
                                               ContainerKind::MaterialDB);
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("1"));
    const QByteArray saved = ReadAll(folder + QStringLiteral("/m.kxm"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Folder permissions do not stop the superuser: for that user the
    // system's answer is stood in for, as any other user gets it.
    if (geteuid() == 0)
        SetWritableCheck([folder](const QString &path) { return path != folder; });
    EXPECT_FALSE(c->Save());
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/m.kxm")), saved);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SafetyTest, AContainerReachedThroughALinkKeepsABackupOfItsOwn)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("real"))));
    const QString target = Path(QStringLiteral("real/m.kxm"));
    const QString link = Path(QStringLiteral("m.kxm"));
    {
        auto c = std::make_unique<TDataModuleForm>(Path(QStringLiteral("real/")), QStringLiteral("m.kxm"), true,
                                                   ContainerKind::MaterialDB);
        Add(*c, 2, 0, QStringLiteral("first"), QByteArray("1"));
        ASSERT_TRUE(c->Save());
    }
    ASSERT_TRUE(QFile::link(target, link));
    QFile::remove(target + QStringLiteral(".bak")); // the backup of the saves in its own folder
    const QByteArray asItWas = ReadAll(target);
    auto c = Open(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("second"), QByteArray("2"));
    ASSERT_TRUE(c->Save());
    const QByteArray saved = ReadAll(target);
    ASSERT_NE(saved, asItWas);
    // The link still leads to the saved file, and the backup beside it is a
    // file of its own with the project as it was.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(link), saved);
    const QFileInfo backup(link + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.exists());
    EXPECT_FALSE(backup.isSymLink());
    EXPECT_EQ(ReadAll(backup.filePath()), asItWas);
    struct stat live {}, kept {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &live), 0);
    ASSERT_EQ(::stat(QFile::encodeName(backup.filePath()).constData(), &kept), 0);
    EXPECT_NE(live.st_ino, kept.st_ino);
    EXPECT_FALSE(Exists(target + QStringLiteral(".bak")));

    // The next save keeps the first one's file, and so does a backup that an
    // older save made as a second link.
    ASSERT_TRUE(QFile::remove(backup.filePath()));
    ASSERT_TRUE(QFile::link(target, backup.filePath()));
    Add(*c, 2, 0, QStringLiteral("third"), QByteArray("3"));
    ASSERT_TRUE(c->Save());
    EXPECT_FALSE(QFileInfo(backup.filePath()).isSymLink());
    EXPECT_EQ(ReadAll(backup.filePath()), saved);
    EXPECT_NE(ReadAll(link), saved);
}

TEST_F(SafetyTest, AFileOrFolderThatCannotBeWrittenOpensReadOnlyAndSaysSo)
{
    // The superuser may write anywhere, so the system's answer is stood in
    // for: the place named cannot be written, as for any other user.
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("ro"))));
    const QString folder = Path(QStringLiteral("ro"));
    const QString file = folder + QStringLiteral("/p.kxp");
    {
        auto c = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                   ContainerKind::Project);
        Add(*c, 35, 0, QStringLiteral("room"), QByteArray("r"));
        ASSERT_TRUE(c->Save());
    }
    const QByteArray saved = ReadAll(file);
    const QStringList files = FolderFiles(folder);
    struct Case {
        const char *Name;
        QString Place;
        QString Message;
    };
    const Case cases[] = {
        {"a read-only file", file, QStringLiteral("IDS_CONTAINERNOTWRITABLE") + file},
        {"a folder the program may not write", folder,
         QStringLiteral("IDS_CONTAINERNOTWRITABLE") + file + QStringLiteral("\nIDS_FOLDERNOTWRITABLE") + folder},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        m_prompts.Messages.clear();
        const QString place = k.Place;
        SetWritableCheck([place](const QString &path) { return path != place; });
        {
            auto c = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("p.kxp"), false,
                                                       ContainerKind::Project);
            ASSERT_EQ(m_prompts.Messages.size(), 1);
            EXPECT_EQ(m_prompts.Messages[0].Text, k.Message);
            EXPECT_EQ(m_prompts.Messages[0].Flags, 0x30);
            EXPECT_TRUE(c->IsReadOnly());
            EXPECT_FALSE(c->IsModified());
            // It reads; nothing was made beside it, not even a working copy.
            EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("room")));
            EXPECT_EQ(Read(*c), QByteArray("r"));
            EXPECT_TRUE(c->WorkingCopyName().isEmpty());
            EXPECT_EQ(FolderFiles(folder), files);
            // An edit and a save are refused with the reason the opening gave.
            const QString refused = QStringLiteral("IDS_CONTAINERREADONLY") + file + QLatin1Char('\n') + k.Message;
            try {
                c->CreateItem(35, 0, QStringLiteral("another"));
                ADD_FAILURE() << "an edit was taken";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), refused);
            }
            EXPECT_THROW(Write(*c, QByteArray("changed")), Exception);
            m_prompts.Messages.clear();
            EXPECT_FALSE(c->Save());
            ASSERT_EQ(m_prompts.Messages.size(), 1);
            EXPECT_EQ(m_prompts.Messages[0].Text, refused);
        }
        EXPECT_EQ(ReadAll(file), saved);
        EXPECT_EQ(FolderFiles(folder), files);
    }
    // Writable again, it opens as ever.
    SetWritableCheck({});
    m_prompts.Messages.clear();
    auto c = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("p.kxp"), false,
                                               ContainerKind::Project);
    EXPECT_FALSE(c->IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(c->WorkingCopyName(), file + QStringLiteral(".tmp"));
}

struct DamagedCase {
    const char *name;
    QByteArray bytes;
    size_t entriesKept;
};

QByteArray FixtureBytes(const char *name)
{
    return ContainerTest::ReadAll(QStringLiteral(KV_TEST_DATA "/storage/") + QString::fromLatin1(name));
}

TEST_F(SafetyTest, ADamagedTableOpensReadOnlyWithAMessageAndKeepsWhatItRead)
{
    std::vector<DamagedCase> cases;
    cases.push_back({"truncated record", FixtureBytes("truncated.kxp"), 2});
    cases.push_back({"looping chain", FixtureBytes("looping.kxp"), 2});
    {
        RawContainer raw(ContainerKind::Project);
        const qint32 block = raw.Block();
        raw.Record('A', 2, 0, QStringLiteral("fine"), 1, 20, 1);
        raw.Record('A', 2, 0, QStringLiteral("past the end"), 2, 20, 5000);
        raw.End();
        raw.SetTable(block);
        cases.push_back({"data past the end", raw.Bytes(), 1});
    }
    {
        RawContainer raw(ContainerKind::Project);
        raw.Block();
        raw.End();
        raw.SetTable(9999);
        cases.push_back({"table offset past the end", raw.Bytes(), 0});
    }
    {
        RawContainer raw(ContainerKind::Project);
        const qint32 block = raw.Block('F', 0);
        raw.Record('A', 2, 0, QStringLiteral("x"), 1, 0, 0);
        raw.SetTable(block);
        cases.push_back({"block without its end", raw.Bytes(), 1});
    }
    {
        RawContainer raw(ContainerKind::Project);
        const qint32 block = raw.Block('F', 0);
        raw.Record('A', 2, 0, QStringLiteral("x"), 1, 0, 0);
        raw.Data(QByteArray(85, '\x01')); // not a record state
        raw.End();
        raw.SetTable(block);
        cases.push_back({"garbage record", raw.Bytes(), 1});
    }
    {
        RawContainer raw(ContainerKind::Project);
        const qint32 block = raw.Block('F', 20); // links to itself
        raw.End();
        raw.SetTable(block);
        cases.push_back({"block linking to itself", raw.Bytes(), 0});
    }
    for (const DamagedCase &k : cases) {
        SCOPED_TRACE(k.name);
        m_prompts.Messages.clear();
        const QString file = Path(QStringLiteral("damaged.kxp"));
        WriteAll(file, k.bytes);
        {
            auto c = Open(QStringLiteral("damaged.kxp"), ContainerKind::Project);
            ASSERT_EQ(m_prompts.Messages.size(), 1);
            // The message says what was found, after the file.
            EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_TABLEDAMAGED") + file + QLatin1Char('\n')))
                << m_prompts.Messages[0].Text.toStdString();
            EXPECT_GT(m_prompts.Messages[0].Text.size(), (QStringLiteral("IDS_TABLEDAMAGED") + file).size() + 1);
            EXPECT_EQ(m_prompts.Messages[0].Flags, 0x30);
            EXPECT_TRUE(c->IsReadOnly());
            EXPECT_FALSE(c->IsModified());
            EXPECT_EQ(c->Table().size(), k.entriesKept);
            EXPECT_THROW(c->CreateItem(2, 0, QStringLiteral("new")), Exception);
            if (c->FindFirstInGroup(2, 0)) {
                EXPECT_THROW(Write(*c, QByteArray("changed")), Exception);
            }
            EXPECT_FALSE(c->Save());
        }
        EXPECT_EQ(ReadAll(file), k.bytes);
        EXPECT_FALSE(Exists(file + QStringLiteral(".bak")));
    }
}

TEST_F(SafetyTest, ASecondInstanceOpensReadOnly)
{
    const QString file = Path(QStringLiteral("p.kxp"));
    auto first = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(Exists(file + QStringLiteral(".lock")));
    {
        auto second = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("IDS_CONTAINERLOCKED") + file);
        EXPECT_EQ(m_prompts.Messages[0].Flags, 0x30);
        EXPECT_TRUE(second->IsReadOnly());
        EXPECT_EQ(second->WorkingCopyName(), file + QStringLiteral(".tmp1"));
        EXPECT_EQ(second->Table().size(), 3u); // it can be read: the two records and their list
        EXPECT_THROW(second->CreateItem(35, 0, QStringLiteral("room")), Exception);

        // The first instance keeps working and saving.
        Add(*first, 35, 0, QStringLiteral("room"), QByteArray("r"));
        ASSERT_TRUE(first->Save());
        // A second instance cannot take over the file either.
        auto other = Create(QStringLiteral("other.kxp"), ContainerKind::Project);
        m_prompts.Messages.clear();
        EXPECT_FALSE(other->SaveAs(file));
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("IDS_CONTAINERLOCKED") + file);
    }
    const QByteArray saved = ReadAll(file);
    first.reset();
    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_FALSE(Exists(file + QStringLiteral(".lock")));
    EXPECT_FALSE(Exists(file + QStringLiteral(".tmp1")));

    m_prompts.Messages.clear();
    auto again = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
    EXPECT_FALSE(again->IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(again->FindItem(35, 0, QStringLiteral("room")));
}

TEST_F(SafetyTest, ALockLeftByAProgramThatEndedIsTakenOver)
{
    Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    // The lock of a process that crashed: its number names no running process.
    WriteAll(Path(QStringLiteral("p.kxp.lock")),
             QByteArray("2147483640\n") + QCoreApplication::applicationName().toUtf8() + '\n'
                 + QSysInfo::machineHostName().toUtf8() + '\n');
    m_prompts.Messages.clear();
    auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
    EXPECT_FALSE(c->IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

} // namespace
