/*
 * Edits a heating system's bivalence record in place, recalculating it and redrawing both charts
 * after each finished edit. The constructor gives a record without data its starting values from
 * the building, fills the fields, connects the signals and only then raises m_ready; before that
 * ReadInputs leaves the record alone. Field edits, the reload button and OK all pass through
 * ReadInputs, which rebuilds the record and ends in ShowResults. The record is the caller's own
 * and no copy is kept here, so a caller that wants Cancel to discard edits has to pass a copy.
 */
#include "CalcBivalenceForm.h"

#include "EnergyFormSupport.h"
#include "ui_CalcBivalenceForm.h"

#include "climate/ChartData.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "model/buildings/EnergyBuilding.h"
#include "ui/charts/ChartDataView.h"
#include "core/FloatFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace {

QString BivalenceFixed1(double v)
{
    return DisplayFixed(v, 1);
}

} // namespace

// The record and the building are held by reference and must outlive the dialog; the degree-hours
// source is moved into the form because every recalculation needs it again.
TCalcBivalenceForm::TCalcBivalenceForm(QWidget *owner, TBivalence &record, const EnergyBuilding &building,
                                       DegreeHoursSource degreeHours)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TCalcBivalenceForm), m_record(record), m_building(building),
      m_degreeHours(std::move(degreeHours))
{
    m_ui->setupUi(this);
    FinishForm();
    m_chart1 = CreateChartDataView(m_ui->Chart1Panel, "Chart1");
    m_chart2 = CreateChartDataView(m_ui->Chart2Panel, "Chart2");
    // HasData is set only if the building delivers its values. The primary heater then starts at
    // half the building's maximum load: 12 gives 6.
    if (!(record.Flags & TBivalence::HasData)) {
        float inside = 0, start = 0, minPower = 0, maxPower = 0;
        if (building.GetBivalenceInput(inside, start, minPower, maxPower)) {
            record.Flags = TBivalence::HasData | TBivalence::Print;
            record.InsideTemp = inside;
            record.HeatingStartTemp = start;
            record.MinHeatingPower = minPower;
            record.MaxHeatingPower = maxPower;
            // GetBivalenceInput delivers no temperature for the maximum power, so it is fixed
            // here. Button1Click sets the same value; change both together.
            record.MaxHeatingPowerTemp = -15;
        }
        record.HeaterMaxPower = record.MaxHeatingPower / 2;
    }
    ShowBuildingValues();
    m_ui->HeaterMaxPower->setText(EnergyNumber(record.HeaterMaxPower));
    // Without the second point its three fields stay blank. ReadInputs takes three filled fields
    // as a second point, so showing zeros here would switch TwoPoints on at the next edit.
    if (record.Flags & TBivalence::TwoPoints) {
        m_ui->HeaterMaxPowerTemp->setText(BivalenceFixed1(record.HeaterMaxPowerTemp));
        m_ui->HeaterMinPower->setText(EnergyNumber(record.HeaterMinPower));
        m_ui->HeaterMinPowerTemp->setText(BivalenceFixed1(record.HeaterMinPowerTemp));
    }
    if (record.Flags & TBivalence::HasStop) {
        if (record.Flags & TBivalence::StopsAtBivalence)
            m_ui->StopPrimaryHeaterTemp->setCurrentIndex(0);
        else
            m_ui->StopPrimaryHeaterTemp->setEditText(BivalenceFixed1(record.StopPrimaryHeaterTemp));
    } else {
        // An empty text is how ReadInputs recognises that no stop is set; with entry 0 left
        // selected, the next read would set HasStop and StopsAtBivalence.
        m_ui->StopPrimaryHeaterTemp->setCurrentIndex(-1);
        m_ui->StopPrimaryHeaterTemp->setEditText(QString());
    }
    m_ui->PrintCheckBox->setChecked(record.Flags & TBivalence::Print);
    // editingFinished comes on Enter or loss of focus, so a half-typed number is not read.
    for (QLineEdit *e : {m_ui->HeaterMaxPower, m_ui->HeaterMaxPowerTemp, m_ui->HeaterMinPower, m_ui->HeaterMinPowerTemp,
                         m_ui->InsideTemp, m_ui->HeatingStartTemp, m_ui->MinHeatingPower, m_ui->MaxHeatingPower,
                         m_ui->MaxHeatingPowerTemp})
        connect(e, &QLineEdit::editingFinished, this, &TCalcBivalenceForm::ChangeValue);
    connect(m_ui->StopPrimaryHeaterTemp, &QComboBox::activated, this, &TCalcBivalenceForm::ChangeValue);
    connect(m_ui->StopPrimaryHeaterTemp->lineEdit(), &QLineEdit::editingFinished, this, &TCalcBivalenceForm::ChangeValue);
    connect(m_ui->PrintCheckBox, &QCheckBox::toggled, this, &TCalcBivalenceForm::ChangeValue);
    connect(m_ui->Button1, &QPushButton::clicked, this, &TCalcBivalenceForm::Button1Click);
    connect(m_ui->OK, &QPushButton::clicked, this, &TCalcBivalenceForm::OKClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ready = true;
    // The first results come straight from the record, not through ReadInputs, so opening the
    // dialog does not replace stored values with their rounded texts.
    ShowResults();
}

TCalcBivalenceForm::~TCalcBivalenceForm() = default;

QChart *TCalcBivalenceForm::LoadChart() const
{
    return m_chart1->chart();
}

QChart *TCalcBivalenceForm::DurationChart() const
{
    return m_chart2->chart();
}

void TCalcBivalenceForm::ShowBuildingValues()
{
    m_ui->InsideTemp->setText(BivalenceFixed1(m_record.InsideTemp));
    m_ui->HeatingStartTemp->setText(BivalenceFixed1(m_record.HeatingStartTemp));
    m_ui->MinHeatingPower->setText(EnergyNumber(m_record.MinHeatingPower));
    m_ui->MaxHeatingPower->setText(EnergyNumber(m_record.MaxHeatingPower));
    m_ui->MaxHeatingPowerTemp->setText(BivalenceFixed1(m_record.MaxHeatingPowerTemp));
}

bool TCalcBivalenceForm::ReadInputs()
{
    // Reports success without reading, as the fields may not match the record yet.
    if (!m_ready)
        return true;
    m_ui->StatusBar->clear();
    try {
        TBivalence &r = m_record;
        // The flags are rebuilt from nothing on each read, so emptying a field or clearing the box
        // drops its flag. Values are stored one by one; a field that does not read throws and ends
        // the pass there.
        r.Flags = TBivalence::HasData;
        r.InsideTemp = ReadField(m_ui->InsideTemp, PV_ANY);
        r.HeatingStartTemp = ReadField(m_ui->HeatingStartTemp, PV_ANY);
        r.MinHeatingPower = ReadField(m_ui->MinHeatingPower, PV_ANY);
        r.MaxHeatingPower = ReadField(m_ui->MaxHeatingPower, PV_ANY);
        r.MaxHeatingPowerTemp = ReadField(m_ui->MaxHeatingPowerTemp, PV_ANY);
        r.HeaterMaxPower = ReadField(m_ui->HeaterMaxPower, PV_ANY);
        // The second point counts only when all three fields are filled. With one of them blank
        // the stored values stay, but TwoPoints is off.
        if (!m_ui->HeaterMaxPowerTemp->text().isEmpty() && !m_ui->HeaterMinPower->text().isEmpty() &&
            !m_ui->HeaterMinPowerTemp->text().isEmpty()) {
            r.Flags |= TBivalence::TwoPoints;
            r.HeaterMaxPowerTemp = ReadField(m_ui->HeaterMaxPowerTemp, PV_ANY);
            r.HeaterMinPower = ReadField(m_ui->HeaterMinPower, PV_ANY);
            r.HeaterMinPowerTemp = ReadField(m_ui->HeaterMinPowerTemp, PV_ANY);
        }
        const QString stop = m_ui->StopPrimaryHeaterTemp->currentText();
        if (!stop.isEmpty()) {
            r.Flags |= TBivalence::HasStop;
            // The text is compared, not the index, so typing the wording of entry 0 works like
            // choosing it. Any other text must read as a temperature.
            if (stop == m_ui->StopPrimaryHeaterTemp->itemText(0))
                r.Flags |= TBivalence::StopsAtBivalence;
            else
                r.StopPrimaryHeaterTemp = ReadField(m_ui->StopPrimaryHeaterTemp->lineEdit(), PV_ANY);
        }
        if (m_ui->PrintCheckBox->isChecked())
            r.Flags |= TBivalence::Print;
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
        return false;
    }
    ShowResults();
    return true;
}

void TCalcBivalenceForm::ShowResults()
{
    BivalenceCharts charts;
    // A failed calculation leaves the results and charts as they were.
    if (CalculateBivalence(m_record, charts, m_degreeHours)) {
        ShowChartData(m_chart1->chart(), BivalencePowerChart(charts));
        ShowChartData(m_chart2->chart(), BivalenceDurationChart(charts));
    }
    m_ui->BivalenceTemp->setText(BivalenceFixed1(m_record.BivalenceTemp));
    // The rate is a fraction and the second heater gets the remainder: 0.873 shows as 87 and 13.
    m_ui->Rate1->setText(QString::number(m_record.FirstHeaterRate * 100, 'f', 0));
    m_ui->Rate2->setText(QString::number(100 - m_record.FirstHeaterRate * 100, 'f', 0));
}

void TCalcBivalenceForm::ChangeValue()
{
    ReadInputs();
}

// Takes the five building values afresh and leaves the heater's own values alone. If the building
// delivers nothing, the fields return to the record's values and the calculation still runs.
void TCalcBivalenceForm::Button1Click()
{
    float inside = 0, start = 0, minPower = 0, maxPower = 0;
    if (m_building.GetBivalenceInput(inside, start, minPower, maxPower)) {
        m_record.InsideTemp = inside;
        m_record.HeatingStartTemp = start;
        m_record.MinHeatingPower = minPower;
        m_record.MaxHeatingPower = maxPower;
        m_record.MaxHeatingPowerTemp = -15;
    }
    m_ready = false;
    ShowBuildingValues();
    // Must be raised again before ChangeValue, or ReadInputs would return early and nothing would
    // be recalculated.
    m_ready = true;
    ChangeValue();
}

// Reads the fields once more, and stays open with the message in the status line if one does not
// read.
void TCalcBivalenceForm::OKClick()
{
    if (ReadInputs())
        accept();
}
