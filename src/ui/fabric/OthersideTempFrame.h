#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TOthersideTempClass;
namespace Ui {
class TOthersideTempFrame;
}

// Edits the other side of an element between two spaces inside the
// structure and boundary dialogs: its temperatures or its temperature
// correction factors, and whether the other side is a weakly coupled
// unconditioned space. It writes into the bound record only on StoreTo.
class TOthersideTempFrame : public QWidget {
    Q_OBJECT
public:
    explicit TOthersideTempFrame(QWidget *owner = nullptr);
    ~TOthersideTempFrame() override;

    QComboBox *Mode;
    QLineEdit *OverTempWinter;
    QLineEdit *OverTempSummer;
    QLineEdit *BuWinter;
    QLineEdit *BuSummer;
    QToolButton *BuTable;
    QCheckBox *NeedBuWinter;
    QCheckBox *NeedBuSummer;

    // Binds the record and shows it.
    void LoadFrom(TOthersideTempClass *record);
    // Reads the controls into the bound record (nothing without one). A
    // refused number raises its error with the focus on its edit; the mode
    // and what was read before it are stored already.
    void StoreTo();
    // Opens the table of suggested factors b_u; on OK its winter and summer
    // factors are put into BuWinter and BuSummer.
    void BuTableClick();
    // Every label, edit, list, check box and the button together.
    void SetInputsEnabled(bool on);

private:
    std::unique_ptr<Ui::TOthersideTempFrame> m_ui;
    TOthersideTempClass *m_record = nullptr;
};
