#include "KVDialog.h"

#include "ModalRunner.h"

#include "core/Languages.h"
#include "widgets/DiscardQuestion.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QPushButton>

TKVDialog::TKVDialog(QWidget *owner, qint32 helpContext) : QDialog(owner), m_helpContext(helpContext)
{
    SetFormHelpContext(this, helpContext);
    // The shell's dialogs edit items: Esc asks before changed fields go. A
    // prompt says otherwise.
    SetAsksBeforeDiscarding(*this, true);
}

void TKVDialog::SetHelpContext(qint32 context)
{
    m_helpContext = context;
    SetFormHelpContext(this, context);
}

void TKVDialog::FinishForm()
{
    TranslateForm(Languages(), this);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("Help")))
        connect(help, &QPushButton::clicked, this, &TKVDialog::HelpClick);
}

void TKVDialog::HelpClick()
{
    ShowHelp(m_helpContext);
}

int TKVDialog::RunPlaced()
{
    return RunModalPlaced(*this);
}
