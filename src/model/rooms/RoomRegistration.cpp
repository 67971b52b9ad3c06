#include "RoomRegistration.h"

#include "Room.h"

#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "storage/ProjectContext.h"

#include <cmath>

namespace {

QString OutOfRange(const Room &room, const char *field, float value)
{
    return Languages().TextOrKey(QStringLiteral("IDS_XMLVALUEOUTOFRANGE")) + QLatin1Char(' ') + room.GetName() +
           QStringLiteral(", ") + QString::fromLatin1(field) + QStringLiteral(" = ") +
           FloatToStrF(double(value), ffGeneral, 7, 0);
}

} // namespace

QString CheckImportedRoomValues(const Room &room)
{
    const RoomHeatingData &h = room.Heating;
    // What the room dialog reads as 0 or more, and its transmission factor,
    // which it takes only above 0.
    const struct {
        const char *Field;
        float Value;
        bool Positive;
    } values[] = {
        {"Area", room.Area, false},
        {"Height", room.Height, false},
        {"CeilingHeight", room.CeilingHeight, false},
        {"GivedVolume", room.GivedVolume, false},
        {"GivedCeilingVolume", room.GivedCeilingVolume, false},
        {"PlusMass", room.PlusMass, false},
        {"PlusHeatMass", room.PlusHeatMass, false},
        {"PlusHeatCapacity", room.PlusHeatCapacity, false},
        {"TransFactor", h.TransFactor, true},
        {"AirChangeFact", h.Filtration.AirChangeFact, false},
        {"Portion", h.Filtration.Portion, false},
        {"AirVolume", h.Filtration.AirVolume, false},
        {"PlusAirChangeFact", h.PlusAirChangeFact, false},
    };
    for (const auto &v : values)
        if (!std::isfinite(v.Value) || v.Value < 0 || (v.Positive && v.Value <= 0))
            return OutOfRange(room, v.Field, v.Value);
    // The temperatures and sources the dialog takes with any sign must still
    // be numbers.
    for (const auto &[field, value] : {std::pair{"Temp", h.Temp}, {"OutSideTemp", h.OutSideTemp},
                                        {"InternalSource", h.InternalSource}, {"AirTemp", h.Filtration.AirTemp}})
        if (!std::isfinite(value))
            return OutOfRange(room, field, value);
    return {};
}

void RegisterRoomItems()
{
    RegisterDBItemKind(FactoryType::Room, [] { return new Room(CurrentProjectContext().ProjektOptions); });
    RegisterImportedItemCheck(FactoryType::Room, [](const DBItem &item) {
        const auto *room = dynamic_cast<const Room *>(&item);
        return room ? CheckImportedRoomValues(*room) : QString();
    });
}
