/*
 * Collects the inputs of a photovoltaic system, asks the PVGIS service for its yield and shows the
 * figures and charts. ShowInputs and ReadInputs are counterparts that carry the record to the
 * controls and back, with the flags split over several combos and radio buttons. Calculate and OK
 * both run ReadInputs and then Query, and go no further if an input is refused. The record passed
 * in is written directly, so a caller that wants to be able to drop the changes hands over a copy.
 * UpdateControls switches between the grid and off-grid pages.
 */
#include "PVGISForm.h"

#include "EnergyFormSupport.h"
#include "ui_PVGISForm.h"

#include "app/startup/ProjectObjects.h"
#include "climate/ChartData.h"
#include "climate/ClimateContext.h"
#include "climate/PVGIS.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"
#include "storage/WebServices.h"
#include "ui/charts/ChartDataView.h"
#include "ui/projekt/ProjektDataForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtCharts/QChartView>

namespace {

// Returns false in every case, so ReadInputs can report a fault and leave in one statement. The
// index picks the language text: 0 peak power, 1 loss, 2 slope, 3 azimuth, 4 position, 5 battery,
// 6 cut-off, 7 consumption.
bool PVGISInputError(QWidget *owner, int index)
{
    ShowMessageBox(owner, Tr(QStringLiteral("IDS_PVGISINPUTERROR+%1").arg(index)), MB_ICONEXCLAMATION | MB_OK);
    return false;
}

} // namespace

TPVGISForm::TPVGISForm(QWidget *owner, TPVGIS &record)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TPVGISForm), m_record(record),
      m_progress(this, QStringLiteral("IDS_PVGISREQUEST"))
{
    m_ui->setupUi(this);
    FinishForm();
    // The tabs are hidden because the system type chooses the page, in UpdateControls.
    m_ui->InputPages->tabBar()->hide();
    m_ui->ResultPages->tabBar()->hide();
    m_charts[0] = CreateChartDataView(m_ui->Chart1Panel, "Chart1");
    m_charts[1] = CreateChartDataView(m_ui->Chart2Panel, "Chart2");
    m_charts[2] = CreateChartDataView(m_ui->Chart3Panel, "Chart3");
    m_charts[3] = CreateChartDataView(m_ui->Chart4Panel, "Chart4");
    // The note names the service and links its web page (a setting).
    const QString page = PVGISServiceSettings::FromRegistry().WebPage;
    // The label's text becomes HTML, so its own words and the address are escaped. The
    // three-argument form of arg replaces the markers in one pass; chained calls could take a
    // "%20" inside the address for a marker.
    m_ui->PVGISNote->setTextFormat(Qt::RichText);
    m_ui->PVGISNote->setText(QStringLiteral("<i>%1 <a href=\"%2\">%3</a></i>")
                                 .arg(m_ui->PVGISNote->text().toHtmlEscaped(), page.toHtmlEscaped(), page.toHtmlEscaped()));
    // Filled before the signals are connected, so loading the record starts no handler.
    ShowInputs();
    ShowResults();
    for (QComboBox *c : {m_ui->SystemType, m_ui->BuildingMode, m_ui->Mechanism})
        connect(c, &QComboBox::currentIndexChanged, this, &TPVGISForm::UpdateControls);
    for (QRadioButton *r : {m_ui->OptimalSlop, m_ui->GivedSlop, m_ui->OptimalAzimut, m_ui->GivedAzimut})
        connect(r, &QRadioButton::toggled, this, &TPVGISForm::UpdateControls);
    connect(m_ui->CalculateButton, &QPushButton::clicked, this, &TPVGISForm::CalculateButtonClick);
    connect(m_ui->OkButton, &QPushButton::clicked, this, &TPVGISForm::OkButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->ModifyGPSPosButton, &QPushButton::clicked, this, &TPVGISForm::ModifyGPSPosButtonClick);
    // The position belongs to the project data, so without an open project there is nothing to
    // edit. The click handler tests the same again.
    m_ui->ModifyGPSPosButton->setEnabled(CurrentProjektData() && Program().Project);
    m_ui->CalculateButton->setDefault(true);
    // UpdateControls returns early until this is set, so its first real run is the call below.
    m_ready = true;
    UpdateControls();
}

// Defined where the Ui class is complete, as unique_ptr needs to delete it.
TPVGISForm::~TPVGISForm() = default;

void TPVGISForm::ShowInputs()
{
    const TPVGIS &r = m_record;
    m_ui->GPSPos->setText(GeoPositionText(r.Latitude, r.Longitude));
    m_ui->Database->setCurrentIndex(r.DatabaseIndex);
    m_ui->SystemType->setCurrentIndex(r.SystemMode == TPVGIS::OffGrid ? 1 : 0);
    m_ui->PVTechnology->setCurrentIndex(r.PVTechnologyIndex);
    m_ui->PeakPower->setText(EnergyNumber(r.PeakPower, 5));
    m_ui->SystemLoss->setText(EnergyNumber(r.SystemLoss, 4));
    // Fixed clear gives entry 0, Fixed alone 1, and Fixed with BuildingIntegrated 2. ReadInputs
    // turns the entries back into the same flags, so the two must change together.
    m_ui->BuildingMode->setCurrentIndex(!(r.Flags & TPVGIS::Fixed) ? 0 : (r.Flags & TPVGIS::BuildingIntegrated) ? 2 : 1);
    m_ui->Mechanism->setCurrentIndex((r.Flags & TPVGIS::InclinedAxis) ? 1 : (r.Flags & TPVGIS::TwoAxis) ? 2 : 0);
    (r.Flags & TPVGIS::OptimiseSlope ? m_ui->OptimalSlop : m_ui->GivedSlop)->setChecked(true);
    m_ui->Slop->setText(EnergyNumber(r.Slop, 4));
    (r.Flags & TPVGIS::OptimiseAngles ? m_ui->OptimalAzimut : m_ui->GivedAzimut)->setChecked(true);
    // The azimuth boxes are editable combos, so a number that isn't one of their entries goes in
    // as text.
    m_ui->Azimut->setEditText(EnergyNumber(r.Azimut, 4));
    m_ui->PeakPower2->setText(EnergyNumber(r.OffGridPeakPower, 5));
    m_ui->Slop2->setText(EnergyNumber(r.OffGridSlop, 4));
    m_ui->Azimut2->setEditText(EnergyNumber(r.OffGridAzimut, 4));
    m_ui->BatterySize->setText(EnergyNumber(r.BatterySize, 5));
    m_ui->CutOff->setText(EnergyNumber(r.CutOff, 5));
    m_ui->ConsumptionDay->setText(EnergyNumber(r.ConsumptionDay, 5));
}

// Writes each value to the record before testing it, so after false the record may hold some new
// values and a refused one. Callers must not query with it then. Just the fields of the chosen
// system type are read; those of the other type keep their values.
bool TPVGISForm::ReadInputs()
{
    TPVGIS &r = m_record;
    try {
        // The flags are built anew from the controls, since the code below only adds bits. An
        // off-grid system leaves them all clear.
        r.Flags = 0;
        // No selection (-1) is stored as entry 0, which keeps the index usable.
        r.DatabaseIndex = qint16(std::max(0, m_ui->Database->currentIndex()));
        r.SystemMode = m_ui->SystemType->currentIndex() == 1 ? TPVGIS::OffGrid : TPVGIS::Grid;
        if (r.SystemMode == TPVGIS::Grid) {
            r.PVTechnologyIndex = qint16(std::max(0, m_ui->PVTechnology->currentIndex()));
            r.PeakPower = ReadField(m_ui->PeakPower, PV_ANY);
            // Written as a negated comparison so that a NaN is refused too, which "PeakPower <= 0"
            // would let through.
            if (!(r.PeakPower > 0))
                return PVGISInputError(this, 0);
            r.SystemLoss = ReadField(m_ui->SystemLoss, PV_ANY);
            // Both ends are excluded: 14 passes, while 0 and 100 are refused.
            if (!(r.SystemLoss > 0 && r.SystemLoss < 100))
                return PVGISInputError(this, 1);
            if (m_ui->BuildingMode->currentIndex() == 1)
                r.Flags |= TPVGIS::Fixed;
            else if (m_ui->BuildingMode->currentIndex() == 2)
                r.Flags |= TPVGIS::Fixed | TPVGIS::BuildingIntegrated;
            if (m_ui->Mechanism->currentIndex() == 1)
                r.Flags |= TPVGIS::InclinedAxis;
            else if (m_ui->Mechanism->currentIndex() == 2)
                r.Flags |= TPVGIS::TwoAxis;
            // An optimised slope leaves the typed Slop in the record unchanged, so it is there
            // again when the user returns to a given slope.
            if (m_ui->OptimalSlop->isChecked())
                r.Flags |= TPVGIS::OptimiseSlope;
            else {
                r.Slop = ReadField(m_ui->Slop, PV_ANY);
                // Both ends are allowed here, 0 as well as 90.
                if (r.Slop < 0 || r.Slop > 90)
                    return PVGISInputError(this, 2);
            }
            if (m_ui->OptimalAzimut->isChecked())
                r.Flags |= TPVGIS::OptimiseAngles;
            else {
                // Goes through AzimuthOfText and not ReadField, because the box offers choices
                // besides typed numbers.
                r.Azimut = AzimuthOfText(m_ui->Azimut->currentText());
                if (r.Azimut < -180 || r.Azimut > 180)
                    return PVGISInputError(this, 3);
            }
        } else {
            r.OffGridPeakPower = ReadField(m_ui->PeakPower2, PV_ANY);
            if (!(r.OffGridPeakPower > 0))
                return PVGISInputError(this, 0);
            r.BatterySize = ReadField(m_ui->BatterySize, PV_ANY);
            if (!(r.BatterySize > 0))
                return PVGISInputError(this, 5);
            r.CutOff = ReadField(m_ui->CutOff, PV_ANY);
            if (!(r.CutOff > 0 && r.CutOff < 100))
                return PVGISInputError(this, 6);
            r.ConsumptionDay = ReadField(m_ui->ConsumptionDay, PV_ANY);
            if (!(r.ConsumptionDay > 0))
                return PVGISInputError(this, 7);
            r.OffGridSlop = ReadField(m_ui->Slop2, PV_ANY);
            if (r.OffGridSlop < 0 || r.OffGridSlop > 90)
                return PVGISInputError(this, 2);
            r.OffGridAzimut = AzimuthOfText(m_ui->Azimut2->currentText());
            if (r.OffGridAzimut < -180 || r.OffGridAzimut > 180)
                return PVGISInputError(this, 3);
        }
    } catch (const Exception &e) {
        // Text that ReadField can't accept arrives here as an exception, and its message is shown
        // as it is.
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    // Latitude and longitude both 0 count as no position. One of them may be 0, so a place on the
    // equator is accepted. The test applies to both system types.
    if (r.Latitude == 0 && r.Longitude == 0)
        return PVGISInputError(this, 4);
    return true;
}

void TPVGISForm::ShowResults()
{
    const TPVGIS &r = m_record;
    // Follows the record's system type, while the visible page follows the combo. After a change
    // of the combo the other page shows new figures only once Calculate has run.
    if (r.SystemMode == TPVGIS::Grid) {
        m_ui->EnergyProduction->setText(EnergyNumber(r.EnergyProduction, 5) + QStringLiteral(" kWh"));
        m_ui->Variability->setText(EnergyNumber(r.Variability, 4) + QStringLiteral(" kWh"));
        m_ui->TotalLoss->setText(EnergyNumber(r.TotalLoss, 4) + QStringLiteral(" %"));
        m_ui->Irradiation->setText(EnergyNumber(r.Irradiation, 5) + QStringLiteral(" kWh/m²"));
        // Optimising the angles covers the slope as well: OptimiseAngles shows both calculated
        // values, OptimiseSlope alone shows just the slope.
        const bool slope = r.Flags & (TPVGIS::OptimiseSlope | TPVGIS::OptimiseAngles);
        const bool azimuth = r.Flags & TPVGIS::OptimiseAngles;
        m_ui->CalcedSlop->setVisible(slope);
        m_ui->CalcedSlopLabel->setVisible(slope);
        m_ui->CalcedSlop->setText(EnergyNumber(r.CalcedSlop, 4) + QChar(0x00B0));
        m_ui->CalcedAzimut->setVisible(azimuth);
        m_ui->CalcedAzimutLabel->setVisible(azimuth);
        m_ui->CalcedAzimut->setText(EnergyNumber(r.CalcedAzimut, 4) + QChar(0x00B0));
        // Without a yield the charts keep what they showed.
        if (r.EnergyProduction > 0)
            ShowChartData(m_charts[0]->chart(), PVGISGridChart(r));
    } else {
        m_ui->EnergyProduction2->setText(EnergyNumber(r.EnergyProduction, 5) + QStringLiteral(" kWh"));
        m_ui->NotCapturedEnergy->setText(EnergyNumber(r.NotCapturedEnergy, 5) + QStringLiteral(" kWh"));
        m_ui->EnergyDeficit->setText(EnergyNumber(r.EnergyDeficit, 5) + QStringLiteral(" kWh"));
        // The three charts depend on a yield, as for the grid system; a record not yet calculated
        // draws nothing.
        if (r.EnergyProduction > 0) {
            ShowChartData(m_charts[1]->chart(), PVGISOffGridEnergyChart(r));
            ShowChartData(m_charts[2]->chart(), PVGISBatteryChart(r));
            ShowChartData(m_charts[3]->chart(), PVGISChargeStateChart(r));
        }
    }
}

// Counts from 1 like the chart names, so Chart(4) is m_charts[3]; numbers outside 1 to 4 give
// null.
QChart *TPVGISForm::Chart(int n) const
{
    return n >= 1 && n <= 4 ? m_charts[n - 1]->chart() : nullptr;
}

void TPVGISForm::UpdateControls()
{
    if (!m_ready)
        return;
    // Entry 0 is the mounting that isn't fixed: it offers the mechanism and hides the azimuth.
    // With the two-axis mechanism the slope is hidden as well, whereas a fixed mounting shows both
    // angles.
    const int mounting = m_ui->BuildingMode->currentIndex();
    m_ui->MechanismPanel->setVisible(mounting == 0);
    m_ui->SlopGroupBox->setVisible(!(mounting == 0 && m_ui->Mechanism->currentIndex() == 2));
    m_ui->Slop->setEnabled(m_ui->GivedSlop->isChecked());
    m_ui->SlopLabel->setEnabled(m_ui->GivedSlop->isChecked());
    m_ui->AzimutGroupBox->setVisible(mounting != 0);
    m_ui->Azimut->setEnabled(m_ui->GivedAzimut->isChecked());
    const bool offGrid = m_ui->SystemType->currentIndex() == 1;
    m_ui->InputPages->setCurrentWidget(offGrid ? m_ui->OffGridInputSheet : m_ui->GridInputSheet);
    m_ui->ResultPages->setCurrentWidget(offGrid ? m_ui->OffGridResultSheet : m_ui->GridResultSheet);
}

// The settings are read for each request, so a change to them takes effect without reopening the
// dialog. The progress object is a member and therefore outlives the call that watches through it.
void TPVGISForm::Query()
{
    PVGISServiceSettings service = PVGISServiceSettings::FromRegistry();
    service.Watch = &m_progress;
    const TProgramOptions *options = Program().ProgramOptions;
    m_record.Query(ProgramClimate().PVGISResults, service, ProxyFromOptions(options));
}

void TPVGISForm::ModifyGPSPosButtonClick()
{
    TProjektData *data = CurrentProjektData();
    if (!data || !Program().Project)
        return;
    // The project data dialog works on a copy, so cancelling it leaves the project as it was.
    TProjektData edited = *data;
    if (!RunProjektDataForm(this, edited))
        return;
    *data = edited;
    // Saved to the project at once, so the new position stays even if this dialog is cancelled
    // afterwards. The results shown still belong to the old position until the next query.
    data->SaveToProject(*Program().Project, true);
    m_record.SetPosition(data->GetGPSPos());
    m_ui->GPSPos->setText(GeoPositionText(m_record.Latitude, m_record.Longitude));
}

void TPVGISForm::CalculateButtonClick()
{
    if (!ReadInputs())
        return;
    Query();
    ShowResults();
}

void TPVGISForm::OkButtonClick()
{
    if (!ReadInputs())
        return;
    // Asks again even after Calculate, because the inputs may have changed since; the accepted
    // record then has results for its own inputs.
    Query();
    accept();
}

