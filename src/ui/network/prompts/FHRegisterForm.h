#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TFHRegisterForm;
}

// "Panelek darabszámának megadása": how many panels a floor-heating field
// gets for heating and, in a cooled room, for cooling. The counts are written
// into the caller's variables as they are read.
class TFHRegisterForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 169;

    TFHRegisterForm(QWidget *owner, qint16 &heating, qint16 &cooling, bool coolingShown);
    ~TFHRegisterForm() override;

    QLineEdit *HeatingPanels;
    QLineEdit *CoolingPanels;
    QLabel *HeatingLabel;
    QLabel *CoolingLabel;
    QLabel *UnitLabel;
    QPushButton *MaxForBooth;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    void OKClick();
    // Both counts become the larger one, and the dialog ends with OK.
    void MaxForBoothClick();

private:
    // True when at least one count is above 0; false too when a text is not
    // a whole number (a count read before it stays written).
    bool ReadCounts();

    std::unique_ptr<Ui::TFHRegisterForm> m_ui;
    qint16 &m_heating;
    qint16 &m_cooling;
};
