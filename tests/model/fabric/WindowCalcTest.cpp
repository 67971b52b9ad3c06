/*
 * Checks WindowCalcClass against hand-worked windows: the U value, glass share and g it computes,
 * its comparison rule, and its stream and XML forms. Two builders supply the inputs, one with a
 * single glazing and frame, one with a list of areas; neither calls Calculate, so a test that
 * needs results must call it first. For XML, FirstChild writes a record into a document, and
 * ParseBack runs the scanning reader over text, so that both readers can be held to the same data.
 * Calculate fills result fields in the record itself, which is why comparison and storage are also
 * tested on calculated records.
 */
#include "model/fabric/WindowCalc.h"

#include "core/Exception.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"

#include <gtest/gtest.h>

namespace {

// Only side 0 gets a frame, which is enough while DifferentFrames is off. The names matter too:
// their lengths enter the byte sum in the stream test, so renaming one changes the expected size.
WindowCalcClass ReferenceWindow()
{
    WindowCalcClass w;
    w.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    w.GlassName = QStringLiteral("4-16-4 Ar low-e");
    w.Ug = 1.1f;
    w.g = 0.6f;
    w.FrameName[0] = QStringLiteral("PVC");
    w.Uf[0] = 1.4f;
    w.Width[0] = 100;
    w.DeviderName = QStringLiteral("warm edge");
    w.Pszi = 0.04f;
    return w;
}

// WindowAreaClass takes kind, name, U, area and g; for a spacer the third and fourth values are
// W/mK and length in m, so 0.05 and 5.0 add 0.25 W/K. The frame's g of 0.9 and the 100 x 100 entry
// of kind 7 are there to upset the sums if either were counted.
WindowCalcClass CompositeWindow()
{
    WindowCalcClass w;
    w.CalculatedWindow = WindowCalcClass::Composite;
    w.Areas = {
        WindowAreaClass(WindowAreaClass::Glazing, QStringLiteral("fix"), 1.0f, 1.2f, 0.5f),
        WindowAreaClass(WindowAreaClass::Glazing, QStringLiteral("sash"), 1.2f, 0.3f, 0.6f),
        WindowAreaClass(WindowAreaClass::Frame, QStringLiteral("frame"), 1.5f, 0.5f, 0.9f),
        WindowAreaClass(WindowAreaClass::Spacer, QStringLiteral("spacer"), 0.05f, 5.0f, 0.0f),
        WindowAreaClass(7, QStringLiteral("unknown kind"), 100.0f, 100.0f, 0.0f),
    };
    return w;
}

// The caller supplies the document, so the same one can be saved to text after the node has been
// looked at. The element sits below a Root, and the node is null if none was written, which the
// round trip asserts first.
XmlNode FirstChild(XmlDocument &doc, const WindowCalcClass &w)
{
    doc.Create(QStringLiteral("Root"));
    w.WriteXML(doc.DocumentElement());
    return doc.DocumentElement().ChildElement(QStringLiteral("WindowCalc"));
}

// Hands ParseXML a parser already standing on the WindowCalc tag. A failed load is reported with
// EXPECT because ASSERT can't be used in a function that returns a value. If ParseXML raises, the
// exception passes through and complete is left as the caller set it.
WindowCalcClass ParseBack(const QByteArray &xml, bool *complete = nullptr)
{
    XmlPullParser parser;
    parser.Normalize = true;
    EXPECT_TRUE(parser.LoadFromBuffer(xml));
    while (parser.Scan()) {
        // The empty form counts as well, otherwise a WindowCalc without children would be scanned
        // past and its missing attribute never reported.
        if ((parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag)
            && parser.CurName() == QLatin1String("WindowCalc"))
            break;
    }
    WindowCalcClass w;
    const bool ok = w.ParseXML(parser);
    if (complete)
        *complete = ok;
    return w;
}

} // namespace

// EN ISO 10077-1 reference window 1.23 m x 1.48 m, 100 mm frame all round:
// Ag = 1.03 x 1.28 = 1.3184 m2, Af = 1.8204 - 1.3184 = 0.502 m2,
// lg = 2 (1.03 + 1.28) = 4.62 m;
// Uw = (1.1 x 1.3184 + 1.4 x 0.502 + 0.04 x 4.62) / 1.8204 = 1.2843 -> 1.28.
TEST(WindowCalc, ReferenceWindowByEnIso10077)
{
    WindowCalcClass w = ReferenceWindow();
    w.Calculate(1.23f, 1.48f);
    EXPECT_FLOAT_EQ(w.Uw, 1.28f);
    // The glass share is a whole percentage of the window area: 1.3184 / 1.8204 = 0.7242, so 72.
    EXPECT_FLOAT_EQ(w.GlassRatio, 72);

    // Without a size the reference window is computed.
    WindowCalcClass unsized = ReferenceWindow();
    unsized.Calculate(0, 0);
    EXPECT_FLOAT_EQ(unsized.Uw, 1.28f);
    EXPECT_FLOAT_EQ(unsized.GlassRatio, 72);

    // A spacer with a negative linear transmittance lowers Uw:
    // (1.45024 + 0.7028 - 0.02 x 4.62) / 1.8204 = 1.1315 -> 1.13.
    WindowCalcClass negative = ReferenceWindow();
    negative.Pszi = -0.02f;
    negative.Calculate(1.23f, 1.48f);
    EXPECT_FLOAT_EQ(negative.Uw, 1.13f);
}

// Four frames of their own: top 80 mm Uf 1.3, bottom 120 mm Uf 1.5, sides
// 90 mm Uf 1.4; Wg = 1.05, Hg = 1.28, Ag = 1.344 m2. Each side a trapezoid:
// top 0.08 x (1.23 + 1.05) / 2 = 0.0912 m2, bottom 0.1368, sides 0.1242 each
// (together Aw - Ag = 0.4764); frame term 0.67152 W/K;
// Uw = (1.0 x 1.344 + 0.67152 + 0.05 x 4.66) / 1.8204 = 1.2352 -> 1.24.
TEST(WindowCalc, DifferentFramesWeighEachSide)
{
    WindowCalcClass w;
    w.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    w.Ug = 1.0f;
    w.DifferentFrames = 1;
    w.Uf = {1.3f, 1.5f, 1.4f, 1.4f};
    // In mm, in the order top, bottom, then the two sides, matching Uf. The heights lose 80 + 120
    // and the widths 90 + 90, which leaves 1.28 m by 1.05 m of glass.
    w.Width = {80, 120, 90, 90};
    w.Pszi = 0.05f;
    w.Calculate(1.23f, 1.48f);
    EXPECT_FLOAT_EQ(w.Uw, 1.24f);
    EXPECT_FLOAT_EQ(w.GlassRatio, 74);

    // Without the flag only side 0 counts, whatever the others hold.
    w.DifferentFrames = 0;
    // Side 0 now gives its 80 mm to all four sides, so the glass grows and its share rises from 74
    // to 78 (1.4124 / 1.8204 = 0.776).
    w.Calculate(1.23f, 1.48f);
    // Wg = 1.07, Hg = 1.32, Ag = 1.4124: (1.4124 + 1.3 x 0.408 + 0.05 x 4.78) / 1.8204 = 1.1984
    EXPECT_FLOAT_EQ(w.Uw, 1.2f);
    EXPECT_FLOAT_EQ(w.GlassRatio, 78);
}

TEST(WindowCalc, GeometryThatCannotBeComputedGivesZero)
{
    WindowCalcClass w = ReferenceWindow();
    // Just one dimension is zero, so the reference size that replaces 0 by 0 does not step in.
    w.Calculate(0, 1.48f);
    EXPECT_EQ(w.Uw, 0);
    EXPECT_EQ(w.GlassRatio, 0);
    // Two frames of 0.7 m take 1.4 m from a width of 1.23 m, so the glass width would be -0.17 m.
    w.Width[0] = 700; // frames wider than the window
    w.Calculate(1.23f, 1.48f);
    EXPECT_EQ(w.Uw, 0);
    EXPECT_EQ(w.GlassRatio, 0);
    w.CalculatedWindow = WindowCalcClass::NoCalculation;
    // The width is put back so that the mode alone accounts for the zero.
    w.Width[0] = 100;
    w.Calculate(1.23f, 1.48f);
    EXPECT_EQ(w.Uw, 0);
}

// At = 1.2 + 0.3 + 0.5 = 2.0 m2, Ag = 1.5 m2,
// S = 1.2 + 0.36 + 0.75 + 0.05 x 5 = 2.56 W/K -> Uw 1.28;
// g = (0.5 x 1.2 + 0.6 x 0.3) / 1.5 = 0.52; the entry of kind 7 is ignored.
TEST(WindowCalc, CompositeSumsAreasAndSpacers)
{
    WindowCalcClass w = CompositeWindow();
    // The size passed in has no influence in this mode: 9 by 9 would be 81 m2, but the entries add
    // up to 2.0 m2.
    w.Calculate(9, 9);
    EXPECT_FLOAT_EQ(w.Uw, 1.28f);
    EXPECT_FLOAT_EQ(w.GlassRatio, 75);
    EXPECT_FLOAT_EQ(w.g, 0.52f);
    // Calculate changes the input list here: the 0.9 given for the frame is cleared in the record
    // itself.
    EXPECT_EQ(w.Areas[2].g, 0) << "a frame entry keeps no g";

    WindowCalcClass glazingOnly;
    glazingOnly.CalculatedWindow = WindowCalcClass::Composite;
    // The kinds are bare numbers from here on: 0 counts as glazing, 1 as frame and 2 as spacer.
    glazingOnly.Areas = {WindowAreaClass(0, {}, 1.0f, 1.0f, 0.61f), WindowAreaClass(0, {}, 1.0f, 2.0f, 0.5f)};
    glazingOnly.Calculate(0, 0);
    EXPECT_FLOAT_EQ(glazingOnly.GlassRatio, 100);
    EXPECT_FLOAT_EQ(glazingOnly.g, 0.537f); // 1.61 / 3 = 0.53667

    WindowCalcClass spacersOnly;
    spacersOnly.CalculatedWindow = WindowCalcClass::Composite;
    spacersOnly.Areas = {WindowAreaClass(2, {}, 0.06f, 4.0f, 0), WindowAreaClass(2, {}, 0.04f, 2.5f, 0)};
    spacersOnly.Calculate(0, 0);
    EXPECT_EQ(spacersOnly.GlassRatio, 0);
    EXPECT_EQ(spacersOnly.g, 0);
    // Without glazing or frame area there is no window area: the spacers'
    // 0.34 W/K is no U value.
    EXPECT_EQ(spacersOnly.Uw, 0);
    // The flag tells a Uw of 0 for want of an area from a computed value. It is set anew by each
    // calculation, as the added frame shows below.
    EXPECT_TRUE(spacersOnly.MissingArea);
    EXPECT_FALSE(glazingOnly.MissingArea);

    spacersOnly.Areas.push_back(WindowAreaClass(1, {}, 1.5f, 0.4f, 0));
    spacersOnly.Calculate(0, 0);
    EXPECT_FALSE(spacersOnly.MissingArea) << "a frame area gives the window its area";
    EXPECT_FLOAT_EQ(spacersOnly.Uw, 2.35f); // (0.34 + 0.6) / 0.4
}

TEST(WindowCalc, EqualsComparesInputsOnly)
{
    WindowCalcClass a = ReferenceWindow();
    WindowCalcClass b = ReferenceWindow();
    b.GlassName = QStringLiteral("other name");
    b.Uf[2] = 9; // side 2 is not in use
    // Now b holds results and a has none, yet they must still compare equal.
    b.Calculate(1.23f, 1.48f);
    EXPECT_TRUE(a.Equals(b));
    b.DifferentFrames = 1;
    EXPECT_FALSE(a.Equals(b));

    WindowCalcClass none;
    EXPECT_FALSE(none.Equals(none)) << "a record without calculation equals nothing";

    WindowCalcClass c = CompositeWindow();
    WindowCalcClass d = CompositeWindow();
    d.CalculatedWindow = WindowCalcClass::FrameAndGlazing; // modes are not compared
    EXPECT_TRUE(c.Equals(d));
    // The entries are compared although d is in the other mode, so changing one area from 0.3 to
    // 0.31 is enough.
    d.Areas[1].A = 0.31f;
    EXPECT_FALSE(c.Equals(d));
}

TEST(WindowCalc, FrameWithoutWidth)
{
    WindowCalcClass w = ReferenceWindow();
    EXPECT_FALSE(w.HasFrameWithoutWidth());
    w.Width[0] = 0;
    EXPECT_TRUE(w.HasFrameWithoutWidth());
    w.Width[0] = 100;
    w.DifferentFrames = 1;
    w.Uf[3] = 1.2f; // side 3 in use with no width
    EXPECT_TRUE(w.HasFrameWithoutWidth());
    // The frame data that just raised the warning stays in place; composite mode doesn't look at
    // it.
    w.CalculatedWindow = WindowCalcClass::Composite;
    EXPECT_FALSE(w.HasFrameWithoutWidth());
}

TEST(WindowCalc, StreamBlockRoundTripsAndKeepsEntriesOnlyInCompositeMode)
{
    WindowCalcClass c = CompositeWindow();
    c.Calculate(0, 0);
    MyMemoryStream s;
    c.Save(s);
    s.Seek(0);
    WindowCalcClass back;
    back.Load(s);
    // Load must use up exactly what Save wrote, or whatever is read next from the same stream
    // would start at the wrong byte.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_TRUE(back.Equals(c));
    // Equals passes over results, so these need their own check: they come back from the stream
    // without a new Calculate.
    EXPECT_EQ(back.Uw, c.Uw);
    EXPECT_EQ(back.GlassRatio, c.GlassRatio);
    EXPECT_EQ(back.Areas, c.Areas);

    // Mode 1 writes no count: the entries are lost on reading back.
    WindowCalcClass m1 = ReferenceWindow();
    m1.Areas = c.Areas;
    MyMemoryStream s1;
    m1.Save(s1);
    // 2 + (2+16) + 8 + 2 + (2+4+8) + 3 x (2+1+8) + (2+10) + 12 bytes
    EXPECT_EQ(s1.Size(), 2 + 18 + 8 + 2 + 14 + 33 + 12 + 12);
    s1.Seek(0);
    WindowCalcClass b1;
    b1.Load(s1);
    EXPECT_TRUE(b1.Areas.empty());
    EXPECT_EQ(b1.FrameName[0], QStringLiteral("PVC"));
    EXPECT_EQ(b1.DeviderName, QStringLiteral("warm edge"));

    // A block cut inside raises the read error; entries read before stay.
    MyMemoryStream cut(s.Data().left(s.Data().size() - 5));
    WindowCalcClass partial;
    EXPECT_THROW(partial.Load(cut), Exception);
    // The five missing bytes belong to the fifth entry, which is not kept. Load therefore leaves a
    // partly filled record behind when it raises.
    EXPECT_EQ(partial.Areas.size(), 4u);
}

TEST(WindowCalc, XmlRoundTripsThroughBothReaders)
{
    for (const WindowCalcClass &w : {ReferenceWindow(), CompositeWindow()}) {
        XmlDocument doc;
        const XmlNode node = FirstChild(doc, w);
        ASSERT_FALSE(node.IsNull());
        WindowCalcClass a;
        a.ReadXML(node);
        EXPECT_TRUE(a.Equals(w));
        EXPECT_EQ(a.GlassName, w.GlassName);
        EXPECT_EQ(a.FrameName, w.FrameName);
        EXPECT_EQ(a.Areas, w.Areas);

        bool complete = false;
        // The scanning reader gets the saved text of the same document, so a difference from a
        // points to the reader or to saving, not to the input.
        const WindowCalcClass b = ParseBack(doc.Save(), &complete);
        EXPECT_TRUE(complete);
        EXPECT_TRUE(b.Equals(w));
        EXPECT_EQ(b.GlassName, w.GlassName);
        EXPECT_EQ(b.FrameName, w.FrameName);
        EXPECT_EQ(b.DeviderName, w.DeviderName);
        EXPECT_EQ(b.Areas, w.Areas);
    }
}

TEST(WindowCalc, XmlFormAndReaderRules)
{
    WindowCalcClass w = ReferenceWindow();
    w.Ug = 1.23456789f;
    XmlDocument doc;
    const XmlNode node = FirstChild(doc, w);
    EXPECT_EQ(node.Attribute(QStringLiteral("CalculatedWindow")), QStringLiteral("1"));
    // Numbers are written with four decimals, so a value with more digits does not survive XML
    // exactly.
    EXPECT_EQ(node.ChildElement(QStringLiteral("GlassType")).Attribute(QStringLiteral("Ug")), QStringLiteral("1.2346"));
    // All four frames are written even though DifferentFrames is off and only side 0 is in use.
    EXPECT_EQ(node.ChildElements().size(), 6) << "glass, four frames, spacer";
    EXPECT_FALSE(node.HasAttribute(QStringLiteral("Uw")));

    WindowCalcClass none;
    XmlDocument doc2;
    EXPECT_TRUE(FirstChild(doc2, none).ChildElements().isEmpty());

    // A frame index outside 0 to 3 is skipped; expressions and "," read.
    const QByteArray xml = "<Root><WindowCalc DifferentFrames=\"1\" CalculatedWindow=\"1\">"
                           "<GlassType Ug=\"1,1\" g=\"0.5\">G</GlassType>"
                           "<FrameType Index=\"4\" Uf=\"9\" Width=\"9\">bad</FrameType>"
                           "<FrameType Index=\"2\" Uf=\"1.2+0.1\" Width=\"\">right</FrameType>"
                           "<DeviderType Pszi=\"0.04\"/></WindowCalc></Root>";
    XmlDocument in;
    ASSERT_TRUE(in.Parse(xml));
    WindowCalcClass a;
    a.ReadXML(in.DocumentElement().ChildElement(QStringLiteral("WindowCalc")));
    EXPECT_FLOAT_EQ(a.Ug, 1.1f);
    EXPECT_FLOAT_EQ(a.Uf[2], 1.3f);
    // An empty attribute reads as 0 instead of raising.
    EXPECT_EQ(a.Width[2], 0);
    EXPECT_EQ(a.FrameName[2], QStringLiteral("right"));
    // Index 4 is dropped, not clamped to the last side.
    EXPECT_EQ(a.FrameName[3], QString());
    EXPECT_FLOAT_EQ(a.Pszi, 0.04f);

    // The same text goes through the scanning reader, which must accept the comma, the sum and the
    // bad index alike.
    const WindowCalcClass b = ParseBack(xml);
    EXPECT_FLOAT_EQ(b.Ug, 1.1f);
    EXPECT_FLOAT_EQ(b.Uf[2], 1.3f);
    EXPECT_EQ(b.FrameName[2], QStringLiteral("right"));
    EXPECT_EQ(b.DeviderName, QString());
    EXPECT_FLOAT_EQ(b.Pszi, 0.04f);

    // The scanner reader needs both integer attributes; a bad number raises.
    EXPECT_THROW(ParseBack("<WindowCalc CalculatedWindow=\"1\"/>"), Exception);
    EXPECT_THROW(ParseBack("<WindowCalc CalculatedWindow=\"1\" DifferentFrames=\"0\"><GlassType Ug=\"1.1)\"/>"
                           "</WindowCalc>"),
                 Exception);
    // Starts as true so that the false below can only come from ParseXML. Input that ends early is
    // reported by the return value, not by an exception.
    bool complete = true;
    ParseBack("<WindowCalc CalculatedWindow=\"1\" DifferentFrames=\"0\"><GlassType Ug=\"1\"/>", &complete);
    EXPECT_FALSE(complete) << "the input ended before the end tag";
}
