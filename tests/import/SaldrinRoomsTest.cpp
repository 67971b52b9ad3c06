// The rooms of a Saldrin project: read, given their radiators and fields,
// stored under their names; the wizard's lists let go of what a stored room
// took.

#include "import/SaldrinRooms.h"
#include "SaldrinTestSupport.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "model/buildings/BuildingsTable.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

namespace {

// Feeds hand-made byte images to ImportSaldrinRooms and checks the stored rooms, the two emitter
// lists and the messages. The constructor opens a project holding one building; Import reads bytes
// for that building inside a session, and LoadRoom fetches a room back from the project. The
// emitter lists are shared with the import, which removes what a stored room took, so a later
// Import in the same test starts from what the earlier one left. SaldrinFile builds the images,
// and its count is independent of the rooms added.
class SaldrinRoomsTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so dir must stay declared before project: its
    // path is used here, and on destruction the project goes before the directory is removed.
    SaldrinRoomsTest() : project(dir.path() + QLatin1Char('/'), QStringLiteral("s.kxp"), true, ContainerKind::Project)
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_DATAREADERROR", "Adatolvasási hiba"},
                   {"IDS_SALDRINREADERROR", "Csonka SALDRIN fájl:"},
                   {"IDS_SALDRINROOMEXISTS", "Már van ilyen helyiség: %s"}});
        langs.Install();
        project.BeginSession(QStringLiteral("setup"));
        Building b;
        b.Compass = 90;
        buildingID = project.CreateItem(ItemCode::Building, NoID, QStringLiteral("A"));
        // The ID comes from CreateItem, so the item has to exist before the building can be saved
        // under it.
        b.SetNameAndID(QStringLiteral("A"), buildingID);
        b.SaveToDB(project);
        project.EndSession();
    }

    ProjectContext Context() { return {&project, nullptr, nullptr}; }
    void AddRoom(const QString &name, float temp)
    {
        project.BeginSession(QStringLiteral("add"));
        Room room;
        room.Heating.Temp = temp;
        room.SetNameAndID(name, project.CreateItem(ItemCode::Room, NoID, name));
        room.SaveToDB(project);
        project.EndSession();
    }
    // FindItem makes the found item current, and both the ID and the loaded record come from that
    // position, so no other lookup may come between. A name not found at the top level gives null.
    std::unique_ptr<Room> LoadRoom(const QString &name)
    {
        if (!project.FindItem(ItemCode::Room, NoID, name))
            return nullptr;
        auto room = std::make_unique<Room>();
        room->SetNameAndID(name, project.CurrentItemID());
        room->LoadFromRecord(project);
        return room;
    }
    SaldrinRoomsResult Import(const QByteArray &bytes)
    {
        BuildingsTable table(Context());
        MyMemoryStream stream(bytes);
        project.BeginSession(QStringLiteral("import"));
        // Ends the session also when the import throws. Without it the next Import in the
        // truncation test would begin a session while the former one was still open.
        struct End {
            TDataModuleForm &p;
            ~End() { p.EndSession(); }
        } end{project};
        return ImportSaldrinRooms(stream, table.items.at(0), radiators, fields, Context());
    }

    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TDataModuleForm project;
    qint32 buildingID = NoID;
    SaldrinRadiatorList radiators;
    SaldrinFloorHeatingList fields;
};

// The room records of a file: an ignored int16, the count, then each room.
class SaldrinFile {
public:
    explicit SaldrinFile(qint16 count)
    {
        StreamWriteShort(m_s, 7);
        StreamWriteShort(m_s, count);
    }
    // Writes width + 1 bytes: the text cut to width, then zeros, so at least one zero ends the
    // field. "Iroda" at width 8 becomes 5 characters and 4 zeros.
    SaldrinFile &Text(const QByteArray &text, int width)
    {
        QByteArray field = text.left(width);
        field.append(QByteArray(width + 1 - field.size(), '\0'));
        m_s.WriteBuffer(field.constData(), field.size());
        return *this;
    }
    SaldrinFile &F(float v)
    {
        StreamWriteFloat(m_s, v);
        return *this;
    }
    // A room of 22 °C, 16 m2, mode 0 at 0.5 1/h, without boundaries.
    SaldrinFile &Room(const QByteArray &name, float water)
    {
        Text(name, 4).Text("Iroda", 8).F(0).F(0).F(0).F(22).F(16).F(2.8f).F(1);
        const quint8 flags = 0;
        m_s.WriteBuffer(&flags, 1);
        StreamWriteShort(m_s, 0);
        F(0.5f).F(-15).F(0).F(0).F(0).F(0).F(0).F(water);
        StreamWriteShort(m_s, 0);
        return *this;
    }
    QByteArray Data() const { return m_s.Data(); }

private:
    MyMemoryStream m_s;
};

// The hydraulic bytes carry a pipe type, so a test can tell whether the import changed just the
// temperatures or replaced the whole record.
SaldrinRadiatorItem RadiatorOf(const QString &room, const QString &name)
{
    SaldrinRadiatorItem item;
    item.RoomName = room;
    item.Item.Name = name;
    item.Item.Type = QStringLiteral("22K 600x1000");
    THydraulic hydraulic;
    hydraulic.Tube.Type = QStringLiteral("Acélcső");
    MyMemoryStream s;
    hydraulic.WriteToStream(s);
    item.Item.HydraulicBytes = s.Data();
    return item;
}

SaldrinFloorHeatingItem FieldOf(const QString &room, float area)
{
    SaldrinFloorHeatingItem item;
    item.RoomName = room;
    item.Item.A = area;
    return item;
}

// Reads with the version stored in the radiator, as bytes and version belong together. A failed
// read is reported but does not stop the test.
THydraulic HydraulicOf(const Radiator &radiator)
{
    THydraulic hydraulic;
    MyMemoryStream s(radiator.HydraulicBytes);
    EXPECT_TRUE(hydraulic.ReadFromStream(s, radiator.HydraulicVersion));
    return hydraulic;
}

QStringList RoomsOf(const SaldrinRadiatorList &list)
{
    QStringList names;
    for (const SaldrinRadiatorItem &item : list)
        names << item.RoomName + QLatin1Char('/') + item.Item.Name;
    return names;
}

} // namespace

// Four cases in one import: a new room, a name already taken, a radiator whose room is not in the
// file (SZ09), and two radiators of SZ01 that are not neighbours in the list.
TEST_F(SaldrinRoomsTest, RoomsTakeTheirEmittersAndATakenNameIsReported)
{
    // 18 degrees differs from the 22 in the file, so an overwritten room would show.
    AddRoom(QStringLiteral("SZ02"), 18);
    radiators = {RadiatorOf("SZ01", "R1"), RadiatorOf("SZ02", "R2"), RadiatorOf("SZ09", "R9"),
                 RadiatorOf("SZ01", "R3")};
    fields = {FieldOf("SZ02", 8), FieldOf("SZ01", 12)};
    const SaldrinRoomsResult result = Import(SaldrinFile(2).Room("SZ01", 70).Room("SZ02", 55).Data());

    EXPECT_EQ(result.Stored, 1);
    EXPECT_EQ(result.Existing, QStringList{QStringLiteral("SZ02")});
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Már van ilyen helyiség: SZ02"));
    // What the stored room took is gone from the lists; the rest stays.
    EXPECT_EQ(RoomsOf(radiators), (QStringList{"SZ02/R2", "SZ09/R9"}));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.front().RoomName, QStringLiteral("SZ02"));

    const std::unique_ptr<Room> room = LoadRoom(QStringLiteral("SZ01"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->BuildingRefID, buildingID);
    EXPECT_EQ(room->Compass, 90) << "the building's site values";
    EXPECT_EQ(room->CalcFlags, Room::CalcHeating);
    EXPECT_FLOAT_EQ(room->Heating.Temp, 22);
    EXPECT_FLOAT_EQ(room->Heating.Filtration.AirChangeFact, 0.5f);
    ASSERT_EQ(room->Radiators.size(), 2u);
    EXPECT_EQ(room->Radiators[0].Name, QStringLiteral("R1"));
    EXPECT_EQ(room->Radiators[1].Name, QStringLiteral("R3"));
    for (const Radiator &r : room->Radiators) {
        const THydraulic h = HydraulicOf(r);
        EXPECT_FLOAT_EQ(h.Modes[0].Medium.ForwardTemperature, 80);
        EXPECT_FLOAT_EQ(h.Modes[0].Medium.BackwardTemperature, 60);
        EXPECT_EQ(h.Tube.Type, QStringLiteral("Acélcső")) << "the rest of the hydraulic data stays";
    }
    ASSERT_EQ(room->Fields.size(), 1u);
    EXPECT_FLOAT_EQ(room->Fields[0].A, 12);
    // The room of that name already there is left as it was.
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("SZ02"))->Heating.Temp, 18);
    EXPECT_TRUE(LoadRoom(QStringLiteral("SZ02"))->Radiators.empty());
}

// The first room is complete when the second breaks off, so storing has to happen room by room
// rather than at the end.
TEST_F(SaldrinRoomsTest, ATruncatedFileFailsWithAMessageAndKeepsTheRoomsBefore)
{
    radiators = {RadiatorOf("SZ01", "R1"), RadiatorOf("SZ02", "R2")};
    const QByteArray whole = SaldrinFile(2).Room("SZ01", 70).Room("SZ02", 55).Data();
    try {
        // The last 6 bytes are the second room's water float and its closing int16, so the cut
        // falls inside room 2.
        Import(whole.left(whole.size() - 6));
        ADD_FAILURE() << "a cut file was read to its end";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Csonka SALDRIN fájl:"))) << e.Message().toStdString();
        EXPECT_GT(e.Offset(), 0);
        EXPECT_TRUE(e.Text().contains(QStringLiteral("room 2")));
    }
    EXPECT_TRUE(LoadRoom(QStringLiteral("SZ01")));
    EXPECT_FALSE(LoadRoom(QStringLiteral("SZ02")));
    // R1 left the list with the stored SZ01, while R2 still waits for a room that was not stored.
    EXPECT_EQ(RoomsOf(radiators), QStringList{QStringLiteral("SZ02/R2")});

    // A count that promises more rooms than the file holds, and a file too
    // short for its count.
    EXPECT_THROW(Import(SaldrinFile(3).Room("SZ03", 60).Data()), Exception);
    EXPECT_TRUE(LoadRoom(QStringLiteral("SZ03")));
    // One byte does not even fill the leading int16.
    EXPECT_THROW(Import(QByteArray("\x07", 1)), Exception);
    // No rooms at all, or a negative count: nothing.
    EXPECT_EQ(Import(SaldrinFile(0).Data()).Stored, 0);
    EXPECT_EQ(Import(SaldrinFile(-4).Data()).Stored, 0);
}
