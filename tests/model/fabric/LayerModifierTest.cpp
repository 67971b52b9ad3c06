/*
 * Checks the conductivity modifier of a layer: which flag bits switch its corrections on, which
 * bytes and XML it writes, and what it reads back. The three lowest bits of Flags select both the
 * factors that are multiplied and the groups that are written; higher bits alone switch nothing
 * on. ReadBoth gives the same bytes to the document reader and the scanning reader, so one set of
 * expectations can cover both.
 */
#include "FabricTestSupport.h"

#include "model/fabric/LayerModifier.h"

#include "platform/XmlPullParser.h"

namespace {

class LayerModifierTest : public FabricTest {};

// Returns what the document reader made of the XML and puts the scanner's result in *scanned. Scan
// must first bring the parser onto the modifier's start tag; ParseXML must then leave it on an end
// tag, so that a caller can go on scanning from there.
TLayerLambdaModifier ReadBoth(const QByteArray &xml, TLayerLambdaModifier *scanned)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(xml));
    TLayerLambdaModifier dom;
    dom.ReadXML(doc.DocumentElement());

    XmlPullParser parser;
    parser.Normalize = true;
    EXPECT_TRUE(parser.LoadFromBuffer(xml));
    EXPECT_TRUE(parser.Scan());
    EXPECT_TRUE(scanned->ParseXML(parser));
    EXPECT_EQ(parser.CurPartType(), XmlPullParser::ptEndTag);
    return dom;
}

} // namespace

TEST_F(LayerModifierTest, FactorOfTheUsedCorrections)
{
    TLayerLambdaModifier m;
    m.FT = 2;
    m.Fm = 3;
    m.Fa = 5;
    struct Case {
        qint16 flags;
        bool used;
        float factor;
    };
    // 0x38 sets three bits but none of the lowest three, so the factor stays 1. 7 switches on all
    // three corrections: 2 x 3 x 5 = 30.
    for (const Case c : {Case{0, false, 1}, Case{8, false, 1}, Case{0x38, false, 1}, Case{1, true, 2},
                         Case{2 | 0x20, true, 3}, Case{7, true, 30}, Case{4 | 8, true, 5}}) {
        m.Flags = c.flags;
        EXPECT_EQ(m.IsUsed(), c.used) << c.flags;
        EXPECT_EQ(m.GetFactor(), c.factor) << c.flags;
    }
}

TEST_F(LayerModifierTest, RecordHoldsTheSwitchedOnGroups)
{
    TLayerLambdaModifier m;
    m.Flags = TLayerLambdaModifier::UseHumidity | TLayerLambdaModifier::HumidityGiven;
    m.HumidityComment = QStringLiteral("ő");
    m.fm = 4;
    m.m1 = 0.01f;
    m.m2 = 0.02f;
    m.Fm = 1.04f;
    m.TempComment = QStringLiteral("not stored");
    MyMemoryStream s;
    m.Save(s);
    // 0x22 is the humidity bit 2 plus 0x20. Only that group follows the flags, so the temperature
    // comment leaves no trace, not even an empty string.
    EXPECT_EQ(s.Data(), RecordBytes().Short(0x22).Utf8(QStringLiteral("ő")).Floats({4, 0.01f, 0.02f, 1.04f}).Data());

    s.Seek(0);
    TLayerLambdaModifier back;
    back.Load(s, 58);
    // The comment was never written, so it has to be cleared before the two objects can be equal.
    m.TempComment.clear();
    EXPECT_EQ(back, m);

    TLayerLambdaModifier older;
    s.Seek(0);
    older.Load(s, 57);
    EXPECT_EQ(older, TLayerLambdaModifier()) << "records before 58 hold no modifier";
    EXPECT_EQ(s.Position(), 0);

    TLayerLambdaModifier flagsOnly;
    flagsOnly.Flags = 8;
    MyMemoryStream f;
    flagsOnly.Save(f);
    EXPECT_EQ(f.Data(), Hex("0800"));
}

TEST_F(LayerModifierTest, XmlWrittenOnlyWhenUsed)
{
    TLayerLambdaModifier unused;
    unused.Flags = 8;
    EXPECT_FALSE(XmlOf([&](XmlNode root) { unused.WriteXML(root); }).contains("LayerLambdaModifier"));

    TLayerLambdaModifier m;
    m.Flags = 0x1D; // temperature given, age, by volume
    m.TempComment = QStringLiteral("EPS \"100\"");
    m.fT = 0.0036f;
    m.T1 = 10;
    m.T2 = -5;
    m.FT = 1.2345678f;
    m.AgeComment = QStringLiteral("PUR");
    m.Fa = 1.1f;
    const QByteArray xml = XmlOf([&](XmlNode root) { m.WriteXML(root); });
    // 0x1D is 1 + 4 + 8 + 16, written as decimal 29. Bit 2 is off, hence no humidity element. FT
    // is shortened to 1.2346, so XML does not keep the full float.
    EXPECT_TRUE(xml.contains("<LayerLambdaModifier Flags=\"29\"><TempModifier Comment=\"EPS &quot;100&quot;\" "
                             "fT=\"0.0036\" T1=\"10\" T2=\"-5\" FT=\"1.2346\"/><AgeModifier Comment=\"PUR\" "
                             "Fa=\"1.1\"/></LayerLambdaModifier>"))
        << xml.toStdString();
}

TEST_F(LayerModifierTest, ReadersTakeEveryChildWhateverTheFlags)
{
    const QByteArray xml = "<LayerLambdaModifier Flags=\"1\">"
                           "<TempModifier Comment=\"t\" fT=\"0,004\" T1=\"10\" T2=\"0\" FT=\"0.96\"/>"
                           "<Other><HumidityModifier fm=\"9\"/></Other>"
                           "<HumidityModifier Comment=\"h\" fm=\"4\" m1=\"0\" m2=\"0.5/100\" Fm=\"1.02\"></HumidityModifier>"
                           "</LayerLambdaModifier>";
    TLayerLambdaModifier scanned;
    const TLayerLambdaModifier dom = ReadBoth(xml, &scanned);
    // Values may use a decimal comma or be a quotient: "0,004" gives 0.004 and "0.5/100" gives
    // 0.005.
    for (const TLayerLambdaModifier &m : {dom, scanned}) {
        EXPECT_EQ(m.Flags, 1);
        EXPECT_FLOAT_EQ(m.fT, 0.004f);
        EXPECT_EQ(m.HumidityComment, QStringLiteral("h"));
        EXPECT_FLOAT_EQ(m.m2, 0.005f);
        EXPECT_FLOAT_EQ(m.Fm, 1.02f);
        EXPECT_FLOAT_EQ(m.GetFactor(), 0.96f) << "the humidity values are read and ignored";
    }
    EXPECT_EQ(dom.fm, 4) << "the document reader walks only the element's own children";
}
