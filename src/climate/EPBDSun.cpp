/*
 * Keeps the solar sums of each orientation so that the day-by-day calculation runs once per key,
 * then scales them to single surfaces. FindOrAdd returns an index that GetGains takes; it holds
 * until Entries is cleared.
 */
#include "EPBDSun.h"

#include "EnergyProfit.h"

#include "storage/ProjektOptions.h"

bool EPBDSunByDirection::Matches(qint16 azimuth, qint16 tilt, const ENISO52010Covering *covering,
                                 double diffuseFactor) const
{
    // The diffuse factor is compared exactly, so a value that differs by rounding makes a new
    // entry.
    if (Azimuth != azimuth || Tilt != tilt || DiffuseFactor != diffuseFactor)
        return false;
    // No covering and a covering with Flags 0 count as the same key.
    if (!covering)
        return Covering.Flags == 0;
    return covering->Equals(Covering);
}

void EPBDSunByDirection::Compute(const TEnergyProfit &profit, const TProjektOptions *options, qint16 azimuth,
                                 qint16 tilt, const ENISO52010Covering *covering, double skyFactor,
                                 double diffuseFactor)
{
    Azimuth = azimuth;
    Tilt = tilt;
    Covering = covering ? *covering : ENISO52010Covering();
    DiffuseFactor = diffuseFactor;
    Computable = true;
    auto sum = [&](int m1, int d1, int m2, int d2, const ENISO52010Covering *c, double g) {
        const std::optional<double> v = profit.SolarGain(azimuth, tilt, 3, m1, d1, m2, d2, c, g, diffuseFactor, options);
        // One missing sum marks the whole entry, though the other sums are still attempted.
        if (!v)
            Computable = false;
        return v.value_or(0.0);
    };
    if (options && options->Energetic.UserDefined) {
        // Both end days count, so 10 to 20 is 11 days and the division gives a daily mean,
        // comparable to the single 15th used otherwise.
        October = sum(10, 10, 10, 20, covering, skyFactor) / 11;
        June = sum(6, 10, 6, 20, covering, skyFactor) / 11;
    } else {
        October = sum(10, 15, 10, 15, covering, skyFactor);
        June = sum(6, 15, 6, 15, covering, skyFactor);
    }
    // The end date lies before the start date, which SolarGain takes as running into the next
    // year: 183 days.
    HeatingSeason = sum(10, 15, 4, 15, covering, skyFactor);
    // A sky factor of 1 also cancels the diffuse factor, since the diffuse share is then 1
    // whatever its value.
    HeatingSeasonUnshaded = sum(10, 15, 4, 15, nullptr, 1.0);
}

int EPBDSun::FindOrAdd(const TEnergyProfit &profit, const TProjektOptions *options, qint16 azimuth, qint16 tilt,
                       const ENISO52010Covering *covering, double skyFactor, double diffuseFactor)
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Matches(azimuth, tilt, covering, diffuseFactor))
            return int(i);
    EPBDSunByDirection entry;
    entry.Compute(profit, options, azimuth, tilt, covering, skyFactor, diffuseFactor);
    // Growing the vector may move the entries, hence an index and not a pointer.
    Entries.push_back(entry);
    return int(Entries.size() - 1);
}

bool EPBDSun::GetGains(int index, float area, float factor1, float factor2, float &october, float &heatingSeason,
                       float &june, float &heatingSeasonUnshaded) const
{
    // An index out of range, -1 included, throws here.
    const EPBDSunByDirection &e = Entries.at(size_t(index));
    if (!e.Computable) {
        october = heatingSeason = june = heatingSeasonUnshaded = 0;
        return false;
    }
    const double f = double(area) * factor1;
    october = float(e.October * f);
    heatingSeason = float(e.HeatingSeason * f);
    june = float(e.June * double(area) * factor2);
    heatingSeasonUnshaded = float(e.HeatingSeasonUnshaded * f);
    return true;
}
