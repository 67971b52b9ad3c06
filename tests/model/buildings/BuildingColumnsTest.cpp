// The building's list texts through its built-in layout, the certificate
// tables' cells and the description lines.

#include "model/buildings/Building.h"

#include "core/BuildingNameTable.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/Measurements.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class BuildingColumnsTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    BuildingColumnsTest()
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_BUILDINGEPBDCATEGORY+1", "Irodaépület"},
                   {"ID_ETCATEGORY2006+2", "B"},
                   {"ID_ETCATEGORY2016+3", "BB"},
                   {"ID_ETCATEGORY2016+4", "CC"},
                   {"ID_BUILDING0", "Épület"},
                   {"ID_BUILDING1", "Épület"},
                   {"ID_BUILDING2", "része"},
                   {"ID_BUILDING4", "Hőszükséglet"},
                   {"ID_BUILDING16", "Radiátorok"},
                   {"ID_BUILDING17", "Padlófűtés"},
                   {"ID_BUILDING27", "Túloldal"},
                   {"ID_BUILDING20", "Egycsöves"},
                   {"ID_BUILDING5", "Tömeg"},
                   {"ID_BUILDING6", "Fajlagos tömeg"},
                   {"ID_BUILDING7", "Szennyezettség"},
                   {"ID_BUILDING8", "Tájolás"},
                   {"ID_BUILDING9", "Csúcs"},
                   {"ID_BUILDING11", "Üzem"},
                   {"ID_BUILDING12", "Felület"},
                   {"ID_BUILDING13", "Térfogat"},
                   {"ID_BUILDING14", "q"},
                   {"ID_BUILDING14b", "q számított"},
                   {"ID_BUILDING15", "q megengedett"},
                   {"ID_BUILDING18", "Megfelel"},
                   {"ID_BUILDING19", "Nem felel meg"},
                   {"ID_BUILDING22", "Nincs ilyen szint"},
                   {"ID_BUILDING23", "Nincs térfogat"},
                   {"ID_BUILDING24", "Nincs kiszámított határérték"},
                   {"IDS_WALLMASSTYPES+1", "Nehéz"},
                   {"IDS_POLLUTIONTYPES+0", "Városi"},
                   {"IDS_BUILDINGUSINGTYPES+0", "Folyamatos"}});
        langs.Install();
        LoadFromResource(m_layout, QStringLiteral("BuildingItemsTitle"));
        options.Energetic.EPBDCalculationNorm = 4;
        options.Energetic.EPBDCalculationLimit = 1; // the second limit: index 2
    }

    const TListHeaderFormatCol &Column(qint16 id) const
    {
        const TListHeaderFormatCol *column = m_layout.GetColumn(m_layout.PositionOf(id));
        EXPECT_NE(column, nullptr) << id;
        static const TListHeaderFormatCol none;
        return column ? *column : none;
    }

    ProjectContext Context(TDataModuleForm *project = nullptr) const { return {project, &options, nullptr}; }

    TestLanguages langs;
    TListHeaderFormat m_layout;
    TProjektOptions options;
};

// A calculated building with a result in every listed field.
Building ListedBuilding()
{
    Building b;
    b.SetName(QStringLiteral("Szárny"));
    b.HeatingPower = 5432.4f;
    b.HeatingFiltrationPower = 1200;
    b.RadiatorsPowerSum = 3000;
    b.OneTubeRadiatorsPowerSum = 500;
    b.Cooling[14][Building::CoolingTotal] = 3000;
    b.Cooling[14][Building::CoolingAir] = 500;
    b.Cooling[15][Building::CoolingTotal] = 2950;
    b.Cooling[15][Building::CoolingAir] = 700;
    b.ISRG = 2400;
    b.ISRGSum = 123456;
    b.ISRGSummer = 480;
    b.BuildingType = 1;
    b.CalcArea = 150;
    b.OutsideSurface[2] = 300;
    b.Volume[2] = 450;
    b.SpecificLoss = {0.412f, 0.5f, 0.45f, 0.3f};
    b.tAverage = 19.3f;
    b.dTWinter = 8.5f;
    b.dTSummer = 2.1f;
    b.SpecificHeatingMass = 410.4f;
    b.TempGrad = 72000;
    b.HeatingHours = 4400;
    b.HeatingEnergy = 25000;
    b.AiringNettoEnergy = 1500;
    b.PrimerEnergy = {180.5f, 200, 150, 100};
    b.WallMassMode = 1;
    b.Pollution = 0;
    b.UsingMode = 0;
    b.Compass = 45;
    b.InsidePower = 7;
    b.EnergeticPower = 390.5f;
    b.QSIDSum = 10;
    // Its heating and hot water, kept as read: the list asks only their kinds.
    b.Systems[0].append(std::make_unique<StoredBuildingSystem>(BuildingStoredChunk{47, QByteArray("f")}));
    b.Systems[0].append(std::make_unique<StoredBuildingSystem>(BuildingStoredChunk{48, QByteArray("m")}));
    return b;
}

const QList<qint16> OldNormIDs{5, 8, 9, 10, 40, 41, 11, 12, 13, 45, 14, 42, 46, 47, 48, 49, 50, 51};
// Under the 2023 rules: the certification units' figures.
const QList<qint16> UnitFigureIDs{15, 16, 43, 17};

// A unit of the 2023 rules with a requirement: 53.98 kWh/m2a against 95,
// its class taken against 0.8 x 95.
BuildingUnitFigures CertifiedUnit()
{
    BuildingUnitFigures unit;
    unit.Unit = QStringLiteral("Lakás");
    unit.PrimaryEnergy = 53.98f;
    unit.HasRequirement = true;
    unit.Requirement = 95;
    unit.ClassReference = 76;
    unit.Class = QStringLiteral("A+");
    unit.RatioPercent = 71.03f;
    return unit;
}

} // namespace

TEST_F(BuildingColumnsTest, TheBuildingListLayoutHoldsEveryColumnInItsOrder)
{
    EXPECT_EQ(m_layout.TitleRows, 2);
    QList<qint16> ids;
    for (int p = 0; p < m_layout.ColumnCount(); ++p)
        ids << m_layout.GetColumn(p)->ID;
    EXPECT_EQ(ids, (QList<qint16>{0,  1,  36, 37, 2,  3,  38, 39, 33, 34, 35, 4,  5,  6,  7,  8,  9,  10, 40,
                                  41, 44, 11, 12, 13, 45, 14, 15, 16, 43, 17, 42, 46, 47, 48, 49, 50, 51}));
    struct Unit {
        qint16 id;
        const char *measurement;
        qint16 defaultUnit;
    };
    for (const Unit &u : {Unit{1, "Power", 0}, Unit{34, "EnergyProYear", 0}, Unit{13, "EnergyProYear", 1},
                          Unit{6, "Area", 0}, Unit{7, "Volume", 0}, Unit{10, "Temperature", 0}}) {
        EXPECT_EQ(Column(u.id).Lines[1].MeasurementID, QString::fromUtf8(u.measurement)) << u.id;
        EXPECT_EQ(Column(u.id).Lines[1].DefaultUnit, u.defaultUnit) << u.id;
    }
    EXPECT_EQ(Column(13).Lines[1].Text, QStringLiteral("[MWh/a]"));
    EXPECT_EQ(Column(17).DataAlignment, 2);
    EXPECT_EQ(Column(0).Width, 30);
}

TEST_F(BuildingColumnsTest, ColumnTextsByIdWithTheirUnits)
{
    const Building b = ListedBuilding();
    BuildingColumnHooks().CO2EmissionTonnes = [](const Building &, const TProjektOptions *) {
        return std::optional<float>(3.25f);
    };
    BuildingColumnHooks().PrimaryEnergyByKind = [](const Building &, qint16 kind, const ProjectContext &) {
        return std::optional<float>(kind * 10.0f);
    };
    struct Case {
        qint16 id;
        const char *text;
        const char *unit;
    };
    const Case cases[] = {
        {0, "Szárny", ""},
        {1, "5432", "[W]"},
        {36, "4232", "[W]"}, // without the filtration
        {37, "1200", "[W]"},
        {2, "3000", "[W]"},  // the peak of the hourly totals
        {3, "14", "[h]"},    // at 14 h
        {38, "2500", "[W]"}, // largest total less air: 3000 - 500
        {39, "700", "[W]"},  // largest air load
        {33, "100.0", "[W]"},
        {34, "123.5", "[kWh/a]"},
        {35, "20.0", "[W]"},
        {4, "", "épületnek"}, // no parent
        {5, "Irodaépület", "rendeltetése"},
        {6, "150.0", "[m²]"},
        {7, "450.0", "[m³]"},
        {8, "0.412", "[W/m³K]"},
        {9, "0.450", "[W/m³K]"}, // the limit of the second level
        {10, "19.3", "[°C]"},
        {40, "8.5", "[K]"},
        {41, "2.1", "[K]"},
        {44, "410", "[kg/m²]"},
        {11, "72000", "[hK]"},
        {12, "4400", "[h]"},
        {13, "25.000", "[MWh/a]"},
        {45, "166.7", "[kWh/m²a]"}, // 25000 / 150
        {14, "1.500", "[MWh/a]"},
        {15, "180.50", "[kWh/m²a]"},
        {16, "150.00", "[kWh/m²a]"},
        {43, "200.00", "[kWh/m²a]"}, // rules of 2006: the first limit
        {17, "B (90.3%)", ""},             // 180.5 / 200
        {42, "3.25", "[t/a]"},
        {46, "50.00", "[kWh/m²a]"},
        {51, "100.00", "[kWh/m²a]"},
    };
    for (const Case &c : cases) {
        const TListHeaderFormatCol &column = Column(c.id);
        EXPECT_EQ(column.Lines[1].Text, QString::fromUtf8(c.unit)) << c.id;
        EXPECT_EQ(b.GetColumnText(column, Context()), QString::fromUtf8(c.text)) << c.id;
    }
    // Ids without a text of their own.
    for (qint16 id : {18, 25, 32, 52, 99}) {
        TListHeaderFormatCol column;
        column.ID = id;
        EXPECT_EQ(b.GetColumnText(column, Context()), QString()) << id;
    }

    // The same load in kW.
    TListHeaderFormatCol kilowatts = Column(1);
    SetUnit(kilowatts.Lines[1], 1);
    EXPECT_EQ(kilowatts.Lines[1].Text, QStringLiteral("[kW]"));
    EXPECT_EQ(b.GetColumnText(kilowatts, Context()), QStringLiteral("5"));

    // The list row: the name is the caption, every other shown column a sub-item.
    TListItem row;
    Building listed = ListedBuilding();
    listed.FillListItem(row, &m_layout);
    EXPECT_EQ(row.Caption, QStringLiteral("Szárny"));
    EXPECT_EQ(row.SubItems.size(), m_layout.ColumnCount() - 1);
}

TEST_F(BuildingColumnsTest, TheNewRulesEmptyTheOldNormColumns)
{
    BuildingColumnHooks().CO2EmissionTonnes = [](const Building &, const TProjektOptions *) {
        return std::optional<float>(3.25f);
    };
    BuildingColumnHooks().PrimaryEnergyByKind = [](const Building &, qint16, const ProjectContext &) {
        return std::optional<float>(1.0f);
    };
    const Building b = ListedBuilding();
    options.Energetic.EPBDCalculationNorm = 8;
    for (qint16 id : OldNormIDs)
        EXPECT_EQ(b.GetColumnText(Column(id), Context()), QString()) << id;
    EXPECT_EQ(b.GetColumnText(Column(1), Context()), QStringLiteral("5432"));
    EXPECT_EQ(b.GetColumnText(Column(44), Context()), QStringLiteral("410"));
    // The building's own primary energy and limits are not those of the
    // 2023 rules: without the units' figures the columns stay empty.
    for (qint16 id : UnitFigureIDs)
        EXPECT_EQ(b.GetColumnText(Column(id), Context()), QString()) << id;
}

// Under the 2023 rules E_P, E_Pmax, E_Pref and the class are the
// certification units' figures: the primary energy, the requirement, the
// value the class is taken against (0.8 times the requirement) and the
// class with its ratio; several units are shown one after the other, a unit
// without a requirement with "-" for what it lacks.
TEST_F(BuildingColumnsTest, TheNewRulesShowTheUnitsFigures)
{
    std::vector<BuildingUnitFigures> units{CertifiedUnit()};
    BuildingColumnHooks().UnitFigures = [&units](const Building &, const ProjectContext &) { return units; };
    const Building b = ListedBuilding();
    options.Energetic.EPBDCalculationNorm = 8;
    struct Case {
        qint16 id;
        const char *one;
        const char *two;
    };
    for (const Case &c : {Case{15, "53.98", "53.98 / 120.40"}, Case{16, "95.00", "95.00 / -"},
                          Case{43, "76.00", "76.00 / -"}, Case{17, "A+ (71.0%)", "A+ (71.0%) / -"}}) {
        units = {CertifiedUnit()};
        EXPECT_EQ(b.GetColumnText(Column(c.id), Context()), QString::fromUtf8(c.one)) << c.id;
        BuildingUnitFigures office;
        office.Unit = QStringLiteral("Iroda");
        office.PrimaryEnergy = 120.4f;
        units.push_back(office);
        EXPECT_EQ(b.GetColumnText(Column(c.id), Context()), QString::fromUtf8(c.two)) << c.id;
    }
    // Under the older rules the building's own values stand.
    options.Energetic.EPBDCalculationNorm = 4;
    EXPECT_EQ(b.GetColumnText(Column(15), Context()), QStringLiteral("180.50"));
    EXPECT_EQ(b.GetColumnText(Column(17), Context()), QStringLiteral("B (90.3%)"));
}

// Each column's caption, as the list's header shows it (its symbol, up to
// the explanation), is its own: the winter average of the solar gains in W
// and their yield over the heating season in kWh/a no longer both read
// "Qsd".
TEST_F(BuildingColumnsTest, EveryColumnHasACaptionOfItsOwn)
{
    QMap<QString, qint16> seen;
    for (int p = 0; p < m_layout.ColumnCount(); ++p) {
        const TListHeaderFormatCol &column = *m_layout.GetColumn(p);
        QString tagged;
        const QString caption = GetTitleText(column, 0, tagged);
        EXPECT_FALSE(seen.contains(caption)) << column.ID << " and " << seen.value(caption) << ": "
                                             << caption.toStdString();
        seen.insert(caption, column.ID);
    }
    QString tagged;
    EXPECT_EQ(GetTitleText(Column(33), 0, tagged), QStringLiteral("Qsd"));
    EXPECT_EQ(GetTitleText(Column(34), 0, tagged), QStringLiteral("Qsd,F"));
}

TEST_F(BuildingColumnsTest, EdgeCellsOfTheLoadsAndTheClass)
{
    Building b = ListedBuilding();
    // Negative differences and loads give 0; equal totals peak at hour 0.
    b.Cooling = {};
    for (auto &hour : b.Cooling) {
        hour[Building::CoolingTotal] = -100;
        hour[Building::CoolingAir] = -50;
    }
    EXPECT_EQ(b.GetColumnText(Column(38), Context()), QStringLiteral("0"));
    EXPECT_EQ(b.GetColumnText(Column(39), Context()), QStringLiteral("0"));
    EXPECT_EQ(b.GetColumnText(Column(3), Context()), QStringLiteral("-"));
    // No limit: no class.
    b.PrimerEnergy[1] = 0;
    EXPECT_EQ(b.GetColumnText(Column(17), Context()), QStringLiteral("-"));
    // Without the energy systems' services the cells stay empty.
    EXPECT_EQ(b.GetColumnText(Column(42), Context()), QString());
    EXPECT_EQ(b.GetColumnText(Column(47), Context()), QString());
}

// A limit that was not calculated shows no figure, as the list shows none
// elsewhere: the options select none of the three levels (a norm variant
// outside them, which a file may set), or the building has none of the
// level (0, not calculated). A building without volume has no q either:
// its calculation stops there. The certificate's level (43) is the rule
// set's, which the norm variant does not choose.
TEST_F(BuildingColumnsTest, ALimitNotCalculatedShowsNoFigure)
{
    struct Case {
        const char *What;
        qint16 Variant;
        bool Zero, NoVolume;
        const char *Q, *Loss, *Primary, *Certificate; // columns 8, 9, 16 and 43
    };
    const Case cases[] = {
        {"the second level", 1, false, false, "0.412", "0.450", "150.00", "200.00"},
        {"a norm variant outside the three", 7, false, false, "0.412", "-", "-", "200.00"},
        {"limits not calculated", 1, true, false, "0.412", "-", "-", "-"},
        {"a building without volume", 1, true, true, "-", "-", "-", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Building b = ListedBuilding();
        if (c.Zero) {
            b.SpecificLoss = {c.NoVolume ? 0 : 0.412f, 0, 0, 0};
            b.PrimerEnergy = {c.NoVolume ? 0 : 180.5f, 0, 0, 0};
        }
        if (c.NoVolume)
            b.Volume[2] = 0;
        options.Energetic.EPBDCalculationLimit = c.Variant;
        EXPECT_EQ(b.GetColumnText(Column(8), Context()), QString::fromUtf8(c.Q));
        EXPECT_EQ(b.GetColumnText(Column(9), Context()), QString::fromUtf8(c.Loss));
        EXPECT_EQ(b.GetColumnText(Column(16), Context()), QString::fromUtf8(c.Primary));
        EXPECT_EQ(b.GetColumnText(Column(43), Context()), QString::fromUtf8(c.Certificate));
    }
}

TEST_F(BuildingColumnsTest, ParentNameAndTheClassOfAPartFromTheProject)
{
    QTemporaryDir dir;
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    const auto store = [&project](const QString &name, Building &b) {
        project.BeginSession(QStringLiteral("add"));
        const qint32 id = project.CreateItem(ItemCode::Building, NoID, name);
        b.SetNameAndID(name, id);
        b.SaveToDB(project);
        project.EndSession();
        return id;
    };
    // The top building exceeds the third heat-loss limit, the part does not.
    Building top;
    top.SpecificLoss = {0.5f, 0.6f, 0.5f, 0.3f};
    top.MER = 30;
    const qint32 topID = store(QStringLiteral("Fő"), top);
    Building part = ListedBuilding();
    part.ParentBuildingID = topID;
    part.SpecificLoss = {0.2f, 0.6f, 0.5f, 0.3f};
    part.PrimerEnergy = {90, 100, 100, 100};
    part.MER = 30;
    part.AAConditionsIsMet = 1;
    store(QStringLiteral("Szárny"), part);

    options.Energetic.EPBDCalculationNorm = 6;
    EXPECT_EQ(part.GetColumnText(Column(4), Context(&project)), QStringLiteral("Fő"));
    // Class BB by its ratio, lowered to CC by the top building's heat loss.
    EXPECT_EQ(part.GetColumnText(Column(17), Context()), QStringLiteral("BB (90.0%)"));
    EXPECT_EQ(part.GetColumnText(Column(17), Context(&project)), QStringLiteral("CC (90.0%)"));

    // A deleted parent: no name, and the part's own values decide.
    part.ParentBuildingID = 9999;
    EXPECT_EQ(part.GetColumnText(Column(4), Context(&project)), QString());
    EXPECT_EQ(part.GetColumnText(Column(17), Context(&project)), QStringLiteral("BB (90.0%)"));
}

TEST_F(BuildingColumnsTest, CategoryColumnsOfTheCertificateTables)
{
    const Building b = ListedBuilding();
    AreaVectorItem area;
    area.Area = 80;
    area.Volume = 240;
    TListHeaderFormatCol column;
    ParseFormat(column, QStringLiteral("5.2f"));
    struct Case {
        qint16 id;
        const char *text;
    };
    for (const Case &c : {Case{0, "Szárny"}, Case{1, "Irodaépület"}, Case{2, "80.00"}, Case{7, "240.00"},
                          Case{3, "7.00"}, Case{20, "390.50"}, Case{21, "0.75"}, Case{22, "133.46"},
                          Case{23, "0.41"}, Case{28, "25.00"}, Case{29, "166.67"}, Case{6, ""}, Case{30, ""}}) {
        column.ID = c.id;
        EXPECT_EQ(b.FillCategoryColumn(column, area), QString::fromUtf8(c.text)) << c.id;
    }
}

TEST_F(BuildingColumnsTest, TheCertificateTablesGiveNoQOfABuildingWithoutVolume)
{
    // Its calculation stops before q and leaves it 0.
    Building b = ListedBuilding();
    b.Volume[2] = 0;
    b.SpecificLoss = {0, 0, 0, 0};
    AreaVectorItem area;
    area.Area = 80;
    TListHeaderFormatCol column;
    ParseFormat(column, QStringLiteral("5.2f"));
    column.ID = 23;
    EXPECT_EQ(b.FillCategoryColumn(column, area), QStringLiteral("-"));
}

TEST_F(BuildingColumnsTest, PlainDescriptionOfAllSections)
{
    const Building b = ListedBuilding();
    TPrintfStringStream text;
    text.PlainText = true;
    b.WriteDescription(text, false, 7, QString(), &options);
    EXPECT_EQ(text.Text(), QStringLiteral("Épület: Szárny\r\n"
                                          "Hőszükséglet: 5.4 kW\r\n"
                                          "Radiátorok: 3.0 kW\r\n"
                                          "Egycsöves: 0.5 kW\r\n"
                                          "Tömeg: Nehéz, Fajlagos tömeg: 410 kg/m^2\r\n"
                                          "Szennyezettség: Városi\r\n"
                                          "Tájolás: 45°\r\n"
                                          "Csúcs 3.0 kW\r\n"
                                          "Üzem: Folyamatos\r\n"
                                          "Felület: 300.0 m^2\r\n"
                                          "Térfogat: 450.0 m^3\r\n"
                                          "q: 0.412 / 0.450 W/m^3K\r\n"
                                          "Megfelel\r\n"));

    // A part of a building, its heating only; a loss above the limit.
    Building over = ListedBuilding();
    over.SpecificLoss[0] = 0.46f;
    TPrintfStringStream part;
    part.PlainText = true;
    over.WriteDescription(part, false, 5, QStringLiteral("Fő"), &options);
    EXPECT_TRUE(part.Text().startsWith(QStringLiteral("Épület: Szárny, része\r\nHőszükséglet: 5.4 kW\r\n")))
        << part.Text().toStdString();
    EXPECT_TRUE(part.Text().endsWith(QStringLiteral("q: 0.460 / 0.450 W/m^3K\r\nNem felel meg\r\n")));
    EXPECT_FALSE(part.Text().contains(QStringLiteral("Tájolás")));

    // A loss equal to the limit meets it; the 2023 rules leave the energetics out.
    Building equal = ListedBuilding();
    equal.SpecificLoss[0] = equal.SpecificLoss[2];
    TPrintfStringStream same;
    same.PlainText = true;
    equal.WriteDescription(same, false, 4, QString(), &options);
    EXPECT_TRUE(same.Text().endsWith(QStringLiteral("Megfelel\r\n")));
    options.Energetic.EPBDCalculationNorm = 8;
    TPrintfStringStream newRules;
    newRules.PlainText = true;
    equal.WriteDescription(newRules, false, 4, QString(), &options);
    EXPECT_EQ(newRules.Text(), QStringLiteral("Épület: Szárny\r\n"));
}

// Without a limit there is nothing to judge the q against: no limit and no
// verdict, in plain text and in RTF, but a note that says what is missing.
// A building without volume has no q either.
TEST_F(BuildingColumnsTest, ADescriptionWithoutALimitGivesNoVerdict)
{
    struct Case {
        const char *What;
        qint16 Variant;
        bool ZeroLimits, NoVolume;
        const char *Plain; // after the surface line
        const char *Rtf;   // after the volume line
    };
    const Case cases[] = {
        {"a norm variant outside the three", 7, false, false,
         "Térfogat: 450.0 m^3\r\nq számított: 0.412 W/m^3K\r\nNincs ilyen szint\r\n",
         "q számított:\\tab 0.412\\tab  W/m\\u179?K\\tab q megengedett:\\tab -\\par\r\n"
         "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 Nincs ilyen szint\\par\r\n"},
        {"limits not calculated", 1, true, false,
         "Térfogat: 450.0 m^3\r\nq számított: 0.412 W/m^3K\r\nNincs kiszámított határérték\r\n",
         "q számított:\\tab 0.412\\tab  W/m\\u179?K\\tab q megengedett:\\tab -\\par\r\n"
         "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 Nincs kiszámított határérték\\par\r\n"},
        {"a building without volume", 1, true, true, "Térfogat: 0.0 m^3\r\nNincs térfogat\r\n",
         "m\\u179?\\par\r\n\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 Nincs térfogat\\par\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Building b = ListedBuilding();
        if (c.ZeroLimits)
            b.SpecificLoss = {c.NoVolume ? 0 : 0.412f, 0, 0, 0};
        if (c.NoVolume)
            b.Volume[2] = 0;
        options.Energetic.EPBDCalculationLimit = c.Variant;
        TPrintfStringStream plain;
        plain.PlainText = true;
        b.WriteDescription(plain, false, 4, QString(), &options);
        EXPECT_TRUE(plain.Text().endsWith(QString::fromUtf8(c.Plain))) << plain.Text().toStdString();
        TPrintfStringStream rtf;
        b.WriteDescription(rtf, true, 4, QString(), &options);
        EXPECT_TRUE(rtf.Text().endsWith(QString::fromUtf8(c.Rtf))) << rtf.Text().toStdString();
        for (const QString &text : {plain.Text(), rtf.Text()}) {
            EXPECT_FALSE(text.contains(QStringLiteral("0.000"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Megfelel"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Nem felel meg"))) << text.toStdString();
        }
    }
}

namespace {

class OneBuildingTable : public BuildingNameTable {
public:
    QString NameOf(qint32 id) const override { return id == 7 ? QStringLiteral("Fő{1}") : QString(); }
    qint32 FindByName(const QString &name) const override { return name == QStringLiteral("Fő{1}") ? 7 : -1; }
    qint32 FindOrAdd(const QString &name) override { return FindByName(name); }
};

} // namespace

TEST_F(BuildingColumnsTest, ReportDescriptionEscapesTheNamesOnce)
{
    Building b = ListedBuilding();
    b.SetName(QStringLiteral("A\\{b}"));
    b.ParentBuildingID = 7;
    const OneBuildingTable table;
    TPrintfStringStream rtf;
    b.WriteReportDescription(rtf, &table, 0, &options);
    EXPECT_EQ(rtf.Text(), QStringLiteral("\\pard\\plain \\s31\\f4\\fs20\\sb144\\lang1038{\\b A\\\\\\{b\\}}, "
                                         "része\\par\r\n"));
    EXPECT_EQ(b.GetName(), QStringLiteral("A\\{b}"));

    // A parent the table does not hold: the line of a building on its own.
    b.ParentBuildingID = 8;
    TPrintfStringStream alone;
    b.WriteReportDescription(alone, &table, 0, &options);
    EXPECT_EQ(alone.Text(), QStringLiteral("\\pard\\plain \\s31\\f4\\fs20\\sb144\\lang1038\\b A\\\\\\{b\\}\\par\r\n"));
}
