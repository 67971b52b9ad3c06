// The sample project through its own XML: exported, merged into an empty
// project and exported again, the two documents hold the same, item by item
// and field by field, apart from the identifiers the merge renews.

#include "AutomationTestSupport.h"

#include "app/automation/NetworkListXml.h"
#include "app/automation/ProjectXml.h"
#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "support/SampleFiles.h"
#include "support/SampleKinds.h"
#include "support/TestSupport.h"
#include "support/XmlCompare.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes a sample project through export and import twice and tests the comparer that judges the
// result. The fixture builds a device database and a project file in a temporary folder and points
// program-wide state at them. The round-trip test exports the sample, merges it into an empty
// project and exports again; the second round merges that new export, and both outputs are
// compared with the first one. Identifiers are compared by the item they name, not by number.
// SetUp swaps global state, so TearDown has to undo it before the members it points to are gone.
class ProjectXmlSampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language list is program-wide: it is emptied first, so both selections work on the
        // built-in language alone, whatever an earlier test in the process left.
        Languages().ClearLanguages();
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        TRegistry::SetBaseFolder(m_settings.path());
        Program().ProgramOptions = &m_programOptions;
        // The handler found here is kept for TearDown. Without one installed the import lists a
        // file's networks as skipped, and the round trip expects no problems at all.
        m_previousNetworks = SetProjectNetworkXml(&ProjectNetworkListXml());
        QDir().mkpath(Folder());
        ASSERT_TRUE(BuildSampleFiles(Folder() + QStringLiteral("Kalvend32.kxd"), Folder() + QStringLiteral("Minta.kxp")));
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, Folder(), QStringLiteral("Kalvend32.kxd"));
        Program().DeviceDatabase->ClearCaches();
    }
    // Googletest calls this even after the assertion in SetUp has failed, by when the handler is
    // already swapped. The options pointer is cleared because m_programOptions dies with the
    // fixture.
    void TearDown() override
    {
        SetProjectNetworkXml(m_previousNetworks);
        Program().ProgramOptions = nullptr;
        TRegistry::SetBaseFolder(QString());
    }

    QString Folder() const { return m_dir.path() + QStringLiteral("/sample/"); }

    ScopedProgramState m_state;
    ScopedSampleKinds m_kinds;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
    QTemporaryDir m_settings;
    TProgramOptions m_programOptions;
    ProjectNetworkXml *m_previousNetworks = nullptr;
};

ProjectXmlTarget HostTarget(TestHost &host)
{
    return ProjectXmlTarget{*host.Project(), *host.ProjektData(), *host.ProjektOptions()};
}

// What names an item by its identifier in the file: the item headers and a
// room's building. Left out: the project's identity, which stays the
// target's.
XmlComparison SampleComparison()
{
    XmlComparison rules;
    // These hold item numbers. 7 in one document and 2 in the other count as equal when both name
    // the same item.
    rules.References = {QStringLiteral("ItemHeader/ID"), QStringLiteral("BuildingRefID")};
    rules.Exclusions.emplace(QStringLiteral("/Kalvend32Project/Kalvend32ProjektOptions/@UUIDString"),
                             QStringLiteral("the project's identity stays the target's own"));
    return rules;
}

TEST_F(ProjectXmlSampleTest, TheSampleReadsBackWhole)
{
    TestHost source(m_dir.path());
    ASSERT_TRUE(source.OpenProjectFile(Folder() + QStringLiteral("Minta.kxp"), false));
    XmlDocument first;
    const ProjectXmlReport written = WriteProjectXML(HostTarget(source), first);
    EXPECT_TRUE(written.Problems.isEmpty()) << written.Problems.join('\n').toStdString();
    source.Close();

    // Twice: what a second merge reads is what the first one wrote.
    XmlDocument previous;
    for (int round = 1; round <= 2; ++round) {
        // Each round gets a project of its own; merging into the first one again would overwrite
        // items in place and prove nothing about an empty target.
        TestHost target(m_dir.path());
        target.Create(QStringLiteral("round%1.kxp").arg(round));
        const ProjectXmlReport report =
            ImportProjectXML(HostTarget(target), round == 1 ? first : previous, ProjectXmlMode::User);
        EXPECT_TRUE(report.Problems.isEmpty()) << round << ": " << report.Problems.join('\n').toStdString();
        // The sample carries what its calculations give: the import's
        // calculation changes nothing, the first time or the second.
        EXPECT_TRUE(report.Changed.isEmpty()) << round << ": " << report.Changed.join('\n').toStdString();
        XmlDocument again;
        WriteProjectXML(HostTarget(target), again);
        // The comparison leaves the identity out, so it is checked here: it must be the target's
        // and differ from the source's.
        const QString identity = again.DocumentElement()
                                     .ChildElement(QStringLiteral("Kalvend32ProjektOptions"))
                                     .Attribute(QStringLiteral("UUIDString"));
        EXPECT_EQ(identity, target.ProjektOptions()->UUIDString) << "round " << round;
        EXPECT_NE(identity,
                  first.DocumentElement().ChildElement(QStringLiteral("Kalvend32ProjektOptions")).Attribute(QStringLiteral("UUIDString")))
            << "round " << round;
        // Both rounds are held against the first export, so a loss that grows from round to round
        // shows. An empty text means no difference; otherwise the failure prints its path.
        EXPECT_EQ(FirstXmlDifference(first.DocumentElement(), again.DocumentElement(), SampleComparison()).toStdString(),
                  "")
            << "round " << round;
        previous = std::move(again);
    }
}

// The comparer itself: what it names, what it takes as the same.
TEST(XmlComparisonTest, NamesTheFirstDifferenceAndTakesRenumberedItemsAsTheSame)
{
    // EXPECT rather than ASSERT: a fatal assertion needs a function that returns void.
    const auto parse = [](const char *text) {
        XmlDocument document;
        EXPECT_TRUE(document.Parse(QByteArray(text)));
        return document;
    };
    XmlComparison rules;
    rules.References = {QStringLiteral("ItemHeader/ID"), QStringLiteral("BuildingRefID")};
    const char *left = R"(<P><B><ItemHeader><ItemName>H</ItemName><ID>7</ID></ItemHeader></B>)"
                       R"(<R><ItemHeader><ItemName>K</ItemName><ItemPath>F</ItemPath><ID>8</ID></ItemHeader>)"
                       R"(<BuildingRefID>7</BuildingRefID><T A="1">2</T><T A="3"/></R></P>)";
    // The expected text is the path, then the left value and the right one. In the second case
    // reference 8 names R itself, so {B:H} stands against {R:F\K}; T has no header and is counted
    // from zero, so T[1] is the second.
    const struct {
        const char *Right;
        const char *Difference;
    } cases[] = {
        // Other identifiers, the items in another order: the same.
        {R"(<P><R><ItemHeader><ItemName>K</ItemName><ItemPath>F</ItemPath><ID>3</ID></ItemHeader>)"
         R"(<BuildingRefID>2</BuildingRefID><T A="1">2</T><T A="3"/></R>)"
         R"(<B><ItemHeader><ItemName>H</ItemName><ID>2</ID></ItemHeader></B></P>)",
         ""},
        {R"(<P><B><ItemHeader><ItemName>H</ItemName><ID>7</ID></ItemHeader></B>)"
         R"(<R><ItemHeader><ItemName>K</ItemName><ItemPath>F</ItemPath><ID>8</ID></ItemHeader>)"
         R"(<BuildingRefID>8</BuildingRefID><T A="1">2</T><T A="3"/></R></P>)",
         "/P/R[F\\K]/BuildingRefID: {B:H} | {R:F\\K}"},
        {R"(<P><B><ItemHeader><ItemName>H</ItemName><ID>7</ID></ItemHeader></B>)"
         R"(<R><ItemHeader><ItemName>K</ItemName><ItemPath>F</ItemPath><ID>8</ID></ItemHeader>)"
         R"(<BuildingRefID>7</BuildingRefID><T A="1">2</T><T A="4"/></R></P>)",
         "/P/R[F\\K]/T[1]/@A: 3 | 4"},
        {R"(<P><B><ItemHeader><ItemName>H</ItemName><ID>7</ID></ItemHeader></B>)"
         R"(<R><ItemHeader><ItemName>K</ItemName><ItemPath>F</ItemPath><ID>8</ID></ItemHeader>)"
         R"(<BuildingRefID>7</BuildingRefID><T A="1">2</T></R></P>)",
         "/P/R[F\\K]/T[1]: present | missing"},
    };
    const XmlDocument l = parse(left);
    for (const auto &c : cases) {
        const XmlDocument r = parse(c.Right);
        EXPECT_EQ(FirstXmlDifference(l.DocumentElement(), r.DocumentElement(), rules).toStdString(), c.Difference);
    }
    // An exact exclusion leaves out that path only.
    rules.Exclusions.emplace(QStringLiteral("/P/R[F\\K]/T[1]/@A"), QStringLiteral("told"));
    EXPECT_EQ(FirstXmlDifference(l.DocumentElement(), parse(cases[2].Right).DocumentElement(), rules), QString());
    // Here the whole T[1] is gone, and excluding its attribute does not cover that.
    EXPECT_FALSE(FirstXmlDifference(l.DocumentElement(), parse(cases[3].Right).DocumentElement(), rules).isEmpty());
}

} // namespace
