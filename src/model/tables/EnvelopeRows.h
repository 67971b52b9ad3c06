#pragma once

#include "model/tables/PanelVariation.h"
#include "model/fabric/StructureKinds.h"
#include "model/fabric/WindowCalc.h"

#include <QString>
#include <QtGlobal>

struct TListHeaderFormatCol;

#include <vector>

// A row of the building's envelope table of the certificate.
struct EnergeticTableItem {
    QString Name;
    PanelType Type{qint16(0)};
    float U = 0;
    float UWithBridge = 0;
    float UEnergetic = 0;
    qint32 Direction = 0; // 0-7 from north clockwise, 8 not oriented
    qint32 Gradient = 90;
    QString GradientText;
    float Area = 0;
    float Length = 0;
    float PieceArea = 0;
    float GlassArea = 0;
    float Value1 = 0; // the table's own
    float Value2 = 0;
    qint16 Tag = 0;
    float gValue = 1.0f;
    float ShadowFactor = 1.0f;
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    float FISRGSumNoCover = 0;
    float Floorz = 0;
    float Value3 = 0; // the table's own
    float Value4 = 0;
    float Fdt = 0;
    float FEarthLambda = 0;
    float FPszi = 0;
    float Mass = 0;
    float HeatMass = 0;
    float HeatCapacity = 0;
    WindowCalcClass WindowCalc;

    // One row for both: kind, name, direction, tilt text and both U values
    // exactly equal.
    bool IsSameRow(const EnergeticTableItem &other) const;
    // The table's order: oriented kinds first, the steeper tilt first, then
    // the direction, the kind, the name and the two U values.
    static bool SortsBefore(const EnergeticTableItem &a, const EnergeticTableItem &b);
    // Whether the row no longer matches the structure it was made from: a
    // floor on the ground unless its equivalent thickness, ground
    // conductivity and edge loss lie within 0.1, 0.1 and 0.02 of the
    // structure's; another kind when the U values differ by more than 0.001,
    // except glazing whose window calculation equals the structure's.
    bool DiffersFrom(const Panel &panel) const;
    // The cell of a column of the envelope table (BuildingEnergeticTitle) by
    // its ID, numbers in the column's unit and form; other IDs give no text.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
};

// A row of the heat-mass table.
struct HeatMassTableItem {
    enum : qint16 { TotalsFlag = 1 }; // HeatMass and HeatCapacity are totals (kg, kJ/K)

    QString Name;
    PanelType Type{qint16(0)};
    float Area = 0;
    float Mass = 0;
    float HeatMass = 0;
    float HeatCapacity = 0;
    qint16 Tag = 0; // the flags: TotalsFlag

    bool IsSameRow(const HeatMassTableItem &other) const;
    static bool SortsBefore(const HeatMassTableItem &a, const HeatMassTableItem &b);
    // The row's heat-storing mass (kg) and heat capacity (kJ/K): the values
    // of a totals row, else the values per m2 times the area.
    float GetHeatMass() const { return (Tag & TotalsFlag) ? HeatMass : Area * HeatMass; }
    float GetHeatCapacity() const { return (Tag & TotalsFlag) ? HeatCapacity : Area * HeatCapacity; }
    // The cell of a column of the heat-mass table (HeatMassTitle); a totals
    // row shows "-" where it has no value of its own.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
};

// A row of the cost-optimal search: one structure of the envelope with its
// transmission coefficient and solar sums, and the variants tried for it.
struct OptimiserPanelItem {
    QString Name;
    PanelType Type{qint16(0)};
    float UArea = 0;
    float Area = 0;
    float Length = 0;
    float Psi = 0;
    float Htr = 0;
    qint32 Value1 = 0; // the search's own
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    qint32 Value2 = 0;
    std::vector<PanelVariation> Variations;
    // Collected under the program option that merges the envelope rows of
    // one structure name and kind whatever their U (MergedEnergeticTable).
    bool MergedByName = false;

    // The same structure: kind and name, and, unless either row was
    // collected merged by name, for every kind but a floor on the ground
    // (whose U follows each room's floor) the same value per length for
    // length-based kinds, else the same U per area.
    bool Matches(const OptimiserPanelItem &other) const;
    // The order of the collected rows: name, kind, then the value per length
    // (length-based kinds) or per area.
    static bool Less(const OptimiserPanelItem &a, const OptimiserPanelItem &b);
    // Adds the row to the first row it matches, else appends it.
    void AddToList(std::vector<OptimiserPanelItem> &rows) const;
    // Empties the sums of variation index (nothing for an index outside).
    void ClearVariation(int index);

    // The row's share of the total loss of all rows, %.
    float Share = 0;
    // Variation n; null outside the list.
    PanelVariation *GetVariation(int n);
    const PanelVariation *GetVariation(int n) const;
    // A new variant of the structure, unpriced and without sums.
    PanelVariation &AddVariation(const Panel &panel);
    // A copy of another row's variant for a part building: price and sums
    // start at 0, the mark, the air change and the efficiency stay.
    PanelVariation &AppendVariationCopy(const PanelVariation &variation);
    // The row's cell of the structure list (layout OPTIMISERPANELS).
    QString GetColumnText(const TListHeaderFormatCol &column) const;
};

// Merges the collected rows of one structure name and kind into the first
// of them (which keeps its U) and marks every row as merged by name, so that
// the rows they are later matched with merge the same way.
void MergeOptimiserRowsByName(std::vector<OptimiserPanelItem> &rows);

// Adds a boundary's row to the table: into the same row, else at the end.
void AddToEnergeticTable(const EnergeticTableItem &row, std::vector<EnergeticTableItem> &table);
void AddToHeatMassTable(const HeatMassTableItem &row, std::vector<HeatMassTableItem> &table);
// Puts the collected heat-mass rows in the table's order and, when there are
// any, adds the totals row named sumCaption.
void FinishHeatMassTable(std::vector<HeatMassTableItem> &table, const QString &sumCaption);
