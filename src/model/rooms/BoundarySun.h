#pragma once

#include <QtGlobal>

#include <array>

class Boundary;
class ENISO52010;
class ENISO52010Covering;
class EPBDSun;
class TEnergyProfit;
class TProjektOptions;

// What the boundary calculation needs of the sun model of the design day.
// The room calculation gives one; without it the surfaces get no sun.
class BoundarySunPower {
public:
    virtual ~BoundarySunPower() = default;
    // The total irradiance on the plane of each hour, W/m2.
    virtual std::array<float, 24> PlaneIrradiance(qint16 compass, qint16 gradient, qint16 pollution) const = 0;
    // The solar gain of standard glass per m2 of each hour through the
    // boundary's plane and covering, reduced by the room's heat storage in
    // the given variant (0-3).
    virtual std::array<float, 24> GlazingGain(const Boundary &boundary, qint16 pollution, int variant) const = 0;
};

// The program's radiation sums by orientation. Absent, the boundaries leave
// their FISRG values as they are.
class BoundaryRadiationCache {
public:
    virtual ~BoundaryRadiationCache() = default;
    // The four sums of the boundary's direction (or of the reference: north,
    // vertical, no covering) for a unit area and unit factors: heating-season
    // value, heating-season sum, cooling-season value, heating-season sum
    // without covering. False when the direction cannot be added.
    virtual bool Sums(const Boundary &boundary, bool reference, std::array<float, 4> &sums) = 0;
};

// The cache of the climate calculations as the boundaries use it.
class EPBDSunRadiationCache : public BoundaryRadiationCache {
public:
    EPBDSunRadiationCache(EPBDSun &sun, const TEnergyProfit &profit, const TProjektOptions *options)
        : m_sun(sun), m_profit(profit), m_options(options)
    {
    }
    bool Sums(const Boundary &boundary, bool reference, std::array<float, 4> &sums) override;

private:
    EPBDSun &m_sun;
    const TEnergyProfit &m_profit;
    const TProjektOptions *m_options;
};

// The monthly irradiation of a plane under a shading description (none for
// null) after EN ISO 52010-1, Wh/m2: series 1 for the heating season, series
// 2 for the cooling season. False when the climate data are missing.
class BoundaryMonthlyIrradiation {
public:
    virtual ~BoundaryMonthlyIrradiation() = default;
    virtual bool Monthly(qint16 compass, qint16 gradient, const ENISO52010Covering *covering,
                         std::array<float, 12> &series1, std::array<float, 12> &series2) = 0;
};

// The program's EN ISO 52010-1 calculator as the 2023-rule rows use it.
class ENISO52010Irradiation : public BoundaryMonthlyIrradiation {
public:
    ENISO52010Irradiation(ENISO52010 &calculator, const TProjektOptions *options)
        : m_calculator(calculator), m_options(options)
    {
    }
    bool Monthly(qint16 compass, qint16 gradient, const ENISO52010Covering *covering,
                 std::array<float, 12> &series1, std::array<float, 12> &series2) override;

private:
    ENISO52010 &m_calculator;
    const TProjektOptions *m_options;
};

// What one room calculation hands every boundary.
struct BoundaryCalcContext {
    const TProjektOptions *Options = nullptr;
    const BoundarySunPower *Sun = nullptr;
    BoundaryRadiationCache *Radiation = nullptr;
};
