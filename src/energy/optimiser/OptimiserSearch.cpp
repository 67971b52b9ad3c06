// The cost-optimal search: the combination model of group marks and
// clusters, and the enumeration of every admissible variant.

#include "OptimiserSearch.h"

#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "OptimiserSetup.h"
#include "climate/ClimateContext.h"
#include "energy/systems/BuildingSystemBridge.h"

#include "core/DebugFlags.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/RoomCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <limits>

namespace {

// Value of Norm() from which the unit-based calculation applies. From here on Run loads the
// building tree, prepares the room items for the variants and checks the first unit for figures;
// below it these steps are skipped.
constexpr qint16 SearchZoneRules = 8;

// Number of combinations over independent clusters; an empty list gives 1, the unchanged state
// alone. Returns -1 as soon as the product leaves the qint32 range. Because of that test both
// factors stay within 32 bits, so the 64-bit multiplication cannot overflow.
qint64 ProductOf(const ClusterList &clusters)
{
    qint64 product = 1;
    for (const ComplexVarItemStruct &c : clusters) {
        product *= c.Count;
        if (product > std::numeric_limits<qint32>::max())
            return -1;
    }
    return product;
}

} // namespace

// ---- rows ------------------------------------------------------------------

void VarItemStruct::CountFree()
{
    // Counts the alternatives without a group mark. It has to run after Marks is filled and before
    // BuildClusters, which sorts the rows by this number.
    FreeCount = 0;
    for (const QString &m : Marks)
        if (m.isEmpty())
            ++FreeCount;
}

bool VarItemStruct::SharesMark(const VarItemStruct &other) const
{
    // Empty marks are skipped, so two rows are not tied together merely because both have unmarked
    // alternatives.
    for (const QString &m : Marks)
        if (!m.isEmpty())
            for (const QString &o : other.Marks)
                if (m == o)
                    return true;
    return false;
}

// Number of states the row can take when exactly the groups in mask are active. Bit j stands for
// marks[j]. A row with marks A, A, B gives 2 for {A}, 1 for {B} and 0 for {A, B}, which rules that
// subset out.
qint32 VarItemStruct::CountChoices(quint32 mask, const std::vector<QString> &marks) const
{
    bool matched = false;
    qint32 count = 0;
    for (size_t j = 0; j < marks.size(); ++j) {
        if (!(mask & (1u << j)))
            continue;
        bool found = false;
        for (const QString &m : Marks) {
            if (m != marks[j])
                continue;
            if (!found) {
                // A row cannot take alternatives of two active groups.
                if (matched)
                    return 0;
                found = true;
            }
            ++count;
        }
        if (found)
            matched = true;
    }
    // A row that has an alternative of the active group must take one of them, so "unchanged" is
    // not counted. A row outside all active groups may stay unchanged or take an unmarked
    // alternative, hence the + 1.
    return count > 0 ? count : FreeCount + 1;
}

// Takes this row's digit out of n and turns it into Choice (0 unchanged, otherwise the alternative
// counted from 1). n is a mixed-radix number shared by the rows of the cluster: each row uses n %
// k and leaves n / k for the next, so the rows must be visited in one fixed order. k has to agree
// with CountChoices, or numbers and combinations no longer match.
void VarItemStruct::Decode(quint32 mask, const std::vector<QString> &marks, qint32 &n)
{
    qint32 k = 0;
    int last = -1;
    for (size_t j = 0; j < marks.size(); ++j) {
        if (!(mask & (1u << j)))
            continue;
        for (const QString &m : Marks)
            if (m == marks[j]) {
                ++k;
                last = int(j);
            }
    }
    if (k == 0)
        k = FreeCount + 1;
    qint32 digit = 0;
    // With a single possible state the row uses up no digit, and n passes on unchanged.
    if (k > 1) {
        digit = n % k;
        n = n / k;
    }
    if (last < 0 && (n == 0 || FreeCount == 0)) {
        Choice = 0;
        return;
    }
    // CountChoices has refused subsets with two active groups for one row, so the k matches all
    // carry this one mark and digit is below their number. The loop then picks the digit-th
    // alternative bearing it.
    const QString wanted = last >= 0 ? marks[size_t(last)] : QString();
    qint32 seen = 0;
    for (size_t a = 0; a < Marks.size(); ++a) {
        if (Marks[a] != wanted)
            continue;
        if (seen == digit) {
            Choice = qint32(a) + 1;
            return;
        }
        ++seen;
    }
    Choice = qint32(Marks.size()) + 1;
}

QString VarItemStruct::CodeText(const QString &prefix) const
{
    if (Choice == 0)
        return {};
    // RowIndex is counted from 0 and gets the + 1; Choice already counts from 1. Row index 2 with
    // Choice 1 and prefix P gives P(3,1).
    return prefix + QLatin1Char('(') + QString::number(RowIndex + 1) + QLatin1Char(',') + QString::number(Choice) +
           QLatin1Char(')');
}

// ---- clusters ----------------------------------------------------------------

bool ComplexVarItemStruct::Touches(const VarItemStruct &row) const
{
    for (const VarItemStruct &item : Items)
        if (item.SharesMark(row))
            return true;
    return false;
}

// Numbers the admissible states of the cluster and stores one filter per usable subset of groups.
// Example: rows with marks (A, A, B) and (A, B) give the filters {0, 1}, {A, 2} and {B, 1}, while
// {A, B} is left out, so Count is 4. Returns false with Count 0 when there are too many marks or
// states.
bool ComplexVarItemStruct::CountCombinations()
{
    Filters.clear();
    ClusterMarks.clear();
    // A lone row has nothing to be coordinated with: each alternative plus the unchanged state is
    // one number, and Decode needs no filters.
    if (Items.size() == 1) {
        Count = Items[0].VariationCount + 1;
        return true;
    }
    for (const VarItemStruct &row : Items)
        for (const QString &m : row.Marks)
            if (!m.isEmpty() && std::find(ClusterMarks.begin(), ClusterMarks.end(), m) == ClusterMarks.end())
                ClusterMarks.push_back(m);
    // Every subset of the marks is tried and held as bits of a quint32, so the work doubles with
    // each further mark.
    if (ClusterMarks.size() > size_t(MaxMarks)) {
        Count = 0;
        return false;
    }
    // The subset with no active group. BuildClusters puts only rows without unmarked alternatives
    // into a cluster of several rows, so there this is 1, the state with all rows unchanged. It
    // has to be the first filter because Index 0 means unchanged.
    qint64 base = 1;
    for (const VarItemStruct &row : Items)
        base *= row.FreeCount + 1;
    Filters.push_back({0, qint32(base)});
    qint64 total = base;
    const quint32 masks = 1u << ClusterMarks.size();
    for (quint32 mask = 1; mask < masks; ++mask) {
        qint64 count = 1;
        for (const VarItemStruct &row : Items) {
            if (count <= 0)
                break;
            count *= row.CountChoices(mask, ClusterMarks);
            // Tested after each factor, so the next product still fits into 64 bits and the
            // narrowing to qint32 below loses nothing.
            if (count > std::numeric_limits<qint32>::max()) {
                Count = 0;
                return false;
            }
        }
        // Subsets that some row cannot satisfy get no filter, so Decode never meets them.
        if (count > 0) {
            Filters.push_back({mask, qint32(count)});
            total += count;
            if (total > std::numeric_limits<qint32>::max()) {
                Count = 0;
                return false;
            }
        }
    }
    Count = qint32(total);
    return true;
}

// Turns Index into a Choice for each row. With the filters {0, 1}, {A, 2}, {B, 1} and rows (A, A,
// B) and (A, B), Index 2 passes the first filter as n = 1 and falls into {A}; the first row takes
// its second alternative, the second row its first. Index 3 leaves n = 0 for {B}, giving choices 3
// and 2.
void ComplexVarItemStruct::Decode()
{
    if (Index == 0 || Items.size() == 1) {
        for (VarItemStruct &row : Items)
            row.Choice = Index;
        return;
    }
    qint32 n = Index;
    quint32 mask = 0;
    // The filters lie one after another on the number line, so the count of each one passed over
    // is subtracted. Their order must stay as CountCombinations stored it.
    for (const FilterSet &f : Filters) {
        if (n < f.Count) {
            mask = f.Mask;
            break;
        }
        n -= f.Count;
    }
    for (VarItemStruct &row : Items)
        row.Decode(mask, ClusterMarks, n);
}

QString ComplexVarItemStruct::CodeText(const QString &prefix) const
{
    QStringList parts;
    for (const VarItemStruct &row : Items) {
        const QString t = row.CodeText(prefix);
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QLatin1Char(';'));
}

// Splits the rows into clusters that can be varied independently, and empties rows while doing so.
// The result is false when a cluster has too many combinations; the clusters are then not fit for
// enumeration.
bool BuildClusters(ClusterList &clusters, std::vector<VarItemStruct> &rows)
{
    bool ok = true;
    // A row with at least one unmarked alternative becomes a cluster of its own, in which all its
    // alternatives are counted regardless of marks. Going backwards keeps the indices still to be
    // visited valid after an erase.
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].FreeCount <= 0)
            continue;
        ComplexVarItemStruct c;
        c.Items.push_back(rows[i]);
        c.Count = rows[i].VariationCount + 1;
        clusters.push_back(std::move(c));
        rows.erase(rows.begin() + qsizetype(i));
    }
    while (!rows.empty()) {
        ComplexVarItemStruct c;
        c.Items.push_back(rows.back());
        rows.pop_back();
        bool moved = true;
        // Repeats until no row joins, since a new member can bring in marks that link rows already
        // passed over. With {A, B}, {A} and a start row {B}, the pass skips {A}, takes {A, B}, and
        // only the next pass finds {A}.
        while (moved) {
            moved = false;
            for (size_t i = rows.size(); i-- > 0;) {
                if (!c.Touches(rows[i]))
                    continue;
                c.Items.push_back(rows[i]);
                rows.erase(rows.begin() + qsizetype(i));
                moved = true;
            }
        }
        // CountCombinations stands on the left so that it also runs for the clusters after a
        // failed one.
        ok = c.CountCombinations() && ok;
        clusters.push_back(std::move(c));
    }
    return ok;
}

// Steps the clusters like the digits of a counter, the first one fastest. With counts 2 and 2 the
// order is (0,0), (1,0), (0,1), (1,1). position is 0 after each step and becomes count when all
// are through. By then every Index is 0 again, which lets SearchSystems run over the same clusters
// for the next structure combination.
void NextCombination(ClusterList &clusters, int count, int &position)
{
    if (position >= count)
        return;
    if (++clusters[size_t(position)].Index < clusters[size_t(position)].Count)
        return;
    for (int i = 0; i <= position; ++i)
        clusters[size_t(i)].Index = 0;
    ++position;
    while (position < count) {
        if (++clusters[size_t(position)].Index < clusters[size_t(position)].Count)
            break;
        clusters[size_t(position)].Index = 0;
        ++position;
    }
    if (position < count)
        position = 0;
}

// Besides building the text this decodes each cluster, which is what sets the Choice of its rows.
// The searches read Choice right afterwards, so the call is needed for each combination even where
// the text is not.
QString ClustersCodeText(const QString &prefix, ClusterList &clusters)
{
    QStringList parts;
    for (ComplexVarItemStruct &c : clusters) {
        c.Decode();
        const QString t = c.CodeText(prefix);
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QLatin1Char(';'));
}

std::vector<VarItemStruct> StructureVarItems(const std::vector<OptimiserPanelItem> &rows)
{
    std::vector<VarItemStruct> items;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows without alternatives drop out. RowIndex keeps the position in the full list, since
        // both the codes and the later lookup of the row rely on it.
        if (rows[i].Variations.empty())
            continue;
        VarItemStruct v;
        v.VariationCount = qint32(rows[i].Variations.size());
        v.RowIndex = qint32(i);
        for (const PanelVariation &p : rows[i].Variations)
            v.Marks.push_back(p.GroupMark);
        v.CountFree();
        items.push_back(std::move(v));
    }
    return items;
}

std::vector<VarItemStruct> SystemVarItems(const std::vector<OptimiserSystemItem> &rows)
{
    std::vector<VarItemStruct> items;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].GetVariationCount() == 0)
            continue;
        VarItemStruct v;
        v.VariationCount = rows[i].GetVariationCount();
        v.RowIndex = qint32(i);
        // GroupMarks runs parallel to the alternatives, so a position in Marks is also the index
        // for GetVariation, Prices and RegulationModes.
        v.Marks = rows[i].GroupMarks;
        v.CountFree();
        items.push_back(std::move(v));
    }
    return items;
}

// ---- the search ----------------------------------------------------------------

OptimiserSearch::OptimiserSearch(const Building &building, const OptimiserCalcEnvironment &env,
                                 const std::vector<OptimiserPanelItem> &rows,
                                 const std::vector<OptimiserSystemItem> &systems)
    : m_building(building), m_env(env), m_rows(rows), m_systems(systems)
{
}

// Rates that are all zero leave Discounting off, and the variants are then calculated with a null
// rates pointer.
void OptimiserSearch::SetRates(const std::array<float, 20> &rates)
{
    Rates = rates;
    Discounting = false;
    for (float r : rates)
        if (r != 0)
            Discounting = true;
}

// Size of the search without calculating anything, the unchanged building included; -1 when it is
// beyond the qint32 range. Each factor is within 32 bits, so a * b can be formed in 64 bits before
// the test.
qint64 OptimiserSearch::CountCombinations() const
{
    ClusterList structures, systems;
    std::vector<VarItemStruct> s = StructureVarItems(m_rows), g = SystemVarItems(m_systems);
    if (!BuildClusters(structures, s) || !BuildClusters(systems, g))
        return -1;
    const qint64 a = ProductOf(structures), b = ProductOf(systems);
    if (a < 0 || b < 0 || a * b > std::numeric_limits<qint32>::max())
        return -1;
    return a * b;
}

bool OptimiserSearch::MayContinue() const
{
    return !m_stop && Results.size() < size_t(MaxResults);
}

// Adds to the progress and asks the callback whether to go on. A refusal sets m_stop, which also
// ends the enclosing loop over the structures through MayContinue.
bool OptimiserSearch::StepDone(int examined)
{
    Examined += examined;
    if (m_stop)
        return false;
    if (Progress.Step && !Progress.Step(Examined, int(Results.size()))) {
        m_stop = true;
        Cancelled = true;
    }
    return !m_stop;
}

bool OptimiserSearch::PassesLimits(const TBuildingVariation &v) const
{
    // The first variant is the unchanged building. It must get through whatever the limits say,
    // because Run takes it from the front of Results as the base.
    if (Results.empty())
        return true;
    // The limit is entered in millions: 0.5 allows an investment of up to 500000. For each of the
    // three limits zero means no limit, and a value equal to the limit still passes.
    if (Limits.MaxInvestment > 0 && Limits.MaxInvestment * 1000000.0f < v.Investment)
        return false;
    if (Limits.MaxPayback > 0 && (v.NoPayback || Limits.MaxPayback < v.Payback))
        return false;
    float percent = 0;
    // Without a positive requirement IndicatorPercent returns false, and the variant is not judged
    // by this limit.
    if (Limits.MaxIndicator > 0 && v.IndicatorPercent(m_env, percent) && Limits.MaxIndicator < percent)
        return false;
    return true;
}

// Incomplete is only ever set here, never cleared, so one variant that could not be fully
// calculated marks the whole run.
void OptimiserSearch::Calculate(TBuildingVariation &v, const std::vector<Building> *parts,
                                PartSystemList *partSystems)
{
    if (!v.Calculate(m_env, parts, partSystems, Base.WorkBuilding, Discounting ? Rates.data() : nullptr,
                     Discounting ? int(Rates.size()) : 0))
        Incomplete = true;
}

void OptimiserSearch::PrepareCopy(Building &copy) const
{
    if (m_env.Buildings)
        copy.EnsureZoneInfo(m_env.Context.Project, m_env.Buildings);
}

namespace {

// Works out the sums of a structure variant over the building's boundaries.
void ApplyVariationSums(Building &building, TDataModuleForm &project, OptimiserPanelItem &row, int index,
                        const TProjektOptions *options)
{
    const RoomSunPower sun(options);
    const BoundaryCalcContext context{options, &sun, nullptr};
    building.CalcOptimiserPanelVariation(project, row, index, context);
}

} // namespace

// Calculates the unchanged building, then every structure combination, and for each of these every
// system combination. False with Problem set means too many combinations or missing figures; false
// with an empty Problem means there was nothing to combine or no result was left.
bool OptimiserSearch::Run()
{
    Results.clear();
    HasBase = false;
    Problem.clear();
    Examined = 0;
    Cancelled = false;
    Incomplete = false;
    m_stop = false;

    ClusterList structures, systems;
    std::vector<VarItemStruct> s = StructureVarItems(m_rows), g = SystemVarItems(m_systems);
    const bool counted = BuildClusters(structures, s) && BuildClusters(systems, g);
    const qint64 a = ProductOf(structures), b = ProductOf(systems);
    // counted has to be tested as well as the products: a failed cluster has Count 0, which makes
    // a product of 0 and not -1, and the systems are not clustered at all once the structures have
    // failed.
    if (!counted || a < 0 || b < 0 || a * b > std::numeric_limits<qint32>::max()) {
        Problem = Languages().TextOrKey(QStringLiteral("IDS_OPTIMISERTOOMANY"));
        return false;
    }
    const qint64 total = a * b;
    // Only the unchanged state exists, so there is no alternative to compare.
    if (total == 1)
        return false;

    TDataModuleForm *project = m_env.Context.Project;
    const TProjektOptions *options = m_env.Context.ProjektOptions;
    const bool zoneRules = m_env.Norm() >= SearchZoneRules;
    m_buildings = project && zoneRules ? LoadBuildingTree(*project) : BuildingTree();
    // m_env points into the member m_buildings, so the tree must not be replaced while variants
    // are being calculated.
    m_env.Buildings = project && zoneRules ? &m_buildings : nullptr;

    // The savings are counted against the unchanged building, worked out
    // here on a copy the same way as every variant.
    Base = TBuildingVariation();
    Base.WorkBuilding = m_building;
    PrepareCopy(Base.WorkBuilding);
    if (zoneRules && project)
        Base.WorkBuilding.CalcEPBD2023RoomItemsForOptimiser(*project, m_rows, {}, options);
    // The base is compared with itself and without rates; this call is for its own figures.
    if (!Base.Calculate(m_env, nullptr, &Base.WorkBuilding.PartSystems[0], Base.WorkBuilding, nullptr, 0))
        Incomplete = true;
    // A unit whose system lacks a choice its dialog asks for has no figures
    // to compare against: no variant is worked out, and the message names
    // the system and the choice.
    if (zoneRules && !Base.WorkBuilding.ETZones.isEmpty())
        if (const TETZone *unit = ETZoneRecord(Base.WorkBuilding, 0); unit && !unit->HasFigures(0)) {
            Problem = unit->GapLines([](const QString &f, const QList<FormatArg> &a) { return DisplayFormat(f, a); })
                          .join(QLatin1Char('\n'));
            return false;
        }
    const TBuildingVariation unchanged = Base;

    // All early returns lie before this point, so each Start is matched by the Finish below, also
    // after a cancel.
    if (Progress.Start)
        Progress.Start(total);

    // parts, partRows and v.Corrections run parallel, with index p meaning the same part building
    // in all three.
    std::vector<Building> parts;
    std::vector<std::vector<OptimiserPanelItem>> partRows;
    if (!structures.empty()) {
        const int count = int(structures.size());
        int position = 0;
        while (position < count) {
            if (!MayContinue())
                break;
            TBuildingVariation v = unchanged;
            // Sets the Choice values that the loop over the clusters below reads.
            v.Code = ClustersCodeText(QStringLiteral("P"), structures);
            v.Investment = 0;
            v.Corrections.clear();
            v.ZoneValues = TETZoneOptimiserValues();
            v.AppliedMarks.clear();
            PrepareCopy(v.WorkBuilding);
            TBuildingVariationCorrection c;
            parts.clear();
            partRows.clear();
            if (project) {
                // The parts are loaded anew for each combination, because the corrections further
                // down change them.
                for (const Reference &ref : m_building.PartRefs) {
                    if (!project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
                        continue;
                    Building part(options);
                    part.SetNameAndID(ref.Name, project->CurrentItemID());
                    if (!part.LoadFromRecord(*project))
                        continue;
                    part.Calculate(m_env.Context, true, false, nullptr, &v.WorkBuilding.PartSystems[0]);
                    // Comes after both skips, so a part that is not found or cannot be loaded
                    // leaves no gap in the parallel lists.
                    v.Corrections.emplace_back();
                    std::vector<OptimiserPanelItem> rowsOfPart;
                    // The part's rows are merged by name exactly when the dialog's rows are, so
                    // that Matches compares rows formed in the same way.
                    part.CollectOptimiserPanels(*project, rowsOfPart, options,
                                                !m_rows.empty() && m_rows.front().MergedByName);
                    for (const OptimiserPanelItem &r : m_rows) {
                        if (r.Variations.empty())
                            continue;
                        for (OptimiserPanelItem &pr : rowsOfPart) {
                            if (!pr.Matches(r))
                                continue;
                            // The alternatives are appended in the dialog row's order, since
                            // AddRowCorrection later addresses them in the part's row by the
                            // dialog row's index. The sums are worked out anew with the part's own
                            // boundaries.
                            for (const PanelVariation &alt : r.Variations) {
                                pr.AppendVariationCopy(alt);
                                ApplyVariationSums(part, *project, pr, int(pr.Variations.size()) - 1, options);
                            }
                            break;
                        }
                    }
                    parts.push_back(std::move(part));
                    partRows.push_back(std::move(rowsOfPart));
                }
            }
            std::vector<std::pair<int, int>> applied;
            for (const ComplexVarItemStruct &cluster : structures)
                for (const VarItemStruct &row : cluster.Items) {
                    if (row.Choice <= 0)
                        continue;
                    // Choice counts from 1 and 0 means unchanged, so the index of the alternative
                    // is one less.
                    const int r = row.RowIndex, alt = row.Choice - 1;
                    const OptimiserPanelItem &dialogRow = m_rows[size_t(r)];
                    const PanelVariation *variation = dialogRow.GetVariation(alt);
                    if (!variation)
                        continue;
                    applied.emplace_back(r, alt);
                    AddRowCorrection(dialogRow, alt, c);
                    v.Investment += variation->Investment;
                    for (size_t p = 0; p < partRows.size(); ++p)
                        for (const OptimiserPanelItem &pr : partRows[p])
                            if (pr.Matches(dialogRow)) {
                                AddRowCorrection(pr, alt, v.Corrections[p]);
                                break;
                            }
                    // If several chosen alternatives change the air change, the last one in
                    // cluster order stands.
                    if (variation->ChangesAirChange)
                        v.ZoneValues.AirChange = variation->AirChangeFactors[0];
                }
            if (zoneRules && project)
                v.WorkBuilding.CalcEPBD2023RoomItemsForOptimiser(*project, m_rows, applied, options);
            v.WorkBuilding.ApplyVariationCorrection(c);
            // The parts must be corrected and recalculated before the variant itself, whose
            // calculation is handed the finished list.
            for (size_t p = 0; p < parts.size(); ++p) {
                parts[p].ApplyVariationCorrection(v.Corrections[p]);
                parts[p].Calculate(m_env.Context, false, false, nullptr, &v.WorkBuilding.PartSystems[0]);
            }
            const std::vector<Building> *partList = parts.empty() ? nullptr : &parts;
            Calculate(v, partList, &v.WorkBuilding.PartSystems[0]);
            if (PassesLimits(v))
                Results.push_back(v);
            // Runs all system combinations on top of this structure combination. v already
            // contains the corrections, so they are not applied again there.
            SearchSystems(systems, v, partList);
            NextCombination(structures, count, position);
            if (!StepDone(1))
                break;
        }
    } else {
        // Without structure alternatives there is one starting variant, the unchanged building,
        // and only the systems are varied.
        TBuildingVariation v = unchanged;
        v.Code.clear();
        v.Investment = 0;
        PrepareCopy(v.WorkBuilding);
        v.WorkBuilding.ApplyVariationCorrection(TBuildingVariationCorrection());
        Calculate(v, nullptr, &v.WorkBuilding.PartSystems[0]);
        if (PassesLimits(v))
            Results.push_back(v);
        SearchSystems(systems, v, nullptr);
    }

    // The front entry is the unchanged building as calculated by the search itself. If it is
    // removed and no other variant passed the limits, Run returns false although HasBase is set.
    if (!Results.empty()) {
        Base = Results.front();
        HasBase = true;
        if (!KeepOriginal)
            Results.erase(Results.begin());
    }
    if (Progress.Finish)
        Progress.Finish();
    if (IsDebugFlagSet(QStringLiteral("Optimum"))) {
        const QString category = QStringLiteral("Optimum");
        for (size_t i = 0; i < m_rows.size(); ++i) {
            WriteDebugLog(QString::number(i) + QStringLiteral(" OptimiserPanelItem: ") + m_rows[i].Name, category);
            for (size_t j = 0; j < m_rows[i].Variations.size(); ++j)
                WriteDebugLog(QStringLiteral(" ") + QString::number(j) + QStringLiteral(" PanelVariation: ") +
                                  m_rows[i].Variations[j].Structure.GetName(),
                              category);
        }
    }
    return !Results.empty();
}

// Tries every system combination on copies of v. Expects the Index of each cluster to be 0 on
// entry; an empty list does nothing.
void OptimiserSearch::SearchSystems(ClusterList &clusters, const TBuildingVariation &v,
                                    const std::vector<Building> *parts)
{
    const int count = int(clusters.size());
    int position = 0;
    while (position < count) {
        if (!MayContinue())
            break;
        const QString text = ClustersCodeText(QStringLiteral("G"), clusters);
        bool applied = false;
        for (const ComplexVarItemStruct &cluster : clusters)
            for (const VarItemStruct &row : cluster.Items)
                applied = applied || row.Choice > 0;
        // The combination without any system change is v itself, which the caller has already
        // calculated and stored.
        if (applied) {
            // A fresh copy each time, so systems placed for one combination do not carry over into
            // the next.
            TBuildingVariation w = v;
            PrepareCopy(w.WorkBuilding);
            // Gives codes such as P(1,2);G(1,1), or G(1,1) alone when no structure was changed.
            if (!text.isEmpty())
                w.Code += (w.Code.isEmpty() ? QString() : QStringLiteral(";")) + text;
            for (const ComplexVarItemStruct &cluster : clusters)
                for (const VarItemStruct &row : cluster.Items) {
                    if (row.Choice <= 0)
                        continue;
                    const OptimiserSystemItem &systemRow = m_systems[size_t(row.RowIndex)];
                    const int alt = row.Choice - 1;
                    const TEnergyItem *variation = systemRow.GetVariation(alt);
                    if (!variation)
                        continue;
                    // The rows are numbered as the building lists its
                    // systems: its own first, then those taken over.
                    if (BuildingSystem *target = w.WorkBuilding.GetSystem(qint16(row.RowIndex), 0)) {
                        const EnergyBuildingSystem settings(CloneEnergyItem(*variation, m_env.Context), m_env.Context);
                        target->AssignSystemData(settings);
                    }
                    w.Investment += systemRow.Prices[size_t(alt)];
                    w.AddMark(systemRow.GroupMarks[size_t(alt)]);
                    // The mode's bits are the zone's (1 heating control,
                    // 2 cooling turned down): a cooling variant must not
                    // come out as heating control.
                    w.ZoneValues.Regulated = qint16(w.ZoneValues.Regulated | (systemRow.RegulationModes[size_t(alt)] & 3));
                }
            Calculate(w, parts, &w.WorkBuilding.PartSystems[0]);
            if (PassesLimits(w))
                Results.push_back(w);
        }
        NextCombination(clusters, count, position);
        // The unchanged combination counts 0 because the caller counts it. With 3 structure and 4
        // system combinations this makes 3 + 3 * 3 = 12, the total given to Progress.Start.
        if (!StepDone(applied ? 1 : 0))
            break;
    }
}

// Env can hold pointers to Climate and Buildings of this same object. It therefore lives on the
// heap behind m_prepared and must not be copied or moved once they are set.
struct SystemsInBuilding::Prepared {
    OptimiserCalcEnvironment Env;
    std::unique_ptr<TENISO52010ZoneClimate> Climate;
    BuildingTree Buildings;
    Building Work;
};

// Does the work that is the same for every system once, so that Place can be called repeatedly. A
// climate or building tree already given in env is used as it is; otherwise the object creates and
// owns one.
SystemsInBuilding::SystemsInBuilding(const Building &building, const OptimiserCalcEnvironment &env)
    : m_prepared(std::make_unique<Prepared>(Prepared{env, nullptr, {}, building}))
{
    Prepared &p = *m_prepared;
    TDataModuleForm *project = env.Context.Project;
    const TProjektOptions *options = env.Context.ProjektOptions;
    const bool zoneRules = env.Norm() >= SearchZoneRules;
    // The unit calculates with the program's climate, as the search does.
    if (zoneRules && !p.Env.Climate) {
        p.Climate = std::make_unique<TENISO52010ZoneClimate>(ProgramClimate().Sun(), options);
        p.Env.Climate = p.Climate.get();
        p.Env.Calculator = &ProgramClimate().Sun();
    }
    if (project && zoneRules && !p.Env.Buildings) {
        p.Buildings = LoadBuildingTree(*project);
        p.Env.Buildings = &p.Buildings;
    }
    if (p.Env.Buildings)
        p.Work.EnsureZoneInfo(project, p.Env.Buildings);
    if (zoneRules && project)
        p.Work.CalcEPBD2023RoomItemsForOptimiser(*project, {}, {}, options);
}

// Defined here because the unique_ptr can delete Prepared only where the type is complete.
SystemsInBuilding::~SystemsInBuilding() = default;

// Calculates the system in the place of an existing one and returns a copy of the calculated item.
// A negative row looks for the building's first own system of the same Kind and, if there is none,
// adds the system to its own ones. A given row must hold a system of that Kind, otherwise the
// result is null.
std::unique_ptr<TEnergyItem> SystemsInBuilding::Place(const TEnergyItem &system, int row) const
{
    const Prepared &p = *m_prepared;
    const OptimiserCalcEnvironment &env = p.Env;
    TBuildingVariation v;
    // Works on a copy, so the prepared building stays unchanged for the next call.
    v.WorkBuilding = p.Work;
    Building &work = v.WorkBuilding;
    const int count = work.GetSystemCount(0);
    int target = row;
    for (int i = 0; target < 0 && i < count; ++i) {
        qint32 owner = NoID;
        const TEnergyItem *item = EnergyItemOf(work.GetSystem(qint16(i), 0, &owner));
        // An owner other than NoID marks a system taken over from a part building; those are not
        // replaced by the automatic choice.
        if (owner == NoID && item && item->Kind == system.Kind)
            target = i;
    }
    const EnergyBuildingSystem settings(CloneEnergyItem(system, env.Context), env.Context);
    if (target >= 0) {
        BuildingSystem *place = work.GetSystem(qint16(target), 0);
        if (!place || !EnergyItemOf(place) || EnergyItemOf(place)->Kind != system.Kind)
            return nullptr;
        place->AssignSystemData(settings);
    } else {
        work.Systems[0].append(std::make_unique<EnergyBuildingSystem>(CloneEnergyItem(system, env.Context), env.Context));
        target = count;
    }
    v.Calculate(env, nullptr, &work.PartSystems[0], work, nullptr, 0);
    const TEnergyItem *calculated = EnergyItemOf(work.GetSystem(qint16(target), 0));
    // The item belongs to the local variant and goes with it, so the caller gets a clone of its
    // own.
    return calculated ? CloneEnergyItem(*calculated, env.Context) : nullptr;
}

// For a single system. The whole preparation is repeated on each call, so for several systems in
// one building keep a SystemsInBuilding and call Place on it.
std::unique_ptr<TEnergyItem> SystemInBuilding(const TEnergyItem &system, const Building &building,
                                              const OptimiserCalcEnvironment &env, int row)
{
    return SystemsInBuilding(building, env).Place(system, row);
}
