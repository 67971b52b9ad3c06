#pragma once

// The sample house opened for its certificates: the item kinds, the zone
// records, the built-in climate and the program's own languages and
// templates, with the printing options' defaults and no header switches.

#include "support/PrintedNumbers.h"
#include "support/ReportTestSupport.h"
#include "support/SampleProject.h"

#include "energy/reports/CertificateReportMaker.h"

#include "climate/ClimateContext.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingsTable.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/PanelDiagram.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/CodePage.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QFileInfo>
#include <QImage>

#include <memory>

class CertificateFixture : public ReportTest {
protected:
    CertificateFixture()
    {
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterEnergySystemKinds();
        RegisterHydraulicNetwork();
        InstallProjektDataWriter();
        InstallProjektOptionsWriters();
        InstallBuildingZoneBridge();
        UseProgramClimateForRoomSolarSums();
        // The structures' diagrams are drawn by the window layer; a grey
        // picture of the size asked for stands in for them.
        RegisterPanelDiagramPainter([](Panel &, int width, int height, bool) {
            QImage picture(width * 2, height * 2, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            return PngBytes(picture);
        });
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        Program().ProjektOptions = &options;
        PrintingOptions().PrintingFlagsDeclaration = false;
        CurrentPrintSettings().WithGroupNames = false;
        projektData.ConstructionName = QStringLiteral("Családi ház");
        projektData.ConstructionCity = QStringLiteral("Minta");
    }
    ~CertificateFixture() override
    {
        Program().ProjektOptions = nullptr;
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
    }

    // The sample (or another project of one building) opened and its
    // building loaded (rooms collected), with the built-in climate or,
    // without climate, a folder that holds none.
    bool OpenHouse(bool climate = true, const QString &source = {})
    {
        if (!(source.isEmpty() ? sample.Open() : sample.Open(source)))
            return false;
        InstallBuiltinClimate(climate ? QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath()
                                      : sample.Folder.path());
        house = std::make_unique<Building>(&options, &programOptions);
        const Reference &ref = sample.Buildings[0];
        if (!sample.Project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            return false;
        house->SetNameAndID(ref.Name, sample.Project->CurrentItemID());
        if (!house->LoadFromRecord(*sample.Project))
            return false;
        house->CollectRooms(*sample.Project);
        buildings = std::make_unique<BuildingsTable>(ProjectContext{sample.Project.get(), &options, &programOptions});
        return true;
    }
    CertificateReportRequest Request(bool unit)
    {
        CertificateReportRequest request;
        request.WorkBuilding = house.get();
        request.Buildings = buildings.get();
        request.SelectedStructures = BoundingStructures(*house, *sample.Project, &options);
        request.Container = sample.Project.get();
        request.Margins = {20, 20, 15, 20};
        request.Unit = unit ? ETZoneRecord(*house, 0) : nullptr;
        request.ProjektData = &projektData;
        request.Keywords = QStringLiteral("1234 Minta, Fő utca 1.");
        return request;
    }
    // The PDF's text through pdftotext (empty when it is not installed).
    QString PdfText(TBReport &report, const QString &name, QByteArray *pdf = nullptr)
    {
        const QString file = sample.Folder.filePath(name);
        EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        if (pdf) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                *pdf = f.readAll();
        }
        QByteArray out;
        if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &out))
            return {};
        const QString text = QString::fromUtf8(out);
        // Every certificate: the numbers in its language's form.
        ExpectTheDocumentLanguagesSeparator(text);
        return text;
    }
    static QString Rtf(TBReport &report) { return CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr)); }

    TProjektOptions options{CurrentProjektOptionsDefaults()};
    TProjektData projektData;
    SampleProject sample;
    std::unique_ptr<Building> house;
    std::unique_ptr<BuildingsTable> buildings;
};
