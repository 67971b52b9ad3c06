/*
 * Loads the installer's page library, hands it the variable functions and the picture, and runs
 * its entries. The constructor stores the EntryPoint10 pointer last, so Loaded() is true only
 * after AdvancedEntry has answered 1. Run sets CurrentHost for the length of one call; outside it
 * the variable functions read empty values and drop what is set.
 */
#include "InstallerHost.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

namespace {

// The record's functions take no context: the host being served.
InstallerHost *CurrentHost = nullptr;
// Keeps the bytes behind the pointer that HostGetVariable returns, which therefore holds only
// until the next call.
QByteArray LastValue;

const char *HostGetVariable(const char *name)
{
    LastValue = CurrentHost ? CurrentHost->Variables.value(QString::fromUtf8(name)).toUtf8() : QByteArray();
    return LastValue.constData();
}

void HostSetVariable(const char *name, const char *value)
{
    if (CurrentHost)
        CurrentHost->Set.insert(QString::fromUtf8(name), QString::fromUtf8(value));
}

} // namespace

InstallerHost::InstallerHost(const QString &library)
{
    m_library = dlopen(library.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        m_error = QString::fromUtf8(dlerror());
        return;
    }
    const auto advanced = reinterpret_cast<KvAdvancedEntry>(dlsym(m_library, "AdvancedEntry"));
    m_entry15 = reinterpret_cast<KvEntryPoint1_5>(dlsym(m_library, "EntryPoint1_5"));
    const auto entry10 = reinterpret_cast<KvEntryPoint10>(dlsym(m_library, "EntryPoint10"));
    if (!advanced || !m_entry15 || !entry10) {
        m_error = QStringLiteral("an entry is missing");
        return;
    }
    m_record.Bitmap = &Picture;
    m_record.GetVariable = HostGetVariable;
    m_record.SetVariable = HostSetVariable;
    if (advanced(&m_record) != 1) {
        m_error = QStringLiteral("AdvancedEntry did not answer 1");
        return;
    }
    m_entry10 = entry10;
}

InstallerHost::~InstallerHost()
{
    if (CurrentHost == this)
        CurrentHost = nullptr;
    if (m_library)
        dlclose(m_library);
}

int32_t InstallerHost::SetLanguage(int32_t language)
{
    return m_entry15 ? m_entry15(0, language) : 0;
}

// Needs Loaded() to be true, as m_entry10 is called unchecked. Set is emptied first, so it holds
// this run's variables alone.
int32_t InstallerHost::Run(void *window)
{
    Set.clear();
    CurrentHost = this;
    const int32_t result = m_entry10(window);
    CurrentHost = nullptr;
    return result;
}

int32_t InstallerHost::RunSilently()
{
    return Run(nullptr);
}

int32_t InstallerHost::RunPage(QWidget *window, const std::function<void(QDialog &)> &act)
{
    // Queued before Run, which returns only when the page has ended; the timer fires inside the
    // page's event loop.
    QTimer::singleShot(0, [&act] {
        QDialog *page = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (!page && widget->isVisible() && widget->inherits("InstallerPage"))
                page = qobject_cast<QDialog *>(widget);
        if (page)
            act(*page);
    });
    return Run(window);
}
