/*
 * Checks the hot water system item along two paths: its data through storage (chunked stream, flat
 * stream, XML) and its energy calculation for a building or a zone. SampleItem fills an item with
 * recognisable values, and StreamBytes turns an item into bytes so that two can be compared whole.
 * The calculation tests set inputs on the item, run it, then read the results from the same item,
 * which keeps them in fields such as qHMV, WFinal and EnergyConsumptions. Mode selects the 2006 or
 * the 2023 rules, and these differ in the demand, the loss tables and the results filled in.
 */
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SystemLossFit.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "climate/ClimateContext.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Context points at Options in the same object, so the fixture must stay in place and outlive the
// items built from its Context.
struct WaterFixture {
    ScopedProgramState State;
    TProjektOptions Options;
    ProjectContext Context;
    explicit WaterFixture(qint16 norm = 8)
    {
        // The norm has to be set before an item is constructed, because a new item takes its Mode
        // from it: 8 gives Mode 1, the 2023 rules, and 7 gives Mode 0, the 2006 rules.
        Options.Energetic.EPBDCalculationNorm = norm;
        Context.ProjektOptions = &Options;
    }
};

// A user-typed gas heater of the given share.
TStokerItem GasHeater(float share, float ck, float qkv = 0)
{
    TStokerItem s;
    s.Type = TStokerItem::WaterHeating;
    // A user-defined heater uses the typed ck and qkv instead of the loss tables, so expected
    // energies can be worked out by hand.
    s.UserDefined = 1;
    s.CkDescription = QStringLiteral("Gázkazán");
    s.EnergySourceType = EnergySource::Gas;
    s.Share = share;
    s.Ck = ck;
    s.qkv = qkv;
    return s;
}

// Neighbouring values mostly differ, for instance 200 for SystemArea and 210 for TotalArea, so
// fields swapped between writing and reading show up.
TWaterHeatingEnergyItem SampleItem(const ProjectContext &context)
{
    TWaterHeatingEnergyItem w(context);
    w.Description = QStringLiteral("Lakások");
    w.SystemArea = 200;
    w.TotalArea = 210;
    w.Area = 200;
    // The flags choose the simple collector, yet both collectors are filled in below, because
    // storage has to keep the unused one too.
    w.UserFlags = TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UseCollector |
                  TWaterHeatingEnergyItem::SimpleCollector;
    w.qHMV = 25.5f;
    // The shares add up to 0.7 + 0.3 = 1, as the calculation requires.
    w.Generators = {GasHeater(0.7f, 1.2f, 0.1f), GasHeater(0.3f, 0.3f)};
    w.qfvDescription = QStringLiteral("saját");
    w.qfv = 12;
    w.Ec = 0.4f;
    w.qftType = 4;
    w.qft = 3;
    w.EcType = 1;
    w.EcDescription = QStringLiteral("keringtetés");
    w.BuildingCategory = TWaterHeatingEnergyItem::OtherBuilding;
    THMVUsing u;
    u.Type = QStringLiteral("Irodaház");
    u.DailyValue = 0.4f;
    u.Quantity = 10;
    w.HMVUsings = {u};
    w.SimpleHMVCollector.Type = QStringLiteral("síkkolektor");
    w.SimpleHMVCollector.Surface = 6;
    w.Collector.Surface = 5;
    w.WFinal = 77;
    w.Sus = 3;
    return w;
}

// Takes the base type, so it also works on clones. Equal bytes cover whatever WriteStream writes,
// but can't reveal a field that it leaves out.
QByteArray StreamBytes(const TEnergyItem &item)
{
    MyMemoryStream stream;
    item.WriteStream(stream);
    return stream.Data();
}

} // namespace

TEST(WaterHeatingEnergyItem, NewItemDefaults)
{
    WaterFixture f(8);
    TWaterHeatingEnergyItem w(f.Context);
    EXPECT_EQ(w.Kind, EnergyKind::WaterHeating);
    EXPECT_EQ(w.Mode, 1);
    EXPECT_EQ(w.UserFlags, TWaterHeatingEnergyItem::SimpleCollector);
    EXPECT_EQ(w.GetStokerCount(), 1);
    // A diagram belongs to the detailed collector: it needs UseCollector set and SimpleCollector
    // clear. A new item has it the other way round.
    EXPECT_FALSE(w.HasDiagram());
    EXPECT_TRUE(w.HasData());
    WaterFixture old(7);
    TWaterHeatingEnergyItem w0(old.Context);
    EXPECT_EQ(w0.Mode, 0);
    EXPECT_FALSE(w0.HasData());
    // Assigning the flags, rather than adding one, also drops the default SimpleCollector and so
    // selects the detailed collector.
    w0.UserFlags = TWaterHeatingEnergyItem::UseCollector;
    EXPECT_TRUE(w0.HasDiagram());
    RegisterEnergySystemKinds();
    const std::unique_ptr<TEnergyItem> made = CreateEnergyItem(EnergyKind::WaterHeating, f.Context);
    // The cast yields null both for a null pointer and for an item of another type, so this one
    // check covers both.
    ASSERT_NE(dynamic_cast<TWaterHeatingEnergyItem *>(made.get()), nullptr);
}

TEST(WaterHeatingEnergyItem, ChunkedStreamRoundTripUnderEitherRules)
{
    WaterFixture f;
    // The reading item starts with Mode 1 from the fixture's norm, so in the pass with mode 0 the
    // value can come only from the stream.
    for (qint16 mode : {0, 1}) {
        TWaterHeatingEnergyItem w = SampleItem(f.Context);
        w.Mode = mode;
        const QByteArray bytes = StreamBytes(w);
        MyMemoryStream stream;
        stream.Write(bytes.constData(), bytes.size());
        stream.SetPosition(0);
        TWaterHeatingEnergyItem read(f.Context);
        ASSERT_TRUE(read.ReadStream(stream, 70, TEnergyItem::ChunkedForm));
        // The reader must use up the record exactly. If it stopped early or late, whatever follows
        // in a longer stream would be read from the wrong place.
        EXPECT_EQ(stream.Position(), stream.Size());
        EXPECT_EQ(StreamBytes(read), bytes) << mode;
        // Read again into the same item: nothing doubles.
        stream.SetPosition(0);
        // The lists must be replaced, not appended to: otherwise the two heaters would become four
        // and the bytes would differ.
        read.ReadStream(stream, 70, TEnergyItem::ChunkedForm);
        EXPECT_EQ(StreamBytes(read), bytes) << mode;
        EXPECT_EQ(read.Mode, mode);
        // Saved under the 2006 rules, the 2023 data stay.
        EXPECT_EQ(read.HMVUsings, w.HMVUsings);
        // The byte comparison would still pass if a field were dropped by both the writer and the
        // reader, so these fields are compared with the sample directly.
        EXPECT_EQ(read.EcType, 1);
        EXPECT_EQ(read.EcDescription, QStringLiteral("keringtetés"));
        EXPECT_EQ(read.BuildingCategory, TWaterHeatingEnergyItem::OtherBuilding);
        EXPECT_FLOAT_EQ(read.WFinal, 77);
        EXPECT_EQ(read.Generators, w.Generators);
        EXPECT_EQ(read.SimpleHMVCollector, w.SimpleHMVCollector);
        EXPECT_FLOAT_EQ(read.Collector.Surface, 5);
        EXPECT_FLOAT_EQ(read.qHMV, 25.5f);
    }
}

TEST(WaterHeatingEnergyItem, ChunkedRecordsOfOlderWriters)
{
    WaterFixture f;
    TWaterHeatingEnergyItem w = SampleItem(f.Context);
    MyMemoryStream stream;
    // StreamBeginChunk returns a mark that StreamEndChunk needs to close the same chunk, so the
    // two calls must stay paired around the contents. The fields are written by hand because the
    // current writer no longer produces this shape.
    qint64 chunk = StreamBeginChunk(stream, 1);
    stream.WriteString(QStringLiteral("HMV"));
    stream.WriteString(QString());
    for (float v : {100.0f, 0.0f})
        StreamWriteFloat(stream, v);
    StreamWriteShort(stream, 0);
    StreamWriteShort(stream, -1);
    stream.WriteString(QString());
    StreamWriteFloat(stream, 0);
    StreamWriteFloat(stream, 0);
    StreamWriteShort(stream, -1);
    stream.WriteString(QString());
    StreamWriteFloat(stream, 0);
    StreamWriteFloat(stream, 0);
    // UsingFlag, Area and qHMV follow one another here, so the 30 must come back as qHMV.
    StreamWriteShort(stream, 1);
    StreamWriteFloat(stream, 100);
    StreamWriteFloat(stream, 30);
    StreamWriteFloat(stream, 0);
    StreamWriteShort(stream, 0);
    StreamWriteShort(stream, 0);
    StreamEndChunk(stream, chunk);
    // Two chunked heaters, an unknown chunk, then a flat one.
    for (float share : {0.25f, 0.5f}) {
        // Each heater has a chunk of its own, so the reader has to append to the list chunk by
        // chunk.
        chunk = StreamBeginChunk(stream, 8);
        GasHeater(share, 1).WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    // The reader has to step over an id it does not know and carry on, or the heater after it
    // would be lost.
    chunk = StreamBeginChunk(stream, 20);
    StreamWriteFloat(stream, 1);
    StreamEndChunk(stream, chunk);
    // Here the heater's fields stand directly in the chunk: the type first, then the share of
    // 0.125 by which it is recognised below.
    chunk = StreamBeginChunk(stream, 2);
    StreamWriteShort(stream, 2);
    StreamWriteFloat(stream, 0.125f);
    StreamWriteShort(stream, 2);
    StreamWriteFloat(stream, 1);
    StreamWriteShort(stream, 0);
    StreamWriteShort(stream, -1);
    stream.WriteString(QString());
    StreamWriteFloat(stream, 1);
    StreamWriteFloat(stream, 0);
    StreamWriteFloat(stream, 0);
    StreamEndChunk(stream, chunk);
    // No chunk count is written in advance, so this mark tells the reader where the record stops.
    StreamEndRecord(stream);
    stream.SetPosition(0);
    TWaterHeatingEnergyItem read(f.Context);
    read.ReadStream(stream, 70, TEnergyItem::ChunkedForm);
    EXPECT_EQ(stream.Position(), stream.Size());
    // Both forms of heater chunk end up in one list, in stream order: 0.25, 0.5, 0.125.
    ASSERT_EQ(read.Generators.size(), 3);
    EXPECT_FLOAT_EQ(read.Generators[0].Share, 0.25f);
    EXPECT_FLOAT_EQ(read.Generators[1].Share, 0.5f);
    EXPECT_FLOAT_EQ(read.Generators[2].Share, 0.125f);
    // The short first chunk holds no EcType or EcDescription, so they must read as no row chosen
    // and no text.
    EXPECT_EQ(read.EcType, -1);
    EXPECT_EQ(read.EcDescription, QString());
    EXPECT_EQ(read.BuildingCategory, 0);
    EXPECT_TRUE(read.HMVUsings.isEmpty());
    EXPECT_FLOAT_EQ(read.qHMV, 30);
}

TEST(WaterHeatingEnergyItem, FlatRecords)
{
    WaterFixture f;
    // The two versions lie on either side of the thresholds 58, 60, 62 and 64 used below: 57 has
    // none of the added fields and 64 has all of them. A flat record carries no ids or lengths, so
    // one field read in the wrong version shifts everything after it.
    for (qint16 version : {57, 64}) {
        MyMemoryStream stream;
        stream.WriteString(QStringLiteral("HMV"));
        stream.WriteString(QStringLiteral("régi"));
        StreamWriteFloat(stream, 90);
        StreamWriteFloat(stream, 95);
        StreamWriteShort(stream, 0);
        StreamWriteShort(stream, -1);
        stream.WriteString(QString());
        StreamWriteFloat(stream, 10);
        StreamWriteFloat(stream, 0.5f);
        StreamWriteShort(stream, -1);
        stream.WriteString(QString());
        StreamWriteFloat(stream, 5);
        StreamWriteFloat(stream, 44);
        if (version >= 58) {
            StreamWriteShort(stream, 1);
            StreamWriteFloat(stream, 90);
            StreamWriteFloat(stream, 28);
        }
        // The number of heaters comes first, then the fields of the one heater without a chunk
        // around them.
        StreamWriteShort(stream, 1);
        TStokerItem s = GasHeater(1, 1.1f);
        StreamWriteShort(stream, s.Type);
        StreamWriteFloat(stream, s.Share);
        StreamWriteShort(stream, s.EnergySourceType);
        StreamWriteFloat(stream, 1);
        StreamWriteShort(stream, 1);
        StreamWriteShort(stream, -1);
        stream.WriteString(QString());
        StreamWriteFloat(stream, 1.1f);
        StreamWriteFloat(stream, 0);
        if (version >= 62)
            StreamWriteFloat(stream, 0.2f); // the heater's SusFactor
        StreamWriteShort(stream, 0); // no carriers
        if (version >= 60)
            StreamWriteShort(stream, 0); // no unique items
        TCollector collector;
        // The surface of 7 differs from the default of 4, so the check below tells a collector
        // that was read from one left untouched.
        collector.Surface = 7;
        if (version >= 64)
            collector.WriteStream(stream);
        if (version >= 62)
            StreamWriteFloat(stream, 2.5f); // Sus
        const qint64 end = stream.Position();
        stream.SetPosition(0);
        TWaterHeatingEnergyItem read(f.Context);
        read.ReadStream(stream, version, TEnergyItem::FlatForm);
        EXPECT_EQ(stream.Position(), end) << version;
        // This form stores no Mode, so the record must be taken as one under the 2006 rules,
        // although the fixture's norm gives a new item Mode 1.
        EXPECT_EQ(read.Mode, 0);
        EXPECT_EQ(read.UsingFlag, version >= 58 ? 1 : 0);
        EXPECT_FLOAT_EQ(read.qHMV, version >= 58 ? 28 : 0);
        EXPECT_FLOAT_EQ(read.Area, version >= 58 ? 90 : 0);
        EXPECT_FLOAT_EQ(read.Collector.Surface, version >= 64 ? 7 : 4);
        EXPECT_FLOAT_EQ(read.SpecificPrimerEnergy, 44);
        ASSERT_EQ(read.Generators.size(), 1);
        EXPECT_FLOAT_EQ(read.Generators[0].Ck, 1.1f);
    }
}

TEST(WaterHeatingEnergyItem, XmlRoundTrips)
{
    WaterFixture f;
    TWaterHeatingEnergyItem w = SampleItem(f.Context);
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    w.WriteXML(doc.DocumentElement(), QString());
    // The suffix becomes part of the element's name, so the two copies can be told apart in one
    // document.
    w.WriteXML(doc.DocumentElement(), QStringLiteral("_1"));
    const XmlNode e = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32WaterHeatingSystemItem"));
    ASSERT_FALSE(e.IsNull());
    EXPECT_FALSE(doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32WaterHeatingSystemItem_1")).IsNull());
    // The row is written even when none is chosen: -1 goes out as text beside the user's own
    // description.
    EXPECT_EQ(e.ChildElement(QStringLiteral("qfvType")).Text(), QStringLiteral("-1"));
    EXPECT_EQ(e.ChildElement(QStringLiteral("qfvDescription")).Text(), QStringLiteral("saját"));
    EXPECT_EQ(e.ChildElement(QStringLiteral("qftType")).Text(), QStringLiteral("4"));

    TWaterHeatingEnergyItem node(f.Context);
    // The same document is read in two ways, first from the node tree and further down from the
    // pull parser, and both must give the same data.
    node.ReadXMLNode(e);
    EXPECT_EQ(node.Mode, 1);
    EXPECT_EQ(node.qfvType, -1);
    EXPECT_EQ(node.UserFlags, w.UserFlags);
    EXPECT_FLOAT_EQ(node.qfv, 12);
    EXPECT_EQ(node.qftType, 4);
    EXPECT_EQ(node.EcType, 1);
    EXPECT_EQ(node.BuildingCategory, 2);
    EXPECT_EQ(node.HMVUsings, w.HMVUsings);
    EXPECT_EQ(node.SimpleHMVCollector, w.SimpleHMVCollector);
    EXPECT_FLOAT_EQ(node.Collector.Surface, 5);
    ASSERT_EQ(node.Generators.size(), 2);
    EXPECT_FLOAT_EQ(node.Generators[1].Ck, 0.3f);

    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    QList<bool> ends;
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag &&
            parser.CurName().startsWith(QLatin1String("Kalvend32WaterHeatingSystemItem"))) {
            TWaterHeatingEnergyItem pulled(f.Context);
            // ReadXML moves the shared parser on through the element, and the outer loop continues
            // from where it stopped. Its result tells whether the end tag was met; the data
            // checked below must arrive in both cases.
            ends << pulled.ReadXML(parser);
            EXPECT_EQ(pulled.Generators.size(), 2);
            EXPECT_EQ(pulled.HMVUsings, w.HMVUsings);
            EXPECT_EQ(pulled.SimpleHMVCollector, w.SimpleHMVCollector);
            EXPECT_EQ(pulled.qftType, 4);
            EXPECT_FLOAT_EQ(pulled.qHMV, 25.5f);
            EXPECT_EQ(pulled.EcDescription, e.ChildElement(QStringLiteral("EcDescription")).Text());
        }
    // The second element (with the suffix) has no end tag the reader stops at.
    EXPECT_EQ(ends, (QList<bool>{true, false}));
}

TEST(WaterHeatingEnergyItem, CategoryDemandOfTheNewRules)
{
    WaterFixture f;
    FakeEnergyBuilding building;
    struct Case {
        qint16 Category;
        float SystemArea, DefaultArea, qHMV, Area;
    } cases[] = {
        {0, 0, 100, 25, 100},
        {1, 0, 100, 30, 100},
        {2, 200, 100, 365.0f * 14 / 200, 200}, // 25.55
        // Without a served area the area calculated over stands in, so the
        // demand stays kWh/m2a.
        {2, 0, 150, 365.0f * 14 / 150, 150},
    };
    for (const Case &c : cases) {
        // The calculation writes qHMV and Area back into the item, so each case starts from a new
        // one.
        TWaterHeatingEnergyItem w(f.Context);
        w.UserFlags = TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft |
                      TWaterHeatingEnergyItem::UserEc;
        w.qfv = 10;
        w.qft = 5;
        w.Ec = 0.5f;
        w.BuildingCategory = c.Category;
        w.SystemArea = c.SystemArea;
        w.Generators = {GasHeater(1, 1.2f, 0.25f)};
        // The daily demand is 0.4 * 10 + 2 * 5 = 14 kWh, or 5110 kWh in 365 days. Over 200 m2 that
        // makes 25.55 kWh/m2a. Categories 0 and 1 ignore this list and use 25 and 30.
        THMVUsing persons, beds;
        persons.DailyValue = 0.4f;
        persons.Quantity = 10;
        beds.DailyValue = 2;
        beds.Quantity = 5;
        w.HMVUsings = {persons, beds};
        // The served area is used when it is given, otherwise the default area. The 99 turns up in
        // no expected value, as these rules set the demand themselves.
        EXPECT_FLOAT_EQ(w.CalculateForBuilding(99, c.DefaultArea, building, &f.Options), c.Area);
        EXPECT_FLOAT_EQ(w.qHMV, c.qHMV) << c.Category;
        // The typed losses are percentages of the demand, so 10 and 5 add 0.1 and 0.05. The first
        // case gives 100 * 1.15 * 25 = 2875, and with Ck 1.2 the gas comes to 3450.
        const float q = c.Area * (1 + 0.1f + 0.05f) * c.qHMV;
        EXPECT_NEAR(w.EnergyConsumptions.Values[EnergySource::Gas], q * 1.2f, q * 1e-5f);
        // Auxiliary electricity is Ec plus the heater's qkv, 0.5 + 0.25, for each square metre: 75
        // in the first case.
        EXPECT_FLOAT_EQ(w.WFinal, c.Area * 0.75f);
        EXPECT_FLOAT_EQ(w.SpecificPrimerEnergy, 0);
        EXPECT_FALSE(w.EnergyConsumptions.TableItems.isEmpty());
    }
    EXPECT_NEAR(365.0f * 14 / 200, 25.55f, 1e-4f);
}

TEST(WaterHeatingEnergyItem, SharesAndAreaGuardTheCalculation)
{
    WaterFixture f;
    FakeEnergyBuilding building;
    TWaterHeatingEnergyItem w(f.Context);
    w.Generators = {GasHeater(0.5f, 1.2f)};
    w.CalculateForBuilding(20, 100, building, &f.Options);
    EXPECT_EQ(w.Status(), TWaterHeatingEnergyItem::CalcStatus::SharesNotOne);
    // Shares of 0.5 stop the calculation before any consumption is entered, but the demand and the
    // area have already been set by then.
    EXPECT_EQ(w.EnergyConsumptions, TEnergyConsumption());
    EXPECT_FLOAT_EQ(w.qHMV, 25);
    EXPECT_FLOAT_EQ(w.Area, 100);
    EXPECT_FALSE(w.StatusText().isEmpty());
    // The sum is now 0.99995, close enough to 1 to be accepted despite rounding in typed shares.
    w.Generators.append(GasHeater(0.49995f, 1));
    // Calculate is given no area and works with the 100 that the call above left in the item.
    EXPECT_TRUE(w.Calculate(365, &f.Options));
    EXPECT_EQ(w.Status(), TWaterHeatingEnergyItem::CalcStatus::Calculated);
    // The shares are still accepted here, so the zero area alone is the reason for the refusal.
    EXPECT_FALSE(w.CalculateForZone(365, 0, 0, &f.Options));
    EXPECT_EQ(w.Status(), TWaterHeatingEnergyItem::CalcStatus::NoArea);
}

TEST(WaterHeatingEnergyItem, OlderRulesPrimaryEnergy)
{
    WaterFixture f(7);
    FakeEnergyBuilding building;
    TWaterHeatingEnergyItem w(f.Context);
    ASSERT_EQ(w.Mode, 0);
    // UserEc is not set, yet the typed Ec counts: under these rules Ec belongs to the distribution
    // row, so UserQfv covers it as well.
    w.UserFlags = TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft;
    w.qfv = 10;
    w.qft = 10;
    w.Ec = 0.5f;
    TStokerItem heater = GasHeater(1, 1.25f, 0.5f);
    heater.EnergySourceType = EnergySource::Electric;
    w.Generators = {heater};
    w.CalculateForBuilding(30, 100, building, &f.Options);
    EXPECT_FLOAT_EQ(w.qHMV, 30);
    const int norm = 7;
    const float ev = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const float esus = GetEnergySourceEsus(&f.Options, EnergySource::Electric, norm);
    // The heater's factor is read after the calculation, because the test never sets it itself.
    const float e = w.Generators[0].PrimerEnergyMultiplier;
    // Losses of 10 % and 10 % raise the demand of 30 to 36 kWh/m2a.
    const float qg = 1.2f * 30;
    // The heater takes 36 * 1.25 = 45 at its own factor, and the auxiliary electricity is Ec + qkv
    // = 0.5 + 0.5 = 1.0 at the factor for electricity.
    EXPECT_NEAR(w.SpecificPrimerEnergy, qg * 1.25f * e + 1.0f * ev, 1e-4f);
    EXPECT_NEAR(w.Sus, 1.0f * esus + qg * w.Generators[0].GetWeightedFactor(false), 1e-4f);
    EXPECT_FLOAT_EQ(w.WFinal, 100);
    // The consumption rows belong to the new rules and stay empty under these.
    EXPECT_TRUE(w.EnergyConsumptions.TableItems.isEmpty());
}

TEST(WaterHeatingEnergyItem, LossTablesFollowTheRowsAndTheRules)
{
    WaterFixture f;
    FakeEnergyBuilding building;
    // TotalArea 0 and Area 80: the tables are read at 80.
    TWaterHeatingEnergyItem w(f.Context);
    // Each row is the record number in its own family: qftType in 10, EcType in 11 and qfvType in
    // 9.
    w.qftType = 4;
    w.EcType = 1;
    w.qfvType = 0;
    w.Generators = {GasHeater(1, 1)};
    w.CalculateForBuilding(0, 80, building, &f.Options);
    EXPECT_FLOAT_EQ(w.qft, GetSystemLossFit(1, 10, 4, 80));
    // Guards the check above: if the fit were equal at 80 and 200, the test could not tell which
    // area had been used.
    EXPECT_NE(GetSystemLossFit(1, 10, 4, 80), GetSystemLossFit(1, 10, 4, 200));
    EXPECT_FLOAT_EQ(w.Ec, GetSystemLossFit(1, 11, 1, 80));
    EXPECT_FLOAT_EQ(w.qfv, GetSystemLossFit(1, 9, 0, 80));
    // Under the 2006 rules Ec comes from the distribution row.
    w.Mode = 0;
    // EcType still holds 1, so a match with record 4 below proves that Ec follows qfvType.
    w.qfvType = 4;
    w.Calculate(365, &f.Options);
    EXPECT_FLOAT_EQ(w.Ec, GetSystemLossFit(0, 11, 4, 80));
    EXPECT_FLOAT_EQ(w.qfv, GetSystemLossFit(0, 9, 4, 80));
}

TEST(WaterHeatingEnergyItem, SimpleCollectorShare)
{
    WaterFixture f;
    TWaterHeatingEnergyItem w(f.Context);
    w.UserFlags = TWaterHeatingEnergyItem::UseCollector | TWaterHeatingEnergyItem::SimpleCollector |
                  TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft | TWaterHeatingEnergyItem::UserEc;
    w.qHMV = 30;
    w.SimpleHMVCollector.Type = QStringLiteral("síkkolektor");
    w.BuildingCategory = TWaterHeatingEnergyItem::OtherResidential;
    w.Generators = {GasHeater(1, 1)};
    // No days: nothing from the collector.
    ASSERT_TRUE(w.CalculateForZone(0, 100, 100, &f.Options));
    EXPECT_FLOAT_EQ(w.EnergyConsumptions.Values[EnergySource::SolarTherm], 0);
    EXPECT_FLOAT_EQ(w.EnergyConsumptions.Values[EnergySource::Gas], 3000);
    // The same item is calculated again, so the results must replace the earlier 3000 of gas
    // instead of adding to it.
    ASSERT_TRUE(w.CalculateForZone(365, 100, 100, &f.Options));
    const float p = w.SimpleHMVCollector.EnergyProduction;
    EXPECT_NEAR(p, 1876.7f, 0.1f);
    EXPECT_FLOAT_EQ(w.EnergyConsumptions.Values[EnergySource::SolarTherm], p);
    // The collector's yield is taken off the demand of 30 * 100 = 3000, which leaves about 1123
    // for the gas heater.
    EXPECT_NEAR(w.EnergyConsumptions.Values[EnergySource::Gas], 3000 - p, 0.01f);
    EXPECT_FLOAT_EQ(w.WFinal, 4 * 4 + 50);
    bool solarRow = false;
    // The row is searched for, so its place in the table doesn't matter. The exact comparison
    // works because the row holds the same float, not one worked out again.
    for (const TConsumptionTableItem &row : w.EnergyConsumptions.TableItems)
        solarRow = solarRow || (row.ID == 12 && row.Consumption == p);
    EXPECT_TRUE(solarRow);
}

TEST(WaterHeatingEnergyItem, DetailedCollectorRunsWithoutAWindow)
{
    WaterFixture f;
    TWaterHeatingEnergyItem w(f.Context);
    w.UserFlags = TWaterHeatingEnergyItem::UseCollector | TWaterHeatingEnergyItem::UserQfv |
                  TWaterHeatingEnergyItem::UserQft | TWaterHeatingEnergyItem::UserEc;
    w.Mode = 0; // the zone calculation keeps the stored demand
    // Chosen for round numbers: 36.5 * 100 = 3650 a year, which is a collector request of 10 a
    // day.
    w.qHMV = 36.5f;
    w.Generators = {GasHeater(1, 1)};
    // Without a run the collector is not simulated: no share.
    ASSERT_TRUE(w.CalculateForZone(365, 100, 100, &f.Options));
    EXPECT_FLOAT_EQ(w.Collector.Request, 10);
    EXPECT_FLOAT_EQ(w.EnergyConsumptions.Values[EnergySource::Gas], 3650);
    // An earlier simulation of the same inputs is taken from the run's cache,
    // so no weather data are fetched.
    TCollector earlier = w.Collector;
    // The numbers agree with one another: 0.4 * 3650 = 1460 from the collector, which leaves 2190
    // for gas.
    earlier.CoverRatio = 0.4f;
    earlier.EnergyProduction = 1460;
    earlier.ElectricRequest = 50;
    ClimateContext &climate = ProgramClimate();
    climate.CollectorResults.push_back(earlier);
    // The item is handed the address of this object, so it has to stay in scope through the
    // calculation below.
    const TCollectorRun run = CollectorRunOf(climate, nullptr, std::nullopt);
    w.SetCollectorRun(&run);
    ASSERT_TRUE(w.CalculateForZone(365, 100, 100, &f.Options));
    EXPECT_FLOAT_EQ(w.Collector.CoverRatio, 0.4f);
    EXPECT_FLOAT_EQ(w.EnergyConsumptions.Values[EnergySource::Gas], 3650 * 0.6f);
    EXPECT_FLOAT_EQ(w.EnergyConsumptions.Values[EnergySource::SolarTherm], 1460);
    // With no losses or heater electricity set, what remains is the 50 of the cached
    // ElectricRequest.
    EXPECT_FLOAT_EQ(w.WFinal, 50);
}

TEST(WaterHeatingEnergyItem, ReferenceSystem)
{
    WaterFixture f;
    FakeEnergyBuilding building;
    TWaterHeatingEnergyItem w = SampleItem(f.Context);
    // Set to the other rules on purpose, so that the change to Mode 1 can be seen.
    w.Mode = 0;
    w.SetReferenceSystem(building);
    EXPECT_EQ(w.Mode, 1);
    EXPECT_EQ(w.UserFlags, 0);
    // The two heaters of the sample must be replaced by the single reference heater, not joined by
    // it.
    ASSERT_EQ(w.Generators.size(), 1);
    EXPECT_EQ(w.Generators[0].Type, TStokerItem::WaterHeating);
    EXPECT_EQ(w.Generators[0].CkType, 3);
    EXPECT_EQ(w.Generators[0].EnergySourceType, EnergySource::Gas);
    EXPECT_FLOAT_EQ(w.Generators[0].PrimerEnergyMultiplier, GetPrimaryEnergyFactor(EnergySource::Gas, 8, 0));
    // The table is read at the sample's TotalArea of 210, not at its Area of 200. Area stands in
    // only when TotalArea is 0.
    EXPECT_FLOAT_EQ(w.Generators[0].Ck, GetSystemLossFit(1, 7, 3, 210));
    EXPECT_EQ(w.qfvType, 0);
    EXPECT_EQ(w.qftType, 0);
    EXPECT_EQ(w.EcType, 1);
    EXPECT_EQ(w.BuildingCategory, TWaterHeatingEnergyItem::OtherBuilding);
    building.Flags = 8;
    // Called again on the same item: the distribution row must follow the building's changed
    // flags, not the row left by the first call.
    w.SetReferenceSystem(building);
    EXPECT_EQ(w.qfvType, 2);
}

TEST(WaterHeatingEnergyItem, CopiesAndDisallowedFuels)
{
    WaterFixture f;
    FakeEnergyBuilding building;
    const TWaterHeatingEnergyItem w = SampleItem(f.Context);
    // Registration comes before the cloning, which has to create a new item of the same kind.
    const std::unique_ptr<TEnergyItem> copy = [&] {
        RegisterEnergySystemKinds();
        return CloneEnergyItem(w, f.Context);
    }();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(StreamBytes(*copy), StreamBytes(w));
    TPrintfStringStream warnings;
    EXPECT_FALSE(w.HasDisallowedFuel(building, warnings));
}

TEST(WaterHeatingEnergyItem, MissingLossTablesAreNamed)
{
    WaterFixture f;
    FakeEnergyBuilding building;
    TWaterHeatingEnergyItem w(f.Context);
    w.Area = 100;
    w.SetReferenceSystem(building);
    const QStringList missing = w.MissingLossTables();
    // These are the records the reference system selects: heater row 3 in families 7 and 8, then
    // the distribution, storage and circulation rows.
    struct Row {
        int Family, Record;
    } rows[] = {{7, 3}, {8, 3}, {9, 0}, {10, 0}, {11, 1}};
    for (const Row &r : rows)
        EXPECT_EQ(missing.contains(SystemLossTableName(1, r.Family, r.Record)), !HasSystemLossRecord(1, r.Family, r.Record))
            << r.Family << "/" << r.Record;
    // A user's values need no table.
    w.UserFlags = TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft | TWaterHeatingEnergyItem::UserEc;
    // The item's flags cover distribution, storage and circulation, while the heater has its own
    // mark. Both are needed to empty the list.
    w.Generators[0].UserDefined = 1;
    EXPECT_TRUE(w.MissingLossTables().isEmpty());
}

TEST(WaterHeatingEnergyItem, FlatRecordWithLinks)
{
    WaterFixture f;
    MyMemoryStream stream;
    stream.WriteString(QStringLiteral("HMV"));
    stream.WriteString(QString());
    StreamWriteFloat(stream, 50);
    StreamWriteFloat(stream, 0);
    StreamWriteShort(stream, TWaterHeatingEnergyItem::UserEc);
    StreamWriteShort(stream, -1);
    stream.WriteString(QString());
    StreamWriteFloat(stream, 0);
    StreamWriteFloat(stream, 0.3f);
    StreamWriteShort(stream, -1);
    stream.WriteString(QString());
    StreamWriteFloat(stream, 0);
    StreamWriteFloat(stream, 0);
    StreamWriteShort(stream, 1);  // UsingFlag
    StreamWriteFloat(stream, 50); // Area
    StreamWriteFloat(stream, 25); // qHMV
    // A count is written even for an empty list, since the reader has nothing else to tell it
    // where the next field begins.
    StreamWriteShort(stream, 0);  // no heaters
    StreamWriteShort(stream, 0);  // no carriers
    StreamWriteShort(stream, 0);  // no unique items
    TCollector().WriteStream(stream);
    // In this form Mode, EcType and EcDescription stand between the collector and Sus. The plain
    // flat form of the same version 64 goes straight to Sus, so the version alone can't tell them
    // apart and the caller has to name the form.
    StreamWriteShort(stream, 1); // Mode
    StreamWriteShort(stream, -1);
    stream.WriteString(QStringLiteral("keringtetés"));
    StreamWriteFloat(stream, 1.5f); // Sus
    // First the mark for linked zones, then their number, then the zones themselves.
    StreamWriteShort(stream, 1);    // linked zones
    StreamWriteShort(stream, 1);
    TZoneItem zone;
    zone.BuildingID = 7;
    zone.Name = QStringLiteral("Lakás");
    zone.Area = 50;
    zone.WriteStream(stream);
    const qint64 end = stream.Position();
    stream.SetPosition(0);
    TWaterHeatingEnergyItem read(f.Context);
    read.ReadStream(stream, 64, TEnergyItem::FlatFormWithLinks);
    EXPECT_EQ(stream.Position(), end);
    EXPECT_EQ(read.Mode, 1);
    EXPECT_EQ(read.EcType, -1);
    EXPECT_EQ(read.EcDescription, QStringLiteral("keringtetés"));
    EXPECT_FLOAT_EQ(read.Sus, 1.5f);
    ASSERT_EQ(read.Zones.size(), 1);
    EXPECT_EQ(read.Zones[0].Name, QStringLiteral("Lakás"));
    // Saved again, it keeps what it read in the chunked form.
    MyMemoryStream again;
    // Writing doesn't depend on the form that was read: the item goes out chunked and must be read
    // back as such, with its zone and texts intact.
    read.WriteStream(again);
    again.SetPosition(0);
    TWaterHeatingEnergyItem back(f.Context);
    back.ReadStream(again, 70, TEnergyItem::ChunkedForm);
    EXPECT_EQ(back.Zones.size(), 1);
    EXPECT_EQ(back.EcDescription, read.EcDescription);
    EXPECT_FLOAT_EQ(back.Ec, 0.3f);
}
