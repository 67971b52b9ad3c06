/*
 * Prints and exports network elements either as a table or as detailed documents, and adds a
 * notice to the project data when elements still have no network results. PrintSection and
 * WriteRTFSection follow the same path: ItemState 1 is a newly reached element, which is prepared
 * once and moved to state 2, and the detail methods set 0 when it is done. Derived reports supply
 * the calculation in Prepare and may replace the detail steps. The small reports at the end do
 * this for points, pressure difference regulators and pressure limiters.
 */
#include "NetworkElementReport.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "storage/DataModuleForm.h"
#include "hydraulics/network/ProgramHydraulicContext.h"

TNetworkElementReport::TNetworkElementReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                             const TMarginsMM &marginsMM, const QString &title,
                                             const QString &orderName)
    : TBReport(references, container, marginsMM)
{
    LoadColumns(Columns, title, orderName);
}

// Judges by the active modes: one with power or volume is enough for false. If heating is active
// with 0 and 0 and cooling is inactive with 500, the result is true, because the inactive mode is
// not looked at.
bool CarriesNoNetworkFlow(const THydraulic &hydraulic)
{
    bool anyActive = false;
    for (const ModeData &mode : hydraulic.Modes) {
        if (!mode.Active)
            continue;
        anyActive = true;
        if (mode.Power != 0 || mode.Volume != 0)
            return false;
    }
    const ModeData &first = hydraulic.Modes[0];
    // With no active mode the first one decides, so leftover values there still count as flow.
    return anyActive || (first.Power == 0 && first.Volume == 0);
}

void TNetworkElementReport::CountAwaitingElements()
{
    // A negative count means not counted yet. The elements are loaded just once for the notice,
    // however often it is asked for.
    if (m_awaiting >= 0)
        return;
    m_awaiting = 0;
    m_elements = 0;
    if (!References || !Container)
        return;
    for (const Reference &reference : *References) {
        // References that are not found or do not load are left out of both counts, so they cannot
        // turn "none calculated" into "partly calculated".
        if (!Container->FindItem(qint16(reference.TypeCode), reference.GroupID, reference.Name))
            continue;
        DBItem *item = GetItem(true);
        if (!item)
            continue;
        item->SetNameAndID(reference.Name, Container->CurrentItemID());
        if (!item->LoadFromRecord(*Container))
            continue;
        ++m_elements;
        // The question concerns the element just loaded, so it has to follow LoadFromRecord.
        if (AwaitsNetworkResults())
            ++m_awaiting;
    }
    // The items are loaded afresh as they are printed.
    GetItem(true);
}

QString TNetworkElementReport::NetworkNoticeRtf()
{
    CountAwaitingElements();
    // Also covers a report without readable elements, where both counts are 0 and would otherwise
    // compare as equal below.
    if (m_awaiting == 0)
        return {};
    // With 3 of 3 elements waiting the notice says that the network is not calculated, with 1 of 3
    // that it is partly calculated.
    const QString key = m_awaiting == m_elements ? QStringLiteral("IDS_NETWORKNOTCALCULATED")
                                                 : QStringLiteral("IDS_NETWORKPARTLYCALCULATED");
    // The paragraph sets its own font, bold and 10 point size (fs20 counts half points), and the
    // closing reset keeps these from reaching the text that follows.
    return QStringLiteral("\\pard\\plain \\s32\\sb120\\sa240\\f4\\fs20\\lang1038\\b ") +
           RtfUserText(Languages().TextOrKey(key)) + QStringLiteral("\\b0\\par \\pard\\plain ");
}

int TNetworkElementReport::PrintSection(int kind, TRect &rect)
{
    if (kind == ProjectData) {
        // The base section runs first so that the notice stands below the project data; its result
        // is what the caller gets back.
        const int result = TBReport::PrintSection(kind, rect);
        const QString notice = NetworkNoticeRtf();
        if (!notice.isEmpty())
            PrintRTFText(rect, notice);
        return result;
    }
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        // State 2 keeps the element from being calculated again when the section is called more
        // than once for it.
        if (ItemState == 1 && HasElement()) {
            Prepare();
            ItemState = 2;
        }
        return TBReport::PrintSection(kind, rect);
    }
    // Print modes other than 0 (table) and 1 (detail) give no item output.
    if (mode != 1 || !HasElement())
        return NothingMore;
    if (ItemState == 1) {
        Prepare();
        StartDetail(true);
        // Set before the page break is asked for: the next call then skips this block and goes
        // straight to PrintDetail, without a second break or calculation.
        ItemState = 2;
        if (StartsOnNewPage())
            return PageFull;
    }
    return PrintDetail(rect);
}

int TNetworkElementReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind == ProjectData) {
        const int result = TBReport::WriteRTFSection(kind, target);
        const QString notice = NetworkNoticeRtf();
        if (!notice.isEmpty())
            target.RtfPart.WriteText(notice);
        return result;
    }
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && HasElement()) {
            Prepare();
            ItemState = 2;
        }
        // An element that was not prepared, for example because there is none, ends the section
        // here and writes no row.
        if (ItemState != 2)
            return NothingMore;
        return TBReport::WriteRTFSection(kind, target);
    }
    if (mode != 1 || !HasElement())
        return NothingMore;
    if (ItemState == 1) {
        Prepare();
        StartDetail(false);
        ItemState = 2;
    }
    return WriteDetail(target);
}

// Fills the buffer for printing, where a block may be spread over several pages. The export needs
// no buffer for it, as WriteDetail writes directly to the target.
void TNetworkElementReport::StartDetail(bool printer)
{
    if (!printer)
        return;
    RTF.SetSize(0);
    RTF.SetPosition(0);
    WriteDataBlock(RTF);
    RTF.SetPosition(0);
}

int TNetworkElementReport::PrintDetail(TRect &rect)
{
    // On a full page ItemState stays 2, so the next call continues with the rest of the buffer.
    if (PrintRest(rect) == PageFull)
        return PageFull;
    ItemState = 0;
    return Done;
}

int TNetworkElementReport::WriteDetail(TClipboardStream &target)
{
    // A file has no page limit, so the whole block is written in one call and the element is
    // finished.
    WriteDataBlock(target.RtfPart);
    ItemState = 0;
    return Done;
}

// ---- Points ---------------------------------------------------------------

TPointReport::TPointReport(const std::vector<Reference> *references, TDataModuleForm *container,
                           const TMarginsMM &marginsMM)
    : TElementReport(references, container, marginsMM, QStringLiteral("PointItemsTitle"),
                     QStringLiteral("PointTableReport"))
{
}

void TPointReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    // Without a current element the caller's text is left as it was.
    if (CurrentElement)
        text = CurrentElement->GetColumnText(column);
}

QString TPointReport::RtfHeaderName() const
{
    return QStringLiteral("PointRTFHeader");
}

void TPointReport::Prepare()
{
    // The pointer is used without a test because the section methods call Prepare only after
    // HasElement.
    CurrentElement->Calculate();
}

// ---- Differential-pressure regulators ----------------------------------------

TPressureDifferenceReport::TPressureDifferenceReport(const std::vector<Reference> *references,
                                                     TDataModuleForm *container, const TMarginsMM &marginsMM)
    : TElementReport(references, container, marginsMM, QStringLiteral("PressureDifferenceItemsTitle"),
                     QStringLiteral("PressureDifferenceTableReport"))
{
}

void TPressureDifferenceReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentElement)
        text = CurrentElement->GetColumnText(column, ProgramHydraulicContext());
}

QString TPressureDifferenceReport::RtfHeaderName() const
{
    return QStringLiteral("PressureDifferenceRTFHeader");
}

bool TPressureDifferenceReport::AwaitsNetworkResults()
{
    // No element counts as not waiting. Otherwise the flow stored in the regulator's hydraulic
    // data decides.
    return CurrentElement && CarriesNoNetworkFlow(CurrentElement->Hydraulic);
}

void TPressureDifferenceReport::Prepare()
{
    // A regulator that cannot meet its inlet pressure is printed with what
    // the calculation leaves; the report raises nothing of its own.
    CurrentElement->CalculateKv(KvAll);
}

// ---- Pressure limiters -------------------------------------------------------

TPressureLimiterReport::TPressureLimiterReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                               const TMarginsMM &marginsMM)
    : TElementReport(references, container, marginsMM, QStringLiteral("PressureLimiterItemsTitle"),
                     QStringLiteral("PressureLimiterTableReport"))
{
}

void TPressureLimiterReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentElement)
        text = CurrentElement->GetColumnText(column, ProgramHydraulicContext());
}

QString TPressureLimiterReport::RtfHeaderName() const
{
    return QStringLiteral("PressureLimiterRTFHeader");
}

void TPressureLimiterReport::Prepare()
{
    // Runs before the first output of the element, so the columns are read from freshly calculated
    // values.
    CurrentElement->Calculate();
}
