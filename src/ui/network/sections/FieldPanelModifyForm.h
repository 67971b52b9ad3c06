#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class FloorHeatingRoundField;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace Ui {
class TFieldPanelModifyForm;
}

// How many prefabricated panels of a room's field one circuit takes, how
// many form one register, whether a register's panels are joined by a pipe
// or made one piece, and the pipe that joins them. It writes into the
// circuit field it is given; its caller works out the area and the
// registers after OK.
class TFieldPanelModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 165;

    TFieldPanelModifyForm(QWidget *owner, qint16 maxTables, FloorHeatingRoundField &field);
    ~TFieldPanelModifyForm() override;

    bool ReadValues();
    void UpdateDisplay();
    void FillTubeSizes(bool takeSize);
    void TableSizesChange();
    void TubeTypeChange();
    void SpeedButton1Click();
    void OKButtonClick();
    void reject() override;

    QLineEdit *NumOfTables = nullptr;
    QLabel *TableMax = nullptr;
    QLabel *TableSize = nullptr;
    QLabel *RegisterArea = nullptr;
    QLineEdit *NumOfSerialTables = nullptr;
    QLabel *NumOfRegisters = nullptr;
    QGroupBox *ConnectionMode = nullptr;
    QRadioButton *ConnectionMode0 = nullptr;
    QRadioButton *ConnectionMode1 = nullptr;
    QGroupBox *TubeGroupBox = nullptr;
    QComboBox *TubeType = nullptr;
    QComboBox *TubeSize = nullptr;
    QLineEdit *TubeLength = nullptr;
    QLineEdit *TichelmannLength = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OKButton = nullptr;

private:
    std::unique_ptr<Ui::TFieldPanelModifyForm> m_ui;
    FloorHeatingRoundField &m_field;
    qint16 m_maxTables;
    bool m_roomFieldFound = false;
    bool m_ready = false;
};
