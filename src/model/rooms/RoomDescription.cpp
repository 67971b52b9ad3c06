/*
 * Writes a room's data block as RTF or plain text from numbered string resources. A line has the
 * same number in both tables, and a separate base for each form keeps the resources apart.
 * WriteDescription registers the tables, picks the base and then sends the lines in its own order:
 * general data first, then the heating and cooling parts. Those two parts need both the room's
 * calculation flag and the caller's section bit. Nothing is calculated for the room here, so its
 * results must be up to date before the call.
 */
#include "model/rooms/Room.h"

#include "model/rooms/RoomCalculate.h"
#include "model/rooms/RoomEmitterSums.h"
#include "model/rooms/RoomLoad.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

constexpr int RoomRtfBase = 960;
constexpr int RoomPlainBase = 896;

// K is added to the base to form the resource number. The order of rows in a table therefore has
// no effect on the output.
struct RoomDescriptionLine {
    int K;
    const char *Text;
};

// The RTF lines of the room's data block, string 960 + k.
const RoomDescriptionLine RoomRtfLines[] = {
    {0, "\\pard\\plain \\s31\\keepn\\sb80\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640{\\b %s"},
    {1, " %s}\\tab "},
    {2, "#ID_ROOM2#:\\tab %s\\par \r\n"},
    {3, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
        "#ID_ROOM3#:\\tab %.1f\\tab m\\u178?\\tab "},
    {4, "#ID_ROOM4#:\\tab %.1f\\tab m\\par \r\n"},
    {44, "#ID_ROOM44#:\\tab %.1f\\tab m\\par \r\n"},
    {5, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 #ID_ROOM5#:\\tab %.1f\\tab m\\u179?\\par \r\n"},
    {45, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 #ID_ROOM45#:\\tab %.1f\\tab m\\u179?\\par \r\n"},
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
         "m\\u179?/h\\par \r\n"},
    {12, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx5040\\tqr\\tx8640\\tx8712 #ID_ROOM12#: %s\\tab \r\n"},
    {43, "#ID_ROOM43#:\\tab %.3f\\par \r\n"},
    {13, "#ID_ROOM13#:\\tab %.1f\\tab \\u176?C\\par \r\n"},
    {14, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM14#:\\tab %.2f\\tab 1/h\\tab "},
    {15, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM15#*#ID_ROOM16a#:\\tab %i*"},
    {16, "%.1f\\tab m\\u179?/h\\tab "},
    {17, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx5040\\tqr\\tx8640\\tx8712 "
         "#ID_ROOM17#:\\tab %.2f\\tab m\\u179?/h\\tab "},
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

// The plain lines, string 896 + k; lines 40 to 43 and 47 have none.
const RoomDescriptionLine RoomPlainLines[] = {
    {0, "#ID_ROOM0#: %s\r\n"},
    {1, "#ID_ROOM1#: %s\r\n"},
    {2, "#ID_ROOM2#: %s\r\n"},
    {3, "#ID_ROOM3#: %.1f m^2\r\n"},
    {4, "#ID_ROOM4#: %.1f m\r\n"},
    {44, "#ID_ROOM44#: %.1f m\r\n"},
    {5, "#ID_ROOM5#: %.1f m^3\r\n"},
    {45, "#ID_ROOM45#: %.1f m^3\r\n"},
    {6, "#ID_ROOM6#: %.0f kg\r\n"},
    {7, "#ID_ROOM7#: %.0f kg\r\n"},
    {8, "#ID_ROOM8#: %.1f °C\r\n"},
    {9, "#ID_ROOM9#: %.1f °C\r\n"},
    {10, "#ID_ROOM10#: %.2f\r\n"},
    {11, "#ID_ROOM11#: %.0f W\r\n"},
    {12, "#ID_ROOM12#: %s\r\n"},
    {13, "#ID_ROOM13#: %.1f °C\r\n"},
    {14, "#ID_ROOM14#: %.2f 1/h\r\n"},
    {15, "#ID_ROOM15#: %i, "},
    {16, "#ID_ROOM16a#: %.1f m^3/#ID_ROOM16b#\r\n"},
    {17, "#ID_ROOM17#: %.2f m^3/h\r\n"},
    {46, "#ID_ROOM48#: %.2f 1/h\r\n"},
    {18, "#ID_ROOM18#: %.0f W\r\n"},
    {19, "#ID_ROOM19#: %.0f W\r\n"},
    {20, "#ID_ROOM20#: %.0f W\r\n"},
    {21, "#ID_ROOM21#: %.0f W\r\n"},
    {25, "#ID_ROOM25#: %.0f W\r\n"},
    {26, "#ID_ROOM26#: %.0f W\r\n"},
    {22, "#ID_ROOM22#: %.1f °C\r\n"},
    {23, "#ID_ROOM23#:"},
    {24, " %.0f W\r\n"},
};

// Three significant digits, so 12.34 appears as 12.3 and 0.4567 as 0.457.
QString RoomDescriptionG3(double value)
{
    return UserFloatToStrF(value, ffGeneral, 3, 1);
}

} // namespace

// Must run before a line is written by number. WriteDescription calls it each time, which
// registers the same texts under the same numbers again.
void RegisterRoomDescriptionTexts()
{
    for (const RoomDescriptionLine &line : RoomRtfLines)
        RegisterStringResource(RoomRtfBase + line.K, QString::fromLatin1(line.Text));
    // The plain lines hold the degree sign as UTF-8 bytes; read as Latin-1 it would turn into two
    // characters. The RTF lines are pure ASCII and write such signs as escapes.
    for (const RoomDescriptionLine &line : RoomPlainLines)
        RegisterStringResource(RoomPlainBase + line.K, QString::fromUtf8(line.Text));
}

// In sections, 2 asks for heating, 4 for cooling and 6 for both; the general lines are written
// regardless. Options may be null: the EN 12831 lines are then left out and default project values
// stand in for the inflow temperature.
void Room::WriteDescription(TPrintfStringStream &stream, bool rtf, int sections, const QString &buildingName,
                            const TProjektOptions *options) const
{
    RegisterRoomDescriptionTexts();
    const int base = rtf ? RoomRtfBase : RoomPlainBase;
    // Lines without a plain string (40 to 43 and 47) are RTF only.
    const auto has = [rtf](int k) { return rtf || (!(k >= 40 && k <= 43) && k != 47); };
    // Skips a line that has no string in the chosen form, so callers need not test for RTF
    // themselves.
    const auto text = [&](int k, const QString &value) {
        if (has(k))
            stream.WriteResourceText(base + k, value);
    };
    // The flag is handed to the stream with the value; a false flag does not suppress the call
    // here.
    const auto number = [&](int k, bool flag, float value) {
        if (has(k))
            stream.WriteResourceFloat(base + k, flag, value);
    };
    const bool heated = (CalcFlags & CalcHeating) != 0;
    const bool cooled = (CalcFlags & CalcCooling) != 0;

    const QString name = TranslateFreeText(GetName());
    // For a room called "Ground floor - Kitchen" with the function "Kitchen", the RTF heading
    // drops the function. Plain text keeps it, since there it has a labelled line of its own.
    QString function = TranslateByKey(Function, QStringLiteral("IDS_ROOMFUNCTION+"), 0);
    // The heading names the room and then its function; a function that only
    // repeats the room's own name (after its group path) is not said twice.
    if (rtf && !function.isEmpty() &&
        (name == function || name.endsWith(QStringLiteral(" - ") + function)))
        function.clear();
    text(0, name);
    text(1, function);
    QString building = TranslateFreeText(buildingName);
    // The zone follows the building in brackets, as in "House [North]".
    if (!Zone.isEmpty())
        building += QStringLiteral(" [") + TranslateFreeText(Zone) + QLatin1Char(']');
    text(2, building);
    number(3, true, Area);
    number(4, true, Height);
    number(44, CeilingHeight > 0, CeilingHeight);
    // A given volume other than 0 replaces the calculated one; the ceiling volume below follows
    // the same rule.
    number(5, true, GivedVolume != 0 ? GivedVolume : CalculatedVolume);
    const float ceilingVolume = GivedCeilingVolume != 0 ? GivedCeilingVolume : CalculatedCeilingVolume;
    number(45, ceilingVolume != 0, ceilingVolume);
    number(6, true, TotalMass);
    number(7, true, TotalHeatMass);
    number(47, true, TotalHeatCapacity);

    const RoomHeatingData &h = Heating;
    if (heated && (sections & 2) != 0) {
        // The null test comes first because options is optional.
        const bool en12831 = options && options->Heating.ByEN12831 != 0;
        const float outside = GetOutsideDesignTemp(options);
        number(8, true, h.Temp);
        number(9, true, outside);
        if (en12831) {
            const std::array<float, 4> c = GetTransCoefficientsByHeading();
            // Shows the four coefficients in heading order and then their sum. Converting the
            // first one to double makes the whole addition run in double.
            text(40, TransCoefficientsText(c) + QStringLiteral(" = ") +
                         RoomDescriptionG3(double(c[0]) + c[1] + c[2] + c[3]));
            // The ground factors are shown only if the ground coefficient, stored at index 2,
            // takes part in the transfer.
            if (h.TransferByKind[2] != 0)
                text(41, RoomDescriptionG3(h.Earthfg1) + QLatin1Char('*') + RoomDescriptionG3(h.Earthfg2) +
                             QLatin1Char('*') + RoomDescriptionG3(h.EarthGw) + QStringLiteral(" = ") +
                             RoomDescriptionG3(double(h.Earthfg1) * h.Earthfg2 * h.EarthGw));
        }
        number(10, true, h.TransFactor);
        number(11, true, h.TransPower);
        const float d = h.Temp - outside;
        // The test of d prevents a division by zero when the room is as warm as the design outside
        // temperature.
        if (en12831 && h.Isn50 != 0 && d != 0) {
            // The result is worked back from the stored power and not multiplied out from the
            // printed factors. A power of 100 at a difference of 32 gives 100 / 32 / 1.224 * 3.6,
            // about 9.19, shown as 9.2. Above 1000 the decimal is dropped.
            const double m = double(h.n50Power) / d / 1.224 * 3.6;
            text(42, UserFloatToStrF(GetAirVolume(), ffGeneral, 4, 1) + QLatin1Char('*') + RoomDescriptionG3(h.n50) +
                         QLatin1Char('*') + RoomDescriptionG3(h.n50eFactor) + QLatin1Char('*') +
                         RoomDescriptionG3(h.n50Epsilon) + QStringLiteral(" = ") +
                         UserFloatToStrF(m, ffFixed, 5, m <= 1000 ? 1 : 0));
        }
        const RoomFiltrationData &f = h.Filtration;
        // The mode number completes the text key, so each mode needs a language text with its
        // number.
        text(12, Languages().GetLanguageText(QStringLiteral("IDS_FILTMODES+%1").arg(f.Mode)));
        // Mode 3 shows neither a correction factor nor an inflow temperature. In the other modes
        // exactly one of them is chosen.
        if (f.Mode != 3) {
            if (h.IsAirTempCorr != 0) {
                number(43, true, h.AirTempCorr);
            } else {
                const RoomProjectValues project = options ? RoomProjectValues::From(*options) : RoomProjectValues();
                number(13, true, RoomInflowAirTemp(RoomLoadDataOf(*this), project));
            }
        }
        // Each of modes 0, 1 and 2 has its own input: an air change, a number of persons with a
        // portion, or a volume. The flags pick the one that belongs to the mode.
        number(14, f.Mode == 0, f.AirChangeFact);
        stream.WriteResourceShort(base + 15, f.Mode == 1, f.NumOfMens);
        number(16, f.Mode == 1, f.Portion);
        number(17, f.Mode == 2, f.AirVolume);
        number(46, h.PlusInfiltration != 0, h.PlusAirChangeFact);
        number(18, true, h.FiltPower);
        number(19, h.SunShineFlag != 0, h.SunShinePower);
        number(20, h.InternalSource != 0, h.InternalSource);
        number(21, true, h.Power);
        // Radiator and floor-heating powers are summed from the room's emitters, apart from the
        // calculated demand above. A total of 0 is passed with a false flag.
        const float radiators = GetRadiatorsPower();
        number(25, radiators > 0, radiators);
        const float floor = FloorHeatingPower(*this);
        number(26, floor > 0, floor);
    }
    if (cooled && (sections & 4) != 0) {
        number(22, true, CoolingTemp);
        stream.WriteResourceShort(base + 23, true, GetPeakCoolingHour());
        number(24, true, GetPeakCoolingLoad());
    }
}
