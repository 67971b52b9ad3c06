#pragma once

// The layer sets of a typed thermal-bridge model: one building element of
// the junction (wall, slab, parapet, balcony slab, internal wall, pillar) as
// its layers across, its end layers that close it at the junction, its two
// surface coefficients and a shift of the whole element.

#include "core/StringOptions.h"

#include <QString>

#include <vector>

class MyMemoryStream;
class XmlNode;
class TPrintfStringStream;
struct TListHeaderFormatCol;
class TListHeaderFormat;
struct TListItem;

// A window-system RGB value: red in the low byte, then green and blue.
using TAgrosColor = quint32;
constexpr TAgrosColor AgrosRGB(int r, int g, int b)
{
    return TAgrosColor(r & 0xff) | (TAgrosColor(g & 0xff) << 8) | (TAgrosColor(b & 0xff) << 16);
}

class TAgrosLayer {
public:
    TAgrosLayer() = default;
    TAgrosLayer(const QString &name, float conductivity, TAgrosColor color);

    QString Name; // layers of one name share one material in the script
    float Thickness = 0;   // cm
    float ThermalCond = 0; // W/mK
    float Offset = 0;      // cm the layer is shortened by at its junction end
    TAgrosColor Color = AgrosRGB(255, 0, 0);

    // "12 cm (0.04 W/mK) EPS": thickness and conductivity with 5 significant
    // digits and the user's decimal separator.
    QString GetDescription() const;
    // The cell of one list column, by the column's ID: 0 name, 1 thickness,
    // 2 conductivity, 3 offset, 4 the colour cell (painted in the colour).
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &row, const TListHeaderFormat &layout) const;

    // The layer record of the stored form: name, thickness, conductivity,
    // offset, colour.
    void ReadFromStream(MyMemoryStream &stream);
    void WriteToStream(MyMemoryStream &stream) const;
    // The attributes of a "Layer" or "EndLayer" element; a missing one
    // leaves its field.
    void ReadXML(XmlNode node);
    void WriteXML(XmlNode node) const;
};

class TAgrosPanel {
public:
    // The extra parameters the types give a panel, as options in Options.
    static inline const QString AttikaHeight = QStringLiteral("AttikaHeight");
    static inline const QString PillarWidth = QStringLiteral("PillarWidth");
    static inline const QString BalkonyWidth = QStringLiteral("BalkonyWidth");

    float InsideAlpha = 0;  // W/m2K
    float OutsideAlpha = 0; // W/m2K
    float Offset = 0;       // cm, shift of the whole element
    std::vector<TAgrosLayer> Layers;    // across the element, the first on its outer face
    std::vector<TAgrosLayer> EndLayers; // closing the element at the junction
    TStringOptionsClass Options;
    // Indexes into the model's generated boundary list, set by the geometry
    // pass; never stored.
    qint16 InsideBoundary = 0;
    qint16 OutsideBoundary = 0;

    float GetThickness() const;    // cm, the layers
    float GetEndThickness() const; // cm, the end layers
    // W/m2K from the alphas above 0 and the layers of a conductivity above 0;
    // 0 when there is no resistance at all. End layers do not count.
    float GetU() const;

    // Side code 0 outside, 1 inside, 2 adiabatic (the boundary 0); -1 for
    // any other code.
    qint16 GetBoundary(int side) const;
    void SetBoundary(int side, qint16 index);

    int LayerCount() const { return int(Layers.size()); }
    int EndLayerCount() const { return int(EndLayers.size()); }
    TAgrosLayer &GetLayer(int i) { return Layers.at(size_t(i)); }
    const TAgrosLayer &GetLayer(int i) const { return Layers.at(size_t(i)); }
    TAgrosLayer &GetEndLayer(int i) { return EndLayers.at(size_t(i)); }
    const TAgrosLayer &GetEndLayer(int i) const { return EndLayers.at(size_t(i)); }

    // The panel record (a record of chunks). Reading appends layers to those
    // already held; the version is the enclosing structure's.
    void ReadFromStream(MyMemoryStream &stream, qint16 version);
    void WriteToStream(MyMemoryStream &stream) const;
    // The "Panel" element: its attributes, then its "Layer" and "EndLayer"
    // children appended in document order.
    void ReadXML(XmlNode node);
    void WriteXML(XmlNode parent) const;

    // One panel's report section: its title of the type's row, the alphas,
    // the layers, the end layers when asked, and the type's extra parameter.
    // base is the number of the first report template.
    void WriteReport(TPrintfStringStream &stream, int type, int index, int base, bool endLayers) const;
};
