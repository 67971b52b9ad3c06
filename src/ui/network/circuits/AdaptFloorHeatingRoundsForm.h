#pragma once

#include "app/dialogs/KVDialog.h"

#include <QStringList>

#include <map>
#include <memory>

class FloorHeatingRound;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;
class TListViewWithHeader;
class THierarchy;
namespace Ui {
class TAdaptFloorHeatingRoundsForm;
}

// What one balancing run did: the circuits stored, those left as they were
// (they do not run in the mode), and when an error stopped it, the error
// and the circuits it did not reach (the one it stopped on first).
struct FloorHeatingBalanceResult {
    QStringList Changed;
    QStringList Unchanged;
    QString StoppedBy;
    QStringList NotReached;
    // Heating: each stored circuit whose fields leave a room it feeds below
    // what the room needs of them, with the rooms and both figures.
    std::map<QString, QStringList> Short{};
};

// Balances the project's floor-heating and cooling circuits: each chosen
// circuit gets the temperature drop, and with it the mass flow, at which its
// pressure loss meets one target, is brought in line with its rooms and
// stored. The circuits are chosen in a tree of their groups, one by one,
// group by group or by the pair of connection points that feeds them. The
// command that opens it holds one change session for its whole life, so
// that everything it stores is one undo step.
class TAdaptFloorHeatingRoundsForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 166;

    explicit TAdaptFloorHeatingRoundsForm(QWidget *owner);
    ~TAdaptFloorHeatingRoundsForm() override;

    void FillList();
    void ModifyButtonClick();
    void SelectByConnectionsClick();
    void ItemViewDblClick();
    void AllButtonClick() { FillList(); }
    void ReverseSelectionItemClick();

    // A chosen circuit was found in the project by a balancing run.
    bool Modified = false;
    // What the last balancing run did.
    FloorHeatingBalanceResult LastResult;
    // Whether Shift was held at the last mouse press in the tree.
    bool ShiftDown = false;

    QTreeWidget *ItemView = nullptr;
    QRadioButton *AllButton = nullptr;
    QRadioButton *SelectedButton = nullptr;
    QComboBox *Connections = nullptr;
    QPushButton *SelectByConnections = nullptr;
    TListViewWithHeader *ItemList = nullptr;
    // Below the list: the circuits the last run left below a room's need,
    // with the rooms and both figures; hidden when there are none.
    QLabel *ShortRooms = nullptr;
    QRadioButton *Heating = nullptr;
    QRadioButton *Cooling = nullptr;
    QLineEdit *DesignedPressureLoss = nullptr;
    QPushButton *ModifyButton = nullptr;
    QPushButton *ExitButton = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *ReverseSelectionItem = nullptr;

    void done(int result) override;

private:
    // The circuit of a tree node from the project; false when it is gone.
    bool LoadNode(const QTreeWidgetItem *node, FloorHeatingRound &round, bool withPaths) const;
    bool Included(const QTreeWidgetItem *node) const;
    QList<QTreeWidgetItem *> CircuitNodes() const;

    std::unique_ptr<Ui::TAdaptFloorHeatingRoundsForm> m_ui;
    std::unique_ptr<THierarchy> m_hierarchy;
    bool m_initialised = false;
};

// The message after a balancing run: the count of stored circuits, the
// circuits that leave a room below its need, and when an error stopped the
// run, what it stored and what it did not.
QString FloorHeatingBalanceReport(const FloorHeatingBalanceResult &result);
// "circuit: room and both figures", one line per room the run left below
// its need, in the order the circuits were stored.
QStringList FloorHeatingShortLines(const FloorHeatingBalanceResult &result);

// The wizard for the Tools menu command; true when it stored circuits.
bool RunAdaptFloorHeatingRoundsForm(QWidget *owner, bool &modified);
