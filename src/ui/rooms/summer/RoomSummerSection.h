#pragma once

#include "ui/rooms/dialog/RoomModifyForm.h"

#include <QWidget>

#include <array>
#include <memory>

class HourlyLoadChart;
class TRoomMakro;
struct HourlyLoadChartLook;
namespace Ui {
class TRoomSummerPage;
}

// The room dialog's summer page: the room's hourly heat load as a stacked
// chart of its parts, the parts at the hour picked on the chart, and the
// buttons of the five internal-gain dialogs. The page also serves the
// frame's template button and the n50 table button of the winter page, and
// draws the chart for the room's copy and printouts.
class TRoomSummerPage : public QWidget, public RoomChartOperations {
    Q_OBJECT
public:
    explicit TRoomSummerPage(RoomDialogHost &host, QWidget *parent = nullptr);
    ~TRoomSummerPage() override;

    // The chart's look in the room dialog: the parts' colours, the hour
    // axis 0 to 24 and the sum as stairs.
    static const HourlyLoadChartLook &ChartLook();

    HourlyLoadChart &LoadChart() const { return *m_chart; }

    void ShowRoom();
    void ReadControls();
    // The peak, the chart's series and the values of the selected hour.
    void Refresh();
    void ShowSelectedHourValues();
    // The hour of a bottom-axis value; outside the axis nothing changes.
    void SelectHourAtAxisValue(double value);
    void CoolingPowerChartMouseDown(const QPoint &position);

    void ManButtonClick();
    void LightingButtonClick();
    void AirButtonClick();
    void TransportButtonClick();
    void OtherButtonClick();
    void n50CorrectionTablesClick();
    void MakroButtonClick();
    // The chosen parts of a template into the controls, its gains into the
    // room, then the room recalculated.
    void ApplyTemplate(const TRoomMakro &makro);

    // RoomChartOperations
    void CopyChart(TClipboardStream &clip) override;
    void WriteChartRTF(TPrintfStringStream &stream) override;
    void DrawChart(QPainter &painter, const QRect &rect) override;
    void ChartBitmap(TBPage &page, const QRect &rect) override;
    void PrepareChartLegend() override;

private:
    // The owner of the sub-dialogs: the room dialog's own owner.
    QWidget *Owner() const;
    template <class Form, class List>
    void RunGainDialog(List &list);
    bool Hatched() const;

    RoomDialogHost &m_host;
    std::unique_ptr<Ui::TRoomSummerPage> m_ui;
    HourlyLoadChart *m_chart = nullptr;
};

// Registers the summer page with the room dialog.
void RegisterRoomSummerSection();
// The room's cooling chart for its copy and printouts: the room dialog made
// for a copy of the room without being shown, in the document language.
void InstallRoomCoolingChart();
