/*
 * Shows and edits one cooling system: the constructor fills the fields from the item it refers to
 * and wires them, and Read carries them back into that same item, so edits land in it before OK is
 * pressed. The coolers, the ducts and the loss factors are run by helper editors, which ask the
 * form for area and mode through callbacks and report list changes back to it. The calculation
 * mode decides which pages show and which fields Read takes. After a list change UpdateResults
 * recalculates before UpdateControls judges the buttons and the checks.
 */
#include "CoolingEnergyForm.h"

#include "ui_CoolingEnergyForm.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/ControlHelpers.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/SystemLossFit.h"
#include "model/buildings/EnergyBuilding.h"
#include "storage/ProgramOptions.h"
#include "widgets/listview/ListHeader.h"
#include "core/FloatFormat.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The item is held by reference, and the editors hold references to its lists, so it must outlive
// the dialog. The editors take widget pointers and can be built after setupUi at the earliest; the
// signals are connected once the fields are filled.
TCoolingEnergyForm::TCoolingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea,
                                       float coolingDays, float nettoEnergy, TCoolingEnergyItem &item, int position,
                                       const ProjectContext &context)
    : TEnergySystemForm(owner, HelpContext, building, defaultArea, context), m_ui(new Ui::TCoolingEnergyForm),
      m_nettoEnergy(nettoEnergy), m_item(item)
{
    m_ui->setupUi(this);
    StartForm(SystemFormControls(*m_ui));
    SetUpEnergyList(m_ui->StokersList, "ListHeader1", "HeatersTitle", "CoolersTitle1");
    SetUpEnergyList(m_ui->AirCanalsList, "ListHeader2", "AirCanalTitle", "AirCanalTitle");
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader3", "BuildingConsumptionTitle", "BuildingConsumptionTitle");
    // The days follow in brackets when there are any: 2500 kWh and 12.5 days give 2.5 MWh/a and
    // then 12.5 with two decimals and its unit. Zero or negative days leave the bracket off.
    m_ui->CalculatedNettoEnergy->setText(EnergyTotalText(nettoEnergy) +
                                         (coolingDays > 0 ? QStringLiteral(" (") + DisplayFixed(coolingDays, 2) +
                                                                QLatin1Char(' ') + Tr(QStringLiteral("IDS_COOLINGDAYSUNIT")) +
                                                                QLatin1Char(')')
                                                          : QString()));
    // A double click takes the building's estimate as the net need.
    m_ui->CalculatedNettoEnergy->installEventFilter(this);
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    ShowSystemPart(position);

    // Families 14 and 15 are where the table values of a cooler, Ck and qkv, are looked up. The 0
    // after the type says there is no separate type without auxiliary energy, so each cooler is
    // listed as TStokerItem::Cooler.
    m_coolers = std::make_unique<TStokerEditor>(GeneratorEditorControls(*m_ui), item.Stokers, 14, 15, TStokerItem::Cooler, 0,
                                                QStringLiteral("IDS_COOLINGEER+"),
                                                EnergyCalculationNorm(context.ProjektOptions));
    // Callbacks and not values, so that each table lookup uses the area and mode of that moment.
    m_coolers->Area = [this] { return LookupArea(); };
    m_coolers->Mode = [this] { return int(m_item.Mode); };
    m_coolers->Changed = [this] { UpdateResults(); UpdateControls(); };

    using K = TCoolingEnergyItem;
    // Each loss choice pairs its value fields with loss families by position; here one field and
    // one family each.
    m_fsz = {m_ui->fszTreeView, m_ui->fszFromTable, m_ui->fszFromUser, m_ui->fszPanel, m_ui->fszDescription,
             {m_ui->fsz}, {13}, m_ui->fszMissing};
    m_cH = {m_ui->cHTreeView, m_ui->cHFromTable, m_ui->cHFromUser, m_ui->cHPanel, m_ui->cHDescription,
            {m_ui->cH}, {17}, m_ui->cHMissing};
    m_eszab = {m_ui->eszabTreeView, m_ui->eszabFromTable, m_ui->eszabFromUser, m_ui->eszabPanel,
               m_ui->eszabDescription, {m_ui->eszab}, {16}, m_ui->eszabMissing};
    m_fsz.Show(QStringLiteral("IDS_COOLINGFSZ+"), item.fszType, item.UserFlags & K::UserFsz, item.fszDescription, {item.fsz});
    m_cH.Show(QStringLiteral("IDS_COOLINGCH+"), item.cHType, item.UserFlags & K::UserCH, item.cHDescription, {item.cH});
    m_eszab.Show(QStringLiteral("IDS_COOLINGESZAB+"), item.eszabType, item.UserFlags & K::UserEszab,
                 item.eszabDescription, {item.eszab});
    m_ui->NettoEnergy->setText(EnergyNumber(item.NettoEnergy));
    m_ui->WorkingHours->setText(EnergyNumber(item.WorkingHours));
    m_ui->eszall->setText(EnergyNumber(item.eszall));
    // One stored value has a field for each of the two modes; Read takes the one that belongs to
    // the current mode.
    m_ui->OtherEnergy->setText(EnergyNumber(item.OtherEnergy));
    m_ui->OtherEnergy2->setText(EnergyNumber(item.OtherEnergy));
    m_ui->dpVent->setText(EnergyNumber(item.dpVent));
    m_ui->SpecificLTVolume->setText(EnergyNumber(item.SpecificLTVolume));
    m_ui->VentEfficiency->setText(EnergyNumber(item.VentEfficiency));
    m_coolers->FillList(true);
    m_ducts = std::make_unique<TDuctEditor>(DuctEditorControls(*m_ui), item.AirCanals, EditedDuct);
    m_ducts->FillList();
    // A new duct starts at 16 °C inside and 26 °C around it.
    EditedDuct.AirTempSummer = 16;
    // For a duct that counts as a cooling gain TDuctEditor::Add demands air colder than its
    // surroundings, which 16 < 26 meets.
    EditedDuct.OutsideTempSummer = 26;
    m_ducts->Show();

    m_fanMenu = CreateFanEfficiencyMenu(this, m_ui->VentEfficiency);
    connect(m_ui->FanEfficiencySpeedButton, &QPushButton::clicked, this, [this] {
        m_fanMenu->popup(m_ui->FanEfficiencySpeedButton->mapToGlobal(QPoint(0, 0)));
    });

    ReadOnChange({m_ui->NettoEnergy, m_ui->WorkingHours, m_ui->SpecificLTVolume, m_ui->fsz, m_ui->fszDescription, m_ui->cH,
                  m_ui->cHDescription, m_ui->eszab, m_ui->eszabDescription, m_ui->eszall, m_ui->OtherEnergy,
                  m_ui->OtherEnergy2, m_ui->dpVent, m_ui->VentEfficiency, m_ui->SystemName},
                 {m_ui->fszFromUser, m_ui->cHFromUser, m_ui->eszabFromUser, m_ui->UsingFlag},
                 {m_ui->fszTreeView, m_ui->cHTreeView, m_ui->eszabTreeView});
    m_coolers->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, TStokerEditor::ReadFailure::KeepError);

    m_ducts->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, [this] {
        UpdateResults();
        UpdateControls();
    });
    // TDuctEditor::Connect leaves the delete button and the double click to the dialog.
    // DeleteSelected does not report the change itself, so Changed is called here, and not when it
    // returns -1 for no row.
    connect(m_ui->DeleteAirCanal, &QPushButton::clicked, this, [this] {
        if (m_ducts->DeleteSelected() >= 0)
            m_ducts->Changed();
    });
    connect(m_ui->AirCanalsList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *row) { LoadAirCanal(m_ui->AirCanalsList->indexOfTopLevelItem(row)); });
    RefillOnColumnChange(m_ui->StokersList, [this] { m_coolers->FillList(true); });
    RefillOnColumnChange(m_ui->AirCanalsList, [this] { m_ducts->FillList(); });
    RefillOnColumnChange(m_ui->ConsumptionsList, [this] { UpdateResults(); });
    ConnectSystemButtons();

    FinishOpening({m_coolers.get()}, m_ducts.get());
}

// Defined here because the header only declares Ui::TCoolingEnergyForm, and the unique_ptr needs
// the complete type to delete it.
TCoolingEnergyForm::~TCoolingEnergyForm() = default;

TEnergyItem &TCoolingEnergyForm::System()
{
    return m_item;
}

bool TCoolingEnergyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->CalculatedNettoEnergy && event->type() == QEvent::MouseButtonDblClick) {
        CalculatedNettoEnergyDblClick();
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}

void TCoolingEnergyForm::CalculatedNettoEnergyDblClick()
{
    // Setting the text from code does not emit editingFinished, so the change is announced by
    // hand.
    m_ui->NettoEnergy->setText(EnergyNumber(m_nettoEnergy));
    ValueChanged();
}

void TCoolingEnergyForm::LoadAirCanal(int row)
{
    if (m_ducts->Load(row))
        m_ui->Heated->setChecked(false);
}

// Moves the controls into the item, up to the first bad field: ReadField throws there, the values
// before it are already stored and the later ones keep their old state. The caller has to catch
// the exception.
void TCoolingEnergyForm::Read()
{
    using K = TCoolingEnergyItem;
    const double at = ReadSystemPart();
    m_item.Mode = qint16(m_ui->CalcMode->currentIndex());
    qint16 &flags = m_item.UserFlags;
    // The loss choices can set their bit but not clear it, so without this a factor switched back
    // to the table would stay marked as the user's.
    flags = 0;
    // Needs the Mode stored above, because the editor's Mode callback reads it from the item for
    // the table lookup.
    m_coolers->Read();
    if (m_item.Mode == 0) {
        m_item.NettoEnergy = ReadField(m_ui->NettoEnergy, PV_ANY);
        m_item.WorkingHours = ReadField(m_ui->WorkingHours, PV_ANY);
        m_fsz.Read(m_item.Mode, at, m_item.fszType, flags, K::UserFsz, m_item.fszDescription, {&m_item.fsz});
        m_item.dpVent = ReadField(m_ui->dpVent, PV_NONNEGATIVE);
        m_item.SpecificLTVolume = ReadField(m_ui->SpecificLTVolume, PV_NONNEGATIVE);
        m_item.VentEfficiency = ReadField(m_ui->VentEfficiency, PV_POSITIVE);
        m_item.OtherEnergy = ReadField(m_ui->OtherEnergy, PV_NONNEGATIVE);
    } else {
        m_eszab.Read(m_item.Mode, at, m_item.eszabType, flags, K::UserEszab, m_item.eszabDescription, {&m_item.eszab});
        m_cH.Read(m_item.Mode, at, m_item.cHType, flags, K::UserCH, m_item.cHDescription, {&m_item.cH});
        m_item.eszall = ReadField(m_ui->eszall, PV_ANY);
        m_item.OtherEnergy = ReadField(m_ui->OtherEnergy2, PV_NONNEGATIVE);
    }
}

void TCoolingEnergyForm::UpdateControls(bool checks)
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    QTabWidget *pages = m_ui->PageControl1;
    for (QWidget *page : {m_ui->BaseSheet, m_ui->DistributionSheet, m_ui->SystemSheet, m_ui->EnergyTabSheet})
        SetPageShown(pages, page, tnm);
    SetPageShown(pages, m_ui->SystemSheet2023, !tnm);
    m_ui->ResultPanel->setVisible(tnm);
    // isVisibleTo asks whether Esus would show if the panel did. isVisible would be false for as
    // long as the panel is hidden, and the panel could not come back through it.
    m_ui->ePanel->setVisible(m_ui->Esus->isVisibleTo(m_ui->ePanel) || tnm);
    m_coolers->UpdateButtons();
    m_ducts->UpdateButtons(m_ui->AirCanalsList->currentItem() != nullptr);
    if (!checks) {
        m_ui->OKButton->setEnabled(false);
        return;
    }
    // The shares must add up to 1 within 0.0001: three coolers of 0.333 give 0.999, off by 0.001,
    // and count as an error, while three of 0.33333 pass. ShareSum looks at whether the Add button
    // is enabled, so UpdateButtons has to run before this.
    CheckSystem({{std::abs(1 - m_coolers->ShareSum()) > 0.0001, "IDS_HEATINGENERGYERRORS+4"}});
}

void TCoolingEnergyForm::UpdateResults()
{
    m_item.SetOptions(m_context.ProjektOptions);
    const bool calculated = m_item.CalculateForBuilding(m_defaultArea, m_building);
    ShowResults(calculated, EnergyNumber(m_item.GetAreaScaledValue(m_defaultArea), 6) + QStringLiteral(" kWh/a"));
    if (calculated) {
        m_ui->VentEnergy->setText(DisplayFixed(m_item.VentEnergy, 3));
        m_ui->AirCanalHeatingLosses->setText(DisplayFixed(m_item.AirCanalHeatingLosses, 3));
    } else {
        m_ui->VentEnergy->clear();
        m_ui->AirCanalHeatingLosses->clear();
    }
    // Rewrites the existing lines instead of rebuilding them, so the selected cooler stays
    // selected after each recalculation.
    m_coolers->FillList(false);
    FillConsumptionList(m_ui->ConsumptionsList, m_item.EnergyConsumptions, m_context.ProjektOptions, m_item.Area);
}

void TCoolingEnergyForm::OKButtonClick()
{
    // The name is taken first. A cooler filled in but not yet added is then put into an empty
    // list, so that ReadAndCheck already sees it; if either step refuses, the dialog stays open.
    TakeName(true);
    if (m_coolers->TakeEditedOnOk(m_ui->StatusBar) && ReadAndCheck())
        accept();
}
