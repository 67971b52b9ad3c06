// The heat exchanger of the sample project through the report frame: its
// detailed report to PDF, and to RTF, with its primary and secondary blocks
// and its vessel.

#include "support/ReportTestSupport.h"
#include "support/SampleFiles.h"
#include "support/SampleKinds.h"
#include "support/TestSupport.h"

#include "hydraulics/network/reports/SectionReport.h"
#include "reports/PrintingOptions.h"

#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "platform/CodePage.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exports the one heat exchanger of a generated sample project as PDF and as RTF and checks the
// titles of the blocks in both. The fixture writes a device database and a project into a
// temporary folder, opens them and hangs them on the global program state, together with a known
// language and fresh print settings. The test builds a separate report object for either format
// from the same item list. The PDF text is read back through an external tool, and where that tool
// cannot run the test ends as skipped.
class SampleChangerReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test looks for Hungarian block titles, so the language list is rebuilt and Magyar
        // selected instead of relying on what an earlier test left.
        Languages().ClearLanguages();
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        TRegistry::SetBaseFolder(m_settings.path());
        Program().ProgramOptions = &m_programOptions;
        m_programOptions.ProgramSign = false;
        // Both settings objects are global to the process; they are reset to their defaults first,
        // so that only the category and mode set below differ from them.
        PrintingOptions() = TPrintingOptions();
        CurrentPrintSettings() = TCurrentPrintSettings();
        CurrentPrintSettings().PrintCategory = FactoryType::HeatChanger;
        CurrentPrintSettings().PrintMode = 1;

        const QString folder = m_dir.path() + QStringLiteral("/net/");
        QDir().mkpath(folder);
        // A failed ASSERT here leaves SetUp at once; googletest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(BuildSampleFiles(folder + QStringLiteral("Kalvend32.kxd"), folder + QStringLiteral("Minta.kxp")));
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, folder, QStringLiteral("Kalvend32.kxd"));
        Program().DeviceDatabase->ClearCaches();
        m_project = std::make_unique<TDataModuleForm>(folder, QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
        m_options = std::make_unique<TProjektOptions>(CurrentProjektOptionsDefaults());
        ASSERT_TRUE(m_options->LoadFromProject(*m_project));
        Program().Project = m_project.get();
        Program().ProjektOptions = m_options.get();
        QList<Reference> found;
        m_project->ListItems(ItemCode::HeatChanger, found);
        m_changers.assign(found.begin(), found.end());
    }
    void TearDown() override
    {
        // These are raw pointers to members of the fixture, which die after TearDown, so they are
        // cleared before they can dangle.
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        Program().ProgramOptions = nullptr;
        TRegistry::SetBaseFolder(QString());
    }

    ScopedProgramState m_state;
    ScopedSampleKinds m_kinds;
    ScriptedPrompts m_prompts;
    // The folders are declared before m_project, so they are destroyed after it and the project's
    // files outlive the open project.
    QTemporaryDir m_dir;
    QTemporaryDir m_settings;
    TProgramOptions m_programOptions;
    std::unique_ptr<TDataModuleForm> m_project;
    std::unique_ptr<TProjektOptions> m_options;
    std::vector<Reference> m_changers;
};

TEST_F(SampleChangerReportTest, TheSamplesHeatExchangerPrintsItsSidesAndVesselToPdfAndRtf)
{
    ASSERT_EQ(m_changers.size(), 1u);
    const QString file = m_dir.filePath(QStringLiteral("changer.pdf"));
    THeatChangerReport report(&m_changers, m_project.get(), {20, 20, 15, 20});
    ASSERT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
    EXPECT_EQ(report.PagesRendered(), 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_GT(pdf.size(), 1000);
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    pdf.close();
    const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        // QFile::copy does not overwrite an existing file, so the copy from an earlier run has to
        // go first.
        QFile::remove(QDir(shots).filePath(QStringLiteral("sample-heat-exchanger.pdf")));
        QFile::copy(file, QDir(shots).filePath(QStringLiteral("sample-heat-exchanger.pdf")));
    }

    // The RTF holds the same blocks: the name, the primary side with its
    // hydraulic data, the secondary side with its medium and the vessel.
    THeatChangerReport rtfReport(&m_changers, m_project.get(), {20, 20, 15, 20});
    const QString rtf = CodePage::Decode(CodePage::Ansi, rtfReport.RtfDocument(nullptr));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Hőcserélő"))) << rtf.toStdString();
    for (const char *block : {"Primer oldal:", "Hidraulika:", "Szekunder oldal:", "Tágulási tartály:"})
        EXPECT_EQ(rtf.count(QString::fromUtf8(block)), 1) << block;
    EXPECT_LT(rtf.indexOf(QStringLiteral("Primer oldal:")), rtf.indexOf(QStringLiteral("Szekunder oldal:")));
    EXPECT_LT(rtf.indexOf(QStringLiteral("Szekunder oldal:")), rtf.indexOf(QStringLiteral("Tágulási tartály:")));
    // The sample's exchanger has no local resistance: no table.
    EXPECT_FALSE(rtf.contains(QStringLiteral("Helyi ellenállások:")));

    // This stays last because GTEST_SKIP leaves the test: the checks above run even without the
    // tool. The final "-" sends the text to standard output, from where it is compared.
    QByteArray text;
    if (!RunReportTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &text))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString page = QString::fromUtf8(text);
    for (const char *block : {"Hőcserélő", "Primer oldal:", "Szekunder oldal:", "Tágulási tartály:"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(block))) << block << "\n" << text.constData();
}

} // namespace
