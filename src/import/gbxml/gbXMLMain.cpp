#include "gbXMLMain.h"
#include "platform/SafeFile.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

struct gbXMLUnitRow {
    const char *Name;
    double Factor;
};

const gbXMLUnitRow gbXMLLengthUnits[] = {{"Kilometers", 1000},  {"Meters", 1},        {"Centimeters", 0.01},
                                         {"Millimeters", 0.001}, {"Miles", 1609.344}, {"Yards", 0.9144},
                                         {"Feet", 0.3048},       {"Inches", 0.0254}};
const gbXMLUnitRow gbXMLAreaUnits[] = {{"SquareKilometers", 1000000}, {"SquareMeters", 1},
                                       {"SquareCentimeters", 0.0001}, {"SquareMillimeters", 0.000001},
                                       {"SquareMiles", 2589988.11},   {"SquareYards", 0.83612736},
                                       {"SquareFeet", 0.09290304},    {"SquareInches", 0.00064516}};
const gbXMLUnitRow gbXMLVolumeUnits[] = {{"CubicKilometers", 1000000000},  {"CubicMeters", 1},
                                         {"CubicCentimeters", 0.000001},   {"CubicMillimeters", 0.000000001},
                                         {"CubicMiles", double(4168181760.0f)}, {"CubicYards", 0.764554858},
                                         {"CubicFeet", 0.028316847},       {"CubicInches", 0.000016387064}};
const char *const gbXMLTemperatureUnits[] = {"F", "C", "K", "R"};
const char *const gbXMLUValueUnits[] = {"WPerSquareMeterK", "BtuPerHourSquareFtF"};
const char *const gbXMLRValueUnits[] = {"SquareMeterKPerW", "HrSquareFtFPerBTU"};
const char *const gbXMLConductivityUnits[] = {"WPerMeterK", "WPerCmC", "BtuPerHourFtF"};
const char *const gbXMLDensityUnits[] = {"KgPerCubicM", "GramsPerCubicCm", "LbsPerCubicIn", "LbsPerCubicFt"};
const char *const gbXMLSpecificHeatUnits[] = {"JPerKgK", "BTUPerLbF"};

const char *const gbXMLSurfaceTypes[] = {"InteriorWall",  "ExteriorWall",       "Roof",          "InteriorFloor",
                                         "ExposedFloor",  "Shade",              "UndergroundWall", "UndergroundSlab",
                                         "Ceiling",       "Air",                "UndergroundCeiling", "RaisedFloor",
                                         "SlabOnGrade",   "FreestandingColumn", "EmbeddedColumn"};
const char *const gbXMLOpeningTypes[] = {"FixedWindow",   "OperableWindow", "FixedSkylight", "OperableSkylight",
                                         "SlidingDoor",   "NonSlidingDoor", "Air"};

template <size_t N> int gbXMLFindName(const gbXMLUnitRow (&rows)[N], const QString &name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(rows[i].Name))
            return int(i);
    return -1;
}

template <size_t N> int gbXMLFindName(const char *const (&names)[N], const QString &name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return int(i);
    return -1;
}

// Number text of the descriptions: general format, 5 significant digits, the
// user's decimal separator.
QString gbXMLDescribeNumber(float value)
{
    // No digit grouping: "1,280" would read as 1.28 where the comma is the
    // decimal separator.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(value), 'g', 5);
}

void gbXMLAddKind(std::uint32_t &kinds, int kind)
{
    if (kind >= 0 && kind < 32)
        kinds |= std::uint32_t(1) << kind;
}

} // namespace

QString SurfaceTypeText(int surfaceType)
{
    return surfaceType >= 0 && size_t(surfaceType) < std::size(gbXMLSurfaceTypes)
               ? QString::fromLatin1(gbXMLSurfaceTypes[surfaceType])
               : QString();
}

QString OpeningTypeText(int openingType)
{
    return openingType >= 0 && size_t(openingType) < std::size(gbXMLOpeningTypes)
               ? QString::fromLatin1(gbXMLOpeningTypes[openingType])
               : QString();
}

int SurfaceTypeIndex(const QString &text)
{
    return gbXMLFindName(gbXMLSurfaceTypes, text);
}

int OpeningTypeIndex(const QString &text)
{
    return gbXMLFindName(gbXMLOpeningTypes, text);
}

int SurfaceTypeFromText(const QString &text)
{
    return std::max(0, gbXMLFindName(gbXMLSurfaceTypes, text));
}

int OpeningTypeFromText(const QString &text)
{
    return std::max(0, gbXMLFindName(gbXMLOpeningTypes, text));
}

bool IsExteriorKind(int kind)
{
    switch (kind) {
    case 1: case 2: case 4: case 6: case 7: case 10: case 12: case gbXMLKindExteriorOpening:
        return true;
    default:
        return false;
    }
}

// --- reading helpers

QString gbXMLRead::Required(const XmlNode &node, const char *name)
{
    const std::optional<QString> value = node.AttributeValue(QLatin1String(name));
    if (!value)
        throw Exception(QStringLiteral("gbXML: the element \"%1\" has no attribute \"%2\"")
                            .arg(node.Name(), QLatin1String(name)));
    return value->trimmed();
}

QString gbXMLRead::Optional(const XmlNode &node, const char *name)
{
    return node.AttributeValue(QLatin1String(name)).value_or(QString()).trimmed();
}

std::optional<QString> gbXMLRead::Text(const XmlNode &node)
{
    std::optional<QString> value = node.Value();
    if (value)
        *value = value->trimmed();
    return value;
}

namespace {

// A plain number as the expression evaluator reads one: an optional sign,
// digits, an optional fraction after "." or "," and an optional exponent
// with digits. The digits are read as ParseValue reads a plain number (the
// nearest double, then the nearest float) and the sign applied as the
// evaluator applies it (0 + x, 0 - x), so the value is the one ParseValue
// gives. False for anything else (expressions, blanks inside, numbers out of
// range), which goes through ParseValue.
bool gbXMLPlainNumber(const QString &text, float &value)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 64)
        return false;
    char digits[72];
    qsizetype i = 0;
    int sign = 0;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
        sign = text[0] == QLatin1Char('-') ? -1 : 1;
        ++i;
    }
    int k = 0;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const qsizetype intStart = i;
    while (i < n && isDigit(text[i]))
        digits[k++] = char(text[i++].unicode());
    if (i == intStart)
        return false;
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        digits[k++] = '.';
        const qsizetype fracStart = ++i;
        while (i < n && isDigit(text[i]))
            digits[k++] = char(text[i++].unicode());
        if (i == fracStart)
            return false;
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        digits[k++] = 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            digits[k++] = char(text[i++].unicode());
        const qsizetype expStart = i;
        while (i < n && isDigit(text[i]))
            digits[k++] = char(text[i++].unicode());
        // Long exponents are left to ParseValue, which trims their zeros.
        if (i == expStart || i - expStart > 3)
            return false;
    }
    if (i != n)
        return false;
    double d = 0;
    const auto r = std::from_chars(digits, digits + k, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != digits + k)
        return false;
    const float magnitude = float(d);
    if (!std::isfinite(magnitude))
        return false;
    value = sign < 0 ? 0.0f - magnitude : sign > 0 ? 0.0f + magnitude : magnitude;
    return true;
}

} // namespace

std::optional<float> gbXMLRead::Number(const XmlNode &node)
{
    const std::optional<QString> text = Text(node);
    if (float value; text && gbXMLPlainNumber(*text, value))
        return value;
    // An element without a value is no number either: it reads as nothing
    // rather than as 0.
    return ParseImportedValue(text.value_or(QString()));
}

std::optional<float> gbXMLRead::OptionalNumber(const XmlNode &node, const gbXMLMain &model)
{
    try {
        return Number(node);
    } catch (const std::exception &e) {
        const Exception *own = dynamic_cast<const Exception *>(&e);
        model.ReportSkippedValue(node, own ? own->Text() : QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<float> gbXMLRead::InFieldRange(float value, const XmlNode &node, const gbXMLMain &model,
                                             const char *className, const char *field)
{
    const QString problem = CheckStoredFieldValue(QString::fromLatin1(className), QString::fromLatin1(field), double(value));
    if (problem.isEmpty())
        return value;
    model.ReportSkippedValue(node, problem);
    return std::nullopt;
}

float gbXMLRead::GeometryValue(float value, const char *field)
{
    const QString problem = CheckStoredFieldValue(u"gbXML", QString::fromLatin1(field), double(value));
    if (!problem.isEmpty())
        throw Exception(problem);
    return value;
}

bool gbXMLRead::LogOn(const char *category)
{
    return IsDebugFlagSet(QLatin1String(category));
}

void gbXMLRead::WriteLine(const QString &line, const char *category)
{
    WriteDebugLog(line, QLatin1String(category));
}

namespace {

using namespace gbXMLRead;

// Reads the common text children; true when the child was one of them.
bool gbXMLReadNames(const XmlNode &child, const QString &name, QString &Name, QString *Description)
{
    if (name == QLatin1String("Name")) {
        if (const auto t = Text(child))
            Name = *t;
        return true;
    }
    if (Description && name == QLatin1String("Description")) {
        if (const auto t = Text(child))
            *Description = *t;
        return true;
    }
    return false;
}

// Reads the id, then each child: Name and Description here, the others by
// the element's own reader.
template <class F>
void gbXMLReadElement(const XmlNode &node, QString &id, QString &Name, QString *Description, F &&readChild)
{
    id = Required(node, "id");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (!gbXMLReadNames(c, name, Name, Description))
            readChild(c, name);
    }
}

} // namespace

// --- library elements

void gbXMLZone::Read(const XmlNode &node, const gbXMLMain &model)
{
    gbXMLReadElement(node, id, Name, &Description, [&](const XmlNode &c, const QString &name) {
        if (name == QLatin1String("AirChangesPerHour")) {
            if (const auto v = OptionalNumber(c, model))
                if (const auto checked = InFieldRange(*v, c, model, "gbXML", "AirChangesPerHour"))
                    AirChangesPerHour = *checked;
        } else if (name == QLatin1String("DesignHeatT")) {
            gbXMLReadUnitNumber(
                c, DesignHeatT, [&](float v, const QString &u) { return model.ConvertTemperature(v, u); }, model, "Room",
                "InSideTemp");
        } else if (name == QLatin1String("DesignCoolT")) {
            gbXMLReadUnitNumber(
                c, DesignCoolT, [&](float v, const QString &u) { return model.ConvertTemperature(v, u); }, model, "Room",
                "InSideTemp");
        }
    });
}

void gbXMLConstruction::Read(const XmlNode &node, const gbXMLMain &model)
{
    gbXMLReadElement(node, id, Name, &Description, [&](const XmlNode &c, const QString &name) {
        if (name == QLatin1String("U-value"))
            gbXMLReadUnitNumber(c, UValue, &gbXMLMain::ConvertUValue, model, "gbXML", "U-value");
        else if (name == QLatin1String("LayerId"))
            LayerRefs << Required(c, "layerIdRef");
    });
}

void gbXMLConstruction::AddKind(int kind)
{
    gbXMLAddKind(Kinds, kind);
}

void gbXMLConstruction::BuildDescription(const std::vector<gbXMLLayer> &layers,
                                         const std::vector<gbXMLMaterial> &materials)
{
    DescriptionText = Description + QStringLiteral("\r\nU=") + gbXMLDescribeNumber(UValue) +
                      QStringLiteral(" W/m²K\r\n\r\n");
    for (const QString &ref : LayerRefs)
        for (const gbXMLLayer &layer : layers)
            if (layer.id == ref)
                DescriptionText += layer.Describe(materials);
}

void gbXMLLayer::Read(const XmlNode &node, const gbXMLMain &)
{
    gbXMLReadElement(node, id, Name, &Description, [&](const XmlNode &c, const QString &name) {
        if (name == QLatin1String("MaterialId"))
            MaterialRefs << Required(c, "materialIdRef");
    });
}

QString gbXMLLayer::Describe(const std::vector<gbXMLMaterial> &materials) const
{
    QString text;
    for (const QString &ref : MaterialRefs)
        for (const gbXMLMaterial &material : materials)
            if (material.id == ref)
                text += material.Describe() + QStringLiteral("\r\n");
    return text;
}

void gbXMLMaterial::Read(const XmlNode &node, const gbXMLMain &model)
{
    gbXMLReadElement(node, id, Name, &Description, [&](const XmlNode &c, const QString &name) {
        if (name == QLatin1String("Thickness"))
            gbXMLReadUnitNumber(
                c, Thickness, [&](float v, const QString &u) { return model.ConvertLength(v, u); }, model, "Layer",
                "Thickness");
        else if (name == QLatin1String("R-value"))
            gbXMLReadUnitNumber(c, RValue, &gbXMLMain::ConvertRValue, model, "gbXML", "R-value");
        else if (name == QLatin1String("Conductivity"))
            gbXMLReadUnitNumber(c, Conductivity, &gbXMLMain::ConvertConductivity, model, "gbXML", "Conductivity");
        else if (name == QLatin1String("Density"))
            gbXMLReadUnitNumber(c, Density, &gbXMLMain::ConvertDensity, model, "gbXML", "Density");
        else if (name == QLatin1String("SpecificHeat"))
            gbXMLReadUnitNumber(c, SpecificHeat, &gbXMLMain::ConvertSpecificHeat, model, "gbXML", "SpecificHeat");
    });
}

QString gbXMLMaterial::Describe() const
{
    return Name + QStringLiteral(" v=") + gbXMLDescribeNumber(Thickness) + QStringLiteral(" m\r\n") +
           QStringLiteral(" Density=") + gbXMLDescribeNumber(Density) + QStringLiteral(" kg/m³\r\n") +
           QStringLiteral(" Conductivity=") + gbXMLDescribeNumber(Conductivity) + QStringLiteral(" W/mK\r\n") +
           QStringLiteral(" SpecificHeat=") + gbXMLDescribeNumber(SpecificHeat) + QStringLiteral(" J/kgK\r\n");
}

void gbXMLWindowType::Read(const XmlNode &node, const gbXMLMain &model)
{
    gbXMLReadElement(node, id, Name, &Description, [&](const XmlNode &c, const QString &name) {
        if (name == QLatin1String("U-value"))
            gbXMLReadUnitNumber(c, UValue, &gbXMLMain::ConvertUValue, model, "gbXML", "U-value");
        else if (name == QLatin1String("ShadingCoeff"))
            gbXMLReadUnitNumber(c, ShadingCoeff, &gbXMLMain::ConvertFraction, model, "gbXML", "ShadingCoeff");
        else if (name == QLatin1String("SolarHeatGainCoeff") && !c.HasAttribute(QStringLiteral("solarIncidentAngle")))
            gbXMLReadUnitNumber(c, g, &gbXMLMain::ConvertFraction, model, "gbXML", "SolarHeatGainCoeff");
    });
}

void gbXMLWindowType::AddKind(int kind)
{
    gbXMLAddKind(Kinds, kind);
}

void gbXMLWindowType::BuildDescription()
{
    DescriptionText = Description + QStringLiteral("\r\nU=") + gbXMLDescribeNumber(UValue) +
                      QStringLiteral(" W/m²K\r\n\r\n");
    if (ShadingCoeff != 0)
        DescriptionText += QStringLiteral("\r\nN=") + gbXMLDescribeNumber(ShadingCoeff) + QStringLiteral("\r\n\r\n");
    if (g != 0)
        DescriptionText += QStringLiteral("\r\ng=") + gbXMLDescribeNumber(g) + QStringLiteral("\r\n\r\n");
}

// --- units

namespace {

// An element's unit that the tables do not hold: its value cannot be
// converted, and a guess would scale it by a thousand or more.
[[noreturn]] void gbXMLRaiseUnknownUnit(const QString &attribute, const QString &unit)
{
    throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLUNKNOWNUNIT")), {attribute, unit}));
}

// The unit's row; the document's (fallback) for an empty unit, -1 when the
// fallback is -1 too (a unit without a document default).
template <class Rows> int gbXMLUnitIndex(const Rows &rows, const QString &unit, int fallback)
{
    if (unit.isEmpty())
        return fallback;
    const int i = gbXMLFindName(rows, unit);
    if (i < 0)
        gbXMLRaiseUnknownUnit(QStringLiteral("unit"), unit);
    return i;
}

} // namespace

int gbXMLMain::GetLengthUnit(const QString &unit) const { return gbXMLUnitIndex(gbXMLLengthUnits, unit, LengthUnit); }
int gbXMLMain::GetAreaUnit(const QString &unit) const { return gbXMLUnitIndex(gbXMLAreaUnits, unit, AreaUnit); }
int gbXMLMain::GetVolumeUnit(const QString &unit) const { return gbXMLUnitIndex(gbXMLVolumeUnits, unit, VolumeUnit); }
int gbXMLMain::GetTemperatureUnit(const QString &unit) const
{
    return gbXMLUnitIndex(gbXMLTemperatureUnits, unit, TemperatureUnit);
}
int gbXMLMain::GetUValueUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLUValueUnits, unit, 0); }
int gbXMLMain::GetRValueUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLRValueUnits, unit, 0); }
int gbXMLMain::GetConductivityUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLConductivityUnits, unit, 0); }
int gbXMLMain::GetDensityUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLDensityUnits, unit, 0); }
int gbXMLMain::GetSpecificHeatUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLSpecificHeatUnits, unit, 0); }

float gbXMLMain::ConvertLength(float value, const QString &unit) const
{
    return float(double(value) * gbXMLLengthUnits[GetLengthUnit(unit)].Factor);
}
float gbXMLMain::ConvertArea(float value, const QString &unit) const
{
    return float(double(value) * gbXMLAreaUnits[GetAreaUnit(unit)].Factor);
}
float gbXMLMain::ConvertVolume(float value, const QString &unit) const
{
    return float(double(value) * gbXMLVolumeUnits[GetVolumeUnit(unit)].Factor);
}
float gbXMLMain::ConvertTemperature(float value, const QString &unit) const
{
    const double v = value;
    switch (GetTemperatureUnit(unit)) {
    case 0: return float((v - 32) * 5 / 9);
    case 2: return float(v - 273.15);
    case 3: return float((v - 491.67) * 5 / 9);
    default: return value;
    }
}
float gbXMLMain::ConvertUValue(float value, const QString &unit)
{
    return GetUValueUnit(unit) == 1 ? float(double(value) * 0.29307107 / 0.09290304 * 9 / 5) : value;
}
float gbXMLMain::ConvertRValue(float value, const QString &unit)
{
    return GetRValueUnit(unit) == 1 ? float(double(value) / 0.29307107 * 0.09290304 / 9 * 5) : value;
}
float gbXMLMain::ConvertConductivity(float value, const QString &unit)
{
    switch (GetConductivityUnit(unit)) {
    case 1: return float(double(value) * 100);
    case 2: return float(double(value) * 0.29307107 / 0.3048 * 9 / 5);
    default: return value;
    }
}
float gbXMLMain::ConvertDensity(float value, const QString &unit)
{
    switch (GetDensityUnit(unit)) {
    case 1: return float(double(value) * 1000);
    case 2: return float(double(value) * 0.45359237 / 0.000016387064);
    case 3: return float(double(value) * 0.45359237 / 0.028316847);
    default: return value;
    }
}
float gbXMLMain::ConvertSpecificHeat(float value, const QString &unit)
{
    return GetSpecificHeatUnit(unit) == 1 ? float(double(value) * 1055.055853 / 0.45359237 * 9 / 5) : value;
}
float gbXMLMain::ConvertFraction(float value, const QString &unit)
{
    if (unit == QLatin1String("Percent"))
        return float(double(value) / 100);
    if (!unit.isEmpty() && unit != QLatin1String("Fraction"))
        gbXMLRaiseUnknownUnit(QStringLiteral("unit"), unit);
    return value;
}

// --- the document

namespace {
template <class T> void gbXMLReadInto(std::vector<T> &list, const XmlNode &node, const gbXMLMain &model)
{
    T element;
    element.Read(node, model);
    list.push_back(std::move(element));
}
} // namespace

namespace {

[[noreturn]] void gbXMLRaiseNotWellFormed(const XmlPullParser &parser)
{
    const QString reason = parser.HasError() ? parser.Error() : QStringLiteral("no document element");
    throw Exception(QStringLiteral("gbXML: the file is not well-formed XML: %1").arg(reason.trimmed()));
}

} // namespace

QString gbXMLRead::LocalName(const QString &name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

XmlNode gbXMLRead::Expand(XmlPullParser &parser)
{
    const XmlNode element = parser.ExpandElement();
    if (!element)
        gbXMLRaiseNotWellFormed(parser);
    return element;
}

bool gbXMLRead::StreamChildren(XmlPullParser &parser, const std::function<bool(const QString &)> &child)
{
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    const int depth = parser.Depth();
    bool more = parser.Scan();
    while (more) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag && parser.Depth() == depth)
            return true;
        if (type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag)
            more = child(LocalName(parser.CurName()));
        else
            more = parser.Scan();
    }
    gbXMLRaiseNotWellFormed(parser);
}

bool gbXMLMain::ReadRootAttributes(const XmlNode &root)
{
    if (root.Name() != QLatin1String("gbXML"))
        return false;
    // Every length, area, volume and temperature of the file is in these
    // units: one the tables do not hold refuses the file.
    const auto unitOf = [&](const char *attribute, const auto &rows) {
        const QString unit = Required(root, attribute);
        const int i = gbXMLFindName(rows, unit);
        if (i < 0)
            gbXMLRaiseUnknownUnit(QLatin1String(attribute), unit);
        return i;
    };
    LengthUnit = unitOf("lengthUnit", gbXMLLengthUnits);
    AreaUnit = unitOf("areaUnit", gbXMLAreaUnits);
    VolumeUnit = unitOf("volumeUnit", gbXMLVolumeUnits);
    TemperatureUnit = unitOf("temperatureUnit", gbXMLTemperatureUnits);
    SIResults = Required(root, "useSIUnitsForResults") == QLatin1String("true");
    // The version is only recorded; exporters that leave it out are read too.
    Version = Optional(root, "version");
    return true;
}

bool gbXMLMain::ReadRootChild(const XmlNode &c, const QString &name)
{
    if (name == QLatin1String("Zone"))
        gbXMLReadInto(Zones, c, *this);
    else if (name == QLatin1String("Construction"))
        gbXMLReadInto(Constructions, c, *this);
    else if (name == QLatin1String("Layer"))
        gbXMLReadInto(Layers, c, *this);
    else if (name == QLatin1String("Material"))
        gbXMLReadInto(Materials, c, *this);
    else if (name == QLatin1String("WindowType"))
        gbXMLReadInto(WindowTypes, c, *this);
    else
        return false;
    return true;
}

bool gbXMLMain::ReadRoot(const XmlNode &root)
{
    if (!ReadRootAttributes(root))
        return false;
    for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (name == QLatin1String("Campus"))
            Campus.Read(c, *this);
        else
            ReadRootChild(c, name);
    }
    CheckModel();
    RefuseWhenNothingWasRead();
    ReportReferences();
    return true;
}

bool gbXMLMain::ReadStream(XmlPullParser &parser)
{
    const XmlNode root = parser.CurrentElement();
    if (!root)
        gbXMLRaiseNotWellFormed(parser);
    if (!ReadRootAttributes(root))
        return false;
    StreamChildren(parser, [&](const QString &name) {
        if (name == QLatin1String("Campus")) {
            Campus.ReadStream(parser, *this);
            return parser.Scan();
        }
        if (name == QLatin1String("Zone") || name == QLatin1String("Construction") || name == QLatin1String("Layer") ||
            name == QLatin1String("Material") || name == QLatin1String("WindowType"))
            ReadRootChild(Expand(parser), name);
        return parser.ScanPastElement();
    });
    // What follows the document element is checked as a whole-tree parse
    // would check it.
    while (parser.Scan()) {
    }
    if (parser.HasError())
        gbXMLRaiseNotWellFormed(parser);
    CheckModel();
    RefuseWhenNothingWasRead();
    ReportReferences();
    return true;
}

void gbXMLMain::ReadDocument(const QByteArray &bytes, const QString &fileName)
{
    // The file is read element by element: its tree is never held whole.
    XmlPullParser parser;
    try {
        if (!parser.LoadFromBuffer(bytes))
            gbXMLRaiseNotWellFormed(parser);
        while (parser.Scan())
            if (parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag)
                break;
        if (!parser.CurrentElement())
            gbXMLRaiseNotWellFormed(parser);
    } catch (Exception &e) {
        e.SetFile(fileName);
        throw;
    }
    // Read into a model of its own, so that a file that fails half-way leaves
    // nothing of it behind.
    gbXMLMain read;
    read.ReplyNode = ReplyNode;
    read.Context = Context;
    read.AskOverwrite = AskOverwrite;
    try {
        if (!read.ReadStream(parser))
            throw Exception(QStringLiteral("Not valid gbXML file!"));
        read.AssignSurfacesToSpaces();
    } catch (Exception &e) {
        e.SetFile(fileName);
        throw;
    }
    *this = std::move(read);
}

void gbXMLMain::ReadFile(const QString &fileName)
{
    // Only a regular file, opened without blocking, and only up to the cap.
    QByteArray bytes;
    if (QString reason; !ReadRegularFile(fileName, bytes, &reason))
        throw Exception(QStringLiteral("gbXML: the file cannot be opened: %1").arg(reason)).SetFile(fileName);
    ReadDocument(bytes, fileName);
}

void gbXMLMain::ResolveReferences()
{
    for (const gbXMLSurface &surface : Campus.Surfaces) {
        if (!surface.constructionIdRef.isEmpty())
            if (gbXMLConstruction *c = FindConstruction(surface.constructionIdRef))
                c->AddKind(surface.surfaceType);
        const int openingKind = surface.IsExterior() ? gbXMLKindExteriorOpening : gbXMLKindInteriorOpening;
        for (const gbXMLOpening &opening : surface.Openings) {
            gbXMLWindowType *w = opening.windowTypeIdRef.isEmpty() ? nullptr : FindWindowType(opening.windowTypeIdRef);
            if (w) {
                w->AddKind(openingKind);
                continue;
            }
            if (!opening.constructionIdRef.isEmpty())
                if (gbXMLConstruction *c = FindConstruction(opening.constructionIdRef))
                    c->AddKind(openingKind);
        }
    }
    for (gbXMLConstruction &c : Constructions)
        c.BuildDescription(Layers, Materials);
    for (gbXMLWindowType &w : WindowTypes)
        w.BuildDescription();
}

void gbXMLMain::AssignSurfacesToSpaces()
{
    // The first space of each id, as FindSpace finds it, once for all surfaces.
    QHash<QString, const gbXMLSpace *> spaces;
    for (const gbXMLBuilding &b : Campus.Buildings)
        for (const gbXMLSpace &s : b.Spaces)
            if (!spaces.contains(s.id))
                spaces.insert(s.id, &s);
    const auto find = [&spaces](const QString &id) { return spaces.value(id, nullptr); };
    for (gbXMLSurface &surface : Campus.Surfaces)
        surface.CalcInsideSurfaceOfSpaces(find);
}

void gbXMLMain::ReportReferences()
{
    // The first space of each id, and whether a surface names it.
    QHash<QString, bool> named;
    for (const gbXMLBuilding &b : Campus.Buildings)
        for (const gbXMLSpace &s : b.Spaces)
            named.insert(s.id, false);
    for (const gbXMLSurface &surface : Campus.Surfaces)
        for (const QString &ref : surface.AdjacentSpaceIds) {
            const auto it = named.find(ref);
            if (it != named.end()) {
                *it = true;
                continue;
            }
            // A space refused by the checks is named where it was refused.
            if (m_refusedSpaces.contains(ref))
                continue;
            AddProblem(QStringLiteral("IDS_GBXMLNOSUCHSPACE"), surface.ID,
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLNOSUCHSPACE")),
                                  {surface.ID, ref.left(64)}),
                       QStringLiteral("IDS_PROBLEMREPEATED"));
        }
    // One entry for all of them, with their count.
    for (const gbXMLBuilding &b : Campus.Buildings)
        for (const gbXMLSpace &s : b.Spaces)
            if (const auto it = named.find(s.id); it != named.end() && !*it) {
                *it = true; // a second space of the id is not reported again
                AddProblem(QStringLiteral("IDS_GBXMLSPACEWITHOUTSURFACES"), QString(),
                           SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLSPACEWITHOUTSURFACES")), {s.id}),
                           QStringLiteral("IDS_GBXMLMOREROOMS"));
            }
}

gbXMLConstruction *gbXMLMain::FindConstruction(const QString &id)
{
    for (gbXMLConstruction &c : Constructions)
        if (c.id == id)
            return &c;
    return nullptr;
}

gbXMLWindowType *gbXMLMain::FindWindowType(const QString &id)
{
    for (gbXMLWindowType &w : WindowTypes)
        if (w.id == id)
            return &w;
    return nullptr;
}

void gbXMLMain::AddConstructionIfMissing(const QString &id)
{
    if (!FindConstruction(id))
        Constructions.emplace_back(id);
}

void gbXMLMain::AddWindowTypeIfMissing(const QString &id)
{
    if (!FindWindowType(id))
        WindowTypes.emplace_back(id);
}

const gbXMLSpace *gbXMLMain::FindSpace(const QString &id) const
{
    for (const gbXMLBuilding &b : Campus.Buildings)
        for (const gbXMLSpace &s : b.Spaces)
            if (s.id == id)
                return &s;
    return nullptr;
}

// --- what the elements say of each other

namespace {

QString gbXMLText(const char *key, const QList<FormatArg> &args)
{
    return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args);
}

// The number of elements of each id.
template <class T> QHash<QString, int> gbXMLIdCounts(const std::vector<T> &list)
{
    QHash<QString, int> counts;
    for (const T &element : list)
        ++counts[element.id];
    return counts;
}

template <class T> const T *gbXMLFirst(const std::vector<T> &list, const QString &id)
{
    for (const T &element : list)
        if (element.id == id)
            return &element;
    return nullptr;
}

// The floor a closed shell gives: the shadows of its faces on the plan,
// halved (whatever goes up comes down), so that a floor in several parts,
// at several levels or sloping counts whole.
double gbXMLShellFloorArea(const gbXMLClosedShell &shell)
{
    double sum = 0;
    for (const gbXMLPlanarGeometry &g : shell.Polygons)
        sum += double(g.Area()); // its shadow on the plan
    return sum / 2;
}

// The floor the surfaces that bound a space give: those that lie flat at
// the lowest point of them all.
double gbXMLSurfacesFloorArea(const std::vector<const gbXMLSurface *> &surfaces)
{
    bool any = false;
    double lowest = 0;
    for (const gbXMLSurface *s : surfaces)
        for (const gbXMLCartesianPoint &p : s->PlanarGeometry.Points) {
            lowest = any ? std::min(lowest, double(p.z)) : double(p.z);
            any = true;
        }
    double area = 0;
    for (const gbXMLSurface *s : surfaces) {
        const auto &points = s->PlanarGeometry.Points;
        if (!points.empty() && std::all_of(points.begin(), points.end(), [&](const gbXMLCartesianPoint &p) {
                return double(p.z) - lowest <= gbXMLMain::FloorLevelTolerance;
            }))
            area += double(s->PlanarGeometry.Area());
    }
    return area;
}

} // namespace

void gbXMLMain::CheckModel()
{
    // Every id of the file with the first kind of element that has it.
    QHash<QString, QString> kindOf;
    const auto note = [&kindOf](const QString &id, const char *kind) {
        if (!id.isEmpty() && !kindOf.contains(id))
            kindOf.insert(id, QString::fromLatin1(kind));
    };
    for (const gbXMLZone &z : Zones)
        note(z.id, "Zone");
    for (const gbXMLConstruction &c : Constructions)
        note(c.id, "Construction");
    for (const gbXMLLayer &l : Layers)
        note(l.id, "Layer");
    for (const gbXMLMaterial &m : Materials)
        note(m.id, "Material");
    for (const gbXMLWindowType &w : WindowTypes)
        note(w.id, "WindowType");
    for (const gbXMLBuilding &b : Campus.Buildings) {
        note(b.id, "Building");
        for (const gbXMLBuildingStorey &st : b.Storeys)
            note(st.id, "BuildingStorey");
        for (const gbXMLSpace &sp : b.Spaces)
            note(sp.id, "Space");
    }
    for (const gbXMLSurface &s : Campus.Surfaces) {
        note(s.ID, "Surface");
        for (const gbXMLOpening &o : s.Openings)
            note(o.ID, "Opening");
    }
    const QHash<QString, int> constructions = gbXMLIdCounts(Constructions), layers = gbXMLIdCounts(Layers),
                              materials = gbXMLIdCounts(Materials), windowTypes = gbXMLIdCounts(WindowTypes),
                              zones = gbXMLIdCounts(Zones);
    const auto reportRepeats = [this](const QHash<QString, int> &counts, const auto &list, const char *kind) {
        QSet<QString> done;
        for (const auto &element : list)
            if (counts.value(element.id) > 1 && !done.contains(element.id)) {
                done.insert(element.id);
                const QString text = gbXMLText("IDS_GBXMLIDREPEATED", {QString::fromLatin1(kind), element.id.left(64),
                                                                       qint64(counts.value(element.id))});
                AddProblem(QStringLiteral("IDS_GBXMLIDREPEATED"), text, text, QStringLiteral("IDS_PROBLEMREPEATED"));
            }
    };
    reportRepeats(zones, Zones, "Zone");
    reportRepeats(constructions, Constructions, "Construction");
    reportRepeats(layers, Layers, "Layer");
    reportRepeats(materials, Materials, "Material");
    reportRepeats(windowTypes, WindowTypes, "WindowType");

    // Why a reference does not name exactly one element of its kind.
    const auto refProblem = [&kindOf](const char *attribute, const QString &ref, const QHash<QString, int> &counts,
                                      const char *kind) -> QString {
        const int n = counts.value(ref);
        const QString attr = QString::fromLatin1(attribute), wanted = QString::fromLatin1(kind);
        if (n == 1)
            return QString();
        if (n > 1)
            return gbXMLText("IDS_GBXMLREFERENCEAMBIGUOUS", {attr, ref.left(64), qint64(n), wanted});
        if (const auto it = kindOf.constFind(ref); it != kindOf.constEnd())
            return gbXMLText("IDS_GBXMLREFERENCEOTHERKIND", {attr, ref.left(64), *it, wanted});
        return gbXMLText("IDS_GBXMLREFERENCENOTHING", {attr, ref.left(64), wanted});
    };

    // What keeps each construction from giving its layers.
    QHash<QString, QString> faults;
    for (const gbXMLConstruction &c : Constructions) {
        if (faults.contains(c.id))
            continue;
        QString fault;
        for (const QString &ref : c.LayerRefs) {
            fault = refProblem("layerIdRef", ref, layers, "Layer");
            if (!fault.isEmpty())
                break;
            for (const QString &materialRef : gbXMLFirst(Layers, ref)->MaterialRefs) {
                fault = refProblem("materialIdRef", materialRef, materials, "Material");
                if (!fault.isEmpty())
                    break;
                const gbXMLMaterial *m = gbXMLFirst(Materials, materialRef);
                if (!(m->Thickness > 0)) {
                    const QString text = gbXMLText("IDS_GBXMLLAYERWITHOUTTHICKNESS", {c.id.left(64), m->id.left(64)});
                    AddProblem(QStringLiteral("IDS_GBXMLLAYERWITHOUTTHICKNESS"), text, text,
                               QStringLiteral("IDS_PROBLEMREPEATED"));
                }
            }
            if (!fault.isEmpty())
                break;
        }
        faults.insert(c.id, fault.isEmpty() ? fault : QStringLiteral("Construction “") + c.id.left(64) + QStringLiteral("”: ") + fault);
    }

    // The surfaces whose references do not hold.
    std::vector<bool> refused(Campus.Surfaces.size(), false);
    for (size_t i = 0; i < Campus.Surfaces.size(); ++i) {
        const gbXMLSurface &s = Campus.Surfaces[i];
        QString why = refProblem("constructionIdRef", s.constructionIdRef, constructions, "Construction");
        if (why.isEmpty())
            why = faults.value(s.constructionIdRef);
        for (size_t k = 0; k < s.Openings.size() && why.isEmpty(); ++k) {
            const gbXMLOpening &o = s.Openings[k];
            QString w;
            if (!o.windowTypeIdRef.isEmpty())
                w = refProblem("windowTypeIdRef", o.windowTypeIdRef, windowTypes, "WindowType");
            else if (!o.constructionIdRef.isEmpty())
                w = refProblem("constructionIdRef", o.constructionIdRef, constructions, "Construction");
            else
                w = refProblem("windowTypeIdRef", QString(), windowTypes, "WindowType");
            if (!w.isEmpty())
                why = QStringLiteral("Opening “") + o.ID.left(64) + QStringLiteral("”: ") + w;
        }
        if (why.isEmpty())
            continue;
        refused[i] = true;
        ReportRefused(QStringLiteral("Surface"), s.ID, why);
    }
    if (std::find(refused.begin(), refused.end(), true) != refused.end()) {
        // The repeats the reading counted keep their places among the
        // surfaces that stay.
        std::vector<size_t> removedBefore(Campus.Surfaces.size() + 1, 0);
        for (size_t i = 0; i < Campus.Surfaces.size(); ++i)
            removedBefore[i + 1] = removedBefore[i] + (refused[i] ? 1 : 0);
        for (gbXMLCampus::RepeatedSurface &r : Campus.RepeatedSurfaces)
            r.Before -= removedBefore[std::min(r.Before, Campus.Surfaces.size())];
        std::vector<gbXMLSurface> kept;
        kept.reserve(Campus.Surfaces.size());
        for (size_t i = 0; i < Campus.Surfaces.size(); ++i)
            if (!refused[i])
                kept.push_back(std::move(Campus.Surfaces[i]));
        Campus.Surfaces = std::move(kept);
    }

    // The spaces: each id once, of a room's height, of the area its floor
    // has.
    QHash<QString, std::vector<const gbXMLSurface *>> bounding;
    for (const gbXMLSurface &s : Campus.Surfaces)
        for (const QString &id : s.AdjacentSpaceIds)
            bounding[id].push_back(&s);
    QSet<QString> seen;
    for (gbXMLBuilding &b : Campus.Buildings) {
        std::vector<gbXMLSpace> kept;
        kept.reserve(b.Spaces.size());
        for (gbXMLSpace &sp : b.Spaces) {
            if (seen.contains(sp.id)) {
                const QString text = gbXMLText("IDS_GBXMLSPACEREPEATED", {sp.id.left(64)});
                AddProblem(QStringLiteral("IDS_GBXMLSPACEREPEATED"), sp.id, text, QStringLiteral("IDS_PROBLEMREPEATED"));
                continue;
            }
            seen.insert(sp.id);
            const std::vector<const gbXMLSurface *> surfaces = bounding.value(sp.id);
            const bool shell = !sp.Shell.ClosedShell.Polygons.empty();
            QString why;
            if (!shell) {
                bool any = false;
                float lo = 0, hi = 0;
                for (const gbXMLSurface *s : surfaces)
                    for (const gbXMLCartesianPoint &p : s->PlanarGeometry.Points) {
                        lo = any ? std::min(lo, p.z) : p.z;
                        hi = any ? std::max(hi, p.z) : p.z;
                        any = true;
                    }
                if (const QString problem = CheckStoredFieldValue(u"Room", u"Height", double(hi) - double(lo));
                    any && !problem.isEmpty())
                    why = gbXMLText("IDS_GBXMLSPACETOOHIGH", {problem});
            }
            // The declared area is the room's; one its geometry contradicts
            // is named.
            const double floor = shell ? gbXMLShellFloorArea(sp.Shell.ClosedShell) : gbXMLSurfacesFloorArea(surfaces);
            const double declared = sp.Area;
            const double tolerance = std::max(SpaceAreaTolerance, SpaceAreaShare * std::max(declared, floor));
            if (why.isEmpty() && floor > 0 && declared > 0 && std::fabs(declared - floor) > tolerance) {
                const QString text = gbXMLText("IDS_GBXMLSPACEAREADIFFERS",
                                               {sp.id.left(64), ArchLineNumber(declared, 6),
                                                ArchLineNumber(floor, 6), ArchLineNumber(tolerance, 4)});
                AddProblem(QStringLiteral("IDS_GBXMLSPACEAREADIFFERS"), text, text, QStringLiteral("IDS_PROBLEMREPEATED"));
            }
            if (!why.isEmpty()) {
                ReportRefused(QStringLiteral("Space"), sp.id, why);
                m_refusedSpaces.insert(sp.id);
                continue;
            }
            kept.push_back(std::move(sp));
        }
        b.Spaces = std::move(kept);
    }
}
