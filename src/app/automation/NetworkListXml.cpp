/*
 * Moves the project's network list between storage and XML through one shared object that keeps no
 * data, turning each failed load, parse or save into an exception.
 */
#include "NetworkListXml.h"

#include "ProjectXml.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "hydraulics/network/Network.h"
#include "storage/DataModuleForm.h"

namespace {

class NetworkListXml : public ProjectNetworkXml {
public:
    void WriteNetworks(TDataModuleForm &project, XmlNode root) override
    {
        // Loaded in full first, so a failed load throws before root gets any element.
        std::vector<TNetwork> list;
        if (!TNetwork::LoadList(project, list))
            throw Exception(Tr(QStringLiteral("IDS_NETWORKLISTUNREADABLE")));
        for (const TNetwork &network : list)
            network.WriteXML(root);
    }
    void ReplaceNetworks(TDataModuleForm &project, const QList<XmlNode> &networks) override
    {
        // Every node is parsed before SaveList runs, so one unreadable network leaves the stored
        // list untouched; no nodes at all saves an empty list.
        std::vector<TNetwork> list;
        for (const XmlNode &node : networks) {
            TNetwork network;
            if (!network.ReadXML(node))
                throw Exception(Tr(QStringLiteral("IDS_NETWORKLISTUNREADABLE")));
            list.push_back(std::move(network));
        }
        QString reason;
        if (!TNetwork::SaveList(project, list, &reason))
            throw Exception(Tr(QStringLiteral("IDS_NETWORKLISTUNWRITABLE")) + QLatin1Char(' ') + reason);
    }
};

} // namespace

ProjectNetworkXml &ProjectNetworkListXml()
{
    // Built on the first call and shared afterwards; callers must not delete it.
    static NetworkListXml xml;
    return xml;
}
