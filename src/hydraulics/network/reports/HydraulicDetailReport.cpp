/*
 * Prints or exports the detailed document of an element step by step: data block, hydraulic data,
 * resistance table and closing blocks. NextStep chooses the next step that has content and fills
 * the shared RTF buffer for it, while PrintDetail and WriteDetail output the current step and then
 * call NextStep. DetailStep and ResistRow keep the place between calls, so a full page can
 * interrupt the work and the next call resumes there. ItemState set to 0 marks the element as
 * finished.
 */
#include "HydraulicDetailReport.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "hydraulics/network/HydraulicReport.h"
#include "hydraulics/network/ProgramHydraulicContext.h"

THydraulicDetailReport::THydraulicDetailReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                               const TMarginsMM &marginsMM, const QString &title,
                                               const QString &orderName)
    : TNetworkElementReport(references, container, marginsMM, title, orderName)
{
    // The resistance table has its own columns beside those the base constructor loads for the
    // element list.
    LoadColumns(ResistColumns, QStringLiteral("ResistItemsTitle"), QStringLiteral("ResistTableReport"));
}

int THydraulicDetailReport::ResistCount()
{
    return int(DetailHydraulic().Resists.size());
}

QString THydraulicDetailReport::ResistText(const TListHeaderFormatCol &column)
{
    QString text;
    // ResistRow is used as an index without a test. It is valid because NextStep stops at the rows
    // only when there is a resistance, and both output methods leave the step once the last row is
    // done.
    DetailHydraulic().Resists[size_t(ResistRow)].GetColumnText(column, text);
    // The red mark of a catalogue gap is the lists' colour; documents show
    // the text alone.
    return StripColorPrefix(text);
}

void THydraulicDetailReport::RestartBuffer()
{
    RTF.SetSize(0);
    RTF.SetPosition(0);
}

void THydraulicDetailReport::StartDetail(bool printer)
{
    // For the printer the base method puts the data block into the buffer, which is why NextStep
    // has nothing to write for StepData.
    TNetworkElementReport::StartDetail(printer);
    DetailStep = StepData;
    ResistRow = 0;
}

void THydraulicDetailReport::NextStep(bool advance)
{
    const bool hydraulic = HydraulicWanted();
    const bool resists = hydraulic && ResistsWanted() && ResistCount() > 0;
    if (advance)
        ++DetailStep;
    // The closing blocks are numbered on from StepTail: with two of them the end is 6, and steps 4
    // and 5 are blocks 0 and 1.
    const int end = StepTail + TailSteps();
    while (DetailStep < end) {
        bool stays = false;
        switch (DetailStep) {
        case StepData:
            stays = true;
            break;
        case StepHydraulic:
            stays = hydraulic;
            if (stays) {
                RestartBuffer();
                WriteHydraulicRTFReport(DetailHydraulic(), RTF, true, true, ProgramHydraulicContext());
                // Writing leaves the position at the end, so the buffer is rewound for the output
                // that reads it.
                RTF.SetPosition(0);
            }
            break;
        case StepResistTitle:
            stays = resists;
            // After a page break inside the table only its column titles
            // come again.
            if (stays && ResistRow == 0) {
                RestartBuffer();
                RTF.WriteResource(HydraulicReportRtf + HydraulicResistTitleRow);
                RTF.SetPosition(0);
            }
            break;
        case StepResistRows:
            stays = resists;
            break;
        default:
            RestartBuffer();
            // The block is written before it is known whether it is wanted; on false the loop goes
            // on and the next block restarts the buffer.
            stays = WriteTail(DetailStep - StepTail, RTF);
            RTF.SetPosition(0);
            break;
        }
        if (stays)
            return;
        ++DetailStep;
    }
    // Reached when no remaining step has content.
    ItemState = 0;
}

int THydraulicDetailReport::PrintDetail(TRect &rect)
{
    if (DetailStep >= StepTail + TailSteps()) {
        ItemState = 0;
        return Done;
    }
    switch (DetailStep) {
    case StepResistTitle:
        if (ResistRow == 0) {
            SelectBodyFont();
            // Returning before anything is printed keeps step and buffer as they are, so the next
            // page begins with the table's title.
            if (TableWaitsForPage(ResistColumns, rect, ResistCount()))
                return PageFull;
            if (PrintRest(rect) == PageFull)
                return PageFull;
        }
        DrawColumnTitles(ResistColumns, rect);
        NextStep(true);
        return Done;
    case StepResistRows:
        // A row that no longer fits goes on the next page under the
        // table's column titles.
        if (!PrintTableRow(ResistColumns, rect,
                           [this](const TListHeaderFormatCol &column) { return ResistText(column); })) {
            // ResistRow is kept, so the row that did not fit is tried again after the column
            // titles. With row 3 waiting, the title text is skipped and the titles are followed by
            // row 3.
            DetailStep = StepResistTitle;
            return PageFull;
        }
        if (++ResistRow >= ResistCount())
            NextStep(true);
        return Done;
    default:
        // The data block, the hydraulic data and the closing blocks.
        if (PrintRest(rect) == PageFull)
            return PageFull;
        // Moving on earlier would restart the buffer and lose the part still waiting for the next
        // page.
        NextStep(true);
        return Done;
    }
}

int THydraulicDetailReport::WriteDetail(TClipboardStream &target)
{
    if (DetailStep >= StepTail + TailSteps()) {
        ItemState = 0;
        return Done;
    }
    switch (DetailStep) {
    case StepData:
        // The export writes the data block straight to the target, since StartDetail fills the
        // buffer for the printer only.
        WriteDataBlock(target.RtfPart);
        NextStep(true);
        break;
    case StepResistTitle:
        CopyRest(target);
        WriteRTFTableHeader(ResistColumns, target);
        NextStep(true);
        break;
    case StepResistRows:
        WriteRTFRowCells(ResistColumns, target, [this](const TListHeaderFormatCol &column) { return ResistText(column); });
        if (++ResistRow >= ResistCount()) {
            // Resets the paragraph formatting and ends a paragraph, so that the text after the
            // last row is no longer part of the table.
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
            NextStep(true);
        }
        break;
    default:
        CopyRest(target);
        NextStep(true);
        break;
    }
    return Done;
}
