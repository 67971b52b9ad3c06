// A room's building link, the pass over all rooms after a conversion, and
// the change step every bulk change of rooms takes.

#include "model/buildings/BuildingsTable.h"
#include "model/buildings/RoomBulkChange.h"

#include "BuildingProject.h"

#include "core/CheckerItems.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "model/rooms/Room.h"
#include "model/rooms/WallRoom.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh project. Assertions on stored rooms go through LoadRoom, which reads the
// record back, so they see what was written and not the object a test still holds.
class RoomBuildingLinkTest : public ::testing::Test {
protected:
    // Declared before the project, so it is constructed first and destroyed last: the project
    // lives wholly inside this state.
    ScopedProgramState m_state;
    BuildingProject p;

    ProjectContext Context() { return {&p.project, nullptr, nullptr}; }

    // 354 W: 0.4 W/(m2 K) x 15 m2 x 34 K + 150 W.
    static Room WallRoomOf(qint32 buildingID)
    {
        // A rise of 34 K at 21 degrees puts the cold side at -13. At 25 degrees the rise is 38 K,
        // and the wall then takes 0.4 x 15 x 38 = 228 W, the figure the bulk change tests expect.
        Room room = WallRoom(21, 18, 15, 0.4f, 150);
        room.BuildingRefID = buildingID;
        return room;
    }
    Room LoadRoom(const QString &name)
    {
        Room room;
        // FindItem makes the record the project's current item, and both the ID and the load below
        // depend on that, so no other lookup may come between them. A missing name is only
        // reported here; the method runs on, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(p.project.FindItem(ItemCode::Room, NoID, name));
        room.SetNameAndID(name, p.project.CurrentItemID());
        room.LoadFromRecord(p.project);
        return room;
    }
    QList<Reference> RoomRefs()
    {
        QList<Reference> rooms;
        p.project.ListItems(ItemCode::Room, rooms);
        return rooms;
    }
};

// The six values all differ, so a value copied into the wrong field of the room shows up in the
// assertions.
Building SiteBuilding()
{
    Building b;
    b.Pollution = 2;
    b.WallMassMode = 0;
    b.Compass = 45;
    b.n50 = 3.5f;
    b.Earthfg1 = 1.2f;
    b.EarthGw = 1.15f;
    return b;
}

} // namespace

TEST_F(RoomBuildingLinkTest, TheBuildingRowGivesIDNameAndSiteValues)
{
    Building site = SiteBuilding();
    const qint32 a = p.AddBuilding(QStringLiteral("A épület"), site);
    BuildingsTable table(Context());
    ASSERT_EQ(table.count(), 1);
    Room room;
    room.SetBuilding(table.items[0]);
    EXPECT_EQ(room.BuildingRefID, a);
    EXPECT_EQ(room.Pollution, 2);
    EXPECT_EQ(room.WallMassMode, 0);
    EXPECT_EQ(room.Compass, 45);
    EXPECT_FLOAT_EQ(room.Heating.n50, 3.5f);
    EXPECT_FLOAT_EQ(room.Heating.Earthfg1, 1.2f);
    EXPECT_FLOAT_EQ(room.Heating.EarthGw, 1.15f);

    room.UpdateBuildingName(table);
    EXPECT_EQ(room.BuildingName, QStringLiteral("A épület"));
    // 777 is no row of the table. The ID is accepted all the same, since the call is given no
    // table to check it against.
    EXPECT_TRUE(room.SetBuildingID(777));
    EXPECT_EQ(room.Pollution, 2) << "the move changes the ID only";
    room.UpdateBuildingName(table);
    EXPECT_EQ(room.BuildingName, QStringLiteral("A épület")) << "no row of that ID: unchanged";
    room.BuildingRefID = NoID;
    // A name that no building has, so that either clearing it or filling it from a row would be
    // noticed when the room has no link.
    room.BuildingName = QStringLiteral("x");
    room.UpdateBuildingName(table);
    EXPECT_EQ(room.BuildingName, QStringLiteral("x"));
}

TEST_F(RoomBuildingLinkTest, AddReferenceOnceListsEachBuildingOnce)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), NoID);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), NoID);
    QList<Reference> list;
    Room one, two, three, lost, none;
    one.BuildingRefID = a;
    two.BuildingRefID = a;
    three.BuildingRefID = b;
    lost.BuildingRefID = 4242;
    // The order matters: the room with an unknown ID and the room with no link stand between the
    // hits. The first room adds A, the second finds it already listed, the next two add nothing
    // and the last adds B, which leaves two entries in order of first use.
    for (const Room *room : {&one, &two, &lost, &none, &three})
        room->AddReferenceOnce(p.project, list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].ID, a);
    EXPECT_EQ(list[0].Name, QStringLiteral("A"));
    EXPECT_EQ(list[1].ID, b);
}

TEST_F(RoomBuildingLinkTest, TheConversionPassKeepsARoomThatFails)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), NoID);
    Room good = WallRoomOf(a);
    p.AddRoom(QStringLiteral("Jó"), good);
    Room bad = WallRoomOf(a);
    // Differs from the 354 W a calculation would give, so an overwritten result cannot pass
    // unnoticed.
    bad.Heating.Power = 1234; // its stored result
    bad.Pollution = 7;        // outside the factor table: the calculation stops
    p.AddRoom(QStringLiteral("Hibás"), bad);
    Room badBefore = LoadRoom(QStringLiteral("Hibás"));
    // The reference bytes come from the record as read back, not from the object given to AddRoom.
    // Both sides of the later comparison must be saved with the same second argument.
    const QByteArray stored = [&] {
        MyMemoryStream s;
        badBefore.Save(s, false);
        return s.Data();
    }();

    // UpdateAllRooms runs in a session that its caller opens and closes, unlike ChangeRooms, which
    // makes its own.
    p.project.BeginSession(QStringLiteral("conversion"));
    BuildingsTable table(Context());
    const RoomUpdateResult result = table.UpdateAllRooms(true);
    p.project.EndSession();
    EXPECT_EQ(result.Stored, 1);
    ASSERT_EQ(result.Failed.size(), 1);
    // An entry in Failed is the room's name, a colon and the message.
    EXPECT_TRUE(result.Failed[0].startsWith(QStringLiteral("Hibás: ")));
    EXPECT_EQ(LoadRoom(QStringLiteral("Jó")).Heating.Power, 354);
    Room badAfter = LoadRoom(QStringLiteral("Hibás"));
    MyMemoryStream s;
    badAfter.Save(s, false);
    EXPECT_EQ(s.Data(), stored) << "the failed room keeps its record";
    bool listed = false;
    for (const CheckerCalcFailure &f : CalcFailures().Entries())
        listed |= f.Name == QStringLiteral("Hibás") && !f.Message.isEmpty();
    EXPECT_TRUE(listed) << "the checker lists it";
}

TEST_F(RoomBuildingLinkTest, TheConversionPassWithoutCalculationTakesTheBuildingsData)
{
    Building site = SiteBuilding();
    const qint32 a = p.AddBuilding(QStringLiteral("A"), site);
    p.AddRoom(QStringLiteral("R1"), a);
    p.AddRoom(QStringLiteral("R2"), 999); // no such building: unchanged
    p.project.BeginSession(QStringLiteral("conversion"));
    BuildingsTable table(Context());
    const RoomUpdateResult result = table.UpdateAllRooms(false);
    p.project.EndSession();
    // R2 counts as stored too: an unknown building leaves the room's data alone but is not a
    // failure.
    EXPECT_EQ(result.Stored, 2);
    EXPECT_TRUE(result.Failed.isEmpty());
    EXPECT_EQ(LoadRoom(QStringLiteral("R1")).Compass, 45);
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R1")).Heating.n50, 3.5f);
    EXPECT_EQ(LoadRoom(QStringLiteral("R2")).Compass, 0);
    EXPECT_EQ(LoadRoom(QStringLiteral("R2")).BuildingRefID, 999);
}

TEST_F(RoomBuildingLinkTest, ABulkChangeIsOneSessionThatUndoReverts)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), NoID);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), NoID);
    // Only the first element names std::pair. The list's element type is deduced from it, and the
    // other braces are converted to that type.
    for (const auto &[name, building] : {std::pair{"R1", a}, {"R2", a}, {"R3", b}}) {
        Room room = WallRoomOf(building);
        p.AddRoom(QString::fromUtf8(name), room);
    }
    Room failing = WallRoomOf(b);
    // Stops the calculation after the callback has already changed the room in memory, which is
    // the case where a half-done change could reach the record.
    failing.Pollution = 7;
    p.AddRoom(QStringLiteral("R4"), failing);
    const QByteArray r4Before = [&] {
        MyMemoryStream s;
        Room r = LoadRoom(QStringLiteral("R4"));
        r.Save(s, false);
        return s.Data();
    }();
    // Counted after the setup, so that undo entries left by adding buildings and rooms do not
    // matter.
    const qsizetype undoBefore = p.project.UndoList().size();

    int calls = 0;
    const RoomBulkResult result = ChangeRooms(Context(), RoomRefs(), QStringLiteral("Hőmérsékletek"), [&](Room &room) {
        ++calls;
        if (room.GetName() == QStringLiteral("R2"))
            return false; // nothing to change in this one
        room.Heating.Temp = 25; // 38 K: 228 W through the wall
        return true;
    });
    EXPECT_EQ(calls, 4);
    // R1 and R3 are changed and stored. R2 was declined by the callback and counts neither as
    // changed nor as failed; R4 was changed in memory but its calculation failed.
    EXPECT_EQ(result.Changed, 2);
    ASSERT_EQ(result.Failed.size(), 1);
    EXPECT_TRUE(result.Failed[0].startsWith(QStringLiteral("R4: ")));
    EXPECT_EQ(p.project.UndoList().size(), undoBefore + 1);
    QString caption;
    ASSERT_TRUE(p.project.UndoCaption(caption));
    EXPECT_EQ(caption, QStringLiteral("Hőmérsékletek"));
    EXPECT_EQ(LoadRoom(QStringLiteral("R1")).Heating.Power, 228 + 150);
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R2")).Heating.Temp, 21);
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R4")).Heating.Temp, 21) << "a room that fails is not stored";
    // Both buildings of the changed rooms were recalculated in the session:
    // they now hold their rooms' sums.
    EXPECT_GT(p.Load(QStringLiteral("A")).HeatingPower, 0);
    EXPECT_GT(p.Load(QStringLiteral("B")).HeatingPower, 0);

    ASSERT_TRUE(p.project.Undo());
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R1")).Heating.Temp, 21);
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R3")).Heating.Temp, 21);
    // The building had no heating power before the change, so 0 shows that its recalculation
    // belongs to the same undo step as the rooms.
    EXPECT_EQ(p.Load(QStringLiteral("A")).HeatingPower, 0);
    MyMemoryStream s;
    Room r4 = LoadRoom(QStringLiteral("R4"));
    r4.Save(s, false);
    EXPECT_EQ(s.Data(), r4Before);
}

TEST_F(RoomBuildingLinkTest, ABulkChangeThatStopsSaysWhatItDidAndWhatNot)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), NoID);
    for (const char *name : {"R1", "R2", "R3"}) {
        Room room = WallRoomOf(a);
        p.AddRoom(QString::fromUtf8(name), room);
    }
    // An exception thrown by the callback ends the whole pass. That differs from a room whose
    // calculation fails, which goes into Failed while the remaining rooms are still visited.
    const RoomBulkResult result = ChangeRooms(Context(), RoomRefs(), QStringLiteral("Hőmérsékletek"), [](Room &room) {
        if (room.GetName() == QStringLiteral("R2"))
            throw Exception(QStringLiteral("írási hiba"));
        room.Heating.Temp = 25;
        return true;
    });
    EXPECT_EQ(result.ChangedRooms, QStringList{QStringLiteral("R1")});
    // The room at which the pass stopped is listed as not reached, together with those after it,
    // so ChangedRooms and NotReached here cover all three rooms.
    EXPECT_EQ(result.NotReached, (QStringList{QStringLiteral("R2"), QStringLiteral("R3")}));
    EXPECT_EQ(result.StoppedBy, QStringLiteral("írási hiba"));
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(LoadRoom(QStringLiteral("R1")).Heating.Power, 228 + 150) << "what was stored stays stored";
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R3")).Heating.Temp, 21);
    EXPECT_GT(p.Load(QStringLiteral("A")).HeatingPower, 0) << "the changed room's building is still recalculated";
    ASSERT_TRUE(p.project.Undo());
    EXPECT_FLOAT_EQ(LoadRoom(QStringLiteral("R1")).Heating.Temp, 21) << "and one undo takes it back";
}
