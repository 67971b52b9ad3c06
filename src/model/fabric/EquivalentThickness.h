#pragma once

#include <QtGlobal>

#include <optional>

// The equivalent thickness of a layer of varying thickness (tapered
// insulation) after the tapered-layer formulas of EN ISO 6946: the thickness
// in cm of a uniform layer of the same material that gives the structure the
// same total resistance.
//
// type: 1 rectangle falling from D to d, 2 four triangles meeting at the
// centre, 3 triangle with d at a vertex, 4 triangle with D at a vertex,
// 5 triangle with d, D and d2 at its vertices. d0 = D, d1 = d, d2 in cm;
// restResistance: the other layers' and both surface resistances, m2K/W;
// lambda: the layer's conductivity, W/mK.
//
// A type outside 1 to 5 gives 0. Records that the formulas cannot value (a
// conductivity of 0 or less, D not above d, for type 5 a d2 not strictly
// between d and D, no resistance where the layer is thinnest) give no value,
// so that the caller keeps the layer's thickness.
std::optional<float> CalcEquivalentThickness(qint16 type, float d0, float d1, float d2, float restResistance,
                                             float lambda);
