#pragma once

#include "reports/Report.h"

#include <vector>

class TEnergyItem;

// The report of energy systems: each item's report block one after the other
// (title, input data, the calculation), on the printer, the preview, RTF or
// PDF through the report frame. The items are not owned and must outlive
// the report.
class TEnergySystemsReport : public TBReport {
public:
    TEnergySystemsReport(std::vector<const TEnergyItem *> items, const TMarginsMM &marginsMM);
    ~TEnergySystemsReport() override;

    bool NextItem() override;
    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;

    // The block of one item as the report writes it, the renewable-energy
    // documentation switched by the print selection (BuildingRenewable).
    static void WriteItemBlock(const TEnergyItem &item, TPrintfStringStream &stream);

private:
    std::vector<const TEnergyItem *> m_items;
};
