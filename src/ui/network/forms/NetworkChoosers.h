#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QComboBox;
class TNetwork;
namespace Ui {
class TNewNetworkGrafForm;
class TNewNetworkTableForm;
} // namespace Ui

// Which network of a calculation a new result window shows: the network
// itself (index 0) or its secondary network index - 1.
TNetwork *ChosenNetwork(TNetwork &network, int networkIndex);

class TNewNetworkTableForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 194;
    TNewNetworkTableForm(QWidget *owner, TNetwork *network);
    ~TNewNetworkTableForm() override;
    void OKClick();

    qint32 NetworkIndex = 0;

private:
    std::unique_ptr<Ui::TNewNetworkTableForm> m_ui;
};

class TNewNetworkGrafForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 195;
    TNewNetworkGrafForm(QWidget *owner, TNetwork *network);
    ~TNewNetworkGrafForm() override;
    void OKClick();

    qint32 NetworkIndex = 0;
    bool Forward = true;

private:
    std::unique_ptr<Ui::TNewNetworkGrafForm> m_ui;
};
