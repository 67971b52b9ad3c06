#pragma once

#include "platform/HttpClient.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;
class TProgramOptions;

// The maker's update-check service and news feed. Both live below one
// address of the program options; without it nothing is asked. Each request
// goes through the program's HTTP client with a short timeout and a cap on
// the reply, since start-up waits for them.
struct OnlineServiceSettings {
    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr qint64 DefaultUpdateMaxBytes = 64 * 1024;
    static constexpr qint64 DefaultNewsMaxBytes = 1024 * 1024;

    QString Address; // before "vercheck.php" and "news.xml"
    HttpProxySettings Proxy;
    int TimeoutMs = DefaultTimeoutMs;
    qint64 UpdateMaxBytes = DefaultUpdateMaxBytes;
    qint64 NewsMaxBytes = DefaultNewsMaxBytes;

    static OnlineServiceSettings FromOptions(const TProgramOptions *options);
    // The service's address below the base; empty without a base.
    QUrl ServiceUrl(const QString &path) const;
};

// The program name the service knows this program by, and the one its
// answer must name.
QString UpdateCheckProgramName();

// A newer version text, compared as numbers: "10.00" and "8.1" are newer
// than "8.01", "9.99" is older than "10.00".
bool IsNewerVersion(const QString &a, const QString &b);
// The running program's version as the service compares it: the version text
// up to its first blank ("9.19").
QString UpdateCheckVersion();

struct UpdateCheckAnswer {
    bool Valid = false; // three lines or more, the first naming this program
    QString Newest;
    QString LowestUpdatable;
};
UpdateCheckAnswer ParseUpdateCheckAnswer(const QByteArray &text);

// The request's multipart form: the fields ProgramName and RequestFields,
// each plain, in this order, between the boundary lines.
QByteArray UpdateCheckRequestBody(const QByteArray &boundary);

// The dates of the last check and of the news items: "2026-12-19", so that
// the texts sort as the days do.
QString OnlineDateText(const QDate &date);
// A stored date in that form; an older value in the system's short form is
// read too, anything else counts as no date.
QString StoredOnlineDate(const QString &stored);

// The lines "date<TAB>text" of this program's news items dated on or after
// since (every item when since is empty); none when the feed is no XML or has
// another root.
QStringList NewsLines(const QByteArray &feed, const QString &since);

// The start-up check: at most once a day asks the service whether a newer
// version exists and says whether it updates or must be installed anew, then
// shows the news dated since the last check. Asks once before the first check
// and again after a check that never ended; a failed request says nothing.
void RunOnlineServices(QWidget *owner, TProgramOptions &options, const OnlineServiceSettings &settings,
                       const QDate &today, const QString &currentVersion);

// Installs the check as the shell's start-up service.
void InstallOnlineServices();
