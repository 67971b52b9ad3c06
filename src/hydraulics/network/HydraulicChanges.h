#pragma once

#include "HydraulicCalc.h"

class HydraulicChangeRules;

// The categories of the hydraulic bulk change, chosen in its dialog.
enum HydraulicChangeCategory : int {
    ChangeRadiatorTypes = 0x01,
    ChangePipes = 0x04,
    ChangeValves = 0x08,
    ChangeResists = 0x10,
    ChangeInsulations = 0x20,
    ChangeMedia = 0x40,
};

// The item kinds of the replacement rules; the even kind is used when the
// element has a size, the odd one when its size is automatic.
enum HydraulicRuleKind : qint16 {
    RulePipe = 4,
    RuleValve = 6,
    RuleResist = 8,
    RuleOverflowValve = 10,
    RuleDiffPressController = 12,
    RulePointFitting = 14,
    RuleInsulation = 16,
    RuleMedium = 20,
};

// Collects (replace false) the types the element uses, or replaces them by
// the rules in the categories of flags; a changed element is calculated
// again. True when anything changed.
bool ApplyChangeRules(THydraulic &h, const HydraulicChangeRules &rules, int flags, bool replace,
                      HydraulicCalcContext &context);
// Takes the categories of flags from a macro's hydraulic data; a changed
// element is calculated again. True when a category was copied.
bool ApplyHydraulicSettings(THydraulic &h, int flags, const THydraulic &source, HydraulicCalcContext &context);
