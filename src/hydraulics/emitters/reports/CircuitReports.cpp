/*
 * Prints floor-heating circuits and one-pipe rounds, or writes them as RTF, either as a list (mode
 * 0, left mostly to TBReport) or circuit by circuit in detail (mode 1). The common class walks
 * through the steps of a circuit and the derived classes supply its data, texts and options.
 * GetItem makes the circuit, Prepare must calculate it before anything is shown, StartDetail
 * resets the walk, and then PrintDetail or WriteDetail gives out one step per call while NextStep
 * picks the following one. Both outputs share the stream RTF, DetailStep, the row counters and the
 * column blocks.
 */
#include "CircuitReports.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/KeyedTexts.h"
#include "core/StringResources.h"
#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/HydraulicReport.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/ProjectContext.h"

namespace {

// The resistances' heading, the hydraulic report's string 22.
constexpr int ResistHeading = HydraulicReportRtf + HydraulicResistTitleRow;

// A list cell as a document shows it: without its colour mark and the blank
// that ends the mark.
QString DocumentCell(const QString &text)
{
    // A shorter result proves that there was a mark, and just then one blank is dropped. A cell
    // without a mark keeps its leading blank, so a deliberate indent survives.
    const QString plain = StripColorPrefix(text);
    return plain.size() < text.size() && plain.startsWith(QLatin1Char(' ')) ? plain.mid(1) : plain;
}

} // namespace

// ---- The common walk ----------------------------------------------------------

TCircuitReport::TCircuitReport(const std::vector<Reference> *references, TDataModuleForm *container,
                               const TMarginsMM &marginsMM, const QString &itemTitle, const QString &itemOrder,
                               const QString &partTitle, const QString &partOrder)
    : TBReport(references, container, marginsMM)
{
    // Three column sets are loaded once and serve each circuit: the list of circuits, the parts of
    // one circuit, and its resistances. The last uses the same names for both kinds of circuit.
    LoadColumns(Columns, itemTitle, itemOrder);
    LoadColumns(PartColumns, partTitle, partOrder);
    LoadColumns(ResistColumns, QStringLiteral("ResistItemsTitle"), QStringLiteral("ResistTableReport"));
}

// Empties the stream before a new text goes in. After writing, the position stands at the end, so
// callers set it back to 0 before the text is printed or copied.
void TCircuitReport::RestartStream()
{
    RTF.SetSize(0);
    RTF.SetPosition(0);
}

int TCircuitReport::ResistCount()
{
    return int(CircuitHydraulic().Resists.size());
}

QString TCircuitReport::ResistText(const TListHeaderFormatCol &column)
{
    QString text;
    // ResistRow must be below ResistCount() here, as the index is not checked. The walk ensures it
    // by entering the resistance steps only when there is at least one row.
    CircuitHydraulic().Resists[size_t(ResistRow)].GetColumnText(column, text);
    return DocumentCell(text);
}

QString TCircuitReport::PartCell(const TListHeaderFormatCol &column) const
{
    // The lists' colour marks are no part of a document.
    return DocumentCell(PartText(column, PartRow));
}

// Needs a prepared circuit, since the description is written from its calculated state. The
// description goes into the stream at once, because NextStep loads texts only for the steps after
// it.
void TCircuitReport::StartDetail()
{
    RestartStream();
    WriteDescription(RTF);
    RTF.SetPosition(0);
    DetailStep = StepDescription;
    PartRow = 0;
    ResistRow = 0;
    // Chosen again for each circuit; the frame lets go of the old blocks'
    // sizes when it chooses the new ones.
    PartBlocks.Ready = ResistBlocks.Ready = false;
    PartBlocks.Current = ResistBlocks.Current = 0;
}

// Splits the columns into blocks at the first use for a circuit and keeps them, so that titles and
// rows agree. An empty split falls back to the whole format as one block, which keeps the index
// Current valid. The returned reference points into the block list and ends when the blocks are
// chosen again.
TListHeaderFormat &TCircuitReport::PrintBlock(TTableBlocks &blocks, const TListHeaderFormat &format)
{
    if (!blocks.Ready) {
        TableBlocks(format, blocks.Blocks);
        if (blocks.Blocks.empty())
            blocks.Blocks.push_back(format);
        blocks.Current = 0;
        blocks.Ready = true;
    }
    return blocks.Blocks[blocks.Current];
}

// Same as PrintBlock, but the split depends on the RTF written so far. Ready keeps later calls
// from splitting again after the target has grown, which could give rows other columns than their
// header.
const TListHeaderFormat &TCircuitReport::RtfBlock(TTableBlocks &blocks, const TListHeaderFormat &format,
                                                  const TClipboardStream &target)
{
    if (!blocks.Ready) {
        RtfTableBlocks(format, target.RtfPart.Data(), blocks.Blocks);
        if (blocks.Blocks.empty())
            blocks.Blocks.push_back(format);
        blocks.Current = 0;
        blocks.Ready = true;
    }
    return blocks.Blocks[blocks.Current];
}

// Called when the last row of a block is out. With 5 rows and 2 blocks, the first call sets
// Current to 1, the row to 0 and the step back to the titles, and returns false; after 5 more rows
// it returns true and the caller moves on. DetailStep is set directly, not through NextStep, so
// the heading is not loaded again.
bool TCircuitReport::TableDone(TTableBlocks &blocks, int &row, int titleStep)
{
    if (blocks.Current + 1 >= blocks.Blocks.size())
        return true;
    ++blocks.Current;
    row = 0;
    DetailStep = titleStep;
    return false;
}

// Finds the next step that has something to show and loads its text into the stream. With the
// parts switched off, leaving the description skips the part titles and part rows and stops at the
// hydraulic report. The walk counts DetailStep upwards, so the order of the step constants is the
// order in the document.
void TCircuitReport::NextStep(bool advance)
{
    const bool hydraulic = HydraulicWanted();
    // The resistances belong to the hydraulic report: without it they are left out even when their
    // own option is set.
    const bool resists = hydraulic && ResistsWanted() && ResistCount() > 0;
    const bool parts = PartsWanted() && PartCount() > 0;
    if (advance)
        ++DetailStep;
    while (DetailStep < StepEnd) {
        bool stays = true;
        switch (DetailStep) {
        case StepPartTitles:
            stays = parts;
            // After a page break inside the table, and for its further
            // blocks of columns, only its column titles come again.
            if (stays && PartRow == 0 && PartBlocks.Current == 0) {
                RestartStream();
                RTF.WriteResource(PartHeading());
                RTF.SetPosition(0);
            }
            break;
        case StepPartRows:
            stays = parts;
            break;
        case StepHydraulic:
            stays = hydraulic;
            if (stays) {
                RestartStream();
                WriteHydraulicRTFReport(CircuitHydraulic(), RTF, true, true, ProgramHydraulicContext());
                RTF.SetPosition(0);
            }
            break;
        case StepResistTitles:
            stays = resists;
            if (stays && ResistRow == 0 && ResistBlocks.Current == 0) {
                RestartStream();
                RTF.WriteResource(ResistHeading);
                RTF.SetPosition(0);
            }
            break;
        case StepResistRows:
            stays = resists;
            break;
        default:
            break;
        }
        if (stays)
            return;
        ++DetailStep;
    }
    // No step is left, so the circuit is finished; state 0 marks that for the next call.
    ItemState = 0;
}

int TCircuitReport::PrintSection(int kind, TRect &rect)
{
    const int mode = CurrentPrintSettings().PrintMode;
    // The end text of the list may need several pages, so this branch can be entered repeatedly.
    // m_endWritten makes the text once; later calls go on printing what remains in the stream. The
    // base class gets its turn when all of it is out.
    if (kind == ReportEnd && mode == 0) {
        if (!m_endWritten) {
            m_endWritten = true;
            RestartStream();
            if (!WriteListEnd(RTF))
                return TBReport::PrintSection(kind, rect);
            RTF.SetPosition(0);
        }
        if (PrintRest(rect) == PageFull)
            return PageFull;
        return TBReport::PrintSection(kind, rect);
    }
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    if (mode == 0) {
        // The row of the list shows calculated values, so the circuit is calculated before the
        // base class prints it. State 2 keeps a repeated call, for instance after a page break,
        // from calculating again.
        if (ItemState == 1 && HasCircuit()) {
            Prepare();
            ItemState = 2;
        }
        return TBReport::PrintSection(kind, rect);
    }
    if (mode != 1 || !HasCircuit())
        return NothingMore;
    if (ItemState == 1) {
        Prepare();
        StartDetail();
        // Set before the possible return for a new page. The next call then finds state 2 and goes
        // straight to PrintDetail instead of preparing and starting over.
        ItemState = 2;
        if (StartsOnNewPage())
            return PageFull;
    }
    return PrintDetail(rect);
}

int TCircuitReport::PrintDetail(TRect &rect)
{
    // Prints what stands above a table's rows; done is the number of rows already out in this
    // block. At 0 the block is just beginning, so the page check comes first, before the heading,
    // which would otherwise be left alone at the foot of a page. With 7 rows done the call follows
    // a page break and draws the column titles at once.
    const auto titles = [&](TTableBlocks &blocks, TListHeaderFormat &format, int rows, int done) -> int {
        if (done == 0) {
            SelectBodyFont();
            if (TableWaitsForPage(format, rect, rows))
                return PageFull;
            // A further block of columns stands a half line below the last.
            if (blocks.Current > 0 && !OnFreshPage())
                rect.Top += RowHeight(format) / 2;
            if (PrintRest(rect) == PageFull)
                return PageFull;
        }
        DrawColumnTitles(format, rect);
        NextStep(true);
        return Done;
    };
    switch (DetailStep) {
    case StepDescription:
    case StepHydraulic:
        // On a full page the step stays as it is, and the next call continues the same text from
        // the stream's position.
        if (PrintRest(rect) == PageFull)
            return PageFull;
        NextStep(true);
        return Done;
    case StepPartTitles:
        return titles(PartBlocks, PrintBlock(PartBlocks, PartColumns), PartCount(), PartRow);
    case StepPartRows:
        // A row that no longer fits goes on the next page under the
        // table's column titles.
        if (!PrintTableRow(PrintBlock(PartBlocks, PartColumns), rect,
                           [this](const TListHeaderFormatCol &c) { return PartCell(c); })) {
            // Only the step goes back; PartRow still names the row that did not fit, so that row
            // comes first on the next page.
            DetailStep = StepPartTitles;
            return PageFull;
        }
        // The order of the tests matters: TableDone changes the row and the block, so it may run
        // only after the last row.
        if (++PartRow >= PartCount() && TableDone(PartBlocks, PartRow, StepPartTitles))
            NextStep(true);
        return Done;
    case StepResistTitles:
        return titles(ResistBlocks, PrintBlock(ResistBlocks, ResistColumns), ResistCount(), ResistRow);
    case StepResistRows:
        if (!PrintTableRow(PrintBlock(ResistBlocks, ResistColumns), rect,
                           [this](const TListHeaderFormatCol &c) { return ResistText(c); })) {
            DetailStep = StepResistTitles;
            return PageFull;
        }
        if (++ResistRow >= ResistCount() && TableDone(ResistBlocks, ResistRow, StepResistTitles))
            NextStep(true);
        return Done;
    default:
        ItemState = 0;
        return Done;
    }
}

int TCircuitReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    const int mode = CurrentPrintSettings().PrintMode;
    // Here the end text goes into the document in one piece, as there are no pages to fill, and
    // the base class then writes its own end in the same call.
    if (kind == ReportEnd && mode == 0 && !m_endWritten) {
        m_endWritten = true;
        RestartStream();
        if (WriteListEnd(RTF))
            target.RtfPart.WriteText(RTF.Text());
    }
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    if (mode == 0) {
        if (ItemState == 1 && HasCircuit()) {
            Prepare();
            ItemState = 2;
        }
        if (ItemState != 2)
            return NothingMore;
        return TBReport::WriteRTFSection(kind, target);
    }
    if (mode != 1 || !HasCircuit())
        return NothingMore;
    if (ItemState == 1) {
        Prepare();
        StartDetail();
        ItemState = 2;
    }
    return WriteDetail(target);
}

int TCircuitReport::WriteDetail(TClipboardStream &target)
{
    const auto titles = [&](const TListHeaderFormat &format) {
        CopyRest(target);
        // RTF counts font sizes in half points, so 20 means 10 points.
        target.RtfPart.WriteText(QStringLiteral("\\f4\\fs20\\lang1038 "));
        WriteRTFTableHeader(format, target);
        NextStep(true);
    };
    // A table's end: a paragraph after each block of columns.
    const auto ended = [&](TTableBlocks &blocks, int &row, int count, int titleStep) {
        if (++row < count)
            return;
        // Resetting the paragraph takes the text out of the table; without it the following text
        // would still count as part of a row.
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        if (TableDone(blocks, row, titleStep))
            NextStep(true);
    };
    switch (DetailStep) {
    case StepDescription:
        // Written straight into the document, not copied from the stream. The copy that
        // StartDetail left there is discarded, since whichever step follows first restarts the
        // stream.
        WriteDescription(target.RtfPart);
        NextStep(true);
        break;
    case StepPartTitles:
        titles(RtfBlock(PartBlocks, PartColumns, target));
        break;
    case StepPartRows:
        WriteRTFRowCells(RtfBlock(PartBlocks, PartColumns, target), target,
                         [this](const TListHeaderFormatCol &c) { return PartCell(c); });
        ended(PartBlocks, PartRow, PartCount(), StepPartTitles);
        break;
    case StepHydraulic:
        CopyRest(target);
        NextStep(true);
        break;
    case StepResistTitles:
        titles(RtfBlock(ResistBlocks, ResistColumns, target));
        break;
    case StepResistRows:
        WriteRTFRowCells(RtfBlock(ResistBlocks, ResistColumns, target), target,
                         [this](const TListHeaderFormatCol &c) { return ResistText(c); });
        ended(ResistBlocks, ResistRow, ResistCount(), StepResistTitles);
        break;
    default:
        ItemState = 0;
        break;
    }
    return Done;
}

// ---- Floor-heating circuits ------------------------------------------------------

TFloorHeatingReport::TFloorHeatingReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                         const TMarginsMM &marginsMM)
    : TCircuitReport(references, container, marginsMM, QStringLiteral("FloorHeatRoundItemsTitle"),
                     QStringLiteral("FloorHeatRoundTableReport"), QStringLiteral("RoundFloorFields"),
                     QStringLiteral("RoundFloorFieldsTableReport"))
{
}

DBItem *TFloorHeatingReport::GetItem(bool renew)
{
    // Renewing destroys the former circuit, so a pointer from an earlier call must not be used
    // afterwards. The report keeps ownership of the returned object.
    if (renew)
        CurrentRound = std::make_unique<FloorHeatingRound>(CurrentProjectContext().ProjektOptions);
    return CurrentRound.get();
}

void TFloorHeatingReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentRound)
        text = CurrentRound->GetColumnText(column, ProgramHydraulicContext());
}

QString TFloorHeatingReport::RtfHeaderName() const
{
    return QStringLiteral("FloorHeatingRoundRTFHeader");
}

void TFloorHeatingReport::Prepare()
{
    // A circuit that cannot be calculated is printed with what its
    // calculation leaves; the calculation names its failure in the program's
    // list of failed calculations.
    CurrentRound->Calculate(ProgramHydraulicContext());
    // Entry i belongs to Fields[i]. Assigning empties all entries first, so a field that is not
    // found in its room cannot show the data of the previous circuit.
    m_roomFields.assign(CurrentRound->Fields.size(), std::nullopt);
    for (size_t i = 0; i < CurrentRound->Fields.size(); ++i) {
        FloorHeatingField field;
        if (CurrentRound->Fields[i].GetRoomField(field))
            m_roomFields[i] = field;
    }
}

void TFloorHeatingReport::WriteDescription(TPrintfStringStream &stream)
{
    CurrentRound->WriteDescription(stream, true);
}

QString TFloorHeatingReport::PartText(const TListHeaderFormatCol &column, int row) const
{
    // A field whose room no longer has it prints an empty row.
    if (size_t(row) >= m_roomFields.size() || !m_roomFields[size_t(row)])
        return QString();
    return CurrentRound->Fields[size_t(row)].GetColumnText(column, &*m_roomFields[size_t(row)]);
}

int TFloorHeatingReport::PartHeading() const
{
    return FloorHeatingPartsHeading;
}

bool TFloorHeatingReport::PartsWanted() const
{
    return PrintingOptions().FloorHeatingFields;
}

bool TFloorHeatingReport::HydraulicWanted() const
{
    return PrintingOptions().FloorHeatingHydraulic;
}

bool TFloorHeatingReport::ResistsWanted() const
{
    return PrintingOptions().FloorHeatingResists;
}

// ---- One-pipe rounds ---------------------------------------------------------------

TOneTubeRoundReport::TOneTubeRoundReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                         const TMarginsMM &marginsMM)
    : TCircuitReport(references, container, marginsMM, QStringLiteral("OneTubeRoundItemsTitle"),
                     QStringLiteral("OneTubeRoundTableReport"), QStringLiteral("RoundRadiatorsTitle"),
                     QStringLiteral("RoundRadiatorsTableReport"))
{
}

DBItem *TOneTubeRoundReport::GetItem(bool renew)
{
    if (renew)
        CurrentRound = std::make_unique<OneTubeRound>(CurrentProjectContext().ProjektOptions);
    return CurrentRound.get();
}

void TOneTubeRoundReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (!CurrentRound)
        return;
    // The name is the round's own and is translated; the other columns come from its hydraulic
    // data through the global function, which needs the leading colons because this method hides
    // it.
    if (column.ID == 0) {
        text = TranslateFreeText(CurrentRound->GetName());
        return;
    }
    ::GetColumnText(CurrentRound->Hydraulic, column, text, ProgramHydraulicContext());
}

QString TOneTubeRoundReport::RtfHeaderName() const
{
    return QStringLiteral("OneTubeRoundRTFHeader");
}

void TOneTubeRoundReport::Prepare()
{
    // A round that cannot be calculated is printed with what its calculation
    // leaves; the calculation tells the user why.
    CurrentRound->Calculate();
    // Adds each round to the totals once, even if it is prepared again. This relies on ItemIndex
    // rising from round to round.
    if (ItemIndex > m_summedUpTo) {
        m_summedUpTo = ItemIndex;
        CurrentRound->SumSurfaceAndVolume(Surface, WaterVolume);
    }
}

void TOneTubeRoundReport::WriteDescription(TPrintfStringStream &stream)
{
    CurrentRound->WriteRTF(stream);
}

QString TOneTubeRoundReport::PartText(const TListHeaderFormatCol &column, int row) const
{
    // The table follows the water: last radiator first in a reversed loop.
    const int n = PartCount();
    // With 4 radiators in a reversed loop, row 0 shows radiator 3 and row 3 shows radiator 0.
    const int i = (CurrentRound->Flags & OneTubeRound::Reverse) ? n - 1 - row : row;
    return CurrentRound->Radiators[size_t(i)].GetColumnText(column, ProgramHydraulicContext());
}

int TOneTubeRoundReport::PartHeading() const
{
    return OneTubePartsHeading;
}

bool TOneTubeRoundReport::PartsWanted() const
{
    return PrintingOptions().OneTubeRoundRadiators;
}

bool TOneTubeRoundReport::HydraulicWanted() const
{
    return PrintingOptions().OneTubeRoundHydraulic;
}

bool TOneTubeRoundReport::ResistsWanted() const
{
    return PrintingOptions().OneTubeRoundResists;
}

// Relies on Prepare having run for the rounds of the list, as the sums grow there. Returning true
// tells the caller that there is a text to put out.
bool TOneTubeRoundReport::WriteListEnd(TPrintfStringStream &stream)
{
    stream.WriteResourceFloat(CircuitSurfaceTotal, true, Surface);
    stream.WriteResourceFloat(CircuitWaterTotal, true, WaterVolume);
    return true;
}

// ---- Texts -------------------------------------------------------------------------

void RegisterCircuitReportTexts()
{
    // Must be registered before a report asks for these numbers. Each total has one place for a
    // number with one decimal, matching the single value that WriteListEnd passes. The resistance
    // heading is missing here because it is taken from the hydraulic report's texts.
    static const struct {
        int Id;
        const char *Text;
    } texts[] = {
        {FloorHeatingPartsHeading, "\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 #ID_FLOORHEATING5#:\\par \r\n"},
        {OneTubePartsHeading, "\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 #ID_ONETUBEROUND3#:\\par \r\n"},
        // The same totals as the room report's.
        {CircuitSurfaceTotal, "\\pard\\plain\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672"
                              "\\tx5040 #ID_ROOM27#:\\tab %.1f\\tab m\\u178?\\par \r\n"},
        {CircuitWaterTotal, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 "
                            "#ID_ROOM28#:\\tab %.1f\\tab l\\par \r\n"},
    };
    for (const auto &t : texts)
        RegisterStringResource(t.Id, QString::fromLatin1(t.Text));
}
