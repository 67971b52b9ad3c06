/*
 * Checks the binary record of a Panel in both directions. Records of the current version are made
 * with Save, cut into chunks by Chunks and Tags, or loaded back; records of older versions are put
 * together byte by byte with RecordBytes, so the loader is tested against layouts that Save does
 * not write. Body leaves the version number out and LoadBody takes it as an argument, which lets
 * the same bytes be offered as another version. LoadBody also demands that the stream ends exactly
 * where loading stops, so a wrongly sized field fails even if no value is compared.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Panel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class PanelStreamTest : public FabricTest {
protected:
};

// The tags and lengths of a record of chunks.
std::vector<std::pair<int, int>> Chunks(const QByteArray &bytes)
{
    MyMemoryStream s(bytes);
    std::vector<std::pair<int, int>> out;
    ChunkReader reader(s);
    // The loop never reads a chunk's content. Next passes over whatever is left of the current
    // chunk, so tags and lengths can be listed without knowing any layout.
    while (reader.Next())
        out.emplace_back(reader.Tag(), reader.Length());
    // Reaching the end shows that the closing record was consumed as well and that nothing follows
    // it.
    EXPECT_EQ(s.Position(), s.Size());
    return out;
}

std::vector<int> Tags(const QByteArray &bytes)
{
    std::vector<int> tags;
    for (const auto &[tag, length] : Chunks(bytes))
        tags.push_back(tag);
    return tags;
}

// The panel comes in by value, so whatever Save does to it stays in this copy. The false leaves
// out the leading version number, which the round trip test below reads back as a short after
// saving with true.
QByteArray Body(Panel p)
{
    MyMemoryStream s;
    p.Save(s, false);
    return s.Data();
}

// The caller states the version because the bytes hold none. A failed expectation here does not
// stop the test: the panel is returned in whatever state Load left it.
Panel LoadBody(const QByteArray &bytes, qint16 version)
{
    MyMemoryStream s(bytes);
    Panel p;
    EXPECT_TRUE(p.Load(s, version));
    EXPECT_EQ(s.Position(), s.Size());
    return p;
}

} // namespace

TEST_F(PanelStreamTest, LayeredStructureRoundTrips)
{
    // Three kinds with different sets of chunks: 0 has neither ground nor model data, 26 adds the
    // floor values, and 16 adds the models and the picture.
    for (qint16 kind : {0, 26, 16}) {
        SCOPED_TRACE(kind);
        Panel p = SamplePanel(kind);
        // Fields that a layered structure of the kind does not store.
        p.GlassRatio = 80;
        // Loading starts from the values of a new panel, so a field missing from the record comes
        // back as its default. The original is set to those defaults (80 for the glass ratio, 0
        // for these two) to make the comparison at the end fair.
        if (kind != 26)
            p.PlinthWallU = p.WallFloorPszi = 0;
        if (kind == 16) {
            p.AgrosModel.Type = TAgrosModel::Balcony;
            p.AgrosModel.Panels[2].Layers.push_back(TAgrosLayer(QStringLiteral("Beton"), 1.55f, AgrosRGB(1, 2, 3)));
            p.GridModel.Name = QStringLiteral("Sarok");
            p.GridModel.xDistances = {30, 12.5f};
            p.GridModel.Points.emplace_back(qint16(2), qint16(0));
            p.GridModel.Edges.emplace_back(qint16(0), qint16(0));
            // 70000 bytes do not fit into one chunk of at most 32000, so the picture has to be
            // split on saving and joined again on loading. The bytes differ from their neighbours,
            // which makes a shift by one visible.
            p.Picture = QByteArray(70000, '\0');
            for (int i = 0; i < p.Picture.size(); ++i)
                p.Picture[i] = char(i * 7);
        }
        p.CalculatedU = 0.3f; // results are not stored
        p.TotalR = 4;
        p.Messages.Include(CalcMessage::DriesWithinYear);

        MyMemoryStream s;
        ASSERT_TRUE(p.Save(s, true));
        s.Seek(0);
        // Load does not read the version itself: it has to be taken from the stream first and
        // handed over, which leaves the stream at the first chunk.
        qint16 version = 0;
        StreamReadShort(s, version);
        EXPECT_EQ(version, 60);
        Panel back;
        ASSERT_TRUE(back.Load(s, version));
        EXPECT_EQ(s.Position(), s.Size());
        ExpectSamePanel(back, p);
        // Layer numbers follow the position and start from 1.
        for (size_t i = 0; i < back.Layers.size(); ++i)
            EXPECT_EQ(back.Layers[i].Number, qint16(i + 1));
        EXPECT_EQ(back.CalculatedU, 0);
        EXPECT_EQ(back.TotalR, 0);
        EXPECT_TRUE(back.Messages.IsEmpty());
        EXPECT_TRUE(prompts.Messages.isEmpty());
    }
}

TEST_F(PanelStreamTest, ChunksInWritingOrder)
{
    Panel p = SamplePanel(16);
    p.Picture = QByteArray(70000, 'x');
    const auto chunks = Chunks(Body(p));
    // Pairs of tag and length; a length of 0 means that it is not compared, as for chunks with
    // text or layers. The first one is two shorts, nine floats, eight floats, a short, two floats
    // and a short: 4 + 36 + 32 + 2 + 8 + 2 = 84 bytes. The picture of 70000 bytes becomes 32000
    // under tag 18, then 32000 and 6000 under tag 19.
    const std::vector<std::pair<int, int>> expected = {
        {26, 4 + 9 * 4 + 8 * 4 + 2 + 8 + 2}, {3, 8}, {5, 0}, {21, 18}, {6, 20}, {28, 20}, {24, 10}, {25, 12},
        {9, 0}, {11, 4}, {2, 0}, {23, 0}, {23, 0}, {2, 0}, {27, 0}, {10, 0}, {10, 0}, {12, 6}, {13, 0}, {14, 0},
        {20, 4 + 3 + 3 + 2}, {18, 32000}, {19, 32000}, {19, 6000}, {29, 8},
    };
    // Has to stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(chunks.size(), expected.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].first, expected[i].first) << i;
        if (expected[i].second) {
            EXPECT_EQ(chunks[i].second, expected[i].second) << i;
        }
    }

    // A wall: no ground chunks, no models or picture, and no size chunk for
    // an empty size list; a floor on the ground has chunks 30 and 31.
    Panel wall = SamplePanel(0);
    wall.SizesList.clear();
    // The wall is given a picture and a typed model on purpose. Chunks 15 and 18 must be missing
    // because of the kind, not because there was nothing to write.
    wall.Picture = "jpeg";
    wall.AgrosModel.Type = TAgrosModel::WallSlab;
    const std::vector<int> wallTags = Tags(Body(wall));
    for (int absent : {9, 15, 18, 20, 30, 31})
        EXPECT_EQ(std::count(wallTags.begin(), wallTags.end(), absent), 0) << absent;
    const std::vector<int> floorTags = Tags(Body(SamplePanel(26)));
    EXPECT_EQ(std::count(floorTags.begin(), floorTags.end(), 30), 1);
    EXPECT_EQ(std::count(floorTags.begin(), floorTags.end(), 31), 1);

    // No typed model (geometry type -1): no chunk 15; the grid model's
    // chunk, empty as it is, is always there.
    Panel bridge = SamplePanel(17);
    // With a layer in it the model is not empty, so the absence of chunk 15 depends on the
    // geometry type alone.
    bridge.AgrosModel.Panels[0].Layers.push_back(TAgrosLayer(QStringLiteral("Beton"), 1.55f, AgrosRGB(1, 2, 3)));
    const std::vector<int> bridgeTags = Tags(Body(bridge));
    EXPECT_EQ(std::count(bridgeTags.begin(), bridgeTags.end(), 15), 0);
    EXPECT_EQ(std::count(bridgeTags.begin(), bridgeTags.end(), 20), 1);
}

TEST_F(PanelStreamTest, SimpleStructureStoresNoLayeredFields)
{
    Panel p = SamplePanel(10);
    p.simple = 1;
    const QByteArray body = Body(p);
    // The eight floats, the short and the trailing short of the layered form are gone: 4 + 36 + 8
    // = 48 bytes.
    EXPECT_EQ(Chunks(body)[0], std::make_pair(26, 4 + 9 * 4 + 8));
    // Version 0 is loaded with the current layout although 49 is refused further down, so the
    // version check is not a plain lower limit.
    const Panel back = LoadBody(body, 0);
    EXPECT_EQ(back.simple, 1);
    EXPECT_EQ(back.Rsi, p.Rsi);
    EXPECT_EQ(back.GlassRatio, p.GlassRatio);
    // A new panel supplies the expected values for everything the simple form leaves out. Rsi is
    // stored in both forms, Rse in the layered one.
    const Panel fresh;
    EXPECT_EQ(back.kGived, fresh.kGived);
    EXPECT_EQ(back.OutSideTemp, fresh.OutSideTemp);
    EXPECT_EQ(back.Rse, fresh.Rse);
    EXPECT_EQ(back.Ordering, fresh.Ordering);
    EXPECT_EQ(back.kModifierMode, fresh.kModifierMode);
}

TEST_F(PanelStreamTest, VentilatedAirLayerWithVariableThickness)
{
    Panel p;
    p.Type.Set(3);
    Layer air = SampleLayer(mtAir);
    air.VarThickness = {2, 8, 3, 0};
    p.Layers = {air, SampleLayer(mtThick)};
    const QByteArray body = Body(p);
    const auto chunks = Chunks(body);
    // With VarThickness filled, the air layer has to be written under tag 23.
    const auto layerChunk = std::find_if(chunks.begin(), chunks.end(), [](auto c) { return c.first == 23; });
    ASSERT_NE(layerChunk, chunks.end());

    const Panel back = LoadBody(body, 60);
    ASSERT_EQ(back.Layers.size(), 2u);
    EXPECT_EQ(back.Layers[0].VarThickness, air.VarThickness);
    EXPECT_EQ(back.Layers[0].VentilledA, 800);
    EXPECT_EQ(back.Layers[0].VentilledRs, 0.13f);
    EXPECT_EQ(back.Layers[1].GetName(), QStringLiteral("Réteg 1")) << "the next layer is read in its place";
    EXPECT_EQ(back.Layers[1].LambdaModifier, p.Layers[1].LambdaModifier);

    // A writer that left the ventilation block out of such a layer.
    Layer bare = air;
    // Saving with the flag off gives a layer without the ventilation block. Turning the flag on in
    // the finished bytes then yields a record that announces ventilation but has no values for it,
    // which must load with VentilledA at 0.
    bare.Ventilled = false;
    MyMemoryStream bareBody;
    bare.Save(bareBody, false);
    QByteArray bytes = bareBody.Data();
    // The last 14 bytes are set aside before anything is cut, because they go back unchanged
    // behind the replaced floats.
    const QByteArray tail = bytes.right(14);
    bytes.chop(14);
    bytes.chop(12);                   // the three layer floats
    // After both cuts the bytes end with the flag (1 byte) and the end tag (2 bytes), so with n
    // bytes left the flag is at n - 3. If Layer::Save gets another field near its end, the 14, the
    // 12 and this offset have to follow.
    const qsizetype ventilledAt = bytes.size() - 2 - 1; // the flag before the end tag
    bytes[ventilledAt] = 1;
    bytes += RecordBytes().Floats({0, 12, 0}).Data() + tail;
    const QByteArray old = RecordBytes().Chunk(23, [&](RecordBytes &c) { c.Raw(bytes); }).End().Data();
    const Panel withoutBlock = LoadBody(old, 60);
    ASSERT_EQ(withoutBlock.Layers.size(), 1u);
    EXPECT_TRUE(withoutBlock.Layers[0].Ventilled);
    EXPECT_EQ(withoutBlock.Layers[0].VentilledA, 0);
    EXPECT_EQ(withoutBlock.Layers[0].VarThickness, air.VarThickness);
}

TEST_F(PanelStreamTest, Version55MainChunkWithHeatTransferCoefficients)
{
    // In this layer form two shorts follow the name; the records for versions 57 to 59 below have
    // three.
    RecordBytes layer53;
    layer53.Cp1250(QStringLiteral("Fenyő")).Short(mtNormal).Short(0).Floats({2.4f, 500, 0.13f, 0, 2.5f, 0, 0, 40});
    layer53.Floats({0, 0}).Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Floats({0, 0});
    RecordBytes b;
    b.Chunk(1, [](RecordBytes &c) {
        c.Short(4).Short(0).Floats({1, 2, 0.3f, 120, 8, 4, 100, 20, 0});
        c.Floats({0, -15, 20, 24, 8, 90, 60, 10}).Short(0).Floats({0.5f, 120}).Short(1);
    });
    b.Chunk(2, [&](RecordBytes &c) { c.Raw(layer53.Data()); });
    // The same chunk with its last float is used for version 57 below, where that float becomes
    // kFromLayersOriginal. Version 55 has to ignore it, so the loader goes by the version and not
    // by the bytes left in the chunk.
    b.Chunk(5, [](RecordBytes &c) {
        c.Cp1250(QStringLiteral("régi")).Floats({0.31f, 0.01f}).Short(0);
        c.Floats({0, 2, 0, 0, 0, 0, 0, 0, 0}).Float(0.29f); // a later field: passed over
    });
    b.Chunk(7, [](RecordBytes &c) { c.Short(1).Floats({5, 18}).Short(1); });
    b.Chunk(8, [](RecordBytes &c) { c.Float(0.6f).Short(1); });
    // An unknown tag must be skipped by its length. If the five bytes were not passed over, the
    // next header would be read from the middle of them.
    b.Chunk(99, [](RecordBytes &c) { c.Zeros(5); });
    b.End();
    const Panel p = LoadBody(b.Data(), 55);
    EXPECT_EQ(p.Type.GetType(), 4);
    EXPECT_EQ(p.Delay, 4);
    EXPECT_EQ(p.HeatMass, 100);
    // Version 55 stores no heat capacities; they come from the heat masses times 0.88: 100 gives
    // 88 and 20 gives 17.6.
    EXPECT_FLOAT_EQ(p.HeatCapacity, 88);
    EXPECT_FLOAT_EQ(p.HeatCapacity2, 17.6f);
    // The record holds the coefficients 24 and 8, the panel holds resistances. 1/24 = 0.0417 is
    // expected as 0.04 and 1/8 = 0.125 as 0.13, that is, rounded to two decimals.
    EXPECT_FLOAT_EQ(p.Rse, 0.04f);
    EXPECT_FLOAT_EQ(p.Rsi, 0.13f);
    EXPECT_EQ(p.kModifierMode, 0);
    EXPECT_EQ(p.Ordering, 1);
    EXPECT_EQ(p.Description, QStringLiteral("régi"));
    EXPECT_EQ(p.kFromLayers, 0.31f);
    EXPECT_EQ(p.kFromLayersOriginal, 0) << "read from version 57 on";
    EXPECT_EQ(p.ExtendedInside, 1);
    EXPECT_EQ(p.OtherSide.OverTempWinter, 5);
    EXPECT_EQ(p.OtherSide.OverTempSummer, 18);
    // The value 15 stands nowhere in the record, so the flags have to be put together during
    // loading.
    EXPECT_EQ(p.OtherSide.Flags, 2 | 1 | 4 | 8);
    EXPECT_EQ(p.OtherSide.BuWinter, 0.6f);
    ASSERT_EQ(p.Layers.size(), 1u);
    EXPECT_EQ(p.Layers[0].GetName(), QStringLiteral("Fenyő"));
    EXPECT_EQ(p.Layers[0].Number, 1);

    // A simple main chunk with a coefficient of 0.
    const QByteArray simple = RecordBytes()
                                  .Chunk(1, [](RecordBytes &c) {
                                      c.Short(10).Short(1).Floats({1, 1, 1.6f, 0, 0, 0, 0, 0, 0}).Floats({0, 70});
                                  })
                                  .End()
                                  .Data();
    const Panel window = LoadBody(simple, 55);
    // A coefficient of 0 must give a resistance of 0 and not be used as a divisor.
    EXPECT_EQ(window.Rsi, 0);
    EXPECT_EQ(window.GlassRatio, 70);
}

TEST_F(PanelStreamTest, FixedLayoutVersions)
{
    // Version 53, a simple window: the kind byte carries the simple flag.
    RecordBytes b53;
    // 0x8A is 0x80 + 10: the top bit marks a simple structure and the rest is the kind. There are
    // no tags or lengths in these versions, so each field is found by its place alone and the zero
    // filling must have the exact size.
    b53.Byte(0x8A).Floats({1.2f, 1.5f, 1.4f, 0, 0, 0, 0, 0}).Short(0);
    b53.Float(8).Short(77).Float(75).Zeros(30).Float(0.5f);
    const Panel window = LoadBody(b53.Data(), 53);
    EXPECT_EQ(window.Type.GetType(), 10);
    EXPECT_EQ(window.simple, 1);
    EXPECT_EQ(window.k, 1.4f);
    EXPECT_FLOAT_EQ(window.Rsi, 0.13f);
    EXPECT_EQ(window.GlassRatio, 75);
    EXPECT_EQ(window.Delay, 0.5f);

    // Version 54, a layered wall with one version-52 layer.
    RecordBytes layer;
    QByteArray name = CodePage::Encode(CodePage::Id::Windows1250, QStringLiteral("Kő"));
    // Names in the old layers take a fixed 32 bytes filled up with zeros. The text is encoded
    // first, because the width counts bytes and not characters.
    name.resize(32, '\0');
    // The 0x80 in the short after the name is expected to come back as layer flag 1.
    layer.Raw(name).Short(0x80).Float(20).Floats({2400, 1.5f, 0, 0.92f, 0, 0, 1, 3}).Zeros(40).Float(50);
    layer.Float(0.1f).Byte(0).Float(0);
    RecordBytes b54;
    b54.Byte(0).Floats({0, 0, 0.9f, 480, 0.1f, 400, 0, 0}).Short(1);
    b54.Floats({0, -2, 20, 24, 8, 90, 50, 5, 0, 180}).Float(9).Short(1).Raw(layer.Data());
    const Panel wall = LoadBody(b54.Data(), 54);
    EXPECT_EQ(wall.Type.GetType(), 0);
    EXPECT_EQ(wall.simple, 0);
    EXPECT_EQ(wall.OutSideTemp, -2);
    EXPECT_FLOAT_EQ(wall.Rse, 0.04f);
    EXPECT_EQ(wall.kModifier, 5);
    EXPECT_EQ(wall.kModifierMode, 1);
    EXPECT_EQ(wall.DiffusionDays, 180);
    EXPECT_EQ(wall.Delay, 9);
    EXPECT_EQ(wall.Ordering, 1);
    // Derived from the heat mass of 400: 400 * 0.88 = 352.
    EXPECT_FLOAT_EQ(wall.HeatCapacity, 352);
    ASSERT_EQ(wall.Layers.size(), 1u);
    EXPECT_EQ(wall.Layers[0].GetName(), QStringLiteral("Kő"));
    EXPECT_EQ(wall.Layers[0].GetFlags(), 1);
    EXPECT_EQ(wall.Layers[0].SteamDiffResNum, 50);
    EXPECT_EQ(wall.Layers[0].ThermalCondFactor, 0.1f);

    // Version 50: no delay, no order, version-50 layers.
    RecordBytes layer50;
    QByteArray n50 = QByteArray("Beton");
    n50.resize(32, '\0');
    // Unlike the layer above, no short follows the name, and the single float after the 40 zeros
    // has no separate mu before it.
    layer50.Raw(n50).Float(15).Floats({2400, 1.55f, 0, 0.88f, 0, 0, 0, 0}).Zeros(40).Float(0).Byte(0).Float(0);
    RecordBytes b50;
    b50.Byte(2).Floats({0, 0, 0, 0, 0, 0, 0, 0}).Short(1).Floats({0, 0, 20, 0, 6, 90, 50, 0, 0, 0});
    b50.Raw(layer50.Data());
    const Panel floor = LoadBody(b50.Data(), 50);
    EXPECT_EQ(floor.Type.GetType(), 2);
    // The coefficient 6 gives 1/6 = 0.167, rounded to 0.17, and the 0 before it gives an Rse of 0.
    EXPECT_FLOAT_EQ(floor.Rsi, 0.17f);
    EXPECT_EQ(floor.Rse, 0);
    ASSERT_EQ(floor.Layers.size(), 1u);
    EXPECT_EQ(floor.Layers[0].ThermalCond, 1.55f);
}

TEST_F(PanelStreamTest, Versions51And52And57)
{
    // A layer of the layer versions 51 (structures 51, 52) and 54 (56, 57).
    const auto layer51 = [] {
        QByteArray name("Fal");
        name.resize(32, '\0');
        return RecordBytes()
            .Raw(name)
            .Short(1)
            .Float(30)
            .Floats({1400, 0.6f, 0, 0.88f, 0, 0, 0, 0})
            .Zeros(40)
            .Float(0.05f)
            .Byte(0)
            .Float(0)
            .Data();
    };
    for (qint16 version : {51, 52}) {
        SCOPED_TRACE(version);
        RecordBytes b;
        b.Byte(0).Floats({0, 0, 0, 0, 0, 0, 0, 0}).Short(1).Floats({0, -2, 20, 23, 8, 90, 50, 0, 0, 90});
        // The delay stands between the ten floats and the layers from version 52 on. Reading it
        // for version 51 too would take the first four bytes of the layer name and shift all that
        // follows.
        if (version == 52)
            b.Float(7);
        b.Raw(layer51());
        const Panel p = LoadBody(b.Data(), version);
        EXPECT_EQ(p.Delay, version == 52 ? 7.0f : 0.0f);
        EXPECT_FLOAT_EQ(p.Rse, 0.04f);
        ASSERT_EQ(p.Layers.size(), 1u);
        EXPECT_EQ(p.Layers[0].Type, mtThick);
        EXPECT_EQ(p.Layers[0].ThermalCondFactor, 0.05f);
        EXPECT_EQ(p.Layers[0].SteamDiffResNum, 0) << "layer version 51 has no mu";
    }

    RecordBytes b57;
    b57.Chunk(5, [](RecordBytes &c) {
        c.Cp1250(QStringLiteral("leírás")).Floats({0.3f, 0}).Short(1).Floats({0, 2, 0, 0, 0, 0, 0, 0, 0}).Float(0.33f);
    });
    b57.Chunk(27, [](RecordBytes &c) {
        c.Cp1250(QStringLiteral("légrés")).Short(mtAir).Short(0).Short(0).Floats({4, 0.18f});
        c.Floats({1, 0.1f, 4, 0.18f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Byte(1);
        // The ventilation values close the layer and are present here, unlike in the record
        // patched by hand above. The 10 in the three floats before them is the SteamRes.
        c.Floats({0, 10, 0}).Floats({1200, 0.08f});
    });
    b57.End();
    const Panel p57 = LoadBody(b57.Data(), 57);
    EXPECT_EQ(p57.Description, QStringLiteral("leírás"));
    EXPECT_EQ(p57.kFromLayersOriginal, 0.33f);
    ASSERT_EQ(p57.Layers.size(), 1u);
    EXPECT_TRUE(p57.Layers[0].Ventilled);
    EXPECT_EQ(p57.Layers[0].SteamRes, 10);
    EXPECT_EQ(p57.Layers[0].VentilledA, 1200);
    EXPECT_EQ(p57.Layers[0].VentilledRs, 0.08f);
}

TEST_F(PanelStreamTest, VersionsOfStringsHeatCapacitiesAndLayers)
{
    Panel p = SamplePanel(0);
    p.HeatMass = 100;
    // Deliberately not the derived value: 50 is stored in chunk 29, so getting 88 (100 * 0.88)
    // after that chunk is dropped proves that it was calculated.
    p.HeatCapacity = 50;
    QByteArray current = Body(p);

    // Version 56 without chunk 29 derives the heat capacities.
    MyMemoryStream withoutCapacities;
    {
        MyMemoryStream in(current);
        ChunkReader reader(in);
        while (reader.Next()) {
            // Besides 29, chunks such as the layers and the texts are left out, since their
            // current form does not match what version 56 expects: its strings are in code page
            // 1250 and its layers are laid out differently.
            if (reader.Tag() == 29 || reader.Tag() == 2 || reader.Tag() == 23 || reader.Tag() == 27
                || reader.Tag() == 5 || reader.Tag() == 9 || reader.Tag() == 13 || reader.Tag() == 10)
                continue;
            StreamWriteShort(withoutCapacities, reader.Tag());
            StreamWriteShort(withoutCapacities, qint16(reader.Length()));
            // After Next the stream stands at the first byte of the content. Copying from the
            // buffer does not move it, so the following Next still skips the chunk correctly.
            withoutCapacities.Write(in.Data().constData() + in.Position(), reader.Length());
        }
        // The loop ends at the closing record without copying it, so a new one has to be written.
        StreamEndRecord(withoutCapacities);
    }
    const Panel v56 = LoadBody(withoutCapacities.Data(), 56);
    EXPECT_FLOAT_EQ(v56.HeatCapacity, 88);

    // Version 58: code page 1250 strings and layers of version 56.
    RecordBytes b58;
    // The letter ő has different bytes in code page 1250 and in UTF-8, so decoding with the wrong
    // one would change the text.
    b58.Chunk(9, [](RecordBytes &c) { c.Cp1250(QStringLiteral("1,2 * 1,5 ő")); });
    b58.Chunk(2, [](RecordBytes &c) {
        c.Cp1250(QStringLiteral("Gipszkarton")).Short(mtThick).Short(0).Short(0);
        c.Floats({1.25f, 900, 0.25f, 0, 0.84f, 0, 0, 8, 0.1f}).Floats({0, 0, 0.4f});
    });
    b58.End();
    const Panel v58 = LoadBody(b58.Data(), 58);
    EXPECT_EQ(v58.SizesList, QStringLiteral("1,2 * 1,5 ő"));
    ASSERT_EQ(v58.Layers.size(), 1u);
    EXPECT_EQ(v58.Layers[0].GetName(), QStringLiteral("Gipszkarton"));
    EXPECT_EQ(v58.Layers[0].SteamSDValue, 0.1f);
    EXPECT_EQ(v58.Layers[0].InitialHumidity2, 0.4f);

    // Version 59: UTF-8, layers of version 57 without the modifier block.
    RecordBytes b59;
    b59.Chunk(2, [](RecordBytes &c) {
        c.Utf8(QStringLiteral("Gipszkarton ő")).Short(mtThick).Short(0).Short(0);
        c.Floats({1.25f, 900, 0.25f, 0, 0.84f, 0, 0, 8, 0.1f}).Floats({0, 0, 0.4f});
    });
    b59.End();
    const Panel v59 = LoadBody(b59.Data(), 59);
    EXPECT_EQ(v59.Layers[0].GetName(), QStringLiteral("Gipszkarton ő"));
}

TEST_F(PanelStreamTest, GlassFactorConversion)
{
    Panel p = SamplePanel(10);
    // The three values are chosen to tell the results apart: the factor is 0.75 and the g value
    // 0.1, so a g value of 0.75 after loading can only have come from the factor.
    p.GlassMode = 0;
    p.GlassFactor = 0.75f;
    p.GlassgValue = 0.1f;
    const QByteArray body = Body(p);
    QByteArray withoutChunk12;
    {
        MyMemoryStream in(body), out;
        ChunkReader reader(in);
        while (reader.Next()) {
            // Chunk 12 holds six bytes in the list of chunks above. Without it the record gives no
            // glass mode, which is the case the conversion deals with.
            if (reader.Tag() == 12)
                continue;
            StreamWriteShort(out, reader.Tag());
            StreamWriteShort(out, qint16(reader.Length()));
            out.Write(in.Data().constData() + in.Position(), reader.Length());
        }
        StreamEndRecord(out);
        withoutChunk12 = out.Data();
    }
    EXPECT_EQ(LoadBody(withoutChunk12, 60).GlassMode, 0);
    // The switch lies outside the panel and the record, so the plain load has to come before it.
    // The same bytes then give mode 0 without it and mode 1 with it.
    SetGlassFactorConversion(true);
    const Panel converted = LoadBody(withoutChunk12, 60);
    EXPECT_EQ(converted.GlassMode, 1);
    EXPECT_EQ(converted.GlassgValue, 0.75f);
}

TEST_F(PanelStreamTest, RefusedVersionsAndDamagedRecords)
{
    // The nearest numbers on both sides of the accepted range of 50 to 60.
    for (qint16 version : {49, 61}) {
        prompts.Messages.clear();
        MyMemoryStream s(Hex("0000"));
        Panel p;
        EXPECT_FALSE(p.Load(s, version));
        // The refusal has to come before any reading: the stream is not moved and exactly one
        // message is shown.
        EXPECT_EQ(s.Position(), 0);
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nem támogatott adatverzió: %1 [Panel]").arg(version));
    }

    Panel sample = SamplePanel(0);
    const QByteArray body = Body(sample);
    QByteArray backwards = body;
    // Bytes 0 and 1 of the record are the tag, 2 and 3 the length with the low byte first. F0 FF
    // is -16 as a signed short, and F0 7F below is 32752, more than the record holds.
    backwards[2] = char(0xf0); // the first chunk's length below 0
    backwards[3] = char(0xff);
    QByteArray past = body;
    past[2] = char(0xf0);
    past[3] = char(0x7f);
    QByteArray truncated = body.left(body.size() - 5);
    // A layer chunk too short for the layer: the layer reads into the next chunk.
    const QByteArray shortLayer = RecordBytes()
                                      .Chunk(2, [](RecordBytes &c) {
                                          c.Utf8(QStringLiteral("a")).Short(mtThick).Short(0).Short(0).Zeros(36).End();
                                      })
                                      .Chunk(3, [](RecordBytes &c) { c.Floats({0, 0, 0, 0, 0}); })
                                      .End()
                                      .Data();
    for (const QByteArray &damaged : {backwards, past, truncated, shortLayer}) {
        MyMemoryStream s(damaged);
        Panel p;
        // The version is accepted in all four cases, so the failure is reported as a read error
        // and not by the return value used for refused versions.
        ExpectReadError([&] { p.Load(s, 60); });
    }
}
