/*
 * Sets up a project whose radiators come from a loaded catalogue, so the rule dialogs can look up
 * real panel types. SetUp redirects the settings and fills a device database in the test's own
 * directory. AddRadiatorRooms then stores calculated rooms, and RadiatorOf reads them back from
 * the project, so a test compares what was stored and not what a dialog still holds. Tests call
 * AddRadiatorRooms themselves when they need rooms.
 */
#pragma once

#include "ui/rooms/bulk/RoomBulkFormsFixture.h"

#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "platform/Registry.h"
#include "storage/DeviceDBStore.h"

#include <memory>

namespace {

const QString PanelFamily = QString::fromUtf8("Lapradiátor acél");

// The room fixture with the starter catalogue's radiators: rooms whose
// radiators are steel panels of the catalogue at 70/55 °C.
class RuleFormsTest : public RoomBulkFormsTest {
protected:
    void SetUp() override
    {
        // Comes before the steps below, so settings they touch land in the temporary folder.
        TRegistry::SetBaseFolder(settings.path());
        ASSERT_TRUE(SelectEnglishUserInterface());
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        RegisterEmitters();
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    }
    void TearDown() override { TRegistry::SetBaseFolder(QString()); }

    // The type text carries the sizes: "11/600/1000" splits into 11, height 600 and length 1000.
    // SetData takes the length first, hence part 2 before part 1. A missing part would give 0.
    static Radiator Panel(const QString &name, const QString &type, float power)
    {
        Radiator r;
        r.Name = name;
        const QStringList parts = type.split(QLatin1Char('/'));
        r.SetData(PanelFamily, type, 1.0f, power, 70, 55, qint16(parts.value(2).toInt()), qint16(parts.value(1).toInt()),
                  100);
        return r;
    }
    // Iroda 1: "1" 11/600/1000 and "2" 22/300/1000; Iroda 2: "1"
    // 11/600/800; Szoba 1 upstairs: "1" 11/600/600.
    void AddRadiatorRooms()
    {
        // Each is calculated before it is stored, as the room dialog does:
        // its heat load and its radiators' outputs at 70/55 °C.
        const auto add = [this](qint32 group, const QString &name, Room room) {
            room.Calculate(Program().ProjektOptions);
            AddRoom(group, name, std::move(room));
        };
        Room one = WallRoom();
        one.Radiators = {Panel(QStringLiteral("1"), QStringLiteral("11/600/1000"), 700),
                         Panel(QStringLiteral("2"), QStringLiteral("22/300/1000"), 700)};
        add(ground, QStringLiteral("Iroda 1"), one);
        Room two = WallRoom();
        two.Radiators = {Panel(QStringLiteral("1"), QStringLiteral("11/600/800"), 560)};
        add(ground, QStringLiteral("Iroda 2"), two);
        Room three = WallRoom();
        three.Radiators = {Panel(QStringLiteral("1"), QStringLiteral("11/600/600"), 420)};
        add(upper, QStringLiteral("Szoba 1"), three);
    }
    const Radiator RadiatorOf(qint32 group, const QString &room, int index = 0)
    {
        // Loaded afresh on each call. An index past the end gives a default Radiator, so a wrong
        // count fails a comparison instead of reading out of range.
        const Room loaded = LoadRoom(group, room);
        return size_t(index) < loaded.Radiators.size() ? loaded.Radiators[size_t(index)] : Radiator();
    }
    static float Forward(const Radiator &r) { return r.GetHydraulic().Modes[0].Medium.ForwardTemperature; }
    static float Backward(const Radiator &r) { return r.GetHydraulic().Modes[0].Medium.BackwardTemperature; }

    // TearDown resets the registry's base folder before this directory is deleted with the
    // fixture.
    QTemporaryDir settings;
};

} // namespace
