#pragma once

#include "RoomBulkChangeForm.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/RoomBulkChangeRecords.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class Panel;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTreeWidget;
class TOthersideTempFrame;
namespace Ui {
class TChangeBoundaryListForm;
class TChangeCeilingForm;
} // namespace Ui

// "Keresésnek megfelelő határoló szerkezetek": the boundaries a search found,
// one row each, for the user to confirm. With SelectedButton chosen on OK,
// every match whose row is not selected is left out (type code 0).
class TChangeBoundaryListForm : public QDialog {
    Q_OBJECT
public:
    TChangeBoundaryListForm(QWidget *owner, QList<ReferenceAndIndex> &matches);
    ~TChangeBoundaryListForm() override;

    QTreeWidget *PanelsList;
    QRadioButton *AllButton;
    QRadioButton *SelectedButton;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    void PanelsListSelectItem();
    void OKClick();

private:
    void FillList();

    std::unique_ptr<Ui::TChangeBoundaryListForm> m_ui;
    QList<ReferenceAndIndex> &m_matches;
};

// Shows the match list modally; true on OK (the excluded matches then carry
// type code 0).
bool ConfirmBoundaryMatches(QWidget *owner, QList<ReferenceAndIndex> &matches);

// The search criteria of the boundary dialogs: the type from the list, the
// name when given (flag bit 0), the U value when given (bit 1, any sign).
// Raises on a U value that does not read.
int ReadBoundarySearch(const QComboBox *type, const QLineEdit *name, QLineEdit *u, Boundary &pattern);

// Picks one structure of the open project; null when cancelled. Tests
// replace it on the dialog.
using StructurePicker = std::function<std::unique_ptr<Panel>(QWidget *owner)>;
std::unique_ptr<Panel> PickProjectStructure(QWidget *owner);

// A structure picked for the search: its name, its type (when listed) and,
// but for a floor on the ground, its U value go into the search controls.
void TakeSearchStructure(const Panel &panel, QComboBox *type, QLineEdit *name, QLineEdit *u, Boundary &pattern);

// "Födémek törlése, létrehozása": deletes the matching boundaries of the
// chosen rooms, or adds to each of them a boundary of the whole floor area
// made from one structure of the project.
class TChangeCeilingForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TChangeCeilingForm(QWidget *owner);
    ~TChangeCeilingForm() override;

    QComboBox *SearchType;
    QLineEdit *SearchName;
    QLineEdit *Searchk;
    QPushButton *SearchListButton;
    QPushButton *DeleteButton;
    QLabel *Name;
    QLabel *GroupName;
    QLabel *Type;
    QPushButton *ReplaceListButton;
    QPushButton *CreateButton;
    QGroupBox *GroupBox3;
    QLineEdit *Absorption;
    QLineEdit *Emission;
    QPushButton *MSZButton;
    TOthersideTempFrame *TOthersideTempFrame1;

    StructurePicker Picker = PickProjectStructure;
    Boundary Search;
    Boundary Template;
    // The chosen structure's group, kept from the picker.
    qint32 StructureGroup = -1;

    void SearchListButtonClick();
    void ReplaceListButtonClick();
    void MSZButtonClick();
    void DeleteButtonClick();
    void CreateButtonClick();

private:
    std::unique_ptr<Ui::TChangeCeilingForm> m_ui;
};
