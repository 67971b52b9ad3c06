#pragma once

#include "EnergyItem.h"

#include "climate/PVGIS.h"

// The simplified photovoltaic yield: the panel table's yield of 1 kWp at the
// orientation and tilt, times the peak power.
class TSimplePV {
public:
    float PeakPower = 1.0f; // kWp
    qint16 Compass = 180;   // azimuth
    qint16 Gradient = 40;   // tilt
    float EnergyProduction = 0; // kWh/a

    // False without the simplified tables (the yield is then 0).
    bool Calculate();
    void ReadXMLNode(const XmlNode &node);
    void ReadXML(const XmlPullParser &parser);
    void WriteXML(XmlNode parent) const;
    void WriteReport(TPrintfStringStream &stream) const;

    friend bool operator==(const TSimplePV &, const TSimplePV &) = default;
};

// An on-site gain (photovoltaics, a wind turbine, another gain) or an extra
// loss of a building, each as energy per year.
class TSolarEnergyItem : public TEnergyItem {
public:
    // Flags bits.
    enum FlagBits : qint16 {
        Loss = 0x01,        // energy is consumed; clear: a gain
        Calculated = 0x02,  // from OriginalEnergy and a carrier
        InSums = 0x04,      // 2006 rules: the carrier takes part in the consumption sums
        Photovoltaic = 0x08,
        SimplePVCalc = 0x10, // 2023 rules, PV: the simplified table
        Wind = 0x20,         // 2023 rules: a wind turbine
        GivenYield = 0x40,   // 2023 rules, PV: the yield typed by the user
    };

    explicit TSolarEnergyItem(const ProjectContext &context);
    TSolarEnergyItem(const TSolarEnergyItem &) = default;
    TSolarEnergyItem &operator=(const TSolarEnergyItem &) = default;

    qint16 Flags = InSums;
    float Energy = 0;         // 2006 rules, value input: primary energy, kWh/a
    float OriginalEnergy = 0; // final energy, kWh/a
    qint16 EnergySourceType = -1;
    float PrimerEnergyMultiplier = 0;
    qint16 UserDefined = 0;
    // For a loss under the 2006 rules: the kind (5 to 9) whose specific value
    // the registry export adds this item's value to; 0 none.
    qint16 ToSumSystemType = 0;
    TPVGIS PVGIS;
    TSimplePV SimplePV;

    bool WriteStream(MyMemoryStream &stream) const override;
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override;
    bool HasData() const override;
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override;
    bool HasDiagram() const override;
    bool GetDiagram(ChartData &chart, const TDiagramContext &context) const override;
    bool ReadXML(XmlPullParser &parser) override;
    bool ReadXMLNode(const XmlNode &node) override;
    void Assign(const TEnergyItem &source) override;
    // Section 0 the heading and values, 1 the yield source, 2 the result
    // (SolarEnergyReport.cpp).
    void WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                     const TEnergyReportOptions &options) const override;

    // The building calculation: the served area of the links, Area (the
    // served area when positive, else defaultArea), then CalculateEnergy.
    bool CalculateForBuilding(float defaultArea, const EnergyBuilding &building, const TProjektOptions *options);
    bool Calculate(float defaultArea, const EnergyBuilding &building, const TProjektOptions *options)
    {
        return CalculateForBuilding(defaultArea, building, options);
    }
    // The certification-unit calculation.
    bool CalculateWithAreas(float systemArea, float area, const TProjektOptions *options);
    bool CalculateEnergy(const TProjektOptions *options);

    // The kind whose sums a loss belongs to: ToSumSystemType for a loss that
    // names a system kind (5 to 9), else this kind (10).
    qint16 GetServedKind() const;

    const TProjektOptions *Options() const { return m_options; }
    void SetOptions(const TProjektOptions *options) { m_options = options; }

private:
    const TProjektOptions *m_options = nullptr;

    // Indices read from a stream or XML outside their ranges become none.
    void CheckRanges();
};

void RegisterSolarEnergyKind();
// The string-table templates of the production report (4380-4399).
void RegisterSolarReportTemplates();
