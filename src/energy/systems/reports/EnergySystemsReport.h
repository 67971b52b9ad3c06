#pragma once

#include "energy/systems/EnergyItem.h"
#include "reports/Report.h"

#include <vector>

class TBPage;

// A report page as the place of an energy item's diagram.
class TPageDiagramTarget : public TDiagramTarget {
public:
    explicit TPageDiagramTarget(TBPage &page) : m_page(page) {}
    void DrawPicture(const QRect &rect, const QByteArray &png) override;

private:
    TBPage &m_page;
};

// The report of energy systems: each item's report block one after the other
// (title, input data, the calculation) and, for a kind with a diagram, the
// diagram below it, on the printer, the preview, RTF or PDF through the
// report frame. The items are not owned and must outlive the report; so must
// the building and climate of the diagrams.
class TEnergySystemsReport : public TBReport {
public:
    // The diagram's width and height on paper.
    static constexpr int DiagramWidthMM = 150;
    static constexpr int DiagramHeightMM = 92;

    TEnergySystemsReport(std::vector<const TEnergyItem *> items, const TMarginsMM &marginsMM,
                         const TDiagramContext &diagrams = {});
    ~TEnergySystemsReport() override;

    bool NextItem() override;
    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    // The systems' yields and needs come from the climate year.
    bool UsesClimate() const override { return true; }

    // The block of one item as the report writes it, the renewable-energy
    // documentation switched by the print selection (BuildingRenewable).
    static void WriteItemBlock(const TEnergyItem &item, TPrintfStringStream &stream);

private:
    std::vector<const TEnergyItem *> m_items;
    TDiagramContext m_diagrams;
};
