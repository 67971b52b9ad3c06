#pragma once

#include "MediumDBItem.h"
#include "RadiatorDBItem.h"
#include "TubeDBItem.h"
#include "ValveDBItem.h"

#include "devicedb/core/DBCache.h"

// The program's caches of the catalogue items the calculations ask for by
// name; the store's ClearCaches empties them.
inline TDBCacheMap<RadiatorDBItem> &RadiatorCache()
{
    return ProgramCache<RadiatorDBItem>(TDeviceDataModuleForm::Cache::Radiators);
}
inline TDBCacheMap<TubeDBItem> &TubeCache()
{
    return ProgramCache<TubeDBItem>(TDeviceDataModuleForm::Cache::Pipes);
}
inline TDBCacheMap<MediumDBItem> &MediumCache()
{
    return ProgramCache<MediumDBItem>(TDeviceDataModuleForm::Cache::Media);
}
inline TDBCacheMap<ValveDBItem> &ValveCache()
{
    return ProgramCache<ValveDBItem>(TDeviceDataModuleForm::Cache::Valves);
}
