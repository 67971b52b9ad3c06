#pragma once

#include "EnergySystemForm.h"

#include "energy/systems/AirCanal.h"

#include <memory>

class QLineEdit;
class QMenu;
class TAiringEnergyItem;
namespace Ui {
class TAiringEnergyForm;
}

// The ventilation (air-handling) system's dialog: the served part, the air
// flows and operation of both rule sets with heat recovery, air heating and
// cooling, frost-protection or soil-collector preheating, the air heaters
// and coolers, the ducts, the fan and the matching loss.
class TAiringEnergyForm : public TEnergySystemForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 255;

    TAiringEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, TAiringEnergyItem &item,
                      int position, const ProjectContext &context);
    ~TAiringEnergyForm() override;

    void UpdateControls(bool checks = true) override;
    void UpdateResults() override;
    // A duct of the list into the editor.
    void LoadAirCanal(int row);
    void OKButtonClick() override;

    TAirCanal EditedDuct;

protected:
    TEnergyItem &System() override;
    void Read() override;

private:
    void ReadAirData2006();
    void ReadAirData2023();
    bool AirHeatingUsed() const;
    std::unique_ptr<Ui::TAiringEnergyForm> m_ui;
    TAiringEnergyItem &m_item;
    std::unique_ptr<TStokerEditor> m_heaters;
    std::unique_ptr<TStokerEditor> m_coolers;
    std::unique_ptr<TDuctEditor> m_ducts;
    TLossChoice m_fsz;
    QMenu *m_fanMenu = nullptr;
};
