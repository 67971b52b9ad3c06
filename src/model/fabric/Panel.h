#pragma once

#include "CalcMessageSet.h"
#include "Layer.h"
#include "OtherSide.h"
#include "StructureKinds.h"
#include "ThermalBridgeModifier.h"
#include "WindowCalc.h"
#include "thermalbridge/GridModel.h"

#include "core/DBItem.h"
#include "core/StringOptions.h"
#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TDataModuleForm;
class TStream;
class XmlPullParser;
class TClipboardStream;
class TProjektOptions;
struct ProjectContext;
class TPrintfStringStream;
struct TListHeaderFormatCol;

// A building structure of one kind: an outside wall, a roof, a ground floor, a
// window type, a door, a linear thermal bridge ... It is either simple, with
// its U-value given, or layered, with an ordered list of layers from which the
// U-value calculation derives its values. It also carries what a room
// boundary made from it takes over: glazing and shading, the other side of an
// inside element, the outer surface and tilt, infiltration, ground contact.
class Panel : public DBItem {
public:
    static constexpr qint16 StreamVersion = 60;
    static constexpr qint16 OldestStreamVersion = 50;
    // The largest piece of the picture in one chunk.
    static constexpr int PictureChunkSize = 32000;

    // The defaults without a project: the moisture-check climate and the
    // floor level 0.
    Panel();
    // The defaults of a new structure of the project: the moisture-check
    // climate and the floor level from its structure defaults, the other
    // side from its inside temperatures; the plain defaults for null.
    explicit Panel(const TProjektOptions *options);
    // A temporary structure holding the sub-layers of a multi-layer material
    // as its layers, in the material's order, with the project's defaults.
    explicit Panel(const Material &material, const TProjektOptions *options = nullptr);
    // A full copy: the item header, every field, the run-time results, the
    // layers, corrections, models and picture.
    Panel(const Panel &other) = default;
    Panel &operator=(const Panel &other) = default;
    ~Panel() override;

    Panel &Assign(const Panel &other) { return *this = other; }
    // Clears the run-time results (and, for a layered structure, the storage
    // values it computes) and every layer's results.
    void ClearResults();
    bool HasUnsetType() const { return Type.IsUnset(); }
    float GetRequiredU(int key, const TProjektOptions *options, QString *text = nullptr) const
    {
        return Type.GetRequiredU(key, options, text);
    }

    PanelType Type;
    float x = 0; // m
    float y = 0; // m
    float k = 0; // the U the system uses; per metre for the kinds 2, 9 and 25
    float Mass = 0;
    float DampFactor = 0;
    float Delay = 0;
    float HeatMass = 0;
    float HeatMass2 = 0;
    float HeatCapacity = 0;
    float HeatCapacity2 = 0;
    float FloorHeatAbsorb = 0;
    qint16 simple = 0; // 0 layered, 1 the values are given
    float kGived = 0;
    float OutSideTemp = 0;
    float InSideTemp = 0;
    float Rse = 0;
    float Rsi = 0;
    float OutSideRelHum = 0;
    float InSideRelHum = 0;
    float kModifier = 0;
    qint16 kModifierMode = 1; // 0 added, 1 percent
    float FloorLevel = 0;
    float DiffusionDays = 0;
    float GlassRatio = 80;
    float InfiltrationFactor = 0;
    float InfiltrationLength = 0;
    qint16 Ordering = 0; // 0 layer 0 is the outermost, 1 the innermost
    std::vector<Layer> Layers;
    std::vector<ThermalBridgeModifier> ThermalBridgeModifiers;
    QString Description;
    float kFromLayersOriginal = 0;
    float kFromLayers = 0;
    float LayeredkModifier = 0;
    qint16 LayeredkModifierMode = 1;
    float BaseWidth = 0;
    float EarthLambda = 2.0f;
    float FloorU = 0;
    float FloorISOPszi = 0;
    float FloorISOdt = 0;
    float FloorIsolationThickness = 0; // cm
    float FloorIsolationResist = 0;
    float FloorIsolationWidth = 0;
    float FloorIsolationHeight = 0;
    float L2D = 0;
    float WallHeight = 0;
    float FloorWidth = 0;
    float WallU = 0;
    qint16 ISOCorrectionMode = 0;
    qint16 ExtendedWindow = 0;
    float NightPlusR = 0;
    qint16 GlassMode = 0; // 0 the glass factor is given, 1 the g-value
    float GlassFactor = 1.0f;
    float GlassgValue = 0;
    qint16 ShadowMode = 0;
    float ShadowFactor = 1.0f;
    float ShadowFactorWinter = 1.0f;
    qint16 ExtendedInside = 0;
    TOthersideTempClass OtherSide;
    qint16 ExtendedOutside = 0;
    float Absorption = 0.7f;
    float Emission = 0.9f;
    qint16 ExtendedGradient = 0;
    qint16 Gradient = 0;
    float Area = 0;
    float Perimeter = 0;
    float AverageU = 0;
    float PlinthWallU = 0;
    float WallFloorPszi = 0;
    QString SizesList; // entries separated by ";"
    TStringOptionsClass OptionsList;
    WindowCalcClass WindowCalc;
    // The typed 2-D model of a linear thermal bridge; it counts while its
    // type is 0 or more.
    TAgrosModel AgrosModel;
    // The grid 2-D model of a linear thermal bridge; a model without points
    // is none.
    TGridModel GridModel;
    QByteArray Picture; // JPEG of a linear thermal bridge

    // Run-time results, never stored.
    float TotalR = 0;
    float TotalVapourResistance = 0;
    float CalculatedU = 0;
    float WarmSidePressure = 0;
    float WarmSideDewPoint = 0;
    qint16 VentilatedLayerIndex = 0;
    bool InsideWarmer = false;
    float DryingDays = 0;
    float DesignSurfaceTemp = 0;
    qint16 VentilationState = 0;
    float VentilationRLoss = 0;
    CalcMessageSet Messages;

    // The typed model is present when its geometry type is 0 or more.
    bool HasAgrosModel() const { return AgrosModel.IsDefined(); }

    // Stream body (PanelStream.cpp); version 0 is the current version.
    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;

    // The element "Kalvend32Panel" (PanelXml.cpp).
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    // The stored floats by their XML names, whichever of them the XML form
    // writes for the structure's type: what the range check looks at.
    struct StoredFloat {
        const char *Name;
        float Panel::*Member;
    };
    static const std::vector<StoredFloat> &StoredFloats();

    // Description lines, the clipboard copy and the text a row dragged out
    // to another program carries (PanelClipboard.cpp). A brief description
    // leaves out the lines only the full reports show. The verdict against
    // the requirement follows the project's options (none without them).
    void WriteDescriptionLines(TPrintfStringStream &stream, bool rtf, bool brief, const ProjectContext &context);
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    QByteArray GetExchangeText(ItemContainer &container) override;

    // Structures from outside (PanelImport.cpp). ParseXML reads the
    // "Kalvend32Panel" element of a mapping file, the scanner standing on its
    // start tag; true at its end tag, false when the document ended first.
    // path receives the header's item path.
    bool ParseXML(XmlPullParser &parser, QString &path);
    // One value element of the structure's own (a number, a flag or a text,
    // the two U corrections with their mode, the old surface coefficients):
    // true when the name is one; its text, when there is one, goes into the
    // field (PanelXml.cpp).
    bool ReadXmlValue(const QString &name, const std::optional<QString> &text, const QString &modifierMode);
    // Reads a Saldrin structure list and stores every structure whose name
    // the project's top-level group does not hold yet; returns how many.
    static int ImportSaldrinPanels(TStream &stream, TDataModuleForm &project, const ProjectContext &context);
    // A normal layer appended at the end (thickness cm, density kg/m3,
    // conductivity W/mK, specific heat kJ/kgK).
    void AddLayer(const QString &name, float thickness, float density, float conductivity, float specificHeat);
    // Takes from the template the groups it carries (outside surface, other
    // side, tilt, glazing), for a glazed kind its U when this has none and
    // its window calculation, for a floor on the ground the layer order, and
    // its name when this has none.
    void ApplyTemplate(const Panel &templ);
    // An empty line and one line per layer ("thickness cm name") for a
    // layered structure; nothing for a simple one.
    void ListLayersInMemo(QStringList &lines) const;

    // Editing and list rows (PanelEditing.cpp).
    bool Modify(QObject *owner) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    QString GetColumnText(const TListHeaderFormatCol &column, const TProjektOptions *options = nullptr) const;
    // The first fault of a layered structure's input: 1 outside and 2 inside
    // humidity 100 % or more, 3 no layer, 4 a layer without thickness, 5 Rse
    // and 6 Rsi above 1; 0 when there is none.
    int Validate() const;
    // The first layer without a thickness (a layer of a given resistance
    // alone, as an import makes it, included); -1 when every layer has one.
    int LayerWithoutThickness() const;
    bool InsertLayer(int index, const Layer &layer);
    // Asks first; true when the layer was removed.
    bool DeleteLayer(int index);
    void SwapLayers(int a, int b);
    void RenumberLayers();
    void SetType(qint16 kind);
    // The kind's default surface resistances; false, leaving both, for a kind
    // without defaults.
    bool SetDefaultSurfaceResistances(float &rse, float &rsi) const;
    QString GetFloorWarmthText() const;
    float GetGlassFactor() const;
    float GetGlassgValue() const;
    void SetGlassFactor(float value);
    void SetGlassgValue(float value);
    float GetTotalThickness() const;
    void CalculateWindow();
    // A glazed structure whose U comes from its window calculation holds the
    // calculation's U and glazed share, as its dialog stores them on OK; a
    // calculation that gives no U leaves both as they are.
    void TakeWindowCalculation();
    // The window sizes used with this structure: the entries of the size
    // list, each trimmed; an entry appended unless an equal one is there,
    // true when it was appended (FormatSizeText makes the entry).
    QStringList GetSizes() const;
    bool AddSize(const QString &text);
    bool HasData() const;
    // What the structure report asks (PanelReporting.cpp). A layered
    // structure has no given U. The diagram and the calculation messages
    // are wanted for the types set in the report's type set (bit per code).
    bool IsLayered() const { return simple == 0; }
    void WriteDescription(TPrintfStringStream &stream, const ProjectContext &context);
    // The full RTF description, then for a layered structure with layers the
    // layer table's heading and rows (the building-variation report).
    void WriteRTFWithLayers(TClipboardStream &clip, const ProjectContext &context);
    bool HasModelData() const;
    bool IsDiagramWanted(std::uint64_t panelTypes) const;
    bool IsCalcReportWanted() const;
    bool HasGridModel() const;
    bool HasAirLayer() const;
    void WriteAirLayerData(TPrintfStringStream &stream) const;
    void WriteLayerCorrections(TPrintfStringStream &stream) const;
    bool HasUCorrection() const;
    bool HasLambdaModifier() const;
    bool HasVariableThicknessLayer() const;
};

// While an older project is converted, glazing read from structures and
// boundaries takes its glass factor as its g-value.
bool GlassFactorConversion();
void SetGlassFactorConversion(bool on);

// 1/v rounded to two decimals (a heat-transfer coefficient to a resistance);
// 0 for v of 0 or less. InverseRounded1 rounds to one decimal.
float InverseRounded2(float v);
float InverseRounded1(float v);
// "width * height", both re-written as plain numbers when both parse.
QString FormatSizeText(const QString &width, const QString &height);
// Loads and writes back every structure of the container, so that each takes
// the current stream form; what an old record lacks comes from the options.
// Returns how many were written.
int ResaveProjectPanels(TDataModuleForm &project, const TProjektOptions *options = nullptr);
