/*
 * Stores secret texts under a registry-style key path and name, in the desktop's secret service
 * when one is running and otherwise in a JSON file restricted to its owner. Read, Write and Remove
 * build the same entry key and check for the service anew on each call, so the place used can
 * change while the program runs. Service requests run as asynchronous jobs that RunJob waits for
 * in a local event loop, while the file is loaded and rewritten whole for a change. The folder and
 * the backend choice are shared by the whole process.
 */
#include "SecretStore.h"

#include "Registry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the execute bit, without which even its owner could not reach the files
// inside.
constexpr QFileDevice::Permissions OwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner;
// A locked store may ask the user to unlock it; after this long the request
// counts as failed.
constexpr int ServiceTimeoutMs = 120000;

QString &FolderOverride()
{
    static QString folder;
    return folder;
}

// Automatic lets SecretServiceAvailable look for a service; any other setting makes it answer
// false, which leaves the file.
SecretStore::Backend &BackendSetting()
{
    static SecretStore::Backend backend = SecretStore::Backend::Automatic;
    return backend;
}

// Entries in the service are filed under this text, so a change to either name would leave the
// stored ones out of reach.
QString ServiceName()
{
    return MakerKeyName() + QLatin1Char(' ') + ProductKeyName();
}

// Leading backslashes are dropped so that both ways of writing a path from the root meet at one
// entry: "\Software\A" and "Software\A" with the name "Pwd" both give "Software\A\Pwd".
QString EntryKey(const QString &keyPath, const QString &name)
{
    QString path = keyPath;
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return path + QLatin1Char('\\') + name;
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// --- the file --------------------------------------------------------------

bool EnsureFolder(QString *error)
{
    const QString folder = SecretStore::Folder();
    if (!QDir().mkpath(folder)) {
        SetError(error, QStringLiteral("cannot create the folder %1").arg(folder));
        return false;
    }
    // Applied on each call, so a folder that already existed with wider permissions is narrowed
    // too.
    QFile::setPermissions(folder, OwnerFolder);
    return true;
}

// The entries of the file; an absent file holds none. False when the file
// exists but cannot be read or is damaged.
bool LoadFile(QJsonObject &entries, QString *error)
{
    // Cleared first, so that the caller holds an empty object after a failure and not old entries.
    entries = QJsonObject();
    const QString fileName = SecretStore::FileName();
    QFile file(fileName);
    if (!file.exists())
        return true;
    // Nobody else may read it, whoever made it.
    if ((file.permissions() & ~(OwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)).toInt() != 0)
        file.setPermissions(OwnerOnly);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        SetError(error, QStringLiteral("the file %1 is damaged").arg(fileName));
        return false;
    }
    entries = doc.object();
    return true;
}

// Replaces the whole file with the given entries. No entries means no file: it is removed instead
// of being left behind as an empty object.
bool SaveFile(const QJsonObject &entries, QString *error)
{
    if (!EnsureFolder(error))
        return false;
    const QString fileName = SecretStore::FileName();
    if (entries.isEmpty()) {
        if (QFile::exists(fileName) && !QFile::remove(fileName)) {
            SetError(error, QStringLiteral("cannot remove %1").arg(fileName));
            return false;
        }
        return true;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the former file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    // Restricted before the first byte goes in.
    if (!file.setPermissions(OwnerOnly)) {
        file.cancelWriting();
        SetError(error, QStringLiteral("cannot restrict the access to %1").arg(fileName));
        return false;
    }
    const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        SetError(error, QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    QFile::setPermissions(fileName, OwnerOnly);
    return true;
}

// A missing entry gives no value and leaves the error alone; the error is set only when the file
// itself could not be loaded. Read relies on this difference.
std::optional<QString> ReadFromFile(const QString &key, QString *error)
{
    QJsonObject entries;
    if (!LoadFile(entries, error))
        return std::nullopt;
    const QJsonValue v = entries.value(key);
    if (!v.isString())
        return std::nullopt;
    return QString::fromUtf8(QByteArray::fromBase64(v.toString().toLatin1()));
}

// An empty value means removal, which is how Write and Remove clear an entry. Values are held as
// base64 of their UTF-8 text, so "abc" is stored as "YWJj".
bool WriteToFile(const QString &key, const QString &value, QString *error)
{
    QJsonObject entries;
    // A damaged file holds nothing that could still be read; it is replaced.
    LoadFile(entries, nullptr);
    if (value.isEmpty()) {
        // Nothing to remove, so neither the folder nor the file is created or rewritten.
        if (!entries.contains(key))
            return true;
        entries.remove(key);
    } else {
        entries.insert(key, QString::fromLatin1(value.toUtf8().toBase64()));
    }
    return SaveFile(entries, error);
}

// --- the secret service ----------------------------------------------------

bool SessionBusAddressKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Without an address in the environment, the usual socket of the user's session is looked for,
    // such as /run/user/1000/bus.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// The defaults describe a job that never reported: Finished stays false, and the callers test it
// before they trust Error.
struct JobResult {
    bool Finished = false;
    QKeychain::Error Error = QKeychain::OtherError;
    QString ErrorText;
    QString Text;
};

// Runs a job to its end (or the time-out); the job deletes itself.
JobResult RunJob(QKeychain::Job *job, bool isRead)
{
    // The order of these declarations matters: context is destroyed before loop, which cuts the
    // connection and the timer that both refer to loop. A job finishing after the time-out
    // therefore calls nothing here.
    auto result = std::make_shared<JobResult>();
    QEventLoop loop;
    QObject context;
    QObject::connect(job, &QKeychain::Job::finished, &context, [result, &loop, isRead](QKeychain::Job *j) {
        result->Finished = true;
        result->Error = j->error();
        result->ErrorText = j->errorString();
        if (isRead && j->error() == QKeychain::NoError)
            result->Text = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
        loop.quit();
    });
    // Ends the wait after 120000 ms, which is two minutes, with Finished still false.
    QTimer::singleShot(ServiceTimeoutMs, &context, [&loop] { loop.quit(); });
    job->setAutoDelete(true);
    // The library must not fall back to storing plain text itself; the job fails instead and the
    // caller decides what follows.
    job->setInsecureFallback(false);
    job->start();
    // Other events of the program are handled during this wait, so code that calls Read, Write or
    // Remove can be entered again before they return.
    loop.exec();
    if (!result->Finished)
        result->ErrorText = QStringLiteral("the secret service did not answer");
    return *result;
}

} // namespace

namespace SecretStore {

// Entries are not moved: those in the former folder are no longer found. An empty text restores
// the default.
void SetFolder(const QString &folder)
{
    FolderOverride() = folder;
}

QString Folder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return TRegistry::BaseFolder() + QLatin1Char('/') + MakerKeyName() + QStringLiteral("/private");
}

QString FileName()
{
    return Folder() + QLatin1Char('/') + ProductKeyName() + QStringLiteral(".secrets");
}

void SetBackend(Backend backend)
{
    BackendSetting() = backend;
}

Backend CurrentBackend()
{
    return BackendSetting();
}

bool SecretServiceAvailable()
{
    // The jobs need an application object for their events. The cheap tests run first, so no bus
    // connection is tried when none can be expected.
    if (BackendSetting() != Backend::Automatic || !QCoreApplication::instance() || !SessionBusAddressKnown())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A name counts only while a program owns it on the bus; a service that would merely be
    // started on demand is not seen.
    for (const char *service : {"org.freedesktop.secrets", "org.kde.kwalletd6", "org.kde.kwalletd5"})
        if (bus.interface()->isServiceRegistered(QString::fromLatin1(service)))
            return true;
    return false;
}

// Asks the service first and then the file, which may hold values saved while no service was
// running. No value with the error untouched means that the entry does not exist.
std::optional<QString> Read(const QString &keyPath, const QString &name, QString *error)
{
    const QString key = EntryKey(keyPath, name);
    QString serviceError;
    if (SecretServiceAvailable()) {
        auto *job = new QKeychain::ReadPasswordJob(ServiceName());
        job->setKey(key);
        const JobResult r = RunJob(job, true);
        if (r.Finished && r.Error == QKeychain::NoError)
            return r.Text;
        // A missing entry is an ordinary answer and no error. Other failures are remembered but
        // reported only if the file has no value either.
        if (!r.Finished || r.Error != QKeychain::EntryNotFound)
            serviceError = QStringLiteral("the secret store cannot read %1: %2").arg(name, r.ErrorText);
    }
    QString fileError;
    std::optional<QString> fromFile = ReadFromFile(key, &fileError);
    if (fromFile)
        return fromFile;
    // When both places failed, the message of the service is the one passed on.
    if (!serviceError.isEmpty())
        SetError(error, serviceError);
    else if (!fileError.isEmpty())
        SetError(error, fileError);
    return std::nullopt;
}

bool Write(const QString &keyPath, const QString &name, const QString &value, QString *error)
{
    // An empty text is not stored; it deletes the entry, so a later Read gives no value instead of
    // an empty one.
    if (value.isEmpty())
        return Remove(keyPath, name, error);
    const QString key = EntryKey(keyPath, name);
    if (SecretServiceAvailable()) {
        auto *job = new QKeychain::WritePasswordJob(ServiceName());
        job->setKey(key);
        job->setTextData(value);
        const JobResult r = RunJob(job, false);
        // A service that fails to store does not lead to the file: the call fails, and an older
        // copy in the file stays untouched.
        if (!r.Finished || r.Error != QKeychain::NoError) {
            SetError(error, QStringLiteral("the secret store cannot store %1: %2").arg(name, r.ErrorText));
            return false;
        }
        // One copy only: an older one of the file goes.
        return WriteToFile(key, QString(), error);
    }
    return WriteToFile(key, value, error);
}

// Clears the entry from the service, if one is available, and then from the file. Removing an
// entry that neither holds counts as success.
bool Remove(const QString &keyPath, const QString &name, QString *error)
{
    const QString key = EntryKey(keyPath, name);
    if (SecretServiceAvailable()) {
        auto *job = new QKeychain::DeletePasswordJob(ServiceName());
        job->setKey(key);
        const JobResult r = RunJob(job, false);
        // A failing service ends the call before the file is touched, so a copy there survives.
        if (!r.Finished || (r.Error != QKeychain::NoError && r.Error != QKeychain::EntryNotFound)) {
            SetError(error, QStringLiteral("the secret store cannot remove %1: %2").arg(name, r.ErrorText));
            return false;
        }
    }
    return WriteToFile(key, QString(), error);
}

} // namespace SecretStore
