#pragma once

#include "Covering.h"

#include <QtGlobal>

#include <vector>

class TEnergyProfit;
class TProjektOptions;

// The four solar radiation sums of one orientation of a glazed surface
// (Wh/m2, transmitted through the reference glazing).
struct EPBDSunByDirection {
    qint16 Azimuth = 0;
    qint16 Tilt = 0;
    ENISO52010Covering Covering;
    double DiffuseFactor = 1;
    double October = 0;
    double HeatingSeason = 0;
    double June = 0;
    double HeatingSeasonUnshaded = 0;
    // False when the design days were missing: the sums are not 0 then but
    // unknown.
    bool Computable = true;

    bool Matches(qint16 azimuth, qint16 tilt, const ENISO52010Covering *covering, double diffuseFactor) const;
    void Compute(const TEnergyProfit &profit, const TProjektOptions *options, qint16 azimuth, qint16 tilt,
                 const ENISO52010Covering *covering, double skyFactor, double diffuseFactor);
};

// The sums by orientation, computed once per key for the whole run.
class EPBDSun {
public:
    std::vector<EPBDSunByDirection> Entries;

    int FindOrAdd(const TEnergyProfit &profit, const TProjektOptions *options, qint16 azimuth, qint16 tilt,
                  const ENISO52010Covering *covering, double skyFactor, double diffuseFactor);
    // October, season and unshaded season times area x factor 1, June times
    // area x factor 2. False (and zeros) when the entry is not computable.
    bool GetGains(int index, float area, float factor1, float factor2, float &october, float &heatingSeason,
                  float &june, float &heatingSeasonUnshaded) const;
    void Clear() { Entries.clear(); }
};
