#pragma once

#include <QString>

// The rules of the hydraulic bulk change: the dialog collects the (kind,
// type, size) triples the chosen elements use, then replaces them by the
// user's rules. The bulk-change dialog implements it.
class HydraulicChangeRules {
public:
    virtual ~HydraulicChangeRules() = default;

    // Collecting (replace false): notes the triple and answers false.
    // Replacing: when a rule covers the triple, sets the new type and size
    // (an empty type when the rule deletes) and answers true.
    virtual bool MapItemType(qint16 kind, QString &type, QString &size, bool replace) const = 0;
};

// What the item base forwards to the hydraulic data of a network element. The
// hydraulic network's element data implements it; kinds without hydraulic data
// give none.
class HydraulicData {
public:
    virtual ~HydraulicData() = default;

    // Collects (replace 0) or replaces (replace not 0) the pipe, insulation,
    // medium, valve and resistance types of the categories in flags by the
    // rules; true on a change.
    virtual bool ApplyChangeRules(const HydraulicChangeRules &rules, int flags, int replace) = 0;
    // Copies the categories chosen by flags from the source (a macro's
    // hydraulic data); true when a category was copied.
    virtual bool ApplyConnectionNames(int flags, const HydraulicData *source) = 0;
    // Automatic pipe size (true) or the recommended one fixed; true on a change.
    virtual bool ClearValvePosition(bool clear) = 0;
    // Fixes the calculated valve positions of the mode as given ones, or
    // frees given ones; true on a change.
    virtual bool ResetValveModes(bool reset, qint16 mode) = 0;

    // The element's two connection points: the stored name (a pending prefix
    // folded in), and storing a name back.
    virtual QString ConnectionPointName(int index) const = 0;
    virtual void SetConnectionPointName(int index, const QString &name) = 0;
};
