/*
 * Checks that a typed junction model survives its two stored forms, a chunked binary record and an
 * XML element. Small helpers spell out the expected bytes by hand, so the reader and writer are
 * measured against an independent record and not only against each other. A record goes through
 * ReadRecord into a model, then either back through RecordOf or through XmlOf and ModelFromXml,
 * and the final bytes are compared with the first ones. The remaining tests cover defaults,
 * reading rules, early ends, copying, the frame conductivity and the panel roles by type.
 */
#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class AgrosModelTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

// The stored form spelt out by hand: little-endian numbers, strings as a
// 16-bit count (zero included) and UTF-8 bytes, chunks as tag, length, body.
QByteArray AgS16(int v)
{
    // Only the low 16 bits of v are kept, low byte first: 0x1234 gives the bytes 34 12.
    QByteArray b(2, '\0');
    b[0] = char(v & 0xff);
    b[1] = char((v >> 8) & 0xff);
    return b;
}

QByteArray AgI32(quint32 v)
{
    // The low half goes first, so the colour 0x00ffff00 is stored as 00 ff ff 00.
    return AgS16(int(v & 0xffff)) + AgS16(int(v >> 16));
}

QByteArray AgF(float f)
{
    quint32 bits;
    // The bit pattern is copied, since a cast would convert the value: 1.5f is 0x3fc00000 and is
    // stored as 00 00 c0 3f.
    std::memcpy(&bits, &f, 4);
    return AgI32(bits);
}

QByteArray AgStr(const char *utf8)
{
    // The zero is added before the size is taken, so it is counted: "EPS" becomes 04 00, three
    // letters and 00, and an empty string becomes 01 00 00. The count is in bytes, so "Tégla"
    // counts 7, its é taking two.
    const QByteArray bytes = QByteArray(utf8) + '\0';
    return AgS16(int(bytes.size())) + bytes;
}

QByteArray AgChunk(int tag, const QByteArray &body)
{
    // The length covers the body alone, not the four bytes of tag and length. Being 16 bits wide,
    // it can describe a body of at most 65535 bytes.
    return AgS16(tag) + AgS16(int(body.size())) + body;
}

QByteArray AgLayer(const char *name, float t, float l, float o, quint32 color)
{
    return AgStr(name) + AgF(t) + AgF(l) + AgF(o) + AgI32(color);
}

QByteArray AgPanel(float ai, float ae, float offset, const char *options, const QList<QByteArray> &layers,
                   const QList<QByteArray> &endLayers)
{
    // A panel is itself a chunk list nested in a chunk of the model: tag 1 for the fixed fields,
    // then one tag 2 per layer and one tag 3 per end layer.
    QByteArray b = AgChunk(1, AgF(ai) + AgF(ae) + AgF(offset) + AgStr(options));
    for (const QByteArray &l : layers)
        b += AgChunk(2, l);
    for (const QByteArray &l : endLayers)
        b += AgChunk(3, l);
    // A lone zero tag without a length closes the list; the model's own list ends in the same way.
    return b + AgS16(0);
}

QByteArray AgModelHead(int type, const char *options)
{
    // The closing 3 is fixed; it stays 3 even in ReaderRules, whose record holds four panel
    // chunks.
    return AgChunk(1, AgS16(type) + AgStr(options) + AgS16(3));
}

// A wall and slab with a parapet: the slab's end layer, the parapet's height.
QByteArray ParapetRecord()
{
    return AgModelHead(1, "") +
           AgChunk(2, AgPanel(8, 24, 0, "", {AgLayer("Tégla", 30, 0.5f, 0, 0x0000ff), AgLayer("EPS", 12, 0.04f, 0, 0xffff00)},
                              {})) +
           AgChunk(2, AgPanel(10, 6, 2.5f, "", {AgLayer("Beton", 20, 1.55f, 1, 0x808080)},
                              {AgLayer("EPS", 5, 0.04f, 0, 0xffff00)})) +
           AgChunk(2, AgPanel(8, 24, 0, "AttikaHeight=30", {AgLayer("Beton", 15, 1.55f, 0, 0x808080)}, {})) +
           AgS16(0);
}

// A window in the wall: one wall panel, two unused, and the window chunk.
QByteArray WindowRecord()
{
    // Unused panels are still written, as panels with zero numbers and no layers. The window chunk
    // holds seven floats and one 16-bit number, 30 bytes in the order of the fields checked in
    // StoredRecordsRoundTripByteForByte.
    return AgModelHead(9, "x=1") + AgChunk(2, AgPanel(8, 24, 0, "", {AgLayer("Tégla", 38, 0.5f, 0, 0x0000ff)}, {})) +
           AgChunk(2, AgPanel(0, 0, 0, "", {}, {})) + AgChunk(2, AgPanel(0, 0, 0, "", {}, {})) +
           AgChunk(3, AgF(7.5f) + AgF(25) + AgF(7) + AgF(1.5f) + AgF(10) + AgF(4) + AgF(0.04f) + AgS16(1)) +
           AgS16(0);
}

TAgrosModel ReadRecord(const QByteArray &bytes)
{
    MyMemoryStream s(bytes);
    TAgrosModel model;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(model.ReadFromStream(s, 60));
    // Ending exactly at the size shows that the reader also took the closing zero tag and left
    // nothing behind.
    EXPECT_EQ(s.Position(), s.Size());
    return model;
}

QByteArray RecordOf(const TAgrosModel &model)
{
    MyMemoryStream s;
    EXPECT_TRUE(model.WriteToStream(s));
    return s.Data();
}

QByteArray XmlOf(const TAgrosModel &model)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    model.WriteXML(doc.DocumentElement());
    return doc.Save("UTF-8", false);
}

TAgrosModel ModelFromXml(const QByteArray &xml)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(xml));
    TAgrosModel model;
    // ReadXML is given the AgrosModel element itself, not its parent, whereas WriteXML is given
    // the parent and adds the element.
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("AgrosModel"));
    EXPECT_FALSE(node.IsNull());
    EXPECT_TRUE(model.ReadXML(node));
    return model;
}

} // namespace

TEST_F(AgrosModelTest, Defaults)
{
    const TAgrosModel model;
    EXPECT_EQ(model.Type, -1);
    // Type -1 is the state that counts as undefined; type 0 is already a real junction type.
    EXPECT_FALSE(model.IsDefined());
    EXPECT_EQ(model.InsideAlpha, 8.0f);
    EXPECT_EQ(model.OutsideAlpha, 24.0f);
    EXPECT_EQ(model.IsolationPos, 0);
    EXPECT_EQ(model.Options.Separator, QStringLiteral(","));
}

TEST_F(AgrosModelTest, StoredRecordsRoundTripByteForByte)
{
    {
        const TAgrosModel m = ReadRecord(ParapetRecord());
        EXPECT_EQ(m.Type, TAgrosModel::WallSlabParapet);
        // An ASSERT, so that a short layer list ends the test before it is indexed.
        ASSERT_EQ(m.Panels[0].Layers.size(), 2u);
        EXPECT_EQ(m.Panels[0].Layers[0].Name, QStringLiteral("Tégla"));
        EXPECT_EQ(m.Panels[0].Layers[1].ThermalCond, 0.04f);
        EXPECT_EQ(m.Panels[1].Offset, 2.5f);
        EXPECT_EQ(m.Panels[1].Layers[0].Offset, 1.0f);
        ASSERT_EQ(m.Panels[1].EndLayers.size(), 1u);
        EXPECT_EQ(m.Panels[1].EndLayers[0].Color, 0xffff00u);
        EXPECT_EQ(m.Panels[2].Options.GetValue(QStringLiteral("AttikaHeight")), QStringLiteral("30"));
        EXPECT_EQ(m.FrameThickness, 0) << "no window chunk";
        // The byte comparison also covers fields not checked one by one above, such as the
        // thicknesses and most colours.
        EXPECT_EQ(RecordOf(m), ParapetRecord());
    }
    {
        const TAgrosModel m = ReadRecord(WindowRecord());
        EXPECT_EQ(m.Type, TAgrosModel::Window);
        EXPECT_EQ(m.Options.Text, QStringLiteral("x=1"));
        // These alphas come from the window chunk and replace the defaults 8 and 24.
        EXPECT_EQ(m.InsideAlpha, 7.5f);
        EXPECT_EQ(m.OutsideAlpha, 25.0f);
        EXPECT_EQ(m.FrameThickness, 7.0f);
        EXPECT_EQ(m.FrameU, 1.5f);
        EXPECT_EQ(m.FramePosition, 10.0f);
        EXPECT_EQ(m.IsolationThickness, 4.0f);
        EXPECT_EQ(m.IsolationThermalCond, 0.04f);
        EXPECT_EQ(m.IsolationPos, 1);
        EXPECT_TRUE(m.Panels[1].Layers.empty());
        EXPECT_EQ(RecordOf(m), WindowRecord());
    }
}

TEST_F(AgrosModelTest, ReaderRules)
{
    // A fourth panel is skipped; the window chunk is read for any type; an
    // unknown chunk is skipped by its length.
    const QByteArray layer = AgLayer("B", 10, 1, 0, 1);
    // The unknown chunk stands between the second and third panels, so a wrong skip would spoil
    // the third panel or shift the panel count.
    const QByteArray record = AgModelHead(0, "") + AgChunk(2, AgPanel(8, 24, 0, "", {layer}, {})) +
                              AgChunk(2, AgPanel(8, 24, 0, "", {layer}, {})) + AgChunk(7, QByteArray(5, 'z')) +
                              AgChunk(2, AgPanel(8, 24, 0, "", {layer}, {})) +
                              AgChunk(2, AgPanel(1, 2, 3, "", {layer, layer}, {})) +
                              AgChunk(3, AgF(1) + AgF(2) + AgF(3) + AgF(4) + AgF(5) + AgF(6) + AgF(7) + AgS16(2)) +
                              AgS16(0);
    const TAgrosModel m = ReadRecord(record);
    // The fourth panel has alpha 1 and two layers; had it overwritten one of the three, one of
    // these checks would fail.
    for (const TAgrosPanel &p : m.Panels) {
        EXPECT_EQ(p.InsideAlpha, 8.0f);
        EXPECT_EQ(p.Layers.size(), 1u);
    }
    EXPECT_EQ(m.FrameThickness, 3.0f);
    EXPECT_EQ(m.IsolationPos, 2);
    // The pattern is the window chunk's tag 3 followed by its length, 7 x 4 + 2 = 30.
    EXPECT_EQ(RecordOf(m).indexOf(AgS16(3) + AgS16(30)), -1) << "the window chunk is written only for type 9";

    // Reading appends to the layers a model already holds.
    TAgrosModel held;
    held.Panels[0].Layers.push_back(TAgrosLayer(QStringLiteral("Old"), 1, 0));
    MyMemoryStream s(ParapetRecord());
    held.ReadFromStream(s, 60);
    // One old layer plus two from the record. A caller that reuses a model must therefore empty
    // its layers before reading.
    ASSERT_EQ(held.Panels[0].Layers.size(), 3u);
    EXPECT_EQ(held.Panels[0].Layers[0].Name, QStringLiteral("Old"));
    EXPECT_EQ(held.Panels[0].Layers[1].Name, QStringLiteral("Tégla"));
}

TEST_F(AgrosModelTest, RecordEndingEarlyRaisesTheReadError)
{
    const QByteArray whole = WindowRecord();
    // The cuts fall inside the first tag, inside its length, after the first panel's inner tag 1,
    // inside a float of the window chunk, and halfway through the closing zero tag. The last one
    // shows that the terminator itself is required.
    for (qsizetype cut : {qsizetype(1), qsizetype(3), qsizetype(20), whole.size() - 10, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        MyMemoryStream s(whole.left(cut));
        TAgrosModel m;
        EXPECT_THROW(m.ReadFromStream(s, 60), Exception);
    }
}

TEST_F(AgrosModelTest, XmlForm)
{
    for (const QByteArray &record : {ParapetRecord(), WindowRecord()}) {
        const TAgrosModel m = ReadRecord(record);
        SCOPED_TRACE(m.Type);
        const QByteArray xml = XmlOf(m);
        // The blank after the name keeps closing tags out of the count. Three panels are written
        // even for the window, which uses one.
        EXPECT_EQ(xml.count("<Panel "), 3);
        EXPECT_TRUE(xml.contains("NumOfPanels=\"3\""));
        EXPECT_EQ(xml.contains("<Window "), m.Type == TAgrosModel::Window);
        // Comparing bytes means the decimal text must bring back exactly the same floats, 0.04
        // included.
        EXPECT_EQ(RecordOf(ModelFromXml(xml)), record) << xml.toStdString();
    }
    const QByteArray parapet = XmlOf(ReadRecord(ParapetRecord()));
    EXPECT_TRUE(parapet.contains("<AgrosModel Type=\"1\" Options=\"\" NumOfPanels=\"3\">")) << parapet.toStdString();
    // The colour is written as a decimal number: 0xffff00 is 255 x 65536 + 255 x 256 = 16776960.
    EXPECT_TRUE(parapet.contains("<EndLayer Name=\"EPS\" Thickness=\"5\" ThermalCond=\"0.04\" Offset=\"0\" "
                                 "Color=\"16776960\"/>"))
        << parapet.toStdString();
    EXPECT_TRUE(parapet.contains("Options=\"AttikaHeight=30\""));
    EXPECT_TRUE(XmlOf(ReadRecord(WindowRecord()))
                    .contains("<Window InsideAlpha=\"7.5\" OutsideAlpha=\"25\" FrameThickness=\"7\" FrameU=\"1.5\" "
                              "FramePosition=\"10\" IsolationThickness=\"4\" IsolationThermalCond=\"0.04\" "
                              "IsolationPos=\"1\"/>"));
}

TEST_F(AgrosModelTest, XmlReaderRules)
{
    // NumOfPanels says 7 while four panels follow, so the elements decide and not the attribute.
    // Panels are numbered by their order among the Panel elements; the Window between them takes
    // no number.
    const TAgrosModel m = ModelFromXml(
        "<Root><AgrosModel Type=\"0\" NumOfPanels=\"7\">"
        "<Panel InsideAlpha=\"7,5\"><Layer Name=\"A\" Thickness=\"2,5\"/><Other/><EndLayer Name=\"E\"/>"
        "<Layer Name=\"B\" Color=\"255\"/></Panel>"
        "<Window FrameThickness=\"6\" IsolationPos=\"2\"/>"
        "<Panel/><Panel OutsideAlpha=\"3\"/><Panel InsideAlpha=\"99\"/></AgrosModel></Root>");
    EXPECT_EQ(m.Type, 0);
    EXPECT_EQ(m.Panels[0].InsideAlpha, 7.5f) << "a comma is a decimal separator";
    EXPECT_EQ(m.Panels[0].OutsideAlpha, 0.0f) << "a missing attribute leaves the field";
    ASSERT_EQ(m.Panels[0].Layers.size(), 2u);
    EXPECT_EQ(m.Panels[0].Layers[0].Thickness, 2.5f);
    EXPECT_EQ(m.Panels[0].Layers[0].Color, 0x0000ffu) << "a missing colour stays red";
    EXPECT_EQ(m.Panels[0].Layers[1].Name, QStringLiteral("B"));
    EXPECT_EQ(m.Panels[0].Layers[1].Color, 255u);
    // End layers go to their own list even when they stand between ordinary layers, so A and B
    // stay neighbours.
    ASSERT_EQ(m.Panels[0].EndLayers.size(), 1u);
    EXPECT_EQ(m.Panels[2].OutsideAlpha, 3.0f);
    EXPECT_EQ(m.Panels[1].InsideAlpha, 0.0f);
    EXPECT_EQ(m.Panels[2].InsideAlpha, 0.0f) << "a fourth panel is ignored";
    EXPECT_EQ(m.FrameThickness, 6.0f) << "the window data is read whatever the type";
    EXPECT_EQ(m.IsolationPos, 2);
    // The Window element gives no alpha, so the model keeps its default 8, while the panels above
    // start from 0.
    EXPECT_EQ(m.InsideAlpha, 8.0f);
}

TEST_F(AgrosModelTest, CopyAndReset)
{
    TAgrosModel source = ReadRecord(WindowRecord());
    source.Options.Separator = QStringLiteral(";");
    source.Panels[0].SetBoundary(1, 4);
    TAgrosModel target;
    target = source;
    // The record is unchanged although the separator and the boundary were altered, so neither is
    // stored. Comparing records cannot show that they were copied, hence the two checks below.
    EXPECT_EQ(RecordOf(target), WindowRecord());
    EXPECT_EQ(target.Options.Separator, QStringLiteral(";"));
    EXPECT_EQ(target.Panels[0].InsideBoundary, 4);
    const TAgrosModel constructed(source);
    EXPECT_EQ(RecordOf(constructed), WindowRecord());

    target.Reset();
    EXPECT_FALSE(target.IsDefined());
    EXPECT_EQ(target.Panels[0].Layers.size(), 1u) << "the layer sets stay for a later choice";
    EXPECT_EQ(target.FrameThickness, 7.0f);
}

TEST_F(AgrosModelTest, FrameConductivity)
{
    // Expected is d / (1/U - 1/inside - 1/outside) with d the thickness divided by 100. First row:
    // 0.07 / (0.6667 - 0.125 - 0.0417) = 0.14. A zero alpha adds no resistance, a zero U gives 0,
    // and so does a negative remainder: 0.1 - 0.125 - 0.0417.
    const struct {
        float FrameU, Inside, Outside, Thickness, Expected;
    } cases[] = {
        {1.5f, 8, 24, 7, 0.07f / (1 / 1.5f - 0.125f - 1 / 24.0f)},
        {0, 8, 24, 7, 0},
        {1.5f, 0, 0, 7, 0.07f * 1.5f},
        {10, 8, 24, 7, 0}, // the alphas leave no resistance to the frame
    };
    for (const auto &c : cases) {
        TAgrosModel m;
        m.FrameU = c.FrameU;
        m.InsideAlpha = c.Inside;
        m.OutsideAlpha = c.Outside;
        m.FrameThickness = c.Thickness;
        EXPECT_NEAR(m.GetFrameConductivity(), c.Expected, 1e-5) << c.FrameU << " " << c.Inside;
    }
    // Here the alphas stay at their defaults 8 and 24, which must give the first row's result.
    TAgrosModel m;
    m.FrameU = 1.5f;
    m.FrameThickness = 7;
    EXPECT_NEAR(m.GetFrameConductivity(), 0.14f, 0.001f);
}

TEST_F(AgrosModelTest, TypeTable)
{
    // Panel titles by type, -1 where the type leaves the panel unused.
    const int titles[TAgrosModel::TypeCount][3] = {
        {1, 0, -1}, {1, 0, 2}, {1, 0, 3}, {1, -1, -1}, {1, -1, -1},
        {1, 0, -1}, {1, 4, -1}, {0, 4, -1}, {1, 5, -1}, {1, -1, -1},
    };
    for (int type = 0; type < TAgrosModel::TypeCount; ++type)
        for (int panel = 0; panel < 3; ++panel) {
            const TAgrosModel::PanelRole role = TAgrosModel::Role(type, panel);
            EXPECT_EQ(role.Used, titles[type][panel] >= 0) << type << " " << panel;
            if (role.Used) {
                EXPECT_EQ(role.Title, titles[type][panel]) << type << " " << panel;
            }
        }
    // Types on either side of the table give an unused role, so an undefined model with type -1
    // may be asked too.
    EXPECT_FALSE(TAgrosModel::Role(-1, 0).Used);
    EXPECT_FALSE(TAgrosModel::Role(10, 0).Used);
}
