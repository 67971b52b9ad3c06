/*
 * Pins down the category scales that the energy certificate uses under each norm index: the tables
 * themselves, the class a value falls into, and the position of a marker within its bar. The same
 * norm index drives all three tests. They compare the plain table from GetETCategoryScale with the
 * one from GetDrawingCategoryScale, which gives the open last bar of norm 8 an end so that it can
 * be drawn.
 */
#include "energy/certificate/CategoryScale.h"

#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

TEST(CategoryScale, NormPicksTheScale)
{
    // The norms sit at the edges of each range: -1 and 4 share the oldest scale, 5 and 7 the next
    // one, and 8 has its own, whose first and last limits are both 0.
    struct Case {
        qint16 Norm;
        int Count;
        float FirstLimit, LastLimit;
        const char *Prefix;
    } cases[] = {{-1, 10, 55, 480, "ID_ETCATEGORY2006+"}, {4, 10, 55, 480, "ID_ETCATEGORY2006+"},
                 {5, 12, 40, 650, "ID_ETCATEGORY2016+"},  {7, 12, 40, 650, "ID_ETCATEGORY2016+"},
                 {8, 12, 0, 0, "ID_ETCATEGORY2023+"}};
    for (const Case &c : cases) {
        TProjektOptions options;
        options.Energetic.EPBDCalculationNorm = c.Norm;
        EXPECT_EQ(GetETCategoryCount(options), c.Count) << c.Norm;
        // Stops the test on a wrong size, because front() and back() below need a list that is not
        // empty.
        ASSERT_EQ(GetETCategoryLimits(options).size(), size_t(c.Count));
        EXPECT_EQ(GetETCategoryColors(options).size(), size_t(c.Count));
        EXPECT_FLOAT_EQ(GetETCategoryLimits(options).front(), c.FirstLimit);
        EXPECT_FLOAT_EQ(GetETCategoryLimits(options).back(), c.LastLimit);
        EXPECT_EQ(GetETCategoryIDPrefix(options), QString::fromLatin1(c.Prefix));
    }
    TProjektOptions newest;
    newest.Energetic.EPBDCalculationNorm = 8;
    EXPECT_EQ(GetETCategoryTextIDPrefix(newest), QString());
    newest.Energetic.EPBDCalculationNorm = 0;
    EXPECT_EQ(GetETCategoryTextIDPrefix(newest), QStringLiteral("ID_ETCATEGORYTEXT2006+"));
    // Red in the lowest byte.
    EXPECT_EQ(GetETCategoryColors(qint16(0))[0], 160u | (208u << 8) | (208u << 16));
    EXPECT_EQ(GetETCategoryColors(qint16(6))[6], 255u | (208u << 8) | (64u << 16));
    EXPECT_EQ(GetETCategoryColors(qint16(8))[11], 0u);
    EXPECT_EQ(GetETCategoryColors(qint16(8))[2], 16u | (176u << 8) | (80u << 16));
}

TEST(CategoryScale, ClassBoundsAreUpperInclusive)
{
    // A value equal to a limit stays in that limit's class: with norm 0, 55.0 gives class 0 and
    // 55.1 gives class 1. The last class takes whatever lies above the limit before it, so 900
    // still gives 9 although the last limit is 480, and negative values fall into class 0.
    struct Case {
        qint16 Norm;
        float Value;
        int Class;
    } cases[] = {{0, 55.0f, 0},  {0, 55.1f, 1},  {0, 480, 9},   {0, 900, 9},    {6, 100.0f, 3}, {6, 100.1f, 4},
                 {6, 520, 11},   {8, 0, 0},      {8, 0.1f, 1},  {8, 500, 10},   {8, 500.1f, 11}, {8, -20, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(GetCategoryOfValue(GetETCategoryScale(c.Norm), c.Value), c.Class) << c.Norm << " " << c.Value;
        EXPECT_EQ(GetCategoryOfValue(GetDrawingCategoryScale(c.Norm), c.Value), c.Class) << c.Norm << " " << c.Value;
    }
}

TEST(CategoryScale, MarkersNeverDivideByAZeroBar)
{
    const TCategoryScale drawn = GetDrawingCategoryScale(8);
    EXPECT_FLOAT_EQ(drawn.Limits.back(), 800);
    EXPECT_EQ(drawn.IDPrefix, QStringLiteral("ID_ETCATEGORY2023+"));
    EXPECT_EQ(drawn.Colors[0], GetETCategoryColors(qint16(8))[0]);
    // The fraction is measured from the previous limit and kept within 0 to 1. Bar 11 runs from
    // 500 to 800, so 650 gives (650 - 500) / 300 = 0.5, while 10000 stops at 1.
    struct Case {
        int Class;
        float Value, Fraction;
    } cases[] = {{0, 0, 0}, {0, -5, 0}, {1, 25, 0.5f}, {3, 100, 1}, {11, 650, 0.5f}, {11, 10000, 1}};
    for (const Case &c : cases) {
        const std::optional<TCategoryMarker> m = GetCategoryMarker(drawn, c.Class, c.Value);
        ASSERT_TRUE(m.has_value());
        EXPECT_FLOAT_EQ(m->Fraction, c.Fraction) << c.Class << " " << c.Value;
    }
    // The table of the 2023 rules itself: bars 0 and 11 have no length.
    const TCategoryScale table = GetETCategoryScale(8);
    EXPECT_FLOAT_EQ(GetCategoryMarker(table, 0, 0)->Fraction, 0);
    // The plain table ends in 0 after a limit of 500, so the length of this bar is not positive
    // and the fraction falls back to 0.
    EXPECT_FLOAT_EQ(GetCategoryMarker(table, 11, 700)->Fraction, 0);
    EXPECT_FLOAT_EQ(GetCategoryMarker(GetETCategoryScale(0), 0, 27.5f)->Fraction, 0.5f);
    // A building without class has no marker.
    EXPECT_FALSE(GetCategoryMarker(table, -1, 50).has_value());
    EXPECT_FALSE(GetCategoryMarker(table, 12, 50).has_value());
}
