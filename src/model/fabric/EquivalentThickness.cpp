/*
 * Models the tapered layer by two resistances, r0 where it is thinnest (with the rest of the
 * structure) and r1 for the taper on top of that, and puts them into a logarithmic mean chosen by
 * type. The mean rt is a total resistance, so the rest is taken off again before it becomes
 * centimetres.
 */
#include "EquivalentThickness.h"

#include <cmath>

std::optional<float> CalcEquivalentThickness(qint16 type, float d0, float d1, float d2, float restResistance,
                                             float lambda)
{
    if (type < 1 || type > 5)
        return 0.0f;
    if (!(lambda > 0.0f))
        return std::nullopt;
    const double l = lambda;
    const double r0 = float(double(d1) / 100.0 / l + double(restResistance));
    const double r1 = float((double(d0) - double(d1)) / 100.0 / l);
    // The negated test also turns away NaN. With D 10, d 5, lambda 0.04 and a rest of 0.25, r0 is
    // 1.5 and r1 1.25, so type 1 gives rt 2.062 and about 7.25 cm.
    if (!(r0 > 0 && r1 > 0))
        return std::nullopt;
    const double ln1 = std::log(1.0 + r1 / r0);
    double rt = 0;
    switch (type) {
    case 1:
        rt = r1 / ln1;
        break;
    case 2:
    case 3: {
        const double q = 1.0 - (r0 / r1) * ln1;
        if (!(q > 0))
            return std::nullopt;
        rt = (r1 / 2.0) / q;
        break;
    }
    case 4: {
        const double q = (1.0 + r0 / r1) * ln1 - 1.0;
        if (!(q > 0))
            return std::nullopt;
        rt = (r1 / 2.0) / q;
        break;
    }
    case 5: {
        const double r2 = float((double(d2) - double(d1)) / 100.0 / l);
        if (!(r2 > 0 && r2 < r1))
            return std::nullopt;
        const double q = r0 * r2 * ln1 - r0 * r1 * std::log(1.0 + r2 / r0) + r1 * r2 * std::log((r0 + r1) / (r0 + r2));
        if (!(q > 0))
            return std::nullopt;
        rt = r1 * r2 * (r1 - r2) / 2.0 / q;
        break;
    }
    }
    rt = float(rt);
    const float thickness = float((rt - double(restResistance)) * 100.0 * l);
    if (!std::isfinite(thickness))
        return std::nullopt;
    return thickness;
}
