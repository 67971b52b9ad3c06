// Structures that come from outside: the "Kalvend32Panel" elements of the
// import wizards' mapping files (read with the scanner), the structure list
// of a Saldrin project, and the small steps the gbXML wizard builds its
// structures with.

#include "MaterialXml.h"
#include "Panel.h"
#include "UValue.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <cmath>
#include <utility>

namespace {

const QString &PanelElementName()
{
    static const QString name = QStringLiteral("Kalvend32Panel");
    return name;
}

// The item header of a mapping-file element, up to its end tag: the name,
// the path and the item's registry code (written as "PLID", older files
// "ZEZI").
bool ParsePanelHeader(XmlPullParser &parser, DBItem &item, QString &path)
{
    // An empty tag has no end tag to wait for; scanning on would swallow the elements that follow
    // the header.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    ParserContent content;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("ItemHeader"))
            return true;
        if (!content.Take(parser))
            continue;
        const QString text = GetParserContent(parser).trimmed();
        if (content.Name() == QLatin1String("ItemName"))
            item.SetName(text);
        else if (content.Name() == QLatin1String("ItemPath"))
            path = text;
        else if (content.Name() == QLatin1String("PLID") || content.Name() == QLatin1String("ZEZI"))
            item.SetPLID(text);
    }
    return false;
}

// Scans to the end tag of the element whose start tag the scanner stands on;
// false when the document ends first.
bool PanelImportSkipToEndTag(XmlPullParser &parser, const QString &name)
{
    // The depth is noted at the start tag, so a nested element of the same name does not end the
    // skip early.
    const int depth = parser.Depth();
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.Depth() == depth && parser.CurName() == name)
            return true;
    return false;
}

} // namespace

// Expects the scanner on the panel's start tag and reads up to its end tag. False means that the
// document ended or a child could not be read; what was read until then stays in the panel. The
// path is left alone when the header has none.
bool Panel::ParseXML(XmlPullParser &parser, QString &path)
{
    Type.SetFromKeyword(parser.Attribute(QStringLiteral("Type")));
    // Only the exact text "Yes" makes a layered panel; a missing attribute gives a simple one.
    simple = parser.Attribute(QStringLiteral("Layered")) == QLatin1String("Yes") ? 0 : 1;
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;

    // A value element is applied once: with its text, or with an empty text
    // when it has none. The attributes are those of its own tag.
    QList<std::pair<QString, QString>> attributes;
    const auto apply = [&](const QString &name, const QString &text) {
        if (name == QLatin1String("Gradient")) {
            // The limits passed are those of qint16, the type the number is cast to.
            Gradient = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
            return;
        }
        QString mode;
        for (const auto &[attribute, value] : attributes)
            if (attribute == QLatin1String("ModifierMode"))
                mode = value;
        ReadXmlValue(name, text, mode);
    };

    // These two carry the state between scans. For an element holding "5", the start tag sets
    // open, the text is applied and sets hadText, and the end tag then does nothing. For an
    // element without text, the end tag finds hadText still false and applies an empty text.
    QString open;      // the element whose text is awaited
    bool hadText = false;
    while (parser.Scan()) {
        const XmlPullParser::PartType part = parser.CurPartType();
        const QString name = parser.CurName();
        if (part == XmlPullParser::ptEndTag) {
            if (name == PanelElementName())
                return true;
            if (name == open && !hadText)
                apply(name, QString());
            // Cleared after any end tag, so that blanks between elements are not taken for a
            // value.
            open.clear();
            continue;
        }
        if (part == XmlPullParser::ptContent || part == XmlPullParser::ptCData) {
            // Only the first piece of text counts; a second one in the same element, such as CDATA
            // after plain text, is ignored.
            if (!open.isEmpty() && name == open && !hadText) {
                hadText = true;
                apply(name, GetParserContent(parser).trimmed());
            }
            continue;
        }
        // Parts such as comments are passed over without touching open, so a value that follows a
        // comment inside its element is still found.
        if (part != XmlPullParser::ptStartTag && part != XmlPullParser::ptEmptyTag)
            continue;
        // A child tag ends the wait for its parent's text, so a container's text after its first
        // child is not applied as a value.
        open.clear();
        const bool empty = part == XmlPullParser::ptEmptyTag;
        if (name == QLatin1String("ItemHeader")) {
            if (!ParsePanelHeader(parser, *this, path))
                return false;
        } else if (name == QLatin1String("LayeredPanel")) {
            Ordering = parser.Attribute(QStringLiteral("Ordering")) == QLatin1String("Reverse") ? 1 : 0;
        } else if (name == QLatin1String("PanelLayer")) {
            Layer layer;
            layer.Number = qint16(Layers.size() + 1);
            const bool done = layer.ParseXML(parser);
            // The layer is added before done is checked, so a layer cut short stays in the list
            // even though the whole read then fails. The modifiers below work the same way.
            Layers.push_back(std::move(layer));
            if (!done)
                return false;
        } else if (name == QLatin1String("ThermalBridgeModifier")) {
            ThermalBridgeModifier modifier;
            const bool done = modifier.ParseXML(parser);
            ThermalBridgeModifiers.push_back(std::move(modifier));
            if (!done)
                return false;
        } else if (name == QLatin1String("WindowCalc")) {
            if (!WindowCalc.ParseXML(parser))
                return false;
        } else if (name == QLatin1String("AgrosModel")) {
            // The typed model is read as a tree of its own, then the scan
            // goes on after its end tag.
            const XmlNode element = parser.ExpandElement();
            if (!element)
                return false;
            TAgrosModel model;
            model.ReadXML(element);
            AgrosModel = model;
            // Without this skip the model's children would be scanned as value elements of the
            // panel. An empty element has no end tag, and skipping would run on through the rest
            // of the document.
            if (!empty && !PanelImportSkipToEndTag(parser, name))
                return false;
        } else if (name == QLatin1String("OverSideTemp")) {
            OtherSide.ReadXMLAttributes(parser);
        } else if (name == QLatin1String("ISOFloor")) {
            // Pairs each attribute name with the field it fills. A missing attribute leaves its
            // field unchanged.
            for (const auto &[n, target] : {std::pair<const char *, float *>{"Area", &Area},
                                            {"Perimeter", &Perimeter},
                                            {"AverageU", &AverageU},
                                            {"PlinthWallU", &PlinthWallU},
                                            {"WallFloorPszi", &WallFloorPszi}})
                if (parser.HasAttribute(QLatin1String(n)))
                    *target = ParseValue(parser.Attribute(QLatin1String(n)), PV_ANY, false);
        } else if (empty) {
            attributes = parser.CurAttr();
            apply(name, QString());
        } else {
            // Any other element: its text, if it is a value element, comes
            // next; its children are scanned like the rest.
            attributes = parser.CurAttr();
            open = name;
            hadText = false;
        }
    }
    return false;
}

// Reads the records one after another from a binary stream and returns how many were stored. The
// fields have no markers, so each must be read in exactly this order and size, even the unused
// ones; a skipped read would shift everything after it.
int Panel::ImportSaldrinPanels(TStream &stream, TDataModuleForm &project, const ProjectContext &context)
{
    qint16 ignored = 0;
    qint16 count = 0;
    StreamReadShort(stream, ignored);
    StreamReadShort(stream, count);
    int stored = 0;
    for (int i = 0; i < count; ++i) {
        Panel panel(context.ProjektOptions);
        const qint64 start = stream.Position();
        // A record cut short names itself: the structure's number in the list.
        try {
            panel.SetName(ReadOemText(stream, 8));
            // Read only to move the stream past this text.
            ReadOemText(stream, 39);
            quint8 letter = 0;
            StreamReadByte(stream, letter);
            // The letter is matched in either case, and an unknown one becomes type 1. SetType
            // also fills in the default surface resistances, which a record without layers keeps.
            switch (QChar::toUpper(char16_t(letter))) {
            case u'A':
                panel.SetType(10);
                break;
            case u'K':
                panel.SetType(0);
                break;
            case u'P':
                panel.SetType(2);
                break;
            case u'T':
                panel.SetType(9);
                break;
            default:
                panel.SetType(1);
                break;
            }
            StreamReadFloat(stream, panel.x);
            StreamReadFloat(stream, panel.y);
            StreamReadFloat(stream, panel.k);
            qint16 layers = 0;
            StreamReadShort(stream, layers);
            if (layers <= 0) {
                panel.simple = 1;
            } else {
                panel.simple = 0;
                // All seven numbers must be read to reach the layers, though slots 0, 1 and 5 are
                // not used. Slots 2 and 3 replace the surface resistances that SetType filled in.
                float values[7] = {};
                for (float &v : values)
                    StreamReadFloat(stream, v);
                panel.Rse = InverseRounded2(values[2]);
                panel.Rsi = InverseRounded2(values[3]);
                panel.kModifier = values[4];
                panel.FloorLevel = values[6];
                for (int n = 0; n < layers; ++n) {
                    Layer layer;
                    layer.ReadLegacyRecord(stream);
                    panel.Layers.push_back(std::move(layer));
                }
                // The layers were pushed directly and not through InsertLayer, so they are
                // numbered here in one go.
                panel.RenumberLayers();
            }
        } catch (Exception &e) {
            // Adds where the record starts and its number, counted from 1, then passes the error
            // on. That ends the whole import; structures stored in earlier rounds are not undone
            // here.
            e.SetOffset(start);
            e.AddRecord(Tr(QStringLiteral("IDS_SALDRINSTRUCTURERECORD")) + QLatin1Char(' ') + QString::number(i + 1));
            throw;
        }
        // Calculated before saving, so that the results are in the panel when SaveToDB writes it.
        CalculateU(panel, context);
        const QString name = panel.GetName();
        // An item that already has this name is kept and the imported one dropped. This also holds
        // within one list: of two structures with the same name, only the first is stored.
        if (project.FindItem(ItemCode::Panel, 0, name))
            continue;
        const qint32 id = project.CreateItem(ItemCode::Panel, 0, name);
        // The new item is looked up again before saving; if it was not created or cannot be found,
        // the structure is left out of the count.
        if (id <= 0 || !project.FindItem(ItemCode::Panel, 0, name))
            continue;
        panel.SetNameAndID(name, id);
        panel.SetPath(QString(), 0);
        if (panel.SaveToDB(project))
            ++stored;
    }
    return stored;
}

void Panel::AddLayer(const QString &name, float thickness, float density, float conductivity, float specificHeat)
{
    Layer layer;
    layer.Type = mtNormal;
    layer.SetName(name);
    layer.Thickness = thickness;
    layer.Density = density;
    layer.ThermalCond = conductivity;
    layer.HeatCapacity = specificHeat;
    // Going through InsertLayer with the current size as index appends the layer and also numbers
    // it.
    InsertLayer(int(Layers.size()), layer);
}

// Takes over from the template only the groups whose Extended flag is set there; the others keep
// this panel's values. The last steps depend on this panel's own type, so the type must be set
// before the call.
void Panel::ApplyTemplate(const Panel &templ)
{
    if (templ.ExtendedOutside != 0) {
        ExtendedOutside = templ.ExtendedOutside;
        Absorption = templ.Absorption;
        Emission = templ.Emission;
    }
    if (templ.ExtendedInside != 0) {
        ExtendedInside = templ.ExtendedInside;
        OtherSide.Assign(templ.OtherSide);
    }
    if (templ.ExtendedGradient != 0) {
        ExtendedGradient = templ.ExtendedGradient;
        Gradient = templ.Gradient;
    }
    if (templ.ExtendedWindow != 0) {
        ExtendedWindow = templ.ExtendedWindow;
        NightPlusR = templ.NightPlusR;
        // The mode is copied together with both glass values, since it decides which of the two
        // the getters return directly.
        GlassMode = templ.GlassMode;
        GlassFactor = templ.GlassFactor;
        GlassgValue = templ.GlassgValue;
        ShadowMode = templ.ShadowMode;
        ShadowFactor = templ.ShadowFactor;
        ShadowFactorWinter = templ.ShadowFactorWinter;
    }
    if (Type.IsGlazed()) {
        // A k the panel already has wins over the template's, whereas the window calculation is
        // replaced in any case.
        if (k == 0)
            k = templ.k;
        WindowCalc.Assign(templ.WindowCalc);
    }
    if (Type.GetType() == 26)
        Ordering = templ.Ordering;
    // The template's name is only a fallback for a panel without one.
    if (GetName().isEmpty())
        SetName(templ.GetName());
}

void Panel::ListLayersInMemo(QStringList &lines) const
{
    if (simple != 0)
        return;
    // A blank line sets the list off from the text before it; a simple panel adds nothing at all.
    // Each layer then gets one line in stored order, such as "10 cm Brick".
    lines.append(QString());
    for (const Layer &layer : Layers)
        lines.append(UserFloatToStrF(double(layer.Thickness), ffGeneral, 3, 0) + QStringLiteral(" cm ") + layer.GetName());
}
