#pragma once

// A host that loads the installer's page as the installer does (dlopen) and
// drives its entries: the record with the variable functions and a picture,
// the page language, and the page itself over a window or silently.

#include "installer/InstallerPlugin.h"

#include <QImage>
#include <QMap>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

class InstallerHost {
public:
    // Loads the library and hands it the record (AdvancedEntry).
    explicit InstallerHost(const QString &library = QStringLiteral(KV_INSTALLER_LIBRARY));
    ~InstallerHost();
    InstallerHost(const InstallerHost &) = delete;
    InstallerHost &operator=(const InstallerHost &) = delete;

    bool Loaded() const { return m_entry10 != nullptr; }
    const QString &Error() const { return m_error; }

    // EntryPoint1_5's answer.
    int32_t SetLanguage(int32_t language);
    // EntryPoint10 without a window. The variables the page set are in
    // Set; Variables are what the installer holds before the call.
    int32_t RunSilently();
    // EntryPoint10 over the window; act gets the page once it shows and must
    // end it (Next, Back or closing it).
    int32_t RunPage(QWidget *window, const std::function<void(QDialog &)> &act);

    QMap<QString, QString> Variables;
    QMap<QString, QString> Set;
    QImage Picture;

private:
    int32_t Run(void *window);

    void *m_library = nullptr;
    KvInstallerRecord m_record{};
    KvEntryPoint1_5 m_entry15 = nullptr;
    KvEntryPoint10 m_entry10 = nullptr;
    QString m_error;
};
