#pragma once

#include "RoomBulkChangeForm.h"
#include "model/rooms/RoomBulkChangeRecords.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace Ui {
class TChangeTempForm;
class TRotateRoomsForm;
class TChangeFiltrationForm;
class TChangeBuildingReferenceForm;
} // namespace Ui

// The consistency checker's pass over the circuits after room temperatures
// or filtration changed: the floor-heating circuits and one-pipe rounds are
// recalculated and stored with the rooms' new values.
void RecalculateRoomCircuits();

// "Hőmérsékletek cseréje": winter and summer design temperatures and the
// heating and cooling switches of the chosen rooms. An empty field keeps the
// rooms' value.
class TChangeTempForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TChangeTempForm(QWidget *owner);
    ~TChangeTempForm() override;

    QComboBox *OutWinter;
    QLineEdit *InWinter;
    QComboBox *AirWinter;
    QCheckBox *ToHeated;
    QCheckBox *ToNotHeated;
    QLineEdit *InSummer;
    QComboBox *AirSummer;
    QCheckBox *ToCooled;
    QCheckBox *ToNotCooled;

    // The change the last OK read.
    RoomTemperatureChange Change;

    void ToHeatedClick();
    void OKClick();

private:
    // The change flags and values from the controls; raises on a number
    // that does not read.
    void ReadInput();
    // A combo box of the outside temperature or a number: false when empty.
    bool ReadTemperatureCombo(QComboBox *combo, bool &variable, float &kept);

    std::unique_ptr<Ui::TChangeTempForm> m_ui;
};

// "Helyiségek forgatása, tükrözése": turns the oriented boundaries of the
// chosen rooms by an angle, or mirrors them about an axis.
class TRotateRoomsForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TRotateRoomsForm(QWidget *owner);
    ~TRotateRoomsForm() override;

    QRadioButton *RotateButton;
    QRadioButton *ReflectButton;
    QLineEdit *RotationDegree;
    QLineEdit *ReflectionDegree;

    RoomRotation Rotation;

    void ButtonClicked();
    void OKClick();

private:
    std::unique_ptr<Ui::TRotateRoomsForm> m_ui;
};

// "Téli filtráció cseréje": the winter filtration of the chosen rooms; a
// value of another calculation mode than a room's own does not reach it.
class TChangeFiltrationForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TChangeFiltrationForm(QWidget *owner);
    ~TChangeFiltrationForm() override;

    QRadioButton *DontChangeButton;
    QRadioButton *AirChangeRadioButton;
    QRadioButton *PortionRadioButton;
    QRadioButton *VolumeRadioButton;
    QRadioButton *PowerRadioButton;
    QComboBox *AiringSystemName;
    QComboBox *AirTemp;
    QLineEdit *NumOfMens;
    QLineEdit *Portion;
    QLineEdit *AirChangeFact;
    QLineEdit *AirVolume;
    QLineEdit *FiltPower;
    QCheckBox *PlusInfiltrationOn;
    QCheckBox *PlusInfiltrationOff;
    QLineEdit *PlusAirChangeFact;

    RoomFiltrationChange Change;

    void OKClick();

private:
    void ReadInput();

    std::unique_ptr<Ui::TChangeFiltrationForm> m_ui;
    float m_keptAirTemp = 0;
};

// "Helyiségek átsorolása más épületbe, légtechnikai rendszerbe": moves the
// chosen rooms into another building; the buildings they leave and the one
// they join are recalculated, each once.
class TChangeBuildingReferenceForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TChangeBuildingReferenceForm(QWidget *owner);
    ~TChangeBuildingReferenceForm() override;

    QComboBox *BuildingsList;

    void OKClick();

private:
    std::unique_ptr<Ui::TChangeBuildingReferenceForm> m_ui;
    QList<qint32> m_buildingIDs;
};

class TRoomMakro;
class QTableWidget;
namespace Ui {
class TChangeRoomByMakroForm;
}

// "Helyiségek kitöltése makróval": applies a room template of the project to
// the chosen rooms, each for its own floor area; the template's gain values
// may be adjusted in the grid first.
class TChangeRoomByMakroForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TChangeRoomByMakroForm(QWidget *owner);
    ~TChangeRoomByMakroForm() override;

    QComboBox *MakroList;
    QPushButton *okButton;
    QTableWidget *InsidePowers;
    QCheckBox *HeatingTemp;
    QCheckBox *CoolingTemp;
    QCheckBox *Filtration;
    QLabel *FiltrationParamDim;
    QLabel *FiltrationLabel;
    QLineEdit *FiltrationSpecificValue;
    QLabel *FiltrationDim;

    // The template chosen, as loaded and then adjusted by the controls.
    std::unique_ptr<TRoomMakro> Makro;

    void MakroListChange();
    void FiltrationClick();
    void okButtonClick();

private:
    // The boxes and the grid back into the template; false (silently) on a
    // value that does not read.
    bool ReadInput();

    std::unique_ptr<Ui::TChangeRoomByMakroForm> m_ui;
};
