// The program's conversion steps of an old project rename its network
// elements after their connections.

#include "ShellTestSupport.h"

#include "main/ProgramHooks.h"
#include "app/startup/ProjectVersion.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"

namespace {

// Runs the four installed conversion steps on a project holding one element of each kind. The
// steps are plain callables without arguments, so they find their data through Program().Project,
// which the test points at its own container. Elements are stored under throwaway names in one
// session, renamed in a second, and then looked up under the names built from their connections.
class NetworkConversionTest : public ShellTest {};

} // namespace

TEST_F(NetworkConversionTest, TheInstalledStepsRenameTheOpenProjectsElements)
{
    InstallProgramHooks();
    // Setting an empty set hands back the installed one, which is how the test reads it; the next
    // line puts it back.
    ProjectConversionSteps steps = SetProjectConversionSteps({});
    SetProjectConversionSteps(steps);
    ASSERT_TRUE(steps.RenameAllSections && steps.RenameAllPressureDifferences && steps.RenameAllPressureLimiters &&
                steps.RenameAllNormalPoints);
    // Without an open project the steps do nothing.
    Program().Project = nullptr;
    steps.RenameAllSections();

    TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("n.kxp"), true, ContainerKind::Project);
    Program().Project = &project;
    project.BeginSession(QStringLiteral("setup"));
    TNormalSection section;
    section.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("K1");
    section.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("K2");
    // The stored name "s" shares nothing with K1 or K2, so the lookup at the end can succeed only
    // if the step renamed the item.
    section.SetNameAndID(QStringLiteral("s"), project.CreateItem(ItemCode::NormalSection, NoID, QStringLiteral("s")));
    ASSERT_TRUE(section.SaveToDB(project));
    TPressureDifference regulator;
    regulator.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("R1");
    regulator.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("R2");
    regulator.SetNameAndID(QStringLiteral("r"),
                           project.CreateItem(ItemCode::PressureDifference, NoID, QStringLiteral("r")));
    ASSERT_TRUE(regulator.SaveToDB(project));
    TPressureLimiter limiter;
    limiter.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("L1");
    limiter.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("L2");
    limiter.SetNameAndID(QStringLiteral("l"), project.CreateItem(ItemCode::PressureLimiter, NoID, QStringLiteral("l")));
    ASSERT_TRUE(limiter.SaveToDB(project));
    TNormalPoint point;
    // A point has a single name to take over, so its expected name is plain N1 with no dash.
    point.ConnectionPoint[0].Name = QStringLiteral("N1");
    point.SetNameAndID(QStringLiteral("p"), project.CreateItem(ItemCode::NormalPoint, NoID, QStringLiteral("p")));
    ASSERT_TRUE(point.SaveToDB(project));
    project.EndSession();

    project.BeginSession(QStringLiteral("convert"));
    steps.RenameAllSections();
    steps.RenameAllPressureDifferences();
    steps.RenameAllPressureLimiters();
    steps.RenameAllNormalPoints();
    project.EndSession();
    // Both connection names joined by an em dash without spaces: K1 and K2 give K1—K2.
    EXPECT_TRUE(project.FindItem(ItemCode::NormalSection, NoID, QString::fromUtf16(u"K1\u2014K2")));
    EXPECT_TRUE(project.FindItem(ItemCode::PressureDifference, NoID, QString::fromUtf16(u"R1\u2014R2")));
    EXPECT_TRUE(project.FindItem(ItemCode::PressureLimiter, NoID, QString::fromUtf16(u"L1\u2014L2")));
    EXPECT_TRUE(project.FindItem(ItemCode::NormalPoint, NoID, QStringLiteral("N1")));
    // The project is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    Program().Project = nullptr;
}
