#pragma once

#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/EnergyItem.h"
#include "model/buildings/Building.h"
#include "model/tables/EnvelopeRows.h"

#include "core/DBItem.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class MyMemoryStream;
class TClipboardStream;
class TPrintfStringStream;
class TMemoryStream;
struct TListHeaderFormatCol;
class TZoneClimate;
class ENISO52010;

using TBuildingVariationCorrection = Building::TBuildingVariationCorrection;

// Adds a structure variant's changes to a correction: the loss and the three
// gains are summed; the air change is kept as the smallest positive one
// handed in (0 = none yet).
void AddVariationCorrection(TBuildingVariationCorrection &correction, float power, float gain1, float gain2,
                            float gain3, float airChange);
// The changes of variant n of the row against the row itself.
void AddRowCorrection(const OptimiserPanelItem &row, int n, TBuildingVariationCorrection &correction);

// What a variant changes of the certification unit's zones: the air change
// (negative: unchanged) and the regulation bits of the applied system
// variants (1 heating control, 2 cooling turned down).
struct TETZoneOptimiserValues {
    float AirChange = -1.0f;
    qint16 Regulated = 0;
};

// A system of the building with the library systems proposed for it; the
// four lists run parallel, one entry per alternative.
class OptimiserSystemItem {
public:
    OptimiserSystemItem() = default;
    OptimiserSystemItem(const OptimiserSystemItem &other);
    OptimiserSystemItem &operator=(const OptimiserSystemItem &other);
    OptimiserSystemItem(OptimiserSystemItem &&) = default;
    OptimiserSystemItem &operator=(OptimiserSystemItem &&) = default;

    std::unique_ptr<TEnergyItem> System;
    Reference OwnerRef;
    qint16 OwnerIndex = -1;
    std::vector<std::unique_ptr<TEnergyItem>> Variations;
    std::vector<float> Prices;
    std::vector<QString> GroupMarks;
    std::vector<qint16> RegulationModes;

    void SetSystem(const TEnergyItem *item);
    // The part building the system is taken over from; the part's area
    // becomes the system's when it has none of its own.
    void SetOwner(const Reference &ref, qint16 index, float partArea);
    void AddVariation(const TEnergyItem &librarySystem, float price, const QString &groupMark, qint16 regulationMode);
    void RemoveVariation(int i);
    const TEnergyItem *GetSystem() const { return System.get(); }
    TEnergyItem *GetVariation(int i) const;
    int GetVariationCount() const { return int(Variations.size()); }
    // The row's cell of the systems list and of its alternatives.
    QString GetColumnText(const TListHeaderFormatCol &column, float heatedArea) const;
    QString GetVariationColumnText(const TListHeaderFormatCol &column, int i, float heatedArea) const;
};

// What the user entered in the price dialog for one pair of row and
// alternative, stored in the project for the next run.
struct OptimiserSaveItem {
    enum : qint16 { StructureRule = 0, SystemRule = 1 };
    qint16 Kind = StructureRule;
    qint16 TypeCode = 0;
    QString RowName;
    QString VariantName;
    qint32 VariantGroup = 0;
    float Price = 0;
    qint16 PriceType = 0;
    QString GroupMark;
    qint16 Mode = 0;
    std::array<float, 3> AirChangeFactors{};

    // One chunk tagged with Kind.
    void Write(MyMemoryStream &stream) const;
    // The rest of the chunk after its tag and length; a read past the end
    // raises the stream's read error.
    void Read(qint16 tag, MyMemoryStream &stream);
    bool SameKeys(qint16 kind, qint16 typeCode, const QString &rowName, qint32 variantGroup,
                  const QString &variantName) const;
    friend bool operator==(const OptimiserSaveItem &, const OptimiserSaveItem &) = default;
};

// One token of a variant's code: P(row,variant) or G(row,variant), both
// counted from 1.
struct VariationCodeToken {
    bool Structure = true;
    int Row = 0;     // 0-based
    int Variant = 0; // 0-based
    bool Valid = false;
};
// The tokens of a code in order; every ";"-separated token gives one entry,
// an ignored one (not P( or G(, not two integers, or outside the lists when
// they are given) with Valid false.
std::vector<VariationCodeToken> ParseVariationCode(const QString &code, const std::vector<OptimiserPanelItem> *rows,
                                                   const std::vector<OptimiserSystemItem> *systems);

// The years in which the saving pays the investment back; the rates (per
// cent, may be null) discount each year's saving, the last one every later
// year; at most about 500 years; 0 without an investment or a saving.
// beyondHorizon (may be null) tells whether the investment is still not paid
// back after PaybackHorizon years (or never, when the saving fades to
// nothing): then the figure is no payback time, only where the count stopped.
constexpr float PaybackHorizon = 500;
float PaybackTime(float investment, float saving, const float *rates, int rateCount, bool *beyondHorizon = nullptr);

// What the variants' calculation needs besides the building: the project
// and options, and under the 2023 rules the unit's climate.
struct OptimiserCalcEnvironment {
    ProjectContext Context;
    const TZoneClimate *Climate = nullptr;
    const ENISO52010 *Calculator = nullptr;
    // The project's buildings, read once for the zone information of every
    // variant (null: each reads them).
    const BuildingTree *Buildings = nullptr;
    // The building is calculated through its first certification unit.
    bool ZoneMode(const Building &building) const;
    qint16 Norm() const;
};

// One combination of alternatives on a copy of the building, with its
// results.
class TBuildingVariation {
public:
    // Sort keys of the result list.
    enum SortKey : int { ByIndicator = 0, BySpecificLoss, ByInvestment, BySaving, ByPayback, ByCO2 };

    TBuildingVariation() = default;
    TBuildingVariation(const TBuildingVariation &) = default;
    TBuildingVariation &operator=(const TBuildingVariation &) = default;
    TBuildingVariation &Assign(const TBuildingVariation &other) { return *this = other; }

    QString Code;
    QString Name;
    Building WorkBuilding;
    float Investment = 0;
    std::vector<QString> AppliedMarks;
    TEnergyConsumption EnergySaving;
    float AnnualSaving = 0;
    float Payback = 0;
    // The saving does not pay the investment back within PaybackHorizon
    // years: Payback holds no payback time then.
    bool NoPayback = false;
    float CO2Reduction = 0;
    std::array<float, 6> Indicators{};
    std::vector<TBuildingVariationCorrection> Corrections;
    TETZoneOptimiserValues ZoneValues;

    // Recalculates the variant: the building (or, under the 2023 rules with
    // a unit, its first unit's present state), the six kind indicators, then
    // the savings against the base. rates may be null.
    // False when a calculation zone of the unit could not be calculated
    // (the figures are then incomplete).
    bool Calculate(const OptimiserCalcEnvironment &env, const std::vector<Building> *parts,
                   PartSystemList *partSystems, const Building &base, const float *rates, int rateCount);
    void CalculateSavings(const OptimiserCalcEnvironment &env, const Building &base, const float *rates,
                          int rateCount);
    void AddMark(const QString &mark);
    bool UsesZoneMode(const OptimiserCalcEnvironment &env) const { return env.ZoneMode(WorkBuilding); }
    // The summarised indicator and its requirement as the limits and the
    // order read them: under the unit the requirement ratio in per cent,
    // else the building's primary energy against its allowed value; false
    // without a positive requirement.
    bool IndicatorPercent(const OptimiserCalcEnvironment &env, float &percent) const;
    float SortValue(const OptimiserCalcEnvironment &env, int key) const;
    static bool Less(const TBuildingVariation &a, const TBuildingVariation &b, const OptimiserCalcEnvironment &env,
                     int key);

    // The cell of the results list (layout VARIATIONRESULTS).
    QString GetColumnText(const TListHeaderFormatCol &column, const OptimiserCalcEnvironment &env) const;
    // The short readable list of the changes (the chart's hint).
    QString DescriptionText(const std::vector<OptimiserPanelItem> &rows,
                            const std::vector<OptimiserSystemItem> &systems) const;
    // The description of the variant against the base as RTF paragraphs of
    // the string table's templates 5000 to 5025; with the title it begins
    // with the variant's name and code (the export), without it (the details
    // pane) with the changes.
    void WriteRTF(TPrintfStringStream &stream, const std::vector<OptimiserPanelItem> &rows,
                  const std::vector<OptimiserSystemItem> &systems, const TBuildingVariation &base,
                  const OptimiserCalcEnvironment &env, bool withTitle) const;
    // One variant into the clipboard writer: its description (a page of its
    // own after the first) with the reports of the changed structures and
    // systems, and its block of spreadsheet cells in columns 4 x index + 1
    // on; index 0 also writes the title column.
    bool WriteReport(TClipboardStream &stream, const std::vector<OptimiserPanelItem> &rows,
                     const std::vector<OptimiserSystemItem> &systems, const TBuildingVariation &base,
                     const OptimiserCalcEnvironment &env, int index) const;

    // The energy sources the exported variants use, shared by all of them so
    // that every exported block has the same rows; emptied before each
    // export.
    static void ClearUsedEnergySources();
    void AddUsedEnergySources() const;
    static bool IsUsedEnergySource(int type);

private:
    // The category text of the class by energy use (or by CO2 emission).
    QString ClassText(const OptimiserCalcEnvironment &env, bool energy) const;
};
