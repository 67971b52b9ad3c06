#pragma once

#include "reports/Report.h"

#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"

#include <memory>

class TPrintfStringStream;

// Neither output nor flow in any operating mode the element works in: the
// network calculation has not reached it.
bool CarriesNoNetworkFlow(const THydraulic &hydraulic);

// The common part of the reports of network elements: one table row per
// element (print mode 0) or each element in detail (mode 1); any other mode
// prints no element. Each element is prepared with its own calculation
// before it is output.
class TNetworkElementReport : public TBReport {
public:
    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;

protected:
    // The report's table layout and the name its user order is kept under.
    TNetworkElementReport(const std::vector<Reference> *references, TDataModuleForm *container,
                          const TMarginsMM &marginsMM, const QString &title, const QString &orderName);

    virtual bool HasElement() const = 0;
    // The element's own calculation before its row or its document.
    virtual void Prepare() = 0;
    // True when the element, as the project holds it, carries none of the
    // network calculation's results (its output and flow come only from
    // there and are 0): the document then says at its head that the network
    // is not calculated, instead of passing the zeros off as results.
    virtual bool AwaitsNetworkResults() { return false; }
    // The element's data block as RTF, its name escaped.
    virtual void WriteDataBlock(TPrintfStringStream &stream) = 0;
    // The detailed document once the element is prepared: by default the
    // data block alone, into RTF for the page outputs.
    virtual void StartDetail(bool printer);
    virtual int PrintDetail(TRect &rect);
    virtual int WriteDetail(TClipboardStream &target);

private:
    // How many of the referenced elements await the network's results, and
    // how many there are; counted once, before the first page.
    void CountAwaitingElements();
    // The notice at the document's head; empty when every element has its
    // results.
    QString NetworkNoticeRtf();
    int m_awaiting = -1;
    int m_elements = 0;
};

// A report of elements of one class whose detailed document is the data
// block alone.
template <class Element>
class TElementReport : public TNetworkElementReport {
public:
    DBItem *GetItem(bool renew) override
    {
        if (renew)
            CurrentElement = std::make_unique<Element>();
        return CurrentElement.get();
    }

    std::unique_ptr<Element> CurrentElement;

protected:
    using TNetworkElementReport::TNetworkElementReport;
    bool HasElement() const override { return CurrentElement != nullptr; }
    void WriteDataBlock(TPrintfStringStream &stream) override { CurrentElement->WriteRTFEscaped(stream); }
};

// The network points: the fitting of each point.
class TPointReport : public TElementReport<TNormalPoint> {
public:
    TPointReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

protected:
    void Prepare() override;
};

// The differential-pressure regulators, each calculated in all its steps.
class TPressureDifferenceReport : public TElementReport<TPressureDifference> {
public:
    TPressureDifferenceReport(const std::vector<Reference> *references, TDataModuleForm *container,
                              const TMarginsMM &marginsMM);
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

protected:
    void Prepare() override;
    // Its flow and inlet pressure come from the network.
    bool AwaitsNetworkResults() override;
};

// The pressure limiters, each with the value its calculation mode gives.
class TPressureLimiterReport : public TElementReport<TPressureLimiter> {
public:
    TPressureLimiterReport(const std::vector<Reference> *references, TDataModuleForm *container,
                           const TMarginsMM &marginsMM);
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;

protected:
    void Prepare() override;
};
