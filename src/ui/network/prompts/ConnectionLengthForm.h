#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QLineEdit;
class QPushButton;
namespace Ui {
class TConnectionLengthForm;
}

// "Radiátor bekötési hossz megadása": the connection length of a radiator in
// metres. The caller's length is shown and written back only on OK.
class TConnectionLengthForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 168;

    TConnectionLengthForm(QWidget *owner, float &length);
    ~TConnectionLengthForm() override;

    QLineEdit *Length;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // A length below 0 or a text that is no number keeps the dialog open
    // with the edit focused.
    void OKClick();

private:
    std::unique_ptr<Ui::TConnectionLengthForm> m_ui;
    float &m_length;
};
