/*
 * Turns a climate year's hourly results for one plane into three shaded irradiation figures. The
 * plane and, where any shading is active, the covering are looked up as indices; the yearly result
 * is taken for that pair, and the hourly diffuse shares are then added up per month to correct the
 * monthly sums.
 */
#include "BoundaryIrradiance.h"

#include "climate/ENISO52010.h"
#include "model/rooms/Boundary.h"

#include <algorithm>
#include <array>

namespace {

bool HoldsAnyCovering(const Boundary &boundary)
{
    if (boundary.HasCovering())
        return true;
    return std::any_of(boundary.Sides.begin(), boundary.Sides.end(),
                       [](const CoveringSide &side) { return CoveringSides::IsActive(side); });
}

} // namespace

bool CalcBoundaryShading(ENISO52010 &sun, const Boundary &boundary, float &winter, float &annual, float &summer)
{
    if (!sun.HasHourlyData())
        return false;
    const qint16 plane = sun.GetPlaneIndex(boundary.Compass, boundary.Gradient);
    if (plane < 0)
        return false;
    qint16 covering = -1;
    if (HoldsAnyCovering(boundary)) {
        const ENISO52010Covering description(boundary.GetCoveringSource());
        covering = sun.GetCoveringIndex(description);
    }
    const ENISO52010YearResult result = sun.GetPlaneIrradiation(plane, covering, nullptr);
    if (!result.Computable)
        return false;
    // The hourly sums count the diffuse part unshaded; the shading's diffuse
    // factor takes its share off month by month.
    std::array<double, 12> diffuse{};
    const std::vector<ENISO52010PlaneResult> &hours = sun.PlaneHours(plane);
    // k runs on through the whole year while h restarts each day, so the hourly results must lie
    // in the order of the days.
    size_t k = 0;
    for (const ENISO52010Day &day : sun.Days) {
        for (size_t h = 0; h < day.Hours.size() && k < hours.size(); ++h, ++k) {
            const ENISO52010PlaneResult &r = hours[k];
            if (r.PlaneIndex == plane && day.Month >= 0 && day.Month < 12)
                diffuse[size_t(day.Month)] += r.Diffuse;
        }
    }
    // With IDiffFactor 0.3 the lost share is 0.7: a month of 1000 holding 400 diffuse keeps 1000 -
    // 0.7 * 400 = 720.
    const double lost = 1.0 - std::clamp(double(boundary.IDiffFactor), 0.0, 1.0);
    std::array<double, 12> month{};
    double year = 0;
    for (size_t m = 0; m < 12; ++m) {
        month[m] = std::max(0.0, double(result.Series1[m]) - lost * diffuse[m]);
        year += month[m];
    }
    winter = float(month[0] / 31.0);
    annual = float(year);
    summer = float(month[6] / 31.0);
    return true;
}
