#pragma once

#include <QDialog>

#include <memory>

class Layer;
class QLineEdit;
class QPushButton;
namespace Ui {
class TInitThicknesForm;
}

// Asks for the thickness and the conductivity surcharge of a layer being
// added to a structure.
class TInitThicknesForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ThermalCondFactorHelpContext = 117;

    TInitThicknesForm(QWidget *owner, Layer &layer);
    ~TInitThicknesForm() override;

    QLineEdit *Thick;
    QLineEdit *ThermalCondFactor;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;
    QPushButton *ThermalCondFactorHelp;

    // Reads both edits into the layer and closes with OK; a wrong number
    // shows its message and keeps the dialog open.
    void OKClick();

private:
    std::unique_ptr<Ui::TInitThicknesForm> m_ui;
    Layer &m_layer;
};
