#pragma once

#include "platform/ZipArchive.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;
class TDeviceDBLoader;
namespace Ui {
class TSelectZipForm;
}

// Chooses which files of a ZIP archive held in memory are loaded, and loads
// them: the archive's folders and files as a tree with each file's date and
// age in days, ticked one by one, by whole folders (Shift and double-click)
// or by age. The materials ("Kalvend32Material") and structures
// ("Kalvend32Panel") of the chosen files go into the target container.
class TSelectZipForm : public QDialog {
    Q_OBJECT
public:
    // Node states, shown as the tree's check marks.
    enum : int { Chosen = 1, PartlyChosen = 2, NotChosen = 3 };

    explicit TSelectZipForm(QWidget *owner);
    ~TSelectZipForm() override;

    QTreeWidget *FilesTreeView;
    QRadioButton *AllButton;
    QRadioButton *SelectedButton;
    QLineEdit *Days;
    QPushButton *SelectByDaysButton;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;

    // Shift was held at the last mouse press on the tree.
    bool ShiftDown = false;
    // The container the materials and structures go into; none loads none.
    TDataModuleForm *Container = nullptr;
    // The device-database window's loader: the catalogue items of the chosen
    // files go into its store. None loads none.
    TDeviceDBLoader *DeviceDatabase = nullptr;
    // The factory types (1 materials, 2 structures) the container takes.
    QList<qint16> TargetKinds;
    // Materials and structures the last load passed over: of a kind the
    // container does not take, unreadable, or not stored.
    int Skipped = 0;
    // The opener's overwrite question (owner, group path, name) and the reset
    // of its answers for all items; without one nothing is overwritten.
    std::function<bool(QWidget *owner, const QString &path, const QString &name)> AskOverwrite;
    std::function<void()> ResetOverwriteAnswers;
    // The moment the ages count from; an invalid time means the current one.
    QDateTime Now;

    // The target of a catalogue window: its container and the kinds it takes.
    void SetContainer(TDataModuleForm *container, const QList<qint16> &kinds = {1, 2});

    // Opens the archive and fills the tree; false when it is no archive or
    // when its entries would unpack to more than a catalogue archive may
    // (TZipArchive::CatalogueTotalLimit), with OpenError saying why. The
    // name is the archive's as the user knows it (a file, an address).
    bool OpenArchive(const QByteArray &archiveBytes, const QString &archiveName = QString());
    // Why the last OpenArchive failed, as the user reads it.
    QString OpenError;
    // The last OpenArchive or LoadSelected refused the archive for what it
    // would unpack to.
    bool ArchiveTooLarge() const { return m_archive.OverTotal(); }
    // The refusal of an archive whose entries would unpack to more than the
    // catalogue limit, naming the archive and the limit.
    static QString TooLargeText(const QString &archiveName);
    // The refusal of one entry (after IDS_ZIPENTRYERROR and its name): the
    // fault in the user's words, with the stated size where it lied; the
    // reader's reason for the faults that have no words of their own.
    static QString EntryFaultText(const TZipArchive &archive, qsizetype index, const QString &reason);
    void CloseArchive();
    // Loads the chosen entries; true when nothing failed. The unpacking
    // shows its progress (after ProgressDelayMs) with a Cancel that stops
    // it: the entries loaded before stay, the rest is not loaded, and the
    // result is false.
    bool LoadSelected();
    int ProgressDelayMs = 500;
    // The last LoadSelected was stopped by its Cancel.
    bool LoadCancelled = false;

    void FilesTreeViewMouseDown(Qt::KeyboardModifiers modifiers);
    // True when a node may be expanded or collapsed now.
    bool FilesTreeViewCollapsing() const { return !ShiftDown; }
    void FilesTreeViewDblClick();
    void SelectByDaysButtonClick();
    void OkButtonClick();
    void HelpButtonClick();

    static bool IsFolderNode(const QTreeWidgetItem *node);
    static int NodeState(const QTreeWidgetItem *node);
    static void SetNodeState(QTreeWidgetItem *node, int state);
    void ToggleNode(QTreeWidgetItem *node);
    void SetChildrenState(QTreeWidgetItem *node);
    void UpdateParentState(QTreeWidgetItem *node);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadItems(const QByteArray &document, const QString &entryName);
    QList<QTreeWidgetItem *> Nodes() const;

    std::unique_ptr<Ui::TSelectZipForm> m_ui;
    TZipArchive m_archive;
    QString m_archiveName;
};
