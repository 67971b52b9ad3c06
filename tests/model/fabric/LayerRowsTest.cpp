// A layer's cells in the layer lists, its rows of the RTF layer tables and
// of the spreadsheet part, and the report lines of its conductivity modifier
// and variable thickness.

#include "FabricTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "reports/columns/ColumnFormat.h"

namespace {

class LayerRowsTest : public FabricTest {
protected:
    LayerRowsTest()
    {
        m_texts.Add(QStringLiteral("Doc"), true, true,
                    {{"ID_LAMBDACORRECTION2", "hőmérséklet"},
                     {"ID_LAMBDACORRECTION3", "nedvesség"},
                     {"ID_LAMBDACORRECTION4", "öregedés"},
                     {"ID_VARIABLETHICKNESS1", "Változó vastagság:"},
                     {"ID_VARIABLETHICKNESS2", "vastagság"},
                     {"IDS_VARIABLETHICKNESSTYPE+5", "háromszög"},
                     {"IDS_LAYERTABLE+0", "Sorszám"},
                     {"IDS_LAYERTABLE+1", "Megnevezés"}});
        m_texts.Install();
    }

    // In the layer table's form: three decimals, five significant digits.
    static QString Cell(const Layer &layer, qint16 id, const char *format = "5.3G")
    {
        TListHeaderFormatCol column;
        column.ID = id;
        ParseFormat(column, QString::fromLatin1(format));
        return layer.GetColumnText(column).trimmed();
    }

    static Layer Brick()
    {
        Layer layer;
        layer.Type = mtNormal;
        layer.SetName(QStringLiteral("Tégla"));
        layer.Number = 1;
        layer.Thickness = 38;
        layer.ThermalCond = 0.76f;
        layer.Density = 1400;
        layer.SteamDiffCond = 0.019f;
        layer.ThermalCondFactor = 0.1f;
        return layer;
    }

    TestLanguages m_texts;
};

TEST_F(LayerRowsTest, TheLayersOwnColumns)
{
    Layer layer = Brick();
    EXPECT_EQ(Cell(layer, 1), QStringLiteral("38"));
    // 0.38 / (0.76 x 1.1)
    EXPECT_EQ(Cell(layer, 3), QStringLiteral("0.455"));
    EXPECT_EQ(Cell(layer, 5), QStringLiteral("20"));
    EXPECT_EQ(Cell(layer, 12), QStringLiteral("0.1"));
    EXPECT_EQ(Cell(layer, 13), QStringLiteral("-"));
    EXPECT_EQ(Cell(layer, 26, "3.0f"), QStringLiteral("1"));
    // Without a modifier the factor's cell stays empty.
    EXPECT_EQ(Cell(layer, 30), QString());
    // A variable thickness marks the thickness.
    layer.VarThickness.Type = 1;
    EXPECT_EQ(Cell(layer, 1), QStringLiteral("38*"));
    layer.LambdaModifier.Flags = TLayerLambdaModifier::UseAge;
    layer.LambdaModifier.Fa = 1.2f;
    EXPECT_EQ(Cell(layer, 30), QStringLiteral("1.2"));
    // The corrected conductivity gives the resistance: 0.38 / (0.76 x 1.1 x 1.2).
    EXPECT_EQ(Cell(layer, 3), QStringLiteral("0.379"));
    // A column the layer does not own is the material's.
    EXPECT_EQ(Cell(layer, 0, "s"), QStringLiteral("Tégla"));
}

TEST_F(LayerRowsTest, TheVapourColumnsFollowTheGivenValue)
{
    // 38 cm of brick given by one vapour value each: the vapour resistance
    // (column 5), the equivalent air-layer thickness Sd (column 27), the
    // vapour conductivity delta (column 4) and the resistance factor mu
    // (column 10); a catalogue layer given by mu alone must not print a
    // delta of 0.
    struct Case {
        float Delta, Mu, Sd, Resistance;
        const char *Rv, *SdText, *DeltaText, *MuText;
    };
    const Case cases[] = {
        {0.019f, 0, 0, 0, "20", "3.7", "0.019", "9.747"},     // 0.18519 x 0.38 / 0.019; mu 0.18519 / 0.019
        {0, 10, 0, 0, "20.5", "3.8", "0.0185", "10"},         // mu x d; delta 0.18519 / 10
        {0, 1e5f, 0, 0, "2.05E5", "3.8E4", "1.8519E-006", "100000"}, // a foil
        {0, 0, 2, 0, "10.8", "2", "0.0352", "5.263"},         // as given; delta 0.38 / (2 x 5.4)
        {0, 0, 0, 7, "7", "1.3", "0.0543", "3.411"},          // 7 x 0.18519; delta 0.38 / 7
        {0, 0, 0, 0, "-", "-", "0", "0"},                     // no vapour value: none
    };
    for (const Case &c : cases) {
        Layer layer = Brick();
        layer.SteamDiffCond = c.Delta;
        layer.SteamDiffResNum = c.Mu;
        layer.SteamSDValue = c.Sd;
        layer.SteamDiffRes = c.Resistance;
        // At three significant digits, one decimal.
        EXPECT_EQ(Cell(layer, 5, "3.1G"), QString::fromLatin1(c.Rv)) << c.Rv;
        EXPECT_EQ(Cell(layer, 27, "3.1G"), QString::fromLatin1(c.SdText)) << c.SdText;
        // In the layer table's forms of these two columns.
        EXPECT_EQ(Cell(layer, 4, "5.3g"), QString::fromLatin1(c.DeltaText)) << c.DeltaText;
        EXPECT_EQ(Cell(layer, 10, "7.3g"), QString::fromLatin1(c.MuText)) << c.MuText;
    }
    // The material list itself shows the material's own given values only.
    Material mu;
    mu.Type = mtNormal;
    mu.SteamDiffResNum = 10;
    for (qint16 id : {27, 4}) {
        TListHeaderFormatCol column;
        column.ID = id;
        ParseFormat(column, QStringLiteral("5.3G"));
        EXPECT_EQ(mu.GetColumnText(column).trimmed(), QStringLiteral("-")) << id;
    }
}

TEST_F(LayerRowsTest, TheFirstLayerOpensItsTable)
{
    TClipboardStream clip;
    Layer first = Brick();
    Layer second = Brick();
    second.Number = 2;
    second.SetName(QStringLiteral("Vakolat"));
    first.WriteRtfRow(clip);
    second.WriteRtfRow(clip);
    const QString rtf = CodePage::Decode(CodePage::Ansi, clip.RtfPart.Data());
    EXPECT_EQ(rtf.count(QStringLiteral("\\trowd")), 1);
    // Letters beyond ASCII go as RTF unicode escapes.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\ql T\\u233?gla\\cell \\qr 38\\cell")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Vakolat")));
    EXPECT_GT(rtf.indexOf(QStringLiteral("Vakolat")), rtf.indexOf(QStringLiteral("\\trowd")));
}

TEST_F(LayerRowsTest, TheSpreadsheetRowSkipsTheValuesNotGiven)
{
    TClipboardStream clip;
    Brick().AddExcelRow(clip);
    ASSERT_FALSE(clip.Cells.empty());
    EXPECT_EQ(clip.Cells.front().Text, QStringLiteral("1"));
}

TEST_F(LayerRowsTest, TheModifierLinesByWhatIsSwitchedOn)
{
    Layer layer = Brick();
    TPrintfStringStream none;
    layer.WriteLambdaModifier(none);
    EXPECT_TRUE(none.Data().isEmpty());

    layer.LambdaModifier.Flags = TLayerLambdaModifier::UseTemperature | TLayerLambdaModifier::UseHumidity |
                                 TLayerLambdaModifier::HumidityGiven | TLayerLambdaModifier::UseAge;
    layer.LambdaModifier.TempComment = QStringLiteral("EPS");
    layer.LambdaModifier.fT = 0.0044f;
    layer.LambdaModifier.T1 = 10;
    layer.LambdaModifier.T2 = 20;
    layer.LambdaModifier.FT = 1.045f;
    layer.LambdaModifier.Fm = 1.1f;
    layer.LambdaModifier.HumidityComment = QStringLiteral("nedves");
    layer.LambdaModifier.Fa = 1.05f;
    layer.LambdaModifier.AgeComment = QStringLiteral("PUR");
    TPrintfStringStream s;
    layer.WriteLambdaModifier(s);
    const QString text = CodePage::Decode(CodePage::Ansi, s.Data());
    EXPECT_TRUE(text.contains(QStringLiteral("F{\\sub T}=e{\\super 0.0044*(20-10)}=1.045")));
    EXPECT_TRUE(text.contains(QStringLiteral("EPS (hőmérséklet)")));
    EXPECT_TRUE(text.contains(QStringLiteral("F{\\sub m}= 1.1")));
    EXPECT_FALSE(text.contains(QStringLiteral("F{\\sub m}=e")));
    EXPECT_TRUE(text.contains(QStringLiteral("nedves (nedvesség)")));
    EXPECT_TRUE(text.contains(QStringLiteral("F{\\sub a}= 1.05")));
    EXPECT_TRUE(text.contains(QStringLiteral("PUR (öregedés)")));
}

TEST_F(LayerRowsTest, TheVariableThicknessLineNamesTheShapeAndTheThicknesses)
{
    Layer layer = Brick();
    TPrintfStringStream none;
    layer.WriteVariableThickness(none);
    EXPECT_TRUE(none.Data().isEmpty());
    layer.VarThickness.Type = 5;
    layer.VarThickness.d0 = 20;
    layer.VarThickness.d1 = 5;
    layer.VarThickness.d2 = 12.5f;
    TPrintfStringStream s;
    layer.WriteVariableThickness(s);
    const QString text = CodePage::Decode(CodePage::Ansi, s.Data());
    // The shape's name is an argument and goes escaped; the line's own words
    // are the language texts.
    EXPECT_TRUE(text.contains(QStringLiteral("* Változó vastagság: h\\u225?romsz\\u246?g.")));
    EXPECT_TRUE(text.contains(QStringLiteral(" vastagság 20 / 12.5 / 5 cm\\par")));
}

} // namespace

// A vapour barrier's μ of a million is written out in the material and layer
// lists, not as "1E006"; a small one keeps its decimals.
TEST_F(LayerRowsTest, TheVapourResistanceFactorIsAPlainNumberInTheLists)
{
    struct Case {
        float mu;
        const char *text;
    };
    for (const char *layout : {"MaterialItemsTitle", "PanelLayersTitle"}) {
        TListHeaderFormat format;
        LoadFromResource(format, QString::fromLatin1(layout));
        const int position = format.PositionOf(10);
        ASSERT_GE(position, 0) << layout;
        const TListHeaderFormatCol &column = *format.GetColumn(position);
        for (const Case c : {Case{1000000, "1000000"}, Case{50000, "50000"}, Case{1.5f, "1.5"}}) {
            Material material;
            material.Type = mtNormal;
            material.SteamDiffResNum = c.mu;
            Layer layer = Brick();
            layer.SteamDiffResNum = c.mu;
            const QString shown = QString::fromLatin1(layout) == QLatin1String("MaterialItemsTitle")
                                      ? material.GetColumnText(column)
                                      : layer.GetColumnText(column);
            EXPECT_EQ(shown.trimmed(), QString::fromLatin1(c.text)) << layout << " " << c.mu;
        }
    }
}
