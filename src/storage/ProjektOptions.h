#pragma once

#include "EnergySources.h"
#include "HydraulicOptions.h"
#include "MeteorologyData.h"

#include "core/ProgramState.h"
#include "platform/Xml.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class MyMemoryStream;
class TDataModuleForm;
class XmlPullParser;

// The default point type of a family of network points.
class TPointTypeRuleItem {
public:
    qint16 FamilyType = 0; // entry of IDS_POINTDBFAMILYS+
    QString PointType;
    QString TubeType;
    QString ReducerType;

    // ReducerType is stored from version 17 on.
    void ReadStream(MyMemoryStream &stream, qint16 version);
    void WriteStream(MyMemoryStream &stream) const;
    // The four attributes on the given element.
    void WriteXML(XmlNode element) const;
    // The attributes that are present; absent ones leave their field.
    void ReadXMLAttributes(const XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &element);
    // The row of the options dialog's rule list: the family's text, then the
    // point, pipe and reducer types.
    QStringList ListRowTexts() const;

    friend bool operator==(const TPointTypeRuleItem &, const TPointTypeRuleItem &) = default;
};

// What new project options take from the program options: those of the
// running program (Program().ProgramOptions), or the program options' own defaults
// while there are none. A source installed in their place (tests, tools)
// answers instead.
struct ProjektOptionsProgramDefaults {
    qint16 ByEN12831 = 0;
    bool pdinFromDN = false;
    qint16 EPBDCalculationNorm;  // default: the rule set in force today
    qint16 EPBDCalculationLimit; // default: the requirement level in force today
    qint16 EPBDCalculationLimit2023 = 0;
    // The project settings file every new instance applies; empty: none.
    QString DefaultOptionsFile;

    ProjektOptionsProgramDefaults();
};
using ProjektOptionsDefaultsSource = std::function<ProjektOptionsProgramDefaults()>;
ProjektOptionsDefaultsSource SetProjektOptionsDefaultsSource(ProjektOptionsDefaultsSource source);
ProjektOptionsProgramDefaults CurrentProjektOptionsDefaults();

// The design settings of one project: the defaults of new structures, rooms,
// emitters and network elements, the climate data of the summer load and the
// energy calculation, the certificate's rule set and requirement level, the
// energy sources, the default point types and the project's identifier.
class TProjektOptions {
public:
    struct PanelStruct {
        float OutSideTemp = -2.0f;
        float InSideTemp = 20.0f;
        float OutSideRelHum = 90.0f;
        float InSideRelHum = 50.0f;
        float DiffusionDays = 180.0f;
        float FloorLevel = 0;
        friend bool operator==(const PanelStruct &, const PanelStruct &) = default;
    };
    struct BuildingStruct {
        qint16 Compass = 0;
        qint16 Pollution = 0;
        qint16 WallMassMode = 1;
        qint16 UsingMode = 0;
        float Height = 2.7f;
        float CeilingHeight = 0;
        friend bool operator==(const BuildingStruct &, const BuildingStruct &) = default;
    };
    struct HeatingStruct {
        float OutSideTemp = -15.0f;
        float InSideTemp = 20.0f;
        float TransFactor = 1.0f;
        qint16 SunShineFlag = 0;
        qint16 FiltMode = 0;
        float Portion = 30.0f;
        float AirChangeFact = 0.8f;
        qint16 Calculate = 1;
        qint16 ByEN12831 = 0;
        float OutSideAverageTemp = 10.0f;
        qint16 Byn50 = 1;
        float n50 = 10.0f;
        float n50eFactor = 0;
        float n50Epsilon = 1.0f;
        float Earthfg1 = 1.45f;
        float EarthGw = 1.0f;
        qint16 PlusInfiltration = 0;
        float PlusAirChangeFact = 0.3f;
        friend bool operator==(const HeatingStruct &, const HeatingStruct &) = default;
    };
    struct CoolingStruct {
        float InSideTemp = 26.0f;
        qint16 Calculate = 1;
        friend bool operator==(const CoolingStruct &, const CoolingStruct &) = default;
    };
    // One hour of the summer design day; hour i stands for i:30 summer time.
    struct SunHour {
        float Azimut = 0;
        float z = 0;
        float Dir = 0;
        float Dif0 = 0;
        float Dif1 = 0;
        float Dif2 = 0;
        float Dif3 = 0;
        friend bool operator==(const SunHour &, const SunHour &) = default;
    };
    struct MeteorologyStruct {
        qint16 UserDefined = 0;
        QString Name;
        std::array<float, 24> te{};
        std::array<SunHour, 24> Sun{};
        friend bool operator==(const MeteorologyStruct &, const MeteorologyStruct &) = default;
    };
    // The weighting factors a district heating or cooling supplier gave.
    struct DistrictFactors {
        qint16 UserDefined = 0;
        float nren = 1.38f;
        float ren = 0;
        float CO2 = 374.0f;
        friend bool operator==(const DistrictFactors &, const DistrictFactors &) = default;
    };
    struct EnergeticStruct {
        qint16 UserDefined = 0;
        QString Name;
        float Latitude = 0;
        std::vector<TMeteorologyData> Days;
        float IDiffFactor = 1.0f;
        qint16 EPBDCalculationNorm = 0;
        qint16 EPBDCalculationLimit = 0;
        qint16 EPBDCalculationLimit2023 = 0;
        qint16 SunInSus = 0;
        qint16 CoolingInSus = 0;
        qint16 EPBDSimpleCalcFlags = 0;
        DistrictFactors DistrictHeating;
        DistrictFactors DistrictCooling;
        friend bool operator==(const EnergeticStruct &, const EnergeticStruct &) = default;
    };
    struct RadiatorStruct {
        qint16 Nearest = 1;
        float CorrectionFactor = 1.0f;
        HydraulicOptions Hydraulic;
        float TubeLength = 0;
        float PowerRequestPlus = 30.0f;
        friend bool operator==(const RadiatorStruct &, const RadiatorStruct &) = default;
    };
    struct FloorHeatingStruct {
        float OversideTemperature = -15.0f;
        float Oversidek = 0.5f;
        float BundLength = 300.0f;
        HydraulicOptions Hydraulic;
        float CoolingForwardTemperature = 15.0f;
        float CoolingBackwardTemperature = 18.0f;
        float CoolingOversideTemperature = 32.0f;
        float TubeLengthPlus = 0;
        qint16 TubeLengthPlusMode = 1;
        float RegisterVolume = 20.0f;
        friend bool operator==(const FloorHeatingStruct &, const FloorHeatingStruct &) = default;
    };
    struct OneTubeRoundStruct {
        qint16 Nearest = 1;
        float CorrectionFactor = 1.0f;
        QString RadiatorName;
        QString RadiatorFamily;
        HydraulicOptions Hydraulic;
        friend bool operator==(const OneTubeRoundStruct &, const OneTubeRoundStruct &) = default;
    };
    // Consumers of known output, and the primary side of heat exchangers.
    struct ConsumerStruct {
        float CoolingForwardTemperature = 6.0f;
        float CoolingBackwardTemperature = 12.0f;
        HydraulicOptions Hydraulic;
        friend bool operator==(const ConsumerStruct &, const ConsumerStruct &) = default;
    };
    using HeatChangerStruct = ConsumerStruct;
    struct NormalSectionStruct {
        HydraulicOptions Hydraulic;
        friend bool operator==(const NormalSectionStruct &, const NormalSectionStruct &) = default;
    };
    struct PointStruct {
        qint16 PointFlags = 0; // bit 0: the dynamic pressure on the nominal size
        std::array<float, 8> PointZeta{0.2f, 0.1f, 2.0f, 0.2f, 1.5f, 1.2f, 0.5f, 1.0f};
        std::vector<TPointTypeRuleItem> PointRule;
        friend bool operator==(const PointStruct &, const PointStruct &) = default;
    };
    // A second national heat-loss method: stored with the project, carried
    // by the XML element and settings files; no calculation reads it yet.
    struct RomanianStruct {
        float H = -6.0f;
        float EarthLambda = 1.16f;
        float Tetap = 10.0f;
        float Ao = 0;
        qint16 AcCalculated = 1;
        float Ac = 0;
        float Cm = 1.0f;
        float E = 1.0f;
        float v = 5.0f;
        friend bool operator==(const RomanianStruct &, const RomanianStruct &) = default;
    };

    // Every default, those of the program options as given (a new project's
    // come from CurrentProjektOptionsDefaults()); then the program options'
    // default settings file, then a new identifier. Without them: the
    // program options' own defaults.
    TProjektOptions();
    explicit TProjektOptions(const ProjektOptionsProgramDefaults &defaults);

    PanelStruct Panel;
    BuildingStruct Building;
    HeatingStruct Heating;
    CoolingStruct Cooling;
    MeteorologyStruct Meteorology;
    EnergeticStruct Energetic;
    RadiatorStruct Radiator;
    FloorHeatingStruct FloorHeating;
    OneTubeRoundStruct OneTubeRound;
    ConsumerStruct Consumer;
    HeatChangerStruct HeatChanger;
    NormalSectionStruct NormalSection;
    PointStruct Point;
    RomanianStruct Romanian;
    TEnergySourceList EnergySources;
    QString UUIDString;
    // Derived: the mean over the hours of te minus the standard's outside
    // temperature, while the summer data are user-defined; else 0.
    float MeteorologyTempOffset = 0;
    // Chunks of the stored item that this version does not read, each as tag,
    // length and payload, written back unchanged.
    QByteArray KeptChunks;

    // The standard's summer design day.
    static const std::array<float, 24> &SummerTemperatureProfile();
    static const std::array<SunHour, 24> &StandardSunHours();
    // Recomputes MeteorologyTempOffset from the hourly temperatures.
    void UpdateMeteorologyTempOffset();

    // The hydraulic defaults of an element kind.
    HydraulicOptions &Hydraulic(HydraulicOptionsKind kind);
    const HydraulicOptions &Hydraulic(HydraulicOptionsKind kind) const;

    void NewUUID();

    // The stored item: type 1 at the container's top level.
    static constexpr qint16 ItemType = 1;
    static constexpr qint16 StreamVersion = 18;
    // Reads the options item; false only for a version it cannot read.
    // Options without an identifier get one, stored into the container (which
    // is then modified) unless the container is read-only.
    bool LoadFromProject(TDataModuleForm &container);
    // Reads the options item again after the container's entries changed
    // under it (undo, redo, a dialog's edits thrown away): the values are
    // those new options read from the container would have, the defaults
    // first, and they are assigned into this object, which stays where it
    // is, so that every window and calculation holding it reads the restored
    // values. The result is LoadFromProject's.
    bool ReloadFromProject(TDataModuleForm &container);
    // Writes the options item inside a change session. With commit the
    // session is ended and the result is true; without it the session stays
    // open for the caller and the result is false. True without writing when
    // the container has no options item.
    bool SaveToProject(TDataModuleForm &container, bool commit);
    // The item's bytes: version 18, the chunks, the kept chunks, the end tag.
    void WriteToStream(MyMemoryStream &stream) const;
    // Reads an item of versions 10 to 18 over the current values; false, after
    // the version warning, for another version.
    bool ReadFromStream(MyMemoryStream &stream);

    // The XML element Kalvend32ProjektOptions appended to parent.
    void WriteXML(XmlNode parent) const;
    // The same with every stored part written, also those the form leaves
    // out while they are not the user's own (the district factors, the
    // hourly and daily climate): what the range check looks at.
    void WriteEveryStoredValueXML(XmlNode parent) const;
    // Reads the options element, or an element whose first child it is.
    bool ReadXML(const XmlNode &node);
    bool ReadXMLNode(const XmlNode &node) { return ReadXML(node); }
    // Reads options another project or a file hands over, as ReadXML, but
    // the identifier stays this project's: options taken over never make two
    // projects one to the DDE server and the CAD links.
    bool ImportXML(const XmlNode &node);
    void WriteEnergySources(XmlNode parent) const { ::WriteEnergySources(EnergySources, parent); }
    bool ReadEnergySources(XmlPullParser &parser) { return ::ReadEnergySources(EnergySources, parser); }

    // A settings file from a scanner that has loaded it and not scanned yet;
    // true when its end tag KalvendProjektSettings was reached.
    bool ReadSettingsFile(XmlPullParser &parser);
    // The climate data set of the element on whose start tag the scanner
    // stands, up to its end tag; false when the document ends first.
    bool ReadClimateDataSet(XmlPullParser &parser);

    // Energy sources by type: the first entry of the type, 0 when none.
    float EnergySourceCO2Factor(int type) const;
    float EnergySourcePrice(int type) const; // per kWh
    float EnergySourceHeatingFactor(int type) const;
    float EnergySourceEsus(int type) const;
    // Set the field of every entry of the type.
    void SetEnergySourceCO2Factor(int type, float value);
    void SetEnergySourcePrice(int type, float value);
    void SetEnergySourceHeatingFactor(int type, float value);
    void SetEnergySourceEsus(int type, float value);
    // The user's stored prices and heating values.
    void LoadEnergySourceDefaults() { EnergySources = ::LoadEnergySourceDefaults(); }
    void SaveEnergySourceDefaults() const { ::SaveEnergySourceDefaults(EnergySources); }

    // Certificate rules. A day argument left out means today.
    int GetCertificateRuleSet() const;
    qint16 GetNormVariant() const;
    bool IsNewEPBDNorm() const;
    bool UsesEPBD2023Limits() const;
    bool IsTodaysEPBDLimit(QDate day = QDate()) const;
    bool IsCurrentEPBDLimit(QDate day = QDate()) const;

    bool GetDinPressureFromDN() const { return (Point.PointFlags & 1) != 0; }
    void SetDinPressureFromDN(bool on);

    // The first point rule that fits n pipes of the given types gives the
    // point type and the reducer type; without one the point type is empty
    // and the reducer type stays. True when a rule fitted.
    bool FindPointTypeRule(int pipes, const QStringList &tubeTypes, QString &pointType, QString &reducerType) const;
    // Degree hours and hours of the project's own climate days at or below
    // the inside temperature less the limit difference.
    void GetClimateDegreeHours(float insideTemp, float limitDifference, float &degreeHours, float &hours) const;
    // The project's own climate of a day: the stored day, or one interpolated
    // between its neighbours. An empty list leaves out unchanged.
    void GetClimateDay(int month, int day, TMeteorologyData &out) const;

    friend bool operator==(const TProjektOptions &, const TProjektOptions &) = default;

private:
    void SetDefaults(const ProjektOptionsProgramDefaults &defaults);
    void ReadVersion11(MyMemoryStream &stream);
    void ReadChunks(MyMemoryStream &stream, qint16 version);
};

// Installs the project options' writers into the item container: a new
// project's options item gets a freshly constructed instance, and before a
// project is saved under another name its options get a new identifier.
// The other writers stay as they are.
void InstallProjektOptionsWriters();
