// The hydraulic type change: the wizard over the project's hydraulic items,
// its rules with their files, and the run that stores the changed items.

#include "ChangeHydraulicsForm.h"

#include "ui_ChangeHydraulicsForm.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/MakroItem.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ListCollation.h"
#include "widgets/RadioGroup.h"
#include "widgets/TreeViewHelpers.h"
#include "devicedb/core/DeviceDBSet.h"
#include "hydraulics/emitters/ChangeRulesFile.h"
#include "hydraulics/network/Hydraulic.h"
#include "ui/fabric/FabricFormSupport.h"
#include "platform/FileFilter.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "widgets/controls/TreeWidgetView.h"
#include "ui/network/HydraulicMakro.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Each row of the rule list carries the index of its rule in Mapping.Rules, so the rows can be
// sorted without losing their rules.
constexpr int RuleRole = Qt::UserRole;

// The names under which the two pane sizes are stored when the form is destroyed and found again
// when it is next built.
const QString ConversionListWidthKey = QStringLiteral("ChangeHydraulicsConversionList");
const QString GroupTreeHeightKey = QStringLiteral("ChangeHydraulicsGroupTree");

// The dragged kind of a node of the type tree by the current device type;
// a type without kinds keeps the previous one.
qint32 DraggedKindOf(qint16 deviceType, bool root, qint32 previous)
{
    const qint32 kind = ChangeHydraulicsItem::KindOfNode(deviceType, root);
    return kind >= 0 ? kind : previous;
}

// Finds the record by type, group and name, then loads it into a new object of the given class.
// The result is null if the class cannot be created, the record is gone or it does not load. On
// success the project's current record is the one that was found.
std::unique_ptr<DBItem> LoadProjectItem(TDataModuleForm &project, qint16 classNumber, const Reference &ref)
{
    std::unique_ptr<DBItem> item(CreateDBItem(classNumber));
    if (!item || !project.FindItem(qint16(ref.TypeCode), ref.GroupID, ref.Name))
        return nullptr;
    item->SetPath(QString(), ref.GroupID);
    // Name and ID come from the project's current record, so this has to follow the successful
    // FindItem above.
    item->SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
    if (!item->LoadFromRecord(project))
        return nullptr;
    return item;
}

} // namespace

// The memory belongs to the program state and not to the form, which lets FillGroupTree reuse its
// tree after the wizard has been closed and opened again.
TChangeHydraulicsForm::RunMemory &TChangeHydraulicsForm::Memory()
{
    return Program().Slot<RunMemory>();
}

// One row per part of the project: the entry, which is both the caption number and the class to
// create, then the group type and the item type. The check list on page 1 is built in this order
// and read back by index, so the rows of both must stay in step.
const QList<TChangeHydraulicsForm::ProjectPart> &TChangeHydraulicsForm::ProjectParts()
{
    static const QList<ProjectPart> parts = {
        {FactoryType::Room, ItemCode::RoomGroup, ItemCode::Room},
        {FactoryType::OneTubeRound, ItemCode::OneTubeRoundGroup, ItemCode::OneTubeRound},
        {FactoryType::FloorHeatingRound, ItemCode::FloorHeatingRoundGroup, ItemCode::FloorHeatingRound},
        {FactoryType::Consumer, ItemCode::ConsumerGroup, ItemCode::Consumer},
        {FactoryType::HeatChanger, ItemCode::HeatChangerGroup, ItemCode::HeatChanger},
        {FactoryType::NormalSection, ItemCode::NormalSectionGroup, ItemCode::NormalSection},
        {FactoryType::PressureLimiter, ItemCode::PressureLimiterGroup, ItemCode::PressureLimiter},
        {FactoryType::PressureDifference, ItemCode::PressureDifferenceGroup, ItemCode::PressureDifference},
        {FactoryType::NormalPoint, ItemCode::NormalPointGroup, ItemCode::NormalPoint},
    };
    return parts;
}

// Pairs a bit of the item mask with the device type number it stands for, in the order of the type
// check list. FillGroupTree spells out the same pairs, so a new row here needs its counterpart
// there.
const QList<TChangeHydraulicsForm::ItemTypeRow> &TChangeHydraulicsForm::ItemTypes()
{
    static const QList<ItemTypeRow> types = {{1, 1}, {2, 9}, {4, 3}, {8, 4}, {16, 7}, {32, 13}, {64, 10}};
    return types;
}

TChangeHydraulicsForm::TChangeHydraulicsForm(QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TChangeHydraulicsForm)
{
    m_ui->setupUi(this);
    PageControl = m_ui->PageControl;
    TypeChangeButton = m_ui->TypeChangeButton;
    FixingSizesButton = m_ui->FixingSizesButton;
    MakeAutoButton = m_ui->MakeAutoButton;
    ChangeByMakroButton = m_ui->ChangeByMakroButton;
    MakroName = m_ui->MakroName;
    FixValvePosition = m_ui->FixValvePosition;
    FreeValvePosition = m_ui->FreeValvePosition;
    FixValvePositionSeason = m_ui->FixValvePositionSeason;
    ProjektPartCheckListBox = m_ui->ProjektPartCheckListBox;
    ItemTypeCheckListBox = m_ui->ItemTypeCheckListBox;
    ProjektItemTree = m_ui->ProjektItemTree;
    AllButton = m_ui->AllButton;
    OnlySelectedButton = m_ui->OnlySelectedButton;
    ConversionList = m_ui->ConversionList;
    GroupTree = m_ui->GroupTree;
    ItemTree = m_ui->ItemTree;
    SaveButton = m_ui->SaveButton;
    LoadButton = m_ui->LoadButton;
    CreateSetButton = m_ui->CreateSetButton;
    Next = m_ui->Next;
    Cancel = m_ui->Cancel;

    DeleteAction = new QAction(QStringLiteral("Szabály törlése"), this);
    DeleteAction->setObjectName(QStringLiteral("DeleteAction"));
    EmptyAction = new QAction(QStringLiteral("Törlendő jelzés"), this);
    EmptyAction->setObjectName(QStringLiteral("EmptyAction"));
    ConversionMenu = new QMenu(this);
    ConversionMenu->setObjectName(QStringLiteral("ConversionMenu"));
    ConversionMenu->addAction(DeleteAction);
    ConversionMenu->addAction(EmptyAction);
    FinishForm();

    // The scope of page 2 is a choice apart from the modes of page 1.
    auto *scope = new QButtonGroup(this);
    scope->addButton(AllButton);
    scope->addButton(OnlySelectedButton);

    for (const ProjectPart &part : ProjectParts()) {
        auto *row = new QListWidgetItem(Tr(QStringLiteral("IDS_PRINTCATEGORY+") + QString::number(part.Entry)),
                                        ProjektPartCheckListBox);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    for (const ItemTypeRow &type : ItemTypes()) {
        auto *row = new QListWidgetItem(Tr(QStringLiteral("IDS_DEVICEDBTYPES+") + QString::number(type.DeviceType)),
                                        ItemTypeCheckListBox);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    // Without an open project the list of macros stays empty, and NextClick then does not leave
    // the first page in macro mode.
    if (TDataModuleForm *project = Program().Project) {
        QStringList names;
        for (bool found = project->FindFirstInGroup(ItemCode::HydraulicMakro, NoID); found;
             found = project->FindNextInGroup())
            names << project->CurrentItemName();
        SortListNames(names);
        MakroName->addItems(names);
    }
    SetRadioGroupIndex(FixValvePositionSeason, 0);

    ApplyListFont({ProjektItemTree, ConversionList, GroupTree, ItemTree});
    // Double clicks tick nodes in this tree, so they must not also open and close the groups.
    ProjektItemTree->setExpandsOnDoubleClick(false);
    ConversionList->setColumnWidth(0, 125);
    ConversionList->setColumnWidth(1, 200);
    ConversionList->setColumnWidth(2, 200);
    ConversionList->setContextMenuPolicy(Qt::CustomContextMenu);
    ConversionList->setAcceptDrops(true);
    ConversionList->viewport()->setAcceptDrops(true);
    // Drag and drop events of an item view arrive at its viewport, so the filter sits there and
    // not on the list itself.
    ConversionList->viewport()->installEventFilter(this);
    ItemTree->setDragEnabled(true);
    ItemTree->setDragDropMode(QAbstractItemView::DragOnly);

    ChooseFile = [](QWidget *o, bool save) { return ChooseRulesFile(o, save, QStringLiteral("kxr")); };
    // Gives no value both when the dialog is cancelled and when no file was chosen;
    // CreateSetButtonClick treats the two alike.
    ChooseSetFile = [](QWidget *o) -> std::optional<QString> {
        QFileDialog dialog(o);
        dialog.setObjectName(QStringLiteral("SaveDialog2"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("set"));
        dialog.setNameFilters(NameFiltersFromToolkit(Tr(QStringLiteral("IDS_SETFILEFILTER"))));
        if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    };

    for (QRadioButton *button : {TypeChangeButton, FixingSizesButton, MakeAutoButton, ChangeByMakroButton})
        connect(button, &QRadioButton::clicked, this, &TChangeHydraulicsForm::ChangeTypeButtonClick);
    connect(Next, &QPushButton::clicked, this, &TChangeHydraulicsForm::NextClick);
    connect(Cancel, &QPushButton::clicked, this, &TChangeHydraulicsForm::reject);
    // ShiftDown is the flag that ProjektItemTreeDblClick reads to decide whether a double click on
    // a group counts.
    FollowShiftTicks(ProjektItemTree, ShiftDown);
    connect(ProjektItemTree, &QTreeWidget::itemDoubleClicked, this, &TChangeHydraulicsForm::ProjektItemTreeDblClick);
    connect(GroupTree, &QTreeWidget::currentItemChanged, this, &TChangeHydraulicsForm::GroupTreeChange);
    // The press comes before the drag starts, so the dragged node and its kind are already known
    // when the first drag event reaches the rule list.
    connect(ItemTree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *node) { ItemTreeMouseDown(node); });
    connect(ConversionList, &QTreeWidget::itemSelectionChanged, this, &TChangeHydraulicsForm::UpdateActions);
    connect(ConversionList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        UpdateActions();
        ConversionMenu->popup(ConversionList->viewport()->mapToGlobal(at));
    });
    connect(DeleteAction, &QAction::triggered, this, &TChangeHydraulicsForm::DeleteActionExecute);
    connect(EmptyAction, &QAction::triggered, this, &TChangeHydraulicsForm::EmptyActionExecute);
    connect(SaveButton, &QPushButton::clicked, this, &TChangeHydraulicsForm::SaveButtonClick);
    connect(LoadButton, &QPushButton::clicked, this, &TChangeHydraulicsForm::LoadButtonClick);
    connect(CreateSetButton, &QPushButton::clicked, this, &TChangeHydraulicsForm::CreateSetButtonClick);

    RestorePaneSize(m_ui->RulesSplitter, ConversionListWidthKey, 1, 200);
    RestorePaneSize(m_ui->TreeSplitter, GroupTreeHeightKey, 1, 100);

    // Setting up the form emits no clicked signal, so the handler is called once by hand to match
    // the enabled controls to the mode chosen at the start.
    ChangeTypeButtonClick();
    PageControl->setCurrentIndex(0);
    UpdateActions();
}

TChangeHydraulicsForm::~TChangeHydraulicsForm()
{
    // The destructor runs however the wizard was left, so the pane sizes are kept after Cancel
    // too. The child widgets still exist at this point.
    StorePaneSize(ConversionListWidthKey, m_ui->RulesSplitter->sizes().value(0));
    StorePaneSize(GroupTreeHeightKey, m_ui->TreeSplitter->sizes().value(0));
}

void TChangeHydraulicsForm::reject()
{
    // Only leaving without a run is questioned; ApplyToItems ends through done(IDOK) and does not
    // pass here.
    if (ConfirmDialogCancel())
        done(IDCANCEL);
}

void TChangeHydraulicsForm::ChangeTypeButtonClick()
{
    const bool macro = ChangeByMakroButton->isChecked();
    // The type change and the macro are the two modes that pass the item mask on to the items, so
    // the type list matters for both.
    const bool types = TypeChangeButton->isChecked() || macro;
    ItemTypeCheckListBox->setEnabled(types);
    m_ui->ItemTypeLabel->setEnabled(types);
    MakroName->setEnabled(macro);
    m_ui->MakroNameLabel->setEnabled(macro);
}

// Joins the bits of the ticked device types: ticking only the first and third rows gives 1 | 4 =
// 5, and ticking all seven gives 127.
int TChangeHydraulicsForm::ItemMask() const
{
    int mask = 0;
    for (int i = 0; i < ItemTypeCheckListBox->count() && i < ItemTypes().size(); ++i)
        if (ItemTypeCheckListBox->item(i)->checkState() == Qt::Checked)
            mask |= ItemTypes()[i].Bit;
    return mask;
}

// Builds page 2 from the ticked parts, with one tree root for each part that has something to
// show. It also records which root belongs to which part, because the nodes themselves do not tell
// their item type.
void TChangeHydraulicsForm::ShowItemsPage()
{
    ProjektItemTree->clear();
    // The recorded roots point to nodes that the clear above has just deleted.
    m_roots.clear();
    TDataModuleForm *project = Program().Project;
    if (project) {
        TTreeWidgetView view(ProjektItemTree);
        for (int i = 0; i < ProjectParts().size() && i < ProjektPartCheckListBox->count(); ++i) {
            if (ProjektPartCheckListBox->item(i)->checkState() != Qt::Checked)
                continue;
            const ProjectPart &part = ProjectParts()[i];
            const int before = ProjektItemTree->topLevelItemCount();
            const int root = project->FillGroupTree(ProjektPartCheckListBox->item(i)->text(), part.GroupType, view, false);
            project->AddItemsToTree(part.ItemType, view, root);
            // The new root is recognised by its place: if two roots stood in the tree before, the
            // next one is at index 2. A part that added no root is not recorded.
            if (ProjektItemTree->topLevelItemCount() > before)
                m_roots.append({ProjektItemTree->topLevelItem(before), part});
        }
    }
    THierarchy::SetAllStates(ProjektItemTree, THierarchy::Unchecked);
    ShiftDown = false;
    // Made anew for each filling, after the nodes exist and their states are reset.
    m_hierarchy = std::make_unique<THierarchy>(ProjektItemTree);
    // Nothing is ticked at first and the scope is everything, so going straight on handles all the
    // items listed.
    AllButton->setChecked(true);
    PageControl->setCurrentIndex(1);
}

void TChangeHydraulicsForm::ProjektItemTreeDblClick()
{
    QTreeWidgetItem *node = ProjektItemTree->currentItem();
    if (!node || !m_hierarchy)
        return;
    // A plain double click on a group does nothing; with Shift held it ticks the group.
    if (THierarchy::IsGroupNode(node) && !ShiftDown)
        return;
    // Ticks count only in the selected scope, so ticking a node also switches the scope to it.
    OnlySelectedButton->setChecked(true);
    m_hierarchy->ToggleNode(node);
}

// Turns the tree into the list of references the run works on. The name is the node's text, the
// group ID comes from its parent node, and the item type comes from the part recorded for the
// topmost node. The order of the tree becomes the order of the run.
void TChangeHydraulicsForm::CollectReferences()
{
    SelectedItems.clear();
    const bool all = AllButton->isChecked();
    for (QTreeWidgetItemIterator it(ProjektItemTree); *it; ++it) {
        const QTreeWidgetItem *node = *it;
        // Groups are no items themselves, and a node without a parent has nothing to take its
        // group ID from.
        if (THierarchy::IsGroupNode(node) || !node->parent())
            continue;
        // In the selected scope only the full Checked state counts.
        if (!all && THierarchy::NodeState(node) != THierarchy::Checked)
            continue;
        const QTreeWidgetItem *top = node;
        while (top->parent())
            top = top->parent();
        const auto part = std::find_if(m_roots.cbegin(), m_roots.cend(), [top](const auto &r) { return r.first == top; });
        if (part == m_roots.cend())
            continue;
        Reference ref;
        ref.TypeCode = quint16(part->second.ItemType);
        ref.Name = node->text(0);
        ref.GroupID = THierarchy::NodeData(node->parent());
        SelectedItems.append(ref);
    }
}

namespace {

// The way back from the item type in a reference to the class that LoadProjectItem has to create.
// References keep the type unsigned, hence the cast before comparing.
qint16 ClassOfItemType(quint16 itemType)
{
    for (const TChangeHydraulicsForm::ProjectPart &part : TChangeHydraulicsForm::ProjectParts())
        if (quint16(part.ItemType) == itemType)
            return part.Entry;
    return 0;
}

} // namespace

// Lets each selected item enter the types it uses into Mapping, limited to the ticked device
// types. Items that can no longer be loaded are passed over; an exception goes up to NextClick.
void TChangeHydraulicsForm::CollectTypes()
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const int mask = ItemMask();
    for (const Reference &ref : SelectedItems) {
        // Collecting writes nothing.
        if (std::unique_ptr<DBItem> item = LoadProjectItem(*project, ClassOfItemType(ref.TypeCode), ref))
            item->ChangeHydraulics(Mapping, mask, 0);
    }
}

void TChangeHydraulicsForm::FillConversionList()
{
    ConversionList->clear();
    for (size_t i = 0; i < Mapping.Rules.size(); ++i) {
        const ChangeHydraulicsItem &rule = Mapping.Rules[i];
        auto *row = new QTreeWidgetItem(ConversionList);
        // The index is fixed before the sorting below, which moves the rows but not the rules.
        row->setData(0, RuleRole, int(i));
        row->setText(0, ChangeHydraulicsItem::KindText(rule.ItemKind));
        row->setText(1, rule.OldText());
        row->setText(2, rule.NewText());
    }
    // By kind, then by the old text.
    QList<QTreeWidgetItem *> rows = ConversionList->invisibleRootItem()->takeChildren();
    // Rows with the same kind and old text keep the order of their rules.
    std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        const int byKind = CompareListNames(a->text(0), b->text(0));
        return byKind != 0 ? byKind < 0 : CompareListNames(a->text(1), b->text(1)) < 0;
    });
    ConversionList->addTopLevelItems(rows);
    UpdateActions();
}

// Offers the replacement types that fit the choices of the first page. Most device types follow
// the mask, while 5, 6 and 8 follow the ticked project parts. The filled tree is kept in Memory()
// and reused as long as the same types are asked for.
void TChangeHydraulicsForm::FillGroupTree()
{
    const int mask = ItemMask();
    const auto ticked = [this](qint16 itemType) {
        for (int i = 0; i < ProjectParts().size() && i < ProjektPartCheckListBox->count(); ++i)
            if (ProjectParts()[i].ItemType == itemType)
                return ProjektPartCheckListBox->item(i)->checkState() == Qt::Checked;
        return false;
    };
    QList<int> types;
    if (mask & 1)
        types << 1;
    if (mask & 2)
        types << 9;
    if (mask & 4)
        types << 3;
    if (mask & 8) {
        types << 4;
        // Type 11 needs two conditions: the bit for type 4 and the one tube rounds among the
        // ticked parts.
        if (ticked(ItemCode::OneTubeRound))
            types << 11;
    }
    if (mask & 16)
        types << 7;
    if (mask & 32)
        types << 13;
    if (mask & 64)
        types << 10;
    if (ticked(ItemCode::PressureLimiter))
        types << 6;
    if (ticked(ItemCode::PressureDifference))
        types << 5;
    if (ticked(ItemCode::NormalPoint))
        types << 8;
    std::sort(types.begin(), types.end());
    // Filling or restoring the tree would otherwise run GroupTreeChange halfway through, which is
    // why the item tree is cleared by hand here.
    const QSignalBlocker block(GroupTree);
    ItemTree->clear();
    // Forgets what was shown, so the first group chosen next is loaded even if it is the same as
    // before.
    CurrentDeviceType = -1;
    CurrentItemName.clear();
    RunMemory &memory = Memory();
    // With an unchanged list the snapshot replaces the search of the device database. If it cannot
    // be restored, the tree is filled in full below.
    if (types == memory.ShownTypes && RestoreTreeSnapshot(GroupTree, memory.GroupTreeSlot))
        return;
    // The kinds the device database's current selection set offers; the
    // snapshot keeps the nodes' texts (the item names) and kinds.
    emitterforms::FillDeviceSetTree(GroupTree, types);
    memory.GroupTreeSlot = SaveTreeSnapshot(GroupTree, memory.GroupTreeSlot);
    memory.ShownTypes = types;
}

void TChangeHydraulicsForm::GroupTreeChange()
{
    const QTreeWidgetItem *node = GroupTree->currentItem();
    const int kind = emitterforms::CatalogueKindOfNode(node);
    // Nodes without a catalogue kind have no types to list. Forgetting the name also makes a
    // return to the former group load its items again.
    if (kind < 0) {
        ItemTree->clear();
        CurrentItemName.clear();
        return;
    }
    const qint16 type = qint16(kind);
    const QString name = node->text(0);
    // The items of this group are already on show, so the catalogue is not read again.
    if (type == CurrentDeviceType && name == CurrentItemName)
        return;
    ItemTree->clear();
    // The grabbed node was deleted with the others, so the pointer must not outlive it.
    m_grabbed = nullptr;
    try {
        if (!emitterforms::FillCatalogueTypeTree(ItemTree, type, name))
            return;
        // Remembered only after the filling has succeeded; a drop later takes this name as the new
        // type.
        CurrentDeviceType = type;
        CurrentItemName = name;
        ItemTree->expandAll();
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(this));
    }
}

void TChangeHydraulicsForm::ItemTreeMouseDown(QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_grabbed = node;
    // Whether the node is at the top or below it decides the kind, so a type and its subtypes can
    // be told apart when they are dropped.
    DraggedKind = DraggedKindOf(CurrentDeviceType, node->parent() == nullptr, DraggedKind);
}

// The pointer leads into the vector of rules, so it must not be kept once rules are added or
// cleared. A missing row or an index outside the vector gives null.
ChangeHydraulicsItem *TChangeHydraulicsForm::RuleOfRow(const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    const int index = row->data(0, RuleRole).toInt();
    return index >= 0 && size_t(index) < Mapping.Rules.size() ? &Mapping.Rules[size_t(index)] : nullptr;
}

// Replaces the target of one rule by the dragged node, provided both are of the same kind. The old
// side of the rule is not touched.
bool TChangeHydraulicsForm::ConversionListDragDrop(QTreeWidgetItem *row)
{
    ChangeHydraulicsItem *rule = RuleOfRow(row);
    if (!rule || !m_grabbed || rule->ItemKind != DraggedKind)
        return false;
    rule->NewType = CurrentItemName;
    // Even kinds and kind 1 take the node's text as the subtype; the other odd kinds are replaced
    // by type alone. A rule of kind 4 gets both names, one of kind 3 has its subtype cleared.
    rule->NewSubType = rule->ItemKind % 2 == 0 || rule->ItemKind == 1 ? m_grabbed->text(0) : QString();
    row->setText(2, rule->NewText());
    return true;
}

bool TChangeHydraulicsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ConversionList->viewport()) {
        const auto rowAt = [this](const QPointF &at) { return ConversionList->itemAt(at.toPoint()); };
        switch (event->type()) {
        // Qt sends no move events to a widget that refused the enter event, so a drag from the
        // item tree is let in wherever it arrives, even over a row that does not fit.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            const ChangeHydraulicsItem *rule = RuleOfRow(rowAt(drag->position()));
            if (drag->source() == ItemTree && rule && rule->ItemKind == DraggedKind)
                drag->acceptProposedAction();
            else if (event->type() == QEvent::DragEnter && drag->source() == ItemTree)
                drag->acceptProposedAction(); // the rows decide while moving
            else
                drag->ignore();
            // The event ends here, so the tree widget's own drag handling cannot overrule the
            // answer.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->source() == ItemTree && ConversionListDragDrop(rowAt(drop->position())))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            break;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

void TChangeHydraulicsForm::UpdateActions()
{
    const ChangeHydraulicsItem *rule = RuleOfRow(ConversionList->currentItem());
    // The current row can be unselected, so both are asked before an action is offered.
    const bool selected = rule && ConversionList->currentItem()->isSelected();
    DeleteAction->setEnabled(selected);
    const qint32 k = rule ? rule->ItemKind : -1;
    // Only kinds 6 to 9, 16 and 17 can be marked for removal; the other rules can only get a
    // replacement or none.
    EmptyAction->setEnabled(selected && ((k >= 6 && k <= 9) || k == 16 || k == 17));
}

void TChangeHydraulicsForm::EmptyActionExecute()
{
    UpdateActions();
    ChangeHydraulicsItem *rule = RuleOfRow(ConversionList->currentItem());
    if (!rule || !EmptyAction->isEnabled())
        return;
    // The mark is the translated caption itself, stored where a new type name would stand.
    rule->NewType = Tr(QStringLiteral("IDS_DELETECAPTION"));
    rule->NewSubType.clear();
    ConversionList->currentItem()->setText(2, rule->NewText());
}

// The rule itself stays in the list: only its replacement is emptied, so the row can receive a new
// one.
void TChangeHydraulicsForm::DeleteActionExecute()
{
    ChangeHydraulicsItem *rule = RuleOfRow(ConversionList->currentItem());
    if (!rule)
        return;
    rule->NewType.clear();
    rule->NewSubType.clear();
    ConversionList->currentItem()->setText(2, rule->NewText());
}

void TChangeHydraulicsForm::LoadButtonClick()
{
    const std::optional<std::vector<ChangeHydraulicsItem>> content = LoadRulesFile(this, ChooseFile);
    if (!content)
        return;
    // Loading only fills in the replacements of the types the items use.
    for (const ChangeHydraulicsItem &line : *content) {
        const auto found = std::find_if(Mapping.Rules.begin(), Mapping.Rules.end(),
                                        [&line](const ChangeHydraulicsItem &rule) { return rule.Matches(line); });
        // Lines that fit no rule are skipped, and rules the file does not mention keep their
        // replacement. If several lines fit the same rule, the last one wins.
        if (found != Mapping.Rules.end()) {
            found->NewType = line.NewType;
            found->NewSubType = line.NewSubType;
        }
    }
    FillConversionList();
}

void TChangeHydraulicsForm::SaveButtonClick()
{
    SaveRulesFile(this, ChooseFile, Mapping.Rules);
}

void TChangeHydraulicsForm::CreateSetButtonClick()
{
    const std::optional<QString> file = ChooseSetFile ? ChooseSetFile(this) : std::nullopt;
    if (!file || file->isEmpty() || !CheckNotProjectFileName(*file))
        return;
    try {
        DeviceDBSet set;
        // The set gathers the types now used by the items, which is the old side of the rules and
        // not the replacements. Rules without a type name are left out.
        for (const ChangeHydraulicsItem &rule : Mapping.Rules)
            if (!rule.Type.isEmpty())
                set.AddItem(ChangeHydraulicsItem::DeviceTypeOfKind(rule.ItemKind), rule.Type);
        set.SaveAllToFile(*file);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(this));
    }
}

// Runs one change over all selected items: load, change, find the record again, save. The first
// exception ends the run, but items saved before it stay saved. The outcome goes to LastResult and
// to a message, and the wizard then closes with IDOK whether or not the run was complete.
void TChangeHydraulicsForm::ApplyToItems(const std::function<bool(DBItem &item)> &change)
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    RoomBulkResult result;
    for (qsizetype i = 0; i < SelectedItems.size(); ++i) {
        const Reference &ref = SelectedItems[i];
        try {
            std::unique_ptr<DBItem> item = LoadProjectItem(*project, ClassOfItemType(ref.TypeCode), ref);
            // A change that returns false had nothing to alter, so the item is not saved and is
            // listed as unchanged, like one that could not be loaded.
            if (!item || !change(*item)) {
                result.Unchanged << ref.Name;
                continue;
            }
            // The record is looked up again after the change and right before saving, so the
            // project stands on this item whatever the change has read meanwhile.
            if (!project->FindItem(qint16(ref.TypeCode), ref.GroupID, ref.Name)) {
                result.Unchanged << ref.Name;
                continue;
            }
            item->SaveToDB(*project);
            ++result.Changed;
            result.ChangedRooms << ref.Name;
        } catch (const Exception &e) {
            result.StoppedBy = ref.Name + QStringLiteral(": ") + e.Text();
            // The list starts with the item that failed: if the third of five throws, three names
            // are reported as not reached.
            for (qsizetype j = i; j < SelectedItems.size(); ++j)
                result.NotReached << SelectedItems[j].Name;
            break;
        }
    }
    LastResult = result;
    // The flag is only ever raised here, and it stays untouched when nothing was saved.
    if (result.Changed > 0)
        Changed = true;
    if (const QString report = HydraulicChangeReport(result); !report.isEmpty())
        ShowMessageBox(this, report, MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(this));
    // What was stored stays stored in the session: the lists are refreshed
    // and one undo takes it back, also after a stop.
    done(IDOK);
}

// Drives the wizard by the current page. The first page leads to the item tree, the second either
// collects rules for the third page or runs one of the other modes at once, and the third runs the
// replacement by rules.
void TChangeHydraulicsForm::NextClick()
{
    TDataModuleForm *project = Program().Project;
    switch (PageControl->currentIndex()) {
    case 0:
        if (ChangeByMakroButton->isChecked() && MakroName->currentText().isEmpty())
            return;
        ShowItemsPage();
        return;
    case 1:
        break;
    default: {
        // Replace by the rules.
        Mapping.BuildLookupTable();
        // The items mark the circuits of the fields they change in the
        // checker, so it must hold the project as it is now.
        GlobalMessages().ResetAll();
        GlobalMessages().CollectMissing();
        const int mask = ItemMask();
        // The last argument tells the two passes apart: 1 replaces by the rules, while
        // CollectTypes passes 0.
        ApplyToItems([this, mask](DBItem &item) { return item.ChangeHydraulics(Mapping, mask, 1); });
        // Comes after the whole run, so a circuit touched by several items is worked out from
        // their final state. It also runs after a stop, since the items saved by then have
        // changed.
        GlobalMessages().RecalculateMarkedRounds();
        return;
    }
    }
    CollectReferences();
    const int mask = ItemMask();
    if (TypeChangeButton->isChecked()) {
        // After a failed collecting the wizard stays on this page and the user can try again, so
        // the rules must start empty each time.
        Mapping.Rules.clear();
        try {
            CollectTypes();
        } catch (const Exception &e) {
            ShowMessageBox(this, e.Text(), MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(this));
            return;
        }
        FillConversionList();
        FillGroupTree();
        PageControl->setCurrentIndex(2);
        return;
    }
    if (ChangeByMakroButton->isChecked()) {
        // The search also makes the macro the project's current record, from which the next lines
        // take name, ID and content.
        if (!project || !project->FindItem(ItemCode::HydraulicMakro, NoID, MakroName->currentText()))
            return; // gone since the list was filled: the wizard stays
        THydraulicMakro macro;
        macro.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        if (!macro.LoadFromRecord(*project))
            return;
        // The items get a pointer into the local macro, which lives until the run is over.
        ApplyToItems([mask, &macro](DBItem &item) { return item.ApplyHydraulicSettings(mask, &macro.Hydraulic); });
        return;
    }
    if (FixingSizesButton->isChecked() || MakeAutoButton->isChecked()) {
        const bool makeAuto = MakeAutoButton->isChecked();
        ApplyToItems([makeAuto](DBItem &item) { return item.SwitchHydraulicNames(makeAuto); });
        return;
    }
    // Reached when none of the four other modes is chosen, which leaves fixing or freeing the
    // valve positions.
    const bool fix = FixValvePosition->isChecked();
    // No chosen button gives a negative index, which is raised to the first season.
    const qint16 season = qint16(std::max(0, RadioGroupIndex(FixValvePositionSeason)));
    ApplyToItems([fix, season](DBItem &item) { return item.SwitchValveKinds(fix, season); });
}

// Supplies the captions for the changed, unchanged and not reached items. ApplyToItems shows no
// message when the text comes back empty.
QString HydraulicChangeReport(const RoomBulkResult &result)
{
    return BulkChangeReport(result,
                            {"IDS_HYDRAULICCHANGEITEMS", "IDS_HYDRAULICCHANGEUNCHANGED", "IDS_HYDRAULICCHANGENOTREACHED"});
}
