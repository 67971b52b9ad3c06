#pragma once

#include "ui/network/NetworkTableRows.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class NetworkViewHost;
class TNetwork;
struct TNetworkPrintRequest;
namespace Ui {
class TNetworkTableViewForm;
}

// The result table of a calculated network: every consumer but the pressure
// limiters and, below a separator, the sections with a regulating valve,
// with the network's totals above. A child window of the main window that
// frees itself when closed.
class TNetworkTableViewForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int HelpContext = 191;

    TNetworkTableViewForm(NetworkViewHost &host, TNetwork &network, QWidget *owner = nullptr);
    ~TNetworkTableViewForm() override;

    Q_INVOKABLE void RefreshView();
    Q_INVOKABLE void Print() { PrintTable(); }
    // The print dialog on the window's rows (report kind 0).
    void PrintTable();
    TNetworkPrintRequest PrintRequest();

    void FillItems();
    void ShowTotals();
    const std::vector<NetworkTableRow> &Rows() const { return m_rows; }
    // The rows a print offers, in order: the consumers, then the valve
    // sections (no separator, no critical mark).
    QStringList PrintCaptions() const;
    // The row of print position i (consumers first, then valve sections).
    const NetworkTableRow *PrintRow(int i) const;
    TNetwork &Network() const { return m_network; }
    NetworkViewHost &Host() const { return m_host; }

    void ItemsViewDblClick();
    void ItemsViewKeyPress(QChar key);
    void ListHeader1Click();
    void ExportClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TNetworkTableViewForm> m_ui;
    NetworkViewHost &m_host;
    TNetwork &m_network;
    std::vector<NetworkTableRow> m_rows;
};
