#include "BuildingZoneBridge.h"

#include "ETZone.h"

#include "core/Stream.h"
#include "energy/reports/tables/EnvelopeRows.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/BuildingZones.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"

namespace {

constexpr qint16 BridgeZoneTypeTag = 53;
constexpr qint16 BridgeThermicZoneTag = 54;
constexpr qint16 BridgeETZoneTag = 55;

const ZoneInfoClass &BridgeInfo(const BuildingZoneInfo &info)
{
    return static_cast<const ZoneInfoClass &>(info);
}

// One zone record behind the building's handle.
template <class Record, qint16 RecordTag>
class BridgeZone : public BuildingZoneRecord {
public:
    explicit BridgeZone(Record record) : Item(std::move(record)) {}

    std::unique_ptr<BuildingZoneRecord> Clone() const override { return std::make_unique<BridgeZone>(Item); }
    BuildingStoredChunk Stored() const override
    {
        MyMemoryStream stream;
        Item.WriteStream(stream);
        return {RecordTag, stream.Data()};
    }
    void UpdateZoneItems(const BuildingZoneInfo &info) override { Item.UpdateZoneItems(BridgeInfo(info)); }
    bool ServesRoom(qint32 roomID, const BuildingZoneInfo &info) const override
    {
        return Item.ServesRoom(roomID, BridgeInfo(info));
    }
    float HeatingTemp() const override
    {
        if constexpr (std::is_same_v<Record, TZoneType>)
            return Item.HeatingTemp;
        return 0;
    }
    float CoolingTemp() const override
    {
        if constexpr (std::is_same_v<Record, TZoneType>)
            return Item.CoolingTemp;
        return 0;
    }
    bool HasXmlElement() const override
    {
        return std::is_same_v<Record, TZoneType> || std::is_same_v<Record, TETZone>;
    }
    void WriteXML(XmlNode &parent) const override
    {
        if constexpr (std::is_same_v<Record, TZoneType> || std::is_same_v<Record, TETZone>)
            Item.WriteXML(parent);
    }
    void CollectOptimiserPanels(Building &building, TDataModuleForm &project, const BuildingZoneInfo &info,
                                std::vector<OptimiserPanelItem> &table, const TProjektOptions *options) override
    {
        if constexpr (std::is_same_v<Record, TETZone>)
            Item.CollectOptimiserPanels(building, project, BridgeInfo(info), table, options);
        else
            BuildingZoneRecord::CollectOptimiserPanels(building, project, info, table, options);
    }

    Record Item;
};

using BridgeZoneType = BridgeZone<TZoneType, BridgeZoneTypeTag>;
using BridgeThermicZone = BridgeZone<TTermicZone, BridgeThermicZoneTag>;
using BridgeETZone = BridgeZone<TETZone, BridgeETZoneTag>;

template <class Record>
Record BridgeRead(const BuildingStoredChunk &chunk, qint16 version, bool oldFormat)
{
    MyMemoryStream stream(chunk.Data);
    stream.SetOldFormat(oldFormat);
    Record record;
    record.ReadStream(stream, version);
    return record;
}

std::unique_ptr<BuildingZoneRecord> BridgeReadChunk(const BuildingStoredChunk &chunk, qint16 version, bool oldFormat)
{
    switch (chunk.Tag) {
    case BridgeZoneTypeTag:
        return std::make_unique<BridgeZoneType>(BridgeRead<TZoneType>(chunk, version, oldFormat));
    case BridgeThermicZoneTag:
        return std::make_unique<BridgeThermicZone>(BridgeRead<TTermicZone>(chunk, version, oldFormat));
    case BridgeETZoneTag:
        return std::make_unique<BridgeETZone>(BridgeRead<TETZone>(chunk, version, oldFormat));
    default:
        return nullptr;
    }
}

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
}

namespace {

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

TTermicZone *ThermicZoneRecord(Building &building, qsizetype index)
{
    return BridgeRecordAt<BridgeThermicZone>(building.ThermicZones, index);
}

TZoneType *ZoneTypeRecord(Building &building, qsizetype index)
{
    return BridgeRecordAt<BridgeZoneType>(building.ZoneTypes, index);
}
