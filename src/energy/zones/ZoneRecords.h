#pragma once

#include "ZoneInfo.h"
#include "ZoneTypes.h"

#include "core/Stream.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingZones.h"
#include "platform/Xml.h"

#include <memory>
#include <type_traits>

// The chunk tags of the zone records in the building's record.
namespace ZoneRecordTag {
constexpr qint16 ZoneType = 53;
constexpr qint16 ThermicZone = 54;
constexpr qint16 ETZone = 55;
} // namespace ZoneRecordTag

// A zone record behind the building's handle: the record itself, stored in
// its building chunk; what the record offers (set-points, an XML element,
// the optimiser rows) the handle passes on.
template <class Record, qint16 RecordTag>
class TZoneRecordHandle : public BuildingZoneRecord {
public:
    explicit TZoneRecordHandle(Record record) : Item(std::move(record)) {}

    std::unique_ptr<BuildingZoneRecord> Clone() const override { return std::make_unique<TZoneRecordHandle>(Item); }
    BuildingStoredChunk Stored() const override
    {
        MyMemoryStream stream;
        Item.WriteStream(stream);
        return {RecordTag, stream.Data()};
    }
    void UpdateZoneItems(const BuildingZoneInfo &info) override
    {
        Item.UpdateZoneItems(static_cast<const ZoneInfoClass &>(info));
    }
    bool ServesRoom(qint32 roomID, const BuildingZoneInfo &info) const override
    {
        return Item.ServesRoom(roomID, static_cast<const ZoneInfoClass &>(info));
    }
    float HeatingTemp() const override
    {
        if constexpr (std::is_base_of_v<TStdZoneType, Record>)
            return Item.HeatingTemp;
        return 0;
    }
    float CoolingTemp() const override
    {
        if constexpr (std::is_base_of_v<TStdZoneType, Record>)
            return Item.CoolingTemp;
        return 0;
    }
    QString CheckImportedValues(const QString &owner) const override
    {
        if constexpr (requires(const Record &r) { r.CheckImportedValues(owner); })
            return Item.CheckImportedValues(owner);
        return {};
    }
    bool HasXmlElement() const override { return requires(const Record &r, XmlNode p) { r.WriteXML(p); }; }
    void WriteXML(XmlNode &parent) const override
    {
        if constexpr (requires(const Record &r, XmlNode p) { r.WriteXML(p); })
            Item.WriteXML(parent);
    }
    void CollectOptimiserPanels(Building &building, TDataModuleForm &project, const BuildingZoneInfo &info,
                                std::vector<OptimiserPanelItem> &table, const TProjektOptions *options) override
    {
        if constexpr (requires(Record &r) {
                          r.CollectOptimiserPanels(building, project, static_cast<const ZoneInfoClass &>(info),
                                                   table, options);
                      })
            Item.CollectOptimiserPanels(building, project, static_cast<const ZoneInfoClass &>(info), table, options);
        else
            BuildingZoneRecord::CollectOptimiserPanels(building, project, info, table, options);
    }

    Record Item;
};

using TZoneTypeHandle = TZoneRecordHandle<TZoneType, ZoneRecordTag::ZoneType>;
using TThermicZoneHandle = TZoneRecordHandle<TTermicZone, ZoneRecordTag::ThermicZone>;

// The building's usage-condition zone or heat-balance zone at index; null
// outside the list or for a record kept as its chunk.
const TZoneType *ZoneTypeAt(const Building &building, qsizetype index);
TZoneType *ZoneTypeAt(Building &building, qsizetype index);
const TTermicZone *ThermicZoneAt(const Building &building, qsizetype index);
TTermicZone *ThermicZoneAt(Building &building, qsizetype index);
