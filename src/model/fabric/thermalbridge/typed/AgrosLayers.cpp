/*
 * Describes, stores and sums up the layers of one building element. A layer supplies its list
 * cells and its own stream and XML fields, and a panel wraps these in a chunk or element per
 * layer, where the tag or name tells the layers across from the end layers. Readers and writers
 * work as pairs and must be changed together. Reading appends layers, so a panel should be empty
 * beforehand. The thickness sums also drive the geometry, where a panel of zero thickness counts
 * as absent.
 */
#include "AgrosLayers.h"

#include "core/FloatFormat.h"
#include "core/ListHeaderFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "reports/columns/CellFormat.h"

namespace {

// A number of a layer's description: 5 significant digits, the user's
// decimal separator.
QString AgrosLayerNumber(float value)
{
    return FormatUserFloat(double(value), 0, 5, 0);
}

// The colour cell: four em dashes, which the list paints in the colour.
const QString AgrosColourCell = QString(4, QChar(0x2014));

} // namespace

TAgrosLayer::TAgrosLayer(const QString &name, float conductivity, TAgrosColor color)
    : Name(name), ThermalCond(conductivity), Color(color)
{
}

QString TAgrosLayer::GetDescription() const
{
    return AgrosLayerNumber(Thickness) + QStringLiteral(" cm (") + AgrosLayerNumber(ThermalCond) +
           QStringLiteral(" W/mK) ") + Name;
}

// The ID selects the field, not the column's place in the list, so columns can be reordered or
// hidden. An unknown ID gives an empty cell.
QString TAgrosLayer::GetColumnText(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 0:
        return Name;
    case 1:
        return FormatValue(column, Thickness);
    case 2:
        return FormatValue(column, ThermalCond);
    case 3:
        return FormatValue(column, Offset);
    case 4:
        return AgrosColourCell;
    default:
        return QString();
    }
}

// The first visible column becomes the caption and the later ones the sub-items. Skipped columns
// leave no empty cell, so a sub-item's index follows the visible columns, not the layout's own
// numbering.
void TAgrosLayer::FillListItem(TListItem &row, const TListHeaderFormat &layout) const
{
    bool first = true;
    for (int p = 0; p < layout.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = layout.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (first)
            row.Caption = GetColumnText(*column);
        else
            row.SubItems << GetColumnText(*column);
        first = false;
    }
}

// The fields carry no tags, so their order and widths must match WriteToStream exactly; a new
// field in between would shift all that follow.
void TAgrosLayer::ReadFromStream(MyMemoryStream &stream)
{
    stream.ReadString(Name);
    StreamReadFloat(stream, Thickness);
    StreamReadFloat(stream, ThermalCond);
    StreamReadFloat(stream, Offset);
    // The colour is stored as a signed 32-bit number; the casts here and in the writer keep its
    // bits.
    qint32 color = 0;
    StreamReadInt(stream, color);
    Color = TAgrosColor(color);
}

void TAgrosLayer::WriteToStream(MyMemoryStream &stream) const
{
    stream.WriteString(Name);
    StreamWriteFloat(stream, Thickness);
    StreamWriteFloat(stream, ThermalCond);
    StreamWriteFloat(stream, Offset);
    StreamWriteInt(stream, qint32(Color));
}

void TAgrosLayer::ReadXML(XmlNode node)
{
    ReadXmlAttrText(node, QStringLiteral("Name"), Name);
    ReadXmlAttrFloat(node, QStringLiteral("Thickness"), Thickness);
    ReadXmlAttrFloat(node, QStringLiteral("ThermalCond"), ThermalCond);
    ReadXmlAttrFloat(node, QStringLiteral("Offset"), Offset);
    // Starts from the present colour and is taken over only when the attribute was read, so a
    // missing one keeps the default or earlier colour.
    qint32 color = qint32(Color);
    if (ReadXmlAttrLong(node, QStringLiteral("Color"), color))
        Color = TAgrosColor(color);
}

void TAgrosLayer::WriteXML(XmlNode node) const
{
    WriteXmlAttrText(node, QStringLiteral("Name"), Name);
    WriteXmlAttrFloat(node, QStringLiteral("Thickness"), Thickness);
    WriteXmlAttrFloat(node, QStringLiteral("ThermalCond"), ThermalCond);
    WriteXmlAttrFloat(node, QStringLiteral("Offset"), Offset);
    WriteXmlAttrInt(node, QStringLiteral("Color"), qint32(Color));
}

// Zero for a panel without layers. End layers are left out because they close the panel and do not
// add to its depth.
float TAgrosPanel::GetThickness() const
{
    float sum = 0;
    for (const TAgrosLayer &layer : Layers)
        sum += layer.Thickness;
    return sum;
}

float TAgrosPanel::GetEndThickness() const
{
    float sum = 0;
    for (const TAgrosLayer &layer : EndLayers)
        sum += layer.Thickness;
    return sum;
}

// Adds the resistances in m2K/W and inverts the sum; 0.01 turns cm into m. With alphas of 8 and 25
// and 12 cm of 0.04 W/mK, r is 0.125 + 0.04 + 3 = 3.165 and U about 0.316. Values that are not
// positive are skipped, which also avoids dividing by zero.
float TAgrosPanel::GetU() const
{
    double r = 0;
    if (InsideAlpha > 0)
        r += 1.0 / double(InsideAlpha);
    if (OutsideAlpha > 0)
        r += 1.0 / double(OutsideAlpha);
    for (const TAgrosLayer &layer : Layers)
        if (layer.ThermalCond > 0)
            r += double(layer.Thickness) * 0.01 / double(layer.ThermalCond);
    return r > 0 ? float(1.0 / r) : 0.0f;
}

qint16 TAgrosPanel::GetBoundary(int side) const
{
    switch (side) {
    case 0:
        return OutsideBoundary;
    case 1:
        return InsideBoundary;
    case 2:
        return 0;
    default:
        return -1;
    }
}

// Only the outside and inside can be set. Any other code is ignored, since the adiabatic side is
// fixed at boundary 0.
void TAgrosPanel::SetBoundary(int side, qint16 index)
{
    if (side == 0)
        OutsideBoundary = index;
    else if (side == 1)
        InsideBoundary = index;
}

// Tag 1 holds the panel's own values, tag 2 a layer across and tag 3 an end layer. The order of
// the chunks within a tag becomes the order of the layers, which matters because the first one is
// the outer face. Unknown tags are passed over.
void TAgrosPanel::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    (void)version; // the record has had one form in every version
    ChunkReader chunk(stream);
    while (chunk.Next()) {
        switch (chunk.Tag()) {
        case 1:
            StreamReadFloat(stream, InsideAlpha);
            StreamReadFloat(stream, OutsideAlpha);
            StreamReadFloat(stream, Offset);
            stream.ReadString(Options.Text);
            break;
        case 2:
        case 3: {
            TAgrosLayer layer;
            layer.ReadFromStream(stream);
            (chunk.Tag() == 2 ? Layers : EndLayers).push_back(std::move(layer));
            break;
        }
        default:
            break;
        }
    }
}

// No layer count is written: each layer has its own chunk, and the end of the record closes the
// list. The boundary indexes are left out, as they belong to a geometry pass.
void TAgrosPanel::WriteToStream(MyMemoryStream &stream) const
{
    qint64 at = StreamBeginChunk(stream, 1);
    StreamWriteFloat(stream, InsideAlpha);
    StreamWriteFloat(stream, OutsideAlpha);
    StreamWriteFloat(stream, Offset);
    stream.WriteString(Options.Text);
    StreamEndChunk(stream, at);
    for (const TAgrosLayer &layer : Layers) {
        at = StreamBeginChunk(stream, 2);
        layer.WriteToStream(stream);
        StreamEndChunk(stream, at);
    }
    for (const TAgrosLayer &layer : EndLayers) {
        at = StreamBeginChunk(stream, 3);
        layer.WriteToStream(stream);
        StreamEndChunk(stream, at);
    }
    StreamEndRecord(stream);
}

// The element's name decides which list a layer joins, so the two kinds may be mixed; only the
// order within each kind counts. Other elements are ignored.
void TAgrosPanel::ReadXML(XmlNode node)
{
    ReadXmlAttrFloat(node, QStringLiteral("InsideAlpha"), InsideAlpha);
    ReadXmlAttrFloat(node, QStringLiteral("OutsideAlpha"), OutsideAlpha);
    ReadXmlAttrFloat(node, QStringLiteral("Offset"), Offset);
    ReadXmlAttrText(node, QStringLiteral("Options"), Options.Text);
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name != QLatin1String("Layer") && name != QLatin1String("EndLayer"))
            continue;
        TAgrosLayer layer;
        layer.ReadXML(child);
        (name == QLatin1String("Layer") ? Layers : EndLayers).push_back(std::move(layer));
    }
}

void TAgrosPanel::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("Panel"));
    WriteXmlAttrFloat(e, QStringLiteral("InsideAlpha"), InsideAlpha);
    WriteXmlAttrFloat(e, QStringLiteral("OutsideAlpha"), OutsideAlpha);
    WriteXmlAttrFloat(e, QStringLiteral("Offset"), Offset);
    WriteXmlAttrText(e, QStringLiteral("Options"), Options.Text);
    for (const TAgrosLayer &layer : Layers)
        layer.WriteXML(e.AddChild(QStringLiteral("Layer")));
    for (const TAgrosLayer &layer : EndLayers)
        layer.WriteXML(e.AddChild(QStringLiteral("EndLayer")));
}
