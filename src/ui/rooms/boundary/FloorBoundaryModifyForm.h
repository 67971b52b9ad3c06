#pragma once

#include <QDialog>

#include <memory>

class Boundary;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TFloorBoundaryModifyForm;
}

// The caption of a ground-contact boundary's length, which says what it is:
// a floor's perimeter, a wall's length in the ground.
QString EarthBoundaryLengthCaption(bool earthWall);

// The two quantities of a ground-contact boundary just made from a
// structure: the length of its ground edge and its area. Writes into the
// boundary it is given.
class TFloorBoundaryModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 131;

    TFloorBoundaryModifyForm(QWidget *owner, Boundary &boundary);
    ~TFloorBoundaryModifyForm() override;

    QLineEdit *x;
    QLineEdit *A;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    void OKClick();
    void HelpClick();

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::TFloorBoundaryModifyForm> m_ui;
    Boundary &m_boundary;
};
