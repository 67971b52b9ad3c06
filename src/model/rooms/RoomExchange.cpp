// The room in the formats of other programs: the Europlan heat-load blocks,
// the room element of the CAD export, the rooms of CAD and gbXML models, and
// the room records of a Saldrin project.

#include "Room.h"
#include "ImportedRecords.h"

#include "core/FloatFormat.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"

#include <QLocale>

#include <cmath>

namespace {

struct RoomTemplateApplierSlot {
    RoomTemplateApplier Apply;
};

// A Europlan number: general format, 6 significant digits, the user's
// decimal separator, then a tab.
QString EuroplanNumber(float value)
{
    QString text = FloatToStrF(double(value), ffGeneral, 6, 0);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text + QLatin1Char('\t');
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
