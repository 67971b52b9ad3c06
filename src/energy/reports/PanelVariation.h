#pragma once

#include "model/fabric/Panel.h"
#include "model/fabric/StructureKinds.h"

#include <QString>
#include <QtGlobal>

// A structure variant of the cost-optimal search and the sums the search
// collects for it over the boundaries it would replace.
struct PanelVariation {
    Panel Structure;
    float Htr = 0;
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
};

// One row of the renovation table: a building element with its present U,
// area and length.
struct PanelRenovationItem {
    enum : qint32 { HorizontalRoofFlag = 0x20 };
    // Rows start marked as ordinary envelope elements.
    static constexpr qint32 DefaultFlags = 1;

    QString Name;
    PanelType Type;
    float U = 0;
    float Area = 0;
    float Length = 0;
    qint32 Flags = DefaultFlags;
};
