/*
 * Adapts two sets of page widgets, for radiators and for surface heating, to the room dialog's
 * section interface. Each section builds its pages on the host's edited room, routes their refresh
 * and status callbacks to the host and hands the page contents over to be placed. Fill and Refresh
 * then bring the list and the demand figures into line with the room. RegisterRoomEmitterSections
 * ties each section to a name through a factory that takes the host.
 */
#include "RoomEmitterSections.h"

#include "RoomFloorHeatingPages.h"
#include "RoomRadiatorPages.h"

#include "model/rooms/Room.h"
#include "ui/rooms/dialog/RoomDialogPage.h"

namespace {

// The radiator pages in the room dialog: the room's radiators above, the
// catalogue chooser below.
class RoomRadiatorSection : public RoomDialogSection {
public:
    explicit RoomRadiatorSection(RoomDialogHost &host)
        : m_host(host), m_pages(std::make_unique<TRoomRadiatorPages>(host.EditedRoom()))
    {
        // The callbacks keep a reference to the host, so the host has to outlive the pages that
        // may call them.
        m_pages->RefreshResults = [&host](bool rebuild) { host.RefreshResults(rebuild); };
        m_pages->ShowStatus = [&host](const QString &text) { host.SetStatus(text); };
        // The frame's pages carry the page names; the placed contents are
        // named after them so that every name stays unique in the dialog.
        m_pages->RadiatorsPage->setObjectName(QStringLiteral("RadiatorsPageContent"));
        m_pages->RadiatorChoosePage->setObjectName(QStringLiteral("RadiatorChoosePageContent"));
        host.PlacePage(QStringLiteral("RadiatorsPage"), m_pages->RadiatorsPage);
        host.PlacePage(QStringLiteral("RadiatorChoosePage"), m_pages->RadiatorChoosePage);
    }
    void Fill() override { Refresh(true); }
    void Refresh(bool rebuild) override
    {
        // The demand below is worked out anew from the room at each refresh, so a radiator added
        // or removed shows in it at once.
        m_pages->FillRadiatorList(rebuild);
        m_pages->SetPowerRequest(TRoomRadiatorPages::UncoveredHeatingLoad(m_host.EditedRoom()));
    }

private:
    RoomDialogHost &m_host;
    std::unique_ptr<TRoomRadiatorPages> m_pages;
};

// The surface heating and cooling pages: the room's fields above, the
// system chooser below.
class RoomFloorHeatingSection : public RoomDialogSection {
public:
    explicit RoomFloorHeatingSection(RoomDialogHost &host)
        : m_host(host), m_pages(std::make_unique<TRoomFloorHeatingPages>(host.EditedRoom()))
    {
        // With this callback set, the pages' own Refresh calls the host and returns, leaving the
        // demand figures to the host's refresh.
        m_pages->RefreshResults = [&host](bool rebuild) { host.RefreshResults(rebuild); };
        m_pages->ShowStatus = [&host](const QString &text) { host.SetStatus(text); };
        m_pages->FloorHeatingsPage->setObjectName(QStringLiteral("FloorHeatingsPageContent"));
        m_pages->FloorHeatingsChoosePage->setObjectName(QStringLiteral("FloorHeatingsChoosePageContent"));
        host.PlacePage(QStringLiteral("FloorHeatingsPage"), m_pages->FloorHeatingsPage);
        host.PlacePage(QStringLiteral("FloorHeatingsChoosePage"), m_pages->FloorHeatingsChoosePage);
    }
    void Fill() override { Refresh(true); }
    void Refresh(bool rebuild) override
    {
        m_pages->FillFloorHeatingList(rebuild);
        float area = 0, heating = 0, cooling = 0;
        // RoomDemands assigns all three results, so the zeros above are mere initial values.
        TRoomFloorHeatingPages::RoomDemands(m_host.EditedRoom(), area, heating, cooling);
        m_pages->SetDemands(area, heating, cooling);
    }

private:
    RoomDialogHost &m_host;
    std::unique_ptr<TRoomFloorHeatingPages> m_pages;
};

} // namespace

void RegisterRoomEmitterSections()
{
    RegisterRoomDialogSection(QStringLiteral("Radiators"),
                              [](RoomDialogHost &host) { return std::make_unique<RoomRadiatorSection>(host); });
    RegisterRoomDialogSection(QStringLiteral("FloorHeating"),
                              [](RoomDialogHost &host) { return std::make_unique<RoomFloorHeatingSection>(host); });
}
