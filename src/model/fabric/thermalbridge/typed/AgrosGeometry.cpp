// The layout of a typed model: each junction type lays the layers of its
// panels as rectangles around the junction, starting at (0, 0).

#include "AgrosModel.h"

#include <algorithm>

namespace {

// What a side of a rectangle faces, in the codes TAgrosPanel::GetBoundary takes: 0 outside, 1
// inside, 2 adiabatic. A set of four goes left, top, right, bottom, in step with x0, y0, x1, y1,
// with y growing downwards. {O, O, A, I} is thus outside on the left and top, cut off on the right
// and inside below.
enum AgrosSide : qint16 { O = 0, I = 1, A = 2 };

using AgrosSides = std::array<qint16, 4>;

// The free length of a panel beyond the junction, cm.
float AgrosFreeLength(const TAgrosPanel &panel)
{
    // A 20 cm panel gets the minimum of 100 cm, a 50 cm panel gets 150 cm.
    return std::max(100.0f, 3 * panel.GetThickness());
}

// A panel's thickness in its leading layers shifted outwards, and in the
// layers in line after them, cm.
struct AgrosOffsetSplit {
    float Shifted = 0;
    float InLine = 0;
};
// The leading run ends at the first layer without a positive offset. A shifted layer after that
// point counts in neither sum, so the two together can be less than GetThickness().
AgrosOffsetSplit SplitByOffset(const TAgrosPanel &panel)
{
    AgrosOffsetSplit split;
    size_t i = 0;
    for (; i < panel.Layers.size() && panel.Layers[i].Offset > 0; ++i)
        split.Shifted += panel.Layers[i].Thickness;
    for (; i < panel.Layers.size(); ++i)
        if (!(panel.Layers[i].Offset > 0))
            split.InLine += panel.Layers[i].Thickness;
    return split;
}

// Works as a pen: x0 and y0 are shared by the Draw methods, and y0 carries the level reached from
// one element to the next, so the order of calls in Run decides the geometry. Panel data is in cm
// and the rectangles are in mm, hence the factor 10 throughout. The model is held by reference and
// must outlive the layout.
class TAgrosLayout {
public:
    explicit TAgrosLayout(const TAgrosModel &model) : m_model(model) {}

    std::vector<TAgrosLayerRect> Run();

private:
    const TAgrosPanel &P(int i) const { return m_model.Panels[size_t(i)]; }
    float Off(int i) const { return P(i).Offset; }
    float Thick(int i) const { return P(i).GetThickness(); }

    void Add(int panel, float x0, float y0, float x1, float y1, const TAgrosLayer &layer, const AgrosSides &sides)
    {
        m_rects.push_back(TAgrosLayerRect{panel, x0, y0, x1, y1, layer, sides});
    }

    void DrawHorizontalPanel(int p, float extra, const AgrosSides &sides);
    void DrawPanelDown(int p, float extra, const AgrosSides &sides);
    void DrawPanelUp(int p, float extra, const AgrosSides &sides);
    void DrawParapet(int p, const AgrosSides &sides);
    void DrawBalconySlab(int p, float width, const AgrosSides &sides);
    void DrawPillar(int p, const AgrosSides &sides);
    void DrawOuterCorner(int p);
    void DrawInnerCorner(int p);
    void DrawWindowFrame(float wallThickness);
    // End layers stacked downwards from y0 over the panel's width; y0 moves
    // below them.
    void StackEndLayers(int p, float x, bool reverse, const AgrosSides &sides);
    float BalconyWidth() const;

    const TAgrosModel &m_model;
    float x0 = 0;
    float y0 = 0;
    std::vector<TAgrosLayerRect> m_rects;
};

void TAgrosLayout::StackEndLayers(int p, float x, bool reverse, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    // The negated comparison skips a NaN thickness as well as zero; the same form is used for the
    // other guards here.
    if (!(panel.GetEndThickness() > 0))
        return;
    const float width = 10 * panel.GetThickness();
    const auto lay = [&](const TAgrosLayer &layer) {
        Add(p, x, y0, x + width, y0 + 10 * layer.Thickness, layer, sides);
        y0 += 10 * layer.Thickness;
    };
    if (reverse)
        std::for_each(panel.EndLayers.rbegin(), panel.EndLayers.rend(), lay);
    else
        std::for_each(panel.EndLayers.begin(), panel.EndLayers.end(), lay);
}

// Lays the layers from top to bottom, each running right to a common end. On return x0 is back at
// its entry value and y0 is at the underside of the layers in line, ready for the element below. A
// panel without thickness leaves both untouched.
void TAgrosLayout::DrawHorizontalPanel(int p, float extra, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    if (!(panel.GetThickness() > 0))
        return;
    // The leading layers shifted outwards, then those in line.
    const auto [a, c] = SplitByOffset(panel);
    const float entryX = x0;
    const float entryY = y0;
    float advance = a + c;
    // With something already drawn above, the shifted layers go up beside it, so that the layers
    // in line start at the entry level. At y0 = 1000, a 5 cm layer shifted by 30 cm over a 20 cm
    // layer gives 950 to 1000 and 1000 to 1200, and y0 ends at 1200. At y0 = 0 there is no room
    // above, so the same panel takes 0 to 250.
    if (y0 > 0) {
        y0 -= 10 * a;
        advance = c;
    }
    // The end layers stand upright, side by side, and close only the layers in line. Each one
    // pushes x0 to the right, so the panel's own layers start behind them.
    if (panel.GetEndThickness() > 0)
        for (const TAgrosLayer &layer : panel.EndLayers) {
            Add(p, x0, y0 + 10 * a, x0 + 10 * layer.Thickness, y0 + 10 * a + 10 * c, layer, sides);
            x0 += 10 * layer.Thickness;
        }
    // The extra length covers the wall the panel crosses, so that the free length is counted from
    // beyond it.
    const float x1 = x0 + 10 * (extra + AgrosFreeLength(panel));
    float y = y0;
    for (const TAgrosLayer &layer : panel.Layers) {
        Add(p, x0 + 10 * layer.Offset, y, x1, y + 10 * layer.Thickness, layer, sides);
        y += 10 * layer.Thickness;
    }
    x0 = entryX;
    y0 = entryY + 10 * advance;
}

// Lays the layers from left to right, hanging down from y0 below any end layers. A layer's offset
// lowers its top edge. On return x0 is at the panel's right face, while y0 has moved only past the
// end layers, so a caller must set both before drawing anything further.
void TAgrosLayout::DrawPanelDown(int p, float extra, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    if (!(panel.GetThickness() > 0))
        return;
    StackEndLayers(p, x0, false, sides);
    const float y1 = y0 + 10 * (extra + AgrosFreeLength(panel));
    float x = x0;
    for (const TAgrosLayer &layer : panel.Layers) {
        Add(p, x, y0 + 10 * layer.Offset, x + 10 * layer.Thickness, y1, layer, sides);
        x += 10 * layer.Thickness;
    }
    x0 += 10 * panel.GetThickness();
}

// The part above the junction: it starts at y0 and its lower end is the junction end, so a layer's
// offset raises its bottom edge and the end layers come last. On return y0 is below them and x0 is
// unchanged. A 30 cm wall without end layers moves y0 from 0 to 1000.
void TAgrosLayout::DrawPanelUp(int p, float extra, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    if (!(panel.GetThickness() > 0))
        return;
    const float y1 = y0 + 10 * (extra + AgrosFreeLength(panel));
    float x = x0;
    for (const TAgrosLayer &layer : panel.Layers) {
        Add(p, x, y0, x + 10 * layer.Thickness, y1 - 10 * layer.Offset, layer, sides);
        x += 10 * layer.Thickness;
    }
    y0 = y1;
    StackEndLayers(p, x0, false, sides);
}

// The height option includes the end layers on top: a height of 40 cm with 5 cm of end layers
// gives 0 to 50 for those and 50 to 400 for the layers across.
void TAgrosLayout::DrawParapet(int p, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    float h = panel.Options.GetFloat(TAgrosPanel::AttikaHeight, 0);
    const float e = panel.GetEndThickness();
    // Leaving here keeps y0 at 0, and the slab that follows is then laid as if the type had no
    // parapet.
    if (!(panel.GetThickness() > 0) || !(h > 0) || h < e)
        return;
    if (e > 0) {
        StackEndLayers(p, x0, false, sides);
        h -= e;
    }
    float x = x0;
    for (const TAgrosLayer &layer : panel.Layers) {
        Add(p, x, y0, x + 10 * layer.Thickness, y0 + 10 * h, layer, sides);
        x += 10 * layer.Thickness;
    }
    y0 += 10 * h;
}

// The slab fills the strip from x = 0 to the given width, left of the wall and floor slab, which
// Run has moved right by that width. It is drawn last because x0 is not restored after the end
// layers and y0 is not moved below the slab.
void TAgrosLayout::DrawBalconySlab(int p, float width, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    x0 = 0;
    if (!(panel.GetThickness() > 0))
        return;
    const auto [a, c] = SplitByOffset(panel);
    if (y0 > 0)
        y0 -= 10 * a;
    if (panel.GetEndThickness() > 0)
        for (const TAgrosLayer &layer : panel.EndLayers) {
            Add(p, x0, y0 + 10 * a, x0 + 10 * layer.Thickness, y0 + 10 * a + 10 * c, layer, sides);
            x0 += 10 * layer.Thickness;
        }
    const float x1 = 10 * width;
    float y = y0;
    for (const TAgrosLayer &layer : panel.Layers) {
        Add(p, x0 + 10 * layer.Offset, y, x1, y + 10 * layer.Thickness, layer, sides);
        y += 10 * layer.Thickness;
    }
}

// The width option is measured along the wall and includes the end layers on both sides: 30 cm
// with 5 cm of end layers leaves 20 cm of pillar between them. A width too small for both draws
// nothing, and y0 stays where the upper wall ended.
void TAgrosLayout::DrawPillar(int p, const AgrosSides &sides)
{
    const TAgrosPanel &panel = P(p);
    float width = panel.Options.GetFloat(TAgrosPanel::PillarWidth, 0);
    const float e = panel.GetEndThickness();
    if (!(panel.GetThickness() > 0) || !(width > 0) || width < 2 * e)
        return;
    if (e > 0) {
        StackEndLayers(p, x0, false, sides);
        width -= 2 * e;
    }
    float x = x0;
    for (const TAgrosLayer &layer : panel.Layers) {
        Add(p, x, y0, x + 10 * layer.Thickness, y0 + 10 * width, layer, sides);
        x += 10 * layer.Thickness;
    }
    y0 += 10 * width;
    // Reversed, so that the two stacks mirror each other and the first end layer is farthest from
    // the pillar at both ends.
    if (e > 0)
        StackEndLayers(p, x0, true, sides);
}

// Each layer becomes an L of two rectangles, nested inside the one before. With layers of 10 and
// 20 cm the arm is 130 cm: the first layer takes (0, 0) to (1300, 100) and (0, 100) to (100,
// 1300), the second (100, 100) to (1300, 300) and (100, 300) to (300, 1300).
void TAgrosLayout::DrawOuterCorner(int p)
{
    const TAgrosPanel &panel = P(p);
    if (!(panel.GetThickness() > 0))
        return;
    const float arm = AgrosFreeLength(panel) + panel.GetThickness();
    float hx = x0, hy = y0, vx = x0;
    for (const TAgrosLayer &layer : panel.Layers) {
        const float t = 10 * layer.Thickness;
        Add(p, hx, hy, x0 + 10 * arm, hy + t, layer, {O, O, A, I});
        // Moved before the upright rectangle is added, so that it starts below the horizontal one
        // and the two do not overlap in the corner.
        hy += t;
        hx += t;
        Add(p, vx, hy, vx + t, y0 + 10 * arm, layer, {O, O, I, A});
        vx += t;
    }
}

// The same nesting as the outer corner with the layers taken from the last to the first, so the
// room lies at the top and left and the outer face ends up on the far side.
void TAgrosLayout::DrawInnerCorner(int p)
{
    const TAgrosPanel &panel = P(p);
    if (!(panel.GetThickness() > 0))
        return;
    const float arm = AgrosFreeLength(panel) + panel.GetThickness();
    float hx = x0, hy = y0, vx = x0;
    for (auto it = panel.Layers.rbegin(); it != panel.Layers.rend(); ++it) {
        const float t = 10 * it->Thickness;
        Add(p, hx, hy, x0 + 10 * arm, hy + t, *it, {I, I, A, O});
        hy += t;
        hx += t;
        Add(p, vx, hy, vx + t, y0 + 10 * arm, *it, {I, I, O, A});
        vx += t;
    }
}

// The frame fills x from 0 to 500, where the wall begins, and its depth is counted from the wall's
// outer face at y = 0. Its rectangles go under panel 1, which the window type does not use for a
// building element. Without a frame thickness no insulation is drawn either.
void TAgrosLayout::DrawWindowFrame(float wallThickness)
{
    const TAgrosModel &m = m_model;
    if (!(m.FrameThickness > 0))
        return;
    const TAgrosLayer frame(QStringLiteral("Frame"), m.GetFrameConductivity(), AgrosRGB(128, 128, 0));
    Add(1, 0, 10 * m.FramePosition, 500, 10 * (m.FramePosition + m.FrameThickness), frame, {A, O, I, I});
    const float d = m.IsolationThickness;
    if (!(d > 0))
        return;
    const TAgrosLayer isolation(QStringLiteral("Isolation"), m.IsolationThermalCond, AgrosRGB(255, 255, 0));
    // Insulation lines the wall's cut edge in front of the frame for position 0, behind it for 2,
    // and on both sides for 1. With a 40 cm wall and an 8 cm frame at 10 cm, the front piece spans
    // y 0 to 100 and the rear one 180 to 400.
    if (m.FramePosition > 0 && (m.IsolationPos == 0 || m.IsolationPos == 1))
        Add(1, 500 - 10 * d, 0, 500, 10 * m.FramePosition, isolation, {O, O, I, I});
    if (wallThickness - m.FramePosition - m.FrameThickness > 0 && (m.IsolationPos == 2 || m.IsolationPos == 1))
        Add(1, 500 - 10 * d, 10 * (m.FramePosition + m.FrameThickness), 500, 10 * wallThickness, isolation,
            {I, I, I, I});
}

// In cm. The cap applies to the option too: 300 becomes 200, and without an option a 50 cm slab
// gives 150.
float TAgrosLayout::BalconyWidth() const
{
    float w = P(2).Options.GetFloat(TAgrosPanel::BalkonyWidth, 0);
    if (!(w > 0))
        w = std::max(100.0f, 3 * Thick(2));
    return std::min(w, 200.0f);
}

std::vector<TAgrosLayerRect> TAgrosLayout::Run()
{
    x0 = y0 = 0;
    m_rects.clear();
    switch (m_model.Type) {
    case TAgrosModel::WallSlab: {
        // Subtracting the smallest shift puts the leftmost element at x = 0 and keeps the others'
        // distance to it, for negative shifts too. Shifts of 5 and -2 cm give x = 70 and 0.
        const float m = std::min(Off(0), Off(1));
        x0 = 10 * (Off(1) - m);
        DrawHorizontalPanel(1, Thick(0), {O, O, A, I});
        x0 = 10 * (Off(0) - m);
        DrawPanelDown(0, 0, {O, O, I, A});
        break;
    }
    // The parapet comes first so that y0 stands at its foot when the slab is laid, and the wall
    // then hangs from the slab's underside.
    case TAgrosModel::WallSlabParapet: {
        const float m = std::min({Off(0), Off(1), Off(2)});
        x0 = 10 * (Off(2) - m);
        DrawParapet(2, {O, O, O, O});
        x0 = 10 * (Off(1) - m);
        DrawHorizontalPanel(1, Thick(0), {O, O, A, I});
        x0 = 10 * (Off(0) - m);
        DrawPanelDown(0, 0, {O, O, I, A});
        break;
    }
    case TAgrosModel::Balcony: {
        const float w = BalconyWidth();
        const float m = std::min(Off(0), Off(1));
        x0 = 10 * (w + Off(0) - m);
        DrawPanelUp(0, 0, {O, A, I, O});
        x0 = 10 * (w + Off(1) - m);
        // The balcony slab is placed from the level where the floor slab starts, and the next two
        // calls move y0 away from it.
        const float ys = y0;
        DrawHorizontalPanel(1, Thick(0), {O, O, A, I});
        x0 = 10 * (w + Off(0) - m);
        DrawPanelDown(0, 0, {O, O, I, A});
        y0 = ys + 10 * Off(2);
        DrawBalconySlab(2, w, {A, O, O, O});
        break;
    }
    case TAgrosModel::OuterCorner:
        DrawOuterCorner(0);
        break;
    case TAgrosModel::InnerCorner:
        DrawInnerCorner(0);
        break;
    case TAgrosModel::WallInternalSlab: {
        const float m = std::min(Off(0), Off(1));
        x0 = 10 * (Off(0) - m);
        DrawPanelUp(0, 0, {O, A, I, O});
        x0 = 10 * (Off(1) - m);
        DrawHorizontalPanel(1, Thick(0), {O, O, A, I});
        x0 = 10 * (Off(0) - m);
        DrawPanelDown(0, 0, {O, O, I, A});
        break;
    }
    case TAgrosModel::InternalWall:
    case TAgrosModel::SlabInternalWall: {
        const float m = std::min(Off(0), Off(1));
        x0 = 10 * (Off(0) - m);
        DrawPanelUp(0, 0, {O, A, I, O});
        // Half the internal wall's thickness, as 10 mm per cm over 2, centres it on the level
        // where the upper wall ends. For 20 cm, y0 goes from 1000 to 900, the drawing takes it to
        // 1100, and the second step returns it to 1000, so the outer wall runs on without a gap.
        y0 -= 5 * Thick(1);
        // The internal wall starts at the wall's inner face: with no shift
        // it meets the face and does not run into the wall.
        x0 = 10 * (Off(1) - m) + 10 * Thick(0);
        DrawHorizontalPanel(1, 0, {O, I, A, I});
        y0 -= 5 * Thick(1);
        x0 = 10 * (Off(0) - m);
        DrawPanelDown(0, 0, {O, O, I, A});
        break;
    }
    case TAgrosModel::Pillar: {
        const float m = std::min(Off(0), Off(1));
        x0 = 10 * (Off(0) - m);
        DrawPanelUp(0, 0, {O, A, I, O});
        x0 = 10 * (Off(1) - m);
        DrawPillar(1, {O, O, I, O});
        x0 = 10 * (Off(0) - m);
        DrawPanelDown(0, 0, {O, O, I, A});
        break;
    }
    // The wall is seen in section lying flat, outer face up, and needs y0 = 0 so that its depth
    // matches the frame's.
    case TAgrosModel::Window:
        x0 = 500;
        y0 = 0;
        DrawHorizontalPanel(0, 0, {I, O, A, I});
        x0 = 0;
        y0 = 0;
        DrawWindowFrame(Thick(0));
        break;
    default:
        break;
    }
    // The explicit move is needed because a returned member would otherwise be copied. Run clears
    // the list at its start, so the emptied member does no harm.
    return std::move(m_rects);
}

} // namespace

std::vector<TAgrosLayerRect> TAgrosModel::LayOut() const
{
    return TAgrosLayout(*this).Run();
}
