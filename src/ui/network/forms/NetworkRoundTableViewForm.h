#pragma once

#include "ui/network/NetworkTableRows.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class NetworkViewHost;
class TNetwork;
struct TNetworkPrintRequest;
namespace Ui {
class TNetworkRoundTableViewForm;
}

// The hydraulic circuit of one consumer of a calculated network: the flow
// path down to it, the consumer, the return path back, each with its results.
// A child window of the main window that frees itself when closed.
class TNetworkRoundTableViewForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int HelpContext = 191;

    TNetworkRoundTableViewForm(NetworkViewHost &host, qint32 consumer, TNetwork &network, QWidget *owner = nullptr);
    ~TNetworkRoundTableViewForm() override;

    Q_INVOKABLE void RefreshView();
    Q_INVOKABLE void Print() { PrintTable(); }
    // The print dialog on the window's rows (report kind 1).
    void PrintTable();
    TNetworkPrintRequest PrintRequest();
    NetworkViewHost &Host() const { return m_host; }

    void FillItems();
    // The rows as the window shows them, in list order.
    const std::vector<NetworkTableRow> &Rows() const { return m_rows; }
    int ConsumerRowPosition() const { return m_consumerRow; }
    THydraulic *GetRowHydraulic(int position) const;
    // The captions of every row without the critical mark, for the print.
    QStringList PrintCaptions() const;
    const TNetwork &Network() const { return m_network; }
    qint32 ConsumerIndex() const { return m_consumer; }

    void ItemsViewDblClick();
    // Enter, Space, "+" and "-" on the selected row.
    void ItemsViewKeyPress(QChar key);
    void ListHeader1Click();
    void ExportClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TNetworkRoundTableViewForm> m_ui;
    NetworkViewHost &m_host;
    TNetwork &m_network;
    qint32 m_consumer;
    int m_consumerRow = -1;
    std::vector<NetworkTableRow> m_rows;
};
