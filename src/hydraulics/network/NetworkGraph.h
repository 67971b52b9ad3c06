#pragma once

#include "core/GraphConsumerItem.h"
#include "GraphItemList.h"
#include "HydraulicCalc.h"
#include "NetworkMessages.h"

#include "core/DBItem.h"
#include "core/LargePages.h"
#include "devicedb/items/PointResistDBItem.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

class QObject;
class TMedium;
class TNetworkTree;
class TStringOptionsClass;
class TUsedMaterial;

// The set of consumers fed through one edge; edges that feed the same set
// share one group. The section lists hold, per tree, the nodes whose edges
// the optimiser may narrow for the group.
struct TGrafConsumerGroup {
    std::vector<qint32> Consumers; // ascending
    // The node (of tree SetTree) whose consumers at and below it form the
    // set, while Consumers is not listed yet: the build names each set so,
    // and the set is listed when the optimiser first asks for it.
    qint16 SetTree = -1;
    qint32 SetNode = -1;
    std::array<std::vector<qint32>, 2> SectionLists;
    quint8 Done = 0;

    bool HasConsumers() const { return !Consumers.empty(); }
    void AddSection(int tree, qint32 node) { SectionLists[size_t(tree & 1)].push_back(node); }
    qint32 GetSectionCount(int tree) const { return qint32(SectionLists[size_t(tree & 1)].size()); }
    qint32 GetSection(int tree, qint32 i) const { return SectionLists[size_t(tree & 1)][size_t(i)]; }
    void ClearSections();
    static bool SameConsumers(const TGrafConsumerGroup &a, const TGrafConsumerGroup &b)
    {
        return a.Consumers == b.Consumers;
    }
};

// Set tests on ascending index lists. ContainsAllSorted: every entry of b is
// in a (with remove, they then leave a). FindIndexValue: the first entry
// equal to value (removed with remove).
bool ContainsAllSorted(std::vector<qint32> &a, const std::vector<qint32> &b, bool remove);
bool FindIndexValue(std::vector<qint32> &list, qint32 value, bool remove);

// Makes the mode the only active one.
void SetOnlyActiveMode(THydraulic &h, int mode);

// A pipe section or a differential-pressure regulator between two connection
// names; the element is the graph item at ItemIndex. The fields the passes
// read at every node come first.
struct TGrafEdge {
    qint32 ItemIndex = -1;
    qint32 ConsumerGroup = -1;
    quint8 Critical = 0;
    // Once placed in a path tree: the end (0 or 1) at the parent node's
    // point; -1 before.
    qint8 ParentEnd = -1;
    // The element's hydraulic data, a member of the item at ItemIndex, kept
    // when the edge is collected: the item stays where it is, and is edited
    // in place, until the graph's items are cleared.
    THydraulic *Hydraulic = nullptr;
    Reference ItemRef;
    // The connection names as the collection formed them. Once the edge is
    // placed in a tree whose ID texts are not folded, the name at its node's
    // end has moved to the node's Name and this one is empty.
    std::array<QString, 2> EndNames;

    // Null for anything but a section (51) or a regulator (57), and once
    // the list no longer holds the item.
    THydraulic *GetHydraulic(const GraphItemList &items) const
    {
        if (ItemRef.TypeCode != GraphNormalSection && ItemRef.TypeCode != GraphPressureDifference)
            return nullptr;
        return ItemIndex >= 0 && ItemIndex < items.Count() ? Hydraulic : nullptr;
    }
    DBItem *Item(const GraphItemList &items) const;
    // The name the element is shown by in its list (THydraulicElement's
    // ListName); the item's name as the edge was collected once the list no
    // longer holds it; empty for an edge without an element.
    QString Caption(const GraphItemList &items) const;
    // Section: the mode alone active, then reset and sizing; regulator: the
    // same with its kv calculation.
    void ResetHydraulic(HydraulicCalcContext &context, int mode) const;
    // The element's losses.
    void CalculateOwnLoss(HydraulicCalcContext &context) const;
    // The same for the edge's element h, which the caller looked up.
    void ResetHydraulicOf(HydraulicCalcContext &context, int mode, THydraulic *h, PipeItemLookup &pipes) const;
    void CalculateOwnLossOf(HydraulicCalcContext &context, THydraulic *h, PipeItemLookup &pipes) const;
    void ReportErrors(HydraulicCalcContext &context, const NetworkRecordRef &record) const;
    // The same on the edge's element as the calculation holds it.
    void ReportErrorsOf(HydraulicCalcContext &context, const NetworkRecordRef &record, const THydraulic *h) const;
    QString GetValueText(const GraphItemList &items, int column, int mode, TStringOptionsClass &options,
                         const TProjektOptions *projectOptions) const;
    // The element's dialog on a copy that replaces the graph's item on OK.
    bool ModifyItem(const GraphItemList &items, QObject *owner) const;
};

// The children of a path-tree node. The tree build adds a node's children
// one after another, so they are the consecutive nodes First to
// First + Count - 1 and no list of their own is kept.
class TGrafNodeRange {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = qint32;
        using difference_type = std::ptrdiff_t;
        using pointer = const qint32 *;
        using reference = qint32;
        Iterator() = default;
        explicit Iterator(qint32 node) : m_node(node) {}
        qint32 operator*() const { return m_node; }
        Iterator &operator++()
        {
            ++m_node;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_node;
            return before;
        }
        bool operator==(const Iterator &other) const { return m_node == other.m_node; }

    private:
        qint32 m_node = 0;
    };

    Iterator begin() const { return Iterator(m_first); }
    Iterator end() const { return Iterator(m_first + m_count); }
    size_t size() const { return size_t(m_count); }
    bool empty() const { return m_count == 0; }
    qint32 operator[](size_t i) const { return m_first + qint32(i); }
    // The node must follow the last child added.
    void push_back(qint32 node)
    {
        if (m_count == 0)
            m_first = node;
        Q_ASSERT(node == m_first + m_count);
        ++m_count;
    }

private:
    qint32 m_first = 0;
    qint32 m_count = 0;
};

// The consumers hung on a path-tree node, in the order they were added: a
// node has mostly none or one, which is kept in place; more are listed on
// the heap.
class TGrafNodeConsumers {
public:
    TGrafNodeConsumers() = default;
    TGrafNodeConsumers(const TGrafNodeConsumers &) = default;
    TGrafNodeConsumers &operator=(const TGrafNodeConsumers &) = default;
    // A list moved from is left empty.
    TGrafNodeConsumers(TGrafNodeConsumers &&other) noexcept
        : m_one(other.m_one), m_count(std::exchange(other.m_count, 0)), m_more(std::move(other.m_more))
    {
    }
    TGrafNodeConsumers &operator=(TGrafNodeConsumers &&other) noexcept
    {
        m_one = other.m_one;
        m_count = std::exchange(other.m_count, 0);
        m_more = std::move(other.m_more);
        return *this;
    }
    const qint32 *begin() const { return m_count <= 1 ? &m_one : m_more.data(); }
    const qint32 *end() const { return begin() + m_count; }
    size_t size() const { return size_t(m_count); }
    bool empty() const { return m_count == 0; }
    qint32 operator[](size_t i) const { return begin()[i]; }
    void push_back(qint32 consumer)
    {
        if (m_count == 0) {
            m_one = consumer;
        } else {
            if (m_count == 1)
                m_more.push_back(m_one);
            m_more.push_back(consumer);
        }
        ++m_count;
    }

private:
    qint32 m_one = -1;
    qint32 m_count = 0;
    std::vector<qint32> m_more;
};

// A connection name reached in a path tree. Nodes stand in the order the
// tree build adds them, so a parent always comes before its children. What
// the passes over the nodes read at every node fills the node's first cache
// line (a node starts one), the edge's own first fields open the next; the
// texts and the fitting's parts, which few passes read, come after.
struct alignas(64) TGrafNode {
    qint32 Depth = 0;
    qint32 Parent = -1;
    TGrafNodeRange Children;
    TGrafNodeConsumers Consumers;
    qint32 BranchCount = 0;
    float Pressure = 0;
    qint32 PointIndex = -1;
    TGrafEdge Edge;
    QString Name;
    Reference PointRef;
    QString FittingName;
    QString FittingSize;
    QString FittingSize2;
    PointResistWithReducers Reducers;
    // The name as names are compared (NormalizeName), made with the node.
    QString IDText;

    const QString &GetIDText() const { return IDText; }
    // The parent's name, the separator and this node's name (or the other
    // way round); not asked of a root.
    QString GetSectionText(const TNetworkTree &tree, bool parentFirst) const;
    void AddConsumer(qint32 consumer)
    {
        Consumers.push_back(consumer);
        ++BranchCount;
    }
    // The node after the children added so far.
    void AddChild(qint32 node)
    {
        Children.push_back(node);
        ++BranchCount;
    }
    // The point's dialog, or a new point made for the node when the user
    // agrees; true when a point was changed or created.
    bool ModifyPoint(HydraulicCalcContext &context, QObject *owner);
    // The edge element's lines (not for a root), the fitting's and the
    // reducers'.
    void CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const;
};

// One end of a consumer: the tree and node it hangs on and the regulating
// valve that the pressure distribution assigns it.
struct TGrafConsumerEnd {
    qint16 Tree = -1;
    qint32 Node = -1;
    qint32 RegulationValve = -1;
};

// What the water and narrowing passes read of an element (a consumer's or a
// tree edge's) after its reset, which its pipe does not change after in a
// calculation: GetWaterContent and GetInnerDiameter of the element.
struct TGrafElementValues {
    double WaterContent = 0;
    float InnerDiameter = 0;

    static TGrafElementValues Of(const THydraulic &h, PipeItemLookup &pipes);
};

// A consumer record: the item at ItemIndex (all radiators of a room share
// it) and its record RefIndex, hung between the two trees.
struct TGrafConsumer {
    Reference Ref;
    qint32 RefIndex = 0;
    qint32 ItemIndex = -1;
    QString RadiatorName;
    // The ID texts of the element's formed connection names (as names are
    // compared: NormalizeName, folded as the build folds) and their hashes
    // (ConnectionNameHash), as the graph's collection made them, for
    // connecting it in the same build; FormedKeysMade tells whether it did.
    std::array<QString, 2> FormedKeys;
    std::array<size_t, 2> FormedKeyHashes = {0, 0};
    qint32 Regulator = -1;
    std::array<TGrafConsumerEnd, 2> Ends;
    // While the trees' ID texts are not folded: per tree the node whose ID
    // text is the first formed name (-1 none), as connecting found it; -2
    // when that tree was not searched.
    std::array<qint32, 2> FirstNameNodes = {-2, -2};
    quint8 Critical = 0;
    bool FormedKeysMade = false;
    // While a calculation holds the graph's elements, the element's
    // hydraulic data as the look-up gives it; during the graph's build, as
    // the collection found it; otherwise null.
    THydraulic *HeldHydraulic = nullptr;

    THydraulic *GetHydraulic(const GraphItemList &items) const
    {
        return HeldHydraulic ? HeldHydraulic : LookUpHydraulic(items);
    }
    THydraulic *LookUpHydraulic(const GraphItemList &items) const;
    const QString &GetRadiatorName() const { return RadiatorName; }
    bool IsConnected() const { return Ends[0].Tree + Ends[1].Tree == 1; }
    // Pressure limiters carry no flow and ask no pressure.
    bool IsPressureLimiter() const { return Ref.TypeCode == 55; }
    qint32 GetNode(int tree) const { return Ends[0].Tree == tree ? Ends[0].Node : Ends[1].Node; }
    qint32 GetNodeOfEnd(int e) const { return Ends[size_t(Ends[0].Tree != 0 ? 1 - (e & 1) : (e & 1))].Node; }
    bool HasEnd(int tree, qint32 node) const;
    qint32 GetRegulationValve(int tree) const;
    void SetRegulationValve(int tree, qint32 id);
    // False when the consumer hangs below the regulator's node n of tree t
    // but not below its other node m of the other tree.
    bool IsInsideRegulator(const std::array<TNetworkTree, 2> &trees, int t, qint32 n, qint32 m) const;
    QString GetCaption() const;
    QString GetEndsText(const std::array<TNetworkTree, 2> &trees) const;
    // The message kind when the consumer's medium of the mode differs: 15
    // another medium, 16 another forward temperature; 0 when it does not.
    qint32 MediumMismatch(const GraphItemList &items, const TMedium &medium, int mode) const;
    // The error list's note of that kind: the consumer's medium or forward
    // temperature of the mode beside the network's.
    QString MediumMismatchNote(const GraphItemList &items, const TMedium &medium, int mode, qint32 kind) const;
    // A room's radiator fed at the network's forward temperature where its
    // own differs (FeedRadiator): the text of what changed, empty when
    // nothing did. Consumers of a given output keep it. Raises when the
    // radiator gives no heat at the network's temperatures.
    QString FeedAt(const GraphItemList &items, const TMedium &medium, int mode) const;
    void ResetHydraulic(HydraulicCalcContext &context, PipeItemLookup &pipes) const;
    // The losses and the pressure the consumer needs in the mode.
    float CalculateOwnLoss(HydraulicCalcContext &context, int mode, PipeItemLookup &pipes) const;
    void ReportErrors(HydraulicCalcContext &context, const NetworkRecordRef &record) const;
    QString GetValueText(const GraphItemList &items, int column, int mode, TStringOptionsClass &options,
                         const TProjektOptions *projectOptions) const;
    double GetExtraWaterContent(const GraphItemList &items) const;
    void CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const;
    bool ModifyItem(const GraphItemList &items, QObject *owner) const;
};

// A network point waiting to be placed on a node.
struct TGrafPoint {
    Reference ItemRef;
    qint32 ItemIndex = -1;
    QString ConnectionName;
};

// A differential-pressure regulator of a graph: its edge's node in its tree
// and the node of its reference point in the other tree.
struct TGrafPressureDifferenceItem {
    qint32 ID = -1;
    qint16 Tree = 0;
    qint32 Node = 0;
    qint32 OtherNode = 0;
    qint32 Enclosing = -1;

    // 0 independent, 1 this lies inside other, 2 other inside this, 3 the
    // two overlap; sets the inner one's Enclosing.
    int CompareNesting(TGrafPressureDifferenceItem &other, const std::array<TNetworkTree, 2> &trees);
    Reference GetPointRef(const std::array<TNetworkTree, 2> &trees) const;
    qint32 NodeIn(int tree) const { return tree == Tree ? Node : OtherNode; }
};

// A section with a regulating valve in one tree.
struct TGrafRegulationValveItem {
    qint32 ID = -1;
    qint32 Node = -1;
    qint32 EnclosingValve = -1;
    qint32 EnclosingRegulator = -1;

    // 0 not on one path, 1 other lies above this, 2 this above other; sets
    // the lower one's enclosing valve.
    int CompareNesting(TGrafRegulationValveItem &other, const TNetworkTree &tree);
};

// One pipe or consumer meeting at a network point.
struct TGrafPointBranch {
    enum Flags : qint16 { ConsumerBranch = 1, MainDirection = 2 };
    qint32 BranchIndex = -1;
    qint16 BranchSize = 0;
    // The pipe type the branch's element has at the point, in the element
    // (as GetConnectionTubeTypeAt gives it); none: null.
    const QString *TubeType = nullptr;
    float BranchFlow = 0;
    qint16 BranchFlags = 0;
    float Zeta = 0;

    // The zeta of a point without a catalogue fitting, from the project's
    // eight point values.
    void SetZetaFromOptions(int subtype, bool directionFlag, qint16 incomingSize, const std::array<float, 8> &zetas);
    // The zeta from a catalogue fitting's six values.
    void SetZetaFromValues(int subtype, bool directionFlag, qint16 incomingSize, qint16 incomingFlags, int kind,
                           const std::array<float, 6> &values);
};

// A debug line through the context's log, else the program's.
void NetworkDebugLog(const HydraulicCalcContext &context, const QString &line, const QString &category);

// The checker entry of an item reference, with the group path of the item's
// group (type code − 1) from the context's project.
NetworkMessage GraphItemMessage(HydraulicCalcContext &context, qint32 kind, const Reference &ref,
                                const QString &text = QString(), const NetworkRecordRef &record = {});
