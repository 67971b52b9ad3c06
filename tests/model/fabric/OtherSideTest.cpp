/*
 * Checks the temperatures, reduction factors and flags of TOthersideTempClass: their defaults,
 * setters, list texts, binary form and XML forms. The low flag bits 1 and 2 hold the mode, while 4
 * and 8 are set along with the temperatures, so the tests mostly compare Flags as a whole. The two
 * XML readers are tested side by side because they treat absent attributes differently.
 */
#include "FabricTestSupport.h"

#include "core/ProgramState.h"
#include "model/fabric/OtherSide.h"

#include "core/ListHeaderFormat.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

namespace {

class OtherSideTest : public FabricTest {
protected:
};

// Only the ID is filled in, as the code by which GetDescription picks its text.
TListHeaderFormatCol Column(qint16 code)
{
    TListHeaderFormatCol c;
    c.ID = code;
    return c;
}

} // namespace

TEST_F(OtherSideTest, DefaultsFollowTheProject)
{
    const TOthersideTempClass none;
    EXPECT_EQ(none, (TOthersideTempClass{}));
    EXPECT_EQ(none.OverTempWinter, 0);
    EXPECT_EQ(none.OverTempSummer, 0);
    EXPECT_EQ(none.BuWinter, 1.0f);
    EXPECT_EQ(none.BuSummer, 1.0f);
    EXPECT_EQ(none.Flags, 2);

    TProjektOptions options;
    options.Heating.InSideTemp = 20;
    options.Cooling.InSideTemp = 26;
    Program().ProjektOptions = &options;
    // Given the options, the constructor takes the winter value from heating and the summer value
    // from cooling; the flags stay at the default 2.
    const TOthersideTempClass project(Program().ProjektOptions);
    EXPECT_EQ(project.OverTempWinter, 20);
    EXPECT_EQ(project.OverTempSummer, 26);
    EXPECT_EQ(project.Flags, 2);
}

TEST_F(OtherSideTest, SettersAndWinterTemperature)
{
    TOthersideTempClass o;
    o.SetMode(1);
    EXPECT_EQ(o.Flags, 1);
    o.SetTemperatures(5, 12, 1);
    EXPECT_EQ(o.Flags, 1 | 4 | 8);
    // SetMode replaces only the mode bits: 13 becomes 14, and the marks 4 and 8 survive.
    o.SetMode(2);
    EXPECT_EQ(o.Flags, 2 | 4 | 8);
    o.Flags = 0;
    o.SetFactors(0.4f, 0);
    EXPECT_EQ(o.Flags, 0);
    o.SetFactors(0.6f, 1);
    EXPECT_TRUE(o.UsesBuEverywhere());
    // The one factor passed in is stored for summer too.
    EXPECT_EQ(o.BuSummer, 0.6f);

    struct Case {
        float b;
        float t;
    };
    // The result is inside - b * (inside - outside), rounded to a whole degree. With 20 and -15, b
    // = 0.6 gives 20 - 21 = -1, b = 0.5 gives 2.5 and so 3, and b = 0.25 gives 11.25 and so 11.
    for (const Case c : {Case{0.6f, -1}, Case{0.5f, 3}, Case{0, 20}, Case{1, -15}, Case{0.25f, 11}}) {
        o.BuWinter = c.b;
        o.CalcWinterTemp(20, -15);
        EXPECT_EQ(o.OverTempWinter, c.t) << c.b;
    }
}

TEST_F(OtherSideTest, ListColumns)
{
    TOthersideTempClass o;
    o.OverTempWinter = 12.5f;
    o.OverTempSummer = 0;
    o.Flags = 4;
    EXPECT_EQ(o.GetDescription(Column(16)), QStringLiteral("12.5"));
    EXPECT_EQ(o.GetDescription(Column(17)), QStringLiteral("-"));
    EXPECT_EQ(o.GetDescription(Column(40)), QStringLiteral("fűtetlen"));
    EXPECT_EQ(o.GetDescription(Column(41)), QStringLiteral("-")) << "mode 0 shows no factors";
    o.Flags = 1;
    o.BuWinter = 0.5f;
    o.BuSummer = 0.8f;
    EXPECT_EQ(o.GetDescription(Column(40)), QStringLiteral("fűtött"));
    EXPECT_EQ(o.GetDescription(Column(41)), QStringLiteral("0.5/0.8"));
    // Equal factors are shown once, without the slash.
    o.BuSummer = 0.5f;
    EXPECT_EQ(o.GetDescription(Column(41)), QStringLiteral("0.5"));
    EXPECT_EQ(o.GetDescription(Column(3)), QString());
}

TEST_F(OtherSideTest, BinaryForm)
{
    TOthersideTempClass o;
    o.OverTempWinter = 1;
    o.BuWinter = 0.5f;
    o.OverTempSummer = 2;
    o.BuSummer = 0.25f;
    o.Flags = 13;
    MyMemoryStream s;
    o.WriteToStream(s);
    // Four little-endian floats, each winter or summer temperature followed by its factor, then
    // the flags in 16 bits: 18 bytes, with 13 stored as 0d00.
    EXPECT_EQ(s.Data(), Hex("0000803f 0000003f 00000040 0000803e 0d00"));
    s.Seek(0);
    TOthersideTempClass back;
    back.ReadFromStream(s);
    EXPECT_EQ(back, o);

    // One byte short, so the read breaks off in the middle of the flags.
    MyMemoryStream cut(s.Data().left(17));
    ExpectReadError([&] { back.ReadFromStream(cut); });
}

TEST_F(OtherSideTest, XmlForms)
{
    TOthersideTempClass o;
    o.OverTempWinter = -2.5f;
    o.OverTempSummer = 30;
    o.BuWinter = 0.35f;
    o.Flags = 6;
    const QByteArray xml = XmlOf([&](XmlNode root) { o.WriteXML(root); });
    EXPECT_TRUE(xml.contains("<OverSideTemp Flags=\"6\" OverTempWinter=\"-2.5\" OverTempSummer=\"30\" "
                             "BuWinter=\"0.35\" BuSummer=\"1\"/>"))
        << xml.toStdString();

    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml));
    TOthersideTempClass back;
    back.ReadXML(doc.DocumentElement().FirstChildElement());
    EXPECT_EQ(back, o);

    XmlDocument flagsOnly;
    ASSERT_TRUE(flagsOnly.Parse("<OverSideTemp Flags=\"9\"/>"));
    // A copy with known values shows that this reader keeps the fields whose attributes are
    // absent.
    TOthersideTempClass partial = o;
    partial.ReadXML(flagsOnly.DocumentElement());
    EXPECT_EQ(partial.Flags, 9);
    EXPECT_EQ(partial.OverTempWinter, -2.5f);
    EXPECT_EQ(partial.BuWinter, 0.35f);

    // The scanner reader takes all five; absent numbers give 0.
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer("<OverSideTemp Flags=\"1\" BuWinter=\"0,5\"/>"));
    ASSERT_TRUE(parser.Scan());
    // The same starting values as above, but here the absent OverTempSummer replaces 30 with 0.
    TOthersideTempClass scanned = o;
    scanned.ReadXMLAttributes(parser);
    EXPECT_EQ(scanned.Flags, 1);
    EXPECT_EQ(scanned.BuWinter, 0.5f);
    EXPECT_EQ(scanned.OverTempSummer, 0);
    ASSERT_TRUE(parser.LoadFromBuffer("<OverSideTemp BuWinter=\"1\"/>"));
    ASSERT_TRUE(parser.Scan());
    // Flags is the one attribute this reader insists on; the missing temperatures alone were
    // accepted above.
    EXPECT_THROW(scanned.ReadXMLAttributes(parser), Exception);
}
