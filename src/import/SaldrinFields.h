#pragma once

#include "SaldrinConversion.h"
#include "SaldrinItems.h"

class TStream;

// Reads a Saldrin floor-heating file: the version word, a count of room
// records and, per record, the room's code, the floor-heating system (maker
// and system name), the covering's resistance and its fields. Each system is
// registered under the floor-heating code as maker, blank, system name; each
// field joins the list with the code of its room, numbered from 0 in every
// record. A record cut short raises a read error naming the record and its
// offset, and nothing of the file joins the lists. Returns the version code.
qint16 ReadSaldrinFloorHeatingFields(TStream &stream, qint16 fileKind, SaldrinDeviceList &names,
                                     SaldrinFloorHeatingList &fields);

// The maker older files do not store: they knew one system family only.
inline QString SaldrinDefaultFloorHeatingMaker() { return QStringLiteral("LAING QUALITHERM"); }
