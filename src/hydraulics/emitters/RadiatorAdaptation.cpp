/*
 * Works out, for each whole forward temperature of a range, which return temperature a radiator
 * would need and what it would then give. The radiator's share of the load sets a target output;
 * the return temperature comes either from a drop tied to that output or from a search for the
 * best fit within the drop and flow limits. The curves are collected in Records, and ResultFor
 * turns a point's index back into a pair of temperatures. Points and forward temperatures
 * correspond by index alone, so no point may be left out.
 */
#include "RadiatorAdaptation.h"

#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "hydraulics/network/Hydraulic.h"

#include <algorithm>

namespace {

// The radiator's output at the temperatures; raises when they give none.
double AdaptOutput(const RadiatorDBItem &item, int index, float factor, double tf, double tb, float ti)
{
    return item.GetSubTypeValue(index, item.GetDT(float(tf), float(tb), ti), factor);
}

bool AdaptFlowWithin(const RadiatorAdaptationSettings &s, double power, double tf, double tb)
{
    // Both limits must be set for a yes. Otherwise AdaptBestFit does not stop at an end of the
    // range but closes in on it by halving.
    if (!(s.VolumeMin > 0 && s.VolumeMax > 0))
        return false;
    const double flow = RadiatorAdaptationSettings::Flow(power, tf, tb);
    return s.VolumeMin <= flow && flow <= s.VolumeMax;
}

// The return temperature between tf - dtMax (not below the room + 0.5 K) and
// tf - dtMin whose output meets the target, within the flow limits.
void AdaptBestFit(const RadiatorAdaptationSettings &s, const RadiatorDBItem &item, int index, float factor, double tf,
                  float ti, double target, AdaptRadPointStruct &point)
{
    // The output rises with the return temperature, so hi gives the most and lo the least. An end
    // is taken at once when the target lies beyond it and the flow fits.
    double hi = tf - s.dtMin;
    double lo = std::max(tf - s.dtMax, double(ti) + 0.5);
    bool found = false;
    double p = AdaptOutput(item, index, factor, tf, hi, ti);
    point.Power = float(p);
    if (p <= target) {
        point.BackwardTemperature = float(hi);
        found = AdaptFlowWithin(s, p, tf, hi);
    }
    if (!found) {
        p = AdaptOutput(item, index, factor, tf, lo, ti);
        point.Power = float(p);
        if (p >= target) {
            point.BackwardTemperature = float(lo);
            found = AdaptFlowWithin(s, p, tf, lo);
        }
    }
    if (found)
        return;
    // Each pass halves the range: drops of 5 to 15 K leave 10 K to search, which takes 10 passes
    // to fall below 0.01 K.
    while (hi - lo > 0.01) {
        const double tb = (hi + lo) / 2;
        point.BackwardTemperature = float(tb);
        point.Power = float(AdaptOutput(item, index, factor, tf, tb, ti));
        if (s.VolumeMin > 0 || s.VolumeMax > 0) {
            const double flow = RadiatorAdaptationSettings::Flow(point.Power, tf, tb);
            // The flow limits come before the target. Too little flow calls for a smaller drop, so
            // the return temperature goes up; too much calls for a larger one.
            if (s.VolumeMin > 0 && flow < s.VolumeMin) {
                lo = tb;
                continue;
            }
            if (s.VolumeMax > 0 && flow > s.VolumeMax) {
                hi = tb;
                continue;
            }
        }
        if (point.Power > target)
            hi = tb;
        else
            lo = tb;
    }
}

} // namespace

float RadiatorAdaptationSettings::DesignedDrop(float power) const
{
    if (power <= PMin)
        return dtMin;
    if (power >= PMax)
        return dtMax;
    // With the default settings 900 W gives 5 + 10 * 600 / 1200 = 10 K. The two tests above also
    // keep equal PMin and PMax from dividing by zero.
    return dtMin + (dtMax - dtMin) * (power - PMin) / (PMax - PMin);
}

double RadiatorAdaptationSettings::Flow(double power, double tf, double tb)
{
    // The divisions give m3/s, and 60000 makes l/min of it: 1000 W at a drop of 10 K need about
    // 1.46 l/min. tf must be above tb.
    return power / SpecificHeat / Density / (tf - tb) * 60000;
}

void RadiatorAdaptationRun::AdaptRadiator(const Radiator &radiator, qint32 roomGroup, const QString &roomName,
                                          float roomTemperature, float load, float radiatorsPower)
{
    const RadiatorDBItem *item = radiator.Family.isEmpty() ? nullptr : RadiatorCache().Get(radiator.Family);
    // An unknown family is passed over without a record, whereas an unknown type in a known family
    // raises.
    if (!item)
        return;
    AdaptRadStruct record;
    record.RoomGroup = roomGroup;
    record.RoomName = roomName;
    record.RadiatorName = radiator.Name;
    record.FamilyText = TranslateText(radiator.Family);
    record.TypeText = TranslateText(radiator.Type);
    const int index = item->FindSubType(radiator.Type);
    if (index < 0)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_UNKNOWEDTYPE")) + radiator.Type);
    const TMedium &m = radiator.GetHydraulic().Modes[0].Medium;
    const double now =
        AdaptOutput(*item, index, radiator.CorrectionFactor, m.ForwardTemperature, m.BackwardTemperature, roomTemperature);
    // Radiators that give nothing now have no share to cover: their
    // required output is 0 rather than a division by zero.
    record.RequiredPower = radiatorsPower > 0 ? float(load * now / radiatorsPower) : 0.0f;
    // A load of 1200 W, 500 W from this radiator and 1000 W from all give a share of 600 W; a
    // PowerPlus of 10 makes the target 660 W. The record keeps the 600.
    const double target = (Settings.PowerPlus / 100 + 1) * record.RequiredPower;
    const float drop = Settings.DesignedDrop(float(target));
    for (int tf = Settings.ForwardTempMin; tf <= Settings.ForwardTempMax; ++tf) {
        AdaptRadPointStruct point;
        try {
            point.BackwardTemperature = float(tf) - drop;
            if (Settings.Optimal)
                AdaptBestFit(Settings, *item, index, radiator.CorrectionFactor, tf, roomTemperature, target, point);
            else
                point.Power = float(AdaptOutput(*item, index, radiator.CorrectionFactor, tf, point.BackwardTemperature,
                                                roomTemperature));
        } catch (const Exception &) {
            // A temperature that gives no output still gets its point, with power 0, to keep the
            // index in step.
            point.Power = 0;
        }
        record.Points.push_back(point);
    }
    for (AdaptRadStruct &r : Records)
        if (r.SameRadiator(record)) {
            // Replaced in place, so a repeated run keeps the order of the records.
            r = record;
            return;
        }
    Records.push_back(record);
}

RadiatorAdaptationResult RadiatorAdaptationRun::ResultFor(const AdaptRadStruct &record, int index) const
{
    RadiatorAdaptationResult result;
    result.RadiatorName = record.RadiatorName;
    result.ForwardTemperature = float(Settings.ForwardTempMin + index);
    // An index outside the curve leaves the return temperature at the result's default.
    if (index >= 0 && index < int(record.Points.size()))
        result.BackwardTemperature = record.Points[size_t(index)].BackwardTemperature;
    return result;
}
