#pragma once

#include <QDialog>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
namespace Ui {
class TWallFloorPsziForm;
}

// The linear thermal transmittance of the junction of an external wall and
// a floor on the ground, looked up from four choices about the wall and the
// floor. The choices are kept for the rest of the run.
class TWallFloorPsziForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 187;
    TWallFloorPsziForm(QWidget *owner);
    ~TWallFloorPsziForm() override;

    QGroupBox *WallLambdaRadioGroup;
    QGroupBox *WallTypeRadioGroup;
    QGroupBox *PlintWallTypeRadioGroup;
    QGroupBox *FloorTypeRadioGroup;
    QLabel *Result;
    QPushButton *OK;
    QPushButton *Cancel;

    // The value of the chosen junction, W/mK; read after OK.
    float Value = 0;

    // The table value of the four choices (wall conductivity 0-2, wall type
    // 0-1, plinth wall 0-2, floor 0-1); 0 outside the table.
    static float TableValue(int wallLambda, int wallType, int plinthWall, int floor);

    void TypeChanged(QGroupBox *group);

private:
    void ShowValue();

    std::unique_ptr<Ui::TWallFloorPsziForm> m_ui;
    bool m_suspended = false;
};
