/*
 * Lists the parts of a piece list in a modal, read-only dialog. The constructor copies each entry
 * into a row of five texts and does not keep the item; ShowView restores the window's placement,
 * runs the dialog, and stores the placement when it closes.
 */
#include "ItemListDBItemViewForm.h"
#include "ui_ItemListDBItemViewForm.h"

#include "devicedb/items/ItemListDBItem.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <algorithm>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

TItemListDBItemViewForm::TItemListDBItemViewForm(QWidget *owner, const ItemListDBItem &item)
    : QDialog(owner), m_ui(new Ui::TItemListDBItemViewForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Items = m_ui->Items;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });

    // One starting width per column: a heading that needs 90 pixels in a 65-pixel column widens it
    // to 90. A sixth column would need both a width here and a higher loop bound.
    const int widths[] = {200, 150, 65, 65, 150};
    // A column is at least as wide as its (translated) heading.
    for (int c = 0; c < 5; ++c)
        Items->setColumnWidth(c, std::max(widths[c], Items->header()->sectionSizeHint(c)));
    Items->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    for (const ItemListSubItem &e : item.Entries) {
        // The unit falls back to pieces as the bill of materials has it.
        const PieceListLine line = e.GetUsedMaterial(QString(), QString());
        // The texts stand in column order; a column inserted before the quantity shifts the index
        // 2 used for its alignment.
        auto *row = new QTreeWidgetItem(Items, {e.Name.GetText(), e.TypeKeyword(),
                                                UserFloatToStrF(e.Quantity, ffGeneral, 15, 0), line.Unit, e.EstimateCode});
        row->setTextAlignment(2, Qt::AlignCenter);
    }
}

TItemListDBItemViewForm::~TItemListDBItemViewForm() = default;

void TItemListDBItemViewForm::ShowView(QWidget *owner, const ItemListDBItem &item)
{
    TItemListDBItemViewForm form(owner, item);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

void TItemListDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
