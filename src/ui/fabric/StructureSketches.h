#pragma once

#include <QPixmap>
#include <QSize>

// The sketches beside the floor's edge-insulation and loss-factor edits of
// the structure dialog, drawn at the given size.

// A floor on the ground at an outer wall, with the edge insulation along
// the floor's edge: its thickness d, its horizontal width b and its vertical
// depth h.
QPixmap EdgeInsulationSketch(const QSize &size);
// A section of a heated space on the ground: the wall height Hf above the
// floor, the floor width Sp and the wall whose U is Uf.
QPixmap L2DSketch(const QSize &size);
