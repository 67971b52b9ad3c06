// The room's side of the bulk-change dialogs: the operations each dialog
// calls for every selected room. They change the loaded room only.

#include "Room.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "model/rooms/RoomBulkChangeRecords.h"

#include <set>

namespace {

constexpr qint16 RoomBulkFloorOnGround = 26;
constexpr quint16 RoomHeatedFlag = Room::CalcHeating;
constexpr quint16 RoomCooledFlag = Room::CalcCooling;

// Makes one search hit: type code, name, group and ID point to the room, and the index to the
// position in the list that was searched.
ReferenceAndIndex RoomPlace(const Room &room, int index)
{
    ReferenceAndIndex place;
    place.Ref.TypeCode = quint16(ItemCode::Room);
    place.Ref.Name = room.GetName();
    place.Ref.GroupID = room.GetGroup();
    place.Ref.ID = room.GetID();
    place.Index = qint16(index);
    return place;
}

} // namespace

// Folds floors of this type that share a name into the first of them, which takes over their
// length and area. Boundaries A, B, A become A, B, with the first A enlarged by the second. Other
// types and the order of the remaining boundaries are untouched.
void Room::MergeGroundFloorBoundaries()
{
    for (size_t i = 0; i < Boundaries.size(); ++i) {
        if (Boundaries[i].Type.GetType() != RoomBulkFloorOnGround)
            continue;
        // j moves on only when nothing was erased, because erasing brings the next boundary to
        // position j. Since j is always above i, the boundary at i stays in place.
        for (size_t j = i + 1; j < Boundaries.size();) {
            if (Boundaries[j].Type.GetType() == RoomBulkFloorOnGround && Boundaries[j].Name == Boundaries[i].Name) {
                Boundaries[i].AddLengthAndArea(Boundaries[j]);
                Boundaries.erase(Boundaries.begin() + qsizetype(j));
            } else {
                ++j;
            }
        }
    }
}

// Equal or out-of-range positions are ignored silently.
void Room::SwapBoundaries(int i, int j)
{
    const int n = int(Boundaries.size());
    if (i == j || i < 0 || j < 0 || i >= n || j >= n)
        return;
    std::swap(Boundaries[size_t(i)], Boundaries[size_t(j)]);
}

// Returns false both for a bad index and when the user declines, so the caller cannot tell the two
// apart. Later boundaries move down by one after a deletion, so positions collected earlier no
// longer fit.
bool Room::DeleteBoundary(int index, bool ask)
{
    if (index < 0 || index >= int(Boundaries.size()))
        return false;
    if (ask) {
        const QString text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_WANTBOUNDARYDELETE")),
                                        {Boundaries[size_t(index)].Name});
        if (ShowMessageBox(nullptr, text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    Boundaries.erase(Boundaries.begin() + index);
    return true;
}

// The bits are handled in ascending order, so when both the set and the clear bit of a flag are
// given, the clear bit wins.
bool Room::ApplyTemperatureChange(const RoomTemperatureChange &change)
{
    if (change.Has(0))
        CalcFlags |= RoomHeatedFlag;
    if (change.Has(1))
        CalcFlags &= quint16(~RoomHeatedFlag);
    // One bit carries both the variable switch and the temperature, so the two always change
    // together.
    if (change.Has(2)) {
        Heating.IsOutSideTempVariable = change.OutsideVariable ? 1 : 0;
        Heating.OutSideTemp = change.WinterOutside;
    }
    if (change.Has(3))
        Heating.Temp = change.WinterInside;
    if (change.Has(4)) {
        Heating.Filtration.IsAirTempVariable = change.AirVariable ? 1 : 0;
        Heating.Filtration.AirTemp = change.WinterAir;
    }
    if (change.Has(5))
        CalcFlags |= RoomCooledFlag;
    if (change.Has(6))
        CalcFlags &= quint16(~RoomCooledFlag);
    if (change.Has(7))
        CoolingTemp = change.SummerInside;
    // The same values go to every air gain the room has; a room without air gains is left as it
    // is.
    if (change.Has(8))
        for (AirPower &air : Air) {
            air.InTempIsOutSideTemp = change.SummerAirOutside ? 1 : 0;
            air.InTemp = change.SummerAir;
        }
    return true;
}

// The mode is settled first, then decides which values count. A change with mode 2 and bits 3 and
// 4 stores the air volume and drops the air change rate, even if the room was in mode 0 before.
bool Room::ApplyFiltrationChange(const RoomFiltrationChange &change)
{
    RoomFiltrationData &f = Heating.Filtration;
    if (!change.SystemName.isEmpty())
        f.SystemName = change.SystemName;
    if (change.Mode >= 0)
        f.Mode = change.Mode;
    // Only the values of the mode the room has now apply.
    switch (f.Mode) {
    case 0:
        if (change.Has(3))
            f.AirChangeFact = change.AirChangeFact;
        break;
    case 1:
        if (change.Has(2))
            f.Portion = change.Portion;
        if (change.Has(1))
            f.NumOfMens = change.NumOfMens;
        break;
    case 2:
        if (change.Has(4))
            f.AirVolume = change.AirVolume;
        break;
    case 3:
        if (change.Has(5))
            f.Power = change.Power;
        break;
    default:
        break;
    }
    if (change.Has(0)) {
        f.IsAirTempVariable = change.AirTempVariable ? 1 : 0;
        f.AirTemp = change.AirTemp;
    }
    if (change.Has(12))
        Heating.PlusAirChangeFact = change.PlusAirChangeFact;
    // With bits 10 and 11 both set, the later assignment leaves the additional infiltration off.
    if (change.Has(10))
        Heating.PlusInfiltration = 1;
    if (change.Has(11))
        Heating.PlusInfiltration = 0;
    return true;
}

// Turns the two lowest flag bits into condition numbers: flags 3 gives {0, 1}, flags 0 an empty
// set. Hits are appended, so one list can collect the results of several rooms.
void Room::FindMatchingBoundaries(const Boundary &search, int flags, QList<ReferenceAndIndex> &found) const
{
    std::set<int> conditions;
    if (flags & 1)
        conditions.insert(0);
    if (flags & 2)
        conditions.insert(1);
    for (size_t i = 0; i < Boundaries.size(); ++i)
        if (Boundaries[i].MatchesSearch(search, conditions))
            found.append(RoomPlace(*this, int(i)));
}

void Room::FindMatchingRadiators(const std::function<bool(const Radiator &)> &rules,
                                 QList<ReferenceAndIndex> &found) const
{
    // An empty rule function accepts every radiator. It has to be tested first, since calling an
    // empty std::function throws.
    for (size_t i = 0; i < Radiators.size(); ++i)
        if (!rules || rules(Radiators[i]))
            found.append(RoomPlace(*this, int(i)));
}

bool Room::Rotate(const RoomRotation &rotation)
{
    for (Boundary &b : Boundaries)
        b.Rotate(rotation.Mirror, rotation.Axis, rotation.Angle);
    return true;
}
