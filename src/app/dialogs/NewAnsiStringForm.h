#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for one non-empty text. The caller's string gives the first value and
// receives the result, trimmed; callers check uniqueness themselves.
class TNewAnsiStringForm : public QDialog {
    Q_OBJECT
public:
    TNewAnsiStringForm(QWidget *owner, QString &callerString, const QString &caption);

    QLineEdit *Name;
    QPushButton *OK;
    QPushButton *Cancel;

    void NameChange();
    void OKClick();
    void reject() override;

private:
    QString &m_string;
};
