/*
 * Stores a panel as an XML element and restores it from one. On writing, the kind of panel and its
 * simple flag choose which child elements appear, and the layer data follows only for a layered
 * panel. On reading, the direct children are walked in file order: ReadXmlValue takes the plain
 * values by name, and ReadXML itself handles attributes, nested models, layers and modifiers. An
 * absent element leaves its field as it was, so the writer can omit values that do not apply.
 * Element names in the writer and the reader have to agree letter for letter.
 */
#include "Panel.h"

#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

void AddShort(XmlNode parent, const QString &name, qint16 value)
{
    AddXmlTextChild(parent, name, QString::number(value), true);
}

void AddFloat(XmlNode parent, const QString &name, float value)
{
    AddXmlFloatChild(parent, name, value);
}

// Every mode but 1 is written as Plus. ReadXmlValue has the opposite default: the text Plus gives
// 0, and any other text gives 1 (Percent).
QString ModeText(qint16 mode)
{
    return mode == 1 ? QStringLiteral("Percent") : QStringLiteral("Plus");
}

} // namespace

// Adds one element for this panel under parent. The predicates of Type act as filters, so a field
// that does not apply to the kind is not stored, whatever value it holds. The reader has no such
// filter and accepts each known element for any kind.
void Panel::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode e = parent.AddChild(QStringLiteral("Kalvend32Panel"));
    WriteXmlAttrText(e, QStringLiteral("Type"), Type.GetKeyword());
    // simple is stored inverted: 0 means layered and becomes Yes. ReadXML turns Yes back into 0
    // and any other text into 1.
    WriteXmlAttrText(e, QStringLiteral("Layered"), simple == 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    DBItem::WriteXML(e, path);
    // This text comes from the language tables, for kind 26 under the key IDS_PANELTYPES+26, and
    // ReadXML ignores it. The kind is restored from the Type attribute above, whose keyword does
    // not depend on the language.
    AddXmlTextChild(e, QStringLiteral("Type"),
                    Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(Type.GetType())), true);
    AddFloat(e, QStringLiteral("x"), x);
    AddFloat(e, QStringLiteral("y"), y);
    AddFloat(e, QStringLiteral("k"), k);
    if (Type.IsGlazed())
        AddFloat(e, QStringLiteral("GlassRatio"), GlassRatio);
    // Of the glazed kinds only 11 (keyword InsideWindow) is not oriented: it gets GlassRatio and
    // the WindowCalc data but nothing from this block.
    if (Type.IsGlazed() && Type.IsOriented()) {
        AddShort(e, QStringLiteral("ExtendedWindow"), ExtendedWindow);
        AddFloat(e, QStringLiteral("FNightPlusR"), NightPlusR);
        AddShort(e, QStringLiteral("GlassMode"), GlassMode);
        AddFloat(e, QStringLiteral("GlassFactor"), GlassFactor);
        AddFloat(e, QStringLiteral("GlassgValue"), GlassgValue);
        AddShort(e, QStringLiteral("ShadowMode"), ShadowMode);
        AddFloat(e, QStringLiteral("ShadowFactor"), ShadowFactor);
        AddFloat(e, QStringLiteral("FShadowFactorWinter"), ShadowFactorWinter);
    }
    if (Type.IsGlazed())
        WindowCalc.WriteXML(e);
    // No kind is both internal and oriented, so a panel gets this block or the one for oriented
    // kinds below, never both. Kinds such as 2, 9 and 26 get neither.
    if (Type.IsInternal()) {
        AddShort(e, QStringLiteral("ExtendedInside"), ExtendedInside);
        OtherSide.WriteXML(e);
    }
    if (Type.IsOriented()) {
        AddShort(e, QStringLiteral("ExtendedGradient"), ExtendedGradient);
        AddShort(e, QStringLiteral("Gradient"), Gradient);
        AddShort(e, QStringLiteral("ExtendedOutside"), ExtendedOutside);
        AddFloat(e, QStringLiteral("Absorption"), Absorption);
        AddFloat(e, QStringLiteral("Emission"), Emission);
    }
    if (!SizesList.isEmpty())
        AddXmlTextChild(e, QStringLiteral("SizesList"), SizesList, true);
    AddXmlTextChild(e, QStringLiteral("OptionsList"), OptionsList.Text, true);
    if (Type.HasInfiltration()) {
        AddFloat(e, QStringLiteral("InfiltrationFactor"), InfiltrationFactor);
        AddFloat(e, QStringLiteral("InfiltrationLength"), InfiltrationLength);
    }
    if (Type.IsMassive()) {
        AddFloat(e, QStringLiteral("Mass"), Mass);
        AddFloat(e, QStringLiteral("DampFactor"), DampFactor);
        AddFloat(e, QStringLiteral("Delay"), Delay);
        AddFloat(e, QStringLiteral("HeatMass"), HeatMass);
        // A second mass or capacity that is not positive is left out; on reading, the field then
        // keeps the value the panel already had.
        if (HeatMass2 > 0)
            AddFloat(e, QStringLiteral("HeatMass2"), HeatMass2);
        AddFloat(e, QStringLiteral("HeatCapacity"), HeatCapacity);
        if (HeatCapacity2 > 0)
            AddFloat(e, QStringLiteral("HeatCapacity2"), HeatCapacity2);
        if (Type.IsFloor())
            AddFloat(e, QStringLiteral("FloorHeatAbsorb"), FloorHeatAbsorb);
        // Rsi is stored once: here for a simple massive panel, or among the layered values further
        // down when simple is 0. Without this test a layered massive panel would get the element
        // twice.
        if (simple == 1)
            AddFloat(e, QStringLiteral("Rsi"), Rsi);
    }
    // Kind 26 (keyword FloorISO) has two blocks: this one is written for simple panels too, the
    // second comes after the early return and so for layered ones only.
    const bool floorISO = Type.GetType() == 26;
    if (floorISO) {
        AddFloat(e, QStringLiteral("EarthLambda"), EarthLambda);
        AddFloat(e, QStringLiteral("FloorISOdt"), FloorISOdt);
        AddFloat(e, QStringLiteral("FloorISOPszi"), FloorISOPszi);
        XmlNode iso = e.AddChild(QStringLiteral("ISOFloor"));
        WriteXmlAttrFloat(iso, QStringLiteral("Area"), Area);
        WriteXmlAttrFloat(iso, QStringLiteral("Perimeter"), Perimeter);
        WriteXmlAttrFloat(iso, QStringLiteral("AverageU"), AverageU);
        WriteXmlAttrFloat(iso, QStringLiteral("PlinthWallU"), PlinthWallU);
        WriteXmlAttrFloat(iso, QStringLiteral("WallFloorPszi"), WallFloorPszi);
    }
    AddXmlTextChild(e, QStringLiteral("Description"), Description, true);
    // The Agros model is stored only when the panel has one, while the grid model of a linear
    // bridge is written in any case, into an element made for it here.
    if (Type.IsLinearBridge() && HasAgrosModel())
        AgrosModel.WriteXML(e);
    if (Type.IsLinearBridge())
        GridModel.WriteXML(e.AddChild(QStringLiteral("GridModel")));
    // A simple panel ends here. Layers, bridge modifiers, surface temperatures and k modifiers
    // that it may still hold stay out of the file.
    if (simple != 0)
        return;

    // This element carries nothing but the ordering. The values that follow go into e itself,
    // because ReadXML looks at the direct children of the panel element and does not descend into
    // LayeredPanel.
    XmlNode layered = e.AddChild(QStringLiteral("LayeredPanel"));
    WriteXmlAttrText(layered, QStringLiteral("Ordering"),
                     Ordering == 1 ? QStringLiteral("Reverse") : QStringLiteral("Normal"));
    AddFloat(e, QStringLiteral("OutSideTemp"), OutSideTemp);
    AddFloat(e, QStringLiteral("InSideTemp"), InSideTemp);
    AddFloat(e, QStringLiteral("Rse"), Rse);
    AddFloat(e, QStringLiteral("Rsi"), Rsi);
    AddFloat(e, QStringLiteral("OutSideRelHum"), OutSideRelHum);
    AddFloat(e, QStringLiteral("InSideRelHum"), InSideRelHum);
    AddFloat(e, QStringLiteral("DiffusionDays"), DiffusionDays);
    if (floorISO) {
        AddFloat(e, QStringLiteral("BaseWidth"), BaseWidth);
        AddFloat(e, QStringLiteral("FloorIsolationThickness"), FloorIsolationThickness);
        AddFloat(e, QStringLiteral("FloorIsolationResist"), FloorIsolationResist);
        AddFloat(e, QStringLiteral("FloorIsolationWidth"), FloorIsolationWidth);
        AddFloat(e, QStringLiteral("FloorIsolationHeight"), FloorIsolationHeight);
        AddFloat(e, QStringLiteral("ISOCorrectionMode"), ISOCorrectionMode);
        AddFloat(e, QStringLiteral("L2D"), L2D);
        AddFloat(e, QStringLiteral("WallHeight"), WallHeight);
        AddFloat(e, QStringLiteral("FloorWidth"), FloorWidth);
        AddFloat(e, QStringLiteral("WallU"), WallU);
    }
    // Kind 26 already has its EarthLambda from the first floor block, so this test for 25 keeps
    // the element single.
    if (Type.GetType() == 25) {
        AddFloat(e, QStringLiteral("EarthLambda"), EarthLambda);
        AddFloat(e, QStringLiteral("FloorU"), FloorU);
    }
    if (kGived != 0)
        AddFloat(e, QStringLiteral("kGived"), kGived);
    AddFloat(e, QStringLiteral("kFromLayersOriginal"), kFromLayersOriginal);
    AddFloat(e, QStringLiteral("kFromLayers"), kFromLayers);
    // The mode travels as an attribute of the modifier, so a modifier of 0 is left out together
    // with its mode.
    if (kModifier != 0) {
        XmlNode m = AddXmlFloatChild(e, QStringLiteral("kModifier"), kModifier);
        WriteXmlAttrText(m, QStringLiteral("ModifierMode"), ModeText(kModifierMode));
    }
    if (LayeredkModifier != 0) {
        XmlNode m = AddXmlFloatChild(e, QStringLiteral("LayeredkModifier"), LayeredkModifier);
        WriteXmlAttrText(m, QStringLiteral("ModifierMode"), ModeText(LayeredkModifierMode));
    }
    if (Type.IsEarthContact())
        AddFloat(e, QStringLiteral("FloorLevel"), FloorLevel);
    // Layers go out in list order, and that order is what numbers them again on reading.
    for (const Layer &layer : Layers)
        layer.WriteXML(e);
    for (const ThermalBridgeModifier &modifier : ThermalBridgeModifiers)
        modifier.WriteXML(e);
}

// Pairs element names with the float fields they fill. The fields are held as pointers to members,
// not as addresses, so one table, built on the first call, serves all panels. A name can differ
// from its field: FNightPlusR fills NightPlusR. A new float element needs an entry here as well as
// a line in WriteXML, or reading skips it.
const std::vector<Panel::StoredFloat> &Panel::StoredFloats()
{
    static const std::vector<StoredFloat> floats = {
        {"x", &Panel::x},
        {"y", &Panel::y},
        {"k", &Panel::k},
        {"GlassRatio", &Panel::GlassRatio},
        {"InfiltrationFactor", &Panel::InfiltrationFactor},
        {"InfiltrationLength", &Panel::InfiltrationLength},
        {"Mass", &Panel::Mass},
        {"DampFactor", &Panel::DampFactor},
        {"Delay", &Panel::Delay},
        {"HeatMass", &Panel::HeatMass},
        {"HeatMass2", &Panel::HeatMass2},
        {"HeatCapacity", &Panel::HeatCapacity},
        {"HeatCapacity2", &Panel::HeatCapacity2},
        {"FloorHeatAbsorb", &Panel::FloorHeatAbsorb},
        {"OutSideTemp", &Panel::OutSideTemp},
        {"InSideTemp", &Panel::InSideTemp},
        {"Rse", &Panel::Rse},
        {"Rsi", &Panel::Rsi},
        {"OutSideRelHum", &Panel::OutSideRelHum},
        {"InSideRelHum", &Panel::InSideRelHum},
        {"DiffusionDays", &Panel::DiffusionDays},
        {"kGived", &Panel::kGived},
        {"EarthLambda", &Panel::EarthLambda},
        {"FloorISOdt", &Panel::FloorISOdt},
        {"FloorISOPszi", &Panel::FloorISOPszi},
        {"BaseWidth", &Panel::BaseWidth},
        {"FloorU", &Panel::FloorU},
        {"FloorIsolationThickness", &Panel::FloorIsolationThickness},
        {"FloorIsolationResist", &Panel::FloorIsolationResist},
        {"FloorIsolationWidth", &Panel::FloorIsolationWidth},
        {"FloorIsolationHeight", &Panel::FloorIsolationHeight},
        {"L2D", &Panel::L2D},
        {"WallHeight", &Panel::WallHeight},
        {"FloorWidth", &Panel::FloorWidth},
        {"WallU", &Panel::WallU},
        {"FNightPlusR", &Panel::NightPlusR},
        {"GlassFactor", &Panel::GlassFactor},
        {"GlassgValue", &Panel::GlassgValue},
        {"ShadowFactor", &Panel::ShadowFactor},
        {"FShadowFactorWinter", &Panel::ShadowFactorWinter},
        {"Absorption", &Panel::Absorption},
        {"Emission", &Panel::Emission},
        {"FloorLevel", &Panel::FloorLevel},
    };
    return floats;
}

// The value elements both readers share; the tree reader passes an element
// without text as none, the scanner as an empty text.
bool Panel::ReadXmlValue(const QString &name, const std::optional<QString> &text, const QString &modifierMode)
{
    // Unlike the float table, this one and the next hold addresses of this panel's own fields.
    // They are built anew on each call and must not become static, or they would keep pointing
    // into the first panel read.
    const std::pair<const char *, qint16 *> integers[] = {
        {"ISOCorrectionMode", &ISOCorrectionMode}, {"ExtendedWindow", &ExtendedWindow},
        {"GlassMode", &GlassMode},                 {"ShadowMode", &ShadowMode},
        {"ExtendedInside", &ExtendedInside},       {"ExtendedOutside", &ExtendedOutside},
        {"ExtendedGradient", &ExtendedGradient},
    };
    const std::pair<const char *, QString *> texts[] = {
        {"Description", &Description},
        {"SizesList", &SizesList},
        {"OptionsList", &OptionsList.Text},
    };

    // A known name gives true even without text: the field keeps its value, and the caller does
    // not try the element any further.
    for (const StoredFloat &f : StoredFloats())
        if (name == QLatin1String(f.Name)) {
            if (text)
                this->*f.Member = ParseValue(*text, PV_ANY, false);
            return true;
        }
    for (const auto &[n, target] : integers)
        if (name == QLatin1String(n)) {
            // The bounds handed to StrToInt are those of qint16, the type the result is narrowed
            // to.
            if (text)
                *target = qint16(StrToInt(*text, INT16_MIN, INT16_MAX));
            return true;
        }
    for (const auto &[n, target] : texts)
        if (name == QLatin1String(n)) {
            if (text)
                *target = *text;
            return true;
        }
    // Value and mode are set together, and only when there is text. A kModifier of 5 with
    // ModifierMode Plus sets kModifier to 5 and its mode to 0; with any other ModifierMode the
    // mode becomes 1.
    if (name == QLatin1String("kModifier") || name == QLatin1String("LayeredkModifier")) {
        if (text) {
            const bool layered = name == QLatin1String("LayeredkModifier");
            (layered ? LayeredkModifier : kModifier) = ParseValue(*text, PV_ANY, false);
            (layered ? LayeredkModifierMode : kModifierMode) = modifierMode == QLatin1String("Plus") ? 0 : 1;
        }
        return true;
    }
    // These elements hold surface coefficients while the panel keeps resistances, so the value is
    // inverted on its way into Rse or Rsi. WriteXML writes the resistances only. If an element
    // holds both forms, the later one wins.
    if (name == QLatin1String("OutSideAlpha") || name == QLatin1String("InSideAlpha")) {
        if (text)
            (name == QLatin1String("OutSideAlpha") ? Rse : Rsi) = InverseRounded2(ParseValue(*text, PV_ANY, false));
        return true;
    }
    return false;
}

// Restores the panel from its element; unknown children are skipped and the result is true in
// every case. Nothing is reset first: layers and bridge modifiers are appended to those already
// held, so a fresh panel is expected.
bool Panel::ReadXML(XmlNode node, QString &path)
{
    // An unknown keyword does not stop the reading: SetFromKeyword then leaves the kind Unset.
    if (const std::optional<QString> type = node.AttributeValue(QStringLiteral("Type")))
        Type.SetFromKeyword(*type);
    if (const std::optional<QString> layered = node.AttributeValue(QStringLiteral("Layered")))
        simple = *layered == QLatin1String("Yes") ? 0 : 1;

    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        const std::optional<QString> value = child.Value();
        if (ReadXmlValue(name, value, child.Attribute(QStringLiteral("ModifierMode"))))
            continue;
        // Gradient is parsed as a decimal number and cut towards zero, so 44.7 gives 44. The
        // integers in ReadXmlValue go through StrToInt instead.
        if (name == QLatin1String("Gradient")) {
            if (value)
                Gradient = qint16(std::trunc(ParseValue(*value, PV_ANY, false)));
        } else if (name == QLatin1String("OverSideTemp")) {
            OtherSide.ReadXML(child);
        } else if (name == QLatin1String("ISOFloor")) {
            // All five fields are assigned whether or not the attribute exists, unlike the value
            // elements, which change nothing without text.
            for (const auto &[n, target] : {std::pair<const char *, float *>{"Area", &Area},
                                            {"Perimeter", &Perimeter},
                                            {"AverageU", &AverageU},
                                            {"PlinthWallU", &PlinthWallU},
                                            {"WallFloorPszi", &WallFloorPszi}})
                *target = ParseValue(child.Attribute(QLatin1String(n)), PV_ANY, true);
        } else if (name == QLatin1String("LayeredPanel")) {
            Ordering = child.Attribute(QStringLiteral("Ordering")) == QLatin1String("Reverse") ? 1 : 0;
        } else if (name == QLatin1String("WindowCalc")) {
            WindowCalc.ReadXML(child);
        } else if (name == QLatin1String("AgrosModel")) {
            // Read afresh: the model's reader appends to the layers it holds.
            TAgrosModel model;
            model.ReadXML(child);
            AgrosModel = model;
        } else if (name == QLatin1String("GridModel")) {
            // Replaced by an empty model first, so that nothing of an earlier grid remains beneath
            // the data read.
            GridModel = TGridModel();
            GridModel.ReadXML(child);
        } else if (name == QLatin1String("ItemHeader")) {
            DBItem::ReadXMLHeader(*this, child, path);
        } else if (name == QLatin1String("PanelLayer")) {
            Layer layer;
            layer.ReadXML(child);
            // Set after ReadXML, so it overrides any number the element gave. It counts from 1 in
            // file order: with two layers held, the next gets 3.
            layer.Number = qint16(Layers.size() + 1);
            Layers.push_back(std::move(layer));
        } else if (name == QLatin1String("ThermalBridgeModifier")) {
            ThermalBridgeModifier modifier;
            modifier.ReadXML(child);
            ThermalBridgeModifiers.push_back(std::move(modifier));
        }
    }
    return true;
}
