#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/ProjectContext.h"

#include <memory>

class Building;
class TSelectOnlyZonesFrame;
class TTermicZone;
namespace Ui {
class TThermicZoneForm;
}

// The heat-balance zone dialog, also for the building's heated and cooled
// zones: the name and the covered part, and for a heat-balance zone proper
// its heat-storage class, infiltration of the three states, summer night
// ventilation and intermittent operation. It edits the caller's working
// copy; OK stores the controls and closes only when every rate reads.
class TThermicZoneForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HeatBalanceZoneHelp = 301;
    static constexpr qint32 HeatedOrCooledZoneHelp = 300;
    static constexpr qint32 NightAirChangeHelp = 258;

    // position: the zone's place in the building's list, -1 for a new zone.
    TThermicZoneForm(QWidget *owner, TTermicZone &zone, Building &building, const ProjectContext &context,
                     int position = -1);
    ~TThermicZoneForm() override;

    void LoadControls(bool load);
    bool ApplyControls();
    void OkButtonClick();
    void nWinterButtonClick();
    void SpeedButton1Click();

    TSelectOnlyZonesFrame *Frame() const { return m_frame; }

private:
    std::unique_ptr<Ui::TThermicZoneForm> m_ui;
    TTermicZone &m_zone;
    Building &m_building;
    ProjectContext m_context;
    TSelectOnlyZonesFrame *m_frame = nullptr;
    bool m_ready = false;
};

bool RunThermicZoneForm(QWidget *owner, TTermicZone &zone, Building &building, const ProjectContext &context,
                        int position);
