#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class FloorHeatingRoundField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TFieldAreaModifyForm;
}

// The register values of the last wall-heating circuit field accepted with
// OK, for the program's run: a new circuit field on a wall-heating room
// field starts from them.
struct FieldAreaLastRegister {
    float X = 0;
    float Y = 0;
    QString SizeName;
    float LengthPlus = 0;
};
FieldAreaLastRegister &LastFieldAreaRegister();

// How much of a room's floor- or wall-heating field one circuit takes: its
// built-in area, and for wall heating the register geometry with the number
// of registers, the register pipe length and the area they cover. It writes
// into the circuit field it is given; its caller recalculates the circuit
// after OK.
class TFieldAreaModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 162;

    TFieldAreaModifyForm(QWidget *owner, double maxArea, FloorHeatingRoundField &field);
    ~TFieldAreaModifyForm() override;

    // The controls into the circuit field; false, with the reason in the
    // status line, for a value that does not read.
    bool ReadValues();
    void CalculateRegisters();
    void TableSizesChange();
    void OKButtonClick();
    void reject() override;

    QLineEdit *Area = nullptr;
    QLabel *AreaMax = nullptr;
    QLineEdit *x = nullptr;
    QLineEdit *y = nullptr;
    QComboBox *TableSizes = nullptr;
    QLabel *OriginalLength = nullptr;
    QLineEdit *LengthPlus = nullptr;
    QLabel *Length = nullptr;
    QLabel *NumOfRegisters = nullptr;
    QLabel *RegisterArea = nullptr;
    QCheckBox *RoundUp = nullptr;
    QLineEdit *TichelmannLength = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OKButton = nullptr;

private:
    bool FindRoomField();

    std::unique_ptr<Ui::TFieldAreaModifyForm> m_ui;
    FloorHeatingRoundField &m_field;
    double m_maxArea;
    qint16 m_distance = 0;
    bool m_roomFieldFound = false;
    bool m_ready = false;
};
