#pragma once

#include "reports/Report.h"

#include "model/fabric/Panel.h"

#include <memory>

// The report of structures: a table with one row per structure (print mode
// 0), or each structure in detail (mode 1): its diagram, its data block, the
// layers table, the air-layer data, the conductivity corrections of the
// layers, the thermal-bridge corrections and the calculation's messages.
class TPanelReport : public TBReport {
public:
    TPanelReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TPanelReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    void NextStep(bool advance);

    std::unique_ptr<Panel> CurrentPanel;
    bool DrawDiagram = false;
    bool DrawGridModel = false;
    TListHeaderFormat LayerColumns;
    TListHeaderFormat BridgeColumns;
    int DetailStep = 0;
    int LayerRow = 0;
    int BridgeRow = 0;

    // The thermal-bridge table's columns where the resources have no layout.
    static void DefaultBridgeColumns(TListHeaderFormat &format);

private:
    void StartDetail(bool printer);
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
    bool m_newPageAsked = false;
    // The blocks of columns of the table being output (a table wider than
    // the page is printed in several, one below the other).
    std::vector<TListHeaderFormat> m_blocks;
    size_t m_block = 0;
    bool m_blocksReady = false;
};
