#pragma once

#include "LayerModifier.h"

#include "core/DBItem.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Layer;
class Material;
class Panel;
class TPrintfStringStream;
struct TListHeaderFormatCol;
class XmlPullParser;

// The data-entry types of a material; the type selects the fields in use.
// Codes 10 to 15 are not assigned.
// Vapour permeability of still air, g/(m s MPa), and its inverse as used for
// s_d values (m²·s·MPa/g per metre of equivalent air layer).
inline constexpr double StillAirVapourPermeability = 0.18519;
inline constexpr double SdVapourResistanceFactor = 5.4;

enum MaterialType : qint32 {
    mtNormal = 0,     // thermal, vapour and moisture data
    mtThick = 1,      // thermal and vapour data
    mtAir = 2,        // air layer: resistance points against thickness
    mtMultiLayers = 3, // a product of several layers
    mtGlass = 4,
    mtFrame = 5,
    mtDevider = 6,
    mtLambdaTempCorrection = 7, // conductivity-correction tables
    mtLambdaHumidityCorrection = 8,
    mtLambdaAgeCorrection = 9,
    mtUndefined = 16, // a new material before its type is chosen
};

// The charts of materials are drawn by the windows layer, which installs its
// painter here: the PNG of the material's chart at width x height pixels
// (black on white unless colour), and the SVG drawing into svg when given.
using MaterialChartPainter =
    std::function<QByteArray(const Material &material, int width, int height, bool colour, QByteArray *svg)>;
void RegisterMaterialChartPainter(MaterialChartPainter painter);

// The XML keyword of a data-entry type; empty for the unassigned codes.
QString DataModeName(qint32 code);
// The first code 0 to 15 whose keyword is the text (case-sensitive), else 16;
// so "Undefined" and unknown texts give 16, and an empty text gives 10.
qint32 DataModeFromName(const QString &name);

// One point of an air layer's resistance curve; x = 0 marks an empty point.
struct TDiagramPoint {
    float x = 0; // thickness, cm
    float R = 0; // resistance, m2K/W
    friend bool operator==(const TDiagramPoint &, const TDiagramPoint &) = default;
};

using SorptionPointArray = std::array<float, 10>; // moisture at 10 %, 20 % ... 100 % RH
using DiagramPointArray = std::array<TDiagramPoint, 8>;

// Rows of the conductivity-correction tables (types 7 to 9).
struct TLambdaTempCorrectionType {
    QString Name;
    float Value = 0; // 1/K
    friend bool operator==(const TLambdaTempCorrectionType &, const TLambdaTempCorrectionType &) = default;
};
struct TLambdaHumidityCorrectionType {
    QString Name;
    float InitialValue = 0; // the reference moisture content of the coefficient
    float Value = 0;
    friend bool operator==(const TLambdaHumidityCorrectionType &, const TLambdaHumidityCorrectionType &) = default;
};
struct TLambdaAgeCorrectionType {
    QString Name;
    float Value = 0;
    friend bool operator==(const TLambdaAgeCorrectionType &, const TLambdaAgeCorrectionType &) = default;
};

// The tokens of the semicolon-commented text catalogue, as the catalogue
// tokenizer hands them to an item's body reader. The tokenizer raises its
// own line-numbered errors.
class MaterialTextSource {
public:
    virtual ~MaterialTextSource() = default;
    virtual qint16 ReadShort() = 0;
    virtual float ReadFloat() = 0;
    virtual QString ReadText() = 0;
};

// The flat copy of one layer of a structure inside a multi-layer material.
// A sub-layer never carries a variable thickness, so it has none.
class SimpleLayer {
public:
    SimpleLayer() = default;
    // The record of a layer: the layer's name, flags, thickness and type, and
    // the fields its type uses.
    explicit SimpleLayer(const Layer &layer);

    QString Name;
    float ThermalCondFactor = 0;
    float InitialHumidity2 = 0;
    float SteamRes = 0;
    TLayerLambdaModifier LambdaModifier;
    qint16 Type = mtUndefined;
    quint16 Flags = 0;
    float Thickness = 0;
    float Density = 0;
    float ThermalCond = 0;
    float ThermalRes = 0;
    float HeatCapacity = 0;
    float SteamDiffCond = 0;
    float SteamDiffRes = 0;
    float SteamDiffResNum = 0;
    float SteamSDValue = 0;
    float InitialHumidity = 0;
    float PermitHumidity = 0;
    SorptionPointArray SorptionPoints{};
    DiagramPointArray DiagramPoints{};
    bool Ventilled = false;

    // The record inside a multi-layer material's body. Versions outside 55 to
    // 58 show the version message and read nothing.
    void Load(MyMemoryStream &stream, qint16 version);
    void Save(MyMemoryStream &stream) const;
    // A "PanelLayer" child written and read through a layer.
    void WriteXML(XmlNode node) const;
    void ReadXML(const XmlNode &element);
    bool ParseXML(XmlPullParser &parser);
    // The text-catalogue record; it carries no conductivity modifier.
    void ImportText(MaterialTextSource &source);

    friend bool operator==(const SimpleLayer &, const SimpleLayer &) = default;
};

// An item of the material database: a building material, an air-layer kind,
// a multi-layer product, a window part or a table of conductivity-correction
// coefficients. A layer of a structure is a copy of a material with its own
// layer data (Layer derives from Material).
class Material : public DBItem {
public:
    static constexpr qint16 StreamVersion = 58;
    static constexpr qint16 OldestStreamVersion = 50;

    enum : quint16 {
        LockData = 0x01,    // shown read-only in the material dialog
        HideDensity = 0x02, // the density is not shown
    };

    Material();
    Material(const Material &other);
    Material &operator=(const Material &other) { return Assign(other); }
    ~Material() override;

    // Copies the item header and every field; the lists become element-wise
    // copies.
    Material &Assign(const Material &other);
    qint32 GetType() const { return Type; }

    qint32 Type = mtUndefined;
    quint16 Flags = 0;
    float Thickness = 0;       // cm
    float Density = 0;         // kg/m3
    float ThermalCond = 0;     // W/mK
    float ThermalRes = 0;      // m2K/W
    float HeatCapacity = 0;    // kJ/kgK
    float SteamDiffCond = 0;   // g/msMPa
    float SteamDiffRes = 0;    // m2sMPa/g
    float SteamDiffResNum = 0; // mu
    float SteamSDValue = 0;    // m
    float InitialHumidity = 0; // m%
    float PermitHumidity = 0;  // m%
    SorptionPointArray SorptionPoints{}; // 0: the point is not given
    DiagramPointArray DiagramPoints{};
    bool Ventilled = false;
    qint16 LayerOrdering = 0; // 0 normal, otherwise reverse
    std::vector<SimpleLayer> Layers;
    float PartValue = 0; // Glass: Ug; Frame: Uf; Devider: linear value
    float g = 0;
    float FrameWidth = 0; // mm
    std::vector<TLambdaTempCorrectionType> TempCorrections;
    qint16 HumidityCorrectionType = 0; // 0 by mass (kg/kg), otherwise by volume
    std::vector<TLambdaHumidityCorrectionType> HumidityCorrections;
    std::vector<TLambdaAgeCorrectionType> AgeCorrections;

    // The stream body; version 0 is the current version. False, after the
    // version message, for a version outside 50 to 58.
    bool Load(MyMemoryStream &stream, qint16 version) override;
    // Always the current form.
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    // Runs the material dialog registered for the item code; afterwards the
    // item counts as edited by the user.
    bool Modify(QObject *owner) override;

    // The element "Kalvend32Material".
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    // The body children of the type (also the material part of a layer).
    void WriteXMLBody(XmlNode node) const;
    // Applies the scanner's current content part (the layer scanner reader
    // hands over what it does not take itself).
    void ParseXMLPart(const XmlPullParser &parser);
    // The body of a text-catalogue item after its header.
    void ImportTextTokens(MaterialTextSource &source, qint16 version);

    // List rows, the clipboard copy and the text catalogue
    // (MaterialClipboard.cpp).
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    void ImportText(TParserStream &parser, qint16 version) override;
    // The rows that describe the material: the RTF form or the plain one.
    void WriteDataRows(TPrintfStringStream &stream, bool rtf) const;
    // The material report's section: the RTF rows, then the sorption points
    // or the air layer's resistance points as tab-stop lines.
    void WriteReportRTF(TPrintfStringStream &stream) const;
    // A Normal material with a 100 % sorption point, or an air layer with
    // resistance points, has a chart.
    bool HasDiagram() const;
    // The chart as a PNG picture of that many pixels, black on white unless
    // colour is set; with svg also as an SVG drawing. Empty without a chart
    // or while no chart painter is installed.
    QByteArray DiagramPicture(int width, int height, bool colour, QByteArray *svg = nullptr) const;

    // The consistency check the dialogs run before they close: 0 when the
    // data are consistent, else the code of the first fault. Sorts the points
    // of an air layer.
    virtual int CheckData();
    // Air layer: the resistance at Thickness from the points, also stored in
    // ThermalRes. Other types: ThermalRes.
    float CalcAirLayerResistance();
    // An air layer without a resistance of its own (0, as a file written by
    // hand leaves it) that has a resistance table takes the resistance at
    // Thickness from the table, as CalcAirLayerResistance. A resistance
    // already set (the air-layer dialog sets it from the table on OK), an
    // air layer without a table and every other type keep ThermalRes.
    float SettleAirLayerResistance();
    // Normal and Thick: the thermal resistance of the material at Thickness,
    // Thickness/100/ThermalCond when a conductivity is given, else
    // ThermalRes; 0 without either (or without a thickness for λ).
    float ResistanceAtThickness() const;
    // Normal and Thick: the equivalent air-layer thickness s_d (m) at
    // Thickness from whichever vapour value is given (s_d itself, μ, δ or
    // the vapour resistance); 0 without one.
    float EquivalentAirLayerThickness() const;
    // Normal and Thick: the vapour resistance Z (m²·s·MPa/g) of the material
    // at Thickness, the one the structure's diffusion calculation uses:
    // d/δ when δ is given, else μ·d/δ_air, else s_d·5.4, else the stored
    // resistance; 0 without a vapour value (or without a thickness where
    // the value needs one).
    float VapourResistanceAtThickness() const;
    // Normal and Thick: the vapour conductivity δ (g/(m·s·MPa)) that goes
    // with the given vapour value: δ itself, δ_air/μ, else d/Z from the
    // resistance above; 0 without one.
    float VapourConductivity() const;
    // Normal material with a 100 % point: the moisture at a relative humidity
    // (%) read off the sorption isotherm; otherwise 0.
    float GetSorptionMoisture(float relativeHumidity) const;
    // The points the sorption chart draws after its origin: (10 (i + 1) %,
    // point i) for every given (positive) point, in order.
    std::vector<std::pair<float, float>> SorptionChartPoints() const;
    // Becomes a multi-layer material of the structure's layers.
    void SetFromPanel(const Panel &panel);

protected:
    // The XML body children shared by the document and the scanner readers;
    // false when the name is not one of them.
    using AttributeLookup = std::function<std::optional<QString>(const QString &)>;
    bool ApplyXMLValue(const QString &name, const QString &text, const AttributeLookup &attribute);
};
