#pragma once

#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/items/DeviceDBLoader.h"
#include "platform/HttpClient.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class TDeviceDataModuleForm;
class TSelectZipForm;
class TTreeWidgetView;
namespace Ui {
class TDeviceDatabaseForm;
}

// What the window takes from the program: the overwrite questions with
// their remembered answers, the file choosers, the selection-set dialog, the
// archive chooser's run, the HTTP download and the folder browser. The
// application installs them; tests replace them on the window.
struct DeviceDatabaseFormServices {
    std::function<bool(QWidget *owner, const QString &argument1, const QString &argument2, const QString &formatKey,
                       int kind)>
        AskOverwrite;
    std::function<void()> ResetOverwriteAnswers;
    std::function<void(int kind, bool yes)> SetAnswerForAll;
    std::function<QStringList(QWidget *owner)> ChooseSourceFiles;
    std::function<QString(QWidget *owner)> ChooseExportFile;
    std::function<QString(QWidget *owner)> ChooseLinkFile;
    std::function<bool(QWidget *owner, DeviceDBSet &set)> EditSet;
    // True when the user confirmed the chooser.
    std::function<bool(TSelectZipForm &chooser)> RunChooser;
    std::function<HttpReply(const QUrl &url)> Download;
    std::function<void(const QString &folder)> OpenFolder;
    // The base address of the maker's download service (http or https).
    QString DownloadBase;
    // The program's hidden service mode: the check-code controls.
    bool ServiceMode = false;
};
void SetDeviceDatabaseFormServices(DeviceDatabaseFormServices services);
const DeviceDatabaseFormServices &CurrentDeviceDatabaseFormServices();

// The maintenance window of the device database: every stored catalogue item
// by type and group; loading catalogue sources, export, check views,
// deletion, download of catalogue archives and, in service mode, check codes
// and the cost-estimate identifiers. Every change reaches the store at once;
// the store writes its file (the old one as ".bak") when the window goes.
class TDeviceDatabaseForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 210;

    TDeviceDatabaseForm(QWidget *owner, TDeviceDataModuleForm &store);
    ~TDeviceDatabaseForm() override;

    QTreeWidget *TreeView;
    QLabel *DatabasePath;
    QPushButton *Load;
    QComboBox *ZipName;
    QPushButton *DownLoadButton;
    QPushButton *Export;
    QPushButton *Check;
    QPushButton *Delete;
    QCheckBox *Extinct;
    QPushButton *CalcExport;
    QPushButton *CodeChecking;
    QLabel *Label2;
    QLineEdit *DBID;
    QLabel *Label1;
    QLineEdit *SecurityCode;
    QPushButton *Help;
    QPushButton *Cancel;

    DeviceDatabaseFormServices Services;

    void LoadClick();
    void ExportClick();
    void CheckClick();
    void DeleteClick();
    void CodeCheckingClick();
    void CalcExportClick();
    void DownLoadButtonClick();
    void DatabasePathDblClick();
    void HelpClick();
    void TreeViewChange() { UpdateControls(); }
    void ZipNameChange() { UpdateControls(); }

    void UpdateControls();
    int GetSelection(QString &path, QString &name) const;
    bool IsSelectedExtinct() const;
    // Shows the archive chooser for an archive in memory and loads what the
    // user chooses; always true.
    bool ChooseAndLoadArchive(const QByteArray &archiveBytes, const QString &archiveName);
    QString MakeCheckCodeText(const QString &name, const QString &path, int type, bool toClipboard);
    void ListGroupCheckCodes(QTreeWidgetItem *node, QStringList &list);
    // Rebuilds the tree from the store.
    void RefillTreeView();

    TDeviceDBLoader &Loader() { return m_loader; }
    DeviceDBSet &Set() { return m_set; }
    // The tree node of a type, group path and name; null when not shown.
    QTreeWidgetItem *FindNode(int type, const QString &path, const QString &name = QString()) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TDeviceDatabaseForm> m_ui;
    TDeviceDataModuleForm &m_store;
    DeviceDBSet m_set;
    std::unique_ptr<TTreeWidgetView> m_view;
    TDeviceDBLoader m_loader;
};

// Opens the window modally where the user left it last.
void RunDeviceDatabaseForm(QWidget *owner, TDeviceDataModuleForm &store);

// Every entry of an archive inflated once and its check sum tested; false
// with the reason when the archive is damaged anywhere.
bool VerifyArchive(const QByteArray &archiveBytes, const QString &archiveName, QString &error);
