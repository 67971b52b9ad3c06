#pragma once

#include <QString>

class MyMemoryStream;
class XmlNode;
class XmlPullParser;
class TListHeaderFormat;
struct TListHeaderFormatCol;
struct TListItem;

// The properties of air at one temperature, from the fitted polynomials of
// the duct calculation (0 to 100 °C). The expansion coefficient is a fixed
// value.
struct AirProperties {
    float KinematicViscosity = 1.5e-5f; // m2/s
    float ExpansionCoefficient = 0.003362f; // 1/K
    float ThermalConductivity = 0.024f; // W/mK
    float Density = 1.2f; // kg/m3
    float SpecificHeat = 1010.0f; // J/kgK

    // Sets viscosity, conductivity, density and specific heat for t (°C).
    void SetTemperature(float t);
    float GetPrandtl() const;
};

// The flow regime of a duct's Nusselt correlation by its Reynolds number:
// laminar below 2000, turbulent above 10000, the transition between them
// (both limits included).
enum class AirFlowRegime { Laminar, Transition, Turbulent };
AirFlowRegime AirCanalFlowRegime(double reynolds);

// One section of an air duct of a ventilation or cooling system: its round or
// rectangular cross-section, insulation, length, air speed and the air and
// surrounding temperatures of the heating and the cooling season. It computes
// its heat transfer coefficient and the heat it loses (heating season) or
// gains (cooling season) through its wall. Sizes in mm, length in m.
class TAirCanal {
public:
    enum HeatedBits : qint16 {
        HeatingLoss = 1, // the heating-season loss is computed
        CoolingGain = 2, // the cooling-season gain is computed
    };

    TAirCanal() = default;

    qint16 Type = 0; // 0 round, any other value rectangular
    float d = 0; // inner diameter of a round section, mm
    float A = 0; // inner sides of a rectangular section, mm
    float B = 0;
    float Thickness = 0; // insulation, mm
    float HeatingCond = 0.04f; // insulation conductivity, W/mK
    float Length = 0; // m
    float Speed = 2; // m/s
    float AirTemp = 20; // heating season, °C
    float OutsideTemp = 0;
    float AirTempSummer = 26; // cooling season, °C
    float OutsideTempSummer = 0;
    qint16 Heated = 0; // HeatedBits
    // Results. U is W/m2K of the inner perimeter area for a rectangular
    // section and W/mK for a round one; the powers are W (never negative),
    // the yearly values kWh/a.
    float U = 0;
    float HeatLoss = 0;
    float HeatLossProYear = 0;
    float HeatLossSummer = 0;
    float HeatLossProYearSummer = 0;

    bool IsRound() const { return Type == 0; }

    // Empty when the section can be calculated; otherwise why not (a size
    // of 0 or less, a negative insulation thickness, length or speed, an
    // insulation conductivity of 0 or less).
    QString CheckValues() const;
    // Computes U, both powers and both yearly values for the given operating
    // hours. A section CheckValues refuses raises Exception with that text,
    // its results all 0.
    void Calculate(float heatingHours, float coolingHours);
    // The heating-season values become the cooling-season ones, and the
    // cooling-season gain is switched on.
    void CopyWinterToSummer();

    // The stored form; the summer values only with withSummer.
    void ReadStream(MyMemoryStream &stream, bool withSummer);
    void WriteStream(MyMemoryStream &stream, bool withSummer) const;

    // Element "AirCanalItem" with one child per field.
    void WriteXML(XmlNode parent) const;
    // Called after the start tag "AirCanalItem"; true at its end tag, false
    // when the document ends first.
    bool ReadXML(XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &element);

    // The text of one cell by the column's ID; other IDs leave text as it is.
    void GetTableCellText(const TListHeaderFormatCol &column, QString &text) const;
    // The shown columns in display order: the first is the caption, the
    // others the sub-items.
    void FillListItem(TListItem &item, const TListHeaderFormat &format) const;

    friend bool operator==(const TAirCanal &, const TAirCanal &) = default;
};

// The name of the duct list's built-in column layout.
inline QString AirCanalTitleName()
{
    return QStringLiteral("AirCanalTitle");
}
