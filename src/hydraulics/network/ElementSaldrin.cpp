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

// A size number of a regulator's or limiter's record; 0 is none.
void ReadSizeNumber(TStream &stream, QString &size)
{
    // A number of 0 leaves the string as it was, which is empty for a freshly made element. Any
    // other number becomes its decimal text, so 25 is kept as "25".
    qint16 number = 0;
    StreamReadShort(stream, number);
    if (number != 0)
        size = QString::number(number);
}

// The controller or valve of a limiter or regulator, listed or translated.
void ConvertValve(SaldrinReadContext &context, ValveSelection &valve, qint32 withSize, qint32 withoutSize)
{
    // Without a type there is nothing to list or translate, and a size that was read stays as it
    // is.
    if (valve.Type.isEmpty())
        return;
    // When names are not being collected, type and size are replaced in place, so whatever is
    // calculated or stored afterwards must come after this call.
    if (!context.Collect) {
        TranslateSaldrinDevice(context.Names, valve.Type, valve.Size);
        return;
    }
    // The size decides which list the name goes into. Type "AB" with size "25" is listed as "AB
    // 25" under withSize; without a size, "AB" alone goes under withoutSize.
    if (valve.Size.isEmpty())
        context.Names.Add(withoutSize, valve.Type);
    else
        context.Names.Add(withSize, valve.Type + QLatin1Char(' ') + valve.Size);
}

// Only the options are handed over; every other member of the calculation context keeps its
// default.
HydraulicCalcContext CalcContext(const SaldrinReadContext &context)
{
    HydraulicCalcContext calc;
    calc.Options = context.Options;
    return calc;
}

// Serves the elements whose records hold no name of their own: sections, limiters and regulators.
// The connection points must be filled before the call.
QString ElementName(THydraulic &h)
{
    return JoinConnectionNames(h.ConnectionPoint[0].GetName(), h.ConnectionPoint[1].GetName());
}

} // namespace

// Each record is read in full whether names are being collected or elements converted. A
// collecting run then leaves the lambda before anything is calculated or stored, and its result
// comes back as it was constructed.
SaldrinStoreResult ImportSaldrinConsumers(TStream &stream, SaldrinReadContext &context, qint16 fileKind)
{
    SaldrinStoreResult result;
    ReadSaldrinRecords(stream, fileKind, "IDS_SALDRINCONSUMERRECORD", [&](qint16 version) {
        TConsumer consumer(context.Options);
        QString name;
        // Besides filling the hydraulic data, this call delivers the record's name. A name of two
        // characters or fewer ends up empty once its prefix is cut off below.
        ImportSaldrinHydraulic(consumer.Hydraulic, stream, context.Names, KindConsumer, context.Collect,
                               version, &name);
        // The record's name starts with two characters of its own.
        name = name.mid(2);
        if (context.Collect)
            return;
        HydraulicCalcContext calc = CalcContext(context);
        // The answer is not tested, so a consumer whose flow cannot be derived is still stored.
        // With 0.03 K between its temperatures, for example, it keeps the flows it was read with.
        consumer.CalculateFlow(calc);
        StoreSaldrinResult(context, consumer, ItemCode::Consumer, name, result);
    });
    return result;
}

// The cartridges flag only chooses the subtype; the record layout is the same for both. The reads
// follow the order of the record, with fixed text widths, so none of them can be moved or dropped
// without shifting all the later ones.
SaldrinStoreResult ImportSaldrinHeatChangers(TStream &stream, SaldrinReadContext &context, qint16 fileKind,
                                             bool cartridges)
{
    SaldrinStoreResult result;
    ReadSaldrinRecords(stream, fileKind, "IDS_SALDRINHEATCHANGERRECORD", [&](qint16 version) {
        THeatChanger changer(context.Options);
        THydraulic &p = changer.Primer;
        THydraulic &s = changer.Secunder;
        const QString name = ReadSaldrinText(stream, 4);
        // This text outranks the cartridges flag: a record marked as a mixing valve becomes one in
        // either kind of import.
        const QString kind = ReadSaldrinText(stream, 10);
        if (kind == QLatin1String("kev.szelep"))
            changer.SubType = THeatChanger::MixingValve1;
        else
            changer.SubType = cartridges ? THeatChanger::HeatingCartridge : THeatChanger::HeatExchanger;
        s.ConnectionPoint[0].Name = ReadSaldrinText(stream, 5);
        s.ConnectionPoint[1].Name = ReadSaldrinText(stream, 5);
        // The short primary values go into the first mode only. The power is scaled on reading, so
        // 12.5 in the record becomes 12500.
        p.Modes[0].Medium.ForwardTemperature = ReadSaldrinFloat(stream);
        p.Modes[0].Medium.BackwardTemperature = ReadSaldrinFloat(stream);
        p.Modes[0].Volume = ReadSaldrinFloat(stream);
        // Stored in kW.
        p.Modes[0].Power = ReadSaldrinFloat(stream) * 1000;
        p.Modes[0].TotalPressureLoss = ReadSaldrinFloat(stream);
        s.Modes[0].TotalPressureLoss = ReadSaldrinFloat(stream);
        SkipSaldrinBytes(stream, 4);
        // The next two fields exist only in records whose version has the feature. Testing the
        // wrong one would misplace the secondary volume, the temperatures and the tank that
        // follow.
        if (SaldrinVersionHasFeature(version, HeatChangerPressure))
            s.Modes[0].AvailablePressure = ReadSaldrinFloat(stream);
        if (SaldrinVersionHasFeature(version, HeatChangerWords))
            SkipSaldrinBytes(stream, 4);
        s.Modes[0].Volume = ReadSaldrinFloat(stream);
        // A medium of its own values.
        s.Modes[0].Medium.MediumType.clear();
        s.Modes[0].Medium.ForwardTemperature = ReadSaldrinFloat(stream);
        s.Modes[0].Medium.BackwardTemperature = ReadSaldrinFloat(stream);
        ImportSaldrinExpansionTank(changer.ExpansionTank, stream, version);
        SkipSaldrinBytes(stream, 2);
        // A nonzero number announces a complete hydraulic block for the primary side. It is read
        // into the same object as the short values above, and therefore after them. A collecting
        // run reads it too, because the block has names of its own to list.
        qint32 primary = 0;
        StreamReadInt(stream, primary);
        if (primary != 0)
            ImportSaldrinHydraulic(p, stream, context.Names, KindHeatChangerPrimary, context.Collect, version);
        if (context.Collect)
            return;
        HydraulicCalcContext calc = CalcContext(context);
        // Runs last, when both sides, the tank and the optional primary block are in place.
        changer.CalculateFlow(calc);
        StoreSaldrinResult(context, changer, ItemCode::HeatChanger, name, result);
    });
    return result;
}

SaldrinStoreResult ImportSaldrinSections(TStream &stream, SaldrinReadContext &context, qint16 fileKind)
{
    SaldrinStoreResult result;
    ReadSaldrinRecords(stream, fileKind, "IDS_SALDRINSECTIONRECORD", [&](qint16 version) {
        TNormalSection section(context.Options);
        ImportSaldrinHydraulic(section.Hydraulic, stream, context.Names, KindNormalSection, context.Collect,
                               version);
        // The name comes from the connection points, so it can only be formed after the hydraulic
        // data has been read.
        const QString name = ElementName(section.Hydraulic);
        if (context.Collect)
            return;
        HydraulicCalcContext calc = CalcContext(context);
        section.Calculate(calc);
        StoreSaldrinResult(context, section, ItemCode::NormalSection, name, result);
    });
    return result;
}

SaldrinStoreResult ImportSaldrinPressureLimiters(TStream &stream, SaldrinReadContext &context)
{
    SaldrinStoreResult result;
    // The version goes unused: the limiter's fields are read in one fixed layout.
    ReadSaldrinRecords(stream, 0, "IDS_SALDRINLIMITERRECORD", [&](qint16) {
        TPressureLimiter limiter;
        THydraulic &h = limiter.Hydraulic;
        h.ConnectionPoint[0].Name = ReadSaldrinText(stream, 5);
        h.ConnectionPoint[1].Name = ReadSaldrinText(stream, 5);
        limiter.OpenPressure = ReadSaldrinFloat(stream);
        limiter.Volume = ReadSaldrinFloat(stream);
        limiter.MaxPressure = ReadSaldrinFloat(stream);
        // The byte is signed. Going through qint8 turns 255 into -1; a direct conversion to qint16
        // would give 255.
        quint8 mode = 0;
        StreamReadByte(stream, mode);
        limiter.CalculationMode = qint16(qint8(mode));
        ValveSelection &valve = h.Valve[0];
        valve.Type = ReadSaldrinText(stream, 30);
        ReadSizeNumber(stream, valve.Size);
        // The recommended size steps in when the record has no chosen one: 0 and 20 give size
        // "20". With both at 0 the size stays empty and the valve counts as one without a size.
        ReadSizeNumber(stream, valve.RecommendedSize);
        if (valve.Size.isEmpty())
            valve.Size = valve.RecommendedSize;
        SkipSaldrinBytes(stream, 2);
        const QString name = ElementName(h);
        // Has to follow the size fallback, because the size is part of the listed name and is
        // translated along with the type.
        ConvertValve(context, valve, SaldrinNames::OverflowValveSize, SaldrinNames::OverflowValve);
        if (context.Collect)
            return;
        limiter.Calculate();
        StoreSaldrinResult(context, limiter, ItemCode::PressureLimiter, name, result);
    });
    return result;
}

SaldrinStoreResult ImportSaldrinPressureDifferences(TStream &stream, SaldrinReadContext &context)
{
    SaldrinStoreResult result;
    ReadSaldrinRecords(stream, 0, "IDS_SALDRINREGULATORRECORD", [&](qint16) {
        TPressureDifference regulator;
        THydraulic &h = regulator.Hydraulic;
        h.ConnectionPoint[0].Name = ReadSaldrinText(stream, 5);
        h.ConnectionPoint[1].Name = ReadSaldrinText(stream, 5);
        // A regulator has a third point besides its two ends. It is kept apart from the connection
        // points and plays no part in the element's name.
        regulator.ReferencePoint.Name = ReadSaldrinText(stream, 5);
        regulator.MinimalPressureLoss = ReadSaldrinFloat(stream);
        regulator.ReferencePressure = ReadSaldrinFloat(stream);
        regulator.OutPressure = ReadSaldrinFloat(stream);
        regulator.ProportionBand = ReadSaldrinFloat(stream);
        ValveSelection &valve = h.Valve[0];
        valve.Type = ReadSaldrinText(stream, 30);
        // Chosen and recommended size stay separate here. A chosen size of 0 remains empty even if
        // a recommended one was read, and the valve is then listed by its type alone.
        ReadSizeNumber(stream, valve.Size);
        ReadSizeNumber(stream, valve.RecommendedSize);
        SkipSaldrinBytes(stream, 4);
        h.Modes[0].Volume = ReadSaldrinFloat(stream);
        h.Modes[0].Power = ReadSaldrinFloat(stream);
        SkipSaldrinBytes(stream, 8);
        const QString name = ElementName(h);
        ConvertValve(context, valve, SaldrinNames::DiffPressureSize, SaldrinNames::DiffPressure);
        if (context.Collect)
            return;
        // Needs the flow read above and the translated valve, so it comes after both and is left
        // out while names are being collected.
        regulator.CalculateKv(KvAll);
        StoreSaldrinResult(context, regulator, ItemCode::PressureDifference, name, result);
    });
    return result;
}
