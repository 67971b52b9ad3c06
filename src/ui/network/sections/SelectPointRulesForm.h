#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>
#include <vector>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPointTypeRuleItem;
namespace Ui {
class TSelectPointRulesForm;
}

// The ordered rules by which the network points choose their fittings: a
// fitting of the point-element catalogue, perhaps for one pipe type only,
// with its reducer. Every change acts on the rule list at once; the project
// options dialog that opens it edits a copy of its options.
class TSelectPointRulesForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 108;

    TSelectPointRulesForm(QWidget *owner, std::vector<TPointTypeRuleItem> &rules);
    ~TSelectPointRulesForm() override;

    void FillRuleList();
    void UpdateActions();
    void AddActionExecute();
    void DeleteActionExecute();
    void MoveUpExecute();
    void MoveDownExecute();
    void DeleteTubeDefinitionExecute();
    // A node of one of the trees dropped on a rule: a pipe type restricts
    // it, a point element becomes its reducer. False when nothing changed.
    bool DropOnRule(int row, bool fromTubeTree, const QTreeWidgetItem *node);
    void SetButtonClick();
    void OKButtonClick();

    QTreeWidget *RuleList = nullptr;
    QTreeWidget *ResistTreeView = nullptr;
    QTreeWidget *TubeTreeView = nullptr;
    QAction *AddAction = nullptr;
    QAction *DeleteAction = nullptr;
    QAction *MoveUp = nullptr;
    QAction *MoveDown = nullptr;
    QAction *DeleteTubeDefinition = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int SelectedRow() const;
    void SelectRow(int row);
    void FillTrees();

    std::unique_ptr<Ui::TSelectPointRulesForm> m_ui;
    std::vector<TPointTypeRuleItem> &m_rules;
    int m_setListener = -1;
};
