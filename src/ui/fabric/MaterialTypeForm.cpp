/*
 * Offers one radio button for each material type and hands the row the user checked to the caller
 * as a number. The constructor fills and wires the rows, and the getter and setter work on the
 * same row order.
 */
#include "MaterialTypeForm.h"
#include "ui_MaterialTypeForm.h"

#include "FabricFormSupport.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The row number is the button's place among the group's direct children, so the order of the
// buttons in the form decides which type each one stands for.
QList<QRadioButton *> TypeRows(QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TMaterialTypeForm::TMaterialTypeForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TMaterialTypeForm)
{
    m_ui->setupUi(this);
    Type = m_ui->Type;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    const QList<QRadioButton *> rows = TypeRows(Type);
    for (int k = 0; k < rows.size(); ++k)
        rows[k]->setText(FabricText(QStringLiteral("IDS_MATERIALTYPES+") + QString::number(k)));
    if (!rows.isEmpty())
        rows.first()->setChecked(true);
    TranslateForm(Languages(), this);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(124); });
}

TMaterialTypeForm::~TMaterialTypeForm() = default;

int TMaterialTypeForm::GetChosenMaterialType() const
{
    const QList<QRadioButton *> rows = TypeRows(Type);
    for (int k = 0; k < rows.size(); ++k)
        if (rows[k]->isChecked())
            return k;
    return -1;
}

// A number outside the rows, such as -1, leaves the checked row as it is.
void TMaterialTypeForm::SetChosenMaterialType(int row)
{
    const QList<QRadioButton *> rows = TypeRows(Type);
    if (row >= 0 && row < rows.size())
        rows[row]->setChecked(true);
}
