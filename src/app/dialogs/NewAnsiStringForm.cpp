#include "NewAnsiStringForm.h"
#include "ui_NewAnsiStringForm.h"

#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "widgets/DiscardQuestion.h"

#include <QLineEdit>
#include <QPushButton>

TNewAnsiStringForm::TNewAnsiStringForm(QWidget *owner, QString &callerString, const QString &caption)
    : TKVDialog(owner, 114), m_ui(new Ui::TNewAnsiStringForm), m_string(callerString)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    Name = m_ui->Name;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    // A text prompt: Esc cancels it, whatever was typed.
    SetAsksBeforeDiscarding(*this, false);
    setWindowTitle(caption);
    Name->setText(callerString);
    OK->setEnabled(!callerString.isEmpty());

    connect(Name, &QLineEdit::textChanged, this, &TNewAnsiStringForm::NameChange);
    connect(OK, &QPushButton::clicked, this, &TNewAnsiStringForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TNewAnsiStringForm::reject);
}

TNewAnsiStringForm::~TNewAnsiStringForm() = default;

void TNewAnsiStringForm::NameChange()
{
    OK->setEnabled(!TrimText(Name->text()).isEmpty());
}

void TNewAnsiStringForm::OKClick()
{
    m_string = TrimText(Name->text());
    if (!m_string.isEmpty())
        done(IDOK);
}

void TNewAnsiStringForm::reject()
{
    done(IDCANCEL);
}
