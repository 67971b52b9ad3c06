// A program that ends at any point of a save or a commit: the container's
// name always holds a whole file, and the next opening finds what the ended
// session had not saved.

#include "StorageTestSupport.h"

#include <QDir>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using KillTest = ContainerTest;

QStringList WorkingCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// At every step of a save the name holds the old or the new file, whole, and
// from the backup on the backup holds the old one.
TEST_F(KillTest, EveryStepOfASaveLeavesTheOldOrTheNewWholeFileUnderTheName)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("first"));
    ASSERT_TRUE(c->Save());
    const QByteArray old = ReadAll(file);
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("second"));

    struct Seen {
        FileStep Step;
        QByteArray File;
        QByteArray Backup;
        bool Exists;
    };
    std::vector<Seen> seen;
    SetFileStepHook([&](const QString &name, FileStep step) {
        if (name == file)
            seen.push_back({step, ReadAll(file), ReadAll(file + QStringLiteral(".bak")), Exists(file)});
    });
    ASSERT_TRUE(c->Save());
    SetFileStepHook({});
    const QByteArray saved = ReadAll(file);
    ASSERT_NE(saved, old);

    std::vector<FileStep> steps;
    for (const Seen &s : seen) {
        steps.push_back(s.Step);
        EXPECT_TRUE(s.Exists);
        EXPECT_TRUE(s.File == old || s.File == saved) << int(s.Step);
        const bool replaced = s.Step == FileStep::Replaced;
        EXPECT_EQ(s.File, replaced ? saved : old) << int(s.Step);
        if (s.Step == FileStep::BackupMade || replaced) {
            EXPECT_EQ(s.Backup, old) << int(s.Step);
        }
    }
    EXPECT_EQ(steps, (std::vector<FileStep>{FileStep::NewFileWritten, FileStep::NewFileFlushed,
                                            FileStep::BackupMade, FileStep::Replaced}));
}

// A commit cut off at any step leaves a working copy that opens, undamaged,
// as the state before the commit or the state after it.
TEST_F(KillTest, EveryStepOfACommitLeavesAWorkingCopyThatOpens)
{
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("first"));
    struct Seen {
        FileStep Step;
        QByteArray Copy;
    };
    std::vector<Seen> seen;
    const QString workingCopy = c->WorkingCopyName();
    SetFileStepHook([&](const QString &name, FileStep step) {
        if (name == workingCopy)
            seen.push_back({step, ReadAll(workingCopy)});
    });
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("second"));
    SetFileStepHook({});
    ASSERT_FALSE(seen.empty());
    bool sawNew = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const QString copy = Path(QStringLiteral("cut%1.kxm").arg(i));
        WriteAll(copy, seen[i].Copy);
        auto opened = Open(QFileInfo(copy).fileName());
        EXPECT_FALSE(opened->IsReadOnly());
        EXPECT_TRUE(opened->FindItem(2, 0, QStringLiteral("a")));
        EXPECT_EQ(Read(*opened), QByteArray("first"));
        // Only once the header is written does the copy show the new entry.
        const bool named = seen[i].Step == FileStep::HeaderWritten;
        EXPECT_EQ(opened->FindItem(2, 0, QStringLiteral("b")), named || sawNew);
        sawNew = sawNew || named;
        opened->DiscardChanges();
    }
    EXPECT_TRUE(sawNew);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

// A child process opens the project, makes a change, saves, and is killed at
// one of the steps. The name then holds a whole file, and the next opening
// recovers what the killed session had not saved.
TEST_F(KillTest, AProcessKilledDuringASaveOrACommitLosesNothing)
{
    const QString file = Path(QStringLiteral("p.kxp"));
    {
        auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
        Add(*c, 35, 0, QStringLiteral("a"), QByteArray("first"));
        ASSERT_TRUE(c->Save());
    }
    const QByteArray old = ReadAll(file);
    struct Case {
        FileStep Step;
        bool OnWorkingCopy;
        bool FileHasB;   // the save went through
        bool Offered;    // the killed session's working copy holds more than the file
    };
    const Case cases[] = {
        {FileStep::JournalAppended, true, false, false}, {FileStep::JournalFlushed, true, false, false},
        {FileStep::HeaderWritten, true, false, true},    {FileStep::NewFileWritten, false, false, true},
        {FileStep::NewFileFlushed, false, false, true},  {FileStep::BackupMade, false, false, true},
        {FileStep::Replaced, false, true, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(int(k.Step));
        WriteAll(file, old);
        m_prompts.Messages.clear();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetFileStepHook([&](const QString &name, FileStep step) {
                if (step == k.Step && name.endsWith(k.OnWorkingCopy ? QStringLiteral(".tmp") : QStringLiteral(".kxp")))
                    ::_exit(0);
            });
            auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
            Add(*c, 35, 0, QStringLiteral("b"), QByteArray("second"));
            c->Save();
            ::_exit(1); // the step was never reached
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "killed at the step";

        {
            // The name holds a whole project: the old one or the saved one.
            const QString check = Path(QStringLiteral("check.kxp"));
            QFile::remove(check);
            ASSERT_TRUE(QFile::copy(file, check));
            auto c = Open(QStringLiteral("check.kxp"), ContainerKind::Project);
            EXPECT_FALSE(c->IsReadOnly());
            EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("a")));
            EXPECT_EQ(c->FindItem(35, 0, QStringLiteral("b")), k.FileHasB);
            c->DiscardChanges();
        }
        m_prompts.Messages.clear();
        m_prompts.Answer(IDYES);
        {
            auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
            EXPECT_FALSE(c->IsReadOnly());
            ASSERT_EQ(m_prompts.Messages.size(), k.Offered ? 1 : 0);
            if (k.Offered) {
                EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_RECOVERWORKINGCOPY") + file));
                EXPECT_EQ(m_prompts.Messages[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
                EXPECT_TRUE(c->IsModified());
            }
            const bool hasB = k.FileHasB || k.Offered;
            ASSERT_EQ(c->FindItem(35, 0, QStringLiteral("b")), hasB);
            if (hasB && k.Step != FileStep::HeaderWritten) {
                EXPECT_EQ(Read(*c), QByteArray("second"));
            }
            EXPECT_EQ(WorkingCopies(m_dir.path()).size(), 1);
            c->DiscardChanges();
        }
        EXPECT_TRUE(WorkingCopies(m_dir.path()).isEmpty());
        EXPECT_FALSE(Exists(file + QStringLiteral(".lock")));
    }
}

// What the user answers about an ended session's working copy.
TEST_F(KillTest, TheAnswerDecidesWhatBecomesOfAnEndedSessionsWorkingCopy)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    {
        auto c = Create(QStringLiteral("m.kxm"));
        Add(*c, 2, 0, QStringLiteral("a"), QByteArray("first"));
        ASSERT_TRUE(c->Save());
    }
    // Leaves two working copies as killed sessions would: an older one with a
    // change and a newer one with another.
    auto endedSession = [&](const QString &copyName, const QString &entry) {
        auto c = Open(QStringLiteral("m.kxm"));
        Add(*c, 2, 0, entry, QByteArray("unsaved"));
        ASSERT_TRUE(QFile::copy(c->WorkingCopyName(), Path(copyName)));
        c->DiscardChanges();
    };
    struct Case {
        int Answer;
        bool Recovered;
        bool Kept;
    };
    const Case cases[] = {{IDYES, true, false}, {IDNO, false, false}, {IDCANCEL, false, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Answer);
        endedSession(QStringLiteral("m.kxm.tmp3"), QStringLiteral("older"));
        endedSession(QStringLiteral("m.kxm.tmp7"), QStringLiteral("newer"));
        QFile older(Path(QStringLiteral("m.kxm.tmp3")));
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        older.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        older.close();
        // Nothing new in it: removed without a question.
        ASSERT_TRUE(QFile::copy(file, Path(QStringLiteral("m.kxm.tmp9"))));
        m_prompts.Messages.clear();
        m_prompts.Answer(k.Answer);
        {
            auto c = Open(QStringLiteral("m.kxm"));
            ASSERT_EQ(m_prompts.Messages.size(), 1);
            EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("IDS_RECOVERWORKINGCOPY") + file + QStringLiteral(".tmp7"));
            EXPECT_EQ(c->FindItem(2, 0, QStringLiteral("newer")), k.Recovered);
            EXPECT_FALSE(c->FindItem(2, 0, QStringLiteral("older")));
            EXPECT_EQ(c->IsModified(), k.Recovered);
            EXPECT_EQ(c->WorkingCopyName(), k.Recovered ? file + QStringLiteral(".tmp7") : file + QStringLiteral(".tmp"));
            EXPECT_FALSE(Exists(Path(QStringLiteral("m.kxm.tmp3"))));
            EXPECT_FALSE(Exists(Path(QStringLiteral("m.kxm.tmp9"))));
            if (k.Recovered)
                ASSERT_TRUE(c->Save());
            else
                c->DiscardChanges();
        }
        EXPECT_EQ(Exists(Path(QStringLiteral("m.kxm.tmp7"))), k.Kept);
        QFile::remove(Path(QStringLiteral("m.kxm.tmp7")));
        auto again = Open(QStringLiteral("m.kxm"));
        EXPECT_EQ(again->FindItem(2, 0, QStringLiteral("newer")), k.Recovered);
        if (k.Recovered) {
            // Saved: the name holds it, and the question does not come again.
            ASSERT_TRUE(again->FindItem(2, 0, QStringLiteral("newer")));
            again->DeleteItem(2, 0, QStringLiteral("newer"));
            ASSERT_TRUE(again->Save());
        }
        again->DiscardChanges();
    }
}

// A working copy that a running instance holds is never touched, and a file
// of that name that is not a container of the kind is left as it is.
TEST_F(KillTest, WorkingCopiesOfRunningInstancesAndForeignFilesAreLeftAlone)
{
    auto first = Create(QStringLiteral("m.kxm"));
    Add(*first, 2, 0, QStringLiteral("a"), QByteArray("first"));
    ASSERT_TRUE(first->Save());
    Add(*first, 2, 0, QStringLiteral("b"), QByteArray("unsaved"));
    const QByteArray journal = ReadAll(first->WorkingCopyName());
    WriteAll(Path(QStringLiteral("m.kxm.tmp4")), "somebody else's");
    // The first instance lets the file go without closing its working copy
    // (as if it were a program still running elsewhere that lost its lock).
    {
        const QString lock = Path(QStringLiteral("m.kxm.lock"));
        QFile::remove(lock);
    }
    m_prompts.Messages.clear();
    {
        auto second = Open(QStringLiteral("m.kxm"));
        EXPECT_TRUE(m_prompts.Messages.isEmpty());
        EXPECT_FALSE(second->FindItem(2, 0, QStringLiteral("b")));
        second->DiscardChanges();
    }
    EXPECT_EQ(ReadAll(first->WorkingCopyName()), journal);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("m.kxm.tmp4"))), QByteArray("somebody else's"));
    first->DiscardChanges();
}

} // namespace
