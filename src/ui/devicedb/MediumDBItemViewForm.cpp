/*
 * Plots one temperature-dependent characteristic of a medium at a time and lists its values in a
 * table beside the curve. The position in the combo box is the index into the item's
 * characteristics, and both DrawChart and ShowReadout look the function up through it. Choosing
 * another entry redraws curve, axes and table together; a mouse move over the chart is converted
 * to a temperature in eventFilter and evaluated afresh in ShowReadout, so the reading does not
 * depend on the plotted points. The item is held by reference and must outlive the window.
 */
#include "MediumDBItemViewForm.h"
#include "ui_MediumDBItemViewForm.h"

#include "ui/devicedb/items/CheckViewTexts.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "devicedb/items/CheckViewCharts.h"
#include "devicedb/items/MediumDBItem.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QValueAxis>

#include <algorithm>

TMediumDBItemViewForm::TMediumDBItemViewForm(QWidget *owner, const MediumDBItem &item)
    : QDialog(owner), m_ui(new Ui::TMediumDBItemViewForm), m_item(item)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    xMin = m_ui->xMin;
    xMax = m_ui->xMax;
    FunctionTypes = m_ui->FunctionTypes;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Chart1 = m_ui->Chart1;
    Points = m_ui->Points;
    StatusBar = m_ui->StatusBar;

    auto *chart = new QChart;

    // Axis labels in the language's number form.

    chart->setLocalizeNumbers(true);
    chart->legend()->setVisible(false);
    Series1 = new QLineSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setColor(QColor(255, 0, 0));
    m_bottom = new QValueAxis;
    m_left = new QValueAxis;
    m_bottom->setTitleText(CheckViewWord("IDS_DBCHECKTEMPERATUREAXIS", QString::fromUtf8("Hőmérséklet [°C]")));
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    // The series must be in the chart before its axes can be attached. Everything added here
    // passes to the chart, and the chart to the view, so no member deletes them.
    chart->addSeries(Series1);
    Series1->attachAxis(m_bottom);
    Series1->attachAxis(m_left);
    Chart1->setChart(chart);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setMouseTracking(true);
    // The viewport is the widget that receives the mouse events of a chart view, and tracking
    // makes it report moves without a pressed button.
    Chart1->viewport()->installEventFilter(this);
    TranslateForm(Languages(), this);

    xMin->setText(UserFloatToStrF(item.TempMin, ffGeneral, 5, 0));
    xMax->setText(UserFloatToStrF(item.TempMax, ffGeneral, 5, 0));
    // The names go in unsorted, in the item's order, so that the combo index can be used directly
    // as the characteristic's index.
    for (const MediumFunction &f : item.Characteristics)
        FunctionTypes->addItem(f.Name);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(FunctionTypes, &QComboBox::currentIndexChanged, this, [this] { DrawChart(); });
    // Setting an index that is already current emits no signal, so the first drawing cannot be
    // left to the connection above and DrawChart is called directly.
    if (FunctionTypes->count() > 0)
        FunctionTypes->setCurrentIndex(0);
    DrawChart();
}

// Needs the complete Ui class for the unique_ptr, which the header does not have.
TMediumDBItemViewForm::~TMediumDBItemViewForm() = default;

// The form lives on the stack for one modal run; its placement is restored before showing and
// stored after closing, while the window still exists.
void TMediumDBItemViewForm::ShowView(QWidget *owner, const MediumDBItem &item)
{
    TMediumDBItemViewForm form(owner, item);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

// Clears the curve and table before checking the index, so a medium without characteristics shows
// both empty instead of old values.
void TMediumDBItemViewForm::DrawChart()
{
    Series1->clear();
    Points->clear();
    const int index = FunctionTypes->currentIndex();
    if (index < 0 || index >= int(m_item.Characteristics.size()))
        return;
    const MediumFunction &f = m_item.Characteristics[size_t(index)];
    const MediumCheckCurve curve = MediumCheckSeries(f, m_item.TempMin, m_item.TempMax);
    m_left->setTitleText(f.Name + curve.Suffix);
    Series1->replace(curve.Points);
    // The bounds are taken from the first point and then widened. Starting from zero instead would
    // pull 0 into the range and flatten a curve that runs, say, from 990 to 1000.
    double yMin = 0, yMax = 0;
    for (qsizetype i = 0; i < curve.Points.size(); ++i) {
        const double y = curve.Points[i].y();
        yMin = i == 0 ? y : std::min(yMin, y);
        yMax = i == 0 ? y : std::max(yMax, y);
    }
    // A flat or single-point curve still needs a range to draw in.
    const double pad = yMax > yMin ? (yMax - yMin) * 0.05 : std::max(std::abs(yMax) * 0.05, 1.0);
    // Values from 990 to 1000 get a margin of 0.5, giving 989.5 to 1000.5 before rounding to nice
    // numbers. A flat curve at 4.2 takes the minimum margin of 1, giving 3.2 to 5.2, and an empty
    // one gives -1 to 1.
    m_left->setRange(yMin - pad, yMax + pad);
    m_left->applyNiceNumbers();
    // A range whose end is not above its start is drawn one degree wide: 20 to 20 becomes 20 to
    // 21.
    m_bottom->setRange(m_item.TempMin, m_item.TempMax > m_item.TempMin ? m_item.TempMax : m_item.TempMin + 1);

    Points->headerItem()->setText(1, f.Name);
    // The table has its own set of temperatures from MediumCheckTable; its rows need not match the
    // points of the curve.
    for (const QPointF &p : MediumCheckTable(f, m_item.TempMin, m_item.TempMax)) {
        auto *row = new QTreeWidgetItem(Points, {UserFloatToStrF(p.x(), ffGeneral, 5, 0), UserFloatToStrF(p.y(), ffGeneral, 5, 0)});
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TMediumDBItemViewForm::ShowReadout(double t)
{
    const int index = FunctionTypes->currentIndex();
    // The axis bounds are tested before GetValue is called, so the function is not evaluated for
    // positions beside the plot.
    if (index < 0 || index >= int(m_item.Characteristics.size()) || t < m_bottom->min() || t > m_bottom->max()) {
        StatusBar->clear();
        return;
    }
    const MediumFunction &f = m_item.Characteristics[size_t(index)];
    StatusBar->setText(QStringLiteral("T: ") + UserFloatToStrF(t, ffGeneral, 3, 0) + QStringLiteral(" °C  ") + f.Name +
                       QStringLiteral(": ") + UserFloatToStrF(f.GetValue(t), ffGeneral, 4, 0));
}

bool TMediumDBItemViewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart1->viewport() && event->type() == QEvent::MouseMove) {
        const QPointF position = static_cast<QMouseEvent *>(event)->position();
        // Viewport pixels become scene, then chart coordinates, then axis values; the series
        // passed decides which axes are used. Just the horizontal value is needed, since the
        // reading comes from the function and not from the height of the mouse.
        const QPointF value =
            Chart1->chart()->mapToValue(Chart1->chart()->mapFromScene(Chart1->mapToScene(position.toPoint())), Series1);
        ShowReadout(value.x());
    }
    return QDialog::eventFilter(watched, event);
}

void TMediumDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
