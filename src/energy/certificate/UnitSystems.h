#pragma once

#include <QtGlobal>

class Building;
class TEnergyItem;
struct AlterSystemChoice;

// The energy item of the system at a position of the building's list of a
// variant (own systems, then those taken over from parts, then an
// alternative's); null when the position names none or the system is kept
// as its chunk. ownerID, when given, receives the ID of the building whose
// rooms the system's links name: the part's for a taken-over system, the
// building's own otherwise.
TEnergyItem *UnitSystemAt(const Building &building, int position, int variant, qint32 *ownerID = nullptr,
                          const AlterSystemChoice *alternative = nullptr);
