#pragma once

#include "core/ProgramState.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

class TListHeaderFormat;
struct TListItem;

// What the consistency checker needs of the kinds it ties together. The
// kinds derive from DBItem and implement these as well; the checker makes
// them through the item factory (CreateDBItem) and reaches them only through
// these interfaces, so it works with whatever kinds are registered. The
// header needs nothing of the application: a kind includes it and links
// nothing more.

// Where the kinds register what they hold; the checker is one.
class CheckerRegistry {
public:
    virtual ~CheckerRegistry() = default;
    // A room: power slot 0 is the heat load, the other three start at 0.
    virtual void AddRoomSum(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                            float temperature, float heatLoad, const QString &ventilationName) = 0;
    // Adds to a power slot (1 own radiators, 3 floor-heating fields) of the
    // room registered last with that ID.
    virtual void AddRoomPower(qint32 roomID, int index, float value) = 0;
    // The room (registered last with that ID) has radiators of its own,
    // whose outputs hold at those temperatures ("70/50 °C").
    virtual void AddRoomRadiatorTemperatures(qint32 roomID, const QString &temperatures)
    {
        (void)roomID;
        (void)temperatures;
    }
    virtual void AddRoomField(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                              qint16 fieldNumber, float area) = 0;
    virtual void AddRoundField(qint32 roundID, qint32 groupID, qint32 roomID, const QString &name,
                               const QString &path, qint16 fieldNumber, float area) = 0;
    virtual void AddOneTubeRadiator(qint32 roundID, qint32 groupID, qint32 roomID, const QString &name,
                                    const QString &path, float roomTemperature, float power) = 0;
    // A boundary of the room that counts 0 W for an input it lacks; the text
    // names the boundary and what to enter.
    virtual void AddBoundaryGap(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                                const QString &text) = 0;
    // A size of the room that its heat loss needs and lacks (its floor area,
    // its volume); the text says what to enter and where.
    virtual void AddRoomSizeGap(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                                const QString &text)
    {
    }
};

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
    // slot 1 with each radiator's output, AddRoomRadiatorTemperatures with
    // the temperatures they hold at, and slot 3 with each floor-heating
    // field's output; then AddRoomSizeGap for each size of the room and
    // AddBoundaryGap for each boundary that lacks an input its heat loss
    // needs.
    virtual void RegisterSums(CheckerRegistry &checker, const QString &path) = 0;
    // AddRoomField for each floor-heating field whose floor-heating system is
    // not electric, with the field's number and area.
    virtual void RegisterFloorHeatingFields(CheckerRegistry &checker, const QString &path) = 0;
    // The field of that number; null when the room has none. Owned by the room.
    virtual CheckerFloorHeatingField *FindFloorHeatingField(qint16 fieldNumber) = 0;
};

// Floor-heating rounds (factory type 6).
class CheckerFloorHeatingRound {
public:
    virtual ~CheckerFloorHeatingRound() = default;
    // AddRoundField for each field entry with the round's ID, group and
    // name, the path, the entry's room ID, field number and area.
    virtual void RegisterFields(CheckerRegistry &checker, const QString &path) = 0;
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
    virtual void RegisterRadiators(CheckerRegistry &checker, const QString &path) = 0;
    virtual bool Calculate() = 0;
};

// The items whose last calculation failed: they keep the results they had
// and the checker lists them. The calculations note each outcome here (a
// success takes the item off); the list lives in the program state, so a
// kind needs this header only.
struct CheckerCalcFailure {
    qint16 ItemType = 0;
    qint32 ID = -1;
    qint32 GroupID = -1;
    QString Name;
    QString Path;
    QString Message;
};
class CheckerCalcFailures {
public:
    // An empty message notes a success.
    void Note(const CheckerCalcFailure &outcome)
    {
        const auto same = [&](const CheckerCalcFailure &e) { return e.ItemType == outcome.ItemType && e.ID == outcome.ID; };
        const auto before = m_entries.size();
        std::erase_if(m_entries, same);
        if (!outcome.Message.isEmpty())
            m_entries.push_back(outcome);
        if (before != 0 || !m_entries.empty())
            ++m_revision;
    }
    void Clear()
    {
        m_entries.clear();
        ++m_revision;
    }
    const std::vector<CheckerCalcFailure> &Entries() const { return m_entries; }
    // Grows with every change, so that the checker sees when to look again.
    quint32 Revision() const { return m_revision; }

private:
    std::vector<CheckerCalcFailure> m_entries;
    quint32 m_revision = 0;
};
inline CheckerCalcFailures &CalcFailures()
{
    return Program().Slot<CheckerCalcFailures>();
}
