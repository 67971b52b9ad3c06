/*
 * Drives one table of member pointers over a small struct through three forms: XML attributes
 * written and read back through a document, attributes read by a pull parser, and a binary stream.
 * Fields() builds the table once, and Changed() gives the record that is written and then compared
 * with what was read. Other cases read records that lack some fields, where the version in the
 * table decides whether a missing field keeps its value.
 */
#include "core/Exception.h"
#include "core/FieldTable.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    qint16 Kind = 1;
    QString Name = QStringLiteral("alap");
    float Width = 0.5f;
    // Added with version 2.
    qint32 Count = 7;
    float Depth = 2.5f;

    // Floats compare exactly here. The values used, such as 1.25 and -0.75, are exact in binary,
    // so a round trip can give equality.
    friend bool operator==(const Sample &, const Sample &) = default;
};

const FieldTable<Sample> &Fields()
{
    // The order of the rows is the order of the attributes and of the bytes in the stream. The 2
    // after a pointer is the version that added the field. Width has a fixed format with three
    // decimals, so 1.25 is written as 1.250, while Depth without one gives -0.75.
    static const FieldTable<Sample> fields{
        {"Kind", &Sample::Kind},
        {"Name", &Sample::Name},
        {"Width", &Sample::Width, 0, ffFixed, 7, 3},
        {"Count", &Sample::Count, 2},
        {"Depth", &Sample::Depth, 2},
    };
    return fields;
}

Sample Changed()
{
    // Each value differs from the default of its field, so a field skipped on reading shows in the
    // comparison.
    Sample s;
    s.Kind = -3;
    s.Name = QString::fromUtf8("Ablak és ajtó");
    s.Width = 1.25f;
    s.Count = 70000;
    s.Depth = -0.75f;
    return s;
}

TEST(FieldTable, XmlAttributesInTableOrderAndBack)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    Fields().WriteXml(Changed(), doc.DocumentElement().AddChild(QStringLiteral("Sample")));
    const QByteArray xml = doc.Save("UTF-8", false);
    EXPECT_TRUE(xml.contains("<Sample Kind=\"-3\" Name=\"Ablak és ajtó\" Width=\"1.250\" Count=\"70000\" Depth=\"-0.75\"/>"))
        << xml.constData();

    Sample read;
    Fields().ReadXml(read, doc.DocumentElement().FirstChildElement());
    EXPECT_EQ(read, Changed());

    // The document reader leaves the fields whose attributes are absent.
    XmlDocument partial;
    ASSERT_TRUE(partial.Parse("<Sample Width=\"3\" Count=\"4\"/>"));
    Sample some;
    Fields().ReadXml(some, partial.DocumentElement());
    Sample expected;
    expected.Width = 3;
    expected.Count = 4;
    EXPECT_EQ(some, expected);
}

TEST(FieldTable, ScannerReadsEveryFieldOfTheVersionsPresent)
{
    struct Case {
        const char *why;
        const char *tag;
        Sample expected;
    };
    Sample older; // no field of version 2: they keep their values
    older.Kind = 4;
    older.Name.clear();
    older.Width = 0;
    Sample newer;
    newer.Kind = 4;
    newer.Name = QStringLiteral("x");
    newer.Width = 2;
    newer.Count = 9;
    newer.Depth = 0; // of a version present, but absent: an empty text
    // Count is the first field of version 2, so an empty Count marks the version as absent: the 5
    // in Depth is ignored and Depth stays 2.5.
    const Case cases[] = {
        {"older file", "<Sample Kind=\"4\"/>", older},
        {"first field of version 2 empty", "<Sample Kind=\"4\" Count=\"\" Depth=\"5\"/>", older},
        {"version 2 present", "<Sample Kind=\"4\" Name=\"x\" Width=\"2\" Count=\"9\"/>", newer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(QByteArray(c.tag)));
        ASSERT_TRUE(parser.Scan());
        Sample read;
        // With Zero the absent Width reads as 0 instead of keeping its 0.5.
        Fields().ReadAttributes(read, parser, EmptyNumber::Zero);
        EXPECT_EQ(read, c.expected);
    }

    // An integer must always be one: an empty one raises.
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(QByteArray("<Sample Kind=\"\"/>")));
    ASSERT_TRUE(parser.Scan());
    Sample read;
    EXPECT_THROW(Fields().ReadAttributes(read, parser), Exception);
}

TEST(FieldTable, StreamHoldsTheFieldsOfTheVersion)
{
    MyMemoryStream s;
    Fields().WriteStream(Changed(), s);
    // Little-endian: fdff is -3, 1000 is the text length of 16 bytes with its closing zero, then
    // come 1.25, 70000 and -0.75. The last two take 4 bytes each, which is why cutting 8 bytes
    // below leaves a version 1 record.
    EXPECT_EQ(s.Data().toHex(' '), Hex("fdff 1000 41626c616b20c3a97320616a74c3b300 0000a03f 70110100 000040bf").toHex(' '));

    s.Seek(0);
    Sample all;
    Fields().ReadStream(all, s);
    EXPECT_EQ(all, Changed());
    EXPECT_EQ(s.Position(), s.Size());

    // A version 1 record ends after Width; the later fields keep their values.
    MyMemoryStream v1(s.Data().left(s.Size() - 8));
    Sample first;
    Fields().ReadStream(first, v1, 1);
    Sample expected = Changed();
    expected.Count = Sample().Count;
    expected.Depth = Sample().Depth;
    EXPECT_EQ(first, expected);
    EXPECT_EQ(v1.Position(), v1.Size());
}

} // namespace
