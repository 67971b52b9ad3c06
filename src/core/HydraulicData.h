#pragma once

#include <QString>

class HydraulicChangeRules;

// What the item base forwards to the hydraulic data of a network element. The
// hydraulic network's element data implements it; kinds without hydraulic data
// give none.
class HydraulicData {
public:
    virtual ~HydraulicData() = default;

    // Replaces pipe, valve and insulation types by the rules; true on a change.
    virtual bool ApplyChangeRules(const HydraulicChangeRules &rules, int mode, int value) = 0;
    // Copies the settings chosen by flags from the source; true on a change.
    virtual bool ApplyConnectionNames(int flags, const HydraulicData *source) = 0;
    virtual bool ClearValvePosition(bool clear) = 0;
    virtual bool ResetValveModes(bool reset, qint16 mode) = 0;

    // The element's two connection points: the name with its name macros
    // expanded, and storing a name back.
    virtual QString ConnectionPointName(int index) const = 0;
    virtual void SetConnectionPointName(int index, const QString &name) = 0;
};
