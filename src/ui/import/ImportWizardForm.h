#pragma once

#include "app/dialogs/KVDialog.h"
#include "import/cad/ArchLineRoom.h"
#include "import/wizard/MappingRules.h"
#include "import/wizard/StructureDefaults.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class BuildingsTable;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class TListHeader;
class TListViewWithHeader;
class QTreeWidgetItem;
class TOthersideTempFrame;
class TProjektOptions;
struct ProjectContext;

// The line-length page's grid as the records fill and read it; row 0 is the
// header row.
class WizardLineLengthGrid : public ArchLineGrid {
public:
    explicit WizardLineLengthGrid(QTableWidget *table) : m_table(table) {}
    int RowCount() const override;
    void SetRowCount(int rows) override;
    QString Cell(int column, int row) const override;
    void SetCell(int column, int row, const QString &text) override;

private:
    QTableWidget *m_table;
};

// What the gbXML and the CAD import wizards share: the pages' controls, the
// room list, the structure library of the mapping page, the structure
// defaults page and the line-length grid. Each wizard supplies its source,
// its page flow and its rules. The pages go forward by Next; a wizard whose
// form has Vissza goes back by it to the page it came from, once that page's
// Next is taken back (LeavePageBackwards). Each page shows its heading.
class TImportWizardForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 240;
    // Room rows carry their source in this role of column 0.
    static constexpr int RowDataRole = Qt::UserRole;
    // Library nodes and rows keep the name they stand for while edited.
    static constexpr int NameRole = Qt::UserRole + 1;

    TImportWizardForm(QWidget *owner, WizardKind kind, const ProjectContext &context);
    ~TImportWizardForm() override;

    QStackedWidget *PageControl = nullptr;
    QWidget *GroupingPage = nullptr;
    QWidget *RoomsPage = nullptr;
    QWidget *RulesPage = nullptr;
    QWidget *ProblemPage = nullptr;
    QWidget *DefaultsPage = nullptr;
    QWidget *LineLengthPage = nullptr;
    // The last page: what the import took, made and left out.
    QWidget *SummaryPage = nullptr;
    QPlainTextEdit *SummaryText = nullptr;
    QPushButton *Next = nullptr;
    QPushButton *Cancel = nullptr;
    // Vissza and the page's heading, where the form has them.
    QPushButton *Back = nullptr;
    QLabel *PageHeading = nullptr;
    QTreeWidget *RoomTree = nullptr;
    QRadioButton *NewBuilding = nullptr;
    QRadioButton *BuildingFromProjekt = nullptr;
    QLineEdit *NewBuildingName = nullptr;
    QComboBox *BuildingName = nullptr;
    QTreeWidget *RoomList = nullptr;
    QLineEdit *HeatingTemp = nullptr;
    QLineEdit *CoolingTemp = nullptr;
    QCheckBox *Heated = nullptr;
    QCheckBox *Cooled = nullptr;
    QCheckBox *MustSave = nullptr;
    QPushButton *ModifyRooms = nullptr;
    QComboBox *SortingType = nullptr;
    QPushButton *Sorting = nullptr;
    QTreeWidget *RulesList = nullptr;
    QPlainTextEdit *Memo = nullptr;
    // The mapping page's line that tells how a structure is assigned, and
    // the button that assigns the structure chosen in the structure list to
    // the chosen rule rows, as a drop on them does.
    QLabel *RulesHint = nullptr;
    QPushButton *AssignPanelButton = nullptr;
    QTreeWidget *PanelsTreeView = nullptr;
    QTreeWidget *PanelsListView = nullptr;
    // The structure list's column header and the list as the header's view.
    TListHeader *ListHeader1 = nullptr;
    TListViewWithHeader *m_panelsList = nullptr;
    QLineEdit *WallAbsorption = nullptr;
    QLineEdit *WallEmission = nullptr;
    QLineEdit *RoofAbsorption = nullptr;
    QLineEdit *RoofEmission = nullptr;
    TOthersideTempFrame *TOthersideTempFrame1 = nullptr;
    QLineEdit *k = nullptr;          // gbXML only
    QLineEdit *GlassRatio = nullptr; // gbXML only
    QComboBox *SunFactor = nullptr;
    QLineEdit *NightPlusR = nullptr;
    QLineEdit *ShadowFactorWinter = nullptr;
    QRadioButton *GlassModeNu = nullptr;
    QRadioButton *GlassModeg = nullptr;
    QLineEdit *Nu = nullptr;
    QLineEdit *g = nullptr;
    QComboBox *ShadowMode = nullptr;
    QLineEdit *ShadowFactor = nullptr;
    QTableWidget *LineLengths = nullptr;
    QAction *CreateGroupAction = nullptr;
    QAction *RenameGroupAction = nullptr;
    QAction *DeleteGroupAction = nullptr;
    QAction *CreateItemAction = nullptr;
    QAction *CopyItemAction = nullptr;
    QAction *ModifyItemAction = nullptr;
    QAction *RenameItemAction = nullptr;
    QAction *DeleteItemAction = nullptr;
    QAction *ImportFromFileAction = nullptr;
    QAction *ChangeColumnAction = nullptr;

    // The mapping of the source's structure types and the structures they may
    // point to.
    MappingRules Rules;
    MappingLibrary Library;
    QString CurrentGroupPath;

    // Handlers shared by both wizards.
    virtual void NextClick() = 0;
    void BackClick();
    void CancelClick();
    void ModifyRoomsClick();
    void SortingClick();
    int RoomListCompare(QTreeWidgetItem *a, QTreeWidgetItem *b) const;
    void RoomListEdited(QTreeWidgetItem *item, int column);
    void GlassModeClick();
    void WallMSZClick();
    void RoofMSZClick();
    void kuMSZClick();
    void ShadowingMSZClick();

    // The structure library.
    void BuildStructureTree();
    void ShowGroupStructures(const QString &groupPath);
    QString GetNodePath(const QTreeWidgetItem *node) const;
    // Names the new structure, adds it to the current group and opens the
    // editor; a structure whose editor is left with Elvet is taken out
    // again. True, with its name, when the structure was made and kept.
    bool AddNewStructure(Panel structure, QString *madeName = nullptr);
    void PanelsTreeViewChange();
    void PanelsTreeViewEdited(QTreeWidgetItem *node);
    void PanelsListViewEdited(QTreeWidgetItem *row);
    void PanelsTreeViewPopupMenuPopup();
    void CreateGroupActionExecute();
    void RenameGroupActionExecute();
    void DeleteGroupActionExecute();
    void CreateItemActionExecute();
    void CopyItemActionExecute();
    void ModifyItemActionExecute();
    // The chosen structure in the editor; true when it was left with OK.
    bool EditSelectedStructure();
    void RenameItemActionExecute();
    void DeleteItemActionExecute();
    void ImportFromFileActionExecute();
    // The import of a chosen file, then the tree built again.
    void ImportStructuresFromFile(const QString &fileName);
    void ChangeColumnActionExecute();
    // Drags inside the library: a group node, or a structure row of the
    // current group; the drop targets test and take them.
    void PanelsTreeViewMouseDown(QTreeWidgetItem *node);
    void PanelsListViewMouseDown(QTreeWidgetItem *row);
    bool PanelsTreeViewDragOver(const QTreeWidgetItem *target) const;
    void PanelsTreeViewDragDrop(QTreeWidgetItem *target);
    void EndDrag();
    // The structure row being dragged (its name in the current group), and
    // its type for the gbXML rules' drop test.
    QString DraggedStructureName() const { return m_dragRow; }
    int DraggedStructureType() const { return m_dragType; }

    // The name prompt of a new group or structure; false when cancelled.
    bool AskName(QString &name, const QString &captionKey, int maxLength);

    // Assigning by the button: enabled while a structure and a rule row are
    // chosen. The rows the structure does not fit keep what they had and
    // are named in a message.
    void UpdateAssignButton();
    void AssignPanelButtonClick();
    // The buildings of the imported rooms calculated and stored again, once
    // the rooms have their boundaries: their sums (heat loss, areas) come
    // from the rooms, and the lists would show the sums of before.
    void RecalculateImportBuildings();

protected:
    // Finds the controls of the form built by setupUi and connects them;
    // then the shared parts of the constructor.
    void BindControls();
    // Shows the page that Next leads to, the page it leaves kept for Vissza.
    void ShowPage(QWidget *page);
    // The current page's heading, and Vissza enabled where there is a page
    // to return to.
    void ShowPageHeading();
    QWidget *CurrentPage() const;
    // Takes back what the Next that led from the page to (the one Vissza
    // returns to) did in the project; false keeps the page.
    virtual bool LeavePageBackwards(QWidget *from, QWidget *to)
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
        return true;
    }
    // When a list is editing a caption in place: ends that edit, keeping the
    // text when keep is set, and gives the list the focus. True when there was
    // an edit.
    bool EndInPlaceEdit(bool keep);
    void FillDefaultsPage();
    // False, with the focus on the field, at the first refused number; the
    // values before it are stored.
    bool ReadDefaultsPage();
    // The project's building ID for the rooms: the new building's, the chosen
    // project building's, or -1.
    qint32 ChosenBuildingID() const;
    // Rooms: every checked row's path and name must be a valid item name and
    // unique; false, with the message of a bad name, otherwise.
    bool CheckRoomNames(bool checkedOnly) const;
    // The texts of the row that belongs to the row data.
    virtual void FillRoomRow(QTreeWidgetItem *row, int data) = 0;
    virtual void SetRoomValues(int data, float winter, float summer, bool heated, bool cooled) = 0;
    virtual void RenameRoom(int data, const QString &name) = 0;
    virtual bool SortIDsAsNumbers() const { return false; }
    virtual bool RememberDraggedType() const { return true; }
    virtual int NameLimit() const { return 32; }
    // The mapping page's Cancel: the rules go into the mapping file.
    virtual void StoreRulesOnCancel() = 0;
    // Writes the rules and the library into the file; a failure is reported.
    void WriteMappingFileReported(const QString &fileName, const MappingFileFormat &format);
    // The rules of the mapping file and, as the library, the open project's
    // structures of every group: the structures the file carries may come
    // from another project's import (a cancelled one too).
    void ReadRulesWithProjectStructures(const QString &fileName, const MappingFileFormat &format);
    // The reference a rule row starts with: the remembered one when the
    // library has that structure. A remembered rule naming a structure of
    // another project leaves the row unassigned (it would look assigned and
    // be refused) and is kept by StoredReference for the projects that have
    // it. Call ClearUnresolvedRules before the rows are built.
    QString OfferedReference(const MappingRuleRow &rule, const QString &key);
    void ClearUnresolvedRules() { m_unresolvedRules.clear(); }
    // The rule list's columns fitted to the rows built.
    void FitRuleColumns();
    // The reference a rule row is stored with: the one it shows, or for an
    // unassigned row the remembered rule it was not offered.
    std::optional<QString> StoredReference(const QString &shown, const QString &key) const;
    // The rule list's column of the assigned structure, whether a structure
    // type may be assigned to a row, and the row as a message names it.
    virtual int RuleReferenceColumn() const = 0;
    virtual bool StructureFitsRule(const QTreeWidgetItem *row, int structureType) const = 0;
    virtual QString RuleRowText(const QTreeWidgetItem *row) const = 0;
    // The rule row that has no valid structure is chosen in the list and
    // named (with its kind, where a type has a row for each) in the message
    // the text key gives, so that its structure can be given at once.
    void RefuseRuleRow(int index, const char *key);
    StructureWriteServices WriteServices();
    // A project building an imported room was given (-1: none).
    void NoteRoomBuilding(qint32 buildingID);
    // The import is done: the last page shows what it took, made and left
    // out, and its button closes the wizard, which has the OK result from
    // here on (closing it in any way keeps the import).
    void FinishWizard();
    QString SummaryPageText() const;
    // What the kind's source held that the import did not take.
    virtual QStringList RefusedLines() const = 0;
    // The key of the rule a rule row stands for.
    virtual QString RuleKeyOfRow(const QTreeWidgetItem *row) const = 0;
    // A building the import was to give its rooms: noted when the import
    // made it (it did not exist before).
    void NoteBuilding(const QString &name, bool existedBefore);
    void NoteImportedRoom(const QString &groupPath, const QString &name);
    // The structures written into the project at completion (references);
    // those the project did not hold before are the ones the import made.
    void NoteWrittenStructures(const QStringList &references);
    // A cancelled import keeps nothing it made: the structures it brought
    // into the library leave it, and the rules that named them take back
    // what they named before (the mapping file is then stored without them).
    void DiscardMadeStructures();
    int SelectedStructureIndex() const;
    void AddLibraryRow(const Panel &structure);
    void reject() override;
    void CloseCancelled();
    bool eventFilter(QObject *watched, QEvent *event) override;

    WizardKind m_kind;
    const ProjectContext *m_context;
    // The pages Next left, the last one the page Vissza returns to.
    QList<QWidget *> m_pageHistory;
    std::unique_ptr<ProjectContext> m_contextCopy;
    std::unique_ptr<BuildingsTable> m_buildings;
    bool m_discardEdit = false;
    bool m_filling = false;
    bool m_closing = false;
    int m_sortKey = 0;
    bool m_dragArmed = true;
    QTreeWidgetItem *m_dragNode = nullptr;
    QString m_dragRow;
    int m_dragType = -1;
    QMenu *m_treeMenu = nullptr;
    QMenu *m_listMenu = nullptr;
    // The keys of remembered rules whose structure the project does not have.
    QSet<QString> m_unresolvedRules;
    // The project buildings the imported rooms were given.
    QList<qint32> m_roomBuildings;
    // The project's structures (references) and the rules as the mapping
    // page found them; set once that page was built.
    bool m_rulesShown = false;
    QSet<QString> m_projectStructures;
    MappingRules m_rulesAtStart;
    // What the import did, for the last page.
    QStringList m_madeBuildings;
    QStringList m_importedRooms;
    QStringList m_madeStructures;
};
