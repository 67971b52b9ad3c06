/*
 * Places a building's primary energy on the class scale of its norm and lowers good classes whose
 * extra conditions fail. Norm thresholds pick the scale table, the class count and the primary
 * energy limit; GetEnergyCategory turns energy into a percentage of that limit, looks up the class
 * and then applies the heat-loss, renewable-share and AA tests. GetCategoryLimit repeats those
 * tests to find the percentage to show, so the two must change together. The functions keep no
 * state between calls; the rest format the scale, check ventilation minimums and follow parent ids
 * to a top building.
 */
#include "BuildingCategory.h"

#include "BuildingTypeDefaults.h"
#include "core/FloatFormat.h"

#include "core/Languages.h"

#include <cmath>
#include <set>

namespace {

// The last entry of each table is neither compared nor printed, because the last class has no
// upper bound.
constexpr float CategoryLimits2006[] = {55, 75, 95, 100, 120, 150, 190, 250, 340, 480};
constexpr float CategoryLimits2016[] = {40, 60, 80, 100, 130, 160, 200, 250, 310, 400, 500, 650};
// With a first limit of 0, class 0 takes only ratios of 0 or less.
constexpr float CategoryLimits2023[] = {0, 50, 90, 100, 130, 160, 200, 250, 310, 390, 500, 0};

QString CategoryComment(int n)
{
    return Languages().TextOrKey(QStringLiteral("IDS_CATEGORYCOMMENT+%1").arg(n));
}

float SelectedLimit(const EnergyCategoryInput &in)
{
    return in.Norm < 5 ? in.PrimerEnergyLimit : in.NeerNullPrimerEnergyLimit;
}

// Under the 2023 rules the third heat-loss limit is 0, so any positive q
// lies above it: such a building never stays in the best four classes.
bool AboveSpecificLossLimit(const EnergyCategoryInput &in)
{
    return (in.MERMode == 0 || in.MERMode == 1) && in.Top.CalculatedSpecificLoss > in.Top.SpecificLossLimit;
}

QString PlainNumber(float v)
{
    return DisplayNumber(double(v), 10);
}

} // namespace

int GetETCategoryCount(qint16 norm)
{
    // Must split the norms at the same value as GetETCategoryLimits: the count bounds the indexes
    // used on that table.
    return norm < 5 ? 10 : 12;
}

std::span<const float> GetETCategoryLimits(qint16 norm)
{
    if (norm < 5)
        return CategoryLimits2006;
    if (norm < 8)
        return CategoryLimits2016;
    return CategoryLimits2023;
}

QString GetETCategoryIDPrefix(qint16 norm)
{
    return norm < 5 ? QStringLiteral("ID_ETCATEGORY2006+")
                    : norm < 8 ? QStringLiteral("ID_ETCATEGORY2016+") : QStringLiteral("ID_ETCATEGORY2023+");
}

QString GetETCategoryTextIDPrefix(qint16 norm)
{
    return norm < 5 ? QStringLiteral("ID_ETCATEGORYTEXT2006+")
                    : norm < 8 ? QStringLiteral("ID_ETCATEGORYTEXT2016+") : QString();
}

int GetCategoryOfRatio(qint16 norm, float ratio)
{
    const int n = GetETCategoryCount(norm);
    const std::span<const float> limits = GetETCategoryLimits(norm);
    // Upper limits are inclusive: under norm 5 a ratio of 100 is class 3, and 100.1 is class 4.
    for (int i = 0; i < n - 1; ++i)
        if (limits[size_t(i)] >= ratio)
            return i;
    return n - 1;
}

bool HasMERRequirement(qint16 norm, qint16 calculationLimit)
{
    return norm >= 5 && calculationLimit >= 2;
}

// With anyNorm false, only norms 5 to 7 with a CalculationLimit of at least 2 are tested; others
// pass at once. GetEnergyCategory passes true to skip that gate.
bool MeetsMERLimit(const EnergyCategoryInput &in, bool anyNorm, bool &fromTopBuilding)
{
    fromTopBuilding = false;
    const bool uses2023Limits = in.Norm >= 5 && in.Norm <= 7 && in.CalculationLimit >= 2;
    if (!anyNorm && !uses2023Limits)
        return true;
    // Modes 3 and 2 settle the result without the Top values, so fromTopBuilding stays false for
    // them.
    if (in.MERMode == 3)
        return false;
    if (in.MERMode == 2)
        return true;
    fromTopBuilding = in.Top.FromTopBuilding;
    if (in.Norm >= 7 && in.Top.CalculatedPrimerEnergy <= in.Top.ExemptionLimit)
        return true;
    if (in.Top.MER >= 25.0f)
        return true;
    // Only type 127 has a second chance, through Sus.
    if (in.BuildingType != 127)
        return false;
    return in.Top.Sus >= 25.0f;
}

int GetEnergyCategory(const EnergyCategoryInput &in, float &ratio, QString *comment)
{
    // Reset first, so that the returns of -1 leave a ratio of 0 and no stale comment.
    ratio = 0;
    if (comment)
        comment->clear();
    // A primary energy that lacks a system's part, or that of a kind the
    // building needs, is not the building's: no class is made of it.
    if (!in.SumGaps.isEmpty()) {
        if (comment)
            *comment = in.SumGaps.join(QLatin1Char('\n'));
        return -1;
    }
    const float limit = SelectedLimit(in);
    if (limit <= 0)
        return -1;
    // Rounds to one decimal before the lookup, so class and shown ratio agree: 152.34 against a
    // limit of 200 gives 76.2, class 2 under norm 5.
    ratio = float(std::floor(double(in.CalculatedPrimerEnergy) / double(limit) * 1000.0 + 0.5) / 10.0);
    const int c = GetCategoryOfRatio(in.Norm, ratio);
    if (in.Norm >= 5) {
        // Tested before the AA condition because it lowers further, to class 4; in the reverse
        // order a building failing both would get class 3.
        if (c <= 3) {
            if (AboveSpecificLossLimit(in)) {
                if (comment)
                    *comment = CategoryComment(0);
                return 4;
            }
            bool fromTop = false;
            if (!MeetsMERLimit(in, true, fromTop)) {
                if (comment)
                    *comment = CategoryComment(fromTop ? 1 : 2);
                return 4;
            }
        }
        if (c <= 2 && in.AAConditionsIsMet == 0) {
            if (comment)
                *comment = CategoryComment(3);
            return 3;
        }
    }
    return c;
}

// For a lowered class this gives the class's lower border instead of x. Under norm 5, a ratio of
// 76.2 lowered to class 3 by the AA condition shows as 80.
float GetCategoryLimit(const EnergyCategoryInput &in, float x)
{
    const int c = GetCategoryOfRatio(in.Norm, x);
    if (in.Norm <= 4)
        return x;
    const std::span<const float> limits = GetETCategoryLimits(in.Norm);
    bool fromTop = false;
    if (c <= 3 && (AboveSpecificLossLimit(in) || !MeetsMERLimit(in, true, fromTop)))
        return limits[3];
    if (c <= 2 && in.AAConditionsIsMet == 0)
        return limits[2];
    return x;
}

bool IsOutsideCategoryBorderZone(qint16 norm, float x)
{
    const int i = GetCategoryOfRatio(norm, x);
    // Class 0 has no lower limit to be near. Under norm 5, 80.3 is class 3 and only 0.3 above 80,
    // so the result is false.
    if (i > 0 && x - GetETCategoryLimits(norm)[size_t(i - 1)] < 0.5f)
        return false;
    return true;
}

QString FormatCategoryScale(qint16 norm, const std::function<QString(const QString &key)> &textOf)
{
    const QString prefix = GetETCategoryIDPrefix(norm);
    const auto name = [&](int i) {
        const QString key = prefix + QString::number(i);
        return textOf ? textOf(key) : Languages().TextOrKey(key);
    };
    const int n = GetETCategoryCount(norm);
    const std::span<const float> limits = GetETCategoryLimits(norm);
    QString text = name(0) + QStringLiteral(" <= ") + PlainNumber(limits[0]) + QStringLiteral(" %\n");
    for (int i = 1; i <= n - 2; ++i)
        text += PlainNumber(limits[size_t(i - 1)]) + QStringLiteral(" % <") + name(i) + QStringLiteral(" <= ") +
                PlainNumber(limits[size_t(i)]) + QStringLiteral(" %\n");
    // The open last class gets a lower limit only, and no line break after it.
    text += PlainNumber(limits[size_t(n - 2)]) + QStringLiteral(" % < ") + name(n - 1);
    return text;
}

float GetRenewableExemptionLimit(qint16 buildingType, float neerNullPrimerEnergyLimit)
{
    switch (buildingType) {
    case 127:
        return 0.76f * neerNullPrimerEnergyLimit;
    case 0:
        return 76;
    case 1:
    case 3:
        // Moves one for one with the given limit: 100 gives 78.
        return 68 + neerNullPrimerEnergyLimit - 90;
    case 2:
    case 4:
        return 65;
    default:
        return 0;
    }
}

float GetDefaultLightingFactor(qint16 buildingType, qint16 norm)
{
    const std::optional<BuildingTypeDefaultsRow> row = GetBuildingTypeDefaults(buildingType, norm);
    return row ? (*row)[DefaultLightingFactor] : 0.0f;
}

bool CheckSystemLimit(qint16 norm, qint16 buildingType, float inUse, float outOfUse, QString &text)
{
    if (norm >= 8)
        return true;
    text.clear();
    if (buildingType >= 5)
        return true;
    const std::optional<BuildingTypeDefaultsRow> row = GetBuildingTypeDefaults(buildingType, norm);
    if (!row)
        return true;
    const auto g = [](float v) { return DisplayNumber(double(v), 5); };
    // The 0.001 tolerance keeps tiny rounding differences from failing a rate: 0.4995 passes a
    // minimum of 0.5, 0.498 does not.
    if (inUse + 0.001f < (*row)[MinAirChangeInUse])
        text += g(inUse) + QStringLiteral(" < ") + g((*row)[MinAirChangeInUse]);
    if (outOfUse + 0.001f < (*row)[MinAirChangeOutOfUse]) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += g(outOfUse) + QStringLiteral(" < ") + g((*row)[MinAirChangeOutOfUse]);
    }
    // The text doubles as the verdict, so anything added to it makes the check fail.
    return text.isEmpty();
}

std::optional<qint32> WalkToTopBuilding(qint32 parentID, const std::function<std::optional<qint32>(qint32 id)> &parentOf,
                                        bool *cycle)
{
    if (cycle)
        *cycle = false;
    std::set<qint32> passed;
    qint32 current = parentID;
    while (current != -1) {
        // Stops endless walks: from 5 with parents 5 to 7 and 7 to 5, the second 5 is refused and
        // cycle becomes true.
        if (!passed.insert(current).second) {
            if (cycle)
                *cycle = true;
            return std::nullopt;
        }
        const std::optional<qint32> parent = parentOf(current);
        if (!parent)
            return std::nullopt;
        if (*parent == -1)
            return current;
        current = *parent;
    }
    // Reached when parentID itself is -1: there is no chain, and cycle stays false.
    return std::nullopt;
}
