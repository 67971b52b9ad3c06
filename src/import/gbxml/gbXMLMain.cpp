/*
 * Turns the bytes of a gbXML document into a gbXMLMain model and checks it before an import uses
 * it. ReadDocument drives a pull parser, ReadStream passes the root's children to the campus or to
 * the library lists, and the result replaces the object's own state once the whole reading has
 * succeeded. The root's units must be read first, because later conversions fall back on them.
 * CheckModel then drops surfaces and spaces whose references or geometry do not hold,
 * ReportReferences names what stays unmatched, and AssignSurfacesToSpaces links the rest. A bad
 * optional value costs that value, a refused surface or space costs that element, and a raised
 * Exception costs the whole document.
 */
#include "gbXMLMain.h"
#include "platform/SafeFile.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// One unit of a length, area or volume table. A value times Factor is in metres, square metres or
// cubic metres: 10 Feet * 0.3048 = 3.048 m.
struct gbXMLUnitRow {
    const char *Name;
    double Factor;
};

// A row's position is the unit's number, which LengthUnit stores (Feet is 6). Names are compared
// exactly, case included, so "meters" is an unknown unit.
const gbXMLUnitRow gbXMLLengthUnits[] = {{"Kilometers", 1000},  {"Meters", 1},        {"Centimeters", 0.01},
                                         {"Millimeters", 0.001}, {"Miles", 1609.344}, {"Yards", 0.9144},
                                         {"Feet", 0.3048},       {"Inches", 0.0254}};
const gbXMLUnitRow gbXMLAreaUnits[] = {{"SquareKilometers", 1000000}, {"SquareMeters", 1},
                                       {"SquareCentimeters", 0.0001}, {"SquareMillimeters", 0.000001},
                                       {"SquareMiles", 2589988.11},   {"SquareYards", 0.83612736},
                                       {"SquareFeet", 0.09290304},    {"SquareInches", 0.00064516}};
// The cubic mile's factor is the single-precision neighbour of 1609.344 cubed (about
// 4168181825.44); floats of that size lie 256 apart. The other factors are plain doubles.
const gbXMLUnitRow gbXMLVolumeUnits[] = {{"CubicKilometers", 1000000000},  {"CubicMeters", 1},
                                         {"CubicCentimeters", 0.000001},   {"CubicMillimeters", 0.000000001},
                                         {"CubicMiles", double(4168181760.0f)}, {"CubicYards", 0.764554858},
                                         {"CubicFeet", 0.028316847},       {"CubicInches", 0.000016387064}};
// ConvertTemperature switches on these positions: 0 is F, 1 is C, 2 is K, 3 is R. Reordering the
// names without the switch would convert with the wrong formula.
const char *const gbXMLTemperatureUnits[] = {"F", "C", "K", "R"};
// In this and the four lists below, the first name is the unit the model keeps. An empty unit
// falls back on position 0, and the converters return such a value unchanged. The later positions
// are case numbers in those converters.
const char *const gbXMLUValueUnits[] = {"WPerSquareMeterK", "BtuPerHourSquareFtF"};
const char *const gbXMLRValueUnits[] = {"SquareMeterKPerW", "HrSquareFtFPerBTU"};
const char *const gbXMLConductivityUnits[] = {"WPerMeterK", "WPerCmC", "BtuPerHourFtF"};
const char *const gbXMLDensityUnits[] = {"KgPerCubicM", "GramsPerCubicCm", "LbsPerCubicIn", "LbsPerCubicFt"};
const char *const gbXMLSpecificHeatUnits[] = {"JPerKgK", "BTUPerLbF"};

// A name's position is the surface's kind number, used throughout as a plain integer:
// IsExteriorKind, gbXMLSlopeProblem and the shade check (5) rely on it, and it is the bit number
// in the kind masks. A name inserted in the middle would shift them all.
const char *const gbXMLSurfaceTypes[] = {"InteriorWall",  "ExteriorWall",       "Roof",          "InteriorFloor",
                                         "ExposedFloor",  "Shade",              "UndergroundWall", "UndergroundSlab",
                                         "Ceiling",       "Air",                "UndergroundCeiling", "RaisedFloor",
                                         "SlabOnGrade",   "FreestandingColumn", "EmbeddedColumn"};
// Positions are the opening type numbers. Position 0, FixedWindow, is also what
// OpeningTypeFromText gives for a name it does not find.
const char *const gbXMLOpeningTypes[] = {"FixedWindow",   "OperableWindow", "FixedSkylight", "OperableSkylight",
                                         "SlidingDoor",   "NonSlidingDoor", "Air"};

// Linear search for an exact name, -1 when there is none. The overload for plain name lists below
// has the same contract, so the unit helpers can take either sort of table.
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

// A figure of the type panel as the dialogs show a material's: five
// significant digits in the display form, no digit grouping; a U takes its
// one form (UValueText).
QString gbXMLDescribeNumber(float value)
{
    return UserFloatToStrF(double(value), ffGeneral, 5, 0);
}

// Sets the bit of the kind in the mask, so adding a kind twice changes nothing: kind 4 sets the
// value 16. A kind outside 0 .. 31 is ignored, since shifting a 32-bit value by 32 or more, or by
// a negative count, is undefined.
void gbXMLAddKind(std::uint32_t &kinds, int kind)
{
    if (kind >= 0 && kind < 32)
        kinds |= std::uint32_t(1) << kind;
}

} // namespace

// The reverse of SurfaceTypeIndex. A number outside the table, such as the -1 of an unknown name,
// gives an empty string instead of reading past the array.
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

// Gives -1 for an unknown name, so the caller can tell it from InteriorWall. SurfaceTypeFromText
// gives 0 for both.
int SurfaceTypeIndex(const QString &text)
{
    return gbXMLFindName(gbXMLSurfaceTypes, text);
}

int OpeningTypeIndex(const QString &text)
{
    return gbXMLFindName(gbXMLOpeningTypes, text);
}

// An unknown or empty name becomes kind 0, InteriorWall, by raising the search's -1 to 0. The
// result is therefore a valid index of the table.
int SurfaceTypeFromText(const QString &text)
{
    return std::max(0, gbXMLFindName(gbXMLSurfaceTypes, text));
}

int OpeningTypeFromText(const QString &text)
{
    return std::max(0, gbXMLFindName(gbXMLOpeningTypes, text));
}

// Kinds that border on the outside or on the ground: walls, slabs and ceilings underground count
// as exterior too. Shade (5), Air (9), RaisedFloor (11) and the columns do not. ResolveReferences
// takes an opening's side from its surface, so an opening has a kind of its own here.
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
    // Raises when the attribute is absent. One that is present but blank passes as an empty
    // string, so a caller that needs content has to check for it.
    const std::optional<QString> value = node.AttributeValue(QLatin1String(name));
    if (!value)
        throw Exception(QStringLiteral("gbXML: the element \"%1\" has no attribute \"%2\"")
                            .arg(node.Name(), QLatin1String(name)));
    return value->trimmed();
}

// An absent attribute and a blank one both come back as an empty string; use it where the two mean
// the same.
QString gbXMLRead::Optional(const XmlNode &node, const char *name)
{
    return node.AttributeValue(QLatin1String(name)).value_or(QString()).trimmed();
}

std::optional<QString> gbXMLRead::Text(const XmlNode &node)
{
    // Keeps "no value" apart from an empty text, so that gbXMLReadNames can leave a field alone
    // when the element has none.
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
    // The limit keeps the copy within digits[72]: each character read adds at most one to the
    // buffer. Longer texts are not wrong, they just take the way through ParseValue.
    const qsizetype n = text.size();
    if (n == 0 || n > 64)
        return false;
    char digits[72];
    qsizetype i = 0;
    // Three states, because an explicit sign is applied as an addition or a subtraction at the end
    // while an unsigned number is taken as it is.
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
    // A digit is needed before the separator, so ".5" is not plain and is left to ParseValue; so
    // is "5.", which lacks one after it.
    if (i == intStart)
        return false;
    // A comma is a decimal separator here, not a grouping one: "1,25" is 1.25 and "1,234" is
    // 1.234. It is copied as a point because from_chars knows no other separator. A second
    // separator, as in "1.234,5", stops the scan and fails the end check below.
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
    // Whatever is left over, such as a blank, an operator or a unit, makes the text something
    // other than a plain number.
    if (i != n)
        return false;
    double d = 0;
    // from_chars ignores the locale and needs no terminating zero, hence the explicit end. It
    // accepts no leading plus, which is one reason the sign was taken off first. A number beyond
    // double, such as 1e999, sets ec and is turned down.
    const auto r = std::from_chars(digits, digits + k, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != digits + k)
        return false;
    const float magnitude = float(d);
    // A number can fit a double and still not a float: 1e39 becomes infinite here and is left to
    // ParseValue.
    if (!std::isfinite(magnitude))
        return false;
    // Subtracting from zero instead of negating gives "-0" the value +0, as the evaluator does.
    // The output is written at this last step, so a false return leaves the caller's variable
    // untouched.
    value = sign < 0 ? 0.0f - magnitude : sign > 0 ? 0.0f + magnitude : magnitude;
    return true;
}

} // namespace

// Tries the quick plain reading first and hands the rest to ParseImportedValue. It may raise for a
// text that cannot be evaluated; OptionalNumber is the form that turns this into a skipped value.
std::optional<float> gbXMLRead::Number(const XmlNode &node)
{
    const std::optional<QString> text = Text(node);
    if (float value; text && gbXMLPlainNumber(*text, value))
        return value;
    // An element without a value is no number either: it reads as nothing
    // rather than as 0.
    return ParseImportedValue(text.value_or(QString()));
}

// Number for values the import can do without: a failure is reported against the node and gives
// nothing, so one bad figure does not cost the whole file.
std::optional<float> gbXMLRead::OptionalNumber(const XmlNode &node, const gbXMLMain &model)
{
    try {
        return Number(node);
    } catch (const std::exception &e) {
        // The program's own Exception carries its message as a QString; other standard exceptions
        // offer what(), read here as UTF-8.
        const Exception *own = dynamic_cast<const Exception *>(&e);
        model.ReportSkippedValue(node, own ? own->Text() : QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// Holds the value against the range of the named class and field. An empty problem text means it
// fits; otherwise the value is reported as skipped and the caller keeps what it had.
std::optional<float> gbXMLRead::InFieldRange(float value, const XmlNode &node, const gbXMLMain &model,
                                             const char *className, const char *field)
{
    const QString problem = CheckStoredFieldValue(QString::fromLatin1(className), QString::fromLatin1(field), double(value));
    if (problem.isEmpty())
        return value;
    model.ReportSkippedValue(node, problem);
    return std::nullopt;
}

// Same range check as InFieldRange, but it raises instead of skipping, so the caller either has a
// usable number or does not go on.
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
    // An element without text leaves the field as it was but still counts as read, so the
    // element's own reader does not get to see it. With a null Description pointer, a Description
    // child is passed on to that reader instead.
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
    // A missing id raises at once. For the library elements nothing on the way catches it, so it
    // refuses the whole document.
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
            // This number has no unit to convert, so reading and range check are chained by hand.
            // A failure in either keeps the earlier AirChangesPerHour.
            if (const auto v = OptionalNumber(c, model))
                if (const auto checked = InFieldRange(*v, c, model, "gbXML", "AirChangesPerHour"))
                    AirChangesPerHour = *checked;
        } else if (name == QLatin1String("DesignHeatT")) {
            // The lambda binds the model because a temperature without a unit is in the document's
            // own. Converters that need no document default, such as ConvertUValue, are static and
            // are passed by address instead. Both design temperatures name the range of the room's
            // InSideTemp.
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
        if (name == QLatin1String("U-value")) {
            // The flag is set only when a value was really taken. It separates a stated U from the
            // field's initial value for BuildDescription and CheckStatedUValues.
            if (gbXMLReadUnitNumber(c, UValue, &gbXMLMain::ConvertUValue, model, "gbXML", "U-value"))
                UValueGiven = true;
        } else if (name == QLatin1String("LayerId"))
            LayerRefs << Required(c, "layerIdRef");
    });
}

void gbXMLConstruction::AddKind(int kind)
{
    gbXMLAddKind(Kinds, kind);
}

// Starts again from Description, so calling it twice does not double the text. Layers follow the
// order of LayerRefs; a reference that finds nothing adds nothing, and a repeated id adds each
// layer that has it.
void gbXMLConstruction::BuildDescription(const std::vector<gbXMLLayer> &layers,
                                         const std::vector<gbXMLMaterial> &materials)
{
    // A U the file does not state is not shown as 0.
    DescriptionText = Description +
                      (UValueGiven ? QStringLiteral("\r\nU=") + UValueText(UValue) + QStringLiteral(" W/m²K")
                                   : QString()) +
                      QStringLiteral("\r\n\r\n");
    for (const QString &ref : LayerRefs)
        for (const gbXMLLayer &layer : layers)
            if (layer.id == ref)
                DescriptionText += layer.Describe(materials);
}

// Keeps the material ids only. They are looked up later, because the materials may stand after the
// layer in the document.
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

// Thickness goes through the model, since lengths have a document-wide unit; the other figures use
// static converters that fall back on the SI unit of their table.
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
    // The values the file gives: one it does not is not shown as 0 (a
    // material given by its resistance has no thickness or conductivity).
    const auto line = [](const char *label, float value, const char *unit) {
        return value > 0 ? QLatin1Char(' ') + QLatin1String(label) + QLatin1Char('=') + gbXMLDescribeNumber(value) +
                               QLatin1Char(' ') + QString::fromUtf8(unit) + QStringLiteral("\r\n")
                         : QString();
    };
    return Name + (Thickness > 0 ? QStringLiteral(" v=") + gbXMLDescribeNumber(Thickness) + QStringLiteral(" m")
                                 : QString()) +
           QStringLiteral("\r\n") + line("Density", Density, "kg/m³") + line("Conductivity", Conductivity, "W/mK") +
           line("R", RValue, "m²K/W") + line("SpecificHeat", SpecificHeat, "J/kgK");
}

// A window type may give several SolarHeatGainCoeff elements. One with a solarIncidentAngle holds
// for that angle alone and is passed over; otherwise a later one would replace the general g.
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

// Rebuilds the text from Description. U is written in every case, while a shading coefficient or g
// of 0 is left out.
void gbXMLWindowType::BuildDescription()
{
    DescriptionText = Description + QStringLiteral("\r\nU=") + UValueText(UValue) +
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

// Lengths, areas, volumes and temperatures fall back on the document's unit, so these lookups need
// ReadRootAttributes to have run before they meet an empty unit.
int gbXMLMain::GetLengthUnit(const QString &unit) const { return gbXMLUnitIndex(gbXMLLengthUnits, unit, LengthUnit); }
int gbXMLMain::GetAreaUnit(const QString &unit) const { return gbXMLUnitIndex(gbXMLAreaUnits, unit, AreaUnit); }
int gbXMLMain::GetVolumeUnit(const QString &unit) const { return gbXMLUnitIndex(gbXMLVolumeUnits, unit, VolumeUnit); }
int gbXMLMain::GetTemperatureUnit(const QString &unit) const
{
    return gbXMLUnitIndex(gbXMLTemperatureUnits, unit, TemperatureUnit);
}
// The root states no default for these quantities. An empty unit therefore means position 0, the
// SI unit, and no model is needed.
int gbXMLMain::GetUValueUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLUValueUnits, unit, 0); }
int gbXMLMain::GetRValueUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLRValueUnits, unit, 0); }
int gbXMLMain::GetConductivityUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLConductivityUnits, unit, 0); }
int gbXMLMain::GetDensityUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLDensityUnits, unit, 0); }
int gbXMLMain::GetSpecificHeatUnit(const QString &unit) { return gbXMLUnitIndex(gbXMLSpecificHeatUnits, unit, 0); }

// In a document whose lengthUnit is Feet, a 10 without a unit of its own becomes 10 * 0.3048 =
// 3.048 m; with the unit "Inches" it becomes 0.254 m. The product is formed in double and rounded
// to float once.
float gbXMLMain::ConvertLength(float value, const QString &unit) const
{
    return float(double(value) * gbXMLLengthUnits[GetLengthUnit(unit)].Factor);
}
// The area unit is independent of the length unit, so its factor comes from its own table: 100
// SquareFeet are 9.290304 m².
float gbXMLMain::ConvertArea(float value, const QString &unit) const
{
    return float(double(value) * gbXMLAreaUnits[GetAreaUnit(unit)].Factor);
}
float gbXMLMain::ConvertVolume(float value, const QString &unit) const
{
    return float(double(value) * gbXMLVolumeUnits[GetVolumeUnit(unit)].Factor);
}
// Gives degrees Celsius. 68 F, 293.15 K and 527.67 R all become 20; C reaches the default branch
// and stays as it is. The zero point differs between the scales, so this cannot be done with a
// factor from a table.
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
// From Btu per hour, square foot and °F to W/m²K: 0.29307107 W per Btu/h, 0.09290304 m² per square
// foot, 9/5 for the smaller degree. One such unit is about 5.678 W/m²K.
float gbXMLMain::ConvertUValue(float value, const QString &unit)
{
    return GetUValueUnit(unit) == 1 ? float(double(value) * 0.29307107 / 0.09290304 * 9 / 5) : value;
}
// The reciprocal of the factor in ConvertUValue: 19 HrSquareFtFPerBTU are about 3.346 m²K/W. The
// two have to stay inverse to each other, or a U and an R from the same file would disagree.
float gbXMLMain::ConvertRValue(float value, const QString &unit)
{
    return GetRValueUnit(unit) == 1 ? float(double(value) / 0.29307107 * 0.09290304 / 9 * 5) : value;
}
// Per centimetre to per metre is a factor of 100. One BtuPerHourFtF is 0.29307107 / 0.3048 * 9 /
// 5, about 1.731 W/mK.
float gbXMLMain::ConvertConductivity(float value, const QString &unit)
{
    switch (GetConductivityUnit(unit)) {
    case 1: return float(double(value) * 100);
    case 2: return float(double(value) * 0.29307107 / 0.3048 * 9 / 5);
    default: return value;
    }
}
// Gives kg/m³: 2.4 GramsPerCubicCm are 2400, and 150 LbsPerCubicFt are about 2403. Both pound
// cases use the same pound and differ in the volume divided by.
float gbXMLMain::ConvertDensity(float value, const QString &unit)
{
    switch (GetDensityUnit(unit)) {
    case 1: return float(double(value) * 1000);
    case 2: return float(double(value) * 0.45359237 / 0.000016387064);
    case 3: return float(double(value) * 0.45359237 / 0.028316847);
    default: return value;
    }
}
// Gives J/kgK: 0.2 BTUPerLbF are about 837.4, as one such unit is about 4186.8.
float gbXMLMain::ConvertSpecificHeat(float value, const QString &unit)
{
    return GetSpecificHeatUnit(unit) == 1 ? float(double(value) * 1055.055853 / 0.45359237 * 9 / 5) : value;
}
// 60 with "Percent" gives 0.6. "Fraction" or no unit leaves the value alone, and another unit
// raises, because it cannot be told by what to scale.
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
// The element joins the list only after it was read whole. Elements with an id already present are
// kept too, so that CheckModel can count and report them.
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
    // The parser can come to the end without an error of its own, as with a document that holds no
    // element; the second text covers that.
    const QString reason = parser.HasError() ? parser.Error() : QStringLiteral("no document element");
    throw Exception(QStringLiteral("gbXML: the file is not well-formed XML: %1").arg(reason.trimmed()));
}

} // namespace

// Drops a namespace prefix, so that "gb:Zone" is handled as "Zone". A name without a colon is
// returned as it is.
QString gbXMLRead::LocalName(const QString &name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// Builds the tree of the element the parser stands on, and of nothing beyond it. A null element
// means the XML broke off or is malformed inside it, which raises.
XmlNode gbXMLRead::Expand(XmlPullParser &parser)
{
    const XmlNode element = parser.ExpandElement();
    if (!element)
        gbXMLRaiseNotWellFormed(parser);
    return element;
}

// Calls child for each direct child element, with the parser on its start or empty tag. The
// callback must move the parser past that element and return whether there is more; if it stays
// put, the loop meets the same tag again. On return the parser stands on the parent's end tag, or
// on its empty tag.
bool gbXMLRead::StreamChildren(XmlPullParser &parser, const std::function<bool(const QString &)> &child)
{
    // An empty tag has no end tag. Without this exit the scan would run on into the element's
    // siblings.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    // The depth at the start tag identifies the matching end tag; end tags met at another depth do
    // not end the loop.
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
    // Reached when the parser ran out before the parent was closed. The function thus returns true
    // or raises.
    gbXMLRaiseNotWellFormed(parser);
}

// Returns false when the root is not gbXML and raises when a required attribute is missing or a
// unit unknown. It has to run before the children are read, as their conversions use the unit
// numbers set here.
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

// Shared by the tree and the stream reading. False tells that the name is none of the library
// kinds.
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

// Reads a document already held as a tree, ending with the same checks as ReadStream. Surfaces are
// not assigned to spaces here; a caller that needs this has to call AssignSurfacesToSpaces
// afterwards, as ReadDocument does for the stream.
bool gbXMLMain::ReadRoot(const XmlNode &root)
{
    if (!ReadRootAttributes(root))
        return false;
    for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (name == QLatin1String("Campus")) {
            HasCampus = true;
            Campus.Read(c, *this);
        } else
            ReadRootChild(c, name);
    }
    // CheckModel goes first: it removes surfaces and spaces and fills m_refusedSpaces, which
    // ReportReferences consults so as not to name the same trouble twice.
    CheckModel();
    ReportReferences();
    // What the reading named is told with its counts; what an import names
    // later counts anew.
    FinishProblems();
    RefuseWhenNothingWasRead();
    return true;
}

// The parser must already stand on the document element. ReadDocument calls this on a fresh model,
// because the lists are appended to and a raised Exception leaves them partly filled.
bool gbXMLMain::ReadStream(XmlPullParser &parser)
{
    const XmlNode root = parser.CurrentElement();
    if (!root)
        gbXMLRaiseNotWellFormed(parser);
    if (!ReadRootAttributes(root))
        return false;
    StreamChildren(parser, [&](const QString &name) {
        if (name == QLatin1String("Campus")) {
            HasCampus = true;
            // The campus takes its children from the parser itself, so that its many surfaces need
            // not be held as one tree; the Scan then steps on to the next sibling.
            Campus.ReadStream(parser, *this);
            return parser.Scan();
        }
        // A tree is built for the kinds that are read, while other elements are passed over
        // without one. The names must match those of ReadRootChild: a kind added only there would
        // not be read from a stream.
        if (name == QLatin1String("Zone") || name == QLatin1String("Construction") || name == QLatin1String("Layer") ||
            name == QLatin1String("Material") || name == QLatin1String("WindowType"))
            ReadRootChild(Expand(parser), name);
        // Moves past the element in both cases, read or not, as StreamChildren requires of its
        // callback.
        return parser.ScanPastElement();
    });
    // What follows the document element is checked as a whole-tree parse
    // would check it.
    while (parser.Scan()) {
    }
    // Scan also returns false at a clean end, so the error has to be asked for separately.
    // Malformed text after the root refuses the document even though its content was read.
    if (parser.HasError())
        gbXMLRaiseNotWellFormed(parser);
    CheckModel();
    ReportReferences();
    // What the reading named is told with its counts; what an import names
    // later counts anew.
    FinishProblems();
    RefuseWhenNothingWasRead();
    return true;
}

void gbXMLMain::ReadDocument(const QByteArray &bytes, const QString &fileName)
{
    // The file is read element by element: its tree is never held whole.
    XmlPullParser parser;
    try {
        if (!parser.LoadFromBuffer(bytes))
            gbXMLRaiseNotWellFormed(parser);
        // Skips what may precede the root, such as the XML declaration and comments, and stops on
        // the first element.
        while (parser.Scan())
            if (parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag)
                break;
        if (!parser.CurrentElement())
            gbXMLRaiseNotWellFormed(parser);
    } catch (Exception &e) {
        // Adds the file to the exception in flight and passes the same object on. The first block
        // covers the start of the parsing, the second the reading and checking.
        e.SetFile(fileName);
        throw;
    }
    // Read into a model of its own, so that a file that fails half-way leaves
    // nothing of it behind.
    gbXMLMain read;
    // The move at the end replaces the whole object, so what the caller has set must be carried
    // over or it is lost. It also serves during the reading, when problems are already being
    // reported. A new setting of this sort has to be copied here as well.
    read.ReplyNode = ReplyNode;
    read.Context = Context;
    read.AskOverwrite = AskOverwrite;
    try {
        if (!read.ReadStream(parser))
            throw Exception(QStringLiteral("Not valid gbXML file!"));
        // Comes after the checks, so it sees only the surfaces and spaces that were kept. Being
        // inside the try, a failure here names the file and leaves the old model untouched.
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

// Marks each construction and window type with the kinds it is used for, then builds the texts
// shown for them. References that find nothing are passed over.
void gbXMLMain::ResolveReferences()
{
    for (const gbXMLSurface &surface : Campus.Surfaces) {
        if (!surface.constructionIdRef.isEmpty())
            if (gbXMLConstruction *c = FindConstruction(surface.constructionIdRef))
                c->AddKind(surface.surfaceType);
        // The side is the surface's, not the opening's: a window in an InteriorWall marks its type
        // as an interior opening.
        const int openingKind = surface.IsExterior() ? gbXMLKindExteriorOpening : gbXMLKindInteriorOpening;
        for (const gbXMLOpening &opening : surface.Openings) {
            // A window type that is found takes precedence; the opening's construction counts only
            // when there is none.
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

// The table makes this one pass over the spaces and one over the surfaces, instead of a search
// through the spaces for each side of each surface. Its pointers lead into the Spaces vectors,
// which must not change until the loop is done.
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

// Reports both directions: surfaces that name a space the file does not have, and spaces that no
// remaining surface names. It relies on m_refusedSpaces from CheckModel.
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
            // Names taken from the file are cut to 64 characters, so that an overlong id cannot
            // swell the message.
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

// The first construction of that id, or null. The pointer leads into the Constructions vector, and
// AddConstructionIfMissing may move its elements, so do not hold it across such a call.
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

// Adds an entry that has nothing but its id, so that a later FindConstruction succeeds. An
// existing one is left as it is.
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

// Searches the buildings in file order, so with a repeated id the first space is found. For many
// lookups build a table, as AssignSurfacesToSpaces does.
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

// Null when no element has the id. CheckModel dereferences the result directly, which holds
// because it has first made sure that exactly one exists.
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
    // For a box of 4 by 5 m the floor and the ceiling give 20 each and the upright walls 0, so
    // half of 40 is 20 m².
    return sum / 2;
}

// The volume a closed shell holds, by the divergence theorem over its
// faces; none when its faces do not close turning one way (their area
// vectors sum to more than a hundredth of their areas), as when an exporter
// turns some of them the other way round.
std::optional<double> gbXMLShellVolume(const gbXMLClosedShell &shell)
{
    double sum[3] = {0, 0, 0}, total = 0, volume = 0;
    for (const gbXMLPlanarGeometry &g : shell.Polygons) {
        if (g.Points.size() < 3)
            continue;
        const auto n = gbXMLPlanarGeometry::NewellVector(g.Points); // twice the area vector
        // The mean of the corners serves as the face's point. On a flat face any point gives the
        // same product with the normal; the mean evens out corners that lie slightly off the
        // plane.
        double c[3] = {0, 0, 0};
        for (const gbXMLCartesianPoint &p : g.Points)
            for (int k = 0; k < 3; ++k)
                c[k] += double(p.Coordinate(k)) / double(g.Points.size());
        for (int k = 0; k < 3; ++k) {
            // Sums point times normal over the faces. In a unit cube at the origin, the three
            // faces at 1 give 2 each and the three at 0 give nothing, so 6 / 6 = 1 m³.
            volume += c[k] * n[size_t(k)];
            sum[k] += n[size_t(k)];
        }
        total += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    // In a closed shell whose faces turn one way, the area vectors cancel. Turn the top of a unit
    // cube round and they sum to 4 against a limit of 0.12, so there is no volume. The negated
    // test also catches a shell without area and one whose sums are not numbers.
    if (!(total > 0) || std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) > 0.01 * total)
        return std::nullopt;
    // The sixth is the theorem's third times the half for the doubled area vectors. The sign tells
    // whether the faces turn outwards or inwards, which does not matter here.
    return std::fabs(volume) / 6;
}

// The floor the surfaces that bound a space give: those that lie flat at
// the lowest point of them all.
double gbXMLSurfacesFloorArea(const std::vector<const gbXMLSurface *> &surfaces)
{
    // Tells whether a point was seen yet, as 0 is no usable start for the lowest level: a room
    // from 3 to 6 m would otherwise have its floor at 0.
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
        // A surface counts only if all its points lie at the lowest level within the tolerance,
        // which leaves out walls standing on it and any higher part of the floor. Surfaces without
        // points are excluded first, since all_of is true for an empty range.
        if (!points.empty() && std::all_of(points.begin(), points.end(), [&](const gbXMLCartesianPoint &p) {
                return double(p.z) - lowest <= gbXMLMain::FloorLevelTolerance;
            }))
            area += double(s->PlanarGeometry.Area());
    }
    return area;
}

// The angle of the surface's plane to the horizontal, 0 .. 90 degrees: its
// outline's, else its rectangle's.
double gbXMLSlope(const gbXMLSurface &s)
{
    // The share of the normal that points up or down is the cosine of the slope: 1 for a flat
    // surface gives 0 degrees, 0 for a wall gives 90. The sign is dropped, so facing up or down
    // makes no difference. Rounding could push the quotient above 1, where acos gives no number,
    // hence the min.
    if (s.PlanarGeometry.Points.size() >= 3) {
        const auto [nx, ny, nz] = gbXMLPlanarGeometry::NewellVector(s.PlanarGeometry.Points);
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length > 0)
            return std::acos(std::min(1.0, std::fabs(nz) / length)) * 57.29577951308232;
    }
    // Without a usable outline the stated tilt is folded into 0 .. 90: 180, a surface facing down,
    // becomes 0, and 120 becomes 60.
    const double t = std::fmod(std::fabs(double(s.Tilt)), 180.0);
    return t > 90 ? 180 - t : t;
}

// Why the surface's type cannot stand where the surface lies: a wall within
// the band of flat, a floor, slab or ceiling within it of upright; empty
// when it can.
QString gbXMLSlopeProblem(const gbXMLSurface &s)
{
    const double band = gbXMLMain::SurfaceSlopeBand;
    const double slope = gbXMLSlope(s);
    bool wrong = false;
    // The first group are the walls, the second the floors, slabs and ceilings. Were the band 10
    // degrees, a wall at 8 and a floor at 85 would be refused, while both could stand at 45.
    // Roofs, shades, air surfaces and columns may have any slope.
    switch (s.surfaceType) {
    case 0: case 1: case 6: wrong = slope < band; break;
    case 3: case 4: case 7: case 8: case 10: case 11: case 12: wrong = slope > 90 - band; break;
    default: break;
    }
    if (!wrong)
        return QString();
    return gbXMLText("IDS_GBXMLSLOPEAGAINSTTYPE", {SurfaceTypeText(s.surfaceType), ArchLineNumber(slope, 3),
                                                    ArchLineNumber(band, 3), ArchLineNumber(90 - band, 3)});
}

// The outline of a surface as a text that does not depend on where the
// loop starts or which way it runs: its points to the millimetre, sorted.
QString gbXMLOutlineKey(const gbXMLSurface &surface)
{
    QStringList points;
    for (const gbXMLCartesianPoint &p : surface.PlanarGeometry.Points)
        points << QStringLiteral("%1;%2;%3")
                      .arg(std::lround(double(p.x) * 1000))
                      .arg(std::lround(double(p.y) * 1000))
                      .arg(std::lround(double(p.z) * 1000));
    points.sort();
    // A loop that repeats its first point at the end thereby gets the same key as one that does
    // not. The order of the texts is not numeric, but it only has to be the same for both
    // surfaces.
    points.removeDuplicates();
    return points.join(QLatin1Char('|'));
}

} // namespace

// For each surface, the position of the earlier one it copies, or -1. Two surfaces are copies when
// they name the same spaces and have the same outline key, whatever their ids, types or
// constructions. Nothing is removed; callers use the positions to pass over the copies.
std::vector<qsizetype> gbXMLSurfaceCopies(const std::vector<gbXMLSurface> &surfaces)
{
    std::vector<qsizetype> copies(surfaces.size(), -1);
    QHash<QString, qsizetype> places;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const gbXMLSurface &surface = surfaces[i];
        // Surfaces that bound no space, or have no real outline, take no part; their keys would be
        // too poor to tell them apart.
        if (surface.AdjacentSpaceIds.isEmpty() || surface.PlanarGeometry.GetCount() < 3)
            continue;
        // Sorted, so that a wall between A and B matches the same wall written from B to A.
        QStringList spaces = surface.AdjacentSpaceIds;
        spaces.sort();
        const QString key = spaces.join(QLatin1Char('|')) + QLatin1Char('#') + gbXMLOutlineKey(surface);
        const auto it = places.constFind(key);
        // The table keeps the first surface of a key, so a third copy points to the first one too
        // and not to the second.
        if (it != places.constEnd())
            copies[i] = *it;
        else
            places.insert(key, qsizetype(i));
    }
    return copies;
}

std::vector<qsizetype> gbXMLMain::CheckSurfacePlaces()
{
    // A shade shades: it bounds no room, whatever space it names.
    for (gbXMLSurface &s : Campus.Surfaces)
        if (s.surfaceType == 5 && !s.AdjacentSpaceIds.isEmpty()) {
            // Reported before the ids are cleared, because the text quotes the first of them.
            AddProblem(QStringLiteral("IDS_GBXMLSHADEOFSPACE"), QString(),
                       gbXMLText("IDS_GBXMLSHADEOFSPACE", {s.ID.left(64), s.AdjacentSpaceIds.first().left(64)}),
                       QStringLiteral("IDS_GBXMLMORESHADES"));
            // Cleared before the copies are looked for, so a shade counts neither as a copy nor,
            // later in CheckModel, as a bound of a space.
            s.AdjacentSpaceIds.clear();
        }
    // The repeats in the order of the file: those the reading left out (by
    // where they stood) and the copies under other ids.
    const std::vector<qsizetype> copies = gbXMLSurfaceCopies(Campus.Surfaces);
    const std::vector<gbXMLCampus::RepeatedSurface> &leftOut = Campus.RepeatedSurfaces;
    size_t next = 0;
    // Merges two ordered lists: the repeats by their Before position and the surfaces by index.
    // The loop runs one round past the last surface, so that repeats standing after it are
    // reported too; the second test guards the arrays in that round.
    for (size_t i = 0; i <= Campus.Surfaces.size(); ++i) {
        for (; next < leftOut.size() && leftOut[next].Before <= i; ++next)
            AddProblem(QStringLiteral("IDS_GBXMLSURFACEREPEATED"), leftOut[next].ID,
                       gbXMLText("IDS_GBXMLSURFACEREPEATED", {leftOut[next].ID}), QStringLiteral("IDS_GBXMLMORESAMEID"),
                       leftOut[next].Count);
        if (i < Campus.Surfaces.size() && copies[i] >= 0) {
            const QString &first = Campus.Surfaces[size_t(copies[i])].ID;
            AddProblem(QStringLiteral("IDS_GBXMLSURFACECOPY"), first,
                       gbXMLText("IDS_GBXMLSURFACECOPY", {Campus.Surfaces[i].ID.left(64), first.left(64)}),
                       QStringLiteral("IDS_GBXMLMORECOPIES"));
        }
    }
    // Rooms that overlap: one entry for each pair of spaces (a side that
    // names no space of the file is no room's).
    QSet<QString> spaces;
    for (const gbXMLBuilding &b : Campus.Buildings)
        for (const gbXMLSpace &sp : b.Spaces)
            spaces.insert(sp.id);
    for (const gbXMLOverlap &o : gbXMLOverlappingSurfaces(Campus.Surfaces, copies)) {
        const gbXMLSurface &a = Campus.Surfaces[o.First], &b = Campus.Surfaces[o.Second];
        if (!spaces.contains(a.AdjacentSpaceIds.first()) || !spaces.contains(b.AdjacentSpaceIds.first()))
            continue;
        QStringList pair{a.AdjacentSpaceIds.first(), b.AdjacentSpaceIds.first()};
        // Sorted, so that an overlap of A with B and one of B with A are entered under the same
        // pair.
        pair.sort();
        AddProblem(QStringLiteral("IDS_GBXMLSURFACESOVERLAP"), pair.join(QLatin1Char('|')),
                   gbXMLText("IDS_GBXMLSURFACESOVERLAP",
                             {a.ID.left(64), a.AdjacentSpaceIds.first().left(64), b.ID.left(64),
                              b.AdjacentSpaceIds.first().left(64), ArchLineNumber(o.Area, 4)}),
                   QStringLiteral("IDS_GBXMLMOREOVERLAPS"));
    }
    return copies;
}

// Compares the U a construction states with the one its layers give. It must run after the refused
// surfaces are gone, as only the kinds of the remaining ones are tried.
void gbXMLMain::CheckStatedUValues()
{
    // The kinds each construction is used with by the surfaces that stay.
    QHash<QString, std::uint32_t> kinds;
    for (const gbXMLSurface &s : Campus.Surfaces)
        if (s.surfaceType >= 0 && s.surfaceType < 32)
            kinds[s.constructionIdRef] |= std::uint32_t(1) << s.surfaceType;
    QSet<QString> done;
    for (const gbXMLConstruction &c : Constructions) {
        // Without a stated U there is nothing to compare. Of several constructions with one id,
        // the first that states a U is taken.
        if (!c.UValueGiven || done.contains(c.id))
            continue;
        done.insert(c.id);
        const std::uint32_t used = kinds.value(c.id);
        for (int kind = 0; kind < 32; ++kind) {
            if (!(used >> kind & 1u))
                continue;
            const std::optional<double> layers = c.LayersU(kind, Layers, Materials);
            // The tolerance is a share of the layers' U: were the share 0.1, layers giving 0.50
            // would accept 0.45 to 0.55. Constructions whose layers give no U are passed over.
            if (!layers || std::fabs(double(c.UValue) - *layers) <= gbXMLConstruction::StatedUShare * *layers)
                continue;
            const QString text = gbXMLText("IDS_GBXMLCONSTRUCTIONUDIFFERS",
                                           {c.id.left(64), UValueText(c.UValue),
                                            ArchLineNumber(100 * gbXMLConstruction::StatedUShare, 3),
                                            SurfaceTypeText(kind), UValueText(*layers)});
            AddProblem(QStringLiteral("IDS_GBXMLCONSTRUCTIONUDIFFERS"), c.id, text, QStringLiteral("IDS_PROBLEMREPEATED"));
            // One kind that differs is enough; going on would report the same construction once
            // per kind.
            break;
        }
    }
}

// Checks the library elements first, then the surfaces that refer to them, then the spaces those
// surfaces bound. Each stage uses what the one before has left, so the order matters. Refused
// surfaces and spaces are taken out of the campus; library elements stay, even when they are
// reported.
void gbXMLMain::CheckModel()
{
    // Every id of the file with the first kind of element that has it.
    QHash<QString, QString> kindOf;
    // The table serves the messages: it lets a reference that hits an element of the wrong kind
    // say which kind it hit. Empty ids are left out, and the first kind met keeps the id.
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
    // Reports an id once per kind, however often it is repeated. The elements are not removed; a
    // reference to such an id is refused later as ambiguous.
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
        // Exactly one element of the wanted kind is the only good result and gives an empty text.
        // For none, the message tells an id that belongs to another kind from one that belongs to
        // nothing.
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

    // What keeps each construction from giving its layers; the materials
    // whose resistance disagrees with their thickness and conductivity, in
    // the order of their first use.
    QHash<QString, QString> faults;
    QSet<QString> disagreeingSeen;
    std::vector<const gbXMLMaterial *> disagreeing;
    for (const gbXMLConstruction &c : Constructions) {
        if (faults.contains(c.id))
            continue;
        QString fault;
        for (const QString &ref : c.LayerRefs) {
            fault = refProblem("layerIdRef", ref, layers, "Layer");
            if (!fault.isEmpty())
                break;
            // The first layer can be dereferenced here, because refProblem has just found exactly
            // one; the same holds for the material below.
            for (const QString &materialRef : gbXMLFirst(Layers, ref)->MaterialRefs) {
                fault = refProblem("materialIdRef", materialRef, materials, "Material");
                if (!fault.isEmpty())
                    break;
                const gbXMLMaterial *m = gbXMLFirst(Materials, materialRef);
                // A material without resistance is reported but is no fault, so surfaces with this
                // construction are kept. The negated comparison also covers a resistance that is
                // not a number.
                if (!(m->Resistance() > 0)) {
                    AddProblem(QStringLiteral("IDS_GBXMLLAYERWITHOUTRESISTANCE"), c.id + QLatin1Char('|') + m->id,
                               gbXMLText("IDS_GBXMLLAYERWITHOUTRESISTANCE", {c.id.left(64), m->id.left(64)}),
                               QStringLiteral("IDS_PROBLEMREPEATED"));
                }
                if (m->ResistanceDisagrees() && !disagreeingSeen.contains(m->id)) {
                    disagreeingSeen.insert(m->id);
                    disagreeing.push_back(m);
                }
            }
            if (!fault.isEmpty())
                break;
        }
        // Stored even when empty: the entry marks the id as examined, and an empty text lets the
        // surface loop below treat the construction as sound.
        faults.insert(c.id, fault.isEmpty() ? fault : QStringLiteral("Construction “") + c.id.left(64) + QStringLiteral("”: ") + fault);
    }
    for (const gbXMLMaterial *m : disagreeing) {
        const QString text = gbXMLText(
            "IDS_GBXMLMATERIALRDIFFERS",
            {m->id.left(64), ArchLineNumber(m->RValue, 4), ArchLineNumber(100 * gbXMLMaterial::ResistanceShare, 3),
             ArchLineNumber(m->Thickness, 4), ArchLineNumber(m->Conductivity, 4), ArchLineNumber(m->Resistance(), 4)});
        AddProblem(QStringLiteral("IDS_GBXMLMATERIALRDIFFERS"), m->id, text, QStringLiteral("IDS_PROBLEMREPEATED"));
    }

    // The surfaces whose references do not hold.
    std::vector<bool> refused(Campus.Surfaces.size(), false);
    for (size_t i = 0; i < Campus.Surfaces.size(); ++i) {
        const gbXMLSurface &s = Campus.Surfaces[i];
        // The reasons are tried in turn and the first one found is reported: the reference, the
        // construction's layers, the slope, then the openings. An empty reference is not excused.
        QString why = refProblem("constructionIdRef", s.constructionIdRef, constructions, "Construction");
        if (why.isEmpty())
            why = faults.value(s.constructionIdRef);
        if (why.isEmpty())
            why = gbXMLSlopeProblem(s);
        for (size_t k = 0; k < s.Openings.size() && why.isEmpty(); ++k) {
            const gbXMLOpening &o = s.Openings[k];
            QString w;
            // A given window type decides alone, and the construction is consulted only without
            // one. An opening that names neither is looked up with an empty window type, so that
            // it gets a reason as well.
            if (!o.windowTypeIdRef.isEmpty())
                w = refProblem("windowTypeIdRef", o.windowTypeIdRef, windowTypes, "WindowType");
            else if (!o.constructionIdRef.isEmpty())
                w = refProblem("constructionIdRef", o.constructionIdRef, constructions, "Construction");
            else
                w = refProblem("windowTypeIdRef", QString(), windowTypes, "WindowType");
            // One opening that does not hold refuses the whole surface, since the surface is kept
            // or dropped together with its openings.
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
        // A running count of the surfaces dropped before each position. With the second of four
        // refused it is 0, 0, 1, 1, 1, so a repeat that stood before position 3 now stands before
        // 2. This has to happen while the list still has its old length.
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
    // The positions returned refer to the shortened list. Campus.Surfaces must not change from
    // here on, as the pointers gathered below lead into it too.
    const std::vector<qsizetype> copies = CheckSurfacePlaces();
    CheckStatedUValues();

    // The spaces: each id once, of a room's height, of the area and the
    // volume its geometry has. A copy of a surface bounds no space again.
    QHash<QString, std::vector<const gbXMLSurface *>> bounding;
    for (size_t i = 0; i < Campus.Surfaces.size(); ++i)
        if (copies[i] < 0)
            for (const QString &id : Campus.Surfaces[i].AdjacentSpaceIds)
                bounding[id].push_back(&Campus.Surfaces[i]);
    QSet<QString> seen;
    for (gbXMLBuilding &b : Campus.Buildings) {
        std::vector<gbXMLSpace> kept;
        kept.reserve(b.Spaces.size());
        for (gbXMLSpace &sp : b.Spaces) {
            // The ids are compared across all buildings. A repeated space is dropped, but its id
            // does not go into m_refusedSpaces, because the first one still answers to it.
            if (seen.contains(sp.id)) {
                const QString text = gbXMLText("IDS_GBXMLSPACEREPEATED", {sp.id.left(64)});
                AddProblem(QStringLiteral("IDS_GBXMLSPACEREPEATED"), sp.id, text, QStringLiteral("IDS_PROBLEMREPEATED"));
                continue;
            }
            seen.insert(sp.id);
            const std::vector<const gbXMLSurface *> surfaces = bounding.value(sp.id);
            // With a closed shell, floor and volume come from it. Otherwise they come from the
            // surfaces that bound the space.
            const bool shell = !sp.Shell.ClosedShell.Polygons.empty();
            QString why;
            bool any = false;
            float lo = 0, hi = 0;
            for (const gbXMLSurface *s : surfaces)
                for (const gbXMLCartesianPoint &p : s->PlanarGeometry.Points) {
                    lo = any ? std::min(lo, p.z) : p.z;
                    hi = any ? std::max(hi, p.z) : p.z;
                    any = true;
                }
            if (!shell) {
                // Applies without a shell only. A space without any surface points has lo and hi
                // at 0; the test on any keeps that height from refusing it.
                if (const QString problem = CheckStoredFieldValue(u"Room", u"Height", double(hi) - double(lo));
                    any && !problem.isEmpty())
                    why = gbXMLText("IDS_GBXMLSPACETOOHIGH", {problem});
            }
            // The declared area and volume are the room's; one its geometry
            // contradicts is named.
            const double floor = shell ? gbXMLShellFloorArea(sp.Shell.ClosedShell) : gbXMLSurfacesFloorArea(surfaces);
            // Without a shell the room is taken as upright over its floor: 20 m² from 0 to 3 m
            // give 60 m³. Without points this is 0, which the comparison below passes over.
            const std::optional<double> volume =
                shell ? gbXMLShellVolume(sp.Shell.ClosedShell)
                      : std::optional<double>(floor * (any ? double(hi) - double(lo) : 0.0));
            const auto compare = [&](bool given, double declared, std::optional<double> geometry, double least,
                                     const char *key) {
                // Nothing is compared once the space is refused, when the file states no figure,
                // or when the geometry gives none above 0.
                if (!why.isEmpty() || !given || !geometry || !(*geometry > 0))
                    return;
                // The wider of a fixed tolerance and a share of the larger figure, so that small
                // rooms are not reported for rounding. With 1 and 0.05, a declared 100 against 96
                // is allowed 5 and passes.
                const double tolerance = std::max(least, SpaceAreaShare * std::max(declared, *geometry));
                if (!(std::fabs(declared - *geometry) > tolerance))
                    return;
                const QString text = gbXMLText(key, {sp.id.left(64), ArchLineNumber(declared, 6),
                                                     ArchLineNumber(*geometry, 6), ArchLineNumber(tolerance, 4)});
                // A difference is reported, but the space stays and keeps its declared figure.
                AddProblem(QString::fromLatin1(key), sp.id, text, QStringLiteral("IDS_PROBLEMREPEATED"));
            };
            compare(sp.AreaGiven, sp.Area, floor, SpaceAreaTolerance, "IDS_GBXMLSPACEAREADIFFERS");
            compare(sp.VolumeGiven, sp.Volume, volume, SpaceVolumeTolerance, "IDS_GBXMLSPACEVOLUMEDIFFERS");
            if (!why.isEmpty()) {
                ReportRefused(QStringLiteral("Space"), sp.id, why);
                // Remembered for ReportReferences, which would otherwise report the surfaces that
                // still name this space as naming nothing.
                m_refusedSpaces.insert(sp.id);
                continue;
            }
            // The space is moved away last, since the checks above still read its id, shell and
            // figures.
            kept.push_back(std::move(sp));
        }
        b.Spaces = std::move(kept);
    }
}
