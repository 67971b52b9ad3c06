#pragma once

#include "HydraulicSizing.h"
#include "NetworkTree.h"

#include <QStringList>

#include <array>
#include <vector>

class THeatChanger;
class TNetwork;

// The graph of one network: built from the project's items by matching
// connection names, with its two path trees, its consumers hung between them,
// its regulators and the consumer groups its edges feed. Records name items
// by index into the calculation's graph item list (HydraulicCalcContext).
class TNetworkGraf {
public:
    // During the build: the sections and regulators not placed in a tree.
    LargePageVector<TGrafEdge> Edges;
    // During the build: the ID texts of Edges' ends, as the collection or
    // the trees' build made them (folded or not), one entry an edge.
    LargePageVector<TGrafEdgeKeys> EdgeKeys;
    bool EdgeKeysFolded = false;
    LargePageVector<TGrafConsumer> ConsumerRecords;
    // During the build: consumers none of whose names matched a node.
    std::vector<TGrafConsumer> UnconnectedConsumers;
    // During the build: points not placed on a node.
    std::vector<TGrafPoint> Points;
    std::vector<TGrafPressureDifferenceItem> PressureDifferences;
    std::array<TNetworkTree, 2> Trees;
    qint32 PressureLimiterCount = 0;
    LargePageVector<TGrafConsumerGroup> ConsumerGroups;
    // Which network of the calculation the records belong to (indices into
    // SubNetworks from the primary network down), for the checker's entries.
    std::vector<int> RecordPath;

    // The build from the project: false only when tree 0 reaches name 1.
    bool Build(HydraulicCalcContext &context, const QString &name0, const QString &name1,
               const QStringList &disabledNames, TNetwork &network, TNetwork *parent);
    // Destroys every loaded item of the calculation.
    static void Clear(HydraulicCalcContext &context);
    static bool IsDisabledConnectionName(const QString &name, const QStringList &disabledNames)
    {
        return disabledNames.contains(name);
    }

    void CollectEdges(HydraulicCalcContext &context, qint16 typeCode, const QStringList &disabledNames);
    void CollectConsumers(HydraulicCalcContext &context, qint16 typeCode, int mode);
    void CollectPoints(HydraulicCalcContext &context, const QStringList &disabledNames);

    qint32 GetConsumerCount() const { return qint32(ConsumerRecords.size()); }
    const TGrafConsumer &GetConsumer(qint32 i) const { return ConsumerRecords[size_t(i)]; }
    NetworkRecordRef ConsumerRecord(qint32 i) const;
    NetworkRecordRef NodeRecord(int tree, qint32 node, qint16 kind) const;

    // Flows and temperatures.
    // Reports the consumers whose medium differs from the network's and
    // feeds the rooms' radiators at its forward temperature (their entries
    // say what they give there); then hands the medium to the sections.
    // False when a radiator gives no heat at the network's temperatures:
    // its entry says why, and nothing of the calculation holds.
    bool CheckMedia(HydraulicCalcContext &context, TMedium &medium, int mode);
    qint32 SumFlows(HydraulicCalcContext &context, float &totalFlow, float &totalPower, int mode);
    double GetWaterContent(const GraphItemList &items) const;
    static THeatChanger *FindHeatChanger(const GraphItemList &items, qint32 group, const QString &name);
    void CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const;
    void FillNodeNames(QStringList &items) const;

    // Pressures.
    void AddPressureDifferenceItem(qint32 id, qint16 tree, qint32 node, qint32 otherNode);
    void ResetPointLosses(const GraphItemList &items);
    // The trees' elements in compact lists, and each consumer's with the
    // consumer, for a calculation's passes.
    void HoldEdgeHydraulics(const GraphItemList &items)
    {
        m_consumerValues.clear();
        for (TNetworkTree &tree : Trees)
            tree.HoldEdgeHydraulics(items);
        for (TGrafConsumer &c : ConsumerRecords)
            c.HeldHydraulic = c.LookUpHydraulic(items);
    }
    void DropEdgeHydraulics()
    {
        for (TNetworkTree &tree : Trees)
            tree.DropEdgeHydraulics();
        for (TGrafConsumer &c : ConsumerRecords)
            c.HeldHydraulic = nullptr;
    }
    // The medium calculated and given to the trees' edges, every element
    // reset and sized, the fittings at the points of each tree (the root's
    // connection size of tree 0 size0, of tree 1 size1) and the edges' own
    // losses with the nodes' pressures. An element's reset reads only its own
    // medium, and a point's fittings read of its elements only what their
    // resets wrote: the consumers are reset first, and each tree's walk
    // resets and calculates its edges around their points.
    void CalculateElements(HydraulicCalcContext &context, TMedium &medium, qint16 size0, qint16 size1, int mode);
    // The nodes' pressures after the edges' own losses, then as
    // ConsumersPressureRequest.
    float CalculatePressureRequest(HydraulicCalcContext &context, int mode);
    // With the nodes' pressures in place: the consumers' losses, the
    // regulator each consumer lies below, the greatest pressure a consumer
    // asks and the critical path to it.
    float ConsumersPressureRequest(HydraulicCalcContext &context, int mode);
    // A null list means the graph's own regulators.
    float GetConsumerPressureRequest(const GraphItemList &items, const TGrafConsumer &consumer, int mode,
                                     const std::vector<TGrafPressureDifferenceItem> *regulators) const;
    const TGrafPressureDifferenceItem *
    FindOuterPressureDifference(const TGrafConsumer &consumer,
                                const std::vector<TGrafPressureDifferenceItem> *regulators) const;
    // False when the distribution came to no end (kind 42 is raised).
    bool DistributePressure(HydraulicCalcContext &context, double connectionPressure, int mode);
    void ReportErrors(HydraulicCalcContext &context);
    float GetPressureDifference(double connectionPressure, const QString &nameA, const QString &nameB,
                                bool convertPointNames) const;

    // The optimiser.
    qint32 OptimiseConsumers(HydraulicCalcContext &context, TNetwork &network, const OptimiserFactors &factors);
    void OptimiseGroups(HydraulicCalcContext &context, TNetwork &network, bool reverse, bool first,
                        const OptimiserFactors &factors);
    qint32 OptimiseGroup(HydraulicCalcContext &context, qint32 group, std::vector<TSectionOpt> &applied,
                         const OptimiserFactors &factors);
    void BuildGroupPaths(const GraphItemList &items);
    // Lists the consumers of every group not listed yet.
    void MakeGroupConsumers();
    void ClearGroupFlags();
    THydraulic *GetSectionOptHydraulic(const GraphItemList &items, const TSectionOpt &record) const;
    void FindNarrowings(const GraphItemList &items, std::vector<TSectionOpt> &list) const;

private:
    // The element h of item between its formed connection names; the item is
    // taken over unless a name is disabled.
    bool AddEdge(HydraulicCalcContext &context, std::unique_ptr<DBItem> &item, THydraulic &h, const Reference &ref,
                 qint16 typeCode, const NameMacroTexts &macros, const QStringList &disabledNames);
    bool AddConsumer(HydraulicCalcContext &context, std::unique_ptr<DBItem> &item, qint32 &sharedIndex,
                     const Reference &ref, qint32 refIndex, THydraulic &h, const QString &radiatorName,
                     const NameMacroTexts &macros);
    // By the consumer's formed keys, or, when the collection made none, by
    // its element's names.
    bool ConnectConsumer(HydraulicCalcContext &context, TGrafConsumer &consumer, qint32 index,
                         const NameMacroTexts &macros);
    // Every edge gets the group of the consumers below it.
    void AssignConsumerGroups(const GraphItemList &items);
    // The same when every consumer but the limiters hangs between the two
    // trees, in time linear in the nodes; false (nothing done) otherwise.
    bool AssignConsumerGroupsByRanges();
    void CheckRegulators(HydraulicCalcContext &context);

    // Per consumer record, in the records' order: filled by
    // CalculateElements while a calculation holds the elements, emptied when
    // the next one holds them, and read only while they are held.
    std::vector<TGrafElementValues> m_consumerValues;
    bool ConsumerValuesHeld() const
    {
        return Trees[0].HoldsEdgeHydraulics() && m_consumerValues.size() == ConsumerRecords.size();
    }
};
