#pragma once

#include "NetworkElementReport.h"

#include "hydraulics/network/NormalSection.h"

#include <memory>

// The report of pipe sections: one table row per section (print mode 0), or
// each section in detail (mode 1): its data block, its hydraulic data and the
// table of its local resistances, as the printing options ask.
class TSectionReport : public TNetworkElementReport {
public:
    // The steps of the detailed document.
    enum Steps { StepData = 0, StepHydraulic = 1, StepResistTitle = 2, StepResistRows = 3, StepEnd = 4 };

    TSectionReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TSectionReport() override;

    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;
    // The step selector of the detailed document: with advance the next
    // step, then on to the first one that has something to print.
    void NextStep(bool advance);

    std::unique_ptr<TNormalSection> CurrentSection;
    TListHeaderFormat ResistColumns;
    int DetailStep = StepData;
    qint16 ResistRow = 0;

protected:
    bool HasElement() const override { return CurrentSection != nullptr; }
    void Prepare() override;
    void WriteDataBlock(TPrintfStringStream &stream) override;
    void StartDetail(bool printer) override;
    int PrintDetail(TRect &rect) override;
    int WriteDetail(TClipboardStream &target) override;

private:
    int ResistCount() const;
    QString ResistText(const TListHeaderFormatCol &column) const;
};
