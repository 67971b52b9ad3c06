/*
 * Helpers that read and change the valve, tube size and connection data held in a THydraulic.
 * Valve lookups pick the first regulating valve and fetch its catalogue item through a cache, and
 * the grid functions build on that to show a valve beside its neighbouring sizes or to step to one
 * of them. Connection queries turn a name into end 0 or 1 and then read the diameter or tube type
 * at that end. Functions that take a mode or an end keep only its lowest bit as the index.
 */
#include "HydraulicValves.h"

#include "CatalogueItems.h"

#include "HydraulicSizing.h"

#include "core/FloatFormat.h"
#include "core/ProgramState.h"
#include "core/StringOptions.h"
#include "core/TextHelpers.h"
#include "devicedb/items/ItemCaches.h"

namespace {

// A valve counts as regulating when a type is chosen and its mode lies outside the set tested by
// ValveUsingModeInSet.
bool IsRegulating(const ValveSelection &valve)
{
    return !valve.Type.isEmpty() && !ValveUsingModeInSet(valve.Mode);
}

// The first regulating valve with its catalogue item; -1 when none.
int RegulatingValveWithItem(const THydraulic &h, ValveDBItem *&item)
{
    for (int k = 0; k < 2; ++k)
        if (IsRegulating(h.Valve[size_t(k)])) {
            // The search ends at the first regulating valve even if its item is not found, so a
            // second regulating valve is not tried then.
            item = CachedItem(ValveCache(), h.Valve[size_t(k)].Type);
            return item ? k : -1;
        }
    return -1;
}

QString General5(double value)
{
    return UserFloatToStrF(value, ffGeneral, 5, 0);
}

// Both names are normalized before comparing. A name that matches neither end also yields 1, so
// callers must pass a name belonging to this object.
int EndOf(THydraulic &h, const QString &name)
{
    return NormalizeName(h.GetFormedConnectionName(0), false) == NormalizeName(name, false) ? 0 : 1;
}

} // namespace

// An empty Tube.Size stands for automatic sizing. The result tells whether anything changed, so
// asking for the state already in force returns false.
bool SwitchTubeSize(THydraulic &h, bool automatic)
{
    if (h.Tube.Type.isEmpty())
        return false;
    if (automatic) {
        if (h.Tube.Size.isEmpty())
            return false;
        h.Tube.Size.clear();
        return true;
    }
    if (!h.Tube.Size.isEmpty())
        return false;
    h.Tube.Size = h.Tube.RecommendedSize;
    // Without a recommended size the field stays empty, so the tube remains automatic and the call
    // reports no change.
    return !h.Tube.Size.isEmpty();
}

// Fixing turns modes 0 and 8 into 6 and mode 2 into 7, storing the position calculated for the
// given mode. Releasing turns 7 into 2 and 6 into 0, so a valve that began in mode 8 comes back as
// 0. Other modes are left alone.
bool ResetValveModes(THydraulic &h, bool fix, int mode)
{
    // A normal section has only its first valve handled.
    const int count = h.Kind == KindNormalSection ? 1 : 2;
    const ModeData &d = h.Modes[size_t(mode & 1)];
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        ValveSelection &valve = h.Valve[size_t(k)];
        if (valve.Type.isEmpty())
            continue;
        if (fix) {
            if (!d.Active)
                continue;
            if (valve.Mode == 0 || valve.Mode == 8 || valve.Mode == 2) {
                valve.Mode = valve.Mode == 2 ? 7 : 6;
                valve.PositionName = d.ValvePosition[size_t(k)];
                changed = true;
            }
        } else if (valve.Mode == 6 || valve.Mode == 7) {
            valve.Mode = valve.Mode == 7 ? 2 : 0;
            changed = true;
        }
    }
    return changed;
}

// Each listed kind has its own bit, so masks can be combined or tested with a bitwise and; 0xFFFF
// matches all of them.
quint16 GetValveUsageMask(const THydraulic &h, bool enabledAllValves)
{
    if (enabledAllValves)
        return 0xFFFF;
    switch (h.Kind) {
    case KindRadiator:
        return 1;
    case KindFloorHeatingRound:
        return 4;
    case KindOneTubeRound:
        return 2;
    case KindConsumer:
        return 32;
    case KindHeatChangerPrimary:
        return 8;
    case KindNormalSection:
        return 16;
    default:
        return 0xFFFF;
    }
}

bool HasRegulatingValve(const THydraulic &h)
{
    return IsRegulating(h.Valve[0]) || IsRegulating(h.Valve[1]);
}

float GetRegulatingValveThrottle(const THydraulic &h, int mode)
{
    for (int k = 0; k < 2; ++k)
        if (IsRegulating(h.Valve[size_t(k)]))
            return h.Modes[size_t(mode & 1)].TrottlePressure[size_t(k)];
    return 0;
}

float GetPressureReserve(const THydraulic &h, int mode, const HydraulicCalcContext &context)
{
    for (const ValveSelection &valve : h.Valve)
        if (!valve.Type.isEmpty() && ValveUsingModeIsPreset(valve.Mode)) {
            const ModeData &d = h.Modes[size_t(mode & 1)];
            return d.AvailablePressure - d.TotalPressureLoss - GetOpenValvePressureLoss(h, 0, mode, context);
        }
    // Zero is also a possible computed reserve, so it does not prove that no preset valve exists.
    return 0;
}

void FillValveGridRow(THydraulic &h, ValveGridRow &row, const QString &caption, int mode)
{
    // An empty caption keeps the text already in cell 0, which StepValveSize relies on when it
    // refreshes a row.
    if (!caption.isEmpty())
        row[0] = caption;
    row[1] = h.GetFormedConnectionName(0) + QLatin1Char('\\') + h.GetFormedConnectionName(1);
    ValveDBItem *item = nullptr;
    const int k = RegulatingValveWithItem(h, item);
    // Only the caption and connection names are written in this case; cells 2 to 7 keep their
    // former content.
    if (k < 0)
        return;
    const ValveSelection &valve = h.Valve[size_t(k)];
    const ModeData &d = h.Modes[size_t(mode & 1)];
    const double toThrottle = double(d.AvailablePressure) - d.TotalPressureLoss;
    row[2] = valve.Type;
    row[3] = General5(d.Volume);
    row[4] = General5(toThrottle);
    const QString size = valve.SizeInUse();
    row[6] = size + QLatin1Char('\\') + d.ValvePosition[size_t(k)];
    const int at = item->FindSubType(size);
    // Dividing by Ro and 3600 converts the flow for GetPresetting: a Volume of 720 with Ro 1000
    // gives 0.0002. The check on Ro avoids division by zero.
    const double q = d.Medium.Ro > 0 ? double(d.Volume) / d.Medium.Ro / 3600 : 0;
    // Builds the text for an adjacent size, presetting it for the same flow and pressure as the
    // current one. An index outside the list gives an empty cell, and a nonzero status adds the
    // red prefix.
    const auto neighbour = [&](int index) {
        if (index < 0 || index >= int(item->Sizes.size()))
            return QString();
        const QString name = item->Sizes[size_t(index)].GetSizeName();
        double loss = 0;
        int status = 0;
        const QString position = item->GetPresetting(toThrottle, valve.Mode, name, q, d.Medium.Ro, loss, status);
        return (status != 0 ? QStringLiteral("\\red ") : QString()) + name + QLatin1Char('\\') + position;
    };
    row[5] = at > 0 ? neighbour(at - 1) : QString();
    row[7] = neighbour(at + 1);
}

void StepValveSize(THydraulic &h, ValveGridRow &row, bool smaller, int mode, HydraulicCalcContext &context)
{
    ValveDBItem *item = nullptr;
    const int k = RegulatingValveWithItem(h, item);
    if (k < 0)
        return;
    ValveSelection &valve = h.Valve[size_t(k)];
    int at = item->FindSubType(valve.SizeInUse());
    at = smaller ? at - 1 : at + 1;
    // At either end of the size list nothing changes: with three sizes, stepping up from index 2
    // gives 3 and returns.
    if (at < 0 || at >= int(item->Sizes.size()))
        return;
    valve.Size = item->Sizes[size_t(at)].GetSizeName();
    // The recalculation must come before the refill, because the row reads pressures and valve
    // positions from the mode data.
    CalculatePressureLoss(h, StepAll, context);
    FillValveGridRow(h, row, QString(), mode);
}

// The caller must supply room for two strings, as the array parameter is really a pointer.
void GetConnectionNames(THydraulic &h, QString names[2])
{
    names[0] = h.GetFormedConnectionName(0);
    names[1] = h.GetFormedConnectionName(1);
}

void NormalizeConnectionNames(THydraulic &h)
{
    for (TConnectionPoint &point : h.ConnectionPoint)
        point.SetName(point.GetName());
}

bool HasConnectionNames(const THydraulic &h)
{
    return !h.ConnectionPoint[0].Name.isEmpty() && !h.ConnectionPoint[1].Name.isEmpty();
}

// Unlike the lookups by plain name, this expects the argument to be normalized already; only the
// connection's own name is normalized here.
int GetConnectionEnd(THydraulic &h, const QString &normalizedName)
{
    return NormalizeName(h.GetFormedConnectionName(0), false) == normalizedName ? 0 : 1;
}

int GetConnectionEnd(THydraulic &h, const QString &normalizedName, const NameMacroTexts &macros)
{
    return NormalizeName(h.GetFormedConnectionName(0, macros), false) == normalizedName ? 0 : 1;
}

qint16 GetConnectionDN(THydraulic &h, const QString &name)
{
    return GetConnectionDNAt(h, EndOf(h, name));
}

qint16 GetConnectionDNAt(THydraulic &h, int end)
{
    // Size holds either a diameter or one of the special codes below, which tell where to look the
    // diameter up. A missing item yields 0.
    const qint16 code = h.ConnectionPoint[size_t(end & 1)].Size;
    switch (code) {
    case TConnectionPoint::SizeWithTube: {
        const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type);
        const TubeSubType *s = tube ? TubeSizeInUse(h, *tube) : nullptr;
        return s ? s->DN : 0;
    }
    case TConnectionPoint::SizeValveFirst: {
        const ValveSelection &valve = h.Valve[0];
        if (valve.Type.isEmpty())
            return 0;
        // These two kinds keep their first valve in separate catalogues, so the type must be
        // looked up in the matching cache.
        if (h.Kind == KindPressureLimiter) {
            const OverflowValveDBItem *item = CachedItem(OverflowValveCache(), valve.Type);
            return item ? item->GetDN(valve.Size) : 0;
        }
        if (h.Kind == KindPressureDifference) {
            const DiffPressControllerDBItem *item = CachedItem(DiffPressControllerCache(), valve.Type);
            return item ? item->GetSizeDN(valve.SizeInUse()) : 0;
        }
        const ValveDBItem *item = CachedItem(ValveCache(), valve.Type);
        return item ? item->GetSizeDN(valve.SizeInUse()) : 0;
    }
    case TConnectionPoint::SizeValveSecond: {
        const ValveDBItem *item = CachedItem(ValveCache(), h.Valve[1].Type);
        return item ? item->GetSizeDN(h.Valve[1].SizeInUse()) : 0;
    }
    default:
        return code;
    }
}

QString GetConnectionTubeType(THydraulic &h, const QString &name)
{
    return GetConnectionTubeTypeAt(h, EndOf(h, name));
}

QString GetConnectionTubeTypeAt(const THydraulic &h, int end)
{
    // The tube type is reported only where the end takes its size from the tube; otherwise the
    // string is empty.
    return h.ConnectionPoint[size_t(end & 1)].Size == TConnectionPoint::SizeWithTube ? h.Tube.Type : QString();
}

// Either option is enough to copy both ends from the source. With neither, the target stays
// untouched and the result is false.
bool SetConnections(THydraulic &h, const THydraulic &source, const TStringOptionsClass &options)
{
    if (!options.HasOption(QStringLiteral("SetConnections")) && !options.HasOption(QStringLiteral("SetRadiatorConnections")))
        return false;
    h.ConnectionPoint[0].Assign(source.ConnectionPoint[0]);
    h.ConnectionPoint[1].Assign(source.ConnectionPoint[1]);
    return true;
}
