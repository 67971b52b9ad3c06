// What other subsystems ask of the project options: the certificate rules on
// a given day, default point types and the project's own climate.

#include "ProjektOptionsTestSupport.h"

#include "core/ProgramState.h"
#include "platform/SecretStore.h"
#include "storage/EPBDNorms.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektSettingsFile.h"

namespace {

using OptionsQueriesTest = ProjektOptionsTest;

TEST_F(OptionsQueriesTest, ConstructionTakesTheProgramDefaults)
{
    Defaults.ByEN12831 = 1;
    Defaults.pdinFromDN = true;
    Defaults.EPBDCalculationNorm = 5;
    Defaults.EPBDCalculationLimit = 1;
    Defaults.EPBDCalculationLimit2023 = 2;
    // The options are built from whatever source is installed at this moment, so the changes to
    // Defaults have to stand before this line.
    const TProjektOptions o(CurrentProjektOptionsDefaults()); // through the installed source
    EXPECT_EQ(o.Heating.ByEN12831, 1);
    EXPECT_TRUE(o.GetDinPressureFromDN());
    EXPECT_EQ(o.Energetic.EPBDCalculationNorm, 5);
    EXPECT_EQ(o.Energetic.EPBDCalculationLimit, 1);
    EXPECT_EQ(o.Energetic.EPBDCalculationLimit2023, 2);
    EXPECT_EQ(o.Energetic.SunInSus, 1);
    // SunInSus follows from the norm: 1 for norm 5 above, 0 for norm 6 here. The finished o does
    // not pick up the change, so a second object is built for the check.
    Defaults.EPBDCalculationNorm = 6;
    EXPECT_EQ(TProjektOptions(CurrentProjektOptionsDefaults()).Energetic.SunInSus, 0);

    // Medium temperatures and the radiators' own defaults.
    EXPECT_EQ(o.Radiator.Hydraulic.Medium.ForwardTemperature, 90);
    EXPECT_EQ(o.NormalSection.Hydraulic.Medium.BackwardTemperature, 70);
    EXPECT_EQ(o.FloorHeating.Hydraulic.Medium.ForwardTemperature, 50);
    EXPECT_EQ(o.FloorHeating.Hydraulic.Medium.BackwardTemperature, 45);
    EXPECT_EQ(o.Radiator.Hydraulic.AvailablePressure, 10000);
    EXPECT_EQ(o.Consumer.Hydraulic.AvailablePressure, 20000);
    EXPECT_EQ(o.Radiator.Hydraulic.ConnectionName0, QStringLiteral("$H-$R-E"));
    EXPECT_EQ(o.OneTubeRound.Hydraulic.ConnectionName0, QString());
    EXPECT_EQ(o.Radiator.Hydraulic.Medium.MediumType, QStringLiteral("Víz"));
    // 36 characters are 32 hex digits and 4 hyphens, so the UUID is stored without the braces that
    // Qt writes by default.
    EXPECT_EQ(o.UUIDString.size(), 36);
    EXPECT_EQ(o.UUIDString, o.UUIDString.toLower());
}

// Without a source of their own, new options take the running program's.
class ProgramDefaultsTest : public ProjektOptionsTest {
public:
    ProgramDefaultsTest()
    {
        // An empty source replaces the one ProjektOptionsTest works with, so that
        // CurrentProjektOptionsDefaults() falls back to Program().
        SetProjektOptionsDefaultsSource({});
        // Backend and folder are global settings. File storage under the test's own path keeps the
        // test off the platform's secret store.
        SecretStore::SetBackend(SecretStore::Backend::FileOnly);
        SecretStore::SetFolder(Path(QStringLiteral("secrets")));
    }
    // This undoes the global state for the tests that follow. Program() holds a bare pointer to an
    // object local to the test body, which is gone by the time this runs.
    ~ProgramDefaultsTest() override
    {
        Program().ProgramOptions = nullptr;
        SecretStore::SetFolder(QString());
        SecretStore::SetBackend(SecretStore::Backend::Automatic);
    }
};

TEST_F(ProgramDefaultsTest, NewOptionsTakeTheRunningProgramsOptions)
{
    TProjektOptions source(Defaults);
    // 24.5 differs from the built-in 26, so the later checks can tell which source supplied the
    // value; it is also exact as a float, so plain equality works.
    source.Cooling.InSideTemp = 24.5f;
    const QString file = Path(QStringLiteral("start.kps"));
    // An assertion that stops the test, because the check with DefaultOptionsFile means nothing
    // without the saved file.
    ASSERT_TRUE(SaveProjektSettingsFile(source, file));

    TProgramOptions program;
    program.ByEN12831 = true;
    program.pdinFromDN = true;
    program.EPBDCalculationNorm = 3;
    program.EPBDCalculationLimit = 1;
    program.EPBDCalculationLimit2023 = 2;
    // Only the address is stored: program must outlive its use here, and later changes to it are
    // seen without setting it again.
    Program().ProgramOptions = &program;

    const TProjektOptions o(CurrentProjektOptionsDefaults());
    EXPECT_EQ(o.Heating.ByEN12831, 1);
    EXPECT_TRUE(o.GetDinPressureFromDN());
    EXPECT_EQ(o.Energetic.EPBDCalculationNorm, 3);
    EXPECT_EQ(o.Energetic.EPBDCalculationLimit, 1);
    EXPECT_EQ(o.Energetic.EPBDCalculationLimit2023, 2);
    // No settings file is named yet, so the cooling temperature is still the built-in one.
    EXPECT_EQ(o.Cooling.InSideTemp, 26);
    // The program's settings file comes over those defaults.
    program.DefaultOptionsFile = file;
    // The defaults are fetched anew, since o was built before the file was named.
    EXPECT_EQ(TProjektOptions(CurrentProjektOptionsDefaults()).Cooling.InSideTemp, 24.5f);

    // Without a running program: the program options' own defaults.
    Program().ProgramOptions = nullptr;
    const TProjektOptions bare(CurrentProjektOptionsDefaults());
    EXPECT_EQ(bare.Heating.ByEN12831, 0);
    // Compared with the function instead of a fixed number, because the default norm is whichever
    // one CurrentEPBDNormIndex() reports.
    EXPECT_EQ(bare.Energetic.EPBDCalculationNorm, CurrentEPBDNormIndex());
    EXPECT_EQ(bare.Cooling.InSideTemp, 26);
}

TEST_F(OptionsQueriesTest, RuleSetAndVariantOfEveryNorm)
{
    TProjektOptions o(Defaults);
    o.Energetic.EPBDCalculationLimit = 2;
    // The three tables are indexed by norm, 0 to 8, and must grow together with the loop bound.
    // Norm 4 is the odd one: it still has rule set 1 but already variant 2.
    const int ruleSets[] = {1, 1, 1, 1, 1, 3, 3, 3, 3};
    const qint16 variants[] = {0, 0, 0, 0, 2, 2, 2, 2, 2};
    // The limit level is 2 throughout the loop, yet norm 8 gives false: it has its own answer in
    // IsNewEPBDNorm().
    const bool uses2023[] = {false, false, false, false, false, true, true, true, false};
    for (qint16 norm = 0; norm <= 8; ++norm) {
        o.Energetic.EPBDCalculationNorm = norm;
        EXPECT_EQ(o.GetCertificateRuleSet(), ruleSets[norm]) << norm;
        EXPECT_EQ(o.GetNormVariant(), variants[norm]) << norm;
        EXPECT_EQ(o.UsesEPBD2023Limits(), uses2023[norm]) << norm;
        EXPECT_EQ(o.IsNewEPBDNorm(), norm == 8) << norm;
    }
    // The norm alone does not decide: norm 6 gave true at level 2 and gives false at level 1.
    o.Energetic.EPBDCalculationNorm = 6;
    o.Energetic.EPBDCalculationLimit = 1;
    EXPECT_FALSE(o.UsesEPBD2023Limits());
}

TEST_F(OptionsQueriesTest, TodaysAndCurrentLimitOnAGivenDay)
{
    TProjektOptions o(Defaults);
    o.Energetic.EPBDCalculationNorm = 7;
    // The day is passed in, so the result does not depend on the clock. Each pair of checks pins
    // the last valid day, which is itself included, and the day after it.
    EXPECT_TRUE(o.IsTodaysEPBDLimit(QDate(2023, 11, 1)));
    EXPECT_FALSE(o.IsTodaysEPBDLimit(QDate(2023, 11, 2)));
    o.Energetic.EPBDCalculationNorm = 1;
    EXPECT_TRUE(o.IsTodaysEPBDLimit(QDate(2006, 5, 29)));
    EXPECT_FALSE(o.IsTodaysEPBDLimit(QDate(2006, 5, 30)));

    // For norm 6 the last day depends on the level: level 1 runs to 1 January 2021, level 0 to 1
    // January 2018.
    o.Energetic.EPBDCalculationNorm = 6;
    o.Energetic.EPBDCalculationLimit = 1;
    EXPECT_TRUE(o.IsCurrentEPBDLimit(QDate(2021, 1, 1)));
    EXPECT_FALSE(o.IsCurrentEPBDLimit(QDate(2021, 1, 2)));
    o.Energetic.EPBDCalculationLimit = 0;
    EXPECT_TRUE(o.IsCurrentEPBDLimit(QDate(2018, 1, 1)));
    EXPECT_FALSE(o.IsCurrentEPBDLimit(QDate(2018, 1, 2)));
    // The 2023 rules are current whatever the older level says.
    o.Energetic.EPBDCalculationNorm = 8;
    o.Energetic.EPBDCalculationLimit = -5;
    EXPECT_TRUE(o.IsCurrentEPBDLimit(QDate(2030, 1, 1)));
}

TEST_F(OptionsQueriesTest, DynamicPressureBitLeavesTheOtherFlags)
{
    TProjektOptions o(Defaults);
    // 6 is binary 110: the lowest bit is clear and two others are set. Setting the pressure bit
    // gives 111, or 7, and clearing it must give 6 again; writing the whole field would lose the
    // other two.
    o.Point.PointFlags = 6;
    o.SetDinPressureFromDN(true);
    EXPECT_EQ(o.Point.PointFlags, 7);
    EXPECT_TRUE(o.GetDinPressureFromDN());
    o.SetDinPressureFromDN(false);
    EXPECT_EQ(o.Point.PointFlags, 6);
}

TEST_F(OptionsQueriesTest, PointTypesByPipeCountAndTubeType)
{
    TProjektOptions o(Defaults);
    // Each rule holds family, point type, tube type and reducer. An empty tube type makes a rule
    // general. The steel elbow stands before the general one of the same family, and both fit two
    // steel pipes.
    o.Point.PointRule = {
        {0, QStringLiteral("Könyök acél"), QStringLiteral("Acél"), QStringLiteral("Szűkítő acél")},
        {0, QStringLiteral("Könyök"), QString(), QStringLiteral("Szűkítő")},
        {2, QStringLiteral("Y"), QStringLiteral("Réz"), QStringLiteral("R-Y")},
        {1, QStringLiteral("T"), QString(), QString()},
        {3, QStringLiteral("Kereszt"), QString(), QStringLiteral("K")},
        {4, QStringLiteral("Osztó"), QString(), QStringLiteral("O")},
    };
    // Tubes may hold empty names, which do not count as a type of their own, or fewer entries than
    // Pipes.
    struct Case {
        int Pipes;
        QStringList Tubes;
        const char *Point;
        const char *Reducer;
    };
    const Case cases[] = {
        {2, {"Acél", ""}, "Könyök acél", "Szűkítő acél"},
        {2, {"Acél", "Acél"}, "Könyök acél", "Szűkítő acél"},
        {2, {"Acél", "Réz"}, "Könyök", "Szűkítő"}, // two types: only rules without one
        {2, {"", ""}, "Könyök", "Szűkítő"},        // no type: only rules without one
        {3, {"Réz", "Réz", ""}, "Y", "R-Y"},       // families 1 and 2 both take 3 pipes
        {3, {"Acél", "", ""}, "T", ""},
        {4, {}, "Kereszt", "K"},
        {5, {}, "Osztó", "O"},                     // only family 4
        {1, {}, "", "caller's"},                   // none fits
    };
    for (const Case &c : cases) {
        // The starting texts show what a call writes. Without a fitting rule the point is emptied
        // but the reducer keeps the caller's text; a fitting rule without a reducer, such as T,
        // does empty it.
        QString point = QStringLiteral("before"), reducer = QStringLiteral("caller's");
        const bool found = o.FindPointTypeRule(c.Pipes, c.Tubes, point, reducer);
        // An empty expected point stands for no match, which works because every rule in the list
        // names a point type.
        EXPECT_EQ(found, *c.Point != '\0') << c.Pipes << c.Tubes.join(',').toStdString();
        EXPECT_EQ(point, QString::fromUtf8(c.Point)) << c.Pipes << c.Tubes.join(',').toStdString();
        EXPECT_EQ(reducer, QString::fromUtf8(c.Reducer)) << c.Pipes << c.Tubes.join(',').toStdString();
    }
    // Rule 3 is the T rule; its family number 1 is shown as the text "T piece".
    EXPECT_EQ(o.Point.PointRule[3].ListRowTexts(),
              QStringList({QStringLiteral("T piece"), QStringLiteral("T"), QString(), QString()}));
}

TEST_F(OptionsQueriesTest, DegreeHoursOfTheOwnClimateDays)
{
    TProjektOptions o(Defaults);
    // Starting at -1 proves that both results are set to 0 when there are no days, not just left
    // alone.
    float dh = -1, h = -1;
    o.GetClimateDegreeHours(20, 8, dh, h);
    EXPECT_EQ(dh, 0);
    EXPECT_EQ(h, 0);

    o.Energetic.Days = {Day(1, 15, -2), Day(4, 15, 12), Day(5, 15, 12.5f), Day(7, 15, 22)};
    o.GetClimateDegreeHours(20, 8, dh, h); // limit 12: the day at 12 counts
    // The days at -2 and 12 count, with differences of 20 - (-2) = 22 and 20 - 12 = 8 over 24
    // hours each: 720 degree hours in 48 hours. The days at 12.5 and 22 lie above the limit.
    EXPECT_FLOAT_EQ(dh, (22 + 8) * 24.0f);
    EXPECT_FLOAT_EQ(h, 48);
}

TEST_F(OptionsQueriesTest, ClimateDayIsTheStoredOneOrInterpolatedAcrossTheYearEnd)
{
    TProjektOptions o(Defaults);
    TMeteorologyData out = Day(9, 9, 99);
    const TMeteorologyData untouched = out;
    o.GetClimateDay(3, 1, out);
    EXPECT_EQ(out, untouched); // no days: unchanged

    o.Energetic.Days = {Day(1, 15, 0), Day(3, 16, 12), Day(7, 15, 24)};
    // Radiation at one hour differs between the days, to show that hourly values are interpolated
    // along with the mean temperature.
    o.Energetic.Days[1].Hours[12].IDir = 400;
    o.Energetic.Days[0].Hours[12].IDir = 100;
    o.GetClimateDay(3, 16, out);
    // A date that is stored comes back whole, with no blending from its neighbours.
    EXPECT_EQ(out, o.Energetic.Days[1]);

    // 15 January is day 15, 16 March day 75: 14 February (day 45) is half way.
    o.GetClimateDay(2, 14, out);
    EXPECT_EQ(out.Month, 2);
    EXPECT_EQ(out.Day, 14);
    // (45 - 15) / (75 - 15) = 0.5, so the temperature is halfway from 0 to 12 and the radiation
    // halfway from 100 to 400.
    EXPECT_FLOAT_EQ(out.AvarageTemp, 6);
    EXPECT_FLOAT_EQ(out.Hours[12].IDir, 250);

    // After the last day and before the first, between 15 July (196) and the
    // next 15 January (380): 184 days apart.
    o.GetClimateDay(12, 31, out); // day 365: 169 days after the last
    EXPECT_NEAR(out.AvarageTemp, 24 + (0 - 24) * 169.0 / 184.0, 1e-4);
    // 1 January has to count as 1 + 365 = 366. Taken as day 1 it would lie 195 days before 15
    // July, and the result would leave the range between the two stored temperatures.
    o.GetClimateDay(1, 1, out); // day 366 of that span: 170 days after the last
    EXPECT_NEAR(out.AvarageTemp, 24 + (0 - 24) * 170.0 / 184.0, 1e-4);
    // The result carries the date asked for, not that of a stored neighbour.
    EXPECT_EQ(out.Month, 1);
}

} // namespace
