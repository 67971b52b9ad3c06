// The room operations that end with the room's calculation: the general
// property change and the Europlan block.

#include "model/rooms/Room.h"

#include "storage/ProjectContext.h"

namespace {

// The general-change codes of rooms.
enum RoomChangeCode : qint16 {
    // FieldValueOfCode links the codes from here to OversidekChange to fields; GeneralChange
    // handles the rest itself.
    HeatingForwardChange = 1,
    HeatingBackwardChange = 2,
    CoolingForwardChange = 5,
    CoolingBackwardChange = 6,
    HeatingOversideChange = 9,
    CoolingOversideChange = 10,
    OversidekChange = 11,
    HeightChange = 14,
    CeilingHeightChange = 15,
    ZoneChange = 29,
    SunShineChange = 30,
};

// The field value a floor-heating code changes; null for other codes.
float *FieldValueOfCode(FloorHeatingField &field, qint16 code)
{
    switch (code) {
    case HeatingForwardChange:
        return &field.Heating.ForwardTemperature;
    case HeatingBackwardChange:
        return &field.Heating.BackwardTemperature;
    case CoolingForwardChange:
        return &field.Cooling.ForwardTemperature;
    case CoolingBackwardChange:
        return &field.Cooling.BackwardTemperature;
    case HeatingOversideChange:
        return &field.Heating.OversideTemperature;
    case CoolingOversideChange:
        return &field.Cooling.OversideTemperature;
    case OversidekChange:
        return &field.Oversidek;
    default:
        return nullptr;
    }
}

} // namespace

// Applies the items in list order, so a later item with the same code overwrites an earlier one.
// The result is false when nothing changed or when the calculation returns false; values already
// set stay in the room either way.
bool Room::GeneralChange(const QList<GeneralChangeItem> &changes)
{
    bool changed = false;
    for (const GeneralChangeItem &change : changes) {
        switch (change.Code) {
        case HeightChange:
            Height = change.Value;
            changed = true;
            break;
        case CeilingHeightChange:
            CeilingHeight = change.Value;
            changed = true;
            break;
        case ZoneChange:
            Zone = change.Text;
            changed = true;
            break;
        case SunShineChange:
            // Reduces the number to a flag: 0 gives 0, while 2 or -1 gives 1.
            Heating.SunShineFlag = change.Value != 0 ? 1 : 0;
            changed = true;
            break;
        default:
            // A code without its own case goes to each floor-heating field. One that
            // FieldValueOfCode doesn't know yields null there, so it sets nothing and does not
            // count as a change.
            for (FloorHeatingField &field : Fields)
                if (float *value = FieldValueOfCode(field, change.Code)) {
                    *value = change.Value;
                    changed = true;
                }
            break;
        }
    }
    // One calculation serves the whole list, and && skips it when no item took effect.
    return changed && Calculate(CurrentProjectContext().ProjektOptions);
}

bool Room::WriteEuroplanBlock(TPrintfStringStream &stream, const QString &code, const TProjektOptions *options)
{
    // The calculation must precede the text, which is written even when the result is false.
    const bool calculated = Calculate(options);
    WriteEuroplanText(stream, code);
    return calculated;
}
