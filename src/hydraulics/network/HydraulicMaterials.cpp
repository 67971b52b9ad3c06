// The bill-of-materials lines of an element's hydraulic data.

#include "Hydraulic.h"

#include "CatalogueItems.h"

#include "core/Languages.h"
#include "model/usedmaterial/UsedMaterial.h"

namespace {

QString Pieces()
{
    return Tr(QStringLiteral("IDS_NUMBEROFPIECES"));
}

// One piece of the device of a regulating element (overflow valve or
// controller); its cost code only when it makes a new line.
template <class T>
void AddDevice(TUsedMaterial &list, TDBCacheMap<T> &cache, qint32 lineType, const ValveSelection &valve)
{
    const T *item = CachedItem(cache, valve.Type);
    if (!item)
        return;
    const QString size = valve.SizeInUse();
    if (list.AddItem(TUsedMaterialItem(lineType, item->GetFullName(size), valve.Type, 1, Pieces())))
        list.SetLastItemEstimateCode(item->GetEstimateCode(size));
}

} // namespace

// The two regulating kinds end after one device line built from Valve[0]; their tube, isolation,
// second valve and resists add nothing to the list.
void THydraulic::AddUsedMaterials(TUsedMaterial &list) const
{
    if (Kind == KindPressureLimiter) {
        AddDevice(list, OverflowValveCache(), DeviceDBType::OverflowValve, Valve[0]);
        return;
    }
    if (Kind == KindPressureDifference) {
        AddDevice(list, DiffPressControllerCache(), DeviceDBType::DiffPressController, Valve[0]);
        return;
    }
    const QString pipeSize = Tube.SizeInUse();
    list.AddTube(Tube.Type, pipeSize, Tube.Length);
    // Isolation is measured by the tube it covers: 12.5 m of tube gives 12.5 m of isolation, and a
    // tube of length 0 gives no isolation line even when a type is chosen.
    if (Tube.Length > 0)
        if (const IsolationDBItem *isolation = CachedItem(IsolationCache(), Isolation.Type)) {
            const QString size = Isolation.SizeInUse();
            if (list.AddItem(TUsedMaterialItem(DeviceDBType::Isolation, isolation->GetFullName(size), Isolation.Type,
                                               Tube.Length, QStringLiteral("m"))))
                list.SetLastItemEstimateCode(isolation->GetEstimateCode(size));
        }
    // A slot whose type yields no catalogue item is skipped without ending the loop, so an empty
    // first valve does not hide the second. The estimate code has to follow its own AddItem
    // directly, because the setter works on the last item of the list.
    for (const ValveSelection &valve : Valve) {
        const ValveDBItem *item = CachedItem(ValveCache(), valve.Type);
        if (!item)
            continue;
        const QString size = valve.SizeInUse();
        if (list.AddItem(TUsedMaterialItem(DeviceDBType::Valve, item->GetSizeFullName(size), valve.Type, 1, Pieces())))
            list.SetLastItemEstimateCode(item->GetEstimateCode(size));
    }
    // Each resist gets the pipe size in use, the same one the tube line was added with.
    for (const TResist &resist : Resists)
        resist.GetUsedMaterial(list, pipeSize);
}
