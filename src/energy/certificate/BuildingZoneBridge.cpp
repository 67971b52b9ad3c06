/*
 * Connects the building model to the concrete zone classes by filling the hook table that
 * BuildingZoneHooks() hands out by reference. The read hooks turn a tagged chunk or an XML element
 * into a record wrapped in a handle, which the building then holds through the base type
 * BuildingZoneRecord. ETZoneRecord goes the other way and recovers the concrete record from such a
 * handle. The hooks have to be installed before a building is read, or its zones do not arrive as
 * these handles.
 */
#include "BuildingZoneBridge.h"
#include "UnitListFigures.h"

#include "ETZone.h"

#include "core/Stream.h"
#include "model/tables/EnvelopeRows.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/BuildingZones.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"

namespace {

using BridgeZoneType = TZoneTypeHandle;
using BridgeThermicZone = TThermicZoneHandle;
using BridgeETZone = TZoneRecordHandle<TETZone, ZoneRecordTag::ETZone>;

template <class Record>
Record BridgeRead(const BuildingStoredChunk &chunk, qint16 version, bool oldFormat)
{
    MyMemoryStream stream(chunk.Data);
    // Has to come before ReadStream: the record is given just the stream and the version, so the
    // format flag can reach it through the stream alone.
    stream.SetOldFormat(oldFormat);
    SkippedChunks skipped;
    Record record;
    record.ReadStream(stream, version);
    // The zone's record fills its chunk of the building, and the building
    // writes it anew: nothing of it may go unread.
    RequireRecordEnd(stream);
    RefuseSkippedChunks(skipped);
    return record;
}

// The tag alone picks the record class. An unknown tag gives null instead of an error, so the
// caller has to cope with a chunk that has no record.
std::unique_ptr<BuildingZoneRecord> BridgeReadChunk(const BuildingStoredChunk &chunk, qint16 version, bool oldFormat)
{
    switch (chunk.Tag) {
    case ZoneRecordTag::ZoneType:
        return std::make_unique<BridgeZoneType>(BridgeRead<TZoneType>(chunk, version, oldFormat));
    case ZoneRecordTag::ThermicZone:
        return std::make_unique<BridgeThermicZone>(BridgeRead<TTermicZone>(chunk, version, oldFormat));
    case ZoneRecordTag::ETZone:
        return std::make_unique<BridgeETZone>(BridgeRead<TETZone>(chunk, version, oldFormat));
    default:
        return nullptr;
    }
}

// Neither type can be deduced from the element, so the caller names the record and the handle that
// wraps it.
template <class Record, class Handle>
std::unique_ptr<BuildingZoneRecord> BridgeReadElement(const XmlNode &element)
{
    Record record;
    record.ReadXML(element);
    return std::make_unique<Handle>(std::move(record));
}

std::unique_ptr<BuildingZoneRecord> BridgeReadXML(const XmlNode &element)
{
    const QString name = element.Name();
    if (name == QLatin1String("ZoneUsingType"))
        return BridgeReadElement<TZoneType, BridgeZoneType>(element);
    if (name == QLatin1String("ThermicZone"))
        return BridgeReadElement<TTermicZone, BridgeThermicZone>(element);
    if (name == QLatin1String("ETZone"))
        return BridgeReadElement<TETZone, BridgeETZone>(element);
    return nullptr;
}

} // namespace

void InstallBuildingZoneBridge()
{
    LoadStdZoneTypes();
    BuildingZoneServices &hooks = BuildingZoneHooks();
    hooks.Read = BridgeReadChunk;
    hooks.ReadXML = BridgeReadXML;
    hooks.CreateThermicZone = [](qint16 type) -> std::unique_ptr<BuildingZoneRecord> {
        return std::make_unique<BridgeThermicZone>(TTermicZone(type));
    };
    // The standard list is looked up when the hook is called, not when it is installed. With an
    // empty list the result is null, since first() needs at least one entry.
    hooks.CreateDefaultZoneType = []() -> std::unique_ptr<BuildingZoneRecord> {
        if (StdZoneTypes().isEmpty())
            return nullptr;
        return std::make_unique<BridgeZoneType>(TZoneType(StdZoneTypes().first()));
    };
    hooks.CreateETZone = []() -> std::unique_ptr<BuildingZoneRecord> {
        return std::make_unique<BridgeETZone>(TETZone());
    };
    hooks.CreateZoneInfo = [](const Building &building, TDataModuleForm *project,
                              const BuildingTree *buildings) -> std::unique_ptr<BuildingZoneInfo> {
        return std::make_unique<ZoneInfoClass>(building, project, buildings);
    };
    InstallUnitListFigures();
}

namespace {

// Returns a pointer into the list's own record, not a copy, so changes through it reach the
// building and it must not be kept once the list changes. Null stands for an index out of range as
// well as for an element that is not a Handle.
template <class Handle>
auto *BridgeRecordAt(BuildingZoneList &list, qsizetype index)
{
    using Record = decltype(Handle::Item);
    if (index < 0 || index >= list.size())
        return static_cast<Record *>(nullptr);
    auto *handle = dynamic_cast<Handle *>(&list[index]);
    return handle ? &handle->Item : nullptr;
}

} // namespace

TETZone *ETZoneRecord(Building &building, qsizetype index)
{
    return BridgeRecordAt<BridgeETZone>(building.ETZones, index);
}
