#include "FieldRanges.h"

#include "Languages.h"
#include "ParseValue.h"

#include <QRegularExpression>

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
//   1 MPa per metre;
// - a boundary's dimensions and area are those of a length and an area
//   (never below 0: a deduction is a negative count, not a negative size);
//   its count is that of openings or elements of one room, -100 .. 10,000;
// - surface resistances 0 .. 10 m2K/W (ten times a thick insulation);
// - thermal conductivities 0 .. 1000 W/mK (copper is 400), densities
//   0 .. 25,000 kg/m3 (osmium, the densest element, is 22,590);
// - glazed ratios 0 .. 100 %;
// - a building's air change at 50 Pa, 0 .. 100 1/h;
// - a pipe section's flow, 0 .. 10^7 l/h (ten thousand cubic metres an
//   hour), and its size code, -3 (the valve's) .. 32,767;
// - the material and window values of a gbXML file, by what the quantity
//   is: a density and a conductivity above 0 (no material is without mass,
//   and a layer that conducts nothing would insulate without end), at most
//   those of the stored layers; a specific heat above 0; a U-value, an
//   R-value and a shading coefficient of at least 0 and without a ceiling
//   (an opening without a pane passes heat and sun without one); a solar
//   heat gain coefficient 0 .. 1 (the share of the incident solar energy
//   that enters);
// - a zone's or room's air change, 0 .. 1000 1/h: the room's air replaced
//   every 3.6 seconds, beyond the most strongly aired cleanrooms.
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
    // A room's boundaries.
    {"Boundary", "x", 0, LongestLength, "m"},
    {"Boundary", "y", 0, LongestLength, "m"},
    {"Boundary", "MinA", 0, LargestArea, "m2"},
    {"Boundary", "A", 0, LargestArea, "m2"},
    {"Boundary", "NumOf", -100, 10000, ""},
    {"Boundary", "GlassRatio", 0, 100, "%"},
    // A structure and its layers.
    {"Kalvend32Panel", "x", 0, LongestLength, "m"},
    {"Kalvend32Panel", "y", 0, LongestLength, "m"},
    {"Kalvend32Panel", "GlassRatio", 0, 100, "%"},
    {"Kalvend32Panel", "Rse", 0, 10, "m2K/W"},
    {"Kalvend32Panel", "Rsi", 0, 10, "m2K/W"},
    {"PanelLayer", "Density", 0, 25000, "kg/m3"},
    {"PanelLayer", "ThermalCond", 0, 1000, "W/mK"},
    // A pipe section's modes and its ends.
    {"Heating", "Volume", 0, 1e7, "l/h"},
    {"Cooling", "Volume", 0, 1e7, "l/h"},
    {"ConnectionPoint", "Size", -3, 32767, ""},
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
    // A room's air changes: the ventilation's and the one added to it.
    {"Filtration", "AirChangeFact", 0, 1000, "1/h"},
    {"Heating", "PlusAirChangeFact", 0, 1000, "1/h"},
    // The material, construction, window and zone values of a gbXML file.
    {"gbXML", "Density", 0, 25000, "kg/m3", true},
    {"gbXML", "Conductivity", 0, 1000, "W/mK", true},
    {"gbXML", "SpecificHeat", 0, UnboundedFieldMax, "J/kgK", true},
    {"gbXML", "U-value", 0, UnboundedFieldMax, "W/m2K"},
    {"gbXML", "R-value", 0, UnboundedFieldMax, "m2K/W"},
    {"gbXML", "ShadingCoeff", 0, UnboundedFieldMax, ""},
    {"gbXML", "SolarHeatGainCoeff", 0, 1, ""},
    {"gbXML", "AirChangesPerHour", 0, 1000, "1/h"},
    // Any class.
    {"*", "Temp", ColdestTemperature, Temperature, "°C"},
    {"*", "n50", 0, 100, "1/h"},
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

namespace {

bool WithinRow(const StoredFieldRange *row, double value)
{
    if (!std::isfinite(value))
        return false;
    if (!row)
        return true;
    return (row->AboveMin ? value > row->Min : value >= row->Min) && value <= row->Max;
}

// " (0 .. 1000 m)", " (> 0 .. 25000 kg/m3)", " (≥ 0 W/m2K)", or empty
// without a row.
QString RangeText(const StoredFieldRange *row)
{
    if (!row)
        return QString();
    const QString unit = QString::fromUtf8(row->Unit);
    QString range;
    if (row->Max >= UnboundedFieldMax)
        range = (row->AboveMin ? QStringLiteral("> ") : QString::fromUtf8("≥ ")) + Number(row->Min);
    else
        range = (row->AboveMin ? QStringLiteral("> ") : QString()) + Number(row->Min) + QStringLiteral(" .. ") +
                Number(row->Max);
    if (!unit.isEmpty())
        range += QLatin1Char(' ') + unit;
    return QStringLiteral(" (") + range + QLatin1Char(')');
}

} // namespace

QString CheckStoredFieldValue(QStringView className, QStringView field, double value)
{
    const StoredFieldRange *row = FindStoredFieldRange(className, field);
    if (WithinRow(row, value))
        return QString();
    return className.toString() + QLatin1Char('.') + field.toString() + QStringLiteral(" = ") + Number(value) +
           RangeText(row);
}

namespace {

// One plain decimal number, "," or "." for the separator, with a whole
// exponent: what the program writes. "1e", "0x10", "INF" and "NaN" are not.
bool IsPlainNumber(const QString &text)
{
    static const QRegularExpression plain(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return plain.match(text).hasMatch();
}

QString Quoted(const QString &className, const QString &field, const QString &text)
{
    return className + QLatin1Char('.') + field + QStringLiteral(" = \"") + text + QLatin1Char('"');
}

// 0: the stored records' check; 1: strict; 2: strict, readability only.
QString CheckValue(const QString &className, const QString &field, const QString &text, int strict)
{
    const StoredFieldRange *angle = FindStoredFieldRange(className, field);
    // An angle may stand in degrees, minutes and seconds (46°4'12.00''),
    // which its own reader takes; its leading degrees are checked.
    if (angle && QByteArrayView(angle->Unit) == QByteArrayView("°"))
        strict = 0;
    if (strict) {
        const StoredFieldRange *row = angle;
        if (IsPlainNumber(text) && strict == 2)
            return QString();
        if (IsPlainNumber(text)) {
            QString dotted = text.trimmed();
            dotted.replace(QLatin1Char(','), QLatin1Char('.'));
            const double value = dotted.toDouble();
            if (WithinRow(row, value))
                return QString();
        }
        return Quoted(className, field, text) + RangeText(row);
    }
    double value = std::nan("");
    try {
        value = ParseValue(text, PV_PLAINNUMBER);
    } catch (...) {
        return className + QLatin1Char('.') + field + QStringLiteral(" = \"") + text + QLatin1Char('"');
    }
    return CheckStoredFieldValue(className, field, value);
}

QString CheckElement(XmlNode element, const QString &parent, int strict)
{
    const QString name = element.Name();
    // A field written as an element of its own, its value its text: the
    // class is the element it stands in.
    if (!element.FirstChildElement()) {
        if (FindStoredFieldRange(parent, name)) {
            // Strictly, an element without a value is an empty one, which
            // the readers would pass over and leave the default in its place.
            std::optional<QString> text = element.Value();
            if (!text && strict)
                text = QString();
            if (text)
                if (QString problem = CheckValue(parent, name, *text, strict); !problem.isEmpty())
                    return problem;
        }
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
        if (QString problem = CheckValue(name, field, *text, strict); !problem.isEmpty())
            return problem;
    }
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement())
        if (QString problem = CheckElement(child, name, strict); !problem.isEmpty())
            return problem;
    return QString();
}

} // namespace

QString CheckXmlFieldRanges(XmlNode element)
{
    const QString problem = CheckElement(element, QString(), 0);
    if (problem.isEmpty())
        return problem;
    return Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE")) + QLatin1Char(' ') + problem;
}

QString CheckXmlFieldTexts(XmlNode element, bool readableOnly)
{
    return CheckElement(element, QString(), readableOnly ? 2 : 1);
}

namespace {

bool Unreadable(const QString &text, const QString &message)
{
    if (text.trimmed().isEmpty() || !message.contains(text))
        return false;
    try {
        ParseValue(text, PV_ANY, false);
        return false;
    } catch (...) {
        return true;
    }
}

} // namespace

QString FindUnreadableXmlField(XmlNode element, const QString &message)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (!child.FirstChildElement()) {
            if (const std::optional<QString> text = child.Value(); text && Unreadable(*text, message))
                return Quoted(element.Name(), child.Name(), *text);
        } else if (QString found = FindUnreadableXmlField(child, message); !found.isEmpty()) {
            return found;
        }
    }
    return QString();
}
