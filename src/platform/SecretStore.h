#pragma once

#include <QString>

#include <optional>

// Secrets of the user's settings (the proxy password, the geocoding key) are
// kept out of the settings files. They go into the desktop's secret store when
// a secret service runs on the session bus, and otherwise into a file that only
// the user may read (mode 0600, in a folder of mode 0700). Neither a secret's
// value nor any part of it ever reaches a log or an error text.
//
// A secret is named by a key path and a value name, as the settings are
// ("Software\Tervoka\Kalvend ruvel\ProgramOptions", "ProxyPassword").
namespace SecretStore {

enum class Backend {
    Automatic, // the secret service when one runs, else the file
    FileOnly,  // the file, whatever runs (tests, or a user's choice)
};

// Reads a secret; nothing when none is stored or when the store could not be
// read, which sets error to the reason (naming the secret, never its value).
std::optional<QString> Read(const QString &keyPath, const QString &name, QString *error = nullptr);
// Stores a secret; an empty value removes it. False, with the reason in error,
// when it could not be stored.
bool Write(const QString &keyPath, const QString &name, const QString &value, QString *error = nullptr);
bool Remove(const QString &keyPath, const QString &name, QString *error = nullptr);

// Where the file of the fallback lives: the user's configuration folder
// unless set. An empty text restores the default.
void SetFolder(const QString &folder);
QString Folder();
QString FileName();

void SetBackend(Backend backend);
Backend CurrentBackend();
// True when the secret service would be used now.
bool SecretServiceAvailable();

} // namespace SecretStore
