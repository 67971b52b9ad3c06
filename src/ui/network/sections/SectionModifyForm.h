#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class TNormalSection;
class THydraulicDialogPage;
class THydraulicPage;
namespace Ui {
class TSectionModifyForm;
}

// One pipe section in its dialog: its two nodes with their connection
// sizes, the pipe, the regulating valve, the insulation, the known
// throttling and the fittings, all on the hydraulic page, with the speed,
// pressures and flow recalculated as the user works. The dialog writes into
// the section it is given; its callers hand it a copy (ModifySectionItem).
class TSectionModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 186;

    TSectionModifyForm(QWidget *owner, TNormalSection &section);
    ~TSectionModifyForm() override;

    // Reads and checks the page; a section whose name gives no node at one
    // of its ends is refused with its name in the status line.
    void OKClick();
    void reject() override;

    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    THydraulicPage *HydraulicControls = nullptr;
    THydraulicDialogPage *Hydraulics = nullptr;

private:
    std::unique_ptr<Ui::TSectionModifyForm> m_ui;
    TNormalSection &m_section;
};
