// The main window's options commands with the real dialogs: a new rule set
// in the project options recalculates the buildings under it, and the
// program options survive a restart.

#include "ShellTestSupport.h"

#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "core/ItemKinds.h"
#include "model/buildings/Building.h"
#include "model/buildings/DegreeHours.h"
#include "model/rooms/Room.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "ui/options/ProgramOptionsForm.h"
#include "ui/options/ProjektOptionsForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Two tests trigger option actions of a real main window and then judge the result by what was
// stored, not just by the object in memory. StartWithProject has to run first, since it puts the
// project and its options into Program(), which the other steps use. A ScopedModalRunner plays the
// user: its callback fills in the dialog while the action's trigger call is still running. The
// rule set test also needs AddHouse, so that there is a building to recalculate.
class OptionsCommandsTest : public ShellTest {
protected:
    // Destroys the window while m_prompts and the base fixture still exist.
    ~OptionsCommandsTest() override { m_form.reset(); }

    void StartWithProject()
    {
        InstallProgramHooks();
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({QStringLiteral("/N")}));
        m_form->OpenProjectFile(MakeProject(QStringLiteral("Normák.kxp")), false);
        ASSERT_NE(Program().Project, nullptr);
        ASSERT_NE(Program().ProjektOptions, nullptr);
    }
    // A building whose degree hours follow the rule set, with one heated room.
    void AddHouse()
    {
        TDataModuleForm &project = *Program().Project;
        project.BeginSession(QStringLiteral("setup"));
        Building house;
        house.HCalcMode = 2;
        // The ID from CreateItem goes into the house before it is saved; the room below refers to
        // it, so the house comes first.
        house.SetNameAndID(QStringLiteral("Ház"), project.CreateItem(ItemCode::Building, NoID, QStringLiteral("Ház")));
        ASSERT_TRUE(house.SaveToDB(project));
        Room room;
        room.BuildingRefID = house.GetID();
        room.CalcFlags = Room::CalcHeating;
        room.Area = 20;
        room.GivedVolume = 54;
        room.Heating.Filtration.Mode = 3;
        room.Heating.Filtration.Power = 120;
        Boundary wall;
        wall.Type.Set(0);
        wall.NumOf = 1;
        wall.x = 4;
        wall.y = 3;
        wall.U = 0.5f;
        room.Boundaries.push_back(wall);
        room.SetNameAndID(QStringLiteral("Nappali"), project.CreateItem(ItemCode::Room, NoID, QStringLiteral("Nappali")));
        ASSERT_TRUE(room.SaveToDB(project));
        project.EndSession();
    }
    // Reads the building back from the project, so two calls give independent snapshots. FindItem
    // must come first: LoadFromRecord is given no name and reads the record found. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    static Building StoredHouse()
    {
        Building b;
        EXPECT_TRUE(Program().Project->FindItem(ItemCode::Building, NoID, QStringLiteral("Ház")));
        b.LoadFromRecord(*Program().Project);
        return b;
    }

    ScriptedPrompts m_prompts;
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(OptionsCommandsTest, ANewRuleSetInTheProjectOptionsRecalculatesTheBuildingsUnderIt)
{
    StartWithProject();
    // A known start, different from the 8 chosen later, so the change is real.
    Program().ProjektOptions->Energetic.EPBDCalculationNorm = 0;
    ASSERT_TRUE(Program().ProjektOptions->SaveToProject(*Program().Project, true));
    AddHouse();
    ASSERT_EQ(RecalculateBuildings(CurrentProjectContext()), 0);
    const Building before = StoredHouse();
    // Rules out an uncalculated zero, which would let the final inequality pass without a proper
    // baseline.
    ASSERT_GT(before.TempGrad, 0);
    EXPECT_EQ(before.TempGrad, CalcDegreeHours(before.tAverage, before.dTWinter, qint16(0)).H);

    // Must exist before the trigger below. OK counts only if the form accepted its input; a dialog
    // of another type is left untouched and normally ends as IDCANCEL.
    ScopedModalRunner runner([](QDialog &d) {
        if (auto *form = dynamic_cast<TProjektOptionsForm *>(&d)) {
            // The list position doubles as the stored number: index 8 is expected back as norm 8.
            form->findChild<QComboBox *>(QStringLiteral("EPBDCalculationNorm"))->setCurrentIndex(8);
            form->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        }
        return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    m_form->Action(QStringLiteral("ProjektOptions"))->trigger();

    EXPECT_EQ(Program().ProjektOptions->Energetic.EPBDCalculationNorm, 8);
    // A separate object filled from the project, so the 8 cannot come from the options in memory.
    TProjektOptions stored{ProjektOptionsProgramDefaults{}};
    ASSERT_TRUE(stored.LoadFromProject(*Program().Project));
    EXPECT_EQ(stored.Energetic.EPBDCalculationNorm, 8);
    const Building after = StoredHouse();
    // Computed from the building's own temperatures with rule set 8, so no degree hour figure is
    // fixed here.
    EXPECT_EQ(after.TempGrad, CalcDegreeHours(after.tAverage, after.dTWinter, qint16(8)).H);
    EXPECT_NE(after.TempGrad, before.TempGrad) << "the 2023 rules use other degree hours";
    EXPECT_FALSE(Program().Project->SessionOpen());
}

TEST_F(OptionsCommandsTest, TheProgramOptionsSurviveARestart)
{
    StartWithProject();
    ScopedModalRunner runner([](QDialog &d) {
        if (auto *form = dynamic_cast<TProgramOptionsForm *>(&d)) {
            form->findChild<QLineEdit *>(QStringLiteral("AuditorName"))->setText(QStringLiteral("Kiss Éva"));
            form->findChild<QLineEdit *>(QStringLiteral("LeftMargin"))->setText(QStringLiteral("25"));
            QListWidget *flags = form->findChild<QListWidget *>(QStringLiteral("OptionCheckList"));
            // The flag is found by its number, not its row, so reordering the list does no harm;
            // 29 is the one checked as CancelQuestion below.
            for (int i = 0; i < flags->count(); ++i)
                if (flags->item(i)->data(Qt::UserRole).toInt() == 29)
                    flags->item(i)->setCheckState(Qt::Checked);
            form->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        }
        return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    m_form->Action(QStringLiteral("ProgramOptions"))->trigger();
    EXPECT_EQ(Program().ProgramOptions->AuditorName, QStringLiteral("Kiss Éva"));
    m_form.reset();

    // Stands for the next start: nothing is handed over from Program().ProgramOptions, so the
    // values must come from storage.
    const TProgramOptions restarted;
    EXPECT_EQ(restarted.AuditorName, QStringLiteral("Kiss Éva"));
    EXPECT_EQ(restarted.Margins.Left, 25);
    EXPECT_TRUE(restarted.CancelQuestion);
}

} // namespace
