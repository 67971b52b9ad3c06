/*
 * Shows one TTermicZone in a dialog and writes the controls back to the same object when OK is
 * pressed. The constructor builds the widgets, puts the zone selection frame into its placeholder,
 * adapts page, labels and title to the zone's type and then calls LoadControls. OkButtonClick
 * closes the dialog only if ApplyControls could read the rates. RunThermicZoneForm wraps this into
 * one call; the form holds references to the zone and the building, so both must outlive it.
 */
#include "ThermicZoneForm.h"

#include "SelectOnlyZonesFrame.h"
#include "ui_ThermicZoneForm.h"

#include "app/dialogs/AirChangeTableForms.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "energy/zones/ZoneArea.h"
#include "energy/zones/ZoneTypes.h"
#include "storage/ProjektOptions.h"

#include <QVBoxLayout>

#include <array>

// The help page follows the zone's type: 301 for HeatBalanceZone, 300 for the others.
TThermicZoneForm::TThermicZoneForm(QWidget *owner, TTermicZone &zone, Building &building,
                                   const ProjectContext &context, int position)
    : TKVDialog(owner, zone.Type == TTermicZone::HeatBalanceZone ? HeatBalanceZoneHelp : HeatedOrCooledZoneHelp),
      m_ui(std::make_unique<Ui::TThermicZoneForm>()), m_zone(zone), m_building(building), m_context(context)
{
    m_ui->setupUi(this);
    m_frame = new TSelectOnlyZonesFrame(m_ui->TSelectOnlyZonesFrame1);
    m_frame->setObjectName(QStringLiteral("SelectOnlyZonesFrame"));
    // The placeholder's layout makes the frame a Qt child, so m_frame is a plain pointer that
    // needs no delete.
    m_ui->TSelectOnlyZonesFrame1->layout()->addWidget(m_frame);
    FinishForm();
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->OkButton, &QPushButton::clicked, this, &TThermicZoneForm::OkButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->nWinterButton, &QPushButton::clicked, this, &TThermicZoneForm::nWinterButtonClick);
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, &TThermicZoneForm::SpeedButton1Click);

    const bool proper = zone.Type == TTermicZone::HeatBalanceZone;
    SetPageShown(m_ui->PageControl1, m_ui->DataTabSheet, proper);
    m_ui->Label150->setVisible(!proper);
    m_ui->Label152->setVisible(proper);
    // The type number becomes part of the text key, so type 2 looks up IDS_TERMICZONECAPTION+2.
    setWindowTitle(Languages().TextOrKey(QStringLiteral("IDS_TERMICZONECAPTION+%1").arg(zone.Type)));
    m_frame->Init(&building, context.Project, &zone);
    m_frame->PrepareRemainingArea(0, position);
    LoadControls(true);
}

// The header only declares Ui::TThermicZoneForm; unique_ptr needs the full type to delete it, so
// the destructor has to stay in this file.
TThermicZoneForm::~TThermicZoneForm() = default;

void TThermicZoneForm::LoadControls(bool load)
{
    m_ready = false;
    if (load) {
        m_ui->ZoneName->setText(m_zone.Name);
        m_ui->HeatMassType->setCurrentIndex(m_zone.HeatMassType);
        m_ui->Infiltration->setText(UserGeneralText(m_zone.Infiltration, 3));
        m_ui->InfiltrationReno1->setText(UserGeneralText(m_zone.InfiltrationReno1, 3));
        m_ui->InfiltrationReno2->setText(UserGeneralText(m_zone.InfiltrationReno2, 3));
        m_ui->SummerFiltration->setText(UserGeneralText(m_zone.SummerFiltration, 3));
        // Must pair the same boxes and bits as the table in ApplyControls, or a box would load
        // from one bit and be stored in another.
        const std::array<std::pair<QCheckBox *, qint16>, 6> boxes{{
            {m_ui->RegulatedHeating, TTermicZone::HeatingRegulated},
            {m_ui->RegulatedCooling, TTermicZone::CoolingReduced},
            {m_ui->RegulatedHeatingReno1, TTermicZone::HeatingRegulatedReno1},
            {m_ui->RegulatedCoolingReno1, TTermicZone::CoolingReducedReno1},
            {m_ui->RegulatedHeatingReno2, TTermicZone::HeatingRegulatedReno2},
            {m_ui->RegulatedCoolingReno2, TTermicZone::CoolingReducedReno2},
        }};
        for (const auto &[box, bit] : boxes)
            box->setChecked((m_zone.Options & bit) != 0);
    }
    m_ready = true;
}

bool TThermicZoneForm::ApplyControls()
{
    try {
        // The loop at the end only sets bits, so without this reset an unticked box would keep its
        // old bit.
        m_zone.Options = 0;
        m_zone.Name = m_ui->ZoneName->text();
        m_zone.HeatMassType = qint16(m_ui->HeatMassType->currentIndex());
        // The rates are read in turn, and the first one that throws ends the method with false.
        m_zone.Infiltration = ReadEditValue(m_ui->Infiltration, PV_NONNEGATIVE);
        m_zone.InfiltrationReno1 = ReadEditValue(m_ui->InfiltrationReno1, PV_NONNEGATIVE);
        m_zone.InfiltrationReno2 = ReadEditValue(m_ui->InfiltrationReno2, PV_NONNEGATIVE);
        m_zone.SummerFiltration = ReadEditValue(m_ui->SummerFiltration, PV_NONNEGATIVE);
    } catch (const Exception &) {
        // The rate that did not read has the focus; the dialog stays open.
        return false;
    }
    const std::array<std::pair<QCheckBox *, qint16>, 6> boxes{{
        {m_ui->RegulatedHeating, TTermicZone::HeatingRegulated},
        {m_ui->RegulatedCooling, TTermicZone::CoolingReduced},
        {m_ui->RegulatedHeatingReno1, TTermicZone::HeatingRegulatedReno1},
        {m_ui->RegulatedCoolingReno1, TTermicZone::CoolingReducedReno1},
        {m_ui->RegulatedHeatingReno2, TTermicZone::HeatingRegulatedReno2},
        {m_ui->RegulatedCoolingReno2, TTermicZone::CoolingReducedReno2},
    }};
    for (const auto &[box, bit] : boxes)
        if (box->isChecked())
            m_zone.Options |= bit;
    return true;
}

void TThermicZoneForm::OkButtonClick()
{
    if (ApplyControls())
        accept();
}

void TThermicZoneForm::nWinterButtonClick()
{
    ShowHelp(NightAirChangeHelp);
}

void TThermicZoneForm::SpeedButton1Click()
{
    // Without project options the table opens for norm 8.
    const qint16 norm = m_context.ProjektOptions ? m_context.ProjektOptions->Energetic.EPBDCalculationNorm : 8;
    QString airChange;
    // The chosen value goes into the edit as text and reaches the zone only through ApplyControls;
    // if the call returns false the edit stays as it was.
    if (RunTnSummerTable(parentWidget(), norm, airChange))
        m_ui->SummerFiltration->setText(airChange);
}

bool RunThermicZoneForm(QWidget *owner, TTermicZone &zone, Building &building, const ProjectContext &context,
                        int position)
{
    TThermicZoneForm form(owner, zone, building, context, position);
    // False covers Cancel too. An OK that failed before it may already have stored part of the
    // values, so the zone is for use only on true.
    return form.RunPlaced() == QDialog::Accepted;
}
