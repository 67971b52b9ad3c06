/*
 * Checks the two XML resource files of materials and structures against each other and against
 * published table values. Materials() turns Materials.xml into a map keyed by name, and the tests
 * on Structures.xml find each layer's material there by the layer's name, so a renamed material
 * breaks the link between the files. The two air layer tests follow the resistance from the table
 * in the XML through ReadXML into the U-value calculation. The last test opens no file and builds
 * its input from short XML texts.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"

#include <QFile>

#include <map>
#include <memory>
#include <set>

namespace {

// Both helpers are static and keep nothing between calls: each call parses the file anew, so a
// test may change the copies it gets without affecting another test.
class StarterDatabaseTest : public FabricTest {
protected:
    // Failures are recorded with EXPECT because gtest's ASSERT macros return without a value and
    // can't stand in a function that returns one. After a failed open the code therefore goes on
    // to the parse, and one missing file may report more than one failure.
    static XmlDocument Load(const char *name)
    {
        // KV_RESOURCES has to be a string literal, since it is joined with the next literal at
        // compile time.
        QFile file(QStringLiteral(KV_RESOURCES "/fabric/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        XmlDocument doc;
        QString error;
        EXPECT_TRUE(doc.Parse(file.readAll(), &error)) << error.toStdString();
        return doc;
    }

    // The map key is the item name alone, without its group path, so two materials of the same
    // name in different groups count as duplicates. emplace keeps the first of them and the test
    // reports the second.
    static std::map<QString, Material> Materials()
    {
        std::map<QString, Material> out;
        XmlDocument doc = Load("Materials.xml");
        for (XmlNode e = doc.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement()) {
            Material m;
            QString path;
            EXPECT_TRUE(m.ReadXML(e, path));
            EXPECT_FALSE(path.isEmpty()) << m.GetName().toStdString();
            EXPECT_TRUE(out.emplace(m.GetName(), m).second) << "names are unique: " << m.GetName().toStdString();
        }
        return out;
    }
};

} // namespace

TEST_F(StarterDatabaseTest, MaterialsAreConsistentAndFromTheTables)
{
    std::map<QString, Material> materials = Materials();
    std::map<qint32, int> perType;
    for (auto &[name, m] : materials) {
        // operator[] starts a type not met before at 0, so the counts below fail plainly, without
        // an exception, when a type is absent from the file.
        ++perType[m.Type];
        EXPECT_EQ(m.CheckData(), 0) << name.toStdString();
        // The physical figures are required of thick materials here; for the other types this loop
        // asks no more than CheckData.
        if (m.Type == mtThick) {
            EXPECT_GT(m.ThermalCond, 0) << name.toStdString();
            EXPECT_GT(m.Density, 0) << name.toStdString();
            EXPECT_GT(m.HeatCapacity, 0) << name.toStdString();
            EXPECT_GT(m.SteamDiffResNum, 0) << name.toStdString();
            EXPECT_GT(m.Thickness, 0) << name.toStdString();
        }
    }
    // Thick materials have a lower bound and may be added freely. The other four counts are exact
    // and must be changed together with the file.
    EXPECT_GE(perType[mtThick], 60);
    EXPECT_EQ(perType[mtAir], 3);
    EXPECT_EQ(perType[mtGlass], 3);
    EXPECT_EQ(perType[mtFrame], 3);
    EXPECT_EQ(perType[mtDevider], 2);

    // Values of EN ISO 10456 Table 3: density, conductivity, specific heat, mu.
    struct Row {
        const char *name;
        float rho, lambda, c, mu;
    };
    // Heat capacity is in kJ/(kg·K), so concrete's 1000 J/(kg·K) stands as 1.0. The metals carry a
    // mu of 1000000 as a finite number in place of infinity. The values are compared exactly,
    // which works because both sides are floats of the same decimal.
    const Row rows[] = {
        {"Beton, 2400 kg/m³", 2400, 2.0f, 1.0f, 130},   {"Vasbeton, 2% acél", 2400, 2.5f, 1.0f, 130},
        {"Gipszkarton, 900 kg/m³", 900, 0.25f, 1.0f, 10}, {"OSB lap", 650, 0.13f, 1.7f, 50},
        {"Fa, 500 kg/m³", 500, 0.13f, 1.6f, 50},        {"Acél", 7800, 50, 0.45f, 1000000},
        {"Alumíniumötvözet", 2800, 160, 0.88f, 1000000}, {"Cementhabarcs, cementvakolat", 1800, 1.0f, 1.0f, 10},
        {"Gránit", 2600, 2.8f, 1.0f, 10000},           {"Bitumenes lemez", 1100, 0.23f, 1.0f, 50000},
    };
    for (const Row &r : rows) {
        const auto it = materials.find(QString::fromUtf8(r.name));
        // A missing name has to end the test here, because the iterator is dereferenced next.
        ASSERT_NE(it, materials.end()) << r.name;
        EXPECT_EQ(it->second.Density, r.rho) << r.name;
        EXPECT_EQ(it->second.ThermalCond, r.lambda) << r.name;
        EXPECT_EQ(it->second.HeatCapacity, r.c) << r.name;
        EXPECT_EQ(it->second.SteamDiffResNum, r.mu) << r.name;
    }

    // Unventilated air layers of EN ISO 6946 against their thickness.
    Material horizontal = materials.at(QStringLiteral("Zárt légréteg, vízszintes hőáram"));
    // These are copies, since the loop below sets their Thickness. at() throws on an unknown name,
    // which gtest reports as a failure.
    Material down = materials.at(QStringLiteral("Zárt légréteg, lefelé hőáram"));
    Material up = materials.at(QStringLiteral("Zárt légréteg, felfelé hőáram"));
    struct Air {
        float cm, up, horizontal, down;
    };
    // Up to 1 cm the direction of the heat flow makes no difference; from 1.5 cm on the upward
    // value stays at 0.16, while the downward one climbs to 0.23. The 40 cm row expects the same
    // values as 30 cm: beyond that thickness nothing is extrapolated.
    for (const Air a : {Air{0.5f, 0.11f, 0.11f, 0.11f}, Air{1, 0.15f, 0.15f, 0.15f}, Air{1.5f, 0.16f, 0.17f, 0.17f},
                        Air{2.5f, 0.16f, 0.18f, 0.19f}, Air{5, 0.16f, 0.18f, 0.21f}, Air{30, 0.16f, 0.18f, 0.23f},
                        Air{40, 0.16f, 0.18f, 0.23f}}) {
        for (auto [m, r] : {std::pair{&up, a.up}, std::pair{&horizontal, a.horizontal}, std::pair{&down, a.down}}) {
            m->Thickness = a.cm;
            EXPECT_FLOAT_EQ(m->CalcAirLayerResistance(), r) << a.cm;
        }
    }
    // Between two table rows the resistance is interpolated.
    down.Thickness = 7.5f;
    // Halfway between 0.21 at 5 cm and 0.22 at 10 cm: 0.21 + 2.5/5 x 0.01 = 0.215.
    EXPECT_FLOAT_EQ(down.CalcAirLayerResistance(), 0.215f);
}

// A structure's layers hold their own copies of the material data. This test keeps the copies
// equal, so a value changed in Materials.xml has to be changed in Structures.xml too. Thickness is
// not compared, as a layer has its own.
TEST_F(StarterDatabaseTest, StructuresAreBuiltFromTheMaterials)
{
    const std::map<QString, Material> materials = Materials();
    XmlDocument doc = Load("Structures.xml");
    int layered = 0;
    int windows = 0;
    std::set<QString> names;
    for (XmlNode e = doc.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement()) {
        Panel p;
        QString path;
        ASSERT_TRUE(p.ReadXML(e, path));
        const std::string name = p.GetName().toStdString();
        EXPECT_TRUE(names.insert(p.GetName()).second) << name;
        EXPECT_FALSE(path.isEmpty()) << name;
        EXPECT_FALSE(p.HasUnsetType()) << name;
        EXPECT_TRUE(p.HasData()) << name;
        // Zero means the structure is built of layers. One that is neither layered nor glazed gets
        // no more than the common checks above and is counted in neither total.
        if (p.simple == 0) {
            ++layered;
            EXPECT_EQ(p.Validate(), 0) << name;
            // -1 is no possible resistance, so an output left unwritten would show up in the
            // comparison with the stored values.
            float rse = -1, rsi = -1;
            ASSERT_TRUE(p.SetDefaultSurfaceResistances(rse, rsi)) << name;
            EXPECT_EQ(p.Rse, rse) << name;
            EXPECT_EQ(p.Rsi, rsi) << name;
            for (Layer &layer : p.Layers) {
                const auto it = materials.find(layer.GetName());
                ASSERT_NE(it, materials.end()) << name << ": " << layer.GetName().toStdString();
                const Material &m = it->second;
                EXPECT_EQ(layer.Type, m.Type);
                EXPECT_EQ(layer.ThermalCond, m.ThermalCond) << layer.GetName().toStdString();
                EXPECT_EQ(layer.Density, m.Density) << layer.GetName().toStdString();
                EXPECT_EQ(layer.HeatCapacity, m.HeatCapacity) << layer.GetName().toStdString();
                EXPECT_EQ(layer.SteamDiffResNum, m.SteamDiffResNum) << layer.GetName().toStdString();
                // An air layer carries its resistance table along, and that has to match the
                // material's as well.
                EXPECT_EQ(layer.DiagramPoints, m.DiagramPoints) << layer.GetName().toStdString();
                EXPECT_EQ(layer.CheckData(), 0);
            }
        } else if (p.Type.IsGlazed()) {
            ++windows;
            // Both values are taken before CalculateWindow, so the comparison is with what the
            // file gave even if the calculation writes to the panel.
            const float given = p.k;
            const float ratio = p.GlassRatio;
            p.CalculateWindow();
            // The stored U must be what the stored window data yield. The tolerance is tight
            // enough that a U rounded to two decimals in the file would generally fail.
            EXPECT_NEAR(p.WindowCalc.Uw, given, 1e-5) << name;
            EXPECT_EQ(p.WindowCalc.GlassRatio, ratio) << name;
            EXPECT_EQ(p.GetGlassgValue(), p.WindowCalc.g) << name;
        }
    }
    // Exact totals also catch a file that yields no elements, for which the loop would pass
    // without checking anything.
    EXPECT_EQ(layered, 12);
    EXPECT_EQ(windows, 4);
}

TEST_F(StarterDatabaseTest, AirLayersOfTheStructuresTakeTheirResistanceFromTheirTable)
{
    const std::map<QString, Material> materials = Materials();
    XmlDocument doc = Load("Structures.xml");
    // Guards the worked example below: if the partition were renamed, its checks would otherwise
    // be skipped in silence.
    bool partitionSeen = false;
    for (XmlNode e = doc.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement()) {
        Panel p;
        QString path;
        ASSERT_TRUE(p.ReadXML(e, path));
        if (p.simple != 0)
            continue;
        for (Layer &layer : p.Layers) {
            if (layer.Type != mtAir)
                continue;
            // The layer's resistance is the table's at the layer's thickness,
            // as the material of the same name gives it there.
            Material m = materials.at(layer.GetName());
            // The material has a thickness of its own, so the copy is set to the layer's before
            // its table is read.
            m.Thickness = layer.Thickness;
            // Needed beside the equality, which would also hold if both resistances were 0.
            EXPECT_GT(layer.ThermalRes, 0) << p.GetName().toStdString();
            EXPECT_FLOAT_EQ(layer.ThermalRes, m.CalcAirLayerResistance()) << p.GetName().toStdString();
        }
        if (p.GetName() == QStringLiteral("Gipszkarton válaszfal, légréteg")) {
            partitionSeen = true;
            ASSERT_TRUE(CalculateU(p));
            // 0.13 + 1.25/100/0.25 + 0.18 (closed 5 cm layer, horizontal flow)
            // + 0.05 + 0.13 = 0.54 m²K/W.
            EXPECT_NEAR(p.TotalR, 0.54f, 1e-4f);
            // With no corrections in play U is the plain reciprocal, 1/0.54 = 1.852 W/m²K.
            EXPECT_NEAR(p.CalculatedU, 1 / 0.54f, 1e-3f);
        }
    }
    EXPECT_TRUE(partitionSeen);
}

TEST_F(StarterDatabaseTest, AnAirLayerReadWithoutItsResistanceGetsItFromItsTable)
{
    // A layer and a material as a hand-written file gives them: the table
    // without the resistance it yields.
    const QByteArray layerXml = "<PanelLayer DataMode=\"Air\"><LayerName>L</LayerName><Thickness>7.5</Thickness>"
                                "<AirLayer Ventilled=\"No\"/><ThermalRes>0</ThermalRes>"
                                "<ThermalResDiagramPoint x=\"5\">0.21</ThermalResDiagramPoint>"
                                "<ThermalResDiagramPoint x=\"10\">0.22</ThermalResDiagramPoint></PanelLayer>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(layerXml));
    Layer layer;
    layer.ReadXML(doc.DocumentElement());
    // 7.5 cm lies midway between the two points, giving 0.215; the stored 0 must not survive the
    // reading.
    EXPECT_FLOAT_EQ(layer.ThermalRes, 0.215f);

    const QByteArray materialXml = "<Kalvend32Material Type=\"Air\"><ItemHeader><ItemName>M</ItemName>"
                                   "<ItemPath>G</ItemPath></ItemHeader><Thickness>2.5</Thickness>"
                                   "<AirLayer Ventilled=\"No\"/><ThermalRes>0</ThermalRes>"
                                   "<ThermalResDiagramPoint x=\"1\">0.15</ThermalResDiagramPoint>"
                                   "<ThermalResDiagramPoint x=\"5\">0.19</ThermalResDiagramPoint></Kalvend32Material>";
    XmlDocument materialDoc;
    ASSERT_TRUE(materialDoc.Parse(materialXml));
    Material material;
    QString path;
    ASSERT_TRUE(material.ReadXML(materialDoc.DocumentElement(), path));
    // 0.15 + (2.5 - 1)/(5 - 1) x 0.04 = 0.165. The points are this text's own, so the result can't
    // come from a built-in table.
    EXPECT_FLOAT_EQ(material.ThermalRes, 0.165f);

    // A stored layer whose resistance was never settled: the structure's
    // calculation takes the table's value at the layer's thickness.
    Panel wall;
    wall.Rsi = 0.13f;
    wall.Rse = 0.13f;
    // Undoes what ReadXML settled. It has to come before push_back, which copies the layer into
    // the wall.
    layer.ThermalRes = 0;
    wall.Layers.push_back(layer);
    // The physical checks after the total refuse a lone air layer (it has
    // no vapour resistance); the total is what is looked at here.
    CalculateU(wall);
    EXPECT_NEAR(wall.TotalR, 0.13f + 0.215f + 0.13f, 1e-5f);

    // An air layer without a table keeps the resistance it was given.
    Layer plain;
    plain.Type = mtAir;
    plain.Thickness = 3;
    plain.ThermalRes = 0.17f;
    // The function returns the resistance and also leaves it in the field, so both are checked.
    EXPECT_FLOAT_EQ(plain.SettleAirLayerResistance(), 0.17f);
    EXPECT_FLOAT_EQ(plain.ThermalRes, 0.17f);
}
