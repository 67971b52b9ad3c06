// Structures for gbXML constructions and window types: names and keys, the
// kind-to-type table, the layers, the cache, the mapping look-ups, the
// default structures, and what happens to a structure of the same name.

#include "import/gbxml/gbXMLDefaults.h"
#include "import/gbxml/gbXMLMain.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/fabric/Panel.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Wraps the elements of a test in a gbXML root whose units are metres, Celsius and SI. The XML
// declaration names no encoding, so the bytes have to be UTF-8, which is the XML default.
QByteArray StructureDocument(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<gbXML lengthUnit=\"Meters\" areaUnit=\"SquareMeters\" "
                          "volumeUnit=\"CubicMeters\" temperatureUnit=\"C\" useSIUnitsForResults=\"true\" "
                          "version=\"0.37\">%1</gbXML>")
        .arg(body)
        .toUtf8();
}

// C1 and C2 differ in their id alone, C7 has no Name, and CU has a U-value in place of layers. MR
// gives a resistance where M1 gives a conductivity. W1 has neither a usable name nor a U-value, W2
// has both. The tests refer to these ids.
const char *const BrickWall = R"(
<Construction id="C1"><Name>Brick wall 38 cm with insulation</Name><LayerId layerIdRef="L1"/></Construction>
<Construction id="C2"><Name>Brick wall 38 cm with insulation</Name><LayerId layerIdRef="L1"/></Construction>
<Construction id="C7"><LayerId layerIdRef="L1"/></Construction>
<Construction id="CU"><Name>Given U</Name><U-value unit="WPerSquareMeterK">0.45</U-value></Construction>
<Layer id="L1"><MaterialId materialIdRef="M1"/><MaterialId materialIdRef="MR"/></Layer>
<Material id="M1"><Name>Brick</Name><Thickness unit="Meters">0.38</Thickness><Density unit="KgPerCubicM">1800</Density>
  <Conductivity unit="WPerMeterK">0.78</Conductivity><SpecificHeat unit="JPerKgK">880</SpecificHeat></Material>
<Material id="MR"><Name>Board</Name><Thickness unit="Meters">0.05</Thickness><R-value unit="SquareMeterKPerW">1.25</R-value></Material>
<WindowType id="W1"><Name>UNDEFINED</Name></WindowType>
<WindowType id="W2"><Name>Double glazing</Name><U-value unit="WPerSquareMeterK">1.1</U-value>
  <SolarHeatGainCoeff unit="Fraction">0.6</SolarHeatGainCoeff></WindowType>
)";

// Gives each test a new project in a temporary folder, with an import session open and the
// document above already read. The member order matters: dir must exist before project takes its
// path, and model, which points to project, is declared last so that it is destroyed first.
class gbXMLStructuresTest : public ::testing::Test {
protected:
    gbXMLStructuresTest() : project(dir.path() + QLatin1Char('/'), QStringLiteral("s.kxp"), true, ContainerKind::Project)
    {
        // These texts end up in the results: the panel type names serve as group names and as the
        // name of an undefined window, and the last one is the pattern of the rename message. The
        // types listed are the ones whose names the tests look up.
        langs.Add("Magyar", true, true,
                  {{"IDS_PANELTYPES+0", "Külső fal"},
                   {"IDS_PANELTYPES+1", "Belső fal"},
                   {"IDS_PANELTYPES+10", "Külső ablak"},
                   {"IDS_PANELTYPES+11", "Belső ablak"},
                   {"IDS_GBXMLSTRUCTURERENAMED", "%s exists; imported as %s"}});
        langs.Install();
        model.ReadDocument(StructureDocument(QString::fromUtf8(BrickWall)));
        model.Context = {&project, nullptr, nullptr};
        project.BeginSession(QStringLiteral("import"));
    }
    ~gbXMLStructuresTest() override
    {
        // Ends the session only if it is still open, so a test may close it itself.
        if (project.SessionOpen())
            project.EndSession();
    }

    // The stored structure of that group path and name; none when absent.
    std::unique_ptr<Panel> Stored(const QString &groupPath, const QString &name)
    {
        // Looking up a group also creates it when it is absent, so a failed search can leave an
        // empty group in the project.
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, groupPath, QLatin1Char('\\'));
        // FindItem has to come first: the ID and the record read below are those of the item it
        // found.
        if (!project.FindItem(ItemCode::Panel, group, name))
            return nullptr;
        auto panel = std::make_unique<Panel>();
        panel->SetNameAndID(name, project.CurrentItemID());
        EXPECT_TRUE(panel->LoadFromRecord(project));
        return panel;
    }

    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TDataModuleForm project;
    gbXMLMain model;
};

} // namespace

// These helpers need neither a project nor a document, so the test runs without the fixture.
TEST(gbXMLStructureNames, NamesKeysAndTypes)
{
    // The id is kept whole and the name is cut to fit: " [C1]" takes 5 characters, which leaves 26
    // for "Brick wall 38 cm with insu", 31 in all.
    EXPECT_EQ(gbXMLStructureName(QStringLiteral("Brick wall 38 cm with insulation"), QStringLiteral("C1")),
              QStringLiteral("Brick wall 38 cm with insu [C1]"));
    EXPECT_EQ(gbXMLStructureName(QStringLiteral("Brick wall 38 cm with insulation"), QStringLiteral("C1")).size(), 31);
    // Blanks around the name are trimmed first, so a name of blanks counts as empty and the id
    // stands alone.
    EXPECT_EQ(gbXMLStructureName(QStringLiteral("  "), QStringLiteral("C7")), QStringLiteral("[C7]"));
    EXPECT_EQ(gbXMLStructureName(QStringLiteral(" Wall "), QStringLiteral("C7")), QStringLiteral("Wall [C7]"));
    // The key differs from the name: its brackets hold the kind, not the id. The id steps in only
    // when the name is empty.
    EXPECT_EQ(gbXMLStructureKey(QStringLiteral("Brick wall"), QStringLiteral("C1"), 1), QStringLiteral("Brick wall [1]"));
    EXPECT_EQ(gbXMLStructureKey(QString(), QStringLiteral("C7"), 16), QStringLiteral("C7 [16]"));

    // Each pair is a kind and its expected panel type. Several kinds share a type, for example 0,
    // 5, 9, 13 and 14 all give 1, so a type cannot be turned back into a kind. 17 and -1 lie just
    // outside the range and give -1.
    const std::pair<int, int> table[] = {{0, 1},  {1, 0},  {2, 3},   {3, 7},   {4, 6},  {5, 1},  {6, 9},
                                         {7, 26}, {8, 4},  {9, 1},   {10, 26}, {11, 5}, {12, 26}, {13, 1},
                                         {14, 1}, {15, 11}, {16, 10}, {17, -1}, {-1, -1}};
    for (const auto &[kind, type] : table)
        EXPECT_EQ(gbXMLPanelTypeOfKind(kind), type) << kind;
    // The exposed floor is the floor above open air: external.
    PanelType exposed;
    exposed.Set(qint16(gbXMLPanelTypeOfKind(4)));
    EXPECT_TRUE(exposed.IsExternal() && exposed.IsFloor() && !exposed.IsLengthBased());
}

// Kind 1 gives type 0 and kind 0 gives type 1, so the two numbers must not be mixed up when
// reading the checks below.
TEST_F(gbXMLStructuresTest, ConstructionGivesOneCachedStructurePerKindFromItsLayers)
{
    // The caller supplies the cache, so what counts as already made lasts as long as this object.
    gbXMLStructureCache cache;
    Panel *outer = model.GetConstructionStructure(QStringLiteral("C1"), 1, cache);
    Panel *inner = model.GetConstructionStructure(QStringLiteral("C1"), 0, cache);
    ASSERT_TRUE(outer && inner);
    EXPECT_NE(outer, inner);
    EXPECT_EQ(outer->Type.GetType(), 0);
    EXPECT_EQ(inner->Type.GetType(), 1);
    EXPECT_EQ(outer->GetName(), QStringLiteral("Brick wall 38 cm with insu [C1]"));
    // Again the same kind, and another id of the same Name: the cached one.
    EXPECT_EQ(model.GetConstructionStructure(QStringLiteral("C1"), 1, cache), outer);
    // The match goes by Name and kind, not by id, so a request for C2 returns a structure whose
    // name still ends in [C1].
    EXPECT_EQ(model.GetConstructionStructure(QStringLiteral("C2"), 1, cache), outer);
    EXPECT_EQ(cache.size(), 2u);
    // An id that names no construction gives null.
    EXPECT_EQ(model.GetConstructionStructure(QStringLiteral("nothing"), 1, cache), nullptr);

    for (const Panel *p : {outer, inner}) {
        ASSERT_EQ(p->Layers.size(), 2u);
        const Layer &brick = p->Layers[0];
        EXPECT_EQ(brick.GetName(), QStringLiteral("Brick"));
        // The layer holds centimetres and kJ/kgK: 0.38 m becomes 38 and 880 J/kgK becomes 0.88.
        // Density and conductivity keep their numbers.
        EXPECT_FLOAT_EQ(brick.Thickness, 38);
        EXPECT_FLOAT_EQ(brick.Density, 1800);
        EXPECT_FLOAT_EQ(brick.ThermalCond, 0.78f);
        EXPECT_FLOAT_EQ(brick.HeatCapacity, 0.88f);
        // A material given by its resistance: 0.05 m at R 1.25 is 0.04 W/mK.
        EXPECT_FLOAT_EQ(p->Layers[1].ThermalCond, 0.04f);
        EXPECT_TRUE(p->IsLayered());
    }
    // Rsi + 0.38/0.78 + 1.25 + Rse: well below the bare surface resistances.
    EXPECT_GT(outer->k, 0.4f);
    EXPECT_LT(outer->k, 0.6f);

    // Stored in the group of its type's name.
    const auto stored = Stored(QStringLiteral("Külső fal"), outer->GetName());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Layers.size(), 2u);
    // The panel was read back from the project, so equal IDs show that the structure in memory
    // carries the ID of its stored record.
    EXPECT_EQ(stored->GetID(), outer->GetID());
    EXPECT_TRUE(Stored(QStringLiteral("Belső fal"), inner->GetName()));
    // An empty Name: the id in brackets.
    EXPECT_EQ(model.GetConstructionStructure(QStringLiteral("C7"), 1, cache)->GetName(), QStringLiteral("[C7]"));
}

// CU refers to no layer, so its U-value of 0.45 becomes k directly and the structure is not marked
// as layered.
TEST_F(gbXMLStructuresTest, ConstructionWithoutLayersTakesItsOwnU)
{
    gbXMLStructureCache cache;
    const Panel *p = model.GetConstructionStructure(QStringLiteral("CU"), 1, cache);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->IsLayered());
    EXPECT_FLOAT_EQ(p->k, 0.45f);
}

// Follows where an opening's name and k come from. The order of the steps matters: the first
// look-up needs the program's defaults without a window panel, and the later ones need the panel
// added on the way.
TEST_F(gbXMLStructuresTest, WindowTypesAndOpeningConstructions)
{
    gbXMLStructureCache cache;
    gbXMLOpening opening;
    opening.windowTypeIdRef = QStringLiteral("W1");
    // UNDEFINED, no U of its own nor a default: the type's text, the opening's U.
    opening.UValue = 1.6f;
    Panel *undefined = model.GetWindowTypeStructure(opening, 16, cache);
    ASSERT_TRUE(undefined);
    EXPECT_EQ(undefined->GetName(), QStringLiteral("Külső ablak"));
    EXPECT_EQ(undefined->Type.GetType(), 10);
    EXPECT_FALSE(undefined->IsLayered());
    EXPECT_FLOAT_EQ(undefined->k, 1.6f);

    // The opening still carries its U of 1.6 from above, so the 1.1 checked below can only come
    // from W2.
    opening.windowTypeIdRef = QStringLiteral("W2");
    Panel *glazing = model.GetWindowTypeStructure(opening, 15, cache);
    ASSERT_TRUE(glazing);
    EXPECT_EQ(glazing->GetName(), QStringLiteral("Double glazing [W2]"));
    EXPECT_EQ(glazing->Type.GetType(), 11);
    EXPECT_FLOAT_EQ(glazing->k, 1.1f); // the window type's U before the opening's
    EXPECT_EQ(glazing->GlassMode, 1);
    EXPECT_FLOAT_EQ(glazing->GlassgValue, 0.6f);

    // A construction used by an opening: type 10, no layers, the default's k.
    Panel window;
    window.SetName(QStringLiteral("Default window"));
    window.SetType(10);
    window.k = 1.3f;
    // The default is matched to the opening by its type, 10, which is the type of kind 16.
    ProgramgbXMLDefaults().gbXMLDefaultPanels.push_back(window);
    Panel *fromConstruction = model.GetConstructionStructure(QStringLiteral("C1"), 16, cache);
    ASSERT_TRUE(fromConstruction);
    EXPECT_EQ(fromConstruction->Type.GetType(), 10);
    EXPECT_TRUE(fromConstruction->Layers.empty());
    EXPECT_FLOAT_EQ(fromConstruction->k, 1.3f);
    // The default names an unnamed window type's structure and gives its k.
    opening.windowTypeIdRef = QStringLiteral("W1");
    // With the opening's U at 0 there is no value left from the file, so k has to come from the
    // default.
    opening.UValue = 0;
    // The first cache already holds the structure made for W1 with k 1.6; an empty one makes the
    // look-up start over.
    gbXMLStructureCache fresh;
    const Panel *named = model.GetWindowTypeStructure(opening, 16, fresh);
    EXPECT_EQ(named->GetName(), QStringLiteral("Default window"));
    EXPECT_FLOAT_EQ(named->k, 1.3f);
}

// All three panels have the same name, so the group path alone tells them apart.
TEST_F(gbXMLStructuresTest, MappedStructuresAreFoundByGroupPathAndName)
{
    Panel brick, plain, other;
    brick.SetName(QStringLiteral("Brick 38"));
    brick.SetPath(QStringLiteral("Walls\\Outer\\"), 5);
    plain.SetName(QStringLiteral("Brick 38"));
    other.SetName(QStringLiteral("Brick 38"));
    other.SetPath(QStringLiteral("Walls\\"), 4);
    // The used list records positions in this list: other is 0, brick is 1 and plain is 2.
    const gbXMLStructureList structures{&other, &brick, &plain};
    gbXMLUsedList used;
    gbXMLConstruction &c1 = *model.FindConstruction(QStringLiteral("C1"));
    // The kinds are recorded first because a look-up for a kind the construction does not have
    // finds nothing, even when a rule exists.
    c1.AddKind(1);
    c1.AddKind(0);
    gbXMLStructureMapping mapping;
    // A rule's key is the full, uncut Name with the kind; its value is the group path and the
    // structure's name joined by backslashes. A structure without a group is given by its name
    // alone.
    mapping[QStringLiteral("Brick wall 38 cm with insulation [1]")] = QStringLiteral("Walls\\Outer\\Brick 38");
    mapping[QStringLiteral("Brick wall 38 cm with insulation [0]")] = QStringLiteral("Brick 38");
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C1"), 1, mapping, structures, used), &brick);
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C1"), 1, mapping, structures, used), &brick);
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C1"), 0, mapping, structures, used), &plain);
    // Two hits on brick and one on plain leave two entries, so a repeated hit is not entered
    // twice.
    EXPECT_EQ(used, gbXMLUsedList({1, 2}));
    // A kind the construction is not used with, a kind without rule, an id
    // of no construction, a path naming no structure.
    c1.AddKind(2);
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C1"), 3, mapping, structures, used), nullptr);
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C1"), 2, mapping, structures, used), nullptr);
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C9"), 1, mapping, structures, used), nullptr);
    // Kind 2 now has a rule, but no structure lies under Roofs, so the result is null for another
    // reason than before.
    mapping[QStringLiteral("Brick wall 38 cm with insulation [2]")] = QStringLiteral("Roofs\\Brick 38");
    EXPECT_EQ(model.FindMappedConstructionStructure(QStringLiteral("C1"), 2, mapping, structures, used), nullptr);
    // Window types the same way.
    model.FindWindowType(QStringLiteral("W2"))->AddKind(16);
    mapping[QStringLiteral("Double glazing [16]")] = QStringLiteral("Walls\\Brick 38");
    EXPECT_EQ(model.FindMappedWindowTypeStructure(QStringLiteral("W2"), 16, mapping, structures, used), &other);
    // The failed look-ups added nothing; the one new entry is 0, for other.
    EXPECT_EQ(used, gbXMLUsedList({1, 2, 0}));
}

// Four imports run against the same project, each building on what the last one stored. Each has
// its own cache, since a cached structure would be returned without the stored one being compared.
TEST_F(gbXMLStructuresTest, AStructureOfTheSameNameIsNeverOverwrittenSilently)
{
    const QString name = QStringLiteral("Brick wall 38 cm with insu [C1]");
    {
        gbXMLStructureCache cache;
        model.GetConstructionStructure(QStringLiteral("C1"), 1, cache);
    }
    // The same structure again (a second import): taken as it is.
    {
        gbXMLStructureCache cache;
        const Panel *again = model.GetConstructionStructure(QStringLiteral("C1"), 1, cache);
        EXPECT_EQ(again->GetName(), name);
        EXPECT_TRUE(model.Errors.isEmpty());
    }
    // The user's structure of that name holds something else.
    auto users = Stored(QStringLiteral("Külső fal"), name);
    ASSERT_TRUE(users);
    // Dropping the second layer makes the stored structure differ from the imported one while the
    // name stays the same.
    users->Layers.resize(1);
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Külső fal"), QLatin1Char('\\'));
    // Finds the existing record again before the save, which must replace it: the check for one
    // layer further down depends on that.
    ASSERT_TRUE(project.FindItem(ItemCode::Panel, group, name));
    users->SaveToDB(project);
    XmlDocument reply;
    reply.Parse("<Command/>");
    // The message about a renamed structure goes to two places, the Errors list and an ErrorItem
    // element under this node.
    model.ReplyNode = reply.DocumentElement();
    {
        gbXMLStructureCache cache;
        const Panel *renamed = model.GetConstructionStructure(QStringLiteral("C1"), 1, cache);
        // The name part is cut further, from "insu" to "i", while the id and the added number stay
        // whole.
        EXPECT_EQ(renamed->GetName(), QStringLiteral("Brick wall 38 cm with i [C1] (2)"));
        // The user's structure keeps its single layer, and the imported one with two layers is
        // stored beside it.
        EXPECT_EQ(Stored(QStringLiteral("Külső fal"), name)->Layers.size(), 1u);
        EXPECT_EQ(Stored(QStringLiteral("Külső fal"), renamed->GetName())->Layers.size(), 2u);
        ASSERT_EQ(model.Errors.size(), 1);
        EXPECT_EQ(model.Errors[0], QStringLiteral("Külső fal") + name + QStringLiteral(" exists; imported as ") +
                                       renamed->GetName());
        EXPECT_EQ(reply.DocumentElement().ChildElement(QStringLiteral("ErrorItem")).Attribute(QStringLiteral("Text")),
                  model.Errors[0]);
    }
    // The wizard asks; a yes overwrites.
    QStringList asked;
    // With this callback set, the import asks instead of renaming. The lambda holds a reference to
    // the local list, so it may be called only while this test is running.
    model.AskOverwrite = [&](const QString &path, const QString &n) {
        asked << path + QLatin1Char('|') + n;
        return true;
    };
    // Removes the message of the renaming import, so that the empty list checked at the end speaks
    // for the overwriting import alone.
    model.Errors.clear();
    {
        gbXMLStructureCache cache;
        const Panel *overwritten = model.GetConstructionStructure(QStringLiteral("C1"), 1, cache);
        EXPECT_EQ(overwritten->GetName(), name);
        // The count goes from one layer back to two under the same name, which shows that the
        // stored record itself was replaced.
        EXPECT_EQ(Stored(QStringLiteral("Külső fal"), name)->Layers.size(), 2u);
    }
    // One entry means the question came once, with the group path and the name passed separately.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Külső fal|") + name}));
    EXPECT_TRUE(model.Errors.isEmpty());
}
