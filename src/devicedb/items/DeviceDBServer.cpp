#include "DeviceDBServer.h"

#include "ItemCaches.h"

#include "devicedb/core/DeviceDBHierarchy.h"

bool WriteDeviceDBItems(TDeviceDataModuleForm &store, int type, XmlNode parent, bool inResult)
{
    // Every kind has its list, an empty one while it holds no item: a kind
    // without items is empty, not unreadable.
    if (type < 1 || type > 14)
        return false;
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(qint16(type));
    hierarchy.Load(store);
    hierarchy.WriteXML(inResult ? parent.AddChild(QStringLiteral("Result")) : parent);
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
