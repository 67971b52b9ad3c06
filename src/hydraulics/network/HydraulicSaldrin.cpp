/*
 * Turns the fixed-layout binary records of Saldrin element files into THydraulic and
 * TExpansionTank data and stores finished elements in a project. ReadSaldrinRecords reads the head
 * and runs the caller's callback through ReadSaldrinRecord, which adds the record number and
 * offset to an error. The fields have no tags, so reads and skips must follow the stored order
 * byte for byte. Device names go through SaldrinNames: a collecting pass lists them, a converting
 * pass replaces them, and ApplySaldrinConversion does the replacing later on data kept from a
 * collecting pass.
 */
#include "HydraulicSaldrin.h"

#include "ExpansionTank.h"

#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "storage/DataModuleForm.h"
#include "storage/SaldrinOptions.h"
#include "storage/SaldrinVersion.h"

#include <cmath>

namespace {

// The hydraulic record's tail is longer from the version that has this.
constexpr qint16 LongHydraulicTail = 16;

// The listed text must have the form TranslateSaldrinDevice looks up, type, one blank, size, or
// the substitute is not found: type "A" with size "15" is listed as "A 15".
void ListDevice(SaldrinNames &names, qint32 withSize, qint32 withoutSize, const QString &type, const QString &size)
{
    if (size.isEmpty())
        names.Add(withoutSize, type);
    else
        names.Add(withSize, type + QLatin1Char(' ') + size);
}

} // namespace

QString ReadSaldrinText(TStream &stream, int width)
{
    // The terminator counts too, so a width of 5 needs 6 bytes. Moving to the end before raising
    // makes the reported position the place where the data ran out.
    if (stream.Remaining() < width + 1) {
        stream.SetPosition(stream.Size());
        RaiseReadError(stream);
    }
    return ReadOemText(stream, width);
}

void SkipSaldrinBytes(TStream &stream, qint64 count)
{
    if (stream.Remaining() < count) {
        stream.SetPosition(stream.Size());
        RaiseReadError(stream);
    }
    stream.SetPosition(stream.Position() + count);
}

QString SaldrinSizeText(float number)
{
    // The fraction is cut off, not rounded: 15.9 gives 15 and -3.7 gives -3.
    const double whole = std::trunc(double(number));
    // Out of the range of any number the record can mean: the low 16 bits
    // of nothing; a whole part beyond 64 bits gives 0 rather than overflow.
    const qint64 wide = std::isfinite(whole) && std::fabs(whole) < 9.0e18 ? qint64(whole) : 0;
    // Going through unsigned types keeps the low 16 bits and then reads them as signed: 15 stays
    // "15", 40000 becomes "-25536".
    return QString::number(qint16(quint16(quint64(wide) & 0xFFFFu)));
}

void TranslateSaldrinDevice(const SaldrinNames &names, QString &type, QString &size)
{
    QString before, after;
    if (size.isEmpty()) {
        // Without a size only the first part is taken; the substitute's second part is dropped and
        // the size stays empty.
        if (names.Find(type, before, after))
            type = before;
        return;
    }
    if (names.Find(type + QLatin1Char(' ') + size, before, after)) {
        type = before;
        size = after;
    }
}

bool ImportSaldrinResist(TResist &resist, TStream &stream, SaldrinNames &names, bool collect)
{
    // The whole record is consumed before the first return (2 + 38 + 16 + 1 + 2 = 59 bytes), so a
    // rejected resistance still leaves the stream at the start of the next one.
    StreamReadShort(stream, resist.NumOf);
    resist.Name = ReadSaldrinText(stream, 37);
    SkipSaldrinBytes(stream, 16);
    quint8 list = 0;
    StreamReadByte(stream, list);
    resist.List = list;
    SkipSaldrinBytes(stream, 2);
    if (resist.Name.isEmpty())
        return false;
    // The foreign name is kept in the resistance, so that MapSaldrinResistName can translate it
    // later.
    if (collect) {
        names.Add(SaldrinNames::Resistance, resist.Name);
        return true;
    }
    return MapSaldrinResistName(resist, names);
}

bool MapSaldrinResistName(TResist &resist, const SaldrinNames &names)
{
    QString before, after;
    if (!names.Find(resist.Name, before, after))
        return false;
    // An empty substitute empties the name as well and drops the resistance; without a substitute
    // the name stays as read.
    resist.Name = before;
    return !resist.Name.isEmpty();
}

void ImportSaldrinHydraulic(THydraulic &h, TStream &stream, SaldrinNames &names, qint32 kind, bool collect,
                            qint16 version, QString *name)
{
    h.Kind = kind;
    h.Modes[0].Medium.MediumType.clear();
    for (TConnectionPoint &point : h.ConnectionPoint) {
        point.Name = ReadSaldrinText(stream, 5).toLower();
        point.Size = TConnectionPoint::SizeWithTube;
    }
    // Both branches move on by 11 bytes, ten characters and the terminator; otherwise the floats
    // that follow would be read from the wrong place.
    if (name)
        *name = ReadSaldrinText(stream, 10);
    else
        SkipSaldrinBytes(stream, 11);
    ModeData &heating = h.Modes[0];
    heating.Power = ReadSaldrinFloat(stream);
    heating.Volume = ReadSaldrinFloat(stream);
    heating.Medium.ForwardTemperature = ReadSaldrinFloat(stream);
    heating.Medium.BackwardTemperature = ReadSaldrinFloat(stream);
    const float a = ReadSaldrinFloat(stream);
    const float b = ReadSaldrinFloat(stream);
    if (kind == KindFloorHeatingRound) {
        // The circuit works its length out itself; the record gives what
        // its pipes add to it.
        if (a != 0) {
            // With a = 50 and b = 42 the pipe gets an addition of 8. A zero in a leaves the
            // addition and its mode as they were.
            h.Tube.LengthPlus = a - b;
            h.Tube.LengthPlusMode = 1;
        }
    } else {
        h.Tube.Length = a;
    }
    const float pipeSize = ReadSaldrinFloat(stream);
    // Zero means that no size is given. Without this test SaldrinSizeText would turn it into the
    // size "0".
    if (pipeSize != 0)
        h.Tube.Size = SaldrinSizeText(pipeSize);
    SkipSaldrinBytes(stream, 4);
    const float valveSize = ReadSaldrinFloat(stream);
    if (valveSize != 0)
        h.Valve[0].Size = SaldrinSizeText(valveSize);
    SkipSaldrinBytes(stream, 4);
    heating.AvailablePressure = ReadSaldrinFloat(stream);
    heating.KnowedPressure = ReadSaldrinFloat(stream);
    h.Tube.Type = ReadSaldrinText(stream, 2);
    h.Valve[0].Type = ReadSaldrinText(stream, 30);
    SkipSaldrinBytes(stream, SaldrinVersionHasFeature(version, LongHydraulicTail) ? 15 : 10);

    if (!h.Tube.Type.isEmpty()) {
        if (collect)
            ListDevice(names, SaldrinNames::PipeSize, SaldrinNames::Pipe, h.Tube.Type, h.Tube.Size);
        else
            TranslateSaldrinDevice(names, h.Tube.Type, h.Tube.Size);
    }
    // Both valves start without a mode. Valve 0 gets mode 0 on conversion, here or in
    // ApplySaldrinConversion, so collected data keeps NoMode until then.
    h.Valve[0].Mode = ValveSelection::NoMode;
    h.Valve[1].Mode = ValveSelection::NoMode;
    if (!h.Valve[0].Type.isEmpty()) {
        if (collect) {
            ListDevice(names, SaldrinNames::ValveSize, SaldrinNames::Valve, h.Valve[0].Type, h.Valve[0].Size);
        } else {
            TranslateSaldrinDevice(names, h.Valve[0].Type, h.Valve[0].Size);
            h.Valve[0].Mode = 0;
        }
    }

    qint16 count = 0;
    StreamReadShort(stream, count);
    // A zero or negative count reads nothing. Each record is read even if it is then dropped,
    // which keeps the stream in step.
    for (int i = 0; i < count; ++i) {
        TResist resist;
        if (ImportSaldrinResist(resist, stream, names, collect))
            h.Resists.push_back(std::move(resist));
    }
}

// Meant to run once per element: a second run would look up the substitutes as if they were
// foreign names and drop the resistances not found.
void ApplySaldrinConversion(THydraulic &h, const SaldrinNames &names)
{
    if (!h.Tube.Type.isEmpty())
        TranslateSaldrinDevice(names, h.Tube.Type, h.Tube.Size);
    if (!h.Valve[0].Type.isEmpty()) {
        TranslateSaldrinDevice(names, h.Valve[0].Type, h.Valve[0].Size);
        h.Valve[0].Mode = 0;
    }
    // Walks from the back. erase returns the position after the removed entry, and the decrement
    // at the top of the loop then reaches the entry before it, so none is skipped.
    for (auto it = h.Resists.end(); it != h.Resists.begin();) {
        --it;
        if (!MapSaldrinResistName(*it, names))
            it = h.Resists.erase(it);
    }
}

void ImportSaldrinExpansionTank(TExpansionTank &tank, TStream &stream, qint16 version)
{
    tank.CalculateExpansionCoefficient = false;
    StreamReadShort(stream, tank.BuildType);
    // The order of this list is the order of the ten floats in the record (40 bytes), not that of
    // the class.
    for (float *value : {&tank.NetworkHeightMax, &tank.InitialPressure, &tank.PressureMax, &tank.NetworkVolume,
                         &tank.PlusVolume, &tank.ExpansionCoefficient, &tank.ExpansionVolume, &tank.InitialFilling,
                         &tank.CalculatedInitialPressure, &tank.CalculatedVolume})
        StreamReadFloat(stream, *value);
    if (SaldrinVersionHasFeature(version, 1))
        SkipSaldrinBytes(stream, 4);
}

float ReadSaldrinFloat(TStream &stream)
{
    float value = 0;
    StreamReadFloat(stream, value);
    return value;
}

qint16 ReadSaldrinFileHead(TStream &stream, qint16 fileKind, qint16 &count)
{
    qint16 raw = 0;
    StreamReadShort(stream, raw);
    StreamReadShort(stream, count);
    return SaldrinFileVersion(raw, fileKind);
}

void ReadSaldrinRecords(TStream &stream, qint16 fileKind, const char *recordKey,
                        const std::function<void(qint16 version)> &read)
{
    qint16 count = 0;
    const qint16 version = ReadSaldrinFileHead(stream, fileKind, count);
    // Counts from 1 because n appears in the error text. An exception from a record ends the loop,
    // so later records are not read.
    for (int n = 1; n <= count; ++n)
        ReadSaldrinRecord(stream, recordKey, n, [&] { read(version); });
}

void StoreSaldrinResult(SaldrinReadContext &context, DBItem &item, qint16 itemType, const QString &name,
                        SaldrinStoreResult &result)
{
    if (!context.Project)
        return;
    if (StoreSaldrinElement(item, itemType, name, *context.Project))
        ++result.Stored;
    else
        result.Existing << name;
}

bool StoreSaldrinElement(DBItem &item, qint16 itemType, const QString &name, TDataModuleForm &project)
{
    if (project.FindItem(itemType, NoID, name))
        return false;
    const qint32 id = project.CreateItem(itemType, NoID, name);
    // The new row is looked up again by name, so an identifier alone does not count as success.
    if (id <= 0 || !project.FindItem(itemType, NoID, name))
        throw Exception(SafeFormat(Tr(QStringLiteral("IDS_SALDRINITEMNOTSTORED")), {name}));
    // The item takes the name and the identifier of the row just created before it is saved.
    item.SetNameAndID(name, id);
    item.SetPath(QString(), NoID);
    if (!item.SaveToDB(project))
        throw Exception(SafeFormat(Tr(QStringLiteral("IDS_SALDRINITEMNOTSTORED")), {name}));
    return true;
}

void ReadSaldrinRecord(TStream &stream, const char *recordKey, int n, const std::function<void()> &read)
{
    // Taken before reading, because the position has moved on by the time an error is caught.
    const qint64 start = stream.Position();
    try {
        read();
    } catch (Exception &e) {
        e.SetOffset(start);
        e.AddRecord(Tr(QString::fromLatin1(recordKey)) + QLatin1Char(' ') + QString::number(n));
        // Rethrows the same object, caught by reference, so its real type and the details just
        // added are kept.
        throw;
    }
}
