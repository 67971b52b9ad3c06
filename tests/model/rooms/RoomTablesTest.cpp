/*
 * Checks what a room hands to the energy, heat mass, optimiser, renovation and 2023 calculation
 * tables, to the RTF warnings and to the cooling chart. The tests start from the same small heated
 * room and add walls or sums to it. For the row tables the room appends to a collector that fills
 * a vector owned by the test. The warnings go to a string stream instead, and the caller passes
 * along whether their heading is already written.
 */
#include "RoomTestSupport.h"

#include "core/PrintfStringStream.h"
#include "climate/EPBD2023Zone.h"
#include "model/tables/RowTables.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/BoundaryTables.h"
#include "storage/ProjektOptions.h"

#include <vector>

namespace {

// One piece facing 180 degrees, with its area taken from x and y, so 4 by 2.5 gives 10. Gradient
// is not set here; the tests below count on its default being 90.
Boundary TablesWall(qint16 type, float x, float y, float u)
{
    Boundary b;
    b.Type.Set(type);
    b.Name = QStringLiteral("Fal");
    b.NumOf = 1;
    b.x = x;
    b.y = y;
    b.A = x * y;
    b.U = u;
    b.Compass = 180;
    return b;
}

Room TablesRoom()
{
    Room room;
    room.SetName(QStringLiteral("Nappali"));
    room.Heating.Temp = 20;
    room.Heating.IsOutSideTempVariable = 0;
    room.Heating.OutSideTemp = -15;
    room.Height = 2.7f;
    room.CalcFlags = Room::CalcHeating;
    return room;
}

} // namespace

class RoomTablesTest : public RoomTest {};

TEST_F(RoomTablesTest, AnUnheatedRoomAddsNoTableRowsButItsOptimiserRowsUnderThe2023Rules)
{
    Room room = TablesRoom();
    room.Boundaries.push_back(TablesWall(0, 4, 2.5f, 0.3f));
    room.CalcFlags = 0;
    std::vector<EnergeticTableItem> energetic;
    EnergeticRows energeticRows(energetic);
    room.AddEnergeticItems(energeticRows, true, false, true, nullptr);
    std::vector<HeatMassTableItem> mass;
    HeatMassRows massRows(mass);
    // With a mass of its own, the room's missing row comes from the cleared flags and not from a
    // zero mass.
    room.PlusHeatMass = 1;
    room.AddHeatMassItems(massRows);
    EXPECT_TRUE(energetic.empty());
    EXPECT_TRUE(mass.empty());

    std::vector<OptimiserPanelItem> optimiser;
    OptimiserRows optimiserRows(optimiser);
    TProjektOptions older;
    // Norm 7 gives no optimiser row for the unheated room and norm 8 gives one. Both calls share a
    // vector, so the single row is from the second.
    older.Energetic.EPBDCalculationNorm = 7;
    room.AddOptimiserItems(optimiserRows, false, &older);
    EXPECT_TRUE(optimiser.empty());
    TProjektOptions rules2023;
    rules2023.Energetic.EPBDCalculationNorm = 8;
    room.AddOptimiserItems(optimiserRows, false, &rules2023);
    ASSERT_EQ(optimiser.size(), 1u);
    EXPECT_FLOAT_EQ(optimiser[0].Area, 10);

    // The renovation rows take every boundary, heated room or not.
    std::vector<PanelRenovationItem> renovation;
    RenovationRows renovationRows(renovation);
    room.AddBoundaryDataItems(renovationRows);
    ASSERT_EQ(renovation.size(), 1u);
    EXPECT_FLOAT_EQ(renovation[0].Area, 10);
}

TEST_F(RoomTablesTest, TheRoomsOwnMassIsATotalsRowNamedAfterIt)
{
    Room room = TablesRoom();
    // The row holds 1000 times the room's values: 0.5 becomes 500 and 0.25 becomes 250.
    room.PlusHeatMass = 0.5f;
    room.PlusHeatCapacity = 0.25f;
    room.Function = QStringLiteral("egyéb");
    std::vector<HeatMassTableItem> mass;
    HeatMassRows rows(mass);
    room.AddHeatMassItems(rows);
    ASSERT_EQ(mass.size(), 1u);
    EXPECT_EQ(mass[0].Name, QStringLiteral("Nappali (egyéb)"));
    EXPECT_FLOAT_EQ(mass[0].HeatMass, 500);
    EXPECT_FLOAT_EQ(mass[0].HeatCapacity, 250);
    EXPECT_FLOAT_EQ(mass[0].Area, 0);
    EXPECT_EQ(mass[0].Tag, HeatMassTableItem::TotalsFlag);
    // Area is 0 in this row, yet the mass comes back whole and is not multiplied away.
    EXPECT_FLOAT_EQ(mass[0].GetHeatMass(), 500);

    room.PlusHeatMass = room.PlusHeatCapacity = 0;
    mass.clear();
    room.AddHeatMassItems(rows);
    EXPECT_TRUE(mass.empty());
}

TEST_F(RoomTablesTest, The2023ItemTakesTheRoomsCapacityOnlyWithoutARenovationList)
{
    Room room = TablesRoom();
    room.PlusHeatCapacity = 0.2f;
    room.Boundaries.push_back(TablesWall(0, 4, 2.5f, 0.3f));
    EPBD2023RoomItem item(1, 2, QStringLiteral("Nappali"), 0, QString(), 20, 54, 20, 26, QString());
    EPBD2023GlassRate glass;
    // A mark value that the calculation has to overwrite.
    item.ExternalArea = 99;
    ASSERT_TRUE(room.CalcEPBD2023Items(item, &glass, nullptr, 0, nullptr));
    EXPECT_FLOAT_EQ(item.HeatCapacity, 200);
    EXPECT_NE(item.ExternalArea, 99);
    // The south wall counts in its sector's total, not as glazing.
    int sector = 0, tilt = 0;
    ASSERT_TRUE(EPBD2023GlassRate::GetCell(180, 90, sector, tilt));
    EXPECT_FLOAT_EQ(glass.Cells[size_t(sector)][size_t(tilt)].Total, 10);
    float summer = 0;
    EXPECT_FLOAT_EQ(glass.GetTotal(summer), 0);

    const std::vector<PanelRenovationItem> none;
    const RenovationRowList renovation(none);
    const float capacity = item.HeatCapacity;
    const float heatingOut = item.Results[0].Transmission[0][0];
    // An empty renovation list and case 1. The capacity stays at 200, so a further case does not
    // add the room's 0.2 again.
    ASSERT_TRUE(room.CalcEPBD2023Items(item, nullptr, &renovation, 1, nullptr));
    EXPECT_FLOAT_EQ(item.HeatCapacity, capacity);
    // Without a proposal the renovated case keeps the present U.
    EXPECT_FLOAT_EQ(item.Results[2].Transmission[0][0], heatingOut);
}

TEST_F(RoomTablesTest, BoundaryWarningsComeUnderOneHeading)
{
    Room room = TablesRoom();
    room.SetPath(QStringLiteral("Fsz\\"), -1);
    room.Function = QStringLiteral("{x}");
    TPrintfStringStream quiet;
    // The last argument says whether the heading is already written and the result whether it is
    // now, so calls for several rooms can be chained. A room with nothing to report returns the
    // flag as it came.
    EXPECT_FALSE(room.WriteSummaryRTF(quiet, 0, false));
    EXPECT_TRUE(room.WriteSummaryRTF(quiet, 0, true)); // the heading stays written
    EXPECT_TRUE(quiet.Text().isEmpty());

    room.Boundaries.push_back(TablesWall(4, 4, 2.5f, 0.3f)); // toward an unheated space without its factor
    TPrintfStringStream first;
    EXPECT_TRUE(room.WriteSummaryRTF(first, 0, false));
    const QString text = first.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\\pard {\\b IDS_ROOMBOUNDARYETWARNING}\\par ")));
    // Path and name are joined in bold and the function follows; the backslash and the braces come
    // out escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("{\\b Fsz\\\\Nappali} \\{x\\}\\par ")));
    EXPECT_TRUE(text.contains(QStringLiteral("\\pard\\tx600\\tab ")));
    TPrintfStringStream second;
    EXPECT_TRUE(room.WriteSummaryRTF(second, 0, true));
    EXPECT_FALSE(second.Text().contains(QStringLiteral("IDS_ROOMBOUNDARYETWARNING")));
}

TEST_F(RoomTablesTest, OpeningsThatDoNotBalanceTheirWallsAreListedByDirection)
{
    Room room = TablesRoom();
    Boundary window = TablesWall(10, 1.5f, 1.2f, 1.1f);
    room.Boundaries.push_back(window);
    room.Boundaries.push_back(TablesWall(0, 4, 2.7f, 0.3f)); // its window not subtracted
    Boundary inside = TablesWall(1, 3, 2.7f, 1.5f);
    inside.MinA = 2; // subtracts an opening that is not there
    room.Boundaries.push_back(inside);
    // Kind 1 sets the openings of a direction against the area its walls subtract. The 1.5 by 1.2
    // window leaves 1.80 where nothing is subtracted, and the inner wall's MinA leaves 0 - 2 =
    // -2.00.
    TPrintfStringStream s;
    EXPECT_TRUE(room.WriteSummaryRTF(s, 1, false));
    const QString text = s.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("IDS_ROOMSUMAWARNING")));
    // The heading's id is the beginning of this longer one, so only the direction lines are
    // counted.
    EXPECT_EQ(text.count(QStringLiteral("IDS_ROOMSUMAWARNINGBYDIRECTION")), 2);

    // With the language's format the directions and the balance show.
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_ROOMSUMAWARNINGBYDIRECTION", "%s / %s: %.2f"}, {"IDS_ROOMSUMAWARNING", "H"}});
    languages.Install();
    TPrintfStringStream shown;
    room.WriteSummaryRTF(shown, 1, false);
    EXPECT_TRUE(shown.Text().contains(QStringLiteral("180\u00B0 / 90\u00B0: 1.80")));
    // The wall of type 1 has Compass 180 as well, but it is listed with a dash and not merged with
    // the window's direction.
    EXPECT_TRUE(shown.Text().contains(QStringLiteral("- / 90\u00B0: -2.00")));
}

TEST_F(RoomTablesTest, TheCoolingChartHasItsHoursAndTheClosingPoint)
{
    Room room = TablesRoom();
    // The first index is the hour, the second the column: column 1 feeds bar series 1 and column 7
    // feeds the line.
    room.SumValues[3][1] = 120;
    room.SumValues[23][7] = 450;
    std::array<QList<QPointF>, 7> bars;
    QList<QPointF> line;
    room.FillCoolingChart(bars, line);
    for (const QList<QPointF> &series : bars)
        EXPECT_EQ(series.size(), 24);
    ASSERT_EQ(line.size(), 25);
    EXPECT_EQ(bars[1][3], QPointF(3, 120));
    EXPECT_EQ(line[23], QPointF(23, 450));
    // The line repeats the value of hour 23 at x = 24 and so reaches the end of the day.
    EXPECT_EQ(line[24], QPointF(24, 450));
}
