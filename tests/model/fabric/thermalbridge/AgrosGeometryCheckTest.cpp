// The check of a script's geometry that Agros2D makes before meshing, made
// before the script is written.

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "model/fabric/thermalbridge/AgrosScript.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class AgrosGeometryCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SelectEnglishUserInterface()); }
    ScopedProgramState m_programState;
};

// Coordinates are in millimetres with y pointing down. The boundary is an index into the script's
// boundaries, where -1 stands for none; the mark, the last argument, stays 0.
TAgrosEdge Edge(float x0, float y0, float x1, float y1, qint16 boundary = 0)
{
    return TAgrosEdge(TGMFloatPoint{x0, y0}, TGMFloatPoint{x1, y1}, boundary, 0);
}

// A 100 mm square with its outline at boundary 0.
std::vector<TAgrosEdge> Square()
{
    // The four sides run head to tail, so a corner is shared by exactly two of them. Index 2 is
    // the side at y = 100, which the case without a condition picks out.
    return {Edge(0, 0, 100, 0), Edge(100, 0, 100, 100), Edge(100, 100, 0, 100), Edge(0, 100, 0, 0)};
}

} // namespace

TEST_F(AgrosGeometryCheckTest, EachFaultIsNamedWithItsPlace)
{
    // The point (50, 50) lies in the single square and in the left one of the pair, so on its own
    // this list leaves the pair's right area without a label.
    const std::vector<TAgrosLabel> centre{TAgrosLabel(TGMFloatPoint{50, 50}, QStringLiteral("a_0"))};
    // Two squares side by side, the right one from 100 to 200 mm.
    std::vector<TAgrosEdge> two = {Edge(0, 0, 100, 0),   Edge(100, 0, 200, 0),   Edge(200, 0, 200, 100),
                                   Edge(200, 100, 100, 100), Edge(100, 100, 0, 100), Edge(0, 100, 0, 0),
                                   Edge(100, 0, 100, 100, -1)};
    // Works on its own copy of the edges and appends the extra ones after the outline.
    const auto with = [](std::vector<TAgrosEdge> edges, std::initializer_list<TAgrosEdge> more) {
        edges.insert(edges.end(), more);
        return edges;
    };
    std::vector<TAgrosEdge> open = Square();
    // The divider of the pair also carries -1 and passes, because it has an area on both sides; on
    // an outline side the same value is a fault.
    open[2].Boundary = -1;
    const struct {
        const char *What;
        std::vector<TAgrosEdge> Edges;
        std::vector<TAgrosLabel> Labels;
        const char *Says; // empty: the geometry passes
        // The spot as the message gives it, in metres with y negated: (100, 50) mm reads x 0.1000,
        // y -0.0500. For the unlabelled area it is cut to x 0.1, which fits any point of the right
        // square short of x 0.2.
        const char *Place;
    } cases[] = {
        {"a closed, labelled square", Square(), centre, "", ""},
        {"two labelled areas", two,
         {centre[0], TAgrosLabel(TGMFloatPoint{150, 50}, QStringLiteral("b_0"))}, "", ""},
        {"an edge hanging off a corner", with(Square(), {Edge(100, 0, 200, 0)}), centre, "on one edge only",
         "x 0.2000"},
        {"a divider whose ends lie inside the top and bottom edges", with(Square(), {Edge(50, 0, 50, 100, -1)}),
         centre, "lies inside the edge", "x 0.0500"},
        {"an edge across the square", with(Square(), {Edge(-50, 50, 150, 50)}), centre, "cross at",
         "cross at x 0.1000, y -0.0500"},
        {"an edge drawn twice", with(Square(), {Edge(100, 0, 0, 0)}), centre, "drawn twice", "x 0.1000"},
        {"an area without a label", two, centre, "has no material label", "x 0.1"},
        {"a label beside the model", Square(), {TAgrosLabel(TGMFloatPoint{150, 50}, QStringLiteral("a_0"))},
         "lies in no area", "x 0.1500, y -0.0500"},
        {"an outline edge without a condition", open, centre, "has no boundary condition",
         "from x 0.1000, y -0.1000 to x 0.0000, y -0.1000"},
    };
    for (const auto &c : cases) {
        const QString fault = AgrosGeometryFault(c.Edges, c.Labels);
        if (*c.Says == 0) {
            EXPECT_TRUE(fault.isEmpty()) << c.What << ": " << fault.toStdString();
            // A geometry that passes gives no text, so the checks on the wording below would fail
            // for it.
            continue;
        }
        EXPECT_TRUE(fault.startsWith(QStringLiteral("The Agros2D script cannot be written"))) << c.What;
        EXPECT_TRUE(fault.contains(QLatin1String(c.Says))) << c.What << ": " << fault.toStdString();
        EXPECT_TRUE(fault.contains(QLatin1String(c.Place))) << c.What << ": " << fault.toStdString();
    }
}

TEST_F(AgrosGeometryCheckTest, AGridScriptWithAnUnlabelledAreaIsNotWritten)
{
    TAgrosScript script;
    script.Materials = {TAgrosMaterial(QStringLiteral("a"), 1.0f)};
    script.Boundaries = {TAgrosBoundary(QStringLiteral("kint"), -15, 25, GMBorderKind::Outside),
                         TAgrosBoundary(QStringLiteral("bent"), 20, 8, GMBorderKind::Inside)};
    script.Edges = {Edge(0, 0, 100, 0, 0), Edge(100, 0, 100, 100, 1), Edge(100, 100, 0, 100, 1),
                    Edge(0, 100, 0, 0, 0)};
    script.Labels = {TAgrosLabel(TGMFloatPoint{50, 50}, QStringLiteral("a_0"))};
    // With the label in place the same script is written, which pins the later refusal on the
    // missing label alone.
    EXPECT_FALSE(script.Bytes().isEmpty());
    script.Labels.clear();
    try {
        (void)script.Bytes();
        ADD_FAILURE() << "a script Agros2D refuses was written";
    } catch (const Exception &e) {
        // Other refusals throw Exception too, so the wording is what tells this one apart.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("has no material label"))) << e.Message().toStdString();
    }
}
