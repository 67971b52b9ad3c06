#pragma once

#include "reports/Report.h"

#include <functional>

class Building;
class TETZone;
class TProjektData;

// The document of a certification unit's alternative-systems study: no
// items, one closing band with the study's report text.
class TAlterZoneReport : public TBReport {
public:
    // The unit and its building must outlive the report.
    TAlterZoneReport(TETZone &unit, Building &building, const TMarginsMM &marginsMM,
                     const TProjektData *projektData = nullptr);
    ~TAlterZoneReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    QString RtfHeaderName() const override;
    // Solar gains, summer loads and energy figures come from the climate year.
    bool UsesClimate() const override { return true; }

private:
    void PrepareText();

    TETZone &m_unit;
    Building &m_building;
    const TProjektData *m_projektData = nullptr;
};

// What the alternative-systems study writes as its report (with or without
// its costs and payback times), in place of the study's own text. Without
// one the document has the unit's head and the study as stored in the unit.
using AlterSystemsReportWriter =
    std::function<void(const TETZone &unit, const Building &building, bool withPrices, TPrintfStringStream &stream)>;
void SetAlterSystemsReportWriter(AlterSystemsReportWriter writer);
