/*
 * Fills a read-only dialog from one insulation family and shows it modally. The constructor does
 * all the work: it copies the family's texts and numbers into labels, adds one row per entry of
 * Sizes, and keeps no reference to the item afterwards. ShowView wraps that in reading and writing
 * the window's placement.
 */
#include "IsolationDBItemViewForm.h"
#include "CheckViewTexts.h"
#include "ui_IsolationDBItemViewForm.h"

#include "CatalogueAddress.h"
#include "devicedb/items/IsolationDBItem.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QHeaderView>

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

TIsolationDBItemViewForm::TIsolationDBItemViewForm(QWidget *owner, const IsolationDBItem &item)
    : QDialog(owner), m_ui(new Ui::TIsolationDBItemViewForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    NameBase = m_ui->NameBase;
    Catalog = m_ui->Catalog;
    ThermalCond = m_ui->ThermalCond;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    // Has to run before the columns are sized, since the widths below are measured on the
    // translated headings.
    TranslateForm(Languages(), this);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });

    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    ThermalCond->setText(UserFloatToStrF(item.ThermalCond, ffGeneral, 5, 3));
    // Column 2 gets no width here and keeps the form's own unless its heading needs more.
    Items->setColumnWidth(0, 80);
    Items->setColumnWidth(1, 70);
    Items->setColumnWidth(3, 200);
    // The headings are translated: a column is never narrower than its own.
    for (int c = 0; c < Items->columnCount(); ++c)
        Items->setColumnWidth(c, std::max(Items->columnWidth(c), Items->header()->sectionSizeHint(c)));
    for (int c : {1, 2})
        Items->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (const IsolationSubType &s : item.Sizes) {
        auto *row = new QTreeWidgetItem(Items, {s.GetSizeName(), UserFloatToStrF(s.d2max, ffFixed, 15, 1),
                                                UserFloatToStrF(s.Thickness, ffFixed, 15, 1), s.EstimateCode});
        for (int c : {1, 2})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A family without sizes leaves the list with no current row.
    if (Items->topLevelItemCount() > 0)
        Items->setCurrentItem(Items->topLevelItem(0));
}

// Defined here, where the generated Ui class is complete, as unique_ptr needs it to delete m_ui.
TIsolationDBItemViewForm::~TIsolationDBItemViewForm() = default;

void TIsolationDBItemViewForm::ShowView(QWidget *owner, const IsolationDBItem &item)
{
    TIsolationDBItemViewForm form(owner, item);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

void TIsolationDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
