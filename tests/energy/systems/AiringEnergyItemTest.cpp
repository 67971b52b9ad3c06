/*
 * Checks the ventilation energy item from its air volumes through final energy, cost and CO2 to
 * its stream and XML forms. The fixture supplies two starting items: Worked has round inputs whose
 * results can be computed by hand, and Sample also fills the stored fields so that a lost or
 * swapped one shows up. The calculation tests follow the data path: air volumes come first, then
 * fan hours and energy, then the consumption table, once by the older rules (Mode 0) and once by
 * the 2023 rules (Mode 1). The persistence tests write an item, or build old data by hand, read it
 * back and compare fields or written bytes. The remaining tests cover copies, the reference
 * system, warnings and editing.
 */
#include "energy/systems/AiringEnergyItem.h"

#include "energy/systems/EnergySourceTypes.h"

#include "core/BuiltinLanguage.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a heat generator whose Ck and qkv are typed in rather than taken from a list. Coolers use
// the same record, so the tests pass another type to get one. The accented description makes the
// stream and XML tests carry non-ASCII text.
TStokerItem AirHeater(float share, float ck, float qkv, int source = 2, qint16 type = TStokerItem::AiringHeater)
{
    TStokerItem s;
    s.Type = type;
    s.UserDefined = 1;
    s.CkDescription = QStringLiteral("légfűtő");
    s.Share = share;
    s.Ck = ck;
    s.qkv = qkv;
    s.EnergySourceType = qint16(source);
    return s;
}

// A round duct with its loss mode already set to HeatingLoss. Tests of older data reset Heated to
// 0 first, so that they can see the reader put the mode back.
TAirCanal Duct()
{
    TAirCanal c;
    c.d = 200;
    c.Thickness = 30;
    c.Length = 12;
    c.AirTemp = 30;
    c.OutsideTemp = 5;
    c.Heated = TAirCanal::HeatingLoss;
    return c;
}

// Compares two items by the bytes they write, so a field that WriteStream leaves out is not
// compared. The soil collector, for example, is not written without its flag, and
// RecircledAirVolume is not written under Mode 0. Tests that care about such fields compare them
// separately.
bool SameAiring(const TAiringEnergyItem &a, const TAiringEnergyItem &b)
{
    MyMemoryStream sa, sb;
    a.WriteStream(sa);
    b.WriteStream(sb);
    return sa.Data() == sb.Data();
}

class AiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare messages and captions with looked-up texts, so the language table has
        // to be there before the body of a test runs.
        EnsureBuiltinLanguage(Languages());
        // The same 3 is passed to GetPrimaryEnergyFactor in OlderRulesOnAFakeBuilding. Changing
        // one without the other would compare factors of two different norms.
        Options.Energetic.EPBDCalculationNorm = 3;
    }

    // Heat recovery 70 % for 0.3 of the time and air heating to 20 °C for
    // 0.5 of it; 0.5 1/h over 300 m3; 200 Pa at 50 % fan efficiency; a
    // typed matching loss of 5 %.
    static TAiringEnergyItem Worked(qint16 mode)
    {
        // The braces matter: with parentheses, a(ProjectContext()) would declare a function
        // instead of an object.
        TAiringEnergyItem a{ProjectContext{}};
        a.Mode = mode;
        a.RecuperationFlags = TAiringEnergyItem::HeatRecovery | TAiringEnergyItem::AirHeating;
        a.RecuperUsingRate = 0.3f;
        a.AirHeatingUsingRate = 0.5f;
        a.RecuperEfficiency = 70;
        a.HeatedAirTemp = 20;
        a.dpVent = 200;
        a.VentEfficiency = 50;
        a.OtherEnergy = 10;
        // This flag protects the typed 5 % from the table. Once OlderRulesOnAFakeBuilding clears
        // it, fszType 1 replaces the 5 with 10.
        a.UserFlags = TAiringEnergyItem::UserFsz;
        a.fsz = 5;
        a.fszType = 2;
        a.Heaters = {AirHeater(1, 1.1f, 0.5f)};
        return a;
    }

    // Starts from Worked and gives the stored fields values that mostly differ from one another.
    // They are set by hand and need not agree as a calculation, so this item is meant for storing,
    // copying and comparing, not for checking results.
    TAiringEnergyItem Sample(qint16 mode) const
    {
        TAiringEnergyItem a = Worked(mode);
        a.Description = QStringLiteral("Tornaterem // légkezelő");
        a.Area = 150;
        a.SystemArea = 140;
        a.Coolers = {AirHeater(1, 0.33f, 0.2f, 0, TStokerItem::Cooler)};
        a.AirCanals = {Duct(), Duct()};
        a.AirCanals[1].Type = 1;
        a.AirCanals[1].A = 300;
        a.AirCanals[1].B = 200;
        // The SoilCollectorPreheating bit is what makes the writer store the soil collector;
        // without it the two values set below would be lost in a stream round trip.
        a.RecuperationFlags |= TAiringEnergyItem::SoilCollectorPreheating | TAiringEnergyItem::AirCooling;
        a.SoilCollector.z = 2.5f;
        a.SoilCollector.SoilTemp[3] = 8.5f;
        a.fszDescription = QStringLiteral("saját");
        a.VentWorkingMode = 2;
        a.VentWorkingTimeValue = 40;
        a.VentEnergy = 58.5f;
        a.AirCanalHeatingLosses = 120;
        a.AirVolumeLTBaseGived = 1;
        a.AirVolumeLTBase = 160;
        a.Volume = 300;
        a.AirVolumeDesign = 66;
        a.AirHeatingLoad = 126;
        a.Z = 4400;
        a.Sus = 1.5f;
        a.SpecificPrimerEnergy = 12;
        a.CooledAirTemp = 18;
        a.AirCanalCoolingLosses = 30;
        a.WorkingSeasons = 3;
        a.RecircledAirVolume = 80;
        // Both stay 0 under Mode 0, so the stream test can expect WFinal to come back equal in
        // both modes, even if the older rules do not store it. XML does not carry these two in
        // either mode.
        a.WFinal = mode >= 1 ? 345 : 0;
        a.AirCoolingLoad = mode >= 1 ? 900 : 0;
        a.UseZones = TZoneAreaClass::LinkedZones;
        a.Zones = {{0, QStringLiteral("Terem"), 0}, {3, QStringLiteral("Öltöző"), 20}};
        a.EnergyConsumptions.AddConsumption(2, 5000, 1);
        a.RefEnergyConsumptions.AddTableItem(2, 4000, 0.9f, 0);
        a.BaseEnergyConsumptions.Totals = {1, 2, 3};
        return a;
    }

    // Declared before Options on purpose: members are built in this order and destroyed in
    // reverse, so the program state exists for the whole life of the options.
    ScopedProgramState m_programState;
    TProjektOptions Options;
};

} // namespace

// With 300 m3 at 0.5 1/h the base volume is 150. The two using rates give d = 0.3 + 0.5 = 0.8,
// which splits it into 0.8 * 150 = 120 in use and 0.2 * 150 = 30 of infiltration.
TEST_F(AiringTest, AirVolumesForTheHeatBalance)
{
    FakeEnergyBuilding building;
    TAiringEnergyItem a = Worked(0);
    a.PrepareAirVolume(100, 300, 20, building);
    EXPECT_FLOAT_EQ(a.Volume, 300);
    EXPECT_FLOAT_EQ(a.AirVolumeLTBase, 150);
    EXPECT_FLOAT_EQ(a.AirVolumeInf, 150);
    EXPECT_FLOAT_EQ(a.AirVolumeLTAvg, 120); // d = 0.8
    EXPECT_FLOAT_EQ(a.AirVolumeInfAvg, 30);
    // Recovery runs 0.3 of the time and lets 1 - 0.7 = 0.3 of the heat escape, so the loss volume
    // is 30 + 0.3 * 150 * 0.3 = 43.5. The design volume below applies the recovery to the whole
    // time of use and gives 30 + 0.24 * 150 = 66.
    EXPECT_FLOAT_EQ(a.AirVolumeHeatLoss, 30 + 0.3f * 150 * 0.3f);
    EXPECT_FLOAT_EQ(a.AirVolumeDesign, 30 + (0.8f - 0.7f * 0.8f) * 150);
    EXPECT_FLOAT_EQ(a.SupplyAirRoomLoad, 0);
    // With heat recovery the heating load carries (1 - eta).
    EXPECT_NEAR(a.AirHeatingLoad, 0.35 * 150 * 16 * 0.5 * 0.3, 1e-3);
    a.RecuperationFlags = TAiringEnergyItem::AirHeating;
    // Without recovery the load is the full 420. Raising the third argument from 20 to 22 leaves
    // the 16 degrees of the heating load alone, because that follows the supply air. The 2 degrees
    // between room and supply air go to the room load instead: 0.35 * 150 * 2 * 0.5 = 52.5.
    a.PrepareAirVolume(100, 300, 22, building);
    EXPECT_NEAR(a.AirHeatingLoad, 0.35 * 150 * 16 * 0.5, 1e-3);
    EXPECT_NEAR(a.SupplyAirRoomLoad, 0.35 * 150 * 2 * 0.5, 1e-3);

    // A part of the building's area takes its part of the volume; linked
    // rooms take their own volume.
    a.SystemArea = 50;
    // 50 of 100 m2 takes half of the 300 m3.
    a.PrepareAirVolume(100, 300, 20, building);
    EXPECT_FLOAT_EQ(a.Volume, 150);
    building.RoomAreas[7] = {30, 90};
    a.UseZones = TZoneAreaClass::LinkedRooms;
    // The link's own area is 0 and SystemArea is still 50, yet the result is 90 and not 150:
    // linked rooms take precedence over the share by area.
    a.Rooms = {{7, 0}};
    a.PrepareAirVolume(100, 300, 20, building);
    EXPECT_FLOAT_EQ(a.Volume, 90);

    // A given air flow with no volume gives the rate 0.
    TAiringEnergyItem given{ProjectContext{}};
    given.AirVolumeLTBaseGived = 1;
    given.AirVolumeLTBase = 500;
    // The rate would be 500 / 0 here. The item has to keep the given flow and report the rate as 0
    // instead of infinity.
    given.PrepareAirVolume(0, 0, 20, building);
    EXPECT_FLOAT_EQ(given.AirChangeFactLT, 0);
    EXPECT_FLOAT_EQ(given.AirVolumeLTBase, 500);
}

// The working mode decides what VentWorkingTimeValue means. Mode 0 ignores it (hence the 99) and
// uses the two using rates, 0.8 * 4400 = 3520 h. Mode 1 reads hours per day, 10 * 365 = 3650. Mode
// 2 reads hours per week, 40 / 7 * 365, about 2086. Mode 3 takes the hours per year as they are.
TEST_F(AiringTest, FanHoursByWorkingMode)
{
    struct Case {
        qint16 Mode;
        float Value;
        float Hours;
    } cases[] = {{0, 99, 0.8f * 4400}, {1, 10, 3650}, {2, 40, 40.0f / 7 * 365}, {3, 2500, 2500}};
    TAiringEnergyItem a = Worked(0);
    a.AirVolumeLTBase = 150;
    for (const Case &c : cases) {
        a.VentWorkingMode = c.Mode;
        a.VentWorkingTimeValue = c.Value;
        EXPECT_FLOAT_EQ(a.GetFanHours(4400), c.Hours) << c.Mode;
    }
    // 150 m3/h against 200 Pa is 150 / 3600 * 200 = 8.33 W, and at 50 % efficiency the fans draw
    // 16.67 W. The 36 is 3600 seconds with the percent taken out.
    EXPECT_FLOAT_EQ(a.GetFanPower(), 200 * 150 / 50.0f / 36);
    a.VentEfficiency = 0;
    EXPECT_FLOAT_EQ(a.GetFanPower(), 0);
    a.VentWorkingMode = 3;
    // A year has 8760 hours, so 9000 is refused. The limit itself is still accepted, as the second
    // check shows.
    a.VentWorkingTimeValue = 9000;
    a.Z = 4400;
    const FakeEnergyBuilding building;
    EXPECT_EQ(a.CheckOperation(building), QStringList{Languages().TextOrKey(QStringLiteral("IDS_WORKINGHOURSERROR"))});
    a.VentWorkingTimeValue = 8760;
    EXPECT_TRUE(a.CheckOperation(building).isEmpty());
}

// Follows one item through the older rules. PrepareAirVolume has to run before PrepareOperation,
// which works with the base volume of 150 and the heating load of 126 that it leaves in the item.
TEST_F(AiringTest, OlderRulesOnAFakeBuilding)
{
    Options.SetEnergySourcePrice(0, 0.2f);
    Options.SetEnergySourcePrice(2, 0.05f);
    Options.SetEnergySourceCO2Factor(0, 400);
    Options.SetEnergySourceCO2Factor(2, 200);
    FakeEnergyBuilding building;
    building.HeatedArea = 100;
    TAiringEnergyItem a = Worked(0);
    a.PrepareAirVolume(100, 300, 20, building);
    ASSERT_TRUE(a.PrepareOperation(4400, 100, building, &Options));
    EXPECT_FLOAT_EQ(a.Area, 100);
    EXPECT_FLOAT_EQ(a.Z, 4400);
    // The fans draw 150 * 200 / 50 / 36000 = 0.01667 kW for 0.8 * 4400 = 3520 h, about 58.67 kWh.
    const double vent = 150.0 * 200 / 50 / 36000 * 0.8 * 4400;
    EXPECT_NEAR(a.VentEnergy, vent, 1e-3);
    // 1.05 is the matching loss of 5 % and 4.4 is 4400 h in thousands, turning W into kWh: 1.05 *
    // 4.4 * 126 = 582.12. Multiplied by the heater's Ck of 1.1, it gives about 640.3 kWh of fuel.
    const double heat = 1.05 * 4.4 * (0.35 * 150 * 16 * 0.5 * 0.3); // kWh/a
    const double eEl = GetPrimaryEnergyFactor(EnergySource::Electric, 3, 0);
    // The heater's factor is filled in by PrepareOperation, so it can be read only after that
    // call. The check that it is above 0 keeps the next comparison from passing with the fuel part
    // missing.
    const double eGas = a.Heaters[0].PrimerEnergyMultiplier;
    ASSERT_GT(eGas, 0);
    EXPECT_NEAR(a.SpecificPrimerEnergy, heat * 1.1 * eGas / 100 + 0.5 * 0.5 * eEl + (vent + 10) * eEl / 100, 1e-3);
    // Electricity is the heater's auxiliary energy, 0.5 per m2 for half of the time over 100 m2 =
    // 25, plus the fans' 58.67 and the other 10, about 93.67 kWh.
    const double wFinal = 0.5 * 0.5 * 100 + vent + 10;
    EXPECT_NEAR(a.WFinal, wFinal, 1e-3);
    // Final energy per carrier, cost and CO2.
    EXPECT_NEAR(a.EnergyConsumptions.Values[2], heat * 1.1, 1e-2);
    EXPECT_NEAR(a.EnergyConsumptions.Values[0], wFinal, 1e-3);
    EXPECT_NEAR(a.EnergyConsumptions.GetCost(&Options), heat * 1.1 * 0.05 + wFinal * 0.2, 1e-2);
    // The sum is about 165500, so a tolerance of 5 only absorbs float rounding.
    EXPECT_NEAR(a.EnergyConsumptions.GetCO2Emission(&Options), heat * 1.1 * 200 + wFinal * 400, 5);
    TConsumptionSums sums;
    EXPECT_GT(a.EnergyConsumptions.CalculatePrimaryEnergy(&Options, sums), 0);
    EXPECT_NEAR(sums.Primary, heat * 1.1 * eGas + wFinal * eEl, 0.5);
    // The table's matching loss replaces a value that is not the user's.
    a.UserFlags = 0;
    a.fszType = 1;
    ASSERT_TRUE(a.PrepareOperation(4400, 100, building, &Options));
    EXPECT_FLOAT_EQ(a.fsz, 10);
}

// The sum of the shares may miss 1 slightly: 0.99995 passes and 0.9998 does not. A refused item
// must end with an empty consumption record, so that no partial result gets into the totals.
TEST_F(AiringTest, HeaterSharesMustAddUpToOne)
{
    struct Case {
        float A, B;
        bool Ok;
    } cases[] = {{0.5f, 0.49995f, true}, {0.5f, 0.4998f, false}, {0.5f, 0.5f, true}};
    for (const Case &c : cases) {
        TAiringEnergyItem a = Worked(0);
        a.Heaters = {AirHeater(c.A, 1, 0), AirHeater(c.B, 1, 0)};
        EXPECT_EQ(a.CalculateEnergy(0x0fff, 100, 0, 0, &Options), c.Ok) << c.B;
        if (!c.Ok) {
            EXPECT_EQ(a.EnergyConsumptions, TEnergyConsumption());
        }
    }
    // No heaters: the share test passes and only electricity is booked.
    TAiringEnergyItem none = Worked(0);
    none.Heaters.clear();
    // CalculateEnergy is called directly here, so the area, air volume and hours that the
    // preparing calls would supply are set by hand.
    none.Area = 100;
    none.AirVolumeLTBase = 150;
    none.Z = 4400;
    ASSERT_TRUE(none.CalculateEnergy(0x0fff, 2200, 0, 0, &Options));
    for (int i = 1; i < TEnergyConsumption::SourceCount; ++i)
        EXPECT_FLOAT_EQ(none.EnergyConsumptions.Values[size_t(i)], 0) << i;
    EXPECT_GT(none.EnergyConsumptions.Values[0], 0);
}

// Under the 2023 rules the heat demand and the hours of the seasons come from the zone as
// arguments, so no PrepareAirVolume or PrepareOperation runs first. The base air volume is
// therefore set by hand.
TEST_F(AiringTest, RulesOf2023ThroughTheZone)
{
    Options.SetEnergySourcePrice(0, 0.2f);
    Options.SetEnergySourcePrice(2, 0.05f);
    TAiringEnergyItem a = Worked(1);
    a.AirVolumeLTBase = 150;
    ASSERT_TRUE(a.CalculateForZone(2000, 0, 0x0fff, 4000, 1000, 2000, 100, 100, 0, &Options));
    EXPECT_FLOAT_EQ(a.Z, 4000);
    // The fans run through all 4000 hours here; the 0.8 from the using rates in the older rules
    // does not apply. The result is 0.01667 * 4000 = 66.67 kWh.
    const double vent = 150.0 * 200 / 50 / 36000 * 4000;
    EXPECT_NEAR(a.VentEnergy, vent, 1e-3);
    // The heater's yearly auxiliary value is scaled by the running hours over 8760 instead of by
    // AirHeatingUsingRate: 0.5 * 4000 / 8760 * 100 = 22.83, and with the fans and the other 10
    // about 99.5 kWh.
    const double wFinal = 0.5 * 4000.0 / 8760 * 100 + vent + 10;
    EXPECT_NEAR(a.WFinal, wFinal, 1e-3);
    EXPECT_NEAR(a.EnergyConsumptions.Values[2], 1.05 * 2000 * 1.1, 1e-2);
    EXPECT_NEAR(a.EnergyConsumptions.Values[0], wFinal, 1e-3);
    // The specific primary energy and Sus are results of the older rules and stay 0 in this mode.
    EXPECT_FLOAT_EQ(a.SpecificPrimerEnergy, 0);
    EXPECT_FLOAT_EQ(a.Sus, 0);
    ASSERT_GE(a.EnergyConsumptions.TableItems.size(), 2);
    EXPECT_EQ(a.EnergyConsumptions.TableItems[0].ID, 7);
    EXPECT_NEAR(a.EnergyConsumptions.TableItems[0].Consumption, wFinal, 1e-3);
    EXPECT_GT(a.EnergyConsumptions.GetTotal(0), 0);
    EXPECT_NEAR(a.EnergyConsumptions.GetCost(&Options), 1.05 * 2000 * 1.1 * 0.05 + wFinal * 0.2, 1e-2);

    // Recovered heat is booked as its own source and table row.
    a.RecuperatedHeat = 700;
    ASSERT_TRUE(a.CalculateForZone(2000, 0, 0x0fff, 4000, 1000, 2000, 100, 100, 0, &Options));
    EXPECT_FLOAT_EQ(a.EnergyConsumptions.Values[EnergySource::RecuperedEnergy], 700);
    bool row17 = false;
    for (const TConsumptionTableItem &t : a.EnergyConsumptions.TableItems)
        row17 = row17 || (t.ID == 17 && t.Consumption == 700);
    EXPECT_TRUE(row17);

    // Only the transition season: every season's hours are counted.
    a.WorkingSeasons = TAiringEnergyItem::TransitionSeason;
    ASSERT_TRUE(a.CalculateForZone(2000, 0, 0x0fff, 4000, 1000, 2000, 100, 100, 0, &Options));
    // 4000 + 1000 + 2000 = 7000. The earlier calls, with the default seasons, counted just the
    // first 4000.
    EXPECT_FLOAT_EQ(a.Z, 7000);

    // Coolers with air cooling: their shares are checked too.
    a.RecuperationFlags |= TAiringEnergyItem::AirCooling;
    // The heaters still add up to 1, so the refusal can come only from the single cooler with half
    // of the cooling.
    a.Coolers = {AirHeater(0.5f, 0.3f, 0, 0, TStokerItem::Cooler)};
    EXPECT_FALSE(a.CalculateForZone(2000, 500, 0x0fff, 4000, 1000, 2000, 100, 100, 0, &Options));
    a.Coolers = {AirHeater(1, 0.3f, 0, 0, TStokerItem::Cooler)};
    ASSERT_TRUE(a.CalculateForZone(2000, 500, 0x0fff, 4000, 1000, 2000, 100, 100, 0, &Options));
    // The matching loss raises the cooling demand as it does the heat: 1.05 * 500 = 525. The
    // cooler's Ck of 0.3 is not part of QFinal.
    EXPECT_NEAR(a.Coolers[0].QFinal, 1.05 * 500, 1e-3);
}

// Writes and reads the item under both rule sets. The byte comparison is backed by field
// comparisons, because a field that the writer drops would be missing from both byte strings and
// go unnoticed.
TEST_F(AiringTest, StreamRoundTripBothModes)
{
    // CreateEnergyItemFromStream picks the class by its kind, so the kind has to be registered
    // before the first read. The static_cast below relies on the same pairing of kind and class.
    RegisterAiringEnergyItem();
    for (qint16 mode : {0, 1}) {
        const TAiringEnergyItem a = Sample(mode);
        MyMemoryStream stream;
        a.WriteStream(stream);
        stream.SetPosition(0);
        std::unique_ptr<TEnergyItem> read =
            CreateEnergyItemFromStream(EnergyKind::Airing, stream, 70, TEnergyItem::ChunkedForm, ProjectContext{});
        ASSERT_TRUE(read);
        const auto &r = static_cast<const TAiringEnergyItem &>(*read);
        EXPECT_TRUE(SameAiring(r, a)) << mode;
        EXPECT_EQ(r.Heaters, a.Heaters);
        EXPECT_EQ(r.Coolers, a.Coolers);
        EXPECT_EQ(r.AirCanals, a.AirCanals);
        EXPECT_EQ(r.Zones, a.Zones);
        EXPECT_EQ(r.SoilCollector, a.SoilCollector);
        EXPECT_EQ(r.RefEnergyConsumptions, a.RefEnergyConsumptions);
        EXPECT_EQ(r.BaseEnergyConsumptions, a.BaseEnergyConsumptions);
        EXPECT_EQ(r.VentWorkingMode, 2);
        EXPECT_FLOAT_EQ(r.RecircledAirVolume, mode ? 80.0f : 0.0f); // chunk 6 only under the 2023 rules
        EXPECT_FLOAT_EQ(r.WFinal, a.WFinal);
        // The reader must stop exactly at the end of the record. Bytes left over, or read too far,
        // would shift whatever follows in a longer stream.
        EXPECT_EQ(stream.Position(), stream.Size());
    }

    // Without the soil-collector bit its chunk is not written.
    TAiringEnergyItem plain = Sample(1);
    plain.RecuperationFlags = TAiringEnergyItem::HeatRecovery;
    MyMemoryStream s;
    plain.WriteStream(s);
    s.SetPosition(0);
    TAiringEnergyItem back{ProjectContext{}};
    ASSERT_TRUE(back.ReadStream(s, 70, TEnergyItem::ChunkedForm));
    // Sample had set z and a soil temperature, so equality with a default collector proves that
    // nothing of it reached the stream.
    EXPECT_EQ(back.SoilCollector, TSoilCollector());
}

// Puts a record together chunk by chunk, in the order 1, 77, 9, 9, 2, 3, 5. The reader therefore
// has to go by the tag and cannot count on ascending order.
TEST_F(AiringTest, ChunkedFormsOfOtherVersions)
{
    // An unknown tag is skipped; a cooler with a heater type takes the cooler
    // type; a duct of chunk 5 computes the heating-season loss.
    MyMemoryStream s;
    TAiringEnergyItem a = Worked(0);
    a.Name = QStringLiteral("Régi");
    MyMemoryStream header;
    a.WriteStream(header);
    header.SetPosition(0);
    // A chunk starts with two 16-bit values, its tag and the length of its content. The first 4 +
    // length bytes are thus the whole of chunk 1, and the rest of what WriteStream produced is not
    // used.
    qint16 tag = 0, length = 0;
    StreamReadShort(header, tag);
    StreamReadShort(header, length);
    ASSERT_EQ(tag, 1);
    const QByteArray chunk1 = header.Data().mid(0, 4 + length);
    s.WriteBuffer(chunk1.constData(), chunk1.size());
    // StreamEndChunk needs the value returned by the matching StreamBeginChunk, so each chunk is
    // closed before c is used again.
    qint64 c = StreamBeginChunk(s, 77);
    StreamWriteFloat(s, 1);
    StreamWriteFloat(s, 2);
    StreamEndChunk(s, c);
    // A cooler chunk holding either heater type must be turned into the matching cooler type,
    // keeping the difference between with and without auxiliary energy.
    for (qint16 type : {TStokerItem::AiringHeater, TStokerItem::AiringHeaterNoAux}) {
        c = StreamBeginChunk(s, 9);
        AirHeater(1, 0.3f, 0, 0, type).WriteStream(s);
        StreamEndChunk(s, c);
    }
    c = StreamBeginChunk(s, 2); // a heater in the entry's flat form
    StreamWriteShort(s, TStokerItem::AiringHeater);
    StreamWriteFloat(s, 1);
    StreamWriteShort(s, 2);
    StreamWriteFloat(s, 1);
    StreamWriteShort(s, 1);
    StreamWriteShort(s, -1);
    s.WriteString(QStringLiteral("régi légfűtő"));
    StreamWriteFloat(s, 1.2f);
    StreamWriteFloat(s, 0.4f);
    StreamWriteFloat(s, 0); // SusFactor
    StreamEndChunk(s, c);
    c = StreamBeginChunk(s, 3); // the consumption record's older form
    StreamWriteShort(s, 1);
    StreamWriteShort(s, 2);
    StreamWriteFloat(s, 777);
    StreamWriteShort(s, 0);
    StreamEndChunk(s, c);
    c = StreamBeginChunk(s, 5);
    TAirCanal duct = Duct();
    // Set to 0 so that the HeatingLoss expected below can come only from the reader.
    duct.Heated = 0;
    duct.WriteStream(s, false);
    StreamEndChunk(s, c);
    StreamEndRecord(s);
    s.SetPosition(0);
    TAiringEnergyItem r{ProjectContext{}};
    ASSERT_TRUE(r.ReadStream(s, 70, TEnergyItem::ChunkedForm));
    EXPECT_EQ(r.Name, QStringLiteral("Régi"));
    EXPECT_FLOAT_EQ(r.dpVent, 200);
    ASSERT_EQ(r.Coolers.size(), 2);
    EXPECT_EQ(r.Coolers[0].Type, TStokerItem::Cooler);
    EXPECT_EQ(r.Coolers[1].Type, TStokerItem::CoolerNoAux);
    ASSERT_EQ(r.AirCanals.size(), 1);
    EXPECT_EQ(r.AirCanals[0].Heated, TAirCanal::HeatingLoss);
    ASSERT_EQ(r.Heaters.size(), 1);
    EXPECT_EQ(r.Heaters[0].CkDescription, QStringLiteral("régi légfűtő"));
    EXPECT_FLOAT_EQ(r.Heaters[0].Ck, 1.2f);
    EXPECT_FLOAT_EQ(r.EnergyConsumptions.Values[2], 777);
    EXPECT_EQ(s.Position(), s.Size());
}

// These forms have no tags, so a value is known only by its position, and the writes below must
// keep this exact order. Version 57 with form 0 has none of the later additions; version 62 with
// form 1 has those of versions 58, 60 and 62 as well as the rule set and the zone links.
TEST_F(AiringTest, FlatFormsOfOlderProjects)
{
    struct Case {
        qint16 Version, Form;
    } cases[] = {{57, 0}, {62, 1}};
    for (const Case &c : cases) {
        MyMemoryStream s;
        s.WriteString(QStringLiteral("Régi szellőzés"));
        s.WriteString(QString());
        StreamWriteFloat(s, 80); // SystemArea
        StreamWriteFloat(s, 0);
        StreamWriteShort(s, 0); // UserFlags
        StreamWriteShort(s, 1); // fszType
        s.WriteString(QString());
        // Eight values in a row, from fsz = 10 through dpVent = 150 to SpecificPrimerEnergy = 7.5.
        for (float v : {10.0f, 150.0f, 60.0f, 3000.0f, 40.0f, 0.0f, 12.0f, 7.5f})
            StreamWriteFloat(s, v); // fsz ... SpecificPrimerEnergy
        if (c.Version >= 58) {
            StreamWriteShort(s, 1); // UsingFlag
            for (float v : {80.0f, 0.8f, 0.3f})
                StreamWriteFloat(s, v);
            StreamWriteShort(s, 1); // RecuperationFlags
            for (float v : {0.6f, 65.0f, 20.0f, 0.0f})
                StreamWriteFloat(s, v);
            StreamWriteShort(s, 0);
            for (int i = 0; i < 9; ++i)
                StreamWriteFloat(s, float(i));
            StreamWriteShort(s, 1); // VentWorkingMode
            StreamWriteFloat(s, 4400); // Z
        }
        // Both counts come before the first heater, so the reader has to keep the number of ducts
        // while it reads the heaters.
        StreamWriteShort(s, 1); // heaters
        StreamWriteShort(s, 1); // ducts
        StreamWriteShort(s, TStokerItem::AiringHeater);
        StreamWriteFloat(s, 1);
        StreamWriteShort(s, 2);
        StreamWriteFloat(s, 1);
        StreamWriteShort(s, 1);
        StreamWriteShort(s, -1);
        s.WriteString(QString());
        StreamWriteFloat(s, 1.1f);
        StreamWriteFloat(s, 0.3f);
        if (c.Version >= 62)
            StreamWriteFloat(s, 0); // SusFactor
        TAirCanal duct = Duct();
        duct.Heated = 0;
        duct.WriteStream(s, false);
        StreamWriteShort(s, 1); // consumption pairs
        StreamWriteShort(s, 2);
        StreamWriteFloat(s, 900);
        if (c.Version >= 60)
            StreamWriteShort(s, 0);
        if (c.Form == 1)
            StreamWriteShort(s, 1); // Mode
        if (c.Version >= 62)
            StreamWriteFloat(s, 2.5f); // Sus
        if (c.Form == 1)
            StreamWriteShort(s, 0); // no zone links
        s.SetPosition(0);
        TAiringEnergyItem a{ProjectContext{}};
        // Preset to 1 so that the 0 expected for version 57 shows that the reader resets the flag
        // when the stream has no value for it.
        a.UsingFlag = 1;
        ASSERT_TRUE(a.ReadStream(s, c.Version, c.Form));
        // With a purely positional form this is the best sign that each version test in the reader
        // matches what was written: a single extra or missing value would move the end.
        EXPECT_EQ(s.Position(), s.Size()) << c.Version;
        EXPECT_EQ(a.Name, QStringLiteral("Régi szellőzés"));
        EXPECT_FLOAT_EQ(a.dpVent, 150);
        EXPECT_EQ(a.fszType, 1);
        ASSERT_EQ(a.Heaters.size(), 1);
        ASSERT_EQ(a.AirCanals.size(), 1);
        EXPECT_EQ(a.AirCanals[0].Heated, TAirCanal::HeatingLoss);
        EXPECT_FLOAT_EQ(a.EnergyConsumptions.Values[2], 900);
        if (c.Version < 58) {
            EXPECT_EQ(a.VentWorkingMode, 3);
            EXPECT_EQ(a.UsingFlag, 0);
            EXPECT_FLOAT_EQ(a.Z, 0);
            // The item keeps the rate it was constructed with, because this version has no field
            // for it.
            EXPECT_FLOAT_EQ(a.AirChangeFactLT, 0.5f); // not read
            EXPECT_EQ(a.Mode, 0);
        } else {
            EXPECT_EQ(a.VentWorkingMode, 1);
            EXPECT_FLOAT_EQ(a.Z, 4400);
            EXPECT_FLOAT_EQ(a.AirChangeFactLT, 0.8f);
            EXPECT_FLOAT_EQ(a.RecuperEfficiency, 65);
            EXPECT_EQ(a.Mode, 1);
            EXPECT_FLOAT_EQ(a.Sus, 2.5f);
        }
    }
}

// Reads the same element twice, once from the document tree and once with the pull parser. The two
// readers are separate code, so a field added to one needs its counterpart in the other; the byte
// comparison at the end catches a difference in what is written.
TEST_F(AiringTest, XmlRoundTripBothReaders)
{
    for (qint16 mode : {0, 1}) {
        const TAiringEnergyItem a = Sample(mode);
        XmlDocument doc;
        doc.Create(QStringLiteral("Systems"));
        a.WriteXML(doc.DocumentElement(), QString());
        const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32AiringSystemItem"));
        ASSERT_FALSE(element.IsNull());
        // The user's matching loss: no list row is written.
        EXPECT_EQ(element.ChildElement(QStringLiteral("fszType")).Text(), QStringLiteral("-1"));
        EXPECT_FALSE(element.ChildElement(QStringLiteral("SoilCollector")).IsNull());

        TAiringEnergyItem expected = a;
        // The item's row was 2, but a typed matching loss is written as -1. The typed Ck of the
        // heaters and coolers likewise comes back with CkType -1, so the expected item is adjusted
        // before comparing.
        expected.fszType = -1;
        for (QList<TStokerItem> *list : {&expected.Heaters, &expected.Coolers})
            for (TStokerItem &s : *list)
                s.CkType = -1;
        expected.Mode = mode; // the base writes and reads the rule set

        TAiringEnergyItem node{ProjectContext{}};
        ASSERT_TRUE(node.ReadXMLNode(element));
        node.WFinal = expected.WFinal; // not part of the element
        node.AirCoolingLoad = expected.AirCoolingLoad;
        for (const TAiringEnergyItem *r : {&node}) {
            EXPECT_EQ(r->Heaters, expected.Heaters) << mode;
            EXPECT_EQ(r->Coolers, expected.Coolers);
            EXPECT_EQ(r->AirCanals.size(), 2);
            EXPECT_EQ(r->SoilCollector, expected.SoilCollector);
            EXPECT_EQ(r->Zones, expected.Zones);
        }

        XmlPullParser parser;
        parser.Normalize = true;
        ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
        // The empty body is intended: Scan moves the parser on, and the loop stops at the item's
        // start tag, where ReadXML has to begin.
        while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32AiringSystemItem")) {
        }
        TAiringEnergyItem pulled{ProjectContext{}};
        ASSERT_TRUE(pulled.ReadXML(parser));
        pulled.WFinal = expected.WFinal;
        pulled.AirCoolingLoad = expected.AirCoolingLoad;
        EXPECT_EQ(pulled.Zones, expected.Zones);
        EXPECT_EQ(pulled.Coolers, expected.Coolers);
        EXPECT_EQ(pulled.SoilCollector, expected.SoilCollector);
        // Expected in both modes, unlike in the stream, where Mode 0 drops this value.
        EXPECT_FLOAT_EQ(pulled.RecircledAirVolume, 80);
        EXPECT_EQ(pulled.WorkingSeasons, 3);
        EXPECT_FLOAT_EQ(pulled.VentWorkingTimeValue, 40);
        EXPECT_FLOAT_EQ(pulled.AirVolumeLTBase, 160);
        EXPECT_EQ(pulled.AirVolumeLTBaseGived, 1);
        for (const TAiringEnergyItem *r : {&node, &pulled}) {
            ASSERT_EQ(r->AirCanals.size(), 2);
            EXPECT_EQ(r->AirCanals[1].Type, 1);
            EXPECT_FLOAT_EQ(r->AirCanals[1].A, 300);
            EXPECT_FLOAT_EQ(r->fsz, 5);
            EXPECT_EQ(r->fszDescription, QStringLiteral("saját"));
            EXPECT_EQ(r->RecuperationFlags, a.RecuperationFlags);
            EXPECT_FLOAT_EQ(r->CooledAirTemp, 18);
            EXPECT_EQ(r->Mode, mode);
            EXPECT_EQ(r->Description, a.Description);
        }
        EXPECT_TRUE(SameAiring(node, pulled)) << mode;
    }
}

// An element closed within its own tag has no separate end tag for the pull parser to wait for.
// Each kind of link appears in both forms next to each other, so a reader that runs past an end
// would lose the neighbour and the counts of 2 would fail.
TEST_F(AiringTest, XmlLinksInBothTagFormsAndOlderElements)
{
    const QByteArray xml =
        "<Systems><Kalvend32AiringSystemItem><UseZones>1</UseZones>"
        "<ZoneItem Name=\"A\" BuildingID=\"0\" Area=\"0\"/>"
        "<ZoneItem Name=\"B\" BuildingID=\"2\" Area=\"5\"></ZoneItem>"
        "<RoomAreaItem ID=\"4\" Area=\"0\"/><RoomAreaItem ID=\"5\" Area=\"2\"></RoomAreaItem>"
        "<CoolerItem><Type>4</Type><Share>1</Share></CoolerItem>"
        "<VentWorkingTime>1234</VentWorkingTime>"
        "</Kalvend32AiringSystemItem></Systems>";
    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32AiringSystemItem")) {
    }
    TAiringEnergyItem a{ProjectContext{}};
    ASSERT_TRUE(a.ReadXML(parser));
    ASSERT_EQ(a.Zones.size(), 2);
    EXPECT_EQ(a.Zones[1].Name, QStringLiteral("B"));
    EXPECT_FLOAT_EQ(a.Zones[1].Area, 5);
    ASSERT_EQ(a.Rooms.size(), 2);
    EXPECT_EQ(a.Rooms[1].ID, 5);
    ASSERT_EQ(a.Coolers.size(), 1);
    EXPECT_EQ(a.Coolers[0].Type, TStokerItem::CoolerNoAux);
    // The older VentWorkingTime element has no mode of its own. Its value is hours per year, so
    // reading it has to select mode 3 as well; otherwise the 1234 would be taken in another unit
    // or ignored.
    EXPECT_EQ(a.VentWorkingMode, 3);
    EXPECT_FLOAT_EQ(a.VentWorkingTimeValue, 1234);

    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml));
    TAiringEnergyItem n{ProjectContext{}};
    ASSERT_TRUE(n.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32AiringSystemItem"))));
    EXPECT_EQ(n.Zones, a.Zones);
    EXPECT_EQ(n.Rooms, a.Rooms);
    ASSERT_EQ(n.Coolers.size(), 1);
    EXPECT_EQ(n.Coolers[0].Type, TStokerItem::CoolerNoAux);
}

// Bad indices must not survive loading, since later code uses them to pick table rows and energy
// sources. The matching loss row and the source become -1, while the working mode falls back to 3,
// hours per year. Each replaced value gives one message, three in all here.
TEST_F(AiringTest, TypesOutOfRangeBecomeNoneAndAreReported)
{
    ScriptedPrompts prompts;
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<Kalvend32AiringSystemItem><fszType>4</fszType><VentWorkingMode>7</VentWorkingMode>"
                          "<StokerItem><Type>3</Type><EnergySourceType>41</EnergySourceType></StokerItem>"
                          "</Kalvend32AiringSystemItem>"));
    TAiringEnergyItem a{ProjectContext{}};
    a.ReadXMLNode(doc.DocumentElement());
    EXPECT_EQ(a.fszType, -1);
    EXPECT_EQ(a.VentWorkingMode, 3);
    ASSERT_EQ(a.Heaters.size(), 1);
    EXPECT_EQ(a.Heaters[0].EnergySourceType, -1);
    EXPECT_EQ(prompts.Messages.size(), 3);

    // The same from a stream: the row 9 of a four-row list.
    TAiringEnergyItem b = Worked(0);
    // 9 is written unchecked; the correction happens on reading and adds the fourth message.
    b.fszType = 9;
    MyMemoryStream s;
    b.WriteStream(s);
    s.SetPosition(0);
    TAiringEnergyItem r{ProjectContext{}};
    ASSERT_TRUE(r.ReadStream(s, 70, TEnergyItem::ChunkedForm));
    EXPECT_EQ(r.fszType, -1);
    EXPECT_EQ(prompts.Messages.size(), 4);
    // The rows 0 to 3 are valid.
    b.fszType = 3;
    MyMemoryStream t;
    b.WriteStream(t);
    t.SetPosition(0);
    // Reads into r again, which holds -1 from the previous read, so the 3 must come from this
    // stream. The message count staying at 4 shows that the last valid row is not reported.
    ASSERT_TRUE(r.ReadStream(t, 70, TEnergyItem::ChunkedForm));
    EXPECT_EQ(r.fszType, 3);
    EXPECT_EQ(prompts.Messages.size(), 4);
}

// Covers the ways an item gets duplicated (copy constructor, assignment and clone), then the
// conversion to the reference system and the caption in a list.
TEST_F(AiringTest, CopiesReferenceSystemAndListRow)
{
    RegisterEnergySystemKinds();
    const TAiringEnergyItem a = Sample(1);
    const TAiringEnergyItem copy(a);
    EXPECT_TRUE(SameAiring(copy, a));
    EXPECT_EQ(copy.SoilCollector, a.SoilCollector);
    TAiringEnergyItem assigned{ProjectContext{}};
    assigned = a;
    EXPECT_TRUE(SameAiring(assigned, a));
    std::unique_ptr<TEnergyItem> clone = CloneEnergyItem(a, ProjectContext{});
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Kind, EnergyKind::Airing);
    EXPECT_TRUE(SameAiring(static_cast<TAiringEnergyItem &>(*clone), a));

    // HasData: the 2023 rules, or links.
    TAiringEnergyItem whole{ProjectContext{}};
    whole.Mode = 1;
    EXPECT_TRUE(whole.HasData());
    whole.Mode = 0;
    EXPECT_FALSE(whole.HasData());
    // The link mode is enough by itself; the list of rooms is still empty.
    whole.UseZones = TZoneAreaClass::LinkedRooms;
    EXPECT_TRUE(whole.HasData());

    FakeEnergyBuilding building;
    TAiringEnergyItem ref = Sample(0);
    ref.RefRecuperatedHeat = 321;
    // Rewrites the item in place: it switches to the 2023 rules and drops heaters, coolers and
    // user values. Of the four recuperation flags only heat recovery stays, at 50 %. The heat
    // recovered by the reference, 321, becomes the item's own RecuperatedHeat.
    ref.SetReferenceSystem(building);
    EXPECT_EQ(ref.Mode, 1);
    EXPECT_EQ(ref.UserFlags, 0);
    EXPECT_TRUE(ref.Heaters.isEmpty());
    EXPECT_TRUE(ref.Coolers.isEmpty());
    EXPECT_EQ(ref.RecuperationFlags, TAiringEnergyItem::HeatRecovery);
    EXPECT_FLOAT_EQ(ref.RecuperEfficiency, 50);
    EXPECT_EQ(ref.fszType, 3);
    EXPECT_FLOAT_EQ(ref.OtherEnergy, 0);
    EXPECT_FLOAT_EQ(ref.RecuperatedHeat, 321);
    for (const TAirCanal &c : ref.AirCanals) {
        EXPECT_FLOAT_EQ(c.Thickness, 20);
        EXPECT_FLOAT_EQ(c.HeatingCond, 0.04f);
    }
    EXPECT_FLOAT_EQ(ref.dpVent, 200); // fans stay

    TListHeaderFormat format;
    format.AddColumn(0);
    TListItem row;
    TAiringEnergyItem fresh{ProjectContext{}};
    // The item has no name, so its caption must fall back to the title of its kind.
    fresh.FillListItem(row, &format, 0, false, nullptr);
    EXPECT_EQ(row.Caption, Tr(QStringLiteral("IDS_AIRINGENERGYSYSTEMTITLE")));
    EXPECT_FALSE(row.Caption.isEmpty());

    TPrintfStringStream warnings;
    EXPECT_FALSE(fresh.HasDisallowedFuel(building, warnings));
    EXPECT_EQ(warnings.Size(), 0);
}

namespace {

// A building whose category asks for 0.8 1/h in the time of use.
class LimitedBuilding : public FakeEnergyBuilding {
public:
    bool CheckSystemLimit(float airChangeLT, float, QString &text) const override
    {
        // Equality passes, so a rate of exactly 0.8 gives no warning. The text is filled only on
        // refusal; for 0.5 it reads 0.5 < 0.8, which the expected messages repeat in brackets.
        if (airChangeLT >= 0.8f)
            return true;
        text = QString::number(airChangeLT) + QStringLiteral(" < 0.8");
        return false;
    }
};

} // namespace

// A rate that is too low is a warning and not a disallowed fuel: HasDisallowedFuel writes its RTF
// text to the stream but still returns false. Callers therefore have to look at the stream as well
// as at the result.
TEST_F(AiringTest, AirChangeBelowTheBuildingsMinimum)
{
    LimitedBuilding building;
    TAiringEnergyItem a{ProjectContext{}};
    a.Name = QStringLiteral("Szellőzés {A}");
    a.AirChangeFactLT = 0.5f;
    TPrintfStringStream warnings;
    EXPECT_FALSE(a.HasDisallowedFuel(building, warnings));
    const QString text = warnings.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\\pard{\\b "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\\{A\\}:"))) << text.toStdString(); // the name cannot open a group
    EXPECT_TRUE(text.contains(QStringLiteral(" (0.5 < 0.8)}\\par "))) << text.toStdString();

    // The 2023 rules warn after the calculation unless turned off.
    const QString warning = Languages().TextOrKey(QStringLiteral("IDS_AIRCHANGEMINIMIMERROR")) + QStringLiteral(" (0.5 < 0.8)");
    EXPECT_TRUE(a.CheckOperation(building).isEmpty()); // the older rules
    a.Mode = 1;
    EXPECT_EQ(a.CheckOperation(building), QStringList{warning});
    TProgramOptions program;
    program.NoAirchangefactorWarning = true;
    TProgramOptions *const saved = Program().ProgramOptions;
    // The global pointer now refers to a local object and has to be put back before the test ends,
    // or it would dangle. An EXPECT between the two assignments is fine because it goes on after a
    // failure; an ASSERT would return and skip the restore.
    Program().ProgramOptions = &program;
    EXPECT_TRUE(a.CheckOperation(building).isEmpty());
    Program().ProgramOptions = saved;
    a.AirChangeFactLT = 0.8f;
    EXPECT_TRUE(a.CheckOperation(building).isEmpty());
    // Emptied first, so that the size of 0 below shows that the second call wrote nothing.
    warnings.SetSize(0);
    EXPECT_FALSE(a.HasDisallowedFuel(building, warnings));
    EXPECT_EQ(warnings.Size(), 0);
}

// AddReferenceValues adds to the sums it is given, hence the starting values 1 and 2, and must
// leave the item as it was. For the auxiliary energy that means 1 + 58.67 for the fans + 10 =
// 69.67.
TEST_F(AiringTest, ReferenceValuesLeaveTheItem)
{
    TAiringEnergyItem a = Worked(0);
    a.AirVolumeLTBase = 150;
    a.AirCanals = {Duct()};
    // A bare duct loses more than an insulated one, so the expected loss can be met only if the
    // reference insulation of 20 at 0.04 replaces the duct's own.
    a.AirCanals[0].Thickness = 0;
    const TAiringEnergyItem before = a;
    float aux = 1, losses = 2;
    ASSERT_TRUE(a.AddReferenceValues(4400, aux, losses));
    EXPECT_NEAR(aux, 1 + 0.8 * 4400 * (200.0 * 150 / 50 / 36000) + 10, 1e-3);
    TAirCanal insulated = Duct();
    insulated.Thickness = 20;
    insulated.HeatingCond = 0.04f;
    // The ducts count for the time of air heating, 0.5 * 4400 = 2200 h, and not for the 3520 h of
    // the fans.
    insulated.Calculate(0.5f * 4400, 0);
    EXPECT_NEAR(losses, 2 + insulated.HeatLossProYear, 1e-3);
    EXPECT_TRUE(SameAiring(a, before));
}

// With no dialog to open, editing must return false, show exactly one message and leave the item
// unchanged, so that a caller does not take it for an accepted edit.
TEST_F(AiringTest, EditSaysNotAvailableWithoutADialog)
{
    ScriptedPrompts prompts;
    FakeEnergyBuilding building;
    building.HeatedArea = 100;
    TAiringEnergyItem a = Sample(0);
    const TAiringEnergyItem before = a;
    EXPECT_FALSE(EditEnergyItem(a, nullptr, building, -1, ProjectContext{}));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NOTAVAILABLE")));
    EXPECT_TRUE(SameAiring(a, before));
}

TEST_F(AiringTest, FansWithoutEfficiencyUseNoEnergy)
{
    // A fan efficiency of 0 would divide by 0: the fans then count nothing
    // rather than an infinite energy.
    TAiringEnergyItem a = Worked(0);
    // Without heaters there is no auxiliary electricity either, which leaves OtherEnergy as the
    // sole part of WFinal.
    a.Heaters.clear();
    a.VentEfficiency = 0;
    a.AirVolumeLTBase = 150;
    a.Area = 100;
    a.Z = 4400;
    ASSERT_TRUE(a.CalculateEnergy(0x0fff, 2200, 0, 0, &Options));
    EXPECT_FLOAT_EQ(a.VentEnergy, 0);
    // Checked apart from VentEnergy because an infinite or NaN fan share would carry over into
    // this sum.
    EXPECT_TRUE(std::isfinite(a.SpecificPrimerEnergy));
    EXPECT_FLOAT_EQ(a.WFinal, 10); // the other energy alone
    float aux = 0, losses = 0;
    // The reference sums compute the fan energy too and need the same guard against an efficiency
    // of 0; just the other energy of 10 is added.
    a.AddReferenceValues(4400, aux, losses);
    EXPECT_FLOAT_EQ(aux, 10);
}
