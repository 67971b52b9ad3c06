/*
 * Serves the summer page of the room dialog and draws the room's hourly cooling chart for copies
 * and printouts. The page keeps no room data itself: it reads and writes the host's edited room,
 * and the selected hour also lives in the host. Changes go into the room or the controls first,
 * then the host is asked to recalculate or refresh, and the section's Refresh brings the results
 * back onto the page. For pictures outside the dialog, the installed hooks build a hidden room
 * form and draw through it, so the section has to be registered before a hook runs.
 */
#include "RoomSummerSection.h"
#include "ui_RoomSummerPage.h"

#include "app/dialogs/AirChangeTableForms.h"
#include "app/dialogs/ModalRunner.h"
#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "widgets/FormTranslation.h"
#include "widgets/ReadControlValue.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomCoolingChart.h"
#include "storage/ProgramOptions.h"
#include "ui/charts/HourlyLoadChart.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/rooms/gains/InternalPowerForms.h"
#include "model/rooms/RoomMakro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QString Tr(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

QString Gen(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Looks a control up by object name and type among all children of the dialog. The result is null
// when the name is absent or belongs to another widget class, so callers test it. Renaming a
// control in a form does not break the build; the link just stops working.
template <class T>
T *FrameControl(RoomDialogHost &host, const char *name)
{
    return host.DialogWidget()->findChild<T *>(QString::fromLatin1(name));
}

// The macro manager's kind of room templates.
constexpr qint16 RoomTemplateKind = 3;

} // namespace

// Built once, on the first call, and then shared by reference. The colours follow the column order
// of Room::SumValues, the same order as the labels in ShowSelectedHourValues and the names in
// PrepareChartLegend, so a new or moved part has to change in all three.
const HourlyLoadChartLook &TRoomSummerPage::ChartLook()
{
    static const HourlyLoadChartLook look = [] {
        HourlyLoadChartLook l;
        // Walls maroon, glazing blue, people yellow, lighting red,
        // ventilation air aqua, goods green, other sources black.
        l.BarColours = {QColor(128, 0, 0),   QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 0, 0),
                        QColor(0, 255, 255), QColor(0, 128, 0), QColor(0, 0, 0)};
        l.SumPen = QPen(QColor(128, 128, 128), 2);
        // Hours run from 0 to 23, and the axis goes on to 24 so that the last hour has its full
        // width too.
        l.HourMin = 0;
        l.HourMax = 24;
        l.HourInterval = 1;
        l.BarWidth = 0.9;
        l.BarOffset = 0.5;
        l.SumStairs = true;
        l.HourLabelPixels = 9;
        l.LegendFamily = QStringLiteral("Courier New");
        l.LegendPixels = 15;
        return l;
    }();
    return look;
}

// The page keeps a reference to the host, which therefore has to outlive it. The buttons that
// belong to the frame are looked up here, once, so the dialog must already contain them when the
// page is made.
TRoomSummerPage::TRoomSummerPage(RoomDialogHost &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_ui(new Ui::TRoomSummerPage)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this, QStringLiteral("RoomSummerPage"));
    m_chart = new HourlyLoadChart(ChartLook(), m_ui->CoolingChartPanel, QStringLiteral("CoolingPowerChart"));
    // A press on the chart comes in as an axis value and takes the same path as
    // CoolingPowerChartMouseDown.
    m_chart->Pressed = [this](double value) { SelectHourAtAxisValue(value); };

    // QLineEdit does not emit editingFinished on setText, so filling the control from ShowRoom or
    // ApplyTemplate does not report a change by the user.
    connect(m_ui->CoolingInSideTemp, &QLineEdit::editingFinished, this, [this] { m_host.ValueChanged(); });
    connect(m_ui->ManButton, &QPushButton::clicked, this, &TRoomSummerPage::ManButtonClick);
    connect(m_ui->LightingButton, &QPushButton::clicked, this, &TRoomSummerPage::LightingButtonClick);
    connect(m_ui->AirButton, &QPushButton::clicked, this, &TRoomSummerPage::AirButtonClick);
    connect(m_ui->TransportButton, &QPushButton::clicked, this, &TRoomSummerPage::TransportButtonClick);
    connect(m_ui->OtherButton, &QPushButton::clicked, this, &TRoomSummerPage::OtherButtonClick);
    // The frame's buttons that this page serves.
    if (auto *n50Tables = FrameControl<QPushButton>(host, "n50CorrectionTables"))
        connect(n50Tables, &QPushButton::clicked, this, &TRoomSummerPage::n50CorrectionTablesClick);
    if (auto *makro = FrameControl<QPushButton>(host, "MakroButton"))
        connect(makro, &QPushButton::clicked, this, &TRoomSummerPage::MakroButtonClick);
}

// Defined here because the header only forward-declares the Ui class, and the unique_ptr needs the
// complete type to delete it.
TRoomSummerPage::~TRoomSummerPage() = default;

// Null when the room dialog was made without a parent, as in WithRoomChart.
QWidget *TRoomSummerPage::Owner() const
{
    return m_host.DialogWidget()->parentWidget();
}

void TRoomSummerPage::ShowRoom()
{
    m_ui->CoolingInSideTemp->setText(Gen(m_host.EditedRoom().CoolingTemp, 5));
}

// PV_ANY sets no limit on the sign. When the reader raises on a refused text, the assignment is
// not reached and the room keeps its former temperature.
void TRoomSummerPage::ReadControls()
{
    m_host.EditedRoom().CoolingTemp = ReadEditValue(m_ui->CoolingInSideTemp, PV_ANY);
}

// Shows the loads the room holds now and asks for no recalculation, so whoever changes the gains
// calls the host's Recalculate first.
void TRoomSummerPage::Refresh()
{
    const Room &room = m_host.EditedRoom();
    m_ui->CoolingMaxPower->setText(Gen(room.GetPeakCoolingLoad(), 5));
    m_ui->CoolingMaxTime->setText(SafeFormat(Tr("IDS_MAXTIME"), {room.GetPeakCoolingHour()}));
    m_chart->SetValues(room.SumValues);
    ShowSelectedHourValues();
}

void TRoomSummerPage::ShowSelectedHourValues()
{
    // The host's hour may lie outside the table, for example 24 is shown as 23 and -1 as 0. The
    // clamp applies to the display alone; the host's value is not written back.
    const int hour = std::clamp(m_host.SelectedHour(), 0, 23);
    m_ui->DispTimeLabel->setText(SafeFormat(Tr("IDS_SELECTEDTIME"), {hour}));
    const auto &values = m_host.EditedRoom().SumValues[size_t(hour)];
    // The position in this array is the column in SumValues: the seven parts come first, in chart
    // order, and the sum is last.
    const std::array<QLabel *, 8> labels{m_ui->DispWallPower,     m_ui->DispWindowPower, m_ui->DispManPower,
                                         m_ui->DispLightingPower, m_ui->DispAirPower,    m_ui->DispTransportPower,
                                         m_ui->DispOtherPower,    m_ui->DispSumPower};
    for (size_t k = 0; k < labels.size(); ++k)
        labels[k]->setText(Gen(values[k], 5));
}

// The page's own labels are not set here. They follow when the host's refresh comes back to the
// section's Refresh, so the page and the boundary list show the same hour.
void TRoomSummerPage::SelectHourAtAxisValue(double value)
{
    int hour = 0;
    if (!m_chart->HourOfValue(value, hour))
        return;
    m_host.SelectedHour() = hour;
    // The boundary list shows each boundary's load at the selected hour.
    m_host.RefreshResults(false);
}

void TRoomSummerPage::CoolingPowerChartMouseDown(const QPoint &position)
{
    SelectHourAtAxisValue(m_chart->HourValueAt(position));
}

// Form is named by the caller and List is deduced. The dialog receives the edited room's own list,
// so nothing is copied back after OK. After Cancel there is no recalculation, which means a gain
// form must leave the list as it was in that case.
template <class Form, class List>
void TRoomSummerPage::RunGainDialog(List &list)
{
    Form form(Owner(), list);
    if (RunModalPlaced(form) == QDialog::Accepted)
        m_host.Recalculate(false);
}

void TRoomSummerPage::ManButtonClick()
{
    RunGainDialog<TManPowerForm>(m_host.EditedRoom().Occupants);
}

void TRoomSummerPage::LightingButtonClick()
{
    RunGainDialog<TLightingPowerForm>(m_host.EditedRoom().Lighting);
}

void TRoomSummerPage::AirButtonClick()
{
    RunGainDialog<TAirPowerForm>(m_host.EditedRoom().Air);
}

void TRoomSummerPage::TransportButtonClick()
{
    RunGainDialog<TTransportPowerForm>(m_host.EditedRoom().Goods);
}

void TRoomSummerPage::OtherButtonClick()
{
    RunGainDialog<TOtherPowerForm>(m_host.EditedRoom().Other);
}

// The factors are carried over as the texts the table form shows, without a conversion to numbers.
// They reach the room when the dialog next reads its controls.
void TRoomSummerPage::n50CorrectionTablesClick()
{
    Tn50OtherTableForm form(m_host.DialogWidget());
    if (RunModalPlaced(form) != QDialog::Accepted)
        return;
    if (auto *e = FrameControl<QLineEdit>(m_host, "n50eFactor"))
        e->setText(form.eFactorLabel->text());
    if (auto *epsilon = FrameControl<QLineEdit>(m_host, "n50Epsilon"))
        epsilon->setText(form.EpsilonLabel->text());
    // The setText calls above do not emit editingFinished, so the change has to be reported here.
    m_host.ValueChanged();
}

void TRoomSummerPage::MakroButtonClick()
{
    // The controls are read first so that the template is filled from what is on the screen and
    // not from an older state of the room. A refused input ends the action here.
    auto *form = dynamic_cast<TRoomModifyForm *>(&m_host);
    if (!form || !form->ReadControls())
        return;
    // A room without floor area takes no template.
    TRoomMakro makro;
    if (!makro.FillFromRoom(m_host.EditedRoom()))
        return;
    // The template goes both ways: it enters the manager filled from this room and holds the
    // chosen template after OK.
    TMakroForm manager(Owner(), makro, RoomTemplateKind);
    if (RunModalPlaced(manager) != QDialog::Accepted)
        return;
    ApplyTemplate(makro);
}

// Works on two targets. Temperatures and filtration values are written as texts into the controls,
// while the filtration mode and the gains go straight into the room. Parts the template does not
// carry leave their controls as they are, and a control that is not found is passed over.
void TRoomSummerPage::ApplyTemplate(const TRoomMakro &makro)
{
    auto *form = dynamic_cast<TRoomModifyForm *>(&m_host);
    Room &room = m_host.EditedRoom();
    const auto show = [this](const char *name, double value) {
        if (auto *edit = FrameControl<QLineEdit>(m_host, name))
            edit->setText(Gen(value, 5));
    };
    // The temperatures and filtration values go into the controls and reach
    // the room at its next reading.
    if (makro.HasPart(TRoomMakro::HeatingTempPart))
        show("HeatingInSideTemp", makro.HeatingTemp);
    if (makro.HasPart(TRoomMakro::CoolingTempPart))
        m_ui->CoolingInSideTemp->setText(Gen(makro.CoolingTemp, 5));
    if (makro.HasPart(TRoomMakro::FiltrationPart)) {
        // The mode counts at once: the recalculation below uses it.
        room.Heating.Filtration.Mode = makro.FiltrationMode;
        if (auto *mode = FrameControl<QComboBox>(m_host, "FiltrationMode")) {
            // Signals are blocked so that handlers of the list do not run while the other fields
            // still hold the old values; the panels are updated explicitly further down.
            const QSignalBlocker block(mode);
            mode->setCurrentIndex(std::clamp(int(makro.FiltrationMode), 0, mode->count() - 1));
        }
        // Writes the fields that belong to the chosen mode. With mode 2, for instance, AirVolume
        // is replaced while the texts of AirChangeFact, Portion and FiltPower stay.
        switch (makro.FiltrationMode) {
        case 0:
            show("AirChangeFact", makro.AirChangeFact);
            break;
        case 1:
            if (auto *persons = FrameControl<QLineEdit>(m_host, "NumOfMens"))
                persons->setText(QString::number(makro.NumOfMens));
            show("Portion", makro.Portion);
            break;
        case 2:
            show("AirVolume", makro.AirVolume);
            break;
        case 3:
            show("FiltPower", makro.Power);
            break;
        default:
            break;
        }
        if (auto *tempMode = FrameControl<QComboBox>(m_host, "AirTempMode")) {
            const QSignalBlocker block(tempMode);
            tempMode->setCurrentIndex(makro.IsAirTempCorr != 0 ? 1 : 0);
        }
        // Has to come after both mode lists are set, whose signals were blocked, and before the
        // test below, which depends on whether the AirTemp list is enabled.
        if (form)
            form->UpdateFiltrationPanels();
        if (auto *airTemp = FrameControl<QComboBox>(m_host, "AirTemp"); airTemp && airTemp->isEnabled()) {
            const QSignalBlocker block(airTemp);
            // A variable temperature is the first entry of the list; a fixed one is written as a
            // number. If the list has no entries, the number is written in both cases.
            if (makro.IsAirTempVariable != 0 && airTemp->count() > 0)
                airTemp->setCurrentIndex(0);
            else
                airTemp->setEditText(Gen(makro.AirTemp, 5));
        }
        show("AirTempCorr", makro.AirTempCorr);
        if (auto *plus = FrameControl<QCheckBox>(m_host, "PlusInfiltration")) {
            plus->setChecked(makro.PlusInfiltration != 0);
            // Without the tick the former rate stays in its field.
            if (makro.PlusInfiltration != 0)
                show("PlusAirChangeFact", makro.PlusAirChangeFact);
        }
        if (auto *n50 = FrameControl<QCheckBox>(m_host, "n50"))
            n50->setChecked(makro.Isn50 != 0);
        show("n50eFactor", makro.n50eFactor);
        show("n50Epsilon", makro.n50Epsilon);
        // The n50 fields follow their check box at once, not only at the
        // next reading.
        if (form)
            form->UpdateFiltrationPanels();
    }
    // The gains are always replaced by the template's.
    const auto replace = [](auto &list, const auto &gains) {
        // Clearing first means that a template without gains of a kind also empties the room's
        // list: three occupant gains replaced by an empty template list leave none.
        list.clear();
        for (const auto &gain : gains)
            list.push_back(gain.Gain());
    };
    replace(room.Occupants, makro.Occupants);
    replace(room.Lighting, makro.Lighting);
    replace(room.Air, makro.Air);
    replace(room.Goods, makro.Goods);
    replace(room.Other, makro.Other);
    // Runs once, after the mode and all five gain lists are in place, so that no load is
    // calculated from a mixture of old and new gains.
    m_host.Recalculate(false);
}

// ---- The chart's pictures ----------------------------------------------------------

void TRoomSummerPage::PrepareChartLegend()
{
    const Room &room = m_host.EditedRoom();
    // The legend shows the parts at the peak hour, not at the hour selected in the dialog. The
    // hour is used directly as an index into SumValues.
    const size_t peak = size_t(room.GetPeakCoolingHour());
    std::array<QString, 7> names;
    std::array<float, 7> values;
    for (size_t i = 0; i < names.size(); ++i) {
        // The text keys count from 1 and the columns from 0, so column 0 takes ID_ROOMPRINT1 and
        // column 6 takes ID_ROOMPRINT7.
        names[i] = Languages().TextOrKey(QStringLiteral("ID_ROOMPRINT%1").arg(i + 1));
        values[i] = room.SumValues[peak][i];
    }
    // The printed chart names its total line too.
    m_chart->PrepareLegend(names, values, Languages().TextOrKey(QStringLiteral("IDS_CHARTTOTALLOAD")),
                         room.SumValues[peak][Room::TotalColumn]);
}

// Without program options the chart is drawn in colour.
bool TRoomSummerPage::Hatched() const
{
    const TProgramOptions *options = m_host.Context().ProgramOptions;
    return options && !options->ColorPrinting;
}

// Copies the chart as it stands. Unlike the three methods below it prepares no legend;
// PrepareChartLegend belongs to the same interface for a caller that wants one.
void TRoomSummerPage::CopyChart(TClipboardStream &clip)
{
    m_chart->CopyToClipboard(clip);
}

void TRoomSummerPage::WriteChartRTF(TPrintfStringStream &stream)
{
    PrepareChartLegend();
    m_chart->WriteRTF(stream, QStringLiteral("RoomDiagram"), false);
    // Resets the paragraph and character formatting and ends the paragraph, so that text written
    // after the picture does not inherit its settings.
    stream.WriteText(QStringLiteral("\\pard\\plain\\par "));
}

void TRoomSummerPage::DrawChart(QPainter &painter, const QRect &rect)
{
    PrepareChartLegend();
    m_chart->Draw(painter, rect, Hatched());
}

void TRoomSummerPage::ChartBitmap(TBPage &page, const QRect &rect)
{
    PrepareChartLegend();
    m_chart->DrawOnPdfPage(page, rect, false);
}

// ---- The section and the hooks -----------------------------------------------------

namespace {

// Adapts the page to the section calls of the room dialog. The page is created without a parent
// and is not deleted here, so the host has to take it over in PlacePage.
class RoomSummerSection : public RoomDialogSection {
public:
    explicit RoomSummerSection(RoomDialogHost &host) : m_page(new TRoomSummerPage(host))
    {
        host.PlacePage(QStringLiteral("CoolingPage"), m_page);
        // Another kind of host still gets the page, but no chart operations.
        if (auto *form = dynamic_cast<TRoomModifyForm *>(&host))
            form->SetChartOperations(m_page);
    }
    void Fill() override { m_page->ShowRoom(); }
    void ReadControls() override { m_page->ReadControls(); }
    void Refresh(bool) override { m_page->Refresh(); }

private:
    TRoomSummerPage *m_page;
};

// The dialog made for a copy of the room, unseen and in the document
// language, for one picture of its chart.
void WithRoomChart(const Room &room, const std::function<void(TRoomModifyForm &)> &draw)
{
    // The form edits a room by reference, so it gets a copy and the caller's const room stays
    // untouched. The copy is declared before the form and therefore outlives it.
    Room copy(room);
    TRoomModifyForm form(copy, CurrentProjectContext(), nullptr);
    // The page's constructor has already translated its texts, so the document language has to be
    // applied after the form is complete and before anything is drawn.
    TranslateFormAlt(Languages(), &form);
    draw(form);
}

} // namespace

// The factory runs for each dialog host, so each dialog has a page of its own, including the
// hidden ones made by WithRoomChart.
void RegisterRoomSummerSection()
{
    RegisterRoomDialogSection(QStringLiteral("Summer"),
                              [](RoomDialogHost &host) { return std::make_unique<RoomSummerSection>(host); });
}

// Each hook builds and discards its own form within the call. Nothing is kept between two
// pictures, and the references captured by the inner lambdas are used only while the hook is
// running.
void InstallRoomCoolingChart()
{
    RoomCoolingChartServices &hooks = RoomCoolingChartHooks();
    hooks.Draw = [](const Room &room, QPainter &painter, const QRect &rect) {
        WithRoomChart(room, [&](TRoomModifyForm &form) { form.DrawChart(painter, rect); });
    };
    hooks.DrawOnPage = [](const Room &room, TBPage &page, const QRect &rect) {
        WithRoomChart(room, [&](TRoomModifyForm &form) { form.ChartBitmap(page, rect); });
    };
    hooks.WriteRTF = [](const Room &room, TPrintfStringStream &stream) {
        WithRoomChart(room, [&](TRoomModifyForm &form) { form.WriteChartRTF(stream); });
    };
    hooks.Copy = [](const Room &room, TClipboardStream &clip) {
        WithRoomChart(room, [&](TRoomModifyForm &form) { form.CopyChart(clip); });
    };
    // The room's clipboard copy takes the chart's bitmap.
    RoomClipboardHooks().CoolingChartPng = [](const Room &room) {
        // The stream serves as a container in memory: the chart copies itself into it and the
        // bitmap is taken out. The result is empty when no bitmap was delivered.
        TClipboardStream clip;
        WithRoomChart(room, [&](TRoomModifyForm &form) { form.CopyChart(clip); });
        return clip.HasBitmap ? clip.Bitmap : QByteArray();
    };
}
