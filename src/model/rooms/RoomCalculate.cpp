/*
 * Calculates a room's heating load and hourly cooling table on a copy of the room. Boundaries and
 * gains each work out their share, the shares are fed to a RoomLoadCalculation, and its results
 * are written back to the copy, which replaces the room only on success. Boundaries get their
 * hourly sun values through RoomSunPower. Passing a radiation cache is what switches the solar
 * sums on.
 */
#include "RoomCalculate.h"

#include "model/rooms/Room.h"
#include "model/rooms/sun/SunPower.h"

#include "climate/Covering.h"
#include "climate/SolarGeometry.h"
#include "storage/ProjektOptions.h"

// Adds the three irradiance parts of the sun model hour by hour, for a bare plane without any
// covering.
std::array<float, 24> RoomSunPower::PlaneIrradiance(qint16 compass, qint16 gradient, qint16 pollution) const
{
    const SunPower sun(compass, gradient, pollution, m_options);
    std::array<float, 24> total{};
    for (int h = 0; h < 24; ++h)
        total[h] = sun.IDir[h] + sun.IDiff0[h] + sun.IDiffi[h];
    return total;
}

// The steps build on each other inside the SunPower object: the gain is calculated with the
// covering, then reduced for the variant, then read from ISRGbyZ. The covering is handed over by
// pointer and lives until the function returns.
std::array<float, 24> RoomSunPower::GlazingGain(const Boundary &boundary, qint16 pollution, int variant) const
{
    SunPower sun(boundary.Compass, boundary.Gradient, pollution, m_options);
    const ENISO52010Covering covering(boundary.GetCoveringSource());
    sun.CalcISRG(ENISO52010Plane(boundary.Compass, boundary.Gradient), &covering, boundary.GetCoveringFactor());
    sun.CalcISRGReduction(variant);
    return sun.ISRGbyZ;
}

// Takes the inputs by value, so later changes to the room do not reach the calculation built from
// them.
RoomLoadData RoomLoadDataOf(const Room &room)
{
    const RoomHeatingData &h = room.Heating;
    RoomLoadData d;
    d.Area = room.Area;
    d.Height = room.Height;
    d.CeilingHeight = room.CeilingHeight;
    d.GivedVolume = room.GivedVolume;
    d.GivedCeilingVolume = room.GivedCeilingVolume;
    d.Temp = h.Temp;
    d.OutSideTemp = h.OutSideTemp;
    d.IsOutSideTempVariable = h.IsOutSideTempVariable;
    d.SunShineFlag = h.SunShineFlag;
    d.InternalSource = h.InternalSource;
    d.Mode = h.Filtration.Mode;
    d.NumOfMens = h.Filtration.NumOfMens;
    d.Portion = h.Filtration.Portion;
    d.AirChangeFact = h.Filtration.AirChangeFact;
    d.IsAirTempVariable = h.Filtration.IsAirTempVariable;
    d.AirTemp = h.Filtration.AirTemp;
    d.AirVolume = h.Filtration.AirVolume;
    d.FiltrationPower = h.Filtration.Power;
    d.IsAirTempCorr = h.IsAirTempCorr;
    d.AirTempCorr = h.AirTempCorr;
    d.Isn50 = h.Isn50;
    d.n50 = h.n50;
    d.n50eFactor = h.n50eFactor;
    d.n50Epsilon = h.n50Epsilon;
    d.PlusInfiltration = h.PlusInfiltration;
    d.PlusAirChangeFact = h.PlusAirChangeFact;
    d.PlusMass = room.PlusMass;
    d.PlusHeatMass = room.PlusHeatMass;
    d.PlusHeatCapacity = room.PlusHeatCapacity;
    return d;
}

namespace {

RoomLoadResults RunRoomCalculation(Room &work, const TProjektOptions *options, BoundaryRadiationCache *radiation)
{
    const bool solarSums = radiation != nullptr;
    // Without project options the default project values are used.
    const RoomProjectValues project = options ? RoomProjectValues::From(*options) : RoomProjectValues{};
    // The boundaries add to the room's own totals further down, so these must be cleared before
    // the loop or an earlier run would be counted again.
    work.ClearResults(solarSums);
    RoomLoadCalculation calc(RoomLoadDataOf(work), project, solarSums);
    work.CalculatedVolume = calc.Results().CalculatedVolume;
    work.CalculatedCeilingVolume = calc.Results().CalculatedCeilingVolume;
    // The boundaries read the ground factor.
    work.Heating.Earthfg2 = calc.GetEarthfg2();

    const RoomSunPower sun(options);
    const BoundaryCalcContext context{options, &sun, radiation};
    for (Boundary &b : work.Boundaries) {
        // Must come before the share is filled, since the share reads the fields this call sets.
        // The call also adds to the copied room, which is why the room is passed along.
        b.Calculate(work, context);
        BoundaryShare share;
        share.Category = b.GetLossClass();
        share.HeatingPower = b.HeatingPower;
        share.Solar = {b.FISRG, b.FISRGSum, b.FISRGSummer, b.FISRGMin, b.FISRGSumMin};
        calc.AddBoundary(share);
    }
    // What the boundaries added to the room itself.
    BoundaryShare sums;
    // The calculation holds its own data and does not see what was added to the room, so those
    // totals are handed over as one more share. The shares in the loop leave these fields at their
    // defaults, so nothing is counted twice.
    sums.TransPower = work.Heating.TransPower;
    sums.SunShinePower = work.Heating.SunShinePower;
    sums.OutsideSurface = work.OutsideSurface;
    sums.Mass = work.CalculatedMass;
    sums.HeatMass = work.CalculatedHeatMass;
    sums.HeatCapacity = work.CalculatedHeatCapacity;
    sums.EnergeticValue = work.EnergeticValue;
    for (int h = 0; h < 24; ++h)
        sums.Hourly[h] = work.SumValues[h][Room::ConductionColumn];
    calc.AddBoundary(sums);
    // A share carries one hourly column, so glazing needs a share of its own beside the conduction
    // values.
    BoundaryShare glazing;
    glazing.HourlyColumn = Room::GlazingColumn;
    for (int h = 0; h < 24; ++h)
        glazing.Hourly[h] = work.SumValues[h][Room::GlazingColumn];
    calc.AddBoundary(glazing);
    // Heating is closed once all boundary shares are in; the gains that follow add hourly cooling
    // values only.
    calc.FinishHeating();

    const float volume = float(calc.GetAirVolume());
    // Each gain fills its Hourly values first and then has them added to the column of its kind.
    // The kinds differ in what they need: occupants the cooling temperature, lighting the wall
    // mass mode, air gains the volume, cooling temperature and options.
    for (ManPower &g : work.Occupants) {
        g.CalculateHourly(work.CoolingTemp);
        calc.AddHourly(g.Hourly, Room::OccupantsColumn);
    }
    for (LightingPower &g : work.Lighting) {
        g.CalculateHourly(work.WallMassMode);
        calc.AddHourly(g.Hourly, Room::LightingColumn);
    }
    for (AirPower &g : work.Air) {
        g.CalculateHourly(volume, work.CoolingTemp, options);
        calc.AddHourly(g.Hourly, Room::AirColumn);
    }
    for (TransportPower &g : work.Goods) {
        g.CalculateHourly();
        calc.AddHourly(g.Hourly, Room::GoodsColumn);
    }
    for (OtherCoolingPower &g : work.Other) {
        g.CalculateHourly();
        calc.AddHourly(g.Hourly, Room::OtherColumn);
    }
    return calc.Finish();
}

void StoreResults(Room &room, const RoomLoadResults &r, bool solarSums)
{
    room.CalculatedVolume = r.CalculatedVolume;
    room.CalculatedCeilingVolume = r.CalculatedCeilingVolume;
    room.Heating.Earthfg2 = r.Earthfg2;
    room.Heating.TransferByKind = r.TransCoefficients;
    room.Heating.n50Power = r.n50Power;
    room.Heating.FiltBasePower = r.FiltBasePower;
    room.Heating.FiltPower = r.FiltPower;
    room.Heating.TransPower = r.TransPower;
    room.Heating.SunShinePower = r.SunShinePower;
    room.Heating.Power = r.Power;
    room.OutsideSurface = r.OutsideSurface;
    room.CalculatedMass = r.CalculatedMass;
    room.TotalMass = r.TotalMass;
    room.CalculatedHeatMass = r.CalculatedHeatMass;
    room.TotalHeatMass = r.TotalHeatMass;
    room.CalculatedHeatCapacity = r.CalculatedHeatCapacity;
    room.TotalHeatCapacity = r.TotalHeatCapacity;
    room.EnergeticValue = r.EnergeticValue;
    // Without a radiation cache the solar sums are not calculated, so the room's fields are not
    // overwritten here.
    if (solarSums) {
        room.FISRG = r.Solar[0];
        room.FISRGSum = r.Solar[1];
        room.FISRGSummer = r.Solar[2];
        room.FISRGMin = r.Solar[3];
        room.FISRGSumMin = r.Solar[4];
    }
    room.SumValues = r.SumValues;
    room.PeakCoolingHour = r.GetPeakCoolingHour();
}

} // namespace

RoomCalcStatus CalculateRoom(Room &room, const TProjektOptions *options, BoundaryRadiationCache *radiation)
{
    MarkRoomCalculation(room.GetPath(), room.GetName());
    // All changes go to this copy, so a run that stops halfway leaves no mixture of old and new
    // values in the room.
    Room work(room);
    // Only fills the output parameter; the results that count are stored in the copy inside the
    // callback.
    RoomLoadResults ignored;
    RoomCalcStatus status = CalculateRoomInto(ignored, [&] {
        const RoomLoadResults r = RunRoomCalculation(work, options, radiation);
        StoreResults(work, r, radiation != nullptr);
        return r;
    });
    // The copy is moved in whole, so the boundaries and gains arrive with their new results as
    // well as the totals.
    if (!status.Failed)
        room = std::move(work);
    return status;
}
