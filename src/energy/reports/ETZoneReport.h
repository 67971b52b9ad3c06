#pragma once

#include "CertificateReportBase.h"

#include "model/tables/EnvelopeRows.h"
#include "model/tables/PanelVariation.h"

#include <array>
#include <vector>

class Building;
class BuildingsTable;
class TETZone;
class TProjektData;

// The energy certificate of one certification unit under the 2023 rules:
// the head with the unit's indicators, the class scale with its two markers
// (primary energy and CO2) and the front photo, the structures' sheets, the
// envelope and heat-mass tables, the usage-condition, heat-balance and
// calculation zones, the energy systems' reports, the system sums, the
// calculation sheet and the carriers of each variant (the present state and
// the renovation variants the unit asks for) with the renovation proposals
// before the first variant, the reference building, the closing notes and
// the photo pages. A building without a unit gets the page that says so.
class TETZoneReport : public TCertificateReportBase {
public:
    // The unit and the building must outlive the report (the unit may be
    // null); the structures are the report's own copy.
    TETZoneReport(TETZone *unit, Building &building, const BuildingsTable *buildings,
                  std::vector<Reference> structures, TDataModuleForm *container, const TMarginsMM &marginsMM,
                  const TProjektData *projektData = nullptr);
    ~TETZoneReport() override;

    // The markers of the present state: percent of the requirement and
    // class, of the primary energy and of the CO2 emission.
    float PrimaryPercent() const { return m_primaryPercent; }
    int PrimaryClass() const { return m_primaryClass; }
    float CO2Percent() const { return m_co2Percent; }
    int CO2Class() const { return m_co2Class; }
    // A variant's non-renewable primary energy of the unit's systems by
    // kind - 5 (kWh/a), as the systems' table of its page prints it (after
    // the report has opened).
    std::array<float, 6> SystemsPrimaryEnergy(int variant) const;

    TListHeaderFormat DuctColumns;
    TListHeaderFormat EnergeticColumns;
    TListHeaderFormat ConsumptionColumns;
    TListHeaderFormat HeatMassColumns;
    TListHeaderFormat ZoneTypeColumns;
    TListHeaderFormat TermicZoneColumns;
    TListHeaderFormat CalcZoneColumns;
    TListHeaderFormat RenovationColumns;
    TListHeaderFormat SystemSumColumns;

protected:
    void Open() override;
    void WriteOpeningSection(int section, TPrintfStringStream &stream) override;
    // A building without a unit has neither the scale nor the closing band.
    bool HasScale() const override { return m_unit != nullptr; }
    TCategoryScale OpeningScale() const override;
    int PrintOpeningScale(TRect &rect) override;
    QByteArray OpeningScalePicture(const TCategoryScale &scale, const QStringList &names) const override;
    bool HasClosing() const override { return m_unit != nullptr; }
    int PrintClosing(TRect &rect) override;
    void WriteClosing(TClipboardStream &target) override;
    bool EnterOwnStep() override;
    void NextClosingStep(bool advance) override;
    int SystemVariant() const override { return m_variant; }

private:
    void WriteUnitSection(int type, int variant, TPrintfStringStream &stream);
    void PrepareClosing();
    void ComputeSystemSums();
    // The rows of a table step (the zone tables' qualifying entries).
    int RowCount(int step) const;
    bool RowShown(int step, int row) const;
    QString Cell(int step, int row, const TListHeaderFormatCol &column);
    TListHeaderFormat *FormatOf(int step);
    int KeepRows(int step) const;
    bool HasRenovationProposal() const;

    TETZone *m_unit = nullptr;
    const TProjektData *m_projektData = nullptr;
    std::vector<EnergeticTableItem> m_energetic;
    std::vector<HeatMassTableItem> m_heatMass;
    std::vector<PanelRenovationItem> m_proposals;
    float m_primaryPercent = 0, m_co2Percent = 0;
    int m_primaryClass = -1, m_co2Class = -1;
    QString m_frontPhoto;
    int m_variant = 0;
    bool m_proposalsFound = false;
    std::array<float, 6> m_actual{}, m_reference{};
    qint32 m_sumFlags = 0;
};
