// A Saldrin project taken over: its record files read byte by byte, the
// device names and their substitutes, and the import of the chosen parts in
// one change session that a damaged or foreign file leaves untouched.

#include "import/SaldrinConversion.h"
#include "SaldrinFixtures.h"
#include "SaldrinTestSupport.h"
#include "import/SaldrinProject.h"
#include "import/SaldrinFields.h"
#include "import/SaldrinRadiators.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/SaldrinOptions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder holding one project container with the building "A" and
// a set of sample record files, plus the Hungarian texts the messages are compared with. A test is
// therefore free to overwrite or cut sample files without affecting the next one.
class SaldrinProjectTest : public ::testing::Test {
protected:
    // The container is opened in the initialiser list from dir.path(), which works because dir is
    // declared before project.
    SaldrinProjectTest() : project(dir.path() + QLatin1Char('/'), QStringLiteral("s.kxp"), true, ContainerKind::Project)
    {
        // The number after the plus sign is the part number that Import takes. The refusal test
        // compares error records with these texts literally, so a changed word here must be
        // changed there too. The table holds no word for a room, and that test accordingly expects
        // "room 2".
        langs.Add("Magyar", true, true,
                  {{"IDS_SALDRINFILEERROR", "Nem vehető át:"},
                   {"IDS_SALDRINNOTPROJECT", "Nem SALDRIN projekt."},
                   {"IDS_SALDRINPART+0", "Adminisztratív adatok"},
                   {"IDS_SALDRINPART+1", "Határoló szerkezetek adatbázis"},
                   {"IDS_SALDRINPART+2", "Alapértékek"},
                   {"IDS_SALDRINPART+3", "Hőszükséglet számítás"},
                   {"IDS_SALDRINPART+4", "Kétcsöves radiátorok"},
                   {"IDS_SALDRINPART+7", "Padlófűtés hőtechnikai méretezések"},
                   {"IDS_SALDRINFIELDRECORD", "padlófűtési helyiség"},
                   {"IDS_SALDRINRADIATORRECORD", "radiátor"},
                   {"IDS_SALDRINSTRUCTURERECORD", "szerkezet"}});
        langs.Install();
        // The building is stored in a session of its own that is closed before any test body runs,
        // so the tests can open theirs and count undo steps from a known start.
        project.BeginSession(QStringLiteral("setup"));
        Building b;
        // The item must exist first: CreateItem hands out the ID that the building needs before it
        // can be saved.
        const qint32 id = project.CreateItem(ItemCode::Building, NoID, QStringLiteral("A"));
        b.SetNameAndID(QStringLiteral("A"), id);
        b.SaveToDB(project);
        project.EndSession();
        WriteSaldrinSampleProject(dir.path());
    }

    QString Path(const QString &extension) const { return SaldrinProjectFile(dir.path(), extension); }
    void Write(const QString &extension, const QByteArray &bytes) { WriteSaldrinFile(dir.path(), extension, bytes); }
    ProjectContext Context() { return {&project, &options, nullptr}; }

    // The whole import of every part this program reads.
    SaldrinImportResult ImportAll(SaldrinProject &saldrin)
    {
        // The building's part numbers are absent from no step below: Collect and Import get the
        // same set, so what is gathered is also what is written.
        const std::set<int> parts{0, 1, 2, 3, 4, 7};
        // The order matters. Collect fills the device names and items, ApplyRules gives the names
        // their substitutes, ApplySubstitutes carries these over to the items, and Import then
        // stores the items.
        saldrin.Collect(parts);
        // A rule is code, Saldrin name, family and type, joined by "#". The first line turns code
        // 0, "LK22 6001000", into family "Radiátor Kft. LK" and type "22 600x1000"; the second
        // does the same for a floor-heating system under code 2.
        saldrin.ApplyRules({QStringLiteral("0#LK22 6001000#Radiátor Kft. LK#22 600x1000"),
                            QStringLiteral("2#Padlo Kft. PF 16#Padló Kft. rendszer#PF 16 esztrich")});
        saldrin.ApplySubstitutes();
        // Import receives a pointer into this table, so the table has to live until the call
        // returns. The index 0 relies on the building made by the constructor.
        BuildingsTable table(Context());
        return saldrin.Import(parts, &table.items.at(0), &options, Context());
    }

    QStringList Names(qint16 type) const { return SaldrinItemNames(project, type); }
    // Gives the stored bytes of the first item in the group, or an empty array if there is none. A
    // snapshot thus also notices an item that appears where none was before.
    QByteArray ItemBytes(qint16 type, qint32 group)
    {
        // The search also selects the current item, which is what ReadCurrentItem reads
        // afterwards.
        if (!project.FindFirstInGroup(type, group))
            return {};
        TMemoryStream s;
        project.ReadCurrentItem(s);
        return s.Data();
    }
    // What a refused import must leave as it was.
    struct Snapshot {
        // Rooms and panels are compared by name, project data and options by their stored bytes,
        // and the undo list by its length.
        QStringList Rooms, Panels;
        QByteArray Data, Options;
        qsizetype Undo = 0;
        // The defaulted comparison covers every member, so a field added here is compared without
        // further work, provided Take fills it.
        friend bool operator==(const Snapshot &, const Snapshot &) = default;
    };
    // The values are matched to the Snapshot members by position. Rooms and Panels share a type,
    // as do Data and Options, so a swapped pair would still compile.
    Snapshot Take()
    {
        return {Names(ItemCode::Room), Names(ItemCode::Panel), ItemBytes(ItemCode::ProjektData, 0),
                ItemBytes(TProjektOptions::ItemType, NoID), project.UndoList().size()};
    }

    // Declared first, so it is constructed before all the other members and destroyed after them.
    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    // Has to stay above project: the container's path comes from it, and reverse destruction
    // closes the container before the folder is removed.
    QTemporaryDir dir;
    TDataModuleForm project;
    TProjektOptions options;
};

} // namespace

TEST(SaldrinRecordTest, RadiatorRecordsGiveNamesAndRooms)
{
    SaldrinDeviceList names;
    SaldrinRadiatorList radiators;
    MyMemoryStream s(SaldrinRadiators());
    // The version word comes back as a signed 16-bit value, hence the cast on the expected side.
    EXPECT_EQ(ReadSaldrinRadiators(s, 11, names, radiators), qint16(0x5004));
    ASSERT_EQ(names.size(), 2u) << "one name registered once";
    // Type and length run together without a separator in this name. Rules are matched against
    // this exact spelling, as the one in ImportAll shows.
    EXPECT_TRUE(names[0].Matches(SaldrinCode::Radiator, QStringLiteral("LK22 6001000")));
    EXPECT_TRUE(names[1].Matches(SaldrinCode::Radiator, QStringLiteral("LK11 500800")));
    ASSERT_EQ(radiators.size(), 3u);
    const SaldrinRadiatorItem &last = radiators.back();
    EXPECT_EQ(last.RoomName, QStringLiteral("SZ01"));
    EXPECT_EQ(last.Item.Name, QStringLiteral("3"));
    EXPECT_EQ(last.Item.Type, QStringLiteral("LK11 500800"));
    EXPECT_FLOAT_EQ(last.Item.CorrectionFactor, 0.9f);
    // Reading must end exactly at the end of the data; a field read too short or too long would
    // show here.
    EXPECT_EQ(s.Position(), s.Size());

    // Hydraulic data announced but cut short are refused, naming the
    // radiator and where the data ran out.
    SaldrinBytes b;
    // The header announces one radiator and the data end right after it, so a reader asked for
    // hydraulic data finds nothing left.
    b.Version(0x5004, 11).S(1);
    SaldrinRadiator(b, "LK22 600", 1000, 1, "SZ01", 1, 1);
    MyMemoryStream h(b.Data());
    // Both lists still hold the first read's results. Without clearing them, the emptiness checks
    // below would fail whatever the refused read did.
    names.clear();
    radiators.clear();
    try {
        // The last argument asks for the hydraulic data, which the first call did not request.
        ReadSaldrinRadiators(h, 11, names, radiators, true);
        ADD_FAILURE() << "hydraulic data were skipped";
    } catch (const Exception &e) {
        // No language texts are installed in this test, so just the record number at the end is
        // checked, not the word before it.
        EXPECT_TRUE(e.Record().endsWith(QStringLiteral(" 1"))) << e.Record().toStdString();
        EXPECT_EQ(e.Offset(), h.Size());
    }
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(radiators.empty());
}

TEST(SaldrinRecordTest, FloorHeatingRecordsGiveSystemsAndFields)
{
    struct Case {
        quint16 Version;
        const char *Maker; // what the fields' type is
    };
    // Both versions must yield the same three fields; what differs is the maker text that ends up
    // as the field type.
    for (const Case c : {Case{0x5004, "Padlo Kft."}, Case{0x5001, "LAING QUALITHERM"}}) {
        SCOPED_TRACE(c.Version);
        SaldrinDeviceList names;
        SaldrinFloorHeatingList fields;
        const QByteArray bytes = SaldrinFloorHeating(c.Version);
        MyMemoryStream s(bytes);
        EXPECT_EQ(ReadSaldrinFloorHeatingFields(s, 13, names, fields), qint16(c.Version));
        EXPECT_EQ(s.Position(), bytes.size());
        const QString maker = QString::fromLatin1(c.Maker);
        ASSERT_EQ(names.size(), 1u) << "two records of one system register it once";
        // The registered name is the field type, a space and the surface name, for example "Padlo
        // Kft. PF 16".
        EXPECT_TRUE(names[0].Matches(SaldrinCode::FloorHeating, maker + QStringLiteral(" PF 16")));
        ASSERT_EQ(fields.size(), 3u);
        struct Want {
            const char *Room;
            qint16 ID, Distance, Zone;
            float R, A, Forward, Backward, OtherSide, OtherK;
        };
        // The first two rows belong to one record and the third to the next, so the IDs run 0, 1,
        // 0 while the zone index goes on 0, 1, 2.
        const Want want[] = {{"SZ01", 0, 150, 0, 0.1f, 12, 45, 35, 20, 1.5f},
                             {"SZ01", 1, 100, 1, 0.1f, 3, 45, 35, 20, 1.5f},
                             {"SZ02", 0, 100, 2, 0.02f, 6, 40, 32, -5, 0.8f}};
        // The iterator is advanced without an end check; the size assertion above guarantees three
        // items for the three rows.
        auto it = fields.begin();
        for (const Want &w : want) {
            const SaldrinFloorHeatingItem &item = *it++;
            EXPECT_EQ(item.RoomName, QString::fromLatin1(w.Room));
            EXPECT_EQ(item.Item.FieldID, w.ID) << "numbered from 0 in every record";
            EXPECT_EQ(item.Item.Type, maker);
            EXPECT_EQ(item.Item.SurfaceName, QStringLiteral("PF 16"));
            // The key built from the item must equal the registered name, because that is how a
            // field finds its substitute.
            EXPECT_EQ(item.SubstitutionKey(), names[0].SourceName);
            EXPECT_EQ(item.Item.Distance, w.Distance);
            EXPECT_EQ(item.Item.ZoneIndex, w.Zone);
            EXPECT_FLOAT_EQ(item.Item.R, w.R);
            EXPECT_FLOAT_EQ(item.Item.A, w.A);
            EXPECT_FLOAT_EQ(item.Item.Heating.ForwardTemperature, w.Forward);
            EXPECT_FLOAT_EQ(item.Item.Heating.BackwardTemperature, w.Backward);
            EXPECT_FLOAT_EQ(item.Item.Heating.OversideTemperature, w.OtherSide);
            EXPECT_FLOAT_EQ(item.Item.Oversidek, w.OtherK);
            // The file does not set the usage, so it keeps the value of a newly constructed field.
            EXPECT_EQ(item.Item.Usage, FloorHeatingField().Usage);
        }
    }

    // A record cut short names itself and leaves the lists as they were.
    SaldrinDeviceList names;
    SaldrinFloorHeatingList fields;
    const QByteArray bytes = SaldrinFloorHeating();
    // Ten bytes are missing from a final read of 24, so 14 remain. The reported offset is where
    // that read began, 24 before the full length, and not the end of the cut stream.
    MyMemoryStream cut(bytes.left(bytes.size() - 10));
    try {
        ReadSaldrinFloorHeatingFields(cut, 13, names, fields);
        ADD_FAILURE() << "a cut file was read";
    } catch (const Exception &e) {
        // The number counts records, not fields: the failing field is the third, but it lies in
        // record 2.
        EXPECT_TRUE(e.Record().endsWith(QStringLiteral(" 2"))) << e.Record().toStdString();
        // Where the read failed: the skipped tail of the last field.
        EXPECT_EQ(e.Offset(), bytes.size() - 24);
    }
    // The first record was complete, yet its fields are not kept either: a read fills the lists as
    // a whole or not at all.
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(fields.empty());
}

TEST(SaldrinRecordTest, OptionsBlockFollowsTheVersion)
{
    struct Case {
        quint16 Version;
        bool Floor;   // the floor-heating and heat-changer part
        bool RoNu;    // its medium values
    };
    // The parts do not simply grow with the version number: 0x5000 has the floor-heating part
    // while the higher 0x5001 lacks it. A plain "at least" comparison would not reproduce this
    // table.
    for (const Case c : {Case{0x5004, true, true}, Case{0x5000, true, false}, Case{0x5001, false, false},
                         Case{0x4999, false, false}}) {
        SCOPED_TRACE(c.Version);
        TProjektOptions defaults;
        // A medium name and a specific heat of 4000 are set beforehand, so that a value left alone
        // can be told from one overwritten or cleared.
        defaults.FloorHeating.Hydraulic.Medium.MediumType = QStringLiteral("víz");
        defaults.FloorHeating.Hydraulic.Medium.SpecificHeat = 4000;
        TProjektOptions o = defaults;
        const QByteArray bytes = SaldrinOptionsFile(c.Version);
        MyMemoryStream s(bytes);
        EXPECT_EQ(ReadSaldrinOptions(o, s, 10), qint16(c.Version));
        EXPECT_EQ(s.Position(), bytes.size()) << "the whole block and no more";
        EXPECT_FLOAT_EQ(o.Heating.OutSideTemp, -13);
        EXPECT_FLOAT_EQ(o.Heating.InSideTemp, 21);
        EXPECT_EQ(o.Heating.SunShineFlag, 1);
        EXPECT_EQ(o.Heating.FiltMode, 2);
        EXPECT_FLOAT_EQ(o.Heating.Portion, 40);
        EXPECT_FLOAT_EQ(o.Heating.AirChangeFact, 0.6f);
        EXPECT_FLOAT_EQ(o.Building.Height, 3.1f);
        EXPECT_FLOAT_EQ(o.Heating.TransFactor, 0.9f);
        EXPECT_FLOAT_EQ(o.Radiator.CorrectionFactor, 1.1f);
        EXPECT_EQ(o.Radiator.Nearest, 1);
        EXPECT_FLOAT_EQ(o.OneTubeRound.Hydraulic.Medium.ForwardTemperature, 85);
        EXPECT_FLOAT_EQ(o.OneTubeRound.Hydraulic.Medium.BackwardTemperature, 65);
        EXPECT_FLOAT_EQ(o.OneTubeRound.CorrectionFactor, 1.05f);
        EXPECT_FLOAT_EQ(o.OneTubeRound.Hydraulic.AvailablePressure, 15000);
        const TMedium &floor = o.FloorHeating.Hydraulic.Medium;
        const TMedium &was = defaults.FloorHeating.Hydraulic.Medium;
        EXPECT_FLOAT_EQ(floor.ForwardTemperature, c.Floor ? 45 : was.ForwardTemperature);
        EXPECT_FLOAT_EQ(o.FloorHeating.OversideTemperature, c.Floor ? -12 : defaults.FloorHeating.OversideTemperature);
        EXPECT_FLOAT_EQ(o.FloorHeating.Oversidek, c.Floor ? 0.4f : defaults.FloorHeating.Oversidek);
        // When the part is absent, the pressure stays at the 20000 that newly constructed options
        // hold.
        EXPECT_FLOAT_EQ(o.FloorHeating.Hydraulic.AvailablePressure, c.Floor ? 25000 : 20000);
        // Reading the floor part clears the medium name even for 0x5000, where density and
        // specific heat are not in the file and keep their former values.
        EXPECT_EQ(floor.MediumType, c.Floor ? QString() : was.MediumType);
        EXPECT_FLOAT_EQ(floor.Ro, c.RoNu ? 990 : was.Ro);
        EXPECT_FLOAT_EQ(floor.SpecificHeat, c.RoNu ? 4173 : 4000);
        EXPECT_FLOAT_EQ(o.HeatChanger.Hydraulic.Medium.BackwardTemperature,
                        c.Floor ? 50 : defaults.HeatChanger.Hydraulic.Medium.BackwardTemperature);
    }

    // A block cut short raises with the offset and changes nothing.
    TProjektOptions o;
    const QByteArray bytes = SaldrinOptionsFile(0x5004);
    // The cuts range from a single byte to a block lacking just its last byte, so a failure at the
    // very end must also leave the options untouched.
    for (const int cut : {1, 30, 120, int(bytes.size()) - 1}) {
        SCOPED_TRACE(cut);
        MyMemoryStream s(bytes.left(cut));
        try {
            ReadSaldrinOptions(o, s, 10);
            ADD_FAILURE() << "a cut block was read";
        } catch (const Exception &e) {
            EXPECT_GE(e.Offset(), 0);
            EXPECT_LE(e.Offset(), cut);
        }
        // The same options object goes through all the cuts, so a value leaking from one of them
        // would still show in the later rounds.
        EXPECT_FLOAT_EQ(o.Heating.OutSideTemp, TProjektOptions().Heating.OutSideTemp);
    }
}

TEST(SaldrinConversionTest, SeparatorAndNames)
{
    struct Split {
        const char *Text, *Before, *After;
    };
    // The split is at the first separator. Text without one goes entirely to the second half,
    // which is why a substitute lacking "#" becomes a type with an empty family.
    for (const Split c : {Split{"a#b#c", "a", "b#c"}, Split{"abc", "", "abc"}, Split{"#", "", ""}}) {
        const auto [before, after] = SplitAtSeparator(QString::fromUtf8(c.Text));
        EXPECT_EQ(before, QString::fromUtf8(c.Before)) << c.Text;
        EXPECT_EQ(after, QString::fromUtf8(c.After)) << c.Text;
    }

    SaldrinDeviceList items;
    // Names are unique by code and exact spelling: of four additions the second is dropped, while
    // the same name under code 4 and the lower-case one get entries of their own.
    AddSaldrinDeviceName(items, 0, QStringLiteral("R"));
    AddSaldrinDeviceName(items, 0, QStringLiteral("R"));
    AddSaldrinDeviceName(items, 4, QStringLiteral("R"));
    AddSaldrinDeviceName(items, 0, QStringLiteral("r"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Kind, 4);
    EXPECT_EQ(SaldrinCode::CatalogueKind(items[1].Kind), 3);
    EXPECT_EQ(SaldrinCode::CatalogueKind(13), 5);
    // A code without a catalogue gives -1.
    EXPECT_EQ(SaldrinCode::CatalogueKind(14), -1);

    // Rules: the last line of a code and name wins; a line whose code is not
    // a number ends the rules; the type keeps a fourth separator.
    ApplySaldrinRules(items, {QStringLiteral("0#R#Old#1"), QStringLiteral("0#R#Fam#T#x"),
                              QStringLiteral("4#R#Cső#20"), QStringLiteral("x#r#Never#1"),
                              QStringLiteral("0#r#After#1")});
    // The later line for code 0 and "R" replaces "Old#1". Its first two separators end the code
    // and the name, the third divides family "Fam" from type "T#x".
    EXPECT_EQ(items[0].Substitute(), QStringLiteral("Fam#T#x"));
    EXPECT_EQ(items[1].Substitute(), QStringLiteral("Cső#20"));
    // The rule for "r" stands after the line with code "x", where reading stopped, so family and
    // type are both empty.
    EXPECT_EQ(items[2].Substitute(), QStringLiteral("#")) << "no rule: the separator alone";
    // The same name under two codes: the first row's value.
    EXPECT_EQ(MakeSaldrinSubstitutionMap(items).at(QStringLiteral("R")), QStringLiteral("Fam#T#x"));

    // Saving: rules updated in place, new ones appended, the lines after an
    // unreadable one and rules without a family dropped.
    items[2].SetSubstitute(QStringLiteral("New"), QStringLiteral("N1"));
    // Emptying a substitute does not delete its stored rule: the line for code 4 is still in the
    // merged list below.
    items[1].SetSubstitute(QString(), QString());
    // Traced through: the code 4 line stays, "Old#1" becomes "Fam#T#x" in its place, "9#L#" goes
    // for want of a family, "bad#" ends the reading and so loses "5#Kept", and the new rule for
    // "r" is appended.
    EXPECT_EQ(MergeSaldrinRules({QStringLiteral("4#R#Cső#20"), QStringLiteral("0#R#Old#1"), QStringLiteral("9#L#"),
                                 QStringLiteral("bad#"), QStringLiteral("5#Kept#F#T")},
                                items),
              (QStringList{QStringLiteral("4#R#Cső#20"), QStringLiteral("0#R#Fam#T#x"), QStringLiteral("0#r#New#N1")}));

    SaldrinRadiatorItem radiator;
    radiator.ApplySubstitute(QStringLiteral("22 600x1000"));
    EXPECT_EQ(radiator.Item.Family, QString());
    EXPECT_EQ(radiator.Item.Type, QStringLiteral("22 600x1000"));
    SaldrinFloorHeatingItem field;
    field.Item.Type = QStringLiteral("Rendszer");
    field.Item.SurfaceName = QStringLiteral("Parketta");
    EXPECT_EQ(field.SubstitutionKey(), QStringLiteral("Rendszer Parketta"));
    field.ApplySubstitute(QStringLiteral("Padló#Kő"));
    // The key follows the current type and surface name, so after a substitution it no longer
    // equals the Saldrin name. Any lookup by that name has to come first.
    EXPECT_EQ(field.SubstitutionKey(), QStringLiteral("Padló Kő"));

    // The rules file round trip in the 8-bit code page.
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + SaldrinRulesFileName();
    // A rules file that does not exist yet reads as an empty list instead of raising an error.
    EXPECT_TRUE(ReadSaldrinRulesFile(path).isEmpty());
    WriteSaldrinRulesFile(path, {QStringLiteral("4#R#Cső#20")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the line end is visible as CR LF. The letter
    // "ő" must be the single byte F5, not a UTF-8 pair.
    EXPECT_EQ(file.readAll(), QByteArray("4#R#Cs\xF5#20\r\n"));
    EXPECT_EQ(ReadSaldrinRulesFile(path), QStringList{QStringLiteral("4#R#Cső#20")});
}

TEST_F(SaldrinProjectTest, AProjectIsTakenOverWithItsStructuresRoomsAndOptions)
{
    SaldrinProject saldrin(Path(QStringLiteral("lpr")));
    EXPECT_EQ(saldrin.SiblingFileName(QStringLiteral("kr")), Path(QStringLiteral("kr")));
    // A name without an extension is not extended: the result is the bare "kr".
    EXPECT_EQ(SaldrinProject(QStringLiteral("noext")).SiblingFileName(QStringLiteral("kr")), QStringLiteral("kr"));
    // Counted after the fixture's own session, so the difference below belongs to the import
    // alone.
    const qsizetype undo = project.UndoList().size();

    const SaldrinImportResult result = ImportAll(saldrin);
    EXPECT_EQ(result.Structures, 2);
    EXPECT_EQ(result.Rooms, 2);
    EXPECT_TRUE(result.ProjectData);
    EXPECT_TRUE(result.Options);
    EXPECT_EQ(project.UndoList().size(), undo + 1) << "one undo step";
    EXPECT_EQ(Names(ItemCode::Panel), (QStringList{QStringLiteral("A15"), QStringLiteral("K30")}));
    EXPECT_EQ(Names(ItemCode::Room), (QStringList{QStringLiteral("SZ01"), QStringLiteral("SZ02")}));

    // Finding the item makes it current, and both CurrentItemID and LoadFromRecord depend on that;
    // a failed search must stop the test here.
    ASSERT_TRUE(project.FindItem(ItemCode::Room, NoID, QStringLiteral("SZ01")));
    Room room;
    room.SetNameAndID(QStringLiteral("SZ01"), project.CurrentItemID());
    room.LoadFromRecord(project);
    // The radiator without a rule keeps an empty family; the other takes its
    // rule's family and type.
    ASSERT_EQ(room.Radiators.size(), 2u);
    EXPECT_EQ(room.Radiators[0].Family, QStringLiteral("Radiátor Kft. LK"));
    EXPECT_EQ(room.Radiators[0].Type, QStringLiteral("22 600x1000"));
    EXPECT_FLOAT_EQ(room.Radiators[0].CorrectionFactor, 1.1f);
    // Without a rule the substitute is "#", which splits into two empty halves, so the Saldrin
    // type is not carried over either.
    EXPECT_EQ(room.Radiators[1].Family, QString());
    EXPECT_EQ(room.Radiators[1].Type, QString());
    // Import takes items out of the list as it places them, so anything left over would be a
    // radiator whose room was not found.
    EXPECT_TRUE(saldrin.RadiatorItems.empty()) << "every radiator found its room";
    // The fields of the room, with the system chosen for their Saldrin one.
    ASSERT_EQ(room.Fields.size(), 2u);
    for (const FloorHeatingField &field : room.Fields) {
        EXPECT_EQ(field.Type, QStringLiteral("Padló Kft. rendszer"));
        EXPECT_EQ(field.SurfaceName, QStringLiteral("PF 16 esztrich"));
    }
    EXPECT_FLOAT_EQ(room.Fields[0].A, 12);
    EXPECT_EQ(room.Fields[1].ZoneIndex, 1);
    EXPECT_TRUE(saldrin.FloorHeatingItems.empty()) << "every field found its room";

    TProjektData data;
    data.LoadFromProject(project);
    EXPECT_EQ(data.Building, QStringList{QStringLiteral("Kossuth u. 1.")});
    EXPECT_EQ(data.Comment, QStringList{QStringLiteral("Megjegyzés")});
    TProjektOptions stored;
    // The options are checked twice: in the record stored in the project and in the object that
    // was passed to Import.
    ASSERT_TRUE(stored.LoadFromProject(project));
    EXPECT_FLOAT_EQ(stored.Heating.OutSideTemp, -13);
    EXPECT_FLOAT_EQ(options.Heating.OutSideTemp, -13) << "the open project's options follow";

    // Every part's file is read: empty network files bring nothing.
    Write(QStringLiteral("ek"), SaldrinBytes().S(0).S(0).Data());
    Write(QStringLiteral("bov"), SaldrinBytes().S(0).S(0).Data());
    Write(QStringLiteral("ph"), SaldrinBytes().S(0).S(0).Data());
    // No building is needed here because rooms are not among these parts, hence the null pointer.
    const SaldrinImportResult network = saldrin.Import({6, 7, 8, 10}, nullptr, &options, Context());
    EXPECT_EQ(network.NetworkItems, 0);
    EXPECT_TRUE(network.ExistingItems.isEmpty());
    // An import that brings nothing adds no undo step.
    EXPECT_EQ(project.UndoList().size(), undo + 1);
}

TEST_F(SaldrinProjectTest, AProjectWithoutBuildingsGetsOneForTheRooms)
{
    EXPECT_FALSE(SaldrinProject::EnsureBuilding(Context())) << "the project has a building";
    QTemporaryDir other;
    // A second container in a folder of its own, since the fixture's project already has a
    // building.
    TDataModuleForm empty(other.path() + QLatin1Char('/'), QStringLiteral("e.kxp"), true, ContainerKind::Project);
    const ProjectContext context{&empty, &options, nullptr};
    EXPECT_TRUE(SaldrinProject::EnsureBuilding(context));
    // The return value tells whether a building was created, so a repeated call gives false and
    // adds no second one.
    EXPECT_FALSE(SaldrinProject::EnsureBuilding(context));
    BuildingsTable table(context);
    ASSERT_EQ(table.items.size(), 1u);
    EXPECT_EQ(table.items[0].name, QStringLiteral("SALDRIN"));
    // EnsureBuilding closes the session it needs for storing the building.
    EXPECT_FALSE(empty.SessionOpen());
}

TEST_F(SaldrinProjectTest, ADamagedOrForeignFileIsRefusedAndTheProjectIsUnchanged)
{
    struct Case {
        const char *Extension;
        int Cut;           // bytes kept
        const char *Record; // what the message names
    };
    // The lengths are tied to the layout of the sample files. For "hel", 4 + 79 bytes reach the
    // end of the first room and 40 more break off inside the second. A cut before the first
    // record, such as 3 bytes of "ftp", names the part alone.
    const Case cases[] = {
        {"lpr", 100, "Adminisztratív adatok"},
        {"ftp", 3, "Határoló szerkezetek adatbázis"},
        {"ftp", 80, "Határoló szerkezetek adatbázis / szerkezet 2"},
        {"al", 50, "Alapértékek"},
        {"hel", 4 + 79 + 40, "Hőszükséglet számítás / room 2"},
        {"kr", 60, "Kétcsöves radiátorok / radiátor 2"},
        {"ph", 50, "Padlófűtés hőtechnikai méretezések / padlófűtési helyiség 1"},
    };
    // Taken once before the loop, so every refused import is measured against the same starting
    // state.
    const Snapshot before = Take();
    for (const Case &c : cases) {
        // The second operand is a std::string, so this joins text and is no pointer arithmetic.
        SCOPED_TRACE(c.Extension + std::to_string(c.Cut));
        const QString extension = QString::fromLatin1(c.Extension);
        QFile whole(Path(extension));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        whole.close();
        Write(extension, bytes.left(c.Cut));
        // A new object for each case, so that nothing collected from the previous file is carried
        // along.
        SaldrinProject saldrin(Path(QStringLiteral("lpr")));
        try {
            // The whole sequence is inside the try block, so it does not matter whether collecting
            // or importing meets the damage.
            ImportAll(saldrin);
            ADD_FAILURE() << "a damaged file was taken over";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nem vehető át:"))) << e.Message().toStdString();
            EXPECT_EQ(e.Record(), QString::fromUtf8(c.Record));
            // The error names the file that was cut, although the project was opened through its
            // "lpr" file.
            EXPECT_EQ(e.File(), Path(extension));
            EXPECT_GE(e.Offset(), 0);
            EXPECT_LE(e.Offset(), c.Cut);
        }
        EXPECT_TRUE(Take() == before);
        // The failure must not leave a session open, or the next round could not start from the
        // same state.
        EXPECT_FALSE(project.SessionOpen());
        // The whole file is put back; otherwise the next case could stop at this one and name the
        // wrong part.
        Write(extension, bytes);
    }

    // A file that is no Saldrin project: its version is unknown.
    Write(QStringLiteral("lpr"), QByteArray("PK\x03\x04 not ours"));
    SaldrinProject foreign(Path(QStringLiteral("lpr")));
    try {
        ImportAll(foreign);
        ADD_FAILURE() << "a foreign file was taken over";
    } catch (const Exception &e) {
        // The text is compared in full: a foreign file gets its own message, without the prefix
        // used for damaged ones. Offset 0 shows it is refused at its very first value.
        EXPECT_EQ(e.Message(), QStringLiteral("Nem SALDRIN projekt."));
        EXPECT_EQ(e.Record(), QStringLiteral("Adminisztratív adatok"));
        EXPECT_EQ(e.Offset(), 0);
    }
    EXPECT_TRUE(Take() == before);
}
