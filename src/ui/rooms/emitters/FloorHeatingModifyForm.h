#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>
#include <utility>
#include <vector>

class FloorHeatingField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace Ui {
class TFloorHeatingModifyForm;
}

// One floor- or wall-heating field of a room in its own dialog: the system,
// the covering and its resistance, the pipe distance, the area or the panels,
// the zone, the other side, the modes with their medium temperatures and
// limits, and the heat-demand correction; the field's results follow every
// change. The dialog writes into the field it is given while it runs;
// callers hand it a copy (ModifyFloorHeatingField).
class TFloorHeatingModifyForm : public TKVDialog {
    Q_OBJECT
public:
    TFloorHeatingModifyForm(QWidget *owner, float coolingRoomTemperature, float heatingRoomTemperature,
                            FloorHeatingField &field);
    ~TFloorHeatingModifyForm() override;

    // Fills the controls that depend on the chosen system.
    void LoadType();
    // Copies every control into the field; false, with the focus on the
    // faulty edit, for a value that does not read or a mode whose forward
    // and return temperatures are equal (with its message).
    // A covering or spacing the system gives no data for is refused: its
    // range turns red, and with tell a message says what the system gives
    // data for (OK tells; a change shows the red range, so that leaving the
    // edit for OK does not tell it twice).
    bool ReadControls(bool tell = true);
    void ShowResults();
    void ValueChange();
    void DistancesChange();
    void SurfaceTypesChange();
    void TypeChange();
    void OKClick();
    // Opens the system's home page; false when it has none that may open.
    bool HTMLButtonClick();

    QComboBox *Type = nullptr;
    QComboBox *SurfaceTypes = nullptr;
    QLineEdit *R = nullptr;
    QLabel *RLimits = nullptr;
    QComboBox *Distances = nullptr;
    QLineEdit *A = nullptr;
    QComboBox *PanelSize = nullptr;
    QLineEdit *NumOfTables = nullptr;
    QComboBox *ZoneTypes = nullptr;
    QLineEdit *OversideTemperature = nullptr;
    QLineEdit *Oversidek = nullptr;
    QCheckBox *Heating = nullptr;
    QLineEdit *ForwardTemperature = nullptr;
    QLineEdit *BackwardTemperature = nullptr;
    QCheckBox *Cooling = nullptr;
    QLineEdit *CoolingForwardTemperature = nullptr;
    QLineEdit *CoolingBackwardTemperature = nullptr;
    QLineEdit *CoolingOversideTemperature = nullptr;
    QCheckBox *HasTempLimit = nullptr;
    QLineEdit *tfLimit = nullptr;
    QLineEdit *CoolingtfLimit = nullptr;
    QCheckBox *HeatingCorrection = nullptr;
    QLabel *RoomTemperature = nullptr;
    QLabel *Length = nullptr;
    QLabel *SurfaceTemperature = nullptr;
    QLabel *q = nullptr;
    QLabel *Power = nullptr;
    QLabel *OversidePower = nullptr;
    QLabel *PowerSum = nullptr;
    QLabel *HeatingCorrectionPower = nullptr;
    QToolButton *HTMLButton = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

private:
    void Recalculate();

    std::unique_ptr<Ui::TFloorHeatingModifyForm> m_ui;
    FloorHeatingField &m_field;
    float m_heatingRoomTemperature;
    float m_coolingRoomTemperature;
    bool m_initialised = false;
    bool m_panelMode = false;
    // Panel mode: the table sizes behind the PanelSize entries.
    std::vector<std::pair<float, float>> m_panelSizes;
};

// Edits a copy of the field in the dialog placed as stored; the field takes
// the copy over only after OK.
bool ModifyFloorHeatingField(FloorHeatingField &field, float heatingRoomTemperature, float coolingRoomTemperature,
                             QWidget *owner);
