/*
 * Builds one table per options struct, pairing each attribute name with a pointer to the member
 * that holds its value, so that one list serves for writing and for reading. The tables hold no
 * option values: a caller applies them to whichever instance it has in hand. Each is a
 * function-local static, made on the first call and returned by const reference, so callers share
 * one copy that lives until the program ends. The text names are the stored format, while the
 * member names may change freely as long as the strings stay.
 */
#include "ProjektOptionsFields.h"

namespace ProjektOptionsFields {

using O = TProjektOptions;

const FieldTable<O::PanelStruct> &Panel()
{
    using C = O::PanelStruct;
    static const FieldTable<C> fields{
        {"OutSideTemp", &C::OutSideTemp},     {"InSideTemp", &C::InSideTemp},
        {"OutSideRelHum", &C::OutSideRelHum}, {"InSideRelHum", &C::InSideRelHum},
        {"DiffusionDays", &C::DiffusionDays}, {"FloorLevel", &C::FloorLevel},
    };
    return fields;
}

// Rows may mix qint16 and float members, as here. The third value marks an attribute that came
// later than the rest.
const FieldTable<O::BuildingStruct> &Building()
{
    using C = O::BuildingStruct;
    static const FieldTable<C> fields{
        {"Compass", &C::Compass},   {"Pollution", &C::Pollution}, {"WallMassMode", &C::WallMassMode},
        {"UsingMode", &C::UsingMode}, {"Height", &C::Height},
        // Files before the ceiling height lack it.
        {"CeilingHeight", &C::CeilingHeight, 1},
    };
    return fields;
}

// The settings-file scanner reads these with defaults of their own.
const FieldTable<O::EnergeticStruct> &EnergeticOfBuilding()
{
    using C = O::EnergeticStruct;
    // UserDefined, Name, Latitude, Days and the two district factor sets are not in this table, so
    // code that goes by it alone neither writes nor changes them.
    static const FieldTable<C> fields{
        {"EPBDCalculationNorm", &C::EPBDCalculationNorm},
        {"EPBDCalculationLimit", &C::EPBDCalculationLimit},
        {"EPBDCalculationLimit2023", &C::EPBDCalculationLimit2023},
        {"IDiffFactor", &C::IDiffFactor},
        {"SunInSus", &C::SunInSus},
        {"CoolingInSus", &C::CoolingInSus},
        {"EPBDSimpleCalcFlags", &C::EPBDSimpleCalcFlags},
    };
    return fields;
}

// UserDefined has no row, so a reader using only this table fills the three factors and leaves the
// flag as it was.
const FieldTable<O::DistrictFactors> &District()
{
    using C = O::DistrictFactors;
    static const FieldTable<C> fields{{"nren", &C::nren}, {"ren", &C::ren}, {"CO2", &C::CO2}};
    return fields;
}

const FieldTable<O::HeatingStruct> &Heating()
{
    using C = O::HeatingStruct;
    // The mark is the same for a whole group: 1 on the eight EN 12831 rows, 2 on the two
    // infiltration rows. The unmarked rows are the oldest set.
    static const FieldTable<C> fields{
        {"OutSideTemp", &C::OutSideTemp},
        {"InSideTemp", &C::InSideTemp},
        {"TransFactor", &C::TransFactor},
        {"SunShineFlag", &C::SunShineFlag},
        {"FiltMode", &C::FiltMode},
        {"Portion", &C::Portion},
        {"AirChangeFact", &C::AirChangeFact},
        {"Calculate", &C::Calculate},
        // The calculation after EN 12831 came with these.
        {"ByEN12831", &C::ByEN12831, 1},
        {"OutSideAverageTemp", &C::OutSideAverageTemp, 1},
        {"Byn50", &C::Byn50, 1},
        {"n50", &C::n50, 1},
        {"n50eFactor", &C::n50eFactor, 1},
        {"n50Epsilon", &C::n50Epsilon, 1},
        {"Earthfg1", &C::Earthfg1, 1},
        {"EarthGw", &C::EarthGw, 1},
        // The additional infiltration after them.
        {"PlusInfiltration", &C::PlusInfiltration, 2},
        {"PlusAirChangeFact", &C::PlusAirChangeFact, 2},
    };
    return fields;
}

const FieldTable<O::CoolingStruct> &Cooling()
{
    using C = O::CoolingStruct;
    static const FieldTable<C> fields{{"InSideTemp", &C::InSideTemp}, {"Calculate", &C::Calculate}};
    return fields;
}

// The hour's temperature lies in a separate array of MeteorologyStruct, not in SunHour, so it
// cannot have a row here. The same table is applied to whichever of the 24 hours is being handled.
const FieldTable<O::SunHour> &SunHour()
{
    using C = O::SunHour;
    static const FieldTable<C> fields{
        {"Azimut", &C::Azimut}, {"z", &C::z},       {"Dir", &C::Dir},   {"Dif0", &C::Dif0},
        {"Dif1", &C::Dif1},     {"Dif2", &C::Dif2}, {"Dif3", &C::Dif3},
    };
    return fields;
}

const FieldTable<O::RadiatorStruct> &Radiator()
{
    using C = O::RadiatorStruct;
    static const FieldTable<C> fields{
        {"Nearest", &C::Nearest},
        {"CorrectionFactor", &C::CorrectionFactor},
        {"TubeLength", &C::TubeLength},
        {"PowerRequestPlus", &C::PowerRequestPlus},
    };
    return fields;
}

// One list covers the scalar fields that the binary form spreads over chunks 7, 14 and 18.
// Hydraulic is the one member left out.
const FieldTable<O::FloorHeatingStruct> &FloorHeating()
{
    using C = O::FloorHeatingStruct;
    static const FieldTable<C> fields{
        {"OversideTemperature", &C::OversideTemperature},
        {"Oversidek", &C::Oversidek},
        {"BundLength", &C::BundLength},
        {"CoolingForwardTemperature", &C::CoolingForwardTemperature},
        {"CoolingBackwardTemperature", &C::CoolingBackwardTemperature},
        {"CoolingOversideTemperature", &C::CoolingOversideTemperature},
        {"TubeLengthPlus", &C::TubeLengthPlus},
        {"TubeLengthPlusMode", &C::TubeLengthPlusMode},
        {"RegisterVolume", &C::RegisterVolume},
    };
    return fields;
}

const FieldTable<O::OneTubeRoundStruct> &OneTubeRound()
{
    using C = O::OneTubeRoundStruct;
    // The two QString rows stand beside a qint16 and a float.
    static const FieldTable<C> fields{
        {"Nearest", &C::Nearest},
        {"CorrectionFactor", &C::CorrectionFactor},
        {"RadiatorName", &C::RadiatorName},
        {"RadiatorFamily", &C::RadiatorFamily},
    };
    return fields;
}

// HeatChangerStruct is an alias of ConsumerStruct, which is why one table fits both. A field added
// for only one of them would need a type and a table of its own.
const FieldTable<O::ConsumerStruct> &Consumer()
{
    using C = O::ConsumerStruct;
    static const FieldTable<C> fields{
        {"CoolingForwardTemperature", &C::CoolingForwardTemperature},
        {"CoolingBackwardTemperature", &C::CoolingBackwardTemperature},
    };
    return fields;
}

const FieldTable<O::RomanianStruct> &Romanian()
{
    using C = O::RomanianStruct;
    static const FieldTable<C> fields{
        {"H", &C::H},   {"EarthLambda", &C::EarthLambda}, {"Tetap", &C::Tetap},
        {"Ao", &C::Ao}, {"AcCalculated", &C::AcCalculated}, {"Ac", &C::Ac},
        {"Cm", &C::Cm}, {"E", &C::E},                     {"v", &C::v},
    };
    return fields;
}

} // namespace ProjektOptionsFields
