#pragma once

#include "core/DBItem.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class THierarchy;

// What the bulk change needs of the subsystems above the shell's dialogs;
// the main window fills it. Each may be missing, and then that step is left
// out.
struct GeneraleChangeServices {
    // Adds to the list the building that holds a changed room, each building
    // once.
    std::function<void(DBItem &room, QList<Reference> &buildings)> AddBuildingReference;
    // Loads, recalculates and stores the buildings of the list; it is never
    // called with an empty list, which would mean every building.
    std::function<void(const QList<Reference> &buildings)> RecalculateBuildings;
    std::function<void()> RefreshChildWindows;
};

// One row of the kinds the dialog changes, in the order of the kind box: the
// item factory's type, and the container's item and group type codes.
struct GeneraleChangeKind {
    qint16 FactoryType;
    qint16 ItemType;
    qint16 GroupType;
};

// One row of the property table: the kind it belongs to (factory type), the
// code the item receives, and whether the cell is read as a number (else the
// text is passed on as typed).
struct GeneraleChangeProperty {
    qint16 FactoryType;
    qint16 Code;
    bool Number;
};

// How the dialog ended for the command that opened it.
struct GeneraleChangeOutcome {
    bool Ok = false;
    // At least one item was written back, also when the dialog was closed
    // with "Bezár" after changes were applied.
    bool Saved = false;
};

// "Általános adatcsere": sets chosen properties of many stored items of one
// kind of the open project at once. The user picks the kind, ticks items in
// the tree (or takes all of them) and types new values into the table,
// leaving the rows to keep empty. OK turns the filled rows into
// GeneralChangeItem records, hands them to each chosen item's
// DBItem::GeneralChange and stores the items that report a change; then the
// rounds (through the consistency checker), the buildings of changed rooms
// and the windows are brought up to date. The caller holds the change
// session around the dialog, so that its whole use is one undo step.
class TGeneraleChangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TGeneraleChangeForm(QWidget *owner, GeneraleChangeServices services = {});
    ~TGeneraleChangeForm() override;

    // Shows the dialog modally over the owner with its stored placement.
    static GeneraleChangeOutcome Execute(QWidget *owner, GeneraleChangeServices services);

    static const QList<GeneraleChangeKind> &Kinds();
    static const QList<GeneraleChangeProperty> &Properties();

    QComboBox *ItemType = nullptr;
    QRadioButton *AllButton = nullptr;
    QRadioButton *SelectedButton = nullptr;
    QTreeWidget *ItemView = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *ReverseSelectionItem = nullptr;
    QTableWidget *DataGrid = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;

    // The chosen row of Kinds(), -1 while none is chosen.
    int KindIndex = -1;
    // Whether Shift was held at the last mouse press in the tree.
    bool ShiftDown = false;
    std::unique_ptr<THierarchy> Hierarchy;
    // The records of the last OK.
    QList<GeneralChangeItem> Changes;
    // At least one item was written back.
    bool Saved = false;

    void ItemTypeChange();
    // A mouse press in the tree: remembers whether Shift was held.
    void ItemClick(Qt::KeyboardModifiers modifiers);
    void ItemDblClick();
    void ReverseSelectionItemClick();
    void HelpClick();
    void OKClick();

    void reject() override;

private:
    // Reads the grid into Changes; false, with the reason in the status bar,
    // when a number cannot be read.
    bool ReadChanges();
    // Changes and stores the chosen items and brings the dependent data up
    // to date; false, with the reason in the status bar, when the run
    // stopped on an error.
    bool ApplyChanges();

    GeneraleChangeServices m_services;
};
