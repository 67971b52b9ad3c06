/*
 * Shows stored choices as check lines and keeps the lines in step with the caller's list. AddLine
 * appends a line, IsChecked reads one by position, and deleting removes the choice together with
 * its line, so the positions after it move up on both sides. OK applies nothing itself: the caller
 * reads the checks afterwards.
 */
#include "SelectStoredRulesForm.h"

#include "ui_SelectStoredRulesForm.h"

#include <QMenu>

TSelectStoredRulesForm::TSelectStoredRulesForm(QWidget *owner, qint16 kind, StoredRuleList *storedItems)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TSelectStoredRulesForm>()), m_kind(kind),
      m_storedItems(storedItems)
{
    m_ui->setupUi(this);
    FinishForm();
    connect(m_ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->Button3, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->AllButton, &QPushButton::clicked, this, [this] { AllButtonClick(); });
    connect(m_ui->DeleteRule, &QAction::triggered, this, [this] { DeleteRuleClick(); });
    m_ui->RulesListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The delete action is enabled or disabled just before the menu opens. The click position is
    // relative to the list's viewport, so it is mapped from there to the screen.
    connect(m_ui->RulesListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1Popup();
        QMenu menu(this);
        menu.addAction(m_ui->DeleteRule);
        menu.exec(m_ui->RulesListBox->viewport()->mapToGlobal(at));
    });
}

TSelectStoredRulesForm::~TSelectStoredRulesForm() = default;

QListWidget *TSelectStoredRulesForm::RulesListBox() const
{
    return m_ui->RulesListBox;
}

void TSelectStoredRulesForm::AddLine(const QString &rowName, const QString &choiceName)
{
    auto *line = new QListWidgetItem(rowName + QStringLiteral(" <- ") + choiceName, m_ui->RulesListBox);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(Qt::Unchecked);
}

bool TSelectStoredRulesForm::IsChecked(int line) const
{
    const QListWidgetItem *item = m_ui->RulesListBox->item(line);
    // A position outside the list gives a null item and counts as unchecked.
    return item && item->checkState() == Qt::Checked;
}

void TSelectStoredRulesForm::PopupMenu1Popup()
{
    const QListWidgetItem *current = m_ui->RulesListBox->currentItem();
    m_ui->DeleteRule->setEnabled(current && current->isSelected());
}

void TSelectStoredRulesForm::DeleteRuleClick()
{
    QListWidgetItem *current = m_ui->RulesListBox->currentItem();
    if (!current || !current->isSelected())
        return;
    const int selected = m_ui->RulesListBox->row(current);
    // The n-th applicable choice of the kind is line n: the search filled
    // the list with the same test in the same order.
    if (m_storedItems) {
        int n = 0;
        for (int i = 0; i < m_storedItems->Count(); ++i) {
            if (m_storedItems->KindOf(i) != m_kind || !m_storedItems->Applies(i))
                continue;
            if (n == selected) {
                m_storedItems->Remove(i);
                break;
            }
            ++n;
        }
    }
    // takeItem hands over ownership of the line, so it must be deleted here.
    delete m_ui->RulesListBox->takeItem(selected);
}

void TSelectStoredRulesForm::AllButtonClick()
{
    for (int i = 0; i < m_ui->RulesListBox->count(); ++i)
        m_ui->RulesListBox->item(i)->setCheckState(Qt::Checked);
}
