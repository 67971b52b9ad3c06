#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class TNetwork;
struct HydraulicCalcContext;
namespace Ui {
class DpDispForm;
}

// The pressure difference between two points of a calculated network or of
// one of its secondary networks, shown as soon as both are chosen.
class TDpDispForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 192;

    TDpDispForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context);
    ~TDpDispForm() override;

    // The chosen network: the network itself for row 0, else its secondary
    // network row - 1.
    TNetwork *ChosenNetwork() const;
    void FillPointNames();
    void NetworkNameChange();
    void PointName1Change();

    QComboBox *NetworkName = nullptr;
    QComboBox *PointName1 = nullptr;
    QComboBox *PointName2 = nullptr;
    QLabel *Pressure = nullptr;

private:
    std::unique_ptr<Ui::DpDispForm> m_ui;
    TNetwork &m_network;
    HydraulicCalcContext &m_context;
    int m_row = 0;
};
