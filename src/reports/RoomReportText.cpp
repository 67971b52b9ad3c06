/*
 * Registers the RTF lines of a room's data block as string resources and fills them with the
 * room's values. A line numbered k is stored under 960 + k, and WriteRoomReport calls the numbers
 * in print order. Many printed lines are put together from two or three of these pieces, one
 * opening a paragraph or a bold group and a later one closing it, so pieces, order and conditions
 * have to be changed together. The other functions work out single values, such as the hour and
 * size of the peak cooling load or the text of one list column.
 */
#include "RoomReportText.h"

#include "core/BuildingNameTable.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "model/rooms/Room.h"
#include "model/rooms/calc/RoomCalculate.h"
#include "model/rooms/calc/RoomEmitterSums.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The second table below uses full ids from the same range: 987 to 989 equal k = 27 to 29, so
// these numbers are not free for new block lines.
constexpr int RoomBlock = 960;

// The placeholder in Rtf has to suit the call that writes the line: %s for a text, %.1f and its
// like for a float, %i for WriteResourceShort.
struct RoomBlockLine {
    // An offset from RoomBlock: 44 is registered as 1004. Lines are found by this number, so their
    // place in the table does not set the print order.
    int K;
    const char *Rtf;
};

// The RTF lines of the room's data block, string 960 + k.
const RoomBlockLine RoomBlockLines[] = {
    {0, "\\pard\\plain \\s31\\keepn\\sb80\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640{\\b %s"},
    {1, " %s}\\tab "},
    {2, "#ID_ROOM2#:\\tab %s\\par \r\n"},
    {3, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
        "#ID_ROOM3#:\\tab %.1f\\tab m{\\super 2}\\tab "},
    {4, "#ID_ROOM4#:\\tab %.1f\\tab m\\par \r\n"},
    {44, "#ID_ROOM44#:\\tab %.1f\\tab m\\par \r\n"},
    {5, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 #ID_ROOM5#:\\tab %.1f\\tab m{\\super 3}\\par \r\n"},
    {45, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 #ID_ROOM45#:\\tab %.1f\\tab m{\\super 3}\\par \r\n"},
    {6, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
        "#ID_ROOM6#:\\tab %.0f\\tab kg\\tab "},
    {7, "#ID_ROOM7#:\\tab %.0f\\tab kg\\par \r\n"},
    {47, "#ID_ROOM49#:\\tab %.0f\\tab kJ/K\\par \r\n"},
    {8, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\sb144\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
        "#ID_ROOM8#:\\tab %.1f\\tab \\u176?C\\tab "},
    {9, "#ID_ROOM9#:\\tab %.1f\\tab \\u176?C\\par \r\n"},
    {40, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\sa108\\lang1038 H{\\sub T,e}+H{\\sub T,ue}+H{\\sub T,g}+H{\\sub T,j} = %s "
         "W/K\\par \r\n"},
    {41, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\sa108\\lang1038 f{\\sub g1}*f{\\sub g2}*G{\\sub w} = %s\\par \r\n"},
    {10, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx5040\\tqr\\tx8640\\tx8712 #ID_ROOM10#:\\tab "
         "%.2f\\tab "},
    {11, "#ID_ROOM11#:\\tab %.0f\\tab W\\par \r\n"},
    {42, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\sa108\\lang1038 V{\\sub inf} = 2*V*n{\\sub 50}*e*{\\f1 e} = 2*%s "
         "m{\\super 3}/h\\par \r\n"},
    {12, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 #ID_ROOM12#: %s\\tab \r\n"},
    {43, "#ID_ROOM43#:\\tab %.3f\\par \r\n"},
    {13, "#ID_ROOM13#:\\tab %.1f\\tab \\u176?C\\par \r\n"},
    {14, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM14#:\\tab %.2f\\tab 1/h\\tab "},
    {15, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM15#*#ID_ROOM16a#:\\tab %i*"},
    {16, "%.1f\\tab m{\\super 3}/h\\tab "},
    {17, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM17#:\\tab %.2f\\tab m{\\super 3}/h\\tab "},
    {46, "\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM48#:\\tab %.2f\\tab 1/h\\tab "},
    {18, "#ID_ROOM18#:\\tab %.0f\\tab W\\par \r\n"},
    {19, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 \\tab #ID_ROOM19#:\\tab %.0f\\tab "
         "W\\par \r\n"},
    {20, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 \\tab #ID_ROOM20#:\\tab %.0f\\tab "
         "W\\par \r\n"},
    {21, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 \\tab {\\b #ID_ROOM21#:\\tab "
         "%.0f\\tab W}\\par \r\n"},
    {25, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 \\tab {\\b #ID_ROOM25#:\\tab "
         "%.0f\\tab W}\\par \r\n"},
    {26, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 \\tab {\\b #ID_ROOM26#:\\tab "
         "%.0f\\tab W}\\par \r\n"},
    {22, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\sb144\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM22#:\\tab %.1f\\tab \\u176?C\\tab "},
    // The peak hour is part of the line, so that the block says when the
    // peak load occurs.
    {23, "{\\b #ID_ROOM23# (%i h):\\tab "},
    {24, "%.0f\\tab W}\\par \r\n"},
};

// The room report's own strings: the radiator and floor-heating totals, the
// boundary table's title and the titles of the five gain tables.
struct RoomReportString {
    // The full resource id, with no RoomBlock added.
    int Id;
    const char *Text;
};
const RoomReportString RoomReportStrings[] = {
    {987, "\\pard\\plain\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 "
          "#ID_ROOM27#:\\tab %.1f\\tab m{\\super 2}\\par \r\n"},
    {988, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 #ID_ROOM28#:\\tab %.1f\\tab l\\par \r\n"},
    {989, "\\pard\\plain\\par \\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040 "
          "#ID_ROOM29#:\\tab %.1f\\tab m{\\super 2}\\par \r\n"},
    {1024, "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 #ID_ROOMPRINT1#:\\par "},
    {1027, "#ID_ROOMPRINT3#"},
    {1028, "#ID_ROOMPRINT4#"},
    {1029, "#ID_ROOMPRINT5#"},
    {1030, "#ID_ROOMPRINT6#"},
    {1031, "#ID_ROOMPRINT7#"},
};

bool RoomHeated(const Room &room)
{
    return (room.CalcFlags & Room::CalcHeating) != 0;
}

bool RoomCooled(const Room &room)
{
    return (room.CalcFlags & Room::CalcCooling) != 0;
}

QString RoomGeneral(double value, int precision)
{
    return FloatToStrF(value, ffGeneral, precision, 1);
}

float RoomRadiatorsPower(const Room &room)
{
    // The stored output of each radiator; the emitter calculation refreshes it.
    float sum = 0;
    for (const Radiator &radiator : room.Radiators)
        sum += radiator.Power;
    return sum;
}

} // namespace

// WriteRoomReport calls this before it uses any line, so it runs once for each report and
// registers the same ids with the same texts again.
void RegisterRoomReportTexts()
{
    // The texts are ASCII, with the degree sign written as an RTF escape, so reading them as
    // Latin-1 changes nothing.
    for (const RoomBlockLine &line : RoomBlockLines)
        RegisterStringResource(RoomBlock + line.K, QString::fromLatin1(line.Rtf));
    for (const RoomReportString &s : RoomReportStrings)
        RegisterStringResource(s.Id, QString::fromLatin1(s.Text));
}

qint16 RoomPeakCoolingHour(const Room &room)
{
    int best = 0;
    // Only a greater total replaces the best one, so the earliest of equal hours wins: totals of
    // 300, 450, 450 give hour 1. If all totals are equal the result is hour 0.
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
    // Winter and summer flows both start from this one air volume. Winter is a single flow worked
    // out from the load data, summer the sum over the room's Air entries, which stays 0 without
    // entries.
    const double volume = RoomAirVolume(data, room.CalculatedVolume, room.CalculatedCeilingVolume);
    winter = float(FiltrationAirFlow(data, volume));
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
    // The cell is looked for in the caption first and then in the first sub item; value(0) gives
    // an empty text when there is none.
    if (!row.Caption.isEmpty())
        return row.Caption;
    return row.SubItems.value(0);
}

// Bit 1 of parts asks for the heating section and bit 2 for the cooling section, so 3 gives both
// and 0 only the general lines. Both pointers may be null: without buildings the room's own
// building name is used, without options the EN 12831 lines are left out.
void WriteRoomReport(const Room &room, TPrintfStringStream &rtf, const BuildingNameTable *buildings, int parts,
                     const TProjektOptions *options)
{
    RegisterRoomReportTexts();
    const auto text = [&](int k, const QString &value) { rtf.WriteResourceText(RoomBlock + k, value); };
    const auto number = [&](int k, bool flag, float value) { rtf.WriteResourceFloat(RoomBlock + k, flag, value); };

    text(0, TranslateFreeText(room.GetName()));
    text(1, TranslateByKey(room.Function, QStringLiteral("IDS_ROOMFUNCTION+"), 0));
    // The table is asked only when the room refers to a building, which a negative id does not.
    QString building = buildings && room.BuildingRefID >= 0 ? buildings->NameOf(room.BuildingRefID) : room.BuildingName;
    building = TranslateFreeText(building);
    if (!room.Zone.isEmpty())
        building += QStringLiteral(" [") + TranslateFreeText(room.Zone) + QLatin1Char(']');
    text(2, building);
    number(3, true, room.Area);
    number(4, true, room.Height);
    number(44, room.CeilingHeight > 0, room.CeilingHeight);
    // A given volume of 0 counts as not given: with 0 given and 62.5 calculated, 62.5 is printed.
    // The ceiling volume follows the same rule.
    number(5, true, room.GivedVolume != 0 ? room.GivedVolume : room.CalculatedVolume);
    const float ceilingVolume = room.GivedCeilingVolume != 0 ? room.GivedCeilingVolume : room.CalculatedCeilingVolume;
    number(45, ceilingVolume != 0, ceilingVolume);
    number(6, true, room.TotalMass);
    number(7, true, room.TotalHeatMass);
    number(47, true, room.TotalHeatCapacity);

    const RoomHeatingData &h = room.Heating;
    // The room must have been marked for heating and the caller must have asked for the section.
    if (RoomHeated(room) && (parts & 1) != 0) {
        const bool en12831 = options && options->Heating.ByEN12831 != 0;
        const float outside = room.GetOutsideDesignTemp(options);
        number(8, true, h.Temp);
        number(9, true, outside);
        if (en12831) {
            const auto &c = h.TransferByKind;
            text(40, TransCoefficientsText(c) + QStringLiteral(" = ") + RoomGeneral(double(c[0]) + c[1] + c[2] + c[3], 3));
            // Index 2 is the ground term, so its factors are printed only when there is such a
            // loss, for example 1.45*0.3*1 = 0.435.
            if (c[2] != 0)
                text(41, RoomGeneral(h.Earthfg1, 3) + QLatin1Char('*') + RoomGeneral(h.Earthfg2, 3) + QLatin1Char('*') +
                             RoomGeneral(h.EarthGw, 3) + QStringLiteral(" = ") +
                             RoomGeneral(double(h.Earthfg1) * h.Earthfg2 * h.EarthGw, 3));
        }
        number(10, true, h.TransFactor);
        number(11, true, h.TransPower);
        const float d = h.Temp - outside;
        // The difference is a divisor below, so equal inside and outside temperatures skip the
        // line.
        if (en12831 && h.Isn50 != 0 && d != 0) {
            // The air flow is worked back from the stored power: 734.4 W at a difference of 20
            // degrees give 734.4 / 20 / 1.224 * 3.6 = 108. Up to 1000 it is shown with one
            // decimal, above that with none.
            const double m = double(h.n50Power) / d / 1.224 * 3.6;
            text(42, FloatToStrF(room.GetAirVolume(), ffGeneral, 4, 1) + QLatin1Char('*') + RoomGeneral(h.n50, 3) +
                         QLatin1Char('*') + RoomGeneral(h.n50eFactor, 3) + QLatin1Char('*') +
                         RoomGeneral(h.n50Epsilon, 3) + QStringLiteral(" = ") +
                         FloatToStrF(m, ffFixed, 5, m <= 1000 ? 1 : 0));
        }
        const RoomFiltrationData &f = h.Filtration;
        rtf.WriteResourceFormat(RoomBlock + 12,
                                RtfUserText(Languages().GetLanguageText(QStringLiteral("IDS_FILTMODES+%1").arg(f.Mode))));
        if (f.Mode != 3) {
            if (h.IsAirTempCorr != 0) {
                number(43, true, h.AirTempCorr);
            } else {
                // Without options the inflow temperature is worked out from default project
                // values.
                const RoomProjectValues project = options ? RoomProjectValues::From(*options) : RoomProjectValues();
                number(13, true, RoomInflowAirTemp(RoomLoadDataOf(room), project));
            }
        }
        number(14, f.Mode == 0, f.AirChangeFact);
        rtf.WriteResourceShort(RoomBlock + 15, f.Mode == 1, f.NumOfMens);
        number(16, f.Mode == 1, f.Portion);
        number(17, f.Mode == 2, f.AirVolume);
        number(46, h.PlusInfiltration != 0, h.PlusAirChangeFact);
        number(18, true, h.FiltPower);
        number(19, h.SunShineFlag != 0, h.SunShinePower);
        // The value is its own condition, so a source of 0 does not count as present.
        number(20, h.InternalSource != 0, h.InternalSource);
        number(21, true, h.Power);
        // Radiators and floor heating follow the room's total, each on the condition that its sum
        // is above 0.
        const float radiators = RoomRadiatorsPower(room);
        number(25, radiators > 0, radiators);
        const float floor = FloorHeatingPower(room);
        number(26, floor > 0, floor);
    }
    // Independent of the heating section, so a room calculated for both gets both.
    if (RoomCooled(room) && (parts & 2) != 0) {
        number(22, true, room.CoolingTemp);
        rtf.WriteResourceShort(RoomBlock + 23, true, RoomPeakCoolingHour(room));
        number(24, true, RoomPeakCoolingLoad(room));
    }
}
