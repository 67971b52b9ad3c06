#include "BuildingTypeDefaults.h"

namespace {

// Columns: air change, minimum air change in and out of use, internal gain,
// reduce factor, hot water, lighting, lighting factor. The two versions
// differ in column 6 only.
constexpr std::array<BuildingTypeDefaultsRow, 5> TypeDefaultsBeforeNorm2{{
    {0.5f, 0.5f, 0.5f, 5.0f, 0.9f, 30.0f, 0.0f, 0.0f},
    {0.8f, 2.0f, 0.3f, 7.0f, 0.8f, 9.0f, 22.0f, 0.7f},
    {0.9f, 2.5f, 0.3f, 9.0f, 0.8f, 7.0f, 12.0f, 0.6f},
    {0.8f, 2.0f, 0.3f, 7.0f, 0.8f, 9.0f, 22.0f, 0.7f},
    {0.9f, 2.5f, 0.3f, 9.0f, 0.8f, 7.0f, 12.0f, 0.6f},
}};

constexpr std::array<BuildingTypeDefaultsRow, 5> TypeDefaultsFromNorm2{{
    {0.5f, 0.5f, 0.5f, 5.0f, 0.9f, 30.0f, 0.0f, 0.0f},
    {0.8f, 2.0f, 0.3f, 7.0f, 0.8f, 9.0f, 11.0f, 0.7f},
    {0.9f, 2.5f, 0.3f, 9.0f, 0.8f, 7.0f, 6.0f, 0.6f},
    {0.8f, 2.0f, 0.3f, 7.0f, 0.8f, 9.0f, 11.0f, 0.7f},
    {0.9f, 2.5f, 0.3f, 9.0f, 0.8f, 7.0f, 6.0f, 0.6f},
}};

} // namespace

std::optional<BuildingTypeDefaultsRow> GetBuildingTypeDefaults(qint16 type, qint16 norm)
{
    if (type < 0 || type > 4)
        return std::nullopt;
    return norm < 2 ? TypeDefaultsBeforeNorm2[size_t(type)] : TypeDefaultsFromNorm2[size_t(type)];
}
