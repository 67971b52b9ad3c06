/*
 * Takes a filled TCollector through its stored forms, the binary stream and the XML element, and
 * checks what comes back. Sample() builds the collector and ExpectSameStored() compares the inputs
 * and results that both forms keep. The XML is read by two readers, one working on a node and one
 * on a pull parser, which must agree. The readers must also derive the tank layout from the system
 * type and throw on a system that cannot be simulated.
 */
#include "core/Exception.h"
#include "core/Stream.h"
#include "climate/Collector.h"
#include "platform/XmlPullParser.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TCollector Sample()
{
    TCollector c;
    c.SetPosition(47.5, 19.25);
    c.DatabaseIndex = 2;
    c.TechnologyIndex = 1;
    c.Surface = 6.5f;
    c.Request = 7.25f;
    c.Slop = 40;
    c.Azimut = -15;
    c.IrradiationSum = 1234500; // five significant digits survive XML
    c.EnergyProduction = 1500;
    c.CoverRatio = 0.567f;
    c.ElectricRequest = 30.5f;
    // Type 3 makes two of the tanks active, which is why the third one below counts as inactive.
    c.System.SetType(3);
    c.System.WaterInTemp = 12.5f;
    c.System.Buffers[0].Volume = 250;
    c.System.Buffers[1].dt = 7.5f;
    c.System.Buffers[2].TMax = 80; // inactive, still stored in the stream
    c.System.HeatingPower = 12.5f;
    c.System.PumpType = 2;
    c.System.BufferLoss = 1.25f;
    c.System.Profile.SetType(THMVUsingProfile::Workplace);
    // Sixteenths are exact in a float and short in decimal, at most four significant digits as in
    // 11/16 = 0.6875, so the months survive the XML text unchanged and can be compared with
    // EXPECT_EQ.
    for (int m = 0; m < 12; ++m)
        c.System.Results[size_t(m)] = float(m) / 16;
    c.System.UnsatisfiedRequests = 3.5f;
    c.System.Buffers[0].Zones.fill(55); // working state: not stored
    return c;
}

// Holds for both forms, so it leaves out what only the stream keeps, such as the inactive third
// tank, and the zones, which neither restores.
void ExpectSameStored(const TCollector &a, const TCollector &b)
{
    EXPECT_TRUE(a.SameInput(b));
    EXPECT_FLOAT_EQ(a.IrradiationSum, b.IrradiationSum);
    EXPECT_FLOAT_EQ(a.EnergyProduction, b.EnergyProduction);
    EXPECT_FLOAT_EQ(a.CoverRatio, b.CoverRatio);
    EXPECT_FLOAT_EQ(a.ElectricRequest, b.ElectricRequest);
    EXPECT_EQ(a.System.Results, b.System.Results);
    EXPECT_FLOAT_EQ(a.System.UnsatisfiedRequests, b.System.UnsatisfiedRequests);
    EXPECT_FLOAT_EQ(a.System.BufferLoss, b.System.BufferLoss);
    EXPECT_EQ(a.System.NumOfBuffers, b.System.NumOfBuffers);
    // The coil position follows from the type, so this shows that the reader applied the type and
    // did not just copy the number.
    EXPECT_EQ(a.System.Buffers[1].SolarCoilStart, b.System.Buffers[1].SolarCoilStart);
}

TEST(CollectorForms, TheStreamKeepsInputsAndResultsUnderAnyLocale)
{
    const TCollector c = Sample();
    // A default-constructed QLocale takes the current default, kept here to be put back after the
    // read.
    const QLocale previous;
    // Writing under a decimal comma and reading under the C locale would expose any number stored
    // as localised text.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); // decimal comma
    MyMemoryStream s;
    c.WriteStream(s);
    QLocale::setDefault(QLocale::c());
    s.SetPosition(0);
    TCollector back;
    ASSERT_TRUE(back.ReadStream(s, 0));
    QLocale::setDefault(previous);
    // The reader must consume exactly what was written, or data following in the same stream would
    // be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    ExpectSameStored(back, c);
    EXPECT_FLOAT_EQ(back.System.WaterInTemp, 12.5f);
    EXPECT_FLOAT_EQ(back.System.Buffers[2].TMax, 80);
    EXPECT_FLOAT_EQ(back.System.Buffers[0].Zones[4], 10); // zones are not restored
    // The smallest zone belongs to the smallest active tank: 250 over nine zones is about 27.8.
    EXPECT_FLOAT_EQ(back.System.MinZoneVolume, 250.0f / 9);
}

TEST(CollectorForms, XmlRoundTripsThroughBothReaders)
{
    const TCollector c = Sample();
    XmlDocument doc;
    doc.Create(QStringLiteral("WaterHeating"));
    c.WriteXML(doc.DocumentElement());
    const XmlNode e = doc.DocumentElement().ChildElement(QStringLiteral("Collector"));
    ASSERT_TRUE(e);
    const XmlNode system = e.ChildElement(QStringLiteral("CollectorSystem"));
    // Two tanks, twelve monthly results and one further element; unlike the stream, the XML leaves
    // out the inactive tank.
    EXPECT_EQ(system.ChildElements().size(), 2 + 12 + 1); // two active tanks
    TCollector node;
    ASSERT_TRUE(node.ReadXMLNode(e));
    ExpectSameStored(node, c);
    XmlPullParser parser;
    // Saving and parsing again takes the values through real text, while the node reader above
    // works on the tree in memory.
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    TCollector pulled;
    bool read = false;
    // The collector is not the root element, so the loop scans up to its start tag, where ReadXML
    // takes over.
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("Collector"))
            read = pulled.ReadXML(parser);
    ASSERT_TRUE(read);
    ExpectSameStored(pulled, c);
    EXPECT_EQ(pulled.System.Profile.ProfileType, THMVUsingProfile::Workplace);
    EXPECT_FLOAT_EQ(pulled.System.Buffers[1].dt, 7.5f);
}

TEST(CollectorForms, TheTypeDecidesTheTanksWhateverTheElementSays)
{
    XmlDocument doc;
    // NumOfBuffers contradicts the type on purpose. Buffer indices count from 0, so index 1 is the
    // second tank, and index 7 names no tank and must be skipped without an error.
    ASSERT_TRUE(doc.Parse("<Collector Surface=\"5\"><CollectorSystem Type=\"3\" NumOfBuffers=\"1\">"
                          "<Buffer Index=\"1\" Volume=\"150\"/><Buffer Index=\"7\" Volume=\"1\"/>"
                          "<Result Index=\"2\">0.25</Result></CollectorSystem></Collector>"));
    TCollector c;
    ASSERT_TRUE(c.ReadXMLNode(doc.DocumentElement()));
    EXPECT_EQ(c.System.NumOfBuffers, 2);
    EXPECT_EQ(c.System.Buffers[1].SolarCoilStart, 0);
    EXPECT_EQ(c.System.Buffers[1].HeaterCoilStart, 0);
    EXPECT_EQ(c.System.Buffers[0].HeaterCoilStart, -1);
    EXPECT_FLOAT_EQ(c.System.Buffers[1].Volume, 150);
    EXPECT_FLOAT_EQ(c.System.Results[2], 0.25f);
}

TEST(CollectorForms, ReadersRefuseSystemsThatCannotBeSimulated)
{
    // The first inlet sits exactly on the limit, as the cold water must stay below 45 degrees. In
    // the second system the empty tank is an active one, since type 2 uses two.
    for (const char *text : {"<Collector><CollectorSystem Type=\"0\" WaterInTemp=\"45\"/></Collector>",
                             "<Collector><CollectorSystem Type=\"2\"><Buffer Index=\"1\" Volume=\"0\"/></CollectorSystem></Collector>"}) {
        XmlDocument doc;
        ASSERT_TRUE(doc.Parse(text));
        TCollector node;
        EXPECT_THROW(node.ReadXMLNode(doc.DocumentElement()), Exception) << text;
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(text));
        TCollector pulled;
        // One scan puts the parser on the Collector start tag, where ReadXML expects it.
        ASSERT_TRUE(parser.Scan());
        EXPECT_THROW(pulled.ReadXML(parser), Exception) << text;
    }
    TCollector hot = Sample();
    hot.System.WaterInTemp = 60;
    MyMemoryStream s;
    // Writing does not check the system; the refusal comes when it is read back.
    hot.WriteStream(s);
    s.SetPosition(0);
    TCollector back;
    EXPECT_THROW(back.ReadStream(s, 0), Exception);
}

} // namespace
