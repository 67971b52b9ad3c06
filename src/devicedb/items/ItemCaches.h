#pragma once

#include "MediumDBItem.h"
#include "RadiatorDBItem.h"
#include "TubeDBItem.h"
#include "ValveDBItem.h"
// overflow valves and extra data
#include "ExtraDataDBItem.h"
#include "OverflowValveDBItem.h"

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
// overflow valves and extra data
inline TDBCacheMap<OverflowValveDBItem> &OverflowValveCache()
{
    return ProgramCache<OverflowValveDBItem>(TDeviceDataModuleForm::Cache::OverflowValves);
}
inline TDBCacheMap<ExtraDataDBItem> &ExtraDataCache()
{
    return ProgramCache<ExtraDataDBItem>(TDeviceDataModuleForm::Cache::ExtraData);
}
