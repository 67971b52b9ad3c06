/*
 * Exercises the climate context that belongs to the current program state: loading the archive,
 * reporting a failed load, clearing the caches and keeping contexts apart. The fixture gives each
 * test its own program state and collects message boxes in m_prompts, so a test can count what the
 * user would have seen. A climate is installed first, and the calculators are then reached through
 * ProgramClimate().
 */
#include "ClimateTestSupport.h"

#include "core/ProgramState.h"
#include "climate/ClimateContext.h"
#include "storage/MeteorologyData.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ClimateContextTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;
};

TEST_F(ClimateContextTest, TheBuiltinClimateLoadsAndTheOptionsClearItsCaches)
{
    // The macro names the archive file, but the installer takes its folder.
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).path());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(ProgramClimate().EnergyProfit().Days.size(), 12u);
    ENISO52010 &sun = ProgramClimate().Sun();
    EXPECT_EQ(sun.Days.size(), 365u);
    // Asking for the index leaves one plane cached, so the check after the clearing has something
    // to lose.
    sun.GetPlaneIndex(180, 90);
    ASSERT_EQ(sun.Planes.size(), 1u);
    ClearClimateCaches(); // what a change of the climate options calls
    EXPECT_TRUE(ProgramClimate().Sun().Planes.empty());
    EXPECT_EQ(ProgramClimate().Sun().Days.size(), 365u);
}

TEST_F(ClimateContextTest, AFailedLoadIsReportedOnceAndMarksTheResultsNotComputable)
{
    InstallBuiltinClimate(QStringLiteral("/nonexistent/climate"));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("/nonexistent/climate/TNM_Met.zip")));
    // The second calculator fails the same way without a second box.
    ENISO52010 &test = ProgramClimate().TestSun();
    EXPECT_EQ(m_prompts.Messages.size(), 1);
    // After a failed load the calculators can still be asked; the failure shows in Computable and
    // in empty optionals.
    EXPECT_FALSE(test.GetPlaneIrradiation(test.GetPlaneIndex(0, 0), -1).Computable);
    EXPECT_FALSE(ProgramClimate().Sun().GetAnnualMeanTemperature().has_value());
    EXPECT_FALSE(ProgramClimate().EnergyProfit().SolarGain(180, 90, 3, 6, 15, 6, 15, nullptr, 1, 0).has_value());
}

TEST_F(ClimateContextTest, AUserDayWithoutCorrectionsTakesTheBuiltinOnes)
{
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).path());
    TMeteorologyData day;
    day.Month = 6;
    day.Day = 15;
    // All zeros count as not given, so completing takes the values of the day's month: June is
    // Days[5].
    day.CompassCorrection.fill(0);
    day.CompleteCompassCorrections();
    EXPECT_EQ(day.CompassCorrection, ProgramClimate().EnergyProfit().Days[5].CompassCorrection);
    TMeteorologyData own;
    own.CompassCorrection.fill(0.3f);
    own.CompleteCompassCorrections();
    EXPECT_FLOAT_EQ(own.CompassCorrection[6], 0.3f);
}

TEST_F(ClimateContextTest, EachProgramStateHasItsOwnContext)
{
    ProgramClimate().ArchiveFile = QStringLiteral("a");
    {
        ScopedProgramState inner;
        EXPECT_TRUE(ProgramClimate().ArchiveFile.isEmpty());
    }
    EXPECT_EQ(ProgramClimate().ArchiveFile, QStringLiteral("a"));
}

} // namespace
