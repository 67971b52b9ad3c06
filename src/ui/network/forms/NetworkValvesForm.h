#pragma once

#include "app/dialogs/KVDialog.h"

#include <array>

#include <memory>
#include <vector>

class HydraulicCalcContext;
class THydraulic;
class TNetwork;
namespace Ui {
class TNetworkValvesForm;
}

// Every regulating valve of a calculated network, the consumers' first, then
// the valves on sections of the flow-side and of the return-side tree, each
// with the next smaller and bigger catalogue size and the setting it would
// need; a double click on one of those moves the valve to it. The caller
// recalculates after the dialog.
class TNetworkValvesForm : public TKVDialog {
    Q_OBJECT
public:
    TNetworkValvesForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context);
    ~TNetworkValvesForm() override;

    void FillGrid();
    void ValvesStringGridDblClick(int row, int column);
    int ConsumerRows() const { return m_consumerRows; }
    int ValveRows() const { return m_valveRows; }

private:
    THydraulic *RowHydraulic(int r) const;
    // Widens the columns to their titles and cells and the dialog to its
    // columns; a network without valves is named in the note below.
    void FitColumns(int defaultWidth, int typeWidth);
    void WriteRow(int row, const std::array<QString, 8> &cells);

    std::unique_ptr<Ui::TNetworkValvesForm> m_ui;
    TNetwork &m_network;
    HydraulicCalcContext &m_context;
    int m_consumerRows = 0;
    int m_valveRows = 0;
    std::vector<qint32> m_codes;
};
