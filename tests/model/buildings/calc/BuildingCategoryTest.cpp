/*
 * Checks how a building's primary energy becomes an energy class. The norm number picks one of
 * three scales, the energy divided by the matching limit gives a percentage, and the scale turns
 * that into a class index in which 0 is the best. Conditions on heat loss, renewable energy and
 * the best classes can then push the index to a worse class and supply the comment that explains
 * it. The remaining tests cover what surrounds this: the displayed limits and scale text, the
 * ventilation minimums and the walk from a building part to its top building.
 */
#include "model/buildings/BuildingCategory.h"

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

// A class includes its upper bound, so the index is the number of bounds that lie strictly below
// the ratio. Under norm 4 a ratio of 100 has 55, 75 and 95 below it and is class 3; 100.1 has 100
// below it as well and is class 4. Norms 5 to 7 share one scale.
TEST(BuildingClass, ScalesWithTheirBounds)
{
    struct Case {
        qint16 Norm;
        float Ratio;
        int Class;
    };
    const Case cases[] = {
        // 2006: 10 classes, 55 75 95 100 120 150 190 250 340
        {4, 0, 0},      {4, 55, 0},     {4, 55.1f, 1},  {4, 75, 1},   {4, 95, 2},    {4, 100, 3},
        {4, 100.1f, 4}, {4, 120, 4},    {4, 150, 5},    {4, 190, 6},  {4, 250, 7},   {4, 340, 8},
        {4, 340.1f, 9}, {4, 480, 9},    {4, 1000, 9},
        // 2016: 12 classes, 40 60 80 100 130 160 200 250 310 400 500
        {5, 40, 0},     {5, 40.1f, 1},  {5, 60, 1},     {6, 80, 2},   {7, 100, 3},   {5, 130, 4},
        {5, 160, 5},    {5, 200, 6},    {5, 250, 7},    {5, 310, 8},  {5, 400, 9},   {5, 500, 10},
        {5, 500.1f, 11}, {5, 650, 11},
        // 2023: 12 classes, 0 50 90 100 130 160 200 250 310 390 500
        {8, -5, 0},     {8, 0, 0},      {8, 0.1f, 1},   {8, 50, 1},   {8, 90, 2},    {8, 100, 3},
        {8, 130, 4},    {8, 390, 9},    {8, 390.1f, 10}, {8, 500, 10}, {8, 500.1f, 11},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetCategoryOfRatio(c.Norm, c.Ratio), c.Class) << "norm " << c.Norm << " ratio " << c.Ratio;
    EXPECT_EQ(GetETCategoryCount(4), 10);
    EXPECT_EQ(GetETCategoryCount(7), 12);
    EXPECT_EQ(GetETCategoryCount(8), 12);
    // The last element is not a class boundary: 480 and 1000 are both in class 9 under norm 4. It
    // closes the open-ended last class, as 650 does on the 2016 scale.
    EXPECT_EQ(GetETCategoryLimits(4).back(), 480.0f);
    EXPECT_EQ(GetETCategoryLimits(6).back(), 650.0f);
    EXPECT_EQ(GetETCategoryIDPrefix(4), QStringLiteral("ID_ETCATEGORY2006+"));
    EXPECT_EQ(GetETCategoryIDPrefix(7), QStringLiteral("ID_ETCATEGORY2016+"));
    EXPECT_EQ(GetETCategoryIDPrefix(8), QStringLiteral("ID_ETCATEGORY2023+"));
    EXPECT_EQ(GetETCategoryTextIDPrefix(0), QStringLiteral("ID_ETCATEGORYTEXT2006+"));
    EXPECT_EQ(GetETCategoryTextIDPrefix(5), QStringLiteral("ID_ETCATEGORYTEXT2016+"));
    // The 2023 scale has no separate class texts, and an empty prefix says so.
    EXPECT_TRUE(GetETCategoryTextIDPrefix(8).isEmpty());
}

namespace {

// A building of class 2 (ratio 70) under the 2016 rules whose conditions are
// all met.
EnergyCategoryInput GoodBuilding(qint16 norm = 6)
{
    // The 2016 rules divide by the second limit: 70 / 100 = 70 %, between 60 and 80, hence class
    // 2. The 2006 rules divide by PrimerEnergyLimit, so the same input gives 70 / 200 = 35 %
    // there. The heat loss is below its limit, MER is above the 25 that suffices, and 70 is above
    // the exemption limit, so the renewable check really applies. Each case then breaks one
    // condition at a time.
    EnergyCategoryInput in;
    in.Norm = norm;
    in.CalculationLimit = 2;
    in.CalculatedPrimerEnergy = 70;
    in.PrimerEnergyLimit = 200;
    in.NeerNullPrimerEnergyLimit = 100;
    in.AAConditionsIsMet = 1;
    in.Top.MER = 30;
    in.Top.CalculatedSpecificLoss = 0.15f;
    in.Top.SpecificLossLimit = 0.2f;
    in.Top.CalculatedPrimerEnergy = 70;
    in.Top.ExemptionLimit = 50;
    return in;
}

} // namespace

class BuildingClassComments : public testing::Test {
protected:
    void SetUp() override
    {
        // Short texts stand in for the four comments, so a case can name the reason it expects.
        // The number after the plus sign selects the reason.
        m_languages.Add("Magyar", true, true,
                        {{"IDS_CATEGORYCOMMENT+0", "q"}, {"IDS_CATEGORYCOMMENT+1", "renewable of the top"},
                         {"IDS_CATEGORYCOMMENT+2", "renewable"}, {"IDS_CATEGORYCOMMENT+3", "conditions"}});
        m_languages.Install();
    }
    // Must stay ahead of the languages: these are installed into the running program's state and
    // have to be gone before it is restored.
    ScopedProgramState m_programState;
    TestLanguages m_languages;
};

// A lowered class is a floor on the index: unmet best-class conditions give at least 3, and excess
// heat loss or missing renewable energy at least 4. A building that is already worse keeps its
// class and gets no comment.
TEST_F(BuildingClassComments, LoweredClasses)
{
    struct Case {
        const char *What;
        EnergyCategoryInput In;
        int Class;
        const char *Comment;
    };
    std::vector<Case> cases;
    cases.push_back({"all met", GoodBuilding(), 2, ""});
    {
        EnergyCategoryInput in = GoodBuilding();
        in.AAConditionsIsMet = 0;
        cases.push_back({"best-class conditions not confirmed", in, 3, "conditions"});
    }
    {
        EnergyCategoryInput in = GoodBuilding();
        in.Top.CalculatedSpecificLoss = 0.25f;
        cases.push_back({"q above its third limit", in, 4, "q"});
        // Goes on from the input of the previous case, so the heat loss is still too high. The
        // class returns to 2 only because this mode skips that check.
        in.MERMode = 2;
        cases.push_back({"given MER 2: q not checked, renewable met", in, 2, ""});
    }
    {
        EnergyCategoryInput in = GoodBuilding();
        in.Top.MER = 10;
        cases.push_back({"renewable not met", in, 4, "renewable"});
        // Changes only the explanation; the class stays at 4 either way.
        in.Top.FromTopBuilding = true;
        cases.push_back({"renewable of the top building not met", in, 4, "renewable of the top"});
        in.MERMode = 3;
        // 90 would meet the requirement many times over, which shows that the mode alone decides.
        // FromTopBuilding is still set from the case before, yet the plain comment is given.
        in.Top.MER = 90;
        // decided before the part chain is looked at
        cases.push_back({"given MER 3 never meets it", in, 4, "renewable"});
    }
    {
        EnergyCategoryInput in = GoodBuilding();
        // 150 / 100 = 150 %, in the class from 130 to 160. Two conditions fail as well, but class
        // 5 is already worse than either would impose.
        in.CalculatedPrimerEnergy = 150;
        in.Top.MER = 10;
        in.AAConditionsIsMet = 0;
        cases.push_back({"class 5 stays", in, 5, ""});
    }
    {
        EnergyCategoryInput in = GoodBuilding(4);
        // 140 / 200 = 70 %, in the class from 55 to 75. Every condition is broken here and none is
        // consulted.
        in.CalculatedPrimerEnergy = 140; // 70 % of the requirement
        in.Top.MER = 0;
        in.AAConditionsIsMet = 0;
        in.Top.CalculatedSpecificLoss = 1;
        cases.push_back({"2006 rules lower nothing", in, 1, ""});
    }
    {
        // Under the 2023 rules the third heat-loss limit is 0, so a building
        // with a positive q never stays in classes 0 to 3.
        EnergyCategoryInput in = GoodBuilding(8);
        // 85 / 100 = 85 % lies between 50 and 90 on the 2023 scale, so the class would be 2 if no
        // condition lowered it.
        in.CalculatedPrimerEnergy = 85;
        in.Top.SpecificLossLimit = 0;
        in.Top.CalculatedSpecificLoss = 0.3f;
        cases.push_back({"2023 rules: any q is above the third limit of 0", in, 4, "q"});
        in.Top.CalculatedSpecificLoss = 0;
        cases.push_back({"2023 rules with no loss at all", in, 2, ""});
        in.Top.CalculatedSpecificLoss = 0.3f;
        in.MERMode = 2;
        cases.push_back({"2023 rules, given MER 2: q not checked", in, 2, ""});
    }
    {
        // A sum that lacks a part: the primary energy was not calculated, so
        // there is no class to give (the 2016 scale would say "BB" at 0 %,
        // a heating left out still gives a class of its hot water alone),
        // and the comment is what the sum lacks.
        EnergyCategoryInput in = GoodBuilding();
        in.CalculatedPrimerEnergy = 0;
        in.AAConditionsIsMet = 0;
        in.SumGaps = QStringList{QStringLiteral("no heating"), QStringLiteral("no hot water")};
        cases.push_back({"no energy system", in, -1, "no heating\nno hot water"});
        in.Norm = 4;
        cases.push_back({"no energy system, 2006 rules", in, -1, "no heating\nno hot water"});
        // 32.5 / 200 is about 16 %, which would be the best class of the 2006 scale. A single gap
        // is enough to withhold the class, however good the ratio looks.
        in.CalculatedPrimerEnergy = 32.5f;
        in.SumGaps = QStringList{QStringLiteral("heating left out")};
        cases.push_back({"heating left out, hot water summed", in, -1, "heating left out"});
    }
    for (const Case &c : cases) {
        float ratio = -1;
        // Starts with an old text, so the cases that expect an empty comment prove that the call
        // clears it.
        QString comment = QStringLiteral("old");
        EXPECT_EQ(GetEnergyCategory(c.In, ratio, &comment), c.Class) << c.What;
        EXPECT_EQ(comment, QString::fromUtf8(c.Comment)) << c.What;
    }
}

TEST(BuildingClass, RatioAndMissingLimit)
{
    EnergyCategoryInput in = GoodBuilding();
    // 123.456 / 100 is reported rounded to one decimal, as 123.5 %. Against the limit of 200 that
    // applies under norm 3 it is 61.728 %, shown as 61.7 %.
    in.CalculatedPrimerEnergy = 123.456f;
    float ratio = 0;
    EXPECT_EQ(GetEnergyCategory(in, ratio), 4);
    EXPECT_FLOAT_EQ(ratio, 123.5f);
    // under the 2006 rules the requirement is the limit
    in.Norm = 3;
    EXPECT_EQ(GetEnergyCategory(in, ratio), 1);
    EXPECT_FLOAT_EQ(ratio, 61.7f);
    // Without a limit there is nothing to divide by: the class is -1 and the ratio is set to 0, so
    // the value from the call before does not linger.
    in.PrimerEnergyLimit = 0;
    EXPECT_EQ(GetEnergyCategory(in, ratio), -1);
    EXPECT_EQ(ratio, 0.0f);
}

// When a condition lowers the class, the value shown moves up to where the resulting class begins:
// class 3 starts at 80 and class 4 at 100. A value of 140 is already beyond both and is returned
// unchanged, as is any value the 2006 rules cannot lower.
TEST(BuildingClass, CategoryLimitShownForALoweredClass)
{
    EnergyCategoryInput in = GoodBuilding();
    EXPECT_FLOAT_EQ(GetCategoryLimit(in, 70), 70);
    in.AAConditionsIsMet = 0;
    EXPECT_FLOAT_EQ(GetCategoryLimit(in, 70), 80);
    in.Top.MER = 10;
    EXPECT_FLOAT_EQ(GetCategoryLimit(in, 70), 100);
    EXPECT_FLOAT_EQ(GetCategoryLimit(in, 140), 140);
    in.Norm = 4;
    EXPECT_FLOAT_EQ(GetCategoryLimit(in, 70), 70);
}

TEST(BuildingClass, RenewableRequirement)
{
    // Set to true so that the first call must visibly write false. The output says whether the
    // unmet requirement concerns the top building.
    bool fromTop = true;
    EnergyCategoryInput in = GoodBuilding(4);
    in.Top.MER = 0;
    in.Top.FromTopBuilding = true;
    EXPECT_TRUE(MeetsMERLimit(in, false, fromTop)); // no 2023 limits under norm 4
    EXPECT_FALSE(fromTop);
    // With the second argument true the renewable share is tested even under a norm that does not
    // demand it.
    EXPECT_FALSE(MeetsMERLimit(in, true, fromTop));
    EXPECT_TRUE(fromTop);

    in = GoodBuilding(6);
    // Limit level 1 carries no renewable requirement, so a share of 0 passes; level 2 does, and a
    // share of exactly 25 meets it.
    in.CalculationLimit = 1;
    in.Top.MER = 0;
    EXPECT_TRUE(MeetsMERLimit(in, false, fromTop));
    in.CalculationLimit = 2;
    EXPECT_FALSE(MeetsMERLimit(in, false, fromTop));
    in.Top.MER = 25;
    EXPECT_TRUE(MeetsMERLimit(in, false, fromTop));

    // from norm 7 a building below its exemption limit needs no renewables
    in = GoodBuilding(7);
    in.Top.MER = 0;
    // Equal to the exemption limit of 50, which still counts as exempt. The same input fails under
    // norm 6, where the exemption does not exist.
    in.Top.CalculatedPrimerEnergy = 50;
    EXPECT_TRUE(MeetsMERLimit(in, true, fromTop));
    in.Norm = 6;
    EXPECT_FALSE(MeetsMERLimit(in, true, fromTop));

    // another category counts the top building's renewable energy
    in.BuildingType = 127;
    in.Top.MER = 20;
    // MER stays at 20 in both calls, so Sus alone decides: 25 is enough and 24.9 is not.
    in.Top.Sus = 25;
    EXPECT_TRUE(MeetsMERLimit(in, true, fromTop));
    in.Top.Sus = 24.9f;
    EXPECT_FALSE(MeetsMERLimit(in, true, fromTop));

    EXPECT_TRUE(HasMERRequirement(5, 2));
    EXPECT_FALSE(HasMERRequirement(5, 1));
    EXPECT_FALSE(HasMERRequirement(4, 3));
}

TEST(BuildingClass, BorderZone)
{
    // A ratio is in the border zone while it is less than half a percent from a class bound: 100.4
    // is 0.4 away from 100, and 100.5 is just outside. The last bound has such a zone as well.
    EXPECT_FALSE(IsOutsideCategoryBorderZone(4, 100.4f));
    EXPECT_TRUE(IsOutsideCategoryBorderZone(4, 100.5f));
    EXPECT_TRUE(IsOutsideCategoryBorderZone(4, 10));
    EXPECT_FALSE(IsOutsideCategoryBorderZone(6, 500.2f));
}

TEST(BuildingClass, ScaleText)
{
    // Replaces the language lookup: a key ending in +3 becomes K3, which keeps the expected text
    // independent of any installed language.
    const auto name = [](const QString &key) { return QStringLiteral("K") + key.section(QLatin1Char('+'), 1); };
    // The last line has only a lower bound. The closing 480 of the limit list does not appear in
    // the text.
    EXPECT_EQ(FormatCategoryScale(4, name),
              QStringLiteral("K0 <= 55 %\n55 % <K1 <= 75 %\n75 % <K2 <= 95 %\n95 % <K3 <= 100 %\n"
                             "100 % <K4 <= 120 %\n120 % <K5 <= 150 %\n150 % <K6 <= 190 %\n"
                             "190 % <K7 <= 250 %\n250 % <K8 <= 340 %\n340 % < K9"));
    const QString scale2023 = FormatCategoryScale(8, name);
    EXPECT_TRUE(scale2023.startsWith(QStringLiteral("K0 <= 0 %\n0 % <K1 <= 50 %\n")));
    EXPECT_TRUE(scale2023.endsWith(QStringLiteral("390 % <K10 <= 500 %\n500 % < K11")));
}

TEST(BuildingClass, ExemptionAndLightingDefaults)
{
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(0, 100), 76);
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(1, 95), 73);
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(3, 90), 68);
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(2, 85), 65);
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(4, 85), 65);
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(127, 100), 76);
    // A building type without an exemption limit yields 0 and not an error.
    EXPECT_FLOAT_EQ(GetRenewableExemptionLimit(9, 100), 0);

    EXPECT_FLOAT_EQ(GetDefaultLightingFactor(0, 5), 0);
    EXPECT_FLOAT_EQ(GetDefaultLightingFactor(1, 5), 0.7f);
    EXPECT_FLOAT_EQ(GetDefaultLightingFactor(4, 1), 0.6f);
    EXPECT_FLOAT_EQ(GetDefaultLightingFactor(127, 5), 0);
}

TEST(BuildingClass, VentilationMinimumsOfTheType)
{
    // Shows the difference between the two ways of passing: under norm 8 the text is not touched
    // at all, while under norm 5 a type without minimums clears it.
    QString text = QStringLiteral("untouched");
    EXPECT_TRUE(CheckSystemLimit(8, 1, 0, 0, text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
    EXPECT_TRUE(CheckSystemLimit(5, 7, 0, 0, text));
    EXPECT_TRUE(text.isEmpty());
    // Both values are too low, so both shortfalls are listed, joined by a semicolon. In the next
    // failing call the first value is sufficient and only the second appears.
    EXPECT_FALSE(CheckSystemLimit(5, 1, 1.5f, 0.2f, text));
    EXPECT_EQ(text, QStringLiteral("1.5 < 2; 0.2 < 0.3"));
    EXPECT_FALSE(CheckSystemLimit(5, 2, 2.5f, 0.25f, text));
    EXPECT_EQ(text, QStringLiteral("0.25 < 0.3"));
    // 0.4999 misses 0.5 by 0.0001 and passes; 0.498 misses it by 0.002, more than the tolerance.
    EXPECT_TRUE(CheckSystemLimit(5, 0, 0.4999f, 0.5f, text)); // within 0.001
    EXPECT_FALSE(CheckSystemLimit(5, 0, 0.498f, 0.5f, text));
}

TEST(BuildingClass, PartChainToTheTop)
{
    // Maps a building to its parent, with -1 for a top building. 3 leads over 2 to 1, 7 and 8
    // point at each other, and 9 names a parent that does not exist.
    std::map<qint32, qint32> parents{{1, -1}, {2, 1}, {3, 2}, {7, 8}, {8, 7}, {9, 5}};
    // An empty result means there is no such building, which the walk must tell apart from -1, the
    // regular end of a chain.
    const auto parentOf = [&](qint32 id) -> std::optional<qint32> {
        const auto it = parents.find(id);
        if (it == parents.end())
            return std::nullopt;
        return it->second;
    };
    // Starts as true, so the first walk has to clear it. A missing parent and a loop both give no
    // top building, and only this flag separates them.
    bool cycle = true;
    EXPECT_EQ(WalkToTopBuilding(3, parentOf, &cycle), std::optional<qint32>(1));
    EXPECT_FALSE(cycle);
    EXPECT_EQ(WalkToTopBuilding(1, parentOf, &cycle), std::optional<qint32>(1));
    EXPECT_FALSE(WalkToTopBuilding(9, parentOf, &cycle).has_value()); // 5 is missing
    EXPECT_FALSE(cycle);
    EXPECT_FALSE(WalkToTopBuilding(7, parentOf, &cycle).has_value());
    EXPECT_TRUE(cycle);
    EXPECT_FALSE(WalkToTopBuilding(-1, parentOf, &cycle).has_value());
}

TEST(BuildingClass, ClassNamesOfTheBaseLanguage)
{
    ScopedProgramState state;
    // The class names come from the language, so it has to be in place before a scale is formatted
    // without a name function.
    EnsureBuiltinLanguage(Languages());
    EXPECT_TRUE(FormatCategoryScale(4).startsWith(QStringLiteral("A+ <= 55 %\n55 % <A <= 75 %\n")));
    EXPECT_TRUE(FormatCategoryScale(6).endsWith(QStringLiteral("400 % <II <= 500 %\n500 % < JJ")));
    EXPECT_TRUE(FormatCategoryScale(8).startsWith(QStringLiteral("A+++ <= 0 %\n0 % <A++ <= 50 %\n")));
    EXPECT_TRUE(FormatCategoryScale(8).endsWith(QStringLiteral("500 % < I")));
}
