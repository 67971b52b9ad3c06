/*
 * Shows one vessel line in a modal, read-only dialog. The constructor copies the family's data
 * into the labels and one row per size into the list, then lets go of the item; ShowView runs the
 * dialog between reading and writing its placement.
 */
#include "TankDBItemViewForm.h"
#include "CheckViewTexts.h"
#include "ui_TankDBItemViewForm.h"

#include "CatalogueAddress.h"
#include "devicedb/items/TankDBItem.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

TTankDBItemViewForm::TTankDBItemViewForm(QWidget *owner, const TankDBItem &item)
    : QDialog(owner), m_ui(new Ui::TTankDBItemViewForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    NameBase = m_ui->NameBase;
    Catalog = m_ui->Catalog;
    PressureMax = m_ui->PressureMax;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    // Runs while the labels still hold the form's own texts, so the family's name and numbers set
    // below are not offered for translation.
    TranslateForm(Languages(), this);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });

    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    ShowCatalogueAddress(Catalog, item.GetHomePage());
    PressureMax->setText(UserFloatToStrF(item.PressureLimit, ffGeneral, 5, 3));
    Items->setColumnWidth(0, 120);
    Items->setColumnWidth(1, 80);
    Items->setColumnWidth(2, 200);
    Items->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    for (const TankSubType &s : item.Sizes) {
        auto *row =
            new QTreeWidgetItem(Items, {s.GetSizeName(), UserFloatToStrF(s.Volume, ffGeneral, 15, 0), s.EstimateCode});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Without sizes there is no first row to make current.
    if (Items->topLevelItemCount() > 0)
        Items->setCurrentItem(Items->topLevelItem(0));
}

TTankDBItemViewForm::~TTankDBItemViewForm() = default;

void TTankDBItemViewForm::ShowView(QWidget *owner, const TankDBItem &item)
{
    TTankDBItemViewForm form(owner, item);
    // The placement is read before exec, which blocks until the dialog closes, and written while
    // the form still exists.
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

void TTankDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
