/*
 * Prints rooms in five modes, on pages or as RTF: 0 the room table, 1 each room in detail, 2
 * radiators, 3 floor-heating fields and 4 ventilation systems. PrintSection and WriteRTFSection
 * dispatch on the mode; ItemState is 1 for a room just begun, 2 while it is under way and 0 when
 * it is finished. Detail mode walks through DetailStep, with NextStep choosing the next part that
 * has something to show, and the row and cell counters let printing go on after a page break.
 * Modes 2 to 4 add up totals room by room, which the report end then prints. A room is calculated
 * before its results are used.
 */
#include "RoomReport.h"

#include "model/rooms/RoomCoolingChart.h"

#include "reports/PrintingOptions.h"
#include "RoomReportText.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"

#include "core/BuildingNameTable.h"
#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/DebugFlags.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "model/rooms/RoomCalculate.h"
#include "model/rooms/RoomEmitterSums.h"
#include "model/rooms/sun/SunPower.h"
#include "climate/Sun.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"

#include <QPainter>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// GainTitles is the first of five consecutive texts, one for each gain kind, fetched as GainTitles
// + kind; the numbers after it must stay in the order of the kinds.
enum : int { BoundariesTitle = 1024, GainTitles = 1027, RadiatorTotals = 987, RadiatorWater = 988, FieldTotals = 989,
              RadiatorSurfaceUnknown = 990, RadiatorWaterUnknown = 991 };
// Column IDs from here up in the radiator and field tables mean a column of the room itself, with
// this offset added.
enum : int { EmitterRoomColumns = 200 };
// NextStep counts through these in order. The head and the rows of the gain tables must stay next
// to each other, as the head's case skips both by counting one further.
enum : int { StepData = 0, StepBoundaryTitle, StepBoundaryRows, StepCoverings, StepGainHead, StepGainRows, StepDiagram,
             StepEnd };

bool RoomIsCooled(const Room &room)
{
    return (room.CalcFlags & Room::CalcCooling) != 0;
}

QString RoomReportNumber(const TListHeaderFormatCol &column, double value)
{
    return FormatValue(column, float(value));
}

QString RadiatorSizeText(const TListHeaderFormatCol &column, qint16 millimetres)
{
    return millimetres > 0 ? RoomReportNumber(column, millimetres) : QStringLiteral("-");
}

// What a radiator gives the radiator table: its output and temperatures as
// the room's emitter calculation and the network leave them in its hydraulic
// data; the hydraulic columns come with the emitter calculation.
QString RadiatorReportColumnText(const Radiator &radiator, const TListHeaderFormatCol &column)
{
    // An ID without a case, 7 among them, leaves its cell empty.
    switch (column.ID) {
    case 0:
        return TranslateFreeText(radiator.Name);
    case 1:
        return radiator.Family;
    case 2:
        return radiator.Type;
    case 3:
        return RoomReportNumber(column, radiator.GetPower());
    case 4:
        return RoomReportNumber(column, radiator.GetForwardTemperature());
    case 5:
        return RoomReportNumber(column, radiator.GetBackwardTemperature());
    case 6:
        return RoomReportNumber(column, radiator.CorrectionFactor);
    // A size neither the radiator nor its catalogue entry gives (the
    // starter catalogue has no depths) is not 0 mm.
    case 8:
        return RadiatorSizeText(column, radiator.Length);
    case 9:
        return RadiatorSizeText(column, radiator.Height);
    case 10:
        return RadiatorSizeText(column, radiator.Width);
    default:
        return {};
    }
}

QString FieldReportColumnText(const FloorHeatingField &field, const TListHeaderFormatCol &column)
{
    switch (column.ID) {
    case 0:
        return field.Type;
    case 1:
        return TranslateFreeText(field.SurfaceName);
    case 2:
        return RoomReportNumber(column, field.A);
    case 3:
        return RoomReportNumber(column, field.Distance);
    case 4:
        return RoomReportNumber(column, field.Heating.Power);
    case 5:
        return RoomReportNumber(column, field.Heating.ForwardTemperature);
    case 6:
        return RoomReportNumber(column, field.Heating.BackwardTemperature);
    default:
        return {};
    }
}

// The catalogue surface and water content of the room's radiators. A
// radiator whose family or size is not in the device database, or whose
// catalogue entry gives no surface (or no water content), adds nothing to
// that sum and is counted as unknown there.
void AddRadiatorSurfaceAndVolume(const Room &room, TRoomReport::TRadiatorTotals &totals)
{
    for (const Radiator &radiator : room.Radiators) {
        // Without a device database the cache is not asked, and every radiator then counts as
        // unknown.
        const RadiatorDBItem *item = Program().DeviceDatabase ? RadiatorCache().Get(radiator.Family) : nullptr;
        // The family alone is not enough, since surface and water content belong to the size.
        const bool known = item && item->FindSubType(radiator.Type) >= 0;
        const float surface = known ? item->GetSubTypeSurface(radiator.Type) : 0.0f;
        const float volume = known ? item->GetSubTypeVolume(radiator.Type) : 0.0f;
        // The totals run on over all rooms. Radiators of 1.2, 2.0 and no known surface give a sum
        // of 3.2 and one without, and that one is enough for the total to be printed as unknown.
        if (surface > 0)
            totals.Surface += surface;
        else
            ++totals.WithoutSurface;
        if (volume > 0)
            totals.Volume += volume;
        else
            ++totals.WithoutVolume;
    }
}

// The radiator table's totals; a total that misses a radiator's figure says
// the catalogue does not give it rather than print a sum short of it.
void WriteRadiatorTotals(TPrintfStringStream &rtf, const TRoomReport::TRadiatorTotals &totals)
{
    const QString unknown = Languages().GetLanguageText(QStringLiteral("ID_ROOMNOTINCATALOGUE"));
    // Surface and water content are judged apart, so one can be printed as a figure while the
    // other is given as unknown.
    if (totals.WithoutSurface == 0)
        rtf.WriteResourceFloat(RadiatorTotals, true, totals.Surface);
    else
        rtf.WriteResourceText(RadiatorSurfaceUnknown, unknown);
    if (totals.WithoutVolume == 0)
        rtf.WriteResourceFloat(RadiatorWater, true, totals.Volume);
    else
        rtf.WriteResourceText(RadiatorWaterUnknown, unknown);
}

} // namespace

// ---- Ventilation table ------------------------------------------------------------------

QString TRoomReport::AiringColumnText(const TAiringSystemItem &item, const TListHeaderFormatCol &column)
{
    switch (column.ID) {
    case 0:
        return item.Name;
    case 1:
        return FormatValue(column, item.WinterFlow);
    case 2:
        return FormatValue(column, item.SummerFlow);
    default:
        return {};
    }
}

// ---- The report ------------------------------------------------------------------

TRoomReport::TRoomReport(const std::vector<Reference> *references, TDataModuleForm *container,
                         const TMarginsMM &marginsMM, const BuildingNameTable *buildings)
    : TBReport(references, container, marginsMM), Buildings(buildings)
{
    // Loads the layouts of all modes at once; the mode is read later, when sections are printed.
    LoadColumns(Columns, QStringLiteral("RoomItemsTitle"), ListLayoutName);
    SpellOutTitles(Columns);
    OmitEmptyTextColumns = true;
    // Notes whether the room table itself shows the group, for NamesWithGroupPath. A column that
    // is hidden or whose module is not available does not count.
    for (int p = 0; p < Columns.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = Columns.GetColumn(p);
            column->Visible && column->ModulOK && column->ID == GroupColumnID)
            m_tableShowsGroup = true;
    LoadColumns(BoundaryColumns, QStringLiteral("RoomBoundarisTitle"), QStringLiteral("BoundaryTableReport"));
    LoadColumns(RadiatorColumns, QStringLiteral("RadiatorsReportTitle"), QStringLiteral("RadiatorTableReport"));
    LoadColumns(FloorHeatingColumns, QStringLiteral("FloorHeatingsReportTitle"), QStringLiteral("FloorHeatingTableReport"));
    LoadColumns(AiringColumns, QStringLiteral("AiringSystemsReportTitle"), QStringLiteral("AiringSystemsTableReport"));
    RegisterRoomReportTexts();
    // A table passed in stays the caller's and must outlive the report; without one the report
    // builds and owns its own.
    if (!Buildings) {
        m_ownBuildings = MakeBuildingNameTable();
        Buildings = m_ownBuildings.get();
    }
}

TRoomReport::~TRoomReport() = default;

bool TRoomReport::NamesWithGroupPath() const
{
    // Every block of a wide table goes by the whole layout.
    return !(Mode() == 0 && m_tableShowsGroup) && TBReport::NamesWithGroupPath();
}

QString TRoomReport::RtfHeaderName() const
{
    return QStringLiteral("RoomRTFHeader");
}

int TRoomReport::Mode() const
{
    // Read from the settings at each call and not kept, so the print mode has to stay the same for
    // the whole run.
    return CurrentPrintSettings().PrintMode;
}

DBItem *TRoomReport::GetItem(bool renew)
{
    // A renewed room starts empty with the options of the current project; otherwise the room
    // under way is returned, which is null before the first renewal.
    if (renew)
        CurrentRoom = std::make_unique<Room>(CurrentProjectContext().ProjektOptions);
    return CurrentRoom.get();
}

void TRoomReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentRoom)
        text = RoomColumnText(*CurrentRoom, column);
}

void TRoomReport::CalculateCurrent()
{
    // A room whose calculation fails keeps its stored results and is printed
    // with them; the status is the consistency checker's business.
    const RoomCalcStatus status = CalculateRoom(*CurrentRoom, CurrentProjectContext().ProjektOptions);
    if (status.Failed)
        WriteDebugLog(QStringLiteral("room report: %1: %2").arg(CurrentRoom->GetName(), status.Message),
                      QStringLiteral("Warning"));
}

// ---- Sections ------------------------------------------------------------------

int TRoomReport::PrintSection(int kind, TRect &rect)
{
    const int mode = Mode();
    // The tables of modes 2 to 4 have their own columns; the titles of modes 0 and 1 are left to
    // the base class.
    if (kind == ColumnTitles && mode >= 2 && mode <= 4) {
        DrawColumnTitles(mode == 2 ? RadiatorColumns : mode == 3 ? FloorHeatingColumns : AiringColumns, rect);
        return Done;
    }
    if (kind == ReportEnd && mode >= 2 && mode <= 4)
        return PrintReportEnd(rect);
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    if (!CurrentRoom)
        return NothingMore;
    switch (mode) {
    case 0:
        // State 1 marks a room not yet calculated. Moving to 2 keeps a second call for the same
        // room, after a page break, from calculating it again.
        if (ItemState == 1) {
            CalculateCurrent();
            ItemState = 2;
        }
        return TBReport::PrintSection(kind, rect);
    case 1:
        if (ItemState == 1) {
            StartDetail(true);
            // The room is already prepared and its state is 2 by now, so after the page break the
            // next call goes straight on to PrintDetail.
            if (StartsOnNewPage()) {
                m_newPageAsked = true;
                return PageFull;
            }
        }
        return PrintDetail(rect);
    case 2:
    case 3:
        // StartEmitters adds the room to the report's totals, so it must run once for a room even
        // when its rows spread over several pages.
        if (ItemState == 1)
            StartEmitters();
        return PrintEmitters(rect);
    case 4:
        // Nothing is drawn for a room in this mode; its air flows are gathered here and the table
        // comes at the report end.
        CollectAiring();
        return Done;
    default:
        return NothingMore;
    }
}

int TRoomReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    const int mode = Mode();
    if (kind == ColumnTitles && mode >= 2 && mode <= 4) {
        WriteRTFTableHeader(mode == 2 ? RadiatorColumns : mode == 3 ? FloorHeatingColumns : AiringColumns, target);
        return Done;
    }
    if (kind == ReportEnd && mode >= 2 && mode <= 4)
        return WriteReportEnd(target);
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    if (!CurrentRoom)
        return NothingMore;
    switch (mode) {
    case 0:
        if (ItemState == 1)
            CalculateCurrent();
        return TBReport::WriteRTFSection(kind, target);
    case 1:
        // RTF has no pages to fill, but the detail still goes out one step a call until NextStep
        // sets the state to 0.
        if (ItemState == 1)
            StartDetail(false);
        WriteDetail(target);
        return Done;
    case 2:
    case 3:
        // Needs no test of the state, as WriteEmitters finishes the room within this same call.
        StartEmitters();
        WriteEmitters(target);
        return Done;
    case 4:
        CollectAiring();
        return Done;
    default:
        return NothingMore;
    }
}

// ---- Mode 1: each room in detail -----------------------------------------------

void TRoomReport::StartDetail(bool printer)
{
    CalculateCurrent();
    // Has to follow the calculation, whose results give the hour. The boundary rows then show
    // their values for it.
    PeakHour = RoomPeakCoolingHour(*CurrentRoom);
    // For pages the text is laid into the RTF buffer and rewound, and PrintRest takes it from
    // there piece by piece. RTF output writes it straight to its target in the first step of
    // WriteDetail.
    if (printer) {
        RTF.SetSize(0);
        RTF.SetPosition(0);
        const TPrintingOptions &o = PrintingOptions();
        // Bit 1 asks for the heating part and bit 2 for the cooling part; both together give 3.
        WriteRoomReport(*CurrentRoom, RTF, Buildings, (o.RoomHeating ? 1 : 0) | (o.RoomCooling ? 2 : 0),
                        CurrentProjectContext().ProjektOptions);
        RTF.SetPosition(0);
    }
    ItemState = 2;
    // All counters go back together, or the next room would start in the middle of its boundaries
    // or gain tables.
    DetailStep = BoundaryRow = CoveringBoundary = CoveringCell = GainKind = 0;
    m_newPageAsked = false;
}

// The kinds 0 to 4 stand for the same lists here and in RoomReportGain, and in the same order as
// the titles.
int TRoomReport::GainCount(int kind) const
{
    const Room &room = *CurrentRoom;
    switch (kind) {
    case 0:
        return int(room.Occupants.size());
    case 1:
        return int(room.Lighting.size());
    case 2:
        return int(room.Air.size());
    case 3:
        return int(room.Goods.size());
    case 4:
        return int(room.Other.size());
    default:
        return 0;
    }
}

namespace {

const InternalPower *RoomReportGain(const Room &room, int kind, int row)
{
    // Gives each of the differently typed lists the same bounds check and hands the entry back as
    // its base class. The pointer is into the room and lasts as long as its list is unchanged.
    const auto at = [row](const auto &list) -> const InternalPower * {
        return row >= 0 && size_t(row) < list.size() ? &list[size_t(row)] : nullptr;
    };
    switch (kind) {
    case 0:
        return at(room.Occupants);
    case 1:
        return at(room.Lighting);
    case 2:
        return at(room.Air);
    case 3:
        return at(room.Goods);
    case 4:
        return at(room.Other);
    default:
        return nullptr;
    }
}

} // namespace

QString TRoomReport::GainDescription(int kind, int row) const
{
    const InternalPower *gain = RoomReportGain(*CurrentRoom, kind, row);
    return gain ? gain->GetDescription() : QString();
}

bool TRoomReport::GainWorking(int kind, int row, int hour) const
{
    const InternalPower *gain = RoomReportGain(*CurrentRoom, kind, row);
    // A kind or row out of range counts as not working.
    return gain && gain->IsWorkingHour(hour);
}

// Moves to the next step with something to print. With advance the current step is done and left
// behind; without it the current step is tested again, as the gain tables need when they go back
// to their head.
void TRoomReport::NextStep(bool advance)
{
    const TPrintingOptions &o = PrintingOptions();
    const Room &room = *CurrentRoom;
    const bool boundaries = o.RoomBoundaris && !room.Boundaries.empty();
    const bool cooling = o.RoomCooling && RoomIsCooled(room);
    if (advance)
        ++DetailStep;
    while (DetailStep < StepEnd) {
        bool stays = false;
        switch (DetailStep) {
        case StepBoundaryTitle:
            stays = boundaries;
            // Puts the section's title text into the buffer and rewinds it. PrintDetail goes back
            // to this step after a page break without coming through here, so the text is printed
            // once while the column titles are repeated.
            if (stays && BoundaryRow == 0) {
                RTF.SetSize(0);
                RTF.SetPosition(0);
                RTF.WriteResource(BoundariesTitle);
                RTF.SetPosition(0);
            }
            break;
        case StepBoundaryRows:
            stays = boundaries;
            break;
        case StepCoverings:
            if (o.RoomCovering) {
                // Finds the first boundary with a covering, so that the drawing step can rely on
                // its index; with none left the step is passed over.
                while (CoveringBoundary < int(room.Boundaries.size()) &&
                       !room.Boundaries[size_t(CoveringBoundary)].HasCovering())
                    ++CoveringBoundary;
                stays = CoveringBoundary < int(room.Boundaries.size());
            }
            break;
        case StepGainHead:
            GainRow = 0;
            // Skips kinds without entries. With 2 occupants, no lighting and 1 air entry, the
            // tables are kind 0 and kind 2; then the count reaches 5 and the gains are over.
            while (GainKind < 5 && GainCount(GainKind) == 0)
                ++GainKind;
            stays = cooling && GainKind < 5;
            if (stays) {
                GainRowCount = GainCount(GainKind);
            } else {
                // No table left: the rows' step goes too.
                ++DetailStep;
            }
            break;
        case StepGainRows:
            stays = cooling;
            break;
        case StepDiagram:
            stays = cooling && o.RoomDiagram;
            break;
        default:
            break;
        }
        if (stays)
            return;
        ++DetailStep;
    }
    // No step is left, which tells the caller that the room is finished.
    ItemState = 0;
}

// Draws one line of a gain table and moves rect.Top below it. A negative row means the head, which
// holds the kind's title and the hours 0 to 23.
void TRoomReport::DrawGainLine(TRect &rect, int kind, int row)
{
    TBPage &page = Page();
    const int line = LineHeight();
    const int w = PdfMode ? int(1.4 * BodyFontPoints) : int(0.9 * page.TextWidth(QStringLiteral("222")));
    // The hour columns are counted back from the right edge, so they line up in all rows and the
    // descriptions share what is left.
    const int first = rect.Right - 24 * w;
    const bool head = row < 0;
    if (head) {
        // The head leaves an empty line above itself and so takes two lines. The check for space
        // before it counts the rows plus 2 for this reason.
        rect.Top += line;
        page.DrawText(rect.Left, rect.Top, Languages().GetResourceText(GainTitles + kind));
    } else {
        // The description is cut where the hour columns begin.
        QString text = GainDescription(kind, row);
        const int room = first - rect.Left - page.TextWidth(QStringLiteral(" "));
        if (page.TextWidth(text) > room) {
            // Shortens by one character at a time until the text fits together with its dots.
            while (!text.isEmpty() && page.TextWidth(text + QStringLiteral("...")) > room)
                text.chop(1);
            text += QStringLiteral("...");
        }
        page.DrawText(rect.Left, rect.Top, text);
    }
    for (int k = 0; k < 24; ++k) {
        const QString mark = head ? QString::number(k) : GainWorking(kind, row, k) ? QStringLiteral("x") : QString();
        if (!mark.isEmpty())
            page.DrawText(first + k * w + (w - page.TextWidth(mark)) / 2, rect.Top, mark);
    }
    // Beside a row the horizontal rules run only under the hour grid; at the head they run across
    // the full width.
    page.DrawLine(head ? rect.Left : first, rect.Top, rect.Right, rect.Top);
    // Twenty-four columns need 25 upright lines, the last on the right edge.
    for (int k = 0; k <= 24; ++k)
        page.DrawLine(first + k * w, rect.Top, first + k * w, rect.Top + line);
    rect.Top += line;
    page.DrawLine(head ? rect.Left : first, rect.Top, rect.Right, rect.Top);
}

// Prints a piece of the current step. PageFull leaves the step and its counters where they are, so
// the next call takes up the same piece on the new page.
int TRoomReport::PrintDetail(TRect &rect)
{
    Room &room = *CurrentRoom;
    switch (DetailStep) {
    case StepData:
        if (PrintRest(rect) == PageFull)
            return PageFull;
        NextStep(true);
        return Done;
    case StepBoundaryTitle:
        if (BoundaryRow == 0) {
            SelectBodyFont();
            // Keeps the title with up to 10 rows of the table: 4 boundaries ask for 6 rows of
            // space, 30 ask for 12. On a fresh page the test is dropped, as a table that does not
            // fit there would ask for new pages without end.
            const int rows = std::min<int>(int(room.Boundaries.size()), 10) + 2;
            if (rect.Height() < ColumnTitleHeight(BoundaryColumns, rows) && !OnFreshPage())
                return PageFull;
            if (PrintRest(rect) == PageFull)
                return PageFull;
        }
        DrawColumnTitles(BoundaryColumns, rect);
        NextStep(true);
        return Done;
    case StepBoundaryRows: {
        Boundary &boundary = room.Boundaries[size_t(BoundaryRow)];
        // Has to be set before the cells are asked for their texts, since the column texts depend
        // on the boundary's state.
        boundary.ShownHour = PeakHour;
        const bool printed = PrintTableRow(BoundaryColumns, rect, [&](const TListHeaderFormatCol &column) {
            return StripColorPrefix(boundary.GetColumnText(column));
        });
        if (!printed) {
            // The row did not fit: going back to the title step repeats the column titles on the
            // next page, and BoundaryRow, not yet raised, brings the same row again.
            DetailStep = StepBoundaryTitle;
            return PageFull;
        }
        if (++BoundaryRow >= int(room.Boundaries.size()))
            NextStep(true);
        return Done;
    }
    case StepCoverings:
        return PrintCoverings(rect);
    case StepGainHead: {
        SelectBodyFont();
        // Asks for the whole table, so that it is not torn apart when it would fit on the next
        // page.
        if (rect.Height() < LineHeight() * (GainRowCount + 2) && !OnFreshPage())
            return PageFull;
        DrawGainLine(rect, GainKind, -1);
        NextStep(true);
        return Done;
    }
    case StepGainRows:
        SelectBodyFont();
        DrawGainLine(rect, GainKind, GainRow);
        if (++GainRow >= GainRowCount) {
            // After the last row the next kind is tried. NextStep must not advance here, because
            // the head step itself has to look for a kind with entries.
            DetailStep = StepGainHead;
            ++GainKind;
            NextStep(false);
        }
        return Done;
    case StepDiagram: {
        // The room dialog draws the chart; without it the printout has none.
        const RoomCoolingChartServices &chart = RoomCoolingChartHooks();
        auto *painterPage = dynamic_cast<TPainterPage *>(&Page());
        const bool pdf = Page().OutputMode() == TBPage::PdfOutput;
        // PDF output and painter pages draw through different services; when the one needed is
        // missing, the step ends without taking up space.
        if ((pdf && !chart.DrawOnPage) || (!pdf && (!painterPage || !chart.Draw))) {
            NextStep(true);
            return Done;
        }
        // The 55 mm are the gap of 5 and the chart's 50 below.
        if (!FitsOnPage(rect, 55))
            return PageFull;
        const QRect box(rect.Left, rect.Top + MMToPixelsY(5), rect.Width(), MMToPixelsY(50));
        rect.Top = box.y() + box.height();
        if (pdf)
            chart.DrawOnPage(room, Page(), box);
        else
            chart.Draw(room, painterPage->Painter(), box);
        NextStep(true);
        return Done;
    }
    default:
        ItemState = 0;
        return Done;
    }
}

// The RTF counterpart of PrintDetail, sharing its steps and NextStep but without page breaks to
// come back from.
void TRoomReport::WriteDetail(TClipboardStream &target)
{
    Room &room = *CurrentRoom;
    const TPrintingOptions &o = PrintingOptions();
    switch (DetailStep) {
    case StepData:
        WriteRoomReport(room, target.RtfPart, Buildings, (o.RoomHeating ? 1 : 0) | (o.RoomCooling ? 2 : 0),
                        CurrentProjectContext().ProjektOptions);
        NextStep(true);
        break;
    case StepBoundaryTitle:
        // Brings over the title text that NextStep left in the report's own buffer; without this
        // the table would stand without its title.
        CopyRest(target);
        WriteRTFTableHeader(BoundaryColumns, target);
        NextStep(true);
        break;
    case StepBoundaryRows: {
        Boundary &boundary = room.Boundaries[size_t(BoundaryRow)];
        boundary.ShownHour = PeakHour;
        WriteRTFRowCells(BoundaryColumns, target, [&](const TListHeaderFormatCol &column) {
            return StripColorPrefix(boundary.GetColumnText(column));
        });
        if (++BoundaryRow >= int(room.Boundaries.size())) {
            // Ends the table's paragraph formatting, so that what follows is not taken for another
            // row.
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
            NextStep(true);
        }
        break;
    }
    case StepCoverings:
        WriteCoverings(target);
        break;
    case StepGainHead:
    case StepGainRows:
        // All five kinds are written in one call, and each entry gets its index within its list.
        for (size_t i = 0; i < room.Occupants.size(); ++i)
            room.Occupants[i].WriteReportTable(target, int(i));
        for (size_t i = 0; i < room.Lighting.size(); ++i)
            room.Lighting[i].WriteReportTable(target, int(i));
        for (size_t i = 0; i < room.Air.size(); ++i)
            room.Air[i].WriteReportTable(target, int(i));
        for (size_t i = 0; i < room.Goods.size(); ++i)
            room.Goods[i].WriteReportTable(target, int(i));
        for (size_t i = 0; i < room.Other.size(); ++i)
            room.Other[i].WriteReportTable(target, int(i));
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        // The rows' step is marked as done too. Advancing from the head alone would stop at the
        // rows and write all the tables a second time.
        DetailStep = StepGainRows;
        NextStep(true);
        break;
    case StepDiagram:
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        if (const RoomCoolingChartServices &chart = RoomCoolingChartHooks(); chart.WriteRTF)
            chart.WriteRTF(room, target.RtfPart);
        else
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        NextStep(true);
        break;
    default:
        ItemState = 0;
        break;
    }
}

// ---- Covering pictures ------------------------------------------------------------

int TRoomReport::PrintCoverings(TRect &rect)
{
    const Room &room = *CurrentRoom;
    // One picture needs 35 mm of width, and there is at least one to a row. A width of 180 mm
    // takes 5, with a pitch of 36 mm.
    const int n = std::max(1, rect.Width() / MMToPixelsX(35));
    const int pitch = rect.Width() / n;
    const int band = MMToPixelsY(23);
    // Space is checked at the start of a row only, since the other pictures of the row stand at
    // the same height.
    if (CoveringCell == 0 && !FitsOnPage(rect, 23))
        return PageFull;
    SelectBodyFont();
    const int left = rect.Left + CoveringCell * pitch;
    const QRect box(left, rect.Top + MMToPixelsY(5), MMToPixelsX(30), MMToPixelsY(15));
    // The number is the boundary's place in the room's list counted from 1, so boundaries without
    // a covering leave gaps in the numbering.
    Page().DrawText(left, rect.Top, QString::number(CoveringBoundary + 1) + QLatin1Char('.'));
    // The picture is made for 300 dots an inch whatever the page's own resolution: 30 mm give
    // about 354 pixels.
    const QSize pixels(int(box.width() * 300.0 / PixelsPerInch()), int(box.height() * 300.0 / PixelsPerInch()));
    Page().DrawPicture(box, CoveringPicture(room.Boundaries[size_t(CoveringBoundary)], pixels, CurrentProjectContext().ProjektOptions), QByteArray());
    // The rectangle moves down only when a row is full; until then the next call draws beside this
    // picture.
    if (++CoveringCell >= n) {
        rect.Top += band;
        CoveringCell = 0;
    }
    ++CoveringBoundary;
    while (CoveringBoundary < int(room.Boundaries.size()) && !room.Boundaries[size_t(CoveringBoundary)].HasCovering())
        ++CoveringBoundary;
    if (CoveringBoundary >= int(room.Boundaries.size())) {
        // A last row that is only partly filled still takes up its height. A full one has already
        // been counted above.
        if (CoveringCell != 0)
            rect.Top += band;
        CoveringCell = 0;
        NextStep(true);
    }
    return Done;
}

void TRoomReport::WriteCoverings(TClipboardStream &target)
{
    // Five pictures to a row, each 8/9 of its cell, in one picture of the
    // proportions the "CoveringDiagram" frame gives it (10800 x 700 twips).
    const Room &room = *CurrentRoom;
    constexpr int cell = 432;
    // Works out to 5 * 432 * 700 / 10800 = 140 pixels for a row 2160 wide.
    constexpr int height = 5 * cell * 700 / 10800;
    // Starts a new row on white, which also fills the places a short last row leaves.
    if (CoveringCell == 0) {
        m_coveringRow = QImage(5 * cell, height, QImage::Format_RGB32);
        m_coveringRow.fill(Qt::white);
    }
    {
        // The painter has its own block so that it has ended before the image is encoded and
        // replaced below.
        QPainter painter(&m_coveringRow);
        const QImage picture = CoveringPicture(room.Boundaries[size_t(CoveringBoundary)], QSize(cell * 8 / 9, height),
                                               CurrentProjectContext().ProjektOptions);
        painter.drawImage(CoveringCell * cell, 0, picture);
    }
    CoveringCell = (CoveringCell + 1) % 5;
    ++CoveringBoundary;
    while (CoveringBoundary < int(room.Boundaries.size()) && !room.Boundaries[size_t(CoveringBoundary)].HasCovering())
        ++CoveringBoundary;
    const bool last = CoveringBoundary >= int(room.Boundaries.size());
    // Setting the cell to 0 makes a short row go out as well. Of 7 pictures the first row is
    // written after the fifth and the second after the seventh, with three white places.
    if (last)
        CoveringCell = 0;
    if (CoveringCell == 0) {
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        WriteRtfPicture(PngBytes(m_coveringRow), QStringLiteral("CoveringDiagram"), target, QString());
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        m_coveringRow = QImage();
    }
    if (last)
        NextStep(true);
}

QImage TRoomReport::CoveringPicture(const Boundary &boundary, QSize size, const TProjektOptions *options)
{
    // At least one pixel for each of the 12 sectors and 6 bands, so that even a tiny size gives a
    // valid picture.
    QImage image(size.expandedTo(QSize(12, 6)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int w = image.width() - 1;
    const int h = image.height() - 1;
    painter.setPen(Qt::black);
    for (int i = 0; i < Boundary::CoveringSectors; ++i)
        for (int j = 0; j < 6; ++j) {
            const QRect cell(QPoint(w * i / 12, h * j / 6), QPoint(w * (i + 1) / 12, h * (j + 1) / 6));
            // The masks are used on vertical surfaces alone; at other tilts the grid stays white
            // and the sun paths are left out.
            const bool covered = boundary.Gradient == 90 && (boundary.Covering[size_t(i)] & (1u << j)) != 0;
            painter.fillRect(cell, covered ? QColor(128, 128, 128) : QColor(Qt::white));
            painter.drawRect(cell);
        }
    if (boundary.Gradient != 90)
        return image;
    // A sun position in the picture: across the half sky the surface faces,
    // down from the zenith.
    const auto place = [&](double azimuth, double zenith) {
        // Counts degrees from the left edge of the view, kept between -90 and 270. For a compass
        // of 90 the left edge is 0 and the sun at 135 gives 135, three quarters across.
        double rel = azimuth - (boundary.Compass - 90);
        if (rel <= -90)
            rel += 360;
        else if (rel >= 270)
            rel -= 360;
        return QPointF(w * rel / 180, h * zenith / 90);
    };
    const auto path = [&](const std::vector<QPointF> &points, const QColor &colour) {
        // The line grows with the picture, from 1 pixel up: a height of 180 gives 3.
        painter.setPen(QPen(colour, std::max(1, image.height() / 60)));
        for (size_t i = 1; i < points.size(); ++i) {
            // A segment with both ends outside is dropped, which also removes the jump where the
            // azimuth wraps round behind the surface.
            const bool inside = (points[i - 1].x() >= 0 && points[i - 1].x() <= w) || (points[i].x() >= 0 && points[i].x() <= w);
            if (inside)
                painter.drawLine(points[i - 1], points[i]);
        }
    };
    painter.setClipRect(image.rect());
    std::vector<QPointF> summer;
    const SunPower sun(boundary.Compass, 90, 0, options);
    for (int hour = 0; hour < Boundary::Hours; ++hour) {
        float azimuth = 0, zenith = 0;
        sun.GetSunPosition(hour, azimuth, zenith);
        summer.push_back(place(azimuth, zenith));
    }
    path(summer, Qt::red);
    TSun site = ProjectSun(options);
    for (const auto &[month, day] : {std::pair{12, 23}, std::pair{3, 21}}) {
        const double declination = TSun::CalcDeclination(month, day);
        // With a declination near 0 the sun rises at 6, so that hour is set directly. The path
        // then starts at 6.01 and runs over hour angles from -89.85 through 0 at noon to 89.85.
        const double rise = (std::abs(declination) < 0.01 ? 6.0 : site.GetSunriseHour(declination)) + 0.01;
        std::vector<QPointF> points;
        for (int n = 0; n <= 12; ++n) {
            site.CalcAltitudeAzimuth(declination, (rise + (12 - rise) / 6 * n - 12) * 15);
            points.push_back(place(site.Azimuth, 90 - site.Altitude));
        }
        path(points, Qt::blue);
    }
    return image;
}

// ---- Modes 2 and 3: radiators and floor-heating fields ------------------------------

TListHeaderFormat &TRoomReport::EmitterColumns()
{
    // Meant for modes 2 and 3 alone; every mode other than 2 gets the floor-heating columns.
    return Mode() == 2 ? RadiatorColumns : FloorHeatingColumns;
}

void TRoomReport::StartEmitters()
{
    Room &room = *CurrentRoom;
    CalculateCurrent();
    if (Mode() == 2) {
        // Added to sums that belong to the report and not to the room, so a second call for the
        // same room would count its radiators twice.
        AddRadiatorSurfaceAndVolume(room, RadiatorSums);
        EmitterCount = int(room.Radiators.size());
    } else {
        // The leading colons pick the free function, as the member of the same name would hide it.
        FloorHeatingArea += ::FloorHeatingArea(room, true);
        EmitterCount = int(room.Fields.size());
    }
    EmitterRow = 0;
    ItemState = 2;
}

QString TRoomReport::EmitterText(const TListHeaderFormatCol &column, int row)
{
    // Room columns are filled in the first row of a room and left empty below. ID 203 asks for the
    // room's column 3.
    if (column.ID >= EmitterRoomColumns) {
        if (row != 0)
            return {};
        // The ID is changed on a copy, because the layout's own column serves the following rows
        // as well.
        TListHeaderFormatCol roomColumn = column;
        roomColumn.ID = qint16(column.ID - EmitterRoomColumns);
        return StripColorPrefix(RoomColumnText(*CurrentRoom, roomColumn));
    }
    if (Mode() == 2)
        return StripColorPrefix(RadiatorReportColumnText(*CurrentRoom->GetRadiator(row), column));
    return StripColorPrefix(FieldReportColumnText(CurrentRoom->Fields[size_t(row)], column));
}

int TRoomReport::PrintEmitters(TRect &rect)
{
    TListHeaderFormat &columns = EmitterColumns();
    const int h = RowHeight(columns);
    // Starts the room on a new page unless its first rows, 10 at most, stay together; a room with
    // fewer asks for just those.
    if (EmitterRow == 0 && EmitterCount > 0 && rect.Height() < h * std::min(EmitterCount, 10) && !OnFreshPage())
        return PageFull;
    while (EmitterRow < EmitterCount) {
        // When a row does not fit, EmitterRow still points at it and the next call begins there.
        // The state stays 2, so the room is not started again.
        if (!PrintTableRow(columns, rect,
                           [this](const TListHeaderFormatCol &column) { return EmitterText(column, EmitterRow); }))
            return PageFull;
        ++EmitterRow;
    }
    ItemState = 0;
    return Done;
}

void TRoomReport::WriteEmitters(TClipboardStream &target)
{
    TListHeaderFormat &columns = EmitterColumns();
    // Uses the member as its counter, since EmitterText is given the row through it.
    for (EmitterRow = 0; EmitterRow < EmitterCount; ++EmitterRow) {
        WriteRTFRowCells(columns, target,
                         [this](const TListHeaderFormatCol &column) { return EmitterText(column, EmitterRow); });
    }
    ItemState = 0;
}

// ---- Mode 4: ventilation systems --------------------------------------------------

void TRoomReport::CollectAiring()
{
    Room &room = *CurrentRoom;
    CalculateCurrent();
    const QString &name = room.Heating.Filtration.SystemName;
    // A room without a named system adds nothing to the table.
    if (!name.isEmpty()) {
        float winter = 0, summer = 0;
        RoomFiltrationAirFlows(room, winter, summer);
        // Names are told apart exactly, letter case included.
        const auto found = std::find_if(AiringSystems.begin(), AiringSystems.end(),
                                        [&](const TAiringSystemItem &item) { return item.Name == name; });
        // Rooms on the same system share one row. With 100 and 50 from one room and 200 and 80
        // from another, the row shows 300 in winter and 130 in summer; the rows stand in the order
        // in which the systems first turn up.
        if (found != AiringSystems.end()) {
            found->WinterFlow += winter;
            found->SummerFlow += summer;
        } else {
            AiringSystems.push_back({name, winter, summer});
        }
    }
    ItemState = 0;
}

// ---- Report end -----------------------------------------------------------------

int TRoomReport::PrintReportEnd(TRect &rect)
{
    const int mode = Mode();
    if (mode == 4) {
        // With no systems gathered the end prints nothing; this also guards the index used below.
        if (AiringSystems.empty() || AiringRow >= int(AiringSystems.size()))
            return NothingMore;
        const bool printed = PrintTableRow(AiringColumns, rect, [this](const TListHeaderFormatCol &column) {
            return AiringColumnText(AiringSystems[size_t(AiringRow)], column);
        });
        if (!printed)
            return PageFull;
        // One system is printed a call. Done asks to be called again and NothingMore ends the
        // report, while a row that did not fit keeps its index for the next page.
        return ++AiringRow < int(AiringSystems.size()) ? Done : NothingMore;
    }
    // The totals go into the buffer once. Writing them again after a page break would rewind it
    // and print its beginning a second time.
    if (!m_totalsReady) {
        RTF.SetSize(0);
        RTF.SetPosition(0);
        if (mode == 2) {
            WriteRadiatorTotals(RTF, RadiatorSums);
        } else {
            RTF.WriteResourceFloat(FieldTotals, true, FloorHeatingArea);
        }
        RTF.SetPosition(0);
        m_totalsReady = true;
    }
    return PrintRest(rect) == PageFull ? PageFull : NothingMore;
}

// Writes the whole end in one call, taking the totals straight to the target, so neither AiringRow
// nor the buffer is used.
int TRoomReport::WriteReportEnd(TClipboardStream &target)
{
    const int mode = Mode();
    if (mode == 4) {
        for (const TAiringSystemItem &item : AiringSystems) {
            WriteRTFRowCells(AiringColumns, target,
                             [&](const TListHeaderFormatCol &column) { return AiringColumnText(item, column); });
        }
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
    } else if (mode == 2) {
        WriteRadiatorTotals(target.RtfPart, RadiatorSums);
    } else {
        target.RtfPart.WriteResourceFloat(FieldTotals, true, FloorHeatingArea);
    }
    return NothingMore;
}
