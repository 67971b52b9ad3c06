#pragma once

#include "reports/Report.h"

#include "ui/network/NetworkTableRows.h"

class TNetworkRoundTableViewForm;
class TNetworkTableViewForm;

// The printed result table of a calculated network: the chosen rows of the
// window (each reference names a row by its caption and carries its print
// position in Tag), a separator row before the first chosen valve section,
// and the network's data block after the last row.
class TNetworkTableReport : public TBReport {
public:
    TNetworkTableReport(const std::vector<Reference> *rows, TNetworkTableViewForm *window,
                        const TMarginsMM &margins = {});

    bool NextItem() override;
    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;

private:
    TNetworkTableViewForm *m_window;
    QString m_caption;
    const NetworkTableRow *m_row = nullptr;
    // Valve-section rows begun; exactly one while the separator prints.
    int m_valveRows = 0;
    bool m_steppedBack = false;
    bool m_blockWritten = false;
};

// The printed circuit table of one consumer: the chosen rows with their
// captions and results.
class TNetworkRoundTableReport : public TBReport {
public:
    TNetworkRoundTableReport(const std::vector<Reference> *rows, TNetworkRoundTableViewForm *window,
                             const TMarginsMM &margins = {});

    bool NextItem() override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;

private:
    TNetworkRoundTableViewForm *m_window;
    QString m_caption;
    const NetworkTableRow *m_row = nullptr;
};
