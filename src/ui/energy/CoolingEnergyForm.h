#pragma once

#include "EnergySystemForm.h"

#include "energy/systems/AirCanal.h"

#include <memory>

class QMenu;
class TCoolingEnergyItem;
namespace Ui {
class TCoolingEnergyForm;
}

// The cooling system's dialog: the net need and hours, the coolers, the
// ducts, the fan and the loss factors of both rule sets.
class TCoolingEnergyForm : public TEnergySystemForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 253;

    TCoolingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float coolingDays,
                       float nettoEnergy, TCoolingEnergyItem &item, int position, const ProjectContext &context);
    ~TCoolingEnergyForm() override;

    void UpdateControls(bool checks = true) override;
    void UpdateResults() override;
    // A duct of the list into the editor.
    void LoadAirCanal(int row);
    void CalculatedNettoEnergyDblClick();
    void OKButtonClick() override;

    TAirCanal EditedDuct;

protected:
    TEnergyItem &System() override;
    void Read() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TCoolingEnergyForm> m_ui;
    float m_nettoEnergy;
    TCoolingEnergyItem &m_item;
    std::unique_ptr<TStokerEditor> m_coolers;
    std::unique_ptr<TDuctEditor> m_ducts;
    TLossChoice m_fsz, m_cH, m_eszab;
    QMenu *m_fanMenu = nullptr;
};
