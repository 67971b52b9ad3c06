/*
 * Builds sample materials, layers and panels with known values, and compares two such objects
 * field by field. The samples nest: a panel is filled with sample layers, a layer starts from a
 * sample material, and a multi-layer material in turn holds sample layers. The comparisons nest
 * the same way, with the panel check running the material check on each pair of layers. Parts with
 * an inner structure of their own, such as the grid model, are written to memory streams and
 * compared as bytes. The functions share no state, so a test can call them in any order.
 */
#include "FabricTestSupport.h"

#include "core/Stream.h"

// The EXPECT checks do not stop at a mismatch, so one run reports each field that differs. Floats
// are compared exactly, without tolerance: the function suits values that were stored and read
// back, not values that were recalculated.
void ExpectSameMaterial(const Material &a, const Material &b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetFlags(), b.GetFlags());
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.Thickness, b.Thickness);
    EXPECT_EQ(a.Density, b.Density);
    EXPECT_EQ(a.ThermalCond, b.ThermalCond);
    EXPECT_EQ(a.ThermalRes, b.ThermalRes);
    EXPECT_EQ(a.HeatCapacity, b.HeatCapacity);
    EXPECT_EQ(a.SteamDiffCond, b.SteamDiffCond);
    EXPECT_EQ(a.SteamDiffRes, b.SteamDiffRes);
    EXPECT_EQ(a.SteamDiffResNum, b.SteamDiffResNum);
    EXPECT_EQ(a.SteamSDValue, b.SteamSDValue);
    EXPECT_EQ(a.InitialHumidity, b.InitialHumidity);
    EXPECT_EQ(a.PermitHumidity, b.PermitHumidity);
    EXPECT_EQ(a.SorptionPoints, b.SorptionPoints);
    EXPECT_EQ(a.DiagramPoints, b.DiagramPoints);
    EXPECT_EQ(a.Ventilled, b.Ventilled);
    EXPECT_EQ(a.LayerOrdering, b.LayerOrdering);
    EXPECT_EQ(a.Layers, b.Layers);
    EXPECT_EQ(a.PartValue, b.PartValue);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.FrameWidth, b.FrameWidth);
    EXPECT_EQ(a.TempCorrections, b.TempCorrections);
    EXPECT_EQ(a.HumidityCorrectionType, b.HumidityCorrectionType);
    EXPECT_EQ(a.HumidityCorrections, b.HumidityCorrections);
    EXPECT_EQ(a.AgeCorrections, b.AgeCorrections);
}

namespace {

// Gives the values that the normal and thick samples have in common. It runs first in their cases,
// so a case can then overwrite a single field.
void FillThermal(Material &m)
{
    m.Thickness = 30;
    m.Density = 1400;
    m.ThermalCond = 0.52f;
    m.HeatCapacity = 0.88f;
    m.SteamDiffResNum = 8;
}

// Sets the factors as literals rather than computing them, but they agree with their inputs:
// exp(0.0036 x (0 - 10)) = 0.9646, stored as 0.965, and exp(4 x (0.001 - 0)) = 1.0040, stored as
// 1.004.
TLayerLambdaModifier FullModifier()
{
    TLayerLambdaModifier mod;
    mod.Flags = TLayerLambdaModifier::UseTemperature | TLayerLambdaModifier::UseHumidity
              | TLayerLambdaModifier::UseAge | TLayerLambdaModifier::HumidityByVolume;
    mod.TempComment = QStringLiteral("EPS, 10 °C");
    mod.fT = 0.0036f;
    mod.T1 = 10;
    mod.T2 = 0;
    mod.FT = 0.965f;
    mod.HumidityComment = QStringLiteral("ásványgyapot");
    mod.fm = 4;
    mod.m1 = 0;
    mod.m2 = 0.001f;
    mod.Fm = 1.004f;
    mod.AgeComment = QStringLiteral("öregedés");
    mod.Fa = 1.1f;
    return mod;
}

} // namespace

// Sets the fields that belong to the given type and leaves the others as the constructor made
// them. A type without a case of its own still gets a name, the type and the flag.
Material SampleMaterial(qint32 type)
{
    Material m;
    // The name carries the type number, so samples of different types differ in name too. The dash
    // and the ő lie outside Latin-1, so a text conversion that is too narrow changes the name.
    m.SetName(QStringLiteral("Anyag %1 – ő").arg(type));
    m.Type = type;
    m.Flags = Material::HideDensity;
    switch (type) {
    case mtNormal:
        FillThermal(m);
        m.SteamSDValue = 0; // one vapour value only
        m.InitialHumidity = 2.5f;
        m.PermitHumidity = 6;
        m.SorptionPoints = {0.5f, 0.8f, 1.0f, 0, 1.4f, 1.9f, 2.5f, 3.3f, 4.8f, 12};
        break;
    case mtThick:
        FillThermal(m);
        // Clears the 8 set by FillThermal, so that this sample carries the sd value as its one
        // vapour value, the reverse of the normal sample.
        m.SteamDiffResNum = 0;
        m.SteamSDValue = 0.25f;
        break;
    case mtAir:
        m.Thickness = 4;
        m.ThermalRes = 0.17f;
        // The points are assigned by index without resizing, so a new Material must already have
        // room for at least three.
        m.DiagramPoints[0] = {1, 0.11f};
        m.DiagramPoints[1] = {2.5f, 0.16f};
        m.DiagramPoints[2] = {5, 0.18f};
        m.Ventilled = true;
        break;
    case mtMultiLayers: {
        m.LayerOrdering = 1;
        // SampleLayer calls back into SampleMaterial, but with none of these three types does it
        // come here again, so the nesting ends after one level.
        SimpleLayer brick(SampleLayer(mtNormal));
        SimpleLayer board(SampleLayer(mtThick));
        SimpleLayer air(SampleLayer(mtAir));
        m.Layers = {brick, board, air};
        break;
    }
    case mtGlass:
        m.PartValue = 1.1f;
        m.g = 0.6f;
        break;
    case mtFrame:
        m.PartValue = 1.3f;
        m.FrameWidth = 110;
        break;
    case mtDevider:
        m.PartValue = 0.06f;
        break;
    case mtLambdaTempCorrection:
        m.TempCorrections = {{QStringLiteral("EPS"), 0.0036f}, {QStringLiteral("XPS"), 0.0034f}};
        break;
    case mtLambdaHumidityCorrection:
        m.HumidityCorrectionType = 1;
        m.HumidityCorrections = {{QStringLiteral("beton"), 0.001f, 4}, {QStringLiteral("tégla"), 0.002f, 10}};
        break;
    case mtLambdaAgeCorrection:
        m.AgeCorrections = {{QStringLiteral("PUR"), 1.1f}};
        break;
    default:
        break;
    }
    return m;
}

Layer SampleLayer(qint32 type)
{
    // A multi-layer type is replaced by the normal one, which keeps SampleMaterial and SampleLayer
    // from calling each other without end.
    Layer layer(SampleMaterial(type == mtMultiLayers ? mtNormal : type));
    layer.SetName(QStringLiteral("Réteg %1").arg(type));
    layer.ThermalCondFactor = 0.05f;
    // The tests from here on look at the requested type, not at the replaced one: for
    // mtMultiLayers the material is normal, yet this humidity is 0 and no modifier is set.
    layer.InitialHumidity2 = type == mtNormal ? 1.5f : 0;
    if (type == mtNormal || type == mtThick)
        layer.LambdaModifier = FullModifier();
    if (type == mtAir) {
        layer.SteamRes = 12;
        layer.VentilledA = 800;
        layer.VentilledRs = 0.13f;
    }
    return layer;
}

// The root name and the save arguments are fixed, so two results can differ only through what the
// callback wrote.
QByteArray XmlOf(const std::function<void(XmlNode root)> &write)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    write(doc.DocumentElement());
    return doc.Save("UTF-8", false);
}

// Turns the model into bytes so that two models can be compared without a field list; what
// WriteToStream leaves out is not compared.
QByteArray GridModelStreamBytes(const TGridModel &model)
{
    MyMemoryStream s;
    model.WriteToStream(s);
    return s.Data();
}

void ExpectSamePanel(const Panel &a, const Panel &b)
{
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.simple, b.simple);
    // Member pointers let one loop cover the floats. A failure gives the position in this list
    // counted from 0, so "float field 2" is k. SamplePanel fills its floats in the same order,
    // which makes the expected value easy to find.
    const float Panel::*floats[] = {
        &Panel::x, &Panel::y, &Panel::k, &Panel::Mass, &Panel::DampFactor, &Panel::Delay, &Panel::HeatMass,
        &Panel::HeatMass2, &Panel::HeatCapacity, &Panel::HeatCapacity2, &Panel::FloorHeatAbsorb, &Panel::kGived,
        &Panel::OutSideTemp, &Panel::InSideTemp, &Panel::Rse, &Panel::Rsi, &Panel::OutSideRelHum,
        &Panel::InSideRelHum, &Panel::kModifier, &Panel::FloorLevel, &Panel::DiffusionDays, &Panel::GlassRatio,
        &Panel::InfiltrationFactor, &Panel::InfiltrationLength, &Panel::kFromLayersOriginal, &Panel::kFromLayers,
        &Panel::LayeredkModifier, &Panel::BaseWidth, &Panel::EarthLambda, &Panel::FloorU, &Panel::FloorISOPszi,
        &Panel::FloorISOdt, &Panel::FloorIsolationThickness, &Panel::FloorIsolationResist,
        &Panel::FloorIsolationWidth, &Panel::FloorIsolationHeight, &Panel::L2D, &Panel::WallHeight,
        &Panel::FloorWidth, &Panel::WallU, &Panel::NightPlusR, &Panel::GlassFactor, &Panel::GlassgValue,
        &Panel::ShadowFactor, &Panel::ShadowFactorWinter, &Panel::Absorption, &Panel::Emission, &Panel::Area,
        &Panel::Perimeter, &Panel::AverageU, &Panel::PlinthWallU, &Panel::WallFloorPszi,
    };
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(a.*floats[i], b.*floats[i]) << "float field " << i;
    const qint16 Panel::*shorts[] = {
        &Panel::kModifierMode, &Panel::Ordering, &Panel::LayeredkModifierMode, &Panel::ISOCorrectionMode,
        &Panel::ExtendedWindow, &Panel::GlassMode, &Panel::ShadowMode, &Panel::ExtendedInside,
        &Panel::ExtendedOutside, &Panel::ExtendedGradient, &Panel::Gradient,
    };
    for (size_t i = 0; i < std::size(shorts); ++i)
        EXPECT_EQ(a.*shorts[i], b.*shorts[i]) << "16-bit field " << i;
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.SizesList, b.SizesList);
    EXPECT_EQ(a.OptionsList.Text, b.OptionsList.Text);
    EXPECT_EQ(a.OtherSide, b.OtherSide);
    // When the first panel has no calculated window, the remaining window data may differ; the
    // next check still requires the second panel to have none either.
    EXPECT_TRUE(a.WindowCalc.Equals(b.WindowCalc) || a.WindowCalc.CalculatedWindow == 0);
    EXPECT_EQ(a.WindowCalc.CalculatedWindow, b.WindowCalc.CalculatedWindow);
    EXPECT_EQ(a.WindowCalc.GlassName, b.WindowCalc.GlassName);
    {
        MyMemoryStream ma, mb;
        a.AgrosModel.WriteToStream(ma);
        b.AgrosModel.WriteToStream(mb);
        EXPECT_EQ(ma.Data(), mb.Data()) << "the typed models differ";
    }
    EXPECT_EQ(GridModelStreamBytes(a.GridModel), GridModelStreamBytes(b.GridModel));
    EXPECT_EQ(a.Picture, b.Picture);
    // A differing count has to end the function here, because the loop indexes both lists by the
    // size of the first. The checks after it are then skipped, while the calling test goes on.
    ASSERT_EQ(a.Layers.size(), b.Layers.size());
    for (size_t i = 0; i < a.Layers.size(); ++i) {
        const Layer &la = a.Layers[i];
        const Layer &lb = b.Layers[i];
        ExpectSameMaterial(la, lb);
        EXPECT_EQ(la.ThermalCondFactor, lb.ThermalCondFactor);
        EXPECT_EQ(la.SteamRes, lb.SteamRes);
        EXPECT_EQ(la.InitialHumidity2, lb.InitialHumidity2);
        EXPECT_EQ(la.LambdaModifier, lb.LambdaModifier);
        EXPECT_EQ(la.VarThickness, lb.VarThickness);
        EXPECT_EQ(la.VentilledA, lb.VentilledA);
        EXPECT_EQ(la.VentilledRs, lb.VentilledRs);
    }
    ASSERT_EQ(a.ThermalBridgeModifiers.size(), b.ThermalBridgeModifiers.size());
    for (size_t i = 0; i < a.ThermalBridgeModifiers.size(); ++i) {
        EXPECT_EQ(a.ThermalBridgeModifiers[i].Type, b.ThermalBridgeModifiers[i].Type);
        EXPECT_EQ(a.ThermalBridgeModifiers[i].Name, b.ThermalBridgeModifiers[i].Name);
        EXPECT_EQ(a.ThermalBridgeModifiers[i].Size, b.ThermalBridgeModifiers[i].Size);
        EXPECT_EQ(a.ThermalBridgeModifiers[i].Value, b.ThermalBridgeModifiers[i].Value);
    }
}

// Gives neighbouring fields different values, so that a reader or writer that exchanges two of
// them is noticed.
Panel SamplePanel(qint16 kind)
{
    Panel p;
    p.SetName(QStringLiteral("Külső fal 38"));
    p.Type.Set(kind);
    // Position i in the list gets 0.5 + 0.25 x i: x is 0.5, y 0.75, k 1.0, and the last of the 52
    // is 13.25. Steps of a quarter are exact in binary, so adding them up brings no rounding.
    float v = 0.5f;
    for (float *f : {&p.x, &p.y, &p.k, &p.Mass, &p.DampFactor, &p.Delay, &p.HeatMass, &p.HeatMass2,
                     &p.HeatCapacity, &p.HeatCapacity2, &p.FloorHeatAbsorb, &p.kGived, &p.OutSideTemp,
                     &p.InSideTemp, &p.Rse, &p.Rsi, &p.OutSideRelHum, &p.InSideRelHum, &p.kModifier,
                     &p.FloorLevel, &p.DiffusionDays, &p.GlassRatio, &p.InfiltrationFactor, &p.InfiltrationLength,
                     &p.kFromLayersOriginal, &p.kFromLayers, &p.LayeredkModifier, &p.BaseWidth, &p.EarthLambda,
                     &p.FloorU, &p.FloorISOPszi, &p.FloorISOdt, &p.FloorIsolationThickness,
                     &p.FloorIsolationResist, &p.FloorIsolationWidth, &p.FloorIsolationHeight, &p.L2D,
                     &p.WallHeight, &p.FloorWidth, &p.WallU, &p.NightPlusR, &p.GlassFactor, &p.GlassgValue,
                     &p.ShadowFactor, &p.ShadowFactorWinter, &p.Absorption, &p.Emission, &p.Area, &p.Perimeter,
                     &p.AverageU, &p.PlinthWallU, &p.WallFloorPszi}) {
        *f = v;
        v += 0.25f;
    }
    // The ten modes alternate between 1 and 0, starting with 1 for kModifierMode and 0 for
    // Ordering. Gradient is left out of the list and gets its own value below.
    qint16 n = 1;
    for (qint16 *s : {&p.kModifierMode, &p.Ordering, &p.LayeredkModifierMode, &p.ISOCorrectionMode,
                      &p.ExtendedWindow, &p.GlassMode, &p.ShadowMode, &p.ExtendedInside, &p.ExtendedOutside,
                      &p.ExtendedGradient}) {
        *s = n % 2 == 0 ? 0 : 1;
        ++n;
    }
    p.Gradient = 45;
    // Quotes, angle brackets and the ampersand need care in XML, and the accented letters and the
    // dash depend on the encoding.
    p.Description = QStringLiteral("Leírás – \"idézet\" <>&");
    p.SizesList = QStringLiteral("1.2 * 1.5;0.9 * 2.1");
    p.OptionsList.Text = QStringLiteral("DiagramCalc=Simple,CalcReport");
    p.OtherSide.SetTemperatures(8, 24, 1);
    p.OtherSide.SetFactors(0.4f, 1);

    Layer brick = SampleLayer(mtNormal);
    Layer air = SampleLayer(mtAir);
    // The four numbers differ from one another, so an exchanged pair shows up in the comparison.
    air.VarThickness = {1, 6, 2, 0};
    Layer insulation = SampleLayer(mtThick);
    insulation.VarThickness = {5, 20, 4, 12};
    // SampleLayer makes a ventilated air layer, so the flag and both ventilation values are reset
    // to get the closed kind. The last layer of the list keeps them, without a variable thickness.
    Layer closedAir = SampleLayer(mtAir);
    closedAir.Ventilled = false;
    closedAir.VentilledA = 0;
    closedAir.VentilledRs = 0;
    p.Layers = {brick, air, insulation, closedAir, SampleLayer(mtAir)};
    // Has to follow the assignment of the list, since it takes no argument and works on what the
    // panel holds by then.
    p.RenumberLayers();

    ThermalBridgeModifier bridge;
    bridge.Type = ThermalBridgeModifier::LinearBridge;
    bridge.Name = QStringLiteral("koszorú");
    bridge.Size = 0.4f;
    bridge.Value = 0.3f;
    // Uses the air-void fields in place of the name, size and value, which stay at their defaults,
    // so the two corrections fill different parts of the record.
    ThermalBridgeModifier voids;
    voids.Type = ThermalBridgeModifier::AirVoids;
    voids.AirVoidsType = 1;
    voids.AirVoidsR = 2.5f;
    p.ThermalBridgeModifiers = {bridge, voids};

    // ExpectSamePanel insists on equal window data only if this field is not 0 in its first panel.
    p.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    p.WindowCalc.GlassName = QStringLiteral("2 rétegű");
    p.WindowCalc.Ug = 1.1f;
    p.WindowCalc.Uf[0] = 1.3f;
    p.WindowCalc.Width[0] = 110;
    return p;
}
