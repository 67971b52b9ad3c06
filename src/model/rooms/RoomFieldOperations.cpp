// The operations on a room's numbered floor-heating fields that the
// floor-heating circuits call.

#include "RoomEmitters.h"

#include "Room.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "storage/DataModuleForm.h"

namespace {

// The room's item is stored only when the project still holds it.
void FhoCalculateAndStore(Room &room, bool store, TDataModuleForm *project, const TProjektOptions *options)
{
    room.Calculate(options);
    if (store && project && project->FindItem(ItemCode::Room, room.GetGroup(), room.GetName()))
        room.SaveToDB(*project);
}

} // namespace

FloorHeatingField *FindFloorHeatingField(Room &room, qint16 number)
{
    for (FloorHeatingField &f : room.Fields)
        if (f.FieldID == number)
            return &f;
    return nullptr;
}

qint16 ResizeFloorHeatingField(Room &room, qint16 number, float area, bool store, TDataModuleForm *project,
                               const TProjektOptions *options, QString *refusal)
{
    FloorHeatingField *field = FindFloorHeatingField(room, number);
    if (!field)
        return number;
    const double rest = double(field->A) - area;
    if (field->UsedArea <= 0.0001f && rest <= 0.0001)
        return number;
    // A field that circuits already use would otherwise be split even when
    // the area asked for is all it has, and keep an area of 0 or less.
    if (rest <= 0.0001) {
        if (refusal)
            *refusal = Languages().TextOrKey(QStringLiteral("IDS_FIELDSPLITREFUSED")) + QLatin1Char(' ') +
                       room.GetName() + QLatin1Char(' ') + QString::number(number + 1);
        return number;
    }
    FloorHeatingField copy(*field);
    field->SetArea(float(rest));
    copy.SetArea(area);
    copy.FieldID = room.NextFieldID++;
    copy.UsedArea = 0;
    room.Fields.push_back(copy);
    const qint16 result = copy.FieldID;
    FhoCalculateAndStore(room, store, project, options);
    return result;
}

bool SetFloorHeatingFieldData(Room &room, qint16 number, float tfHeating, float tbHeating, float tfCooling,
                              float tbCooling, TDataModuleForm *project, const TProjektOptions *options)
{
    FloorHeatingField *field = FindFloorHeatingField(room, number);
    if (!field)
        return false;
    field->AverageTemperatures(tfHeating, tbHeating, tfCooling, tbCooling);
    FhoCalculateAndStore(room, true, project, options);
    return true;
}

bool AddFloorHeatingFieldArea(Room &room, qint16 number, double area, TDataModuleForm *project,
                              const TProjektOptions *options)
{
    FloorHeatingField *field = FindFloorHeatingField(room, number);
    if (!field)
        return false;
    field->SetArea(float(double(field->A) + area));
    FhoCalculateAndStore(room, true, project, options);
    return true;
}

QString CheckFloorHeatingFields(Room &room)
{
    // A field that cannot be computed keeps its outputs; its text is "#" and
    // the field's number, then the error.
    QStringList failures;
    for (FloorHeatingField &f : room.Fields) {
        try {
            f.CheckType(room.Heating.Temp, room.CoolingTemp);
        } catch (const Exception &e) {
            failures << QLatin1Char('#') + QString::number(f.FieldID + 1) + QStringLiteral(": ") + e.Message();
        }
    }
    return failures.join(QStringLiteral("; "));
}

void Room::RegisterSums(CheckerRegistry &checker, const QString &path)
{
    checker.AddRoomSum(GetID(), GetGroup(), GetName(), path, Heating.Temp, Heating.Power,
                       Heating.Filtration.SystemName);
    // The radiators' outputs as their own calculation stored them.
    if (!Radiators.empty()) {
        checker.AddRoomPower(GetID(), 1, GetRadiatorsPower());
        checker.AddRoomRadiatorTemperatures(GetID(), GetRadiatorTemperatures());
    }
    for (const FloorHeatingField &f : Fields)
        if (f.Usage & 1)
            checker.AddRoomPower(GetID(), 3, f.Heating.Power);
    for (const QString &text : MissingSizeInputs())
        checker.AddRoomSizeGap(GetID(), GetGroup(), GetName(), path, text);
    for (const QString &text : MissingBoundaryInputs())
        checker.AddBoundaryGap(GetID(), GetGroup(), GetName(), path, text);
}

void Room::RegisterFloorHeatingFields(CheckerRegistry &checker, const QString &path)
{
    for (const FloorHeatingField &f : Fields)
        if (!f.IsElectric())
            checker.AddRoomField(GetID(), GetGroup(), GetName(), path, f.FieldID, f.A);
}

CheckerFloorHeatingField *Room::FindFloorHeatingField(qint16 fieldNumber)
{
    return ::FindFloorHeatingField(*this, fieldNumber);
}
