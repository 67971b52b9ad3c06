#pragma once

#include "app/dialogs/KVDialog.h"

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TConsumer;
class THydraulicDialogPage;
class THydraulicPage;
namespace Ui {
class TConsumerModifyForm;
}

// A consumer of known power in its dialog: per mode its medium
// temperatures, the power or the mass flow it draws (the other one is
// derived), its pressure need and its medium, and on the second page its
// hydraulic data. The dialog writes into the consumer it is given; its
// callers hand it a copy (ModifyConsumerItem).
class TConsumerModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 180;

    TConsumerModifyForm(QWidget *owner, TConsumer &consumer);
    ~TConsumerModifyForm() override;

    // The consumer page into the consumer, the hydraulic page's too (its
    // checks with fullCheck); false, with the message in the status line and
    // the focus on the faulty edit.
    bool StoreFields(bool fullCheck);
    void UpdateDerivedFields();
    void ValueChanged();
    void OKClick();
    void PageControl1Change();
    void reject() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *HydraulicsPage = nullptr;
    QLabel *StatusBar = nullptr;
    QRadioButton *DefinedPower = nullptr;
    QRadioButton *DefinedVolume = nullptr;
    QComboBox *MediumType = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    THydraulicPage *HydraulicControls = nullptr;
    THydraulicDialogPage *Hydraulics = nullptr;
    // Per mode (0 heating, 1 cooling).
    std::array<QLineEdit *, 2> ForwardTemperature{}, BackwardTemperature{}, Power{}, Volume{}, PressureRequest{},
        Ro{}, Nu{}, SpecificHeat{};

private:
    bool UserDefinedMedium() const;
    void Calculate();

    std::unique_ptr<Ui::TConsumerModifyForm> m_ui;
    TConsumer &m_consumer;
    bool m_updating = false;
};
