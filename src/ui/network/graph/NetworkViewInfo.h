#pragma once

#include <QString>

#include <vector>

class GraphItemList;
class THydraulic;
class TNetwork;
class TProjektOptions;
class TStringOptionsClass;
class QObject;
struct HydraulicCalcContext;
class TNetworkViewInfo;

// The pixel (or page unit) sizes of one graph cell, all derived from a line
// height and the width of a sample text. Each window and each print run
// keeps its own set, so a window opened later never changes how an earlier
// one draws.
struct TGraphMetrics {
    int W = 0;      // cell width
    int H = 0;      // cell height
    int nx = 0;     // dot x
    int ny = 0;     // dot and line y
    int radius = 3; // dot radius
    int ax = 0;     // consumer arrow x
    int textHeight = 0;
    int tx = 0; // data text x
    int ty = 0; // data text y

    static TGraphMetrics FromText(int lineHeight, int textWidth);
    bool IsUsable() const { return W > 0 && H > 0; }
};

// The text whose width sets the cell width.
inline constexpr const char *GraphSampleText = "abcdefghijklmnop";

// One cell of the graph: a section leading from the dot of entry PointIndex
// to its child ItemIndex, or a consumer (ItemIndex into the graph's
// consumers) hung on entry PointIndex.
struct TNetworkTreeViewItem {
    enum Kinds : qint32 { SectionCell = 0, ConsumerCell = 1 };

    qint32 Kind = SectionCell;
    qint16 x = 0;
    qint16 y = 0;
    qint16 y0 = 0;
    qint16 PointIndex = 0;
    qint16 ItemIndex = 0;
    // Set to the cell width whenever the cell is drawn on the window and
    // widened for a consumer to cover its caption; 0 until then.
    qint16 Width = 0;

    bool IsConsumer() const { return Kind == ConsumerCell; }
    int GetLeft(const TGraphMetrics &m) const { return x * m.W; }
    int GetTop(const TGraphMetrics &m) const { return y * m.H; }
    // The cell sits at the column and row, or its consumer caption reaches
    // over xPixel in that row.
    bool Contains(int col, int row, int xPixel, const TGraphMetrics &m) const;

    THydraulic *GetHydraulic(const TNetworkViewInfo &layout) const;
    bool IsOnCriticalPath(const TNetworkViewInfo &layout) const;
    bool IsOptimised(const TNetworkViewInfo &layout) const;
    bool IsReduced(const TNetworkViewInfo &layout) const;
    bool ModifyElement(TNetworkViewInfo &layout, QObject *owner) const;
    bool ModifyPoint(TNetworkViewInfo &layout, QObject *owner) const;
};

// The layout of one path tree of a calculated network: one column per depth,
// one row per consumer. The network and the calculation's items stay the
// main window's; the layout is made once and its cells never move.
class TNetworkViewInfo {
public:
    static constexpr int DataModeCount = 10;

    TNetworkViewInfo(TNetwork *network, HydraulicCalcContext *context, qint16 tree);

    TNetwork *Network() const { return m_network; }
    HydraulicCalcContext *Context() const { return m_context; }
    qint16 Tree() const { return m_tree; }

    int GetColumnCount() const { return m_maxDepth + 1; }
    int GetRowCount() const { return m_rowCount; }
    int GetCellCount() const { return int(m_cells.size()); }
    const TNetworkTreeViewItem &GetCell(int i) const { return m_cells[size_t(i)]; }
    TNetworkTreeViewItem &GetCell(int i) { return m_cells[size_t(i)]; }
    // The first cell that contains the place, -1 when none.
    int FindCell(int col, int row, int xPixel) const;

    int DataMode() const { return m_dataMode; }
    void SetDataMode(int mode);
    // The data mode printed under the lines (the printing option).
    int PrintedDataMode() const { return m_printedDataMode; }
    void SetPrintedDataMode(int mode);
    bool ColourOptimised() const { return m_colourOptimised; }
    bool ColourReduced() const { return m_colourReduced; }
    // Only one of the two red markings is on at a time.
    void SetColourOptimised(bool on);
    void SetColourReduced(bool on);

    const TGraphMetrics &ScreenMetrics() const { return m_screen; }
    void SetGraphScreenMetrics(int lineHeight, int textWidth);

    int GetPointCount() const;
    QString GetPointName(int i) const;
    QString GetPointPressureText(int i) const;
    QString GetPointFittingText(int i) const;
    QString GetConsumerCaption(int i) const;
    QString GetSectionCaption(int i) const;
    QString GetSectionDataText(int i, int mode, TStringOptionsClass &options) const;
    QString GetConsumerDataText(int i, int mode, TStringOptionsClass &options) const;
    QString GetSectionText(int i, bool printed, TStringOptionsClass &options) const;
    QString GetConsumerText(int i, bool printed, TStringOptionsClass &options) const;

    THydraulic *GetConsumerHydraulic(int i) const;
    THydraulic *GetSectionHydraulic(int i) const;
    bool ModifyConsumer(int i, QObject *owner);
    bool ModifySection(int i, QObject *owner);
    bool ModifyPoint(int i, QObject *owner);

    // The optimiser's lists of the network: optimised elements (consumers
    // entered with tree -1) and size step-backs.
    bool IsOptimised(int tree, int item) const;
    bool IsReduced(int tree, int item) const;
    int CountOptimised() const;
    int CountReduced() const;

    // The data mode of a new layout: the last one chosen in any graph window
    // during this run (3, the sizes, at start).
    static int LastDataMode();
    static void SetLastDataMode(int mode);

private:
    void BuildFrom(qint16 pointIndex, qint16 from, qint16 depth);
    const GraphItemList &Items() const;
    const TProjektOptions *ProjectOptions() const;

    TNetwork *m_network;
    HydraulicCalcContext *m_context;
    qint16 m_tree;
    qint16 m_maxDepth = 0;
    qint16 m_rowCount = 0;
    std::vector<TNetworkTreeViewItem> m_cells;
    int m_dataMode = 3;
    int m_printedDataMode = 0;
    bool m_colourOptimised = false;
    bool m_colourReduced = false;
    bool m_full = false;
    TGraphMetrics m_screen;
};
