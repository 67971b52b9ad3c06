#include "model/fabric/thermalbridge/reports/GridModelPainter.h"

#include "../LJunction.h"

#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>

namespace {

// A canvas that keeps what is drawn on it: every text has the width of 7
// units a character, every line the height 10.
class RecordingCanvas : public TGridCanvas {
public:
    struct Text {
        int X, Y;
        QString Value;
    };
    std::vector<QRect> Boxes;
    std::vector<QString> BoxCodes;
    std::vector<QPolygon> Hatches;
    std::vector<Text> Texts;
    std::vector<QLine> Lines;
    QColor Colour = Qt::black;

    QColor PenColour() const override { return Colour; }
    void SetPenColour(const QColor &colour) override { Colour = colour; }
    void SetPenWidth(int) override {}
    void SetPenDashed(bool) override {}
    void DrawLine(int x1, int y1, int x2, int y2) override { Lines.emplace_back(x1, y1, x2, y2); }
    void FillHatch(const QPolygon &region, const QString &) override { Hatches.push_back(region); }
    void FillHatchRect(const QRect &box, const QString &code) override
    {
        Boxes.push_back(box);
        BoxCodes.push_back(code);
    }
    int TextWidth(const QString &text) override { return 7 * int(text.size()); }
    int TextHeight() override { return 10; }
    void DrawText(int x, int y, const QString &text) override { Texts.push_back({x, y, text}); }
};

TGridModel Calculated(TGridModel m)
{
    EXPECT_TRUE(m.Calculate());
    return m;
}

// One column and one row of 100 x 50 cm and an area over the whole of it
// for each material given.
TGridModel OneCellModel(const std::vector<std::pair<const char *, const char *>> &materials)
{
    TGridModel m;
    m.xDistances = {100};
    m.yDistances = {50};
    for (const auto &[name, hatch] : materials)
        m.Areas.emplace_back(QString::fromUtf8(name), QString::fromLatin1(hatch), 0.5f,
                             std::vector<TGMPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, m.Points);
    return m;
}

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage Painted(const TGridModel &m, int w, int h, const PaintOptions &options, qint16 selected, int x0 = 10,
               int y0 = 10)
{
    QImage image = White(w, h);
    QPainter painter(&image);
    Paint(painter, m, 1.0, x0, y0, options, selected, 0);
    return image;
}

} // namespace

TEST(GridModelPainterTest, EveryHatchCodeHasItsOwnTile)
{
    QSet<QByteArray> seen;
    for (const QString &code : GridHatchCodes()) {
        const QImage tile = GridHatchTile(code);
        ASSERT_EQ(tile.size(), QSize(8, 8)) << code.toStdString();
        const QByteArray bits(reinterpret_cast<const char *>(tile.constBits()), tile.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << code.toStdString() << " looks like another code";
        seen.insert(bits);
        EXPECT_EQ(GridHatchBrush(code.toUpper()).textureImage(), tile) << "codes match in either case";
    }
    EXPECT_TRUE(GridHatchTile(QStringLiteral("x1")).isNull());
    // A swatch repeats the tile inside its grey frame.
    const QImage swatch = GridHatchSwatch(QStringLiteral("e4"), QSize(20, 12)).toImage();
    const QImage e4 = GridHatchTile(QStringLiteral("e4"));
    EXPECT_EQ(swatch.pixel(10, 5), e4.pixel(10 % 8, 5)) << "the tile from the swatch's corner";
    EXPECT_EQ(swatch.pixel(0, 0), QColor(Qt::gray).rgb());
    EXPECT_EQ(GridHatchSwatch(QStringLiteral("x1"), QSize(20, 12)).toImage().pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(GridHatchBrush(QString()).style(), Qt::NoBrush);
}

TEST(GridModelPainterTest, AreasFilledWithTheirTiles)
{
    TGridModel m = LJunctionModel();
    m.Areas[1].pict = QStringLiteral("nope"); // a code without a picture draws nothing
    m = Calculated(m);
    const QImage image = Painted(m, 600, 600, {}, 0);
    const QImage tile = GridHatchTile(QStringLiteral("b1"));
    // The tile repeats from the canvas origin; a block well inside the wall.
    for (int y = 200; y < 208; ++y)
        for (int x = 104; x < 112; ++x)
            ASSERT_EQ(image.pixel(x, y), tile.pixel(x % 8, y % 8)) << x << "," << y;
    EXPECT_EQ(image.pixel(420, 400), qRgb(255, 255, 255)) << "the slab's code has no picture";
    EXPECT_EQ(image.pixel(420, 100), qRgb(255, 255, 255)) << "outside every area";
}

TEST(GridModelPainterTest, OptionsDrawWhereTheyShould)
{
    TGridModel m = LJunctionModel();
    m.xDistances.push_back(10); // a column line at 600 mm without a point
    m = Calculated(m);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    // The slab's outline: a red cross at its corner (300, 200) mm, drawn at
    // (340, 240) with the model at (40, 40).
    const QImage outline = Painted(m, 700, 700, {PaintOptionsValues::AreaOutline}, 1, 40, 40);
    for (const QPoint d : {QPoint(-2, -2), QPoint(2, 2), QPoint(2, -2), QPoint(-2, 2), QPoint(3, 3)})
        EXPECT_EQ(outline.pixel(QPoint(340, 240) + d), red) << d.x() << "," << d.y();
    EXPECT_NE(outline.pixel(440, 240), red) << "between the corners the outline keeps the pen colour";
    EXPECT_EQ(outline.pixel(440, 240), black);

    // The column ruler: line 1 (300 mm) down to the model's top, the line
    // at 600 mm without a point down to the bottom of the grid (500 mm),
    // and the bar of the selected column 0 at a quarter of y0.
    const QImage ruler = Painted(m, 700, 700, {PaintOptionsValues::ColumnRuler}, 0, 40, 40);
    EXPECT_EQ(ruler.pixel(340, 5), black);
    EXPECT_EQ(ruler.pixel(340, 39), black);
    EXPECT_EQ(ruler.pixel(640, 539), black);
    EXPECT_EQ(ruler.pixel(640, 545), qRgb(255, 255, 255));
    EXPECT_EQ(ruler.pixel(190, 10), black) << "the selected column's bar";
    EXPECT_EQ(ruler.pixel(190, 20), qRgb(255, 255, 255));

    // Nothing extra for a U section option without a valid index.
    const QImage plain = Painted(m, 700, 700, {}, 0, 40, 40);
    EXPECT_EQ(Painted(m, 700, 700, {PaintOptionsValues::SelectedUSection}, -1, 40, 40), plain);
    EXPECT_EQ(Painted(m, 700, 700, {PaintOptionsValues::USection, PaintOptionsValues::AreaOutline}, 7, 40, 40), plain);
    EXPECT_NE(Painted(m, 700, 700, {PaintOptionsValues::SelectedUSection}, 0, 40, 40), plain);
}

TEST(GridModelPainterTest, LegendEntriesAndTheirRows)
{
    // Left and right-aligned entries: the box 1.5 size wide from x, or
    // ending at x; the text 2 size beside it.
    struct Case {
        bool right;
        QRect box;
        int textX;
    };
    const TGMArea area = OneCellModel({{"Tégla", "b2"}}).Areas[0];
    const int width = 7 * int(QStringLiteral("Tégla, 0.5 W/mK").size());
    for (const Case &c : {Case{false, QRect(200, 20, 15, 15), 220}, Case{true, QRect(185, 20, 15, 15), 180 - width}}) {
        RecordingCanvas canvas;
        DrawLegendEntry(canvas, area, 200, 20, 10, c.right);
        ASSERT_EQ(canvas.Boxes.size(), 1u);
        EXPECT_EQ(canvas.Boxes[0], c.box) << c.right;
        EXPECT_EQ(canvas.BoxCodes[0], QStringLiteral("b2"));
        ASSERT_EQ(canvas.Texts.size(), 1u);
        EXPECT_EQ(canvas.Texts[0].Value, QStringLiteral("Tégla, 0.5 W/mK"));
        EXPECT_EQ(canvas.Texts[0].X, c.textX) << c.right;
        EXPECT_EQ(canvas.Texts[0].Y, 20);
    }

    // Five areas, two of them repeating an earlier material: three rows,
    // alternating left and right, one text row each; five rows reserved.
    const TGridModel five = OneCellModel({{"A", "b1"}, {"B", "c1"}, {"A", "b1"}, {"A", "c1"}, {"B", "c1"}});
    EXPECT_EQ(DistinctMaterialCount(five), 3);
    RecordingCanvas canvas;
    // 1000 x 500 mm into 500 x 400: the height left for the model is 350,
    // the width gives the scale 0.5.
    EXPECT_EQ(PaintFitted(canvas, five, QRect(30, 40, 500, 400)), 50 + 250);
    ASSERT_EQ(canvas.Texts.size(), 3u);
    EXPECT_EQ(canvas.Hatches.size(), 5u);
    const int top = 40 + 250 + 10;
    EXPECT_EQ(canvas.Texts[0].Y, top);
    EXPECT_EQ(canvas.Texts[1].Y, top + 10);
    EXPECT_EQ(canvas.Texts[2].Y, top + 20);
    EXPECT_LT(canvas.Texts[0].X, canvas.Texts[1].X) << "the second entry stands at the right";
    EXPECT_EQ(canvas.Boxes[1].right(), 30 + 500 - 1) << "the right column ends at the rect's right edge";
    EXPECT_EQ(canvas.Texts[2].Value, QStringLiteral("A, 0.5 W/mK"));
    EXPECT_EQ(canvas.BoxCodes[2], QStringLiteral("c1"));

    RecordingCanvas none;
    EXPECT_EQ(PaintFitted(none, OneCellModel({}), QRect(0, 0, 500, 400)), 250) << "no legend rows reserved";
    EXPECT_TRUE(none.Texts.empty());
}

TEST(GridModelPainterTest, FittedHeights)
{
    TGridModel broken = OneCellModel({{"A", "b1"}});
    broken.Areas[0].points = {0, 1, 17};
    struct Case {
        const char *what;
        TGridModel model;
        int width, maxHeight, height;
    };
    const std::vector<Case> cases = {
        {"one material", OneCellModel({{"A", "b1"}}), 80, 135, 52},
        {"no areas: still two rows", OneCellModel({}), 80, 135, 48},
        {"three materials", OneCellModel({{"A", "b1"}, {"B", "b1"}, {"C", "b1"}, {"A", "b1"}}), 80, 135, 60},
        {"at most the maximum", OneCellModel({{"A", "b1"}}), 300, 135, 135},
        {"a model that does not calculate", broken, 80, 135, 115},
        {"an empty model", TGridModel(), 80, 135, 115},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFittedHeight(c.model, c.width, 115, c.maxHeight), c.height) << c.what;
    RecordingCanvas canvas;
    EXPECT_EQ(PaintFitted(canvas, broken, QRect(0, 0, 100, 100)), 0);
    EXPECT_TRUE(canvas.Hatches.empty());
}

TEST(GridModelPainterTest, AreaAtFindsTheFirstAreaUnderThePixel)
{
    TGridModel m = Calculated(LJunctionModel());
    struct Case {
        int x, y;
        qint16 area;
    };
    for (const Case &c : {Case{160, 260, 0}, Case{410, 360, 1}, Case{410, 110, -1}, Case{5, 5, -1}})
        EXPECT_EQ(AreaAt(m, 1.0, 10, 10, c.x, c.y), c.area) << c.x << "," << c.y;
    // At scale 0.5 the slab's middle moves to (210, 185).
    EXPECT_EQ(AreaAt(m, 0.5, 10, 10, 210, 185), 1);
    // An area over another: the first in the list wins.
    m.Areas.insert(m.Areas.begin(), m.Areas[1]);
    EXPECT_EQ(AreaAt(m, 1.0, 10, 10, 410, 360), 0);
    m.Areas[0].Coordinates.resize(2);
    EXPECT_EQ(AreaAt(m, 1.0, 10, 10, 410, 360), 2) << "an area below three corners has no region";
}

TEST(GridModelPainterTest, DrawnPointsInRed)
{
    ScopedProgramState state;
    const TGridModel m = Calculated(LJunctionModel());
    DrawnGridPoints() = {TGMPoint(0, 0), TGMPoint(1, 0)};
    const QImage image = Painted(m, 600, 600, {PaintOptionsValues::DrawnPoints}, 0);
    DrawnGridPoints().clear();
    EXPECT_EQ(image.pixel(12, 12), qRgb(255, 0, 0)) << "the cross of the first point";
    EXPECT_EQ(image.pixel(160, 10), qRgb(255, 0, 0)) << "the line to the second";
    EXPECT_EQ(image.pixel(308, 12), qRgb(255, 0, 0));
}
