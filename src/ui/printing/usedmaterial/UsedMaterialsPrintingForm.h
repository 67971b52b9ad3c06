#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class TBReport;
class TListHeaderFormat;
class TUsedMaterial;
class TUsedMaterialChooser;

namespace Ui {
class TUsedMaterialsPrintingForm;
}

// The print dialog of a bill of materials: the line chooser, the printer,
// the page header and its switches, the table's columns, and the outputs
// (printer, preview, PDF, RTF file, clipboard). Each output prints the
// lines chosen at that moment on a new report; the printing options are
// stored when the dialog goes.
class TUsedMaterialsPrintingForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 222;

    TUsedMaterialsPrintingForm(QWidget *owner, TUsedMaterial &bill);
    ~TUsedMaterialsPrintingForm() override;

    // The page header, the switches and the chosen lines into the printing
    // settings and the bill; first step of every output.
    void ApplySettings();
    std::unique_ptr<TBReport> CreateReport();

    void OKClick();
    void PreviewClick();
    void CancelClick();
    void TableColumnsClick();
    void SetupClick();
    void HelpClick();
    void PDFExportButtonClick();
    void ExportButtonClick();
    void ExportToFileButtonClick();

    // The file of an RTF (pdf false) or PDF export; empty when cancelled. A
    // save dialog unless replaced (tests).
    std::function<QString(QWidget *owner, bool pdf)> ChooseFileName;
    // The name the file dialog offers: "<project> - <the bill's kind>" in
    // the project's folder, as every document is offered.
    QString SuggestedFileName(bool pdf) const;
    // The preview of a report; the preview window unless replaced.
    std::function<void(TBReport &report)> ShowPreview;

    TUsedMaterialChooser *Chooser = nullptr;

private:
    std::unique_ptr<Ui::TUsedMaterialsPrintingForm> m_ui;
    TUsedMaterial &m_bill;
    // The network report kind the print job had before this dialog.
    qint32 m_previousReportKind = 0;
    // The page header the dialog offers when the project keeps none.
    QString m_defaultTitle;
    // What the last output wrote (the clipboard, a file).
    QLabel *m_outputStatus = nullptr;
};

// TUsedMaterial::Print: the print dialog for the bill, modal, with its
// stored placement; run by the caller's modal runner when one is given.
void PrintUsedMaterials(QWidget *owner, TUsedMaterial &bill, const std::function<int(QDialog &)> &run = {});
