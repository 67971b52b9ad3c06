/*
 * Pins down how numbers and texts are turned into XML and back. The first tests fix the digits of
 * the float formatter; then come the readers and writers of attributes and elements, Base64
 * children, UTF-8 conversion and the parser's content. The stored form keeps a decimal point even
 * while a Hungarian locale is in force, and the user form writes the locale's comma. Readers leave
 * their output variable alone when the attribute or the element's value is absent, which is why
 * the tests preset it to -1 or "old".
 */
#include "core/HungarianLocale.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A document parsed from a text, its root at hand.
struct Doc {
    // EXPECT is used because the ASSERT macros return from the function and cannot stand in a
    // constructor; a text that does not parse is reported with the parser's error and the test
    // goes on.
    explicit Doc(const char *text)
    {
        QString error;
        EXPECT_TRUE(doc.Parse(QByteArray(text), &error)) << error.toStdString();
        root = doc.DocumentElement();
    }
    XmlDocument doc;
    XmlNode root;
};

} // namespace

TEST(FloatFormat, Cases)
{
    // In the general format, precision is the count of significant digits and digits the least
    // number of exponent digits: 0.000012345 with 5 and 2 gives 1.2345E-05. Six digits before the
    // point exceed a precision of 5, so 123456 turns to 1.2346E5 while 12345 stays plain; on the
    // small side 0.0001 is still plain and 0.00001 is not. In the fixed format, digits counts the
    // decimals, and a result that rounds to zero loses its minus sign.
    const struct {
        double value;
        TFloatFormat format;
        int precision;
        int digits;
        const char *text;
    } cases[] = {
        {0.123456, ffGeneral, 5, 1, "0.12346"},
        {double(0.1f), ffGeneral, 5, 1, "0.1"},
        {2.5, ffGeneral, 5, 1, "2.5"},
        {-2.5, ffGeneral, 5, 1, "-2.5"},
        {0, ffGeneral, 5, 1, "0"},
        {12345, ffGeneral, 5, 1, "12345"},
        {123456, ffGeneral, 5, 1, "1.2346E5"},
        {100000, ffGeneral, 5, 1, "1E5"},
        {1e20, ffGeneral, 5, 1, "1E20"},
        {0.0001, ffGeneral, 5, 1, "0.0001"},
        {0.00001, ffGeneral, 5, 1, "1E-5"},
        {0.000012345, ffGeneral, 5, 2, "1.2345E-05"},
        {double(1.0f / 3.0f), ffGeneral, 5, 1, "0.33333"},
        {double(20.0f), ffGeneral, 5, 1, "20"},
        {2.5, ffFixed, 6, 2, "2.50"},
        {1234.5678, ffFixed, 6, 2, "1234.57"},
        {12345.678, ffFixed, 6, 2, "12345.70"}, // at most six significant digits
        {double(123456.78f), ffFixed, 8, 2, "123456.78"},
        {0.001, ffFixed, 6, 2, "0.00"},
        {-0.001, ffFixed, 6, 2, "0.00"},
        {-1.005, ffFixed, 6, 1, "-1.0"},
        {7, ffFixed, 6, 0, "7"},
        {1234567, ffFixed, 6, 2, "1.23457E6"}, // more digits before the point than the precision
        {1234.5, ffExponent, 5, 2, "1.2345E+03"},
        {-0.5, ffExponent, 3, 1, "-5.00E-1"},
        {0, ffExponent, 3, 2, "0.00E+00"},
        {1234.5, ffNumber, 6, 1, "1234.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString(c.text))
            << c.value << " format " << int(c.format) << "," << c.precision << "," << c.digits;

    // From here to the end of the test the user's decimal separator is a comma, yet FloatToStrF
    // still writes a point.
    HungarianLocale hu;
    EXPECT_EQ(FloatToStrF(0.1, ffGeneral, 5, 1), "0.1");
    EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 6, 2), "1234.57");
}

// The stored files' digits: an exact half rounds away from zero (the
// standard conversion would round it to even), a value just off a half
// rounds as it lies.
TEST(FloatFormat, ExactHalvesRoundAwayFromZero)
{
    // 1234.25 is exact in binary, so five digits give 1234.3 where rounding to even would give
    // 1234.2. 0.15 is stored slightly below its decimal value and becomes 0.1. Rounding can carry
    // into a new digit: 99999.5 becomes 100000, which has six digits and so is written 1E5, and
    // 9.5 with one digit becomes 1E+01.
    const struct {
        double value;
        TFloatFormat format;
        int precision;
        int digits;
        const char *text;
    } cases[] = {
        {1234.25, ffGeneral, 5, 1, "1234.3"},
        {-1234.25, ffGeneral, 5, 1, "-1234.3"},
        {1.03125, ffGeneral, 5, 1, "1.0313"},
        {99999.5, ffGeneral, 5, 1, "1E5"},
        {2.5, ffExponent, 1, 0, "3E+0"},
        {9.5, ffExponent, 1, 2, "1E+01"},
        {0.125, ffFixed, 6, 2, "0.13"},
        {-0.125, ffFixed, 6, 2, "-0.13"},
        {2.5, ffFixed, 6, 0, "3"},
        {0.0625, ffFixed, 6, 3, "0.063"},
        {0.15, ffFixed, 6, 1, "0.1"},
        {1.00005, ffGeneral, 5, 1, "1.0001"},
    };
    for (const auto &c : cases) {
        char text[FloatTextCapacity];
        // The returned size bounds the text; the comparison does not count on a closing zero in
        // the buffer.
        const int size = FormatFloat(text, c.value, c.format, c.precision, c.digits);
        EXPECT_EQ(QByteArray(text, size), QByteArray(c.text))
            << c.value << " format " << int(c.format) << "," << c.precision << "," << c.digits;
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString(c.text)) << c.value;
    }
}

TEST(FloatFormat, TheUserFormWritesTheUsersSeparator)
{
    // Rounding is that of the stored form and only the separator differs: 1234.25 gives 1234,3
    // here and 1234.3 there. With digits 3 the exponent is padded to E-005.
    const struct {
        double value;
        TFloatFormat format;
        int precision;
        int digits;
        const char *hungarian;
    } cases[] = {
        {1234.25, ffGeneral, 5, 1, "1234,3"},
        {0.00001234, ffGeneral, 4, 3, "1,234E-005"},
        {-2.5, ffExponent, 3, 2, "-2,50E+00"},
        {0.125, ffFixed, 6, 2, "0,13"},
        {12345, ffGeneral, 5, 0, "12345"},
    };
    const HungarianLocale hu;
    EXPECT_EQ(UserDecimalSeparator(), QLatin1Char(','));
    for (const auto &c : cases)
        EXPECT_EQ(UserFloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromLatin1(c.hungarian)) << c.value;
}

TEST(XmlNodeHelpers, ReadsAttributes)
{
    // 40000 is over the qint16 limit of 32767 but fits qint32, so one attribute serves both a
    // refusal and a success; 5/2 is an expression that the float reader works out to 2.5.
    Doc d("<r comma=\"2,5\" expr=\"5/2\" bad=\"x\" n=\"12\" big=\"40000\" frac=\"1.5\" t=\"szöveg\" e=\"\"/>");
    float f = -1;
    EXPECT_TRUE(ReadXmlAttrFloat(d.root, "comma", f));
    EXPECT_EQ(f, 2.5f);
    f = -1;
    EXPECT_TRUE(ReadXmlAttrFloat(d.root, "expr", f));
    EXPECT_EQ(f, 2.5f);
    f = -1;
    EXPECT_FALSE(ReadXmlAttrFloat(d.root, "absent", f));
    EXPECT_EQ(f, -1);
    EXPECT_TRUE(ReadXmlAttrFloat(d.root, "e", f)); // an empty value reads as 0
    EXPECT_EQ(f, 0);
    EXPECT_THROW(ReadXmlAttrFloat(d.root, "bad", f), Exception);

    qint16 s = -1;
    EXPECT_TRUE(ReadXmlAttrShort(d.root, "n", s));
    EXPECT_EQ(s, 12);
    EXPECT_THROW(ReadXmlAttrShort(d.root, "big", s), Exception);
    EXPECT_THROW(ReadXmlAttrShort(d.root, "frac", s), Exception);
    s = -1;
    EXPECT_FALSE(ReadXmlAttrShort(d.root, "absent", s));
    EXPECT_EQ(s, -1);

    qint32 i = -1;
    EXPECT_TRUE(ReadXmlAttrInt(d.root, "big", i));
    EXPECT_EQ(i, 40000);
    EXPECT_TRUE(ReadXmlAttrLong(d.root, "n", i));
    EXPECT_EQ(i, 12);
    // Unlike the float reader, the integer reader does not take an empty value as 0.
    EXPECT_THROW(ReadXmlAttrInt(d.root, "e", i), Exception);

    QString t = "old";
    EXPECT_TRUE(ReadXmlAttrText(d.root, "t", t));
    EXPECT_EQ(t, QString::fromUtf8("szöveg"));
    EXPECT_TRUE(ReadXmlAttrText(d.root, "e", t));
    EXPECT_EQ(t, "");
    t = "old";
    EXPECT_FALSE(ReadXmlAttrText(d.root, "absent", t));
    EXPECT_EQ(t, "old");

    QByteArray a;
    // The result is single-byte text: ö is the one byte F6, not the two bytes it has in UTF-8.
    EXPECT_TRUE(ReadXmlAttrAnsi(d.root, "t", a));
    EXPECT_EQ(a, QByteArray("sz\xF6veg"));
}

TEST(XmlNodeHelpers, ReadsElementValues)
{
    // Element values may be expressions too: 2,5*2 is 5 and the CDATA section 1+1 is 2. -100000
    // lies below the qint16 minimum of -32768, so the short reader throws and the long one takes
    // it.
    Doc d("<r><f>2,5*2</f><s>7</s><l>-100000</l><t>alma</t><c><![CDATA[1+1]]></c><empty/><nested><x>1</x></nested></r>");
    float f = -1;
    ReadXmlNodeFloat(d.root.ChildElement("f"), f);
    EXPECT_EQ(f, 5);
    ReadXmlNodeFloat(d.root.ChildElement("c"), f);
    EXPECT_EQ(f, 2);
    f = -1;
    ReadXmlNodeFloat(d.root.ChildElement("empty"), f); // no value: unchanged
    // nested has a child element but no text of its own, and missing names an element that is not
    // there; neither counts as a value.
    ReadXmlNodeFloat(d.root.ChildElement("nested"), f);
    ReadXmlNodeFloat(d.root.ChildElement("missing"), f);
    EXPECT_EQ(f, -1);

    qint16 s = -1;
    ReadXmlNodeShort(d.root.ChildElement("s"), s);
    EXPECT_EQ(s, 7);
    EXPECT_THROW(ReadXmlNodeShort(d.root.ChildElement("l"), s), Exception);
    qint32 l = -1;
    ReadXmlNodeLong(d.root.ChildElement("l"), l);
    EXPECT_EQ(l, -100000);
    l = -1;
    ReadXmlNodeLong(d.root.ChildElement("empty"), l);
    EXPECT_EQ(l, -1);

    QString t = "old";
    ReadXmlNodeText(d.root.ChildElement("empty"), t);
    EXPECT_EQ(t, "old");
    ReadXmlNodeText(d.root.ChildElement("t"), t);
    EXPECT_EQ(t, "alma");
}

TEST(XmlNodeHelpers, WritesNumbersWithAPointUnderAHungarianLocale)
{
    HungarianLocale hu;
    XmlDocument doc;
    doc.Create("r");
    XmlNode root = doc.DocumentElement();
    WriteXmlAttrFloat(root, "a", 0.1f, ffGeneral, 5, 1);
    WriteXmlAttrFloat(root, "b", 0.123456f, ffGeneral, 5, 1);
    WriteXmlAttrFloat(root, "c", 2.5f, ffFixed, 6, 2);
    WriteXmlAttrInt(root, "i", -42);
    WriteXmlAttrText(root, "e", "");
    WriteXmlAttrText(root, "t", "x<y");
    EXPECT_EQ(root.Attribute("a"), "0.1");
    EXPECT_EQ(root.Attribute("b"), "0.12346");
    EXPECT_EQ(root.Attribute("c"), "2.50");
    EXPECT_EQ(root.Attribute("i"), "-42");
    EXPECT_TRUE(root.HasAttribute("e"));
    EXPECT_EQ(root.Attribute("t"), "x<y");

    XmlNode f = AddXmlFloatChild(root, "F", 1234.5f, ffGeneral, 5, 1);
    ASSERT_FALSE(f.IsNull());
    EXPECT_EQ(f.Text(), "1234.5");
    EXPECT_EQ(AddXmlFloatChild(root, "Z", 0.0f).Text(), "0"); // forced, never left out

    // What is written reads back the same.
    float back = 0;
    EXPECT_TRUE(ReadXmlAttrFloat(root, "b", back));
    // The value compared is the rounded 0.12346, since the sixth digit of 0.123456 was given up in
    // writing.
    EXPECT_EQ(back, 0.12346f);
}

TEST(XmlNodeHelpers, AddsTextChildren)
{
    // Collects the messages that are raised, so the test can prove that leaving out an empty text
    // is silent and a bad name is not.
    ScriptedPrompts prompts;
    XmlDocument doc;
    doc.Create("r");
    XmlNode root = doc.DocumentElement();
    EXPECT_TRUE(AddXmlTextChild(root, "Empty", "", false).IsNull());
    EXPECT_TRUE(root.ChildElement("Empty").IsNull());
    XmlNode forced = AddXmlTextChild(root, "Forced", "", true);
    ASSERT_FALSE(forced.IsNull());
    EXPECT_EQ(root.ChildElement("Forced"), forced);
    XmlNode text = AddXmlTextChild(root, "Text", "a & b", false);
    EXPECT_EQ(text.Text(), "a & b");
    EXPECT_EQ(root.ChildElements().last(), text); // at the end of the children
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // An XML name cannot begin with a digit. The call gives a null node and one message that ends
    // in the value, rather than an exception.
    EXPECT_TRUE(AddXmlTextChild(root, "1bad", "value", false).IsNull());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(" :value")) << prompts.Messages[0].Text.toStdString();
    EXPECT_TRUE(prompts.Messages[0].Caption.isEmpty());
}

TEST(XmlNodeHelpers, AddsBase64ChildrenAsCData)
{
    QByteArray bytes;
    for (int i = 0; i < 200; ++i)
        bytes.append(char(i));
    // Bytes 0 to 199 make 268 Base64 characters, enough for line breaks to appear when asked for.
    // The first six bytes, 0 to 5, encode as AAECAwQF.
    for (bool lineBreaks : {false, true}) {
        XmlDocument doc;
        doc.Create("r");
        TMemoryStream stream(bytes);
        XmlNode child = AddXmlBase64Child(doc.DocumentElement(), "Blob", stream, lineBreaks);
        ASSERT_FALSE(child.IsNull());
        const QByteArray saved = doc.Save("UTF-8", false);
        EXPECT_TRUE(saved.contains("<Blob><![CDATA[AAECAwQF")) << saved.constData();
        EXPECT_EQ(saved.contains("\r\n"), lineBreaks);

        XmlDocument again;
        ASSERT_TRUE(again.Parse(saved));
        TMemoryStream decoded;
        EXPECT_TRUE(Base64Decode(again.DocumentElement().ChildElement("Blob").Text().toLatin1(), decoded));
        EXPECT_EQ(decoded.Data(), bytes);
    }
}

TEST(XmlNodeHelpers, Utf8TextConversions)
{
    const struct {
        const char *utf8; // the text as UTF-8 source
        const char *bytes;
    } cases[] = {
        {"\u0151", "\xC5\x91"},                 // ő
        {"\u0416", "\xD0\x96"},                 // Cyrillic Ж, a lead byte from 0xD0
        {"A\u20AC", "A\xE2\x82\xAC"},           // €
        {"\U0001D11E", "\xF0\x9D\x84\x9E"},     // beyond the BMP: four bytes
        {"x\U0001F600y", "x\xF0\x9F\x98\x80y"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(ToUtf8Text(text), QByteArray(c.bytes)) << c.utf8;
        EXPECT_EQ(FromUtf8Text(QByteArray(c.bytes)), text) << c.utf8;
    }
    EXPECT_EQ(QString::fromUtf8("\U0001D11E").size(), 2); // a surrogate pair

    // Older files hold such a character as two three-byte surrogate sequences.
    EXPECT_EQ(FromUtf8Text(QByteArray("\xED\xA0\xB4\xED\xB4\x9E")), QString::fromUtf8("\U0001D11E"));
    // A zero byte ends the text; broken sequences become the replacement character.
    EXPECT_EQ(FromUtf8Text(QByteArrayView("ab\0cd", 5)), "ab");
    EXPECT_EQ(FromUtf8Text(QByteArray("a\xC5")), QString::fromUtf8("a\uFFFD"));
    // C0 can never start a valid sequence and 80 cannot stand alone, so each gives its own
    // replacement character and the z survives.
    EXPECT_EQ(FromUtf8Text(QByteArray("\xC0\x80z")), QString::fromUtf8("\uFFFD\uFFFDz"));
    EXPECT_EQ(FromUtf8Text(QByteArray()), "");
}

TEST(XmlNodeHelpers, ParserContentOfEveryEncoding)
{
    for (const char *enc : {"UTF-8", "ISO-8859-2", "windows-1250"}) {
        QByteArray text = QString::fromUtf8("Őrülő Ű").toUtf8();
        if (QByteArray(enc) != "UTF-8")
            text = "\xD5r\xFCl\xF5 \xDB"; // the same bytes in both single-byte code pages
        XmlPullParser parser;
        // The declared encoding tells the parser how to decode the bytes: the seven characters are
        // eleven bytes in UTF-8 and seven in the other two, and must give the same string.
        ASSERT_TRUE(parser.LoadFromBuffer(QByteArray("<?xml version=\"1.0\" encoding=\"") + enc + "\"?><r>" + text
                                          + "</r>"));
        ASSERT_TRUE(parser.Scan());
        ASSERT_TRUE(parser.Scan());
        EXPECT_EQ(GetParserContent(parser), QString::fromUtf8("Őrülő Ű")) << enc;
    }
}

// No number (NAN) and infinity never reach an export: the float writers
// refuse them, naming the field, and write nothing.
TEST(XmlNodeHelpers, FloatWritersRefuseValuesThatAreNoNumber)
{
    XmlDocument document;
    document.Create(QStringLiteral("Panel"));
    XmlNode root = document.DocumentElement();
    // NaN and both infinities are tried, since a check for one need not catch the others: NaN
    // compares unequal to everything, itself included, while an infinity equals itself.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // Caught by hand so that the message can be examined; ADD_FAILURE records a missing
        // exception without ending the loop.
        try {
            AddXmlFloatChild(root, QStringLiteral("DampFactor"), bad);
            ADD_FAILURE() << "written";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("DampFactor"))) << e.Message().toStdString();
        }
        EXPECT_THROW(WriteXmlAttrFloat(root, QStringLiteral("Delay"), bad), Exception);
    }
    EXPECT_FALSE(root.FirstChildElement());
    EXPECT_FALSE(root.AttributeValue(QStringLiteral("Delay")));
    AddXmlFloatChild(root, QStringLiteral("DampFactor"), 12.5f);
    EXPECT_EQ(root.FirstChildElement().Name(), "DampFactor");
}
