/*
 * Puts a modal question before the entry of a panel that has no type yet and stores the answer as
 * the panel's entry mode. The answer stays at -1 until OK reads the radio buttons, and a negative
 * answer leaves the panel untouched.
 */
#include "PanelTypeForm.h"
#include "ui_PanelTypeForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/Panel.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QPushButton>
#include <QRadioButton>

TPanelTypeForm::TPanelTypeForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TPanelTypeForm)
{
    m_ui->setupUi(this);
    Laminated = m_ui->Laminated;
    Knowed = m_ui->Knowed;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    EntryMode = -1;
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TPanelTypeForm::~TPanelTypeForm() = default;

void TPanelTypeForm::OKClick()
{
    if (Laminated->isChecked())
        EntryMode = 0;
    if (Knowed->isChecked())
        EntryMode = 1;
    accept();
}

void TPanelTypeForm::CancelClick()
{
    reject();
}

void TPanelTypeForm::HelpClick()
{
    ShowHelp(HelpContext);
}

bool ChoosePanelEntryMode(Panel &panel, QObject *owner)
{
    if (!panel.Type.IsUnset())
        return true;
    TPanelTypeForm chooser(qobject_cast<QWidget *>(owner));
    RunFabricDialog(chooser);
    // The run's result code is not needed: only OKClick raises EntryMode above -1, so Cancel and
    // closing the window end here, as does OK with neither button checked.
    if (chooser.EntryMode < 0)
        return false;
    panel.simple = chooser.EntryMode;
    return true;
}
