#pragma once

#include "energy/reports/PanelVariation.h"
#include "model/fabric/StructureKinds.h"
#include "model/fabric/WindowCalc.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// A row of the building's envelope table of the certificate.
struct EnergeticTableItem {
    QString Name;
    PanelType Type{qint16(0)};
    float U = 0;
    float UWithBridge = 0;
    float UEnergetic = 0;
    qint32 Direction = 0; // 0-7 from north clockwise, 8 not oriented
    qint32 Gradient = 90;
    QString GradientText;
    float Area = 0;
    float Length = 0;
    float PieceArea = 0;
    float GlassArea = 0;
    float Value1 = 0; // the table's own
    float Value2 = 0;
    qint16 Tag = 0;
    float gValue = 1.0f;
    float ShadowFactor = 1.0f;
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    float FISRGSumNoCover = 0;
    float Floorz = 0;
    float Value3 = 0; // the table's own
    float Value4 = 0;
    float Fdt = 0;
    float FEarthLambda = 0;
    float FPszi = 0;
    float Mass = 0;
    float HeatMass = 0;
    float HeatCapacity = 0;
    WindowCalcClass WindowCalc;
};

// A row of the heat-mass table.
struct HeatMassTableItem {
    QString Name;
    PanelType Type{qint16(0)};
    float Area = 0;
    float Mass = 0;
    float HeatMass = 0;
    float HeatCapacity = 0;
    qint16 Tag = 0; // the table's own
};

// A row of the cost-optimal search: one structure of the envelope with its
// transmission coefficient and solar sums, and the variants tried for it.
struct OptimiserPanelItem {
    QString Name;
    PanelType Type{qint16(0)};
    float UArea = 0;
    float Area = 0;
    float Length = 0;
    float Psi = 0;
    float Htr = 0;
    qint32 Value1 = 0; // the search's own
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    qint32 Value2 = 0;
    std::vector<PanelVariation> Variations;

    // The same structure: kind and name, and for every kind but a floor on
    // the ground (whose U follows each room's floor) the same U per area and
    // per length.
    bool Matches(const OptimiserPanelItem &other) const;
};
