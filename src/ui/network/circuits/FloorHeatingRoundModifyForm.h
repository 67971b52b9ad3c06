#pragma once

#include "app/dialogs/KVDialog.h"

#include "hydraulics/network/HydraulicCalc.h"

#include <memory>

class FloorHeatingField;
class FloorHeatingRound;
class FloorHeatingRoundField;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TListViewWithHeader;
class THydraulicDialogPage;
class THydraulicPage;
namespace Ui {
class TFloorHeatingRoundModifyForm;
}

// One floor-heating circuit: which room fields it feeds and how much of
// each, in which order, how its mass flow is given, how it is laid, its
// medium, and on the second page its hydraulic data. Every change
// recalculates the circuit and shows the results at once. It edits the
// circuit it is given (the caller's copy); the caller stores it after OK.
class TFloorHeatingRoundModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 163;

    TFloorHeatingRoundModifyForm(QWidget *owner, FloorHeatingRound &round);
    ~TFloorHeatingRoundModifyForm() override;

    void OKClick();
    void ValueChanged();
    void MediumTypeChange() { ValueChanged(); }
    void RoomsTreeViewChange();
    void RoomFieldsListDblClick();
    void ModifyFieldActionExecute();
    void DeleteFieldActionExecute();
    void MoveUpFieldActionExecute();
    void MoveDownFieldActionExecute();
    void RecalcFieldsActionExecute();
    void ViewOnlyNotUsedClick();
    void PageControl1Change(int index);
    void TemperaturePressurelossDiagramButtonClick();

    // The controls into the circuit; false with the reason in the status
    // line (and the focus on the field) for a value that does not read.
    bool ReadControls(bool withChecks);
    // Recalculates; an error goes to the status line. True when it ran.
    bool Calculate();
    void UpdateView(bool fullRebuild);
    void FillRoomFieldsList();
    void UpdateActions();
    // The selected circuit field's index; -1 for none or the sum row.
    int SelectedFieldIndex() const;
    // Whether the dialog stored rooms (split fields, medium temperatures,
    // area corrections) while it was open.
    bool RoomsChanged() const { return m_roomsChanged; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *FieldsPage = nullptr;
    QWidget *HydraulicsPage = nullptr;
    QTreeWidget *RoomsTreeView = nullptr;
    TListViewWithHeader *RoomFieldsList = nullptr;
    TListViewWithHeader *RoundFieldsList = nullptr;
    QCheckBox *ViewOnlyNotUsed = nullptr;
    QLineEdit *ForwardTemperature = nullptr;
    QLineEdit *CoolingForwardTemperature = nullptr;
    QLineEdit *BackwardTemperature = nullptr;
    QLineEdit *CoolingBackwardTemperature = nullptr;
    QLineEdit *Volume = nullptr;
    QLineEdit *CoolingVolume = nullptr;
    QRadioButton *DefinedTemperature = nullptr;
    QRadioButton *DefinedVolume = nullptr;
    QRadioButton *DefinedRegisterVolume = nullptr;
    QLineEdit *OneRegisterVolume = nullptr;
    QRadioButton *BifilarMode = nullptr;
    QRadioButton *SerialMode = nullptr;
    QGroupBox *MediumGroup = nullptr;
    QComboBox *MediumType = nullptr;
    QLineEdit *Ro = nullptr;
    QLineEdit *CoolingRo = nullptr;
    QLineEdit *Nu = nullptr;
    QLineEdit *CoolingNu = nullptr;
    QLineEdit *SpecificHeat = nullptr;
    QLineEdit *CoolingSpecificHeat = nullptr;
    QLabel *DifferentTemperaturesWarning = nullptr;
    QLabel *StatusBar = nullptr;
    QRadioButton *ByHeating = nullptr;
    QRadioButton *ByCooling = nullptr;
    QPushButton *TemperaturePressurelossDiagramButton = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QAction *AddFieldAction = nullptr;
    QAction *ModifyFieldAction = nullptr;
    QAction *MoveUpFieldAction = nullptr;
    QAction *MoveDownFieldAction = nullptr;
    QAction *DeleteFieldAction = nullptr;
    QAction *RecalcFieldsAction = nullptr;
    THydraulicPage *HydraulicControls = nullptr;
    QLabel *Registerdp = nullptr;
    THydraulicDialogPage *Hydraulics = nullptr;

    void reject() override;
    void done(int result) override;
    const FloorHeatingRound &Round() const { return m_round; }

private:
    void UpdateHydraulicPage();
    void RegisterUsage();
    void RefreshRoomTree();
    void SelectRow(int row);
    bool UserDefinedMedium() const;

    std::unique_ptr<Ui::TFloorHeatingRoundModifyForm> m_ui;
    FloorHeatingRound &m_round;
    HydraulicCalcContext m_context;
    qint32 m_roomID;
    bool m_networkOpen = false;
    bool m_initialised = false;
    bool m_roomsChanged = false;
};

// The circuit-field operations of the dialog; each opens the field area or
// panel dialog. InitFromRoomField starts a new circuit field on the room
// field's free part; Edit changes an existing one (false without its room
// field; with adjustRooms it may fit the room field to the panels, and says
// so in roomChanged); SetupFromTables works the area and registers out of the panel
// count; AdjustRoomFieldArea fits a wall-heating room field to its panels,
// and says whether it changed a room.
bool InitRoundFieldFromRoomField(FloorHeatingRoundField &field, QWidget *owner, qint32 roomID,
                                 const QString &roomName, const FloorHeatingField &roomField, float freeArea);
bool EditRoundField(FloorHeatingRoundField &field, QWidget *owner, float freeArea, bool adjustRooms,
                    bool &roomChanged);
bool SetupRoundFieldFromTables(FloorHeatingRoundField &field, const FloorHeatingField &roomField);
bool AdjustRoomFieldArea(FloorHeatingRoundField &field, QWidget *owner, double available);

// The circuit's dialog on the caller's copy; true after OK. A cancelled
// dialog that stored rooms takes those stores back when it holds the only
// changes of the open change session.
bool RunFloorHeatingRoundModifyForm(QWidget *owner, FloorHeatingRound &round);
