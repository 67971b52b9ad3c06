#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"
#include "energy/systems/EnergyItem.h"

#include <initializer_list>
#include <utility>

class EnergyBuilding;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAbstractButton;
class QTreeWidget;
class TSelectZonesFrame;

// The controls every energy system's form has under these names: the name,
// the description, the served part, the using flag, the rule set, the
// status line, the three results and the buttons.
struct TSystemFormControls {
    QLineEdit *SystemName = nullptr;
    QPlainTextEdit *Description = nullptr;
    TSelectZonesFrame *ZonesFrame = nullptr;
    QAbstractButton *UsingFlag = nullptr;
    QComboBox *CalcMode = nullptr;
    QLabel *StatusBar = nullptr;
    TSystemResultLabels Results;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;
};

template <class Ui>
TSystemFormControls SystemFormControls(Ui &ui)
{
    return {ui.SystemName, ui.Description, ui.ZonesFrame, ui.UsingFlag, ui.CalcMode, ui.StatusBar,
            SystemResultLabels(ui), ui.OKButton, ui.CancelButton, ui.HelpButton};
}

// The form logic of the energy systems' dialogs (heating, hot water,
// cooling, ventilation): each edits the copy of its kind's item it is given,
// reads its fields after every change, checks what OK needs and
// recalculates; OK refuses what the status line names and Cancel asks before
// the changes are lost. A kind's dialog sets up its own fields, reads them
// (Read), shows and checks them (UpdateControls) and shows its results
// (UpdateResults).
class TEnergySystemForm : public TKVDialog {
public:
    // Reads the fields into the item, then the controls follow and the
    // results are recalculated; a field that does not read is said in the
    // status line and keeps OK disabled. A message box shown while reading
    // lets other edits end: one reading at a time.
    void ValueChanged();
    void reject() override;

protected:
    TEnergySystemForm(QWidget *owner, qint32 helpContext, const EnergyBuilding &building, float defaultArea,
                      const ProjectContext &context);

    virtual TEnergyItem &System() = 0;
    virtual void Read() = 0;
    // checks false: after a field that did not read, OK stays disabled.
    virtual void UpdateControls(bool checks = true) = 0;
    virtual void UpdateResults() = 0;
    virtual void OKButtonClick() = 0;

    // After setupUi: the form translated, the system's name in the title.
    void StartForm(const TSystemFormControls &controls);
    // The system's name, description, served part and using flag.
    void ShowSystemPart(int position);
    // The rule set's list sets the item's and the served part's mode; OK,
    // Cancel and Help.
    void ConnectSystemButtons();
    // Every change of these controls reads the dialog anew (ValueChanged):
    // an edit left, a box toggled, a row chosen, a list's entry picked.
    void ReadOnChange(std::initializer_list<QLineEdit *> edits, std::initializer_list<QAbstractButton *> boxes,
                      std::initializer_list<QTreeWidget *> trees, std::initializer_list<QComboBox *> lists = {});
    // The end of the dialog's set-up: it and its editors ready, the first
    // reading (the duct editor's after the dialog's), the generators'
    // sources shown, the controls and the results.
    void FinishOpening(std::initializer_list<TStokerEditor *> generators, TDuctEditor *ducts = nullptr);
    // The area the tables are read at (EnergyLookupArea).
    double LookupArea();
    // Reads the served part's areas and the using flag; the area the tables
    // are read at.
    double ReadSystemPart();
    // OK's checks after the kind's own: a name, then each coverage check of
    // the kind (whether it fails, the key of its text), then the loss
    // choices; the first that fails is said in the status line and keeps OK
    // disabled.
    void CheckSystem(std::initializer_list<std::pair<bool, const char *>> coverage);
    // The results of a calculation, or none (ShowSystemResults).
    void ShowResults(bool calculated, const QString &total);
    // OK's steps: the name and the description into the item (withMode:
    // the rule set too); after the kind's own, the fields read (a field that
    // does not read is said, and with disableOnFailure OK is disabled
    // until a reading succeeds), the checks and the results. False while
    // the dialog must stay open.
    void TakeName(bool withMode);
    bool ReadAndCheck(bool disableOnFailure = false);

    TSystemFormControls m_form;
    const EnergyBuilding &m_building;
    float m_defaultArea;
    ProjectContext m_context;
    bool m_ready = false;

private:
    bool m_reading = false;
};
