#pragma once

#include "reports/PrintKinds.h"
#include "reports/PrintingOptions.h"
#include "reports/Report.h"

#include "core/DBItem.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class DocumentOutputScope;
class QAbstractButton;
class QLabel;
class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;
class QTreeWidgetItem;
class TDataModuleForm;

namespace Ui {
class TPrintingForm;
}

// What a window of a calculated network hands the print dialog: its network,
// one text per row it shows (none for the graph), its caption, the report
// kind (0 result table, 1 circuit table, 2 graph), the report it makes for
// the chosen rows (each reference names its row by text and carries the
// row's position in Tag) and, for the tables, the column layout offered.
struct TNetworkPrintRequest {
    void *Network = nullptr;
    QStringList Lines;
    QString Caption;
    int Kind = 0;
    // The key under which the project keeps the page header the user gave
    // this view; below zero, the kind's. Views of one kind that print
    // different things (the forward and the return network graph) each
    // have their own.
    int TitleKey = -1;
    std::function<std::unique_ptr<TBReport>(const std::vector<Reference> *, const TMarginsMM &)> CreateReport;
    QString ColumnTitle;
    QString ColumnLayout;
};

// The print selection dialog of one catalogue kind: which items, in which
// list format, with which page header, and then print, preview, RTF to the
// clipboard or a file, or PDF. Its settings go to the printing options when
// it is destroyed, however it was closed.
class TPrintingForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 102;

    TPrintingForm(QWidget *owner, TDataModuleForm *container, int itemKind);
    // The dialog of a network window: its rows under one root entry named
    // by the window's caption; for the graph the printed data mode instead
    // of the column layout.
    static std::unique_ptr<TPrintingForm> CreateForReport(QWidget *owner, TNetworkPrintRequest request);
    ~TPrintingForm() override;

    // Copies the controls into the printing options and the current print
    // settings; false when FirstPageNumber holds no integer (then the first
    // page number is 1).
    bool ReadControls();
    std::unique_ptr<TBReport> CreateReport();
    bool CollectSelectedItems();
    void UpdateControls();
    // Whether the radio of a further print mode is checked.
    bool ModeChecked(int mode) const;

    void OKClick();
    void PreviewClick();
    void CancelClick();
    void HelpClick();
    void SetupClick();
    void ExportButtonClick();
    void ExportToFileButtonClick();
    void ExportToPDFFileButtonClick();
    void ItemDblClick(QTreeWidgetItem *node);
    void ReverseSelectionItemClick();
    void ColumnsButtonClick(const TPrintKindControl &control);

    // The file an RTF (pdf false) or PDF output is offered under: the
    // project's name and the document's kind in the project's folder.
    QString SuggestedFileName(bool pdf) const;
    // Chooses the file of an RTF (pdf false) or PDF export, and of a print
    // to a PDF printer set up without a file; empty when cancelled. A save
    // dialog on SuggestedFileName unless replaced (tests).
    std::function<QString(QWidget *owner, bool pdf)> ChooseFileName;
    // Shows the preview of a report; the preview window unless replaced.
    std::function<void(TBReport &report)> ShowPreview;
    // Runs the column settings of a layout; the column settings dialog
    // unless replaced.
    std::function<void(TListHeaderFormat &format, const QString &layoutName)> ShowColumnSettings;

    TDataModuleForm *Container;
    std::vector<Reference> References;
    bool ShiftHeld = false;

private:
    int NetworkTitleKey() const;
    TPrintingForm(QWidget *owner, TNetworkPrintRequest request);
    void ConnectButtons();
    // The document's name in what the outputs say: the report's title.
    QString OutputDocumentName() const;
    // What the document is (its kind's or its mode's default header, the
    // network window's caption), whatever the header field says.
    QString DocumentKind() const;
    void FillTree();
    void BuildListFormControls();
    // The list-format group and the header sized to what they hold.
    void FitListFormControls();
    QAbstractButton *ControlOfCaption(int caption) const;
    static int State(const QTreeWidgetItem *node);
    static void SetState(QTreeWidgetItem *node, int state);
    void ToggleNode(QTreeWidgetItem *node);
    int Recompute(QTreeWidgetItem *node);

    std::unique_ptr<Ui::TPrintingForm> m_ui;
    const TPrintKind *m_kind = nullptr;
    // What the last output wrote (the clipboard, a file).
    QLabel *m_outputStatus = nullptr;
    qint16 m_groupType = 0;
    qint16 m_itemType = 0;
    bool m_controlsBuilt = false;
    std::vector<std::pair<const TPrintKindControl *, QAbstractButton *>> m_controls;
    QRadioButton *m_tableRadio = nullptr;
    QRadioButton *m_detailRadio = nullptr;
    std::vector<std::pair<int, QRadioButton *>> m_modeRadios;
    QListWidget *m_panelTypes = nullptr;
    std::unique_ptr<DocumentOutputScope> m_documentOutput;
    // The network variant.
    bool m_networkVariant = false;
    // Set when a kind's item check refused an item (it told the user why).
    bool m_itemRefused = false;
    TNetworkPrintRequest m_network;
    bool m_commonDatabase = false;
    // The header offered when the project keeps none of the user's.
    QString m_defaultTitle;
    // The header of the chosen print mode where it is a document of its own
    // (an empty default: the kind's header), and the text the dialog last
    // put into the header field: a header the user has not edited follows
    // the mode and the chosen items.
    TPrintModeTitle m_modeTitle;
    QString m_offeredTitle;
    void ShowModeTitle();
    std::vector<Reference> ChosenItems() const;
    TPrintKindControl m_networkColumns;
    QComboBox *m_networkGrafData = nullptr;
};


// The dialog as the main window's print command runs it.
void RunPrintingForm(QWidget *owner, TDataModuleForm &container, int kind);
