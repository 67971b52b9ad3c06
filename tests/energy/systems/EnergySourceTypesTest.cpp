/*
 * Pins down the rules for energy source types: their primary energy factors, the type that
 * replaces another under a given norm, their places in the selection lists, their groups, and the
 * fuels a system row accepts. Types are plain numbers from 0 to 40, with -1 for none, and most
 * answers depend on the norm as well. Tests that touch options, current lists, messages or
 * languages hold a ScopedProgramState; the pure lookups do without one.
 */
#include "energy/systems/AllowedFuels.h"
#include "energy/systems/EnergySourceTypes.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FactorCase {
    int Type, Norm;
    float User, Expected;
};

} // namespace

TEST(EnergySourceTypes, PrimaryEnergyFactorsByNorm)
{
    // The user's factor counts only for some types: 26 returns the given 1.7 under norms 0 and 8
    // alike. Type 5 depends on the norm instead, 1.2 under 2 and 1.26 under 3. Numbers outside the
    // range, such as 41 and -1, give 0.
    const FactorCase cases[] = {
        {5, 2, 0, 1.2f},   {5, 3, 0, 1.26f},  {5, 1, 0, 1.2f},   {26, 0, 1.7f, 1.7f}, {26, 8, 1.7f, 1.7f},
        {29, 2, 0.9f, 0.9f}, {4, 1, 0, 0.95f}, {4, 2, 0, 1},      {6, 3, 0, 0.83f},   {13, 1, 0, 0},
        {13, 2, 0, 0.76f}, {31, 8, 0, 0.2f},  {0, 8, 0, 2.5f},   {41, 8, 0, 0},      {-1, 0, 0, 0},
    };
    for (const FactorCase &c : cases)
        EXPECT_FLOAT_EQ(GetPrimaryEnergyFactor(c.Type, c.Norm, c.User), c.Expected) << c.Type << " norm " << c.Norm;
}

TEST(EnergySourceTypes, SubstitutionByNorm)
{
    ScopedProgramState state;
    TProjektOptions options;
    // Stored beforehand because the last case expects this value to come back through esus.
    options.SetEnergySourceEsus(EnergySource::Regenerative, 0.75f);
    struct Case {
        // The norm comes first here, unlike in FactorCase. So {8, 18, 26} means that type 18 turns
        // into 26 under norm 8, while {5, 18, 18} leaves it alone.
        int Norm, Type, Expected;
    } cases[] = {
        {8, 18, 26}, {5, 18, 18}, {0, 36, 8}, {1, 20, 6}, {2, 5, 12}, {2, 28, 24}, {3, 14, 12}, {4, 25, 27},
        {3, 13, 13}, {8, 40, 40}, {0, 40, 40}, {2, 33, 7}, {6, 29, 29},
    };
    for (const Case &c : cases) {
        // The function overwrites both type and esus, so each case works on its own copies.
        int type = c.Type;
        float esus = -1;
        SubstituteEnergySource(&options, c.Norm, type, 1.4f, esus);
        EXPECT_EQ(type, c.Expected) << "norm " << c.Norm << " type " << c.Type;
    }
    int type = 18;
    float esus = 0.5f;
    EXPECT_FLOAT_EQ(SubstituteEnergySource(&options, 8, type, 1.4f, esus), 1.4f);
    EXPECT_FLOAT_EQ(esus, 0.5f); // a user-factor type keeps the given esus
    type = EnergySource::SolarTherm;
    // The type becomes Regenerative under norm 0, and esus changes from 0.5 to the 0.75 of the
    // options.
    EXPECT_FLOAT_EQ(SubstituteEnergySource(&options, 0, type, 0, esus), 0);
    EXPECT_EQ(type, EnergySource::Regenerative);
    EXPECT_FLOAT_EQ(esus, 0.75f);
}

TEST(EnergySourceTypes, ListsCarryOverAndPositions)
{
    EXPECT_EQ(GetEnergySourceList(0).size(), 12u);
    EXPECT_EQ(GetEnergySourceList(2).size(), 26u);
    EXPECT_EQ(GetEnergySourceList(5).size(), 16u);
    EXPECT_EQ(GetEnergySourceList(8).size(), 23u);
    EXPECT_EQ(GetEnergySourceList(8).back(), 40);
    // DH5 under norm 0 shows as DistrictHeating, under norm 8 as DHUserDefined.
    EXPECT_EQ(EnergySourceAtListPosition(EnergySourceListPosition(16, 0), 0), 5);
    EXPECT_EQ(EnergySourceAtListPosition(EnergySourceListPosition(16, 8), 8), 26);
    EXPECT_EQ(CarryOverEnergySource(28, 3), 28);
    // Type 28 can stay under norm 3 but has to give way to 26 under norm 2.
    EXPECT_EQ(CarryOverEnergySource(28, 2), 26);
    EXPECT_EQ(CarryOverEnergySource(32, 8), 32);
    EXPECT_EQ(CarryOverEnergySource(32, 0), 7);
    // No selection maps to -1 in both directions, and so does a position past the end, such as 99
    // in a list of 23.
    EXPECT_EQ(EnergySourceAtListPosition(-1, 8), -1);
    EXPECT_EQ(EnergySourceAtListPosition(99, 8), -1);
    EXPECT_EQ(EnergySourceListPosition(-1, 8), -1);
}

TEST(EnergySourceTypes, CategoriesAndTheirFactors)
{
    EXPECT_EQ(GetEnergySourceGroup(-1), -1);
    EXPECT_EQ(GetEnergySourceGroup(41), -1);
    EXPECT_EQ(GetEnergySourceGroup(10), 2);
    EXPECT_EQ(GetEnergySourceGroup(40), 17);
    // A type without a group gets the neutral factor 1, not 0.
    EXPECT_FLOAT_EQ(GetEnergySourceGroupFactor(41), 1);
    EXPECT_FLOAT_EQ(GetEnergySourceGroupFactor(3), 0.94f);
    EXPECT_FLOAT_EQ(GetEnergySourceGroupFactor(31), 0.93f);
    EXPECT_FLOAT_EQ(GetCategoryFactor(nullptr, 7, 0), 2.3f);
    EXPECT_FLOAT_EQ(GetCategoryFactor(nullptr, 14, 2), 0.027f);
    EXPECT_FLOAT_EQ(GetCategoryFactor(nullptr, 25, 0), 0);

    ScopedProgramState state;
    TProjektOptions options;
    options.Energetic.DistrictHeating = {1, 0.9f, 0.2f, 180};
    EXPECT_FLOAT_EQ(GetCategoryFactor(&options, 8, 0), 0.9f);
    // Index 2 is the last option value scaled down, 180 / 1000 = 0.18. Category 9 keeps the
    // built-in 1.38, since only district heating is filled in.
    EXPECT_FLOAT_EQ(GetCategoryFactor(&options, 8, 2), 0.18f);
    EXPECT_FLOAT_EQ(GetCategoryFactor(&options, 9, 0), 1.38f); // district cooling not defined
}

TEST(EnergySourceTypes, AllowedFuelsFromTheLists)
{
    TAllowedFuelLists lists;
    // Each entry is a fuel family followed by the rows it applies to. The uneven blanks are
    // deliberate test input: the parser has to ignore them.
    lists.Boyler = QStringLiteral(" OilGas: 0, 1 ; Electric : 4,5 ; Other: 6 ; CoalWood: 6");
    lists.Cooler = QStringLiteral("Electric: 0");
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 1, 4, 9));   // GreenElectric
    EXPECT_FALSE(IsEnergySourceAllowed(lists, 1, 4, 2));  // Gas
    // Numbers 3 and 4 must be answered from the Boyler text as well as 1, since the Cooler text
    // mentions only row 0 and could not refuse rows 4 and 6.
    EXPECT_FALSE(IsEnergySourceAllowed(lists, 3, 4, 32)); // BioLiquid belongs to no family
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 1, 0, 10));
    // A number under an unknown family does not decide.
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 4, 6, 7));
    // Row 6 stands under both Other and CoalWood. CoalWood alone decides, so type 7 passes and
    // type 2 does not.
    EXPECT_FALSE(IsEnergySourceAllowed(lists, 4, 6, 2));
    // No row at all, or a row that no family mentions, sets no limit.
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 1, -1, 2));
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 1, 9, 2));
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 2, 4, 2)); // hot-water lists empty
    EXPECT_FALSE(IsEnergySourceAllowed(lists, 5, 0, 5));
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 7, 0, 5));
}

TEST(EnergySourceTypes, BuiltInListsAreReadFromTheDataFile)
{
    ScopedProgramState state;
    const TAllowedFuelLists lists = LoadAllowedFuelLists(QStringLiteral(KV_RESOURCES "/energy/EnergySystemLists.xml"));
    EXPECT_TRUE(lists.Boyler.contains(QLatin1String("OilGas")));
    // Loading also makes the lists the current ones, not just a return value.
    EXPECT_EQ(CurrentAllowedFuelLists().Boyler, lists.Boyler);
    // The gas boilers of the reference systems burn gas only; the rows the
    // data leave open take every fuel.
    for (int row : {3, 6}) {
        EXPECT_TRUE(IsEnergySourceAllowed(lists, 1, row, 2)) << row;
        EXPECT_FALSE(IsEnergySourceAllowed(lists, 1, row, 0)) << row;
    }
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 2, 3, 2));
    EXPECT_FALSE(IsEnergySourceAllowed(lists, 2, 3, 7));
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 1, 0, 0));
    EXPECT_TRUE(IsEnergySourceAllowed(lists, 2, 0, 0));
    TAllowedFuelLists mine;
    mine.Boyler = QStringLiteral("Electric: 3");
    SetAllowedFuelLists(mine);
    // The overload without lists asks the current ones. Row 3 accepted type 2 in the loaded lists
    // and refuses it now that only Electric names that row.
    EXPECT_FALSE(IsEnergySourceAllowed(1, 3, 2));
}

TEST(EnergySourceTypes, InvalidTypesReadFromFilesBecomeNoneAndAreReported)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    EXPECT_EQ(CheckedEnergySourceType(40, QStringLiteral("x")), 40);
    // -1 is a valid way to say none and passes without a message, while -7 gives the same result
    // but is reported.
    EXPECT_EQ(CheckedEnergySourceType(-1, QStringLiteral("x")), -1);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(CheckedEnergySourceType(41, QStringLiteral("StokerItem")), -1);
    EXPECT_EQ(CheckedEnergySourceType(-7, QString()), -1);
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String("41")));
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String("StokerItem")));
}

TEST(EnergySourceTypes, ComboNamesStopAtTheFirstUntranslatedType)
{
    ScopedProgramState state;
    EnsureBuiltinLanguage(Languages());
    const QStringList names = EnergySourceComboNames(8);
    ASSERT_EQ(names.size(), 23);
    // The index is the position in the norm's list, not the type number: place 7 shows type 26.
    EXPECT_EQ(names[7], Tr(QStringLiteral("IDS_ENERGYSOURCETYPES+26")));

    // This language has texts for the first two types only, so the names must end there and not go
    // on with untranslated keys.
    TestLanguages languages;
    languages.Add(QStringLiteral("Rövid"), true, true,
                  {{"IDS_ENERGYSOURCETYPES+0", "Áram"}, {"IDS_ENERGYSOURCETYPES+1", "Vezérelt áram"}});
    languages.Install();
    EXPECT_EQ(EnergySourceComboNames(8), (QStringList{"Áram", "Vezérelt áram"}));
}
