#include "DeviceDBServer.h"

#include "ItemCaches.h"

#include "core/Exception.h"
#include "core/Messages.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "storage/DeviceDBStore.h"

bool WriteDeviceDBItems(TDeviceDataModuleForm &store, int type, XmlNode parent, bool inResult)
{
    // Every kind has its list, an empty one while it holds no item: a kind
    // without items is empty, not unreadable.
    if (type < 1 || type > 14)
        return false;
    // A store that refused its file lists nothing: it says why, with the
    // file and the offset where its directory failed.
    if (!store.RefusalText().isEmpty())
        throw Exception(store.RefusalText());
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(qint16(type));
    hierarchy.Load(store);
    hierarchy.WriteXML(inResult ? parent.AddChild(QStringLiteral("Result")) : parent);
    // What the list could not give is said beside what it gave: the place
    // of the damage and the items it lacks, by name.
    for (const QString &problem : hierarchy.LoadProblems())
        ShowMessageBox(nullptr, problem, MB_ICONEXCLAMATION | MB_OK, QString());
    return true;
}

bool WriteRadiatorSubtypesXml(const QString &radiator, XmlNode command)
{
    const RadiatorDBItem *item = RadiatorCache().Get(radiator);
    if (!item)
        return false;
    item->WriteDimensionListsXml(command.AddChild(QStringLiteral("Result")));
    return true;
}

bool SelectRadiatorSizeXml(const QString &radiator, XmlNode command)
{
    const RadiatorDBItem *item = RadiatorCache().Get(radiator);
    if (!item)
        return false;
    item->SelectRadiator(command);
    return true;
}
