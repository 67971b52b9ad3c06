/*
 * Builds rooms from the room records of a project file, gives them the radiators and floor-heating
 * fields collected earlier under the room's name, calculates them and stores them in the open
 * project. For each record the order is read, attach, calculate, check the name, store, and only
 * then drop the attached items from the caller's lists. Radiators get their heating water on the
 * way, in whichever form they hold their hydraulic data. Read and calculation errors leave the
 * loop as exceptions, while a name already taken is just collected for one warning at the end.
 */
#include "SaldrinRooms.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "model/buildings/BuildingsTable.h"
#include "model/rooms/Room.h"
#include "platform/Xml.h"
#include "platform/XmlNamespaceValues.h"
#include "storage/DataModuleForm.h"

#include <vector>

namespace {

QByteArray SaldrinHydraulicXml(const THydraulic &hydraulic)
{
    // The root element only serves as a parent: the text returned is that of its first child, or
    // empty when nothing was written.
    XmlDocument document;
    document.Create(QStringLiteral("Radiator"));
    hydraulic.WriteXML(document.DocumentElement());
    const XmlNode element = document.DocumentElement().FirstChildElement();
    if (!element)
        return {};
    return XmlNodeText(element);
}

// The read error of a cut-short room record, with its place.
[[noreturn]] void RaiseSaldrinReadError(const Exception &e, int roomNumber)
{
    // Room number 0 stands for the file header, which is read before the first room.
    Exception error(Languages().TextOrKey(QStringLiteral("IDS_SALDRINREADERROR")) + QLatin1Char(' ') + e.Message());
    error.AddRecord(QStringLiteral("room ") + QString::number(roomNumber));
    if (e.Offset() >= 0)
        error.SetOffset(e.Offset());
    throw error;
}

} // namespace

void SetRadiatorHeatingWater(Radiator &radiator, float forward, float backward)
{
    // A radiator with a live HydraulicPart is changed in place and its bytes are left alone;
    // otherwise the bytes are unpacked, changed and packed again.
    if (radiator.HydraulicPart) {
        TMedium &medium = radiator.HydraulicPart->Hydraulic().Modes[0].Medium;
        medium.ForwardTemperature = forward;
        medium.BackwardTemperature = backward;
        return;
    }
    THydraulic hydraulic;
    // Without stored bytes the temperatures go into a default THydraulic.
    if (!radiator.HydraulicBytes.isEmpty()) {
        MyMemoryStream in(radiator.HydraulicBytes);
        if (!hydraulic.ReadFromStream(in, radiator.HydraulicVersion))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")) + QStringLiteral(" [") +
                            radiator.Name + QLatin1Char(']'));
    }
    hydraulic.Modes[0].Medium.ForwardTemperature = forward;
    hydraulic.Modes[0].Medium.BackwardTemperature = backward;
    MyMemoryStream out;
    hydraulic.WriteToStream(out);
    radiator.HydraulicBytes = out.Data();
    // The bytes were just written in the current format, so the version has to change with them or
    // the next read would take them for the old format.
    radiator.HydraulicVersion = THydraulic::CurrentVersion;
    // A kept XML element would otherwise carry the old temperatures.
    if (!radiator.HydraulicXml.isEmpty())
        radiator.HydraulicXml = SaldrinHydraulicXml(hydraulic);
}

SaldrinRoomsResult ImportSaldrinRooms(MyMemoryStream &stream, const BuildingsTableItem &row,
                                      SaldrinRadiatorList &radiators, SaldrinFloorHeatingList &fields,
                                      const ProjectContext &context)
{
    SaldrinRoomsResult result;
    TDataModuleForm *project = context.Project;
    if (!project)
        return result;
    qint16 ignored = 0;
    qint16 count = 0;
    try {
        StreamReadShort(stream, ignored);
        StreamReadShort(stream, count);
    } catch (const Exception &e) {
        RaiseSaldrinReadError(e, 0);
    }
    for (int n = 1; n <= count; ++n) {
        Room room(context.ProjektOptions);
        room.SetBuilding(row);
        room.CalcFlags = Room::CalcHeating;
        float water = 0;
        try {
            water = room.ReadSaldrinRecord(stream, context.ProjektOptions);
        } catch (const Exception &e) {
            RaiseSaldrinReadError(e, n);
        }
        const QString name = room.GetName();

        // The room takes copies; the lists let go of them once it is stored.
        std::vector<SaldrinRadiatorList::iterator> takenRadiators;
        for (auto it = radiators.begin(); it != radiators.end(); ++it)
            if (it->RoomName == name) {
                Radiator radiator = it->Item;
                // A mean of 50 gives 60 forward and 40 back.
                SetRadiatorHeatingWater(radiator, water + 10, water - 10);
                room.Radiators.push_back(std::move(radiator));
                takenRadiators.push_back(it);
            }
        std::vector<SaldrinFloorHeatingList::iterator> takenFields;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it->RoomName == name) {
                room.Fields.push_back(it->Item);
                takenFields.push_back(it);
            }

        // Calculated before the name check, so a failing room ends the import even if its name is
        // already taken.
        if (!room.Calculate(context.ProjektOptions))
            throw Exception(name + QStringLiteral(": ") + room.CalcFailure);

        // A name that occurs twice in the file lands here the second time, once its first room is
        // in the project.
        if (project->FindItem(ItemCode::Room, NoID, name)) {
            result.Existing << name;
            continue;
        }
        const qint32 id = project->CreateItem(ItemCode::Room, NoID, name);
        if (id <= 0 || !project->FindItem(ItemCode::Room, NoID, name))
            continue;
        room.SetNameAndID(name, id);
        room.SetPath(QString(), NoID);
        if (!room.SaveToDB(*project))
            continue;
        ++result.Stored;
        for (const auto &it : takenRadiators)
            radiators.erase(it);
        for (const auto &it : takenFields)
            fields.erase(it);
    }
    if (!result.Existing.isEmpty())
        ShowMessageBox(nullptr,
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_SALDRINROOMEXISTS")),
                                  {result.Existing.join(QStringLiteral(", "))}),
                       MB_ICONEXCLAMATION | MB_OK);
    return result;
}
