/*
 * Checks the in-memory editing of a Panel: validation codes, the layer list, surface resistances
 * by kind, the texts of the list cells, glazing values, used sizes and the dialog hook. Helpers
 * turn a Panel into short strings, so one comparison covers order, numbering and formatting
 * together. Cells are chosen by column code and depend on the kind, on whether the structure is
 * simple and on the stored results, so many steps change one field and read the same cell again.
 * State carries over between steps inside a test, and their order therefore matters.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "reports/columns/ColumnFormat.h"

namespace {

class PanelEditingTest : public FabricTest {};

// The default thickness of 10 is what later adds up to a total of 40 for four layers. The type is
// set explicitly because the validation and thickness tests need a layer that has a thickness.
Layer Named(const char *name, float thickness = 10)
{
    Layer layer;
    layer.Type = mtThick;
    layer.SetName(QString::fromUtf8(name));
    layer.Thickness = thickness;
    return layer;
}

// Joins the stored number with the name, as in "2:b", so an expectation fails both when the order
// is wrong and when a layer kept its old number.
QStringList Names(const Panel &p)
{
    QStringList names;
    for (const Layer &layer : p.Layers)
        names.append(QStringLiteral("%1:%2").arg(layer.Number).arg(layer.GetName()));
    return names;
}

// Only the ID is filled in, so the text under test is selected by the column code alone.
QString Cell(const Panel &p, qint16 code)
{
    TListHeaderFormatCol column;
    column.ID = code;
    return p.GetColumnText(column);
}

} // namespace

// Each row repairs the fault reported by the row before and leaves the later ones in, so the codes
// prove the order of the checks. The row with Rse 1.01 and Rsi 2 gives 5 and not 6, for example.
// The rows also fix limits: a humidity of 99 outside and a resistance of exactly 1 pass.
TEST_F(PanelEditingTest, ValidationRanksTheFirstFault)
{
    struct Case {
        float out, in;
        bool layers;
        float thickness, rse, rsi;
        int code;
    };
    const Case cases[] = {
        {100, 100, false, 0, 2, 2, 1}, {99, 100, false, 0, 2, 2, 2}, {90, 50, false, 0, 2, 2, 3},
        {90, 50, true, 0, 2, 2, 4},    {90, 50, true, 5, 1.01f, 2, 5}, {90, 50, true, 5, 1, 1.5f, 6},
        {90, 50, true, 5, 1, 1, 0},
    };
    for (const Case &c : cases) {
        Panel p;
        p.OutSideRelHum = c.out;
        p.InSideRelHum = c.in;
        // The thickness under test goes to the second layer while the first keeps 10, so a check
        // that looked only at the first layer would miss the zero.
        if (c.layers)
            p.Layers = {Named("a"), Named("b", c.thickness)};
        p.Rse = c.rse;
        p.Rsi = c.rsi;
        EXPECT_EQ(p.Validate(), c.code);
    }
}

TEST_F(PanelEditingTest, LayerListOperationsRenumber)
{
    Panel p;
    p.InsertLayer(0, Named("a"));
    p.InsertLayer(1, Named("c")); // at the count: appended
    p.InsertLayer(1, Named("b"));
    // Positions outside the list, above or below, append instead of failing: 99 puts "d" fourth
    // and -1 puts "e" fifth.
    p.InsertLayer(99, Named("d"));
    p.InsertLayer(-1, Named("e"));
    EXPECT_EQ(Names(p), (QStringList{"1:a", "2:b", "3:c", "4:d", "5:e"}));

    p.SwapLayers(0, 3);
    EXPECT_EQ(Names(p), (QStringList{"1:d", "2:b", "3:c", "4:a", "5:e"}));
    // Swapping a layer with itself must leave both the layer and its number alone.
    p.SwapLayers(2, 2);
    EXPECT_EQ(Names(p)[2], QStringLiteral("3:c"));

    // A refused question returns false and keeps all five layers. It is still recorded, which is
    // why two messages are expected after the accepted deletion.
    prompts.Answer(IDNO);
    EXPECT_FALSE(p.DeleteLayer(1));
    EXPECT_EQ(p.Layers.size(), 5u);
    prompts.Answer(IDYES);
    EXPECT_TRUE(p.DeleteLayer(1));
    EXPECT_EQ(Names(p), (QStringList{"1:d", "2:c", "3:a", "4:e"}));
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[1].Text, QStringLiteral("Törli a(z) b réteget?"));
    EXPECT_EQ(prompts.Messages[1].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_FALSE(p.DeleteLayer(9));
    EXPECT_EQ(prompts.Messages.size(), 2) << "no question for a position outside the list";

    EXPECT_FLOAT_EQ(p.GetTotalThickness(), 40);
    // The layers are still in the list here, but a simple structure does not count them, so the
    // total drops from 40 to 0.
    p.simple = 1;
    EXPECT_EQ(p.GetTotalThickness(), 0);
}

TEST_F(PanelEditingTest, KindWithDefaultSurfaceResistances)
{
    struct Case {
        qint16 kind;
        float rse, rsi;
    };
    for (const Case c : {Case{0, 0.04f, 0.13f}, Case{32, 0.04f, 0.13f}, Case{19, 0.13f, 0.13f}, Case{2, 0, 0.17f},
                         Case{3, 0.04f, 0.10f}, Case{4, 0.10f, 0.10f}, Case{6, 0.04f, 0.17f}, Case{9, 0, 0.13f},
                         Case{25, 0.04f, 0.13f}, Case{33, 0.04f, 0}, Case{26, 0.04f, 0.17f}}) {
        Panel p;
        // 9 is no default of any kind in the table, so a resistance that SetType left untouched
        // would show up.
        p.Rse = p.Rsi = 9;
        p.SetType(c.kind);
        EXPECT_EQ(p.Type.GetType(), c.kind);
        EXPECT_EQ(p.Rse, c.rse) << c.kind;
        EXPECT_EQ(p.Rsi, c.rsi) << c.kind;
    }
    // Kind 10 has no default pair, and SetType then keeps the resistances already entered instead
    // of clearing them.
    Panel window;
    window.Rse = 0.5f;
    window.Rsi = 0.6f;
    window.SetType(10);
    EXPECT_EQ(window.Rse, 0.5f);
    EXPECT_EQ(window.Rsi, 0.6f);

    float rse = 1, rsi = 2;
    Panel wall;
    // Type.Set changes the kind alone, unlike SetType. The structure's own Rse therefore stays 0,
    // and the defaults arrive only in the two reference arguments.
    wall.Type.Set(1);
    EXPECT_TRUE(wall.SetDefaultSurfaceResistances(rse, rsi));
    EXPECT_EQ(rse, 0.13f);
    EXPECT_EQ(wall.Rse, 0) << "the structure itself is not changed";
}

TEST_F(PanelEditingTest, ListCells)
{
    Panel window;
    window.SetName(QStringLiteral("Ablak 120×150"));
    window.Type.Set(10);
    window.simple = 1;
    // The opening is 1 × 0.6 = 0.6 m², above 0.5, so 1.7 is measured against 1.6 and marked red.
    // With x = 0.5 it shrinks to 0.3 m² and the limit of 2.5 makes the same value green.
    window.x = 1;
    window.y = 0.6f;
    window.k = 1.7f;
    EXPECT_EQ(Cell(window, 0), QStringLiteral("Ablak 120×150"));
    EXPECT_EQ(Cell(window, 1), QStringLiteral("Külső ablak"));
    EXPECT_EQ(Cell(window, 2), QStringLiteral("1"));
    EXPECT_EQ(Cell(window, 3), QStringLiteral("0.6"));
    EXPECT_EQ(Cell(window, 4), QStringLiteral("\\red 1.7")) << "1.6 is required above 0.5 m²";
    window.x = 0.5f;
    EXPECT_EQ(Cell(window, 4), QStringLiteral("\\green 1.7")) << "2.5 for a small opening";
    window.x = 0;
    EXPECT_EQ(Cell(window, 4), QStringLiteral("\\red 1.7")) << "without sizes the general row";
    EXPECT_EQ(Cell(window, 34), QStringLiteral("-"));
    EXPECT_EQ(Cell(window, 33), QStringLiteral("-"));
    EXPECT_EQ(Cell(window, 5), QStringLiteral("-")) << "zero shows as -";
    // An unknown column code gives an empty text, not the "-" that stands for a zero value.
    EXPECT_EQ(Cell(window, 99), QString());

    Panel wall;
    wall.Type.Set(0);
    wall.k = 0.5f;
    wall.kFromLayers = 0.2f;
    // The second heat mass of 0.01 does not appear in column 7, which shows "120" alone, while the
    // second capacity of 30 joins the first as "100 / 30".
    wall.HeatMass = 120;
    wall.HeatMass2 = 0.01f;
    wall.HeatCapacity = 100;
    wall.HeatCapacity2 = 30;
    EXPECT_EQ(Cell(wall, 4), QStringLiteral("0.5")) << "a layered structure's k has no mark";
    EXPECT_EQ(Cell(wall, 34), QStringLiteral("\\green 0.2"));
    wall.kFromLayers = 0.46f;
    EXPECT_EQ(Cell(wall, 34), QStringLiteral("\\red 0.46"));
    EXPECT_EQ(Cell(wall, 7), QStringLiteral("120"));
    EXPECT_EQ(Cell(wall, 35), QStringLiteral("100 / 30"));

    Panel floor;
    floor.Type.Set(26);
    floor.k = 0.9f;
    floor.kFromLayers = 0.4f;
    // All three U-values differ, so the cell tells which one was read: kind 26 takes the average
    // 0.25, kind 2 the 0.4 from the layers, and k itself moves to column 33.
    floor.AverageU = 0.25f;
    EXPECT_EQ(Cell(floor, 4), QStringLiteral("-"));
    EXPECT_EQ(Cell(floor, 33), QStringLiteral("-"));
    EXPECT_EQ(Cell(floor, 34), QStringLiteral("\\green 0.25"));
    floor.Type.Set(2);
    EXPECT_EQ(Cell(floor, 33), QStringLiteral("0.9"));
    EXPECT_EQ(Cell(floor, 34), QStringLiteral("\\green 0.4")) << "the average U only for 25 and 26";
    Panel bridge;
    bridge.Type.Set(17);
    bridge.kFromLayers = 0.3f;
    EXPECT_EQ(Cell(bridge, 34), QStringLiteral("0.3")) << "no requirement, no mark";

    TListHeaderFormat format;
    format.AddColumn(0);
    // A hidden column must take no place in the row: the first column becomes the caption, and the
    // next sub-item is column 2, not an empty cell for column 1.
    format.AddColumn(1).Visible = false;
    format.AddColumn(2);
    format.AddColumn(34);
    TListItem row;
    wall.SetName(QStringLiteral("Fal"));
    wall.x = 2;
    wall.FillListItem(row, &format);
    EXPECT_EQ(row.Caption, QStringLiteral("Fal"));
    EXPECT_EQ(row.SubItems, (QStringList{"2", "\\red 0.46"}));
}

TEST_F(PanelEditingTest, FloorWarmthAndGlazing)
{
    Panel p;
    struct Case {
        float absorb;
        const char *text;
    };
    for (const Case c : {Case{0.69f, "meleg padló"}, Case{0.7f, "meleg padló"} /* 0.7f lies below 0.7 */,
                         Case{0.71f, "félmeleg padló"}, Case{0.84f, "félmeleg padló"},
                         Case{0.85f, "hideg padló"}}) {
        p.FloorHeatAbsorb = c.absorb;
        EXPECT_EQ(p.GetFloorWarmthText(), QString::fromUtf8(c.text)) << c.absorb;
    }

    // The factor is the g value divided by 0.87: 0.9 gives 1.03 and is capped at 1, 0.435 gives
    // 0.5, and back again 0.6 × 0.87 = 0.522. The setter used last decides GlassMode, 1 for the g
    // value and 0 for the factor.
    p.SetGlassgValue(0.9f);
    EXPECT_EQ(p.GlassMode, 1);
    EXPECT_EQ(p.GetGlassFactor(), 1) << "capped";
    p.SetGlassgValue(0.435f);
    EXPECT_EQ(p.GetGlassFactor(), 0.5f);
    EXPECT_EQ(p.GetGlassgValue(), 0.435f);
    p.SetGlassFactor(0.6f);
    EXPECT_EQ(p.GlassMode, 0);
    EXPECT_EQ(p.GetGlassFactor(), 0.6f);
    EXPECT_FLOAT_EQ(p.GetGlassgValue(), 0.522f);
}

TEST_F(PanelEditingTest, SizesAndRounding)
{
    Panel p;
    EXPECT_TRUE(p.AddSize(QStringLiteral("1.2 * 1.5")));
    EXPECT_EQ(p.SizesList, QStringLiteral("1.2 * 1.5"));
    EXPECT_TRUE(p.AddSize(QStringLiteral("0.9 * 2.1")));
    EXPECT_FALSE(p.AddSize(QStringLiteral("1.2 * 1.5")));
    EXPECT_EQ(p.SizesList, QStringLiteral("1.2 * 1.5;0.9 * 2.1"));
    // Blanks around the separator do not belong to an entry, so they are trimmed on reading.
    p.SizesList = QStringLiteral(" 1 * 2 ;3 * 4");
    EXPECT_EQ(p.GetSizes(), (QStringList{"1 * 2", "3 * 4"}));

    // Both sides are evaluated when both are numbers, so a decimal comma and a fraction like 3/2
    // become 1.2 and 1.5. If one side is not a number, both keep their typed text, comma included.
    EXPECT_EQ(FormatSizeText(QStringLiteral(" 1,20 "), QStringLiteral("3/2")), QStringLiteral("1.2 * 1.5"));
    EXPECT_EQ(FormatSizeText(QStringLiteral("1,2"), QStringLiteral("magas")), QStringLiteral("1,2 * magas"));

    // 1/8 = 0.125 rounds up to 0.13. Zero and negative coefficients give 0 instead of a division.
    EXPECT_FLOAT_EQ(InverseRounded2(8), 0.13f);
    EXPECT_FLOAT_EQ(InverseRounded2(25), 0.04f);
    EXPECT_EQ(InverseRounded2(0), 0);
    EXPECT_EQ(InverseRounded2(-1), 0);
    EXPECT_FLOAT_EQ(InverseRounded1(3), 0.3f);
}

TEST_F(PanelEditingTest, Tests)
{
    Panel p;
    EXPECT_FALSE(p.HasData());
    p.Type.Set(0);
    EXPECT_FALSE(p.HasData());
    p.Layers = {Named("a")};
    EXPECT_TRUE(p.HasData());
    EXPECT_FALSE(p.HasUCorrection()) << "an outside wall needs its correction";
    p.kModifier = 5;
    EXPECT_TRUE(p.HasUCorrection());
    p.kModifier = 0;
    p.Type.Set(1);
    EXPECT_TRUE(p.HasUCorrection());

    EXPECT_FALSE(p.HasLambdaModifier());
    // A given temperature alone does not count as a modifier of the conductivity; the ageing flag
    // does.
    p.Layers[0].LambdaModifier.Flags = TLayerLambdaModifier::TemperatureGiven;
    EXPECT_FALSE(p.HasLambdaModifier());
    p.Layers[0].LambdaModifier.Flags = TLayerLambdaModifier::UseAge;
    EXPECT_TRUE(p.HasLambdaModifier());

    EXPECT_FALSE(p.HasVariableThicknessLayer());
    p.Layers[0].VarThickness.Type = 2;
    EXPECT_TRUE(p.HasVariableThicknessLayer());
    // The layer with variable thickness is still there, but a simple structure ignores its layers.
    p.simple = 1;
    EXPECT_FALSE(p.HasVariableThicknessLayer());
    EXPECT_TRUE(p.HasData());
}

TEST_F(PanelEditingTest, WindowCalculationAndDialog)
{
    Panel window;
    window.Type.Set(10);
    window.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    window.WindowCalc.Ug = 1.0f;
    // Frame and glass have the same U-value, so their shares cannot move Uw from 1.0. The glass
    // ratio is the result that depends on the reference sizes.
    window.WindowCalc.Uf[0] = 1.0f;
    window.WindowCalc.Width[0] = 100;
    window.CalculateWindow();
    EXPECT_FLOAT_EQ(window.WindowCalc.Uw, 1.0f) << "the reference window without sizes";
    EXPECT_EQ(window.WindowCalc.GlassRatio, 72);

    Panel door = window;
    door.Type.Set(12);
    // The door is a copy of the calculated window, so Uw is cleared first; otherwise the copied
    // 1.0 would hide whether the call did anything.
    door.WindowCalc.Uw = 0;
    door.CalculateWindow();
    EXPECT_EQ(door.WindowCalc.Uw, 0) << "only glazed kinds";

    Panel *edited = nullptr;
    RegisterItemDialog(ItemCode::Panel, [&](DBItem &item, QObject *) {
        edited = dynamic_cast<Panel *>(&item);
        return true;
    });
    EXPECT_TRUE(window.Modify(nullptr));
    EXPECT_EQ(edited, &window);
    // The handler captures a local variable by reference, so it has to be unregistered before the
    // test returns. Without a handler, Modify reports false.
    RegisterItemDialog(ItemCode::Panel, nullptr);
    EXPECT_FALSE(window.Modify(nullptr));
}

// The structure list's heat-storage columns: the header names the quantity the
// cell holds, in the unit the value is stored in (a table copied from the list
// must not carry a mass under a heat-capacity unit).
TEST_F(PanelEditingTest, HeatStorageColumnsSayWhatTheyShow)
{
    TListHeaderFormat layout;
    LoadFromResource(layout, QStringLiteral("PanelItemsTitle"));
    Panel wall;
    wall.Type.Set(0);
    wall.HeatMass = 23;
    wall.HeatCapacity = 20;
    struct Case {
        qint16 id;
        const char *title;
        const char *unit;
        const char *value;
    };
    for (const Case c : {Case{7, "hőtároló tömeg", "[kg/m²]", "23"},
                         Case{35, "hőkapacitás", "[kJ/m²K]", "20"}}) {
        const int position = layout.PositionOf(c.id);
        // Stops here when the layout lacks the column, because the next line dereferences the
        // column at this position.
        ASSERT_GE(position, 0) << c.id;
        const TListHeaderFormatCol &column = *layout.GetColumn(position);
        EXPECT_TRUE(column.TitleText(0).contains(QString::fromUtf8(c.title))) << c.id;
        EXPECT_EQ(column.TitleText(1), QString::fromUtf8(c.unit)) << c.id;
        // The column taken from the layout also selects the value, so title, unit and cell are
        // checked through one and the same ID.
        EXPECT_EQ(wall.GetColumnText(column), QString::fromUtf8(c.value)) << c.id;
    }
}
