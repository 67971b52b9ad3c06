// The room columns on screen: the room list and the building report's room
// table, through the list header, with their units.

#include "widgets/listview/ListHeader.h"

#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "model/rooms/Room.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class RoomListHeaderTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

// What one layout showed: units and measurement names by column ID, cell texts by position on
// screen.
struct ListedColumns {
    std::map<qint16, QString> Units;
    std::map<qint16, QString> Measurements;
    QStringList Cells;
};

// Lays out the header first and then lets the room fill a row against that same format, so cells
// and columns follow one order. The caption goes into section 0 and the sub-items into the
// sections after it.
ListedColumns ShowRoom(const char *layout, Room &room)
{
    TListViewWithHeader list;
    TListHeader *header = list.Header();
    header->SetFormatName(QString::fromLatin1(layout));
    header->SetListColumns();
    ListedColumns shown;
    TListItem row;
    room.FillListItem(row, &header->Format);
    auto *item = new QTreeWidgetItem(&list);
    list.SetRowTexts(item, QStringList{row.Caption} + row.SubItems);
    for (int section = 0; section < list.columnCount(); ++section) {
        const TListHeaderFormatCol *column = header->ColumnOfSection(section);
        // An ASSERT cannot be used in a function that returns a value, so a section without a
        // column is reported and then skipped.
        EXPECT_NE(column, nullptr);
        if (!column)
            continue;
        shown.Units[column->ID] = column->Lines[1].Text;
        shown.Measurements[column->ID] = column->Lines[1].MeasurementID;
        shown.Cells << item->text(section);
    }
    // The map holds one entry per ID, so two sections sharing an ID would make it smaller than the
    // column count.
    EXPECT_EQ(int(shown.Units.size()), list.columnCount());
    return shown;
}

} // namespace

TEST_F(RoomListHeaderTest, EveryRoomColumnIsShownWithItsUnit)
{
    Room room;
    room.SetName(QStringLiteral("Nappali"));
    // The report divides the mass by the area: 9000 / 20 gives the 450 expected below.
    room.Area = 20;
    room.OutsideSurface = 35.5f;
    room.TotalMass = 9000;
    room.Heating.Power = 1500;
    // Hour 15 is set both as the index of the sum and as the building's peak hour, so the report's
    // load cell has to pick 640 through that hour.
    room.SumValues[15][Room::TotalColumn] = 640;
    room.BuildingPeakHour = 15;
    room.BuildingName = QStringLiteral("Szárny");

    const ListedColumns list = ShowRoom("RoomItemsTitle", room);
    EXPECT_EQ(list.Units.size(), 41u);
    const ListedColumns report = ShowRoom("BuildingRoomsTitle", room);
    EXPECT_EQ(report.Units.size(), 25u);

    // Both together show every column a room has, each with the unit of its
    // second title row.
    std::map<qint16, QString> all = list.Units;
    // Inserting keeps entries already present, so for an ID in both layouts the room list's unit
    // stays. 41 and 25 columns make 45 different ones: 21 are in both layouts and 4 in the report
    // alone.
    all.insert(report.Units.begin(), report.Units.end());
    const std::map<qint16, const char *> units = {
        {0, ""},           {98, "neve"},       {1, "funkciója"},    {50, ""},           {2, "[m²]"},
        {10, "[m³]"}, {53, "[m³]"}, {52, "[m]"},         {54, "[m]"},        {3, "[°C]"},
        {4, "[W]"},        {8, "[W/m²]"}, {19, "[W/m³]"}, {46, "[W]"},        {47, "[W]"},
        {5, "[°C]"},       {6, "[W]"},         {9, "[W/m²]"},  {20, "[W/m³]"}, {7, "[h]"},
        {48, "[W]"},       {49, "[W]"},        {16, "[W]"},         {57, ""},           {17, "[W]"},        {41, "[W]"},
        {55, "[W]"},       {18, "[W]"},        {21, "[W]"},         {40, "[W]"},        {33, "[W]"},
        {34, "[kWh/a]"},   {35, "[W]"},        {36, "[W]"},         {37, "[kWh/a]"},    {42, "[W/K]"},
        {43, "[W/K]"},     {44, "[W/K]"},      {45, "[W/K]"},       {51, "rendszer"},   {56, ""},
        {15, "neve"},      {14, "[W]"},        {11, "[m²]"},  {12, "[kg/m²]"},
    };
    ASSERT_EQ(units.size(), 45u);
    // The count is checked before the loop because looking up a missing ID with [] would add it to
    // the map with an empty unit.
    EXPECT_EQ(all.size(), 45u);
    for (const auto &[id, unit] : units)
        EXPECT_EQ(all[id], QString::fromUtf8(unit)) << id;
    EXPECT_EQ(report.Measurements.at(14), QStringLiteral("Power"));
    EXPECT_EQ(report.Measurements.at(11), QStringLiteral("Area"));
    EXPECT_EQ(list.Measurements.at(34), QStringLiteral("EnergyProYear"));

    // The report's room cells: building part, the load at the building's
    // peak hour, outside surface, mass per floor area.
    EXPECT_EQ(report.Cells.value(3), QStringLiteral("Szárny"));
    // These cells are looked up by position, not by ID, so moving a column in the layout changes
    // the numbers here. value() returns an empty text for a position past the end, which fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(report.Cells.value(13), QStringLiteral("640"));
    EXPECT_EQ(report.Cells.value(19), QStringLiteral("35.5"));
    EXPECT_EQ(report.Cells.value(20), QStringLiteral("450"));
    EXPECT_EQ(list.Cells.value(0), QStringLiteral("Nappali"));
    EXPECT_EQ(list.Cells.value(10), QStringLiteral("1500"));
}

// A room's boundary list shows each boundary's gross area (its openings not
// taken off) while its heat flows count the net one: the column says so.
TEST_F(RoomListHeaderTest, TheBoundaryListsAreaColumnSaysItIsTheGrossArea)
{
    TListViewWithHeader list;
    TListHeader *header = list.Header();
    header->SetFormatName(QStringLiteral("RoomBoundarisTitle"));
    header->SetListColumns();
    // Found by its ID, so the test holds wherever the layout puts the column. The pointer comes
    // from the header, which belongs to the list, so it is used only while the list lives.
    const TListHeaderFormatCol *area = nullptr;
    for (int section = 0; section < list.columnCount(); ++section)
        if (const TListHeaderFormatCol *column = header->ColumnOfSection(section); column && column->ID == 4)
            area = column;
    // Stops the test here when no section has the ID, before the pointer is followed.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Lines[0].Text, QStringLiteral("A bruttó"));
    EXPECT_EQ(area->Lines[1].Text, QStringLiteral("[m²]"));
}
