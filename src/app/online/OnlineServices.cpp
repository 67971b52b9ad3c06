/*
 * Checks at start-up for a newer program version and shows recent news. InstallOnlineServices puts
 * RunOnlineServices among the shell's services; when the shell calls it, the settings come from
 * the program options, the last date and the in-progress flag from the registry. A POST brings
 * back text lines that ParseUpdateCheckAnswer reads and IsNewerVersion compares, and a GET brings
 * the XML feed that NewsLines filters. The date of the previous check is read before the new one
 * is stored, because it both limits the check to once a day and selects the news.
 */
#include "OnlineServices.h"

#include "NewsForm.h"

#include "app/dialogs/AboutForm.h"
#include "app/dialogs/ModalRunner.h"
#include "app/startup/LogoPictureForm.h"
#include "app/startup/MainForm.h"
#include "app/startup/ShellServices.h"
#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "storage/ProgramOptions.h"
#include "storage/WebServices.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString Category = QStringLiteral("Online");

void Log(const QString &line)
{
    WriteDebugLog(line, Category);
}

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The splash stays on top of every window: what the check shows ends it
// first, or the user would not see what the program waits on.
void EndSplash()
{
    if (TLogoPictureForm *splash = LogoPictureForm()) {
        splash->Finished = true;
        splash->hide();
    }
}

int Show(QWidget *owner, const char *key, int flags)
{
    EndSplash();
    return ShowMessageBox(owner, Text(key), flags);
}

bool AskYes(QWidget *owner, const char *key)
{
    return Show(owner, key, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

// Null options give the defaults with an empty address, with which RunOnlineServices returns
// before asking anything.
OnlineServiceSettings OnlineServiceSettings::FromOptions(const TProgramOptions *options)
{
    OnlineServiceSettings s;
    if (!options)
        return s;
    s.Address = options->OnlineServicesAddress.trimmed();
    s.Proxy = ProxyFromOptions(options);
    return s;
}

QUrl OnlineServiceSettings::ServiceUrl(const QString &path) const
{
    const QString base = Address.trimmed();
    if (base.isEmpty())
        return {};
    return QUrl(base.endsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path);
}

QString UpdateCheckProgramName()
{
    return QStringLiteral("Kalvend ruvel");
}

bool IsNewerVersion(const QString &a, const QString &b)
{
    // Versions are read as the numbers they are (major, then the minor as a
    // decimal fraction): "8.1" is newer than "8.01", and "9.99" is not newer
    // than "10.00" although it sorts after it. Texts of another shape count
    // as newer when longer or sorting after.
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch ma = number.match(a), mb = number.match(b);
    if (ma.hasMatch() && mb.hasMatch()) {
        // The majors stay text, so a long number cannot overflow. Leading zeros go, except a last
        // remaining digit ("08" becomes "8", "0" stays), and then the digit count decides first:
        // "10" beats "9" by two digits to one.
        QString majorA = ma.captured(1), majorB = mb.captured(1);
        while (majorA.size() > 1 && majorA.startsWith(QLatin1Char('0')))
            majorA.remove(0, 1);
        while (majorB.size() > 1 && majorB.startsWith(QLatin1Char('0')))
            majorB.remove(0, 1);
        if (majorA.size() != majorB.size())
            return majorA.size() > majorB.size();
        if (const int c = QString::compare(majorA, majorB); c != 0)
            return c > 0;
        // Padding on the right makes the minors compare as decimal fractions: "8.1" against "8.01"
        // compares "10" with "01", while "8.1" against "8.10" compares equal texts. A missing
        // minor is captured as empty and becomes zeros, so neither of "8" and "8.00" is newer.
        QString minorA = ma.captured(2), minorB = mb.captured(2);
        const qsizetype width = qMax(minorA.size(), minorB.size());
        minorA = minorA.leftJustified(width, QLatin1Char('0'));
        minorB = minorB.leftJustified(width, QLatin1Char('0'));
        return QString::compare(minorA, minorB) > 0;
    }
    return a.size() > b.size() || QString::compare(a, b, Qt::CaseSensitive) > 0;
}

QString UpdateCheckVersion()
{
    const QString text = GetProgramVersionText();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

UpdateCheckAnswer ParseUpdateCheckAnswer(const QByteArray &text)
{
    UpdateCheckAnswer answer;
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // The break after the last line starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // With CRLF line ends the split leaves a carriage return on each line, and the exact
    // comparison with the program name below would fail on it.
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (lines.size() < 3 || lines[0] != UpdateCheckProgramName())
        return answer;
    answer.Newest = lines[1].trimmed();
    answer.LowestUpdatable = lines[2].trimmed();
    answer.Valid = true;
    return answer;
}

QByteArray UpdateCheckRequestBody(const QByteArray &boundary)
{
    const std::pair<QByteArray, QByteArray> fields[] = {
        {"ProgramName", UpdateCheckProgramName().toUtf8()},
        {"RequestFields", "ProgramName;Version;UpdateMinVersion"},
    };
    QByteArray body;
    // The boundary must be the one named in the request's Content-Type header. Two dashes before
    // it open a part, a blank line separates the part's header from its value, and two more dashes
    // after it end the form.
    for (const auto &[name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    body += "--" + boundary + "--\r\n";
    return body;
}

QString OnlineDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString StoredOnlineDate(const QString &stored)
{
    const QString text = stored.trimmed();
    // The fixed form is tried first because it is the one written here; the short form depends on
    // the system's locale. Both come out in the fixed form, so callers can compare the result as
    // text.
    if (const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); iso.isValid())
        return OnlineDateText(iso);
    if (const QDate local = QLocale().toDate(text, QLocale::ShortFormat); local.isValid())
        return OnlineDateText(local);
    return {};
}

QStringList NewsLines(const QByteArray &feed, const QString &since)
{
    QStringList lines;
    XmlDocument document;
    QString error;
    if (!document.Parse(feed, &error)) {
        Log(QStringLiteral("news feed: ") + error);
        return lines;
    }
    const XmlNode root = document.DocumentElement();
    if (!root || root.Name() != QLatin1String("News"))
        return lines;
    for (const XmlNode &program : root.ChildElements()) {
        if (program.Name() != QLatin1String("Program") || program.Attribute(QStringLiteral("Type")) != QLatin1String("Kalvend"))
            continue;
        for (const XmlNode &item : program.ChildElements()) {
            if (item.Name() != QLatin1String("NewsItem"))
                continue;
            const QString date = item.Attribute(QStringLiteral("Date"));
            // Items of the since day itself are included, as news may appear later on the day of a
            // check: since "2026-12-19" keeps "2026-12-19" and drops "2026-12-18". An item without
            // a date sorts before any given day and shows only when since is empty.
            if (QString::compare(date, since, Qt::CaseSensitive) >= 0)
                lines.append(date + QLatin1Char('\t') + item.Text().trimmed());
        }
    }
    return lines;
}

void RunOnlineServices(QWidget *owner, TProgramOptions &options, const OnlineServiceSettings &settings,
                       const QDate &today, const QString &currentVersion)
{
    if (!options.CheckUpdate)
        return;
    // Nothing to ask without the service's address, and nothing to ask the
    // user about either.
    if (settings.Address.trimmed().isEmpty())
        return;
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(QStringLiteral("ProgramOptions"), true))
        return;
    const QString todayText = OnlineDateText(today);
    const QString last = StoredOnlineDate(registry.ReadString(QStringLiteral("LastUpdateCheck")).value_or(QString()));
    // Both texts have the same form, so equality means the same day. Returning here comes before
    // the questions and the news, so neither appears again that day.
    if (last == todayText)
        return;

    const QString checkUpdate = QStringLiteral("CheckUpdate");
    const QString inProgress = QStringLiteral("CheckUpdateInProgress");
    // A no is stored for later runs and also set in the options, so the rest of this run agrees
    // with the registry. A yes goes on to the check.
    if (options.CheckUpdateUnset) {
        const bool yes = AskYes(owner, "IDS_ASKFORUPDATECHECK");
        registry.WriteBool(checkUpdate, yes);
        registry.Flush();
        options.CheckUpdateUnset = false;
        if (!yes) {
            options.CheckUpdate = false;
            return;
        }
    }
    // Still true here means that an earlier run set the flag and never reached the line that
    // clears it. It is cleared on either answer, so one broken check leads to one question; a
    // missing value counts as false.
    if (registry.ReadBool(inProgress).value_or(false)) {
        const bool yes = AskYes(owner, "IDS_ASKFORUPDATECHECKINPROGRESS");
        registry.WriteBool(checkUpdate, yes);
        registry.WriteBool(inProgress, false);
        registry.Flush();
        if (!yes) {
            options.CheckUpdate = false;
            return;
        }
    }

    // The flag stays set on disk while the request runs, so that a check
    // that hangs or ends the program is noticed at the next start.
    registry.WriteBool(inProgress, true);
    registry.Flush();
    HttpClient client(settings.Proxy);
    client.TimeoutMs = settings.TimeoutMs;
    client.Log = Log;
    client.MaxBytes = settings.UpdateMaxBytes;
    const QByteArray boundary = "KalvendBoundary" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const HttpReply reply = client.Post(settings.ServiceUrl(QStringLiteral("vercheck.php")),
                                        UpdateCheckRequestBody(boundary),
                                        "multipart/form-data; boundary=" + boundary);
    const char *message = nullptr;
    if (reply.Ok) {
        const UpdateCheckAnswer answer = ParseUpdateCheckAnswer(reply.Body);
        // Only an answer of the service counts as the day's check; any other
        // reply leaves everything as it was.
        if (answer.Valid) {
            registry.WriteString(QStringLiteral("LastUpdateCheck"), todayText);
            // With 9.19 running and 10.00 the newest, a lowest updatable version of 9.00 gives the
            // update message, while 9.50 is itself newer than 9.19 and gives the install message.
            if (IsNewerVersion(answer.Newest, currentVersion))
                message = IsNewerVersion(answer.LowestUpdatable, currentVersion) ? "IDS_NEWVERSIONINSTALL"
                                                                                 : "IDS_NEWVERSIONUPDATE";
        } else {
            Log(QStringLiteral("update check: not an answer of the service"));
        }
    }
    // Cleared after a failed request too, and before the message box opens, so that a program
    // ended while the box is up does not count as a hung check.
    registry.WriteBool(inProgress, false);
    registry.Flush();
    if (message)
        Show(owner, message, MB_ICONEXCLAMATION | MB_OK);

    if (!options.ReadNews)
        return;
    client.MaxBytes = settings.NewsMaxBytes;
    const HttpReply news = client.Get(settings.ServiceUrl(QStringLiteral("news.xml")));
    if (!news.Ok)
        return;
    // This is the date read at the start, not the one just stored. On the first check it is empty,
    // and all of this program's items are listed.
    const QStringList lines = NewsLines(news.Body, last);
    if (lines.isEmpty())
        return;
    // The news dialog does not go through Show, so the splash has to be ended here.
    EndSplash();
    TNewsForm form(owner, lines);
    RunModalPlaced(form);
}

void InstallOnlineServices()
{
    // Starting from a copy of the current services keeps the other entries when the set is stored
    // again.
    ShellServices services = CurrentShellServices();
    services.RunOnlineServices = [](TMainForm &mainForm) {
        // Looked up at each call rather than captured at installation, so the check uses the
        // options present when the shell runs it.
        TProgramOptions *options = Program().ProgramOptions;
        if (!options)
            return;
        RunOnlineServices(&mainForm, *options, OnlineServiceSettings::FromOptions(options), QDate::currentDate(),
                          UpdateCheckVersion());
    };
    SetShellServices(std::move(services));
}
