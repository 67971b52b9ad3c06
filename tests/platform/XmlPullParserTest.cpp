/*
 * Loads XML from fixture files and byte buffers into the pull parser and compares the parts it
 * delivers with the expected ones. Parts drains a loaded parser through Scan and turns each part
 * into a line of text, so a whole document can be compared as a string list; tests that look at
 * the state between two parts call Scan themselves. A document is loaded first and then scanned
 * until Scan gives false, and HasError afterwards tells an ordinary end from a broken document. A
 * parser may be loaded again, which starts it on the new document.
 */
#include "platform/XmlPullParser.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using P = XmlPullParser;

QString Fixture(const char *name)
{
    // KV_TEST_DATA has to expand to a string literal, because it is joined to the path by literal
    // concatenation inside QStringLiteral.
    return QStringLiteral(KV_TEST_DATA "/platform/xml/") + QLatin1String(name);
}

// Every part as one line: kind, name and content or attributes.
QStringList Parts(XmlPullParser &parser)
{
    QStringList out;
    // Scan gives false at the end of the document and on an error alike, so a caller that cares
    // has to ask HasError after Parts returns. The parser is used up by then and needs a new load.
    while (parser.Scan()) {
        QString line;
        switch (parser.CurPartType()) {
        case P::ptStartTag: line = "start " + parser.CurName(); break;
        case P::ptEmptyTag: line = "empty " + parser.CurName(); break;
        case P::ptEndTag: line = "end " + parser.CurName(); break;
        case P::ptContent: line = "content " + parser.CurName() + " [" + parser.CurContent() + "]"; break;
        case P::ptCData: line = "cdata " + parser.CurName() + " [" + parser.CurContent() + "]"; break;
        case P::ptComment: line = "comment [" + parser.CurContent() + "]"; break;
        case P::ptPI: line = "pi " + parser.CurName() + " [" + parser.CurContent() + "]"; break;
        case P::ptDtdc: line = "doctype " + parser.CurName(); break;
        case P::ptNone: line = "none"; break;
        }
        // Runs for every kind of part, not just for tags: an end tag that still reported the
        // attributes of its start tag would come out as "end Pair a=2" and fail the comparison.
        for (const auto &a : parser.CurAttr())
            line += " " + a.first + "=" + a.second;
        out << line;
    }
    return out;
}

} // namespace

TEST(XmlPullParser, TellsEmptyElementTagsFromStartAndEndTags)
{
    XmlPullParser parser;
    // With Normalize set, white space between tags gives no part of its own, which is why the list
    // below holds none.
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromFile(Fixture("parts.xml"))) << parser.Error().toStdString();
    // An empty tag is one part with no end part after it: "empty Empty" stands alone, while Pair
    // has nothing inside and still comes as a start and an end.
    const QStringList expected{
        "comment [ parts of every kind ]",
        "start Root version=2",
        "empty Empty a=1 b=x & y",
        "start Pair a=2",
        "end Pair",
        "start Text",
        QString::fromUtf8("content Text [alma & körte ő]"),
        "end Text",
        "start Data",
        "cdata Data [<not a tag>]",
        "end Data",
        "pi target [some data]",
        "start Outer",
        "empty Inner",
        // The name of the last tag stays current for the content after it.
        "content Inner [tail]",
        "end Outer",
        "end Root",
    };
    EXPECT_EQ(Parts(parser), expected);
    EXPECT_FALSE(parser.HasError());
    // After the last part the type falls back to ptNone, and scanning again stays false without
    // raising an error.
    EXPECT_EQ(parser.CurPartType(), P::ptNone);
    EXPECT_FALSE(parser.Scan());
}

TEST(XmlPullParser, KeepsWhiteSpaceWithoutNormalisation)
{
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer("<r>\n  <a> x </a>\n</r>"));
    // White space after an end tag is reported under the name of that tag, so the line break
    // before the end of r comes as content of a, not of r.
    EXPECT_EQ(Parts(parser), QStringList({"start r", "content r [\n  ]", "start a", "content a [ x ]", "end a",
                                          "content a [\n]", "end r"}));

    // The same bytes again in the same parser. The parts made of white space alone disappear and "
    // x " is trimmed to "x".
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer("<r>\n  <a> x </a>\n</r>"));
    EXPECT_EQ(Parts(parser), QStringList({"start r", "start a", "content a [x]", "end a", "end r"}));
}

TEST(XmlPullParser, AttributesBelongToTheLastTag)
{
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer("<r><a k=\"1\" e=\"\">text</a></r>"));
    ASSERT_TRUE(parser.Scan()); // r
    // The attributes of a must not show while r is the current tag, even if the reader has already
    // parsed further.
    EXPECT_FALSE(parser.HasAttribute("k"));
    ASSERT_TRUE(parser.Scan()); // a
    EXPECT_EQ(parser.Attribute("k"), "1");
    // Attribute gives an empty string both for an empty value and for a missing attribute;
    // HasAttribute is what tells e="" from no e at all.
    EXPECT_TRUE(parser.HasAttribute("e"));
    EXPECT_EQ(parser.Attribute("e"), "");
    EXPECT_EQ(parser.Attribute("missing"), "");
    // Depth counts from 0 at the root element, so a, directly inside r, is at 1.
    EXPECT_EQ(parser.Depth(), 1);
    ASSERT_TRUE(parser.Scan()); // the content still sees them
    EXPECT_EQ(parser.Attribute("k"), "1");
    ASSERT_TRUE(parser.Scan()); // the end tag has none
    EXPECT_EQ(parser.CurPartType(), P::ptEndTag);
    EXPECT_FALSE(parser.HasAttribute("k"));
}

TEST(XmlPullParser, DecodesSingleByteDocuments)
{
    // The same text; "Š" sits at 0xA9 in ISO-8859-2 and at 0x8A in windows-1250.
    struct Case {
        const char *file;
        const char *encoding;
        const char *name;
        const char *text;
    } cases[] = {
        {"latin2.xml", "ISO-8859-2", "őűŠ", "Őrülő Ű Š"},
        {"cp1250.xml", "windows-1250", "őűŠ", "Őrülő Ű Š €"},
    };
    // The euro sign exists in windows-1250 but not in ISO-8859-2, so the second case also fails if
    // its bytes are read with the wrong one of the two tables.
    for (const Case &c : cases) {
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromFile(Fixture(c.file))) << c.file;
        ASSERT_TRUE(parser.Scan()) << parser.Error().toStdString();
        // Encoding names are not case sensitive in XML, so the spelling is evened out before
        // comparing.
        EXPECT_EQ(parser.DocumentEncoding().toUpper(), QString(c.encoding).toUpper()) << c.file;
        EXPECT_EQ(parser.Attribute("name"), QString::fromUtf8(c.name)) << c.file;
        ASSERT_TRUE(parser.Scan());
        EXPECT_EQ(parser.CurContent(), QString::fromUtf8(c.text)) << c.file;
    }
}

TEST(XmlPullParser, UndeclaredEncodingIsUtf8)
{
    XmlPullParser parser;
    // C5 91 is ő in UTF-8. With no XML declaration the standard's default applies, and
    // DocumentEncoding names it instead of staying empty.
    ASSERT_TRUE(parser.LoadFromBuffer("<r>\xC5\x91</r>"));
    ASSERT_TRUE(parser.Scan());
    EXPECT_EQ(parser.DocumentEncoding(), "UTF-8");
    ASSERT_TRUE(parser.Scan());
    EXPECT_EQ(parser.CurContent(), QString::fromUtf8("ő"));
}

TEST(XmlPullParser, RefusesEntityDeclarations)
{
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromFile(Fixture("entities.xml")));
    // Loading succeeds and the refusal comes up while scanning, so some parts may arrive before
    // it; none of them may carry the text looked for below.
    const QStringList parts = Parts(parser);
    EXPECT_TRUE(parser.HasError());
    EXPECT_FALSE(parser.Error().isEmpty());
    for (const QString &p : parts)
        EXPECT_FALSE(p.contains("aaaa")) << p.toStdString();
    EXPECT_FALSE(parser.Scan());
}

TEST(XmlPullParser, NeverReadsExternalEntitiesOrDtds)
{
    const QByteArray secret = QStringLiteral(KV_TEST_DATA "/platform/xml/secret.txt").toUtf8();
    const QByteArray dtd = QStringLiteral(KV_TEST_DATA "/platform/xml/secret.dtd").toUtf8();
    // Four ways to reach outside the document: a general entity from a file, a parameter entity
    // that pulls in declarations, an external DTD, and an entity fetched over the network.
    const QByteArray documents[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + dtd + "\"> %p;]><r>&leak;</r>",
        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"file://" + dtd + "\"><r>&leak;</r>",
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>",
    };
    for (const QByteArray &doc : documents) {
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(doc));
        const QStringList parts = Parts(parser);
        // The reference in the root cannot be resolved without the outside resource, so each
        // document has to end in an error and not in silently missing text.
        EXPECT_TRUE(parser.HasError()) << doc.constData();
        for (const QString &p : parts)
            EXPECT_FALSE(p.contains("SECRET")) << p.toStdString();
    }
}

TEST(XmlPullParser, ReportsDocumentsThatAreNotWellFormed)
{
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer("<r><a></r>"));
    Parts(parser); // the reader parses ahead, so the parts before the error may not come
    EXPECT_TRUE(parser.HasError());
    EXPECT_TRUE(parser.Error().contains("line")) << parser.Error().toStdString();

    // A failed load leaves the parser with an error and nothing to scan, not with the rest of the
    // previous document.
    EXPECT_FALSE(parser.LoadFromFile(Fixture("no-such-file.xml")));
    EXPECT_TRUE(parser.HasError());
    EXPECT_FALSE(parser.Scan());

    // An empty buffer is accepted by the load; Scan is where it shows that there is nothing to
    // read.
    ASSERT_TRUE(parser.LoadFromBuffer(QByteArray()));
    EXPECT_FALSE(parser.Scan());
}

TEST(XmlPullParser, ScansOnAfterAReaderStops)
{
    // A reader of one element hands the scanner back where it stopped.
    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer("<r><Item v=\"1\"><Name>a</Name></Item><Item v=\"2\"/></r>"));
    QStringList names;
    while (parser.Scan()) {
        if (parser.CurName() != "Item")
            continue;
        // An empty tag has no end part. Entering the inner loop for it would scan on through the
        // rest of the document in search of one.
        if (parser.CurPartType() == P::ptEmptyTag) {
            names << parser.Attribute("v") + ":-";
        } else if (parser.CurPartType() == P::ptStartTag) {
            // Read before scanning on, because the next tag replaces the attributes.
            const QString v = parser.Attribute("v");
            QString name;
            // Stops on the end tag of Item without taking the part after it, so the outer Scan
            // goes straight to the second Item.
            while (parser.Scan() && !(parser.CurPartType() == P::ptEndTag && parser.CurName() == "Item"))
                if (parser.CurPartType() == P::ptContent && parser.CurName() == "Name")
                    name = parser.CurContent();
            names << v + ":" + name;
        }
    }
    EXPECT_EQ(names, QStringList({"1:a", "2:-"}));
}

// Element by element: a start tag's element carries its attributes, an
// expanded element holds its whole content, and scanning past it delivers
// what follows; an element that breaks inside fails the expansion.
TEST(XmlPullParser, ReadsADocumentOneElementAtATime)
{
    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer("<r a=\"1\"><s id=\"x\"><t>one</t><t>two</t></s><u/>tail<s id=\"y\"/></r>"));
    ASSERT_TRUE(parser.Scan());
    EXPECT_EQ(parser.CurrentElement().Attribute("a"), "1");
    ASSERT_TRUE(parser.Scan());
    ASSERT_EQ(parser.CurName(), "s");
    // Expanding leaves the parser on the start tag of s; ScanPastElement below is what moves it
    // over the whole element to u.
    const XmlNode s = parser.ExpandElement();
    ASSERT_TRUE(s);
    EXPECT_EQ(s.Attribute("id"), "x");
    QStringList texts;
    for (const XmlNode &t : s.ChildElements())
        texts << t.Text();
    EXPECT_EQ(texts, QStringList({"one", "two"}));
    ASSERT_TRUE(parser.ScanPastElement());
    EXPECT_EQ(parser.CurPartType(), P::ptEmptyTag);
    EXPECT_EQ(parser.CurName(), "u");
    EXPECT_EQ(parser.ExpandElement().Name(), "u");
    ASSERT_TRUE(parser.ScanPastElement());
    EXPECT_EQ(parser.CurPartType(), P::ptContent);
    // On content there is no element to expand, so the result is a null node and not an error.
    // ScanPastElement then simply moves to the next part.
    EXPECT_FALSE(parser.ExpandElement());
    ASSERT_TRUE(parser.ScanPastElement());
    EXPECT_EQ(parser.CurrentElement().Attribute("id"), "y");
    ASSERT_TRUE(parser.ScanPastElement());
    EXPECT_EQ(parser.CurPartType(), P::ptEndTag);
    EXPECT_FALSE(parser.Scan());
    EXPECT_FALSE(parser.HasError());

    // The break lies far enough inside the element that the reader reaches
    // it only while expanding.
    ASSERT_TRUE(parser.LoadFromBuffer("<r><s><t>" + QByteArray(200000, 'x') + "</s></r>"));
    ASSERT_TRUE(parser.Scan());
    ASSERT_TRUE(parser.Scan());
    EXPECT_FALSE(parser.ExpandElement());
    EXPECT_TRUE(parser.HasError());
    // Once an expansion has failed there is no part after the element to go on to.
    EXPECT_FALSE(parser.ScanPastElement());
}
