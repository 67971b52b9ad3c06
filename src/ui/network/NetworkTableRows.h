#pragma once

#include "hydraulics/network/Network.h"

#include <QString>
#include <QStringList>

#include <vector>

class TClipboardStream;
class TListHeaderFormat;
struct TListHeaderFormatCol;

// The rows of the result table and of a consumer's circuit table of a
// calculated network, read from its graph. Windows, exports and prints
// share them, so the three always agree on what a row is.

// One regulating-valve record of a graph, counted over tree 0 then tree 1.
struct NetworkValveRef {
    int Tree = -1;
    qint32 Node = -1;
};

// The regulating-valve records of a tree as the last calculation kept them.
qint32 NetworkValveCount(const TNetworkTree &tree);
NetworkValveRef NetworkValve(const TNetworkGraf &graph, qint32 k);
qint32 NetworkValveTotal(const TNetworkGraf &graph);
// Consumers that are not pressure limiters; those stand after all others.
qint16 OrdinaryConsumerCount(const TNetworkGraf &graph);

// The section name of a tree entry: the name its element's list shows, as
// the graph shows it (TGrafEdge::Caption); for an entry without an element,
// with parentFirst the parent's name, the separator and the entry's own
// name, else the other way round.
QString NetworkEntryCaption(const TNetworkTree &tree, qint32 node, bool parentFirst, const GraphItemList &items);
// The hydraulic data of the element behind a tree entry; null for a root.
THydraulic *NetworkEntryHydraulic(const TNetworkTree &tree, qint32 node, const GraphItemList &items);

struct NetworkTableRow {
    enum Kind { Consumer, Separator, Valve, Entry };
    Kind RowKind = Consumer;
    // Result table: consumer index, -1 separator, N + valve number. Circuit
    // table: the tree entry (0 for the consumer row).
    qint32 Data = 0;
    int Tree = -1;
    QString Caption;
    // Critical consumer or entry on the critical path ("* " in the windows).
    bool Critical = false;
    THydraulic *Hydraulic = nullptr;
    const TGrafConsumer *ConsumerRecord = nullptr;
    float RemainingResistance = 0;

    QString ShownCaption() const { return Critical ? QStringLiteral("* ") + Caption : Caption; }
};

// The loss of a consumer's whole path in the mode: both tree paths and its
// own loss.
float ConsumerPathPressureLoss(const TNetworkGraf &graph, const GraphItemList &items, const TGrafConsumer &consumer,
                               int mode);

// Every consumer but the pressure limiters, then, when any tree has a
// regulating valve, a separator (caption IDS_NETWORKPART+4) and the valve
// sections of tree 0 and tree 1.
std::vector<NetworkTableRow> ResultTableRows(const TNetwork &network, const GraphItemList &items);
// The flow-side path down to the consumer, the consumer, the return path up
// to the connection point (the connection points themselves are no rows).
std::vector<NetworkTableRow> CircuitTableRows(const TNetwork &network, const GraphItemList &items,
                                              qint32 consumer);

// The cell of a row in a column. A consumer row of the result table shows its
// remaining path resistance in column 11 (the path loss without its own
// regulating valve's throttle).
QString NetworkCellText(const NetworkTableRow &row, const TListHeaderFormatCol &column,
                        const HydraulicCalcContext &context, bool remainingResistance);
// The caption and cells of the visible columns in display order.
QStringList NetworkRowTexts(const NetworkTableRow &row, const TListHeaderFormat &format,
                            const HydraulicCalcContext &context, bool remainingResistance, bool markCritical);

// The rows with hydraulic data in the network tables' export (the named
// layout with each row's caption, or the section layout), in the mode given;
// the number of rows written. Each number is written as the window's columns
// (`screen`) show its quantity: their form, digits and decimals, with the
// language's separator; a quantity the columns lack, and every number
// without `screen`, in its general form.
int WriteNetworkTableExport(TClipboardStream &stream, const std::vector<NetworkTableRow> &rows, bool namedLayout,
                            int mode, const TListHeaderFormat *screen = nullptr);
// The same on the clipboard, in one go once every row is written; nothing
// when no row has hydraulic data.
void ExportNetworkTableRows(const std::vector<NetworkTableRow> &rows, bool namedLayout, int mode,
                            const TListHeaderFormat *screen = nullptr);
// The text of a value of a hydraulic list column (its ID) as the columns
// show it; empty when none of them is that column's number.
QString NetworkScreenNumber(const TListHeaderFormat &screen, qint16 column, float value);
