/*
 * Keeps named string and integer values under registry-style key paths by mapping each path to an
 * INI file and a group inside it. Resolve turns a path into a location, OpenKey makes it current,
 * and the value methods then work on that location through one QSettings object held by the
 * registry. Written values stay pending in that object until Flush, CloseKey, the destructor or a
 * switch to another product's file writes them, though QSettings may also sync by itself from the
 * event loop. Names are escaped on their way into the file and unescaped when listed, and values
 * pass through a small text encoding that keeps their kind.
 */
#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {

// Both prefixes are part of the stored format: files already written can only be read back while
// they stay the same.
const QLatin1String IntegerPrefix("dword:");
const QLatin1String StringPrefix("sz:");

// The override is a local static, built on first use, so it is ready even for a call made during
// static initialisation. All registry objects share it.
QString &BaseFolderOverride()
{
    static QString folder;
    return folder;
}

// QSettings reads '/' and '\' in a name as group separators, so they are kept
// as escapes, and '%' too so that the escapes read back.
QString EscapeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

// Reverses EscapeName in a single pass, so decoded text is not decoded again: the name "%2F" is
// stored as "%252F" and comes back as "%2F", not as "/". A '%' that starts none of the three known
// codes is kept as it stands.
QString UnescapeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // At least two characters must follow the '%': in "%25" the index 0 passes because 0 + 2 <
        // 3, while in "a%2" the '%' at index 1 fails and is copied.
        if (name.at(i) == QLatin1Char('%') && i + 2 < name.size()) {
            const QStringView code = QStringView(name).mid(i + 1, 2);
            if (code == QLatin1String("25") || code == QLatin1String("2F") || code == QLatin1String("5C")) {
                out += code == QLatin1String("25") ? QLatin1Char('%')
                       : code == QLatin1String("2F") ? QLatin1Char('/') : QLatin1Char('\\');
                i += 2;
                continue;
            }
        }
        out += name.at(i);
    }
    return out;
}

// A maker's or product's key name becomes a folder or file name.
bool IsSafeFileName(const QString &part)
{
    // A part such as ".." or one with '/' would lead the file path out of its folder. A backslash
    // needs no test, because SplitPath has already cut the path there.
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
           && !part.contains(QLatin1Char('/')) && !part.contains(QChar(0));
}

struct Decoded {
    RegDataType Type = RegDataType::None;
    QString Text;
    qint32 Integer = 0;
};

// Turns a stored variant into a kind and a value. Only an absent value or one that is neither text
// nor a list gives None; text without a usable prefix is a string, so plain hand-written entries
// stay readable.
Decoded Decode(const QVariant &stored)
{
    Decoded d;
    if (!stored.isValid())
        return d;
    QString text;
    if (stored.typeId() == QMetaType::QStringList) {
        // An unquoted list in a hand-edited file.
        text = stored.toStringList().join(QLatin1String(", "));
    } else if (stored.typeId() == QMetaType::QString) {
        text = stored.toString();
    } else {
        return d;
    }
    if (text.startsWith(StringPrefix)) {
        d.Type = RegDataType::String;
        d.Text = text.mid(StringPrefix.size());
        return d;
    }
    // Text after the prefix that is no 32-bit decimal falls through to the string case with its
    // prefix kept: "dword:-5" is the integer -5, but "dword:4294967295" overflows and is read as
    // that whole string.
    if (text.startsWith(IntegerPrefix)) {
        bool ok = false;
        const qint32 v = text.mid(IntegerPrefix.size()).toInt(&ok, 10);
        if (ok) {
            d.Type = RegDataType::Integer;
            d.Integer = v;
            return d;
        }
    }
    d.Type = RegDataType::String;
    d.Text = text;
    return d;
}

// Guards strings that look like encoded values. "dword:5" is stored as "sz:dword:5", and Decode
// strips just the first prefix, giving "dword:5" as a string again.
QString EncodeString(const QString &value)
{
    if (value.startsWith(IntegerPrefix) || value.startsWith(StringPrefix))
        return StringPrefix + value;
    return value;
}

// Empty pieces are dropped, so leading, trailing and doubled backslashes do not matter:
// "\Software\\A\" gives "Software" and "A".
QStringList SplitPath(const QString &path)
{
    QStringList parts;
    for (const QString &p : path.split(QLatin1Char('\\')))
        if (!p.isEmpty())
            parts.append(p);
    return parts;
}

// QSettings takes the lock file "<file>.lock" for every write of changes and
// waits for it until it is 30 seconds old. A lock that no running program
// holds is removed first, at once: an empty one that a kill left between its
// creation and its first bytes, or one of a process that ended. A running
// owner holds the system's lock on the file (flock and fcntl) for as long as
// it writes, and such a lock is left alone.
void BreakStaleLock(const QString &file)
{
    QLockFile(file + QStringLiteral(".lock")).removeStaleLockFile();
}

std::unique_ptr<QSettings> OpenSettings(const QString &file)
{
    // Opening writes what other settings of this program left pending.
    BreakStaleLock(file);
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    settings->setFallbacksEnabled(false);
    return settings;
}

} // namespace

// Defined here and not in the header, where QSettings is only declared: the unique_ptr member
// needs the complete type to destroy it.
TRegistry::TRegistry() = default;

TRegistry::~TRegistry()
{
    // The result is lost here; a caller that must know whether the last write succeeded calls
    // CloseKey or Flush itself first.
    CloseKey();
}

void TRegistry::SetBaseFolder(const QString &folder)
{
    // Affects paths resolved from now on. A key that is already open keeps the file it was
    // resolved to.
    BaseFolderOverride() = folder;
}

QString TRegistry::BaseFolder()
{
    if (!BaseFolderOverride().isEmpty())
        return BaseFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString TRegistry::ProductFileName(const QString &maker, const QString &product)
{
    return BaseFolder() + QLatin1Char('/') + maker + QLatin1Char('/') + product + QLatin1String(".ini");
}

// Computes a location without touching the disk or the current key. With "\Software\A\B\C\x/y" the
// file is "<base>/A/B.ini" and the group "C/x%2Fy"; with "\Software\A" both stay empty. Without an
// open key a relative path counts from the root, and an empty path names the current key.
std::optional<TRegistry::Location> TRegistry::Resolve(const QString &key) const
{
    QStringList parts;
    if (!key.startsWith(QLatin1Char('\\')) && m_open)
        parts = m_location.Parts;
    parts += SplitPath(key);
    if (parts.isEmpty() || parts.first() != QLatin1String("Software"))
        return std::nullopt;
    Location loc;
    loc.Parts = parts;
    if (parts.size() >= 2 && !IsSafeFileName(parts.at(1)))
        return std::nullopt;
    if (parts.size() >= 3) {
        if (!IsSafeFileName(parts.at(2)))
            return std::nullopt;
        loc.File = ProductFileName(parts.at(1), parts.at(2));
        QStringList groups;
        // The first three parts are already used up by the root, the folder and the file name, so
        // groups begin at index 3. Each is escaped before joining, which leaves '/' as a separator
        // between keys only.
        for (qsizetype i = 3; i < parts.size(); ++i)
            groups.append(EscapeName(parts.at(i)));
        loc.Group = groups.join(QLatin1Char('/'));
    }
    return loc;
}

// One settings object is held at a time and reused while the file stays the same. The returned
// pointer belongs to m_settings and dies when another file is opened or the key is closed, so it
// must not be kept.
QSettings *TRegistry::SettingsFor(const QString &file)
{
    if (m_settings && m_settings->fileName() == file)
        return m_settings.get();
    // Pending values of the previous file go out before its object is replaced.
    Flush();
    m_settings = OpenSettings(file);
    return m_settings.get();
}

namespace {

// Whether a key of a settings file holds anything.
bool GroupExists(QSettings &settings, const QString &group)
{
    // The product key has no group of its own. It exists when its file does, even an empty one, or
    // when values are pending that have not reached the disk.
    if (group.isEmpty())
        return QFileInfo::exists(settings.fileName()) || !settings.allKeys().isEmpty();
    settings.beginGroup(group);
    const bool exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    settings.endGroup();
    return exists;
}

} // namespace

// Nothing is stored for a newly created key: its group appears in the file with the first value
// written below it. Until then KeyExists can still answer false for it.
bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const std::optional<Location> loc = Resolve(key);
    if (!loc)
        return false;
    if (!loc->File.isEmpty()) {
        QSettings *settings = SettingsFor(loc->File);
        if (!canCreate && !GroupExists(*settings, loc->Group))
            return false;
    } else if (m_settings) {
        // Keys above the product level have no file. With m_settings empty, HoldsValues is false
        // and the value methods refuse to work there.
        Flush();
        m_settings.reset();
    }
    m_location = *loc;
    m_open = true;
    return true;
}

// With no settings open there is nothing to write, which counts as success. On failure m_lastError
// takes the path of the folder or file concerned; a later success does not clear it.
bool TRegistry::Flush()
{
    if (!m_settings)
        return true;
    const QFileInfo info(m_settings->fileName());
    // The folder must exist before the sync, since it is where both the file and its lock are
    // created.
    if (!QDir().mkpath(info.absolutePath())) {
        m_lastError = info.absolutePath();
        return false;
    }
    BreakStaleLock(m_settings->fileName());
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        m_lastError = m_settings->fileName();
        return false;
    }
    return true;
}

// The key is closed even when the write fails; only the result tells of it.
bool TRegistry::CloseKey()
{
    const bool ok = Flush();
    m_settings.reset();
    m_open = false;
    m_location = Location();
    return ok;
}

QString TRegistry::CurrentPath() const
{
    return m_open ? m_location.Parts.join(QLatin1Char('\\')) : QString();
}

bool TRegistry::KeyExists(const QString &key) const
{
    const std::optional<Location> loc = Resolve(key);
    if (!loc)
        return false;
    // "Software" and maker keys are answered from the path alone, without looking at the disk.
    if (loc->File.isEmpty())
        return true;
    if (m_settings && m_settings->fileName() == loc->File)
        return GroupExists(*m_settings, loc->Group);
    std::unique_ptr<QSettings> settings = OpenSettings(loc->File);
    return GroupExists(*settings, loc->Group);
}

// Keys above the product level are refused. For a product key the contents are cleared but the
// file is not deleted. The removal is written at once, through the open settings when they belong
// to the same file and otherwise through a temporary object.
bool TRegistry::DeleteKey(const QString &key)
{
    const std::optional<Location> loc = Resolve(key);
    if (!loc || loc->File.isEmpty())
        return false;
    auto remove = [&](QSettings &settings) {
        if (loc->Group.isEmpty())
            settings.clear();
        else
            settings.remove(loc->Group);
    };
    if (m_settings && m_settings->fileName() == loc->File) {
        remove(*m_settings);
        return Flush();
    }
    std::unique_ptr<QSettings> settings = OpenSettings(loc->File);
    remove(*settings);
    BreakStaleLock(loc->File);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

namespace {

// Expects a group that Resolve has already escaped and escapes only the value name; escaping the
// group again would turn its '%' into "%25".
QString ValueKey(const QString &group, const QString &name)
{
    const QString escaped = EscapeName(name);
    return group.isEmpty() ? escaped : group + QLatin1Char('/') + escaped;
}

} // namespace

bool TRegistry::ValueExists(const QString &name) const
{
    return GetDataType(name) != RegDataType::None;
}

RegDataType TRegistry::GetDataType(const QString &name) const
{
    // HoldsValues comes first here and in the other value methods, because Settings() is null when
    // no product file is open.
    if (!HoldsValues())
        return RegDataType::None;
    return Decode(Settings()->value(ValueKey(m_location.Group, name))).Type;
}

std::optional<QString> TRegistry::ReadString(const QString &name) const
{
    if (!HoldsValues())
        return std::nullopt;
    const Decoded d = Decode(Settings()->value(ValueKey(m_location.Group, name)));
    if (d.Type != RegDataType::String)
        return std::nullopt;
    return d.Text;
}

std::optional<qint32> TRegistry::ReadInteger(const QString &name) const
{
    if (!HoldsValues())
        return std::nullopt;
    const Decoded d = Decode(Settings()->value(ValueKey(m_location.Group, name)));
    if (d.Type != RegDataType::Integer)
        return std::nullopt;
    return d.Integer;
}

std::optional<bool> TRegistry::ReadBool(const QString &name) const
{
    const std::optional<qint32> v = ReadInteger(name);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

namespace {

// A value written as it is already stored changes nothing, so that the file
// is not written (and its lock not taken) for it.
void StoreValue(QSettings &settings, const QString &key, const QString &stored)
{
    // An absent value gives an invalid variant, which differs even from an empty string, so an
    // empty string is still stored the first time.
    if (settings.value(key) != QVariant(stored))
        settings.setValue(key, stored);
}

} // namespace

// True means the value was accepted into the settings object; whether it reached the file is known
// from Flush or CloseKey.
bool TRegistry::WriteString(const QString &name, const QString &value)
{
    if (!HoldsValues())
        return false;
    StoreValue(*Settings(), ValueKey(m_location.Group, name), EncodeString(value));
    return true;
}

bool TRegistry::WriteInteger(const QString &name, qint32 value)
{
    if (!HoldsValues())
        return false;
    StoreValue(*Settings(), ValueKey(m_location.Group, name), IntegerPrefix + QString::number(value));
    return true;
}

bool TRegistry::DeleteValue(const QString &name)
{
    if (!HoldsValues())
        return false;
    const QString k = ValueKey(m_location.Group, name);
    // Lets the caller tell a removed value from one that was not there.
    if (!Settings()->contains(k))
        return false;
    Settings()->remove(k);
    return true;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    if (!HoldsValues())
        return names;
    QSettings *s = Settings();
    // The group must be ended again below: the other methods pass full keys to this same object,
    // and a group left open would be put before them.
    if (!m_location.Group.isEmpty())
        s->beginGroup(m_location.Group);
    for (const QString &k : s->childKeys())
        names.append(UnescapeName(k));
    if (!m_location.Group.isEmpty())
        s->endGroup();
    return names;
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    if (m_location.File.isEmpty()) {
        // Above the product level the subkeys are the folders and files.
        const QString base = BaseFolder();
        // One part means "Software" itself, whose subkeys are the maker folders; otherwise the
        // second part names the folder whose INI files are the products.
        if (m_location.Parts.size() == 1) {
            for (const QString &d : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                names.append(d);
        } else {
            const QDir maker(base + QLatin1Char('/') + m_location.Parts.at(1));
            for (const QFileInfo &f : maker.entryInfoList({QStringLiteral("*.ini")}, QDir::Files))
                names.append(f.completeBaseName());
        }
        return names;
    }
    QSettings *s = Settings();
    if (!m_location.Group.isEmpty())
        s->beginGroup(m_location.Group);
    for (const QString &g : s->childGroups())
        names.append(UnescapeName(g));
    if (!m_location.Group.isEmpty())
        s->endGroup();
    return names;
}

bool OpenProductRegistryKey(TRegistry &registry)
{
    // The leading backslash makes the first step independent of the key open before; the next two
    // are relative and rely on the step before them, and the chain stops at the first failure.
    return registry.OpenKey(QStringLiteral("\\Software"), true) && registry.OpenKey(MakerKeyName(), true)
           && registry.OpenKey(ProductKeyName(), true);
}
