/*
 * Tests that a TGridModel survives its binary and XML forms, both alone and inside a Panel. Small
 * helpers write a model to a memory stream or a document and read it back, and the tests compare
 * the resulting bytes, so a changed field, order or width shows up at once. A hand-written hex
 * text pins the binary layout, while LJunctionModel supplies a fuller model for the round trips.
 * The XML tests compare through StoreBytes as well: two models count as equal when their streams
 * are.
 */
#include "LJunction.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/fabric/Panel.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QByteArray StoreBytes(const TGridModel &m)
{
    MyMemoryStream s;
    m.WriteToStream(s);
    return s.Data();
}

TGridModel StoreRead(const QByteArray &bytes)
{
    MyMemoryStream s(bytes);
    TGridModel m;
    m.ReadFromStream(s, 60);
    // The reader must take the end tag too and stop right there, since leftover bytes would be
    // misread by whatever follows the model in a larger stream.
    EXPECT_EQ(s.Position(), s.Size());
    return m;
}

QByteArray StoreXml(const TGridModel &m)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("GridModel"));
    m.WriteXML(doc.DocumentElement());
    return doc.Save("UTF-8", false);
}

TGridModel StoreReadXml(const QByteArray &text)
{
    XmlDocument doc;
    // EXPECT instead of ASSERT, because GoogleTest's ASSERT macros return without a value and do
    // not compile in a function that returns one.
    EXPECT_TRUE(doc.Parse(text));
    TGridModel m;
    EXPECT_TRUE(m.ReadXML(doc.DocumentElement()));
    return m;
}

// One record of every kind, spelt out byte by byte below.
TGridModel StoreTinyModel()
{
    TGridModel m;
    m.Name = QStringLiteral("A");
    // yDistances is left empty, and the expected bytes accordingly go from chunk 2 straight to
    // chunk 4.
    m.xDistances = {30};
    m.BorderConditions.emplace_back(QStringLiteral("k"), GMBorderKind::Outside, -15.0f, 25.0f,
                                    std::vector<TGMPoint>{{0, 0}, {1, 0}});
    m.Points.emplace_back(qint16(1), qint16(0));
    m.Edges.emplace_back(qint16(0), qint16(0));
    TGMArea a;
    a.name = QStringLiteral("b");
    a.pict = QStringLiteral("c1");
    a.HeatConditionFactor = 0.5f;
    a.points = {0};
    m.Areas.push_back(a);
    TGMU u;
    // The model has just condition 0, so index 1 points past the list; the stream form keeps such
    // an index as it is.
    u.Set(0, 1, 0);
    u.AddLayer(TGMULayer(0, 0));
    m.UValues.push_back(u);
    return m;
}

// A chunk is a 16-bit tag, a 16-bit payload length and the payload, low byte first; a bare tag 0
// ends the model. A text is stored as a length that counts its closing zero, then the characters:
// "A" is 0200 4100. In chunk 4 the length 1e00 is 30 bytes: 2 for the kind, 4 for the name "k", 8
// for two floats and 16 for four 32-bit coordinates. Chunk 8 holds two condition indices, the
// counts of edges and layers, then the edges and the layers themselves.
const char *const StoreTinyHex = "0100 0700 0200 4100 010000"
                                 "0200 0600 0100 0000f041"
                                 "0400 1e00 0000 0200 6b00 000070c1 0000c841 00000000 00000000 01000000 00000000"
                                 "0500 0400 0100 0000"
                                 "0600 0600 0000 0000 ffff"
                                 "0700 1100 0200 6200 0300 633100 0000003f 0100 0000"
                                 "0800 0e00 0000 0100 0100 0100 0000 0000 0000"
                                 "0000";

class GridModelStoreTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

} // namespace

TEST_F(GridModelStoreTest, StreamFormByteByByte)
{
    EXPECT_EQ(StoreBytes(StoreTinyModel()), Hex(StoreTinyHex));
    // An empty model: chunk 1 with two empty texts and the end tag.
    EXPECT_EQ(StoreBytes(TGridModel()), Hex("0100 0600 0100 00 0100 00 0000"));
    EXPECT_FALSE(StoreRead(Hex("0100 0600 0100 00 0100 00 0000")).IsDefined());

    const TGridModel back = StoreRead(Hex(StoreTinyHex));
    EXPECT_EQ(back.Name, QStringLiteral("A"));
    EXPECT_EQ(back.xDistances, std::vector<float>{30});
    EXPECT_TRUE(back.yDistances.empty());
    ASSERT_EQ(back.BorderConditions.size(), 1u);
    EXPECT_EQ(back.BorderConditions[0].t, -15.0f);
    EXPECT_EQ(back.BorderConditions[0].p2x, 1);
    EXPECT_EQ(back.Edges[0].BorderCondition, -1);
    EXPECT_EQ(back.Areas[0].pict, QStringLiteral("c1"));
    EXPECT_EQ(back.UValues[0].BorderConditions[1], 1);
    EXPECT_EQ(back.UValues[0].Layers.size(), 1u);
    // Writing the model again covers the fields not compared one by one above.
    EXPECT_EQ(StoreBytes(back), Hex(StoreTinyHex));

    // The junction model goes round as it was written.
    const QByteArray junction = StoreBytes(LJunctionModel());
    EXPECT_EQ(StoreBytes(StoreRead(junction)), junction);
}

TEST_F(GridModelStoreTest, StreamReaderSkipsUnknownChunksAndRefusesShortData)
{
    // A chunk of a later version between the points is passed over.
    const QByteArray withUnknown = Hex("0100 0700 0200 4100 010000"
                                       "0500 0400 0100 0000"
                                       "6300 0300 aabbcc"
                                       "0500 0400 0200 0300"
                                       "0000");
    // The reader does not know tag 0x63 and uses its length 3 to step over aabbcc, so it carries
    // on at the point (2, 3).
    const TGridModel m = StoreRead(withUnknown);
    ASSERT_EQ(m.Points.size(), 2u);
    EXPECT_EQ(m.Points[1].y, 3);

    // Cut inside the edge: the read error, and what came before is kept.
    MyMemoryStream cut(Hex(StoreTinyHex).left(70));
    // The edge chunk starts at byte 63 (11 + 10 + 34 + 8 come before it). Of 70 bytes, 4 are its
    // header and 3 its payload, so the second index breaks off halfway. ReadFromStream fills the
    // object in place, which is why the name and the condition are there after the throw.
    TGridModel part;
    EXPECT_THROW(part.ReadFromStream(cut, 60), Exception);
    EXPECT_EQ(part.Name, QStringLiteral("A"));
    EXPECT_EQ(part.BorderConditions.size(), 1u);
}

TEST_F(GridModelStoreTest, StructureKeepsItsGridChunkByteForByte)
{
    // A stored linear thermal bridge: the grid model's chunk is read into the
    // model and written back unchanged.
    Panel bridge;
    // Types 16 here and 17 in the XML test carry a grid model; type 0 below does not.
    bridge.Type.Set(16);
    bridge.GridModel = StoreTinyModel();
    MyMemoryStream stored;
    ASSERT_TRUE(bridge.Save(stored, false));
    const QByteArray bytes = stored.Data();
    // The nested model gets a header of its own: tag 0x14 and length 0x72, which is 114 bytes: 11
    // + 10 + 34 + 8 + 10 + 21 + 18 for the seven chunks and 2 for the end tag. A change to
    // StoreTinyHex needs a new length here, and the size check points to that before the search
    // fails.
    const QByteArray chunk = Hex("1400 7200") + Hex(StoreTinyHex);
    ASSERT_EQ(QByteArray(Hex(StoreTinyHex)).size(), 0x72);
    ASSERT_TRUE(bytes.contains(chunk));

    MyMemoryStream in(bytes);
    Panel back;
    ASSERT_TRUE(back.Load(in, 0));
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_TRUE(back.HasGridModel());
    MyMemoryStream again;
    ASSERT_TRUE(back.Save(again, false));
    EXPECT_EQ(again.Data(), bytes);

    // Only the linear thermal bridges hold a grid model.
    Panel wall;
    wall.Type.Set(0);
    // The member can be filled whatever the type; Save and HasGridModel go by the type.
    wall.GridModel = StoreTinyModel();
    MyMemoryStream wallBytes;
    wall.Save(wallBytes, false);
    EXPECT_FALSE(wallBytes.Data().contains(chunk));
    EXPECT_FALSE(wall.HasGridModel());
}

TEST_F(GridModelStoreTest, StructureXmlHoldsTheGridModel)
{
    Panel bridge;
    bridge.Type.Set(17);
    bridge.GridModel = LJunctionModel();
    XmlDocument doc;
    doc.Create(QStringLiteral("Items"));
    XmlNode root = doc.DocumentElement();
    bridge.WriteXML(root, QString());
    const XmlNode element = root.ChildElement(QStringLiteral("Kalvend32Panel"));
    ASSERT_TRUE(element.ChildElement(QStringLiteral("GridModel")));

    Panel back;
    QString path;
    ASSERT_TRUE(back.ReadXML(element, path));
    EXPECT_EQ(StoreBytes(back.GridModel), StoreBytes(bridge.GridModel));
}

TEST_F(GridModelStoreTest, XmlFormAndItsReading)
{
    const TGridModel m = LJunctionModel();
    const QByteArray xml = StoreXml(m);
    EXPECT_TRUE(xml.contains("<Name>Fal-födém</Name>"));
    EXPECT_TRUE(xml.contains("<xDistances>30;20</xDistances>"));
    EXPECT_TRUE(xml.contains(R"(<BorderCondition type="outside" name="külső" t="-15" alpha="25" p1x="0" p1y="2" p2x="0" p2y="0"/>)"));
    EXPECT_TRUE(xml.contains(R"(<BorderCondition type="neumann" name="Neumann" t="0" alpha="0")"));
    EXPECT_TRUE(xml.contains(R"(<Edge from="4" to="2"/>)")) << "no attribute for no border condition";
    EXPECT_TRUE(xml.contains(R"(<Edge from="3" to="0" BorderCondition="0"/>)"));
    // The wall was given the corners 0;1;2;3. InsertPointsOnSides put point 4, the slab's corner
    // on the wall's right side, between 1 and 2.
    EXPECT_TRUE(xml.contains(R"(<Area name="Falazat" pict="b1" HeatConditionFactor="0.5" points="0;1;4;2;3"/>)"));
    EXPECT_TRUE(xml.contains(R"(<U BorderConditions="1;0" edges="2"><Layer edge="1" area="0"/></U>)"));
    EXPECT_EQ(StoreBytes(StoreReadXml(xml)), StoreBytes(m));
    EXPECT_FALSE(StoreXml(TGridModel()).contains("Distances"));
    EXPECT_TRUE(StoreXml(TGridModel()).contains("<Name></Name>")) << "written also when empty";

    // Hand-written input for the lenient paths. In a distance list spaces are trimmed, a comma
    // counts as the decimal point and the entry x is dropped. A U element takes two condition
    // indices: a missing second becomes -1 and a third (9) is ignored.
    const TGridModel read = StoreReadXml(R"(<GridModel>
        <Name/>
        <xDistances>30; 12,5 ;x;20</xDistances>
        <BorderCondition type="Outside" name="a" t="5" alpha="3"/>
        <BorderCondition type="neumann" name="n" t="5" alpha="3" p1x="2"/>
        <Edge from="1" to="2"/>
        <U BorderConditions="4" edges=""/>
        <U BorderConditions="4;7;9" edges="1;2"><Layer edge="3" area="1"/><Other/></U>
        <Area name="x" points=""/>
        <Unknown/>
    </GridModel>)");
    EXPECT_TRUE(read.Name.isEmpty());
    EXPECT_EQ(read.xDistances, (std::vector<float>{30, 12.5f, 20}));
    ASSERT_EQ(read.BorderConditions.size(), 2u);
    EXPECT_EQ(read.BorderConditions[0].type, GMBorderKind::Unset) << "the kind's name is case-sensitive";
    EXPECT_EQ(read.BorderConditions[0].t, 5.0f);
    EXPECT_EQ(read.BorderConditions[1].type, GMBorderKind::Neumann);
    EXPECT_EQ(read.BorderConditions[1].t, 0.0f) << "an adiabatic condition has no temperature";
    EXPECT_EQ(read.BorderConditions[1].alpha, 0.0f);
    // The adiabatic condition loses t and alpha, but its coordinates are still read.
    EXPECT_EQ(read.BorderConditions[1].p1x, 2);
    EXPECT_EQ(read.Edges[0].BorderCondition, -1);
    ASSERT_EQ(read.UValues.size(), 2u);
    EXPECT_EQ(read.UValues[0].BorderConditions[0], 4);
    EXPECT_EQ(read.UValues[0].BorderConditions[1], -1);
    EXPECT_TRUE(read.UValues[0].edges.empty());
    EXPECT_EQ(read.UValues[1].BorderConditions[1], 7);
    EXPECT_EQ(read.UValues[1].edges, (std::vector<qint16>{1, 2}));
    EXPECT_EQ(read.UValues[1].Layers.size(), 1u);
    EXPECT_TRUE(read.Areas[0].points.empty());

    // Point indices are strict where distances are not: dropping z would silently change the
    // area's outline, so it throws.
    EXPECT_THROW(StoreReadXml(R"(<GridModel><Area points="1;z"/></GridModel>)"), Exception);
}
