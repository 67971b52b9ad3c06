/*
 * Edits one floor-heating circuit: its room fields, temperatures or flows, medium and hydraulics.
 * The dialog works directly on the circuit it is given, and most changes take the same path:
 * ReadControls or a field action alters m_round, Calculate derives the results, UpdateView shows
 * them. When the set of fields changes, RegisterUsage has to run before the room lists are
 * refilled, since their free areas come from that register. The free functions at the top fill and
 * edit a single field. RunFloorHeatingRoundModifyForm settles the change session and the checker's
 * state after the dialog closes.
 */
#include "FloorHeatingRoundModifyForm.h"

#include "ui_FloorHeatingRoundModifyForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomEmitters.h"
#include "model/rooms/RoomItemCalculate.h"
#include "reports/columns/ColumnRows.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "ui/network/elements/ElementFormHelpers.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/network/sections/FieldAreaModifyForm.h"
#include "ui/network/sections/FieldPanelModifyForm.h"
#include "ui/network/sections/TemperaturePressurelossDiagramForm.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What the circuit dialog keeps from one opening to the next while the
// program runs.
struct FhrDialogMemory {
    int PageIndex = 0;
    bool ViewOnlyNotUsed = true;
};

QString FhrText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The row of one circuit field in the shown columns of the layout.
QStringList FhrFieldRowTexts(const FloorHeatingRoundField &field, const FloorHeatingField *roomField,
                             const TListHeaderFormat &format)
{
    // The caption is the first shown column and SubItems are the others, so both are joined into
    // one list. A null roomField is allowed: the sum row and a field whose room field is not found
    // pass it.
    TListItem row;
    FillColumnRow(row, &format, [&](const TListHeaderFormatCol &column) { return field.GetColumnText(column, roomField); });
    return QStringList{row.Caption} + row.SubItems;
}

// Which project room the stores of the dialog went to, for a cancelled
// dialog to take them back.
TDataModuleForm *FhrProject()
{
    return CurrentProjectContext().Project;
}

} // namespace

// ---------------------------------------------------------------------------
// Circuit-field editing

bool SetupRoundFieldFromTables(FloorHeatingRoundField &field, const FloorHeatingField &roomField)
{
    // Derives area, length and register count from the panel counts, so it must run after the
    // counts are chosen. Six panels of 2 by 0.5 give an area of 6.
    field.Area = float(field.NumOfTables) * field.x * field.y;
    const std::unique_ptr<FloorHeatDBItem> item = roomField.GetDBItem();
    // Without the catalogue item the area is already new but the register data are still the old
    // ones; callers treat false as a refusal of the whole field.
    if (!item)
        return false;
    field.IsWallHeating = item->IsWallHeating() ? FloorHeatingRoundField::WallField : 0;
    field.RegisterOriginalLength = float(item->GetTableSizeValue(field.SizeName, field.x, field.y, roomField.Distance));
    field.RegisterLengthPlus = 0;
    // Whole registers only: 6 panels with 2 in series make 3 registers. Zero panels in series
    // gives 0 registers instead of a division by zero.
    field.NumOfRegisters = field.NumOfSerialTables > 0 ? qint16(field.NumOfTables / field.NumOfSerialTables) : 0;
    // In connection mode 0 the pipe runs through all panels of the series, so 2 panels of 10 m
    // count as one register of 20 m. In other modes the length of one panel stands.
    if (field.NumOfSerialTables > 1 && field.ConnectionMode == 0)
        field.RegisterOriginalLength *= float(field.NumOfSerialTables);
    return true;
}

bool AdjustRoomFieldArea(FloorHeatingRoundField &field, QWidget *owner, double available)
{
    // Fits the room's field area to the panels really laid on a wall. The result is true only if
    // the room was changed, which callers use to note that rooms were stored.
    if (!field.IsWall())
        return false;
    const double a = double(field.x) * field.y;
    // A size of zero has no panel area to divide by.
    if (a <= 0)
        return false;
    const double tables = double(field.NumOfRegisters) * field.NumOfSerialTables * a;
    // The area left over, counted in panels. With panels of 2 and 4 of them laid, 9 available
    // gives 0.5 and the user is asked; 10 gives 1, so a whole panel still fits and nothing is
    // done; 7.8 gives -0.1 and the room is changed without a question.
    const double rest = (available - tables) / a;
    const bool change = rest < 0.01 || (rest > 0.01 && rest < 0.99 &&
                                        ShowMessageBox(owner, FhrText("IDS_FLOORAREACORRECTION"),
                                                       MB_YESNO | MB_ICONQUESTION) == IDYES);
    // A difference below 1e-6 is rounding, not worth storing the room for.
    if (!change || std::fabs(tables - available) < 1e-6)
        return false;
    TDataModuleForm *project = FhrProject();
    if (!project)
        return false;
    Room room(CurrentProjectContext().ProjektOptions);
    QList<Reference> refs;
    project->ListItems(ItemCode::Room, refs);
    // The field knows only the ID of its room, so the reference needed for loading is searched in
    // the project's list. The difference passed on has a sign: 8 laid of 9 available takes 1 off
    // the room field, 8 laid of 7.8 adds 0.2.
    for (const Reference &ref : refs)
        if (ref.ID == field.RoomID && LoadProjectRoom(*project, ref, room))
            return AddFloorHeatingFieldArea(room, field.FieldID, tables - available, project,
                                            CurrentProjectContext().ProjektOptions);
    return false;
}

// Fills a new circuit field from a room field and lets the user set its size. On false the field
// is half filled, so the caller must throw it away.
bool InitRoundFieldFromRoomField(FloorHeatingRoundField &field, QWidget *owner, qint32 roomID,
                                 const QString &roomName, const FloorHeatingField &roomField, float freeArea)
{
    field.RoomID = roomID;
    field.RoomName = roomName;
    field.FieldID = roomField.FieldID;
    field.Area = freeArea;
    field.Usage = roomField.Usage;
    field.HeatingPower = field.CoolingPower = field.PipeLength = 0;
    field.Status = FloorHeatingRoundField::StatusOk;
    field.SizeName.clear();
    if (roomField.HasTableSize()) {
        field.x = roomField.TableSizex;
        field.y = roomField.TableSizey;
        // The 0.001 catches float areas just short of a whole panel: 5.9999 with panels of 2 by 1
        // would give 2, but with the margin gives 3.
        const double free = std::floor((double(freeArea) + 0.001) / roomField.TableSizex / roomField.TableSizey);
        // If the field is already overbooked the free area is negative; the count then starts from
        // 0.
        field.NumOfTables = qint16(std::max(0.0, free));
        field.SizeName = FormatTableSizeName(field.x, field.y);
        // One panel per register is the starting point; the panel form can change it.
        field.NumOfSerialTables = 1;
        if (const std::unique_ptr<FloorHeatDBItem> item = roomField.GetDBItem()) {
            field.SerialTubeType = item->TrunkTubeType.GetText();
            field.SerialTubeSize = item->TrunkTubeSize.GetText();
        }
        // With at most one panel there is nothing to divide into registers, so the form is not
        // opened.
        if (field.NumOfTables < 2)
            return SetupRoundFieldFromTables(field, roomField);
        TFieldPanelModifyForm panels(owner, field.NumOfTables, field);
        // The setup runs only after OK and uses the counts the form left in the field.
        return panels.RunPlaced() == IDOK && SetupRoundFieldFromTables(field, roomField);
    }
    // A wall field without a fixed panel size starts from the register size used last.
    if (roomField.IsWallHeating) {
        const FieldAreaLastRegister &last = LastFieldAreaRegister();
        field.x = last.X;
        field.y = last.Y;
        field.SizeName = last.SizeName;
        field.RegisterLengthPlus = last.LengthPlus;
    }
    TFieldAreaModifyForm area(owner, freeArea, field);
    return area.RunPlaced() == IDOK;
}

// Changes the field in place even when the user cancels, so callers pass a copy and take it over
// only on true.
bool EditRoundField(FloorHeatingRoundField &field, QWidget *owner, float freeArea, bool adjustRooms,
                    bool &roomChanged)
{
    // Set first, so the caller gets a defined value on each early return.
    roomChanged = false;
    FloorHeatingField roomField;
    if (!field.GetRoomField(roomField))
        return false;
    // The register already counts this field as used, so its own area is added back: 3 free and 5
    // of its own allow up to 8.
    const float maxArea = freeArea + field.Area;
    bool accepted = false;
    if (roomField.HasTableSize()) {
        const double freeTables = std::floor((double(freeArea) + 0.001) / roomField.TableSizex / roomField.TableSizey);
        // The field's own panels are added back in the same way: 4.5 free with panels of 2 gives 2
        // more, so a field with 3 panels may grow to 5.
        const qint16 maxTables = qint16(std::max(0.0, freeTables) + field.NumOfTables);
        field.x = roomField.TableSizex;
        field.y = roomField.TableSizey;
        field.SizeName = FormatTableSizeName(field.x, field.y);
        TFieldPanelModifyForm panels(owner, maxTables, field);
        accepted = panels.RunPlaced() == IDOK && SetupRoundFieldFromTables(field, roomField);
    } else {
        TFieldAreaModifyForm area(owner, maxArea, field);
        accepted = area.RunPlaced() == IDOK;
    }
    // The limit passed on includes the field's own share, because the room field is compared with
    // all that this circuit could take.
    if (accepted && adjustRooms)
        roomChanged = AdjustRoomFieldArea(field, owner, maxArea);
    return accepted;
}

// ---------------------------------------------------------------------------
// The dialog

TFloorHeatingRoundModifyForm::TFloorHeatingRoundModifyForm(QWidget *owner, FloorHeatingRound &round)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TFloorHeatingRoundModifyForm>()), m_round(round),
      m_roomID(NoID)
{
    // The controls are filled from the circuit first, then the first calculation is shown, and
    // only then are the signals connected. Filling a control therefore cannot write back into the
    // circuit.
    m_ui->setupUi(this);
    PageControl1 = m_ui->PageControl1;
    FieldsPage = m_ui->FieldsPage;
    HydraulicsPage = m_ui->HydraulicsPage;
    RoomsTreeView = m_ui->RoomsTreeView;
    RoomFieldsList = m_ui->RoomFieldsList;
    RoundFieldsList = m_ui->RoundFieldsList;
    ViewOnlyNotUsed = m_ui->ViewOnlyNotUsed;
    ForwardTemperature = m_ui->ForwardTemperature;
    CoolingForwardTemperature = m_ui->CoolingForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    CoolingBackwardTemperature = m_ui->CoolingBackwardTemperature;
    Volume = m_ui->Volume;
    CoolingVolume = m_ui->CoolingVolume;
    DefinedTemperature = m_ui->DefinedTemperature;
    DefinedVolume = m_ui->DefinedVolume;
    DefinedRegisterVolume = m_ui->DefinedRegisterVolume;
    OneRegisterVolume = m_ui->OneRegisterVolume;
    BifilarMode = m_ui->BifilarMode;
    SerialMode = m_ui->SerialMode;
    MediumGroup = m_ui->MediumGroup;
    MediumType = m_ui->MediumType;
    Ro = m_ui->Ro;
    CoolingRo = m_ui->CoolingRo;
    Nu = m_ui->Nu;
    CoolingNu = m_ui->CoolingNu;
    SpecificHeat = m_ui->SpecificHeat;
    CoolingSpecificHeat = m_ui->CoolingSpecificHeat;
    DifferentTemperaturesWarning = m_ui->DifferentTemperaturesWarning;
    StatusBar = m_ui->StatusBar;
    ByHeating = m_ui->ByHeating;
    ByCooling = m_ui->ByCooling;
    TemperaturePressurelossDiagramButton = m_ui->TemperaturePressurelossDiagramButton;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;

    // The hydraulic page's own mode radios give way to the dialog's.
    // The page goes into the tab's own scroll area, with the circuit's
    // length rows.
    HydraulicControls = new THydraulicPage(m_ui->HydraulicsPageContent, THydraulicPage::CircuitPage);
    HydraulicControls->setObjectName(QStringLiteral("HydraulicControls"));
    m_ui->Column14->addWidget(HydraulicControls);
    HydraulicControls->RemoveControls({63, 64});
    HydraulicControls->ShowRegisterResistance();
    // Null if the page has no such label; UpdateHydraulicPage checks for it.
    Registerdp = HydraulicControls->findChild<QLabel *>(QStringLiteral("Registerdp"));

    using namespace emitterforms;
    AddFieldAction = AddListAction(RoomFieldsList, m_ui->AddFieldButton, QStringLiteral("AddFieldAction"));
    ModifyFieldAction = AddListAction(RoundFieldsList, m_ui->ModifyFieldButton, QStringLiteral("ModifyFieldAction"));
    MoveUpFieldAction = AddListAction(RoundFieldsList, m_ui->MoveUpFieldButton, QStringLiteral("MoveUpFieldAction"));
    MoveDownFieldAction =
        AddListAction(RoundFieldsList, m_ui->MoveDownFieldButton, QStringLiteral("MoveDownFieldAction"));
    DeleteFieldAction = AddListAction(RoundFieldsList, m_ui->DeleteFieldButton, QStringLiteral("DeleteFieldAction"));
    // This action belongs to the dialog, not to a list. Its button triggers it, so the click and
    // the action take one path.
    RecalcFieldsAction = new QAction(m_ui->RecalcFieldsButton->text(), this);
    RecalcFieldsAction->setObjectName(QStringLiteral("RecalcFieldsAction"));
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    DifferentTemperaturesWarning->setStyleSheet(QStringLiteral("color: red;"));

    // Asked once and kept for the life of the dialog. While a network calculation is open, the
    // medium cannot be changed here and no room is stored.
    m_networkOpen = elementforms::NetworkCalculationOpen();
    if (m_networkOpen)
        MediumGroup->setEnabled(false);
    setWindowTitle(DialogCaption(windowTitle(), m_round.GetName()));
    m_context = DialogCalcContext();
    m_context.NetworkOpen = m_networkOpen;
    m_context.StreamIndex = elementforms::NetworkStreamIndex();

    FhrDialogMemory &memory = Program().Slot<FhrDialogMemory>();
    // Restored before currentChanged is connected, so it does not reach PageControl1Change.
    PageControl1->setCurrentIndex(memory.PageIndex);
    // A change of columns alters the cells of every row, so the callback asks for a full rebuild.
    SetUpEmitterList(RoundFieldsList, QStringLiteral("ListHeader1"), QStringLiteral("RoundFloorFields"),
                     QStringLiteral("RoundFloorFields1"),
                     {{200, "Helyiségnév", "", 16, "s", nullptr},
                      {23, "Mező", "index", 5, "I", nullptr},
                      {1, "Rendszer", "", 16, "s", nullptr},
                      {3, "Osztás", "[mm]", 8, "s", nullptr},
                      {20, "A", "[m²]", 7, "5.2f", "Area"},
                      {21, "Q\\dfűt/hűt\\p", "[W]", 10, "5.0f", "Power"},
                      {22, "l", "[m]", 7, "5.1f", "Length"},
                      {18, "t\\dek\\p", "[°C]", 9, "5.1f", "Temperature"},
                      {19, "t\\dvk\\p", "[°C]", 9, "5.1f", "Temperature"}},
                     [this] { UpdateView(true); });
    SetUpEmitterList(RoomFieldsList, QStringLiteral("ListHeader2"), QStringLiteral("RoomFloorHeatingsTitle"),
                     QStringLiteral("FloorHeatingRoundRoomFields"),
                     {{1, "Típus", "", 18, "s", nullptr},
                      {4, "A", "[m²]", 7, "5.2f", "Area"},
                      {3, "Osztás", "[mm]", 7, "4.0f", nullptr},
                      {5, "Q", "[W]", 8, "5.0f", nullptr}},
                     [this] { FillRoomFieldsList(); });
    m_ui->LeftPanel->setMinimumWidth(320);
    RestoreTreeWidth(m_ui->LeftPanel, QStringLiteral("FloorHeatingRoundModifyRoomsTreeView"));

    ViewOnlyNotUsed->setChecked(memory.ViewOnlyNotUsed);
    GlobalMessages().FillRoomTree(RoomsTreeView);
    RoomsTreeView->expandAll();
    // Comes after the tree is filled, since it marks and paints the nodes that exist.
    RefreshRoomTree();
    m_round.RefreshRoomNames();

    MediumType->addItems(SelectionSetNames(DeviceDBType::Medium, false, 0));
    // Has to stay the last entry: UserDefinedMedium and the selection below recognise it by its
    // position.
    MediumType->addItem(FhrText("IDS_USERDEFINED"));
    const QString medium = m_round.Hydraulic.Modes[0].Medium.MediumType;
    const int index = medium.isEmpty() ? -1 : MediumType->findText(medium);
    // An empty or unknown name falls to the last entry. With five catalogue media the count is 6:
    // a medium found at 2 is selected, while -1 selects 5, the user-defined one.
    MediumType->setCurrentIndex(index >= 0 && index < MediumType->count() - 1 ? index : MediumType->count() - 1);

    const THydraulic &h = m_round.Hydraulic;
    // Read after the medium is selected, because it looks at the combo box and not at the circuit.
    const bool userMedium = UserDefinedMedium();
    SetSwitchableField(Ro, h.Modes[0].Medium.Ro, 4, userMedium);
    SetSwitchableField(Nu, h.Modes[0].Medium.Nu, 4, userMedium);
    SetSwitchableField(SpecificHeat, h.Modes[0].Medium.SpecificHeat, 4, userMedium);
    SetSwitchableField(CoolingRo, h.Modes[1].Medium.Ro, 4, userMedium);
    SetSwitchableField(CoolingNu, h.Modes[1].Medium.Nu, 4, userMedium);
    SetSwitchableField(CoolingSpecificHeat, h.Modes[1].Medium.SpecificHeat, 4, userMedium);
    Volume->setText(General(h.Modes[0].Volume, 4));
    CoolingVolume->setText(General(h.Modes[1].Volume, 4));
    OneRegisterVolume->setText(General(m_round.OneRegisterVolume, 4));
    ForwardTemperature->setText(General(h.Modes[0].Medium.ForwardTemperature, 3));
    BackwardTemperature->setText(General(h.Modes[0].Medium.BackwardTemperature, 3));
    CoolingForwardTemperature->setText(General(h.Modes[1].Medium.ForwardTemperature, 3));
    CoolingBackwardTemperature->setText(General(h.Modes[1].Medium.BackwardTemperature, 3));
    // Three choices are kept in two bits: neither means temperature, DefinedVolume alone means
    // total flow, and both mean flow per register. Hence DefinedVolume is tested first.
    if (!(m_round.RoundModeFlags & FloorHeatingRound::DefinedVolume))
        DefinedTemperature->setChecked(true);
    else if (m_round.RoundModeFlags & FloorHeatingRound::DefinedRegisterVolume)
        DefinedRegisterVolume->setChecked(true);
    else
        DefinedVolume->setChecked(true);
    (m_round.RoundModeFlags & FloorHeatingRound::SerialMode ? SerialMode : BifilarMode)->setChecked(true);

    // The page edits the same Hydraulic object as this dialog, so neither needs to copy values to
    // the other.
    Hydraulics = new THydraulicDialogPage(m_round.Hydraulic, this);
    Hydraulics->NetworkOpen = m_networkOpen;
    Hydraulics->NetworkStreamIndex = m_context.StreamIndex;
    // The context is built anew at each call, but the two network values are those fetched when
    // the dialog opened, captured by value.
    Hydraulics->CalcContext = [networkOpen = m_networkOpen, stream = m_context.StreamIndex] {
        HydraulicCalcContext context = DialogCalcContext();
        context.NetworkOpen = networkOpen;
        context.StreamIndex = stream;
        return context;
    };
    Hydraulics->FillDialogPage(this);
    // The page on its tab as wide as in the other element dialogs: its two
    // columns and their units never scroll sideways.
    KeepDialogAsWideAsPage(*this, *m_ui->HydraulicsPageScroll);

    // The circuit's entries in the room-field register are its current
    // fields while the dialog is open.
    RegisterUsage();
    // The view shows calculated temperatures, flows and powers, so the calculation goes first. If
    // it fails, the view is still filled and the status bar gives the reason.
    Calculate();
    UpdateView(true);
    m_initialised = true;

    // editingFinished comes on Enter or when the focus leaves, so a half-typed number is not read.
    // Edits on the hydraulic tab are not children of this page.
    for (QLineEdit *edit : FieldsPage->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    for (QRadioButton *radio : {DefinedTemperature, DefinedVolume, DefinedRegisterVolume, BifilarMode, SerialMode})
        connect(radio, &QRadioButton::clicked, this, [this] { ValueChanged(); });
    connect(MediumType, &QComboBox::activated, this, [this] { MediumTypeChange(); });
    connect(RoomsTreeView, &QTreeWidget::currentItemChanged, this, [this] { RoomsTreeViewChange(); });
    connect(RoomFieldsList, &QTreeWidget::itemDoubleClicked, this, [this] { RoomFieldsListDblClick(); });
    connect(RoomFieldsList, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(RoundFieldsList, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(RoundFieldsList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyFieldActionExecute(); });
    connect(m_ui->AddFieldButton, &QPushButton::clicked, this, [this] { RoomFieldsListDblClick(); });
    connect(m_ui->ModifyFieldButton, &QPushButton::clicked, this, [this] { ModifyFieldActionExecute(); });
    connect(m_ui->DeleteFieldButton, &QPushButton::clicked, this, [this] { DeleteFieldActionExecute(); });
    connect(m_ui->MoveUpFieldButton, &QPushButton::clicked, this, [this] { MoveUpFieldActionExecute(); });
    connect(m_ui->MoveDownFieldButton, &QPushButton::clicked, this, [this] { MoveDownFieldActionExecute(); });
    connect(m_ui->RecalcFieldsButton, &QPushButton::clicked, RecalcFieldsAction, &QAction::trigger);
    // The diagram button calls RecalcFieldsActionExecute directly, past this action and its
    // enabled state, which is why that method checks for an open network itself.
    connect(RecalcFieldsAction, &QAction::triggered, this, [this] { RecalcFieldsActionExecute(); });
    connect(ViewOnlyNotUsed, &QCheckBox::clicked, this, [this] { ViewOnlyNotUsedClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });
    connect(TemperaturePressurelossDiagramButton, &QPushButton::clicked, this,
            [this] { TemperaturePressurelossDiagramButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The Ui type is complete only in this file, so the destructor cannot be defaulted in the header.
TFloorHeatingRoundModifyForm::~TFloorHeatingRoundModifyForm() = default;

// The count test is needed because an empty box has index -1, which would equal count - 1 and pass
// for user-defined.
bool TFloorHeatingRoundModifyForm::UserDefinedMedium() const
{
    return MediumType->count() > 0 && MediumType->currentIndex() == MediumType->count() - 1;
}

// Brings the register of used room areas in line with m_round.Fields. Call it after a field is
// added, replaced or deleted and before free areas are read again; moving a field changes no area
// and does without it.
void TFloorHeatingRoundModifyForm::RegisterUsage()
{
    GlobalMessages().RemoveRoundFieldEntries(m_round.GetID(), m_round);
}

void TFloorHeatingRoundModifyForm::RefreshRoomTree()
{
    // The marking puts a state on each node, which the painting below then reads.
    GlobalMessages().MarkRoomTree(RoomsTreeView);
    // A room (or group) with field area no circuit takes yet stands out.
    std::function<void(QTreeWidgetItem *)> paint = [&](QTreeWidgetItem *node) {
        // State 2 is the one that stands for free field area.
        const bool free = node->data(0, TGlobalMessages::RoomTreeStateRole).toInt() == 2;
        QFont font = node->font(0);
        font.setBold(free);
        node->setFont(0, font);
        // A default brush gives the node back its normal colour, needed because the same nodes are
        // painted again after each change.
        node->setForeground(0, free ? QBrush(QColor(0, 110, 0)) : QBrush());
        for (int i = 0; i < node->childCount(); ++i)
            paint(node->child(i));
    };
    for (int i = 0; i < RoomsTreeView->topLevelItemCount(); ++i)
        paint(RoomsTreeView->topLevelItem(i));
}

// Turns any failure into text on the status bar. Success also rewrites the bar, so an earlier
// message disappears. After false the results in m_round may be incomplete; OK must not go on with
// them.
bool TFloorHeatingRoundModifyForm::Calculate()
{
    try {
        m_round.Calculate(m_context);
        // The fields that give the circuit no heat, and why.
        StatusBar->setText(m_round.FieldFaults());
        return true;
    } catch (const std::exception &e) {
        StatusBar->setText(emitterforms::ErrorText(e));
        return false;
    }
}

// Relies on the rows standing in the order of Fields with the sum row last. With three fields the
// rows are 0 to 3, and selecting row 3 gives -1, so no action can work on the sum.
int TFloorHeatingRoundModifyForm::SelectedFieldIndex() const
{
    const QTreeWidgetItem *row = RoundFieldsList->currentItem();
    if (!row)
        return -1;
    const int index = RoundFieldsList->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(row));
    return index >= 0 && index < int(m_round.Fields.size()) ? index : -1;
}

// Writes into a box only values that are results in the current mode, so what the user types is
// left alone. With fullRebuild the rows are created anew and the list scrolls to its top.
void TFloorHeatingRoundModifyForm::UpdateView(bool fullRebuild)
{
    using emitterforms::General;
    const THydraulic &h = m_round.Hydraulic;
    const bool definedVolume = m_round.RoundModeFlags & FloorHeatingRound::DefinedVolume;
    const bool registerVolume = m_round.RoundModeFlags & FloorHeatingRound::DefinedRegisterVolume;
    // With a given flow the return temperature is a result.
    if (definedVolume) {
        BackwardTemperature->setText(General(h.Modes[0].Medium.BackwardTemperature, 3));
        CoolingBackwardTemperature->setText(General(h.Modes[1].Medium.BackwardTemperature, 3));
    }
    // The flow is a result when temperatures are given, and also when it follows from the flow per
    // register.
    if (!definedVolume || registerVolume) {
        Volume->setText(General(h.Modes[0].Volume, 4));
        CoolingVolume->setText(General(h.Modes[1].Volume, 4));
    }
    // Each box can be typed in only while its own radio button is chosen; ReadControls reads the
    // same boxes by the same choice.
    BackwardTemperature->setReadOnly(!DefinedTemperature->isChecked());
    CoolingBackwardTemperature->setReadOnly(!DefinedTemperature->isChecked());
    Volume->setReadOnly(!DefinedVolume->isChecked());
    CoolingVolume->setReadOnly(!DefinedVolume->isChecked());
    OneRegisterVolume->setReadOnly(!DefinedRegisterVolume->isChecked());

    // The warning and the command that resolves it appear together and go once circuit and rooms
    // agree.
    const bool differ = m_round.TemperaturesDiffer();
    DifferentTemperaturesWarning->setVisible(differ);
    m_ui->RecalcFieldsButton->setVisible(differ);
    RecalcFieldsAction->setVisible(differ);
    // A network calculation holds the rooms it was given; the dialog then
    // leaves them alone.
    m_ui->RecalcFieldsButton->setEnabled(!m_networkOpen);
    RecalcFieldsAction->setEnabled(!m_networkOpen);

    // A catalogue medium's properties are only shown, in the display form;
    // a user-defined medium's are typed.
    const bool typed = UserDefinedMedium();
    ShowSwitchableField(Ro, h.Modes[0].Medium.Ro, 4, typed);
    ShowSwitchableField(Nu, h.Modes[0].Medium.Nu, 4, typed);
    ShowSwitchableField(SpecificHeat, h.Modes[0].Medium.SpecificHeat, 4, typed);
    ShowSwitchableField(CoolingRo, h.Modes[1].Medium.Ro, 4, typed);
    ShowSwitchableField(CoolingNu, h.Modes[1].Medium.Nu, 4, typed);
    ShowSwitchableField(CoolingSpecificHeat, h.Modes[1].Medium.SpecificHeat, 4, typed);

    const TListHeaderFormat &format = RoundFieldsList->Header()->Format;
    QList<QStringList> rows;
    for (FloorHeatingRoundField &f : m_round.Fields) {
        FloorHeatingField roomField;
        const bool found = f.GetRoomField(roomField);
        // The used area comes from the checker's register, so it includes what this dialog has
        // registered so far.
        if (found)
            roomField.UsedArea = GlobalMessages().UsedFieldArea(f.RoomID, f.FieldID);
        rows << FhrFieldRowTexts(f, found ? &roomField : nullptr, format);
    }
    // The sum row borrows the field type to pass through the same column code. It exists only when
    // there are fields, which also makes front() valid.
    if (!m_round.Fields.empty()) {
        FloorHeatingRoundField sum;
        sum.RoomName = FhrText("IDS_FLOORHEATINGSUMCAPTION");
        sum.Area = m_round.Area;
        // The sums are taken from the circuit's calculated totals, not added up from the rows.
        sum.HeatingPower = h.Modes[0].Power;
        sum.CoolingPower = h.Modes[1].Power;
        sum.PipeLength = h.Tube.LengthOrigin;
        sum.Usage = m_round.Fields.front().Usage;
        sum.ForwardTemperatureInRound = {0, 0};
        sum.BackwardTemperatureInRound = {0, 0};
        rows << FhrFieldRowTexts(sum, nullptr, format);
    }
    // Rewriting the rows in place keeps selection and scroll position, but needs an equal count;
    // adding or deleting a field forces a rebuild.
    if (fullRebuild || RoundFieldsList->topLevelItemCount() != rows.size()) {
        const int current = RoundFieldsList->currentItem()
                                ? RoundFieldsList->indexOfTopLevelItem(RoundFieldsList->currentItem())
                                : -1;
        // Clearing and refilling would send currentItemChanged while the rows are incomplete.
        // UpdateActions is called once at the end instead.
        const QSignalBlocker block(RoundFieldsList);
        RoundFieldsList->clear();
        for (const QStringList &texts : rows)
            emitterforms::SetEmitterListRow(RoundFieldsList, new QTreeWidgetItem(RoundFieldsList),
                                            TListItem{texts.value(0), texts.mid(1), -1, QVariant()});
        if (fullRebuild)
            RoundFieldsList->scrollToTop();
        // The selection is restored by row number, so after a deletion it may be on another field;
        // DeleteFieldActionExecute sets it again itself.
        if (current >= 0 && current < RoundFieldsList->topLevelItemCount())
            RoundFieldsList->setCurrentItem(RoundFieldsList->topLevelItem(current));
    } else {
        for (int i = 0; i < rows.size(); ++i)
            emitterforms::SetEmitterListRow(RoundFieldsList, RoundFieldsList->topLevelItem(i),
                                            TListItem{rows[i].value(0), rows[i].mid(1), -1, QVariant()});
    }
    UpdateActions();
}

void TFloorHeatingRoundModifyForm::UpdateActions()
{
    const int field = SelectedFieldIndex();
    // Is -1 for a circuit without fields, so no move is offered.
    const int last = int(m_round.Fields.size()) - 1;
    const auto enable = [](QAction *action, QPushButton *button, bool on) {
        action->setEnabled(on);
        button->setEnabled(on);
    };
    enable(ModifyFieldAction, m_ui->ModifyFieldButton, field >= 0);
    enable(DeleteFieldAction, m_ui->DeleteFieldButton, field >= 0);
    enable(MoveUpFieldAction, m_ui->MoveUpFieldButton, field > 0);
    // The last field cannot move down: the row below it is the sum. For the sum row itself the
    // index is -1, which turns off all four actions on circuit fields.
    enable(MoveDownFieldAction, m_ui->MoveDownFieldButton, field >= 0 && field < last);
    enable(AddFieldAction, m_ui->AddFieldButton, RoomFieldsList->currentItem() != nullptr);
    // With an open network the choice between heating and cooling is left as it is.
    if (!m_networkOpen) {
        const bool heating = m_round.Hydraulic.Modes[0].Active;
        const bool cooling = m_round.Hydraulic.Modes[1].Active;
        ByHeating->setEnabled(heating);
        ByCooling->setEnabled(cooling);
        // If the chosen mode does not run but the other does, the choice moves over. With both or
        // neither active it stays.
        if (!heating && cooling && ByHeating->isChecked())
            ByCooling->setChecked(true);
        if (heating && !cooling && ByCooling->isChecked())
            ByHeating->setChecked(true);
    }
    UpdateHydraulicPage();
}

// Writes straight into m_round while reading. If a box cannot be read, the values before it are
// already stored and the rest keep their old state, so on false the caller stops and leaves the
// message on the status bar.
bool TFloorHeatingRoundModifyForm::ReadControls(bool withChecks)
{
    using elementforms::ReadField;
    StatusBar->clear();
    THydraulic &h = m_round.Hydraulic;
    try {
        h.Modes[0].Medium.ForwardTemperature = ReadField(ForwardTemperature, PV_ANY);
        // Flow per register sets both bits, matching how the constructor and UpdateView take the
        // flags apart.
        qint16 flags = DefinedVolume->isChecked() ? qint16(FloorHeatingRound::DefinedVolume)
                       : DefinedRegisterVolume->isChecked()
                           ? qint16(FloorHeatingRound::DefinedVolume | FloorHeatingRound::DefinedRegisterVolume)
                           : qint16(0);
        if (SerialMode->isChecked())
            flags |= FloorHeatingRound::SerialMode;
        m_round.RoundModeFlags = flags;
        const bool definedVolume = flags & FloorHeatingRound::DefinedVolume;
        const bool registerVolume = flags & FloorHeatingRound::DefinedRegisterVolume;
        // Only typed quantities are read. The other boxes show rounded results, and reading them
        // back would replace the calculated values with rounded ones.
        if (!definedVolume)
            h.Modes[0].Medium.BackwardTemperature = ReadField(BackwardTemperature, PV_ANY);
        if (registerVolume)
            m_round.OneRegisterVolume = ReadField(OneRegisterVolume, PV_NONNEGATIVE);
        if (definedVolume && !registerVolume)
            h.Modes[0].Volume = ReadField(Volume, PV_NONNEGATIVE);
        h.Modes[1].Medium.ForwardTemperature = ReadField(CoolingForwardTemperature, PV_ANY);
        if (!definedVolume)
            h.Modes[1].Medium.BackwardTemperature = ReadField(CoolingBackwardTemperature, PV_ANY);
        if (definedVolume && !registerVolume)
            h.Modes[1].Volume = ReadField(CoolingVolume, PV_NONNEGATIVE);
        if (UserDefinedMedium()) {
            // An empty name is how the circuit records a user-defined medium; the constructor
            // selects the last entry for it.
            h.Modes[0].Medium.MediumType.clear();
            // Just switched from a catalogue medium the fields still show
            // its values, which the user-defined medium starts from.
            const auto typed = [](QLineEdit *edit, float &value) {
                if (!edit->isReadOnly())
                    value = ReadField(edit, PV_POSITIVE);
            };
            typed(Ro, h.Modes[0].Medium.Ro);
            typed(Nu, h.Modes[0].Medium.Nu);
            typed(SpecificHeat, h.Modes[0].Medium.SpecificHeat);
            typed(CoolingRo, h.Modes[1].Medium.Ro);
            typed(CoolingNu, h.Modes[1].Medium.Nu);
            typed(CoolingSpecificHeat, h.Modes[1].Medium.SpecificHeat);
        } else {
            h.Modes[0].Medium.MediumType = MediumType->currentText();
        }
        // Both modes run on one medium, so cooling takes its name from heating.
        h.Modes[1].Medium.MediumType = h.Modes[0].Medium.MediumType;
    } catch (const std::exception &e) {
        StatusBar->setText(emitterforms::ErrorText(e));
        return false;
    }
    // The hydraulic page is read last and only when this page was in order, so the first error is
    // the one shown.
    return Hydraulics->ReadDialogPage(withChecks);
}

void TFloorHeatingRoundModifyForm::OKClick()
{
    // Checks that live editing skips are asked for here. If reading or calculating fails, the
    // dialog stays open with the reason on the status bar.
    if (!ReadControls(true))
        return;
    if (!Calculate())
        return;
    done(IDOK);
}

void TFloorHeatingRoundModifyForm::ValueChanged()
{
    // A value that does not read stops here, so the view is not redrawn over what the user typed.
    if (!m_initialised || !ReadControls(false))
        return;
    // The result is ignored on purpose of the view: radio buttons and read-only boxes have to
    // follow the new mode even if the calculation failed.
    Calculate();
    UpdateView(false);
}

void TFloorHeatingRoundModifyForm::FillRoomFieldsList()
{
    GlobalMessages().FillRoomFieldList(RoomFieldsList, m_roomID, true, ViewOnlyNotUsed->isChecked(),
                                       &RoomFieldsList->Header()->Format);
    // Refilling can change the current row, on which the Add button depends.
    UpdateActions();
}

void TFloorHeatingRoundModifyForm::RoomsTreeViewChange()
{
    const QTreeWidgetItem *node = RoomsTreeView->currentItem();
    const QVariant data = node ? node->data(0, Qt::UserRole) : QVariant();
    // A node without a room ID, or no node at all, counts as no room.
    const qint32 room = data.isValid() ? data.toInt() : NoID;
    // Staying on the same room keeps its list and the selected row.
    if (room == m_roomID)
        return;
    m_roomID = room;
    FillRoomFieldsList();
    RefreshRoomTree();
    UpdateActions();
}

void TFloorHeatingRoundModifyForm::ViewOnlyNotUsedClick()
{
    FillRoomFieldsList();
}

// Adds the selected room field to the circuit. Nothing is registered or stored in a room until the
// user has accepted the size.
void TFloorHeatingRoundModifyForm::RoomFieldsListDblClick()
{
    const QTreeWidgetItem *row = RoomFieldsList->currentItem();
    if (row && m_roomID != NoID) {
        const qint16 number = qint16(row->data(0, Qt::UserRole).toInt());
        std::unique_ptr<CheckerFloorHeatingField> checked;
        QString roomName;
        FloorHeatingField roomField;
        // The probe carries just the two IDs; GetRoomField uses them to find the room field, and
        // the room's name is then taken from the probe.
        FloorHeatingRoundField probe;
        probe.RoomID = m_roomID;
        probe.FieldID = number;
        if (probe.GetRoomField(roomField)) {
            roomName = probe.RoomName;
            // Read before the new field joins the circuit, so it does not count against itself.
            const float freeArea = GlobalMessages().FreeFieldArea(m_roomID, number);
            FloorHeatingRoundField field;
            if (InitRoundFieldFromRoomField(field, this, m_roomID, roomName, roomField, freeArea)) {
                if (!m_networkOpen && AdjustRoomFieldArea(field, this, freeArea))
                    m_roomsChanged = true;
                // The field has to be in the circuit before RegisterUsage, which takes the areas
                // from m_round.
                m_round.Fields.push_back(field);
                RegisterUsage();
                FillRoomFieldsList();
                RefreshRoomTree();
            }
        }
    }
    Calculate();
    UpdateView(true);
}

void TFloorHeatingRoundModifyForm::ModifyFieldActionExecute()
{
    const int index = SelectedFieldIndex();
    if (index < 0)
        return;
    // Edited as a copy, because EditRoundField changes its argument even when the user cancels.
    FloorHeatingRoundField copy = m_round.Fields[size_t(index)];
    // This area does not include the field's own share, which EditRoundField adds back.
    const float freeArea = GlobalMessages().FreeFieldArea(copy.RoomID, copy.FieldID);
    bool roomChanged = false;
    if (!EditRoundField(copy, this, freeArea, !m_networkOpen, roomChanged))
        return;
    // Once a room was stored it stays noted; a later edit without a room change must not clear it.
    m_roomsChanged = m_roomsChanged || roomChanged;
    m_round.Fields[size_t(index)] = copy;
    RegisterUsage();
    FillRoomFieldsList();
    RefreshRoomTree();
    Calculate();
    UpdateView(true);
}

// A row out of range clears the selection, so -1 serves as "none".
void TFloorHeatingRoundModifyForm::SelectRow(int row)
{
    if (row >= 0 && row < RoundFieldsList->topLevelItemCount())
        RoundFieldsList->setCurrentItem(RoundFieldsList->topLevelItem(row));
    else
        RoundFieldsList->setCurrentItem(nullptr);
    UpdateActions();
}

void TFloorHeatingRoundModifyForm::DeleteFieldActionExecute()
{
    const int index = SelectedFieldIndex();
    if (index < 0)
        return;
    // Fields close up after the erased one, so later indexes are one lower from here on.
    m_round.EraseField(index);
    RegisterUsage();
    FillRoomFieldsList();
    RefreshRoomTree();
    Calculate();
    UpdateView(true);
    // The same row number now holds the field that followed. After deleting the last of three
    // fields it is the sum row, on which no field action is enabled; with no fields left nothing
    // is selected.
    SelectRow(RoundFieldsList->topLevelItemCount() > 0 ? index : -1);
}

void TFloorHeatingRoundModifyForm::MoveUpFieldActionExecute()
{
    const int index = SelectedFieldIndex();
    // Covers the first field as well as no selection.
    if (index <= 0)
        return;
    m_round.SwapFields(index, index - 1);
    Calculate();
    // The number of rows is the same, so they are rewritten in place. The selection would stay on
    // the old row, so it is moved along with the field afterwards.
    UpdateView(false);
    SelectRow(index - 1);
}

void TFloorHeatingRoundModifyForm::MoveDownFieldActionExecute()
{
    const int index = SelectedFieldIndex();
    // With three fields, index 2 stops here, because a swap with index 3 would go past the end of
    // Fields.
    if (index < 0 || index + 1 >= int(m_round.Fields.size()))
        return;
    m_round.SwapFields(index, index + 1);
    Calculate();
    UpdateView(false);
    SelectRow(index + 1);
}

void TFloorHeatingRoundModifyForm::RecalcFieldsActionExecute()
{
    // Rooms belong to the open network calculation and must not be stored from here.
    if (m_networkOpen)
        return;
    try {
        m_round.SyncWithRooms(m_context);
    } catch (const std::exception &e) {
        StatusBar->setText(emitterforms::ErrorText(e));
    }
    // Set even after an error, since some rooms may have been stored before it; a cancel then
    // takes them back.
    m_roomsChanged = true;
    TGlobalMessages &checker = GlobalMessages();
    // The rooms may have new values, so the checker has to collect, sum and check again. The flags
    // are cleared before the lists below are filled from it.
    checker.DoneFlags &= quint16(~(TGlobalMessages::RoomsCollected | TGlobalMessages::UsedAreasSummed |
                                   TGlobalMessages::CrossChecked));
    RegisterUsage();
    FillRoomFieldsList();
    UpdateView(false);
}

void TFloorHeatingRoundModifyForm::PageControl1Change(int index)
{
    if (m_initialised && PageControl1->widget(index) == HydraulicsPage)
        UpdateHydraulicPage();
}

// The register resistance carries the last calculation's register lines as
// its hint (a double click copies them).
void TFloorHeatingRoundModifyForm::UpdateHydraulicPage()
{
    // The page is created late in the constructor, while the callbacks of the lists set up earlier
    // can lead here through UpdateActions.
    if (!Hydraulics)
        return;
    Hydraulics->UpdateDialogPage(false);
    // The text is shared by all circuits and describes the last calculation, so it fits this
    // circuit as long as its own Calculate ran last.
    if (Registerdp)
        Registerdp->setToolTip(FloorHeatingRound::CalculationText());
}

void TFloorHeatingRoundModifyForm::TemperaturePressurelossDiagramButtonClick()
{
    // The chart starts from what the boxes show now, and only from a circuit that calculates.
    if (!ReadControls(false) || !Calculate())
        return;
    const int mode = ByCooling->isChecked() ? 1 : 0;
    // The chart gets its own copy, so trying out temperatures leaves the edited circuit alone;
    // only the return temperature found is taken over.
    FloorHeatingRound copy(m_round);
    TTemperaturePressurelossDiagramForm chart(this, mode, copy);
    if (chart.RunPlaced() != IDOK)
        return;
    // Stored in the circuit and in the box, because the next ReadControls takes the box as the
    // source when temperatures are given.
    m_round.Hydraulic.Modes[size_t(mode)].Medium.BackwardTemperature = chart.FoundReturnTemperature;
    (mode == 0 ? BackwardTemperature : CoolingBackwardTemperature)
        ->setText(emitterforms::General(chart.FoundReturnTemperature, 3));
    RecalcFieldsActionExecute();
}

void TFloorHeatingRoundModifyForm::reject()
{
    // If the user declines, the dialog stays open with its changes.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

// Accept and cancel both pass through here, so tab, filter and tree width are remembered either
// way.
void TFloorHeatingRoundModifyForm::done(int result)
{
    FhrDialogMemory &memory = Program().Slot<FhrDialogMemory>();
    memory.PageIndex = PageControl1->currentIndex();
    memory.ViewOnlyNotUsed = ViewOnlyNotUsed->isChecked();
    emitterforms::StoreTreeWidth(m_ui->LeftPanel, QStringLiteral("FloorHeatingRoundModifyRoomsTreeView"));
    TKVDialog::done(result);
}

bool RunFloorHeatingRoundModifyForm(QWidget *owner, FloorHeatingRound &round)
{
    bool ok = false;
    bool roomsChanged = false;
    {
        // The inner scope destroys the form before session and checker are reset, so nothing of
        // the dialog still works on them. RoomsChanged has to be read inside it.
        TFloorHeatingRoundModifyForm form(owner, round);
        ok = form.RunPlaced() == IDOK;
        roomsChanged = form.RoomsChanged();
    }
    TGlobalMessages &checker = GlobalMessages();
    if (!ok && roomsChanged) {
        // The list window opened the change session for this dialog alone:
        // throwing it away takes back the rooms the dialog stored.
        TDataModuleForm *project = FhrProject();
        if (project && project->SessionOpen() && !elementforms::NetworkCalculationOpen()) {
            // The name is taken before the abort, and a session of the same name is opened again
            // so that the caller still finds one open.
            const QString name = project->CurrentSession().Name;
            project->AbortSession();
            project->BeginSession(name);
        }
        // Rooms went back to their earlier state, so everything the checker collected from them is
        // dropped, not just the circuits' part.
        checker.ResetAll();
    } else if (!ok) {
        // The register held the dialog's fields; the stored ones count again.
        checker.ResetRoundFlags();
    } else {
        // The circuits' shares of the room fields are summed and checked again.
        checker.DoneFlags &= quint16(~(TGlobalMessages::RoundFieldsCollected | TGlobalMessages::UsedAreasSummed |
                                       TGlobalMessages::CrossChecked));
    }
    return ok;
}
