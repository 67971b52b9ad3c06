#include "energy/certificate/CategoryScale.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A family house of 120 m2 under the 2023 rules: hot water from one
// generator, with or without a 5 kWp photovoltaic array (south, 35°).
struct SampleHouse {
    ScopedProgramState State;
    TProjektOptions Options;
    ProjectContext Context;
    FakeEnergyBuilding Building;
    SampleHouse()
    {
        Options.Energetic.EPBDCalculationNorm = 8;
        Context.ProjektOptions = &Options;
        Building.HeatedArea = 120;
    }

    TWaterHeatingEnergyItem HotWater(int carrier, float ck)
    {
        TWaterHeatingEnergyItem w(Context);
        w.UserFlags = TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft |
                      TWaterHeatingEnergyItem::UserEc;
        TStokerItem s;
        s.Type = TStokerItem::WaterHeatingNoAux;
        s.UserDefined = 1;
        s.EnergySourceType = qint16(carrier);
        s.Ck = ck;
        w.Generators = {s};
        w.CalculateForBuilding(0, Building.GetHeatedArea(), Building, &Options);
        return w;
    }

    TSolarEnergyItem Photovoltaics()
    {
        TSolarEnergyItem pv(Context);
        pv.SimplePV.PeakPower = 5;
        pv.SimplePV.Compass = 180;
        pv.SimplePV.Gradient = 35;
        pv.CalculateForBuilding(Building.GetHeatedArea(), Building, &Options);
        // The dialog takes the yield of the chosen source as the production.
        pv.OriginalEnergy = pv.SimplePV.EnergyProduction;
        pv.CalculateForBuilding(Building.GetHeatedArea(), Building, &Options);
        return pv;
    }
};

float Ratio(float primaryEnergy, float requirement)
{
    return std::floor(primaryEnergy / requirement * 1000 + 0.5f) / 10;
}

} // namespace

TEST(SampleBuildingEnergy, GasBoilerHeatPumpAndPhotovoltaics)
{
    SampleHouse house;
    const TWaterHeatingEnergyItem gas = house.HotWater(EnergySource::Gas, 1.1f);
    const TWaterHeatingEnergyItem pump = house.HotWater(EnergySource::Electric, 0.3f);
    // The hot-water need of a family house: 25 kWh/m2a.
    EXPECT_FLOAT_EQ(gas.qHMV, 25);
    EXPECT_FLOAT_EQ(gas.Area, 120);
    // Delivered energy by carrier.
    EXPECT_FLOAT_EQ(gas.EnergyConsumptions.Values[EnergySource::Gas], 3000 * 1.1f);
    EXPECT_FLOAT_EQ(pump.EnergyConsumptions.Values[EnergySource::Electric], 900);
    EXPECT_FLOAT_EQ(pump.EnergyConsumptions.Values[EnergySource::AmbientHeat], 2100);

    // The production credit of 5 kWp: 1080 kWh per kWp facing south at 35°.
    const TSolarEnergyItem pv = house.Photovoltaics();
    EXPECT_FLOAT_EQ(pv.SimplePV.EnergyProduction, 5400);
    EXPECT_FLOAT_EQ(pv.EnergyConsumptions.Values[EnergySource::Electric], -5400);
    EXPECT_LT(pv.EnergyConsumptions.GetTotal(0), 0);
    const float credit = -pv.EnergyConsumptions.GetTotal(0) * 120;
    EXPECT_NEAR(credit, 5400 * GetCategoryFactor(&house.Options, GetEnergySourceGroup(EnergySource::Electric), 0),
                0.5f);

    // Classes on the scale of the project's norm against a requirement of
    // 100 kWh/m2a: the heat pump is no worse than the boiler, and the array
    // lowers the class.
    const TCategoryScale scale = GetETCategoryScale(house.Options.Energetic.EPBDCalculationNorm);
    ASSERT_EQ(scale.Count, 12);
    const float gasRatio = Ratio(gas.EnergyConsumptions.GetTotal(0), 100);
    const float pvRatio = Ratio(gas.EnergyConsumptions.GetTotal(0) + pv.EnergyConsumptions.GetTotal(0), 100);
    const int gasClass = GetCategoryOfValue(scale, gasRatio);
    const int pumpClass = GetCategoryOfValue(scale, Ratio(pump.EnergyConsumptions.GetTotal(0), 100));
    const int pvClass = GetCategoryOfValue(scale, pvRatio);
    EXPECT_GT(gasRatio, 0);
    EXPECT_LE(pumpClass, gasClass);
    EXPECT_LT(pvRatio, gasRatio);
    EXPECT_LE(pvClass, gasClass);
    ASSERT_TRUE(GetCategoryMarker(GetDrawingCategoryScale(8), pvClass, pvRatio).has_value());
}
