#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Building;
class QWidget;
class TETZone;

// What the certificate's dialogs reach of modules that stand beside them,
// installed at start-up or by a test: the alternative-systems study of a
// unit. Without one the button opens the study's own dialog.
struct CertificateDialogServices {
    std::function<void(QWidget *owner, TETZone &unit, Building &building)> AlterSystems;
};
CertificateDialogServices &CertificateDialogHooks();

// The file dialogs of the certificate's dialogs, one place for all of them
// so that a test can answer them. The filter is in the form the language
// files and forms give it ("XML fájlok (*.xml)|*.xml|Minden fájl (*.*)|*.*");
// a name without an extension gets the default one. An empty answer is a
// cancelled dialog. A document is offered under the name the lists offer
// theirs (SuggestedOutputFileName: "<project> - <kind>" in the project's
// folder), given as suggested.
struct CertificateFileDialogs {
    std::function<QString(QWidget *owner, const QString &filter, const QString &defaultExtension,
                          bool askOverwrite, const QString &suggested)>
        Save;
    std::function<QStringList(QWidget *owner, const QString &filter, const QString &defaultExtension,
                              bool multiple)>
        Open;
};
// The installed dialogs; the system's file dialogs until a test installs
// others.
CertificateFileDialogs &CertificateFileDialogHooks();
QString ChooseCertificateSaveFile(QWidget *owner, const QString &filter, const QString &defaultExtension,
                                  bool askOverwrite, const QString &suggested = QString());
// The same for a document of that kind: offered as "<project> - <kind>" with
// the default extension, in the project's folder.
QString ChooseCertificateDocumentFile(QWidget *owner, const QString &filter, const QString &defaultExtension,
                                      const QString &documentKind, bool askOverwrite = true);
QStringList ChooseCertificateOpenFiles(QWidget *owner, const QString &filter, const QString &defaultExtension,
                                       bool multiple);
