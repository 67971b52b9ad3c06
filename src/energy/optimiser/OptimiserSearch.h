#pragma once

#include "OptimiserItems.h"

#include <functional>
#include <memory>
#include <vector>

// One row inside the combination model: which alternative is chosen
// (1-based, 0 unchanged) among how many, and their group marks.
struct VarItemStruct {
    qint32 Choice = 0;
    qint32 VariationCount = 0;
    qint32 RowIndex = 0;
    std::vector<QString> Marks;
    qint32 FreeCount = 0;

    void CountFree();
    bool SharesMark(const VarItemStruct &other) const;
    // The choices of the row under the active marks of mask: the
    // alternatives carrying an active mark (0 when it would need two active
    // groups), or FreeCount + 1 when it carries none.
    qint32 CountChoices(quint32 mask, const std::vector<QString> &marks) const;
    // Sets Choice from the running number n (consumes this row's digit).
    void Decode(quint32 mask, const std::vector<QString> &marks, qint32 &n);
    QString CodeText(const QString &prefix) const;
};

struct FilterSet {
    quint32 Mask = 0;
    qint32 Count = 0;
};

// Rows that must be combined together because they share group marks.
struct ComplexVarItemStruct {
    // Marks of one cluster are bits of a 32-bit mask.
    static constexpr int MaxMarks = 30;

    std::vector<VarItemStruct> Items;
    qint32 Index = 0;
    qint32 Count = 0;
    std::vector<QString> ClusterMarks;
    std::vector<FilterSet> Filters;

    bool Touches(const VarItemStruct &row) const;
    // False when the cluster cannot be counted in the model's range (more
    // than MaxMarks marks, or a count beyond int32).
    bool CountCombinations();
    void Decode();
    QString CodeText(const QString &prefix) const;
};

using ClusterList = std::vector<ComplexVarItemStruct>;

// Splits the rows into clusters (consumes the list). False when a cluster
// is beyond the model's range; the clusters are then incomplete.
bool BuildClusters(ClusterList &clusters, std::vector<VarItemStruct> &rows);
// Advances the mixed-radix counter; the pass ends when position equals the
// cluster count (every Index is then 0 again).
void NextCombination(ClusterList &clusters, int count, int &position);
// Decodes every cluster and joins their codes.
QString ClustersCodeText(const QString &prefix, ClusterList &clusters);

// The rows of the dialog as the combination model sees them.
std::vector<VarItemStruct> StructureVarItems(const std::vector<OptimiserPanelItem> &rows);
std::vector<VarItemStruct> SystemVarItems(const std::vector<OptimiserSystemItem> &rows);

// The limits of the search: a value that is not positive means no limit.
struct OptimiserLimits {
    float MaxInvestment = 0; // million Ft
    float MaxPayback = 0;    // years
    float MaxIndicator = 0;  // % of the requirement
};

// How the search reports its progress: Start with the number of
// combinations (only when there is more than one), Step after each
// combination with the examined and the kept count; Step answers false to
// stop (the Cancel button).
struct OptimiserProgress {
    std::function<void(qint64 combinations)> Start;
    std::function<bool(int examined, int stored)> Step;
    std::function<void()> Finish;
};

// A system as it works in the building: the building's copy, calculated as
// the search calculates its unchanged building (through its first
// certification unit under the 2023 rules, else through the building's own
// calculation), with the system in place of the building's own system at
// row, or of its first own system of the same kind when row is -1 (beside
// its systems when it has none). The copy's system comes back with the
// figures that calculation gave it, so every window that shows a system's
// energy of that building shows the same figure; null when the building has
// no such place for it.
std::unique_ptr<TEnergyItem> SystemInBuilding(const TEnergyItem &system, const Building &building,
                                              const OptimiserCalcEnvironment &env, int row = -1);

// The same for many systems of one building: the climate, the project's
// buildings and the building's copy with its rooms' figures are prepared
// once, and each system is placed in a copy of that.
class SystemsInBuilding {
public:
    SystemsInBuilding(const Building &building, const OptimiserCalcEnvironment &env);
    ~SystemsInBuilding();
    SystemsInBuilding(const SystemsInBuilding &) = delete;
    SystemsInBuilding &operator=(const SystemsInBuilding &) = delete;

    std::unique_ptr<TEnergyItem> Place(const TEnergyItem &system, int row = -1) const;

private:
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
};

// The cost-optimal search over the dialog's rows. It never changes the
// building it is given: every variant is a copy.
class OptimiserSearch {
public:
    static constexpr int MaxResults = 5000;

    OptimiserSearch(const Building &building, const OptimiserCalcEnvironment &env,
                    const std::vector<OptimiserPanelItem> &rows, const std::vector<OptimiserSystemItem> &systems);

    std::array<float, 20> Rates{};
    bool Discounting = false;
    OptimiserLimits Limits;
    bool KeepOriginal = false;
    OptimiserProgress Progress;

    std::vector<TBuildingVariation> Results;
    TBuildingVariation Base;
    bool HasBase = false;
    // Why the search could not run (a cluster beyond the model); empty when
    // it ran.
    QString Problem;
    // Combinations examined by the last run; set on a cancel.
    int Examined = 0;
    bool Cancelled = false;
    // Some variant's unit could not be calculated in full (climate or room
    // data missing): its figures are incomplete.
    bool Incomplete = false;

    // Sets the rates and whether discounting is used (any non-zero rate).
    void SetRates(const std::array<float, 20> &rates);
    // The number of combinations of structures times systems (1: nothing to
    // combine); -1 beyond the model's range.
    qint64 CountCombinations() const;
    // True when any variant is kept.
    bool Run();
    bool PassesLimits(const TBuildingVariation &v) const;

private:
    bool MayContinue() const;
    bool StepDone(int examined);
    void SearchSystems(ClusterList &clusters, const TBuildingVariation &v, const std::vector<Building> *parts);
    void Calculate(TBuildingVariation &v, const std::vector<Building> *parts, PartSystemList *partSystems);
    // A variant's copy of the building builds its zone information from the
    // buildings read once.
    void PrepareCopy(Building &copy) const;

    const Building &m_building;
    OptimiserCalcEnvironment m_env;
    const std::vector<OptimiserPanelItem> &m_rows;
    const std::vector<OptimiserSystemItem> &m_systems;
    BuildingTree m_buildings;
    bool m_stop = false;
};
