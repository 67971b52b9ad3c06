/*
 * Pins down the behaviour of PanelType, a kind code held as a 16-bit number, with tables of codes
 * and expected results. The tests cover the yes/no questions about a kind, its keyword, its
 * required and target U, its inside or outside counterpart and its compatibility with other kinds.
 * Required U values also depend on the project options, which UseRules fills and publishes through
 * Program(); a null pointer there stands for a project without options. A change to a kind's code
 * or properties usually has to be followed in several of these tables.
 */
#include "FabricTestSupport.h"

#include "core/ProgramState.h"
#include "model/fabric/StructureKinds.h"

#include "storage/ProjektOptions.h"

#include <set>

namespace {

// gtest makes a new fixture for each test, so rule settings in options don't carry over from one
// test to the next.
class StructureKindsTest : public FabricTest {
protected:

    // Program() receives a pointer to the fixture's member and no copy, so a later call changes
    // the rules seen through it, and the pointer is good as long as the fixture lives.
    void UseRules(qint16 norm, qint16 limit)
    {
        options.Energetic.EPBDCalculationNorm = norm;
        options.Energetic.EPBDCalculationLimit = limit;
        Program().ProjektOptions = &options;
    }

    TProjektOptions options;
};

// Lets the tables use plain int codes; the cast puts no limit on the range, so codes such as -1 or
// 61 can be tried too.
PanelType Kind(int code)
{
    return PanelType(qint16(code));
}

} // namespace

TEST_F(StructureKindsTest, KindTestsMatchTheTable)
{
    using Test = bool (PanelType::*)() const;
    // The member pointer lets one loop call all the questions. codes is the complete list of kinds
    // answering yes; a code left out is expected to answer no.
    struct Row {
        const char *name;
        Test test;
        std::set<int> codes;
    };
    const Row rows[] = {
        {"LengthBased", &PanelType::IsLengthBased, {2, 9, 16, 17, 25, 26}},
        {"Internal", &PanelType::IsInternal, {1, 4, 5, 7, 8, 11, 13, 17, 18, 19, 21}},
        {"Floor", &PanelType::IsFloor, {2, 5, 6, 7, 8, 26}},
        {"LowerFloor", &PanelType::IsLowerFloor, {2, 5, 6, 8, 26}},
        {"Horizontal", &PanelType::IsHorizontal, {2, 3, 4, 5, 6, 7, 8, 26}},
        {"HorizontalSurface", &PanelType::IsHorizontalSurface, {2, 3, 4, 5, 6, 7, 8, 15, 24, 26}},
        {"Glazed", &PanelType::IsGlazed, {10, 11, 14, 15, 20, 22, 24, 27, 28, 29, 30}},
        {"RoofWindow", &PanelType::IsRoofWindow, {15, 24, 30}},
        {"Opening", &PanelType::IsOpening, {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 27, 28, 29, 30, 31}},
        {"Infiltration", &PanelType::HasInfiltration, {10, 12, 14, 20, 22, 23, 24, 27, 31}},
        {"Oriented", &PanelType::IsOriented, {0, 3, 10, 12, 14, 15, 16, 20, 22, 23, 24, 27, 28, 29, 30, 31, 32, 33}},
        {"Massive", &PanelType::IsMassive, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 25, 26, 32, 33}},
        {"LinearBridge", &PanelType::IsLinearBridge, {16, 17}},
        {"EarthContact", &PanelType::IsEarthContact, {2, 9, 25, 26}},
        {"EarthWall", &PanelType::IsEarthWall, {9, 25}},
        {"Wall", &PanelType::IsWall, {0, 1, 9, 18, 19, 25, 27, 32}},
        {"UnheatedSideWall", &PanelType::IsUnheatedSideWall, {18, 19}},
        {"ShellType", &PanelType::IsShellType, {0, 3, 4, 5, 6, 18, 32}},
        {"Unset", &PanelType::IsUnset, {60}},
    };
    // The range runs one past each end of 0 to 60, so codes without a meaning are checked to
    // answer no as well. Unset, for example, must hold for 60 but not for 61.
    for (const Row &row : rows)
        for (int code = -1; code <= 61; ++code)
            EXPECT_EQ((Kind(code).*row.test)(), row.codes.count(code) == 1) << row.name << " " << code;
    // External is the exact opposite of internal, for meaningless codes too, which is why an unset
    // kind counts as external below.
    for (int code = -1; code <= 61; ++code)
        EXPECT_NE(Kind(code).IsExternal(), Kind(code).IsInternal());

    const PanelType unset;
    EXPECT_EQ(unset.GetType(), 60);
    EXPECT_TRUE(unset.IsExternal());
    EXPECT_EQ(unset.GetRequiredU(0, Program().ProjektOptions), 0);
    EXPECT_EQ(unset.GetTargetU(0), 0);
    // A code out of range is kept as given and not turned into 60.
    EXPECT_EQ(PanelType(qint16(-3)).GetType(), -3);
}

TEST_F(StructureKindsTest, Keywords)
{
    EXPECT_EQ(Kind(0).GetKeyword(), QStringLiteral("OutsideWall"));
    EXPECT_EQ(Kind(26).GetKeyword(), QStringLiteral("FloorISO"));
    EXPECT_EQ(Kind(32).GetKeyword(), QStringLiteral("TrombeWall"));
    EXPECT_EQ(Kind(33).GetKeyword(), QStringLiteral("Reserved33"));
    // The digits in a keyword are no way to work out the code: 39 is written with 29, and the loop
    // below expects it to come back as 39.
    EXPECT_EQ(Kind(39).GetKeyword(), QStringLiteral("Reserved29"));
    EXPECT_EQ(Kind(59).GetKeyword(), QStringLiteral("Reserved59"));
    EXPECT_EQ(Kind(60).GetKeyword(), QStringLiteral("Undefined"));
    // The round trip also proves the 60 keywords distinct, since two kinds sharing one could not
    // both come back as themselves.
    for (int code = 0; code < 60; ++code) {
        PanelType t;
        t.SetFromKeyword(Kind(code).GetKeyword());
        EXPECT_EQ(t.GetType(), code);
    }
    // Starts from a valid kind, so that 60 shows an unknown keyword resets the kind and doesn't
    // leave it alone. The match is case-sensitive.
    PanelType t(qint16(5));
    t.SetFromKeyword(QStringLiteral("outsidewall"));
    EXPECT_EQ(t.GetType(), 60);
    t.SetFromKeyword(QStringLiteral("Roof7"));
    EXPECT_EQ(t.GetType(), 60);
    t.SetFromKeyword(QStringLiteral("Undefined"));
    EXPECT_EQ(t.GetType(), 60);
}

TEST_F(StructureKindsTest, RequirementsByRuleSetAndSize)
{
    // A u of 0 means that the kind has no requirement under those rules. limit is not used when
    // norm is -1.
    struct Case {
        int kind;
        int key;
        qint16 norm, limit; // -1: no project options
        float u;
    };
    // Kind 10 shows the dependence: without options it gets 2.5 for key 1 and 1.6 for key 0, under
    // norm 8 with key 0 it gets 1.1, and under norm 4, limit 1, with key 1 nothing is required.
    const Case cases[] = {
        {10, 1, -1, 0, 2.5f},  {10, 0, -1, 0, 1.6f},  {10, 1, 4, 1, 0},      {20, 1, 4, 1, 1.4f},
        {10, 0, 8, 0, 1.1f},   {10, 0, 4, 0, 1.6f},   {10, 0, 3, 2, 1.6f},   {0, 1, 5, 2, 0.24f},
        {0, 0, 8, 0, 0.24f},   {18, 0, 8, 0, 0.4f},   {24, 0, 8, 0, 1.3f},   {33, 0, -1, 0, 0.45f},
        {7, 0, -1, 0, 0},      {16, 0, 8, 0, 0},      {30, 0, 9, 0, 1.5f},   {2, 0, 6, 1, 0.3f},
    };
    for (const Case &c : cases) {
        if (c.norm < 0)
            Program().ProjektOptions = nullptr;
        else
            UseRules(c.norm, c.limit);
        EXPECT_EQ(Kind(c.kind).GetRequiredU(c.key, Program().ProjektOptions), c.u) << c.kind << " " << c.key << " " << c.norm;
    }

    Program().ProjektOptions = nullptr;
    QString text = QStringLiteral("untouched");
    // Without a requirement the text is not written at all, so a caller must not take it for
    // cleared.
    EXPECT_EQ(Kind(7).GetRequiredU(0, Program().ProjektOptions, &text), 0);
    EXPECT_EQ(text, QStringLiteral("untouched"));
    // The default locale is shared by the whole process, so it goes back to C right after the
    // call, before other code formats numbers with it.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    Kind(20).GetRequiredU(0, Program().ProjektOptions, &text);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(text, QStringLiteral("2,000 W/m²K")) << "a U in its one form";
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    Kind(3).GetRequiredU(0, Program().ProjektOptions, &text);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(text, QStringLiteral("0,250 W/m²K")) << "the user's decimal separator";
}

TEST_F(StructureKindsTest, Targets)
{
    EXPECT_EQ(Kind(0).GetTargetU(0), 0.276f);
    EXPECT_EQ(Kind(0).GetTargetU(2), 0.312f);
    // An index out of range is no error and gives no 0, unlike a kind without a target.
    EXPECT_EQ(Kind(0).GetTargetU(5), 0.276f) << "another index is taken as 0";
    EXPECT_EQ(Kind(3).GetTargetU(1), 0.1955f);
    EXPECT_EQ(Kind(19).GetTargetU(1), 1.575f);
    // 16 and 17 are the linear bridges, for which 0 stands for no target.
    EXPECT_EQ(Kind(16).GetTargetU(0), 0);
    EXPECT_EQ(Kind(17).GetTargetU(0), 0);
}

TEST_F(StructureKindsTest, InsideAndOutsideCounterparts)
{
    struct Case {
        int from;
        bool inside;
        int to;
    };
    // The mapping can't be undone in general: 32 goes inside to 1, but 1 goes outside to 0. Kinds
    // without a counterpart, such as 15, 3 and 60, stay as they are, and so does a kind already on
    // the wanted side, such as 1 going inside.
    const Case cases[] = {
        {0, true, 1},   {32, true, 1},  {6, true, 5},   {10, true, 11}, {30, true, 11}, {12, true, 13},
        {31, true, 13}, {16, true, 17}, {15, true, 15}, {3, true, 3},   {1, true, 1},   {60, true, 60},
        {1, false, 0},  {18, false, 0}, {19, false, 0}, {4, false, 6},  {8, false, 6},  {11, false, 10},
        {13, false, 12}, {21, false, 12}, {17, false, 16}, {0, false, 0}, {2, false, 2},
    };
    for (const Case &c : cases) {
        PanelType t = Kind(c.from);
        t.SetInternal(c.inside);
        EXPECT_EQ(t.GetType(), c.to) << c.from << " " << c.inside;
    }
}

TEST_F(StructureKindsTest, Compatibility)
{
    struct Case {
        int a, b;
        bool ok;
    };
    // Compatibility can't be derived from the yes/no questions: 2 and 5 are both lower floors and
    // 9 and 0 both walls, yet neither pair is compatible. The pair 4 and 7 is tried in both
    // orders, as the answer must not depend on which side asks.
    const Case cases[] = {
        {4, 7, true},   {7, 4, true},   {5, 8, true},   {2, 26, true},  {2, 5, false}, {10, 12, false},
        {10, 24, true}, {0, 18, true},  {0, 12, false}, {3, 4, true},   {3, 6, false}, {3, 2, false},
        {9, 25, true},  {9, 0, false},  {16, 17, true}, {16, 0, false}, {12, 13, true}, {0, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Kind(c.a).IsCompatibleWith(Kind(c.b)), c.ok) << c.a << " " << c.b;
}
