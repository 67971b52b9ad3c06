#pragma once

#include "HydraulicCalc.h"

#include <QString>

#include <vector>

// A smaller pipe size the optimiser may give an element, with the increase
// of the element's pressure loss that it causes.
struct SizeCandidate {
    QString Size;
    float PressureIncrease = 0;
};

// What the optimiser collects for one element.
class SizeCandidates {
public:
    void AddCandidate(const QString &size, float pressureIncrease) { Items.push_back({size, pressureIncrease}); }
    std::vector<SizeCandidate> Items;
};

// The factors by which the optimiser widens the speed and gradient limits
// while it reduces pipes (1 + the user's percentages / 100).
struct OptimiserFactors {
    float Speed = 1.5f;
    float Gradient = 3.0f;
};

// One catalogue size up or down: valve 0 for pressure limiters (overflow
// valves) and regulators (differential-pressure controllers), the pipe for
// every other kind. True without a type (nothing to step); false, unchanged,
// at the end of the list, for a size not in it, or when the catalogue lacks
// the item.
bool IncreaseSize(THydraulic &h);
bool DecreaseSize(THydraulic &h);
// Recommends the pipe for the heating flow; the DN of the size in use, 0
// without a pipe.
qint16 RecommendTubeSize(THydraulic &h, const HydraulicCalcContext &context);
// The mode's total loss and, except for regulators, the throttle of each
// calculated valve.
float GetRequiredPressure(const THydraulic &h, int mode);
// Litres of water in the pipe.
double GetWaterContent(const THydraulic &h);
// The inner diameter of the pipe size in use, mm.
float GetInnerDiameter(const THydraulic &h);
// The loss of the regulating valve fully open; q 0 takes the mode's flow.
float GetOpenValvePressureLoss(const THydraulic &h, double q, int mode, const HydraulicCalcContext &context);
// Only radiators, consumers and sections with an automatic pipe size are
// reduced by the optimiser.
bool IsSizeFixed(const THydraulic &h);
// Up to three sizes below the recommended one with the loss increase each
// causes; stops at the first that breaks a limit or cannot be calculated.
void CollectSmallerSizes(const THydraulic &h, SizeCandidates &record, int mode, const HydraulicCalcContext &context,
                         const OptimiserFactors &factors);
// Sets the chosen size (empty: automatic again) and writes the optimiser's
// debug line.
void SetOptimisedSize(THydraulic &h, const QString &size, const HydraulicCalcContext &context);
