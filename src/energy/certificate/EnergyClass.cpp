/*
 * Grades a requirement ratio against a table of ascending upper bounds, and derives a unit's
 * heat-loss and primary-energy limits from its surface-to-volume ratio. A class index is a
 * position in that table, so lookup, label and bound stay in step.
 */
#include "EnergyClass.h"

#include <array>

namespace {

struct EnergyClassRow {
    const char *Label;
    float Bound;
};

constexpr std::array<EnergyClassRow, EnergyClassCount> EnergyClassTable{{
    {"A+++", 0.0f},
    {"A++", 0.5f},
    {"A+", 0.9f},
    {"A", 1.0f},
    {"B", 1.3f},
    {"C", 1.6f},
    {"D", 2.0f},
    {"E", 2.5f},
    {"F", 3.1f},
    {"G", 3.9f},
    {"H", 5.0f},
    {"I", 100.0f},
}};

} // namespace

int GetEnergyClassIndex(float ratio)
{
    int i = 0;
    // Needs the bounds in ascending order. A ratio equal to a bound stays in that class: 1.0 gives
    // index 3 ("A"), 1.01 gives 4 ("B"). Stopping at the last row keeps ratios above 100 in "I".
    while (i < EnergyClassCount - 1 && ratio > EnergyClassTable[size_t(i)].Bound)
        ++i;
    return i;
}

QString GetEnergyClassText(float ratio)
{
    return EnergyClassLabel(GetEnergyClassIndex(ratio));
}

QString EnergyClassLabel(int index)
{
    if (index < 0 || index >= EnergyClassCount)
        return {};
    return QString::fromLatin1(EnergyClassTable[size_t(index)].Label);
}

float EnergyClassBound(int index)
{
    if (index < 0 || index >= EnergyClassCount)
        return 0;
    return EnergyClassTable[size_t(index)].Bound;
}

float SpecificLossLimitFor(float aperV, int set)
{
    struct Line {
        float Low, Slope, Offset, High;
    };
    constexpr Line sets[2] = {{0.14f, 0.23f, 0.071f, 0.37f}, {0.18f, 0.34f, 0.078f, 0.52f}};
    if (set != 1 && set != 2)
        return 0;
    const Line &l = sets[set - 1];
    if (aperV <= 0.3f)
        return l.Low;
    if (aperV >= 1.3f)
        return l.High;
    // Joins the flat ends without a step: for set 1, 0.23 * 0.3 + 0.071 = 0.14.
    return l.Slope * aperV + l.Offset;
}

float ResidentialPrimaryLimit(float aperV)
{
    if (aperV <= 0.3f)
        return 110;
    if (aperV >= 1.3f)
        return 150;
    return 40 * aperV + 98;
}
