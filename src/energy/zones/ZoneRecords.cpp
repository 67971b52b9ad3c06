/*
 * Gives typed access to the records behind a building's zone handles, with one template doing the
 * bounds and type checks for const and mutable callers alike.
 */
#include "ZoneRecords.h"

namespace {

template <class Handle>
auto *ZoneRecordItem(const BuildingZoneList &list, qsizetype index)
{
    if (index < 0 || index >= list.size())
        return static_cast<decltype(&std::declval<Handle &>().Item)>(nullptr);
    auto *handle = dynamic_cast<const Handle *>(&list[index]);
    // The list arrives as const for both kinds of caller, so constness is removed here; the const
    // accessors restore it through their return type.
    return handle ? const_cast<decltype(&std::declval<Handle &>().Item)>(&handle->Item) : nullptr;
}

} // namespace

const TZoneType *ZoneTypeAt(const Building &building, qsizetype index)
{
    return ZoneRecordItem<TZoneTypeHandle>(building.ZoneTypes, index);
}

TZoneType *ZoneTypeAt(Building &building, qsizetype index)
{
    return ZoneRecordItem<TZoneTypeHandle>(building.ZoneTypes, index);
}

const TTermicZone *ThermicZoneAt(const Building &building, qsizetype index)
{
    return ZoneRecordItem<TThermicZoneHandle>(building.ThermicZones, index);
}

TTermicZone *ThermicZoneAt(Building &building, qsizetype index)
{
    return ZoneRecordItem<TThermicZoneHandle>(building.ThermicZones, index);
}
