#pragma once

#include "PanelVariation.h"

#include "model/tables/EnvelopeRows.h"

class Boundary;

// The envelope tables of the certificate, the heat-mass table and the
// cost-optimal search as the rooms fill them: each table merges a row into an
// equal row of its own or appends it.
class EnergeticTable {
public:
    virtual ~EnergeticTable() = default;
    // Merges into the row with equal Type, Name, Direction, GradientText,
    // UWithBridge and UEnergetic, else appends.
    virtual void Add(const EnergeticTableItem &row) = 0;
};

class HeatMassTable {
public:
    virtual ~HeatMassTable() = default;
    // Merges into the row with equal Type, Name, Mass, HeatMass,
    // HeatCapacity and Tag by adding Area, else appends.
    virtual void Add(const HeatMassTableItem &row) = 0;
};

class OptimiserTable {
public:
    virtual ~OptimiserTable() = default;
    // Merges into the row that OptimiserPanelItem::Matches, else appends.
    virtual void Add(const OptimiserPanelItem &row) = 0;
};

class RenovationTable {
public:
    virtual ~RenovationTable() = default;
    virtual void Add(const PanelRenovationItem &row) = 0;
};

// The building's renovation proposals by level.
class RenovationList {
public:
    virtual ~RenovationList() = default;
    // The first row that matches the boundary decides: when its level mask
    // holds the level its target U is answered, and g and s are replaced by
    // its values when those are above 0; otherwise U comes back unchanged.
    virtual float FindRenovationTarget(int level, const Boundary &boundary, float u, float &g, float &s) const = 0;
};
