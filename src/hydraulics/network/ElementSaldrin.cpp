// The network elements of a Saldrin project: consumers, heat exchangers and
// heating cartridges, pipe sections, pressure limiters and
// differential-pressure regulators.

#include "HydraulicSaldrin.h"

#include "Consumer.h"
#include "HeatChanger.h"
#include "NetworkElement.h"
#include "NormalSection.h"
#include "PressureDifference.h"
#include "PressureLimiter.h"

#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "storage/SaldrinOptions.h"
#include "storage/SaldrinVersion.h"

namespace {

// A heat-exchanger record with these holds the secondary side's available
// pressure, and two words more.
constexpr qint16 HeatChangerPressure = 128;
constexpr qint16 HeatChangerWords = 256;

float ReadFloat(TStream &stream)
{
    float value = 0;
    StreamReadFloat(stream, value);
    return value;
}

// The version word and the record count; the version code of the file.
qint16 ReadFileHead(TStream &stream, qint16 fileKind, qint16 &count)
{
    qint16 raw = 0;
    StreamReadShort(stream, raw);
    StreamReadShort(stream, count);
    return SaldrinFileVersion(raw, fileKind);
}

// A size number of a regulator's or limiter's record; 0 is none.
void ReadSizeNumber(TStream &stream, QString &size)
{
    qint16 number = 0;
    StreamReadShort(stream, number);
    if (number != 0)
        size = QString::number(number);
}

// The controller or valve of a limiter or regulator, listed or translated.
void ConvertValve(SaldrinReadContext &context, ValveSelection &valve, qint32 withSize, qint32 withoutSize)
{
    if (valve.Type.isEmpty())
        return;
    if (!context.Collect) {
        TranslateSaldrinDevice(context.Names, valve.Type, valve.Size);
        return;
    }
    if (valve.Size.isEmpty())
        context.Names.Add(withoutSize, valve.Type);
    else
        context.Names.Add(withSize, valve.Type + QLatin1Char(' ') + valve.Size);
}

void Store(SaldrinReadContext &context, DBItem &item, qint16 itemType, const QString &name,
           SaldrinStoreResult &result)
{
    if (!context.Project)
        return;
    if (StoreSaldrinElement(item, itemType, name, *context.Project))
        ++result.Stored;
    else
        result.Existing << name;
}

HydraulicCalcContext CalcContext(const SaldrinReadContext &context)
{
    HydraulicCalcContext calc;
    calc.Options = context.Options;
    return calc;
}

QString ElementName(THydraulic &h)
{
    return JoinConnectionNames(h.ConnectionPoint[0].GetName(), h.ConnectionPoint[1].GetName());
}

} // namespace

SaldrinStoreResult ImportSaldrinConsumers(TStream &stream, SaldrinReadContext &context, qint16 fileKind)
{
    SaldrinStoreResult result;
    qint16 count = 0;
    const qint16 version = ReadFileHead(stream, fileKind, count);
    for (int n = 1; n <= count; ++n)
        ReadSaldrinRecord(stream, "IDS_SALDRINCONSUMERRECORD", n, [&] {
            TConsumer consumer(context.Options);
            QString name;
            ImportSaldrinHydraulic(consumer.Hydraulic, stream, context.Names, KindConsumer, context.Collect,
                                   version, &name);
            // The record's name starts with two characters of its own.
            name = name.mid(2);
            if (context.Collect)
                return;
            HydraulicCalcContext calc = CalcContext(context);
            consumer.CalculateFlow(calc);
            Store(context, consumer, ItemCode::Consumer, name, result);
        });
    return result;
}

SaldrinStoreResult ImportSaldrinHeatChangers(TStream &stream, SaldrinReadContext &context, qint16 fileKind,
                                             bool cartridges)
{
    SaldrinStoreResult result;
    qint16 count = 0;
    const qint16 version = ReadFileHead(stream, fileKind, count);
    for (int n = 1; n <= count; ++n)
        ReadSaldrinRecord(stream, "IDS_SALDRINHEATCHANGERRECORD", n, [&] {
            THeatChanger changer(context.Options);
            THydraulic &p = changer.Primer;
            THydraulic &s = changer.Secunder;
            const QString name = ReadSaldrinText(stream, 4);
            const QString kind = ReadSaldrinText(stream, 10);
            if (kind == QLatin1String("kev.szelep"))
                changer.SubType = THeatChanger::MixingValve1;
            else
                changer.SubType = cartridges ? THeatChanger::HeatingCartridge : THeatChanger::HeatExchanger;
            s.ConnectionPoint[0].Name = ReadSaldrinText(stream, 5);
            s.ConnectionPoint[1].Name = ReadSaldrinText(stream, 5);
            p.Modes[0].Medium.ForwardTemperature = ReadFloat(stream);
            p.Modes[0].Medium.BackwardTemperature = ReadFloat(stream);
            p.Modes[0].Volume = ReadFloat(stream);
            // Stored in kW.
            p.Modes[0].Power = ReadFloat(stream) * 1000;
            p.Modes[0].TotalPressureLoss = ReadFloat(stream);
            s.Modes[0].TotalPressureLoss = ReadFloat(stream);
            SkipSaldrinBytes(stream, 4);
            if (SaldrinVersionHasFeature(version, HeatChangerPressure))
                s.Modes[0].AvailablePressure = ReadFloat(stream);
            if (SaldrinVersionHasFeature(version, HeatChangerWords))
                SkipSaldrinBytes(stream, 4);
            s.Modes[0].Volume = ReadFloat(stream);
            // A medium of its own values.
            s.Modes[0].Medium.MediumType.clear();
            s.Modes[0].Medium.ForwardTemperature = ReadFloat(stream);
            s.Modes[0].Medium.BackwardTemperature = ReadFloat(stream);
            ImportSaldrinExpansionTank(changer.ExpansionTank, stream, version);
            SkipSaldrinBytes(stream, 2);
            qint32 primary = 0;
            StreamReadInt(stream, primary);
            if (primary != 0)
                ImportSaldrinHydraulic(p, stream, context.Names, KindHeatChangerPrimary, context.Collect, version);
            if (context.Collect)
                return;
            HydraulicCalcContext calc = CalcContext(context);
            changer.CalculateFlow(calc);
            Store(context, changer, ItemCode::HeatChanger, name, result);
        });
    return result;
}

SaldrinStoreResult ImportSaldrinSections(TStream &stream, SaldrinReadContext &context, qint16 fileKind)
{
    SaldrinStoreResult result;
    qint16 count = 0;
    const qint16 version = ReadFileHead(stream, fileKind, count);
    for (int n = 1; n <= count; ++n)
        ReadSaldrinRecord(stream, "IDS_SALDRINSECTIONRECORD", n, [&] {
            TNormalSection section(context.Options);
            ImportSaldrinHydraulic(section.Hydraulic, stream, context.Names, KindNormalSection, context.Collect,
                                   version);
            const QString name = ElementName(section.Hydraulic);
            if (context.Collect)
                return;
            HydraulicCalcContext calc = CalcContext(context);
            section.Calculate(calc);
            Store(context, section, ItemCode::NormalSection, name, result);
        });
    return result;
}

SaldrinStoreResult ImportSaldrinPressureLimiters(TStream &stream, SaldrinReadContext &context)
{
    SaldrinStoreResult result;
    qint16 count = 0;
    ReadFileHead(stream, 0, count);
    for (int n = 1; n <= count; ++n)
        ReadSaldrinRecord(stream, "IDS_SALDRINLIMITERRECORD", n, [&] {
            TPressureLimiter limiter;
            THydraulic &h = limiter.Hydraulic;
            h.ConnectionPoint[0].Name = ReadSaldrinText(stream, 5);
            h.ConnectionPoint[1].Name = ReadSaldrinText(stream, 5);
            limiter.OpenPressure = ReadFloat(stream);
            limiter.Volume = ReadFloat(stream);
            limiter.MaxPressure = ReadFloat(stream);
            quint8 mode = 0;
            StreamReadByte(stream, mode);
            limiter.CalculationMode = qint16(qint8(mode));
            ValveSelection &valve = h.Valve[0];
            valve.Type = ReadSaldrinText(stream, 30);
            ReadSizeNumber(stream, valve.Size);
            ReadSizeNumber(stream, valve.RecommendedSize);
            if (valve.Size.isEmpty())
                valve.Size = valve.RecommendedSize;
            SkipSaldrinBytes(stream, 2);
            const QString name = ElementName(h);
            ConvertValve(context, valve, SaldrinNames::OverflowValveSize, SaldrinNames::OverflowValve);
            if (context.Collect)
                return;
            limiter.Calculate();
            Store(context, limiter, ItemCode::PressureLimiter, name, result);
        });
    return result;
}

SaldrinStoreResult ImportSaldrinPressureDifferences(TStream &stream, SaldrinReadContext &context)
{
    SaldrinStoreResult result;
    qint16 count = 0;
    ReadFileHead(stream, 0, count);
    for (int n = 1; n <= count; ++n)
        ReadSaldrinRecord(stream, "IDS_SALDRINREGULATORRECORD", n, [&] {
            TPressureDifference regulator;
            THydraulic &h = regulator.Hydraulic;
            h.ConnectionPoint[0].Name = ReadSaldrinText(stream, 5);
            h.ConnectionPoint[1].Name = ReadSaldrinText(stream, 5);
            regulator.ReferencePoint.Name = ReadSaldrinText(stream, 5);
            regulator.MinimalPressureLoss = ReadFloat(stream);
            regulator.ReferencePressure = ReadFloat(stream);
            regulator.OutPressure = ReadFloat(stream);
            regulator.ProportionBand = ReadFloat(stream);
            ValveSelection &valve = h.Valve[0];
            valve.Type = ReadSaldrinText(stream, 30);
            ReadSizeNumber(stream, valve.Size);
            ReadSizeNumber(stream, valve.RecommendedSize);
            SkipSaldrinBytes(stream, 4);
            h.Modes[0].Volume = ReadFloat(stream);
            h.Modes[0].Power = ReadFloat(stream);
            SkipSaldrinBytes(stream, 8);
            const QString name = ElementName(h);
            ConvertValve(context, valve, SaldrinNames::DiffPressureSize, SaldrinNames::DiffPressure);
            if (context.Collect)
                return;
            regulator.CalculateKv(KvAll);
            Store(context, regulator, ItemCode::PressureDifference, name, result);
        });
    return result;
}
