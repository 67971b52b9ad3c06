#pragma once

#include "platform/Xml.h"

#include <QString>

class MyMemoryStream;
class TEnergyConsumption;
class TPrintfStringStream;
class TProjektOptions;
class XmlPullParser;

// One heat generator or cooler of an energy system: the share of the need it
// covers, its energy source with its factors, its expenditure factor Ck and
// its auxiliary power qkv, either typed by the user or taken from the fitted
// tables of its generator-type row. Held by value in the systems' lists.
class TStokerItem {
public:
    enum GeneratorType : qint16 {
        HeatingGenerator = 1,
        WaterHeatingGenerator = 2,
        AiringHeater = 3,
        AiringHeaterWithoutAux = 4,
        Cooler = 5,
        WaterHeatingGeneratorWithoutAux = 6,
        CoolerWithoutAux = 7,
    };
    enum FlagBits : qint16 { Cogeneration = 1 };

    qint16 Type = 0;
    float Share = 1;
    qint16 EnergySourceType = -1;
    float PrimerEnergyMultiplier = 0;
    qint16 UserDefined = 0;
    qint16 CkType = -1;
    QString CkDescription;
    float Ck = 0;
    float qkv = 0;
    float SusFactor = 0;
    float QFinal = 0; // kWh/a, delivered in the last calculation
    qint16 Flags = 0;
    float CogenerativEfficiency = 0; // %

    bool IsCooler() const { return Type == Cooler || Type == CoolerWithoutAux; }

    // Unless the values are the user's, Ck and qkv from the fitted tables of
    // the type's families at the area.
    void SetTableValues(int mode, double area);
    // SetTableValues, the source's factors under the norm, then the sums:
    // share, share x e x Ck, share x qkv and the weighted renewable factor.
    void Accumulate(int mode, double area, double &shareSum, double &a, double &b, double &c,
                    const TProjektOptions *options);
    float GetWeightedFactor(const TProjektOptions *options) const;
    // Delivers share x need and books its final energy in the record.
    void CalcConsumption(float need, TEnergyConsumption &consumption, const TProjektOptions *options);
    // The 2023 table rows of the delivered energy.
    void AddToTable(TEnergyConsumption &consumption) const;
    bool IsComplete() const;
    // Whether the generator type may use its energy source (the data file's
    // lists); true without a type row.
    bool IsFuelAllowed() const;
    // The description shown for the entry: the user's text, or the
    // generator-type list entry of CkType.
    QString GetDescription() const;

    void WriteStream(MyMemoryStream &stream) const;
    // The chunked form, or the flat form of older records (SusFactor from
    // version 62). A source type outside the table becomes none, reported.
    void ReadStream(MyMemoryStream &stream, qint16 version, bool chunked);
    void WriteXML(XmlNode parent, const QString &elementName) const;
    // At the entry's start tag: reads up to the end tag "StokerItem" or
    // "CoolerItem".
    bool ReadXML(XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &node);

    // The entry's report rows from the first row on: description, share,
    // primary factor and source, renewable factor, Ck and qkv; with
    // renewableTrailRow >= 0 the renewable-share trail of an entry with Ck
    // below 1 goes into that text template.
    void WriteReport(TPrintfStringStream &stream, int firstRow, int mode, const QString &indexText,
                     const TProjektOptions *options, bool renewableDocumented, int renewableTrailRow) const;

    friend bool operator==(const TStokerItem &, const TStokerItem &) = default;
};

// The project's calculation norm (0 without options).
int EnergyCalculationNorm(const TProjektOptions *options);
