// The chunk order of the systems' chunked stream form: generators, the
// three consumption records (actual, base, reference), ducts, links and
// the chunks of the 2023 rules, each kind in its own order.
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"

#include "core/Stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Collects the tags in stream order without reading the contents, as the chunk reader moves on to
// the next chunk by itself. EXPECT is used because ASSERT cannot appear in a function that returns
// a value. The final position check shows that the record ends where the stream does.
std::vector<qint16> ChunkTags(const TEnergyItem &item)
{
    MyMemoryStream stream;
    EXPECT_TRUE(item.WriteStream(stream));
    stream.SetPosition(0);
    std::vector<qint16> tags;
    ChunkReader chunks(stream);
    while (chunks.Next())
        tags.push_back(chunks.Tag());
    EXPECT_EQ(stream.Position(), stream.Size());
    return tags;
}

TStokerItem Entry(qint16 type)
{
    TStokerItem s;
    s.Type = type;
    s.EnergySourceType = 0;
    return s;
}

} // namespace

TEST(SystemChunkOrder, EachKindWritesItsChunksInItsOrder)
{
    const TZoneItem zone{1, QStringLiteral("Lakás"), 100};

    auto heating = std::make_unique<THeatingEnergyItem>(ProjectContext{});
    heating->Mode = 1;
    // Each generator gets a chunk of its own, so two entries give tag 8 twice in the expected
    // list.
    heating->Stokers = {Entry(TStokerItem::Heating), Entry(TStokerItem::Heating)};
    heating->UseZones = TZoneAreaClass::LinkedZones;
    heating->Zones = {zone};

    auto cooling = std::make_unique<TCoolingEnergyItem>(ProjectContext{});
    cooling->Mode = 1;
    cooling->Stokers = {Entry(TStokerItem::Cooler)};
    cooling->AirCanals = {TAirCanal{}};
    cooling->UseZones = TZoneAreaClass::LinkedZones;
    cooling->Zones = {zone};

    auto airing = std::make_unique<TAiringEnergyItem>(ProjectContext{});
    airing->Mode = 1;
    airing->RecuperationFlags = TAiringEnergyItem::SoilCollectorPreheating;
    airing->Heaters = {Entry(TStokerItem::AiringHeater), Entry(TStokerItem::AiringHeater)};
    airing->Coolers = {Entry(TStokerItem::Cooler)};
    airing->AirCanals = {TAirCanal{}};
    airing->UseZones = TZoneAreaClass::LinkedZones;
    airing->Zones = {zone};

    auto lighting = std::make_unique<TLightingEnergyItem>(ProjectContext{});
    lighting->Mode = 1;
    lighting->UseZones = TZoneAreaClass::LinkedZones;
    lighting->Zones = {zone};

    // The item pointers are borrowed from the owners above, which live until the end of the test.
    // Tags are not in ascending order, and a number has a meaning only within its kind: heating
    // repeats 8 for its generators, while lighting writes one 8 without having any. Comparing
    // whole lists catches a missing, doubled or moved chunk.
    const struct {
        const TEnergyItem *item;
        std::vector<qint16> tags;
    } cases[] = {
        {heating.get(), {1, 8, 8, 9, 11, 10, 4, 6}},
        {cooling.get(), {1, 6, 9, 10, 12, 11, 8, 4}},
        {airing.get(), {1, 11, 11, 9, 12, 14, 13, 10, 4, 6, 8}},
        {lighting.get(), {1, 8, 10, 9, 4, 6}},
    };
    for (const auto &c : cases) {
        // Adds the kind to a failure message, since all cases share the same check.
        SCOPED_TRACE(c.item->Kind);
        EXPECT_EQ(ChunkTags(*c.item), c.tags);
    }
}
