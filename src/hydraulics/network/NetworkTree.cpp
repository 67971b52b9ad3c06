#include "NetworkTree.h"

#include "HydraulicValves.h"
#include "Network.h"
#include "NetworkElement.h"
#include "NetworkGraf.h"
#include "NormalPoint.h"
#include "PressureDifference.h"

#include "CatalogueItems.h"

#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "devicedb/items/ItemCaches.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// The per-node passes go through elements scattered over the heap: the
// parts of the element a few nodes ahead that an element calculation reads
// first are asked for early, so that they are on their way while the one at
// hand is worked on.
constexpr qint32 ElementPrefetchDistance = 3;

// The tree build's walks over the edges and nodes ask for the table slots
// and texts of the entry that many places on.
constexpr size_t EdgePrefetchDistance = 8;

void PrefetchElement(const THydraulic *h)
{
    if (!h)
        return;
    __builtin_prefetch(&h->Kind);
    __builtin_prefetch(&h->Tube);
    __builtin_prefetch(&h->SizeMemo);
    __builtin_prefetch(&h->Modes[0]);
    __builtin_prefetch(&h->Modes[1]);
    __builtin_prefetch(&h->PipeMemo);
}

// The nodes of the subtree below (and including) first, parents before
// their children.
std::vector<qint32> SubtreeOf(const TNetworkTree &tree, qint32 first)
{
    std::vector<qint32> nodes{first};
    for (size_t k = 0; k < nodes.size(); ++k)
        for (qint32 child : tree.GetNode(nodes[k]).Children)
            nodes.push_back(child);
    return nodes;
}

// The sizes joined by "-"; a branch whose end has no size chosen is "?".
QString JoinSizes(const std::vector<qint16> &sizes)
{
    QStringList parts;
    for (qint16 s : sizes)
        parts << (s > 0 ? QString::number(s) : QStringLiteral("?"));
    return parts.join(QLatin1Char('-'));
}

// The checker's text for a point whose fitting has no size of the sizes
// wanted: the point, the sizes and the kind of fitting.
QString NoFittingSizeText(int type, const QString &sizes, const QString &point)
{
    return SafeFormat(Tr(QStringLiteral("IDS_NOFITTINGSIZE+") + QString::number(type)), {point, sizes});
}

} // namespace

size_t ConnectionNameHash(QStringView key)
{
    // Connection names are short: one multiply a character, then mixed so
    // that the low bits the tables use depend on every character.
    quint64 h = 0xcbf29ce484222325ull ^ quint64(key.size());
    for (QChar c : key)
        h = (h ^ c.unicode()) * 0x100000001b3ull;
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return size_t(h);
}

TGrafEdgeKeys TGrafEdgeKeys::Of(const QString &name0, const QString &name1, bool fold)
{
    TGrafEdgeKeys keys{{NormalizeName(name0, fold), NormalizeName(name1, fold)}, {0, 0}};
    for (size_t end = 0; end < 2; ++end)
        keys.Hashes[end] = ConnectionNameHash(keys.Keys[end]);
    return keys;
}

void NetworkDebugLog(const HydraulicCalcContext &context, const QString &line, const QString &category)
{
    if (context.DebugLog)
        context.DebugLog(line, category);
    else
        WriteDebugLog(line, category);
}

qint32 TNetworkTree::AppendNode(TGrafNode node)
{
    const qint32 index = qint32(Nodes.size());
    Nodes.push_back(std::move(node));
    const QString &key = Nodes.back().IDText;
    IndexNode(key, ConnectionNameHash(key), index);
    return index;
}

qint32 TNetworkTree::FindNode(const QString &key) const
{
    return FindIndexed(key, ConnectionNameHash(key));
}

void TNetworkTree::PrefetchFind(size_t hash, int step) const
{
    if (m_index.empty())
        return;
    const IndexSlot &slot = m_index[hash & (m_index.size() - 1)];
    if (step == 0) {
        __builtin_prefetch(&slot);
        return;
    }
    if (slot.Node < 0 || slot.Hash != hash)
        return;
    const TGrafNode &node = Nodes[size_t(slot.Node)];
    if (step == 1) {
        __builtin_prefetch(&node.IDText);
    } else {
        __builtin_prefetch(node.IDText.constData());
        __builtin_prefetch(&node, 1);
    }
}

void TNetworkTree::ClearIndex()
{
    m_index.clear();
    m_indexUsed = 0;
}

void TNetworkTree::ReserveIndex(size_t count)
{
    // At most half full.
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    if (size <= m_index.size())
        return;
    std::vector<IndexSlot> old(size);
    old.swap(m_index);
    const size_t mask = size - 1;
    for (const IndexSlot &slot : old) {
        if (slot.Node < 0)
            continue;
        size_t i = slot.Hash & mask;
        while (m_index[i].Node >= 0)
            i = (i + 1) & mask;
        m_index[i] = slot;
    }
}

void TNetworkTree::IndexNode(QStringView key, size_t hash, qint32 node)
{
    if (m_index.size() < 2 * (m_indexUsed + 1))
        ReserveIndex(m_indexUsed + 1);
    const size_t mask = m_index.size() - 1;
    size_t i = hash & mask;
    while (m_index[i].Node >= 0) {
        if (m_index[i].Hash == hash && QStringView(Nodes[size_t(m_index[i].Node)].IDText) == key) {
            m_index[i].Node = node;
            return;
        }
        i = (i + 1) & mask;
    }
    m_index[i] = IndexSlot{hash, node};
    ++m_indexUsed;
}

qint32 TNetworkTree::FindIndexed(QStringView key, size_t hash) const
{
    if (m_index.empty())
        return -1;
    const size_t mask = m_index.size() - 1;
    for (size_t i = hash & mask; m_index[i].Node >= 0; i = (i + 1) & mask)
        if (m_index[i].Hash == hash && QStringView(Nodes[size_t(m_index[i].Node)].IDText) == key)
            return m_index[i].Node;
    return -1;
}

void TNetworkTree::Build(TNetworkGraf &graph, HydraulicCalcContext &context)
{
    const bool fold = context.ConvertPointNames;
    m_foldedIDs = fold;
    Nodes.clear();
    RegulatorNodes.clear();
    ClearIndex();
    TGrafNode root;
    root.Name = RootName;
    root.IDText = NormalizeName(RootName, fold);
    AppendNode(std::move(root));

    // The unplaced edges by the ID texts of their ends, in list order: a node
    // then meets exactly the edges the list walk would, in the same order.
    LargePageVector<TGrafEdge> &edges = graph.Edges;
    // The ends' ID texts and their hashes, made once for both trees: what the
    // first tree leaves keeps its keys for the second.
    LargePageVector<TGrafEdgeKeys> &keys = graph.EdgeKeys;
    if (keys.size() != edges.size() || graph.EdgeKeysFolded != fold) {
        // Each entry is made with its texts, not cleared first and then
        // assigned.
        keys.clear();
        keys.reserve(edges.size());
        for (size_t e = 0; e < edges.size(); ++e) {
            // The names' texts lie anywhere on the heap: those of an edge a
            // few places on are asked for early.
            if (e + EdgePrefetchDistance < edges.size())
                for (const QString &name : edges[e + EdgePrefetchDistance].EndNames)
                    __builtin_prefetch(name.constData());
            keys.push_back(TGrafEdgeKeys::Of(edges[e].EndNames[0], edges[e].EndNames[1], fold));
        }
        graph.EdgeKeysFolded = fold;
    }
    // Each edge adds at most one node: the nodes are not moved as they grow.
    Nodes.reserve(edges.size() + 1);
    ReserveIndex(edges.size() + 1); // no rehash while it fills
    // Each name's edges stand together in one list, in the order of the
    // edges: the build speaks of a name by its chain's number alone, and the
    // walk finds a name's edges, the chains of their other ends and the
    // names' nodes in small arrays, without following links.
    constexpr size_t none = size_t(-1);
    struct Chain {
        QStringView Key; // views an entry of keys, which outlives the chains
        size_t Hash = 0;
    };
    LargePageVector<Chain> chains;
    chains.reserve(2 * edges.size());
    // The chain of each edge end.
    LargePageVector<std::array<quint32, 2>> endChains(edges.size(), {quint32(none), quint32(none)});
    // The chains by name: open addressing, at most half full, no
    // allocation per name. A slot keeps the high half of its name's hash
    // (the low bits place it), so that a probe reads a chain only when the
    // hashes agree.
    // A slot holds its chain's number plus one: an empty slot is all zeros.
    struct ChainSlot {
        quint32 HashHigh = 0;
        quint32 ChainPlusOne = 0;
    };
    size_t tableSize = 16;
    while (tableSize < 4 * edges.size())
        tableSize *= 2;
    LargePageVector<ChainSlot> table(tableSize);
    const size_t tableMask = tableSize - 1;
    // Made inline where it is asked, as the loops over the edges ask it for
    // every end.
    const auto chainOf = [&](QStringView key, size_t hash, bool add) __attribute__((always_inline)) {
        const quint32 high = quint32(quint64(hash) >> 32);
        size_t i = hash & tableMask;
        for (; table[i].ChainPlusOne != 0; i = (i + 1) & tableMask) {
            const size_t c = table[i].ChainPlusOne - 1;
            if (table[i].HashHigh == high && chains[c].Hash == hash && chains[c].Key == key)
                return c;
        }
        if (!add)
            return none;
        chains.push_back(Chain{key, hash});
        table[i] = ChainSlot{high, quint32(chains.size())};
        return chains.size() - 1;
    };
    // How many edges each chain has; an edge whose two ends bear one name
    // counts once. The slots the edges' names fall on lie anywhere in a
    // large table: the ones of an edge a few places on are asked for early.
    LargePageVector<quint32> chainStart;
    chainStart.reserve(2 * edges.size() + 1);
    for (size_t e = 0; e < edges.size(); ++e) {
        if (e + EdgePrefetchDistance < edges.size())
            for (size_t end = 0; end < 2; ++end)
                __builtin_prefetch(&table[keys[e + EdgePrefetchDistance].Hashes[end] & tableMask]);
        // An end without a name names no point: such a section joins no
        // tree and is reported, by its name, as unconnected.
        if (keys[e].Keys[0].isEmpty() || keys[e].Keys[1].isEmpty())
            continue;
        for (size_t end = 0; end < 2; ++end) {
            const size_t c = chainOf(keys[e].Keys[end], keys[e].Hashes[end], true);
            endChains[e][end] = quint32(c);
            if (c == chainStart.size())
                chainStart.push_back(0);
            if (end == 0 || c != endChains[e][0])
                ++chainStart[c];
        }
    }
    // The counts become the start of each chain's entries, the last one
    // the end of all.
    quint32 total = 0;
    for (quint32 &start : chainStart)
        total += std::exchange(start, total);
    chainStart.push_back(total);
    // A chain's entry: the edge, with the end (0 or 1) that bears the
    // chain's name in its lowest bit, and the chain of its other end.
    struct ChainEdge {
        quint32 EdgeAndEnd = 0;
        quint32 OtherChain = 0;
    };
    LargePageVector<ChainEdge> chainEdges(total);
    {
        std::vector<quint32> next(chainStart.begin(), chainStart.end() - 1);
        for (size_t e = 0; e < edges.size(); ++e) {
            const std::array<quint32, 2> &ends = endChains[e];
            if (ends[0] == quint32(none))
                continue;
            chainEdges[next[ends[0]]++] = ChainEdge{quint32(e << 1), ends[1]};
            if (ends[1] != ends[0])
                chainEdges[next[ends[1]]++] = ChainEdge{quint32(e << 1 | 1), ends[0]};
        }
    }
    // The name's node in this tree, -1 while none.
    std::vector<qint32> chainNodes(chains.size(), -1);
    std::vector<char> placed(edges.size(), 0);

    // Each node's chain (none for a root no edge reaches).
    std::vector<size_t> nodeChains;
    nodeChains.reserve(edges.size() + 1);
    // The ID text of each node and its hash, for the index made after the
    // walk; the text is viewed where the edge's key holds it.
    LargePageVector<std::pair<QStringView, size_t>> nodeKeys;
    nodeKeys.reserve(edges.size() + 1);
    nodeKeys.emplace_back(Nodes[0].IDText, ConnectionNameHash(Nodes[0].IDText));
    nodeChains.push_back(chainOf(Nodes[0].IDText, nodeKeys[0].second, false));
    if (nodeChains[0] != none)
        chainNodes[nodeChains[0]] = 0;
    for (qint32 i = 0; i < qint32(Nodes.size()); ++i) {
        const size_t found = nodeChains[size_t(i)];
        if (found == none)
            continue;
        for (quint32 k = chainStart[found]; k < chainStart[found + 1]; ++k) {
            const size_t e = chainEdges[k].EdgeAndEnd >> 1;
            if (placed[e])
                continue;
            placed[e] = 1;
            const size_t end = chainEdges[k].EdgeAndEnd & 1;
            QString &otherName = edges[e].EndNames[1 - end];
            const size_t otherChain = chainEdges[k].OtherChain;
            const qint32 existing = chainNodes[otherChain];
            if (existing >= 0) {
                // A loop: the text runs from node i round to where it meets
                // the tree again, naming the meeting point at both ends.
                const QString sep(SectionNameSeparator);
                QString text = Nodes[size_t(i)].Name + sep + otherName;
                qint32 x = i;
                qint32 y = existing;
                while (x != y) {
                    if (Nodes[size_t(y)].Depth < Nodes[size_t(x)].Depth) {
                        x = Nodes[size_t(x)].Parent;
                        text = Nodes[size_t(x)].Name + sep + text;
                    } else {
                        y = Nodes[size_t(y)].Parent;
                        text += sep + Nodes[size_t(y)].Name;
                    }
                }
                context.Checker().AddError(GraphItemMessage(context, MsgLoop, edges[e].ItemRef, text));
                context.SetNetworkErrorLevel(1);
                continue;
            }
            // Made in place: a node is large, and the room is reserved.
            const qint32 index = qint32(Nodes.size());
            TGrafNode &node = Nodes.emplace_back();
            // Unfolded, nothing reads a placed edge's names again: the node
            // takes its own over (see TGrafEdge::EndNames).
            if (fold)
                node.Name = otherName;
            else
                node.Name = std::move(otherName);
            // A placed edge's keys are dropped after the walk: the node takes
            // the text over. Its data stay where they are, so the views of
            // the chain and of nodeKeys still see them.
            node.IDText = std::move(keys[e].Keys[1 - end]);
            node.Depth = Nodes[size_t(i)].Depth + 1;
            node.Parent = i;
            // A placed edge is not looked at again.
            node.Edge = std::move(edges[e]);
            node.Edge.ParentEnd = qint8(end);
            if (node.Edge.ItemRef.TypeCode == GraphPressureDifference)
                RegulatorNodes.push_back(index);
            nodeKeys.emplace_back(node.IDText, keys[e].Hashes[1 - end]);
            chainNodes[otherChain] = index;
            nodeChains.push_back(otherChain);
            Nodes[size_t(i)].AddChild(index);
        }
    }

    // The walk itself finds names through the chains: the tree's index
    // takes the new nodes afterwards, in node order, asking early for the
    // slot a node a few on falls on.
    for (size_t n = 1; n < Nodes.size(); ++n) {
        if (n + EdgePrefetchDistance < Nodes.size())
            __builtin_prefetch(&m_index[nodeKeys[n + EdgePrefetchDistance].second & (m_index.size() - 1)]);
        IndexNode(nodeKeys[n].first, nodeKeys[n].second, qint32(n));
    }

    // The edges not placed, with their keys, close up in place, in their
    // order.
    size_t kept = 0;
    for (size_t e = 0; e < edges.size(); ++e) {
        if (placed[e])
            continue;
        if (e != kept) {
            edges[kept] = std::move(edges[e]);
            keys[kept] = std::move(keys[e]);
        }
        ++kept;
    }
    edges.erase(edges.begin() + qsizetype(kept), edges.end());
    keys.erase(keys.begin() + qsizetype(kept), keys.end());

    if (IsDebugFlagSet(QStringLiteral("NetworkTree"))) {
        const QString category = QStringLiteral("NetworkTree");
        NetworkDebugLog(context, QStringLiteral("***** Tree"), category);
        for (qint32 i = 0; i < GetNodeCount(); ++i) {
            const TGrafNode &node = Nodes[size_t(i)];
            QString line = node.Name + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (THydraulic *h = node.Edge.GetHydraulic(context.GraphItems))
                line += QStringLiteral(": ") + h->GetFormedConnectionName(0) + QLatin1Char('-') +
                        h->GetFormedConnectionName(1) + QLatin1Char('[') + QString::number(node.Edge.ItemIndex) +
                        QLatin1Char(']');
            NetworkDebugLog(context, line, category);
        }
    }
}

// ---------------------------------------------------------------------------
// Per-node passes

void TNetworkTree::HoldEdgeHydraulics(const GraphItemList &items)
{
    m_elementValues.clear();
    m_edgeHydraulics.resize(Nodes.size());
    // The items stand in the list in the order they were loaded, not in
    // node order: the entries and then the items of the nodes ahead are
    // asked for early.
    const size_t count = Nodes.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * EdgePrefetchDistance < count)
            items.PrefetchEntry(Nodes[i + 2 * EdgePrefetchDistance].Edge.ItemIndex);
        if (i + EdgePrefetchDistance < count)
            items.PrefetchItem(Nodes[i + EdgePrefetchDistance].Edge.ItemIndex);
        m_edgeHydraulics[i] = Nodes[i].Edge.GetHydraulic(items);
    }
}

void TNetworkTree::SetMedium(const GraphItemList &items, const TMedium &medium, int mode)
{
    for (qint32 i = 0; i < GetNodeCount(); ++i)
        if (THydraulic *h = EdgeHydraulic(items, i))
            h->Modes[size_t(mode & 1)].Medium = medium;
}

void TNetworkTree::CalculatePressures(HydraulicCalcContext &context, int mode)
{
    if (Nodes.empty())
        return;
    Nodes[0].Pressure = 0;
    const qint32 count = GetNodeCount();
    PipeItemLookup pipes;
    for (qint32 i = 1; i < count; ++i) {
        if (i + ElementPrefetchDistance < count)
            PrefetchElement(EdgeHydraulic(context.GraphItems, i + ElementPrefetchDistance));
        TGrafNode &node = Nodes[size_t(i)];
        THydraulic *h = EdgeHydraulic(context.GraphItems, i);
        node.Edge.CalculateOwnLossOf(context, h, pipes);
        node.Pressure = (h ? GetRequiredPressure(*h, mode) : 0.0f) + Nodes[size_t(node.Parent)].Pressure;
    }
}

void TNetworkTree::UpdatePressures(const GraphItemList &items, qint32 first, int mode)
{
    if (Nodes.empty())
        return;
    Nodes[0].Pressure = 0;
    // Only the nodes below first change: every other node's path to the root
    // keeps its elements and their pressures.
    for (qint32 n : SubtreeOf(*this, first)) {
        if (n == 0)
            continue;
        TGrafNode &node = Nodes[size_t(n)];
        const THydraulic *h = node.Edge.GetHydraulic(items);
        node.Pressure = (h ? GetRequiredPressure(*h, mode) : 0.0f) + Nodes[size_t(node.Parent)].Pressure;
    }
}

void TNetworkTree::ReportErrors(HydraulicCalcContext &context, const std::vector<int> &path, int treeNumber)
{
    const qint32 count = GetNodeCount();
    for (qint32 i = 1; i < count; ++i) {
        if (i + ElementPrefetchDistance < count)
            if (const THydraulic *ahead = EdgeHydraulic(context.GraphItems, i + ElementPrefetchDistance))
                __builtin_prefetch(&ahead->CalcErrors);
        // The record, with its copy of the path, only for an edge with
        // something to report.
        const THydraulic *h = EdgeHydraulic(context.GraphItems, i);
        if (!h || !HasReportedErrors(*h, context))
            continue;
        NetworkRecordRef record;
        record.Kind = NetworkRecordRef::Edge;
        record.SubNetworkPath = path;
        record.Tree = qint16(treeNumber);
        record.Index = i;
        Nodes[size_t(i)].Edge.ReportErrorsOf(context, record, h);
    }
}

void TNetworkTree::ResetPointLosses(const GraphItemList &items)
{
    const qint32 count = GetNodeCount();
    for (qint32 i = 1; i < count; ++i) {
        // The losses a few elements ahead, while the elements are held.
        if (size_t(i) + ElementWriteDistance < m_edgeHydraulics.size())
            if (THydraulic *ahead = m_edgeHydraulics[size_t(i) + ElementWriteDistance])
                for (ModeData &d : ahead->Modes)
                    __builtin_prefetch(&d.PressureLossFromPoint, 1);
        if (THydraulic *h = EdgeHydraulic(items, i))
            for (ModeData &d : h->Modes)
                d.PressureLossFromPoint = 0;
    }
}

bool TNetworkTree::OnSamePath(qint32 a, qint32 b) const
{
    if (a < 0 || b < 0)
        return false;
    while (Nodes[size_t(a)].Depth > Nodes[size_t(b)].Depth)
        a = Nodes[size_t(a)].Parent;
    while (Nodes[size_t(b)].Depth > Nodes[size_t(a)].Depth)
        b = Nodes[size_t(b)].Parent;
    return a == b;
}

void TNetworkTree::MarkCriticalPath(qint32 node)
{
    for (size_t i = 1; i < Nodes.size(); ++i)
        Nodes[i].Edge.Critical = 0;
    for (qint32 n = node; n > 0; n = Nodes[size_t(n)].Parent)
        Nodes[size_t(n)].Edge.Critical = 1;
}

double TNetworkTree::GetWaterContent(const GraphItemList &items) const
{
    double sum = 0;
    const qint32 count = GetNodeCount();
    if (ValuesHeld()) {
        for (qint32 i = 1; i < count; ++i)
            if (EdgeHydraulic(items, i))
                sum += m_elementValues[size_t(i)].Pipe.WaterContent;
        return sum;
    }
    PipeItemLookup pipes;
    for (qint32 i = 1; i < count; ++i) {
        if (i + ElementPrefetchDistance < count)
            if (const THydraulic *ahead = EdgeHydraulic(items, i + ElementPrefetchDistance)) {
                __builtin_prefetch(&ahead->Tube);
                __builtin_prefetch(&ahead->SizeMemo);
            }
        if (const THydraulic *h = EdgeHydraulic(items, i))
            sum += ::GetWaterContent(*h, pipes);
    }
    return sum;
}

void TNetworkTree::CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const
{
    for (const TGrafNode &node : Nodes)
        node.CollectUsedMaterials(items, list);
}

void TNetworkTree::FillNodeNames(QStringList &items) const
{
    for (const TGrafNode &node : Nodes)
        items << node.GetIDText();
}

// ---------------------------------------------------------------------------
// Fittings at the points

void TNetworkTree::CalculateElements(TNetworkGraf &graph, HydraulicCalcContext &context, int t,
                                     qint16 connectionSize, int mode, const TMedium &medium)
{
    const GraphItemList &items = context.GraphItems;
    static const TProjektOptions::PointStruct defaultPoint;
    const TProjektOptions *options = context.Options;
    const std::array<float, 8> &zetas = options ? options->Point.PointZeta : defaultPoint.PointZeta;
    const NameMacroTexts macros = NameMacroTexts::Current();
    // The branch lists are refilled node by node, not allocated anew.
    std::vector<TGrafPointBranch> b;
    std::vector<THydraulic *> element;
    // An edge meets its parent's point and its own: its first connection's
    // formed name is made once for both. The lists are made when a first
    // name is asked for.
    std::vector<QString> edgeName0;
    std::vector<bool> edgeNamed;
    // The branches' pipe types for the point type rules, refilled node by node.
    QStringList tubeTypes;
    // The project's rule for the point before: its answer holds for a point
    // with as many branches of the same pipe types, as most points of a
    // network of one pipe series are. The elements' pipe types do not change
    // in this pass.
    struct RuleAnswer {
        std::vector<const QString *> TubeTypes;
        bool Valid = false;
        bool Found = false;
        QString FittingName;
        QString ReducerName;
        static bool Same(const QString *a, const QString *b)
        {
            if (a == b)
                return true;
            if (!a || !b)
                return (a ? a : b)->isEmpty();
            return SharedOrEqualText(*a, *b);
        }
        bool Answers(const std::vector<TGrafPointBranch> &branches) const
        {
            if (!Valid || branches.size() != TubeTypes.size())
                return false;
            for (size_t j = 0; j < branches.size(); ++j)
                if (!Same(branches[j].TubeType, TubeTypes[j]))
                    return false;
            return true;
        }
        void Take(const std::vector<TGrafPointBranch> &branches)
        {
            TubeTypes.resize(branches.size());
            for (size_t j = 0; j < branches.size(); ++j)
                TubeTypes[j] = branches[j].TubeType;
            Valid = true;
        }
    } rule;

    const auto pointLosses = [&](qint32 i) {
        TGrafNode &node = Nodes[size_t(i)];
        // A fitting of an earlier calculation must not outlive a change that
        // makes the point a plain joint.
        node.FittingSize.clear();
        node.FittingName.clear();
        node.FittingSize2.clear();
        node.Reducers.Reset();
        node.Reducers.ReducerItemName.clear();

        // Step 1: the branches and the elements behind them.
        const int C = node.BranchCount + 1;
        b.assign(static_cast<size_t>(C), TGrafPointBranch());
        element.assign(static_cast<size_t>(C), nullptr);
        // The point's name as the tree compares names: its ID text, folded
        // when the build folded them.
        const QString &normalizedName = node.IDText;
        const auto fillEnd = [&](size_t k, THydraulic &h, int end) {
            // A size given at the connection is its DN; only the codes
            // below 0 ask for the pipe's or a valve's.
            const qint16 code = h.ConnectionPoint[size_t(end & 1)].Size;
            b[k].BranchSize = code >= 0 ? code : GetConnectionDNAt(h, end);
            b[k].TubeType = h.ConnectionPoint[size_t(end & 1)].Size == TConnectionPoint::SizeWithTube ? &h.Tube.Type
                                                                                                      : nullptr;
        };
        // A consumer's end at this point: the test of GetConnectionEnd. While
        // the ID texts are not folded, they are the names' own trimmed texts,
        // one node each, so the node connecting found for the first name
        // answers it.
        const auto fillConsumer = [&](size_t k, const TGrafConsumer &consumer) {
            THydraulic *h = consumer.GetHydraulic(items);
            element[k] = h;
            if (!h)
                return;
            const qint32 first = consumer.FirstNameNodes[size_t(t & 1)];
            if (!m_foldedIDs && first != -2)
                fillEnd(k, *h, first == i ? 0 : 1);
            else
                fillEnd(k, *h,
                        NormalizeName(h->GetFormedConnectionName(0, macros), m_foldedIDs) == normalizedName ? 0 : 1);
        };
        // The same test on the edge's first name as the collection formed
        // it. Unfolded, the end at the parent's point, kept when the edge
        // was placed, answers it: the parent's and the node's ID texts differ.
        const auto fillEdge = [&](size_t k, qint32 n) {
            THydraulic *h = EdgeHydraulic(items, n);
            element[k] = h;
            if (!h)
                return;
            const TGrafEdge &edge = Nodes[size_t(n)].Edge;
            if (!m_foldedIDs && edge.ParentEnd >= 0) {
                const int parentEnd = edge.ParentEnd;
                fillEnd(k, *h, n == i ? 1 - parentEnd : parentEnd);
                return;
            }
            if (edgeNamed.empty()) {
                edgeName0.resize(static_cast<size_t>(GetNodeCount()));
                edgeNamed.assign(static_cast<size_t>(GetNodeCount()), false);
            }
            if (!edgeNamed[size_t(n)]) {
                edgeName0[size_t(n)] = NormalizeName(edge.EndNames[0], m_foldedIDs);
                edgeNamed[size_t(n)] = true;
            }
            fillEnd(k, *h, edgeName0[size_t(n)] == normalizedName ? 0 : 1);
        };
        if (i == 0) {
            b[0].BranchSize = connectionSize;
            b[0].BranchIndex = -1;
        } else {
            b[0].BranchIndex = node.Parent;
            fillEdge(0, i);
        }
        size_t k = 1;
        for (qint32 child : node.Children) {
            if (k >= b.size())
                break;
            b[k].BranchIndex = child;
            fillEdge(k, child);
            if (element[k])
                b[k].BranchFlow = element[k]->Modes[size_t(mode & 1)].Volume;
            ++k;
        }
        for (qint32 c : node.Consumers) {
            if (k >= b.size())
                break;
            b[k].BranchIndex = c;
            b[k].BranchFlags = TGrafPointBranch::ConsumerBranch;
            fillConsumer(k, graph.ConsumerRecords[size_t(c)]);
            if (element[k])
                b[k].BranchFlow = element[k]->Modes[size_t(mode & 1)].Volume;
            ++k;
        }
        if (C < 2)
            return;

        // Step 2.
        const bool needsFitting =
            node.PointIndex >= 0 || C > 2 || (b[0].BranchSize > 0 && b[0].BranchSize != b[1].BranchSize);
        if (!needsFitting)
            return;

        // Step 3: the fitting's name from the point or the project's rules.
        QString mainName;
        qint16 dealerMode = 0;
        QString reducerName;
        TNormalPoint *point = nullptr;
        if (node.PointIndex >= 0) {
            const TGrafDBItem *entry = items.At(node.PointIndex);
            point = entry ? dynamic_cast<TNormalPoint *>(entry->Item) : nullptr;
        }
        if (point) {
            node.FittingName = point->Type;
            node.FittingSize = point->Size;
            dealerMode = point->DealerMode;
            mainName = point->GetOtherCreatedName();
        } else if (options) {
            if (!rule.Answers(b)) {
                tubeTypes.clear();
                tubeTypes.reserve(qsizetype(b.size()));
                for (const TGrafPointBranch &branch : b)
                    tubeTypes << (branch.TubeType ? *branch.TubeType : QString());
                rule.Found = options->FindPointTypeRule(C, tubeTypes, rule.FittingName, rule.ReducerName);
                rule.Take(b);
            }
            node.FittingName = rule.FittingName;
            // A point without a rule keeps no reducer.
            if (rule.Found)
                reducerName = rule.ReducerName;
        }
        const auto pointMessage = [&](qint32 kind, const QString &text) {
            Reference ref = node.PointRef;
            if (ref.TypeCode == 0)
                ref.TypeCode = quint16(GraphNormalPoint);
            ref.Name = node.Name;
            context.Checker().AddError(GraphItemMessage(context, kind, ref, text));
        };

        // Step 4: the catalogue's fitting and whether it fits the branches.
        const PointResistDBItem *fitting = nullptr;
        if (!node.FittingName.isEmpty()) {
            fitting = CachedItem(PointResistCache(), node.FittingName);
            if (!fitting) {
                pointMessage(MsgUnknownFitting, node.FittingName);
                node.FittingName.clear();
            } else {
                const int type = fitting->GetType();
                const bool fits = (type == PointResistNarrowing && C == 2) ||
                                  ((type == PointResistT || type == PointResistY) && C == 3) ||
                                  (type == PointResistCross && C == 4) || (type == PointResistDistributor && C > 2);
                if (!fits) {
                    pointMessage(MsgFittingDoesNotFit, node.FittingName);
                    node.FittingName.clear();
                    fitting = nullptr;
                }
            }
        }
        // Step 5.
        const int type = fitting ? int(fitting->GetType())
                               : int(C == 2 ? PointResistNarrowing : C == 3 ? PointResistT : PointResistDistributor);

        // Step 6: the main direction.
        if (type == PointResistT || type == PointResistCross || (type == PointResistDistributor && dealerMode == 2)) {
            bool marked = false;
            if (!mainName.isEmpty()) {
                const QString key = NormalizeName(mainName, context.ConvertPointNames);
                for (int j = 0; j < C && !marked; ++j) {
                    if ((b[size_t(j)].BranchFlags & TGrafPointBranch::ConsumerBranch) || b[size_t(j)].BranchIndex < 0)
                        continue;
                    if (Nodes[size_t(b[size_t(j)].BranchIndex)].GetIDText() == key) {
                        b[size_t(j)].BranchFlags |= TGrafPointBranch::MainDirection;
                        marked = true;
                    }
                }
                if (!marked) {
                    pointMessage(MsgNoMainDirection, mainName);
                    mainName.clear();
                }
            }
            if (!marked) {
                int m = 1;
                for (int j = 2; j < C; ++j)
                    if (b[size_t(j)].BranchFlow > b[size_t(m)].BranchFlow)
                        m = j;
                if (type == PointResistT)
                    m = 3 - m;
                if (m > 0 && m < C)
                    b[size_t(m)].BranchFlags |= TGrafPointBranch::MainDirection;
            }
        }

        // Steps 7 and 8: each branch's zeta and its loss.
        const bool set = t == 1;
        for (int j = 1; j < C; ++j) {
            TGrafPointBranch &branch = b[size_t(j)];
            if (fitting)
                branch.SetZetaFromValues(type, set, b[0].BranchSize, b[0].BranchFlags, dealerMode, fitting->Zeta);
            else
                branch.SetZetaFromOptions(type, set, b[0].BranchSize, zetas);
            if (branch.BranchSize > 0 && element[size_t(j)])
                AddPointResistance(*element[size_t(j)], branch.Zeta, branch.BranchSize, context);
        }

        if (!fitting)
            return;

        // Step 9: the size key of the catalogue fitting.
        PointResistRequired key{};
        std::vector<qint16> outlets;
        std::vector<qint16> keySizes;
        const auto isMain = [&](int j) { return (b[size_t(j)].BranchFlags & TGrafPointBranch::MainDirection) != 0; };
        qint16 mainSize = 0;
        bool hasMain = false;
        for (int j = 0; j < C; ++j)
            if (isMain(j)) {
                mainSize = b[size_t(j)].BranchSize;
                hasMain = true;
                break;
            }
        switch (type) {
        case PointResistT: {
            std::vector<qint16> others;
            for (int j = 0; j < C; ++j)
                if (!isMain(j))
                    others.push_back(b[size_t(j)].BranchSize);
            keySizes = {others.size() > 0 ? others[0] : qint16(0), mainSize, others.size() > 1 ? others[1] : qint16(0)};
            break;
        }
        case PointResistCross: {
            std::vector<qint16> others;
            for (int j = 1; j < C; ++j)
                if (!isMain(j))
                    others.push_back(b[size_t(j)].BranchSize);
            keySizes = {b[0].BranchSize, others.size() > 0 ? others[0] : qint16(0), mainSize,
                        others.size() > 1 ? others[1] : qint16(0)};
            break;
        }
        case PointResistDistributor: {
            qint16 largest = 0;
            for (int j = 1; j < C; ++j)
                if (!isMain(j)) {
                    outlets.push_back(b[size_t(j)].BranchSize);
                    largest = std::max(largest, b[size_t(j)].BranchSize);
                }
            keySizes = {b[0].BranchSize, largest, mainSize, dealerMode, qint16(C)};
            break;
        }
        default:
            for (int j = 0; j < C; ++j)
                keySizes.push_back(b[size_t(j)].BranchSize);
            break;
        }
        for (size_t s = 0; s < keySizes.size() && s < key.size(); ++s)
            key[s] = keySizes[s];
        node.Reducers.ReducerItemName = reducerName;
        node.FittingSize2 = fitting->FindSizeName(key, type == PointResistDistributor ? &outlets : nullptr, reducerName,
                                                  &node.Reducers);
        // Without an exact size or one fitted with catalogue reducers, the
        // nearest size that every pipe fits into.
        if (node.FittingSize2.isEmpty())
            node.FittingSize2 = fitting->FindNearestLargerSizeName(key);
        // The chosen size belongs to the catalogue's cache, which the next
        // calculation may empty.
        node.Reducers.ChosenSize = nullptr;
        if (node.FittingSize.isEmpty())
            node.FittingSize = node.FittingSize2;
        if (point)
            point->RecommendedSize = node.FittingSize2;

        // Step 10.
        if (fitting->FindSubType(node.FittingSize) < 0) {
            QString text;
            if (type == PointResistDistributor) {
                const bool equal = std::all_of(outlets.begin(), outlets.end(), [&](qint16 s) { return s == outlets.front(); });
                text = QString::number(b[0].BranchSize) + QStringLiteral("-[");
                if (!outlets.empty() && equal)
                    text += QString::number(outlets.size()) + QLatin1Char('*') + QString::number(outlets.front());
                else
                    text += JoinSizes(outlets);
                text += QLatin1Char(']');
                if (hasMain)
                    text += QLatin1Char('-') + QString::number(mainSize);
            } else {
                text = JoinSizes(keySizes);
            }
            QString message = NoFittingSizeText(type, text, node.Name);
            // A distributor the catalogue lacks names the nearest it has.
            if (type == PointResistDistributor)
                if (const QString nearest = fitting->FindNearestDistributorSize(key); !nearest.isEmpty())
                    message += SafeFormat(Tr(QStringLiteral("IDS_NEARESTDISTRIBUTORSIZE")), {nearest});
            pointMessage(MsgNoFittingSize, message);
        }
    };

    const qint32 count = GetNodeCount();
    const size_t m = size_t(mode & 1);
    // The root's edge takes the medium too, though it is neither reset nor
    // calculated.
    if (count > 0) {
        if (THydraulic *h = EdgeHydraulic(items, 0))
            h->Modes[m].Medium = medium;
        Nodes[0].Pressure = 0;
    }
    // Each edge takes the medium just before its reset, nodes in order; a
    // point's fittings follow the resets of its edge and its children, and
    // an edge's own loss and its node's pressure follow the fittings at its
    // parent's point, nodes in order again. So the children are reset just
    // before their point is worked on and calculated just after, while their
    // elements are still at hand.
    PipeItemLookup resetPipes;
    PipeItemLookup lossPipes;
    // The later passes' values, taken from each element after its loss.
    const bool held = !m_edgeHydraulics.empty();
    m_elementValues.assign(held ? size_t(count) : 0, ElementValues());
    qint32 nextReset = 1;
    qint32 nextLoss = 1;
    for (qint32 i = 0; i < count; ++i) {
        const TGrafNodeRange &children = Nodes[size_t(i)].Children;
        const qint32 last = children.empty() ? i : std::max(i, children[children.size() - 1]);
        for (; nextReset <= last; ++nextReset) {
            if (nextReset + ElementPrefetchDistance < count)
                PrefetchElement(EdgeHydraulic(items, nextReset + ElementPrefetchDistance));
            THydraulic *h = EdgeHydraulic(items, nextReset);
            if (h)
                h->Modes[m].Medium = medium;
            Nodes[size_t(nextReset)].Edge.ResetHydraulicOf(context, mode, h, resetPipes);
        }
        // The edge of the point some nodes ahead, reset long before: its
        // pipe and connection sizes.
        if (i + ElementPrefetchDistance < count)
            if (const THydraulic *ahead = EdgeHydraulic(items, i + ElementPrefetchDistance)) {
                __builtin_prefetch(&ahead->Tube);
                __builtin_prefetch(&ahead->ConnectionPoint[0]);
                __builtin_prefetch(&ahead->ConnectionPoint[1]);
            }
        pointLosses(i);
        for (; nextLoss < nextReset && Nodes[size_t(nextLoss)].Parent <= i; ++nextLoss) {
            TGrafNode &node = Nodes[size_t(nextLoss)];
            THydraulic *h = EdgeHydraulic(items, nextLoss);
            node.Edge.CalculateOwnLossOf(context, h, lossPipes);
            node.Pressure = (h ? GetRequiredPressure(*h, mode) : 0.0f) + Nodes[size_t(node.Parent)].Pressure;
            if (held && h) {
                ElementValues &values = m_elementValues[size_t(nextLoss)];
                values.Pipe = TGrafElementValues::Of(*h, lossPipes);
                values.RegulatingSection = node.Edge.ItemRef.TypeCode == GraphNormalSection && HasRegulatingValve(*h);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Regulating valves

void TNetworkTree::BuildRegulationValves(const GraphItemList &items, int t,
                                         const std::vector<TGrafPressureDifferenceItem> &regulators)
{
    RegulationValves.clear();
    // In node order every valve comes before the valves below it; each names
    // the nearest valve above it, found top-down.
    std::vector<qint32> valveAbove(Nodes.size(), -1);
    for (qint32 i = 0; i < GetNodeCount(); ++i) {
        const TGrafNode &node = Nodes[size_t(i)];
        const qint32 inherited = i > 0 ? valveAbove[size_t(node.Parent)] : -1;
        valveAbove[size_t(i)] = inherited;
        if (i == 0)
            continue;
        if (const ElementValues *values = HeldValues(i)) {
            if (!values->RegulatingSection)
                continue;
        } else {
            if (node.Edge.ItemRef.TypeCode != GraphNormalSection)
                continue;
            const THydraulic *h = EdgeHydraulic(items, i);
            if (!h || !HasRegulatingValve(*h))
                continue;
        }
        TGrafRegulationValveItem item;
        item.ID = node.Edge.ItemIndex;
        item.Node = i;
        item.EnclosingValve = inherited;
        for (auto r = regulators.rbegin(); r != regulators.rend(); ++r)
            if (IsBelow(i, r->NodeIn(t))) {
                item.EnclosingRegulator = r->ID;
                break;
            }
        RegulationValves.push_back(item);
        valveAbove[size_t(i)] = item.ID;
    }
}

qint32 TNetworkTree::FindReadyRegulationValve() const
{
    for (size_t v = 0; v < RegulationValves.size(); ++v)
        if (RegulationValves[v].EnclosingValve < 0 && RegulationValves[v].EnclosingRegulator < 0)
            return qint32(v);
    return -1;
}

void TNetworkTree::RemoveRegulationValve(qint32 id)
{
    std::erase_if(RegulationValves, [id](const TGrafRegulationValveItem &v) { return v.ID == id; });
}

void TNetworkTree::ReleaseRegulationValves(qint32 id, bool regulator)
{
    for (TGrafRegulationValveItem &v : RegulationValves) {
        if (regulator && v.EnclosingRegulator == id)
            v.EnclosingRegulator = -1;
        if (!regulator && v.EnclosingValve == id)
            v.EnclosingValve = -1;
    }
}

qint32 TNetworkTree::GetEnclosingRegulationValve(qint32 id) const
{
    for (const TGrafRegulationValveItem &v : RegulationValves)
        if (v.ID == id)
            return v.EnclosingValve;
    return -1;
}

void TNetworkTree::AssignRegulationValves(LargePageVector<TGrafConsumer> &consumers, int t) const
{
    if (RegulationValves.empty())
        return;
    // The innermost valve at or above each node, top-down.
    std::vector<qint32> valveAt(Nodes.size(), -1);
    std::unordered_map<qint32, qint32> valveOfNode;
    for (const TGrafRegulationValveItem &v : RegulationValves)
        valveOfNode.emplace(v.Node, v.ID);
    for (qint32 i = 1; i < GetNodeCount(); ++i) {
        const auto it = valveOfNode.find(i);
        valveAt[size_t(i)] = it != valveOfNode.end() ? it->second : valveAt[size_t(Nodes[size_t(i)].Parent)];
    }
    for (TGrafConsumer &c : consumers) {
        if (!c.IsConnected())
            continue;
        const qint32 n = c.GetNode(t);
        if (n >= 0 && n < GetNodeCount())
            c.SetRegulationValve(t, valveAt[size_t(n)]);
    }
}

// ---------------------------------------------------------------------------
// Consumer groups and the optimiser

void TNetworkTree::ListGroupSections(const GraphItemList &items, LargePageVector<TGrafConsumerGroup> &groups, int t) const
{
    for (qint32 i = 1; i < GetNodeCount(); ++i) {
        const TGrafEdge &edge = Nodes[size_t(i)].Edge;
        if (edge.ItemRef.TypeCode != GraphNormalSection || edge.ConsumerGroup < 0)
            continue;
        const THydraulic *h = edge.GetHydraulic(items);
        if (h && !IsSizeFixed(*h))
            groups[size_t(edge.ConsumerGroup)].AddSection(t, i);
    }
}

float TNetworkTree::GetValveReserve(HydraulicCalcContext &context, const LargePageVector<TGrafConsumerGroup> &groups,
                                    std::vector<qint32> &consumers, float initial, int mode) const
{
    float reserve = initial;
    for (const TGrafRegulationValveItem &v : KeptRegulationValves) {
        if (consumers.empty())
            break;
        const TGrafNode &node = Nodes[size_t(v.Node)];
        if (node.Edge.ConsumerGroup < 0 ||
            !ContainsAllSorted(consumers, groups[size_t(node.Edge.ConsumerGroup)].Consumers, true))
            continue;
        const THydraulic *h = node.Edge.GetHydraulic(context.GraphItems);
        const float d = h ? GetPressureReserve(*h, mode, context) : 0.0f;
        if (d > 0 && (reserve < 0 || d < reserve))
            reserve = d;
    }
    return reserve;
}

float TNetworkTree::SumValveReserves(HydraulicCalcContext &context, const LargePageVector<TGrafConsumerGroup> &groups,
                                     const TGrafConsumerGroup &group, const std::vector<qint32> &enclosing,
                                     int mode) const
{
    float sum = 0;
    for (const TGrafRegulationValveItem &v : KeptRegulationValves) {
        const TGrafNode &node = Nodes[size_t(v.Node)];
        if (node.Edge.ConsumerGroup < 0)
            continue;
        std::vector<qint32> own = groups[size_t(node.Edge.ConsumerGroup)].Consumers;
        if (!ContainsAllSorted(own, group.Consumers, false))
            continue;
        bool inside = false;
        for (qint32 g : enclosing) {
            if (g < 0)
                continue;
            std::vector<qint32> other = groups[size_t(g)].Consumers;
            if (ContainsAllSorted(other, own, false)) {
                inside = true;
                break;
            }
        }
        if (inside)
            continue;
        const THydraulic *h = node.Edge.GetHydraulic(context.GraphItems);
        const float d = h ? GetPressureReserve(*h, mode, context) : 0.0f;
        if (d > 0)
            sum += d;
    }
    return sum;
}

void TNetworkTree::FindNarrowings(const GraphItemList &items, int t, std::vector<TSectionOpt> &list,
                                  const LargePageVector<TGrafConsumer> &consumers,
                                  const std::vector<TGrafElementValues> *consumerValues) const
{
    std::vector<char> listed(Nodes.size(), 0);
    std::vector<char> passed(Nodes.size(), 0);
    // Each section's inner diameter, looked up in the catalogue once.
    std::vector<float> diameters(Nodes.size(), 0.0f);
    std::vector<char> known(Nodes.size(), 0);
    PipeItemLookup pipes;
    const auto diameter = [&](qint32 n) {
        if (const ElementValues *values = HeldValues(n))
            return values->Pipe.InnerDiameter;
        if (!known[size_t(n)]) {
            const THydraulic *h = EdgeHydraulic(items, n);
            diameters[size_t(n)] = h ? GetInnerDiameter(*h, pipes) : 0.0f;
            known[size_t(n)] = 1;
        }
        return diameters[size_t(n)];
    };
    const bool diametersHeld = ValuesHeld();
    for (const TSectionOpt &r : list)
        if (r.Tree == t && r.Index >= 0 && r.Index < GetNodeCount())
            listed[size_t(r.Index)] = 1;
    const auto endNode = [t](const TGrafConsumer &c) {
        for (const TGrafConsumerEnd &end : c.Ends)
            if (end.Tree == t)
                return end.Node;
        return qint32(-1);
    };
    for (size_t i = 0; i < consumers.size(); ++i) {
        const TGrafConsumer &c = consumers[i];
        // The pipe of the section a few consumers ahead hang on.
        if (i + ElementPrefetchDistance < consumers.size() && !diametersHeld) {
            const qint32 ahead = endNode(consumers[i + ElementPrefetchDistance]);
            if (ahead > 0 && ahead < GetNodeCount())
                if (const THydraulic *h = EdgeHydraulic(items, ahead)) {
                    __builtin_prefetch(&h->Tube);
                    __builtin_prefetch(&h->SizeMemo);
                }
        }
        qint32 n = endNode(c);
        if (n < 0)
            continue;
        const THydraulic *own = c.GetHydraulic(items);
        float held = !own ? 0.0f : consumerValues ? (*consumerValues)[i].InnerDiameter : GetInnerDiameter(*own, pipes);
        while (n > 0) {
            const float x = diameter(n);
            if (x > 0) {
                if (x < held && !listed[size_t(n)]) {
                    TSectionOpt record;
                    record.Tree = qint16(t);
                    record.Index = n;
                    list.push_back(record);
                    listed[size_t(n)] = 1;
                }
                held = x;
                // Above a sized section an earlier walk through it went the
                // same way with the same diameter held: it listed all there
                // is to list, so the walks stay linear in the tree.
                if (passed[size_t(n)])
                    break;
                passed[size_t(n)] = 1;
            }
            n = Nodes[size_t(n)].Parent;
        }
    }
}

void TNetworkTree::OptimiseGroups(HydraulicCalcContext &context, TNetwork &network, int /*t*/, bool backward,
                                  const OptimiserFactors &factors)
{
    TNetworkGraf &graph = network.Graf;
    qint32 step = 0;
    while (true) {
        const qint32 count = GetNodeCount();
        if (step >= count - 1)
            break;
        const qint32 i = backward ? count - 1 - step : 1 + step;
        ++step;
        const TGrafEdge &edge = Nodes[size_t(i)].Edge;
        if (edge.Critical || edge.ConsumerGroup < 0 || graph.ConsumerGroups[size_t(edge.ConsumerGroup)].Done)
            continue;
        const qint32 changed = graph.OptimiseGroup(context, edge.ConsumerGroup, network.OptimisedSections, factors);
        if (changed <= 0)
            continue;
        const float before = network.PressureRequest;
        if (!network.Calculate(context))
            return;
        NetworkDebugLog(context,
                        QStringLiteral("PressureRequest:") + QString::number(network.PressureRequest * 0.001, 'g', 5) +
                            QStringLiteral(" kPa"),
                        QStringLiteral("Morvesk"));
        const float available = network.AvailablePressure;
        if ((available > 0 && network.PressureRequest > available) ||
            (available <= 0 && network.PressureRequest > before)) {
            for (qint32 k = 0; k < changed && !network.OptimisedSections.empty(); ++k) {
                const TSectionOpt record = network.OptimisedSections.back();
                network.OptimisedSections.pop_back();
                if (THydraulic *h = graph.GetSectionOptHydraulic(context.GraphItems, record))
                    SetOptimisedSize(*h, QString(), context);
            }
            if (!network.Calculate(context))
                return;
        } else {
            step = 0;
        }
    }
}
