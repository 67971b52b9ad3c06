#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QList>
#include <QStringList>

#include <array>
#include <vector>

// A floor- or wall-heating system holds at most this many pipe distances;
// every covering carries one characteristic per distance.
constexpr int FloorHeatMaxDistances = 16;

// The EN 1264-2 base characteristic of a heated floor surface:
// q = 8.92 (theta_F,m - theta_i)^(1/0.909) W/m².
constexpr double FloorHeatBaseFactor = 8.92;
constexpr double FloorHeatInverseExponent = 0.909;
constexpr double FloorHeatBaseExponent = 1 / 0.909;

// floor(x * 10 + 0.5) * 0.1.
double FloorHeatRound(double x);

// One floor covering: its thermal resistance and, per pipe distance of the
// item, the heating and cooling characteristics
// q = LineSteep * dT^Exponent + LineyIntersection, capped by the base
// characteristic divided by SurfaceTempFactor.
class FloorHeatDistanceType;
struct TListHeaderFormatCol;
struct TListItem;
class TListHeaderFormat;

class FloorHeatSurfaceType {
public:
    using Coefficients = std::array<float, FloorHeatMaxDistances>;

    FloorHeatSurfaceType();

    TMultiLanguageStringItem SurfaceName;
    float HeatResist = 0; // m²K/W
    qint16 Count = 0;
    Coefficients LineSteep{};
    Coefficients LineyIntersection{};
    Coefficients SurfaceTempFactor{};
    Coefficients Exponent{};
    Coefficients CoolingLineSteep{};
    Coefficients CoolingLineyIntersection{};
    Coefficients CoolingSurfaceTempFactor{};
    Coefficients CoolingExponent{};

    QString GetName() const { return SurfaceName.GetText(); }

    // Specific heat output at the temperature difference dT for distance i,
    // W/m², rounded to 0.1. With limit the base characteristic at
    // thetaFmax - thetaI caps it; P (an electric system's installed power
    // per area, 0 for none) limits upward plus downward flux.
    double GetPower(double dT, int i, bool limit, double thetaFmax, double thetaI, double thetaU, double Uu,
                    double P) const;
    double GetSurfaceTemperature(double q, double thetaI, int i) const;
    // Heat flux to the other side of the floor, W/m², rounded to 0.1.
    double GetDownwardPower(double q, int i, double thetaI, double thetaU, double Uu) const;
    double GetCoolingPower(double dT, int i, bool limit, double thetaFmin, double thetaI) const;
    double GetCoolingSurfaceTemperature(double q, double thetaI, int i) const;

    // The check view's rows: the name with the resistance; the distance
    // with the four coefficients of heating or cooling and the estimate code.
    void FillListItem(TListItem &item) const;
    void FillDistanceListItem(TListItem &item, const FloorHeatDistanceType &entry, int i, bool heating) const;
};

class FloorHeatDistanceType {
public:
    qint16 Distance = 0; // mm
    QString EstimateCode;
};

// One wall-heating register (panel) size.
class TableSizeType {
public:
    QString SizeName;
    float x = 0; // m
    float y = 0; // m
    qint16 Distance = 0;
    qint16 Suggested = 0;
    float RegisterLength = 0; // m; 0 = computed
    QString EstimateCode;

    QString GetName() const;
};

// "600*1200" for 0.6 m by 1.2 m.
QString FormatTableSizeName(float x, float y);

// The design data of the room dialog's floor-heating page.
struct FloorHeatDesignData {
    enum Mode : quint8 { Heating = 1, Cooling = 2 };

    double ThetaV = 0;
    double ThetaR = 0;
    double ThetaI = 0;
    double ThetaFmax = 0;
    double HeatDemand = 0;
    double Area = 0;
    double ThetaU = 0;
    double Uu = 0;
    bool DemandCorrection = false;
    quint8 Modes = Heating;
    bool Limit = false;
    double CoolingDemand = 0;
    double ThetaVc = 0;
    double ThetaRc = 0;
    double ThetaIc = 0;
    double ThetaFmin = 0;
    double ThetaUc = 0;
};

// The results of the last FloorHeatDBItem::EvaluateDistance; never stored.
struct FloorHeatDesignResults {
    qint16 Distance = 0;
    float SpecificPower = 0;
    float SurfaceTemperature = 0;
    float RequiredArea = 0;
    float Power = 0;
    float OtherSideFlux = 0;
    qint16 Zone = 0; // 0 occupied, 1 edge, 2 bathroom, -1 none; set by the caller
    float DemandCorrection = 0;
    float CoolingSpecificPower = 0;
    float CoolingSurfaceTemperature = 0;
    float RequiredCoolingArea = 0;
    float CoolingPower = 0;
    float CoolingOtherSideFlux = 0;
};

struct FloorHeatDistanceChoice {
    qint16 FirstDistance = 0;
    double FirstArea = 0;
    qint16 SecondDistance = 0;
    double SecondArea = 0;
};

// One maker's floor-heating or wall-heating system: the pipe distances,
// the floor coverings with a characteristic per distance and, for wall
// heating, the register sizes and the register and trunk pipe data.
// Floor-heating items are not cached: a user loads its own and frees it.
class FloorHeatDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::FloorHeat;
    // The stored stream and the catalogue XML.
    static constexpr qint16 CurrentVersion = 10;
    // The text catalogue: version 11 carries PowerLimit of an electric floor
    // system outside the wall-heating block; it is written only for such
    // items, so every other item stays at version 10.
    static constexpr qint16 TextVersion = 11;

    enum Flag : quint16 { HasCoolingFlag = 1, WallHeatingFlag = 2, TubeOnWallFlag = 4, ShowMatrixFlag = 8,
                          ElectricFlag = 16 };

    FloorHeatDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    qint16 TubeDMin = 0;
    qint16 TubeDMax = 0;
    float RegisterTubeD = 0;
    float RegisterZeta = 0;
    float RegisterTubeRoughness = 0;
    float ThroughZeta = 0;
    TMultiLanguageStringItem TrunkTubeType;
    TMultiLanguageStringItem TrunkTubeSize;
    float TrunkTubed = 0;
    float TrunkdpFactor = 0.66f;
    std::vector<FloorHeatSurfaceType> Surfaces;
    std::vector<FloorHeatDistanceType> Distances;
    quint16 Flags = 0;
    QString PictureFile;
    float RegisterLengthFactor = 0;
    float PowerLimit = 0; // W/m²
    std::vector<TableSizeType> TableSizes;
    QList<float> Suggestedx;
    QList<float> Suggestedy;
    FloorHeatDesignResults Results;

    bool HasCooling() const { return Flags & HasCoolingFlag; }
    bool IsWallHeating() const { return Flags & WallHeatingFlag; }
    bool IsTubeOnWall() const { return Flags & TubeOnWallFlag; }
    bool IsElectric() const { return Flags & ElectricFlag; }

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;
    // Refuses more than 16 distances or characteristics, a distance of 0 or
    // less, a negative covering resistance and coverings whose resistances
    // do not strictly ascend (the interpolation divides by their difference).
    void CheckValues() const override;

    // --- Outputs ---
    // The coverings around R: lower, upper and the weight of the lower one.
    // False without coverings or with R outside the coverings' range by more
    // than 1 %.
    bool FindCoveringInterval(double R, int &lower, int &upper, double &w) const;
    // What the system gives data for, in words: its coverings' resistance
    // range and its spacings ("a rendszer 0–0,15 m²K/W burkolatellenállásra
    // és 50, 75, ... mm osztásra ad adatot").
    QString RangeText() const;
    // The system gives data for a covering of resistance R (within the 1 %
    // tolerance of its coverings' range).
    bool CoversHeatResist(double R) const;
    // Why a field of covering resistance R (a spacing) cannot be computed
    // with the system, with its range; empty when it can.
    QString CoveringRefusal(double R) const;
    QString DistanceRefusal(qint16 distance) const;
    double GetPower(double dT, double R, int i, bool limit, double thetaFmax, double thetaI, double thetaU,
                    double Uu) const;
    double GetHeatingSurfaceTemperature(double q, double thetaI, double R, int i) const;
    double GetDownwardPower(double q, double R, int i, double thetaI, double thetaU, double Uu) const;
    double GetCoolingPower(double dT, double R, int i, bool limit, double thetaFmin, double thetaI) const;
    double GetCoolingSurfaceTemperature(double q, double thetaI, double R, int i) const;
    // (t1 - t2) / ln((t1 - t3) / (t2 - t3)); raises IDS_DTLOGERROR unless
    // t1 > t2 > t3.
    static double GetLogMeanDT(float t1, float t2, float t3);
    // Writes Results for distance index i.
    void EvaluateDistance(double R, int i, const FloorHeatDesignData &d);
    // Heating and cooling output per area at the first distance.
    void GetSpecificPowers(double R, const FloorHeatDesignData &d, float &heating, float &cooling) const;
    // One or two distances that meet the heat demand on the area.
    FloorHeatDistanceChoice ChooseDistances(double R, const FloorHeatDesignData &d) const;
    // Walls and pipes on the wall always; floors when the result's surface
    // temperature keeps the limit of its zone (29, 35, 33 °C).
    bool IsSurfaceTemperatureAllowed() const;
    // The room dialog's row of the last evaluation ("FLOORHEATINGCHOOSE"):
    // the shown columns' texts, the first as the caption.
    void FillResultListItem(TListItem &item, const TListHeaderFormat &format) const;
    // By column ID: 0 distance, 1 specific output, 2 surface temperature
    // ("\red" first when not allowed), 3 required area, 4 output, 5 flux to
    // the other side, each "heating/cooling" ("-" for cooling without
    // cooling data); 11 the demand correction.
    QString GetResultColumnText(const TListHeaderFormatCol &column) const;

    // --- Distances, coverings, register sizes ---
    qint16 FindDistanceIndex(qint16 distance) const;
    qint16 FindDistanceIndexOf(qint16 &distance) const;
    void FillDistanceList(QStringList &items) const;
    void FillSurfaceList(QStringList &items) const;
    void GetHeatResistRange(float &first, float &last) const;
    int GetTableSizeCount() const { return int(TableSizes.size()); }
    QString GetTableSizeText(int i) const;
    const TableSizeType *FindTableSize(const QString &name) const;
    bool TableSizeHasDistance(int i, qint16 distance) const;
    bool TableSizeMatches(int i, const QString &name, qint16 distance) const;
    // The register pipe length, m: the table size's own, y times the
    // length factor, or a meander of y * 1000 / d runs of x plus one x;
    // 0 when it must be computed and d is not positive.
    double GetTableSizeValue(const QString &name, float x, float y, qint16 d) const;
    bool GetTableSizeSuggested(const QString &name, qint16 &suggested) const;
    void GetTableSizeAxes(QList<float> &xs, QList<float> &ys) const;
    void GetSuggestedAxisFlags(QList<bool> &xFlags, QList<bool> &yFlags) const;

private:
    void RefuseDistanceCount(int count) const;
};
