// The version check of a project being opened: the current version opens as
// it is, older ones are converted inside one change session.

#include "ShellTestSupport.h"

#include "app/startup/ProjectObjects.h"
#include "app/startup/ProjectVersion.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "storage/ProjektOptions.h"

namespace {

// Writes a small project file whose data item is named with a chosen version text, opens it again
// and runs CheckProjectVersion on it. The conversion steps are replaced by lambdas that append a
// line to Steps, so a test can compare which steps ran, in what order and with which arguments.
// Answers to the questions are queued in m_prompts before the check runs, and the messages shown
// are read back from it afterwards. What the check did to the project itself is read from its data
// item, its modified flag and its undo list.
class ProjectVersionTest : public ShellTest {
protected:
    ProjectVersionTest()
    {
        ProjectConversionSteps steps;
        steps.RecalculateAllBuildings = [this](bool found) { Steps << QStringLiteral("buildings %1").arg(found); };
        steps.UpdateAllRooms = [this](bool found) {
            // The glass flag is read when the step runs, not when it is registered, so the line
            // shows the value in force during the conversion. Both values print as 1 or 0, giving
            // for instance "rooms 1 glass 1".
            Steps << QStringLiteral("rooms %1 glass %2").arg(found).arg(GlassFactorConversion());
        };
        steps.RenameAllSections = [this] { Steps << QStringLiteral("sections"); };
        steps.RenameAllPressureDifferences = [this] { Steps << QStringLiteral("differences"); };
        steps.RenameAllPressureLimiters = [this] { Steps << QStringLiteral("limiters"); };
        steps.RenameAllNormalPoints = [this] { Steps << QStringLiteral("points"); };
        SetProjectConversionSteps(std::move(steps));
        RegisterFabricItems();
    }
    ~ProjectVersionTest() override
    {
        // A conversion leaves the project's options installed in the program state, so they are
        // dropped here.
        ReplaceCurrentProjektOptions(nullptr);
    }

    // A project whose data item carries the version text.
    std::unique_ptr<TDataModuleForm> Project(const QString &version)
    {
        const QString file = MakeProject(QStringLiteral("p.kxp"));
        {
            // This container lives in its own block and is closed before the file is opened again.
            // The test then gets a container with no changes of its own, which the checks of
            // IsModified() and of the undo list's length depend on.
            TDataModuleForm p(m_data.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), false, ContainerKind::Project);
            Panel wall;
            wall.k = 0.75f;
            wall.SetNameAndID(QStringLiteral("Fal"), p.CreateItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
            p.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal"));
            wall.SaveToDB(p);
            // The new project's data item already bears the current version text, so a rename is
            // needed just for another version. "Kalvend 8.1" skips it, "Kalvend 7.2" does not.
            if (version != CurrentVersionText()) {
                EXPECT_TRUE(p.RenameItem(ItemCode::ProjektData, NoID, CurrentVersionText(), version));
            }
            p.Save();
        }
        auto p = std::make_unique<TDataModuleForm>(m_data.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), false,
                                                   ContainerKind::Project);
        // The program state holds a plain pointer while the returned unique_ptr owns the
        // container, so a test must keep the result alive while it works with the project.
        Program().Project = p.get();
        return p;
    }
    static QString DataItemName(TDataModuleForm &p)
    {
        // The find makes the data item the current one, and CurrentItemName() then reads its name.
        // An empty text means there is no data item.
        return p.FindFirstInGroup(ItemCode::ProjektData, NoID) ? p.CurrentItemName() : QString();
    }

    QStringList Steps;
};

TEST_F(ProjectVersionTest, TheCurrentVersionOpensWithoutAQuestionOrAChange)
{
    auto p = Project(QStringLiteral("Kalvend 8.1"));
    EXPECT_TRUE(CheckProjectVersion(*p));
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(Steps.isEmpty());
    EXPECT_FALSE(p->IsModified());
}

TEST_F(ProjectVersionTest, Version72IsConvertedSilently)
{
    auto p = Project(QStringLiteral("Kalvend 7.2"));
    EXPECT_TRUE(CheckProjectVersion(*p));
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // No step runs for this version, so the new name of the data item is the visible sign of the
    // conversion.
    EXPECT_TRUE(Steps.isEmpty());
    EXPECT_EQ(DataItemName(*p), QStringLiteral("Kalvend 8.1"));
    EXPECT_TRUE(p->IsModified()) << "closing saves the converted project";
    // The size is asserted, not just expected, because first() on an empty list is invalid.
    ASSERT_EQ(p->UndoList().size(), 1) << "one step of undo";
    EXPECT_EQ(p->UndoList().first().Name, Tr(QStringLiteral("IDS_SSVERSIONCONVERSION")));
    ASSERT_NE(Program().ProjektOptions, nullptr) << "the conversion works with the project's own options";
}

TEST_F(ProjectVersionTest, Version30AsksThenConvertsTheStructuresRoomsBuildingsAndNetwork)
{
    auto p = Project(QStringLiteral("Kalvend 3.0"));
    // The first answer accepts the conversion, the second the glass factor question. They are
    // queued in the order in which the messages appear.
    m_prompts.Answer(IDYES);
    m_prompts.Answer(IDYES);
    EXPECT_TRUE(CheckProjectVersion(*p));
    ASSERT_EQ(m_prompts.Messages.size(), 2);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("Kalvend 8.1")));
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_YESNO);
    EXPECT_EQ(m_prompts.Messages[1].Text, Tr(QStringLiteral("IDS_GLASSFACTORCONVERSION")));
    // Rooms come before buildings here, the reverse of the order for an unknown version. The
    // comparison covers the whole list, so a missing, extra or moved step fails it.
    EXPECT_EQ(Steps, (QStringList{QStringLiteral("rooms 1 glass 1"), QStringLiteral("buildings 1"),
                                  QStringLiteral("sections"), QStringLiteral("differences"),
                                  QStringLiteral("limiters"), QStringLiteral("points")}));
    // The flag was 1 while the rooms were converted and must be off again afterwards, or it would
    // carry over into later work.
    EXPECT_FALSE(GlassFactorConversion());
    // LoadFromRecord() gets no name, so the wall has to be made the current item first.
    EXPECT_TRUE(p->FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
    Panel wall;
    wall.LoadFromRecord(*p);
    // Exact comparison works because 0.75 has an exact binary form.
    EXPECT_EQ(wall.k, 0.75f) << "a structure stored again keeps its data";
    EXPECT_EQ(DataItemName(*p), QStringLiteral("Kalvend 8.1"));
}

TEST_F(ProjectVersionTest, DecliningTheConversionLeavesTheProjectUnchanged)
{
    auto p = Project(QStringLiteral("Kalvend 5.0"));
    // One answer is enough, since a No ends the check before the glass question.
    m_prompts.Answer(IDNO);
    EXPECT_FALSE(CheckProjectVersion(*p));
    EXPECT_TRUE(Steps.isEmpty());
    EXPECT_EQ(DataItemName(*p), QStringLiteral("Kalvend 5.0"));
    EXPECT_FALSE(p->IsModified());
}

TEST_F(ProjectVersionTest, AnUnknownVersionIsReportedAndFullyConverted)
{
    // Another letter case is another version text.
    auto p = Project(QStringLiteral("kalvend 8.1"));
    m_prompts.Answer(IDOK);
    m_prompts.Answer(IDYES);
    EXPECT_TRUE(CheckProjectVersion(*p));
    ASSERT_EQ(m_prompts.Messages.size(), 2);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("kalvend 8.1")));
    // This message has just an OK button, hence the IDOK queued first. The Yes belongs to the
    // message after it.
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONSTOP | MB_OK);
    // Buildings first, then rooms; the glass question is not asked.
    EXPECT_EQ(Steps, (QStringList{QStringLiteral("buildings 0"), QStringLiteral("rooms 0 glass 0"), QStringLiteral("sections"),
                                  QStringLiteral("differences"), QStringLiteral("limiters"), QStringLiteral("points")}));
}

TEST_F(ProjectVersionTest, AContainerWithoutADataItemIsRefused)
{
    TDataModuleForm c(m_data.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true, ContainerKind::MaterialDB);
    EXPECT_FALSE(CheckProjectVersion(c));
    // The refusal is silent: the caller learns of it from the return value alone.
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

} // namespace
