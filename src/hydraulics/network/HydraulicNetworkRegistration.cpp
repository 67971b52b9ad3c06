#include "HydraulicNetworkRegistration.h"

#include "Consumer.h"
#include "ExpansionTank.h"
#include "HeatChanger.h"
#include "HydraulicReport.h"
#include "Network.h"
#include "NetworkMedium.h"
#include "NormalPoint.h"
#include "NormalSection.h"
#include "PressureDifference.h"
#include "PressureLimiter.h"

#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "model/rooms/RoomEmitters.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"

void RegisterHydraulicNetwork()
{
    RegisterMediumReportTexts();
    RegisterHydraulicReportTexts();
    RegisterConsumerReportTexts();
    RegisterHeatChangerReportTexts();
    RegisterExpansionTankReportTexts();
    RegisterNetworkReportTexts();
    InstallCatalogueMediumLookup();
    // A room's radiator read from XML keeps its hydraulic element; storing it
    // needs the element's stored form.
    SetRadiatorHydraulicFromXml([](const QByteArray &element) {
        XmlDocument document;
        THydraulic hydraulic;
        MyMemoryStream stream;
        if (!document.Parse(element) || !hydraulic.ReadXML(document.DocumentElement()) ||
            !hydraulic.WriteToStream(stream))
            return QByteArray();
        return stream.Data();
    });
    RegisterDBItemKind(FactoryType::Consumer, [] { return new TConsumer(CurrentProjectContext().ProjektOptions); });
    RegisterDBItemKind(FactoryType::HeatChanger,
                       [] { return new THeatChanger(CurrentProjectContext().ProjektOptions); });

    RegisterNormalSectionReportTexts();
    RegisterNormalPointReportTexts();
    RegisterPressureLimiterReportTexts();
    RegisterPressureDifferenceReportTexts();
    RegisterDBItemKind(FactoryType::NormalSection,
                       [] { return new TNormalSection(CurrentProjectContext().ProjektOptions); });
    RegisterDBItemKind(FactoryType::NormalPoint, [] { return new TNormalPoint; });
    RegisterDBItemKind(FactoryType::PressureLimiter, [] { return new TPressureLimiter; });
    RegisterDBItemKind(FactoryType::PressureDifference, [] { return new TPressureDifference; });
}
