/*
 * Computes a day of solar load on one surface in three stages that share the hourly arrays. The
 * constructor fills the irradiance and incidence angles from the sun table, CalcISRG turns them
 * into the gain behind glazing, and CalcISRGReduction spreads that gain over the day with the
 * storage table in force. The stages must run in this order, since each reads what the one before
 * left. The options pointer is kept and read again during shading, so the options must outlive the
 * object's use and keep the same sun table.
 */
#include "SunPower.h"

#include "StorageReduction.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "climate/Covering.h"
#include "climate/SolarGeometry.h"
#include "climate/Sun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SunPowerPi = 3.141592653589793;
constexpr double SunPowerRad = SunPowerPi / 180.0;
constexpr double DiffuseTransmission = 0.8109;
// Hours with direct sun at or below this are treated as having none, both for shading and for
// transmission.
constexpr float DirectThreshold = 0.01f;
const QString SummerLoadFlag = QStringLiteral("SummerLoad");

// Entry j weighs the gain j hours after the hour computed, wrapping past midnight, so entry 23 is
// the hour just before. The weights add up to about 0.0015, so a constant gain produces almost no
// swing.
const std::array<float, 24> StorageWeightTable = {0.49125f, -0.0845f, -0.081f, -0.078f, -0.075f, -0.07f,
                                                  -0.066f,  -0.062f,  -0.057f, -0.055f, -0.049f, -0.044f,
                                                  -0.038f,  -0.032f,  -0.026f, -0.02f,  -0.011f, -0.002f,
                                                  0.008f,   0.01875f, 0.038f,  0.059f,  0.088f,  0.149f};

void LogHours(const QString &caption, const SunPower::Hours &values, double scale, int decimals)
{
    QString hours = QStringLiteral("T\t"), line = caption + QLatin1Char('\t');
    for (int h = 0; h < 24; ++h) {
        hours += QString::number(h) + QLatin1Char('\t');
        line += QString::number(values[h] * scale, 'f', decimals) + QLatin1Char('\t');
    }
    WriteDebugLog(hours, SummerLoadFlag);
    WriteDebugLog(line, SummerLoadFlag);
}

} // namespace

SunPower::PollutionFactors SunPower::GetPollutionFactors(qint16 pollution)
{
    switch (pollution) {
    case 0:
        return {1.0f, 1.0f};
    case 1:
        return {1.15f, 0.7f};
    case 2:
        return {1.3f, 0.4f};
    default:
        throw Exception(QStringLiteral("The air pollution index %1 is not one of 0, 1 and 2").arg(pollution));
    }
}

double SunPower::GlassAngleFactor(double t)
{
    // Fifth-degree polynomial in Horner form: about 0.886 at perpendicular incidence (t = 0) and
    // about 0.006 at grazing incidence (t = pi/2). An angle in degrees would give a meaningless
    // result.
    return ((((-0.37074 * t + 0.71445) * t - 0.49546) * t + 0.1023) * t - 0.01053) * t + 0.88604;
}

const std::array<float, 24> &SunPower::StorageWeights()
{
    return StorageWeightTable;
}

SunPower::SunRow SunPower::GetSunRow(int hour) const
{
    // Hours outside the day are clamped, not wrapped: 24 reads hour 23, not hour 0.
    const int h = hour < 0 ? 0 : hour > 23 ? 23 : hour;
    if (m_options && m_options->Meteorology.UserDefined != 0)
        return m_options->Meteorology.Sun[h];
    return TProjektOptions::StandardSunHours()[h];
}

void SunPower::GetSunPosition(int hour, float &azimuth, float &zenith) const
{
    const SunRow r = GetSunRow(hour);
    azimuth = r.Azimut;
    zenith = r.z;
}

SunPower::SunPower(qint16 compass, qint16 gradient, qint16 pollution, const TProjektOptions *options)
    : m_options(options), m_log(IsDebugFlagSet(SummerLoadFlag))
{
    // Refused before anything is computed: an index outside the factor table
    // has no meaning.
    const PollutionFactors factors = GetPollutionFactors(pollution);
    // f is the complement of the tilt, so s is the cosine of the tilt and c its sine: a gradient
    // of 30 gives s = 0.866 and c = 0.5.
    const double f = (90.0 - gradient) * SunPowerRad;
    const double s = std::sin(f), c = std::cos(f);
    for (int h = 0; h < 24; ++h) {
        const SunRow r = GetSunRow(h);
        // With the sun on or below the horizon the hour keeps its zeros, diffuse parts included.
        if (r.z >= 90)
            continue;
        // The difference is not brought into one turn: azimuth 10 with compass 350 gives -340
        // degrees. The cosines below don't mind, but dAzimuth carries that value.
        const double dA = (double(r.Azimut) - compass) * SunPowerRad;
        const double z = double(r.z) * SunPowerRad;
        const double a = (90.0 - double(r.z)) * SunPowerRad;
        // On a horizontal surface the incidence angle is the zenith angle, already known to be
        // below 90 degrees, so no test for sun behind the surface is needed.
        if (gradient == 0) {
            delta[h] = float(z);
            IDir[h] = float(r.Dir * std::cos(z));
            IDiff0[h] = r.Dif2;
            IDiffi[h] = float(r.Dif1 * std::cos(z));
        } else if (gradient == 90) {
            // With the sun behind the wall, d reaches pi/2 or more and only Dif0 remains; the
            // direct parts stay 0 and Dif3 is not added.
            const double d = std::acos(std::cos(dA) * std::cos(a));
            delta[h] = float(d);
            IDiff0[h] = r.Dif0;
            if (d < SunPowerPi / 2) {
                IDir[h] = float(r.Dir * std::cos(d));
                IDiffi[h] = float(r.Dif1 * std::cos(d));
                IDiff0[h] += r.Dif3;
            }
            dAzimuth[h] = float(dA);
            Zenith[h] = float(z);
        } else {
            // The general form agrees with the two cases above: gradient 0 gives k = sin(a),
            // gradient 90 gives cos(dA) * cos(a). Rounding can push the sum just past 1, where
            // acos would return NaN, hence the clamp.
            const double k = std::cos(dA) * c * std::cos(a) + std::sin(a) * s;
            delta[h] = float(std::acos(std::clamp(k, -1.0, 1.0)));
            // Blends the vertical and horizontal diffuse values by the tilt: at gradient 60, s is
            // 0.5, so half of Dif0 and half of Dif2, plus half of Dif3 when the sun is in front.
            IDiff0[h] = float(r.Dif0 * (1 - s) + r.Dif2 * s);
            if (k > 0) {
                IDir[h] = float(r.Dir * k);
                IDiffi[h] = float(r.Dif1 * k);
                IDiff0[h] += float(r.Dif3 * (1 - s));
            }
        }
    }
    for (int h = 0; h < 24; ++h) {
        IDir[h] *= factors.Direct;
        IDiff0[h] *= factors.Diffuse;
        IDiffi[h] *= factors.Diffuse;
    }
    if (m_log) {
        WriteDebugLog(QStringLiteral("SunPower Compass: %1 Degree: %2 Pollution: %3").arg(compass).arg(gradient).arg(pollution),
                      SummerLoadFlag);
        QString hours = QStringLiteral("T\t");
        for (int h = 0; h < 24; ++h)
            hours += QString::number(h) + QLatin1Char('\t');
        WriteDebugLog(hours, SummerLoadFlag);
        const auto line = [](const QString &caption, const Hours &values, double scale, int decimals) {
            QString text = caption + QLatin1Char('\t');
            for (float v : values)
                text += QString::number(v * scale, 'f', decimals) + QLatin1Char('\t');
            WriteDebugLog(text, SummerLoadFlag);
        };
        line(QStringLiteral("IDir"), IDir, 1, 1);
        line(QStringLiteral("IDiff0"), IDiff0, 1, 1);
        line(QStringLiteral("IDiffi"), IDiffi, 1, 1);
        line(QStringLiteral("delta"), delta, 1 / SunPowerRad, 0);
    }
}

void SunPower::CalcISRG(const ENISO52010Plane &plane, const ENISO52010Covering *covering, float diffuseFactor)
{
    // Shading scales IDir and IDiffi in place, so each further call with a covering applies the
    // factor again; use a fresh object for another covering.
    if (covering && covering->Flags != 0) {
        for (int h = 0; h < 24; ++h) {
            if (IDir[h] <= DirectThreshold)
                continue;
            const SunRow r = GetSunRow(h);
            // The covering counts its azimuth from south with east positive: 180 becomes 0, 90
            // becomes 90 and 270 becomes -90.
            const ENISO52010Hour hour(180.0f - r.Azimut, r.z);
            const float factor = covering->GetShadingFactor(plane, hour);
            IDir[h] *= factor;
            IDiffi[h] *= factor;
        }
    }
    for (int h = 0; h < 24; ++h) {
        // The diffuse part has no single angle and gets a fixed transmission. IDiffi follows the
        // sun's direction, so it goes through the angle factor with the direct part.
        double g = double(IDiff0[h]) * DiffuseTransmission * diffuseFactor;
        if (IDir[h] > DirectThreshold)
            g += (double(IDir[h]) + IDiffi[h]) * GlassAngleFactor(delta[h]);
        ISRG[h] = float(g);
    }
    if (m_log) {
        WriteDebugLog(QStringLiteral("CalcISRG"), SummerLoadFlag);
        LogHours(QStringLiteral("ISRG"), ISRG, 1, 1);
    }
}

void SunPower::CalcISRGReduction(int index)
{
    if (index < 0 || index > 3)
        throw Exception(QStringLiteral("The storage reduction row %1 is not one of 0 to 3").arg(index));
    const StorageReductionRow &row = CurrentStorageReduction()[index];
    // A second call gives the same result, not twice the load.
    ISRGbyZ.fill(0);
    double sum = 0;
    for (float v : ISRG)
        sum += v;
    int zeroAfterNoon = 0;
    for (int h = 0; h < 24; ++h) {
        // Zero hours before noon are skipped and stay 0, while the first two zero hours after 12
        // still get a load. With gain until hour 18, hours 19 and 20 are computed and 21 onwards
        // are not.
        if (ISRG[h] <= 0) {
            if (h > 12)
                ++zeroAfterNoon;
            if (h < 12 || zeroAfterNoon > 2)
                continue;
        }
        double v = ISRGbyZ[h];
        // The modulo treats the day as repeating: for h = 22, j = 3 reads hour 1.
        for (int j = 0; j < 24; ++j)
            v += double(ISRG[(h + j) % 24]) * StorageWeightTable[j];
        // c1 must scale the weighted sum before the other terms join. A constant gain of 100 gives
        // 0.15 * c1 + 100 * c2 + 2400 * c3.
        v = row.c1 * v;
        v += double(ISRG[h]) * row.c2;
        v += sum * row.c3;
        ISRGbyZ[h] = float(v);
    }
    if (m_log) {
        WriteDebugLog(QStringLiteral("CalcISRGReduction Index: %1").arg(index), SummerLoadFlag);
        LogHours(QStringLiteral("ISRGbyZ"), ISRGbyZ, 1, 1);
    }
}

TSun ProjectSun(const TProjektOptions *options)
{
    // Without options, or with the standard climate, TSun's default construction decides the
    // latitude.
    if (options && options->Energetic.UserDefined != 0)
        return TSun(options->Energetic.Latitude);
    return TSun();
}
