/*
 * Checks that a layer survives being stored and read in its binary and XML forms, including older
 * records, and that its corrected resistances, copies and dialogs behave as expected. The helpers
 * each take one route through a format: a stream round trip, the document reader and the scanning
 * reader. Their results go to ExpectSameLayer, so a field that one route loses shows up as a
 * difference. Records of older versions are built byte by byte, and the stream position afterwards
 * shows how much the loader consumed.
 */
#include "FabricTestSupport.h"

#include "model/fabric/EquivalentThickness.h"
#include "model/fabric/Layer.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "platform/XmlPullParser.h"

#include <cmath>

namespace {

class LayerTest : public FabricTest {};

// Compares the material part first, then the fields a layer adds, all exactly and without a
// tolerance. Calculated results and Number are left out, so a test that depends on them must check
// them itself.
void ExpectSameLayer(const Layer &a, const Layer &b)
{
    ExpectSameMaterial(a, b);
    EXPECT_EQ(a.ThermalCondFactor, b.ThermalCondFactor);
    EXPECT_EQ(a.SteamRes, b.SteamRes);
    EXPECT_EQ(a.InitialHumidity2, b.InitialHumidity2);
    EXPECT_EQ(a.LambdaModifier, b.LambdaModifier);
    EXPECT_EQ(a.VarThickness, b.VarThickness);
    EXPECT_EQ(a.VentilledA, b.VentilledA);
    EXPECT_EQ(a.VentilledRs, b.VentilledRs);
}

// Whether the variable thickness and ventilation blocks follow is told to Load by the caller;
// passing flags that do not match what was saved would misread the rest. Position equal to Size
// proves that no byte was left over.
Layer StreamRoundTrip(Layer &layer, bool variable, bool ventilated)
{
    MyMemoryStream s;
    layer.Save(s, false);
    s.Seek(0);
    Layer back;
    back.Load(s, 58, variable, ventilated);
    EXPECT_EQ(s.Position(), s.Size());
    return back;
}

// The scanner on the first "PanelLayer" start tag of a document.
bool ScanToLayer(XmlPullParser &parser, const QByteArray &xml)
{
    EXPECT_TRUE(parser.LoadFromBuffer(xml));
    // An empty-element tag counts too, since a layer may consist of its attributes alone. False
    // means the document ended without a layer.
    while (parser.Scan())
        if ((parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag)
            && parser.CurName() == QLatin1String("PanelLayer"))
            return true;
    return false;
}

// The same document, indented: white space between the elements.
QByteArray Indented(const QByteArray &xml)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(xml));
    return doc.Save("UTF-8", true);
}

// The layer has to be the first child of the root element, so the XML passed in needs a wrapper
// such as Root.
Layer ReadDom(const QByteArray &xml)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(xml));
    Layer layer;
    layer.ReadXML(doc.DocumentElement().FirstChildElement());
    return layer;
}

// The parser stands on the layer's own tag when ParseXML begins. With normalize off, the reader
// may also meet the white space between the elements.
Layer ReadPull(const QByteArray &xml, bool normalize)
{
    XmlPullParser parser;
    parser.Normalize = normalize;
    Layer layer;
    EXPECT_TRUE(ScanToLayer(parser, xml));
    EXPECT_TRUE(layer.ParseXML(parser));
    return layer;
}

} // namespace

TEST_F(LayerTest, RecordRoundTripsWithItsBlocks)
{
    struct Case {
        qint32 type;
        qint16 variable;
    };
    // The pairs cover layers with and without a variable thickness block; shape 5 is the one given
    // a third thickness.
    for (const Case c : {Case{mtNormal, 0}, Case{mtNormal, 2}, Case{mtThick, 5}, Case{mtAir, 0}, Case{mtAir, 1}}) {
        SCOPED_TRACE(c.type * 10 + c.variable);
        Layer layer = SampleLayer(c.type);
        if (c.variable != 0)
            layer.VarThickness = {c.variable, 20, 4, c.variable == 5 ? 10.0f : 0.0f};
        // The flags come from the original layer, as the loaded one is not known yet.
        ExpectSameLayer(StreamRoundTrip(layer, c.variable != 0, layer.HasVentilationData()), layer);
    }
}

TEST_F(LayerTest, CurrentRecordBytes)
{
    Layer layer;
    layer.Type = mtThick;
    layer.SetName(QStringLiteral("EPS"));
    layer.Thickness = 10;
    layer.LambdaModifier.Flags = TLayerLambdaModifier::TemperatureGiven; // not used, still stored
    MyMemoryStream s;
    layer.Save(s, false);
    RecordBytes expected;
    // The order is name, type, two shorts, nine floats beginning with the thickness, the end of
    // the material part, three floats of the layer, and last the modifier's flags.
    expected.Utf8(QStringLiteral("EPS")).Short(mtThick).Short(0).Short(0);
    expected.Floats({10, 0, 0, 0, 0, 0, 0, 0, 0}).End();
    expected.Floats({0, 0, 0}).Short(TLayerLambdaModifier::TemperatureGiven);
    EXPECT_EQ(s.Data(), expected.Data());

    // An air layer never has the modifier block.
    Layer air;
    air.Type = mtAir;
    MyMemoryStream a;
    air.Save(a, false);
    // The sum is 96 bytes, and its last 12 are the layer's three floats. A modifier block would
    // add at least the two bytes of its flags.
    EXPECT_EQ(a.Size(), 1 + 2 + 6 + 8 + 64 + 1 + 2 + 12);
}

TEST_F(LayerTest, OlderRecords)
{
    // Version 53: no InitialHumidity2, no modifier.
    RecordBytes b53;
    // The record ends after two layer floats, 0.1 and 0. The position check below would fail if
    // the loader looked for the third one or for modifier flags.
    b53.Cp1250(QStringLiteral("Tégla")).Short(mtNormal).Short(0).Floats({38, 1400, 0.5f, 0, 0.88f, 0, 0, 8});
    b53.Floats({1, 4}).Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 10}).Floats({0.1f, 0});
    MyMemoryStream s53 = b53.Stream();
    Layer l53;
    l53.Load(s53, 53, false, false);
    EXPECT_EQ(l53.GetName(), QStringLiteral("Tégla"));
    EXPECT_EQ(l53.ThermalCondFactor, 0.1f);
    EXPECT_EQ(l53.InitialHumidity2, 0);
    EXPECT_EQ(s53.Position(), s53.Size());

    // Versions 50 to 52: a 32-byte name, the flag and SteamRes behind the body.
    QByteArray name = CodePage::Encode(CodePage::Id::Windows1250, QStringLiteral("Légréteg"));
    // The name field has a fixed length and is filled with zero bytes; these must not end up in
    // the name.
    name.resize(32, '\0');
    RecordBytes b51;
    // Byte(0) is the body's ventilation flag, followed by three filler bytes. The layer's own flag
    // is the Byte(1) behind the factor of 0.2, and the two differ on purpose.
    b51.Raw(name).Short(2).Float(3).Float(0.16f).Floats({1, 0.1f, 3, 0.16f}).Zeros(48).Byte(0).Zeros(3);
    b51.Float(0.2f).Byte(1).Float(25);
    MyMemoryStream s51 = b51.Stream();
    Layer l51;
    l51.Load(s51, 51, false, false);
    EXPECT_EQ(l51.GetName(), QStringLiteral("Légréteg"));
    EXPECT_EQ(l51.Type, mtAir);
    EXPECT_EQ(l51.ThermalCondFactor, 0.2f);
    EXPECT_TRUE(l51.Ventilled) << "the layer's own flag wins over the body's";
    EXPECT_EQ(l51.SteamRes, 25);
    EXPECT_EQ(s51.Position(), s51.Size());

    // A variable-thickness block is read only in version 58.
    RecordBytes b57;
    b57.Utf8(QStringLiteral("x")).Short(mtThick).Short(0).Short(0).Floats({1, 0, 0, 0, 0, 0, 0, 0, 0});
    b57.Floats({0, 0, 0}).Short(3).Floats({20, 2, 0});
    MyMemoryStream s57 = b57.Stream();
    Layer l57;
    l57.Load(s57, 57, true, false);
    EXPECT_FALSE(l57.HasVariableThickness());
    // The 14 bytes are the skipped block, one short and three floats: 2 + 12.
    EXPECT_EQ(s57.Remaining(), 14) << "the structure's chunk reader moves past it";
}

TEST_F(LayerTest, LegacyRecordOfOldStructureFiles)
{
    QByteArray name = CodePage::Encode(CodePage::Id::Oem852, QStringLiteral("  Vakolat"));
    // The old name field is 26 bytes long and padded with blanks; blanks at both ends are removed
    // on reading.
    name.resize(26, ' ');
    RecordBytes b;
    b.Raw(name).Floats({0.87f, 1700, 1.5f, 0, 0.1f, 9, 9}).Short(0x7777);
    MyMemoryStream s = b.Stream();
    Layer layer;
    layer.ReadLegacyRecord(s);
    EXPECT_EQ(layer.GetName(), QStringLiteral("Vakolat"));
    EXPECT_EQ(layer.Type, mtNormal);
    EXPECT_EQ(layer.ThermalCond, 0.87f);
    EXPECT_EQ(layer.Density, 1700);
    EXPECT_EQ(layer.Thickness, 1.5f);
    EXPECT_EQ(layer.ThermalCondFactor, 0.1f);
    // 26 bytes of name and seven floats of 4 bytes make 54. The 0x7777 behind them is a marker
    // that must stay unread.
    EXPECT_EQ(s.Position(), 54);
}

TEST_F(LayerTest, CopiesAndResults)
{
    Layer layer = SampleLayer(mtNormal);
    layer.Number = 3;
    layer.TempFirst = 5;
    layer.DryingTime = 2;
    layer.CondensationState = 2;
    layer.Messages.Include(CalcMessage::AbovePermittedMoisture);
    // A copy takes the calculated results along with the data, while ClearResults removes only the
    // results and keeps Number.
    Layer copy(layer);
    ExpectSameLayer(copy, layer);
    EXPECT_EQ(copy.CondensationState, 2);
    EXPECT_TRUE(copy.Messages.Contains(CalcMessage::AbovePermittedMoisture));
    EXPECT_EQ(copy.Number, 3);

    copy.ClearResults();
    EXPECT_EQ(copy.TempFirst, 0);
    EXPECT_EQ(copy.DryingTime, 0);
    EXPECT_EQ(copy.CondensationState, 0);
    EXPECT_TRUE(copy.Messages.IsEmpty());
    EXPECT_EQ(copy.Number, 3);

    // From a material only the material part changes.
    Layer fromMaterial = Layer::CreateFromMaterial(SampleMaterial(mtThick));
    EXPECT_EQ(fromMaterial.ThermalCondFactor, 0);
    EXPECT_EQ(fromMaterial.ThermalCond, 0.52f);
    const Material &asMaterial = layer;
    // The argument is declared as a Material but refers to a Layer. The result depends on the
    // object's actual type, so the layer's own fields are carried over.
    EXPECT_EQ(Layer::CreateFromMaterial(asMaterial).InitialHumidity2, 1.5f) << "a layer keeps its layer data";
}

TEST_F(LayerTest, CorrectedValues)
{
    Layer layer;
    layer.Type = mtNormal;
    layer.Thickness = 10;
    layer.ThermalCond = 0.04f;
    layer.ThermalCondFactor = 0.25f;
    EXPECT_FLOAT_EQ(layer.GetCorrectedLambda(), 0.05f);
    // 0.05 m / 0.05 = 1.0. The thickness passed in counts, not the layer's 10 cm.
    EXPECT_FLOAT_EQ(layer.GetRForThickness(5), 1.0f);
    layer.LambdaModifier.Flags = TLayerLambdaModifier::UseTemperature | TLayerLambdaModifier::UseAge;
    layer.LambdaModifier.FT = 1.2f;
    layer.LambdaModifier.Fa = 1.5f;
    layer.LambdaModifier.Fm = 7; // not switched on
    // 0.04 x 1.25 x 1.2 x 1.5 = 0.09. Fm would show at once with its 7 if its flag were ignored.
    EXPECT_FLOAT_EQ(layer.GetCorrectedLambda(), 0.09f);

    Layer board;
    board.Type = mtThick;
    board.Thickness = 2;
    board.ThermalRes = 0.3f;
    board.ThermalCondFactor = 1; // kappa plays no part in R
    EXPECT_FLOAT_EQ(board.GetCorrectedR(), 0.3f);
    // The resistance belongs to the layer's own 2 cm and is scaled in proportion: 0.3 x 4 / 2 =
    // 0.6. With a thickness of 0 that division is impossible, so 0.3 is returned unchanged.
    EXPECT_FLOAT_EQ(board.GetRForThickness(4), 0.6f);
    board.Thickness = 0;
    EXPECT_FLOAT_EQ(board.GetRForThickness(4), 0.3f) << "unscaled without a thickness";

    Layer air;
    air.Type = mtAir;
    air.Thickness = 2;
    air.DiagramPoints[0] = {1, 0.1f};
    air.DiagramPoints[1] = {4, 0.16f};
    // At its own 2 cm the diagram gives 0.1 + 0.06 / 3 = 0.12, which is then scaled to 4 cm as
    // 0.24. The diagram is not read at 4 cm, where it would give 0.16.
    EXPECT_FLOAT_EQ(air.GetRForThickness(4), 0.24f);
    EXPECT_FLOAT_EQ(air.ThermalRes, 0.12f) << "the resistance at its own thickness is stored";
}

TEST_F(LayerTest, VariableThicknessRoundedToThreeDigits)
{
    struct Case {
        qint16 type;
        float d0, d1, d2, rest;
    };
    for (const Case c : {Case{1, 30, 4, 0, 0.3f}, Case{3, 24, 2, 0, 1.1f}, Case{5, 40, 10, 20, 0.5f}}) {
        Layer layer;
        layer.Type = mtThick;
        layer.Thickness = 10;
        // SetVariableThicknessR0 derives the conductivity from Thickness and R: 0.10 m / 2.5 =
        // 0.04. R therefore has to be set beforehand, as the last case shows.
        layer.R = 2.5f; // lambda 0.04
        layer.VarThickness = {c.type, c.d0, c.d1, c.d2};
        const std::optional<float> t = CalcEquivalentThickness(c.type, c.d0, c.d1, c.d2, c.rest, 0.04f);
        // A value above 1 is needed because the step below assumes at least one digit before the
        // decimal point.
        ASSERT_TRUE(t && *t > 1);
        layer.SetVariableThicknessR0(c.rest);
        // Three significant digits: 123.4 is rounded to whole numbers, 12.34 to tenths and 2.347
        // to hundredths, giving 123, 12.3 and 2.35.
        const double step = *t >= 100 ? 1 : *t >= 10 ? 0.1 : 0.01;
        EXPECT_NEAR(layer.Thickness, std::floor(*t / step + 0.5) * step, 1e-4) << *t;
        EXPECT_NEAR(layer.Thickness, *t, step / 2 + 1e-6);
    }

    Layer noResistance;
    noResistance.Thickness = 7;
    noResistance.VarThickness = {1, 30, 4, 0};
    noResistance.SetVariableThicknessR0(0.3f);
    EXPECT_EQ(noResistance.Thickness, 7) << "without R from the calculation nothing changes";
}

TEST_F(LayerTest, XmlElementAndBothReaders)
{
    for (qint32 type : {mtNormal, mtThick, mtAir}) {
        SCOPED_TRACE(type);
        Layer layer = SampleLayer(type);
        layer.Flags = 0;
        layer.VarThickness = {4, 30, 2, 0};
        if (type == mtAir)
            layer.ThermalCondFactor = 0; // an air layer's element does not carry it
        const QByteArray xml = XmlOf([&](XmlNode root) { layer.WriteXML(root); });
        EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><PanelLayer "
                                                  "DataMode=\"%1\"><LayerName>")
                                       .arg(DataModeName(type))
                                       .toUtf8()))
            << xml.toStdString();
        ExpectSameLayer(ReadDom(xml), layer);
        ExpectSameLayer(ReadPull(xml, true), layer);
        // The indented document is read without normalizing, so the white space between elements
        // must not change the result.
        ExpectSameLayer(ReadPull(Indented(xml), false), layer);
    }
}

TEST_F(LayerTest, XmlDetails)
{
    Layer plain = SampleLayer(mtThick);
    plain.LambdaModifier = {};
    const QByteArray p = XmlOf([&](XmlNode root) { plain.WriteXML(root); });
    // With a default modifier no element is written for it, which is why the closing tag follows
    // the factor directly.
    EXPECT_TRUE(p.contains("<ThermalCondFactor>0.05</ThermalCondFactor></PanelLayer>")) << p.toStdString();
    EXPECT_FALSE(p.contains("InitialHumidity2"));

    Layer closed = SampleLayer(mtAir);
    closed.Ventilled = false;
    const QByteArray c = XmlOf([&](XmlNode root) { closed.WriteXML(root); });
    EXPECT_FALSE(c.contains("VentilledA")) << "the ventilation group only for a ventilated layer";

    // DataMode missing: the document reader keeps the type, the scanner
    // reader takes the empty keyword (10).
    const QByteArray noMode = "<Root><PanelLayer><LayerName>a</LayerName></PanelLayer></Root>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(noMode));
    Layer kept;
    kept.Type = mtThick;
    kept.ReadXML(doc.DocumentElement().FirstChildElement());
    EXPECT_EQ(kept.Type, mtThick);
    EXPECT_EQ(ReadPull(noMode, true).Type, 10);
    // An unknown keyword gives mtUndefined, which differs from both results for a missing
    // attribute.
    EXPECT_EQ(ReadDom("<Root><PanelLayer DataMode=\"Foo\"/></Root>").Type, mtUndefined);

    // Elements written without content, as empty-element tags.
    const QByteArray empty = "<Root><PanelLayer DataMode=\"Air\"><AirLayer Ventilled=\"Yes\"/>"
                             "<VariableThickness Type=\"2\" d0=\"1,5*2\" d1=\"1\"/><Thickness>3</Thickness>"
                             "<ThermalResDiagramPoint x=\"0\">0.5</ThermalResDiagramPoint>"
                             "<ThermalResDiagramPoint x=\"2\">0.15</ThermalResDiagramPoint></PanelLayer></Root>";
    for (const Layer &layer : {ReadDom(empty), ReadPull(empty, true)}) {
        EXPECT_TRUE(layer.Ventilled);
        // "1,5*2" is read with a decimal comma and multiplied out to 3. The missing d2 becomes 0,
        // whereas a missing Type is an error, as the case below shows.
        EXPECT_EQ(layer.VarThickness, (VariableThickness{2, 3, 1, 0}));
        EXPECT_EQ(layer.Thickness, 3);
        // The point at x = 0 stands first in the document but does not take the first place; the
        // one at 2 does.
        EXPECT_EQ(layer.DiagramPoints[0], (TDiagramPoint{2, 0.15f}));
    }

    XmlDocument badType;
    ASSERT_TRUE(badType.Parse("<PanelLayer><VariableThickness d0=\"1\"/></PanelLayer>"));
    Layer bad;
    EXPECT_THROW(bad.ReadXML(badType.DocumentElement()), Exception) << "a missing Type is a conversion error";
}

TEST_F(LayerTest, DialogsByType)
{
    int materialDialogs = 0;
    RegisterItemDialog(ItemCode::Material, [&](DBItem &item, QObject *) {
        ++materialDialogs;
        // The dialog must receive the layer itself, not a copy of its material part, or edits to
        // the layer's own fields would be lost. Modify passes the returned value on.
        return dynamic_cast<Layer *>(&item) != nullptr;
    });
    int thicknessDialogs = 0;
    RegisterLayerThicknessDialog([&](Layer &, QObject *) {
        ++thicknessDialogs;
        return true;
    });
    for (qint32 type : {mtNormal, mtThick, mtAir}) {
        Layer layer;
        layer.Type = type;
        EXPECT_TRUE(layer.Modify(nullptr));
        EXPECT_TRUE(layer.EditThickness(nullptr));
    }
    // Types without a dialog return false, and the counts of 3 below confirm that neither callback
    // ran for them.
    for (qint32 type : {mtMultiLayers, mtGlass, mtUndefined}) {
        Layer layer;
        layer.Type = type;
        EXPECT_FALSE(layer.Modify(nullptr));
        EXPECT_FALSE(layer.EditThickness(nullptr));
    }
    EXPECT_EQ(materialDialogs, 3);
    EXPECT_EQ(thicknessDialogs, 3);
    // The callbacks refer to the local counters and would stay registered after the test ends, so
    // both are taken out again here.
    RegisterItemDialog(ItemCode::Material, nullptr);
    RegisterLayerThicknessDialog(nullptr);
}
