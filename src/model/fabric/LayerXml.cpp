/*
 * Writes a layer as a PanelLayer element and reads it back in two ways, from a node tree or from a
 * pull parser while it scans. Both readers fill the same fields, so a new field has to be added to
 * the writer and to each of them. The conductivity modifier and the variable thickness read and
 * write their own elements. After the last child the readers settle the air layer's resistance,
 * which needs the complete data.
 */
#include "Layer.h"

#include "MaterialXml.h"

#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <utility>

namespace {

const QString LayerElement = QStringLiteral("PanelLayer");

// The material fields a layer element carries.
bool IsLayerMaterialValue(const QString &name)
{
    // ReadXML takes only material values named here and passes over other names silently, so a new
    // material field must be listed too. ParseXML does not use the list.
    static const char *const names[] = {
        "Thickness",      "Density",         "ThermalCond",           "ThermalRes",
        "HeatCapacity",   "SteamDiffCond",   "SteamDiffRes",          "SteamDiffResNum",
        "SteamSDValue",   "InitialHumidity", "PermitHumidity",        "SorptionIsotermaPoint",
        "ThermalResDiagramPoint",
    };
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

} // namespace

void Layer::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(LayerElement);
    WriteXmlAttrText(e, QStringLiteral("DataMode"), DataModeName(Type));
    AddXmlTextChild(e, QStringLiteral("LayerName"), GetName(), true);
    WriteXMLBody(e);
    if (Type == mtNormal || Type == mtThick) {
        AddXmlFloatChild(e, QStringLiteral("ThermalCondFactor"), ThermalCondFactor);
        // The second initial humidity belongs to normal layers only, as in the binary record of
        // SimpleLayer.
        if (Type == mtNormal)
            AddXmlFloatChild(e, QStringLiteral("InitialHumidity2"), InitialHumidity2);
        LambdaModifier.WriteXML(e);
        VarThickness.WriteXML(e);
        return;
    }
    // Reached only by layers that are neither normal nor thick, because the branch above returns.
    if (HasVentilationData()) {
        AddXmlFloatChild(e, QStringLiteral("SteamRes"), SteamRes);
        AddXmlFloatChild(e, QStringLiteral("VentilledA"), VentilledA);
        AddXmlFloatChild(e, QStringLiteral("VentilledRs"), VentilledRs);
    }
    // Only the dialogs keep a variable thickness off other layers; one that
    // came in with the layer goes out with it.
    VarThickness.WriteXML(e);
}

void Layer::ReadXML(const XmlNode &element)
{
    // Without the attribute the layer keeps its Type, while an unknown name makes it mtUndefined.
    if (const std::optional<QString> mode = element.AttributeValue(QStringLiteral("DataMode")))
        Type = DataModeFromName(*mode);
    // The layer's own numbers by element name. The loop below stores straight through the
    // pointers, so a further plain number needs just one more entry.
    const std::pair<const char *, float *> layerFields[] = {
        {"ThermalCondFactor", &ThermalCondFactor}, {"InitialHumidity2", &InitialHumidity2},
        {"SteamRes", &SteamRes},                   {"VentilledA", &VentilledA},
        {"VentilledRs", &VentilledRs},
    };
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        // The nested elements and AirLayer come before the test for a value, since they carry
        // children or an attribute instead of text and would be skipped there.
        if (name == QLatin1String("LayerLambdaModifier")) {
            LambdaModifier.ReadXML(child);
            continue;
        }
        if (name == QLatin1String("VariableThickness")) {
            VarThickness.ReadXML(child);
            continue;
        }
        // The writer gives the element no text.
        if (name == QLatin1String("AirLayer")) {
            // Anything but "Yes", a missing attribute included, means not ventilated.
            Ventilled = child.Attribute(QStringLiteral("Ventilled")) == QLatin1String("Yes");
            continue;
        }
        const std::optional<QString> value = child.Value();
        if (!value)
            continue;
        if (name == QLatin1String("LayerName")) {
            SetName(*value);
            continue;
        }
        bool done = false;
        for (const auto &[n, target] : layerFields) {
            if (name == QLatin1String(n)) {
                *target = ParseValue(*value, PV_ANY, false);
                done = true;
                break;
            }
        }
        // The attributes are handed over as well, for values that are not held in the text alone.
        if (!done && IsLayerMaterialValue(name))
            ApplyXMLValue(name, *value, [&](const QString &a) { return child.AttributeValue(a); });
    }
    // Waits for the end of the loop because the children may come in any order.
    SettleAirLayerResistance();
}

// Expects the parser to stand on the layer's own tag. It returns true at the matching end tag, and
// false when a nested element fails or the input ends first.
bool Layer::ParseXML(XmlPullParser &parser)
{
    Type = DataModeFromName(parser.Attribute(QStringLiteral("DataMode")));
    // An empty tag has no end tag, so scanning on would run into the elements after this layer.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    ParserContent content;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        const QString &name = parser.CurName();
        if (type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) {
            if (name == QLatin1String("AirLayer")) {
                Ventilled = parser.Attribute(QStringLiteral("Ventilled")) == QLatin1String("Yes");
            } else if (name == QLatin1String("LayerLambdaModifier")) {
                // The nested reader moves the parser through its element. The content then takes
                // the part where it stopped, and the names below are not tried on it.
                if (!LambdaModifier.ParseXML(parser))
                    return false;
                content.Take(parser);
                continue;
            } else if (name == QLatin1String("VariableThickness")) {
                if (!VarThickness.ParseXML(parser))
                    return false;
                content.Take(parser);
                continue;
            }
        } else if (type == XmlPullParser::ptEndTag && name == LayerElement) {
            SettleAirLayerResistance();
            return true;
        }
        // Scanning goes on until Take reports a text to store.
        if (!content.Take(parser))
            continue;
        const QString &text = content.Text();
        if (name == QLatin1String("LayerName"))
            SetName(text);
        else if (name == QLatin1String("ThermalCondFactor"))
            ThermalCondFactor = ParseValue(text, PV_ANY, false);
        else if (name == QLatin1String("InitialHumidity2"))
            InitialHumidity2 = ParseValue(text, PV_ANY, false);
        else if (name == QLatin1String("SteamRes"))
            SteamRes = ParseValue(text, PV_ANY, false);
        else if (name == QLatin1String("VentilledA"))
            VentilledA = ParseValue(text, PV_ANY, false);
        else if (name == QLatin1String("VentilledRs"))
            VentilledRs = ParseValue(text, PV_ANY, false);
        else
            ParseXMLPart(parser);
    }
    // The input ran out before the layer's end tag.
    return false;
}
