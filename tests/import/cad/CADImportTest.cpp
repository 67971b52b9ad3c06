// Reading the CAD programs' project XML into the wizard's source: the three
// roots, the room and surface values, the structures a file carries, the
// choices and the room preview, and the errors.

#include "ArchLineTestProject.h"

#include "import/cad/CADImport.h"

#include "core/ListHeaderFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// KV_TEST_DATA has to be a string literal, as it is joined to "/cad/" at compile time inside
// QStringLiteral. The file name must stay within Latin-1.
QString CADFixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/cad/") + QLatin1String(name);
}

// Wraps ImportCADProject for the tests below and records what the importer asks of its caller. The
// counters and the asked list belong to the fixture and grow over all imports of one test, so
// expectations on a second import count from the first, as resets == 2 does after two imports.
class CADImportTest : public ArchLineTestProject {
protected:
    // The callbacks capture this, and the context points at the fixture's project and options, so
    // the returned services may be used only while the fixture lives. InitChoices merely counts; a
    // test that needs the grouping choices calls CollectArchLineChoices itself.
    CADImportServices Services()
    {
        CADImportServices s;
        s.Context = Context();
        s.AskOverwrite = [this](const QString &path, const QString &name) {
            asked << path + QLatin1Char('|') + name;
            return overwrite;
        };
        s.ResetOverwriteAnswers = [this] { ++resets; };
        s.InitChoices = [this](TArchLineSource &) { ++prepared; };
        return s;
    }
    bool Import(const QString &file) { return ImportCADProject(source, file, Services()); }
    bool ImportText(const QByteArray &text)
    {
        return Import(WriteTestFile(dir.path() + QStringLiteral("/input.xml"), text));
    }
    // Looks a structure up and loads it into the caller's Panel. The returned pointer is that same
    // Panel, or null if the name is not in the group or the record does not load. The lookup uses
    // GetOrCreateGroupPath, so asking for an unknown group can create it; a test must judge by the
    // panel and not by the group.
    const Panel *StoredStructure(const QString &group, const QString &name, Panel &into)
    {
        const qint32 id = project.GetOrCreateGroupPath(ItemCode::PanelGroup, group, QLatin1Char('\\'));
        if (!project.FindItem(ItemCode::Panel, id, name))
            return nullptr;
        into.SetNameAndID(name, project.CurrentItemID());
        return into.LoadFromRecord(project) ? &into : nullptr;
    }

    TArchLineSource source;
    QStringList asked;
    bool overwrite = false;
    int resets = 0;
    int prepared = 0;
};

TEST_F(CADImportTest, AnArchLineFileGivesItsRoomsAndStoresItsStructure)
{
    // Another source is set first, so that the ImportFromArchLine expected further down can only
    // come from the file's root element.
    SetImportSource(ImportFromARCAD);
    // Heating on and cooling off let the defaults be told from the file's values: the third room's
    // Heated of 1 comes from this switch, while the second room's 0 cannot and so must be the
    // file's.
    options.Heating.Calculate = 1;
    options.Cooling.Calculate = 0;
    SessionScope session(project, QStringLiteral("import"));
    ASSERT_TRUE(Import(CADFixture("archline-house.xml")));
    // The empty-element room of the notes is named and not read.
    ASSERT_EQ(source.Problems.size(), 1) << source.Problems.join(QLatin1Char('\n')).toStdString();
    // The test language has no entry for IDS_CADROOMEMPTY, and the key itself shows up in the
    // text. Tests here use that to recognise a problem without depending on its wording.
    EXPECT_TRUE(source.Problems[0].endsWith(QStringLiteral("Room “999”: IDS_CADROOMEMPTY")))
        << source.Problems[0].toStdString();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(source.Problems[0]));
    EXPECT_EQ(ImportSource(), ImportFromArchLine);
    // The separator follows the source. With a slash, the surface name Falak/Külső fal 38 means
    // the structure Külső fal 38 in the group Falak, which is where the test looks for it below.
    EXPECT_EQ(StructurePathSeparator(), QLatin1Char('/'));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(prepared, 1);

    ASSERT_EQ(source.Rooms.size(), 3u);
    const TArchLineRoom &living = source.Rooms[0];
    EXPECT_EQ(living.ID, QStringLiteral("101"));
    EXPECT_EQ(living.RoomName, QStringLiteral("1.01")) << "a surface's children never reach the room";
    EXPECT_EQ(living.RoomFunction, QStringLiteral("Nappali"));
    EXPECT_EQ(living.BuildingName, QStringLiteral("A épület"));
    EXPECT_EQ(living.FlatName, QStringLiteral("A1 lakás"));
    EXPECT_EQ(living.LevelName, QStringLiteral("Földszint"));
    EXPECT_FLOAT_EQ(living.RoomArea, 24.5f);
    EXPECT_FLOAT_EQ(living.RoomVolume, 73.5f);
    EXPECT_FLOAT_EQ(living.RoomHeight, 3);
    EXPECT_FLOAT_EQ(living.WinterTemperature, 21);
    EXPECT_FLOAT_EQ(living.SummerTemperature, 26) << "the project's cooling temperature";
    // An exact comparison, so it also proves that no other flag is set. The summer temperature of
    // 26 was filled in from options.Cooling.InSideTemp and therefore does not count as given.
    EXPECT_EQ(living.GivenFlags, GivenWinterTemperature | GivenHeated);
    EXPECT_EQ(source.Rooms[2].GivenFlags, GivenSummerTemperature | GivenClimatized);
    EXPECT_EQ(source.Rooms[2].Heated, 1) << "not given: the project's heating switch";
    EXPECT_EQ(source.Rooms[1].Heated, 0);

    ASSERT_EQ(living.Boundaries.size(), 4u) << "the empty-element wall adds nothing";
    const TArchLineBoundary &wall = living.Boundaries[0];
    EXPECT_EQ(wall.Kind, ArchLineWall);
    EXPECT_EQ(wall.ID, QStringLiteral("11"));
    // With this root a surface's number is its ID read as an integer. Later steps address the
    // surface by that number, as AssignStructure(16, ...) does.
    EXPECT_EQ(wall.Number, 11);
    EXPECT_EQ(wall.Name, QStringLiteral("Falak/Külső fal 38"));
    EXPECT_FLOAT_EQ(wall.Area, 12.75f);
    EXPECT_FLOAT_EQ(wall.x, 5);
    EXPECT_FLOAT_EQ(wall.y, 3);
    EXPECT_EQ(wall.Compass, 271);
    EXPECT_FALSE(wall.HasOtherSide());
    EXPECT_EQ(living.Boundaries[1].Kind, ArchLineWindow);
    EXPECT_EQ(living.Boundaries[2].OtherSideRoomID, QStringLiteral("102"));
    const TArchLineBoundary &bare = living.Boundaries[3];
    EXPECT_EQ(bare.Number, 16);
    EXPECT_TRUE(bare.Name.isEmpty());
    EXPECT_EQ(bare.Gradient, 0);
    EXPECT_TRUE(bare.OtherSideRoomID.isEmpty());
    const TArchLineBoundary &door = source.Rooms[1].Boundaries.at(0);
    EXPECT_EQ(door.Kind, ArchLineDoor);
    EXPECT_EQ(door.Gradient, 0) << "-0.5 degrees truncate to 0";
    EXPECT_FLOAT_EQ(door.OtherSideTempWinter, 21);
    // NaN marks an other-side temperature that is not given, since 0 would be a valid one. It has
    // to be tested with std::isnan, because NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(door.OtherSideTempSummer));
    EXPECT_EQ(door.OtherSideHeated, 1);
    EXPECT_EQ(source.Rooms[2].Boundaries.at(0).Kind, ArchLineRoof);

    EXPECT_EQ(source.BuildingNames, QStringList({QStringLiteral("A épület")}));
    EXPECT_EQ(source.LevelNames, QStringList({QStringLiteral("Földszint"), QStringLiteral("Emelet")}));
    EXPECT_EQ(source.FlatNames, QStringList({QStringLiteral("A1 lakás")}));
    EXPECT_EQ(source.FlatLevels, QStringList({QStringLiteral("Földszint")}));
    EXPECT_TRUE(source.StructureNames.isEmpty()) << "ARCHLine.XP surfaces keep their own numbers";

    // The structure the file carries is in the project, its U calculated.
    Panel stored;
    ASSERT_TRUE(StoredStructure(QStringLiteral("Falak"), QStringLiteral("Külső fal 38"), stored));
    EXPECT_EQ(stored.Type.GetType(), 0);
    EXPECT_FLOAT_EQ(stored.k, 0.25f);
    EXPECT_TRUE(asked.isEmpty());

    // A second import asks before it overwrites it.
    TArchLineSource again;
    // A separate source takes the second import, while the project still holds the structure from
    // the first; that is what raises the question. One structure gives one question, and resets
    // goes from 1 to 2, once per import.
    EXPECT_TRUE(ImportCADProject(again, CADFixture("archline-house.xml"), Services()));
    EXPECT_EQ(asked, QStringList({QStringLiteral("Falak|Külső fal 38")}));
    EXPECT_EQ(resets, 2);
}

TEST_F(CADImportTest, AnArcadFileNumbersSurfacesByNameAndCollectsItsStructures)
{
    SessionScope session(project, QStringLiteral("import"));
    ASSERT_TRUE(Import(CADFixture("arcad-office.xml")));
    EXPECT_EQ(ImportSource(), ImportFromARCAD);
    // Names are numbered in the order the surfaces first use them. The first room brings KF-30 as
    // 0 and AB-1515 as 1; the second reuses 1, adds PL-1 as 2 and comes back to 0. Number is thus
    // an index into StructureNames here and does not identify the surface.
    EXPECT_EQ(source.StructureNames,
              QStringList({QStringLiteral("KF-30"), QStringLiteral("AB-1515"), QStringLiteral("PL-1")}));
    ASSERT_EQ(source.Rooms.size(), 2u);
    EXPECT_EQ(source.Rooms[0].Boundaries[0].Number, 0);
    EXPECT_EQ(source.Rooms[0].Boundaries[1].Number, 1);
    EXPECT_EQ(source.Rooms[1].Boundaries[0].Number, 1);
    EXPECT_EQ(source.Rooms[1].Boundaries[1].Number, 2);
    EXPECT_EQ(source.Rooms[1].Boundaries[2].Number, 0);
    EXPECT_EQ(source.Rooms[1].Boundaries[0].ID, QStringLiteral("o2")) << "IDs need not be numbers here";
    EXPECT_FLOAT_EQ(source.Rooms[1].Boundaries[1].LineLength, 11);

    // Its structure is collected for the mapping page, not stored.
    ASSERT_EQ(source.Structures.size(), 1u);
    EXPECT_EQ(source.Structures[0].GetName(), QStringLiteral("KF-30"));
    EXPECT_EQ(source.Structures[0].GetPath(), QStringLiteral("ARCAD\\Falak"));
    EXPECT_FLOAT_EQ(source.Structures[0].k, 0.28f);
    Panel stored;
    EXPECT_FALSE(StoredStructure(QStringLiteral("ARCAD\\Falak"), QStringLiteral("KF-30"), stored));

    const ArchLineChoices choices = CollectArchLineChoices(source);
    EXPECT_FALSE(choices.BuildingFromArchLine) << "the rooms name no building";
    EXPECT_FALSE(choices.FlatGroupOnly);
    EXPECT_FALSE(choices.LevelAndFlatGroup);
    EXPECT_TRUE(choices.LevelGroupOnly);
}

TEST_F(CADImportTest, APelsiroFileMustBelongToTheOpenProject)
{
    const QString guid = QStringLiteral("{6F1C2A90-0B7E-4D4B-9C55-2E1D7A3B8F10}");
    // The identifier must be set before the import, which compares it with the one in the file.
    // The refused import further down reads the same fixture again and differs only in this
    // option.
    options.UUIDString = guid;
    ASSERT_TRUE(Import(CADFixture("pelsiro-flat.xml")));
    EXPECT_EQ(ImportSource(), ImportFromPelsiro);
    EXPECT_EQ(StructurePathSeparator(), QLatin1Char('\\'));
    ASSERT_EQ(source.Rooms.size(), 1u);
    // Both surfaces keep number 0 though their structure names differ: this source does not number
    // surfaces by name, so Number cannot tell them apart.
    EXPECT_EQ(source.Rooms[0].Boundaries[0].Number, 0);
    EXPECT_EQ(source.Rooms[0].Boundaries[1].Number, 0);
    EXPECT_TRUE(source.Structures.empty()) << "a Pelsiro file's structures are not taken";
    Panel stored;
    EXPECT_FALSE(StoredStructure(QStringLiteral("Pelsiro"), QStringLiteral("Pelsiro fal"), stored));

    // With '\' as separator the first name finds the project's wall, the
    // second (a slash) does not.
    std::vector<TListItem> problems;
    source.Rooms[0].SetItemName(0);
    source.Rooms[0].ListBoundaryProblems(problems, source.StructureNames, source.Structures, Context());
    // The 0 expected for the first surface is the type the setup gave Külső fal. The second
    // surface yields the one row in problems, whose column 2 holds the reason.
    EXPECT_EQ(source.Rooms[0].Boundaries[0].PanelType, 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].SubItems.value(2), QStringLiteral("nincs ilyen szerkezet"));

    // Another project's file is refused with a warning.
    options.UUIDString = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    TArchLineSource other;
    EXPECT_FALSE(ImportCADProject(other, CADFixture("pelsiro-flat.xml"), Services()));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("A fájl egy másik projekthez készült."));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(prepared, 1) << "the wizard is not prepared for a refused file";

    // Without an identifier there is nothing to check.
    EXPECT_TRUE(
        ImportText("<PelsiroProject guid=\"\"><Room ID=\"1\"><RoomHeight>3</RoomHeight></Room></PelsiroProject>"));
    EXPECT_EQ(prompts.Messages.size(), 1);
}

TEST_F(CADImportTest, WithoutARootTheLastSourceStands)
{
    SetImportSource(ImportFromARCAD);
    // Export is not a known root, so the source set above stays in force and its rules apply. They
    // show in the result: the IDs x and y are accepted although they are not numbers, and the
    // surfaces are numbered by name, A as 0 and B as 1.
    ASSERT_TRUE(ImportText("<Export><Room ID=\"1\"><Wall ID=\"x\"><Name>A</Name></Wall>"
                           "<Wall ID=\"y\"><Name>B</Name></Wall></Room></Export>"));
    EXPECT_EQ(ImportSource(), ImportFromARCAD);
    EXPECT_EQ(source.Rooms.at(0).Boundaries.at(1).Number, 1);

    // A root without rooms (its one room an empty tag, named and left out):
    // nothing for the wizard, but the structure the ARCHLine.XP file carries
    // is stored all the same.
    TArchLineSource empty;
    const QString file = WriteTestFile(dir.path() + QStringLiteral("/empty.xml"),
                                       "<ARCHXPProjectForKalvend><Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\">"
                                       "<ItemHeader><ItemName>Csak fal</ItemName><ItemPath></ItemPath></ItemHeader>"
                                       "<k>0.4</k></Kalvend32Panel><Room ID=\"9\"/></ARCHXPProjectForKalvend>");
    // False means only that there are no rooms to go on with. The file was still processed:
    // InitChoices ran, taking prepared from 1 to 2, and the structure was stored. A caller must
    // not read false as "nothing changed".
    EXPECT_FALSE(ImportCADProject(empty, file, Services()));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("Room “9”: IDS_CADROOMEMPTY")))
        << prompts.Messages[0].Text.toStdString();
    EXPECT_EQ(prepared, 2);
    Panel stored;
    EXPECT_TRUE(StoredStructure(QString(), QStringLiteral("Csak fal"), stored));
}

// A value that does not read, or lies outside the range of the field it
// becomes, is named with its element and skipped: the room is imported with
// the rest of its values. A surface whose number or size does not read is
// left out, named, and its room stands without it. One message lists them,
// and the wizard opens.
TEST_F(CADImportTest, AValueThatDoesNotReadIsSkippedAndTheRoomImported)
{
    // Room 1 carries the bad value, and room 2 shows that reading went on past it. named is
    // matched as a part of the problem text, so a case can leave out the rest. The strings are
    // UTF-8 and are decoded as such before the comparison.
    struct Case {
        const char *what;
        const char *xml; // room 1 holds the bad value, room 2 none
        const char *named; // what the message names
        int walls;         // room 1's surfaces afterwards
        std::function<void(const TArchLineRoom &)> check;
    };
    // The cases fall into two groups. A room value or a surface's compass is dropped alone, and
    // its field stays at the default. A surface's unreadable number or impossible width takes the
    // whole surface with it, and walls then counts what is left: of Wall W1 and Wall 7 only 7
    // remains, and of Wall w and Window v only the window.
    const Case cases[] = {
        {"a room value",
         "<ARCHXPProjectForKalvend><Room ID=\"1\"><RoomArea>sok</RoomArea><RoomVolume>30</RoomVolume></Room>"
         "<Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCHXPProjectForKalvend>",
         "Room “1”, RoomArea “sok”", 0,
         [](const TArchLineRoom &r) {
             EXPECT_EQ(r.RoomArea, 0);
             EXPECT_FLOAT_EQ(r.RoomVolume, 30);
         }},
        {"heated is an integer",
         "<ARCADProjectForKalvend><Room ID=\"1\"><Heated>1.5</Heated><Climatized>0</Climatized></Room>"
         "<Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCADProjectForKalvend>",
         "Room “1”, Heated “1.5”", 0,
         [](const TArchLineRoom &r) { EXPECT_EQ(r.GivenFlags, GivenClimatized); }},
        {"a room area of 1e30 m²",
         "<ARCADProjectForKalvend><Room ID=\"1\"><RoomArea>1e30</RoomArea><RoomHeight>3</RoomHeight></Room>"
         "<Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCADProjectForKalvend>",
         "Room “1”, RoomArea “1e30”: Import.Area = 1e+30 (0 .. 1e+06 m²)", 0,
         [](const TArchLineRoom &r) {
             EXPECT_EQ(r.RoomArea, 0);
             EXPECT_FLOAT_EQ(r.RoomHeight, 3);
         }},
        {"a room temperature of -300",
         "<ARCADProjectForKalvend><Room ID=\"1\"><WinterTemperature>-300</WinterTemperature></Room>"
         "<Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCADProjectForKalvend>",
         "Room “1”, WinterTemperature “-300”: Import.RoomTemperature = -300 (-100 .. 200 °C)", 0,
         [](const TArchLineRoom &r) { EXPECT_EQ(r.GivenFlags & GivenWinterTemperature, 0); }},
        {"a wall's compass that does not read",
         "<ARCADProjectForKalvend><Room ID=\"1\"><Wall ID=\"w\"><x>4</x><Compass>dél</Compass></Wall></Room>"
         "<Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCADProjectForKalvend>",
         "Wall “w”, Compass “dél”", 1,
         [](const TArchLineRoom &r) {
             EXPECT_FLOAT_EQ(r.Boundaries.at(0).x, 4);
             EXPECT_EQ(r.Boundaries.at(0).Compass, 0);
         }},
        // What a surface cannot stand without leaves the surface out.
        {"an ARCHLine.XP surface's ID is its number",
         "<ARCHXPProjectForKalvend><Room ID=\"1\"><Wall ID=\"W1\"></Wall><Wall ID=\"7\"></Wall></Room>"
         "<Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCHXPProjectForKalvend>",
         "Wall “W1”, ID “W1”", 1, [](const TArchLineRoom &r) { EXPECT_EQ(r.Boundaries.at(0).Number, 7); }},
        {"a wall's width of 1e20 m",
         "<ARCADProjectForKalvend><Room ID=\"1\"><Wall ID=\"w\"><x>99999999999999999999</x></Wall>"
         "<Window ID=\"v\"><x>1.2</x></Window></Room><Room ID=\"2\"><RoomHeight>3</RoomHeight></Room>"
         "</ARCADProjectForKalvend>",
         "Wall “w”, x “99999999999999999999”: Import.x = 1e+20 (0 .. 100000 m)", 1,
         [](const TArchLineRoom &r) { EXPECT_EQ(r.Boundaries.at(0).Kind, ArchLineWindow); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages and source are emptied for each case, because one problem and one message are
        // expected per case. prepared is not reset, so its earlier value is kept and an increase
        // of one is expected.
        prompts.Messages.clear();
        source = {};
        const int before = prepared;
        EXPECT_TRUE(ImportText(c.xml));
        // This has to be an ASSERT, since the lines below index Rooms[0]. A failure here ends the
        // whole test, and the remaining cases do not run.
        ASSERT_EQ(source.Rooms.size(), 2u) << "the room is imported";
        EXPECT_EQ(source.Rooms[0].ID, QStringLiteral("1"));
        EXPECT_EQ(int(source.Rooms[0].Boundaries.size()), c.walls);
        c.check(source.Rooms[0]);
        ASSERT_EQ(source.Problems.size(), 1) << source.Problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(source.Problems[0].contains(QString::fromUtf8(c.named))) << source.Problems[0].toStdString();
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Caption, QStringLiteral("Hibás elem"));
        EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION);
        EXPECT_TRUE(prompts.Messages[0].Text.contains(dir.path() + QStringLiteral("/input.xml")));
        EXPECT_TRUE(prompts.Messages[0].Text.endsWith(source.Problems[0])) << prompts.Messages[0].Text.toStdString();
        EXPECT_EQ(prepared, before + 1) << "the wizard is prepared";
    }
}

// A file of which every element is left out holds nothing to import: it is
// refused with one message that says so, not opened in the wizard empty.
TEST_F(CADImportTest, AFileWhoseEveryElementFailsIsRefusedWhole)
{
    const QByteArray xml = "<ARCHXPProjectForKalvend>"
                           "<Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\"><ItemHeader><ItemName>Rossz 1</ItemName>"
                           "</ItemHeader><k>abc</k></Kalvend32Panel>"
                           "<Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\"><ItemHeader><ItemName>Rossz 2</ItemName>"
                           "</ItemHeader><k>sok</k></Kalvend32Panel></ARCHXPProjectForKalvend>";
    // Compare the file above that has no usable room but a good structure: it also returns false,
    // yet InitChoices runs for it. Here nothing at all is left, and prepared stays 0.
    EXPECT_FALSE(ImportText(xml));
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString &text = prompts.Messages[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("A CAD projekt fájlja nem olvasható: ") + dir.path())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("IDS_IMPORTNOTHINGREAD"))) << text.toStdString();
    EXPECT_EQ(source.Problems.size(), 2);
    EXPECT_TRUE(source.Rooms.empty());
    EXPECT_EQ(prepared, 0);
    Panel stored;
    EXPECT_FALSE(StoredStructure(QString(), QStringLiteral("Rossz 1"), stored));
}

// The structure comes first in the text and is complete; the mismatched tag follows only in the
// room. An importer that stored structures while it parsed would leave Félbe in the project, so
// storing has to wait until the whole file has been read.
TEST_F(CADImportTest, AFileThatCannotBeReadChangesNothing)
{
    // Not well formed after a structure: reported, and the structure is not
    // stored.
    EXPECT_FALSE(ImportText("<ARCHXPProjectForKalvend><Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\">"
                            "<ItemHeader><ItemName>Félbe</ItemName></ItemHeader><k>0.4</k></Kalvend32Panel>"
                            "<Room ID=\"1\"><Wall ID=\"1\"></Room></ARCHXPProjectForKalvend>"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The path is followed by \r\n, so the reason starts on a line of its own below it.
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("A CAD projekt fájlja nem olvasható: ") +
                                                    dir.path() + QStringLiteral("/input.xml\r\n")))
        << prompts.Messages[0].Text.toStdString();
    Panel stored;
    EXPECT_FALSE(StoredStructure(QString(), QStringLiteral("Félbe"), stored));
    EXPECT_TRUE(source.Rooms.empty());
    EXPECT_EQ(prepared, 0);

    // A file that is not there says so too.
    EXPECT_FALSE(Import(dir.path() + QStringLiteral("/nincs.xml")));
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[1].Text.contains(QStringLiteral("nincs.xml")));
}

TEST_F(CADImportTest, ChoicesFollowTheNamesTheRoomsGive)
{
    const auto room = [](const char *level, const char *flat, const char *function) {
        TArchLineRoom r;
        r.ID = QStringLiteral("1");
        r.LevelName = QString::fromUtf8(level);
        r.FlatName = QString::fromUtf8(flat);
        r.RoomFunction = QString::fromUtf8(function);
        r.RoomName = QStringLiteral("n");
        r.BuildingName = QStringLiteral("B");
        return r;
    };
    TArchLineSource s;
    // Two levels, L1 used twice, and a middle room without a flat. The choices checked below are
    // all still open, so one room without a flat does not rule out grouping by flat.
    s.Rooms = {room("L1", "F1", "a"), room("L1", "", "b"), room("L2", "F2", "c")};
    ArchLineChoices c = CollectArchLineChoices(s);
    EXPECT_TRUE(c.LevelGroupOnly && c.FlatGroupOnly && c.LevelAndFlatGroup && c.FromFunctionAndID);
    EXPECT_TRUE(c.BuildingFromArchLine && c.FromRoomNumber);
    // CollectArchLineChoices fills the name lists in the source it is given. Called twice, it must
    // not append to them: L1 and L2 give 2 names, not 4.
    EXPECT_EQ(CollectArchLineChoices(s).LevelAndFlatGroup, true) << "collecting again gives the same lists";
    EXPECT_EQ(s.LevelNames.size(), 2);

    // The same flat on two levels.
    s.Rooms.push_back(room("L2", "F1", "d"));
    // F1 already lies on L1. Putting it on L2 as well closes the choice of levels with flats below
    // them, while each grouping by itself stays open.
    c = CollectArchLineChoices(s);
    EXPECT_TRUE(c.FlatsSpanLevels);
    EXPECT_FALSE(c.LevelAndFlatGroup);
    EXPECT_TRUE(c.LevelGroupOnly && c.FlatGroupOnly);

    // A level name of 33 characters, a room without function and building.
    s.Rooms = {room("", "F1", "a"), room("", "F1", "")};
    // One over-long level name is enough to close the choices that use levels. The flat F1 is
    // untouched, so FlatGroupOnly stays. The empty function of the second room closes
    // FromFunctionAndID, and its cleared building closes BuildingFromArchLine although the first
    // room still has one.
    s.Rooms[0].LevelName = QString(33, QLatin1Char('x'));
    s.Rooms[1].BuildingName.clear();
    c = CollectArchLineChoices(s);
    EXPECT_FALSE(c.LevelGroupOnly);
    EXPECT_FALSE(c.LevelAndFlatGroup);
    EXPECT_TRUE(c.FlatGroupOnly);
    EXPECT_FALSE(c.FromFunctionAndID);
    EXPECT_FALSE(c.BuildingFromArchLine);
    s.Rooms = {room("", "", "a")};
    s.Rooms[0].BuildingName = QString(33, QLatin1Char('b'));
    c = CollectArchLineChoices(s);
    EXPECT_FALSE(c.BuildingFromArchLine);
    EXPECT_FALSE(c.LevelGroupOnly) << "no level name at all";
    EXPECT_FALSE(c.FlatGroupOnly);
}

TEST_F(CADImportTest, TheRoomPreviewGroupsByLevelAndFlat)
{
    const auto room = [](const char *id, const char *level, const char *flat) {
        TArchLineRoom r;
        r.ID = QString::fromLatin1(id);
        r.RoomName = QStringLiteral("R") + r.ID;
        r.RoomFunction = QStringLiteral("Szoba");
        r.LevelName = QString::fromUtf8(level);
        r.FlatName = QString::fromUtf8(flat);
        return r;
    };
    TArchLineSource s;
    // The seven rooms cover the mixes: level and flat (1, 5, 7), level only (2), flat only (3, 6)
    // and neither (4). F1 lies on both levels, and room 7 returns to the first group after others
    // came between.
    s.Rooms = {room("1", "L1", "F1"), room("2", "L1", ""), room("3", "", "F9"), room("4", "", ""),
               room("5", "L2", "F1"), room("6", "", "F9"), room("7", "L1", "F1")};
    CollectArchLineChoices(s);

    // Expected tree: L1 holds F1 with rooms 1 and 7, then room 2 beside it; L2 holds F1 with room
    // 5; F9, having no level, stands at the top with 3 and 6; room 4 comes last. Within a parent,
    // groups precede single rooms. The last argument, 1, names the rooms by RoomName.
    std::vector<ArchLineTreeNode> tree = BuildArchLineRoomTree(s, GroupByLevelAndFlat, 1);
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].Text, QStringLiteral("L1"));
    // Data tells the nodes apart: -1 is a level, -2 a flat and 0 a room. RoomIndex is the position
    // in s.Rooms and not the ID, so R7 has index 6.
    EXPECT_EQ(tree[0].Data, -1);
    ASSERT_EQ(tree[0].Children.size(), 2u);
    EXPECT_EQ(tree[0].Children[0].Text, QStringLiteral("F1"));
    EXPECT_EQ(tree[0].Children[0].Data, -2);
    ASSERT_EQ(tree[0].Children[0].Children.size(), 2u);
    EXPECT_EQ(tree[0].Children[0].Children[1].Text, QStringLiteral("R7"));
    EXPECT_EQ(tree[0].Children[0].Children[1].RoomIndex, 6);
    EXPECT_EQ(tree[0].Children[0].Children[1].Data, 0);
    EXPECT_EQ(tree[0].Children[1].Text, QStringLiteral("R2"));
    EXPECT_EQ(tree[1].Text, QStringLiteral("L2"));
    EXPECT_EQ(tree[1].Children.at(0).Text, QStringLiteral("F1"));
    EXPECT_EQ(tree[2].Text, QStringLiteral("F9"));
    EXPECT_EQ(tree[2].Data, -2);
    EXPECT_EQ(tree[2].Children.size(), 2u);
    EXPECT_EQ(tree[3].Text, QStringLiteral("R4"));
    EXPECT_EQ(tree[3].RoomIndex, 3);

    // By level alone the flats are ignored: L1 takes rooms 1, 2 and 7, and L2 takes 5. Naming 0
    // puts function and ID together, as in Szoba (3).
    tree = BuildArchLineRoomTree(s, GroupByLevel, 0);
    ASSERT_EQ(tree.size(), 5u); // two levels, then rooms 3, 4 and 6
    EXPECT_EQ(tree[0].Children.size(), 3u);
    EXPECT_EQ(tree[2].Text, QStringLiteral("Szoba (3)"));
    // Building the tree also writes the item names into the rooms of s, so the call is more than a
    // view of the source.
    EXPECT_EQ(s.Rooms[0].ItemName, QStringLiteral("Szoba (1)"));

    // Rooms 1, 5 and 7 share one F1 node although they lie on two levels, because the level takes
    // no part here. Naming 2 shows the bare ID.
    tree = BuildArchLineRoomTree(s, GroupByFlat, 2);
    ASSERT_EQ(tree.size(), 4u); // two flats, then rooms 2 and 4
    EXPECT_EQ(tree[0].Text, QStringLiteral("F1"));
    EXPECT_EQ(tree[0].Children.size(), 3u);
    EXPECT_EQ(tree[2].Text, QStringLiteral("2"));

    tree = BuildArchLineRoomTree(s, NoGrouping, 2);
    EXPECT_EQ(tree.size(), 7u);
}

TEST_F(CADImportTest, AnImportedHouseBecomesRoomsThatComputeTheirHeatLoss)
{
    SessionScope session(project, QStringLiteral("import"));
    ASSERT_TRUE(Import(CADFixture("archline-house.xml")));
    ASSERT_EQ(prompts.Messages.size(), 1) << "the empty room of the notes";
    prompts.Messages.clear();
    // Item name and group path are set before CreateGroup and CreateRoomItem make records from
    // them. The boundaries come in a later loop, when all rooms have their items, since a surface
    // can name a room further down the file, as the living room's third surface names 102.
    for (TArchLineRoom &room : source.Rooms) {
        room.SetItemName(0);
        room.SetGroupPath(GroupByLevel);
        room.TakeExistingRoomValues(Context());
        ASSERT_TRUE(room.CreateGroup(Context()));
        ASSERT_TRUE(room.CreateRoomItem(buildingID, Context()));
    }
    std::vector<TListItem> problems;
    for (TArchLineRoom &room : source.Rooms)
        room.ListBoundaryProblems(problems, source.StructureNames, source.Structures, Context());
    // The window's and the missing wall's structures are not in the project,
    // the bare wall names none.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].Caption, QStringLiteral("12"));
    EXPECT_EQ(problems[1].Caption, QStringLiteral("16"));
    EXPECT_EQ(problems[1].SubItems.value(2), QStringLiteral("nincs szerkezetnév"));
    EXPECT_EQ(problems[2].Caption, QStringLiteral("32"));

    // The user gives them structures of the project.
    for (TArchLineRoom &room : source.Rooms) {
        // Both assignments are offered to every room, and the number decides which surface takes
        // one. Surface 12, the window, gets none, so CreateBoundaries leaves it out and the living
        // room keeps three of its four surfaces.
        room.AssignStructure(16, QStringLiteral("Falak/Belső fal"), source.StructureNames, source.Structures, Context());
        room.AssignStructure(32, QStringLiteral("Falak/Külső fal 38"), source.StructureNames, source.Structures,
                             Context());
    }
    for (TArchLineRoom &room : source.Rooms)
        ASSERT_TRUE(room.CreateBoundaries(source.Rooms, DefaultBoundary(), 0.6f, 0.9f, source.StructureNames,
                                          source.Structures, Context()));
    EXPECT_TRUE(prompts.Messages.isEmpty());

    std::unique_ptr<Room> living = LoadRoom(QStringLiteral("Földszint"), QStringLiteral("Nappali (101)"));
    ASSERT_TRUE(living);
    ASSERT_EQ(living->Boundaries.size(), 3u) << "the window without a structure is left out";
    EXPECT_FLOAT_EQ(living->Boundaries[0].U, 0.25f);
    // 21 is the file's winter temperature and not the 20 the setup gives the project. It is the
    // warm side of the sum below; the cold side is the -15 from the options, which makes 36 K for
    // the outside wall.
    EXPECT_FLOAT_EQ(living->Heating.Temp, 21);
    // By hand: the outside wall 0.25 x 12.75 m2 x (21 + 15) K = 114.75 W, the
    // wall to the store at 12 degrees 1.5 x 12 x 9 = 162 W; the wall without
    // children has no size.
    EXPECT_NEAR(living->Heating.TransPower, 114.75 + 162, 1);
    std::unique_ptr<Room> bedroom = LoadRoom(QStringLiteral("Emelet"), QStringLiteral("Hálószoba (201)"));
    ASSERT_TRUE(bedroom);
    EXPECT_GT(bedroom->Heating.TransPower, 0);
    EXPECT_EQ(bedroom->CalcFlags & Room::CalcCooling, Room::CalcCooling);
}

} // namespace

// Values no room, surface or structure can have, numbers that do not read
// and references to nothing, which once reached the wizard without a word:
// each is named with its element and not taken, and the rooms come in.
TEST_F(CADImportTest, ImpossibleValuesAreNamedAndNotTaken)
{
    // before goes in front of the rooms, directly under the root, where the cases put a structure.
    // Room 2 has nothing wrong with it, so its presence in the result shows that the bad value did
    // not stop the import.
    const auto rooms = [](const QByteArray &inRoom, const QByteArray &before = QByteArray()) {
        return "<ARCADProjectForKalvend>" + before + "<Room ID=\"1\">" + inRoom +
               "</Room><Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></ARCADProjectForKalvend>";
    };
    const auto structure = [&](const char *k) {
        return rooms("<RoomHeight>3</RoomHeight>",
                     QByteArray("<Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\"><ItemHeader>"
                                "<ItemName>KF</ItemName><ItemPath>ARCAD</ItemPath></ItemHeader>"
                                "<x>1</x><y>1</y><k>") +
                         k + "</k></Kalvend32Panel>");
    };
    // The wall's own numbers agree, 4 x 3 = 12 m², so a problem can only come from the element
    // pasted in.
    const auto wall = [&](const char *inWall) {
        return rooms(QByteArray("<Wall ID=\"w\"><x>4</x><y>3</y><Area>12</Area>") + inWall + "</Wall>");
    };
    struct Case {
        const char *What;
        QByteArray Xml;
        const char *Named;
        std::function<void(const TArchLineSource &)> NotTaken;
    };
    const auto noStructure = [](const TArchLineSource &s) { EXPECT_TRUE(s.Structures.empty()); };
    // The message shows the element's text and then the number as read: “1e20” becomes 1e+20,
    // followed by the permitted range. A structure with a bad k or width, or a wall with a bad
    // width, falls as a whole. A gradient, compass, other side or switch is dropped alone: the
    // wall stays, with 0, an empty ID or, for OtherSideHeated, -1 in the field.
    const Case cases[] = {
        {"a carried structure's k of -5", structure("-5"), "Import.k = -5 (0 .. 25 W/m²K)", noStructure},
        {"a carried structure's k of 1e20", structure("1e20"), "Import.k = 1e+20", noStructure},
        {"a carried structure's k of -1e20", structure("-1e20"), "Import.k = -1e+20", noStructure},
        {"a carried structure's width of -5",
         rooms("<RoomHeight>3</RoomHeight>", "<Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\">"
                                             "<ItemHeader><ItemName>KF</ItemName></ItemHeader>"
                                             "<x>-5</x><y>1</y><k>0.3</k></Kalvend32Panel>"),
         "Kalvend32Panel.x = -5 (0 .. 1000 m)", noStructure},
        {"a wall's gradient of 1e20", wall("<Gradient>1e20</Gradient>"),
         "Wall “w”, Gradient “1e20”: Import.Gradient = 1e+20 (-360 .. 360 °)",
         [](const TArchLineSource &s) { EXPECT_EQ(s.Rooms.at(0).Boundaries.at(0).Gradient, 0); }},
        {"a wall's compass of 1e20", wall("<Compass>1e20</Compass>"),
         "Wall “w”, Compass “1e20”: Import.Compass = 1e+20 (-360 .. 360 °)",
         [](const TArchLineSource &s) { EXPECT_EQ(s.Rooms.at(0).Boundaries.at(0).Compass, 0); }},
        {"a wall's other side of NaN", wall("<OtherSideRoomID>NaN</OtherSideRoomID>"),
         "Wall “w”, OtherSideRoomID “NaN”: IDS_CADNOSUCHROOM",
         [](const TArchLineSource &s) { EXPECT_TRUE(s.Rooms.at(0).Boundaries.at(0).OtherSideRoomID.isEmpty()); }},
        {"an empty room area", rooms("<RoomArea></RoomArea><RoomHeight>3</RoomHeight>"), "Room “1”, RoomArea “”",
         [](const TArchLineSource &s) {
             EXPECT_EQ(s.Rooms.at(0).RoomArea, 0);
             EXPECT_FLOAT_EQ(s.Rooms.at(0).RoomHeight, 3);
         }},
        {"a room area cut short", rooms("<RoomArea>1e</RoomArea>"), "Room “1”, RoomArea “1e”",
         [](const TArchLineSource &s) { EXPECT_EQ(s.Rooms.at(0).RoomArea, 0); }},
        {"a wall's width cut short", rooms("<Wall ID=\"w\"><x>4e+</x></Wall><Window ID=\"v\"><x>1</x></Window>"),
         "Wall “w”, x “4e+”",
         [](const TArchLineSource &s) {
             ASSERT_EQ(s.Rooms.at(0).Boundaries.size(), 1u);
             EXPECT_EQ(s.Rooms.at(0).Boundaries[0].Kind, ArchLineWindow);
         }},
        {"a heated switch beyond 16 bits", wall("<OtherSideHeated>1e9</OtherSideHeated>"), "OtherSideHeated “1e9”",
         [](const TArchLineSource &s) { EXPECT_EQ(s.Rooms.at(0).Boundaries.at(0).OtherSideHeated, -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        prompts.Messages.clear();
        source = {};
        SessionScope session(project, QStringLiteral("import"));
        EXPECT_TRUE(ImportText(c.Xml));
        ASSERT_EQ(source.Rooms.size(), 2u);
        c.NotTaken(source);
        EXPECT_EQ(source.Problems.size(), 1) << source.Problems.join(QLatin1Char('\n')).toStdString();
        // Guards the access to Problems[0]. The loop moves on to the next case, where an ASSERT
        // would end the test.
        if (source.Problems.size() != 1)
            continue;
        EXPECT_TRUE(source.Problems[0].contains(QString::fromUtf8(c.Named))) << source.Problems[0].toStdString();
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.endsWith(source.Problems[0]));
    }
    // Within their ranges the same values are taken without a word: an
    // other side that names a room of the file, a compass of a whole turn.
    prompts.Messages.clear();
    source = {};
    EXPECT_TRUE(ImportText(wall("<OtherSideRoomID>2</OtherSideRoomID><Compass>-90</Compass><Gradient>90</Gradient>")));
    EXPECT_TRUE(source.Problems.isEmpty()) << source.Problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(source.Rooms.at(0).Boundaries.size(), 1u);
    EXPECT_EQ(source.Rooms[0].Boundaries[0].OtherSideRoomID, QStringLiteral("2"));
    EXPECT_EQ(source.Rooms[0].Boundaries[0].Compass, -90);
    EXPECT_EQ(source.Rooms[0].Boundaries[0].Gradient, 90);
}

// What the elements of a CAD file say of each other, in each of the three
// formats: a room is known by an ID of its own, a structure has a known
// type, a name and (layered) its layers, a wall does not bound its own room,
// a switch is 0 or 1, and sizes agree (a wall's area with its sides, a
// room's volume with its area and height, neither of them 0). What does not
// is named in the problems message and not taken; the rest is imported.
TEST_F(CADImportTest, WhatDoesNotHoldTogetherIsNamedAndNotTaken)
{
    // A structure with nothing to object to. The cases break one thing each by replace, which
    // changes the bytes in place, so they work on a QByteArray copy. If this text is edited, a
    // pattern that no longer matches leaves the structure intact and its case fails.
    const QByteArray structure = "<Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\"><ItemHeader><ItemName>KF</ItemName>"
                                 "</ItemHeader><x>1</x><y>1</y><k>0.3</k></Kalvend32Panel>";
    // first is the raw attribute text of the first room, so a case can give an ID, an empty one or
    // none. The root element is added later, because each case runs under three roots.
    const auto rooms = [](const QByteArray &first, const QByteArray &inRoom, const QByteArray &before = QByteArray()) {
        return before + "<Room " + first + ">" + inRoom + "</Room><Room ID=\"2\"><RoomHeight>3</RoomHeight></Room>";
    };
    // The IDs 11 and 12 are numeric because the ARCHXPProjectForKalvend root reads a surface's ID
    // as its number. The sides make 4 x 2.4 = 9.6 m²; the area is left to the case. The window is
    // there to remain when the wall is refused.
    const auto wall = [&](const QByteArray &inWall) {
        return rooms("ID=\"1\"", "<Wall ID=\"11\"><x>4</x><y>2.4</y>" + inWall + "</Wall><Window ID=\"12\"><x>1</x>"
                                 "<y>1</y><Area>1</Area></Window>");
    };
    struct Case {
        const char *What;
        QByteArray Rooms;  // the elements inside the root
        const char *Key;   // the problem's message key
        QStringList Named; // what it names besides
        std::function<void(const TArchLineSource &)> Taken;
    };
    // ids is captured by value, because the returned function is stored in a case and runs after
    // this call has ended. The strings it points to are literals, so they remain valid.
    const auto roomsLeft = [](std::vector<const char *> ids) {
        return [ids](const TArchLineSource &s) {
            ASSERT_EQ(s.Rooms.size(), ids.size());
            for (size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(s.Rooms[i].ID, QLatin1String(ids[i]));
        };
    };
    const auto wallLeftOut = [](const TArchLineSource &s) {
        ASSERT_EQ(s.Rooms.at(0).Boundaries.size(), 1u);
        EXPECT_EQ(s.Rooms[0].Boundaries[0].Kind, ArchLineWindow);
    };
    // A refused switch counts as not given. Heated then follows the project's switch, which this
    // test leaves as TProjektOptions constructs it, so a changed default there would show up here.
    const auto heatedDefault = [](const TArchLineSource &s) {
        EXPECT_EQ(s.Rooms.at(0).Heated, 1);
        EXPECT_EQ(s.Rooms[0].GivenFlags & GivenHeated, 0);
    };
    const auto noStructure = [](const TArchLineSource &s) { EXPECT_TRUE(s.Structures.empty()); };
    // What is lost depends on where the contradiction lies. Sides of 4 m and 2.4 m against 100,000
    // m² cost the wall alone. A volume of 73,500,000 or 20 m³ against 24.5 x 3 = 73.5 costs the
    // room, as does a height of 0. A bad switch costs just its own value. Where sizes disagree,
    // the message also gives the numbers compared, such as 4, 2.4 and 9.6.
    const Case cases[] = {
        {"two rooms of one ID",
         rooms("ID=\"1\"", "<RoomArea>12</RoomArea>") + "<Room ID=\"1\"><RoomArea>30</RoomArea></Room>",
         "IDS_CADROOMIDREPEATED", {"Room “1”"},
         [](const TArchLineSource &s) {
             ASSERT_EQ(s.Rooms.size(), 2u);
             EXPECT_FLOAT_EQ(s.Rooms[0].RoomArea, 12);
             EXPECT_EQ(s.Rooms[1].ID, QStringLiteral("2"));
         }},
        {"an empty room ID",
         rooms("ID=\"\"", "<RoomArea>12</RoomArea>") + "<Room ID=\"3\"><RoomHeight>3</RoomHeight></Room>",
         "IDS_CADROOMWITHOUTID",
         {"Room “”"}, roomsLeft({"2", "3"})},
        {"a room without an ID",
         rooms("", "<RoomArea>12</RoomArea>") + "<Room ID=\"3\"><RoomHeight>3</RoomHeight></Room>",
         "IDS_CADROOMWITHOUTID",
         {"Room “”"}, roomsLeft({"2", "3"})},
        {"a structure of an unknown type",
         rooms("ID=\"1\"", "<RoomHeight>3</RoomHeight>", QByteArray(structure).replace("OutsideWall", "Bogus")),
         "IDS_CADSTRUCTUREBADTYPE",
         {"“KF”", "Bogus"}, noStructure},
        {"a layered structure without layers",
         rooms("ID=\"1\"", "<RoomHeight>3</RoomHeight>",
               QByteArray(structure).replace("Layered=\"No\"", "Layered=\"Yes\"")),
         "IDS_CADSTRUCTURENOLAYERS", {"“KF”"}, noStructure},
        {"a structure without a name",
         rooms("ID=\"1\"", "<RoomHeight>3</RoomHeight>", QByteArray(structure).replace("<ItemName>KF</ItemName>", "")),
         "IDS_CADSTRUCTURENONAME",
         {"Kalvend32Panel"}, noStructure},
        {"a wall whose other side is its own room", wall("<Area>9.6</Area><OtherSideRoomID>1</OtherSideRoomID>"),
         "IDS_CADOTHERSIDEOWNROOM", {"Wall “11”", "OtherSideRoomID “1”"}, wallLeftOut},
        {"heated 2", rooms("ID=\"1\"", "<Heated>2</Heated>"), "IDS_CADSWITCHNOTONOFF", {"Room “1”", "Heated “2”"},
         heatedDefault},
        {"heated -1", rooms("ID=\"1\"", "<Heated>-1</Heated>"), "IDS_CADSWITCHNOTONOFF", {"Room “1”", "Heated “-1”"},
         heatedDefault},
        {"air-conditioned 2", rooms("ID=\"1\"", "<Climatized>2</Climatized>"), "IDS_CADSWITCHNOTONOFF",
         {"Room “1”", "Climatized “2”"},
         [](const TArchLineSource &s) { EXPECT_EQ(s.Rooms.at(0).GivenFlags & GivenClimatized, 0); }},
        {"the other side heated 2", wall("<Area>9.6</Area><OtherSideHeated>2</OtherSideHeated>"),
         "IDS_CADSWITCHNOTONOFF", {"Wall “11”", "OtherSideHeated “2”"},
         [](const TArchLineSource &s) { EXPECT_EQ(s.Rooms.at(0).Boundaries.at(0).OtherSideHeated, -1); }},
        {"a room height of 0", rooms("ID=\"1\"", "<RoomArea>12</RoomArea><RoomHeight>0</RoomHeight>"),
         "IDS_CADROOMTOOLOW", {"Room “1”", "RoomHeight"}, roomsLeft({"2"})},
        {"a wall area of 0", wall("<Area>0</Area>"), "IDS_CADAREAZERO", {"Wall “11”", "Area “0”"}, wallLeftOut},
        {"a wall of 100,000 m² with sides of 4 m and 2.4 m", wall("<Area>1e5</Area>"), "IDS_CADAREABEYONDSIDES",
         {"Wall “11”", "Area “100000”", "4 2.4 9.6"}, wallLeftOut},
        {"a room of 24.5 m² and 73,500,000 m³",
         rooms("ID=\"1\"", "<RoomArea>24.5</RoomArea><RoomHeight>3</RoomHeight><RoomVolume>7.35e7</RoomVolume>"),
         "IDS_CADVOLUMEDIFFERS", {"Room “1”", "RoomVolume “7.35E7”", "24.5 3 73.5 2"}, roomsLeft({"2"})},
        {"a room of 24.5 m² by 3 m and 20 m³",
         rooms("ID=\"1\"", "<RoomArea>24.5</RoomArea><RoomHeight>3</RoomHeight><RoomVolume>20</RoomVolume>"),
         "IDS_CADVOLUMEDIFFERS", {"Room “1”", "RoomVolume “20”"}, roomsLeft({"2"})},
    };
    // Hides the fixture's langs for the rest of the test. These texts repeat their key, so a
    // problem can be found by it, and add a %s for each value, so the values can be checked too; a
    // key without an entry would appear bare. The count of %s has to fit the values: three for the
    // area, four for the volume.
    TestLanguages langs;
    langs.Add("Test", true, true,
              {{"IDS_CADSTRUCTUREBADTYPE", "IDS_CADSTRUCTUREBADTYPE %s"},
               {"IDS_CADSWITCHNOTONOFF", "IDS_CADSWITCHNOTONOFF %s"},
               {"IDS_CADAREABEYONDSIDES", "IDS_CADAREABEYONDSIDES %s %s %s"},
               {"IDS_CADVOLUMEDIFFERS", "IDS_CADVOLUMEDIFFERS %s %s %s %s"}});
    langs.Install();
    // The 16 cases run under three roots, 48 imports in all, which holds the formats to the same
    // rules. The trace names root and case, as neither alone identifies a failure.
    for (const char *root : {"ARCHXPProjectForKalvend", "ARCADProjectForKalvend", "PelsiroProject"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(root) + ": " + c.What);
            prompts.Messages.clear();
            source = {};
            SessionScope session(project, QStringLiteral("import"));
            EXPECT_TRUE(ImportText("<" + QByteArray(root) + ">" + c.Rooms + "</" + QByteArray(root) + ">"));
            c.Taken(source);
            const QStringList mine = source.Problems.filter(QLatin1String(c.Key));
            EXPECT_EQ(mine.size(), 1) << source.Problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(source.Problems.size(), 1) << source.Problems.join(QLatin1Char('\n')).toStdString();
            if (mine.size() != 1)
                continue;
            for (const QString &part : c.Named)
                EXPECT_TRUE(mine[0].contains(part)) << part.toStdString() << " in " << mine[0].toStdString();
            ASSERT_EQ(prompts.Messages.size(), 1);
            EXPECT_TRUE(prompts.Messages[0].Text.contains(mine[0])) << "in the problems message";
        }
}

// Sizes within their tolerance, switches of 0 and 1 and a wall between two
// rooms come in without a word.
TEST_F(CADImportTest, SizesThatAgreeAreTakenSilently)
{
    for (const char *root : {"ARCHXPProjectForKalvend", "ARCADProjectForKalvend", "PelsiroProject"}) {
        SCOPED_TRACE(root);
        prompts.Messages.clear();
        source = {};
        // The sizes differ but stay within what is allowed. The volume is 60 against 24.5 x 2.8 =
        // 68.6 m³. Both walls have sides of 4 x 2.4 = 9.6 m²: the first, with 9.65, is slightly
        // over, and the second, with 7.6, is well under.
        EXPECT_TRUE(ImportText("<" + QByteArray(root) +
                               "><Room ID=\"1\"><RoomArea>24.5</RoomArea><RoomHeight>2.8</RoomHeight>"
                               "<RoomVolume>60</RoomVolume><Heated>0</Heated><Climatized>1</Climatized>"
                               "<Wall ID=\"11\"><x>4</x><y>2.4</y><Area>9.65</Area><OtherSideRoomID>2</OtherSideRoomID>"
                               "<OtherSideHeated>0</OtherSideHeated></Wall><Wall ID=\"12\"><x>4</x><y>2.4</y>"
                               "<Area>7.6</Area></Wall></Room><Room ID=\"2\"><RoomHeight>3</RoomHeight></Room></" +
                               QByteArray(root) + ">"));
        EXPECT_TRUE(source.Problems.isEmpty()) << source.Problems.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(source.Rooms.size(), 2u);
        // 0 is the file's value here. A refused switch would leave 1 in Heated and -1 in
        // OtherSideHeated, as the cases of the test above show.
        EXPECT_EQ(source.Rooms[0].Heated, 0);
        EXPECT_EQ(source.Rooms[0].Boundaries.size(), 2u);
        EXPECT_EQ(source.Rooms[0].Boundaries[0].OtherSideHeated, 0);
    }
}

// What once came in or went away without a word: a room written as an empty
// tag, a room written inside another (or inside its wall), a wall larger
// than its sides of 0 m,
// one surface ID twice in a room. Each is named once in the problems
// message and, as the imports' documentation says, left out (the empty
// room, the larger wall, the repeated surface) or taken (a room inside
// another, as a room of its own: the room around it keeps its values and
// its walls after it).
TEST_F(CADImportTest, EmptyNestedAndRepeatedElementsAreNamed)
{
    using Check = std::function<void(const TArchLineSource &)>;
    const auto walls = [](const TArchLineRoom &room) {
        QStringList ids;
        for (const TArchLineBoundary &surface : room.Boundaries)
            ids << surface.ID;
        return ids.join(QLatin1Char(',')).toStdString();
    };
    struct Case {
        const char *Fixture; // under tests/data/cad/named
        const char *Key;     // the problem's message key
        QStringList Named;   // what the problem names besides
        QStringList Rooms;   // the rooms taken, in file order
        Check Taken;
    };
    const Check onlyRoom101 = [](const TArchLineSource &s) { EXPECT_FLOAT_EQ(s.Rooms.at(0).RoomArea, 12); };
    // The [&] lambdas use walls by reference, which holds because cases lives in the same
    // function. An empty room must give the same key whether written as a tag, a pair or with
    // blanks between, and one without an ID is named with empty quotes.
    const Case cases[] = {
        {"room-empty-tag.xml", "IDS_CADROOMEMPTY", {"Room “103”"}, {"101"}, onlyRoom101},
        {"room-empty-pair.xml", "IDS_CADROOMEMPTY", {"Room “103”"}, {"101"}, onlyRoom101},
        {"room-empty-blanks.xml", "IDS_CADROOMEMPTY", {"Room “103”"}, {"101"}, onlyRoom101},
        {"room-empty-no-id.xml", "IDS_CADROOMEMPTY", {"Room “”"}, {"101"}, onlyRoom101},
        {"room-nested.xml", "IDS_CADROOMNESTED", {"Room “2”", "“1”"}, {"1", "2"},
         [&](const TArchLineSource &s) {
             const TArchLineRoom &outer = s.Rooms.at(0);
             EXPECT_FLOAT_EQ(outer.RoomArea, 20) << "the inner room's values stay its own";
             EXPECT_FLOAT_EQ(outer.RoomHeight, 3);
             // The reader must return to the outer room when the inner one closes. If it did not,
             // w12 would end up in room 2 or be lost.
             EXPECT_EQ(walls(outer), "w11,w12") << "the wall after the inner room is the outer's";
             EXPECT_EQ(outer.Boundaries.at(1).OtherSideRoomID, QStringLiteral("2")) << "its other side is found";
             const TArchLineRoom &inner = s.Rooms.at(1);
             EXPECT_FLOAT_EQ(inner.RoomArea, 4);
             EXPECT_FLOAT_EQ(inner.RoomHeight, 2.5f);
             EXPECT_EQ(walls(inner), "w21");
         }},
        {"room-nested-twice.xml", "IDS_CADROOMNESTED", {"Room “3”", "“2”"}, {"1", "2", "3"},
         [&](const TArchLineSource &s) {
             EXPECT_EQ(walls(s.Rooms.at(0)), "11");
             EXPECT_EQ(walls(s.Rooms.at(1)), "21");
             EXPECT_EQ(walls(s.Rooms.at(2)), "31");
             EXPECT_FLOAT_EQ(s.Rooms[0].RoomArea, 30);
             EXPECT_FLOAT_EQ(s.Rooms[1].RoomArea, 10);
             EXPECT_EQ(s.Rooms[1].Boundaries.at(0).OtherSideRoomID, QStringLiteral("1"));
             EXPECT_EQ(s.Problems.filter(QStringLiteral("IDS_CADROOMNESTED")).size(), 2) << "each inner room once";
         }},
        {"room-in-wall.xml", "IDS_CADROOMNESTED", {"Room “2”", "“1”"}, {"1", "2"},
         [&](const TArchLineSource &s) {
             // The room sits inside a wall, so the wall's values are interrupted as well as the
             // outer room's. The area of 12 that follows the inner room has to reach w1 and not
             // w2.
             EXPECT_EQ(walls(s.Rooms.at(0)), "w1");
             const TArchLineBoundary &wall = s.Rooms[0].Boundaries.at(0);
             EXPECT_FLOAT_EQ(wall.Area, 12) << "the wall's values after the room are its own";
             EXPECT_EQ(wall.Name, QStringLiteral("BF"));
             EXPECT_EQ(wall.OtherSideRoomID, QStringLiteral("2"));
             EXPECT_EQ(walls(s.Rooms.at(1)), "w2");
             EXPECT_FLOAT_EQ(s.Rooms[1].RoomArea, 4);
             EXPECT_FLOAT_EQ(s.Rooms[0].RoomArea, 12);
         }},
        {"wall-area-without-sides.xml", "IDS_CADAREABEYONDSIDES", {"Wall “w1”", "Area “10”", "0 0 0"}, {"1"},
         [&](const TArchLineSource &s) { EXPECT_EQ(walls(s.Rooms.at(0)), "o1"); }},
        {"wall-id-twice.xml", "IDS_CADSURFACEREPEATED", {"Wall “11”"}, {"101", "102"},
         [&](const TArchLineSource &s) {
             // Surface IDs need to be unique only within a room: the second 11 of room 101 is
             // dropped, while room 102 may use 11 again.
             EXPECT_EQ(walls(s.Rooms.at(0)), "11,12");
             EXPECT_FLOAT_EQ(s.Rooms[0].Boundaries[0].Area, 12) << "the first is taken";
             EXPECT_EQ(walls(s.Rooms.at(1)), "11") << "another room's side of the wall is its own";
         }},
    };
    TestLanguages langs;
    langs.Add("Test", true, true,
              {{"IDS_CADROOMNESTED", "IDS_CADROOMNESTED “%s”"},
               {"IDS_CADAREABEYONDSIDES", "IDS_CADAREABEYONDSIDES %s %s %s"}});
    langs.Install();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Fixture);
        prompts.Messages.clear();
        source = {};
        SessionScope session(project, QStringLiteral("import"));
        const QString file = QStringLiteral(KV_TEST_DATA "/cad/named/") + QLatin1String(c.Fixture);
        EXPECT_TRUE(Import(file)) << "the rest of the file is imported";
        QStringList rooms;
        for (const TArchLineRoom &room : source.Rooms)
            rooms << room.ID;
        EXPECT_EQ(rooms.join(QLatin1Char(',')).toStdString(), c.Rooms.join(QLatin1Char(',')).toStdString());
        // The checks index the rooms by position, so they run only when the list is as expected;
        // the comparison above has already reported a difference.
        if (rooms == c.Rooms)
            c.Taken(source);
        const QStringList mine = source.Problems.filter(QLatin1String(c.Key));
        // Every problem must carry the expected key. The number is not fixed at one, because the
        // room nested twice gives two.
        EXPECT_EQ(mine.size(), int(source.Problems.size())) << source.Problems.join(QLatin1Char('\n')).toStdString();
        if (mine.isEmpty()) {
            ADD_FAILURE() << "not named: " << c.Key;
            continue;
        }
        for (const QString &part : c.Named)
            EXPECT_TRUE(mine.last().contains(part)) << part.toStdString() << " in " << mine.last().toStdString();
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.contains(mine.last())) << "in the problems message";
    }
}

// Rooms written inside each other are read down to the depth the XML
// reader takes (256 elements): 200 rooms deep come in as 200 rooms, each
// named but the outermost; 300 deep the file does not read, and nothing of
// it is taken.
TEST_F(CADImportTest, RoomsInsideEachOtherAreReadAsDeepAsTheReaderGoes)
{
    // All opening tags come first and all closing tags last, so each room lies inside the one
    // before. Each holds a height, as a room with nothing in it would be left out.
    const auto nested = [](int depth) {
        QByteArray xml = "<ARCADProjectForKalvend>";
        for (int i = 1; i <= depth; ++i)
            xml += "<Room ID=\"" + QByteArray::number(i) + "\"><RoomHeight>3</RoomHeight>";
        for (int i = 1; i <= depth; ++i)
            xml += "</Room>";
        return xml + "</ARCADProjectForKalvend>";
    };
    // The deepest element is the height in room 200: the root, 200 rooms and that height make 202
    // levels, under the limit of 256.
    ASSERT_TRUE(ImportText(nested(200)));
    ASSERT_EQ(source.Rooms.size(), 200u);
    EXPECT_EQ(source.Rooms.front().ID, QStringLiteral("1"));
    // Rooms are listed in the order their tags open, so the outermost is first even though it
    // closes last.
    EXPECT_EQ(source.Rooms.back().ID, QStringLiteral("200"));
    EXPECT_EQ(source.Problems.size(), 199);
    EXPECT_EQ(source.Problems.filter(QStringLiteral("IDS_CADROOMNESTED")).size(), 199);

    source = {};
    prompts.Messages.clear();
    // At 300 the limit is passed before any room has closed. What was read up to then must be
    // thrown away, so the list stays empty and the message is that of an unreadable file.
    EXPECT_FALSE(ImportText(nested(300)));
    EXPECT_TRUE(source.Rooms.empty());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("A CAD projekt fájlja nem olvasható: ")))
        << prompts.Messages[0].Text.toStdString();
}
