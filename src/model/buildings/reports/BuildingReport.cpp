/*
 * Takes one building at a time through a fixed sequence of steps, for pages in PrintSection and
 * for RTF in WriteRTFSection. Both have StartBuilding calculate the building when ItemState is 1;
 * the state is 2 while the steps run and 0 after the last. DetailStep holds the current step, and
 * NextStep passes over steps that the printing options or the data leave empty. The stream RTF
 * carries text still to be printed or copied: the data block and the table titles. RoomRow,
 * EnergeticRow and m_block must keep their values between calls, because a call outputs one piece
 * and a full page can interrupt the sequence.
 */
#include "BuildingReport.h"

#include "model/rooms/Room.h"
#include "reports/PrintingOptions.h"

#include "core/BuildingNameTable.h"
#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/DebugFlags.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <algorithm>

namespace {

// The string-table templates of the two table titles.
enum : int { RoomsTitle = 1728, EnergeticTitle = 1729 };

} // namespace

TBuildingReport::TBuildingReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &marginsMM, const BuildingNameTable *buildings)
    : TBReport(references, container, marginsMM), Buildings(buildings)
{
    // The name pairs here and in BuildingPrintKind's column buttons must stay the same, otherwise
    // the report would load another layout than the one its button names.
    LoadColumns(RoomColumns, QStringLiteral("BuildingRoomsTitle"), QStringLiteral("BuildingRoomsTableReport"));
    LoadColumns(EnergeticColumns, QStringLiteral("BuildingEnergeticTitle"),
                QStringLiteral("BuildingEnergeticTableReport"));
    // BuildingPrintKind creates the report without a name table, so its reports take this branch.
    // m_ownBuildings then owns the table and Buildings points to it; a table handed in stays the
    // caller's and has to outlive the report.
    if (!Buildings) {
        m_ownBuildings = MakeBuildingNameTable();
        Buildings = m_ownBuildings.get();
    }
}

// Defined here and not in the header, where BuildingNameTable is only declared: destroying
// m_ownBuildings needs the complete type.
TBuildingReport::~TBuildingReport() = default;

QString TBuildingReport::RtfHeaderName() const
{
    return QStringLiteral("BuildingRTFHeader");
}

// With renew the previous building is destroyed, so pointers from earlier calls become invalid.
// The report keeps ownership of what it returns, and the result is null until the first renewing
// call.
DBItem *TBuildingReport::GetItem(bool renew)
{
    if (renew)
        CurrentBuilding = std::make_unique<Building>(CurrentProjectContext().ProjektOptions,
                                                     CurrentProjectContext().ProgramOptions);
    return CurrentBuilding.get();
}

// Heating and energetics without cooling give 1 | 4 = 5. The value is passed on as it is to
// WriteReportDescription by both kinds of output.
int TBuildingReport::DescriptionParts() const
{
    const TPrintingOptions &o = PrintingOptions();
    return (o.BuildingHeating ? 1 : 0) | (o.BuildingCooling ? 2 : 0) | (o.BuildingEnergetic ? 4 : 0);
}

// With a single column the text lands either in the caption or in the first sub item, so the
// caption is taken unless it is empty. The colour prefix of the list is stripped, since it would
// otherwise appear as text in the printout.
QString TBuildingReport::RoomCell(Room &room, const TListHeaderFormatCol &column) const
{
    // The room's list row over this one column: the cell is the room list's.
    TListHeaderFormat one;
    one.AddColumn(column);
    TListItem row;
    room.FillListItem(row, &one);
    return StripColorPrefix(row.Caption.isEmpty() ? row.SubItems.value(0) : row.Caption);
}

// Prepares the building that GetItem created and resets the step and row counters. The calculation
// has to come first: the peak hour, the description and the envelope rows are read from the
// calculated building.
void TBuildingReport::StartBuilding(bool printer)
{
    Building &building = *CurrentBuilding;
    // A building whose calculation reports problems is printed with what it
    // could compute; the messages stay with the building's checks.
    building.Calculate(CurrentProjectContext(), true, true);
    for (const QString &message : std::as_const(building.CalcMessages))
        WriteDebugLog(QStringLiteral("building report: %1: %2").arg(building.GetName(), message),
                      QStringLiteral("Warning"));
    // Kept for the whole building because rooms are loaded one by one later, and each is given
    // this hour before its cells are filled.
    PeakHour = qint16(building.GetPeakCoolingHour());
    // For pages the data block is buffered in RTF and rewound, so that PrintRest can output it
    // over several pages. For RTF output WriteRTFSection writes the block straight to its target
    // in StepData, and the buffer is not needed.
    if (printer) {
        RTF.SetSize(0);
        RTF.SetPosition(0);
        building.WriteReportDescription(RTF, Buildings, DescriptionParts(), CurrentProjectContext().ProjektOptions);
        RTF.SetPosition(0);
    }
    ItemState = 2;
    DetailStep = StepData;
    RoomRow = 0;
    EnergeticRows.clear();
    EnergeticRow = 0;
    const TPrintingOptions &o = PrintingOptions();
    // The envelope table needs both options and an open container. If one is missing,
    // EnergeticRows stays empty, and NextStep takes that as the sign to leave out the table's two
    // steps.
    if (o.BuildingEnergetic && o.BuildingBoundaris && Container)
        building.FillEnergeticTable(*Container, EnergeticRows, false, true, CurrentProjectContext().ProjektOptions);
    m_newPageAsked = false;
}

// Moves to the next step that has something to output and stops there; with advance false the
// current step itself is tested first. When no step is left, ItemState becomes 0 and the building
// is finished. A building without rooms, diagram and envelope rows thus goes from StepData
// straight to the end.
void TBuildingReport::NextStep(bool advance)
{
    const TPrintingOptions &o = PrintingOptions();
    const Building &building = *CurrentBuilding;
    const bool rooms = o.BuildingRooms && building.GetRoomCount() > 0;
    const bool energetic = !EnergeticRows.empty();
    if (advance)
        ++DetailStep;
    while (DetailStep < StepEnd) {
        bool stays = false;
        switch (DetailStep) {
        case StepDiagram:
            stays = o.BuildingCooling && o.BuildingDiagram;
            break;
        case StepRoomsTitle:
            stays = rooms;
            // The cached column blocks belong to the table output before, so they are dropped on
            // entering a title step. Without this the envelope table would be laid out with the
            // blocks of the room table.
            m_blocksReady = false;
            m_block = 0;
            // The title text is written on entry from the step before. Further column blocks and
            // continuation pages return to the title step by setting DetailStep directly, so they
            // do not write it again.
            if (stays && RoomRow == 0) {
                RTF.SetSize(0);
                RTF.SetPosition(0);
                RTF.WriteResource(RoomsTitle);
                RTF.SetPosition(0);
            }
            break;
        case StepRooms:
            stays = rooms;
            break;
        case StepEnergeticTitle:
            stays = energetic;
            m_blocksReady = false;
            m_block = 0;
            if (stays && EnergeticRow == 0) {
                RTF.SetSize(0);
                RTF.SetPosition(0);
                RTF.WriteResource(EnergeticTitle);
                RTF.SetPosition(0);
            }
            break;
        case StepEnergetic:
            stays = energetic;
            break;
        default:
            break;
        }
        if (stays)
            return;
        ++DetailStep;
    }
    ItemState = 0;
}

// Splits the columns once per table and keeps the result until NextStep clears m_blocksReady. The
// target stream selects the RTF way of splitting; null selects the one for pages.
std::vector<TListHeaderFormat> &TBuildingReport::Blocks(TListHeaderFormat &columns, const TClipboardStream *rtf)
{
    if (!m_blocksReady) {
        if (rtf)
            RtfTableBlocks(columns, rtf->RtfPart.Data(), m_blocks);
        else
            TableBlocks(columns, m_blocks);
        // Callers index the result with m_block, starting at 0, so there must be at least one
        // block even when the split yields none.
        if (m_blocks.empty())
            m_blocks.push_back(columns);
        m_blocksReady = true;
    }
    return m_blocks;
}

// With three blocks the rows are run through three times: m_block goes from 0 to 1 to 2 with the
// row set back to 0, and the third call moves on to the next step.
void TBuildingReport::TableDone(qint16 &row, int titleStep)
{
    if (m_block + 1 < m_blocks.size()) {
        ++m_block;
        row = 0;
        DetailStep = titleStep;
    } else {
        NextStep(true);
    }
}

// Row 0 means the start of a block of columns, where the title text and spacing are due. A later
// row means that the table continues on a new page, and just the column titles are drawn again.
int TBuildingReport::PrintTableTitle(TRect &rect, TListHeaderFormat &columns, int rows, int row)
{
    if (row == 0) {
        SelectBodyFont();
        // The count handed over is 3 for one row and 12 for ten or more, so long tables do not ask
        // for a whole page. On a fresh page the test is skipped, since a table that does not fit
        // there would otherwise ask for new pages without end.
        if (rect.Height() < ColumnTitleHeight(columns, std::min(rows, 10) + 2) && !OnFreshPage())
            return PageFull;
        // A further block of columns stands a half line below the last.
        if (m_block > 0 && !OnFreshPage())
            rect.Top += RowHeight(columns) / 2;
        if (PrintRest(rect) == PageFull)
            return PageFull;
    }
    DrawColumnTitles(columns, rect);
    ++DetailStep;
    return Done;
}

// Outputs one piece of the current step per call. PageFull leaves the state such that the next
// call, on a new page, continues with the same piece.
int TBuildingReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    if (!CurrentBuilding)
        return NothingMore;
    if (ItemState == 1) {
        StartBuilding(true);
        // StartBuilding has already set ItemState to 2, so the call after the page break goes on
        // with StepData and does not calculate the building again.
        if (StartsOnNewPage()) {
            m_newPageAsked = true;
            return PageFull;
        }
    }
    Building &building = *CurrentBuilding;
    switch (DetailStep) {
    case StepData:
        // DetailStep stays at StepData when the page is full, so the rest of the data block
        // follows on the next page.
        if (PrintRest(rect) == PageFull)
            return PageFull;
        NextStep(true);
        return Done;
    case StepDiagram: {
        // The 55 mm are the 5 mm gap and the 50 mm chart of the box below.
        if (!FitsOnPage(rect, 55))
            return PageFull;
        const QRect box(rect.Left, rect.Top + MMToPixelsY(5), rect.Width(), MMToPixelsY(50));
        rect.Top = box.y() + box.height();
        SelectBodyFont();
        // The building dialog's module draws the chart; without it the
        // printout keeps the room for it empty.
        if (Page().OutputMode() == TBPage::PdfOutput)
            building.PaintDiagramPDF(Page(), box);
        else if (auto *painterPage = dynamic_cast<TPainterPage *>(&Page()))
            building.PaintDiagram(painterPage->Painter(), box);
        NextStep(true);
        return Done;
    }
    case StepRoomsTitle:
        return PrintTableTitle(rect, Blocks(RoomColumns, nullptr)[m_block], building.GetRoomCount(), RoomRow);
    case StepRooms: {
        TListHeaderFormat &columns = Blocks(RoomColumns, nullptr)[m_block];
        // Going back to the title step with RoomRow unchanged repeats the column titles on the new
        // page, then prints this same room. The test comes before the room is loaded.
        if (rect.Height() < RowHeight(columns) && !OnFreshPage()) {
            DetailStep = StepRoomsTitle;
            return PageFull;
        }
        // A room that no longer loads leaves no row.
        if (std::unique_ptr<Room> room = Container ? building.GetRoom(*Container, RoomRow) : nullptr) {
            room->BuildingPeakHour = PeakHour;
            PrintTableRow(columns, rect, [&](const TListHeaderFormatCol &column) { return RoomCell(*room, column); });
        }
        // The row is counted even if the room did not load; otherwise the step would try the same
        // room forever.
        if (++RoomRow >= building.GetRoomCount())
            TableDone(RoomRow, StepRoomsTitle);
        return Done;
    }
    case StepEnergeticTitle:
        return PrintTableTitle(rect, Blocks(EnergeticColumns, nullptr)[m_block], int(EnergeticRows.size()),
                               EnergeticRow);
    case StepEnergetic: {
        // The index is in range: NextStep lets this step be reached only with a non-empty list,
        // and TableDone is called as soon as the last row is counted.
        const EnergeticTableItem &row = EnergeticRows[size_t(EnergeticRow)];
        const bool printed =
            PrintTableRow(Blocks(EnergeticColumns, nullptr)[m_block], rect, [&](const TListHeaderFormatCol &column) {
                return StripColorPrefix(row.GetColumnText(column));
            });
        // EnergeticRow has not been advanced yet, so the row that did not fit is printed again
        // below the repeated column titles.
        if (!printed) {
            DetailStep = StepEnergeticTitle;
            return PageFull;
        }
        if (++EnergeticRow >= qint16(EnergeticRows.size()))
            TableDone(EnergeticRow, StepEnergeticTitle);
        return Done;
    }
    default:
        ItemState = 0;
        return Done;
    }
}

// Follows the same steps as PrintSection but without page breaks, so no step has to be repeated
// and Done is returned after each piece.
int TBuildingReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    if (!CurrentBuilding)
        return NothingMore;
    if (ItemState == 1)
        StartBuilding(false);
    Building &building = *CurrentBuilding;
    switch (DetailStep) {
    case StepData:
        building.WriteReportDescription(target.RtfPart, Buildings, DescriptionParts(),
                                        CurrentProjectContext().ProjektOptions);
        NextStep(true);
        break;
    case StepDiagram:
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        building.WriteDiagramRTF(target.RtfPart);
        NextStep(true);
        break;
    case StepRoomsTitle:
        // NextStep left the title text in RTF; it has to reach the target before the table header.
        // The first room row follows in the same call, which is possible because this step is
        // entered only when the building has rooms.
        CopyRest(target);
        WriteRTFTableHeader(Blocks(RoomColumns, &target)[m_block], target);
        ++DetailStep;
        [[fallthrough]];
    case StepRooms:
        if (std::unique_ptr<Room> room = Container ? building.GetRoom(*Container, RoomRow) : nullptr) {
            room->BuildingPeakHour = PeakHour;
            WriteRTFRowCells(Blocks(RoomColumns, &target)[m_block], target,
                             [&](const TListHeaderFormatCol &column) { return RoomCell(*room, column); });
        }
        if (++RoomRow >= building.GetRoomCount()) {
            // Resetting the paragraph ends the RTF table. Without a plain paragraph between them,
            // this table and a following one could run together.
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
            TableDone(RoomRow, StepRoomsTitle);
        }
        break;
    case StepEnergeticTitle:
        CopyRest(target);
        WriteRTFTableHeader(Blocks(EnergeticColumns, &target)[m_block], target);
        ++DetailStep;
        break;
    case StepEnergetic: {
        const EnergeticTableItem &row = EnergeticRows[size_t(EnergeticRow)];
        WriteRTFRowCells(Blocks(EnergeticColumns, &target)[m_block], target, [&](const TListHeaderFormatCol &column) {
            return StripColorPrefix(row.GetColumnText(column));
        });
        if (++EnergeticRow >= qint16(EnergeticRows.size())) {
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
            TableDone(EnergeticRow, StepEnergeticTitle);
        }
        break;
    }
    default:
        ItemState = 0;
        break;
    }
    return Done;
}

namespace {

TPrintKindControl BuildingKindColumns(int caption, const char *title, const char *layout, std::vector<int> boxes)
{
    TPrintKindControl control = PrintKindColumns(caption, title, layout, false, std::move(boxes));
    control.NeedsDetail = false;
    return control;
}

TPrintKindControl BuildingKindPart(int caption, bool TPrintingOptions::*field, std::vector<int> boxes = {})
{
    TPrintKindControl control = PrintKindPart(caption, field, std::move(boxes));
    control.NeedsDetail = false;
    return control;
}

} // namespace

TPrintKind BuildingPrintKind()
{
    using O = TPrintingOptions;
    TPrintKind buildings;
    buildings.Kind = 4;
    buildings.GroupType = ItemCode::BuildingGroup;
    buildings.ItemType = ItemCode::Building;
    // The numbers in braces are captions of other entries, and they match the conditions of the
    // report: the diagram (3) needs cooling (10), as in NextStep, and the envelope table's columns
    // (7) need energetics (13) and boundaries (14), as in StartBuilding.
    buildings.Controls = {
        BuildingKindPart(11, &O::BuildingRooms),
        BuildingKindColumns(12, "BuildingRoomsTitle", "BuildingRoomsTableReport", {11}),
        BuildingKindPart(9, &O::BuildingHeating),
        BuildingKindPart(10, &O::BuildingCooling),
        BuildingKindPart(3, &O::BuildingDiagram, {10}),
        BuildingKindPart(13, &O::BuildingEnergetic),
        BuildingKindPart(14, &O::BuildingBoundaris, {13}),
        BuildingKindColumns(7, "BuildingEnergeticTitle", "BuildingEnergeticTableReport", {13, 14}),
    };
    buildings.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TBuildingReport>(references, container, margins);
    };
    return buildings;
}
