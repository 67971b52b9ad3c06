#include "ClimateOrigin.h"

#include "ClimateContext.h"
#include "ENISO52010.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"

#include <cmath>
#include <iterator>

bool IsHungarianSite(const ENISO52010Site &site)
{
    // The country's outline to a few kilometres (longitude, latitude): enough
    // to tell a Hungarian year from one of Vienna, Bratislava or Zagreb.
    static constexpr float outline[][2] = {
        {16.11f, 46.87f}, {16.50f, 47.45f}, {16.70f, 47.75f}, {17.10f, 48.00f}, {17.80f, 47.75f},
        {18.80f, 47.82f}, {18.90f, 48.10f}, {20.00f, 48.20f}, {20.80f, 48.58f}, {22.10f, 48.40f},
        {22.90f, 48.00f}, {22.00f, 47.40f}, {21.20f, 46.30f}, {20.30f, 46.10f}, {18.80f, 45.90f},
        {17.60f, 45.80f}, {16.60f, 46.47f},
    };
    constexpr int n = int(std::size(outline));
    const float x = site.Longitude;
    const float y = site.Latitude;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = outline[i][0], yi = outline[i][1];
        const float xj = outline[j][0], yj = outline[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

QString ClimateOriginNote(const ENISO52010 &climate)
{
    if (!climate.HasHourlyData() || IsHungarianSite(climate.Site))
        return {};
    // The name belongs to the year the build ships (resources/climate); a
    // year put in its place is told by its site alone.
    const bool builtin = std::fabs(climate.Site.Latitude - 52.496f) < 0.01f
                         && std::fabs(climate.Site.Longitude - 13.414f) < 0.01f;
    const QString name = Languages().TextOrKey(builtin ? QStringLiteral("IDS_BUILTINCLIMATENAME")
                                                       : QStringLiteral("IDS_CLIMATESITEUNNAMED"));
    return Languages()
        .TextOrKey(QStringLiteral("IDS_CLIMATEORIGINNOTE"))
        .arg(name,
             DisplayFixed(double(climate.Site.Latitude), 2), DisplayFixed(double(climate.Site.Longitude), 2));
}

QString BuiltinClimateOriginNote()
{
    // Nothing is loaded for the note alone: without an installed year there
    // is nothing to tell.
    ClimateContext &climate = ProgramClimate();
    if (climate.ArchiveFile.isEmpty())
        return {};
    return ClimateOriginNote(climate.Sun());
}
