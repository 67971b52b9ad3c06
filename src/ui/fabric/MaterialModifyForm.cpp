/*
 * Edits a material, or a layer when opened in layer mode, and draws its sorption isotherm. The
 * constructor fills the fields from the item and then connects the signals; from there the paths
 * part. Text fields are read into the item by ReadValues on OK and then judged by CheckData, while
 * sorption cells are stored as soon as they are edited and redraw the chart. Fields left empty
 * show derived values as placeholders. The same form, built unseen on a copy, also renders the
 * chart as a picture. The item is held by reference and must outlive the form.
 */
#include "MaterialModifyForm.h"
#include "AirMaterialModifyForm.h"
#include "ui_MaterialModifyForm.h"

#include "ChartPictures.h"
#include "FabricFormSupport.h"
#include "LayerLambdaModifierForm.h"
#include "VariableThicknessForm.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"

#include "reports/Report.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "storage/ProgramOptions.h"

#include <algorithm>

#include <QAreaSeries>
#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

namespace {

// Read-only text can still be selected and copied, unlike in a disabled field. The window colour
// as background marks it as not editable, and the empty style sheet restores the normal look.
void SetReadOnlyLook(QLineEdit *edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    edit->setStyleSheet(readOnly ? QStringLiteral("background: palette(window)") : QString());
}

} // namespace

TMaterialModifyForm::TMaterialModifyForm(QWidget *owner, Material &item, bool layerMode)
    : QDialog(owner), m_ui(new Ui::TMaterialModifyForm), m_item(item)
{
    m_ui->setupUi(this);
    // Null when layerMode is false, even if the item is in fact a Layer, and also when the cast
    // fails. Later code tests m_layer, not the mode, before touching layer data.
    m_layer = layerMode ? dynamic_cast<Layer *>(&item) : nullptr;
    Thick = m_ui->Thick;
    Density = m_ui->Density;
    HeatCapacity = m_ui->HeatCapacity;
    ThermalCond = m_ui->ThermalCond;
    ThermalCondFactor = m_ui->ThermalCondFactor;
    ThermalRes = m_ui->ThermalRes;
    SteamDiffCond = m_ui->SteamDiffCond;
    SteamDiffRes = m_ui->SteamDiffRes;
    SteamDiffResNum = m_ui->SteamDiffResNum;
    SteamSDValue = m_ui->SteamSDValue;
    InitialHumidity = m_ui->InitialHumidity;
    PermitHumidity = m_ui->PermitHumidity;
    InitialHumidity2 = m_ui->InitialHumidity2;
    SorptionIsoterma = m_ui->SorptionIsoterma;
    SorptionIsotermaChart = m_ui->SorptionIsotermaChart;
    LambdaCorrection = m_ui->LambdaCorrection;
    StatusBar = m_ui->StatusBar;
    HumidityGroup = m_ui->HumidityGroup;
    SorptionGroup = m_ui->SorptionGroup;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    ThermalCondFactorHelp = m_ui->ThermalCondFactorHelp;
    MSZENISO10456 = m_ui->MSZENISO10456;
    VariableThicknessButton = m_ui->VariableThicknessButton;

    // The chart: an area under the isotherm, moisture against relative humidity.
    auto *chart = new QChart;
    // Axis labels in the language's number form.
    chart->setLocalizeNumbers(true);
    chart->legend()->hide();
    // QAreaSeries does not take ownership of its boundary line, so the chart is made the line's
    // parent. m_upper is kept because FillChart changes the points through it.
    m_upper = new QLineSeries(chart);
    DataSeries = new QAreaSeries(m_upper);
    DataSeries->setObjectName(QStringLiteral("DataSeries"));
    chart->addSeries(DataSeries);
    auto *x = new QValueAxis;
    x->setRange(0, 100);
    x->setTitleText(QStringLiteral("φ [%]"));
    auto *y = new QValueAxis;
    y->setTitleText(QStringLiteral("u [m%]"));
    // An axis has to belong to the chart before a series can be attached to it.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    DataSeries->attachAxis(x);
    DataSeries->attachAxis(y);
    // The view takes ownership of the chart, and with it of the series and axes.
    SorptionIsotermaChart->setChart(chart);
    SorptionIsoterma->horizontalHeader()->setStretchLastSection(true);
    SorptionIsoterma->horizontalHeader()->hide();

    // Done before the caption and values are set, so that the item's name replaces the form's
    // translated caption.
    TranslateForm(Languages(), this);

    // An item without a name yet keeps the form's own caption.
    if (const QString caption = m_layer ? item.GetName() : FabricItemCaption(item); !caption.isEmpty())
        setWindowTitle(caption);
    Thick->setText(FabricNumberText(item.Thickness));
    Density->setText(FabricNumberText(item.Density));
    HeatCapacity->setText(FabricNumberText(item.HeatCapacity));
    ThermalCond->setText(FabricNumberText(item.ThermalCond));
    // A resistance, δ, vapour resistance or s_d of 0 is no value of the
    // user's: the field stays empty and shows what the other values give.
    ThermalRes->setText(item.ThermalRes != 0 ? FabricNumberText(item.ThermalRes) : QString());
    SteamDiffCond->setText(item.SteamDiffCond != 0 ? FabricNumberText(item.SteamDiffCond) : QString());
    SteamDiffRes->setText(item.SteamDiffRes != 0 ? FabricNumberText(item.SteamDiffRes) : QString());
    SteamDiffResNum->setText(FabricNumberText(item.SteamDiffResNum));
    SteamSDValue->setText(item.SteamSDValue != 0 ? FabricNumberText(item.SteamSDValue) : QString());

    // Only a layer can vary in thickness.
    VariableThicknessButton->setVisible(m_layer != nullptr);
    // With a varying thickness the single thickness field is locked, and neither ReadValues nor
    // ShowDerivedValues takes the thickness from it. Without a layer the fields that have no place
    // in a plain material are disabled rather than hidden.
    if (m_layer) {
        ThermalCondFactor->setText(FabricNumberText(m_layer->ThermalCondFactor));
        if (m_layer->HasLambdaModifier())
            LambdaCorrection->setText(FabricNumberText(m_layer->LambdaModifier.GetFactor()));
        SetReadOnlyLook(Thick, m_layer->HasVariableThickness());
    } else {
        ThermalCondFactor->setEnabled(false);
        m_ui->ThermalCondFactorLabel->setEnabled(false);
        ThermalCondFactorHelp->setEnabled(false);
        InitialHumidity2->setEnabled(false);
        m_ui->InitialHumidity2Label->setEnabled(false);
        m_ui->InitialHumidity2Unit->setEnabled(false);
        MSZENISO10456->setEnabled(false);
    }

    if (item.Type == mtNormal) {
        InitialHumidity->setText(FabricNumberText(item.InitialHumidity));
        if (m_layer)
            InitialHumidity2->setText(FabricNumberText(m_layer->InitialHumidity2));
        PermitHumidity->setText(FabricNumberText(item.PermitHumidity));
        // setItem raises cellChanged just as typing does; the flag lets the handler tell the two
        // apart. Anything that refills the grid after construction needs the same bracket, or each
        // cell would be parsed back from its displayed text.
        m_filling = true;
        // Row i stands for a relative humidity of 10 * (i + 1) percent: row 0 is 10 %, row 9 is
        // 100 %. The index is the same in SorptionPoints, and there is no row for 0 %, which
        // FillChart supplies itself.
        for (int i = 0; i < 10; ++i) {
            SorptionIsoterma->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(10 * (i + 1)) + QStringLiteral(" %")));
            SorptionIsoterma->setItem(i, 0, new QTableWidgetItem(FabricNumberText(item.SorptionPoints[size_t(i)])));
        }
        m_filling = false;
        FillChart();
    } else {
        HumidityGroup->hide();
        SorptionGroup->hide();
    }

    // Locking covers the material's own properties. Thickness and the initial humidities are not
    // in the list, since they can differ by use of the same material.
    if (item.Flags & Material::LockData) {
        for (QLineEdit *edit : {Density, HeatCapacity, ThermalCond, ThermalRes, SteamDiffCond, SteamDiffRes,
                                SteamDiffResNum, SteamSDValue})
            edit->setEnabled(false);
        if (item.Type == mtNormal) {
            PermitHumidity->setEnabled(false);
            SorptionIsoterma->setEnabled(false);
        }
    }
    // The field is hidden but keeps its text, so ReadValues still reads the density back from it.
    if (item.Flags & Material::HideDensity) {
        m_ui->DensityLabel->hide();
        Density->hide();
        m_ui->DensityUnit->hide();
    }
    // Comes after the groups and fields are hidden, so that the window shrinks to what is left.
    adjustSize();

    // Called once by hand because the setText calls above ran before the connections existed.
    // Placeholders do not raise textChanged, so updating them from the handler cannot start it
    // again.
    ShowDerivedValues();
    for (QLineEdit *edit : {Thick, ThermalCond, ThermalRes, SteamDiffCond, SteamDiffRes, SteamDiffResNum, SteamSDValue})
        connect(edit, &QLineEdit::textChanged, this, [this] { ShowDerivedValues(); });

    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &TMaterialModifyForm::reject);
    SetFormHelpContext(this, m_layer ? LayerHelpContext : HelpContext);
    connect(Help, &QPushButton::clicked, this, [this] { ShowHelp(m_layer ? LayerHelpContext : HelpContext); });
    connect(ThermalCondFactorHelp, &QPushButton::clicked, this, [] { ShowHelp(ThermalCondFactorHelpContext); });
    connect(MSZENISO10456, &QPushButton::clicked, this, [this] { MSZENISO10456Click(); });
    connect(VariableThicknessButton, &QPushButton::clicked, this, [this] { VariableThicknessButtonClick(); });
    connect(SorptionIsoterma, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (!m_filling)
            SorptionIsotermaSetEditText(row);
    });
}

TMaterialModifyForm::~TMaterialModifyForm() = default;

// The curve starts at the origin and goes on through the item's chart points. replace() swaps the
// whole list at once, so no old points stay behind. The vertical axis ends 10 % above the highest
// point: a top of 20 gives 0 to 22. When all points are 0 it runs from 0 to 1, so that the range
// is not empty.
void TMaterialModifyForm::FillChart()
{
    QList<QPointF> points{{0, 0}};
    for (const auto &[x, u] : m_item.SorptionChartPoints())
        points.append({x, u});
    m_upper->replace(points);
    float top = 0;
    for (const QPointF &p : points)
        top = std::max(top, float(p.y()));
    if (auto *y = qobject_cast<QValueAxis *>(SorptionIsotermaChart->chart()->axes(Qt::Vertical).value(0)))
        y->setRange(0, top > 0 ? top * 1.1 : 1);
}

// Writes the point into the item at once, which is why ReadValues does not read this grid. If
// ParseValue throws, the assignment does not happen: the previous point stays stored, the chart is
// not redrawn, and the cell is made current again so that it can be corrected.
void TMaterialModifyForm::SorptionIsotermaSetEditText(int row)
{
    ShowFabricStatus(StatusBar, QString());
    if (row < 0 || row >= 10)
        return;
    const QTableWidgetItem *cell = SorptionIsoterma->item(row, 0);
    try {
        m_item.SorptionPoints[size_t(row)] = ParseValue(cell ? cell->text() : QString(), PV_NONNEGATIVE);
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        SorptionIsoterma->setFocus();
        SorptionIsoterma->setCurrentCell(row, 0);
        return;
    }
    FillChart();
}

// The look is set again after the dialog succeeds because the change can go either way, making the
// thickness variable or single again.
void TMaterialModifyForm::VariableThicknessButtonClick()
{
    if (!m_layer)
        return;
    if (RunVariableThicknessForm(this, m_layer->VarThickness))
        SetReadOnlyLook(Thick, m_layer->HasVariableThickness());
}

// Puts the typed values into a scratch Material and lets the model's own formulas work out the
// rest, so the item is untouched until OK. Results appear as placeholders, which Qt shows just
// while a field is empty: a typed value covers the derived one, and clearing the field brings it
// back.
void TMaterialModifyForm::ShowDerivedValues()
{
    // What the fields hold now; a field that does not read counts as empty.
    const auto value = [](const QLineEdit *edit) {
        try {
            return edit->text().trimmed().isEmpty() ? 0.0f : ParseValue(edit->text(), PV_NONNEGATIVE, false);
        } catch (const Exception &) {
            return 0.0f;
        }
    };
    // ThermalRes is not copied into the probe, so the resistance shown comes from thickness and
    // conductivity, not from what was typed in that field.
    Material probe;
    probe.Type = m_item.Type;
    // For a varying thickness the field is not the source; the item's stored thickness is used
    // instead.
    probe.Thickness = (m_layer && m_layer->HasVariableThickness()) ? m_item.Thickness : value(Thick);
    probe.ThermalCond = value(ThermalCond);
    probe.SteamDiffCond = value(SteamDiffCond);
    probe.SteamDiffRes = value(SteamDiffRes);
    probe.SteamDiffResNum = value(SteamDiffResNum);
    probe.SteamSDValue = value(SteamSDValue);
    const float r = probe.ResistanceAtThickness();
    const float sd = probe.EquivalentAirLayerThickness();
    const float delta = probe.VapourConductivity();
    const float z = probe.VapourResistanceAtThickness();
    // Without a conductivity there is nothing to derive a resistance from, so the hint is cleared.
    ThermalRes->setPlaceholderText(probe.ThermalCond > 0 && r > 0 ? FabricNumberText(r, 4) : QString());
    SteamSDValue->setPlaceholderText(sd > 0 ? FabricNumberText(sd, 4) : QString());
    SteamDiffCond->setPlaceholderText(delta > 0 ? FabricNumberText(delta, 4) : QString());
    SteamDiffRes->setPlaceholderText(z > 0 ? FabricNumberText(z, 4) : QString());
}

// Throws at the first field that cannot be read, and OKClick shows the message. Values go straight
// into the item one after another, so those read before the failure are already stored. An empty
// optional field means 0, the mirror of the constructor showing 0 as empty; the others are passed
// to ReadEditValue even when empty.
void TMaterialModifyForm::ReadValues()
{
    if (!m_layer || !m_layer->HasVariableThickness())
        m_item.Thickness = ReadEditValue(Thick, PV_NONNEGATIVE);
    m_item.Density = ReadEditValue(Density, PV_NONNEGATIVE);
    m_item.HeatCapacity = ReadEditValue(HeatCapacity, PV_NONNEGATIVE);
    m_item.ThermalCond = ReadEditValue(ThermalCond, PV_NONNEGATIVE);
    m_item.ThermalRes = ThermalRes->text().trimmed().isEmpty() ? 0.0f : ReadEditValue(ThermalRes, PV_NONNEGATIVE);
    if (m_layer) {
        // The conductivity may be corrected by the factor or by the modifier, not by both. A
        // factor of 0 counts as unused: 0.1 with a modifier set throws, 0 with the same modifier
        // passes. The check is made here because either one can change while the dialog is open.
        m_layer->ThermalCondFactor = ReadEditValue(ThermalCondFactor, PV_NONNEGATIVE);
        if (m_layer->ThermalCondFactor > 0 && m_layer->HasLambdaModifier())
            throw Exception(FabricText(QStringLiteral("IDS_DOUBLECORRECTION")));
    }
    m_item.SteamDiffCond =
        SteamDiffCond->text().trimmed().isEmpty() ? 0.0f : ReadEditValue(SteamDiffCond, PV_NONNEGATIVE);
    m_item.SteamDiffRes =
        SteamDiffRes->text().trimmed().isEmpty() ? 0.0f : ReadEditValue(SteamDiffRes, PV_NONNEGATIVE);
    m_item.SteamDiffResNum = ReadEditValue(SteamDiffResNum, PV_NONNEGATIVE);
    m_item.SteamSDValue =
        SteamSDValue->text().trimmed().isEmpty() ? 0.0f : ReadEditValue(SteamSDValue, PV_NONNEGATIVE);
    if (m_item.Type == mtNormal) {
        m_item.InitialHumidity = ReadEditValue(InitialHumidity, PV_NONNEGATIVE);
        if (m_layer)
            m_layer->InitialHumidity2 = ReadEditValue(InitialHumidity2, PV_NONNEGATIVE);
        m_item.PermitHumidity = ReadEditValue(PermitHumidity, PV_NONNEGATIVE);
    }
}

void TMaterialModifyForm::OKClick()
{
    ShowFabricStatus(StatusBar, QString());
    try {
        ReadValues();
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return;
    }
    // CheckData looks at the item, not the controls, so it has to follow a successful ReadValues.
    // Code 0 closes the dialog; any other code keeps it open with the focus on a field to correct.
    const int code = m_item.CheckData();
    if (code == 0) {
        accept();
        return;
    }
    if (code == 1) {
        ShowFabricStatus(StatusBar, FabricText(QStringLiteral("IDS_TWOTHERMALERROR")));
        ThermalCond->setFocus();
    } else if (code == 2) {
        ShowFabricStatus(StatusBar, FabricText(QStringLiteral("IDS_TWOSTEAMDIFFERROR")));
        SteamDiffCond->setFocus();
    } else {
        // The remaining codes carry the sorption row with an offset of 4: code 4 is row 0, and
        // code 6 is row 2, the 30 % line.
        ShowFabricStatus(StatusBar, FabricText(QStringLiteral("IDS_CANNOTLESS")));
        SorptionIsoterma->setFocus();
        SorptionIsoterma->setCurrentCell(code - 4, 0);
    }
}

// The dialog stores changes into its modifier while it is being used, so it gets a copy.
// Cancelling drops the copy and leaves the layer as it was.
void TMaterialModifyForm::MSZENISO10456Click()
{
    if (!m_layer)
        return;
    TLayerLambdaModifier copy = m_layer->LambdaModifier;
    TLayerLambdaModifierForm form(this, copy);
    if (!RunFabricDialog(form))
        return;
    m_layer->LambdaModifier = copy;
    // Asked after the copy is taken over, as the dialog may have switched the corrections off; the
    // label is then emptied.
    LambdaCorrection->setText(m_layer->HasLambdaModifier() ? FabricNumberText(m_layer->LambdaModifier.GetFactor())
                                                            : QString());
}

// Escape and the window's close button come through here as well as Cancel, so all of them ask for
// confirmation. accept() does not pass this way.
void TMaterialModifyForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}

// Readies the chart for drawing at the given size. The changes stay on the chart: after a call
// with colour false the area has no fill and a black outline, and a later call with colour true
// does not bring the fill back. RenderChart avoids mixing the two by using a fresh form and one
// setting for both pictures.
void TMaterialModifyForm::PrepareChart(const QSize &size, bool colour)
{
    QChart *chart = SorptionIsotermaChart->chart();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    if (!colour) {
        DataSeries->setBrush(Qt::NoBrush);
        DataSeries->setPen(QPen(Qt::black, 2));
    }
    SorptionIsotermaChart->setRenderHint(QPainter::Antialiasing);
    // A chart that is not on the screen lays itself out only when the event
    // loop comes round; a picture needs the layout at once.
    chart->setPos(0, 0);
    chart->resize(QSizeF(size));
    if (QGraphicsLayout *layout = chart->layout())
        layout->activate();
}

QImage TMaterialModifyForm::ChartImage(const QSize &size, bool colour)
{
    return ChartPicture(*SorptionIsotermaChart, size, [&](const QSize &frame) { PrepareChart(frame, colour); });
}

QByteArray TMaterialModifyForm::ChartSvg(const QSize &size, bool colour)
{
    return ChartSvgPicture(*SorptionIsotermaChart, size, [&](const QSize &frame) { PrepareChart(frame, colour); });
}

// Returns PNG bytes, or an empty array for a type other than mtNormal or a material without a
// diagram; in that case svg is not written. svg may be null when just the PNG is wanted.
QByteArray TMaterialModifyForm::RenderChart(const Material &material, int width, int height, bool colour,
                                            QByteArray *svg)
{
    // The air layer's chart is its own dialog's.
    if (material.Type == mtAir)
        return TAirMaterialModifyForm::RenderChart(material, width, height, colour, svg);
    if (material.Type != mtNormal || !material.HasDiagram())
        return {};
    // The form needs a material it may change, so it works on a copy. It has no owner and is never
    // shown; it exists to build the chart the same way the dialog does.
    Material copy(material);
    TMaterialModifyForm form(nullptr, copy, false);
    // The constructor has already translated the form with TranslateForm, so this has to follow it
    // to take effect in the picture.
    TranslateFormAlt(Languages(), &form);
    const QSize size(width, height);
    if (svg)
        *svg = form.ChartSvg(size, colour);
    return PngBytes(form.ChartImage(size, colour));
}
