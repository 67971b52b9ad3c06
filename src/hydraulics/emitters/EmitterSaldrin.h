#pragma once

#include "hydraulics/network/HydraulicSaldrin.h"

class OneTubeRadiator;
class TStream;

// The circuit files of a Saldrin project: floor-heating circuits and
// one-pipe rounds, read as the network elements are (HydraulicSaldrin.h).
// The fields and radiators name their rooms; they take the identifier of
// the project's room of that name.
SaldrinStoreResult ImportSaldrinFloorHeatingRounds(TStream &stream, SaldrinReadContext &context, qint16 fileKind);
SaldrinStoreResult ImportSaldrinOneTubeRounds(TStream &stream, SaldrinReadContext &context, qint16 fileKind);

// One radiator of a one-pipe round (48 bytes). Collecting, its designation
// is listed as a family and, with its element count, as a size; converting,
// the substitutes give its family, main type and size.
void ImportSaldrinOneTubeRadiator(OneTubeRadiator &radiator, TStream &stream, SaldrinReadContext &context);
