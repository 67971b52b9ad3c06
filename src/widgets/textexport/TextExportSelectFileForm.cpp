/*
 * Shows a list of entries and lets the user pick one. The caller fills it with SetEntries, runs
 * the dialog and reads SelectedEntry after it was accepted.
 */
#include "TextExportSelectFileForm.h"

#include "ui_TextExportSelectFileForm.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QListWidget>
#include <QPushButton>

TTextExportSelectFileForm::TTextExportSelectFileForm(QWidget *owner)
    : QDialog(owner), m_ui(new Ui::TTextExportSelectFileForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    TranslateForm(Languages(), this);
    // The public pointers refer to widgets that setupUi creates, so they are valid only after it.
    FileList = m_ui->FileList;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { FileListDblClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TTextExportSelectFileForm::~TTextExportSelectFileForm() = default;

void TTextExportSelectFileForm::SetEntries(const QStringList &entries)
{
    FileList->clear();
    FileList->addItems(entries);
    // An empty list has no current row, and SelectedEntry then returns an empty string.
    if (FileList->count() > 0)
        FileList->setCurrentRow(0);
}

QString TTextExportSelectFileForm::SelectedEntry() const
{
    const QListWidgetItem *item = FileList->currentItem();
    return item ? item->text() : QString();
}

void TTextExportSelectFileForm::FileListDblClick()
{
    // Without a current entry the dialog stays open.
    if (FileList->currentItem())
        accept();
}
