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

    // The class and its value (percent of the limit) of the opening step.
    int Class() const { return m_class; }
    float ClassValue() const { return m_value; }

    TListHeaderFormat InputColumns;
    TListHeaderFormat SubBuildingColumns;
    TListHeaderFormat DuctColumns;
    TListHeaderFormat EnergeticColumns;
    TListHeaderFormat ConsumptionColumns;
    TListHeaderFormat HeatMassColumns;

protected:
    void Open() override;
    void WriteOpeningSection(int section, TPrintfStringStream &stream) override;
    // A document of a certificate (not of a building's calculation) has the
    // scale.
    bool HasScale() const override;
    TCategoryScale OpeningScale() const override;
    int PrintOpeningScale(TRect &rect) override;
    QByteArray OpeningScalePicture(const TCategoryScale &scale, const QStringList &names) const override;
    // The first page is signed below the text under the scale.
    void ScaleTextPrinted(TRect &rect) override;
    int PrintClosing(TRect &rect) override;
    void WriteClosing(TClipboardStream &target) override;
    bool EnterOwnStep() override;
    void NextClosingStep(bool advance) override;
    QString SystemOwnerName() const override;

private:
    void WriteSection(unsigned section, TPrintfStringStream &stream);
    // The part tables: the row's building (the building itself for record
    // 0), loaded; the next record in use after w.
    bool PartRowBuilding(int w, Building &part) const;
    int NextUsedRecord(int w) const;
    QString PartCell(int w, const TListHeaderFormatCol &column) const;
    qint16 Norm() const;

    std::vector<EnergeticTableItem> m_energetic;
    std::vector<HeatMassTableItem> m_heatMass;
    int m_class = -1;
    float m_value = 0;
    qint16 m_energeticRow = 0;
    qint16 m_heatMassRow = 0;
    int m_partRow = 0;
    int m_consumptionRows = 0;
    // The building's sum of primary energy lacks no part: its carriers'
    // table has a total of its own.
    bool m_sumWhole = true;
    qint16 m_consumptionRow = 0;
};
