#pragma once

#include "CalcTestSupport.h"

#include "model/fabric/Material.h"

#include "platform/Xml.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

// Layered structures built from the starter material database
// (resources/fabric/Materials.xml), as a user builds them from the layer
// chooser: each layer is a catalogue material at the thickness given.

// The catalogue's materials by name.
inline std::map<QString, Material> CatalogueMaterials()
{
    std::map<QString, Material> out;
    QFile file(QStringLiteral(KV_RESOURCES "/fabric/Materials.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    XmlDocument doc;
    QString error;
    EXPECT_TRUE(doc.Parse(file.readAll(), &error)) << error.toStdString();
    for (XmlNode e = doc.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement()) {
        Material m;
        QString path;
        if (m.ReadXML(e, path))
            out.emplace(m.GetName(), m);
    }
    return out;
}

// A structure of a kind in the climate of calc::Structure, its layers from
// the outside inwards (name and cm).
inline Panel CatalogueStructure(const char *name, qint16 kind,
                                std::initializer_list<std::pair<const char *, float>> layers, float rse = 0.04f,
                                float rsi = 0.13f)
{
    static const std::map<QString, Material> materials = CatalogueMaterials();
    Panel p = calc::Structure(kind, {}, rse, rsi);
    p.SetName(QString::fromUtf8(name));
    for (const auto &[material, cm] : layers) {
        const auto it = materials.find(QString::fromUtf8(material));
        EXPECT_NE(it, materials.end()) << material;
        if (it == materials.end())
            continue;
        Layer layer(it->second);
        layer.Thickness = cm;
        p.Layers.push_back(layer);
    }
    p.RenumberLayers();
    return p;
}

// The four structures whose condensate falls in layers without moisture
// data (every building material of the catalogue is a "Thick" one).
inline std::vector<Panel> CondensingCatalogueStructures()
{
    return {
        // A brick wall insulated on its inner face: the plane lies on the
        // brick behind the wool.
        CatalogueStructure("Belső oldali hőszigetelésű fal", 0,
                           {{"Kisméretű tömör tégla", 25}, {"Kőzetgyapot lemez, homlokzati", 10},
                            {"Gipszkarton, 900 kg/m³", 1.25f}}),
        // A flat roof under its bitumen membrane, without and with a PE
        // vapour barrier under the insulation.
        CatalogueStructure("Lapostető párazáró nélkül", 3,
                           {{"Bitumenes lemez", 0.8f}, {"EPS hőszigetelő lap, homlokzati", 15},
                            {"Vasbeton, 1% acél", 20}, {"Gipszvakolat, 1000 kg/m³", 1.5f}},
                           0.04f, 0.10f),
        CatalogueStructure("Lapostető párazáróval", 3,
                           {{"Bitumenes lemez", 0.8f}, {"EPS hőszigetelő lap, homlokzati", 15},
                            {"PE fólia, kis sűrűségű", 0.02f}, {"Vasbeton, 1% acél", 20},
                            {"Gipszvakolat, 1000 kg/m³", 1.5f}},
                           0.04f, 0.10f),
        // A wall behind a vapour-tight cladding (glazed ceramic tiles).
        CatalogueStructure("Fal páratömör külső réteggel", 0,
                           {{"Kerámia burkolólap", 1}, {"Cementhabarcs, cementvakolat", 2},
                            {"Kőzetgyapot lemez, homlokzati", 10}, {"Kisméretű tömör tégla", 25},
                            {"Mészhomok vakolat", 1.5f}}),
    };
}
