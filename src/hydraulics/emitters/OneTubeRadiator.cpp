/*
 * Calculates, stores and bulk-changes one radiator of a one-tube loop. A calculation starts with
 * ResetForCalculation, which enters the requested power as a first output; Calculate then takes
 * the radiator's share of the loop flow from the connection, adds the pipe cooling and runs the
 * catalogue calculation before it settles the return temperature. The pipe powers are held both
 * here and inside TubeCooling, so the readers copy them out and the writers go through
 * StoredTubeCooling. The binary form is a row of tagged chunks closed by an end tag, while the XML
 * form nests the connection, the cooling and the base radiator as child elements.
 */
#include "OneTubeRadiator.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "devicedb/items/ItemCaches.h"

#include <QHash>

namespace {

// These numbers are part of the stored stream: WriteToStream puts them out and ReadFromStream
// switches on them, so a changed value makes existing data unreadable.
enum OneTubeRadiatorTag : qint16 {
    OneTubeRadiatorEnd = 300,
    OneTubeRadiatorMain = 301,
    OneTubeRadiatorConnectionChunk = 302,
    OneTubeRadiatorCooling = 303,
};

// Needs a radiator version from 50 to 55, because it indexes the table directly. Versions 52 and
// 53 both carry connection version 52; from there the connection stays one behind, so 55 gives 54.
qint16 OneTubeConnectionVersion(qint16 radiatorVersion)
{
    static const qint16 versions[] = {50, 51, 52, 52, 53, 54};
    return versions[radiatorVersion - 50];
}

} // namespace

float OneTubeRadiator::GetOutput() const
{
    return GetPower();
}

void OneTubeRadiator::SetOutput(float power)
{
    GetHydraulic().Modes[0].Power = power;
}

float OneTubeRadiator::GetTotalPower() const
{
    return GetOutput() + UsefulPower + UnusefulPower;
}

// ResetForCalculation clears the radiator's two pipe powers but not those inside TubeCooling.
// Laying the radiator's values over a copy stores the current ones and leaves the member
// untouched.
TTubeCooling OneTubeRadiator::StoredTubeCooling() const
{
    TTubeCooling cooling = TubeCooling;
    cooling.UsefulPower = UsefulPower;
    cooling.UnusefulPower = UnusefulPower;
    return cooling;
}

bool OneTubeRadiator::HasTubeCooling() const
{
    return TubeCooling.HasData();
}

void OneTubeRadiator::ResetForCalculation()
{
    SetOutput(PowerRequest);
    UsefulPower = 0;
    UnusefulPower = 0;
}

void OneTubeRadiator::Calculate(bool target, float inletTemperature, float massFlow, float specificHeat,
                                bool anyTubeCooling, qint16 dn, bool nearest, HydraulicCalcContext &context)
{
    THydraulic &h = GetHydraulic();
    ModeData &d = h.Modes[0];
    d.Medium.ForwardTemperature = inletTemperature;
    d.Volume = massFlow;
    Connection.SetVolumeAndCalculate(massFlow);
    // The part of the loop flow that passes through the radiator. The tests below are written as
    // !(x > 0) so that a NaN stops the walk as well as zero or a negative value.
    const double through = double(massFlow) * Connection.StreamFactor;
    // A connection that lets no water through the radiator gives it no
    // return temperature: the walk stops with the reason.
    if (!(through > 0) || !(specificHeat > 0))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_ONETUBENOFLOW")) + QStringLiteral(" [") +
                        RoomName + QLatin1Char(']'));
    // Reads the powers anew at each call. With inlet 70, mass flow 100, stream factor 0.5,
    // specific heat 4200 and total power 1000, the drop is 1000 / 50 / 4200 * 3600 = 17.1, so the
    // return is 52.9. It starts from the inlet argument, not the stored forward temperature,
    // because the total already includes the heat of the pipes.
    const auto returnTemperature = [&] {
        return float(inletTemperature - GetTotalPower() / through / specificHeat * 3600);
    };
    // A first estimate that rests on the requested power set by ResetForCalculation; the pipe
    // cooling and the type choice below need a return temperature before the real output is known.
    d.Medium.BackwardTemperature = returnTemperature();
    // The request has served its purpose as an estimate. Without this, a radiator with no
    // catalogue type would keep it as its output.
    SetOutput(0);
    // The pipes before the radiator lower its inlet temperature, those
    // after it raise its outlet temperature over the return junction's.
    if (anyTubeCooling && HasTubeCooling()) {
        try {
            TubeCooling.Calculate(d.Medium.ForwardTemperature, d.Medium.BackwardTemperature, RoomTemperature, dn,
                                  massFlow, specificHeat);
        } catch (...) {
            // The powers are copied on failure too, so the radiator agrees with its TubeCooling
            // when the exception reaches the caller.
            UsefulPower = TubeCooling.UsefulPower;
            UnusefulPower = TubeCooling.UnusefulPower;
            throw;
        }
        UsefulPower = TubeCooling.UsefulPower;
        UnusefulPower = TubeCooling.UnusefulPower;
    }
    if (const RadiatorDBItem *item = Family.isEmpty() ? nullptr : RadiatorCache().Get(Family)) {
        if (target) {
            const float ratio = item->GetDT(d.Medium.ForwardTemperature, d.Medium.BackwardTemperature, RoomTemperature);
            // Useful pipe heat counts towards the request: with 1000 requested and 150 from the
            // pipes, the type is chosen for 850.
            RecommendedType =
                item->ChooseSubTypeByPower(SubType, PowerRequest - UsefulPower, nearest, ratio, CorrectionFactor);
        }
        // Runs after the recommendation is renewed and before Type is tested, so the test sees the
        // outcome of the rule.
        ApplyTypeRule();
        if (!Type.isEmpty()) {
            CalculateFromCatalogue(*item, RoomTemperature, context);
            // The catalogue calculation gave the radiator its own flow; the
            // walk keeps the loop's flow at its inlet.
        }
    }
    // Replaces the estimate, now with the calculated output and the pipe powers in the total.
    d.Medium.BackwardTemperature = returnTemperature();
}

bool OneTubeRadiator::ChangeHydraulics(const HydraulicChangeRules &rules, int mask, bool replace)
{
    bool changed = false;
    if (mask & 1) {
        // The mapping works on copies, so the members change only when it reports a replacement.
        // Without a given type the radiator is reported as kind 1, family with main type; with one
        // it is kind 0, family with size.
        QString family = Family;
        if (GivedType.isEmpty()) {
            QString main = SubType;
            if (rules.MapItemType(1, family, main, replace)) {
                Family = family;
                SubType = main;
                changed = true;
            }
        } else {
            QString given = GivedType;
            if (rules.MapItemType(0, family, given, replace)) {
                Family = family;
                GivedType = given;
                ApplyTypeRule();
                changed = true;
            }
        }
    }
    // Called whatever happened to the radiator, and with the whole mask, so the connection judges
    // its own bits.
    if (Connection.ChangeValveType(rules, mask, replace))
        changed = true;
    return changed;
}

void OneTubeRadiator::CollectUsedMaterials(TUsedMaterial &list) const
{
    // The estimate code goes to the last item of the list, so it must follow the addition at once
    // and only when AddItem reports success.
    if (list.AddItem(CreateRadiatorMaterialItem(*this)))
        list.SetLastItemEstimateCode(GetEstimateCode());
    Connection.CollectUsedMaterials(list);
}

void OneTubeRadiator::RemapRoomID(const QHash<qint32, qint32> &map)
{
    const auto found = map.constFind(RoomID);
    if (found != map.constEnd())
        RoomID = *found;
}

// --- binary form -------------------------------------------------------------

bool OneTubeRadiator::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    if (version == 0)
        version = CurrentVersion;
    if (!AcceptStreamVersion(version, FirstVersion, CurrentVersion, QStringLiteral("OneTubeRadiator")))
        return false;
    // Must be set before the first chunk is read.
    if (version < CurrentVersion)
        stream.SetOldFormat(true);
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case OneTubeRadiatorEnd:
            return true;
        case OneTubeRadiatorMain: {
            if (!Radiator::ReadFromStream(stream, version == CurrentVersion ? 106 : 52))
                return false;
            if (version >= 53) {
                StreamReadInt(stream, RoomID);
            } else {
                // The room was named by a date text; an empty text leaves a
                // room identifier in its place.
                const qint64 at = stream.Position();
                QString text;
                stream.ReadString(text);
                if (text.isEmpty()) {
                    // The string read has already moved the position, so it goes back to read the
                    // same bytes as an integer.
                    stream.SetPosition(at);
                    StreamReadInt(stream, RoomID);
                } else {
                    RoomID = DateTextToDays(text);
                }
            }
            stream.ReadString(RoomName);
            StreamReadFloat(stream, RoomTemperature);
            StreamReadFloat(stream, PowerRequest);
            stream.ReadString(SubType);
            stream.ReadString(GivedType);
            stream.ReadString(RecommendedType);
            break;
        }
        case OneTubeRadiatorConnectionChunk:
            if (!Connection.ReadFromStream(stream, OneTubeConnectionVersion(version)))
                return false;
            break;
        case OneTubeRadiatorCooling:
            if (!TubeCooling.ReadFromStream(stream, TTubeCooling::Version))
                return false;
            // GetTotalPower uses the radiator's own fields, so they must follow the cooling just
            // read.
            UsefulPower = TubeCooling.UsefulPower;
            UnusefulPower = TubeCooling.UnusefulPower;
            break;
        default:
            chunks.Unknown();
            break;
        }
    }
    // Reached when the chunks run out before the end tag, which is the only way to a successful
    // return.
    RaiseReadError(stream);
}

void OneTubeRadiator::WriteToStream(MyMemoryStream &stream) const
{
    // The fields in this chunk carry no names, so their order must match the reading order in
    // ReadFromStream for the current version.
    qint64 at = StreamBeginChunk(stream, OneTubeRadiatorMain);
    Radiator::WriteToStream(stream);
    StreamWriteInt(stream, RoomID);
    stream.WriteString(RoomName);
    StreamWriteFloat(stream, RoomTemperature);
    StreamWriteFloat(stream, PowerRequest);
    stream.WriteString(SubType);
    stream.WriteString(GivedType);
    stream.WriteString(RecommendedType);
    StreamEndChunk(stream, at);
    at = StreamBeginChunk(stream, OneTubeRadiatorConnectionChunk);
    Connection.WriteToStream(stream);
    StreamEndChunk(stream, at);
    at = StreamBeginChunk(stream, OneTubeRadiatorCooling);
    StoredTubeCooling().WriteToStream(stream);
    StreamEndChunk(stream, at);
    StreamWriteShort(stream, OneTubeRadiatorEnd);
    StreamWriteShort(stream, 0);
}

// --- XML ---------------------------------------------------------------------

void OneTubeRadiator::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("OneTubeRadiator"));
    AddXmlTextChild(e, QStringLiteral("RoomID"), QString::number(RoomID), true);
    AddXmlTextChild(e, QStringLiteral("RoomName"), RoomName, true);
    AddXmlFloatChild(e, QStringLiteral("RoomTemperature"), RoomTemperature);
    AddXmlFloatChild(e, QStringLiteral("PowerRequest"), PowerRequest);
    AddXmlTextChild(e, QStringLiteral("SubType"), SubType, true);
    AddXmlTextChild(e, QStringLiteral("GivedType"), GivedType, true);
    AddXmlTextChild(e, QStringLiteral("RecommendedType"), RecommendedType, true);
    Connection.WriteXML(e);
    StoredTubeCooling().WriteXML(e);
    // The radiator's own data (family, type, factor, sizes and hydraulic
    // data), so that a round read back from XML still knows its radiators.
    Radiator::WriteXML(e);
}

void OneTubeRadiator::ReadXML(const XmlNode &element)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("OneTubeRadiatorConnection")) {
            Connection.ReadXML(child);
            continue;
        }
        if (name == QLatin1String("TubeCooling")) {
            // A fresh object keeps values of the earlier cooling from surviving where the element
            // leaves something out.
            TTubeCooling cooling;
            cooling.ReadXML(child);
            TubeCooling = cooling;
            UsefulPower = TubeCooling.UsefulPower;
            UnusefulPower = TubeCooling.UnusefulPower;
            continue;
        }
        if (name == QLatin1String("Radiator")) {
            Radiator::ReadXML(child);
            continue;
        }
        // The nested elements are handled above, since they hold children and not a text. A child
        // without a value leaves its field as it was, and so does an unknown name.
        const std::optional<QString> v = child.Value();
        if (!v)
            continue;
        if (name == QLatin1String("RoomID"))
            RoomID = StrToInt(v->trimmed());
        else if (name == QLatin1String("RoomName"))
            RoomName = *v;
        else if (name == QLatin1String("RoomTemperature"))
            RoomTemperature = float(ParseValue(*v, PV_ANY));
        else if (name == QLatin1String("PowerRequest"))
            PowerRequest = float(ParseValue(*v, PV_ANY));
        else if (name == QLatin1String("SubType"))
            SubType = *v;
        else if (name == QLatin1String("GivedType"))
            GivedType = *v;
        else if (name == QLatin1String("RecommendedType"))
            RecommendedType = *v;
    }
}
