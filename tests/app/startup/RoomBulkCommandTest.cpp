// The Tools menu's bulk change of room temperatures from the main window:
// five rooms change in the command's one session and one undo restores them.

#include "ShellTestSupport.h"

#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "ui/rooms/bulk/RoomBulkForms.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Saves a project of five like rooms, opens it in the main window and runs the ChangeTemp command
// with a scripted dialog. Temperatures and heating power are then read back from the project's
// records, so the checks see what was stored and not what a form holds. One undo must bring back
// the old temperature in all five. The names below drive both the writing of the rooms and the
// later checks.
const char *const RoomNames[] = {"Nappali", "Konyha", "Háló", "Fürdő", "Dolgozó"};

class RoomBulkCommandTest : public ShellTest {
protected:
    ~RoomBulkCommandTest() override { m_form.reset(); }

    // A project of five heated rooms at 21 °C, each with one outside wall of
    // 12 m2 at 0.5 W/(m2 K) and 120 W of filtration, -13 °C given outside.
    QString FiveRoomProject()
    {
        const QString file = MakeProject(QStringLiteral("Öt szoba.kxp"));
        // A local container, gone when the function returns. The main window opens the saved file
        // by the path returned.
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("Öt szoba.kxp"), false,
                                ContainerKind::Project);
        project.BeginSession(QStringLiteral("setup"));
        for (const char *name : RoomNames) {
            Room room;
            room.Heating.Temp = 21;
            // With 0 the fixed outside temperature set on the next line applies.
            room.Heating.IsOutSideTempVariable = 0;
            room.Heating.OutSideTemp = -13;
            room.Heating.Filtration.Mode = 3;
            room.Heating.Filtration.Power = 120;
            room.Area = 12;
            room.Height = 3;
            Boundary wall;
            wall.Type.Set(0);
            wall.NumOf = 1;
            // The wall's 4 x 3 gives the 12 m2 of the heat loss; the room's Area is also 12 but is
            // a separate value. At 21 °C the room would need 0.5 x 12 x (21 + 13) + 120 = 324 W,
            // so the 342 W expected later shows that the power was calculated with the new
            // temperature.
            wall.x = 4;
            wall.y = 3;
            wall.U = 0.5f;
            room.Boundaries.push_back(wall);
            const QString n = QString::fromUtf8(name);
            room.SetNameAndID(n, project.CreateItem(ItemCode::Room, NoID, n));
            EXPECT_TRUE(room.SaveToDB(project));
        }
        // The session is ended before saving, so that all five rooms are part of the file.
        project.EndSession();
        project.Save();
        return file;
    }
    Room LoadRoom(const char *name)
    {
        Room room;
        const QString n = QString::fromUtf8(name);
        // The find makes the room the current item, and both the ID and the record read below are
        // taken from it.
        EXPECT_TRUE(Program().Project->FindItem(ItemCode::Room, NoID, n));
        room.SetNameAndID(n, Program().Project->CurrentItemID());
        room.LoadFromRecord(*Program().Project);
        return room;
    }

    std::unique_ptr<TMainForm> m_form;
};

} // namespace

TEST_F(RoomBulkCommandTest, FiveRoomsChangeTheirTemperatureAndOneUndoRestoresThem)
{
    InstallProgramHooks();
    PrepareDatabases();
    const QString file = FiveRoomProject();
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->FormCreate({file, QStringLiteral("/N")}));
    ASSERT_NE(Program().Project, nullptr);
    // Counted after the project is open, so that the later check measures what the command alone
    // adds.
    const qsizetype undoBefore = Program().Project->UndoList().size();

    int shown = 0;
    {
        ScopedModalRunner runner([&shown](QDialog &dialog) {
            auto *form = dynamic_cast<TChangeTempForm *>(&dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(IDCANCEL);
            ++shown;
            // Nothing is selected by the test: it relies on the dialog starting with all rooms
            // chosen.
            EXPECT_TRUE(form->AllButton->isChecked());
            // Just the winter temperature is typed.
            form->InWinter->setText(QStringLiteral("24"));
            form->OK->click();
            return form->result();
        });
        m_form->findChild<QAction *>(QStringLiteral("ChangeTemp"))->trigger();
    }
    EXPECT_EQ(shown, 1);
    // 0.5 x 12 x (24 + 13) + 120 = 342 W in every room.
    for (const char *name : RoomNames) {
        const Room room = LoadRoom(name);
        EXPECT_FLOAT_EQ(room.Heating.Temp, 24) << name;
        EXPECT_FLOAT_EQ(room.Heating.Power, 342) << name;
    }
    // Five rooms were changed but the list may grow by one entry, which is what makes a single
    // undo enough.
    ASSERT_EQ(Program().Project->UndoList().size(), undoBefore + 1);
    EXPECT_EQ(Program().Project->UndoList().first().Name, Tr(QStringLiteral("IDS_SSCHANGETEMPERATURES")));

    // Called once. The loop after it loads each room anew, so a room left at 24 °C would be
    // reported by name.
    ASSERT_TRUE(Program().Project->Undo());
    for (const char *name : RoomNames)
        EXPECT_FLOAT_EQ(LoadRoom(name).Heating.Temp, 21) << name;
}
