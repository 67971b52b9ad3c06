/*
 * Walks a binary options block from front to back, copying the values that have a place in the
 * options and stepping over the rest. The values carry no tags, so each read or skip decides where
 * the next one lands, and a changed byte count would shift everything after it. The version worked
 * out from the first word decides which optional stretches are expected.
 */
#include "SaldrinOptions.h"

#include "ProjektOptions.h"
#include "SaldrinVersion.h"

#include "core/Stream.h"

namespace {

void Skip(TStream &stream, qint64 count)
{
    if (stream.Remaining() < count)
        RaiseReadError(stream);
    stream.SetPosition(stream.Position() + count);
}

float ReadFloat(TStream &stream)
{
    float value = 0;
    StreamReadFloat(stream, value);
    return value;
}

} // namespace

qint16 ReadSaldrinOptions(TProjektOptions &target, TStream &stream, qint16 fileKind)
{
    // Read into a copy, so that a cut file changes nothing.
    TProjektOptions options = target;
    qint16 raw = 0;
    StreamReadShort(stream, raw);
    // With fileKind 2 and a first word of 21040, 2 * 279 = 558 is taken off and 20482 remains,
    // which is 0x5002.
    const qint16 version = SaldrinFileVersion(raw, fileKind);
    const auto has = [version](qint16 feature) { return SaldrinVersionHasFeature(version, feature); };

    options.Heating.OutSideTemp = ReadFloat(stream);
    options.Heating.InSideTemp = ReadFloat(stream);
    quint8 flags = 0;
    StreamReadByte(stream, flags);
    // A byte of 6 has bit 2 set and 2 in its low bits: SunShineFlag 1, FiltMode 2.
    options.Heating.SunShineFlag = (flags & 4) ? 1 : 0;
    options.Heating.FiltMode = qint16(flags & 3);
    options.Heating.Portion = ReadFloat(stream);
    options.Heating.AirChangeFact = ReadFloat(stream);
    options.Building.Height = ReadFloat(stream);
    options.Heating.TransFactor = ReadFloat(stream);
    Skip(stream, 4);
    options.Radiator.CorrectionFactor = ReadFloat(stream);
    qint16 nearest = 0;
    StreamReadShort(stream, nearest);
    // The stored word has the opposite sense: 0 becomes 1, other values 0.
    options.Radiator.Nearest = nearest == 0 ? 1 : 0;
    Skip(stream, 3 + 31);
    HydraulicOptions &oneTube = options.OneTubeRound.Hydraulic;
    oneTube.Medium.ForwardTemperature = ReadFloat(stream);
    oneTube.Medium.BackwardTemperature = ReadFloat(stream);
    options.OneTubeRound.CorrectionFactor = ReadFloat(stream);
    Skip(stream, 4 + 4);
    oneTube.AvailablePressure = ReadFloat(stream);
    Skip(stream, 2);
    if (has(2))
        Skip(stream, 108);
    Skip(stream, 21 + 2 + 3 + 31);

    // Version 0x5000 (mask 0x14) has this part without the 108 bytes above; 0x5001 (mask 0x10) has
    // neither.
    if (has(4)) {
        HydraulicOptions &floor = options.FloorHeating.Hydraulic;
        floor.Medium.ForwardTemperature = ReadFloat(stream);
        floor.Medium.BackwardTemperature = ReadFloat(stream);
        Skip(stream, 4);
        options.FloorHeating.OversideTemperature = ReadFloat(stream);
        options.FloorHeating.Oversidek = ReadFloat(stream);
        Skip(stream, 4 + 4);
        floor.AvailablePressure = ReadFloat(stream);
        Skip(stream, 2);
        Skip(stream, has(64) ? 42 : 15);
        Skip(stream, 3 + 31);
        floor.Medium.MediumType.clear();
        if (has(8)) {
            floor.Medium.Ro = ReadFloat(stream);
            floor.Medium.Nu = ReadFloat(stream);
            floor.Medium.SpecificHeat = 4173;
        }
        HydraulicOptions &changer = options.HeatChanger.Hydraulic;
        changer.Medium.ForwardTemperature = ReadFloat(stream);
        changer.Medium.BackwardTemperature = ReadFloat(stream);
        Skip(stream, 4 + 3 + 31);
    }
    target = std::move(options);
    return version;
}
