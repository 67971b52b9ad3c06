/*
 * Shows the vapour diagram of a structure with its layers, a text report and read-outs that follow
 * the mouse. The constructor calculates the diagram data once and keeps them, since the read-outs
 * need to know what the horizontal axis means. Mouse moves over the chart reach eventFilter, which
 * turns the position into axis values for ShowValuesAt. Pictures for RTF and the clipboard are
 * rendered anew from the panel, not taken from the chart on the screen.
 */
#include "PanelDiagramForm.h"
#include "ui_PanelDiagramForm.h"

#include "FabricFormSupport.h"
#include "PanelDiagramChart.h"

#include "model/fabric/Condensation.h"
#include "model/fabric/Panel.h"
#include "model/fabric/SaturationPressure.h"
#include "model/fabric/UValue.h"

#include "core/ClipboardStream.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "core/FloatFormat.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineSeries>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QValueAxis>

#include <algorithm>

namespace {

QByteArray PngOfImage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Without program options the answer is colour.
bool ColourPrinting()
{
    const TProgramOptions *options = Program().ProgramOptions;
    return !options || options->ColorPrinting;
}

} // namespace

TPanelDiagramForm::TPanelDiagramForm(Panel &panel, QWidget *owner)
    : QDialog(owner), m_ui(new Ui::TPanelDiagramForm), m_panel(panel)
{
    m_ui->setupUi(this);
    LayersList = m_ui->LayersList;
    Temperature = m_ui->Temperature;
    SaturatedPressure = m_ui->SaturatedPressure;
    PartialPressure = m_ui->PartialPressure;
    RelHumidity = m_ui->RelHumidity;
    Report = m_ui->Report;
    OK = m_ui->OK;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);

    LayersList->setRootIsDecorated(false);
    ApplyListFont({LayersList, LayersList->Header()});
    SetUpListHeader(LayersList->Header(), QStringLiteral("PanelLayersTitle"), QStringLiteral("PanelLayers3"));
    LayersList->Header()->OnClick = [this] { ClickHeader(); };
    FillLayerList(true);

    m_data = CalcDiagram(panel, Program().ProgramOptions);
    m_chart = BuildPanelDiagramChart(m_data, true);
    // The view takes ownership of the chart; m_chart stays as a plain pointer for eventFilter.
    Chart = new QChartView(m_chart, m_ui->ChartPanel);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setCursor(Qt::CrossCursor);
    Chart->setMouseTracking(true);
    // Mouse events of a scroll area arrive at its viewport, so tracking and the event filter are
    // set there. Without tracking, moves would be reported only while a button is down.
    Chart->viewport()->setMouseTracking(true);
    Chart->viewport()->installEventFilter(this);
    m_ui->ChartPanel->layout()->addWidget(Chart);
    // The chart takes most of the height, the layers the rest.
    m_ui->Splitter1->setStretchFactor(0, 3);
    m_ui->Splitter1->setStretchFactor(1, 1);

    // A plain text for the text box: no RTF escapes in the layers' names.
    TPrintfStringStream text;
    text.PlainText = true;
    GetMessagesText(panel, text, QStringLiteral("\n"), Program().ProgramOptions);
    Report->setPlainText(text.Text().trimmed());

    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
}

TPanelDiagramForm::~TPanelDiagramForm() = default;

void TPanelDiagramForm::FillLayerList(bool rebuild)
{
    // The numbers are renewed first because the row texts are made from the layers afterwards.
    m_panel.RenumberLayers();
    const TListHeaderFormat &format = LayersList->Header()->Format;
    if (rebuild || LayersList->topLevelItemCount() != int(m_panel.Layers.size())) {
        LayersList->clear();
        for (const Layer &layer : m_panel.Layers)
            LayersList->SetRowTexts(new QTreeWidgetItem(LayersList), LayerRowTexts(layer, format));
        return;
    }
    // With as many rows as layers, the texts are replaced in place and the rows themselves stay.
    for (int i = 0; i < LayersList->topLevelItemCount(); ++i)
        LayersList->SetRowTexts(LayersList->topLevelItem(i), LayerRowTexts(m_panel.Layers[size_t(i)], format));
}

void TPanelDiagramForm::ClickHeader()
{
    if (LayersList->Header()->ChangeColumnsPropertis())
        FillLayerList(true);
}

void TPanelDiagramForm::ShowValuesAt(double x, double pressure, bool inside)
{
    if (!inside) {
        for (QLabel *label : {Temperature, SaturatedPressure, PartialPressure, RelHumidity})
            label->clear();
        return;
    }
    // When the horizontal axis is a distance, the temperature is looked up in the structure at
    // that depth; otherwise x is the temperature itself. The pressure shown is the one at the
    // mouse, not that of a curve.
    const float t = m_data.XIsDistance ? GetDiagramTemperature(m_panel, float(x)) : float(x);
    const float ps = CalcSaturationPressure(t);
    Temperature->setText(DisplayFixed(double(t), 1) + QStringLiteral(" °C"));
    SaturatedPressure->setText(QString::asprintf("%.0f Pa", double(ps)));
    PartialPressure->setText(QString::asprintf("%.0f Pa", pressure));
    // The share of the saturation pressure, capped at 100: 1170 Pa under a saturation of 2340 Pa
    // gives 50 %, and a point above the saturation curve gives 100 %. A saturation pressure of 0
    // also gives 100 % instead of a division by zero.
    RelHumidity->setText(QString::asprintf("%.0f %%", ps > 0 ? std::min(100.0, pressure / ps * 100) : 100.0));
    const int row = GetLayerAtTemperature(m_panel, t);
    if (row >= 0 && row < LayersList->topLevelItemCount()) {
        LayersList->setCurrentItem(LayersList->topLevelItem(row));
        LayersList->scrollToItem(LayersList->topLevelItem(row));
    }
}

bool TPanelDiagramForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart->viewport() && event->type() == QEvent::MouseMove && !m_chart->series().isEmpty()) {
        // The position goes from the viewport to the scene, then to the chart, then to axis
        // values.
        const QPointF at = m_chart->mapFromScene(Chart->mapToScene(static_cast<QMouseEvent *>(event)->position().toPoint()));
        // The first series is drawn against the bottom and left axes.
        const QPointF value = m_chart->mapToValue(at, m_chart->series().front());
        const auto within = [](QAbstractAxis *axis, double v) {
            auto *a = qobject_cast<QValueAxis *>(axis);
            return a && v >= a->min() && v <= a->max();
        };
        const QList<QAbstractAxis *> x = m_chart->axes(Qt::Horizontal);
        const QList<QAbstractAxis *> y = m_chart->axes(Qt::Vertical);
        ShowValuesAt(value.x(), value.y(),
                     !x.isEmpty() && !y.isEmpty() && within(x.front(), value.x()) && within(y.front(), value.y()));
    }
    // The event is passed on, so the view still handles the move.
    return QDialog::eventFilter(watched, event);
}

QImage TPanelDiagramForm::ChartImage(QSize logicalSize, bool colour) const
{
    return RenderPanelDiagram(m_panel, logicalSize, colour);
}

void TPanelDiagramForm::WriteChartRTF(TPrintfStringStream &stream) const
{
    // The picture follows the colour printing option, while CopyChart draws in colour whatever the
    // option says.
    WriteRtfPicture(PngOfImage(ChartImage(QSize(450, 300), ColourPrinting())), QStringLiteral("PanelDiagram"), stream,
                    QString());
}

void TPanelDiagramForm::CopyChart(TClipboardStream &clip) const
{
    // The clipboard needs a GUI application object; under a plain core application nothing is
    // copied.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The image goes to the system clipboard first, because the stream takes its bitmap from
    // there.
    QGuiApplication::clipboard()->setImage(ChartImage(QSize(450, 300), true));
    clip.TakeClipboardBitmap();
}

void ShowPanelDiagram(Panel &panel, QWidget *owner)
{
    TPanelDiagramForm form(panel, owner);
    RunFabricDialog(form);
}
