/*
 * Lists two tables of additional resistances from the language texts and returns the
 * double-clicked row's number in Result. Each item keeps its whole text as user data; the
 * double-click handlers split that text again, pick one part, store it and accept the dialog.
 */
#include "KuTableForm.h"
#include "ui_KuTableForm.h"

#include "FabricFormSupport.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "core/FloatFormat.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The parts of a resistance row, taken from the front: the text up to each
// ";", trimmed.
QStringList KuTableParts(const QString &text)
{
    // Empty parts are kept, so positions stay fixed: "Shutter; ;0.2" gives "Shutter", "" and
    // "0.2".
    QStringList parts = text.split(QLatin1Char(';'));
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

// Gives an empty text without a current row. A part number past the end reads as an empty part, so
// a short row does not fail.
QString KuTablePart(const QTreeWidget *list, int part)
{
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return QString();
    // The field it fills shows the number in the screen's form.
    return DisplayNumberText(KuTableParts(item->data(0, Qt::UserRole).toString()).value(part));
}

}  // namespace

TkuTableForm::TkuTableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TkuTableForm)
{
    m_ui->setupUi(this);
    ItemList = m_ui->ItemList;
    ISOItemList = m_ui->ISOItemList;
    HighRadioButton = m_ui->HighRadioButton;
    AverageRadioButton = m_ui->AverageRadioButton;
    LowRadioButton = m_ui->LowRadioButton;
    TableMissing = m_ui->TableMissing;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);

    for (const QString &text : FabricTextList(QStringLiteral("IDS_KUTYPES+"))) {
        const int at = text.indexOf(QLatin1Char(';'));
        const QString name = at < 0 ? text.trimmed() : text.left(at).trimmed();
        // The second column shows everything after the first ";", while the result takes just the
        // part up to the next one: "Shutter;0.15;x" shows "0.15;x" and returns the number 0.15.
        const QString rest = at < 0 ? QString() : text.mid(at + 1).trimmed();
        auto *item = new QTreeWidgetItem(ItemList, {name, rest});
        // KuTablePart reads this raw text, not the cells, so the part numbers do not depend on how
        // the columns are laid out.
        item->setData(0, Qt::UserRole, text);
    }
    for (const QString &text : FabricTextList(QStringLiteral("IDS_ISOKUTYPES+"))) {
        const QStringList parts = KuTableParts(text);
        // The resistances in the screen's number form.
        auto *item = new QTreeWidgetItem(ISOItemList, {parts.value(0), DisplayNumberText(parts.value(1)),
                                                       DisplayNumberText(parts.value(2)), DisplayNumberText(parts.value(3))});
        item->setData(0, Qt::UserRole, text);
    }
    QStringList missing;
    if (ItemList->topLevelItemCount() == 0)
        missing.append(FabricText(QStringLiteral("IDS_GLASSTABLENAME+6")));
    if (ISOItemList->topLevelItemCount() == 0)
        missing.append(FabricText(QStringLiteral("IDS_GLASSTABLENAME+7")));
    TableMissing->setText(missing.isEmpty() ? QString() : FabricTableMissingText(missing));
    TableMissing->setVisible(!missing.isEmpty());

    connect(ItemList, &QTreeWidget::itemDoubleClicked, this, [this] { ItemListDblClick(); });
    connect(ISOItemList, &QTreeWidget::itemDoubleClicked, this, [this] { ISOItemListDblClick(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TkuTableForm::~TkuTableForm() = default;

void TkuTableForm::ItemListDblClick()
{
    if (!ItemList->currentItem())
        return;
    Result = KuTablePart(ItemList, 1);
    accept();
}

void TkuTableForm::ISOItemListDblClick()
{
    if (!ISOItemList->currentItem())
        return;
    // Parts 1, 2 and 3 follow the name in the order high, average, low; low is also taken when
    // neither of the other buttons is checked.
    const int part = HighRadioButton->isChecked() ? 1 : AverageRadioButton->isChecked() ? 2 : 3;
    Result = KuTablePart(ISOItemList, part);
    accept();
}

void TkuTableForm::HelpClick()
{
    ShowHelp(HelpContext);
}
