/*
 * Edits an air layer's thickness, ventilation and resistance table, and draws the table as a chart
 * on screen or as a picture. Table cells go into the item as soon as they parse, and the chart is
 * rebuilt from the item's points; the other fields wait for OKClick, which parses them, stores
 * them, has the item check its table and only then closes. RenderChart reuses the same dialog,
 * unshown, to produce the pictures.
 */
#include "AirMaterialModifyForm.h"
#include "ui_AirMaterialModifyForm.h"

#include "ChartPictures.h"
#include "FabricFormSupport.h"

#include "reports/Report.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TreeForComboForm.h"
#include "storage/ProgramOptions.h"

#include <QBuffer>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>

#include <algorithm>

TAirMaterialModifyForm::TAirMaterialModifyForm(QWidget *owner, Material &item, bool layerMode)
    : QDialog(owner), m_ui(new Ui::TAirMaterialModifyForm), m_item(item)
{
    m_ui->setupUi(this);
    // Null in material mode and also when the item is not a Layer; later code tests this pointer,
    // not the mode, before touching the ventilation data.
    m_layer = layerMode ? dynamic_cast<Layer *>(&item) : nullptr;
    Thick = m_ui->Thick;
    Ventilled = m_ui->Ventilled;
    VentilledPanel = m_ui->VentilledPanel;
    SteamRes = m_ui->SteamRes;
    VentilledA = m_ui->VentilledA;
    VentilledRs = m_ui->VentilledRs;
    InsideSpeedButton = m_ui->InsideSpeedButton;
    ThermalResDiagram = m_ui->ThermalResDiagram;
    ThermalResDiagramChart = m_ui->ThermalResDiagramChart;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    QFont bold = StatusBar->font();
    bold.setBold(true);
    StatusBar->setFont(bold);

    // The chart: resistance against thickness, a blue line with square marks.
    auto *chart = new QChart;
    // Axis labels in the language's number form.
    chart->setLocalizeNumbers(true);
    chart->legend()->hide();
    DataSeries = new QLineSeries(chart);
    DataSeries->setObjectName(QStringLiteral("DataSeries"));
    DataSeries->setPen(QPen(Qt::blue, 2));
    // Square point marks: a series draws its points as circles unless given
    // a picture of the mark.
    QImage mark(7, 7, QImage::Format_ARGB32);
    mark.fill(Qt::blue);
    DataSeries->setLightMarker(mark);
    DataSeries->setMarkerSize(7);
    DataSeries->setPointsVisible(true);
    chart->addSeries(DataSeries);
    auto *x = new QValueAxis;
    x->setLabelFormat(QStringLiteral("%d"));
    auto *y = new QValueAxis;
    x->setTitleText(QStringLiteral("Vastagság [cm]"));
    y->setTitleText(QStringLiteral("Hővezetési ellenállás [m²K/W]"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The series and the axis must both belong to the chart before they can be attached.
    DataSeries->attachAxis(x);
    DataSeries->attachAxis(y);
    ThermalResDiagramChart->setChart(chart);
    ThermalResDiagram->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ThermalResDiagram->verticalHeader()->hide();

    // After the chart is made, so that the language reaches its axis titles.
    TranslateForm(Languages(), this);

    // An item without a name yet keeps the form's own caption.
    if (const QString caption = m_layer ? item.GetName() : FabricItemCaption(item); !caption.isEmpty())
        setWindowTitle(caption);
    StatusBar->clear();
    Thick->setText(FabricNumberText(item.Thickness));
    Ventilled->setChecked(item.Ventilled);
    if (m_layer) {
        SteamRes->setText(FabricNumberText(m_layer->SteamRes));
        VentilledA->setText(FabricNumberText(m_layer->VentilledA));
        VentilledRs->setText(FabricNumberText(m_layer->VentilledRs));
    }
    FillTable();
    FillChart();
    // The clicked signal follows user clicks, not setChecked, so the panel's first state has to be
    // set by this call.
    VentilledClick();

    connect(Ventilled, &QCheckBox::clicked, this, [this] { VentilledClick(); });
    connect(ThermalResDiagram, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_filling)
            ThermalResDiagramSetEditText(row, column);
    });
    connect(InsideSpeedButton, &QToolButton::clicked, this, [this] { InsideSpeedButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &TAirMaterialModifyForm::reject);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
}

TAirMaterialModifyForm::~TAirMaterialModifyForm() = default;

void TAirMaterialModifyForm::FillTable()
{
    // setItem emits cellChanged. Without this flag a refill would send every formatted text back
    // through the parser into the points, and rebuild the chart for each cell.
    m_filling = true;
    for (int row = 0; row < TableRows; ++row) {
        const TDiagramPoint &p = m_item.DiagramPoints[size_t(row)];
        ThermalResDiagram->setItem(row, 0, new QTableWidgetItem(FabricNumberText(p.x)));
        ThermalResDiagram->setItem(row, 1, new QTableWidgetItem(FabricNumberText(p.R)));
    }
    m_filling = false;
}

void TAirMaterialModifyForm::FillChart()
{
    // The curve starts at the origin, and rows with thickness 0 count as unused. Points (2, 0.15)
    // and (5, 0.18) with six zero rows therefore give a line of three points.
    QList<QPointF> points{{0, 0}};
    for (const TDiagramPoint &p : m_item.DiagramPoints)
        if (p.x > 0)
            points.append({p.x, p.R});
    DataSeries->replace(points);
    qreal right = 0;
    qreal top = 0;
    for (const QPointF &p : points) {
        right = std::max(right, p.x());
        top = std::max(top, p.y());
    }
    QChart *chart = ThermalResDiagramChart->chart();
    if (auto *x = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).value(0))) {
        x->setRange(0, right > 0 ? right : 1);
        x->applyNiceNumbers();
        // applyNiceNumbers may move both ends of the range, so the left end is put back to zero.
        x->setMin(0);
    }
    // A tenth of headroom keeps the highest mark off the top edge: a largest resistance of 0.2
    // gives an axis up to 0.22. With no points the axis runs to 1.
    if (auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0)))
        y->setRange(0, top > 0 ? top * 1.1 : 1);
}

// Called back by the two picture functions with the size to lay the chart out in. It restyles the
// dialog's own chart and series, not a copy.
void TAirMaterialModifyForm::PrepareChart(const QSize &size, bool colour)
{
    QChart *chart = ThermalResDiagramChart->chart();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    if (!colour) {
        DataSeries->setPen(QPen(Qt::black, 2));
        QImage mark(7, 7, QImage::Format_ARGB32);
        mark.fill(Qt::black);
        DataSeries->setLightMarker(mark);
    }
    // A chart that is not on the screen lays itself out only when the event
    // loop comes round; a picture needs the layout at once.
    chart->setPos(0, 0);
    chart->resize(QSizeF(size));
    if (QGraphicsLayout *layout = chart->layout())
        layout->activate();
}

QImage TAirMaterialModifyForm::ChartImage(const QSize &size, bool colour)
{
    return ChartPicture(*ThermalResDiagramChart, size, [&](const QSize &frame) { PrepareChart(frame, colour); });
}

QByteArray TAirMaterialModifyForm::ChartSvg(const QSize &size, bool colour)
{
    return ChartSvgPicture(*ThermalResDiagramChart, size, [&](const QSize &frame) { PrepareChart(frame, colour); });
}

QByteArray TAirMaterialModifyForm::RenderChart(const Material &material, int width, int height, bool colour,
                                               QByteArray *svg)
{
    if (material.Type != mtAir || !material.HasDiagram())
        return {};
    // The dialog writes into its item, so the const material is copied. The copy is declared
    // before the form because the form holds a reference to it and must be destroyed first.
    Material copy(material);
    TAirMaterialModifyForm form(nullptr, copy, false);
    // The constructor has already translated the form, so this pass must come after it and before
    // the pictures are drawn.
    TranslateFormAlt(Languages(), &form);
    const QSize size(width, height);
    if (svg)
        *svg = form.ChartSvg(size, colour);
    return PngBytes(form.ChartImage(size, colour));
}

void TAirMaterialModifyForm::VentilledClick()
{
    // Without a layer the panel stays hidden even when the box is ticked, since there is nowhere
    // to store its fields. The dialog is then resized to what is left showing.
    VentilledPanel->setVisible(m_layer && Ventilled->isChecked());
    adjustSize();
}

void TAirMaterialModifyForm::ThermalResDiagramSetEditText(int row, int column)
{
    ShowFabricStatus(StatusBar, QString());
    if (row < 0 || row >= TableRows || column < 0 || column > 1)
        return;
    const QTableWidgetItem *cell = ThermalResDiagram->item(row, column);
    TDiagramPoint &p = m_item.DiagramPoints[size_t(row)];
    // ParseValue throws before the assignment takes place, so a refused text leaves the point at
    // its last good number.
    try {
        (column == 0 ? p.x : p.R) = ParseValue(cell ? cell->text() : QString(), PV_NONNEGATIVE);
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        ThermalResDiagram->setFocus();
        ThermalResDiagram->setCurrentCell(row, column);
        return;
    }
    FillChart();
}

// Cuts the last word, the unit, then takes the last word of the rest: "Wall 0.13 m2K/W" becomes
// "Wall 0.13" and then "0.13". For "0.13 m2K/W" the second search finds no blank and gives -1, so
// mid(0) returns the whole remaining text.
QString TAirMaterialModifyForm::SurfaceResistanceNumber(const QString &entry)
{
    QString text = entry.trimmed();
    qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return QString();
    text = text.left(blank).trimmed();
    blank = text.lastIndexOf(QLatin1Char(' '));
    return text.mid(blank + 1);
}

void TAirMaterialModifyForm::InsideSpeedButtonClick()
{
    const QStringList entries = FabricTextList(QStringLiteral("IDS_INSIDERS+"));
    if (entries.isEmpty()) {
        ShowFabricStatus(StatusBar, FabricTableMissingText({FabricFieldCaption(VentilledRs)}));
        return;
    }
    const QPoint at = VentilledRs->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(this, VentilledRs->height(), at.y(), at.x());
    for (const QString &entry : entries)
        TTreeForComboForm::SetNodeData(new QTreeWidgetItem(picker->TreeView, {entry}), 1);
    if (picker->exec() != QDialog::Accepted)
        return;
    // The number goes only into the edit field; OKClick parses it and stores it in the layer.
    if (const QString number = SurfaceResistanceNumber(picker->SelectedText); !number.isEmpty())
        VentilledRs->setText(number);
}

void TAirMaterialModifyForm::OKClick()
{
    ShowFabricStatus(StatusBar, QString());
    // Read into locals first, so that a refused field leaves the item as it was.
    QLineEdit *field = Thick;
    float thickness = 0, steamRes = 0, area = 0, rs = 0;
    // Ventilation fields that are not showing are neither parsed nor stored, so a bad text in them
    // cannot block OK and the layer keeps its earlier values.
    const bool ventilation = m_layer && Ventilled->isChecked();
    try {
        thickness = ReadEditValue(Thick, PV_NONNEGATIVE);
        if (ventilation) {
            // The pointer moves on ahead of each read, so the catch block knows which field to
            // name and focus.
            field = SteamRes;
            steamRes = ReadEditValue(SteamRes, PV_NONNEGATIVE);
            field = VentilledA;
            area = ReadEditValue(VentilledA, PV_NONNEGATIVE);
            field = VentilledRs;
            rs = ReadEditValue(VentilledRs, PV_NONNEGATIVE);
        }
    } catch (const Exception &) {
        ShowFabricStatus(StatusBar, FabricWrongValueText(field));
        field->setFocus();
        return;
    }
    m_item.Thickness = thickness;
    m_item.Ventilled = Ventilled->isChecked();
    if (ventilation) {
        m_layer->SteamRes = steamRes;
        m_layer->VentilledA = area;
        m_layer->VentilledRs = rs;
    }
    // The result is 0 for a good table, otherwise the offending row counted from one: 3 selects
    // table row 2, in the resistance column.
    const int code = m_item.CheckData();
    if (code == 0) {
        m_item.CalcAirLayerResistance();
        accept();
        return;
    }
    ShowFabricStatus(StatusBar, FabricText(QStringLiteral("IDS_CANNOTLESSTHERMO")));
    // The check may have reordered the points, so table and chart are rebuilt before the row is
    // selected.
    FillTable();
    FillChart();
    ThermalResDiagram->setFocus();
    ThermalResDiagram->setCurrentCell(code - 1, 1);
}

// Escape and the window's close button reach this override as well as Cancel, so they go through
// the same confirmation; a refusal leaves the dialog open.
void TAirMaterialModifyForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}
