#pragma once

#include "HydraulicSizing.h"
#include "NetworkGraph.h"

#include <QHash>

#include <vector>

class TNetwork;
class TNetworkGraf;

// The hash the path trees' name tables use for an ID text.
size_t ConnectionNameHash(QStringView key);

// During a graph's build: the ID texts of an unplaced edge's two ends (or
// of a consumer's two names) and their hashes.
struct TGrafEdgeKeys {
    std::array<QString, 2> Keys;
    std::array<size_t, 2> Hashes = {0, 0};

    // The keys of two names: each as names are compared (NormalizeName,
    // folded with fold) and its hash.
    static TGrafEdgeKeys Of(const QString &name0, const QString &name1, bool fold);
};

// One path tree of a network graph: grown breadth first from a connection
// name through the sections and regulators whose connection names join, each
// node a connection name reached through exactly one edge from its parent.
// Node 0 is the root; parents always stand before their children.
class TNetworkTree {
public:
    QString RootName;
    LargePageVector<TGrafNode> Nodes;
    std::vector<TGrafRegulationValveItem> RegulationValves;
    std::vector<TGrafRegulationValveItem> KeptRegulationValves;

    const TGrafNode &GetNode(qint32 i) const { return Nodes[size_t(i)]; }
    TGrafNode &GetNode(qint32 i) { return Nodes[size_t(i)]; }
    qint32 GetNodeCount() const { return qint32(Nodes.size()); }
    // The element of node i's edge, null for the root and for a node whose
    // edge has none; while a calculation holds the elements, from there.
    THydraulic *EdgeHydraulic(const GraphItemList &items, qint32 i) const
    {
        return size_t(i) < m_edgeHydraulics.size() ? m_edgeHydraulics[size_t(i)]
                                                   : Nodes[size_t(i)].Edge.GetHydraulic(items);
    }
    // A calculation's passes reach the elements through one compact list
    // instead of through each item, built before them and dropped after
    // them; the items do not move while they live.
    void HoldEdgeHydraulics(const GraphItemList &items);
    void DropEdgeHydraulics() { m_edgeHydraulics.clear(); }
    // The node whose ID text is the key, -1 when none.
    qint32 FindNode(const QString &key) const;
    // The same for a key whose hash (ConnectionNameHash) is given.
    qint32 FindNode(QStringView key, size_t hash) const { return FindIndexed(key, hash); }
    // Asks early for what finding a key of the hash reads: step 0 the index
    // slot, step 1 the node that slot names, step 2 the node's ID text and
    // the node's first line, which hanging a consumer on it writes; each
    // step reads what the one before asked for.
    void PrefetchFind(size_t hash, int step) const;

    // Takes the edges it reaches out of the graph's unplaced ones; an edge
    // that reaches a node already in the tree closes a loop (kind 10, error
    // level 1).
    void Build(TNetworkGraf &graph, HydraulicCalcContext &context);
    // The nodes whose edge is a differential-pressure regulator (57), in
    // node order, as Build placed them.
    std::vector<qint32> RegulatorNodes;

    void SetMedium(const GraphItemList &items, const TMedium &medium, int mode);
    // Root 0, every other node its parent's pressure plus its element's
    // required pressure, after the element's loss step.
    void CalculatePressures(HydraulicCalcContext &context, int mode);
    // The same for node first and the nodes below it, without the loss step
    // (no other node's path holds first's element).
    void UpdatePressures(const GraphItemList &items, qint32 first, int mode);
    void ReportErrors(HydraulicCalcContext &context, const std::vector<int> &path, int treeNumber);
    void ResetPointLosses(const GraphItemList &items);
    bool OnSamePath(qint32 a, qint32 b) const;
    bool IsBelow(qint32 a, qint32 b) const { return OnSamePath(a, b) && Nodes[size_t(a)].Depth >= Nodes[size_t(b)].Depth; }
    void MarkCriticalPath(qint32 node);
    double GetWaterContent(const GraphItemList &items) const;
    void CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const;
    void FillNodeNames(QStringList &items) const;

    // The regulating valves in node order (so each before the valves below
    // it), each naming the nearest valve above it and the innermost
    // regulator whose node lies above it.
    void BuildRegulationValves(const GraphItemList &items, int treeNumber,
                               const std::vector<TGrafPressureDifferenceItem> &regulators);
    // Every connected consumer's end in this tree gets the innermost valve
    // at or above its node (none: -1).
    void AssignRegulationValves(LargePageVector<TGrafConsumer> &consumers, int treeNumber) const;
    // The first valve with neither a pending valve nor regulator above it;
    // -1 when none.
    qint32 FindReadyRegulationValve() const;
    void RemoveRegulationValve(qint32 id);
    void ReleaseRegulationValves(qint32 id, bool regulator);
    qint32 GetEnclosingRegulationValve(qint32 id) const;
    void KeepRegulationValves() { KeptRegulationValves = RegulationValves; }

    // The optimiser's queries.
    void ListGroupSections(const GraphItemList &items, LargePageVector<TGrafConsumerGroup> &groups, int treeNumber) const;
    float GetValveReserve(HydraulicCalcContext &context, const LargePageVector<TGrafConsumerGroup> &groups,
                          std::vector<qint32> &consumers, float initial, int mode) const;
    float SumValveReserves(HydraulicCalcContext &context, const LargePageVector<TGrafConsumerGroup> &groups,
                           const TGrafConsumerGroup &group, const std::vector<qint32> &enclosing, int mode) const;
    // With each consumer's kept values in the consumers' order, or null:
    // each consumer's inner diameter looked up.
    void FindNarrowings(const GraphItemList &items, int treeNumber, std::vector<TSectionOpt> &list,
                        const LargePageVector<TGrafConsumer> &consumers,
                        const std::vector<TGrafElementValues> *consumerValues) const;
    void OptimiseGroups(HydraulicCalcContext &context, TNetwork &network, int treeNumber, bool backward,
                        const OptimiserFactors &factors);

private:
    // Node of each ID text; names are unique within a tree. Open addressing
    // on the texts' hashes, which are kept, so that neither a lookup nor
    // growing the table reads a text whose hash differs, and the table holds
    // no copy of a text.
    struct IndexSlot {
        size_t Hash = 0;
        qint32 Node = -1;
    };
    std::vector<IndexSlot> m_index;
    size_t m_indexUsed = 0;
    void ClearIndex();
    // Room for count nodes without growing.
    void ReserveIndex(size_t count);
    // The node of the key (whose hash is given); an equal key's node is replaced.
    void IndexNode(QStringView key, size_t hash, qint32 node);
    qint32 FindIndexed(QStringView key, size_t hash) const;
    std::vector<THydraulic *> m_edgeHydraulics;
    // Whether Build folded the ID texts; if not, a node's ID text is its
    // name as NormalizeName(name, false) gives it.
    bool m_foldedIDs = false;
    qint32 AppendNode(TGrafNode node);

public:
    // One walk over the nodes for the elements' calculation: each edge takes
    // the medium as the mode's medium (as SetMedium gives it) and is reset;
    // the fittings at the points and their losses on the branches (the
    // consumers' elements reset before); each edge's own loss and its
    // node's pressure, root 0, as CalculatePressures gives them.
    void CalculateElements(TNetworkGraf &graph, HydraulicCalcContext &context, int treeNumber,
                           qint16 connectionSize, int mode, const TMedium &medium);
    // Whether a calculation holds the elements (HoldEdgeHydraulics).
    bool HoldsEdgeHydraulics() const { return !m_edgeHydraulics.empty(); }
    // A walk that only writes a field or two of each element asks for them
    // that many elements ahead.
    static constexpr size_t ElementWriteDistance = 8;

private:
    // What the passes after the elements' calculation read of each node's
    // element, as CalculateElements leaves it: neither the pipe nor the
    // valves' types and use modes change after it in a calculation. Filled
    // by CalculateElements while a calculation holds the elements, emptied
    // when the next one holds them, and read only while they are held.
    struct ElementValues {
        TGrafElementValues Pipe;
        // A section (not a regulator) for which HasRegulatingValve holds.
        bool RegulatingSection = false;
    };
    std::vector<ElementValues> m_elementValues;
    // Whether every node's values are held.
    bool ValuesHeld() const { return !m_edgeHydraulics.empty() && m_elementValues.size() == Nodes.size(); }
    // Node i's values; null when they are not held.
    const ElementValues *HeldValues(qint32 i) const
    {
        return ValuesHeld() && size_t(i) < m_elementValues.size() ? &m_elementValues[size_t(i)] : nullptr;
    }
};
