#pragma once

#include <QString>
#include <QtGlobal>

class BuildingNameTable;
class Room;
class TPrintfStringStream;
class TProjektOptions;
struct TListHeaderFormatCol;

// What the room report reads of a room, beside the room's own lists.

// The room's data block as RTF: name, function, building (and zone), the
// geometry and masses always; with parts bit 0 the heating block of a heated
// room (loss, infiltration, emitters), with bit 1 the cooling block of a
// cooled room (summer temperature, peak hour and peak load). User texts are
// escaped. Templates from string 960 on.
void WriteRoomReport(const Room &room, TPrintfStringStream &rtf, const BuildingNameTable *buildings, int parts,
                     const TProjektOptions *options);

// The hour 0-23 of the largest total hourly cooling load, the earliest of
// equal ones.
qint16 RoomPeakCoolingHour(const Room &room);
float RoomPeakCoolingLoad(const Room &room);

// The winter air flow of the room's filtration mode and the summer air flow
// of its ventilation gains, m3/h.
void RoomFiltrationAirFlows(const Room &room, float &winter, float &summer);

// The room's cell of a list or report column, through the room's list-row
// operation.
QString RoomColumnText(Room &room, const TListHeaderFormatCol &column);

// The string-table templates of the room's data block and of the room report.
void RegisterRoomReportTexts();
