/*
 * Prints or exports the alternative-systems study of one certification unit as a report whose
 * content is its closing band. The first request for that band has the text written into the RTF
 * stream, either by a registered writer or from the unit's own section and the stored study.
 * ItemState leads both output paths: 1 means the text is still to be prepared, 2 that it is ready,
 * 0 that it has been given out.
 */
#include "AlterZoneReport.h"

#include "core/ClipboardStream.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "energy/certificate/AlterSystems.h"
#include "energy/certificate/ETZone.h"
#include "model/buildings/Building.h"
#include "reports/PrintingOptions.h"
#include "storage/ProjectContext.h"

namespace {

struct AlterSystemsReportSlot {
    AlterSystemsReportWriter Writer;
};

} // namespace

void SetAlterSystemsReportWriter(AlterSystemsReportWriter writer)
{
    Program().Slot<AlterSystemsReportSlot>().Writer = std::move(writer);
}

TAlterZoneReport::TAlterZoneReport(TETZone &unit, Building &building, const TMarginsMM &marginsMM,
                                   const TProjektData *projektData)
    : TBReport(nullptr, nullptr, marginsMM), m_unit(unit), m_building(building), m_projektData(projektData)
{
    RTF.NoteMissingTemplates = true;
}

TAlterZoneReport::~TAlterZoneReport() = default;

QString TAlterZoneReport::RtfHeaderName() const
{
    return QStringLiteral("BuildingRTFHeader");
}

void TAlterZoneReport::PrepareText()
{
    // The stream is emptied before writing, so no earlier text remains, and set back to position 0
    // afterwards, where the output has to start.
    RTF.SetSize(0);
    RTF.SetPosition(0);
    const AlterSystemsReportWriter &writer = Program().Slot<AlterSystemsReportSlot>().Writer;
    if (writer) {
        writer(m_unit, m_building, PrintingOptions().AlterSystemsPrices, RTF);
    } else {
        const ProjectContext context = CurrentProjectContext();
        TUnitReportSettings settings;
        settings.ProjektData = m_projektData;
        settings.ProjektOptions = context.ProjektOptions;
        settings.ProgramOptions = context.ProgramOptions;
        m_unit.WriteReportSection(m_building, 12, 0, RTF, settings);
        TAlterSystems study;
        study.LoadFrom(m_unit, context);
        study.WriteReport(RTF, PrintingOptions().AlterSystemsPrices);
    }
    RTF.SetPosition(0);
    ItemState = 2;
}

int TAlterZoneReport::PrintSection(int kind, TRect &rect)
{
    if (kind == ReportStart || kind == Item)
        return kind == Item ? NothingMore : Done;
    if (kind != ReportEnd)
        return TBReport::PrintSection(kind, rect);
    if (ItemState == 1)
        PrepareText();
    if (ItemState != 2)
        return NothingMore;
    // A text longer than the page leaves ItemState at 2, so the next call goes on with the rest
    // instead of preparing it again.
    const int result = PrintRest(rect);
    if (result == Done)
        ItemState = 0;
    return result;
}

int TAlterZoneReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != ReportEnd)
        return TBReport::WriteRTFSection(kind, target);
    if (ItemState == 1)
        PrepareText();
    if (ItemState != 2)
        return NothingMore;
    CopyRest(target);
    ItemState = 0;
    return Done;
}
