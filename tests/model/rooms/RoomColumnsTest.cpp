// The room's list texts through its built-in layout, and its external
// perimeter.

#include "RoomTestSupport.h"

#include "core/ListHeaderFormat.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/Measurements.h"

#include <tuple>

namespace {

class RoomColumnsTest : public RoomTest {
protected:
    RoomColumnsTest() { LoadFromResource(m_layout, QStringLiteral("RoomItemsTitle")); }

    const TListHeaderFormatCol &Column(qint16 id) const
    {
        const TListHeaderFormatCol *column = m_layout.GetColumn(m_layout.PositionOf(id));
        EXPECT_NE(column, nullptr) << id;
        return *column;
    }

    TListHeaderFormat m_layout;
};

// A heated and cooled room with calculated results.
Room ListedRoom()
{
    Room room;
    room.SetName(QStringLiteral("Nappali"));
    room.Area = 20;
    room.Height = 2.5f;
    room.CalculatedVolume = 50;
    room.Heating.Temp = 21;
    room.Heating.Power = 1234.4f;
    room.Heating.FiltPower = 400;
    room.Heating.TransferByKind = {10.5f, 0, 2.25f, 3};
    room.CoolingTemp = 26;
    room.SumValues[14][Room::TotalColumn] = 800;
    room.SumValues[14][Room::AirColumn] = 100;
    room.SumValues[15][Room::TotalColumn] = 790;
    room.SumValues[15][Room::AirColumn] = 150;
    room.OutsideSurface = 31.5f;
    room.TotalMass = 9000;
    room.Zone = QStringLiteral("Lakás");
    room.Heating.Filtration.SystemName = QStringLiteral("Szellőzés");
    return room;
}

} // namespace

TEST_F(RoomColumnsTest, TheRoomListLayoutHoldsEveryColumnInItsOrder)
{
    EXPECT_EQ(m_layout.TitleRows, 2);
    QList<qint16> ids;
    for (int p = 0; p < m_layout.ColumnCount(); ++p)
        ids << m_layout.GetColumn(p)->ID;
    EXPECT_EQ(ids, (QList<qint16>{0,  98, 1,  50, 2,  10, 53, 52, 54, 3,  4,  8,  19, 46, 47, 5,  6,  9,  20, 7,
                                  48, 49, 16, 57, 17, 41, 55, 18, 21, 40, 33, 34, 35, 36, 37, 42, 43, 44, 45, 51, 56}));
    // The heat loss comes with its unit, which the user may change.
    const TListHeaderFormatCol &power = Column(4);
    EXPECT_EQ(power.Lines[1].MeasurementID, QStringLiteral("Power"));
    EXPECT_EQ(power.Lines[1].Text, QStringLiteral("[W]"));
    EXPECT_EQ(power.Lines[1].DefaultUnit, 0);
    EXPECT_EQ(Column(2).Lines[1].MeasurementID, QStringLiteral("Area"));
    EXPECT_EQ(Column(10).Lines[1].MeasurementID, QStringLiteral("Volume"));
    EXPECT_EQ(Column(3).Lines[1].MeasurementID, QStringLiteral("Temperature"));
    for (const TListHeaderFormatCol &column : m_layout.Columns)
        for (const TListHeaderFormatColLine &line : column.Lines)
            if (!line.MeasurementID.isEmpty()) {
                EXPECT_GE(line.DefaultUnit, 0) << column.ID;
            }
}

// The solar gains' averages in W and their season yields in kWh/a read
// apart in the header (its symbols, up to the explanations).
TEST_F(RoomColumnsTest, TheSolarGainColumnsHaveCaptionsOfTheirOwn)
{
    QString tagged;
    QStringList captions;
    for (qint16 id : {33, 34, 35, 36, 37})
        captions << GetTitleText(Column(id), 0, tagged);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Qsd"), QStringLiteral("Qsd,F"), QStringLiteral("Qsdnyár"),
                                     QStringLiteral("Qsdmin"), QStringLiteral("Qsdmin,F")}));
}

TEST_F(RoomColumnsTest, ColumnTextsByIdWithTheirUnits)
{
    const Room room = ListedRoom();
    struct Case {
        qint16 id;
        const char *text;
        const char *unit;
    };
    const Case cases[] = {
        {0, "Nappali", ""},
        {2, "20", "[m²]"},
        {10, "50", "[m³]"},
        {52, "2.50", "[m]"},
        {3, "21", "[°C]"},
        {4, "1234", "[W]"},         // floor(Power + 0.5)
        {8, "61.7", "[W/m²]"}, // 1234.4 / 20
        {19, "24.7", "[W/m³]"}, // 1234.4 / 50
        {46, "834", "[W]"},          // without the filtration
        {47, "400", "[W]"},
        {6, "800", "[W]"},  // the peak of the hourly totals
        {7, "14", "[h]"},   // at 14 h
        {9, "40.0", "[W/m²]"},
        {48, "700", "[W]"}, // largest total less air: 800 - 100
        {49, "150", "[W]"}, // largest air load
        {21, "1234", "[W]"}, // nothing covers it yet
        {42, "10.5", "[W/K]"},
        {43, "3.0", "[W/K]"}, // toward unheated spaces: category 3
        {44, "2.3", "[W/K]"},
        {45, "0.0", "[W/K]"}, // toward heated spaces: category 1
        {11, "31.5", ""},
        {56, "Lakás", ""},
        {51, "Szellőzés", "rendszer"},
        {13, "", ""}, // no text of its own
    };
    for (const Case &c : cases) {
        TListHeaderFormatCol column;
        if (c.id == 11 || c.id == 13) {
            column.ID = c.id; // not in the list's layout
        } else {
            column = Column(c.id);
            EXPECT_EQ(column.Lines[1].Text, QString::fromUtf8(c.unit)) << c.id;
        }
        EXPECT_EQ(room.GetColumnText(column), QString::fromUtf8(c.text)) << c.id;
    }

    // The same load in kW.
    TListHeaderFormatCol kilowatts = Column(4);
    SetUnit(kilowatts.Lines[1], 1);
    EXPECT_EQ(kilowatts.Lines[1].Text, QStringLiteral("[kW]"));
    EXPECT_EQ(room.GetColumnText(kilowatts), QStringLiteral("1"));

    // A room that is neither heated nor cooled shows no loads.
    Room off = ListedRoom();
    off.CalcFlags = 0;
    for (qint16 id : {4, 6, 46, 47, 48, 49})
        EXPECT_EQ(off.GetColumnText(Column(id)), QStringLiteral("0")) << id;
    EXPECT_EQ(off.GetColumnText(Column(7)), QStringLiteral("-"));
    EXPECT_EQ(off.GetColumnText(Column(42)), QStringLiteral("0.0"));

    // The list row: the name is the caption, every other shown column a sub-item.
    TListItem row;
    Room listed = ListedRoom();
    listed.FillListItem(row, &m_layout);
    EXPECT_EQ(row.Caption, QStringLiteral("Nappali"));
    EXPECT_EQ(row.SubItems.size(), m_layout.ColumnCount() - 1);
    EXPECT_EQ(row.SubItems.value(m_layout.PositionOf(4) - 1), QStringLiteral("1234"));
}

TEST_F(RoomColumnsTest, ExternalPerimeterCountsWallsAndFullHeightOpenings)
{
    Room room;
    room.Height = 2.7f;
    const auto add = [&room](qint16 type, float x, float y, qint16 count) {
        Boundary b;
        b.Type.Set(type);
        b.x = x;
        b.y = y;
        b.NumOf = count;
        room.Boundaries.push_back(b);
    };
    add(0, 5, 2.7f, 1);  // outside wall: counts
    add(10, 1.2f, 1.5f, 2); // window lower than the room: no
    add(14, 1, 2.7f, 1);  // window door of the room's height: counts, unless openings are subtracted
    add(15, 1, 2.7f, 1);  // roof window: never
    add(1, 4, 2.7f, 1);   // inside wall: no
    add(26, 9, 0, 1);     // floor on the ground: horizontal, no
    add(9, 1.5f, 0, 2);   // wall in the ground: massive and upright, counts
    EXPECT_FLOAT_EQ(room.GetExternalPerimeter(), 5 + 1 + 3);
    EXPECT_FLOAT_EQ(room.GetExternalPerimeter(true), 5 + 3);
}

// The radiators' column gives their output in all, the next one the
// temperatures it holds at, each pair once.
TEST_F(RoomColumnsTest, TheRadiatorsOutputComesWithTheTemperaturesItHoldsAt)
{
    Room room = ListedRoom();
    for (const auto &[power, forward, backward] : {std::tuple{1409.0f, 70.0f, 50.0f}, std::tuple{600.0f, 90.0f, 70.0f},
                                                   std::tuple{300.0f, 70.0f, 50.0f}}) {
        Radiator r;
        r.Power = power;
        r.ForwardTemperature = forward;
        r.BackwardTemperature = backward;
        room.Radiators.push_back(r);
    }
    EXPECT_EQ(room.GetColumnText(Column(16)).trimmed(), QStringLiteral("2309"));
    EXPECT_EQ(room.GetColumnText(Column(57)), QString::fromUtf8("70/50 °C, 90/70 °C"));
    room.Radiators.clear();
    EXPECT_EQ(room.GetColumnText(Column(57)), QString());
}

// The printed radiator table gives each radiator's output with the forward
// and return temperatures it holds at.
TEST_F(RoomColumnsTest, TheRadiatorTableShowsTheOutputWithItsTemperatures)
{
    TListHeaderFormat radiators;
    LoadFromResource(radiators, QStringLiteral("RadiatorsReportTitle"));
    QList<qint16> ids;
    for (int p = 0; p < radiators.ColumnCount(); ++p)
        ids << radiators.GetColumn(p)->ID;
    EXPECT_EQ(ids, (QList<qint16>{200, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10}));
    for (qint16 id : {qint16(4), qint16(5)}) {
        const TListHeaderFormatCol *column = radiators.GetColumn(radiators.PositionOf(id));
        ASSERT_NE(column, nullptr) << id;
        EXPECT_EQ(column->Lines[1].MeasurementID, QStringLiteral("Temperature")) << id;
    }
}
