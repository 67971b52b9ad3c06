// The ventilation system's calculation: air flows for the building's heat
// balance, the fan, duct, frost-protection and generator energies under the
// 2006 rules and the monthly zone steps of the 2023 rules.
#include "AiringEnergyItem.h"

#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "climate/ENISO52010.h"
#include "model/buildings/EnergyBuilding.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

constexpr int AiringMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int AiringNorm(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

bool AiringClimateLoaded(const ENISO52010 *climate, const TProjektOptions *options)
{
    return climate && climate->GetMonthlyOutdoorTemperature(0, options).has_value();
}

float AiringOutdoor(const ENISO52010 &climate, int month, const TProjektOptions *options)
{
    return climate.GetMonthlyOutdoorTemperature(month, options).value_or(0.0f);
}

} // namespace

float TAiringEnergyItem::GetMechanicalShare() const
{
    return ((RecuperationFlags & HeatRecovery) ? RecuperUsingRate : 0.0f) +
           ((RecuperationFlags & AirHeating) ? AirHeatingUsingRate : 0.0f);
}

float TAiringEnergyItem::GetRecoveryShare() const
{
    if (!(RecuperationFlags & HeatRecovery))
        return 0;
    return RecuperUsingRate + ((RecuperationFlags & AirHeating) ? AirHeatingUsingRate : 0.0f);
}

float TAiringEnergyItem::GetHeatingShare() const
{
    return (RecuperationFlags & AirHeating) ? AirHeatingUsingRate : 0.0f;
}

void TAiringEnergyItem::PrepareAirVolume(float heatedArea, float volume, float roomTemperature,
                                         const EnergyBuilding &building)
{
    Volume = volume;
    if (SystemArea > 0 && heatedArea > 0)
        Volume = SystemArea / heatedArea * volume;
    float area = 0, servedVolume = 0;
    if (GetAreas(area, servedVolume, building))
        Volume = servedVolume;
    if (AirVolumeLTBaseGived)
        AirChangeFactLT = Volume > 0 ? AirVolumeLTBase / Volume : 0.0f;
    else
        AirVolumeLTBase = AirChangeFactLT * Volume;
    AirVolumeInf = AirChangeFactInf * Volume;
    const float d = GetMechanicalShare();
    const float e = GetRecoveryShare();
    const float f = GetHeatingShare();
    const float eta = RecoveryEfficiency();
    AirVolumeLTAvg = AirVolumeLTBase * d;
    AirVolumeInfAvg = (1 - d) * AirVolumeInf;
    AirVolumeHeatLoss = (1 - d) * AirVolumeInf + (1 - eta) * AirVolumeLTBase * (d - f);
    AirVolumeDesign = (1 - d) * AirVolumeInf + (d - eta * e) * AirVolumeLTBase;
    SupplyAirRoomLoad = 0.35f * AirVolumeLTBase * (roomTemperature - HeatedAirTemp) * f;
    AirHeatingLoad = 0.35f * AirVolumeLTBase * (HeatedAirTemp - 4) * f;
    if (e > 0)
        AirHeatingLoad *= 1 - eta;
    AirCoolingLoad = 0;
    FrostProtectionEnergy = 0;
}

bool TAiringEnergyItem::PrepareOperation(float seasonHours, float defaultArea, const EnergyBuilding &building,
                                         const TProjektOptions *options, const ENISO52010 *climate)
{
    Z = seasonHours;
    float area = 0, volume = 0;
    if (GetAreas(area, volume, building))
        SystemArea = area;
    Area = SystemArea > 0 ? SystemArea : defaultArea;
    return CalculateEnergy(0x0fff, GetHeatingShare() * seasonHours, 0, volume, options, climate);
}

QStringList TAiringEnergyItem::CheckOperation(const EnergyBuilding &building) const
{
    QStringList warnings;
    if (GetFanHours(Z) > 8760)
        warnings << Languages().TextOrKey(QStringLiteral("IDS_WORKINGHOURSERROR"));
    QString limit;
    const TProgramOptions *program = Program().ProgramOptions;
    if (Mode == 1 && !building.CheckSystemLimit(AirChangeFactLT, AirChangeFactInf, limit) &&
        !(program && program->NoAirchangefactorWarning))
        warnings << Languages().TextOrKey(QStringLiteral("IDS_AIRCHANGEMINIMIMERROR")) + QStringLiteral(" (") + limit +
                        QLatin1Char(')');
    return warnings;
}

bool TAiringEnergyItem::CalculateForZone(float airHeatingEnergy, float airCoolingEnergy, qint16 heatingMonths,
                                         float hH, float hC, float hT, float systemArea, float area,
                                         float frostAirFlow, const TProjektOptions *options,
                                         const ENISO52010 *climate)
{
    Z = 0;
    if (WorkingSeasons & HeatingSeason) {
        Z += hH;
    } else {
        hT += hH;
        hH = 0;
    }
    if (WorkingSeasons & CoolingSeason) {
        Z += hC;
    } else {
        hT += hC;
        hC = 0;
    }
    if (WorkingSeasons & TransitionSeason)
        Z += hT;
    AirHeatingLoad = airHeatingEnergy;
    AirCoolingLoad = airCoolingEnergy;
    SystemArea = systemArea;
    Area = area;
    return CalculateEnergy(heatingMonths, hH, hC, frostAirFlow, options, climate);
}

bool TAiringEnergyItem::CalculateEnergy(qint16 months, float heatingHours, float coolingHours, float frostAirFlow,
                                        const TProjektOptions *options, const ENISO52010 *climate)
{
    const int norm = AiringNorm(options);
    SpecificPrimerEnergy = 0;
    Sus = 0;
    FrostProtectionEnergy = 0;
    EnergyConsumptions.Clear();
    const double a = TotalArea > 0 ? TotalArea : Area;

    float hShare = 0, hCe = 0, hq = 0, hw = 0;
    for (TStokerItem &s : Heaters)
        s.Accumulate(Mode, a, hShare, hCe, hq, hw, norm, options);
    if (hShare > 0 && std::fabs(1 - hShare) > 0.0001f)
        return false;
    float cShare = 0, cCe = 0, cq = 0, cw = 0;
    const bool cooling = Mode >= 1 && (RecuperationFlags & AirCooling);
    if (cooling) {
        for (TStokerItem &s : Coolers)
            s.Accumulate(Mode, a, cShare, cCe, cq, cw, norm, options);
        if (cShare > 0 && std::fabs(1 - cShare) > 0.0001f)
            return false;
    }

    AirCanalHeatingLosses = 0;
    AirCanalCoolingLosses = 0;
    for (TAirCanal &c : AirCanals) {
        c.Calculate(heatingHours, coolingHours);
        AirCanalHeatingLosses += c.HeatLossProYear;
        AirCanalCoolingLosses += c.HeatLossProYearSummer;
    }

    float t = 0;
    if (Mode >= 1) {
        t = Z;
        if ((RecuperationFlags & SoilCollectorPreheating) && climate)
            SoilCollector.Calculate(AirVolumeLTBase, *climate, options);
    } else {
        t = GetFanHours(Z);
    }
    if (!(UserFlags & UserFsz) && fszType >= 0)
        fsz = GetSystemLossFit(Mode, FszFamily, fszType, a);
    VentEnergy = VentEfficiency > 0 ? (AirVolumeLTBase + RecircledAirVolume) * dpVent / VentEfficiency / 36000 * t : 0.0f;
    const float eEl = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);

    float qh = 0, qc = 0;
    if (Mode >= 1) {
        const qint16 frostBits = HeatRecovery | FrostPreheating | ElectricFrostPreheating;
        if (AiringClimateLoaded(climate, options) && (RecuperationFlags & frostBits) == frostBits) {
            for (int m = 0; m < 12; ++m) {
                if (!(months & (1 << m)))
                    continue;
                const int hours = climate->GetColdHours(m).value_or(0);
                if (hours <= 0)
                    continue;
                const float mean = climate->GetColdHoursMeanTemperature(m).value_or(-4.0f);
                FrostProtectionEnergy += (-mean - 4) * (0.35f * frostAirFlow) * float(hours) * 0.001f;
            }
        }
        qh = (1 + fsz / 100) * AirHeatingLoad + AirCanalHeatingLosses - FrostProtectionEnergy;
        qc = (1 + fsz / 100) * AirCoolingLoad + AirCanalCoolingLosses;
        WFinal = hq * Z / 8760 * Area + VentEnergy + OtherEnergy + FrostProtectionEnergy;
    } else {
        const float ev = GetEnergySourceEsus(options, EnergySource::Electric, norm);
        const float f = GetHeatingShare();
        if (Area > 0) {
            const float heat = (1 + fsz / 100) * (Z / 1000 * AirHeatingLoad);
            SpecificPrimerEnergy =
                heat * hCe / Area + f * hq * eEl + (AirCanalHeatingLosses * hCe + (VentEnergy + OtherEnergy) * eEl) / Area;
            Sus = heat * hw / Area + f * hq * ev + (AirCanalHeatingLosses * hw + (VentEnergy + OtherEnergy) * ev) / Area;
        }
        qh = (1 + fsz / 100) * (Z / 1000 * AirHeatingLoad) + AirCanalHeatingLosses;
        qc = 0;
        WFinal = hq * f * Area + VentEnergy + OtherEnergy;
    }
    for (TStokerItem &s : Heaters)
        s.CalcConsumption(qh, EnergyConsumptions, norm);
    if (qc > 0)
        for (TStokerItem &s : Coolers)
            s.CalcConsumption(qc, EnergyConsumptions, norm);
    EnergyConsumptions.AddConsumption(EnergySource::Electric, WFinal, eEl);
    if (Mode >= 1) {
        PrepareConsumptionTable();
        if (RecuperatedHeat > 0) {
            EnergyConsumptions.AddConsumption(EnergySource::RecuperedEnergy, RecuperatedHeat, 1);
            EnergyConsumptions.AddTableItem(17, RecuperatedHeat, 1, 0);
        }
        for (const TStokerItem &s : Heaters)
            s.AddToTable(EnergyConsumptions);
        for (const TStokerItem &s : Coolers)
            s.AddToTable(EnergyConsumptions);
        EnergyConsumptions.SumTable(options, Area);
    }
    return true;
}

float TAiringEnergyItem::GetFanHours(float seasonHours) const
{
    switch (VentWorkingMode) {
    case 0:
        return GetMechanicalShare() * seasonHours;
    case 1:
        return VentWorkingTimeValue * 365;
    case 2:
        return VentWorkingTimeValue / 7 * 365;
    default:
        return VentWorkingTimeValue;
    }
}

float TAiringEnergyItem::GetFanPower() const
{
    return VentEfficiency > 0 ? dpVent * AirVolumeLTBase / VentEfficiency / 36 : 0.0f;
}

void TAiringEnergyItem::GetMonthlySupplyFactors(float ti, bool withRecovery, float factors[12], float &airChange,
                                                const ENISO52010 *climate, const TProjektOptions *options)
{
    float b = (RecuperationFlags & HeatRecovery) ? 1 - RecoveryEfficiency() : 1.0f;
    if (!withRecovery)
        b = 1;
    airChange = AirChangeFactLT;
    for (int m = 0; m < 12; ++m)
        factors[m] = b;
    if (!AiringClimateLoaded(climate, options) || !withRecovery)
        return;
    if (RecuperationFlags & SoilCollectorPreheating) {
        if (SoilCollector.Calculate(AirVolumeLTBase, *climate, options)) {
            for (int m = 0; m < 12; ++m) {
                const float te = AiringOutdoor(*climate, m, options);
                if (te == ti)
                    continue;
                const float sup = ti - (ti - SoilCollector.OutTemp[size_t(m)]) * b;
                factors[m] = (ti - sup) / (ti - te);
            }
            return;
        }
    }
    if ((RecuperationFlags & FrostPreheating) && b < 1) {
        for (int m = 0; m < 12; ++m) {
            const int hours = climate->GetColdHours(m).value_or(0);
            const float te = AiringOutdoor(*climate, m, options);
            if (hours <= 0 || te == ti)
                continue;
            const float x = float(hours) / (24.0f * float(AiringMonthDays[m]));
            const float sup = ti - b * (ti + 4);
            factors[m] = (ti - sup) * x / (ti - te) + b * (1 - x);
        }
    }
}

void TAiringEnergyItem::CalculateZoneMonths(TAiringCalcZone &zone, const float p[12], float zoneVolume,
                                            float systemVolume, float &airEnergy, const ENISO52010 *climate,
                                            const TProjektOptions *options)
{
    airEnergy = 0;
    if (!AiringClimateLoaded(climate, options))
        return;
    const bool heating = zone.ZoneKind() == TAiringCalcZone::HeatingZone;
    if (heating) {
        if (!(WorkingSeasons & HeatingSeason) || !(RecuperationFlags & AirHeating))
            return;
    } else if (zone.ZoneKind() == TAiringCalcZone::CoolingZone) {
        if (!(WorkingSeasons & CoolingSeason) || !(RecuperationFlags & AirCooling))
            return;
    } else {
        return;
    }
    const float r = systemVolume > 0 ? RecircledAirVolume * zoneVolume / systemVolume : 0.0f;
    const float ti = zone.IndoorTemperature();
    float factors[12];
    float n = 0;
    GetMonthlySupplyFactors(ti, heating, factors, n, climate, options);
    const float v = n * zoneVolume;
    RecuperatedHeat = 0;
    RefRecuperatedHeat = 0;
    for (int m = 0; m < 12; ++m) {
        const float open = zone.OpenNeed(m);
        if (open <= 0 || p[m] <= 0)
            continue;
        // kWh of one hour's W over the month.
        const float month = float(AiringMonthDays[m]) * 24 * 0.001f;
        const float te = AiringOutdoor(*climate, m, options);
        const float sup = ti - (ti - te) * factors[m];
        float q = 0;
        if (heating) {
            q = 0.35f * v * p[m] * (HeatedAirTemp - sup) * month;
            if (factors[m] < 1)
                RecuperatedHeat += (sup - te) * 0.35f * v * p[m] * month;
            // The recirculated air runs the whole month like the fresh air.
            if (r > 0 && HeatedAirTemp > ti)
                q += 0.35f * r * p[m] * (HeatedAirTemp - ti) * month;
        } else {
            q = 0.35f * v * p[m] * (sup - CooledAirTemp) * month;
            if (r > 0 && CooledAirTemp < ti)
                q += 0.35f * r * p[m] * (ti - CooledAirTemp) * month;
        }
        if (q > 0) {
            q = std::min(q, open);
            zone.Cover(m, q);
            airEnergy += q;
        }
    }
    if (heating) {
        for (int m = 0; m < 12; ++m) {
            if (zone.OpenRefNeed(m) <= 0 || p[m] <= 0)
                continue;
            const float te = AiringOutdoor(*climate, m, options);
            const float ref = ti - (ti - te) * 0.5f;
            if (ref - te > 0)
                RefRecuperatedHeat += 0.35f * v * p[m] * (ref - te) * float(AiringMonthDays[m]) * 24 * 0.001f;
        }
    }
    zone.AddYearCovered(airEnergy, 0);
}

bool TAiringEnergyItem::AddReferenceValues(float seasonHours, float &auxiliaryEnergy, float &ductLosses) const
{
    if (VentEfficiency > 0)
        auxiliaryEnergy += GetFanHours(seasonHours) * (dpVent * AirVolumeLTBase / VentEfficiency / 36000);
    auxiliaryEnergy += OtherEnergy;
    for (const TAirCanal &c : AirCanals) {
        TAirCanal copy = c;
        copy.Thickness = 20;
        copy.HeatingCond = 0.04f;
        copy.Calculate(GetHeatingShare() * seasonHours, 0);
        ductLosses += copy.HeatLossProYear;
    }
    return true;
}
