/*
 * Builds one fixed set of options that a test can store, read back and compare. ChangedOptions
 * fills the parts one after the other, calls Change once for each kind of hydraulic defaults and
 * Day for the two days of the energetic data. Many values are computed from a seed, an index or a
 * type, so that values swapped between neighbouring places show up as a difference. Nothing is
 * random, so each call gives the same result.
 */
#pragma once

// Project options with every stored field away from its default, for the
// tests of the formats that carry them.

#include "storage/EnergySources.h"
#include "storage/HydraulicOptions.h"
#include "storage/MeteorologyData.h"
#include "storage/ProjektOptions.h"

#include <QString>

// Hydraulic defaults with every field away from its default.
inline void Change(HydraulicOptions &h, int seed)
{
    // The seed keeps the kinds apart: seed 1 gives a forward temperature of 81 and "Glikol 1",
    // seed 2 gives 82 and "Glikol 2". Nu and SpeedMax do not depend on it.
    const float f = float(seed);
    h.Medium.ForwardTemperature = 80 + f;
    h.Medium.BackwardTemperature = 60 + f;
    h.Medium.MediumType = QStringLiteral("Glikol %1").arg(seed);
    h.Medium.Ro = 1010 + f;
    h.Medium.Nu = 0.0000012f;
    h.Medium.SpecificHeat = 3700 + f;
    h.TubeType = QStringLiteral("Cső %1").arg(seed);
    h.IsolationType = QStringLiteral("Szigetelés %1").arg(seed);
    h.ValveType0 = QStringLiteral("Szelep A%1").arg(seed);
    h.ValveType1 = QStringLiteral("Szelep B%1").arg(seed);
    // The remainders keep the modes within 1 to 8 and 2 to 8 for a seed of 0 or more: seed 7 gives
    // 8 here and 2 below.
    h.ValveMode0 = qint16(1 + seed % 8);
    h.ValveMode1 = qint16(2 + seed % 7);
    h.DefaultMakro = QStringLiteral("Makró %1").arg(seed);
    h.AvailablePressure = 15000 + f;
    h.SpeedMax = 0.75f;
    h.PressureProMeterMax = 150 + f;
    h.TubeSizeMinimum = qint16(15 + seed);
    h.ConnectionName0 = QStringLiteral("$N-E%1").arg(seed);
    h.ConnectionName1 = QStringLiteral("$N-V%1").arg(seed);
}

// The hours and compass directions carry their own index: hour 3 holds 30 and 3, and the
// corrections rise from 0.25 to 0.9375 in steps of 0.0625, which a float holds exactly.
inline TMeteorologyData Day(int month, int day, float temp)
{
    TMeteorologyData d;
    d.Month = qint16(month);
    d.Day = qint16(day);
    d.AvarageTemp = temp;
    for (int h = 0; h < 24; ++h)
        d.Hours[size_t(h)] = {float(10 * h), float(h)};
    for (int k = 0; k < 12; ++k)
        d.CompassCorrection[size_t(k)] = 0.25f + 0.0625f * float(k);
    return d;
}

// Options with every stored field away from its default, in values that five
// significant digits hold exactly.
inline TProjektOptions ChangedOptions()
{
    // These program defaults differ from the norm 6 and limit 1 set on Energetic below, so a value
    // taken from the defaults can be told from a stored one.
    ProjektOptionsProgramDefaults d;
    d.EPBDCalculationNorm = 8;
    d.EPBDCalculationLimit = 2;
    TProjektOptions o(d);
    // The braced lists here and below fill members by position, so a member added or moved in one
    // of these structures shifts the values behind it, often without a compile error.
    o.Panel = {-5, 21, 85, 55, 120, 0.5f};
    o.Building = {45, 2, 0, 1, 3.1f, 2.6f};
    o.Heating = {-13, 22, 0.9f, 1, 2, 25, 0.6f, 0, 1, 11.5f, 0, 4, 0.05f, 1.1f, 1.2f, 1.15f, 1, 0.4f};
    o.Cooling = {25, 0};
    o.Meteorology.UserDefined = 1;
    o.Meteorology.Name = QStringLiteral("Saját nyári nap");
    for (int h = 0; h < 24; ++h) {
        o.Meteorology.te[size_t(h)] = 20 + 0.5f * float(h);
        o.Meteorology.Sun[size_t(h)] = {float(h * 15), float(90 - h), float(h * 30), 1, 2, 3, float(h)};
    }
    // Stays behind the loop, so that it runs on the final hourly temperatures, 20 to 31.5.
    o.UpdateMeteorologyTempOffset();
    o.Energetic.UserDefined = 1;
    o.Energetic.Name = QStringLiteral("Debrecen");
    o.Energetic.Latitude = 47.5f;
    o.Energetic.Days = {Day(1, 15, -2.5f), Day(7, 15, 22.25f)};
    o.Energetic.IDiffFactor = 0.75f;
    o.Energetic.EPBDCalculationNorm = 6;
    o.Energetic.EPBDCalculationLimit = 1;
    o.Energetic.EPBDCalculationLimit2023 = 3;
    o.Energetic.SunInSus = 0;
    o.Energetic.CoolingInSus = 1;
    o.Energetic.EPBDSimpleCalcFlags = 3;
    o.Energetic.DistrictHeating = {1, 1.2f, 0.25f, 300};
    o.Energetic.DistrictCooling = {1, 0.9f, 0.5f, 120};
    o.Radiator.Nearest = 0;
    o.Radiator.CorrectionFactor = 1.25f;
    o.Radiator.TubeLength = 2.5f;
    o.Radiator.PowerRequestPlus = 15;
    o.FloorHeating = {-10, 0.75f, 250, {}, 16, 19, 30, 10, 0, 25};
    o.OneTubeRound = {0, 1.5f, QStringLiteral("Radiátor 22"), QStringLiteral("Lapradiátor"), {}};
    o.Consumer.CoolingForwardTemperature = 7;
    o.Consumer.CoolingBackwardTemperature = 13;
    o.HeatChanger.CoolingForwardTemperature = 8;
    o.HeatChanger.CoolingBackwardTemperature = 14;
    // The seed is k + 1, so the first kind gets seed 1 and no two kinds get the same names or
    // temperatures.
    for (int k = 0; k < HydraulicOptionsKindCount; ++k)
        Change(o.Hydraulic(HydraulicOptionsKind(k)), k + 1);
    o.Point.PointFlags = 5;
    o.Point.PointZeta = {0.3f, 0.15f, 2.5f, 0.25f, 1.75f, 1.25f, 0.6f, 1.1f};
    o.Point.PointRule = {{0, QStringLiteral("Könyök"), QStringLiteral("Acél"), QStringLiteral("Szűkítő")},
                         {4, QStringLiteral("Osztó"), QString(), QStringLiteral("")}};
    o.Romanian = {-4, 1.5f, 12, 0.5f, 0, 2, 1.5f, 0.9f, 4};
    for (TEnergySourceData &e : o.EnergySources) {
        e.CO2Factor = 100 + float(e.Type);
        e.esus = 0.5f;
        // A source whose price unit is 2 gets the price 0; the others get 3.6 times a whole
        // number, for example 54 for type 5.
        e.Price = GetEnergyPriceUnit(e.Type) == 2 ? 0 : 3.6f * float(10 + e.Type);
        // The exchange forms carry no heating value for a source without one.
        e.HeatingFactor = GetHeatingValueUnit(e.Type) == 2 ? EnergySourceDefault(e.Type).HeatingFactor
                                                           : float(1000 + e.Type);
    }
    // A fixed text and not a generated one, so two calls give equal options.
    o.UUIDString = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    return o;
}
