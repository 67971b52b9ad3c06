#pragma once

#include "reports/Report.h"

#include "model/fabric/Panel.h"

#include <functional>
#include <vector>

// The sheet of one structure on a report: its diagram beside its
// description, the layers table, the air-layer data, the conductivity
// corrections of the layers, the thermal-bridge corrections table and the
// calculation's messages, each as the printing options ask. The structure
// report prints its detailed mode with it and the energy certificates their
// structure sections; the host report lends its page, its internal stream
// and its table drawing.
class TPanelSheet {
public:
    // The layouts of the two tables belong to the host and must outlive the
    // sheet.
    TPanelSheet(TBReport &host, TListHeaderFormat &layers, TListHeaderFormat &bridges);

    // Prepares the structure's sheet (its U value recalculated): the
    // description goes into the host's stream for the printed outputs.
    void Start(Panel &panel, bool printer);
    // One step on the page: Done or PageFull.
    int Print(TRect &rect);
    // One step into the RTF document.
    void Write(TClipboardStream &target);
    bool Finished() const { return m_step >= 8; }
    int Step() const { return m_step; }

private:
    void NextStep(bool advance);
    bool Layered() const;
    int PrintTableTitle(TRect &rect, TListHeaderFormat &columns, int row, int rows);
    int PrintTableRow(TRect &rect, TListHeaderFormat &columns, int &row, int rows, int titleStep,
                      const std::function<QString(const TListHeaderFormatCol &, int)> &text);
    void WriteTableRow(TClipboardStream &target, const TListHeaderFormat &columns, int &row, int rows, int titleStep,
                       const std::function<QString(const TListHeaderFormatCol &, int)> &text);
    // After the last row of a table: the next block of its columns, or the
    // next step.
    void TableDone(int &row, int titleStep);
    QString LayerText(const TListHeaderFormatCol &column, int row) const;
    QString BridgeText(const TListHeaderFormatCol &column, int row) const;

    TBReport &m_host;
    TListHeaderFormat &m_layers;
    TListHeaderFormat &m_bridges;
    Panel *m_panel = nullptr;
    bool m_drawDiagram = false;
    // The picture of a linear thermal bridge's grid model, below its data.
    bool m_drawGridModel = false;
    int m_step = 8;
    int m_layerRow = 0;
    int m_bridgeRow = 0;
    // The blocks of columns of the table being output (a table wider than
    // the page is printed in several, one below the other).
    std::vector<TListHeaderFormat> m_blocks;
    size_t m_block = 0;
    bool m_blocksReady = false;
};
