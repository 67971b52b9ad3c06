/*
 * Edits a solar, wind or other gain, or a loss, under one of two calculation modes. Input changes
 * reach ValueChanged, which runs Read to fill the item, UpdateControls to show the matching pages
 * and decide whether OK is allowed, and ShowResults to calculate. The energy source and its factor
 * take a way of their own through EnergySourceTypeChange, which ends in ValueChanged. Read
 * rebuilds the item's flags from the current page and radio buttons, so the visible choice decides
 * the kind of item. The item is the caller's object and changes while the dialog is open.
 */
#include "SolarEnergyForm.h"

#include "EnergyFormSupport.h"
#include "PVGISForm.h"
#include "ui_SolarEnergyForm.h"

#include "app/startup/ProjectObjects.h"
#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SimpleCollector.h"
#include "energy/systems/SolarEnergyItem.h"
#include "model/buildings/EnergyBuilding.h"
#include "energy/systems/StokerItem.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// Returns a reference, so a runner can be assigned through it; PVGISCalcButtonClick uses that
// runner in place of the real dialog when it is set. The Holder type is local, so other code can't
// name it to ask for the same slot.
PVGISDialogRunner &PVGISDialogHook()
{
    struct Holder {
        PVGISDialogRunner Run;
    };
    return Program().Slot<Holder>().Run;
}

namespace {

int SolarNorm(const ProjectContext &c)
{
    return EnergyCalculationNorm(c.ProjektOptions);
}

} // namespace

// Loads the item into the controls, connects them and then runs the handlers once. The building
// and the item are references and must outlive the dialog; the context is copied.
TSolarEnergyForm::TSolarEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea,
                                   TSolarEnergyItem &item, int position, const ProjectContext &context)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TSolarEnergyForm), m_building(building), m_defaultArea(defaultArea),
      m_item(item), m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    ShowSystemNameInTitle(*this, item.Name);
    using S = TSolarEnergyItem;
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    m_ui->ByPVGIS->setChecked(item.Flags & S::Photovoltaic);
    // With neither flag set the yield comes from PVGIS, so that choice needs no flag of its own.
    // Read stores it the same way.
    if (item.Flags & S::SimplePVCalc)
        m_ui->PVCalcSimple->setChecked(true);
    else if (item.Flags & S::GivenYield)
        m_ui->PVCalcGived->setChecked(true);
    else
        m_ui->PVCalcPVGIS->setChecked(true);
    m_ui->SystemName->setText(item.Name);
    m_ui->Description->setPlainText(item.Description);
    m_ui->ZonesFrame->Init(building.ZoneSource(), context.Project, &item, building.SumPartSystemArea(item.Kind, position),
                           true, item.Mode, [this](quint32) { ValueChanged(); });
    m_ui->ZonesFrame->FillTrees(position);
    m_ui->ZonesFrame->ShowDefaultArea(m_defaultArea);
    m_ui->UsingFlag->setChecked(item.UsingFlag != 0);
    (item.Flags & S::Loss ? m_ui->TypeLoss : m_ui->TypeProfit)->setChecked(true);
    // The order decides when several flags are set: photovoltaic comes before wind and wind before
    // loss. An item with none of them is shown as another gain.
    if (item.Flags & S::Photovoltaic)
        m_ui->Type2PV->setChecked(true);
    else if (item.Flags & S::Wind)
        m_ui->Type2Wind->setChecked(true);
    else if (item.Flags & S::Loss)
        m_ui->Type2Loss->setChecked(true);
    else
        m_ui->Type2Other->setChecked(true);
    m_ui->Energy->setText(EnergyNumber(item.Energy));
    // The four edits on different pages show the one OriginalEnergy; Read takes it from the edit
    // of the chosen type.
    for (QLineEdit *e : {m_ui->GivedPVProduction, m_ui->OriginalEnergy, m_ui->OriginalEnergy2, m_ui->OriginalEnergyWind})
        e->setText(EnergyNumber(item.OriginalEnergy));
    const int norm = SolarNorm(context);
    FillEnergySourceCombo(m_ui->EnergySourceType, norm);
    FillEnergySourceCombo(m_ui->EnergySourceType2, norm);
    SelectEnergySourceInCombo(m_ui->EnergySourceType, item.EnergySourceType, norm);
    SelectEnergySourceInCombo(m_ui->EnergySourceType2, item.EnergySourceType, norm);
    m_ui->EnergySumCheckBox->setChecked(item.Flags & S::InSums);
    // The stored number is the list index plus 5: 7 selects entry 2, and anything up to 4, such as
    // the 0 that Read stores for no choice, selects nothing.
    m_ui->ToSumSystemType->setCurrentIndex(item.ToSumSystemType > 4 ? item.ToSumSystemType - 5 : -1);
    // Without panel tables the lists stay empty. Read makes the same test, so the item's panel
    // values aren't overwritten from empty controls.
    if (const TSimpleCollector *tables = SimpleCollectorTables(); tables && !tables->Panel.IsEmpty()) {
        m_ui->PeakPower->setText(EnergyNumber(item.SimplePV.PeakPower));
        for (qint16 a : tables->Panel.PanelCompassChoices())
            m_ui->Compass->addItem(TSimpleSolarPanel::GetPanelCompassText(a));
        for (qint16 g : tables->Panel.PanelGradientChoices())
            m_ui->Gradient->addItem(TSimpleSolarPanel::GetPanelGradientText(g));
        m_ui->Compass->setCurrentIndex(tables->Panel.PanelCompassChoice(item.SimplePV.Compass));
        m_ui->Gradient->setCurrentIndex(tables->Panel.PanelGradientChoice(item.SimplePV.Gradient));
    }

    for (QLineEdit *e : {m_ui->OriginalEnergy, m_ui->PeakPower, m_ui->OriginalEnergy2, m_ui->OriginalEnergyWind,
                         m_ui->Energy, m_ui->GivedPVProduction, m_ui->SystemName})
        connect(e, &QLineEdit::editingFinished, this, &TSolarEnergyForm::ValueChanged);
    // Choosing a radio button toggles two of them, the new one on and the old one off. Reacting
    // just to the one switched on gives a single update.
    for (QRadioButton *r : {m_ui->TypeProfit, m_ui->TypeLoss, m_ui->Type2PV, m_ui->Type2Wind, m_ui->Type2Other,
                            m_ui->Type2Loss, m_ui->PVCalcSimple, m_ui->PVCalcPVGIS, m_ui->PVCalcGived})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ValueChanged();
        });
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_ui->ByPVGIS), static_cast<QAbstractButton *>(m_ui->EnergySumCheckBox)})
        connect(b, &QAbstractButton::toggled, this, &TSolarEnergyForm::ValueChanged);
    for (QComboBox *c : {m_ui->Compass, m_ui->Gradient, m_ui->EnergySourceType2, m_ui->ToSumSystemType})
        connect(c, &QComboBox::activated, this, &TSolarEnergyForm::ValueChanged);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this, &TSolarEnergyForm::ValueChanged);
    // The source and its factor don't go straight to ValueChanged, because the factor has to be
    // settled before the calculation.
    connect(m_ui->EnergySourceType, &QComboBox::activated, this, [this] { EnergySourceTypeChange(true); });
    connect(m_ui->e, &QLineEdit::editingFinished, this, [this] { EnergySourceTypeChange(true); });
    // The mode goes into the item here, as Read looks at the combo and doesn't store it.
    connect(m_ui->CalcMode, &QComboBox::currentIndexChanged, this, [this](int entry) {
        m_item.Mode = qint16(entry);
        m_ui->ZonesFrame->SetAreaMode(entry);
        ValueChanged();
    });
    connect(m_ui->PVGISCalcButton, &QPushButton::clicked, this, &TSolarEnergyForm::PVGISCalcButtonClick);
    connect(m_ui->PVGISCalcButton2, &QPushButton::clicked, this, &TSolarEnergyForm::PVGISCalcButtonClick);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &TSolarEnergyForm::OKButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    // The 2006 rules' value page unless the item is calculated.
    m_ui->PageControl1->setCurrentWidget(item.Flags & S::Calculated || item.Mode > 0 ? m_ui->CalculatedTabSheet
                                                                                       : m_ui->SimpleTabSheet);
    m_ready = true;
    // The factor edit is still empty at this point. Passing false keeps EnergySourceTypeChange
    // from reading it, so the stored factor of the item survives and is shown instead.
    ValueChanged();
    EnergySourceTypeChange(false);
}

// Defined where the Ui class is complete, as unique_ptr needs to delete it.
TSolarEnergyForm::~TSolarEnergyForm() = default;

// Raises an exception on a value it can't accept. The fields read before that are already in the
// item by then, but the flags are gathered in a local and stored at the end, so they keep their
// former state.
void TSolarEnergyForm::Read()
{
    using S = TSolarEnergyItem;
    m_ui->ZonesFrame->ReadAreas(m_item.SystemArea, m_item.TotalArea);
    m_item.UsingFlag = m_ui->UsingFlag->isChecked() ? 1 : 0;
    qint16 flags = 0;
    const int norm = SolarNorm(m_context);
    if (m_ui->CalcMode->currentIndex() == 0) {
        if (m_ui->TypeLoss->isChecked())
            flags |= S::Loss;
        // On the simple page the energy is typed directly, and OriginalEnergy keeps its value. The
        // other page sets Calculated, which also makes the dialog open on that page next time.
        if (m_ui->PageControl1->currentWidget() == m_ui->SimpleTabSheet) {
            m_item.Energy = ReadField(m_ui->Energy, PV_ANY);
        } else {
            flags |= S::Calculated;
            m_item.OriginalEnergy = ReadField(m_ui->OriginalEnergy, PV_ANY);
            if (m_ui->EnergySumCheckBox->isChecked())
                flags |= S::InSums;
            if (m_ui->ByPVGIS->isChecked()) {
                flags |= S::Photovoltaic;
                // The PVGIS yield replaces the number just read from the edit, which has a
                // read-only look while the box is ticked.
                m_item.OriginalEnergy = m_item.PVGIS.EnergyProduction;
            }
        }
        // Just a loss can name a system to be added to. The first entry is stored as 5, which
        // leaves 0 free to mean none; the constructor subtracts the 5 again.
        m_item.ToSumSystemType = 0;
        if ((flags & S::Loss) && m_ui->ToSumSystemType->currentIndex() >= 0)
            m_item.ToSumSystemType = qint16(m_ui->ToSumSystemType->currentIndex() + 5);
    } else if (m_ui->Type2PV->isChecked()) {
        flags |= S::Photovoltaic;
        if (m_ui->PVCalcSimple->isChecked()) {
            flags |= S::SimplePVCalc;
            if (const TSimpleCollector *tables = SimpleCollectorTables(); tables && !tables->Panel.IsEmpty()) {
                m_item.SimplePV.PeakPower = ReadField(m_ui->PeakPower, PV_NONNEGATIVE);
                const int c = m_ui->Compass->currentIndex(), g = m_ui->Gradient->currentIndex();
                // With nothing selected (-1) 180 and 0 are stored, since the tables can't turn a
                // missing choice into an angle.
                m_item.SimplePV.Compass = c < 0 ? 180 : tables->Panel.GetPanelCompassFromChoice(c);
                m_item.SimplePV.Gradient = g < 0 ? 0 : tables->Panel.GetPanelGradientFromChoice(g);
                // Calculates from the three values above, so they must be set first; the yield on
                // the next line is its result.
                m_item.SimplePV.Calculate();
                m_item.OriginalEnergy = m_item.SimplePV.EnergyProduction;
            }
        } else if (m_ui->PVCalcPVGIS->isChecked()) {
            m_item.OriginalEnergy = m_item.PVGIS.EnergyProduction;
        } else {
            flags |= S::GivenYield;
            m_item.OriginalEnergy = ReadField(m_ui->GivedPVProduction, PV_ANY);
        }
        // Holds for the three ways of giving the yield: photovoltaic energy is counted as
        // electric, whatever source was chosen before.
        m_item.EnergySourceType = EnergySource::Electric;
    } else if (m_ui->Type2Wind->isChecked()) {
        flags |= S::Wind;
        m_item.OriginalEnergy = ReadField(m_ui->OriginalEnergyWind, PV_ANY);
    } else if (m_ui->Type2Other->isChecked()) {
        flags |= S::Calculated;
        m_item.OriginalEnergy = ReadField(m_ui->OriginalEnergy2, PV_ANY);
        m_item.EnergySourceType = EnergySource::Electric;
    } else {
        // What remains is the loss type, the one type in this mode whose source the user picks. If
        // none is selected the item keeps its source, and UpdateControls blocks OK.
        flags |= S::Calculated | S::Loss;
        m_item.OriginalEnergy = ReadField(m_ui->OriginalEnergy2, PV_ANY);
        if (m_ui->EnergySourceType2->currentIndex() >= 0)
            m_item.EnergySourceType = qint16(EnergySourceFromCombo(m_ui->EnergySourceType2, norm));
    }
    m_item.Flags = flags;
}

// Does nothing before m_ready, as the constructor's own changes to tabs and combos would otherwise
// be read back too early. A refused value is reported, and the refresh still runs with what the
// item holds.
void TSolarEnergyForm::ValueChanged()
{
    if (!m_ready)
        return;
    m_ui->StatusBar->clear();
    try {
        Read();
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
    }
    UpdateControls();
    ShowResults();
}

// Also decides whether the input is complete. It relies on Read having run, because in mode 0 it
// tests the item's energy source and not the combo.
void TSolarEnergyForm::UpdateControls()
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    QTabWidget *pages = m_ui->PageControl1;
    auto show = [pages](QWidget *page, bool on) { SetPageShown(pages, page, on); };
    bool ok = true;
    if (tnm) {
        // The simple page needs no source, since its energy is typed directly; the calculated page
        // needs one that is 0 or more.
        ok = pages->currentWidget() == m_ui->SimpleTabSheet || m_item.EnergySourceType >= 0;
        m_ui->ToSumSystemPanel->setVisible(m_ui->TypeLoss->isChecked());
        SetEditReadOnlyLook(m_ui->OriginalEnergy, m_ui->ByPVGIS->isChecked());
        show(m_ui->SimpleTabSheet, true);
        show(m_ui->CalculatedTabSheet, true);
        show(m_ui->PVTabSheet, false);
        show(m_ui->WindTabSheet, false);
        show(m_ui->ProfitTabSheet, false);
    } else {
        // In this mode a missing source matters for a loss alone, because Read sets the electric
        // source for photovoltaic and other gains.
        ok = !(m_ui->Type2Loss->isChecked() && m_ui->EnergySourceType2->currentIndex() < 0);
        m_ui->ToSumSystemPanel->hide();
        show(m_ui->SimpleTabSheet, false);
        show(m_ui->CalculatedTabSheet, false);
        show(m_ui->PVTabSheet, m_ui->Type2PV->isChecked());
        show(m_ui->WindTabSheet, m_ui->Type2Wind->isChecked());
        // Other gains and losses share a page, and the label or panel inside it tells them apart.
        show(m_ui->ProfitTabSheet, m_ui->Type2Other->isChecked() || m_ui->Type2Loss->isChecked());
        m_ui->SimplePVPanel->setVisible(m_ui->PVCalcSimple->isChecked());
        m_ui->PVGISPanel->setVisible(m_ui->PVCalcPVGIS->isChecked());
        m_ui->GivedPVPanel->setVisible(m_ui->PVCalcGived->isChecked());
        m_ui->ProfitLabel->setVisible(m_ui->Type2Other->isChecked());
        m_ui->LossPanel->setVisible(m_ui->Type2Loss->isChecked());
    }
    m_ui->TypeRadioGroup->setVisible(tnm);
    m_ui->Type2->setVisible(!tnm);
    m_ui->ResultPanel->setVisible(true);
    // Written only to an empty status bar, so a message from Read isn't covered by this one.
    if (!ok && m_ui->StatusBar->text().isEmpty())
        m_ui->StatusBar->setText(Tr(QStringLiteral("IDS_SOLARENERGYNOSOURCE")));
    // OKButtonClick asks the button for this state, so it carries the result of the check as well
    // as the look.
    m_ui->OKButton->setEnabled(ok);
}

void TSolarEnergyForm::ShowResults()
{
    // Calculates on every call, so the labels below belong to the item's present values. A false
    // result empties the primary energy labels so that old numbers don't stay beside new inputs.
    const bool calculated = m_item.CalculateForBuilding(m_defaultArea, m_building, m_context.ProjektOptions);
    // Photovoltaic items show the PVGIS yield in this edit, so a new PVGIS result appears without
    // being typed.
    if (m_item.Flags & TSolarEnergyItem::Photovoltaic)
        m_ui->OriginalEnergy->setText(EnergyNumber(m_item.PVGIS.EnergyProduction));
    if (calculated) {
        m_ui->SpecificPrimerEnergy->setText(EnergySpecificText(m_item.SpecificPrimerEnergy));
        m_ui->Sus->setText(EnergySpecificText(m_item.Sus));
        const double p = m_item.GetAreaScaledValue(m_defaultArea);
        // A gain (negative) stays in kWh/a.
        m_ui->PrimerEnergy->setText(p < 0 ? EnergyNumber(p) + QStringLiteral(" kWh/a") : EnergyTotalText(p));
    } else {
        m_ui->SpecificPrimerEnergy->clear();
        m_ui->PrimerEnergy->clear();
    }
    // The two yields are shown whether or not the calculation succeeded, as they come from their
    // own records.
    m_ui->SimplePVProduction->setText(EnergyNumber(m_item.SimplePV.EnergyProduction) + QStringLiteral(" kWh/a"));
    m_ui->PVGISProduction->setText(EnergyNumber(m_item.PVGIS.EnergyProduction) + QStringLiteral(" kWh/a"));
}

// Settles the source and its primary energy factor, then starts the general update. The argument
// tells whether the user made the change; without it, a factor stored for a unique source is shown
// and not read.
void TSolarEnergyForm::EnergySourceTypeChange(bool fromControl)
{
    const int norm = SolarNorm(m_context);
    const int source = m_ready ? EnergySourceFromCombo(m_ui->EnergySourceType, norm) : -1;
    // No source is selected: the factor can't be edited and the item keeps its former source and
    // factor.
    if (source < 0) {
        SetEditReadOnlyLook(m_ui->e, true);
        return;
    }
    m_item.EnergySourceType = qint16(source);
    const bool unique = IsUniqueEnergySource(source);
    try {
        // A unique source has a factor typed by the user, while the others take theirs from the
        // calculation norm. Switching from a unique source to another thus replaces the typed
        // factor.
        if (unique && fromControl)
            m_item.PrimerEnergyMultiplier = ReadField(m_ui->e, PV_NONNEGATIVE);
        else if (!unique)
            m_item.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(source, norm, 0);
        // Not reached when the typed factor is refused: the user's text then stays in the edit and
        // the item keeps its earlier factor.
        m_ui->e->setText(EnergyNumber(m_item.PrimerEnergyMultiplier));
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
    }
    SetEditReadOnlyLook(m_ui->e, !unique);
    ValueChanged();
}

void TSolarEnergyForm::PVGISCalcButtonClick()
{
    // Works on a copy because the PVGIS dialog writes to its record even for inputs it then
    // refuses. The item receives the record only after OK.
    TPVGIS record = m_item.PVGIS;
    if (const TProjektData *data = CurrentProjektData())
        record.SetPosition(data->GetGPSPos());
    bool ok = false;
    if (PVGISDialogHook())
        ok = PVGISDialogHook()(this, record);
    else {
        TPVGISForm form(this, record);
        ok = form.RunPlaced() == QDialog::Accepted;
    }
    if (ok)
        m_item.PVGIS = record;
    // Brings the new yield into OriginalEnergy through Read and calculates again. After a
    // cancelled dialog it runs with the old record.
    ValueChanged();
}

void TSolarEnergyForm::OKButtonClick()
{
    m_item.Name = m_ui->SystemName->text();
    m_item.Description = m_ui->Description->toPlainText();
    m_item.UsingFlag = m_ui->UsingFlag->isChecked() ? 1 : 0;
    m_ui->StatusBar->clear();
    // A refused value leaves the dialog open with its message in the status bar.
    if (!ReadIntoStatus(m_ui->StatusBar, [this] { Read(); }))
        return;
    // Run again because Read may have changed the source; the button's state just below then
    // reflects the values being accepted and not those of an earlier update.
    UpdateControls();
    if (!m_ui->OKButton->isEnabled())
        return;
    ShowResults();
    using S = TSolarEnergyItem;
    // A notice that doesn't stop the dialog, since accept follows. It can arise in mode 0 alone:
    // in the other mode a gain with Calculated has already been given the electric source by Read.
    if ((m_item.Flags & S::Calculated) && !(m_item.Flags & S::Loss) && m_item.EnergySourceType == EnergySource::Regenerative)
        ShowMessageBox(this, Tr(QStringLiteral("IDS_PROFITCANNOTREGENERATIVE")), MB_ICONEXCLAMATION | MB_OK);
    accept();
}

// The Cancel button's QDialog::reject and the Escape key both arrive here by the virtual call.
// Unless the user confirms, the dialog stays open.
void TSolarEnergyForm::reject()
{
    // A cancelled dialog asks before its changes are discarded.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}
