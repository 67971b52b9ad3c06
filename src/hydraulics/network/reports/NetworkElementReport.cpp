#include "NetworkElementReport.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "hydraulics/network/ProgramHydraulicContext.h"

TNetworkElementReport::TNetworkElementReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                             const TMarginsMM &marginsMM, const QString &title,
                                             const QString &orderName)
    : TBReport(references, container, marginsMM)
{
    LoadColumns(Columns, title, orderName);
}

int TNetworkElementReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && HasElement()) {
            Prepare();
            ItemState = 2;
        }
        return TBReport::PrintSection(kind, rect);
    }
    if (mode != 1 || !HasElement())
        return NothingMore;
    if (ItemState == 1) {
        Prepare();
        StartDetail(true);
        ItemState = 2;
        if (StartsOnNewPage())
            return PageFull;
    }
    return PrintDetail(rect);
}

int TNetworkElementReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && HasElement()) {
            Prepare();
            ItemState = 2;
        }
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
    if (PrintRest(rect) == PageFull)
        return PageFull;
    ItemState = 0;
    return Done;
}

int TNetworkElementReport::WriteDetail(TClipboardStream &target)
{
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
    if (CurrentElement)
        text = CurrentElement->GetColumnText(column);
}

QString TPointReport::RtfHeaderName() const
{
    return QStringLiteral("PointRTFHeader");
}

void TPointReport::Prepare()
{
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
    CurrentElement->Calculate();
}
