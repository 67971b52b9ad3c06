/*
 * Edits the caller's vector of resistances through two views: a list that mirrors the vector row
 * for row, and a tree of catalogue items from which new entries are taken. The action methods
 * change the vector first and then call FillList, which redraws the rows and ends in UpdateActions
 * to enable or disable the actions. A row number is used directly as a vector index, so the list
 * has to follow the vector after a change in size. The text of the current tree node is kept in
 * the program state from one opening to the next.
 */
#include "SelectResistsForm.h"

#include "widgets/TreeViewHelpers.h"
#include "ui_SelectResistsForm.h"

#include "ResistModifyForm.h"
#include "UniqueResistModifyForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "widgets/ControlHelpers.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "hydraulics/network/Resist.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DeviceDBStore.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The text of the tree node that was selected when the dialog last closed,
// for the program's run.
struct SelectResistsRememberedNode {
    QString Value;
};

// Item nodes carry their catalogue name; group nodes nothing.
constexpr int SelectResistsNameRole = Qt::UserRole;

// Leaves the tree empty when there is no device database, when it holds no hierarchy record for
// resistances, or when loading that record throws. Unique resistances can still be entered then,
// since that path does not touch the tree.
void SelectResistsFillTree(QTreeWidget *tree)
{
    tree->clear();
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    if (!store ||
        !store->FindItem(qint16(DeviceDBType::Resist | DeviceDBHierarchy::HierarchyBit), QStringLiteral("Hierarchy")))
        return;
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(DeviceDBType::Resist);
    try {
        hierarchy.Load(*store);
    } catch (const std::exception &) {
        return;
    }
    // Only names that ComboNames returns get a node. Names and paths are read with the same index
    // i, so the full hierarchy is walked and unwanted entries are skipped inside the loop.
    const QStringList shown = hierarchy.ComboNames(false, false);
    for (int i = 0; i < hierarchy.Count(); ++i) {
        const QString name = hierarchy.Names().at(i);
        if (!shown.contains(name))
            continue;
        QTreeWidgetItem *parent = GroupNodeOfPath(tree, hierarchy.Paths().value(i), SelectResistsNameRole);
        // Without a group node for the path the item goes to the top level of the tree.
        QTreeWidgetItem *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, name);
        // AddActionExecute and UpdateActions test this role and not the visible text, so a node
        // without it can be selected but not added.
        node->setData(0, SelectResistsNameRole, name);
    }
    tree->expandAll();
}

// Every node in tree order.
QList<QTreeWidgetItem *> SelectResistsNodes(QTreeWidget *tree)
{
    // The iterator also visits children of collapsed nodes, so the search reaches them as well.
    // The flat list lets it go on from an index.
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << *it;
    return nodes;
}

} // namespace

// The order of the steps matters: the widget pointers are set before they are used, the actions
// exist before FillList runs, because its closing UpdateActions dereferences them, and the signals
// of both views are connected last, so that filling and restoring the selection call no handler.
TSelectResistsForm::TSelectResistsForm(QWidget *owner, std::vector<TResist> &resists)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TSelectResistsForm>()), m_resists(resists)
{
    m_ui->setupUi(this);
    ResistsList = m_ui->ResistsList;
    ResistTreeView = m_ui->ResistTreeView;
    SearchText = m_ui->SearchText;
    ModifyButton = m_ui->ModifyButton;
    UniqueButton = m_ui->UniqueButton;
    DeleteButton = m_ui->DeleteButton;
    AddButton = m_ui->AddButton;
    SearchButton = m_ui->SearchButton;
    OKButton = m_ui->OKButton;
    CancelButton = m_ui->CancelButton;
    FinishForm();

    TListHeader *header = ResistsList->Header();
    header->setObjectName(QStringLiteral("ListHeader1"));
    header->SetFormatName(QStringLiteral("ResistItemsTitle"));
    header->RegistryName = QStringLiteral("HydraulicResists");
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : std::initializer_list<QWidget *>{ResistsList, header, ResistTreeView}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    header->StyleChanged();
    // Loaded before the first FillList, which builds its cells from the header's Format.
    header->LoadFromRegistry(ProductKeyName());
    // A changed column set alters which texts a row needs, so the rows are made anew.
    header->OnClick = [this] {
        if (ResistsList->Header()->ChangeColumnsPropertis())
            FillList(true);
    };
    ResistsList->setRootIsDecorated(false);
    ResistsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResistsList->setSelectionMode(QAbstractItemView::SingleSelection);
    ResistsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A Qt view does not take ownership of its delegate, so the list is passed to it as parent.
    ResistsList->setItemDelegate(new TColoredSubItemDelegate(ResistsList));
    ResistTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Action is a reference to the form's own pointer, so the assignment in the loop sets
    // ModifyAction and the others, which are null until then.
    const struct {
        QAction *&Action;
        const char *Name;
        QPushButton *Button;
        void (TSelectResistsForm::*Run)();
    } actions[] = {{ModifyAction, "ModifyAction", ModifyButton, &TSelectResistsForm::ModifyActionExecute},
                   {UniqueAction, "UniqueAction", UniqueButton, &TSelectResistsForm::UniqueActionExecute},
                   {DeleteAction, "DeleteAction", DeleteButton, &TSelectResistsForm::DeleteActionExecute},
                   {AddAction, "AddAction", AddButton, &TSelectResistsForm::AddActionExecute}};
    for (const auto &a : actions) {
        a.Action = new QAction(a.Button->text(), this);
        a.Action->setObjectName(QLatin1String(a.Name));
        connect(a.Action, &QAction::triggered, this, a.Run);
        connect(a.Button, &QPushButton::clicked, a.Action, &QAction::trigger);
        QPushButton *button = a.Button;
        QAction *action = a.Action;
        // The button follows its action, so UpdateActions has to set the state of the action only.
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    }

    FillList(true);
    FillTree();
    // The match is by text and stops at the first hit in tree order, so of two nodes with equal
    // text the upper one becomes current. A group's text counts too.
    const QString remembered = Program().Slot<SelectResistsRememberedNode>().Value;
    if (!remembered.isEmpty())
        for (QTreeWidgetItem *node : SelectResistsNodes(ResistTreeView))
            if (node->text(0) == remembered) {
                ResistTreeView->setCurrentItem(node);
                break;
            }
    UpdateActions();

    connect(ResistsList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(ResistsList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyActionExecute(); });
    connect(ResistTreeView, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(ResistTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { AddActionExecute(); });
    connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TSelectResistsForm::~TSelectResistsForm() = default;

void TSelectResistsForm::FillTree()
{
    SelectResistsFillTree(ResistTreeView);
}

// Without a rebuild the row items stay and only their texts change, which keeps the selection
// after a modification. A differing row count forces the rebuild: with 3 rows and 4 resistances,
// topLevelItem(3) would be null and the loop below would dereference it.
void TSelectResistsForm::FillList(bool rebuild)
{
    const TListHeaderFormat &format = ResistsList->Header()->Format;
    if (!rebuild && ResistsList->topLevelItemCount() != int(m_resists.size()))
        rebuild = true;
    if (rebuild) {
        ResistsList->clear();
        ResistsList->horizontalScrollBar()->setValue(0);
        for (size_t i = 0; i < m_resists.size(); ++i)
            new QTreeWidgetItem(ResistsList);
    }
    for (size_t i = 0; i < m_resists.size(); ++i) {
        TListItem cells;
        m_resists[i].FillListItem(cells, &format);
        QTreeWidgetItem *row = ResistsList->topLevelItem(int(i));
        // Blanked first, so that a column for which the new texts hold nothing does not keep its
        // old content.
        for (int c = 0; c < row->columnCount(); ++c)
            row->setText(c, QString());
        ResistsList->SetRowTexts(row, QStringList{cells.Caption} + cells.SubItems);
    }
    UpdateActions();
}

// Gives -1 when nothing is selected. The list is in single selection mode, so the first selected
// item is the only one.
int TSelectResistsForm::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = ResistsList->selectedItems();
    return selected.isEmpty() ? -1 : ResistsList->indexOfTopLevelItem(selected.front());
}

// A row of -1 or one past the end leaves the list with no selection.
void TSelectResistsForm::SelectRow(int row)
{
    ResistsList->clearSelection();
    if (QTreeWidgetItem *item = row >= 0 ? ResistsList->topLevelItem(row) : nullptr) {
        ResistsList->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateActions();
}

// Modify and delete depend on the selected list row, add on the current tree node. UniqueAction
// needs neither and is left alone.
void TSelectResistsForm::UpdateActions()
{
    const bool row = SelectedRow() >= 0;
    ModifyAction->setEnabled(row);
    DeleteAction->setEnabled(row);
    const QTreeWidgetItem *node = ResistTreeView->currentItem();
    AddAction->setEnabled(node && node->data(0, SelectResistsNameRole).isValid());
}

void TSelectResistsForm::ModifyActionExecute()
{
    const int row = SelectedRow();
    if (row < 0 || size_t(row) >= m_resists.size())
        return;
    // The result is not looked at, because the catalogue dialog writes into the resistance on a
    // size change too; the row is redrawn even after a cancel.
    ModifyResist(this, m_resists[size_t(row)]);
    FillList(false);
}

// The dialog works on a local resistance that is appended only after OK, so a cancel leaves the
// vector as it was.
void TSelectResistsForm::UniqueActionExecute()
{
    TResist resist;
    TUniqueResistModifyForm form(this, resist);
    if (form.RunPlaced() != IDOK)
        return;
    m_resists.push_back(resist);
    FillList(true);
}

void TSelectResistsForm::AddActionExecute()
{
    const QTreeWidgetItem *node = ResistTreeView->currentItem();
    if (!node || !node->data(0, SelectResistsNameRole).isValid())
        return;
    TResist resist;
    // Set before the dialog is made, because the dialog shows the item's name and catalogue
    // values.
    resist.SetCatalogueItem(node->data(0, SelectResistsNameRole).toString());
    TResistModifyForm form(this, resist);
    if (form.RunPlaced() != IDOK)
        return;
    m_resists.push_back(resist);
    FillList(true);
}

void TSelectResistsForm::DeleteActionExecute()
{
    const int row = SelectedRow();
    if (row < 0 || size_t(row) >= m_resists.size())
        return;
    const QString question = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_WANTITEMDELETE")),
                                        {m_resists[size_t(row)].Name});
    if (ShowMessageBox(this, question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_resists.erase(m_resists.begin() + row);
    FillList(true);
    // The selection stays at the same place or moves to the new last row. Deleting row 2 of 3
    // leaves 2 rows, and min(2, 1) selects row 1; deleting row 0 selects the row that moved up to
    // 0.
    SelectRow(m_resists.empty() ? -1 : std::min(row, int(m_resists.size()) - 1));
}

// Finds the next node whose text contains the wanted text, ignoring case. The search starts behind
// the current node, so with node 4 current it begins at 5 and pressing the button again steps to
// the next hit. It ends at the last node, and without a hit the current node stays.
void TSelectResistsForm::SearchButtonClick()
{
    const QString wanted = SearchText->text().toUpper();
    if (wanted.isEmpty())
        return;
    const QList<QTreeWidgetItem *> nodes = SelectResistsNodes(ResistTreeView);
    const qsizetype start = ResistTreeView->currentItem() ? nodes.indexOf(ResistTreeView->currentItem()) + 1 : 0;
    for (qsizetype i = start; i < nodes.size(); ++i)
        if (nodes[i]->text(0).toUpper().contains(wanted)) {
            ResistTreeView->setCurrentItem(nodes[i]);
            ResistTreeView->scrollToItem(nodes[i]);
            return;
        }
}

void TSelectResistsForm::done(int result)
{
    // A cancel that the user does not confirm returns here, and the dialog stays open.
    if (result != IDOK && !ConfirmDialogCancel())
        return;
    // Remembered after OK and after a confirmed cancel alike. With no current node the text stored
    // earlier is kept.
    if (const QTreeWidgetItem *node = ResistTreeView->currentItem())
        Program().Slot<SelectResistsRememberedNode>().Value = node->text(0);
    TKVDialog::done(result);
}
