/*
 * Shows the given lines, joined by line breaks, in the text box of a dialog that its button closes
 * as accepted.
 */
#include "NewsForm.h"
#include "ui_NewsForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TNewsForm::TNewsForm(QWidget *owner, const QStringList &lines) : TKVDialog(owner, 207), m_ui(new Ui::TNewsForm)
{
    m_ui->setupUi(this);
    Label1 = m_ui->Label1;
    NewsList = m_ui->NewsList;
    Button1 = m_ui->Button1;
    FinishForm();
    NewsList->setPlainText(lines.join(QLatin1Char('\n')));
    connect(Button1, &QPushButton::clicked, this, &TNewsForm::accept);
}

TNewsForm::~TNewsForm() = default;
