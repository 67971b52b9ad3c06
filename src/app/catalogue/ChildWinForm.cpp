/*
 * Runs the catalogue window for one kind of item: a tree of groups on the left and a list of the
 * chosen group's items on the right. The constructor builds widgets, actions and menus, fills the
 * tree, connects the handlers and then selects a start group. From there a change of the tree's
 * current node sets CurrentGroupName and CurrentGroupID and refills the list from the container,
 * and the commands work on that pair or on the selected row. Commands that change items do so
 * inside the container's change sessions, which are ended to keep the work as an undo step or
 * aborted to throw it away. The free functions at the end find an open window by its kind, so that
 * a change of one kind can refresh the list of another.
 */
#include "ChildWinForm.h"

#include "CatalogueServices.h"
#include "ChildWinHelpers.h"
#include "NamePrompt.h"
#include "SelectionTree.h"

#include "app/checker/GlobalMessages.h"

#include "core/ClipboardFormats.h"
#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListCollation.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "app/dialogs/ModalRunner.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/MenuToolTips.h"
#include "widgets/Help.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/GroupPathDictionary.h"
#include "storage/ListFontAttributes.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

using namespace catalogue_detail;

namespace {

// Name becomes the action's object name, the string by which Action(), the menus and the shortcuts
// find it. A row renamed here has to be renamed in those places too.
struct ActionRow {
    const char *Name;
    const char *CaptionKey;
    const char *HintKey; // none: the action has no hint
};

// clang-format off
constexpr ActionRow ActionRows[] = {
    {"CreateGroup", "IDS_CATALOGUECREATEGROUP", "IDS_CATALOGUECREATEGROUPHINT"},
    {"DeleteGroup", "IDS_CATALOGUEDELETEGROUP", "IDS_CATALOGUEDELETEGROUPHINT"},
    {"RenameGroup", "IDS_CATALOGUERENAMEGROUP", "IDS_CATALOGUERENAMEGROUPHINT"},
    {"CreateItem", "IDS_CATALOGUECREATEITEM", "IDS_CATALOGUECREATEITEMHINT"},
    {"CopyItem", "IDS_CATALOGUECOPYITEM", "IDS_CATALOGUECOPYITEMHINT"},
    {"ModifyItem", "IDS_CATALOGUEMODIFYITEM", "IDS_CATALOGUEMODIFYITEMHINT"},
    {"RenameItem", "IDS_CATALOGUERENAMEITEM", "IDS_CATALOGUERENAMEITEMHINT"},
    {"DeleteItem", "IDS_CATALOGUEDELETEITEM", "IDS_CATALOGUEDELETEITEMHINT"},
    {"EditCopy", "IDS_CATALOGUEEDITCOPY", "IDS_CATALOGUEEDITCOPYHINT"},
    {"EditCut", "IDS_CATALOGUEEDITCUT", "IDS_CATALOGUEEDITCUTHINT"},
    {"EditPaste", "IDS_CATALOGUEEDITPASTE", "IDS_CATALOGUEEDITPASTEHINT"},
    {"Export", "IDS_CATALOGUEEXPORT", "IDS_CATALOGUEEXPORTHINT"},
    {"Import", "IDS_CATALOGUEIMPORT", nullptr},
    {"ExportToFile", "IDS_CATALOGUEEXPORTTOFILE", nullptr},
    {"ImportFromFile", "IDS_CATALOGUEIMPORTFROMFILE", nullptr},
    {"ChangeColumn", "IDS_CATALOGUECHANGECOLUMN", nullptr},
    {"SearchAction", "IDS_CATALOGUESEARCHACTION", "IDS_CATALOGUESEARCHACTIONHINT"},
    {"UndoAction", "IDS_CATALOGUEUNDOACTION", nullptr},
    {"RedoAction", "IDS_CATALOGUEREDOACTION", nullptr},
    {"GroupExport", "IDS_CATALOGUEGROUPEXPORT", "IDS_CATALOGUEGROUPEXPORTHINT"},
    {"GroupExportToFile", "IDS_CATALOGUEGROUPEXPORTTOFILE", nullptr},
    {"ImportFromWeb", "IDS_CATALOGUEIMPORTFROMWEB", nullptr},
    {"ComplexDelete", "IDS_CATALOGUECOMPLEXDELETE", "IDS_CATALOGUECOMPLEXDELETEHINT"},
    {"CopyItemSpecial", "IDS_CATALOGUECOPYITEMSPECIAL", nullptr},
    {"ShowSubgroupItems", "IDS_CATALOGUESHOWSUBGROUPITEMS", "IDS_CATALOGUESHOWSUBGROUPITEMSHINT"},
};
// clang-format on

// True while a caption of the view is being edited in place.
bool IsEditing(const QAbstractItemView *view)
{
    // An item view opens its in-place editor as a child of the viewport, while the view's own
    // focus sits on the view outside the viewport. Focus below the viewport therefore means that
    // an editor is open.
    const QWidget *focus = QApplication::focusWidget();
    return focus && view->viewport()->isAncestorOf(focus);
}

// A format without a name and a clipboard whose reading raises an Exception both count as "not
// there", so that preparing a menu greys the paste command rather than failing.
bool HasClipboardFormat(qint16 format)
{
    const QString name = ClipboardFormatName(format);
    if (name.isEmpty())
        return false;
    try {
        return CurrentClipboardSink().Read(name).has_value();
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TChildWinForm::TChildWinForm(QWidget *owner, const QString &caption, int iconIndex, TDataModuleForm *container,
                             int kind)
    : QWidget(owner), Kind(kind), Container(container)
{
    setObjectName(QStringLiteral("TChildWinForm"));
    // Closing the window destroys it, and the destructor then stores the open group and the
    // splitter position.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormHelpContext(this, kind);
    m_kind = FindCatalogueKind(kind);
    // Checked before any widget exists. A constructor that throws never runs its own destructor,
    // so the destructor can rely on m_kind, Container and TreeView being set.
    if (!m_kind || !container)
        throw Exception(Text("IDS_CATALOGUEKINDERROR") + QString::number(kind));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    TreeView = new QTreeWidget(Splitter1);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ItemsView = new TListViewWithHeader(Panel1);
    ItemsView->setObjectName(QStringLiteral("ItemsView"));
    ItemsView->setRootIsDecorated(false);
    ItemsView->setUniformRowHeights(true);
    ItemsView->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemsView->setContextMenuPolicy(Qt::CustomContextMenu);
    ItemsView->header()->setToolTip(Languages().TextOrKey(QStringLiteral("IDS_LISTHEADERSORTHINT")));
    ItemsView->header()->setSectionsClickable(true);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(ItemsView);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    // The list takes the extra width when the window grows; the tree, with a stretch of 0, keeps
    // its width.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({200, 520});

    // The order matters: CreateMenus looks its actions up by name, so they must exist already, and
    // the tool tips and the translation are applied once both actions and menus are in place.
    CreateActions();
    CreateMenus();
    ShowMenuToolTips(this);
    TranslateForm(Languages(), this);

    // Caption, icon and the kind's settings.
    m_rootText = caption.isEmpty() ? CategoryName(kind) : caption;
    setWindowTitle(m_rootText);
    // A negative iconIndex derives the picture from the kind: kind 4 gives index 13. Without a
    // frame the window keeps the default icon.
    if (CatalogueFrame *frame = CurrentCatalogueFrame())
        setWindowIcon(frame->ImageListIcon(iconIndex < 0 ? kind + 9 : iconIndex));
    GroupType = m_kind->GroupType;
    ItemType = m_kind->ItemType;
    ReadOnlyNames = m_kind->ReadOnlyNames;
    // The string resource wins; the kind's built-in name steps in when the resource is empty, so
    // that the format is not registered under an empty name on that account.
    const auto formatName = [](int id, const char *fallback) {
        const QString text = StringResource(id);
        return text.isEmpty() ? QString::fromLatin1(fallback) : text;
    };
    NativeFormat = RegisterClipboardFormat(formatName(m_kind->NativeFormatId, m_kind->NativeFormatName));
    ExportFormat = RegisterClipboardFormat(formatName(m_kind->ExportFormatId, m_kind->ExportFormatName));
    if (m_kind->Coloured)
        ItemsView->setItemDelegate(new TColoredSubItemDelegate(ItemsView));
    // Both conditions are needed: the window must show structures, and its container must be the
    // open project rather than some other container.
    OleDrag = kind == FactoryType::Panel && container == Program().Project;

    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : {static_cast<QWidget *>(TreeView), static_cast<QWidget *>(ItemsView)}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    // The kind's column layout with the user's order and settings.
    TListHeader *header = ListHeader();
    // The kind's own format and the registry name go in first, because LoadFromRegistry works on
    // the header as it stands. ReloadColumns follows the same order.
    header->Format = CatalogueColumnFormat(kind);
    header->RegistryName = QString::fromLatin1(m_kind->HeaderName);
    header->OnClick = [this] { ChangeColumnExecute(); };
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());

    TRegistry reg;
    // The second size is only a proportion, since the splitter scales both to the space it has: a
    // stored 150 gives {150, 450}, a stored 50 gives {50, 200}. A stored 0, left by a collapsed
    // tree, is passed over, so the window opens with the default split and a visible tree.
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        if (const std::optional<qint32> width = reg.ReadInteger(SplitPositionName()); width && *width > 0)
            Splitter1->setSizes({*width, qMax(200, 3 * *width)});

    CurrentGroupName.clear();
    // -1 stands for "no group"; PrepareMenu tests for it before it offers the paste command.
    CurrentGroupID = -1;
    m_treeView = std::make_unique<TTreeWidgetView>(TreeView);
    FillTree();
    UpdateUndoCommands();

    // Connected after the first FillTree but before OpenOnRememberedGroup, whose selection has to
    // reach OnChange to fill the list.
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { Guarded(this, [&] { OnChange(node); }); });
    connect(TreeView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click selects the node under the pointer first.
        if (QTreeWidgetItem *node = TreeView->itemAt(pos))
            TreeView->setCurrentItem(node);
        GroupMenu->popup(TreeView->viewport()->mapToGlobal(pos));
    });
    connect(ItemsView, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded(this, [&] { ItemModify(); }); });
    connect(ItemsView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // ItemMenu has no aboutToShow connection, unlike the menus made by the lambda in
        // CreateMenus, so its actions must be brought up to date here before it pops up.
        ItemMenuPopup();
        ItemMenu->popup(ItemsView->viewport()->mapToGlobal(pos));
    });
    ItemsView->installEventFilter(this);
    TreeView->installEventFilter(this);
    InstallNameHandlers();
    DragArmed = true;
    // The window opens with items in view: on the group the user left it
    // on, or on its root with the items of every group.
    OpenOnRememberedGroup();
}

TChildWinForm::~TChildWinForm()
{
    // The tree and the actions are child widgets and objects that ~QWidget and ~QObject delete
    // after this body, so RememberGroup and the width below can still read them.
    ReleaseNameHandlers();
    RememberGroup();
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        reg.WriteInteger(SplitPositionName(), TreeView->width());
}

QString TChildWinForm::SplitPositionName() const
{
    // A kind whose header name is "X" uses the value "XTreeView". The container plays no part, so
    // windows of one kind share the position whichever container they show.
    return QString::fromLatin1(m_kind->HeaderName) + QStringLiteral("TreeView");
}

void TChildWinForm::CreateActions()
{
    // The actions are made as direct children of the window, which is where Action() searches for
    // them.
    for (const ActionRow &row : ActionRows) {
        auto *action = new QAction(Languages().TextOrKey(QString::fromLatin1(row.CaptionKey)), this);
        action->setObjectName(QString::fromLatin1(row.Name));
        const QString hint = row.HintKey ? Languages().TextOrKey(QString::fromLatin1(row.HintKey)) : QString();
        action->setStatusTip(hint);
        action->setToolTip(hint);
    }
    // Ties a command's method to its action and runs it through Guarded. The name must stand in
    // ActionRows: for an unknown one Action() returns null, connect only prints a warning, and the
    // command stays dead.
    const auto bind = [this](const char *name, void (TChildWinForm::*handler)()) {
        connect(Action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, handler] { Guarded(MessageOwner(this), [&] { (this->*handler)(); }); });
    };
    bind("CreateGroup", &TChildWinForm::CreateGroupExecute);
    bind("DeleteGroup", &TChildWinForm::DeleteGroupExecute);
    bind("CreateItem", &TChildWinForm::CreateItemExecute);
    bind("CopyItem", &TChildWinForm::CopyItemExecute);
    bind("CopyItemSpecial", &TChildWinForm::CopyItemSpecialExecute);
    bind("ModifyItem", &TChildWinForm::ItemModify);
    bind("DeleteItem", &TChildWinForm::DeleteItemExecute);
    bind("ComplexDelete", &TChildWinForm::ComplexDeleteExecute);
    bind("UndoAction", &TChildWinForm::UndoActionExecute);
    bind("RedoAction", &TChildWinForm::RedoActionExecute);
    bind("EditCopy", &TChildWinForm::EditCopyExecute);
    bind("EditCut", &TChildWinForm::EditCutExecute);
    bind("EditPaste", &TChildWinForm::EditPasteExecute);
    bind("Export", &TChildWinForm::ExportExecute);
    bind("GroupExport", &TChildWinForm::GroupExportExecute);
    bind("Import", &TChildWinForm::ImportExecute);
    bind("ExportToFile", &TChildWinForm::ExportToFileExecute);
    bind("GroupExportToFile", &TChildWinForm::GroupExportToFileExecute);
    bind("ImportFromFile", &TChildWinForm::ImportFromFileExecute);
    bind("ImportFromWeb", &TChildWinForm::ImportFromWebExecute);
    bind("RenameGroup", &TChildWinForm::RenameGroupExecute);
    bind("RenameItem", &TChildWinForm::RenameItemExecute);
    bind("SearchAction", &TChildWinForm::Keress1Click);
    // Not tied through bind, because RunRegistered, where this call ends, has its own Guarded.
    connect(Action(QStringLiteral("ChangeColumn")), &QAction::triggered, this, [this] { ChangeColumnExecute(); });
    Action(QStringLiteral("ShowSubgroupItems"))->setCheckable(true);
    // The caption changes along with the list, since it says whether the subgroups' items are
    // included. The signal also comes from setChecked in code, which is why OpenOnRememberedGroup
    // blocks it.
    connect(Action(QStringLiteral("ShowSubgroupItems")), &QAction::toggled, this, [this] {
        Guarded(MessageOwner(this), [&] {
            UpdateCaption(TreeView->currentItem());
            RefreshList();
        });
    });
    // The desktop's keys of the editing commands, which the menus show. They
    // act in the window that has the focus, so that every open list keeps
    // its own.
    const auto keys = [this](const char *name, QList<QKeySequence> sequences) {
        // The action is used without a null check, so a name given here must be one of those in
        // ActionRows.
        QAction *action = Action(QString::fromLatin1(name));
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    };
    keys("DeleteItem", {QKeySequence(QKeySequence::Delete)});
    keys("UndoAction", {QKeySequence(QStringLiteral("Ctrl+Z"))});
    keys("RedoAction", {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    keys("EditCopy", {QKeySequence(QStringLiteral("Ctrl+C"))});
    keys("EditCut", {QKeySequence(QStringLiteral("Ctrl+X"))});
    keys("EditPaste", {QKeySequence(QStringLiteral("Ctrl+V"))});
    // F2 renames the selected row; in the group tree it renames the group
    // (the tree claims the key, see eventFilter).
    keys("RenameItem", {QKeySequence(Qt::Key_F2)});
    // A shortcut with a widget context works only for an action that has been added to that
    // widget. Without this step the keys would not act while the focus is in the tree or the list.
    addActions(findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly));
}

void TChildWinForm::CreateMenus()
{
    // Builds one menu from action names, where nullptr stands for a separator. PrepareMenu sets
    // the states just before the menu shows, and EnableKeyCommands takes the greying back from the
    // keyed commands as it hides.
    const auto menu = [this](const char *name, const QString &title,
                             std::initializer_list<const char *> actions) -> QMenu * {
        auto *m = new QMenu(title, this);
        m->setObjectName(QString::fromLatin1(name));
        for (const char *a : actions) {
            if (!a)
                m->addSeparator();
            else
                m->addAction(Action(QString::fromLatin1(a)));
        }
        connect(m, &QMenu::aboutToShow, this, &TChildWinForm::PrepareMenu);
        connect(m, &QMenu::aboutToHide, this, &TChildWinForm::EnableKeyCommands);
        return m;
    };
    EditGroup = menu("EditGroup", Languages().TextOrKey(QStringLiteral("IDS_MENUEDIT")),
                     {"UndoAction", "RedoAction", nullptr, "EditCut", "EditCopy", "EditPaste", "ComplexDelete", nullptr,
                      "Export", "Import", "ExportToFile", "ImportFromFile", "ImportFromWeb", nullptr, "SearchAction"});
    GroupGroup = menu("GroupGroup", Languages().TextOrKey(QStringLiteral("IDS_MENUGROUP")), {"CreateGroup", "RenameGroup", "DeleteGroup"});
    ItemGroup = menu("ItemGroup", Languages().TextOrKey(QStringLiteral("IDS_MENUITEM")),
                     {"CreateItem", "ModifyItem", "CopyItem", "RenameItem", "DeleteItem", nullptr, "ShowSubgroupItems",
                      "ChangeColumn"});
    GroupMenu = menu("GroupMenu", QString(),
                     {"CreateGroup", "RenameGroup", "DeleteGroup", nullptr, "GroupExport", "Import",
                      "GroupExportToFile", "ImportFromFile"});
    // Built by hand rather than with the lambda: ItemMenuPopup prepares this menu, as it may also
    // have a warning to show, so aboutToShow stays unconnected. The casts of nullptr give the
    // braced list a single element type, without which the loop would not compile.
    ItemMenu = new QMenu(this);
    ItemMenu->setObjectName(QStringLiteral("ItemMenu"));
    connect(ItemMenu, &QMenu::aboutToHide, this, &TChildWinForm::EnableKeyCommands);
    for (const char *a : {"CreateItem", "ModifyItem", "CopyItem", "CopyItemSpecial", "RenameItem", "DeleteItem",
                          static_cast<const char *>(nullptr), "EditCut", "EditCopy", "EditPaste",
                          static_cast<const char *>(nullptr), "Export", "Import", "ExportToFile", "ImportFromFile",
                          static_cast<const char *>(nullptr), "ShowSubgroupItems"}) {
        if (!a)
            ItemMenu->addSeparator();
        else
            ItemMenu->addAction(Action(QString::fromLatin1(a)));
    }
    // Only a structure can be copied as a known structure, from the start.
    Action(QStringLiteral("CopyItemSpecial"))->setVisible(Kind == FactoryType::Panel);
}

QAction *TChildWinForm::Action(const QString &name) const
{
    // Returns null for an unknown name, and callers here use the result unchecked. The search
    // stops at direct children, so that an equally named action inside a child widget is not
    // picked up.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TChildWinForm::FillTree()
{
    // Keeps OnChange from running while nodes come and go. The clearing of the current node below
    // is silent too, so a caller that refills an open window must clear or refill the list itself,
    // as ResetWindow does.
    const QSignalBlocker block(TreeView);
    Container->FillGroupTree(m_rootText, GroupType, *m_treeView, true);
    // The window starts with no group selected.
    TreeView->setCurrentItem(nullptr);
    // The current item and the selection are separate states in Qt, so both are cleared.
    TreeView->clearSelection();
}

void TChildWinForm::ResetWindow()
{
    // The group is forgotten before the tree is refilled, so that no old number remains if the new
    // tree turns out empty.
    CurrentGroupName.clear();
    CurrentGroupID = -1;
    m_rootText = CategoryName(Kind);
    FillTree();
    ItemsView->clear();
    UpdateCaption(nullptr);
    // FillTree left no node current, so selecting the root is a real change: OnChange runs, sets
    // the group fields again and fills the list.
    SelectRoot();
}

namespace {

// A node's captions from the top level down to it.
QStringList NodePath(const QTreeWidgetItem *node)
{
    // A null node gives an empty list, which callers read as "nothing was current". A node "Upper"
    // below the root "Rooms" gives {"Rooms", "Upper"}.
    QStringList path;
    for (; node; node = node->parent())
        path.prepend(node->text(0));
    return path;
}

QTreeWidgetItem *NodeAtPath(const QTreeWidget *tree, const QStringList &path)
{
    // Walks down one caption per level. An empty path or a caption that is not found gives null,
    // not the nearest ancestor; among siblings with the same caption the first one wins.
    QTreeWidgetItem *node = nullptr;
    for (const QString &caption : path) {
        const int count = node ? node->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = node ? node->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == caption)
                next = candidate;
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

QTreeWidgetItem *RowNamed(const QTreeWidget *list, const QString &name)
{
    // Goes by the stored name, not by the visible text. If the subgroups' items are shown and two
    // groups hold the same name, the first row is taken.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (TChildWinForm::RowName(list->topLevelItem(i)) == name)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

void TChildWinForm::RefreshList()
{
    // The name is copied first because FillItemList deletes the rows. If the item is no longer in
    // the list, no row is selected afterwards. Pointers to rows held by a caller are invalid once
    // this returns.
    const QString selected = RowName(SelectedRow());
    FillItemList(CurrentGroupName, CurrentGroupID);
    if (QTreeWidgetItem *again = selected.isEmpty() ? nullptr : RowNamed(ItemsView, selected))
        ItemsView->setCurrentItem(again);
}

void TChildWinForm::ResetWindowKeepingView()
{
    // Places are kept as captions, because pointers to nodes and rows do not survive the reset. A
    // group that has been renamed or removed meanwhile is simply not expanded again.
    QList<QStringList> expanded;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->isExpanded())
            expanded.append(NodePath(*it));
    const QStringList current = NodePath(TreeView->currentItem());
    const QString selected = RowName(SelectedRow());
    ResetWindow();
    for (const QStringList &path : expanded)
        if (QTreeWidgetItem *node = NodeAtPath(TreeView, path))
            node->setExpanded(true);
    // This has to come before the row is looked up, since selecting the node fills the list. If
    // the group is gone, the root chosen by ResetWindow stays selected and the row is sought in
    // the root's list.
    if (QTreeWidgetItem *node = current.isEmpty() ? nullptr : NodeAtPath(TreeView, current))
        SelectNode(node);
    if (QTreeWidgetItem *again = selected.isEmpty() ? nullptr : RowNamed(ItemsView, selected))
        ItemsView->setCurrentItem(again);
}

void TChildWinForm::SelectNode(QTreeWidgetItem *node)
{
    // Filling the list is left to OnChange, which Qt calls only when the current item really
    // changes: selecting the node that is already current does not refill anything.
    TreeView->setCurrentItem(node);
}

void TChildWinForm::SelectRoot()
{
    if (QTreeWidgetItem *root = TreeView->topLevelItem(0))
        SelectNode(root);
}

namespace {

const QString ListGroupsKey = QStringLiteral("ListGroups");

} // namespace

QString TChildWinForm::GroupSettingName() const
{
    // The container's kind is part of the name, so that windows of one item kind on containers of
    // different kinds remember their groups apart. Header name "X" and container kind 2 give
    // "X2Group" and "X2Subgroups".
    return QString::fromLatin1(m_kind->HeaderName) + QString::number(Container->Kind());
}

void TChildWinForm::OpenOnRememberedGroup()
{
    QTreeWidgetItem *root = TreeView->topLevelItem(0);
    // An empty tree has nothing to select; the list stays empty and the group fields keep their
    // "no group" values.
    if (!root)
        return;
    QTreeWidgetItem *node = nullptr;
    bool subgroups = true;
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(ListGroupsKey, true)) {
        // The path below the root, '\' between the groups' names; empty for
        // the root itself.
        if (const std::optional<QString> path = reg.ReadString(GroupSettingName() + QStringLiteral("Group"))) {
            // The root's caption is put in front because it is not part of the stored path: with
            // the root "Rooms" a stored "House\Upper" becomes {"Rooms", "House", "Upper"}. For an
            // empty value SkipEmptyParts leaves only the root, where a plain split would add an
            // empty caption that matches no node.
            node = NodeAtPath(TreeView, QStringList{root->text(0)} + path->split(QLatin1Char('\\'), Qt::SkipEmptyParts));
            // The stored subgroup setting belongs to the stored group. When that group is gone,
            // the window falls back to the root with the subgroups' items shown.
            if (node)
                subgroups = reg.ReadBool(GroupSettingName() + QStringLiteral("Subgroups")).value_or(true);
        }
    }
    if (!node)
        node = root;
    {
        // Without the blocker the toggled signal would refresh the list before a group is
        // selected. The list is filled once, by SelectNode below.
        const QSignalBlocker block(Action(QStringLiteral("ShowSubgroupItems")));
        SetShowSubgroupItems(subgroups);
    }
    // The ancestors are opened so that the selected node can be seen and scrolled to.
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    SelectNode(node);
    TreeView->scrollToItem(node);
}

void TChildWinForm::RememberGroup() const
{
    QTreeWidgetItem *node = TreeView->currentItem();
    // With no current node the value stored earlier is left as it is.
    if (!node)
        return;
    QStringList path = NodePath(node);
    // NodePath of a real node holds at least the root, so there is an entry to remove. {"Rooms",
    // "House", "Upper"} is stored as "House\Upper", the root itself as an empty text.
    path.removeFirst();
    TRegistry reg;
    if (!OpenProductRegistryKey(reg) || !reg.OpenKey(ListGroupsKey, true))
        return;
    reg.WriteString(GroupSettingName() + QStringLiteral("Group"), path.join(QLatin1Char('\\')));
    reg.WriteBool(GroupSettingName() + QStringLiteral("Subgroups"), ShowsSubgroupItems());
}

bool TChildWinForm::ShowsSubgroupItems() const
{
    return Action(QStringLiteral("ShowSubgroupItems"))->isChecked();
}

void TChildWinForm::SetShowSubgroupItems(bool on)
{
    Action(QStringLiteral("ShowSubgroupItems"))->setChecked(on);
}

qint32 TChildWinForm::RowGroup(const QTreeWidgetItem *row) const
{
    // Rows carry a group of their own only when the list was filled with the subgroups' items.
    // Other rows, including those just added by a creation or a copy, belong to the current group.
    // Code that finds or deletes a row's item must ask here rather than use CurrentGroupID.
    const QVariant group = row ? row->data(0, GroupRole) : QVariant();
    return group.isValid() ? group.toInt() : CurrentGroupID;
}

QString TChildWinForm::RowGroupName(const QTreeWidgetItem *row) const
{
    // The same fallback as in RowGroup; the two roles are set together, so name and number belong
    // to the same group.
    const QVariant name = row ? row->data(0, GroupNameRole) : QVariant();
    return name.isValid() ? name.toString() : CurrentGroupName;
}

// ---------------------------------------------------------------------------
// The tree and the list

QTreeWidgetItem *TChildWinForm::SelectedRow() const
{
    // Qt can keep a current row that is not selected. Such a row does not count, so that no
    // command acts on a row the user doesn't see marked.
    QTreeWidgetItem *row = ItemsView->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

QTreeWidgetItem *TChildWinForm::SelectedNode() const
{
    return TreeView->currentItem();
}

QString TChildWinForm::RowName(const QTreeWidgetItem *row)
{
    // The name comes from the data ShowRow stored, not from the first cell, because the columns
    // depend on the header's format and the first one need not show the name.
    return row ? row->data(0, NameRole).toString() : QString();
}

void TChildWinForm::UpdateCaption(QTreeWidgetItem *node)
{
    if (!node) {
        setWindowTitle(CategoryName(Kind));
        return;
    }
    QStringList parts;
    // Walking up and prepending gives the path from the root down, for example "Rooms - House -
    // Upper".
    for (QTreeWidgetItem *n = node; n; n = n->parent())
        parts.prepend(n->text(0));
    QString title = parts.join(QStringLiteral(" - "));
    // The caption says when the list holds more than the group's own items.
    if (ShowsSubgroupItems() && node->childCount() > 0)
        title += QStringLiteral(" \u2013 ") + Tr(node->parent() ? QStringLiteral("IDS_LISTWITHSUBGROUPS")
                                                                 : QStringLiteral("IDS_LISTALLGROUPS"));
    setWindowTitle(title);
}

void TChildWinForm::OnChange(QTreeWidgetItem *node)
{
    UpdateCaption(node);
    // Qt reports a null node when the tree loses its current item.
    if (!node) {
        ItemsView->clear();
        return;
    }
    // Name and number are set together before the list is filled: creating and copying read both
    // fields, and rows without a group of their own resolve to them.
    CurrentGroupName = node->text(0);
    CurrentGroupID = m_treeView->Data(TTreeWidgetView::Handle(node));
    FillItemList(CurrentGroupName, CurrentGroupID);
}

void TChildWinForm::ShowRow(QTreeWidgetItem *row, DBItem &item)
{
    TListItem cells;
    const TListHeaderFormat &format = ColumnFormat();
    item.FillListItem(cells, &format);
    // The header may hide columns, so the number of cells is judged against the visible columns
    // only.
    int shown = 0;
    for (int i = 0; i < format.ColumnCount(); ++i)
        if (format.GetColumn(i)->Visible)
            ++shown;
    QStringList texts;
    // Three cases decide what stands in the first column. A caption comes first, followed by the
    // other cells. Without a caption, cells that already cover the visible columns are used as
    // they are. Otherwise the item's name fills the gap: with three visible columns and no
    // caption, three cells stay three, while two become the name and the two cells.
    if (!cells.Caption.isEmpty())
        texts = QStringList{cells.Caption} + cells.SubItems;
    else if (cells.SubItems.size() >= shown && shown > 0)
        texts = cells.SubItems;
    else
        texts = QStringList{item.GetName()} + cells.SubItems;
    static_cast<TListViewWithHeader *>(ItemsView)->SetRowTexts(row, texts);
    // This is the key under which RowName and the commands find the item again, so a row has to
    // pass through here before it can be used.
    row->setData(0, NameRole, item.GetName());
}

void TChildWinForm::FillItemList(const QString &groupName, qint32 groupID)
{
    // Repainting is off while the rows are replaced. A return from the middle of the method must
    // switch it on again, as the early one below does, or the list stays frozen.
    ItemsView->setUpdatesEnabled(false);
    ItemsView->clear();
    ItemsView->horizontalScrollBar()->setValue(0);
    // An empty name means that no group is chosen; the list is then left empty.
    if (groupName.isEmpty()) {
        ItemsView->setUpdatesEnabled(true);
        return;
    }
    CatalogueFrame *frame = CurrentCatalogueFrame();
    if (frame && frame->IsProjectOpen())
        GlobalMessages().CollectMissing();
    const TGroupPathDictionary dictionary(Container, GroupType);
    // The group itself, and with the subgroups' items shown its whole subtree
    // in the tree's order.
    std::vector<std::pair<qint32, QString>> groups{{groupID, groupName}};
    // Read once, so that the choice of groups and the roles set on the rows below agree with each
    // other.
    const bool subgroups = ShowsSubgroupItems();
    if (subgroups)
        if (QTreeWidgetItem *node = FindNode(groupID)) {
            std::vector<QTreeWidgetItem *> open{node};
            while (!open.empty()) {
                QTreeWidgetItem *n = open.back();
                open.pop_back();
                for (int c = n->childCount() - 1; c >= 0; --c) {
                    QTreeWidgetItem *child = n->child(c);
                    groups.emplace_back(m_treeView->Data(TTreeWidgetView::Handle(child)), child->text(0));
                    open.push_back(child);
                }
            }
        }
    for (const auto &[group, name] : groups) {
        QList<Reference> refs;
        Container->ListItemsInGroup(ItemType, group, refs);
        // Sorts within one group only, so the rows of a group stay together when several groups
        // are listed. References that compare equal keep the order the container gave them.
        std::stable_sort(refs.begin(), refs.end(),
                         [](const Reference &a, const Reference &b) { return ListNameLess(a.Name, b.Name); });
        const TPathDictionaryItem *entry = dictionary.FindByObject(group);
        for (const Reference &ref : refs) {
            // A successful FindItem also makes the entry the container's current record, from
            // which CurrentItemName, CurrentItemID and LoadFromRecord read below. Nothing that
            // moves the current record may come in between. A reference without an entry gets no
            // row.
            if (!Container->FindItem(ItemType, ref.GroupID, ref.Name))
                continue;
            // A kind whose module is not there yet still lists its names.
            std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
            if (!item)
                item = std::make_unique<DBItem>();
            item->SetPath(name, group);
            item->SetNameAndID(Container->CurrentItemName(), Container->CurrentItemID());
            item->LoadFromRecord(*Container);
            // A group the dictionary doesn't know gives empty names, and its rows get no tool tip.
            if (entry)
                item->SetNetworkNames(entry->GetFullPath(), entry->Path);
            else
                item->SetNetworkNames(QString(), QString());
            auto *row = new QTreeWidgetItem(ItemsView);
            ShowRow(row, *item);
            if (subgroups) {
                // With the subgroups shown a row may come from another group than the current one,
                // so it carries its own number and name for RowGroup and RowGroupName.
                row->setData(0, GroupRole, group);
                row->setData(0, GroupNameRole, name);
                if (entry)
                    row->setToolTip(0, entry->GetFullPath());
            }
        }
    }
    ItemsView->setUpdatesEnabled(true);
}

// Reads the row's item afresh from the container. The result is null without a row, for a kind
// that CreateDBItem cannot make, or when the entry no longer exists; callers then do nothing.
// Unlike FillItemList it has no plain DBItem to fall back on, so such a kind is listed but cannot
// be edited or copied.
std::unique_ptr<DBItem> TChildWinForm::LoadRowItem(QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
    if (!item)
        return nullptr;
    const qint32 group = RowGroup(row);
    item->SetPath(RowGroupName(row), group);
    QString whole;
    QString upper;
    // The path is fetched before FindItem, so that no other container call falls between finding
    // the record and reading it.
    Container->GetGroupPathParts(GroupType, group, whole, upper);
    if (!Container->FindItem(ItemType, group, RowName(row)))
        return nullptr;
    item->SetNameAndID(Container->CurrentItemName(), Container->CurrentItemID());
    item->LoadFromRecord(*Container);
    item->SetNetworkNames(whole, upper);
    return item;
}

// ---------------------------------------------------------------------------
// Items

void TChildWinForm::AfterRoomChange()
{
    const CatalogueServices &services = CurrentCatalogueServices();
    // The service may be unset. The null argument passes no list of buildings, in contrast to
    // ModifySelected, which hands over those that the change concerns.
    if (services.RecalculateBuildings)
        services.RecalculateBuildings(nullptr);
    RefreshCatalogueWindows(FactoryType::Building);
}

void TChildWinForm::ItemModify()
{
    if (!ModifySelected(true))
        return;
    const CatalogueServices &services = CurrentCatalogueServices();
    if (!services.AfterModify)
        return;
    // The hook runs after ModifySelected has closed its session, and on an item read anew, which
    // therefore shows what was stored. If the row is no longer selected after the refreshes,
    // LoadRowItem gives null and the hook is left out.
    if (std::unique_ptr<DBItem> item = LoadRowItem(SelectedRow()))
        services.AfterModify(this, *item, Kind, *Container);
}

// Opens the dialog for the selected row's item and stores the result. True means that the dialog
// was accepted and the record was saved. With ownSession the edit gets a session here; without it
// the caller holds one open and must end or abort it according to the result.
bool TChildWinForm::ModifySelected(bool ownSession)
{
    QTreeWidgetItem *row = SelectedRow();
    std::unique_ptr<DBItem> item = LoadRowItem(row);
    if (!item)
        return false;
    const CatalogueServices &services = CurrentCatalogueServices();
    QList<Reference> buildings;
    bool done = false;
    bool storedOnTheWay = false;
    {
        // A cancelled dialog leaves the project as it was: what it stored
        // before the cancel (the other side of an inside wall, a window's
        // sizes, a circuit's rooms) goes with the session, and no undo step
        // is left (after an undo the container counts its re-read table as
        // a change, and ending the session would commit that as an empty
        // step and drop the redo list). An error on the way still commits
        // what was written, as any session does.
        struct ModifySession {
            TDataModuleForm *Container = nullptr;
            bool Cancelled = false;
            // Runs when the block is left, by an exception too. Cancelled is still false then, so
            // the session is ended and not aborted. With ownSession false Container stays null and
            // the caller's session is not touched.
            ~ModifySession()
            {
                if (Container && Cancelled)
                    Container->AbortSession();
                else if (Container)
                    Container->EndSession();
            }
        } session;
        if (ownSession) {
            Container->BeginSession(Tr(QStringLiteral("IDS_SSMODIFY")) + RowName(row));
            session.Container = Container;
        }
        const bool holdsBuildings = Kind == FactoryType::Room || Kind == FactoryType::Building;
        // Called before the dialog and again after saving: a room moved from building A to
        // building B puts both into the list, and both are recalculated.
        if (holdsBuildings && services.AddBuildingReference)
            services.AddBuildingReference(*item, Kind, buildings);
        // Where each entry's record stands: a dialog that stores something
        // before it is cancelled (a building's dialog brings rooms stored
        // without their solar sums up to date) moves a record.
        const auto places = [this] {
            std::vector<std::tuple<char, qint32, qint32>> at;
            at.reserve(Container->Table().size());
            for (const TProjektDBTableItem &e : Container->Table())
                at.emplace_back(e.State, e.Offset, e.Length);
            return at;
        };
        // The snapshot covers the whole table, so it is taken only for rooms and buildings; other
        // kinds get an empty vector of the same type.
        const auto placesBefore = holdsBuildings ? places() : decltype(places()){};
        if (item->Modify(this)) {
            // FindItem makes the item's entry current, which is where SaveToDB writes. If the
            // entry is missing or the saving fails, done stays false and the edit is treated like
            // a cancelled one.
            if (Container->FindItem(ItemType, item->GetGroup(), item->GetName()) && item->SaveToDB(*Container)) {
                // The old texts are blanked first, so that none is left over if the item now fills
                // fewer cells.
                for (int c = 0; c < row->columnCount(); ++c)
                    row->setText(c, QString());
                ShowRow(row, *item);
                // The room may stand in another building now.
                if (holdsBuildings && services.AddBuildingReference)
                    services.AddBuildingReference(*item, Kind, buildings);
                done = true;
            }
        }
        item.reset();
        // Set only after the dialog has returned normally, which is what tells a cancel from an
        // error in the destructor above.
        session.Cancelled = !done;
        // A cancelled dialog that stored entries on the way: once the
        // session has taken them back, the lists show what the project
        // holds again.
        // (A caller that holds the session takes it back and shows it.)
        storedOnTheWay = ownSession && !done && holdsBuildings && places() != placesBefore;
        // The recalculations below still run inside the session, so their results belong to the
        // same undo step as the edit.
        if (done) {
            // A structure's change shows in the checker's list of the
            // boundaries that still carry its earlier values.
            GlobalMessages().InvalidateType(qint16(Kind));
            // A refresh of the kind this window shows can refill its own list and delete row, here
            // or further down. From this point on row must not be used.
            if (Kind == FactoryType::Building)
                RefreshCatalogueWindows(FactoryType::Room);
            if (holdsBuildings) {
                if (services.RecalculateBuildings)
                    services.RecalculateBuildings(&buildings);
                RefreshCatalogueWindows(FactoryType::Building);
                GlobalMessages().CollectMissing();
                GlobalMessages().RecalculateFloorHeatingRounds();
                RefreshCatalogueWindows(FactoryType::FloorHeatingRound);
                GlobalMessages().RecalculateOneTubeRounds();
                RefreshCatalogueWindows(FactoryType::OneTubeRound);
            }
        }
    }
    // Placed after the block because the lists have to be read once the session has been taken
    // back.
    if (storedOnTheWay) {
        RefreshCatalogueWindows(FactoryType::Room);
        RefreshCatalogueWindows(FactoryType::Building);
    }
    return done;
}

namespace {

// Asks a new item's name inside a change session of its own when own is
// set (the caller holds none open), named by the caption and the name: the
// entry and what the item's dialog stores then make one undo step. A prompt
// cancelled or raising throws the session away.
std::optional<NamePromptResult> AskNameInSession(TDataModuleForm &container, const NamePromptRequest &request,
                                                 const QString &caption, bool own)
{
    // The session has to be open before the prompt, which makes the entry itself. The new name is
    // not known yet, so the session starts with the bare caption.
    if (own)
        container.BeginSession(caption);
    std::optional<NamePromptResult> name;
    try {
        name = AskNewName(request);
    } catch (...) {
        if (own)
            container.AbortSession();
        throw;
    }
    if (!name) {
        if (own)
            container.AbortSession();
        return std::nullopt;
    }
    // A caption "Create " and the name "Hall" make the undo step read "Create Hall".
    if (own)
        container.NameOpenSession(caption + name->Name);
    return name;
}

} // namespace

void TChildWinForm::CreateItemExecute()
{
    // No group is chosen, so there is no place for the new item.
    if (CurrentGroupName.isEmpty())
        return;
    // A room needs a building to stand in. The buildings are looked for in the open project, not
    // in this window's container, and without a project the list stays empty and the warning
    // appears.
    if (Kind == FactoryType::Room) {
        QList<Reference> buildings;
        if (TDataModuleForm *project = Program().Project)
            project->ListItems(ItemCode::Building, buildings);
        if (buildings.isEmpty()) {
            Warn(MessageOwner(this), "IDS_NEEDBUILDING");
            return;
        }
    }
    // Made before the name is asked, so that a kind that cannot be created is reported while there
    // is still no session and no entry.
    std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
    if (!item) {
        ShowNotAvailable(MessageOwner(this));
        return;
    }
    NamePromptRequest request;
    request.Owner = this;
    request.GroupID = CurrentGroupID;
    request.Type = ItemType;
    request.Container = Container;
    request.SectionName = ReadOnlyNames;
    // The entry the prompt makes and whatever the item's dialog stores go
    // into one change session, named by the creation: OK keeps them as one
    // undo step, a cancelled dialog throws the session away, so that the
    // project is as it was (no empty item, no change mark, no undo step).
    // A session the caller holds open (the network calculation's) is left
    // to the caller.
    const bool keepOnlyWhenEdited = !Container->SessionOpen();
    const std::optional<NamePromptResult> name =
        AskNameInSession(*Container, request, Tr(QStringLiteral("IDS_SSCREATE")), keepOnlyWhenEdited);
    if (!name)
        return;
    item->SetPath(CurrentGroupName, CurrentGroupID);
    item->SetNameAndID(name->Name, name->ID);
    // The prompt has made the entry under this name; reading it gives the item the contents the
    // entry starts with.
    if (Container->FindItem(ItemType, CurrentGroupID, name->Name))
        item->LoadFromRecord(*Container);
    auto *row = new QTreeWidgetItem(ItemsView);
    ShowRow(row, *item);
    // EditNewItem reaches the new item through ModifySelected, which works on the selected row, so
    // the row must be current first.
    ItemsView->setCurrentItem(row);
    item.reset();
    EditNewItem(row, name->Name, keepOnlyWhenEdited);
}

void TChildWinForm::EditNewItem(QTreeWidgetItem *row, const QString &name, bool keepOnlyWhenEdited)
{
    // The session belongs to someone further up, so this is an ordinary edit and the new row stays
    // even if the dialog is cancelled.
    if (!keepOnlyWhenEdited) {
        ItemModify();
        return;
    }
    bool done = false;
    try {
        // False because the session opened for the name prompt is still running and is closed
        // here, in one of the branches below.
        done = ModifySelected(false);
    } catch (...) {
        // An error takes away both the entry and its row, so that the list shows no item the
        // container has dropped.
        Container->AbortSession();
        delete row;
        throw;
    }
    // Row is not used here: a refresh during the edit may already have replaced it.
    if (done) {
        Container->EndSession();
        return;
    }
    // A cancel can end in three ways. With the session still open, aborting it removes the entry.
    // With the session closed and the entry present, the entry is deleted by name. With neither,
    // only the row is left to remove.
    if (Container->SessionOpen()) {
        Container->AbortSession();
        delete row;
        // What the dialog stored on the way went with the session.
        if (Kind == FactoryType::Room || Kind == FactoryType::Building) {
            RefreshCatalogueWindows(FactoryType::Room);
            RefreshCatalogueWindows(FactoryType::Building);
        }
        return;
    } else if (Container->FindItem(ItemType, CurrentGroupID, name)) {
        // A step inside the dialog committed the session on its own: the
        // entry is taken out again rather than left as an empty item.
        Container->DeleteItem(ItemType, CurrentGroupID, name);
        delete row;
        RefreshList();
        return;
    }
    delete row;
}

void TChildWinForm::CopyItemExecute()
{
    Copy(false);
}

void TChildWinForm::CopyItemSpecialExecute()
{
    Copy(true);
}

void TChildWinForm::Copy(bool asKnownStructure)
{
    // The source is read afresh from the container, so the copy starts from what is stored. Only
    // the name, the ID, the path and the marks cleared below differ when it is saved under the new
    // entry.
    QTreeWidgetItem *row = SelectedRow();
    std::unique_ptr<DBItem> item = LoadRowItem(row);
    if (!item)
        return;
    const CatalogueServices &services = CurrentCatalogueServices();
    if (Kind == FactoryType::Material) {
        item->SetFlags(0);
        if (services.ClearCopyMarks)
            services.ClearCopyMarks(*item, Kind);
    }
    NamePromptRequest request;
    request.Owner = this;
    // A known structure gets a plain name, even where the kind otherwise asks for one in two
    // parts.
    request.SectionName = ReadOnlyNames && !asKnownStructure;
    // The prompt offers a name no item carries yet; a two-part name is the
    // user's to give.
    request.InitialName = request.SectionName ? RowName(row) : UniqueItemName(*Container, ItemType, RowName(row));
    // The copy goes into the group chosen in the tree, not the one the source row belongs to: with
    // group 3 open and a row from its subgroup 7 selected, the copy lands in 3.
    request.GroupID = CurrentGroupID;
    request.Type = ItemType;
    request.Container = Container;
    // The copy's entry and what its dialog stores are one undo step; Elvet
    // in the dialog takes the copy away again, as a cancelled creation does.
    const bool keepOnlyWhenEdited = !Container->SessionOpen();
    const std::optional<NamePromptResult> name =
        AskNameInSession(*Container, request, Tr(QStringLiteral("IDS_SSCOPYITEM")), keepOnlyWhenEdited);
    if (!name)
        return;
    item->SetNameAndID(name->Name, name->ID);
    if (asKnownStructure && services.MakeKnownStructure)
        services.MakeKnownStructure(*item);
    item->SetPath(CurrentGroupName, CurrentGroupID);
    try {
        // The prompt made the entry, and this writes the source's contents into it. It must happen
        // before EditNewItem, which reads the item from the container again and would otherwise
        // edit an entry without the copied values.
        if (Container->FindItem(ItemType, CurrentGroupID, name->Name))
            item->SaveToDB(*Container);
    } catch (...) {
        // Only a session opened by this copy is aborted; one held by the caller is left for the
        // caller to deal with.
        if (keepOnlyWhenEdited)
            Container->AbortSession();
        throw;
    }
    auto *copy = new QTreeWidgetItem(ItemsView);
    ShowRow(copy, *item);
    ItemsView->setCurrentItem(copy);
    item.reset();
    EditNewItem(copy, name->Name, keepOnlyWhenEdited);
}

void TChildWinForm::DeleteItemExecute()
{
    QTreeWidgetItem *row = SelectedRow();
    // While a name is being edited in place, the delete command must not remove the whole row.
    if (!row || IsEditing(ItemsView))
        return;
    const QString name = RowName(row);
    QWidget *owner = MessageOwner(this);
    if (!Ask(owner, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_WANTITEMDELETE")), {name})))
        return;
    // The warning comes after DeleteRowInOneStep has closed its session, so no session waits on
    // the message box.
    if (!DeleteRowInOneStep(row))
        Warn(owner, "IDS_BUILDINGHASROOMREF");
}

// Deletes the row's item together with what follows from it as one undo step. False means that the
// container refused: the session is aborted, no undo step remains and the row stays.
bool TChildWinForm::DeleteRowInOneStep(QTreeWidgetItem *row)
{
    const QString name = RowName(row);
    Container->BeginSession(Tr(QStringLiteral("IDS_SSDELETEITEM")) + name);
    try {
        // RowGroup finds the right group when the list also shows the subgroups' items. The row is
        // deleted only after the container has agreed.
        if (!Container->DeleteItem(ItemType, RowGroup(row), name)) {
            Container->AbortSession();
            return false;
        }
        delete row;
        GlobalMessages().InvalidateType(qint16(Kind));
        // Still inside the session, so undoing the deletion also takes back the recalculated
        // buildings.
        if (Kind == FactoryType::Room)
            AfterRoomChange();
    } catch (...) {
        // The item may already be deleted when an error comes up later, so the session is ended
        // rather than aborted and the deletion can still be undone.
        Container->EndSession();
        throw;
    }
    Container->EndSession();
    return true;
}

void TChildWinForm::ComplexDeleteExecute()
{
    QWidget *owner = MessageOwner(this);
    std::unique_ptr<TExportForm> chooser(TExportForm::CreateForExport(this, TExportForm::DeleteMode, CategoryName(Kind),
                                                                      ItemType, GroupType, Container));
    ReadFormPlacement(chooser.get());
    if (RunModal(*chooser) == IDOK) {
        // One session covers the whole choice, so a single undo brings back everything that was
        // deleted.
        SessionScope session(*Container, Tr(QStringLiteral("IDS_SSCOMPLEXDELETE")));
        QString path;
        qint32 group = 0;
        QString name;
        // A refused item is reported and the loop goes on, so one refusal does not hold up the
        // rest.
        while (chooser->NextCheckedItem(path, group, name))
            if (!Container->DeleteItem(ItemType, group, name))
                Warn(owner, "IDS_BUILDINGHASROOMREF");
        if (Kind == FactoryType::Room)
            AfterRoomChange();
        // The loop does not touch the list's rows, so the list is read again as a whole.
        RefreshCatalogueWindows(Kind);
        GlobalMessages().InvalidateType(qint16(Kind));
    }
    // Stored after a cancel too, so that the window's place is remembered either way.
    WriteFormPlacement(chooser.get());
}

// ---------------------------------------------------------------------------
// Groups

void TChildWinForm::CreateGroupExecute()
{
    QTreeWidgetItem *node = SelectedNode();
    if (!node)
        return;
    NamePromptRequest request;
    request.Owner = this;
    request.Group = true;
    // The selected node's number is the parent under which the new group is made.
    request.GroupID = m_treeView->Data(TTreeWidgetView::Handle(node));
    request.Type = GroupType;
    request.Container = Container;
    const std::optional<NamePromptResult> name = AskNewName(request);
    if (!name)
        return;
    QTreeWidgetItem *child =
        TTreeWidgetView::Item(m_treeView->AddNode(TTreeWidgetView::Handle(node), name->Name, name->ID));
    // Switching sorting off and on again sorts the tree anew, and the last call fixes it to the
    // first column in ascending order. Sorting moves nodes without replacing them, so child still
    // points to the new group afterwards.
    TreeView->setSortingEnabled(false);
    TreeView->setSortingEnabled(true);
    TreeView->sortItems(0, Qt::AscendingOrder);
    node->setExpanded(true);
    // Runs OnChange, so the new group becomes the current one, with its list filled and the
    // caption set.
    TreeView->setCurrentItem(child);
}

// Deletes a group from the bottom up, subgroups before the group itself. It stops at the first
// refusal and returns false; subgroups deleted before that stay deleted, as nothing is put back
// here.
bool TChildWinForm::DeleteGroupNode(QTreeWidgetItem *node)
{
    GlobalMessages().InvalidateType(qint16(Kind));
    // Takes the first child each time, because a successful call has deleted that child: with
    // three children the loop runs three times on index 0. An index counting up would skip nodes.
    while (node->childCount() > 0)
        if (!DeleteGroupNode(node->child(0)))
            return false;
    if (!Container->DeleteGroup(GroupType, ItemType, *m_treeView, TTreeWidgetView::Handle(node)))
        return false;
    // The container needs the node's handle, so the node goes last. Qt moves the current item away
    // from a node that is being removed, so this can run OnChange and refill the list.
    delete node;
    return true;
}

void TChildWinForm::DeleteGroupExecute()
{
    QTreeWidgetItem *node = SelectedNode();
    // While a group's name is being edited in place, the command must not delete the group.
    if (!node || IsEditing(TreeView))
        return;
    QWidget *owner = MessageOwner(this);
    if (!node->parent()) {
        Warn(owner, "IDS_ROOTCANNOTDELETE");
    } else if (Ask(owner, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_WANTGROUPDELETE")), {node->text(0)}))) {
        // The group with its subgroups, items and what that changes in other
        // items is one undo step.
        bool deleted = false;
        {
            // The caption copies the node's text before the node is deleted; node must not be used
            // once DeleteGroupNode has succeeded.
            SessionScope session(*Container, Tr(QStringLiteral("IDS_SSDELETEGROUP")) + node->text(0));
            deleted = DeleteGroupNode(node);
            // Runs after a refusal too, because rooms in subgroups may already be gone by then.
            // Inside the scope, it belongs to the same undo step.
            if (Kind == FactoryType::Room)
                AfterRoomChange();
        }
        // Reported after the scope has closed, so that the session is not held open behind the
        // message box.
        if (!deleted)
            Warn(owner, "IDS_BUILDINGHASROOMREF");
        return;
    }
    if (Kind == FactoryType::Room)
        AfterRoomChange();
}

// ---------------------------------------------------------------------------
// Menus and the other commands

void TChildWinForm::PrepareMenu()
{
    const bool node = SelectedNode() != nullptr;
    const bool row = SelectedRow() != nullptr;
    for (const char *name : {"CreateGroup", "RenameGroup", "DeleteGroup", "CreateItem"})
        Action(QString::fromLatin1(name))->setEnabled(node);
    // A greyed command says why in its hint.
    QAction *create = Action(QStringLiteral("CreateItem"));
    // The original hint is saved the first time only. The status tip is overwritten below, so
    // saving it on each run would soon store the "select a group" text as the original.
    if (!create->property("kvHint").isValid())
        create->setProperty("kvHint", create->statusTip());
    const QString createHint = node ? create->property("kvHint").toString() : Text("IDS_NEEDGROUPSELECTION");
    create->setStatusTip(createHint);
    create->setToolTip(createHint);
    for (const char *name :
         {"ModifyItem", "DeleteItem", "RenameItem", "CopyItem", "CopyItemSpecial", "EditCopy", "EditCut"}) {
        // Same scheme as for the creation: the hint is kept once in the property and swapped for
        // the reason while no row is selected.
        QAction *action = Action(QString::fromLatin1(name));
        action->setEnabled(row);
        if (!action->property("kvHint").isValid())
            action->setProperty("kvHint", action->statusTip());
        const QString hint = row ? action->property("kvHint").toString() : Text("IDS_NEEDITEMSELECTION");
        action->setStatusTip(hint);
        action->setToolTip(hint);
    }
    Action(QStringLiteral("CopyItemSpecial"))->setVisible(Kind == FactoryType::Panel);

    UpdateUndoCommands();

    QAction *paste = Action(QStringLiteral("EditPaste"));
    if (!paste->property("kvHint").isValid())
        paste->setProperty("kvHint", paste->statusTip());
    const bool pasteReady = HasClipboardFormat(NativeFormat);
    // Pasting needs both a group to paste into and the kind's own format on the clipboard. The
    // hint names the missing group first, then the missing clipboard contents.
    paste->setEnabled(CurrentGroupID != -1 && pasteReady);
    const QString pasteHint = CurrentGroupID == -1 ? Text("IDS_NEEDGROUPSELECTION")
                              : pasteReady         ? paste->property("kvHint").toString()
                                                   : Text("IDS_CLIPBOARDNOPASTE");
    paste->setStatusTip(pasteHint);
    paste->setToolTip(pasteHint);
    // The import says itself when the clipboard holds nothing it can take.
    Action(QStringLiteral("Import"))->setEnabled(true);
    // Files and the web are offered for materials and structures; rooms can be exported to a file
    // but not imported from one.
    const bool databases = Kind == FactoryType::Material || Kind == FactoryType::Panel;
    Action(QStringLiteral("ImportFromFile"))->setVisible(databases);
    Action(QStringLiteral("ImportFromWeb"))->setVisible(databases);
    Action(QStringLiteral("ExportToFile"))->setVisible(databases || Kind == FactoryType::Room);
    Action(QStringLiteral("GroupExportToFile"))->setVisible(databases || Kind == FactoryType::Room);
}

// Qt ignores the shortcut of a disabled action. Without this, a menu opened with no row selected
// would leave Ctrl+C or F2 dead until the next menu was prepared.
void TChildWinForm::EnableKeyCommands()
{
    // A shown menu greys what cannot be done there and then; the keys stay
    // live between menus, and each command checks its own case. Undo and
    // redo follow the container at every commit, undo and redo, so they are
    // never shown enabled with nothing to take back.
    for (const char *name : {"EditCopy", "EditCut", "EditPaste", "DeleteItem", "RenameItem"})
        Action(QString::fromLatin1(name))->setEnabled(true);
    UpdateUndoCommands();
}

void TChildWinForm::UpdateUndoCommands()
{
    ShowUndoCommands(*Action(QStringLiteral("UndoAction")), *Action(QStringLiteral("RedoAction")), Container);
}

// Static and fed with both actions, so it can serve other windows as well. A null container shows
// both commands greyed.
void TChildWinForm::ShowUndoCommands(QAction &undo, QAction &redo, const TDataModuleForm *container)
{
    QString session;
    // UndoCaption answers whether there is a step to take back and fills in its name, which is
    // appended to the menu text.
    const bool canUndo = container && container->UndoCaption(session);
    undo.setEnabled(canUndo);
    undo.setText(canUndo ? Tr(QStringLiteral("IDS_UNDOCAPTION")) + session : Tr(QStringLiteral("IDS_UNDOMENU")));
    // Greyed, the command says why; otherwise its caption says it all.
    undo.setToolTip(canUndo ? QString() : Tr(QStringLiteral("IDS_NOTHINGTOUNDO")));
    // Emptied so that the name of the undo step cannot turn up in the redo caption.
    session.clear();
    const bool canRedo = container && container->RedoCaption(session);
    redo.setEnabled(canRedo);
    redo.setText(canRedo ? Tr(QStringLiteral("IDS_REDOCAPTION")) + session : Tr(QStringLiteral("IDS_REDOMENU")));
    redo.setToolTip(canRedo ? QString() : Tr(QStringLiteral("IDS_NOTHINGTOREDO")));
}

void TChildWinForm::ItemMenuPopup()
{
    // Must run before the menu is shown. PrepareMenu greys CreateItem exactly when no group is
    // selected, so its state serves as the test for the warning.
    PrepareMenu();
    if (!Action(QStringLiteral("CreateItem"))->isEnabled())
        Warn(MessageOwner(this), "IDS_NEEDGROUPSELECTION");
}

void TChildWinForm::UndoActionExecute()
{
    Container->Undo();
}

void TChildWinForm::RedoActionExecute()
{
    Container->Redo();
}

const TListHeaderFormat &TChildWinForm::ColumnFormat() const
{
    return ListHeader()->Format;
}

TListHeader *TChildWinForm::ListHeader() const
{
    // ItemsView is held as a more general type; the cast is valid because the constructor makes it
    // a TListViewWithHeader. Replacing the list widget there would break this line and the one in
    // ShowRow.
    return static_cast<TListViewWithHeader *>(ItemsView)->Header();
}

bool TChildWinForm::ChangeColumns()
{
    // The cells depend on the columns, so a change means filling the rows again. False means that
    // the header reported no change and the list was left alone.
    if (!ListHeader()->ChangeColumnsPropertis())
        return false;
    RefreshList();
    return true;
}

void TChildWinForm::ReloadColumns()
{
    // Goes back to the kind's format and reads the stored settings again. The rows are cleared
    // while the columns change, so RefreshList finds no selected row and the list comes back
    // without a selection.
    TListHeader *header = ListHeader();
    header->Format = CatalogueColumnFormat(Kind);
    header->StyleChanged();
    ItemsView->clear();
    header->LoadFromRegistry(ProductKeyName());
    RefreshList();
}

void TChildWinForm::ChangeColumnExecute()
{
    // Reached from the menu and from a click on the list's header. The command itself is found by
    // name among the registered catalogue commands.
    RunRegistered(QStringLiteral("ChangeColumn"));
}

void TChildWinForm::RunRegistered(const QString &actionName)
{
    QWidget *owner = MessageOwner(this);
    const CatalogueCommand *command = FindCatalogueCommand(actionName);
    // A command nobody has registered is reported to the user and is not an error.
    if (!command) {
        ShowNotAvailable(owner);
        return;
    }
    Guarded(owner, [&] { (*command)(*this); });
}

void TChildWinForm::FormHelp()
{
    ShowHelp(Kind);
}

bool TChildWinForm::eventFilter(QObject *watched, QEvent *event)
{
    // Qt delivers mouse and drag events to the viewport and key events to the view itself, so the
    // two are told apart here and the key handling below does not see viewport events.
    if (watched == ItemsView->viewport() || watched == TreeView->viewport())
        return HandleViewEvent(watched == ItemsView->viewport() ? ItemsView : TreeView, event);
    // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes F2 arrive as an
    // ordinary key press instead of starting the RenameItem action. Both events pass through here,
    // so the renaming is done on the key press only, or it would run twice.
    if (watched == TreeView && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && !IsEditing(TreeView)) {
        // With the focus in the tree F2 renames the selected group, not the
        // list's row.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            Guarded(MessageOwner(this), [&] { RenameGroupExecute(); });
        return true;
    }
    if (watched == ItemsView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Opens the selected item as a double click does. While a name is being edited the keys
        // are left alone, since the editor needs them. Returning true keeps the tree widget from
        // handling the key as well.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            && !IsEditing(ItemsView)) {
            Guarded(MessageOwner(this), [&] { ItemModify(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TChildWinForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        FormHelp();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

namespace {

// Returns the first match in the frame's order, or null without a frame or a window of that kind.
// Child windows for which CatalogueWindowOf gives null are passed over.
TChildWinForm *FirstWindowOfKind(int kind)
{
    CatalogueFrame *frame = CurrentCatalogueFrame();
    if (!frame)
        return nullptr;
    for (QWidget *w : frame->ChildWindows())
        if (TChildWinForm *window = CatalogueWindowOf(w); window && window->Kind == kind)
            return window;
    return nullptr;
}

} // namespace

// Refills the list of the first window of this kind and does nothing if none is open. The old rows
// are deleted, so a caller that is itself working on a row of that list must not use its pointer
// afterwards.
void RefreshCatalogueWindows(int kind)
{
    if (TChildWinForm *window = FirstWindowOfKind(kind))
        window->RefreshList();
}

// Rebuilds tree and list and goes back to the root. Open branches and the selected row are lost.
void ResetCatalogueWindow(int kind)
{
    if (TChildWinForm *window = FirstWindowOfKind(kind))
        window->ResetWindow();
}

// Rebuilds like ResetCatalogueWindow, then opens the same branches and selects the same group and
// row again where they still exist under their old names.
void ResetCatalogueWindowKeepingView(int kind)
{
    if (TChildWinForm *window = FirstWindowOfKind(kind))
        window->ResetWindowKeepingView();
}
