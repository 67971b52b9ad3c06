/*
 * Prints energy items one after another, either page by page or as one RTF stream. NextItem
 * advances ItemIndex and sets ItemState to 1. PrintSection then fills the text buffer (1), prints
 * it (2) and draws the diagram (3), keeping the state when a page fills up. WriteRTFSection needs
 * no states and writes text and diagram in one call.
 */
#include "EnergySystemsReport.h"

#include "energy/systems/EnergyItem.h"
#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "reports/ReportPage.h"

#include <QImage>

void TPageDiagramTarget::DrawPicture(const QRect &rect, const QByteArray &png)
{
    QImage image;
    if (image.loadFromData(png, "PNG"))
        m_page.DrawPicture(rect, image, QByteArray());
}

TEnergySystemsReport::TEnergySystemsReport(std::vector<const TEnergyItem *> items, const TMarginsMM &marginsMM,
                                           const TDiagramContext &diagrams)
    : TBReport(nullptr, nullptr, marginsMM), m_items(std::move(items)), m_diagrams(diagrams)
{
}

TEnergySystemsReport::~TEnergySystemsReport() = default;

void TEnergySystemsReport::WriteItemBlock(const TEnergyItem &item, TPrintfStringStream &stream)
{
    qint16 section = -1;
    item.WriteReport(stream, QString(), section, TEnergyReportOptions{PrintingOptions().BuildingRenewable, nullptr});
    // Resets paragraph and character formatting, so the next item's block does not inherit it.
    stream.WriteText(QStringLiteral("\\pard\\plain\\par "));
}

bool TEnergySystemsReport::NextItem()
{
    ItemIndex += 1;
    ItemState = 1;
    return ItemIndex >= 0 && size_t(ItemIndex) < m_items.size() && m_items[size_t(ItemIndex)];
}

int TEnergySystemsReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    if (ItemIndex < 0 || size_t(ItemIndex) >= m_items.size())
        return NothingMore;
    // Runs once per item: after a page break the state is already 2, and printing resumes at the
    // buffer's read position.
    if (ItemState == 1) {
        RTF.SetSize(0);
        RTF.SetPosition(0);
        WriteItemBlock(*m_items[size_t(ItemIndex)], RTF);
        RTF.SetPosition(0);
        ItemState = 2;
    }
    if (ItemState == 2) {
        if (RTF.Position() + 1 < RTF.Size())
            return PrintRTF(rect, RTF, false);
        ItemState = 3;
    }
    const TEnergyItem &item = *m_items[size_t(ItemIndex)];
    if (ItemState == 3 && item.HasDiagram()) {
        // The 5 mm are the 2 mm gap above the box and the 3 mm below it. PageFull leaves ItemState
        // at 3, so the next page starts with the diagram and the text is not repeated.
        if (!FitsOnPage(rect, DiagramHeightMM + 5))
            return PageFull;
        const QRect box(rect.Left, rect.Top + MMToPixelsY(2), MMToPixelsX(DiagramWidthMM), MMToPixelsY(DiagramHeightMM));
        TPageDiagramTarget target(Page());
        if (item.WriteDiagramToReport(target, box, m_diagrams))
            rect.Top = box.bottom() + MMToPixelsY(3);
    }
    ItemState = 0;
    return Done;
}

int TEnergySystemsReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    if (ItemIndex < 0 || size_t(ItemIndex) >= m_items.size())
        return NothingMore;
    const TEnergyItem &item = *m_items[size_t(ItemIndex)];
    WriteItemBlock(item, target.RtfPart);
    item.AddDiagramToStream(target.RtfPart, m_diagrams);
    ItemState = 0;
    return Done;
}
