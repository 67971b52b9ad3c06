/*
 * Checks that XmlStreamWriter gives byte for byte what XmlDocument::Save gives for the same
 * content. The content is described by Build functions that fill an element, so the same list can
 * be run on the root of a document and on the writer. The writer is used in two ways: children are
 * added under Root and passed on by Flush, or each builder is handed to Write. In both, the root's
 * attributes are set first and Finish comes last, and a sink that returns false ends the writing.
 */
#include "platform/Xml.h"
#include "platform/XmlStream.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Build = std::function<void(XmlNode root)>;

// The same content under a root named "R" written by XmlDocument::Save and
// by the stream, flushed after every child of the root or only at the end.
struct Written {
    QByteArray Saved;
    QByteArray Streamed;
    // Differs from Streamed just in the moments at which Flush ran. Both have to equal Saved, so
    // the timing of flushes must not show in the bytes.
    QByteArray StreamedAtOnce;
};

QByteArray Streamed(const std::vector<Build> &children, bool flushEach)
{
    QByteArray out;
    // The sink gets the output in pieces, in order, so it appends; returning true lets the writer
    // go on.
    XmlStreamWriter writer(QStringLiteral("R"), [&out](const char *data, qsizetype size) {
        out.append(data, size);
        return true;
    });
    // Set before any child, so that it is there when the first flush writes the start tag of the
    // root. Write gives the document's root the same value, or the outputs could not match.
    writer.Root().SetAttribute("version", QString::fromUtf8("1 \"ő\" <&>"));
    for (const Build &child : children) {
        child(writer.Root());
        if (flushEach) {
            EXPECT_TRUE(writer.Flush());
        }
    }
    // Without flushEach this is the one call that passes the children on, so it has to write what
    // is still pending and close the root.
    EXPECT_TRUE(writer.Finish());
    return out;
}

// Runs the builders three times, once on the tree and twice on a writer, so a builder has to make
// the same content on each run and keep no state between them.
Written Write(const std::vector<Build> &children)
{
    Written w;
    XmlDocument document;
    document.Create(QStringLiteral("R"));
    document.DocumentElement().SetAttribute("version", QString::fromUtf8("1 \"ő\" <&>"));
    for (const Build &child : children)
        child(document.DocumentElement());
    // The second argument asks for indented output, which is the layout the stream writes.
    w.Saved = document.Save("UTF-8", true);
    w.Streamed = Streamed(children, true);
    w.StreamedAtOnce = Streamed(children, false);
    return w;
}

// Texts with every character libxml2 escapes differently in text and in
// attributes, control characters, and characters of one to four bytes.
const QString kAwkward = QString::fromUtf8("a<b>c&d\"e'f\r\ng\th\x01i ő 日本 \xF0\x9F\x98\x80 ]]> &amp;");

} // namespace

TEST(XmlStream, WritesWhatSaveWrites)
{
    const struct {
        const char *name;
        std::vector<Build> children;
    } cases[] = {
        {"no children", {}},
        {"nested, empty and valued elements",
         {[](XmlNode r) {
              XmlNode a = r.AddChild("A");
              a.SetAttribute("x", "1");
              a.SetAttribute("y", "");
              // An element with nothing set, one with text and one given an empty text. Whichever
              // form Save picks for the last, the stream has to pick too.
              a.AddChild("Empty");
              a.AddChild("Value").SetText("12.5");
              a.AddChild("Blank").SetText("");
              a.AddChild("B").AddChild("C").AddChild("D").SetAttributeUtf8("n", "7");
          },
          [](XmlNode r) { r.AddChild("Second"); }}},
        {"awkward text and attributes",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("A");
             a.SetAttribute("t", kAwkward);
             a.AddChild("T").SetText(kAwkward);
         }}},
        {"mixed content stays unindented below",
         {[](XmlNode r) {
             XmlNode m = r.AddChild("Mixed");
             // Text among the children turns indentation off for everything below Mixed, Deep and
             // Deeper included. After is a sibling of Mixed and has to be indented again, so the
             // setting must be restored on leaving the element.
             m.SetText("before");
             XmlNode inner = m.AddChild("Inner");
             inner.AddChild("Deep").AddChild("Deeper");
             inner.AddChild("Other").SetText("x");
             XmlNode after = r.AddChild("After");
             after.AddChild("Indented");
         }}},
        {"CDATA, split at its end marker, and empty",
         {[](XmlNode r) {
             XmlNode c = r.AddChild("C");
             // A CDATA section cannot contain its own end marker. This text holds the marker
             // twice, so it takes at least three sections to write it.
             c.AddCData("one]]>two]]>");
             r.AddChild("E").AddCData("");
             XmlNode both = r.AddChild("Both");
             // An element next to CDATA but without plain text. Whether that counts as mixed
             // content and loses its indentation is decided by libxml2, and the stream has to
             // follow.
             both.AddChild("Elem");
             both.AddCData("x<y");
         }}},
        {"comments",
         {[](XmlNode r) {
             // Made with libxml2 directly on the node behind Raw. xmlAddChild hands the comment
             // over to the tree, so nothing is freed here.
             xmlAddChild(r.Raw(), xmlNewComment(BAD_CAST " top "));
             XmlNode a = r.AddChild("A");
             xmlAddChild(a.Raw(), xmlNewComment(BAD_CAST "inside"));
             a.AddChild("B");
         }}},
        {"kinds libxml2 writes itself",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("Spaced");
             // xmlNewNs hangs the declaration on the element, which owns it; the attribute and the
             // child below merely point to it. libxml2 takes its strings as UTF-8, hence the byte
             // pairs for ő.
             xmlNsPtr ns = xmlNewNs(a.Raw(), BAD_CAST "urn:x", BAD_CAST "p");
             xmlNewNsProp(a.Raw(), ns, BAD_CAST "q", BAD_CAST "v\xC5\x91");
             xmlNewChild(a.Raw(), ns, BAD_CAST "Child", BAD_CAST "t\xC5\x91");
             XmlNode b = r.AddChild("Pi");
             xmlAddChild(b.Raw(), xmlNewDocPI(b.Raw()->doc, BAD_CAST "target", BAD_CAST "data"));
             XmlNode c = r.AddChild("Ref");
             // Gives an entity reference as a node of its own, which has to be written as a
             // reference and not escaped again as text.
             xmlAddChild(c.Raw(), xmlNewReference(c.Raw()->doc, BAD_CAST "&amp;"));
             // A plain line break in an attribute value would be read back as a space, so it has
             // to be written as a character reference.
             c.AddChild("After").SetAttribute("a", QString::fromUtf8("ű\n"));
         }}},
        {"deeper than the indentation goes",
         {[](XmlNode r) {
             XmlNode n = r;
             // libxml2 stops widening the indentation at a fixed depth, which 40 levels go beyond.
             // The writer has to stop at the same one.
             for (int i = 0; i < 40; ++i)
                 n = n.AddChild(QStringLiteral("L%1").arg(i));
             n.SetText("bottom");
             // The node n is L39 here, so Sibling goes into L38, next to an element that holds
             // text.
             n.Parent().AddChild("Sibling");
         }}},
    };
    for (const auto &c : cases) {
        const Written w = Write(c.children);
        // Compared as standard strings, which the test framework prints as text when they differ.
        EXPECT_EQ(w.Streamed.toStdString(), w.Saved.toStdString()) << c.name;
        EXPECT_EQ(w.StreamedAtOnce.toStdString(), w.Saved.toStdString()) << c.name;
    }
}

TEST(XmlStream, StopsWhenTheSinkFails)
{
    int calls = 0;
    // Refuses the first piece and counts the calls, so that a second attempt would be noticed.
    XmlStreamWriter writer(QStringLiteral("R"), [&calls](const char *, qsizetype) {
        ++calls;
        return false;
    });
    // Enough to pass one chunk to the sink before the end.
    for (int i = 0; i < 40000; ++i) {
        // The loop keeps adding and flushing after the refusal without looking at the result. The
        // writer has to bear that and must not turn to the sink again.
        writer.Root().AddChild("Item").SetText(QStringLiteral("a fairly long text to fill the buffer %1").arg(i));
        writer.Flush();
    }
    // The failure sticks: Flush and Finish report it although the sink is no longer called.
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(calls, 1);
}

namespace {

// The content made by one builder under a root "R", saved by libxml2 from a
// tree and written by XmlStreamWriter::Write without one, one part per
// builder.
struct Both {
    QByteArray Saved;
    QByteArray Streamed;
};

// The tree receives all parts before it is saved, while the writer gets each in a Write call of
// its own. Equal bytes mean that the borders between parts leave no trace, such as a missing line
// break or indentation.
Both WriteBoth(const std::vector<Build> &parts)
{
    Both b;
    XmlDocument document;
    document.Create(QStringLiteral("R"));
    document.DocumentElement().SetAttribute("version", "1");
    for (const Build &part : parts)
        part(document.DocumentElement());
    b.Saved = document.Save("UTF-8", true);
    XmlStreamWriter writer(QStringLiteral("R"), [&b](const char *data, qsizetype size) {
        b.Streamed.append(data, size);
        return true;
    });
    writer.Root().SetAttribute("version", "1");
    for (const Build &part : parts)
        EXPECT_TRUE(writer.Write(part));
    EXPECT_TRUE(writer.Finish());
    return b;
}

} // namespace

TEST(XmlStream, WritesAwkwardValuesAsLibxml2Does)
{
    QString controls;
    // Character codes 1 to 31. Code 0 is left out here and comes below in the middle of a string,
    // where it could cut the value short.
    for (char16_t c = 1; c < 0x20; ++c)
        controls += QChar(c);
    // XML does not allow some of these characters at all; what is asked is that both ways write
    // the same bytes for them. The long values put characters that need escaping after a long
    // plain run: 300 times ő is already 600 bytes in UTF-8.
    const QString values[] = {
        QString(),
        QStringLiteral("&"),
        QStringLiteral("<"),
        QStringLiteral(">"),
        QStringLiteral("\""),
        QStringLiteral("'"),
        QStringLiteral("&amp; &#10; &lt;"),
        QStringLiteral("line one\nline two\r\nline three\rend"),
        QStringLiteral("\ttabbed\t"),
        QStringLiteral("   "),
        controls,
        QStringLiteral("\x7f"),
        QString::fromUtf8("ő ű Á é ß € 日本語"),
        QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x90\x8D\x88 \xF4\x8F\xBF\xBF"),
        QString::fromUtf16(u"e\u0301 \uFEFF \uFFFD"),
        // A lone surrogate, as QString may hold one.
        QString(QChar(0xD800)) + QStringLiteral("x"),
        QStringLiteral("]]>"),
        QStringLiteral("a]]>b]]c]>d]]"),
        QStringLiteral("before") + QChar(0) + QStringLiteral("after"),
        QString(300, QChar(0x151)) + QStringLiteral("<&>\""),
        QString(5000, QLatin1Char('x')) + QStringLiteral("\n\"&"),
    };
    for (const QString &v : values) {
        const Both b = WriteBoth({[&v](XmlNode r) {
            XmlNode a = r.AddChild("A");
            a.SetAttribute("value", v);
            a.AddChild("Text").SetText(v);
            a.AddChild("CData").AddCData(v);
            XmlNode both = a.AddChild("Both");
            both.AddCData(v);
            // Set when the element already has content, so the attribute still has to find its way
            // into a start tag that comes before that content.
            both.SetAttribute("after", v);
            // The Utf8 setters take bytes, so here the conversion from QString happens before the
            // call.
            a.AddChild("Utf8").SetTextUtf8(v.toUtf8());
            a.AddChild("Attr").SetAttributeUtf8("u", v.toUtf8());
        }});
        EXPECT_EQ(b.Streamed.toStdString(), b.Saved.toStdString()) << v.toStdString();
    }
}

TEST(XmlStream, WritesWithoutATreeWhatATreeGives)
{
    XmlDocument kept;
    // Both documents stay alive for the whole test, because the builders hold references to them
    // and run later, once for the tree and once for the writer.
    ASSERT_TRUE(kept.Parse("<Kept a=\"1 &amp; \xC5\x91\"><In>t</In><Mixed>x<B/>y</Mixed><![CDATA[c]]></Kept>"));
    XmlDocument spaced;
    ASSERT_TRUE(spaced.Parse("<p:Spaced xmlns:p=\"urn:x\" p:q=\"v\"><p:In/></p:Spaced>"));
    const struct {
        const char *name;
        std::vector<Build> parts;
    } cases[] = {
        {"nothing", {}},
        {"elements in order, empty and valued",
         {[](XmlNode r) {
              XmlNode a = r.AddChild("A");
              a.SetAttribute("x", "1");
              a.AddChild("Empty");
              a.AddChild("Value").SetText("12.5");
              a.AddChild("Blank").SetText("");
              a.AddChild("B").AddChild("C").AddChild("D").SetAttributeUtf8("n", "7");
          },
          [](XmlNode r) { r.AddChild("Second"); }, [](XmlNode r) { r.AddChild("Third").AddChild("X"); }}},
        {"attributes after the text, after the children and set again",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("A");
             XmlNode v = a.AddChild("Value");
             v.SetText("3");
             // Attributes that arrive late belong in a start tag that precedes what was already
             // added. A ends up with one "later" holding y"z and one "x" holding an empty value,
             // not with two of either.
             v.SetAttribute("Hour", "7");
             XmlNode deep = a.AddChild("Deep");
             deep.AddChild("In").AddChild("Inner").SetText("t");
             deep.SetAttribute("late", "<&>");
             a.SetAttribute("later", "x");
             a.SetAttribute("x", "1");
             a.SetAttribute("later", "y\"z");
             a.SetAttribute("x", "");
             a.AddChild("After").SetAttribute("x", "2");
         }}},
        {"text set again, text and CDATA together",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("A");
             XmlNode t = a.AddChild("T");
             t.SetText("first");
             t.AddCData("c]]>d");
             // Set after both text and CDATA. What remains of the earlier content is settled by
             // the tree, and the writer has to come to the same result.
             t.SetText("second");
             XmlNode c = a.AddChild("C");
             c.AddCData("one");
             c.AddCData("");
             c.SetAttribute("k", "v");
         }}},
        {"mixed content stays unindented below",
         {[](XmlNode r) {
             XmlNode m = r.AddChild("Mixed");
             m.SetText("before");
             XmlNode inner = m.AddChild("Inner");
             inner.AddChild("Deep").AddChild("Deeper");
             inner.AddChild("Other").SetText("x");
             // CDATA and another element after the unindented child: Mixed keeps its compact form
             // to its end, while After below is indented again.
             m.AddCData("after");
             m.AddChild("Last");
             r.AddChild("After").AddChild("Indented");
         }}},
        {"a child of an element closed before",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("A");
             XmlNode first = a.AddChild("First");
             a.AddChild("Second");
             // First looked complete when Second was begun. It now needs a child and an attribute,
             // and both have to land before Second in the output.
             first.AddChild("Late");
             first.SetAttribute("n", "1");
         }}},
        {"text after children",
         {[](XmlNode r) {
              XmlNode a = r.AddChild("A");
              a.AddChild("B");
              // libxml2 looks at all children before it indents, so text that comes last also
              // governs the white space before B. A writer that has already laid out B has to undo
              // that.
              a.SetText("late");
          },
          [](XmlNode r) {
              XmlNode a = r.AddChild("C");
              a.AddChild("D");
              a.AddCData("late");
          }}},
        {"reading back",
         {[](XmlNode r) {
              XmlNode a = r.AddChild("A");
              a.SetAttribute("x", "1");
              a.AddChild("B").SetText("t");
              // Values set earlier in the same part have to be readable: x is "1", so the child is
              // named One and takes the text t from B.
              XmlNode c = a.AddChild(a.Attribute("x") == "1" ? "One" : "Other");
              c.SetText(a.ChildElement("B").Text());
          },
          [](XmlNode r) {
              XmlNode c = r.AddChild("Named").AddChild("Child");
              c.SetAttribute("self", c.Name());
              c.SetAttribute("parent", c.Parent().Name());
              c.SetAttribute("root", c.Parent().Parent().Name());
              // The step above the root. The case records "none" or "some" in the output, so both
              // ways have to agree on it.
              c.SetAttribute("above", c.Parent().Parent().Parent().IsNull() ? "none" : "some");
          }}},
        {"copies of other documents' elements",
         {[&kept, &spaced](XmlNode r) {
             XmlNode a = r.AddChild("A");
             a.AddChild("Before");
             // The same source is copied again below and in the second run, so copying has to
             // leave it unchanged. In M the copies follow text and are therefore written without
             // indentation.
             a.AppendCopy(kept.DocumentElement());
             a.AppendCopy(spaced.DocumentElement());
             a.AddChild("After");
             XmlNode m = r.AddChild("M");
             m.SetText("t");
             m.AppendCopy(kept.DocumentElement());
             m.AppendCopy(spaced.DocumentElement());
         }}},
        {"names a document cannot have",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("A");
             // A refused name gives a null node and must leave nothing in the output. Names may
             // not begin with a digit, contain a space or be empty; letters outside ASCII are
             // allowed.
             EXPECT_TRUE(a.AddChild("1bad").IsNull());
             EXPECT_TRUE(a.AddChild("a b").IsNull());
             EXPECT_TRUE(a.AddChild("").IsNull());
             a.AddChild(QString::fromUtf8("Árvíztűrő")).SetText("ok");
             a.AddChild("x.y-z_1").SetText("ok");
         }}},
        {"deeper than the indentation goes",
         {[](XmlNode r) {
             XmlNode n = r;
             for (int i = 0; i < 40; ++i)
                 n = n.AddChild(QStringLiteral("L%1").arg(i));
             n.SetText("bottom");
             n.Parent().AddChild("Sibling");
             // L37 gets its attribute after 30-odd levels of ancestors and both of its
             // descendants' siblings are in place, so its start tag is still open to change.
             n.Parent().Parent().SetAttribute("up", "2");
         }}},
    };
    for (const auto &c : cases) {
        const Both b = WriteBoth(c.parts);
        EXPECT_EQ(b.Streamed.toStdString(), b.Saved.toStdString()) << c.name;
    }
}

TEST(XmlStream, APartThatRaisesLeavesNothingBehind)
{
    QByteArray out;
    XmlStreamWriter writer(QStringLiteral("R"), [&out](const char *data, qsizetype size) {
        out.append(data, size);
        return true;
    });
    writer.Write([](XmlNode r) { r.AddChild("Kept").SetText("1"); });
    // The exception has to pass through Write to the caller. The half-built elements are dropped,
    // and the writer stays usable for the next part.
    EXPECT_THROW(writer.Write([](XmlNode r) {
        r.AddChild("Half").AddChild("Open");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    writer.Write([](XmlNode r) { r.AddChild("Next"); });
    EXPECT_TRUE(writer.Finish());
    // Spelled out instead of compared with Save: Next follows Kept directly, with no trace of Half
    // or Open. It also pins down the declaration, the indentation of two spaces and the final line
    // break.
    EXPECT_EQ(out.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>\n  <Kept>1</Kept>\n  <Next/>\n</R>\n");
}

TEST(XmlStream, PartsReachTheSinkAsTheyAreWritten)
{
    // Sizes handed to the sink before Finish, and whether a refusing sink
    // ends the writing.
    for (const bool refuse : {false, true}) {
        std::vector<qsizetype> chunks;
        XmlStreamWriter writer(QStringLiteral("R"), [&chunks, refuse](const char *, qsizetype size) {
            chunks.push_back(size);
            return !refuse;
        });
        bool ok = true;
        // An Item with a five-digit number takes 59 bytes with its indentation and line break, so
        // 40000 of them come to about 2.3 million bytes. A refusal ends the loop early.
        for (int i = 0; i < 40000 && ok; ++i)
            ok = writer.Write([i](XmlNode r) {
                r.AddChild("Item").SetText(QStringLiteral("a fairly long text to fill the buffer %1").arg(i));
            });
        if (refuse) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(writer.Finish());
            // Finish must not offer the sink anything more after a refusal.
            EXPECT_EQ(chunks.size(), 1u);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_GE(chunks.size(), 2u);
            // The limit is 2097152 bytes, less than the whole output, so a writer that held
            // everything back for one piece would fail here and at the count above.
            EXPECT_LE(*std::max_element(chunks.begin(), chunks.end()), qsizetype(1) << 21);
            EXPECT_TRUE(writer.Finish());
        }
    }
}
