/*
 * Keeps the debug flags and sends log lines to a window and a file. ReadFromRegistry has to come
 * first, because CreateLogFile and OpenWindow act on what it read; InstallHooks lets the model's
 * calls reach this object. Lines and times are logged only while the window is open, and each
 * category is looked up as a flag. A file failure sets m_fileStopped, and the window goes on
 * alone.
 */
#include "DebugLog.h"

#include "DebugForm.h"

#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

#include <QFile>
#include <QFileInfo>

TDebugLog::~TDebugLog()
{
    // The hooks capture this object, so they are withdrawn before it goes.
    if (m_hooksInstalled)
        SetDebugHooks({});
    DebugWindow = nullptr;
    // DebugWindow is already null once the user closed the window, so the deletion goes through
    // m_window. If the owner deleted the window first, the QPointer is null and nothing happens.
    delete m_window.data();
}

void TDebugLog::ReadFromRegistry()
{
    TRegistry reg;
    if (!OpenProductRegistryKey(reg))
        return;
    // A missing value reads as empty: no flags means no window, no file name means no file.
    DebugFlags = reg.ReadString(QStringLiteral("DebugFlags")).value_or(QString());
    DebugLogFile = reg.ReadString(QStringLiteral("DebugLogFile")).value_or(QString());
}

namespace {

// Why the log file failed, in the user's language rather than the system's.
QString FileFailureText(QFileDevice::FileError error)
{
    const char *key = "IDS_DEBUGLOGWRITEFAILED";
    if (error == QFileDevice::PermissionsError)
        key = "IDS_DEBUGLOGNOACCESS";
    else if (error == QFileDevice::ResourceError)
        key = "IDS_DEBUGLOGDISKFULL";
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

void TDebugLog::CreateLogFile()
{
    if (DebugLogFile.isEmpty())
        return;
    // Opening with Truncate is enough to create or empty the file; it closes when the function
    // ends.
    QFile file(DebugLogFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_fileStopped = true;
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_DEBUGLOGERROR")) + DebugLogFile + QStringLiteral("\n") +
                           FileFailureText(file.error()),
                       MB_ICONEXCLAMATION | MB_OK);
    }
}

void TDebugLog::OpenWindow(QWidget *owner)
{
    if (DebugFlags.isEmpty() || DebugWindow)
        return;
    DebugWindow = new TDebugForm(owner, *this);
    m_window = DebugWindow;
    DebugWindow->show();
    DebugWindow->SetFlags(DebugFlags);
}

bool TDebugLog::IsDebugFlagSet(const QString &name)
{
    // The first item with the name decides: in "Time=0;Time=1" the flag is unset.
    bool found = false;
    bool set = false;
    QString rest = DebugFlags;
    while (!rest.isEmpty() && !found) {
        QString item = CutAtDelimiter(rest, QStringLiteral(";"));
        const QString itemName = CutAtDelimiter(item, QStringLiteral("=")).trimmed();
        if (itemName == name) {
            found = true;
            set = item.trimmed() == QLatin1String("1");
        }
    }
    if (found)
        return set;
    // An unknown name is added as unset: "Time=1" asked for "Net" becomes "Time=1;Net=0". An empty
    // text is left empty.
    if (!DebugFlags.isEmpty()) {
        SetDebugFlags(DebugFlags + QStringLiteral(";") + name + QStringLiteral("=0"));
        if (DebugWindow)
            DebugWindow->SetFlags(DebugFlags);
    }
    return false;
}

void TDebugLog::WriteDebugLog(const QString &text, const QString &category)
{
    // The window is tested first, so that without one no new name is added to the flags.
    if (!DebugWindow || !IsDebugFlagSet(category))
        return;
    DebugWindow->AppendLine(text);
    if (!DebugLogFile.isEmpty() && !m_fileStopped)
        AppendToFile(text);
}

void TDebugLog::AppendToFile(const QString &text)
{
    // The file is opened for every line, so that it can be read while the
    // program runs; it is never created here.
    QFile file(DebugLogFile);
    QString error;
    if (!QFileInfo::exists(DebugLogFile))
        error = Languages().TextOrKey(QStringLiteral("IDS_DEBUGLOGNOFILE"));
    else if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        error = FileFailureText(file.error());
    else {
        // The file is not opened in text mode, so the line end is written out.
        const QByteArray line = CodePage::Encode(CodePage::Ansi, text) + "\r\n";
        // A full disk may show only when the buffer is flushed, so both results count.
        if (file.write(line) != line.size() || !file.flush())
            error = FileFailureText(file.error());
    }
    if (error.isEmpty())
        return;
    // One message, then the window alone keeps the lines: the log must never
    // break the operation that writes to it.
    m_fileStopped = true;
    ShowMessageBox(nullptr,
                   Languages().TextOrKey(QStringLiteral("IDS_DEBUGLOGERROR")) + DebugLogFile + QStringLiteral("\n") + error,
                   MB_ICONEXCLAMATION | MB_OK);
}

void TDebugLog::ShowDebugMessage(const QString &text, const QString &category)
{
    if (IsDebugFlagSet(category))
        ShowMessageBox(nullptr, text, MB_OK, QStringLiteral("Debug"));
}

void TDebugLog::SetDebugFlags(const QString &text)
{
    DebugFlags = text;
    TRegistry reg;
    if (OpenProductRegistryKey(reg))
        reg.WriteString(QStringLiteral("DebugFlags"), text);
}

void TDebugLog::LogElapsedTime(const QString &text, bool restart)
{
    // Done before the flag test, so a restart counts even while "Time" is off.
    if (restart)
        m_lastTicks = 0;
    if (!DebugWindow || !IsDebugFlagSet(QStringLiteral("Time")))
        return;
    if (!m_clock.isValid())
        m_clock.start();
    // Never 0, which stands for "no previous call".
    const qint64 now = m_clock.elapsed() + 1;
    // The first call after a restart only sets the mark. Ticks are milliseconds: 1251 after 251
    // prints 1.000000.
    if (m_lastTicks != 0)
        DebugWindow->AppendLine(text + QStringLiteral(": ") +
                                QString::asprintf("%f", double(now - m_lastTicks) / 1000.0));
    m_lastTicks = now;
}

void TDebugLog::InstallHooks()
{
    DebugHooks hooks;
    hooks.IsFlagSet = [this](const QString &flag) { return IsDebugFlagSet(flag); };
    hooks.WriteLog = [this](const QString &line, const QString &category) { WriteDebugLog(line, category); };
    hooks.LogElapsed = [this](const QString &text, bool restart) { LogElapsedTime(text, restart); };
    SetDebugHooks(std::move(hooks));
    m_hooksInstalled = true;
}
