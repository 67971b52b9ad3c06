/*
 * Builds the rows of the network result table and of a single consumer's circuit table, turns them
 * into cell texts and exports them. Both builders read the graph's two trees and its consumer
 * list, and the text and export functions then work on the finished rows alone. Rows hold pointers
 * to hydraulic data and consumer records instead of copies, so the network and its items must
 * outlive them and stay unchanged while rows are in use.
 */
#include "NetworkTableRows.h"

#include "core/ClipboardStream.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/HydraulicValves.h"
#include "hydraulics/network/NetworkTablesExport.h"
#include "reports/columns/CellFormat.h"

namespace {

// The column of the section's total resistance.
constexpr qint16 TotalResistanceColumn = 11;

} // namespace

qint32 NetworkValveCount(const TNetworkTree &tree)
{
    return qint32(tree.KeptRegulationValves.size());
}

qint32 NetworkValveTotal(const TNetworkGraf &graph)
{
    return NetworkValveCount(graph.Trees[0]) + NetworkValveCount(graph.Trees[1]);
}

// Here k numbers the valves of both trees in one run, tree 0 first. With 3 valves in tree 0 and 2
// in tree 1, k = 4 fails the first test, becomes 1 and finds the second valve of tree 1. A
// negative or too large k yields a default reference.
NetworkValveRef NetworkValve(const TNetworkGraf &graph, qint32 k)
{
    for (int t = 0; t < 2; ++t) {
        const qint32 count = NetworkValveCount(graph.Trees[size_t(t)]);
        if (k >= 0 && k < count)
            return {t, graph.Trees[size_t(t)].KeptRegulationValves[size_t(k)].Node};
        k -= count;
    }
    return {};
}

qint16 OrdinaryConsumerCount(const TNetworkGraf &graph)
{
    qint32 n = 0;
    for (const TGrafConsumer &c : graph.ConsumerRecords)
        if (!c.IsPressureLimiter())
            ++n;
    return qint16(n);
}

// Node 0 and out-of-range nodes have no entry and give an empty text. An edge without a caption of
// its own falls back to the section text, whose order of ends parentFirst selects.
QString NetworkEntryCaption(const TNetworkTree &tree, qint32 node, bool parentFirst, const GraphItemList &items)
{
    if (node <= 0 || node >= tree.GetNodeCount())
        return QString();
    const TGrafNode &entry = tree.GetNode(node);
    if (QString caption = entry.Edge.Caption(items); !caption.isEmpty())
        return caption;
    return entry.GetSectionText(tree, parentFirst);
}

THydraulic *NetworkEntryHydraulic(const TNetworkTree &tree, qint32 node, const GraphItemList &items)
{
    if (node <= 0 || node >= tree.GetNodeCount())
        return nullptr;
    return tree.GetNode(node).Edge.GetHydraulic(items);
}

// Adds the consumer's path losses in both trees and the pressure it requires itself. Node
// pressures of 1200 and 1100 with a required 3000 give 5300. A consumer with no valid node in a
// tree, or without hydraulic data, simply adds nothing for that part.
float ConsumerPathPressureLoss(const TNetworkGraf &graph, const GraphItemList &items, const TGrafConsumer &consumer,
                               int mode)
{
    // A node's pressure is the loss of its path from the connection point.
    float loss = 0;
    for (int t = 0; t < 2; ++t) {
        const TNetworkTree &tree = graph.Trees[size_t(t)];
        const qint32 node = consumer.GetNode(t);
        if (node > 0 && node < tree.GetNodeCount())
            loss += tree.GetNode(node).Pressure;
    }
    if (const THydraulic *h = consumer.GetHydraulic(items))
        loss += GetRequiredPressure(*h, mode);
    return loss;
}

// Lists the consumers first, leaving out pressure limiters, then a separator and the kept
// regulation valves of both trees. Without valves the separator is left out too.
std::vector<NetworkTableRow> ResultTableRows(const TNetwork &network, const GraphItemList &items)
{
    const TNetworkGraf &graph = network.Graf;
    std::vector<NetworkTableRow> rows;
    for (qint32 i = 0; i < graph.GetConsumerCount(); ++i) {
        const TGrafConsumer &c = graph.GetConsumer(i);
        if (c.IsPressureLimiter())
            continue;
        NetworkTableRow row;
        row.RowKind = NetworkTableRow::Consumer;
        // The index counts pressure limiters as well, so it can be passed to GetConsumer directly.
        row.Data = i;
        row.Caption = c.GetCaption();
        row.Critical = c.Critical != 0;
        row.Hydraulic = c.GetHydraulic(items);
        row.ConsumerRecord = &c;
        row.RemainingResistance = ConsumerPathPressureLoss(graph, items, c, network.StreamIndex);
        // What the regulating valve throttles is taken off the path loss: 5300 with a throttle of
        // 800 leaves 4500.
        if (row.Hydraulic)
            row.RemainingResistance -= GetRegulatingValveThrottle(*row.Hydraulic, network.StreamIndex);
        rows.push_back(row);
    }
    const qint32 valves = NetworkValveTotal(graph);
    if (valves == 0)
        return rows;
    NetworkTableRow separator;
    separator.RowKind = NetworkTableRow::Separator;
    separator.Data = -1;
    separator.Caption = Tr(QStringLiteral("IDS_NETWORKPART+4"));
    rows.push_back(separator);
    const qint32 n = OrdinaryConsumerCount(graph);
    for (qint32 k = 0; k < valves; ++k) {
        const NetworkValveRef v = NetworkValve(graph, k);
        const TNetworkTree &tree = graph.Trees[size_t(v.Tree)];
        NetworkTableRow row;
        row.RowKind = NetworkTableRow::Valve;
        row.Data = n + k;
        row.Tree = v.Tree;
        row.Caption = NetworkEntryCaption(tree, v.Node, v.Tree == 1, items);
        // The caption and hydraulic lookups check the node range themselves, but this direct
        // access does not, so the test has to come before GetNode.
        row.Critical = v.Node > 0 && v.Node < tree.GetNodeCount() && tree.GetNode(v.Node).Edge.Critical != 0;
        row.Hydraulic = NetworkEntryHydraulic(tree, v.Node, items);
        rows.push_back(row);
    }
    return rows;
}

namespace {

// The node must be a valid entry, above 0 and below the node count, because GetNode is called here
// unchecked. Both circuit loops test this before they call.
NetworkTableRow CircuitEntryRow(const TNetworkGraf &graph, const GraphItemList &items, int t, qint32 node)
{
    const TNetworkTree &tree = graph.Trees[size_t(t)];
    NetworkTableRow row;
    row.RowKind = NetworkTableRow::Entry;
    row.Data = node;
    row.Tree = t;
    row.Caption = NetworkEntryCaption(tree, node, t == 0, items);
    row.Critical = tree.GetNode(node).Edge.Critical != 0;
    row.Hydraulic = NetworkEntryHydraulic(tree, node, items);
    return row;
}

void AddCircuitFlowPath(const TNetworkGraf &graph, const GraphItemList &items, qint32 node,
                        std::vector<NetworkTableRow> &rows)
{
    // Iterative so that a deep tree cannot exhaust the stack.
    std::vector<qint32> path;
    const TNetworkTree &tree = graph.Trees[0];
    // Parent links lead from the consumer towards the root, and node 0 ends the walk. The size
    // test stops it even if the links form a loop.
    for (qint32 n = node; n > 0 && n < tree.GetNodeCount() && path.size() <= size_t(tree.GetNodeCount());
         n = tree.GetNode(n).Parent)
        path.push_back(n);
    // Reversed, so the rows run from the root to the consumer: a walk of 5, 2, 1 is listed as 1,
    // 2, 5.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        rows.push_back(CircuitEntryRow(graph, items, 0, *it));
}

} // namespace

// Rows follow the circuit: down tree 0 to the consumer, the consumer itself, then back through
// tree 1 to its root. A consumer index out of range gives no rows.
std::vector<NetworkTableRow> CircuitTableRows(const TNetwork &network, const GraphItemList &items, qint32 consumer)
{
    const TNetworkGraf &graph = network.Graf;
    std::vector<NetworkTableRow> rows;
    if (consumer < 0 || consumer >= graph.GetConsumerCount())
        return rows;
    const TGrafConsumer &c = graph.GetConsumer(consumer);
    AddCircuitFlowPath(graph, items, c.GetNode(0), rows);
    NetworkTableRow own;
    own.RowKind = NetworkTableRow::Consumer;
    own.Data = 0;
    own.Caption = c.GetCaption();
    own.Critical = c.Critical != 0;
    own.Hydraulic = c.GetHydraulic(items);
    own.ConsumerRecord = &c;
    rows.push_back(own);
    const TNetworkTree &back = graph.Trees[1];
    qint32 steps = 0;
    // Walking up the parents already gives the wanted order here, so nothing is reversed. The step
    // count bounds the walk as the path size does in tree 0.
    for (qint32 n = c.GetNode(1); n > 0 && n < back.GetNodeCount() && steps <= back.GetNodeCount();
         n = back.GetNode(n).Parent, ++steps)
        rows.push_back(CircuitEntryRow(graph, items, 1, n));
    return rows;
}

QString NetworkCellText(const NetworkTableRow &row, const TListHeaderFormatCol &column,
                        const HydraulicCalcContext &context, bool remainingResistance)
{
    // Comes before the separator test, since a separator has a caption but no other cell text.
    if (column.ID == 0)
        return row.Caption;
    if (row.RowKind == NetworkTableRow::Separator || !row.Hydraulic)
        return QString();
    // Only consumer rows from ResultTableRows have this value filled in, so the other row kinds
    // show the column's ordinary text.
    if (remainingResistance && row.RowKind == NetworkTableRow::Consumer && column.ID == TotalResistanceColumn)
        return FormatValue(column, row.RemainingResistance);
    QString text;
    if (!GetColumnText(*row.Hydraulic, column, text, context))
        return QString();
    return text;
}

QStringList NetworkRowTexts(const NetworkTableRow &row, const TListHeaderFormat &format,
                            const HydraulicCalcContext &context, bool remainingResistance, bool markCritical)
{
    QStringList texts;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        // The first visible column takes the caption whatever its ID. Later cells are appended
        // even when empty, so the list is empty only at that column, and text positions match the
        // visible columns, not all columns of the format.
        if (texts.isEmpty())
            texts << (markCritical ? row.ShownCaption() : row.Caption);
        else
            texts << NetworkCellText(row, *column, context, remainingResistance);
    }
    return texts;
}

// Formats a value as the screen table would, using the first matching column even if it is hidden.
// The result is empty when no column matches, and a dash for an exact zero in a column that does
// not show zeros.
QString NetworkScreenNumber(const TListHeaderFormat &screen, qint16 column, float value)
{
    for (int p = 0; p < screen.ColumnCount(); ++p) {
        const TListHeaderFormatCol *c = screen.GetColumn(p);
        // A floating-point column of that quantity.
        if (!c || c->ID != column || c->Kind != 2)
            continue;
        if (!c->ShowZero && value == 0.0f)
            return QStringLiteral("-");
        return FormatCellNumber(double(value), c->FloatFormat, c->Precision, c->Digits);
    }
    return QString();
}

int WriteNetworkTableExport(TClipboardStream &stream, const std::vector<NetworkTableRow> &rows, bool namedLayout,
                            int mode, const TListHeaderFormat *screen)
{
    // Stays empty without a screen format. Otherwise the callback holds the bare pointer, so the
    // format must live until the loop below is done.
    NetworkExportNumberText shown;
    if (screen)
        shown = [screen](qint16 column, float value) { return NetworkScreenNumber(*screen, column, value); };
    int written = 0;
    for (const NetworkTableRow &row : rows) {
        if (row.RowKind == NetworkTableRow::Separator || !row.Hydraulic)
            continue;
        ExportNetworkTables(*row.Hydraulic, stream, namedLayout, row.Caption, mode, shown);
        ++written;
    }
    return written;
}

void ExportNetworkTableRows(const std::vector<NetworkTableRow> &rows, bool namedLayout, int mode,
                            const TListHeaderFormat *screen)
{
    // An export of its own: no native parts.
    TClipboardStream stream(true);
    // The count covers only rows with hydraulic data, so a list of separators or rows without data
    // never reaches Flush.
    if (WriteNetworkTableExport(stream, rows, namedLayout, mode, screen) > 0)
        stream.Flush(0);
}
