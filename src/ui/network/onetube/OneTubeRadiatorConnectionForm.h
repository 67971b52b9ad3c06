#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TListViewWithHeader;
class TOneTubeRadiatorConnection;
class TResist;
namespace Ui {
class TOneTubeRadiatorConnectionForm;
}

// How a radiator joins its one-pipe loop: a one-pipe valve body, a bypass
// with two branches and their tees, or through flow. Every change is
// calculated at once and its stream factor, kv and pressure loss shown. The
// dialog writes into the connection it is given; its callers hand it a copy.
class TOneTubeRadiatorConnectionForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 175;

    TOneTubeRadiatorConnectionForm(QWidget *owner, TOneTubeRadiatorConnection &connection);
    ~TOneTubeRadiatorConnectionForm() override;

    void LoadControls();
    bool ReadControls();
    void ShowResults(bool rebuildLists);
    void EnableButtons();

    void ConnectionModeChange();
    void ChangeControl();
    void TubeTypeChange(int branch);
    void ValveTypeChange();
    void ValveSizeChange();
    void AddResists(int list);
    void ModifyResist(int list);
    void DeleteResist(int list);
    void SpeedButton1Click(int tag);
    void SpeedButton5Click();
    void HTMLButtonClick();
    void MakroButtonClick();
    void OKClick();

    QComboBox *ConnectionMode = nullptr;
    QLineEdit *Volume = nullptr;
    QLabel *StreamFactor = nullptr;
    QLabel *kv = nullptr;
    QLabel *Pressure = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *WithValveTabSheet = nullptr;
    QWidget *WithBypassTabSheet = nullptr;
    QWidget *ThroughFlowTabSheet = nullptr;
    QRadioButton *ValveFromDatabase = nullptr;
    QRadioButton *UniqueValve = nullptr;
    QGroupBox *ValveGroupBox = nullptr;
    QGroupBox *UniqueGroupBox = nullptr;
    QComboBox *ValveType = nullptr;
    QComboBox *ValveSize = nullptr;
    QComboBox *ValvePosition = nullptr;
    QToolButton *HTMLButton = nullptr;
    QLineEdit *UniqueValveType = nullptr;
    QLineEdit *UniqueStreamFactor = nullptr;
    QLineEdit *Uniquekv = nullptr;
    QCheckBox *CalculateWithT = nullptr;
    QComboBox *TDirection = nullptr;
    QLabel *BypassBranchResist = nullptr;
    QLabel *RadiatorBranchResist = nullptr;
    // The pipe of each: 0 the bypass, 1 the radiator branch, 2 the common
    // pipe of the tees, 3 the through-flow pipe.
    QComboBox *TubeTypes[4] = {};
    QComboBox *TubeSizes[4] = {};
    QLineEdit *TubeLengths[4] = {};
    // The resistance lists: 0 the bypass, 1 the radiator branch, 2 through
    // flow; their add, modify and delete buttons.
    TListViewWithHeader *ResistLists[3] = {};
    QPushButton *AddButtons[3] = {};
    QPushButton *ModifyButtons[3] = {};
    QPushButton *DeleteButtons[3] = {};
    QPushButton *MakroButton = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QLabel *StatusBar = nullptr;

    void reject() override;

private:
    std::vector<TResist> &Resists(int list);
    // The row of the list's selected resistance; -1 for none.
    int SelectedResist(int list);
    void ShowModePage();
    void FillPipeSizes(int branch, bool readFirst);
    void FillValveSizes(bool readFirst);
    void FillValvePositions(bool readFirst);
    void FillResistList(int list, bool rebuild);
    void Recalculate();

    std::unique_ptr<Ui::TOneTubeRadiatorConnectionForm> m_ui;
    TOneTubeRadiatorConnection &m_connection;
    bool m_ready = false;
};

// The connection dialog on the connection itself; true after OK.
bool ModifyOneTubeConnection(QWidget *owner, TOneTubeRadiatorConnection &connection);
