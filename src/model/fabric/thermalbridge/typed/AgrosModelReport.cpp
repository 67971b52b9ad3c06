// The structure report's lines of a typed thermal-bridge model. The
// templates are the program's string resources from the report base on; the
// plain-text ones are empty, so a plain report carries no lines of the model.

#include "AgrosModel.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"

namespace {

// Turns a typed model into report lines by adding small line numbers to a resource base, so 6150 +
// 1 = 6151 is the RTF layer line. The model's writer picks the panels by junction type and hands
// each to the panel's writer, which emits the title, the two surface coefficients, the layers and
// then the options. A junction whose required panels are not all thick enough gives no lines at
// all rather than a partial block. The numbers here must stay in step with the string resources.
enum AgrosReportLine : int {
    PanelTitleLine = 0,
    LayerLine = 1,
    EndLayersHeading = 2,
    InsideAlphaLine = 3,
    OutsideAlphaLine = 4,
    FrameHeading = 5,
    FrameThicknessLine = 6,
    FrameULine = 7,
    FramePositionLine = 8,
    IsolationHeading = 9,
    IsolationThicknessLine = 10,
    IsolationCondLine = 11,
};

QString AgrosPanelTitle(int number)
{
    return Languages().TextOrKey(QStringLiteral("IDS_AGROSPANELTITLES+") + QString::number(number));
}

// Zero thickness, as in a panel without layers, counts as not filled in.
bool AgrosPanelThick(const TAgrosPanel &panel)
{
    return panel.GetThickness() > 0;
}

} // namespace

// The index must be this panel's own place in the model, since with the type it selects both the
// title and the option rows.
void TAgrosPanel::WriteReport(TPrintfStringStream &stream, int type, int index, int base, bool endLayers) const
{
    stream.WriteResourceText(base + PanelTitleLine, AgrosPanelTitle(TAgrosModel::Role(type, index).Title));
    stream.WriteResourceFloat(base + InsideAlphaLine, true, InsideAlpha);
    stream.WriteResourceFloat(base + OutsideAlphaLine, true, OutsideAlpha);
    for (const TAgrosLayer &layer : Layers)
        stream.WriteResourceText(base + LayerLine, layer.GetDescription());
    // Testing for an empty list keeps the heading from standing alone.
    if (endLayers && !EndLayers.empty()) {
        stream.WriteResource(base + EndLayersHeading);
        for (const TAgrosLayer &layer : EndLayers)
            stream.WriteResourceText(base + LayerLine, layer.GetDescription());
    }
    for (const TAgrosModel::OtherParamOptionsStruct &row : TAgrosModel::OtherParams()) {
        if (row.Type != type || row.Panel != index)
            continue;
        const QString value = Options.GetValue(QString::fromLatin1(row.Option));
        // An option that was never set leaves no line.
        if (value.isEmpty())
            continue;
        // Borrows the layer template for "title = value unit", so a change to that template also
        // alters these lines and the pillar's convention.
        stream.WriteResourceText(base + LayerLine, AgrosPanelTitle(row.Title) + QStringLiteral(" = ") + value +
                                                       QLatin1Char(' ') + QString::fromLatin1(row.Unit));
    }
}

QString TAgrosModel::ReferenceConvention() const
{
    return Type == Pillar ? Languages().TextOrKey(QStringLiteral("IDS_AGROSPILLARCONVENTION")) : QString();
}

void TAgrosModel::WriteReport(TPrintfStringStream &stream, bool rtf) const
{
    // The plain-text templates are all empty.
    if (!rtf)
        return;
    const int base = RtfReportBase;
    const TAgrosPanel &p0 = Panels[0];
    const TAgrosPanel &p1 = Panels[1];
    const TAgrosPanel &p2 = Panels[2];
    switch (Type) {
    case WallSlab:
    case WallInternalSlab:
    case InternalWall:
    case SlabInternalWall:
    case Pillar:
        if (AgrosPanelThick(p0) && AgrosPanelThick(p1)) {
            // Panel 1 is reported ahead of panel 0.
            p1.WriteReport(stream, Type, 1, base, true);
            p0.WriteReport(stream, Type, 0, base, true);
            // The Psi of the script is against this reference.
            if (!ReferenceConvention().isEmpty())
                stream.WriteResourceText(base + LayerLine, ReferenceConvention());
        }
        break;
    case WallSlabParapet:
    case Balcony:
        if (AgrosPanelThick(p0) && AgrosPanelThick(p1) && AgrosPanelThick(p2)) {
            p1.WriteReport(stream, Type, 1, base, true);
            p0.WriteReport(stream, Type, 0, base, true);
            p2.WriteReport(stream, Type, 2, base, true);
        }
        break;
    case OuterCorner:
    case InnerCorner:
        // A corner needs one panel; passing false keeps any end layers it holds out of the report.
        if (AgrosPanelThick(p0))
            p0.WriteReport(stream, Type, 0, base, false);
        break;
    case Window:
        // The frame takes the place of a second panel, so its thickness is tested and the
        // coefficients come from the model's own fields, as in BuildGeometry.
        if (AgrosPanelThick(p0) && FrameThickness > 0) {
            p0.WriteReport(stream, Type, 0, base, true);
            stream.WriteResource(base + FrameHeading);
            stream.WriteResourceFloat(base + InsideAlphaLine, true, InsideAlpha);
            stream.WriteResourceFloat(base + OutsideAlphaLine, true, OutsideAlpha);
            stream.WriteResourceFloat(base + FrameThicknessLine, true, FrameThickness);
            stream.WriteResourceFloat(base + FrameULine, true, FrameU);
            stream.WriteResourceFloat(base + FramePositionLine, true, FramePosition);
            if (IsolationThickness > 0) {
                stream.WriteResource(base + IsolationHeading);
                stream.WriteResourceFloat(base + IsolationThicknessLine, true, IsolationThickness);
                stream.WriteResourceFloat(base + IsolationCondLine, true, IsolationThermalCond);
            }
        }
        break;
    // An undefined model (type -1) ends here and writes nothing.
    default:
        break;
    }
}
