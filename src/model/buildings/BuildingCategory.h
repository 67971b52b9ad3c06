#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <span>

// The energy-certificate class of a building and the checks of the building
// type's minimums. Plain calculations: the building passes its fields, and
// the values of the top building of its part chain, in.

// The class scale of a norm: the number of classes, the class limits in
// percent of the selected limit (class 0 upward, one value more than the
// classes use), and the language-key prefixes of the class names and
// descriptions (the latter empty under the 2023 rules).
int GetETCategoryCount(qint16 norm);
std::span<const float> GetETCategoryLimits(qint16 norm);
QString GetETCategoryIDPrefix(qint16 norm);
QString GetETCategoryTextIDPrefix(qint16 norm);

// The plain class of a ratio on the scale: the first class below the last
// whose limit is at least the ratio, else the last class.
int GetCategoryOfRatio(qint16 norm, float ratio);

// The values of the top building of a part chain (of the building itself
// when it has no parent or the chain could not be followed).
struct TopBuildingValues {
    float MER = 0;
    float CalculatedSpecificLoss = 0;
    float SpecificLossLimit = 0; // the third limit (near-zero level)
    float CalculatedPrimerEnergy = 0;
    float ExemptionLimit = 0;
    float Sus = 0;
    // Whether the chain was followed to its top.
    bool FromTopBuilding = false;
};

struct EnergyCategoryInput {
    qint16 Norm = 0;            // EPBDCalculationNorm
    qint16 CalculationLimit = 0; // EPBDCalculationLimit
    qint16 BuildingType = 0;
    float CalculatedPrimerEnergy = 0;
    float PrimerEnergyLimit = 0;
    float NeerNullPrimerEnergyLimit = 0;
    qint16 MERMode = 0;
    qint16 AAConditionsIsMet = 0;
    // What the sum of the primary energy lacks, one line each (a system left
    // out of it, a kind the building needs without a system); empty when
    // the sum is whole. A primary energy that lacks a part was not
    // calculated: it gets no class.
    QStringList SumGaps;
    TopBuildingValues Top;
};

// The class index, or -1 when the sum of the primary energy lacks a part
// (comment then gives the lines that say what) or the selected limit is not
// positive; ratio gets the primary energy in percent of that limit (one
// decimal), comment the reason of a lowered class.
int GetEnergyCategory(const EnergyCategoryInput &in, float &ratio, QString *comment = nullptr);
// The ratio to show for the class actually given.
float GetCategoryLimit(const EnergyCategoryInput &in, float x);
// False when the ratio lies less than 0.5 above the lower limit of its class.
bool IsOutsideCategoryBorderZone(qint16 norm, float x);
// The scale as text, with the class names of textOf (the current language
// when not given).
QString FormatCategoryScale(qint16 norm, const std::function<QString(const QString &key)> &textOf = {});

// The renewable-share requirement.
bool HasMERRequirement(qint16 norm, qint16 calculationLimit);
bool MeetsMERLimit(const EnergyCategoryInput &in, bool anyNorm, bool &fromTopBuilding);
float GetRenewableExemptionLimit(qint16 buildingType, float neerNullPrimerEnergyLimit);

// The default lighting factor of a building type (0 outside types 0 to 4).
float GetDefaultLightingFactor(qint16 buildingType, qint16 norm);
// Whether a ventilation system's air change in and out of the time of use
// reaches the building type's minimums; else false with the rates below
// their minimum in text.
bool CheckSystemLimit(qint16 norm, qint16 buildingType, float inUse, float outOfUse, QString &text);

// Follows a part chain from a parent id to its top building: parentOf gives
// the parent id (-1 for a top building) of a building id, or nothing when
// the building is not in the project. The result is the top building's id;
// nothing when a building of the chain is missing or the chain returns to a
// building already passed (cycle then tells so).
std::optional<qint32> WalkToTopBuilding(qint32 parentID, const std::function<std::optional<qint32>(qint32 id)> &parentOf,
                                        bool *cycle = nullptr);
