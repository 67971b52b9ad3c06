// The room dialog driven through its named controls on a small project: the
// heat loss follows the inputs, the two page controls follow each other, OK
// hands the working copy over and Cancel drops every change, the list
// window's change session undoes it, a lost building reference is kept, new
// room functions go to the first free registry name, and the boundaries page.

#include "../../../model/buildings/BuildingProject.h"

#include "app/dialogs/ModalRunner.h"
#include "core/DebugFlags.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "model/rooms/Room.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/ReachableBoxes.h"
#include "support/TestSupport.h"
#include "ui/rooms/dialog/RoomBoundariesPage.h"
#include "ui/rooms/dialog/RoomModifyForm.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QScrollArea>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

template <class T>
T *Named(QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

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

Boundary Wall(const QString &name, float width, qint16 type = 0)
{
    Boundary wall;
    wall.Type.Set(type);
    wall.Name = name;
    wall.NumOf = 1;
    wall.x = width;
    wall.y = 3;
    wall.U = 0.4f;
    wall.Compass = 180;
    return wall;
}

class RoomModifyFormTest : public ::testing::Test {
protected:
    RoomModifyFormTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_WRONGVALUE", "hibás érték"},
                   {"IDS_TOUT", "te"},
                   {"IDS_TOUTPROJECT", "%s (projekt)"},
                   {"IDS_ROOMBUILDINGMISSING", "nincs meg az épület"},
                   {"IDS_ROOMFUNCTION+0", "Iroda"},
                   {"IDS_ROOMFUNCTION+1", "Lakószoba"},
                   {"IDS_WANTBOUNDARYDELETE", "Törli?"},
                   {"IDS_FORMCLOSEQUESTION", "elveti?"},
                   {"IDS_ROOMAREAMISSING", "A helyiség alapterülete 0 m², így a hőszükséglete nem számolható (a "
                                           "légcsere térfogata és a fajlagos értékek hiányoznak). Adja meg az "
                                           "Általános adatok lapon, az Alapterület mezőben."}});
        langs.Install();
        TRegistry::SetBaseFolder(settings.path());
        Program().Project = &p.project;
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
        RegisterRoomDialogs();
        house = p.AddBuilding(QStringLiteral("Ház"), NoID);
    }
    ~RoomModifyFormTest() override { TRegistry::SetBaseFolder(QString()); }

    ProjectContext Context() { return {&p.project, &options, &programOptions}; }

    // A heated room whose load is worked out by hand: one outside wall of
    // 15 m2 at 0.4 W/(m2 K), -13 °C outside given in the room, and 150 W of
    // filtration; at 21 °C it needs 0.4 x 15 x 34 + 150 = 354 W.
    Room WallRoom()
    {
        Room room;
        room.BuildingRefID = house;
        room.Heating.Temp = 21;
        room.Heating.IsOutSideTempVariable = 0;
        room.Heating.OutSideTemp = -13;
        room.Heating.Filtration.Mode = 3;
        room.Heating.Filtration.Power = 150;
        room.Area = 18;
        room.Height = 3;
        room.Boundaries.push_back(Wall(QStringLiteral("Fal"), 5));
        return room;
    }
    Room StoredRoom(const QString &name)
    {
        Room room;
        EXPECT_TRUE(p.project.FindItem(ItemCode::Room, NoID, name));
        room.SetNameAndID(name, p.project.CurrentItemID());
        room.LoadFromRecord(p.project);
        return room;
    }
    // Opens the stored room's dialog the way the room list does: in a change
    // session, the room stored back when the dialog ended with OK.
    bool ModifyInSession(const QString &name, const std::function<void(TRoomModifyForm &)> &drive)
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            drive(dynamic_cast<TRoomModifyForm &>(dialog));
            return dialog.result();
        });
        SessionScope session(p.project, QStringLiteral("modify"));
        Room room = StoredRoom(name);
        if (!room.Modify(nullptr))
            return false;
        EXPECT_TRUE(p.project.FindItem(ItemCode::Room, NoID, name));
        return room.SaveToDB(p.project);
    }

    ScopedProgramState m_programState;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir settings;
    TProjektOptions options;
    TProgramOptions programOptions;
    BuildingProject p;
    qint32 house = NoID;
};

// 25 °C inside: 0.4 x 15 x 38 = 228 W through the wall, 378 W in all.
TEST_F(RoomModifyFormTest, HeatLossFollowsTheInsideTemperature)
{
    Room room = WallRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    EXPECT_EQ(LabelText(form, "TransPower"), QStringLiteral("204"));
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("354"));
    EXPECT_EQ(LabelText(form, "HeatingSum0"), QStringLiteral("354"));
    // 354 / 18 m2 and 354 / (18 x 3) m3, three digits.
    EXPECT_EQ(LabelText(form, "HeatingSum1"), QStringLiteral("19.7"));
    EXPECT_EQ(LabelText(form, "HeatingSum2"), QStringLiteral("6.56"));

    Enter(form, "HeatingInSideTemp", QStringLiteral("25"));
    EXPECT_EQ(LabelText(form, "TransPower"), QStringLiteral("228"));
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("378"));

    // A value its field refuses stops the reading with the message.
    Enter(form, "TransFactor", QStringLiteral("0"));
    EXPECT_EQ(form.StatusText(), QStringLiteral("hibás érték 0"));
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("378"));
}

TEST_F(RoomModifyFormTest, LongResultsAreShownWhole)
{
    Room room = WallRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    Enter(form, "Mass1", QStringLiteral("1234.5"));
    Enter(form, "HeatMass1", QStringLiteral("1234.5"));
    Enter(form, "HeatCapacity1", QStringLiteral("1234.5"));
    form.show();
    QCoreApplication::processEvents();
    // A result label cut to its minimum width shows a different number.
    for (const char *name : {"MassProArea", "HeatMassProArea", "HeatCapacityProArea", "Mass2", "HeatMass2",
                             "HeatCapacity2"}) {
        const QLabel *label = Named<QLabel>(form, name);
        EXPECT_GE(label->width(), label->sizeHint().width()) << name << " " << label->text().toStdString();
    }
    form.hide();
}

TEST_F(RoomModifyFormTest, TheGeneralPageFitsItsDefaultWidthWithoutScrollingSideways)
{
    Room room = WallRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    form.show();
    QCoreApplication::processEvents();
    auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("MainPageScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(form.frameGeometry().width(), 1366);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "the page is " << scroll->widget()->minimumSizeHint().width() << " px wide in " << scroll->viewport()->width();
    const QWidget *name = Named<QComboBox>(form, "BuildingName");
    const QRect at(name->mapTo(scroll->viewport(), QPoint(0, 0)), name->size());
    EXPECT_LE(at.right(), scroll->viewport()->width()) << "the building's name runs past the page";

    // Longer results keep it so.
    Enter(form, "Mass1", QStringLiteral("123456.5"));
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    form.hide();
}

// The status line takes the height of its message's lines at the dialog's
// width, from the pages above, and gives it back once the message goes: a
// room without its floor area says so on two lines, and the page where the
// area is typed keeps the rest of the dialog.
TEST_F(RoomModifyFormTest, TheStatusLineTakesTheHeightOfItsLinesAndGivesItBack)
{
    const QSize size(1059, 700);
    struct Heights {
        int Upper, Lower, Status;
    };
    const auto heights = [](TRoomModifyForm &form) {
        return Heights{Named<QTabWidget>(form, "PageControl1")->height(),
                       Named<QTabWidget>(form, "PageControl2")->height(), Named<QLabel>(form, "StatusBar")->height()};
    };
    Room sized = WallRoom();
    TRoomModifyForm plain(sized, Context(), nullptr);
    plain.resize(size);
    plain.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(plain.StatusText().isEmpty());
    const Heights quiet = heights(plain);
    plain.hide();

    Room bare = WallRoom();
    bare.Area = 0;
    TRoomModifyForm form(bare, Context(), nullptr);
    form.resize(size);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(form.StatusText().isEmpty()) << "the missing floor area is said";
    const Heights said = heights(form);
    EXPECT_GT(said.Status, quiet.Status) << "the message wraps";
    EXPECT_LE(said.Status, 3 * quiet.Status) << "its two lines, no more";
    EXPECT_EQ(said.Upper + said.Lower + said.Status, quiet.Upper + quiet.Lower + quiet.Status);

    Enter(form, "Area", QStringLiteral("18"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.StatusText().isEmpty());
    const Heights back = heights(form);
    EXPECT_EQ(back.Upper, quiet.Upper);
    EXPECT_EQ(back.Lower, quiet.Lower);
    EXPECT_EQ(back.Status, quiet.Status);
    form.hide();
}

// The caption joins only what is there, and a room with nothing to name it by
// is called a room; every volume field has its label.
TEST_F(RoomModifyFormTest, TheCaptionAndTheVolumeFieldsSayWhatTheyAre)
{
    Room room = WallRoom();
    struct Case {
        const char *name;
        const char *function;
        const char *caption;
    };
    for (const Case c : {Case{"Nappali", "", "Nappali"}, Case{"Nappali", "lakószoba", "Nappali (lakószoba)"},
                         Case{"", "", nullptr}}) {
        room.SetName(QString::fromUtf8(c.name));
        room.Function = QString::fromUtf8(c.function);
        TRoomModifyForm form(room, Context(), nullptr);
        const QString expected = c.caption ? QString::fromUtf8(c.caption)
                                           : Languages().TextOrKey(QStringLiteral("IDS_ROOMDIALOGCAPTION"));
        EXPECT_EQ(form.windowTitle(), expected) << c.name << "/" << c.function;
    }
    // The room's path leads; a room without one takes its group's path.
    room.SetName(QStringLiteral("Nappali"));
    room.SetPath(QStringLiteral("Földszint"), 0);
    EXPECT_EQ(TRoomModifyForm(room, Context(), nullptr).windowTitle(), QStringLiteral("Földszint - Nappali"));
    const qint32 home = p.project.CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Családi ház"));
    const qint32 floor = p.project.CreateItem(ItemCode::RoomGroup, home, QStringLiteral("Földszint"));
    room.SetPath(QString(), floor);
    EXPECT_EQ(TRoomModifyForm(room, Context(), nullptr).windowTitle(),
              QStringLiteral("Családi ház\\Földszint - Nappali"));
    TRoomModifyForm form(room, Context(), nullptr);
    for (const char *label : {"Volume0Label", "Volume2Label"})
        EXPECT_FALSE(Named<QLabel>(form, label)->text().isEmpty()) << label;
}

TEST_F(RoomModifyFormTest, PageControlsFollowEachOther)
{
    Room room = WallRoom();
    auto dialog = std::make_unique<TRoomModifyForm>(room, Context(), nullptr);
    TRoomModifyForm &form = *dialog;
    auto *upper = Named<QTabWidget>(form, "PageControl1");
    auto *lower = Named<QTabWidget>(form, "PageControl2");
    const auto name = [](QTabWidget *pages) { return pages->currentWidget()->objectName(); };
    const struct {
        bool upperChosen;
        const char *chosen;
        const char *upper;
        const char *lower;
    } cases[] = {
        {true, "RadiatorsPage", "RadiatorsPage", "RadiatorChoosePage"},
        {false, "BoundarisPage", "HeatingPage", "BoundarisPage"},
        {true, "FloorHeatingsPage", "FloorHeatingsPage", "FloorHeatingsChoosePage"},
        {true, "CoolingPage", "CoolingPage", "BoundarisPage"},
        {false, "RadiatorChoosePage", "RadiatorsPage", "RadiatorChoosePage"},
        {false, "FloorHeatingsChoosePage", "FloorHeatingsPage", "FloorHeatingsChoosePage"},
        {true, "MainPage", "MainPage", "BoundarisPage"},
        {false, "BoundarisPage", "MainPage", "BoundarisPage"},
    };
    for (const auto &c : cases) {
        QTabWidget *pages = c.upperChosen ? upper : lower;
        pages->setCurrentWidget(Named<QWidget>(form, c.chosen));
        EXPECT_EQ(name(upper), QString::fromLatin1(c.upper)) << c.chosen;
        EXPECT_EQ(name(lower), QString::fromLatin1(c.lower)) << c.chosen;
    }
    // The next opening shows the upper page left open.
    upper->setCurrentWidget(Named<QWidget>(form, "RadiatorsPage"));
    dialog.reset();
    TRoomModifyForm next(room, Context(), nullptr);
    EXPECT_EQ(name(Named<QTabWidget>(next, "PageControl1")), QStringLiteral("RadiatorsPage"));
    EXPECT_EQ(name(Named<QTabWidget>(next, "PageControl2")), QStringLiteral("RadiatorChoosePage"));
}

TEST_F(RoomModifyFormTest, CancelDropsEveryChangeOkStoresAndUndoRestores)
{
    Room room = WallRoom();
    p.AddRoom(QStringLiteral("Iroda"), room);

    EXPECT_FALSE(ModifyInSession(QStringLiteral("Iroda"), [](TRoomModifyForm &form) {
        Enter(form, "HeatingInSideTemp", QStringLiteral("25"));
        Enter(form, "Area", QStringLiteral("30"));
        Named<QComboBox>(form, "Function")->setEditText(QStringLiteral("Labor"));
        Named<QPushButton>(form, "Cancel")->click();
    }));
    Room kept = StoredRoom(QStringLiteral("Iroda"));
    EXPECT_FLOAT_EQ(kept.Heating.Temp, 21);
    EXPECT_FLOAT_EQ(kept.Area, 18);
    EXPECT_TRUE(kept.Function.isEmpty());

    EXPECT_TRUE(ModifyInSession(QStringLiteral("Iroda"), [](TRoomModifyForm &form) {
        Enter(form, "HeatingInSideTemp", QStringLiteral("25"));
        Named<QPushButton>(form, "OK")->click();
    }));
    Room changed = StoredRoom(QStringLiteral("Iroda"));
    EXPECT_FLOAT_EQ(changed.Heating.Temp, 25);
    EXPECT_FLOAT_EQ(changed.Heating.Power, 378);

    ASSERT_TRUE(p.project.Undo());
    Room restored = StoredRoom(QStringLiteral("Iroda"));
    EXPECT_FLOAT_EQ(restored.Heating.Temp, 21);
}

// A room stored without its results (as a file whose results are out of
// date holds it): the dialog shows the calculated figures, and an OK that
// changed no input, or typed one back as it was, stores nothing and leaves
// no undo step; an input changed is one step that stores the new figures.
TEST_F(RoomModifyFormTest, AnOkThatChangesNoInputLeavesNoUndoStep)
{
    Room room = WallRoom();
    ASSERT_FLOAT_EQ(room.Heating.Power, 0) << "stored without its calculation";
    p.AddRoom(QStringLiteral("Iroda"), room);
    const auto record = [&] {
        EXPECT_TRUE(p.project.FindItem(ItemCode::Room, NoID, QStringLiteral("Iroda")));
        TMemoryStream stream;
        p.project.ReadCurrentItem(stream);
        return stream.Data();
    };
    const QByteArray stored = record();
    const qsizetype steps = p.project.UndoList().size();
    const std::function<void(TRoomModifyForm &)> drives[] = {
        [](TRoomModifyForm &form) {
            EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("354"));
            Named<QPushButton>(form, "OK")->click();
        },
        [](TRoomModifyForm &form) {
            Enter(form, "HeatingInSideTemp", QStringLiteral("25"));
            Enter(form, "HeatingInSideTemp", QStringLiteral("21"));
            Named<QPushButton>(form, "OK")->click();
        },
    };
    for (const auto &drive : drives) {
        EXPECT_TRUE(ModifyInSession(QStringLiteral("Iroda"), drive));
        EXPECT_EQ(record(), stored) << "the record as it was";
        EXPECT_EQ(p.project.UndoList().size(), steps) << "no undo step";
    }

    EXPECT_TRUE(ModifyInSession(QStringLiteral("Iroda"), [](TRoomModifyForm &form) {
        Enter(form, "HeatingInSideTemp", QStringLiteral("25"));
        Named<QPushButton>(form, "OK")->click();
    }));
    EXPECT_EQ(p.project.UndoList().size(), steps + 1);
    EXPECT_FLOAT_EQ(StoredRoom(QStringLiteral("Iroda")).Heating.Power, 378);
}

// The dialog base: Esc on the room dialog after a field was typed asks
// before the change goes (No keeps the dialog, Yes drops the change); with
// the program's own cancel question on, that is asked once, not twice. An
// unchanged dialog closes on Esc without a question.
TEST_F(RoomModifyFormTest, EscAfterTypingAsksOnceBeforeTheChangeGoes)
{
    Room room = WallRoom();
    p.AddRoom(QStringLiteral("Iroda"), room);
    const auto escape = [](QDialog &dialog) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &key);
    };
    EXPECT_FALSE(ModifyInSession(QStringLiteral("Iroda"), [&](TRoomModifyForm &form) { escape(form); }));
    EXPECT_TRUE(prompts.Messages.isEmpty());

    prompts.Answer(IDNO);
    prompts.Answer(IDYES);
    int stillOpen = -1;
    EXPECT_FALSE(ModifyInSession(QStringLiteral("Iroda"), [&](TRoomModifyForm &form) {
        Enter(form, "Area", QStringLiteral("30"));
        escape(form);
        stillOpen = form.result();
        escape(form);
    }));
    EXPECT_EQ(stillOpen, 0) << "No keeps the dialog";
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("elveti?"));
    EXPECT_FLOAT_EQ(StoredRoom(QStringLiteral("Iroda")).Area, 18);

    // The program's own question on every cancel is not asked again.
    programOptions.CancelQuestion = true;
    prompts.Messages.clear();
    prompts.Answer(IDYES);
    EXPECT_FALSE(ModifyInSession(QStringLiteral("Iroda"), [&](TRoomModifyForm &form) {
        Enter(form, "Area", QStringLiteral("30"));
        escape(form);
    }));
    EXPECT_EQ(prompts.Messages.size(), 1);
}

// An imported room whose inside walls and ceiling all have the room's own
// temperature on their other side: its OK warns once, over the dialog,
// naming the three, however often the dialog reads its values.
TEST_F(RoomModifyFormTest, OneWarningBoxNamesEveryBoundaryItConcerns)
{
    Room room = WallRoom();
    room.CalcFlags = Room::CalcHeating;
    for (const char *name : {"Default ceiling", "Default inside wall", "Default inside wall 2"}) {
        Boundary inside = Wall(QString::fromLatin1(name), 4, 1);
        inside.OverSideTemp.Flags = 0;
        inside.OverSideTemp.OverTempWinter = room.Heating.Temp;
        room.Boundaries.push_back(inside);
    }
    p.AddRoom(QStringLiteral("Iroda"), room);
    programOptions.WarningTempDiffWinter = true;
    QWidget *dialog = nullptr;
    EXPECT_TRUE(ModifyInSession(QStringLiteral("Iroda"), [&](TRoomModifyForm &form) {
        dialog = &form;
        Enter(form, "Area", QStringLiteral("19"));
        Named<QPushButton>(form, "OK")->click();
    }));
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QStringList lines = prompts.Messages[0].Text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("Default ceiling"), QStringLiteral("Default inside wall"),
                                         QStringLiteral("Default inside wall 2")}));
    EXPECT_EQ(prompts.Messages[0].Owner, dialog);
}

// The winter page's outside and inlet temperatures that follow the project
// show the project's outside design temperature, never a symbol in its
// place; choosing that entry keeps the room following the project, a
// number typed makes it the room's own.
TEST_F(RoomModifyFormTest, TheProjectsOutsideTemperatureIsShownAsItsValue)
{
    options.Heating.OutSideTemp = -15;
    Room room = WallRoom();
    room.Heating.IsOutSideTempVariable = 1;
    room.Heating.Filtration.Mode = 0;
    room.Heating.Filtration.AirChangeFact = 0.5f;
    room.Heating.Filtration.IsAirTempVariable = 1;
    p.AddRoom(QStringLiteral("Iroda"), room);
    EXPECT_TRUE(ModifyInSession(QStringLiteral("Iroda"), [](TRoomModifyForm &form) {
        for (const char *name : {"HeatingOutSideTemp", "AirTemp"}) {
            auto *temperature = Named<QComboBox>(form, name);
            EXPECT_EQ(temperature->itemText(0), QStringLiteral("-15 (projekt)")) << name;
            EXPECT_EQ(temperature->currentText(), QStringLiteral("-15 (projekt)")) << name;
        }
        Named<QComboBox>(form, "AirTemp")->setEditText(QStringLiteral("-5"));
        Named<QPushButton>(form, "OK")->click();
    }));
    const Room stored = StoredRoom(QStringLiteral("Iroda"));
    EXPECT_EQ(stored.Heating.IsOutSideTempVariable, 1);
    EXPECT_EQ(stored.Heating.Filtration.IsAirTempVariable, 0);
    EXPECT_FLOAT_EQ(stored.Heating.Filtration.AirTemp, -5);
    // The room's own number stands in the field; the list still offers the
    // project's.
    Room own = stored;
    TRoomModifyForm form(own, Context(), nullptr);
    EXPECT_EQ(Named<QComboBox>(form, "AirTemp")->currentText(), QStringLiteral("-5"));
    EXPECT_EQ(Named<QComboBox>(form, "AirTemp")->itemText(0), QStringLiteral("-15 (projekt)"));
}

// A room whose building is gone keeps its reference and says so; a room of
// an existing building shows it.
TEST_F(RoomModifyFormTest, LostBuildingReferenceIsKeptWithAWarning)
{
    Room lost = WallRoom();
    lost.BuildingRefID = house + 1000;
    {
        TRoomModifyForm form(lost, Context(), nullptr);
        EXPECT_TRUE(form.BuildingUnresolved());
        EXPECT_EQ(Named<QComboBox>(form, "BuildingName")->currentIndex(), -1);
        EXPECT_EQ(form.StatusText(), QStringLiteral("nincs meg az épület"));
        ASSERT_TRUE(form.ReadControls());
        EXPECT_EQ(lost.BuildingRefID, house + 1000);
    }
    Room found = WallRoom();
    TRoomModifyForm form(found, Context(), nullptr);
    EXPECT_FALSE(form.BuildingUnresolved());
    EXPECT_EQ(Named<QComboBox>(form, "BuildingName")->currentText(), QStringLiteral("Ház"));
    EXPECT_TRUE(form.StatusText().isEmpty());
}

// A room of no building (a new one) starts on the project's only building;
// with two buildings the user chooses.
TEST_F(RoomModifyFormTest, ARoomWithoutBuildingTakesTheOnlyOne)
{
    Room fresh = WallRoom();
    fresh.BuildingRefID = -1;
    {
        TRoomModifyForm form(fresh, Context(), nullptr);
        EXPECT_EQ(Named<QComboBox>(form, "BuildingName")->currentText(), QStringLiteral("Ház"));
        EXPECT_FALSE(form.BuildingUnresolved());
        ASSERT_TRUE(form.ReadControls());
        EXPECT_EQ(fresh.BuildingRefID, house);
    }
    p.AddBuilding(QStringLiteral("Garázs"), NoID);
    Room other = WallRoom();
    other.BuildingRefID = -1;
    TRoomModifyForm form(other, Context(), nullptr);
    EXPECT_EQ(Named<QComboBox>(form, "BuildingName")->count(), 2);
    EXPECT_EQ(Named<QComboBox>(form, "BuildingName")->currentIndex(), -1);
}

// With "1" and "3" taken a new function goes under "2"; a built-in one is
// not written.
TEST_F(RoomModifyFormTest, NewFunctionTakesTheFirstFreeRegistryName)
{
    {
        TRegistry registry;
        ASSERT_TRUE(OpenProductRegistryKey(registry));
        ASSERT_TRUE(registry.OpenKey(TRoomModifyForm::RoomFunctionsKey(), true));
        registry.WriteString(QStringLiteral("1"), QStringLiteral("Kazánház"));
        registry.WriteString(QStringLiteral("3"), QStringLiteral("Pince"));
    }
    const auto close = [&](const QString &function) {
        Room room = WallRoom();
        TRoomModifyForm form(room, Context(), nullptr);
        EXPECT_GE(Named<QComboBox>(form, "Function")->findText(QStringLiteral("Pince")), 0);
        Named<QComboBox>(form, "Function")->setEditText(function);
        Named<QPushButton>(form, "OK")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(room.Function, function);
    };
    close(QStringLiteral("Iroda"));
    close(QStringLiteral("Tárgyaló"));
    close(QStringLiteral("Pince"));
    TRegistry registry;
    ASSERT_TRUE(OpenProductRegistryKey(registry));
    ASSERT_TRUE(registry.OpenKey(TRoomModifyForm::RoomFunctionsKey(), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("2")).value_or(QString()), QStringLiteral("Tárgyaló"));
    EXPECT_EQ(registry.GetValueNames().size(), 3);
}

// The debug window's timing log: the construction starts the clock and marks
// its steps in order.
TEST_F(RoomModifyFormTest, ConstructionMarksItsStepsInTheTimingLog)
{
    QStringList marks;
    DebugHooks hooks;
    hooks.LogElapsed = [&marks](const QString &text, bool restart) {
        if (restart || text.startsWith(QStringLiteral("TRoomModifyForm")))
            marks << (restart ? QStringLiteral("restart:") + text : text);
    };
    DebugHooks previous = SetDebugHooks(std::move(hooks));
    {
        Room room = WallRoom();
        TRoomModifyForm form(room, Context(), nullptr);
    }
    SetDebugHooks(std::move(previous));
    EXPECT_EQ(marks, (QStringList{"restart:", "TRoomModifyForm init", "TRoomModifyForm BuildingsTable",
                                  "TRoomModifyForm ZoneNameInfoItem::BuildTable", "TRoomModifyForm before input",
                                  "TRoomModifyForm create end"}));
}

// The English language file translates the dialog and its boundaries page
// once English serves the user interface; the base language shows the
// dialog's own texts.
TEST_F(RoomModifyFormTest, EnglishTranslatesTheDialogAndItsBoundariesPage)
{
    const auto mainPageTitle = [](QWidget &form) {
        auto *pages = Named<QTabWidget>(form, "PageControl1");
        return pages->tabText(pages->indexOf(Named<QWidget>(form, "MainPage")));
    };
    {
        Room room = WallRoom();
        TRoomModifyForm form(room, Context(), nullptr);
        EXPECT_EQ(mainPageTitle(form), QStringLiteral("Általános adatok"));
        EXPECT_EQ(Named<QPushButton>(form, "AddPanelsButton")->text(), QStringLiteral("Szerkezetek..."));
    }
    ASSERT_TRUE(SelectEnglishUserInterface());

    Room room = WallRoom();
    TRoomModifyForm form(room, Context(), nullptr);
    EXPECT_EQ(mainPageTitle(form), QStringLiteral("General data"));
    EXPECT_EQ(Named<QLabel>(form, "BuildingNameLabel")->text(), QStringLiteral("Building name:"));
    EXPECT_EQ(Named<QLineEdit>(form, "Height")->toolTip(), QStringLiteral("Including the suspended ceiling space, if any"));
    EXPECT_EQ(Named<QComboBox>(form, "AirTempMode")->itemText(1), QStringLiteral("Temperature correction"));
    EXPECT_EQ(Named<QPushButton>(form, "Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Named<QPushButton>(form, "AddPanelsButton")->text(), QStringLiteral("Structures..."));
    // The list's popup takes the translated captions of the buttons.
    auto *page = form.findChild<TRoomBoundariesPage *>();
    ASSERT_NE(page, nullptr);

    EXPECT_EQ(page->CopyAction->text(), QStringLiteral("Co&py"));
    // The texts change, the room's numbers do not: 354 W as in the base
    // language; building the dialog left the language as chosen.
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("354"));
    EXPECT_EQ(Languages().GetLanguageName(), QStringLiteral("English"));
}

class RoomBoundariesPageTest : public RoomModifyFormTest {
protected:
    Room ThreeWalls()
    {
        Room room = WallRoom();
        room.Boundaries.push_back(Wall(QStringLiteral("Fal 2"), 4));
        room.Boundaries.push_back(Wall(QStringLiteral("Fal 3"), 3));
        return room;
    }
    static QStringList Names(const Room &room)
    {
        QStringList names;
        for (const Boundary &b : room.Boundaries)
            names << b.Name;
        return names;
    }
    static void Select(QTreeWidget *list, int row)
    {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
};

TEST_F(RoomBoundariesPageTest, CopyDeleteAndMoveKeepTheRowsInStep)
{
    Room room = ThreeWalls();
    TRoomModifyForm form(room, Context(), nullptr);
    auto *page = form.findChild<TRoomBoundariesPage *>();
    ASSERT_NE(page, nullptr);
    auto *list = Named<QTreeWidget>(form, "BoundarisList");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Each wall's loss in whole watts: 0.4 x 34 x 15, 12 and 9 m2 give 204,
    // 163 and 122 W; with 150 W of filtration 639 W.
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("639"));

    Select(list, 0);
    EXPECT_FALSE(page->MoveUpAction->isEnabled());
    EXPECT_TRUE(page->MoveDownAction->isEnabled());
    page->MoveDownAction->trigger();
    EXPECT_EQ(Names(room), (QStringList{"Fal 2", "Fal", "Fal 3"}));

    Select(list, 2);
    EXPECT_FALSE(page->MoveDownAction->isEnabled());
    page->CopyAction->trigger();
    EXPECT_EQ(Names(room), (QStringList{"Fal 2", "Fal", "Fal 3", "Fal 3"}));
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 2);
    // The copy adds another 122 W.
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("761"));

    prompts.Answer(IDYES);
    Select(list, 3);
    page->DeleteAction->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 2);
    EXPECT_EQ(LabelText(form, "HeatingPower"), QStringLiteral("639"));
}

// OK and Cancel while a name is being edited end the editing and leave the
// dialog open: OK takes the typed name, Cancel keeps the old one.
TEST_F(RoomBoundariesPageTest, RenamingEndsOnOkAndCancelAndTheDialogStaysOpen)
{
    Room room = ThreeWalls();
    TRoomModifyForm form(room, Context(), nullptr);
    auto *page = form.findChild<TRoomBoundariesPage *>();
    auto *list = Named<QTreeWidget>(form, "BoundarisList");
    bool closed = false;
    QObject::connect(&form, &QDialog::finished, [&closed] { closed = true; });
    Select(list, 1);
    page->RenameAction->trigger();
    ASSERT_TRUE(page->Renaming());
    Named<QLineEdit>(form, "BoundarisListEditor")->setText(QStringLiteral("Északi fal"));
    form.CancelClick();
    EXPECT_FALSE(page->Renaming());
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("Fal 2"));
    EXPECT_FALSE(closed);

    page->RenameAction->trigger();
    ASSERT_TRUE(page->Renaming());
    Named<QLineEdit>(form, "BoundarisListEditor")->setText(QStringLiteral("Északi fal"));
    form.OKClick();
    EXPECT_FALSE(page->Renaming());
    EXPECT_FALSE(closed);
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("Északi fal"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Északi fal"));
}

// An opening dropped on a wall deducts its area; a length-based boundary
// neither moves nor takes a drop, and a row dropped on itself does nothing.
TEST_F(RoomBoundariesPageTest, DropDeductsTheOpeningFromTheWall)
{
    Room room = ThreeWalls();
    room.Boundaries[2].x = 1;
    room.Boundaries[2].y = 2;
    room.Boundaries.push_back(Wall(QStringLiteral("Hőhíd"), 5, 2));
    TRoomModifyForm form(room, Context(), nullptr);
    auto *page = form.findChild<TRoomBoundariesPage *>();
    EXPECT_FALSE(page->CanDrop(2, 2));
    EXPECT_FALSE(page->CanDrop(3, 0));
    EXPECT_FALSE(page->CanDrop(2, 3));
    ASSERT_TRUE(page->DropBoundary(2, 0));
    EXPECT_FLOAT_EQ(room.Boundaries[0].MinA, 2);
    EXPECT_EQ(room.Boundaries.size(), 4u);
    // A dragged opening shows the program's own pointer.
    EXPECT_EQ(page->DragCursor().size(), QSize(32, 32));
}

// The warnings of a drop (an opening of another direction) are boxes of
// the room's dialog, shown over it and read out by an assistive technology
// with their text and button; none is left up once answered.
TEST_F(RoomBoundariesPageTest, DropWarningsAreTheRoomDialogsBoxes)
{
    Room room = ThreeWalls();
    room.Boundaries[2].x = 1;
    room.Boundaries[2].y = 2;
    room.Boundaries[2].Compass = 90;
    TRoomModifyForm form(room, Context(), nullptr);
    form.show();
    auto *page = form.findChild<TRoomBoundariesPage *>();
    ShowingPrompts shown;
    int looked = 0;
    shown.Look = [&](QWidget &box) {
        ++looked;
        ExpectReachableBox(box, &form, shown.Texts.value(looked - 1), {QStringLiteral("OK")});
    };
    ASSERT_TRUE(page->DropBoundary(2, 0));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("IDS_DIFFERENTCOMPASSMINA")});
    EXPECT_EQ(looked, 1);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && qobject_cast<QMessageBox *>(window)) << "a box left up";
}

// A click on the list's header opens its column settings: Cancel keeps the
// columns, OK with a column switched off fills the list again without it, and
// the next opening shows the stored layout. The list and its header take the
// user's list font.
TEST_F(RoomBoundariesPageTest, HeaderClickChangesTheColumnsAndRefillsTheList)
{
    ListFontAttributes listFont(ListFontAttributes::ListFont, false);
    listFont.Name = QStringLiteral("DejaVu Sans");
    listFont.Size = 13;
    ASSERT_TRUE(listFont.SaveToRegistry(ListFontAttributes::ListFont));
    Room room = ThreeWalls();
    TRoomModifyForm form(room, Context(), nullptr);
    auto *list = Named<QTreeWidget>(form, "BoundarisList");
    EXPECT_EQ(list->font().pointSize(), 13);
    EXPECT_EQ(list->header()->font().pointSize(), 13);
    ASSERT_NE(list->header()->objectName(), QString());
    EXPECT_EQ(list->header()->objectName(), QStringLiteral("ListHeader1"));
    const int columns = list->columnCount();
    ASSERT_GT(columns, 2);
    const QString secondCell = list->topLevelItem(0)->text(1);

    const auto run = [&](const char *button) {
        TListHeader::SetDialogRunner([button](QDialog &dialog) {
            auto *shown = dialog.findChild<QListWidget *>(QStringLiteral("ColumnsList"));
            EXPECT_NE(shown, nullptr);
            if (shown)
                shown->item(1)->setCheckState(Qt::Unchecked);
            dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
            return dialog.result() == QDialog::Accepted;
        });
        emit list->header()->sectionClicked(0);
        TListHeader::SetDialogRunner({});
    };
    run("Cancel");
    EXPECT_EQ(list->columnCount(), columns);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), secondCell);

    run("OK");
    EXPECT_EQ(list->columnCount(), columns - 1);
    ASSERT_EQ(list->topLevelItemCount(), 3) << "the rows are written again";
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Fal 3"));
    EXPECT_NE(list->topLevelItem(0)->text(1), secondCell);

    Room again = ThreeWalls();
    TRoomModifyForm next(again, Context(), nullptr);
    EXPECT_EQ(Named<QTreeWidget>(next, "BoundarisList")->columnCount(), columns - 1);
}

} // namespace
