#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <algorithm>
#include <vector>

// One characteristic of a medium over the temperature: a polynomial (first
// coefficient for the highest power) or the one polynomial through a table
// of points (Neville's scheme).
class MediumFunction {
public:
    enum Modes : qint16 { Polynomial = 0, PointArray = 1 };

    QString Name;
    qint16 Mode = Polynomial;
    std::vector<float> Coefficients;
    std::vector<float> Temperatures;
    std::vector<float> Values;

    double GetValue(double t) const;
    // The complete pairs of a point array.
    size_t PointCount() const { return std::min(Temperatures.size(), Values.size()); }
};

// The properties a hydraulic calculation takes from its medium.
struct MediumProperties {
    double Density = 0;             // kg/m³
    double KinematicViscosity = 0;  // m²/s
    double SpecificHeat = 0;
};

// A heat-carrier fluid: its validity range and named characteristics ("ro"
// density, "nu" kinematic viscosity, "C" specific heat).
class MediumDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Medium;
    static constexpr qint16 CurrentVersion = 1;

    MediumDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    float TempMin = 0;
    float TempMax = 0;
    std::vector<MediumFunction> Characteristics;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void FillTree(TreeView &tree) const override;
    void AddToDictionary() const override;
    // A medium must give "ro", "nu" and "C", each above 0 over its range, and
    // its point arrays must ascend in temperature; otherwise it is refused.
    void CheckValues() const override;

    int FindCharacteristic(const QString &name) const;
    double GetCharacteristicValue(int index, double t) const;
    // Density, viscosity and specific heat at t. Raises the consistency error
    // when a characteristic is missing or not above 0 there, instead of
    // letting a 0 into the calculation.
    MediumProperties GetProperties(double t) const;
};
