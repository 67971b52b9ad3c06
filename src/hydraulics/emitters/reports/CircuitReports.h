#pragma once

#include "reports/Report.h"

#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "model/rooms/FloorHeatingField.h"

#include <memory>
#include <optional>
#include <vector>

class TPrintfStringStream;
class THydraulic;

// The common walk of the circuit reports: one table row per circuit (print
// mode 0), or each circuit in detail (mode 1): its description block, the
// table of its parts (circuit fields or radiators), its hydraulic data and
// the table of its local resistances, as the printing options ask. The
// floor-heating and the one-pipe report differ only in what they fill in.
class TCircuitReport : public TBReport {
public:
    // The steps of the detailed document.
    enum Steps {
        StepDescription = 0,
        StepPartTitles = 1,
        StepPartRows = 2,
        StepHydraulic = 3,
        StepResistTitles = 4,
        StepResistRows = 5,
        StepEnd = 6
    };

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    // The step selector: with advance the next step, then on to the first
    // one that has something to print.
    void NextStep(bool advance);

    TListHeaderFormat PartColumns;
    TListHeaderFormat ResistColumns;
    int DetailStep = StepDescription;
    int PartRow = 0;
    int ResistRow = 0;
    // A part or resistance table wider than the page prints in blocks of
    // columns, one below the other, as the frame chooses them for the output
    // (the whole table as its only block when it fits).
    struct TTableBlocks {
        std::vector<TListHeaderFormat> Blocks;
        size_t Current = 0;
        bool Ready = false;
    };
    TTableBlocks PartBlocks;
    TTableBlocks ResistBlocks;

protected:
    TCircuitReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM,
                   const QString &itemTitle, const QString &itemOrder, const QString &partTitle,
                   const QString &partOrder);

    virtual bool HasCircuit() const = 0;
    // The circuit's calculation before its row or its document.
    virtual void Prepare() = 0;
    virtual void WriteDescription(TPrintfStringStream &stream) = 0;
    virtual THydraulic &CircuitHydraulic() = 0;
    virtual int PartCount() const = 0;
    // The cell of the part at the table's row (in printing order).
    virtual QString PartText(const TListHeaderFormatCol &column, int row) const = 0;
    // The string of the parts table's heading.
    virtual int PartHeading() const = 0;
    virtual bool PartsWanted() const = 0;
    virtual bool HydraulicWanted() const = 0;
    virtual bool ResistsWanted() const = 0;
    // The closing lines of the list layout; false for none.
    virtual bool WriteListEnd(TPrintfStringStream &) { return false; }
    // A part's cell as the document shows it.
    QString PartCell(const TListHeaderFormatCol &column) const;

private:
    int PrintDetail(TRect &rect);
    int WriteDetail(TClipboardStream &target);
    void StartDetail();
    int ResistCount();
    QString ResistText(const TListHeaderFormatCol &column);
    void RestartStream();
    // The block of columns to print now; chosen when the table starts.
    TListHeaderFormat &PrintBlock(TTableBlocks &blocks, const TListHeaderFormat &format);
    const TListHeaderFormat &RtfBlock(TTableBlocks &blocks, const TListHeaderFormat &format,
                                      const TClipboardStream &target);
    // After a table's last row: on to its next block of columns (its titles
    // again), else true.
    bool TableDone(TTableBlocks &blocks, int &row, int titleStep);
    bool m_endWritten = false;
};

// The floor-heating circuits (item type 6).
class TFloorHeatingReport : public TCircuitReport {
public:
    TFloorHeatingReport(const std::vector<Reference> *references, TDataModuleForm *container,
                        const TMarginsMM &marginsMM);
    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

    std::unique_ptr<FloorHeatingRound> CurrentRound;

protected:
    bool HasCircuit() const override { return CurrentRound != nullptr; }
    void Prepare() override;
    void WriteDescription(TPrintfStringStream &stream) override;
    THydraulic &CircuitHydraulic() override { return CurrentRound->Hydraulic; }
    int PartCount() const override { return int(CurrentRound->Fields.size()); }
    QString PartText(const TListHeaderFormatCol &column, int row) const override;
    int PartHeading() const override;
    bool PartsWanted() const override;
    bool HydraulicWanted() const override;
    bool ResistsWanted() const override;

private:
    // The room field of each circuit field, when the room still has it.
    std::vector<std::optional<FloorHeatingField>> m_roomFields;
};

// The one-pipe rounds (item type 5); the list ends with the radiators' total
// surface and water volume.
class TOneTubeRoundReport : public TCircuitReport {
public:
    TOneTubeRoundReport(const std::vector<Reference> *references, TDataModuleForm *container,
                        const TMarginsMM &marginsMM);
    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

    std::unique_ptr<OneTubeRound> CurrentRound;
    float Surface = 0;
    float WaterVolume = 0;

protected:
    bool HasCircuit() const override { return CurrentRound != nullptr; }
    void Prepare() override;
    void WriteDescription(TPrintfStringStream &stream) override;
    THydraulic &CircuitHydraulic() override { return CurrentRound->Hydraulic; }
    int PartCount() const override { return int(CurrentRound->Radiators.size()); }
    QString PartText(const TListHeaderFormatCol &column, int row) const override;
    int PartHeading() const override;
    bool PartsWanted() const override;
    bool HydraulicWanted() const override;
    bool ResistsWanted() const override;
    bool WriteListEnd(TPrintfStringStream &stream) override;

private:
    // The rounds already in the sums: a table printed in blocks of columns
    // walks its items once per block.
    int m_summedUpTo = -1;
};

// The strings of the reports' headings and closing lines.
enum CircuitReportEntries {
    FloorHeatingPartsHeading = 2613,
    OneTubePartsHeading = 3213,
    CircuitSurfaceTotal = 987,
    CircuitWaterTotal = 988
};
void RegisterCircuitReportTexts();
