/*
 * Exercises the tree side of the XML code: parsing bytes into an XmlDocument and walking its
 * elements, and building a document with Create and AddChild and saving it. XmlNode works as a
 * handle that tests false when there is no such element, which ends loops and marks refused names.
 * The DOCTYPE test runs the same texts through XmlPullParser as well, because both parsers have to
 * refuse them with the same message.
 */
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"

#include <gtest/gtest.h>

TEST(Xml, ParsesAndWalksElements)
{
    XmlDocument doc;
    QString error;
    ASSERT_TRUE(doc.Parse("<?xml version=\"1.0\"?><Root a=\"1\"><A>x</A><!-- c --><B/><A>y &amp; z</A></Root>", &error))
        << error.toStdString();
    XmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.Name(), "Root");
    EXPECT_EQ(root.Attribute("a"), "1");
    EXPECT_FALSE(root.HasAttribute("b"));
    QStringList names;
    // The loop ends on a null node. It steps over the comment between the first A and B, since it
    // visits elements alone.
    for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement())
        names << c.Name();
    EXPECT_EQ(names, QStringList({"A", "B", "A"}));
    EXPECT_EQ(root.ChildElements().last().Text(), "y & z");
    // Value keeps an element without text apart from one with text by returning no value at all.
    // ChildElement takes the first match, so A gives "x" and not "y & z".
    EXPECT_FALSE(root.ChildElement("B").Value().has_value());
    EXPECT_EQ(root.ChildElement("A").Value().value_or(QString()), "x");
}

TEST(Xml, DecodesDeclaredSingleByteEncodings)
{
    for (const char *enc : {"ISO-8859-2", "windows-1250"}) {
        // F5 and FB are ő and ű in both encodings, so one body serves for both.
        QByteArray bytes = QByteArray("<?xml version=\"1.0\" encoding=\"") + enc + "\"?><R>\xF5\xFB</R>";
        XmlDocument doc;
        ASSERT_TRUE(doc.Parse(bytes)) << enc;
        EXPECT_EQ(doc.DocumentElement().Text(), QString::fromUtf8("őű")) << enc;
    }
}

TEST(Xml, RefusesEntityDeclarationsAndExternalReferences)
{
    XmlDocument doc;
    QString error;
    // The declarations alone are reason enough to refuse; nothing gets expanded.
    EXPECT_FALSE(doc.Parse("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>",
                           &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(doc.Parse("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    EXPECT_FALSE(doc.Parse("<r><unclosed></r>", &error));
    EXPECT_TRUE(error.contains("line"));
}

// Documents of other programs take no DOCTYPE at all: both parsers refuse
// one of every form when asked to, and say so; without the request a plain
// declaration still reads.
TEST(Xml, ADoctypeOfAnyFormIsRefusedWhereAsked)
{
    const struct {
        const char *what;
        const char *text;
        bool readsOtherwise; // without the refusal
    } cases[] = {
        {"an external DTD and an undefined entity", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r>&undefined;</r>", true},
        {"a public identifier", "<!DOCTYPE r PUBLIC \"-//X//Y//EN\" \"file:///etc/x.dtd\"><r a=\"1\"/>", true},
        {"a name alone", "<?xml version=\"1.0\"?><!DOCTYPE r><r/>", true},
        {"an internal subset without entities", "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a CDATA \"x\">]><r/>", true},
        {"an internal entity", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false},
        {"a name alone and an undefined entity", "<!DOCTYPE r><r>&undefined;</r>", false},
        {"an internal subset that does not parse", "<!DOCTYPE r [<!ENTITY e \"unclosed>]><r/>", false},
        {"an external parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><r/>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument doc;
        QString error;
        EXPECT_FALSE(doc.Parse(c.text, &error, XmlDoctype::Refused));
        // The message is the same for each form, even for the subset that does not parse, so the
        // refusal takes precedence over ordinary parse errors.
        EXPECT_EQ(error, XmlDoctypeRefusal());
        EXPECT_FALSE(doc.IsActive());
        // An undefined entity is fatal after a bare DOCTYPE but not when an external DTD is named,
        // since the DTD, which is not read, might declare it. That is why the two cases differ in
        // readsOtherwise.
        EXPECT_EQ(doc.Parse(c.text, &error), c.readsOtherwise) << error.toStdString();

        EXPECT_TRUE(XmlHasDoctype(c.text));
        XmlPullParser parser;
        // Has to be set before loading, because the load itself already refuses.
        parser.RefuseDoctype = true;
        EXPECT_FALSE(parser.LoadFromBuffer(c.text));
        EXPECT_FALSE(parser.Scan()) << "no part of the document is delivered";
        EXPECT_TRUE(parser.HasError());
        EXPECT_EQ(parser.Error(), XmlDoctypeRefusal());
    }
    // Without a declaration nothing changes.
    EXPECT_FALSE(XmlHasDoctype("<?xml version=\"1.0\"?><!-- <!DOCTYPE r> --><r><![CDATA[<!DOCTYPE r>]]></r>"));
    EXPECT_FALSE(XmlHasDoctype("not xml"));
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse("<?xml version=\"1.0\"?><!-- c --><r>&amp;</r>", nullptr, XmlDoctype::Refused));
    XmlPullParser parser;
    parser.RefuseDoctype = true;
    ASSERT_TRUE(parser.LoadFromBuffer("<r>&amp;</r>"));
    // Drains the document, as an error may come up at any part.
    while (parser.Scan()) {
    }
    EXPECT_FALSE(parser.HasError());
}

TEST(Xml, WritesEscapedTextAndRefusesBadNames)
{
    XmlDocument doc;
    doc.Create("Root");
    XmlNode root = doc.DocumentElement();
    XmlNode child = root.AddChild("Name");
    child.SetText("a<b>&\"c\"");
    child.SetAttribute("v", "x\"<y");
    EXPECT_TRUE(root.AddChild("1bad").IsNull());
    EXPECT_TRUE(root.AddChild("a b").IsNull());
    const QByteArray out = doc.Save("UTF-8", false);
    // A double quote is escaped inside the attribute, where it would end the value, and left as it
    // is in the text.
    EXPECT_TRUE(out.contains("<Name v=\"x&quot;&lt;y\">a&lt;b&gt;&amp;\"c\"</Name>")) << out.constData();

    XmlDocument again;
    ASSERT_TRUE(again.Parse(out));
    EXPECT_EQ(again.DocumentElement().ChildElement("Name").Text(), "a<b>&\"c\"");
}

TEST(Xml, SavesInLatin2)
{
    XmlDocument doc;
    doc.Create("R");
    doc.DocumentElement().SetText(QString::fromUtf8("ő"));
    const QByteArray out = doc.Save("ISO-8859-2", false);
    EXPECT_TRUE(out.contains("encoding=\"ISO-8859-2\""));
    // ő takes the single byte F5 in ISO-8859-2, so the text is converted and not just labelled
    // with the encoding.
    EXPECT_TRUE(out.contains("<R>\xF5</R>"));
}
