/*
 * Lets the user choose lines of a bill of materials and print, preview or export them. The five
 * output handlers each begin with ApplySettings, which moves the controls into the shared print
 * settings, the printing options and the bill's Selected flags, and then build a new report from
 * the bill. The constructor changes the shared report kind and the destructor puts it back, so the
 * dialog's lifetime marks the span in which that setting holds. File choice and preview go through
 * replaceable functions, and exports report their success on a status line.
 */
#include "UsedMaterialsPrintingForm.h"

#include "UsedMaterialChooser.h"
#include "ui_UsedMaterialsPrintingForm.h"

#include "model/usedmaterial/UsedMaterial.h"
#include "model/usedmaterial/reports/UsedMaterialReport.h"

#include "reports/PrintingOptions.h"
#include "reports/Report.h"
#include "ui/printing/OutputStatus.h"
#include "ui/printing/PrintPreviewForm.h"
#include "widgets/listview/ChangeHeaderForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "platform/FileFilter.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"

#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The title kind under which the project keeps the bill's page header.
constexpr qint16 UsedMaterialTitleKind = -2;
// The print job's report kind of the bill of materials.
constexpr qint32 UsedMaterialReportKind = 3;

TMarginsMM UsedMaterialMargins()
{
    TMarginsMM margins;
    // The program options may be absent; the margins then keep the defaults of their type.
    if (const TProgramOptions *options = Program().ProgramOptions)
        margins = {options->Margins.Left, options->Margins.Top, options->Margins.Right, options->Margins.Bottom};
    return margins;
}

// Runs an output; its error is shown.
template <class F>
void UsedMaterialOutput(QWidget *owner, F output)
{
    // Only the program's own Exception is caught; other types pass through. A throw also skips
    // whatever the output does last, so callers set a success variable there and test it
    // afterwards.
    try {
        output();
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
}

} // namespace

TUsedMaterialsPrintingForm::TUsedMaterialsPrintingForm(QWidget *owner, TUsedMaterial &bill)
    : QDialog(owner), m_ui(new Ui::TUsedMaterialsPrintingForm), m_bill(bill)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    TranslateForm(Languages(), this);
    SetFormHelpContext(this, HelpContext);
    m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
    Chooser = new TUsedMaterialChooser(this, m_ui->ItemView, m_ui->SelectedButton, m_ui->ReverseSelectionItem);
    FillUsedMaterialTree(m_bill, m_ui->ItemView);
    // The tree starts with nothing marked, so this choice makes an untouched dialog print the
    // whole bill.
    m_ui->AllButton->setChecked(true);
    const TPrintingOptions &o = PrintingOptions();
    m_ui->ProjektDataCheckBox->setChecked(o.PrintingFlagsProjektData);
    m_ui->ProjektNameCheckBox->setChecked(o.PrintingFlagsProjektName);
    m_ui->PageNumberCheckBox->setChecked(o.PrintingFlagsPageNumber);
    m_ui->DateCheckBox->setChecked(o.PrintingFlagsDate);
    // The header goes on the pages: its default is in the document language.
    {
        // The scope object ends with this block, so it covers only the lookup of the default
        // title.
        const DocumentOutputScope document;
        m_defaultTitle = Languages().TextOrKey(QStringLiteral("IDS_USEDMATERIALPRINTTITLE"));
    }
    m_ui->Title->setText(m_defaultTitle);
    // The hook receives the default as well, so that a project without a header of its own can
    // answer with it.
    if (Program().Project && ReportHooks().TitleText)
        m_ui->Title->setText(ReportHooks().TitleText(UsedMaterialTitleKind, 0, m_defaultTitle));
    // The frame's network-tree mode stays off for this print.
    m_previousReportKind = CurrentPrintSettings().NetworkReportKind;
    // The settings are shared by the whole program, so the value found here is kept for the
    // destructor to restore.
    CurrentPrintSettings().NetworkReportKind = UsedMaterialReportKind;

    connect(m_ui->OK, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::OKClick);
    connect(m_ui->Preview, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::PreviewClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::CancelClick);
    connect(m_ui->Help, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::HelpClick);
    connect(m_ui->Setup, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::SetupClick);
    connect(m_ui->TableColumns, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::TableColumnsClick);
    connect(m_ui->PDFExportButton, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::PDFExportButtonClick);
    connect(m_ui->ExportButton, &QPushButton::clicked, this, &TUsedMaterialsPrintingForm::ExportButtonClick);
    connect(m_ui->ExportToFileButton, &QPushButton::clicked, this,
            &TUsedMaterialsPrintingForm::ExportToFileButtonClick);
    // The returned label stays empty of results until an export succeeds; the export handlers
    // write to it.
    m_outputStatus = AddOutputStatusLine(*this, *m_ui->ButtonColumn, m_ui->ExportToFileButton);

    // These are defaults in public members that a caller may replace or empty, which is why the
    // handlers test them before calling.
    ChooseFileName = [this](QWidget *parent, bool pdf) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // False leaves the question before overwriting an existing file switched on.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("rtf"));
        dialog.setNameFilter(
            QtFileFilter(Languages().TextOrKey(pdf ? QStringLiteral("IDS_PDF") : QStringLiteral("IDS_RTFFILTER"))));
        dialog.selectFile(SuggestedFileName(pdf));
        // An empty string stands for a cancel, and the handlers stop on it.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    // The window works on the caller's report by pointer, so the report has to live until exec
    // returns.
    ShowPreview = [this](TBReport &report) {
        TPrintPreviewForm preview(this, &report);
        ReadFormPlacement(&preview);
        preview.exec();
        WriteFormPlacement(&preview);
    };
}

QString TUsedMaterialsPrintingForm::SuggestedFileName(bool pdf) const
{
    // Built from the default title, not the edited field, so a header typed by the user does not
    // change the offered name.
    return SuggestedOutputFileName(m_defaultTitle, pdf ? QStringLiteral(".pdf") : QStringLiteral(".rtf"));
}

TUsedMaterialsPrintingForm::~TUsedMaterialsPrintingForm()
{
    CurrentPrintSettings().NetworkReportKind = m_previousReportKind;
    // This runs after a cancel too. The check boxes reach the options only through ApplySettings,
    // so a dialog closed without any output saves the options without its changes, while an
    // earlier preview or export has already put them in.
    SavePrintingOptions();
}

// Must run before the report is created and before a file is chosen. A cancelled file dialog
// therefore still leaves the title, flags and line choice applied.
void TUsedMaterialsPrintingForm::ApplySettings()
{
    TCurrentPrintSettings &s = CurrentPrintSettings();
    s.ReportTitle = m_ui->Title->text();
    // Only a changed title is stored: printing the title the project already
    // gives (its own, or the default it has none of) changes nothing in it.
    const QString title = m_ui->Title->text();
    // If the project has no header, the hook gives the default; an untouched field equals it and
    // nothing is stored. Without a hook to compare with, the title counts as changed.
    const bool changed =
        !ReportHooks().TitleText || ReportHooks().TitleText(UsedMaterialTitleKind, 0, m_defaultTitle) != title;
    if (Program().Project && ReportHooks().SetTitleText && changed)
        ReportHooks().SetTitleText(UsedMaterialTitleKind, 0, title);
    s.PrintMode = 0;
    TPrintingOptions &o = PrintingOptions();
    o.PrintingFlagsProjektData = m_ui->ProjektDataCheckBox->isChecked();
    o.PrintingFlagsProjektName = m_ui->ProjektNameCheckBox->isChecked();
    o.PrintingFlagsPageNumber = m_ui->PageNumberCheckBox->isChecked();
    o.PrintingFlagsDate = m_ui->DateCheckBox->isChecked();
    // The bill is the project's own document: a common database printed
    // before it (which prints no project data) leaves it nothing.
    o.PrintingFlagsNoProjekt = false;
    // Comes before any CreateReport call, since the report is made from the bill whose flags are
    // set here.
    ApplyUsedMaterialSelection(m_bill, m_ui->ItemView, m_ui->AllButton->isChecked());
}

std::unique_ptr<TBReport> TUsedMaterialsPrintingForm::CreateReport()
{
    return std::make_unique<TUsedMaterialReport>(m_bill, UsedMaterialMargins());
}

void TUsedMaterialsPrintingForm::OKClick()
{
    ApplySettings();
    // The function is there for a printer that needs a file name, hence the PDF choice. The scope
    // object stays alive until the handler returns, which covers the printing below.
    const TPrintFileScope file(CurrentPrinter(), [this] { return ChooseFileName ? ChooseFileName(this, true) : QString(); });
    // The dialog stays open here, so the user can pick another printer or try again.
    if (!file.Ready())
        return;
    bool printed = false;
    UsedMaterialOutput(this, [&] {
        CreateReport()->Print(this, CurrentPrinter());
        // Reached only when Print returns without throwing; after an error the dialog stays open
        // with its choices.
        printed = true;
    });
    if (printed)
        accept();
}

void TUsedMaterialsPrintingForm::PreviewClick()
{
    ApplySettings();
    // Held in a variable, unlike in the other handlers, because the page count and the preview
    // window need the same report after this call.
    const std::unique_ptr<TBReport> report = CreateReport();
    bool made = false;
    UsedMaterialOutput(this, [&] {
        report->Preview(this, &CurrentPrinter());
        made = true;
    });
    // The error has already been shown, and the page count of a failed preview would mean nothing.
    if (!made)
        return;
    // A report without pages gets a message in place of an empty preview window.
    if (report->PageCount() == 0)
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOREPORTPAGE")), MB_ICONEXCLAMATION | MB_OK);
    else if (ShowPreview)
        ShowPreview(*report);
}

void TUsedMaterialsPrintingForm::CancelClick()
{
    reject();
}

void TUsedMaterialsPrintingForm::TableColumnsClick()
{
    TListHeaderFormat format;
    // The format is loaded under the report's own title and layout names, so the dialog opens with
    // the columns that belong to this report.
    TBReport::LoadColumns(format, QString::fromLatin1(TUsedMaterialReport::TitleName),
                          QString::fromLatin1(TUsedMaterialReport::LayoutName));
    TChangeHeaderForm dialog(format, this, font(), QString::fromLatin1(TUsedMaterialReport::LayoutName),
                             ProductKeyName());
    ReadFormPlacement(&dialog);
    dialog.exec();
    WriteFormPlacement(&dialog);
}

void TUsedMaterialsPrintingForm::SetupClick()
{
    // The dialog edits the shared printer object itself, so later outputs use the new setup; only
    // the shown name has to be refreshed.
    QPrintDialog dialog(&CurrentPrinter(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
}

void TUsedMaterialsPrintingForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void TUsedMaterialsPrintingForm::PDFExportButtonClick()
{
    ApplySettings();
    const QString name = ChooseFileName ? ChooseFileName(this, true) : QString();
    // An empty name is a cancel. The name check comes before the export, so a refused name leaves
    // that file untouched.
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    if (CreateReport()->ExportPDFToFile(this, name))
        m_outputStatus->setText(FileWrittenText(name));
}

void TUsedMaterialsPrintingForm::ExportButtonClick()
{
    ApplySettings();
    // Minus one marks a failure: an exception leaves it in place and the status line keeps its old
    // text, while a count of 0 is still reported.
    qint64 copied = -1;
    UsedMaterialOutput(this, [&] { copied = CreateReport()->CopyToClipboard(this); });
    if (copied >= 0)
        m_outputStatus->setText(ClipboardCopiedText(m_ui->Title->text(), copied));
}

void TUsedMaterialsPrintingForm::ExportToFileButtonClick()
{
    ApplySettings();
    const QString name = ChooseFileName ? ChooseFileName(this, false) : QString();
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    // Stays false both when the export throws and when it returns false, so the status line names
    // a file only after a successful write.
    bool written = false;
    UsedMaterialOutput(this, [&] { written = CreateReport()->ExportToFile(this, name); });
    if (written)
        m_outputStatus->setText(FileWrittenText(name));
}

// Gives no result: the caller cannot tell a print from a cancel, but the bill's Selected flags may
// have changed. With a runner, the stored placement is neither read nor written.
void PrintUsedMaterials(QWidget *owner, TUsedMaterial &bill, const std::function<int(QDialog &)> &run)
{
    TUsedMaterialsPrintingForm form(owner, bill);
    if (run) {
        run(form);
        return;
    }
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}
