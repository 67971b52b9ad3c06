#pragma once

#include "reports/PrintKinds.h"
#include "reports/Report.h"

#include "model/buildings/Building.h"
#include "model/tables/EnvelopeRows.h"

#include <memory>
#include <vector>

class BuildingNameTable;

// The report of buildings: each building in detail, its data block (heating,
// building and summer data, energetics as the printing options ask), its
// summer-load diagram, the table of its rooms (its own, then its parts') and
// the envelope table of its boundaries.
class TBuildingReport : public TBReport {
public:
    // The steps of one building's document.
    enum : int { StepData = 0, StepDiagram, StepRoomsTitle, StepRooms, StepEnergeticTitle, StepEnergetic, StepEnd };

    // buildings names the parents; without one the open project's table is
    // made.
    TBuildingReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM,
                    const BuildingNameTable *buildings = nullptr);
    ~TBuildingReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    DBItem *GetItem(bool renew) override;
    QString RtfHeaderName() const override;
    // Solar gains, summer loads and energy figures come from the climate year.
    bool UsesClimate() const override { return true; }
    void NextStep(bool advance);

    std::unique_ptr<Building> CurrentBuilding;
    TListHeaderFormat RoomColumns;
    TListHeaderFormat EnergeticColumns;
    int DetailStep = 0;
    qint16 RoomRow = 0;
    qint16 EnergeticRow = 0;
    const BuildingNameTable *Buildings = nullptr;
    std::vector<EnergeticTableItem> EnergeticRows;
    qint16 PeakHour = 0;

private:
    void StartBuilding(bool printer);
    // The data block's parts: bit 0 heating, 1 building and summer data,
    // 2 energetics.
    int DescriptionParts() const;
    QString RoomCell(Room &room, const TListHeaderFormatCol &column) const;
    int PrintTableTitle(TRect &rect, TListHeaderFormat &columns, int rows, int row);
    // The blocks of columns of the table being output: a table wider than
    // the page is printed in several, one below the other, each repeating
    // the first column.
    std::vector<TListHeaderFormat> &Blocks(TListHeaderFormat &columns, const TClipboardStream *rtf);
    // After a table's last row: its next block of columns, or the next step.
    void TableDone(qint16 &row, int titleStep);
    std::vector<TListHeaderFormat> m_blocks;
    size_t m_block = 0;
    bool m_blocksReady = false;
    bool m_newPageAsked = false;
    std::unique_ptr<BuildingNameTable> m_ownBuildings;
};

// The print dialog's row of buildings: the rooms, heating, cooling, diagram,
// energetics and boundaries parts with their column buttons, and the
// building report.
TPrintKind BuildingPrintKind();
