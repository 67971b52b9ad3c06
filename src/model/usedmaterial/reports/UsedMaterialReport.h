#pragma once

#include "reports/Report.h"

class TUsedMaterial;

// The printed bill of materials: the frame's page header, project data and
// footer around one table row per chosen line of the bill, in the bill's
// order. The columns come from "UsedMaterialsTableTitle" with the user's
// order and settings ("UsedMaterialsTableReport"); each is widened to its
// longest text, so that no name, code or quantity is cut. Lines whose
// catalogue item has no cost-estimate code are explained once, under the
// table.
class TUsedMaterialReport : public TBReport {
public:
    TUsedMaterialReport(TUsedMaterial &bill, const TMarginsMM &marginsMM);
    ~TUsedMaterialReport() override;

    bool NextItem() override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;

    // The note under the table that says what "no cost-estimate code"
    // means: empty when every chosen line has its code or the code column
    // is hidden.
    QString MissingCodeNote() const;

    static constexpr const char *TitleName = "UsedMaterialsTableTitle";
    static constexpr const char *LayoutName = "UsedMaterialsTableReport";

private:
    // The texts of a column: its title rows and every chosen line's cell.
    QStringList ColumnTexts(const TListHeaderFormatCol &column) const;
    // The widths from the texts' lengths (for the RTF output and the column
    // blocks), then on the page from their measured widths.
    void WidenColumnsByLength();
    void WidenColumnsOnPage();

    TUsedMaterial &m_bill;
    bool m_widenedOnPage = false;
};
