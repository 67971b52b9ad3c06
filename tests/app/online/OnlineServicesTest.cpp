/*
 * Runs RunOnlineServices against a local HTTP server and checks what the user is told, what was
 * requested and what is left in the settings. The OnlineRun fixture holds the two scripted
 * answers, which the server hands out, and gathers requests, message boxes and news window texts
 * while Run works. A test sets the answers and options, calls Run, then compares those records.
 * Most tests loop over a table with one fixture, so each pass must clear the records and set again
 * whatever an earlier pass changed. The last two tests check the version and date functions
 * without the fixture.
 */
#include "app/dialogs/ModalRunner.h"
#include "app/online/NewsForm.h"
#include "app/online/OnlineServices.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passed to the run as its date, so the stored day and the "checked today" case do not depend on
// the clock.
const QDate Today(2026, 12, 19);
// The version the offered ones are measured against: 8.02 is newer, 8.00 is older.
const QString Current = QStringLiteral("8.01");

LocalHttpServer::Response Reply(const QByteArray &body, int status = 200)
{
    LocalHttpServer::Response r;
    r.Status = status;
    r.Body = body;
    return r;
}

// One start of the program against a service on this machine: its settings
// in a folder of the test, the answers of the two addresses, the questions
// answered as scripted, the news window's lines as it showed them.
class OnlineRun : public ::testing::Test {
protected:
    // The handler reads the answer fields when a request arrives, so a test can change them
    // between runs without restarting the server.
    OnlineRun()
        : server([this](const LocalHttpServer::Request &r) {
              if (r.Target == "/kv/vercheck.php")
                  return update;
              if (r.Target == "/kv/news.xml")
                  return news;
              // Any other target gets a 404 but is still recorded, so a comparison of Targets()
              // would show it.
              return Reply("", 404);
          }),
          runner([this](QDialog &dialog) {
              // A dialog of another type is cancelled and leaves no entry in shownNews.
              auto *form = qobject_cast<TNewsForm *>(&dialog);
              if (!form)
                  return int(IDCANCEL);
              // The text is taken before the button is pressed, while the window still stands as
              // the user would see it.
              shownNews.append(form->NewsList->toPlainText());
              form->Button1->click();
              return dialog.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
          })
    {
        // The registry location is shared by the whole process. From here on settings are read and
        // written in the temporary folder.
        TRegistry::SetBaseFolder(folder.path());
        // EXPECT is used because ASSERT returns from the function, which GoogleTest does not allow
        // in a constructor.
        EXPECT_TRUE(SelectEnglishUserInterface(true));
        // Without this a run would begin with the first-start question. The tests about that
        // question set it back to true.
        options.CheckUpdateUnset = false;
        settings.Address = server.BaseAddress() + QStringLiteral("/kv");
        settings.TimeoutMs = 2000;
        // A feed without items, so a test that sets no news of its own gets no news window.
        news = Reply("<News/>");
    }
    // The body of a destructor runs before the members are destroyed, so the registry stops
    // pointing at the folder before the folder is deleted.
    ~OnlineRun() override { TRegistry::SetBaseFolder(QString()); }

    void Run() { RunOnlineServices(nullptr, options, settings, Today, Current); }

    // The key is created when missing, which a case with a fresh folder needs. A failed ASSERT
    // leaves only this helper: the failure is recorded and the calling test goes on.
    static void Store(const QString &name, const QString &value)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true));
        reg.WriteString(name, value);
    }
    static void StoreBool(const QString &name, bool value)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true));
        reg.WriteBool(name, value);
    }
    // Opens the key without creating it, so that looking changes nothing. A missing key gives
    // nullopt.
    static std::optional<QString> Stored(const QString &name)
    {
        TRegistry reg;
        if (!OpenProductRegistryKey(reg) || !reg.OpenKey(QStringLiteral("ProgramOptions"), false))
            return std::nullopt;
        return reg.ReadString(name);
    }
    // The optional keeps a stored false apart from a setting whose key was never written.
    static std::optional<bool> StoredBool(const QString &name)
    {
        TRegistry reg;
        if (!OpenProductRegistryKey(reg) || !reg.OpenKey(QStringLiteral("ProgramOptions"), false))
            return std::nullopt;
        return reg.ReadBool(name);
    }
    // Method and target of each request in order of arrival, so a comparison checks the sequence
    // as well as the set.
    QStringList Targets() const
    {
        QStringList targets;
        for (const LocalHttpServer::Request &r : server.Requests)
            targets.append(QString::fromLatin1(r.Method + ' ' + r.Target));
        return targets;
    }
    // Falls back to the key when the language has no such text. The tests therefore also check
    // that a message differs from its key.
    static QString Text(const char *key) { return Languages().TextOrKey(QString::fromLatin1(key)); }

    QTemporaryDir folder;
    // Members are built before the constructor body sets the registry folder, so settings loaded
    // at this point would not come from the test's folder.
    TProgramOptions options{TProgramOptions::NoLoad{}};
    OnlineServiceSettings settings;
    // The answers are declared before the server and so outlive it, as members are destroyed in
    // reverse order.
    LocalHttpServer::Response update = Reply("");
    LocalHttpServer::Response news;
    LocalHttpServer server;
    ScriptedPrompts prompts;
    QStringList shownNews;
    ScopedModalRunner runner;
};

// The answer is three lines: program name, offered version, and the lowest version that can be
// updated. With 8.01 running, 8.02 over 8.00 gives the update message, since 8.01 is not below
// 8.00. 8.05 over 8.03 gives the install message, since 8.01 is. Most refused bodies offer 9.00,
// so silence there shows that the answer was rejected, not that it held nothing newer.
TEST_F(OnlineRun, TheUpdateAnswerDecidesTheMessage)
{
    struct Case {
        const char *Name;
        QByteArray Body;
        int Status;
        // 0 stands for the default limit. The oversize case is a valid answer padded past its
        // limit of 1000 bytes.
        qint64 MaxBytes;
        bool Silent;
        const char *Message; // null: nothing said
        bool Answered;       // the day's check is stored
    } cases[] = {
        {"update", "Kalvend ruvel\n8.02\n8.00\n", 200, 0, false, "IDS_NEWVERSIONUPDATE", true},
        {"new install", "Kalvend ruvel\r\n8.05\r\n8.03\r\n", 200, 0, false, "IDS_NEWVERSIONINSTALL", true},
        {"longer is newer", "Kalvend ruvel\n10.00\n8.00", 200, 0, false, "IDS_NEWVERSIONUPDATE", true},
        {"sorts after", "Kalvend ruvel\n8.1\n8.00\nmore\n", 200, 0, false, "IDS_NEWVERSIONUPDATE", true},
        {"same version", "Kalvend ruvel\n8.01\n8.00\n", 200, 0, false, nullptr, true},
        {"older version", "Kalvend ruvel\n8.00\n7.00\n", 200, 0, false, nullptr, true},
        {"another program", "Other\n9.00\n9.00\n", 200, 0, false, nullptr, false},
        {"two lines", "Kalvend ruvel\n9.00\n", 200, 0, false, nullptr, false},
        {"not an answer", "<html><body>Log in to the network</body></html>", 200, 0, false, nullptr, false},
        {"server error", "Kalvend ruvel\n9.00\n9.00\n", 500, 0, false, nullptr, false},
        {"oversize", "Kalvend ruvel\n9.00\n9.00\n" + QByteArray(4000, ' '), 200, 1000, false, nullptr, false},
        {"timeout", "", 200, 0, true, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // An answered case stores Today, and a check already made today is skipped. Without this
        // earlier day the next case would send no request.
        Store(QStringLiteral("LastUpdateCheck"), QStringLiteral("2026-12-01"));
        prompts.Messages.clear();
        server.Requests.clear();
        update = Reply(c.Body, c.Status);
        // Set after the assignment above, which replaces the whole response and would reset the
        // flag.
        update.Silent = c.Silent;
        settings.UpdateMaxBytes = c.MaxBytes ? c.MaxBytes : OnlineServiceSettings::DefaultUpdateMaxBytes;
        // The silent case has to wait out its whole timeout, so it gets a short one.
        settings.TimeoutMs = c.Silent ? 300 : 2000;

        Run();

        if (c.Message) {
            // ASSERT, because the lines below index the first message.
            ASSERT_EQ(prompts.Messages.size(), 1);
            EXPECT_EQ(prompts.Messages[0].Text, Text(c.Message));
            EXPECT_NE(prompts.Messages[0].Text, QString::fromLatin1(c.Message));
            EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
        } else {
            EXPECT_TRUE(prompts.Messages.isEmpty());
        }
        // Only a usable answer moves the day on. After a failed check the old day stays, so the
        // check is still due at the next start.
        EXPECT_EQ(Stored(QStringLiteral("LastUpdateCheck")),
                  c.Answered ? QStringLiteral("2026-12-19") : QStringLiteral("2026-12-01"));
        // The mark must be cleared after failures and timeouts too, or the next start would ask
        // about an unfinished check.
        EXPECT_EQ(StoredBool(QStringLiteral("CheckUpdateInProgress")), false);
        // The news are read whatever the check found.
        EXPECT_EQ(Targets(), QStringList({QStringLiteral("POST /kv/vercheck.php"), QStringLiteral("GET /kv/news.xml")}));
    }
}

// The body is compared twice: with the program's own builder, and with the text written out, which
// would also catch a mistake in the builder itself.
TEST_F(OnlineRun, TheRequestIsAPlainMultipartForm)
{
    update = Reply("Kalvend ruvel\n8.01\n8.00\n");
    Run();
    ASSERT_FALSE(server.Requests.isEmpty());
    // The check is sent before the news request, so the first request is the form.
    const LocalHttpServer::Request &r = server.Requests[0];
    const QByteArray type = r.Header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.constData();
    // The boundary is taken from the header, so the test does not depend on how it is chosen.
    const QByteArray boundary = type.mid(type.indexOf('=') + 1);
    EXPECT_EQ(r.Body, UpdateCheckRequestBody(boundary));
    EXPECT_EQ(r.Body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"ProgramName\"\r\n\r\nKalvend ruvel\r\n--" +
                          boundary +
                          "\r\nContent-Disposition: form-data; name=\"RequestFields\"\r\n\r\n"
                          "ProgramName;Version;UpdateMinVersion\r\n--" +
                          boundary + "--\r\n");
}

// Each case blocks the whole run by one condition alone, and the news request is held back
// together with the update check.
TEST_F(OnlineRun, NothingIsAskedOrRequestedWhenTheChecksMayNotRun)
{
    struct Case {
        const char *Name;
        bool CheckUpdate;
        bool HasAddress;
        QString Last;
    } cases[] = {
        {"checks off", false, true, QString()},
        {"no address", true, false, QString()},
        {"checked today", true, true, QStringLiteral("2026-12-19")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A folder for each case, so a day stored by one does not block the next.
        QTemporaryDir own;
        TRegistry::SetBaseFolder(own.path());
        if (!c.Last.isEmpty())
            Store(QStringLiteral("LastUpdateCheck"), c.Last);
        options.CheckUpdate = c.CheckUpdate;
        // Even a first start asks nothing then.
        options.CheckUpdateUnset = true;
        settings.Address = c.HasAddress ? server.BaseAddress() + QStringLiteral("/kv") : QString();
        server.Requests.clear();

        Run();

        EXPECT_TRUE(server.Requests.isEmpty());
        EXPECT_TRUE(prompts.Messages.isEmpty());
        // Nothing was decided for the user: the setting is still unwritten, not stored as false.
        EXPECT_EQ(StoredBool(QStringLiteral("CheckUpdate")), std::nullopt);
        // Must come before the end of the pass, where the case's own folder is deleted.
        TRegistry::SetBaseFolder(folder.path());
    }
}

// Either question, answered with No, switches the checks off for good, in the options and in the
// registry, and not just for this start.
TEST_F(OnlineRun, TheQuestionsDecideWhetherTheCheckRuns)
{
    struct Case {
        const char *Name;
        bool FirstStart;
        bool InProgress;
        int Answer;
        const char *Question;
        bool Runs;
    } cases[] = {
        {"first start, yes", true, false, IDYES, "IDS_ASKFORUPDATECHECK", true},
        {"first start, no", true, false, IDNO, "IDS_ASKFORUPDATECHECK", false},
        {"unfinished check, yes", false, true, IDYES, "IDS_ASKFORUPDATECHECKINPROGRESS", true},
        {"unfinished check, no", false, true, IDNO, "IDS_ASKFORUPDATECHECKINPROGRESS", false},
    };
    update = Reply("Kalvend ruvel\n8.01\n8.00\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir own;
        TRegistry::SetBaseFolder(own.path());
        if (c.InProgress)
            StoreBool(QStringLiteral("CheckUpdateInProgress"), true);
        options.CheckUpdate = true;
        options.CheckUpdateUnset = c.FirstStart;
        prompts.Messages.clear();
        server.Requests.clear();
        // Queued before the run, because the question is asked and answered inside it.
        prompts.Answer(c.Answer);

        Run();

        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, Text(c.Question));
        EXPECT_NE(prompts.Messages[0].Text, QString::fromLatin1(c.Question));
        EXPECT_EQ(prompts.Messages[0].Flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(options.CheckUpdate, c.Runs);
        EXPECT_EQ(StoredBool(QStringLiteral("CheckUpdate")), c.Runs);
        // A mark that was never written counts as not in progress.
        EXPECT_EQ(StoredBool(QStringLiteral("CheckUpdateInProgress")).value_or(false), false);
        EXPECT_EQ(server.Requests.isEmpty(), !c.Runs);

        // The answer holds: the next start asks nothing again and, after
        // No, requests nothing.
        Store(QStringLiteral("LastUpdateCheck"), QStringLiteral("2026-12-18"));
        prompts.Messages.clear();
        server.Requests.clear();
        Run();
        EXPECT_TRUE(prompts.Messages.isEmpty());
        EXPECT_EQ(server.Requests.isEmpty(), !c.Runs);
        TRegistry::SetBaseFolder(folder.path());
    }
}

// Items dated on the day of the last check are shown again, so one published later that day is not
// missed. Only NewsItem elements in the matching Program under a News root count, and a feed cut
// off before its closing tags shows nothing, even though its item is complete.
TEST_F(OnlineRun, TheNewsSinceTheLastCheckAreShown)
{
    const QByteArray feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<News>\n"
                            " <Program Type=\"Kalvend\">\n"
                            "  <NewsItem Date=\"2026-12-09\">Seen before</NewsItem>\n"
                            "  <NewsItem Date=\"2026-12-10\">On the day of the last check</NewsItem>\n"
                            "  <Other Date=\"2026-12-15\">Not an item</Other>\n"
                            "  <NewsItem Date=\"2026-12-15\">Új katalógus</NewsItem>\n"
                            " </Program>\n"
                            " <Program Type=\"Other\"><NewsItem Date=\"2026-12-16\">Another product</NewsItem></Program>\n"
                            "</News>\n";
    struct Case {
        const char *Name;
        QByteArray Feed;
        QString Last;
        bool ReadNews;
        // One entry for each window, with its lines joined, so a second window would fail the
        // comparison too.
        QStringList Shown; // empty: no window
    } cases[] = {
        {"since the last check", feed, QStringLiteral("2026-12-10"), true,
         {QStringLiteral("2026-12-10\tOn the day of the last check\n2026-12-15\tÚj katalógus")}},
        {"never checked", feed, QString(), true,
         {QStringLiteral("2026-12-09\tSeen before\n2026-12-10\tOn the day of the last check\n2026-12-15\tÚj katalógus")}},
        {"all seen", feed, QStringLiteral("2026-12-16"), true, {}},
        {"none", "<News><Program Type=\"Kalvend\"/></News>", QString(), true, {}},
        {"another root", "<Feed><Program Type=\"Kalvend\"><NewsItem Date=\"2026-12-15\">x</NewsItem></Program></Feed>",
         QString(), true, {}},
        {"not XML", "<News><Program Type=\"Kalvend\"><NewsItem Date=\"2026-12-15\">x</NewsItem>", QString(), true, {}},
        {"news off", feed, QString(), false, {}},
    };
    // A valid answer, so the update check stores Today in the same run. The news must still be
    // measured from the day stored before it.
    update = Reply("Kalvend ruvel\n8.01\n8.00\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir own;
        TRegistry::SetBaseFolder(own.path());
        if (!c.Last.isEmpty())
            Store(QStringLiteral("LastUpdateCheck"), c.Last);
        options.ReadNews = c.ReadNews;
        news = Reply(c.Feed);
        shownNews.clear();
        server.Requests.clear();

        Run();

        EXPECT_EQ(shownNews, c.Shown);
        // With the news switched off the feed is not even fetched.
        EXPECT_EQ(Targets().contains(QStringLiteral("GET /kv/news.xml")), c.ReadNews);
        EXPECT_TRUE(prompts.Messages.isEmpty());
        TRegistry::SetBaseFolder(folder.path());
    }
}

// Versions compare as the numbers they are: the major, then the minor as a
// decimal fraction, so 8.1 and 8.10 are one version and 10.00 comes after
// 9.99; a text of another shape is newer when longer or sorting after.
TEST(OnlineVersions, NewerIsTheLargerVersionNumber)
{
    // Newer means whether A is newer than B, and equal versions are not. 10.00 against 9.99 would
    // come out the other way if compared as text. 8.1 beats 8.01 because .1 is larger than .01.
    // 8.01a is no plain number, so the text rule applies and it wins by its extra character.
    struct Case {
        const char *A, *B;
        bool Newer;
    } cases[] = {
        {"8.02", "8.01", true}, {"10.00", "9.99", true}, {"8.1", "8.01", true},
        {"8.01", "8.01", false}, {"8.00", "8.01", false}, {"9.99", "10.00", false}, {"8.10", "8.1", false},
        {"8.01a", "8.01", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Newer) << c.A << " " << c.B;
}

// Both the sortable form and the short form of the current locale are read, and both come back
// sortable. Text that is no date gives an empty string.
TEST(OnlineVersions, AStoredDateReadsInTheSortableForm)
{
    EXPECT_EQ(StoredOnlineDate(QStringLiteral("2026-03-05")), QStringLiteral("2026-03-05"));
    EXPECT_EQ(StoredOnlineDate(QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat)), QStringLiteral("2026-03-05"));
    EXPECT_EQ(StoredOnlineDate(QStringLiteral("yesterday")), QString());
}

} // namespace
