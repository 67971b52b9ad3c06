#pragma once

#include "core/ListHeaderFormat.h"
#include "platform/Xml.h"

#include <QList>
#include <QString>
#include <QStringList>

class MyMemoryStream;
class TPrintfStringStream;
class XmlPullParser;

// A standard hot-water usage: a building use with its daily hot-water energy
// per unit.
class TStdHMVType {
public:
    enum UnitKind : qint16 { Person = 0, Bed = 1, Chair = 2, Dose = 3 };

    QString Type;
    float DailyValue = 0; // kWh per unit and day
    qint16 Unit = Person;

    // The attributes Type, DailyValue and Unit ("Person", "Bed", "Chair",
    // "Dose", matched exactly; anything else is per person).
    void ReadXMLNode(const XmlNode &node);

    friend bool operator==(const TStdHMVType &, const TStdHMVType &) = default;
};

// One consumption item of a hot-water system: a usage and its unit count.
class THMVUsing : public TStdHMVType {
public:
    qint16 Quantity = 0;

    float DailyConsumption() const { return Quantity * DailyValue; } // kWh

    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream);
    // The empty element HMVUsingItem with Type, DailyValue, Unit, Quantity.
    void WriteXML(XmlNode parent) const;
    // Missing attributes keep their values.
    void ReadXMLNode(const XmlNode &node);
    // From the attributes of the parser's current element; a fractional
    // Quantity loses its fraction.
    void ReadXML(const XmlPullParser &parser);

    void FillListItem(TListItem &row, const TListHeaderFormat *format) const;
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    // One report line (templates 4350 to 4354).
    void WriteReport(TPrintfStringStream &stream) const;

    friend bool operator==(const THMVUsing &, const THMVUsing &) = default;
};

// The standard usage types of the built-in HMVTYPES table, loaded on first
// use; empty when the resource is missing.
const QList<TStdHMVType> &StdHMVTypes();
// Reads an HMVTYPES document: one TStdHMVType per HMVType child of the root.
QList<TStdHMVType> LoadHMVTypes(const QByteArray &bytes);
// The entry at a position; null outside the list.
const TStdHMVType *GetStdHMVType(int n);
// IDS_HMVUSETYPE+n; empty outside the list.
QString GetStdHMVTypeText(int n);
// The texts of all entries, in order (the usage picker's items).
QStringList StdHMVTypeTexts();

// The simple solar collector of a hot-water system: a collector type of the
// simplified tables, its surface, orientation, tilt and served area, and the
// results of the last estimate.
class TSimpleHMVCollector {
public:
    QString Type;
    float Surface = 4;         // m2
    qint16 Compass = 180;      // azimuth, 90 to 270
    qint16 Gradient = 45;      // tilt, 0 to 90
    float SystemArea = 100;    // m2
    float EnergyProduction = 0; // kWh over the calculated days
    float CoverRatio = 0;      // 0 to 1
    float ElectricRequest = 0; // kWh/a

    // The yield estimate for a daily demand (kWh/day) over the days; false
    // without tables or type, or with a value out of range (said through the
    // prompt service; a surface or area out of range is moved to the range).
    bool Calculate(float dailyDemand, float days);

    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream);
    void WriteXML(XmlNode parent) const;
    void ReadXMLNode(const XmlNode &node);
    void ReadXML(const XmlPullParser &parser);
    // Templates 4340 to 4348.
    void WriteReport(TPrintfStringStream &stream) const;

    friend bool operator==(const TSimpleHMVCollector &, const TSimpleHMVCollector &) = default;
};

// The string-table templates of the consumption items and the simple
// collector (4340 to 4354).
void RegisterHMVReportTemplates();
