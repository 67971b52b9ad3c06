#pragma once

#include <QDialog>

#include <memory>

class Material;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
namespace Ui {
class TMaterialLambdaCorrectionModifyForm;
}

// The rows of a conductivity-correction table (temperature, moisture or
// ageing coefficients). One panel is shown, by the material's type; an empty
// row always follows the last entry. Rows without a value are dropped on OK.
class TMaterialLambdaCorrectionModifyForm : public QDialog {
    Q_OBJECT
public:
    TMaterialLambdaCorrectionModifyForm(QWidget *owner, Material &material);
    ~TMaterialLambdaCorrectionModifyForm() override;

    QFrame *TempPanel;
    QFrame *HumidityPanel;
    QFrame *AgePanel;
    QTableWidget *fTStringGrid;
    QTableWidget *fmStringGrid;
    QTableWidget *FaStringGrid;
    QGroupBox *HumidityDimType;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // The grid of the material's type.
    QTableWidget *Grid() const;
    int HumidityDimIndex() const;

    // Rebuilds the material's rows from the grid and closes; a wrong number
    // keeps the dialog open with the rows read so far.
    void OKClick();
    // A cell of the last row was selected: one more empty row follows.
    void fTStringGridSelectCell(int row);

    void reject() override;

private:
    std::unique_ptr<Ui::TMaterialLambdaCorrectionModifyForm> m_ui;
    Material &m_material;
};
