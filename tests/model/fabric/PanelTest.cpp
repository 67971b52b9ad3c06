/*
 * Covers what a Panel does apart from its file formats: the values it starts with, which results
 * are cleared, copying, creation through the item factory and the rewriting of old records in a
 * project. The project test joins these to storage: a record of version 53 is put in as raw bytes
 * next to a current one, ResaveProjectPanels goes over both, and they are then read back through
 * the project. Items are handled through a current item, so each read or write depends on the
 * CreateItem or FindItem call before it.
 */
#include "FabricTestSupport.h"

#include "core/ProgramState.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>

#include <memory>

namespace {

class PanelTest : public FabricTest {
protected:
};

} // namespace

TEST_F(PanelTest, NewStructureDefaults)
{
    const Panel p;
    EXPECT_TRUE(p.HasUnsetType());
    EXPECT_EQ(p.simple, 0);
    for (float v : {p.OutSideTemp, p.InSideTemp, p.OutSideRelHum, p.InSideRelHum, p.FloorLevel, p.DiffusionDays,
                    p.GlassgValue, p.k, p.Rse, p.Rsi})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(p.GlassRatio, 80);
    EXPECT_EQ(p.EarthLambda, 2);
    EXPECT_EQ(p.GlassFactor, 1);
    EXPECT_EQ(p.ShadowFactor, 1);
    EXPECT_EQ(p.ShadowFactorWinter, 1);
    EXPECT_EQ(p.Absorption, 0.7f);
    EXPECT_EQ(p.Emission, 0.9f);
    EXPECT_EQ(p.kModifierMode, 1);
    EXPECT_EQ(p.LayeredkModifierMode, 1);
    EXPECT_EQ(p.OtherSide, TOthersideTempClass());
    EXPECT_EQ(p.WindowCalc.g, 0.87f);
    EXPECT_EQ(p.OptionsList.Separator, QStringLiteral(","));

    TProjektOptions options;
    options.Heating.InSideTemp = 21;
    Program().ProjektOptions = &options;
    // With project options the climate values are filled in, while the plain constructor above
    // leaves them at 0. The heating temperature of 21 ends up in OtherSide.OverTempWinter;
    // InSideTemp stays 20.
    const Panel q(Program().ProjektOptions);
    EXPECT_EQ(q.OutSideTemp, -2);
    EXPECT_EQ(q.InSideTemp, 20);
    EXPECT_EQ(q.OutSideRelHum, 90);
    EXPECT_EQ(q.InSideRelHum, 50);
    EXPECT_EQ(q.FloorLevel, 0);
    EXPECT_EQ(q.DiffusionDays, 180);
    EXPECT_EQ(q.OtherSide.OverTempWinter, 21);
    EXPECT_EQ(q.GlassgValue, 0);
}

TEST_F(PanelTest, ClearingResults)
{
    // Mass, heat mass, damping, delay and the like are results for a layered structure but given
    // values for a simple one, so ClearResults may reset them only in the first case.
    for (qint16 simple : {0, 1}) {
        Panel p = SamplePanel(0);
        p.simple = simple;
        p.CalculatedU = 0.3f;
        p.DryingDays = 12;
        p.InsideWarmer = true;
        p.Messages.Include(CalcMessage::NoDiffusionPeriod);
        p.Layers[0].TempCold = 4;
        p.Layers[0].Messages.Include(CalcMessage::Condensation);
        p.ClearResults();
        EXPECT_EQ(p.CalculatedU, 0);
        EXPECT_EQ(p.kFromLayers, 0);
        EXPECT_EQ(p.FloorISOdt, 0);
        EXPECT_EQ(p.DryingDays, 0);
        EXPECT_TRUE(p.InsideWarmer) << "kept";
        EXPECT_TRUE(p.Messages.IsEmpty());
        EXPECT_EQ(p.Layers[0].TempCold, 0);
        EXPECT_TRUE(p.Layers[0].Messages.IsEmpty());
        EXPECT_EQ(p.Layers[0].Number, 1);
        const bool given = simple == 1;
        // Comparing the two truth values covers both runs: zero is demanded for the layered
        // structure and a value other than zero for the simple one.
        EXPECT_EQ(p.Mass != 0, given);
        EXPECT_EQ(p.HeatMass != 0, given);
        EXPECT_EQ(p.DampFactor != 0, given);
        EXPECT_EQ(p.Delay != 0, given);
        EXPECT_EQ(p.HeatCapacity2 != 0, given);
        EXPECT_EQ(p.FloorHeatAbsorb != 0, given);
    }
}

TEST_F(PanelTest, CopiesAreWhole)
{
    Panel source = SamplePanel(16);
    source.Picture = QByteArray(300, 'a');
    source.Messages.Include(CalcMessage::SurfaceCondensation);
    source.CalculatedU = 0.8f;
    source.SetID(7);

    const Panel copy(source);
    ExpectSamePanel(copy, source);
    // Messages, results and the ID belong to a copy, although a saved record does not keep
    // messages and results.
    EXPECT_TRUE(copy.Messages.Contains(CalcMessage::SurfaceCondensation));
    EXPECT_EQ(copy.CalculatedU, 0.8f);
    EXPECT_EQ(copy.GetID(), 7);
    EXPECT_EQ(copy.GetName(), source.GetName());

    // The target starts with more layers and a longer picture than the source. Assign has to
    // replace them: leftovers would show as five layers instead of two, and appended bridge
    // modifiers as more than two.
    Panel target = SamplePanel(0);
    target.Picture = QByteArray(1000, 'b');
    target.Layers.resize(5);
    Panel two = source;
    two.Layers.resize(2);
    target.Assign(two);
    EXPECT_EQ(target.Layers.size(), 2u);
    EXPECT_EQ(target.Picture, source.Picture);
    EXPECT_EQ(target.ThermalBridgeModifiers.size(), 2u);
}

TEST_F(PanelTest, FactoryMakesBothKinds)
{
    // The factory has to know the fabric classes before CreateDBItem is asked for them.
    RegisterFabricItems();
    std::unique_ptr<DBItem> material(CreateDBItem(FactoryType::Material));
    std::unique_ptr<DBItem> panel(CreateDBItem(FactoryType::Panel));
    // Each factory result is owned by its unique_ptr from the start. These two checks end the test
    // on a wrong class, so the static casts below are valid when they are reached.
    ASSERT_TRUE(dynamic_cast<Material *>(material.get()));
    ASSERT_TRUE(dynamic_cast<Panel *>(panel.get()));
    EXPECT_EQ(static_cast<Material *>(material.get())->GetType(), mtUndefined);
    EXPECT_TRUE(static_cast<Panel *>(panel.get())->HasUnsetType());
}

TEST_F(PanelTest, ProjectStructuresAreWrittenBackInTheCurrentForm)
{
    // Declared before the project and therefore destroyed after it, so the directory exists as
    // long as the project works in it.
    QTemporaryDir dir;
    auto project = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                     ContainerKind::Project);
    // An old record: version 53, a simple window.
    const QByteArray old = RecordBytes()
                               .Short(53)
                               .Byte(0x8A)
                               .Floats({1.2f, 1.5f, 1.4f, 0, 0, 0, 0, 0})
                               .Short(0)
                               .Float(8)
                               .Short(0)
                               .Float(75)
                               .Zeros(30)
                               .Float(0)
                               .Data();
    project->BeginSession(QStringLiteral("setup"));
    project->CreateItem(ItemCode::Panel, NoID, QStringLiteral("Ablak"));
    TMemoryStream record(old);
    // Written as raw bytes because Panel can only save the current version. A stored record starts
    // with its version number, here 53, followed by the body.
    project->WriteCurrentItem(record);
    Panel wall = SamplePanel(0);
    project->CreateItem(ItemCode::Panel, NoID, QStringLiteral("Fal"));
    wall.SaveToDB(*project);
    project->EndSession();

    project->BeginSession(QStringLiteral("convert"));
    // The count includes the wall, which was already in the current form, so it is not the number
    // of old records.
    EXPECT_EQ(ResaveProjectPanels(*project), 2);
    project->EndSession();

    ASSERT_TRUE(project->FindItem(ItemCode::Panel, NoID, QStringLiteral("Ablak")));
    MyMemoryStream now;
    project->ReadCurrentItem(now);
    now.Seek(0);
    qint16 version = 0;
    StreamReadShort(now, version);
    EXPECT_EQ(version, 60);
    Panel window;
    ASSERT_TRUE(window.Load(now, version));
    EXPECT_EQ(window.Type.GetType(), 10);
    EXPECT_EQ(window.simple, 1);
    EXPECT_EQ(window.GlassRatio, 75);

    ASSERT_TRUE(project->FindItem(ItemCode::Panel, NoID, QStringLiteral("Fal")));
    Panel back;
    ASSERT_TRUE(back.LoadFromRecord(*project));
    // The layered record holds none of these three, so the loaded panel has the defaults and the
    // original must be set to them before comparing.
    wall.GlassRatio = 80;
    wall.PlinthWallU = wall.WallFloorPszi = 0;
    ExpectSamePanel(back, wall);
    // Drops what the test changed before the project object goes away.
    project->DiscardChanges();
}
