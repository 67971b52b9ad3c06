// The program's conversion step of an old project's rooms.

#include "ShellTestSupport.h"

#include "core/CheckerItems.h"
#include "main/ProgramHooks.h"
#include "app/startup/ProjectVersion.h"
#include "core/ItemKinds.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/ProgramState.h"
#include "model/rooms/Room.h"

namespace {

// Stores two rooms in a new project, runs the installed UpdateAllRooms step over them and reads
// both back. One room calculates and gets its heating power; the other fails, keeps its stored
// value and is counted in one message and one failure entry.
class RoomConversionTest : public ShellTest {
protected:
    // Hides the base's member of the same name, so the test body reads its messages from this one.
    ScriptedPrompts m_prompts;
};

} // namespace

TEST_F(RoomConversionTest, TheInstalledStepCalculatesTheRoomsAndCountsThoseThatFail)
{
    InstallProgramHooks();
    // The setter returns the steps it replaces, so an empty set is swapped in to read them and the
    // next line puts them back.
    ProjectConversionSteps steps = SetProjectConversionSteps({});
    SetProjectConversionSteps(steps);
    ASSERT_TRUE(steps.UpdateAllRooms);

    TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("r.kxp"), true, ContainerKind::Project);
    Program().Project = &project;
    project.BeginSession(QStringLiteral("setup"));
    for (const auto &[name, pollution] : {std::pair{"Jó", 0}, {"Hibás", 7}}) {
        Room room;
        // In mode 3 the 120 W given below enter the total as they stand: 120 + 210 = 330 W for the
        // first room.
        room.Heating.Filtration.Mode = 3;
        room.Heating.Filtration.Power = 120;
        room.Pollution = qint16(pollution); // 7 lies outside the factor table of the summer load
        Boundary wall;
        wall.Type.Set(0);
        wall.NumOf = 1;
        wall.x = 4;
        wall.y = 3;
        wall.U = 0.5f;
        room.Boundaries.push_back(wall);
        room.SetNameAndID(QString::fromUtf8(name), project.CreateItem(ItemCode::Room, NoID, QString::fromUtf8(name)));
        ASSERT_TRUE(room.SaveToDB(project));
    }
    project.EndSession();

    project.BeginSession(QStringLiteral("convert"));
    steps.UpdateAllRooms(true);
    project.EndSession();
    // Loads into a fresh Room, so the power compared is the one in the project and not a value
    // left in memory.
    const auto power = [&](const char *name) {
        Room room;
        EXPECT_TRUE(project.FindItem(ItemCode::Room, NoID, QString::fromUtf8(name)));
        room.LoadFromRecord(project);
        return room.Heating.Power;
    };
    EXPECT_EQ(power("Jó"), 120 + 210); // 0.5 W/(m2 K) x 12 m2 x 35 K through the wall
    EXPECT_EQ(power("Hibás"), 0) << "kept as stored";
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(m_prompts.Messages[0].Text,
              SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_ROOMSNOTCALCULATED")), {1}));
    EXPECT_EQ(CalcFailures().Entries().size(), 1u);
    // The project is a local of this test, so the program's pointer to it is cleared before it is
    // destroyed.
    Program().Project = nullptr;
}
