#include "HydraulicSaldrin.h"

#include "Network.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "storage/SaldrinVersion.h"

#include <vector>

namespace {

// An options file with this holds the heat carrier's properties too.
constexpr qint16 NetworkMediumValues = 8;

} // namespace

void ImportSaldrinNetworkSettings(TStream &stream, qint16 version, TDataModuleForm &project)
{
    std::vector<TNetwork> list;
    // A list that cannot be read has been reported by its reader; the
    // project's networks then stay as they are.
    if (!TNetwork::LoadList(project, list))
        return;
    if (list.empty()) {
        list.emplace_back();
        list.back().Name = Tr(QStringLiteral("IDS_DEFAULTPRIMERNETWORKNAME"));
    }
    TNetwork &network = list.front();
    network.ConnectionPoint[0].Name = QStringLiteral("hk");
    network.ConnectionPoint[1].Name = QStringLiteral("hv");
    TMedium &medium = network.Medium;
    StreamReadFloat(stream, medium.ForwardTemperature);
    StreamReadFloat(stream, medium.BackwardTemperature);
    SkipSaldrinBytes(stream, 4 + 3);
    StreamReadFloat(stream, network.AvailablePressure);
    medium.MediumType.clear();
    if (SaldrinVersionHasFeature(version, NetworkMediumValues)) {
        StreamReadFloat(stream, medium.SpecificHeat);
        StreamReadFloat(stream, medium.Ro);
        StreamReadFloat(stream, medium.Nu);
    }
    ImportSaldrinExpansionTank(network.ExpansionTank, stream, version);
    QString reason;
    if (!TNetwork::SaveList(project, list, &reason))
        throw Exception(Tr(QStringLiteral("IDS_SALDRINNETWORKSNOTSTORED")) + QLatin1Char(' ') + reason);
}
