#pragma once

#include "NetworkElementReport.h"

class THydraulic;

// The detailed document of an element with hydraulic data: its data block,
// its hydraulic data and the table of its local resistances, as the printing
// options ask, then any closing blocks of its own (the heat changer's
// secondary side and vessel). The table form is the common one.
class THydraulicDetailReport : public TNetworkElementReport {
public:
    // The steps of the detailed document; the closing blocks follow the
    // resistance rows.
    enum Steps { StepData = 0, StepHydraulic = 1, StepResistTitle = 2, StepResistRows = 3, StepTail = 4 };

    // The step selector of the detailed document: with advance the next
    // step, then on to the first one that has something to print.
    void NextStep(bool advance);

    TListHeaderFormat ResistColumns;
    int DetailStep = StepData;
    qint16 ResistRow = 0;

protected:
    THydraulicDetailReport(const std::vector<Reference> *references, TDataModuleForm *container,
                           const TMarginsMM &marginsMM, const QString &title, const QString &orderName);

    // The hydraulic data the document prints.
    virtual THydraulic &DetailHydraulic() = 0;
    virtual bool HydraulicWanted() const = 0;
    // The option alone; the table also needs the hydraulic data and a
    // resistance.
    virtual bool ResistsWanted() const = 0;
    virtual int TailSteps() const { return 0; }
    // Writes the closing block (0 = the first) into the RTF buffer; false
    // when it is switched off.
    virtual bool WriteTail(int, TPrintfStringStream &) { return false; }

    void StartDetail(bool printer) override;
    int PrintDetail(TRect &rect) override;
    int WriteDetail(TClipboardStream &target) override;

private:
    int ResistCount();
    QString ResistText(const TListHeaderFormatCol &column);
    void RestartBuffer();
};
