// The CAD room records: naming and grouping, the problem list, the
// line-length grid, and the project rooms and boundaries made from them.

#include "ArchLineTestProject.h"

#include "import/cad/ArchLineRoom.h"
#include "import/cad/CADImportState.h"

#include "core/HungarianLocale.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes CAD room records built by hand through naming, structure lookup, the problem list and the
// line-length grid, up to rooms and boundaries stored in the project. SetItemName and SetGroupPath
// come first, because CreateGroup and CreateRoomItem work from their results; the boundaries can
// be created once the room item exists. The names and structures lists run in parallel and act as
// a cache shared by successive calls. The base fixture supplies the project, its design settings
// and the recorded prompts.
class ArchLineRoomTest : public ArchLineTestProject {};

// The area is x times y, so 5 by 3 gives 15, and a surface made without sizes has area 0. The
// other-side ID "-1" marks an outer surface; left empty, it would count as an inner one.
TArchLineBoundary Surface(qint16 kind, qint32 number, const char *name, float x = 0, float y = 0)
{
    TArchLineBoundary b;
    b.Kind = kind;
    b.Number = number;
    b.Name = QString::fromUtf8(name);
    b.x = x;
    b.y = y;
    b.Area = x * y;
    b.Gradient = 90;
    b.OtherSideRoomID = QStringLiteral("-1");
    return b;
}

// A grid held in memory, as the line-length page's grid is.
class MemoryGrid : public ArchLineGrid {
public:
    int RowCount() const override { return int(m_cells.size()); }
    // New rows get five empty cells, columns 0 to 4; SetCell relies on that, since it indexes the
    // column directly.
    void SetRowCount(int rows) override { m_cells.resize(size_t(rows), QStringList(5)); }
    // A row outside the grid throws, while a column outside it reads as an empty string.
    QString Cell(int column, int row) const override { return m_cells.at(size_t(row)).value(column); }
    void SetCell(int column, int row, const QString &text) override { m_cells.at(size_t(row))[column] = text; }

private:
    std::vector<QStringList> m_cells;
};

// Mode 0 names a room by function and ID and groups by level, mode 1 uses the room name and the
// flat, mode 2 the ID and level\flat.
TEST_F(ArchLineRoomTest, NamingAndGroupingModes)
{
    TArchLineRoom r;
    r.ID = QStringLiteral("17");
    r.RoomName = QStringLiteral("1.05");
    r.LevelName = QStringLiteral("Földszint");
    r.FlatName = QStringLiteral("A lakás");
    struct Case {
        int mode;
        const char *function;
        const char *flat;
        const char *name;
        const char *path;
    };
    // Empty parts are not tidied away: without a function the name keeps its leading space, "
    // (17)", and without a flat the path keeps its trailing backslash.
    const Case cases[] = {
        {0, "Nappali", "A lakás", "Nappali (17)", "Földszint"},
        {0, "", "A lakás", " (17)", "Földszint"},
        {1, "Nappali", "A lakás", "1.05", "A lakás"},
        {2, "Nappali", "A lakás", "17", "Földszint\\A lakás"},
        {2, "Nappali", "", "17", "Földszint\\"},
    };
    for (const Case &c : cases) {
        r.RoomFunction = QString::fromUtf8(c.function);
        r.FlatName = QString::fromUtf8(c.flat);
        r.SetItemName(c.mode);
        r.SetGroupPath(c.mode);
        EXPECT_EQ(r.ItemName, QString::fromUtf8(c.name)) << c.mode;
        EXPECT_EQ(r.GroupPath, QString::fromUtf8(c.path)) << c.mode;
    }
    // Other modes change nothing.
    r.SetItemName(3);
    r.SetGroupPath(3);
    // Both values are left over from the last table row, mode 2 with an empty flat, which shows
    // that mode 3 neither clears nor rebuilds them.
    EXPECT_EQ(r.ItemName, QStringLiteral("17"));
    EXPECT_EQ(r.GroupPath, QStringLiteral("Földszint\\"));

    TArchLineRoom fresh;
    EXPECT_TRUE(fresh.GroupPath.isEmpty());
    fresh.SetGroupPath(7);
    EXPECT_TRUE(fresh.GroupPath.isEmpty());
}

TEST_F(ArchLineRoomTest, DefaultsComeFromTheProjectsDesignSettings)
{
    options.Heating.InSideTemp = 21;
    options.Cooling.InSideTemp = 25;
    options.Heating.Calculate = 1;
    options.Cooling.Calculate = 0;
    // The settings are read while the record is constructed, so they have to be in place before
    // this line.
    const TArchLineRoom r(&options);
    EXPECT_FLOAT_EQ(r.WinterTemperature, 21);
    EXPECT_FLOAT_EQ(r.SummerTemperature, 25);
    EXPECT_EQ(r.Heated, 1);
    EXPECT_EQ(r.Climatized, 0);
    // Defaults do not count as given by the source; TakeExistingRoomValues depends on that
    // difference when it decides what an existing room may replace.
    EXPECT_EQ(r.GivenFlags, 0);

    const TArchLineBoundary b;
    EXPECT_EQ(b.Kind, ArchLineOther);
    EXPECT_EQ(b.PanelType, -1);
    // NaN stands for no temperature. It is unequal even to itself, so it has to be tested with
    // isnan and not by comparison.
    EXPECT_TRUE(std::isnan(b.OtherSideTempWinter));
    EXPECT_EQ(b.OtherSideHeated, -1);
    EXPECT_TRUE(b.HasOtherSide()) << "an empty other-side ID is an inner surface";
    TArchLineBoundary outer;
    outer.OtherSideRoomID = QStringLiteral("-1");
    EXPECT_FALSE(outer.HasOtherSide());
    // The ID is compared exactly, without trimming: " -1" is taken for the ID of a room.
    outer.OtherSideRoomID = QStringLiteral(" -1");
    EXPECT_TRUE(outer.HasOtherSide());
}

TEST_F(ArchLineRoomTest, KindsOfStructuresAndTheirTexts)
{
    // Pairs of panel type and surface kind. Types without a kind of their own, such as -1, 34 and
    // 60, fall to 5.
    const std::pair<int, int> kinds[] = {{0, 0},  {33, 0}, {25, 0}, {10, 1}, {30, 1}, {12, 2}, {31, 2},  {3, 3},
                                         {15, 3}, {2, 4},  {26, 4}, {16, 5}, {17, 5}, {-1, 5}, {34, 5}, {60, 5}};
    for (const auto &[code, kind] : kinds)
        EXPECT_EQ(BoundaryKindOfPanelType(code), kind) << code;

    // Roof and floor (3 and 4) stand in for each other, and so do window and door (1 and 2). The
    // remaining kinds match just themselves, in either order of the arguments.
    EXPECT_TRUE(BoundaryKindsMatch(3, 4));
    EXPECT_TRUE(BoundaryKindsMatch(2, 1));
    EXPECT_TRUE(BoundaryKindsMatch(5, 5));
    EXPECT_FALSE(BoundaryKindsMatch(0, 3));
    EXPECT_FALSE(BoundaryKindsMatch(1, 0));
    EXPECT_FALSE(BoundaryKindsMatch(4, 5));

    EXPECT_EQ(ArchLineBoundaryKindText(1), QStringLiteral("ablak"));
    // A number outside the known kinds gets the text for "other".
    EXPECT_EQ(ArchLineBoundaryKindText(9), QStringLiteral("egyéb"));
    TArchLineBoundary b;
    b.Kind = 2;
    EXPECT_EQ(b.GetKindText(), QStringLiteral("ajtó"));
    EXPECT_TRUE(BoundaryKindTextsMatch(QStringLiteral("ablak"), QStringLiteral("ajtó")));
    EXPECT_TRUE(BoundaryKindTextsMatch(QStringLiteral("tető"), QStringLiteral("padló")));
    EXPECT_FALSE(BoundaryKindTextsMatch(QStringLiteral("fal"), QStringLiteral("tető")));
    // "bármi" is no kind's text and still matches "egyéb"; below, two equal texts match although
    // neither names a kind.
    EXPECT_TRUE(BoundaryKindTextsMatch(QStringLiteral("bármi"), QStringLiteral("egyéb")));
    EXPECT_TRUE(BoundaryKindTextsMatch(QStringLiteral("x"), QStringLiteral("x")));
}

// With a duplicate ID the first room wins. "-" is not accepted as an ID, so the lookup gives -1
// although rooms[1] carries it, and an empty ID finds nothing either.
TEST_F(ArchLineRoomTest, RoomsAreFoundByTheirID)
{
    std::vector<TArchLineRoom> rooms(3);
    rooms[0].ID = QStringLiteral("4");
    rooms[1].ID = QStringLiteral("-");
    rooms[2].ID = QStringLiteral("4");
    EXPECT_EQ(FindRoomIndexByID(rooms, QStringLiteral("4")), 0);
    EXPECT_EQ(FindRoomIndexByID(rooms, QStringLiteral("-")), -1);
    EXPECT_EQ(FindRoomIndexByID(rooms, QString()), -1);
    EXPECT_EQ(FindRoomIndexByID(rooms, QStringLiteral("5")), -1);
}

TEST_F(ArchLineRoomTest, StructuresAreLookedUpUnderTheirGroupPath)
{
    // The separator is a setting outside FindOrAddStructure and applies to the calls that follow,
    // so it must be set before a path is looked up.
    SetStructurePathSeparator(QLatin1Char('/'));
    QStringList names;
    std::vector<Panel> structures;
    // The result is an index valid in both names and structures. A name already listed returns its
    // old index and adds nothing, as the second call shows.
    EXPECT_EQ(FindOrAddStructure(QStringLiteral("Falak/Külső fal"), names, structures, Context()), 0);
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(structures[0].Type.GetType(), 0);
    EXPECT_FLOAT_EQ(structures[0].k, 0.3f);
    EXPECT_EQ(FindOrAddStructure(QStringLiteral("Falak/Külső fal"), names, structures, Context()), 0);
    EXPECT_EQ(structures.size(), 1u);

    // Not in the project: unset, but every group on the path stays.
    EXPECT_EQ(FindOrAddStructure(QStringLiteral("Régi/Falak/Nincs ilyen"), names, structures, Context()), 1);
    // A failed lookup gets its entry too, with an unset type. That keeps the two lists in step,
    // index for index.
    EXPECT_TRUE(structures[1].Type.IsUnset());
    ASSERT_TRUE(project.FindItem(ItemCode::PanelGroup, 0, QStringLiteral("Régi")));
    // The next FindItem moves the current item, so the group's ID is kept here, to serve as the
    // parent in that search.
    const qint32 old = project.CurrentItemID();
    EXPECT_TRUE(project.FindItem(ItemCode::PanelGroup, old, QStringLiteral("Falak")));
    EXPECT_EQ(names, QStringList({QStringLiteral("Falak/Külső fal"), QStringLiteral("Régi/Falak/Nincs ilyen")}));

    // A name without a separator is looked up in the top group.
    EXPECT_EQ(FindOrAddStructure(QStringLiteral("Lapostető"), names, structures, Context()), 2);
    EXPECT_EQ(structures[2].Type.GetType(), 3);
    // With '\' as the separator the slash is part of the name.
    SetStructurePathSeparator(QLatin1Char('\\'));
    // Index 3, not 0: the cache goes by the full text, so the same wall written with another
    // separator gets a second entry.
    EXPECT_EQ(FindOrAddStructure(QStringLiteral("Falak\\Külső fal"), names, structures, Context()), 3);
    EXPECT_EQ(structures[3].Type.GetType(), 0);
}

// The rows belong to surface numbers, not to rooms: a second room with the same problem number is
// added to the row's room list. Surfaces whose structure fits give no row.
TEST_F(ArchLineRoomTest, TheProblemListGroupsSurfacesByNumber)
{
    TArchLineRoom a;
    a.GroupPath = QStringLiteral("Fsz");
    a.ItemName = QStringLiteral("Konyha");
    a.Boundaries = {
        Surface(ArchLineWall, 12, ""),                    // no structure name
        Surface(ArchLineWall, 13, "Lapostető"),           // a roof as a wall
        Surface(ArchLineWindow, 14, "Bejárati ajtó"),     // a door as a window: no problem
        Surface(ArchLineWall, 15, "Falak/Nincs ilyen"),   // not in the project
        Surface(ArchLineWall, 16, "Falak/Külső fal"),     // as it should be
    };
    // The copy keeps the group path; the name and the surfaces are replaced.
    TArchLineRoom b = a;
    b.ItemName = QStringLiteral("Kamra");
    b.Boundaries = {Surface(ArchLineWall, 12, "")};

    std::vector<TListItem> problems;
    QStringList names;
    std::vector<Panel> structures;
    a.ListBoundaryProblems(problems, names, structures, Context());
    b.ListBoundaryProblems(problems, names, structures, Context());

    // Five surfaces give three rows: 14 passes because window and door match, 16 because its wall
    // is found.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].Caption, QStringLiteral("12"));
    EXPECT_EQ(problems[0].SubItems,
              QStringList({QStringLiteral("fal"), QStringLiteral("Fsz\\Konyha; Fsz\\Kamra"),
                           QStringLiteral("nincs szerkezetnév")}));
    EXPECT_EQ(problems[0].Data.toInt(), 12);
    EXPECT_EQ(problems[1].Caption, QStringLiteral("13"));
    // "Lapostető" is found with type 3, a roof, but kinds 3 and 0 do not match.
    EXPECT_EQ(problems[1].SubItems.value(2), QStringLiteral("más fajta szerkezet"));
    EXPECT_EQ(problems[2].Caption, QStringLiteral("15"));
    EXPECT_EQ(problems[2].SubItems.value(2), QStringLiteral("nincs ilyen szerkezet"));

    EXPECT_EQ(a.Boundaries[1].PanelType, 3);
    EXPECT_EQ(a.Boundaries[2].PanelType, 13);
    // Unset means looked up and not found, whereas the -1 below means that no lookup took place.
    EXPECT_EQ(a.Boundaries[3].PanelType, PanelType::Unset);
    EXPECT_EQ(a.Boundaries[0].PanelType, -1) << "a surface without a name is not looked up";
    // Four entries for five surfaces, because the empty name is not put in the list. The missing
    // structure does have its entry.
    EXPECT_EQ(names.size(), 4);

    // Once the row's room list is 128 characters long a new row is started.
    std::vector<TListItem> longList(1);
    // The row carries number 12 in both caption and data, so it is the length of its room list
    // alone that sends "Fsz\Kamra" to a new row.
    longList[0].Caption = QStringLiteral("12");
    longList[0].SubItems << QStringLiteral("fal") << QString(128, QLatin1Char('x')) << QString();
    longList[0].Data = 12;
    b.ListBoundaryProblems(longList, names, structures, Context());
    ASSERT_EQ(longList.size(), 2u);
    EXPECT_EQ(longList[1].SubItems.value(1), QStringLiteral("Fsz\\Kamra"));

    // Assigning a structure to number 12 clears that problem.
    a.AssignStructure(12, QStringLiteral("Falak/Külső fal"), names, structures, Context());
    EXPECT_EQ(a.Boundaries[0].Name, QStringLiteral("Falak/Külső fal"));
    EXPECT_EQ(a.Boundaries[0].PanelType, 0);
    // A fresh list, because problems still holds the rows made before the assignment.
    std::vector<TListItem> again;
    a.ListBoundaryProblems(again, names, structures, Context());
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].Caption, QStringLiteral("13"));
}

// A surface's number becomes the index of its name in the list, and a name not there yet is
// appended. Starting from "A", the first "B" gets 1, "A" gets 0, and the empty name gets an index
// as well, 2. The old number 9 is overwritten.
TEST_F(ArchLineRoomTest, StructureNamesNumberTheSurfaces)
{
    TArchLineRoom r;
    r.Boundaries = {Surface(0, 9, "B"), Surface(0, 9, "A"), Surface(1, 9, "B"), Surface(4, 9, "")};
    QStringList names{QStringLiteral("A")};
    r.NumberBoundariesByName(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("A"), QStringLiteral("B"), QString()}));
    EXPECT_EQ(r.Boundaries[0].Number, 1);
    EXPECT_EQ(r.Boundaries[1].Number, 0);
    // The window shares number 1 with the wall "B": the name decides, not the kind.
    EXPECT_EQ(r.Boundaries[2].Number, 1);
    EXPECT_EQ(r.Boundaries[3].Number, 2);
    EXPECT_TRUE(r.HasStructureName(QStringLiteral("B")));
    EXPECT_FALSE(r.HasStructureName(QStringLiteral("C")));
    r.AddBoundary(Surface(0, 0, "C"));
    EXPECT_TRUE(r.HasStructureName(QStringLiteral("C")));
}

// Types 2 and 9 go by line length and get a row; type 0 does not, so surface 1 is passed over and
// surface 2 takes the second row.
TEST_F(ArchLineRoomTest, TheLineLengthGridHoldsTheLengthBasedSurfaces)
{
    TArchLineRoom r;
    r.ItemName = QStringLiteral("Pince");
    r.GroupPath = QStringLiteral("-1");
    r.Boundaries = {Surface(4, 1, "Padló", 4, 5), Surface(0, 2, "Fal", 4, 3), Surface(0, 3, "Pincefal", 4, 2)};
    r.Boundaries[0].PanelType = 2;
    r.Boundaries[0].LineLength = 9;
    r.Boundaries[1].PanelType = 0;
    r.Boundaries[2].PanelType = 9;
    r.Boundaries[2].LineLength = 4.123456f;

    MemoryGrid grid;
    grid.SetRowCount(2);
    // Filling starts at row 1 and returns the number of rows written, not the next free row. The
    // grid grows from 2 rows to 3 to hold them.
    EXPECT_EQ(r.FillLineLengthGrid(grid, 1), 2);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("Pince"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("-1"));
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("Padló"));
    EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("20"));
    EXPECT_EQ(grid.Cell(4, 1), QStringLiteral("9"));
    EXPECT_EQ(grid.Cell(2, 2), QStringLiteral("Pincefal"));
    // Lengths are shown with 5 significant digits, so 4.123456 becomes 4.1235.
    EXPECT_EQ(grid.Cell(4, 2), QStringLiteral("4.1235"));

    // A decimal comma is understood here although no Hungarian locale has been set up in this
    // test.
    grid.SetCell(4, 1, QStringLiteral("12,5"));
    grid.SetCell(4, 2, QStringLiteral("-3"));
    // Reading has to start at the row where filling started. The result counts the rows gone
    // through, so the refused -3 is included.
    EXPECT_EQ(r.ReadLineLengthGrid(grid, 1), 2);
    EXPECT_FLOAT_EQ(r.Boundaries[0].LineLength, 12.5f);
    EXPECT_FLOAT_EQ(r.Boundaries[2].LineLength, 4.123456f) << "a negative length is refused";
    // A cell may hold an expression: 2*3 is stored as 6. Text that gives no number, like "sok",
    // leaves the length as it was.
    grid.SetCell(4, 1, QStringLiteral("2*3"));
    grid.SetCell(4, 2, QStringLiteral("sok"));
    r.ReadLineLengthGrid(grid, 1);
    EXPECT_FLOAT_EQ(r.Boundaries[0].LineLength, 6);
    EXPECT_FLOAT_EQ(r.Boundaries[2].LineLength, 4.123456f);
}

// Under a decimal comma the grid shows its numbers as the user writes them,
// and what it shows reads back as the number it stands for.
TEST_F(ArchLineRoomTest, TheLineLengthGridWritesTheUsersDecimalSeparator)
{
    // A named object, so that it lasts to the end of the test and covers both the filling and the
    // reading back.
    const HungarianLocale hungarian;
    struct Case {
        float area;
        float length;
        const char *areaText;
        const char *lengthText;
    };
    // Five significant digits whatever the size: 1234.567 keeps one decimal, 4.123456 keeps four,
    // and whole numbers get no separator.
    const Case cases[] = {
        {12.5f, 4.123456f, "12,5", "4,1235"},
        {20, 9, "20", "9"},
        {0.75f, 1234.567f, "0,75", "1234,6"},
    };
    for (const Case &c : cases) {
        TArchLineRoom r;
        r.Boundaries = {Surface(0, 3, "Pincefal")};
        r.Boundaries[0].PanelType = 9;
        r.Boundaries[0].Area = c.area;
        r.Boundaries[0].LineLength = c.length;
        MemoryGrid grid;
        ASSERT_EQ(r.FillLineLengthGrid(grid, 0), 1);
        EXPECT_EQ(grid.Cell(3, 0), QString::fromLatin1(c.areaText));
        EXPECT_EQ(grid.Cell(4, 0), QString::fromLatin1(c.lengthText));
        r.ReadLineLengthGrid(grid, 0);
        // The shown text is rounded, so the tolerance is relative. "1234,6" lies 0.033 from
        // 1234.567, within the allowed 0.123.
        EXPECT_NEAR(r.Boundaries[0].LineLength, c.length, 1e-4 * c.length) << c.lengthText;
    }
}

TEST_F(ArchLineRoomTest, TheRoomListRow)
{
    TArchLineRoom r;
    r.ItemName = QStringLiteral("Iroda (3)");
    r.GroupPath = QStringLiteral("Emelet");
    r.RoomFunction = QStringLiteral("Iroda");
    r.ID = QStringLiteral("3");
    r.WinterTemperature = 20.55f;
    r.SummerTemperature = 26;
    r.Heated = 1;
    r.Climatized = 0;
    TListItem row;
    // The row starts with a stale sub-item, because FillListItem must replace what a reused row
    // holds instead of adding to it.
    row.SubItems << QStringLiteral("old");
    r.FillListItem(row);
    EXPECT_EQ(row.Caption, QStringLiteral("Iroda (3)"));
    // The column order is group, function, ID, winter and summer temperature, heated, climatized.
    // Callers find the cells by position, so a moved column shows up here.
    EXPECT_EQ(row.SubItems, QStringList({QStringLiteral("Emelet"), QStringLiteral("Iroda"), QStringLiteral("3"),
                                         QStringLiteral("20.55"), QStringLiteral("26"), QStringLiteral("igen"),
                                         QStringLiteral("nem")}));
}

// Under a decimal comma the room list shows its temperatures as the user
// writes them, with 4 significant digits.
TEST_F(ArchLineRoomTest, TheRoomListRowWritesTheUsersDecimalSeparator)
{
    const HungarianLocale hungarian;
    // 24.125 is exact in binary and therefore a true tie at 4 digits; the expected text rounds it
    // up to 24,13.
    const struct {
        float winter;
        float summer;
        const char *winterText;
        const char *summerText;
    } cases[] = {{20.55f, 26, "20,55", "26"}, {-2.5f, 24.125f, "-2,5", "24,13"}};
    for (const auto &c : cases) {
        TArchLineRoom r;
        r.WinterTemperature = c.winter;
        r.SummerTemperature = c.summer;
        TListItem row;
        r.FillListItem(row);
        // Stops the test before the indexed reads below if the row came out shorter.
        ASSERT_EQ(row.SubItems.size(), 7);
        EXPECT_EQ(row.SubItems[3], QString::fromLatin1(c.winterText));
        EXPECT_EQ(row.SubItems[4], QString::fromLatin1(c.summerText));
    }
}

TEST_F(ArchLineRoomTest, CreatedRoomsComputeTheirHeatLoss)
{
    // Both rooms are made at once and the vector does not grow later, which keeps the references
    // office and store valid.
    std::vector<TArchLineRoom> rooms(2, TArchLineRoom(&options));
    TArchLineRoom &office = rooms[0];
    office.ID = QStringLiteral("1");
    office.RoomFunction = QStringLiteral("Iroda");
    office.LevelName = QStringLiteral("Földszint");
    office.RoomArea = 20;
    office.RoomHeight = 3;
    office.RoomVolume = 60;
    office.Boundaries = {Surface(ArchLineWall, 1, "Falak/Külső fal", 5, 3),
                         Surface(ArchLineWall, 2, "Falak/Nincs ilyen", 4, 3),
                         Surface(ArchLineWall, 3, "Falak/Belső fal", 4, 3)};
    // Points the inner wall at the store, whose 10 degrees then replace the outside temperature in
    // that wall's heat loss.
    office.Boundaries[2].OtherSideRoomID = QStringLiteral("2");
    TArchLineRoom &store = rooms[1];
    store.ID = QStringLiteral("2");
    store.RoomFunction = QStringLiteral("Raktár");
    store.LevelName = QStringLiteral("Földszint");
    store.WinterTemperature = 10;
    store.Heated = 0;
    // Name and path are derived first, then the group is made, then the room inside it; each step
    // uses the result of the one before.
    for (TArchLineRoom &r : rooms) {
        r.SetItemName(0);
        r.SetGroupPath(0);
        ASSERT_TRUE(r.CreateGroup(Context()));
        ASSERT_TRUE(r.CreateRoomItem(buildingID, Context()));
    }
    QStringList names;
    std::vector<Panel> structures;
    // The whole room list is passed along so that other-side IDs can be resolved to rooms and
    // their temperatures.
    ASSERT_TRUE(office.CreateBoundaries(rooms, DefaultBoundary(), 0.6f, 0.9f, names, structures, Context()));
    // A structure missing from the project is no failure: the surface is skipped without a message
    // and the call still succeeds.
    EXPECT_TRUE(prompts.Messages.isEmpty());

    std::unique_ptr<Room> room = LoadRoom(QStringLiteral("Földszint"), QStringLiteral("Iroda (1)"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->BuildingRefID, buildingID);
    EXPECT_EQ(room->ArchLineID, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(room->Area, 20);
    ASSERT_EQ(room->Boundaries.size(), 2u) << "the surface without a structure is left out";
    EXPECT_EQ(room->Boundaries[0].Type.GetType(), 0);
    EXPECT_EQ(room->Boundaries[1].Type.GetType(), 1) << "a surface with another side is internal";
    // By hand, 20 - (-15) = 35 K: the outside wall 0.3 W/m2K x 15 m2 x 35 K
    // = 157.5 W, the wall to the store at 10 degrees 1.5 x 12 x 10 = 180 W.
    EXPECT_NEAR(room->Heating.TransPower, 157.5 + 180, 1);
    // The total has to include something beyond the loss through the surfaces.
    EXPECT_GT(room->Heating.Power, room->Heating.TransPower);
}

TEST_F(ArchLineRoomTest, AnExistingRoomKeepsWhatTheRecordDoesNotSet)
{
    // The group must exist first, as its ID is the parent under which the room is created.
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Emelet"), QLatin1Char('\\'));
    {
        // The inner block ends the session before the record begins its own work on the project.
        SessionScope session(project, QStringLiteral("room"));
        Room old(&options);
        old.SetNameAndID(QStringLiteral("Tárgyaló"), project.CreateItem(ItemCode::Room, group, QStringLiteral("Tárgyaló")));
        old.Heating.Temp = 18;
        old.CoolingTemp = 24;
        old.CalcFlags = Room::CalcCooling;
        // A factor the CAD record is not given anywhere in this test, so finding it again shows
        // that the stored room was updated and not rebuilt.
        old.Heating.TransFactor = 1.25f;
        // Two old boundaries against one new surface: appending would leave three, replacing
        // leaves one.
        old.Boundaries.push_back(Boundary(&options));
        old.Boundaries.push_back(Boundary(&options));
        old.SaveToDB(project);
    }
    TArchLineRoom r(&options);
    r.ID = QStringLiteral("8");
    r.ItemName = QStringLiteral("Tárgyaló");
    r.GroupPath = QStringLiteral("Emelet");
    r.SummerTemperature = 27;
    // Marks the 27 as coming from the source, which protects it from the stored room's 24. The
    // winter temperature has no such mark and is replaced by 18.
    r.GivenFlags = GivenSummerTemperature;
    // Has to run before CreateRoomItem, or the record's default winter temperature would be
    // written over the room's own. The room is found by group path and name, so those are set
    // earlier.
    r.TakeExistingRoomValues(Context());
    EXPECT_FLOAT_EQ(r.WinterTemperature, 18);
    // The stored room calculates cooling only, so its missing heating flag becomes 0 here.
    EXPECT_EQ(r.Heated, 0);
    EXPECT_FLOAT_EQ(r.SummerTemperature, 27) << "given by the source";
    EXPECT_EQ(r.Climatized, 1) << "the climatized flag is taken only with the temperature";

    r.Boundaries = {Surface(ArchLineWall, 1, "Falak/Külső fal", 5, 3)};
    ASSERT_TRUE(r.CreateRoomItem(buildingID, Context()));
    QStringList names;
    std::vector<Panel> structures;
    ASSERT_TRUE(r.CreateBoundaries({r}, DefaultBoundary(), 0.6f, 0.9f, names, structures, Context()));
    std::unique_ptr<Room> room = LoadRoom(QStringLiteral("Emelet"), QStringLiteral("Tárgyaló"));
    ASSERT_TRUE(room);
    EXPECT_FLOAT_EQ(room->Heating.TransFactor, 1.25f);
    EXPECT_FLOAT_EQ(room->CoolingTemp, 27);
    EXPECT_EQ(room->Boundaries.size(), 1u) << "the boundaries are replaced";
}

// The structures come from a rule map, from CAD name to structure path, instead of being looked up
// in the project by name.
TEST_F(ArchLineRoomTest, BoundariesByTheMappingRules)
{
    TArchLineRoom r(&options);
    r.ItemName = QStringLiteral("Hall");
    r.Boundaries = {Surface(ArchLineWall, 0, "EXT-WALL", 5, 3), Surface(ArchLineWall, 1, "INT-WALL", 4, 3)};
    ASSERT_TRUE(r.CreateRoomItem(buildingID, Context()));

    Panel mapped = ProjectWall(QStringLiteral("Külső fal"), 0, 0.3f);
    // The rules name structures by full path, so the panel needs its group "Falak" to be matched
    // by "Falak\Külső fal".
    mapped.SetPath(QStringLiteral("Falak"), NoID);
    const ArchLineRuleMap rules{{QStringLiteral("EXT-WALL"), QStringLiteral("Falak\\Külső fal")},
                                {QStringLiteral("INT-WALL"), QStringLiteral("Falak\\Nincs")}};
    ASSERT_TRUE(r.CreateBoundariesByRules({r}, DefaultBoundary(), 0.6f, 0.9f, {mapped}, rules, Context()));
    // The record has no group path, so the room lies at the top and is loaded with an empty path.
    std::unique_ptr<Room> room = LoadRoom(QString(), QStringLiteral("Hall"));
    ASSERT_TRUE(room);
    ASSERT_EQ(room->Boundaries.size(), 1u) << "a rule that names no mapped structure adds no boundary";
    EXPECT_FLOAT_EQ(room->Boundaries[0].U, 0.3f);
}

TEST_F(ArchLineRoomTest, TheMappingRulesGiveTheSurfacesTheirTypes)
{
    Panel floor = ProjectWall(QStringLiteral("Talajon fekvő padló"), 2, 0.5f);
    Panel wall = ProjectWall(QStringLiteral("Külső fal"), 0, 0.3f);
    wall.SetPath(QStringLiteral("Falak"), NoID);
    // Four kinds of rule: a structure without a group, one inside a group, a path that no given
    // panel has, and an empty target.
    const ArchLineRuleMap rules{{QStringLiteral("PL-1"), QStringLiteral("Talajon fekvő padló")},
                                {QStringLiteral("KF-30"), QStringLiteral("Falak\\Külső fal")},
                                {QStringLiteral("KF-40"), QStringLiteral("Falak\\Nincs")},
                                {QStringLiteral("Üres"), QString()}};
    TArchLineRoom r;
    r.ItemName = QStringLiteral("Iroda");
    r.Boundaries = {Surface(ArchLineFloor, 0, "PL-1", 6, 5), Surface(ArchLineWall, 1, "KF-30", 6, 3),
                    Surface(ArchLineWall, 2, "KF-40", 4, 3), Surface(ArchLineWall, 3, "Nincs szabály", 4, 3),
                    Surface(ArchLineWall, 4, "Üres", 4, 3)};
    r.Boundaries[0].LineLength = 11;
    r.Boundaries[3].PanelType = 0; // a type from before is not kept without a rule
    r.AssignTypesByRules({floor, wall}, rules);
    // The first two surfaces take their panels' types. The rest end at -1 for three different
    // reasons: unknown path, no rule, empty target.
    const qint16 expected[] = {2, 0, -1, -1, -1};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(r.Boundaries[i].PanelType, expected[i]) << r.Boundaries[i].Name.toStdString();

    // Only the ground floor is asked for its line length.
    MemoryGrid grid;
    grid.SetRowCount(1);
    // The wall with type 0 and the surfaces at -1 are passed over, leaving a single row.
    EXPECT_EQ(r.FillLineLengthGrid(grid, 1), 1);
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("PL-1"));
    // The length set before the types were assigned is still there.
    EXPECT_EQ(grid.Cell(4, 1), QStringLiteral("11"));
}

TEST_F(ArchLineRoomTest, FailuresAreReported)
{
    TArchLineRoom r;
    r.ItemName = QStringLiteral("Sehol");
    QStringList names;
    std::vector<Panel> structures;
    // No room item was created for this record, so there is nothing to attach boundaries to; the
    // message names the room.
    EXPECT_FALSE(r.CreateBoundaries({r}, DefaultBoundary(), 0.6f, 0.9f, names, structures, Context()));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("A helyiség nem hozható létre: Sehol"));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION);

    // Without a project nothing can be created.
    r.GroupPath = QStringLiteral("Emelet");
    // An empty context stands for no open project. Each of the two calls returns false and adds
    // one message, which makes three with the earlier one.
    EXPECT_FALSE(r.CreateGroup({}));
    EXPECT_FALSE(r.CreateRoomItem(buildingID, {}));
    ASSERT_EQ(prompts.Messages.size(), 3);
    EXPECT_EQ(prompts.Messages[1].Text, QStringLiteral("A csoport nem hozható létre: Emelet"));
    r.GroupPath.clear();
    EXPECT_TRUE(r.CreateGroup({})) << "an empty path needs no group";

    // A structure without a type leaves the boundary as it was.
    Boundary target(&options);
    target.Name = QStringLiteral("unchanged");
    TArchLineBoundary surface = Surface(ArchLineWall, 0, "x", 2, 2);
    Panel unset;
    unset.Type.Set(PanelType::Unset);
    // The missing type has to be noticed before anything is written to the target, or a refused
    // surface would leave a half-changed boundary.
    EXPECT_FALSE(InitBoundaryFromCAD(surface, target, {}, unset, DefaultBoundary(), 0.6f, 0.9f));
    EXPECT_EQ(target.Name, QStringLiteral("unchanged"));
    // An empty other-side ID makes the boundary internal although no room has it.
    surface.OtherSideRoomID.clear();
    const Panel wall = ProjectWall(QStringLiteral("Fal"), 0, 0.3f);
    // The room list is empty, so the internal type can come from the empty other-side ID alone.
    EXPECT_TRUE(InitBoundaryFromCAD(surface, target, {}, wall, DefaultBoundary(), 0.6f, 0.9f));
    EXPECT_TRUE(target.Type.IsInternal());
}

} // namespace
