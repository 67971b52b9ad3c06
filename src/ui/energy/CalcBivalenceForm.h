#pragma once

#include "app/dialogs/KVDialog.h"
#include "climate/Bivalence.h"

#include <memory>

class EnergyBuilding;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE
namespace Ui {
class TCalcBivalenceForm;
}

// The bivalence of a heating system: the primary generator's output, the
// building's load line, the bivalence temperature and the generators' shares
// of the season, with the power and load-duration charts. It edits the
// record it is given and recalculates after every change.
class TCalcBivalenceForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 287;

    TCalcBivalenceForm(QWidget *owner, TBivalence &record, const EnergyBuilding &building,
                       DegreeHoursSource degreeHours);
    ~TCalcBivalenceForm() override;

    // The record from the edits; false after a value that does not read
    // (the status line names it).
    bool ReadInputs();
    void ShowResults();
    void ChangeValue();
    void Button1Click();
    void OKClick();

    QChart *LoadChart() const;
    QChart *DurationChart() const;

private:
    void ShowBuildingValues();
    std::unique_ptr<Ui::TCalcBivalenceForm> m_ui;
    TBivalence &m_record;
    const EnergyBuilding &m_building;
    DegreeHoursSource m_degreeHours;
    QChartView *m_chart1 = nullptr;
    QChartView *m_chart2 = nullptr;
    bool m_ready = false;
};
