#pragma once

#include <QDialog>
#include <QString>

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
