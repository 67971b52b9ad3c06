#pragma once

#include "storage/ProjektOptions.h"

#include <QtGlobal>

#include <array>

class ENISO52010Covering;
class ENISO52010Plane;
class TSun;

// The hourly sun of the summer design day on one surface of a room: direct
// and diffuse irradiance from the surface's compass (degrees from north
// through east) and gradient (0 horizontal, 90 vertical), the solar gain
// through glazing (ISRG) and that gain after the storage of the room
// (ISRGbyZ). The hours come from the project's summer sun table when the
// user defined one, else from the standard's table.
class SunPower {
public:
    using Hours = std::array<float, 24>;
    using SunRow = TProjektOptions::SunHour;

    // Air pollution factors of the index 0-2 (the room's Pollution).
    struct PollutionFactors {
        float Direct = 1;
        float Diffuse = 1;
    };

    Hours IDir{};
    Hours IDiff0{};
    Hours IDiffi{};
    Hours ISRG{};
    Hours ISRGbyZ{};
    Hours delta{};    // angle of incidence, radians
    Hours dAzimuth{}; // sun azimuth minus compass, radians; vertical surfaces only
    Hours Zenith{};   // radians; vertical surfaces only

    // Throws Exception for a pollution index outside 0-2. options may be null
    // (the standard's table).
    SunPower(qint16 compass, qint16 gradient, qint16 pollution, const TProjektOptions *options = nullptr);

    static bool IsValidPollution(qint16 pollution) { return pollution >= 0 && pollution <= 2; }
    static PollutionFactors GetPollutionFactors(qint16 pollution);
    // Transmission of glazing at incidence angle t (radians).
    static double GlassAngleFactor(double t);

    // Shades the direct parts with the covering (when it holds an element)
    // and fills ISRG; diffuseFactor is the boundary's sky factor.
    void CalcISRG(const ENISO52010Plane &plane, const ENISO52010Covering *covering, float diffuseFactor);
    // Fills ISRGbyZ from ISRG with row index (0-3) of the storage reduction
    // table in force; throws Exception for another index.
    void CalcISRGReduction(int index);

    SunRow GetSunRow(int hour) const;
    void GetSunPosition(int hour, float &azimuth, float &zenith) const;
    static bool SettingsEqual(const SunRow &a, const SunRow &b) { return a == b; }

    static const std::array<float, 24> &StorageWeights();

private:
    const TProjektOptions *m_options = nullptr;
    bool m_log = false;
};

// The sun at the project's site: latitude 47.43, or the energetic climate's
// own latitude when the user defined it.
TSun ProjectSun(const TProjektOptions *options);
