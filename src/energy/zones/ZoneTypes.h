#pragma once

#include "ZoneArea.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class MyMemoryStream;
class XmlNode;
struct TListHeaderFormatCol;

// The days of the months, February always 28.
extern const std::array<int, 12> ZoneMonthDays;
// A number cell of a zone list: integer columns as whole numbers, the others
// in the column's float form.
QString ZoneColumnNumber(const TListHeaderFormatCol &column, double value);

// One row of the standard zone types: the usage conditions of one kind of
// use.
struct TStdZoneType {
    enum : quint16 {
        FixedType = 1,       // the whole-dwelling type
        DaysPerMonth = 2,    // use days in DayInMonth, not DayInYear
        AirChangeGiven = 4,  // air supply as AirChangeFactor, not AirRequest
        NoOwnUseTime = 8,    // the row gives no use time of its own
    };

    QString Type;
    quint16 Flags = 0;
    float DailyUseTime = 0;  // h/day
    qint16 DayInYear = 0;    // day/year
    std::array<qint16, 12> DayInMonth{};
    float HeatingTemp = 0;   // °C
    float CoolingTemp = 0;   // °C
    float AirChangeFactor = 0; // 1/h
    float AirRequest = 0;    // m3/(m2h)
    float Illumination = 0;  // lx
    float InternalHeatGain = 0; // W/m2

    // Fills the row from a ZoneType element's attributes; true.
    bool ReadXML(const XmlNode &node);

    friend bool operator==(const TStdZoneType &, const TStdZoneType &) = default;
};

// The standard zone types, in the order of the built-in table; empty until
// LoadStdZoneTypes.
QList<TStdZoneType> &StdZoneTypes();
// Fills the list from the built-in table (once); true, also when the table
// cannot be read (the list then stays empty).
bool LoadStdZoneTypes();
// The specific heat capacity of heat-mass class 1 ... 4 (95, 190, 280, 560
// kJ/m2K); 0 for any other.
float HeatMassClassValue(int heatMassType);
// The rows of a table text (the built-in table's form).
QList<TStdZoneType> ReadStdZoneTypes(const QByteArray &xml);
// The first row of exactly that name, or null.
const TStdZoneType *FindStdZoneType(const QString &name);
// The language text of row index; empty outside the list.
QString GetStdZoneTypeText(int index);
// A standard row's name gives its language text, any other name itself.
QString GetZoneTypeDisplayName(const QString &name);
// Day values cut at ";" into at most 12 months; the months not given stay.
void ReadDayInMonthText(const QString &text, std::array<qint16, 12> &days);

// A usage-condition zone of a building: a standard type (or the user's own
// data), the daily start of use, and the part of the building it covers.
class TZoneType : public TStdZoneType, public TZoneAreaClass {
public:
    enum : qint16 { UserDefined = 1, CoolingIntervalCorrection = 2 };

    qint16 Options = 0;
    qint16 IntervallBegin = 7; // hour of the day

    TZoneType() = default;
    explicit TZoneType(const TStdZoneType &row) : TStdZoneType(row) {}

    void ReadStream(MyMemoryStream &stream, qint16 version);
    void WriteStream(MyMemoryStream &stream) const;
    // Takes the attributes the element has; a value that does not convert
    // raises the conversion's error.
    void ReadXML(const XmlNode &node);
    // A ZoneUsingType element under parent.
    void WriteXML(XmlNode parent) const;
    // The values the zone-type dialog would not take, named under owner.
    QString CheckImportedValues(const QString &owner) const;

    // Name, flags, use time (when the row has one) and the conditions of a
    // standard row; the options, the start hour and the covered part stay.
    void ApplyStdZoneType(const TStdZoneType &row);
    bool IsFixed() const { return (Flags & FixedType) != 0; }
    bool SameUseTime(const TZoneType &other) const;
    QString GetDisplayName() const { return GetZoneTypeDisplayName(Type); }
    // The share of the hours of month (0 ... 11) in use.
    double GetUsageFraction(int month) const;
    // Raises each month's hours and the yearly days to this zone's use where
    // it is longer.
    void AccumulateUseTime(std::array<float, 12> &monthHours, float &maxDays) const;
    // The use days of a year: the months' sum or DayInYear.
    int UseDaysPerYear() const;
    // A cell of the list format ZONETYPE; area is the zone's floor area.
    QString GetColumnText(const TListHeaderFormatCol &column, float area) const;

    friend bool operator==(const TZoneType &, const TZoneType &) = default;
};

// A heat-balance zone; type 0 is the building's heated area, 1 its cooled
// area, 2 a heat-balance zone proper.
class TTermicZone : public TZoneAreaClass {
public:
    enum : qint16 { HeatedArea = 0, CooledArea = 1, HeatBalanceZone = 2 };
    // Options: automatic heating control and cooling turned down, for the
    // present state and the two renovation levels.
    enum : qint16 {
        HeatingRegulated = 0x01,
        CoolingReduced = 0x02,
        HeatingRegulatedReno1 = 0x04,
        CoolingReducedReno1 = 0x08,
        HeatingRegulatedReno2 = 0x10,
        CoolingReducedReno2 = 0x20,
    };
    QString Name;
    qint16 Type = 2;
    qint16 HeatMassType = 0; // 0 from the rooms, 1 light ... 4 very heavy
    float Infiltration = 0.06f;
    float InfiltrationReno1 = 0.06f;
    float InfiltrationReno2 = 0.06f;
    float SummerFiltration = 0;
    qint16 Options = 0;

    TTermicZone() = default;
    explicit TTermicZone(qint16 type) : Type(type) {}

    void ReadStream(MyMemoryStream &stream, qint16 version);
    void WriteStream(MyMemoryStream &stream) const;
    void ReadXML(const XmlNode &node);
    // A ThermicZone element under parent with the attributes ReadXML takes
    // and, when the mode is not the whole building, the links.
    void WriteXML(XmlNode parent) const;
    // The values the zone dialog would not take, named under owner.
    QString CheckImportedValues(const QString &owner) const;

    // The infiltration of variant 0 (present state), 1 or 2 (renovation
    // levels); 0 for another.
    float GetInfiltration(int variant) const;
    // The factor on a heated zone's monthly heat loss under intermittent
    // operation; extraBits (a building variation's) count for variant 0 only.
    float GetHeatingCorrection(int variant, bool residential, float timeConstant, qint16 extraBits) const;
    // The factor on a positive monthly net cooling need.
    float GetCoolingCorrection(int variant, qint16 extraBits) const;
    bool HasNoInfiltration() const { return !(Infiltration > 0); }
    // The class's specific heat capacity (kJ/m2K); 0 for "from the rooms".
    float GetHeatMassClassValue() const;
    // A cell of the list format TERMICZONE.
    QString GetColumnText(const TListHeaderFormatCol &column, float area, float computedHeatCapacity) const;

    friend bool operator==(const TTermicZone &, const TTermicZone &) = default;
};
