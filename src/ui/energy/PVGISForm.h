#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"
#include "platform/HttpClient.h"

#include <memory>

class TPVGIS;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE
namespace Ui {
class TPVGISForm;
}

// The PVGIS dialog: a grid-connected or off-grid photovoltaic system, the
// request to the service through the program's HTTP client (its progress
// shown, the user may cancel it) and the yearly results. It edits the record
// it is given; a failed request keeps the record's earlier results.
class TPVGISForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 285;

    TPVGISForm(QWidget *owner, TPVGIS &record);
    ~TPVGISForm() override;

    void ShowInputs();
    // The record from the controls; false after a message.
    bool ReadInputs();
    void ShowResults();
    void UpdateControls();
    void CalculateButtonClick();
    void OkButtonClick();
    // The project data dialog; after OK the position is the project's new one.
    void ModifyGPSPosButtonClick();
    // Chart1 the grid-connected yield; Chart2 to Chart4 the off-grid
    // energy, battery and charge-state charts.
    QChart *Chart(int n) const;

private:
    // Asks the service (or the run's cache).
    void Query();

    std::unique_ptr<Ui::TPVGISForm> m_ui;
    TPVGIS &m_record;
    TRequestProgress m_progress;
    QChartView *m_charts[4] = {};
    bool m_ready = false;
};
