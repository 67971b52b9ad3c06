// The room in the formats of other programs: the Europlan heat-load blocks,
// the room element of the CAD export, the rooms of CAD and gbXML models, and
// the room records of a Saldrin project.

#include "Room.h"
#include "ImportedRecords.h"
#include "RoomCadExport.h"
#include "RoomItemCalculate.h"

#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"


#include <cmath>

namespace {

struct RoomTemplateApplierSlot {
    RoomTemplateApplier Apply;
};

// A Europlan number: general format, 6 significant digits, the user's
// decimal separator, then a tab.
QString EuroplanNumber(float value)
{
    return UserFloatToStrF(double(value), ffGeneral, 6, 0) + QLatin1Char('\t');
}

QString ArchLineNumber(double value)
{
    return FloatToStrF(value, ffGeneral, 5, 0);
}

// A ratio whose divisor is not positive is 0.
double RatioOrZero(double value, double divisor)
{
    return divisor > 0 ? value / divisor : 0.0;
}

// An OEM text field of width characters and its terminator, all of which
// must be there.
QString ReadSaldrinText(MyMemoryStream &stream, int width)
{
    if (stream.Remaining() < width + 1)
        RaiseReadError(stream);
    return ReadOemText(stream, width);
}

float ReadSaldrinFloat(MyMemoryStream &stream)
{
    float v = 0;
    StreamReadFloat(stream, v);
    return v;
}

void SkipSaldrinBytes(MyMemoryStream &stream, qint32 count)
{
    if (stream.Remaining() < count)
        RaiseReadError(stream);
    StreamSkip(stream, count);
}

} // namespace

void SetRoomTemplateApplier(RoomTemplateApplier applier)
{
    Program().Slot<RoomTemplateApplierSlot>().Apply = std::move(applier);
}

void Room::WriteEuroplanText(TPrintfStringStream &stream, const QString &code) const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString codeLine = QStringLiteral("CODE=\"") + EuroplanText(code) + QLatin1Char('"') + crlf;
    float reduced = Heating.Power;
    for (const Boundary &b : Boundaries)
        if (b.Type.IsLowerFloor())
            reduced -= b.HeatingPower;
    QString text;
    text += QStringLiteral("[FBEZUG]") + crlf;
    text += codeLine;
    text += QStringLiteral("TEMP_HEIZ=") + EuroplanNumber(Heating.Temp) + crlf;
    text += QStringLiteral("TEXT=\"") + EuroplanText(GetName()) + QLatin1Char('"') + crlf;
    text += crlf;
    text += QStringLiteral("[RAUMTAB]") + crlf;
    text += codeLine;
    text += QStringLiteral("A_RAUM=") + EuroplanNumber(Area) + crlf;
    text += crlf;
    text += QStringLiteral("[RAUMERG]") + crlf;
    text += codeLine;
    text += QStringLiteral("Q_NORM=") + EuroplanNumber(Heating.Power) + crlf;
    text += QStringLiteral("Q_HEIZ=") + EuroplanNumber(Heating.Power) + crlf;
    text += QStringLiteral("Q_BEREIN=") + EuroplanNumber(reduced) + crlf;
    text += crlf;
    stream.WriteText(text);
}

void Room::WriteArchLineXML(XmlNode parent) const
{
    XmlNode element = parent.AddChild(QStringLiteral("Room"));
    element.SetAttribute(QStringLiteral("ID"), ArchLineID);
    const double volume = GetAirVolume();
    const RoomFiltrationData &f = Heating.Filtration;
    double airChange = 0;
    switch (f.Mode) {
    case 0:
        airChange = f.AirChangeFact;
        break;
    case 1:
        airChange = RatioOrZero(double(f.NumOfMens) * double(f.Portion), volume);
        break;
    case 2:
        airChange = RatioOrZero(f.AirVolume, volume);
        break;
    default:
        break;
    }
    const double power = Heating.Power;
    const double cooling = GetPeakCoolingLoad();
    const std::pair<const char *, double> values[] = {
        {"HeatingTemperature", Heating.Temp},
        {"CoolingTemperature", CoolingTemp},
        {"AirChangeFactor", airChange},
        {"HeatingLossProm2", RatioOrZero(power, Area)},
        {"HeatingLossProm3", RatioOrZero(power, volume)},
        {"CoolingRequestProm2", RatioOrZero(cooling, Area)},
        {"CoolingRequestProm3", RatioOrZero(cooling, volume)},
    };
    for (const auto &[type, value] : values) {
        XmlNode child = element.AddChild(QStringLiteral("Characteristic"));
        child.SetAttribute(QStringLiteral("Type"), QLatin1String(type));
        child.SetAttribute(QStringLiteral("Value"), ArchLineNumber(value));
    }
}

namespace {

// How the CAD program colours one characteristic: its identifier, colour
// kind, symbol and description (language keys), unit, and five steps of
// value and colour.
struct CadCharacteristicRow {
    const char *ID;
    const char *ColorType;
    const char *SymbolKey;
    const char *Measure;
    const char *DescriptionKey;
    const char *const *Steps;
};

constexpr const char *CadTemperatureHeatingSteps[] = {"5",  "0x0000ff", "16", "0x00ffff", "20",
                                                      "0x00ff00", "24", "0xffff00", "30", "0xff0000"};
constexpr const char *CadTemperatureCoolingSteps[] = {"20", "0x0000ff", "23", "0x00ffff", "26",
                                                      "0x00ff00", "29", "0xffff00", "32", "0xff0000"};
constexpr const char *CadAirChangeSteps[] = {"0.3", "0xff0000", "0.5", "0xffff00", "0.8",
                                             "0x00ff00", "1.5", "0x00ffff", "3.0", "0x0000ff"};
constexpr const char *CadPercentSteps[] = {"0",  "0x0000ff", "25", "0x00ffff", "50",
                                           "0x00ff00", "75", "0xffff00", "100", "0xff0000"};

constexpr CadCharacteristicRow CadCharacteristicRows[] = {
    {"HeatingTemperature", "Fix", "ID_ARCHLINEEXPORT1", "°C", "ID_ARCHLINEEXPORT2", CadTemperatureHeatingSteps},
    {"CoolingTemperature", "Fix", "ID_ARCHLINEEXPORT3", "°C", "ID_ARCHLINEEXPORT4", CadTemperatureCoolingSteps},
    {"AirChangeFactor", "Fix", "ID_ARCHLINEEXPORT5", "1/h", "ID_ARCHLINEEXPORT6", CadAirChangeSteps},
    {"HeatingLossProm2", "Percent", "ID_ARCHLINEEXPORT7", "W/m{\\super 2}", "ID_ARCHLINEEXPORT8", CadPercentSteps},
    {"HeatingLossProm3", "Percent", "ID_ARCHLINEEXPORT9", "W/m{\\super 3}", "ID_ARCHLINEEXPORT10", CadPercentSteps},
    {"CoolingRequestProm2", "Percent", "ID_ARCHLINEEXPORT11", "W/m{\\super 2}", "ID_ARCHLINEEXPORT12",
     CadPercentSteps},
    {"CoolingRequestProm3", "Percent", "ID_ARCHLINEEXPORT13", "W/m{\\super 3}", "ID_ARCHLINEEXPORT14",
     CadPercentSteps},
};

} // namespace

RoomCadExport WriteRoomResultsForCad(const ProjectContext &context, XmlDocument &document)
{
    RoomCadExport result;
    document.Create(QStringLiteral("ARCHXPProjectVisualisation"));
    XmlNode root = document.DocumentElement();
    if (!context.Project)
        return result;
    QList<Reference> rooms;
    context.Project->ListItems(ItemCode::Room, rooms);
    for (const Reference &ref : rooms) {
        Room room(context.ProjektOptions);
        if (!LoadProjectRoom(*context.Project, ref, room)) {
            result.Unreadable << ref.Name;
            continue;
        }
        room.WriteArchLineXML(root);
        ++result.Rooms;
    }
    if (result.Rooms == 0)
        return result;
    for (const CadCharacteristicRow &row : CadCharacteristicRows) {
        XmlNode definition = root.AddChild(QStringLiteral("CharacteristicDefinition"));
        definition.SetAttribute(QStringLiteral("ID"), QString::fromUtf8(row.ID));
        definition.SetAttribute(QStringLiteral("ColorType"), QString::fromUtf8(row.ColorType));
        definition.SetAttribute(QStringLiteral("Symbol"), Languages().TextOrKey(QString::fromUtf8(row.SymbolKey)));
        definition.SetAttribute(QStringLiteral("Measure"), QString::fromUtf8(row.Measure));
        definition.SetAttribute(QStringLiteral("Description"),
                                Languages().TextOrKey(QString::fromUtf8(row.DescriptionKey)));
        for (int i = 0; i < 5; ++i) {
            XmlNode step = definition.AddChild(QStringLiteral("ColorDefinition"));
            step.SetAttribute(QStringLiteral("Value"), QString::fromUtf8(row.Steps[2 * i]));
            step.SetAttribute(QStringLiteral("Color"), QString::fromUtf8(row.Steps[2 * i + 1]));
        }
    }
    return result;
}

void Room::InitFromArchLineRoom(const CadRoomRecord &record, qint32 buildingID)
{
    BuildingRefID = buildingID;
    Function = record.RoomFunction;
    Area = record.RoomArea;
    Height = record.RoomHeight;
    if (std::fabs(double(Area) * double(Height) - double(record.RoomVolume)) > 0.01)
        GivedVolume = record.RoomVolume;
    Heating.Temp = record.WinterTemperature;
    CoolingTemp = record.SummerTemperature;
    CalcFlags = quint16((record.Heated != 0 ? CalcHeating : 0) | (record.Climatized != 0 ? CalcCooling : 0));
    ArchLineID = record.ID;
}

void Room::InitFromGbXMLSpace(gbXMLSpaceRecord &space, qint32 buildingID, bool useTemplate,
                              const std::vector<gbXMLSpaceType> &spaceTypes)
{
    BuildingRefID = buildingID;
    Function = space.Name;
    Area = space.Area;
    Height = space.Height;
    if (std::fabs(double(Area) * double(Height) - double(space.Volume)) > 0.01)
        GivedVolume = space.Volume;
    const gbXMLSpaceType *type = useTemplate ? FindSpaceType(spaceTypes, space.TypeCode) : nullptr;
    if (type) {
        CalcFlags = quint16((type->Heated ? CalcHeating : 0) | (type->Cooled ? CalcCooling : 0));
        const RoomTemplateApplier &apply = Program().Slot<RoomTemplateApplierSlot>().Apply;
        if (!type->RoomTemplate.isEmpty() && apply)
            apply(*this, type->RoomTemplate);
        space.WinterTemp = Heating.Temp;
        space.SummerTemp = CoolingTemp;
    } else {
        Heating.Temp = space.WinterTemp;
        CoolingTemp = space.SummerTemp;
        CalcFlags = quint16((space.Heated ? CalcHeating : 0) | (space.Cooled ? CalcCooling : 0));
    }
    ArchLineID = space.id;
}

float Room::ReadSaldrinRecord(MyMemoryStream &stream, const TProjektOptions *options)
{
    SetName(ReadSaldrinText(stream, 4));
    Function = ReadSaldrinText(stream, 8);
    SkipSaldrinBytes(stream, 3 * 4);
    Heating.Temp = ReadSaldrinFloat(stream);
    Area = ReadSaldrinFloat(stream);
    Height = ReadSaldrinFloat(stream);
    Heating.TransFactor = ReadSaldrinFloat(stream);
    quint8 flags = 0;
    StreamReadByte(stream, flags);
    Heating.SunShineFlag = (flags & 4) ? 1 : 0;
    RoomFiltrationData &f = Heating.Filtration;
    f.Mode = flags & 3;
    qint16 count = 0;
    StreamReadShort(stream, count);
    const float value = ReadSaldrinFloat(stream);
    switch (f.Mode) {
    case 0:
        f.AirChangeFact = value;
        break;
    case 1:
        f.NumOfMens = count;
        f.Portion = value;
        break;
    case 2:
        f.AirVolume = value;
        break;
    default:
        f.Power = value;
        break;
    }
    // A room of a known load has no air temperature of its own.
    const float airTemp = ReadSaldrinFloat(stream);
    if (f.Mode != 3)
        f.AirTemp = airTemp;
    Heating.InternalSource = ReadSaldrinFloat(stream);
    SkipSaldrinBytes(stream, 4 * 4);
    const float water = ReadSaldrinFloat(stream);
    qint16 boundaries = 0;
    StreamReadShort(stream, boundaries);
    for (int i = 0; i < boundaries; ++i) {
        Boundary b(options);
        b.ImportSaldrin(stream);
        Boundaries.push_back(std::move(b));
    }
    return water;
}
