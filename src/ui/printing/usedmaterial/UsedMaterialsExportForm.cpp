/*
 * Shows the chooser tree in a dialog and, on OK, writes the marks into the caller's bill, which
 * must outlive the dialog.
 */
#include "UsedMaterialsExportForm.h"

#include "UsedMaterialChooser.h"
#include "ui_UsedMaterialsExportForm.h"

#include "model/usedmaterial/UsedMaterial.h"

#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

TUsedMaterialsExportForm::TUsedMaterialsExportForm(QWidget *owner, TUsedMaterial &bill)
    : QDialog(owner), m_ui(new Ui::TUsedMaterialsExportForm), m_bill(bill)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    TranslateForm(Languages(), this);
    SetFormHelpContext(this, HelpContext);
    // The dialog is the chooser's parent and deletes it; the pointer must not be deleted
    // elsewhere.
    Chooser = new TUsedMaterialChooser(this, m_ui->ItemView, m_ui->SelectedButton, m_ui->ReverseSelectionItem);
    FillUsedMaterialTree(m_bill, m_ui->ItemView);
    connect(m_ui->OK, &QPushButton::clicked, this, &TUsedMaterialsExportForm::OKClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->Help, &QPushButton::clicked, this, &TUsedMaterialsExportForm::HelpClick);
}

// Defined here, where the Ui class is complete, because the unique_ptr member has to delete it.
TUsedMaterialsExportForm::~TUsedMaterialsExportForm() = default;

void TUsedMaterialsExportForm::OKClick()
{
    // The flags are set before the dialog closes, so the caller can read them at once. Cancel
    // skips this and leaves them as they were.
    ApplyUsedMaterialSelection(m_bill, m_ui->ItemView, m_ui->AllButton->isChecked());
    accept();
}

void TUsedMaterialsExportForm::HelpClick()
{
    ShowHelp(HelpContext);
}

bool RunUsedMaterialsExportForm(QWidget *owner, TUsedMaterial &bill, const std::function<int(QDialog &)> &run)
{
    TUsedMaterialsExportForm form(owner, bill);
    if (run) {
        run(form);
        // A runner's return value is ignored: the form's own result decides, so the runner must
        // accept the form to get true.
        return form.result() == QDialog::Accepted;
    }
    ReadFormPlacement(&form);
    const bool ok = form.exec() == QDialog::Accepted;
    WriteFormPlacement(&form);
    return ok;
}
