#pragma once

#include "CalcMessageSet.h"
#include "LayerModifier.h"
#include "Material.h"
#include "VariableThickness.h"

#include <functional>

class TStream;

// One layer of a layered structure: a full copy of a material with the
// thickness chosen for the structure, plus what only the layer in its place
// knows (a conductivity surcharge, the conductivity modifier, a variable
// thickness, the data of a ventilated air layer) and the run-time results of
// the structure's calculations, which are never stored.
class Layer : public Material {
public:
    Layer();
    Layer(const Layer &other);
    // The material part of a material; the layer fields keep their defaults.
    explicit Layer(const Material &material);
    Layer &operator=(const Layer &other) { return Assign(other); }
    ~Layer() override;

    // A layer of a multi-layer material's sub-layer.
    static Layer CreateFromSimpleLayer(const SimpleLayer &record);
    // A layer from a material, or a copy of a layer with all its layer data.
    static Layer CreateFromMaterial(const Material &item);

    // The material part, the layer fields and every run-time result.
    Layer &Assign(const Layer &other);
    // Clears the run-time results from TempFirst to PermittedMoisture and the
    // messages; Number stays.
    void ClearResults();

    // Layer data.
    float ThermalCondFactor = 0; // kappa: the corrected conductivity is lambda (1 + kappa) F
    float SteamRes = 0;          // vapour-pressure step across a ventilated air layer, Pa
    float InitialHumidity2 = 0;  // this layer's initial moisture, %; 0: the sorption value at 60 %
    TLayerLambdaModifier LambdaModifier;
    VariableThickness VarThickness;
    float VentilledA = 0;  // opening area of a ventilated air layer
    float VentilledRs = 0; // surface resistance at the ventilated side

    // Run-time results.
    float TempFirst = 0;
    float TempSecond = 0;
    float TempCold = 0;
    float TempWarm = 0;
    float Mass = 0;
    float R = 0;
    float VapourResistance = 0;
    float FluxIn = 0;
    qint16 CondensationState = 0; // 0 none, 1 plane, 2 zone
    float ZoneStart = 0;
    float ZoneEnd = 0;
    float FluxOut = 0;
    float LinearColdPressure = 0;
    float LinearWarmPressure = 0;
    float ColdPressure = 0;
    float WarmPressure = 0;
    float MeanRelHumidity = 0;
    float Moisture = 0;
    float CondensateMoisture = 0;
    float DryingTime = 0;
    float InitialMoisture = 0;
    float PermittedMoisture = 0;
    CalcMessageSet Messages;
    qint16 Number = 0; // 1-based position in the structure

    float GetThickness() const { return Thickness; }
    float GetR() const { return R; }
    bool HasVariableThickness() const { return VarThickness.Type != 0; }
    bool IsVentilated() const { return Ventilled; }
    // A ventilated air layer: its record holds the ventilation block.
    bool HasVentilationData() const { return Type == mtAir && Ventilled; }
    // The cell text of the layer in a column of the layer lists: thickness
    // (1, "*" for a variable one), resistance (3), vapour resistance (5),
    // surcharge (12), ventilation step (13), the results at the two faces
    // (14-25), the number (26) and the modifier's factor (30); the material's
    // text for the other columns (LayerRows.cpp).
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    // The rows of the RTF tables "PanelLayerTable" and
    // "PanelLayerResultTable"; the first layer opens its table.
    void WriteRtfRow(TClipboardStream &clip) const;
    void WriteRtfResultRow(TClipboardStream &clip) const;
    // The layer's cells in the spreadsheet part.
    void AddExcelRow(TClipboardStream &clip) const;
    // The report lines of the modifier and of the variable thickness, when
    // the layer has them.
    void WriteLambdaModifier(TPrintfStringStream &stream) const;
    void WriteVariableThickness(TPrintfStringStream &stream) const;
    // The partial pressures of the condensation search at the first and the
    // second face.
    void FacePressures(float &p1, float &p2) const;
    bool HasLambdaModifier() const { return LambdaModifier.IsUsed(); }
    // F ((kappa + 1) lambda), F being the modifier's factor.
    float GetCorrectedLambda() const;
    // ThermalRes / F.
    float GetCorrectedR() const;
    // The resistance of this layer's material at another thickness (cm).
    float GetRForThickness(float thickness);
    // The variable-thickness layer's equivalent thickness for the resistance
    // of the rest of the structure (other layers and surfaces), stored in
    // Thickness rounded to three significant digits; needs R from the
    // calculation. A record the formulas cannot value keeps the thickness.
    void SetVariableThicknessR0(float restResistance);

    // The record: the name, the material body, then the layer fields. Save
    // writes the variable-thickness block when the layer has one and the
    // ventilation block for a ventilated air layer; Load reads them when the
    // structure's chunk tag says so. The version is a material version.
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    void Load(MyMemoryStream &stream, qint16 version, bool hasVariableThickness, bool hasVentilation);
    // One layer of the old fixed-size structure files (54 bytes).
    void ReadLegacyRecord(TStream &stream);

    // The element "PanelLayer".
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    // The scanner stands on the start tag of "PanelLayer"; true at its end tag.
    bool ParseXML(XmlPullParser &parser);

    // Types 0, 1 and 2 open the material dialog registered for materials on
    // the layer (it tells a layer by its class); other types open nothing.
    bool Modify(QObject *owner) override;
    // Types 0 and 1: the thickness dialog; type 2: the air-layer dialog.
    bool EditThickness(QObject *owner);
    int CheckData() override;

private:
    using Material::Load;
    using Material::ReadXML;
    using Material::WriteXML;
    void AssignLayerData(const Layer &other);
};

// The thickness and air-layer dialogs of a new layer belong to the windows
// layer, which installs them here.
using LayerThicknessDialog = std::function<bool(Layer &layer, QObject *owner)>;
void RegisterLayerThicknessDialog(LayerThicknessDialog dialog);
