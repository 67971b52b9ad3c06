/*
 * Runs Building::MergePDFs against a shell script posing as qpdf and, where it is installed,
 * against qpdf itself. The script leaves a log of how it was started, and the fixture's hooks and
 * prompts collect the debug lines and messages, so a test calls MergePDFs and then compares the
 * returned bytes with these records. The result is either the merged document or the unchanged
 * report. Several checks also require that the current directory of the test process stays as it
 * was.
 */
#include "model/buildings/Building.h"

#include "core/DebugFlags.h"
#include "core/ProgramState.h"
#include "support/PdfTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class BuildingPdfMergeTest : public ::testing::Test {
protected:
    BuildingPdfMergeTest()
    {
        // The second hook stores a line as "category: line" in Log. It captures this, so the
        // earlier hooks must be put back before the fixture is gone; the destructor body does that
        // while Log still exists.
        m_previousHooks = SetDebugHooks({[](const QString &) { return true; },
                                         [this](const QString &line, const QString &category) {
                                             Log << category + QStringLiteral(": ") + line;
                                         },
                                         {}});
    }
    ~BuildingPdfMergeTest() override { SetDebugHooks(m_previousHooks); }

    // A stand-in for qpdf, one folder per exit code: writes its working
    // directory, the mode of the folder of its third argument and its
    // arguments into log.txt next to itself, writes the third argument and a mark to the last one and ends
    // with the exit code.
    QString FakeMerger(int exitCode)
    {
        // The exit code is part of the folder name, so scripts with different codes can exist side
        // by side in one test without overwriting each other's log.
        const QString path = folder.filePath(QStringLiteral("bin%1/fakeqpdf").arg(exitCode));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The first write to the log uses ">" and starts it afresh, the later ones append. With
        // two attachments there are nine lines: directory, folder mode and seven arguments.
        WriteTestFile(path, QByteArray("#!/bin/sh\n"
                                       "log=\"$(dirname \"$0\")/log.txt\"\n"
                                       "pwd > \"$log\"\n"
                                       "stat -c %a \"$(dirname \"$3\")\" >> \"$log\"\n"
                                       "for a in \"$@\"; do echo \"$a\" >> \"$log\"; done\n"
                                       "for a in \"$@\"; do last=\"$a\"; done\n"
                                       "{ cat \"$3\"; echo %merged; } > \"$last\"\n"
                                       "exit ") +
                                 QByteArray::number(exitCode) + "\n");
        // Without the execute bit the script could not be started as a program.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    // Gives an empty list when there is no log, which the tests read as "the program did not run".
    // Skipping empty parts drops the piece after the final newline, so the size is the number of
    // lines written.
    QStringList FakeLog(int exitCode) const
    {
        QFile f(folder.filePath(QStringLiteral("bin%1/log.txt").arg(exitCode)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString Attachment(const char *name, const QStringList &pages)
    {
        return WriteTestFile(folder.filePath(QLatin1String(name)), MinimalPdf(pages));
    }

    ScopedProgramState m_programState;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    QStringList Log;

private:
    DebugHooks m_previousHooks;
};

} // namespace

TEST_F(BuildingPdfMergeTest, WithoutAttachmentsOrProgramTheReportStaysAsItIs)
{
    const QByteArray report = MinimalPdf({QStringLiteral("report")});
    Building b;
    // A program but no attachments; the second call below has an attachment but an empty program
    // name. Neither may start the script, log a line or show a message.
    EXPECT_EQ(b.MergePDFs(report, FakeMerger(0), folder.path()), report);
    b.OtherPDFFiles = {Attachment("a.pdf", {QStringLiteral("a")})};
    EXPECT_EQ(b.MergePDFs(report, QString(), folder.path()), report);
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_TRUE(FakeLog(0).isEmpty());
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(BuildingPdfMergeTest, QpdfAppendsTheAttachmentsInListOrder)
{
    if (QpdfProgram().isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    Building b;
    // One stored relative to the project in the other system's notation, one
    // with its full name.
    Attachment("first.pdf", {QStringLiteral("first 1"), QStringLiteral("first 2")});
    // The relative name is found through the project folder given as the last argument of
    // MergePDFs. The accented name checks that non-ASCII paths reach qpdf intact.
    b.OtherPDFFiles = {QStringLiteral(".\\first.pdf"), Attachment("második.pdf", {QStringLiteral("second")})};
    const QString before = QDir::currentPath();
    const QByteArray merged = b.MergePDFs(MinimalPdf({QStringLiteral("report")}), QpdfProgram(), folder.path());
    EXPECT_TRUE(prompts.Messages.isEmpty()) << (prompts.Messages.isEmpty() ? "" : prompts.Messages[0].Text.toStdString());
    EXPECT_EQ(PdfPageTexts(merged),
              (QStringList{QStringLiteral("report"), QStringLiteral("first 1"), QStringLiteral("first 2"),
                           QStringLiteral("second")}));
    EXPECT_EQ(QDir::currentPath(), before);

    const QString checked = folder.filePath(QStringLiteral("merged.pdf"));
    WriteTestFile(checked, merged);
    // qpdf --check ends with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(RunQpdf({QStringLiteral("--check"), checked}), 0);
}

TEST_F(BuildingPdfMergeTest, TheProgramGetsItsArgumentsInAPrivateFolderThatIsRemoved)
{
    Building b;
    b.OtherPDFFiles = {Attachment("a.pdf", {QStringLiteral("a")}), Attachment("b.pdf", {QStringLiteral("b")})};
    // Code 3 still yields the script's output, while code 2 in the failure test below gives back
    // the report.
    const QString program = FakeMerger(3); // warnings only: the output counts
    const QByteArray report = MinimalPdf({QStringLiteral("report")});
    const QString before = QDir::currentPath();
    EXPECT_EQ(b.MergePDFs(report, program, folder.path()), report + "%merged\n");
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(QDir::currentPath(), before);

    const QStringList log = FakeLog(3);
    // An assertion that stops the test, since the fixed indexes below would run past a shorter
    // list.
    ASSERT_EQ(log.size(), 9);
    EXPECT_EQ(log[0], QFileInfo(program).absolutePath());
    // Owner access only. The script records the mode while it runs, because the folder no longer
    // exists once MergePDFs has returned.
    EXPECT_EQ(log[1], QStringLiteral("700"));
    // The folder's name is not known beforehand, so it is taken from log[4], the third argument:
    // log[0] and log[1] hold the directory and the mode.
    const QString work = QFileInfo(log[4]).absolutePath();
    EXPECT_EQ(log.mid(2), (QStringList{QStringLiteral("--empty"), QStringLiteral("--pages"), work + "/kxsrc.pdf",
                                       work + "/p0.pdf", work + "/p1.pdf", QStringLiteral("--"),
                                       work + "/kxdst.pdf"}));
    EXPECT_FALSE(QFileInfo::exists(work));

    // The debug log: the begin and start lines and eight numbered arguments.
    ASSERT_EQ(Log.size(), 10);
    EXPECT_EQ(Log[0], QStringLiteral("qpdf: qpdf begin"));
    EXPECT_EQ(Log[1], QStringLiteral("qpdf: qpdf start: ") + program);
    EXPECT_EQ(Log[2], QStringLiteral("qpdf:  param[0]: fakeqpdf"));
    // The program's name counts as param[0], so the seven arguments are param[1] to param[7], and
    // param[7] stands at 2 + 7 = 9 after the two opening lines.
    EXPECT_EQ(Log[9], QStringLiteral("qpdf:  param[7]: ") + work + "/kxdst.pdf");
}

TEST_F(BuildingPdfMergeTest, AFailedMergeGivesTheReportAndSaysWhy)
{
    const QByteArray report = MinimalPdf({QStringLiteral("report")});
    struct Case {
        const char *Name;
        QString Program;
        QStringList Files;
        QString Reason;
    };
    const QString present = Attachment("a.pdf", {QStringLiteral("a")});
    // The reason is the exit code, -1 for a program that cannot be started, or the text naming the
    // unreadable file. In the last case one attachment exists, yet the report comes back whole,
    // not merged with that one.
    const Case cases[] = {
        {"exit code", FakeMerger(2), {present}, QStringLiteral("2")},
        {"missing program", folder.filePath(QStringLiteral("nincs/qpdf")), {present}, QStringLiteral("-1")},
        {"missing attachment", FakeMerger(0), {present, folder.filePath(QStringLiteral("hiányzó.pdf"))},
         QStringLiteral("IDS_PDFMERGEREADERROR ") + folder.filePath(QStringLiteral("hiányzó.pdf"))},
    };
    for (const Case &c : cases) {
        // Clears the log of the script with code 0, so the check after the loop speaks of the last
        // case alone. That case has to stay last for this.
        QFile::remove(folder.filePath(QStringLiteral("bin0/log.txt")));
        prompts.Messages.clear();
        Building b;
        b.OtherPDFFiles = c.Files;
        const QString before = QDir::currentPath();
        EXPECT_EQ(b.MergePDFs(report, c.Program, folder.path()), report) << c.Name;
        EXPECT_EQ(QDir::currentPath(), before) << c.Name;
        // One message per failure; the assertion also guards the access to Messages[0] below.
        ASSERT_EQ(prompts.Messages.size(), 1) << c.Name;
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_QPDFERROR ") + c.Reason))
            << c.Name << ": " << prompts.Messages[0].Text.toStdString();
    }
    // The missing attachment stopped the merge before the program ran.
    EXPECT_TRUE(FakeLog(0).isEmpty());
}
