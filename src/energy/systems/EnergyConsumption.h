#pragma once

#include "core/ListHeaderFormat.h"
#include "platform/Xml.h"

#include <QList>
#include <QString>

#include <array>

class MyMemoryStream;
class TPrintfStringStream;
class TProjektOptions;
class XmlPullParser;

// Consumption of a user-factor source (26 DHUserDefined, 29
// DistrictCooling) at the factor one system uses.
struct TUniqueConsumptionItem {
    qint16 ID = -1;
    float Consumption = 0; // kWh/a
    float EnergySourceFactor = 0;

    void Add(float value) { Consumption += value; }
    float GetCost(const TProjektOptions *options) const;
    float GetCO2Emission(const TProjektOptions *options) const; // g/a

    friend bool operator==(const TUniqueConsumptionItem &, const TUniqueConsumptionItem &) = default;
};

// One row of the consumption table of the 2023 rules: a category and flags.
struct TConsumptionTableItem {
    enum Flag : qint16 {
        AuxiliaryEnergy = 1, // pumps, fans and controls
        Produced = 2,        // produced on site
        CreditedToNetwork = 16,
    };

    qint16 ID = -1; // energy category 0 to 24
    float Consumption = 0; // kWh/a
    float CalorificBurningFactor = 1.0f;
    qint16 Flags = 0;

    void Add(float value) { Consumption += value; }
    // Category factor i x Consumption x CalorificBurningFactor.
    float GetTotalPart(const TProjektOptions *options, int i) const;
    void GetPrimaryEnergyParts(const TProjektOptions *options, float &nonRenewable, float &renewable) const;
    QString GetDebugText() const;
    // The row's RTF line of the consumption table (ConsumptionReport.cpp).
    void WriteReportRow(TPrintfStringStream &stream, const QString &prefix) const;

    friend bool operator==(const TConsumptionTableItem &, const TConsumptionTableItem &) = default;
};

// The running sums of a list or report pass, kept from the rows to the sum
// row.
struct TConsumptionSums {
    double Primary = 0;
    double CO2 = 0;
    double Cost = 0;
};

// Yearly final energy of one system or a sum of systems by energy source,
// with the per-category rows of the 2023 rules and three totals.
class TEnergyConsumption {
public:
    static constexpr int SourceCount = 41;

    TEnergyConsumption() { Clear(); }

    std::array<float, SourceCount> Values{};
    std::array<float, 3> Totals{};
    QList<TUniqueConsumptionItem> UniqueItems;
    QList<TConsumptionTableItem> TableItems;

    void Clear();

    // Adds final energy of a source; a user-factor source goes into the
    // unique item of its factor. A source outside 0 to 40 is refused (false)
    // and nothing is written.
    bool AddConsumption(int source, float value, float factor);
    // Adds the other record's values, unique items and table rows (not the
    // totals).
    void Add(const TEnergyConsumption &other);
    // a - b by source and unique item; totals and table rows stay.
    void Difference(const TEnergyConsumption &a, const TEnergyConsumption &b);
    void AddTableItem(qint16 category, float value, float factor, qint16 flags);
    // The totals from the table rows (category 15 subtracted), per m2 when
    // area > 0.
    void SumTable(const TProjektOptions *options, float area);
    float GetTotal(int i) const { return i >= 0 && i < 3 ? Totals[size_t(i)] : 0.0f; }

    float GetCost(const TProjektOptions *options) const;
    float GetCO2Emission(const TProjektOptions *options) const; // g/a
    float GetCO2EmissionTonnes(const TProjektOptions *options) const; // t/a, Regenerative left out

    // The list rows: every non-zero source, the unique items, the sum row.
    // A row code is the source, source + 256 x unique position, -1 the sum.
    QList<int> RowCodes() const;
    QList<TListItem> FillListView(const TListHeaderFormat &format, const TProjektOptions *options, float area) const;
    void FillListRow(TListItem &row, const TListHeaderFormat &format, int rowCode, float area,
                     const TProjektOptions *options, const TConsumptionSums &sums) const;
    QString GetCellText(const TListHeaderFormatCol &column, int source, int uniquePosition, float area,
                        const TProjektOptions *options, const TConsumptionSums &sums) const;
    // The sums over the report rows; the number of rows (0 for none).
    int CalculatePrimaryEnergy(const TProjektOptions *options, TConsumptionSums &sums) const;
    QString GetSourceCellText(int row, const TListHeaderFormatCol &column, float area, const TProjektOptions *options,
                              const TConsumptionSums &sums) const;
    void LogTable(const QString &name) const;
    // The consumption table of the 2023 rules and its specific totals; the
    // prefix goes into the subscripts.
    void WriteTableReport(TPrintfStringStream &stream, const QString &prefix) const;

    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream, qint16 version, bool chunked);

    // An element of the given name under parent, and after it a CO2Emission
    // child of parent (kg/a).
    void WriteXML(XmlNode parent, const QString &elementName, const TProjektOptions *options) const;
    bool ReadXML(XmlPullParser &parser);
    bool ReadXMLNode(const XmlNode &node);

    friend bool operator==(const TEnergyConsumption &, const TEnergyConsumption &) = default;

private:
    // The summed row pass of the list and the report.
    void AccumulateRows(const TProjektOptions *options, TConsumptionSums &sums) const;
};

// The string-table templates of the consumption table (3960 to 3974).
void RegisterConsumptionReportTemplates();
