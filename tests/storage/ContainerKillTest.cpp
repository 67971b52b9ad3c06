// A program that ends at any point of a save or a commit: the container's
// name always holds a whole file, and the next opening finds what the ended
// session had not saved.

#include "StorageTestSupport.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using KillTest = ContainerTest;

QStringList WorkingCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The working copies themselves (not their backups), by name.
QStringList WorkingCopiesOnly(const QString &folder)
{
    QStringList found;
    const QRegularExpression copy(QStringLiteral("^.*\\.tmp[0-9]*$"));
    for (const QString &name : WorkingCopies(folder))
        if (copy.match(name).hasMatch())
            found << name;
    return found;
}

// The temporaries that replacements write beside their targets: the name, a
// dot and six letters.
QStringList ReplacementTemporaries(const QString &folder)
{
    QStringList found;
    const QRegularExpression temporary(QStringLiteral("^.*\\.(kxp|kxm|tmp[0-9]*)\\.[A-Za-z]{6}$"));
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (temporary.match(name).hasMatch())
            found << name;
    return found;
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
        // The working copy's replacement after the save.
        {FileStep::NewFileWritten, true, true, false},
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
            // Where the file system names a replacement's temporary, the
            // next opening removes what a cut-off one left.
            EXPECT_TRUE(ReplacementTemporaries(m_dir.path()).isEmpty());
            EXPECT_FALSE(c->IsReadOnly());
            ASSERT_EQ(m_prompts.Messages.size(), k.Offered ? 1 : 0);
            if (k.Offered) {
                EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_RECOVERWORKINGCOPY\n") + file));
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
            // Both are listed, newest first, with their dates; neither is
            // older than the saved file, which went unchanged since.
            const EndedSessionOutcome &met = LastEndedSessionOutcome();
            ASSERT_EQ(met.Copies.size(), 3u);
            EXPECT_EQ(met.Copies[0].Name, file + QStringLiteral(".tmp7"));
            EXPECT_EQ(met.Copies[1].Name, file + QStringLiteral(".tmp3"));
            EXPECT_EQ(met.Copies[2].Name, file + QStringLiteral(".tmp9"));
            EXPECT_EQ(met.Copies[2].Done, EndedSessionCopy::Fate::NothingNew);
            ASSERT_EQ(m_prompts.Messages.size(), 1);
            EXPECT_EQ(m_prompts.Messages[0].Text,
                      QStringLiteral("IDS_RECOVERWORKINGCOPY\n") + EndedSessionCopyLine(met.Copies[0], met.FileModified)
                          + QLatin1Char('\n') + EndedSessionCopyLine(met.Copies[1], met.FileModified));
            EXPECT_NEAR(met.Copies[1].Modified.secsTo(QDateTime::currentDateTime()), 3600, 60);
            EXPECT_EQ(EndedSessionCopyLine(met.Copies[1], met.FileModified),
                      file + QStringLiteral(".tmp3 (")
                          + met.Copies[1].Modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(')'));
            EXPECT_FALSE(met.Copies[0].OlderThanFile);
            EXPECT_FALSE(met.Copies[1].OlderThanFile);
            EXPECT_EQ(c->FindItem(2, 0, QStringLiteral("newer")), k.Recovered);
            EXPECT_FALSE(c->FindItem(2, 0, QStringLiteral("older")));
            EXPECT_EQ(c->IsModified(), k.Recovered);
            EXPECT_EQ(c->WorkingCopyName(), k.Recovered ? file + QStringLiteral(".tmp7") : file + QStringLiteral(".tmp"));
            // The older copy goes only when the user said so.
            EXPECT_EQ(Exists(Path(QStringLiteral("m.kxm.tmp3"))), k.Answer != IDNO);
            EXPECT_EQ(met.Copies[1].Done,
                      k.Answer == IDNO ? EndedSessionCopy::Fate::Discarded : EndedSessionCopy::Fate::Kept);
            EXPECT_FALSE(Exists(Path(QStringLiteral("m.kxm.tmp9"))));
            if (k.Recovered)
                ASSERT_TRUE(c->Save());
            else
                c->DiscardChanges();
        }
        EXPECT_EQ(Exists(Path(QStringLiteral("m.kxm.tmp7"))), k.Kept);
        QFile::remove(Path(QStringLiteral("m.kxm.tmp7")));
        QFile::remove(Path(QStringLiteral("m.kxm.tmp3")));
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

// Runs the step in a child process that then ends without closing the
// container the step leaves in alive, as a killed program does: its working
// copy and lock stay behind. The child's exit code: 0 when the step went as
// it should.
int KilledRun(const std::function<int(std::unique_ptr<TDataModuleForm> &alive)> &step)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        int code = 1;
        std::unique_ptr<TDataModuleForm> alive;
        try {
            code = step(alive);
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = -1;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetModified(const QString &name, const QDateTime &time)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// Run A changes the project and is killed; run B opens the saved file, is
// told that A's copy is kept, changes the project and saves it normally;
// run C asks to recover. A's copy is older than B's saved work: the recovery
// is refused and nothing opens, the file keeps B's work, A's copy stays and
// is named, with the saved file's date, at every later opening; the window's
// user is never offered it either.
TEST_F(KillTest, ACopyOfAKilledRunIsNeverRecoveredOverWorkSavedAfterIt)
{
    const QString file = Path(QStringLiteral("p.kxp"));
    {
        auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
        Add(*c, 35, 0, QStringLiteral("base"), QByteArray("base"));
        ASSERT_TRUE(c->Save());
    }
    ASSERT_EQ(KilledRun([&](std::unique_ptr<TDataModuleForm> &alive) {
                  alive = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
                  Add(*alive, 35, 0, QStringLiteral("a"), QByteArray("by A"));
                  return alive->WorkingCopyName() == file + QStringLiteral(".tmp") ? 0 : 3;
              }),
              0);
    const QString copyA = file + QStringLiteral(".tmp");
    ASSERT_TRUE(Exists(copyA));
    const QByteArray keptA = ReadAll(copyA);

    {
        const ScopedEndedSessionChoice keep(EndedSessionChoice::Keep);
        auto b = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
        const EndedSessionOutcome &met = LastEndedSessionOutcome();
        ASSERT_EQ(met.Copies.size(), 1u);
        EXPECT_EQ(met.Copies[0].Name, copyA);
        EXPECT_EQ(met.Copies[0].Done, EndedSessionCopy::Fate::Kept);
        EXPECT_FALSE(met.Copies[0].OlderThanFile);
        EXPECT_FALSE(b->FindItem(35, 0, QStringLiteral("a")));
        EXPECT_EQ(b->WorkingCopyName(), file + QStringLiteral(".tmp1"));
        Add(*b, 35, 0, QStringLiteral("b"), QByteArray("by B"));
        ASSERT_TRUE(b->Save());
    }
    const QByteArray savedByB = ReadAll(file);
    EXPECT_EQ(ReadAll(copyA), keptA);

    {
        const ScopedEndedSessionChoice recover(EndedSessionChoice::Recover);
        QString refusal;
        try {
            auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
            c->DiscardChanges();
        } catch (const Exception &e) {
            refusal = e.Message();
        }
        const EndedSessionOutcome &met = LastEndedSessionOutcome();
        ASSERT_EQ(met.Copies.size(), 1u);
        EXPECT_TRUE(met.Copies[0].OlderThanFile);
        EXPECT_EQ(refusal, QStringLiteral("refused ") + copyA + QStringLiteral(" (")
                               + EndedSessionDate(met.Copies[0].Modified) + QStringLiteral("), the file saved ")
                               + EndedSessionDate(met.FileModified));
    }
    EXPECT_EQ(ReadAll(file), savedByB);
    EXPECT_EQ(ReadAll(copyA), keptA);

    {
        const ScopedEndedSessionChoice keep(EndedSessionChoice::Keep);
        auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
        EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("b")));
        EXPECT_FALSE(c->FindItem(35, 0, QStringLiteral("a")));
        const EndedSessionOutcome &met = LastEndedSessionOutcome();
        ASSERT_EQ(met.Copies.size(), 1u);
        EXPECT_EQ(met.Copies[0].Done, EndedSessionCopy::Fate::Kept);
        EXPECT_EQ(EndedSessionCopyLine(met.Copies[0], met.FileModified),
                  copyA + QStringLiteral(" (") + EndedSessionDate(met.Copies[0].Modified)
                      + QStringLiteral(") older, the file saved ") + EndedSessionDate(met.FileModified));
        c->DiscardChanges();
    }

    // The window asks only whether to remove it; No keeps it.
    m_prompts.Messages.clear();
    m_prompts.Answer(IDNO);
    {
        auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Flags, MB_YESNO | MB_ICONQUESTION);
        const EndedSessionOutcome &met = LastEndedSessionOutcome();
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("older than the file saved ")
                                                  + EndedSessionDate(met.FileModified) + QStringLiteral(":\n")
                                                  + EndedSessionCopyLine(met.Copies[0], met.FileModified));
        EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("b")));
        EXPECT_FALSE(c->FindItem(35, 0, QStringLiteral("a")));
        EXPECT_FALSE(c->IsModified());
    }
    EXPECT_EQ(ReadAll(file), savedByB);
    EXPECT_EQ(ReadAll(copyA), keptA);

    // Yes removes it, as the user said.
    m_prompts.Messages.clear();
    m_prompts.Answer(IDYES);
    {
        auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(LastEndedSessionOutcome().Copies[0].Done, EndedSessionCopy::Fate::Discarded);
        EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("b")));
        EXPECT_FALSE(c->IsModified());
    }
    EXPECT_FALSE(Exists(copyA));
    EXPECT_EQ(ReadAll(file), savedByB);
}

// Several runs in a row are killed, one of them after a save of its own, one
// after recovering another's copy. Every opening lists every copy that was
// there before it, and none of them vanishes; the last opening lists them
// all, newest first, marks the ones older than the saved file, and each one
// still holds its run's changes.
TEST_F(KillTest, NoCopyOfChainedKilledRunsVanishesWithoutBeingListed)
{
    const QString file = Path(QStringLiteral("p.kxp"));
    {
        auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
        Add(*c, 35, 0, QStringLiteral("base"), QByteArray("base"));
        ASSERT_TRUE(c->Save());
    }
    const QDateTime base = QDateTime::currentDateTime().addSecs(-3600);
    struct Run {
        const char *Entry;
        bool SavesFirst;   // saves a change of its own before the one it loses
        bool Recovers;     // goes on from the newest copy
    };
    const Run runs[] = {
        {"r0", false, false}, {"r1", false, false}, {"r2", true, false}, {"r3", false, false}, {"r4", false, true},
    };
    int n = 0;
    for (const Run &run : runs) {
        SCOPED_TRACE(run.Entry);
        const QStringList before = WorkingCopiesOnly(m_dir.path());
        const int code = KilledRun([&](std::unique_ptr<TDataModuleForm> &alive) {
            const ScopedEndedSessionChoice choice(run.Recovers ? EndedSessionChoice::Recover : EndedSessionChoice::Keep);
            alive = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
            TDataModuleForm *c = alive.get();
            const EndedSessionOutcome &met = LastEndedSessionOutcome();
            std::set<QString> listed;
            for (const EndedSessionCopy &copy : met.Copies) {
                if (copy.Done != EndedSessionCopy::Fate::Kept && copy.Done != EndedSessionCopy::Fate::Recovered)
                    return 10; // removed
                listed.insert(QFileInfo(copy.Name).fileName());
            }
            for (const QString &name : before)
                if (!Exists(Path(name)) || !listed.count(name))
                    return 11; // gone, or there without a word
            if (run.SavesFirst) {
                Add(*c, 35, 0, QStringLiteral("saved by ") + QLatin1String(run.Entry), QByteArray("saved"));
                if (!c->Save())
                    return 12;
            }
            Add(*c, 35, 0, QLatin1String(run.Entry), QByteArray("lost with the run"));
            return 0;
        });
        ASSERT_EQ(code, 0);
        // Each run's copy gets a date of its own, a minute apart, all before
        // the save.
        for (const QString &name : WorkingCopiesOnly(m_dir.path()))
            if (!before.contains(name))
                SetModified(Path(name), base.addSecs(60 * ++n));
    }

    const ScopedEndedSessionChoice keep(EndedSessionChoice::Keep);
    auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
    EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("saved by r2")));
    // A copy: opening the copies below makes openings of their own.
    const EndedSessionOutcome met = LastEndedSessionOutcome();
    // r0, r1, r2 and r3 each left a copy; r4 went on in r3's.
    ASSERT_EQ(met.Copies.size(), 4u);
    std::map<QString, const EndedSessionCopy *> byEntry;
    for (size_t i = 0; i < met.Copies.size(); ++i) {
        const EndedSessionCopy &copy = met.Copies[i];
        EXPECT_EQ(copy.Done, EndedSessionCopy::Fate::Kept);
        if (i > 0) {
            EXPECT_GE(met.Copies[i - 1].Modified, copy.Modified);
        }
        auto opened = std::make_unique<TDataModuleForm>(QString(), copy.Name, false, ContainerKind::Project);
        for (const char *entry : {"r0", "r1", "r2", "r3"})
            if (opened->FindItem(35, 0, QLatin1String(entry)))
                byEntry[QLatin1String(entry)] = &copy;
        opened->DiscardChanges();
    }
    ASSERT_EQ(byEntry.size(), 4u);
    // The copies of r0 and r1 went on from the file before r2's save.
    EXPECT_TRUE(byEntry[QStringLiteral("r0")]->OlderThanFile);
    EXPECT_TRUE(byEntry[QStringLiteral("r1")]->OlderThanFile);
    EXPECT_FALSE(byEntry[QStringLiteral("r2")]->OlderThanFile);
    EXPECT_FALSE(byEntry[QStringLiteral("r3")]->OlderThanFile);
    // r4 recovered r3's copy and added its own change to it: the newest.
    EXPECT_EQ(byEntry[QStringLiteral("r3")], &met.Copies[0]);
    c->DiscardChanges();
}

// What kills leave beside a project on a file system where a replacement's
// temporary has a name: the first bytes of a new project file, a whole new
// working copy of the state the file holds, a working copy that an opening
// had only begun to write. The next opening removes them, naming the copy;
// a file of such a name that holds a state of its own, or no container, is
// left as it is.
TEST_F(KillTest, TheNextOpeningRemovesWhatKilledSavesLeftBesideTheProject)
{
    const QString file = Path(QStringLiteral("p.kxp"));
    QByteArray other;
    {
        auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
        Add(*c, 35, 0, QStringLiteral("a"), QByteArray("first"));
        ASSERT_TRUE(c->Save());
        other = ReadAll(file);
        Add(*c, 35, 0, QStringLiteral("b"), QByteArray("second"));
        ASSERT_TRUE(c->Save());
    }
    const QByteArray saved = ReadAll(file);
    WriteAll(file + QStringLiteral(".AbCdEf"), saved.left(100));
    WriteAll(file + QStringLiteral(".tmp.XyZabc"), saved);
    WriteAll(file + QStringLiteral(".tmp"), saved.left(7));
    WriteAll(file + QStringLiteral(".backup"), other);
    WriteAll(file + QStringLiteral(".readme"), QByteArray("notes"));
    {
        auto c = Open(QStringLiteral("p.kxp"), ContainerKind::Project);
        EXPECT_TRUE(m_prompts.Messages.isEmpty());
        const EndedSessionOutcome &met = LastEndedSessionOutcome();
        EXPECT_EQ(met.RemovedTemporaries,
                  QStringList({file + QStringLiteral(".AbCdEf"), file + QStringLiteral(".tmp.XyZabc")}));
        ASSERT_EQ(met.Copies.size(), 1u);
        EXPECT_EQ(met.Copies[0].Name, file + QStringLiteral(".tmp"));
        EXPECT_EQ(met.Copies[0].Done, EndedSessionCopy::Fate::NothingNew);
        EXPECT_FALSE(Exists(file + QStringLiteral(".AbCdEf")));
        EXPECT_FALSE(Exists(file + QStringLiteral(".tmp.XyZabc")));
        EXPECT_EQ(ReadAll(c->WorkingCopyName()), saved);
        EXPECT_EQ(ReadAll(file + QStringLiteral(".backup")), other);
        EXPECT_EQ(ReadAll(file + QStringLiteral(".readme")), QByteArray("notes"));
        EXPECT_TRUE(c->FindItem(35, 0, QStringLiteral("b")));
        c->DiscardChanges();
    }
    EXPECT_EQ(ReadAll(file), saved);
}

} // namespace
