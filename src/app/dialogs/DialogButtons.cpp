/*
 * Lays out and returns three buttons without connecting them, so each dialog must wire up their
 * clicks itself.
 */
#include "DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *CreateOkCancelHelpRow(QWidget *dialog, const QString &cancelCaption, QPushButton *&ok,
                                   QPushButton *&cancel, QPushButton *&help)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("Cancel"));
    help = new QPushButton(QStringLiteral("Súgó"), dialog);
    help->setObjectName(QStringLiteral("Help"));
    // Created without a parent: the caller has to add the row to its own layout, which then owns
    // it.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}
