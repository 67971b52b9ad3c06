/*
 * Tests the XML form of a Panel: which elements are written for a kind and in what order, what
 * comes back from them, and how the reader treats input it did not write itself. Write and Read go
 * through a root element with the panel as its first child; Element builds the same frame around a
 * few attributes and children, so a rule can be tested alone. Not all that is written is read
 * again: computed values and the display name of the type are in the file for other readers, and
 * the tests check that loading ignores them.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Panel.h"

#include <QFile>
#include <QLocale>

namespace {

class PanelXmlTest : public FabricTest {};

// The names of the children of the first element under the root.
QStringList ChildNames(const QByteArray &xml)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(xml));
    QStringList names;
    for (XmlNode c = doc.DocumentElement().FirstChildElement().FirstChildElement(); c; c = c.NextSiblingElement())
        names.append(c.Name());
    return names;
}

// The path argument is optional for the caller, but ReadXML needs a string to write into, so a
// local one takes its place. A parse error is printed with the failure, and reading still goes on.
Panel Read(const QByteArray &xml, QString *path = nullptr)
{
    XmlDocument doc;
    QString error;
    EXPECT_TRUE(doc.Parse(xml, &error)) << error.toStdString();
    Panel p;
    QString ignored;
    EXPECT_TRUE(p.ReadXML(doc.DocumentElement().FirstChildElement(), path ? *path : ignored));
    return p;
}

QByteArray Write(Panel &p)
{
    return XmlOf([&](XmlNode root) { p.WriteXML(root, QStringLiteral("Nyílászárók")); });
}

// The pieces are inserted as they are, so they must already be valid XML. An empty attribute
// string is fine, as it leaves just a blank in the tag.
QByteArray Element(const char *attributes, const char *children)
{
    return QByteArray("<Root><Kalvend32Panel ") + attributes + ">" + children + "</Kalvend32Panel></Root>";
}

} // namespace

TEST_F(PanelXmlTest, WindowWritesItsGroups)
{
    Panel window = SamplePanel(10);
    window.simple = 1;
    // An empty size list must produce no SizesList element, which is why the expected names lack
    // it.
    window.SizesList.clear();
    const QByteArray xml = Write(window);
    EXPECT_TRUE(xml.contains("<Kalvend32Panel Type=\"OutsideWindow\" Layered=\"No\">")) << xml.toStdString();
    const QStringList expected = {
        "ItemHeader", "Type", "x", "y", "k", "GlassRatio", "ExtendedWindow", "FNightPlusR", "GlassMode",
        "GlassFactor", "GlassgValue", "ShadowMode", "ShadowFactor", "FShadowFactorWinter", "WindowCalc",
        "ExtendedGradient", "Gradient", "ExtendedOutside", "Absorption", "Emission", "OptionsList",
        "InfiltrationFactor", "InfiltrationLength", "Description",
    };
    EXPECT_EQ(ChildNames(xml), expected);
    // The kind is in the file twice. The reader uses the fixed name in the Type attribute; this
    // element holds the display text, and one of the reader cases below shows that it is ignored.
    EXPECT_TRUE(xml.contains("<Type>Külső ablak</Type>"));

    const Panel back = Read(xml);
    EXPECT_EQ(back.Type.GetType(), 10);
    EXPECT_EQ(back.simple, 1);
    EXPECT_EQ(back.NightPlusR, window.NightPlusR);
    EXPECT_EQ(back.ShadowFactorWinter, window.ShadowFactorWinter);
    EXPECT_EQ(back.InfiltrationLength, window.InfiltrationLength);
    EXPECT_EQ(back.GlassRatio, window.GlassRatio);
    EXPECT_EQ(back.Absorption, window.Absorption);
    EXPECT_EQ(back.Gradient, 45);
    EXPECT_EQ(back.WindowCalc.GlassName, window.WindowCalc.GlassName);
    EXPECT_EQ(back.Description, window.Description);
    EXPECT_TRUE(back.Layers.empty());
}

TEST_F(PanelXmlTest, LayeredWallRoundTrips)
{
    Panel wall = SamplePanel(0);
    // A kGived of 0 is left out of the file, which is checked below, and mode 0 is written as Plus
    // where mode 1 is written as Percent.
    wall.kGived = 0;
    wall.LayeredkModifierMode = 0;
    const QByteArray xml = Write(wall);
    const QStringList names = ChildNames(xml);
    const QStringList head = {"ItemHeader", "Type", "x", "y", "k", "ExtendedGradient", "Gradient", "ExtendedOutside",
                              "Absorption", "Emission", "SizesList", "OptionsList", "Mass", "DampFactor", "Delay",
                              "HeatMass", "HeatMass2", "HeatCapacity", "HeatCapacity2", "Description", "LayeredPanel",
                              "OutSideTemp", "InSideTemp", "Rse", "Rsi", "OutSideRelHum", "InSideRelHum",
                              "DiffusionDays", "kFromLayersOriginal", "kFromLayers", "kModifier", "LayeredkModifier"};
    // Only the start of the list is compared name by name. The layers and bridge modifiers repeat,
    // so they are counted, and the last name shows that the modifiers come after the layers.
    EXPECT_EQ(names.mid(0, head.size()), head);
    EXPECT_EQ(names.count("PanelLayer"), 5);
    EXPECT_EQ(names.count("ThermalBridgeModifier"), 2);
    EXPECT_EQ(names.last(), QStringLiteral("ThermalBridgeModifier"));
    EXPECT_FALSE(names.contains("kGived"));
    EXPECT_FALSE(names.contains("FloorLevel")) << "only for kinds in contact with the ground";
    EXPECT_TRUE(xml.contains("<LayeredPanel Ordering=\"Normal\"/>"));
    EXPECT_TRUE(xml.contains("<kModifier ModifierMode=\"Percent\">"));
    EXPECT_TRUE(xml.contains("<LayeredkModifier ModifierMode=\"Plus\">"));

    QString path;
    Panel back = Read(xml, &path);
    EXPECT_EQ(path, QStringLiteral("Nyílászárók"));
    EXPECT_EQ(back.GetName(), wall.GetName());
    EXPECT_EQ(back.kFromLayers, 0) << "computed values are not read";
    EXPECT_EQ(back.kFromLayersOriginal, 0);
    for (size_t i = 0; i < back.Layers.size(); ++i)
        EXPECT_EQ(back.Layers[i].Number, qint16(i + 1));
    // Everything the element carries for the kind comes back; the rest keeps
    // the new structure's defaults.
    Panel expected;
    expected.Type = wall.Type;
    // Pointers to members let one loop copy many fields of the same type; the floats and the
    // shorts need a loop each.
    for (float Panel::*f : {&Panel::x, &Panel::y, &Panel::k, &Panel::Absorption, &Panel::Emission, &Panel::Mass,
                            &Panel::DampFactor, &Panel::Delay, &Panel::HeatMass, &Panel::HeatMass2,
                            &Panel::HeatCapacity, &Panel::HeatCapacity2, &Panel::OutSideTemp, &Panel::InSideTemp,
                            &Panel::Rse, &Panel::Rsi, &Panel::OutSideRelHum, &Panel::InSideRelHum,
                            &Panel::DiffusionDays, &Panel::kModifier, &Panel::LayeredkModifier})
        expected.*f = wall.*f;
    for (qint16 Panel::*f : {&Panel::ExtendedGradient, &Panel::Gradient, &Panel::ExtendedOutside, &Panel::Ordering,
                             &Panel::kModifierMode, &Panel::LayeredkModifierMode})
        expected.*f = wall.*f;
    expected.SizesList = wall.SizesList;
    expected.OptionsList = wall.OptionsList;
    expected.Description = wall.Description;
    expected.ThermalBridgeModifiers = wall.ThermalBridgeModifiers;
    expected.Layers = wall.Layers;
    for (Layer &layer : expected.Layers) {
        layer.Flags = 0; // a layer element carries no flags
        // The factor of an air layer is not carried by the file either, so it is expected as 0.
        if (layer.Type == mtAir)
            layer.ThermalCondFactor = 0;
    }
    expected.Layers[3].SteamRes = 0; // a closed air layer writes no ventilation group
    ExpectSamePanel(back, expected);
}

TEST_F(PanelXmlTest, GroundFloorGroups)
{
    Panel floor = SamplePanel(26);
    const QByteArray xml = Write(floor);
    const QStringList names = ChildNames(xml);
    // Counted instead of merely looked for, so that an element written twice would fail.
    EXPECT_EQ(names.count("EarthLambda"), 1);
    EXPECT_EQ(names.count("FloorLevel"), 1);
    EXPECT_TRUE(names.contains("FloorHeatAbsorb"));
    EXPECT_TRUE(names.contains("ISOCorrectionMode"));
    const Panel back = Read(xml);
    EXPECT_EQ(back.Area, floor.Area);
    EXPECT_EQ(back.WallFloorPszi, floor.WallFloorPszi);
    EXPECT_EQ(back.PlinthWallU, floor.PlinthWallU);
    EXPECT_EQ(back.FloorIsolationHeight, floor.FloorIsolationHeight);
    EXPECT_EQ(back.ISOCorrectionMode, floor.ISOCorrectionMode);
    EXPECT_EQ(back.FloorLevel, floor.FloorLevel);

    // A floor element without attributes must be accepted and leave the values at 0, not fail as
    // incomplete.
    const Panel noAttributes = Read(Element("Type=\"FloorISO\"", "<ISOFloor/>"));
    EXPECT_EQ(noAttributes.Area, 0);
    EXPECT_EQ(noAttributes.simple, 0) << "without Layered the new structure stays layered";

    Panel basement = SamplePanel(25);
    const QStringList basementNames = ChildNames(Write(basement));
    EXPECT_TRUE(basementNames.contains("FloorU"));
    EXPECT_FALSE(basementNames.contains("BaseWidth"));
}

TEST_F(PanelXmlTest, NumbersAreWrittenWithAPoint)
{
    Panel wall = SamplePanel(0);
    wall.Absorption = 0.7f;
    wall.Emission = 0.93f;
    // A Hungarian locale writes a decimal comma. The default locale applies to the whole process,
    // so it is set back to C right after writing, before anything else can depend on it.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QByteArray xml = Write(wall);
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(xml.contains("<Absorption>0.7</Absorption><Emission>0.93</Emission>")) << xml.toStdString();
}

TEST_F(PanelXmlTest, ReaderRules)
{
    struct Case {
        const char *attributes;
        const char *children;
        std::function<void(const Panel &)> check;
    };
    // Each case gives the attributes, the children and a check on the panel read from them. A type
    // name that is unknown or differs in case, such as Roof7 or outsidewall, ends as type 60
    // without an error. Layered="yes" gives a simple structure, whereas a missing attribute leaves
    // it layered.
    const Case cases[] = {
        {"Type=\"OutsideWall\"", "<k>2.5/2</k><x>1,25</x>",
         [](const Panel &p) {
             // Number fields accept a calculation and a decimal comma: 2.5/2 and 1,25 both give
             // 1.25.
             EXPECT_FLOAT_EQ(p.k, 1.25f);
             EXPECT_FLOAT_EQ(p.x, 1.25f);
         }},
        {"Type=\"Roof7\" Layered=\"Yes\"", "", [](const Panel &p) { EXPECT_EQ(p.Type.GetType(), 60); }},
        {"Type=\"outsidewall\"", "", [](const Panel &p) { EXPECT_EQ(p.Type.GetType(), 60); }},
        {"Layered=\"yes\"", "", [](const Panel &p) { EXPECT_EQ(p.simple, 1); }},
        {"", "<kModifier>10</kModifier><LayeredkModifier ModifierMode=\"Plus\">0.02</LayeredkModifier>",
         [](const Panel &p) {
             EXPECT_EQ(p.kModifier, 10);
             // Without a ModifierMode attribute the mode is 1, while Plus sets 0.
             EXPECT_EQ(p.kModifierMode, 1);
             EXPECT_EQ(p.LayeredkModifierMode, 0);
         }},
        {"", "<InSideAlpha>8</InSideAlpha><OutSideAlpha>24</OutSideAlpha>",
         [](const Panel &p) {
             // The older elements hold coefficients: 1/8 = 0.125 becomes 0.13 and 1/24 = 0.0417
             // becomes 0.04.
             EXPECT_FLOAT_EQ(p.Rsi, 0.13f);
             EXPECT_FLOAT_EQ(p.Rse, 0.04f);
         }},
        {"", "<Rsi>0.2</Rsi><InSideAlpha>7.7</InSideAlpha><OutSideAlpha>0</OutSideAlpha><Rse>0.05</Rse>",
         [](const Panel &p) {
             // Old and new elements set the same field in the order of the file, so 1/7.7 = 0.13
             // replaces the 0.2 before it. In the same way the 0.05 replaces what the coefficient
             // of 0 left in Rse.
             EXPECT_FLOAT_EQ(p.Rsi, 0.13f) << "the later element wins";
             EXPECT_FLOAT_EQ(p.Rse, 0.05f);
         }},
        {"", "<Description/><Gradient>44.9</Gradient><LayeredPanel Ordering=\"reverse\"/>",
         [](const Panel &p) {
             EXPECT_EQ(p.Description, QString());
             // The fraction is cut off, not rounded: 44.9 gives 44.
             EXPECT_EQ(p.Gradient, 44);
             EXPECT_EQ(p.Ordering, 0);
         }},
        {"", "<OverSideTemp Flags=\"1\" BuWinter=\"0.5\"/><Type>ignored</Type><kFromLayers>3</kFromLayers>",
         [](const Panel &p) {
             // These values are attributes of the element, not children. The Type and kFromLayers
             // elements after it must have no effect.
             EXPECT_EQ(p.OtherSide.Flags, 1);
             EXPECT_EQ(p.OtherSide.BuWinter, 0.5f);
             EXPECT_EQ(p.kFromLayers, 0);
         }},
        {"", "<PanelLayer DataMode=\"Thick\"><LayerName>a</LayerName></PanelLayer>"
             "<PanelLayer DataMode=\"Normal\"><LayerName>b</LayerName></PanelLayer>",
         [](const Panel &p) {
             // A failed ASSERT leaves only this lambda, and that is enough to keep the index below
             // within the list.
             ASSERT_EQ(p.Layers.size(), 2u);
             EXPECT_EQ(p.Layers[1].GetName(), QStringLiteral("b"));
             EXPECT_EQ(p.Layers[1].Number, 2);
         }},
    };
    for (const Case &c : cases) {
        // All cases share the same check call, so the trace with the XML pieces tells which one
        // failed.
        SCOPED_TRACE(std::string(c.attributes) + c.children);
        c.check(Read(Element(c.attributes, c.children)));
    }

    // Bad numbers must raise an exception instead of being read in part: a unit after the number
    // is refused, and so is 1.5 for GlassMode, although Gradient above accepts a fraction.
    for (const char *bad : {"<x>1 m</x>", "<GlassMode>1.5</GlassMode>"}) {
        XmlDocument doc;
        ASSERT_TRUE(doc.Parse(Element("", bad)));
        Panel p;
        QString path;
        EXPECT_THROW(p.ReadXML(doc.DocumentElement().FirstChildElement(), path), Exception) << bad;
    }
}

TEST_F(PanelXmlTest, OlderFileWithHeatTransferCoefficients)
{
    // The test data directory is a string literal from the build, joined to the file name at
    // compile time.
    QFile file(QStringLiteral(KV_TEST_DATA "/fabric/panel-older-names.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(file.readAll()));
    Panel p;
    QString path;
    // In this file the panel is the document element itself, so there is no step down to a first
    // child as in Read.
    ASSERT_TRUE(p.ReadXML(doc.DocumentElement(), path));
    EXPECT_EQ(p.GetName(), QStringLiteral("Régi lapostető"));
    // Nested folders come back as one path with a backslash between the names.
    EXPECT_EQ(path, QStringLiteral("Tetők\\Régiek"));
    EXPECT_EQ(p.Type.GetType(), 3);
    // The panel holds resistances even though the file gives coefficients; 0.1 and 0.04 are the
    // converted values.
    EXPECT_FLOAT_EQ(p.Rsi, 0.1f);
    EXPECT_FLOAT_EQ(p.Rse, 0.04f);
    EXPECT_EQ(p.Ordering, 1);
    ASSERT_EQ(p.Layers.size(), 2u);
    EXPECT_EQ(p.Layers[0].GetName(), QStringLiteral("Bitumenes lemez"));
    EXPECT_FLOAT_EQ(p.Layers[1].Thickness, 12);
    EXPECT_FLOAT_EQ(p.Layers[1].ThermalCond, 0.04f);
    EXPECT_EQ(p.Description, QStringLiteral("1985-ös kiviteli terv"));
}
