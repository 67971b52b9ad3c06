/*
 * Checks the exact bytes an XML writer produces, in memory or in a file. A document opens with the
 * prolog and the root's start tag, elements and layout follow, and closing adds the root's end tag
 * and leaves the stream at its start for reading. Attribute texts are built beforehand by helper
 * functions; the writer then checks and escapes them without damaging the numeric references they
 * hold. A call refused for a bad name or attribute text leaves the document as it was.
 */
#include "core/Exception.h"
#include "core/XmlWriter.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Document(TXMLWriter &w)
{
    // Close has to come first: it finishes the document with the root's end tag and rewinds the
    // stream, so the read below starts at the first byte and takes the whole size.
    w.Close();
    TStream &s = w.Stream();
    EXPECT_EQ(s.Position(), 0);
    QByteArray bytes(s.Size(), Qt::Uninitialized);
    s.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

QByteArray Escaped(bool utf8, const QString &text, bool attributeMode = false)
{
    TXMLWriter w(QString(), QStringLiteral("r"), QString(), utf8);
    return w.EscapeText(text, attributeMode);
}

QString Ch(char16_t c)
{
    return QString(QChar(c));
}

} // namespace

TEST(XmlWriterTest, EscapeTableAppliesInBothEncodings)
{
    struct Entry {
        QString found;
        QByteArray written;
    };
    // Three markup characters plus the 31 control characters from 01 to 1F, less line feed and
    // carriage return, make 32 entries; an empty replacement means the character is dropped.
    QList<Entry> table = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}};
    for (char16_t c = 0x01; c <= 0x1F; ++c)
        if (c != 0x0A && c != 0x0D)
            table.append({Ch(c), QByteArray()});
    ASSERT_EQ(table.size(), 32);

    for (bool utf8 : {false, true}) {
        for (bool attr : {false, true}) {
            for (const Entry &e : table) {
                SCOPED_TRACE(testing::Message() << "utf8 " << utf8 << " attr " << attr << " char "
                                                << int(e.found[0].unicode()));
                EXPECT_EQ(Escaped(utf8, "a" + e.found + "b", attr), "a" + e.written + "b");
            }
            // Not in the table: line breaks, quotation mark, apostrophe.
            EXPECT_EQ(Escaped(utf8, "1\r\n2\"3'4", attr), "1\r\n2\"3'4");
        }
    }
    // Each replacement is made once: the "&" of "&lt;" is not escaped again.
    EXPECT_EQ(Escaped(false, "x<y & z>w"), "x&lt;y &amp; z&gt;w");
    EXPECT_EQ(Escaped(false, "&lt;"), "&amp;lt;");
    // The tab between two words goes.
    EXPECT_EQ(Escaped(false, "two\twords"), "twowords");
}

TEST(XmlWriterTest, AttributeModeKeepsReferencesMadeByAttributeText)
{
    EXPECT_EQ(Escaped(false, "a=\"x&#34;y\" ", true), "a=\"x&#34;y\" ");
    EXPECT_EQ(Escaped(false, "a=\"x&#38;y\" ", true), "a=\"x&#38;y\" ");
    // Value mode escapes every ampersand; attribute mode only the others.
    EXPECT_EQ(Escaped(false, "x&#34;y"), "x&amp;#34;y");
    // Without the closing semicolon it is no reference, so its ampersand is escaped even in
    // attribute mode.
    EXPECT_EQ(Escaped(false, "&#34", true), "&amp;#34");
    EXPECT_EQ(Escaped(false, "&#3", true), "&amp;#3");

    // Each attribute text ends in a blank, so several can be joined by simple addition. Quotation
    // marks and ampersands become numeric references, the form that attribute mode leaves alone.
    EXPECT_EQ(XmlAttributeText("Extinct", "yes"), "Extinct=\"yes\" ");
    EXPECT_EQ(XmlAttributeText("Name", "say \"hi\" & go"), "Name=\"say &#34;hi&#34; &#38; go\" ");
    EXPECT_EQ(XmlShortAttributeText("DN", -15), "DN=\"-15\" ");
    EXPECT_EQ(XmlFloatAttributeText("kv", 2.5, 5, 0), "kv=\"2.5\" ");
}

TEST(XmlWriterTest, PrologsAndEmptyDocumentsByteForByte)
{
    TXMLWriter iso(QString(), "KalvendDB", QString(), false);
    EXPECT_EQ(Document(iso), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>\r\n"
                                        "<KalvendDB>\r\n"
                                        "\r\n\r\n</KalvendDB>\r\n"));

    TXMLWriter utf8(QString(), "Root", XmlAttributeText("Version", "2"), true);
    EXPECT_EQ(Document(utf8), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
                                         "<Root Version=\"2\" >\r\n"
                                         "\r\n\r\n</Root>\r\n"));
}

TEST(XmlWriterTest, ElementsAndLayout)
{
    TXMLWriter w(QString(), "KalvendDB", QString(), false);
    // NewLine starts a line and indents it by the given count of blanks; Tab and Indent add to the
    // current line.
    w.NewLine(2);
    w.WriteElement("E", "", "x", true, false);
    w.NewLine(4);
    // The first flag is false, so the element stays open until WriteEndTag below.
    w.WriteElement("KalvendDBTank", XmlAttributeText("Extinct", "yes"), "", false, false);
    // The last flag puts the text in quotation marks. ³ is not in ISO-8859-2 and goes out as
    // reference 179, while á is the single byte E1.
    w.WriteElement("NameBase", "", "Tartály <5 m³> & tsai", true, true);
    w.Tab();
    w.Indent(3);
    TMemoryStream inner(QByteArray("<Raw a=\"1\"/>"));
    inner.SetPosition(inner.Size()); // copied from its first byte all the same
    w.WriteElementStream("Body", "", inner, true);
    w.WriteEndTag("KalvendDBTank");
    w.WriteRaw(QString());
    w.WriteRaw("<!-- end -->");
    EXPECT_EQ(Document(w),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>\r\n<KalvendDB>\r\n"
                         "\r\n  <E>x</E>"
                         "\r\n    <KalvendDBTank Extinct=\"yes\" >"
                         "<NameBase>\"Tart\xE1ly &lt;5 m&#179;&gt; &amp; tsai\"</NameBase>"
                         "\t   <Body><Raw a=\"1\"/></Body></KalvendDBTank><!-- end -->"
                         "\r\n\r\n</KalvendDB>\r\n"));
}

TEST(XmlWriterTest, EncodingsAreTrueToTheirProlog)
{
    // ő is one ISO-8859-2 byte; „ (which code page 1250 has at 0x84) and € are
    // not in ISO-8859-2 and go out as references; a character beyond the BMP is
    // one reference, and one four-byte sequence in UTF-8.
    const QString text = QString::fromUtf8("ő „x” € 😀");
    // The numbers are decimal code points: „ is U+201E, which is 8222, and 😀 is U+1F600, which is
    // 128512 as one reference instead of two surrogates.
    EXPECT_EQ(Escaped(false, text), QByteArray("\xF5 &#8222;x&#8221; &#8364; &#128512;"));
    EXPECT_EQ(Escaped(true, text), text.toUtf8());
    EXPECT_EQ(Escaped(true, "ő"), Hex("c5 91"));
    EXPECT_EQ(Escaped(true, QString::fromUtf8("😀")), Hex("f0 9f 98 80"));
    // What XML cannot carry at all is dropped: NUL, a lone surrogate, U+FFFF.
    EXPECT_EQ(Escaped(true, QString("a") + QChar(0) + "b" + QChar(0xD800) + "c" + QChar(0xFFFF)), "abc");
}

// Whatever a user types into a name or description, the document parses and
// gives the text back (less the control characters the table removes).
TEST(XmlWriterTest, HostileTextsRoundTrip)
{
    const QString hostile = QString::fromUtf8("</Name><x a=\"1\"> & &amp; &#34; \"q\" 'a' ő „” € 😀 ]]>");
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8);
        // The title passes two steps: a typed &amp; first becomes &#38;amp;, then attribute mode
        // keeps that reference, and parsing gives back &amp;. Escaping the reference again would
        // leave &#38;amp; in the parsed title.
        TXMLWriter w(QString(), "Root", XmlAttributeText("Title", hostile), utf8);
        w.NewLine(2);
        // The control characters 01 and 1F are added to the text and a tab to Note; these must
        // vanish while the rest returns unchanged.
        w.WriteElement("Item", XmlAttributeText("Name", hostile) + XmlAttributeText("Note", "b\tc"),
                       hostile + "\x01\x1F", true, false);
        const QByteArray bytes = Document(w);

        XmlDocument doc;
        QString error;
        ASSERT_TRUE(doc.Parse(bytes, &error)) << error.toStdString() << "\n" << bytes.toStdString();
        const XmlNode root = doc.DocumentElement();
        EXPECT_EQ(root.Attribute("Title"), hostile);
        const XmlNode item = root.ChildElement("Item");
        EXPECT_EQ(item.Attribute("Name"), hostile);
        EXPECT_EQ(item.Attribute("Note"), "bc");
        EXPECT_EQ(item.Text(), hostile);
    }
}

TEST(XmlWriterTest, InvalidNamesAndAttributeTextsAreRefused)
{
    TXMLWriter w(QString(), "Root", QString(), false);
    const qint64 before = w.Stream().Size();
    // The last name is valid in XML but has no ISO-8859-2 form, and a name cannot hold a character
    // reference, so this writer has to refuse it.
    for (const QString &name : {QString(), QString("1abc"), QString("a b"), QString("a<b"),
                               QString("x&y"), QString("-lead"), QString::fromUtf8("名")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(w.WriteElement(name, "", "v", true, false), Exception);
        EXPECT_THROW(w.WriteEndTag(name), Exception);
    }
    // In turn: no blank between attributes, no quotes, no closing quote, the same name twice, no
    // name, a blank inside the name, a name starting with a digit, and a name this encoding cannot
    // write.
    for (const QString &attrs : {QString("a=\"1\"b=\"2\""), QString("a=1"), QString("a=\"1"),
                                QString("a=\"1\" a=\"2\""), QString("=\"x\""), QString("a b=\"1\""),
                                QString("1a=\"x\""), XmlAttributeText(QString::fromUtf8("名"), "x")}) {
        SCOPED_TRACE(attrs.toStdString());
        EXPECT_THROW(w.WriteElement("E", attrs, "v", true, false), Exception);
    }
    // Nothing was written by the refused calls.
    EXPECT_EQ(w.Stream().Size(), before);

    // Accepted: names with letters beyond ASCII, single quotes, several blanks.
    w.WriteElement(QString::fromUtf8("Épület"), "a='1'   b = \"2\"", "", true, false);
    // The same name is fine in UTF-8, where it can be written.
    TXMLWriter u(QString(), "Root", QString(), true);
    u.WriteElement(QString::fromUtf8("名"), XmlAttributeText(QString::fromUtf8("名"), "x"), "", true, false);
    EXPECT_THROW(TXMLWriter(QString(), "bad name", QString(), true), Exception);
}

TEST(XmlWriterTest, FileDocuments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("export.xml");
    {
        // The old content is longer than the new document, so without truncation a tail of z would
        // show up when the file is read back.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'z')); // an existing file is replaced
    }
    {
        TXMLWriter w(name, "KalvendDB", QString(), false);
        w.WriteElement("A", "", QString::fromUtf8("ő"), true, false);
        w.Close();
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>\r\n<KalvendDB>\r\n"
                                      "<A>\xF5</A>\r\n\r\n</KalvendDB>\r\n"));

    EXPECT_THROW(TXMLWriter(dir.filePath("no/such/folder/x.xml"), "R", QString(), false), Exception);
    // A refused root name creates no file.
    EXPECT_THROW(TXMLWriter(dir.filePath("refused.xml"), "1R", QString(), false), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath("refused.xml")));
}

TEST(XmlWriterTest, FloatAttributesUseTheGeneralFormat)
{
    // Precision 4 keeps four significant digits: 1234.56 rounds to 1235, but 12345.6 has five
    // digits before the point and turns to 1.235E4. The last argument is the least number of
    // exponent digits, so 2 gives E-05.
    EXPECT_EQ(XmlFloatAttributeText("kv", 1234.56, 4, 0), "kv=\"1235\" ");
    EXPECT_EQ(XmlFloatAttributeText("kv", 12345.6, 4, 0), "kv=\"1.235E4\" ");
    EXPECT_EQ(XmlFloatAttributeText("kv", 0.00001234, 4, 2), "kv=\"1.234E-05\" ");
    EXPECT_EQ(XmlFloatAttributeText("kv", -0.5, 6, 0), "kv=\"-0.5\" ");
}
