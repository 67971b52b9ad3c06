// The typed model inside the structure item: its chunk 15 and its XML child.

#include "model/fabric/Panel.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// m_prompts gathers messages during a test, which lets the stream test assert that loading raised
// none.
class AgrosPanelTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;
};

TAgrosModel JunctionModel(qint16 type)
{
    TAgrosModel m;
    m.Type = type;
    TAgrosLayer wall(QStringLiteral("Tégla"), 0.5f, AgrosRGB(200, 0, 0));
    wall.Thickness = 38;
    m.Panels[0].Layers.push_back(wall);
    TAgrosLayer slab(QStringLiteral("Vasbeton"), 1.55f, AgrosRGB(128, 128, 128));
    slab.Thickness = 20;
    slab.Offset = 2;
    m.Panels[1].Layers.push_back(slab);
    m.Panels[1].EndLayers.push_back(TAgrosLayer(QStringLiteral("EPS"), 0.04f, AgrosRGB(255, 255, 0)));
    m.Panels[1].InsideAlpha = 10;
    // The window fields are set for any type, but a type other than Window does not store them.
    // The tests therefore compare stored bytes, not fields.
    m.FrameThickness = 6;
    m.IsolationPos = 2;
    return m;
}

QByteArray PanelBody(Panel &p)
{
    MyMemoryStream s;
    EXPECT_TRUE(p.Save(s, false));
    return s.Data();
}

// The body of the chunk with the tag, empty when there is none.
QByteArray ChunkBody(const QByteArray &body, int tag, int *count = nullptr)
{
    // After Next the stream stands at the start of the chunk's body, so position and length cut
    // the body out. The bodies are not read here; Next has to move past them. With several
    // matching chunks the last one is returned, and count tells how many there were.
    MyMemoryStream s(body);
    ChunkReader reader(s);
    QByteArray found;
    int n = 0;
    while (reader.Next())
        if (reader.Tag() == tag) {
            ++n;
            found = body.mid(qsizetype(s.Position()), reader.Length());
        }
    if (count)
        *count = n;
    return found;
}

QByteArray ModelBytes(const TAgrosModel &m)
{
    MyMemoryStream s;
    m.WriteToStream(s);
    return s.Data();
}

} // namespace

TEST_F(AgrosPanelTest, StructureStreamHoldsTheModel)
{
    // The casts give the list a single element type, which the range-for over a braced list needs.
    for (qint16 type : {qint16(TAgrosModel::WallSlab), qint16(TAgrosModel::Window)}) {
        SCOPED_TRACE(type);
        Panel bridge;
        bridge.Type.Set(16);
        bridge.AgrosModel = JunctionModel(type);
        const QByteArray body = PanelBody(bridge);
        // The structure wraps the model's own record unchanged, so a change in that record's
        // layout also changes this chunk.
        EXPECT_EQ(ChunkBody(body, 15), ModelBytes(bridge.AgrosModel));

        MyMemoryStream s(body);
        Panel back;
        ASSERT_TRUE(back.Load(s, 0));
        EXPECT_EQ(back.AgrosModel.Type, type);
        EXPECT_EQ(back.AgrosModel.Panels[1].EndLayers.size(), 1u);
        EXPECT_EQ(PanelBody(back), body) << "read and written back byte for byte";

        // Read again into the same structure: the layers are not doubled.
        MyMemoryStream again(body);
        // TAgrosModel's reader appends layers, so Load has to empty the model first; without that
        // the wall would now have two layers.
        ASSERT_TRUE(back.Load(again, 0));
        EXPECT_EQ(back.AgrosModel.Panels[0].Layers.size(), 1u);
        EXPECT_EQ(PanelBody(back), body);
    }
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(AgrosPanelTest, WhenTheStructureStoresNoModel)
{
    // The model is stored only when both conditions hold: the structure is of type 16 or 17 and
    // the model has a type. The last two rows have a defined model in other structures, and it is
    // left out.
    const struct {
        qint16 PanelType;
        qint16 ModelType;
        bool Stored;
    } cases[] = {
        {16, TAgrosModel::None, false}, {17, TAgrosModel::None, false}, {17, TAgrosModel::Pillar, true},
        {0, TAgrosModel::WallSlab, false}, {10, TAgrosModel::Window, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.PanelType << " " << c.ModelType);
        Panel p;
        p.Type.Set(c.PanelType);
        p.AgrosModel = JunctionModel(c.ModelType);
        int chunks = 0;
        // The count is needed because ChunkBody returns an empty array both for an absent chunk
        // and for an empty one.
        ChunkBody(PanelBody(p), 15, &chunks);
        EXPECT_EQ(chunks, c.Stored ? 1 : 0);

        XmlDocument doc;
        doc.Create(QStringLiteral("Root"));
        p.WriteXML(doc.DocumentElement(), QString());
        const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32Panel"));
        ASSERT_FALSE(element.IsNull());
        EXPECT_EQ(element.ChildElement(QStringLiteral("AgrosModel")).IsNull(), !c.Stored);
        // With nothing stored there is no element to read back, so the rest applies to the stored
        // case alone.
        if (!c.Stored)
            continue;

        // The XML form read back gives the same stored record.
        Panel back;
        QString path;
        ASSERT_TRUE(back.ReadXML(element, path));
        EXPECT_EQ(ModelBytes(back.AgrosModel), ModelBytes(p.AgrosModel));
    }
}

TEST_F(AgrosPanelTest, ScannedStructureKeepsTheModel)
{
    Panel p;
    p.Type.Set(17);
    p.OutSideTemp = -13; // written after the model
    p.AgrosModel = JunctionModel(TAgrosModel::Window);
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    p.WriteXML(doc.DocumentElement(), QStringLiteral("Hőhidak"));

    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    // The empty body is intended: Scan itself advances, and the loop stops on the structure's
    // element, where ParseXML takes over, or at the end of the input.
    while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32Panel")) {
    }
    Panel back;
    QString path;
    ASSERT_TRUE(back.ParseXML(parser, path));
    EXPECT_EQ(ModelBytes(back.AgrosModel), ModelBytes(p.AgrosModel));
    // This field follows the model in the XML, so it arrives only if the model's reader stops
    // exactly at the end of its own element.
    EXPECT_EQ(back.OutSideTemp, -13.0f) << "the scan goes on after the model";
    EXPECT_EQ(path, QStringLiteral("Hőhidak"));
}
