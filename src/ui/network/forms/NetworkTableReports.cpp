/*
 * Supplies the rows of the two network windows to printed tables. Each NextItem advances ItemIndex
 * and sets m_caption and m_row, from which GetColumnText then makes the cells. m_row points into
 * the window's own rows, so these must not be rebuilt while an item is being printed. The result
 * table also puts a separator before its first valve row and ends with the network's data block,
 * on paper as well as in RTF.
 */
#include "NetworkTableReports.h"

#include "NetworkRoundTableViewForm.h"
#include "NetworkTableViewForm.h"
#include "NetworkViewHost.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/Languages.h"
#include "hydraulics/network/Network.h"

TNetworkTableReport::TNetworkTableReport(const std::vector<Reference> *rows, TNetworkTableViewForm *window,
                                         const TMarginsMM &margins)
    : TBReport(rows, nullptr, margins), m_window(window)
{
    LoadColumns(Columns, QStringLiteral("NetworkConsumerTitle"), QStringLiteral("NetworkConsumerTableReport"));
}

// With a consumer A and valve sections V1 and V2 chosen, successive calls give A, the separator,
// V1, V2 and then false; m_valveRows is 1 at the separator, 2 at V1 and 3 at V2.
bool TNetworkTableReport::NextItem()
{
    // A new pass over the rows (the next block of columns) starts without
    // a valve section begun; a step back for the separator is no new pass.
    if (ItemIndex < 0 && !m_steppedBack)
        m_valveRows = 0;
    m_steppedBack = false;
    ++ItemIndex;
    if (!References || ItemIndex >= int(References->size())) {
        m_row = nullptr;
        return false;
    }
    const Reference &reference = (*References)[size_t(ItemIndex)];
    m_caption = reference.Name;
    m_row = m_window->PrintRow(reference.Tag);
    if (m_row && m_row->RowKind == NetworkTableRow::Valve) {
        if (m_valveRows == 0) {
            // The separator first; the same section follows.
            --ItemIndex;
            // When a valve section is the first reference, stepping back leaves ItemIndex at -1,
            // which looks like a new pass. Without this flag the count would be reset and the
            // separator would repeat endlessly.
            m_steppedBack = true;
            m_caption = Tr(QStringLiteral("IDS_NETWORKPART+4"));
        }
        ++m_valveRows;
    }
    ItemState = 1;
    return true;
}

void TNetworkTableReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (column.ID == 0) {
        text = m_caption;
        return;
    }
    // At the separator m_row already points to the valve section behind it, so the count is what
    // keeps that section's results out of the separator row.
    if (m_valveRows == 1 || !m_row) {
        text.clear();
        return;
    }
    text = StripColorPrefix(NetworkCellText(*m_row, column, m_window->Host().ViewContext(), true));
}

int TNetworkTableReport::PrintSection(int kind, TRect &rect)
{
    if (kind != ReportEnd)
        return TBReport::PrintSection(kind, rect);
    // The network's data block below the table, split over pages as needed.
    if (!m_blockWritten) {
        // Emptied and rewound so that nothing of an earlier block remains; later calls for the
        // same block skip this and let PrintRest carry on.
        RTF.SetSize(0);
        RTF.SetPosition(0);
        m_window->Network().WriteRTFReport(m_window->Host().ViewContext().GraphItems, RTF);
        RTF.SetPosition(0);
        m_blockWritten = true;
    }
    const int result = PrintRest(rect);
    if (result != Done)
        return result;
    // Cleared only when the block is finished, so printing the report again writes it afresh.
    m_blockWritten = false;
    return NothingMore;
}

int TNetworkTableReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != ReportEnd)
        return TBReport::WriteRTFSection(kind, target);
    m_window->Network().WriteRTFReport(m_window->Host().ViewContext().GraphItems, target.RtfPart);
    return NothingMore;
}

TNetworkRoundTableReport::TNetworkRoundTableReport(const std::vector<Reference> *rows,
                                                   TNetworkRoundTableViewForm *window, const TMarginsMM &margins)
    : TBReport(rows, nullptr, margins), m_window(window)
{
    LoadColumns(Columns, QStringLiteral("NetworkConsumerTitle"), QStringLiteral("NetworkRoundTableReport"));
}

bool TNetworkRoundTableReport::NextItem()
{
    ++ItemIndex;
    if (!References || ItemIndex >= int(References->size())) {
        m_row = nullptr;
        return false;
    }
    const Reference &reference = (*References)[size_t(ItemIndex)];
    m_caption = reference.Name;
    const std::vector<NetworkTableRow> &rows = m_window->Rows();
    // A Tag outside the rows gives null: the caption still prints, with empty cells beside it.
    m_row = reference.Tag >= 0 && reference.Tag < int(rows.size()) ? &rows[size_t(reference.Tag)] : nullptr;
    ItemState = 1;
    return true;
}

void TNetworkRoundTableReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (column.ID == 0) {
        text = m_caption;
        return;
    }
    text = m_row && m_row->Hydraulic
               ? StripColorPrefix(NetworkCellText(*m_row, column, m_window->Host().ViewContext(), false))
               : QString();
}
