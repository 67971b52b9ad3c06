#pragma once

// The typed thermal-bridge model: one linear thermal bridge of a structure
// as one of ten fixed junction types with up to three layer sets and, for
// the window type, the frame and its insulation. It counts only while its
// type is 0 or more.

#include "AgrosLayers.h"
#include "model/fabric/thermalbridge/AgrosScript.h"

#include <array>

// One rectangle of a layer as the layout lays it: the panel it belongs to
// (0 to 2; the window frame and its insulation count as panel 1), its corners
// in mm, the layer, and the side codes of its left, top, right and bottom
// sides (0 outside, 1 inside, 2 adiabatic).
struct TAgrosLayerRect {
    int Panel = 0;
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    TAgrosLayer Layer;
    std::array<qint16, 4> Sides{};
};

class TAgrosModel {
public:
    // The junction types.
    enum GeometryType : qint16 {
        None = -1,
        WallSlab = 0,
        WallSlabParapet = 1,
        Balcony = 2,
        OuterCorner = 3,
        InnerCorner = 4,
        WallInternalSlab = 5,
        InternalWall = 6,
        SlabInternalWall = 7,
        Pillar = 8,
        Window = 9,
    };
    static constexpr int TypeCount = 10;
    static constexpr int PanelCount = 3;

    // Which panels a type uses and the number of each one's title
    // ("IDS_AGROSPANELTITLES+" and the number).
    struct PanelRole {
        bool Used = false;
        int Title = 0;
    };
    static PanelRole Role(int type, int panel);

    // The extra parameter of one panel of one type, an option of the panel.
    struct OtherParamOptionsStruct {
        int Type;
        int Panel;
        int Title;
        const char *Unit;
        const char *Option;
    };
    static const std::array<OtherParamOptionsStruct, 3> &OtherParams();

    // The report templates: plain text from 6100, RTF from 6150.
    static constexpr int PlainReportBase = 6100;
    static constexpr int RtfReportBase = 6150;

    TAgrosModel() = default;
    // A copy takes what operator= takes; the generated records of the
    // geometry pass start empty.
    TAgrosModel(const TAgrosModel &other) { *this = other; }
    TAgrosModel &operator=(const TAgrosModel &source);
    ~TAgrosModel() = default;

    qint16 Type = None;
    std::array<TAgrosPanel, PanelCount> Panels;
    // The window type's data.
    float InsideAlpha = 8.0f;  // W/m2K
    float OutsideAlpha = 24.0f; // W/m2K
    float FrameThickness = 0;   // cm
    float FrameU = 0;           // W/m2K
    float FramePosition = 0;    // cm from the outer plane of the wall
    float IsolationThickness = 0; // cm of insulation lapping over the frame; 0 none
    float IsolationThermalCond = 0; // W/mK
    qint16 IsolationPos = 0; // 0 outside only, 1 outside and inside, 2 inside only
    TStringOptionsClass Options;

    bool IsDefined() const { return Type >= 0; }
    // Absent again; the layer sets stay for a later choice of a type.
    void Reset() { Type = None; }

    // The record of chunks kept in the structure's chunk 15. Reading appends
    // to the layers the panels hold; a stream that ends inside the record
    // raises the read error.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    bool WriteToStream(MyMemoryStream &stream) const;
    // The child element "AgrosModel" of the parent.
    void WriteXML(XmlNode parent) const;
    bool ReadXML(XmlNode node);

    // The structure report's lines of the model (RTF templates when rtf).
    void WriteReport(TPrintfStringStream &stream, bool rtf) const;
    // What the reference sum of the script counts, where the type's
    // convention needs saying (the pillar's); empty otherwise.
    QString ReferenceConvention() const;
    // The equivalent conductivity of the window frame, W/mK.
    float GetFrameConductivity() const;

    // The layer rectangles of the model's 2-D geometry, in the order they
    // are laid: model coordinates in mm, x to the right, y downwards.
    std::vector<TAgrosLayerRect> LayOut() const;

    // The geometry pass: lays the rectangles and turns them into the
    // generated records below (boundary 0 is always the adiabatic
    // "Neumann"), then merges the runs of outside and inside sides and builds
    // the reference sum. A painter draws Rects (each in its layer's colour,
    // where two overlap in black) after calling it; the script is written
    // from the same records.
    void BuildGeometry();

    // The generated records of the last geometry pass; never stored or
    // copied.
    std::vector<TAgrosLayerRect> Rects;
    std::vector<TAgrosMaterial> Materials;
    std::vector<TAgrosBoundary> Boundaries;
    std::vector<TAgrosEdge> Edges;
    std::vector<TAgrosLabel> Labels;
    QString SumAU;       // the reference sum of length times U, an expression
    QString SumAUString; // the same with units, for display

    // The Agros2D script of the model as it stands (the geometry is built
    // anew for it, on a copy), replacing the file only once all of it is
    // written. True once written; raises the error when the model lays no
    // rectangle or has no inside or outside side, or when the file cannot be
    // written (an existing file then stays as it was).
    bool WriteAgrosScript(const QString &fileName) const;
    // The script's bytes, as WriteAgrosScript writes them.
    QByteArray AgrosScriptBytes() const;

    // Steps of the geometry pass, open for their tests.
    qint16 AddBoundary(const QString &name, float temperature, float alpha, qint16 kind);
    void SetupBoundaries(int panel);
    void AddLayerRect(const TAgrosLayerRect &rect);
    void AddEdge(TGMFloatPoint p, TGMFloatPoint q, qint16 boundary, qint16 mark);
    bool MergeBoundaryRuns();
    // The pillar's faces across the wall: outside on the outer half of the
    // common width, inside on the room's half.
    void SetPillarFaceBoundaries();
    // A layout the script cannot hold, after BuildGeometry: two rectangles
    // that overlap, or one that touches none of the others; the message
    // names the layers, the place and the panel whose dimension to change.
    // Empty when the layout is sound.
    QString LayoutFault() const;
};

