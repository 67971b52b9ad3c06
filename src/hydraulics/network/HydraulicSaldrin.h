#pragma once

#include "Hydraulic.h"

#include <QString>
#include <QStringList>

#include <functional>

class DBItem;
class TDataModuleForm;
class TProjektOptions;
class TStream;

// The readers of a Saldrin project's network element files. Each file is
// read twice: a collecting pass that lists the foreign device names (pipes,
// valves, resistances, regulators), and, once the user has chosen a
// catalogue substitute for each, a converting pass that creates the items
// with the substitutes in place of the foreign names. The import behind
// these readers holds the list and the substitutes; they reach it only
// through this interface.
class SaldrinNames {
public:
    // The codes the device names are listed under (the import's conversion
    // codes): the even one of a pair with a size, the odd one without.
    enum : qint32 {
        RadiatorSize = 0,
        Radiator = 1,
        PipeSize = 4,
        Pipe = 5,
        ValveSize = 6,
        Valve = 7,
        Resistance = 9,
        OverflowValveSize = 10,
        OverflowValve = 11,
        DiffPressureSize = 12,
        DiffPressure = 13,
    };

    virtual ~SaldrinNames() = default;
    // Collecting pass: lists the name under the code once.
    virtual void Add(qint32 code, const QString &name) = 0;
    // Converting pass: the two parts of the name's substitute (before and
    // after its separator); false when the name has none.
    virtual bool Find(const QString &name, QString &before, QString &after) const = 0;
};

// What a reader of an element file works with. Project is only needed in
// the converting pass, which stores each new element in the top-level group
// and leaves an element of a name the project already holds as it is.
struct SaldrinReadContext {
    SaldrinNames &Names;
    bool Collect = true;
    TDataModuleForm *Project = nullptr;
    const TProjektOptions *Options = nullptr;
    // The identifier of the project's room of that name; -1 for none.
    std::function<qint32(const QString &name)> RoomID{};
};

// What the converting pass stored of one file.
struct SaldrinStoreResult {
    int Stored = 0;
    // Elements whose name the project already held.
    QStringList Existing;
};

// Fixed-width fields of the old records: a text of width characters of the
// OEM code page and its terminator, trimmed; bytes passed over. A field cut
// short raises the read error at the stream's position.
QString ReadSaldrinText(TStream &stream, int width);
void SkipSaldrinBytes(TStream &stream, qint64 count);
float ReadSaldrinFloat(TStream &stream);
// An element or circuit file's version word and record count; returns the
// version code of the file.
qint16 ReadSaldrinFileHead(TStream &stream, qint16 fileKind, qint16 &count);

// A size number of the old records as the size text: the decimal text of
// its whole part as a 16-bit number.
QString SaldrinSizeText(float number);

// A type and its size through the substitutes: without a size the type is
// looked up alone and takes the substitute's first part; with one, the type,
// a blank and the size are looked up and give the type and the size. Not
// found: both unchanged.
void TranslateSaldrinDevice(const SaldrinNames &names, QString &type, QString &size);

// The shared hydraulic record of an element (the version is the element
// file's version code). The collecting pass lists the pipe, valve 0 and the
// resistances; the converting pass translates them and keeps only the
// resistances that have a substitute. With name set, the element's name
// goes there; without, its bytes are passed over.
void ImportSaldrinHydraulic(THydraulic &hydraulic, TStream &stream, SaldrinNames &names, qint32 kind, bool collect,
                            qint16 version, QString *name = nullptr);
// Translates hydraulic data read in a collecting pass and kept: the pipe,
// valve 0 and the resistances; a resistance without a substitute goes.
void ApplySaldrinConversion(THydraulic &hydraulic, const SaldrinNames &names);

// One resistance record (59 bytes). False when it is not to be kept: no
// name, or, converting, no substitute or an empty one.
bool ImportSaldrinResist(TResist &resist, TStream &stream, SaldrinNames &names, bool collect);
// The translation of a resistance read earlier; false when it is to go.
bool MapSaldrinResistName(TResist &resist, const SaldrinNames &names);

// Stores a new element under the name in the top-level group; false, with
// nothing changed, when the project holds one of the type and name there.
// Raises when the project refuses it.
bool StoreSaldrinElement(DBItem &item, qint16 itemType, const QString &name, TDataModuleForm &project);
// The converting pass's store of one element, counted in the result: stored,
// or its name listed as one the project held. Nothing without a project.
void StoreSaldrinResult(SaldrinReadContext &context, DBItem &item, qint16 itemType, const QString &name,
                        SaldrinStoreResult &result);

// Runs one record's reading; an error on the way takes the record's number
// (the text of the key, a blank, n) and, when it knows no offset of its own
// (where the data ran out), the record's start.
void ReadSaldrinRecord(TStream &stream, const char *recordKey, int n, const std::function<void()> &read);
// An element or circuit file: its head, then each of its records read as
// ReadSaldrinRecord does, with the file's version code.
void ReadSaldrinRecords(TStream &stream, qint16 fileKind, const char *recordKey,
                        const std::function<void(qint16 version)> &read);

// The element files. Each starts with a version word (the element file's
// version code plus 279 times its kind) and a record count; the limiter's
// and regulator's files have no use for the version.
SaldrinStoreResult ImportSaldrinConsumers(TStream &stream, SaldrinReadContext &context, qint16 fileKind);
// The heat-exchanger file, or with cartridges set the heating-cartridge file.
SaldrinStoreResult ImportSaldrinHeatChangers(TStream &stream, SaldrinReadContext &context, qint16 fileKind,
                                             bool cartridges);
SaldrinStoreResult ImportSaldrinSections(TStream &stream, SaldrinReadContext &context, qint16 fileKind);
SaldrinStoreResult ImportSaldrinPressureLimiters(TStream &stream, SaldrinReadContext &context);
SaldrinStoreResult ImportSaldrinPressureDifferences(TStream &stream, SaldrinReadContext &context);

class TExpansionTank;
// The vessel's part of a heat-exchanger record: build type and ten values
// as stored; the coefficient is taken as given.
void ImportSaldrinExpansionTank(TExpansionTank &tank, TStream &stream, qint16 version);

// The network settings that follow the design defaults in a project's
// options file (the version is that file's code): the heat carrier and the
// vessel of the project's first network, which is made, as the primary
// network, when the project has none. A list that cannot be written raises.
void ImportSaldrinNetworkSettings(TStream &stream, qint16 version, TDataModuleForm &project);
