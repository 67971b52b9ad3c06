#include "NetworkGraf.h"

#include "HeatChanger.h"
#include "core/FloatFormat.h"
#include "HydraulicValves.h"
#include "Network.h"
#include "NormalPoint.h"
#include "PressureDifference.h"
#include "PressureLimiter.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "storage/DataModuleForm.h"
#include "storage/GroupPathDictionary.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace {

// Loads every live item of the type from the context's project, as the
// collections do: made current, constructed, given its name, ID and path,
// read, its names resolved and its network names set; take decides and
// keeps it (an item it leaves alone is destroyed). take is called as
// take(std::unique_ptr<DBItem> &item, const Reference &ref), inline;
// reserve(count) is told first how many items the project lists, at most.
struct NoReserve {
    void operator()(qsizetype) const {}
};

template <class Take, class Reserve = NoReserve>
void LoadGraphItems(HydraulicCalcContext &context, qint16 groupType, qint16 typeCode, Take &&take,
                    Reserve &&reserve = Reserve())
{
    TDataModuleForm *project = context.Project;
    const DBItemKind *kind = FindKindByItemCode(typeCode);
    if (!project || !kind)
        return;
    // Looked up once for all the items of the kind.
    const DBItemMaker *maker = FindDBItemMaker(kind->FactoryType);
    if (!maker)
        return;
    const DefaultMediumText mediumText;
    // A kind whose class hangs in no network yet (a room before its
    // radiators can) is not loaded at all.
    {
        std::unique_ptr<DBItem> probe((*maker)());
        if (!probe)
            return;
        if (typeCode != GraphNormalSection && typeCode != GraphPressureDifference && typeCode != GraphNormalPoint &&
            !dynamic_cast<GraphConsumerItem *>(probe.get()))
            return;
    }
    const TGroupPathDictionary groups(project, groupType);
    // The items of a group follow one another: the group's full path is
    // made once for them, not once for each item.
    const TPathDictionaryItem *pathEntry = nullptr;
    QString fullPath;
    QList<Reference> refs;
    project->ListItems(typeCode, refs);
    reserve(refs.size());
    const bool resolveFirst = typeCode == GraphNormalSection || typeCode == GraphPressureDifference ||
                              typeCode == GraphNormalPoint;
    // The items repeat their texts (types, media, the names of the nodes
    // where they meet): each is decoded once, unless a table that spans
    // more loads is installed already.
    std::optional<StoredTextTable> texts;
    if (!StoredTextTable::Current())
        texts.emplace();
    // The list's names share the blocks of the project's entries. Each is
    // let go once its item is made, while the block is at hand, rather than
    // all of them at the end.
    Reference *list = refs.data();
    const qsizetype count = refs.size();
    for (qsizetype i = 0; i < count; ++i) {
        Reference &ref = list[i];
        // The entry a look-up two items on compares with that item's name.
        if (i + 2 < count)
            __builtin_prefetch(list[i + 2].Name.constData());
        const auto loadOne = [&]() -> bool {
            if (!project->FindItem(typeCode, ref.GroupID, ref.Name))
                return true;
            project->PrefetchNextRecord();
            std::unique_ptr<DBItem> item;
            {
                ItemArena::Scope arena(context.GraphItems.Arena());
                item.reset((*maker)());
            }
            if (!item)
                return false;
            item->SetNameAndID(ref.Name, ref.ID);
            const TPathDictionaryItem *entry = groups.FindByObject(ref.GroupID);
            item->SetPath(entry ? entry->Ref.Name : QString(), ref.GroupID);
            if (!item->LoadFromRecord(*project))
                return true;
            if (resolveFirst)
                item->ResolveNameMacros();
            if (entry != pathEntry) {
                pathEntry = entry;
                fullPath = entry ? entry->GetFullPath() : QString();
            }
            item->SetNetworkNames(fullPath, entry ? entry->Path : QString());
            if (typeCode == GraphPressureLimiter)
                item->ResolveNameMacros();
            take(item, ref);
            return true;
        };
        if (!loadOne())
            return;
        ref.Name = QString();
    }
}

bool HasFormedConnectionNames(THydraulic &h, const NameMacroTexts &macros)
{
    return !h.GetFormedConnectionName(0, macros).isEmpty() && !h.GetFormedConnectionName(1, macros).isEmpty();
}

bool HasFormedConnectionNames(THydraulic &h)
{
    return HasFormedConnectionNames(h, NameMacroTexts::Current());
}

THydraulic *HydraulicOf(DBItem *item)
{
    return item ? HydraulicOfData(item->GetHydraulic()) : nullptr;
}

// A set of consumers (ascending) as a hash key: it points at the set's
// entries where they lie (a group's list, whose entries stay where they are
// when the list itself is moved), so that no set is copied to be looked up.
struct ConsumerSetKey {
    const qint32 *Data = nullptr;
    size_t Size = 0;
    size_t Hash = 0;

    explicit ConsumerSetKey(const std::vector<qint32> &set)
        : Data(set.data()), Size(set.size()), Hash(qHashRange(set.begin(), set.end(), 0))
    {
    }
    friend bool operator==(const ConsumerSetKey &a, const ConsumerSetKey &b)
    {
        return a.Hash == b.Hash && a.Size == b.Size && std::equal(a.Data, a.Data + a.Size, b.Data);
    }
};

size_t qHash(const ConsumerSetKey &key, size_t seed = 0)
{
    return key.Hash ^ seed;
}

// The consumer side of the items of one type. One maker makes them all, so
// they are mostly of one class: the class of the item cast last and where its
// consumer side lies in it are kept, and an item of that class is cast
// without the search of a dynamic_cast.
class ConsumerSideCast {
public:
    GraphConsumerItem *operator()(DBItem *item)
    {
        if (!item)
            return nullptr;
        const std::type_info &type = typeid(*item);
        if (m_type == nullptr || *m_type != type) {
            GraphConsumerItem *side = dynamic_cast<GraphConsumerItem *>(item);
            m_type = &type;
            m_hasSide = side != nullptr;
            m_offset = side ? reinterpret_cast<char *>(side) - reinterpret_cast<char *>(item) : 0;
            return side;
        }
        return m_hasSide ? reinterpret_cast<GraphConsumerItem *>(reinterpret_cast<char *>(item) + m_offset) : nullptr;
    }

private:
    const std::type_info *m_type = nullptr;
    bool m_hasSide = false;
    std::ptrdiff_t m_offset = 0;
};

// The keys stay valid while the group list grows only if its groups move.
static_assert(std::is_nothrow_move_constructible_v<TGrafConsumerGroup>);

// The consumer records' elements are kept with them while the graph is
// built (the collection found them, and nothing edits an item meanwhile);
// they are let go however the build ends, as an edit may move a
// radiator's data.
class BuildHeldConsumers {
public:
    explicit BuildHeldConsumers(LargePageVector<TGrafConsumer> &records) : m_records(records) {}
    ~BuildHeldConsumers()
    {
        for (TGrafConsumer &c : m_records)
            c.HeldHydraulic = nullptr;
    }
    BuildHeldConsumers(const BuildHeldConsumers &) = delete;
    BuildHeldConsumers &operator=(const BuildHeldConsumers &) = delete;

private:
    LargePageVector<TGrafConsumer> &m_records;
};

TPressureDifference *RegulatorAt(const GraphItemList &items, qint32 index)
{
    const TGrafDBItem *entry = items.At(index);
    return entry ? dynamic_cast<TPressureDifference *>(entry->Item) : nullptr;
}

} // namespace

NetworkRecordRef TNetworkGraf::ConsumerRecord(qint32 i) const
{
    NetworkRecordRef r;
    r.Kind = NetworkRecordRef::Consumer;
    r.SubNetworkPath = RecordPath;
    r.Index = i;
    return r;
}

NetworkRecordRef TNetworkGraf::NodeRecord(int tree, qint32 node, qint16 kind) const
{
    NetworkRecordRef r;
    r.Kind = kind;
    r.SubNetworkPath = RecordPath;
    r.Tree = qint16(tree);
    r.Index = node;
    return r;
}

void TNetworkGraf::Clear(HydraulicCalcContext &context)
{
    context.GraphItems.Clear();
}

// ---------------------------------------------------------------------------
// Collection

bool TNetworkGraf::AddEdge(HydraulicCalcContext &context, std::unique_ptr<DBItem> &item, THydraulic &h,
                           const Reference &ref, qint16 typeCode, const NameMacroTexts &macros,
                           const QStringList &disabledNames)
{
    // The names are formed into the new edge's own places, not into
    // temporaries moved there; an edge with a disabled name is taken back.
    TGrafEdge &edge = Edges.emplace_back();
    edge.EndNames[0] = h.GetFormedConnectionName(0, macros);
    edge.EndNames[1] = h.GetFormedConnectionName(1, macros);
    if (!disabledNames.isEmpty() && (IsDisabledConnectionName(edge.EndNames[0], disabledNames) ||
                                     IsDisabledConnectionName(edge.EndNames[1], disabledNames))) {
        Edges.pop_back();
        return false;
    }
    edge.ItemRef = ref;
    edge.ItemRef.TypeCode = quint16(typeCode);
    edge.Hydraulic = &h;
    edge.ItemIndex = context.GraphItems.AddItem(std::move(item), typeCode);
    // The keys the trees' build finds the names by, made while the names'
    // texts are at hand; one entry an edge, as long as every edge comes
    // from here.
    if (EdgeKeys.size() + 1 == Edges.size() && (EdgeKeys.empty() || EdgeKeysFolded == context.ConvertPointNames)) {
        EdgeKeys.push_back(TGrafEdgeKeys::Of(edge.EndNames[0], edge.EndNames[1], context.ConvertPointNames));
        EdgeKeysFolded = context.ConvertPointNames;
    }
    return true;
}

void TNetworkGraf::CollectEdges(HydraulicCalcContext &context, qint16 typeCode, const QStringList &disabledNames)
{
    const NameMacroTexts macros = NameMacroTexts::Current();
    LoadGraphItems(context, qint16(typeCode - 1), typeCode, [&](std::unique_ptr<DBItem> &item, const Reference &ref) {
        if (THydraulic *h = HydraulicOf(item.get()))
            AddEdge(context, item, *h, ref, typeCode, macros, disabledNames);
    }, [&](qsizetype count) {
        Edges.reserve(Edges.size() + size_t(count));
        EdgeKeys.reserve(EdgeKeys.size() + size_t(count));
    });
}

bool TNetworkGraf::AddConsumer(HydraulicCalcContext &context, std::unique_ptr<DBItem> &item, qint32 &sharedIndex,
                               const Reference &ref, qint32 refIndex, THydraulic &h, const QString &radiatorName,
                               const NameMacroTexts &macros)
{
    // Formed once: connecting the consumer finds the same names by the keys
    // made of them here, while their texts are at hand. A consumer without
    // both gets no record.
    const QString name0 = h.GetFormedConnectionName(0, macros);
    if (name0.isEmpty())
        return false;
    const QString name1 = h.GetFormedConnectionName(1, macros);
    if (name1.isEmpty())
        return false;
    TGrafConsumer &consumer = ConsumerRecords.emplace_back();
    TGrafEdgeKeys keys = TGrafEdgeKeys::Of(name0, name1, context.ConvertPointNames);
    consumer.FormedKeys = std::move(keys.Keys);
    consumer.FormedKeyHashes = keys.Hashes;
    consumer.FormedKeysMade = true;
    if (item)
        sharedIndex = context.GraphItems.AddItem(std::move(item), qint16(ref.TypeCode));
    consumer.Ref = ref;
    consumer.RefIndex = refIndex;
    consumer.ItemIndex = sharedIndex;
    consumer.HeldHydraulic = &h;
    consumer.RadiatorName = radiatorName;
    return true;
}

void TNetworkGraf::CollectConsumers(HydraulicCalcContext &context, qint16 typeCode, int mode)
{
    const NameMacroTexts macros = NameMacroTexts::Current();
    ConsumerSideCast consumerSide;
    LoadGraphItems(context, qint16(typeCode - 1), typeCode, [&](std::unique_ptr<DBItem> &item, const Reference &ref) {
        GraphConsumerItem *consumer = consumerSide(item.get());
        if (!consumer)
            return;
        Reference r = ref;
        r.TypeCode = quint16(typeCode);
        const int count = consumer->GraphConsumerCount(mode);
        qint32 shared = -1;
        for (int k = 0; k < count; ++k) {
            THydraulic *h = consumer->GraphConsumerHydraulic(k);
            if (!h)
                continue;
            // Every record after the first that is added shares the item.
            AddConsumer(context, item, shared, r, k, *h, consumer->GraphConsumerText(k), macros);
        }
    }, [&](qsizetype count) { ConsumerRecords.reserve(ConsumerRecords.size() + size_t(count)); });
}

void TNetworkGraf::CollectPoints(HydraulicCalcContext &context, const QStringList &disabledNames)
{
    LoadGraphItems(context, ItemCode::NormalPointGroup, GraphNormalPoint,
                   [&](std::unique_ptr<DBItem> &item, const Reference &ref) {
                       auto *point = dynamic_cast<TNormalPoint *>(item.get());
                       if (!point)
                           return;
                       const QString name = point->GetCreatedName();
                       if (IsDisabledConnectionName(name, disabledNames))
                           return;
                       TGrafPoint p;
                       p.ItemRef = ref;
                       p.ItemRef.TypeCode = quint16(GraphNormalPoint);
                       p.ConnectionName = name;
                       p.ItemIndex = context.GraphItems.AddItem(std::move(item), GraphNormalPoint);
                       Points.push_back(std::move(p));
                   });
}

// ---------------------------------------------------------------------------
// The build

bool TNetworkGraf::ConnectConsumer(HydraulicCalcContext &context, TGrafConsumer &consumer, qint32 c,
                                   const NameMacroTexts &macros)
{
    THydraulic *h = consumer.GetHydraulic(context.GraphItems);
    if (!h)
        return false;
    const bool formed = consumer.FormedKeysMade;
    TGrafEdgeKeys made;
    if (!formed)
        made = TGrafEdgeKeys::Of(h->GetFormedConnectionName(0, macros), h->GetFormedConnectionName(1, macros),
                                 context.ConvertPointNames);
    const std::array<QString, 2> &keyTexts = formed ? consumer.FormedKeys : made.Keys;
    const std::array<size_t, 2> &keyHashes = formed ? consumer.FormedKeyHashes : made.Hashes;
    int found = 0;
    consumer.FirstNameNodes = {-2, -2};
    for (int t = 0; t < 2 && found < 2; ++t) {
        // The matches of the tree in node order, name 0 before name 1 on one
        // node, as a walk over the nodes meets them.
        std::array<std::pair<qint32, int>, 2> matches;
        size_t matched = 0;
        for (int p = 0; p < 2; ++p) {
            const qint32 j = Trees[size_t(t)].FindNode(keyTexts[size_t(p)], keyHashes[size_t(p)]);
            if (p == 0 && !context.ConvertPointNames)
                consumer.FirstNameNodes[size_t(t)] = j;
            if (j >= 0)
                matches[matched++] = {j, p};
        }
        if (matched == 2 && matches[1] < matches[0])
            std::swap(matches[0], matches[1]);
        for (size_t k = 0; k < matched; ++k) {
            const auto [j, p] = matches[k];
            if (found >= 2)
                break;
            consumer.Ends[size_t(p)].Tree = qint16(t);
            consumer.Ends[size_t(p)].Node = j;
            Trees[size_t(t)].GetNode(j).AddConsumer(c);
            ++found;
        }
    }
    if (found == 1 || (found == 2 && !consumer.IsConnected())) {
        const qint32 kind = found == 1 ? MsgOneConnectionFound : MsgConsumerInOneTree;
        context.Checker().AddError(GraphItemMessage(
            context, kind, consumer.Ref,
            NetworkErrorNote(kind, {h->GetFormedConnectionName(0, macros), h->GetFormedConnectionName(1, macros)})));
        context.SetNetworkErrorLevel(1);
    }
    return found > 0;
}

bool TNetworkGraf::AssignConsumerGroupsByRanges()
{
    if (!ConsumerGroups.empty())
        return false;
    const size_t consumerCount = ConsumerRecords.size();
    // Which consumers count (all but the pressure limiters), in a compact
    // list that the walks below read instead of the records.
    std::vector<quint8> counts(consumerCount);
    for (size_t c = 0; c < consumerCount; ++c) {
        const TGrafConsumer &consumer = ConsumerRecords[c];
        if (!consumer.IsPressureLimiter() && !consumer.IsConnected())
            return false;
        counts[c] = consumer.IsPressureLimiter() ? 0 : 1;
    }
    // Each such consumer then stands at exactly one node of each tree. In a
    // walk of tree t that lists a node's own consumers before its children's
    // (position[t] of a consumer), the consumers below a node are the
    // positions first[n] to first[n] + count[n] - 1. A set of tree 0 is so
    // named by its range of tree-0 positions; a set of tree 1 by the range
    // of its tree-0 positions when they run without a gap (the set then is
    // the one of tree 0 with that range, if any), else by its own range.
    std::array<std::vector<qint32>, 2> position;
    std::array<std::vector<qint32>, 2> first;
    std::array<std::vector<qint32>, 2> count;
    for (int t = 0; t < 2; ++t) {
        const TNetworkTree &tree = Trees[size_t(t)];
        const size_t nodes = size_t(tree.GetNodeCount());
        std::vector<qint32> &cnt = count[size_t(t)];
        std::vector<qint32> &start = first[size_t(t)];
        std::vector<qint32> &pos = position[size_t(t)];
        cnt.assign(nodes, 0);
        start.assign(nodes, 0);
        pos.assign(consumerCount, -1);
        // Children stand after their parents: counted bottom-up.
        for (size_t n = nodes; n-- > 0;) {
            const TGrafNode &node = tree.GetNode(qint32(n));
            for (qint32 c : node.Consumers)
                cnt[n] += counts[size_t(c)];
            if (node.Parent >= 0)
                cnt[size_t(node.Parent)] += cnt[n];
        }
        // And placed top-down.
        for (size_t n = 0; n < nodes; ++n) {
            const TGrafNode &node = tree.GetNode(qint32(n));
            qint32 next = start[n];
            for (qint32 c : node.Consumers)
                if (counts[size_t(c)])
                    pos[size_t(c)] = next++;
            for (qint32 child : node.Children) {
                start[size_t(child)] = next;
                next += cnt[size_t(child)];
            }
        }
    }
    // The lowest and highest tree-0 position below each node of tree 1.
    const TNetworkTree &other = Trees[1];
    const size_t otherNodes = size_t(other.GetNodeCount());
    std::vector<qint32> low(otherNodes, std::numeric_limits<qint32>::max());
    std::vector<qint32> high(otherNodes, -1);
    for (size_t n = otherNodes; n-- > 0;) {
        const TGrafNode &node = other.GetNode(qint32(n));
        for (qint32 c : node.Consumers) {
            const qint32 p = position[0][size_t(c)];
            if (p < 0)
                continue;
            low[n] = std::min(low[n], p);
            high[n] = std::max(high[n], p);
        }
        if (node.Parent >= 0) {
            low[size_t(node.Parent)] = std::min(low[size_t(node.Parent)], low[n]);
            high[size_t(node.Parent)] = std::max(high[size_t(node.Parent)], high[n]);
        }
    }
    // Groups are numbered as sets first appear, tree 0's nodes before tree
    // 1's; each set's group by its name, open addressing, at most half full.
    struct Slot {
        quint64 Key = 0;
        qint32 Group = -1;
    };
    size_t tableSize = 16;
    while (tableSize < 2 * (size_t(Trees[0].GetNodeCount()) + otherNodes))
        tableSize *= 2;
    std::vector<Slot> table(tableSize);
    const size_t mask = tableSize - 1;
    // The name of node n's set (0: none, as every set has a size).
    const auto keyOf = [&](int t, qint32 n) {
        const qint32 size = count[size_t(t)][size_t(n)];
        if (size == 0)
            return quint64(0);
        quint64 tag = 0;
        qint32 start = first[size_t(t)][size_t(n)];
        if (t == 1) {
            if (high[size_t(n)] - low[size_t(n)] + 1 == size)
                start = low[size_t(n)];
            else
                tag = 1;
        }
        return (tag << 63) | (quint64(quint32(start)) << 32) | quint32(size);
    };
    const auto slotOf = [&](quint64 key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask; };
    // The table is large and its slots are met at random: the slot of the
    // node a few places on is asked for early.
    // Each node's name is made once, when its slot is asked for.
    constexpr qint32 ahead = 8;
    std::vector<quint64> keys;
    for (int t = 0; t < 2; ++t) {
        TNetworkTree &tree = Trees[size_t(t)];
        const qint32 nodeCount = tree.GetNodeCount();
        keys.resize(size_t(std::max(nodeCount, 1)));
        for (qint32 n = 1; n < nodeCount && n <= ahead; ++n)
            keys[size_t(n)] = keyOf(t, n);
        for (qint32 n = 1; n < nodeCount; ++n) {
            if (n + ahead < nodeCount) {
                const quint64 next = keyOf(t, n + ahead);
                keys[size_t(n + ahead)] = next;
                if (next != 0)
                    __builtin_prefetch(&table[slotOf(next)]);
            }
            const quint64 key = keys[size_t(n)];
            if (key == 0)
                continue;
            size_t i = slotOf(key);
            while (table[i].Group >= 0 && table[i].Key != key)
                i = (i + 1) & mask;
            if (table[i].Group < 0) {
                table[i] = Slot{key, qint32(ConsumerGroups.size())};
                TGrafConsumerGroup &group = ConsumerGroups.emplace_back();
                group.SetTree = qint16(t);
                group.SetNode = n;
            }
            tree.GetNode(n).Edge.ConsumerGroup = table[i].Group;
        }
    }
    return true;
}

void TNetworkGraf::MakeGroupConsumers()
{
    std::vector<qint32> stack;
    for (TGrafConsumerGroup &group : ConsumerGroups) {
        if (group.SetNode < 0)
            continue;
        const TNetworkTree &tree = Trees[size_t(group.SetTree & 1)];
        group.Consumers.clear();
        stack.assign(1, group.SetNode);
        while (!stack.empty()) {
            const TGrafNode &node = tree.GetNode(stack.back());
            stack.pop_back();
            for (qint32 c : node.Consumers)
                if (!ConsumerRecords[size_t(c)].IsPressureLimiter())
                    group.Consumers.push_back(c);
            stack.insert(stack.end(), node.Children.begin(), node.Children.end());
        }
        std::sort(group.Consumers.begin(), group.Consumers.end());
        group.Consumers.erase(std::unique(group.Consumers.begin(), group.Consumers.end()), group.Consumers.end());
        group.SetTree = -1;
        group.SetNode = -1;
    }
}

void TNetworkGraf::AssignConsumerGroups(const GraphItemList &items)
{
    (void)items;
    if (AssignConsumerGroupsByRanges())
        return;
    // A consumer not hung between the two trees (an error the build has
    // reported) may stand twice in one tree: the sets are listed as they are.
    // The consumers below every node, gathered bottom-up (children stand
    // after their parents); edges that feed the same set share one group.
    QHash<ConsumerSetKey, qint32> groupOf;
    groupOf.reserve(qsizetype(ConsumerGroups.size() + Trees[0].Nodes.size() + Trees[1].Nodes.size()));
    for (qint32 g = 0; g < qint32(ConsumerGroups.size()); ++g) {
        ConsumerSetKey key(ConsumerGroups[size_t(g)].Consumers);
        if (!groupOf.contains(key))
            groupOf.insert(key, g);
    }
    for (int t = 0; t < 2; ++t) {
        TNetworkTree &tree = Trees[size_t(t)];
        const qint32 count = tree.GetNodeCount();
        std::vector<std::vector<qint32>> below(static_cast<size_t>(count));
        std::vector<qint32> merged;
        for (qint32 n = count - 1; n > 0; --n) {
            std::vector<qint32> &set = below[size_t(n)];
            const TGrafNode &node = tree.GetNode(n);
            size_t total = 0;
            for (qint32 child : node.Children)
                total += below[size_t(child)].size();
            // The node's own consumers, then each set below merged in; the
            // set is made in its full room at once.
            set.reserve(node.Consumers.size() + total);
            for (qint32 c : node.Consumers)
                if (!ConsumerRecords[size_t(c)].IsPressureLimiter())
                    set.push_back(c);
            std::sort(set.begin(), set.end());
            for (qint32 child : node.Children) {
                const std::vector<qint32> &other = below[size_t(child)];
                if (other.empty())
                    continue;
                if (set.empty()) {
                    set.assign(other.begin(), other.end());
                    continue;
                }
                merged.clear();
                std::set_union(set.begin(), set.end(), other.begin(), other.end(), std::back_inserter(merged));
                set.swap(merged);
            }
            set.erase(std::unique(set.begin(), set.end()), set.end());
        }
        for (qint32 n = 1; n < count; ++n) {
            std::vector<qint32> &set = below[size_t(n)];
            if (set.empty())
                continue;
            // Every set below was merged into its parent's already: a new
            // group takes the set over, and its key points into the group.
            const ConsumerSetKey key(set);
            const auto it = groupOf.constFind(key);
            qint32 g = 0;
            if (it == groupOf.cend()) {
                g = qint32(ConsumerGroups.size());
                TGrafConsumerGroup group;
                group.Consumers = std::move(set);
                ConsumerGroups.push_back(std::move(group));
                groupOf.insert(key, g);
            } else {
                g = it.value();
            }
            tree.GetNode(n).Edge.ConsumerGroup = g;
        }
    }
}

void TNetworkGraf::CheckRegulators(HydraulicCalcContext &context)
{
    // Step 12: every regulator's reference point in the other tree, and the
    // consumers it governs.
    for (int t = 0; t < 2; ++t) {
        const TNetworkTree &tree = Trees[size_t(t)];
        for (const qint32 j : tree.RegulatorNodes) {
            const TGrafEdge &edge = tree.GetNode(j).Edge;
            const TPressureDifference *regulator = RegulatorAt(context.GraphItems, edge.ItemIndex);
            const QString r = regulator ? regulator->GetReferencePointCreatedName() : QString();
            const qint32 k = Trees[size_t(1 - t)].FindNode(NormalizeName(r, context.ConvertPointNames));
            if (k < 0) {
                context.Checker().AddError(
                    GraphItemMessage(context, MsgNoReferencePoint, edge.ItemRef, NetworkErrorNote(MsgNoReferencePoint, {r})));
                context.SetNetworkErrorLevel(1);
                continue;
            }
            bool outside = false;
            for (const TGrafConsumer &consumer : ConsumerRecords) {
                if (!consumer.IsConnected() || consumer.IsInsideRegulator(Trees, t, j, k))
                    continue;
                context.Checker().AddError(
                    GraphItemMessage(context, MsgOutsideRegulator, consumer.Ref,
                                     NetworkErrorNote(MsgOutsideRegulator, {edge.Caption(context.GraphItems)})));
                context.SetNetworkErrorLevel(1);
                outside = true;
            }
            if (!outside)
                AddPressureDifferenceItem(edge.ItemIndex, qint16(t), j, k);
        }
    }

    // Step 13: outer regulators first; overlapping ones are reported. Each
    // swap brings a regulator that encloses the one at i forward, so in a
    // consistent nesting the walk ends; one that goes round in circles is
    // stopped and reported.
    const qint32 count = qint32(PressureDifferences.size());
    qint64 budget = qint64(count) * count * count + 16;
    for (qint32 i = 0; i + 1 < count; ++i) {
        for (qint32 j = i + 1; j < count; ++j) {
            if (--budget < 0) {
                context.Checker().AddError(GraphItemMessage(context, MsgNotConverged,
                                                            PressureDifferences[size_t(i)].GetPointRef(Trees),
                                                            NetworkErrorNote(MsgNotConverged)));
                context.SetNetworkErrorLevel(1);
                return;
            }
            const int r = PressureDifferences[size_t(i)].CompareNesting(PressureDifferences[size_t(j)], Trees);
            if (r == 1) {
                std::swap(PressureDifferences[size_t(i)], PressureDifferences[size_t(j)]);
                j = i; // the loop's increment makes it i + 1
            } else if (r == 3) {
                context.Checker().AddError(GraphItemMessage(context, MsgOverlappingRegulators,
                                                            PressureDifferences[size_t(i)].GetPointRef(Trees),
                                                            PressureDifferences[size_t(j)].GetPointRef(Trees).Name));
                context.SetNetworkErrorLevel(1);
            }
        }
    }
}

bool TNetworkGraf::Build(HydraulicCalcContext &context, const QString &name0, const QString &name1,
                         const QStringList &disabledNames, TNetwork &network, TNetwork *parent)
{
    TNetworkGraf *parentGraph = parent ? &parent->Graf : nullptr;
    const int mode = network.StreamIndex;
    // The sections, consumers and points name the same nodes: each text
    // they repeat is decoded once, and equal names share their data.
    StoredTextTable texts;
    const BuildHeldConsumers held(ConsumerRecords);

    // Steps 1 to 3.
    Trees[0].RootName = name0;
    Trees[1].RootName = name1;
    if (parentGraph) {
        for (TGrafEdge &e : parentGraph->Edges)
            Edges.push_back(std::move(e));
        parentGraph->Edges.clear();
    } else {
        CollectEdges(context, GraphNormalSection, disabledNames);
        CollectEdges(context, GraphPressureDifference, disabledNames);
    }
    Trees[0].Build(*this, context);

    // Step 4: the two connections must not be joined by pipes.
    const QString key1 = NormalizeName(name1, context.ConvertPointNames);
    const qint32 joined = Trees[0].FindNode(key1);
    if (joined >= 0) {
        QString text = name1;
        for (qint32 n = Trees[0].GetNode(joined).Parent; n >= 0; n = Trees[0].GetNode(n).Parent)
            text += QChar(SectionNameSeparator) + Trees[0].GetNode(n).Name;
        context.Checker().AddError(GraphItemMessage(context, MsgLoop, Trees[0].GetNode(joined).Edge.ItemRef, text));
        context.SetNetworkErrorLevel(1);
        return false;
    }

    // Step 5.
    Trees[1].Build(*this, context);
    EdgeKeys.clear();

    // Steps 6 and 7: the consumers.
    if (parentGraph) {
        for (TGrafConsumer &c : parentGraph->UnconnectedConsumers)
            ConsumerRecords.push_back(std::move(c));
        parentGraph->UnconnectedConsumers.clear();
    } else {
        for (qint16 code : {GraphRoom, GraphFloorHeatingRound, GraphOneTubeRound, GraphConsumer, GraphHeatChanger,
                            GraphPressureLimiter})
            CollectConsumers(context, code, mode);
    }
    {
        // The nodes of the trees' indices are met at random: what finding the
        // formed keys of a consumer a few places on reads is asked for
        // early, a step nearer each consumer.
        const size_t count = ConsumerRecords.size();
        constexpr size_t step = 4;
        // The connected ones close up in place, in their order.
        size_t kept = 0;
        const NameMacroTexts macros = NameMacroTexts::Current();
        for (size_t i = 0; i < count; ++i) {
            for (int s = 0; s < 3; ++s) {
                const size_t ahead = i + size_t(3 - s) * step;
                if (ahead < count)
                    for (const TNetworkTree &tree : Trees)
                        for (size_t hash : ConsumerRecords[ahead].FormedKeyHashes)
                            tree.PrefetchFind(hash, s);
            }
            TGrafConsumer &c = ConsumerRecords[i];
            if (!ConnectConsumer(context, c, qint32(kept), macros)) {
                UnconnectedConsumers.push_back(std::move(c));
                continue;
            }
            if (i != kept)
                ConsumerRecords[kept] = std::move(c);
            ++kept;
        }
        ConsumerRecords.erase(ConsumerRecords.begin() + qsizetype(kept), ConsumerRecords.end());
    }
    AssignConsumerGroups(context.GraphItems);

    // Steps 8 and 9: the points.
    if (parentGraph) {
        for (TGrafPoint &p : parentGraph->Points)
            Points.push_back(std::move(p));
        parentGraph->Points.clear();
    } else {
        CollectPoints(context, disabledNames);
    }
    {
        std::vector<TGrafPoint> left;
        for (TGrafPoint &p : Points) {
            const QString key = NormalizeName(p.ConnectionName, context.ConvertPointNames);
            bool placed = false;
            for (TNetworkTree &tree : Trees) {
                const qint32 n = tree.FindNode(key);
                if (n >= 0) {
                    tree.GetNode(n).PointRef = p.ItemRef;
                    tree.GetNode(n).PointIndex = p.ItemIndex;
                    placed = true;
                    break;
                }
            }
            if (!placed)
                left.push_back(std::move(p));
        }
        Points = std::move(left);
    }

    // Step 10: the secondary networks behind the heat changers.
    for (qint32 i = 0; i < GetConsumerCount(); ++i) {
        const TGrafConsumer &record = ConsumerRecords[size_t(i)];
        if (!record.IsConnected() || record.Ref.TypeCode != GraphHeatChanger)
            continue;
        const TGrafDBItem *entry = context.GraphItems.At(record.ItemIndex);
        auto *changer = entry ? dynamic_cast<THeatChanger *>(entry->Item) : nullptr;
        if (!changer || !HasFormedConnectionNames(changer->Secunder))
            continue;
        const Reference ref = record.Ref;
        TNetwork secondary;
        secondary.AddSecondaryNetwork(*changer, ref.GroupID, ref.Name, mode);
        secondary.Graf.RecordPath = RecordPath;
        secondary.Graf.RecordPath.push_back(network.GetSubNetworkCount());
        secondary.Prepare(context, &network);
        network.AddSubNetwork(std::move(secondary));
    }

    // Step 11: dead ends.
    for (const TNetworkTree &tree : Trees)
        for (const TGrafNode &node : tree.Nodes)
            if (node.BranchCount == 0) {
                context.Checker().AddError(
                    GraphItemMessage(context, MsgDeadEnd, node.Edge.ItemRef, NetworkErrorNote(MsgDeadEnd, {node.Name})));
                context.SetNetworkErrorLevel(1);
            }

    // Steps 12 and 13.
    CheckRegulators(context);

    // Steps 14 to 17.
    if (parentGraph) {
        for (TGrafEdge &e : Edges)
            parentGraph->Edges.push_back(std::move(e));
        for (TGrafConsumer &c : UnconnectedConsumers)
            parentGraph->UnconnectedConsumers.push_back(std::move(c));
        for (TGrafPoint &p : Points)
            parentGraph->Points.push_back(std::move(p));
    } else {
        for (const TGrafEdge &e : Edges)
            context.Checker().AddError(GraphItemMessage(
                context, MsgUnconnectedSection, e.ItemRef,
                NetworkErrorNote(MsgUnconnectedSection, {e.EndNames[0], e.EndNames[1], name0, name1})));
        for (const TGrafConsumer &c : UnconnectedConsumers) {
            THydraulic *h = c.GetHydraulic(context.GraphItems);
            context.Checker().AddError(GraphItemMessage(
                context, MsgUnconnectedConsumer, c.Ref,
                NetworkErrorNote(MsgUnconnectedConsumer, {h ? h->GetFormedConnectionName(0) : QString(),
                                                          h ? h->GetFormedConnectionName(1) : QString()})));
        }
    }
    Edges.clear();
    EdgeKeys.clear();
    UnconnectedConsumers.clear();
    PressureLimiterCount = qint32(std::count_if(ConsumerRecords.begin(), ConsumerRecords.end(),
                                                [](const TGrafConsumer &c) { return c.IsPressureLimiter(); }));
    if (!parentGraph)
        for (const TGrafPoint &p : Points)
            context.Checker().AddError(GraphItemMessage(context, MsgUnplacedPoint, p.ItemRef,
                                                        NetworkErrorNote(MsgUnplacedPoint, {p.ConnectionName})));
    Points.clear();
    return true;
}

// ---------------------------------------------------------------------------
// Flows and temperatures

bool TNetworkGraf::CheckMedia(HydraulicCalcContext &context, TMedium &medium, int mode)
{
    // The record, with its copy of the path, only for a consumer to report.
    bool fed = true;
    for (qint32 i = 0; i < GetConsumerCount(); ++i) {
        const TGrafConsumer &c = ConsumerRecords[size_t(i)];
        const qint32 kind = c.MediumMismatch(context.GraphItems, medium, mode);
        // A room's radiator gives what it gives at the network's forward
        // temperature: its entry says what changed, or why it cannot be fed.
        QString text;
        try {
            text = c.FeedAt(context.GraphItems, medium, mode);
        } catch (const Exception &e) {
            text = e.Message();
            fed = false;
        }
        if (!text.isEmpty())
            context.Checker().AddError(
                GraphItemMessage(context, MsgOtherForwardTemperature, c.Ref, text, ConsumerRecord(i)));
        if (kind != 0 && !(kind == MsgOtherForwardTemperature && !text.isEmpty()))
            context.Checker().AddError(GraphItemMessage(
                context, kind, c.Ref, c.MediumMismatchNote(context.GraphItems, medium, mode, kind), ConsumerRecord(i)));
    }
    medium.Calculate();
    for (TNetworkTree &tree : Trees)
        tree.SetMedium(context.GraphItems, medium, mode);
    return fed;
}

qint32 TNetworkGraf::SumFlows(HydraulicCalcContext &context, float &totalFlow, float &totalPower, int mode)
{
    const GraphItemList &items = context.GraphItems;
    totalFlow = 0;
    totalPower = 0;
    // An edge carries the sum of the power and flow of the consumers below
    // it, added in the consumers' order. The sums are made in compact lists
    // by node, walking up through a compact list of the parents, and each
    // element takes its sums once at the end; every element is the edge of
    // one node only.
    struct TreeSums {
        std::vector<qint32> Parents;
        std::vector<float> Power;
        std::vector<float> Flow;
    };
    std::array<TreeSums, 2> sums;
    for (size_t t = 0; t < 2; ++t) {
        const TNetworkTree &tree = Trees[t];
        const size_t count = size_t(tree.GetNodeCount());
        sums[t].Parents.resize(count);
        for (size_t n = 0; n < count; ++n)
            sums[t].Parents[n] = tree.Nodes[n].Parent;
        sums[t].Power.assign(count, 0.0f);
        sums[t].Flow.assign(count, 0.0f);
    }
    // The flows and powers a few elements ahead, when the calculation holds
    // the elements.
    constexpr size_t ahead = TNetworkTree::ElementWriteDistance;
    for (size_t i = 0; i < ConsumerRecords.size(); ++i) {
        if (i + ahead < ConsumerRecords.size())
            if (const THydraulic *next = ConsumerRecords[i + ahead].HeldHydraulic)
                __builtin_prefetch(&next->Modes[size_t(mode & 1)].Power);
        const TGrafConsumer &c = ConsumerRecords[i];
        if (!c.IsConnected() || c.IsPressureLimiter())
            continue;
        const THydraulic *h = c.GetHydraulic(items);
        if (!h)
            continue;
        const float flow = h->Modes[size_t(mode & 1)].Volume;
        const float power = h->Modes[size_t(mode & 1)].Power;
        totalFlow += flow;
        totalPower += power;
        for (const TGrafConsumerEnd &end : c.Ends) {
            TreeSums &s = sums[size_t(end.Tree)];
            for (qint32 n = end.Node; n > 0; n = s.Parents[size_t(n)]) {
                s.Power[size_t(n)] += power;
                s.Flow[size_t(n)] += flow;
            }
        }
    }
    for (size_t t = 0; t < 2; ++t) {
        const TNetworkTree &tree = Trees[t];
        for (qint32 n = 0; n < tree.GetNodeCount(); ++n) {
            if (n + qint32(ahead) < tree.GetNodeCount() && tree.HoldsEdgeHydraulics())
                if (THydraulic *next = tree.EdgeHydraulic(items, n + qint32(ahead)))
                    __builtin_prefetch(&next->Modes[size_t(mode & 1)].Power, 1);
            if (THydraulic *e = tree.EdgeHydraulic(items, n)) {
                ModeData &d = e->Modes[size_t(mode & 1)];
                d.Power = sums[t].Power[size_t(n)];
                d.Volume = sums[t].Flow[size_t(n)];
            }
        }
    }
    return GetConsumerCount();
}

double TNetworkGraf::GetWaterContent(const GraphItemList &items) const
{
    float sum = 0;
    for (const TNetworkTree &tree : Trees)
        sum += float(tree.GetWaterContent(items));
    PipeItemLookup pipes;
    const bool held = ConsumerValuesHeld();
    for (size_t i = 0; i < ConsumerRecords.size(); ++i) {
        const TGrafConsumer &c = ConsumerRecords[i];
        if (!c.IsConnected())
            continue;
        if (const THydraulic *h = c.GetHydraulic(items))
            sum += float(held ? m_consumerValues[i].WaterContent : ::GetWaterContent(*h, pipes));
        sum += float(c.GetExtraWaterContent(items));
    }
    return sum;
}

THeatChanger *TNetworkGraf::FindHeatChanger(const GraphItemList &items, qint32 group, const QString &name)
{
    for (qint32 i = 0; i < items.Count(); ++i) {
        const TGrafDBItem *entry = items.At(i);
        if (entry->TypeCode != GraphHeatChanger || !entry->Item)
            continue;
        if (entry->Item->GetGroup() == group && entry->Item->GetName() == name)
            return dynamic_cast<THeatChanger *>(entry->Item);
    }
    return nullptr;
}

void TNetworkGraf::CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const
{
    for (const TNetworkTree &tree : Trees)
        tree.CollectUsedMaterials(items, list);
    for (const TGrafConsumer &c : ConsumerRecords)
        if (c.IsConnected())
            c.CollectUsedMaterials(items, list);
}

void TNetworkGraf::FillNodeNames(QStringList &items) const
{
    for (const TNetworkTree &tree : Trees)
        tree.FillNodeNames(items);
}

// ---------------------------------------------------------------------------
// Pressures

void TNetworkGraf::AddPressureDifferenceItem(qint32 id, qint16 tree, qint32 node, qint32 otherNode)
{
    TGrafPressureDifferenceItem item;
    item.ID = id;
    item.Tree = tree;
    item.Node = node;
    item.OtherNode = otherNode;
    PressureDifferences.push_back(item);
}

void TNetworkGraf::ResetPointLosses(const GraphItemList &items)
{
    for (const TGrafConsumer &c : ConsumerRecords)
        if (c.IsConnected())
            if (THydraulic *h = c.GetHydraulic(items))
                for (ModeData &d : h->Modes)
                    d.PressureLossFromPoint = 0;
    for (TNetworkTree &tree : Trees)
        tree.ResetPointLosses(items);
}

void TNetworkGraf::CalculateElements(HydraulicCalcContext &context, TMedium &medium, qint16 size0, qint16 size1,
                                     int mode)
{
    medium.Calculate();
    // The consumers first: the walk of each tree takes their sizes and flows
    // at its points.
    PipeItemLookup pipes;
    const bool held = Trees[0].HoldsEdgeHydraulics();
    m_consumerValues.assign(held ? ConsumerRecords.size() : 0, TGrafElementValues());
    for (size_t i = 0; i < ConsumerRecords.size(); ++i) {
        const TGrafConsumer &c = ConsumerRecords[i];
        c.ResetHydraulic(context, pipes);
        if (held)
            if (const THydraulic *h = c.GetHydraulic(context.GraphItems))
                m_consumerValues[i] = TGrafElementValues::Of(*h, pipes);
    }
    Trees[0].CalculateElements(*this, context, 0, size0, mode, medium);
    Trees[1].CalculateElements(*this, context, 1, size1, mode, medium);
}

const TGrafPressureDifferenceItem *
TNetworkGraf::FindOuterPressureDifference(const TGrafConsumer &consumer,
                                          const std::vector<TGrafPressureDifferenceItem> *regulators) const
{
    const std::vector<TGrafPressureDifferenceItem> &list = regulators ? *regulators : PressureDifferences;
    const auto find = [&](qint32 id) -> const TGrafPressureDifferenceItem * {
        for (const TGrafPressureDifferenceItem &r : list)
            if (r.ID == id)
                return &r;
        return nullptr;
    };
    if (consumer.Regulator < 0)
        return nullptr;
    const TGrafPressureDifferenceItem *found = find(consumer.Regulator);
    // The build's nesting has no cycles; the walk is bounded all the same.
    for (size_t steps = 0; found && found->Enclosing >= 0 && steps < list.size(); ++steps) {
        const TGrafPressureDifferenceItem *outer = find(found->Enclosing);
        if (!outer)
            break;
        found = outer;
    }
    return found;
}

float TNetworkGraf::GetConsumerPressureRequest(const GraphItemList &items, const TGrafConsumer &consumer, int mode,
                                               const std::vector<TGrafPressureDifferenceItem> *regulators) const
{
    if (const TGrafPressureDifferenceItem *r = FindOuterPressureDifference(consumer, regulators)) {
        const TPressureDifference *regulator = RegulatorAt(items, r->ID);
        float q = regulator ? regulator->GetOutPressure() : 0.0f;
        q += Trees[size_t(r->Tree)].GetNode(r->Node).Pressure;
        q += Trees[size_t(1 - r->Tree)].GetNode(r->OtherNode).Pressure;
        return q;
    }
    const THydraulic *h = consumer.GetHydraulic(items);
    float q = h ? GetRequiredPressure(*h, mode) : 0.0f;
    q += Trees[0].GetNode(consumer.GetNode(0)).Pressure;
    q += Trees[1].GetNode(consumer.GetNode(1)).Pressure;
    return q;
}

float TNetworkGraf::CalculatePressureRequest(HydraulicCalcContext &context, int mode)
{
    for (TNetworkTree &tree : Trees)
        tree.CalculatePressures(context, mode);
    return ConsumersPressureRequest(context, mode);
}

float TNetworkGraf::ConsumersPressureRequest(HydraulicCalcContext &context, int mode)
{
    const GraphItemList &items = context.GraphItems;
    for (TGrafConsumer &c : ConsumerRecords) {
        c.Regulator = -1;
        if (!c.IsConnected())
            continue;
        for (auto r = PressureDifferences.rbegin(); r != PressureDifferences.rend(); ++r)
            if (Trees[size_t(r->Tree)].IsBelow(c.GetNode(r->Tree), r->Node)) {
                c.Regulator = r->ID;
                break;
            }
    }

    qint32 winner = -1;
    float best = 0;
    PipeItemLookup pipes;
    for (qint32 i = 0; i < GetConsumerCount(); ++i) {
        TGrafConsumer &c = ConsumerRecords[size_t(i)];
        c.Critical = 0;
        if (c.IsPressureLimiter() || !c.IsConnected())
            continue;
        c.CalculateOwnLoss(context, mode, pipes);
        const float q = GetConsumerPressureRequest(items, c, mode, nullptr);
        if (winner < 0 || q > best) {
            winner = i;
            best = q;
        }
    }
    if (winner < 0)
        return 0;

    TGrafConsumer &c = ConsumerRecords[size_t(winner)];
    std::array<qint32, 2> marks;
    if (const TGrafPressureDifferenceItem *r = FindOuterPressureDifference(c, nullptr)) {
        marks[size_t(r->Tree)] = r->Node;
        marks[size_t(1 - r->Tree)] = r->OtherNode;
    } else {
        c.Critical = 1;
        marks = {c.GetNode(0), c.GetNode(1)};
    }
    Trees[0].MarkCriticalPath(marks[0]);
    Trees[1].MarkCriticalPath(marks[1]);
    return best;
}

bool TNetworkGraf::DistributePressure(HydraulicCalcContext &context, double connectionPressure, int mode)
{
    const GraphItemList &items = context.GraphItems;
    const float x = float(connectionPressure);
    const size_t m = size_t(mode & 1);

    for (int t = 0; t < 2; ++t) {
        Trees[size_t(t)].BuildRegulationValves(items, t, PressureDifferences);
        Trees[size_t(t)].AssignRegulationValves(ConsumerRecords, t);
    }
    std::vector<TGrafPressureDifferenceItem> work = PressureDifferences;
    for (TNetworkTree &tree : Trees)
        tree.KeepRegulationValves();

    // The consumers whose end in tree t lies at or below the node: a valve
    // there governs exactly these (the valves above it are done by then).
    const auto consumersBelow = [&](int t, qint32 node, const std::function<void(TGrafConsumer &)> &visit) {
        const TNetworkTree &tree = Trees[size_t(t)];
        std::vector<qint32> stack{node};
        while (!stack.empty()) {
            const qint32 n = stack.back();
            stack.pop_back();
            const TGrafNode &here = tree.GetNode(n);
            for (qint32 c : here.Consumers) {
                TGrafConsumer &consumer = ConsumerRecords[size_t(c)];
                if (consumer.IsConnected() && consumer.GetNode(t) == n)
                    visit(consumer);
            }
            for (qint32 child : here.Children)
                stack.push_back(child);
        }
    };

    while (!work.empty() || !Trees[0].RegulationValves.empty() || !Trees[1].RegulationValves.empty()) {
        bool done = false;
        for (int t = 0; t < 2 && !done; ++t) {
            TNetworkTree &tree = Trees[size_t(t)];
            const qint32 v = tree.FindReadyRegulationValve();
            if (v < 0)
                continue;
            const TGrafRegulationValveItem V = tree.RegulationValves[size_t(v)];
            float request = 0;
            consumersBelow(t, V.Node, [&](TGrafConsumer &c) {
                if (!c.IsPressureLimiter())
                    request = std::max(request, GetConsumerPressureRequest(items, c, mode, &work));
            });
            if (THydraulic *e = tree.GetNode(V.Node).Edge.GetHydraulic(items)) {
                e->Modes[m].AvailablePressure = GetRequiredPressure(*e, mode) + (x - request);
                CalculatePressureLoss(*e, StepSettings, context);
            }
            tree.UpdatePressures(items, V.Node, mode);
            consumersBelow(t, V.Node, [&](TGrafConsumer &c) {
                if (c.GetRegulationValve(t) == V.ID)
                    c.SetRegulationValve(t, -1);
            });
            tree.ReleaseRegulationValves(V.ID, false);
            tree.RemoveRegulationValve(V.ID);
            done = true;
        }
        if (done)
            continue;

        const auto k = std::find_if(work.begin(), work.end(),
                                    [](const TGrafPressureDifferenceItem &r) { return r.Enclosing == -1; });
        if (k == work.end()) {
            // Nothing is ready: what is left names itself as enclosing.
            Reference ref;
            if (!work.empty())
                ref = Trees[size_t(work.front().Tree)].GetNode(work.front().Node).Edge.ItemRef;
            else
                for (const TNetworkTree &tree : Trees)
                    if (!tree.RegulationValves.empty()) {
                        ref = tree.GetNode(tree.RegulationValves.front().Node).Edge.ItemRef;
                        break;
                    }
            context.Checker().AddError(GraphItemMessage(context, MsgNotConverged, ref, NetworkErrorNote(MsgNotConverged)));
            return false;
        }
        const TGrafPressureDifferenceItem K = *k;
        TNetworkTree &own = Trees[size_t(K.Tree)];
        const TGrafNode &A = own.GetNode(K.Node);
        const TGrafNode &B = Trees[size_t(1 - K.Tree)].GetNode(K.OtherNode);
        if (TPressureDifference *d = RegulatorAt(items, K.ID)) {
            const THydraulic *h = A.Edge.GetHydraulic(items);
            d->SetInPressure(x + (h ? GetRequiredPressure(*h, mode) : 0.0f) - A.Pressure - B.Pressure);
            if (!d->CalculateKv(KvOperatingPoint))
                context.Checker().AddError(GraphItemMessage(context, MsgRegulatorNotSet, A.Edge.ItemRef,
                                                            NetworkErrorNote(MsgRegulatorNotSet)));
        }
        own.UpdatePressures(items, K.Node, mode);
        for (TGrafPressureDifferenceItem &r : work)
            if (r.Enclosing == K.ID)
                r.Enclosing = -1;
        for (TNetworkTree &tree : Trees)
            tree.ReleaseRegulationValves(K.ID, true);
        for (TGrafConsumer &c : ConsumerRecords)
            if (c.IsConnected() && c.Regulator == K.ID)
                c.Regulator = -1;
        work.erase(std::find_if(work.begin(), work.end(), [&](const TGrafPressureDifferenceItem &r) { return r.ID == K.ID; }));
    }

    for (TGrafConsumer &c : ConsumerRecords) {
        if (!c.IsConnected())
            continue;
        THydraulic *h = c.GetHydraulic(items);
        if (!h)
            continue;
        const float a = x - Trees[0].GetNode(c.GetNode(0)).Pressure - Trees[1].GetNode(c.GetNode(1)).Pressure;
        h->Modes[m].AvailablePressure = a;
        if (c.IsPressureLimiter()) {
            const TGrafDBItem *entry = items.At(c.ItemIndex);
            const auto *limiter = entry ? dynamic_cast<const TPressureLimiter *>(entry->Item) : nullptr;
            if (limiter && limiter->IsOpen(mode))
                context.Checker().AddError(GraphItemMessage(
                    context, MsgLimiterOpens, c.Ref, DisplayNumber(a * 0.001, 5) + QStringLiteral(" kPa")));
        } else {
            CalculatePressureLoss(*h, StepSettings, context);
        }
    }
    return true;
}

void TNetworkGraf::ReportErrors(HydraulicCalcContext &context)
{
    for (int t = 0; t < 2; ++t)
        Trees[size_t(t)].ReportErrors(context, RecordPath, t);
    for (qint32 i = 0; i < GetConsumerCount(); ++i) {
        const TGrafConsumer &c = ConsumerRecords[size_t(i)];
        if (!c.IsConnected())
            continue;
        // The record, with its copy of the path, only for a consumer with
        // something to report.
        const THydraulic *h = c.GetHydraulic(context.GraphItems);
        if (h && HasReportedErrors(*h, context))
            c.ReportErrors(context, ConsumerRecord(i));
    }
}

float TNetworkGraf::GetPressureDifference(double connectionPressure, const QString &nameA, const QString &nameB,
                                          bool convertPointNames) const
{
    const QString a = NormalizeName(nameA, convertPointNames);
    const QString b = NormalizeName(nameB, convertPointNames);
    float pA = 0, pB = 0;
    int tA = 0, tB = 0;
    for (int t = 0; t < 2; ++t)
        for (const TGrafNode &node : Trees[size_t(t)].Nodes) {
            if (node.GetIDText() == a) {
                pA = node.Pressure;
                tA = t;
            }
            if (node.GetIDText() == b) {
                pB = node.Pressure;
                tB = t;
            }
        }
    if (tA == tB)
        return std::fabs(pA - pB);
    return float(connectionPressure) - pA - pB;
}

// ---------------------------------------------------------------------------
// The optimiser

THydraulic *TNetworkGraf::GetSectionOptHydraulic(const GraphItemList &items, const TSectionOpt &record) const
{
    if (record.Tree < 0)
        return record.Index >= 0 && record.Index < GetConsumerCount()
                   ? ConsumerRecords[size_t(record.Index)].GetHydraulic(items)
                   : nullptr;
    const TNetworkTree &tree = Trees[size_t(record.Tree & 1)];
    if (record.Index < 0 || record.Index >= tree.GetNodeCount())
        return nullptr;
    return tree.GetNode(record.Index).Edge.GetHydraulic(items);
}

namespace {

bool RejectsChange(const TNetwork &network, float before)
{
    const float available = network.AvailablePressure;
    return (available > 0 && network.PressureRequest > available) ||
           (available <= 0 && network.PressureRequest > before);
}

void LogPressureRequest(const HydraulicCalcContext &context, float request)
{
    NetworkDebugLog(context, QStringLiteral("PressureRequest:") + QString::number(request * 0.001, 'g', 5) +
                                 QStringLiteral(" kPa"),
                    QStringLiteral("Morvesk"));
}

} // namespace

qint32 TNetworkGraf::OptimiseConsumers(HydraulicCalcContext &context, TNetwork &network,
                                       const OptimiserFactors &factors)
{
    const int mode = context.StreamIndex;
    qint32 count = 0;
    for (qint32 r = 0; r < GetConsumerCount(); ++r) {
        THydraulic *h = ConsumerRecords[size_t(r)].GetHydraulic(context.GraphItems);
        if (!h || IsSizeFixed(*h))
            continue;
        const float reserve = GetPressureReserve(*h, mode, context);
        TSectionOpt record;
        record.Tree = -1;
        record.Index = r;
        CollectSmallerSizes(*h, record, mode, context, factors);
        if (!record.HasCandidates())
            continue;
        const int chosen = ChooseCandidate(std::span(&record, 1), reserve);
        if (chosen < 0)
            continue;
        SetOptimisedSize(*h, record.GetSizeName(chosen), context);
        const float before = network.PressureRequest;
        if (!network.Calculate(context))
            return count;
        LogPressureRequest(context, network.PressureRequest);
        if (RejectsChange(network, before)) {
            SetOptimisedSize(*h, QString(), context);
            if (!network.Calculate(context))
                return count;
        } else {
            network.OptimisedSections.push_back(record);
            ++count;
        }
    }
    return count;
}

void TNetworkGraf::BuildGroupPaths(const GraphItemList &items)
{
    MakeGroupConsumers();
    for (TGrafConsumerGroup &g : ConsumerGroups)
        g.ClearSections();
    for (int t = 0; t < 2; ++t)
        Trees[size_t(t)].ListGroupSections(items, ConsumerGroups, t);
}

void TNetworkGraf::ClearGroupFlags()
{
    for (TGrafConsumerGroup &g : ConsumerGroups)
        g.Done = 0;
}

void TNetworkGraf::OptimiseGroups(HydraulicCalcContext &context, TNetwork &network, bool reverse, bool first,
                                  const OptimiserFactors &factors)
{
    if (first)
        BuildGroupPaths(context.GraphItems);
    else
        ClearGroupFlags();
    for (int t = 0; t < 2; ++t)
        network.Graf.Trees[size_t(t)].OptimiseGroups(context, network, t, reverse, factors);
}

qint32 TNetworkGraf::OptimiseGroup(HydraulicCalcContext &context, qint32 g, std::vector<TSectionOpt> &applied,
                                   const OptimiserFactors &factors)
{
    const GraphItemList &items = context.GraphItems;
    const int mode = context.StreamIndex;
    TGrafConsumerGroup W = ConsumerGroups[size_t(g)];
    float reserve = -100;
    std::vector<qint32> G;

    // Regulators.
    for (const TGrafPressureDifferenceItem &r : PressureDifferences) {
        if (!W.HasConsumers())
            break;
        const qint32 gi = Trees[size_t(r.Tree)].GetNode(r.Node).Edge.ConsumerGroup;
        G.push_back(gi);
        if (gi < 0 || !ContainsAllSorted(W.Consumers, ConsumerGroups[size_t(gi)].Consumers, true))
            continue;
        const TPressureDifference *regulator = RegulatorAt(items, r.ID);
        const float d = regulator ? regulator->GetPressureReserve() : 0.0f;
        if (d > 0 && (reserve < 0 || d < reserve))
            reserve = d;
    }
    // Valves.
    for (const TNetworkTree &tree : Trees)
        reserve = tree.GetValveReserve(context, ConsumerGroups, W.Consumers, reserve, mode);
    // Consumers: their own reserve counts even when it is none.
    for (qint32 k = 0; k < GetConsumerCount() && W.HasConsumers(); ++k) {
        if (!FindIndexValue(W.Consumers, k, true))
            continue;
        const THydraulic *h = ConsumerRecords[size_t(k)].GetHydraulic(items);
        const float d = h ? GetPressureReserve(*h, mode, context) : 0.0f;
        if (reserve < 0 || d < reserve)
            reserve = d;
    }
    // Upstream valves.
    for (const TNetworkTree &tree : Trees)
        reserve += tree.SumValveReserves(context, ConsumerGroups, ConsumerGroups[size_t(g)], G, mode);

    qint32 count = 0;
    if (reserve > 0) {
        std::vector<TSectionOpt> L;
        for (int t = 0; t < 2; ++t) {
            for (qint32 n : ConsumerGroups[size_t(g)].SectionLists[size_t(t)]) {
                TSectionOpt record;
                record.Tree = qint16(t);
                record.Index = n;
                if (const THydraulic *h = GetSectionOptHydraulic(items, record))
                    CollectSmallerSizes(*h, record, mode, context, factors);
                if (record.HasCandidates())
                    L.push_back(std::move(record));
            }
        }
        {
            const int chosen = ChooseCandidate(L, reserve);
            if (chosen >= 0) {
                NetworkDebugLog(context,
                                QStringLiteral("ConsumerGroupIndex: ") + QString::number(g) +
                                    QStringLiteral(" PReserve: ") + QString::number(reserve, 'f', 0) +
                                    QStringLiteral(" Pa"),
                                QStringLiteral("Morvesk"));
                for (const TSectionOpt &record : L) {
                    if (THydraulic *h = GetSectionOptHydraulic(items, record))
                        SetOptimisedSize(*h, record.GetSizeName(chosen), context);
                    applied.push_back(record);
                    ++count;
                }
            }
        }
    }
    ConsumerGroups[size_t(g)].Done = 1;
    return count;
}

void TNetworkGraf::FindNarrowings(const GraphItemList &items, std::vector<TSectionOpt> &list) const
{
    const std::vector<TGrafElementValues> *values = ConsumerValuesHeld() ? &m_consumerValues : nullptr;
    for (int t = 0; t < 2; ++t)
        Trees[size_t(t)].FindNarrowings(items, t, list, ConsumerRecords, values);
}
