/*
 * Serves the room report by handing most work to the room itself: its description writer produces
 * the RTF, its list-row filler produces single cells, and its hourly sums and air gains are read
 * here for peak load and air flows. The templates have to be in the string table before the writer
 * runs, so the report function registers them first. The peak and air flow helpers only read the
 * room, so they reflect whatever its last calculation left there.
 */
#include "RoomReportText.h"

#include "core/BuildingNameTable.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomCalculate.h"
#include "model/rooms/RoomEmitterSums.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The room report's own strings: the radiator and floor-heating totals, the
// boundary table's title and the titles of the five gain tables.
struct RoomReportString {
    int Id;
    const char *Text;
};
// Placeholders must match the argument passed: 987, 988 and 989 format a number with %.1f, while
// 990 and 991 take a string.
const RoomReportString RoomReportStrings[] = {
    {987, "\\pard\\plain\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 "
          "#ID_ROOM27#:\\tab %.1f\\tab m\\u178?\\par \r\n"},
    {988, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 #ID_ROOM28#:\\tab %.1f\\tab l\\par \r\n"},
    {990, "\\pard\\plain\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 "
          "#ID_ROOM27#:\\tab \\tab %s\\par \r\n"},
    {991, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 #ID_ROOM28#:\\tab \\tab %s\\par \r\n"},
    {989, "\\pard\\plain\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 "
          "#ID_ROOM29#:\\tab %.1f\\tab m\\u178?\\par \r\n"},
    {1024, "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 #ID_ROOMPRINT1#:\\par "},
    {1027, "#ID_ROOMPRINT3#"},
    {1028, "#ID_ROOMPRINT4#"},
    {1029, "#ID_ROOMPRINT5#"},
    {1030, "#ID_ROOMPRINT6#"},
    {1031, "#ID_ROOMPRINT7#"},
};

} // namespace

void RegisterRoomReportTexts()
{
    RegisterRoomDescriptionTexts();
    for (const RoomReportString &s : RoomReportStrings)
        RegisterStringResource(s.Id, QString::fromLatin1(s.Text));
}

qint16 RoomPeakCoolingHour(const Room &room)
{
    int best = 0;
    // The strict comparison keeps the earliest of equal hours: totals 5, 9, 9 in hours 0 to 2 give
    // 1. A room with all totals zero gives hour 0.
    for (int h = 1; h < Room::Hours; ++h)
        if (room.SumValues[size_t(h)][Room::TotalColumn] > room.SumValues[size_t(best)][Room::TotalColumn])
            best = h;
    return qint16(best);
}

float RoomPeakCoolingLoad(const Room &room)
{
    return room.SumValues[size_t(RoomPeakCoolingHour(room))][Room::TotalColumn];
}

void RoomFiltrationAirFlows(const Room &room, float &winter, float &summer)
{
    const RoomLoadData data = RoomLoadDataOf(room);
    const double volume = RoomAirVolume(data, room.CalculatedVolume, room.CalculatedCeilingVolume);
    winter = float(FiltrationAirFlow(data, volume));
    // Stays 0 for a room without air gains, whatever its winter flow is.
    summer = 0;
    for (const AirPower &air : room.Air)
        summer += air.GetAirFlow(float(volume));
}

QString RoomColumnText(Room &room, const TListHeaderFormatCol &column)
{
    // The room's list row over a layout of this one column: the cell comes
    // from the same code the room list uses.
    TListHeaderFormat one;
    one.AddColumn(column);
    TListItem row;
    room.FillListItem(row, &one);
    // A single-column layout may put its text in the caption or in the first sub-item, so both are
    // tried; value(0) gives an empty string when there is no sub-item.
    if (!row.Caption.isEmpty())
        return row.Caption;
    return row.SubItems.value(0);
}

void WriteRoomReport(const Room &room, TPrintfStringStream &rtf, const BuildingNameTable *buildings, int parts,
                     const TProjektOptions *options)
{
    RegisterRoomReportTexts();
    // Id 0 counts as a real reference; a negative id or a missing table falls back to the name
    // stored in the room.
    const QString building =
        buildings && room.BuildingRefID >= 0 ? buildings->NameOf(room.BuildingRefID) : room.BuildingName;
    // Each part bit moves up one place for the room's writer: parts 1 gives 2, parts 2 gives 4,
    // parts 3 gives 6. Higher bits are dropped.
    room.WriteDescription(rtf, true, ((parts & 1) != 0 ? 2 : 0) | ((parts & 2) != 0 ? 4 : 0), building, options);
}
