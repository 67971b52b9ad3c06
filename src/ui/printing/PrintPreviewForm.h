#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class TBReport;

namespace Ui {
class TPrintPreviewForm;
class TGotoPageForm;
}

// The printer the print dialogs and the preview print on: the system's
// default printer until the user chooses another in the printer setup.
QPrinter &CurrentPrinter();
// What the print dialogs show beside "Nyomtató:": the printer's name, or
// for a printer that writes a PDF file that file, in the user's language;
// never empty.
QString PrinterDisplayText(const QPrinter &printer);

// The file name offered for a document's output: the project's name and
// the document's kind in the project's folder ("Minta - Helyiségek.pdf"),
// with the extension given (its dot included); the kind alone when no
// project file is open.
QString SuggestedOutputFileName(const QString &documentKind, const QString &extension);

// The save dialog that asks for the PDF file of a print, opened on the name
// offered; empty when cancelled. Replaceable (tests).
std::function<QString(QWidget *owner, const QString &suggested)> &PdfPrintFileChooser();

// A print to a PDF printer set up without a file asks for the file first:
// the file chosen (through choose) is the printer's for this one print, and
// the printer is without a file again afterwards, so the next print asks
// again. Another printer is left alone. Not ready when the user chose no
// file, or one that is a project file.
class TPrintFileScope {
public:
    TPrintFileScope(QPrinter &printer, const std::function<QString()> &choose);
    ~TPrintFileScope();
    TPrintFileScope(const TPrintFileScope &) = delete;
    TPrintFileScope &operator=(const TPrintFileScope &) = delete;

    bool Ready() const { return m_ready; }
    // The file chosen for this print; empty when the printer needed none.
    const QString &File() const { return m_file; }

private:
    QPrinter &m_printer;
    QString m_file;
    bool m_ready = true;
};

// The zoom of the preview in percent, kept for the whole run.
int &PreviewZoom();

// The pages a report made in preview mode, one at a time, zoomed, with page
// navigation and printing of the page shown. The report keeps the pages and
// must outlive the window.
class TPrintPreviewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 103;
    static const int ZoomLevels[7];

    TPrintPreviewForm(QWidget *owner, TBReport *report);
    ~TPrintPreviewForm() override;

    TBReport *Report;
    int CurrentPage = 0;

    void FirstExecute();
    void PreviousExecute();
    void NextExecute();
    void LastExecute();
    void NumberExecute();
    void PrintExecute();
    void ExitExecute();
    void HelpClick();
    void ZoomComboBoxChange();
    // The size of the page shown.
    QSize PageImageSize() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdatePage();
    void PageImagePaint();
    std::unique_ptr<Ui::TPrintPreviewForm> m_ui;
};

// Asks for a page number between 1 and the page count.
class TGotoPageForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 223;
    TGotoPageForm(QWidget *owner, qint16 pageCount, int currentPage);
    ~TGotoPageForm() override;

    int ChosenPage;
    void OKClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TGotoPageForm> m_ui;
};
