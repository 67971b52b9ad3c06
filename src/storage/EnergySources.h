#pragma once

#include "platform/Xml.h"

#include <QString>

#include <array>
#include <vector>

class MyMemoryStream;
class XmlPullParser;

// The 41 energy sources of the energy calculation. Their keywords name them
// in the registry and in XML.
constexpr int EnergySourceCount = 41;

// The keyword of a type 0 to 40; empty for any other.
QString EnergySourceKeyword(int type);
// The type of a keyword, compared exactly (case counts); -1 when none.
int EnergySourceTypeOfKeyword(const QString &keyword);

// The unit a source's price is shown and exchanged in: 0 per kWh (as held),
// 1 per MJ (the held price divided by 3.6), 2 no price.
int GetEnergyPriceUnit(int type);
// The unit of a source's heating value: 0 per kg, 1 per cubic metre, 2 none.
int GetHeatingValueUnit(int type);

// The built-in CO2 factor (g/kWh), esus factor and heating value of a source;
// zeros for a type outside the table.
struct TEnergySourceDefault {
    float CO2Factor;
    float esus;
    float HeatingFactor;
};
TEnergySourceDefault EnergySourceDefault(int type);

// The order in which the options dialog lists the sources.
const std::array<qint16, EnergySourceCount> &EnergySourceDisplayOrder();
// The price as shown and exchanged from the price held per kWh, and back.
float PriceInDisplayUnit(int type, float pricePerKWh);
float PriceFromDisplayUnit(int type, float shown);

// One energy source of the project options.
class TEnergySourceData {
public:
    qint16 Type = -1;
    float CO2Factor = 0;
    float Price = 0; // always per kWh
    float HeatingFactor = 0;
    float esus = 0;

    // esus is stored from version 15 on; an older entry takes the built-in
    // esus of its type.
    void ReadStream(MyMemoryStream &stream, qint16 version);
    void WriteStream(MyMemoryStream &stream) const;

    // Appends an EnergySourceItem: Type, CO2Factor, esus, then Price unless
    // the source has no price and HeatingFactor unless it has no heating
    // value.
    void WriteXML(XmlNode parent) const;
    // From the pull scanner's current tag: each attribute that is present and
    // not empty, in the source's units.
    void ReadXMLAttributes(const XmlPullParser &parser);
    // From an element: each attribute that is present, whatever the units;
    // a per-MJ price is converted.
    void ReadXMLNode(const XmlNode &element);

    friend bool operator==(const TEnergySourceData &, const TEnergySourceData &) = default;
};

using TEnergySourceList = std::vector<TEnergySourceData>;

// The list of all 41 sources with their built-in factors, price 0 and heating
// value 0.
TEnergySourceList BuiltinEnergySources();

// The first entry of a type, or null.
TEnergySourceData *FindEnergySource(TEnergySourceList &list, int type);
const TEnergySourceData *FindEnergySource(const TEnergySourceList &list, int type);

// The EnergySourceItem elements of the list, in list order, under parent.
void WriteEnergySources(const TEnergySourceList &list, XmlNode parent);
// Reads every EnergySourceItem up to the end tag of the element on whose start
// tag the scanner stands into the first entry of its keyword; items of no
// entry are passed over, nothing is added or removed. True at that end tag
// (at once for an empty-element tag), false when the document ends first.
bool ReadEnergySources(TEnergySourceList &list, XmlPullParser &parser);

// The energy-sources file: an XML document whose root Kalvend32EnergySources
// holds the list's elements.
bool SaveEnergySourcesFile(const TEnergySourceList &list, const QString &fileName, QString *error = nullptr);
// Reads every Kalvend32EnergySources element of the file into the list. False,
// with the reason in error, when the file does not load, is no well-formed
// XML or holds no such element; what was read before an error stays.
bool LoadEnergySourcesFile(TEnergySourceList &list, const QString &fileName, QString *error = nullptr);

// The user's energy prices and heating values persist between projects in the
// registry, below the product key in EnergyPrices and HeatingFactors, as texts
// named by the sources' keywords.

// The built-in list with the stored prices (per-MJ values converted; 0 where
// none is stored) and the stored heating values (the built-in ones where none
// is stored). The two keys are created when missing.
TEnergySourceList LoadEnergySourceDefaults();
// Stores the prices of the sources that have one (per-MJ ones divided by 3.6)
// and the heating values of the sources that have one. A registry that
// cannot be written is logged; the options go on without it.
void SaveEnergySourceDefaults(const TEnergySourceList &list);
