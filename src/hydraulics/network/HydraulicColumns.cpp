/*
 * Turns the figures of a hydraulic element into the cell texts of list columns. GetColumnText
 * picks the figure by the column's ID and formats it; where a figure exists per mode,
 * GetTwoModeText then selects or joins the heating and cooling texts. A red mark is put in front
 * of a text when an error bit or an exceeded limit concerns it. Full names of pipes, insulations
 * and valves come from the cached catalogue items, or are formed from type and size when no item
 * is found. The results are read from the element, so CalculatePressureLoss has to have run
 * before.
 */
#include "HydraulicColumns.h"

#include "CatalogueItems.h"

#include "HydraulicSizing.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "reports/columns/CellFormat.h"

namespace {

// Takes the bit's number, not a mask: n = 4 tests the value 16.
bool Bit(const THydraulic &h, int n)
{
    return h.CalcErrors & (qint32(1) << n);
}

const QString &RedMark()
{
    static const QString mark = QStringLiteral("\\red");
    return mark;
}

QString Marked(bool mark, const QString &text)
{
    return mark ? RedMark() + text : text;
}

// An empty size means that the calculation chooses it, so the cell says so instead of staying
// blank.
QString SizeOrAuto(const QString &size)
{
    return size.isEmpty() ? Tr(QStringLiteral("IDS_AUTO")) : TranslateText(size);
}

// The valve a valve column lists: the last in a calculated mode, else the
// first in a fixed-position mode; -1 when none.
int ListedValve(const THydraulic &h)
{
    int listed = -1;
    for (int k = 0; k < 2; ++k) {
        const ValveSelection &v = h.Valve[size_t(k)];
        if (v.Type.isEmpty())
            continue;
        // A calculated mode overwrites an earlier find, a fixed position only fills an empty one.
        // Valve 0 in mode 6 with valve 1 calculated lists 1; valve 0 calculated with valve 1 in
        // mode 6 lists 0; modes 6 and 7 together list 0.
        if (ValveUsingModeIsPreset(v.Mode) || ((v.Mode == 6 || v.Mode == 7) && listed < 0))
            listed = k;
    }
    return listed;
}

} // namespace

// Gives one text for both modes. While a network calculation is open it is the text of that
// calculation's mode; otherwise it is "heating/cooling", or heating alone for radiators and
// one-tube rounds. The texts and marks are taken by value because they are overwritten here.
QString GetTwoModeText(const THydraulic &h, QString heating, QString cooling, bool heatingMark, bool coolingMark,
                       const HydraulicCalcContext &context)
{
    QString text;
    if (context.NetworkOpen)
        text = context.StreamIndex != 0 ? cooling : heating;
    else if (h.Kind != KindRadiator && h.Kind != KindOneTubeRound) {
        // An inactive mode shows a dash and loses its mark, so leftover figures neither appear nor
        // colour the cell: heating 120 without cooling gives "120/-".
        if (!h.Modes[0].Active) {
            heating = QStringLiteral("-");
            heatingMark = false;
        }
        if (!h.Modes[1].Active) {
            cooling = QStringLiteral("-");
            coolingMark = false;
        }
        text = heating + QLatin1Char('/') + cooling;
    } else
        text = heating;
    // There is a single mark in front of the whole text, set by either mode; an empty text stays
    // empty.
    return !text.isEmpty() && (heatingMark || coolingMark) ? RedMark() + text : text;
}

QString GetTubeText(const THydraulic &h)
{
    if (h.Tube.Type.isEmpty())
        return {};
    // Without a cached item the name is still formed from the stored type and size, so the cell
    // does not go blank when the catalogue lacks the type.
    if (const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type))
        return tube->GetFullName(h.Tube.SizeInUse());
    return DeviceDBItem::GetFullNameFromBase(h.Tube.Type, h.Tube.SizeInUse());
}

QString GetIsolationText(const THydraulic &h)
{
    if (h.Isolation.Type.isEmpty())
        return {};
    if (const IsolationDBItem *item = CachedItem(IsolationCache(), h.Isolation.Type))
        return item->GetFullName(h.Isolation.SizeInUse());
    return DeviceDBItem::GetFullNameFromBase(h.Isolation.Type, h.Isolation.SizeInUse());
}

QString GetValveText(const THydraulic &h, int valve, bool withMark)
{
    const ValveSelection &v = h.Valve[size_t(valve & 1)];
    if (v.Type.isEmpty())
        return {};
    // The bit for two calculated valves marks either valve, the type bits only their own.
    const bool mark = withMark && (Bit(h, ErrBothValvesCalculated) || Bit(h, valve == 0 ? ErrValve0Type : ErrValve1Type));
    if (const ValveDBItem *item = CachedItem(ValveCache(), v.Type))
        return Marked(mark, item->GetSizeFullName(v.SizeInUse()));
    return Marked(mark, DeviceDBItem::GetFullNameFromBase(v.Type, v.SizeInUse()));
}

// Returns false only for a column ID not handled here. A known column with nothing to show returns
// true with an empty text.
bool GetColumnText(THydraulic &h, const TListHeaderFormatCol &column, QString &text,
                   const HydraulicCalcContext &context)
{
    const auto value = [&](float v) { return FormatValue(column, v); };
    // Reads the figure from both modes, active or not; GetTwoModeText decides what is shown. The
    // getter receives the element's own ModeData by reference, which column 72 relies on.
    const auto perMode = [&](const auto &of, bool heatingMark = false, bool coolingMark = false) {
        return GetTwoModeText(h, value(of(h.Modes[0])), value(of(h.Modes[1])), heatingMark, coolingMark, context);
    };
    // The same for texts that need the mode's index rather than its data.
    const auto perModeText = [&](const auto &of, bool heatingMark = false, bool coolingMark = false) {
        return GetTwoModeText(h, of(0), of(1), heatingMark, coolingMark, context);
    };
    // The valve columns share this choice; at -1 they stay empty.
    const int listed = ListedValve(h);
    text.clear();
    switch (column.ID) {
    case 1:
        text = perMode([](const ModeData &d) { return d.Power; });
        break;
    case 2:
        text = perMode([](const ModeData &d) { return d.Volume; });
        break;
    case 3:
        text = Marked(Bit(h, ErrTubeType), TranslateText(h.Tube.Type));
        break;
    case 4:
        text = Marked(Bit(h, ErrTubeSizeUnknown), SizeOrAuto(h.Tube.Size));
        break;
    case 5:
        text = Marked(Bit(h, ErrTubeSizeNone), TranslateText(h.Tube.RecommendedSize));
        break;
    case 6:
        text = value(h.Tube.Length);
        break;
    case 7:
    case 17: {
        const bool gradient = column.ID == 7;
        // A limit of 0 or less means no limit, and only a figure above it is marked: with limit
        // 1.0 a speed of 1.0 stays plain and 1.2 turns red.
        const float limit = gradient ? GetPressureProMeterMax(h, context.Options) : GetSpeedMax(h, context.Options);
        const auto of = [gradient](const ModeData &d) { return gradient ? d.dpProMeter : d.Speed; };
        text = perMode(of, limit > 0 && limit < of(h.Modes[0]), limit > 0 && limit < of(h.Modes[1]));
        break;
    }
    case 8:
        text = perMode([](const ModeData &d) { return d.TubePressureLoss; });
        break;
    case 9:
        text = perMode([](const ModeData &d) { return d.Pdin; });
        break;
    case 10:
        // Resists, the fitting at the network point and the valves in a set mode count together:
        // 300 + 50 and a set valve's 120 give 470. The loss of a valve in another mode appears in
        // column 14 instead.
        text = perMode([&](const ModeData &d) {
            float loss = d.ResistsPressureLoss + d.PressureLossFromPoint;
            for (int k = 0; k < 2; ++k)
                if (!h.Valve[size_t(k)].Type.isEmpty() && ValveUsingModeInSet(h.Valve[size_t(k)].Mode))
                    loss += d.TrottlePressure[size_t(k)];
            return loss;
        });
        break;
    case 11:
        text = perMode([](const ModeData &d) { return d.TotalPressureLoss; });
        break;
    case 12:
        // The pressure left to throttle is of interest only where a valve can take it up, so a
        // normal section without a first valve, or with one in a set mode, stays empty.
        if (h.Kind == KindPressureDifference ||
            (h.Kind == KindNormalSection && (h.Valve[0].Type.isEmpty() || ValveUsingModeInSet(h.Valve[0].Mode))))
            break;
        text = perMode([](const ModeData &d) { return d.AvailablePressure - d.TotalPressureLoss; },
                       Bit(h, ErrNotEnoughPressure), Bit(h, ErrNotEnoughPressure + 1));
        break;
    case 13:
        text = perMode([](const ModeData &d) { return d.AvailablePressure; });
        break;
    case 14: {
        if (h.Kind == KindPressureDifference)
            break;
        // The last valve that is not in a set mode wins, so with two such valves the second one is
        // shown.
        int throttling = -1;
        for (int k = 0; k < 2; ++k)
            if (!h.Valve[size_t(k)].Type.isEmpty() && !ValveUsingModeInSet(h.Valve[size_t(k)].Mode))
                throttling = k;
        if (throttling < 0)
            break;
        // The setting errors are pairs of bits, heating first: 4 and 5, 6 and 7, 12 and 13, 15 and
        // 16. The last pair starts at an odd number, so parity does not tell the mode.
        text = perMode([throttling](const ModeData &d) { return d.TrottlePressure[size_t(throttling)]; },
                       Bit(h, 4) || Bit(h, 6) || Bit(h, 12) || Bit(h, 15),
                       Bit(h, 5) || Bit(h, 7) || Bit(h, 13) || Bit(h, 16));
        break;
    }
    case 72:
        // What the presetting leaves unbalanced, red beyond its tolerance:
        // a network calculation's figure, shown with its results; without
        // them the element has only the project's assumed pressure.
        if (!context.NetworkOpen || (PresettingValve(h, 0) < 0 && PresettingValve(h, 1) < 0))
            break;
        // The distance of d from the first element gives the mode's index. This holds only while
        // perMode passes references into h.Modes; a copy would make the subtraction meaningless.
        text = perMode([&](const ModeData &d) { return GetPresettingImbalance(h, int(&d - &h.Modes[0])); },
                       HasPresettingImbalance(h, 0), HasPresettingImbalance(h, 1));
        break;
    case 15:
        // Any of the three valve bits colours the listed type, even when the bit belongs to the
        // other valve.
        if (listed >= 0)
            text = Marked(Bit(h, ErrValve0Type) || Bit(h, ErrBothValvesCalculated) || Bit(h, ErrValve1Type),
                          TranslateText(h.Valve[size_t(listed)].Type));
        break;
    case 16:
        if (listed >= 0 && h.Kind != KindPressureDifference)
            text = perModeText(
                [&](int m) { return TranslateText(h.Modes[size_t(m)].ValvePosition[size_t(listed)]); },
                Bit(h, 15), Bit(h, 16));
        break;
    case 18:
        text = GetTubeText(h);
        break;
    case 19:
        if (listed >= 0)
            text = GetValveText(h, listed, true);
        break;
    case 20:
        if (listed >= 0)
            text = SizeOrAuto(h.Valve[size_t(listed)].Size);
        break;
    case 21:
        if (listed >= 0)
            text = TranslateText(h.Valve[size_t(listed)].RecommendedSize);
        break;
    case 22:
        text = h.GetFormedConnectionName(0) + QChar(0x2014) + h.GetFormedConnectionName(1);
        break;
    case 23:
        text = Marked(Bit(h, ErrIsolationType), TranslateText(h.Isolation.Type));
        break;
    case 24:
        text = Marked(Bit(h, ErrIsolationSize), SizeOrAuto(h.Isolation.Size));
        break;
    case 25:
        text = TranslateText(h.Isolation.RecommendedSize);
        break;
    case 26:
        text = GetIsolationText(h);
        break;
    case 27:
        text = TranslateText(h.Tube.SizeInUse());
        break;
    case 28:
        text = TranslateText(h.Isolation.SizeInUse());
        break;
    case 29:
        if (listed >= 0)
            text = TranslateText(h.Valve[size_t(listed)].SizeInUse());
        break;
    case 38:
    case 63:
        text = perMode([](const ModeData &d) { return d.PressureLossFromPoint; });
        break;
    case 46:
        // Volume / Ro is cubic metres per hour, and dividing by 0.06 makes it litres per minute:
        // 600 / 1000 / 0.06 = 10. A density not above 0 shows 0 instead of dividing by it.
        text = perMode([](const ModeData &d) { return d.Medium.Ro > 0 ? d.Volume / d.Medium.Ro / 0.06f : 0.0f; });
        break;
    case 47:
    case 48:
    case 49: {
        // Reynolds number, friction factor and limit Reynolds number come from the pipe item, so
        // without one the cell stays empty.
        const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type);
        if (!tube)
            break;
        const QString size = h.Tube.SizeInUse();
        text = perModeText([&](int m) {
            const ModeData &d = h.Modes[size_t(m)];
            if (!d.Active)
                return QString();
            // The item is asked with the flow in cubic metres per second, hence the 3600, unlike
            // column 46. The limit Reynolds number depends on the size alone.
            const double q = d.Medium.Ro > 0 ? double(d.Volume) / d.Medium.Ro / 3600 : 0;
            const double v = column.ID == 47   ? tube->GetReynolds(size, q, d.Medium.Nu)
                             : column.ID == 48 ? tube->GetFrictionFactor(size, q, d.Medium.Nu)
                                               : tube->GetLimitReynolds(size);
            return value(float(v));
        });
        break;
    }
    case 68:
        text = value(float(GetWaterContent(h)));
        break;
    case 69:
        text = perModeText([&](int m) {
            const ModeData &d = h.Modes[size_t(m)];
            // An active mode gives forward and backward temperature, so both modes joined read
            // like "70/50/16/18".
            return d.Active ? value(d.Medium.ForwardTemperature) + QLatin1Char('/') + value(d.Medium.BackwardTemperature)
                            : QString();
        });
        break;
    case 70:
        text = perModeText([&](int m) {
            return value(GetOpenValvePressureLoss(h, 0, m, context) + h.Modes[size_t(m)].TotalPressureLoss);
        });
        break;
    case 71:
        if (h.Kind == KindPressureDifference)
            break;
        // Looks for a fixed position itself instead of using listed: with valve 0 calculated and
        // valve 1 in mode 6, the other valve columns show valve 0 while this one shows the
        // position of valve 1. The first match wins.
        for (const ValveSelection &v : h.Valve)
            if (!v.Type.isEmpty() && (v.Mode == 6 || v.Mode == 7)) {
                text = TranslateText(v.PositionName);
                break;
            }
        break;
    default:
        return false;
    }
    return true;
}
