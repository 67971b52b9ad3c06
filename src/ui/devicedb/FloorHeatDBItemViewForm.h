#pragma once

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class FloorHeatDBItem;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QRadioButton;
class QScatterSeries;
class QTreeWidget;
class QValueAxis;
namespace Ui {
class TFloorHeatDBItemViewForm;
}

// The curves of the check view for one covering: the specific output
// against the mean medium temperature for up to eight neighbouring pipe
// distances around the selected one, and per distance the point where the
// mean surface temperature reaches the limit.
struct FloorHeatCheckCurve {
    int Distance = 0;   // index in the item's distances
    int ColourIndex = 0; // 0..7, by the distance index
    QString Title;
    QList<QPointF> Points;
    bool HasLimit = false;
    QPointF Limit;
};
// The first distance of the window of at most eight around the selected one.
int FloorHeatCheckWindowStart(int selected, int count);
// The curves; an error of the characteristic ends the drawing, what was
// computed stays.
std::vector<FloorHeatCheckCurve> FloorHeatCheckCurves(const FloorHeatDBItem &item, int surface, int selected,
                                                      bool cooling, double roomTemperature, double maxSurface);

// The check view of one floor- or wall-heating system of the device
// database: its coverings and pipe distances with their coefficients, and
// the specific output against the mean medium temperature. It only reads
// the item.
class TFloorHeatDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;
    static constexpr int SeriesCount = 8;

    TFloorHeatDBItemViewForm(QWidget *owner, const FloorHeatDBItem &item);
    ~TFloorHeatDBItemViewForm() override;
    static void ShowView(QWidget *owner, const FloorHeatDBItem &item);

    void FillDistances();
    void DrawChart();
    void ShowReadout(double x, double y);
    void HelpClick();

    QLabel *Catalog = nullptr;
    QLineEdit *RoomTemperature = nullptr;
    QComboBox *MaxSurfaceTemperature = nullptr;
    QLabel *dminmax = nullptr;
    QLabel *IsWallHeating = nullptr;
    QLabel *TableSizeStatic = nullptr;
    QLabel *TableSizes = nullptr;
    QLabel *IsTubeOnWall = nullptr;
    QRadioButton *Heating = nullptr;
    QRadioButton *Cooling = nullptr;
    QTreeWidget *Surfaces = nullptr;
    QTreeWidget *Distances = nullptr;
    QChartView *Chart1 = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;
    QLineSeries *Series[SeriesCount] = {};
    QScatterSeries *Series9 = nullptr;
    QValueAxis *BottomAxis() const { return m_bottom; }
    QValueAxis *LeftAxis() const { return m_left; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFloorHeatDBItemViewForm> m_ui;
    const FloorHeatDBItem &m_item;
    QValueAxis *m_bottom = nullptr;
    QValueAxis *m_left = nullptr;
};
