/*
 * Sends the alternative-systems report to the printer, the preview, the clipboard or a file. Each
 * output takes the same path: StoreOptions moves the controls into the shared printing options and
 * print settings, MakeReport builds a new report, and the report runs inside a
 * DocumentOutputScope. That scope is kept to a small block, so messages, file choosers and the
 * status line stay in the user's language. A first page number that does not read stops an output
 * before a report is made.
 */
#include "AlterSystemsDocForm.h"

#include "ui_AlterSystemsDocForm.h"

#include "CertificateDialogs.h"
#include "CertificateFormSupport.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "energy/reports/AlterZoneReport.h"
#include "reports/PrintingOptions.h"
#include "ui/printing/OutputStatus.h"
#include "ui/printing/PrintPreviewForm.h"
#include "storage/ProgramOptions.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

TAlterSystemsDocForm::TAlterSystemsDocForm(QWidget *owner, TETZone &unit, Building &building,
                                           const ProjectContext &context)
    : TKVDialog(owner, 307), m_ui(std::make_unique<Ui::TAlterSystemsDocForm>()), m_unit(unit), m_building(building),
      m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
    // The header goes on the pages, in the document language.
    {
        // The document language holds only to the end of this block; the controls filled
        // afterwards are outside it.
        const DocumentOutputScope document;
        m_ui->Title->setText(Languages().TextOrKey(QStringLiteral("ID_ALTERSYSTEMS0")));
    }
    // The header shows its whole text where the screen allows.
    const QFontMetrics metrics = m_ui->Title->fontMetrics();
    // The text's width plus four average characters, kept between 400 and 640 pixels. With
    // characters of 7 pixels, a text of 500 gives 528, one of 200 gives 228 and so 400, and one of
    // 700 gives 728 and so 640.
    m_ui->Title->setMinimumWidth(
        std::clamp(metrics.horizontalAdvance(m_ui->Title->text()) + 4 * metrics.averageCharWidth(), 400, 640));
    const TPrintingOptions &o = PrintingOptions();
    m_ui->ProjektDataCheckBox->setChecked(o.PrintingFlagsProjektData);
    m_ui->ProjektNameCheckBox->setChecked(o.PrintingFlagsProjektName);
    m_ui->PageNumberCheckBox->setChecked(o.PrintingFlagsPageNumber);
    m_ui->DateCheckBox->setChecked(o.PrintingFlagsDate);
    m_ui->WithPrices->setChecked(o.AlterSystemsPrices);
    // A stored start page below 1 is shown as 1.
    m_ui->FirstPageNumber->setText(QString::number(std::max<int>(1, CurrentPrintSettings().StartPageNumber)));

    connect(m_ui->Setup, &QPushButton::clicked, this, &TAlterSystemsDocForm::SetupClick);
    connect(m_ui->Print, &QPushButton::clicked, this, &TAlterSystemsDocForm::PrintClick);
    connect(m_ui->Preview, &QPushButton::clicked, this, &TAlterSystemsDocForm::PreviewClick);
    connect(m_ui->ExportButton, &QPushButton::clicked, this, &TAlterSystemsDocForm::ExportButtonClick);
    connect(m_ui->ExportToFileButton, &QPushButton::clicked, this, &TAlterSystemsDocForm::ExportToFileButtonClick);
    connect(m_ui->ExportToPDFFileButton, &QPushButton::clicked, this,
            &TAlterSystemsDocForm::ExportToPDFFileButtonClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_outputStatus = AddOutputStatusLine(*this, *m_ui->ButtonLayout, m_ui->ExportToPDFFileButton);
}

// The body runs before m_ui and the child widgets are destroyed, so StoreOptions can still read
// the controls here.
TAlterSystemsDocForm::~TAlterSystemsDocForm()
{
    // Closing keeps the options too, even with a first page that does not
    // read (that one keeps its earlier value).
    StoreOptions();
    SavePrintingOptions();
}

bool TAlterSystemsDocForm::StoreOptions()
{
    TPrintingOptions &o = PrintingOptions();
    o.PrintingFlagsProjektData = m_ui->ProjektDataCheckBox->isChecked();
    o.PrintingFlagsProjektName = m_ui->ProjektNameCheckBox->isChecked();
    o.PrintingFlagsPageNumber = m_ui->PageNumberCheckBox->isChecked();
    o.PrintingFlagsDate = m_ui->DateCheckBox->isChecked();
    o.AlterSystemsPrices = m_ui->WithPrices->isChecked();
    TCurrentPrintSettings &settings = CurrentPrintSettings();
    settings.PageSelection = m_ui->OnlyPages->text();
    settings.ReportTitle = m_ui->Title->text();
    int first = 0;
    // The page number is read last, so a bad one holds back only itself: the check boxes, the page
    // selection and the title are already stored when this returns false.
    if (!ReadWholeNumber(m_ui->FirstPageNumber->text(), first)) {
        m_ui->FirstPageNumber->setFocus();
        return false;
    }
    settings.StartPageNumber = qint16(first);
    return true;
}

std::unique_ptr<TAlterZoneReport> TAlterSystemsDocForm::MakeReport() const
{
    TMarginsMM margins;
    // Without program options the report gets the margins that TMarginsMM starts with.
    if (const TProgramOptions *options = m_context.ProgramOptions)
        margins = {options->Margins.Left, options->Margins.Top, options->Margins.Right, options->Margins.Bottom};
    return std::make_unique<TAlterZoneReport>(m_unit, m_building, margins);
}

QString TAlterSystemsDocForm::DocumentKind()
{
    return Languages().TextOrKey(QStringLiteral("ID_ALTERSYSTEMS0"));
}

void TAlterSystemsDocForm::SetupClick()
{
    QPrintDialog dialog(&CurrentPrinter(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
}

void TAlterSystemsDocForm::PrintClick()
{
    if (!StoreOptions()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    {
        // The scope lasts to the end of the block, so it spans the whole print job and is closed
        // before the dialog accepts.
        const TPrintFileScope file(CurrentPrinter(), [this] {
            return PdfPrintFileChooser()(this, SuggestedOutputFileName(DocumentKind(), QStringLiteral(".pdf")));
        });
        // Without a ready target nothing is printed and the dialog stays open.
        if (!file.Ready())
            return;
        DocumentOutputScope documentLanguage;
        MakeReport()->Print(this, CurrentPrinter());
    }
    // Printing closes the dialog, while the preview and the exports leave it open for another
    // output.
    accept();
}

void TAlterSystemsDocForm::PreviewClick()
{
    if (!StoreOptions()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // Declared outside the language block because the preview window works on this report after
    // the block has ended. The window gets a plain pointer and the report stays owned here, so it
    // must outlive the window.
    std::unique_ptr<TAlterZoneReport> report;
    {
        DocumentOutputScope documentLanguage;
        report = MakeReport();
        report->Preview(this, &CurrentPrinter());
    }
    // A report without pages opens no window.
    if (report->PageCount() > 0) {
        TPrintPreviewForm preview(this, report.get());
        RunModalPlaced(preview);
    }
}

void TAlterSystemsDocForm::ExportButtonClick()
{
    if (!StoreOptions()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    qint64 copied = 0;
    {
        DocumentOutputScope documentLanguage;
        copied = MakeReport()->CopyToClipboard(this);
    }
    // Set after the scope has closed, so the status line is in the user's language although the
    // report was made in the document's.
    m_outputStatus->setText(ClipboardCopiedText(m_ui->Title->text(), copied));
}

void TAlterSystemsDocForm::ExportToFileButtonClick()
{
    if (!StoreOptions()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const QString name = ChooseCertificateDocumentFile(
        this, Languages().TextOrKey(QStringLiteral("IDS_RTFFILTER")), QStringLiteral("rtf"), DocumentKind());
    // An empty name means that no file was chosen. The test for a project file's name comes before
    // the report is built, so a refused name costs no work.
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    bool written = false;
    {
        DocumentOutputScope documentLanguage;
        written = MakeReport()->ExportToFile(this, name);
    }
    // When the export fails, the status line keeps the text of the output before it.
    if (written)
        m_outputStatus->setText(FileWrittenText(name));
}

void TAlterSystemsDocForm::ExportToPDFFileButtonClick()
{
    if (!StoreOptions()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const QString name = ChooseCertificateDocumentFile(
        this, Languages().TextOrKey(QStringLiteral("IDS_PDF")), QStringLiteral("pdf"), DocumentKind(), false);
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    // The PDF is first built in memory. If that fails the method returns before the target file is
    // opened.
    QByteArray pdf;
    {
        DocumentOutputScope documentLanguage;
        if (!MakeReport()->ExportPDF(this, pdf))
            return;
    }
    // The file appears whole or not at all.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        ShowMessageBox(this,
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCFILEWRITEERROR")),
                                  {name, file.errorString()}),
                       MB_ICONEXCLAMATION | MB_OK);
    else
        m_outputStatus->setText(FileWrittenText(name));
}
