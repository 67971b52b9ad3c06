#include "FieldRanges.h"

#include "BuiltinLanguage.h"
#include "Languages.h"
#include "ParseValue.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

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
//   R-value and a shading coefficient of at least 0 (the ceilings of the
//   U-value, the specific heat and the shading coefficient stand with the
//   imports' rows below; an R-value at most a stored layer's resistance, as
//   a material given by it becomes a layer of it); a solar heat gain
//   coefficient 0 .. 1 (the share of the incident solar energy that
//   enters);
// - a zone's or room's air change, 0 .. 1000 1/h: the room's air replaced
//   every 3.6 seconds, beyond the most strongly aired cleanrooms.
constexpr double Temperature = 200;
constexpr double ColdestTemperature = -100;
constexpr double LongestLength = 1000;
constexpr double LargestArea = 1e6;
constexpr double LargestVolume = LargestArea * LongestLength;
// A pipe run, a perimeter, a joint: 100 km.
constexpr double LongestTube = 1e5;
constexpr double TemperatureSpan = 300;
// The stored codes and identifiers are 32-bit words.
constexpr double CodeMin = -2147483648.0;
constexpr double CodeMax = 2147483647.0;
constexpr double LargestCount = 1e6;
constexpr double HoursOfAYear = 8784;
constexpr double FactorLimit = 1000;
constexpr double ResultLimit = 1e12;

// The rows of code fields: a whole number of min .. max; one of the values;
// a flag word of the bits; a switch, 0 or 1.
StoredFieldRange Codes(const char *className, const char *field, qint32 min, qint32 max)
{
    return {className, field, double(min), double(max), "", false, StoredCodeSet::Values};
}
StoredFieldRange OneOf(const char *className, const char *field, std::vector<qint32> values)
{
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    return {className, field, double(*min), double(*max), "", false, StoredCodeSet::Values, 0, std::move(values)};
}
StoredFieldRange FlagWord(const char *className, const char *field, quint32 bits)
{
    return {className, field, CodeMin, CodeMax, "", false, StoredCodeSet::Bits, bits};
}
StoredFieldRange Switch(const char *className, const char *field)
{
    return Codes(className, field, 0, 1);
}
// A 16-bit word kept as it stands.
StoredFieldRange Word16(const char *className, const char *field)
{
    return Codes(className, field, -32768, 32767);
}
// An index into a list whose length the record does not tell (a catalogue's,
// a table's): a whole number, -1 for none.
StoredFieldRange ListIndex(const char *className, const char *field)
{
    return Codes(className, field, -1, qint32(CodeMax));
}
// An index into one of the program's lists of texts (the keys of its entries,
// before their number): from none (-1, or the field's own code below it) to
// the list's last entry.
StoredFieldRange TextListIndex(const char *className, const char *field, const char *keys, qint32 none = -1)
{
    StoredFieldRange row = Codes(className, field, none, qint32(CodeMax));
    row.ListKeys = keys;
    return row;
}

const std::vector<StoredFieldRange> TableRows = {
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
    {"Boundary", "MinA", 0, LargestArea, "m²"},
    {"Boundary", "A", 0, LargestArea, "m²"},
    {"Boundary", "NumOf", -100, 10000, ""},
    {"Boundary", "GlassRatio", 0, 100, "%"},
    // A structure and its layers.
    {"Kalvend32Panel", "x", 0, LongestLength, "m"},
    {"Kalvend32Panel", "y", 0, LongestLength, "m"},
    {"Kalvend32Panel", "GlassRatio", 0, 100, "%"},
    {"Kalvend32Panel", "Rse", 0, 10, "m²K/W"},
    {"Kalvend32Panel", "Rsi", 0, 10, "m²K/W"},
    {"Boundary", "Rsi", 0, 10, "m²K/W"},
    {"PanelLayer", "Density", 0, 25000, "kg/m³"},
    {"PanelLayer", "ThermalCond", 0, 1000, "W/mK"},
    // A pipe section's modes and its ends.
    {"Heating", "Volume", 0, 1e7, "l/h"},
    {"Cooling", "Volume", 0, 1e7, "l/h"},
    // A connection's size: a size as a number, 0 none, -1 a pipe, -2 and -3
    // the valve connections.
    Codes("ConnectionPoint", "Size", -3, 32767),
    // The geometry of the imports (gbXML, CAD, spreadsheet): coordinates
    // and the lengths of a surface within the import's limit; a volume at
    // most the largest area times the longest length.
    {"gbXML", "Coordinate", -ImportedCoordinateLimit, ImportedCoordinateLimit, "m"},
    {"gbXML", "Width", 0, ImportedCoordinateLimit, "m"},
    {"gbXML", "Height", 0, ImportedCoordinateLimit, "m"},
    {"gbXML", "Volume", 0, LargestArea * LongestLength, "m³"},
    {"Import", "x", 0, ImportedCoordinateLimit, "m"},
    {"Import", "y", 0, ImportedCoordinateLimit, "m"},
    {"Import", "LineLength", 0, ImportedCoordinateLimit, "m"},
    {"Import", "Volume", 0, LargestArea * LongestLength, "m³"},
    // A room's air changes: the ventilation's and the one added to it.
    {"Filtration", "AirChangeFact", 0, 1000, "1/h"},
    {"Heating", "PlusAirChangeFact", 0, 1000, "1/h"},
    // The material, construction, window and zone values of a gbXML file.
    {"gbXML", "Density", 0, 25000, "kg/m³", true},
    {"gbXML", "Conductivity", 0, 1000, "W/mK", true},
    {"gbXML", "SpecificHeat", 0, 15000, "J/kgK", true},
    {"gbXML", "U-value", 0, 25, "W/m²K"},
    {"gbXML", "R-value", 0, 1e4, "m²K/W"},
    {"gbXML", "ShadingCoeff", 0, 1.15, ""},
    {"gbXML", "SolarHeatGainCoeff", 0, 1, ""},
    {"gbXML", "AirChangesPerHour", 0, 1000, "1/h"},
    // The imports' values beyond the stored records' rows (gbXML, CAD,
    // spreadsheet), by what the quantity can be:
    // - angles (an azimuth, a compass direction, a tilt) within a full turn
    //   either way;
    // - a structure's U-value (k) at most 25 W/m2K: no element passes more
    //   heat than its outer surface film alone, whose resistance is at least
    //   0.04 m2K/W (EN ISO 6946, Rse); the same bounds a linear value of the
    //   ground-contact kinds (W/mK), which stays far below;
    // - a specific heat at most 15,000 J/kgK: hydrogen's, the highest of any
    //   substance, is 14,300 J/kgK at room temperature (CRC Handbook of
    //   Chemistry and Physics); building materials stay below 5,000;
    // - a shading coefficient at most 1.15: it is the solar gain against
    //   that of a clear 3 mm pane, whose solar heat gain coefficient is 0.87
    //   (ASHRAE Handbook of Fundamentals), and no opening lets in more than
    //   all of the sun (1 / 0.87).
    {"gbXML", "Azimuth", -360, 360, "°"},
    {"gbXML", "Tilt", -360, 360, "°"},
    {"Import", "Compass", -360, 360, "°"},
    {"Import", "Gradient", -360, 360, "°"},
    {"Import", "k", 0, 25, "W/m²K"},
    // A radiator's sizes are in millimetres.
    {"Radiator", "Height", 0, LongestLength * 1000, "mm"},
    // Codes: a kind, a mode, a flag set, an index, a choice of a list, a
    // switch (0/1), a street's type: whole numbers, each within the set
    // defined for it (the bits of a flag word; -1 for none where a list may
    // be left unchosen).
    FlagWord("ConsumptionTableItem", "Flags", 0x13),
    FlagWord("ETZone", "Flags", 0x3F),
    FlagWord("ETZoneDoc", "Flags", 0x03),
    FlagWord("Kalvend32Consumer", "Flags", 0x01),
    // Words the program keeps, copies and exchanges as they stand, giving
    // their bits no meaning of its own: any value of their 16 bits.
    Word16("Kalvend32NormalSection", "Flags"),
    Word16("Kalvend32OneTubeRound", "Flags"),
    FlagWord("OverSideTemp", "Flags", 0x0F),
    FlagWord("ProjektData", "Flags", 0x0F),
    FlagWord("RefBuilding", "Flags", 0x1FB),
    FlagWord("RenoDocItem", "Flags", 0x06),
    FlagWord("StokerItem", "Flags", 0x01),
    FlagWord("ZoneUsingType", "Flags", 0x0F),
    // The switches of a network element's heating and cooling modes, as the
    // binary record stores them (its XML form says only "yes" for on).
    Switch("HeatingMode", "Active"),
    Switch("CoolingMode", "Active"),
    Codes("Buffer", "Index", 0, 2),
    Codes("ConnectionPoint", "Index", 0, 1),
    Codes("FrameType", "Index", 0, 3),
    Codes("Line", "Index", 0, qint32(CodeMax)),
    Codes("RegPart", "Index", 0, 4),
    Codes("Result", "Index", 0, 11),
    // A collector system's monthly yield.
    {"CollectorSystem", "Result", -ResultLimit, ResultLimit, "kWh"},
    // How a structure's U value correction applies (0 added, 1 in percent),
    // which its XML form shows as a word.
    Switch("Kalvend32Panel", "kModifierMode"),
    Switch("Kalvend32Panel", "LayeredkModifierMode"),
    Codes("Valve", "Index", 0, 1),
    Codes("ValveResults", "Index", 0, 1),
    Switch("Kalvend32NormalPoint", "Listing"),
    Codes("Filtration", "Mode", 0, 3),
    Switch("Kalvend32HeatingSystemItem", "Mode"),
    Switch("Kalvend32HeatingSystemItemReno1", "Mode"),
    Switch("Kalvend32HeatingSystemItemReno2", "Mode"),
    Switch("Kalvend32WaterHeatingSystemItem", "Mode"),
    Switch("Kalvend32WaterHeatingSystemItemReno1", "Mode"),
    Switch("Kalvend32WaterHeatingSystemItemReno2", "Mode"),
    Codes("Valve", "Mode", 0, 9),
    Word16("Boundary", "Options"),
    FlagWord("ThermicZone", "Options", 0x3F),
    FlagWord("ZoneUsingType", "Options", 0x03),
    TextListIndex("ETZone", "Symbol", "IDS_BUILDINGTYPEPICTS+"),
    // Codes of a certificate's zone, a building's use, a hot-water profile,
    // a heat changer's kind and a street's type, which other forms hold as
    // texts under the same names.
    TextListIndex("ETZoneDoc", "HeritageProtection", "IDS_HERITAGEOFPROTECTION2023+"),
    TextListIndex("ETZoneDoc", "PurposeOfMaking", "IDS_PURPOSEOFMAKING2023+"),
    TextListIndex("ETZoneDoc", "SubjectOfCalculation", "IDS_SUBJECTOFCALCULATION+"),
    TextListIndex("ETZoneDoc", "UsingMode", "IDS_BUILDINGFUNCTION2023+"),
    Switch("Building", "UsingMode"),
    Switch("Kalvend32Building", "UsingMode"),
    OneOf("HMVUsingProfile", "ProfileType", {0, 1, 100}),
    Codes("Kalvend32HeatChanger", "SubType", 0, 3),
    TextListIndex("Auditor", "StreetType", "IDS_VATISTREETTYPES+"),
    TextListIndex("Planer", "StreetType", "IDS_VATISTREETTYPES+"),
    // -2: the registry's "no address".
    TextListIndex("Construction", "VATIStreetType", "IDS_VATISTREETTYPES+", -2),
    Codes("Chunk", "Tag", 0, 65535),
    OneOf("Boundary", "Type", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 60}),
    Codes("CollectorSystem", "Type", 0, 5),
    Switch("Latitude", "Type"),
    Switch("Longitude", "Type"),
    ListIndex("RegPart", "Type"),
    TextListIndex("RenoDoc", "Type", "IDS_RENODOCTYPES+"),
    Codes("StokerItem", "Type", 0, 7),
    Codes("ThermicZone", "Type", 0, 2),
    // Dimensionless factors, ratios, efficiencies and multipliers that are
    // never negative (a glazing or shading factor, an absorption, a
    // correction, a share): 0 .. 1000.
    {"StokerItem", "Share", 0, FactorLimit, ""},
    {"GlassType", "g", 0, FactorLimit, ""},
    // What the calculations compute and store (powers in W, energies in
    // kWh or MJ, masses, heat capacities, specific losses, emissions, gains,
    // prices and sums): bounded loosely, a thousand times the largest real
    // building's figure at ±10^12, so that no computed value is refused while
    // a cut or shifted float (10^18 .. 10^38) is.
    {"Filtration", "Power", -ResultLimit, ResultLimit, ""},
    {"Heating", "Power", -ResultLimit, ResultLimit, ""},
    {"Collector", "Request", -ResultLimit, ResultLimit, ""},
    {"Heating", "Speed", -ResultLimit, ResultLimit, ""},
    // A section's cooling mode, written only where it is in use: as its
    // heating mode.
    {"Cooling", "Power", -ResultLimit, ResultLimit, ""},
    {"Cooling", "Speed", -ResultLimit, ResultLimit, ""},
    // A boundary's near obstacle, written only where it shades (metres): the
    // glazed length its shadow moves across, the frame's width and the
    // obstacle's depth as lengths; its distance from the glazing's edge may
    // lie on either side of it.
    Codes("CoveringSide", "Index", 0, 3),
    {"CoveringSide", "h", 0, LongestLength, "m"},
    {"CoveringSide", "k", 0, LongestLength, "m"},
    {"CoveringSide", "d", 0, LongestLength, "m"},
    {"CoveringSide", "s", -LongestLength, LongestLength, "m"},
    {"SumValues", "Value", -ResultLimit, ResultLimit, ""},
    // Volumes and air flows in cubic metres (per hour): at most the largest
    // area times the longest length.
    {"ETZoneDoc", "Volume", 0, LargestVolume, "m³"},
    // A boundary's and a structure's heat transfer coefficient: a linear
    // bridge's or a ground boundary's may be negative.
    {"Boundary", "U", -1e4, 1e4, "W/m²K"},
    {"Kalvend32Panel", "k", -1e4, 1e4, "W/m²K"},
    // Angles: an orientation, a slope, a longitude.
    {"Boundary", "Compass", -360, 360, "°"},
    {"Building", "Compass", -360, 360, "°"},
    {"Cooling", "Compass", -360, 360, "°"},
    {"Kalvend32Building", "Compass", -360, 360, "°"},
    {"SimpleHMVCollector", "Compass", -360, 360, "°"},
    {"Boundary", "Gradient", -360, 360, "°"},
    {"Kalvend32Panel", "Gradient", -360, 360, "°"},
    {"SimpleHMVCollector", "Gradient", -360, 360, "°"},
    // Identifiers of another item: -1 for none.
    // A consumption table's row names its energy category.
    TextListIndex("ConsumptionTableItem", "ID", "IDS_ENERGYSOURCECATEGORIES+"),
    {"ItemHeader", "ID", -1, CodeMax, ""},
    // Areas.
    {"Collector", "Surface", 0, LargestArea, "m²"},
    {"SimpleHMVCollector", "Surface", 0, LargestArea, "m²"},
    // Sizes given in millimetres (a radiator, a window frame, a floor-heating
    // circuit's bend).
    {"Radiator", "Length", 0, LongestLength * 1000, "mm"},
    {"FrameType", "Width", 0, LongestLength * 1000, "mm"},
    {"Radiator", "Width", 0, LongestLength * 1000, "mm"},
    // Hours: of a day, of the year (8784 in a leap year), a season's heating hours.
    {"CoolingPower", "Hour", 0, HoursOfAYear, "h"},
    {"Value", "Hour", 0, HoursOfAYear, "h"},
    {"Date", "Day", 0, 31, ""},
    {"Decree", "Day", 0, 31, ""},
    {"SiteInspectionDate", "Day", 0, 31, ""},
    // Volumes in litres (a vessel, a buffer, a network's water).
    {"Buffer", "Volume", 0, LargestVolume, "l"},
    {"Kalvend32PressureLimiter", "Volume", 0, LargestVolume, "l"},
    // Dimensionless factors that may be negative: -1000 .. 1000.
    {"RegPart", "Value", -FactorLimit, FactorLimit, ""},
    // Lengths of pipe runs, perimeters and joints: 0 .. 100 km.
    {"Tube", "Length", 0, LongestTube, "m"},
    // A pipe's parts that its XML form writes only when they are set: the
    // length added (its mode a code), the sizing limits (sizes by code), the
    // registers' count, their Tichelmann run and its loss coefficient (as
    // any other zeta).
    {"Tube", "LengthPlus", 0, LongestTube, "m"},
    // 0 a percentage, any other value metres.
    Word16("Tube", "LengthPlusMode"),
    Codes("Tube", "SizeLimitMin", 0, 4000),
    Codes("Tube", "SizeLimitMax", 0, 4000),
    {"Tube", "NumOfRegisters", 0, LargestCount, ""},
    {"Tube", "TichelmannLength", 0, LongestTube, "m"},
    {"Tube", "TichelmannThroughZeta", -ResultLimit, ResultLimit, ""},
    {"Date", "Month", 0, 12, ""},
    {"Decree", "Month", 0, 12, ""},
    {"SiteInspectionDate", "Month", 0, 12, ""},
    // Dates: a year (0 where none is given), a month, a day.
    {"Date", "Year", 0, 9999, ""},
    {"Decree", "Year", 0, 9999, ""},
    {"SiteInspectionDate", "Year", 0, 9999, ""},
    // The options' district heating and cooling factors (primary energy,
    // renewable share, emission) and the user's climate: a day's mean
    // temperature and date, the hourly outside temperature, the compass
    // corrections; the irradiances and the sun's position are computed
    // figures, bounded loosely.
    {"DistrictHeating", "nren", 0, FactorLimit, ""},
    {"DistrictHeating", "ren", 0, FactorLimit, ""},
    {"DistrictHeating", "CO2", 0, ResultLimit, ""},
    {"DistrictCooling", "nren", 0, FactorLimit, ""},
    {"DistrictCooling", "ren", 0, FactorLimit, ""},
    {"DistrictCooling", "CO2", 0, ResultLimit, ""},
    // The second national heat-loss method's values, which no calculation
    // reads yet: a ground-water level below or above the ground, the
    // ground's temperature, a level correction factor and the wind's speed
    // (bounded as the pipes' water); the two areas and Cm, whose use the
    // program does not know, any finite number.
    {"Romanian", "H", -LongestLength, LongestLength, "m"},
    {"Romanian", "Tetap", ColdestTemperature, Temperature, "°C"},
    {"Romanian", "Ao", -ResultLimit, ResultLimit, ""},
    Switch("Romanian", "AcCalculated"),
    {"Romanian", "Ac", -ResultLimit, ResultLimit, ""},
    {"Romanian", "Cm", -ResultLimit, ResultLimit, ""},
    {"Romanian", "E", 0, FactorLimit, ""},
    {"Romanian", "v", 0, 100, "m/s"},
    {"EnergeticMetData", "AvarageTemp", ColdestTemperature, Temperature, "°C"},
    {"EnergeticMetData", "Day", 0, 31, ""},
    {"EnergeticMetData", "Month", 0, 12, ""},
    Codes("CompassCorrection", "Direction", 0, 8),
    {"CompassCorrection", "Value", 0, FactorLimit, ""},
    {"MeteorologyData", "HourIndex", 0, 23, "h"},
    {"MeteorologyData", "te", ColdestTemperature, Temperature, "°C"},
    {"MeteorologyData", "Dif0", -ResultLimit, ResultLimit, ""},
    {"MeteorologyData", "Dif1", -ResultLimit, ResultLimit, ""},
    {"MeteorologyData", "Dif2", -ResultLimit, ResultLimit, ""},
    {"MeteorologyData", "Dif3", -ResultLimit, ResultLimit, ""},
    {"MeteorologyData", "Dir", -ResultLimit, ResultLimit, ""},
    {"MeteorologyData", "z", -ResultLimit, ResultLimit, ""},
    {"Radiation", "IDiff", -ResultLimit, ResultLimit, ""},
    {"Radiation", "IDir", -ResultLimit, ResultLimit, ""},
    // A structure's stored floats its XML form writes only for some types:
    // the floor's U value and the one given by hand, the second heat mass
    // and capacity.
    {"Kalvend32Panel", "FloorU", -1e4, 1e4, "W/m²K"},
    {"Kalvend32Panel", "kGived", -1e4, 1e4, "W/m²K"},
    {"Kalvend32Panel", "HeatMass2", -ResultLimit, ResultLimit, ""},
    {"Kalvend32Panel", "HeatCapacity2", -ResultLimit, ResultLimit, ""},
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
    {"*", "Area", 0, LargestArea, "m²"},
    {"*", "SpeedMax", 0, 100, "m/s"},
    {"*", "AvailablePressure", 0, 1e8, "Pa"},
    {"*", "PressureProMeterMax", 0, 1e6, "Pa/m"},
    // Codes: a kind, a mode, a flag set, an index, a choice of a list, a
    // switch (0/1), a street's type: whole numbers, each within the set
    // defined for it (the bits of a flag word; -1 for none where a list may
    // be left unchosen).
    Switch("*", "AAConditionsIsMet"),
    Codes("*", "BuildType", 0, 3),
    Codes("*", "BuildingCategory", 0, 2),
    OneOf("*", "BuildingType", {0, 1, 2, 3, 4, 127}),
    Switch("*", "ByEN12831"),
    Switch("*", "Byn50"),
    Switch("*", "CalcMode"),
    FlagWord("*", "CalcModes", 0x07),
    Switch("*", "Calculate"),
    Switch("*", "CalculateExpansionCoeffitient"),
    Codes("*", "CalculationMode", 0, 2),
    Codes("*", "CeilType", 0, 2),
    ListIndex("*", "CkType"),
    TextListIndex("*", "CoolingSEERType", "IDS_COOLINGREFSEER+"),
    Codes("*", "DatabaseIndex", 0, 3),
    ListIndex("*", "DealerMode"),
    Switch("*", "DifferentFrames"),
    TextListIndex("*", "EPBDCalculationLimit", "IDS_EPBDCALCLIMITS+"),
    TextListIndex("*", "EPBDCalculationLimit2023", "IDS_EPBDCALCLIMITS2023+"),
    Codes("*", "EPBDCalculationNorm", 0, 8),
    FlagWord("*", "EPBDSimpleCalcFlags", 0x03),
    FlagWord("*", "ETFlags", 0x07),
    ListIndex("*", "EcType"),
    ListIndex("*", "EfszType"),
    TextListIndex("*", "EnergySourceType", "IDS_ENERGYSOURCETYPES+"),
    Switch("*", "ExtendedGradient"),
    Switch("*", "ExtendedInside"),
    Switch("*", "ExtendedOutside"),
    Switch("*", "ExtendedWindow"),
    Codes("*", "FiltMode", 0, 3),
    Codes("*", "HCalcMode", 0, 2),
    Codes("*", "HeatMassType", 0, 4),
    Switch("*", "ISOCorrectionMode"),
    Switch("*", "IsAirTempCorr"),
    Switch("*", "IsAirTempVariable"),
    Switch("*", "IsOutSideTempVariable"),
    Switch("*", "Isn50"),
    Switch("*", "MERMode"),
    Word16("*", "MainGroup"),
    Switch("*", "Nearest"),
    Codes("*", "PhotoAlbumMode", 0, 2),
    FlagWord("*", "PointFlags", 0x01),
    TextListIndex("*", "PumpType", "IDS_COLLECTORPUMPTYPE+"),
    FlagWord("*", "RoundModeFlags", 0x07),
    TextListIndex("*", "ShadowMode", "IDS_SHADOWMODES+"),
    Switch("*", "StreamIndex"),
    TextListIndex("*", "SunFactor", "IDS_SUNFACTOR+"),
    Switch("*", "SunShineFlag"),
    Codes("*", "SystemType", 0, 4),
    ListIndex("*", "TechnologyIndex"),
    Switch("*", "TubeLengthPlusMode"),
    Codes("*", "TubeSizeMinimum", 0, 4000),
    Codes("*", "TypeIndex", 0, 7),
    FlagWord("*", "TypeOfAlternativeEnergy", 0x3F),
    FlagWord("*", "TypeOfRenewableEnergy", 0x7F),
    {"*", "UnsatisfiedRequests", 0, ResultLimit, "kWh"},
    Codes("*", "UseZones", 0, 2),
    Switch("*", "UserDefined"),
    FlagWord("*", "UserFlags", 0x1F),
    Switch("*", "UsingFlag"),
    Codes("*", "ValveMode0", 0, 8),
    Codes("*", "ValveMode1", 0, 8),
    Switch("*", "WallMassMode"),
    Codes("*", "WallType", 0, 2),
    Codes("*", "ZetaIndex", 0, 7),
    TextListIndex("*", "nFiltType", "IDS_WINDOWLEAKINGCAT+"),
    ListIndex("*", "qfhType"),
    ListIndex("*", "qftType"),
    ListIndex("*", "qfvType"),
    // Dimensionless factors, ratios, efficiencies and multipliers that are
    // never negative (a glazing or shading factor, an absorption, a
    // correction, a share): 0 .. 1000.
    {"*", "Absorption", 0, FactorLimit, ""},
    {"*", "AirHeatingUsingRate", 0, FactorLimit, ""},
    {"*", "AirTempCorr", 0, FactorLimit, ""},
    {"*", "AverageReduceFactor", 0, FactorLimit, ""},
    {"*", "BuSummer", 0, FactorLimit, ""},
    {"*", "BuWinter", 0, FactorLimit, ""},
    {"*", "Ck", 0, FactorLimit, ""},
    {"*", "CogenerativEfficiency", 0, FactorLimit, ""},
    {"*", "CoverRatio", 0, FactorLimit, ""},
    {"*", "EarthGw", 0, FactorLimit, ""},
    {"*", "Earthfg1", 0, FactorLimit, ""},
    {"*", "Earthfg2", 0, FactorLimit, ""},
    {"*", "Efsz", 0, FactorLimit, ""},
    {"*", "Emission", 0, FactorLimit, ""},
    {"*", "FShadowFactorWinter", 0, FactorLimit, ""},
    {"*", "GlassFactor", 0, FactorLimit, ""},
    {"*", "GlassgValue", 0, FactorLimit, ""},
    {"*", "IDiffFactor", 0, FactorLimit, ""},
    {"*", "LightingFactor", 0, FactorLimit, ""},
    {"*", "Oversidek", 0, FactorLimit, ""},
    {"*", "Portion", 0, FactorLimit, ""},
    {"*", "PowerRequestPlus", 0, FactorLimit, ""},
    {"*", "PrimerEnergyMultiplier", 0, FactorLimit, ""},
    {"*", "RadiationUtilizationFactor", 0, FactorLimit, ""},
    {"*", "ReduceFactor", 0, FactorLimit, ""},
    {"*", "RegValue", 0, FactorLimit, ""},
    {"*", "SafetyFactor", 0, FactorLimit, ""},
    {"*", "ShadowFactor", 0, FactorLimit, ""},
    {"*", "SummerGlazingRatio", 0, FactorLimit, ""},
    {"*", "SummerGlazingShare", 0, FactorLimit, ""},
    {"*", "SusFactor", 0, FactorLimit, ""},
    {"*", "TransFactor", 0, FactorLimit, ""},
    {"*", "esus", 0, FactorLimit, ""},
    {"*", "n50Epsilon", 0, FactorLimit, ""},
    {"*", "n50eFactor", 0, FactorLimit, ""},
    // Air changes and infiltration rates: 0 .. 1000 1/h.
    {"*", "AirChangeFact", 0, 1000, "1/h"},
    {"*", "AirChangeFactSummer", 0, 1000, "1/h"},
    {"*", "AirChangeFactor", 0, 1000, "1/h"},
    {"*", "AverageAirChangeFact", 0, 1000, "1/h"},
    {"*", "AverageAirChangeFactSummer", 0, 1000, "1/h"},
    {"*", "Infiltration", 0, 1000, "1/h"},
    {"*", "InfiltrationReno1", 0, 1000, "1/h"},
    {"*", "InfiltrationReno2", 0, 1000, "1/h"},
    {"*", "SummerFiltration", 0, 1000, "1/h"},
    // What the calculations compute and store (powers in W, energies in
    // kWh or MJ, masses, heat capacities, specific losses, emissions, gains,
    // prices and sums): bounded loosely, a thousand times the largest real
    // building's figure at ±10^12, so that no computed value is refused while
    // a cut or shifted float (10^18 .. 10^38) is.
    {"*", "AirHeatingEnergySum", -ResultLimit, ResultLimit, ""},
    {"*", "AirRequest", -ResultLimit, ResultLimit, ""},
    {"*", "AiringNettoEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "AiringPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "AperV", -ResultLimit, ResultLimit, ""},
    {"*", "AverageInsidePower", -ResultLimit, ResultLimit, ""},
    {"*", "AverageLightingPower", -ResultLimit, ResultLimit, ""},
    {"*", "AverageWaterHeatingPower", -ResultLimit, ResultLimit, ""},
    {"*", "BufferLoss", -ResultLimit, ResultLimit, ""},
    {"*", "BuildingAperV", -ResultLimit, ResultLimit, ""},
    {"*", "CO2Emission", -ResultLimit, ResultLimit, ""},
    {"*", "CO2EmissionLimit", -ResultLimit, ResultLimit, ""},
    {"*", "CO2Factor", -ResultLimit, ResultLimit, ""},
    {"*", "CalculatedHeatCapacity", -ResultLimit, ResultLimit, ""},
    {"*", "CalculatedHeatMass", -ResultLimit, ResultLimit, ""},
    {"*", "CalculatedMass", -ResultLimit, ResultLimit, ""},
    {"*", "CalculatedPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "CalculatedSpecificLoss", -ResultLimit, ResultLimit, ""},
    {"*", "CalorificBurningFactor", -ResultLimit, ResultLimit, ""},
    {"*", "Consumption", -ResultLimit, ResultLimit, ""},
    {"*", "CoolingInSus", -ResultLimit, ResultLimit, ""},
    {"*", "CoolingNettoEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "CoolingPower", -ResultLimit, ResultLimit, ""},
    {"*", "CoolingPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "DampFactor", -ResultLimit, ResultLimit, ""},
    {"*", "Delay", -ResultLimit, ResultLimit, ""},
    {"*", "E0", -ResultLimit, ResultLimit, ""},
    {"*", "E1", -ResultLimit, ResultLimit, ""},
    {"*", "E2", -ResultLimit, ResultLimit, ""},
    {"*", "EVil", -ResultLimit, ResultLimit, ""},
    {"*", "Ec", -ResultLimit, ResultLimit, ""},
    {"*", "Eft", -ResultLimit, ResultLimit, ""},
    {"*", "Electric", -ResultLimit, ResultLimit, ""},
    {"*", "ElectricRequest", -ResultLimit, ResultLimit, ""},
    {"*", "EnergeticPower", -ResultLimit, ResultLimit, ""},
    {"*", "EnergeticValue", -ResultLimit, ResultLimit, ""},
    {"*", "EnergyProduction", -ResultLimit, ResultLimit, ""},
    {"*", "ExpansionCoeffitient", -ResultLimit, ResultLimit, ""},
    {"*", "FISRG", -ResultLimit, ResultLimit, ""},
    {"*", "FISRGMin", -ResultLimit, ResultLimit, ""},
    {"*", "FISRGSum", -ResultLimit, ResultLimit, ""},
    {"*", "FISRGSumMin", -ResultLimit, ResultLimit, ""},
    {"*", "FISRGSumNoCover", -ResultLimit, ResultLimit, ""},
    {"*", "FISRGSummer", -ResultLimit, ResultLimit, ""},
    {"*", "FiltBasePower", -ResultLimit, ResultLimit, ""},
    {"*", "FiltPower", -ResultLimit, ResultLimit, ""},
    {"*", "FloorHeatAbsorb", -ResultLimit, ResultLimit, ""},
    {"*", "FloorHeatingsOversidePowerSum", -ResultLimit, ResultLimit, ""},
    {"*", "FloorHeatingsPowerSum", -ResultLimit, ResultLimit, ""},
    {"*", "Gas", -ResultLimit, ResultLimit, ""},
    {"*", "HeatCapacity", -ResultLimit, ResultLimit, ""},
    {"*", "HeatMass", -ResultLimit, ResultLimit, ""},
    {"*", "HeatingEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "HeatingFactor", -ResultLimit, ResultLimit, ""},
    {"*", "HeatingFiltrationPower", -ResultLimit, ResultLimit, ""},
    {"*", "HeatingPower", -ResultLimit, ResultLimit, ""},
    {"*", "HeatingPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "ISRG", -ResultLimit, ResultLimit, ""},
    {"*", "ISRGSum", -ResultLimit, ResultLimit, ""},
    {"*", "ISRGSummer", -ResultLimit, ResultLimit, ""},
    {"*", "Illumination", -ResultLimit, ResultLimit, ""},
    {"*", "InfiltrationFactor", -ResultLimit, ResultLimit, ""},
    {"*", "InfiltrationFactorPlus", -ResultLimit, ResultLimit, ""},
    {"*", "InfiltrationMValue", -ResultLimit, ResultLimit, ""},
    {"*", "InitialFilling", -ResultLimit, ResultLimit, ""},
    {"*", "InnerDoors", -ResultLimit, ResultLimit, ""},
    {"*", "InsidePower", -ResultLimit, ResultLimit, ""},
    {"*", "InternalHeatGain", -ResultLimit, ResultLimit, ""},
    {"*", "InternalSource", -ResultLimit, ResultLimit, ""},
    {"*", "IrradiationSum", -ResultLimit, ResultLimit, ""},
    {"*", "L2D", -ResultLimit, ResultLimit, ""},
    {"*", "LTEnergySum", -ResultLimit, ResultLimit, ""},
    {"*", "LightingPower", -ResultLimit, ResultLimit, ""},
    {"*", "LightingPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "MER", -ResultLimit, ResultLimit, ""},
    {"*", "Mass", -ResultLimit, ResultLimit, ""},
    {"*", "MaxHeatingPower", -ResultLimit, ResultLimit, ""},
    {"*", "MinHeatingPower", -ResultLimit, ResultLimit, ""},
    {"*", "NeerNullPrimerEnergyLimit", -ResultLimit, ResultLimit, ""},
    {"*", "OneTubeRadiatorsPowerSum", -ResultLimit, ResultLimit, ""},
    {"*", "OptimalPrimerEnergyLimit", -ResultLimit, ResultLimit, ""},
    {"*", "PlusHeatCapacity", -ResultLimit, ResultLimit, ""},
    {"*", "PlusHeatMass", -ResultLimit, ResultLimit, ""},
    {"*", "PlusInfiltration", -ResultLimit, ResultLimit, ""},
    {"*", "PlusMass", -ResultLimit, ResultLimit, ""},
    {"*", "Pollution", -ResultLimit, ResultLimit, ""},
    {"*", "Price", -ResultLimit, ResultLimit, ""},
    {"*", "PrimerEnergyLimit", -ResultLimit, ResultLimit, ""},
    {"*", "QFinal", -ResultLimit, ResultLimit, ""},
    {"*", "QHMV", -ResultLimit, ResultLimit, ""},
    {"*", "QSID", -ResultLimit, ResultLimit, ""},
    {"*", "QSIDSum", -ResultLimit, ResultLimit, ""},
    {"*", "Qb", -ResultLimit, ResultLimit, ""},
    {"*", "QbEps", -ResultLimit, ResultLimit, ""},
    {"*", "Radiatorkv", -ResultLimit, ResultLimit, ""},
    {"*", "RadiatorsPowerSum", -ResultLimit, ResultLimit, ""},
    {"*", "RefAiringPrimerEnergy2", -ResultLimit, ResultLimit, ""},
    {"*", "RefAiringPrimerEnergy3", -ResultLimit, ResultLimit, ""},
    {"*", "RefCoolingPrimerEnergy2", -ResultLimit, ResultLimit, ""},
    {"*", "RefCoolingPrimerEnergy3", -ResultLimit, ResultLimit, ""},
    {"*", "RefHeatingEnergy2", -ResultLimit, ResultLimit, ""},
    {"*", "RefHeatingEnergy3", -ResultLimit, ResultLimit, ""},
    {"*", "RefHeatingPrimerEnergy2", -ResultLimit, ResultLimit, ""},
    {"*", "RefHeatingPrimerEnergy3", -ResultLimit, ResultLimit, ""},
    {"*", "RefLightingPrimerEnergy2", -ResultLimit, ResultLimit, ""},
    {"*", "RefLightingPrimerEnergy3", -ResultLimit, ResultLimit, ""},
    {"*", "RefWaterHeatingPrimerEnergy2", -ResultLimit, ResultLimit, ""},
    {"*", "RefWaterHeatingPrimerEnergy3", -ResultLimit, ResultLimit, ""},
    {"*", "SolarPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificHeatCapacity", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificHeatingEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificHeatingMass", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificLoss", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificLossLimit", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificLossLimit1", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificLossLimit2", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificLossLimit3", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificMass", -ResultLimit, ResultLimit, ""},
    {"*", "SpecificPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "SteamDiffCond", -ResultLimit, ResultLimit, ""},
    {"*", "SteamDiffRes", -ResultLimit, ResultLimit, ""},
    {"*", "SteamDiffResNum", -ResultLimit, ResultLimit, ""},
    {"*", "SunInSus", -ResultLimit, ResultLimit, ""},
    {"*", "SunShinePower", -ResultLimit, ResultLimit, ""},
    {"*", "Sus", -ResultLimit, ResultLimit, ""},
    {"*", "TempGrad", -ResultLimit, ResultLimit, "hK"},
    {"*", "SystemLoss", -ResultLimit, ResultLimit, ""},
    {"*", "ThermalCondFactor", -ResultLimit, ResultLimit, ""},
    {"*", "TotalHeatCapacity", -ResultLimit, ResultLimit, ""},
    {"*", "TotalHeatMass", -ResultLimit, ResultLimit, ""},
    {"*", "TotalMass", -ResultLimit, ResultLimit, ""},
    {"*", "TotalPower", -ResultLimit, ResultLimit, ""},
    {"*", "TransPower", -ResultLimit, ResultLimit, ""},
    {"*", "TransmissionCoefficientSum", -ResultLimit, ResultLimit, ""},
    {"*", "WFinal", -ResultLimit, ResultLimit, ""},
    {"*", "WaterHeatingPower", -ResultLimit, ResultLimit, ""},
    {"*", "WaterHeatingPrimerEnergy", -ResultLimit, ResultLimit, ""},
    {"*", "ZetaValue", -ResultLimit, ResultLimit, ""},
    {"*", "kModifier", -ResultLimit, ResultLimit, ""},
    {"*", "LayeredkModifier", -ResultLimit, ResultLimit, ""},
    {"*", "kv", -ResultLimit, ResultLimit, ""},
    {"*", "n50Power", -ResultLimit, ResultLimit, ""},
    {"*", "qHMV", -ResultLimit, ResultLimit, ""},
    {"*", "qfh", -ResultLimit, ResultLimit, ""},
    {"*", "qft", -ResultLimit, ResultLimit, ""},
    {"*", "qfv", -ResultLimit, ResultLimit, ""},
    {"*", "qkv", -ResultLimit, ResultLimit, ""},
    // Temperatures.
    {"*", "AirTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "CalculatedBackwardTemperature", ColdestTemperature, Temperature, "°C"},
    {"*", "CoolingTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "HeaterBackwardTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "HeaterForwardTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "HeatingTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "HeatingTempStartLimit", ColdestTemperature, Temperature, "°C"},
    {"*", "HeatingTempStopLimit", ColdestTemperature, Temperature, "°C"},
    {"*", "OverTempSummer", ColdestTemperature, Temperature, "°C"},
    {"*", "OverTempWinter", ColdestTemperature, Temperature, "°C"},
    {"*", "TMax", ColdestTemperature, Temperature, "°C"},
    {"*", "TemperatureMax", ColdestTemperature, Temperature, "°C"},
    {"*", "TemperatureMin", ColdestTemperature, Temperature, "°C"},
    {"*", "WaterInTemp", ColdestTemperature, Temperature, "°C"},
    {"*", "tAverage", ColdestTemperature, Temperature, "°C"},
    // Volumes and air flows in cubic metres (per hour): at most the largest
    // area times the longest length.
    {"*", "AirVolume", 0, LargestVolume, "m³"},
    {"*", "AirVolumeInf", 0, LargestVolume, "m³"},
    {"*", "AirVolumeLT", 0, LargestVolume, "m³"},
    {"*", "AirVolumeSummer", 0, LargestVolume, "m³"},
    {"*", "BuildingVolume", 0, LargestVolume, "m³"},
    {"*", "CalculatedCeilingVolume", 0, LargestVolume, "m³"},
    {"*", "CalculatedVolume", 0, LargestVolume, "m³"},
    {"*", "FiltrationVolumeSum", 0, LargestVolume, "m³"},
    {"*", "GivedCeilingVolume", 0, LargestVolume, "m³"},
    {"*", "GivedVolume", 0, LargestVolume, "m³"},
    {"*", "PlusVolume", 0, LargestVolume, "m³"},
    {"*", "TotalVolume", 0, LargestVolume, "m³"},
    {"*", "dtFiltrationVolumeSum", 0, LargestVolume, "m³"},
    // Heat transfer coefficients (U values) in W/m2K: at least 0, at most
    // 10,000 (an opening without a pane).
    {"*", "AverageU", 0, 1e4, "W/m²K"},
    {"*", "PlinthWallU", 0, 1e4, "W/m²K"},
    {"*", "Uf", 0, 1e4, "W/m²K"},
    {"*", "Ug", 0, 1e4, "W/m²K"},
    {"*", "WallU", 0, 1e4, "W/m²K"},
    {"*", "kFromLayers", 0, 1e4, "W/m²K"},
    {"*", "kFromLayersOriginal", 0, 1e4, "W/m²K"},
    // Angles: an orientation, a slope, a longitude.
    {"*", "Azimut", -360, 360, "°"},
    {"*", "Longitude", -360, 360, "°"},
    {"*", "Slop", -360, 360, "°"},
    // Lengths of a structure, a floor's insulation, a network's height.
    {"*", "BaseWidth", 0, LongestLength, "m"},
    {"*", "FloorIsolationHeight", 0, LongestLength, "m"},
    {"*", "FloorIsolationThickness", 0, LongestLength, "m"},
    {"*", "FloorIsolationWidth", 0, LongestLength, "m"},
    {"*", "FloorWidth", 0, LongestLength, "m"},
    {"*", "LengthOrigin", 0, LongestLength, "m"},
    {"*", "NetworkHeightMax", 0, LongestLength, "m"},
    {"*", "WallHeight", 0, LongestLength, "m"},
    // Identifiers of another item: -1 for none.
    {"*", "BuildingRefID", -1, CodeMax, ""},
    {"*", "GroupID", -1, CodeMax, ""},
    {"*", "ItemID", -1, CodeMax, ""},
    {"*", "ParentBuildingID", -1, CodeMax, ""},
    // Areas.
    {"*", "BuildingSurface", 0, LargestArea, "m²"},
    {"*", "CalcArea", 0, LargestArea, "m²"},
    {"*", "CalculatedOutsideSurface", 0, LargestArea, "m²"},
    {"*", "GivedArea", 0, LargestArea, "m²"},
    {"*", "HeatedArea", 0, LargestArea, "m²"},
    {"*", "HeatingArea", 0, LargestArea, "m²"},
    {"*", "NettoArea", 0, LargestArea, "m²"},
    {"*", "OutsideSurface", 0, LargestArea, "m²"},
    {"*", "PlusOutsideSurface", 0, LargestArea, "m²"},
    {"*", "ReducedHMVArea", 0, LargestArea, "m²"},
    {"*", "SystemArea", 0, LargestArea, "m²"},
    {"*", "TotalArea", 0, LargestArea, "m²"},
    {"*", "TotalOutsideSurface", 0, LargestArea, "m²"},
    {"*", "WaterHeatingArea", 0, LargestArea, "m²"},
    // Sizes given in millimetres (a radiator, a window frame, a floor-heating
    // circuit's bend).
    {"*", "BundLength", 0, LongestLength * 1000, "mm"},
    // Pressures in bar (an expansion vessel's): at most 1,000 bar.
    {"*", "CalculatedInitialPressure", 0, 1000, "bar"},
    {"*", "InitialPressure", 0, 1000, "bar"},
    {"*", "PressureMax", 0, 1000, "bar"},
    // Days of a year.
    {"*", "CoolingDays", 0, 366, "d"},
    {"*", "DayInYear", 0, 366, "d"},
    {"*", "DiffusionDays", 0, 366, "d"},
    // Hours: of a day, of the year (8784 in a leap year), a season's heating hours.
    {"*", "DailyUseTime", 0, HoursOfAYear, "h"},
    {"*", "HeatingHours", 0, HoursOfAYear, "h"},
    {"*", "IntervallBegin", 0, HoursOfAYear, "h"},
    // Thermal conductivities of the ground.
    {"*", "EarthLambda", 0, 1000, "W/mK"},
    {"*", "FEarthLambda", 0, 1000, "W/mK"},
    // Volumes in litres (a vessel, a buffer, a network's water).
    {"*", "ExpansionVolume", 0, LargestVolume, "l"},
    {"*", "NetworkVolume", 0, LargestVolume, "l"},
    {"*", "RegisterVolume", 0, LargestVolume, "l"},
    {"*", "SumVolume", 0, LargestVolume, "l"},
    {"*", "WaterContent", 0, LargestVolume, "l"},
    // Dimensionless factors that may be negative: -1000 .. 1000.
    {"*", "FNightPlusR", -FactorLimit, FactorLimit, ""},
    // Linear heat transfer coefficients (psi, their corrections): ±1000 W/mK.
    {"*", "FPszi", -1000, 1000, "W/mK"},
    {"*", "FloorISOPszi", -1000, 1000, "W/mK"},
    {"*", "Pszi", -1000, 1000, "W/mK"},
    {"*", "WallFloorPszi", -1000, 1000, "W/mK"},
    {"*", "dUtb", -1000, 1000, "W/mK"},
    // Temperature differences and gradients: ±300 K.
    {"*", "Fdt", -TemperatureSpan, TemperatureSpan, "K"},
    {"*", "FloorISOdt", -TemperatureSpan, TemperatureSpan, "K"},
    
    {"*", "dTSummer", -TemperatureSpan, TemperatureSpan, "K"},
    {"*", "dTSummerLimit", -TemperatureSpan, TemperatureSpan, "K"},
    {"*", "dTWinter", -TemperatureSpan, TemperatureSpan, "K"},
    {"*", "dt", -TemperatureSpan, TemperatureSpan, "K"},
    // Thermal resistances and sd values: 0 .. 10,000.
    {"*", "FloorIsolationResist", 0, 1e4, "m²K/W"},
    {"*", "SteamSDValue", 0, 1e4, "m²K/W"},
    {"*", "ThermalRes", 0, 1e4, "m²K/W"},
    // Levels and depths that may lie below 0.
    {"*", "FloorLevel", -LongestLength, LongestLength, "m"},
    {"*", "Floorz", -LongestLength, LongestLength, "m"},
    // Counts of systems, floors, persons or a house number.
    {"*", "NumOfAiringSystems", 0, LargestCount, ""},
    {"*", "NumOfBuffers", 0, LargestCount, ""},
    {"*", "NumOfCoolingSystems", 0, LargestCount, ""},
    {"*", "NumOfHeatedFloors", 0, LargestCount, ""},
    {"*", "NumOfHeatingSystems", 0, LargestCount, ""},
    {"*", "NumOfLightingSystems", 0, LargestCount, ""},
    {"*", "NumOfMens", 0, LargestCount, ""},
    {"*", "NumOfOtherSystems", 0, LargestCount, ""},
    {"*", "NumOfWaterHeatingSystems", 0, LargestCount, ""},
    // Pressures and pressure losses in Pa, of either sign: ±100 MPa.
    {"*", "InPressure", -1e8, 1e8, "Pa"},
    {"*", "KnowedPressure", -1e8, 1e8, "Pa"},
    {"*", "MaxPressure", -1e8, 1e8, "Pa"},
    {"*", "MinimalPressureLoss", -1e8, 1e8, "Pa"},
    {"*", "NetworkPressureRequest", -1e8, 1e8, "Pa"},
    {"*", "OpenPressure", -1e8, 1e8, "Pa"},
    {"*", "OutPressure", -1e8, 1e8, "Pa"},
    {"*", "Pdin", -1e8, 1e8, "Pa"},
    {"*", "Pressure", -1e8, 1e8, "Pa"},
    {"*", "PressureLossFromPoint", -1e8, 1e8, "Pa"},
    {"*", "PressureLossFromkv", -1e8, 1e8, "Pa"},
    {"*", "PressureRequest", -1e8, 1e8, "Pa"},
    {"*", "ProportionBand", -1e8, 1e8, "Pa"},
    {"*", "ReferencePressure", -1e8, 1e8, "Pa"},
    {"*", "ResistsPressureLoss", -1e8, 1e8, "Pa"},
    {"*", "TotalPressureLoss", -1e8, 1e8, "Pa"},
    {"*", "TrottlePressure", -1e8, 1e8, "Pa"},
    {"*", "TubePressureLoss", -1e8, 1e8, "Pa"},
    {"*", "dpProMeter", -1e8, 1e8, "Pa"},
    // Shares in percent.
    {"*", "InSideRelHum", 0, 100, "%"},
    {"*", "OutSideRelHum", 0, 100, "%"},
    // Lengths of pipe runs, perimeters and joints: 0 .. 100 km.
    {"*", "InfiltrationLength", 0, LongestTube, "m"},
    {"*", "Perimeter", 0, LongestTube, "m"},
    {"*", "TubeLengthPlus", 0, LongestTube, "m"},
    // Kinematic viscosities: 0 .. 1 m2/s (water is 10^-6, heavy oils 10^-3).
    {"*", "Nu", 0, 1, "m²/s"},
    // Densities (a medium's): 0 .. 25,000 kg/m3.
    {"*", "Ro", 0, 25000, "kg/m³"},
    // Specific heats: 0 .. 100,000 J/kgK (water is 4,190).
    {"*", "SpecificHeat", 0, 1e5, "J/kgK"},
    // Nominal sizes of a pipe and of its valve, in millimetres: 0 where none
    // is chosen, at most DN 4000, the largest of EN ISO 6708.
    {"*", "DN", 0, 4000, "mm"},
    {"*", "ValveDN", 0, 4000, "mm"},
    // A window's calculation: none, from frame and glazing, or composite.
    Codes("*", "CalculatedWindow", 0, 2),
    // A glazing's solar value: its glass factor given (0) or its g-value (1).
    Switch("*", "GlassMode"),
    // A consumption of an energy source with a factor of its own: the
    // source's type (one of the 41) and its factor, as the options' factors.
    TextListIndex("UniqueConsumptionItem", "ID", "IDS_ENERGYSOURCETYPES+", 0),
    {"UniqueConsumptionItem", "EnergySourceFactor", 0, FactorLimit, ""},
};

// The energy sources by the keywords that name them in XML: a final energy
// consumption per source is written as an attribute of the consumptions'
// element only where it is not 0, bounded as any computed energy.
const char *const EnergySourceKeywords[] = {
    "Electric", "ReducedElectric", "Gas", "Oil", "Coal", "DistrictHeating", "ReducedDistrictHeating", "Firewood",
    "Regenerative", "GreenElectric", "PBGas", "Pellet", "DH1", "DH2", "DH3", "DH4", "DH5", "DH6", "DH7", "DH8", "DH9",
    "DH10", "DH11", "DH12", "DH13", "DH14", "DHUserDefined", "DHKEGas", "DHKEBio", "DistrictCooling", "BioSolid",
    "BioSolid2", "BioLiquid", "BioGas", "Wasteheat", "SolarElectric", "SolarTherm", "Wind", "AmbientHeat",
    "FussionEnergy", "RecuperedEnergy",
};

const std::vector<StoredFieldRange> Rows = [] {
    std::vector<StoredFieldRange> rows = TableRows;
    for (const char *consumptions : {"EnergyConsumptions", "RefEnergyConsumptions", "BaseEnergyConsumptions"})
        for (const char *keyword : EnergySourceKeywords)
            rows.push_back({consumptions, keyword, -ResultLimit, ResultLimit, "kWh"});
    // The exact rows first.
    std::stable_partition(rows.begin(), rows.end(), [](const StoredFieldRange &row) {
        return !(row.Class[0] == '*' && row.Class[1] == 0);
    });
    return rows;
}();

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

const std::vector<StoredFieldRange> &StoredFieldRanges()
{
    return Rows;
}

namespace {

// The rows by class and field: the exact ones under "class\x1ffield", the
// "*" ones under the field alone; the first row of a key counts.
struct RowIndex {
    QHash<QString, const StoredFieldRange *> Exact;
    QHash<QString, const StoredFieldRange *> Any;
    RowIndex()
    {
        for (const StoredFieldRange &row : Rows) {
            const QString field = QString::fromLatin1(row.Field);
            QHash<QString, const StoredFieldRange *> &rows = row.Class[0] == '*' && row.Class[1] == 0 ? Any : Exact;
            const QString key = &rows == &Any ? field : QString::fromLatin1(row.Class) + QChar(0x1F) + field;
            if (!rows.contains(key))
                rows.insert(key, &row);
        }
    }
};

const RowIndex &Index()
{
    static const RowIndex index;
    return index;
}

} // namespace

double StoredFieldMax(const StoredFieldRange &row)
{
    if (!row.ListKeys)
        return row.Max;
    // The lists' lengths, counted once in the base language the program
    // carries: what its dialogs offer, whichever language is chosen.
    static const QHash<QByteArray, int> lengths = [] {
        QHash<QByteArray, int> counted;
        const TLanguage base = BuiltinLanguage();
        for (const StoredFieldRange &r : Rows) {
            if (!r.ListKeys || counted.contains(r.ListKeys))
                continue;
            const QString keys = QString::fromLatin1(r.ListKeys);
            int n = 0;
            while (base.Texts.count(keys + QString::number(n)))
                ++n;
            counted.insert(r.ListKeys, n);
        }
        return counted;
    }();
    return lengths.value(row.ListKeys) - 1;
}

double StoredMagnitudeFloor(const StoredFieldRange &row)
{
    // What another program computed and an import reads may carry that
    // program's rounding: the imports keep the floor of a float.
    const QByteArrayView cls(row.Class);
    if (cls == QByteArrayView("gbXML") || cls == QByteArrayView("Import"))
        return double(std::numeric_limits<float>::min());
    // Every quantity the program stores, of whatever unit, is given or
    // computed far above 1E-20 of it where it is not 0: a length, an area, a
    // volume in m or l, a density, a coefficient, a factor, a temperature.
    return 1e-20;
}

const StoredFieldRange *FindStoredFieldRange(QStringView className, QStringView field)
{
    const RowIndex &index = Index();
    QString key;
    key.reserve(className.size() + 1 + field.size());
    key.append(className).append(QChar(0x1F)).append(field);
    if (const auto exact = index.Exact.constFind(key); exact != index.Exact.cend())
        return *exact;
    const auto any = index.Any.constFind(field.toString());
    return any != index.Any.cend() ? *any : nullptr;
}

namespace {

bool WithinCodeSet(const StoredFieldRange &row, double value)
{
    if (value != std::floor(value) || value < CodeMin || value > CodeMax)
        return false;
    if (row.Code == StoredCodeSet::Bits)
        return (quint32(qint32(value)) & ~row.Bits) == 0;
    if (value < row.Min || value > StoredFieldMax(row))
        return false;
    return row.Values.empty() || std::find(row.Values.begin(), row.Values.end(), qint32(value)) != row.Values.end();
}

// codeSets: a code field against its set, else against the range of its
// stored word only.
bool WithinRow(const StoredFieldRange *row, double value, bool codeSets = true)
{
    if (!std::isfinite(value))
        return false;
    // Below the smallest normal float no stored quantity lies: a denormal
    // is what a shifted or cut record puts into a float.
    if (value != 0 && std::fabs(value) < double(std::numeric_limits<float>::min()))
        return false;
    // A number of a field without a row holds no magnitude below the floor
    // of every unit either.
    if (!row)
        return value == 0 || std::fabs(value) >= 1e-20;
    if (row->Code != StoredCodeSet::None)
        return codeSets ? WithinCodeSet(*row, value) : value >= CodeMin && value <= CodeMax;
    if (value != 0 && std::fabs(value) < StoredMagnitudeFloor(*row))
        return false;
    return (row->AboveMin ? value > row->Min : value >= row->Min) && value <= row->Max;
}

// " (0 .. 1000 m)", " (> 0 .. 25000 kg/m3)", " (≥ 0 W/m2K)", or empty
// without a row.
QString RangeText(const StoredFieldRange *row)
{
    if (!row)
        return QString();
    if (row->Code == StoredCodeSet::Bits)
        return QStringLiteral(" (bits 0x%1)").arg(row->Bits, 0, 16);
    if (!row->Values.empty()) {
        QStringList values;
        for (const qint32 v : row->Values)
            values << QString::number(v);
        return QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString unit = QString::fromUtf8(row->Unit);
    QString range;
    if (row->Max >= UnboundedFieldMax)
        range = (row->AboveMin ? QStringLiteral("> ") : QString::fromUtf8("≥ ")) + Number(row->Min);
    else
        range = (row->AboveMin ? QStringLiteral("> ") : QString()) + Number(row->Min) + QStringLiteral(" .. ") +
                Number(StoredFieldMax(*row));
    if (!unit.isEmpty())
        range += QLatin1Char(' ') + unit;
    return QStringLiteral(" (") + range + QLatin1Char(')');
}

// The problem of the value against the field's row (none: no row).
QString RowValueProblem(const StoredFieldRange *row, QStringView className, QStringView field, double value,
                        bool codeSets = true)
{
    if (WithinRow(row, value, codeSets))
        return QString();
    return className.toString() + QLatin1Char('.') + field.toString() + QStringLiteral(" = ") + Number(value) +
           RangeText(row);
}

} // namespace

QString CheckStoredFieldValue(QStringView className, QStringView field, double value)
{
    return RowValueProblem(FindStoredFieldRange(className, field), className, field, value);
}

namespace {

// One plain decimal number, "," or "." for the separator, with a whole
// exponent: what the program writes. "1e", "0x10", "INF" and "NaN" are not.
bool IsPlainNumber(const QString &text)
{
    // Most texts are names: one that begins with what no number begins with
    // is none without asking the expression.
    if (text.isEmpty())
        return false;
    const char16_t c = text.front().unicode();
    if (c < 0x80 && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.' && c != ',' && c > ' ')
        return false;
    static const QRegularExpression plain(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return plain.match(text).hasMatch();
}

QString Quoted(const QString &className, const QString &field, const QString &text)
{
    return className + QLatin1Char('.') + field + QStringLiteral(" = \"") + text + QLatin1Char('"');
}

// 0: the stored records' check; 1: strict; 2: strict, readability only.
// The row is the field's (FindStoredFieldRange).
QString CheckValue(const StoredFieldRange *row, const QString &className, const QString &field, const QString &text,
                   int strict, bool codeSets)
{
    // An angle may stand in degrees, minutes and seconds (46°4'12.00''),
    // which its own reader takes; its leading degrees are checked.
    if (row && QByteArrayView(row->Unit) == QByteArrayView("°"))
        strict = 0;
    if (strict) {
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
    return RowValueProblem(row, className, field, value, codeSets);
}

// The problem of a value of a field without a row: none unless it is
// written as a number, and then only what no field holds (a denormal, a
// number beyond a double). A text that merely looks like a number (a zip
// code, a house number) is a number of that kind.
QString UnrangedValueProblem(const QString &className, const QString &field, const QString &text, int strict)
{
    if (strict == 2 || !IsPlainNumber(text))
        return QString();
    QString dotted = text.trimmed();
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = dotted.toDouble();
    if (WithinRow(nullptr, value))
        return QString();
    return strict ? Quoted(className, field, text) : RowValueProblem(nullptr, className, field, value);
}

// The problem of a field's value: against its row, or, for a field without
// one, only as a number (UnrangedValueProblem).
QString FieldValueProblem(const StoredFieldRange *row, const QString &className, const QString &field,
                          const QString &text, int strict, bool codeSets)
{
    return row ? CheckValue(row, className, field, text, strict, codeSets)
               : UnrangedValueProblem(className, field, text, strict);
}

QString CheckElement(XmlNode element, const QString &parent, int strict, bool codeSets)
{
    const QString name = element.Name();
    // A field written as an element of its own, its value its text: the
    // class is the element it stands in.
    if (!element.FirstChildElement()) {
        if (const StoredFieldRange *row = FindStoredFieldRange(parent, name); !row) {
            if (const std::optional<QString> text = element.Value(); text && !parent.isEmpty())
                if (QString problem = UnrangedValueProblem(parent, name, *text, strict); !problem.isEmpty())
                    return problem;
        } else {
            // Strictly, an element without a value is an empty one, which
            // the readers would pass over and leave the default in its place.
            std::optional<QString> text = element.Value();
            if (!text && strict)
                text = QString();
            if (text)
                if (QString problem = CheckValue(row, parent, name, *text, strict, codeSets); !problem.isEmpty())
                    return problem;
        }
    }
    // Every attribute with a row, the exact row before the "*" one.
    for (const QString &field : element.AttributeNames()) {
        const std::optional<QString> text = element.AttributeValue(field);
        if (!text)
            continue;
        // A field without a row still holds no denormal.
        if (QString problem = FieldValueProblem(FindStoredFieldRange(name, field), name, field, *text, strict, codeSets);
            !problem.isEmpty())
            return problem;
    }
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement())
        if (QString problem = CheckElement(child, name, strict, codeSets); !problem.isEmpty())
            return problem;
    return QString();
}

} // namespace

QString CheckXmlFieldRanges(XmlNode element, bool codeSets)
{
    const QString problem = CheckElement(element, QString(), 0, codeSets);
    if (problem.isEmpty())
        return problem;
    return Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE")) + QLatin1Char(' ') + problem;
}

QString CheckXmlFieldTexts(XmlNode element, bool readableOnly)
{
    return CheckElement(element, QString(), readableOnly ? 2 : 1, true);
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

namespace {

// The rows of one class (an element's name), looked up once and kept in the
// order its fields come: the class's attributes, and its child elements with
// each one's class and its row as a field of this class (an element without
// children whose text is the value).
struct ClassRows {
    QByteArray Name;
    QString Text;
    struct Attribute {
        QByteArray Name;
        QString Text;
        const StoredFieldRange *Row;
    };
    struct Child {
        QByteArray Name;
        ClassRows *Class;
        const StoredFieldRange *Row;
    };
    std::vector<Attribute> Attributes;
    std::vector<Child> Children;
};

// The entry of that name: at the cursor (the next in the order met before),
// the one before it (a repeated one), else anywhere; -1 for none. The cursor
// moves past the entry found.
template <class Entry>
int FindInOrder(const std::vector<Entry> &entries, int &cursor, QByteArrayView name)
{
    const int n = int(entries.size());
    int found = -1;
    if (cursor < n && entries[size_t(cursor)].Name == name)
        found = cursor;
    else if (cursor > 0 && cursor <= n && entries[size_t(cursor) - 1].Name == name)
        found = cursor - 1;
    else
        for (int i = 0; i < n && found < 0; ++i)
            if (entries[size_t(i)].Name == name)
                found = i;
    if (found >= 0)
        cursor = found + 1;
    return found;
}

// Every class met by the checks of this thread.
class ClassRowsCache {
public:
    ClassRows *Of(QByteArrayView name)
    {
        std::unique_ptr<ClassRows> &rows = m_classes[std::string(name.data(), size_t(name.size()))];
        if (!rows) {
            rows = std::make_unique<ClassRows>();
            rows->Name = name.toByteArray();
            rows->Text = QString::fromUtf8(name);
        }
        return rows.get();
    }

private:
    std::unordered_map<std::string, std::unique_ptr<ClassRows>> m_classes;
};

ClassRowsCache &ThreadClassRows()
{
    thread_local ClassRowsCache cache;
    return cache;
}

// The range check of CheckElement over the elements as they are made, with
// no document: each value is checked as it is given, against the row its
// class's order gives. The elements are made in document order as long as
// each step is on an element still open (the last made or one above it); an
// attribute given after its element's children still comes before them, so
// of the problems found the first in document order is told. Anything else
// (an element closed before taken up again, a value given twice, a text
// beside children, reading back) is a form only a document can check.
class RangeCheckSink : public XmlNodeSink {
public:
    RangeCheckSink(QByteArrayView rootName, bool codeSets) : m_classes(ThreadClassRows()), m_codeSets(codeSets)
    {
        m_nodes.reserve(256);
        m_nodes.push_back(Node{m_classes.Of(rootName), nullptr, nullptr, 0});
        m_open.push_back(0);
    }
    XmlNode Root() { return XmlNode(this, 0); }
    bool Irregular() const { return m_irregular; }
    // The first problem in document order, or an empty text.
    QString Problem() const { return m_problem; }

protected:
    XmlNode StreamAddChild(quint64 parent, QByteArrayView name) override
    {
        if (!Take(parent))
            return XmlNode();
        Node &p = m_nodes[size_t(parent)];
        if (p.HasText) {
            m_irregular = true;
            return XmlNode();
        }
        p.HasChild = true;
        ClassRows &cls = *p.Class;
        int at = FindInOrder(cls.Children, p.ChildCursor, name);
        if (at < 0) {
            ClassRows *child = m_classes.Of(name);
            cls.Children.push_back({child->Name, child, FindStoredFieldRange(cls.Text, child->Text)});
            at = int(cls.Children.size()) - 1;
            p.ChildCursor = at + 1;
        }
        const ClassRows::Child &c = cls.Children[size_t(at)];
        const quint64 id = m_nodes.size();
        m_nodes.push_back(Node{c.Class, &cls, c.Row, parent});
        m_open.push_back(id);
        return XmlNode(this, id);
    }
    void StreamSetAttribute(quint64 id, QByteArrayView name, QByteArrayView value) override
    {
        if (!Take(id))
            return;
        Node &node = m_nodes[size_t(id)];
        ClassRows &cls = *node.Class;
        int at = FindInOrder(cls.Attributes, node.AttributeCursor, name);
        if (at < 0) {
            const QString field = QString::fromUtf8(name);
            cls.Attributes.push_back({name.toByteArray(), field, FindStoredFieldRange(cls.Text, field)});
            at = int(cls.Attributes.size()) - 1;
            node.AttributeCursor = at + 1;
        }
        // An attribute given again takes the place of its first value.
        if (at < 64 ? (node.AttributesSet & (quint64(1) << at)) != 0
                    : std::find(node.MoreSet.begin(), node.MoreSet.end(), at) != node.MoreSet.end()) {
            m_irregular = true;
            return;
        }
        if (at < 64)
            node.AttributesSet |= quint64(1) << at;
        else
            node.MoreSet.push_back(at);
        const int slot = node.Attributes++;
        const ClassRows::Attribute &a = cls.Attributes[size_t(at)];
        const QString problem = FieldValueProblem(a.Row, cls.Text, a.Text, QString::fromUtf8(value), 0, m_codeSets);
        if (!problem.isEmpty())
            Found(id, slot, problem);
    }
    void StreamSetText(quint64 id, QByteArrayView text) override
    {
        if (!Take(id))
            return;
        Node &node = m_nodes[size_t(id)];
        // Text beside children, or given again, is what a tree joins.
        if (node.HasText || node.HasChild || !node.ParentClass) {
            m_irregular = true;
            return;
        }
        node.HasText = true;
        const QString problem = FieldValueProblem(node.Row, node.ParentClass->Text, node.Class->Text,
                                                  QString::fromUtf8(text), 0, m_codeSets);
        if (!problem.isEmpty())
            Found(id, -1, problem);
    }
    void StreamAddCData(quint64 id, QByteArrayView text) override { StreamSetText(id, text); }
    void StreamAppendCopy(quint64, const _xmlNode *) override { m_irregular = true; }
    QString StreamName(quint64 id) const override
    {
        return id < m_nodes.size() ? m_nodes[size_t(id)].Class->Text : QString();
    }
    XmlNode StreamParent(quint64 id) const override
    {
        if (id == 0 || id >= m_nodes.size())
            return XmlNode();
        return XmlNode(const_cast<RangeCheckSink *>(this), m_nodes[size_t(id)].Parent);
    }
    void Unsupported() const override { m_irregular = true; }

private:
    struct Node {
        ClassRows *Class;
        ClassRows *ParentClass; // null for the root
        const StoredFieldRange *Row; // as a field of its parent
        quint64 Parent;
        int AttributeCursor = 0;
        int ChildCursor = 0;
        int Attributes = 0;
        quint64 AttributesSet = 0;
        std::vector<int> MoreSet = {};
        bool HasChild = false;
        bool HasText = false;
    };

    // Makes the element the innermost open one, closing those within it;
    // false (and the form irregular) for one closed already.
    bool Take(quint64 id)
    {
        if (m_irregular)
            return false;
        while (!m_open.empty() && m_open.back() > id)
            m_open.pop_back();
        if (m_open.empty() || m_open.back() != id) {
            m_irregular = true;
            return false;
        }
        return true;
    }

    // A problem at the element (made in document order) and slot (-1: its
    // text, else its attributes in the order given).
    void Found(quint64 id, int slot, const QString &problem)
    {
        if (!m_problem.isEmpty() && (m_problemAt < id || (m_problemAt == id && m_problemSlot < slot)))
            return;
        m_problem = problem;
        m_problemAt = id;
        m_problemSlot = slot;
    }

    ClassRowsCache &m_classes;
    bool m_codeSets;
    std::vector<Node> m_nodes;
    std::vector<quint64> m_open;
    mutable bool m_irregular = false;
    QString m_problem;
    quint64 m_problemAt = 0;
    int m_problemSlot = 0;
};

} // namespace

std::optional<QString> CheckWrittenFieldRanges(const QString &rootName, const std::function<void(XmlNode)> &write,
                                               bool codeSets)
{
    const QByteArray root = rootName.toUtf8();
    RangeCheckSink sink(root, codeSets);
    try {
        write(sink.Root());
    } catch (...) {
        // What raises on a form only a document takes is the document's.
        if (sink.Irregular())
            return std::nullopt;
        throw;
    }
    if (sink.Irregular())
        return std::nullopt;
    const QString problem = sink.Problem();
    if (problem.isEmpty())
        return problem;
    return Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE")) + QLatin1Char(' ') + problem;
}
