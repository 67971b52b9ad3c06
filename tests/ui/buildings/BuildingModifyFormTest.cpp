// The building dialog driven through its named controls on a small project:
// inputs recalculate the figures, OK hands the working copy over and Cancel
// drops it, the list window's change session undoes it, refused inputs, the
// parent choice on a damaged project, the optimiser's project switch, the
// zones page, the summer chart and its outputs.

#include "../../model/buildings/BuildingProject.h"
#include "model/rooms/WallRoom.h"
#include "ui/buildings/BuildingDocumentPages.h"
#include "model/rooms/Room.h"
#include "model/tables/PanelVariation.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/buildings/renovation/RenoDocForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/zones/ZoneRecords.h"
#include "model/buildings/BuildingTypeDefaults.h"
#include "model/buildings/CertificateSections.h"
#include "platform/Xml.h"
#include "reports/PrintingOptions.h"
#include "reports/ReportPage.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "ui/buildings/BuildingModifyForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>

#include <cmath>
#include <functional>

namespace {

template <class T>
T *Named(QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Types into an edit and leaves it, as the user does.
void Enter(QWidget &form, const char *name, const QString &text)
{
    QLineEdit *edit = Named<QLineEdit>(form, name);
    edit->setText(text);
    emit edit->editingFinished();
}

QString LabelText(QWidget &form, const char *name)
{
    return Named<QLabel>(form, name)->text();
}

class BuildingModifyFormTest : public ::testing::Test {
protected:
    BuildingModifyFormTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_ROUNDINBUILDINGSREF", "kör"},
                   {"IDS_WRONGVALUE", "hibás érték"},
                   {"IDS_ROOMSRECALC", "átvegyék?"},
                   {"IDS_MAXTIME", "%d órakor"},
                   {"IDS_SELECTEDTIME", "%d óra"},
                   {"IDS_BUILDINGPROJECTCHANGED", "másik projekt"},
                   {"IDS_NOTAVAILABLE", "nem elérhető"},
                   {"IDS_BUILDINGEPBDCATEGORY+0", "Lakó"},
                   {"IDS_BUILDINGEPBDCATEGORY+1", "Iroda"},
                   {"IDS_BUILDINGEPBDCATEGORY+2", "Oktatási"},
                   {"IDS_BUILDINGEPBDCATEGORY+3", "Kereskedelmi"},
                   {"IDS_BUILDINGEPBDCATEGORY+4", "Szálloda"},
                   {"IDS_BUILDINGEPBDCATEGORY+127", "Egyéb"},
                   {"IDS_COMPASSLIST", "É;K;D;Ny"},
                   {"IDS_SPECIFICLOSSFORMULA", "q = (ΣAU + ΣlΨ − ε · (Qsd + Qsid) / 72) / V = (%s − %s · %s / 72) / %s"},
                   {"ID_ROOMPRINT1", "Falak"},
                   {"ID_ROOMPRINT2", "Üveg"},
                   {"ID_ROOMPRINT3", "Emberek"},
                   {"ID_ROOMPRINT4", "Világítás"},
                   {"ID_ROOMPRINT5", "Légcsere"},
                   {"ID_ROOMPRINT6", "Szállítás"},
                   {"ID_ROOMPRINT7", "Egyéb"}});
        langs.Install();
        options.Energetic.EPBDCalculationNorm = 0;
        Program().Project = &p.project;
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
        RegisterBuildingDialogs();
    }

    ProjectContext Context() { return {&p.project, &options, &programOptions}; }

    // A house "Ház" of one room of 137.2 m2 and 240 m3, heated, without
    // energy systems, as stored.
    Building HouseOfOneRoom()
    {
        const qint32 id = p.AddBuilding(QStringLiteral("Ház"), NoID);
        Room room = WallRoom(20, 80, 137.2f, 1.2f, 0);
        room.BuildingRefID = id;
        EXPECT_TRUE(room.Calculate(&options));
        p.AddRoom(QStringLiteral("Szoba"), room);
        return p.Load(QStringLiteral("Ház"));
    }

    // Opens the building's dialog the way the list window does and lets
    // drive fill it in; the session is the list window's change session.
    bool ModifyInSession(Building &b, const std::function<void(TBuildingModifyForm &)> &drive)
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TBuildingModifyForm &>(dialog);
            drive(form);
            return dialog.result();
        });
        SessionScope session(p.project, QStringLiteral("modify"));
        if (!b.Modify(nullptr))
            return false;
        EXPECT_TRUE(p.project.FindItem(ItemCode::Building, NoID, b.GetName()));
        return b.SaveToDB(p.project);
    }

    // What the list window does with a refused OK: the user gives up.
    static void Press(TBuildingModifyForm &form, const char *button)
    {
        Named<QPushButton>(form, button)->click();
    }

    ScopedProgramState m_programState;
    TestLanguages langs;
    ScriptedPrompts prompts;
    TProjektOptions options;
    TProgramOptions programOptions;
    BuildingProject p;
};

// 100 m2 and 250 m3 added by hand give A/V = 100 / 250 = 0.4 1/m; OK stores
// them, undo brings the stored building back.
TEST_F(BuildingModifyFormTest, InputsRecalculateOkStoresAndUndoRestores)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    QString shownTotal, shownRatio;
    ASSERT_TRUE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        Enter(form, "OutsideSurface1", QStringLiteral("100"));
        Enter(form, "Volume1", QStringLiteral("200+50"));
        shownTotal = LabelText(form, "Volume2");
        shownRatio = LabelText(form, "CalculatedAperV");
        Press(form, "OK");
    }));
    EXPECT_TRUE(prompts.Messages.isEmpty()) << "a building without rooms asks nothing";
    EXPECT_EQ(shownTotal, QStringLiteral("250"));
    EXPECT_EQ(shownRatio, QStringLiteral("0.4"));
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).Volume[1], 250);

    ASSERT_TRUE(p.project.Undo());
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).Volume[1], 0);
}

TEST_F(BuildingModifyFormTest, CancelLeavesTheBuildingAsItWas)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    EXPECT_FALSE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        Enter(form, "Volume1", QStringLiteral("250"));
        EXPECT_FLOAT_EQ(form.EditedBuilding()->Volume[1], 250);
        Press(form, "Cancel");
    }));
    EXPECT_FLOAT_EQ(b.Volume[1], 0);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).Volume[1], 0);
}

// With English serving the user interface the building dialog is built
// translated; Cancel still leaves the building as it was.
TEST_F(BuildingModifyFormTest, EnglishTranslatesTheDialog)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    QString general, cooling, cancel;
    EXPECT_FALSE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        if (auto *tabs = form.findChild<QTabWidget *>(QStringLiteral("PageControl"))) {
            general = tabs->tabText(tabs->indexOf(form.findChild<QWidget *>(QStringLiteral("General"))));
            cooling = tabs->tabText(tabs->indexOf(form.findChild<QWidget *>(QStringLiteral("Cooling"))));
        }
        cancel = form.findChild<QPushButton *>(QStringLiteral("Cancel"))->text();
        Enter(form, "Volume1", QStringLiteral("250"));
        Press(form, "Cancel");
    }));
    EXPECT_EQ(general, QStringLiteral("General data"));
    EXPECT_EQ(cooling, QStringLiteral("Summer cooling load"));
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).Volume[1], 0);
}

// The operation reduction factor lies between the category's minimum and 1,
// both allowed.
TEST_F(BuildingModifyFormTest, ReduceFactorRange)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    b.BuildingType = 0;
    b.CalcMode = 0;
    const float minimum = GetBuildingTypeDefaults(0, options.Energetic.EPBDCalculationNorm)->at(DefaultReduceFactor);
    ASSERT_GT(minimum, 0);
    const struct {
        QString text;
        bool accepted;
    } cases[] = {{QStringLiteral("1"), true},
                 {FloatToStrF(minimum, ffGeneral, 7, 0), true},
                 {QStringLiteral("1.01"), false},
                 {FloatToStrF(minimum - 0.01f, ffGeneral, 7, 0), false}};
    for (const auto &c : cases) {
        TBuildingModifyForm form(b, Context(), nullptr);
        Named<QLineEdit>(form, "ReduceFactor")->setText(c.text);
        EXPECT_EQ(form.GetValues(), c.accepted) << c.text.toStdString();
        EXPECT_EQ(LabelText(form, "StatusBar"), c.accepted ? QString() : QStringLiteral("hibás érték"));
    }
}

// Choosing a standard category takes its defaults for the air change, the
// internal gain, the hot-water and lighting needs and the reduction factor.
// The caption names the building's group path and the building; one of the
// top level has the dialog's own caption in place of the path.
TEST_F(BuildingModifyFormTest, TheCaptionNamesTheGroupPathOrTheDialog)
{
    const qint32 site = p.project.CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("Telephely"));
    const qint32 hall = p.project.CreateItem(ItemCode::BuildingGroup, site, QStringLiteral("Csarnok"));
    struct Case {
        qint32 group;
        bool english;
        const char *caption;
    } cases[] = {{0, false, "Épület - TestCube"},
                 {hall, false, "Telephely\\Csarnok - TestCube"},
                 {0, true, "Building - TestCube"}};
    for (const Case &c : cases) {
        if (c.english) {
            ASSERT_TRUE(SelectEnglishUserInterface());
        }
        Building b;
        b.SetNameAndID(QStringLiteral("TestCube"), 1);
        b.SetPath(QString(), c.group);
        TBuildingModifyForm form(b, Context(), nullptr);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
    }
}

TEST_F(BuildingModifyFormTest, StandardCategoryTakesItsDefaults)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    b.BuildingType = 127;
    TBuildingModifyForm form(b, Context(), nullptr);
    auto *tabs = Named<QTabWidget>(form, "PageControl");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Named<QWidget>(form, "Reference"))));
    auto *type = Named<QComboBox>(form, "BuildingType");
    ASSERT_EQ(type->count(), 6);
    type->setCurrentIndex(1);
    emit type->activated(1);
    const BuildingTypeDefaultsRow d = *GetBuildingTypeDefaults(1, options.Energetic.EPBDCalculationNorm);
    EXPECT_EQ(b.BuildingType, 1);
    EXPECT_FLOAT_EQ(b.AirChangeFact, d[DefaultAirChange]);
    EXPECT_FLOAT_EQ(b.InsidePower, d[DefaultInsidePower]);
    EXPECT_FLOAT_EQ(b.WaterHeatingPower, d[DefaultWaterHeating]);
    EXPECT_FLOAT_EQ(b.LightingPower, d[DefaultLighting]);
    EXPECT_FLOAT_EQ(b.ReduceFactor, d[DefaultReduceFactor]);
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Named<QWidget>(form, "Reference"))));
    EXPECT_TRUE(Named<QLineEdit>(form, "InsidePower")->isReadOnly());
}

// The compass needle turns by the angle modulo 360; an unfinished entry
// leaves the drawing as it was.
TEST_F(BuildingModifyFormTest, CompassDrawing)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    TBuildingModifyForm form(b, Context(), nullptr);
    auto *compass = Named<QLineEdit>(form, "Compass");
    auto *image = Named<QLabel>(form, "CompassImage");
    const auto drawn = [&](const QString &text) {
        compass->setText(text);
        return image->pixmap().toImage();
    };
    EXPECT_EQ(drawn(QStringLiteral("370")), drawn(QStringLiteral("10")));
    EXPECT_EQ(drawn(QStringLiteral("-90")), drawn(QStringLiteral("270")));
    const QImage ten = drawn(QStringLiteral("10"));
    const QImage twenty = drawn(QStringLiteral("20"));
    EXPECT_NE(twenty, ten);
    EXPECT_EQ(drawn(QStringLiteral("20*")), twenty);
}

// A parent whose chain leads back to the building is refused and the dialog
// stays open; an empty choice clears the parent.
TEST_F(BuildingModifyFormTest, ParentThatMakesALoopIsRefused)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), NoID);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), a);
    p.AddBuilding(QStringLiteral("C"), b);
    Building top = p.Load(QStringLiteral("A"));
    TBuildingModifyForm form(top, Context(), nullptr);
    auto *parent = Named<QComboBox>(form, "ParentID");
    parent->setCurrentText(QStringLiteral("C"));
    Press(form, "OK");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(LabelText(form, "StatusBar"), QStringLiteral("kör"));
    EXPECT_EQ(top.ParentBuildingID, NoID);

    Building part = p.Load(QStringLiteral("C"));
    TBuildingModifyForm partForm(part, Context(), nullptr);
    EXPECT_EQ(Named<QComboBox>(partForm, "ParentID")->currentText(), QStringLiteral("B"));
    Named<QComboBox>(partForm, "ParentID")->setCurrentText(QString());
    ASSERT_TRUE(partForm.GetValues());
    EXPECT_EQ(part.ParentBuildingID, NoID);
}

// A damaged project whose stored parents loop (B -> C -> B) does not hang
// the dialog: the chain above the chosen parent never ends at "none", so the
// choice is refused.
TEST_F(BuildingModifyFormTest, StoredParentLoopEndsTheWalk)
{
    p.AddBuilding(QStringLiteral("A"), NoID);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), NoID);
    const qint32 c = p.AddBuilding(QStringLiteral("C"), b);
    p.SetParent(QStringLiteral("B"), c);
    Building top = p.Load(QStringLiteral("A"));
    TBuildingModifyForm form(top, Context(), nullptr);
    Named<QComboBox>(form, "ParentID")->setCurrentText(QStringLiteral("B"));
    EXPECT_FALSE(form.GetValues());
    EXPECT_EQ(LabelText(form, "StatusBar"), QStringLiteral("kör"));
}

// Changing n50 of a building with rooms asks whether the rooms take it;
// No puts the old value back.
TEST_F(BuildingModifyFormTest, RoomQuestionNoRestoresTheOpeningValue)
{
    options.Heating.ByEN12831 = 1;
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), NoID);
    p.AddRoom(QStringLiteral("Szoba"), id);
    Building b = p.Load(QStringLiteral("Ház"));
    const float before = b.n50;
    prompts.Answer(IDNO);
    EXPECT_TRUE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        Enter(form, "n50", QStringLiteral("3"));
        Press(form, "OK");
    }));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("átvegyék?"));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).n50, before);
}

// OK calculates the building from the rooms the dialog holds: no room is
// read again for the sums, and a room whose site values the user lets the
// building's OK hand over is read once to be calculated and stored.
TEST_F(BuildingModifyFormTest, OkReadsEachRoomAtMostOnce)
{
    options.Heating.ByEN12831 = 1;
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), NoID);
    const qint32 other = p.AddBuilding(QStringLiteral("Másik"), NoID);
    for (int i = 1; i <= 4; ++i)
        p.AddRoom(QStringLiteral("Szoba %1").arg(i), id);
    p.AddRoom(QStringLiteral("Máshol"), other);
    const struct {
        const char *n50;
        int answer;
        int reads;
    } cases[] = {{nullptr, IDYES, 0}, {"3", IDYES, 4}, {"4", IDNO, 0}};
    for (const auto &c : cases) {
        Building b = p.Load(QStringLiteral("Ház"));
        if (c.n50)
            prompts.Answer(c.answer);
        int reads = -1;
        EXPECT_TRUE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
            if (c.n50)
                Enter(form, "n50", QString::fromLatin1(c.n50));
            p.project.RoomReads = 0;
            Press(form, "OK");
            reads = p.project.RoomReads;
        }));
        EXPECT_EQ(reads, c.reads) << (c.n50 ? c.n50 : "unchanged");
    }
    // What the rooms were given reached their records and the building's sums.
    ASSERT_TRUE(p.project.FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba 2")));
    Room room;
    ASSERT_TRUE(room.LoadFromRecord(p.project));
    EXPECT_FLOAT_EQ(room.Heating.n50, 3);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).n50, 3);
}

// A room of the building with an outside wall (354 W, see WallRoom),
// calculated (with solar sums) when options are given.
static Room RoomWithAWall(qint32 buildingID, const TProjektOptions *options)
{
    Room room = WallRoom(21, 18, 15, 0.4f, 150);
    room.BuildingRefID = buildingID;
    if (options) {
        EXPECT_TRUE(room.Calculate(options)) << room.CalcFailure.toStdString();
        room.FISRG = room.FISRGSum = room.FISRGMin = room.FISRGSumMin = room.FISRGSummer = 1;
    }
    return room;
}

// Opening the dialog the way the list window does and pressing OK reads
// each room of the project once, the part's room and another building's
// included; the pages list the rooms as their records give them, and what
// OK stores is what a full calculation of the building gives. In the first row the rooms and the
// building's solar sums are stored calculated; in the second neither, so
// the opening calculates the building's rooms and stores them again first
// (reading them again), and the dialog sums them as they are now.
TEST_F(BuildingModifyFormTest, OpeningAndOkReadEachRoomOnceAndStoreWhatAFullCalculationGives)
{
    const struct {
        float solarSums;
        bool readOnce;
    } cases[] = {{1, true}, {0, false}};
    for (const auto &c : cases) {
        BuildingProject project;
        Program().Project = &project.project;
        const ProjectContext context{&project.project, &options, &programOptions};
        const TProjektOptions *calculated = c.solarSums > 0 ? &options : nullptr;
        Building stored;
        stored.ISRG = stored.ISRGSum = stored.ISRGSummer = c.solarSums;
        const qint32 id = project.AddBuilding(QStringLiteral("Ház"), stored);
        const qint32 wing = project.AddBuilding(QStringLiteral("Szárny"), id);
        const qint32 other = project.AddBuilding(QStringLiteral("Másik"), NoID);
        for (const char *name : {"Szoba 1", "Szoba 2", "Szoba 3"}) {
            Room room = RoomWithAWall(id, calculated);
            project.AddRoom(QString::fromUtf8(name), room);
        }
        Room inWing = RoomWithAWall(wing, calculated);
        project.AddRoom(QStringLiteral("Szárnyszoba"), inWing);
        Room elsewhere = RoomWithAWall(other, calculated);
        project.AddRoom(QStringLiteral("Máshol"), elsewhere);

        Building b = project.Load(QStringLiteral("Ház"));
        project.project.ResetCounts();
        int openedMost = -1, okMost = -1;
        QStringList listed, opened, reread;
        const auto cells = [](QDialog &dialog) {
            QStringList texts;
            for (const char *name : {"RoomsList", "BoundariesList"}) {
                auto *list = Named<QTreeWidget>(dialog, name);
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    for (int column = 0; column < list->columnCount(); ++column)
                        texts << list->topLevelItem(i)->text(column);
            }
            return texts;
        };
        ScopedModalRunner runner([&](QDialog &dialog) {
            openedMost = project.project.MostReadsOfOneRoom();
            auto *rooms = Named<QTreeWidget>(dialog, "RoomsList");
            for (int i = 0; i < rooms->topLevelItemCount(); ++i)
                listed << rooms->topLevelItem(i)->text(0);
            opened = cells(dialog);
            Press(static_cast<TBuildingModifyForm &>(dialog), "OK");
            okMost = project.project.MostReadsOfOneRoom();
            // The same input again refreshes the lists from the records.
            auto &form = static_cast<TBuildingModifyForm &>(dialog);
            Enter(form, "n50", Named<QLineEdit>(form, "n50")->text());
            reread = cells(dialog);
            return dialog.result();
        });
        {
            SessionScope session(project.project, QStringLiteral("modify"));
            ASSERT_TRUE(b.Modify(nullptr));
            ASSERT_TRUE(project.project.FindItem(ItemCode::Building, NoID, b.GetName()));
            ASSERT_TRUE(b.SaveToDB(project.project));
        }
        if (c.readOnce) {
            EXPECT_EQ(openedMost, 1) << "opening";
            EXPECT_EQ(okMost, 1) << "opening and OK";
            EXPECT_EQ(project.project.ReadsOf.size(), 5u);
        }
        EXPECT_EQ(listed, (QStringList{"Szoba 1", "Szoba 2", "Szoba 3", "Szárnyszoba"}));
        EXPECT_EQ(opened, reread) << "the pages as opened and as the records give them";
        EXPECT_GT(opened.size(), listed.size());

        const Building kept = project.Load(QStringLiteral("Ház"));
        Building full = project.Load(QStringLiteral("Ház"));
        full.Calculate(context, true, true);
        EXPECT_GT(kept.HeatingPower, 0);
        EXPECT_FLOAT_EQ(kept.HeatingPower, full.HeatingPower) << c.solarSums;
        EXPECT_FLOAT_EQ(kept.TransmissionCoefficientSum, full.TransmissionCoefficientSum) << c.solarSums;
        EXPECT_FLOAT_EQ(kept.EnergeticPower, full.EnergeticPower) << c.solarSums;
        EXPECT_FLOAT_EQ(kept.ISRGSum, full.ISRGSum) << c.solarSums;
        EXPECT_FLOAT_EQ(kept.SpecificMass, full.SpecificMass) << c.solarSums;
        EXPECT_FLOAT_EQ(kept.GetHeatedArea(), full.GetHeatedArea()) << c.solarSums;
        Program().Project = &p.project;
    }
}

// The optimiser may save a variation as a new project and open it; the OK
// that follows stores nothing, into neither project.
TEST_F(BuildingModifyFormTest, OkAfterTheOptimiserOpenedAnotherProjectStoresNothing)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    BuildingProject other;
    BuildingOptimiserHook() = [&](QWidget *, Building &) { Program().Project = &other.project; };
    Building b = p.Load(QStringLiteral("Ház"));
    EXPECT_FALSE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        Enter(form, "Volume1", QStringLiteral("250"));
        Press(form, "OptimiserButton");
        Press(form, "OK");
    }));
    EXPECT_FLOAT_EQ(b.Volume[1], 0);
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Ház")).Volume[1], 0);
    EXPECT_FALSE(other.project.FindItem(ItemCode::Building, NoID, QStringLiteral("Ház")));
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("másik projekt"));
}

// A variant applied in the optimiser changes the building's rooms in the
// project: back in the dialog its pages show them.
TEST_F(BuildingModifyFormTest, ThePagesFollowWhatTheOptimiserApplied)
{
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), NoID);
    BuildingOptimiserHook() = [&](QWidget *, Building &) { p.AddRoom(QStringLiteral("Szoba"), id); };
    Building b = p.Load(QStringLiteral("Ház"));
    TBuildingModifyForm form(b, Context(), nullptr);
    auto *rooms = Named<QTreeWidget>(form, "RoomsList");
    EXPECT_EQ(rooms->topLevelItemCount(), 0);
    Press(form, "OptimiserButton");
    EXPECT_EQ(rooms->topLevelItemCount(), 1);
    BuildingOptimiserHook() = {};
}

// The energy systems have a tab of their own, "Épülettechnikai rendszerek",
// under either rule set: the present state's list under the older rules,
// the present state and the two renovation variants under the 2023 rules;
// shown at a laptop's size every tab of both bars can be clicked (it fits,
// or the bar scrolls to it) and taken by the keyboard.
TEST_F(BuildingModifyFormTest, TheSystemsHaveATabOfTheirOwnUnderEitherRuleSet)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    for (const qint16 norm : {qint16(0), qint16(7), qint16(8)}) {
        SCOPED_TRACE(norm);
        options.Energetic.EPBDCalculationNorm = norm;
        const bool rules2023 = norm > 7;
        if (rules2023)
            b.EnsureDefaultZones(&options);
        TBuildingModifyForm form(b, Context(), nullptr);
        form.resize(form.size().boundedTo(QSize(1366, 738)));
        form.show();
        QCoreApplication::sendPostedEvents();
        auto *lower = Named<QTabWidget>(form, "PageControl2");
        QWidget *page = Named<QWidget>(form, "Systems2023TabSheet");
        ASSERT_TRUE(lower && page);
        const int tab = lower->indexOf(page);
        ASSERT_GE(tab, 0);
        EXPECT_TRUE(lower->isTabVisible(tab));
        EXPECT_EQ(lower->tabText(tab), QStringLiteral("Épülettechnikai rendszerek"));
        lower->setCurrentIndex(tab);
        QWidget *shown = Named<QWidget>(form, rules2023 ? "SystemsFrameOrig" : "SystemsFrame1");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(page->isAncestorOf(shown));
        EXPECT_EQ(Named<QWidget>(form, "SystemsFrame1")->isVisible(), !rules2023);
        for (QTabWidget *tabs : {Named<QTabWidget>(form, "PageControl"), lower}) {
            QTabBar *bar = tabs->tabBar();
            EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus) << qPrintable(tabs->objectName());
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i)) {
                    EXPECT_TRUE(bar->usesScrollButtons() || bar->rect().contains(bar->tabRect(i)))
                        << qPrintable(tabs->tabText(i)) << " stands past the bar without an arrow to it";
                }
            }
        }
        form.hide();
    }
}

// The keys that go from tab to tab (the arrows on a bar that has the focus,
// Ctrl+Tab and Ctrl+Shift+Tab inside the pages) and the wheel over a bar
// stop only at the tabs shown: a page the rule set hides (the older rules'
// figures and consumptions under the 2023 rules, and the other way round)
// does not come up without its tab, and the systems tab is reached.
TEST_F(BuildingModifyFormTest, TheKeysAndTheWheelStopOnlyAtTheTabsShown)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    for (const qint16 norm : {qint16(7), qint16(8)}) {
        SCOPED_TRACE(norm);
        options.Energetic.EPBDCalculationNorm = norm;
        if (norm > 7)
            b.EnsureDefaultZones(&options);
        TBuildingModifyForm form(b, Context(), nullptr);
        form.resize(form.size().boundedTo(QSize(1366, 738)));
        form.show();
        QCoreApplication::sendPostedEvents();
        for (QTabWidget *tabs : {Named<QTabWidget>(form, "PageControl"), Named<QTabWidget>(form, "PageControl2")}) {
            SCOPED_TRACE(tabs->objectName().toStdString());
            QTabBar *bar = tabs->tabBar();
            int hidden = 0;
            for (int i = 0; i < tabs->count(); ++i)
                hidden += tabs->isTabVisible(i) ? 0 : 1;
            ASSERT_GT(hidden, 0) << "the rule set hides some page of each bar";
            const auto reached = [&](const std::function<void()> &step) {
                tabs->setCurrentIndex(0);
                QStringList shown;
                for (int n = 0; n < 2 * tabs->count(); ++n) {
                    step();
                    const int at = tabs->currentIndex();
                    EXPECT_TRUE(tabs->isTabVisible(at))
                        << "a hidden page came up: " << tabs->widget(at)->objectName().toStdString();
                    if (!shown.contains(tabs->widget(at)->objectName()))
                        shown << tabs->widget(at)->objectName();
                }
                return shown;
            };
            const auto key = [](QWidget *to, int key, Qt::KeyboardModifiers modifiers) {
                return [=] {
                    QKeyEvent press(QEvent::KeyPress, key, modifiers);
                    QApplication::sendEvent(to, &press);
                };
            };
            const int shownCount = tabs->count() - hidden;
            bar->setFocus();
            EXPECT_EQ(reached(key(bar, Qt::Key_Right, Qt::NoModifier)).size(), shownCount - 1) << "the arrows";
            EXPECT_EQ(reached(key(tabs, Qt::Key_Tab, Qt::ControlModifier)).size(), shownCount) << "Ctrl+Tab";
            EXPECT_EQ(reached(key(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier)).size(), shownCount)
                << "Ctrl+Shift+Tab";
            const QStringList wheeled = reached([bar] {
                QWheelEvent turn(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &turn);
            });
            EXPECT_FALSE(wheeled.isEmpty()) << "the wheel";
            if (tabs->objectName() == QLatin1String("PageControl2")) {
                EXPECT_TRUE(reached(key(bar, Qt::Key_Right, Qt::NoModifier)).contains(QStringLiteral("Systems2023TabSheet")));
            }
        }
        form.hide();
    }
}

class BuildingZonesPageTest : public BuildingModifyFormTest {
protected:
    BuildingZonesPageTest()
    {
        InstallBuildingZoneBridge();
        options.Energetic.EPBDCalculationNorm = 8;
        p.AddBuilding(QStringLiteral("Ház"), NoID);
        building = p.Load(QStringLiteral("Ház"));
        building.EnsureDefaultZones(&options);
    }
    QAction *Action(TBuildingModifyForm &form, const char *name)
    {
        auto *action = form.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    Building building;
};

TEST_F(BuildingZonesPageTest, NewMoveAndDeleteHeatBalanceZones)
{
    int opened = 0;
    bool accept = false;
    BuildingZoneDialogHooks().ThermicZone = [&](QWidget *, TTermicZone &zone, Building &, int) {
        ++opened;
        zone.Name = QStringLiteral("Z%1").arg(opened);
        return accept;
    };
    ASSERT_EQ(building.ThermicZones.size(), 3);
    TBuildingModifyForm form(building, Context(), nullptr);
    auto *tabs = Named<QTabWidget>(form, "PageControl");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Named<QWidget>(form, "Zones"))));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Named<QWidget>(form, "Energy"))));
    auto *list = Named<QListWidget>(form, "TermicZonesList");
    ASSERT_EQ(list->count(), 1); // zones 0 and 1 are the heated and the cooled zone
    list->setCurrentRow(0);
    EXPECT_FALSE(Action(form, "DeleteTermicZoneAction")->isEnabled()) << "the last line stays";
    EXPECT_FALSE(Action(form, "MoveUpTermicZoneAction")->isEnabled());

    Action(form, "NewTermicZoneAction")->trigger(); // cancelled
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(building.ThermicZones.size(), 3);
    accept = true;
    Action(form, "NewTermicZoneAction")->trigger();
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(building.ThermicZones.size(), 4);
    EXPECT_TRUE(list->item(1)->text().endsWith(QStringLiteral(" m²\tZ2"))) << list->item(1)->text().toStdString();

    list->setCurrentRow(1);
    Action(form, "MoveUpTermicZoneAction")->trigger();
    EXPECT_EQ(ThermicZoneAt(building, 2)->Name, QStringLiteral("Z2"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(Action(form, "DeleteTermicZoneAction")->isEnabled());
    Action(form, "DeleteTermicZoneAction")->trigger();
    EXPECT_EQ(list->count(), 1);
    ASSERT_EQ(building.ThermicZones.size(), 3);
    EXPECT_NE(ThermicZoneAt(building, 2)->Name, QStringLiteral("Z2"));
    EXPECT_EQ(ThermicZoneAt(building, 0)->Type, TTermicZone::HeatedArea);
    EXPECT_EQ(ThermicZoneAt(building, 1)->Type, TTermicZone::CooledArea);
}

TEST_F(BuildingZonesPageTest, WithoutTheZoneDialogsNewSaysSoAndChangesNothing)
{
    TBuildingModifyForm form(building, Context(), nullptr);
    Action(form, "NewETZoneAction")->trigger();
    EXPECT_EQ(building.ETZones.size(), 1);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("nem elérhető"));
}

class BuildingChartTest : public BuildingModifyFormTest {
protected:
    // A cooled room whose hours 10 and 14 share the largest sum, 500 W
    // (wall 300, glazing 200); every other hour 100 W of people.
    BuildingChartTest()
    {
        // Stored solar sums: the building's rooms are taken as stored, not
        // recalculated first.
        Building stored;
        stored.ISRG = stored.ISRGSum = stored.ISRGSummer = 1;
        const qint32 id = p.AddBuilding(QStringLiteral("Ház"), stored);
        Room room;
        room.FISRG = room.FISRGSum = room.FISRGSummer = 1;
        room.BuildingRefID = id;
        room.CalcFlags = Room::CalcCooling;
        for (size_t h = 0; h < 24; ++h) {
            room.SumValues[h][Room::TotalColumn] = 100;
            room.SumValues[h][2] = 100;
        }
        for (size_t h : {10u, 14u}) {
            room.SumValues[h] = {};
            room.SumValues[h][0] = 300;
            room.SumValues[h][1] = 200;
            room.SumValues[h][Room::TotalColumn] = 500;
        }
        p.AddRoom(QStringLiteral("Szoba"), room);
        building = p.Load(QStringLiteral("Ház"));
    }
    static int ColouredPixels(const QImage &image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (QColor(image.pixel(x, y)).hsvSaturation() > 60)
                    ++n;
        return n;
    }
    Building building;
};

TEST_F(BuildingChartTest, TheEarlierOfEqualPeaksIsTheTimeOfTheMaximum)
{
    TBuildingModifyForm form(building, Context(), nullptr);
    EXPECT_EQ(LabelText(form, "CoolingMaxPower"), QStringLiteral("500"));
    EXPECT_EQ(LabelText(form, "CoolingMaxTime"), QStringLiteral("10 órakor"));
    EXPECT_EQ(LabelText(form, "DispTimeLabel"), QStringLiteral("15 óra")) << "a fresh run shows hour 15";
    EXPECT_EQ(LabelText(form, "DispManPower"), QStringLiteral("100"));
}

TEST_F(BuildingChartTest, ReleasingTheMouseSelectsTheHourUnderIt)
{
    TBuildingModifyForm form(building, Context(), nullptr);
    const struct {
        double value;
        bool selects;
        int hour;
    } cases[] = {{23.9, true, 23}, {-0.5, true, 0}, {10.2, true, 10}, {26, false, 10}, {-1.5, false, 10}};
    for (const auto &c : cases) {
        EXPECT_EQ(form.SelectHourAtAxisValue(c.value), c.selects) << c.value;
        EXPECT_EQ(TBuildingModifyForm::SelectedHour(), c.hour) << c.value;
    }
    EXPECT_EQ(LabelText(form, "DispTimeLabel"), QStringLiteral("10 óra"));
    EXPECT_EQ(LabelText(form, "DispWallPower"), QStringLiteral("300"));
    EXPECT_EQ(LabelText(form, "DispSumPower"), QStringLiteral("500"));
}

// Without colour printing the printed chart is black hatching on white.
TEST_F(BuildingChartTest, PrintedChartIsHatchedUnlessPrintingInColour)
{
    const QRect box(10, 10, 600, 350);
    QImage colour(620, 370, QImage::Format_RGB32), black(620, 370, QImage::Format_RGB32);
    for (auto [image, inColour] : {std::pair{&colour, true}, std::pair{&black, false}}) {
        programOptions.ColorPrinting = inColour;
        image->fill(Qt::white);
        QPainter painter(image);
        ASSERT_TRUE(building.PaintDiagram(painter, box));
    }
    EXPECT_GT(ColouredPixels(colour), 100);
    EXPECT_EQ(ColouredPixels(black), 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x)
            if (qGray(black.pixel(x, y)) < 128)
                ++(box.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 1000) << "the chart's bars and lines are drawn into the rectangle";
    EXPECT_EQ(outside, 0);
}

namespace {
struct RecordingPage : TBPage {
    int OutputMode() const override { return PdfOutput; }
    int PixelsPerInch() const override { return 72; }
    void SelectFont(int, bool, double) override {}
    int TextWidth(const QString &text) override { return 5 * int(text.size()); }
    int LineHeight() override { return 10; }
    void DrawText(int x, int y, const QString &text) override
    {
        texts << text;
        drawn |= QRect(x, y, 1, 1);
    }
    void DrawPicture(const QRect &, const QImage &, const QByteArray &) override { ++pictures; }
    void DrawLine(int x1, int y1, int x2, int y2) override { drawn |= QRect(QPoint(x1, y1), QPoint(x2, y2)); }
    void FillPolygon(const QPolygon &points, const QColor &, bool) override
    {
        ++fills;
        drawn |= points.boundingRect();
    }
    QRect drawn;
    QStringList texts;
    int fills = 0;
    int pictures = 0;
};
} // namespace

// On a PDF page the chart is a drawing of its own: bars as filled shapes,
// the axes' numbers and the legend as text, all inside its rectangle.
TEST_F(BuildingChartTest, ChartGoesToThePdfPageRtfAndClipboard)
{
    RecordingPage page;
    const QRect box(50, 60, 400, 250);
    ASSERT_TRUE(building.PaintDiagramPDF(page, box));
    EXPECT_EQ(page.pictures, 0) << "no bitmap";
    EXPECT_GT(page.fills, 24) << "the bars";
    EXPECT_TRUE(box.contains(page.drawn)) << "drawn inside the rectangle";
    EXPECT_FALSE(page.texts.isEmpty()) << "the numbers and the legend";

    TBuildingModifyForm form(building, Context(), nullptr);
    TPrintfStringStream rtf;
    form.WriteChartRTF(rtf);
    const QString text = rtf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("89504E470D0A1A0A"))) << "the PNG signature in hex";
    EXPECT_TRUE(text.endsWith(QStringLiteral("}\\par}}}}")));

    TClipboardStream clip;
    form.CopyChartToClipboard(clip);
    EXPECT_TRUE(clip.HasBitmap);
    EXPECT_TRUE(clip.Bitmap.startsWith("\x89PNG"));
    EXPECT_TRUE(clip.HasMetafile);
    EXPECT_TRUE(clip.Metafile.contains("<svg"));
    EXPECT_TRUE(clip.RtfPart.Text().contains(QStringLiteral("\\pard\\plain\\par ")));
}

// The legend names the seven components with their loads at the peak hour
// (10: wall 300, glazing 200, the others 0), each name padded so that name
// and value take the width of the longest pair ("Világítás  0 W", 14); the
// sum line has no entry.
TEST_F(BuildingChartTest, LegendShowsThePeakHourLoads)
{
    TBuildingModifyForm form(building, Context(), nullptr);
    form.PrepareChartLegend();
    const auto sets = form.Chart()->findChildren<QBarSet *>();
    ASSERT_EQ(sets.size(), 7);
    QStringList labels;
    for (const QBarSet *set : sets)
        labels << set->label();
    EXPECT_TRUE(labels.contains(QStringLiteral("Falak    300 W"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Üveg     200 W")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Világítás  0 W")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Egyéb      0 W")));
    EXPECT_TRUE(form.Chart()->legend()->isVisible());
}

} // namespace

namespace {

// The photo album and PDF pages of the 2023 rules, on files in the
// project's folder.
class BuildingDocumentPagesTest : public BuildingZonesPageTest {
protected:
    BuildingDocumentPagesTest()
    {
        QDir(p.dir.path()).mkdir(QStringLiteral("sub"));
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "sub/x.pdf", "y.pdf"}) {
            QFile file(p.dir.filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        pages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_PHOTOCATEGORY+0", "Borító"}, {"IDS_PHOTOCATEGORY+1", "Homlokzat"},
                   {"IDS_PHOTOCATEGORY+2", "Hőcserélő"}, {"IDS_DOCUMENTFILENOTFOUND", "Nincs ilyen fájl: %s"}});
        pages.Install();
    }
    QString File(const char *name) const { return p.dir.filePath(QString::fromLatin1(name)); }
    TestLanguages pages;
};

} // namespace

// A photo typed in from the project's folder is kept by its bare name; a
// name that is no file is refused with a message; four chosen at once are
// four entries with the category chosen and no note.
TEST_F(BuildingDocumentPagesTest, PhotosAreKeptRelativeToTheProjectAndANameThatIsNoFileIsRefused)
{
    programOptions.WriteUseFullPath(false);
    TBuildingModifyForm form(building, Context(), nullptr);
    TBuildingPhotoPage *page = form.PhotoPage();
    ASSERT_NE(page, nullptr);
    auto *name = Named<QLineEdit>(*page, "NewPictureFileName");
    auto *add = Named<QPushButton>(*page, "AddPhotoAlbumItemButton");
    EXPECT_FALSE(add->isEnabled());
    name->setText(File("a.jpg"));
    Named<QPlainTextEdit>(*page, "PhotoAlbumItemMemo")->setPlainText(QStringLiteral("Kert felől"));
    Named<QComboBox>(*page, "PhotoCategory")->setCurrentIndex(1);
    add->click();
    ASSERT_EQ(building.PhotoAlbum.size(), 1);
    EXPECT_EQ(building.PhotoAlbum[0].FileName, QStringLiteral("a.jpg"));
    EXPECT_EQ(building.PhotoAlbum[0].Note, QStringLiteral("Kert felől"));
    EXPECT_EQ(building.PhotoAlbum[0].Category, 1);
    EXPECT_TRUE(name->text().isEmpty());

    prompts.Messages.clear();
    name->setText(File("nincs.jpg"));
    add->click();
    EXPECT_EQ(building.PhotoAlbum.size(), 1);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("nincs.jpg")));
    name->setText(p.dir.path());
    add->click();
    EXPECT_EQ(building.PhotoAlbum.size(), 1) << "a folder is no picture";

    name->setText(QStringLiteral("kept"));
    page->ChooseFiles = [&](QWidget *, const QString &, const QString &, bool multiple) {
        EXPECT_TRUE(multiple);
        return QStringList{File("b.jpg"), File("c.jpg"), File("d.jpg"), File("e.jpg")};
    };
    Named<QComboBox>(*page, "PhotoCategory")->setCurrentIndex(2);
    Named<QPushButton>(*page, "NewPictureLoadButton")->click();
    ASSERT_EQ(building.PhotoAlbum.size(), 5);
    EXPECT_EQ(building.PhotoAlbum[4].FileName, QStringLiteral("e.jpg"));
    EXPECT_TRUE(building.PhotoAlbum[4].Note.isEmpty());
    EXPECT_EQ(building.PhotoAlbum[4].Category, 2);
    EXPECT_EQ(name->text(), QStringLiteral("kept"));

    // Deleting the last selects the new last; the only one leaves none.
    auto *album = Named<QTreeWidget>(*page, "PhotoAlbum");
    ASSERT_EQ(album->topLevelItemCount(), 5);
    EXPECT_EQ(album->topLevelItem(0)->text(2), QStringLiteral("Kert felől"));
    album->setCurrentItem(album->topLevelItem(4));
    Named<QPushButton>(*page, "DeletePhotoAlbumItemButton")->click();
    EXPECT_EQ(album->indexOfTopLevelItem(album->currentItem()), 3);
    EXPECT_FALSE(Named<QPushButton>(*page, "MoveDownPhotoAlbumItemButton")->isEnabled());
    Named<QPushButton>(*page, "MoveUpPhotoAlbumItemButton")->click();
    EXPECT_EQ(building.PhotoAlbum[2].FileName, QStringLiteral("d.jpg"));
    while (!building.PhotoAlbum.isEmpty()) {
        album->setCurrentItem(album->topLevelItem(0));
        Named<QPushButton>(*page, "DeletePhotoAlbumItemButton")->click();
    }
    EXPECT_FALSE(Named<QPushButton>(*page, "DeletePhotoAlbumItemButton")->isEnabled());
    EXPECT_FALSE(Named<QPushButton>(*page, "ModifyPhotoAlbumItemButton")->isEnabled());
}

// PDF files: one in a folder under the project's gets ".\", full paths on
// keep the whole name; the first cannot move up.
TEST_F(BuildingDocumentPagesTest, FurtherPdfFilesAreListedInTheirOrder)
{
    programOptions.WriteUseFullPath(false);
    TBuildingModifyForm form(building, Context(), nullptr);
    TBuildingPDFPage *page = form.PDFPage();
    ASSERT_NE(page, nullptr);
    QStringList chosen{File("sub/x.pdf"), File("nincs.pdf")};
    page->ChooseFiles = [&](QWidget *, const QString &, const QString &extension, bool) {
        EXPECT_EQ(extension, QStringLiteral("pdf"));
        return chosen;
    };
    prompts.Messages.clear();
    Named<QPushButton>(*page, "AddPDFButton")->click();
    EXPECT_EQ(building.OtherPDFFiles, QStringList{QStringLiteral(".\\sub\\x.pdf")});
    EXPECT_EQ(prompts.Messages.size(), 1);
    Named<QCheckBox>(*page, "PDFUseFullPath")->setChecked(true);
    chosen = {File("y.pdf")};
    Named<QPushButton>(*page, "AddPDFButton")->click();
    ASSERT_EQ(building.OtherPDFFiles.size(), 2);
    EXPECT_EQ(building.OtherPDFFiles[1], QDir::toNativeSeparators(File("y.pdf")));
    auto *list = Named<QTreeWidget>(*page, "OtherPDFFiles");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("x.pdf"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral(".\\sub\\"));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_FALSE(Named<QPushButton>(*page, "MoveUpPDFButton")->isEnabled());
    Named<QPushButton>(*page, "MoveDownPDFButton")->click();
    EXPECT_EQ(building.OtherPDFFiles[1], QStringLiteral(".\\sub\\x.pdf"));
}

// The renovation documents of the 2023 rules: a new sheet through its
// editor, the file export of the ticked sheets and their import back, and
// the passport edited on the building itself.
TEST_F(BuildingDocumentPagesTest, RenovationDocumentsAreMadeExchangedAndDeleted)
{
    TBuildingModifyForm form(building, Context(), nullptr);
    TBuildingRenoDocsPanel *panel = form.RenoDocsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ModifyRenoDocAction->isEnabled());
    QString id = QStringLiteral("F-1");
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            if (auto *editor = dynamic_cast<TRenoDocForm *>(&dialog)) {
                editor->ID->setText(id);
                editor->SystemType->setCurrentIndex(2);
                editor->OkButton->click();
                return dialog.result();
            }
            return int(QDialog::Accepted); // the check list of the exchange: all ticked
        });
        Named<QPushButton>(*panel, "NewRenoDocButton")->click();
        ASSERT_EQ(building.RenoDocs.size(), 1);
        EXPECT_EQ(building.RenoDocs[0].ID, QStringLiteral("F-1"));
        EXPECT_EQ(building.RenoDocs[0].Type, 2);
        auto *list = Named<QListWidget>(*panel, "RenoDocList");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), building.RenoDocs[0].GetTitle());

        const QString file = p.dir.filePath(QStringLiteral("docs.xml"));
        panel->ChooseFile = [&](QWidget *, bool) { return file; };
        Named<QPushButton>(*panel, "ExportRenoDocs")->click();
        ASSERT_TRUE(QFile::exists(file));
        Named<QPushButton>(*panel, "ImportRenoDocs")->click();
        ASSERT_EQ(building.RenoDocs.size(), 2);
        EXPECT_EQ(building.RenoDocs[1], building.RenoDocs[0]);
        // The project's own file is no exchange file.
        panel->ChooseFile = [&](QWidget *, bool) { return p.dir.filePath(QStringLiteral("x.kxp")); };
        prompts.Messages.clear();
        Named<QPushButton>(*panel, "ExportRenoDocs")->click();
        EXPECT_FALSE(QFile::exists(p.dir.filePath(QStringLiteral("x.kxp"))));
        EXPECT_EQ(prompts.Messages.size(), 1);

        list->setCurrentRow(1);
        EXPECT_FALSE(panel->MoveDownRenoDocAction->isEnabled());
        panel->DeleteRenoDocAction->trigger();
        EXPECT_EQ(building.RenoDocs.size(), 1);
        EXPECT_EQ(list->currentRow(), 0);
    }
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            Named<QPlainTextEdit>(dialog, "AvoidingRisks")->setPlainText(QStringLiteral("Páratechnika"));
            Named<QPushButton>(dialog, "OkButton")->click();
            return dialog.result();
        });
        Named<QPushButton>(*panel, "RenoPassportButton")->click();
    }
    EXPECT_EQ(building.RenoPassport.AvoidingRisks, QStringLiteral("Páratechnika"));
}

// The renovation page on a room of a wall of U 0.3 (between the limits 0.45
// and 0.24) and a window of 1.39: each a proposal row, the wall's good level
// asking for 0.24; a level switched off and a window's new g value go into
// the building's rows at once, a g value that is no positive number is
// refused.
TEST_F(BuildingDocumentPagesTest, TheRenovationPageEditsTheProposalRows)
{
    Room room;
    room.BuildingRefID = building.GetID();
    Boundary wall;
    wall.Type.Set(0);
    wall.Name = QStringLiteral("Fal");
    wall.NumOf = 1;
    wall.x = 10;
    wall.y = 1;
    wall.A = 10;
    wall.U = 0.3f;
    Boundary window = wall;
    window.Type.Set(10);
    window.Name = QStringLiteral("Ablak");
    window.x = 2;
    window.A = 2;
    window.U = 1.39f;
    room.Boundaries.push_back(wall);
    room.Boundaries.push_back(window);
    p.AddRoom(QStringLiteral("Szoba"), room);
    building = p.Load(QStringLiteral("Ház"));
    building.EnsureDefaultZones(&options);
    building.CollectRooms(p.project);

    TBuildingModifyForm form(building, Context(), nullptr);
    TBuildingRenovationPage *page = form.RenovationPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Rows().size(), 2u);
    auto *list = Named<QListWidget>(*page, "RenoPanelList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(Named<QLabel>(*page, "RenoPanelName")->text(), QStringLiteral("Fal"));
    auto *good = Named<QCheckBox>(*page, "GoodLevel");
    auto *excellent = Named<QCheckBox>(*page, "ExcellentLevel");
    EXPECT_TRUE(good->isEnabled() && good->isChecked());
    EXPECT_EQ(Named<QLabel>(*page, "GoodLevelU")->text(), QStringLiteral("0.240"));
    EXPECT_EQ(Named<QLabel>(*page, "GoodLevelIsolation")->text(), QStringLiteral("3.3 cm"));
    EXPECT_FALSE(Named<QWidget>(*page, "RenoWindowPanel")->isVisibleTo(page));
    excellent->click();
    std::vector<PanelRenovationItem> stored = building.GetRenovationRows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Flags & 3, PanelRenovationItem::GoodLevelFlag);

    list->setCurrentRow(1);
    EXPECT_EQ(Named<QLabel>(*page, "RenoPanelName")->text(), QStringLiteral("Ablak"));
    EXPECT_TRUE(Named<QWidget>(*page, "RenoWindowPanel")->isVisibleTo(page));
    Enter(*page, "GoodLevelg", QStringLiteral("0,5"));
    stored = building.GetRenovationRows();
    EXPECT_FLOAT_EQ(stored[1].Levels[0][PanelRenovationItem::NewG], 0.5f);
    prompts.Messages.clear();
    Enter(*page, "GoodLevelg", QStringLiteral("-1"));
    EXPECT_EQ(prompts.Messages.size(), 1);
    EXPECT_FLOAT_EQ(building.GetRenovationRows()[1].Levels[0][PanelRenovationItem::NewG], 0.5f);
    // Back on the wall, the level stays off.
    list->setCurrentRow(0);
    EXPECT_FALSE(excellent->isChecked());
}

// One building, one requirement: a house of 137.2 m2 and 240 m3 under the
// 2006 rules (basic level) is held to q_max = 0.38 A/V + 0.086 and E_P,max =
// 120 A/V + 74 at its A/V of 0.5717 (the decree's formulas), 0.303 W/m3K and
// 142.60 kWh/m2a, in the dialog, on the printed certificate and in the
// export alike; the dialog's q follows from the figures it shows beside it.
TEST_F(BuildingModifyFormTest, TheDialogThePrintedCertificateAndTheExportShowOneRequirement)
{
    Building b = HouseOfOneRoom();
    b.QSIDSum = 757.4f;
    ASSERT_TRUE(b.Calculate(Context(), true, true));
    const double aperV = 137.2 / 240;
    const double qMax = std::floor(1000 * (0.38 * aperV + 0.086) + 0.5) / 1000;
    const double epMax = std::floor(1000 * (120 * aperV + 74) + 0.5) / 1000;
    ASSERT_NEAR(qMax, 0.303, 1e-9);
    ASSERT_NEAR(epMax, 142.6, 1e-9);
    const auto number = [](const QString &text) {
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };

    // The dialog.
    QString shownQ, shownQMax, shownEPMax, shownRatio, formula;
    EXPECT_FALSE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        shownQ = LabelText(form, "SpecificLoss0");
        shownQMax = LabelText(form, "SpecificLoss1");
        shownEPMax = LabelText(form, "PrimerEnergyLimit");
        shownRatio = LabelText(form, "CalculatedAperV");
        formula = LabelText(form, "SpecificLossFormula");
        EXPECT_TRUE(Named<QLabel>(form, "PrimerEnergyReference")->isHidden()) << "the class is taken at the same level";
        Press(form, "Cancel");
    }));
    EXPECT_NEAR(number(shownQMax), qMax, 1e-6) << shownQMax.toStdString();
    EXPECT_NEAR(number(shownEPMax), epMax, 1e-6) << shownEPMax.toStdString();
    EXPECT_NEAR(number(shownRatio), aperV, 5e-5) << shownRatio.toStdString();
    // q = (sum of AU - e (Qsd + Qsid) / 72) / V with the figures as shown.
    const QRegularExpression shape(QStringLiteral("= \\(([-0-9.,]+) − ([0-9.,]+) · ([0-9.,]+) / 72\\) / ([0-9.,]+)$"));
    const QRegularExpressionMatch terms = shape.match(formula);
    ASSERT_TRUE(terms.hasMatch()) << formula.toStdString();
    EXPECT_NEAR(number(terms.captured(1)), b.EnergeticPower, 0.05);
    EXPECT_NEAR(number(terms.captured(2)), b.GetRadiationUtilizationFactor(), 1e-6);
    EXPECT_NEAR(number(terms.captured(3)), 757.4, 0.5);
    const double q = (number(terms.captured(1)) - number(terms.captured(2)) * number(terms.captured(3)) / 72) /
                     number(terms.captured(4));
    EXPECT_NEAR(q, number(shownQ), 0.0005) << formula.toStdString() << " / " << shownQ.toStdString();

    // The printed certificate: the first page's requirement, the envelope's
    // A/V and q_max, the primary energy's E_P,max.
    for (int id : {4407, 4512, 4620, 4424})
        RegisterStringResource(id, QStringLiteral("[%1:%.3f]").arg(id));
    TPrintingOptions printing;
    QString paper;
    b.CalcMode = 1;
    for (unsigned section : {0u, 2u, 7u}) {
        TPrintfStringStream rtf;
        WriteEnergyCertificateReport(b, section, rtf, Context(), printing);
        paper += rtf.Text();
    }
    const auto printed = [&](int template_) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\[%1:([-0-9.,]+)\\]").arg(template_)).match(paper);
        EXPECT_TRUE(m.hasMatch()) << template_ << ": " << paper.toStdString();
        return number(m.captured(1));
    };
    EXPECT_NEAR(printed(4407), epMax, 1e-6);
    EXPECT_NEAR(printed(4512), epMax, 1e-6);
    EXPECT_NEAR(printed(4620), aperV, 5e-4);
    EXPECT_NEAR(printed(4424), qMax, 1e-6);

    // The export.
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    b.WriteXML(doc.DocumentElement(), QStringLiteral("Ház\\"), options);
    const XmlNode e = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
    const XmlNode epbd = e.ChildElement(QStringLiteral("EPBD"));
    EXPECT_NEAR(number(e.ChildElement(QStringLiteral("SpecificLossLimit")).Text()), qMax, 1e-6);
    EXPECT_NEAR(number(epbd.ChildElement(QStringLiteral("PrimerEnergyLimit")).Text()), epMax, 1e-4);
    EXPECT_NEAR(number(epbd.ChildElement(QStringLiteral("AperV")).Text()), aperV, 5e-5);
}

// A heated house without a heating system under the earlier rules: its sum
// of primary energy lacks a part, so the dialog shows no figure of it (it
// showed "Fűtés 0,000" and "Sus 0"): "-" for the E_P, the heating's part,
// the renewable sum and the share calculated of them, the heating's tip says
// what is missing; a kind without a gap keeps its figure.
TEST_F(BuildingModifyFormTest, ASumThatLacksAPartShowsNoFigureOfIt)
{
    Building b = HouseOfOneRoom();
    ASSERT_TRUE(b.Calculate(Context(), true, true));
    const std::vector<SystemSumGap> gaps = b.GetSystemSumGaps(&options, &p.project);
    ASSERT_FALSE(SumKindWhole(gaps, BuildingSystemKind::Heating));
    ASSERT_TRUE(SumKindWhole(gaps, BuildingSystemKind::Lighting));
    const QString heatingGap = b.SystemSumGapLines(SumGapsOfKind(gaps, BuildingSystemKind::Heating)).join(QLatin1Char('\n'));
    ASSERT_FALSE(heatingGap.isEmpty());
    EXPECT_FALSE(ModifyInSession(b, [&](TBuildingModifyForm &form) {
        for (const char *name : {"HeatingPrimerEnergy", "CalculatedPrimerEnergy", "Sus", "CategoryLetter"})
            EXPECT_EQ(LabelText(form, name), QStringLiteral("-")) << name;
        EXPECT_EQ(Named<QLineEdit>(form, "MER")->text(), QStringLiteral("-"));
        EXPECT_EQ(Named<QLabel>(form, "HeatingPrimerEnergy")->toolTip(), heatingGap);
        EXPECT_NE(LabelText(form, "LightingPrimerEnergy"), QStringLiteral("-"));
        Press(form, "Cancel");
    }));
}

// The heat-loss page's column "Összesen": the resource text has its accent,
// and the label is high enough that the accent of its capital, which
// stands above the font's ascent, is drawn whole (it read "Osszesen").
TEST_F(BuildingModifyFormTest, TheTotalColumnsCaptionShowsItsAccentWhole)
{
    p.AddBuilding(QStringLiteral("Ház"), NoID);
    Building b = p.Load(QStringLiteral("Ház"));
    QString text;
    int height = 0, top = 0, bottom = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        dialog.show();
        Named<QTabWidget>(dialog, "PageControl")->setCurrentWidget(Named<QWidget>(dialog, "Heating"));
        QApplication::processEvents();
        QLabel *total = Named<QLabel>(dialog, "TotalCaption");
        text = total->text();
        height = total->height();
        // Drawn centred: the font's line box in the middle of the label.
        const QFontMetrics metrics = total->fontMetrics();
        const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
        const QRect glyphs = metrics.tightBoundingRect(text);
        top = baseline + glyphs.top();
        bottom = baseline + glyphs.bottom();
        return int(QDialog::Rejected);
    });
    b.Modify(nullptr);
    EXPECT_EQ(text, QStringLiteral("Összesen"));
    EXPECT_GE(top, 0) << "the accent is cut off above";
    EXPECT_LT(bottom, height) << "the text is cut off below";
}

// The pages that once waited for their contents hold them: each page's own
// controls stand in its layout, and the pages made of nothing else keep no
// label beside them (hidden or not).
TEST_F(BuildingDocumentPagesTest, EveryPageHoldsItsControlsAndNoLeftOverLabel)
{
    TBuildingModifyForm form(building, Context(), nullptr);
    const struct {
        const char *Page;
        const char *Holds;
        bool OnlyThat;
    } pages[] = {{"Systems2023TabSheetContents", "SystemsFrameOrig", true},
                 {"BoundariesRenovationTabSheetContents", "RenovationPage", true},
                 {"PhotoTabSheetContents", "PhotoPage", true},
                 {"PDFTabSheetContents", "PDFPage", true}};
    for (const auto &page : pages) {
        QWidget *contents = Named<QWidget>(form, page.Page);
        ASSERT_NE(contents, nullptr);
        QWidget *holds = contents->findChild<QWidget *>(QString::fromLatin1(page.Holds));
        ASSERT_NE(holds, nullptr) << page.Page;
        EXPECT_FALSE(holds->isHidden()) << page.Holds;
        QWidget *placed = holds;
        while (placed->parentWidget() != contents)
            placed = placed->parentWidget();
        EXPECT_GE(contents->layout()->indexOf(placed), 0) << page.Holds << " stands in its page's layout";
        if (page.OnlyThat)
            for (QLabel *label : contents->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                ADD_FAILURE() << page.Page << " keeps the label " << label->objectName().toStdString() << " ("
                              << label->text().toStdString() << ")";
    }
    EXPECT_EQ(form.findChildren<QLabel *>(QStringLiteral("SystemsFrame1")).size(), 0)
        << "the systems frame's place holds no label";
}
