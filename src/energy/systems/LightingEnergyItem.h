#pragma once

#include "EnergyItem.h"

#include <array>

// The lighting of a building, a building part or a set of zones or rooms.
// Under the 2006 rules the building hands in a specific lighting energy eVil
// that the item scales by LightingFactor; under the 2023 rules the item
// computes it from the required illuminance and eight factors, each typed by
// the user or taken from a built-in table.
class TLightingEnergyItem : public TEnergyItem {
public:
    // FOptions bits.
    enum OptionBits : qint16 { EmergencyLighting = 1, Standby = 2, IlluminanceEntered = 4 };

    // The built-in tables of the 2023 rules and the size of each list.
    static constexpr std::array<float, 7> FHTable{15, 20, 75, 70, 50, 87, 120};
    static constexpr std::array<float, 3> EtaVilTable{0.5f, 0.3f, 0.5f};
    static constexpr std::array<float, 4> FfeTable{1.0f, 0.9f, 0.8f, 0.78f};
    static constexpr std::array<float, 10> FkihasznTable{0, 0, 0, 0, 0, 0.2f, 0.2f, 0.2f, 0.3f, 0.5f};
    static constexpr int FszabRows = 5;
    static constexpr int FszabColumns = 11;
    static const float FszabTable[FszabRows][FszabColumns];
    static constexpr std::array<std::pair<float, float>, 8> HoursTable{
        {{2250, 250}, {1800, 200}, {3000, 2000}, {3000, 2000}, {1250, 1250}, {2000, 2000}, {3000, 2000}, {2500, 1500}}};
    static constexpr std::array<float, 4> FnappalTable{0.35f, 0.45f, 0.55f, 1.0f};
    static constexpr float EmergencyEnergy = 1.0f; // kWh/m2a
    static constexpr float StandbyEnergy = 1.5f;   // kWh/m2a

    explicit TLightingEnergyItem(const ProjectContext &context);
    TLightingEnergyItem(const TLightingEnergyItem &) = default;
    TLightingEnergyItem &operator=(const TLightingEnergyItem &) = default;

    float LightingFactor = 1;
    float eVil = 0; // kWh/m2a
    float MV = 0;   // lx
    float FH = 0;   // lm/W
    float EtaVil = 0;
    float Ffe = 1;
    float Fkihaszn = 0;
    float Fszab = 1;
    float tnappal = 0; // h/a
    float tejjel = 0;  // h/a
    float Fnappal = 1;
    qint16 MVType = -1;
    qint16 FHType = -1;
    qint16 EtaVilType = -1;
    qint16 FfeType = -1;
    qint16 FkihasznType = -1;
    qint16 FszabType = -1;
    qint16 tType = -1;
    qint16 FnappalType = -1;
    qint16 FOptions = 0;
    QString MVName, FHName, EtaVilName, FfeName, FkihasznName, FszabName, tName, FnappalName;

    void SetLightingFactor(float value) { LightingFactor = value; }

    bool WriteStream(MyMemoryStream &stream) const override;
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override;
    bool HasData() const override;
    void SetReferenceSystem(const EnergyBuilding &building) override;
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override;
    // The 2023 calculation gives the specific primary energy, no Sus.
    GivenFigures SpecificFiguresGiven() const override { return {Mode == 0 || Mode == 1, Mode == 0}; }
    bool ReadXML(XmlPullParser &parser) override;
    bool ReadXMLNode(const XmlNode &node) override;
    void Assign(const TEnergyItem &source) override;
    void WriteReport(TPrintfStringStream &stream, const QString &qualifier, qint16 &section,
                     const TEnergyReportOptions &options) const override;

    // Stores eVil, takes the served area of the links in the building, and
    // calculates; returns Area.
    float CalculateForBuilding(float specificEnergy, float defaultArea, const EnergyBuilding &building);
    void CalculateForZone(float illuminanceAreaSum, float systemArea, float area);
    void Calculate();

    const TProjektOptions *Options() const { return m_options; }
    void SetOptions(const TProjektOptions *options) { m_options = options; }

    friend bool operator==(const TLightingEnergyItem &a, const TLightingEnergyItem &b);

private:
    const TProjektOptions *m_options = nullptr;

    void WriteEkmBlock(MyMemoryStream &stream) const;
    void ReadEkmBlock(MyMemoryStream &stream);
    // The type indexes read from a stream or XML outside their tables become
    // -1 (the stored value is used), reported.
    void CheckTypes();
};

void RegisterLightingEnergyKind();
