// The small dialogs of the bulk change over rooms: temperatures, winter
// filtration, building reference and rotation.

#include "RoomBulkForms.h"
#include "ui/rooms/bulk/MakroTableGrid.h"

#include "ui_ChangeBuildingReferenceForm.h"
#include "ui_ChangeFiltrationForm.h"
#include "ui_ChangeRoomByMakroForm.h"
#include "ui_ChangeTempForm.h"
#include "ui_RotateRoomsForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "model/buildings/BuildingsTable.h"
#include "model/buildings/RoomMakroApply.h"
#include "ui/fabric/FabricFormSupport.h"
#include "model/rooms/RoomMakro.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomLoad.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cmath>

namespace {

// The entry that stands for the outside temperature, written as what it is:
// the project's design temperature in winter, the hour's in summer.
void FillOutsideTemperatureEntry(QComboBox *combo, bool summer = false)
{
    // The outside entry has to stay at index 0, because the read methods recognise it by comparing
    // the combo's text with itemText(0).
    combo->clear();
    combo->addItem(summer ? Languages().TextOrKey(QStringLiteral("IDS_TOUTHOURLY"))
                          : ProjectOutsideTempEntry(Program().ProjektOptions));
    // Adding the first item to an empty combo box selects it. Clearing the index and the text
    // leaves the field blank, which the read methods take as "no change".
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

// Bit n of a change set.
constexpr quint32 BulkBit(int n)
{
    // BulkBit(0) is 1 and BulkBit(3) is 8. The shift is defined for n from 0 to 31.
    return quint32(1) << n;
}

} // namespace

void RecalculateRoomCircuits()
{
    // The messages are reset and collected twice because the rounds are recalculated in between:
    // the second pass replaces what was gathered before the new results existed.
    TGlobalMessages &checker = GlobalMessages();
    checker.ResetAll();
    checker.CollectMissing();
    checker.RecalculateFloorHeatingRounds();
    checker.RecalculateOneTubeRounds();
    checker.ResetAll();
    checker.CollectMissing();
}

// ---------------------------------------------------------------------------
// Temperatures

TChangeTempForm::TChangeTempForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 149, QStringLiteral("IDS_SSCHANGETEMPERATURES"),
                          QStringLiteral("IDS_TEMPERATURECHANGEENDED")),
      m_ui(new Ui::TChangeTempForm)
{
    m_ui->setupUi(this);
    OutWinter = m_ui->OutWinter;
    InWinter = m_ui->InWinter;
    AirWinter = m_ui->AirWinter;
    ToHeated = m_ui->ToHeated;
    ToNotHeated = m_ui->ToNotHeated;
    InSummer = m_ui->InSummer;
    AirSummer = m_ui->AirSummer;
    ToCooled = m_ui->ToCooled;
    ToNotCooled = m_ui->ToNotCooled;
    // SetupFrame finds the shared controls by object name, and setupUi is what creates and names
    // them. OK is null until this call, so the connect at the end has to follow it.
    SetupFrame();
    for (QComboBox *combo : {OutWinter, AirWinter})
        FillOutsideTemperatureEntry(combo);
    FillOutsideTemperatureEntry(AirSummer, true);
    // The numbers a room with the outside temperature still keeps.
    Change.WinterOutside = 0;
    Change.WinterAir = 0;
    Change.SummerAir = 0;
    for (QCheckBox *box : {ToHeated, ToNotHeated, ToCooled, ToNotCooled})
        connect(box, &QCheckBox::toggled, this, &TChangeTempForm::ToHeatedClick);
    connect(OK, &QPushButton::clicked, this, &TChangeTempForm::OKClick);
}

TChangeTempForm::~TChangeTempForm() = default;

void TChangeTempForm::ToHeatedClick()
{
    // Each box disables its opposite while ticked, so a user can't ask for both at once. Both may
    // stay unticked, which leaves that property out of the change. To swap, the ticked box has to
    // be cleared first.
    ToNotHeated->setEnabled(!ToHeated->isChecked());
    ToHeated->setEnabled(!ToNotHeated->isChecked());
    ToNotCooled->setEnabled(!ToCooled->isChecked());
    ToCooled->setEnabled(!ToNotCooled->isChecked());
}

bool TChangeTempForm::ReadTemperatureCombo(QComboBox *combo, bool &variable, float &kept)
{
    // Gives three outcomes. Blank text returns false and leaves both outputs alone; the entry at
    // index 0 sets variable and leaves kept as it was; other text such as "21" clears variable and
    // puts 21 into kept. The caller sets its change bit when the result is true.
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty())
        return false;
    variable = text == combo->itemText(0);
    if (!variable)
        kept = ReadComboValue(combo, 0);
    return true;
}

void TChangeTempForm::ReadInput()
{
    // Starts from the last input so that the kept numbers survive, and works on a copy so that an
    // exception halfway leaves Change as it was. The bits are rebuilt from zero, or fields filled
    // for an earlier apply would still count.
    RoomTemperatureChange c = Change;
    c.ChangeSet = 0;
    if (ToHeated->isChecked())
        c.ChangeSet |= BulkBit(0);
    if (ToNotHeated->isChecked())
        c.ChangeSet |= BulkBit(1);
    if (ReadTemperatureCombo(OutWinter, c.OutsideVariable, c.WinterOutside))
        c.ChangeSet |= BulkBit(2);
    // A blank field means "leave as it is", not zero; a typed 0 does set the bit. With ToHeated
    // ticked and InWinter filled, ChangeSet becomes 1 | 8 = 9.
    if (!InWinter->text().trimmed().isEmpty()) {
        c.WinterInside = ReadEditValue(InWinter, 0);
        c.ChangeSet |= BulkBit(3);
    }
    if (ReadTemperatureCombo(AirWinter, c.AirVariable, c.WinterAir))
        c.ChangeSet |= BulkBit(4);
    if (ToCooled->isChecked())
        c.ChangeSet |= BulkBit(5);
    if (ToNotCooled->isChecked())
        c.ChangeSet |= BulkBit(6);
    if (!InSummer->text().trimmed().isEmpty()) {
        c.SummerInside = ReadEditValue(InSummer, 0);
        c.ChangeSet |= BulkBit(7);
    }
    if (ReadTemperatureCombo(AirSummer, c.SummerAirOutside, c.SummerAir))
        c.ChangeSet |= BulkBit(8);
    Change = c;
}

void TChangeTempForm::OKClick()
{
    ClearStatus();
    try {
        // All input is read before the first room is touched, so a value that raises an Exception
        // ends here with its message in the status line and no room changed.
        ReadInput();
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    const RoomTemperatureChange change = Change;
    const RoomBulkResult result =
        ApplyToRooms([&change](Room &room) { return room.ApplyTemperatureChange(change); });
    // Bit 3 is the winter inside temperature, the one field here that leads to a recalculation of
    // the circuits. It comes before FinishApply, which may show a message box or close the dialog.
    if (change.Has(3))
        RecalculateRoomCircuits();
    FinishApply(result, false, true);
}

// ---------------------------------------------------------------------------
// Rotation

TRotateRoomsForm::TRotateRoomsForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 148, QStringLiteral("IDS_SSROOMROTATE"), QStringLiteral("IDS_ROOMROTATEENDED")),
      m_ui(new Ui::TRotateRoomsForm)
{
    m_ui->setupUi(this);
    RotateButton = m_ui->RotateButton;
    ReflectButton = m_ui->ReflectButton;
    RotationDegree = m_ui->RotationDegree;
    ReflectionDegree = m_ui->ReflectionDegree;
    SetupFrame();
    // A group of its own keeps this choice apart from the frame's scope buttons: picking rotate or
    // reflect doesn't clear AllButton or SelectedButton.
    auto *mode = new QButtonGroup(this);
    mode->addButton(RotateButton);
    mode->addButton(ReflectButton);
    RotateButton->setChecked(true);
    RotationDegree->setText(QStringLiteral("0"));
    ReflectionDegree->setText(QStringLiteral("0"));
    // The toggled signals aren't connected yet when RotateButton is checked above, so the starting
    // enabled state has to be set by a direct call.
    ButtonClicked();
    connect(RotateButton, &QRadioButton::toggled, this, &TRotateRoomsForm::ButtonClicked);
    connect(ReflectButton, &QRadioButton::toggled, this, &TRotateRoomsForm::ButtonClicked);
    connect(OK, &QPushButton::clicked, this, &TRotateRoomsForm::OKClick);
}

TRotateRoomsForm::~TRotateRoomsForm() = default;

void TRotateRoomsForm::ButtonClicked()
{
    RotationDegree->setEnabled(RotateButton->isChecked());
    ReflectionDegree->setEnabled(ReflectButton->isChecked());
}

void TRotateRoomsForm::OKClick()
{
    ClearStatus();
    RoomRotation rotation;
    try {
        // Only the field of the chosen mode is read, so unreadable text left in the disabled one
        // doesn't block the apply. The number goes to Axis when reflecting and to Angle when
        // rotating: 12.9 gives 12 and -12.9 gives -12.
        rotation.Mirror = ReflectButton->isChecked();
        // Whole degrees, cut toward zero.
        const int degrees = int(std::trunc(ReadEditValue(rotation.Mirror ? ReflectionDegree : RotationDegree, 0)));
        (rotation.Mirror ? rotation.Axis : rotation.Angle) = degrees;
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    // Stored once the input has been read, so after an exception Rotation still holds the values
    // of the previous apply.
    Rotation = rotation;
    const RoomBulkResult result = ApplyToRooms([rotation](Room &room) { return room.Rotate(rotation); });
    FinishApply(result, false, true);
}

// ---------------------------------------------------------------------------
// Winter filtration

TChangeFiltrationForm::TChangeFiltrationForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 232, QStringLiteral("IDS_SSCHANGEFILTRATION"),
                          QStringLiteral("IDS_FILTRATIONCHANGEENDED")),
      m_ui(new Ui::TChangeFiltrationForm)
{
    m_ui->setupUi(this);
    DontChangeButton = m_ui->DontChangeButton;
    AirChangeRadioButton = m_ui->AirChangeRadioButton;
    PortionRadioButton = m_ui->PortionRadioButton;
    VolumeRadioButton = m_ui->VolumeRadioButton;
    PowerRadioButton = m_ui->PowerRadioButton;
    AiringSystemName = m_ui->AiringSystemName;
    AirTemp = m_ui->AirTemp;
    NumOfMens = m_ui->NumOfMens;
    Portion = m_ui->Portion;
    AirChangeFact = m_ui->AirChangeFact;
    AirVolume = m_ui->AirVolume;
    FiltPower = m_ui->FiltPower;
    PlusInfiltrationOn = m_ui->PlusInfiltrationOn;
    PlusInfiltrationOff = m_ui->PlusInfiltrationOff;
    PlusAirChangeFact = m_ui->PlusAirChangeFact;
    SetupFrame();
    DontChangeButton->setChecked(true);
    FillOutsideTemperatureEntry(AirTemp);
    // The ventilation systems the project's rooms name, each once, in the
    // order found.
    AiringSystemName->clear();
    if (TDataModuleForm *project = Program().Project) {
        QList<Reference> rooms;
        project->ListItems(ItemCode::Room, rooms);
        QStringList names;
        for (const Reference &ref : rooms) {
            Room room;
            // A room that can't be loaded just adds no name to the list; the dialog still opens.
            if (!LoadProjectRoom(*project, ref, room))
                continue;
            const QString name = room.Heating.Filtration.SystemName;
            // The comparison is case-sensitive, so names that differ only in case are both listed.
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        AiringSystemName->addItems(names);
    }
    // As with the temperature entries, adding items selects the first one. Without this reset, an
    // untouched combo box would pass that system's name on as input.
    AiringSystemName->setCurrentIndex(-1);
    AiringSystemName->setEditText(QString());
    connect(OK, &QPushButton::clicked, this, &TChangeFiltrationForm::OKClick);
}

TChangeFiltrationForm::~TChangeFiltrationForm() = default;

void TChangeFiltrationForm::ReadInput()
{
    // Unlike the temperature dialog, this starts from a fresh change each time; the air
    // temperature alone is carried over, through m_keptAirTemp. Change is assigned at the very
    // end, so an exception leaves the previous input in place.
    RoomFiltrationChange c;
    // The name gets no bit in ChangeSet, so a blank one reaches the change as empty text.
    c.SystemName = AiringSystemName->currentText().trimmed();
    // The radio buttons map to 0 to 3 in this order. DontChangeButton isn't tested and falls
    // through to -1.
    c.Mode = AirChangeRadioButton->isChecked() ? 0
             : PortionRadioButton->isChecked() ? 1
             : VolumeRadioButton->isChecked()  ? 2
             : PowerRadioButton->isChecked()   ? 3
                                               : -1;
    c.AirTemp = m_keptAirTemp;
    const QString airTemp = AirTemp->currentText().trimmed();
    if (!airTemp.isEmpty()) {
        // When the outside entry is chosen, AirTemp keeps the last number read, as no number is
        // taken from the text.
        c.AirTempVariable = airTemp == AirTemp->itemText(0);
        if (!c.AirTempVariable)
            c.AirTemp = ReadComboValue(AirTemp, 0);
        c.ChangeSet |= BulkBit(0);
    }
    if (const QString men = NumOfMens->text().trimmed(); !men.isEmpty()) {
        bool ok = false;
        const int n = men.toInt(&ok);
        // The count is stored in 16 signed bits, hence the upper limit: 32767 is accepted, 32768
        // is refused, and "2.5" fails in toInt. Zero is a valid count, distinct from a blank
        // field. The focus moves to the field before the throw, and OKClick shows the message.
        if (!ok || n < 0 || n > 32767) {
            NumOfMens->setFocus();
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_NOTWHOLENUMBER")) + QStringLiteral(": ") + men);
        }
        c.NumOfMens = qint16(n);
        c.ChangeSet |= BulkBit(1);
    }
    // Reads one optional number: a blank field leaves both the value and its bit alone. NumOfMens
    // 2 with Portion 30 and nothing else filled gives bits 1 and 2, so ChangeSet is 6.
    const auto read = [&c](QLineEdit *edit, float &value, int bit) {
        if (edit->text().trimmed().isEmpty())
            return;
        value = ReadEditValue(edit, 2);
        c.ChangeSet |= BulkBit(bit);
    };
    read(Portion, c.Portion, 2);
    read(AirChangeFact, c.AirChangeFact, 3);
    read(AirVolume, c.AirVolume, 4);
    read(FiltPower, c.Power, 5);
    // Bits 10 and 11 are the two answers to one question, and at most one of them is set. With
    // neither button checked the setting stays out of the change.
    if (PlusInfiltrationOn->isChecked())
        c.ChangeSet |= BulkBit(10);
    else if (PlusInfiltrationOff->isChecked())
        c.ChangeSet |= BulkBit(11);
    read(PlusAirChangeFact, c.PlusAirChangeFact, 12);
    // Reached only when every field has been read, so a failed read doesn't alter the kept
    // temperature either.
    m_keptAirTemp = c.AirTemp;
    Change = c;
}

void TChangeFiltrationForm::OKClick()
{
    ClearStatus();
    try {
        ReadInput();
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    const RoomFiltrationChange change = Change;
    const RoomBulkResult result =
        ApplyToRooms([&change](Room &room) { return room.ApplyFiltrationChange(change); });
    // Runs after each apply, whichever fields were filled, while the temperature dialog does it
    // for one field only.
    RecalculateRoomCircuits();
    FinishApply(result, false, true);
}

// ---------------------------------------------------------------------------
// Building reference

TChangeBuildingReferenceForm::TChangeBuildingReferenceForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 144, QStringLiteral("IDS_SSCHANGEBUILDINGREFERENCE"),
                          QStringLiteral("IDS_ROOMREFERENCECHANGEENDED")),
      m_ui(new Ui::TChangeBuildingReferenceForm)
{
    m_ui->setupUi(this);
    BuildingsList = m_ui->BuildingsList;
    SetupFrame();
    const BuildingsTable table(CurrentProjectContext());
    for (const BuildingsTableItem &row : table.items) {
        // The combo box entry and its ID are added together, so the combo index is also the index
        // into m_buildingIDs. Sorting or filtering one without the other would send rooms to the
        // wrong building.
        BuildingsList->addItem(row.name);
        m_buildingIDs << row.id;
    }
    BuildingsList->setCurrentIndex(-1);
    connect(OK, &QPushButton::clicked, this, &TChangeBuildingReferenceForm::OKClick);
}

TChangeBuildingReferenceForm::~TChangeBuildingReferenceForm() = default;

void TChangeBuildingReferenceForm::OKClick()
{
    ClearStatus();
    const int row = BuildingsList->currentIndex();
    // The index is -1 until the user picks a building; OK then does nothing and the dialog stays
    // open.
    if (row < 0 || row >= m_buildingIDs.size())
        return;
    const qint32 target = m_buildingIDs[row];
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    // The buildings the rooms leave are recalculated with the one they join.
    QList<Reference> buildings;
    const RoomBulkResult result = ApplyToRooms(
        IncludedRooms(),
        [&](Room &room) {
            // Has to come before SetBuildingID, while the room still refers to its old building.
            // For a room moving from building 3 to 5, building 3 would otherwise be missing from
            // the list to recalculate.
            room.AddReferenceOnce(*project, buildings);
            return room.SetBuildingID(target);
        },
        &buildings);
    FinishApply(result, false, true);
}

// ---------------------------------------------------------------------------
// Room template

namespace {

qsizetype MakroGainCount(const TRoomMakro &m)
{
    // Sizes the grid for one row per gain, so a list added to the fill and read loops belongs in
    // this sum too.
    return qsizetype(m.Occupants.size() + m.Lighting.size() + m.Air.size() + m.Goods.size() + m.Other.size());
}

} // namespace

// Makro starts as an empty template rather than null, because FiltrationClick and ReadInput use it
// without a check, even before a template is picked.
TChangeRoomByMakroForm::TChangeRoomByMakroForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 154, QStringLiteral("IDS_SSCHANGEROOMBYMAKRO"),
                          QStringLiteral("IDS_GENERALECHANGEENDED")),
      Makro(std::make_unique<TRoomMakro>()), m_ui(new Ui::TChangeRoomByMakroForm)
{
    m_ui->setupUi(this);
    MakroList = m_ui->MakroList;
    okButton = m_ui->okButton;
    InsidePowers = m_ui->InsidePowers;
    HeatingTemp = m_ui->HeatingTemp;
    CoolingTemp = m_ui->CoolingTemp;
    Filtration = m_ui->Filtration;
    FiltrationParamDim = m_ui->FiltrationParamDim;
    FiltrationLabel = m_ui->FiltrationLabel;
    FiltrationSpecificValue = m_ui->FiltrationSpecificValue;
    FiltrationDim = m_ui->FiltrationDim;
    SetupFrame();
    if (TDataModuleForm *project = Program().Project) {
        QList<Reference> makros;
        project->ListItemsInGroup(ItemCode::RoomMakro, 0, makros); // the root group
        for (const Reference &ref : makros)
            MakroList->addItem(ref.Name);
    }
    // The index change isn't connected yet, so neither the selection made by adding items nor this
    // reset loads a template.
    MakroList->setCurrentIndex(-1);
    okButton->setEnabled(false);
    // Matches MakroTableGrid, which locks columns 0 to 2; column 3 is the one the user can edit.
    InsidePowers->setColumnCount(4);
    InsidePowers->setColumnWidth(3, 50);
    InsidePowers->horizontalHeader()->hide();
    InsidePowers->verticalHeader()->hide();
    InsidePowers->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{FiltrationLabel, FiltrationSpecificValue, FiltrationDim})
        w->hide();
    connect(MakroList, &QComboBox::currentIndexChanged, this, &TChangeRoomByMakroForm::MakroListChange);
    connect(Filtration, &QCheckBox::toggled, this, &TChangeRoomByMakroForm::FiltrationClick);
    connect(okButton, &QPushButton::clicked, this, &TChangeRoomByMakroForm::okButtonClick);
}

TChangeRoomByMakroForm::~TChangeRoomByMakroForm() = default;

void TChangeRoomByMakroForm::MakroListChange()
{
    // Switched off first, so that each early return below leaves no way to apply a template that
    // wasn't found or didn't load.
    okButton->setEnabled(false);
    TDataModuleForm *project = Program().Project;
    const QString name = MakroList->currentText();
    if (!project || name.isEmpty() || !project->FindItem(ItemCode::RoomMakro, NoID, name))
        return;
    // A new object takes the place of the old one, so no gains or values of the template picked
    // before carry over into this one.
    Makro = std::make_unique<TRoomMakro>();
    Makro->SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    Makro->Reset();
    if (!Makro->LoadFromRecord(*project))
        return;
    okButton->setEnabled(true);

    InsidePowers->clearContents();
    InsidePowers->setRowCount(int(MakroGainCount(*Makro)));
    MakroTableGrid grid(InsidePowers);
    // The row counter runs on through the five lists instead of restarting. With one row per gain,
    // two occupants and one lighting gain take rows 0, 1 and 2. ReadInput has to walk the lists in
    // this same order, or edited values would land in the wrong gains.
    int row = 0;
    for (const auto &g : Makro->Occupants)
        g.FillGrid(grid, 0, row, StoredView);
    for (const auto &g : Makro->Lighting)
        g.FillGrid(grid, 0, row, StoredView);
    for (const auto &g : Makro->Air)
        g.FillGrid(grid, 0, row, StoredView);
    for (const auto &g : Makro->Goods)
        g.FillGrid(grid, 0, row, StoredView);
    for (const auto &g : Makro->Other)
        g.FillGrid(grid, 0, row, StoredView);
    // A row still at 0 means the template has no gains; the hidden grid then also tells ReadInput
    // to skip it.
    InsidePowers->setVisible(row > 0);

    // A part the template doesn't define is unticked and locked, so the user can drop a defined
    // part but can't add one that has no values.
    const auto part = [](QCheckBox *box, bool defined) {
        box->setEnabled(defined);
        box->setChecked(defined);
    };
    part(HeatingTemp, Makro->HasPart(TRoomMakro::HeatingTempPart));
    part(CoolingTemp, Makro->HasPart(TRoomMakro::CoolingTempPart));
    part(Filtration, Makro->HasPart(TRoomMakro::FiltrationPart));
    HeatingTemp->setToolTip(HeatingTemp->isEnabled() ? FabricNumberText(Makro->HeatingTemp, 5) + QStringLiteral("°C")
                                                     : QString());
    CoolingTemp->setToolTip(CoolingTemp->isEnabled() ? FabricNumberText(Makro->CoolingTemp, 5) + QStringLiteral("°C")
                                                     : QString());
    Filtration->setToolTip(Filtration->isEnabled() ? Makro->GetFiltrationText(CurrentProjectContext().ProjektOptions)
                                                   : QString());
    // The toggled signal fires only when the tick changes. Going from one template with filtration
    // to another would send none, and the value and unit of the first would stay on screen without
    // this call.
    FiltrationClick();
}

void TChangeRoomByMakroForm::FiltrationClick()
{
    // Mode 0 shows no value field even with the box ticked, and ReadInput then leaves
    // SpecificValue as loaded.
    const bool shown = Filtration->isChecked() && Makro->FiltrationMode != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{FiltrationLabel, FiltrationSpecificValue, FiltrationDim})
        w->setVisible(shown);
    if (shown) {
        // The text comes from Makro each time, so unticking and ticking the box again drops a
        // typed value that hasn't been read yet.
        FiltrationSpecificValue->setText(FabricNumberText(Makro->SpecificValue, 5));
        FiltrationDim->setText(Makro->GetFiltrationUnitText());
    }
}

bool TChangeRoomByMakroForm::ReadInput()
{
    try {
        qint16 flags = 0;
        if (HeatingTemp->isChecked())
            flags |= TRoomMakro::HeatingTempPart;
        if (Filtration->isChecked())
            flags |= TRoomMakro::FiltrationPart;
        if (CoolingTemp->isChecked())
            flags |= TRoomMakro::CoolingTempPart;
        // Replaces the loaded flags with the ticked parts. The boxes keep their enabled state, so
        // a part left out of one apply can be ticked again for the next.
        Makro->PartFlags = flags;
        // The field is hidden when the template has no value to edit; reading it then would take
        // in text left from another template.
        if (Filtration->isChecked() && FiltrationSpecificValue->isVisible())
            Makro->SpecificValue = ReadEditValue(FiltrationSpecificValue, 2);
        if (!InsidePowers->isHidden()) {
            MakroTableGrid grid(InsidePowers);
            int row = 0;
            // Same list order as the fill in MakroListChange, with one counter running through, so
            // each row goes back to the gain it came from.
            for (auto &g : Makro->Occupants)
                g.ReadGridRow(grid, true, row);
            for (auto &g : Makro->Lighting)
                g.ReadGridRow(grid, true, row);
            for (auto &g : Makro->Air)
                g.ReadGridRow(grid, true, row);
            for (auto &g : Makro->Goods)
                g.ReadGridRow(grid, true, row);
            for (auto &g : Makro->Other)
                g.ReadGridRow(grid, true, row);
        }
    } catch (const Exception &) {
        return false;
    }
    return true;
}

void TChangeRoomByMakroForm::okButtonClick()
{
    // ReadInput has side effects on Makro, so the enabled test comes first: a direct call to this
    // slot with no template loaded then changes nothing.
    if (!okButton->isEnabled() || !ReadInput())
        return;
    // ApplyRoomMakro walks the rooms itself, in place of ApplyToRooms with a change function. Its
    // result has the same form, so the shared end handling still applies.
    const RoomBulkResult result =
        ApplyRoomMakro(*Makro, IncludedRooms(), CurrentProjectContext(), SessionName());
    FinishApply(result, false, true);
}
