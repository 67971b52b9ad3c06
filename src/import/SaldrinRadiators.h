#pragma once

#include "SaldrinConversion.h"
#include "SaldrinItems.h"

class TStream;

// Reads a Saldrin two-pipe radiator list: the version word, a count and a
// record of fixed width per radiator. Each radiator's Saldrin name (its
// type name and the number stored after it) is registered under the
// radiator code and the radiator joins the list with the code of its room.
// A radiator's hydraulic data go into it, their device names listed after
// its own, when withHydraulics is set; otherwise they are read and dropped.
// A record cut short raises a read error naming the radiator and the
// offset. Returns the version code.
qint16 ReadSaldrinRadiators(TStream &stream, qint16 fileKind, SaldrinDeviceList &names,
                            SaldrinRadiatorList &radiators, bool withHydraulics = false);

// A fixed-width text field of an old Saldrin record: width characters of
// the OEM code page and a terminator; a field cut short raises a read error.
QString ReadSaldrinField(TStream &stream, int width);
