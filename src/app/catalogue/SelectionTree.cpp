/*
 * Runs a tick-box tree in which the user picks items for export, deletion or import. The tree view
 * turns mouse, drag and edit events into calls on the form, which holds the shared state: mode,
 * Shift flag, drag node, popup node and iterator cursor. Two factory functions fill the tree, one
 * from the data container and one from a clipboard stream, and leave tick states and clash checks
 * to THierarchy. OKClick fixes the choice and resets the cursor, so the iterators that hand out
 * the chosen items are meant to run after it and while the tree stays unchanged.
 */
#include "SelectionTree.h"

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"

#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// A type of its own, because Program().Slot is selected by type: another std::function with the
// same signature stored there directly would share the slot.
struct SectionNamePromptSlot {
    SectionNamePrompt Value;
};

// Returns a reference, so SetSectionNamePrompt can replace the stored function and RenameExecute
// can test whether one is installed.
SectionNamePrompt &SectionPrompt()
{
    return Program().Slot<SectionNamePromptSlot>().Value;
}

// Equality follows the collation of the locale, not a plain comparison of code units. Every name
// clash within the tree is decided here, so changing it changes which groups merge on import and
// which renames are refused.
bool SameText(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b) == 0;
}

// A child of the parent of the same sort (group or item) with that text,
// other than the node itself.
QTreeWidgetItem *SiblingNamed(QTreeWidgetItem *parent, bool group, const QString &text,
                              const QTreeWidgetItem *except = nullptr)
{
    // A top-level node has no parent, so it has no siblings to clash with.
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        // A group and an item may carry the same text under one parent; only two nodes of the same
        // sort clash.
        if (child != except && THierarchy::IsGroupNode(child) == group && SameText(child->text(0), text))
            return child;
    }
    return nullptr;
}

// A name as the container will keep it: no path separator, at most 32
// characters.
QString ContainerName(QString name)
{
    // One character replaces one character, so the length stays the same and the cut below works
    // on the final text: "A\B" becomes "A_B".
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name.left(TExportForm::MaxNameLength);
}

// Two items that come out with the same name once cut would overwrite each
// other when stored: the later one gets a number.
QString UniqueItemName(QTreeWidgetItem *parent, const QString &name)
{
    // The first item with a name keeps it unchanged; only later ones go through the numbering.
    if (!SiblingNamed(parent, false, name))
        return name;
    // Ends because the parent has a finite number of children and each n gives a different text.
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The name is shortened to make room for the suffix, so the result stays within the limit
        // and the number is not cut off. With a 32-character name, " (2)" takes 4 characters and
        // 28 of the name remain; from " (10)" on, 27 remain.
        const QString candidate = name.left(TExportForm::MaxNameLength - suffix.size()) + suffix;
        if (!SiblingNamed(parent, false, candidate))
            return candidate;
    }
}

// The walk starts at the node itself, so a node counts as below itself. ItemViewDragOver relies on
// this to refuse dropping a group onto itself.
bool IsBelow(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    for (const QTreeWidgetItem *a = node; a; a = a->parent())
        if (a == ancestor)
            return true;
    return false;
}

// In-place editing: at most 32 characters can be typed, and the form decides
// whether the new text is taken.
class RenameDelegate : public QStyledItemDelegate {
public:
    // The view becomes the delegate's QObject parent and deletes it; setItemDelegate does not take
    // ownership.
    RenameDelegate(TSelectionTreeView *view, TExportForm *form) : QStyledItemDelegate(view), m_view(view), m_form(form)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class picks the editor, so the limit is set only if that editor is a line edit.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(TExportForm::MaxNameLength);
        return editor;
    }

    // Writes nothing to the model. The text goes to ItemViewEdited, which sets it on the node if
    // it passes the checks; otherwise the node simply keeps its old text. Calling the base method
    // here would bypass those checks.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *node = m_view->ItemOf(index);
        if (line && node)
            m_form->ItemViewEdited(node, line->text());
    }

private:
    TSelectionTreeView *m_view;
    TExportForm *m_form;
};

} // namespace

SectionNamePrompt SetSectionNamePrompt(SectionNamePrompt prompt)
{
    // The old prompt is moved out before the new one is stored, so the caller can put it back
    // later. Passing an empty function switches the prompt off.
    SectionNamePrompt previous = std::move(SectionPrompt());
    SectionPrompt() = std::move(prompt);
    return previous;
}

// ---------------------------------------------------------------------------

TSelectionTreeView::TSelectionTreeView(TExportForm *form) : QTreeWidget(form), m_form(form)
{
    setObjectName(QStringLiteral("ItemView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setMinimumSize(300, 200);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new RenameDelegate(this, form));
}

QTreeWidgetItem *TSelectionTreeView::CheckBoxAt(const QPoint &position) const
{
    QTreeWidgetItem *node = itemAt(position);
    // A node without check-state data shows no box, so a click on it is handled as a click on the
    // text.
    if (!node || !node->data(0, Qt::CheckStateRole).isValid())
        return nullptr;
    const QModelIndex index = indexFromItem(node, 0);
    // The style computes the box position from the item's layout, so the option has to describe
    // the row: its rectangle, text, the presence of a check indicator and the state. The rectangle
    // is in viewport coordinates, like the position.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = node->text(0);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = node->checkState(0);
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    return box.contains(position) ? node : nullptr;
}

void TSelectionTreeView::mousePressEvent(QMouseEvent *event)
{
    m_onCheckBox = false;
    if (event->button() == Qt::LeftButton) {
        if (QTreeWidgetItem *node = CheckBoxAt(event->position().toPoint())) {
            m_onCheckBox = true;
            // Called first so that ShiftDown and the drag arming are updated for this press too.
            // In import mode it may also take the node as DragNode, which is why that is cleared
            // right afterwards.
            m_form->ItemViewMouseDown(event->button(), event->modifiers(), false, event->position().toPoint());
            m_form->DragNode = nullptr;
            setCurrentItem(node);
            m_form->ItemViewCheckBoxClick(node);
            // Returns without calling the base class, which would otherwise begin its own handling
            // of the press: selection, drag or edit.
            event->accept();
            return;
        }
    }
    // Has to come before setDragEnabled, which reads the DragNode set here, and before the base
    // handler, which acts on the drag setting.
    m_form->ItemViewMouseDown(event->button(), event->modifiers(), false, event->position().toPoint());
    // A drag starts only from the node the form has taken for it.
    setDragEnabled(m_form->Mode == TExportForm::ImportMode && m_form->DragNode);
    QTreeWidget::mousePressEvent(event);
}

void TSelectionTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class never saw the press on the box, so the matching release is kept from it as
    // well.
    if (m_onCheckBox) {
        m_onCheckBox = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void TSelectionTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair has toggled the box already.
    if (event->button() == Qt::LeftButton && CheckBoxAt(event->position().toPoint())) {
        // Set again because the release after the first click has cleared it, and a second release
        // follows the double-click.
        m_onCheckBox = true;
        event->accept();
        return;
    }
    // Updates ShiftDown before it is read below; the double-click argument keeps this press from
    // choosing a drag node.
    m_form->ItemViewMouseDown(event->button(), event->modifiers(), true, event->position().toPoint());
    // With Shift the double-click ticks a group without opening or closing it.
    setExpandsOnDoubleClick(!m_form->ShiftDown);
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        m_form->ItemViewDblClick();
}

void TSelectionTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that began in this tree are let in; data from other widgets or programs is
    // refused here and again on move and drop.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSelectionTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // Asked again on each move, so the drop is offered only while the pointer is over a group that
    // may take the dragged node.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    if (event->source() == this && m_form->ItemViewDragOver(target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSelectionTreeView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    m_form->ItemViewDragDrop(itemAt(event->position().toPoint()));
    // The form has moved the nodes itself; the view must not remove any.
    event->setDropAction(Qt::CopyAction);
    // Plain accept() keeps the copy action set above; acceptProposedAction() would put the
    // proposed move back, and the view would then remove the dragged rows.
    event->accept();
}

void TSelectionTreeView::startDrag(Qt::DropActions supportedActions)
{
    // Blocks until the drag is over, so ItemViewEndDrag runs after dropEvent has moved the node,
    // and also after a cancelled drag.
    QTreeWidget::startDrag(supportedActions);
    m_form->ItemViewEndDrag();
}

// ---------------------------------------------------------------------------

TExportForm::TExportForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TExportForm"));
    // Only export keeps this prefix: CreateForExport appends the title to it, while delete and
    // import set a caption of their own.
    setWindowTitle(QStringLiteral("Export - "));

    AllPanel = new QWidget(this);
    AllPanel->setObjectName(QStringLiteral("AllPanel"));
    auto *itemsLabel = new QLabel(Languages().TextOrKey(QStringLiteral("IDS_SELECTIONITEMS")), AllPanel);
    itemsLabel->setObjectName(QStringLiteral("Label1"));
    AllButton = new QRadioButton(QStringLiteral("Mind"), AllPanel);
    AllButton->setObjectName(QStringLiteral("AllButton"));
    // The two buttons share AllPanel as parent, which makes them exclusive. Ticking a node checks
    // SelectedButton and thereby clears this one, so OKClick no longer takes all items.
    AllButton->setChecked(true);
    SelectedButton = new QRadioButton(Languages().TextOrKey(QStringLiteral("IDS_ONLYSELECTEDITEMS")), AllPanel);
    SelectedButton->setObjectName(QStringLiteral("SelectedButton"));
    auto *allRow = new QHBoxLayout(AllPanel);
    allRow->setContentsMargins(0, 0, 0, 0);
    allRow->addWidget(itemsLabel);
    allRow->addWidget(AllButton);
    allRow->addWidget(SelectedButton);
    allRow->addStretch();

    ItemView = new TSelectionTreeView(this);

    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *shiftHint = new QLabel(
        Languages().TextOrKey(QStringLiteral("IDS_SHIFTGROUPSELECTHINT")), Panel6);
    shiftHint->setObjectName(QStringLiteral("Label2"));
    shiftHint->setWordWrap(true);
    auto *hintRow = new QHBoxLayout(Panel6);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->addWidget(shiftHint);

    DetailedPanel = new QWidget(this);
    DetailedPanel->setObjectName(QStringLiteral("DetailedPanel"));
    EnabledDetailed = new QCheckBox(Languages().TextOrKey(QStringLiteral("IDS_SELECTIONDETAILED")), DetailedPanel);
    EnabledDetailed->setObjectName(QStringLiteral("EnabledDetailed"));
    auto *detailedRow = new QHBoxLayout(DetailedPanel);
    detailedRow->setContentsMargins(0, 0, 0, 0);
    detailedRow->addWidget(EnabledDetailed);
    GraphicsPanel = new QWidget(this);
    GraphicsPanel->setObjectName(QStringLiteral("GraphicsPanel"));
    EnabledGraphics = new QCheckBox(Languages().TextOrKey(QStringLiteral("IDS_SELECTIONWITHDIAGRAMS")), GraphicsPanel);
    EnabledGraphics->setObjectName(QStringLiteral("EnabledGraphics"));
    auto *graphicsRow = new QHBoxLayout(GraphicsPanel);
    graphicsRow->setContentsMargins(0, 0, 0, 0);
    graphicsRow->addWidget(EnabledGraphics);

    // Sets the three button pointers, so it has to run before the connections below.
    auto *buttons = CreateOkCancelHelpRow(this, QStringLiteral("Elvet"), OK, Cancel, Help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AllPanel);
    layout->addWidget(ItemView, 1);
    layout->addWidget(Panel6);
    layout->addWidget(DetailedPanel);
    layout->addWidget(GraphicsPanel);
    layout->addLayout(buttons);

    CreateGroup = new QAction(Languages().TextOrKey(QStringLiteral("IDS_SELECTIONCREATEGROUP")), this);
    CreateGroup->setObjectName(QStringLiteral("CreateGroup"));
    CreateGroup->setToolTip(Languages().TextOrKey(QStringLiteral("IDS_CATALOGUECREATEGROUPHINT")));
    Rename = new QAction(Languages().TextOrKey(QStringLiteral("IDS_CATALOGUERENAME")), this);
    Rename->setObjectName(QStringLiteral("Rename"));
    Rename->setToolTip(Languages().TextOrKey(QStringLiteral("IDS_CATALOGUERENAMEITEMHINT")));
    ReverseSelectionItem = new QAction(Languages().TextOrKey(QStringLiteral("IDS_REVERSESELECTION")), this);
    ReverseSelectionItem->setObjectName(QStringLiteral("ReverseSelectionItem"));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(CreateGroup);
    PopupMenu->addAction(Rename);
    PopupMenu->addAction(ReverseSelectionItem);
    ItemView->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(OK, &QPushButton::clicked, this, &TExportForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TExportForm::reject);
    connect(Help, &QPushButton::clicked, this, &TExportForm::HelpClick);
    connect(CreateGroup, &QAction::triggered, this, &TExportForm::CreateGroupExecute);
    connect(Rename, &QAction::triggered, this, &TExportForm::RenameExecute);
    connect(ReverseSelectionItem, &QAction::triggered, this, &TExportForm::ReverseSelectionItemClick);
    connect(ItemView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Enables the actions for PopupNode, which the right-button press recorded. Outside import
        // mode that node is null, so creating a group and renaming stay disabled.
        PopupMenuPopup();
        PopupMenu->popup(ItemView->viewport()->mapToGlobal(at));
    });

    TranslateForm(Languages(), this);
}

// Defined here, where THierarchy is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
TExportForm::~TExportForm() = default;

void TExportForm::reject()
{
    // Escape and closing the window also end up here, so each way of cancelling returns IDCANCEL
    // and not Qt's own rejected code.
    done(IDCANCEL);
}

TExportForm *TExportForm::CreateForExport(QWidget *owner, qint16 mode, const QString &title, qint16 itemTypeCode,
                                          qint16 groupTypeCode, TDataModuleForm *container)
{
    // Held by a unique_ptr until the end, so an exception while the tree is filled frees the
    // half-built form. The caller receives a plain pointer.
    auto form = std::make_unique<TExportForm>(owner);
    form->Container = container;
    form->ItemTypeCode = itemTypeCode;
    form->GroupTypeCode = groupTypeCode;
    form->setWindowTitle(form->windowTitle() + title);
    form->ShiftDown = false;
    form->Mode = mode;
    if (mode == DeleteMode) {
        form->setWindowTitle(Languages().TextOrKey(QStringLiteral("IDS_DELETETITLE")) + title);
        form->GraphicsPanel->hide();
        form->DetailedPanel->hide();
    }
    form->DragNode = nullptr;
    form->PopupNode = nullptr;
    form->Hierarchy = std::make_unique<THierarchy>(form->ItemView);

    QFont font = form->ItemView->font();
    ListFontAttributes(ListFontAttributes::ListFont, true).AssignToFont(font, false);
    form->ItemView->setFont(font);

    // Without a container the tree stays empty. Otherwise the groups come first, because adding
    // the items needs the root that FillGroupTree returns.
    if (container) {
        TTreeWidgetView view(form->ItemView);
        const int root = container->FillGroupTree(title, groupTypeCode, view, true);
        container->AddItemsToTree(itemTypeCode, view, root);
    }
    THierarchy::SetAllStates(form->ItemView, THierarchy::Unchecked);
    // Sorting is switched on only after filling, so nodes do not change places while they are
    // being inserted.
    form->ItemView->setSortingEnabled(true);
    form->ItemView->sortByColumn(0, Qt::AscendingOrder);
    return form.release();
}

TExportForm *TExportForm::CreateForImport(QWidget *owner, TClipboardStream &stream, const QString &title,
                                          qint16 itemTypeCode, qint16 groupTypeCode, TDataModuleForm *container)
{
    auto form = std::make_unique<TExportForm>(owner);
    form->Container = container;
    form->ItemTypeCode = itemTypeCode;
    form->GroupTypeCode = groupTypeCode;
    form->setWindowTitle(Languages().TextOrKey(QStringLiteral("IDS_IMPORTTITLE")) + title);
    form->ShiftDown = false;
    form->Mode = ImportMode;
    form->ReverseSelectionItem->setVisible(false);
    form->HelpContext = 113;
    form->DragNode = nullptr;
    form->PopupNode = nullptr;
    form->ItemView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Unlike in export, the hierarchy also gets the container and both type codes.
    form->Hierarchy = std::make_unique<THierarchy>(form->ItemView, container, groupTypeCode, itemTypeCode);
    form->DragArmed = true;
    form->AllPanel->hide();
    form->GraphicsPanel->hide();
    form->DetailedPanel->hide();
    QFont font = form->ItemView->font();
    ListFontAttributes(ListFontAttributes::ListFont, true).AssignToFont(font, false);
    form->ItemView->setFont(font);
    form->ItemView->setDragDropMode(QAbstractItemView::InternalMove);

    form->ItemView->clear();
    auto *root = new QTreeWidgetItem(form->ItemView);
    root->setText(0, title);
    // Groups in an import tree carry 1 as node data, whether made here, from a path or by
    // CreateGroupExecute. Items carry their negated stream position instead.
    THierarchy::SetNodeData(root, 1);

    QString path;
    QString name;
    qint32 position = 0;
    for (;;) {
        // Returns where the item's block ends and fills in the path, the name and the start of the
        // body. With position 500 and a result of 620, the item is stored under 500 and reading
        // goes on at 620. A negative result ends the list.
        const qint32 next = stream.ReadItemHeader(path, name, position);
        // A block end before the item's own bytes would read the same
        // header again without end: damaged data ends the list.
        if (next < 0 || next < position)
            break;
        stream.SeekNative(next);
        QTreeWidgetItem *node = root;
        // Each pass takes the first part off the path and goes one level down. For "A\nB" it finds
        // or creates A under the root, then B under A, and the item lands in B.
        while (!path.isEmpty()) {
            const QString part = ContainerName(SplitFirstPathPart(path, QLatin1Char('\n')));
            // Empty parts are skipped, so "A\n\nB" leads to the same group as "A\nB".
            if (part.isEmpty())
                continue;
            // Looked up by the adjusted name, so parts that become equal after cutting or
            // replacing share one group.
            QTreeWidgetItem *child = SiblingNamed(node, true, part);
            if (!child) {
                child = new QTreeWidgetItem(node);
                child->setText(0, part);
                THierarchy::SetNodeData(child, 1);
            }
            node = child;
        }
        auto *item = new QTreeWidgetItem(node);
        // The new node is already a child here, but its text is still empty, so it does not clash
        // with its own non-empty name.
        item->setText(0, UniqueItemName(node, DBItem::TreeText(itemTypeCode, ContainerName(name))));
        // NextCheckedItemPosition reverses the sign: a body at 500 is stored as -500 and handed
        // out as 500.
        THierarchy::SetNodeData(item, -position);
    }

    THierarchy::SetAllStates(form->ItemView, THierarchy::Unchecked);
    for (QTreeWidgetItemIterator it(form->ItemView); *it; ++it)
        form->SetNodeFlags(*it);
    form->ItemView->setSortingEnabled(true);
    form->ItemView->sortByColumn(0, Qt::AscendingOrder);
    root->setExpanded(true);
    return form.release();
}

void TExportForm::SetNodeFlags(QTreeWidgetItem *node) const
{
    // Nodes of export and delete trees keep their flags. In import the root becomes editable too;
    // ItemViewEdited refuses to rename it.
    if (Mode == ImportMode)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
}

QList<QTreeWidgetItem *> TExportForm::Nodes() const
{
    QList<QTreeWidgetItem *> nodes;
    // Visits the nodes from top to bottom, including those in collapsed groups. Cursor is an index
    // into this order, so moving, adding or sorting nodes during an iteration would make it point
    // elsewhere.
    for (QTreeWidgetItemIterator it(ItemView); *it; ++it)
        nodes.append(*it);
    return nodes;
}

bool TExportForm::IsChosen(const QTreeWidgetItem *node) const
{
    // Groups are not chosen themselves, even when ticked. AllItems overrides the tick states, but
    // it is false until OKClick sets it.
    return !THierarchy::IsGroupNode(node) && (AllItems || THierarchy::NodeState(node) == THierarchy::Checked);
}

QTreeWidgetItem *TExportForm::NextChosen()
{
    const QList<QTreeWidgetItem *> nodes = Nodes();
    // Steps before testing, so a cursor of -1 starts at node 0. With root, group and two items at
    // 0 to 3 and only the last ticked, the first call returns node 3 and the second returns null.
    while (++Cursor < nodes.size())
        if (IsChosen(nodes.at(Cursor)))
            return nodes.at(Cursor);
    // Parks the cursor at the node count, so further calls keep returning null until OKClick
    // resets it.
    Cursor = qint32(nodes.size());
    return nullptr;
}

bool TExportForm::NextCheckedItem(QString &groupPath, qint32 &groupHandle, QString &itemName)
{
    QTreeWidgetItem *node = NextChosen();
    if (!node)
        return false;
    groupPath = THierarchy::GroupPath(node, QLatin1Char('\n'));
    // The node data of a group in an export or delete tree is its handle, the same value
    // CheckGroup searches for.
    groupHandle = THierarchy::NodeData(node->parent());
    // Converts the tree text back to the item's name; TreeText is the opposite direction.
    itemName = DBItem::DisplayText(ItemTypeCode, node->text(0));
    return true;
}

bool TExportForm::NextCheckedItemPosition(QString &groupPath, QString &itemName, qint32 &position)
{
    QTreeWidgetItem *node = NextChosen();
    if (!node)
        return false;
    groupPath = THierarchy::GroupPath(node, QLatin1Char('\n'));
    itemName = DBItem::DisplayText(ItemTypeCode, node->text(0));
    position = -THierarchy::NodeData(node);
    return true;
}

bool TExportForm::HasCheckedItem() const
{
    // Leaves Cursor alone, so asking does not disturb a running iteration.
    for (QTreeWidgetItemIterator it(ItemView); *it; ++it)
        if (IsChosen(*it))
            return true;
    return false;
}

void TExportForm::CheckGroup(qint32 groupHandle)
{
    // A form made by the constructor alone has no hierarchy yet.
    if (!Hierarchy)
        return;
    QTreeWidgetItem *node = Hierarchy->FindNodeByData(groupHandle, ItemView->topLevelItem(0));
    if (!node)
        return;
    // Without this, OKClick would still see AllButton checked and take all items, not just this
    // group.
    SelectedButton->setChecked(true);
    // This toggles rather than sets, so it counts on the group being unticked, as it is right
    // after CreateForExport.
    Hierarchy->ToggleNode(node);
}

void TExportForm::Conflict() const
{
    ShowExclamation(const_cast<TExportForm *>(this), Languages().TextOrKey(QStringLiteral("IDS_CONFLICTEXISTEDNAMES")));
}

void TExportForm::OKClick()
{
    Cursor = -1;
    // Import always goes by the ticks: AllButton is checked by default and its panel is hidden
    // there. Has to be set before HasCheckedItem, which reads it through IsChosen.
    AllItems = (Mode == ExportMode || Mode == DeleteMode) && AllButton->isChecked();
    // Only import insists on a ticked item. Export and delete may close with nothing ticked, and
    // the iterator then returns false at once.
    if (Mode == ImportMode && !HasCheckedItem()) {
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_NOSELECTION")));
        return;
    }
    done(IDOK);
}

void TExportForm::ItemViewDblClick()
{
    QTreeWidgetItem *node = ItemView->currentItem();
    if (!node || !Hierarchy)
        return;
    if (THierarchy::IsGroupNode(node) && !ShiftDown)
        return; // the tree opens or closes the group
    SelectedButton->setChecked(true);
    // A true result means that a name clash kept something from being ticked, and the user is
    // told.
    if (Hierarchy->ToggleNode(node))
        Conflict();
}

void TExportForm::ItemViewCheckBoxClick(QTreeWidgetItem *node)
{
    if (!node || !Hierarchy)
        return;
    SelectedButton->setChecked(true);
    if (Hierarchy->ToggleNode(node))
        Conflict();
}

void TExportForm::ItemViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                                    const QPoint &position)
{
    ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
    DragNode = nullptr;
    if (Mode == ImportMode && button == Qt::LeftButton && !doubleClick) {
        // After an edit that changed the text, DragArmed is false and the next left press only
        // arms it again, so a drag can start from the press after that.
        if (DragArmed)
            DragNode = ItemView->itemAt(position);
        else
            DragArmed = true;
    }
    // Any other press clears the node, so the menu commands do not act on one from an earlier
    // click.
    PopupNode = Mode == ImportMode && button == Qt::RightButton ? ItemView->itemAt(position) : nullptr;
}

bool TExportForm::ItemViewDragOver(QTreeWidgetItem *target) const
{
    if (!DragNode || !target || !THierarchy::IsGroupNode(target))
        return false;
    // An item can go into any group; only a group has to be checked against its own subtree.
    if (!THierarchy::IsGroupNode(DragNode))
        return true;
    return !IsBelow(target, DragNode);
}

void TExportForm::ItemViewDragDrop(QTreeWidgetItem *target)
{
    if (!DragNode || !target)
        return;
    const bool group = THierarchy::IsGroupNode(DragNode);
    if (!THierarchy::IsGroupNode(target) || SiblingNamed(target, group, DragNode->text(0))) {
        Conflict();
        return;
    }
    // A group never goes into its own subtree.
    if (!ItemViewDragOver(target))
        return;
    QTreeWidgetItem *moving = DragNode;
    DragNode = nullptr; // the move replaces the node
    // The names are checked again after the move, since the node now belongs to a different group.
    if (Hierarchy->MoveNodeAndRecheck(target, moving))
        Conflict();
}

void TExportForm::ItemViewEndDrag()
{
    // The moved node takes its sorted place.
    ItemView->setSortingEnabled(false);
    // Switching sorting back on makes the tree sort at once by the current column and order.
    ItemView->setSortingEnabled(true);
}

void TExportForm::ItemViewEdited(QTreeWidgetItem *node, const QString &newText)
{
    // Leaving the editor without a change ends here, before the drag is disarmed.
    if (!node || newText == node->text(0))
        return;
    DragArmed = false;
    QString text = newText;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    // Text made only of spaces is dropped without a message, and the old name stays.
    if (text.isEmpty())
        return;
    if (!node->parent()) {
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_ROOTNAMECANNOTCHANGE")));
        return;
    }
    // The container's rules: no path separator, at most 32 characters, and
    // the name compared as it will be stored.
    if (text.contains(QLatin1Char('\\'))) {
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_NAMEPROHIBITEDCHARS")));
        return;
    }
    // The editor limits typing, but text from the section prompt arrives here uncut.
    text = text.left(MaxNameLength);
    // The cut can expose a new trailing space: 31 letters, a space and more text become 32
    // characters ending in a space, then 31.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (text == node->text(0))
        return;
    // The node itself is left out; otherwise a new spelling that collates as equal to the old one
    // would clash with itself.
    if (SiblingNamed(node->parent(), THierarchy::IsGroupNode(node), text, node)) {
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_ITEMNAMEEXIST")));
        return;
    }
    node->setText(0, text);
    // The new name may now match one in the container, or no longer do so, so the node's state is
    // worked out again.
    if (Hierarchy && Hierarchy->RecheckNode(node))
        Conflict();
}

void TExportForm::PopupMenuPopup()
{
    CreateGroup->setEnabled(PopupNode && THierarchy::IsGroupNode(PopupNode));
    // The root is the only node without a parent, and its name is fixed.
    Rename->setEnabled(PopupNode && PopupNode->parent());
}

void TExportForm::CreateGroupExecute()
{
    QTreeWidgetItem *parent = PopupNode;
    // Taken once and cleared, so a later trigger without a new right-click does nothing.
    PopupNode = nullptr;
    if (!parent)
        return;
    std::unique_ptr<TNewGroupForm> prompt(TNewGroupForm::CreateForTree(this, parent, ItemView));
    const int result = RunModalPlaced(*prompt);
    if (result != IDOK)
        return;
    auto *node = new QTreeWidgetItem(parent);
    node->setText(0, prompt->NewName);
    THierarchy::SetNodeData(node, 1);
    // With these flags off, Qt neither toggles the box nor derives a group's state from its
    // children; the states are set through THierarchy alone.
    node->setFlags(node->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
    SetNodeFlags(node);
    THierarchy::SetNodeState(node, THierarchy::Unchecked);
    ItemView->setCurrentItem(node);
    // The groups above show the new, unticked member.
    if (Hierarchy)
        Hierarchy->RecheckNode(node);
}

void TExportForm::RenameExecute()
{
    QTreeWidgetItem *node = PopupNode;
    PopupNode = nullptr;
    if (!node)
        return;
    const bool sectionName = ItemTypeCode == ItemCode::NormalSection || ItemTypeCode == ItemCode::PressureLimiter
                             || ItemTypeCode == ItemCode::PressureDifference;
    // Groups, other item types and a program without an installed prompt fall through to in-place
    // editing.
    if (!THierarchy::IsGroupNode(node) && sectionName && SectionPrompt()) {
        // The prompt works on the display form of the name; the result is converted back to tree
        // text before it is compared and stored.
        QString name = DBItem::DisplayText(ItemTypeCode, node->text(0));
        if (!SectionPrompt()(this, name))
            return;
        const QString text = DBItem::TreeText(ItemTypeCode, name);
        // Goes through ItemViewEdited, so a name from the prompt meets the same checks as one
        // typed in the tree.
        if (text != node->text(0))
            ItemViewEdited(node, text);
        return;
    }
    // Opens the delegate's editor, whose result reaches ItemViewEdited through setModelData. It
    // needs the editable flag that SetNodeFlags gives to import nodes.
    ItemView->editItem(node, 0);
}

void TExportForm::ReverseSelectionItemClick()
{
    InvertTreeStates(ItemView);
}

void TExportForm::HelpClick()
{
    ShowHelp(HelpContext);
}
