/*
 * Checks Building from its defaults through its binary and XML forms to the tree of parts and
 * rooms. Many tests start from SampleBuilding, which fills the stored fields with telling values,
 * and compare buildings by the bytes that BuildingBytes returns, so a value lost or swapped on the
 * way shows up as a difference. Bodies in older layouts are put together by hand with RecordBytes.
 * The fixture installs the message texts and a recorder for prompts; tests that expect a message
 * look it up in prompts.Messages.
 */
#include "model/buildings/Building.h"
#include "BuildingProject.h"
#include "model/buildings/BuildingTypeDefaults.h"
#include "model/buildings/BuildingRegistration.h"

#include "model/fabric/FabricTestSupport.h"

#include "model/rooms/Room.h"
#include "model/tables/PanelVariation.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/DataModuleForm.h"
#include "core/TextHelpers.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "platform/XmlPullParser.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the body alone: with false, Save puts no version number in front. The tests use these
// bytes as an equality check over what a building stores, and compare the name separately where it
// matters.
QByteArray BuildingBytes(Building &b)
{
    MyMemoryStream s;
    b.Save(s, false);
    return s.Data();
}

// The tags of a chunked building body in their order.
QList<qint16> BuildingTags(const QByteArray &body)
{
    MyMemoryStream s(body);
    QList<qint16> tags;
    // Only the tags are wanted. Next moves on to the following chunk although the payload of the
    // current one was not read.
    ChunkReader r(s);
    while (r.Next())
        tags.append(r.Tag());
    return tags;
}

// Neighbouring fields get different values, such as Qb 11, QbEps 12 and AirVolume 13, so a reader
// that swaps two of them gives other bytes. The texts hold accented letters, quotes, angle
// brackets, backslashes and line breaks to exercise encodings and escapes. Each caller gets a
// building of its own and may change it. Several tests rely on single values from here, so a
// change of one has to be followed there.
Building SampleBuilding()
{
    Building b;
    b.SetName(QStringLiteral("Főépület"));
    b.Pollution = 2;
    b.WallMassMode = 0;
    b.UsingMode = 1;
    b.Compass = 45;
    b.OutsideSurface = {100, 5, 105};
    b.Volume = {300, 10, 310};
    b.InfiltrationFactor = 0.25f;
    b.n50 = 3;
    b.Earthfg1 = 1.2f;
    b.EarthGw = 1.15f;
    b.TransmissionCoefficientSum = 81.5f;
    b.HeatingPower = 4200;
    b.HeatingFiltrationPower = 900;
    b.EnergeticPower = 3900;
    b.SpecificMass = 410;
    b.SpecificLoss = {0.41f, 0.5f, 0.45f, 0.3f};
    // Each cell holds ten times its hour plus its column, so [3][2] is 32 and [23][7] is 237. As
    // the column stays below ten, no two cells are equal and a mixed-up row or column is noticed.
    for (int h = 0; h < 24; ++h)
        for (int c = 0; c < 8; ++c)
            b.Cooling[size_t(h)][size_t(c)] = float(h * 10 + c);
    b.ISRG = 1;
    b.ISRGSum = 2;
    b.ISRGSummer = 3;
    b.QSID = 4;
    b.QSIDSum = 5;
    b.BuildingType = 2;
    b.ETFlags = 5;
    b.CalcMode = 1;
    b.HCalcMode = 2;
    b.BuildingAperV = 0.6f;
    b.BuildingSurface = 180;
    b.BuildingVolume = 300;
    b.tAverage = 19.5f;
    b.dTWinter = 35;
    b.dTSummer = 2.5f;
    b.AirChangeFact = 0.7f;
    b.AirChangeFactSummer = 2.5f;
    b.Qb = 11;
    b.QbEps = 12;
    b.AirVolume = 13;
    b.AirVolumeInf = 14;
    b.AirVolumeSummer = 15;
    b.AirVolumeLT = 16;
    b.QHMV = 17;
    b.EVil = 18;
    b.CoolingNettoEnergy = 19;
    b.FiltrationVolumeSum = 20;
    b.dtFiltrationVolumeSum = 21;
    b.AirHeatingEnergySum = 22;
    b.LTEnergySum = 23;
    b.WaterHeatingPower = 24;
    b.LightingPower = 25;
    b.InsidePower = 26;
    b.ReduceFactor = 0.85f;
    b.TempGrad = 72000;
    b.HeatingHours = 4400;
    b.HeatingEnergy = 27;
    b.AiringNettoEnergy = 28;
    b.CalcArea = 120;
    b.GivedArea = 118;
    b.SpecificHeatingMass = 29;
    b.SpecificHeatCapacity = 30;
    b.ReducedHMVArea = 31;
    b.MERMode = 1;
    b.MER = 0.2f;
    b.Sus = 32;
    b.AAConditionsIsMet = 1;
    b.PrimerEnergy = {150, 160, 140, 100};
    auto &r = b.RefBuilding;
    r.AirChangeFact = 0.6f;
    r.AirHeatingUsingRate = 0.9f;
    r.HeatingArea = 110;
    r.WaterHeatingArea = 100;
    // 0x10B is 267, which does not fit into one byte, so flags stored too narrow would lose their
    // top bit.
    r.Flags = 0x10B;
    r.HeatingEnergy = {1, 2, 3};
    r.AiringNettoEnergy = 4;
    r.HeatingPrimerEnergy = {5, 6, 7};
    r.WaterHeatingPrimerEnergy = {8, 9, 10};
    r.AiringPrimerEnergy = {11, 12, 13};
    r.CoolingPrimerEnergy = {14, 15, 16};
    r.LightingPrimerEnergy = {17, 18, 19};
    b.RefBuilding2023 = {1, 0, 3, 2};
    // Each entry is a chunk tag with its raw payload. The payloads are plain words here because
    // these tests only need them carried through unchanged. The three lists differ in tags and
    // content, so an entry that lands in the wrong list is noticed.
    b.Systems[0] = {{47, QByteArray("heat")}, {52, QByteArray("light")}};
    b.Systems[1] = {{61, QByteArray("water1")}};
    b.Systems[2] = {{60, QByteArray("heat2")}, {62, QByteArray("air2")}};
    b.ThermicZones = {{54, QByteArray("tz0")}, {54, QByteArray("tz1")}};
    b.ZoneTypes = {{53, QByteArray("zt")}};
    b.ETZones = {{55, QByteArray("et")}};
    // A row as the renovation table writes it: the building reads each
    // row's record whole.
    PanelRenovationItem reno;
    reno.Name = QStringLiteral("Ablak");
    b.SetRenovationRows({reno});
    TRenoDoc heating;
    heating.ID = QStringLiteral("F-1");
    heating.Comment = QStringLiteral("Régi kazán & \"radiátorok\"");
    heating.Items = {{QStringLiteral("Hőtermelő cseréje; Kondenzációs kazán"), QStringLiteral("30 kW <fali>"), 0, 0,
                      TRenoDocItem::GoodLevel},
                     {QStringLiteral("Egyéb"), QStringLiteral("szabályozás"), -1, 12, 6}};
    TRenoDoc other;
    other.Type = TRenoDoc::Other;
    other.ID = QStringLiteral("E-1");
    b.RenoDocs = {heating, other};
    b.RenoPassport = {QStringLiteral("Először a fűtés\r\nutána az ablakok"), QStringLiteral("kisebb számla"),
                      QStringLiteral("páralecsapódás")};
    b.EnergyConsumptions = {57, QByteArray("consumption")};
    b.PhotoAlbum = {{QStringLiteral("Homlokzat"), QStringLiteral("kepek\\utca.jpg"), 1, 0}};
    auto &d = b.Documentation;
    d.Building = QStringLiteral("Lakóház");
    d.Flat = QStringLiteral("1. em. 3.");
    d.Customer = QStringLiteral("Megrendelő");
    d.Planer = QStringLiteral("Tervező");
    d.Date = QStringLiteral("2024.05.06");
    d.DocID = QStringLiteral("HET-1");
    d.dtSummerComment = QStringLiteral("nyár");
    d.Suggestions = QStringLiteral("line 1\r\nline 2");
    d.OtherComment = QStringLiteral("egyéb");
    d.NewCategory = QStringLiteral("BB");
    d.CalcModes = 3;
    d.ShortSuggestions = QStringLiteral("short");
    d.ShortComment = QStringLiteral("comment");
    auto &a = b.EQAdmin;
    a.Order = {QStringLiteral("Order"), QStringLiteral("HU"), QStringLiteral("1011"), QStringLiteral("Budapest"),
               QStringLiteral("Fő utca 1."), QStringLiteral("a@b.hu")};
    a.Construction.Name = QStringLiteral("Site");
    a.Construction.ZipCode = QStringLiteral("2000");
    a.Construction.City = QStringLiteral("Szentendre");
    a.Construction.CityPart = QStringLiteral("Óváros");
    a.Construction.Street = QStringLiteral("Duna");
    a.Construction.StreetType = 4;
    a.Construction.VATIStreetType = 7;
    a.Construction.HousNr = QStringLiteral("12");
    a.Construction.Building = QStringLiteral("A");
    a.Construction.StairCase = QStringLiteral("2");
    a.Construction.Floor = QStringLiteral("3");
    a.Construction.Door = QStringLiteral("4");
    a.Construction.LotNr = QStringLiteral("123/4");
    a.Construction.GPSPos.Latitude = {0, 47, 40, 12.5f};
    a.Construction.GPSPos.Longitude = {0, 19, 4, 30.25f};
    a.Construction.HasGPSPos = 1;
    a.Construction.NettoArea = 130;
    a.Auditor = {QStringLiteral("Auditor"), QStringLiteral("1111"), QStringLiteral("Bp"), QStringLiteral("Út 2."),
                 QStringLiteral("TÉ-123"), 2024, 5, 6};
    a.Decree = {QStringLiteral("Hivatal"), QStringLiteral("REG-9"), 2023, 12, 1};
    a.PurposeOfMaking = QStringLiteral("eladás");
    a.SubjectOfCalculation = QStringLiteral("egész épület");
    a.Technology = QStringLiteral("tégla");
    a.YearOfBuilding = QStringLiteral("1975");
    a.YearOfModernization = QStringLiteral("2010");
    a.UsingMode = QStringLiteral("lakás");
    a.TypeOfRenewableEnergy = 2;
    a.NumberOfBuildingPermits = QStringLiteral("7");
    a.HeritageProtection = QStringLiteral("nem védett");
    a.ConnectedDocID = QStringLiteral("DOC-2");
    a.ConnectionType = QStringLiteral("type");
    a.NumOfHeatedFloors = 3;
    a.OldHETNumber = QStringLiteral("HET-OLD");
    a.ModifyOptions.Text = QStringLiteral("A,B=1");
    a.ModifyComment = QStringLiteral("javítva");
    b.PictureFileName = QStringLiteral("kep.jpg");
    b.PhotoAlbumMode = 2;
    b.OtherPDFFiles = {QStringLiteral("a.pdf"), QStringLiteral("docs\\b.pdf")};
    b.ParentBuildingID = 12;
    b.ZoneNames = {QStringLiteral("Lakás"), QStringLiteral("Iroda")};
    b.SetPLID(QStringLiteral("ZEZI-1"));
    return b;
}

// The building's main chunk of the chunked layout, with the parent field
// written by the given writer.
void MainChunk(RecordBytes &c, const std::function<void(RecordBytes &)> &parent)
{
    c.Short(1).Short(1).Short(0).Short(90).Floats({0.1f, 5000, 300});
    // The parent sits between the three floats and the cooling table, and its length depends on
    // the version: a text or four bytes. A reader that takes too much or too little here shifts
    // the whole table, which the last cell, 23 + 7 = 30, gives away.
    parent(c);
    for (int h = 0; h < 24; ++h)
        for (int k = 0; k < 8; ++k)
            c.Float(float(h + k));
}

// Tag 4 of a version below 58 (and below 55 when lightingExtra is set).
void OldEnergyChunk(RecordBytes &c, float aperV, bool lightingExtra)
{
    c.Floats({1, 2, 3, 4, 5}).Short(1).Short(0).Short(1);
    c.Floats({aperV, 20, 30, 3, 0.6f}); // BuildingAperV .. AirChangeFact
    c.Floats({101, 102});               // kept for the ventilation items
    // Starts with the summer air change, 2, and ends with the net cooling energy, 13.
    // Version57RatioStandsForSurfaceAndVolume checks both ends, so a reader that is one value off
    // fails.
    c.Floats({2.0f, 6, 7, 8, 9, 10, 11, 12, 13});
    // 103 is stored as a short among floats, yet comes back in OldAiringValues as the third of
    // seven numbers, between 102 and 104. Reading it as a float would shift everything after it by
    // two bytes.
    c.Short(103).Floats({104, 105, 106, 107});
    c.Floats({24, 25});
    // The additional value lies between the lighting demand, 25, and the inside gains, 26. A
    // reader that does not expect it would put 108 into InsidePower; one that expects it in
    // version 57 would swallow the 26.
    if (lightingExtra)
        c.Float(108);
    c.Floats({26, 0.9f, 72000, 4400, 27, 28, 120, 0, 29, 150, 160});
}

class BuildingTest : public ::testing::Test {
    // Tests put the addresses of their own local options into Program(). This member takes care of
    // resetting them, and being declared first it is built before langs and prompts and destroyed
    // after them.
    ScopedProgramState m_programState;

protected:
    BuildingTest()
    {
        // Only the texts that tests compare word for word are given here. The XML tests expect a
        // message to contain its bare key, such as IDS_BUILDINGXMLREADERROR, which appears because
        // the key has no text. Adding a text for one of those keys would break them.
        langs.Add("Magyar", true, true,
                  {{"IDS_DATAREADERROR", "Adatolvasási hiba"},
                   {"IDS_VERSIONERR", "Nem támogatott adatverzió: %i "},
                   {"IDS_BUILDINGSYSTEMLISTERR", "lista %1 / %2"},
                   {"IDS_BUILDINGPARENTCYCLE", "kör %1 / %2"}});
        langs.Install();
    }

    // Passes only if f throws an Exception whose message starts with the data read error; what
    // follows that prefix is left open. A normal return counts as a failure, and an exception of
    // another type is not caught here and fails the test by itself.
    void ExpectReadError(const std::function<void()> &f)
    {
        try {
            f();
            ADD_FAILURE() << "no read error";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Adatolvasási hiba"))) << e.Message().toStdString();
        }
    }

    TestLanguages langs;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(BuildingTest, NewBuildingTakesProjectAndTypeDefaults)
{
    // Pollution, wall mass mode, using mode and compass are set to values other than zero, so they
    // can be told from untouched fields. The air change, hot water, lighting and inside figures
    // are not set anywhere in this test and so must come from the defaults.
    TProjektOptions project;
    project.Building.Pollution = 1;
    project.Building.WallMassMode = 2;
    project.Building.UsingMode = 1;
    project.Building.Compass = 180;
    project.Energetic.EPBDCalculationNorm = 3;
    TProgramOptions program;
    program.EnergeticCalcModeET = false;
    program.HByDT = true;
    program.NotChangeReduceFactor = false;
    Building b(&project, &program);
    EXPECT_EQ(b.Pollution, 1);
    EXPECT_EQ(b.WallMassMode, 2);
    EXPECT_EQ(b.UsingMode, 1);
    EXPECT_EQ(b.Compass, 180);
    EXPECT_FLOAT_EQ(b.AirChangeFact, 0.5f);
    EXPECT_FLOAT_EQ(b.AirChangeFactSummer, 3.0f);
    EXPECT_FLOAT_EQ(b.WaterHeatingPower, 30);
    EXPECT_FLOAT_EQ(b.LightingPower, 0);
    EXPECT_FLOAT_EQ(b.InsidePower, 5);
    EXPECT_FLOAT_EQ(b.ReduceFactor, 0.9f);
    EXPECT_EQ(b.CalcMode, 0);
    EXPECT_EQ(b.HCalcMode, 2);
    EXPECT_EQ(b.ParentBuildingID, -1);
    // Both values are derived from the wall mass mode on request. Mode 2 gives 0.5 and 2 here,
    // while XmlValueFormsAndDerivedRows expects 0.75 and 3 for mode 1.
    EXPECT_FLOAT_EQ(b.GetRadiationUtilizationFactor(), 0.5f);
    EXPECT_FLOAT_EQ(b.GetDTSummerLimit(), 2.0f);

    // The same options objects are changed and used for a second building: the reduce factor is
    // now 1 instead of the default 0.9, and CalcMode follows EnergeticCalcModeET from 0 to 1.
    program.NotChangeReduceFactor = true;
    program.EnergeticCalcModeET = true;
    Building fixed(&project, &program);
    EXPECT_FLOAT_EQ(fixed.ReduceFactor, 1.0f);
    EXPECT_EQ(fixed.CalcMode, 1);
}

// A building made without options takes the program's own, and making it
// leaves the language the user chose alone.
TEST_F(BuildingTest, NewBuildingWithoutOptionsTakesTheProgramsOwnAndKeepsTheLanguage)
{
    TLanguage english;
    english.Name = QStringLiteral("English");
    english.UserInterface = true;
    Languages().AddLanguage(english);
    Languages().SelectLanguage(QStringLiteral("English"));
    // A selection that failed ends the test here, so a failure further down can only mean that
    // making a building changed the language.
    ASSERT_EQ(Languages().GetLanguageName(), QStringLiteral("English"));
    TProgramOptions program{TProgramOptions::NoLoad{}};
    program.NotChangeReduceFactor = true;
    program.EnergeticCalcModeET = true;
    Program().ProgramOptions = &program;
    const Building b;
    EXPECT_EQ(Languages().GetLanguageName(), QStringLiteral("English"));
    EXPECT_FLOAT_EQ(b.ReduceFactor, 1.0f);
    EXPECT_EQ(b.CalcMode, 1);

    // With no program options set either, the building must behave as if given a TProgramOptions
    // made with NoLoad. The expected mode is taken from such an object and not written down, so
    // the test holds whichever default that class has.
    Program().ProgramOptions = nullptr;
    const Building plain;
    EXPECT_EQ(Languages().GetLanguageName(), QStringLiteral("English"));
    EXPECT_EQ(plain.CalcMode, TProgramOptions(TProgramOptions::NoLoad{}).EnergeticCalcModeET ? 1 : 0);
}

TEST_F(BuildingTest, TypeDefaultsDifferOnlyInLightingBetweenVersions)
{
    // Column 6 is the lighting demand, one figure for each building type. Version 2 has half of
    // version 1: 22 becomes 11, 12 becomes 6, and 0 stays 0.
    const float lightingA[5] = {0, 22, 12, 22, 12};
    const float lightingB[5] = {0, 11, 6, 11, 6};
    for (qint16 type = 0; type < 5; ++type) {
        const auto a = *GetBuildingTypeDefaults(type, 1);
        const auto b = *GetBuildingTypeDefaults(type, 2);
        EXPECT_FLOAT_EQ(a[6], lightingA[type]) << type;
        EXPECT_FLOAT_EQ(b[6], lightingB[type]) << type;
        // Column 6 is missing from this list because it is the one that may differ.
        for (int c : {0, 1, 2, 3, 4, 5, 7})
            EXPECT_FLOAT_EQ(a[size_t(c)], b[size_t(c)]) << type << " " << c;
    }
    // Version 5 uses the lower lighting figure as well, 6 and not 12 for type 2. The row is
    // written out in full, so exchanged columns are noticed, which the comparison of two versions
    // above cannot show.
    const auto row2 = *GetBuildingTypeDefaults(2, 5);
    const std::array<float, 8> expected{0.9f, 2.5f, 0.3f, 9, 0.8f, 7, 6, 0.6f};
    for (size_t c = 0; c < 8; ++c)
        EXPECT_FLOAT_EQ(row2[c], expected[c]) << c;
}

TEST_F(BuildingTest, SmallAccessors)
{
    Building b;
    // A given area counts only when it is above zero. Both 0 and -1 fall back to the calculated
    // 80, and 75 replaces it.
    b.CalcArea = 80;
    b.GivedArea = 0;
    EXPECT_FLOAT_EQ(b.GetHeatedArea(), 80);
    b.GivedArea = -1;
    EXPECT_FLOAT_EQ(b.GetHeatedArea(), 80);
    b.GivedArea = 75;
    EXPECT_FLOAT_EQ(b.GetHeatedArea(), 75);

    // With all hours equal the first one is the peak, and of hours 15 and 17, both at 9, it is 15.
    // The search may therefore move on only for a strictly greater load; accepting an equal one
    // would give 23 and 17.
    for (auto &hour : b.Cooling)
        hour[Building::CoolingTotal] = 7;
    EXPECT_EQ(b.GetPeakCoolingHour(), 0);
    b.Cooling[15][Building::CoolingTotal] = 9;
    b.Cooling[17][Building::CoolingTotal] = 9;
    EXPECT_EQ(b.GetPeakCoolingHour(), 15);
    EXPECT_FLOAT_EQ(b.GetPeakCoolingLoad(), 9);

    // The first number marks a part as used, so two of three count. The sum of 115 takes the first
    // part's area, 100, since its last number is 0, and the last numbers 10 and 5 of the others.
    // Once BuildingType is 1 the area no longer stands in, and 15 remains. The unused part adds
    // its 5 in both cases.
    b.AreaVector = {{1, 100, 0, 0, 0}, {1, 50, 0, 0, 10}, {0, 20, 0, 0, 5}};
    EXPECT_EQ(b.CountUsedParts(), 2);
    b.ReducedHMVArea = 120;
    EXPECT_FLOAT_EQ(b.SumPartReducedHMVArea(), 100 + 10 + 5);
    b.BuildingType = 1;
    EXPECT_FLOAT_EQ(b.SumPartReducedHMVArea(), 15);
}

TEST_F(BuildingTest, RemapIDsOfTheParent)
{
    // A parent of -1 means a top building and needs no entry in the map. Parent 5 becomes 50.
    // Parent 7 is not in the map, so RemapIDs returns false and leaves the old ID in place, which
    // lets the caller notice the lost link.
    const std::map<qint32, qint32> ids{{5, 50}};
    Building top;
    EXPECT_TRUE(top.RemapIDs(ids));
    EXPECT_EQ(top.ParentBuildingID, -1);
    Building part;
    part.ParentBuildingID = 5;
    EXPECT_TRUE(part.RemapIDs(ids));
    EXPECT_EQ(part.ParentBuildingID, 50);
    Building lost;
    lost.ParentBuildingID = 7;
    EXPECT_FALSE(lost.RemapIDs(ids));
    EXPECT_EQ(lost.ParentBuildingID, 7);
}

TEST_F(BuildingTest, ClearResultsKeepsInputs)
{
    Building b = SampleBuilding();
    b.ClearResults();
    // Of the three surfaces only the middle one is input; the first and the last are results. From
    // {100, 5, 105} just the 5 remains, and the 10 of the volumes stays in the same way.
    EXPECT_FLOAT_EQ(b.OutsideSurface[0], 0);
    EXPECT_FLOAT_EQ(b.OutsideSurface[1], 5);
    EXPECT_FLOAT_EQ(b.OutsideSurface[2], 0);
    EXPECT_FLOAT_EQ(b.Volume[1], 10);
    EXPECT_FLOAT_EQ(b.HeatingPower, 0);
    EXPECT_FLOAT_EQ(b.Cooling[23][7], 0);
    EXPECT_FLOAT_EQ(b.PrimerEnergy[3], 0);
    EXPECT_TRUE(b.EnergyConsumptions.Data.isEmpty());
    EXPECT_FLOAT_EQ(b.AirChangeFact, 0.7f);
    EXPECT_FLOAT_EQ(b.GivedArea, 118);
    EXPECT_FLOAT_EQ(b.n50, 3);
}

TEST_F(BuildingTest, AssignedCopyOwnsItsEntries)
{
    auto source = std::make_unique<Building>(SampleBuilding());
    Building copy;
    copy.Assign(*source);
    // Taken while the source still lives. The source is then destroyed before the copy is written
    // out, so a copy that merely pointed at the source's entries could not give these bytes.
    const QByteArray before = BuildingBytes(*source);
    source.reset();
    EXPECT_EQ(BuildingBytes(copy), before);
    EXPECT_EQ(copy.Systems[1].size(), 1);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Főépület"));
}

TEST_F(BuildingTest, EmptyBuildingBodyIsTheFixedChunks)
{
    Building b;
    const QByteArray body = BuildingBytes(b);
    const QList<qint16> tags = BuildingTags(body);
    // The lists are compared in order, so moving a chunk in the writer fails the test just as
    // adding or dropping one does. The order is not ascending: 11 and 12 follow 19, and 69 comes
    // before 67. Tags of list entries, such as 47 for a system or 54 for a zone, are absent
    // because an empty building has none.
    const QList<qint16> expected{1,  2,  4,  13, 17, 25, 27, 21, 19, 11, 12, 23, 14, 16, 24, 57,
                                 20, 22, 26, 28, 29, 30, 31, 32, 33, 34, 37, 38, 56, 58, 69, 67};
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(tags.size(), 32);
    MyMemoryStream s(body);
    Building back;
    ASSERT_TRUE(back.Load(s, 0));
    // Writing again what was read must give the same bytes, which shows that the default values
    // survive the way through the file too.
    EXPECT_EQ(BuildingBytes(back), body);
}

TEST_F(BuildingTest, EveryStoredFieldRoundTrips)
{
    Building b = SampleBuilding();
    MyMemoryStream s;
    ASSERT_TRUE(b.Save(s, true));
    MyMemoryStream in(s.Data());
    qint16 version = 0;
    // With true, Save puts the version in front of the body. It has to be taken off the stream
    // here, because Load gets the version as an argument and expects the stream to stand at the
    // first chunk.
    StreamReadShort(in, version);
    EXPECT_EQ(version, 67);
    Building back;
    back.SetName(b.GetName());
    ASSERT_TRUE(back.Load(in, version));
    // The reader must end exactly where the writer did. Bytes left over would leave a following
    // reader of the same stream in the wrong place.
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(BuildingBytes(back), BuildingBytes(b));
    EXPECT_EQ(back.GetPLID(), QStringLiteral("ZEZI-1"));
    EXPECT_EQ(back.Documentation.Suggestions, QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(back.EQAdmin.ModifyOptions.Text, QStringLiteral("A,B=1"));
    EXPECT_EQ(back.EQAdmin.Construction.GPSPos.Longitude.Second, 30.25f);
    EXPECT_EQ(back.Systems[2], b.Systems[2]);
    EXPECT_EQ(back.OtherPDFFiles, b.OtherPDFFiles);
    EXPECT_EQ(back.RenoDocs, b.RenoDocs);
    EXPECT_EQ(back.RenoPassport, b.RenoPassport);
    EXPECT_EQ(back.ParentBuildingID, 12);
    // Tag 39 is not among the chunks of an empty building, so it is there only because of
    // something the sample fills in.
    EXPECT_TRUE(BuildingTags(BuildingBytes(b)).contains(39));

    // Version 0 (the clipboard form) reads as the current version.
    MyMemoryStream body(BuildingBytes(b));
    Building clip;
    ASSERT_TRUE(clip.Load(body, 0));
    EXPECT_EQ(BuildingBytes(clip), BuildingBytes(b));
}

TEST_F(BuildingTest, BodyWithoutZeziKeepsTheHeader)
{
    Building plain;
    // An empty building writes no PLID, and Load then leaves the receiver's own untouched. When
    // the body does hold one, as in EveryStoredFieldRoundTrips, it is taken over.
    MyMemoryStream s(BuildingBytes(plain));
    Building b;
    b.SetPLID(QStringLiteral("keep"));
    ASSERT_TRUE(b.Load(s, 67));
    EXPECT_EQ(b.GetPLID(), QStringLiteral("keep"));
}

TEST_F(BuildingTest, VariantSystemsInterleavedLandInStreamOrder)
{
    RecordBytes r;
    // The short at the head of each payload is the number of the target list, and the rest is the
    // entry. Entries of one list keep their stream order although others lie between them: list 2
    // gets b and then c. The entry for list 0 is held under tag 51 instead of 64, while those of
    // lists 1 and 2 keep their tags.
    r.Chunk(61, [](RecordBytes &c) { c.Short(2).Raw("b"); });
    r.Chunk(60, [](RecordBytes &c) { c.Short(1).Raw("a"); });
    r.Chunk(62, [](RecordBytes &c) { c.Short(2).Raw("c"); });
    r.Chunk(63, [](RecordBytes &c) { c.Short(1).Raw("d"); });
    r.Chunk(64, [](RecordBytes &c) { c.Short(0).Raw("e"); });
    r.Chunk(65, [](RecordBytes &c) { c.Short(7).Raw("lost"); });
    r.Chunk(200, [](RecordBytes &c) { c.Zeros(6); });
    // Comes after both the refused list 7 and the unknown tag 200. It is read correctly only if
    // both were skipped by their full length.
    r.Chunk(34, [](RecordBytes &c) { c.Short(1); });
    r.End();
    MyMemoryStream s = r.Stream();
    Building b;
    b.SetName(QStringLiteral("B1"));
    ASSERT_TRUE(b.Load(s, 67));
    const QList<BuildingStoredChunk> one{{60, "a"}, {63, "d"}};
    const QList<BuildingStoredChunk> two{{61, "b"}, {62, "c"}};
    const QList<BuildingStoredChunk> zero{{51, "e"}};
    EXPECT_EQ(b.Systems[1].StoredChunks(), one);
    EXPECT_EQ(b.Systems[2].StoredChunks(), two);
    EXPECT_EQ(b.Systems[0].StoredChunks(), zero);
    // The item of list 7 is skipped with a message, and reading goes on past
    // the unknown tag 200.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("lista 7 / B1"));
    EXPECT_EQ(b.PhotoAlbumMode, 1);
}

TEST_F(BuildingTest, UnsupportedVersionsAreRefused)
{
    // The two versions next to the supported range on either side: the other tests load 50 as the
    // lowest and 67 as the highest. Such a version gives false and one message, not an exception
    // as damaged data does.
    for (qint16 version : {qint16(49), qint16(68)}) {
        prompts.Messages.clear();
        MyMemoryStream s(QByteArray(4, '\0'));
        Building b;
        // Filled beforehand to show that Load empties the building even when it then refuses the
        // version.
        b.ZoneNames = {QStringLiteral("z")};
        EXPECT_FALSE(b.Load(s, version));
        EXPECT_TRUE(b.ZoneNames.isEmpty());
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text,
                  QStringLiteral("Nem támogatott adatverzió: %1 [Building]").arg(version));
    }
}

TEST_F(BuildingTest, FlatVersionsOfTheOldestRecords)
{
    struct Case {
        qint16 Version;
        QString Date;
        qint32 Parent;
    };
    const QList<Case> cases{{50, QString(), -1},
                            {51, QStringLiteral("2006.03.15"), DateTextToDays(QStringLiteral("2006.03.15"))},
                            {52, QString(), -1}};
    for (const Case &c : cases) {
        RecordBytes r;
        r.Short(2).Short(1).Short(1).Short(270);
        // Of these three versions only 52 holds the infiltration factor; the others leave it at 0.
        // Its place before the surfaces means that a wrong guess would shift every value after it.
        if (c.Version == 52)
            r.Float(0.3f);
        r.Floats({100, 5, 105, 300, 10, 310, 4000, 3800, 400, 0.4f, 0.5f});
        // Version 50 has seven values an hour: column 4 is missing and must read as 0, without
        // moving the columns after it. So [3][5] is 3 * 8 + 5 + 1 = 30 in all three versions,
        // while [3][4] is 29 or, in version 50, 0. The added 1 keeps a stored value from being 0
        // itself.
        for (int h = 0; h < 24; ++h)
            for (int k = 0; k < 8; ++k)
                if (c.Version != 50 || k != 4)
                    r.Float(float(h * 8 + k + 1));
        // From version 51 on a date text closes the record, and its day number ends up in
        // ParentBuildingID. An empty text gives -1, the same as in version 50, which has no such
        // text.
        if (c.Version >= 51)
            r.Cp1250(c.Date);
        MyMemoryStream s = r.Stream();
        Building b;
        ASSERT_TRUE(b.Load(s, c.Version)) << c.Version;
        EXPECT_EQ(s.Position(), s.Size()) << c.Version;
        EXPECT_EQ(b.Pollution, 2);
        EXPECT_EQ(b.Compass, 270);
        EXPECT_FLOAT_EQ(b.InfiltrationFactor, c.Version == 52 ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(b.Volume[2], 310);
        EXPECT_FLOAT_EQ(b.SpecificLoss[1], 0.5f);
        EXPECT_FLOAT_EQ(b.Cooling[3][4], c.Version == 50 ? 0.0f : float(3 * 8 + 4 + 1)) << c.Version;
        EXPECT_FLOAT_EQ(b.Cooling[3][5], float(3 * 8 + 5 + 1));
        EXPECT_EQ(b.ParentBuildingID, c.Parent) << c.Version;
    }
    // The loop works out its expectation with DateTextToDays, so a mistake in that function would
    // hide there; the fixed number catches it. It is made up of 105 years of 365 days, 38325, plus
    // 26 leap days and the 73 days from January 1 to March 15.
    EXPECT_EQ(DateTextToDays(QStringLiteral("2006.03.15")), 38424); // 1901-01-01 to 2006-03-15
}

TEST_F(BuildingTest, Version53ReadsTheParentFieldAsDateText)
{
    // The same day written year first and day first must give the same number, and an empty text
    // no parent. The texts differ in length, so the compass before the field and the last cooling
    // cell after it show that just the text was consumed.
    for (const QString &date : {QStringLiteral("2006.03.15"), QStringLiteral("15.03.2006"), QString()}) {
        RecordBytes r;
        r.Chunk(1, [&](RecordBytes &c) { MainChunk(c, [&](RecordBytes &p) { p.Cp1250(date); }); });
        r.End();
        MyMemoryStream s = r.Stream();
        Building b;
        ASSERT_TRUE(b.Load(s, 53));
        EXPECT_EQ(b.ParentBuildingID, date.isEmpty() ? -1 : 38424) << date.toStdString();
        EXPECT_EQ(b.Compass, 90);
        EXPECT_FLOAT_EQ(b.Cooling[23][7], 30);
    }
}

TEST_F(BuildingTest, Version57RatioStandsForSurfaceAndVolume)
{
    RecordBytes r;
    // Four bytes, lowest first, which make the number 5. In version 57 the field is the parent's
    // ID and no longer a date text.
    r.Chunk(1, [](RecordBytes &c) { MainChunk(c, [](RecordBytes &p) { p.Raw(QByteArray("\x05\x00\x00\x00", 4)); }); });
    r.Chunk(4, [](RecordBytes &c) { OldEnergyChunk(c, 0.5f, false); });
    r.Chunk(12, [](RecordBytes &c) {
        c.Floats({9, 9, 9, 9, 9, 9, 9, 9}); // discarded below version 58
        // Begins with the air heating rate, 0.8, and ends with the lighting energy, 7, with the
        // flags, 3, as a short in between. A reader that did not pass over the eight nines before
        // it would return 9 as the rate.
        c.Floats({0.8f, 100, 90}).Short(3).Floats({1, 2, 3, 4, 5, 6, 7});
    });
    r.End();
    MyMemoryStream s = r.Stream();
    Building b;
    ASSERT_TRUE(b.Load(s, 57));
    EXPECT_EQ(b.ParentBuildingID, 5);
    EXPECT_FLOAT_EQ(b.BuildingAperV, 0.5f);
    // The old layout holds only the ratio. It is kept as a surface of 0.5 over a volume of 1,
    // which gives the same quotient. A ratio of 0, as in b54 below, leaves the surface at 0.
    EXPECT_FLOAT_EQ(b.BuildingSurface, 0.5f);
    EXPECT_FLOAT_EQ(b.BuildingVolume, 1.0f);
    EXPECT_FLOAT_EQ(b.AirChangeFact, 0.6f);
    EXPECT_FLOAT_EQ(b.AirChangeFactSummer, 2.0f);
    EXPECT_FLOAT_EQ(b.CoolingNettoEnergy, 13);
    EXPECT_FLOAT_EQ(b.LightingPower, 25);
    EXPECT_FLOAT_EQ(b.InsidePower, 26);
    EXPECT_FLOAT_EQ(b.PrimerEnergy[1], 160);
    EXPECT_EQ(b.OldAiringValues, (std::vector<float>{101, 102, 103, 104, 105, 106, 107}));
    EXPECT_FALSE(b.OldLightingValue.has_value());
    EXPECT_FLOAT_EQ(b.RefBuilding.AirHeatingUsingRate, 0.8f);
    EXPECT_EQ(b.RefBuilding.Flags, 3);
    EXPECT_FLOAT_EQ(b.RefBuilding.LightingPrimerEnergy[0], 7);

    // Below version 55 one more value follows the lighting demand.
    RecordBytes old;
    old.Chunk(4, [](RecordBytes &c) { OldEnergyChunk(c, 0, true); });
    old.End();
    MyMemoryStream s54 = old.Stream();
    Building b54;
    ASSERT_TRUE(b54.Load(s54, 54));
    EXPECT_EQ(b54.OldLightingValue.value_or(0), 108);
    EXPECT_FLOAT_EQ(b54.InsidePower, 26);
    EXPECT_FLOAT_EQ(b54.BuildingSurface, 0);
}

TEST_F(BuildingTest, TextsBefore65AreCodePage1250)
{
    // The text contains ő and ű, which code page 1250 has but Latin-1 has not, so decoding with
    // the wrong table cannot give the same name.
    const QString name = QStringLiteral("Árvíztűrő tükörfúrógép");
    RecordBytes r;
    r.Chunk(20, [&](RecordBytes &c) { c.Cp1250(name); });
    r.End();
    MyMemoryStream s64 = r.Stream();
    Building b64;
    ASSERT_TRUE(b64.Load(s64, 64));
    EXPECT_EQ(b64.PictureFileName, name);
    // From 65 on texts are UTF-8: the same bytes are none, and so damage,
    // never taken as a garbled name.
    ExpectReadError([&] {
        MyMemoryStream s65 = r.Stream();
        Building b65;
        b65.Load(s65, 65);
    });
}

TEST_F(BuildingTest, ReadPastTheEndRaisesTheReadError)
{
    Building sample = SampleBuilding();
    QByteArray body = BuildingBytes(sample);
    // The last 40 bytes are missing, so the reader meets the end of the data before the end of the
    // body. Load has to throw then; returning normally would pass off a partly filled building as
    // a whole one.
    body.chop(40);
    ExpectReadError([&] {
        MyMemoryStream s(body);
        Building b;
        b.Load(s, 67);
    });
}

TEST_F(BuildingTest, RoomZoneNamesOnceInFirstOrder)
{
    Building b;
    // The empty name is passed over and the second Lakás is dropped, while lakás stays as a name
    // of its own because letter case counts.
    for (const QString &z : {QStringLiteral("Lakás"), QString(), QStringLiteral("Iroda"), QStringLiteral("Lakás"),
                             QStringLiteral("lakás")})
        b.AddRoomZoneName(z);
    EXPECT_EQ(b.ZoneNames, (QStringList{QStringLiteral("Lakás"), QStringLiteral("Iroda"), QStringLiteral("lakás")}));
}

TEST_F(BuildingTest, ProjectRelativePaths)
{
    struct Case {
        const char *Path;
        const char *Expected;
    };
    const Case cases[] = {
        {"..\\..\\docs\\a.pdf", "D:\\docs\\a.pdf"},
        {"photo.jpg", "D:\\p\\q\\photo.jpg"},
        {".\\photo.jpg", "D:\\p\\q\\photo.jpg"},
        {"..\\x\\.\\y.pdf", "D:\\p\\x\\.\\y.pdf"},
        {"C:\\x.pdf", "C:\\x.pdf"},
        {"\\x.pdf", "\\x.pdf"},
        {"", "D:\\p\\q\\"},
        {"a", "D:\\p\\q\\a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveProjectRelativePath(QString::fromUtf8(c.Path), QStringLiteral("D:\\p\\q"), false),
                  QString::fromUtf8(c.Expected))
            << c.Path;
    EXPECT_EQ(ResolveProjectRelativePath(QStringLiteral("..\\a.pdf"), QStringLiteral("D:\\p\\q\\"), false),
              QStringLiteral("D:\\p\\a.pdf"));
    // With true as the last argument the path comes back as it was given, still relative.
    EXPECT_EQ(ResolveProjectRelativePath(QStringLiteral("..\\a.pdf"), QStringLiteral("D:\\p\\q"), true),
              QStringLiteral("..\\a.pdf"));
}

namespace {

// Keeps the order of the references, since the tests compare the order in which the tree was
// walked.
QList<qint32> RefIDs(const QList<Reference> &refs)
{
    QList<qint32> ids;
    for (const Reference &r : refs)
        ids.append(r.ID);
    return ids;
}

} // namespace

TEST_F(BuildingTest, PartsDepthFirstAndRoomsOfParts)
{
    BuildingProject p;
    // The tree is A with the parts B and C, and D as a part of B. Rooms R1, R3 and R6 belong to A
    // itself, R2 to D and R4 to C. R5 names building 9999, which is not stored, so it must not
    // turn up in any list.
    const qint32 a = p.AddBuilding(QStringLiteral("A"), -1, 200, 500);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), a);
    const qint32 c = p.AddBuilding(QStringLiteral("C"), a);
    const qint32 d = p.AddBuilding(QStringLiteral("D"), b);
    const qint32 r1 = p.AddRoom(QStringLiteral("R1"), a, QStringLiteral("Lakás"));
    const qint32 r2 = p.AddRoom(QStringLiteral("R2"), d);
    const qint32 r3 = p.AddRoom(QStringLiteral("R3"), a, QString());
    const qint32 r4 = p.AddRoom(QStringLiteral("R4"), c);
    p.AddRoom(QStringLiteral("R5"), 9999);
    const qint32 r6 = p.AddRoom(QStringLiteral("R6"), a, QStringLiteral("Lakás"));

    Building top = p.Load(QStringLiteral("A"));
    ASSERT_TRUE(top.HasRoomsOrParts(p.project));
    // A part is followed by its own parts before its next sibling: B, D, C. Tag is the place of
    // the parent within PartRefs, or -1 for a direct part of the top building, so D's 0 points to
    // B.
    EXPECT_EQ(RefIDs(top.PartRefs), (QList<qint32>{b, d, c}));
    EXPECT_EQ(top.PartRefs[0].Tag, -1);
    EXPECT_EQ(top.PartRefs[1].Tag, 0);
    EXPECT_EQ(top.PartRefs[2].Tag, -1);
    EXPECT_EQ(RefIDs(top.RoomRefs), (QList<qint32>{r1, r3, r6}));
    EXPECT_EQ(RefIDs(top.PartRoomRefs), (QList<qint32>{r2, r4}));
    EXPECT_EQ(top.ZoneNames, QStringList{QStringLiteral("Lakás")});
    // Room numbers run through RoomRefs first and go on in PartRoomRefs. With three and two rooms
    // the valid numbers are 0 to 4, and R2, the first room of a part, has number 3. GetRoom throws
    // for -1 and 5, while IndexOfRoom answers -1 for an unknown ID.
    EXPECT_EQ(top.GetRoomCount(), 5);
    EXPECT_EQ(top.IndexOfRoom(r2), 3);
    EXPECT_EQ(top.IndexOfRoom(12345), -1);
    const std::unique_ptr<Room> room = top.GetRoom(p.project, 3);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->GetName(), QStringLiteral("R2"));
    EXPECT_EQ(room->BuildingRefID, d);
    EXPECT_THROW(top.GetRoom(p.project, 5), Exception);
    EXPECT_THROW(top.GetRoom(p.project, -1), Exception);
    EXPECT_FALSE(top.ParentCycle);

    Building mid = p.Load(QStringLiteral("B"));
    mid.CollectRooms(p.project);
    EXPECT_TRUE(mid.RoomRefs.isEmpty());
    EXPECT_EQ(RefIDs(mid.PartRoomRefs), (QList<qint32>{r2}));

    // The ratio of the top building serves its parts.
    Building part = p.Load(QStringLiteral("D"));
    // D was stored without surface and volume, so its own ratio is 0. The result comes from A, two
    // levels up: 200 / 500 = 0.4. The start value of -1 shows that own is really written.
    float own = -1;
    EXPECT_FLOAT_EQ(part.GetTopAperV(p.project, &own), 0.4f);
    EXPECT_FLOAT_EQ(own, 0);
    // A ratio set on the part itself goes before the 0.4 of the top building. It is set back to 0
    // before surface and volume are asked for, which then are A's 200 and 500.
    part.BuildingAperV = 0.7f;
    EXPECT_FLOAT_EQ(part.GetAperV(&p.project), 0.7f);
    part.BuildingAperV = 0;
    float s = 0, v = 0;
    ASSERT_TRUE(part.GetSurfaceAndVolume(p.project, s, v));
    EXPECT_FLOAT_EQ(s, 200);
    EXPECT_FLOAT_EQ(v, 500);

    Building lone;
    // No stored room or building refers to ID 777, so the answer is false, without a message.
    lone.SetNameAndID(QStringLiteral("X"), 777);
    EXPECT_FALSE(lone.HasRoomsOrParts(p.project));
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(BuildingTest, StoredParentLoopIsReportedAndNotFollowed)
{
    BuildingProject p;
    // A has to be stored as a top building first, because B needs its ID and C's ID does not exist
    // yet. The loop can only be closed afterwards with SetParent.
    const qint32 a = p.AddBuilding(QStringLiteral("A"), -1, 100, 400);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), a);
    const qint32 c = p.AddBuilding(QStringLiteral("C"), b);
    p.AddRoom(QStringLiteral("RC"), c);
    // A damaged file: A is a part of C, which is a part of B, a part of A.
    p.SetParent(QStringLiteral("A"), c);

    Building top = p.Load(QStringLiteral("A"));
    // The walk goes from A to B and C and then meets A again. It stops there, sets ParentCycle and
    // shows a single message, but keeps what it found so far, including the room in C. Without the
    // stop it would never end.
    top.CollectRooms(p.project);
    EXPECT_TRUE(top.ParentCycle);
    EXPECT_EQ(RefIDs(top.PartRefs), (QList<qint32>{b, c}));
    EXPECT_EQ(top.PartRoomRefs.size(), 1);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("kör A / A"));

    // The way up from B never reaches a top building. The ratio then comes from B's own values, 30
    // / 100 = 0.3, while GetSurfaceAndVolume returns false and leaves its outputs as they were, so
    // s is still -1.
    Building part = p.Load(QStringLiteral("B"));
    part.OutsideSurface[2] = 30;
    part.Volume[2] = 100;
    EXPECT_FLOAT_EQ(part.GetTopAperV(p.project), 0.3f);
    EXPECT_TRUE(part.ParentCycle);
    float s = -1, v = -1;
    EXPECT_FALSE(part.GetSurfaceAndVolume(p.project, s, v));
    EXPECT_FLOAT_EQ(s, -1);

    const BuildingTree table = LoadBuildingTree(p.project);
    // The table comes from the damaged file and holds the loop already. C is a part of B, so it
    // cannot become B's parent, and neither can B itself.
    EXPECT_TRUE(WouldCreateParentCycle(table, b, c));
    EXPECT_TRUE(WouldCreateParentCycle(table, b, b));
}

TEST_F(BuildingTest, RefusingAParentThatWouldLoop)
{
    // A row ends with the ID of the parent: 1 is above 2, 2 above 3, and 4 stands alone. The check
    // climbs from the new parent. From 3 it passes 2 and reaches 1, so 1 may not go under 3.
    // Between 3 and 4 neither is above the other, so both directions are allowed. With -1 or the
    // unknown 99 there is nothing to climb, and no loop can arise.
    const BuildingTree table{{1, QStringLiteral("A"), NoID, -1},
                             {2, QStringLiteral("B"), NoID, 1},
                             {3, QStringLiteral("C"), NoID, 2},
                             {4, QStringLiteral("D"), NoID, -1}};
    EXPECT_TRUE(WouldCreateParentCycle(table, 1, 3));
    EXPECT_TRUE(WouldCreateParentCycle(table, 1, 1));
    EXPECT_FALSE(WouldCreateParentCycle(table, 3, 4));
    EXPECT_FALSE(WouldCreateParentCycle(table, 4, 3));
    EXPECT_FALSE(WouldCreateParentCycle(table, 2, -1));
    EXPECT_FALSE(WouldCreateParentCycle(table, 2, 99));

    QList<Reference> touched;
    Building b;
    b.SetNameAndID(QStringLiteral("B"), 2);
    AddBuildingReference(b, touched);
    // Adding the same building again changes nothing, so callers need not check the list first.
    AddBuildingReference(b, touched);
    ASSERT_EQ(touched.size(), 1);
    EXPECT_EQ(touched[0].TypeCode, ItemCode::Building);
    EXPECT_EQ(touched[0].ID, 2);
}

TEST_F(BuildingTest, FactoryMakesBuildingsWithTheProjectDefaults)
{
    TProjektOptions project;
    project.Building.Compass = 135;
    Program().ProjektOptions = &project; // the fixture's program state resets it
    RegisterBuildingItems();
    std::unique_ptr<DBItem> item(CreateDBItem(FactoryType::Building));
    // Done before the checks, because a failing ASSERT leaves the function at once and the kind
    // would stay registered for the tests that follow.
    UnregisterDBItemKind(FactoryType::Building);
    auto *b = dynamic_cast<Building *>(item.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Compass, 135);
}

// --- XML form ----------------------------------------------------------------------

namespace {

// Writes b under a new project root and returns the building's element. The document is the
// caller's, so it lasts as long as the node is in use. Without options a default TProjektOptions
// applies, and with it the 2023 rules.
XmlNode WrittenBuilding(XmlDocument &doc, Building &b, const TProjektOptions &options = TProjektOptions())
{
    doc.Create(QStringLiteral("Kalvend32Project"));
    b.WriteXML(doc.DocumentElement(), QStringLiteral("Ház\\"), options);
    return doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
}

// The document as saved and parsed again, as a file carries it.
XmlDocument ReparsedDocument(const XmlDocument &doc)
{
    XmlDocument again;
    QString error;
    EXPECT_TRUE(again.Parse(doc.Save(), &error)) << error.toStdString();
    return again;
}

Building ReadBuildingBody(const QByteArray &body)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse("<Kalvend32Building>" + body + "</Kalvend32Building>"));
    // Starts as a new building, so whatever the body does not mention keeps its default. The
    // result of ReadXML is not looked at; callers check the fields and messages.
    Building b;
    QString path;
    b.ReadXML(doc.DocumentElement(), path);
    return b;
}

} // namespace

TEST_F(BuildingTest, XmlRoundTripKeepsEveryStoredField)
{
    Building b = SampleBuilding();
    b.HeatingPower = 123456.7f;     // needs more than five digits
    b.Cooling[3][2] = 1.0f / 3.0f;
    // Mixes real line breaks, a lone line feed, typed-out \r and \n, doubled backslashes and one
    // at the very end. The file writes a line break as such letters, so the reader has to tell a
    // typed backslash from an escape, or the text would come back changed.
    b.Documentation.Suggestions = QStringLiteral("C:\\docs\\r\\n and\r\nnext\nline \\\\ end\\");
    b.Documentation.OtherComment = QStringLiteral("first\r\nsecond \\r\\n");
    b.EQAdmin.Construction.GPSPos.Latitude = {0, 47, 29, 33.12f};
    XmlDocument doc;
    WrittenBuilding(doc, b);
    const XmlDocument file = ReparsedDocument(doc);
    const XmlNode element = file.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
    // The float nearest to 123456.7 is 123456.703125, and nine digits are enough to bring back
    // exactly that float. Fewer, such as 123457, would make the byte comparison below fail.
    EXPECT_EQ(element.ChildElement(QStringLiteral("HeatingPower")).Text(), QStringLiteral("123456.703"));
    EXPECT_EQ(element.ChildElement(QStringLiteral("Pollution")).Text(), QStringLiteral("2"));

    Building back;
    QString path;
    ASSERT_TRUE(back.ReadXML(element, path));
    EXPECT_EQ(path, QStringLiteral("Ház\\"));
    EXPECT_EQ(back.GetName(), b.GetName());
    EXPECT_EQ(back.GetPLID(), QStringLiteral("ZEZI-1"));
    // Under the 2023 rules (the options' default) a building has no primary
    // energy or renewable sum of its own (its certification units have
    // theirs): the file leaves them out, and they read back as none. The
    // typed renewable share (MERMode 1) stays.
    Building expected = b;
    expected.PrimerEnergy[0] = 0;
    expected.Sus = 0;
    EXPECT_EQ(BuildingBytes(back), BuildingBytes(expected));
    EXPECT_EQ(back.Documentation.Suggestions, b.Documentation.Suggestions);
    EXPECT_EQ(back.Documentation.OtherComment, b.Documentation.OtherComment);
    EXPECT_EQ(back.PhotoAlbum, b.PhotoAlbum);
    EXPECT_EQ(back.OtherPDFFiles, b.OtherPDFFiles);
    EXPECT_EQ(back.PictureFileName, b.PictureFileName);
    EXPECT_EQ(back.EQAdmin.OldHETNumber, b.EQAdmin.OldHETNumber);
    EXPECT_EQ(back.EQAdmin.ModifyOptions.Text, b.EQAdmin.ModifyOptions.Text);
    EXPECT_EQ(back.EQAdmin.ModifyComment, b.EQAdmin.ModifyComment);
    EXPECT_EQ(back.Systems, b.Systems);
    EXPECT_EQ(back.RenoDocs, b.RenoDocs);
    EXPECT_EQ(back.RenoPassport, b.RenoPassport);
    EXPECT_EQ(back.HeatingPower, 123456.7f);
    EXPECT_EQ(back.Cooling, b.Cooling);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // Under the earlier rules, whose sums the building's systems make up
    // (a hot-water system beside the heating), they come back whole.
    TProjektOptions earlier;
    earlier.Energetic.EPBDCalculationNorm = 7;
    b.Systems[0] = {{47, QByteArray("heat")}, {48, QByteArray("water")}, {52, QByteArray("light")}};
    // A precondition: were a sum still lacking a system, the file could leave it out and the byte
    // comparison below would fail for that reason.
    ASSERT_TRUE(b.GetSystemSumGaps(&earlier, nullptr).empty());
    XmlDocument older;
    WrittenBuilding(older, b, earlier);
    const XmlDocument olderFile = ReparsedDocument(older);
    Building olderBack;
    ASSERT_TRUE(olderBack.ReadXML(olderFile.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building")), path));
    EXPECT_EQ(BuildingBytes(olderBack), BuildingBytes(b));
}

TEST_F(BuildingTest, XmlValueFormsAndDerivedRows)
{
    struct Case {
        float Value;
        const char *Text;
    };
    // The exponent form appears where it is shorter: 250000 becomes 2.5E5 and 0.00002 becomes
    // 2E-5. 99999 and 123456 stay plain, as 9.9999E4 and 1.23456E5 would be longer. Each value is
    // compared exactly after reading, not within a tolerance.
    for (const Case &c : {Case{250000, "2.5E5"}, Case{0.00002f, "2E-5"}, Case{12.5f, "12.5"}, Case{0, "0"},
                          Case{99999, "99999"}, Case{123456, "123456"}}) {
        Building b;
        b.HeatingPower = c.Value;
        XmlDocument doc;
        const XmlNode e = WrittenBuilding(doc, b);
        EXPECT_EQ(e.ChildElement(QStringLiteral("HeatingPower")).Text(), QString::fromLatin1(c.Text)) << c.Text;
        Building back;
        QString path;
        back.ReadXML(e, path);
        EXPECT_EQ(back.HeatingPower, c.Value) << c.Text;
    }
    Building b = SampleBuilding();
    // The file holds some values in other units than the building does. ISRG is divided by 24, so
    // 2400 becomes 100, and QSID is multiplied by 1000, so 1.5 becomes 1500. The reader has to
    // turn this round, as the 2 read as 48 further below shows.
    b.ISRG = 2400;
    b.QSID = 1.5f;
    b.WallMassMode = 1;
    XmlDocument doc;
    const XmlNode epbd = WrittenBuilding(doc, b).ChildElement(QStringLiteral("EPBD"));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("ISRG")).Text(), QStringLiteral("100"));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("QSID")).Text(), QStringLiteral("1500"));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("RadiationUtilizationFactor")).Text(), QStringLiteral("0.75"));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("dTSummerLimit")).Text(), QStringLiteral("3"));
    // The given area of 118 is written, not the calculated 120, as GetHeatedArea decides.
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("HeatedArea")).Text(), QStringLiteral("118"));
    const XmlNode suggestions = epbd.ChildElement(QStringLiteral("Documentation")).ChildElement(QStringLiteral("Suggestions"));
    EXPECT_EQ(suggestions.Text(), QStringLiteral("line 1\\r\\nline 2"));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("Documentation")).ChildElement(QStringLiteral("CalcModes")).Text(),
              QStringLiteral("3"));
    // Texts other readers give: a comma, an expression; a value without text
    // and a name in other letters change nothing; the last of two stays.
    const Building read = ReadBuildingBody("<HeatingPower>12,5</HeatingPower><SpecificMass>2*3</SpecificMass>"
                                           "<n50/><earthgw>9</earthgw><Pollution>1</Pollution><Pollution>2</Pollution>"
                                           "<SpecificLossLimit>7</SpecificLossLimit><ZoneName/><ZoneName>A</ZoneName>");
    EXPECT_FLOAT_EQ(read.HeatingPower, 12.5f);
    EXPECT_FLOAT_EQ(read.SpecificMass, 6);
    EXPECT_FLOAT_EQ(read.n50, Building().n50);
    EXPECT_FLOAT_EQ(read.EarthGw, Building().EarthGw);
    EXPECT_EQ(read.Pollution, 2);
    // The limit is worked out when the file is written and is no input, so the 7 in the body must
    // not reach SpecificLoss.
    EXPECT_EQ(read.SpecificLoss, Building().SpecificLoss);
    EXPECT_EQ(read.ZoneNames, QStringList{QStringLiteral("A")});
}

TEST_F(BuildingTest, XmlCoolingIndicesOutsideTheTableAreLeftOutWithAMessage)
{
    // The table has hours 0 to 23 and types 0 to 7, so only the value for type 2 and hour 5 fits.
    // Hour 24 and the missing hour give the two hour complaints; types 8, -1 and the missing one
    // give the three about types. They are gathered in one message, and Other passes without a
    // complaint.
    const Building b = ReadBuildingBody("<Cooling><SumValues TypeIndex=\"2\"><Value Hour=\"5\">7</Value>"
                                        "<Value Hour=\"24\">9</Value><Value>9</Value><Other/></SumValues>"
                                        "<SumValues TypeIndex=\"8\"><Value Hour=\"1\">9</Value></SumValues>"
                                        "<SumValues TypeIndex=\"-1\"><Value Hour=\"1\">9</Value></SumValues>"
                                        "<SumValues><Value Hour=\"1\">9</Value></SumValues></Cooling>");
    // The whole table adds up to 7, which proves that none of the refused nines landed in some
    // other cell.
    float sum = 0;
    for (const auto &row : b.Cooling)
        for (float v : row)
            sum += v;
    EXPECT_FLOAT_EQ(b.Cooling[5][2], 7);
    EXPECT_FLOAT_EQ(sum, 7);
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString text = prompts.Messages[0].Text;
    EXPECT_EQ(text.count(QStringLiteral("IDS_BUILDINGXMLCOOLINGHOUR")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("IDS_BUILDINGXMLCOOLINGTYPE")), 3) << text.toStdString();
}

TEST_F(BuildingTest, XmlLimitIndexOutsideTheLevelsLeavesTheLimitOutWithAMessage)
{
    Building b = SampleBuilding();
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 5;
    // The limit is found one place after its index, since the first place of SpecificLoss holds
    // the calculated value. Index 1 therefore gives the third of {0.41, 0.5, 0.45, 0.3}, which is
    // 0.45. Indices 3 and -2 below would lead to places 4 and -1, outside the four values.
    options.Energetic.EPBDCalculationLimit = 1;
    XmlDocument doc;
    EXPECT_EQ(WrittenBuilding(doc, b, options).ChildElement(QStringLiteral("SpecificLossLimit")).Text(),
              QStringLiteral("0.45"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    for (qint16 limit : {qint16(3), qint16(-2)}) {
        options.Energetic.EPBDCalculationLimit = limit;
        XmlDocument bad;
        const XmlNode e = WrittenBuilding(bad, b, options);
        EXPECT_TRUE(e.ChildElement(QStringLiteral("SpecificLossLimit")).IsNull()) << limit;
        // Only the limit is left out; the rest of the building is still written.
        EXPECT_FALSE(e.ChildElement(QStringLiteral("EPBD")).IsNull());
    }
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_BUILDINGXMLLIMITINDEX")));
}

TEST_F(BuildingTest, XmlLeavesOutTheQOfABuildingWithoutVolume)
{
    // Its calculation stops before q and leaves it 0; the volumes, the
    // other results and the reader's field stay as they were.
    Building b = SampleBuilding();
    b.Volume = {0, 0, 0};
    b.SpecificLoss = {0, 0, 0, 0};
    XmlDocument doc;
    const XmlNode e = WrittenBuilding(doc, b);
    EXPECT_TRUE(e.ChildElement(QStringLiteral("CalculatedSpecificLoss")).IsNull());
    EXPECT_EQ(e.ChildElement(QStringLiteral("TotalVolume")).Text(), QStringLiteral("0"));
    EXPECT_FALSE(e.ChildElement(QStringLiteral("EnergeticPower")).IsNull());
    Building back;
    QString path;
    ASSERT_TRUE(back.ReadXML(e, path));
    EXPECT_EQ(back.SpecificLoss, b.SpecificLoss);
    // An uncalculated q has to be recognisable as none, and not be taken for a result of 0.
    EXPECT_FALSE(back.GetSpecificLoss());

    // The counter-check: with a volume and a calculated q the element is written again.
    b.Volume = {300, 10, 310};
    b.SpecificLoss[0] = 0.41f;
    XmlDocument withVolume;
    EXPECT_EQ(WrittenBuilding(withVolume, b).ChildElement(QStringLiteral("CalculatedSpecificLoss")).Text(),
              QStringLiteral("0.41"));
}

TEST_F(BuildingTest, XmlReaderThatFailsPartWayChangesNothing)
{
    // Each body starts with a good Pollution of 1 while the sample has 2, so a reader that stores
    // values as it meets them is caught by the byte comparison. After it come a number that is too
    // large, text that is no number, a cooling value without text, chunk data that cannot be
    // decoded and an unknown list name.
    const char *const failing[] = {
        "<Pollution>1</Pollution><WallMassMode>70000</WallMassMode>",
        "<Pollution>1</Pollution><HeatingPower>abc</HeatingPower>",
        "<Pollution>1</Pollution><Cooling><SumValues TypeIndex=\"1\"><Value Hour=\"1\"/></SumValues></Cooling>",
        "<Pollution>1</Pollution><StoredLists><Chunk List=\"Systems0\" Tag=\"47\">!!</Chunk></StoredLists>",
        "<Pollution>1</Pollution><StoredLists><Chunk List=\"Nowhere\" Tag=\"47\"/></StoredLists>",
    };
    for (const char *body : failing) {
        Building b = SampleBuilding();
        const QByteArray before = BuildingBytes(b);
        XmlDocument doc;
        ASSERT_TRUE(doc.Parse(QByteArray("<Kalvend32Building><ItemHeader><ItemName>Új</ItemName></ItemHeader>") +
                              body + "</Kalvend32Building>"));
        // The path is an output beside the building, so it is given a value that must survive. The
        // name in the item header has likewise been read before the failure and must not be taken
        // over.
        QString path = QStringLiteral("kept");
        try {
            b.ReadXML(doc.DocumentElement(), path);
            ADD_FAILURE() << "no error: " << body;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("IDS_BUILDINGXMLREADERROR"))) << e.Message().toStdString();
        }
        EXPECT_EQ(BuildingBytes(b), before) << body;
        EXPECT_EQ(b.GetName(), QStringLiteral("Főépület")) << body;
        EXPECT_EQ(path, QStringLiteral("kept")) << body;
    }
}

TEST_F(BuildingTest, XmlElementsOfTheEnergyLayersAreLeftOutWithAMessage)
{
    const Building b = ReadBuildingBody("<ThermicZone/><ThermicZone/><EPBD><Kalvend32HeatingSystemItemReno1/>"
                                        "<PanelRenovationItem/><EnergyConsumptions/><ISRG>2</ISRG></EPBD>");
    // The file's 2 is multiplied by 24 on reading, which gives 48. ISRG stands after the elements
    // that are left out, so it also shows that they do not stop the reading.
    EXPECT_FLOAT_EQ(b.ISRG, 48);
    EXPECT_TRUE(b.ThermicZones.isEmpty());
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString text = prompts.Messages[0].Text;
    EXPECT_TRUE(text.contains(QStringLiteral("IDS_BUILDINGXMLNOTREAD"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("IDS_BUILDINGXMLNOTREAD")), 3) << text.toStdString();
}

// --- Documentation and administrative data ----------------------------------------

namespace {

// The two elements under a project root, as the certificate files hold them.
QByteArray AdminFile(const Building &b, bool full)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    b.WriteDocumentationXML(doc.DocumentElement());
    // With full set to false only the short form is written, which AdminDataPullReaderCases reads
    // into a building that is already filled.
    b.WriteEQAdminXML(doc.DocumentElement(), full);
    return doc.Save();
}

// Feeds each element of the file to its pull reader; the results in order.
QList<bool> ReadAdminFile(Building &b, const QByteArray &file)
{
    XmlPullParser parser;
    parser.Normalize = true;
    EXPECT_TRUE(parser.LoadFromBuffer(file));
    QList<bool> results;
    while (parser.Scan()) {
        // The readers are called with the parser on the start tag of their element and read on
        // from there with the same parser. The loop then continues wherever they have left it.
        if (parser.CurPartType() != XmlPullParser::ptStartTag)
            continue;
        if (parser.CurName() == QLatin1String("Documentation"))
            results << b.ReadDocumentationXML(parser);
        else if (parser.CurName() == QLatin1String("EQAdmin"))
            results << b.ReadEQAdminXML(parser);
    }
    return results;
}

} // namespace

TEST_F(BuildingTest, DocumentationAndAdminDataRoundTripThroughThePullReaders)
{
    Building b = SampleBuilding();
    b.Documentation.Suggestions = QStringLiteral("a\r\nb \\r\\n c:\\x");
    b.Documentation.OtherComment = QStringLiteral("first\r\nsecond");
    b.Documentation.CalcModes = 5;
    b.EQAdmin.Construction.NettoArea = 123.4567f;
    const QByteArray file = AdminFile(b, true);
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(file));
    const XmlNode root = doc.DocumentElement();
    // A real line break is written as \r\n with single backslashes, while each typed backslash is
    // doubled: the typed \r\n becomes \\r\\n and c:\x becomes c:\\x. That is how the reader can
    // tell the two apart.
    EXPECT_EQ(root.ChildElement(QStringLiteral("Documentation")).ChildElement(QStringLiteral("Suggestions")).Text(),
              QStringLiteral("a\\r\\nb \\\\r\\\\n c:\\\\x"));
    EXPECT_EQ(root.ChildElement(QStringLiteral("Documentation")).ChildElement(QStringLiteral("CalcModes")).Text(),
              QStringLiteral("5"));
    // The other comment of the documentation is written under EQAdmin as Comment, and its line
    // break stays a real one.
    EXPECT_EQ(root.ChildElement(QStringLiteral("EQAdmin")).ChildElement(QStringLiteral("Comment")).Text(),
              QStringLiteral("first\r\nsecond"));

    Building back;
    EXPECT_EQ(ReadAdminFile(back, file), (QList<bool>{true, true}));
    EXPECT_EQ(back.Documentation, b.Documentation);
    EXPECT_EQ(back.EQAdmin.Order, b.EQAdmin.Order);
    EXPECT_EQ(back.EQAdmin.Auditor, b.EQAdmin.Auditor);
    EXPECT_EQ(back.EQAdmin.Decree, b.EQAdmin.Decree);
    const Building::EQConstruction &k = back.EQAdmin.Construction;
    EXPECT_EQ(k.Street, QStringLiteral("Duna"));
    EXPECT_EQ(k.VATIStreetType, 7);
    EXPECT_EQ(k.LotNr, QStringLiteral("123/4"));
    // Compared exactly, so the writer must give enough digits to bring back the same float.
    EXPECT_EQ(k.NettoArea, 123.4567f);
    EXPECT_EQ(k.HasGPSPos, 1);
    EXPECT_EQ(k.GPSPos, b.EQAdmin.Construction.GPSPos);
    EXPECT_EQ(back.EQAdmin.OldHETNumber, QStringLiteral("HET-OLD"));
    EXPECT_EQ(back.EQAdmin.ModifyOptions.Text, QStringLiteral("A,B=1"));
    EXPECT_EQ(back.EQAdmin.ModifyComment, QStringLiteral("javítva"));
    EXPECT_EQ(back.EQAdmin.NumOfHeatedFloors, 3);
    EXPECT_EQ(back.EQAdmin.TypeOfRenewableEnergy, 2);

    // Without a position no GPSPos is written, and the one read keeps its own.
    b.EQAdmin.Construction.HasGPSPos = 0;
    EXPECT_FALSE(AdminFile(b, true).contains("GPSPos"));
    Building other;
    other.EQAdmin.Construction.GPSPos.Latitude = {0, 10, 0, 0};
    other.EQAdmin.Construction.HasGPSPos = 1;
    ReadAdminFile(other, AdminFile(b, true));
    // Only the flag is taken over from the file. The old latitude of 10 degrees stays behind it,
    // so code that uses the position has to ask HasGPSPos first.
    EXPECT_EQ(other.EQAdmin.Construction.HasGPSPos, 0);
    EXPECT_EQ(other.EQAdmin.Construction.GPSPos.Latitude.Degree, 10);
}

TEST_F(BuildingTest, AdminDataPullReaderCases)
{
    // The short form takes only its eight fields.
    Building source = SampleBuilding();
    source.EQAdmin.PurposeOfMaking = QStringLiteral("új cél");
    source.EQAdmin.NumOfHeatedFloors = 5;
    // The values set here differ from the sample's, Győr from Szentendre for example, so a field
    // that the short form should not touch cannot be overwritten unnoticed.
    Building kept;
    kept.EQAdmin.Order.Name = QStringLiteral("marad");
    kept.EQAdmin.Construction.City = QStringLiteral("Győr");
    kept.EQAdmin.OldHETNumber = QStringLiteral("régi");
    ReadAdminFile(kept, AdminFile(source, false));
    EXPECT_EQ(kept.EQAdmin.PurposeOfMaking, QStringLiteral("új cél"));
    EXPECT_EQ(kept.EQAdmin.NumOfHeatedFloors, 5);
    EXPECT_EQ(kept.EQAdmin.HeritageProtection, source.EQAdmin.HeritageProtection);
    EXPECT_EQ(kept.EQAdmin.Order.Name, QStringLiteral("marad"));
    EXPECT_EQ(kept.EQAdmin.Construction.City, QStringLiteral("Győr"));
    EXPECT_EQ(kept.EQAdmin.OldHETNumber, QStringLiteral("régi"));

    struct Case {
        const char *Body;
        bool Result;
    };
    const Case cases[] = {
        // An empty Name clears the site's but leaves the ordering party's.
        {"<EQAdmin><Order><Name/><City>Eger</City><Extra>x</Extra></Order><Construction><Name/></Construction>"
         "<Extra>y</Extra></EQAdmin>",
         true},
        // A date without Day ends the reading, and nothing of the element is
        // taken, not even the groups before it.
        {"<EQAdmin><Order><City>Eger</City></Order><Construction><Name>Új</Name></Construction>"
         "<Date Year=\"2024\" Month=\"1\"/><Technology>fa</Technology></EQAdmin>",
         false},
        {"<EQAdmin><NumOfHeatedFloors>sok</NumOfHeatedFloors></EQAdmin>", false},
        {"<EQAdmin><Order><City>Eger</City></Order>", false},
    };
    for (const Case &c : cases) {
        Building b;
        b.EQAdmin.Order.Name = QStringLiteral("Megrendelő");
        b.EQAdmin.Construction.Name = QStringLiteral("Telek");
        XmlPullParser parser;
        parser.Normalize = true;
        // The root is closed only when the case closes its own EQAdmin. In the last case the text
        // therefore ends inside the element, and the reader runs into the end of the data.
        ASSERT_TRUE(parser.LoadFromBuffer(QByteArray("<Kalvend32Project>") + c.Body +
                                          (c.Result || QByteArray(c.Body).endsWith("</EQAdmin>")
                                               ? "</Kalvend32Project>"
                                               : "")));
        // Moves the parser to the EQAdmin tag and no further; the reader has to be called there.
        while (parser.Scan() && parser.CurName() != QLatin1String("EQAdmin")) {
        }
        EXPECT_EQ(b.ReadEQAdminXML(parser), c.Result) << c.Body;
        // In the second and fourth case Eger has been read before the failure, yet City stays
        // empty. The values are thus taken over together once the whole element has been read,
        // which also keeps Telek as the site's name and fa out of Technology.
        EXPECT_EQ(b.EQAdmin.Order.City, c.Result ? QStringLiteral("Eger") : QString()) << c.Body;
        EXPECT_EQ(b.EQAdmin.Order.Name, QStringLiteral("Megrendelő")) << c.Body;
        EXPECT_EQ(b.EQAdmin.Construction.Name, c.Result ? QString() : QStringLiteral("Telek")) << c.Body;
        EXPECT_TRUE(b.EQAdmin.Technology.isEmpty()) << c.Body;
    }
}
