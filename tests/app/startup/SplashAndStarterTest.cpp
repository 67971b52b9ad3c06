// The splash window with and without its picture and slides, and the starter
// files the build makes from readable sources.

#include "app/checker/GlobalMessages.h"
#include "SampleKindsShellTest.h"
#include "ShellTestSupport.h"

#include "app/starterdb/StarterDatabases.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "app/startup/LogoPictureForm.h"
#include "app/startup/MainForm.h"
#include "app/startup/SplashFreePrompts.h"
#include "main/ProgramHooks.h"
#include "ui/network/forms/NetworkCalculationService.h"
#include "core/ProductConstants.h"
#include "app/startup/ProjectVersion.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/CatalogueItems.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NetworkMessages.h"
#include "hydraulics/network/NormalSection.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/CellFormat.h"
#include "ui/network/forms/NetworkChoosers.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/forms/NetworkValvesForm.h"
#include "ui/network/sections/DpDispForm.h"
#include "ui/network/sections/ExpansionTankModifyForm.h"
#include "app/dialogs/ModalRunner.h"

#include <QComboBox>
#include <QPushButton>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include "app/catalogue/CatalogueKinds.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMouseEvent>

#include <cmath>
#include <map>

namespace {

class SplashTest : public ShellTest {
protected:
    static void WritePicture(const QString &path, QSize size)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(path, "JPG"));
    }
};

TEST_F(SplashTest, AMissingPictureStillShowsTheSplash)
{
    ASSERT_FALSE(QFile::exists(TLogoPictureForm::PictureFileName()));
    std::unique_ptr<TLogoPictureForm> splash;
    ASSERT_NO_THROW(splash = std::make_unique<TLogoPictureForm>());
    EXPECT_EQ(splash->Image1->text(), ProductTitle());
    EXPECT_EQ(splash->size(), QSize(565, 335));
    EXPECT_FALSE(splash->HasSlides());
    EXPECT_FALSE(splash->Finished);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(splash.get(), &click);
    EXPECT_TRUE(splash->Finished) << "a click ends the wait";
}

TEST_F(SplashTest, ThePictureBesideTheProgramSizesTheWindow)
{
    const QString picture = TLogoPictureForm::PictureFileName();
    EXPECT_TRUE(picture.startsWith(ProgramFolder()));
    EXPECT_TRUE(picture.endsWith(QStringLiteral(".jpg")));
    WritePicture(picture, QSize(300, 200));
    TLogoPictureForm splash;
    EXPECT_EQ(splash.size(), QSize(300, 200));
    EXPECT_TRUE(splash.Image1->text().isEmpty());
}

TEST_F(SplashTest, SlidesCycleOnceUnlessTheCycleIsAskedFor)
{
    WritePicture(ProgramFolder() + QStringLiteral("slides/a.jpg"), QSize(100, 80));
    WritePicture(ProgramFolder() + QStringLiteral("slides/b.jpg"), QSize(120, 90));
    WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("SlideShowDir"), QStringLiteral("slides"));
    {
        TLogoPictureForm splash;
        ASSERT_EQ(splash.Slides.size(), 2);
        splash.TimerBeep();
        splash.TimerBeep();
        EXPECT_FALSE(splash.Finished);
        EXPECT_EQ(splash.size(), QSize(120, 90));
        splash.TimerBeep();
        EXPECT_TRUE(splash.Finished) << "once round";
        EXPECT_EQ(splash.SlideIndex, 1);
    }
    WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("SlideShowCicle"), 0);
    TLogoPictureForm cycling;
    for (int i = 0; i < 7; ++i)
        cycling.TimerBeep();
    EXPECT_FALSE(cycling.Finished);
}

// The start-up's own loading (the climate year) runs while the splash is
// still shown, with the databases open, and the splash closes after it.
TEST_F(SplashTest, TheStartupLoadingRunsWhileTheSplashIsShown)
{
    InstallProgramHooks();
    PrepareDatabases();
    LogoPictureForm() = new TLogoPictureForm();
    LogoPictureForm()->show();
    TMainForm form;
    int runs = 0;
    bool splashShown = false;
    bool databasesOpen = false;
    form.WhileSplashShown = [&] {
        ++runs;
        splashShown = LogoPictureForm() && LogoPictureForm()->isVisible();
        databasesOpen = Program().DeviceDatabase != nullptr;
        LogoPictureForm()->Finished = true; // no wait for the splash's time
    };
    ASSERT_TRUE(form.FormCreate({}));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(splashShown);
    EXPECT_TRUE(databasesOpen);
    EXPECT_TRUE(LogoPictureForm().isNull()) << "the splash closes after the loading";
}

// A second instance finds its databases held by the first: the word that
// they open read-only comes with the splash already out of its way, so that
// its OK button can be pressed.
TEST_F(SplashTest, AStartupMessageIsShownWithTheSplashClosed)
{
    struct SplashAtMessage : PromptService {
        QStringList Texts;
        QList<bool> SplashVisible;
        int MessageBox(QObject *, const QString &text, int, const QString &) override
        {
            Texts << text;
            SplashVisible << (LogoPictureForm() && LogoPictureForm()->isVisible());
            return IDOK;
        }
    };
    InstallProgramHooks();
    const QString folder = PrepareDatabases();
    QLockFile firstInstance(folder + QStringLiteral("Kalvend32.kxm.lock"));
    ASSERT_TRUE(firstInstance.tryLock(0));
    SplashAtMessage shown;
    ScopedPromptService installShown(&shown);
    LogoPictureForm() = new TLogoPictureForm();
    LogoPictureForm()->show();
    ASSERT_TRUE(LogoPictureForm()->isVisible());
    TMainForm form;
    form.WhileSplashShown = [] {
        if (LogoPictureForm())
            LogoPictureForm()->Finished = true; // no wait for the splash's time
    };
    ASSERT_TRUE(CreateMainFormPastTheSplash(form, {}));
    ASSERT_FALSE(shown.Texts.isEmpty());
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("Kalvend32.kxm"))) << shown.Texts[0].toStdString();
    EXPECT_EQ(shown.SplashVisible, QList<bool>(shown.Texts.size(), false));
    EXPECT_TRUE(LogoPictureForm().isNull());
}

class StarterFilesTest : public SampleKindsShellTest {
protected:
    // The sample project opened in a main window as a user opens it: the
    // program's own hooks and the device database from the database folder.
    void OpenTheSampleInAMainWindow(std::unique_ptr<TMainForm> &form)
    {
        InstallProgramHooks();
        const QString folder = PrepareDatabases();
        const StarterBuildResult d = BuildDeviceDatabase(
            folder + QStringLiteral("Kalvend32.kxd"), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(d.Ok) << d.Problems.join(QLatin1Char('\n')).toStdString();
        const QString sample = DataPath(QStringLiteral("Minta.kxp"));
        const StarterBuildResult r = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                                                           sample, ContainerKind::Project, PrepareStarterItem);
        ASSERT_TRUE(r.Ok) << r.Problems.join(QLatin1Char('\n')).toStdString();
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->FormCreate({}));
        ASSERT_TRUE(form->OpenProjectFile(sample, false));
        ASSERT_NE(Program().Project, nullptr);
    }
    static void ComputeU(DBItem &item)
    {
        if (auto *panel = dynamic_cast<Panel *>(&item))
            CalculateU(*panel);
    }
};

TEST_F(StarterFilesTest, TheStarterDatabasesHoldTheCataloguesUnderTheirGroups)
{
    const QString materials = DataPath(QStringLiteral("out/Kalvend32.kxm"));
    StarterBuildResult m =
        BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/fabric/Materials.xml"), materials, ContainerKind::MaterialDB);
    ASSERT_TRUE(m.Ok) << m.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(m.Items, 60);
    const QString panels = DataPath(QStringLiteral("out/Kalvend32Panels.kxm"));
    StarterBuildResult p = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/fabric/Structures.xml"), panels,
                                                 ContainerKind::PanelDB, ComputeU);
    ASSERT_TRUE(p.Ok) << p.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(panels + QStringLiteral(".bak")));

    TDataModuleForm db(DataPath(QStringLiteral("out/")), QStringLiteral("Kalvend32Panels.kxm"), false,
                       ContainerKind::PanelDB);
    QList<Reference> all;
    db.ListItems(ItemCode::Panel, all);
    EXPECT_EQ(all.size(), p.Items);
    for (const Reference &r : all) {
        EXPECT_LE(r.Name.size(), 32);
        EXPECT_FALSE(db.GetGroupPath(ItemCode::PanelGroup, r.GroupID, QStringLiteral("\\"), false).isEmpty())
            << r.Name.toStdString();
    }
    // A layered wall keeps the U-value computed from its layers.
    const qint32 walls = db.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Külső falak"), QLatin1Char('\\'));
    ASSERT_TRUE(db.FindItem(ItemCode::Panel, walls, QStringLiteral("Vázkerámia 30 + 10 cm EPS")));
    Panel wall;
    wall.LoadFromRecord(db);
    EXPECT_GT(wall.k, 0.1f);
    EXPECT_LT(wall.k, 0.5f);
    // Names over 32 characters are cut, and say so.
    EXPECT_EQ(p.Notes.size(), p.Items - int(std::count_if(all.begin(), all.end(), [&](const Reference &r) {
                                            return !p.Notes.join(QLatin1Char('\n')).contains(r.Name);
                                        })));

    EXPECT_TRUE(BuildEmptyDeviceDatabase(DataPath(QStringLiteral("out/Kalvend32.kxd"))));
    TDeviceDataModuleForm devices(nullptr, DataPath(QStringLiteral("out/")), QStringLiteral("Kalvend32.kxd"));
    EXPECT_TRUE(devices.Directory().isEmpty());
    EXPECT_FALSE(devices.IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(StarterFilesTest, TheSampleProjectOpensAsACurrentProject)
{
    const QString sample = DataPath(QStringLiteral("Minta.kxp"));
    StarterBuildResult r = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"), sample,
                                                 ContainerKind::Project, ComputeU);
    ASSERT_TRUE(r.Ok) << r.Problems.join(QLatin1Char('\n')).toStdString();
    // The five structures, the house and its six rooms, and the heating
    // network's 18 sections, its consumer and heat changer (the radiators
    // are the rooms').
    EXPECT_EQ(r.Items, 5 + 1 + 6 + 18 + 1 + 1);
    EXPECT_TRUE(r.Notes.isEmpty());
    TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"), false,
                            ContainerKind::Project);
    Program().Project = &project;
    EXPECT_TRUE(CheckProjectVersion(project));
    EXPECT_FALSE(project.IsModified());
    TProjektData data;
    data.LoadFromProject(project);
    EXPECT_EQ(data.Building, (QStringList{QStringLiteral("Családi ház"), QStringLiteral("Minta utca 12.")}));
    EXPECT_EQ(data.OrderName, QStringLiteral("Minta Építtető"));
    const qint32 walls =
        project.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Családi ház\\Külső falak"), QLatin1Char('\\'));
    EXPECT_TRUE(project.FindItem(ItemCode::Panel, walls, QStringLiteral("Vázkerámia 30 + 10 cm EPS")));
    EXPECT_FALSE(project.IsModified()) << "the groups were all there";
    Program().Project = nullptr;
}

TEST_F(StarterFilesTest, WhatCannotBeReadIsReported)
{
    const QString source = DataPath(QStringLiteral("bad.xml"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Kalvend32Materials>"
            "<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>A\\B</ItemName></ItemHeader></Kalvend32Material>"
            "<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>Egy</ItemName></ItemHeader></Kalvend32Material>"
            "<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>Egy</ItemName></ItemHeader></Kalvend32Material>"
            "<Something/></Kalvend32Materials>");
    f.close();
    StarterBuildResult r = BuildContainerFromXml(source, DataPath(QStringLiteral("bad.kxm")), ContainerKind::MaterialDB);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Items, 1);
    EXPECT_EQ(r.Problems.size(), 3) << r.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(BuildContainerFromXml(DataPath(QStringLiteral("none.xml")), DataPath(QStringLiteral("n.kxm")),
                                       ContainerKind::MaterialDB)
                     .Ok);
}

// The U of a room's floor on the ground by hand after EN ISO 13370, as the
// sample's floor has it: ground of 2 W/mK, walls of 0.42 m, the layers' U
// (with the inner surface) giving dt = 0.42 + 2 / U; B' = 2 A / P.
double FloorOnGroundU(double layersU, double area, double perimeter)
{
    const double lambda = 2, dt = 0.42 + lambda / layersU, b = 2 * area / perimeter;
    const double pi = 3.14159265358979;
    return dt < b ? 2 * lambda / (pi * b + dt) * std::log(pi * b / dt + 1) : lambda / (0.457 * b + dt);
}

} // namespace

TEST_F(StarterFilesTest, TheStarterDeviceDatabaseHoldsTheCatalogue)
{
    const QString out = DataPath(QStringLiteral("dev/Kalvend32.kxd"));
    const StarterBuildResult r =
        BuildDeviceDatabase(out, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(r.Ok) << r.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.Items, 27); // with the floor heating, the tank series, the fittings, the insulations, the glycol
    // mixtures, the multilayer pipes, the presettable valves and the radiator records
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".bak")));
    TDeviceDataModuleForm devices(nullptr, DataPath(QStringLiteral("dev/")), QStringLiteral("Kalvend32.kxd"));
    for (const auto &[type, name] : {std::pair{3, "Rézcső EN 1057"}, std::pair{10, "Víz"},
                                     std::pair{4, "Gömbcsap, teljes átömlésű"}, std::pair{1, "Lapradiátor acél"}})
        EXPECT_TRUE(devices.FindItem(qint16(type), QString::fromUtf8(name))) << name;
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

// The sample house: every room computes with the sample's structures, its
// heat loss is plausible and the room list shows it with its unit.
TEST_F(StarterFilesTest, TheSampleHouseRoomsComputeTheirHeatLoss)
{
    // The rooms' radiators calculate from the starter catalogue.
    const StarterBuildResult d = BuildDeviceDatabase(DataPath(QStringLiteral("house/Kalvend32.kxd")),
                                                     {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(d.Ok) << d.Problems.join(QLatin1Char('\n')).toStdString();
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, DataPath(QStringLiteral("house/")),
                                                                       QStringLiteral("Kalvend32.kxd"));
    Program().DeviceDatabase->ClearCaches();
    const QString sample = DataPath(QStringLiteral("house/Minta.kxp"));
    const StarterBuildResult r = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"), sample,
                                                       ContainerKind::Project, PrepareStarterItem);
    ASSERT_TRUE(r.Ok) << r.Problems.join(QLatin1Char('\n')).toStdString();
    TDataModuleForm project(DataPath(QStringLiteral("house/")), QStringLiteral("Minta.kxp"), false,
                            ContainerKind::Project);
    Program().Project = &project;

    // The structures' U by name.
    std::map<QString, float> structureU;
    QList<Reference> panels;
    project.ListItems(ItemCode::Panel, panels);
    for (const Reference &ref : panels) {
        ASSERT_TRUE(project.FindItem(ItemCode::Panel, ref.GroupID, ref.Name));
        Panel panel;
        panel.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(panel.LoadFromRecord(project));
        structureU[ref.Name] = panel.k;
    }

    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 6);
    const TListHeaderFormat layout = CatalogueColumnFormat(FactoryType::Room);
    const int powerAt = layout.PositionOf(4);
    ASSERT_GT(powerAt, 0);
    EXPECT_EQ(layout.GetColumn(powerAt)->Lines[1].Text, QStringLiteral("[W]"));
    float total = 0;
    std::map<QString, Room> byName;
    for (const Reference &ref : rooms) {
        ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        Room room;
        room.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(room.LoadFromRecord(project));
        const std::string name = ref.Name.toStdString();
        for (const Boundary &b : room.Boundaries) {
            ASSERT_TRUE(structureU.count(b.Name)) << name << ": " << b.Name.toStdString();
            if (b.Type.GetType() == 26)
                EXPECT_NEAR(b.U, FloorOnGroundU(structureU[b.Name], b.A, b.NumOf * b.x), 0.0005) << name;
            else
                EXPECT_NEAR(b.U, structureU[b.Name], 0.0005) << name << ": " << b.Name.toStdString();
        }
        // Stored with its results: calculating again changes nothing, nor
        // its radiators' output.
        const float stored = room.Heating.Power;
        std::vector<float> radiators;
        for (const Radiator &radiator : room.Radiators)
            radiators.push_back(radiator.GetPower());
        EXPECT_TRUE(room.Calculate(nullptr)) << name << ": " << room.CalcFailure.toStdString();
        EXPECT_EQ(room.Heating.Power, stored) << name;
        for (size_t k = 0; k < radiators.size(); ++k)
            EXPECT_EQ(room.Radiators[k].GetPower(), radiators[k]) << name;
        // A well insulated house: 30 to 120 W per m2 of floor at -15 C.
        EXPECT_GT(room.Heating.Power / room.Area, 30) << name;
        EXPECT_LT(room.Heating.Power / room.Area, 120) << name;
        EXPECT_GT(room.Heating.TransPower, 0) << name;
        EXPECT_GT(room.Heating.FiltPower, 0) << name;
        EXPECT_GT(room.GetPeakCoolingLoad(), 0) << name;
        // The boundaries took over their structures' masses.
        EXPECT_GT(room.CalculatedMass, 0) << name;
        TListItem row;
        room.FillListItem(row, &layout);
        EXPECT_EQ(row.Caption, ref.Name);
        EXPECT_EQ(row.SubItems.value(powerAt - 1), QString::number(std::floor(room.Heating.Power + 0.5f))) << name;
        total += room.Heating.Power;
        byName.emplace(ref.Name, room);
    }
    EXPECT_GT(total, 4000);
    EXPECT_LT(total, 9000);

    // The north-west bedroom by hand, dT = 35 K: the north and west walls
    // each 4 x 2.7 - 1.8 = 9 m2, two windows of 1.8 m2, the floor of 16 m2
    // with its 8 m of edge (B' = 4 m, U = 2 / (0.457 x 4 + 6.75) = 0.233
    // after EN ISO 13370), the ceiling of 16 m2 to the attic (b = 0.9), and
    // 0.5 1/h of 43.2 m3 air: 2 x 83 + 2 x 88 + 131 + 83 = 556 W and 257 W
    // with the structures' 0.262 (0.238 and its thermal-bridge correction of
    // 10 %), 1.39 and 0.164 (0.149 and its 10 %).
    const Room &bedroom = byName.at(QStringLiteral("Hálószoba"));
    const float wall = structureU.at(QStringLiteral("Vázkerámia 30 + 10 cm EPS"));
    const float window = structureU.at(QStringLiteral("Fa ablak, kétrétegű üvegezés"));
    const float floor = structureU.at(QStringLiteral("Talajon fekvő padló, 10 cm XPS"));
    const float ceiling = structureU.at(QStringLiteral("Padlásfödém, 25 cm üveggyapot"));
    const auto w = [](double v) { return std::floor(v + 0.5); };
    const double byHand =
        2 * w(wall * 9 * 35) + 2 * w(window * 1.8 * 35) + w(FloorOnGroundU(floor, 16, 8) * 16 * 35) +
        w(ceiling * 16 * 0.9 * 35);
    EXPECT_NEAR(wall, 0.262, 1e-4);
    EXPECT_NEAR(ceiling, 0.164, 1e-4);
    EXPECT_EQ(byHand, 556);
    EXPECT_EQ(bedroom.Heating.TransPower, float(byHand));
    EXPECT_EQ(bedroom.Heating.FiltPower, 257); // 21.6 m3/h x 35 K x 1.224 / 3.6 = 257.0
    EXPECT_EQ(bedroom.Heating.Power, float(byHand) + 257);
    Program().Project = nullptr;
    Program().DeviceDatabase->ClearCaches();
    Program().DeviceDatabase = nullptr;
}

// The sample house's building sums its six rooms, heats with its boiler and
// gets its primary energy; under the rules before 2023 the building list
// shows the primary energy with its unit and the class.
TEST_F(StarterFilesTest, TheSampleHouseBuildingSumsItsRooms)
{
    const QString sample = DataPath(QStringLiteral("building/Minta.kxp"));
    const StarterBuildResult r = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"), sample,
                                                       ContainerKind::Project, PrepareStarterItem);
    ASSERT_TRUE(r.Ok) << r.Problems.join(QLatin1Char('\n')).toStdString();
    TDataModuleForm project(DataPath(QStringLiteral("building/")), QStringLiteral("Minta.kxp"), false,
                            ContainerKind::Project);
    Program().Project = &project;
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    ASSERT_EQ(buildings.size(), 1);
    ASSERT_TRUE(project.FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name));
    Building house;
    house.SetNameAndID(buildings[0].Name, buildings[0].ID);
    ASSERT_TRUE(house.LoadFromRecord(project));

    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    float area = 0, volume = 0, power = 0;
    for (const Reference &ref : rooms) {
        ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        Room room;
        room.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(room.LoadFromRecord(project));
        EXPECT_EQ(room.BuildingRefID, house.GetID()) << ref.Name.toStdString();
        area += room.Area;
        volume += room.GetAirVolume();
        power += room.Heating.Power;
    }
    EXPECT_FLOAT_EQ(house.CalcArea, area);
    EXPECT_FLOAT_EQ(house.TotalVolume(), volume);
    EXPECT_FLOAT_EQ(house.HeatingPower, power);
    EXPECT_GT(house.SpecificLoss[0], 0.1f);
    EXPECT_LT(house.SpecificLoss[0], 1.0f);
    EXPECT_GT(house.HeatingEnergy, 0);
    // The boiler for heating, and the hot water it also makes.
    ASSERT_EQ(house.Systems[0].size(), 2);
    EXPECT_EQ(house.Systems[0][0].Name(), QStringLiteral("Gázkazán"));
    EXPECT_EQ(house.Systems[0][1].Name(), QStringLiteral("Használati melegvíz"));
    // The boiler is one of the 2023 rules: its record holds the gas for the
    // heat need with its regulation factor 1.012 and its distribution's
    // first row (13.7 kWh/m2 at 102 m2) at its performance factor 1.05, and
    // its pump's and auxiliary electricity of 1.08 + 0.4 kWh/m2 (the
    // certificate's figures come from the certification unit).
    const TEnergyConsumption &boiler =
        static_cast<const EnergyBuildingSystem &>(house.Systems[0][0]).Item().EnergyConsumptions;
    ASSERT_EQ(boiler.TableItems.size(), 2);
    EXPECT_NEAR(boiler.TableItems[1].Consumption,
                (house.GetSpecificValue() * 1.012f + 13.7f) * house.GetHeatedArea() * 1.05f, 0.5f);
    EXPECT_NEAR(boiler.TableItems[0].Consumption, 1.48f * house.GetHeatedArea(), 1e-2f);

    TProjektOptions before2023(CurrentProjektOptionsDefaults());
    before2023.Energetic.EPBDCalculationNorm = 7;
    Building again = house;
    ASSERT_TRUE(again.Calculate({&project, &before2023, nullptr}, true, true));
    EXPECT_GT(again.PrimerEnergy[3], 0); // the near-zero limit of the 2016 rules
    const TListHeaderFormat layout = CatalogueColumnFormat(FactoryType::Building);
    const int energyAt = layout.PositionOf(15);
    const int classAt = layout.PositionOf(17);
    ASSERT_GT(energyAt, 0);
    ASSERT_GT(classAt, 0);
    EXPECT_EQ(layout.GetColumn(energyAt)->Lines[1].Text, QStringLiteral("[kWh/m²a]"));
    const ProjectContext context{&project, &before2023, nullptr};
    // The sample's systems are set up for the 2023 rules: under the older
    // ones they are left out of the sum, so the list gives no E_P and no
    // class of the 0 it would be, and the E_P cell says why.
    EXPECT_EQ(again.PrimerEnergy[0], 0);
    const QString primary = again.GetColumnText(*layout.GetColumn(energyAt), context);
    EXPECT_TRUE(primary.startsWith(QStringLiteral("- (\"Gázkazán\": "))) << primary.toStdString();
    EXPECT_TRUE(primary.contains(QStringLiteral("9/2023"))) << primary.toStdString();
    EXPECT_EQ(again.GetColumnText(*layout.GetColumn(classAt), context), QStringLiteral("-"));
    Program().Project = nullptr;
}

namespace {

template <class T>
T LoadNetworkItem(TDataModuleForm &project, qint16 type, const QString &name)
{
    T item;
    QList<Reference> refs;
    project.ListItems(type, refs);
    for (const Reference &ref : refs)
        if (ref.Name == name && project.FindItem(type, ref.GroupID, ref.Name)) {
            item.SetNameAndID(ref.Name, ref.ID);
            EXPECT_TRUE(item.LoadFromRecord(project)) << qPrintable(name);
            return item;
        }
    ADD_FAILURE() << "missing " << qPrintable(name);
    return item;
}

} // namespace

// The sample's heating network: the boiler circuit with four radiators and a
// heat changer feeding a floor-heating circuit, calculated as the shell's
// network calculation does it, with the starter device catalogue's water and
// steel tube.
TEST_F(StarterFilesTest, TheSampleHeatingNetworkCalculates)
{
    const QString devices = DataPath(QStringLiteral("net/Kalvend32.kxd"));
    const StarterBuildResult d =
        BuildDeviceDatabase(devices, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(d.Ok) << d.Problems.join(QLatin1Char('\n')).toStdString();
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, DataPath(QStringLiteral("net/")), QStringLiteral("Kalvend32.kxd"));
    Program().DeviceDatabase->ClearCaches();
    const QString sample = DataPath(QStringLiteral("net/Minta.kxp"));
    const StarterBuildResult r = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"), sample,
                                                       ContainerKind::Project, PrepareStarterItem);
    ASSERT_TRUE(r.Ok) << r.Problems.join(QLatin1Char('\n')).toStdString();
    TDataModuleForm project(DataPath(QStringLiteral("net/")), QStringLiteral("Minta.kxp"), false,
                            ContainerKind::Project);
    TProjektOptions options(CurrentProjektOptionsDefaults());
    ASSERT_TRUE(options.LoadFromProject(project));
    Program().Project = &project;
    Program().ProjektOptions = &options;

    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, QStringLiteral("Kazánkör"));
    {
        std::unique_ptr<NetworkCalculation> calculation = SetupFirstProjectNetwork(nullptr, project);
        ASSERT_NE(calculation, nullptr);
        ASSERT_TRUE(calculation->Prepare());
        ASSERT_TRUE(calculation->Calculate());
        ASSERT_TRUE(calculation->StoreResults());
    }
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << (m_prompts.Messages.isEmpty() ? std::string() : m_prompts.Messages[0].Text.toStdString());
    // The sample's one fault is a presetting that leaves pressure missing.
    EXPECT_EQ(GlobalMessages().Errors.size(), 1u);
    ExpectOnlyTheSamplesPresettingEntry();
    // The network list keeps the totals (the four room radiators' and the
    // floor heating's power here, the flow and pump head below).
    list.clear();
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].TotalPower, 1409 + 1409 + 953 + 847 + 3000, 1e-2);

    // Each radiator takes P / (c·ΔT) at 70/50 °C with the water's c.
    const auto flowOf = [](const TMedium &m, float power) {
        return double(power) / (double(m.SpecificHeat) * (m.ForwardTemperature - m.BackwardTemperature)) * 3600;
    };
    const struct {
        const char *Room;
        float Power;
        const char *Supply;
        const char *Return;
    } radiators[] = {{"Nappali", 1409, "B—F1", "F1V—BV"},
                     {"Konyha", 1409, "B—F2", "F2V—BV"},
                     {"Hálószoba", 953, "C—F3", "F3V—CV"},
                     {"Gyerekszoba", 847, "C—F4", "F4V—CV"}};
    std::map<QString, double> flow;
    const auto section = [&](const char *name) {
        return LoadNetworkItem<TNormalSection>(project, GraphNormalSection, QString::fromUtf8(name));
    };
    // The water's c at the mean temperature comes from the catalogue.
    const TMedium water = section("KE—A").Hydraulic.Modes[0].Medium;
    EXPECT_NEAR(water.SpecificHeat, 4182, 2);
    for (const auto &rad : radiators) {
        const Room room = LoadNetworkItem<Room>(project, ItemCode::Room, QString::fromUtf8(rad.Room));
        ASSERT_EQ(room.Radiators.size(), 1u) << rad.Room;
        const THydraulic &h = room.Radiators[0].GetHydraulic();
        EXPECT_EQ(h.Modes[0].Power, rad.Power) << rad.Room;
        const double expected = flowOf(h.Modes[0].Medium, rad.Power);
        EXPECT_NEAR(h.Modes[0].Volume, expected, 1e-2) << rad.Room;
        // Its thermostatic valve got its presetting, and the room keeps it.
        EXPECT_FALSE(h.Modes[0].ValvePosition[0].isEmpty()) << rad.Room;
        EXPECT_EQ(h.CalcErrors, 0) << rad.Room;
        for (const char *s : {rad.Supply, rad.Return}) {
            EXPECT_NEAR(section(s).Hydraulic.Modes[0].Volume, expected, 1e-2) << s;
            flow[QString::fromUtf8(s)] = expected;
        }
    }
    // The heat changer passes the floor heating's 3000 W at 45/35 °C to the
    // primary side at 70/50 °C.
    const TConsumer floor = LoadNetworkItem<TConsumer>(project, GraphConsumer, QStringLiteral("Padlófűtés"));
    const double secondary = flowOf(floor.Hydraulic.Modes[0].Medium, 3000);
    EXPECT_NEAR(floor.Hydraulic.Modes[0].Volume, secondary, 1e-2);
    EXPECT_NEAR(section("S1—X").Hydraulic.Modes[0].Volume, secondary, 1e-2);
    const THeatChanger hx = LoadNetworkItem<THeatChanger>(project, GraphHeatChanger, QStringLiteral("Hőcserélő"));
    EXPECT_NEAR(hx.Primer.Modes[0].Power, 3000, 1e-2);
    const double primary = hx.Primer.Modes[0].Volume;
    EXPECT_NEAR(primary, flowOf(water, 3000), 1e-2);
    EXPECT_NEAR(section("A—H").Hydraulic.Modes[0].Volume, primary, 1e-2);

    // Branches carry the sum of what hangs on them, the boiler's pipes all.
    const double b = flow[QStringLiteral("B—F1")] + flow[QStringLiteral("B—F2")];
    const double c = flow[QStringLiteral("C—F3")] + flow[QStringLiteral("C—F4")];
    EXPECT_NEAR(section("A—B").Hydraulic.Modes[0].Volume, b, 1e-2);
    EXPECT_NEAR(section("CV—AV").Hydraulic.Modes[0].Volume, c, 1e-2);
    EXPECT_NEAR(section("KE—A").Hydraulic.Modes[0].Volume, b + c + primary, 1e-1);
    EXPECT_NEAR(section("AV—KV").Hydraulic.Modes[0].Volume, b + c + primary, 1e-1);
    EXPECT_NEAR(list[0].TotalVolume, b + c + primary, 1e-1);
    // The pump head covers at least a radiator's valve at its most open
    // presetting (kv 0.67) and the boiler's two mains, which every path
    // passes.
    const double open = 1e5 * std::pow(flow[QStringLiteral("B—F1")] / water.Ro / 0.67, 2) * water.Ro / 1000;
    EXPECT_GE(list[0].PressureRequest, open + section("KE—A").Hydraulic.Modes[0].TubePressureLoss +
                                           section("AV—KV").Hydraulic.Modes[0].TubePressureLoss);

    // Sizes from the catalogue tube: every section got one and a loss, and
    // no branch is wider than the boiler's main.
    const TubeDBItem *tube = CachedItem(TubeCache(), QStringLiteral("Acélcső EN 10255 közepes"));
    ASSERT_NE(tube, nullptr);
    const TNormalSection main = section("KE—A");
    const qint16 mainDN = tube->GetSizeDN(main.Hydraulic.Tube.SizeInUse());
    EXPECT_GE(mainDN, 15);
    for (const char *s : {"KE—A", "A—B", "A—C", "B—F1", "B—F2", "C—F3", "C—F4", "A—H", "AV—KV", "BV—AV", "CV—AV",
                          "F1V—BV", "F2V—BV", "F3V—CV", "F4V—CV", "HV—AV", "S1—X", "Y—S2"}) {
        const TNormalSection n = section(s);
        const THydraulic &h = n.Hydraulic;
        ASSERT_FALSE(h.Tube.SizeInUse().isEmpty()) << s;
        EXPECT_LE(tube->GetSizeDN(h.Tube.SizeInUse()), mainDN) << s;
        EXPECT_GT(h.Modes[0].TubePressureLoss, 0) << s;
        EXPECT_EQ(h.CalcErrors, 0) << s;
    }
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
    Program().DeviceDatabase->ClearCaches();
    Program().DeviceDatabase = nullptr;
}

// The main window's calculate command on the sample, as a user presses it:
// the program's own hooks, the device database from the database folder and
// the sample project opened in the window. The network is calculated and
// stored, nothing is listed as faulty, and leaving network mode keeps the
// results as one undoable step.
TEST_F(StarterFilesTest, TheCalculateCommandCalculatesTheSampleNetwork)
{
    std::unique_ptr<TMainForm> form;
    ASSERT_NO_FATAL_FAILURE(OpenTheSampleInAMainWindow(form));
    // The setup dialog shows the sample's network; OK as it stands.
    QString shownNetwork;
    int valveTables = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (qobject_cast<TNetworkValvesForm *>(&dialog)) {
            ++valveTables;
            return int(IDOK);
        }
        if (auto *chooser = qobject_cast<TNewNetworkTableForm *>(&dialog)) {
            chooser->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return chooser->result();
        }
        auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog);
        if (!setup)
            return int(IDCANCEL);
        shownNetwork = setup->findChild<QComboBox *>(QStringLiteral("NetworkNames"))->currentText();
        setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        return setup->result();
    });
    form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_EQ(shownNetwork, QStringLiteral("Kazánkör"));
    // The sample's presetting entry opens the error window beside the views.
    ExpectOnlyTheSamplesPresettingEntry();
    EXPECT_TRUE(form->NetworkMode);
    ASSERT_NE(form->Network, nullptr);
    EXPECT_TRUE(ShownButClimate().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    // The flow-side and return-side graphs and the result table of the
    // calculated network open among the child windows; the table lists the
    // five consumers, with the radiators among them.
    ASSERT_EQ(form->MDIClient->subWindowList().size(), 4);
    TNetworkTableViewForm *table = nullptr;
    for (QMdiSubWindow *sub : form->MDIClient->subWindowList())
        if (auto *t = qobject_cast<TNetworkTableViewForm *>(sub->widget()))
            table = t;
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->windowTitle().startsWith(QStringLiteral("Kazánkör")));
    qint32 consumers = 0;
    for (const NetworkTableRow &row : table->Rows())
        consumers += row.RowKind == NetworkTableRow::Consumer;
    EXPECT_EQ(consumers, 5);
    const QPointer<TNetworkTableViewForm> watched(table);
    // The table command opens another for the network chosen (the only one).
    form->Action(QStringLiteral("NetworkTable"))->trigger();
    ASSERT_EQ(form->MDIClient->subWindowList().size(), 5);
    EXPECT_NE(qobject_cast<TNetworkTableViewForm *>(form->MDIClient->subWindowList()[4]->widget()), nullptr);
    // The valves table; the network is recalculated and stored after it,
    // and the tables stay.
    form->Action(QStringLiteral("NetworkValvesAction"))->trigger();
    EXPECT_EQ(valveTables, 1);
    EXPECT_EQ(form->MDIClient->subWindowList().size(), 5);

    form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(form->NetworkMode);
    // Leaving network mode closes the views with the network they read.
    EXPECT_TRUE(watched.isNull());
    TDataModuleForm &project = *Program().Project;
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].TotalPower, 1409 + 1409 + 953 + 847 + 3000, 1e-2);
    const TNormalSection main = LoadNetworkItem<TNormalSection>(project, GraphNormalSection, QStringLiteral("KE—A"));
    EXPECT_NEAR(main.Hydraulic.Modes[0].Volume, list[0].TotalVolume, 1e-2);
    EXPECT_FALSE(main.Hydraulic.Tube.SizeInUse().isEmpty());
    QString undo;
    EXPECT_TRUE(project.UndoCaption(undo));
    EXPECT_EQ(undo, Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
    form.reset();
}

// A section the user added to the sample that joins nothing: the calculate
// command calculates the rest and the error list names the section with its
// note, also after the list checks the project again while the network is
// shown.
TEST_F(StarterFilesTest, TheCalculateCommandListsTheSamplesSectionThatJoinsNothing)
{
    std::unique_ptr<TMainForm> form;
    ASSERT_NO_FATAL_FAILURE(OpenTheSampleInAMainWindow(form));
    TDataModuleForm &project = *Program().Project;
    const QString name = QString::fromUtf8("Háló-E—F5");
    {
        TNormalSection s;
        s.SetName(name);
        s.ResolveNameMacros();
        s.Hydraulic.Tube.Type = QStringLiteral("Acélcső EN 10255 közepes");
        s.Hydraulic.Tube.Length = s.Hydraulic.Tube.LengthOrigin = 5;
        project.BeginSession(QStringLiteral("add"));
        s.SetNameAndID(name, project.CreateItem(GraphNormalSection, NoID, name));
        s.SaveToDB(project);
        project.EndSession();
    }
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog);
        if (!setup)
            return int(IDCANCEL);
        setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        return setup->result();
    });
    form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(form->NetworkMode);
    const auto listed = [&] {
        int found = 0;
        for (const TGlobalErrorItem &e : GlobalMessages().Errors)
            if (e.Kind == MsgUnconnectedSection && e.Name == name &&
                e.Text.startsWith(QString::fromUtf8("A szakasz végei („Háló-E”, „F5”) nem kapcsolódnak")))
                ++found;
        return found;
    };
    EXPECT_EQ(listed(), 1);
    GlobalMessages().CollectMissing();
    EXPECT_EQ(listed(), 1);
    // A recalculation lists it once more, not twice.
    ASSERT_TRUE(form->Network->Calculate());
    EXPECT_EQ(listed(), 1);
    form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(form->NetworkMode);
    EXPECT_EQ(listed(), 0);
    form.reset();
}

// The calculated sample's pressure difference between two points and its
// expansion vessel, from the main window's commands: the vessel edited in
// its dialog is stored with the network when the user leaves network mode.
TEST_F(StarterFilesTest, ThePressureDifferenceAndVesselCommandsServeTheCalculatedSample)
{
    std::unique_ptr<TMainForm> form;
    ASSERT_NO_FATAL_FAILURE(OpenTheSampleInAMainWindow(form));
    QStringList differences;
    int vesselDialogs = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return setup->result();
        }
        if (auto *dp = qobject_cast<TDpDispForm *>(&dialog)) {
            EXPECT_GT(dp->PointName1->count(), 1);
            dp->PointName1->setCurrentIndex(0);
            dp->PointName2->setCurrentIndex(0);
            differences << dp->Pressure->text();
            dp->PointName2->setCurrentIndex(1);
            differences << dp->Pressure->text();
            return int(IDOK);
        }
        if (auto *tanks = qobject_cast<TExpansionTankModifyForm *>(&dialog)) {
            ++vesselDialogs;
            EXPECT_EQ(tanks->NetworkName->itemText(0), QStringLiteral("Kazánkör"));
            tanks->InitialFilling->setText(QStringLiteral("25"));
            emit tanks->InitialFilling->editingFinished();
            tanks->OKClick();
            return tanks->result();
        }
        return int(IDCANCEL);
    });
    form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(form->NetworkMode);
    form->Action(QStringLiteral("dpAction"))->trigger();
    ASSERT_EQ(differences.size(), 2);
    EXPECT_EQ(differences[0], QStringLiteral("0"));
    bool number = false;
    EXPECT_GE(differences[1].toDouble(&number), 0);
    EXPECT_TRUE(number) << differences[1].toStdString();
    form->Action(QStringLiteral("Tanks"))->trigger();
    EXPECT_EQ(vesselDialogs, 1);
    form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_FALSE(form->NetworkMode);
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(*Program().Project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].ExpansionTank.InitialFilling, 25);
    EXPECT_TRUE(ShownButClimate().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    form.reset();
}
