/*
 * Edits a one-pipe heating round: its medium and temperatures or volume, the order of its
 * radiators, and its hydraulic data. Changes go straight into the round; AfterChange then
 * recalculates it and refreshes messages, room list and controls in that order. Double-clicking a
 * room builds a new radiator from the project's settings and two templates that outlive the
 * dialog, and lets the user adjust it before it joins the round. Rows of the radiator list stand
 * in the same order as the round's radiators, so a row number serves as the radiator's index
 * throughout.
 */
#include "OneTubeRoundModifyForm.h"

#include "OneTubeRadiatorConnectionForm.h"
#include "OneTubeRadiatorForm.h"
#include "TubeCoolingForm.h"

#include "ui_OneTubeRoundModifyForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "model/rooms/Room.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "widgets/controls/TreeWidgetView.h"
#include "ui/network/elements/ElementFormHelpers.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/network/sections/SectionDialogs.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "ui/rooms/emitters/RoomRadiatorPages.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

using elementforms::ErrorText;
using elementforms::ReadField;
using emitterforms::General;

// What the dialog keeps from one opening to the next for the program's run:
// the page it closed on and the templates of new radiators.
struct OneTubeRoundDialogMemory {
    int Page = 0;
    TOneTubeRadiatorConnection Connection;
    TTubeCooling TubeCooling;
};

// Hands out a reference to the stored object, so whatever is assigned through it is there at the
// next opening, whether this dialog ends with OK or not.
OneTubeRoundDialogMemory &Memory()
{
    return Program().Slot<OneTubeRoundDialogMemory>();
}

// The constructor restores the tree's width under this name and the destructor stores it, so both
// must use the same one.
const QString TreeWidthName = QStringLiteral("OneTubeRoundModifyRoomsTreeView");

// Null without project options; callers have to test for it.
TProjektOptions::OneTubeRoundStruct *Settings()
{
    return Program().ProjektOptions ? &Program().ProjektOptions->OneTubeRound : nullptr;
}

} // namespace

// The connection given to each new radiator. Assigning through the reference replaces the
// template.
TOneTubeRadiatorConnection &TOneTubeRoundModifyForm::ConnectionTemplate()
{
    return Memory().Connection;
}

TTubeCooling &TOneTubeRoundModifyForm::TubeCoolingTemplate()
{
    return Memory().TubeCooling;
}

// Fills the controls from the round, calculates it once and connects the signals last. The steps
// depend on each other: the media list must be complete before a medium is selected, and the
// hydraulic page must exist before ReadControls can run.
TOneTubeRoundModifyForm::TOneTubeRoundModifyForm(QWidget *owner, OneTubeRound &round)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TOneTubeRoundModifyForm>()), m_round(round)
{
    m_ui->setupUi(this);
    PageControl1 = m_ui->PageControl1;
    RadiatorsPage = m_ui->RadiatorsPage;
    HydraulicsPage = m_ui->HydraulicsPage;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    Volume = m_ui->Volume;
    DefinedTemperature = m_ui->DefinedTemperature;
    DefinedVolume = m_ui->DefinedVolume;
    Reverse = m_ui->Reverse;
    Power = m_ui->Power;
    GroupBox3 = m_ui->GroupBox3;
    MediumType = m_ui->MediumType;
    Ro = m_ui->Ro;
    Nu = m_ui->Nu;
    SpecificHeat = m_ui->SpecificHeat;
    RoundRadiatorsList = m_ui->RoundRadiatorsList;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    Button3 = m_ui->Button3;
    Button4 = m_ui->Button4;
    RadiatorFamily = m_ui->RadiatorFamily;
    RadiatorType = m_ui->RadiatorType;
    ModifyRadiatorType = m_ui->ModifyRadiatorType;
    CorrectionFactor = m_ui->CorrectionFactor;
    TubeCoolingInfo = m_ui->TubeCoolingInfo;
    ModifyTubeCooling = m_ui->ModifyTubeCooling;
    StreamFactor = m_ui->StreamFactor;
    kv = m_ui->kv;
    ConnectionInfo = m_ui->ConnectionInfo;
    ModifyConnection = m_ui->ModifyConnection;
    RoomsTreeView = m_ui->RoomsTreeView;
    RoomsList = m_ui->RoomsList;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    // The round's hydraulic data; it is a heating consumer only, and the
    // status line is the dialog's own.
    HydraulicControls = AddScrolledHydraulicPage(*HydraulicsPage);
    HydraulicControls->RemoveControls({63, 64});
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    const bool network = elementforms::NetworkCalculationOpen();
    if (network)
        GroupBox3->setEnabled(false);
    setWindowTitle(DialogCaption(windowTitle(), m_round.GetName()));
    // Done before currentChanged is connected and before Hydraulics is created; the first fill of
    // the hydraulic page is the FillDialogPage call further down.
    PageControl1->setCurrentIndex(Memory().Page);

    emitterforms::SetUpEmitterList(RoundRadiatorsList, QStringLiteral("ListHeader1"),
                                   QStringLiteral("OneTubeRoundRadiators"), QStringLiteral("OneTubeRoundRadiators1"),
                                   {}, [this] { FillRadiatorList(true); });
    emitterforms::SetUpEmitterList(RoomsList, QStringLiteral("ListHeader2"), QStringLiteral("RoomItemsTitle"),
                                   QStringLiteral("OneTubeRoundRooms"), {},
                                   [this] { FillRoomsList(m_groupText, m_groupID); });
    emitterforms::RestoreTreeWidth(RoomsTreeView, TreeWidthName);
    RoomsTreeView->setHeaderHidden(true);
    RoomsTreeView->setColumnCount(1);

    AddRadiatorAction = new QAction(this);
    AddRadiatorAction->setObjectName(QStringLiteral("AddRadiatorAction"));
    AddRadiatorAction->setText(Button1->text());
    ModifyRadiatorAction = emitterforms::AddListAction(RoundRadiatorsList, Button1, QStringLiteral("ModifyRadiatorAction"));
    MoveUpRadiatorAction = emitterforms::AddListAction(RoundRadiatorsList, Button2, QStringLiteral("MoveUpRadiatorAction"));
    MoveDownRadiatorAction =
        emitterforms::AddListAction(RoundRadiatorsList, Button3, QStringLiteral("MoveDownRadiatorAction"));
    DeleteRadiatorAction = emitterforms::AddListAction(RoundRadiatorsList, Button4, QStringLiteral("DeleteRadiatorAction"));

    if (TDataModuleForm *project = Program().Project) {
        TTreeWidgetView view(RoomsTreeView);
        project->FillGroupTree(Languages().TextOrKey(QStringLiteral("IDS_PRINTCATEGORY+3")), ItemCode::RoomGroup,
                               view, true);
        RoomsTreeView->expandAll();
    }
    MediumType->addItems(emitterforms::SelectionSetNames(DeviceDBType::Medium, false, 0));
    // Must stay the last entry, because UserDefinedMedium recognises it by its position.
    MediumType->addItem(Languages().TextOrKey(QStringLiteral("IDS_USERDEFINED")));
    ShowTemplateLabels();

    // While this is false ValueChanged does nothing, so half-filled controls are not read back
    // into the round.
    m_ready = false;
    THydraulic &h = m_round.Hydraulic;
    const TMedium &medium = h.Modes[0].Medium;
    const int at = medium.MediumType.isEmpty() ? -1 : MediumType->findText(medium.MediumType);
    // A medium without a name, or with one the list lacks, counts as user-defined. With three
    // catalogue media the list has four rows: 0 to 2 are taken as found, while -1 selects row 3.
    MediumType->setCurrentIndex(at >= 0 && at < MediumType->count() - 1 ? at : MediumType->count() - 1);
    SetSwitchableField(Ro, medium.Ro, 4, UserDefinedMedium());
    SetSwitchableField(Nu, medium.Nu, 4, UserDefinedMedium());
    SetSwitchableField(SpecificHeat, medium.SpecificHeat, 4, UserDefinedMedium());
    ForwardTemperature->setText(General(medium.ForwardTemperature, 3));
    BackwardTemperature->setText(General(medium.BackwardTemperature, 3));
    Volume->setText(General(h.Modes[0].Volume, 4));
    // The two buttons show opposite states of one flag: either the volume is given and the
    // backward temperature calculated, or the reverse.
    DefinedVolume->setChecked((m_round.Flags & OneTubeRound::VolumeGiven) != 0);
    DefinedTemperature->setChecked((m_round.Flags & OneTubeRound::VolumeGiven) == 0);
    Reverse->setChecked((m_round.Flags & OneTubeRound::Reverse) != 0);
    Hydraulics = new THydraulicDialogPage(h, this);
    Hydraulics->NetworkOpen = network;
    Hydraulics->NetworkStreamIndex = elementforms::NetworkStreamIndex();
    Hydraulics->FillDialogPage(this);
    // Comes before RefreshControls, which shows the power and whichever of volume and backward
    // temperature the round has worked out.
    Calculate();
    RefreshControls(true);
    EnableActions();
    m_ready = true;

    for (QLineEdit *edit : {ForwardTemperature, BackwardTemperature, Volume, Ro, Nu, SpecificHeat})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    // The clicked signal is raised by the user's action and not by setChecked, so setting the
    // buttons from code starts no recalculation.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{DefinedTemperature, DefinedVolume, Reverse})
        connect(button, &QAbstractButton::clicked, this, [this] { ValueChanged(); });
    connect(MediumType, &QComboBox::activated, this, [this] { MediumTypeChange(); });
    // The list's actions press these buttons.
    connect(Button1, &QPushButton::clicked, this, [this] { ModifyRadiatorActionExecute(); });
    connect(Button2, &QPushButton::clicked, this, [this] { MoveUpRadiatorActionExecute(); });
    connect(Button3, &QPushButton::clicked, this, [this] { MoveDownRadiatorActionExecute(); });
    connect(Button4, &QPushButton::clicked, this, [this] { DeleteRadiatorActionExecute(); });
    connect(RoundRadiatorsList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyRadiatorActionExecute(); });
    connect(RoundRadiatorsList, &QTreeWidget::itemSelectionChanged, this, [this] { EnableActions(); });
    connect(RoomsTreeView, &QTreeWidget::currentItemChanged, this, [this] { RoomsTreeViewChange(); });
    connect(RoomsList, &QTreeWidget::itemDoubleClicked, this, [this] { RoomsListDblClick(); });
    connect(ModifyConnection, &QToolButton::clicked, this, [this] { ModifyConnectionClick(); });
    connect(ModifyTubeCooling, &QToolButton::clicked, this, [this] { ModifyTubeCoolingClick(); });
    connect(ModifyRadiatorType, &QToolButton::clicked, this, [this] { ModifyRadiatorTypeClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { PageControl1Change(index); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Stores the width however the dialog was closed. The tree is a child widget and still exists
// here, since child widgets are destroyed later by the base class.
TOneTubeRoundModifyForm::~TOneTubeRoundModifyForm()
{
    emitterforms::StoreTreeWidth(RoomsTreeView, TreeWidthName);
}

// The count test matters for an empty list: there the current index is -1 and count - 1 is -1 too,
// which would otherwise pass as user-defined.
bool TOneTubeRoundModifyForm::UserDefinedMedium() const
{
    return MediumType->count() > 0 && MediumType->currentIndex() == MediumType->count() - 1;
}

// Writes to the status line only when there is something to report; clearing it is left to
// ReadControls. A round without radiators is not reported as a failure, though its warnings are
// still shown.
void TOneTubeRoundModifyForm::Calculate()
{
    // The round reports a radiator that cannot be calculated itself; a
    // round that cannot be calculated for want of data says so here.
    if (!m_round.Calculate() && !m_round.Radiators.empty())
        StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_ONETUBECALCFAILED")));
    else if (!m_round.CalcWarnings.isEmpty())
        StatusBar->setText(m_round.CalcWarnings.join(QStringLiteral("; ")));
}

// Shows what the next new radiator will start from. Family, main type and correction factor come
// from the project's options, with empty texts and a factor of 1 if there are none; cooling and
// connection come from the remembered templates.
void TOneTubeRoundModifyForm::ShowTemplateLabels()
{
    const TProjektOptions::OneTubeRoundStruct *settings = Settings();
    RadiatorFamily->setText(settings ? settings->RadiatorFamily : QString());
    RadiatorType->setText(settings ? settings->RadiatorName : QString());
    CorrectionFactor->setText(General(settings ? settings->CorrectionFactor : 1.0f, 3));
    TubeCoolingInfo->setText(TubeCoolingTemplate().GetLengthText());
    const TOneTubeRadiatorConnection &c = ConnectionTemplate();
    StreamFactor->setText(General(c.StreamFactor * 100, 4) + QStringLiteral(" %"));
    kv->setText(General(c.kv, 4));
    ConnectionInfo->setText(c.GetValveText());
}

// Shows the round after a calculation. Of volume and backward temperature only the calculated one
// is rewritten and locked; the other holds the user's entry and stays as typed. rebuild is passed
// on to the radiator list.
void TOneTubeRoundModifyForm::RefreshControls(bool rebuild)
{
    const THydraulic &h = m_round.Hydraulic;
    const TMedium &medium = h.Modes[0].Medium;
    const bool volumeGiven = (m_round.Flags & OneTubeRound::VolumeGiven) != 0;
    if (volumeGiven)
        BackwardTemperature->setText(General(medium.BackwardTemperature, 3));
    else
        Volume->setText(General(h.Modes[0].Volume, 4));
    BackwardTemperature->setReadOnly(volumeGiven);
    Volume->setReadOnly(!volumeGiven);
    Power->setText(General(h.Modes[0].Power, 6));
    // A catalogue medium's properties are only shown, in the display form;
    // a user-defined medium's are typed.
    const bool userDefined = UserDefinedMedium();
    ShowSwitchableField(Ro, medium.Ro, 4, userDefined);
    ShowSwitchableField(Nu, medium.Nu, 4, userDefined);
    ShowSwitchableField(SpecificHeat, medium.SpecificHeat, 4, userDefined);
    FillRadiatorList(rebuild);
}

// Takes the controls into the round. The first field that fails to read puts its error in the
// status line and returns false with the round's values unchanged. withChecks concerns the
// hydraulic page only.
bool TOneTubeRoundModifyForm::ReadControls(bool withChecks)
{
    StatusBar->clear();
    THydraulic &h = m_round.Hydraulic;
    TMedium &medium = h.Modes[0].Medium;
    float correction = 1;
    try {
        const float forward = ReadField(ForwardTemperature, PV_PLAINNUMBER);
        const qint16 flags = qint16((DefinedVolume->isChecked() ? OneTubeRound::VolumeGiven : 0) |
                                    (Reverse->isChecked() ? OneTubeRound::Reverse : 0));
        // The calculated one of the pair keeps its stored value instead of being read back,
        // because its field shows only a rounded figure.
        float volume = h.Modes[0].Volume;
        float backward = medium.BackwardTemperature;
        if (flags & OneTubeRound::VolumeGiven)
            volume = ReadField(Volume, PV_PLAINNUMBER);
        else
            backward = ReadField(BackwardTemperature, PV_PLAINNUMBER);
        // Stays empty for a user-defined medium; the constructor selects the last entry for an
        // empty name at the next opening.
        QString type;
        float ro = medium.Ro, nu = medium.Nu, c = medium.SpecificHeat;
        if (UserDefinedMedium()) {
            // Just switched from a catalogue medium the fields still show
            // its values, which the user-defined medium starts from.
            if (!Ro->isReadOnly())
                ro = ReadField(Ro, PV_POSITIVE);
            if (!Nu->isReadOnly())
                nu = ReadField(Nu, PV_POSITIVE);
            if (!SpecificHeat->isReadOnly())
                c = ReadField(SpecificHeat, PV_POSITIVE);
        } else {
            type = MediumType->currentText();
        }
        correction = ReadField(CorrectionFactor, PV_POSITIVE);
        // Nothing is taken until every field has read.
        medium.ForwardTemperature = forward;
        medium.BackwardTemperature = backward;
        h.Modes[0].Volume = volume;
        m_round.Flags = flags;
        medium.MediumType = type;
        medium.Ro = ro;
        medium.Nu = nu;
        medium.SpecificHeat = c;
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    // RoomsListDblClick takes the factor for a new radiator from here, which is why it calls
    // ReadControls first.
    if (TProjektOptions::OneTubeRoundStruct *settings = Settings())
        settings->CorrectionFactor = correction;
    // The values above are already stored at this point, so a false result from the hydraulic page
    // does not take them back.
    return Hydraulics->ReadDialogPage(withChecks);
}

// Brings everything that depends on the round up to date. The calculation has to come first, since
// the controls and radiator rows are filled from its results. With rebuild true the selection is
// lost and the caller must set it again.
void TOneTubeRoundModifyForm::AfterChange(bool rebuild)
{
    Calculate();
    GlobalMessages().RemoveRadiatorEntries(m_round.GetID(), m_round);
    FillRoomsList(m_groupText, m_groupID);
    RefreshControls(rebuild);
}

// The row number is also the index into the round's radiators, as FillRadiatorList makes one row
// for each in order. -1 means no selection.
int TOneTubeRoundModifyForm::SelectedRadiator() const
{
    const QList<QTreeWidgetItem *> rows = RoundRadiatorsList->selectedItems();
    return rows.isEmpty() ? -1 : RoundRadiatorsList->indexOfTopLevelItem(rows.front());
}

// An index outside the list, such as -1, just clears the selection.
void TOneTubeRoundModifyForm::SelectRadiator(int index)
{
    RoundRadiatorsList->clearSelection();
    if (index < 0 || index >= RoundRadiatorsList->topLevelItemCount())
        return;
    QTreeWidgetItem *row = RoundRadiatorsList->topLevelItem(index);
    RoundRadiatorsList->setCurrentItem(row);
    row->setSelected(true);
    RoundRadiatorsList->scrollToItem(row);
}

// Writes one row per radiator. Rows are reused when their number still fits and no rebuild is
// asked for. Without rebuild the old selection is put back, even if the rows had to be made anew;
// with it, selecting is up to the caller, who knows where the radiator has moved.
void TOneTubeRoundModifyForm::FillRadiatorList(bool rebuild)
{
    const int selected = SelectedRadiator();
    const int n = int(m_round.Radiators.size());
    if (rebuild || RoundRadiatorsList->topLevelItemCount() != n) {
        RoundRadiatorsList->clear();
        // Constructing the item with the list as parent appends it, and the list then owns it.
        for (int i = 0; i < n; ++i)
            new QTreeWidgetItem(RoundRadiatorsList);
    }
    const HydraulicCalcContext context = emitterforms::DialogCalcContext();
    for (int i = 0; i < n; ++i) {
        const OneTubeRadiator &r = m_round.Radiators[size_t(i)];
        TListItem cells;
        r.FillListItem(cells, &RoundRadiatorsList->Header()->Format, context,
                       GlobalMessages().RoomDisplayText(r.RoomID));
        emitterforms::SetEmitterListRow(RoundRadiatorsList, RoundRadiatorsList->topLevelItem(i), cells);
    }
    if (!rebuild)
        SelectRadiator(selected);
    EnableActions();
}

// Derives what is allowed from the selected row. With three radiators, row 0 can only move down,
// row 2 only up because 2 < 2 fails, and with no row selected all four actions are off.
void TOneTubeRoundModifyForm::EnableActions()
{
    const int selected = SelectedRadiator();
    const int n = int(m_round.Radiators.size());
    ModifyRadiatorAction->setEnabled(selected >= 0);
    DeleteRadiatorAction->setEnabled(selected >= 0);
    MoveUpRadiatorAction->setEnabled(selected > 0);
    MoveDownRadiatorAction->setEnabled(selected >= 0 && selected < n - 1);
    // The buttons follow their actions, so both ways of starting a command are open or closed
    // together.
    Button1->setEnabled(ModifyRadiatorAction->isEnabled());
    Button2->setEnabled(MoveUpRadiatorAction->isEnabled());
    Button3->setEnabled(MoveDownRadiatorAction->isEnabled());
    Button4->setEnabled(DeleteRadiatorAction->isEnabled());
}

// Lists the rooms of one group, with -2 meaning that no group is chosen. When the same group is
// filled again, its current room is found by name and selected anew; a different group starts from
// an empty list.
void TOneTubeRoundModifyForm::FillRoomsList(const QString &groupText, qint32 groupID)
{
    QString selectedName;
    if (m_listGroupID == -2 || m_listGroupID != groupID) {
        RoomsList->clear();
        m_listGroupID = groupID;
    } else if (QTreeWidgetItem *row = RoomsList->currentItem()) {
        selectedName = row->data(0, Qt::UserRole).toString();
    }
    // Holds back repainting while rows change. There must be no return before it is switched on
    // again below.
    RoomsList->setUpdatesEnabled(false);
    RoomsList->scrollToTop();
    TDataModuleForm *project = Program().Project;
    QList<Reference> rooms;
    if (!groupText.isEmpty() && project && groupID != -2)
        project->ListItemsInGroup(ItemCode::Room, groupID, rooms);
    // If the number of rooms has changed, all rows are made anew; otherwise the existing ones are
    // overwritten in place.
    if (RoomsList->topLevelItemCount() != rooms.size())
        RoomsList->clear();
    QString path, upper;
    if (project && groupID != -2)
        project->GetGroupPathParts(ItemCode::RoomGroup, groupID, path, upper);
    QTreeWidgetItem *reselect = nullptr;
    // The list of rooms is filled only when there is a project, so project is not null inside the
    // loop.
    for (int i = 0; i < rooms.size(); ++i) {
        // Makes the room the project's current item, which the name, ID and record read below
        // refer to. A room that is not found is left out.
        if (!project->FindItem(ItemCode::Room, groupID, rooms[i].Name))
            continue;
        Room room;
        room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        room.SetPath(path, groupID);
        room.LoadFromRecord(*project);
        QTreeWidgetItem *row = i < RoomsList->topLevelItemCount() ? RoomsList->topLevelItem(i)
                                                                 : new QTreeWidgetItem(RoomsList);
        TListItem cells;
        room.FillListItem(cells, &RoomsList->Header()->Format);
        emitterforms::SetEmitterListRow(RoomsList, row, cells);
        // The room's name is kept apart from the visible cells, whose content depends on the
        // header's format. Reselection here and the lookup in RoomsListDblClick use it.
        row->setData(0, Qt::UserRole, room.GetName());
        if (room.GetName() == selectedName)
            reselect = row;
    }
    RoomsList->setUpdatesEnabled(true);
    if (reselect) {
        RoomsList->setCurrentItem(reselect);
        RoomsList->scrollToItem(reselect);
    }
}

// Shared by the fields and buttons of the round. An entry that cannot be read stops here with its
// message, and the last calculated state remains on display.
void TOneTubeRoundModifyForm::ValueChanged()
{
    if (m_ready && ReadControls(false))
        AfterChange(false);
}

void TOneTubeRoundModifyForm::ModifyRadiatorActionExecute()
{
    const int index = SelectedRadiator();
    if (index < 0 || size_t(index) >= m_round.Radiators.size())
        return;
    OneTubeRadiator &r = m_round.Radiators[size_t(index)];
    // The dialog works on its own copy, so r changes only on OK. Results are asked for because
    // this radiator already belongs to the round.
    if (!ModifyOneTubeRadiator(this, r, true, GlobalMessages().RoomDisplayText(r.RoomID)))
        return;
    AfterChange(true);
    // The rebuild has dropped the selection, so the same row is selected again.
    SelectRadiator(index);
    EnableActions();
}

void TOneTubeRoundModifyForm::DeleteRadiatorActionExecute()
{
    const int index = SelectedRadiator();
    if (index < 0 || size_t(index) >= m_round.Radiators.size())
        return;
    m_round.DeleteRadiator(index);
    AfterChange(true);
    // The next radiator moves into the freed row and is selected. Deleting the last of three gives
    // min(2, 1) = 1, the new last row; deleting the only one gives min(0, -1) = -1, no selection.
    SelectRadiator(std::min(index, int(m_round.Radiators.size()) - 1));
    EnableActions();
}

void TOneTubeRoundModifyForm::MoveUpRadiatorActionExecute()
{
    const int index = SelectedRadiator();
    // Covers both no selection, -1, and the first row, which has nothing above it.
    if (index <= 0 || size_t(index) >= m_round.Radiators.size())
        return;
    m_round.SwapRadiators(index, index - 1);
    AfterChange(true);
    // The selection follows the moved radiator, so repeated presses carry the same one further.
    SelectRadiator(index - 1);
    EnableActions();
}

void TOneTubeRoundModifyForm::MoveDownRadiatorActionExecute()
{
    const int index = SelectedRadiator();
    // The last row has no successor to swap with: with three radiators, index 2 gives 3 >= 3 and
    // stops.
    if (index < 0 || index + 1 >= int(m_round.Radiators.size()))
        return;
    m_round.SwapRadiators(index, index + 1);
    AfterChange(true);
    SelectRadiator(index + 1);
    EnableActions();
}

void TOneTubeRoundModifyForm::RoomsTreeViewChange()
{
    QTreeWidgetItem *node = RoomsTreeView->currentItem();
    if (!node) {
        // Differs from NoID, which is a valid choice and lists the rooms outside the groups.
        m_groupID = -2;
        m_groupText.clear();
    } else {
        // The top node stands for the rooms outside every group.
        m_groupID = node->parent() ? node->data(0, Qt::UserRole).toInt() : NoID;
        m_groupText = node->text(0);
    }
    FillRoomsList(m_groupText, m_groupID);
    EnableActions();
}

// Places a new radiator for the double-clicked room. It needs readable controls, a radiator family
// and main type in the project's options, and a room that can still be found; the first missing
// one ends the attempt.
void TOneTubeRoundModifyForm::RoomsListDblClick()
{
    StatusBar->clear();
    QTreeWidgetItem *row = RoomsList->currentItem();
    if (!row || !ReadControls(false))
        return;
    const TProjektOptions::OneTubeRoundStruct *settings = Settings();
    if (!settings || settings->RadiatorFamily.isEmpty() || settings->RadiatorName.isEmpty()) {
        StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_NOTSELECTEDRADIATOR")));
        return;
    }
    TDataModuleForm *project = Program().Project;
    const QString name = row->data(0, Qt::UserRole).toString();
    if (!project || !project->FindItem(ItemCode::Room, m_groupID, name))
        return;
    Room room;
    room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    QString path, upper;
    project->GetGroupPathParts(ItemCode::RoomGroup, m_groupID, path, upper);
    room.SetPath(path, m_groupID);
    room.LoadFromRecord(*project);

    OneTubeRadiator radiator;
    radiator.RoomID = room.GetID();
    radiator.RoomName = room.GetName();
    radiator.RoomTemperature = room.Heating.Temp;
    // What the room still asks for once its own emitters and the one-pipe
    // radiators already placed in it are counted.
    const float uncovered =
        TRoomRadiatorPages::UncoveredHeatingLoad(room) - GlobalMessages().RoomSum(room.GetID());
    // Rounds to whole watts: 812.5 becomes 813 and 812.4 becomes 812. A room already covered gives
    // zero or a negative number, which the radiator dialog does not accept on OK, so the user has
    // to enter a request.
    radiator.PowerRequest = std::floor(uncovered + 0.5f);
    radiator.SetOutput(radiator.PowerRequest);
    radiator.Family = settings->RadiatorFamily;
    // The options' RadiatorName holds the main type, not a size, and so goes into SubType.
    radiator.SubType = settings->RadiatorName;
    radiator.CorrectionFactor = settings->CorrectionFactor;
    radiator.Connection = ConnectionTemplate();
    radiator.TubeCooling = TubeCoolingTemplate();
    // No results are shown, as the new radiator has not yet been part of a round calculation.
    if (ModifyOneTubeRadiator(this, radiator, false, GlobalMessages().RoomDisplayText(room.GetID()))) {
        const int before = SelectedRadiator();
        // With a row selected the new radiator goes in front of it: selecting row 1 puts it at
        // index 1 and moves the former one to 2. Without a selection it goes to the end.
        if (before >= 0)
            m_round.Radiators.insert(m_round.Radiators.begin() + before, radiator);
        else
            m_round.Radiators.push_back(radiator);
        FillRadiatorList(true);
    }
    // Runs after a cancelled dialog too, because ReadControls above may have taken changed values
    // into the round.
    AfterChange(true);
}

// Changes the template for radiators still to be added; those already in the round keep their own
// cooling data.
void TOneTubeRoundModifyForm::ModifyTubeCoolingClick()
{
    TTubeCooling copy = TubeCoolingTemplate();
    // The colons select the free function, which the tool button of the same name hides inside the
    // class.
    if (!::ModifyTubeCooling(this, copy))
        return;
    TubeCoolingTemplate() = copy;
    ShowTemplateLabels();
}

// Like the cooling template, this affects later radiators only and is replaced only after OK in
// the connection dialog.
void TOneTubeRoundModifyForm::ModifyConnectionClick()
{
    TOneTubeRadiatorConnection copy = ConnectionTemplate();
    if (!ModifyOneTubeConnection(this, copy))
        return;
    ConnectionTemplate() = copy;
    ShowTemplateLabels();
}

// Chooses family and main type for new radiators. The choice belongs to the project's options, not
// the round, and is saved to an open project at once, so cancelling this dialog later does not
// undo it.
void TOneTubeRoundModifyForm::ModifyRadiatorTypeClick()
{
    TProjektOptions::OneTubeRoundStruct *settings = Settings();
    if (!settings)
        return;
    QString name = settings->RadiatorName;
    QString family = settings->RadiatorFamily;
    if (!SelectRadiatorType(this, false, name, family))
        return;
    settings->RadiatorName = name;
    settings->RadiatorFamily = family;
    ShowTemplateLabels();
    // The second argument depends on whether the project already has a session open.
    // ProjektOptions cannot be null here, since Settings returned a pointer into it.
    if (TDataModuleForm *project = Program().Project)
        Program().ProjektOptions->SaveToProject(*project, !project->SessionOpen());
}

// Refreshes the hydraulic page each time it comes to the front, as the round may have been
// recalculated while another page was showing.
void TOneTubeRoundModifyForm::PageControl1Change(int index)
{
    if (PageControl1->widget(index) == HydraulicsPage && Hydraulics)
        Hydraulics->UpdateDialogPage(true);
}

// Reads the controls with the hydraulic page's checks switched on and stays open if anything
// fails. The final calculation uses the values just read; its result is not tested, so a round
// that cannot be calculated, for instance an empty one, can still be accepted.
void TOneTubeRoundModifyForm::OKClick()
{
    if (!ReadControls(true))
        return;
    m_round.Calculate();
    done(IDOK);
}

void TOneTubeRoundModifyForm::reject()
{
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

// Remembers the page here because OKClick ends in this method and QDialog's own reject does as
// well, so one place serves both ways of closing.
void TOneTubeRoundModifyForm::done(int result)
{
    Memory().Page = PageControl1->currentIndex();
    TKVDialog::done(result);
}

// The form edits round directly and makes no copy, so changes remain in it after Cancel as well. A
// caller that wants Cancel to discard them must pass a copy and take it over only on true.
bool RunOneTubeRoundModifyForm(QWidget *owner, OneTubeRound &round)
{
    TOneTubeRoundModifyForm form(owner, round);
    return form.RunPlaced() == IDOK;
}
