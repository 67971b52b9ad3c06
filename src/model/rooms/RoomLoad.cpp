/*
 * Computes a room's heat balance in steps that build on each other. The constructor fixes the
 * temperatures and the air volume, AddBoundary sums the boundaries' loads, FinishHeating turns
 * those sums into coefficients and the heating load, AddHourly adds the gains, and Finish totals
 * each hour. All steps write into one result object, so their order matters, and FinishHeating,
 * which divides its sums in place, may run only once per object. The free functions hold formulas
 * and display texts that need no such state. CalculateRoomInto wraps a whole run so that a failure
 * leaves the earlier results alone.
 */
#include "RoomLoad.h"

#include "core/DebugFlags.h"
#include "core/FloatFormat.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "storage/ProjektOptions.h"

#include <QStringList>

#include <cmath>
#include <exception>

RoomProjectValues RoomProjectValues::From(const TProjektOptions &options)
{
    // The list fills the struct by position, so it must keep the order in which the fields are
    // declared.
    return {options.Heating.OutSideTemp, options.Heating.OutSideAverageTemp, options.Heating.ByEN12831 != 0};
}

float RoundHalfUp(double x)
{
    // Halves go up below zero too: 2.5 gives 3, but -2.5 gives -2.
    return float(std::floor(x + 0.5));
}

QString TransCoefficientsText(const std::array<float, 4> &coefficients)
{
    QStringList parts;
    for (float c : coefficients) {
        if (c == 0)
            parts << QStringLiteral("0");
        else if (c < 1000)
            parts << DisplayNumber(c, 4);
        else
            parts << DisplayFixed(c, 0);
    }
    return parts.join(QLatin1Char('+'));
}

QString InfiltrationText(const RoomLoadData &room, const RoomLoadResults &results)
{
    const auto fixed = [](float v) { return DisplayFixed(v, 0); };
    QString text = room.Isn50 == 0 ? QStringLiteral("0; ") : fixed(results.n50Power) + QStringLiteral("; ");
    // FiltBasePower is the load before FinishHeating merges n50 into it; FiltPower could show the
    // n50 part twice.
    if (FiltrationMode(room.Mode) == FiltrationMode::AirFlow)
        text += QStringLiteral("0; ") + fixed(results.FiltBasePower);
    else
        text += fixed(results.FiltBasePower) + QStringLiteral("; 0");
    return text;
}

QString ProjectOutsideTempEntry(const TProjektOptions *options, const QString &unit)
{
    const float temperature = options ? options->Heating.OutSideTemp : RoomLoadData().OutSideTemp;
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TOUTPROJECT")),
                      {UserFloatToStrF(temperature, ffGeneral, 5, 0) + unit});
}

float RoomOutsideTemp(const RoomLoadData &room, const RoomProjectValues &project)
{
    return room.IsOutSideTempVariable ? project.OutSideTemp : room.OutSideTemp;
}

float RoomInflowAirTemp(const RoomLoadData &room, const RoomProjectValues &project)
{
    // The correction wins over the other two settings. With 20 inside, -15 outside and a factor of
    // 0.2 the air enters at 20 - 35 * 0.2 = 13; a factor of 1 gives the outside temperature.
    if (room.IsAirTempCorr)
        return room.Temp + (project.OutSideTemp - room.Temp) * room.AirTempCorr;
    return room.IsAirTempVariable ? project.OutSideTemp : room.AirTemp;
}

double RoomAirVolume(const RoomLoadData &room, float calculatedVolume, float calculatedCeilingVolume)
{
    // A given volume of 0 means that none was given. An area of 20 with a ceiling height of 2.5
    // yields 50, and the room volume is then not looked at.
    const double underCeiling =
        std::abs(room.GivedCeilingVolume) > 0 ? room.GivedCeilingVolume : calculatedCeilingVolume;
    if (underCeiling != 0)
        return underCeiling;
    return std::abs(room.GivedVolume) > 0 ? room.GivedVolume : calculatedVolume;
}

double FiltrationAirFlow(const RoomLoadData &room, double airVolume)
{
    switch (FiltrationMode(room.Mode)) {
    case FiltrationMode::AirChange:
        return airVolume * room.AirChangeFact;
    case FiltrationMode::Persons:
        return double(room.NumOfMens) * room.Portion;
    case FiltrationMode::AirFlow:
        return room.AirVolume;
    default:
        return 0;
    }
}

float N50InfiltrationLoad(double deltaT, double airVolume, float n50, float e, float epsilon)
{
    // For 50 m3, n50 of 4, e of 0.03 and epsilon of 1 the flow is 12 m3/h; at 35 K that is 12 * 35
    // * 0.34 = 142.8, rounded to 143 W.
    return RoundHalfUp(deltaT * (airVolume * 2 * n50 * e * epsilon) * 1.224 / 3.6);
}

float UncoveredHeatLoad(float power, float radiators, float floorHeating, float floorCorrection, float oneTube)
{
    float v = power - radiators;
    v -= floorHeating;
    v -= floorCorrection;
    v -= oneTube;
    return RoundHalfUp(v);
}

float RoomLoadResults::GetSumOf4() const
{
    // In W/K only once FinishHeating has divided the entries; until then they are sums in W.
    return TransCoefficients[0] + TransCoefficients[1] + TransCoefficients[2] + TransCoefficients[3];
}

qint16 RoomLoadResults::GetPeakCoolingHour() const
{
    // Column 7 is filled by Finish, so the peak has a meaning only after it. The strict comparison
    // keeps the earlier of two equal hours.
    qint16 best = 0;
    for (qint16 h = 1; h < 24; ++h)
        if (SumValues[h][7] > SumValues[best][7])
            best = h;
    return best;
}

RoomLoadCalculation::RoomLoadCalculation(const RoomLoadData &room, const RoomProjectValues &project, bool solarSums)
    : m_room(room), m_project(project), m_solarSums(solarSums)
{
    m_results.CalculatedVolume = room.Area * room.Height;
    m_results.CalculatedCeilingVolume = room.Area * room.CeilingHeight;
    m_outsideTemp = RoomOutsideTemp(room, project);
    m_deltaT = room.Temp - m_outsideTemp;
    // With 20 inside, an average of 10 and -15 outside this is 10 / 35, about 0.29. Without a
    // temperature difference it stays at 1 to avoid dividing by zero.
    m_results.Earthfg2 = m_deltaT == 0 ? 1.0f : (room.Temp - project.OutSideAverageTemp) / m_deltaT;
    m_airVolume = RoomAirVolume(room, m_results.CalculatedVolume, m_results.CalculatedCeilingVolume);
}

void RoomLoadCalculation::AddBoundary(const BoundaryShare &share)
{
    // Both checks come before the first addition, so a rejected share leaves the sums as they
    // were.
    if (share.Category < 0 || share.Category > 3)
        throw Exception(QStringLiteral("A boundary has the loss category %1, not one of 0 to 3").arg(share.Category));
    if (share.HourlyColumn < 0 || share.HourlyColumn > 1)
        throw Exception(QStringLiteral("A boundary adds to the hourly column %1, not 0 or 1").arg(share.HourlyColumn));
    RoomLoadResults &r = m_results;
    r.TransCoefficients[share.Category] += share.HeatingPower;
    r.TransPower += share.TransPower;
    r.SunShinePower += share.SunShinePower;
    r.OutsideSurface += share.OutsideSurface;
    r.CalculatedMass += share.Mass;
    r.CalculatedHeatMass += share.HeatMass;
    r.CalculatedHeatCapacity += share.HeatCapacity;
    r.EnergeticValue += share.EnergeticValue;
    for (int h = 0; h < 24; ++h)
        r.SumValues[h][share.HourlyColumn] += share.Hourly[h];
    if (m_solarSums)
        for (int i = 0; i < 5; ++i)
            r.Solar[i] += share.Solar[i];
}

void RoomLoadCalculation::FinishHeating()
{
    RoomLoadResults &r = m_results;
    const RoomLoadData &room = m_room;
    // From W to W/K: 350 W at 35 K becomes 10. Differences of 0.1 K or less give 0 instead of a
    // huge quotient.
    for (float &c : r.TransCoefficients)
        c = std::abs(m_deltaT) > 0.1f ? c / m_deltaT : 0.0f;

    r.n50Power = 0;
    if (room.Isn50 != 0)
        r.n50Power = N50InfiltrationLoad(m_deltaT, m_airVolume, room.n50, room.n50eFactor, room.n50Epsilon);

    // Filtration uses the temperature of the entering air, which may differ from the outside
    // temperature behind m_deltaT.
    const float d = room.Temp - RoomInflowAirTemp(room, m_project);
    double filt = 0;
    switch (FiltrationMode(room.Mode)) {
    case FiltrationMode::AirChange:
        filt = d * (m_airVolume * room.AirChangeFact) * 1.224 / 3.6;
        break;
    case FiltrationMode::Persons:
        filt = d * (double(room.NumOfMens) * room.Portion) * 1.224 / 3.6;
        break;
    case FiltrationMode::AirFlow:
        filt = 1.224 * (double(d) * room.AirVolume) / 3.6;
        break;
    case FiltrationMode::GivenLoad:
        filt = room.FiltrationPower;
        break;
    default:
        break;
    }
    // The additional infiltration comes on top in every mode, the given load included, and enters
    // at the project's outside temperature even when the inflow air is corrected.
    if (room.PlusInfiltration)
        filt += m_airVolume * room.PlusAirChangeFact * (room.Temp - m_project.OutSideTemp) * 1.224 / 3.6;
    r.FiltPower = float(filt);
    r.FiltBasePower = r.FiltPower;
    // With a given air flow the two loads add up, otherwise the larger one counts: n50 of 300 W
    // and filtration of 500 W give 800 W in mode 2 and 500 W in the others.
    if (m_project.ByEN12831 && room.Isn50 != 0) {
        if (FiltrationMode(room.Mode) == FiltrationMode::AirFlow) {
            if (r.n50Power > 0)
                r.FiltPower = r.n50Power + r.FiltBasePower;
        } else if (r.n50Power > r.FiltPower) {
            r.FiltPower = r.n50Power;
        }
    }

    // Rounded before they are summed, so the total agrees with the rounded parts: 100.4 and 200.4
    // make 300, not 301.
    r.TransPower = RoundHalfUp(r.TransPower);
    r.SunShinePower = RoundHalfUp(r.SunShinePower);
    r.FiltPower = RoundHalfUp(r.FiltPower);
    r.Power = r.TransPower + r.FiltPower - room.InternalSource;
    if (room.SunShineFlag)
        r.Power -= r.SunShinePower;

    r.TotalMass = room.PlusMass * 1000 + r.CalculatedMass;
    r.TotalHeatMass = room.PlusHeatMass * 1000 + r.CalculatedHeatMass;
    r.TotalHeatCapacity = room.PlusHeatCapacity * 1000 + r.CalculatedHeatCapacity;
    r.EnergeticValue = room.Temp != m_outsideTemp ? r.EnergeticValue / (room.Temp - m_outsideTemp) : 0.0f;
}

void RoomLoadCalculation::AddHourly(const std::array<float, 24> &values, int column)
{
    // Column 7 is refused because Finish overwrites it with the total.
    if (column < 0 || column > 6)
        throw Exception(QStringLiteral("An hourly load goes into column %1, not one of 0 to 6").arg(column));
    for (int h = 0; h < 24; ++h)
        m_results.SumValues[h][column] += values[h];
}

const RoomLoadResults &RoomLoadCalculation::Finish()
{
    for (auto &row : m_results.SumValues) {
        // Cleared first, so calling Finish again does not add the old total.
        row[7] = 0;
        for (int k = 0; k < 7; ++k)
            row[7] += row[k];
    }
    return m_results;
}

void MarkRoomCalculation(const QString &groupPath, const QString &name)
{
    LogCalculationTime(QStringLiteral("Room::Calculate ") + groupPath + QLatin1Char('\\') + name, false);
}

RoomCalcStatus CalculateRoomInto(RoomLoadResults &stored, const std::function<RoomLoadResults()> &calculate)
{
    try {
        // Calculated into a separate object, so an exception leaves before anything is stored.
        // Exceptions of types not caught below pass on to the caller.
        const RoomLoadResults fresh = calculate();
        stored = fresh;
        return {};
    } catch (const Exception &e) {
        return {true, e.Text()};
    } catch (const std::exception &e) {
        return {true, QString::fromUtf8(e.what())};
    }
}
