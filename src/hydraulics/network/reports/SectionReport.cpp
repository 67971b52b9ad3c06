#include "SectionReport.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "hydraulics/network/HydraulicReport.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/ProjectContext.h"

TSectionReport::TSectionReport(const std::vector<Reference> *references, TDataModuleForm *container,
                               const TMarginsMM &marginsMM)
    : TNetworkElementReport(references, container, marginsMM, QStringLiteral("SectionItemsTitle"),
                            QStringLiteral("SectionTableReport"))
{
    LoadColumns(ResistColumns, QStringLiteral("ResistItemsTitle"), QStringLiteral("ResistTableReport"));
}

TSectionReport::~TSectionReport() = default;

DBItem *TSectionReport::GetItem(bool renew)
{
    if (renew)
        CurrentSection = std::make_unique<TNormalSection>(CurrentProjectContext().ProjektOptions);
    return CurrentSection.get();
}

void TSectionReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentSection)
        text = CurrentSection->GetColumnText(column, ProgramHydraulicContext());
}

QString TSectionReport::RtfHeaderName() const
{
    return QStringLiteral("SectionRTFHeader");
}

void TSectionReport::Prepare()
{
    CurrentSection->Calculate(ProgramHydraulicContext());
}

void TSectionReport::WriteDataBlock(TPrintfStringStream &stream)
{
    CurrentSection->PrintRTF(stream);
}

int TSectionReport::ResistCount() const
{
    return int(CurrentSection->Hydraulic.Resists.size());
}

QString TSectionReport::ResistText(const TListHeaderFormatCol &column) const
{
    QString text;
    CurrentSection->Hydraulic.Resists[size_t(ResistRow)].GetColumnText(column, text);
    // The red mark of a catalogue gap is the lists' colour; documents show
    // the text alone.
    return StripColorPrefix(text);
}

void TSectionReport::StartDetail(bool printer)
{
    TNetworkElementReport::StartDetail(printer);
    DetailStep = StepData;
    ResistRow = 0;
}

void TSectionReport::NextStep(bool advance)
{
    const TPrintingOptions &o = PrintingOptions();
    const bool hydraulic = o.NormalSectionHydraulic;
    const bool resists = hydraulic && o.NormalSectionResists && ResistCount() > 0;
    if (advance)
        ++DetailStep;
    while (DetailStep < StepEnd) {
        bool stays = false;
        switch (DetailStep) {
        case StepHydraulic:
            stays = hydraulic;
            if (stays) {
                RTF.SetSize(0);
                RTF.SetPosition(0);
                WriteHydraulicRTFReport(CurrentSection->Hydraulic, RTF, true, true, ProgramHydraulicContext());
                RTF.SetPosition(0);
            }
            break;
        case StepResistTitle:
            stays = resists;
            // After a page break inside the table only its column titles
            // come again.
            if (stays && ResistRow == 0) {
                RTF.SetSize(0);
                RTF.SetPosition(0);
                RTF.WriteResource(HydraulicReportRtf + HydraulicResistTitleRow);
                RTF.SetPosition(0);
            }
            break;
        case StepResistRows:
            stays = resists;
            break;
        default:
            stays = true;
            break;
        }
        if (stays)
            return;
        ++DetailStep;
    }
    ItemState = 0;
}

int TSectionReport::PrintDetail(TRect &rect)
{
    switch (DetailStep) {
    case StepData:
    case StepHydraulic:
        if (PrintRest(rect) == PageFull)
            return PageFull;
        NextStep(true);
        return Done;
    case StepResistTitle:
        if (ResistRow == 0) {
            SelectBodyFont();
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
            DetailStep = StepResistTitle;
            return PageFull;
        }
        if (++ResistRow >= ResistCount())
            NextStep(true);
        return Done;
    default:
        ItemState = 0;
        return Done;
    }
}

int TSectionReport::WriteDetail(TClipboardStream &target)
{
    switch (DetailStep) {
    case StepData:
        WriteDataBlock(target.RtfPart);
        NextStep(true);
        break;
    case StepHydraulic:
        CopyRest(target);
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
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
            NextStep(true);
        }
        break;
    default:
        ItemState = 0;
        break;
    }
    return Done;
}
