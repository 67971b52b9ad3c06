/*
 * Follows one calculation from the net demand of a building to the summed table and compares each
 * stage with figures worked out by hand from the rows chosen. The zone link decides the area, the
 * rows give the boiler, distribution and regulation figures, and the resulting consumptions feed
 * cost, CO2, primary energy and the table.
 */
#include "energy/systems/EnergyConsumptionSumTable.h"
#include "energy/systems/HeatingEnergyItem.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"

#include <gtest/gtest.h>

// A gas-boiler heating system of a small building under the 2023 rules, from
// the building's net demand to carriers, primary energy, CO2, cost and the
// zone's sum table.
TEST(HeatingBuilding, GasBoilerUnderThe2023Rules)
{
    ScopedProgramState state;
    EnsureBuiltinLanguage(Languages());
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 8;
    options.SetEnergySourcePrice(2, 0.03f);
    options.SetEnergySourcePrice(0, 0.2f);
    options.SetEnergySourceCO2Factor(2, 200);
    options.SetEnergySourceCO2Factor(0, 400);

    FakeEnergyBuilding building;
    building.ZoneAreas[{1, QStringLiteral("Lakás")}] = {100, 280};
    THeatingEnergyItem h{ProjectContext{nullptr, &options, nullptr}};
    // Without a mode being set, the new item already works under the 2023 rules.
    ASSERT_EQ(h.Mode, 1);
    h.UseZones = TZoneAreaClass::LinkedZones;
    h.Zones = {{1, QStringLiteral("Lakás"), 0}};
    TStokerItem boiler;
    boiler.Type = TStokerItem::Heating;
    boiler.EnergySourceType = 2;
    boiler.CkType = 1;
    h.Stokers = {boiler};
    h.qfvType = 0;    // table: 13.8 at 100 m2
    h.qftType = 4;    // no storage
    h.UserFlags = THeatingEnergyItem::UserEfsz;
    h.Efsz = 0.5f;
    h.SystemType = 0;
    h.RegPartTypes = {0, 0, 0, 0, 0};
    ASSERT_TRUE(h.MissingLossTables().isEmpty());

    ASSERT_TRUE(h.CalculateForBuilding(80, 250, building, &options));
    // The linked zone's 100 is used, not the 250 passed for the building.
    EXPECT_FLOAT_EQ(h.Area, 100);
    EXPECT_FLOAT_EQ(h.Stokers[0].Ck, 1.38f);
    EXPECT_FLOAT_EQ(h.Stokers[0].qkv, 0.79f);
    EXPECT_NEAR(h.RegValue, 1.149 + 0.036 + 0.039 + 0 + 0.042, 1e-6);
    // The regulation parts add up to 1.266, so the need is 100 * (101.28 + 13.8) = 11508, the gas
    // 11508 * 1.38 = 15881.04 and the auxiliary electricity 1.29 * 100 = 129.
    const double need = 100 * (80 * 1.266 + 13.8);
    const double gas = need * 1.38;
    const double aux = (0.5 + 0.79) * 100;
    EXPECT_NEAR(h.EnergyConsumptions.Values[2], gas, 0.05);
    EXPECT_NEAR(h.EnergyConsumptions.Values[0], aux, 1e-3);
    EXPECT_NEAR(h.WFinal, aux, 1e-3);
    EXPECT_NEAR(h.EnergyConsumptions.GetCost(&options), gas * 0.03 + aux * 0.2, 0.01);
    EXPECT_NEAR(h.EnergyConsumptions.GetCO2Emission(&options), gas * 200 + aux * 400, 20);
    const double nren = (aux * 2.3 + gas * 0.9 * 1.1) / 100;
    const double co2 = (aux * 0.455 + gas * 0.9 * 0.297) / 100;
    EXPECT_NEAR(h.EnergyConsumptions.GetTotal(0), nren, 1e-3);
    EXPECT_NEAR(h.EnergyConsumptions.GetTotal(1), aux * 0.3 / 100, 1e-4);
    EXPECT_NEAR(h.EnergyConsumptions.GetTotal(2), co2, 1e-3);

    TEnergyConsumptionSumTable table;
    ASSERT_TRUE(table.Add(0, h.Kind, h.EnergyConsumptions, 100, &options));
    EXPECT_NEAR(table.Cell(0, 0, 2), gas, 0.05);
    // The table keeps this electricity in column 7, although the consumption holds it under index
    // 0.
    EXPECT_NEAR(table.Cell(0, 0, 7), aux, 1e-3);
    EXPECT_NEAR(table.Cell(0, 0, 20), nren * 100, 0.05);
    EXPECT_NEAR(table.Cell(0, 0, 21), co2 * 100, 0.01);
    // Turns the sums into figures per m2, so the absolute cells have to be checked before this.
    table.DivideVariant(0, 100);
    EXPECT_NEAR(table.GetFinalEnergy(0), (gas + aux) / 100, 1e-3);
}
