#pragma once

#include "KVDialog.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
namespace Ui {
class TComplexMessageForm;
}

// A message with OK, or with Yes and No, and a box with which the user
// switches this kind of message off. The dialog only reports the box: the
// caller owns the switch in the program options.
class TComplexMessageForm : public TKVDialog {
    Q_OBJECT
public:
    // Kind 0: OK only. Kind 1: Yes and No, Yes the default. Any other kind:
    // all three. The caption is the main window's.
    TComplexMessageForm(QWidget *owner, const QString &text, qint16 kind);
    ~TComplexMessageForm() override;

    QLabel *Message;
    QPushButton *YesButton;
    QPushButton *OkButton;
    QPushButton *NoButton;
    QCheckBox *TurnOff;

    // The close box and Escape give Cancel, neither Yes nor No.
    void reject() override;

private:
    std::unique_ptr<Ui::TComplexMessageForm> m_ui;
};

// Makes TComplexMessageForm the program options' turn-off dialog, owned by
// the main window. The main window calls it once at start-up.
void InstallComplexMessageForm(QWidget *mainWindow);
