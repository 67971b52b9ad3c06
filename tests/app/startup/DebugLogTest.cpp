// The debug flags and the debug log: which texts set a flag, the names added
// unset, the window's check list, and the log file.

#include "ShellTestSupport.h"

#include "app/startup/DebugForm.h"
#include "app/startup/DebugLog.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// The tests drive one TDebugLog through its flags, a text of Name=value items joined by
// semicolons, and check the three places it reaches: the window's messages, the log file's bytes
// and the stored settings. A line gets through only while its flag is set and the window is open.
// Asking for a name the text lacks adds it as unset, unless the text is empty. The flags and the
// file name are given first, then CreateLogFile and OpenWindow are called, since both depend on
// them.
class DebugLogTest : public ShellTest {
protected:
    // The raw bytes are returned, so that the code page and the line ends can be checked. A file
    // that is absent gives the same empty result as one without content.
    QByteArray LogBytes() const
    {
        QFile f(m_log.DebugLogFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TDebugLog m_log;
};

TEST_F(DebugLogTest, WhichItemsSetAFlag)
{
    struct Case {
        const char *flags;
        bool set;
        const char *after; // the text once "Start" has been asked for
    };
    // Names are case-sensitive: "start=1" does not answer for Start, so ";Start=0" is appended.
    // Spaces around the equals sign are accepted. Any value other than 1, or none, leaves the flag
    // unset, but the name is present and the text stays as it is. The separator is added even
    // after a closing semicolon, so "Sun=1;" becomes "Sun=1;;Start=0". An empty text gains
    // nothing.
    const Case cases[] = {
        {"", false, ""},
        {"start=1", false, "start=1;Start=0"},
        {"Start = 1", true, "Start = 1"},
        {"Start=yes", false, "Start=yes"},
        {"Start=11", false, "Start=11"},
        {"Start", false, "Start"},
        {";;Sun=1;Start=1;", true, ";;Sun=1;Start=1;"},
        {"Sun=1;", false, "Sun=1;;Start=0"},
    };
    for (const Case &c : cases) {
        m_log.DebugFlags = QString::fromLatin1(c.flags);
        EXPECT_EQ(m_log.IsDebugFlagSet(QStringLiteral("Start")), c.set) << c.flags;
        EXPECT_EQ(m_log.DebugFlags, QString::fromLatin1(c.after)) << c.flags;
    }
    // The text as it was last changed is in the settings.
    EXPECT_EQ(ReadSetting(QString(), QStringLiteral("DebugFlags")).value_or(QString()), QStringLiteral("Sun=1;;Start=0"));
}

TEST_F(DebugLogTest, WithoutFlagsNothingIsWrittenAnywhere)
{
    m_log.DebugLogFile = DataPath(QStringLiteral("debug.log"));
    m_log.CreateLogFile();
    m_log.OpenWindow(nullptr);
    // With no flags at all, OpenWindow opens no window, and so the line written next has nowhere
    // to go.
    EXPECT_FALSE(m_log.DebugWindow);
    m_log.WriteDebugLog(QStringLiteral("line"), QStringLiteral("Start"));
    EXPECT_TRUE(LogBytes().isEmpty());
    // The name asked for was not added to the empty text, so no setting came into being either.
    EXPECT_FALSE(ReadSetting(QString(), QStringLiteral("DebugFlags")));
}

TEST_F(DebugLogTest, LinesGoToTheWindowAndTheFileOnlyWhileTheWindowIsOpen)
{
    const QString file = DataPath(QStringLiteral("debug.log"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is there to show that CreateLogFile empties a file left from before.
        old.write("an older run\r\n");
    }
    WriteSetting(QString(), QStringLiteral("DebugFlags"), QStringLiteral("Start=1;DDE=0"));
    WriteSetting(QString(), QStringLiteral("DebugLogFile"), file);
    m_log.ReadFromRegistry();
    m_log.CreateLogFile();
    EXPECT_TRUE(LogBytes().isEmpty()) << "the file starts empty";
    m_log.OpenWindow(nullptr);
    ASSERT_TRUE(m_log.DebugWindow);

    m_log.WriteDebugLog(QStringLiteral("Kezdés ő"), QStringLiteral("Start"));
    m_log.WriteDebugLog(QStringLiteral("not shown"), QStringLiteral("DDE"));
    // é is the byte E9 and ő is F5, as in code page 1250. In UTF-8 each would take two bytes.
    EXPECT_EQ(LogBytes(), QByteArray("Kezd\xe9s \xf5\r\n")) << "one line per call, in the ANSI code page";
    EXPECT_EQ(m_log.DebugWindow->Messages->toPlainText(), QStringLiteral("Kezdés ő"));

    m_log.DebugWindow->close();
    // Closing the window clears the pointer, so it must not be used after this point.
    EXPECT_FALSE(m_log.DebugWindow);
    m_log.WriteDebugLog(QStringLiteral("after closing"), QStringLiteral("Start"));
    EXPECT_EQ(LogBytes(), QByteArray("Kezd\xe9s \xf5\r\n"));
    // The flag is still set, so it was the closed window that kept the last line out of the file.
    EXPECT_TRUE(m_log.IsDebugFlagSet(QStringLiteral("Start")));
}

TEST_F(DebugLogTest, ALogFileThatCannotBeWrittenStopsWithOneMessage)
{
    m_log.DebugFlags = QStringLiteral("Start=1");
    m_log.DebugLogFile = DataPath(QStringLiteral("debug.log"));
    m_log.CreateLogFile();
    m_log.OpenWindow(nullptr);
    m_log.WriteDebugLog(QStringLiteral("one"), QStringLiteral("Start"));
    ASSERT_TRUE(QFile::remove(m_log.DebugLogFile));

    EXPECT_NO_THROW(m_log.WriteDebugLog(QStringLiteral("two"), QStringLiteral("Start")));
    EXPECT_NO_THROW(m_log.WriteDebugLog(QStringLiteral("three"), QStringLiteral("Start")));
    // The line "two" meets the absent file, gives the message and stops the file logging. The line
    // "three" then goes to the window without a second message.
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_DEBUGLOGERROR")) + m_log.DebugLogFile +
                                              QStringLiteral("\n") + Tr(QStringLiteral("IDS_DEBUGLOGNOFILE")));
    // The reason is given in the program's own language, not in the system's English words.
    EXPECT_FALSE(m_prompts.Messages[0].Text.contains(QStringLiteral("No such file")));
    EXPECT_TRUE(m_log.FileLoggingStopped());
    EXPECT_FALSE(QFile::exists(m_log.DebugLogFile)) << "the log never creates its file again";
    EXPECT_EQ(m_log.DebugWindow->Messages->toPlainText(), QStringLiteral("one\ntwo\nthree"));
}

TEST_F(DebugLogTest, TheWindowListsTheFlagsAndStoresTheUsersChoice)
{
    m_log.DebugFlags = QStringLiteral("Start=1;Sun=0;=1;Start=0");
    m_log.OpenWindow(nullptr);
    QListWidget *list = m_log.DebugWindow->Flags;
    ASSERT_EQ(list->count(), 3) << "an empty name is left out, a repeated one listed twice";
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Start"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    // The repeated Start keeps the value of its own item, 0, although the first one is ticked.
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);

    m_log.DebugFlags = QStringLiteral("Start=1;Sun=0");
    // The list is filled from the text by this call; assigning DebugFlags alone is not relied on
    // to change it.
    m_log.DebugWindow->SetFlags(m_log.DebugFlags);
    m_log.DebugWindow->Flags->item(1)->setCheckState(Qt::Checked);
    // A tick writes the text anew with a semicolon after each item, hence the one at the end, and
    // stores it in the settings at once.
    EXPECT_EQ(m_log.DebugFlags, QStringLiteral("Start=1;Sun=1;"));
    EXPECT_EQ(ReadSetting(QString(), QStringLiteral("DebugFlags")).value_or(QString()),
              QStringLiteral("Start=1;Sun=1;"));

    // A name asked for is added to the text and to the list.
    EXPECT_FALSE(m_log.IsDebugFlagSet(QStringLiteral("Zone")));
    EXPECT_EQ(m_log.DebugWindow->Flags->count(), 3);
    EXPECT_EQ(m_log.DebugWindow->Flags->item(2)->text(), QStringLiteral("Zone"));
}

TEST_F(DebugLogTest, TimingLinesCountFromThePreviousCallIntoTheWindowOnly)
{
    m_log.DebugFlags = QStringLiteral("Time=1");
    m_log.DebugLogFile = DataPath(QStringLiteral("debug.log"));
    m_log.CreateLogFile();
    m_log.OpenWindow(nullptr);
    // The restart only sets the point from which the next call counts, and writes no line.
    m_log.LogElapsedTime(QString(), true);
    EXPECT_TRUE(m_log.DebugWindow->Messages->toPlainText().isEmpty()) << "the first call after a restart";
    m_log.LogElapsedTime(QStringLiteral("Rooms"), false);
    const QString line = m_log.DebugWindow->Messages->toPlainText();
    // The time itself cannot be foreseen, so only its form is checked: "Rooms: 0.000123" would
    // match, with six decimals.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Rooms: \\d+\\.\\d{6}$")).match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(LogBytes().isEmpty());
}

TEST_F(DebugLogTest, TheModelsCallsReachTheLog)
{
    m_log.DebugFlags = QStringLiteral("Start=1");
    m_log.OpenWindow(nullptr);
    // From here on the free functions IsDebugFlagSet and WriteDebugLog, which the model calls, are
    // answered by this log.
    m_log.InstallHooks();
    EXPECT_TRUE(IsDebugFlagSet(QStringLiteral("Start")));
    WriteDebugLog(QStringLiteral("from the model"), QStringLiteral("Start"));
    EXPECT_EQ(m_log.DebugWindow->Messages->toPlainText(), QStringLiteral("from the model"));
    EXPECT_FALSE(IsDebugFlagSet(QStringLiteral("TableLog")));
    // The name asked for through the free function was added to this log's own text, so both work
    // on the same flags.
    EXPECT_EQ(m_log.DebugFlags, QStringLiteral("Start=1;TableLog=0"));
}

} // namespace
