#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

// The program's settings keep the registry's shape: keys below the current
// user such as "Software\Tervoka\Kalvend ruvel\ProgramOptions", holding named
// string and 32-bit integer values. They live in INI files of the user's
// configuration folder: everything below "Software\<maker>\<product>" goes
// into "<base>/<maker>/<product>.ini", one INI section per key below the
// product key. Keys above the product level exist only as a path and hold no
// values; paths outside "Software\<maker>\<product>" cannot be opened.
//
// The INI form marks the kind of every value so that it reads back as it was
// written: an integer is "dword:<decimal>", a string is its text, and a string
// that itself begins with "dword:" or "sz:" is written behind "sz:".
// Names are compared exactly.

enum class RegDataType { None, String, Integer };

class TRegistry {
public:
    // Rooted at the current user, with no key open.
    TRegistry();
    // Closes the key, writing what is pending.
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    // Opens a key below the current key, or from the root when the path begins
    // with a backslash; with canCreate a missing key is created. The registry
    // then stands at that key. False when the path cannot hold settings or the
    // key is missing and may not be created.
    bool OpenKey(const QString &key, bool canCreate);
    // Writes what is pending and leaves the root current. False when the
    // settings file could not be written.
    bool CloseKey();
    // Writes what is pending without closing; false when the file could not
    // be written (the reason is in LastError). A lock of the settings file
    // that no running program holds (one a kill or a crash left) is removed
    // first, at once; a running program's is waited for while it writes.
    bool Flush();
    QString LastError() const { return m_lastError; }

    // The current key's path from the root, without a leading backslash.
    QString CurrentPath() const;
    bool HasCurrentKey() const { return m_open; }

    // Relative to the current key, or from the root with a leading backslash.
    bool KeyExists(const QString &key) const;
    // Removes the key with all its values and subkeys.
    bool DeleteKey(const QString &key);

    // Values of the current key. A read answers nothing when the value is
    // absent or of another kind.
    bool ValueExists(const QString &name) const;
    RegDataType GetDataType(const QString &name) const;
    std::optional<QString> ReadString(const QString &name) const;
    std::optional<qint32> ReadInteger(const QString &name) const;
    // An integer; any value other than 0 is true.
    std::optional<bool> ReadBool(const QString &name) const;
    // False when no key is open or the key holds no values. A value written
    // as it is stored changes nothing: the file is not written for it.
    bool WriteString(const QString &name, const QString &value);
    bool WriteInteger(const QString &name, qint32 value);
    bool WriteBool(const QString &name, bool value) { return WriteInteger(name, value ? 1 : 0); }
    bool DeleteValue(const QString &name);
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;

    // The folder the settings files live in: the user's configuration folder
    // unless set (tests point it at a folder of their own). An empty text
    // restores the default.
    static void SetBaseFolder(const QString &folder);
    static QString BaseFolder();
    // The settings file of the product below Software\<maker>.
    static QString ProductFileName(const QString &maker, const QString &product);

private:
    struct Location {
        QStringList Parts; // from "Software" on
        QString File;      // empty above the product level
        QString Group;     // the INI section, empty for the product key
    };
    std::optional<Location> Resolve(const QString &key) const;
    QSettings *SettingsFor(const QString &file);
    QSettings *Settings() const { return m_settings.get(); }
    bool HoldsValues() const { return m_open && m_settings && !m_location.File.isEmpty(); }

    std::unique_ptr<QSettings> m_settings;
    Location m_location;
    bool m_open = false;
    QString m_lastError;
};

// The maker's and the product's key names, and the product key path below
// the current user.
inline QString MakerKeyName()
{
    return QStringLiteral("Tervoka");
}
inline QString ProductKeyName()
{
    return QStringLiteral("Kalvend ruvel");
}

// Opens "Software", then the maker's key, then the product's key, one below
// the other, each created when missing; true when all three opened, and the
// registry then stands at the product key.
bool OpenProductRegistryKey(TRegistry &registry);
