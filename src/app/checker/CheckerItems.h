#pragma once

#include <QString>

#include <memory>

class TGlobalMessages;
class TListHeaderFormat;
struct TListItem;

// What the consistency checker needs of the kinds it ties together. The
// kinds derive from DBItem and implement these as well; the checker makes
// them through the item factory (CreateDBItem) and reaches them only through
// these interfaces, so it works with whatever kinds are registered.

// A room's floor-heating field, as the floor-heating round dialog gets it
// from the checker.
class CheckerFloorHeatingField {
public:
    virtual ~CheckerFloorHeatingField() = default;
    // The area the rounds take from the field.
    virtual void SetUsedArea(float area) = 0;
    virtual void FillListItem(TListItem &row, const TListHeaderFormat *format) = 0;
    // A copy of the field on its own.
    virtual std::unique_ptr<CheckerFloorHeatingField> Copy() const = 0;
};

// Rooms (factory type 3).
class CheckerRoom {
public:
    virtual ~CheckerRoom() = default;
    // AddRoomSum with the room's ID, group, name, the path, its inside
    // temperature, heat load and ventilation-system name; then AddRoomPower
    // slot 1 with each radiator's output and slot 3 with each floor-heating
    // field's output.
    virtual void RegisterSums(TGlobalMessages &checker, const QString &path) = 0;
    // AddRoomField for each floor-heating field whose floor-heating system is
    // not electric, with the field's number and area.
    virtual void RegisterFloorHeatingFields(TGlobalMessages &checker, const QString &path) = 0;
    // The field of that number; null when the room has none. Owned by the room.
    virtual CheckerFloorHeatingField *FindFloorHeatingField(qint16 fieldNumber) = 0;
};

// Floor-heating rounds (factory type 6).
class CheckerFloorHeatingRound {
public:
    virtual ~CheckerFloorHeatingRound() = default;
    // AddRoundField for each field entry with the round's ID, group and
    // name, the path, the entry's room ID, field number and area.
    virtual void RegisterFields(TGlobalMessages &checker, const QString &path) = 0;
    // Recalculates the round in the item; false when it could not.
    virtual bool Calculate() = 0;
};

// One-pipe rounds (factory type 5).
class CheckerOneTubeRound {
public:
    virtual ~CheckerOneTubeRound() = default;
    // AddOneTubeRadiator for each radiator with the round's ID, group and
    // name, the path, the radiator's room ID, its stored room temperature and
    // its output.
    virtual void RegisterRadiators(TGlobalMessages &checker, const QString &path) = 0;
    virtual bool Calculate() = 0;
};
