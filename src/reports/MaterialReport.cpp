/*
 * Prints materials either as the table of the base report or, in print mode 1, as a detailed block
 * of RTF for each item. The report owns the current Material, which GetItem renews and the section
 * methods read. ItemState carries the progress of a detailed item from one PrintSection call to
 * the next.
 */
#include "MaterialReport.h"

#include "PrintingOptions.h"

#include "core/ClipboardStream.h"

TMaterialReport::TMaterialReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &marginsMM)
    : TBReport(references, container, marginsMM)
{
    LoadColumns(Columns, QStringLiteral("MaterialItemsTitle"), QStringLiteral("MaterialTableReport"));
}

TMaterialReport::~TMaterialReport() = default;

DBItem *TMaterialReport::GetItem(bool renew)
{
    // Renewing destroys the previous Material, so pointers returned earlier become invalid. Before
    // the first renewal the result is null.
    if (renew)
        CurrentMaterial = std::make_unique<Material>();
    return CurrentMaterial.get();
}

void TMaterialReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentMaterial)
        text = CurrentMaterial->GetColumnText(column);
}

int TMaterialReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item || CurrentPrintSettings().PrintMode == 0)
        return TBReport::PrintSection(kind, rect);
    if (CurrentPrintSettings().PrintMode != 1 || !CurrentMaterial)
        return NothingMore;
    // The text is built once per item. State 2 makes a later call go on from the kept position
    // instead of building it again.
    if (ItemState == 1) {
        RTF.SetSize(0);
        RTF.SetPosition(0);
        RTF.WriteText(QStringLiteral("\\pard\\plain \\s31\\keepn\\sb80\\f4\\fs20\\lang1038\\b ") +
                      RtfUserText(CurrentMaterial->GetName()) + QStringLiteral("\\par \r\n"));
        CurrentMaterial->WriteDataRows(RTF, true);
        RTF.WriteText(QStringLiteral("\\pard\\plain\\par "));
        // Back to the start, or the test below would take the freshly written text as already
        // printed.
        RTF.SetPosition(0);
        ItemState = 2;
    }
    if (RTF.Position() + 1 < RTF.Size())
        return PrintRTF(rect, RTF, false);
    ItemState = 0;
    return Done;
}

int TMaterialReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item || CurrentPrintSettings().PrintMode == 0)
        return TBReport::WriteRTFSection(kind, target);
    if (CurrentPrintSettings().PrintMode != 1 || !CurrentMaterial)
        return NothingMore;
    // Appended without resetting the size, unlike in PrintSection: the target may already hold
    // other sections, and the item is written whole in one call.
    target.RtfPart.WriteText(QStringLiteral("\\pard\\plain \\s31\\keepn\\sb80\\f4\\fs20\\lang1038\\b ") +
                             RtfUserText(CurrentMaterial->GetName()) + QStringLiteral("\\par \r\n"));
    CurrentMaterial->WriteDataRows(target.RtfPart, true);
    target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
    ItemState = 0;
    return Done;
}
