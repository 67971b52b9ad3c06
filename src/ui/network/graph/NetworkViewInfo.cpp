/*
 * Turns one path tree of the network into a grid of cells and answers questions about them. The
 * constructor builds the cells once by walking the tree depth first; afterwards a cell keeps only
 * indexes, and its texts, elements and markings are fetched from the network on each call. Cells
 * pass their index back to the layout, which picks the consumer list or the tree. The indexes hold
 * only as long as the graph keeps its order, and the network and context must outlive the layout.
 */
#include "NetworkViewInfo.h"

#include "core/DebugFlags.h"
#include "core/FloatFormat.h"
#include "core/StringOptions.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NetworkElement.h"
#include "core/ProgramState.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace {

// The data mode the last network view was left in, for the next one.
struct LastNetworkDataMode {
    int Value = 3;
};

// Returns a reference into the program-wide state, so SetLastDataMode can assign through it and
// later layouts start with the new value.
int &LastDataModeOfViews()
{
    return Program().Slot<LastNetworkDataMode>().Value;
}

int ClampDataMode(int mode)
{
    return std::clamp(mode, 0, TNetworkViewInfo::DataModeCount - 1);
}

const QString TreeViewFlag = QStringLiteral("TreeView");

} // namespace

// Fractions are cut off: line height 15 and text width 160 give a cell of 160 by 60, the dot at
// 10, 25 and the data text at 20, 37.
TGraphMetrics TGraphMetrics::FromText(int lineHeight, int textWidth)
{
    TGraphMetrics m;
    m.W = textWidth;
    m.H = 4 * lineHeight;
    m.nx = textWidth / 16;
    m.ny = int(1.7 * lineHeight);
    m.ax = textWidth / 2;
    m.textHeight = lineHeight;
    m.tx = textWidth / 8;
    m.ty = int(2.5 * lineHeight);
    return m;
}

// ---------------------------------------------------------------------------
// Cells

bool TNetworkTreeViewItem::Contains(int col, int row, int xPixel, const TGraphMetrics &m) const
{
    if (col == x && row == y)
        return true;
    // A consumer's caption may run into the columns to its right. With W 100, x 2 and Width 250 it
    // reaches pixel 450, so pixel 430 in column 4 still hits it. While Width is 0 only the cell's
    // own column counts.
    return IsConsumer() && x < col && row == y && x * m.W + Width >= xPixel;
}

THydraulic *TNetworkTreeViewItem::GetHydraulic(const TNetworkViewInfo &layout) const
{
    // ItemIndex counts consumers in one kind of cell and tree entries in the other, so Kind must
    // be checked before it is used.
    return IsConsumer() ? layout.GetConsumerHydraulic(ItemIndex) : layout.GetSectionHydraulic(ItemIndex);
}

bool TNetworkTreeViewItem::IsOnCriticalPath(const TNetworkViewInfo &layout) const
{
    const TNetworkGraf &graf = layout.Network()->Graf;
    // An index beyond the current count answers false instead of reading past the list.
    if (IsConsumer())
        return ItemIndex < graf.GetConsumerCount() && graf.GetConsumer(ItemIndex).Critical != 0;
    const TNetworkTree &tree = graf.Trees[size_t(layout.Tree())];
    return ItemIndex < tree.GetNodeCount() && tree.GetNode(ItemIndex).Edge.Critical != 0;
}

bool TNetworkTreeViewItem::IsOptimised(const TNetworkViewInfo &layout) const
{
    // The optimiser's list enters consumers under tree -1, since they belong to neither tree
    // alone.
    return layout.IsOptimised(IsConsumer() ? -1 : layout.Tree(), ItemIndex);
}

bool TNetworkTreeViewItem::IsReduced(const TNetworkViewInfo &layout) const
{
    return !IsConsumer() && layout.IsReduced(layout.Tree(), ItemIndex);
}

bool TNetworkTreeViewItem::ModifyElement(TNetworkViewInfo &layout, QObject *owner) const
{
    return IsConsumer() ? layout.ModifyConsumer(ItemIndex, owner) : layout.ModifySection(ItemIndex, owner);
}

bool TNetworkTreeViewItem::ModifyPoint(TNetworkViewInfo &layout, QObject *owner) const
{
    // Uses the dot the cell hangs on, not the child entry that a section leads to.
    return layout.ModifyPoint(PointIndex, owner);
}

// ---------------------------------------------------------------------------
// The layout

TNetworkViewInfo::TNetworkViewInfo(TNetwork *network, HydraulicCalcContext *context, qint16 tree)
    : m_network(network), m_context(context), m_tree(qint16(tree & 1)), m_dataMode(LastDataModeOfViews())
{
    // Entry 0 is the root, so the search for its children starts at 1. The tree index was reduced
    // to 0 or 1 above, which keeps it within the two trees.
    BuildFrom(0, 1, 0);
}

// Lays out the entry p at column d, looking for its children from index f on. Children of one
// entry must stand next to each other, with their own children behind the whole group. If entries
// 1 and 2 hang on 0 and each has one consumer, the cells (column, row) are section 1 at (0, 0),
// its consumer at (1, 0), section 2 at (0, 1) and its consumer at (1, 1), giving 2 columns and 2
// rows.
void TNetworkViewInfo::BuildFrom(qint16 p, qint16 f, qint16 d)
{
    const TNetworkTree &tree = m_network->Graf.Trees[size_t(m_tree)];
    const int count = tree.GetNodeCount();
    const bool log = IsDebugFlagSet(TreeViewFlag);
    if (log) {
        WriteDebugLog(QStringLiteral("TNetworkViewInfo::BuildFrom(PointIndex = %1, From = %2, x = %3").arg(p).arg(f).arg(d),
                      TreeViewFlag);
        for (int i = 0; i < count; ++i)
            WriteDebugLog(QStringLiteral(" %1 %2 ParentIndex: %3")
                              .arg(i)
                              .arg(tree.GetNode(i).GetIDText())
                              .arg(tree.GetNode(i).Parent),
                          TreeViewFlag);
    }
    // Consumers of this entry are placed in column d, so the deepest d visited gives the column
    // count less one.
    m_maxDepth = std::max(m_maxDepth, d);
    // Cell fields are 16-bit: a tree too large for them ends the layout
    // where it stands, as a failed layout step does, instead of wrapping.
    const auto stop = [this] {
        m_full = true;
        WriteDebugLog(QStringLiteral("FMosaiks.size = %1").arg(m_cells.size()), QStringLiteral("Error"));
    };
    if (m_full)
        return;
    // With the count limited here, the later casts of j, e and d + 1 to 16 bits cannot overflow.
    // An empty tree also ends here, without cells.
    if (count > std::numeric_limits<qint16>::max() || p < 0 || p >= count) {
        stop();
        return;
    }
    // An entry without children runs b to count, so the range from b to e is empty and only its
    // consumers are added.
    int b = f;
    while (b < count && tree.GetNode(b).Parent != p)
        ++b;
    int e = b;
    while (e < count && tree.GetNode(e).Parent == p)
        ++e;
    // Taken before the children advance m_rowCount: all cells of this entry need the row of its
    // dot to draw the vertical line down from it.
    const qint16 y0 = m_rowCount;
    const auto cellLine = [&](const char *what, int item, const QString &itemText) {
        return QStringLiteral("  %1(x = %2, y = %3, y0 = %4, PointIndex = %5(%6), ItemIndex = %7(%8)")
            .arg(QLatin1String(what))
            .arg(d)
            .arg(m_rowCount)
            .arg(y0)
            .arg(p)
            .arg(tree.GetNode(p).GetIDText())
            .arg(item)
            .arg(itemText);
    };
    for (int j = b; j < e; ++j) {
        if (m_full)
            return;
        if (log)
            WriteDebugLog(cellLine("addSection", j, tree.GetNode(j).GetIDText()), TreeViewFlag);
        // Added before the recursion, while m_rowCount is still the row where the child's subtree
        // begins. A section does not use up a row itself, so the first child stays in its parent's
        // row.
        m_cells.push_back({TNetworkTreeViewItem::SectionCell, d, m_rowCount, y0, p, qint16(j), 0});
        // The children of j lie behind all its siblings, so the search can start at e.
        BuildFrom(qint16(j), qint16(e), qint16(d + 1));
    }
    const TNetworkGraf &graf = m_network->Graf;
    // Runs after the sections, which puts an entry's own consumers below its subtrees. Only this
    // loop advances the row.
    for (int j = 0; j < graf.GetConsumerCount() && !m_full; ++j) {
        const TGrafConsumer &consumer = graf.GetConsumer(j);
        if (!consumer.HasEnd(m_tree, p))
            continue;
        // The row is incremented after the cell is added, so it must still be below the 16-bit
        // maximum here.
        if (j > std::numeric_limits<qint16>::max() || m_rowCount == std::numeric_limits<qint16>::max()) {
            stop();
            return;
        }
        if (log)
            WriteDebugLog(cellLine("addConsumer", j, consumer.GetCaption()), TreeViewFlag);
        m_cells.push_back({TNetworkTreeViewItem::ConsumerCell, d, m_rowCount, y0, p, qint16(j), 0});
        ++m_rowCount;
    }
}

int TNetworkViewInfo::FindCell(int col, int row, int xPixel) const
{
    // Measures with the window's metrics because xPixel is a window position; a print run's
    // metrics would not match it.
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].Contains(col, row, xPixel, m_screen))
            return int(i);
    return -1;
}

void TNetworkViewInfo::SetDataMode(int mode)
{
    // Changes this layout only; the mode for later layouts is set through SetLastDataMode.
    m_dataMode = ClampDataMode(mode);
}

void TNetworkViewInfo::SetPrintedDataMode(int mode)
{
    m_printedDataMode = ClampDataMode(mode);
}

void TNetworkViewInfo::SetColourOptimised(bool on)
{
    m_colourOptimised = on;
    // Switching one marking on clears the other, but switching it off does not bring the other
    // back.
    if (on)
        m_colourReduced = false;
}

void TNetworkViewInfo::SetColourReduced(bool on)
{
    m_colourReduced = on;
    if (on)
        m_colourOptimised = false;
}

void TNetworkViewInfo::SetGraphScreenMetrics(int lineHeight, int textWidth)
{
    m_screen = TGraphMetrics::FromText(lineHeight, textWidth);
}

int TNetworkViewInfo::LastDataMode()
{
    return LastDataModeOfViews();
}

void TNetworkViewInfo::SetLastDataMode(int mode)
{
    LastDataModeOfViews() = ClampDataMode(mode);
}

const GraphItemList &TNetworkViewInfo::Items() const
{
    return m_context->GraphItems;
}

const TProjektOptions *TNetworkViewInfo::ProjectOptions() const
{
    return m_context->Options;
}

// ---------------------------------------------------------------------------
// Texts

int TNetworkViewInfo::GetPointCount() const
{
    return m_network->Graf.Trees[size_t(m_tree)].GetNodeCount();
}

QString TNetworkViewInfo::GetPointName(int i) const
{
    return m_network->Graf.Trees[size_t(m_tree)].GetNode(i).Name;
}

QString TNetworkViewInfo::GetPointPressureText(int i) const
{
    const double pressure = m_network->Graf.Trees[size_t(m_tree)].GetNode(i).Pressure;
    // Shown in thousands of the stored unit: 250000 appears as 250.
    return UserFloatToStrF(pressure / 1000, ffGeneral, 5, 0);
}

QString TNetworkViewInfo::GetPointFittingText(int i) const
{
    const TGrafNode &node = m_network->Graf.Trees[size_t(m_tree)].GetNode(i);
    QString text = node.FittingName;
    if (!node.FittingSize.isEmpty())
        text += QLatin1Char(' ') + node.FittingSize;
    // The reducers' text is joined without a space, unlike the size.
    return text + node.Reducers.GetReducersText();
}

QString TNetworkViewInfo::GetConsumerCaption(int i) const
{
    return m_network->Graf.GetConsumer(i).GetCaption();
}

QString TNetworkViewInfo::GetSectionCaption(int i) const
{
    const TNetworkTree &tree = m_network->Graf.Trees[size_t(m_tree)];
    const TGrafNode &node = tree.GetNode(i);
    // A section or regulator by the name its list shows, whichever way the
    // tree runs through it.
    if (QString caption = node.Edge.Caption(Items()); !caption.isEmpty())
        return caption;
    // The root has no parent entry, so its parent name stays empty instead of reading a negative
    // index.
    const QString parent = node.Parent >= 0 ? tree.GetNode(node.Parent).Name : QString();
    return JoinConnectionNames(parent, node.Name);
}

QString TNetworkViewInfo::GetSectionDataText(int i, int mode, TStringOptionsClass &options) const
{
    const TGrafNode &node = m_network->Graf.Trees[size_t(m_tree)].GetNode(i);
    return node.Edge.GetValueText(Items(), mode, m_network->StreamIndex, options, ProjectOptions());
}

QString TNetworkViewInfo::GetConsumerDataText(int i, int mode, TStringOptionsClass &options) const
{
    return m_network->Graf.GetConsumer(i).GetValueText(Items(), mode, m_network->StreamIndex, options,
                                                       ProjectOptions());
}

QString TNetworkViewInfo::GetSectionText(int i, bool printed, TStringOptionsClass &options) const
{
    // Window and print keep separate modes, so printing does not disturb what the window shows.
    return GetSectionDataText(i, printed ? m_printedDataMode : m_dataMode, options);
}

QString TNetworkViewInfo::GetConsumerText(int i, bool printed, TStringOptionsClass &options) const
{
    return GetConsumerDataText(i, printed ? m_printedDataMode : m_dataMode, options);
}

// ---------------------------------------------------------------------------
// Elements

THydraulic *TNetworkViewInfo::GetConsumerHydraulic(int i) const
{
    return m_network->Graf.GetConsumer(i).GetHydraulic(Items());
}

THydraulic *TNetworkViewInfo::GetSectionHydraulic(int i) const
{
    return m_network->Graf.Trees[size_t(m_tree)].GetNode(i).Edge.GetHydraulic(Items());
}

bool TNetworkViewInfo::ModifyConsumer(int i, QObject *owner)
{
    // Passes the element's answer on unchanged; neither a recalculation nor a new layout is
    // started here.
    return m_network->Graf.GetConsumer(i).ModifyItem(Items(), owner);
}

bool TNetworkViewInfo::ModifySection(int i, QObject *owner)
{
    return m_network->Graf.Trees[size_t(m_tree)].GetNode(i).Edge.ModifyItem(Items(), owner);
}

bool TNetworkViewInfo::ModifyPoint(int i, QObject *owner)
{
    return m_network->Graf.Trees[size_t(m_tree)].GetNode(i).ModifyPoint(*m_context, owner);
}

bool TNetworkViewInfo::IsOptimised(int tree, int item) const
{
    // Tree and index must both match, because the same index occurs in both trees and among the
    // consumers.
    return std::any_of(m_network->OptimisedSections.begin(), m_network->OptimisedSections.end(),
                       [&](const TSectionOpt &s) { return s.Tree == tree && s.Index == item; });
}

bool TNetworkViewInfo::IsReduced(int tree, int item) const
{
    return std::any_of(m_network->NarrowedSections.begin(), m_network->NarrowedSections.end(),
                       [&](const TSectionOpt &s) { return s.Tree == tree && s.Index == item; });
}

int TNetworkViewInfo::CountOptimised() const
{
    // Consumers, entered with -1, count in the layout of either tree, so adding the two layouts'
    // counts would include them twice.
    return int(std::count_if(m_network->OptimisedSections.begin(), m_network->OptimisedSections.end(),
                             [&](const TSectionOpt &s) { return s.Tree == m_tree || s.Tree == -1; }));
}

int TNetworkViewInfo::CountReduced() const
{
    // Only sections of this tree count here; there is no -1 case as above.
    return int(std::count_if(m_network->NarrowedSections.begin(), m_network->NarrowedSections.end(),
                             [&](const TSectionOpt &s) { return s.Tree == m_tree; }));
}
