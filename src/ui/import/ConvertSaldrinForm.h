#pragma once

#include "app/dialogs/KVDialog.h"

#include "import/SaldrinProject.h"
#include "model/buildings/BuildingsTable.h"
#include "storage/ProjectContext.h"

#include <QPoint>

#include <memory>
#include <set>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace Ui {
class TConvertSaldrinForm;
}

// The wizard that takes a Saldrin project over: the parts to take and the
// building of the rooms, then the device names the files use, each to be
// given a catalogue item of the device database (remembered in the rules
// file), then the import of the chosen parts in one undo step.
class TConvertSaldrinForm : public TKVDialog {
    Q_OBJECT
public:
    // databaseFolder: where the rules file lives. options: the project
    // options that the options part replaces.
    TConvertSaldrinForm(QWidget *owner, const ProjectContext &context, TProjektOptions *options,
                        const QString &databaseFolder, const QString &fileName);
    ~TConvertSaldrinForm() override;

    QStackedWidget *PageControl = nullptr;
    QWidget *OptionsTabSheet = nullptr;
    QWidget *RulesTabSheet = nullptr;
    QListWidget *OptionCheckListBox = nullptr;
    QComboBox *BuildingName = nullptr;
    QTreeWidget *ConversionList = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *DeleteAction = nullptr;
    QTreeWidget *GroupTree = nullptr;
    QTreeWidget *ItemTree = nullptr;
    // Gives the chosen ItemTree node to the chosen rows of its kind, as a
    // drop on them does.
    QPushButton *AssignButton = nullptr;
    QPushButton *Next = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;

    QString SourceFileName;
    std::unique_ptr<BuildingsTable> Buildings;
    const BuildingsTableItem *SelectedBuilding = nullptr;
    qint32 CurrentKind = 0;
    QString CurrentCatalogue;
    qint32 DragCode = 0;
    QTreeWidgetItem *DragNode = nullptr;
    // The project's device names, radiators and fields.
    SaldrinProject Saldrin;

    // The chosen file must be a Saldrin project; otherwise the user is told
    // (file and place) and the result is false. Then a project without
    // buildings gets the building "SALDRIN" and the first page is filled.
    bool LoadFile();

    void NextClick();
    void GroupTreeChange();
    void ItemTreeMouseDown(QTreeWidgetItem *node, Qt::MouseButton button, bool doubleClick);
    bool ConversionListDragOver(const QTreeWidgetItem *row) const;
    void ConversionListDragDrop(QTreeWidgetItem *row);
    void DeleteActionExecute();
    void PopupMenu1Popup();
    void AssignButtonClick();
    void UpdateAssignButton();

    // The options the user left checked.
    std::set<int> CheckedParts() const;
    QString RulesFileName() const;
    // What the last import took over, as the final message said it.
    SaldrinImportResult LastResult;
    // The radiators and fields that went into the imported rooms.
    int PlacedRadiators = 0;
    int PlacedFields = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CollectingPass();
    void ImportPass();
    void FillConversionList();
    void FitConversionColumns();
    void SetRowTexts(QTreeWidgetItem *row, const SaldrinDeviceItem &item);
    SaldrinDeviceItem *EntryOfRow(const QTreeWidgetItem *row);
    // The code a node of ItemTree stands for; one no row has for a kind
    // without codes.
    qint32 CodeOfNode(const QTreeWidgetItem *node) const;
    void FillGroupTree();
    void ShowResult(const SaldrinImportResult &result);

    std::unique_ptr<Ui::TConvertSaldrinForm> m_ui;
    ProjectContext m_context;
    TProjektOptions *m_options;
    QString m_databaseFolder;
    QPoint m_pressAt;
};

// The parts the user left out last time and the group tree's snapshot slot,
// kept for the program run.
struct ConvertSaldrinRunState {
    std::set<int> ExcludedParts;
    int GroupTreeSlot = -1;
};
ConvertSaldrinRunState &SaldrinWizardRunState();
