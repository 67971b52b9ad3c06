#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include "core/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class AgrosGeometryTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

TAgrosLayer GeoLayer(const char *name, float t, float l, float offset = 0)
{
    TAgrosLayer layer(QString::fromUtf8(name), l, AgrosRGB(9, 9, 9));
    layer.Thickness = t;
    layer.Offset = offset;
    return layer;
}

// A wall of 30 cm brick and 10 cm EPS, a 20 cm concrete slab closed by 5 cm
// of EPS at its end.
TAgrosModel GeoWallSlab()
{
    TAgrosModel m;
    m.Type = TAgrosModel::WallSlab;
    m.Panels[0].Layers = {GeoLayer("Tégla", 30, 0.5f), GeoLayer("EPS", 10, 0.04f)};
    m.Panels[1].Layers = {GeoLayer("Beton", 20, 1.55f)};
    m.Panels[1].EndLayers = {GeoLayer("EPS", 5, 0.04f)};
    return m;
}

struct GeoRect {
    int Panel;
    float X0, Y0, X1, Y1;
    const char *Name;
    std::array<qint16, 4> Sides;
};

void ExpectRects(const TAgrosModel &model, const std::vector<GeoRect> &expected)
{
    const std::vector<TAgrosLayerRect> rects = model.LayOut();
    ASSERT_EQ(rects.size(), expected.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        const TAgrosLayerRect &r = rects[i];
        const GeoRect &e = expected[i];
        EXPECT_EQ(r.Panel, e.Panel);
        EXPECT_FLOAT_EQ(r.X0, e.X0);
        EXPECT_FLOAT_EQ(r.Y0, e.Y0);
        EXPECT_FLOAT_EQ(r.X1, e.X1);
        EXPECT_FLOAT_EQ(r.Y1, e.Y1);
        EXPECT_EQ(r.Layer.Name, QString::fromUtf8(e.Name));
        EXPECT_EQ(r.Sides, e.Sides);
    }
}

constexpr std::array<qint16, 4> SlabSides{0, 0, 2, 1};
constexpr std::array<qint16, 4> WallDownSides{0, 0, 1, 2};

} // namespace

TEST_F(AgrosGeometryTest, WallAndSlabByHand)
{
    // The slab lies on top from the outer face: its end layer, then the
    // concrete over the wall's 40 cm and its free 100 cm; the wall hangs
    // below it over its free 120 cm (three times its thickness).
    ExpectRects(GeoWallSlab(), {
                                   {1, 0, 0, 50, 200, "EPS", SlabSides},
                                   {1, 50, 0, 1450, 200, "Beton", SlabSides},
                                   {0, 0, 200, 300, 1400, "Tégla", WallDownSides},
                                   {0, 300, 200, 400, 1400, "EPS", WallDownSides},
                               });

    // A floor finish shifted back by 40 cm lies on the slab; the shifts of
    // the panels count from the smaller one.
    TAgrosModel finish = GeoWallSlab();
    finish.Panels[1].Layers = {GeoLayer("Parketta", 2, 0.13f, 40), GeoLayer("Beton", 20, 1.55f)};
    finish.Panels[1].EndLayers.clear();
    finish.Panels[0].Offset = 3;
    finish.Panels[1].Offset = 3;
    ExpectRects(finish, {
                            {1, 400, 0, 1400, 20, "Parketta", SlabSides},
                            {1, 0, 20, 1400, 220, "Beton", SlabSides},
                            {0, 0, 220, 300, 1420, "Tégla", WallDownSides},
                            {0, 300, 220, 400, 1420, "EPS", WallDownSides},
                        });
}

TEST_F(AgrosGeometryTest, WindowFrameAndInsulation)
{
    TAgrosModel m;
    m.Type = TAgrosModel::Window;
    m.Panels[0].Layers = {GeoLayer("Tégla", 38, 0.5f)};
    m.FrameThickness = 7;
    m.FrameU = 1.5f;
    m.FramePosition = 10;
    m.IsolationThickness = 4;
    m.IsolationThermalCond = 0.04f;
    m.IsolationPos = 1;
    const std::array<qint16, 4> wall{1, 0, 2, 1};
    ExpectRects(m, {
                       {0, 500, 0, 1640, 380, "Tégla", wall},
                       {1, 0, 100, 500, 170, "Frame", {2, 0, 1, 1}},
                       {1, 460, 0, 500, 100, "Isolation", {0, 0, 1, 1}},
                       {1, 460, 170, 500, 380, "Isolation", {1, 1, 1, 1}},
                   });
    const std::vector<TAgrosLayerRect> rects = m.LayOut();
    EXPECT_FLOAT_EQ(rects[1].Layer.ThermalCond, m.GetFrameConductivity());
    EXPECT_EQ(rects[1].Layer.Color, AgrosRGB(128, 128, 0));
    EXPECT_FLOAT_EQ(rects[2].Layer.ThermalCond, 0.04f);

    TAgrosModel inside = m;
    inside.IsolationPos = 2;
    inside.FramePosition = 31; // no room between the frame and the inner face
    EXPECT_EQ(inside.LayOut().size(), 2u);
    TAgrosModel noFrame = m;
    noFrame.FrameThickness = 0;
    EXPECT_EQ(noFrame.LayOut().size(), 1u) << "only the wall";
}

TEST_F(AgrosGeometryTest, ExtraParametersOfTheTypes)
{
    // The balcony slab's width: 100 cm at least, three times its thickness,
    // the option when given, and never beyond 200 cm.
    const struct {
        const char *Option;
        float SlabThickness;
        float Width;
    } balconies[] = {{nullptr, 20, 100}, {"250", 20, 200}, {"150", 20, 150}, {nullptr, 45, 135}, {"0", 80, 200}};
    for (const auto &b : balconies) {
        TAgrosModel m = GeoWallSlab();
        m.Type = TAgrosModel::Balcony;
        m.Panels[2].Layers = {GeoLayer("Beton", b.SlabThickness, 1.55f)};
        if (b.Option)
            m.Panels[2].Options.SetValue(TAgrosPanel::BalkonyWidth, true, QString::fromLatin1(b.Option));
        const std::vector<TAgrosLayerRect> rects = m.LayOut();
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(rects.back().Panel, 2);
        EXPECT_FLOAT_EQ(rects.back().X0, 0);
        EXPECT_FLOAT_EQ(rects.back().X1, 10 * b.Width) << b.SlabThickness;
        EXPECT_FLOAT_EQ(rects.front().X0, 10 * b.Width) << "the wall stands beyond the balcony";
    }

    // A parapet lower than its cap and a pillar narrower than its two end
    // layers lay nothing of their own.
    const auto rectsOfPanel = [](const TAgrosModel &m, int panel) {
        int n = 0;
        for (const TAgrosLayerRect &r : m.LayOut())
            n += r.Panel == panel;
        return n;
    };
    TAgrosModel parapet = GeoWallSlab();
    parapet.Type = TAgrosModel::WallSlabParapet;
    parapet.Panels[2].Layers = {GeoLayer("Tégla", 25, 0.5f)};
    parapet.Panels[2].EndLayers = {GeoLayer("Bádog", 3, 50)};
    EXPECT_EQ(rectsOfPanel(parapet, 2), 0) << "no height";
    parapet.Panels[2].Options.SetValue(TAgrosPanel::AttikaHeight, true, QStringLiteral("2"));
    EXPECT_EQ(rectsOfPanel(parapet, 2), 0) << "lower than its cap";
    parapet.Panels[2].Options.SetValue(TAgrosPanel::AttikaHeight, true, QStringLiteral("60"));
    const std::vector<TAgrosLayerRect> laid = parapet.LayOut();
    ASSERT_EQ(laid.size(), 6u);
    EXPECT_FLOAT_EQ(laid[0].Y1, 30) << "the cap";
    EXPECT_FLOAT_EQ(laid[1].Y0, 30);
    EXPECT_FLOAT_EQ(laid[1].Y1, 600) << "the parapet's own height less its cap";
    EXPECT_FLOAT_EQ(laid[2].Y0, 600) << "the slab below the parapet";

    TAgrosModel pillar = GeoWallSlab();
    pillar.Type = TAgrosModel::Pillar;
    pillar.Panels[1].Options.SetValue(TAgrosPanel::PillarWidth, true, QStringLiteral("8"));
    EXPECT_EQ(rectsOfPanel(pillar, 1), 0) << "narrower than twice its 5 cm end layer";
    pillar.Panels[1].Options.SetValue(TAgrosPanel::PillarWidth, true, QStringLiteral("40"));
    EXPECT_EQ(rectsOfPanel(pillar, 1), 3) << "end layer, pillar, end layer";
}
