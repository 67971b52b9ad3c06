#pragma once

#include "model/buildings/SystemSum.h"

#include <QtGlobal>

#include <optional>

class Building;
class TEnergyItem;
class TProjektOptions;
struct AlterSystemChoice;

// The energy item of the system at a position of the building's list of a
// variant (own systems, then those taken over from parts, then an
// alternative's); null when the position names none or the system is kept
// as its chunk. ownerID, when given, receives the ID of the building whose
// rooms the system's links name: the part's for a taken-over system, the
// building's own otherwise.
TEnergyItem *UnitSystemAt(const Building &building, int position, int variant, qint32 *ownerID = nullptr,
                          const AlterSystemChoice *alternative = nullptr);

// Why a system is left out of a certification unit's sum under the options
// (set up for the other rule set, or lacking a choice its dialog asks for),
// or nothing when it takes part.
std::optional<SystemSumGap> UnitSystemLeftOut(const TEnergyItem &system, const TProjektOptions *options);
