#pragma once

#include "CertificateReportBase.h"

#include "model/tables/EnvelopeRows.h"

#include <vector>

class Building;
class BuildingsTable;

// The energy certificate of one building under the rule sets before 2023:
// the title block with the class scale and the photo, the first page's
// details, the sheets of the chosen structures, then the building's
// sections: the envelope and heat-mass tables, the calculation sheets, the
// parts' tables, the energy systems' reports with their duct tables, the
// energy carriers, the closing remarks and, for a certificate, the photo
// album.
class TETReport : public TCertificateReportBase {
public:
    // The building must outlive the report; the structures are the
    // report's own copy.
    TETReport(Building &building, const BuildingsTable *buildings, std::vector<Reference> structures,
              TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TETReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;

    // The class and its value (percent of the limit) of the opening step.
    int Class() const { return m_class; }
    float ClassValue() const { return m_value; }

    TListHeaderFormat InputColumns;
    TListHeaderFormat SubBuildingColumns;
    TListHeaderFormat DuctColumns;
    TListHeaderFormat EnergeticColumns;
    TListHeaderFormat ConsumptionColumns;
    TListHeaderFormat HeatMassColumns;

private:
    void Open();
    void PrepareOpening(int step);
    int PrintOpening(TRect &rect);
    void WriteOpening(TClipboardStream &target);
    void WriteSection(unsigned section, TPrintfStringStream &stream);
    // The closing band's steps.
    void NextClosingStep(bool advance);
    bool EnterClosingStep();
    int PrintClosing(TRect &rect);
    void WriteClosing(TClipboardStream &target);
    // The part tables: the row's building (the building itself for record
    // 0), loaded; the next record in use after w.
    bool PartRowBuilding(int w, Building &part) const;
    int NextUsedRecord(int w) const;
    QString PartCell(int w, const TListHeaderFormatCol &column) const;
    // The current system's report, the owner's name beside it.
    void PrepareSystem();
    void SystemWritten();
    void NextSystem();
    const QList<class TAirCanal> *CurrentDucts() const;

    Building &m_building;
    const BuildingsTable *m_buildings = nullptr;
    std::vector<EnergeticTableItem> m_energetic;
    std::vector<HeatMassTableItem> m_heatMass;
    int m_class = -1;
    float m_value = 0;
    bool m_opened = false;
    int m_openingStep = 0;
    bool m_openingPrepared = false;
    bool m_scalePrinted = false;
    bool m_scalePageBreakDone = false;
    int m_closingStep = -1;
    bool m_closingPrepared = false;
    bool m_closingDone = false;
    qint16 m_energeticRow = 0;
    qint16 m_heatMassRow = 0;
    int m_partRow = 0;
    qint16 m_systemIndex = 0;
    qint16 m_ductRow = 0;
    qint16 m_systemPart = 0;
    int m_consumptionRows = 0;
    // The building's sum of primary energy lacks no part: its carriers'
    // table has a total of its own.
    bool m_sumWhole = true;
    qint16 m_consumptionRow = 0;
    bool m_signatureDrawn = false;
};
