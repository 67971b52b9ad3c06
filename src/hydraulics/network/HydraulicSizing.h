#pragma once

#include "HydraulicCalc.h"

#include <QString>

#include <algorithm>
#include <span>
#include <vector>

// One element the optimiser may give a smaller pipe: where it stands (the
// tree and node of a section, or tree -1 and the consumer's index) and its
// candidate sizes with the increase of the element's pressure loss each
// causes, largest size first. The two lists always have the same length.
class TSectionOpt {
public:
    qint16 Tree = -1;
    qint32 Index = 0;
    std::vector<float> Increases;
    std::vector<QString> Names;

    void AddCandidate(const QString &size, float pressureIncrease)
    {
        Names.push_back(size);
        Increases.push_back(pressureIncrease);
    }
    bool HasCandidates() const { return !Names.empty(); }
    int CandidateCount() const { return int(Names.size()); }
    // Candidate i, the last one for any i beyond the list; only asked of a
    // record with candidates.
    float GetPressureIncrease(int i) const { return Increases[size_t(std::min(i, CandidateCount() - 1))]; }
    const QString &GetSizeName(int i) const { return Names[size_t(std::min(i, CandidateCount() - 1))]; }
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
double GetWaterContent(const THydraulic &h, PipeItemLookup &pipes);
// The inner diameter of the pipe size in use, mm.
float GetInnerDiameter(const THydraulic &h);
float GetInnerDiameter(const THydraulic &h, PipeItemLookup &pipes);
// The loss of the regulating valve fully open; q 0 takes the mode's flow.
float GetOpenValvePressureLoss(const THydraulic &h, double q, int mode, const HydraulicCalcContext &context);
// Only radiators, consumers and sections with an automatic pipe size are
// reduced by the optimiser.
bool IsSizeFixed(const THydraulic &h);
// Up to three sizes below the recommended one with the loss increase each
// causes; stops at the first that breaks a limit or cannot be calculated.
void CollectSmallerSizes(const THydraulic &h, TSectionOpt &record, int mode, const HydraulicCalcContext &context,
                         const OptimiserFactors &factors);
// The deepest of the first three candidates whose increases, summed over
// the records, stay strictly below the reserve; -1 when the first does not.
int ChooseCandidate(std::span<const TSectionOpt> records, float reserve);
// Sets the chosen size (empty: automatic again) and writes the optimiser's
// debug line.
void SetOptimisedSize(THydraulic &h, const QString &size, const HydraulicCalcContext &context);
