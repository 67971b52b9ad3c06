#pragma once

#include <QtGlobal>

#include <array>

// The calculation messages of layers and structures. The numbers are those
// of the stored message bytes and of the message texts' mapping, so they
// never change.
enum class CalcMessage : int {
    NoSaturationMoisture = 0,    // a layer has no saturation moisture (no sorption data)
    WetAtStart = 1,              // a layer starts at or above its saturation moisture: the yearly check runs
    Condensation = 2,            // condensation occurs in a layer
    AbovePermittedMoisture = 3,  // a layer's moisture is above its permitted value, also once the condensate is added
    SurfaceCondensation = 4,     // the warm-side air condenses on the warm surface
    DriesWithinYear = 5,         // the yearly check finds that the excess moisture dries out within a year
    NoVapourResistanceInYear = 6, // a layer of the yearly check has no vapour resistance, so it cannot be judged
    NoDiffusionPeriod = 7,       // the diffusion period (DiffusionDays) is not positive
    HumidAbove75 = 8,            // a layer's mean relative humidity is above 75 % and it has no permitted value
    CondensateTakenUp = 9,       // the condensate that stays is taken up within the layers' permitted moisture
    NextToCondensation = 10,     // the layer holds condensation or touches a neighbour's condensation plane or zone
    BeyondVentilatedLayer = 11,  // the layer lies beyond the ventilated air layer and is left out of the vapour check
    DriesWithinPeriod = 12,      // the condensate dries out within the diffusion period
    NotDryWithinPeriod = 13,     // the condensate does not dry out within the diffusion period
    NoMass = 14,                 // a normal layer with a mass per area of 0 or less
    NoHeatStorageData = 15,      // a layer lacks heat capacity or mass for the heat storage
    PeriodicDampingFailed = 16,  // the periodic damping failed (no Rsi, or a layer without the data)
    NoHeatAbsorptionData = 17,   // a layer lacks data for the floor heat absorption
    GroundTableEdge = 18,        // a ground-contact table was left at its edge
    NoSurfaceResistances = 19,   // both surface resistances are missing
    NoRse = 20,                  // the outside surface resistance is missing
    NoRsi = 21,                  // the inside surface resistance is missing
    NoTotalResistance = 22,      // the total resistance is not positive
    NoVapourResistance = 23,     // the structure has no vapour resistance
    EqualTemperatures = 24,      // inside and outside temperature are (almost) equal
    VentilatedOutsideWarmer = 25, // a ventilated air layer with the outside warmer than the inside
    VentilatedSearchFailed = 26, // the condensation search fails at the ventilated air layer
    NoWarmSideFlux = 27,         // nothing flows in from the warm side, so no drying time can be given
    Incomplete = 28,             // no layers, or a humidity outside 1 to below 100 %: no moisture check
    SeveralVariableLayers = 29,  // more than one layer of variable thickness
    CondensateNotCounted = 30,   // condensate falls where no layer with moisture data holds it: no drying time
};

// The calculation messages of a layer or a structure: number n being bit
// n mod 8 of byte n div 8 of four bytes.
class CalcMessageSet {
public:
    static constexpr int MaxNumber = 31;

    void Clear() { m_bytes.fill(0); }
    void Include(CalcMessage message)
    {
        const int n = int(message);
        if (n >= 0 && n <= MaxNumber)
            m_bytes[size_t(n / 8)] |= quint8(1u << (n % 8));
    }
    bool Contains(CalcMessage message) const
    {
        const int n = int(message);
        return n >= 0 && n <= MaxNumber && (m_bytes[size_t(n / 8)] & (1u << (n % 8))) != 0;
    }
    bool IsEmpty() const { return m_bytes == std::array<quint8, 4>{}; }
    bool NotEmpty() const { return !IsEmpty(); }
    CalcMessageSet &operator|=(const CalcMessageSet &other)
    {
        for (size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] |= other.m_bytes[i];
        return *this;
    }
    friend CalcMessageSet operator|(CalcMessageSet a, const CalcMessageSet &b) { return a |= b; }
    friend bool operator==(const CalcMessageSet &, const CalcMessageSet &) = default;

    // The four bytes as they stand in memory, low numbers first.
    const std::array<quint8, 4> &Bytes() const { return m_bytes; }

private:
    std::array<quint8, 4> m_bytes{};
};
