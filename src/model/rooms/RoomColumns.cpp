/*
 * Turns a room into the texts of a list row and supplies the derived figures behind them.
 * FillListItem hands each column to GetColumnText, which picks the value by column ID and formats
 * it with the column's own settings. Results that depend on a heating or cooling calculation show
 * 0 while the matching bit in CalcFlags is clear. The one-tube power comes from a hook in a
 * program-wide slot, and building and group names come from the open project. The boundary helpers
 * work on the same room data but serve its geometry.
 */
#include "Room.h"

#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "model/fabric/Panel.h"
#include "reports/columns/ColumnRows.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <algorithm>
#include <cmath>

namespace {

// The heating (bit 0) or cooling (bit 1) sums of the floor-heating fields.
float RoomColumnFieldSum(const Room &room, int usageBit, float FloorHeatingField::Mode::*value, bool cooling)
{
    float sum = 0;
    for (const FloorHeatingField &f : room.Fields)
        if ((f.Usage & usageBit) != 0)
            sum += (cooling ? f.Cooling : f.Heating).*value;
    return sum;
}

// Only fields with the heating bit count. The sum is subtracted in column 21 and shown with its
// sign reversed in column 55.
float RoomColumnFieldCorrection(const Room &room)
{
    float sum = 0;
    for (const FloorHeatingField &f : room.Fields)
        if ((f.Usage & 1) != 0)
            sum += f.HeatingCorrection;
    return sum;
}

// The name of the open project's building of that ID (the last one listed).
QString RoomColumnBuildingName(qint32 id)
{
    TDataModuleForm *project = CurrentProjectContext().Project;
    if (id == -1 || !project)
        return {};
    return project->NameOfID(ItemCode::Building, id);
}

} // namespace

// OneTubePower may be left unset; the column code then takes 0.
RoomColumnServices &RoomColumnHooks()
{
    return Program().Slot<RoomColumnServices>();
}

// Adds NumOf times x for the external boundaries that count: two pieces of 1.5 give 3.
float Room::GetExternalPerimeter(bool allWindDoorNeedSubstract) const
{
    float length = 0;
    for (const Boundary &b : Boundaries) {
        if (!b.Type.IsExternal())
            continue;
        bool counts;
        // An opening other than type 15 counts only if it is as high as the room, within 0.001,
        // because the wall around a lower one already covers that length. With the flag set,
        // openings get the same massive, non-horizontal test as other boundaries.
        if (b.Type.IsOpening() && b.Type.GetType() != 15 && !allWindDoorNeedSubstract)
            counts = std::fabs(b.y - Height) < 0.001f;
        else
            counts = b.Type.IsMassive() && !b.Type.IsHorizontal();
        if (counts)
            length += b.NumOf * b.x;
    }
    return length;
}

// Appends one boundary made from the panel and returns true, or returns false and leaves the list
// alone. The room is not recalculated here.
bool Room::CreateCeilingBoundary(const Panel &panel, const Boundary *templ, bool allWindDoorNeedSubstract)
{
    const bool ground = panel.Type.IsEarthContact();
    float length = 0;
    // Earth contact is measured by the external perimeter, other panels by the room's area. With
    // area 20 and perimeter 18, x becomes 18 on the ground and 20 elsewhere, while A is 20 in both
    // cases.
    if (ground)
        length = GetExternalPerimeter(allWindDoorNeedSubstract);
    else if (Area > 0 && !panel.Type.IsUnset())
        length = Area;
    // A ground boundary is created even when its perimeter is 0; another panel needs a positive
    // area and a set type.
    if (length <= 0 && !ground)
        return false;
    Boundary b;
    if (templ) {
        // The structure's own surface factors, when it has them, win below.
        b.Absorption = templ->Absorption;
        b.Emission = templ->Emission;
        b.OverSideTemp = templ->OverSideTemp;
        b.Covering = templ->Covering;
        b.Sides = templ->Sides;
        b.ShadowMode = templ->ShadowMode;
        b.ShadowFactor = templ->ShadowFactor;
    }
    b.SetPanel(panel);
    b.NumOf = 1;
    b.x = length;
    b.y = 1;
    b.A = Area;
    if (b.Type.IsHorizontal())
        b.Gradient = 0;
    Boundaries.push_back(b);
    return true;
}

// The strict comparison keeps the earliest hour on a tie, so a day with equal loads gives 0.
qint16 Room::GetPeakCoolingHour() const
{
    qint16 best = 0;
    for (qint16 h = 1; h < Hours; ++h)
        if (SumValues[size_t(h)][TotalColumn] > SumValues[size_t(best)][TotalColumn])
            best = h;
    return best;
}

void Room::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    FillColumnRow(row, format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

QString Room::GetColumnText(const TListHeaderFormatCol &column) const
{
    const bool heated = (CalcFlags & CalcHeating) != 0;
    const bool cooled = (CalcFlags & CalcCooling) != 0;
    // A given volume above 0 takes precedence over the calculated one.
    const float volume = GivedVolume > 0 ? GivedVolume : CalculatedVolume;
    // Rounded to a whole number, 1234.6 to 1235, so that the balance in column 21 starts from the
    // figure shown in column 4. The per-area and per-volume columns use the unrounded power.
    const float power = heated ? std::floor(Heating.Power + 0.5f) : 0.0f;
    const float peak = cooled ? GetPeakCoolingLoad() : 0.0f;
    const auto value = [&](double v) { return FormatColumnValue(column, v); };
    // A base of 0 or less gives 0 instead of a division by zero; 2400 over an area of 20 gives
    // 120.
    const auto perUnit = [&](bool on, float load, float base) { return value(on && base > 0 ? load / base : 0.0f); };
    // Kept as a lambda so that the hook runs only for the two columns that use it.
    const auto oneTube = [this] {
        const RoomColumnServices &hooks = RoomColumnHooks();
        return hooks.OneTubePower ? hooks.OneTubePower(GetID()) : 0.0f;
    };
    // The search starts from 0, so a day with only negative values shows 0. The load without air
    // is compared hour by hour; its maximum can fall in another hour than the total peak.
    const auto hourlyMax = [&](bool withoutAir) {
        float best = 0;
        for (const auto &hour : SumValues) {
            const float v = withoutAir ? hour[TotalColumn] - hour[AirColumn] : hour[AirColumn];
            best = std::max(best, v);
        }
        return best;
    };
    const float floorHeating = RoomColumnFieldSum(*this, 1, &FloorHeatingField::Mode::Power, false);
    const float floorCooling = RoomColumnFieldSum(*this, 2, &FloorHeatingField::Mode::Power, true);
    switch (column.ID) {
    case 0:
    case 99:
        return TranslateFreeText(GetName());
    case 98: {
        TDataModuleForm *project = CurrentProjectContext().Project;
        return project ? project->GetGroupPath(ItemCode::RoomGroup, GetGroup(), QStringLiteral("\\"), true) : QString();
    }
    case 1:
    case 101:
        return TranslateByKey(Function, QStringLiteral("IDS_ROOMFUNCTION+"), 0);
    case 50:
        return RoomColumnBuildingName(BuildingRefID);
    case 2: return value(Area);
    case 10: return value(volume);
    case 53: return value(GivedCeilingVolume > 0 ? GivedCeilingVolume : CalculatedCeilingVolume);
    case 52: return value(Height);
    case 54: return value(CeilingHeight);
    case 3: return value(Heating.Temp);
    case 4: return value(power);
    case 8: return perUnit(heated, Heating.Power, Area);
    case 19: return perUnit(heated, Heating.Power, volume);
    case 46: return value(heated ? Heating.Power - Heating.FiltPower : 0.0f);
    case 47: return value(heated ? Heating.FiltPower : 0.0f);
    case 5: return value(CoolingTemp);
    case 6: return value(peak);
    case 9: return perUnit(cooled, peak, Area);
    case 20: return perUnit(cooled, peak, volume);
    case 7: return FormatInteger(column, cooled ? GetPeakCoolingHour() : qint16(0));
    case 48: return value(cooled ? hourlyMax(true) : 0.0f);
    case 49: return value(cooled ? hourlyMax(false) : 0.0f);
    case 16: return value(GetRadiatorsPower());
    case 57: return GetRadiatorTemperatures();
    case 17: return value(floorHeating);
    case 41: return value(floorCooling);
    case 55: return value(-RoomColumnFieldCorrection(*this));
    case 18: return value(oneTube());
    case 21:
        // What the emitters leave uncovered: 1235 less 800 from radiators, 300 from floor heating
        // and a correction of 20 leaves 115. A negative result means a surplus.
        return value(power - GetRadiatorsPower() - floorHeating - RoomColumnFieldCorrection(*this) - oneTube());
    case 40: return value((cooled ? std::floor(peak + 0.5f) : 0.0f) - floorCooling);
    case 33: return value(FISRG / 24);
    case 34: return value(FISRGSum / 1000);
    case 35: return value(FISRGSummer / 24);
    case 36: return value(FISRGMin / 24);
    case 37: return value(FISRGSumMin / 1000);
    // Each coefficient under the heading that names its spaces.
    case 42: return value(heated ? GetTransCoefficientsByHeading()[0] : 0.0f);
    case 43: return value(heated ? GetTransCoefficientsByHeading()[1] : 0.0f);
    case 44: return value(heated ? GetTransCoefficientsByHeading()[2] : 0.0f);
    case 45: return value(heated ? GetTransCoefficientsByHeading()[3] : 0.0f);
    case 51: return Heating.Filtration.SystemName;
    case 56: return Zone;
    case 15: return BuildingName;
    // The room's load at the building's peak hour, which need not be its own peak. The range check
    // keeps an hour outside the table from being used as an index.
    case 14:
        return value(cooled && BuildingPeakHour >= 0 && BuildingPeakHour < Hours
                         ? SumValues[size_t(BuildingPeakHour)][TotalColumn]
                         : 0.0f);
    case 11: return value(OutsideSurface);
    case 12: return value(Area > 0 ? TotalMass / Area : 0.0f);
    default:
        return {};
    }
}

// For stored values 10, 2, 3, 4 the result is 10, 4, 3, 2. Columns 42 to 45 and the room
// description both rely on this order.
std::array<float, 4> Room::GetTransCoefficientsByHeading() const
{
    // The calculation keeps the coefficients by boundary category (0 outside,
    // 1 toward heated, 2 ground, 3 toward unheated spaces); the headings run
    // outside, unheated, ground, heated.
    const std::array<float, 4> &c = Heating.TransferByKind;
    return {c[0], c[3], c[2], c[1]};
}

float Room::GetRadiatorsPower() const
{
    float sum = 0;
    for (const Radiator &r : Radiators)
        sum += r.GetPower();
    return sum;
}

// Equal texts are listed once, in order of first appearance: radiators at 70/55, 70/55 and 55/45
// give "70/55 °C, 55/45 °C".
QString Room::GetRadiatorTemperatures() const
{
    QStringList pairs;
    for (const Radiator &r : Radiators)
        if (const QString text = r.TemperaturesText(); !pairs.contains(text))
            pairs << text;
    return pairs.join(QStringLiteral(", "));
}
