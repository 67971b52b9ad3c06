/*
 * Prints or exports structures one at a time, either as rows of a table or as a detailed sheet
 * each, as the print mode asks. ItemState carries the progress of a structure between calls: 1
 * marks one not yet begun, 2 one under way, and the detailed mode sets it back to 0 once the sheet
 * is finished. Sections other than items go to the base class.
 */
#include "PanelReport.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ProgramState.h"
#include "model/fabric/UValue.h"
#include "storage/ProjectContext.h"

TPanelReport::TPanelReport(const std::vector<Reference> *references, TDataModuleForm *container,
                           const TMarginsMM &marginsMM)
    : TBReport(references, container, marginsMM), m_sheet(*this, LayerColumns, BridgeColumns)
{
    LoadColumns(Columns, QStringLiteral("PanelItemsTitle"), ListLayoutName);
    SpellOutTitles(Columns);
    OmitEmptyTextColumns = true;
    // The structure's data lines: every value in one column.
    KeepValueColumn = true;
    LoadColumns(LayerColumns, QStringLiteral("PanelLayersTitle"), QStringLiteral("LayerTableReport"));
    LoadColumns(BridgeColumns, QStringLiteral("ThermalBridgeCorrections"), QStringLiteral("ThermalBridgeCorrectionsReport"));
}

TPanelReport::~TPanelReport() = default;

DBItem *TPanelReport::GetItem(bool renew)
{
    if (renew)
        CurrentPanel = std::make_unique<Panel>(Program().ProjektOptions);
    return CurrentPanel.get();
}

void TPanelReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentPanel)
        text = CurrentPanel->GetColumnText(column, Program().ProjektOptions);
}

int TPanelReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && CurrentPanel) {
            // The row's texts are read from the structure as it stands, so the U value is
            // calculated before the base class prints it; state 2 keeps further calls for the same
            // structure from calculating again.
            CalculateU(*CurrentPanel, CurrentProjectContext());
            ItemState = 2;
        }
        return TBReport::PrintSection(kind, rect);
    }
    if (mode != 1 || !CurrentPanel)
        return NothingMore;
    if (ItemState == 1) {
        m_sheet.Start(*CurrentPanel, true);
        ItemState = 2;
        m_newPageAsked = false;
        // ItemState is already 2 here, so the call after the page break skips this block and
        // prints on the new page instead of asking for another.
        if (StartsOnNewPage()) {
            m_newPageAsked = true;
            return PageFull;
        }
    }
    const int result = m_sheet.Print(rect);
    if (m_sheet.Finished())
        ItemState = 0;
    return result;
}

int TPanelReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && CurrentPanel)
            CalculateU(*CurrentPanel, CurrentProjectContext());
        return TBReport::WriteRTFSection(kind, target);
    }
    if (mode != 1 || !CurrentPanel)
        return NothingMore;
    if (ItemState == 1) {
        // Without the printer flag the description stays out of the internal stream; the sheet
        // writes it straight into the target.
        m_sheet.Start(*CurrentPanel, false);
        ItemState = 2;
    }
    m_sheet.Write(target);
    if (m_sheet.Finished())
        ItemState = 0;
    return Done;
}
