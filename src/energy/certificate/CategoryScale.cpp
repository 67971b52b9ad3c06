/*
 * Supplies the class limits, colours and text keys for energy certificates and works out where a
 * value falls on such a scale. The norm number picks the tables; the overloads taking project
 * options just read that number and pass it on. GetCategoryOfValue finds the class, and
 * GetCategoryMarker then places the value inside that class's bar. The colour spans and the zone
 * scale's limits point at static tables here, so copies of a scale stay valid.
 */
#include "CategoryScale.h"

#include "model/buildings/BuildingCategory.h"
#include "storage/ProjektOptions.h"

#include <algorithm>

namespace {

// Red sits in the lowest byte: ScaleRgb(16, 112, 48) gives 0x307010.
constexpr quint32 ScaleRgb(quint32 r, quint32 g, quint32 b)
{
    return r | (g << 8) | (b << 16);
}

constexpr quint32 ScaleColors2006[] = {
    ScaleRgb(160, 208, 208), ScaleRgb(80, 160, 208), ScaleRgb(32, 160, 128), ScaleRgb(0, 160, 0),
    ScaleRgb(176, 192, 48),  ScaleRgb(240, 192, 48), ScaleRgb(240, 128, 96), ScaleRgb(224, 80, 80),
    ScaleRgb(144, 96, 64),   ScaleRgb(64, 64, 64)};
constexpr quint32 ScaleColors2016[] = {
    ScaleRgb(16, 112, 48),  ScaleRgb(0, 144, 64),   ScaleRgb(16, 176, 80),  ScaleRgb(32, 176, 64),
    ScaleRgb(160, 208, 64), ScaleRgb(224, 224, 80), ScaleRgb(255, 208, 64), ScaleRgb(240, 128, 48),
    ScaleRgb(240, 64, 32),  ScaleRgb(176, 32, 32),  ScaleRgb(112, 16, 16),  ScaleRgb(0, 0, 0)};
// The 2023 scale has the 2016 colours in a table of its own.
constexpr quint32 ScaleColors2023[] = {
    ScaleRgb(16, 112, 48),  ScaleRgb(0, 144, 64),   ScaleRgb(16, 176, 80),  ScaleRgb(32, 176, 64),
    ScaleRgb(160, 208, 64), ScaleRgb(224, 224, 80), ScaleRgb(255, 208, 64), ScaleRgb(240, 128, 48),
    ScaleRgb(240, 64, 32),  ScaleRgb(176, 32, 32),  ScaleRgb(112, 16, 16),  ScaleRgb(0, 0, 0)};
// Runs parallel to ZoneScaleColors, and GetZoneCategoryScale states the length 12 by hand, so a
// class added here needs a change in all three places.
constexpr float ZoneScaleLimits[] = {0, 50, 90, 100, 130, 160, 200, 250, 310, 390, 500, 800};
constexpr quint32 ZoneScaleColors[] = {
    ScaleRgb(0, 112, 62),   ScaleRgb(0, 151, 78),   ScaleRgb(41, 170, 88),  ScaleRgb(41, 170, 88),
    ScaleRgb(192, 204, 71), ScaleRgb(228, 211, 29), ScaleRgb(252, 193, 55), ScaleRgb(241, 135, 67),
    ScaleRgb(232, 61, 50),  ScaleRgb(181, 42, 42),  ScaleRgb(112, 21, 19),  ScaleRgb(8, 8, 7)};

qint16 ScaleNorm(const TProjektOptions &options)
{
    return options.Energetic.EPBDCalculationNorm;
}

} // namespace

std::span<const quint32> GetETCategoryColors(qint16 norm)
{
    if (norm < 5)
        return ScaleColors2006;
    if (norm < 8)
        return ScaleColors2016;
    return ScaleColors2023;
}

TCategoryScale GetETCategoryScale(qint16 norm)
{
    TCategoryScale scale;
    scale.Count = GetETCategoryCount(norm);
    scale.Limits = GetETCategoryLimits(norm);
    scale.Colors = GetETCategoryColors(norm);
    scale.IDPrefix = GetETCategoryIDPrefix(norm);
    scale.TextIDPrefix = GetETCategoryTextIDPrefix(norm);
    return scale;
}

TCategoryScale GetZoneCategoryScale()
{
    TCategoryScale scale;
    scale.Count = 12;
    scale.Limits = ZoneScaleLimits;
    scale.Colors = ZoneScaleColors;
    scale.IDPrefix = QStringLiteral("ID_ETCATEGORY2023+");
    return scale;
}

// From norm 8 on the zone scale's own colours are replaced by the 2023 table, and TextIDPrefix
// stays empty because GetZoneCategoryScale does not set it.
TCategoryScale GetDrawingCategoryScale(qint16 norm)
{
    if (norm < 8)
        return GetETCategoryScale(norm);
    TCategoryScale scale = GetZoneCategoryScale();
    scale.Colors = ScaleColors2023;
    return scale;
}

int GetETCategoryCount(const TProjektOptions &options)
{
    return GetETCategoryCount(ScaleNorm(options));
}

std::span<const float> GetETCategoryLimits(const TProjektOptions &options)
{
    return GetETCategoryLimits(ScaleNorm(options));
}

std::span<const quint32> GetETCategoryColors(const TProjektOptions &options)
{
    return GetETCategoryColors(ScaleNorm(options));
}

QString GetETCategoryIDPrefix(const TProjektOptions &options)
{
    return GetETCategoryIDPrefix(ScaleNorm(options));
}

QString GetETCategoryTextIDPrefix(const TProjektOptions &options)
{
    return GetETCategoryTextIDPrefix(ScaleNorm(options));
}

// On the zone scale 130 gives class 4, whose limit is exactly 130, while 131 gives class 5. The
// loop stops at the last class, so 900 gives class 11 although its limit is 800.
int GetCategoryOfValue(const TCategoryScale &scale, float value)
{
    int i = 0;
    while (i < scale.Count - 1 && scale.Limits[size_t(i)] < value)
        ++i;
    return i;
}

std::optional<TCategoryMarker> GetCategoryMarker(const TCategoryScale &scale, int category, float value)
{
    // The last test turns away a scale with more classes than limits, which would be read past its
    // end below.
    if (category < 0 || category >= scale.Count || size_t(scale.Count) > scale.Limits.size())
        return std::nullopt;
    const float lower = category == 0 ? 0.0f : scale.Limits[size_t(category - 1)];
    const float upper = scale.Limits[size_t(category)];
    TCategoryMarker marker;
    marker.Class = category;
    // On the zone scale, 145 in class 5 lies between 130 and 160 and gives 15 / 30 = 0.5. The
    // clamp keeps a value outside the bar at its edge: 900 in the last class, 500 to 800, gives 1.
    marker.Fraction = upper > lower ? std::clamp((value - lower) / (upper - lower), 0.0f, 1.0f) : 0.0f;
    return marker;
}
