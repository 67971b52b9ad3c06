// Project settings files, their start-up reader and climate data files.

#include "ProjektOptionsTestSupport.h"

#include "platform/XmlPullParser.h"
#include "storage/ProjektSettingsFile.h"

namespace {

using SettingsFileTest = ProjektOptionsTest;

// Reads a settings file's text with the start-up reader's scanner; the
// options keep what was read even when it fails.
bool ReadSettingsText(TProjektOptions &o, const QByteArray &text)
{
    // Normalize is set before the text is loaded, and a failed load is only recorded: EXPECT_TRUE
    // does not leave the function, so the reader still runs and its own answer is what the caller
    // gets.
    XmlPullParser p;
    p.Normalize = true;
    EXPECT_TRUE(p.LoadFromBuffer(text));
    return o.ReadSettingsFile(p);
}

// Puts the inner text, unescaped, inside the root and options elements. A caller that wants a
// well-formed file must pass complete elements; a cut-off tag makes the whole text malformed,
// which one test below uses on purpose.
QByteArray Settings(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><KalvendProjektSettings><Kalvend32ProjektOptions>" + inner
           + "</Kalvend32ProjektOptions></KalvendProjektSettings>";
}

// The start tag is left open on purpose: each user appends further attributes, or nothing, and
// then the closing "/>".
const QByteArray FullBuilding = "<Building Compass='0' Pollution='0' WallMassMode='1' UsingMode='0' Height='2.7'";

TEST_F(SettingsFileTest, ASavedFileReadsBackThroughBothReaders)
{
    // The saved values come from ChangedOptions while both targets start from Defaults, so a field
    // that a reader skips shows up wherever the two differ.
    const TProjektOptions written = ChangedOptions();
    const QString file = Path(QStringLiteral("all.kps"));
    QString error;
    ASSERT_TRUE(SaveProjektSettingsFile(written, file, &error)) << error.toStdString();

    TProjektOptions viaScanner(Defaults);
    ASSERT_TRUE(ApplyProjektSettingsFile(viaScanner, file));
    TProjektOptions viaDocument(Defaults);
    // The identifier has to be taken before the load; read afterwards, the comparison below would
    // compare the value with itself.
    const QString own = viaDocument.UUIDString;
    ASSERT_TRUE(LoadProjektSettingsFile(viaDocument, file, &error)) << error.toStdString();

    // The list holds pointers, so the loop checks the two objects themselves and one set of
    // expectations covers both readers.
    for (TProjektOptions *read : {&viaScanner, &viaDocument}) {
        EXPECT_EQ(read->Panel, written.Panel);
        EXPECT_EQ(read->Building, written.Building);
        EXPECT_EQ(read->Heating, written.Heating);
        EXPECT_EQ(read->Cooling, written.Cooling);
        EXPECT_EQ(read->Meteorology, written.Meteorology);
        // Compared with the few-ulp tolerance of EXPECT_FLOAT_EQ, unlike the whole groups around
        // it, which must be equal. The offset is a computed value, as the older-file test shows
        // with its sum over the hours.
        EXPECT_FLOAT_EQ(read->MeteorologyTempOffset, written.MeteorologyTempOffset);
        EXPECT_EQ(read->Energetic, written.Energetic);
        EXPECT_EQ(read->Radiator, written.Radiator);
        EXPECT_EQ(read->FloorHeating, written.FloorHeating);
        EXPECT_EQ(read->OneTubeRound, written.OneTubeRound);
        EXPECT_EQ(read->Consumer, written.Consumer);
        EXPECT_EQ(read->HeatChanger, written.HeatChanger);
        EXPECT_EQ(read->NormalSection, written.NormalSection);
        EXPECT_EQ(read->Point, written.Point);
        EXPECT_EQ(read->EnergySources, written.EnergySources);
        EXPECT_EQ(read->Romanian, written.Romanian);
    }
    // Neither reader takes the identifier of the options saved: the
    // dialog's keeps the project's own, the start-up reader makes a new one.
    EXPECT_EQ(viaDocument.UUIDString, own);
    EXPECT_NE(viaScanner.UUIDString, written.UUIDString);
    // 36 characters is the UUID text form without braces: 32 hex digits and 4 hyphens.
    EXPECT_EQ(viaScanner.UUIDString.size(), 36);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(SettingsFileTest, AnOlderFileReadsByTheAlwaysAndWhenPresentRules)
{
    int completed = 0;
    // The hook stands in for the built-in compass corrections and makes its calls recognisable:
    // all twelve values become month * 100 + day, so month 1, day 15 gives 115. The counter tells
    // how often it was asked.
    SetClimateHooks({[&](int month, int day, std::array<float, 12> &c) {
                         ++completed;
                         c.fill(float(month * 100 + day));
                         return true;
                     },
                     {},
                     {}});
    TProjektOptions o(Defaults);
    // Copied before the rule is added and the file is read, so it is the reference for each field
    // the file must leave alone.
    const TProjektOptions fresh = o;
    // A rule is planted first so that the later size check can tell replacing from appending:
    // after the load exactly one rule may remain, the one from the file.
    o.Point.PointRule = {{3, QStringLiteral("Kereszt"), QString(), QString()}};
    ASSERT_TRUE(ApplyProjektSettingsFile(o, Fixture(QStringLiteral("older-settings.kps"))));
    EXPECT_TRUE(m_prompts.Messages.isEmpty());

    EXPECT_EQ(o.Panel.FloorLevel, 1.5f);
    EXPECT_EQ(o.Building.Compass, 30);
    EXPECT_EQ(o.Building.CeilingHeight, fresh.Building.CeilingHeight); // when present
    EXPECT_EQ(o.Energetic.EPBDCalculationNorm, 4);                     // from MSZ_04_2
    EXPECT_EQ(o.Energetic.EPBDCalculationLimit, 1);
    EXPECT_EQ(o.Energetic.EPBDCalculationLimit2023, 0);
    EXPECT_EQ(o.Energetic.SunInSus, 1); // norm 4 is below 6
    EXPECT_EQ(o.Energetic.CoolingInSus, 1);
    EXPECT_EQ(o.Energetic.IDiffFactor, 1);
    // Without ByEN12831 the eight EN 12831 fields are all passed over.
    EXPECT_EQ(o.Heating.FiltMode, 2);
    // These compare with the fresh copy rather than with 0: when the group is passed over its
    // fields keep their values, whereas a group that is read sets its absent floats to 0.
    EXPECT_EQ(o.Heating.n50, fresh.Heating.n50);
    EXPECT_EQ(o.Heating.Earthfg1, fresh.Heating.Earthfg1);
    EXPECT_EQ(o.Heating.PlusAirChangeFact, fresh.Heating.PlusAirChangeFact);
    EXPECT_EQ(o.Cooling.Calculate, 0);
    // Hours are found directly under the options element; hour 24 is none.
    EXPECT_EQ(o.Meteorology.Name, QStringLiteral("Régi nyár"));
    EXPECT_EQ(o.Meteorology.te[0], 20.9f);
    EXPECT_EQ(o.Meteorology.Sun[0].z, 89);
    // Only hour 0 was filled, so the other 23 must be 0. The offset check that follows depends on
    // this, since it takes the temperature sum to be just 20.9.
    for (int h = 1; h < 24; ++h)
        EXPECT_EQ(o.Meteorology.te[size_t(h)], 0) << h;
    // The offset is the hourly temperature sum less 563.8, spread over 24 hours: (20.9 - 563.8) /
    // 24 is about -22.62. The tolerance covers float rounding.
    EXPECT_NEAR(o.MeteorologyTempOffset, (20.9 - 563.8) / 24, 1e-4);
    // Two day records (the empty-element one holds none); the first had no
    // compass corrections and took the built-in ones of its day.
    EXPECT_EQ(o.Energetic.UserDefined, 1);
    EXPECT_EQ(o.Energetic.Name, QStringLiteral("Szeged"));
    EXPECT_EQ(o.Energetic.Latitude, 46.25f);
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run on a
    // shorter one.
    ASSERT_EQ(o.Energetic.Days.size(), 2u);
    EXPECT_EQ(o.Energetic.Days[0].Hours[12].IDir, 250);
    // 115 is the hook's mark for month 1, day 15, so these corrections came from the hook and not
    // from the file.
    EXPECT_EQ(o.Energetic.Days[0].CompassCorrection[5], 115);
    EXPECT_EQ(o.Energetic.Days[1].AvarageTemp, 23.5f);
    EXPECT_EQ(o.Energetic.Days[1].CompassCorrection[3], 0.75f);
    EXPECT_EQ(o.Energetic.Days[1].CompassCorrection[0], 0.5f);
    // One call for two records: the second brought its own corrections, 0.75 and 0.5, which the
    // hook would have overwritten with month * 100 + day.
    EXPECT_EQ(completed, 1);
    // Energy sources by keyword, per MJ.
    EXPECT_EQ(o.EnergySourceCO2Factor(2), 205);
    EXPECT_FLOAT_EQ(o.EnergySourcePrice(2), 10.8f);
    EXPECT_EQ(o.EnergySourceHeatingFactor(2), 34000);
    // The radiator and its hydraulic defaults.
    EXPECT_EQ(o.Radiator.Nearest, 0);
    EXPECT_EQ(o.Radiator.Hydraulic.Medium.ForwardTemperature, 80);
    EXPECT_EQ(o.Radiator.Hydraulic.ValveMode0, 2);
    EXPECT_EQ(o.Radiator.Hydraulic.ConnectionName1, QStringLiteral("$H-V"));
    // Only settings files carry the Romanian values.
    EXPECT_EQ(o.Romanian, (TProjektOptions::RomanianStruct{-5, 1.5f, 11, 0.5f, 0, 2, 1.2f, 0.9f, 4}));
    // The flags from the element's text; fitting 8 is none; the rules of the
    // instance are gone.
    EXPECT_EQ(o.Point.PointFlags, 1);
    EXPECT_EQ(o.Point.PointZeta[2], 2.5f);
    EXPECT_EQ(o.Point.PointZeta[7], fresh.Point.PointZeta[7]);
    ASSERT_EQ(o.Point.PointRule.size(), 1u);
    // The extra parentheses around the expected item are needed: the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(o.Point.PointRule[0], (TPointTypeRuleItem{1, QStringLiteral("T-idom"), QStringLiteral("Acél"), QString()}));
    // What the file lacks keeps its value.
    EXPECT_EQ(o.FloorHeating, fresh.FloorHeating);
    EXPECT_EQ(o.NormalSection, fresh.NormalSection);
}

TEST_F(SettingsFileTest, EmptyElementFormsHoldNothingAndTheReadingGoesOn)
{
    // Starting from changed options rather than defaults gives the empty elements something to
    // clear, so a skipped reset would be noticed.
    TProjektOptions o = ChangedOptions();
    // The source list is copied before the load because it follows the opposite rule to the day
    // records: an empty element leaves the sources as they were, while the days are emptied.
    const TEnergySourceList sources = o.EnergySources;
    ASSERT_TRUE(ApplyProjektSettingsFile(o, Fixture(QStringLiteral("empty-elements.kps"))));
    EXPECT_TRUE(o.Energetic.Days.empty());
    EXPECT_EQ(o.Energetic.UserDefined, 0);
    EXPECT_EQ(o.Energetic.Name, QString());
    EXPECT_EQ(o.EnergySources, sources);
    EXPECT_EQ(o.Cooling.InSideTemp, 24);
    EXPECT_EQ(o.Panel.OutSideTemp, -1);
    EXPECT_TRUE(o.Point.PointRule.empty()); // dropped without any rule in the file
    // ChangedOptions is called again for the expected value, so it must give the same flags on
    // each call.
    EXPECT_EQ(o.Point.PointFlags, ChangedOptions().Point.PointFlags);
    // The district factors are the supplier's only when the file has them.
    EXPECT_EQ(o.Energetic.DistrictHeating.UserDefined, 0);
    EXPECT_EQ(o.Energetic.DistrictCooling.UserDefined, 0);
}

TEST_F(SettingsFileTest, BuildingAndPanelRules)
{
    // One row is the text of a Building element and the five energetic values expected from it,
    // which the reader partly derives from each other.
    struct Case {
        QByteArray Building;
        qint16 Norm;
        qint16 Limit;
        qint16 SunInSus;
        qint16 CoolingInSus;
        float IDiffFactor;
    };
    // MSZ_04_2 supplies the norm only when EPBDCalculationNorm is absent: '7' alone gives 7, but
    // '3' beside '6' gives 6. An absent SunInSus follows the norm, 1 below 6 and 0 from 6 on, so
    // norm 0 gives 1 and norms 6 and 7 give 0. A written SunInSus wins, as the last row shows with
    // 0. CoolingInSus and IDiffFactor fall back to 1.
    const Case cases[] = {
        {FullBuilding + "/>", 0, 0, 1, 1, 1},
        {FullBuilding + " MSZ_04_2='7'/>", 7, 0, 0, 1, 1},
        {FullBuilding + " MSZ_04_2='3' EPBDCalculationNorm='6' EPBDCalculationLimit='2'/>", 6, 2, 0, 1, 1},
        {FullBuilding + " EPBDCalculationNorm='' SunInSus='0' CoolingInSus='0' IDiffFactor='0.5'/>", 0, 0, 0, 0, 0.5f},
    };
    for (const Case &c : cases) {
        // Each row gets new options, so no value from the row before can satisfy a check.
        TProjektOptions o(Defaults);
        ASSERT_TRUE(ReadSettingsText(o, Settings(c.Building))) << c.Building.constData();
        EXPECT_EQ(o.Energetic.EPBDCalculationNorm, c.Norm) << c.Building.constData();
        EXPECT_EQ(o.Energetic.EPBDCalculationLimit, c.Limit) << c.Building.constData();
        EXPECT_EQ(o.Energetic.SunInSus, c.SunInSus) << c.Building.constData();
        EXPECT_EQ(o.Energetic.CoolingInSus, c.CoolingInSus) << c.Building.constData();
        EXPECT_EQ(o.Energetic.IDiffFactor, c.IDiffFactor) << c.Building.constData();
    }
    // "Always": an absent float is 0, an absent text empty.
    TProjektOptions o(Defaults);
    // Panel carries only InSideTemp, and OneTubeRound lacks its medium and pressure. Since both
    // elements are present, what they lack is reset instead of keeping the default, unlike a group
    // whose element is not in the file at all.
    ASSERT_TRUE(ReadSettingsText(o, Settings("<Panel InSideTemp='19'/><OneTubeRound Nearest='1' CorrectionFactor='1'"
                                             " ValveMode0='0' ValveMode1='0' TubeSizeMinimum='0'/>")));
    EXPECT_EQ(o.Panel.OutSideTemp, 0);
    EXPECT_EQ(o.Panel.DiffusionDays, 0);
    EXPECT_EQ(o.OneTubeRound.Hydraulic.Medium.MediumType, QString());
    EXPECT_EQ(o.OneTubeRound.Hydraulic.AvailablePressure, 0);
}

TEST_F(SettingsFileTest, HeatingTakesTheEN12831AndExtraInfiltrationGroupsWhole)
{
    // The tag stays open so that each read can add its own switches. ByEN12831 and
    // PlusInfiltration each decide whether their group of fields is read.
    const QByteArray heating = "<Heating OutSideTemp='-15' InSideTemp='20' TransFactor='1' SunShineFlag='0' "
                               "FiltMode='0' Portion='30' AirChangeFact='0.8' Calculate='1' ";
    TProjektOptions o(Defaults);
    // With ByEN12831='1' the whole group is taken: n50 becomes 4 from the text and Earthfg1
    // becomes 0, although the older file without the switch left both at their defaults.
    ASSERT_TRUE(ReadSettingsText(o, Settings(heating + "ByEN12831='1' Byn50='0' n50='4' PlusInfiltration='1'/>")));
    EXPECT_EQ(o.Heating.ByEN12831, 1);
    EXPECT_EQ(o.Heating.n50, 4);
    EXPECT_EQ(o.Heating.Earthfg1, 0);          // in the group, absent: 0
    EXPECT_EQ(o.Heating.PlusInfiltration, 1);
    EXPECT_EQ(o.Heating.PlusAirChangeFact, 0); // in the group, absent: 0

    TProjektOptions p(Defaults);
    // Absent floats become 0, but an absent integer throws, and the exception passes out through
    // ReadSettingsText instead of turning into a false result. A caller has to handle both kinds
    // of failure.
    EXPECT_THROW(ReadSettingsText(p, Settings(heating + "ByEN12831='1'/>")), Exception); // Byn50 is an integer
}

TEST_F(SettingsFileTest, AFileThatDoesNotReadWarnsOnceAndLeavesTheBuiltInDefaults)
{
    Defaults.DefaultOptionsFile = Fixture(QStringLiteral("no-compass.kps"));
    // A copy of the program defaults with no default file gives the built-in values to compare
    // with; the shared Defaults keeps the failing file for the instances built below.
    ProjektOptionsProgramDefaults none = Defaults;
    none.DefaultOptionsFile.clear();
    const TProjektOptions builtin(none);

    // The default file is read during construction. A failure there does not escape the
    // constructor; it becomes one prompt and built-in values.
    TProjektOptions first(Defaults);
    EXPECT_EQ(first.Panel, builtin.Panel); // the Panel before the failure is not taken
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("bad settings file ")));
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("no-compass.kps")));
    TProjektOptions second(Defaults);
    EXPECT_EQ(second.Panel, builtin.Panel);
    // Still one message after the second instance: the warning for a file is remembered beyond the
    // object that raised it, so building many options does not repeat it.
    EXPECT_EQ(m_prompts.Messages.size(), 1);

    // Not well formed, no settings file, missing: each once.
    const QString broken = WriteFile(QStringLiteral("broken.kps"), Settings("<Panel OutSideTemp='-9'") );
    // Well-formed text with the wrong root. Its Panel value of -9 must not show up in the options,
    // even though the scanner can pick elements out of such a text.
    const QString other = WriteFile(QStringLiteral("other.kps"), "<Other><Panel OutSideTemp='-9'/></Other>");
    for (const QString &file : {broken, other, Path(QStringLiteral("missing.kps"))}) {
        // Cleared for each file so that the count of 1 below means one prompt for the two
        // instances a and b together.
        m_prompts.Messages.clear();
        Defaults.DefaultOptionsFile = file;
        TProjektOptions a(Defaults), b(Defaults);
        EXPECT_EQ(a.Panel, builtin.Panel) << file.toStdString();
        EXPECT_EQ(b.Panel, builtin.Panel);
        EXPECT_EQ(m_prompts.Messages.size(), 1) << file.toStdString();
    }

    // Once mended, the file is read.
    m_prompts.Messages.clear();
    // Written under the same name as the broken text. A file that failed before is therefore tried
    // again for a new instance, and the remembered warning only silences the prompt.
    WriteFile(QStringLiteral("broken.kps"), Settings("<Panel OutSideTemp='-9' InSideTemp='19' OutSideRelHum='8' "
                                                     "InSideRelHum='4' DiffusionDays='1' FloorLevel='0'/>"));
    Defaults.DefaultOptionsFile = broken;
    TProjektOptions fixed(Defaults);
    EXPECT_EQ(fixed.Panel.OutSideTemp, -9);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(SettingsFileTest, TheDefaultFileOfTheProgramOptionsStartsEveryNewInstance)
{
    TProjektOptions source = ChangedOptions();
    Defaults.DefaultOptionsFile = Path(QStringLiteral("default.kps"));
    // The file must exist before the instances below are built, since they read it while being
    // constructed.
    ASSERT_TRUE(SaveProjektSettingsFile(source, Defaults.DefaultOptionsFile));
    const TProjektOptions a(CurrentProjektOptionsDefaults()), b(CurrentProjektOptionsDefaults()); // through the installed program defaults
    EXPECT_EQ(a.Heating, source.Heating);
    EXPECT_EQ(a.Point.PointRule, source.Point.PointRule);
    EXPECT_NE(a.UUIDString, source.UUIDString);
    EXPECT_NE(a.UUIDString, b.UUIDString);
}

TEST_F(SettingsFileTest, TheScannerReaderAnswersFalseWithoutItsEndTag)
{
    TProjektOptions o(Defaults);
    // The scanner finds the Cooling element under a foreign root and applies it at once, so false
    // does not mean unchanged. A caller that needs all or nothing has to read into a spare object
    // and take it over only on success.
    EXPECT_FALSE(ReadSettingsText(o, "<Other><Cooling InSideTemp='23' Calculate='1'/></Other>"));
    EXPECT_EQ(o.Cooling.InSideTemp, 23); // what was read stays in the object read into
}

TEST_F(SettingsFileTest, TheDocumentLoadRequiresTheSettingsRoot)
{
    TProjektOptions o(Defaults);
    // Kept for the check that a refused document leaves the target untouched, in contrast to the
    // scanner reader above.
    const TProjektOptions before = o;
    QString error;
    EXPECT_FALSE(LoadProjektSettingsFile(o, WriteFile(QStringLiteral("x.kps"), "<Other><Kalvend32ProjektOptions>"
                                                                               "<Panel OutSideTemp='5'/>"
                                                                               "</Kalvend32ProjektOptions></Other>"),
                                         &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(o.Panel, before.Panel);
}

// The dialog loads the options of every document the program writes them
// in: a settings file and a project export (the project XML export and the
// native text export); any other document changes nothing.
TEST_F(SettingsFileTest, TheDocumentLoadTakesTheOptionsOfEveryDocumentTheProgramWritesThemIn)
{
    // The element carries a fixed identifier so that the loop can show it is ignored: the target
    // must keep its own even when the load succeeds.
    const QByteArray options = "<Kalvend32ProjektOptions UUIDString='0f8fad5b-d9cb-469f-a165-70867728950e'>"
                               "<Panel OutSideTemp='5'/></Kalvend32ProjektOptions>";
    struct Case {
        const char *Name;
        QByteArray Document;
        bool Read;
    };
    // Success needs both an accepted root, KalvendProjektSettings or Kalvend32Project, and the
    // options element inside it. The three refused rows lack one or the other.
    const Case cases[] = {
        {"settings", "<KalvendProjektSettings>" + options + "</KalvendProjektSettings>", true},
        {"export", "<Kalvend32Project Type='NativeExport'><ProjektData/><Kalvend32Room/>" + options
                       + "</Kalvend32Project>",
         true},
        {"export without options", "<Kalvend32Project Type='NativeExport'><ProjektData/></Kalvend32Project>", false},
        {"the element alone", options, false},
        {"another document", "<Other>" + options + "</Other>", false},
    };
    for (const Case &c : cases) {
        TProjektOptions o(Defaults);
        const QString own = o.UUIDString;
        QString error;
        // The case name also serves as the file name, so names in the table should stay distinct
        // and valid in a path.
        const QString file = WriteFile(QString::fromLatin1(c.Name) + QStringLiteral(".xml"), c.Document);
        EXPECT_EQ(LoadProjektSettingsFile(o, file, &error), c.Read) << c.Name;
        EXPECT_EQ(o.Panel.OutSideTemp, c.Read ? 5.0f : TProjektOptions(Defaults).Panel.OutSideTemp) << c.Name;
        EXPECT_EQ(o.UUIDString, own) << c.Name;
        // The error text has to agree with the result: empty after a successful load, filled after
        // a refused one.
        EXPECT_EQ(error.isEmpty(), c.Read) << c.Name;
    }
}

TEST_F(SettingsFileTest, AClimateDataFileFillsTheOwnClimateSetWithoutSwitchingItOn)
{
    TProjektOptions o = ChangedOptions();
    // Switched off first, so that the check after the load proves the file fills the set without
    // turning it on.
    o.Energetic.UserDefined = 0;
    QString error;
    ASSERT_TRUE(LoadClimateDataFile(o, Fixture(QStringLiteral("climate.xml")), &error)) << error.toStdString();
    EXPECT_EQ(o.Energetic.UserDefined, 0);
    EXPECT_EQ(o.Energetic.Name, QStringLiteral("Budapest"));
    EXPECT_EQ(o.Energetic.Latitude, 47.5f);
    ASSERT_EQ(o.Energetic.Days.size(), 2u); // the empty-element record holds nothing
    EXPECT_EQ(o.Energetic.Days[0].Hours[12].IDiff, 90);
    EXPECT_EQ(o.Energetic.Days[0].CompassCorrection[6], 1.25f);
    EXPECT_EQ(o.Energetic.Days[1].Month, 7);
    EXPECT_EQ(o.Energetic.Days[1].AvarageTemp, 22.5f);

    // Day records written only as empty-element tags give no records.
    ASSERT_TRUE(LoadClimateDataFile(
        o, WriteFile(QStringLiteral("empty.xml"), "<MeteorologyDatas Name='E'><MeteorologyDayData Month='1'/>"
                                                   "<MeteorologyDayData Month='2'/></MeteorologyDatas>")));
    EXPECT_TRUE(o.Energetic.Days.empty());
    EXPECT_EQ(o.Energetic.Latitude, 0);

    // Without a MeteorologyDatas element the load is refused and says why through the error text.
    EXPECT_FALSE(LoadClimateDataFile(o, WriteFile(QStringLiteral("none.xml"), "<Other/>"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
