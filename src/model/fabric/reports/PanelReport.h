#pragma once

#include "reports/Report.h"

#include "model/fabric/Panel.h"
#include "model/fabric/reports/PanelSheet.h"

#include <memory>

// The report of structures: a table with one row per structure (print mode
// 0), or each structure in detail (mode 1): its diagram, its data block, the
// layers table, the air-layer data, the conductivity corrections of the
// layers, the thermal-bridge corrections and the calculation's messages.
class TPanelReport : public TBReport {
public:
    // The structure list window's column layout, by the name it is kept under:
    // the table prints the columns the list shows.
    static inline const QString ListLayoutName = QStringLiteral("PanelList");
    TPanelReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TPanelReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;

    std::unique_ptr<Panel> CurrentPanel;
    TListHeaderFormat LayerColumns;
    TListHeaderFormat BridgeColumns;

private:
    bool m_newPageAsked = false;
    TPanelSheet m_sheet;
};
