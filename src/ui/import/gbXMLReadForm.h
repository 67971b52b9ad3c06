#pragma once

#include "ImportWizardForm.h"

#include "import/gbxml/gbXMLMain.h"

#include <QList>

#include <memory>

class gbXMLProjectItems;
namespace Ui {
class TgbXMLReadForm;
}

// The gbXML import wizard: grouping and naming of the spaces, the rooms,
// the mapping of constructions and window types onto library structures,
// the structure defaults and the line lengths of ground-contact surfaces;
// then the boundaries and the structures they use go into the project.
class TgbXMLReadForm : public TImportWizardForm {
    Q_OBJECT
public:
    // databaseFolder: where the mapping file lives.
    TgbXMLReadForm(QWidget *owner, const ProjectContext &context, const QString &databaseFolder);
    ~TgbXMLReadForm() override;

    QRadioButton *LevelGroupOnly = nullptr;
    QRadioButton *BuildingGroupOnly = nullptr;
    QRadioButton *BuildingAndLevelGroup = nullptr;
    QRadioButton *NoGroup = nullptr;
    QRadioButton *FromFunctionAndID = nullptr;
    QRadioButton *FromFunctionAndDescription = nullptr;
    QRadioButton *FromDescription = nullptr;
    QRadioButton *FromID = nullptr;
    QRadioButton *BuildingFromgbXML = nullptr;
    QTreeWidget *gbXMLRulesListView = nullptr;
    QPushButton *CreatePanelButton = nullptr;
    QAction *DeleteRuleAction = nullptr;

    gbXMLMain Model;

    // Reads the file; true when it was read and holds a space. A file that
    // cannot be read is reported.
    bool LoadFile(const QString &fileName);
    void BuildRoomTree();
    void UpdateBuildingControls();
    bool CreateBuildings();
    void NextClick() override;
    bool StoreRules(bool check);
    void ReadMappingFile();
    void WriteMappingFile();
    void CreateItems();
    QString MappingFileName() const;

    void GroupingClick();
    void NewBuildingClick();
    void gbXMLRulesListViewChange();
    bool gbXMLRulesListViewDragOver(const QTreeWidgetItem *row) const;
    void gbXMLRulesListViewDragDrop(QTreeWidgetItem *row);
    void RulesListPopupMenuPopup();
    void DeleteRuleActionExecute();
    void CreatePanelButtonClick();

    // The space of a room row's data; none when out of range.
    gbXMLSpace *SpaceOfRow(int data);

protected:
    void FillRoomRow(QTreeWidgetItem *row, int data) override;
    void SetRoomValues(int data, float winter, float summer, bool heated, bool cooled) override;
    void RenameRoom(int data, const QString &name) override;
    void StoreRulesOnCancel() override;
    int RuleReferenceColumn() const override { return 2; }
    bool StructureFitsRule(const QTreeWidgetItem *row, int structureType) const override;
    QString RuleRowText(const QTreeWidgetItem *row) const override;
    QStringList RefusedLines() const override;
    QString RuleKeyOfRow(const QTreeWidgetItem *row) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Vissza from the rooms page takes back the buildings the import made
    // (they hold no room yet); from the mapping page the rooms and room
    // groups it made (they hold no boundary yet), so that a changed choice
    // leaves none behind.
    bool LeavePageBackwards(QWidget *from, QWidget *to) override;

private:
    gbXMLProjectItems &Items() const;
    int GroupingMode() const;
    int NamingMode() const;
    QString StoreyLabel(const gbXMLBuilding &building, const gbXMLSpace &space, bool rawWhenMissing) const;
    void BuildRuleRows();
    template <class F> void ForCheckedSpaces(F f);

    std::unique_ptr<Ui::TgbXMLReadForm> m_ui;
    QString m_databaseFolder;
    std::vector<Panel *> m_structures;
    QPoint m_pressAt;
    // The rooms and room groups the rooms page's Next made in the project.
    QList<Reference> m_madeRooms;
    QList<Reference> m_madeRoomGroups;
};
