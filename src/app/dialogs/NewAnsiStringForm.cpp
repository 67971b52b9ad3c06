#include "NewAnsiStringForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/forms/FormTranslation.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNewAnsiStringForm::TNewAnsiStringForm(QWidget *owner, QString &callerString, const QString &caption)
    : QDialog(owner), m_string(callerString)
{
    setObjectName(QStringLiteral("TNewAnsiStringForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(299, 103);

    Name = new QLineEdit(this);
    Name->setObjectName(QStringLiteral("Name"));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Elvet"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Name);
    layout->addStretch();
    layout->addLayout(buttons);

    TranslateForm(Languages(), this);
    setWindowTitle(caption);
    Name->setText(callerString);
    OK->setEnabled(!callerString.isEmpty());

    connect(Name, &QLineEdit::textChanged, this, &TNewAnsiStringForm::NameChange);
    connect(OK, &QPushButton::clicked, this, &TNewAnsiStringForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TNewAnsiStringForm::reject);
}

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
