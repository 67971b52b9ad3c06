// The build's tool that turns the readable sources under resources/ and
// samples/ into the files the program starts with.
//
//   kv_makestarter container <kind> <source.xml> <out> [climate folder [devices.kxd]]   kind 0, 1 or 2
//   kv_makestarter devices <out.kxd> [catalogue.xml ...]
//   kv_makestarter picture <source.svg> <out.jpg>

#include "StarterDatabases.h"

#include "core/BuiltinLanguage.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "core/Languages.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "climate/ClimateContext.h"
#include "model/buildings/BuildingRegistration.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/DeviceDBStore.h"
#include "core/ProgramState.h"

#include <QFileInfo>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int Fail(const QString &text)
{
    std::fprintf(stderr, "kv_makestarter: %s\n", qPrintable(text));
    return 1;
}

int Picture(const QString &source, const QString &target)
{
    QSvgRenderer svg(source);
    if (!svg.isValid())
        return Fail(QStringLiteral("not a picture: ") + source);
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!image.save(target, nullptr, 92))
        return Fail(QStringLiteral("cannot write ") + target);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pictures need a window system's fonts, never its screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("picture"))
        return Picture(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("devices")) {
        QString error;
        return BuildEmptyDeviceDatabase(args[1], &error) ? 0 : Fail(error);
    }
    if (args.size() > 2 && args[0] == QLatin1String("devices")) {
        EnsureBuiltinLanguage(Languages());
        const StarterBuildResult result = BuildDeviceDatabase(args[1], args.mid(2));
        for (const QString &note : result.Notes)
            std::fprintf(stderr, "kv_makestarter: %s\n", qPrintable(note));
        for (const QString &problem : result.Problems)
            Fail(problem);
        return result.Ok ? 0 : 1;
    }
    if (args.size() < 4 || args.size() > 6 || args[0] != QLatin1String("container"))
        return Fail(QStringLiteral("usage: container <kind> <source.xml> <out> [climate folder [devices.kxd]] | devices <out> [catalogues] | picture <svg> <jpg>"));
    // With the built-in climate the rooms get their solar-gain sums.
    if (args.size() >= 5) {
        InstallBuiltinClimate(args[4]);
        UseProgramClimateForRoomSolarSums();
    }
    // With the device database the rooms' radiators calculate from its
    // catalogue.
    if (args.size() == 6) {
        const QFileInfo devices(args[5]);
        if (!devices.isFile())
            return Fail(QStringLiteral("no device database: ") + args[5]);
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(
            nullptr, devices.absolutePath() + QLatin1Char('/'), devices.fileName());
        Program().DeviceDatabase->ClearCaches();
    }

    EnsureBuiltinLanguage(Languages());
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterEnergySystemKinds();
    RegisterHydraulicNetwork();
    InstallProjektDataWriter();
    InstallProjektOptionsWriters();
    // The sample's zones and certification unit are records of the zone layer.
    InstallBuildingZoneBridge();
    const StarterBuildResult result =
        BuildContainerFromXml(args[2], args[3], qint16(args[1].toInt()), PrepareStarterItem);
    for (const QString &note : result.Notes)
        std::fprintf(stderr, "kv_makestarter: %s: %s\n", qPrintable(args[2]), qPrintable(note));
    for (const QString &problem : result.Problems)
        Fail(problem);
    if (!result.Ok)
        return 1;
    std::printf("%s: %d items\n", qPrintable(args[3]), result.Items);
    return 0;
}
