#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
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

    // A gas boiler whose performance the user gave: the calculation needs
    // no loss table.
    std::unique_ptr<BuildingSystem> Boiler(const QString &name)
    {
        auto h = std::make_unique<THeatingEnergyItem>(ProjectContext{nullptr, &options, nullptr});
        h->Name = name;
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
    // A gas water heater whose performance the user gave.
    std::unique_ptr<BuildingSystem> WaterHeater(const QString &name)
    {
        auto w = std::make_unique<TWaterHeatingEnergyItem>(ProjectContext{nullptr, &options, nullptr});
        w->Name = name;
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
