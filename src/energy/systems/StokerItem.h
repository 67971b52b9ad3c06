#pragma once

#include "core/ListHeaderFormat.h"
#include "platform/Xml.h"

#include <QList>
#include <QString>

class MyMemoryStream;
class TPrintfStringStream;
class TEnergyConsumption;
class TProjektOptions;
class XmlPullParser;
struct TAllowedFuelLists;

// One heat generator or cooler of an energy system, held by value in the
// system's lists.
class TStokerItem {
public:
    enum GeneratorType : qint16 {
        None = 0,
        Heating = 1,
        WaterHeating = 2,
        AiringHeater = 3,
        AiringHeaterNoAux = 4,
        Cooler = 5,
        WaterHeatingNoAux = 6,
        CoolerNoAux = 7,
    };
    enum Flag : qint16 { Cogeneration = 1 };

    qint16 Type = None;
    float Share = 1.0f;
    qint16 EnergySourceType = -1;
    float PrimerEnergyMultiplier = 0;
    qint16 UserDefined = 0;
    qint16 CkType = -1;
    QString CkDescription;
    float Ck = 0;
    float qkv = 0;
    float SusFactor = 0;
    float QFinal = 0;
    qint16 Flags = 0;
    float CogenerativEfficiency = 0;

    bool IsCooler() const { return Type == Cooler || Type == CoolerNoAux; }
    // A heat pump: no cooler, 0 < Ck <= 0.37 (0.37 as stored included).
    bool IsHeatPump() const;
    bool IsCogenerating() const { return (Flags & Cogeneration) != 0 && CogenerativEfficiency > 0; }
    // The loss-function families of Ck and qkv for the Type; -1 for none.
    int CkFamily() const;
    int QkvFamily() const;

    // Ck and qkv from the tables at the area, unless user-defined.
    void SetTableValues(int mode, double area);
    void Accumulate(int mode, double area, float &shareSum, float &a, float &b, float &c, int norm,
                    const TProjektOptions *options);
    float GetWeightedFactor(bool coolingInSus) const;
    void CalcConsumption(float need, TEnergyConsumption &record, int norm);
    void AddToTable(TEnergyConsumption &record) const;
    bool IsComplete() const;
    bool IsFuelAllowed(const TAllowedFuelLists &lists) const;
    bool IsFuelAllowed() const;
    // The user's text, or the generator list's row text.
    QString GetDescription() const;

    // The entry's report lines: under mode 0 the line family from base
    // (4030 heating, 4170 ventilation, 4230 cooling), under mode 1 the fixed
    // lines 3980-3992 with the index text in the subscripts. The renewable
    // share's formula goes into formulaLine (base + 7 when -1); a family
    // whose line there is no one-text template gets no formula. Without
    // results (its system left out of the sum) no final energy is printed.
    void WriteReport(TPrintfStringStream &stream, int base, int mode, const QString &indexText, bool renewable,
                     const TProjektOptions *options, bool results, int formulaLine = -1) const;

    void FillListItem(TListItem &row, const TListHeaderFormat *format) const;
    QString GetColumnText(const TListHeaderFormatCol &column) const;

    void WriteStream(MyMemoryStream &stream) const;
    // Types and rows outside their ranges become -1 and are reported.
    void ReadStream(MyMemoryStream &stream, qint16 version, bool chunked);
    // The generator's element; its result (QFinal) only of a system a sum
    // counts (results), so that none is read as one.
    void WriteXML(XmlNode parent, const QString &elementName, bool results) const;
    bool ReadXML(XmlPullParser &parser);
    bool ReadXMLNode(const XmlNode &node);

    friend bool operator==(const TStokerItem &, const TStokerItem &) = default;

private:
    void CheckRanges();
};

// Each entry of the list in a chunk of its own under the tag.
void WriteStokerChunks(MyMemoryStream &stream, const QList<TStokerItem> &entries, qint16 tag);
// Reads one entry (chunked, or the flat form of the older chunk) and
// appends it to the list; the appended entry.
TStokerItem &ReadStokerChunk(MyMemoryStream &stream, qint16 version, bool chunked, QList<TStokerItem> &entries);

// The project's calculation norm (0 without options).
int EnergyCalculationNorm(const TProjektOptions *options);

// The sum of the generators' shares of the demand (1 when they cover it).
float GeneratorShareSum(const QList<TStokerItem> &generators);
