#include "BuildingProject.h"

#include "model/buildings/Building.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/buildings/BuildingRegistration.h"

#include "core/BuildingNameTable.h"

#include "core/CheckerItems.h"
#include "core/DebugFlags.h"
#include "core/ListHeaderFormat.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"
#include "storage/TreeView.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A system with fixed results: the building's side of the calculation is
// what these tests check. Its stored form is its fields as text, and the
// test reader makes it again from them.
class FakeSystem : public BuildingSystem {
public:
    FakeSystem(qint16 kind, QString name, float specific = 0, float systemArea = 0, bool takenOver = false)
        : Specific(specific), SystemArea(systemArea), TakenOver(takenOver), m_kind(kind), m_name(std::move(name))
    {
    }
    qint16 Kind() const override { return m_kind; }
    QString Name() const override { return m_name; }
    bool IsTakenOver() const override { return TakenOver; }
    std::unique_ptr<BuildingSystem> Clone() const override { return std::make_unique<FakeSystem>(*this); }
    BuildingStoredChunk Stored() const override
    {
        return {qint16(m_kind + 42), QStringLiteral("%1|%2|%3|%4|%5|%6")
                                         .arg(m_name)
                                         .arg(double(Specific))
                                         .arg(double(SystemArea))
                                         .arg(TakenOver ? 1 : 0)
                                         .arg(double(Sus))
                                         .arg(Mode)
                                         .toUtf8()};
    }
    bool IsCalculable() const override { return true; }
    float GetSystemArea(float d) const override { return SystemArea > 0 ? SystemArea : d; }
    void SetDefaultArea(float a) override
    {
        if (SystemArea == 0)
            SystemArea = a;
    }
    float GetArea() const override { return Area; }
    float GetAreaScaledValue(float d) const override { return GetSystemArea(d) * Specific; }
    float GetSus() const override { return Sus; }
    qint16 RuleSetMode() const override { return Mode; }
    float CalculateForBuilding(const BuildingSystemRun &run, bool &ok) override
    {
        ok = true;
        Area = GetSystemArea(run.DefaultArea);
        LastRun = run;
        return Area;
    }

    float Specific = 0;
    float SystemArea = 0;
    bool TakenOver = false;
    float Sus = 0;
    float Area = 0;
    qint16 Mode = -1; // the rule set it is set up for (-1: not judged)
    BuildingSystemRun LastRun;

private:
    qint16 m_kind;
    QString m_name;
};

std::unique_ptr<BuildingSystem> ReadFake(const BuildingStoredChunk &chunk, qint16)
{
    const QStringList f = QString::fromUtf8(chunk.Data).split(QLatin1Char('|'));
    if (f.size() != 6)
        return nullptr;
    auto s = std::make_unique<FakeSystem>(BuildingSystemKindOfTag(chunk.Tag), f[0], f[1].toFloat(), f[2].toFloat(),
                                          f[3] == QLatin1String("1"));
    s->Sus = f[4].toFloat();
    s->Mode = qint16(f[5].toInt());
    return s;
}

class BuildingCalculateTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    BuildingCalculateTest()
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_BUILDINGPARENTCYCLE", "kör %1 / %2"},
                   {"IDS_BUILDINGSYSTEMCALCERROR", "nem számolható: %1 / %2"},
                   {"IDS_BUILDINGROOMREADERROR", "olvashatatlan helyiség: %1 / %2"},
                   {"IDS_ROOMSOLARSUMSMIGRATION", "Napnyereség pótlása"},
                   {"ID_ETCATEGORY2006+1", "A"},
                   {"IDS_SYSTEMKINDMISSING+0", "nincs fűtés"},
                   {"IDS_SYSTEMKINDMISSING+1", "nincs melegvíz"},
                   {"IDS_SYSTEMOTHERRULESET", "%s: %s, nem %s"},
                   {"IDS_SYSTEMRULESETNAME+0", "2006"},
                   {"IDS_SYSTEMRULESETNAME+1", "2023"},
                   {"IDS_RULESETSWITCHSYSTEMS", "most %s, nem %s: %s"},
                   {"ID_ETCATEGORY2016+3", "BB"}});
        langs.Install();
        BuildingSystemHooks().Read = ReadFake;
        options.Energetic.EPBDCalculationNorm = 0;
    }
    ~BuildingCalculateTest() override { BuildingSystemHooks() = {}; }

    ProjectContext Context(BuildingProject &p) { return {&p.project, &options, nullptr}; }

    // A heated room whose stored results are given.
    static Room HeatedRoom(qint32 building, float area, float volume, float surface, float energetic, float temp,
                           float isrg, float isrgSum, float isrgSummer)
    {
        Room r;
        r.BuildingRefID = building;
        r.CalcFlags = Room::CalcHeating;
        r.Area = area;
        r.GivedVolume = volume;
        r.OutsideSurface = surface;
        r.EnergeticValue = energetic;
        r.Heating.Temp = temp;
        r.FISRG = isrg;
        r.FISRGSum = isrgSum;
        r.FISRGSummer = isrgSummer;
        return r;
    }

    TestLanguages langs;
    ScriptedPrompts prompts;
    TProjektOptions options;
};

} // namespace

// Two rooms worked out by hand under the fixed degree hours (H = 72000,
// Z = 4400), rule set 0, residential type, heavy walls (RUF 0.75):
//   A = 50 + 30 = 80 m2, V = 135 + 81 = 216 m3, surface 120 + 60 = 180 m2,
//   A/V = 0.8333, sum of the transmission coefficients 60 + 40 = 100 W/K,
//   ISRG 12000 Wh/d, ISRGSum 3e6 Wh/a, ISRGSummer 50000 Wh/d,
//   t = (135 x 20 + 81 x 24) / 216 = 21.5 C.
//   q = (100 - 0.75 x 3e6 / 72000) / 216 = 68.75 / 216 = 0.318 W/m3K.
//   q limits: 0.38 x 0.8333 + 0.086 = 0.403; 0.27 x 0.8333 + 0.079 = 0.304.
//   Qb = 80 x 5 = 400 W; infiltration 0.5 x 216 = 108 m3/h;
//   dTWinter = (0.75 x 12000 / 24 + 400) / (100 + 0.35 x 108) + 2 = 7.624 K.
//   Q_F = 72000 x 216 x 0.318 x 0.9 + 72000 x 0.35 x 108 x 0.9 - 400 x 4400
//       = 5140422 Wh/a = 5140.422 kWh/a, 64.26 kWh/m2a.
//   P(start) = 7.624 x (216 x 0.318 + 0.35 x 108) x 0.9 - 400 = 331 W;
//   P(-15) = 36.5 x 95.84 - 400 = 3098 W.
//   dTSummer = (50000 / 24 + 400) / (100 + 0.35 x 648) = 7.599 K, x = 18.401:
//   74.754 cooling days, 0.024 x 74.754 x 2483.3 = 4455.3 kWh.
//   Heating 150 kWh/m2a over the whole area: E_P = 150; the limit
//   120 x 0.8333 + 74 = 174 (cost-optimal 126, near-zero 100); 150 / 174 =
//   86.2 %: class B (index 2) of the 2006 scale.
TEST_F(BuildingCalculateTest, TwoRoomBuildingByHand)
{
    BuildingProject p;
    Building b;
    b.HCalcMode = 0;
    b.BuildingType = 0;
    b.CalcMode = 1;
    b.WallMassMode = 1;
    b.ReduceFactor = 0.9f;
    b.AirChangeFact = 0.5f;
    b.ETFlags = 2;
    b.ISRG = b.ISRGSum = b.ISRGSummer = 1; // an earlier run summed solar gains
    b.Systems[0].append(std::make_unique<FakeSystem>(BuildingSystemKind::Heating, QStringLiteral("Kazán"), 150.0f));
    // The dwelling's hot water, whose part of the sum is kept at 0 here.
    b.Systems[0].append(std::make_unique<FakeSystem>(BuildingSystemKind::WaterHeating, QStringLiteral("Bojler"), 0.0f));
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), b);
    Room r1 = HeatedRoom(id, 50, 135, 120, 60, 20, 8000, 2e6f, 30000);
    Room r2 = HeatedRoom(id, 30, 81, 60, 40, 24, 4000, 1e6f, 20000);
    Room cold = HeatedRoom(id, 500, 1000, 500, 500, 20, 1, 1, 1);
    cold.CalcFlags = 0; // neither heated nor cooled: adds nothing
    p.AddRoom(QStringLiteral("Nappali"), r1);
    p.AddRoom(QStringLiteral("Háló"), r2);
    p.AddRoom(QStringLiteral("Padlás"), cold);

    Building calc = p.Load(QStringLiteral("Ház"));
    ASSERT_TRUE(calc.Calculate(Context(p), true, true));
    EXPECT_FLOAT_EQ(calc.CalcArea, 80);
    EXPECT_FLOAT_EQ(calc.TotalVolume(), 216);
    EXPECT_FLOAT_EQ(calc.TotalOutsideSurface(), 180);
    EXPECT_FLOAT_EQ(calc.EnergeticPower, 100);
    EXPECT_FLOAT_EQ(calc.ISRG, 12000);
    EXPECT_FLOAT_EQ(calc.tAverage, 21.5f);
    EXPECT_NEAR(calc.GetAperV(&p.project), 0.8333f, 1e-4);
    EXPECT_FLOAT_EQ(calc.SpecificLoss[0], 0.318f);
    EXPECT_FLOAT_EQ(calc.SpecificLoss[1], 0.403f);
    EXPECT_FLOAT_EQ(calc.SpecificLoss[2], 0.304f);
    EXPECT_FLOAT_EQ(calc.SpecificLoss[3], 0.304f);
    EXPECT_FLOAT_EQ(calc.Qb, 400);
    EXPECT_FLOAT_EQ(calc.AirVolume, 108);
    EXPECT_NEAR(calc.dTWinter, 7.6241, 1e-3);
    EXPECT_FLOAT_EQ(calc.TempGrad, 72000);
    EXPECT_FLOAT_EQ(calc.HeatingHours, 4400);
    EXPECT_NEAR(calc.HeatingEnergy, 5140.422, 2e-3);
    EXPECT_NEAR(calc.GetSpecificValue(), 64.255, 1e-3);
    EXPECT_FLOAT_EQ(calc.MinHeatingPower, 0.331f);
    EXPECT_FLOAT_EQ(calc.MaxHeatingPower, 3.098f);
    EXPECT_FLOAT_EQ(calc.QHMV, 2400);
    EXPECT_NEAR(calc.dTSummer, 7.5989, 1e-3);
    EXPECT_NEAR(calc.CoolingDays, 74.754, 1e-2);
    EXPECT_NEAR(calc.CoolingNettoEnergy, 4455.3, 0.5);
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[0], 150);
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[1], 174);
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[2], 126);
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[3], 100);
    float ratio = 0;
    EXPECT_EQ(calc.GetEnergyCategory(options, &p.project, ratio), 2);
    EXPECT_FLOAT_EQ(ratio, 86.2f);
    // The heating system ran for the whole heated area with the specific
    // heat need.
    const auto &heating = static_cast<const FakeSystem &>(calc.Systems[0][0]);
    EXPECT_FLOAT_EQ(heating.LastRun.DefaultArea, 80);
    EXPECT_NEAR(heating.LastRun.SpecificValue, 64.255, 1e-3);
    EXPECT_EQ(calc.AreaVector.size(), 1);
    EXPECT_FLOAT_EQ(calc.AreaVector[0].Area, 80);

    // A variation of the cost-optimal search: 10 W/K less transmission and
    // a better air change, applied to a run that keeps the room sums.
    Building variant = calc;
    variant.ApplyVariationCorrection({{-10, 0, 0, 0, 0.4f}});
    EXPECT_FLOAT_EQ(variant.EnergeticPower, 90);
    EXPECT_FLOAT_EQ(variant.AirChangeFact, 0.4f);
    variant.CalcMode = 1;
    ASSERT_TRUE(variant.Calculate(Context(p), false, false));
    // q = (90 - 31.25) / 216 = 0.272
    EXPECT_FLOAT_EQ(variant.SpecificLoss[0], 0.272f);
    EXPECT_LT(variant.HeatingEnergy, calc.HeatingEnergy);
    Building unchanged = calc;
    unchanged.ApplyVariationCorrection({{0, 0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(unchanged.AirChangeFact, 0.5f);

    // Without a volume nothing is derived.
    Building empty;
    empty.SetNameAndID(QStringLiteral("Üres"), 4711);
    ASSERT_TRUE(empty.Calculate(Context(p), true, true));
    EXPECT_FLOAT_EQ(empty.SpecificLoss[0], 0);
    EXPECT_FLOAT_EQ(empty.PrimerEnergy[1], 0);
    EXPECT_FLOAT_EQ(empty.MER, 0);
}

// A part with its own category and a system the parent takes over; the
// part's area counts with its own limits, the rest with the building's.
TEST_F(BuildingCalculateTest, PartsWithOwnCategoryAndTakenOverSystems)
{
    BuildingProject p;
    Building top;
    top.HCalcMode = 0;
    top.BuildingType = 0;
    top.CalcMode = 1;
    top.ETFlags = 1 | 2;
    top.ISRG = top.ISRGSum = top.ISRGSummer = 1;
    top.Systems[0].append(std::make_unique<FakeSystem>(BuildingSystemKind::Heating, QStringLiteral("Fő"), 100.0f));
    top.Systems[0].append(std::make_unique<FakeSystem>(BuildingSystemKind::WaterHeating, QStringLiteral("HMV"), 0.0f));
    const qint32 a = p.AddBuilding(QStringLiteral("A"), top);
    Building part;
    part.ParentBuildingID = a;
    part.BuildingType = 2; // office
    part.CalcMode = 1;
    part.ISRG = part.ISRGSum = part.ISRGSummer = 1;
    part.Systems[0].append(
        std::make_unique<FakeSystem>(BuildingSystemKind::Cooling, QStringLiteral("Hűtő"), 20.0f, 0.0f, true));
    part.Systems[0].append(
        std::make_unique<FakeSystem>(BuildingSystemKind::Lighting, QStringLiteral("Saját"), 30.0f, 0.0f, false));
    const qint32 b = p.AddBuilding(QStringLiteral("B"), part);
    Room ra = HeatedRoom(a, 60, 180, 150, 80, 20, 0, 0, 0);
    Room rb = HeatedRoom(b, 40, 120, 100, 50, 20, 0, 0, 0);
    p.AddRoom(QStringLiteral("RA"), ra);
    p.AddRoom(QStringLiteral("RB"), rb);
    // The part first, as the recalculation of the project does it.
    Building partCalc = p.Load(QStringLiteral("B"));
    partCalc.Calculate(Context(p), true, true);
    p.Save(partCalc);
    EXPECT_FLOAT_EQ(partCalc.InsidePower, 9); // the office's internal gains

    Building calc = p.Load(QStringLiteral("A"));
    ASSERT_TRUE(calc.Calculate(Context(p), true, true));
    ASSERT_EQ(calc.AreaVector.size(), 2);
    EXPECT_FLOAT_EQ(calc.CalcArea, 100);
    EXPECT_FLOAT_EQ(calc.AreaVector[0].Area, 60); // the part's area is not the building's own
    EXPECT_FLOAT_EQ(calc.AreaVector[1].Area, 40);
    EXPECT_EQ(calc.AreaVector[1].Loaded, 1);
    // Only the flagged system is taken over; its copy gets the part's area.
    ASSERT_EQ(calc.PartSystems[0].size(), 1u);
    EXPECT_EQ(calc.PartSystems[0][0].BuildingID, b);
    EXPECT_EQ(calc.PartSystems[0][0].SystemIndex, 0);
    EXPECT_FLOAT_EQ(calc.PartSystems[0][0].System->GetSystemArea(0), 40);
    EXPECT_FLOAT_EQ(calc.AreaVector[1].CooledArea, 40);
    EXPECT_FLOAT_EQ(calc.AreaVector[0].CooledArea, 40);
    // E_P: (40 x 20 + 100 x 100) / 100 = 108.
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[0], 108);
    // The numbering: own systems, then the copies.
    EXPECT_EQ(calc.GetSystemCount(0), 3);
    qint32 from = 0, index = -5;
    ASSERT_EQ(calc.GetSystem(2, 0, &from, &index), calc.PartSystems[0][0].System.get());
    EXPECT_EQ(from, b);
    EXPECT_EQ(index, 0);
    // Limits weighted by area: A/V = 250 / 300, the office part
    // 164 x 0.8333 + 40.8 = 177.467 over 40 m2, the rest
    // 120 x 0.8333 + 74 = 174 over 60 m2.
    EXPECT_NEAR(calc.PrimerEnergy[1], (40 * 177.467 + 60 * 174.0) / 100, 1e-2);
    EXPECT_TRUE(calc.PrimerEnergyLimitHints[0].startsWith(QStringLiteral("(40")));
    EXPECT_TRUE(calc.PrimerEnergyLimitHints[0].endsWith(QStringLiteral(") / 100") + QLocale().decimalPoint() +
                                                       QStringLiteral("0 m²")));

    // The free area for another heating system: 100 minus the 100 m2 the
    // main one serves; with it left out, all of it.
    EXPECT_FLOAT_EQ(calc.SumPartSystemArea(p.project, BuildingSystemKind::Heating, -1), 0);
    EXPECT_FLOAT_EQ(calc.SumPartSystemArea(p.project, BuildingSystemKind::Heating, 0), 100);
    EXPECT_FLOAT_EQ(calc.SumPartSystemArea(p.project, BuildingSystemKind::Cooling, -1), 60);

    // The certificate block's averages weigh the part in (internal gains
    // 60 x 5 + 40 x 9 over 100 m2), and its class letter: 108 of 175.39 is
    // 61.6 %, class A.
    Program().Project = &p.project;
    XmlDocument doc;
    doc.Create(QStringLiteral("P"));
    XmlNode root = doc.DocumentElement();
    calc.WriteXML(root, QString(), options);
    const XmlNode epbd = root.ChildElement(QStringLiteral("Kalvend32Building")).ChildElement(QStringLiteral("EPBD"));
    EXPECT_NEAR(epbd.ChildElement(QStringLiteral("AverageInsidePower")).Text().toDouble(), 6.6, 1e-4);
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("CategoryLetter")).Text(), QStringLiteral("A"));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("NumOfCoolingSystems")).Text(), QStringLiteral("1"));
    Program().Project = nullptr;
}

TEST_F(BuildingCalculateTest, SystemListOperations)
{
    Building b;
    QStringList names;
    for (qint16 kind : {8, 5, 9, 5})
        b.InsertSystem(FakeSystem(kind, QStringLiteral("k%1-%2").arg(kind).arg(names.size())), 0, &names);
    QList<qint16> kinds;
    for (const auto &s : b.Systems[0])
        kinds << s->Kind();
    EXPECT_EQ(kinds, (QList<qint16>{5, 5, 8, 9}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("k5-1"), QStringLiteral("k5-3"), QStringLiteral("k8-0"),
                                  QStringLiteral("k9-2")}));
    EXPECT_FALSE(b.SwapSystems(0, 1, 2));
    EXPECT_TRUE(b.SwapSystems(0, 0, 1));
    EXPECT_EQ(b.Systems[0][0].Name(), QStringLiteral("k5-3"));

    // Two own systems, one copy, an alternative with two new ones that
    // replaces position 1.
    Building c;
    c.InsertSystem(FakeSystem(5, QStringLiteral("h")), 0);
    c.InsertSystem(FakeSystem(6, QStringLiteral("w")), 0);
    c.PartSystems[0].emplace_back(77, 3, std::make_unique<FakeSystem>(9, QStringLiteral("copy")));
    AlterSystemChoice alt;
    alt.ReplacedSystems = {{5, 1, -1}};
    alt.NewSystems.append(std::make_unique<FakeSystem>(5, QStringLiteral("n1")));
    alt.NewSystems.append(std::make_unique<FakeSystem>(7, QStringLiteral("n2")));
    EXPECT_EQ(c.GetSystemCount(0, &alt), 5);
    EXPECT_EQ(c.GetSystem(1, 0, nullptr, nullptr, &alt), nullptr);
    qint32 from = 0, index = 0;
    ASSERT_NE(c.GetSystem(2, 0, &from, &index, &alt), nullptr);
    EXPECT_EQ(from, 77);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(c.GetSystem(4, 0, nullptr, nullptr, &alt)->Name(), QStringLiteral("n2"));
    EXPECT_EQ(c.GetSystem(5, 0, nullptr, nullptr, &alt), nullptr);
    EXPECT_EQ(c.GetSystem(3, 0), nullptr);
    // The optimiser's numbering puts the copies first.
    c.SetSystemFromOptimiser(0, FakeSystem(9, QStringLiteral("settings")));
    // An index outside both lists names no system: nothing is read or set.
    const QList<BuildingStoredChunk> before = c.Systems[0].StoredChunks();
    c.SetSystemFromOptimiser(-1, FakeSystem(9, QStringLiteral("settings")));
    c.SetSystemFromOptimiser(99, FakeSystem(9, QStringLiteral("settings")));
    EXPECT_EQ(c.Systems[0].StoredChunks(), before);
    c.DeleteSystem(0, 1);
    c.DeleteSystem(0, 0);
    EXPECT_TRUE(c.Systems[0].isEmpty());
    EXPECT_EQ(c.PartSystems[0].size(), 1u);
    // The stream keeps the kind order and the variant lists.
    Building d;
    d.InsertSystem(FakeSystem(7, QStringLiteral("air")), 1);
    d.InsertSystem(FakeSystem(5, QStringLiteral("heat")), 0);
    MyMemoryStream s;
    d.Save(s, false);
    s.SetPosition(0);
    Building back;
    ASSERT_TRUE(back.Load(s, Building::ClassVersion));
    ASSERT_EQ(back.Systems[1].size(), 1);
    EXPECT_EQ(back.Systems[1][0].Name(), QStringLiteral("air"));
    EXPECT_EQ(back.Systems[1][0].Kind(), 7);
    EXPECT_EQ(back.Systems[0][0].Name(), QStringLiteral("heat"));
}

// A system the program cannot calculate is said, not left out silently.
TEST_F(BuildingCalculateTest, TheTimingMarkNamesTheBuildingByItsPath)
{
    QStringList marks;
    DebugHooks hooks;
    hooks.LogElapsed = [&](const QString &text, bool restart) {
        marks << text;
        EXPECT_FALSE(restart);
    };
    SetDebugHooks(hooks);
    Building b;
    b.SetName(QStringLiteral("Ház"));
    b.SetPath(QStringLiteral("Telep\\Észak"), -1);
    b.Calculate(ProjectContext{}, false, false);
    SetDebugHooks({});
    EXPECT_EQ(marks, QStringList{QStringLiteral("Building::Calculate Telep\\Észak\\Ház")});
}

TEST_F(BuildingCalculateTest, ASystemThatCannotBeCalculatedIsReported)
{
    BuildingSystemHooks() = {};
    BuildingProject p;
    Building b;
    b.CalcMode = 1;
    b.ISRG = b.ISRGSum = b.ISRGSummer = 1;
    b.Systems[0].append(std::make_unique<StoredBuildingSystem>(BuildingStoredChunk{48, QByteArray("?")}));
    const qint32 id = p.AddBuilding(QStringLiteral("H"), b);
    Room r = HeatedRoom(id, 10, 30, 20, 10, 20, 0, 0, 0);
    p.AddRoom(QStringLiteral("R"), r);
    Building calc = p.Load(QStringLiteral("H"));
    calc.Calculate(Context(p), true, true);
    // The kept system is named; a hot-water one, so the heating is missing.
    ASSERT_EQ(calc.CalcMessages.size(), 2);
    EXPECT_TRUE(calc.CalcMessages[0].startsWith(QStringLiteral("nem számolható")));
    EXPECT_TRUE(calc.CalcMessages[0].endsWith(QStringLiteral("/ H")));
    EXPECT_EQ(calc.CalcMessages[1], QStringLiteral("nincs fűtés"));
}

// RecalculateBuildings follows each part up to its parent, once, and a
// building whose calculation stops is reported and keeps its record.
TEST_F(BuildingCalculateTest, RecalculatingFollowsPartsToTheirParents)
{
    BuildingProject p;
    const qint32 a = p.AddBuilding(QStringLiteral("A"), -1);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), a);
    const qint32 c = p.AddBuilding(QStringLiteral("C"), b);
    p.AddBuilding(QStringLiteral("D"), -1);
    Room rc = HeatedRoom(c, 20, 50, 40, 30, 20, 100, 100, 100);
    p.AddRoom(QStringLiteral("RC"), rc);
    Room ra = HeatedRoom(a, 30, 90, 60, 45, 20, 100, 100, 100);
    p.AddRoom(QStringLiteral("RA"), ra);

    const Building cBefore = p.Load(QStringLiteral("C"));
    QList<Reference> only;
    only.append({ItemCode::Building, QStringLiteral("C"), NoID, c, 0});
    p.project.BeginSession(QStringLiteral("recalc"));
    EXPECT_EQ(RecalculateBuildings(Context(p), only), 0);
    p.project.EndSession();
    // C, then B (its parent), then A: each holds the room sums.
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("C")).CalcArea, 20);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("B")).CalcArea, 20);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("A")).CalcArea, 50);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("D")).CalcArea, 0);
    EXPECT_FLOAT_EQ(cBefore.CalcArea, 0);

    // A room of D that cannot be read to its end stops D's calculation: D is
    // counted, listed by the checker and not stored; the others are.
    Building damaged = p.Load(QStringLiteral("D"));
    damaged.GivedArea = 5;
    p.Save(damaged);
    Room rd = HeatedRoom(damaged.GetID(), 10, 30, 20, 10, 20, 0, 0, 0);
    p.AddRoom(QStringLiteral("RD"), rd);
    MyMemoryStream full;
    rd.Save(full, true);
    MyMemoryStream cut(full.Data().left(full.Data().size() - 6));
    p.project.BeginSession(QStringLiteral("bad"));
    ASSERT_TRUE(p.project.FindItem(ItemCode::Room, NoID, QStringLiteral("RD")));
    p.project.WriteCurrentItem(cut);
    p.project.EndSession();
    EXPECT_EQ(RecalculateBuildings(Context(p)), 1);
    bool listed = false;
    for (const CheckerCalcFailure &f : CalcFailures().Entries())
        listed = listed || f.Name == QStringLiteral("D");
    EXPECT_TRUE(listed);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("D")).CalcArea, 0);
}

// Rooms stored before the solar gains were summed are calculated and
// stored once, in a change session of their own, not at every calculation.
TEST_F(BuildingCalculateTest, OlderRoomsGetTheirSolarSumsOnce)
{
    BuildingProject p;
    Building b;
    b.CalcMode = 1;
    const qint32 id = p.AddBuilding(QStringLiteral("Régi"), b);
    Room r = HeatedRoom(id, 10, 30, 20, 40, 20, 0, 0, 0);
    p.AddRoom(QStringLiteral("R"), r);
    const auto sessions = p.project.UndoList().size();
    Building calc = p.Load(QStringLiteral("Régi"));
    calc.Calculate(Context(p), true, true);
    // The room was recalculated from its (empty) boundaries and stored.
    EXPECT_FLOAT_EQ(calc.EnergeticPower, 0);
    ASSERT_EQ(p.project.UndoList().size(), sessions + 1);
    QString caption;
    ASSERT_TRUE(p.project.UndoCaption(caption));
    EXPECT_EQ(caption, QStringLiteral("Napnyereség pótlása"));
    // A second calculation of the open project leaves the rooms alone.
    Room again = HeatedRoom(id, 10, 30, 20, 40, 20, 0, 0, 0);
    p.project.BeginSession(QStringLiteral("edit"));
    ASSERT_TRUE(p.project.FindItem(ItemCode::Room, NoID, QStringLiteral("R")));
    again.SetNameAndID(QStringLiteral("R"), p.project.CurrentItemID());
    again.SaveToDB(p.project);
    p.project.EndSession();
    calc.Calculate(Context(p), true, true);
    EXPECT_FLOAT_EQ(calc.EnergeticPower, 40);
}

// The conversion of an older project: every building is recalculated (one
// whose room cannot be read keeps its record), or, for a version the program
// does not know, stored again as it is, in its own group.
TEST_F(BuildingCalculateTest, ConvertingAnOlderProjectRecalculatesOrRewritesEveryBuilding)
{
    BuildingProject p;
    Building grouped;
    grouped.ISRG = grouped.ISRGSum = grouped.ISRGSummer = 1;
    p.project.BeginSession(QStringLiteral("add"));
    const qint32 group = p.project.GetOrCreateGroupPath(ItemCode::BuildingGroup, QStringLiteral("Telep"), QLatin1Char('\\'));
    const qint32 id = p.project.CreateItem(ItemCode::Building, group, QStringLiteral("G"));
    grouped.SetNameAndID(QStringLiteral("G"), id);
    ASSERT_TRUE(p.project.FindItem(ItemCode::Building, group, QStringLiteral("G")));
    grouped.SaveToDB(p.project);
    p.project.EndSession();
    Room r = HeatedRoom(id, 12, 36, 30, 20, 20, 1, 1, 1);
    p.AddRoom(QStringLiteral("R"), r);

    p.project.BeginSession(QStringLiteral("rewrite"));
    EXPECT_EQ(RecalculateAllBuildings(Context(p), false), 0);
    p.project.EndSession();
    ASSERT_TRUE(p.project.FindItem(ItemCode::Building, group, QStringLiteral("G")));
    Building rewritten;
    rewritten.LoadFromRecord(p.project);
    EXPECT_FLOAT_EQ(rewritten.CalcArea, 0);

    p.project.BeginSession(QStringLiteral("recalc"));
    EXPECT_EQ(RecalculateAllBuildings(Context(p), true), 0);
    p.project.EndSession();
    ASSERT_TRUE(p.project.FindItem(ItemCode::Building, group, QStringLiteral("G")));
    Building recalculated;
    recalculated.LoadFromRecord(p.project);
    EXPECT_FLOAT_EQ(recalculated.CalcArea, 12);
}

TEST_F(BuildingCalculateTest, BuildingMadeForARoomAndTheProjectsBuildingTable)
{
    Room room;
    room.Pollution = 2;
    room.WallMassMode = 0;
    room.InfiltrationFactor = 0.3f;
    room.Compass = 90;
    Building b;
    b.Compass = 45;
    b.TakeRoomDefaults(room);
    EXPECT_EQ(b.Pollution, 2);
    EXPECT_EQ(b.WallMassMode, 0);
    EXPECT_FLOAT_EQ(b.InfiltrationFactor, 0.3f);
    EXPECT_EQ(b.Compass, 0);

    // The room writers of the clipboard find and add buildings by name.
    RegisterBuildingItems();
    BuildingProject p;
    const qint32 a = p.AddBuilding(QStringLiteral("A"), -1);
    Program().Project = &p.project;
    std::unique_ptr<BuildingNameTable> table = MakeBuildingNameTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->NameOf(a), QStringLiteral("A"));
    EXPECT_EQ(table->FindByName(QStringLiteral("A")), a);
    EXPECT_EQ(table->FindByName(QStringLiteral("B")), NoID);
    p.project.BeginSession(QStringLiteral("paste"));
    const qint32 added = table->FindOrAdd(QStringLiteral("B"));
    p.project.EndSession();
    EXPECT_GT(added, 0);
    EXPECT_EQ(table->FindOrAdd(QStringLiteral("B")), added);
    EXPECT_TRUE(p.project.FindItem(ItemCode::Building, NoID, QStringLiteral("B")));
    EXPECT_EQ(table->FindOrAdd(QString()), NoID);
    Program().Project = nullptr;
    SetBuildingNameTableFactory({});
}

namespace {

// A system that links two rooms: one whole, one by an area.
class LinkingSystem : public FakeSystem {
public:
    LinkingSystem(qint32 whole, qint32 part) : FakeSystem(5, QStringLiteral("links")), m_whole(whole), m_part(part) {}
    std::optional<float> ServedRoomArea(qint32 roomID) const override
    {
        if (roomID == m_whole)
            return 0.0f;
        if (roomID == m_part)
            return 5.0f;
        return std::nullopt;
    }

private:
    qint32 m_whole, m_part;
};

} // namespace

TEST_F(BuildingCalculateTest, RoomsTreeFollowsTheGroupPathsAndTheSystemsLinks)
{
    BuildingProject p;
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), -1);
    p.project.BeginSession(QStringLiteral("groups"));
    const qint32 east =
        p.project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Ház\\Földszint\\Kelet"), QLatin1Char('\\'));
    const qint32 west =
        p.project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Ház\\Földszint\\Nyugat"), QLatin1Char('\\'));
    qint32 ids[3] = {};
    const std::pair<const char *, qint32> rooms[] = {{"K1", east}, {"K2", east}, {"N1", west}};
    for (int i = 0; i < 3; ++i) {
        Room r;
        r.BuildingRefID = id;
        const QString name = QString::fromUtf8(rooms[i].first);
        ids[i] = p.project.CreateItem(ItemCode::Room, rooms[i].second, name);
        r.SetNameAndID(name, ids[i]);
        ASSERT_TRUE(p.project.FindItem(ItemCode::Room, rooms[i].second, name));
        r.SaveToDB(p.project);
    }
    p.project.EndSession();
    Building b = p.Load(QStringLiteral("Ház"));
    b.CollectRooms(p.project);
    MemoryTreeView tree;
    const LinkingSystem system(ids[0], ids[1]);
    b.FillRoomsTree(tree, p.project, &system);
    // Ház > Földszint > Kelet (K1, K2) and Nyugat (N1): the group nodes once.
    ASSERT_EQ(tree.TopLevelCount(), 1);
    const TreeNodeHandle house = tree.TopLevel(0);
    EXPECT_EQ(tree.Text(house), QStringLiteral("Ház"));
    EXPECT_EQ(tree.Data(house), -1);
    ASSERT_EQ(tree.ChildCount(house), 1);
    const TreeNodeHandle floor = tree.Child(house, 0);
    ASSERT_EQ(tree.ChildCount(floor), 2);
    const TreeNodeHandle k = tree.Child(floor, 0);
    EXPECT_EQ(tree.Text(k), QStringLiteral("Kelet"));
    ASSERT_EQ(tree.ChildCount(k), 2);
    EXPECT_EQ(tree.Data(tree.Child(k, 1)), 1);
    EXPECT_EQ(tree.StateIndex(tree.Child(k, 0)), 1); // the whole room
    EXPECT_EQ(tree.StateIndex(tree.Child(k, 1)), 2); // a part of it
    const TreeNodeHandle n = tree.Child(floor, 1);
    ASSERT_EQ(tree.ChildCount(n), 1);
    EXPECT_EQ(tree.StateIndex(tree.Child(n, 0)), 3); // not linked
    EXPECT_EQ(tree.NodeCount(), 7);

    Building lone;
    lone.SetNameAndID(QStringLiteral("X"), 999);
    lone.CollectRooms(p.project);
    MemoryTreeView empty;
    lone.FillRoomsTree(empty, p.project, nullptr);
    EXPECT_EQ(empty.NodeCount(), 0);
}

// A building whose sum of primary energy lacks a part has a primary energy
// that was never calculated: under the 2016 rules a building without
// systems used to show "BB (0.0%)", and one whose heating was left out a
// class of its hot water alone. It gets no class, its list cells show "-"
// and what the sum lacks, and the comment says what.
TEST_F(BuildingCalculateTest, ASumThatLacksAPartHasNoClass)
{
    options.Energetic.EPBDCalculationNorm = 6;
    BuildingProject p;
    TListHeaderFormatCol primary;
    primary.ID = 15;
    TListHeaderFormatCol category;
    category.ID = 17;
    struct Case {
        const char *What;
        std::vector<FakeSystem> Systems;
        const char *Comment; // empty: classed
    };
    const auto system = [](qint16 kind, const char *name, float specific, qint16 mode = -1) {
        FakeSystem s(kind, QString::fromUtf8(name), specific);
        s.Mode = mode;
        return s;
    };
    const std::vector<Case> cases{
        {"no system at all", {}, "nincs fűtés\nnincs melegvíz"},
        {"hot water only", {system(BuildingSystemKind::WaterHeating, "HMV", 32.5f)}, "nincs fűtés"},
        {"heating only in a dwelling", {system(BuildingSystemKind::Heating, "Kazán", 50)}, "nincs melegvíz"},
        {"heating of the other rule set",
         {system(BuildingSystemKind::Heating, "Kazán", 0, 1), system(BuildingSystemKind::WaterHeating, "HMV", 32.5f, 0)},
         "Kazán: 2023, nem 2006"},
        {"both systems", {system(BuildingSystemKind::Heating, "Kazán", 50, 0), system(BuildingSystemKind::WaterHeating, "HMV", 32.5f, 0)}, ""},
        // A system that gives 0 on the project's rules is a result: the
        // building is classed on it.
        {"a system that gives 0 on these rules",
         {system(BuildingSystemKind::Heating, "Kazán", 0, 0), system(BuildingSystemKind::WaterHeating, "HMV", 0, 0)}, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        Building b;
        b.HCalcMode = 0;
        b.ISRG = b.ISRGSum = b.ISRGSummer = 1;
        for (const FakeSystem &s : c.Systems)
            b.Systems[0].append(std::make_unique<FakeSystem>(s));
        const QString name = QStringLiteral("Ház%1").arg(++n);
        const qint32 id = p.AddBuilding(name, b);
        Room room = HeatedRoom(id, 50, 135, 120, 60, 20, 8000, 2e6f, 30000);
        p.AddRoom(QStringLiteral("Szoba%1").arg(n), room);
        Building calc = p.Load(name);
        ASSERT_TRUE(calc.Calculate(Context(p), true, true)) << c.What;
        EXPECT_GT(calc.PrimerEnergy[3], 0) << c.What << ": the building has a requirement";
        float ratio = -1;
        QString comment;
        const int got = calc.GetEnergyCategory(options, &p.project, ratio, &comment);
        if (*c.Comment) {
            EXPECT_EQ(comment, QString::fromUtf8(c.Comment)) << c.What;
            EXPECT_EQ(got, -1) << c.What;
            EXPECT_EQ(calc.GetColumnText(category, Context(p)), QStringLiteral("-")) << c.What;
            EXPECT_TRUE(calc.GetColumnText(primary, Context(p)).startsWith(QStringLiteral("- ("))) << c.What;
            // The calculation names it among its messages too.
            for (const QString &line : comment.split(QLatin1Char('\n')))
                EXPECT_TRUE(calc.CalcMessages.contains(line)) << c.What << ": " << line.toStdString();
        } else {
            EXPECT_GE(got, 0) << c.What;
            EXPECT_FALSE(calc.GetColumnText(primary, Context(p)).startsWith(QStringLiteral("-"))) << c.What;
        }
        // The list reads the stored building as the calculation left it.
        p.Save(calc);
        const Building stored = p.Load(name);
        EXPECT_EQ(stored.GetEnergyCategory(options, &p.project, ratio) < 0, *c.Comment != 0) << c.What;
    }
}

// A change of the project's rules names, building by building (in the
// project's order), the systems set up for the rules left behind: under the earlier rules those of the
// present state, under the 2023 rules the renovation levels' too. Systems
// that fit, and kept ones no rule set judges, are not named.
TEST_F(BuildingCalculateTest, ARuleSetSwitchNamesTheSystemsToSetAgain)
{
    BuildingProject p;
    const auto system = [](qint16 kind, const char *name, qint16 mode) {
        auto s = std::make_unique<FakeSystem>(kind, QString::fromUtf8(name));
        s->Mode = mode;
        return s;
    };
    Building house;
    house.Systems[0].append(system(BuildingSystemKind::Heating, "Kazán", 1));
    house.Systems[0].append(system(BuildingSystemKind::WaterHeating, "HMV", 0));
    house.Systems[1].append(system(BuildingSystemKind::Heating, "Új kazán", 0));
    p.AddBuilding(QStringLiteral("Ház"), house);
    Building shed;
    shed.Systems[0].append(system(BuildingSystemKind::Heating, "Régi", 0));
    shed.Systems[0].append(std::make_unique<StoredBuildingSystem>(BuildingStoredChunk{48, QByteArray("?")}));
    p.AddBuilding(QStringLiteral("Fészer"), shed);

    options.Energetic.EPBDCalculationNorm = 6;
    EXPECT_EQ(RuleSetSwitchMessage(p.project, options), QStringLiteral("most 2006, nem 2023: 2006\n\"Ház\": Kazán"));
    options.Energetic.EPBDCalculationNorm = 8;
    EXPECT_EQ(RuleSetSwitchMessage(p.project, options),
              QStringLiteral("most 2023, nem 2006: 2023\n\"Fészer\": Régi\n\"Ház\": HMV, Új kazán"));
    BuildingProject fitting;
    Building current;
    current.Systems[0].append(system(BuildingSystemKind::Heating, "Kazán", 1));
    fitting.AddBuilding(QStringLiteral("Ház"), current);
    EXPECT_EQ(RuleSetSwitchMessage(fitting.project, options), QString());
}
