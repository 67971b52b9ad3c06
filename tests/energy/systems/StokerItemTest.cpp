/*
 * Tests a single heat or cold generator entry: its completeness, table values, weighted factor,
 * final energy and storage. CalcConsumption turns a demand into final energy and adds it to a
 * consumption record, and AddToTable then writes the matching table rows, so the two are called in
 * that order. Storage is covered as chunked stream, flat stream and XML. Values out of range are
 * replaced on reading and reported through the prompts.
 */
#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/StokerItem.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A complete entry whose efficiency and share fields mostly hold different numbers, so a reader
// that swaps two of them fails the comparison.
TStokerItem GasBoiler()
{
    TStokerItem s;
    s.Type = TStokerItem::Heating;
    s.EnergySourceType = 2;
    s.CkType = 1;
    s.Share = 0.6f;
    s.Ck = 1.2f;
    s.qkv = 0.5f;
    s.SusFactor = 0.1f;
    s.QFinal = 1234;
    s.Flags = 1;
    s.CogenerativEfficiency = 25;
    s.PrimerEnergyMultiplier = 1;
    return s;
}

} // namespace

TEST(StokerItem, CompletenessAndTableValues)
{
    TStokerItem s;
    // A new entry is incomplete; it becomes complete once it has both an energy source and a table
    // row.
    EXPECT_FALSE(s.IsComplete());
    s.EnergySourceType = 2;
    s.CkType = 1;
    EXPECT_TRUE(s.IsComplete());
    s.Type = TStokerItem::Heating;
    s.SetTableValues(0, 50);
    EXPECT_FLOAT_EQ(s.Ck, 1.37f);
    EXPECT_FLOAT_EQ(s.qkv, 0.79f);
    s.Type = TStokerItem::AiringHeaterNoAux;
    s.SetTableValues(1, 125);
    EXPECT_FLOAT_EQ(s.Ck, 1.355f);
    // This type has no auxiliary energy, so the 0.79 left over from the heating lookup has to be
    // overwritten with 0.
    EXPECT_FLOAT_EQ(s.qkv, 0);
    // A user-defined entry keeps its own numbers: the lookup leaves 2 and 3 untouched.
    s.UserDefined = 1;
    s.Ck = 2;
    s.qkv = 3;
    s.SetTableValues(0, 100);
    EXPECT_FLOAT_EQ(s.Ck, 2);
    EXPECT_FLOAT_EQ(s.qkv, 3);
}

TEST(StokerItem, WeightedFactors)
{
    TStokerItem s;
    s.Type = TStokerItem::Heating;
    s.Share = 1;
    s.SusFactor = 2;
    s.Ck = 0.5f;
    // With Ck below 1 the remaining part counts with factor 1: 0.5 * 2 + (1 - 0.5) = 1.5.
    EXPECT_FLOAT_EQ(s.GetWeightedFactor(false), 1.5f);
    s.Ck = 1.2f;
    s.Share = 0.5f;
    EXPECT_FLOAT_EQ(s.GetWeightedFactor(false), 0.5f * 2 * 1.2f);
    // For a cooler that remaining part is left out unless the argument is true. The results are
    // 0.5 without it and 0.5 * (1 + 0.5) = 0.75 with it.
    s.Type = TStokerItem::Cooler;
    s.Ck = 0.5f;
    EXPECT_FLOAT_EQ(s.GetWeightedFactor(false), 0.5f * 2 * 0.5f);
    EXPECT_FLOAT_EQ(s.GetWeightedFactor(true), 0.5f * (0.5f * 2 + 0.5f));
}

TEST(StokerItem, FinalEnergyOfHeatPumpsAndCogeneration)
{
    // For an electric generator with a low enough Ck, the rest of the demand is recorded as
    // ambient energy: 1000 * (1 - 0.3) = 700. Heating still counts at 0.37 but no longer at 0.38,
    // and a cooler gets none even at 0.3.
    struct Case {
        qint16 Type;
        float Ck;
        float Ambient;
    } cases[] = {{TStokerItem::WaterHeating, 0.3f, 700}, {TStokerItem::Heating, 0.37f, 630},
                 {TStokerItem::Heating, 0.38f, 0},     {TStokerItem::Cooler, 0.3f, 0}};
    for (const Case &c : cases) {
        TStokerItem s;
        s.Type = c.Type;
        s.EnergySourceType = 0;
        s.Ck = c.Ck;
        s.PrimerEnergyMultiplier = 2.5f;
        TEnergyConsumption record;
        s.CalcConsumption(1000, record, 8);
        EXPECT_FLOAT_EQ(record.Values[0], 1000 * c.Ck) << c.Ck;
        EXPECT_FLOAT_EQ(record.Values[38], c.Ambient) << c.Ck;
        s.AddToTable(record);
        // The ambient part adds a second table row.
        EXPECT_EQ(record.TableItems.size(), c.Ambient > 0 ? 2 : 1) << c.Ck;
    }
    TStokerItem chp;
    chp.Type = TStokerItem::Heating;
    chp.EnergySourceType = 2;
    chp.Ck = 1.5f;
    chp.Flags = TStokerItem::Cogeneration;
    chp.CogenerativEfficiency = 30;
    TEnergyConsumption record;
    chp.CalcConsumption(1000, record, 8);
    // The electricity is 30 percent of the demand of 1000, not of the 1500 of fuel, and is
    // credited as a negative amount. The table shows it as a positive 300 in a row of its own.
    EXPECT_FLOAT_EQ(record.Values[0], -300);
    chp.AddToTable(record);
    ASSERT_EQ(record.TableItems.size(), 2);
    EXPECT_EQ(record.TableItems[1], (TConsumptionTableItem{15, 300, 1, 18}));
    EXPECT_EQ(record.TableItems[0], (TConsumptionTableItem{2, 1500, 0.9f, 0}));
    // A negative demand is treated as 0.
    chp.CalcConsumption(-5, record, 8);
    EXPECT_FLOAT_EQ(chp.QFinal, 0);
}

TEST(StokerItem, StreamForms)
{
    const TStokerItem s = GasBoiler();
    MyMemoryStream stream;
    s.WriteStream(stream);
    stream.SetPosition(0);
    TStokerItem read;
    read.ReadStream(stream, 70, true);
    EXPECT_EQ(read, s);
    EXPECT_EQ(stream.Position(), stream.Size());

    // SusFactor is the last field and exists from version 62 on; an older record leaves it at 0.
    // The flat form has no lengths, so the position check shows that the reader took exactly the
    // fields of that version.
    for (qint16 version : {61, 62}) {
        MyMemoryStream flat;
        StreamWriteShort(flat, 1);
        StreamWriteFloat(flat, 1);
        StreamWriteShort(flat, 3);
        StreamWriteFloat(flat, 1);
        StreamWriteShort(flat, 0);
        StreamWriteShort(flat, 0);
        flat.WriteString(QString());
        StreamWriteFloat(flat, 1.1f);
        StreamWriteFloat(flat, 0.2f);
        if (version >= 62)
            StreamWriteFloat(flat, 0.4f);
        flat.SetPosition(0);
        TStokerItem old;
        old.ReadStream(flat, version, false);
        EXPECT_FLOAT_EQ(old.SusFactor, version >= 62 ? 0.4f : 0.0f);
        EXPECT_EQ(old.EnergySourceType, 3);
        EXPECT_EQ(flat.Position(), flat.Size());
    }
}

TEST(StokerItem, TypesOutOfRangeBecomeNoneAndAreReported)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    TStokerItem s = GasBoiler();
    // Both numbers are written as they are; the reader turns each into -1 with one message, which
    // leaves the entry incomplete.
    s.EnergySourceType = 77;
    s.CkType = 32;
    MyMemoryStream stream;
    s.WriteStream(stream);
    stream.SetPosition(0);
    TStokerItem read;
    read.ReadStream(stream, 70, true);
    EXPECT_EQ(read.EnergySourceType, -1);
    EXPECT_EQ(read.CkType, -1);
    EXPECT_EQ(prompts.Messages.size(), 2);
    EXPECT_FALSE(read.IsComplete());
}

TEST(StokerItem, XmlRoundTrip)
{
    TStokerItem s = GasBoiler();
    s.UserDefined = 1;
    s.CkDescription = QStringLiteral("Kondenzációs kazán");
    XmlDocument doc;
    doc.Create(QStringLiteral("System"));
    // An empty name writes the default element StokerItem; the second call stores the same entry
    // under another name.
    s.WriteXML(doc.DocumentElement(), QString(), true);
    s.WriteXML(doc.DocumentElement(), QStringLiteral("CoolerItem"), true);
    const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("StokerItem"));
    EXPECT_EQ(element.ChildElement(QStringLiteral("CkType")).Text(), QStringLiteral("-1"));

    TStokerItem expected = s;
    expected.CkType = -1; // a user-defined entry reads back without a row
    TStokerItem node;
    node.ReadXMLNode(element);
    EXPECT_EQ(node, expected);

    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    QList<TStokerItem> pulled;
    // ReadXML consumes one entry, so the loop can go on to the next element, and it accepts either
    // element name.
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag &&
            (parser.CurName() == QLatin1String("StokerItem") || parser.CurName() == QLatin1String("CoolerItem"))) {
            TStokerItem p;
            EXPECT_TRUE(p.ReadXML(parser));
            pulled.append(p);
        }
    ASSERT_EQ(pulled.size(), 2);
    EXPECT_EQ(pulled[0], expected);
    EXPECT_EQ(pulled[1], expected);
}

TEST(StokerItem, ForeignTypeAndChunksAreSkippedByTheirLength)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    MyMemoryStream stream;
    // An unknown chunk first, then chunk 1 with a foreign Type and two bytes
    // more than this version reads, then chunk 3.
    qint64 chunk = StreamBeginChunk(stream, 7);
    StreamWriteFloat(stream, 99);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 1);
    // No generator type has number 9: the reader falls back to None and reports it once, but still
    // reads the fields after it.
    StreamWriteShort(stream, 9);
    StreamWriteFloat(stream, 0.5f);
    StreamWriteShort(stream, 2);
    StreamWriteFloat(stream, 1.1f);
    StreamWriteShort(stream, 0);
    StreamWriteShort(stream, -1);
    stream.WriteString(QString());
    StreamWriteFloat(stream, 1.2f);
    StreamWriteFloat(stream, 0.3f);
    StreamWriteFloat(stream, 0.1f);
    StreamWriteShort(stream, 12345);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 3);
    StreamWriteShort(stream, 1);
    StreamWriteFloat(stream, 20);
    StreamEndChunk(stream, chunk);
    StreamEndRecord(stream);
    StreamWriteShort(stream, 4321); // what follows the entry
    stream.SetPosition(0);
    TStokerItem read;
    read.ReadStream(stream, 70, true);
    EXPECT_EQ(read.Type, TStokerItem::None);
    EXPECT_FLOAT_EQ(read.Share, 0.5f);
    EXPECT_FLOAT_EQ(read.SusFactor, 0.1f);
    // This value comes from chunk 3, so it is right only if the extra bytes of chunk 1 were
    // skipped.
    EXPECT_FLOAT_EQ(read.CogenerativEfficiency, 20);
    EXPECT_EQ(prompts.Messages.size(), 1);
    // Reading has to stop right after the end mark, so that the next short is the one that follows
    // the entry.
    qint16 next = 0;
    StreamReadShort(stream, next);
    EXPECT_EQ(next, 4321);
}
