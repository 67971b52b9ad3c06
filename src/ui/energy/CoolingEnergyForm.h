#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"
#include "energy/systems/AirCanal.h"
#include "energy/systems/EnergyItem.h"

#include <memory>

class EnergyBuilding;
class QMenu;
class TCoolingEnergyItem;
namespace Ui {
class TCoolingEnergyForm;
}

// The cooling system's dialog: the net need and hours, the coolers, the
// ducts, the fan and the loss factors of both rule sets. It edits the copy it
// is given and recalculates it after every change.
class TCoolingEnergyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 253;

    TCoolingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float coolingDays,
                       float nettoEnergy, TCoolingEnergyItem &item, int position, const ProjectContext &context);
    ~TCoolingEnergyForm() override;

    void ValueChanged();
    void UpdateControls(bool checks = true);
    void UpdateResults();
    void AirCanalInputRead();
    void AddAirCanalClick();
    // A duct of the list into the editor.
    void LoadAirCanal(int row);
    void CalculatedNettoEnergyDblClick();
    void OKButtonClick();
    void reject() override;

    TAirCanal EditedDuct;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Read();
    double LookupArea() const;
    void FillAirCanalsList();
    std::unique_ptr<Ui::TCoolingEnergyForm> m_ui;
    const EnergyBuilding &m_building;
    float m_defaultArea, m_nettoEnergy;
    TCoolingEnergyItem &m_item;
    ProjectContext m_context;
    std::unique_ptr<TStokerEditor> m_coolers;
    TLossChoice m_fsz, m_cH, m_eszab;
    QMenu *m_fanMenu = nullptr;
    bool m_ready = false;
};
