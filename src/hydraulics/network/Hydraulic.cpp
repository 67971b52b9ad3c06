/*
 * Sets up, compares and names the hydraulic data of one network element. SetKind fixes Kind, which
 * later steers name expansion and the copying of valves, and lays defaults in layers: the options
 * group of the kind first, then an optional macro through CopySettings. ReadMacroText reads from
 * text the same settings that CopySettings takes over. SetNetworkNames has to run before
 * GetFormedConnectionName, which expands connection names with the stored texts.
 */
#include "Hydraulic.h"

#include "core/ParserStream.h"
#include "storage/ProjektOptions.h"

namespace {

// The options group of a kind, null for kinds without one.
const HydraulicOptions *KindGroup(qint32 kind, const TProjektOptions &options)
{
    switch (kind) {
    case KindRadiator:
        return &options.Radiator.Hydraulic;
    case KindFloorHeatingRound:
    // The secondary side of a heat changer shares the floor heating group, so a change to those
    // options reaches both kinds.
    case KindHeatChangerSecondary:
        return &options.FloorHeating.Hydraulic;
    case KindOneTubeRound:
        return &options.OneTubeRound.Hydraulic;
    case KindConsumer:
        return &options.Consumer.Hydraulic;
    case KindHeatChangerPrimary:
        return &options.HeatChanger.Hydraulic;
    case KindNormalSection:
        return &options.NormalSection.Hydraulic;
    default:
        return nullptr;
    }
}

} // namespace

// Every member starts as Reset leaves it but the heating mode, which is the
// active one: resetting a fresh object would only build its media again.
THydraulic::THydraulic()
{
    Modes[0].Active = 1;
    Modes[1].Active = 0;
}

// Kind and PageFilled are left as they are, and the options are not applied again: the defaults of
// the kind need another SetKind.
void THydraulic::Reset()
{
    for (TConnectionPoint &point : ConnectionPoint)
        point.Clear();
    Tube = TubeData();
    Isolation = IsolationData();
    Valve = {ValveSelection(), ValveSelection()};
    Resists.clear();
    Modes = {ModeData(), ModeData()};
    Modes[0].Active = 1;
    Modes[1].Active = 0;
    CalcErrors = 0;
    PathName.clear();
    PartPathName.clear();
    ItemName.clear();
    RadiatorName.clear();
}

THydraulic &THydraulic::Assign(const THydraulic &other)
{
    if (&other == this)
        return *this;
    // The member-wise copy below overwrites PageFilled too, so this object's own flag is saved
    // here and put back.
    const bool pageFilled = PageFilled;
    *this = other;
    PageFilled = pageFilled;
    return *this;
}

// PageFilled is left out, in line with Assign: a difference in that flag alone does not make two
// objects unequal.
bool operator==(const THydraulic &a, const THydraulic &b)
{
    return a.Kind == b.Kind && a.ConnectionPoint == b.ConnectionPoint && a.Tube == b.Tube &&
           a.Isolation == b.Isolation && a.Valve == b.Valve && a.Resists == b.Resists && a.Modes == b.Modes &&
           a.CalcErrors == b.CalcErrors && a.PathName == b.PathName && a.PartPathName == b.PartPathName &&
           a.ItemName == b.ItemName && a.RadiatorName == b.RadiatorName;
}

// Lays defaults over the present data without a Reset, so resists, for instance, stay unless a
// macro replaces them. A kind without an options group, such as KindPressureLimiter, only gets its
// Kind.
void THydraulic::SetKind(qint32 kind, const TProjektOptions &options, const HydraulicMakroLoader &makros)
{
    Kind = kind;
    switch (kind) {
    case KindRadiator:
        Tube.Length = options.Radiator.TubeLength;
        Modes[0].Active = 1;
        Modes[1].Active = 0;
        break;
    case KindFloorHeatingRound:
        Tube.LengthPlus = options.FloorHeating.TubeLengthPlus;
        Tube.LengthPlusMode = options.FloorHeating.TubeLengthPlusMode;
        break;
    case KindOneTubeRound:
        Modes[0].Active = 1;
        Modes[1].Active = 0;
        break;
    default:
        break;
    }
    const HydraulicOptions *group = KindGroup(kind, options);
    if (!group)
        return;
    // Both modes take the whole medium first; the cooling temperatures have to follow, or this
    // copy would overwrite them. Radiators and one-tube rounds keep equal temperatures in both
    // modes.
    if (kind != KindNormalSection)
        Modes[0].Medium = Modes[1].Medium = group->Medium;
    const auto coolingTemperatures = [&](float forward, float backward) {
        Modes[1].Medium.ForwardTemperature = forward;
        Modes[1].Medium.BackwardTemperature = backward;
    };
    if (kind == KindFloorHeatingRound || kind == KindHeatChangerSecondary)
        coolingTemperatures(options.FloorHeating.CoolingForwardTemperature,
                            options.FloorHeating.CoolingBackwardTemperature);
    else if (kind == KindConsumer)
        coolingTemperatures(options.Consumer.CoolingForwardTemperature, options.Consumer.CoolingBackwardTemperature);
    else if (kind == KindHeatChangerPrimary)
        coolingTemperatures(options.HeatChanger.CoolingForwardTemperature,
                            options.HeatChanger.CoolingBackwardTemperature);
    Modes[0].AvailablePressure = Modes[1].AvailablePressure = group->AvailablePressure;
    // The secondary side of a heat changer takes medium, pressure and connection names from its
    // group, but no tube, insulation, valves or macro.
    if (kind != KindHeatChangerSecondary) {
        Tube.Type = group->TubeType;
        Isolation.Type = group->IsolationType;
        if (kind != KindNormalSection) {
            Valve[0].Type = group->ValveType0;
            Valve[0].Mode = group->ValveMode0;
            Valve[1].Type = group->ValveType1;
            Valve[1].Mode = group->ValveMode1;
        }
        // The macro is applied after the group's types so that its non-empty types win; if it
        // cannot be loaded, the group's types stand.
        if (!group->DefaultMakro.isEmpty() && makros) {
            THydraulic makro;
            if (makros(group->DefaultMakro, makro))
                CopySettings(makro);
        }
    }
    // One given name is enough to set both: with "A" for the first and nothing for the second, the
    // second point's name is emptied.
    if (!group->ConnectionName0.isEmpty() || !group->ConnectionName1.isEmpty()) {
        ConnectionPoint[0].Name = group->ConnectionName0;
        ConnectionPoint[1].Name = group->ConnectionName1;
    }
}

void THydraulic::SetNetworkNames(const QString &path, const QString &partPath, const QString &itemName)
{
    // Copied and moved in inline, where an assignment would call out: every
    // element of a network being built takes its names here.
    PathName = QString(path);
    PartPathName = QString(partPath);
    ItemName = QString(itemName);
}

// An empty type in the macro keeps the present type together with its size. Connection sizes and
// resists are taken without such a test, so a macro without resists empties the list. Tube
// lengths, media and names are not touched.
void THydraulic::CopySettings(const THydraulic &makro)
{
    for (int k = 0; k < 2; ++k)
        ConnectionPoint[k].Size = makro.ConnectionPoint[k].Size;
    if (!makro.Tube.Type.isEmpty()) {
        Tube.Type = makro.Tube.Type;
        Tube.Size = makro.Tube.Size;
    }
    if (!makro.Isolation.Type.isEmpty()) {
        Isolation.Type = makro.Isolation.Type;
        Isolation.Size = makro.Isolation.Size;
    }
    for (int k = 0; k < 2; ++k) {
        // A normal section takes over the first valve only, just as SetKind gives it no valve
        // defaults.
        if (k == 1 && Kind == KindNormalSection)
            break;
        if (makro.Valve[k].Type.isEmpty())
            continue;
        Valve[k].Type = makro.Valve[k].Type;
        Valve[k].Mode = makro.Valve[k].Mode;
        Valve[k].Size = makro.Valve[k].Size;
    }
    Resists = makro.Resists;
}

// The values are read by position, so the order here is the text format. Resists are appended to
// those already present; an exact result needs an object whose list is empty.
void THydraulic::ReadMacroText(TParserStream &parser, qint16 version)
{
    (void)version; // the resist's text form has not changed with the versions
    parser >> ConnectionPoint[0].Size >> ConnectionPoint[1].Size;
    parser >> Tube.Type >> Tube.Size >> Isolation.Type >> Isolation.Size;
    for (ValveSelection &valve : Valve)
        parser >> valve.Type >> valve.Mode >> valve.Size;
    qint16 count = 0;
    parser >> count;
    // A count of 0 or below reads no resist.
    for (qint16 k = 0; k < count; ++k) {
        TResist resist;
        resist.ReadText(parser);
        Resists.push_back(std::move(resist));
    }
}

QString THydraulic::GetFormedConnectionName(int index)
{
    if (index < 0 || index > 1)
        return {};
    const QString name = ConnectionPoint[size_t(index)].GetName();
    if (Kind == KindRadiator)
        return ExpandRadiatorNameMacros(name, PathName, PartPathName, ItemName, RadiatorName);
    // Sections, pressure limiters and pressure differences are expanded with item macros switched
    // off, although ItemName is still passed.
    const bool withItemMacros =
        Kind != KindNormalSection && Kind != KindPressureLimiter && Kind != KindPressureDifference;
    return ExpandNameMacros(name, PathName, PartPathName, ItemName, withItemMacros);
}

QString THydraulic::GetFormedConnectionName(int index, const NameMacroTexts &macros)
{
    if (index < 0 || index > 1)
        return {};
    // The stored name itself once a pending prefix is folded into it (what
    // GetName returns), not a copy.
    TConnectionPoint &point = ConnectionPoint[size_t(index)];
    // The fold changes the stored point and has to come before Name is expanded, or the prefix
    // would be missing from the result.
    if (point.PrefixMacro != 0)
        point.FoldPrefix();
    const QString &name = point.Name;
    if (Kind == KindRadiator)
        return ExpandRadiatorNameMacros(name, PathName, PartPathName, ItemName, RadiatorName, macros);
    const bool withItemMacros =
        Kind != KindNormalSection && Kind != KindPressureLimiter && Kind != KindPressureDifference;
    return ExpandNameMacros(name, PathName, PartPathName, ItemName, withItemMacros, macros);
}
