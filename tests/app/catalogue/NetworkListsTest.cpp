// The network list windows (consumers, heat changers, pipe sections, points,
// limiters, regulators) show the project's elements with the columns of
// their list layouts.

#include "ListWindowTestSupport.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"

#include <QLocale>

namespace {

// Each test stores elements in the temporary project, opens the list window of their kind over it
// and compares the texts of the rows with what was stored. Elements go in before the window's root
// node is selected, since the rows are read straight after that selection. Column positions are
// checked either as plain indices or through the window's own column format, which turns a column
// number into its current place.
class NetworkListsTest : public ListWindowTest {
protected:
    NetworkListsTest()
    {
        // The expected texts, such as 12.5 and 8.8/-, have a decimal point, so the default locale
        // must not be one that writes a comma.
        QLocale::setDefault(QLocale::c());
        RegisterHydraulicNetwork();
    }
    // The base destructor calls CloseWindows again. By then the QPointers in the frame are null,
    // and deleting null does nothing.
    ~NetworkListsTest() override { CloseWindows(); }

    // Goes by the item's own column count, which can be smaller than the view's when the last
    // cells were never set. Reading a cell with value() then gives an empty text instead of
    // running past the end.
    static QStringList Cells(const QTreeWidgetItem *row)
    {
        QStringList cells;
        for (int c = 0; c < row->columnCount(); ++c)
            cells << row->text(c);
        return cells;
    }
    static QStringList Header(const TChildWinForm &w)
    {
        QStringList cells;
        for (int c = 0; c < w.ItemsView->columnCount(); ++c)
            cells << w.ItemsView->headerItem()->text(c);
        return cells;
    }
    // The ASSERT macros need a void function and leave only this one, so a failure here is
    // recorded but the calling test goes on.
    void Store(DBItem &item, qint16 code, const QString &name)
    {
        TDataModuleForm &p = Project();
        p.BeginSession(QStringLiteral("setup"));
        // CreateItem runs first, as an argument, and the id it returns ties the item to its new
        // record. FindItem then looks that record up before the item is saved.
        item.SetNameAndID(name, p.CreateItem(code, NoID, name));
        ASSERT_TRUE(p.FindItem(code, NoID, name));
        ASSERT_TRUE(item.SaveToDB(p));
        p.EndSession();
    }
    static void Fill(THydraulic &h)
    {
        h.Tube.Type = QStringLiteral("Acél");
        h.Tube.Size = QStringLiteral("DN20");
        h.Tube.Length = 12.5f;
        h.Valve[0].Type = QStringLiteral("Szelep");
        h.Valve[0].Size = QStringLiteral("DN15");
        h.Valve[0].Mode = 2;
        // Only the first mode is filled and made active. The second stays unset and shows as a
        // dash, so a power of 1500 is expected as 1500/-.
        ModeData &d = h.Modes[0];
        d.Active = 1;
        d.Power = 1500;
        d.Volume = 64.5f;
        d.TotalPressureLoss = 3200;
        d.ResistsPressureLoss = 150;
    }
};

} // namespace

TEST_F(NetworkListsTest, TheSectionListShowsTheHydraulicColumns)
{
    TNormalSection s;
    s.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("K1");
    s.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("K2");
    Fill(s.Hydraulic);
    Store(s, ItemCode::NormalSection, QString::fromUtf16(u"K1\u2014K2"));

    TChildWinForm &w = Open(FactoryType::NormalSection, Project());
    w.SelectNode(Root(w));
    // Must be an ASSERT: with no row, topLevelItem(0) would be null and Cells would dereference
    // it.
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1);
    // 32 and the column of what a presetting leaves unbalanced.
    EXPECT_EQ(w.ItemsView->columnCount(), 33);
    const QStringList header = Header(w);
    EXPECT_TRUE(header[0].startsWith(QStringLiteral("Megnevezés"))) << header[0].toStdString();
    // The checks below index up to 27, so the row must have at least 28 cells.
    const QStringList cells = Cells(w.ItemsView->topLevelItem(0));
    EXPECT_EQ(cells[0], QString::fromUtf16(u"K1\u2014K2"));
    EXPECT_EQ(cells[1], QString::fromUtf16(u"K1\u2014K2")); // the connection points
    EXPECT_EQ(cells[2], QStringLiteral("1500/-"));         // power per mode, no cooling
    EXPECT_EQ(cells[6], QStringLiteral("Acél"));           // pipe type
    EXPECT_EQ(cells[7], QStringLiteral("DN20"));           // chosen size
    EXPECT_EQ(cells[13], QStringLiteral("12.5"));          // length
    EXPECT_EQ(cells[23], QStringLiteral("3200/-"));        // total loss
    EXPECT_EQ(cells[26], QStringLiteral("Szelep"));        // the listed valve's type
    EXPECT_EQ(cells[27], QStringLiteral("DN15"));
}

TEST_F(NetworkListsTest, ThePointListShowsTheFittingColumns)
{
    TNormalPoint p;
    p.ConnectionPoint[0].Name = QStringLiteral("P1");
    p.Type = QStringLiteral("T-idom");
    // Only the recommended size is given. The fourth cell therefore shows the IDS_AUTO text, while
    // DN15 appears in the last cell and in the full name.
    p.RecommendedSize = QStringLiteral("DN15");
    Store(p, ItemCode::NormalPoint, QStringLiteral("P1"));

    TChildWinForm &w = Open(FactoryType::NormalPoint, Project());
    w.SelectNode(Root(w));
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1);
    EXPECT_EQ(w.ItemsView->columnCount(), 5);
    // No fitting catalogue: the full name from the type and size.
    EXPECT_EQ(Cells(w.ItemsView->topLevelItem(0)),
              (QStringList{"P1", "T-idomDN15", "T-idom", Languages().TextOrKey("IDS_AUTO"), "DN15"}));
}

TEST_F(NetworkListsTest, TheRegulatorAndLimiterListsShowTheirColumns)
{
    TPressureDifference r;
    Fill(r.Hydraulic);
    Store(r, ItemCode::PressureDifference, QString::fromUtf16(u"A\u2014B"));
    TPressureLimiter l;
    Fill(l.Hydraulic);
    Store(l, ItemCode::PressureLimiter, QString::fromUtf16(u"C\u2014D"));

    TChildWinForm &rw = Open(FactoryType::PressureDifference, Project());
    rw.SelectNode(Root(rw));
    // Both elements are in the same project, so a single row also shows that the window leaves out
    // the other kind.
    ASSERT_EQ(rw.ItemsView->topLevelItemCount(), 1);
    EXPECT_EQ(rw.ItemsView->columnCount(), 8);
    const QStringList rc = Cells(rw.ItemsView->topLevelItem(0));
    EXPECT_EQ(rc[0], QString::fromUtf16(u"A\u2014B"));
    // The connection names come from the name when the item is loaded.
    EXPECT_EQ(rc[1], QString::fromUtf16(u"A\u2014B"));
    // 150 is ResistsPressureLoss and 3200 in the next cell is TotalPressureLoss, both from Fill.
    EXPECT_EQ(rc[2], QStringLiteral("150/-")); // form losses
    EXPECT_EQ(rc[3], QStringLiteral("3200/-"));

    TChildWinForm &lw = Open(FactoryType::PressureLimiter, Project());
    lw.SelectNode(Root(lw));
    ASSERT_EQ(lw.ItemsView->topLevelItemCount(), 1);
    EXPECT_EQ(lw.ItemsView->columnCount(), 6);
    const QStringList lc = Cells(lw.ItemsView->topLevelItem(0));
    EXPECT_EQ(lc[0], QString::fromUtf16(u"C\u2014D"));
    EXPECT_EQ(lc[1], QString::fromUtf16(u"C\u2014D"));
}

// Consumers and heat changers (its primary side) with their power,
// connections, flow and temperatures.
TEST_F(NetworkListsTest, TheConsumerAndHeatChangerListsShowTheHydraulicColumns)
{
    const auto heating = [](THydraulic &h) {
        h.ConnectionPoint[0].Name = QStringLiteral("E1");
        h.ConnectionPoint[1].Name = QStringLiteral("V1");
        ModeData &d = h.Modes[0];
        d.Active = 1;
        d.Power = 12000;
        // 516 / 977.8 gives 0.5277 m3 per hour, or 527.7 l per hour. Divided by 60 that is 8.795,
        // shown with one decimal as 8.8.
        d.Volume = 516;
        d.Medium.Ro = 977.8f;
        d.Medium.ForwardTemperature = 70;
        d.Medium.BackwardTemperature = 50;
    };
    TConsumer consumer;
    heating(consumer.Hydraulic);
    Store(consumer, ItemCode::Consumer, QString::fromUtf8("Kazánház"));
    THeatChanger changer;
    // A heat changer has no Hydraulic of its own in this test: the listed values are expected from
    // Primer.
    heating(changer.Primer);
    Store(changer, ItemCode::HeatChanger, QStringLiteral("HCS1"));

    for (const auto &[kind, name, columns] : {std::tuple{FactoryType::Consumer, "Kazánház", 34},
                                              std::tuple{FactoryType::HeatChanger, "HCS1", 32}}) {
        SCOPED_TRACE(name);
        TChildWinForm &w = Open(kind, Project());
        w.SelectNode(Root(w));
        ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1);
        EXPECT_EQ(w.ItemsView->columnCount(), columns);
        // The two lists place their columns differently, so the cells are found by column number
        // through PositionOf and the same checks serve both.
        const TListHeaderFormat &format = w.ColumnFormat();
        const QStringList cells = Cells(w.ItemsView->topLevelItem(0));
        EXPECT_EQ(cells.value(0), QString::fromUtf8(name));
        EXPECT_EQ(format.GetColumn(format.PositionOf(1))->Lines[1].Text, QStringLiteral("[W]"));
        EXPECT_EQ(cells.value(format.PositionOf(1)), QStringLiteral("12000/-"));
        EXPECT_EQ(cells.value(format.PositionOf(22)), QString::fromUtf16(u"E1\u2014V1"));
        // 516 kg/h of 977.8 kg/m3: 8.8 l/min.
        EXPECT_EQ(cells.value(format.PositionOf(46)), QStringLiteral("8.8/-"));
        // Deletes w, and with it the format it handed out, so neither may be used after this. The
        // frame keeps a null entry, which ChildWindows skips, and the next window becomes the
        // active one.
        CloseWindows();
    }
}
