// The room dialog's summer page driven through its named controls: the
// chart holds the room's hourly loads, a click picks the hour that the
// lists show, the gain dialogs recalculate the room on OK only, the n50
// table fills the winter page, and the chart's pictures for the room's copy
// and printouts.

#include "../../../model/buildings/BuildingProject.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/AirChangeTableForms.h"
#include "core/ClipboardStream.h"
#include "core/LanguageFiles.h"
#include "platform/Xml.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomCoolingChart.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "ui/charts/HourlyLoadChart.h"
#include "ui/rooms/dialog/RoomModifyForm.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/rooms/gains/InternalPowerForms.h"
#include "ui/rooms/gains/RoomMakroModifyForm.h"
#include "model/rooms/RoomMakro.h"
#include "ui/rooms/summer/RoomSummerSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QFontMetrics>
#include <cmath>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <gtest/gtest.h>

namespace {

// Finds a control by its object name. A missing one is recorded as a failure with that name, but
// the test runs on and the caller receives null.
template <class T>
T *Named(QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A missing label reads as an empty string, after Named has recorded the failure.
QString LabelText(QWidget &form, const char *name)
{
    QLabel *label = Named<QLabel>(form, name);
    return label ? label->text() : QString();
}

// Hours from..to inclusive.
quint32 Hours(int from, int to)
{
    // Bit h stands for the hour from h to h + 1, so Hours(8, 15) gives 0xFF00, which is 8 to 16
    // o'clock, and Hours(0, 23) gives 0xFFFFFF.
    quint32 bits = 0;
    for (int h = from; h <= to; ++h)
        bits |= 1u << h;
    return bits;
}

// Samples every second pixel in both directions, so the count is about a quarter of the real one.
// Greys have saturation 0; the limit of 60 out of 255 also leaves out faint tints.
int ColouredPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (QColor(image.pixel(x, y)).hsvSaturation() > 60)
                ++n;
    return n;
}

class RoomSummerPageTest : public ::testing::Test {
protected:
    // Program() gets the addresses of the fixture's own project and options, the same objects that
    // Context() hands to a dialog. Both routes therefore see a change a test makes to an option.
    // The texts are short Hungarian ones, and the tests compare labels with them literally: "%d
    // órakor" with hour 8 is expected as "8 órakor".
    RoomSummerPageTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_WRONGVALUE", "hibás érték"},
                   {"IDS_TOUT", "Külső"},
                   {"IDS_MAXTIME", "%d órakor"},
                   {"IDS_SELECTEDTIME", "%d óra"},
                   {"ID_ROOMPRINT1", "Falak"},
                   {"ID_ROOMPRINT2", "Üveg"},
                   {"ID_ROOMPRINT3", "Emberek"},
                   {"ID_ROOMPRINT4", "Világítás"},
                   {"ID_ROOMPRINT5", "Levegő"},
                   {"ID_ROOMPRINT6", "Anyag"},
                   {"ID_ROOMPRINT7", "Egyéb"}});
        langs.Install();
        TRegistry::SetBaseFolder(settings.path());
        Program().Project = &p.project;
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
        RegisterRoomDialogs();
        RegisterRoomSummerSection();
        house = p.AddBuilding(QStringLiteral("Ház"), NoID);
    }
    // The destructor's body runs before the members go, so the registry has left the settings
    // folder by the time that folder is deleted.
    ~RoomSummerPageTest() override { TRegistry::SetBaseFolder(QString()); }

    ProjectContext Context() { return {&p.project, &options, &programOptions}; }

    // A cooled room without boundaries: two people at 267 W each (the
    // heavy-work activity) from 8 to 16 o'clock, and 100 W of lighting on
    // all day (a schedule of 20 hours or more has no storage), so hours 8 to
    // 15 carry 534 + 100 = 634 W and every other hour 100 W.
    Room GainRoom()
    {
        Room room;
        room.BuildingRefID = house;
        room.CalcFlags = Room::CalcCooling;
        room.Area = 20;
        room.Height = 3;
        room.CoolingTemp = 25;
        ManPower people;
        people.NumOfMans = 2;
        people.Type = 1;
        people.Working = Hours(8, 15);
        room.Occupants.push_back(people);
        LightingPower lamps;
        lamps.Power = 100;
        lamps.Working = Hours(0, 23);
        room.Lighting.push_back(lamps);
        return room;
    }

    // Looks the page up by its type, not by an object name. The reference points into the form and
    // is valid only as long as the form lives.
    static TRoomSummerPage &Page(TRoomModifyForm &form)
    {
        auto *page = form.findChild<TRoomSummerPage *>();
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // Declared first and so destroyed last, after the project and the options that Program()
    // points to.
    ScopedProgramState m_programState;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir settings;
    TProjektOptions options;
    TProgramOptions programOptions;
    BuildingProject p;
    qint32 house = NoID;
};

// The room is not calculated by the test, so the loads seen here come from opening the dialog on
// it.
TEST_F(RoomSummerPageTest, ChartHoldsTheRoomsHourlyLoads)
{
    Room room = GainRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    HourlyLoadChart &chart = Page(form).LoadChart();
    EXPECT_EQ(chart.View()->objectName(), QStringLiteral("CoolingPowerChart"));
    EXPECT_FALSE(chart.Chart()->legend()->isVisible());
    EXPECT_DOUBLE_EQ(chart.HourAxis()->min(), 0);
    EXPECT_DOUBLE_EQ(chart.HourAxis()->max(), 24);
    // The hours are chosen at the edges of the working time: 8 is the first with people and 15 the
    // last, while 16 is already back to the lighting alone. Two people at 267 W make the 534.
    const struct {
        int hour;
        double people, lighting, sum;
    } cases[] = {{0, 0, 100, 100}, {8, 534, 100, 634}, {15, 534, 100, 634}, {16, 0, 100, 100}, {23, 0, 100, 100}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(chart.Bar(Room::OccupantsColumn)->at(c.hour), c.people) << c.hour;
        EXPECT_DOUBLE_EQ(chart.Bar(Room::LightingColumn)->at(c.hour), c.lighting) << c.hour;
        // The kinds left over once occupants (2) and lighting (3) are taken out; the room has no
        // source for them.
        for (int k : {0, 1, 4, 5, 6})
            EXPECT_DOUBLE_EQ(chart.Bar(k)->at(c.hour), 0) << c.hour << " kind " << k;
        EXPECT_EQ(chart.SumPoints()[c.hour], QPointF(c.hour, c.sum));
    }
    // One point for each of the 24 hours and one that closes the day. Asserted before index 24 is
    // read.
    ASSERT_EQ(chart.SumPoints().size(), 25);
    EXPECT_EQ(chart.SumPoints()[24], QPointF(24, 100)) << "hour 23 held to the end of the day";
    // Drawn as stairs: hour 15's value runs on to 16.
    const QList<QPointF> drawn = chart.SumSeries()->points();
    // The step needs a point at the old height where the next hour begins: without (16, 634) the
    // line would slope from 15 down to (16, 100).
    EXPECT_TRUE(drawn.contains(QPointF(16, 634)));
    EXPECT_EQ(drawn.last(), QPointF(24, 100));

    const struct {
        const char *name;
        QColor colour;
    } colours[] = {{"WallSeries", QColor(128, 0, 0)},   {"WindowSeries", QColor(0, 0, 255)},
                   {"ManSeries", QColor(255, 255, 0)},  {"LightingSeries", QColor(255, 0, 0)},
                   {"AirSeries", QColor(0, 255, 255)},  {"TransportSeries", QColor(0, 128, 0)},
                   {"OtherSeries", QColor(0, 0, 0)}};
    for (const auto &c : colours) {
        // The bar sets are found by object name, so the names are part of what is checked. The
        // assertion stops the test before a null set is used.
        auto *set = chart.Chart()->findChild<QBarSet *>(QString::fromLatin1(c.name));
        ASSERT_NE(set, nullptr) << c.name;
        EXPECT_EQ(set->color(), c.colour) << c.name;
    }

    EXPECT_EQ(LabelText(form, "CoolingMaxPower"), QStringLiteral("634"));
    // Hours 8 to 15 all reach 634 W; of equal peaks the label gives the first.
    EXPECT_EQ(LabelText(form, "CoolingMaxTime"), QStringLiteral("8 órakor"));
    // The shown hour is separate from the peak hour. Hour 15 is still a working hour, so the
    // values below include the people: 534 + 100 = 634.
    EXPECT_EQ(LabelText(form, "DispTimeLabel"), QStringLiteral("15 óra")) << "a fresh run shows hour 15";
    EXPECT_EQ(LabelText(form, "DispManPower"), QStringLiteral("534"));
    EXPECT_EQ(LabelText(form, "DispLightingPower"), QStringLiteral("100"));
    EXPECT_EQ(LabelText(form, "DispWallPower"), QStringLiteral("0"));
    EXPECT_EQ(LabelText(form, "DispSumPower"), QStringLiteral("634"));
}

// Covers both ways a value leaves the control: the end of editing, and ReadControls, which must
// refuse bad text without touching the room.
TEST_F(RoomSummerPageTest, TheSummerTemperatureIsReadIntoTheRoom)
{
    Room room = GainRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    QLineEdit *temp = Named<QLineEdit>(form, "CoolingInSideTemp");
    EXPECT_EQ(temp->text(), QStringLiteral("25"));
    temp->setText(QStringLiteral("24,5"));
    // setText does not emit editingFinished, so the signal is sent by hand. The text uses a
    // decimal comma, and the room must receive 24.5.
    emit temp->editingFinished();
    EXPECT_FLOAT_EQ(room.CoolingTemp, 24.5f);
    temp->setText(QStringLiteral("x"));
    // The refused text leaves a message in the status text, and the room keeps the last good
    // value, 24.5.
    EXPECT_FALSE(form.ReadControls());
    EXPECT_FALSE(form.StatusText().isEmpty());
    EXPECT_FLOAT_EQ(room.CoolingTemp, 24.5f);
}

TEST_F(RoomSummerPageTest, EnglishTranslatesThePage)
{
    // Selected before the form is built, in place of the Hungarian texts that the fixture's
    // constructor installed.
    ASSERT_TRUE(SelectEnglishUserInterface());
    Room room = GainRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    EXPECT_EQ(Named<QPushButton>(form, "ManButton")->text(), QStringLiteral("Occupants..."));
    EXPECT_EQ(LabelText(form, "WindowLabel"), QStringLiteral("Glazed boundaries"));
}

// A value between the axis ends picks its hour, held to 0..23; outside the
// axis nothing changes. The boundary list follows the hour.
TEST_F(RoomSummerPageTest, ClickingTheChartPicksTheHour)
{
    Room room = GainRoom();
    // The room gets one boundary only so that its ShownHour can be watched.
    Boundary wall;
    wall.Name = QStringLiteral("Fal");
    wall.NumOf = 1;
    wall.x = 4;
    wall.y = 3;
    wall.U = 0.4f;
    room.Boundaries.push_back(wall);
    {
        // The inner block destroys this dialog before a second one is opened on the same room
        // below.
        TRoomModifyForm form(room, Context(), nullptr);
        TRoomSummerPage &page = Page(form);
        // The order of the cases matters, because a value off the axis must keep the hour chosen
        // before it. 24 lies on the axis and is held to 23, then -0.5 and 24.5 leave 23 standing;
        // 3.99 picks 3, and -7 leaves that.
        const struct {
            double value;
            int hour;
        } cases[] = {{10.2, 10}, {0, 0}, {23.9, 23}, {24, 23}, {-0.5, 23}, {24.5, 23}, {3.99, 3}, {-7, 3}};
        for (const auto &c : cases) {
            page.SelectHourAtAxisValue(c.value);
            EXPECT_EQ(form.SelectedHour(), c.hour) << c.value;
            EXPECT_EQ(LabelText(form, "DispTimeLabel"), QString::number(c.hour) + QStringLiteral(" óra")) << c.value;
            EXPECT_EQ(room.Boundaries[0].ShownHour, c.hour) << "the boundary list shows the hour " << c.value;
        }
        // The last case left hour 3, outside the people's 8 to 16. The press on hour 9 below must
        // bring the 534 W back.
        EXPECT_EQ(LabelText(form, "DispManPower"), QStringLiteral("0"));

        // A real press on the chart, in the middle of hour 9's bar.
        form.resize(900, 700);
        // The window is shown and its events are run so that the chart has its final geometry
        // before a position is computed from it.
        form.show();
        QCoreApplication::processEvents();
        HourlyLoadChart &chart = page.LoadChart();
        // Three steps lead from axis values to a pixel: value to chart position, chart to scene,
        // scene to the view's viewport. 9.5 is the middle of hour 9, and 100 W lies inside the
        // load axis, so the point falls within the plot.
        const QPointF at = chart.Chart()->mapToPosition(QPointF(9.5, 100), chart.SumSeries());
        const QPoint viewPoint = chart.View()->mapFromScene(chart.Chart()->mapToScene(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(viewPoint),
                          QPointF(chart.View()->viewport()->mapToGlobal(viewPoint)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A graphics view takes its mouse events through the viewport, so the press goes there.
        // sendEvent returns after the event is handled, which lets the checks follow at once.
        QCoreApplication::sendEvent(chart.View()->viewport(), &press);
        EXPECT_EQ(form.SelectedHour(), 9);
        EXPECT_EQ(LabelText(form, "DispManPower"), QStringLiteral("534"));
        form.hide();
    }
    // The hour is kept for the next dialog.
    TRoomModifyForm again(room, Context(), nullptr);
    EXPECT_EQ(LabelText(again, "DispTimeLabel"), QStringLiteral("9 óra"));
}

// At the dialog's default size every hour label fits its tick spacing (a
// wider label would be cut short), and the load axis has round steps.
TEST_F(RoomSummerPageTest, HourLabelsFitAndLoadStepsAreRound)
{
    Room room = GainRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    form.resize(748, 619);
    // The chart's page is made current before the form is shown, so the plot area measured below
    // is the one laid out at this size.
    Named<QTabWidget>(form, "PageControl1")->setCurrentWidget(Named<QWidget>(form, "CoolingPage"));
    form.show();
    QCoreApplication::processEvents();
    HourlyLoadChart &chart = Page(form).LoadChart();
    const double spacing = chart.Chart()->plotArea().width() / 24;
    const QFontMetrics metrics(chart.HourAxis()->labelsFont());
    // Two digits are the widest hour label; the 2 extra pixels keep neighbours apart.
    EXPECT_GE(spacing, metrics.horizontalAdvance(QStringLiteral("24")) + 2) << spacing;
    // 0 to 634 x 1.05 W in round steps.
    const QValueAxis *loads = chart.LoadAxis();
    // n ticks bound n - 1 intervals: an axis from 0 to 700 with 8 ticks would have a step of 100.
    const double step = (loads->max() - loads->min()) / (loads->tickCount() - 1);
    EXPECT_LE(loads->min(), 0);
    EXPECT_GE(loads->max(), 634);
    // A step of 1, 2, 2.5 or 5 times a power of ten, the ends on steps.
    const double decade = std::pow(10.0, std::floor(std::log10(step)));
    // Takes the power of ten out of the step: 250 has the decade 100 and the mantissa 2.5. The
    // comparisons below allow a tiny error because the mantissa comes from a floating-point
    // division.
    const double mantissa = step / decade;
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 2.5) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << step;
    // remainder measures the distance to the nearest multiple, so an end that lies a hair below a
    // step still gives almost 0, where fmod would give almost a whole step.
    for (double v : {loads->min(), loads->max()})
        EXPECT_NEAR(std::remainder(v, step), 0.0, 1e-9) << v;
    form.hide();
}

// OK in a gain dialog takes the edited list and recalculates the room;
// Cancel leaves both as they were.
TEST_F(RoomSummerPageTest, GainDialogsRecalculateOnOkOnly)
{
    // The machine runs all day, so it adds its power to every hour: 634 + 50 = 684 at the shown
    // hour 15, and 634 + 250 = 884 once the change is accepted.
    Room room = GainRoom();
    OtherCoolingPower machine;
    machine.Name = QStringLiteral("Gép");
    machine.Power = 50;
    machine.Working = Hours(0, 23);
    room.Other.push_back(machine);
    TRoomModifyForm form(room, Context(), nullptr);
    EXPECT_EQ(LabelText(form, "DispOtherPower"), QStringLiteral("50"));
    // Cancel comes first, so the OK case starts from the untouched 50 W and its change can only
    // come from OK.
    const struct {
        const char *button;
        bool ok;
        const char *other, *sum;
    } cases[] = {{"OtherButton", false, "50", "684"}, {"OtherButton", true, "250", "884"}};
    for (const auto &c : cases) {
        // The runner must exist before the button is clicked, since the dialog runs inside that
        // click. It answers as the user would and hands the dialog's result back. Each case has
        // its own runner, which ends with the pass.
        ScopedModalRunner runner([&](QDialog &dialog) {
            // A cast to a reference throws if some other dialog opens, so the wrong dialog cannot
            // pass unnoticed.
            auto &other = dynamic_cast<TOtherPowerForm &>(dialog);
            other.ItemList->setCurrentRow(0);
            other.Power->setText(QStringLiteral("250"));
            (c.ok ? other.OK : other.Cancel)->click();
            return dialog.result();
        });
        Named<QPushButton>(form, c.button)->click();
        EXPECT_FLOAT_EQ(room.Other[0].Power, c.ok ? 250.0f : 50.0f);
        EXPECT_EQ(LabelText(form, "DispOtherPower"), QString::fromLatin1(c.other)) << c.ok;
        EXPECT_EQ(LabelText(form, "DispSumPower"), QString::fromLatin1(c.sum)) << c.ok;
        // Hour 3 has no people and is not the shown hour, so this checks the room's own results
        // and not just the labels.
        EXPECT_FLOAT_EQ(room.SumValues[3][Room::OtherColumn], c.ok ? 250.0f : 50.0f);
    }
    // The people dialog edits the room's occupants.
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &men = dynamic_cast<TManPowerForm &>(dialog);
        EXPECT_EQ(men.ItemCount(), 1);
        men.DeleteButton->click();
        men.OK->click();
        return dialog.result();
    });
    Named<QPushButton>(form, "ManButton")->click();
    EXPECT_TRUE(room.Occupants.empty());
    EXPECT_EQ(LabelText(form, "DispManPower"), QStringLiteral("0"));
    // With the people gone, the lighting's 100 W and the machine's 250 W remain at every hour.
    EXPECT_EQ(LabelText(form, "CoolingMaxPower"), QStringLiteral("350"));
}

// The table's factors must reach both the winter page's controls and the room, and only on OK.
TEST_F(RoomSummerPageTest, TheN50TableFillsTheWinterFactors)
{
    options.Heating.ByEN12831 = 1;
    Room room = GainRoom();
    room.Heating.Isn50 = 1;
    // A starting value different from the table's 0.05, so that a write after Cancel would show.
    room.Heating.n50eFactor = 0.77f;
    TRoomModifyForm form(room, Context(), nullptr);
    QString e, epsilon;
    const QString before = Named<QLineEdit>(form, "n50eFactor")->text();
    for (bool ok : {false, true}) {
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto &table = dynamic_cast<Tn50OtherTableForm &>(dialog);
            table.Place->setCurrentIndex(0);
            table.Room->setCurrentIndex(2);
            table.Height->setCurrentIndex(table.Height->count() - 1);
            // The texts are read while the dialog is still open; they are compared with the winter
            // page's controls after it has closed.
            e = table.eFactorLabel->text();
            epsilon = table.EpsilonLabel->text();
            (ok ? table.OK : table.Cancel)->click();
            return dialog.result();
        });
        Named<QPushButton>(form, "n50CorrectionTables")->click();
        if (!ok) {
            EXPECT_EQ(Named<QLineEdit>(form, "n50eFactor")->text(), before);
            EXPECT_FLOAT_EQ(room.Heating.n50eFactor, 0.77f);
            continue;
        }
        // Makes sure the chosen table entry differs from the starting text; otherwise the next
        // check could pass with nothing written.
        EXPECT_NE(e, before);
        EXPECT_EQ(Named<QLineEdit>(form, "n50eFactor")->text(), e);
        EXPECT_EQ(Named<QLineEdit>(form, "n50Epsilon")->text(), epsilon);
        // The table's first shielding row and its third openings column
        // give e = 0.05, its last height row ε = 1.5.
        EXPECT_FLOAT_EQ(room.Heating.n50eFactor, 0.05f);
        EXPECT_FLOAT_EQ(room.Heating.n50Epsilon, 1.5f);
    }
}

// The legend names the seven parts with their loads at the peak hour (8:
// people 534, lighting 100), each name padded so that name and value are as
// long as the longest pair ("Világítás  100 W", 16).
TEST_F(RoomSummerPageTest, LegendShowsThePeakHourLoads)
{
    Room room = GainRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    // The legend is hidden until this call, as the first chart test checks. The labels get their
    // loads here.
    ASSERT_TRUE(form.PrepareChartLegend());
    HourlyLoadChart &chart = Page(form).LoadChart();
    // All three labels are 16 characters long: 5 + 8 spaces + 3 here, 7 + 4 + 5 for the people and
    // 9 + 2 + 5 for the lighting.
    EXPECT_EQ(chart.Bar(0)->label(), QStringLiteral("Falak        0 W"));
    EXPECT_EQ(chart.Bar(2)->label(), QStringLiteral("Emberek    534 W"));
    EXPECT_EQ(chart.Bar(3)->label(), QStringLiteral("Világítás  100 W"));
    EXPECT_TRUE(chart.Chart()->legend()->isVisible());
}

// Without colour printing every series is black and the bars are hatched;
// walls and other sources share the backward diagonal, glazing has another.
TEST_F(RoomSummerPageTest, PrintWithoutColourIsHatched)
{
    // Installed before the hooks are used below to draw the chart.
    InstallRoomCoolingChart();
    Room room = GainRoom();
    const QRect box(10, 10, 600, 350);
    // The images leave a margin of 10 pixels on each side of the box, where drawing beyond it
    // would show.
    QImage colour(620, 370, QImage::Format_RGB32), black(620, 370, QImage::Format_RGB32);
    for (auto [image, inColour] : {std::pair{&colour, true}, std::pair{&black, false}}) {
        programOptions.ColorPrinting = inColour;
        // A new QImage has undefined contents, so it is filled before painting. The painter ends
        // with each pass, before the image is read.
        image->fill(Qt::white);
        QPainter painter(image);
        RoomCoolingChartHooks().Draw(room, painter, box);
    }
    // The colour picture proves that the counter finds the series' colours, which gives the 0 for
    // the black one its meaning.
    EXPECT_GT(ColouredPixels(colour), 100);
    EXPECT_EQ(ColouredPixels(black), 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x)
            if (qGray(black.pixel(x, y)) < 128)
                ++(box.contains(x, y) ? inside : outside);
    // Enough dark pixels must lie inside the box to prove that something was drawn; a blank
    // picture would otherwise pass both other checks.
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);

    // The same load as walls, as other sources and as glazing.
    QWidget panel;
    HourlyLoadChart chart(TRoomSummerPage::ChartLook(), &panel, QStringLiteral("Chart"));
    // Puts 100 W into one kind for the whole day. Element 7 of each hour is the sum and has to
    // match, while elements 0 to 6 are the kinds.
    const auto picture = [&](int kind) {
        std::array<std::array<float, 8>, 24> values{};
        for (auto &hour : values)
            hour[size_t(kind)] = hour[7] = 100;
        chart.SetValues(values);
        return chart.Image(QSize(600, 350), true);
    };
    const QImage walls = picture(Room::ConductionColumn);
    EXPECT_EQ(ColouredPixels(walls), 0);
    // Size and values are the same for each picture, so whole images can be compared: equal ones
    // mean the same hatching, and different ones mean another.
    EXPECT_EQ(walls, picture(Room::OtherColumn));
    EXPECT_NE(walls, picture(Room::GlazingColumn));
}

TEST_F(RoomSummerPageTest, ChartGoesToRtfPdfAndClipboardThroughTheDialog)
{
    InstallRoomCoolingChart();
    const Room room = GainRoom();
    const RoomCoolingChartServices &hooks = RoomCoolingChartHooks();
    TPrintfStringStream rtf;
    hooks.WriteRTF(room, rtf);
    // The picture is embedded as upper-case hex digits, so the first eight bytes of a PNG can be
    // searched for as text.
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("89504E470D0A1A0A"))) << "the PNG signature in hex";
    // The closing words reset paragraph and character formatting and end the paragraph, so text
    // that follows does not take over the chart's.
    EXPECT_TRUE(rtf.Text().endsWith(QStringLiteral("\\pard\\plain\\par ")));

    TClipboardStream clip;
    hooks.Copy(room, clip);
    // The escape stops after 89 because P is not a hex digit. The clipboard gets two forms: the
    // bitmap as PNG and the metafile as SVG text.
    EXPECT_TRUE(clip.Bitmap.startsWith("\x89PNG"));
    EXPECT_TRUE(clip.Metafile.contains("<svg"));
    EXPECT_EQ(RoomClipboardHooks().CoolingChartPng(room).left(4), QByteArray("\x89PNG"));
}

// A stored room template: 18 °C in winter, 22 °C in summer, filtration by 3
// persons at 30 m3 each, and one other source of 80 W all day as its only
// gain. The manager picks it, the template dialog takes the parts the test
// ticks.
class RoomTemplateTest : public RoomSummerPageTest {
protected:
    // Runs after the base fixture's constructor, so the project is already in place to store the
    // template in.
    RoomTemplateTest()
    {
        InstallRoomMakroDialog();
        TRoomMakro makro;
        makro.HeatingTemp = 18;
        makro.CoolingTemp = 22;
        makro.FiltrationMode = 1;
        makro.NumOfMens = 3;
        makro.Portion = 30;
        makro.SpecificValue = 3;
        makro.AirTemp = 27;
        OtherCoolingPowerMakro machine;
        machine.Name = QStringLiteral("Gép");
        machine.Power = 80;
        machine.Working = Hours(0, 23);
        machine.SpecificValue = 80;
        machine.SetFixed(true);
        makro.Other.push_back(machine);
        // Marks the three parts that the template offers; which of them a room takes is decided by
        // the ticks in ApplyTemplate.
        makro.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart | TRoomMakro::FiltrationPart;
        p.project.CreateItem(ItemCode::RoomMakro, NoID, QStringLiteral("Iroda"));
        EXPECT_TRUE(p.project.FindItem(ItemCode::RoomMakro, NoID, QStringLiteral("Iroda")));
        // The item is created and found first, because the template is saved under the ID of the
        // current item.
        makro.SetNameAndID(QStringLiteral("Iroda"), p.project.CurrentItemID());
        EXPECT_TRUE(makro.SaveToDB(p.project));
    }
    // Runs the template button: the manager on the stored template, the
    // template dialog with the parts ticked.
    void ApplyTemplate(TRoomModifyForm &form, bool heating, bool cooling, bool filtration, bool *managerRan = nullptr)
    {
        // One runner answers both dialogs, told apart by their type: first the manager, then the
        // template dialog. Any other dialog is recorded as a failure.
        ScopedModalRunner runner([&](QDialog &dialog) {
            if (auto *manager = dynamic_cast<TMakroForm *>(&dialog)) {
                // Set only when the manager really opens, so a caller can tell that the button did
                // nothing.
                if (managerRan)
                    *managerRan = true;
                const QList<QListWidgetItem *> found = manager->List->findItems(QStringLiteral("Iroda"), Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1);
                if (!found.isEmpty()) {
                    manager->List->setCurrentItem(found.first());
                    found.first()->setSelected(true);
                }
                manager->OK->click();
            } else if (auto *parts = dynamic_cast<TRoomMakroModifyForm *>(&dialog)) {
                parts->HeatingTemp->setChecked(heating);
                parts->CoolingTemp->setChecked(cooling);
                parts->Filtration->setChecked(filtration);
                // The specific value is typed only when the dialog shows its field for the
                // template's filtration mode.
                if (filtration && !parts->FiltrationSpecificValue->isHidden())
                    parts->FiltrationSpecificValue->setText(QStringLiteral("3"));
                parts->OKButtonClick();
            } else {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            }
            return dialog.result();
        });
        Named<QPushButton>(form, "MakroButton")->click();
    }
    QString EditText(TRoomModifyForm &form, const char *name) { return Named<QLineEdit>(form, name)->text(); }
};

// Only the winter temperature is taken: the summer temperature and the
// filtration stay, and every gain list becomes the template's.
TEST_F(RoomTemplateTest, OnlyTheWinterTemperatureAndTheGains)
{
    Room room = GainRoom();
    // The room's starting values differ from the template's (21 against 18, 25 against 22), so
    // each check shows which side a value came from.
    room.Heating.Temp = 21;
    room.Heating.Filtration.Mode = 0;
    room.Heating.Filtration.AirChangeFact = 0.5f;
    TRoomModifyForm form(room, Context(), nullptr);
    ApplyTemplate(form, true, false, false);
    EXPECT_EQ(EditText(form, "HeatingInSideTemp"), QStringLiteral("18"));
    EXPECT_EQ(EditText(form, "CoolingInSideTemp"), QStringLiteral("25"));
    EXPECT_EQ(Named<QComboBox>(form, "FiltrationMode")->currentIndex(), 0);
    EXPECT_EQ(room.Heating.Filtration.Mode, 0);
    // Temperatures go to the controls only and wait for ReadControls, while the gains are already
    // in the room and calculated.
    EXPECT_FLOAT_EQ(room.Heating.Temp, 21) << "the control reaches the room at the next reading";
    EXPECT_TRUE(room.Occupants.empty());
    EXPECT_TRUE(room.Lighting.empty());
    ASSERT_EQ(room.Other.size(), 1u);
    EXPECT_FLOAT_EQ(room.Other[0].Power, 80);
    // Recalculated with the new gains: 80 W at every hour.
    EXPECT_EQ(LabelText(form, "DispManPower"), QStringLiteral("0"));
    EXPECT_EQ(LabelText(form, "DispOtherPower"), QStringLiteral("80"));
    EXPECT_EQ(LabelText(form, "CoolingMaxPower"), QStringLiteral("80"));
    // The reading carries the 18 into the room; the summer temperature was not ticked and stays at
    // 25.
    ASSERT_TRUE(form.ReadControls());
    EXPECT_FLOAT_EQ(room.Heating.Temp, 18);
    EXPECT_FLOAT_EQ(room.CoolingTemp, 25);
}

// Filtration by persons: the count and the air per person go into their
// controls and the person panel shows.
TEST_F(RoomTemplateTest, FiltrationByPersonsShowsThePersonPanel)
{
    Room room = GainRoom();
    room.Heating.Filtration.Mode = 0;
    TRoomModifyForm form(room, Context(), nullptr);
    // isHidden is asked instead of isVisible because the form is never shown here, and isVisible
    // is false for every child of an unshown window.
    EXPECT_TRUE(Named<QWidget>(form, "ByPersonPanel")->isHidden());
    ApplyTemplate(form, false, true, true);
    // Unlike the winter temperature, the filtration mode is in the room before any reading. The
    // count and the portion are checked there after ReadControls.
    EXPECT_EQ(room.Heating.Filtration.Mode, 1);
    EXPECT_EQ(Named<QComboBox>(form, "FiltrationMode")->currentIndex(), 1);
    EXPECT_EQ(EditText(form, "NumOfMens"), QStringLiteral("3"));
    EXPECT_EQ(EditText(form, "Portion"), QStringLiteral("30"));
    EXPECT_EQ(EditText(form, "CoolingInSideTemp"), QStringLiteral("22"));
    EXPECT_FALSE(Named<QWidget>(form, "ByPersonPanel")->isHidden());
    EXPECT_TRUE(Named<QWidget>(form, "ByAirChangePanel")->isHidden());
    ASSERT_TRUE(form.ReadControls());
    EXPECT_EQ(room.Heating.Filtration.NumOfMens, 3);
    EXPECT_FLOAT_EQ(room.Heating.Filtration.Portion, 30);
}

// A room without floor area takes no template: the manager never opens.
TEST_F(RoomTemplateTest, ARoomWithoutAreaTakesNoTemplate)
{
    Room room = GainRoom();
    room.Area = 0;
    TRoomModifyForm form(room, Context(), nullptr);
    bool managerRan = false;
    // All parts are ticked, so only the missing area can hold the template back. The occupants
    // still being there shows that the gains were not replaced either.
    ApplyTemplate(form, true, true, true, &managerRan);
    EXPECT_FALSE(managerRan);
    EXPECT_EQ(room.Occupants.size(), 1u);
}

} // namespace
