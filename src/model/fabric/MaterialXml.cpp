/*
 * Moves material and layer records between their objects and two outside forms: XML elements and a
 * positional token stream. XML comes in by two routes, a node tree and a pull parser, and both
 * hand the element name, text and an attribute lookup to ApplyXMLValue, so one table of names
 * serves them. Writing goes the other way, with Type choosing which elements appear. Layer records
 * take a detour through Layer for XML but read their own tokens. The token readers depend wholly
 * on the order of their reads, as the stream carries no names.
 */
#include "MaterialXml.h"

#include "Layer.h"
#include "Material.h"

#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <utility>

// --- Scanner helpers ---------------------------------------------------------

bool ReadParserAttrFloat(const XmlPullParser &parser, const QString &name, float &target)
{
    // A missing attribute leaves target untouched, so the caller can preset a default and use the
    // result to tell absent from present.
    if (!parser.HasAttribute(name))
        return false;
    target = ParseValue(parser.Attribute(name), PV_ANY, false);
    return true;
}

// Makes no presence test, unlike ReadParserAttrFloat: the caller gets a number either way and
// cannot tell a missing attribute from a present one.
float ParserAttrFloat(const XmlPullParser &parser, const QString &name)
{
    return ParseValue(parser.Attribute(name), PV_ANY, true);
}

// The limits handed to StrToInt are those of qint16, the type the result is narrowed to.
qint16 ParserAttrShort(const XmlPullParser &parser, const QString &name)
{
    return qint16(StrToInt(parser.Attribute(name), INT16_MIN, INT16_MAX));
}

bool ReadParserAttrShort(const XmlPullParser &parser, const QString &name, qint16 &target)
{
    if (!parser.HasAttribute(name))
        return false;
    target = ParserAttrShort(parser, name);
    return true;
}

// Fed one parser part at a time, it returns true when non-blank text was found directly inside the
// most recently opened tag; the trimmed text is then in m_text. Each later text part overwrites
// m_text, so the caller must use it before the next call.
bool ParserContent::Take(const XmlPullParser &parser)
{
    switch (parser.CurPartType()) {
    case XmlPullParser::ptStartTag:
        m_open = parser.CurName();
        return false;
    case XmlPullParser::ptEmptyTag:
    case XmlPullParser::ptEndTag:
        // Forgetting the open name here makes text that follows a closed child count for nothing.
        // In <a>1<b>2</b>3</a> the 1 and the 2 are reported, but the 3 is not.
        m_open.clear();
        return false;
    case XmlPullParser::ptContent:
    case XmlPullParser::ptCData:
        if (m_open.isEmpty() || parser.CurName() != m_open)
            return false;
        m_text = parser.CurContent().trimmed();
        return !m_text.isEmpty();
    default:
        return false;
    }
}

// Expects the parser to stand on the opening tag of the element to skip, and leaves it on the
// matching end tag. False means the input ran out before that tag came.
bool SkipParserElement(XmlPullParser &parser)
{
    // An empty tag has no end tag of its own; scanning on would swallow the siblings that follow
    // it.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    // Starts at 1 for the tag already read. For <a><b></b></a> the depth runs 1, 2, 1, 0 and the
    // skip ends at </a>; empty tags inside leave it unchanged.
    int depth = 1;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptStartTag)
            ++depth;
        else if (parser.CurPartType() == XmlPullParser::ptEndTag && --depth == 0)
            return true;
    }
    return false;
}

// --- Material ----------------------------------------------------------------

namespace {

float Number(const QString &text)
{
    return ParseValue(text, PV_ANY, false);
}

} // namespace

// Stores one named value and returns whether the name is known. True does not mean something was
// stored: a sorption point without a usable humidity, or a diagram point with no free slot, is
// dropped and still reported as handled. Type is not consulted, so values are accepted whatever
// the kind of material.
bool Material::ApplyXMLValue(const QString &name, const QString &text, const AttributeLookup &attribute)
{
    // Ug, Uf and PsziDevider share PartValue, so the last one read wins. WriteXMLBody picks the
    // name to write from Type.
    const std::pair<const char *, float *> fields[] = {
        {"Thickness", &Thickness},
        {"Density", &Density},
        {"ThermalCond", &ThermalCond},
        {"ThermalRes", &ThermalRes},
        {"HeatCapacity", &HeatCapacity},
        {"SteamDiffCond", &SteamDiffCond},
        {"SteamDiffRes", &SteamDiffRes},
        {"SteamDiffResNum", &SteamDiffResNum},
        {"SteamSDValue", &SteamSDValue},
        {"InitialHumidity", &InitialHumidity},
        {"PermitHumidity", &PermitHumidity},
        {"Ug", &PartValue},
        {"Uf", &PartValue},
        {"PsziDevider", &PartValue},
        {"g", &g},
        {"FrameWidth", &FrameWidth},
    };
    for (const auto &[n, target] : fields) {
        if (name == QLatin1String(n)) {
            *target = Number(text);
            return true;
        }
    }
    if (name == QLatin1String("SorptionIsotermaPoint")) {
        const std::optional<QString> rh = attribute(QStringLiteral("RelHumidity"));
        if (!rh)
            return true;
        // Maps humidity to a slot by whole tens: 40 gives 40 / 10 - 1 = 3, and 45 lands in slot 3
        // too because the division truncates. A value of 5 gives -1 and is dropped. WriteXMLBody
        // uses the inverse, 10 * (i + 1).
        const qint32 index = StrToInt(*rh) / 10 - 1;
        // A humidity outside 10 % to 100 % has no point to go to.
        if (index >= 0 && index < qint32(SorptionPoints.size()))
            SorptionPoints[size_t(index)] = Number(text);
        return true;
    }
    if (name == QLatin1String("ThermalResDiagramPoint")) {
        for (TDiagramPoint &p : DiagramPoints) {
            // An x above zero marks a slot as taken, so points fill the array in reading order. A
            // point whose x is zero or less leaves its slot free, and the next point overwrites
            // it.
            if (p.x > 0)
                continue;
            p.x = ParseValue(attribute(QStringLiteral("x")).value_or(QString()), PV_ANY, true);
            p.R = Number(text);
            break;
        }
        return true;
    }
    if (name == QLatin1String("LayerOrdering")) {
        // Any text other than Reverse, in whatever letter case, means normal order.
        LayerOrdering = text.compare(QLatin1String("Reverse"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        return true;
    }
    // Shared by the three correction kinds below, which append a row per element instead of
    // setting a field. Repeated names therefore give repeated rows.
    const QString rowName = attribute(QStringLiteral("Name")).value_or(QString());
    const float rowValue = ParseValue(text, PV_ANY, true);
    if (name == QLatin1String("LambdaTempCorrection")) {
        TempCorrections.push_back({rowName, rowValue});
        return true;
    }
    if (name == QLatin1String("LambdaHumidityCorrection")) {
        // The type belongs to the whole material although each row carries it: the last row that
        // has the attribute decides, and a row without it changes nothing.
        if (const std::optional<QString> type = attribute(QStringLiteral("Type")))
            HumidityCorrectionType = qint16(StrToInt(*type, INT16_MIN, INT16_MAX));
        const float initial =
            ParseValue(attribute(QStringLiteral("InitialValue")).value_or(QString()), PV_ANY, true);
        HumidityCorrections.push_back({rowName, initial, rowValue});
        return true;
    }
    if (name == QLatin1String("LambdaAgeCorrection")) {
        AgeCorrections.push_back({rowName, rowValue});
        return true;
    }
    return false;
}

void Material::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode e = parent.AddChild(QStringLiteral("Kalvend32Material"));
    DBItem::WriteXML(e, path);
    WriteXmlAttrText(e, QStringLiteral("Type"), DataModeName(Type));
    // Flags are written only when set. ReadXML starts from zero, so a missing attribute reads back
    // as off.
    if (Flags & LockData)
        WriteXmlAttrText(e, QStringLiteral("LockData"), QStringLiteral("yes"));
    if (Flags & HideDensity)
        WriteXmlAttrText(e, QStringLiteral("HideDensity"), QStringLiteral("yes"));
    WriteXMLBody(e);
}

// Writes only the elements that belong to the current Type; values held for another kind are left
// out and do not survive a round trip. An unlisted Type writes no body.
void Material::WriteXMLBody(XmlNode node) const
{
    switch (Type) {
    case mtNormal:
    case mtThick:
        AddXmlFloatChild(node, QStringLiteral("Thickness"), Thickness);
        AddXmlFloatChild(node, QStringLiteral("Density"), Density);
        AddXmlFloatChild(node, QStringLiteral("ThermalCond"), ThermalCond);
        AddXmlFloatChild(node, QStringLiteral("ThermalRes"), ThermalRes);
        AddXmlFloatChild(node, QStringLiteral("HeatCapacity"), HeatCapacity);
        AddXmlFloatChild(node, QStringLiteral("SteamDiffCond"), SteamDiffCond);
        AddXmlFloatChild(node, QStringLiteral("SteamDiffRes"), SteamDiffRes);
        AddXmlFloatChild(node, QStringLiteral("SteamDiffResNum"), SteamDiffResNum);
        AddXmlFloatChild(node, QStringLiteral("SteamSDValue"), SteamSDValue);
        if (Type == mtNormal) {
            AddXmlFloatChild(node, QStringLiteral("InitialHumidity"), InitialHumidity);
            AddXmlFloatChild(node, QStringLiteral("PermitHumidity"), PermitHumidity);
            for (size_t i = 0; i < SorptionPoints.size(); ++i) {
                // Unset points are skipped without shifting the others, since each written point
                // carries its own humidity: a lone value in slot 3 is written with RelHumidity 40
                // and returns to slot 3.
                if (SorptionPoints[i] <= 0)
                    continue;
                XmlNode p = AddXmlFloatChild(node, QStringLiteral("SorptionIsotermaPoint"), SorptionPoints[i]);
                WriteXmlAttrInt(p, QStringLiteral("RelHumidity"), qint32(10 * (i + 1)));
            }
        }
        break;
    case mtAir: {
        AddXmlFloatChild(node, QStringLiteral("Thickness"), Thickness);
        XmlNode air = node.AddChild(QStringLiteral("AirLayer"));
        WriteXmlAttrText(air, QStringLiteral("Ventilled"), Ventilled ? QStringLiteral("Yes") : QStringLiteral("No"));
        AddXmlFloatChild(node, QStringLiteral("ThermalRes"), ThermalRes);
        for (const TDiagramPoint &p : DiagramPoints) {
            // Uses the same test for an empty slot as ApplyXMLValue. Gaps are not kept: points in
            // slots 0 and 2 are read back into slots 0 and 1 of an empty diagram.
            if (p.x <= 0)
                continue;
            XmlNode e = AddXmlFloatChild(node, QStringLiteral("ThermalResDiagramPoint"), p.R);
            WriteXmlAttrFloat(e, QStringLiteral("x"), p.x);
        }
        break;
    }
    case mtMultiLayers:
        AddXmlTextChild(node, QStringLiteral("LayerOrdering"),
                        LayerOrdering != 0 ? QStringLiteral("Reverse") : QStringLiteral("Normal"), true);
        // Layers go out in stored order; the ordering is recorded only in the element above and
        // does not rearrange them.
        for (const SimpleLayer &record : Layers)
            record.WriteXML(node);
        break;
    case mtGlass:
        AddXmlFloatChild(node, QStringLiteral("Ug"), PartValue);
        AddXmlFloatChild(node, QStringLiteral("g"), g);
        break;
    case mtFrame:
        AddXmlFloatChild(node, QStringLiteral("Uf"), PartValue);
        AddXmlFloatChild(node, QStringLiteral("FrameWidth"), FrameWidth);
        break;
    case mtDevider:
        AddXmlFloatChild(node, QStringLiteral("PsziDevider"), PartValue);
        break;
    case mtLambdaTempCorrection:
        for (const TLambdaTempCorrectionType &row : TempCorrections) {
            XmlNode e = AddXmlFloatChild(node, QStringLiteral("LambdaTempCorrection"), row.Value);
            WriteXmlAttrText(e, QStringLiteral("Name"), row.Name);
        }
        break;
    case mtLambdaHumidityCorrection:
        for (const TLambdaHumidityCorrectionType &row : HumidityCorrections) {
            XmlNode e = AddXmlFloatChild(node, QStringLiteral("LambdaHumidityCorrection"), row.Value);
            WriteXmlAttrText(e, QStringLiteral("Name"), row.Name);
            WriteXmlAttrFloat(e, QStringLiteral("InitialValue"), row.InitialValue);
            // Repeats the one material-wide value on every row, which is where ApplyXMLValue looks
            // for it. With no rows, the type is not written at all.
            WriteXmlAttrInt(e, QStringLiteral("Type"), HumidityCorrectionType);
        }
        break;
    case mtLambdaAgeCorrection:
        for (const TLambdaAgeCorrectionType &row : AgeCorrections) {
            XmlNode e = AddXmlFloatChild(node, QStringLiteral("LambdaAgeCorrection"), row.Value);
            WriteXmlAttrText(e, QStringLiteral("Name"), row.Name);
        }
        break;
    default:
        break;
    }
}

bool Material::ReadXML(XmlNode node, QString &path)
{
    // ApplyXMLValue appends correction rows, so without clearing them a second read into the same
    // object would double them.
    TempCorrections.clear();
    HumidityCorrections.clear();
    AgeCorrections.clear();
    // Without a Type attribute the material keeps the type it had.
    if (const std::optional<QString> type = node.AttributeValue(QStringLiteral("Type")))
        Type = DataModeFromName(*type);
    Flags = 0;
    if (node.Attribute(QStringLiteral("LockData")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        Flags |= LockData;
    if (node.Attribute(QStringLiteral("HideDensity")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        Flags |= HideDensity;

    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("ItemHeader")) {
            DBItem::ReadXMLHeaderOld(*this, child, path);
        } else if (name == QLatin1String("AirLayer")) {
            Ventilled = child.Attribute(QStringLiteral("Ventilled")).compare(QLatin1String("yes"),
                                                                              Qt::CaseInsensitive) == 0;
        } else if (name == QLatin1String("PanelLayer")) {
            Layer layer;
            layer.ReadXML(child);
            // Each panel is read as a full Layer and stored as the SimpleLayer built from it.
            Layers.emplace_back(layer);
        } else if (name.startsWith(QLatin1String("Lambda"))) {
            // Correction rows stand also without a value.
            ApplyXMLValue(name, child.Value().value_or(QString()),
                          [&](const QString &a) { return child.AttributeValue(a); });
        } else if (const std::optional<QString> value = child.Value()) {
            // Other elements without a value are passed over, so their fields keep what they held
            // before.
            ApplyXMLValue(name, *value, [&](const QString &a) { return child.AttributeValue(a); });
        }
    }
    // Must stay after the loop, so that it works on the values of all children, in whatever order
    // the elements came.
    SettleAirLayerResistance();
    return true;
}

// Handles a single parser part and is meant to be called for each one while scanning. Only text
// parts act; Type, the flags, AirLayer and nested panels are not picked up here. Correction rows
// are added to those already held.
void Material::ParseXMLPart(const XmlPullParser &parser)
{
    const XmlPullParser::PartType type = parser.CurPartType();
    if (type != XmlPullParser::ptContent && type != XmlPullParser::ptCData)
        return;
    ApplyXMLValue(parser.CurName(), parser.CurContent().trimmed(), [&](const QString &a) -> std::optional<QString> {
        if (!parser.HasAttribute(a))
            return std::nullopt;
        return parser.Attribute(a);
    });
}

// Reads values strictly by position, so each branch must take exactly the tokens its type has; one
// read too many or too few shifts everything after it.
void Material::ImportTextTokens(MaterialTextSource &source, qint16 version)
{
    Type = source.ReadShort();
    // Data of version 0 has no flags token, and reading one would consume the first value of the
    // body. The cast keeps the bit pattern, so -1 becomes 65535 with all flag bits set.
    Flags = version >= 1 ? quint16(source.ReadShort()) : 0;
    switch (Type) {
    case mtNormal:
    case mtThick:
        // The order of this list is the order in the stream. SimpleLayer::ImportText has an extra
        // ThermalCondFactor in its list, so the two are not interchangeable.
        for (float *v : {&Thickness, &Density, &ThermalCond, &ThermalRes, &HeatCapacity, &SteamDiffCond,
                         &SteamDiffRes, &SteamDiffResNum, &SteamSDValue})
            *v = source.ReadFloat();
        if (Type == mtNormal) {
            InitialHumidity = source.ReadFloat();
            PermitHumidity = source.ReadFloat();
            for (float &p : SorptionPoints)
                p = source.ReadFloat();
        }
        break;
    case mtAir:
        Thickness = source.ReadFloat();
        ThermalRes = source.ReadFloat();
        for (TDiagramPoint &p : DiagramPoints) {
            p.x = source.ReadFloat();
            p.R = source.ReadFloat();
        }
        Ventilled = source.ReadShort() != 0;
        break;
    case mtMultiLayers: {
        LayerOrdering = source.ReadShort();
        const qint16 count = source.ReadShort();
        // A zero or negative count reads no layers.
        for (int i = 0; i < count; ++i) {
            SimpleLayer record;
            record.ImportText(source);
            Layers.push_back(std::move(record));
        }
        break;
    }
    case mtGlass:
        PartValue = source.ReadFloat();
        g = source.ReadFloat();
        break;
    case mtFrame:
        PartValue = source.ReadFloat();
        FrameWidth = source.ReadFloat();
        break;
    case mtDevider:
        PartValue = source.ReadFloat();
        break;
    default:
        break;
    }
}

// --- SimpleLayer -------------------------------------------------------------

void SimpleLayer::WriteXML(XmlNode node) const
{
    // XML for a layer is produced by Layer alone, so its element format is kept in one place.
    Layer::CreateFromSimpleLayer(*this).WriteXML(node);
}

void SimpleLayer::ReadXML(const XmlNode &element)
{
    // Reading into a fresh Layer and then assigning replaces the whole record; nothing from its
    // earlier contents is merged in.
    Layer layer;
    layer.ReadXML(element);
    *this = SimpleLayer(layer);
}

bool SimpleLayer::ParseXML(XmlPullParser &parser)
{
    Layer layer;
    // The record is replaced even when parsing reports false, so a caller that needs the old
    // contents must keep a copy.
    const bool done = layer.ParseXML(parser);
    *this = SimpleLayer(layer);
    return done;
}

// Counterpart of Material::ImportTextTokens for one layer inside a multi-layer material. The flags
// token is read without a version test, and types other than normal, thick and air end after it.
void SimpleLayer::ImportText(MaterialTextSource &source)
{
    Type = source.ReadShort();
    Name = source.ReadText();
    Flags = quint16(source.ReadShort());
    if (Type == mtNormal || Type == mtThick) {
        for (float *v : {&Thickness, &Density, &ThermalCond, &ThermalCondFactor, &ThermalRes, &HeatCapacity,
                         &SteamDiffCond, &SteamDiffRes, &SteamDiffResNum, &SteamSDValue})
            *v = source.ReadFloat();
        if (Type == mtNormal) {
            InitialHumidity = source.ReadFloat();
            InitialHumidity2 = source.ReadFloat();
            PermitHumidity = source.ReadFloat();
            for (float &p : SorptionPoints)
                p = source.ReadFloat();
        }
    } else if (Type == mtAir) {
        Thickness = source.ReadFloat();
        ThermalRes = source.ReadFloat();
        for (TDiagramPoint &p : DiagramPoints) {
            p.x = source.ReadFloat();
            p.R = source.ReadFloat();
        }
        Ventilled = source.ReadShort() != 0;
        SteamRes = source.ReadFloat();
    }
}
