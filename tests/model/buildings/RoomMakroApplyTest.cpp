// A stored template applied to chosen rooms of a project: one change
// session, which one undo takes back.

#include "BuildingProject.h"

#include "model/buildings/RoomMakroApply.h"
#include "model/rooms/RoomMakro.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/ProjektOptions.h"

namespace {

// Rooms are compared as the raw bytes of their records, so a change to any stored field is caught,
// including fields that no assertion names.
class RoomMakroApplyTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    QByteArray StoredRoom(const QString &name)
    {
        // Selects the record that ReadCurrentItem then reads; the two calls belong together.
        EXPECT_TRUE(data.project.FindItem(ItemCode::Room, NoID, name));
        MyMemoryStream s;
        data.project.ReadCurrentItem(s);
        return s.Data();
    }
    Building LoadedBuilding(const QString &name) { return data.Load(name); }

    BuildingProject data;
    TProjektOptions options;
};

// Builds a room with values the template has to replace: another air change mode, an air volume of
// 33 that does not follow from the area, and a 250 W gain. The volume follows the area, for
// example 20 x 2.8 = 56.
Room SizedRoom(float area, float temp)
{
    Room room;
    room.Area = area;
    room.Height = 2.8f;
    room.CalculatedVolume = area * 2.8f;
    room.Heating.Temp = temp;
    room.Heating.Filtration.Mode = 0;
    room.Heating.Filtration.AirChangeFact = 0.5f;
    room.Heating.Filtration.AirVolume = 33;
    OtherCoolingPower old;
    old.Power = 250;
    old.Working = 0xF;
    room.Other.push_back(old);
    return room;
}

} // namespace

TEST_F(RoomMakroApplyTest, ThreeRoomsChangeInOneSessionThatUndoTakesBack)
{
    const qint32 house = data.AddBuilding(QStringLiteral("Ház"), NoID);
    // The first three rooms get the template. The last one is in the same building but is not
    // chosen, and serves as the control.
    const struct {
        const char *name;
        float area;
    } rooms[] = {{"Iroda 1", 12}, {"Iroda 2", 20}, {"Iroda 3", 31.5f}, {"Raktár", 40}};
    for (const auto &r : rooms) {
        Room room = SizedRoom(r.area, 18);
        room.BuildingRefID = house;
        // The records must already hold calculated results, since the expected rooms are built
        // from them later.
        ASSERT_TRUE(room.Calculate(&options));
        data.AddRoom(QString::fromUtf8(r.name), room);
    }
    const ProjectContext context{&data.project, &options, nullptr};
    // The building's first calculation in an opened project brings its rooms
    // up to date; that is not the template's doing.
    RecalculateBuildings(context);
    QList<QByteArray> before;
    for (const auto &r : rooms)
        before << StoredRoom(QString::fromUtf8(r.name));
    const float houseBefore = LoadedBuilding(QStringLiteral("Ház")).HeatingPower;

    TRoomMakro makro;
    // The flags decide which of the template's single values are applied. The gains have no flag
    // here and are applied nevertheless.
    makro.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::FiltrationPart;
    makro.HeatingTemp = 22;
    makro.CoolingTemp = 23; // not marked: left alone
    makro.FiltrationMode = 2;
    makro.SpecificValue = 3; // m3/h per m2
    makro.AirTemp = -15;
    makro.IsAirTempVariable = 1;
    ManPowerMakro people;
    people.SpecificValue = 0.1f;
    people.Working = 0x00FFFF00;
    makro.Occupants.push_back(people);

    QList<Reference> chosen;
    // Both IDs are left as NoID, so the rooms have to be found by their names.
    for (int i = 0; i < 3; ++i)
        chosen.append({quint16(ItemCode::Room), QString::fromUtf8(rooms[i].name), NoID, NoID, 0});
    const int sessions = data.project.UndoList().size();
    const RoomBulkResult result = ApplyRoomMakro(makro, chosen, context, QStringLiteral("Makró"));
    EXPECT_EQ(result.Changed, 3);
    EXPECT_TRUE(result.Failed.isEmpty());
    EXPECT_EQ(result.BuildingFailures, 0);
    EXPECT_EQ(data.project.UndoList().size(), sessions + 1);

    // Each stored room is the room as it was with exactly the template's
    // changes: the winter temperature, the mode and its air volume, the air
    // temperature block, and the gains replaced by people for its area.
    const int persons[] = {1, 2, 3}; // floor(0.1 A + 0.5)
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rooms[i].name);
        Room expected(&options);
        {
            MyMemoryStream stored(before[i]);
            qint16 version = 0;
            // A record starts with its version number, which has to be read first because Load
            // needs it to read the rest.
            StreamReadShort(stored, version);
            ASSERT_TRUE(expected.Load(stored, version));
        }
        expected.Heating.Temp = 22;
        expected.Heating.Filtration.Mode = 2;
        // The template's value is per square metre and the product is rounded: 3 x 12 gives 36, 3
        // x 20 gives 60, and 3 x 31.5 = 94.5 becomes 95.
        expected.Heating.Filtration.AirVolume = std::floor(3 * rooms[i].area + 0.5f);
        expected.Heating.Filtration.IsAirTempVariable = 1;
        expected.Heating.Filtration.AirTemp = -15;
        // These fields, down to the additional air change, are reset to neutral values when the
        // filtration part is applied, although the template sets none of them itself.
        expected.Heating.IsAirTempCorr = 0;
        expected.Heating.AirTempCorr = 1;
        expected.Heating.Isn50 = 0;
        expected.Heating.n50eFactor = 0;
        expected.Heating.n50Epsilon = 1;
        expected.Heating.PlusInfiltration = 0;
        expected.Heating.PlusAirChangeFact = 0;
        // The old 250 W gain goes even though the template has no entry of that kind: its gains
        // replace the room's whole set and are not added to it.
        expected.Other.clear();
        ManPower man;
        man.NumOfMans = qint16(persons[i]);
        man.Working = 0x00FFFF00;
        expected.Occupants.push_back(man);
        // The changes above alter the inputs only. Without a new calculation the results in the
        // expected bytes would still be those of the old room.
        ASSERT_TRUE(expected.Calculate(&options));
        MyMemoryStream s;
        // With true the output has the same layout as the stored record, the leading version
        // included, so the two can be compared byte for byte.
        expected.Save(s, true);
        EXPECT_EQ(StoredRoom(QString::fromUtf8(rooms[i].name)), s.Data());
    }
    EXPECT_EQ(StoredRoom(QStringLiteral("Raktár")), before[3]);
    // The building summed its changed rooms.
    EXPECT_NE(LoadedBuilding(QStringLiteral("Ház")).HeatingPower, houseBefore);

    ASSERT_TRUE(data.project.Undo());
    // Runs over all four rooms, so the undo is also shown to leave the control room as it was.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StoredRoom(QString::fromUtf8(rooms[i].name)), before[i]) << rooms[i].name;
    EXPECT_FLOAT_EQ(LoadedBuilding(QStringLiteral("Ház")).HeatingPower, houseBefore);
}

TEST_F(RoomMakroApplyTest, AStoredTemplateIsFoundByItsName)
{
    TRoomMakro stored;
    stored.PartFlags = TRoomMakro::CoolingTempPart;
    stored.CoolingTemp = 24;
    OtherCoolingPowerMakro server;
    server.SpecificValue = 15;
    server.Working = 0x00FFFFFF;
    stored.Other.push_back(server);
    {
        // The inner block ends the session before the template is looked up and applied.
        SessionScope session(data.project, QStringLiteral("store"));
        const qint32 id = data.project.CreateItem(ItemCode::RoomMakro, NoID, QStringLiteral("Szerverterem"));
        // The ID exists only once CreateItem has made the item, so the template is named and saved
        // after that.
        stored.SetNameAndID(QStringLiteral("Szerverterem"), id);
        stored.SaveToDB(data.project);
    }
    const ProjectContext context{&data.project, &options, nullptr};
    Room room = SizedRoom(10, 20);
    ASSERT_TRUE(ApplyProjectRoomMakro(room, QStringLiteral("Szerverterem"), context));
    EXPECT_FLOAT_EQ(room.CoolingTemp, 24);
    ASSERT_EQ(room.Other.size(), 1u);
    // 15 per square metre x 10 m2 = 150. The template's entry has taken the place of the room's
    // 250 W.
    EXPECT_FLOAT_EQ(room.Other[0].Power, 150);
    // The heating temperature is not among the marked parts and keeps the room's own value.
    EXPECT_FLOAT_EQ(room.Heating.Temp, 20);

    Room other = SizedRoom(10, 20);
    // An unknown name is reported by the return value, and the room keeps its gains.
    EXPECT_FALSE(ApplyProjectRoomMakro(other, QStringLiteral("Nincs ilyen"), context));
    EXPECT_EQ(other.Other.size(), 1u); // untouched
    EXPECT_FLOAT_EQ(other.Other[0].Power, 250);
}
