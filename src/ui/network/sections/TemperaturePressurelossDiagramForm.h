#pragma once

#include "app/dialogs/KVDialog.h"

#include <QList>
#include <QPointF>

#include <memory>

class FloorHeatingRound;
class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QSpinBox;
class QValueAxis;
struct HydraulicCalcContext;
namespace Ui {
class TTemperaturePressurelossDiagramForm;
}

// The sweep the chart draws: the circuit's pressure loss (kPa) and power
// (W) at each return temperature of the range, and the last temperature
// without a surface-temperature error (one below the start when none).
struct CircuitSweep {
    float Start = 0;
    float End = 0;
    QList<QPointF> PressureLoss;
    QList<QPointF> Power;
    float LastGood = 0;
};
// Recalculates the circuit at every 0.5 °C of return temperature between
// the forward temperature less (heating) or plus (cooling) the two
// temperature differences, the ends included.
CircuitSweep SweepCircuit(FloorHeatingRound &circuit, int mode, int minimum, int maximum,
                          HydraulicCalcContext &context);

// How a floor-heating circuit's pressure loss and power follow its return
// temperature over a range of temperature differences, with the surface
// temperature's limit, and the return temperature at which the circuit
// reaches a target pressure loss. The sweep recalculates the caller's
// circuit; the caller recalculates it after OK with the found temperature.
class TTemperaturePressurelossDiagramForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 164;

    TTemperaturePressurelossDiagramForm(QWidget *owner, int mode, FloorHeatingRound &circuit);
    ~TTemperaturePressurelossDiagramForm() override;

    void DrawDiagram();
    // The up-downs refuse a minimum that reaches the maximum.
    bool MinUpDownChangingEx(int value);
    bool MaxUpDownChangingEx(int value);
    void ChartMouseMove(const QPointF &position);
    void RecalcButtonClick();

    float FoundReturnTemperature = 0;
    const CircuitSweep &Sweep() const { return m_sweep; }

    QChartView *Chart = nullptr;
    QLineSeries *Series1 = nullptr;
    QLineSeries *Series2 = nullptr;
    QLineEdit *TempMin = nullptr;
    QLineEdit *TempMax = nullptr;
    QSpinBox *MinUpDown = nullptr;
    QSpinBox *MaxUpDown = nullptr;
    QLabel *SurfaceTempErrorLabel = nullptr;
    QLineEdit *DesignedPressureLoss = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TTemperaturePressurelossDiagramForm> m_ui;
    FloorHeatingRound &m_circuit;
    int m_mode;
    int m_minimum = 2;
    int m_maximum = 10;
    CircuitSweep m_sweep;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisLeft = nullptr;
    QValueAxis *m_axisRight = nullptr;
};

// The target pressure loss (Pa) the chart dialogs share for the program's
// run; 15000 at its start.
float &CircuitChartTargetPressure();
