/*
 * Stores a heating field in two forms, a positional binary record and an XML element with named
 * children. In the binary form the reader and the writer must handle the same members in the same
 * order; the reader stops at the groups the given room version has, while the writer puts out
 * every group. In the XML form the order of children is free, and whatever is absent or empty
 * leaves the member at its present value. Both readers therefore rely on the defaults of a newly
 * constructed field. The heating and cooling parts of the XML share one pair of helpers.
 */
#include "FloorHeatingField.h"

#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "EmitterRecords.h"

// Later versions append groups at the end, so the version tests have to stay in ascending order.
// Version 53 ends after FieldID and leaves Usage at its default 1, which means heating alone;
// version 58 has the cooling values and table sizes but no limits. The result is true on every
// path.
bool FloorHeatingField::ReadFromStream(MyMemoryStream &stream, qint16 roomVersion)
{
    stream.ReadString(Type);
    stream.ReadString(SurfaceName);
    StreamReadFloat(stream, R);
    Distance = EmitterReadShort(stream);
    StreamReadFloat(stream, A);
    StreamReadFloat(stream, Heating.ForwardTemperature);
    StreamReadFloat(stream, Heating.BackwardTemperature);
    ZoneIndex = EmitterReadShort(stream);
    // The order of this list is the order in the record, with Oversidek and Length set among the
    // heating values. Sorting it by meaning would misread existing data.
    for (float *f : {&Heating.q, &Heating.SurfaceTemperature, &Heating.Power, &Heating.OversideTemperature, &Oversidek,
                     &Heating.OversidePower, &Length})
        StreamReadFloat(stream, *f);
    FieldID = EmitterReadShort(stream);
    if (roomVersion >= 54) {
        Usage = EmitterReadShort(stream);
        IsWallHeating = EmitterReadShort(stream);
        HasHeatingCorrection = EmitterReadShort(stream);
        StreamReadFloat(stream, HeatingCorrection);
        for (float *f : {&Cooling.ForwardTemperature, &Cooling.BackwardTemperature, &Cooling.q,
                         &Cooling.SurfaceTemperature, &Cooling.Power, &Cooling.OversideTemperature,
                         &Cooling.OversidePower})
            StreamReadFloat(stream, *f);
    }
    if (roomVersion >= 57) {
        StreamReadFloat(stream, TableSizex);
        StreamReadFloat(stream, TableSizey);
    }
    if (roomVersion >= 60) {
        HastfLimit = EmitterReadShort(stream);
        StreamReadFloat(stream, Heating.tfLimit);
        StreamReadFloat(stream, Cooling.tfLimit);
    }
    // Versions 57 to 61 have table sizes without a count, so such a field keeps NumOfTables at 1
    // unless it was set before.
    if (roomVersion >= 62)
        NumOfTables = EmitterReadShort(stream);
    return true;
}

// No version is passed in and all groups are written, so the enclosing room has to be stored with
// version 62 or above. With a lower one ReadFromStream would stop early, and the next record would
// begin in the middle of this one.
void FloorHeatingField::WriteToStream(MyMemoryStream &stream) const
{
    stream.WriteString(Type);
    stream.WriteString(SurfaceName);
    StreamWriteFloat(stream, R);
    StreamWriteShort(stream, Distance);
    StreamWriteFloat(stream, A);
    StreamWriteFloat(stream, Heating.ForwardTemperature);
    StreamWriteFloat(stream, Heating.BackwardTemperature);
    StreamWriteShort(stream, ZoneIndex);
    // This must mirror the list in ReadFromStream member by member; a new value belongs in a new
    // group at the end with its own version test there.
    for (float f : {Heating.q, Heating.SurfaceTemperature, Heating.Power, Heating.OversideTemperature, Oversidek,
                    Heating.OversidePower, Length})
        StreamWriteFloat(stream, f);
    StreamWriteShort(stream, FieldID);
    StreamWriteShort(stream, Usage);
    StreamWriteShort(stream, IsWallHeating);
    StreamWriteShort(stream, HasHeatingCorrection);
    StreamWriteFloat(stream, HeatingCorrection);
    for (float f : {Cooling.ForwardTemperature, Cooling.BackwardTemperature, Cooling.q, Cooling.SurfaceTemperature,
                    Cooling.Power, Cooling.OversideTemperature, Cooling.OversidePower})
        StreamWriteFloat(stream, f);
    StreamWriteFloat(stream, TableSizex);
    StreamWriteFloat(stream, TableSizey);
    StreamWriteShort(stream, HastfLimit);
    StreamWriteFloat(stream, Heating.tfLimit);
    StreamWriteFloat(stream, Cooling.tfLimit);
    StreamWriteShort(stream, NumOfTables);
}

namespace {

// The mode supplies the values, the field the flags that decide about the optional children.
void WriteFieldMode(XmlNode parent, const char *name, const FloorHeatingField::Mode &mode, bool heating,
                    const FloorHeatingField &field)
{
    XmlNode e = parent.AddChild(QLatin1String(name));
    // The first pair alone spells out its type; the list's element type is deduced from it and the
    // other braces convert to it.
    for (const auto &[n, v] : {std::pair<const char *, float>{"ForwardTemperature", mode.ForwardTemperature},
                               {"BackwardTemperature", mode.BackwardTemperature}, {"q", mode.q},
                               {"SurfaceTemperature", mode.SurfaceTemperature}, {"Power", mode.Power},
                               {"OversideTemperature", mode.OversideTemperature}, {"OversidePower", mode.OversidePower}})
        AddXmlFloatChild(e, QLatin1String(n), v);
    if (heating) {
        EmitterAddInteger(e, "HasHeatingCorrection", field.HasHeatingCorrection);
        // A correction that is switched off is not written, so on reading the member keeps the
        // value it had.
        if (field.HasHeatingCorrection != 0)
            AddXmlFloatChild(e, QStringLiteral("HeatingCorrection"), field.HeatingCorrection);
    }
    // Without the limit flag the child is missing, and a newly constructed field then keeps 29 for
    // heating or 18 for cooling.
    if (field.HastfLimit != 0)
        AddXmlFloatChild(e, QStringLiteral("tfLimit"), mode.tfLimit);
}

// heatingOf is null for the cooling element, which makes the two correction names unknown there.
// They belong to the field and not to the mode, so a cooling element must not overwrite them.
void ReadFieldMode(const XmlNode &element, FloorHeatingField::Mode &mode, FloorHeatingField *heatingOf)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        // An empty child is treated like a missing one and does not reset its member to 0.
        const std::optional<QString> v = EmitterValue(child);
        if (!v)
            continue;
        const QString name = child.Name();
        if (heatingOf && name == QLatin1String("HasHeatingCorrection")) {
            heatingOf->HasHeatingCorrection = qint16(StrToInt(v->trimmed()));
            continue;
        }
        if (heatingOf && name == QLatin1String("HeatingCorrection")) {
            heatingOf->HeatingCorrection = ParseValue(*v, PV_ANY);
            continue;
        }
        // A name that matches no entry runs through the list without effect, so unknown children
        // do no harm to the rest.
        for (const auto &[n, target] :
             {std::pair<const char *, float *>{"ForwardTemperature", &mode.ForwardTemperature},
              {"BackwardTemperature", &mode.BackwardTemperature}, {"q", &mode.q},
              {"SurfaceTemperature", &mode.SurfaceTemperature}, {"Power", &mode.Power},
              {"OversideTemperature", &mode.OversideTemperature}, {"OversidePower", &mode.OversidePower},
              {"tfLimit", &mode.tfLimit}})
            if (name == QLatin1String(n)) {
                *target = ParseValue(*v, PV_ANY);
                break;
            }
    }
}

} // namespace

// UsedArea is not written, since it describes the present distribution over circuits and is set
// from outside through SetUsedArea.
void FloorHeatingField::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("FloorHeatingField"));
    EmitterAddInteger(e, "FieldID", FieldID);
    EmitterAddInteger(e, "Usage", Usage);
    EmitterAddInteger(e, "IsWallHeating", IsWallHeating);
    EmitterAddInteger(e, "HastfLimit", HastfLimit);
    AddXmlTextChild(e, QStringLiteral("Type"), Type, true);
    AddXmlTextChild(e, QStringLiteral("SurfaceName"), SurfaceName, true);
    AddXmlFloatChild(e, QStringLiteral("R"), R);
    EmitterAddInteger(e, "Distance", Distance);
    AddXmlFloatChild(e, QStringLiteral("A"), A);
    EmitterAddInteger(e, "ZoneIndex", ZoneIndex);
    AddXmlFloatChild(e, QStringLiteral("Oversidek"), Oversidek);
    AddXmlFloatChild(e, QStringLiteral("Length"), Length);
    // Both sizes have to be positive, the same condition as HasTableSize; a field without panels
    // reads back as 0, 0 and a count of 1.
    if (TableSizex > 0 && TableSizey > 0) {
        AddXmlFloatChild(e, QStringLiteral("TableSizex"), TableSizex);
        AddXmlFloatChild(e, QStringLiteral("TableSizey"), TableSizey);
        EmitterAddInteger(e, "NumOfTables", NumOfTables);
    }
    // Usage is a set of bits: 1 heating, 2 cooling, 3 both. The values of an unused mode are
    // dropped here, whereas the binary record keeps them.
    if (Usage & 1)
        WriteFieldMode(e, "Heating", Heating, true, *this);
    if (Usage & 2)
        WriteFieldMode(e, "Cooling", Cooling, false, *this);
}

// Members are overwritten one by one and nothing is cleared first, so reading into a field already
// in use mixes old and new values.
void FloorHeatingField::ReadXML(const XmlNode &element)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        // The two mode elements must be handled before the text test below: they hold children,
        // and with no text of their own they would be skipped as empty. They are read whatever
        // Usage says, since the Usage child may stand before or after them.
        if (name == QLatin1String("Heating")) {
            ReadFieldMode(child, Heating, this);
            continue;
        }
        if (name == QLatin1String("Cooling")) {
            ReadFieldMode(child, Cooling, nullptr);
            continue;
        }
        const std::optional<QString> v = EmitterValue(child);
        if (!v)
            continue;
        if (name == QLatin1String("Type"))
            Type = *v;
        else if (name == QLatin1String("SurfaceName"))
            SurfaceName = *v;
        else if (name == QLatin1String("R"))
            R = ParseValue(*v, PV_ANY);
        else if (name == QLatin1String("A"))
            A = ParseValue(*v, PV_ANY);
        else if (name == QLatin1String("Oversidek"))
            Oversidek = ParseValue(*v, PV_ANY);
        else if (name == QLatin1String("Length"))
            Length = ParseValue(*v, PV_ANY);
        else if (name == QLatin1String("TableSizex"))
            TableSizex = ParseValue(*v, PV_ANY);
        else if (name == QLatin1String("TableSizey"))
            TableSizey = ParseValue(*v, PV_ANY);
        else
            for (const auto &[n, target] :
                 {std::pair<const char *, qint16 *>{"FieldID", &FieldID}, {"Usage", &Usage},
                  {"IsWallHeating", &IsWallHeating}, {"HastfLimit", &HastfLimit}, {"Distance", &Distance},
                  {"ZoneIndex", &ZoneIndex}, {"NumOfTables", &NumOfTables}})
                if (name == QLatin1String(n)) {
                    *target = qint16(StrToInt(v->trimmed()));
                    break;
                }
    }
}
