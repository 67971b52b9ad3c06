#include "core/ProblemTally.h"
#include "core/ProgramState.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class ProblemTallyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        languages.Add(QStringLiteral("English"), true, true,
                      {{"IDS_PROBLEMREPEATED", "and %s more times"},
                       {"IDS_PROBLEMSOFOTHERKINDS", "and %s more like these"},
                       {"IDS_SAMEID", "and %s more with the same id"}});
        languages.Install();
    }
    ScopedProgramState m_programState;
    TestLanguages languages;
};

// Each kind is one entry in the order of its first problem; its repeats
// only count; a key opens at most its number of entries, the problems of
// further kinds of it go into one entry of their own.
TEST_F(ProblemTallyTest, EachKindOnceWithItsCount)
{
    ProblemTally tally(3);
    EXPECT_EQ(tally.Add("IDS_A", "s1", "surface s1", "IDS_SAMEID"), 0);
    EXPECT_EQ(tally.Add("", "box", "box"), 1);
    for (int i = 0; i < 999'999; ++i)
        EXPECT_EQ(tally.Add("IDS_A", "s1", "surface s1 again", "IDS_SAMEID"), -1);
    EXPECT_EQ(tally.Add("IDS_A", "s2", "surface s2", "IDS_SAMEID"), 2);
    EXPECT_EQ(tally.Add("", "box", "box"), -1);
    EXPECT_EQ(tally.Add("IDS_A", "s3", "surface s3", "IDS_SAMEID"), 3);
    // The key has its three entries: what follows of it is counted apart,
    // the other key still opens its own.
    EXPECT_EQ(tally.Add("IDS_A", "s4", "surface s4", "IDS_SAMEID"), 4);
    for (int i = 5; i < 1000; ++i)
        EXPECT_EQ(tally.Add("IDS_A", QString::number(i), "surface", "IDS_SAMEID"), -1);
    EXPECT_EQ(tally.Add("", "other", "other"), 5);
    EXPECT_EQ(tally.Texts(), QStringList({"surface s1 and 999999 more with the same id", "box and 1 more times",
                                          "surface s2", "surface s3", "and 996 more like these", "other"}));
    EXPECT_TRUE(tally.Repeated(0));
    EXPECT_FALSE(tally.Repeated(2));
    tally.Clear();
    EXPECT_TRUE(tally.IsEmpty());
    EXPECT_EQ(tally.Add("IDS_A", "s1", "surface s1", "IDS_SAMEID"), 0);
}

} // namespace
