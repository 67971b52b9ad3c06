#include "FabricTestSupport.h"

#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"

#include <QFile>

#include <map>
#include <memory>
#include <set>

namespace {

class StarterDatabaseTest : public FabricTest {
protected:
    static XmlDocument Load(const char *name)
    {
        QFile file(QStringLiteral(KV_RESOURCES "/fabric/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        XmlDocument doc;
        QString error;
        EXPECT_TRUE(doc.Parse(file.readAll(), &error)) << error.toStdString();
        return doc;
    }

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
        ++perType[m.Type];
        EXPECT_EQ(m.CheckData(), 0) << name.toStdString();
        if (m.Type == mtThick) {
            EXPECT_GT(m.ThermalCond, 0) << name.toStdString();
            EXPECT_GT(m.Density, 0) << name.toStdString();
            EXPECT_GT(m.HeatCapacity, 0) << name.toStdString();
            EXPECT_GT(m.SteamDiffResNum, 0) << name.toStdString();
            EXPECT_GT(m.Thickness, 0) << name.toStdString();
        }
    }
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
    const Row rows[] = {
        {"Beton, 2400 kg/m3", 2400, 2.0f, 1.0f, 130},   {"Vasbeton, 2% acél", 2400, 2.5f, 1.0f, 130},
        {"Gipszkarton, 900 kg/m3", 900, 0.25f, 1.0f, 10}, {"OSB lap", 650, 0.13f, 1.7f, 50},
        {"Fa, 500 kg/m3", 500, 0.13f, 1.6f, 50},        {"Acél", 7800, 50, 0.45f, 1000000},
        {"Alumíniumötvözet", 2800, 160, 0.88f, 1000000}, {"Cementhabarcs, cementvakolat", 1800, 1.0f, 1.0f, 10},
        {"Gránit", 2600, 2.8f, 1.0f, 10000},           {"Bitumenes lemez", 1100, 0.23f, 1.0f, 50000},
    };
    for (const Row &r : rows) {
        const auto it = materials.find(QString::fromUtf8(r.name));
        ASSERT_NE(it, materials.end()) << r.name;
        EXPECT_EQ(it->second.Density, r.rho) << r.name;
        EXPECT_EQ(it->second.ThermalCond, r.lambda) << r.name;
        EXPECT_EQ(it->second.HeatCapacity, r.c) << r.name;
        EXPECT_EQ(it->second.SteamDiffResNum, r.mu) << r.name;
    }

    // Unventilated air layers of EN ISO 6946 against their thickness.
    Material horizontal = materials.at(QStringLiteral("Zárt légréteg, vízszintes hőáram"));
    Material down = materials.at(QStringLiteral("Zárt légréteg, lefelé hőáram"));
    Material up = materials.at(QStringLiteral("Zárt légréteg, felfelé hőáram"));
    struct Air {
        float cm, up, horizontal, down;
    };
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
    EXPECT_FLOAT_EQ(down.CalcAirLayerResistance(), 0.215f);
}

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
        if (p.simple == 0) {
            ++layered;
            EXPECT_EQ(p.Validate(), 0) << name;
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
                EXPECT_EQ(layer.DiagramPoints, m.DiagramPoints) << layer.GetName().toStdString();
                EXPECT_EQ(layer.CheckData(), 0);
            }
        } else if (p.Type.IsGlazed()) {
            ++windows;
            const float given = p.k;
            const float ratio = p.GlassRatio;
            p.CalculateWindow();
            EXPECT_NEAR(p.WindowCalc.Uw, given, 1e-5) << name;
            EXPECT_EQ(p.WindowCalc.GlassRatio, ratio) << name;
            EXPECT_EQ(p.GetGlassgValue(), p.WindowCalc.g) << name;
        }
    }
    EXPECT_EQ(layered, 12);
    EXPECT_EQ(windows, 4);
}
