#pragma once

#include "app/dialogs/KVDialog.h"

#include "hydraulics/network/HydraulicCalc.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TExpansionTankPage;
class THeatChanger;
class THydraulicDialogPage;
class THydraulicPage;
namespace Ui {
class THeatChangerModifyForm;
}

// A heat changer: its kind (heat exchanger, two mixing valves, heating
// cartridge), the media of both sides, the secondary side's forward
// temperature, available pressure, kv values and connection points, the
// primary side's hydraulic data on the hydraulic page and the secondary
// network's vessel on the tank page. Every value read back recalculates the
// heat changer and shows what it gives. The dialog writes into the heat
// changer it is given.
class THeatChangerModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 181;

    THeatChangerModifyForm(QWidget *owner, THeatChanger *changer);
    ~THeatChangerModifyForm() override;

    void OKClick();
    void ValueChanged();
    void MediumTypeChange() { ValueChanged(); }
    void PageControl1Change(int index);
    void Type1ButtonClick(QToolButton *button);

    bool ReadControls(bool withChecks);
    void ShowResults();
    void DrawTypeLabels(QToolButton *button, int first, int second);

    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QRadioButton *ByHeating = nullptr;
    QRadioButton *ByCooling = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *MainPage = nullptr;
    QWidget *HydraulicsPage = nullptr;
    QWidget *TankPage = nullptr;
    QToolButton *Type1Button = nullptr;
    QToolButton *Type2Button = nullptr;
    QToolButton *Type3Button = nullptr;
    QToolButton *Type4Button = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QGroupBox *GroupBox8 = nullptr;
    QComboBox *MediumType = nullptr;
    QComboBox *SecunderMediumType = nullptr;
    QLineEdit *SecunderNodeName1 = nullptr;
    QLineEdit *SecunderNodeName2 = nullptr;
    QLineEdit *SecunderNodeSize1 = nullptr;
    QLineEdit *SecunderNodeSize2 = nullptr;
    QLabel *SecunderCreatedNodeName1 = nullptr;
    QLabel *SecunderCreatedNodeName2 = nullptr;
    // The primary side's hydraulic page and its binding; the tank page's.
    THydraulicPage *HydraulicControls = nullptr;
    THydraulicDialogPage *Hydraulics = nullptr;
    TExpansionTankPage *Tank = nullptr;

    void reject() override;
    void done(int result) override;

private:
    QLineEdit *Edit(const char *name) const;
    QLabel *Label(const char *name) const;
    void ApplySubType();
    void Calculate();
    qint16 SubTypeOfButtons() const;

    std::unique_ptr<Ui::THeatChangerModifyForm> m_ui;
    THeatChanger *m_changer;
    HydraulicCalcContext m_context;
    bool m_filled = false;
};

// The heat changer's dialog on the item (the caller's copy); true after OK.
bool RunHeatChangerModifyForm(QWidget *owner, THeatChanger &changer);
