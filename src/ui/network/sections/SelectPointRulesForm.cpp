/*
 * Edits an ordered rule list in place, using two catalogue trees as the source of names. The
 * vector m_rules is the truth and RuleList only its picture: a command changes the vector,
 * rebuilds the rows with FillRuleList and restores the selection with SelectRow, which also
 * refreshes the buttons. Row numbers therefore serve directly as vector indexes, and that holds
 * only while both have the same order. The vector belongs to the caller and must outlive the form.
 */
#include "SelectPointRulesForm.h"

#include "ui_SelectPointRulesForm.h"

#include "SectionFormHelpers.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/PointResistDBItem.h"
#include "storage/ProjektOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QAction>
#include <QDropEvent>
#include <QKeySequence>

namespace {

// The nodes last chosen in the two trees, for the program's run.
struct PointRulesTreeSelection {
    QString Resist;
    QString Tube;
};

// Returns a reference: OKButtonClick writes through it, and FillTrees reads it when a tree has no
// current node.
PointRulesTreeSelection &RememberedRuleNodes()
{
    return Program().Slot<PointRulesTreeSelection>();
}

// The catalogue name lies in the UserRole data of column 0, apart from the visible text. A missing
// node, or one without such data, gives an empty string, which the callers take as "nothing to
// use".
QString CatalogueNameOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

// The action belongs to the owner, and a click on the button triggers it, so button and action
// share one handler. The link carries clicks only; UpdateActions has to copy the enabled state to
// the button. A null button makes an action without one, as for AddAction.
QAction *BoundAction(QWidget *owner, QPushButton *button, const QString &name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(name);
    owner->addAction(action);
    if (button)
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return action;
}

} // namespace

TSelectPointRulesForm::TSelectPointRulesForm(QWidget *owner, std::vector<TPointTypeRuleItem> &rules)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TSelectPointRulesForm>()), m_rules(rules)
{
    m_ui->setupUi(this);
    RuleList = m_ui->RuleList;
    ResistTreeView = m_ui->ResistTreeView;
    TubeTreeView = m_ui->TubeTreeView;
    DeleteAction = BoundAction(this, m_ui->DeleteButton, QStringLiteral("DeleteAction"), m_ui->DeleteButton->text());
    MoveUp = BoundAction(this, m_ui->Button1, QStringLiteral("MoveUp"), m_ui->Button1->text());
    MoveDown = BoundAction(this, m_ui->Button2, QStringLiteral("MoveDown"), m_ui->Button2->text());
    AddAction = BoundAction(this, nullptr, QStringLiteral("AddAction"), QString::fromUtf8("Felvesz..."));
    // Added to the list and not to the form: the list's context menu is built from its own
    // actions, and the shortcut works only while the focus is in the list or its children.
    DeleteTubeDefinition = new QAction(QString::fromUtf8("Csőtípus törlése"), RuleList);
    DeleteTubeDefinition->setObjectName(QStringLiteral("DeleteTubeDefinition"));
    DeleteTubeDefinition->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    DeleteTubeDefinition->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    RuleList->addAction(DeleteTubeDefinition);
    RuleList->setContextMenuPolicy(Qt::ActionsContextMenu);
    FinishForm();
    RuleList->setColumnWidth(0, 100);
    for (int c = 1; c < 4; ++c)
        RuleList->setColumnWidth(c, 220);
    for (QTreeWidget *tree : {ResistTreeView, TubeTreeView}) {
        tree->setDragEnabled(true);
        tree->setDragDropMode(QAbstractItemView::DragOnly);
    }
    // An item view receives its drag and drop events at the viewport, so a filter on RuleList
    // itself would not see them.
    RuleList->viewport()->installEventFilter(this);

    FillRuleList();
    FillTrees();
    // Called by hand because the selection signal is connected only further down; without it the
    // buttons would start in the state the form file gives them.
    UpdateActions();

    connect(RuleList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(ResistTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { AddActionExecute(); });
    connect(AddAction, &QAction::triggered, this, [this] { AddActionExecute(); });
    connect(DeleteAction, &QAction::triggered, this, [this] { DeleteActionExecute(); });
    connect(MoveUp, &QAction::triggered, this, [this] { MoveUpExecute(); });
    connect(MoveDown, &QAction::triggered, this, [this] { MoveDownExecute(); });
    connect(DeleteTubeDefinition, &QAction::triggered, this, [this] { DeleteTubeDefinitionExecute(); });
    connect(m_ui->SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
    connect(m_ui->OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(m_ui->HelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
    // The listener refills the trees when the chooser's device set changes, and captures this
    // form, so the destructor must remove it by the number kept here.
    m_setListener = emitterforms::AddChooserSetListener([this] { FillTrees(); });
}

TSelectPointRulesForm::~TSelectPointRulesForm()
{
    emitterforms::RemoveChooserSetListener(m_setListener);
}

// The current names are read before the refill, since the fill replaces the nodes that hold them.
// A tree without a current name falls back to the node remembered from the last OK.
void TSelectPointRulesForm::FillTrees()
{
    const QString resist = CatalogueNameOf(ResistTreeView->currentItem());
    const QString tube = CatalogueNameOf(TubeTreeView->currentItem());
    emitterforms::FillCatalogueTree(ResistTreeView, DeviceDBType::PointResist,
                                    resist.isEmpty() ? RememberedRuleNodes().Resist : resist);
    emitterforms::FillCatalogueTree(TubeTreeView, DeviceDBType::Tube,
                                    tube.isEmpty() ? RememberedRuleNodes().Tube : tube);
}

void TSelectPointRulesForm::FillRuleList()
{
    RuleList->clear();
    for (const TPointTypeRuleItem &rule : m_rules)
        new QTreeWidgetItem(RuleList, rule.ListRowTexts());
}

// Gives -1 without a selection; the commands test for that before they index m_rules.
int TSelectPointRulesForm::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = RuleList->selectedItems();
    return selected.isEmpty() ? -1 : RuleList->indexOfTopLevelItem(selected.front());
}

// Row -1 matches no item, so the list ends up with nothing selected. The closing UpdateActions
// brings the buttons in line even when no selection signal came.
void TSelectPointRulesForm::SelectRow(int row)
{
    RuleList->clearSelection();
    if (QTreeWidgetItem *item = RuleList->topLevelItem(row)) {
        RuleList->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateActions();
}

void TSelectPointRulesForm::UpdateActions()
{
    const int row = SelectedRow();
    DeleteAction->setEnabled(row >= 0);
    DeleteTubeDefinition->setEnabled(row >= 0);
    MoveUp->setEnabled(row > 0);
    // With three rules the last row is 2, and 2 + 1 < 3 fails, so it cannot move down. The casts
    // to int keep the comparison with row signed.
    MoveDown->setEnabled(row >= 0 && row + 1 < int(m_rules.size()));
    m_ui->DeleteButton->setEnabled(DeleteAction->isEnabled());
    m_ui->Button1->setEnabled(MoveUp->isEnabled());
    m_ui->Button2->setEnabled(MoveDown->isEnabled());
}

void TSelectPointRulesForm::AddActionExecute()
{
    const QString name = CatalogueNameOf(ResistTreeView->currentItem());
    if (name.isEmpty())
        return;
    const PointResistDBItem *item = nullptr;
    try {
        // The lookup can raise or give null: an error is shown to the user, a null ends the
        // command quietly, and in both cases the list stays as it was.
        item = PointResistCache().Get(name);
    } catch (const std::exception &e) {
        ShowExclamation(this, sectionforms::ErrorText(e));
        return;
    }
    if (!item)
        return;
    // A new rule has only its family and fitting set; pipe type and reducer come later through
    // DropOnRule. It goes to the end of the order and is selected there, ready to be moved.
    TPointTypeRuleItem rule;
    rule.FamilyType = item->GetType();
    rule.PointType = name;
    m_rules.push_back(rule);
    FillRuleList();
    SelectRow(int(m_rules.size()) - 1);
}

void TSelectPointRulesForm::DeleteActionExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_rules.erase(m_rules.begin() + row);
    FillRuleList();
    // The selection stays at the same row, which now holds the next rule. Deleting row 2 of three
    // leaves two rules, and min(2, 1) selects row 1; an emptied list selects nothing.
    SelectRow(m_rules.empty() ? -1 : std::min(row, int(m_rules.size()) - 1));
}

void TSelectPointRulesForm::MoveUpExecute()
{
    const int row = SelectedRow();
    // The check repeats what UpdateActions expresses by disabling the action, because the method
    // is public and can be called directly.
    if (row <= 0)
        return;
    std::swap(m_rules[size_t(row)], m_rules[size_t(row - 1)]);
    FillRuleList();
    // The selection follows the moved rule, so repeated clicks carry the same rule on.
    SelectRow(row - 1);
}

void TSelectPointRulesForm::MoveDownExecute()
{
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= int(m_rules.size()))
        return;
    std::swap(m_rules[size_t(row)], m_rules[size_t(row + 1)]);
    FillRuleList();
    SelectRow(row + 1);
}

void TSelectPointRulesForm::DeleteTubeDefinitionExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_rules[size_t(row)].TubeType.clear();
    FillRuleList();
    SelectRow(row);
}

// The tree the node came from decides the field: the pipe tree sets TubeType, the other one
// ReducerType. A name already there is replaced.
bool TSelectPointRulesForm::DropOnRule(int row, bool fromTubeTree, const QTreeWidgetItem *node)
{
    const QString name = CatalogueNameOf(node);
    if (row < 0 || row >= int(m_rules.size()) || name.isEmpty())
        return false;
    (fromTubeTree ? m_rules[size_t(row)].TubeType : m_rules[size_t(row)].ReducerType) = name;
    FillRuleList();
    SelectRow(row);
    return true;
}

void TSelectPointRulesForm::SetButtonClick()
{
    // On OK the set's listeners, this dialog among them, fill their trees
    // again.
    emitterforms::EditChooserDeviceSet(this);
}

// Stores only the tree positions for the next opening; the rules themselves need no saving here. A
// tree without a current node stores an empty name.
void TSelectPointRulesForm::OKButtonClick()
{
    RememberedRuleNodes().Resist = CatalogueNameOf(ResistTreeView->currentItem());
    RememberedRuleNodes().Tube = CatalogueNameOf(TubeTreeView->currentItem());
    done(IDOK);
}

bool TSelectPointRulesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RuleList->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        // The cast holds for the three event types tested above, since Qt derives its drag-enter
        // and drag-move events from QDropEvent.
        auto *drop = static_cast<QDropEvent *>(event);
        auto *source = qobject_cast<QTreeWidget *>(drop->source());
        const bool fromTree = source == ResistTreeView || source == TubeTreeView;
        // The position is relative to the viewport, which is what itemAt expects.
        QTreeWidgetItem *target = RuleList->itemAt(drop->position().toPoint());
        // The dragged node is taken to be the current item of its source tree; the event's own
        // data is not read.
        const QTreeWidgetItem *node = fromTree ? source->currentItem() : nullptr;
        if (!fromTree || !target || CatalogueNameOf(node).isEmpty()) {
            // A drop onto the empty area below the rows does nothing.
            drop->ignore();
            return true;
        }
        // Enter and move events pass the same tests but only show that a drop is possible; the
        // rule changes on the drop alone. Returning true keeps the list's own drop handling out.
        if (event->type() == QEvent::Drop)
            DropOnRule(RuleList->indexOfTopLevelItem(target), source == TubeTreeView, node);
        drop->acceptProposedAction();
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}
