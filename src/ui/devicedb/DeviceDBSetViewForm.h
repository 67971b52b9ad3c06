#pragma once

#include "devicedb/core/DeviceDBHierarchy.h"

#include <QDialog>

#include <functional>
#include <memory>

class DeviceDBSet;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TTreeWidgetView;
namespace Ui {
class TDeviceDBSetViewForm;
}

// Edits a selection set: every item type with its groups and items, each
// ticked, partly ticked or not; all items or only the ticked ones; set files
// saved and loaded. The set changes only on OK, Save and Load.
class TDeviceDBSetViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 220;

    TDeviceDBSetViewForm(QWidget *owner, DeviceDBSet &set);
    ~TDeviceDBSetViewForm() override;

    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;
    QPushButton *Save;
    QPushButton *Load;
    QLabel *Label1;
    QTreeWidget *ItemView;
    QRadioButton *AllButton;
    QRadioButton *SelectedButton;

    // The set file chosen for saving or loading; empty when cancelled. The
    // dialogs are replaceable, so the form can be driven without them.
    std::function<QString(QWidget *owner, const QString &start)> ChooseSaveFile;
    std::function<QString(QWidget *owner, const QString &start)> ChooseLoadFile;

    bool ShiftDown = false;

    void ItemClick(Qt::KeyboardModifiers modifiers);
    bool CollapsAndExpandGroup() const { return !ShiftDown; }
    void ItemDblClick();
    void SelectedButtonClick();
    void OKClick();
    void SaveClick();
    void LoadClick();
    void HelpClick();

    // The check state of a node as the tree shows it (1, 2 or 3).
    int NodeState(const class QTreeWidgetItem *node) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowStates();
    void ReadSelection();

    std::unique_ptr<Ui::TDeviceDBSetViewForm> m_ui;
    DeviceDBSet &m_set;
    std::unique_ptr<TTreeWidgetView> m_view;
    TreeCheckStates m_states;
};

// Shows the set in the dialog; true on OK.
bool EditDeviceDBSet(QWidget *owner, DeviceDBSet &set);
