/*
 * Balances many floor-heating circuits to one target pressure loss. The constructor builds a tree
 * of groups and circuits; CircuitNodes, Included and LoadNode turn it into the circuits that both
 * the list and the run work on. A tree node holds no circuit data, only what is needed to find the
 * circuit in the project again. A run leaves its outcome in LastResult, which FillList reads to
 * mark rows, so the result has to be stored before the list is refilled. Mode and target sit in a
 * program-wide slot that the constructor reads and the run and done() write.
 */
#include "AdaptFloorHeatingRoundsForm.h"

#include "ui_AdaptFloorHeatingRoundsForm.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/dialogs/Hierarchy.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/GroupPathDictionary.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProjectContext.h"
#include "widgets/controls/TreeWidgetView.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QAction>
#include <QBrush>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The mode and target the wizard keeps from one opening to the next while
// the program runs: heating and 15 kPa at its start.
struct AdaptRoundsMemory {
    // 0 is heating and 1 is cooling, the same index the run hands to BalanceFloorHeatingRound.
    int Mode = 0;
    // Kept in Pa, while the edit shows and takes kPa: 15000 here is 15 in the box.
    float Target = 15000;
};

// The index in Connections of a circuit node's pair of connection points;
// nodes without a recorded pair carry none.
constexpr int AdaptConnectionRole = Qt::UserRole + 5;

QString AdaptText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

TAdaptFloorHeatingRoundsForm::TAdaptFloorHeatingRoundsForm(QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TAdaptFloorHeatingRoundsForm>())
{
    m_ui->setupUi(this);
    ItemView = m_ui->ItemView;
    AllButton = m_ui->AllButton;
    SelectedButton = m_ui->SelectedButton;
    Connections = m_ui->Connections;
    SelectByConnections = m_ui->SelectByConnections;
    ItemList = m_ui->ItemList;
    ShortRooms = m_ui->ShortRooms;
    // Stays hidden until a run finds a circuit that leaves a room short.
    ShortRooms->hide();
    Heating = m_ui->Heating;
    Cooling = m_ui->Cooling;
    DesignedPressureLoss = m_ui->DesignedPressureLoss;
    ModifyButton = m_ui->ModifyButton;
    ExitButton = m_ui->ExitButton;
    // Qt makes radio buttons of one parent exclude each other. The two groups keep the scope pair
    // and the mode pair independent, so that choosing Cooling does not clear the scope.
    auto *scope = new QButtonGroup(this);
    scope->addButton(AllButton);
    scope->addButton(SelectedButton);
    auto *mode = new QButtonGroup(this);
    mode->addButton(Heating);
    mode->addButton(Cooling);
    ReverseSelectionItem = new QAction(QStringLiteral("Kijelölések átfordítása"), this);
    ReverseSelectionItem->setObjectName(QStringLiteral("ReverseSelectionItem"));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(ReverseSelectionItem);
    FinishForm();

    QFont font = ItemView->font();
    ListFontAttributes(ListFontAttributes::ListFont, true).AssignToFont(font, false);
    ItemView->setFont(font);
    // LoadNode finds a circuit by the text of its node, so that text must not be edited in place.
    ItemView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click toggles the tick in ItemViewDblClick; it must not fold the group as well.
    ItemView->setExpandsOnDoubleClick(false);
    ItemView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The refill callback may come before the tree is ready; FillList returns at once until
    // m_initialised is set.
    emitterforms::SetUpEmitterList(ItemList, QStringLiteral("ListHeader1"), QStringLiteral("FloorHeatRoundItemsTitle"),
                                   QStringLiteral("AdaptFloorHeatRoundItems"),
                                   {{0, "Kör jele", "", 16, "s", nullptr},
                                    {50, "ΣA", "[m²]", 8, "5.2f", "Area"}},
                                   [this] { FillList(); });

    TDataModuleForm *project = Program().Project;
    if (project) {
        TTreeWidgetView view(ItemView);
        const int root =
            project->FillGroupTree(AdaptText("IDS_PRINTCATEGORY+6"), ItemCode::FloorHeatingRoundGroup, view, true);
        // The circuits hang under the group nodes, so the groups have to be in the tree first.
        project->AddItemsToTree(ItemCode::FloorHeatingRound, view, root);
    }
    ItemView->expandAll();
    // Nothing is ticked at the start, but AllButton is checked below, so the first list still
    // shows every circuit that loads.
    THierarchy::SetAllStates(ItemView, THierarchy::Unchecked);
    ItemView->sortItems(0, Qt::AscendingOrder);
    ShiftDown = false;
    m_hierarchy = std::make_unique<THierarchy>(ItemView);

    AllButton->setChecked(true);
    const AdaptRoundsMemory &memory = Program().Slot<AdaptRoundsMemory>();
    (memory.Mode == 1 ? Cooling : Heating)->setChecked(true);
    DesignedPressureLoss->setText(emitterforms::General(memory.Target / 1000, 4));

    // Collects the distinct connection pairs and gives each node the index of its own. Three
    // circuits on pairs P, Q and P leave two entries and the indexes 0, 1 and 0. The index is the
    // only link between node and entry, so the entries must not be sorted or removed later.
    for (QTreeWidgetItem *node : CircuitNodes()) {
        FloorHeatingRound round(CurrentProjectContext().ProjektOptions);
        if (!LoadNode(node, round, true))
            continue;
        const QString pair = round.Hydraulic.GetFormedConnectionName(0) + QLatin1Char('-') +
                             round.Hydraulic.GetFormedConnectionName(1);
        int index = Connections->findText(pair);
        if (index < 0) {
            Connections->addItem(pair);
            index = Connections->count() - 1;
        }
        node->setData(0, AdaptConnectionRole, index);
    }
    // From here on FillList does its work; the pairs and ticks it may depend on are in place.
    m_initialised = true;
    FillList();

    connect(ItemView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemViewDblClick(); });
    FollowShiftTicks(ItemView, ShiftDown);
    connect(ItemView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(ItemView->viewport()->mapToGlobal(at)); });
    connect(ReverseSelectionItem, &QAction::triggered, this, [this] { ReverseSelectionItemClick(); });
    // Both scope buttons only need the list refilled. The clicked signal comes from the user
    // alone, so code that calls setChecked on them has to call FillList itself.
    connect(AllButton, &QRadioButton::clicked, this, [this] { AllButtonClick(); });
    connect(SelectedButton, &QRadioButton::clicked, this, [this] { AllButtonClick(); });
    connect(SelectByConnections, &QPushButton::clicked, this, [this] { SelectByConnectionsClick(); });
    connect(ModifyButton, &QPushButton::clicked, this, [this] { ModifyButtonClick(); });
    connect(m_ui->HelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { reject(); });
}

// Defined here because the unique_ptr members point to types that are incomplete in the header.
TAdaptFloorHeatingRoundsForm::~TAdaptFloorHeatingRoundsForm() = default;

// Gives the circuits in the order of the tree from top to bottom, which is also the order of the
// list and of a run. A node without a parent is left out even if it is no group, since LoadNode
// needs the parent for the group ID.
QList<QTreeWidgetItem *> TAdaptFloorHeatingRoundsForm::CircuitNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(ItemView); *it; ++it)
        if ((*it)->parent() && !THierarchy::IsGroupNode(*it))
            nodes << *it;
    return nodes;
}

// With AllButton checked the ticks are ignored but kept, so going back to SelectedButton finds
// them as they were.
bool TAdaptFloorHeatingRoundsForm::Included(const QTreeWidgetItem *node) const
{
    return AllButton->isChecked() || THierarchy::NodeState(node) == THierarchy::Checked;
}

// Reads the circuit afresh from the project on each call, so a change stored by a run shows up in
// the next list. On false the round may be partly filled and must not be used.
bool TAdaptFloorHeatingRoundsForm::LoadNode(const QTreeWidgetItem *node, FloorHeatingRound &round,
                                            bool withPaths) const
{
    TDataModuleForm *project = Program().Project;
    if (!project || !node->parent())
        return false;
    const qint32 group = THierarchy::NodeData(node->parent());
    // A circuit directly under the top node gets an empty path; a deeper one gets the name of its
    // group.
    round.SetPath(node->parent()->parent() ? node->parent()->text(0) : QString(), group);
    if (!project->FindItem(ItemCode::FloorHeatingRound, group, node->text(0)))
        return false;
    // These calls read the project's current item, which the lookup above has set. No other lookup
    // may come between them.
    round.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    if (!round.LoadFromRecord(*project))
        return false;
    // The dictionary is built anew for each circuit loaded this way. The balancing run passes
    // false and does without the names; the list and the connection pairs ask for them.
    if (withPaths) {
        const TGroupPathDictionary paths(project, ItemCode::FloorHeatingRoundGroup);
        if (const TPathDictionaryItem *entry = paths.FindByObject(group))
            round.SetNetworkNames(entry->GetFullPath(), entry->Path);
        else
            round.SetNetworkNames(QString(), QString());
    }
    return true;
}

void TAdaptFloorHeatingRoundsForm::FillList()
{
    if (!m_initialised)
        return;
    ItemList->clear();
    const TListHeaderFormat &format = ItemList->Header()->Format;
    for (const QTreeWidgetItem *node : CircuitNodes()) {
        if (!Included(node))
            continue;
        FloorHeatingRound round(CurrentProjectContext().ProjektOptions);
        if (!LoadNode(node, round, true))
            continue;
        TListItem row;
        round.FillListItem(row, &format);
        auto *item = new QTreeWidgetItem(ItemList);
        emitterforms::SetEmitterListRow(ItemList, item, row);
        // A circuit the last run left below a room's need says so on its row.
        const auto shortRooms = LastResult.Short.find(round.GetName());
        if (shortRooms != LastResult.Short.end()) {
            const QString text = shortRooms->second.join(QLatin1Char('\n'));
            // Colour and hint belong to single cells in Qt, so each column gets them for the whole
            // row to be marked.
            for (int c = 0; c < ItemList->columnCount(); ++c) {
                item->setForeground(c, QBrush(Qt::red));
                item->setToolTip(c, text);
            }
        }
    }
}

// Balances the chosen circuits one after another and stops at the first error. It then collects
// the rooms left short, reports, and refreshes list and windows if something was stored.
void TAdaptFloorHeatingRoundsForm::ModifyButtonClick()
{
    const int mode = Heating->isChecked() ? 0 : 1;
    AdaptRoundsMemory &memory = Program().Slot<AdaptRoundsMemory>();
    // Remembered before the target is read, so the mode is kept even when the number is refused.
    memory.Mode = mode;
    float target = 0;
    try {
        // Typed in kPa, used in Pa: 12.5 becomes 12500. A value that is not positive throws and
        // ends the click before any circuit is touched.
        target = ReadEditValue(DesignedPressureLoss, PV_POSITIVE) * 1000;
    } catch (const std::exception &) {
        // The edit has the focus and shows what it holds; nothing is run.
        return;
    }
    memory.Target = target;
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    HydraulicCalcContext context = emitterforms::DialogCalcContext();
    FloorHeatingBalanceResult result;
    std::vector<std::pair<QString, qint32>> stored;
    int count = 0;
    const QList<QTreeWidgetItem *> nodes = CircuitNodes();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QTreeWidgetItem *node = nodes[i];
        if (!Included(node))
            continue;
        FloorHeatingRound round(CurrentProjectContext().ProjektOptions);
        // A circuit no longer in the project is passed over and appears in none of the result
        // lists.
        if (!LoadNode(node, round, false))
            continue;
        // Set before the balancing, so it holds even if the circuit stays unchanged or the
        // calculation throws.
        Modified = true;
        try {
            if (BalanceFloorHeatingRound(round, mode, target, project, context)) {
                ++count;
                result.Changed << round.GetName();
                stored.emplace_back(round.GetName(), round.GetID());
            } else {
                result.Unchanged << round.GetName();
            }
        } catch (const std::exception &e) {
            // What was stored before the error stays stored in the session;
            // the user is told what was and what was not balanced.
            result.StoppedBy = round.GetName() + QStringLiteral(": ") + emitterforms::ErrorText(e);
            // Starts at i, not i + 1, because the circuit that failed was not balanced either.
            // With five chosen circuits and an error on the third, the first two are in Changed or
            // Unchanged and the last three are listed here.
            for (qsizetype k = i; k < nodes.size(); ++k)
                if (Included(nodes[k]))
                    result.NotReached << nodes[k]->text(0);
            break;
        }
    }
    if (count > 0) {
        // The rooms and circuits as the run stored them.
        GlobalMessages().ResetCollectedFlags();
        // The shortfalls asked for below must come from the stored circuits, so what the checker
        // collected earlier is dropped first.
        GlobalMessages().ResetRoundFlags();
        // Shortfalls are looked up for heating only; after a cooling run Short stays empty and no
        // row is marked.
        if (mode == 0)
            for (const auto &[name, id] : stored) {
                const QStringList rooms = GlobalMessages().RoundRoomShortfalls(id);
                if (!rooms.isEmpty())
                    result.Short[name] = rooms;
            }
    }
    // Has to precede FillList, which takes the red rows from it.
    LastResult = result;
    const QStringList shortLines = FloorHeatingShortLines(result);
    ShortRooms->setText(shortLines.isEmpty() ? QString()
                                             : AdaptText("IDS_ADAPTROUNDSSHORT") + QLatin1Char('\n') +
                                                   shortLines.join(QLatin1Char('\n')));
    ShortRooms->setVisible(!shortLines.isEmpty());
    ShowMessageBox(this, FloorHeatingBalanceReport(result), MB_OK | MB_ICONINFORMATION);
    if (count > 0) {
        FillList();
        RefreshCatalogueWindows(FactoryType::Room);
    }
}

// Walks Changed and looks each name up in the map. Walking the map itself would give the lines
// sorted by name instead of in run order.
QStringList FloorHeatingShortLines(const FloorHeatingBalanceResult &result)
{
    QStringList lines;
    for (const QString &name : result.Changed)
        if (const auto rooms = result.Short.find(name); rooms != result.Short.end())
            for (const QString &room : rooms->second)
                lines << name + QStringLiteral(": ") + room;
    return lines;
}

// A run that finished gives the count and any short rooms. One that was stopped adds the error and
// the lists of names, so the user can see where to go on.
QString FloorHeatingBalanceReport(const FloorHeatingBalanceResult &result)
{
    QStringList lines;
    lines << AdaptText("IDS_ADAPTROUNDSCOUNT").replace(QStringLiteral("%d"), QString::number(result.Changed.size()));
    const QStringList shortLines = FloorHeatingShortLines(result);
    if (!shortLines.isEmpty())
        lines << AdaptText("IDS_ADAPTROUNDSSHORT") << shortLines;
    if (result.StoppedBy.isEmpty())
        return lines.join(QLatin1Char('\n'));
    // An empty list reads "-", so its label never stands alone. Unchanged is left out altogether
    // when empty.
    const auto list = [](const QStringList &names) {
        return names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", "));
    };
    lines << AdaptText("IDS_ADAPTROUNDSSTOPPED") + QLatin1Char(' ') + result.StoppedBy;
    lines << AdaptText("IDS_ADAPTROUNDSCHANGED") + QLatin1Char(' ') + list(result.Changed);
    if (!result.Unchanged.isEmpty())
        lines << AdaptText("IDS_ADAPTROUNDSUNCHANGED") + QLatin1Char(' ') + list(result.Unchanged);
    lines << AdaptText("IDS_ADAPTROUNDSNOTREACHED") + QLatin1Char(' ') + list(result.NotReached);
    return lines.join(QLatin1Char('\n'));
}

void TAdaptFloorHeatingRoundsForm::SelectByConnectionsClick()
{
    // The index is -1 when no circuit gave a pair; the ticks then stay as they are.
    const int chosen = Connections->currentIndex();
    if (chosen < 0)
        return;
    const QList<QTreeWidgetItem *> nodes = CircuitNodes();
    // All ticks go first, so the result is exactly the circuits of the chosen pair and not an
    // addition to earlier ticks.
    for (QTreeWidgetItem *node : nodes)
        THierarchy::SetNodeState(node, THierarchy::Unchecked);
    SelectedButton->setChecked(true);
    for (QTreeWidgetItem *node : nodes) {
        const QVariant index = node->data(0, AdaptConnectionRole);
        // The validity test matters: an empty QVariant converts to 0, so a node without a pair
        // would otherwise count as one of the first entry.
        if (index.isValid() && index.toInt() == chosen)
            THierarchy::SetNodeState(node, THierarchy::Checked);
    }
    // The ticks above were set on circuits alone; the states of the groups are worked out from
    // them afterwards.
    if (ItemView->topLevelItemCount() > 0)
        m_hierarchy->ComputeState(ItemView->topLevelItem(0));
    FillList();
}

void TAdaptFloorHeatingRoundsForm::ItemViewDblClick()
{
    QTreeWidgetItem *node = ItemView->currentItem();
    // A group is toggled only with Shift held; a plain double click on it does nothing.
    if (!node || (THierarchy::IsGroupNode(node) && !ShiftDown))
        return;
    // Ticking single circuits only has an effect in this scope, so the dialog switches to it
    // before the toggle.
    SelectedButton->setChecked(true);
    m_hierarchy->ToggleNode(node);
    FillList();
}

void TAdaptFloorHeatingRoundsForm::ReverseSelectionItemClick()
{
    InvertTreeStates(ItemView);
}

// Qt's accept and reject both end here, so mode and target are remembered however the dialog is
// closed.
void TAdaptFloorHeatingRoundsForm::done(int result)
{
    AdaptRoundsMemory &memory = Program().Slot<AdaptRoundsMemory>();
    memory.Mode = Heating->isChecked() ? 0 : 1;
    try {
        memory.Target = ParseValue(DesignedPressureLoss->text(), PV_POSITIVE) * 1000;
    } catch (const std::exception &) {
        // A target that does not read keeps the previous one.
    }
    TKVDialog::done(result);
}

bool RunAdaptFloorHeatingRoundsForm(QWidget *owner, bool &modified)
{
    TAdaptFloorHeatingRoundsForm form(owner);
    const bool ok = form.RunPlaced() == IDOK;
    // Written whether the dialog was accepted or cancelled, so the caller can use it apart from
    // the return value.
    modified = form.Modified;
    return ok;
}
