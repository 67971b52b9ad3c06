#pragma once

#include "EnergyItem.h"
#include "StokerItem.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

class TMissingLossTables;

// What the generators' list gives the calculation: the sum of their shares
// of the demand, the share-weighted primary-energy factor times Ck, the
// share-weighted auxiliary energy (qkv) and the weighted sustainability
// factor.
struct TGeneratorSums {
    float Share = 0;
    float Primary = 0;
    float Auxiliary = 0;
    float Sustainable = 0;
};

// A system whose demand a list of generators covers by their shares, with
// loss terms each chosen from a table row or typed by the user: the heating
// and the hot-water systems. Here is what follows from the list and what the
// two kinds' records and calculations share; the kind's own file holds its
// loss terms, its chunks and elements of its own and its formulas.
class TGeneratorEnergyItem : public TEnergyItem {
public:
    bool HasData() const override;
    int GetStokerCount() const override;
    bool HasDisallowedFuel(const EnergyBuilding &building, TPrintfStringStream &warnings) const override;
    // The coverage of the generators first, then the kind's losses.
    std::vector<TSystemChoiceGap> MissingChoices() const override;
    void ClearGeneratorResults() override;
    // The 2023 calculation gives the consumption record only.
    GivenFigures SpecificFiguresGiven() const override { return {Mode == 0, Mode == 0}; }

    // The loss tables the chosen rows (the kind's losses', then the
    // generators') need but no published source gives, each named once by
    // its list row (the checker lists them).
    QStringList MissingLossTables() const;

protected:
    TGeneratorEnergyItem(qint16 kind, const ProjectContext &context);
    TGeneratorEnergyItem(const TGeneratorEnergyItem &) = default;
    TGeneratorEnergyItem &operator=(const TGeneratorEnergyItem &) = default;

    // The kind's generators.
    virtual const QList<TStokerItem> &GeneratorList() const = 0;
    QList<TStokerItem> &GeneratorList()
    {
        return const_cast<QList<TStokerItem> &>(std::as_const(*this).GeneratorList());
    }
    // The kind's loss choices that are neither chosen nor typed, and the
    // tables its chosen rows need.
    virtual void AddLossGaps(std::vector<TSystemChoiceGap> &gaps) const = 0;
    virtual void CheckLossTables(TMissingLossTables &tables) const = 0;
    // A loss choice the user neither typed nor chose a row of: the gap of
    // the IDS_SYSTEMCHOICEGAP entry. Its value is printed only once chosen.
    static void AddLossGap(std::vector<TSystemChoiceGap> &gaps, bool user, qint16 row, int name);
    static bool LossChosen(bool user, qint16 row) { return user || row >= 0; }
    // A loss choice's line on the printed page (template line): the user's
    // text of a typed value, the list's printed text (listKey and the row)
    // of a chosen row. A choice not chosen has none (the report's note names
    // it), nor a value typed without a text: no empty line.
    static void WriteLossLine(TPrintfStringStream &stream, int line, bool user, qint16 row, const QString &text,
                              const char *listKey);

    // The record. The main chunk (1) and the flat forms open with the name,
    // the description, the areas and the user flags, then the kind's losses
    // (its ReadFlatHeader reads the whole opening), then the results and the
    // served part's settings; a loss term is its row, its description and
    // its value. The generators follow in chunks of tag 8, then the
    // consumption records.
    void WriteMainHead(MyMemoryStream &stream, qint16 userFlags) const;
    void ReadMainHead(MyMemoryStream &stream, qint16 &userFlags);
    static void WriteLossChoice(MyMemoryStream &stream, qint16 row, const QString &description, float value);
    static void ReadLossChoice(MyMemoryStream &stream, qint16 &row, QString &description, float &value);
    void WriteMainTail(MyMemoryStream &stream, float specificDemand) const;
    void WriteGeneratorChunks(MyMemoryStream &stream) const;
    virtual void ReadFlatHeader(MyMemoryStream &stream) = 0;
    // A flat record's opening: the kind's header, from version 58 the
    // using flag, the area and the specific demand (before it the system is
    // not taken over).
    void ReadFlatOpening(MyMemoryStream &stream, qint16 version, float &specificDemand);
    // A flat record's generators (their count, then each) and its
    // consumption record.
    void ReadFlatGenerators(MyMemoryStream &stream, qint16 version);
    // A chunk every generator system has: the main chunk (its specific
    // demand into specificDemand), the generators (2 the older form, 8) and
    // the consumption and link chunks of the base. Any other tag is skipped
    // by its length.
    void ReadGeneratorChunk(qint16 tag, MyMemoryStream &stream, qint16 version, float &specificDemand);

    // The XML of a loss term: its row (-1 when the user typed the value) and
    // the user's description or the text of the row in the list.
    static void WriteLossChoiceXml(XmlNode element, const char *rowName, const char *descriptionName, qint16 row,
                                   const QString &description, bool user, const char *listKey);

    // The calculation. The area the tables are read at: the characteristic
    // area when given, else the calculated one.
    double TableArea() const { return TotalArea > 0 ? TotalArea : Area; }
    // Empties the last results: the two specific values and the
    // consumption record.
    void ClearResults();
    // A loss value from the chosen row at the area, unless the user typed
    // it or no row is chosen.
    void TableLoss(float &value, bool user, int family, qint16 row, double area) const;
    // The generators' sums at the area (their table values and energy
    // sources set on the way); false when their shares do not add up to 1.
    bool AccumulateGenerators(double area, int norm, const TProjektOptions *options, TGeneratorSums &sums);
    // The need shared out among the generators into the consumption record,
    // then the auxiliary energy WFinal as network electricity of the factor.
    void ShareOutNeed(float need, int norm, float electricFactor);
    // The consumption table of the 2023 rules: the auxiliary energy, the
    // kind's own rows, the generators' rows and the sums over Area.
    void SumConsumptionTable(const TProjektOptions *options, const std::function<void()> &ownRows = {});
};
