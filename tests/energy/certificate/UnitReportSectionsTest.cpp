// The certification unit's sections of the printed certificate, written with
// stand-in templates that show their number and argument, so that the order,
// the conditions and the numbers of each section can be read off the text.

#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ETZone.h"
#include "model/tables/EnvelopeRows.h"
#include "energy/zones/ZoneRecords.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "model/buildings/BuildingProject.h"
#include "model/fabric/FabricTestSupport.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Templates with a float, with a text, and without an argument.
constexpr int FloatTemplates[] = {6500, 6501, 6504, 6505, 6506, 6507, 6509, 6511, 6512,
                                  6516, 6517, 6518, 6532, 6533, 6537};
// Templates with the requirement's factor and the value it makes.
constexpr int FactorTemplates[] = {6534, 6539, 6545};
constexpr int TextTemplates[] = {4400, 4401, 4402, 4404, 4405, 4412, 4712, 4722, 6502, 6503,
                                 6508, 6510, 6515, 6531, 6536, 4717, 4718, 4719, 4721};
constexpr int PlainTemplates[] = {6513, 6514, 6519, 6530, 6535, 4715, 4716, 4540, 4542, 4543,
                                  4544, 4545, 4550, 4554, 4555, 4713, 4714, 4720};

class UnitReportSectionsTest : public ::testing::Test {
protected:
    UnitReportSectionsTest()
    {
        InstallBuildingZoneBridge();
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_LIMIT2023TYPES+0", "kozel nulla"},
                         {"IDS_LIMIT2023TYPES+1", "koltsegoptimalis"},
                         {"IDS_ENRENQUALIFICATIONGOOD", "megfelel"},
                         {"IDS_ENRENQUALIFICATIONWRONG", "nem felel meg"},
                         {"IDS_ECO2QUALIFICATIONGOOD", "CO2 megfelel"},
                         {"IDS_ECO2QUALIFICATIONWRONG", "CO2 nem felel meg"},
                         {"IDS_SUMCAPTION", "Osszesen"},
                         {"IDS_SYSTEMCHOICEMISSING", "%s: nincs %s"}});
        m_languages.Install();
        for (int id : FloatTemplates)
            RegisterStringResource(id, QStringLiteral("[%1:%.2f]").arg(id));
        for (int id : FactorTemplates)
            RegisterStringResource(id, QStringLiteral("[%1:%g × %.2f]").arg(id));
        for (int id : TextTemplates)
            RegisterStringResource(id, QStringLiteral("[%1:%s]").arg(id));
        for (int id : PlainTemplates)
            RegisterStringResource(id, QStringLiteral("[%1]").arg(id));
    }
    static void ForgetTemplates()
    {
        for (int id : FloatTemplates)
            RegisterStringResource(id, QString());
        for (int id : FactorTemplates)
            RegisterStringResource(id, QString());
        for (int id : TextTemplates)
            RegisterStringResource(id, QString());
        for (int id : PlainTemplates)
            RegisterStringResource(id, QString());
    }

    QString Section(const TETZone &unit, int type, int variant = 0)
    {
        TPrintfStringStream rtf;
        EXPECT_TRUE(unit.WriteReportSection(m_building, type, variant, rtf, m_settings)) << type;
        return rtf.Text();
    }

    ScopedProgramState m_state;
    TestLanguages m_languages;
    Building m_building;
    TUnitReportSettings m_settings;
};

} // namespace

// A certificate's unit with both requirements at the near-zero level: the
// results, the shown limits (0.8 of the unit's), the verdicts, then class
// and ratio of each; the design-permit head takes the client's lines.
TEST_F(UnitReportSectionsTest, TheHeaderGivesResultsLimitsVerdictsAndClasses)
{
    m_building.CalcMode = 1;
    TETZone unit;
    unit.Flags = TETZone::LimitLevel1;
    unit.PrimerEnergyLimit = 100;
    unit.CO2EmissionLimit = 20;
    unit.Variants[0].Consumption.Totals = {80, 5, 17};
    unit.Doc.OrderName = QStringLiteral("Megrendelo Kft.");
    unit.Doc.AuditorName = QStringLiteral("Tanusito Anna");
    const QString text = Section(unit, 0);
    // 80 / (0.8 × 100) = 1.0 is class "A"; 17 / (0.8 × 20) = 1.0625 is "B".
    EXPECT_TRUE(text.contains(QStringLiteral("[4404:Megrendelo Kft.]"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("[4405:Tanusito Anna]")));
    const QString results = QStringLiteral("[6500:80.00][6506:100.00][6501:80.00][6502:kozel nulla][6503:megfelel]"
                                           "[6504:17.00][6507:20.00][6505:16.00][6503:CO2 nem felel meg]"
                                           "[6508:A][6509:100.00][6545:0.8 × 80.00][6510:B][6511:106.25]\\par \r\n");
    EXPECT_TRUE(text.endsWith(results)) << qPrintable(text);

    // Without the rating option an energy certificate gives no verdicts; a
    // unit without limits prints neither ratios nor classes.
    m_settings.BuildingRatingEP = false;
    unit.PrimerEnergyLimit = 0;
    unit.CO2EmissionLimit = 0;
    const QString bare = Section(unit, 0);
    EXPECT_FALSE(bare.contains(QStringLiteral("[6503:"))) << qPrintable(bare);
    EXPECT_FALSE(bare.contains(QStringLiteral("[6508:")));
    EXPECT_FALSE(bare.contains(QStringLiteral("[6510:")));
    // A design permit keeps them, and names the auditor with its own template.
    m_building.CalcMode = 0;
    const QString permit = Section(unit, 0);
    EXPECT_TRUE(permit.contains(QStringLiteral("[6503:")));
    EXPECT_TRUE(permit.contains(QStringLiteral("[4712:Tanusito Anna]")));
    EXPECT_FALSE(permit.contains(QStringLiteral("[4405:")));
}

// A certificate made before the registry step: what the unit's document data
// leave empty comes from the project data, each part on its own; the unit's
// own data stay first.
TEST_F(UnitReportSectionsTest, TheFrontPageTakesTheProjectDataWhereTheUnitsAreEmpty)
{
    m_building.CalcMode = 1;
    TProjektData data;
    data.ConstructionName = QStringLiteral("Csaladi haz");
    data.ConstructionZipCode = QStringLiteral("7621");
    data.OrderName = QStringLiteral("Kiss Anna");
    data.AuditorName = QStringLiteral("Nagy Bela");
    m_settings.ProjektData = &data;
    TETZone unit;
    unit.PrimerEnergyLimit = 100;
    unit.Variants[0].Consumption.Totals = {80, 5, 17};
    const QString text = Section(unit, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("[4402:Csaladi haz"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("[4404:Kiss Anna]"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("[4405:Nagy Bela"))) << qPrintable(text);
    EXPECT_EQ(UnitFrontPageData(unit.Doc, &data).FromProject.size(), 3);
    EXPECT_FALSE(FrontPageSourceText(UnitFrontPageData(unit.Doc, &data)).isEmpty());

    unit.Doc.OrderName = QStringLiteral("Megrendelo Kft.");
    const QString own = Section(unit, 0);
    EXPECT_TRUE(own.contains(QStringLiteral("[4404:Megrendelo Kft.]"))) << qPrintable(own);
    EXPECT_FALSE(own.contains(QStringLiteral("Kiss Anna")));
    const TFrontPageData front = UnitFrontPageData(unit.Doc, &data);
    EXPECT_EQ(front.FromProject.size(), 2) << "the client is the unit's own";
    // Without project data nothing is taken, and an empty page says nothing.
    EXPECT_TRUE(UnitFrontPageData(TETZoneDoc(), nullptr).FromProject.isEmpty());
    EXPECT_TRUE(FrontPageSourceText(UnitFrontPageData(TETZoneDoc(), nullptr)).isEmpty());
}

// The glazing bounds: exactly 0.08 is no glazing check; the float nearest
// 0.3 lies above the double 0.3; a certificate of an existing part (subject
// 1) prints only its date.
TEST_F(UnitReportSectionsTest, TheEnvelopeSectionFollowsTheGlazingBounds)
{
    m_building.CalcMode = 1;
    TETZone unit;
    unit.AperV = 0.5f;
    unit.SpecificLoss = 0.2f;
    unit.Doc.Date = {2026, 3, 7};
    const struct {
        float Ratio, Share;
        const char *Expected;
    } cases[] = {
        {0.08f, 0.1f, "[6519][6516:0.50][6517:0.20][6515:2026. 3. 7.]"},
        {0.2f, 0.3f, "[6512:0.30][6514][6516:0.50][6517:0.20][6515:2026. 3. 7.]"},
        {0.2f, 0.29f, "[6512:0.29][6513][6516:0.50][6517:0.20][6515:2026. 3. 7.]"},
    };
    for (const auto &c : cases) {
        unit.SummerGlazingRatio = c.Ratio;
        unit.SummerGlazingShare = c.Share;
        EXPECT_EQ(Section(unit, 1), QString::fromLatin1(c.Expected)) << c.Ratio << " " << c.Share;
    }
    unit.SpecificLossLimit = 0.35f;
    EXPECT_TRUE(Section(unit, 1).contains(QStringLiteral("[6518:0.35]")));
    unit.Doc.SubjectOfCalculation = 1;
    EXPECT_EQ(Section(unit, 1), QStringLiteral("[6515:2026. 3. 7.]"));
}

// The calculation sheet: the six system rows in formula order, each cell
// rounded half up to two decimals; variant 0 at the near-zero level shows
// 0.8 × the limit but not the limit itself; a renovation variant its class.
TEST_F(UnitReportSectionsTest, TheCalculationSheetWritesTheFormulaOfEachColumn)
{
    TETZone unit;
    unit.Flags = TETZone::LimitLevel1;
    unit.PrimerEnergyLimit = 100;
    unit.CO2EmissionLimit = 20;
    // Rows: 0 heating, 1 cooling, 2 hot water, 3 ventilation, 4 lighting, 5 production.
    const float primary[] = {12.346f, 1.5f, 0.004f, 3, 0, -2};
    for (int row = 0; row < 6; ++row) {
        unit.SumTable.AddCell(0, row, 20, primary[row]);
        unit.SumTable.AddCell(0, row, 21, primary[row] / 2);
        unit.SumTable.AddCell(1, row, 20, primary[row] / 4);
    }
    const QString sheet = Section(unit, 7, 0);
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("[6530][6531:12.35 + 0 + 3 + 1.5 + 0 + -2]"))) << qPrintable(sheet);
    EXPECT_FALSE(sheet.contains(QStringLiteral("[6533:")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("[6534:0.8 × 80.00][6535][6536:6.17 + 0 + 1.5 + 0.75 + 0 + -1]")));
    EXPECT_TRUE(sheet.endsWith(QStringLiteral("[6539:0.8 × 16.00]")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("[6508:")));

    unit.Variants[1].Consumption.Totals = {40, 0, 8};
    const QString renovated = Section(unit, 7, 1);
    EXPECT_TRUE(renovated.contains(QStringLiteral("[6531:3.09 + 0 + 0.75 + 0.38 + 0 + -0.5]"))) << qPrintable(renovated);
    EXPECT_TRUE(renovated.contains(QStringLiteral("[6508:"))); // 40 / 80 = 0.5
    EXPECT_TRUE(renovated.contains(QStringLiteral("[6509:50.00]")));
    EXPECT_TRUE(renovated.contains(QStringLiteral("[6511:50.00]")));
    EXPECT_FALSE(renovated.contains(QStringLiteral("[6534:")));

    // Without the stricter level the limit itself stands before 0.8 of it.
    unit.Flags = 0;
    EXPECT_TRUE(Section(unit, 7, 0).contains(QStringLiteral("[6533:100.00][6534:0.8 × 80.00]")));
}

// Types without a section and a program without the section's templates
// write nothing.
TEST_F(UnitReportSectionsTest, UnknownTypesAndMissingTemplatesWriteNothing)
{
    TETZone unit;
    for (int type : {2, 3, 4, 5, 9, 13, -1}) {
        TPrintfStringStream rtf;
        EXPECT_FALSE(unit.WriteReportSection(m_building, type, 0, rtf, m_settings)) << type;
        EXPECT_TRUE(rtf.Text().isEmpty());
    }
    ForgetTemplates();
    for (int type : {0, 1, 6, 7, 8, 12}) {
        TPrintfStringStream rtf;
        EXPECT_FALSE(unit.WriteReportSection(m_building, type, 0, rtf, m_settings)) << type;
        EXPECT_TRUE(rtf.Text().isEmpty()) << type;
    }
}

// The reference building's flags choose each line's template; the comment
// goes line by line.
TEST_F(UnitReportSectionsTest, TheReferenceAndCommentSectionsFollowTheirFlags)
{
    TETZone unit;
    m_building.RefBuilding.Flags = 0x01 | 0x100;
    const QString ref = Section(unit, 6);
    EXPECT_TRUE(ref.contains(QStringLiteral("[4540][4542][4545][4713][4550][4555][4720]"))) << qPrintable(ref);
    unit.Doc.Comment = QStringLiteral("Elso sor\r\nMasodik sor");
    m_settings.PrintingFlagsDeclaration = false;
    EXPECT_EQ(Section(unit, 8), QStringLiteral("[4412:Elso sor][4400:Masodik sor]"));
    unit.Doc.Comment.clear();
    EXPECT_TRUE(Section(unit, 8).isEmpty());
}

namespace {

class UnitAreaTest : public ::testing::Test {
protected:
    UnitAreaTest() { InstallBuildingZoneBridge(); }
    ScopedProgramState m_state;
    BuildingProject m_project;
};

} // namespace

Boundary MassWall(float area)
{
    Boundary b;
    b.Type.Set(0);
    b.Name = QStringLiteral("Fal");
    b.NumOf = 1;
    b.x = area;
    b.y = 1;
    b.A = area;
    b.U = 0.3f;
    b.HeatMass = 100;
    b.HeatCapacity = 90;
    return b;
}

// A whole-building unit shares with the flat's usage zone the flat's floor
// area alone, and nothing with a zone that covers no room; a unit of the
// flat alone takes only the flat's walls into its heat-mass table.
TEST_F(UnitAreaTest, TheUnitSharesTheFloorOfTheRoomsBothCover)
{
    const qint32 id = m_project.AddBuilding(QStringLiteral("Haz"), -1);
    Room flat;
    flat.BuildingRefID = id;
    flat.Zone = QStringLiteral("Lakas");
    flat.Area = 40;
    flat.CalcFlags = Room::CalcHeating;
    flat.Boundaries.push_back(MassWall(10));
    m_project.AddRoom(QStringLiteral("Nappali"), flat);
    Room cellar;
    cellar.BuildingRefID = id;
    cellar.Zone = QStringLiteral("Pince");
    cellar.Area = 25;
    cellar.CalcFlags = Room::CalcHeating;
    cellar.Boundaries.push_back(MassWall(6));
    m_project.AddRoom(QStringLiteral("Pince"), cellar);
    Building b = m_project.Load(QStringLiteral("Haz"));
    b.CollectRooms(m_project.project);
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);

    TZoneAreaClass flatZone;
    flatZone.UseZones = TZoneAreaClass::LinkedZones;
    flatZone.Zones = {{id, QStringLiteral("Lakas"), 0}};
    EXPECT_FLOAT_EQ(unit->GetAreaInZone(b, &m_project.project, flatZone), 40);
    TZoneAreaClass nowhere;
    nowhere.UseZones = TZoneAreaClass::LinkedZones;
    nowhere.Zones = {{id, QStringLiteral("Padlas"), 0}};
    EXPECT_FLOAT_EQ(unit->GetAreaInZone(b, &m_project.project, nowhere), 0);

    std::vector<HeatMassTableItem> whole;
    b.FillHeatMassTable(m_project.project, whole);
    ASSERT_FALSE(whole.empty());
    EXPECT_FLOAT_EQ(whole.back().HeatMass, 16 * 100);
    unit->UseZones = TZoneAreaClass::LinkedZones;
    unit->Zones = {{id, QStringLiteral("Lakas"), 0}};
    std::vector<HeatMassTableItem> table;
    unit->FillHeatMassTable(b, m_project.project, table);
    ASSERT_EQ(table.size(), 2u); // the wall and the totals
    EXPECT_FLOAT_EQ(table[0].Area, 10);
    EXPECT_EQ(table[1].Name, QStringLiteral("IDS_SUMCAPTION"));
    EXPECT_EQ(table[1].Tag, HeatMassTableItem::TotalsFlag);
    EXPECT_FLOAT_EQ(table[1].HeatMass, 10 * 100);
    EXPECT_FLOAT_EQ(table[1].HeatCapacity, 10 * 90);
}

// A unit whose present state has a system that lacks a choice: the head
// prints neither its primary energy nor its CO2 nor a class, only the line
// that names the system; the calculation sheet writes no formula or sum for
// that variant but the same line, and a complete variant keeps its own.
TEST_F(UnitReportSectionsTest, AVariantWithAnIncompleteSystemPrintsNoFigure)
{
    m_building.CalcMode = 1;
    TETZone unit;
    unit.Flags = TETZone::LimitLevel1 | TETZone::ResidentialFlag;
    unit.PrimerEnergyLimit = 100;
    unit.CO2EmissionLimit = 20;
    unit.Variants[0].Consumption.Totals = {34.52f, 5, 7};
    unit.Variants[1].Consumption.Totals = {60, 5, 12};
    unit.Variants[0].IncompleteSystems.push_back({QStringLiteral("Gazkazan"), QStringLiteral("elosztas")});
    const QString head = Section(unit, 0);
    EXPECT_FALSE(head.contains(QStringLiteral("[6500:"))) << qPrintable(head);
    EXPECT_FALSE(head.contains(QStringLiteral("[6504:"))) << qPrintable(head);
    EXPECT_FALSE(head.contains(QStringLiteral("34.52"))) << qPrintable(head);
    EXPECT_FALSE(head.contains(QStringLiteral("[6508:"))) << qPrintable(head);
    EXPECT_FALSE(head.contains(QStringLiteral("[6503:"))) << qPrintable(head);
    EXPECT_TRUE(head.contains(QStringLiteral("[4400:Gazkazan: nincs elosztas]"))) << qPrintable(head);
    const QString sheet = Section(unit, 7, 0);
    EXPECT_FALSE(sheet.contains(QStringLiteral("[6531:"))) << qPrintable(sheet);
    EXPECT_FALSE(sheet.contains(QStringLiteral("[6532:"))) << qPrintable(sheet);
    EXPECT_FALSE(sheet.contains(QStringLiteral("[6537:"))) << qPrintable(sheet);
    EXPECT_TRUE(sheet.contains(QStringLiteral("[4400:Gazkazan: nincs elosztas]"))) << qPrintable(sheet);
    const QString good = Section(unit, 7, 1);
    EXPECT_TRUE(good.contains(QStringLiteral("[6532:"))) << qPrintable(good);
    EXPECT_FALSE(good.contains(QStringLiteral("Gazkazan"))) << qPrintable(good);
}
