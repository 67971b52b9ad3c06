#include "RenoDocForm.h"
#include "ui_RenoDocForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace {

constexpr int RenoDocNumberRole = Qt::UserRole;

std::optional<int> RenoDocFormNumber(const QString &text)
{
    bool ok = false;
    const int n = TrimText(text).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

TRenoDocForm::TRenoDocForm(QWidget *owner, TRenoDoc &document)
    : QDialog(owner), m_ui(new Ui::TRenoDocForm), m_target(document), m_doc(document)
{
    m_ui->setupUi(this);
    SystemType = m_ui->SystemType;
    ID = m_ui->ID;
    Comment = m_ui->Comment;
    DocItemList = m_ui->DocItemList;
    ItemType = m_ui->ItemType;
    GoodLevel = m_ui->GoodLevel;
    ExcellentLevel = m_ui->ExcellentLevel;
    Description = m_ui->Description;
    DescriptionLength = m_ui->DescriptionLength;
    AddNewButton = m_ui->AddNewButton;
    ModifyButton = m_ui->ModifyButton;
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    HelpButton = m_ui->HelpButton;
    ModifyAction = m_ui->ModifyAction;
    CopyAction = m_ui->CopyAction;
    MoveUpAction = m_ui->MoveUpAction;
    MoveDownAction = m_ui->MoveDownAction;
    DeleteAction = m_ui->DeleteAction;
    TranslateForm(Languages(), this);
    for (QAction *action : {ModifyAction, CopyAction, MoveUpAction, MoveDownAction, DeleteAction})
        DocItemList->addAction(action);

    m_filling = true;
    for (int t = 0; t < TRenoDoc::TypeCount; ++t)
        SystemType->addItem(TRenoDoc::TypeText(qint16(t)));
    SystemType->setCurrentIndex(m_doc.Type >= 0 && m_doc.Type < TRenoDoc::TypeCount ? m_doc.Type : -1);
    ID->setText(m_doc.ID);
    Comment->setText(m_doc.Comment.left(MaxTextLength));
    FillRows(-1);
    BuildCategoryTree();
    m_filling = false;
    UpdateActions();

    connect(SystemType, &QComboBox::currentIndexChanged, this, [this] { SystemTypeChange(); });
    connect(DocItemList, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
    connect(DocItemList, &QListWidget::itemDoubleClicked, this, [this] { ModifyActionExecute(); });
    connect(ItemType, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(Description, &QPlainTextEdit::textChanged, this, [this] { DescriptionChange(); });
    connect(AddNewButton, &QPushButton::clicked, this, [this] { AddNewButtonClick(); });
    connect(ModifyButton, &QPushButton::clicked, this, [this] { ModifyButtonClick(); });
    connect(ModifyAction, &QAction::triggered, this, [this] { ModifyActionExecute(); });
    connect(CopyAction, &QAction::triggered, this, [this] { CopyActionExecute(); });
    connect(DeleteAction, &QAction::triggered, this, [this] { DeleteActionExecute(); });
    connect(MoveUpAction, &QAction::triggered, this, [this] { MoveUpActionExecute(); });
    connect(MoveDownAction, &QAction::triggered, this, [this] { MoveDownActionExecute(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
}

TRenoDocForm::~TRenoDocForm() = default;

int TRenoDocForm::SelectedRow() const
{
    const int row = DocItemList->currentRow();
    return row >= 0 && row < m_doc.Items.size() && DocItemList->item(row)->isSelected() ? row : -1;
}

QTreeWidgetItem *TRenoDocForm::SelectedElement() const
{
    QTreeWidgetItem *node = ItemType->currentItem();
    return node && node->childCount() == 0 && node->data(0, RenoDocNumberRole).isValid() ? node : nullptr;
}

void TRenoDocForm::FillRows(int select)
{
    const bool filling = m_filling;
    m_filling = true;
    DocItemList->clear();
    for (const TRenoDocItem &item : m_doc.Items)
        DocItemList->addItem(item.GetRowText());
    if (select >= 0 && select < DocItemList->count())
        DocItemList->setCurrentRow(select);
    m_filling = filling;
}

void TRenoDocForm::BuildCategoryTree()
{
    ItemType->clear();
    const QString list = Tr(QStringLiteral("IDS_RENODOCCATEGORYLIST_%1").arg(m_doc.Type));
    if (TrimText(list).isEmpty()) {
        // The language files carry the lists; without one there is nothing
        // to choose from, and the user is told why.
        auto *missing = new QTreeWidgetItem(ItemType, {Languages().TextOrKey(QStringLiteral("IDS_RENODOCCATEGORYMISSING"))});
        missing->setFlags(Qt::NoItemFlags);
        return;
    }
    QString rest = list;
    while (!rest.isEmpty()) {
        QString group = CutToken(rest, QStringLiteral(";"), true);
        const std::optional<int> groupNumber = RenoDocFormNumber(CutToken(group, QStringLiteral(":"), true));
        if (!groupNumber)
            return;
        QTreeWidgetItem *groupNode = nullptr;
        if (*groupNumber >= 0) {
            groupNode = new QTreeWidgetItem(ItemType, {Tr(QStringLiteral("IDS_RENODOCGROUP+%1").arg(*groupNumber))});
            groupNode->setData(0, RenoDocNumberRole, *groupNumber);
        }
        while (!group.isEmpty()) {
            const std::optional<int> element = RenoDocFormNumber(CutToken(group, QStringLiteral(","), true));
            if (!element)
                return;
            const QString text = Tr(QStringLiteral("IDS_RENODOCITEM+%1").arg(*element));
            if (text.isEmpty())
                continue;
            auto *node = groupNode ? new QTreeWidgetItem(groupNode, {text}) : new QTreeWidgetItem(ItemType, {text});
            node->setData(0, RenoDocNumberRole, *element);
        }
        if (groupNode)
            groupNode->setExpanded(true);
    }
}

void TRenoDocForm::UpdateActions()
{
    if (m_filling)
        return;
    const int row = SelectedRow();
    DeleteAction->setEnabled(row >= 0);
    ModifyAction->setEnabled(row >= 0);
    CopyAction->setEnabled(row >= 0);
    MoveUpAction->setEnabled(row > 0);
    MoveDownAction->setEnabled(row >= 0 && row + 1 < m_doc.Items.size());
    AddNewButton->setEnabled(SelectedElement() != nullptr);
    ModifyButton->setEnabled(AddNewButton->isEnabled() && row >= 0);
}

void TRenoDocForm::SystemTypeChange()
{
    if (m_filling || SystemType->currentIndex() < 0)
        return;
    m_doc.Type = qint16(SystemType->currentIndex());
    BuildCategoryTree();
    UpdateActions();
}

bool TRenoDocForm::GetItemFromControls(TRenoDocItem &item)
{
    QTreeWidgetItem *node = SelectedElement();
    if (!node)
        return false;
    TRenoDocItem read;
    QTreeWidgetItem *parent = node->parent();
    read.Title = (parent ? parent->text(0) + QStringLiteral("; ") : QString()) + node->text(0);
    read.GroupID = parent ? qint16(parent->data(0, RenoDocNumberRole).toInt()) : qint16(-1);
    read.ItemID = qint16(node->data(0, RenoDocNumberRole).toInt());
    read.Flags = qint16((GoodLevel->isChecked() ? TRenoDocItem::GoodLevel : 0) |
                        (ExcellentLevel->isChecked() ? TRenoDocItem::ExcellentLevel : 0));
    read.Description = Description->toPlainText();
    bool accepted = true;
    const std::pair<bool, const char *> checks[] = {{read.Title.isEmpty(), "IDS_NORENODOCTITLEWARNING"},
                                                    {read.Description.isEmpty(), "IDS_NORENODOCDESCRIPTIONWARNING"},
                                                    {read.Flags == 0, "IDS_NORENODOCLEVELWARNING"}};
    for (const auto &[missing, key] : checks)
        if (missing) {
            ShowMessageBox(this, Languages().TextOrKey(QLatin1String(key)), MB_ICONEXCLAMATION | MB_OK);
            accepted = false;
        }
    if (accepted)
        item = read;
    return accepted;
}

void TRenoDocForm::AddNewButtonClick()
{
    TRenoDocItem item;
    if (!GetItemFromControls(item))
        return;
    m_doc.Items.append(item);
    DocItemList->addItem(item.GetRowText());
    UpdateActions();
}

void TRenoDocForm::ModifyButtonClick()
{
    const int row = SelectedRow();
    TRenoDocItem item;
    if (row < 0 || !GetItemFromControls(item))
        return;
    m_doc.Items[row] = item;
    DocItemList->item(row)->setText(item.GetRowText());
}

void TRenoDocForm::ModifyActionExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const TRenoDocItem &item = m_doc.Items[row];
    for (QTreeWidgetItemIterator it(ItemType, QTreeWidgetItemIterator::NoChildren); *it; ++it)
        if ((*it)->data(0, RenoDocNumberRole).isValid() && (*it)->data(0, RenoDocNumberRole).toInt() == item.ItemID) {
            ItemType->setCurrentItem(*it);
            break;
        }
    GoodLevel->setChecked(item.Flags & TRenoDocItem::GoodLevel);
    ExcellentLevel->setChecked(item.Flags & TRenoDocItem::ExcellentLevel);
    Description->setPlainText(item.Description);
    UpdateActions();
}

void TRenoDocForm::CopyActionExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const TRenoDocItem copy = m_doc.Items[row];
    m_doc.Items.insert(row, copy);
    DocItemList->insertItem(row, copy.GetRowText());
    DocItemList->setCurrentRow(row);
    UpdateActions();
}

void TRenoDocForm::DeleteActionExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_doc.Items.removeAt(row);
    delete DocItemList->takeItem(row);
    UpdateActions();
}

void TRenoDocForm::MoveUpActionExecute()
{
    const int row = SelectedRow();
    if (row <= 0)
        return;
    m_doc.SwapItems(row, row - 1);
    FillRows(row - 1);
    UpdateActions();
}

void TRenoDocForm::MoveDownActionExecute()
{
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= m_doc.Items.size())
        return;
    m_doc.SwapItems(row, row + 1);
    FillRows(row + 1);
    UpdateActions();
}

void TRenoDocForm::DescriptionChange()
{
    const QString text = Description->toPlainText();
    if (text.size() > MaxTextLength) {
        // The memo has no length limit of its own.
        Description->setPlainText(text.left(MaxTextLength));
        Description->moveCursor(QTextCursor::End);
        return;
    }
    DescriptionLength->setText(QString::number(text.size()));
}

void TRenoDocForm::OkButtonClick()
{
    const int type = SystemType->currentIndex();
    if (type >= 0)
        m_doc.Type = qint16(type);
    m_doc.ID = ID->text();
    m_doc.Comment = Comment->text();
    if (m_doc.ID.isEmpty())
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NORENODOCIDWARNING")), MB_ICONEXCLAMATION | MB_OK);
    if (type < 0 || m_doc.ID.isEmpty())
        return;
    m_target = m_doc;
    accept();
}
