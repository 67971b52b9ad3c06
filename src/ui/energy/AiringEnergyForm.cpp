/*
 * Edits one air-handling system under two rule sets, chosen by Mode: 0 for the 2006 rules, 1 for
 * those of 2023. The constructor copies the item into the fields, creates the heater, cooler and
 * duct editors on the item's own lists, and then connects the change handlers. From there Read
 * carries the fields into the item, UpdateResults works the item out and shows the results, and
 * UpdateControls matches pages and buttons to the state. Both rule sets share members of the item,
 * so Read takes the air data from the page of the current mode alone.
 */
#include "AiringEnergyForm.h"

#include "ui_AiringEnergyForm.h"

#include "climate/ClimateContext.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "energy/systems/AiringEnergyItem.h"
#include "model/buildings/EnergyBuilding.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"
#include "core/FloatFormat.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>

namespace {

using A = TAiringEnergyItem;

// The check boxes of a list: one per entry, ticked by bits (entry n bit n).
void AiringCheckList(QListWidget *list, int bits)
{
    // Bits 5 (binary 101) ticks entries 0 and 2 and unticks the rest. Setting a check state makes
    // the list emit itemChanged, so a list is filled before its handler is connected.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *entry = list->item(i);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState((bits & (1 << i)) ? Qt::Checked : Qt::Unchecked);
    }
}

// The inverse of AiringCheckList: entries 0 and 2 ticked give 1 + 4 = 5. The callers narrow the
// result to qint16, which twelve months fit (at most 4095), so a list may not grow past 15
// entries.
int AiringCheckedBits(const QListWidget *list)
{
    int bits = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            bits |= 1 << i;
    return bits;
}

} // namespace

// Order matters here: the controls are filled first, the change handlers connected after that, and
// FinishOpening comes once the three editors exist, since it is handed pointers to them. The item
// has to outlive the form, because the editors work on its lists.
TAiringEnergyForm::TAiringEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea,
                                     TAiringEnergyItem &item, int position, const ProjectContext &context)
    : TEnergySystemForm(owner, HelpContext, building, defaultArea, context), m_ui(new Ui::TAiringEnergyForm),
      m_item(item)
{
    m_ui->setupUi(this);
    StartForm(SystemFormControls(*m_ui));
    SetUpEnergyList(m_ui->StokersList, "ListHeader1", "HeatersTitle", "HeatersTitle1");
    SetUpEnergyList(m_ui->AirCanalsList, "ListHeader2", "AirCanalTitle", "AirCanalTitle");
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader3", "BuildingConsumptionTitle", "BuildingConsumptionTitle");
    SetUpEnergyList(m_ui->CoolersList, "ListHeader4", "HeatersTitle", "CoolersTitle1");

    // Any positive mode selects the 2023 entry, anything else the 2006 one.
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    ShowSystemPart(position);

    // The air flows of both rule sets: the given member of the pair.
    const bool volumeGiven = item.AirVolumeLTBaseGived != 0;
    // Both rule sets have their own pair of buttons and edits for the same two members, so each
    // value is written to both pages.
    m_ui->AirVolumeGived->setChecked(volumeGiven);
    m_ui->AirChangeFactGived->setChecked(!volumeGiven);
    m_ui->AirVolumeGived2023->setChecked(volumeGiven);
    m_ui->AirChangeFactGived2023->setChecked(!volumeGiven);
    for (QLineEdit *e : {m_ui->AirVolumeLTBase, m_ui->AirVolumeLTBase2023})
        e->setText(EnergyNumber(item.AirVolumeLTBase, 6));
    for (QLineEdit *e : {m_ui->AirChangeFactLT, m_ui->AirChangeFactLT2023})
        e->setText(EnergyNumber(item.AirChangeFactLT));
    m_ui->AirChangeFactInf->setText(EnergyNumber(item.AirChangeFactInf));
    m_ui->HasRecupering->setChecked(item.RecuperationFlags & A::HeatRecovery);
    m_ui->RecuperEfficiency->setText(EnergyNumber(item.RecuperEfficiency));
    m_ui->RecuperUsingRate->setText(EnergyNumber(item.RecuperUsingRate));
    m_ui->HasAirHeating->setChecked(item.RecuperationFlags & A::AirHeating);
    m_ui->HeatedAirTemp->setText(EnergyNumber(item.HeatedAirTemp));
    m_ui->AirHeatingUsingRate->setText(EnergyNumber(item.AirHeatingUsingRate));

    const int norm = EnergyCalculationNorm(context.ProjektOptions);
    m_heaters = std::make_unique<TStokerEditor>(GeneratorEditorControls(*m_ui), item.Heaters, 0, 1, TStokerItem::AiringHeater,
                                                TStokerItem::AiringHeaterNoAux, QStringLiteral("IDS_CK+"), norm);
    // The coolers use the same editor class as the heaters, but on a second set of widgets, so
    // their controls are matched up by hand here. A control left out would keep the value the
    // struct gives it.
    TStokerEditorControls c;
    c.Share = m_ui->Cooleralfak;
    c.Source = m_ui->CoolerEnergySourceType;
    c.Tree = m_ui->CoolerCkTreeView;
    c.FromTable = m_ui->CoolerCkFromTable;
    c.FromUser = m_ui->CoolerCkFromUser;
    c.DescriptionLabel = m_ui->CoolerCkLabel;
    c.Description = m_ui->CoolerCkDescription;
    c.Ck = m_ui->CoolerCk;
    c.qkv = m_ui->Coolerqkv;
    c.ePanel = m_ui->CoolerePanel;
    c.e = m_ui->Coolere;
    c.EsusLabel = m_ui->CoolerEsusLabel;
    c.Esus = m_ui->CoolerEsus;
    c.NoAux = m_ui->CoolerNotqkv;
    c.Missing = m_ui->CoolerCkMissing;
    c.List = m_ui->CoolersList;
    c.Add = m_ui->AddCooler;
    c.Modify = m_ui->ModifyCooler;
    c.Delete = m_ui->DeleteCooler;
    m_coolers = std::make_unique<TStokerEditor>(c, item.Coolers, 14, 15, TStokerItem::Cooler, TStokerItem::CoolerNoAux,
                                                QStringLiteral("IDS_COOLINGEER+"), norm);
    // The callbacks ask the form at the time of the call, not now: area and mode may change while
    // the dialog is open. An edit in either list works the results out first and then refreshes
    // the controls.
    for (TStokerEditor *editor : {m_heaters.get(), m_coolers.get()}) {
        editor->Area = [this] { return LookupArea(); };
        editor->Mode = [this] { return int(m_item.Mode); };
        editor->Changed = [this] { UpdateResults(); UpdateControls(); };
    }

    // The source choice, description and value of fsz are handled as one group; Show fills it from
    // the item here and Read takes it back in the form's Read.
    m_fsz = {m_ui->fszTreeView, m_ui->fszFromTable, m_ui->fszFromUser, m_ui->fszPanel, m_ui->fszDescription,
             {m_ui->fsz}, {A::FszFamily}, m_ui->fszMissing};
    m_fsz.Show(QStringLiteral("IDS_AIRINGFSZ+"), item.fszType, item.UserFlags & A::UserFsz, item.fszDescription,
               {item.fsz});
    m_ui->fsz->setText(EnergyNumber(item.fsz));
    m_heaters->FillList(true);
    m_coolers->FillList(true);
    m_ui->dpVent->setText(EnergyNumber(item.dpVent));
    m_ui->VentEfficiency->setText(EnergyNumber(item.VentEfficiency));
    // Mode 0 means the winter season alone; 1 to 3 mean the whole year with the time unit at index
    // mode - 1. Mode 2 selects unit 1, which Read turns back into 2, and a stored 7 is clamped to
    // the last unit.
    if (item.VentWorkingMode != 0) {
        m_ui->VentilWorkingAllYear->setChecked(true);
        m_ui->VentWorkingTimeValue->setText(EnergyNumber(item.VentWorkingTimeValue));
        m_ui->VentWorkingTimeDim->setCurrentIndex(std::clamp(item.VentWorkingMode - 1, 0, 2));
    } else {
        m_ui->VentilWorkingOnlyWinter->setChecked(true);
        m_ui->VentWorkingTimeValue->setText(QStringLiteral("0"));
    }
    m_ui->OtherEnergy->setText(EnergyNumber(item.OtherEnergy));
    // The duct editor also changes the item's own list, so it needs no copying back of its rows on
    // OK.
    m_ducts = std::make_unique<TDuctEditor>(DuctEditorControls(*m_ui), item.AirCanals, EditedDuct);
    m_ducts->FillList();
    m_ducts->Show();

    // The 2023 rules.
    m_ui->RecircledAirVolume->setText(EnergyNumber(item.RecircledAirVolume));
    AiringCheckList(m_ui->WorkingSeasons, item.WorkingSeasons);
    m_ui->HasRecupering2023->setChecked(item.RecuperationFlags & A::HeatRecovery);
    m_ui->RecuperEfficiency2023->setText(EnergyNumber(item.RecuperEfficiency));
    m_ui->HasAirHeating2023->setChecked(item.RecuperationFlags & A::AirHeating);
    m_ui->HeatedAirTemp2023->setText(EnergyNumber(item.HeatedAirTemp));
    m_ui->HasAirCooling2023->setChecked(item.RecuperationFlags & A::AirCooling);
    m_ui->CooledAirTemp2023->setText(EnergyNumber(item.CooledAirTemp));
    // The list holds one choice while the flags are separate bits: frost preheating wins if both
    // bits are set, and neither gives entry 0.
    m_ui->PreheatingType->setCurrentIndex((item.RecuperationFlags & A::FrostPreheating)           ? 1
                                          : (item.RecuperationFlags & A::SoilCollectorPreheating) ? 2
                                                                                                  : 0);
    // Ticked when both bits are set; the electric bit without frost preheating does not count, in
    // line with ReadAirData2023, which writes it together with the other.
    m_ui->ElectricAntifreezeHeating->setChecked((item.RecuperationFlags & (A::FrostPreheating | A::ElectricFrostPreheating)) ==
                                                (A::FrostPreheating | A::ElectricFrostPreheating));
    const TSoilCollector &soil = item.SoilCollector;
    // A stored type outside the list is clamped to its nearest end, so the box has a valid entry.
    m_ui->SoilType->setCurrentIndex(std::clamp(int(soil.SoilType), 0, TSoilCollector::SoilTypeCount - 1));
    m_ui->SoilCollectorz->setText(EnergyNumber(soil.z));
    m_ui->SoilCollectorLength->setText(EnergyNumber(soil.TubeL));
    // Diameter and velocity are shown a thousandfold: a stored 0.2 reads 200, and ReadAirData2023
    // multiplies by 0.001 to get 0.2 again. Both sides have to change together.
    m_ui->SoilCollectorD->setText(EnergyNumber(soil.TubeD * 1000));
    m_ui->SoilCollectorv->setText(EnergyNumber(soil.Tubev * 1000));
    m_ui->SoilCollectorLambda->setText(EnergyNumber(soil.TubeThermalCond));
    AiringCheckList(m_ui->SoilCollectorUsedMonth, soil.UsedMonths);
    // The result rows exist from the start, one a month, captioned as the
    // month list names them.
    for (int m = 0; m < m_ui->SoilCollectorUsedMonth->count(); ++m)
        new QTreeWidgetItem(m_ui->SoilCollectorResults, {m_ui->SoilCollectorUsedMonth->item(m)->text()});
    m_ui->SoilCollectorResults->setRootIsDecorated(false);

    // The menu is built around the VentEfficiency edit and kept in a member, as the button below
    // opens it on each click.
    m_fanMenu = CreateFanEfficiencyMenu(this, m_ui->VentEfficiency);
    // The point (0, height) of the button in screen coordinates makes the menu drop from its lower
    // left corner.
    connect(m_ui->FanEfficiencySpeedButton, &QPushButton::clicked, this, [this] {
        m_fanMenu->popup(m_ui->FanEfficiencySpeedButton->mapToGlobal(QPoint(0, m_ui->FanEfficiencySpeedButton->height())));
    });

    // Registered after the fields are filled, so that the opening texts do not count as edits. A
    // new input has to be added here as well as to Read.
    ReadOnChange({m_ui->AirChangeFactLT, m_ui->AirVolumeLTBase, m_ui->AirChangeFactInf, m_ui->RecuperEfficiency,
                  m_ui->RecuperUsingRate, m_ui->HeatedAirTemp, m_ui->AirHeatingUsingRate, m_ui->AirChangeFactLT2023,
                  m_ui->AirVolumeLTBase2023, m_ui->RecircledAirVolume, m_ui->RecuperEfficiency2023,
                  m_ui->HeatedAirTemp2023, m_ui->CooledAirTemp2023, m_ui->SoilCollectorz, m_ui->SoilCollectorLength,
                  m_ui->SoilCollectorD, m_ui->SoilCollectorv, m_ui->SoilCollectorLambda, m_ui->fsz,
                  m_ui->fszDescription, m_ui->dpVent, m_ui->VentEfficiency, m_ui->VentWorkingTimeValue,
                  m_ui->OtherEnergy, m_ui->SystemName},
                 {m_ui->AirChangeFactGived, m_ui->AirVolumeGived, m_ui->HasRecupering, m_ui->HasAirHeating,
                  m_ui->AirChangeFactGived2023, m_ui->AirVolumeGived2023, m_ui->HasRecupering2023,
                  m_ui->HasAirHeating2023, m_ui->HasAirCooling2023, m_ui->ElectricAntifreezeHeating, m_ui->fszFromUser,
                  m_ui->VentilWorkingOnlyWinter, m_ui->UsingFlag},
                 {m_ui->fszTreeView}, {m_ui->PreheatingType, m_ui->SoilType, m_ui->VentWorkingTimeDim});
    // Connected after AiringCheckList has set the ticks, as each of those would otherwise run
    // ValueChanged.
    connect(m_ui->SoilCollectorUsedMonth, &QListWidget::itemChanged, this, &TAiringEnergyForm::ValueChanged);

    m_heaters->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, TStokerEditor::ReadFailure::Recheck);
    m_coolers->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, TStokerEditor::ReadFailure::Recheck);
    // Each list is filled again by the method that owns its rows when its columns change; the
    // consumption list has no editor, so it goes through UpdateResults.
    RefillOnColumnChange(m_ui->StokersList, [this] { m_heaters->FillList(true); });
    RefillOnColumnChange(m_ui->CoolersList, [this] { m_coolers->FillList(true); });
    RefillOnColumnChange(m_ui->ConsumptionsList, [this] { UpdateResults(); });
    RefillOnColumnChange(m_ui->AirCanalsList, [this] { m_ducts->FillList(); });

    m_ducts->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, [this] {
        UpdateResults();
        UpdateControls();
    });
    connect(m_ui->DeleteAirCanal, &QPushButton::clicked, this, [this] {
        // A negative row means that there was nothing to delete. Otherwise a neighbouring row is
        // selected before Changed is called, so the refresh finds a selection near the old place.
        const int row = m_ducts->DeleteSelected();
        if (row < 0)
            return;
        SelectRowNear(m_ui->AirCanalsList, row);
        m_ducts->Changed();
    });
    connect(m_ui->AirCanalsList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *row) { LoadAirCanal(m_ui->AirCanalsList->indexOfTopLevelItem(row)); });
    ConnectSystemButtons();
    m_ui->OKButton->setDefault(true);

    FinishOpening({m_heaters.get(), m_coolers.get()}, m_ducts.get());
    // Without program options the panel stays hidden; the null test has to come before the member
    // is read.
    m_ui->CogenerativePanel->setVisible(context.ProgramOptions && context.ProgramOptions->EnabledCogenerative);
}

TAiringEnergyForm::~TAiringEnergyForm() = default;

// Hands the base form the item itself and not a copy, so both work on the same data.
TEnergyItem &TAiringEnergyForm::System()
{
    return m_item;
}

// Tells UpdateControls and OKButtonClick whether heaters are needed at all. With the heating box
// ticked and a time share of 0, mode 0 gives false and mode 1 gives true.
bool TAiringEnergyForm::AirHeatingUsed() const
{
    // Under the 2023 rules the heating box alone makes the system heat (the
    // time share is a figure of the 2006 rules).
    return (m_item.RecuperationFlags & A::AirHeating) && (m_item.Mode == 1 || m_item.AirHeatingUsingRate > 0);
}

void TAiringEnergyForm::LoadAirCanal(int row)
{
    m_ducts->Load(row);
}

// Reads the 2006 page into the item. Of the volume and the air change only the given one is read,
// as UpdateResults works out the other. A figure whose box is not ticked is not read, so the item
// keeps its last value for when the box is ticked again.
void TAiringEnergyForm::ReadAirData2006()
{
    A &a = m_item;
    a.AirVolumeLTBaseGived = m_ui->AirVolumeGived->isChecked() ? 1 : 0;
    if (a.AirVolumeLTBaseGived)
        a.AirVolumeLTBase = ReadField(m_ui->AirVolumeLTBase, PV_NONNEGATIVE);
    else
        a.AirChangeFactLT = ReadField(m_ui->AirChangeFactLT, PV_NONNEGATIVE);
    a.AirChangeFactInf = ReadField(m_ui->AirChangeFactInf, PV_NONNEGATIVE);
    // Rebuilt from zero, so an unticked box loses its bit. This also drops the cooling and
    // preheating bits, which have no boxes on this page.
    a.RecuperationFlags = 0;
    if (m_ui->HasRecupering->isChecked()) {
        a.RecuperationFlags |= A::HeatRecovery;
        a.RecuperEfficiency = ReadField(m_ui->RecuperEfficiency, PV_NONNEGATIVE);
        // An efficiency is a percentage below 100: 99.9 passes and 100 is refused. The time share
        // below is a fraction, where exactly 1 still passes. Both stand in the item before the
        // test.
        if (a.RecuperEfficiency >= 100)
            RefuseField(m_ui->RecuperEfficiency);
        a.RecuperUsingRate = ReadField(m_ui->RecuperUsingRate, PV_NONNEGATIVE);
        if (a.RecuperUsingRate > 1)
            RefuseField(m_ui->RecuperUsingRate);
    }
    if (m_ui->HasAirHeating->isChecked()) {
        a.RecuperationFlags |= A::AirHeating;
        a.HeatedAirTemp = ReadField(m_ui->HeatedAirTemp, PV_NONNEGATIVE);
        a.AirHeatingUsingRate = ReadField(m_ui->AirHeatingUsingRate, PV_NONNEGATIVE);
        if (a.AirHeatingUsingRate > 1)
            RefuseField(m_ui->AirHeatingUsingRate);
    }
}

// Reads the 2023 page into the same members as ReadAirData2006 and those this rule set adds. The
// two time shares are not touched here and keep what the 2006 page last stored.
void TAiringEnergyForm::ReadAirData2023()
{
    A &a = m_item;
    a.AirVolumeLTBaseGived = m_ui->AirVolumeGived2023->isChecked() ? 1 : 0;
    if (a.AirVolumeLTBaseGived)
        a.AirVolumeLTBase = ReadField(m_ui->AirVolumeLTBase2023, PV_NONNEGATIVE);
    else
        a.AirChangeFactLT = ReadField(m_ui->AirChangeFactLT2023, PV_NONNEGATIVE);
    a.RecircledAirVolume = ReadField(m_ui->RecircledAirVolume, PV_NONNEGATIVE);
    // 1 heating, 2 cooling, 4 transition season, in the list's order.
    a.WorkingSeasons = qint16(AiringCheckedBits(m_ui->WorkingSeasons));
    // Cleared before the boxes and the preheating choice below set their bits again.
    a.RecuperationFlags = 0;
    if (m_ui->HasRecupering2023->isChecked()) {
        a.RecuperationFlags |= A::HeatRecovery;
        a.RecuperEfficiency = ReadField(m_ui->RecuperEfficiency2023, PV_NONNEGATIVE);
        if (a.RecuperEfficiency >= 100)
            RefuseField(m_ui->RecuperEfficiency2023);
    }
    if (m_ui->HasAirHeating2023->isChecked()) {
        a.RecuperationFlags |= A::AirHeating;
        a.HeatedAirTemp = ReadField(m_ui->HeatedAirTemp2023, PV_NONNEGATIVE);
    }
    if (m_ui->HasAirCooling2023->isChecked()) {
        a.RecuperationFlags |= A::AirCooling;
        // Takes PV_ANY where the heated air temperature takes PV_NONNEGATIVE, so the sign is not
        // restricted here.
        a.CooledAirTemp = ReadField(m_ui->CooledAirTemp2023, PV_ANY);
    }
    // The indexes match those the constructor selects: 1 frost, 2 soil collector. Entry 0, or no
    // selection at all (-1), sets no preheating bit.
    switch (m_ui->PreheatingType->currentIndex()) {
    case 1:
        a.RecuperationFlags |= A::FrostPreheating;
        if (m_ui->ElectricAntifreezeHeating->isChecked())
            a.RecuperationFlags |= A::ElectricFrostPreheating;
        break;
    case 2: {
        // The collector's data are read in this case alone; with another choice they stay in the
        // item unchanged, whatever the hidden group shows.
        a.RecuperationFlags |= A::SoilCollectorPreheating;
        TSoilCollector &s = a.SoilCollector;
        // No selection gives -1, which is stored as type 0.
        s.SoilType = qint16(std::max(0, m_ui->SoilType->currentIndex()));
        s.z = ReadField(m_ui->SoilCollectorz, PV_NONNEGATIVE);
        s.TubeL = ReadField(m_ui->SoilCollectorLength, PV_NONNEGATIVE);
        // Back from the thousandfold figures on screen: 200 is stored as 0.2.
        s.TubeD = ReadField(m_ui->SoilCollectorD, PV_NONNEGATIVE) * 0.001f;
        s.Tubev = ReadField(m_ui->SoilCollectorv, PV_NONNEGATIVE) * 0.001f;
        s.TubeThermalCond = ReadField(m_ui->SoilCollectorLambda, PV_NONNEGATIVE);
        s.UsedMonths = qint16(AiringCheckedBits(m_ui->SoilCollectorUsedMonth));
        break;
    }
    default:
        break;
    }
}

// Carries the whole form into the item. The mode is stored first, because it picks the page to
// read and is passed on to the fsz group. Time shares that add up to too much, such as 0.6 + 0.5 =
// 1.1, bring up a message but do not stop the reading; the limit of 1.0001 leaves room for
// rounding in sums like 0.7 + 0.3.
void TAiringEnergyForm::Read()
{
    A &a = m_item;
    const double at = ReadSystemPart();
    a.Mode = qint16(m_ui->CalcMode->currentIndex());
    if (a.Mode == 1)
        ReadAirData2023();
    else
        ReadAirData2006();
    // The two time shares are figures of the 2006 rules, where they are on
    // screen; together they cannot exceed the whole season.
    if (a.Mode == 0 && (a.RecuperationFlags & A::HeatRecovery) && (a.RecuperationFlags & A::AirHeating) &&
        a.AirHeatingUsingRate + a.RecuperUsingRate > 1.0001f)
        ShowMessageBox(this, Tr(QStringLiteral("IDS_USINGRATEERROR")), MB_ICONEXCLAMATION | MB_OK);
    // Cleared before the fsz group is read, so a UserFsz bit from an earlier reading does not
    // survive a change back to the table.
    a.UserFlags = 0;
    m_heaters->Read();
    m_coolers->Read();
    m_ducts->Read();
    m_fsz.Read(a.Mode, at, a.fszType, a.UserFlags, A::UserFsz, a.fszDescription, {&a.fsz});
    a.dpVent = ReadField(m_ui->dpVent, PV_NONNEGATIVE);
    a.VentEfficiency = ReadField(m_ui->VentEfficiency, PV_POSITIVE);
    // In winter mode the time value is not read: the edit then shows a 0 or an unused figure, and
    // the item keeps its own.
    if (m_ui->VentilWorkingOnlyWinter->isChecked()) {
        a.VentWorkingMode = 0;
    } else {
        // Unit index 0 is stored as mode 1, since 0 is taken by winter operation; no selection
        // also counts as index 0.
        a.VentWorkingMode = qint16(std::max(0, m_ui->VentWorkingTimeDim->currentIndex()) + 1);
        a.VentWorkingTimeValue = ReadField(m_ui->VentWorkingTimeValue, PV_NONNEGATIVE);
    }
    a.OtherEnergy = ReadField(m_ui->OtherEnergy, PV_NONNEGATIVE);
}

// Matches pages, read-only looks and buttons to the current state. The pages follow the mode box
// directly, while the given air flow is taken from the item, so it shows the state of the last
// reading. With checks false the share tests are skipped and OK is disabled.
void TAiringEnergyForm::UpdateControls(bool checks)
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    QTabWidget *pages = m_ui->PageControl1;
    for (QWidget *page : {m_ui->OriginalTabSheet, m_ui->EnergyTabSheet})
        SetPageShown(pages, page, tnm);
    for (QWidget *page : {m_ui->TabSheet2022, m_ui->CoolerSheet})
        SetPageShown(pages, page, !tnm);
    m_ui->ResultPanel->setVisible(tnm);
    const bool volume = m_item.AirVolumeLTBaseGived != 0;
    // The member that is worked out looks read-only and the given one stays open to typing, on
    // both pages alike.
    SetEditReadOnlyLook(m_ui->AirChangeFactLT, volume);
    SetEditReadOnlyLook(m_ui->AirChangeFactLT2023, volume);
    SetEditReadOnlyLook(m_ui->AirVolumeLTBase, !volume);
    SetEditReadOnlyLook(m_ui->AirVolumeLTBase2023, !volume);
    const bool allYear = m_ui->VentilWorkingAllYear->isChecked();
    m_ui->VentWorkingTimeValue->setEnabled(allYear);
    m_ui->VentWorkingTimeDim->setEnabled(allYear);
    m_heaters->UpdateButtons();
    m_coolers->UpdateButtons();
    // A list can have a current row that is not selected, so both are asked; the buttons follow
    // the selection.
    m_ducts->UpdateButtons(m_ui->AirCanalsList->currentItem() && m_ui->AirCanalsList->currentItem()->isSelected());
    // isVisibleTo tells whether the field would show if its panel did. Plain isVisible is false
    // inside a hidden panel, so the panel could not come back once hidden.
    m_ui->ePanel->setVisible(m_ui->Esus->isVisibleTo(m_ui->ePanel) || tnm);
    m_ui->CoolerePanel->setVisible(m_ui->CoolerEsus->isVisibleTo(m_ui->CoolerePanel) || tnm);
    m_ui->ElectricAntifreezeHeating->setVisible(m_ui->PreheatingType->currentIndex() == 1);
    m_ui->SoilCollectorGroupBox->setVisible(m_ui->PreheatingType->currentIndex() == 2);
    if (!checks) {
        m_ui->OKButton->setEnabled(false);
        return;
    }
    // The shares of a list have to add up to 1 within 0.0001: 0.6 + 0.3 = 0.9 is reported, 0.3333
    // + 0.6667 is not. A sum of 0 is passed over here; OKButtonClick deals with an empty list.
    const float heaters = m_heaters->ShareSum();
    const float coolers = m_coolers->ShareSum();
    const bool heating = AirHeatingUsed();
    CheckSystem({{heating && heaters > 0 && std::abs(1 - heaters) > 0.0001f, "IDS_HEATINGENERGYERRORS+2"},
                 {(m_item.RecuperationFlags & A::AirCooling) && coolers > 0 && std::abs(1 - coolers) > 0.0001f,
                  "IDS_HEATINGENERGYERRORS+4"}});
}

// Works the system out from the item and shows the results. PrepareAirVolume comes first to settle
// the air flows that PrepareOperation builds on. The lists at the end are filled again whether or
// not the calculation succeeded.
void TAiringEnergyForm::UpdateResults()
{
    A &a = m_item;
    const float hours = m_building.GetHeatingSeasonHours();
    ClimateContext &climate = ProgramClimate();
    // The climate the program loaded at start-up serves the soil collector
    // and the frost protection; the dialog does not load it.
    const ENISO52010 *sun = climate.SunLoaded() ? &climate.Sun() : nullptr;
    a.PrepareAirVolume(m_defaultArea, m_building.GetVolume(), m_building.GetRoomTemperature(), m_building);
    const bool calculated = a.PrepareOperation(hours, m_defaultArea, m_building, m_context.ProjektOptions, sun);
    ShowResults(calculated, EnergyTotalText(a.GetAreaScaledValue(m_defaultArea)));
    if (calculated) {
        // Just the worked-out member is written back, to both pages: with the volume given that is
        // the air change. Writing the given one too would change the text under the user's cursor.
        const bool volume = a.AirVolumeLTBaseGived != 0;
        QLineEdit *computed[2] = {volume ? m_ui->AirChangeFactLT : m_ui->AirVolumeLTBase,
                                  volume ? m_ui->AirChangeFactLT2023 : m_ui->AirVolumeLTBase2023};
        for (QLineEdit *e : computed)
            e->setText(volume ? EnergyNumber(a.AirChangeFactLT, 3) : EnergyNumber(a.AirVolumeLTBase, 6));
        const float share = a.GetMechanicalShare();
        m_ui->AirVolumeInf->setText(EnergyNumber(a.AirVolumeInf, 6));
        // What the mechanical share leaves: 0.7 gives 0.3 here.
        m_ui->InfUsingRate->setText(EnergyNumber(1 - share, 3));
        m_ui->CalcedVentWorkingTimeWinter->setText(QString::number(hours, 'f', 0) + QStringLiteral("*") +
                                                   EnergyNumber(share));
        m_ui->CalcedVentWorkingTime->setText(QString::number(a.GetFanHours(hours), 'f', 0));
        const float power = a.GetFanPower();
        // From 1000 W on the power is shown in kW: 1500 reads as 1.5 kW, 999 stays in W.
        m_ui->VentPower->setText(power >= 1000 ? EnergyNumber(power / 1000, 4) + QStringLiteral(" kW")
                                               : EnergyNumber(power, 3) + QStringLiteral(" W"));
        m_ui->VentEnergy->setText(DisplayFixed(a.VentEnergy, 3));
        m_ui->AirCanalHeatingLosses->setText(DisplayFixed(a.AirCanalHeatingLosses, 3));
        // The monthly rows need the sun data; without them the result list keeps its present
        // texts.
        if (sun) {
            std::vector<TListItem> rows;
            a.SoilCollector.FillResultList(rows, *sun, m_context.ProjektOptions);
            // The rows were created one a month by the constructor, so a result beyond them finds
            // no line and is skipped. Column 0 holds the month's name, hence c + 1.
            for (size_t m = 0; m < rows.size(); ++m)
                if (QTreeWidgetItem *line = m_ui->SoilCollectorResults->topLevelItem(int(m)))
                    for (int c = 0; c < 4; ++c)
                        line->setText(c + 1, rows[m].SubItems.value(c));
        }
    } else {
        for (QLabel *l : {m_ui->VentEnergy, m_ui->AirCanalHeatingLosses})
            l->clear();
    }
    m_heaters->FillList(false);
    m_coolers->FillList(false);
    m_ducts->FillList();
    FillConsumptionList(m_ui->ConsumptionsList, a.EnergyConsumptions, m_context.ProjektOptions, a.Area);
}

// Closes the dialog when the data pass. An editor that cannot be taken over or a failed
// ReadAndCheck returns early and leaves the form open; the warnings of CheckOperation are shown
// but do not prevent closing.
void TAiringEnergyForm::OKButtonClick()
{
    A &a = m_item;
    TakeName(true);
    // A single heater or cooler may stand in its editor: it becomes the
    // system's only one when it is complete and takes the whole share.
    struct Single {
        TStokerEditor *Editor;
        // True when the list is empty although the system needs an entry in it; a list with
        // entries is left as it is.
        bool Wanted;
        // Language key of the message, the same that UpdateControls uses for a wrong sum of
        // shares.
        const char *Error;
    };
    const Single singles[] = {
        {m_heaters.get(), a.Heaters.isEmpty() && AirHeatingUsed(), "IDS_HEATINGENERGYERRORS+2"},
        {m_coolers.get(), a.Coolers.isEmpty() && (a.RecuperationFlags & A::AirCooling), "IDS_HEATINGENERGYERRORS+4"},
    };
    // Runs before ReadAndCheck, so that an entry taken over here is part of what gets checked. The
    // first failure stops the loop, and the second editor is not tried.
    for (const Single &s : singles)
        if (s.Wanted && !s.Editor->TakeEditedOnOk(m_ui->StatusBar, s.Error))
            return;
    if (!ReadAndCheck(true))
        return;
    // The air-change warning is known by how its text begins, so CheckOperation has to build it
    // from this same language entry; any other warning gets a plain message.
    const QString limit = Tr(QStringLiteral("IDS_AIRCHANGEMINIMIMERROR"));
    for (const QString &warning : a.CheckOperation(m_building)) {
        if (!warning.startsWith(limit)) {
            ShowMessageBox(this, warning, MB_ICONEXCLAMATION | MB_OK);
            continue;
        }
        // The air-change warning may be turned off for good.
        if (ShowComplexMessage(this, warning, 0).TurnOff) {
            // Saved at once, independently of the project; without program options the choice is
            // dropped and the warning can come again.
            if (TProgramOptions *options = Program().ProgramOptions) {
                options->NoAirchangefactorWarning = true;
                options->SaveToRegistry();
            }
        }
    }
    accept();
}
