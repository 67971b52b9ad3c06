/*
 * Reads floor-heating circuits and one-pipe rounds from a Saldrin stream into the program's own
 * objects and stores them. Both importers hand ReadSaldrinRecords a lambda that takes a record's
 * version and reads its values strictly in file order, so each value must be read or skipped even
 * when it is not used. The same code serves two passes chosen by context.Collect. The collecting
 * pass goes through the same bytes, lists names and leaves before calculating; the converting pass
 * takes the substitutes for those names, calculates and stores.
 */
#include "EmitterSaldrin.h"

#include "FloorHeatingRound.h"
#include "OneTubeRound.h"

#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "storage/SaldrinOptions.h"
#include "storage/SaldrinVersion.h"

namespace {

// A one-pipe round file with this holds the pipe runs of the radiators.
constexpr qint16 OneTubePipeRuns = 2;
// The pipe runs: one each for the first, a middle and the last radiator.
constexpr qint64 PipeRunBytes = 3 * 36;

qint32 RoomIDOf(const SaldrinReadContext &context, const QString &name)
{
    // Without a lookup in the context the result is -1, and the import goes on with the room's
    // name alone.
    return context.RoomID ? context.RoomID(name) : qint32(-1);
}

} // namespace

SaldrinStoreResult ImportSaldrinFloorHeatingRounds(TStream &stream, SaldrinReadContext &context, qint16 fileKind)
{
    SaldrinStoreResult result;
    ReadSaldrinRecords(stream, fileKind, "IDS_SALDRINFLOORROUNDRECORD", [&](qint16 version) {
        FloorHeatingRound round(context.Options);
        THydraulic &h = round.Hydraulic;
        const QString name = ReadSaldrinText(stream, 8);
        h.Modes[0].Power = ReadSaldrinFloat(stream);
        h.Tube.LengthOrigin = ReadSaldrinFloat(stream);
        h.Modes[0].Medium.ForwardTemperature = ReadSaldrinFloat(stream);
        h.Modes[0].Medium.BackwardTemperature = ReadSaldrinFloat(stream);
        h.Modes[0].Volume = ReadSaldrinFloat(stream);
        quint8 flags = 0;
        StreamReadByte(stream, flags);
        // Only two bits of the byte are taken over: 0x12 sets both DefinedVolume and SerialMode,
        // 0x02 only the first.
        if (flags & 0x02)
            round.RoundModeFlags |= FloorHeatingRound::DefinedVolume;
        if (flags & 0x10)
            round.RoundModeFlags |= FloorHeatingRound::SerialMode;
        qint16 fields = 0;
        StreamReadShort(stream, fields);
        qint32 hydraulic = 0;
        StreamReadInt(stream, hydraulic);
        // The number only tells whether a hydraulic block follows. The block is read while
        // collecting too, for its names and because the fields start behind it.
        if (hydraulic != 0)
            ImportSaldrinHydraulic(h, stream, context.Names, KindFloorHeatingRound, context.Collect, version);
        for (int i = 0; i < fields; ++i) {
            FloorHeatingRoundField field;
            field.RoomName = ReadSaldrinText(stream, 4);
            qint16 number = 0;
            StreamReadShort(stream, number);
            // Counted from 1 in the file.
            field.FieldID = qint16(number - 1);
            field.Area = ReadSaldrinFloat(stream);
            field.RoomID = RoomIDOf(context, field.RoomName);
            round.Fields.push_back(std::move(field));
        }
        // Left only here, after the last field, so that the collecting pass has used up the same
        // bytes as the converting one.
        if (context.Collect)
            return;
        HydraulicCalcContext calc;
        calc.Options = context.Options;
        round.Calculate(calc);
        StoreSaldrinResult(context, round, ItemCode::FloorHeatingRound, name, result);
    });
    return result;
}

void ImportSaldrinOneTubeRadiator(OneTubeRadiator &radiator, TStream &stream, SaldrinReadContext &context)
{
    radiator.RoomName = ReadSaldrinText(stream, 4);
    radiator.RoomID = RoomIDOf(context, radiator.RoomName);
    const QString designation = ReadSaldrinText(stream, 20);
    radiator.PowerRequest = ReadSaldrinFloat(stream);
    qint16 elements = 0;
    StreamReadShort(stream, elements);
    SkipSaldrinBytes(stream, 4);
    radiator.CorrectionFactor = ReadSaldrinFloat(stream);
    radiator.Connection.StreamFactor = ReadSaldrinFloat(stream);
    SkipSaldrinBytes(stream, 4);
    // Designation and element count joined without a separator make the key of a size: "X" with 10
    // elements gives "X10". Both passes must build it alike, or the substitute listed while
    // collecting would not be found while converting.
    const QString sized = designation + QString::number(elements);
    if (context.Collect) {
        context.Names.Add(SaldrinNames::Radiator, designation);
        if (elements > 0)
            context.Names.Add(SaldrinNames::RadiatorSize, sized);
        return;
    }
    // The general substitute comes first and the sized one second, so the family of the sized one
    // wins when both exist. A name without a substitute leaves the radiator's members as they
    // were.
    QString before, after;
    if (context.Names.Find(designation, before, after)) {
        radiator.Family = before;
        radiator.SubType = after;
    }
    if (elements > 0 && context.Names.Find(sized, before, after)) {
        radiator.Family = before;
        radiator.GivedType = after;
    }
}

SaldrinStoreResult ImportSaldrinOneTubeRounds(TStream &stream, SaldrinReadContext &context, qint16 fileKind)
{
    SaldrinStoreResult result;
    ReadSaldrinRecords(stream, fileKind, "IDS_SALDRINONETUBEROUNDRECORD", [&](qint16 version) {
        OneTubeRound round(context.Options);
        THydraulic &h = round.Hydraulic;
        const QString name = ReadSaldrinText(stream, 8);
        h.Modes[0].Medium.ForwardTemperature = ReadSaldrinFloat(stream);
        h.Modes[0].Medium.BackwardTemperature = ReadSaldrinFloat(stream);
        h.Modes[0].Volume = ReadSaldrinFloat(stream);
        quint8 flags = 0;
        StreamReadByte(stream, flags);
        if (flags & 0x02)
            round.Flags |= OneTubeRound::VolumeGiven;
        if (flags & 0x04)
            round.Flags |= OneTubeRound::Reverse;
        // Three pipe-run blocks: for the first, a middle and the last
        // radiator; the radiators take them when bit 3 says they hold
        // pipe cooling.
        QByteArray pipeRuns;
        if (SaldrinVersionHasFeature(version, OneTubePipeRuns)) {
            // Checked before the buffer is filled, so that a cut record raises an error instead of
            // giving half-read pipe runs.
            if (stream.Remaining() < PipeRunBytes) {
                stream.SetPosition(stream.Size());
                RaiseReadError(stream);
            }
            pipeRuns.resize(PipeRunBytes);
            stream.ReadBuffer(pipeRuns.data(), PipeRunBytes);
        }
        // The 108 bytes were read whatever bit 3 says, since they take up room in the record; the
        // bit only decides whether the radiators use them.
        const bool withPipeRuns = (flags & 0x08) && !pipeRuns.isEmpty();
        qint16 radiators = 0;
        StreamReadShort(stream, radiators);
        qint32 hydraulic = 0;
        StreamReadInt(stream, hydraulic);
        if (hydraulic != 0)
            ImportSaldrinHydraulic(h, stream, context.Names, KindOneTubeRound, context.Collect, version);
        for (int i = 1; i <= radiators; ++i)
            ReadSaldrinRecord(stream, "IDS_SALDRINRADIATORRECORD", i, [&] {
                OneTubeRadiator radiator;
                ImportSaldrinOneTubeRadiator(radiator, stream, context);
                if (withPipeRuns && !context.Collect) {
                    // With 4 radiators the first takes block 0 (bytes 0 to 35), the second and
                    // third block 1 (36 to 71) and the fourth block 2 (72 to 107). A single
                    // radiator is first and last at once and takes block 0, because that test
                    // comes first.
                    const int block = i == 1 ? 0 : (i == radiators ? 2 : 1);
                    radiator.TubeCooling.ImportSaldrin(QByteArrayView(pipeRuns).sliced(block * 36, 36));
                }
                round.Radiators.push_back(std::move(radiator));
            });
        if (context.Collect)
            return;
        round.Calculate();
        StoreSaldrinResult(context, round, ItemCode::OneTubeRound, name, result);
    });
    return result;
}
