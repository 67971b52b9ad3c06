// The list window's commands that change names and places: renaming groups
// and items in place (or through the two-part prompt of the network kinds),
// moving items and groups by dragging them onto the group tree, dragging the
// project's structures out as text, and search and replace in item names.

#include "ChildWinForm.h"

#include "CatalogueServices.h"
#include "ChildWinHelpers.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "core/DBItem.h"
#include "widgets/FormPlacement.h"
#include "widgets/toolkit/DragDrop.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "app/StatusText.h"
#include "core/SafeFormat.h"
#include "widgets/SearchAndReplaceForm.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QToolTip>

using namespace catalogue_detail;

// The caption editor of the tree or the list. A finished edit does not write
// the new text into the view: it hands it to the window, which stores the
// name and shows it only when the container took it, so a refused name
// leaves the old text on screen. Drawing stays with the delegate the view had.
class TCatalogueNameDelegate : public QStyledItemDelegate {
public:
    using EditedHandler = std::function<void(const QModelIndex &index, const QString &text)>;
    using KeyUpHandler = std::function<void(int key)>;

    // The delegate the view had is read in the initializer list, before the body puts this one in
    // its place. Read any later, m_inner would be this object and paint would call itself without
    // end. The view is the parent and so deletes this delegate.
    TCatalogueNameDelegate(QAbstractItemView *view, EditedHandler edited, KeyUpHandler keyUp)
        : QStyledItemDelegate(view), m_inner(view->itemDelegate()), m_edited(std::move(edited)),
          m_keyUp(std::move(keyUp))
    {
        view->setItemDelegate(this);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // m_inner is a guarded pointer to an object this class does not own. Once that delegate is
        // gone it reads as null, and drawing and measuring fall back to the standard delegate.
        if (m_inner)
            m_inner->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_inner ? m_inner->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
    }

    // Makes the standard editor and remembers it in m_editor, which Editor, CommitEditor,
    // CancelEditor and the key filter rely on. The line edit's extras are skipped when the base
    // makes another kind of editor, or none.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->setObjectName(QStringLiteral("CaptionEditor"));
            m_editor = editor;
        }
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // A name stops at the container's limit as it is typed, and the
            // editor says so, rather than the name being cut when stored.
            line->setMaxLength(MaxEntryName);
            line->setToolTip(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_NAMELENGTHLIMIT")), {MaxEntryName}));
            // textEdited fires for the user's changes and not for setText, so opening the editor
            // on a name that is already at the limit shows no note. The line edit is also the
            // connection's context, which ends the connection with the editor.
            QObject::connect(line, &QLineEdit::textEdited, line, [line] {
                if (line->text().size() < MaxEntryName)
                    return;
                const QString reached =
                    SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_NAMELENGTHREACHED")), {MaxEntryName});
                ShowStatusText(line, reached);
                QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())), reached, line);
            });
        }
        return editor;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // Only the remembered editor is forgotten. If another editor has been opened in the
        // meantime, m_editor already points to that one and has to stay.
        if (m_editor == editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    // A row starts from its stored name, not from what its caption shows.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        // An index with no NameRole value, which gives an invalid QVariant, starts from its
        // visible text instead. A stored but empty name still counts as stored.
        const QVariant stored = index.data(NameRole);
        line->setText(stored.isValid() ? stored.toString() : index.data(Qt::DisplayRole).toString());
    }
    // The model parameter is left unnamed because nothing is written to it. The text goes to the
    // handler alone, and the handler changes the view if the rename succeeds.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        // A message box of the handler takes the focus from the editor,
        // which would commit it a second time.
        if (!line || !m_edited || m_committing)
            return;
        m_committing = true;
        // The handler may open a message box or alter the view while it runs. A persistent index
        // follows its row through such changes and turns invalid if the row goes, which
        // ItemOfIndex answers with null.
        const QPersistentModelIndex at(index);
        m_edited(at, line->text());
        m_committing = false;
    }

    // The window goes away: nothing more is handed to it.
    void Detach()
    {
        // With the handlers empty, setModelData returns before it reads the text and eventFilter
        // passes key releases straight to the base class. The delegate itself stays on the view
        // and keeps drawing.
        m_edited = nullptr;
        m_keyUp = nullptr;
    }
    QLineEdit *Editor() const { return qobject_cast<QLineEdit *>(m_editor.data()); }
    // Ends an open edit as if the user had finished it: commitData makes the view call
    // setModelData, which runs the rename, and only then is the editor closed. Does nothing when
    // no editor is open.
    void CommitEditor()
    {
        if (QWidget *editor = m_editor) {
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
        }
    }
    // Closes the editor without emitting commitData, so no rename results from this call.
    void CancelEditor()
    {
        if (QWidget *editor = m_editor)
            emit closeEditor(editor, RevertModelCache);
    }

protected:
    // Key releases in the caption editor go to the window first. If the handler's work has removed
    // the editor by the time it returns, the event is swallowed, because the base class would
    // otherwise be given an event for a widget that is already gone.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && watched == m_editor && m_keyUp) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            m_keyUp(key);
            if (!m_editor)
                return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractItemDelegate> m_inner;
    EditedHandler m_edited;
    KeyUpHandler m_keyUp;
    // The editor hooks are const in Qt's interface yet have to record the open editor and the
    // running commit, hence mutable here and on m_committing.
    mutable QPointer<QWidget> m_editor;
    mutable bool m_committing = false;
};

namespace {

// The program-wide search-and-replace dialog; the dialog empties it when it
// is destroyed.
TSearchAndReplaceForm *g_searchDialog = nullptr;

// The data of a drag of a row or node inside the window.
const QString &InternalDragFormat()
{
    static const QString format = QStringLiteral("application/x-kalvend32-catalogue-drag");
    return format;
}

// The name as the container keeps it: trailing blanks cut.
QString CutTrailingSpaces(QString text)
{
    // Only the space character counts, not tabs. "Main  " becomes "Main", and a text of blanks
    // alone becomes empty, which the rename methods treat as no name given.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Finds the item by walking the index up to its top-level row and back down. For row 2 under
// top-level row 0 it returns topLevelItem(0)->child(2). An invalid index gives null.
QTreeWidgetItem *ItemOfIndex(QTreeWidget *view, const QModelIndex &index)
{
    if (!index.isValid())
        return nullptr;
    if (!index.parent().isValid())
        return view->topLevelItem(index.row());
    QTreeWidgetItem *parent = ItemOfIndex(view, index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

// Compares addresses and never reads through item, so it may be asked about a pointer whose node
// has already been deleted. The cost is a walk over the view's whole tree.
bool Contains(const QTreeWidget *view, const QTreeWidgetItem *item)
{
    if (!item)
        return false;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view)); *it; ++it)
        if (*it == item)
            return true;
    return false;
}

// The test is strict: the climb starts at the node's parent, so a node is not its own ancestor.
// Callers that must also rule out the node itself compare it separately. A null node gives false.
bool IsAncestor(const QTreeWidgetItem *ancestor, const QTreeWidgetItem *node)
{
    for (const QTreeWidgetItem *a = node ? node->parent() : nullptr; a; a = a->parent())
        if (a == ancestor)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Setting up

void TChildWinForm::InstallNameHandlers()
{
    // The tree's delegate gets no key handler, so key releases in a group's editor are left to the
    // standard delegate. Only the list's editor reports them to ItemsViewKeyUp.
    m_treeNames = new TCatalogueNameDelegate(
        TreeView,
        [this](const QModelIndex &index, const QString &text) {
            Guarded(MessageOwner(this), [&] {
                // The lookup gives null when the node went away before the edit was handed over,
                // and the edit is then dropped.
                if (QTreeWidgetItem *node = ItemOfIndex(TreeView, index))
                    TreeViewEdited(node, text);
            });
        },
        nullptr);
    m_listNames = new TCatalogueNameDelegate(
        ItemsView,
        [this](const QModelIndex &index, const QString &text) {
            Guarded(MessageOwner(this), [&] {
                if (QTreeWidgetItem *row = ItemOfIndex(ItemsView, index))
                    OnItemEtited(row, text);
            });
        },
        [this](int key) { ItemsViewKeyUp(key); });
    // Captions are edited only through the rename commands.
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // A refilled list or tree, or a removed row or node, takes the dragged
    // one with it.
    connect(ItemsView->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { DraggedItem = nullptr; });
    // The signal comes before the rows go, so the dragged row can still be found by position. With
    // it at 4, removing rows 3 to 5 clears DraggedItem. When nothing is dragged, at stays -1 and
    // can never reach first, which is 0 or more.
    connect(ItemsView->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                const int at = DraggedItem && !parent.isValid() ? ItemsView->indexOfTopLevelItem(DraggedItem) : -1;
                if (at >= first && at <= last)
                    DraggedItem = nullptr;
            });
    connect(TreeView->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { DraggedNode = nullptr; });
    // A node also disappears when a group above it is removed, so each removed node is tested both
    // as the dragged node and as its ancestor. The loop ends as soon as DraggedNode is cleared.
    connect(TreeView->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                QTreeWidgetItem *above = parent.isValid() ? ItemOfIndex(TreeView, parent) : nullptr;
                for (int r = first; r <= last && DraggedNode; ++r) {
                    QTreeWidgetItem *removed = above ? above->child(r) : TreeView->topLevelItem(r);
                    if (removed && (removed == DraggedNode || IsAncestor(removed, DraggedNode)))
                        DraggedNode = nullptr;
                }
            });

    if (OleDrag) {
        // The project's structures leave the list as text, so that other
        // programs take them; the window's own tree takes them through the
        // program's drop target.
        RegisterDropTarget(TreeView);
        DropTargetSettings &target = DropTarget();
        // The position arrives relative to the viewport and is turned into a screen point, because
        // OleTreeDragOver takes screen points and maps them back. A refused position is reported
        // through the effect; the return value is true either way.
        target.DragOver = [this](const QMimeData &, Qt::KeyboardModifiers, QPoint pos, Qt::DropAction &effect) {
            effect = OleTreeDragOver(TreeView->viewport()->mapToGlobal(pos)) ? Qt::CopyAction : Qt::IgnoreAction;
            return true;
        };
        target.Drop = [this](const QMimeData &, Qt::KeyboardModifiers, QPoint pos, Qt::DropAction) {
            Guarded(MessageOwner(this), [&] { OleTreeDrop(TreeView->viewport()->mapToGlobal(pos)); });
            return true;
        };
    }
    // Installed after the drop target, so that the window's own drags are
    // seen before it.
    TreeView->setAcceptDrops(true);
    TreeView->viewport()->setAcceptDrops(true);
    TreeView->viewport()->installEventFilter(this);
    ItemsView->viewport()->installEventFilter(this);
}

void TChildWinForm::ReleaseNameHandlers()
{
    // The views outlive this part of the window by a little: what they do
    // while they are taken down reaches it no more.
    ItemsView->model()->disconnect(this);
    // Disconnecting the models matters because the handlers set up in InstallNameHandlers read the
    // views and the dragged pointers, and emptying a view during teardown would still call them.
    TreeView->model()->disconnect(this);
    ItemsView->viewport()->removeEventFilter(this);
    TreeView->viewport()->removeEventFilter(this);
    TreeView->removeEventFilter(this);
    for (TCatalogueNameDelegate *names : {m_listNames, m_treeNames})
        if (names)
            names->Detach();
    // The search dialog is shared by the program's list windows, so a closing window saves its
    // placement and hides it but leaves it alive. Keress1Click shows the same dialog again later.
    if (g_searchDialog) {
        WriteFormPlacement(g_searchDialog);
        g_searchDialog->hide();
    }
    DropTargetSettings &target = DropTarget();
    // The drop target's settings are shared too. They are cleared only while they still belong to
    // this window's tree, so that callbacks another window has put there since are left alone.
    if (OleDrag && target.Control == TreeView) {
        target.DragOver = nullptr;
        target.Drop = nullptr;
    }
}

qint32 TChildWinForm::NodeGroup(QTreeWidgetItem *node) const
{
    // NoID stands for no node, which lets callers pass the result of a failed lookup or an empty
    // selection without testing it first.
    return node ? m_treeView->Data(TTreeWidgetView::Handle(node)) : NoID;
}

QTreeWidgetItem *TChildWinForm::FindNode(qint32 groupID) const
{
    return THierarchy(TreeView).FindNodeByData(groupID);
}

// Returns the dragged row only while the list still holds it. The lookup compares pointers, so a
// stale one is answered with null; the drag code asks here instead of using DraggedItem directly.
QTreeWidgetItem *TChildWinForm::LiveDraggedItem() const
{
    return DraggedItem && ItemsView->indexOfTopLevelItem(DraggedItem) >= 0 ? DraggedItem : nullptr;
}

QTreeWidgetItem *TChildWinForm::LiveDraggedNode() const
{
    return Contains(TreeView, DraggedNode) ? DraggedNode : nullptr;
}

// Fills the tree again and returns to the group that was selected. The id is read first because
// node pointers do not survive the refill. When the group no longer exists, or none was selected,
// the current group and list are cleared before the root is selected.
void TChildWinForm::RefillTree()
{
    const qint32 group = CurrentGroupID;
    FillTree();
    if (QTreeWidgetItem *node = group >= 0 ? FindNode(group) : nullptr) {
        SelectNode(node);
        return;
    }
    CurrentGroupName.clear();
    CurrentGroupID = -1;
    ItemsView->clear();
    UpdateCaption(nullptr);
    SelectRoot();
}

// ---------------------------------------------------------------------------
// Renaming

void TChildWinForm::RenameGroupExecute()
{
    QTreeWidgetItem *node = SelectedNode();
    if (!node)
        return;
    // editItem opens an editor only on an item flagged as editable, so the flag is set here, just
    // before the edit. The result comes back through the tree's delegate to TreeViewEdited.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    TreeView->editItem(node, 0);
}

// Checks the typed name and renames the group in the container first and in the tree second. Every
// early return leaves the node's old text in place, since the delegate has not touched it.
void TChildWinForm::TreeViewEdited(QTreeWidgetItem *node, const QString &newText)
{
    const QString oldText = node->text(0);
    if (newText == oldText)
        return;
    // The next mouse press will then only select (see PressForDrag). An edit that changed nothing
    // has returned already and leaves dragging armed; one that is refused further down still
    // disarms it.
    DragArmed = false;
    const QString text = CutTrailingSpaces(newText);
    // Only trailing blanks added: the same name, nothing to store or report.
    if (text.isEmpty() || text == oldText)
        return;
    QWidget *owner = MessageOwner(this);
    if (text.contains(QLatin1Char('\\'))) {
        Warn(owner, "IDS_NAMEPROHIBITEDCHARS");
        return;
    }
    // The root has no parent group to look the name up in, so it has to be turned away before
    // NodeGroup is asked for the parent.
    if (!node->parent()) {
        Warn(owner, "IDS_ROOTNAMECANNOTCHANGE");
        return;
    }
    // Group names need to be unique only among the children of one parent, so the same name may
    // stand in different branches.
    const qint32 parentGroup = NodeGroup(node->parent());
    if (Container->FindItem(GroupType, parentGroup, text)) {
        Warn(owner, "IDS_GROUPNAMEEXIST");
        return;
    }
    // The container finds the group by its parent and old name, so oldText has to be the text from
    // before the edit. If it refuses, the node simply keeps that text.
    if (!Container->RenameItem(GroupType, parentGroup, oldText, text))
        return;
    node->setText(0, text);
    // The list's items carry the group's name.
    if (node == SelectedNode())
        CurrentGroupName = text;
    UpdateCaption(SelectedNode());
    GlobalMessages().InvalidateType(qint16(Kind));
}

// Starts a rename in one of two ways. Ordinary names open the in-place editor, whose result
// arrives later through OnItemEtited; read-only names are asked for in a modal prompt and go to
// RenameRow from here.
void TChildWinForm::RenameItemExecute()
{
    QTreeWidgetItem *row = SelectedRow();
    if (!row)
        return;
    if (!ReadOnlyNames) {
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        ItemsView->editItem(row, 0);
        return;
    }
    // Two-part names change only through their own prompt.
    OldName = RowName(row);
    // Stays empty when the prompt is cancelled, which keeps cancelling apart from an answer that
    // is an empty string.
    std::optional<QString> answer;
    // A name prompt supplied by the catalogue services takes precedence. Without one the plain
    // text dialog is used, titled with the command's own text less its menu accelerator mark.
    if (const NamePrompt &prompt = CurrentCatalogueServices().NewName) {
        NamePromptRequest request;
        request.Owner = this;
        request.InitialName = OldName;
        // The group the renamed entry stands in, which with the subgroups'
        // items shown need not be the one selected.
        request.GroupID = RowGroup(row);
        request.Type = ItemType;
        request.Container = Container;
        request.SectionName = true;
        request.Rename = true;
        if (const std::optional<NamePromptResult> result = prompt(request))
            answer = result->Name;
    } else {
        QString name = OldName;
        TNewAnsiStringForm form(this, name, Action(QStringLiteral("RenameItem"))->text().remove(QLatin1Char('&')));
        const int result = RunModalPlaced(form);
        if (result == IDOK)
            answer = name;
    }
    if (answer)
        RenameRow(row, *answer);
}

void TChildWinForm::OnItemEtited(QTreeWidgetItem *row, const QString &newText)
{
    // RenameRow compares with OldName and looks the entry up by it, so it has to be set from this
    // row before the call. RenameItemExecute does the same on its own path.
    OldName = RowName(row);
    if (newText == OldName)
        return;
    DragArmed = false;
    RenameRow(row, newText);
}

void TChildWinForm::RenameRow(QTreeWidgetItem *row, const QString &typed)
{
    const QString name = CutTrailingSpaces(typed);
    // No name, or only trailing blanks added: nothing to store or report.
    if (name.isEmpty() || name == OldName)
        return;
    QWidget *owner = MessageOwner(this);
    if (name.contains(QLatin1Char('\\'))) {
        Warn(owner, "IDS_NAMEPROHIBITEDCHARS");
        return;
    }
    // The group is taken from the row and not from the tree's selection, because a list that shows
    // subgroup items can hold rows of several groups. The duplicate test and the rename both have
    // to work on the row's own group.
    const qint32 group = RowGroup(row);
    if (Container->FindItem(ItemType, group, name)) {
        Warn(owner, "IDS_ITEMNAMEEXIST");
        return;
    }
    if (Container->RenameItem(ItemType, group, OldName, name)) {
        ShowRenamedRow(row, name);
        GlobalMessages().InvalidateType(qint16(Kind));
    }
}

void TChildWinForm::ShowRenamedRow(QTreeWidgetItem *row, const QString &name)
{
    // The caption editor starts from this role, so it has to follow the rename or the next edit
    // would open with the old name.
    row->setData(0, NameRole, name);
    if (std::unique_ptr<DBItem> item = LoadRowItem(row)) {
        // All columns are emptied before ShowRow fills them, so that no text from before the
        // rename is left in a column it does not set. If the entry cannot be loaded, only the
        // caption changes and the other columns stay as they were.
        for (int c = 0; c < row->columnCount(); ++c)
            row->setText(c, QString());
        ShowRow(row, *item);
    } else {
        row->setText(0, name);
    }
}

// Called for key releases while the list's caption editor is open. Enter and Escape both close
// what is still open without a commit; Enter's commit is the standard delegate's work on the key
// press. The focus then returns to the list.
void TChildWinForm::ItemsViewKeyUp(int key)
{
    if (!m_listNames || !m_listNames->Editor() || !SelectedRow())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        m_listNames->CancelEditor();
        ItemsView->setFocus();
    }
}

void TChildWinForm::CommitOpenEditors()
{
    for (TCatalogueNameDelegate *names : {m_listNames, m_treeNames})
        if (names && names->Editor())
            names->CommitEditor();
}

// ---------------------------------------------------------------------------
// Dragging

void TChildWinForm::ItemsViewMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint &pos)
{
    // The result is stored even when it is null, so that a press which may not start a drag also
    // forgets the row of an earlier one.
    DraggedItem = PressForDrag(ItemsView, button, doubleClick, pos);
}

void TChildWinForm::TreeViewMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint &pos)
{
    DraggedNode = PressForDrag(TreeView, button, doubleClick, pos);
}

QTreeWidgetItem *TChildWinForm::PressForDrag(QTreeWidget *view, Qt::MouseButton button, bool doubleClick,
                                             const QPoint &pos)
{
    // Cleared before any test, so that each early return also leaves HandleViewEvent without a
    // view to start a drag from.
    m_pressView = nullptr;
    if (button != Qt::LeftButton || doubleClick)
        return nullptr;
    // The first press after an in-place rename only selects.
    if (!DragArmed) {
        // A rename sets DragArmed to false; the next single left press sets it back and returns
        // null, and the one after that may drag again.
        DragArmed = true;
        return nullptr;
    }
    QTreeWidgetItem *pressed = view->itemAt(pos);
    if (!pressed)
        return nullptr;
    // The drag begins once the pointer has moved past the drag threshold.
    m_pressView = view;
    m_pressPosition = pos;
    return pressed;
}

// Runs a whole drag, from the threshold being passed to the drop. List rows leave as text when
// OleDrag is on and the item yields some; otherwise, and for tree nodes, the window's internal
// format is used.
void TChildWinForm::StartDrag(QTreeWidget *view)
{
    // The press is used up. Without this, mouse moves that arrive after the drag has ended could
    // start another one from the same press.
    m_pressView = nullptr;
    if (view == ItemsView) {
        QTreeWidgetItem *row = LiveDraggedItem();
        if (!row)
            return;
        if (OleDrag) {
            std::unique_ptr<DBItem> item = LoadRowItem(row);
            const QByteArray text = item ? item->GetExchangeText(*Container) : QByteArray();
            // The loaded item is let go before the drag runs, since the drop may move this very
            // entry in the container while the drag is still in progress.
            item.reset();
            if (!text.isEmpty()) {
                RunTextDrag(text);
                return;
            }
        }
    } else if (!LiveDraggedNode()) {
        return;
    }
    // exec does not return until the drag is over and handles events meanwhile, so the window may
    // be destroyed inside it. The guarded pointer tells whether members may still be touched
    // afterwards.
    QPointer<TChildWinForm> self(this);
    auto *data = new QMimeData;
    // The data is empty on purpose: the format's presence marks the drag as internal, and what is
    // dragged is read from DraggedItem or DraggedNode.
    data->setData(InternalDragFormat(), QByteArray());
    auto *drag = new QDrag(view);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    drag->deleteLater();
    if (!self)
        return;
    if (view == ItemsView)
        ItemsViewEndDrag(result != Qt::IgnoreAction);
    else
        TreeViewEndDrag(result != Qt::IgnoreAction);
}

void TChildWinForm::RunTextDrag(const QByteArray &text)
{
    QPointer<TChildWinForm> self(this);
    // The flag tells OleTreeDragOver that the text over the tree comes from this window's list. It
    // is reset on the normal and the failing path alike, but only if the window outlived the drag.
    m_textDragRunning = true;
    try {
        if (const auto &drag = CurrentCatalogueServices().TextDrag)
            drag(ItemsView, text);
        else
            StartTextDrag(ItemsView, text);
    } catch (...) {
        if (self)
            m_textDragRunning = false;
        throw;
    }
    if (self)
        m_textDragRunning = false;
}

// Decides whether the node under the pointer may take the drag. The source has to be this window's
// own list or tree, so an internal drag from another list window is refused.
bool TChildWinForm::TreeViewDragOver(QObject *source, const QPoint &pos)
{
    QTreeWidgetItem *target = TreeView->itemAt(pos);
    if (!target)
        return false;
    if (source == ItemsView)
        return LiveDraggedItem() != nullptr;
    if (source == TreeView) {
        QTreeWidgetItem *node = LiveDraggedNode();
        // A group cannot go into itself or below itself; the root, above
        // every node, goes nowhere.
        return node && node != target && !IsAncestor(node, target);
    }
    return false;
}

void TChildWinForm::TreeViewDragDrop(QObject *source, const QPoint &pos)
{
    // The same test runs again at the drop, because the row or node may have gone since the last
    // move event, and entering the tree is accepted without any test.
    if (!TreeViewDragOver(source, pos))
        return;
    QTreeWidgetItem *target = TreeView->itemAt(pos);
    if (source == ItemsView)
        MoveListItem(target);
    else
        MoveTreeNode(target);
}

// Moves the dragged row's entry into the target's group, in the container first. If the container
// refuses, the user is told and the row stays; only after success is the row taken out of the
// list.
void TChildWinForm::MoveListItem(QTreeWidgetItem *target)
{
    QTreeWidgetItem *row = LiveDraggedItem();
    if (!row || !target)
        return;
    if (!Container->MoveItem(ItemType, RowGroup(row), RowName(row), NodeGroup(target))) {
        Warn(MessageOwner(this), "IDS_CONFLICTEXISTEDNAMES");
        return;
    }
    delete row;
    DraggedItem = nullptr;
    GlobalMessages().InvalidateType(qint16(Kind));
}

void TChildWinForm::MoveTreeNode(QTreeWidgetItem *target)
{
    QTreeWidgetItem *node = LiveDraggedNode();
    // A node without a parent is the root, which has no group to be moved out of.
    if (!node || !node->parent() || !target)
        return;
    if (!Container->MoveItem(GroupType, NodeGroup(node->parent()), node->text(0), NodeGroup(target))) {
        Warn(MessageOwner(this), "IDS_CONFLICTEXISTEDNAMES");
        return;
    }
    // The moved nodes are made anew; a selected group among them is selected
    // again in its new place.
    QTreeWidgetItem *current = TreeView->currentItem();
    // All of this is worked out before MoveNode, which replaces the moved nodes and leaves old
    // pointers to them useless. The group id survives the move and finds the new node again.
    const bool currentMoves = current && (current == node || IsAncestor(node, current));
    const qint32 currentGroup = NodeGroup(current);
    {
        // Keeps the tree's selection signals from reaching the window while nodes are being
        // replaced. The block ends before SelectNode, so that selecting the group again takes
        // effect as usual.
        const QSignalBlocker block(TreeView);
        THierarchy(TreeView).MoveNode(target, node);
    }
    DraggedNode = nullptr;
    if (currentMoves)
        SelectNode(FindNode(currentGroup));
    GlobalMessages().InvalidateType(qint16(Kind));
}

void TChildWinForm::ItemsViewEndDrag(bool onTarget)
{
    if (onTarget)
        ItemsView->viewport()->update();
}

// Puts the moved group into its alphabetical place among its new siblings. A drag that ended
// without a drop changed nothing and is left alone.
void TChildWinForm::TreeViewEndDrag(bool onTarget)
{
    if (!onTarget)
        return;
    TreeView->setSortingEnabled(false);
    TreeView->setSortingEnabled(true);
    TreeView->sortItems(0, Qt::AscendingOrder);
}

bool TChildWinForm::OleTreeDragOver(const QPoint &screenPoint)
{
    // Text dragged in from elsewhere is refused: it is taken only while this window's own text
    // drag runs and its row is still in the list. A drop then moves the entry and does not read
    // the text.
    if (!m_textDragRunning || !LiveDraggedItem())
        return false;
    return TreeView->itemAt(TreeView->viewport()->mapFromGlobal(screenPoint)) != nullptr;
}

void TChildWinForm::OleTreeDrop(const QPoint &screenPoint)
{
    if (!OleTreeDragOver(screenPoint))
        return;
    MoveListItem(TreeView->itemAt(TreeView->viewport()->mapFromGlobal(screenPoint)));
}

// Called with the events of the two views. Returning true keeps the event from the view, false
// lets it go on to the normal handling.
bool TChildWinForm::HandleViewEvent(QTreeWidget *view, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const QPoint pos = mouse->position().toPoint();
        Guarded(MessageOwner(this), [&] {
            // The press ends an edit in progress; the rename's outcome
            // decides whether this press may start a drag.
            CommitOpenEditors();
            if (view == ItemsView)
                ItemsViewMouseDown(mouse->button(), doubleClick, pos);
            else
                TreeViewMouseDown(mouse->button(), doubleClick, pos);
        });
        // The view still gets the press, so selecting and double-clicking work as usual.
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressView != view || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // The distance is the sum of both axes. With a threshold of 10, a move of 6 across and 3
        // down waits, and 6 across and 4 down starts the drag.
        if ((mouse->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
            Guarded(MessageOwner(this), [&] { StartDrag(view); });
        // While a drag may begin the view does not track the pointer.
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressView = nullptr;
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Drags without the internal format, the text drags among them, are passed on to the drop
        // target registered on the tree.
        if (view != TreeView || !drag->mimeData() || !drag->mimeData()->hasFormat(InternalDragFormat()))
            return false;
        // Entering is always taken, so that the moves that follow decide
        // where a drop may land.
        if (event->type() == QEvent::DragEnter
            || TreeViewDragOver(drag->source(), drag->position().toPoint())) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (view != TreeView || !drop->mimeData() || !drop->mimeData()->hasFormat(InternalDragFormat()))
            return false;
        // Source and position are read from the event beforehand, since handling the drop may open
        // a message box.
        QObject *source = drop->source();
        const QPoint pos = drop->position().toPoint();
        Guarded(MessageOwner(this), [&] { TreeViewDragDrop(source, pos); });
        // The drop is accepted whether or not the container allowed the move, so StartDrag learns
        // only that it landed on the tree. A refusal has been reported to the user by then.
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Search and replace

TSearchAndReplaceForm *CatalogueSearchDialog()
{
    return g_searchDialog;
}

// Passes the dialog's requests to the list window that is active at that moment, which need not be
// the one that opened the dialog. If another kind of window is active, the request is dropped.
// Closing only hides the dialog, so its entries remain.
void SearchDialogCallback(int flags)
{
    if (!g_searchDialog)
        return;
    if (flags == TSearchAndReplaceForm::CloseRequest) {
        g_searchDialog->hide();
        return;
    }
    CatalogueFrame *frame = CurrentCatalogueFrame();
    TChildWinForm *window = frame ? CatalogueWindowOf(frame->ActiveChildWindow()) : nullptr;
    if (window)
        Guarded(MessageOwner(window), [&] { window->SearchAndReplace(flags); });
}

void TChildWinForm::Keress1Click()
{
    if (!g_searchDialog) {
        g_searchDialog = new TSearchAndReplaceForm(MessageOwner(this), SearchDialogCallback);
        ReadFormPlacement(g_searchDialog);
        // Gives the dialog the address of the global pointer to empty when it is destroyed. The
        // tests for null here and in the callback depend on it.
        g_searchDialog->OwnerReference = &g_searchDialog;
    }
    g_searchDialog->show();
    g_searchDialog->raise();
    g_searchDialog->activateWindow();
}

void TChildWinForm::ShowFoundRow(QTreeWidgetItem *row)
{
    // The found row becomes both current and selected, because the next request takes the selected
    // row as its starting point.
    ItemsView->setCurrentItem(row);
    row->setSelected(true);
    ItemsView->scrollToItem(row);
}

// Handles one request of the dialog: find the next match, replace one, or replace all. It walks
// the rows from the selected one, then the following groups unless the search is limited to the
// selected group. The place reached is kept in the views' selection, which is how the next request
// continues from it.
void TChildWinForm::SearchAndReplace(int flags)
{
    TSearchAndReplaceForm *dialog = g_searchDialog;
    if (!dialog)
        return;
    enum : int {
        Search = TSearchAndReplaceForm::SearchRequest,
        ReplaceOne = TSearchAndReplaceForm::ReplaceRequest,
        FromBeginning = TSearchAndReplaceForm::FromBeginningFlag,
        OnlySelectedGroup = TSearchAndReplaceForm::OnlySelectedGroupFlag,
    };
    QWidget *owner = MessageOwner(this);
    SessionScope session(*Container, Tr(QStringLiteral("IDS_SSSEARCHANDREPLACE")));
    // The walk goes group by group and shows each match in its own group:
    // while it walks, the list holds each group's own items, and afterwards
    // the subgroups' items again, with the found row still selected.
    struct SubgroupItemsOff {
        // The restoring is done in a destructor so that it happens on every way out, exceptions
        // included. Declared after the session, the object is destroyed first, so the list is
        // refilled while the session is still open.
        TChildWinForm *Window;
        bool Restore;
        ~SubgroupItemsOff()
        {
            if (Restore)
                Window->SetShowSubgroupItems(true);
        }
    } subgroupItems{this, !(flags & OnlySelectedGroup) && ShowsSubgroupItems()};
    if (subgroupItems.Restore)
        SetShowSubgroupItems(false);
    // With no selected row there is no place to go on from, so the request is treated as one from
    // the beginning. Unless it is limited to the selected group, that means from the root.
    if (!SelectedRow())
        flags |= FromBeginning;
    if ((flags & FromBeginning) && !(flags & OnlySelectedGroup))
        SelectNode(TreeView->topLevelItem(0));
    if ((flags & FromBeginning) && ItemsView->topLevelItemCount() > 0)
        ShowFoundRow(ItemsView->topLevelItem(0));

    // Two-part names are matched half by half around their separator.
    const QString kept = ReadOnlyNames ? QString(QChar(SectionSeparator)) : QString();
    const bool searching = flags & Search;
    bool goOn = true;
    // Set once the walk has entered another group. Its first row is then selected without having
    // been reported, so a match there counts as new.
    bool movedOn = false;
    bool ranToEnd = false;
    while (goOn) {
        int replaced = 0;
        // Each pass assumes that it will run to the end, and a stop takes that back. The closing
        // message depends on the value left by the last pass.
        ranToEnd = true;
        // An empty group has no selected row and falls through to the step to the next group.
        if (QTreeWidgetItem *selected = SelectedRow()) {
            const int start = ItemsView->indexOfTopLevelItem(selected);
            for (int j = start; j < ItemsView->topLevelItemCount(); ++j) {
                QTreeWidgetItem *row = ItemsView->topLevelItem(j);
                const QString name = RowName(row);
                QString newName;
                // A search passes null and only asks whether the name matches; a replace also
                // receives the name as it would become.
                if (!SearchAndReplaceNames(*dialog, name, kept, searching ? nullptr : &newName))
                    continue;
                bool stop = false;
                if (searching) {
                    // The selected row itself was found by the last search.
                    if (j > start || movedOn || (flags & FromBeginning)) {
                        movedOn = false;
                        ShowFoundRow(row);
                        stop = true;
                    }
                } else {
                    ShowFoundRow(row);
                    // If row 2 is selected and the first match is row 5, this request only selects
                    // row 5. The next one starts there and changes it.
                    if (j != start && (flags & ReplaceOne)) {
                        // A single replace first shows the match it would change.
                        stop = true;
                    } else if (newName != name) {
                        // A name already taken in the row's group ends the whole run with that row
                        // selected. Replacements made before it stay.
                        if (Container->FindItem(ItemType, RowGroup(row), newName)) {
                            Warn(owner, "IDS_ITEMNAMEEXIST");
                            stop = true;
                        } else if (!Container->RenameItem(ItemType, RowGroup(row), name, newName)) {
                            stop = true;
                        } else if (flags & ReplaceOne) {
                            ShowRenamedRow(row, newName);
                            ItemsView->scrollToItem(row);
                            ItemsView->viewport()->update();
                            GlobalMessages().InvalidateType(qint16(Kind));
                            stop = true;
                        } else {
                            // When all are replaced the rows keep their old captions for now; the
                            // list is refreshed once per group, after the row loop, so that it
                            // does not change under the loop's index.
                            ++replaced;
                        }
                    }
                }
                if (stop) {
                    goOn = false;
                    ranToEnd = false;
                    break;
                }
            }
        }
        // This also runs when a conflict stopped the pass, so that the names changed before it are
        // shown and the messages for this kind are invalidated.
        if (replaced > 0) {
            RefreshList();
            GlobalMessages().InvalidateType(qint16(Kind));
        }
        if (!goOn || (flags & OnlySelectedGroup))
            break;
        // On to the next group in depth-first order of the tree.
        QTreeWidgetItem *node = SelectedNode();
        if (!node)
            break;
        // The iterator goes to the first child, then to the next sibling, then to the next sibling
        // of a group above. For A holding A1 and A2, followed by B, the order is A, A1, A2, B.
        QTreeWidgetItemIterator next(node);
        ++next;
        if (!*next)
            break;
        SelectNode(*next);
        movedOn = true;
        // The first row is selected so that the next pass has a row to start from.
        if (ItemsView->topLevelItemCount() > 0)
            ShowFoundRow(ItemsView->topLevelItem(0));
    }
    // Reached when the last pass ended without a stop, also after a full replace that changed
    // names. A request that stopped at a match, a conflict or a refused rename does not show it.
    if (ranToEnd)
        Warn(owner, "IDS_ENDSEARCHANDREPLACE");
}
