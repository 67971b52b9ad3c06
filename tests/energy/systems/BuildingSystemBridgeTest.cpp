#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/SystemLossFit.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "model/buildings/BuildingProject.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BuildingSystemBridgeTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        RegisterEnergySystemKinds();
        options.Energetic.EPBDCalculationNorm = 3;
    }
    void TearDown() override
    {
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
    }

    // A gas boiler whose performance the user gave, and its losses typed as
    // 0 and its regulation factor as 1 (so its dialog would confirm it): the
    // calculation needs no loss table.
    std::unique_ptr<BuildingSystem> Boiler(const QString &name)
    {
        auto h = std::make_unique<THeatingEnergyItem>(ProjectContext{nullptr, &options, nullptr});
        h->Name = name;
        h->UserFlags = THeatingEnergyItem::UserQfh | THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft |
                       THeatingEnergyItem::UserEfsz;
        h->SystemType = 4;
        h->RegValue = 1;
        TStokerItem s;
        s.Type = TStokerItem::Heating;
        s.UserDefined = 1;
        s.Share = 1;
        s.Ck = 1.1f;
        s.qkv = 0.5f;
        s.EnergySourceType = 2;
        h->Stokers = {s};
        return std::make_unique<EnergyBuildingSystem>(std::move(h), ProjectContext{nullptr, &options, nullptr});
    }
    // A gas water heater whose performance the user gave, its distribution
    // and storage losses typed as 0.
    std::unique_ptr<BuildingSystem> WaterHeater(const QString &name)
    {
        auto w = std::make_unique<TWaterHeatingEnergyItem>(ProjectContext{nullptr, &options, nullptr});
        w->Name = name;
        w->UserFlags |= TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft;
        TStokerItem s;
        s.Type = TStokerItem::WaterHeating;
        s.UserDefined = 1;
        s.Share = 1;
        s.Ck = 1.2f;
        s.qkv = 0.2f;
        s.EnergySourceType = 2;
        w->Generators = {s};
        return std::make_unique<EnergyBuildingSystem>(std::move(w), ProjectContext{nullptr, &options, nullptr});
    }
    std::unique_ptr<BuildingSystem> Lights(const QString &name)
    {
        auto l = std::make_unique<TLightingEnergyItem>(ProjectContext{nullptr, &options, nullptr});
        l->Name = name;
        return std::make_unique<EnergyBuildingSystem>(std::move(l), ProjectContext{nullptr, &options, nullptr});
    }

    TProjektOptions options;
    ScriptedPrompts prompts;
};

} // namespace

// The building's systems are items of their kinds in the stream and in the
// XML block: the heating item of the present state and the lighting item of
// renovation variant 1 come back as they were.
TEST_F(BuildingSystemBridgeTest, SystemsRoundTripThroughStreamAndXml)
{
    Building b(&options);
    b.SetName(QStringLiteral("Ház"));
    b.Systems[0].append(Boiler(QStringLiteral("Kazán")));
    b.Systems[1].append(Lights(QStringLiteral("LED")));

    MyMemoryStream s;
    b.Save(s, false);
    s.SetPosition(0);
    Building back(&options);
    ASSERT_TRUE(back.Load(s, Building::ClassVersion));
    ASSERT_EQ(back.Systems[0].size(), 1);
    EXPECT_TRUE(dynamic_cast<const EnergyBuildingSystem *>(&back.Systems[0][0]));
    EXPECT_EQ(back.Systems[0][0].Name(), QStringLiteral("Kazán"));
    EXPECT_EQ(back.Systems[1][0].Kind(), 9);
    EXPECT_EQ(back.Systems, b.Systems);

    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    XmlNode root = doc.DocumentElement();
    b.WriteXML(root, QString(), options);
    const XmlNode epbd = root.ChildElement(QStringLiteral("Kalvend32Building")).ChildElement(QStringLiteral("EPBD"));
    ASSERT_TRUE(epbd);
    EXPECT_TRUE(epbd.ChildElement(QStringLiteral("Kalvend32HeatingSystemItem")));
    EXPECT_TRUE(epbd.ChildElement(QStringLiteral("Kalvend32LightingSystemItemReno1")));
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("NumOfHeatingSystems")).Text(), QStringLiteral("1"));
    EXPECT_TRUE(epbd.ChildElement(QStringLiteral("EnergyConsumptions")));
    Building read(&options);
    QString path;
    ASSERT_TRUE(read.ReadXML(root.ChildElement(QStringLiteral("Kalvend32Building")), path));
    ASSERT_EQ(read.Systems[0].size(), 1);
    EXPECT_EQ(read.Systems[0][0].Name(), QStringLiteral("Kazán"));
    EXPECT_EQ(read.Systems[0][0].Stored(), b.Systems[0][0].Stored());
    // The items are their elements, not stored data as well.
    EXPECT_FALSE(root.ChildElement(QStringLiteral("Kalvend32Building"))
                     .ChildElement(QStringLiteral("StoredLists"))
                     .ChildElement(QStringLiteral("Chunk"))
                     .Attribute(QStringLiteral("List"))
                     .startsWith(QStringLiteral("Systems")));
    ASSERT_EQ(read.Systems[1].size(), 1);
    EXPECT_EQ(read.Systems[1][0].Name(), QStringLiteral("LED"));
    EXPECT_TRUE(read.Systems[2].isEmpty());
}

// The calculation runs the boiler for the whole heated area with the
// building's specific heat need, sums its consumption and takes its primary
// energy; the copy of a part's system calculates for the part's area.
TEST_F(BuildingSystemBridgeTest, TheBuildingRunsItsSystems)
{
    BuildingProject p;
    Building b(&options);
    b.CalcMode = 1;
    b.HCalcMode = 0;
    b.ISRG = b.ISRGSum = b.ISRGSummer = 1;
    b.Systems[0].append(Boiler(QStringLiteral("Kazán")));
    b.Systems[0].append(WaterHeater(QStringLiteral("Bojler")));
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), b);
    Room r;
    r.BuildingRefID = id;
    r.CalcFlags = Room::CalcHeating;
    r.Area = 100;
    r.GivedVolume = 270;
    r.OutsideSurface = 200;
    r.EnergeticValue = 150;
    r.Heating.Temp = 20;
    p.AddRoom(QStringLiteral("R"), r);

    Building calc = p.Load(QStringLiteral("Ház"));
    ASSERT_TRUE(calc.Calculate({&p.project, &options, nullptr}, true, true));
    EXPECT_GT(calc.HeatingEnergy, 0);
    const auto &boiler = static_cast<const EnergyBuildingSystem &>(calc.Systems[0][0]);
    const auto &item = static_cast<const THeatingEnergyItem &>(boiler.Item());
    EXPECT_FLOAT_EQ(item.Area, 100);
    EXPECT_FLOAT_EQ(item.SpecificHeatingEnergy, calc.GetSpecificValue());
    EXPECT_GT(item.SpecificPrimerEnergy, 0);
    // The water heater gets the residential demand of the whole area.
    const auto &heater = static_cast<const EnergyBuildingSystem &>(calc.Systems[0][1]);
    const auto &water = static_cast<const TWaterHeatingEnergyItem &>(heater.Item());
    EXPECT_FLOAT_EQ(calc.QHMV, 100 * calc.WaterHeatingPower);
    EXPECT_FLOAT_EQ(water.qHMV, calc.WaterHeatingPower);
    EXPECT_FLOAT_EQ(water.Area, 100);
    EXPECT_GT(water.SpecificPrimerEnergy, 0);
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[0], item.SpecificPrimerEnergy + water.SpecificPrimerEnergy);
    TEnergyConsumption both = item.EnergyConsumptions;
    both.Add(water.EnergyConsumptions);
    EXPECT_EQ(BuildingConsumptionOf(calc.EnergyConsumptions), both);
    EXPECT_TRUE(calc.CalcMessages.isEmpty()) << calc.CalcMessages.join(QLatin1Char('\n')).toStdString();
}

// A boiler without its distribution row, as its dialog refuses it, gives
// the building nothing: no consumption, no primary energy, and the
// building's messages name the system and the choice.
TEST_F(BuildingSystemBridgeTest, ASystemThatLacksAChoiceGivesTheBuildingNothing)
{
    BuildingProject p;
    Building b(&options);
    b.CalcMode = 1;
    b.HCalcMode = 0;
    b.ISRG = b.ISRGSum = b.ISRGSummer = 1;
    b.Systems[0].append(Boiler(QStringLiteral("Kazán")));
    b.Systems[0].append(WaterHeater(QStringLiteral("Bojler")));
    auto &boilerItem = static_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(b.Systems[0][0]).Item());
    boilerItem.UserFlags &= ~THeatingEnergyItem::UserQfv;
    ASSERT_FALSE(boilerItem.MissingChoices().empty());
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), b);
    Room r;
    r.BuildingRefID = id;
    r.CalcFlags = Room::CalcHeating;
    r.Area = 100;
    r.GivedVolume = 270;
    r.OutsideSurface = 200;
    r.EnergeticValue = 150;
    r.Heating.Temp = 20;
    p.AddRoom(QStringLiteral("R"), r);

    Building calc = p.Load(QStringLiteral("Ház"));
    calc.Calculate({&p.project, &options, nullptr}, true, true);
    const auto &item = static_cast<const EnergyBuildingSystem &>(calc.Systems[0][0]).Item();
    const auto &water = static_cast<const EnergyBuildingSystem &>(calc.Systems[0][1]).Item();
    EXPECT_EQ(item.SpecificPrimerEnergy, 0.0f);
    EXPECT_EQ(BuildingConsumptionOf(calc.EnergyConsumptions), water.EnergyConsumptions);
    EXPECT_GT(water.SpecificPrimerEnergy, 0);
    EXPECT_FLOAT_EQ(calc.PrimerEnergy[0], water.SpecificPrimerEnergy);
    ASSERT_EQ(calc.CalcMessages.size(), 1) << calc.CalcMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(calc.CalcMessages[0].contains(QStringLiteral("Kazán"))) << calc.CalcMessages[0].toStdString();
    EXPECT_TRUE(calc.CalcMessages[0].contains(item.MissingChoicesText())) << calc.CalcMessages[0].toStdString();
}

namespace {

// The house of 120 m2 with its systems, calculated under the 2016 rules.
struct HouseResult {
    float PrimaryEnergy = 0;
    float Production = 0; // kWh/m2a of kind 10
    int Category = -1;
    float Ratio = 0;
    float MER = 0;
    TEnergyConsumption Delivered;
    float HotWaterNeed = 0;
};

} // namespace

// A house heated and supplied with hot water by gas, with 5 kWp of
// photovoltaics by the simplified table (5 x 1080 kWh/a): its hot-water
// need, its delivered energy by carrier, the production's credit and its
// class on the scale of the project's rules; a heat-pump variant of the
// heating comes out better.
TEST_F(BuildingSystemBridgeTest, AHouseFromItsHotWaterNeedToItsClass)
{
    options.Energetic.EPBDCalculationNorm = 7;
    TSimplePV simple;
    simple.PeakPower = 5;
    simple.Compass = 180;
    simple.Gradient = 35;
    ASSERT_TRUE(simple.Calculate());
    ASSERT_FLOAT_EQ(simple.EnergyProduction, 5400);
    const float eEl = GetPrimaryEnergyFactor(0, 7, 0);
    ASSERT_GT(eEl, 0);

    const auto house = [&](float heatingCk, int heatingSource) {
        BuildingProject p;
        Building b(&options);
        b.CalcMode = 1;
        b.HCalcMode = 0;
        b.ISRG = b.ISRGSum = b.ISRGSummer = 1;
        std::unique_ptr<BuildingSystem> heating = Boiler(QStringLiteral("Hőtermelő"));
        auto &h = static_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(*heating).Item());
        h.Stokers[0].Ck = heatingCk;
        h.Stokers[0].EnergySourceType = qint16(heatingSource);
        b.Systems[0].append(std::move(heating));
        b.Systems[0].append(WaterHeater(QStringLiteral("Gázbojler")));
        auto pv = std::make_unique<TSolarEnergyItem>(ProjectContext{nullptr, &options, nullptr});
        pv->Name = QStringLiteral("Napelem 5 kWp");
        pv->Flags = TSolarEnergyItem::Calculated | TSolarEnergyItem::InSums;
        pv->OriginalEnergy = simple.EnergyProduction;
        pv->EnergySourceType = 0;
        b.Systems[0].append(
            std::make_unique<EnergyBuildingSystem>(std::move(pv), ProjectContext{nullptr, &options, nullptr}));
        const qint32 id = p.AddBuilding(QStringLiteral("Ház"), b);
        for (const auto &[name, area] : {std::pair{"Nappali", 70.0f}, std::pair{"Szobák", 50.0f}}) {
            Room r;
            r.BuildingRefID = id;
            r.CalcFlags = Room::CalcHeating;
            r.Area = area;
            r.GivedVolume = area * 2.7f;
            r.OutsideSurface = area * 1.6f;
            r.EnergeticValue = area * 1.2f;
            r.Heating.Temp = 20;
            p.AddRoom(QString::fromUtf8(name), r);
        }
        Building calc = p.Load(QStringLiteral("Ház"));
        EXPECT_TRUE(calc.Calculate({&p.project, &options, nullptr}, true, true));
        EXPECT_TRUE(calc.CalcMessages.isEmpty()) << calc.CalcMessages.join(QLatin1Char('\n')).toStdString();
        HouseResult r;
        r.PrimaryEnergy = calc.PrimerEnergy[0];
        r.Production = calc.GetPrimaryEnergyByKind(10, {&p.project, &options, nullptr});
        r.Category = calc.GetEnergyCategory(options, &p.project, r.Ratio);
        r.MER = calc.MER;
        r.Delivered = BuildingConsumptionOf(calc.EnergyConsumptions);
        r.HotWaterNeed = calc.QHMV;
        // The parts add up: heating, hot water and the production's credit.
        float sum = 0;
        for (qint16 kind = 5; kind <= 10; ++kind)
            sum += calc.GetPrimaryEnergyByKind(kind, {&p.project, &options, nullptr});
        EXPECT_NEAR(sum, r.PrimaryEnergy, 1e-3);
        return r;
    };

    const HouseResult gas = house(1.05f, 2);
    // Hot water: 30 kWh/m2a of the residential category over 120 m2.
    EXPECT_FLOAT_EQ(gas.HotWaterNeed, 3600);
    // Delivered: gas for both systems; the panels' yield leaves the
    // electricity below the auxiliary energy, which is less than it.
    EXPECT_GT(gas.Delivered.Values[2], 3600);
    EXPECT_LT(gas.Delivered.Values[0], 0);
    EXPECT_GT(gas.Delivered.Values[0], -5400 + 120 * (0.4f + 0.2f) - 1);
    EXPECT_LT(gas.Delivered.Values[0], -5400 + 120 * 2.0f);
    // The credit: 5400 kWh x the electricity factor over 120 m2.
    EXPECT_NEAR(gas.Production, -5400 * eEl / 120, 1e-3);
    // Renewable share: at least the yield against the primary energy (the
    // hot-water system's simple collector adds its own).
    EXPECT_GE(gas.MER, std::floor(5400.0f / 120 / gas.PrimaryEnergy * 1000 + 0.5f) * 0.1f);
    EXPECT_GE(gas.Category, 0);
    EXPECT_GT(gas.Ratio, 0);

    // The heat pump: a performance factor of 0.3 on electricity.
    const HouseResult pump = house(0.3f, 0);
    EXPECT_LT(pump.Delivered.Values[2], gas.Delivered.Values[2]);
    EXPECT_LT(pump.PrimaryEnergy, gas.PrimaryEnergy);
    EXPECT_LE(pump.Category, gas.Category);
}

// A building of another category takes its limits from its reference
// building; the fitted values no published table gives are said, not
// silently taken as 0.
TEST_F(BuildingSystemBridgeTest, TheReferenceBuildingSaysWhichTablesItLacks)
{
    options.Energetic.EPBDCalculationNorm = 3;
    BuildingProject p;
    Building b(&options);
    b.BuildingType = 127;
    b.CalcMode = 1;
    b.HCalcMode = 0;
    b.ISRG = b.ISRGSum = b.ISRGSummer = 1;
    b.WaterHeatingPower = 10;
    b.LightingPower = 5;
    b.Systems[0].append(Boiler(QStringLiteral("Kazán")));
    const qint32 id = p.AddBuilding(QStringLiteral("Iroda"), b);
    Room r;
    r.BuildingRefID = id;
    r.CalcFlags = Room::CalcHeating;
    r.Area = 200;
    r.GivedVolume = 600;
    r.OutsideSurface = 400;
    r.EnergeticValue = 250;
    r.Heating.Temp = 20;
    p.AddRoom(QStringLiteral("R"), r);
    Building calc = p.Load(QStringLiteral("Iroda"));
    ASSERT_TRUE(calc.Calculate({&p.project, &options, nullptr}, true, true));
    EXPECT_GT(calc.RefBuilding.HeatingEnergy[0], 0);
    EXPECT_GT(calc.PrimerEnergy[1], 0);
    // The hot-water generator tables (families 7 and 8) are not published.
    const QString missing = MissingSystemLossText(7, 2);
    EXPECT_TRUE(calc.CalcMessages.contains(missing)) << calc.CalcMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calc.CalcMessages.count(missing), 1);
}
