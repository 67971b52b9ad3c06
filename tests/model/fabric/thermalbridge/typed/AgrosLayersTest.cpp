/*
 * Checks typed thermal bridge layers and panels against values worked out by hand: defaults,
 * thickness and U, boundary indexes by side code, and the texts and list cells of a layer. LayerOf
 * supplies the layers; the table test places them in a panel, while the last test formats them
 * directly. The fixture's ScopedProgramState is created anew for every test, before its body runs.
 */
#include "model/fabric/thermalbridge/typed/AgrosLayers.h"

#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class AgrosLayersTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

TAgrosLayer LayerOf(float thickness, float conductivity, const char *name = "L")
{
    TAgrosLayer layer(QString::fromUtf8(name), conductivity, AgrosRGB(0, 0, 255));
    layer.Thickness = thickness;
    return layer;
}

} // namespace

TEST_F(AgrosLayersTest, DefaultsAndNamedLayer)
{
    const TAgrosLayer plain;
    EXPECT_TRUE(plain.Name.isEmpty());
    EXPECT_EQ(plain.Thickness, 0);
    EXPECT_EQ(plain.Color, 0x0000ffu) << "red as a window-system RGB value";
    const TAgrosLayer frame(QStringLiteral("Frame"), 0.14f, AgrosRGB(128, 128, 0));
    EXPECT_EQ(frame.ThermalCond, 0.14f);
    EXPECT_EQ(frame.Thickness, 0);
    EXPECT_EQ(frame.Offset, 0);
    // Red sits in the lowest byte and green in the next, so 128, 128, 0 packs to 0x80 + 0x8000 =
    // 0x008080.
    EXPECT_EQ(frame.Color, 0x008080u);
    const TAgrosPanel panel;
    EXPECT_EQ(panel.Options.Separator, QStringLiteral(","));
    EXPECT_EQ(panel.LayerCount(), 0);
}

TEST_F(AgrosLayersTest, ThicknessAndU)
{
    // Thickness is in centimetres, conductivity in W/mK. For one layer the resistance is 1/8 +
    // 0.30/0.5 + 1/24 = 0.76667, so U is 1.30435. An alpha or conductivity of 0 adds no
    // resistance, and a total of 0 gives U = 0. The 5 cm layer with conductivity 0 still counts
    // towards the thickness of 35.
    struct Case {
        const char *What;
        float Inside, Outside;
        std::vector<TAgrosLayer> Layers;
        std::vector<TAgrosLayer> EndLayers;
        float Thickness, EndThickness, U;
    } cases[] = {
        {"no layers, no alphas", 0, 0, {}, {}, 0, 0, 0},
        {"conductivity 0 adds nothing", 0, 0, {LayerOf(30, 0)}, {}, 30, 0, 0},
        {"one layer", 8, 24, {LayerOf(30, 0.5f)}, {}, 30, 0, 1.30435f},
        {"end layers do not count", 8, 24, {LayerOf(30, 0.5f), LayerOf(5, 0)}, {LayerOf(12, 0.04f)}, 35, 12,
         1.30435f},
        {"inside alpha only", 8, 0, {LayerOf(10, 0.1f)}, {}, 10, 0, 1 / 1.125f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TAgrosPanel panel;
        panel.InsideAlpha = c.Inside;
        panel.OutsideAlpha = c.Outside;
        panel.Layers = c.Layers;
        panel.EndLayers = c.EndLayers;
        EXPECT_FLOAT_EQ(panel.GetThickness(), c.Thickness);
        EXPECT_FLOAT_EQ(panel.GetEndThickness(), c.EndThickness);
        EXPECT_NEAR(panel.GetU(), c.U, 1e-4);
    }
}

TEST_F(AgrosLayersTest, BoundaryBySideCode)
{
    TAgrosPanel panel;
    panel.SetBoundary(0, 3);
    panel.SetBoundary(1, 5);
    panel.SetBoundary(2, 9); // no side of its own
    EXPECT_EQ(panel.OutsideBoundary, 3);
    EXPECT_EQ(panel.InsideBoundary, 5);
    // Side 2 reads as 0 even after 9 was passed for it, while the codes 3 and -1 give -1.
    const std::pair<int, qint16> expected[] = {{0, 3}, {1, 5}, {2, 0}, {3, -1}, {-1, -1}};
    for (const auto &[side, boundary] : expected)
        EXPECT_EQ(panel.GetBoundary(side), boundary) << side;

    TAgrosPanel copy;
    copy = panel;
    EXPECT_EQ(copy.GetBoundary(0), 3) << "copying takes the boundary indexes too";
}

TEST_F(AgrosLayersTest, DescriptionAndListCells)
{
    // The numbers with the user's decimal separator.
    const auto local = [](const char *text) {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
    };
    TAgrosLayer eps = LayerOf(12, 0.04f, "EPS");
    EXPECT_EQ(eps.GetDescription(), local("12 cm (0.04 W/mK) EPS"));
    TAgrosLayer odd = LayerOf(2.54f, 0.035f, "Fa");
    EXPECT_EQ(odd.GetDescription(), local("2.54 cm (0.035 W/mK) Fa"));
    TAgrosLayer precise = LayerOf(1.234567f, 2, "X");
    EXPECT_TRUE(precise.GetDescription().startsWith(local("1.2346 cm")))
        << "5 significant digits";

    TListHeaderFormat layout;
    // Columns are addressed by position, not by id: position 3 holds id 3, but position 4 holds id
    // 2. The first visible column fills the caption and the others the subitems, so five columns
    // less the hidden one leave three subitems.
    for (qint16 id : {4, 0, 1, 3, 2})
        layout.AddColumn(id);
    layout.Columns[3].ShowZero = false; // the offset column hides zeros
    layout.Columns[4].Visible = false;  // the conductivity column is hidden
    eps.Offset = 0;
    TListItem row;
    eps.FillListItem(row, layout);
    EXPECT_EQ(row.Caption, QString(4, QChar(0x2014))) << "the colour cell comes first here";
    ASSERT_EQ(row.SubItems.size(), 3);
    EXPECT_EQ(row.SubItems[0], QStringLiteral("EPS"));
    EXPECT_EQ(row.SubItems[1], QStringLiteral("12"));
    EXPECT_EQ(row.SubItems[2], QStringLiteral("-"));
}
