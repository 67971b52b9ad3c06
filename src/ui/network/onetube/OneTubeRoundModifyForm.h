#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class OneTubeRound;
class THydraulicDialogPage;
class THydraulicPage;
class TListViewWithHeader;
class TOneTubeRadiatorConnection;
class TTubeCooling;
namespace Ui {
class TOneTubeRoundModifyForm;
}

// A one-pipe round: its radiators in loop order, each added by a double
// click on a room of the project's room groups with the project's one-pipe
// radiator settings and the dialog's connection template; the round's
// temperatures, mass flow, input mode, direction and medium beside them, and
// its hydraulic data on the second page. Every change recalculates the
// round. The dialog writes into the round it is given; its caller hands it
// a copy.
class TOneTubeRoundModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 176;

    TOneTubeRoundModifyForm(QWidget *owner, OneTubeRound &round);
    ~TOneTubeRoundModifyForm() override;

    // The connection every radiator added from the rooms list starts with;
    // kept for the program's run.
    static TOneTubeRadiatorConnection &ConnectionTemplate();
    // The pipe cooling new radiators start with, for the program's run.
    static TTubeCooling &TubeCoolingTemplate();

    void RefreshControls(bool rebuild);
    bool ReadControls(bool withChecks);
    void AfterChange(bool rebuild);
    void FillRoomsList(const QString &groupText, qint32 groupID);
    void FillRadiatorList(bool rebuild);
    void ShowTemplateLabels();
    void EnableActions();

    void ValueChanged();
    void MediumTypeChange() { ValueChanged(); }
    void ModifyRadiatorActionExecute();
    void DeleteRadiatorActionExecute();
    void MoveUpRadiatorActionExecute();
    void MoveDownRadiatorActionExecute();
    void RoomsTreeViewChange();
    void RoomsListDblClick();
    void ModifyConnectionClick();
    void ModifyTubeCoolingClick();
    void ModifyRadiatorTypeClick();
    void PageControl1Change(int index);
    void OKClick();

    QTabWidget *PageControl1 = nullptr;
    QWidget *RadiatorsPage = nullptr;
    QWidget *HydraulicsPage = nullptr;
    QLineEdit *ForwardTemperature = nullptr;
    QLineEdit *BackwardTemperature = nullptr;
    QLineEdit *Volume = nullptr;
    QRadioButton *DefinedTemperature = nullptr;
    QRadioButton *DefinedVolume = nullptr;
    QCheckBox *Reverse = nullptr;
    QLabel *Power = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QComboBox *MediumType = nullptr;
    QLineEdit *Ro = nullptr;
    QLineEdit *Nu = nullptr;
    QLineEdit *SpecificHeat = nullptr;
    TListViewWithHeader *RoundRadiatorsList = nullptr;
    QAction *AddRadiatorAction = nullptr;
    QAction *ModifyRadiatorAction = nullptr;
    QAction *MoveUpRadiatorAction = nullptr;
    QAction *MoveDownRadiatorAction = nullptr;
    QAction *DeleteRadiatorAction = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QLabel *RadiatorFamily = nullptr;
    QLabel *RadiatorType = nullptr;
    QToolButton *ModifyRadiatorType = nullptr;
    QLineEdit *CorrectionFactor = nullptr;
    QLabel *TubeCoolingInfo = nullptr;
    QToolButton *ModifyTubeCooling = nullptr;
    QLabel *StreamFactor = nullptr;
    QLabel *kv = nullptr;
    QLabel *ConnectionInfo = nullptr;
    QToolButton *ModifyConnection = nullptr;
    QTreeWidget *RoomsTreeView = nullptr;
    TListViewWithHeader *RoomsList = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    THydraulicPage *HydraulicControls = nullptr;
    THydraulicDialogPage *Hydraulics = nullptr;

    void reject() override;
    void done(int result) override;

private:
    int SelectedRadiator() const;
    void SelectRadiator(int index);
    bool UserDefinedMedium() const;
    void Calculate();

    std::unique_ptr<Ui::TOneTubeRoundModifyForm> m_ui;
    OneTubeRound &m_round;
    bool m_ready = false;
    // The group chosen in the tree and the one whose rooms the list shows;
    // -2 for none (-1 is the top of the room groups).
    qint32 m_groupID = -2;
    QString m_groupText;
    qint32 m_listGroupID = -2;
};

// The round's dialog on the round the item dialog hands it; true after OK.
bool RunOneTubeRoundModifyForm(QWidget *owner, OneTubeRound &round);
