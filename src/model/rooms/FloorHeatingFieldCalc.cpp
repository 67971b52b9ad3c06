// The field's outputs from its floor-heating system's characteristic.

#include "FloorHeatingField.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "devicedb/items/FloorHeatingDBItem.h"

#include <cmath>

namespace {

// Halves go upwards, also below zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round would
// give -3.
double FhfRoundWatts(double x)
{
    return std::floor(x + 0.5);
}

QString FhfText(const char *key)
{
    return Languages().TextOrKey(QLatin1String(key));
}

} // namespace

// Loads the item anew on each call and hands it to the caller. An empty Type and a failed load
// both give null, so callers cannot tell them apart.
std::unique_ptr<FloorHeatDBItem> FloorHeatingField::GetDBItem() const
{
    if (Type.isEmpty())
        return nullptr;
    auto item = std::make_unique<FloorHeatDBItem>(Type, QString());
    if (!item->Load())
        return nullptr;
    return item;
}

// The reference points into the holder, which the caller must keep alive for as long as it uses
// the item.
const FloorHeatDBItem &FloorHeatingField::RequireItem(std::unique_ptr<FloorHeatDBItem> &holder) const
{
    holder = GetDBItem();
    if (!holder)
        throw Exception(FhfText("IDS_UNKNOWEDTYPE") + Type);
    return *holder;
}

// An empty text means computable. The distance is judged first, so a field wrong in both respects
// reports its distance.
QString FloorHeatingField::SystemRefusal(const FloorHeatDBItem &item) const
{
    // A covering outside the system's data would give an output of 0 and
    // still count the heat toward the other side.
    if (item.FindDistanceIndex(Distance) < 0)
        return item.DistanceRefusal(Distance);
    return item.CoversHeatResist(R) ? QString() : item.CoveringRefusal(R);
}

// Turns the refusal into an exception and otherwise returns the index k that the item's
// characteristic methods expect in place of the distance itself.
int FloorHeatingField::RequireComputable(const FloorHeatDBItem &item) const
{
    const QString refusal = SystemRefusal(item);
    if (!refusal.isEmpty())
        throw Exception(refusal);
    return item.FindDistanceIndex(Distance);
}

// The counterpart of RequireItem and RequireComputable that reports without raising, with the same
// texts. The plus binds tighter than the conditional, so Type is appended to the unknown-system
// text alone.
QString FloorHeatingField::ComputeFault() const
{
    const std::unique_ptr<FloorHeatDBItem> item = GetDBItem();
    return item ? SystemRefusal(*item) : FhfText("IDS_UNKNOWEDTYPE") + Type;
}

// Both requirements are checked before the first output is touched, which is what keeps the old
// outputs on a refusal. The specific output must come before the power, which multiplies its q by
// the area.
void FloorHeatingField::CheckType(float tiHeating, float tiCooling)
{
    std::unique_ptr<FloorHeatDBItem> holder;
    const FloorHeatDBItem &item = RequireItem(holder);
    const int k = RequireComputable(item);
    CalculateSpecificOutput(item, tiHeating, tiCooling, k);
    CalculatePower(item, tiHeating, k);
}

void FloorHeatingField::CalculateSpecificOutput(const FloorHeatDBItem &item, float tiH, float tiC, int k)
{
    // Clearing first makes a mode that is not in Usage, or whose calculation fails, show 0 instead
    // of a stale result.
    Heating.q = 0;
    Heating.SurfaceTemperature = 0;
    if (Usage & 1) {
        try {
            const double dT = FloorHeatDBItem::GetLogMeanDT(Heating.ForwardTemperature, Heating.BackwardTemperature,
                                                            tiH);
            Heating.q = float(item.GetPower(dT, R, k, HastfLimit != 0, Heating.tfLimit, tiH,
                                            Heating.OversideTemperature, Oversidek));
            // The inner try keeps a valid q when just the surface temperature cannot be found.
            try {
                Heating.SurfaceTemperature = float(item.GetHeatingSurfaceTemperature(Heating.q, tiH, R, k));
            } catch (const Exception &) {
                Heating.SurfaceTemperature = 0;
            }
        } catch (const Exception &) {
            // An invalid temperature set leaves the heating outputs at 0.
        }
    }
    Cooling.q = 0;
    Cooling.SurfaceTemperature = 0;
    if (item.HasCooling() && (Usage & 2)) {
        try {
            // Negating the three temperatures turns cooling into the heating case: 16, 19 and 26
            // become -16, -19 and -26, so the supply is again the highest and the room the lowest,
            // with differences of 10 and 7.
            const double dT = FloorHeatDBItem::GetLogMeanDT(-Cooling.ForwardTemperature, -Cooling.BackwardTemperature,
                                                            -tiC);
            Cooling.q = float(item.GetCoolingPower(dT, R, k, HastfLimit != 0, Cooling.tfLimit, tiC));
            Cooling.SurfaceTemperature = float(item.GetCoolingSurfaceTemperature(Cooling.q, tiC, R, k));
        } catch (const Exception &) {
        }
    }
}

// The logarithmic mean needs the other side to be colder than the return. Otherwise the plain mean
// is used, which may turn negative: 35/28 against 30 gives 31.5 - 30 = 1.5, against 40 it gives
// -8.5.
double FloorHeatingField::OtherSideDifference(float tf, float tb) const
{
    if (Heating.OversideTemperature < tb)
        return FloorHeatDBItem::GetLogMeanDT(tf, tb, Heating.OversideTemperature);
    return (double(tf) + tb) / 2 - Heating.OversideTemperature;
}

// Needs the q values of CalculateSpecificOutput for the same k. Powers are rounded to whole watts:
// 12.5 at q = 61.3 gives 766.25, stored as 766. The length is rounded to tenths and does not
// depend on the mode: an area of 12 at distance 150 gives 800 tenths, so 80.
void FloorHeatingField::CalculatePower(const FloorHeatDBItem &item, float tiH, int k)
{
    Heating.Power = 0;
    Heating.OversidePower = 0;
    HeatingCorrection = 0;
    if (Usage & 1) {
        Heating.Power = float(FhfRoundWatts(double(A) * Heating.q));
        // An electric system derives the share toward the other side from q, any other from its
        // medium temperatures.
        if (item.IsElectric()) {
            Heating.OversidePower = float(FhfRoundWatts(
                double(A) * item.GetDownwardPower(Heating.q, R, k, tiH, Heating.OversideTemperature, Oversidek)));
        } else {
            // Nothing is caught here, so an invalid temperature set leaves this method with
            // Heating.Power already assigned and the cooling part not yet cleared.
            const double dTo = OtherSideDifference(Heating.ForwardTemperature, Heating.BackwardTemperature);
            Heating.OversidePower = float(FhfRoundWatts(double(A) * dTo * Oversidek));
        }
        // This is what the room's own temperature would lose to the other side: area 10, Oversidek
        // 0.5, 20 against 5 gives 75. It turns negative when the other side is warmer than the
        // room.
        if (HasHeatingCorrection != 0)
            HeatingCorrection = float(FhfRoundWatts(double(A) * Oversidek * (double(tiH) - Heating.OversideTemperature)));
    }
    Cooling.Power = 0;
    Cooling.OversidePower = 0;
    if (item.HasCooling() && (Usage & 2)) {
        Cooling.Power = float(FhfRoundWatts(double(A) * Cooling.q));
        // The mirror of OtherSideDifference with the signs reversed: 16/19 against 18 falls back
        // to 18 - 17.5 = 0.5.
        const double dTo = Cooling.OversideTemperature > Cooling.BackwardTemperature
                               ? FloorHeatDBItem::GetLogMeanDT(-Cooling.ForwardTemperature,
                                                               -Cooling.BackwardTemperature,
                                                               -Cooling.OversideTemperature)
                               : double(Cooling.OversideTemperature) -
                                     (double(Cooling.ForwardTemperature) + Cooling.BackwardTemperature) / 2;
        Cooling.OversidePower = float(FhfRoundWatts(double(A) * dTo * Oversidek));
    }
    // A catalogue never lists a distance of 0; a field without one has no
    // pipe to count.
    Length = Distance > 0 ? float(std::floor(double(A) * 10000 / Distance + 0.5) * 0.1) : 0.0f;
}

// The medium temperatures come from the arguments, while the covering, limit and other side come
// from the field. The flag is not cleared here, so the caller must initialise it and can gather
// the result of several fields in one variable.
double FloorHeatingField::GetHeatingSpecificOutput(float ti, float tf, float tb, bool &surfaceTooHot) const
{
    std::unique_ptr<FloorHeatDBItem> holder;
    const FloorHeatDBItem &item = RequireItem(holder);
    const int k = RequireComputable(item);
    double q = 0;
    try {
        const double dT = FloorHeatDBItem::GetLogMeanDT(tf, tb, ti);
        q = item.GetPower(dT, R, k, HastfLimit != 0, Heating.tfLimit, ti, Heating.OversideTemperature, Oversidek);
        // q is already set at this point, so a failing surface temperature leaves both q and the
        // flag as they are.
        const double surface = item.GetHeatingSurfaceTemperature(q, ti, R, k);
        if (!CheckSurfaceTemperature(float(surface)))
            surfaceTooHot = true;
    } catch (const Exception &) {
    }
    // The second try is separate so that a failure on the other side costs just that share and not
    // q.
    double other = 0;
    try {
        if (item.IsElectric())
            other = FhfRoundWatts(item.GetDownwardPower(q, R, k, ti, Heating.OversideTemperature, Oversidek));
        else
            other = Oversidek * OtherSideDifference(tf, tb);
    } catch (const Exception &) {
        other = 0;
    }
    return q + other;
}

// Neither Usage nor HasCooling is consulted, unlike in CalculateSpecificOutput; whether cooling
// applies to the field is for the caller to decide.
double FloorHeatingField::GetCoolingSpecificOutput(float ti, float tf, float tb) const
{
    std::unique_ptr<FloorHeatDBItem> holder;
    const FloorHeatDBItem &item = RequireItem(holder);
    const int k = RequireComputable(item);
    double q = 0;
    try {
        q = item.GetCoolingPower(FloorHeatDBItem::GetLogMeanDT(-tf, -tb, -ti), R, k, HastfLimit != 0,
                                 Cooling.tfLimit, ti);
    } catch (const Exception &) {
        q = 0;
    }
    double dTo = 0;
    try {
        dTo = Cooling.OversideTemperature > tb
                  ? FloorHeatDBItem::GetLogMeanDT(-tf, -tb, -Cooling.OversideTemperature)
                  : double(Cooling.OversideTemperature) - (double(tf) + tb) / 2;
    } catch (const Exception &) {
        dTo = 0;
    }
    return q + Oversidek * dTo;
}

// Steps through the system's list and not by a fixed width, so the present distance has to be in
// it. The directions assume a list that runs from wide to narrow: with 300, 200, 100 a field at
// 200 has index 1, an increase leads to index 0 and 300, and another one raises.
void FloorHeatingField::StepDistance(int step, float tiH, float tiC)
{
    std::unique_ptr<FloorHeatDBItem> holder;
    const FloorHeatDBItem &item = RequireItem(holder);
    const int k = RequireComputable(item);
    const int next = k + step;
    if (next < 0)
        throw Exception(FhfText("IDS_CANNOTINCREASEDISTANCE"));
    if (next >= int(item.Distances.size()))
        throw Exception(FhfText("IDS_CANNOTDECREASEDISTANCE"));
    // Assigned after both range tests, so a refused step leaves the field unchanged; the outputs
    // are then recomputed to match the new distance.
    Distance = item.Distances[size_t(next)].Distance;
    CalculateSpecificOutput(item, tiH, tiC, next);
    CalculatePower(item, tiH, next);
}

void FloorHeatingField::IncreaseDistance(float tiH, float tiC)
{
    StepDistance(-1, tiH, tiC);
}

void FloorHeatingField::DecreaseDistance(float tiH, float tiC)
{
    StepDistance(1, tiH, tiC);
}

// Fields that do not heat, have no zone (-1) or lie in a wall always pass.
bool FloorHeatingField::CheckSurfaceTemperature(float t) const
{
    if (!(Usage & 1) || ZoneIndex < 0 || IsWallHeating != 0)
        return true;
    // Zone types beyond the three known ones come only from XML; they are
    // held to the strictest limit, the occupied zone's.
    const float limit = ZoneIndex <= 2 ? ZoneMaximum[ZoneIndex] : ZoneMaximum[0];
    // Exactly the limit is still allowed: an edge zone passes at 35.0 and fails at 35.1.
    return !(t > limit);
}

// A mode missing from Usage is not compared, so its leftover temperatures cannot report a
// difference.
bool FloorHeatingField::TemperaturesDiffer(float tfH, float tbH, float tfC, float tbC) const
{
    const auto differs = [](float a, float b) { return std::fabs(double(a) - b) > 0.05; };
    if ((Usage & 1) && (differs(Heating.ForwardTemperature, tfH) || differs(Heating.BackwardTemperature, tbH)))
        return true;
    if ((Usage & 2) && (differs(Cooling.ForwardTemperature, tfC) || differs(Cooling.BackwardTemperature, tbC)))
        return true;
    return false;
}

// Repeated calls do not give an overall mean, as later values weigh more: 40 averaged with 36
// gives 38, then with 30 gives 34. Both modes are changed whatever Usage says.
void FloorHeatingField::AverageTemperatures(float tfH, float tbH, float tfC, float tbC)
{
    Heating.ForwardTemperature = (Heating.ForwardTemperature + tfH) / 2;
    Heating.BackwardTemperature = (Heating.BackwardTemperature + tbH) / 2;
    Cooling.ForwardTemperature = (Cooling.ForwardTemperature + tfC) / 2;
    Cooling.BackwardTemperature = (Cooling.BackwardTemperature + tbC) / 2;
}

void FloorHeatingField::SetArea(float area)
{
    A = area;
    if (HasTableSize())
        NumOfTables = qint16(std::floor(double(area) / TableSizex / TableSizey + 0.1));
}

int FloorHeatingField::GetFreeTableCount() const
{
    if (!HasTableSize())
        return 0;
    // The small addition keeps rounding from losing a panel: 7.2 less 3.6 gives 3.601 / 0.72 and
    // so 5. A UsedArea above A gives a negative count.
    return int(std::floor((double(A) - UsedArea + 0.001) / TableSizex / TableSizey));
}

// With start the range is set, afterwards it is intersected with each further system: 14 to 17 and
// then 16 to 20 leaves 16 to 17. Systems without a common diameter leave min above max, which the
// caller has to test.
void FloorHeatingField::NarrowTubeDiameterRange(qint16 &min, qint16 &max, bool start) const
{
    std::unique_ptr<FloorHeatDBItem> holder;
    const FloorHeatDBItem &item = RequireItem(holder);
    if (start || min < item.TubeDMin)
        min = item.TubeDMin;
    if (start || item.TubeDMax < max)
        max = item.TubeDMax;
}

void FloorHeatingField::GetRegisterData(float &registerTubeD, float &registerTubeRoughness, float &registerZeta,
                                        float &throughZeta) const
{
    std::unique_ptr<FloorHeatDBItem> holder;
    const FloorHeatDBItem &item = RequireItem(holder);
    registerTubeD = item.RegisterTubeD;
    registerTubeRoughness = item.RegisterTubeRoughness;
    registerZeta = item.RegisterZeta;
    throughZeta = item.ThroughZeta;
}

// A missing system counts as not electric here and does not raise.
bool FloorHeatingField::IsElectric() const
{
    const std::unique_ptr<FloorHeatDBItem> item = GetDBItem();
    return item && item->IsElectric();
}

QString FloorHeatingField::GetEstimateCode() const
{
    const std::unique_ptr<FloorHeatDBItem> item = GetDBItem();
    if (!item)
        return QString();
    // A field of panels is looked up by its size and does not fall back to the distance's code
    // when that size is unknown.
    if (HasTableSize()) {
        const TableSizeType *entry = item->FindTableSize(FormatTableSizeName(TableSizex, TableSizey));
        return entry ? entry->EstimateCode : QString();
    }
    const int k = item->FindDistanceIndex(Distance);
    return k >= 0 ? item->Distances[size_t(k)].EstimateCode : QString();
}

QString FloorHeatingField::GetTableSizeText() const
{
    if (!HasTableSize())
        return QString();
    return QString::number(double(TableSizex) * 1000, 'f', 0) + QLatin1Char('x') +
           QString::number(double(TableSizey) * 1000, 'f', 0);
}

// Turns the field into a total row. Type then holds a caption and not a system's name, so the row
// is for display and must not go through CheckType. Usage 3 marks both modes as used, and the
// temperatures are cleared because a sum has none.
void FloorHeatingField::SetSumRow(float area, float usedArea, float heatingPower, float heatingOversidePower,
                                  float heatingCorrection, float coolingPower, float coolingOversidePower,
                                  float length)
{
    Type = Tr(QStringLiteral("IDS_FLOORHEATINGSUMCAPTION"));
    Distance = 0;
    Usage = 3;
    A = area;
    UsedArea = usedArea;
    Heating.Power = heatingPower;
    Heating.OversidePower = heatingOversidePower;
    HeatingCorrection = heatingCorrection;
    Cooling.Power = coolingPower;
    Cooling.OversidePower = coolingOversidePower;
    Length = length;
    Heating.ForwardTemperature = Heating.BackwardTemperature = 0;
    Cooling.ForwardTemperature = Cooling.BackwardTemperature = 0;
}
