/*
 * Simulates a solar hot-water system over a weather series in steps of six minutes and condenses
 * it into yearly figures. Calculate checks the inputs, looks for an equal calculation in the
 * cache, loads the series and runs Simulate, which works down through SimulateDay to SimulateStep.
 * The steps share the zone temperatures of the tanks: a step takes off standing loss and draw-off,
 * adds sun and heater energy, and leaves the zones to the next step. Heater energy and unsatisfied
 * draw-off count against the solar fraction. The series, owner and log pointers are valid during
 * Simulate alone.
 */
#include "Collector.h"

#include "core/ClipboardStream.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "platform/Registry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Eta0 is the efficiency when the fluid is no warmer than the air; A1 and A2 take off the losses
// that grow linearly and with the square of the temperature difference.
struct CollectorTechnology {
    float Eta0, A1, A2;
};
// TechnologyIndex picks the row and is stored with the project, so the order of the rows is part
// of the stored form.
const CollectorTechnology CollectorTechnologies[4] = {
    {0.65f, 1.2f, 0.008f}, {0.801f, 2.61f, 0.008f}, {0.798f, 4.17f, 0.011f}, {0.75f, 6.0f, 0.02f}};

struct CollectorPump {
    double Exponent, Factor;
};
// The row is picked by PumpType, which is stored as well; the rows differ in the factor alone.
const CollectorPump CollectorPumps[3] = {{0.8, 15}, {0.8, 10}, {0.8, 5}};

// The days add up to 365, the divisor in Simulate. A 29 February in the series therefore enters
// the mean of February but gets no weight of its own.
const int CollectorDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double WaterHeat = 4.2;                 // kJ/(kg K)
// One kWh warms or cools 857 kg of water by 1 K; a litre counts as a kilogram throughout.
constexpr double LossCapacity = 3600.0 / 4.2;     // kg K per kWh
constexpr int CoilPieceLimit = 1000;

// Tanks, then per tank: solar coil start, zones; heater coil start, zones.
struct CollectorTypeRow {
    qint16 Tanks;
    qint16 Coils[3][4];
};
// A start of -1 with 0 zones means no coil. Row 0 has one tank with the solar coil in zones 0 to 2
// and the heater coil in zones 6 to 8. Start plus zones must not exceed 9, since HeatCoil indexes
// the zones without a check.
const CollectorTypeRow CollectorTypes[6] = {
    {1, {{0, 3, 6, 3}, {-1, 0, -1, 0}, {-1, 0, -1, 0}}},
    {1, {{0, 3, 0, 3}, {-1, 0, -1, 0}, {-1, 0, -1, 0}}},
    {2, {{0, 3, -1, 0}, {-1, 0, 0, 3}, {-1, 0, -1, 0}}},
    {2, {{0, 3, -1, 0}, {0, 3, 0, 3}, {-1, 0, -1, 0}}},
    {3, {{0, 3, -1, 0}, {0, 3, -1, 0}, {-1, 0, 0, 3}}},
    {3, {{0, 3, -1, 0}, {0, 3, -1, 0}, {0, 3, 0, 3}}},
};

} // namespace

TCollectorSystem::TCollectorSystem()
{
    for (TCollectorBuffer &b : Buffers)
        b.Zones.fill(WaterInTemp);
    SetType(0);
}

// An unknown type is kept in Type but gets the layout of row 0. Tank count and coils are
// overwritten, while volumes and temperature limits stay.
void TCollectorSystem::SetType(qint16 type)
{
    Type = type;
    const CollectorTypeRow &row = CollectorTypes[type >= 0 && type < 6 ? type : 0];
    NumOfBuffers = row.Tanks;
    for (int t = 0; t < 3; ++t) {
        Buffers[size_t(t)].SolarCoilStart = row.Coils[t][0];
        Buffers[size_t(t)].SolarCoilZones = row.Coils[t][1];
        Buffers[size_t(t)].HeaterCoilStart = row.Coils[t][2];
        Buffers[size_t(t)].HeaterCoilZones = row.Coils[t][3];
    }
    UpdateMinZoneVolume();
}

// The smallest active tank sets the largest piece of water DrawOff may move at once: 300 litres in
// nine zones give 33.3 litres. It has to be computed anew after a change of a volume or of the
// tank count.
void TCollectorSystem::UpdateMinZoneVolume()
{
    float smallest = Buffers[0].Volume;
    for (int t = 1; t < NumOfBuffers && t < 3; ++t)
        smallest = std::min(smallest, Buffers[size_t(t)].Volume);
    MinZoneVolume = smallest / 9;
}

void TCollectorSystem::ClearResults()
{
    MonthDays.fill(0);
    Results.fill(0);
    UnsatisfiedRequests = 0;
}

QString TCollectorSystem::CheckInputs() const
{
    // Written as a negated comparison so that a NaN is refused too; the volume test below does the
    // same. Cold water below the hot end limit keeps the temperature difference of a draw-off
    // positive.
    if (!(WaterInTemp < HotEndLimit))
        return Languages().TextOrKey(QStringLiteral("IDS_COLLECTORCHECK+0"))
            .arg(QString::number(HotEndLimit), QString::number(WaterInTemp));
    if (NumOfBuffers < 1 || NumOfBuffers > 3)
        return Languages().TextOrKey(QStringLiteral("IDS_COLLECTORCHECK+1")).arg(NumOfBuffers);
    for (int t = 0; t < NumOfBuffers; ++t)
        if (!(Buffers[size_t(t)].Volume > 0))
            return Languages().TextOrKey(QStringLiteral("IDS_COLLECTORCHECK+2")).arg(t + 1);
    return QString();
}

// The energy grows less than in proportion to the surface: with pump type 0 and a surface of 4 it
// is 15 * 4^0.8, about 45.5. An unknown pump type counts as type 0.
double TCollectorSystem::PumpEnergy(double surface) const
{
    const CollectorPump &p = CollectorPumps[PumpType >= 0 && PumpType < 3 ? PumpType : 0];
    return p.Factor * std::pow(surface, p.Exponent);
}

// Floats are compared exactly. Tanks beyond NumOfBuffers may differ, because they take no part in
// the simulation, and the coils need no test of their own since they follow Type.
bool TCollectorSystem::SameInput(const TCollectorSystem &o) const
{
    if (Type != o.Type || WaterInTemp != o.WaterInTemp || HeatingTempStartLimit != o.HeatingTempStartLimit ||
        HeatingTempStopLimit != o.HeatingTempStopLimit || HeaterForwardTemp != o.HeaterForwardTemp ||
        HeaterBackwardTemp != o.HeaterBackwardTemp || HeatingPower != o.HeatingPower || SystemLoss != o.SystemLoss ||
        PumpType != o.PumpType || NumOfBuffers != o.NumOfBuffers || !(Profile == o.Profile))
        return false;
    for (int t = 0; t < NumOfBuffers && t < 3; ++t) {
        const TCollectorBuffer &a = Buffers[size_t(t)], &b = o.Buffers[size_t(t)];
        if (a.dt != b.dt || a.TMax != b.TMax || a.Volume != b.Volume)
            return false;
    }
    return true;
}

// Meant for two systems that SameInput found equal: the zones are copied for the tanks of this
// system, so both need the same tank count.
void TCollectorSystem::CopyResults(const TCollectorSystem &o)
{
    for (int t = 0; t < NumOfBuffers && t < 3; ++t)
        Buffers[size_t(t)].Zones = o.Buffers[size_t(t)].Zones;
    Results = o.Results;
    MonthDays = o.MonthDays;
    UnsatisfiedRequests = o.UnsatisfiedRequests;
}

float TCollectorSystem::Simulate(const TCollectorMetData &series, const TCollector &owner)
{
    m_series = &series;
    m_owner = &owner;
    // A profile that cannot be normalised ends the run with a message and a solar fraction of 0.
    // Both pointers are reset here as well, so that none is left behind.
    if (!Profile.Normalize()) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_NOUSINGPROFILEERROR")), MB_ICONEXCLAMATION);
        m_series = nullptr;
        m_owner = nullptr;
        return 0;
    }
    UpdateMinZoneVolume();
    for (TCollectorBuffer &b : Buffers)
        b.Zones.fill(WaterInTemp);
    // Up to 30 days are run ahead to bring the tanks from cold water to a plausible state.
    // ClearResults then drops the sums of these days but leaves the zone temperatures, with which
    // the real run starts at day 0 again.
    const int n = int(series.Days.size());
    for (int d = 0; d < std::min(n, 30); ++d)
        SimulateDay(d);
    ClearResults();
    // The buffer log: a spreadsheet on the clipboard, hour by hour, or step
    // by step on the days of "DebugDays".
    std::unique_ptr<TClipboardStream> log;
    // The log is opened after the run-ahead, so those days do not appear in it; m_log being null
    // is what turns logging off in the steps.
    if (IsDebugFlagSet(QStringLiteral("BufferLog"))) {
        log = std::make_unique<TClipboardStream>();
        log->ClearExcelCells();
        m_log = log.get();
        m_logRows = 0;
        DebugDays.clear();
        TRegistry reg;
        if (OpenProductRegistryKey(reg)) {
            if (const std::optional<QString> days = reg.ReadString(QStringLiteral("DebugDays"))) {
                for (const QString &piece : days->split(QLatin1Char(','))) {
                    qint32 day = 0;
                    // The list ends at the first piece that is no number: "10, 20, x, 30" gives
                    // days 10 and 20. An empty list makes SimulateDay use its default days.
                    if (!TryStrToInt(piece.trimmed(), day))
                        break;
                    DebugDays.push_back(day);
                }
            }
        }
    }
    for (int d = 0; d < n; ++d)
        SimulateDay(d);
    if (log) {
        // A failing clipboard must not cost the simulation its result, so the error goes to the
        // debug log.
        try {
            log->Flush(0);
        } catch (const Exception &e) {
            WriteDebugLog(e.Text(), QStringLiteral("BufferLog"));
        }
        m_log = nullptr;
    }
    double total = 0;
    // Results holds sums of daily fractions until here and monthly means afterwards. The means are
    // weighted by calendar days, so a month covered by several years counts once. A month without
    // data adds 0 while the divisor stays 365.
    for (int m = 0; m < 12; ++m) {
        if (MonthDays[size_t(m)] > 0) {
            Results[size_t(m)] /= MonthDays[size_t(m)];
            total += CollectorDaysInMonth[m] * double(Results[size_t(m)]);
        }
    }
    m_series = nullptr;
    m_owner = nullptr;
    return float(total / 365);
}

// Runs the 240 steps of one day and adds its solar fraction to the month. The zones carry over
// from the day before, so days must be run in order.
void TCollectorSystem::SimulateDay(int d)
{
    const TCollectorMetDay &day = m_series->Days[size_t(d)];
    const bool detailed = IsDebugFlagSet(QStringLiteral("BufferLogDetailed"));
    bool stepLog = false;
    if (detailed && m_log) {
        static const qint32 defaultDays[] = {73, 74, 75, 163, 164, 165, 263, 264, 265, 353, 354, 355};
        stepLog = DebugDays.empty() ? std::find(std::begin(defaultDays), std::end(defaultDays), d) != std::end(defaultDays)
                                    : std::find(DebugDays.begin(), DebugDays.end(), d) != DebugDays.end();
    }
    double daySum = 0;
    for (int h = 0; h < 24; ++h) {
        // The standing loss is part of the request, so only the rest is drawn. The hourly share is
        // spread over ten steps; day 0 of the series takes day 0 of the weekly profile.
        const float draw = Profile.Demand(d % 7, h) * (m_owner->Request - BufferLoss) / 10;
        const float g = day.Hours[size_t(h)].Gi;
        const float ta = day.Hours[size_t(h)].T2m;
        double hourSum = 0;
        for (int s = 0; s < 10; ++s)
            hourSum += SimulateStep(g, ta, draw, BufferLoss / 24 / 10, stepLog, d + (h + s / 10.0) / 24);
        daySum += hourSum;
        // The hourly log stops after 8760 rows, a year of 365 days, even if the series is longer.
        if (!detailed && m_log && m_logRows < 8760) {
            m_log->AddExcelNumber(float(m_logRows));
            m_log->AddExcelNumber(g);
            m_log->AddExcelNumber(ta);
            m_log->AddExcelNumber(draw * 1000);
            m_log->AddExcelNumber(float(hourSum * 1000));
            LogZones();
            m_log->NextExcelRow();
            ++m_logRows;
        }
    }
    const int m = std::clamp<int>(day.MonthIndex(), 0, 11);
    ++MonthDays[size_t(m)];
    // The day sum is energy that did not come from the sun: with a request of 8 kWh and 2 kWh from
    // heater and shortfall, the day counts 0.75. Without a request the fraction stays 0, which
    // avoids a division by zero.
    if (m_owner->Request > 0)
        Results[size_t(m)] += float(1 - daySum / m_owner->Request);
}

void TCollectorSystem::LogZones()
{
    for (int t = 0; t < NumOfBuffers && t < 3; ++t)
        for (float z : Buffers[size_t(t)].Zones)
            m_log->AddExcelNumber(z);
}

// Advances the tanks by a tenth of an hour and returns the kWh the sun did not cover, heater
// energy plus unsatisfied draw-off. Draw and loss are kWh for this step, g is in W/m2. The order
// matters: draw-off cools the zones first, the sun charges next, and the heater gets what is still
// too cold.
float TCollectorSystem::SimulateStep(float g, float ta, float draw, float loss, bool stepLog, double time)
{
    const int last = std::clamp<int>(NumOfBuffers, 1, 3) - 1;
    stepLog = stepLog && m_log;
    if (stepLog) {
        m_log->AddExcelNumber(float(time));
        m_log->AddExcelNumber(g);
        m_log->AddExcelNumber(ta);
        m_log->AddExcelNumber(draw * 1000);
        m_log->AddExcelNumber(loss * 1000);
    }
    double etaSum = 0, timeSum = 0, solar = 0;
    // Standing loss to the room at 20 C.
    if (loss > 0) {
        double capacity = loss * LossCapacity;
        double s = 0;
        for (int t = 0; t <= last; ++t)
            for (float z : Buffers[size_t(t)].Zones)
                if (z > 21)
                    s += Buffers[size_t(t)].Volume / 9.0 * (z - 20);
        if (s > 0) {
            // Zones above 21 C lose heat in proportion to their excess over 20 C. The cap keeps w
            // at 1 or less, so no zone falls below the room temperature; with w = 0.01 a zone at
            // 60 C loses 0.4 K.
            capacity = std::min(capacity, s);
            const double w = capacity / s;
            for (int t = 0; t <= last; ++t)
                for (float &z : Buffers[size_t(t)].Zones)
                    if (z > 21)
                        z -= float((z - 20) * w);
        }
    }
    // Draw-off, in pieces of one smallest zone at most.
    float unsatisfied = 0;
    for (int piece = 0; draw > 0; ++piece) {
        const float t = Buffers[size_t(last)].Zones[8];
        // Hot water leaves from the top zone of the last tank. This test has to come before the
        // division by the temperature difference below.
        if (t < HotEndLimit || t - WaterInTemp <= DrawOffEpsilon || piece >= DrawOffPieceLimit) {
            UnsatisfiedRequests += draw;
            unsatisfied = draw;
            break;
        }
        const double litres = draw / (t - WaterInTemp) / WaterHeat * 3600;
        // Drawing 4 kWh at 60 C with cold water of 10 C takes 68.6 litres. With pieces of 33.3
        // litres, the first one leaves 2.06 kWh, and the next is worked out from the new top
        // temperature.
        if (litres > MinZoneVolume) {
            DrawOff(MinZoneVolume);
            draw = float(draw * (1 - MinZoneVolume / litres));
        } else {
            DrawOff(float(litres));
            break;
        }
    }
    // Collector charging, from the last tank towards the first.
    if (g > 0) {
        // The hours left in this step. Time the last tank cannot use, because it has reached TMax
        // or gets no power, passes to the tank before it.
        double u = 0.1;
        for (int t = last; t >= 0 && u > 0; --t) {
            TCollectorBuffer &b = Buffers[size_t(t)];
            if (b.SolarCoilStart < 0 || b.SolarCoilZones <= 0)
                continue;
            // A tiny tank would take ever smaller pieces: the steps are capped.
            for (int guard = 0; u > 0 && guard < CoilPieceLimit; ++guard) {
                // The top zone of the coil decides on charging and sets the fluid temperature; the
                // collector works at a mean of dt above it.
                const float tc = b.Zones[size_t(b.SolarCoilStart + b.SolarCoilZones - 1)];
                if (tc >= b.TMax)
                    break;
                float eta = 0;
                double p = m_owner->CollectorPower(g, tc + b.dt, ta, eta) * (1 - SystemLoss / 100);
                if (!(p > 0))
                    break;
                double e = p * u;
                const double mass = b.SolarCoilZones * b.Volume / 9.0;
                double rise = e / mass / WaterHeat * 3600;
                // A piece warms the coil zones by 1 K on average at most, because the efficiency
                // changes with the tank temperature. With 3 kW for 0.1 h on 100 litres the rise
                // would be 2.57 K: this round uses 0.117 kWh and leaves 0.061 h for the next.
                if (rise > 1) {
                    etaSum += eta * u / rise;
                    timeSum += u / rise;
                    e /= rise;
                    u *= 1 - 1 / rise;
                    rise = 1;
                } else {
                    etaSum += eta * u;
                    timeSum += u;
                    u = 0;
                }
                // Inlet and outlet lie half of dt on either side of tc + dt, the mean temperature
                // the power was computed with.
                if (HeatCoil(t, b.SolarCoilStart, float(rise * b.SolarCoilZones), tc + 1.5f * b.dt, tc + 0.5f * b.dt,
                             b.SolarCoilZones))
                    solar += e;
                Mix(t);
            }
        }
    }
    // Auxiliary heater.
    double aux = 0;
    double u = 0.1;
    for (int t = last; t >= 0 && u > 0; --t) {
        TCollectorBuffer &b = Buffers[size_t(t)];
        if (b.HeaterCoilStart < 0 || b.HeaterCoilZones <= 0)
            continue;
        // Start and stop limits form a hysteresis within the step: once a piece has been heated,
        // the start limit no longer applies and heating goes on to the stop limit or the end of
        // the time. The flag begins anew for each tank and step.
        bool running = false;
        for (int guard = 0; u > 0 && guard < CoilPieceLimit; ++guard) {
            if (b.Zones[size_t(b.HeaterCoilStart + b.HeaterCoilZones - 1)] > HeatingTempStopLimit)
                break;
            if (!running && b.Zones[size_t(b.HeaterCoilStart)] > HeatingTempStartLimit)
                break;
            running = true;
            double e = HeatingPower * u;
            const double mass = b.HeaterCoilZones * b.Volume / 9.0;
            double rise = e / mass / WaterHeat * 3600;
            // The same cut into pieces of 1 K as for the sun: 10 kW for 0.1 h on 100 litres would
            // be 8.57 K, so it takes nine rounds unless the stop limit comes first.
            if (rise > 1) {
                e /= rise;
                u *= 1 - 1 / rise;
                rise = 1;
            } else {
                u = 0;
            }
            if (HeatCoil(t, b.HeaterCoilStart, float(rise * b.HeaterCoilZones), HeaterForwardTemp, HeaterBackwardTemp,
                         b.HeaterCoilZones))
                aux += e;
            Mix(t);
        }
    }
    if (stepLog) {
        m_log->AddExcelNumber(float((timeSum > 0 ? etaSum / timeSum : etaSum) * 100));
        m_log->AddExcelNumber(float(solar * 1000));
        m_log->AddExcelNumber(float(aux * 1000));
        LogZones();
        m_log->NextExcelRow();
    }
    return float(aux + unsatisfied);
}

// Spreads totalRise, the sum of the zone rises in K, over the coil zones by how much warmer the
// fluid is than the water. Returns false and leaves the zones alone when no zone can take heat;
// the caller then must not count the energy.
bool TCollectorSystem::HeatCoil(int tank, qint16 start, float totalRise, float inlet, float outlet, qint16 n)
{
    if (n <= 0)
        return false;
    TCollectorBuffer &b = Buffers[size_t(tank)];
    const double drop = double(inlet) - outlet;
    std::array<double, 9> rise{};
    for (int k = 0; k < n; ++k)
        rise[size_t(k)] = double(totalRise) / n;
    if (n > 1) {
        // The shares depend on the fluid temperatures and these on the shares, so five passes
        // start from equal shares and refine them. With fluid from 80 to 60 C and three zones at
        // 50 C, the first pass weighs 26.7, 20 and 13.3 from the top down, shares of 0.44, 0.33
        // and 0.22.
        for (int pass = 0; pass < 5; ++pass) {
            double tf = inlet, total = 0;
            std::array<double, 9> w{};
            for (int k = n - 1; k >= 0; --k) {
                const double mean = tf - drop * rise[size_t(k)] / totalRise / 2;
                tf -= drop * rise[size_t(k)] / totalRise;
                w[size_t(k)] = std::max(0.0, mean - b.Zones[size_t(start + k)]);
                total += w[size_t(k)];
            }
            if (!(total > 0))
                return false;
            for (int k = 0; k < n; ++k)
                rise[size_t(k)] = totalRise * w[size_t(k)] / total;
        }
    }
    for (int k = 0; k < n; ++k)
        b.Zones[size_t(start + k)] += float(rise[size_t(k)]);
    return true;
}

// Pushes cold water into the first tank and hot water out of the last. Litres must not exceed the
// smallest zone, or r would pass 1 and the mix would overshoot.
void TCollectorSystem::DrawOff(float litres)
{
    const int last = std::clamp<int>(NumOfBuffers, 1, 3) - 1;
    for (int t = last; t >= 0; --t) {
        TCollectorBuffer &b = Buffers[size_t(t)];
        const float r = litres / (b.Volume / 9);
        // From the top down, so that a zone takes in the old temperature of the one below. With r
        // = 0.3, a zone at 50 C above one at 40 C goes to 47 C.
        for (int j = 8; j >= 0; --j) {
            const float inflow = j > 0 ? b.Zones[size_t(j - 1)] : t > 0 ? Buffers[size_t(t - 1)].Zones[8] : WaterInTemp;
            b.Zones[size_t(j)] = (1 - r) * b.Zones[size_t(j)] + r * inflow;
        }
    }
}

// Lets warmer water rise where a zone is over 0.5 K warmer than the one above. The two swap and
// then blend by a quarter of their difference: 60 C under 50 C becomes 52.5 C under 57.5 C, so the
// heat content stays the same.
void TCollectorSystem::Mix(int tank)
{
    std::array<float, 9> &z = Buffers[size_t(tank)].Zones;
    for (int k = 8; k >= 1; --k) {
        if (z[size_t(k - 1)] > z[size_t(k)] + 0.5f) {
            std::swap(z[size_t(k - 1)], z[size_t(k)]);
            const float move = (z[size_t(k)] - z[size_t(k - 1)]) / 4;
            z[size_t(k)] -= move;
            z[size_t(k - 1)] += move;
        }
    }
}

void TCollector::ClearResults()
{
    IrradiationSum = EnergyProduction = CoverRatio = ElectricRequest = 0;
    System.ClearResults();
}

void TCollector::SetPosition(double latitude, double longitude)
{
    Latitude = float(latitude);
    Longitude = float(longitude);
}

// Gives the power in kW and the efficiency. g must be above 0, as it is a divisor. With row 1, g =
// 800, fluid at 60 C and air at 20 C, x is 0.05 and the efficiency 0.6545; 4 m2 then give 2.09 kW.
// Both limits at 0 keep a cold fluid from exceeding Eta0 and a hot one from giving negative power.
float TCollector::CollectorPower(float g, float tm, float ta, float &efficiency) const
{
    const CollectorTechnology &c = CollectorTechnologies[TechnologyIndex >= 0 && TechnologyIndex < 4 ? TechnologyIndex : 0];
    const float x = std::max(0.0f, (tm - ta) / g);
    efficiency = std::max(0.0f, c.Eta0 - c.A1 * x - c.A2 * g * x * x);
    return Surface * g * efficiency / 1000;
}

bool TCollector::SameInput(const TCollector &o) const
{
    return Latitude == o.Latitude && Longitude == o.Longitude && DatabaseIndex == o.DatabaseIndex &&
           TechnologyIndex == o.TechnologyIndex && Surface == o.Surface && Request == o.Request && Slop == o.Slop &&
           Azimut == o.Azimut && System.SameInput(o.System);
}

bool TCollector::FindCachedResult(const std::vector<TCollector> &cache)
{
    for (const TCollector &c : cache) {
        if (SameInput(c)) {
            IrradiationSum = c.IrradiationSum;
            EnergyProduction = c.EnergyProduction;
            CoverRatio = c.CoverRatio;
            ElectricRequest = c.ElectricRequest;
            System.CopyResults(c.System);
            return true;
        }
    }
    return false;
}

// Replaces the results of an equal entry instead of adding a second one, which a forced
// calculation relies on: FindCachedResult takes the first match and would go on returning the old
// figures.
void TCollector::StoreResult(std::vector<TCollector> &cache) const
{
    for (TCollector &c : cache) {
        if (SameInput(c)) {
            c.IrradiationSum = IrradiationSum;
            c.EnergyProduction = EnergyProduction;
            c.CoverRatio = CoverRatio;
            c.ElectricRequest = ElectricRequest;
            c.System.CopyResults(System);
            return;
        }
    }
    cache.push_back(*this);
}

// CoverRatio has to be set first, as the yearly production follows from it: 0.6 of 8 kWh a day
// gives 1752 kWh.
void TCollector::CalculateWith(const TCollectorMetData &series)
{
    CoverRatio = System.Simulate(series, *this);
    EnergyProduction = CoverRatio * Request * 365;
    IrradiationSum = series.IrradiationSum;
    ElectricRequest = float(System.PumpEnergy(Surface));
}

bool TCollector::Calculate(CollectorCaches caches, const PVGISServiceSettings &service, const HttpProxySettings &proxy,
                           bool force)
{
    if (const QString problem = System.CheckInputs(); !problem.isEmpty()) {
        ShowMessageBox(nullptr, problem, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    // With force the lookup is skipped, but the new result still goes into the cache. The results
    // of this object change only from CalculateWith on, so a failed load leaves them as they were.
    if (!force && FindCachedResult(caches.Results))
        return true;
    TCollectorMetData series;
    series.Latitude = Latitude;
    series.Longitude = Longitude;
    series.DatabaseIndex = DatabaseIndex;
    series.Angle = Slop;
    series.Aspect = Azimut;
    if (!series.Load(caches.Series, service, proxy))
        return false;
    CalculateWith(series);
    StoreResult(caches.Results);
    return true;
}
