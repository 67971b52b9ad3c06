#include "energy/systems/SystemLossFit.h"

#include "core/ProgramState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LossCase {
    int Mode, Family, Record;
    double X;
    float Expected;
};

} // namespace

TEST(SystemLossFit, PublishedValues)
{
    const LossCase cases[] = {
        // Generator C_k, record 1: the function at 50 m2 is evaluated at 100 m2.
        {0, 0, 1, 50, 1.37f},
        {0, 0, 1, 100, 1.37f},
        {0, 0, 1, 1e6, 1.13f},
        {1, 0, 1, 125, 1.355f},
        {1, 0, 1, 20000, 1.13f},
        {1, 0, 1, 80, 1.38f},
        {1, 0, 1, 750, 1.21f},
        {0, 0, 0, 5000, 1.01f},
        {1, 0, 0, 5000, 1.01f},
        {0, 0, 7, 300, 0.23f},
        // Auxiliary energy: the fit reproduces the table at its first point.
        {0, 1, 1, 100, 0.79f},
        {1, 1, 6, 200, 0.58f},
        {0, 2, 9, 500, 15},
        {1, 2, 9, 500, 0},
        {0, 3, 0, 100, 13.8f},
        {1, 3, 0, 175, 9.4f},
        {1, 3, 8, 300, 0},
        {1, 10, 4, 100, 28},
        {0, 12, 0, 1234, 30},
        {1, 12, 0, 1234, 30},
        {0, 14, 7, 10, 0.71f},
        {0, 16, 0, 100, 0},
        {1, 16, 0, 100, 1.13f},
        {1, 17, 2, 100, 1.45f},
        {1, 13, 0, 100, 0},
        {0, 18, 0, 100, 0},
    };
    for (const LossCase &c : cases)
        EXPECT_FLOAT_EQ(GetSystemLossFit(c.Mode, c.Family, c.Record, c.X), c.Expected)
            << "mode " << c.Mode << " family " << c.Family << " record " << c.Record << " x " << c.X;
}

TEST(SystemLossFit, ExponentialFitIsPositiveAndNearItsTable)
{
    const double areas[] = {100, 150, 200, 300, 500, 750, 1000, 1500, 2500, 5000, 10000};
    const float table[] = {28, 21, 16, 12, 9, 6, 5, 4, 4, 3, 2};
    for (int i = 0; i < 11; ++i) {
        const float v = GetSystemLossFit(0, 10, 4, areas[i]);
        EXPECT_GT(v, 0) << areas[i];
        EXPECT_NEAR(v, table[i], 1.01) << areas[i];
    }
    EXPECT_GT(GetSystemLossFit(0, 10, 4, 1e9), 0);
}

TEST(SystemLossFit, EvaluationRules)
{
    TLossFunctionRecord constant;
    constant.c[6] = 1.23456f;
    EXPECT_FLOAT_EQ(float(EvaluateLossFunction(constant, 5)), 1.23456f); // no rounding
    TLossFunctionRecord lowBound;
    lowBound.Kind = TLossFunctionRecord::Polynomial;
    lowBound.UpperBound = 50;
    lowBound.Decimals = 3;
    lowBound.c = {0, 0, 0, 0, 0, 1, 0};
    EXPECT_NEAR(EvaluateLossFunction(lowBound, 500), std::round(std::log(50.0) * 1000) / 1000, 1e-9);
    TLossTableRecord empty;
    empty.Constant = 4.5f;
    EXPECT_DOUBLE_EQ(InterpolateLossTable(empty, 100), 4.5);
}

TEST(SystemLossFit, RecordsNoSourceGivesAreMissing)
{
    EXPECT_TRUE(HasSystemLossRecord(0, 0, 1));
    EXPECT_TRUE(HasSystemLossRecord(1, 1, 3));
    EXPECT_FALSE(HasSystemLossRecord(0, 0, 2));
    EXPECT_FALSE(HasSystemLossRecord(1, 6, 0));
    EXPECT_FALSE(HasSystemLossRecord(0, 0, 32)); // outside the family
    EXPECT_FALSE(HasSystemLossRecord(1, 2, 0));  // no table form
    EXPECT_FLOAT_EQ(GetSystemLossFit(0, 7, 0, 100), 0);
    ScopedProgramState state;
    EXPECT_TRUE(MissingSystemLossText(7, 3).startsWith(QLatin1String("IDS_LOSSTABLEMISSING")) ||
                MissingSystemLossText(7, 3).endsWith(QLatin1String(" 7/3")));
    EXPECT_EQ(SystemLossRecordCount(0, 11), 5);
    EXPECT_EQ(SystemLossRecordCount(1, 11), 4);
}

TEST(SystemLossFit, RegulationParts)
{
    struct Case {
        int Type, Part, Record;
        float Expected;
    } cases[] = {{0, 0, 0, 1.149f}, {0, 3, 3, -0.072f}, {0, 4, 12, 0}, {0, 4, 11, 0.012f}, {1, 0, 3, 1.042f},
                 {1, 2, 2, 0.003f}, {2, 0, 7, 1.185f},  {2, 9, 7, 1.185f}, {3, 1, 5, 1.042f}, {0, 5, 0, 0},
                 {4, 0, 0, 0},      {0, 0, 4, 0},       {0, 0, -1, 0}};
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(GetRegulationPartValue(c.Type, c.Part, c.Record, 500), c.Expected)
            << c.Type << "/" << c.Part << "/" << c.Record;
}

TEST(SystemLossFit, ListRowsReadFromFilesAreRangeChecked)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    EXPECT_EQ(CheckedLossType(2, 15, QStringLiteral("qfhType")), 15);
    EXPECT_EQ(CheckedLossType(2, -1, QStringLiteral("qfhType")), -1);
    EXPECT_EQ(CheckedLossType(11, 4, QString()), 4);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(CheckedLossType(2, 16, QStringLiteral("qfhType")), -1);
    EXPECT_EQ(CheckedRegulationType(0, 4, 13, QStringLiteral("RegPart")), -1);
    EXPECT_EQ(CheckedRegulationType(0, 4, 12, QStringLiteral("RegPart")), 12);
    EXPECT_EQ(CheckedRegulationType(5, 0, 0, QStringLiteral("RegPart")), -1);
    ASSERT_EQ(prompts.Messages.size(), 3);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String("qfhType")));
}

// A list row is missing when one of the families whose values it gives has
// no record for it under the rules; a family that has no form under those
// rules, or fewer records than the row, does not count.
TEST(SystemLossFit, ListRowsWithoutTheirTableAreMissing)
{
    struct Case {
        int Mode;
        QList<int> Families;
        int Row;
        bool Missing;
    };
    const Case cases[] = {
        {1, {0, 1}, 3, true},   // gas boiler: C k has no 2023 table, q k,v has
        {1, {1}, 3, false},
        {0, {0, 1}, 1, false},  // both forms of row 1 are given
        {1, {0, 1}, 5, true},   // C k = 1.08 is a 2006 constant only
        {0, {0}, 5, false},
        {0, {3}, 0, false},     // distribution row 0 in both forms
        {1, {3}, 6, true},
        {1, {3}, 8, false},     // "no distribution pipes"
        {1, {6}, 9, true},      // circulation
        {1, {4, 5}, 4, false},  // "no storage"
        {1, {2}, 0, false},     // q f,h has no 2023 form: its list is not used there
        {1, {11}, 4, false},    // the 2023 table of E C has four rows
        {1, {9}, -1, false},    // no row chosen
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSystemLossRowMissing(c.Mode, c.Families, c.Row), c.Missing)
            << "mode " << c.Mode << " row " << c.Row;
}

// A missing table is named by the list row that chooses it in the system's
// dialog, as the user sees it there, not by its family and record.
TEST(SystemLossFit, MissingTablesAreNamedByTheirListRows)
{
    ScopedProgramState state;
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    const struct {
        int Mode, Family, Record;
        const char *Name;
    } cases[] = {
        {1, 3, 2, "Distribution: outside the heated space, 55/45 °C"},
        {1, 0, 3, "Gas boiler outside the heated space"},
        {1, 1, 3, "Gas boiler outside the heated space"},
        {1, 6, 9, "Circulation (the reference system's)"},
        {1, 7, 3, "Gas-fired water heater"},
        {1, 10, 0, "Storage (the reference system's)"},
        {1, 11, 1, "Circulation (the reference system's)"},
        // Under the 2006 rules the circulation follows the distribution row.
        {0, 11, 2, "Distribution: inside the heated space (the reference system's)"},
        // A record no list chooses keeps its code.
        {1, 42, 1, "42/1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemLossTableName(c.Mode, c.Family, c.Record), QString::fromUtf8(c.Name))
            << c.Mode << " " << c.Family << "/" << c.Record;
    const QString text = MissingSystemLossText(3, 2, 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral(": Distribution: outside the heated space, 55/45 °C"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("family/record"))) << text.toStdString();
}
