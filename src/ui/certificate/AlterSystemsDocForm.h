#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/ProjectContext.h"

#include <memory>

class Building;
class QLabel;
class TAlterZoneReport;
class TETZone;
namespace Ui {
class TAlterSystemsDocForm;
}

// The document of a unit's alternative-systems study: the printer, the page
// options shared with the certificate wizard and whether the costs and
// payback times are printed, then the document on the printer, in the
// preview, on the clipboard, or as an RTF or PDF file. The options are kept
// before every output and when the dialog closes.
class TAlterSystemsDocForm : public TKVDialog {
    Q_OBJECT
public:
    TAlterSystemsDocForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context);
    ~TAlterSystemsDocForm() override;

    void SetupClick();
    void PrintClick();
    void PreviewClick();
    void ExportButtonClick();
    void ExportToFileButtonClick();
    void ExportToPDFFileButtonClick();

private:
    // The check boxes and page settings into the shared options; false,
    // with the focus in the field, for a first page number that does not
    // read.
    bool StoreOptions();
    std::unique_ptr<TAlterZoneReport> MakeReport() const;
    // What the document is called in the user's language, and offered under.
    static QString DocumentKind();

    std::unique_ptr<Ui::TAlterSystemsDocForm> m_ui;
    TETZone &m_unit;
    Building &m_building;
    ProjectContext m_context;
    // What the last output wrote (the clipboard, a file).
    QLabel *m_outputStatus = nullptr;
};
