/*
 * Shows one resistance family in a modal, read-only dialog. The constructor fills the labels from
 * the family, then the list from its sizes, asking HasUniqueValues both for the yes/no label and
 * for the value column so that the two agree. Nothing is written back to the item, and ShowView
 * keeps the window's placement between openings.
 */
#include "ResistDBItemViewForm.h"
#include "CheckViewTexts.h"
#include "ui_ResistDBItemViewForm.h"

#include "CatalogueAddress.h"
#include "devicedb/items/ResistDBItem.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <algorithm>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// One number format for the family's default values and the sizes' own, so that they can be
// compared digit for digit.
QString ResistViewNumber(double value)
{
    return UserFloatToStrF(value, ffGeneral, 5, 3);
}

} // namespace

TResistDBItemViewForm::TResistDBItemViewForm(QWidget *owner, const ResistDBItem &item)
    : QDialog(owner), m_ui(new Ui::TResistDBItemViewForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    DataMode = m_ui->DataMode;
    Catalog = m_ui->Catalog;
    Value = m_ui->Value;
    UniqueValues = m_ui->UniqueValues;
    NameBase = m_ui->NameBase;
    NeedList = m_ui->NeedList;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    TranslateForm(Languages(), this);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });

    static const char *const modes[] = {"kv", "zeta", "dp"};
    // The mode indexes the names above: 1 gives "zeta", while -1 gives an empty text. ResistItemDp
    // has to stay the index of the last name, or the bound no longer fits the array.
    DataMode->setText(item.ResistMode >= 0 && item.ResistMode <= ResistItemDp
                          ? QString::fromLatin1(modes[item.ResistMode])
                          : QString());
    ShowCatalogueAddress(Catalog, item.GetHomePage());
    // With a cooling value the label holds two numbers, the default first: 2 and 3 read as 2/3.
    QString value = ResistViewNumber(item.DefaultValue);
    if (item.HasCoolingValues())
        value += QLatin1Char('/') + ResistViewNumber(item.DefaultValueForCooling);
    Value->setText(value);
    UniqueValues->setText(
        Languages().TextOrKey(item.HasUniqueValues() ? QStringLiteral("IDS_YES") : QStringLiteral("IDS_NO")));
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    // Any nonzero Listing ticks the box.
    NeedList->setChecked(item.Listing != 0);

    const int widths[] = {80, 300, 60, 75, 130};
    // A column is at least as wide as its (translated) heading.
    for (int c = 0; c < 5; ++c)
        Items->setColumnWidth(c, std::max(widths[c], Items->header()->sectionSizeHint(c)));
    for (int c : {2, 3})
        Items->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (const ResistSubType &s : item.Sizes) {
        // The dash stays when the family has no values per size; otherwise a value of 4 with a
        // cooling value of 5 reads as 4 (5).
        QString unique = QStringLiteral("-");
        if (item.HasUniqueValues()) {
            unique = ResistViewNumber(s.UniqueValue);
            if (s.HasCoolingValue)
                unique += QStringLiteral(" (") + ResistViewNumber(s.UniqueValueForCooling) + QLatin1Char(')');
        }
        auto *row = new QTreeWidgetItem(Items, {s.GetSizeName(), s.FullName.GetText(), QString::number(s.DN), unique,
                                                s.EstimateCode});
        for (int c : {2, 3})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (Items->topLevelItemCount() > 0)
        Items->setCurrentItem(Items->topLevelItem(0));
}

TResistDBItemViewForm::~TResistDBItemViewForm() = default;

void TResistDBItemViewForm::ShowView(QWidget *owner, const ResistDBItem &item)
{
    TResistDBItemViewForm form(owner, item);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

void TResistDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
