// The room list of a survey program read from a workbook into the CAD
// wizard's records, with the worksheet and column settings.

#include "import/cad/CADImport.h"
#include "import/cad/CADImportState.h"
#include "import/cad/SpreadsheetRoomList.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString RoomListFixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/spreadsheet/") + QLatin1String(name);
}

struct ReadResult {
    bool Read = false;
    TArchLineSource Source;
};

ReadResult ReadRoomList(const char *fixture, SpreadsheetRoomListSettings settings)
{
    TExcelApp app;
    EXPECT_TRUE(app.OpenWorkbook(RoomListFixture(fixture)));
    QStringList names;
    app.ListWorkbooks(names);
    ReadResult result;
    result.Read = ReadSpreadsheetRoomList(result.Source, app, names.value(0), 1, settings, {});
    return result;
}

// A room list of the five columns Name;Type;Height;Area;Volume written as
// the worksheet "Locations" of a .csv file and read; false also when the
// file cannot be written or opened.
bool ReadLocationsCsv(const QByteArray &text, TArchLineSource &source)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Locations.csv");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return false;
    out.close();
    SpreadsheetRoomListSettings settings;
    settings.RoomCols = QStringLiteral("Name=A,Type=B,Height=C,Area=D,Volume=E,Floor=-,Flat=-");
    TExcelApp app;
    if (!app.OpenWorkbook(file))
        return false;
    QStringList names;
    app.ListWorkbooks(names);
    return ReadSpreadsheetRoomList(source, app, names.value(0), 1, settings, {});
}

} // namespace

TEST(SpreadsheetRoomList, ReadsRoomsOpeningsAndWallsWithTheDefaultColumns)
{
    for (const char *fixture : {"rooms.xlsx", "rooms.ods"}) {
        SCOPED_TRACE(fixture);
        SetImportSource(ImportFromArchLine);
        const ReadResult r = ReadRoomList(fixture, SpreadsheetRoomListSettings());
        ASSERT_TRUE(r.Read);
        EXPECT_EQ(ImportSource(), ImportFromSpreadsheet);
        ASSERT_EQ(r.Source.Rooms.size(), 2u);
        const TArchLineRoom &r1 = r.Source.Rooms[0];
        const TArchLineRoom &r2 = r.Source.Rooms[1];
        EXPECT_EQ(r1.ItemName, "R1");
        EXPECT_EQ(r1.ID, "R1");
        EXPECT_EQ(r1.RoomFunction, "Nappali");
        EXPECT_FLOAT_EQ(r1.RoomHeight, 2.7f);
        EXPECT_FLOAT_EQ(r1.RoomArea, 20.5f);
        EXPECT_FLOAT_EQ(r1.RoomVolume, 55.35f);
        EXPECT_EQ(r1.LevelName, ""); // Floor is "-"
        EXPECT_EQ(r2.ItemName, "R2");         // trimmed
        EXPECT_FLOAT_EQ(r2.RoomHeight, 2.6f); // decimal comma
        EXPECT_FLOAT_EQ(r2.RoomVolume, 20.8f); // an expression

        // The opening of room R9, the "door" row and the wall without a
        // type are named and skipped; the rows after them are read.
        ASSERT_EQ(r1.Boundaries.size(), 4u);
        ASSERT_EQ(r2.Boundaries.size(), 2u);
        EXPECT_EQ(r2.Boundaries[0].Kind, ArchLineWindow);
        EXPECT_EQ(r2.Boundaries[0].Name, QStringLiteral("Ablak 3"));
        EXPECT_EQ(r2.Boundaries[1].Name, QString::fromUtf8("Külső fal"));
        EXPECT_EQ(r2.Boundaries[1].Compass, 270);
        ASSERT_EQ(r.Source.Problems.size(), 3) << r.Source.Problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.Source.Problems[2].contains(QString::fromUtf8("Walls!N4 (Type) “”: IDS_SHEETKEYEMPTY")))
            << r.Source.Problems[2].toStdString();
        EXPECT_TRUE(r.Source.Problems[0].contains(QString::fromUtf8("Openings!D4 (Location1) “R9”: IDS_SHEETNOROOM")))
            << r.Source.Problems[0].toStdString();
        EXPECT_TRUE(r.Source.Problems[1].contains(QString::fromUtf8("Openings!A5 (Type) “door”: IDS_SHEETOPENINGTYPE")))
            << r.Source.Problems[1].toStdString();
        const struct {
            qint16 Kind;
            const char *Name;
            const char *OtherSide;
            float Area;
            qint16 Compass;
        } expected[] = {{ArchLineWindow, "Ablak 1", "-1", 1.8f, 180},
                        {ArchLineDoor, "Ajtó 1", "R2", 2.1f * 0.9f, 90},
                        {ArchLineWall, "Külső fal", "-1", 13.5f, 180},
                        {ArchLineWall, "Belső fal", "R2", 10.8f, 90}};
        for (size_t i = 0; i < 4; ++i) {
            const TArchLineBoundary &b = r1.Boundaries[i];
            EXPECT_EQ(b.Kind, expected[i].Kind) << i;
            EXPECT_EQ(b.Name, QString::fromUtf8(expected[i].Name)) << i;
            EXPECT_EQ(b.OtherSideRoomID, expected[i].OtherSide) << i;
            EXPECT_NEAR(b.Area, expected[i].Area, 1e-5) << i;
            EXPECT_EQ(b.Compass, expected[i].Compass) << i;
            EXPECT_EQ(b.Gradient, 90) << i;
            EXPECT_EQ(b.Number, qint32(i)) << i;
            EXPECT_TRUE(b.ID.isEmpty()) << i;
        }
        EXPECT_FLOAT_EQ(r1.Boundaries[2].x, 5);
        EXPECT_FLOAT_EQ(r1.Boundaries[2].y, 2.7f);
        EXPECT_EQ(r.Source.StructureNames.size(), 5); // with the skipped rows' followers
    }
}

TEST(SpreadsheetRoomList, FollowsTheWorksheetAndColumnSettings)
{
    struct Case {
        const char *Name;
        const char *List; // which list is changed
        const char *Key;
        const char *Value;
        bool Read;
        int Rooms;
        int Surfaces; // of the first room
        const char *Level;
    };
    const Case cases[] = {
        {"no rooms worksheet", "Sheets", "Rooms", "Helyiségek", true, 0, 0, ""},
        {"an opening column unset", "Openings", "Width", "-", true, 2, 2, ""},
        {"a room key empty", "Rooms", "Name", "", false, 0, 0, ""},
        {"an opening key empty", "Openings", "Compass", "", false, 2, 0, ""},
        {"the floor column used", "Rooms", "Floor", "b", true, 2, 4, "Földszint"},
        // Every volume cell empty: every room row is skipped, and a list of
        // which no room reads is refused.
        {"two letters", "Rooms", "Volume", "AB", false, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SpreadsheetRoomListSettings settings;
        QString &list = QLatin1String(c.List) == QLatin1String("Sheets") ? settings.Sheets
                        : QLatin1String(c.List) == QLatin1String("Rooms") ? settings.RoomCols
                                                                          : settings.OpeningCols;
        list = SetOptionListValue(list, QLatin1String(c.Key), QString::fromUtf8(c.Value));
        const ReadResult r = ReadRoomList("rooms.xlsx", settings);
        EXPECT_EQ(r.Read, c.Read);
        ASSERT_EQ(int(r.Source.Rooms.size()), c.Rooms);
        if (c.Rooms > 0) {
            EXPECT_EQ(int(r.Source.Rooms[0].Boundaries.size()), c.Surfaces);
            EXPECT_EQ(r.Source.Rooms[0].LevelName, QString::fromUtf8(c.Level));
        }
    }
}

TEST(SpreadsheetRoomList, OptionListsAndTheirLastingStore)
{
    EXPECT_EQ(SetOptionListValue(QStringLiteral("A=1,B=2"), QStringLiteral("B"), QStringLiteral("3")), "A=1,B=3");
    EXPECT_EQ(SetOptionListValue(QStringLiteral("A=1"), QStringLiteral("C"), QStringLiteral("x")), "A=1,C=x");
    EXPECT_EQ(OptionListValue(QStringLiteral("A=1,AB=2"), QStringLiteral("AB")), "2");
    EXPECT_EQ(OptionListValue(QStringLiteral("A=1"), QStringLiteral("B")), "");

    SpreadsheetRoomListSettings defaults;
    EXPECT_EQ(defaults.RoomColumns, (SpreadsheetColumns{2, 0, 3, 6, 12, -1, -1}));
    EXPECT_EQ(defaults.OpeningColumns, (SpreadsheetColumns{0, 1, 3, 4, 6, 7, 8}));
    EXPECT_EQ(defaults.WallColumns, (SpreadsheetColumns{13, 1, 2, 3, 4, 6, 10}));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRegistry::SetBaseFolder(dir.path());
    SpreadsheetRoomListSettings stored;
    stored.RoomCols = QStringLiteral("Changed");
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.RoomCols, defaults.RoomCols) << "a missing value takes its default";
    stored.WallCols = SetOptionListValue(stored.WallCols, QStringLiteral("Type"), QStringLiteral("M"));
    ASSERT_TRUE(stored.Save());
    SpreadsheetRoomListSettings again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.WallCols, stored.WallCols);
    ASSERT_TRUE(again.ReadWallColumns());
    EXPECT_EQ(again.WallColumns[0], 12);
    TRegistry::SetBaseFolder(QString());
}

TEST(SpreadsheetRoomList, TheRefusalNamesTheFileAndTheFault)
{
    TExcelApp app;
    SpreadsheetError error;
    const QString file = RoomListFixture("encrypted.ods");
    ASSERT_FALSE(app.OpenWorkbook(file, &error));
    const QString text = SpreadsheetRefusalText(file, error);
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("encrypted"))) << text.toStdString();
}

// A row that cannot be read (an area of 1e30 m2, a height of -3 m, a volume
// of 1e20 m3, a number that does not parse, an empty cell where a value is
// due) is reported with its cell, field and value and skipped; the rows
// after it are read. A room of no height and a row with values but no name
// are named the same way; an empty row ends the list.
TEST(SpreadsheetRoomList, ARowThatCannotBeReadIsNamedAndTheOthersRead)
{
    const struct {
        const char *Row; // the second room's
        const char *Named; // the problem's cell, field and value; empty: none
    } cases[] = {
        {"R2;Iroda;2.7;12;32.4", ""}, // all within range: every room
        {"R2;Iroda;2.7;1e30;32.4", "Locations!D3 (Area) “1e30”: Import.Area = 1e+30 (0 .. 1e+06 m²)"},
        {"R2;Iroda;-3;12;32.4", "Locations!C3 (Height) “-3”: Import.Height = -3 (0 .. 1000 m)"},
        {"R2;Iroda;2.7;12;99999999999999999999", "Locations!E3 (Volume) “99999999999999999999”"},
        {"R2;Iroda;2.7;sok;32.4", "Locations!D3 (Area) “sok”"},
        {"R2;Iroda;2.7;;32.4", "Locations!D3 (Area) “”: IDS_SHEETEMPTYCELL"},
        // A number cut short reads as nothing, not as its digits.
        {"R2;Iroda;2.7;1e;32.4", "Locations!D3 (Area) “1e”"},
        {"R2;Iroda;2.7e+;12;32.4", "Locations!C3 (Height) “2.7e+”"},
        // A room without height; a row with values but no name.
        {"R2;Iroda;0;12;32.4", "Locations!C3 (Height) “0”: IDS_CADROOMTOOLOW"},
        {";Iroda;2.7;12;32.4", "Locations!A3 (Name) “”: IDS_SHEETKEYEMPTY"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Row);
        TArchLineSource source;
        EXPECT_TRUE(ReadLocationsCsv(QByteArray("Name;Type;Height;Area;Volume\nR1;Nappali;2.7;20;54\n") + c.Row +
                                         "\nR3;Konyha;2.7;10;27\n;;;;\nR4;Kamra;2.7;4;10.8\n",
                                     source));
        const bool skipped = *c.Named != 0;
        QStringList rooms;
        for (const TArchLineRoom &room : source.Rooms)
            rooms << room.ItemName;
        EXPECT_EQ(rooms, skipped ? QStringList({"R1", "R3"}) : QStringList({"R1", "R2", "R3"}))
            << "the empty row ends the list";
        if (!skipped) {
            EXPECT_TRUE(source.Problems.isEmpty()) << source.Problems.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_EQ(source.Problems.size(), 1);
        if (source.Problems.isEmpty())
            continue;
        EXPECT_TRUE(source.Problems[0].startsWith(QStringLiteral("IDS_SHEETROWSKIPPED ")));
        EXPECT_TRUE(source.Problems[0].contains(QString::fromUtf8(c.Named))) << source.Problems[0].toStdString();
    }
}

// A first room without a name is named and the rooms after it are read; a
// list whose only room has no name is refused, never read as an empty list.
TEST(SpreadsheetRoomList, AnUnnamedFirstRoomIsNamedNotTakenForTheEndOfTheList)
{
    const struct {
        const char *Rows;
        bool Read;
        const char *Rooms;
        const char *FirstProblem;
    } cases[] = {
        {";Nappali;2.7;20;54\nR2;Iroda;2.7;12;32.4\n", true, "R2", "Locations!A2 (Name) “”: IDS_SHEETKEYEMPTY"},
        {";Nappali;2.7;20;54\n", false, "", "IDS_IMPORTNOTHINGREAD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Rows);
        TArchLineSource source;
        EXPECT_EQ(ReadLocationsCsv(QByteArray("Name;Type;Height;Area;Volume\n") + c.Rows, source), c.Read);
        QStringList rooms;
        for (const TArchLineRoom &room : source.Rooms)
            rooms << room.ItemName;
        EXPECT_EQ(rooms.join(QLatin1Char(',')), QString::fromLatin1(c.Rooms));
        EXPECT_FALSE(source.Problems.isEmpty());
        if (!source.Problems.isEmpty()) {
            EXPECT_TRUE(source.Problems[0].contains(QString::fromUtf8(c.FirstProblem)))
                << source.Problems[0].toStdString();
        }
    }
}

// A list of which every room row fails holds nothing to import: it is
// refused, and the first problem says so, the rows' problems after it.
TEST(SpreadsheetRoomList, AListWhoseEveryRoomFailsIsRefusedWhole)
{
    TArchLineSource source;
    EXPECT_FALSE(ReadLocationsCsv("Name;Type;Height;Area;Volume\nR1;Nappali;2.7;1e30;54\nR2;Iroda;x;12;32.4\n", source));
    EXPECT_TRUE(source.Rooms.empty());
    ASSERT_EQ(source.Problems.size(), 3) << source.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(source.Problems[0].startsWith(QStringLiteral("IDS_IMPORTNOTHINGREAD"))) << source.Problems[0].toStdString();
    EXPECT_TRUE(source.Problems[1].contains(QStringLiteral("Locations!D2")));
    EXPECT_TRUE(source.Problems[2].contains(QStringLiteral("Locations!C3")));
}

// A wall's compass beyond a full turn, or cut short, skips its row with the
// cell named; one within the turn is taken.
TEST(SpreadsheetRoomList, AWallsCompassBeyondAFullTurnSkipsItsRow)
{
    const struct {
        const char *Compass;
        const char *Named; // empty: taken
        int Taken;
    } cases[] = {
        {"1e20", "Walls!G2 (Compass) “1e20”: Import.Compass = 1e+20 (-360 .. 360 °)", 0},
        {"-1e20", "Walls!G2 (Compass) “-1e20”", 0},
        {"9e", "Walls!G2 (Compass) “9e”", 0},
        {"270", "", 270},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Compass);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/Walls.csv");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("Type;Location1;Location2;Height;Length;-;Compass\nKF;R1;-;3;4;-;") + c.Compass + "\n");
        out.close();
        TExcelApp app;
        ASSERT_TRUE(app.OpenWorkbook(file));
        QStringList names;
        app.ListWorkbooks(names);
        TExcelSheet sheet;
        ASSERT_TRUE(sheet.Open(app, names.value(0), 1, 1));
        std::vector<TArchLineRoom> rooms(1);
        rooms[0].ID = QStringLiteral("R1");
        // Type, Location1, Location2, Height, Length, Compass, Surface (the length's column).
        const SpreadsheetColumns columns{0, 1, 2, 3, 4, 6, 4};
        TArchLineBoundary wall;
        QString problem;
        const SpreadsheetRowOutcome outcome = ReadSpreadsheetWallRow(wall, sheet, 1, columns, rooms, problem);
        if (*c.Named == 0) {
            EXPECT_EQ(outcome, SpreadsheetRowOutcome::Read) << problem.toStdString();
            ASSERT_EQ(rooms[0].Boundaries.size(), 1u);
            EXPECT_EQ(rooms[0].Boundaries[0].Compass, c.Taken);
            continue;
        }
        EXPECT_EQ(outcome, SpreadsheetRowOutcome::Skipped);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.Named))) << problem.toStdString();
        EXPECT_TRUE(rooms[0].Boundaries.empty());
    }
}

// What a room list once gave the wizard without a word: a room 1e-9 m high,
// a volume of 540 m3 for 20 m2 by 2.7 m (the CAD rule: at most twice the
// area by the height, at least half of it), one room name on two rows. Each
// row is named with its cell and skipped; the rows after it are read, and a
// volume within the rule (100 m3 for 54) is taken.
TEST(SpreadsheetRoomList, ARoomTheListContradictsIsNamedAndSkipped)
{
    const struct {
        const char *Fixture; // a worksheet of Name;Type;Height;Area;Volume
        const char *Named;   // the problem's cell, field, value and why
        const char *Rooms;   // the rooms taken
    } cases[] = {
        {"room-too-low", "room-too-low!C3 (Height) “1e-9”: IDS_CADROOMTOOLOW", "R1,R3"},
        {"room-volume-differs", "room-volume-differs!E3 (Volume) “540”: IDS_CADVOLUMEDIFFERS", "R1,R3"},
        {"room-name-twice", "room-name-twice!A3 (Name) “R1”: IDS_SHEETROOMREPEATED", "R1,R3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Fixture);
        SpreadsheetRoomListSettings settings;
        settings.Sheets = QStringLiteral("Rooms=") + QLatin1String(c.Fixture);
        settings.RoomCols = QStringLiteral("Name=A,Type=B,Height=C,Area=D,Volume=E,Floor=-,Flat=-");
        const ReadResult r = ReadRoomList((std::string(c.Fixture) + ".csv").c_str(), settings);
        EXPECT_TRUE(r.Read);
        QStringList rooms;
        for (const TArchLineRoom &room : r.Source.Rooms)
            rooms << room.ItemName;
        EXPECT_EQ(rooms.join(QLatin1Char(',')).toStdString(), c.Rooms);
        if (!r.Source.Rooms.empty()) {
            EXPECT_EQ(r.Source.Rooms[0].RoomFunction, QStringLiteral("Nappali")) << "the first of a name is taken";
        }
        EXPECT_EQ(r.Source.Problems.size(), 1) << r.Source.Problems.join(QLatin1Char('\n')).toStdString();
        if (r.Source.Problems.size() != 1)
            continue;
        EXPECT_TRUE(r.Source.Problems[0].startsWith(QStringLiteral("IDS_SHEETROWSKIPPED ")));
        EXPECT_TRUE(r.Source.Problems[0].contains(QString::fromUtf8(c.Named))) << r.Source.Problems[0].toStdString();
    }
}
