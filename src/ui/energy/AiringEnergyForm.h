#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"
#include "energy/systems/AirCanal.h"
#include "energy/systems/EnergyItem.h"

#include <memory>

class EnergyBuilding;
class QLineEdit;
class QMenu;
class TAiringEnergyItem;
namespace Ui {
class TAiringEnergyForm;
}

// The ventilation (air-handling) system's dialog: the served part, the air
// flows and operation of both rule sets with heat recovery, air heating and
// cooling, frost-protection or soil-collector preheating, the air heaters
// and coolers, the ducts, the fan and the matching loss. It edits the copy
// it is given and recalculates it for the building after every change.
class TAiringEnergyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 255;

    TAiringEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, TAiringEnergyItem &item,
                      int position, const ProjectContext &context);
    ~TAiringEnergyForm() override;

    void ValueChanged();
    void UpdateControls(bool checks = true);
    void UpdateResults();
    void AirCanalInputRead();
    void AddAirCanalClick();
    void LoadAirCanal(int row);
    void OKButtonClick();
    void reject() override;

    TAirCanal EditedDuct;

private:
    void Read();
    void ReadAirData2006();
    void ReadAirData2023();
    double LookupArea() const;
    void FillAirCanalsList();
    void ShowDuct();
    bool AirHeatingUsed() const;
    std::unique_ptr<Ui::TAiringEnergyForm> m_ui;
    const EnergyBuilding &m_building;
    float m_defaultArea;
    TAiringEnergyItem &m_item;
    ProjectContext m_context;
    std::unique_ptr<TStokerEditor> m_heaters;
    std::unique_ptr<TStokerEditor> m_coolers;
    TLossChoice m_fsz;
    QMenu *m_fanMenu = nullptr;
    bool m_ready = false;
    bool m_reading = false;
};
