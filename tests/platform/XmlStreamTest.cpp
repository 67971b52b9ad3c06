#include "platform/Xml.h"
#include "platform/XmlStream.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <functional>

namespace {

using Build = std::function<void(XmlNode root)>;

// The same content under a root named "R" written by XmlDocument::Save and
// by the stream, flushed after every child of the root or only at the end.
struct Written {
    QByteArray Saved;
    QByteArray Streamed;
    QByteArray StreamedAtOnce;
};

QByteArray Streamed(const std::vector<Build> &children, bool flushEach)
{
    QByteArray out;
    XmlStreamWriter writer(QStringLiteral("R"), [&out](const char *data, qsizetype size) {
        out.append(data, size);
        return true;
    });
    writer.Root().SetAttribute("version", QString::fromUtf8("1 \"ő\" <&>"));
    for (const Build &child : children) {
        child(writer.Root());
        if (flushEach) {
            EXPECT_TRUE(writer.Flush());
        }
    }
    EXPECT_TRUE(writer.Finish());
    return out;
}

Written Write(const std::vector<Build> &children)
{
    Written w;
    XmlDocument document;
    document.Create(QStringLiteral("R"));
    document.DocumentElement().SetAttribute("version", QString::fromUtf8("1 \"ő\" <&>"));
    for (const Build &child : children)
        child(document.DocumentElement());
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
             c.AddCData("one]]>two]]>");
             r.AddChild("E").AddCData("");
             XmlNode both = r.AddChild("Both");
             both.AddChild("Elem");
             both.AddCData("x<y");
         }}},
        {"comments",
         {[](XmlNode r) {
             xmlAddChild(r.Raw(), xmlNewComment(BAD_CAST " top "));
             XmlNode a = r.AddChild("A");
             xmlAddChild(a.Raw(), xmlNewComment(BAD_CAST "inside"));
             a.AddChild("B");
         }}},
        {"kinds libxml2 writes itself",
         {[](XmlNode r) {
             XmlNode a = r.AddChild("Spaced");
             xmlNsPtr ns = xmlNewNs(a.Raw(), BAD_CAST "urn:x", BAD_CAST "p");
             xmlNewNsProp(a.Raw(), ns, BAD_CAST "q", BAD_CAST "v\xC5\x91");
             xmlNewChild(a.Raw(), ns, BAD_CAST "Child", BAD_CAST "t\xC5\x91");
             XmlNode b = r.AddChild("Pi");
             xmlAddChild(b.Raw(), xmlNewDocPI(b.Raw()->doc, BAD_CAST "target", BAD_CAST "data"));
             XmlNode c = r.AddChild("Ref");
             xmlAddChild(c.Raw(), xmlNewReference(c.Raw()->doc, BAD_CAST "&amp;"));
             c.AddChild("After").SetAttribute("a", QString::fromUtf8("ű\n"));
         }}},
        {"deeper than the indentation goes",
         {[](XmlNode r) {
             XmlNode n = r;
             for (int i = 0; i < 40; ++i)
                 n = n.AddChild(QStringLiteral("L%1").arg(i));
             n.SetText("bottom");
             n.Parent().AddChild("Sibling");
         }}},
    };
    for (const auto &c : cases) {
        const Written w = Write(c.children);
        EXPECT_EQ(w.Streamed.toStdString(), w.Saved.toStdString()) << c.name;
        EXPECT_EQ(w.StreamedAtOnce.toStdString(), w.Saved.toStdString()) << c.name;
    }
}

TEST(XmlStream, StopsWhenTheSinkFails)
{
    int calls = 0;
    XmlStreamWriter writer(QStringLiteral("R"), [&calls](const char *, qsizetype) {
        ++calls;
        return false;
    });
    // Enough to pass one chunk to the sink before the end.
    for (int i = 0; i < 40000; ++i) {
        writer.Root().AddChild("Item").SetText(QStringLiteral("a fairly long text to fill the buffer %1").arg(i));
        writer.Flush();
    }
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(calls, 1);
}
