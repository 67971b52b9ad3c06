#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class VariableThickness;
namespace Ui {
class TVariableThicknessForm;
}

// Edits a layer's variable-thickness record: whether the layer varies in
// thickness, which of the five shapes it has (each shown as a sketch in the
// type list) and its thicknesses D, d and, for the triangle of three
// thicknesses, d2. OK writes into the record it was given; the caller hands
// it a copy.
class TVariableThicknessForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 294;
    // The height of a sketch in the type list.
    static constexpr int SketchHeight = 128;

    TVariableThicknessForm(QWidget *owner, VariableThickness &record);
    ~TVariableThicknessForm() override;

    QCheckBox *VariableCheckBox;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *Button3;
    QGroupBox *SizesGroupBox;
    QLineEdit *d0;
    QLineEdit *d1;
    QWidget *d2Panel;
    QLineEdit *d2;
    QWidget *TypePanel;
    QComboBox *Type;
    QLabel *Comment;

    // The panels shown for the check box and the chosen shape, and the
    // shape's description.
    void UpdateControls();
    // Writes the record and closes with OK; a wrong thickness says why and
    // keeps the dialog open.
    void OkButtonClick();

    // The sketch of list item index (shape index + 1) with its thicknesses
    // marked, drawn into the rectangle.
    static void DrawShape(QPainter &painter, const QRect &rect, int index);

private:
    std::unique_ptr<Ui::TVariableThicknessForm> m_ui;
    VariableThickness &m_record;
    bool m_ready = false;
};

// Runs the dialog on a copy of the record (placed where the user left it)
// and takes the copy back on OK.
bool RunVariableThicknessForm(QWidget *owner, VariableThickness &record);
