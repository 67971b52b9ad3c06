/*
 * Runs a bulk edit over stored project items. Choosing a kind fills the tree and the property
 * grid; OK reads the filled cells into Changes, then loads, changes and stores the chosen items
 * one by one and brings dependent data up to date. KindIndex, Hierarchy, the tree and the grid
 * rows describe the same kind and are replaced together in ItemTypeChange. ReadChanges has to
 * succeed before ApplyChanges runs, because the latter works from Changes alone. Saved is kept
 * apart from the modal result, since items may be written before the dialog is closed with Cancel.
 */
#include "GeneraleChangeForm.h"

#include "DialogButtons.h"
#include "Hierarchy.h"
#include "ModalRunner.h"

#include "app/checker/GlobalMessages.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

QString PropertyLabel(qint16 code)
{
    // The property code is also the number of its label text: code 14 is shown with
    // IDS_GENERALECHANGEDATA+14.
    return Languages().TextOrKey(QStringLiteral("IDS_GENERALECHANGEDATA+") + QString::number(code));
}

QString KindText(const GeneraleChangeKind &kind)
{
    return Languages().TextOrKey(QStringLiteral("IDS_PRINTCATEGORY+") + QString::number(kind.FactoryType));
}

} // namespace

const QList<GeneraleChangeKind> &TGeneraleChangeForm::Kinds()
{
    // KindIndex is a position in this list, and the constructor fills the kind box from it in the
    // same order.
    static const QList<GeneraleChangeKind> kinds = {
        {FactoryType::Room, ItemCode::Room, ItemCode::RoomGroup},
        {FactoryType::FloorHeatingRound, ItemCode::FloorHeatingRound, ItemCode::FloorHeatingRoundGroup},
        {FactoryType::OneTubeRound, ItemCode::OneTubeRound, ItemCode::OneTubeRoundGroup},
        {FactoryType::Consumer, ItemCode::Consumer, ItemCode::ConsumerGroup},
        {FactoryType::NormalSection, ItemCode::NormalSection, ItemCode::NormalSectionGroup},
    };
    return kinds;
}

// The rows of one kind stand in the grid in the order they have here, and ReadChanges pairs them
// again by counting. For the Consumer kind, grid row 0 is code 16 and row 1 is code 17.
const QList<GeneraleChangeProperty> &TGeneraleChangeForm::Properties()
{
    using P = GeneraleChangeProperty;
    // Codes 25, 27 and 28 are not used; each class reads only its own codes.
    static const QList<GeneraleChangeProperty> rows = {
        P{FactoryType::Room, 14, true},               // height
        P{FactoryType::Room, 15, true},               // ceiling height
        P{FactoryType::Room, 29, false},              // zone, as typed
        P{FactoryType::Room, 30, true},               // solar gain on (not 0) or off
        P{FactoryType::Room, 1, true},                // fields: heating forward
        P{FactoryType::Room, 2, true},                // fields: heating return
        P{FactoryType::Room, 9, true},                // fields: heating, other side
        P{FactoryType::Room, 5, true},                // fields: cooling forward
        P{FactoryType::Room, 6, true},                // fields: cooling return
        P{FactoryType::Room, 10, true},               // fields: cooling, other side
        P{FactoryType::Room, 11, true},               // fields: transmittance to the other side
        P{FactoryType::FloorHeatingRound, 3, true},   // heating forward
        P{FactoryType::FloorHeatingRound, 4, true},   // heating return
        P{FactoryType::FloorHeatingRound, 7, true},   // cooling forward
        P{FactoryType::FloorHeatingRound, 8, true},   // cooling return
        P{FactoryType::OneTubeRound, 12, true},       // heating forward
        P{FactoryType::OneTubeRound, 13, true},       // heating return
        P{FactoryType::Consumer, 16, true},           // heating forward
        P{FactoryType::Consumer, 17, true},           // heating return
        P{FactoryType::Consumer, 18, true},           // heating power
        P{FactoryType::Consumer, 19, true},           // heating mass flow
        P{FactoryType::Consumer, 20, true},           // cooling forward
        P{FactoryType::Consumer, 21, true},           // cooling return
        P{FactoryType::Consumer, 22, true},           // cooling power
        P{FactoryType::Consumer, 23, true},           // cooling mass flow
        P{FactoryType::Consumer, 24, true},           // connecting pipe length
        P{FactoryType::NormalSection, 26, true},      // pipe length
    };
    return rows;
}

TGeneraleChangeForm::TGeneraleChangeForm(QWidget *owner, GeneraleChangeServices services)
    : QDialog(owner), m_services(std::move(services))
{
    setObjectName(QStringLiteral("TGeneraleChangeForm"));
    setWindowTitle(Languages().TextOrKey(QStringLiteral("IDS_GENERALCHANGETITLE")));

    auto *kindLabel = new QLabel(Languages().TextOrKey(QStringLiteral("IDS_GENERALCHANGESCOPE")), this);
    kindLabel->setObjectName(QStringLiteral("Label1"));
    ItemType = new QComboBox(this);
    ItemType->setObjectName(QStringLiteral("ItemType"));
    ItemType->setEditable(false);
    AllButton = new QRadioButton(QStringLiteral("Mind"), this);
    AllButton->setObjectName(QStringLiteral("AllButton"));
    SelectedButton = new QRadioButton(Languages().TextOrKey(QStringLiteral("IDS_ONLYSELECTEDITEMS")), this);
    SelectedButton->setObjectName(QStringLiteral("SelectedButton"));
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(ItemType, 1);
    kindRow->addWidget(AllButton);
    kindRow->addWidget(SelectedButton);

    ItemView = new QTreeWidget(this);
    ItemView->setObjectName(QStringLiteral("ItemView"));
    ItemView->setHeaderHidden(true);
    ItemView->setColumnCount(1);
    ItemView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double-clicks tick; the dialog decides itself when a group folds.
    ItemView->setExpandsOnDoubleClick(false);
    // With this policy the tree emits customContextMenuRequested, which opens PopupMenu, instead
    // of handling the menu itself.
    ItemView->setContextMenuPolicy(Qt::CustomContextMenu);
    ItemView->setMinimumSize(260, 260);
    auto *shiftHint = new QLabel(
        Languages().TextOrKey(QStringLiteral("IDS_SHIFTGROUPSELECTHINT")), this);
    shiftHint->setObjectName(QStringLiteral("Label2"));
    shiftHint->setWordWrap(true);
    ReverseSelectionItem = new QAction(Languages().TextOrKey(QStringLiteral("IDS_REVERSESELECTION")), this);
    ReverseSelectionItem->setObjectName(QStringLiteral("ReverseSelectionItem"));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(ReverseSelectionItem);
    auto *treeColumn = new QVBoxLayout;
    treeColumn->addWidget(ItemView, 1);
    treeColumn->addWidget(shiftHint);

    auto *gridLabel = new QLabel(Languages().TextOrKey(QStringLiteral("IDS_GENERALCHANGEPROPERTIES")), this);
    gridLabel->setObjectName(QStringLiteral("Label3"));
    DataGrid = new QTableWidget(this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setColumnCount(2);
    DataGrid->horizontalHeader()->hide();
    DataGrid->verticalHeader()->hide();
    DataGrid->setMinimumWidth(320);
    auto *gridHint = new QLabel(Languages().TextOrKey(QStringLiteral("IDS_GENERALCHANGEHINT")),
                                this);
    gridHint->setObjectName(QStringLiteral("Label4"));
    gridHint->setWordWrap(true);
    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(gridLabel);
    gridColumn->addWidget(DataGrid, 1);
    gridColumn->addWidget(gridHint);

    auto *middle = new QHBoxLayout;
    middle->addLayout(treeColumn, 1);
    middle->addLayout(gridColumn, 1);

    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    auto *buttons = CreateOkCancelHelpRow(this, Languages().TextOrKey(QStringLiteral("IDS_CLOSEBUTTON")), OK, Cancel, Help);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kindRow);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar);
    layout->addLayout(buttons);

    QFont font = ItemView->font();
    ListFontAttributes(ListFontAttributes::ListFont, true).AssignToFont(font, false);
    ItemView->setFont(font);

    TranslateForm(Languages(), this);
    for (const GeneraleChangeKind &kind : Kinds())
        ItemType->addItem(KindText(kind));
    // Adding the first entry to an empty box selects it; -1 takes that back, so the dialog starts
    // with no kind chosen. The signal is connected further down, so neither step runs
    // ItemTypeChange.
    ItemType->setCurrentIndex(-1);
    AllButton->setChecked(true);
    DataGrid->setColumnWidth(0, 250);
    DataGrid->setColumnWidth(1, 50);
    DataGrid->setRowCount(0);

    connect(ItemType, &QComboBox::currentIndexChanged, this, [this] { ItemTypeChange(); });
    connect(ItemView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemDblClick(); });
    FollowShiftTicks(ItemView, ShiftDown);
    // Scroll areas report this position in the coordinates of their viewport, so the viewport has
    // to do the mapping.
    connect(ItemView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(ItemView->viewport()->mapToGlobal(at)); });
    connect(ReverseSelectionItem, &QAction::triggered, this, &TGeneraleChangeForm::ReverseSelectionItemClick);
    // OK leads to OKClick and not to accept, because the dialog may have to stay open after it.
    connect(OK, &QPushButton::clicked, this, &TGeneraleChangeForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TGeneraleChangeForm::reject);
    connect(Help, &QPushButton::clicked, this, &TGeneraleChangeForm::HelpClick);
}

TGeneraleChangeForm::~TGeneraleChangeForm() = default;

GeneraleChangeOutcome TGeneraleChangeForm::Execute(QWidget *owner, GeneraleChangeServices services)
{
    TGeneraleChangeForm form(owner, std::move(services));
    const int result = RunModalPlaced(form);
    // When an OK has stored items and the dialog stays open, closing it gives {false, true}.
    // Whether data changed is therefore told by Saved, not by Ok.
    return {result == IDOK, form.Saved};
}

void TGeneraleChangeForm::reject()
{
    // QDialog's own reject would end with 0. Escape and the close box come through here too, so
    // they give IDCANCEL like the Cancel button.
    done(IDCANCEL);
}

void TGeneraleChangeForm::ItemTypeChange()
{
    const int row = ItemType->currentIndex();
    // Choosing the current kind again keeps the ticks and the typed values; -1, no entry, also
    // leaves everything as it is.
    if (row < 0 || row >= Kinds().size() || row == KindIndex)
        return;
    KindIndex = row;
    // The old helper goes before the tree it was built on is cleared. While there is none,
    // ItemDblClick does nothing.
    Hierarchy.reset();
    const GeneraleChangeKind &kind = Kinds()[row];
    // Filling opens the top node, whatever the last click held.
    ShiftDown = false;
    {
        ItemView->clear();
        // Without an open project the tree stays empty, though the grid below still gets its rows.
        if (TDataModuleForm *project = Program().Project) {
            TTreeWidgetView view(ItemView);
            // The groups have to come first: AddItemsToTree needs the root that FillGroupTree
            // returns.
            const int root = project->FillGroupTree(ItemType->itemText(row), kind.GroupType, view, true);
            project->AddItemsToTree(kind.ItemType, view, root);
        }
    }
    // The states are set once the tree is full, so that the items just added get one too;
    // ApplyChanges later reads them through NodeState.
    THierarchy::SetAllStates(ItemView, THierarchy::Unchecked);
    ItemView->sortItems(0, Qt::AscendingOrder);
    Hierarchy = std::make_unique<THierarchy>(ItemView);
    AllButton->setChecked(true);

    // Values typed for the previous kind go with its rows.
    DataGrid->clearContents();
    DataGrid->setRowCount(0);
    for (const GeneraleChangeProperty &property : Properties()) {
        if (property.FactoryType != kind.FactoryType)
            continue;
        // Taken before the insertion, so each row goes to the end and the grid keeps the order of
        // Properties().
        const int i = DataGrid->rowCount();
        DataGrid->insertRow(i);
        auto *label = new QTableWidgetItem(PropertyLabel(property.Code));
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        DataGrid->setItem(i, 0, label);
        // The value cell starts empty, which ReadChanges takes as "leave this property alone".
        DataGrid->setItem(i, 1, new QTableWidgetItem(QString()));
    }
}

void TGeneraleChangeForm::ItemClick(Qt::KeyboardModifiers modifiers)
{
    ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
}

void TGeneraleChangeForm::ItemDblClick()
{
    QTreeWidgetItem *node = ItemView->currentItem();
    if (!node || !Hierarchy)
        return;
    // With Shift held a group passes this test and is toggled below like an item.
    if (THierarchy::IsGroupNode(node) && !ShiftDown) {
        // A plain double-click on a group only opens or closes it.
        node->setExpanded(!node->isExpanded());
        return;
    }
    // Every change of kind sets AllButton, and with that set ApplyChanges ignores the ticks.
    // Ticking by hand therefore has to switch to the selected items.
    SelectedButton->setChecked(true);
    Hierarchy->ToggleNode(node);
}

void TGeneraleChangeForm::ReverseSelectionItemClick()
{
    InvertTreeStates(ItemView);
}

void TGeneraleChangeForm::HelpClick()
{
    ShowHelp(141);
}

bool TGeneraleChangeForm::ReadChanges()
{
    Changes.clear();
    // Having no kind is not an error: the list stays empty and OKClick stops there without a
    // message.
    if (KindIndex < 0)
        return true;
    const qint16 factoryType = Kinds()[KindIndex].FactoryType;
    // Counts grid rows, not properties, so it moves on only for rows of the chosen kind. For
    // FloorHeatingRound the eleven Room rows are skipped, then code 3 meets grid row 0 and code 4
    // row 1.
    int i = 0;
    for (const GeneraleChangeProperty &property : Properties()) {
        if (i >= DataGrid->rowCount())
            break;
        if (property.FactoryType != factoryType)
            continue;
        const QTableWidgetItem *cell = DataGrid->item(i, 1);
        const QString text = cell ? cell->text() : QString();
        // Must come before the test for an empty text; otherwise an empty cell would be read again
        // for the next property and all later values would shift.
        ++i;
        if (text.isEmpty())
            continue;
        GeneralChangeItem change;
        change.Code = property.Code;
        change.Text = text;
        // The text is passed on for every property; Value is filled only for those marked as
        // numbers.
        if (property.Number) {
            try {
                change.Value = ParseValue(text, PV_ANY, false);
            } catch (const Exception &e) {
                StatusBar->setText(e.Message());
                // One unreadable number also drops the values read before it, so no partial set of
                // changes can be applied.
                Changes.clear();
                return false;
            }
        }
        Changes.append(change);
    }
    return true;
}

void TGeneraleChangeForm::OKClick()
{
    // Clears the message of the previous attempt, so that any text shown afterwards belongs to
    // this one.
    StatusBar->clear();
    if (!ReadChanges() || Changes.isEmpty())
        return;
    // The dialog stays open after a failure, with the reason in the status bar if ApplyChanges
    // gave one.
    if (!ApplyChanges())
        return;
    // Without program options the dialog closes after a successful run, as it does with the
    // setting off.
    if (Program().ProgramOptions && Program().ProgramOptions->EnabledMultiChange) {
        // The dialog stays open for the next change.
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_GENERALECHANGEENDED")), MB_OK,
                       MainWindowCaption(this));
        return;
    }
    done(IDOK);
}

bool TGeneraleChangeForm::ApplyChanges()
{
    TDataModuleForm *project = Program().Project;
    if (!project || KindIndex < 0)
        return false;
    const GeneraleChangeKind &kind = Kinds()[KindIndex];
    // A kind whose module is not part of the program cannot be changed:
    // say so rather than close as if the change had been made.
    if (!std::unique_ptr<DBItem>(CreateDBItem(kind.FactoryType))) {
        StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")));
        return false;
    }

    QList<Reference> buildings;
    QString error;
    try {
        // The iterator walks the whole tree, including items inside closed groups.
        for (QTreeWidgetItemIterator it(ItemView); *it; ++it) {
            QTreeWidgetItem *node = *it;
            if (THierarchy::IsGroupNode(node))
                continue;
            // With AllButton the ticks do not matter; otherwise only nodes in the Checked state
            // are taken.
            if (!AllButton->isChecked() && THierarchy::NodeState(node) != THierarchy::Checked)
                continue;
            // A new object for each node, so that nothing loaded for one item carries over to the
            // next.
            std::unique_ptr<DBItem> item(CreateDBItem(kind.FactoryType));
            // Items hang under a group node, whose data serves as the group in both searches; an
            // item at the top level would have no parent to ask.
            const qint32 group = THierarchy::NodeData(node->parent());
            const QString name = DBItem::DisplayText(kind.ItemType, node->text(0));
            if (!project->FindItem(kind.ItemType, group, name))
                continue; // deleted while the dialog was open
            // CurrentItemID takes no argument and refers to the item that FindItem has just found,
            // so no other search may come between the two.
            item->SetNameAndID(name, project->CurrentItemID());
            item->SetPath(QString(), group);
            // A record that cannot be read (the loader has said so) is not
            // changed: writing back what was read would lose the rest.
            if (!item->LoadFromRecord(*project))
                continue;
            if (!item->GeneralChange(Changes))
                continue;
            // The building is noted before the item is stored, so it is recalculated below even if
            // SaveToDB throws.
            if (kind.FactoryType == FactoryType::Room && m_services.AddBuildingReference)
                m_services.AddBuildingReference(*item, buildings);
            // Searched again right before storing, because loading, changing and the service
            // callback have run since the first search. An item that is no longer found is not
            // written.
            if (project->FindItem(kind.ItemType, group, name)) {
                item->SaveToDB(*project);
                // Set only after SaveToDB has returned, and not reset by a later OK. If the second
                // of three items throws, the first stays stored, Saved is true and the third is
                // not reached.
                Saved = true;
            }
        }
    } catch (const Exception &e) {
        // The items stored so far stay in the caller's session; the data
        // that depend on them are still brought up to date below.
        error = e.Message();
    }

    // This part also runs after an error, for the items stored before it. The checker collects
    // once before the rounds are recalculated and again afterwards, so that what it finally holds
    // reflects the recalculated data.
    TGlobalMessages &checker = GlobalMessages();
    checker.ResetAll();
    checker.CollectMissing();
    checker.RecalculateFloorHeatingRounds();
    checker.RecalculateOneTubeRounds();
    checker.ResetAll();
    checker.CollectMissing();
    // The list is filled only for the Room kind, so for the other kinds this step is left out.
    if (!buildings.isEmpty() && m_services.RecalculateBuildings)
        m_services.RecalculateBuildings(buildings);
    // The windows come last, after the recalculations whose results they may show.
    if (m_services.RefreshChildWindows)
        m_services.RefreshChildWindows();
    // The error is shown only after the updates; returning false then makes OKClick keep the
    // dialog open.
    if (!error.isEmpty()) {
        StatusBar->setText(error);
        return false;
    }
    return true;
}
