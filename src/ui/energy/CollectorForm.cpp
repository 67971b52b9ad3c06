/*
 * Edits a solar collector with its tanks and its daily consumption profile, and shows the yield
 * and two charts. The system type, the profile and the position go into the collector as soon as
 * they are clicked, while the other fields wait for StoreControls, which Calculate and OK run
 * first. The calculation uses the PVGIS settings and reports to m_progress; ShowResults then
 * displays what the collector holds. The collector is the caller's own object and no copy is kept
 * here, so changes made before Cancel remain in it.
 */
#include "CollectorForm.h"

#include "ui_CollectorForm.h"

#include "EnergyFormSupport.h"

#include "app/startup/ProjectObjects.h"
#include "climate/ChartData.h"
#include "climate/ClimateContext.h"
#include "climate/Collector.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "storage/ProjektData.h"
#include "storage/WebServices.h"
#include "ui/charts/ChartDataView.h"
#include "ui/projekt/ProjektDataForm.h"
#include "core/FloatFormat.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <cmath>

namespace {

QString CollectorNumber(double v, int digits)
{
    return DisplayNumber(v, digits);
}

// The index picks the message: 0 request, 1 surface, 2 slope, 3 azimuth, 4 position. The result is
// always false, so a check in StoreControls can report and leave in one statement.
bool CollectorInputError(QWidget *owner, int index)
{
    ShowMessageBox(owner, Tr(QStringLiteral("IDS_COLLECTORINPUTERROR+%1").arg(index)), MB_ICONEXCLAMATION | MB_OK);
    return false;
}

// The picture of a tank system: the collector, and the tanks with the solar
// coils (red) and the auxiliary heater's coil (orange) where the type puts
// them, zone 0 at the bottom of nine.
QPixmap CollectorSystemPicture(qint16 type, const QSize &size)
{
    // A temporary system is given the type, so the icon shows the tanks and coils that SetType
    // really lays out instead of a separate description of them.
    TCollectorSystem layout;
    layout.SetType(type);
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    // The collector: a dark panel leaning to the left top.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x20, 0x30, 0x80));
    const QPointF panel[4] = {QPointF(4, h * 0.45), QPointF(w * 0.18, h * 0.08), QPointF(w * 0.24, h * 0.16),
                              QPointF(w * 0.10, h * 0.53)};
    p.drawPolygon(panel, 4);
    const int tanks = layout.NumOfBuffers;
    const double left = w * 0.30, room = w * 0.68;
    // Each tank gives up 4 pixels for the gap beside it. With a width of 100 and two tanks, 68 / 2
    // - 4 makes them 30 wide, starting at 30 and 64.
    const double tankW = room / tanks - 4;
    const double top = h * 0.12, tankH = h * 0.80;
    for (int t = 0; t < tanks; ++t) {
        const TCollectorBuffer &b = layout.Buffers[size_t(t)];
        const QRectF tank(left + t * (tankW + 4), top, tankW, tankH);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0xE8, 0xF0, 0xFF));
        p.drawRoundedRect(tank, 5, 5);
        const auto coil = [&](qint16 start, qint16 zones, const QColor &color) {
            // A negative start or no zones means that this tank lacks the coil.
            if (start < 0 || zones <= 0)
                return;
            const double zoneH = tankH / 9;
            // Pixel rows count downwards, so zones are subtracted from the tank's bottom. With
            // zones 10 pixels high, a coil from zone 2 over 3 zones runs from 22 to 48 above the
            // bottom; the 2 pixels at each end keep neighbouring coils apart.
            const double y1 = tank.bottom() - start * zoneH - 2, y0 = tank.bottom() - (start + zones) * zoneH + 2;
            QPainterPath path(QPointF(tank.left() + tankW * 0.2, y1));
            // Two strokes per zone, swinging between 20 and 80 percent of the tank's width: odd
            // steps end on the right, even ones on the left.
            const int turns = std::max(2, int(zones) * 2);
            for (int i = 1; i <= turns; ++i)
                path.lineTo(tank.left() + tankW * (i % 2 ? 0.8 : 0.2), y1 - (y1 - y0) * i / turns);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(color, 2));
            p.drawPath(path);
        };
        coil(b.SolarCoilStart, b.SolarCoilZones, QColor(0xD0, 0x20, 0x20));
        coil(b.HeaterCoilStart, b.HeaterCoilZones, QColor(0xF0, 0x90, 0x20));
    }
    return picture;
}

} // namespace

TCollectorForm::TCollectorForm(QWidget *owner, TCollector &collector)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TCollectorForm), m_collector(collector),
      m_progress(this, QStringLiteral("IDS_PVGISREQUEST"))
{
    m_ui->setupUi(this);
    FinishForm();
    m_typeButtons = {m_ui->ToolButton1, m_ui->ToolButton2, m_ui->ToolButton3,
                     m_ui->ToolButton4, m_ui->ToolButton5, m_ui->ToolButton6};
    // The button's place in the list is the type number handed to SetType, so the order of
    // m_typeButtons matters.
    for (int t = 0; t < 6; ++t) {
        auto *button = static_cast<QToolButton *>(m_typeButtons[size_t(t)]);
        button->setProperty("Tag", t);
        button->setToolTip(Tr(QStringLiteral("IDS_COLLECTORSYSTEMDESCRIPTION+%1").arg(t)));
        button->setIcon(QIcon(CollectorSystemPicture(qint16(t), button->iconSize())));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(button, &QToolButton::clicked, this, [this, t] { TypeButtonClick(t); });
    }
    for (int i = 0; i < 4; ++i)
        m_ui->Technology->addItem(Tr(QStringLiteral("IDS_COLLECTORTECHNOLOGIES+%1").arg(i)));
    for (int i = 0; i < 3; ++i)
        m_ui->PumpType->addItem(Tr(QStringLiteral("IDS_COLLECTORPUMPTYPE+%1").arg(i)));
    // The first two entries stand at the index of their profile type. The last one means
    // THMVUsingProfile::User and is translated by its position in LoadControls and
    // ConsumptionTypeClick, so it has to stay last.
    for (const char *entry : {"0", "1", "100"})
        m_ui->ConsumptionType->addItem(Tr(QStringLiteral("IDS_COLLECTORCONSUMPTIONTYPES+") + QLatin1String(entry)));
    m_coverChart = CreateChartDataView(m_ui->Chart1Panel, "Chart1");
    m_profileChart = CreateChartDataView(m_ui->Chart2Panel, "Chart2");
    // A chart view is a scroll area and receives its mouse presses on the viewport, so a filter on
    // the view itself would not see them.
    m_profileChart->viewport()->installEventFilter(this);
    // The note names the service and links its web page (a setting).
    const QString page = PVGISServiceSettings::FromRegistry().WebPage.toHtmlEscaped();
    m_ui->PVGISNote->setTextFormat(Qt::RichText);
    m_ui->PVGISNote->setOpenExternalLinks(true);
    // Both parts are escaped because the label is rich text. They go in with a single arg call, so
    // a percent sequence in the address is not mistaken for a placeholder.
    m_ui->PVGISNote->setText(QStringLiteral("<i>%1 <a href=\"%2\">%2</a></i>").arg(m_ui->PVGISNote->text().toHtmlEscaped(), page));
    // Checked before the day buttons are connected, so the profile is not drawn until LoadControls
    // does it.
    m_ui->DayRadioButton1->setChecked(true);
    ShowPosition();
    SetEditReadOnlyLook(m_ui->Request, true);

    connect(m_ui->CalculateButton, &QPushButton::clicked, this, &TCollectorForm::CalculateButtonClick);
    connect(m_ui->OkButton, &QPushButton::clicked, this, &TCollectorForm::OkButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->ModifyGPSPosButton, &QPushButton::clicked, this, &TCollectorForm::ModifyGPSPosButtonClick);
    // The position is changed through the project's data, so the button needs both the data and an
    // open project.
    m_ui->ModifyGPSPosButton->setEnabled(CurrentProjektData() && Program().Project);
    connect(m_ui->ConsumptionType, &QComboBox::activated, this, &TCollectorForm::ConsumptionTypeClick);
    for (QRadioButton *day : {m_ui->DayRadioButton1, m_ui->DayRadioButton2, m_ui->DayRadioButton3, m_ui->DayRadioButton4,
                              m_ui->DayRadioButton5, m_ui->DayRadioButton6, m_ui->DayRadioButton7})
        connect(day, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the day toggles two buttons, the old one off and the new one on; only the
            // second signal redraws.
            if (on)
                ShowProfile();
        });
    connect(m_ui->SaveProfileButton, &QPushButton::clicked, this, &TCollectorForm::SaveProfileButtonClick);
    connect(m_ui->PasteProfileButton, &QPushButton::clicked, this, &TCollectorForm::PasteProfileButtonClick);
    m_ui->CalculateButton->setDefault(true);

    UpdateTankPanels();
    LoadControls();
    // Shows the results the collector came with; opening the dialog starts no calculation.
    ShowResults();
    m_ready = true;
}

TCollectorForm::~TCollectorForm() = default;

QChart *TCollectorForm::CoverChart() const
{
    return m_coverChart->chart();
}

QChart *TCollectorForm::ProfileChart() const
{
    return m_profileChart->chart();
}

void TCollectorForm::ShowPosition()
{
    m_ui->GPSPos->setText(GeoPositionText(m_collector.Latitude, m_collector.Longitude));
}

// Fills the rows of all three tanks, hidden ones included, because TypeButtonClick only shows a
// panel and does not fill it.
void TCollectorForm::LoadControls()
{
    const TCollector &c = m_collector;
    const TCollectorSystem &s = c.System;
    for (int t = 0; t < 6; ++t)
        m_typeButtons[size_t(t)]->setChecked(t == s.Type);
    m_ui->TypeDescription->setText(Tr(QStringLiteral("IDS_COLLECTORSYSTEMDESCRIPTION+%1").arg(s.Type)));
    m_ui->Database->setCurrentIndex(c.DatabaseIndex);
    m_ui->Technology->setCurrentIndex(c.TechnologyIndex);
    m_ui->PumpType->setCurrentIndex(s.PumpType);
    m_ui->Request->setText(CollectorNumber(c.Request, 5));
    m_ui->Surface->setText(CollectorNumber(c.Surface, 4));
    m_ui->Slop->setText(CollectorNumber(c.Slop, 4));
    // The azimuth box is editable and may hold a value outside its list, so the text is set
    // instead of an index; StoreControls turns it back with AzimuthOfText.
    m_ui->Azimut->setEditText(CollectorNumber(c.Azimut, 4));
    QLineEdit *tanks[3][3] = {{m_ui->V1, m_ui->dT1, m_ui->TMax1},
                              {m_ui->V2, m_ui->dT2, m_ui->TMax2},
                              {m_ui->V3, m_ui->dT3, m_ui->TMax3}};
    for (int t = 0; t < 3; ++t) {
        const TCollectorBuffer &b = s.Buffers[size_t(t)];
        tanks[t][0]->setText(CollectorNumber(b.Volume, 5));
        tanks[t][1]->setText(CollectorNumber(b.dt, 5));
        tanks[t][2]->setText(CollectorNumber(b.TMax, 5));
    }
    m_ui->WaterInTemp->setText(CollectorNumber(s.WaterInTemp, 5));
    m_ui->HeatingPower->setText(CollectorNumber(s.HeatingPower, 5));
    m_ui->HeatingTempStartLimit->setText(CollectorNumber(s.HeatingTempStartLimit, 5));
    m_ui->HeatingTempStopLimit->setText(CollectorNumber(s.HeatingTempStopLimit, 5));
    m_ui->HeaterForwardTemp->setText(CollectorNumber(s.HeaterForwardTemp, 5));
    m_ui->HeaterBackwardTemp->setText(CollectorNumber(s.HeaterBackwardTemp, 5));
    m_ui->SystemLoss->setText(CollectorNumber(s.SystemLoss, 5));
    const qint16 profile = s.Profile.ProfileType;
    // With three entries, User selects index 2, while type 1 selects index 1.
    m_ui->ConsumptionType->setCurrentIndex(profile == THMVUsingProfile::User ? m_ui->ConsumptionType->count() - 1
                                                                             : profile);
    ShowProfile();
}

// Moves the fields into the collector and returns false after showing a message for the first one
// that fails. Values are stored as they are read, so those before the failure are already new and
// those after it still old.
bool TCollectorForm::StoreControls()
{
    TCollector &c = m_collector;
    TCollectorSystem &s = c.System;
    try {
        // A box without a selection reports -1, which is stored as 0.
        c.DatabaseIndex = qint16(std::max(0, m_ui->Database->currentIndex()));
        c.TechnologyIndex = qint16(std::max(0, m_ui->Technology->currentIndex()));
        c.Request = ReadField(m_ui->Request, PV_ANY);
        // Written as a negation so that a NaN is refused along with zero and negative values.
        if (!(c.Request > 0))
            return CollectorInputError(this, 0);
        c.Surface = ReadField(m_ui->Surface, PV_ANY);
        if (!(c.Surface > 0))
            return CollectorInputError(this, 1);
        c.Slop = ReadField(m_ui->Slop, PV_ANY);
        // Both ends are allowed, so 0 and 90 pass, as do -180 and 180 for the azimuth below.
        if (c.Slop < 0 || c.Slop > 90)
            return CollectorInputError(this, 2);
        c.Azimut = AzimuthOfText(m_ui->Azimut->currentText());
        if (c.Azimut < -180 || c.Azimut > 180)
            return CollectorInputError(this, 3);
        // Only the tanks the type uses are read; the others keep their values.
        QLineEdit *tanks[3][3] = {{m_ui->V1, m_ui->dT1, m_ui->TMax1},
                                  {m_ui->V2, m_ui->dT2, m_ui->TMax2},
                                  {m_ui->V3, m_ui->dT3, m_ui->TMax3}};
        QWidget *panels[3] = {m_ui->Buffer1Panel, m_ui->Buffer2Panel, m_ui->Buffer3Panel};
        for (int t = 0; t < 3; ++t) {
            // isHidden looks at the panel's own state as set by UpdateTankPanels; isVisible would
            // also be false while the dialog itself is not shown. The first tank is read for every
            // type.
            if (t > 0 && panels[t]->isHidden())
                continue;
            TCollectorBuffer &b = s.Buffers[size_t(t)];
            b.Volume = ReadField(tanks[t][0], PV_POSITIVE);
            b.dt = ReadField(tanks[t][1], PV_POSITIVE);
            b.TMax = ReadField(tanks[t][2], PV_POSITIVE);
        }
        // Runs after the loop so that it works with the tank values just read.
        s.UpdateMinZoneVolume();
        s.WaterInTemp = ReadField(m_ui->WaterInTemp, PV_POSITIVE);
        s.HeatingPower = ReadField(m_ui->HeatingPower, PV_POSITIVE);
        s.HeaterForwardTemp = ReadField(m_ui->HeaterForwardTemp, PV_POSITIVE);
        s.HeaterBackwardTemp = ReadField(m_ui->HeaterBackwardTemp, PV_POSITIVE);
        s.HeatingTempStartLimit = ReadField(m_ui->HeatingTempStartLimit, PV_POSITIVE);
        s.HeatingTempStopLimit = ReadField(m_ui->HeatingTempStopLimit, PV_POSITIVE);
        // Zero is accepted here, for a system without losses.
        s.SystemLoss = ReadField(m_ui->SystemLoss, PV_NONNEGATIVE);
        s.PumpType = qint16(std::max(0, m_ui->PumpType->currentIndex()));
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    // The position has no editable field here. Both coordinates at zero count as not set; a single
    // zero is valid, so latitude 51.5 with longitude 0 passes.
    if (c.Latitude == 0 && c.Longitude == 0)
        return CollectorInputError(this, 4);
    return true;
}

// The service settings are read for each run, so a change applies without reopening the dialog.
// The local settings only point to m_progress, which belongs to the form and outlives the call.
// The Calculate button forces a run, OK does not.
void TCollectorForm::Calculate(bool force)
{
    PVGISServiceSettings service = PVGISServiceSettings::FromRegistry();
    service.Watch = &m_progress;
    m_collector.Calculate(ProgramClimate().Collectors(), service, ProxyFromOptions(Program().ProgramOptions), force);
}

void TCollectorForm::CalculateButtonClick()
{
    if (!StoreControls())
        return;
    // A failed calculation has said why; the results stay as they were.
    Calculate(true);
    ShowResults();
}

// Calculates once more before closing, so that edits made after the last Calculate, or without
// one, are also taken into the results. Calculate hands back no outcome, so closing does not
// depend on it.
void TCollectorForm::OkButtonClick()
{
    if (!StoreControls())
        return;
    // Unchanged inputs are served from the run's results.
    Calculate(false);
    accept();
}

void TCollectorForm::TypeButtonClick(int type)
{
    // The buttons are set by hand so that exactly one is checked, even after a click on the one
    // already chosen.
    for (int t = 0; t < 6; ++t)
        m_typeButtons[size_t(t)]->setChecked(t == type);
    m_collector.System.SetType(qint16(type));
    m_ui->TypeDescription->setText(Tr(QStringLiteral("IDS_COLLECTORSYSTEMDESCRIPTION+%1").arg(type)));
    // Must follow SetType, because the number of tanks decides which panels are shown.
    UpdateTankPanels();
}

// Visibility is more than appearance: StoreControls skips the tanks whose panels are hidden here.
void TCollectorForm::UpdateTankPanels()
{
    m_ui->Buffer2Panel->setVisible(m_collector.System.NumOfBuffers > 1);
    m_ui->Buffer3Panel->setVisible(m_collector.System.NumOfBuffers > 2);
}

void TCollectorForm::ModifyGPSPosButtonClick()
{
    TProjektData *data = CurrentProjektData();
    if (!data || !Program().Project)
        return;
    // The form works on a copy, so leaving it without accepting changes neither the project's data
    // nor the collector.
    TProjektData edited = *data;
    if (!RunProjektDataForm(this, edited))
        return;
    *data = edited;
    data->SaveToProject(*Program().Project, true);
    // Only the position is taken over; the displayed results still belong to the old one until the
    // next calculation.
    m_collector.SetPosition(data->GetGPSPos());
    ShowPosition();
}

void TCollectorForm::ConsumptionTypeClick()
{
    const int entry = m_ui->ConsumptionType->currentIndex();
    // With three entries, index 2 becomes User and 0 or 1 is used directly as the type; no
    // selection counts as 0.
    m_collector.System.Profile.SetType(entry == m_ui->ConsumptionType->count() - 1 ? qint16(THMVUsingProfile::User)
                                                                                   : qint16(std::max(0, entry)));
    ShowProfile();
}

// Returns 0 to 6, used directly as the index into ProfileItems, and falls back to 0 if no button
// is checked.
qint16 TCollectorForm::SelectedDay() const
{
    const QRadioButton *days[7] = {m_ui->DayRadioButton1, m_ui->DayRadioButton2, m_ui->DayRadioButton3,
                                   m_ui->DayRadioButton4, m_ui->DayRadioButton5, m_ui->DayRadioButton6,
                                   m_ui->DayRadioButton7};
    for (int d = 0; d < 7; ++d)
        if (days[d]->isChecked())
            return qint16(d);
    return 0;
}

// Called after each change of day, type or share. It renews all seven sums, not just the selected
// day's, because a new type changes the whole week.
void TCollectorForm::ShowProfile()
{
    const THMVUsingProfile &profile = m_collector.System.Profile;
    ShowChartData(m_profileChart->chart(), CollectorProfileChart(profile, SelectedDay()));
    QLabel *sums[7] = {m_ui->DaySum1, m_ui->DaySum2, m_ui->DaySum3, m_ui->DaySum4,
                       m_ui->DaySum5, m_ui->DaySum6, m_ui->DaySum7};
    for (int d = 0; d < 7; ++d)
        sums[d]->setText(QString::number(profile.DaySum(d)));
    // Only the User profile can be altered, so pasting and the hint are off for the others.
    const bool user = profile.ProfileType == THMVUsingProfile::User;
    m_ui->PasteProfileButton->setEnabled(user);
    m_ui->ProfileHint->setEnabled(user);
}

void TCollectorForm::SaveProfileButtonClick()
{
    const qint16 day = SelectedDay();
    // Copied through Value and not from ProfileItems, with no check of the type, so a day of a
    // predefined profile can be remembered and pasted after switching to User.
    for (int h = 0; h < 24; ++h)
        m_rememberedDay[size_t(h)] = m_collector.System.Profile.Value(day, h);
}

void TCollectorForm::PasteProfileButtonClick()
{
    THMVUsingProfile &profile = m_collector.System.Profile;
    if (profile.ProfileType != THMVUsingProfile::User)
        return;
    // Replaces all 24 hours of the selected day at once.
    profile.ProfileItems[size_t(SelectedDay())] = m_rememberedDay;
    ShowProfile();
}

// A left click raises the hour's share by one and a right click lowers it, within 0 to 20. Presses
// beside the bars can arrive as hour -1 or 24 and are dropped, as is every press on a profile
// other than User.
void TCollectorForm::ProfileChartClick(int hour, Qt::MouseButton button)
{
    THMVUsingProfile &profile = m_collector.System.Profile;
    if (profile.ProfileType != THMVUsingProfile::User || hour < 0 || hour > 23)
        return;
    qint16 &share = profile.ProfileItems[size_t(SelectedDay())][size_t(hour)];
    // At a limit neither branch applies, so a left click on a share of 20 returns without
    // redrawing.
    if (button == Qt::LeftButton && share < 20)
        ++share;
    else if (button == Qt::RightButton && share > 0)
        --share;
    else
        return;
    ShowProfile();
}

bool TCollectorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_profileChart->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QChart *chart = m_profileChart->chart();
        const QList<QAbstractSeries *> series = chart->series();
        // mapToValue needs a series to know the axes, so a press on an empty chart changes
        // nothing.
        if (!series.isEmpty()) {
            const QPointF scene = m_profileChart->mapToScene(mouse->position().toPoint());
            // The press goes from viewport pixels to the scene, then to the chart and at last to
            // axis values. An x of 7.4 gives hour 7, 7.6 gives 8 and -0.6 gives -1, which
            // ProfileChartClick refuses.
            const QPointF value = chart->mapToValue(chart->mapFromScene(scene), series.first());
            // The bar of an hour stands centred on its category.
            ProfileChartClick(int(std::lround(value.x())), mouse->button());
        }
        // The press is consumed even when it hit no bar, so the chart view does not handle it as
        // well; other events go on to the base class.
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}

void TCollectorForm::ShowResults()
{
    const TCollector &c = m_collector;
    // The caption and the value of the unmet demand appear only when there is some.
    const bool unsatisfied = c.System.UnsatisfiedRequests > 0;
    m_ui->Label16->setVisible(unsatisfied);
    m_ui->UnsatisfiedRequests->setVisible(unsatisfied);
    m_ui->UnsatisfiedRequests->setText(CollectorNumber(c.System.UnsatisfiedRequests, 5) + QStringLiteral(" kWh"));
    // The sum is held in Wh and shown in kWh: 1150000 becomes 1150.
    m_ui->Irradiation->setText(CollectorNumber(c.IrradiationSum / 1000, 5) + QStringLiteral(" kWh/m²a"));
    m_ui->EnergyProduction->setText(CollectorNumber(c.EnergyProduction, 5) + QStringLiteral(" kWh"));
    // The ratio is a fraction, so 0.634 is shown as 63.4 %.
    m_ui->CoverRatio->setText(DisplayFixed(c.CoverRatio * 100, 1) + QStringLiteral(" %"));
    m_ui->ElectricRequest->setText(CollectorNumber(c.ElectricRequest, 3) + QStringLiteral(" kWh"));
    // Without a yield there is nothing to plot, and the cover chart keeps its present content.
    if (c.EnergyProduction > 0)
        ShowChartData(m_coverChart->chart(), CollectorCoverChart(c));
}
