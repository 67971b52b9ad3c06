#include "FieldRanges.h"

#include "Languages.h"
#include "ParseValue.h"

#include <cmath>

namespace {

// The bounds are those of the physical quantity, wide enough for any
// building this program is used on and far from what a shifted or cut
// record puts into a float (1E-38, 1E38):
// - latitude: the sphere's, -90 .. 90 degrees;
// - temperatures: -100 .. 200 °C, colder than any climate and hotter than
//   any heating water or surface of a building;
// - relative humidity: 0 .. 100 %;
// - lengths and thicknesses in metres, 0 .. 1000 (a layer, a height, a
//   pipe run); a floor-heating circuit's tube at most 10 km;
// - areas in square metres, 0 .. 1,000,000 (a square kilometre);
// - velocities of water in the pipes, 0 .. 100 m/s;
// - pressures, 0 .. 100 MPa (1,000 bar), and pressure gradients, 0 ..
//   1 MPa per metre.
constexpr double Temperature = 200;
constexpr double ColdestTemperature = -100;
constexpr double LongestLength = 1000;
constexpr double LargestArea = 1e6;

const std::vector<StoredFieldRange> Rows = {
    // The exact rows: a field whose name says less than its class does.
    {"EnergeticMet", "Latitude", -90, 90, "°"},
    // The site's position in degrees, minutes and seconds (its sign is a
    // field of its own).
    {"Latitude", "Degree", -90, 90, "°"},
    {"Latitude", "Minute", 0, 60, "'"},
    {"Latitude", "Second", 0, 60, "\""},
    {"Longitude", "Degree", -180, 180, "°"},
    {"Longitude", "Minute", 0, 60, "'"},
    {"Longitude", "Second", 0, 60, "\""},
    {"Panel", "OutSideRelHum", 0, 100, "%"},
    {"Panel", "InSideRelHum", 0, 100, "%"},
    {"Panel", "DiffusionDays", 0, 366, "d"},
    // Floor-heating circuits: a field's area, the wall field's size and the
    // tube lengths of its registers.
    {"FloorHeatingRoundField", "x", 0, LongestLength, "m"},
    {"FloorHeatingRoundField", "y", 0, LongestLength, "m"},
    {"FloorHeatingRoundField", "RegisterOriginalLength", 0, 10000, "m"},
    {"FloorHeatingRoundField", "RegisterLengthPlus", 0, 10000, "m"},
    {"FloorHeatingRoundField", "SerialTubeLength", 0, 10000, "m"},
    {"FloorHeatingRoundField", "TichelmannLength", 0, 10000, "m"},
    {"Kalvend32FloorHeatingRound", "OneRegisterVolume", 0, 1000, "l"},
    // One-pipe rounds: the radiators' rooms.
    {"OneTubeRadiator", "RoomTemperature", ColdestTemperature, Temperature, "°C"},
    {"OneTubeRound", "CorrectionFactor", 0, 100, ""},
    {"Radiator", "CorrectionFactor", 0, 100, ""},
    {"Radiator", "TubeLength", 0, LongestLength, "m"},
    // The geometry of the imports (gbXML, CAD, spreadsheet): coordinates
    // and the lengths of a surface within the import's limit; a volume at
    // most the largest area times the longest length.
    {"gbXML", "Coordinate", -ImportedCoordinateLimit, ImportedCoordinateLimit, "m"},
    {"gbXML", "Width", 0, ImportedCoordinateLimit, "m"},
    {"gbXML", "Height", 0, ImportedCoordinateLimit, "m"},
    {"gbXML", "Volume", 0, LargestArea * LongestLength, "m3"},
    {"Import", "x", 0, ImportedCoordinateLimit, "m"},
    {"Import", "y", 0, ImportedCoordinateLimit, "m"},
    {"Import", "LineLength", 0, ImportedCoordinateLimit, "m"},
    {"Import", "Volume", 0, LargestArea * LongestLength, "m3"},
    // Any class.
    {"*", "Latitude", -90, 90, "°"},
    {"*", "OutSideTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "InSideTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "OutSideAverageTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "ForwardTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "BackwardTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "CoolingForwardTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "CoolingBackwardTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "OversideTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "CoolingOversideTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "ForwardTemperatureInRound", ColdestTemperature, Temperature, "°C"},
    {"*", "BackwardTemperatureInRound", ColdestTemperature, Temperature, "°C"},
    {"*", "RoomTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "Thickness", 0, LongestLength, "m"},
    {"*", "Height", 0, LongestLength, "m"},
    {"*", "CeilingHeight", 0, LongestLength, "m"},
    {"*", "Area", 0, LargestArea, "m2"},
    {"*", "SpeedMax", 0, 100, "m/s"},
    {"*", "AvailablePressure", 0, 1e8, "Pa"},
    {"*", "PressureProMeterMax", 0, 1e6, "Pa/m"},
};

bool SameName(QStringView a, const char *b)
{
    return a == QLatin1String(b);
}

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

const std::vector<StoredFieldRange> &StoredFieldRanges()
{
    return Rows;
}

const StoredFieldRange *FindStoredFieldRange(QStringView className, QStringView field)
{
    const StoredFieldRange *any = nullptr;
    for (const StoredFieldRange &row : Rows) {
        if (!SameName(field, row.Field))
            continue;
        if (SameName(className, row.Class))
            return &row;
        if (!any && row.Class[0] == '*' && row.Class[1] == 0)
            any = &row;
    }
    return any;
}

QString CheckStoredFieldValue(QStringView className, QStringView field, double value)
{
    const StoredFieldRange *row = FindStoredFieldRange(className, field);
    if (std::isfinite(value) && (!row || (value >= row->Min && value <= row->Max)))
        return QString();
    QString text = className.toString() + QLatin1Char('.') + field.toString() + QStringLiteral(" = ") + Number(value);
    if (row)
        text += QStringLiteral(" (") +
                QStringLiteral("%1 .. %2 %3").arg(Number(row->Min), Number(row->Max), QString::fromUtf8(row->Unit)).trimmed() +
                QLatin1Char(')');
    return text;
}

namespace {

QString CheckValue(const QString &className, const QString &field, const QString &text)
{
    double value = std::nan("");
    try {
        value = ParseValue(text, PV_PLAINNUMBER);
    } catch (...) {
        return className + QLatin1Char('.') + field + QStringLiteral(" = \"") + text + QLatin1Char('"');
    }
    return CheckStoredFieldValue(className, field, value);
}

QString CheckElement(XmlNode element, const QString &parent)
{
    const QString name = element.Name();
    // A field written as an element of its own, its value its text: the
    // class is the element it stands in.
    if (!element.FirstChildElement()) {
        if (FindStoredFieldRange(parent, name))
            if (const std::optional<QString> text = element.Value())
                if (QString problem = CheckValue(parent, name, *text); !problem.isEmpty())
                    return problem;
    }
    for (const StoredFieldRange &row : Rows) {
        const bool any = row.Class[0] == '*' && row.Class[1] == 0;
        if (!any && !SameName(name, row.Class))
            continue;
        const QString field = QString::fromLatin1(row.Field);
        // An exact row stands before the "*" row of its field.
        if (any && FindStoredFieldRange(name, field) != &row)
            continue;
        const std::optional<QString> text = element.AttributeValue(field);
        if (!text)
            continue;
        if (QString problem = CheckValue(name, field, *text); !problem.isEmpty())
            return problem;
    }
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement())
        if (QString problem = CheckElement(child, name); !problem.isEmpty())
            return problem;
    return QString();
}

} // namespace

QString CheckXmlFieldRanges(XmlNode element)
{
    const QString problem = CheckElement(element, QString());
    if (problem.isEmpty())
        return problem;
    return Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE")) + QLatin1Char(' ') + problem;
}
