#pragma once

#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"

#include <QString>

// The catalogue item of that name from one of the program's device caches,
// borrowed until the caches are emptied; null without a device database, for
// an empty name or a name the database does not hold.
template <class T>
T *CachedItem(TDBCacheMap<T> &cache, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    return store ? cache.Get(name, *store) : nullptr;
}
