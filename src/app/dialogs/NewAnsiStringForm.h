#pragma once

#include "KVDialog.h"

#include <memory>

class QLineEdit;
class QPushButton;
namespace Ui {
class TNewAnsiStringForm;
}

// Asks for one non-empty text. The caller's string gives the first value and
// receives the result, trimmed; callers check uniqueness themselves.
class TNewAnsiStringForm : public TKVDialog {
    Q_OBJECT
public:
    TNewAnsiStringForm(QWidget *owner, QString &callerString, const QString &caption);
    ~TNewAnsiStringForm() override;

    QLineEdit *Name;
    QPushButton *OK;
    QPushButton *Cancel;

    void NameChange();
    void OKClick();
    void reject() override;

private:
    std::unique_ptr<Ui::TNewAnsiStringForm> m_ui;
    QString &m_string;
};
