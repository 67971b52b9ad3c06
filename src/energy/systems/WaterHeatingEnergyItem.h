#pragma once

#include "GeneratorEnergyItem.h"
#include "HMVUsing.h"

#include "climate/Collector.h"
#include "climate/PVGISService.h"
#include "storage/GPSPos.h"

#include <QList>
#include <QStringList>

#include <optional>

// What the detailed collector's simulation needs from the run: the climate
// caches, the web service with the program's proxy (every request goes
// through the program's HTTP client with its timeout), and the project's
// position. The caller of a calculation hands it in; without it the
// collector's results stay as they were last calculated.
struct TCollectorRun {
    CollectorCaches Caches;
    PVGISServiceSettings Service;
    HttpProxySettings Proxy;
    std::optional<TGPSPos> Position;
};

class ClimateContext;
class TProgramOptions;
// The run of a climate context (ProgramClimate() in the program): its caches
// and web-service settings, the proxy of the program options, the position.
TCollectorRun CollectorRunOf(ClimateContext &climate, const TProgramOptions *programOptions,
                             std::optional<TGPSPos> position);

// The domestic hot-water system of a building, of some of its zones or of
// some rooms: the water heaters, the distribution and storage losses, an
// optional solar collector (detailed or from the simplified tables) and,
// under the 2023 rules, the building category and the consumption items.
class TWaterHeatingEnergyItem : public TGeneratorEnergyItem {
public:
    // UserFlags bits.
    enum UserFlagBits : qint16 {
        UserQfv = 1,         // qfv (and under the 2006 rules Ec) typed by the user
        UserQft = 2,         // qft typed by the user
        UseCollector = 4,    // the solar collector's yield is part of the calculation
        UserEc = 8,          // Ec typed by the user (2023 rules)
        SimpleCollector = 16 // the collector yield from the simplified tables
    };
    // BuildingCategory values of the 2023 rules.
    enum Category : qint16 { FamilyHouse = 0, OtherResidential = 1, OtherBuilding = 2 };
    // Why the last calculation gave no result.
    enum class CalcStatus {
        Calculated,   // results stand
        NoArea,       // no area to refer the demand to
        SharesNotOne, // the water heaters' shares do not add up to 1
    };
    // Loss-function families of the hot-water terms.
    static constexpr int FamilyCk = 7;
    static constexpr int FamilyQkv = 8;
    static constexpr int FamilyQfv = 9;
    static constexpr int FamilyQft = 10;
    static constexpr int FamilyEc = 11;

    explicit TWaterHeatingEnergyItem(const ProjectContext &context);
    TWaterHeatingEnergyItem(const TWaterHeatingEnergyItem &) = default;
    TWaterHeatingEnergyItem &operator=(const TWaterHeatingEnergyItem &) = default;

    qint16 UserFlags = SimpleCollector;
    float qHMV = 0; // kWh/m2a
    QList<TStokerItem> Generators;
    qint16 qfvType = -1;
    QString qfvDescription;
    float qfv = 0; // % of qHMV
    float Ec = 0;  // kWh/m2a
    qint16 qftType = -1;
    QString qftDescription;
    float qft = 0; // % of qHMV
    TCollector Collector;
    qint16 EcType = -1;
    QString EcDescription;
    qint16 BuildingCategory = FamilyHouse;
    QList<THMVUsing> HMVUsings;
    TSimpleHMVCollector SimpleHMVCollector;

    bool WriteStream(MyMemoryStream &stream) const override;
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override;
    void SetReferenceSystem(const EnergyBuilding &building) override;
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override;
    bool HasDiagram() const override;
    bool GetDiagram(ChartData &chart, const TDiagramContext &context) const override;
    bool ReadXML(XmlPullParser &parser) override;
    bool ReadXMLNode(const XmlNode &node) override;
    void Assign(const TEnergyItem &source) override;
    // Section 0 the data, heaters and losses, 1 the collector, 2 the result
    // (WaterHeatingReport.cpp).
    void WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                     const TEnergyReportOptions &options) const override;

    // The building calculation: the served area of the links, Area (the
    // served area when positive, else defaultArea), the specific demand
    // (specificDemand under the 2006 rules, by category under the 2023 ones)
    // and the calculation over 365 days; returns Area.
    float CalculateForBuilding(float specificDemand, float defaultArea, const EnergyBuilding &building,
                               const TProjektOptions *options);
    // The certification-unit calculation over its days of use.
    bool CalculateForZone(float days, float systemArea, float area, const TProjektOptions *options);
    // The common core; false (with Status) when nothing could be calculated.
    bool Calculate(float days, const TProjektOptions *options);

    // The daily consumption of the items (kWh/day).
    float DailyUsingsConsumption() const;
    CalcStatus Status() const { return m_status; }
    // The status as a language text; empty when calculated.
    QString StatusText() const;

    const TProjektOptions *Options() const { return m_options; }
    void SetOptions(const TProjektOptions *options) { m_options = options; }
    // The run the detailed collector is simulated with; null: not simulated.
    void SetCollectorRun(const TCollectorRun *run) { m_collectorRun = run; }

protected:
    const QList<TStokerItem> &GeneratorList() const override { return Generators; }
    void AddLossGaps(std::vector<TSystemChoiceGap> &gaps) const override;
    void CheckLossTables(TMissingLossTables &tables) const override;
    void ReadFlatHeader(MyMemoryStream &stream) override;

private:
    const TProjektOptions *m_options = nullptr;
    const TCollectorRun *m_collectorRun = nullptr;
    CalcStatus m_status = CalcStatus::Calculated;

    // The specific demand of the 2023 rules by category over the days.
    void SetCategoryDemand(float days);
    // List rows read from a stream or XML outside their tables become -1.
    void CheckRanges();
};

void RegisterWaterHeatingEnergyKind();
// The string-table templates of the hot-water report (4050-4066, the
// heater family 4080-4087).
void RegisterWaterHeatingReportTemplates();
