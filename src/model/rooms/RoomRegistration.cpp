#include "RoomRegistration.h"

#include "Room.h"
#include "RoomCalculate.h"

#include "core/DBItem.h"
#include "core/FieldRanges.h"
#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"
#include "storage/RecordCheck.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The ranges the boundary dialog reads its fields with, for the fields it
// shows for the boundary's structure type; every other field must still be
// a number.
QString CheckImportedBoundaryValues(const Room &room, const Boundary &b, size_t index)
{
    using R = ImportedRange;
    const PanelType type = b.Type;
    const qint16 code = type.GetType();
    const bool earth = code == 26;
    const bool massive = type.IsMassive();
    const bool opaqueOutside = type.IsOriented() && !type.IsGlazed() && !type.IsLinearBridge();
    const bool glazedOutside = type.IsOriented() && type.IsGlazed();
    const auto nonNegativeIf = [](bool shown) { return shown ? R::NonNegative : R::Any; };
    return CheckImportedValues(
        room.GetName() + QStringLiteral(" / ") + QString::number(index + 1) + QStringLiteral(". ") + b.Name,
        {
            {"x", b.x},
            {"y", b.y},
            {"MinA", b.MinA},
            {"A", b.A},
            {"U", b.U, nonNegativeIf(!earth && !type.IsLinearBridge())},
            {"dUtb", b.dUtb},
            {"FEarthLambda", b.FEarthLambda, earth ? R::Positive : R::Any},
            {"Fdt", b.Fdt, earth ? R::Positive : R::Any},
            {"FPszi", b.FPszi},
            {"WallFloorPszi", b.WallFloorPszi},
            {"Floorz", b.Floorz, code == 25 ? R::Negative : R::Any},
            {"PlinthWallU", b.PlinthWallU, nonNegativeIf(earth)},
            {"DampFactor", b.DampFactor, nonNegativeIf(massive)},
            {"Delay", b.Delay, nonNegativeIf(massive)},
            {"Rsi", b.Rsi, nonNegativeIf(massive)},
            {"Mass", b.Mass, nonNegativeIf(massive)},
            {"HeatMass", b.HeatMass, nonNegativeIf(massive)},
            {"HeatCapacity", b.HeatCapacity},
            {"Absorption", b.Absorption, nonNegativeIf(opaqueOutside)},
            {"Emission", b.Emission, nonNegativeIf(opaqueOutside)},
            {"GlassRatio", b.GlassRatio, nonNegativeIf(glazedOutside)},
            {"FNightPlusR", b.FNightPlusR, nonNegativeIf(glazedOutside)},
            {"FShadowFactorWinter", b.FShadowFactorWinter, nonNegativeIf(glazedOutside)},
            {"GlassFactor", b.GlassFactor, nonNegativeIf(glazedOutside)},
            {"GlassgValue", b.GlassgValue, nonNegativeIf(glazedOutside)},
            {"ShadowFactor", b.ShadowFactor, nonNegativeIf(glazedOutside)},
            {"IDiffFactor", b.IDiffFactor, nonNegativeIf(glazedOutside)},
            {"InfiltrationFactor", b.InfiltrationFactor},
            {"InfiltrationLength", b.InfiltrationLength},
        });
}

} // namespace

QString CheckImportedRoomValues(const Room &room)
{
    using R = ImportedRange;
    const RoomHeatingData &h = room.Heating;
    // What the room dialog reads as 0 or more, and its transmission factor,
    // which it takes only above 0; the temperatures and sources it takes
    // with any sign.
    QString problem = CheckImportedValues(room.GetName(), {
                                                              {"Area", room.Area, R::NonNegative},
                                                              {"Height", room.Height, R::NonNegative},
                                                              {"CeilingHeight", room.CeilingHeight, R::NonNegative},
                                                              {"GivedVolume", room.GivedVolume, R::NonNegative},
                                                              {"GivedCeilingVolume", room.GivedCeilingVolume, R::NonNegative},
                                                              {"PlusMass", room.PlusMass, R::NonNegative},
                                                              {"PlusHeatMass", room.PlusHeatMass, R::NonNegative},
                                                              {"PlusHeatCapacity", room.PlusHeatCapacity, R::NonNegative},
                                                              {"TransFactor", h.TransFactor, R::Positive},
                                                              {"AirChangeFact", h.Filtration.AirChangeFact, R::NonNegative},
                                                              {"Portion", h.Filtration.Portion, R::NonNegative},
                                                              {"AirVolume", h.Filtration.AirVolume, R::NonNegative},
                                                              {"PlusAirChangeFact", h.PlusAirChangeFact, R::NonNegative},
                                                              {"Temp", h.Temp},
                                                              {"OutSideTemp", h.OutSideTemp},
                                                              {"InternalSource", h.InternalSource},
                                                              {"AirTemp", h.Filtration.AirTemp},
                                                          });
    for (size_t i = 0; problem.isEmpty() && i < room.Boundaries.size(); ++i)
        problem = CheckImportedBoundaryValues(room, room.Boundaries[i], i);
    return problem;
}

// Every stored float of every boundary against its range, also those the
// XML form leaves out for the boundary's type.
QString CheckStoredBoundaryValues(const DBItem &item)
{
    const auto *room = dynamic_cast<const Room *>(&item);
    if (!room)
        return QString();
    for (const Boundary &b : room->Boundaries)
        for (const Boundary::StoredFloat &f : Boundary::StoredFloats())
            if (QString problem = CheckStoredFieldValue(u"Boundary", QString::fromLatin1(f.Name), double(b.*f.Member));
                !problem.isEmpty())
                return problem;
    return QString();
}

// A room stores what its last calculation summed over its boundaries: the
// masses of the massive ones and the outside surface. These sums follow
// from the boundaries' stored sizes, masses and kinds alone (not from the
// options, the climate or other items), so a boundary lost or repeated in
// the record leaves them disagreeing with the boundaries read. A room never
// calculated, or one whose calculation fails, holds nothing to compare.
QString CheckStoredRoomSums(DBItem &item)
{
    auto *room = dynamic_cast<Room *>(&item);
    // A room without boundaries sums to 0: one whose record stores sums
    // but lost its boundaries (a record ended early) disagrees.
    if (!room)
        return {};
    const struct {
        const char *Field;
        float Stored;
    } stored[] = {
        {"CalculatedMass", room->CalculatedMass},
        {"CalculatedHeatMass", room->CalculatedHeatMass},
        {"OutsideSurface", room->OutsideSurface},
    };
    if (std::all_of(std::begin(stored), std::end(stored), [](const auto &s) { return s.Stored == 0; }))
        return {};
    // The item is the check's own: it takes the results.
    if (CalculateRoom(*room, CurrentProjectContext().ProjektOptions).Failed)
        return {};
    const float calculated[] = {room->CalculatedMass, room->CalculatedHeatMass, room->OutsideSurface};
    for (size_t i = 0; i < std::size(stored); ++i) {
        const double a = stored[i].Stored, b = calculated[i];
        // Sums of the same floats in the same order: equal but for rounding.
        if (std::fabs(a - b) > 1e-4 * std::max(std::fabs(a), std::fabs(b)) + 1e-3)
            return QStringLiteral("%1.%2 = %3 (%4)")
                .arg(room->GetName(), QLatin1String(stored[i].Field))
                .arg(a, 0, 'g', 6)
                .arg(b, 0, 'g', 6);
    }
    return {};
}

void RegisterRoomItems()
{
    RegisterDBItemKind(FactoryType::Room, [] { return new Room(CurrentProjectContext().ProjektOptions); });
    RegisterImportedItemCheckOf<Room>(FactoryType::Room, CheckImportedRoomValues);
    RegisterStoredResultsCheck(FactoryType::Room, CheckStoredRoomSums);
    RegisterStoredValuesCheck(FactoryType::Room, CheckStoredBoundaryValues);
    // A floor-heating field's identifier is given once in its room: the
    // circuits find the field by it.
    RegisterListedOnceCheck(FactoryType::Room, [](const DBItem &item) {
        const auto *room = dynamic_cast<const Room *>(&item);
        if (!room)
            return QString();
        std::set<qint16> ids;
        for (const FloorHeatingField &field : room->Fields)
            if (!ids.insert(field.GetFieldID()).second)
                return QStringLiteral("FloorHeatingField.FieldID = %1").arg(field.GetFieldID());
        return QString();
    });
}
