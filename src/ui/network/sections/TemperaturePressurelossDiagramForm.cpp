/*
 * Shows how a floor-heating circuit's pressure loss and power change with its return temperature,
 * and finds the return temperature for a target loss. SweepCircuit recalculates the caller's
 * circuit at each half degree, and DrawDiagram puts the result into two series that share the
 * temperature axis and have a value axis each. The two spin boxes change the range and redraw at
 * once. The target is held in Pa for the program's run but typed and shown in kPa. OK is reached
 * through RecalcButtonClick, which leaves its answer in FoundReturnTemperature.
 */
#include "TemperaturePressurelossDiagramForm.h"

#include "ui_TemperaturePressurelossDiagramForm.h"

#include "SectionFormHelpers.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "core/FloatFormat.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

struct CircuitChartTarget {
    float Value = 15000;
};

} // namespace

float &CircuitChartTargetPressure()
{
    return Program().Slot<CircuitChartTarget>().Value;
}

CircuitSweep SweepCircuit(FloorHeatingRound &circuit, int mode, int minimum, int maximum,
                          HydraulicCalcContext &context)
{
    // Just the lowest bit counts: 0 is heating and 1 is cooling, so the index into Modes stays in
    // range.
    mode &= 1;
    CircuitSweep sweep;
    // A reference, so that after each calculation below d.Power is the power at that step. The
    // forward temperature is copied out before the circuit is changed.
    const ModeData &d = circuit.Hydraulic.Modes[size_t(mode)];
    const float tf = d.Medium.ForwardTemperature;
    // With a forward temperature of 35 and differences of 2 and 10, heating runs from 25 to 33;
    // cooling with 16 runs from 18 to 26.
    sweep.Start = mode == 0 ? tf - float(maximum) : tf + float(minimum);
    sweep.End = mode == 0 ? tf - float(minimum) : tf + float(maximum);
    // One below the start stands for "no temperature was good", which DrawDiagram tells apart from
    // a limit within the range.
    sweep.LastGood = sweep.Start - 1;
    // Counted in half degrees, so that the end is reached exactly.
    const int steps = int(std::lround((sweep.End - sweep.Start) * 2));
    // A range of 8 degrees gives 16 steps and so 17 points, both ends included.
    for (int i = 0; i <= steps; ++i) {
        const float t = sweep.Start + 0.5f * float(i);
        bool tooHot = false;
        circuit.CalculateTemperatures(mode, t, tooHot, context);
        if (!tooHot)
            sweep.LastGood = t;
        // The loss the search for a target aims at: the calculated valves
        // open, a fixed valve's loss counted once.
        sweep.PressureLoss.append(QPointF(t, double(GetRequiredPressure(circuit.Hydraulic, mode)) / 1000));
        sweep.Power.append(QPointF(t, d.Power));
    }
    return sweep;
}

TTemperaturePressurelossDiagramForm::TTemperaturePressurelossDiagramForm(QWidget *owner, int mode,
                                                                         FloorHeatingRound &circuit)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TTemperaturePressurelossDiagramForm>()),
      m_circuit(circuit), m_mode(mode & 1)
{
    m_ui->setupUi(this);
    Chart = m_ui->Chart;
    TempMin = m_ui->TempMin;
    TempMax = m_ui->TempMax;
    MinUpDown = m_ui->MinUpDown;
    MaxUpDown = m_ui->MaxUpDown;
    SurfaceTempErrorLabel = m_ui->SurfaceTempErrorLabel;
    DesignedPressureLoss = m_ui->DesignedPressureLoss;
    FinishForm();
    // Read before DrawDiagram, whose sweep recalculates this same circuit at other return
    // temperatures.
    FoundReturnTemperature = m_circuit.Hydraulic.Modes[size_t(m_mode)].Medium.BackwardTemperature;

    auto *chart = new QChart;

    // Axis labels in the language's number form.

    chart->setLocalizeNumbers(true);
    chart->legend()->hide();
    Series1 = new QLineSeries;
    Series1->setName(Languages().TextOrKey(QStringLiteral("IDS_CIRCUITCHARTLOSS")));
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setPointsVisible(true);
    Series2 = new QLineSeries;
    Series2->setName(Languages().TextOrKey(QStringLiteral("IDS_CIRCUITCHARTPOWER")));
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->setPointsVisible(true);
    Series1->setColor(Qt::blue);
    Series2->setColor(Qt::red);
    chart->addSeries(Series1);
    chart->addSeries(Series2);
    m_axisX = new QValueAxis;
    m_axisX->setTitleText(Languages().TextOrKey(QStringLiteral("IDS_CIRCUITCHARTRETURN")));
    m_axisX->setMinorTickCount(4);
    m_axisLeft = new QValueAxis;
    m_axisLeft->setTitleText(Languages().TextOrKey(QStringLiteral("IDS_CIRCUITCHARTLOSSAXIS")));
    m_axisLeft->setLabelsColor(Qt::blue);
    m_axisLeft->setTitleBrush(Qt::blue);
    m_axisRight = new QValueAxis;
    m_axisRight->setTitleText(Languages().TextOrKey(QStringLiteral("IDS_CIRCUITCHARTPOWERAXIS")));
    m_axisRight->setLabelsColor(Qt::red);
    m_axisRight->setTitleBrush(Qt::red);
    m_axisRight->setGridLineVisible(false);
    // The axes have to belong to the chart, as the series already do, before attachAxis can tie
    // them together.
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisLeft, Qt::AlignLeft);
    chart->addAxis(m_axisRight, Qt::AlignRight);
    Series1->attachAxis(m_axisX);
    Series1->attachAxis(m_axisLeft);
    Series2->attachAxis(m_axisX);
    Series2->attachAxis(m_axisRight);
    Chart->setChart(chart);
    Chart->setMouseTracking(true);
    // A graphics view gets its mouse events at the viewport, so the filter sits there; tracking
    // makes moves arrive with no button pressed.
    Chart->viewport()->installEventFilter(this);
    Chart->viewport()->setMouseTracking(true);

    // The texts of the form replace the defaults of the two fields before the first sweep uses
    // them.
    m_minimum = TempMin->text().toInt();
    m_maximum = TempMax->text().toInt();
    DesignedPressureLoss->setText(UserFloatToStrF(CircuitChartTargetPressure() * 0.001, ffGeneral, 4, 0));
    DrawDiagram();

    connect(MinUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        // A refused value is put back to the last accepted one. The signals are blocked meanwhile,
        // or setting it would run this handler again.
        if (!MinUpDownChangingEx(value)) {
            const QSignalBlocker block(MinUpDown);
            MinUpDown->setValue(m_minimum);
        }
    });
    connect(MaxUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        if (!MaxUpDownChangingEx(value)) {
            const QSignalBlocker block(MaxUpDown);
            MaxUpDown->setValue(m_maximum);
        }
    });
    connect(m_ui->RecalcButton, &QPushButton::clicked, this, [this] { RecalcButtonClick(); });
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ui->HelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TTemperaturePressurelossDiagramForm::~TTemperaturePressurelossDiagramForm()
{
    try {
        // ParseValue throws before the assignment takes place, so a bad text changes nothing; a
        // text of 15 is kept as 15000.
        CircuitChartTargetPressure() = ParseValue(DesignedPressureLoss->text(), PV_POSITIVE) * 1000;
    } catch (const std::exception &) {
        // An invalid target is not remembered; the last valid one stays.
    }
}

void TTemperaturePressurelossDiagramForm::DrawDiagram()
{
    HydraulicCalcContext context = sectionforms::ElementCalcContext();
    try {
        m_sweep = SweepCircuit(m_circuit, m_mode, m_minimum, m_maximum, context);
    } catch (const std::exception &e) {
        // The series and axes keep the last successful sweep, and the error takes the place of the
        // surface temperature message.
        SurfaceTempErrorLabel->setText(sectionforms::ErrorText(e));
        SurfaceTempErrorLabel->show();
        return;
    }
    Series1->replace(m_sweep.PressureLoss);
    Series2->replace(m_sweep.Power);
    // At least half a degree wide, so that the axis has a length even when start and end meet.
    m_axisX->setRange(m_sweep.Start, std::max(m_sweep.End, m_sweep.Start + 0.5f));
    // One tick for each whole degree: 25 to 33 gives 9 ticks. An axis needs two at the least.
    m_axisX->setTickCount(std::max(2, int(std::lround(m_sweep.End - m_sweep.Start)) + 1));
    double topLoss = 0, topPower = 0;
    for (const QPointF &p : m_sweep.PressureLoss)
        topLoss = std::max(topLoss, p.y());
    for (const QPointF &p : m_sweep.Power)
        topPower = std::max(topPower, p.y());
    // A tenth of headroom above the highest point; when the values are all zero the axis runs to 1
    // instead of collapsing.
    m_axisLeft->setRange(0, topLoss > 0 ? topLoss * 1.1 : 1);
    m_axisRight->setRange(0, topPower > 0 ? topPower * 1.1 : 1);
    // With a range of 25 to 33, a LastGood of 33 hides the message, 24 means that no temperature
    // was good, and 29.5 is named in the text. Cooling shows no such message.
    if (m_mode == 1 || m_sweep.LastGood >= m_sweep.End) {
        SurfaceTempErrorLabel->hide();
    } else if (m_sweep.LastGood < m_sweep.Start) {
        SurfaceTempErrorLabel->setText(Languages().TextOrKey(QStringLiteral("IDS_SURFACETEMPERRORBYTEMP2")));
        SurfaceTempErrorLabel->show();
    } else {
        // The translated text carries a printf-style placeholder, for example %.1f or %s, which
        // the expression finds and the number replaces.
        QString text = Languages().TextOrKey(QStringLiteral("IDS_SURFACETEMPERRORBYTEMP"));
        text.replace(QRegularExpression(QStringLiteral("%[-0-9.]*[fgs]")),
                     DisplayNumber(m_sweep.LastGood, 3));
        SurfaceTempErrorLabel->setText(text);
        SurfaceTempErrorLabel->show();
    }
}

bool TTemperaturePressurelossDiagramForm::MinUpDownChangingEx(int value)
{
    // The minimum must stay below the maximum: with a maximum of 10, 9 is taken and 10 is refused.
    // The field, the text and the chart change together after the test.
    if (value >= TempMax->text().toInt() || value < MinUpDown->minimum() || value > MinUpDown->maximum())
        return false;
    m_minimum = value;
    TempMin->setText(QString::number(value));
    DrawDiagram();
    return true;
}

bool TTemperaturePressurelossDiagramForm::MaxUpDownChangingEx(int value)
{
    if (value <= TempMin->text().toInt() || value < MaxUpDown->minimum() || value > MaxUpDown->maximum())
        return false;
    m_maximum = value;
    TempMax->setText(QString::number(value));
    DrawDiagram();
    return true;
}

void TTemperaturePressurelossDiagramForm::ChartMouseMove(const QPointF &position)
{
    QChart *chart = Chart->chart();
    // The position goes from the viewport to the scene, then to the chart, then to values. Each
    // series maps the height by its own axis, while the temperature is common to both.
    const QPointF scene = Chart->mapToScene(position.toPoint());
    const QPointF inChart = chart->mapFromScene(scene);
    const QPointF left = chart->mapToValue(inChart, Series1);
    const QPointF right = chart->mapToValue(inChart, Series2);
    m_ui->StatusPanel0->setText(UserFloatToStrF(left.x(), ffGeneral, 3, 0) + QStringLiteral(" °C"));
    m_ui->StatusPanel1->setText(UserFloatToStrF(left.y(), ffGeneral, 4, 0) + QStringLiteral(" kPa"));
    m_ui->StatusPanel2->setText(UserFloatToStrF(right.y(), ffFixed, 4, 0) + QStringLiteral(" W"));
}

void TTemperaturePressurelossDiagramForm::RecalcButtonClick()
{
    float target = 0;
    try {
        target = ReadEditValue(DesignedPressureLoss, PV_POSITIVE) * 1000;
    } catch (const std::exception &) {
        // The focus is on the field; the dialog stays open.
        return;
    }
    // Remembered before the search starts, so a target that cannot be reached is still offered the
    // next time.
    CircuitChartTargetPressure() = target;
    HydraulicCalcContext context = sectionforms::ElementCalcContext();
    try {
        m_circuit.FindReturnTemperature(m_mode, target, FoundReturnTemperature, context);
    } catch (const std::exception &e) {
        SurfaceTempErrorLabel->setText(sectionforms::ErrorText(e));
        SurfaceTempErrorLabel->show();
        return;
    }
    done(IDOK);
}

bool TTemperaturePressurelossDiagramForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart->viewport() && event->type() == QEvent::MouseMove)
        ChartMouseMove(static_cast<QMouseEvent *>(event)->position());
    // The event is passed on after it was read, so the chart view handles the move as usual.
    return TKVDialog::eventFilter(watched, event);
}
