#pragma once

#include "ImportWizardForm.h"

#include "import/cad/CADImport.h"

#include <memory>

class TExcelApp;

namespace Ui {
class TArchLineReadForm;
}

// The import wizard of the CAD programs' project XML (ARCHLine.XP, ARCAD,
// Pelsiro): grouping and naming of the rooms, the rooms, then the problem
// structures (ARCHLine.XP, Pelsiro) or the mapping of structure names
// (ARCAD), the structure defaults and the line lengths. The finish button
// runs Next through the pages until one needs the user.
class TArchLineReadForm : public TImportWizardForm {
    Q_OBJECT
public:
    TArchLineReadForm(QWidget *owner, const ProjectContext &context, const QString &databaseFolder);
    ~TArchLineReadForm() override;

    QRadioButton *LevelGroupOnly = nullptr;
    QRadioButton *FlatGroupOnly = nullptr;
    QRadioButton *LevelAndFlatGroup = nullptr;
    QRadioButton *NoLevelAndFlatGroup = nullptr;
    QRadioButton *FromFunctionAndID = nullptr;
    QRadioButton *FromRoomNumber = nullptr;
    QRadioButton *FromID = nullptr;
    QRadioButton *BuildingFromArchLine = nullptr;
    QPushButton *EndButton = nullptr;
    QTreeWidget *ARCADRulesListView = nullptr;
    QTreeWidget *UndefinedPanels = nullptr;
    QTreeWidget *AvailablePanels = nullptr;

    TArchLineSource Source;

    // Reads the file into the source (ImportCADProject); true when the
    // wizard is to be shown.
    bool LoadFile(const QString &fileName);
    // Reads the room list of a workbook (1-based among the open ones) after
    // the user confirmed its worksheets and columns; true when the wizard is
    // to be shown, also when no room was read.
    bool ReadProjectElements(TExcelApp &app, const QString &fullName, int workbook);
    void InitChoices();
    void BuildRoomTree();
    void SetSourceTexts(int source);
    void UpdateBuildingControls();
    bool CreateBuilding(const QString &name);
    bool CreateBuildings();
    void NextClick() override;
    void EndButtonClick();
    bool StoreRules(bool check);
    void ReadMappingFile();
    void WriteMappingFile();
    void CreateItems();
    QString MappingFileName() const;

    void GroupingClick();
    void ARCADRulesListViewChange();
    bool ARCADRulesListViewDragOver(const QTreeWidgetItem *row) const;
    void ARCADRulesListViewDragDrop(QTreeWidgetItem *row);
    int UndefinedPanelsCompare(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const;
    void AvailablePanelsMouseDown(QTreeWidgetItem *node);
    bool UndefinedPanelsDragOver(const QTreeWidgetItem *row) const;
    void UndefinedPanelsDragDrop(QTreeWidgetItem *row);
    void AssignProblemStructure(qint32 number, const QString &structureName);

protected:
    void FillRoomRow(QTreeWidgetItem *row, int data) override;
    void SetRoomValues(int data, float winter, float summer, bool heated, bool cooled) override;
    void RenameRoom(int data, const QString &name) override;
    bool SortIDsAsNumbers() const override { return true; }
    bool RememberDraggedType() const override { return false; }
    int NameLimit() const override { return 0; }
    void StoreRulesOnCancel() override;
    int RuleReferenceColumn() const override { return 1; }
    // Any structure may be assigned to a structure name of the source.
    bool StructureFitsRule(const QTreeWidgetItem *, int) const override { return true; }
    QString RuleRowText(const QTreeWidgetItem *row) const override;
    QStringList RefusedLines() const override;
    QString RuleKeyOfRow(const QTreeWidgetItem *row) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One page's Next; true when the page was done and another is shown.
    bool NextPage(bool finishing);
    TArchLineRoom *RoomOfRow(int data);
    template <class F> bool ForCheckedRooms(F f);

    std::unique_ptr<Ui::TArchLineReadForm> m_ui;
    QString m_databaseFolder;
    ArchLineChoices m_choices;
    QString m_ownTexts[5];
    // The structure dragged from the project's structures.
    QTreeWidgetItem *m_problemDrag = nullptr;
    QString m_problemDragKind;
    QString m_problemDragName;
    QPoint m_pressAt;
};
