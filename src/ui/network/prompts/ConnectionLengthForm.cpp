#include "ConnectionLengthForm.h"

#include "ui_ConnectionLengthForm.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "widgets/ReadControlValue.h"
#include "widgets/DiscardQuestion.h"

#include <QLineEdit>
#include <QPushButton>

TConnectionLengthForm::TConnectionLengthForm(QWidget *owner, float &length)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TConnectionLengthForm), m_length(length)
{
    m_ui->setupUi(this);
    Length = m_ui->Length;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    FinishForm();
    // A prompt: Esc cancels it, whatever was typed.
    SetAsksBeforeDiscarding(*this, false);
    Length->setText(UserFloatToStrF(m_length, ffGeneral, 5, 0));
    connect(OK, &QPushButton::clicked, this, &TConnectionLengthForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TConnectionLengthForm::~TConnectionLengthForm() = default;

void TConnectionLengthForm::OKClick()
{
    // An empty edit is no length, though the expression reader takes it as 0.
    if (Length->text().trimmed().isEmpty()) {
        Length->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        const float value = ReadEditValue(Length, 2);
        m_length = value;
    } catch (const Exception &) {
        return; // the edit has the focus; the dialog stays open
    }
    accept();
}
