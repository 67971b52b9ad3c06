/*
 * Builds one row for each loadable room of a certification unit and renders it as table cells, a
 * list item or lines of detail text. BuildZoneStatistics gathers the room's data, adds up the
 * areas its systems cover and notes in Mismatch which sums do not fit. The rendering methods read
 * those stored results; WriteInfo also looks the systems up again by their stored positions, so it
 * needs the same building the row was built from.
 */
#include "ZoneStatistic.h"

#include "BuildingZoneBridge.h"
#include "ETZone.h"
#include "UnitSystems.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "energy/systems/EnergyItem.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"

#include <cmath>

namespace {

// These numbers are not the column IDs of GetCellText: the volume, for instance, is text 14 but
// column 15.
QString StatisticText(int n)
{
    return Languages().TextOrKey(QStringLiteral("IDS_ZONESTATISTICINFO+%1").arg(n));
}

// The usage-condition zone's name; a zone without one is named by the line
// the building dialog shows for it.
QString UsageZoneName(const TZoneType &zone, const ZoneInfoClass *info)
{
    const QString name = zone.GetDisplayName();
    // Without zone information no area can be given, so an unnamed zone then yields an empty text.
    if (!name.isEmpty() || !info)
        return name;
    return zone.GetAreaText(*info) + QStringLiteral(" m²\t") + name;
}

QString ThermalZoneName(const TTermicZone &zone, const ZoneInfoClass *info)
{
    if (!zone.Name.isEmpty() || !info)
        return zone.Name;
    return zone.GetAreaText(*info) + QStringLiteral(" m²\t");
}

// Exactly one zone is the consistent case and is shown plainly. No zone gives "\red ***", and two
// zones A and B give "\red A; B".
template <class Zone, class NameOf>
QString ZoneListCell(const QList<const Zone *> &zones, NameOf name)
{
    QString text;
    if (zones.size() != 1)
        text = QStringLiteral("\\red ");
    if (zones.isEmpty())
        text += QStringLiteral("***");
    for (qsizetype i = 0; i < zones.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("; ");
        text += name(*zones[i]);
    }
    return text;
}

} // namespace

QString TZoneStatistic::GetCellText(const TListHeaderFormatCol &column, const Building &building,
                                    const ZoneInfoClass *info) const
{
    (void)building;
    switch (column.ID) {
    case 0: return RoomName;
    case 1: return GroupPath;
    case 2: return Function;
    case 14: return RoomZone;
    case 3: return FormatValue(column, Area);
    case 15: return FormatValue(column, Volume);
    case 4: return HeatingZone;
    case 5: return CoolingZone;
    case 6: return ZoneListCell(UsageZones, [info](const TZoneType &z) { return UsageZoneName(z, info); });
    case 7: return ZoneListCell(ThermalZones, [info](const TTermicZone &z) { return ThermalZoneName(z, info); });
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: {
        // The column ID leads to both the area and its mismatch bit: column 11 gives k = 3, so it
        // shows SystemAreas[3] and turns red when bit 0x08 is set.
        const int k = column.ID - 8;
        const QString value = FormatValue(column, SystemAreas[size_t(k)]);
        return (Mismatch & (1u << k)) ? QStringLiteral("\\red ") + value : value;
    }
    default: return QString();
    }
}

void TZoneStatistic::FillListItem(TListItem &item, const TListHeaderFormat &format, const Building &building,
                                  const ZoneInfoClass *info) const
{
    for (int p = 0; p < format.ColumnCount(); ++p) {
        // A hidden column adds no empty sub-item, so later ones move up: with column 1 hidden,
        // column 2 becomes the first sub-item.
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        const QString text = GetCellText(*column, building, info);
        if (p == 0)
            item.Caption = text;
        else
            item.SubItems << text;
    }
}

QStringList TZoneStatistic::WriteInfo(const Building &building, const ZoneInfoClass *info) const
{
    const auto number = [](float v) { return UserGeneralText(v, 6); };
    const QString sep = QStringLiteral(": ");
    QStringList lines;
    lines << StatisticText(0) + sep + RoomName;
    if (!GroupPath.isEmpty())
        lines << StatisticText(1) + sep + GroupPath;
    if (!Function.isEmpty())
        lines << StatisticText(2) + sep + Function;
    if (!RoomZone.isEmpty())
        lines << StatisticText(13) + sep + RoomZone;
    lines << StatisticText(3) + sep + number(Area) + QStringLiteral(" m²");
    lines << StatisticText(14) + sep + number(Volume) + QStringLiteral(" m³");
    if (!HeatingZone.isEmpty())
        lines << StatisticText(4) + sep + HeatingZone;
    if (!CoolingZone.isEmpty())
        lines << StatisticText(5) + sep + CoolingZone;
    if (!ThermalZones.isEmpty()) {
        lines << StatisticText(6) + sep;
        for (const TTermicZone *zone : ThermalZones)
            lines << ThermalZoneName(*zone, info);
        if (ThermalZones.size() > 1)
            lines << StatisticText(7);
    } else {
        lines << StatisticText(8);
    }
    if (!UsageZones.isEmpty()) {
        lines << StatisticText(9) + sep;
        for (const TZoneType *zone : UsageZones)
            lines << UsageZoneName(*zone, info);
        if (UsageZones.size() > 1)
            lines << StatisticText(10);
    } else {
        lines << StatisticText(11);
    }
    lines << StatisticText(12);
    // Systems holds positions, not pointers. They are resolved in variant 0, the same one
    // BuildZoneStatistics used, and a position that no longer yields an energy item is left out.
    for (qint16 index : Systems) {
        const TEnergyItem *system = UnitSystemAt(building, index, 0);
        if (!system || !info)
            continue;
        const float area = system->GetRoomArea(*info, RoomID);
        if (area > 0)
            lines << system->Name + sep + number(area) + QStringLiteral(" m²");
    }
    return lines;
}

QList<TZoneStatistic> BuildZoneStatistics(TETZone &unit, Building &building, TDataModuleForm &project)
{
    QList<TZoneStatistic> statistics;
    // Every area below is asked for through this information, so without it there are no rows at
    // all.
    const ZoneInfoClass *info = ZoneInfoOf(building, &project);
    if (!info)
        return statistics;
    // The zones' and systems' links must know their zones before they are
    // asked for a room's area.
    building.UpdateZoneLinks(&project);
    RoomSet rooms;
    unit.CollectRooms(rooms, *info, building.GetID());
    for (qint32 id : std::as_const(rooms)) {
        const int position = building.IndexOfRoom(id);
        if (position < 0)
            continue;
        const std::unique_ptr<Room> room = building.GetRoom(project, qint16(position));
        if (!room)
            continue;
        TZoneStatistic s;
        s.RoomID = id;
        s.RoomName = room->GetName();
        if (room->GetGroup() != NoID)
            s.GroupPath = project.GetGroupPath(ItemCode::RoomGroup, room->GetGroup(), QStringLiteral("\\"), false);
        s.Function = room->Function;
        s.RoomZone = room->Zone;
        s.Area = room->Area;
        s.Volume = room->GetAirVolume();
        // A room may lie in several calculation zones. Their systems are all gathered, while of
        // several heated or several cooled zones the last one gives the name.
        for (const TCalcZone &zone : unit.Variants[0].CalcZones) {
            if (!zone.HasRoom(id))
                continue;
            if (zone.Kind == TCalcZone::Heated)
                s.HeatingZone = zone.Name;
            else if (zone.Kind == TCalcZone::Cooled)
                s.CoolingZone = zone.Name;
            for (const TZoneSystemInfo &entry : zone.Systems) {
                TEnergyItem *system = UnitSystemAt(building, entry.SystemIndex, 0);
                if (!system)
                    continue;
                system->UpdateZoneItems(*info);
                const float area = system->GetRoomArea(*info, id);
                const int k = system->Kind - 5;
                // A system attached to two zones that both hold the room is counted once, as its
                // area is already that of the whole room. The range check on k guards the array:
                // kinds 5 to 10 map to indices 0 to 5, and other kinds are passed over.
                if (area > 0 && !s.Systems.contains(entry.SystemIndex) && k >= 0 && k < 6) {
                    s.Systems << entry.SystemIndex;
                    // Several systems of one kind add up, so two heating systems with 12 and 8 m²
                    // fit a room of 20 m².
                    s.SystemAreas[size_t(k)] += area;
                }
            }
        }
        // The tolerance of 0.01 m² absorbs rounding in the float sums: 20.005 against 20 passes,
        // 19.5 does not.
        const auto apart = [&](int k) { return std::fabs(s.SystemAreas[size_t(k)] - s.Area) > 0.01f; };
        // In a heated zone the heating must cover the room's whole area, so 15 of 20 m² and no
        // heating at all both set the bit. Outside such a zone any heated area is the mismatch.
        // Cooling follows the same rule below.
        if (s.HeatingZone.isEmpty() ? s.SystemAreas[0] > 0 : apart(0))
            s.Mismatch |= 0x01;
        if (s.CoolingZone.isEmpty() ? s.SystemAreas[3] > 0 : apart(3))
            s.Mismatch |= 0x08;
        // These kinds may be absent from a room, so a zero area is accepted and only a partial or
        // excessive one is marked. Index 5 is never checked.
        for (int k : {1, 2, 4})
            if (s.SystemAreas[size_t(k)] != 0 && apart(k))
                s.Mismatch |= quint16(1u << k);
        // A zone is listed as soon as it covers some of the room. A room split between two zones
        // therefore gets both, which ZoneListCell then marks red.
        for (qsizetype i = 2; i < building.ThermicZones.size(); ++i)
            if (const TTermicZone *zone = ThermicZoneAt(building, i); zone && zone->GetRoomArea(*info, id) > 0)
                s.ThermalZones << zone;
        for (qsizetype i = 0; i < building.ZoneTypes.size(); ++i)
            if (const TZoneType *zone = ZoneTypeAt(building, i); zone && zone->GetRoomArea(*info, id) > 0)
                s.UsageZones << zone;
        statistics << s;
    }
    return statistics;
}
