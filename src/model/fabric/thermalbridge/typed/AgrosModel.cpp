/*
 * Keeps a typed junction model: which panels each type uses, copying, storage as chunks or XML,
 * and the conductivity of a window frame. The stored forms hold the type, the options and the
 * panels in fixed order, and the window data only for the window type. A panel has no index of its
 * own there, so its position identifies it. Storage of the panels' contents is passed on to
 * TAgrosPanel. Both readers fill the existing object and leave alone what the input lacks.
 */
#include "AgrosModel.h"

#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

namespace {

// Per type: for panels 0, 1 and 2 whether the type uses it and its title
// number; -1 marks a panel the type does not use.
constexpr int AgrosPanelTitles[TAgrosModel::TypeCount][TAgrosModel::PanelCount] = {
    {1, 0, -1}, // wall and floor slab
    {1, 0, 2},  // wall and floor slab with parapet
    {1, 0, 3},  // balcony slab
    {1, -1, -1}, // convex wall corner
    {1, -1, -1}, // concave wall corner
    {1, 0, -1}, // wall and internal floor slab
    {1, 4, -1}, // internal wall joining the wall
    {0, 4, -1}, // floor slab and internal wall
    {1, 5, -1}, // pillar built into the wall
    {1, -1, -1}, // window built into the wall
};

// The window data: 7 floats and the 16-bit position of the insulation.
constexpr int AgrosWindowFloats = 7;

} // namespace

// Tests for a negative number because title 0 is valid: type 2 with panel 2 gives used with title
// 3, while type 3 with panel 1 gives a default role. Indexes outside the table also give a default
// role.
TAgrosModel::PanelRole TAgrosModel::Role(int type, int panel)
{
    if (type < 0 || type >= TypeCount || panel < 0 || panel >= PanelCount)
        return {};
    const int title = AgrosPanelTitles[type][panel];
    return title < 0 ? PanelRole{} : PanelRole{true, title};
}

// Ties a type and one of its panels to the extra length that panel takes. The names must equal the
// option names in TAgrosPanel, since the layout reads the values under those. The table is built
// once, so the returned reference stays valid between calls.
const std::array<TAgrosModel::OtherParamOptionsStruct, 3> &TAgrosModel::OtherParams()
{
    static const std::array<OtherParamOptionsStruct, 3> rows{{
        {WallSlabParapet, 2, 6, "cm", "AttikaHeight"},
        {Pillar, 1, 7, "cm", "PillarWidth"},
        {Balcony, 2, 12, "cm", "BalkonyWidth"},
    }};
    return rows;
}

// Copies field by field, so a new member must be added here or assignment will silently drop it.
TAgrosModel &TAgrosModel::operator=(const TAgrosModel &source)
{
    if (this == &source)
        return *this;
    Type = source.Type;
    Panels = source.Panels;
    Options.Assign(source.Options);
    InsideAlpha = source.InsideAlpha;
    OutsideAlpha = source.OutsideAlpha;
    FrameThickness = source.FrameThickness;
    FrameU = source.FrameU;
    FramePosition = source.FramePosition;
    IsolationThickness = source.IsolationThickness;
    IsolationThermalCond = source.IsolationThermalCond;
    IsolationPos = source.IsolationPos;
    return *this;
}

// Panel chunks fill Panels in the order they arrive; the stored count is read only to get past it.
// Fewer than three leave the remaining panels as they were. Since panels append their layers,
// reading into a model already filled would add to its layers. The result is true in every case.
bool TAgrosModel::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    ChunkReader chunk(stream);
    int panels = 0;
    while (chunk.Next()) {
        switch (chunk.Tag()) {
        case 1: {
            StreamReadShort(stream, Type);
            stream.ReadString(Options.Text);
            qint16 count = 0; // always 3; the panels are fixed
            StreamReadShort(stream, count);
            break;
        }
        case 2:
            // A fourth panel and later ones are left to the reader's skip.
            if (panels < PanelCount)
                Panels[size_t(panels++)].ReadFromStream(stream, version);
            break;
        case 3: {
            // This order must match the list in WriteToStream, as the seven values are stored
            // without names.
            float *const floats[AgrosWindowFloats] = {&InsideAlpha, &OutsideAlpha, &FrameThickness,
                                                      &FrameU,      &FramePosition, &IsolationThickness,
                                                      &IsolationThermalCond};
            for (float *value : floats)
                StreamReadFloat(stream, *value);
            StreamReadShort(stream, IsolationPos);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// All three panels are written, including those the type does not use, so that the third chunk is
// always panel 2.
bool TAgrosModel::WriteToStream(MyMemoryStream &stream) const
{
    qint64 at = StreamBeginChunk(stream, 1);
    StreamWriteShort(stream, Type);
    stream.WriteString(Options.Text);
    StreamWriteShort(stream, PanelCount);
    StreamEndChunk(stream, at);
    for (const TAgrosPanel &panel : Panels) {
        at = StreamBeginChunk(stream, 2);
        panel.WriteToStream(stream);
        StreamEndChunk(stream, at);
    }
    // In a model of another type the window values are not stored, and reading it back leaves them
    // at whatever the target held.
    if (Type == Window) {
        at = StreamBeginChunk(stream, 3);
        for (float value : {InsideAlpha, OutsideAlpha, FrameThickness, FrameU, FramePosition, IsolationThickness,
                            IsolationThermalCond})
            StreamWriteFloat(stream, value);
        StreamWriteShort(stream, IsolationPos);
        StreamEndChunk(stream, at);
    }
    StreamEndRecord(stream);
    return true;
}

// Mirrors the stream form with named attributes. NumOfPanels is written for information; ReadXML
// goes by the Panel elements themselves.
void TAgrosModel::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("AgrosModel"));
    WriteXmlAttrInt(e, QStringLiteral("Type"), Type);
    WriteXmlAttrText(e, QStringLiteral("Options"), Options.Text);
    WriteXmlAttrInt(e, QStringLiteral("NumOfPanels"), PanelCount);
    for (const TAgrosPanel &panel : Panels)
        panel.WriteXML(e);
    if (Type == Window) {
        XmlNode w = e.AddChild(QStringLiteral("Window"));
        WriteXmlAttrFloat(w, QStringLiteral("InsideAlpha"), InsideAlpha);
        WriteXmlAttrFloat(w, QStringLiteral("OutsideAlpha"), OutsideAlpha);
        WriteXmlAttrFloat(w, QStringLiteral("FrameThickness"), FrameThickness);
        WriteXmlAttrFloat(w, QStringLiteral("FrameU"), FrameU);
        WriteXmlAttrFloat(w, QStringLiteral("FramePosition"), FramePosition);
        WriteXmlAttrFloat(w, QStringLiteral("IsolationThickness"), IsolationThickness);
        WriteXmlAttrFloat(w, QStringLiteral("IsolationThermalCond"), IsolationThermalCond);
        WriteXmlAttrInt(w, QStringLiteral("IsolationPos"), IsolationPos);
    }
}

// Panels are matched by order and any after the third are ignored. A Window element is read
// whatever the type, and may stand before or after the panels.
bool TAgrosModel::ReadXML(XmlNode node)
{
    ReadXmlAttrShort(node, QStringLiteral("Type"), Type);
    ReadXmlAttrText(node, QStringLiteral("Options"), Options.Text);
    size_t panels = 0;
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Panel")) {
            if (panels < Panels.size())
                Panels[panels++].ReadXML(child);
        } else if (name == QLatin1String("Window")) {
            ReadXmlAttrFloat(child, QStringLiteral("InsideAlpha"), InsideAlpha);
            ReadXmlAttrFloat(child, QStringLiteral("OutsideAlpha"), OutsideAlpha);
            ReadXmlAttrFloat(child, QStringLiteral("FrameThickness"), FrameThickness);
            ReadXmlAttrFloat(child, QStringLiteral("FrameU"), FrameU);
            ReadXmlAttrFloat(child, QStringLiteral("FramePosition"), FramePosition);
            ReadXmlAttrFloat(child, QStringLiteral("IsolationThickness"), IsolationThickness);
            ReadXmlAttrFloat(child, QStringLiteral("IsolationThermalCond"), IsolationThermalCond);
            ReadXmlAttrShort(child, QStringLiteral("IsolationPos"), IsolationPos);
        }
    }
    return true;
}

// FrameU includes the surface resistances, so they are taken off to leave the frame's own, from
// which the conductivity follows for its thickness. With FrameU 1.25, alphas 8 and 25 and a 7 cm
// frame, r is 0.8 - 0.125 - 0.04 = 0.635 and the result 0.07 / 0.635, about 0.11 W/mK.
float TAgrosModel::GetFrameConductivity() const
{
    if (!(FrameU > 0))
        return 0;
    double r = 1.0 / double(FrameU);
    if (InsideAlpha > 0)
        r -= 1.0 / double(InsideAlpha);
    if (OutsideAlpha > 0)
        r -= 1.0 / double(OutsideAlpha);
    // If the surfaces alone use up the whole resistance, no positive conductivity fits and 0 is
    // returned, as for a missing FrameU.
    return r > 0 ? float(double(FrameThickness) * 0.01 / r) : 0.0f;
}
