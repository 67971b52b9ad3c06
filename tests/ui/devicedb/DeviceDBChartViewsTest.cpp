// The check views of pipes, valves and controllers driven offscreen: their
// lists, the curves the charts show, and the readout under the mouse.

#include "ui/devicedb/CheckChartView.h"
#include "ui/devicedb/CheckViewForms.h"
#include "ui/devicedb/MediumDBItemViewForm.h"

#include "core/HungarianLocale.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/MediumDBItem.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/PointResistDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

// Builds a text item that holds the Hungarian text alone, under the tag "hun". The tests compare
// names in lists and charts with exactly what they passed in here.
TMultiLanguageStringItem ChartViewText(const QString &text)
{
    TMultiLanguageStringItem item;
    item.SetText(QStringLiteral("hun"), text);
    return item;
}

class DeviceDBChartViewsTest : public ::testing::Test {
protected:
    // The texts are set before Install() and before a test builds its first view. The leading
    // spaces in " R=" and " dp=" are part of the readout: the mouse test looks for " m^3/h R=", so
    // dropping the space would break it.
    DeviceDBChartViewsTest()
    {
        TLanguage &lang = m_languages.Add(QStringLiteral("Magyar"), true, true);
        lang.SetText(QStringLiteral("IDS_VOLUME"), QStringLiteral("V="));
        lang.SetText(QStringLiteral("IDS_SPECIFICPRESSURELOSS"), QStringLiteral(" R="));
        lang.SetText(QStringLiteral("IDS_PRESSURELOSS"), QStringLiteral(" dp="));
        lang.SetText(QStringLiteral("IDS_AUTO"), QStringLiteral("Auto"));
        // Numbered from 0 to 19. The fitting test reads entries 14 to 19 for a distributor, so a
        // shorter run would leave its last labels without text.
        for (int i = 0; i < 20; ++i)
            lang.SetText(QStringLiteral("IDS_POINTRESISTZETACOMMENTS+%1").arg(i), QStringLiteral("z%1").arg(i));
        for (int i = 0; i < 3; ++i)
            lang.SetText(QStringLiteral("IDS_DEALERMODES+%1").arg(i), QStringLiteral("mode%1").arg(i));
        m_languages.Install();
    }
    // Makes a pipe whose sizes differ by their index alone, so a test can work out any cell. Size
    // 1, for example, has DN 15, d = 12 + 5 = 17, dk = 17 + 4.5 = 21.5 and the code E1. With sizes
    // = 0 the pipe has no sizes.
    static TubeDBItem Pipe(int sizes)
    {
        TubeDBItem pipe(QStringLiteral("Cső"), QString());
        pipe.NameBase = ChartViewText(QStringLiteral("Cső %s"));
        pipe.HomePage = ChartViewText(QStringLiteral("https://example.org/"));
        pipe.ThermalCond = 0.35f;
        for (int i = 0; i < sizes; ++i) {
            TubeSubType s;
            s.SizeName = ChartViewText(QStringLiteral("S%1").arg(i));
            s.DN = qint16(10 + 5 * i);
            s.d = float(12 + 5 * i);
            s.dk = s.d + 4.5f;
            s.dsz = s.DN;
            s.v = 1.0f;
            s.e = 0.0075f;
            s.EstimateCode = QStringLiteral("E%1").arg(i);
            pipe.Sizes.push_back(s);
        }
        return pipe;
    }
    // Counts the shown curves by adding each slot's visibility as 0 or 1. The chart has a fixed
    // number of slots, and one without a curve is hidden rather than removed, so "no curve" means
    // a count of 0 here.
    static int VisibleSeries(TCheckChartView *chart)
    {
        int n = 0;
        for (int i = 0; i < TCheckChartView::SeriesCount; ++i)
            n += chart->Series(i)->isVisible();
        return n;
    }
    // Delivers a mouse move to the viewport, which is where a graphics view receives its mouse
    // events; the position is in viewport coordinates. sendEvent() returns after the event has
    // been handled, so the readout can be checked on the next line. No button is held, which makes
    // it a plain hover.
    static void MoveMouse(TCheckChartView *chart, const QPoint &at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), chart->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &move);
    }

    // Declared before m_languages, so it is constructed first and destroyed last: the languages
    // come and go within its lifetime.
    ScopedProgramState m_programState;
    TestLanguages m_languages;
};

// The chart has room for five curves while the pipe has seven sizes, so it shows a window of sizes
// that moves with the selected row. On opening, the window starts at S0.
TEST_F(DeviceDBChartViewsTest, ThePipeViewListsSizesAndDrawsFiveAroundTheSelection)
{
    const TubeDBItem pipe = Pipe(7);
    TTubeDBItemViewForm view(nullptr, pipe);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("Cső adatok ellenőrzése"));
    EXPECT_EQ(view.ThermalCond->text(), QStringLiteral("0.35"));
    ASSERT_EQ(view.Items->topLevelItemCount(), 7);
    const QTreeWidgetItem *row = view.Items->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("S1"));
    EXPECT_EQ(row->text(2), QStringLiteral("17.00"));
    EXPECT_EQ(row->text(3), QStringLiteral("21.50"));
    EXPECT_EQ(row->text(5), QStringLiteral("1.00"));
    EXPECT_EQ(row->text(6), QStringLiteral("0.0075"));
    EXPECT_EQ(row->text(7), QStringLiteral("E1"));
    EXPECT_EQ(view.Chart1->BottomTitle(), QString::fromUtf8("Térfogatáram [m^3/h]"));
    EXPECT_EQ(view.Chart1->LeftTitle(), QString::fromUtf8("Fajlagos nyomásesés [Pa/m]"));
    EXPECT_EQ(VisibleSeries(view.Chart1), 5);
    EXPECT_EQ(view.Chart1->Series(0)->name(), QStringLiteral("S0"));
    EXPECT_EQ(view.Chart1->Series(0)->count(), 29);

    // The window stops at the end of the list instead of centring on the last row: 7 sizes less 5
    // curves puts size 2 in slot 0, so the slots hold S2 to S6.
    view.Items->setCurrentItem(view.Items->topLevelItem(6));
    EXPECT_EQ(view.Chart1->Series(0)->name(), QStringLiteral("S2"));
    EXPECT_EQ(view.Chart1->Series(0)->color(), QColor(0, 0, 255)); // size index 2: blue
}

// The same kinds of cell that other tests read with a decimal point must carry a comma under a
// Hungarian locale: fixed decimals, exponents and the medium's table.
TEST_F(DeviceDBChartViewsTest, TheViewsShowNumbersWithTheUsersSeparator)
{
    // Must exist before the first view is built, because the views write their numbers as they are
    // filled.
    const HungarianLocale hungarian;
    const TubeDBItem pipe = Pipe(2);
    TTubeDBItemViewForm pipeView(nullptr, pipe);
    DiffPressControllerDBItem controller(QStringLiteral("Szabályozó"), QString());
    DiffPressControllerSubType s;
    s.SizeName = ChartViewText(QStringLiteral("DN20"));
    s.kvMin = 0.5f;
    s.PolinomValue = {0.0000012345678f, 0, 0, 0, 0, 0};
    controller.Sizes.push_back(s);
    TDiffPressControllerDBItemViewForm controllerView(nullptr, controller);
    MediumDBItem medium(QStringLiteral("Közeg"), QString());
    medium.TempMin = 10;
    medium.TempMax = 90;
    MediumFunction ro;
    ro.Name = QStringLiteral("ro");
    ro.Mode = MediumFunction::PointArray;
    // Temperatures and Values belong together by index: 50.5 goes with 988.0. The fraction in 50.5
    // is there so that the temperature column has a separator to show.
    ro.Temperatures = {10, 50.5f, 90};
    ro.Values = {999.7f, 988.0f, 965.3f};
    medium.Characteristics = {ro};
    TMediumDBItemViewForm mediumView(nullptr, medium);
    // The points table shows the chosen function, so the function is selected before the rows are
    // read.
    mediumView.FunctionTypes->setCurrentIndex(0);
    ASSERT_EQ(mediumView.Points->topLevelItemCount(), 3);
    // The texts are copied out of the views here, after all three have been filled. The expected
    // strings are plain ASCII, which is why fromLatin1() is enough for them.
    const struct {
        QString text;
        const char *expected;
    } cases[] = {
        {pipeView.ThermalCond->text(), "0,35"},
        {pipeView.Items->topLevelItem(1)->text(3), "21,50"},
        {pipeView.Items->topLevelItem(1)->text(6), "0,0075"},
        {controllerView.Types->topLevelItem(0)->text(2), "0,5"},
        {controllerView.Types->topLevelItem(0)->text(7), "1,234568E-0006"},
        {mediumView.Points->topLevelItem(0)->text(1), "999,7"},
        {mediumView.Points->topLevelItem(1)->text(0), "50,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, QString::fromLatin1(c.expected));
}

// Three valid sizes first give three curves, which shows that the later zero comes from the input
// and not from an empty pipe.
TEST_F(DeviceDBChartViewsTest, AnInvalidDensityLeavesThePipeChartEmpty)
{
    const TubeDBItem pipe = Pipe(3);
    TTubeDBItemViewForm view(nullptr, pipe);
    EXPECT_EQ(VisibleSeries(view.Chart1), 3);
    // setText() emits textChanged, and the chart follows without an Enter or a change of focus. -5
    // parses as a number but is not accepted as a density.
    view.Ro->setText(QStringLiteral("-5"));
    EXPECT_EQ(VisibleSeries(view.Chart1), 0);
    // A valid density goes back in first, so the second empty chart can only be due to the empty
    // Nu field.
    view.Ro->setText(QStringLiteral("980"));
    view.Nu->setText(QString());
    EXPECT_EQ(VisibleSeries(view.Chart1), 0);
}

// Takes a point that is surely on a curve, finds its pixel and hovers there; then hovers outside
// the plot, where the readout must clear.
TEST_F(DeviceDBChartViewsTest, TheReadoutShowsTheValuesUnderTheMouse)
{
    const TubeDBItem pipe = Pipe(3);
    TTubeDBItemViewForm view(nullptr, pipe);
    // The mapping from values to pixels depends on the laid-out plot area, so the view needs a
    // size, has to be shown, and must process its pending events before anything is mapped.
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    QLineSeries *series = view.Chart1->Series(0);
    ASSERT_GT(series->count(), 10);
    const QPointF value = series->at(10);
    // The value passes through three coordinate systems: mapToPosition() gives the place within
    // the chart item, mapToScene() the place in the scene, and mapFromScene() below the viewport
    // pixel. Leaving one out would miss the curve by the chart's offset.
    const QPointF scene = view.Chart1->chart()->mapToScene(view.Chart1->chart()->mapToPosition(value, series));
    MoveMouse(view.Chart1, view.Chart1->mapFromScene(scene));
    EXPECT_TRUE(view.StatusBar->text().startsWith(QStringLiteral("V="))) << qPrintable(view.StatusBar->text());
    EXPECT_TRUE(view.StatusBar->text().contains(QStringLiteral(" m^3/h R=")));
    EXPECT_TRUE(view.StatusBar->text().endsWith(QStringLiteral(" Pa")));
    // The corner pixel lies in the margin outside the axes, so there is no value to show.
    MoveMouse(view.Chart1, QPoint(1, 1));
    EXPECT_TRUE(view.StatusBar->text().isEmpty());
}

// DN15 gets eight positions and DN20 three, one more and one fewer than the five curves can hold,
// so both the moving window and the partly filled chart are covered.
TEST_F(DeviceDBChartViewsTest, TheValveViewFollowsSizesAndPositions)
{
    ValveDBItem valve(QStringLiteral("Szelep"), QString());
    valve.ResistMode = ResistZeta;
    for (int k = 0; k < 2; ++k) {
        ValveSubType size;
        size.SizeName = ChartViewText(QStringLiteral("DN%1").arg(15 + 5 * k));
        size.DN = qint16(15 + 5 * k);
        size.NoiceLimit = 30000;
        size.OpenedValue = 2.5f;
        for (int i = 1; i <= (k == 0 ? 8 : 3); ++i) {
            ValvePosition p;
            p.PositionString = ChartViewText(QString::number(i));
            // An integer division, converted afterwards: position 3 gets 33 and position 8 gets
            // 12, not 12.5. The values fall as the position number rises and stay above zero.
            p.Value = float(100 / i);
            size.Positions.push_back(p);
        }
        valve.Sizes.push_back(size);
    }
    TValveDBItemViewForm view(nullptr, valve);
    // The resistance mode chosen above decides these captions; with ResistZeta both lists speak of
    // zeta.
    EXPECT_EQ(view.Types->headerItem()->text(3), QStringLiteral("zeta ny"));
    EXPECT_EQ(view.Positions->headerItem()->text(1), QStringLiteral("zeta"));
    EXPECT_EQ(view.Types->topLevelItem(0)->text(2), QStringLiteral("30000"));
    ASSERT_EQ(view.Positions->topLevelItemCount(), 8);
    EXPECT_EQ(VisibleSeries(view.Chart1), 5);
    // The last of eight positions moves the window to index 8 - 5 = 3. Positions are named from 1,
    // so slot 0 carries the name "4".
    view.Positions->setCurrentItem(view.Positions->topLevelItem(7));
    EXPECT_EQ(view.Chart1->Series(0)->name(), QStringLiteral("4"));
    // Choosing another size replaces the positions, and the two slots left over from the previous
    // size must be hidden, or old curves would stay on the chart.
    view.Types->setCurrentItem(view.Types->topLevelItem(1));
    EXPECT_EQ(view.Positions->topLevelItemCount(), 3);
    EXPECT_EQ(VisibleSeries(view.Chart1), 3);
    view.Ro->setText(QStringLiteral("x"));
    EXPECT_EQ(VisibleSeries(view.Chart1), 0);
}

// Two small coefficients fall on either side of the change of notation: 1.2345678e-6 is written
// with an exponent of four digits, 1.2345678e-4 as a plain decimal. Both are rounded to seven
// significant digits, while 0.5 and 2.25 get no padding zeros.
TEST_F(DeviceDBChartViewsTest, TheControllerViewFormatsItsCoefficients)
{
    DiffPressControllerDBItem controller(QStringLiteral("Szabályozó"), QString());
    controller.PressureMin = 5000;
    controller.PressureMax = 30000;
    DiffPressControllerSubType s;
    s.SizeName = ChartViewText(QStringLiteral("DN20"));
    s.DN = 20;
    s.kvMin = 0.5f;
    s.kvOptimal = 2.25f;
    s.PolinomValue = {0.0000012345678f, 0.00012345678f, 1, 0, 0, 0};
    controller.Sizes.push_back(s);
    TDiffPressControllerDBItemViewForm view(nullptr, controller);
    EXPECT_EQ(view.pmin->text(), QStringLiteral("5000"));
    EXPECT_EQ(view.pmax->text(), QStringLiteral("30000"));
    ASSERT_EQ(view.Types->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = view.Types->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("20"));
    EXPECT_EQ(row->text(2), QStringLiteral("0.5"));
    EXPECT_EQ(row->text(6), QStringLiteral("2.25"));
    EXPECT_EQ(row->text(7), QStringLiteral("1.234568E-0006"));
    EXPECT_EQ(row->text(8), QStringLiteral("0.0001234568"));
    // The first row is already current when the view opens, without a click.
    EXPECT_EQ(view.Types->currentItem(), row);
}

// With three positions, fewer than the five slots, every position is drawn wherever the selection
// stands, and slot 3 is the first to stay hidden.
TEST_F(DeviceDBChartViewsTest, TheOnePipeViewShowsPositionsAndCurves)
{
    OneTubeValveDBItem valve(QStringLiteral("Egycsöves"), QString());
    OneTubeValveSubType size;
    size.SizeName = ChartViewText(QStringLiteral("DN15"));
    size.DN = 15;
    size.EstimateCode = QStringLiteral("OT-15");
    for (int i = 0; i < 3; ++i) {
        OneTubeValvePosition p;
        p.PositionString = ChartViewText(QString::number(i));
        p.kvValue = 1.5f + i;
        p.StreamValue = 0.35f;
        size.Positions.push_back(p);
    }
    valve.Sizes.push_back(size);
    TOneTubeValveDBItemViewForm view(nullptr, valve);
    ASSERT_EQ(view.Types->topLevelItemCount(), 1);
    EXPECT_EQ(view.Types->topLevelItem(0)->text(2), QStringLiteral("OT-15"));
    ASSERT_EQ(view.Positions->topLevelItemCount(), 3);
    EXPECT_EQ(view.Positions->topLevelItem(1)->text(1), QStringLiteral("2.5"));
    EXPECT_EQ(view.Positions->topLevelItem(1)->text(2), QStringLiteral("0.35"));
    view.Positions->setCurrentItem(view.Positions->topLevelItem(1));
    EXPECT_EQ(VisibleSeries(view.Chart1), 3);
    EXPECT_FALSE(view.Chart1->Series(3)->isVisible());
    EXPECT_EQ(view.Chart1->Series(0)->pen().width(), 2);
    view.Ro->setText(QStringLiteral("-1"));
    EXPECT_EQ(VisibleSeries(view.Chart1), 0);
}

TEST_F(DeviceDBChartViewsTest, TheOverflowViewDrawsTheOperatingRange)
{
    OverflowValveDBItem valve(QStringLiteral("Túláram"), QString());
    valve.PressureMin = 10000;
    valve.PressureMax = 30000;
    OverflowValveSubType size;
    size.SizeName = ChartViewText(QStringLiteral("DN20"));
    size.DN = 20;
    size.PressureLineSteep = 1000;
    size.LimitLineSteep = -5000;
    size.LimitLineIntersection = 60000;
    valve.Sizes.push_back(size);
    TOverflowValveDBItemViewForm view(nullptr, valve);
    // The reference pressure starts halfway between the limits: (10000 + 30000) / 2 = 20000.
    EXPECT_EQ(view.pReference->text(), QStringLiteral("20000"));
    EXPECT_EQ(view.Types->topLevelItem(0)->text(3), QStringLiteral("-5000"));
    ASSERT_EQ(view.Series3->count(), 2);
    // From the maximum pressure the lines meet where 30000 + 1000 x = 60000 - 5000 x, so x = 5;
    // the drawn limit line begins at 0.9 of that, 4.5. From the minimum they meet at x = 8.333,
    // and it ends at 1.05 of that, 8.75, where 60000 - 5000 x 8.75 = 16250.
    EXPECT_NEAR(view.Series3->at(0).x(), 4.5, 1e-9);
    EXPECT_NEAR(view.Series3->at(1).y(), 16250, 1e-6);
    // The line through the reference starts at a hundredth of 8.75, not at zero: 20000 + 1000 x
    // 0.0875 = 20087.5.
    EXPECT_NEAR(view.Series4->at(0).y(), 20087.5, 1e-6);
    // 1000 lies below PressureMin, so the line is drawn from 10000 instead: 10000 + 87.5 =
    // 10087.5.
    view.pReference->setText(QStringLiteral("1000"));
    EXPECT_NEAR(view.Series4->at(0).y(), 10087.5, 1e-6);
    view.pReference->setText(QStringLiteral("abc"));
    EXPECT_EQ(view.Series4->count(), 0);
    EXPECT_EQ(view.Series2->count(), 2); // drawn before p0 is read
}

// Covers the fitting's own view first, then the two functions that fill combo boxes from the same
// fitting.
TEST_F(DeviceDBChartViewsTest, TheFittingViewAndTheNodeLists)
{
    PointResistDBItem fitting(QStringLiteral("Osztó"), QString());
    fitting.NameBase = ChartViewText(QStringLiteral("Osztó %s"));
    fitting.ElementType = PointResistDistributor;
    fitting.Listing = 1;
    PointResistSubType d;
    d.SizeName = ChartViewText(QStringLiteral("DN25"));
    d.DN = {25, 20, 0, 0};
    d.NumOfRounds = 6;
    fitting.Sizes.push_back(d);
    TPointResistDBItemViewForm view(nullptr, fitting);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("Csomóponti elem adatok ellenőrzése"));
    EXPECT_EQ(view.Type->currentIndex(), 4);
    EXPECT_FALSE(view.Type->isEnabled());
    EXPECT_TRUE(view.NeedList->isChecked());
    // A distributor has six values, and their labels come from the shared numbered texts starting
    // at 14: row 0 reads z14 and row 5 reads z19.
    ASSERT_EQ(view.Values->topLevelItemCount(), 6);
    EXPECT_EQ(view.Values->topLevelItem(0)->text(1), QStringLiteral("z14"));
    EXPECT_EQ(view.Values->topLevelItem(5)->text(1), QStringLiteral("z19"));
    ASSERT_EQ(view.Items->topLevelItemCount(), 1);
    EXPECT_EQ(view.Items->topLevelItem(0)->text(1), QStringLiteral("Osztó DN25"));
    EXPECT_EQ(view.Items->topLevelItem(0)->text(2), QStringLiteral("6"));
    EXPECT_EQ(view.Items->currentItem(), view.Items->topLevelItem(0));

    QComboBox sizes;
    // With true an "Auto" entry comes before the one size, which makes two; the empty name then
    // selects "Auto".
    FillPointResistSizeCombo(fitting, &sizes, true, QString());
    ASSERT_EQ(sizes.count(), 2);
    EXPECT_EQ(sizes.currentText(), QStringLiteral("Auto"));
    sizes.clear();
    // A size name the fitting does not have falls back to the first entry instead of leaving the
    // combo without a selection.
    FillPointResistSizeCombo(fitting, &sizes, false, QStringLiteral("nincs"));
    EXPECT_EQ(sizes.currentIndex(), 0);

    QComboBox modes;
    qint16 mode = 2;
    // The mode is passed by reference and corrected: 2 is past the last of the two entries, so it
    // comes back as 0.
    FillPointResistDealerModeCombo(fitting, &modes, mode, false);
    EXPECT_EQ(modes.count(), 2);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(modes.currentText(), QStringLiteral("mode0"));
    modes.setCurrentIndex(1);
    // With true the mode is taken from the combo instead, so the entry picked on the line above
    // arrives as 1.
    FillPointResistDealerModeCombo(fitting, &modes, mode, true);
    EXPECT_EQ(mode, 1);
    fitting.ElementType = PointResistT;
    // This element type has no modes. The combo is emptied, and the mode keeps its 1 rather than
    // taking the -1 that an empty combo has as its index.
    FillPointResistDealerModeCombo(fitting, &modes, mode, true);
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(mode, 1);
}

} // namespace

namespace {

// Coefficients run from the highest power down to the constant: {1, 4100} at 10 °C gives 1 x 10 +
// 4100 = 4110. The vector is taken by value and moved into the function.
MediumFunction MediumPolynomial(const char *name, std::vector<float> coefficients)
{
    MediumFunction f;
    f.Name = QString::fromLatin1(name);
    f.Mode = MediumFunction::Polynomial;
    f.Coefficients = std::move(coefficients);
    return f;
}

} // namespace

// Goes through one point array and three polynomials. A small quantity is multiplied up for the
// chart and the factor is named in the axis title, while the table beside it keeps the real
// values.
TEST_F(DeviceDBChartViewsTest, TheMediumViewScalesSmallValuesAndListsTheTable)
{
    MediumDBItem medium(QStringLiteral("Közeg"), QString());
    medium.TempMin = 10;
    medium.TempMax = 90;
    MediumFunction ro;
    ro.Name = QStringLiteral("ro");
    ro.Mode = MediumFunction::PointArray;
    ro.Temperatures = {10, 50, 90};
    ro.Values = {999.7f, 988.0f, 965.3f};
    // The order matters: the index in each case below is the place in this list.
    medium.Characteristics = {ro, MediumPolynomial("nu", {0, 1.2e-6f}), MediumPolynomial("mu", {0, 0.002f}),
                              MediumPolynomial("C", {1, 4100})};
    TMediumDBItemViewForm view(nullptr, medium);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("Közeg adatok ellenőrzése"));
    ASSERT_EQ(view.FunctionTypes->count(), 4);
    struct Case {
        int index;
        const char *title;
        double at10; // the first plotted value, scaled
    };
    // 51 points in steps of 1.6 °C; a value of about 1e-6 plotted times a
    // million, one of about 0.002 times a thousand.
    for (const Case &c : {Case{0, "ro", 999.7}, Case{1, "nu * 1.e-6", 1.2}, Case{2, "mu * 1.e-3", 2},
                          Case{3, "C", 4110}}) {
        view.FunctionTypes->setCurrentIndex(c.index);
        EXPECT_EQ(view.LeftAxis()->titleText(), QString::fromLatin1(c.title));
        // 51 points make 50 steps, so from 10 to 90 °C the step is 80 / 50 = 1.6 and the second
        // point lies at 11.6. Point 25 falls exactly on 50 °C, a temperature of the table.
        ASSERT_EQ(view.Series1->count(), 51) << c.title;
        // For nu the constant 1.2e-6 must appear as 1.2 under the title "nu * 1.e-6"; ro and C are
        // plotted as they are.
        EXPECT_NEAR(view.Series1->at(0).y(), c.at10, 1e-3) << c.title;
        EXPECT_NEAR(view.Series1->at(1).x(), 11.6, 1e-9);
    }
    // The table of a point array is its own points, unscaled.
    view.FunctionTypes->setCurrentIndex(0);
    ASSERT_EQ(view.Points->topLevelItemCount(), 3);
    EXPECT_EQ(view.Points->topLevelItem(1)->text(0), QStringLiteral("50"));
    EXPECT_EQ(view.Points->topLevelItem(1)->text(1), QStringLiteral("988"));
    // The curve passes through the table's points.
    EXPECT_NEAR(view.Series1->at(25).y(), 988.0, 1e-3);
    // A range of zero width draws the one point at TempMin.
    medium.TempMax = medium.TempMin;
    // A second view is built because the range was changed after the first one had been filled.
    // The single point replaces 51 points that would all lie on the same spot.
    TMediumDBItemViewForm flat(nullptr, medium);
    EXPECT_EQ(flat.Series1->count(), 1);
}
