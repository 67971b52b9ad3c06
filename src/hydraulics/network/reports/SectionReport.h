#pragma once

#include "HydraulicDetailReport.h"

#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/NormalSection.h"

#include <memory>

// The report of pipe sections: one table row per section (print mode 0), or
// each section in detail (mode 1): its data block, its hydraulic data and the
// table of its local resistances, as the printing options ask.
class TSectionReport : public THydraulicDetailReport {
public:
    TSectionReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TSectionReport() override;

    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

    std::unique_ptr<TNormalSection> CurrentSection;

protected:
    bool HasElement() const override { return CurrentSection != nullptr; }
    void Prepare() override;
    void WriteDataBlock(TPrintfStringStream &stream) override;
    THydraulic &DetailHydraulic() override { return CurrentSection->Hydraulic; }
    bool AwaitsNetworkResults() override;
    bool HydraulicWanted() const override;
    bool ResistsWanted() const override;
};

// The consumers of known power: the consumer's block, its hydraulic data and
// its local resistances.
class TConsumerReport : public THydraulicDetailReport {
public:
    TConsumerReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TConsumerReport() override;

    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

    std::unique_ptr<TConsumer> CurrentConsumer;

protected:
    bool HasElement() const override { return CurrentConsumer != nullptr; }
    void Prepare() override;
    void WriteDataBlock(TPrintfStringStream &stream) override;
    THydraulic &DetailHydraulic() override { return CurrentConsumer->Hydraulic; }
    bool HydraulicWanted() const override;
    bool ResistsWanted() const override;
};

// The heat changers: the name and primary block, the primary side's
// hydraulic data and local resistances, the secondary block and, for those
// that separate the secondary water, the vessel.
class THeatChangerReport : public THydraulicDetailReport {
public:
    THeatChangerReport(const std::vector<Reference> *references, TDataModuleForm *container,
                       const TMarginsMM &marginsMM);
    ~THeatChangerReport() override;

    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

    std::unique_ptr<THeatChanger> CurrentChanger;

protected:
    bool HasElement() const override { return CurrentChanger != nullptr; }
    void Prepare() override;
    void WriteDataBlock(TPrintfStringStream &stream) override;
    // The primary side, also of a heating cartridge.
    THydraulic &DetailHydraulic() override { return CurrentChanger->Primer; }
    // The primary side's output and flow come from the network.
    bool AwaitsNetworkResults() override;
    bool HydraulicWanted() const override;
    bool ResistsWanted() const override;
    int TailSteps() const override { return 2; }
    bool WriteTail(int index, TPrintfStringStream &stream) override;
};
