/*
 * Shows the characteristic of a floor- or wall-heating system as a family of curves, one per pipe
 * distance, with a marker where the surface temperature meets the chosen limit. The constructor
 * fills the lists from the item and ends in FillDistances, which rebuilds the distance rows and
 * calls DrawChart. DrawChart parses the temperatures, lets the free function FloorHeatCheckCurves
 * do the arithmetic without touching a widget, and copies the result into a fixed set of series.
 * Rows in both lists stand in the item's own order, because their row numbers serve as indexes
 * into the item. Mouse moves over the chart take a separate path through eventFilter to the status
 * line.
 */
#include "FloorHeatDBItemViewForm.h"
#include "ui_FloorHeatDBItemViewForm.h"

#include "ui/devicedb/items/CheckViewTexts.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "core/FloatFormat.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTreeWidget>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The colour of a distance, by its index in the item: green, red, blue,
// yellow, purple, white, maroon, black.
const QColor FhCheckColours[8] = {QColor(0, 128, 0),   QColor(255, 0, 0),   QColor(0, 0, 255), QColor(255, 255, 0),
                                  QColor(128, 0, 128), QColor(255, 255, 255), QColor(128, 0, 0), QColor(0, 0, 0)};

} // namespace

// Four distances before the selected one are wanted, the rest after it; near either end the window
// slides instead of shrinking. With 10 distances, selecting index 6 gives 2 (indexes 2 to 9), and
// selecting index 9 first gives 5, which would run past the end, so it is pulled back to 2.
int FloorHeatCheckWindowStart(int selected, int count)
{
    int first = selected - 4;
    if (count < first + 8)
        first = count - 8;
    // With fewer than eight distances the start comes out negative: for 5 distances and index 4 it
    // is 5 - 8 = -3, which becomes 0. The caller must still stop at the count.
    return std::max(first, 0);
}

// Works in temperature differences from the room temperature ti and converts to medium
// temperatures when storing points: ti plus the difference for heating, ti minus it for cooling.
// An index outside the item gives an empty result, not an error, so a view without a selection can
// call it.
std::vector<FloorHeatCheckCurve> FloorHeatCheckCurves(const FloorHeatDBItem &item, int surface, int selected,
                                                      bool cooling, double ti, double maxSurface)
{
    std::vector<FloorHeatCheckCurve> curves;
    if (surface < 0 || surface >= int(item.Surfaces.size()))
        return curves;
    const int n = int(item.Distances.size());
    if (selected < 0 || selected >= n)
        return curves;
    const double r = item.Surfaces[size_t(surface)].HeatResist;
    const int first = FloorHeatCheckWindowStart(selected, n);
    try {
        // Two bounds are needed: eight curves at most, and the end of the list when the item has
        // fewer distances than that.
        for (int j = 0; j < 8 && first + j < n; ++j) {
            const int d = first + j;
            FloorHeatCheckCurve curve;
            curve.Distance = d;
            // The colour follows the distance's own index, not its place in the window, so a
            // distance keeps its colour when the window slides. Index 9 takes colour 1 wherever it
            // appears. Eight consecutive indexes never share a remainder, so the colours in one
            // window differ.
            curve.ColourIndex = d % 8;
            curve.Title = QString::number(item.Distances[size_t(d)].Distance);
            // Stored before its points are computed, so that an exception part way leaves the
            // curve with the points it has so far and without a limit. The reference taken next
            // stays valid for this pass, as nothing more is added to the vector until the
            // following one.
            curves.push_back(curve);
            FloorHeatCheckCurve &c = curves.back();
            if (!cooling) {
                // Starts one degree above the room, where the difference is no longer zero, and
                // steps by whole degrees: for ti = 20 the points lie at 21 to 69.
                for (double m = ti + 1; m < ti + 50; m += 1)
                    c.Points << QPointF(m, item.GetPower(m - ti, r, d, false, 0, ti, 0, 0));
            } else {
                // Runs downwards from one degree below the room and stops at 0 °C: for ti = 26 the
                // points lie at 25 down to 0. A room below 1 °C gives no points.
                for (double m = ti - 1; m >= 0; m -= 1)
                    c.Points << QPointF(m, item.GetCoolingPower(ti - m, r, d, false, 0, ti));
            }
            // Bisection for the temperature difference at which the surface reaches the limit,
            // searched between 0 and 80 degrees. The interval halves each time, so 11 passes bring
            // 80 down to about 0.04, below the 0.05 at which the loop ends. It relies on the
            // surface temperature moving steadily in one direction as the difference grows.
            double lo = 0, hi = 80, mid = 40;
            while (hi - lo > 0.05) {
                mid = (lo + hi) / 2;
                if (!cooling) {
                    // Heating: a surface still below the limit allows a larger difference, so the
                    // lower bound moves up. With a first mid of 40 and a surface that is too warm,
                    // the next try is 20.
                    const double q = item.GetPower(mid, r, d, false, 0, ti, 0, 0);
                    (item.GetHeatingSurfaceTemperature(q, ti, r, d) < maxSurface ? lo : hi) = mid;
                } else {
                    // Cooling turns the comparison round: a larger difference makes the surface
                    // colder, so a surface already below the limit moves the upper bound down.
                    const double q = item.GetCoolingPower(mid, r, d, false, 0, ti);
                    (item.GetCoolingSurfaceTemperature(q, ti, r, d) < maxSurface ? hi : lo) = mid;
                }
            }
            c.HasLimit = true;
            // The marker is computed at the last tried difference with the same power function as
            // the curve, so it lies on the same characteristic. For heating with ti = 20 and a
            // difference of 15 its abscissa is 35, for cooling with ti = 26 and a difference of 10
            // it is 16.
            c.Limit = cooling ? QPointF(ti - mid, item.GetCoolingPower(mid, r, d, false, 0, ti))
                              : QPointF(ti + mid, item.GetPower(mid, r, d, false, 0, ti, 0, 0));
        }
    } catch (const std::exception &) {
        // An error of the characteristic ends the drawing; what was drawn stays.
    }
    return curves;
}

// The item is kept by reference and read again at every refill and redraw, so it must outlive the
// window.
TFloorHeatDBItemViewForm::TFloorHeatDBItemViewForm(QWidget *owner, const FloorHeatDBItem &item)
    : QDialog(owner), m_ui(new Ui::TFloorHeatDBItemViewForm), m_item(item)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // These public pointers are shortcuts to widgets that setupUi created as children of the form;
    // the form deletes them, and they must be set before anything below uses them.
    Catalog = m_ui->Catalog;
    RoomTemperature = m_ui->RoomTemperature;
    MaxSurfaceTemperature = m_ui->MaxSurfaceTemperature;
    dminmax = m_ui->dminmax;
    IsWallHeating = m_ui->IsWallHeating;
    TableSizeStatic = m_ui->TableSizeStatic;
    TableSizes = m_ui->TableSizes;
    IsTubeOnWall = m_ui->IsTubeOnWall;
    Heating = m_ui->Heating;
    Cooling = m_ui->Cooling;
    Surfaces = m_ui->Surfaces;
    Distances = m_ui->Distances;
    Chart1 = m_ui->Chart1;
    StatusBar = m_ui->StatusBar;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;

    auto *chart = new QChart;

    // Axis labels in the language's number form.

    chart->setLocalizeNumbers(true);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    m_bottom = new QValueAxis;
    m_left = new QValueAxis;
    m_bottom->setObjectName(QStringLiteral("BottomAxis"));
    m_left->setObjectName(QStringLiteral("LeftAxis"));
    m_bottom->setTitleText(CheckViewWord("IDS_FHCHECKBOTTOMAXIS", QString::fromUtf8("Közepes közeghőmérséklet [°C]")));
    m_left->setTitleText(CheckViewWord("IDS_FHCHECKLEFTAXIS", QString::fromUtf8("Fajlagos teljesítmény [W/m²]")));
    // Axes and series have to belong to the chart before attachAxis can join them, hence the order
    // here and in the loop.
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    for (int i = 0; i < SeriesCount; ++i) {
        Series[i] = new QLineSeries;
        Series[i]->setObjectName(QStringLiteral("Series%1").arg(i + 1));
        chart->addSeries(Series[i]);
        Series[i]->attachAxis(m_bottom);
        Series[i]->attachAxis(m_left);
    }
    Series9 = new QScatterSeries;
    Series9->setObjectName(QStringLiteral("Series9"));
    Series9->setName(QStringLiteral("tf"));
    Series9->setMarkerSize(9);
    Series9->setColor(QColor(255, 0, 255));
    chart->addSeries(Series9);
    Series9->attachAxis(m_bottom);
    Series9->attachAxis(m_left);
    // The chart view takes over the chart, and with it the axes and series; the member pointers to
    // them own nothing.
    Chart1->setChart(chart);
    Chart1->setRenderHint(QPainter::Antialiasing);
    // Tracking delivers mouse moves with no button pressed. The events arrive at the viewport, not
    // at the chart view itself, so the filter is installed there.
    Chart1->setMouseTracking(true);
    Chart1->viewport()->installEventFilter(this);
    TranslateForm(Languages(), this);

    Catalog->setText(item.GetHomePage());
    if (item.IsWallHeating()) {
        QStringList sizes;
        for (int i = 0; i < item.GetTableSizeCount(); ++i)
            sizes << item.GetTableSizeText(i);
        TableSizes->setText(sizes.join(QStringLiteral("; ")));
    } else {
        IsWallHeating->hide();
        TableSizeStatic->hide();
        TableSizes->hide();
    }
    IsTubeOnWall->setVisible(item.IsTubeOnWall());
    // Without cooling data there is nothing to choose, so both mode buttons go and the view stays
    // in the mode the form starts with.
    if (!item.HasCooling()) {
        Heating->hide();
        Cooling->hide();
    }
    dminmax->setText(QString::number(item.TubeDMin) + QLatin1Char('-') + QString::number(item.TubeDMax));
    for (const FloorHeatSurfaceType &s : item.Surfaces) {
        TListItem row;
        s.FillListItem(row);
        auto *node = new QTreeWidgetItem(Surfaces, QStringList{row.Caption} + row.SubItems);
        node->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The first covering is selected before the signals are connected, so the single FillDistances
    // call below does the whole initial fill.
    if (Surfaces->topLevelItemCount() > 0)
        Surfaces->setCurrentItem(Surfaces->topLevelItem(0));
    for (int c = 0; c < Surfaces->columnCount(); ++c)
        Surfaces->resizeColumnToContents(c);
    FillDistances();

    // Connected after the first fill so that filling does not trigger redraws. A change of
    // temperature, mode or covering rebuilds the distance list and the chart; choosing another
    // distance redraws the chart alone.
    connect(RoomTemperature, &QLineEdit::textChanged, this, [this] { FillDistances(); });
    connect(MaxSurfaceTemperature, &QComboBox::currentTextChanged, this, [this] { FillDistances(); });
    connect(Heating, &QRadioButton::clicked, this, [this] { FillDistances(); });
    connect(Cooling, &QRadioButton::clicked, this, [this] { FillDistances(); });
    connect(Surfaces, &QTreeWidget::currentItemChanged, this, [this] { FillDistances(); });
    connect(Distances, &QTreeWidget::currentItemChanged, this, [this] { DrawChart(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// merely declares that class.
TFloorHeatDBItemViewForm::~TFloorHeatDBItemViewForm() = default;

// Modal: exec returns when the window is closed, so the local form and its reference to the item
// are valid throughout. The placement is written while the form still exists.
void TFloorHeatDBItemViewForm::ShowView(QWidget *owner, const FloorHeatDBItem &item)
{
    TFloorHeatDBItemViewForm form(owner, item);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

void TFloorHeatDBItemViewForm::FillDistances()
{
    // Clearing the list and selecting a row would both emit currentItemChanged and draw the chart
    // half way through; with the signals blocked the one DrawChart call at the end replaces them.
    const QSignalBlocker block(Distances);
    Distances->clear();
    const int surface = Surfaces->currentItem() ? Surfaces->indexOfTopLevelItem(Surfaces->currentItem()) : -1;
    if (surface >= 0 && surface < int(m_item.Surfaces.size())) {
        const FloorHeatSurfaceType &s = m_item.Surfaces[size_t(surface)];
        // Rows are added in the order of the item's distances, because DrawChart takes the row
        // number as the distance index. Sorting the list would break that link.
        for (int i = 0; i < int(m_item.Distances.size()); ++i) {
            TListItem row;
            s.FillDistanceListItem(row, m_item.Distances[size_t(i)], i, !Cooling->isChecked());
            auto *node = new QTreeWidgetItem(Distances, QStringList{row.Caption} + row.SubItems);
            for (int c = 0; c < 5; ++c)
                node->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (Distances->topLevelItemCount() > 0)
            Distances->setCurrentItem(Distances->topLevelItem(0));
        for (int c = 0; c < Distances->columnCount(); ++c)
            Distances->resizeColumnToContents(c);
    }
    // Called with no covering selected too: the list is then empty and DrawChart just wipes the
    // old curves.
    DrawChart();
}

void TFloorHeatDBItemViewForm::DrawChart()
{
    // The series are reused, not recreated. Hiding them all first keeps those beyond the current
    // number of curves out of the plot and the legend.
    for (QLineSeries *s : Series) {
        s->clear();
        s->setVisible(false);
    }
    Series9->clear();
    const int surface = Surfaces->currentItem() ? Surfaces->indexOfTopLevelItem(Surfaces->currentItem()) : -1;
    const int selected = Distances->currentItem() ? Distances->indexOfTopLevelItem(Distances->currentItem()) : -1;
    if (surface < 0 || selected < 0)
        return;
    double ti = 0, maxSurface = 0;
    try {
        ti = ParseValue(RoomTemperature->text(), PV_NONNEGATIVE);
        maxSurface = ParseValue(MaxSurfaceTemperature->currentText(), PV_NONNEGATIVE);
    } catch (const std::exception &) {
        // A value that does not read leaves the chart empty.
        return;
    }
    const bool cooling = Cooling->isChecked();
    const std::vector<FloorHeatCheckCurve> curves =
        FloorHeatCheckCurves(m_item, surface, selected, cooling, ti, maxSurface);
    // Starting at 1 gives the vertical axis some height even when no curve has a point.
    double yMax = 1;
    for (size_t j = 0; j < curves.size() && j < size_t(SeriesCount); ++j) {
        QLineSeries *s = Series[j];
        s->setColor(FhCheckColours[curves[j].ColourIndex]);
        s->setName(curves[j].Title);
        s->replace(curves[j].Points);
        s->setVisible(true);
        for (const QPointF &p : curves[j].Points)
            yMax = std::max(yMax, p.y());
        if (curves[j].HasLimit)
            Series9->append(curves[j].Limit);
    }
    // The axis covers the range the curves were computed for: 0 to the room temperature when
    // cooling, the room temperature and 50 degrees above it when heating. The minimum of 1 keeps
    // the cooling axis from collapsing when the room is at 0 °C.
    if (cooling)
        m_bottom->setRange(0, std::max(ti, 1.0));
    else
        m_bottom->setRange(ti, ti + 50);
    m_left->setRange(0, yMax * 1.05);
    m_left->applyNiceNumbers();
}

// Takes axis values, not pixels; a position outside either axis clears the line, so no stale
// reading stays.
void TFloorHeatDBItemViewForm::ShowReadout(double x, double y)
{
    if (x < m_bottom->min() || x > m_bottom->max() || y < m_left->min() || y > m_left->max()) {
        StatusBar->clear();
        return;
    }
    StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_MEDIUMTEMP")) + DisplayFixed(x, 1) +
                       QStringLiteral(" [°C]  ") + Languages().TextOrKey(QStringLiteral("IDS_SPECIFICPOWER")) +
                       DisplayFixed(y, 1) + QStringLiteral(" [W/m²]"));
}

bool TFloorHeatDBItemViewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart1->viewport() && event->type() == QEvent::MouseMove) {
        const QPointF position = static_cast<QMouseEvent *>(event)->position();
        // The position goes from viewport to scene to chart pixels and then to axis values.
        // Series[0] merely names the pair of axes, which all the series share.
        const QPointF value = Chart1->chart()->mapToValue(
            Chart1->chart()->mapFromScene(Chart1->mapToScene(position.toPoint())), Series[0]);
        ShowReadout(value.x(), value.y());
    }
    // The event is passed on, so the chart view still handles the move itself.
    return QDialog::eventFilter(watched, event);
}

void TFloorHeatDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
