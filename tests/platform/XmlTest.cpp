#include "platform/Xml.h"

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
    for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement())
        names << c.Name();
    EXPECT_EQ(names, QStringList({"A", "B", "A"}));
    EXPECT_EQ(root.ChildElements().last().Text(), "y & z");
    EXPECT_FALSE(root.ChildElement("B").Value().has_value());
    EXPECT_EQ(root.ChildElement("A").Value().value_or(QString()), "x");
}

TEST(Xml, DecodesDeclaredSingleByteEncodings)
{
    for (const char *enc : {"ISO-8859-2", "windows-1250"}) {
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
    EXPECT_FALSE(doc.Parse("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>",
                           &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(doc.Parse("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    EXPECT_FALSE(doc.Parse("<r><unclosed></r>", &error));
    EXPECT_TRUE(error.contains("line"));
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
    EXPECT_TRUE(out.contains("<R>\xF5</R>"));
}
