#pragma once

#include "MediumDBItem.h"
#include "RadiatorDBItem.h"
#include "TubeDBItem.h"
#include "ValveDBItem.h"
// overflow valves and extra data
#include "ExtraDataDBItem.h"
#include "OverflowValveDBItem.h"
// Controllers, fittings, resistances and insulations.
#include "DiffPressControllerDBItem.h"
#include "IsolationDBItem.h"
#include "PointResistDBItem.h"
#include "ResistDBItem.h"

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
// The DNs of the sizes of the named pipe types of the program's device
// database, each once, smallest first; a type that is not there, or whose
// record does not read, has none to give.
QList<qint16> CatalogueTubeDNs(const QStringList &types);
// The pipe type of that name in the program's device database; null for no
// name, none of that name, or one whose record does not read.
const TubeDBItem *FindCataloguePipe(const QString &type);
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
// Controllers, fittings, resistances and insulations.
inline TDBCacheMap<DiffPressControllerDBItem> &DiffPressControllerCache()
{
    return ProgramCache<DiffPressControllerDBItem>(TDeviceDataModuleForm::Cache::DiffPressureControllers);
}
inline TDBCacheMap<PointResistDBItem> &PointResistCache()
{
    return ProgramCache<PointResistDBItem>(TDeviceDataModuleForm::Cache::PointResistances);
}
inline TDBCacheMap<ResistDBItem> &ResistCache()
{
    return ProgramCache<ResistDBItem>(TDeviceDataModuleForm::Cache::Resistances);
}
inline TDBCacheMap<IsolationDBItem> &IsolationCache()
{
    return ProgramCache<IsolationDBItem>(TDeviceDataModuleForm::Cache::Insulations);
}
