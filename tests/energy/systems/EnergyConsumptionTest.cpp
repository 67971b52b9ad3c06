/*
 * Tests the consumption record that the energy systems share: how amounts are collected, summed,
 * priced, listed and stored. Amounts go into a fixed table indexed by energy source, into separate
 * items when the source has a user-defined factor, or into rows by category and flags. The totals
 * stand apart from these and change through SumTable or by direct assignment. The storage tests
 * write a sample record and compare what comes back from streams, from the XML node reader and
 * from the pull reader.
 */
#include "energy/systems/EnergyConsumption.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Covers all the places a record can hold: sources 0 and 2 in the value table, 26 and 29 as items
// with their own factor, two table rows and the totals. The totals are set by hand and do not
// follow from the rows. They are exact in binary, so a round trip through text can give them back
// unchanged.
TEnergyConsumption SampleConsumption()
{
    TEnergyConsumption c;
    c.AddConsumption(0, 1200.5f, 2.5f);
    c.AddConsumption(2, 15000, 1);
    c.AddConsumption(26, 300, 1.2f);
    c.AddConsumption(29, 40, 0.8f);
    c.AddTableItem(7, 500, 1, TConsumptionTableItem::AuxiliaryEnergy);
    c.AddTableItem(2, 15000, 0.9f, 0);
    c.Totals = {12.5f, 3.25f, 4.125f};
    return c;
}

TEnergyConsumption PullRead(const QByteArray &xml, const char *element)
{
    XmlPullParser parser;
    parser.Normalize = true;
    EXPECT_TRUE(parser.LoadFromBuffer(xml));
    TEnergyConsumption read;
    // Filled with 9 beforehand, so a test can see whether the reader resets totals that the
    // element does not give.
    read.Totals = {9, 9, 9};
    while (parser.Scan()) {
        // The closing tag bears the same name, so the part type is checked too. Reading starts at
        // the first match and the search ends there.
        if (parser.CurName() == QLatin1String(element) &&
            (parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag)) {
            EXPECT_TRUE(read.ReadXML(parser));
            break;
        }
    }
    return read;
}

} // namespace

// Items with the same source and the same factor are merged, 100 + 100 = 200. Another factor needs
// an item of its own, since one amount cannot carry two factors. The fixed table stays at 0 for
// such a source, otherwise it would be counted twice.
TEST(EnergyConsumption, UserFactorSourcesGoIntoUniqueItems)
{
    TEnergyConsumption c;
    c.AddConsumption(26, 100, 1.2f);
    c.AddConsumption(26, 100, 1.2f);
    ASSERT_EQ(c.UniqueItems.size(), 1);
    EXPECT_FLOAT_EQ(c.UniqueItems[0].Consumption, 200);
    c.AddConsumption(26, 100, 1.3f);
    EXPECT_EQ(c.UniqueItems.size(), 2);
    EXPECT_FLOAT_EQ(c.Values[26], 0);
}

// Valid sources run from 0 to 40. A refused call must leave the record untouched, so at the end it
// equals a fresh one holding nothing but the 5 at index 40.
TEST(EnergyConsumption, SourcesOutsideTheTableAreRefused)
{
    TEnergyConsumption c;
    EXPECT_FALSE(c.AddConsumption(41, 100, 1));
    EXPECT_FALSE(c.AddConsumption(-1, 100, 1));
    EXPECT_FALSE(c.AddConsumption(32767, 100, 1));
    EXPECT_TRUE(c.AddConsumption(40, 5, 1));
    EXPECT_EQ(c, [] {
        TEnergyConsumption e;
        e.Values[40] = 5;
        return e;
    }());
}

TEST(EnergyConsumption, TableRowsByCategoryAndFlags)
{
    TEnergyConsumption c;
    c.AddTableItem(7, 50, 1, 1);
    c.AddTableItem(7, 30, 1, 0);
    c.AddTableItem(7, 20, 0.5f, 1);
    ASSERT_EQ(c.TableItems.size(), 2);
    // Rows are merged when category and flags agree: 50 + 20 = 70, while the row without the flag
    // stays separate. The merged row keeps the factor of its first entry, so the 0.5 of the later
    // call is not taken over.
    EXPECT_FLOAT_EQ(c.TableItems[0].Consumption, 70);
    EXPECT_FLOAT_EQ(c.TableItems[0].CalorificBurningFactor, 1);

    TEnergyConsumption s;
    s.AddTableItem(15, 1000, 1, 0);
    s.AddTableItem(7, 3000, 1, 0);
    // Category 15 is generated electricity and is subtracted: 3000 - 1000 = 2000. With the factors
    // 2.3 and 0.3 and an area of 100 the totals are 46 and 6.
    s.SumTable(nullptr, 100);
    EXPECT_FLOAT_EQ(s.GetTotal(0), 2000 * 2.3f / 100);
    EXPECT_FLOAT_EQ(s.GetTotal(1), 2000 * 0.3f / 100);
    // With an area of 0 the totals are not divided at all: 2000 * 0.455 = 910.
    s.SumTable(nullptr, 0);
    EXPECT_FLOAT_EQ(s.GetTotal(2), 2000 * 0.455f);
}

TEST(EnergyConsumption, AddAndDifference)
{
    TEnergyConsumption a = SampleConsumption();
    TEnergyConsumption sum;
    sum.Totals = {1, 2, 3};
    sum.Add(a);
    sum.Add(a);
    EXPECT_FLOAT_EQ(sum.Values[2], 30000);
    EXPECT_FLOAT_EQ(sum.UniqueItems[0].Consumption, 600);
    EXPECT_FLOAT_EQ(sum.TableItems[0].Consumption, 1000);
    EXPECT_FLOAT_EQ(sum.GetTotal(0), 1); // totals are not added

    TEnergyConsumption d;
    d.AddTableItem(3, 10, 1, 0);
    // Values and items with their own factor become first minus second, 30000 - 15000 and 600 -
    // 300. The table rows are not part of the difference, so the row d had before is still there.
    d.Difference(sum, a);
    EXPECT_FLOAT_EQ(d.Values[2], 15000);
    ASSERT_EQ(d.UniqueItems.size(), 2);
    EXPECT_FLOAT_EQ(d.UniqueItems[0].Consumption, 300);
    ASSERT_EQ(d.TableItems.size(), 1); // table rows stay
}

TEST(EnergyConsumption, CostCO2AndReportRows)
{
    ScopedProgramState state;
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 3;
    options.SetEnergySourcePrice(2, 0.05f);
    options.SetEnergySourceCO2Factor(2, 200);
    options.SetEnergySourceCO2Factor(8, 100);
    TEnergyConsumption c;
    c.AddConsumption(2, 1000, 1);
    c.AddConsumption(8, 500, 0);
    // Source 8 has no price, so it adds nothing to the cost: 1000 * 0.05 = 50. The emission counts
    // both sources, 1000 * 200 + 500 * 100 = 250000 g.
    EXPECT_FLOAT_EQ(c.GetCost(&options), 50);
    EXPECT_FLOAT_EQ(c.GetCO2Emission(&options), 250000);
    // 250000 g are 0.25 t, but the value in tonnes is given to one decimal, hence 0.2.
    EXPECT_FLOAT_EQ(c.GetCO2EmissionTonnes(&options), 0.2f);
    TConsumptionSums sums;
    EXPECT_EQ(c.CalculatePrimaryEnergy(&options, sums), 3);
    // The primary factors come from the calls above: 1000 * 1 + 500 * 0 = 1000.
    EXPECT_DOUBLE_EQ(sums.Primary, 1000.0);
    EXPECT_EQ(TEnergyConsumption().CalculatePrimaryEnergy(&options, sums), 0);
}

TEST(EnergyConsumption, ListRowsAndCells)
{
    ScopedProgramState state;
    EnsureBuiltinLanguage(Languages());
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 8;
    TListHeaderFormat format;
    for (qint16 id : {0, 1, 3, 6})
        format.AddColumn(id).FloatFormat = 2;

    // A record without consumption still gives one row, the sum row, so the list is never empty.
    const QList<TListItem> empty = TEnergyConsumption().FillListView(format, &options, 100);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].Caption, Tr(QStringLiteral("IDS_SUMCAPTION")));
    EXPECT_FALSE(empty[0].Caption.isEmpty());

    TEnergyConsumption c;
    // Source 36 is shown in joules: 10000 / 3.6 kWh are 10000 MJ, where the unit changes to GJ.
    // The 2777.7 kWh further down are 9999.7 MJ and stay in MJ.
    c.AddConsumption(36, 10000.0f / 3.6f, 0);
    c.AddConsumption(26, 100, 1.5f);
    const QList<TListItem> rows = c.FillListView(format, &options, 100);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].Caption, Tr(QStringLiteral("IDS_ENERGYSOURCETYPES+36")));
    EXPECT_TRUE(rows[0].SubItems[2].endsWith(QLatin1String(" GJ"))) << rows[0].SubItems[2].toStdString();
    // Data carries the source number of the row, also for an item with its own factor.
    EXPECT_EQ(rows[1].Data.toInt(), 26);

    TEnergyConsumption below;
    below.AddConsumption(36, 2777.7f, 0);
    TListHeaderFormatCol quantity;
    quantity.ID = 6;
    EXPECT_TRUE(below.GetCellText(quantity, 36, -1, 100, &options, {}).endsWith(QLatin1String(" MJ")));
}

TEST(EnergyConsumption, ChunkedStreamRoundTrip)
{
    const TEnergyConsumption c = SampleConsumption();
    MyMemoryStream stream;
    c.WriteStream(stream);
    // Tag 1: count and 41 pairs of index and value, all written.
    stream.SetPosition(0);
    qint16 tag = 0, length = 0;
    StreamReadShort(stream, tag);
    StreamReadShort(stream, length);
    EXPECT_EQ(tag, 1);
    // The count takes 2 bytes, and each pair takes 2 for the index and 4 for the value, so the
    // chunk is 248 bytes long.
    EXPECT_EQ(length, 2 + 41 * 6);
    stream.SetPosition(0);
    TEnergyConsumption read;
    // This amount must be gone after reading: the stream replaces the content and is not added to
    // it.
    read.AddConsumption(5, 1, 1);
    read.ReadStream(stream, 0, true);
    EXPECT_EQ(read, c);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(EnergyConsumption, FlatFormsByVersion)
{
    struct Case {
        qint16 Version;
        float Gas;
        int Unique;
    } cases[] = {{54, 0, 0}, {56, 7, 0}, {57, 7, 0}, {60, 7, 1}};
    // Version 54 stores nothing, 55 and 56 nine floats in source order, and 57 onwards a count
    // with pairs. From 60 on the items with their own factor follow.
    for (const Case &c : cases) {
        MyMemoryStream stream;
        if (c.Version >= 55 && c.Version < 57) {
            for (int i = 0; i < 9; ++i)
                StreamWriteFloat(stream, i == 2 ? 7.0f : 0.0f);
        } else if (c.Version >= 57) {
            StreamWriteShort(stream, 2);
            StreamWriteShort(stream, 2);
            StreamWriteFloat(stream, 7);
            // Source 50 is outside the table. The reader has to drop it but still consume its
            // value, or the next count would be read from the wrong place.
            StreamWriteShort(stream, 50); // a newer writer's source
            StreamWriteFloat(stream, 9);
        }
        if (c.Version >= 60) {
            StreamWriteShort(stream, 1);
            StreamWriteShort(stream, 26);
            StreamWriteFloat(stream, 3);
            StreamWriteFloat(stream, 1.1f);
        }
        stream.SetPosition(0);
        TEnergyConsumption read;
        read.ReadStream(stream, c.Version, false);
        EXPECT_FLOAT_EQ(read.Values[2], c.Gas) << c.Version;
        EXPECT_EQ(read.UniqueItems.size(), c.Unique) << c.Version;
        EXPECT_EQ(stream.Position(), stream.Size()) << c.Version;
    }
}

TEST(EnergyConsumption, UniqueItemsOfAnInvalidSourceAreDroppedAndReported)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    TEnergyConsumption c;
    // Assigned directly because AddConsumption would refuse source 99. WriteStream writes it as it
    // is; the check happens on reading, where the item is dropped and its number named in a
    // message.
    c.UniqueItems = {{26, 1, 1}, {99, 2, 1}};
    MyMemoryStream stream;
    c.WriteStream(stream);
    stream.SetPosition(0);
    TEnergyConsumption read;
    read.ReadStream(stream, 0, true);
    ASSERT_EQ(read.UniqueItems.size(), 1);
    EXPECT_EQ(read.UniqueItems[0].ID, 26);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String("99")));
}

TEST(EnergyConsumption, XmlRoundTripBothReaders)
{
    ScopedProgramState state;
    TProjektOptions options;
    options.SetEnergySourceCO2Factor(0, 400);
    const TEnergyConsumption c = SampleConsumption();
    XmlDocument doc;
    doc.Create(QStringLiteral("Item"));
    c.WriteXML(doc.DocumentElement(), QStringLiteral("EnergyConsumptions"), &options);
    const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("EnergyConsumptions"));
    EXPECT_EQ(element.Attribute(QStringLiteral("Gas")), QStringLiteral("15000"));
    // Sources without consumption get no attribute, which keeps the element short; the readers
    // take a missing one as 0.
    EXPECT_FALSE(element.HasAttribute(QStringLiteral("Oil")));
    // The emission stands beside the element, not inside it, and is written in kilograms while
    // GetCO2Emission returns grams. Electricity alone gives 1200.5 * 400 = 480200 g, which is why
    // the sum must exceed 480000.
    EXPECT_FLOAT_EQ(doc.DocumentElement().ChildElement(QStringLiteral("CO2Emission")).Text().toFloat(),
                    c.GetCO2Emission(&options) * 0.001f);
    EXPECT_GT(c.GetCO2Emission(&options), 480000.0f);

    TEnergyConsumption node;
    node.ReadXMLNode(element);
    EXPECT_EQ(node, c);
    EXPECT_EQ(PullRead(doc.Save(), "EnergyConsumptions"), c);
}

TEST(EnergyConsumption, TotalsWithoutSumValues)
{
    const QByteArray xml = "<Item><EnergyConsumptions Electric=\"10\"><ConsumptionTableItem ID=\"7\" Consumption=\"5\" "
                           "CalorificBurningFactor=\"1\" Flags=\"1\"/></EnergyConsumptions></Item>";
    const TEnergyConsumption pulled = PullRead(xml, "EnergyConsumptions");
    // The two readers differ when the element holds no totals: the pull reader sets them to 0,
    // although PullRead had put in 9, while the node reader below keeps what the record held
    // before.
    EXPECT_FLOAT_EQ(pulled.GetTotal(0), 0);
    EXPECT_FLOAT_EQ(pulled.Values[0], 10);
    EXPECT_EQ(pulled.TableItems.size(), 1);

    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml));
    TEnergyConsumption kept;
    kept.Totals = {1, 2, 3};
    kept.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("EnergyConsumptions")));
    EXPECT_FLOAT_EQ(kept.GetTotal(2), 3);

    // An empty element has no closing tag to wait for, so the reader has to take the attributes
    // and stop there.
    const TEnergyConsumption emptyElement = PullRead("<Item><EnergyConsumptions Gas=\"4\"/><X/></Item>", "EnergyConsumptions");
    EXPECT_FLOAT_EQ(emptyElement.Values[2], 4);
}
