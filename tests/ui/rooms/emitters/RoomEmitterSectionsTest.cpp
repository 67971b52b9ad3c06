// The radiator and floor-heating pages inside the room dialog: the chooser
// asks for the load the frame computed, a radiator added there goes to the
// room only with OK, and Cancel drops it.

#include "../../../model/buildings/BuildingProject.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/rooms/Room.h"
#include "platform/Registry.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "ui/network/prompts/ConnectionLengthForm.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "ui/rooms/dialog/RoomModifyForm.h"
#include "ui/rooms/emitters/RoomEmitterSections.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows radiators through the room dialog from stored record to stored record, and checks the
// chooser's warning and translation on forms that are built but not run. The fixture's constructor
// points the shared Program() state at its own members and registers the dialogs and their
// sections before a form is made. ModifyInSession loads a stored room, runs the dialog with a
// callback as the user and saves only when Modify reports OK; StoredRoom then reads the record
// afresh. Controls are looked up by object name, and a missing one is reported with its name.
template <class T>
T *Named(QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The field is set and editingFinished is then emitted by hand, since setText alone does not raise
// it and handlers waiting for the end of an entry would stay idle.
void Enter(QWidget &form, const char *name, const QString &text)
{
    QLineEdit *edit = Named<QLineEdit>(form, name);
    edit->setText(text);
    emit edit->editingFinished();
}

class RoomEmitterSectionsTest : public ::testing::Test {
protected:
    // Fatal ASSERTs cannot be used in a constructor, so a failed catalogue load is only recorded
    // by EXPECT and the test goes on. Program() receives addresses of fixture members, which are
    // valid only as long as the fixture lives.
    RoomEmitterSectionsTest()
    {
        // The temperature warning test searches the status labels for part of the IDS_DTLOGERROR
        // text, so the two must be changed together.
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_NORMALWATER", "Víz"}, {"IDS_DTLOGERROR", "not forward > return > room:"}});
        langs.Install();
        TRegistry::SetBaseFolder(settings.path());
        Program().Project = &p.project;
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, devices.path() + QLatin1Char('/'),
                                                                           QStringLiteral("t.kxd"));
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        EXPECT_TRUE(loaded.Ok());
        RegisterHydraulicNetwork();
        RegisterEmitters();
        RegisterRoomDialogs();
        RegisterRoomEmitterSections();
        house = p.AddBuilding(QStringLiteral("Ház"), NoID);
    }
    // The base folder is static state that would outlast the fixture. The destructor's body runs
    // before the members are destroyed, so the folder is reset while the temporary directory still
    // exists.
    ~RoomEmitterSectionsTest() override { TRegistry::SetBaseFolder(QString()); }

    // One outside wall of 15 m2 at 0.4 W/(m2 K) at 20 °C inside and -13 °C
    // outside, and 150 W of filtration: 0.4 x 15 x 33 + 150 = 348 W.
    Room WallRoom()
    {
        Room room;
        room.BuildingRefID = house;
        room.Heating.Temp = 20;
        room.Heating.IsOutSideTempVariable = 0;
        room.Heating.OutSideTemp = -13;
        room.Heating.Filtration.Mode = 3;
        room.Heating.Filtration.Power = 150;
        room.Area = 18;
        room.Height = 3;
        Boundary wall;
        wall.Type.Set(0);
        wall.Name = QStringLiteral("Fal");
        wall.NumOf = 1;
        // With NumOf 1 the wall measures 5 x 3 = 15 m2 and loses 0.4 x 15 x 33 = 198 W. Together
        // with the 150 W of filtration this is the 348 that AddRadiator expects to read, so
        // changing a value here changes that text too.
        wall.x = 5;
        wall.y = 3;
        wall.U = 0.4f;
        wall.Compass = 180;
        room.Boundaries.push_back(wall);
        return room;
    }
    // FindItem makes the record the project's current one, and both CurrentItemID and
    // LoadFromRecord work from it. No other lookup may come between these calls.
    Room StoredRoom(const QString &name)
    {
        Room room;
        EXPECT_TRUE(p.project.FindItem(ItemCode::Room, NoID, name));
        room.SetNameAndID(name, p.project.CurrentItemID());
        room.LoadFromRecord(p.project);
        return room;
    }
    // Returns false when the dialog is not accepted, and nothing is saved then. After OK it
    // returns what SaveToDB reports.
    bool ModifyInSession(const QString &name, const std::function<void(TRoomModifyForm &)> &drive)
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            // The connection length of an added radiator keeps the proposal.
            if (auto *length = qobject_cast<TConnectionLengthForm *>(&dialog)) {
                // This dialog opens while drive is still busy with the room dialog, so the lambda
                // is entered a second time. It has to be recognised before the cast below, which
                // throws std::bad_cast for any form other than the room dialog.
                length->OK->click();
                return length->result() == QDialog::Accepted ? IDOK : IDCANCEL;
            }
            drive(dynamic_cast<TRoomModifyForm &>(dialog));
            return dialog.result();
        });
        // The session is opened before the room is read and closes when the function returns, on
        // the cancelled path as well as the saved one.
        SessionScope session(p.project, QStringLiteral("modify"));
        Room room = StoredRoom(name);
        if (!room.Modify(nullptr))
            return false;
        // Lookups made while the dialog ran can have moved the project's current item, so the
        // room's record is found again before saving.
        EXPECT_TRUE(p.project.FindItem(ItemCode::Room, NoID, name));
        return room.SaveToDB(p.project);
    }
    // The chooser at 70/55 on main type 11/600 of the starter family, Add.
    static void AddRadiator(TRoomModifyForm &form)
    {
        EXPECT_EQ(Named<QLineEdit>(form, "PowerRequest")->text(), QStringLiteral("348"));
        // The placed pages show when their tab does.
        for (const char *content : {"RadiatorsPageContent", "RadiatorChoosePageContent"})
            EXPECT_FALSE(Named<QWidget>(form, content)->isHidden()) << content;
        auto *tree = Named<QTreeWidget>(form, "RadiatorsTreeView");
        QTreeWidgetItem *node =
            tree->findItems(QString::fromUtf8("Lapradiátor acél"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        // A failed ASSERT leaves only this helper. The calling lambda still goes on to click
        // Cancel or OK, so the modal dialog gets closed.
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
        // The temperatures come before the search in the grid, because the table is filled
        // according to them.
        Enter(form, "ForwardTemperature", QStringLiteral("70"));
        Enter(form, "BackwardTemperature", QStringLiteral("55"));
        auto *grid = Named<QTableWidget>(form, "RadiatorsStringGrid");
        // -1 stands for "not found". Both searches start at 1, because column 0 holds the heights
        // and row 0 the main types; item() is null for a cell without content, hence the checks.
        // The ASSERTs below stop the helper when either heading is missing.
        int row = -1, column = -1;
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == QStringLiteral("600"))
                row = r;
        for (int c = 1; c < grid->columnCount(); ++c)
            if (grid->item(0, c) && grid->item(0, c)->text() == QStringLiteral("11"))
                column = c;
        ASSERT_GT(row, 0);
        ASSERT_GT(column, 0);
        grid->setCurrentCell(row, column);
        // The radiator added gives about 316 W, so about 32 W stays requested, under the 348 - 300
        // = 48 W limit of the check below.
        Named<QPushButton>(form, "AddRadiatorButton")->click();
        // What is left to cover drops by the radiator's output.
        EXPECT_LT(Named<QLineEdit>(form, "PowerRequest")->text().toDouble(), 348 - 300);
    }

    // Declared first and so destroyed last, after the options and the project whose addresses the
    // constructor put into Program().
    ScopedProgramState m_programState;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir settings;
    QTemporaryDir devices;
    TProjektOptions options;
    TProgramOptions programOptions;
    BuildingProject p;
    qint32 house = NoID;
};

TEST_F(RoomEmitterSectionsTest, ARadiatorChosenForTheRoomsLoadIsKeptOnlyWithOK)
{
    Room room = WallRoom();
    p.AddRoom(QStringLiteral("Iroda"), room);

    // The cancelled run comes first on purpose of the check: the second run reads the request
    // again and finds 348 only if the first radiator was really dropped.
    EXPECT_FALSE(ModifyInSession(QStringLiteral("Iroda"), [](TRoomModifyForm &form) {
        AddRadiator(form);
        Named<QPushButton>(form, "Cancel")->click();
    }));
    EXPECT_TRUE(StoredRoom(QStringLiteral("Iroda")).Radiators.empty());

    EXPECT_TRUE(ModifyInSession(QStringLiteral("Iroda"), [](TRoomModifyForm &form) {
        AddRadiator(form);
        Named<QPushButton>(form, "OK")->click();
    }));
    const Room changed = StoredRoom(QStringLiteral("Iroda"));
    ASSERT_EQ(changed.Radiators.size(), 1u);
    // 979 W/m at 75/65/20 (EN 442, n 1.2721): at 70/55/20 a 0.4 m radiator
    // gives about 316 W, the nearest to 348 W.
    const double dt = 15 / std::log(50.0 / 35.0);
    // The type reads main type/height/length. Only 11 and 600 were picked in the grid; the length
    // of 400 follows from the load. At 316 W it is 32 W off the 348 W, while 500 mm would give
    // about 394 W and be 46 W off.
    EXPECT_EQ(changed.Radiators[0].Type, QStringLiteral("11/600/400"));
    // The logarithmic mean excess is 15 / ln(50 / 35) = 42.06 K, with 50 = 70 - 20 and 35 = 55 -
    // 20. At 75/65/20 it is 10 / ln(55 / 45) = 49.833 K. The ratio 0.844 to the power 1.2721 is
    // 0.806, and 979 x 0.4 x 0.806 gives about 315.6 W.
    EXPECT_NEAR(changed.Radiators[0].GetPower(), 979 * 0.4 * std::pow(dt / 49.833, 1.2721), 1.0);
}

// Temperatures the chooser cannot size with are said in the status line;
// once they are mended, the table fills and the warning goes with its cause.
TEST_F(RoomEmitterSectionsTest, TheChoosersTemperatureWarningGoesOnceTheTemperaturesAreMended)
{
    Room room = WallRoom();
    // The form is built directly and not run modally, so no ScopedModalRunner is needed and its
    // changes do not go to the project.
    TRoomModifyForm form(room, {&p.project, &options, &programOptions}, nullptr);
    auto *tree = Named<QTreeWidget>(form, "RadiatorsTreeView");
    QTreeWidgetItem *node =
        tree->findItems(QString::fromUtf8("Lapradiátor acél"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(node, nullptr);
    tree->setCurrentItem(node);
    // More than one label in the dialog can be called StatusBar, so each is searched. The lambda
    // reads the texts anew on every call, which lets it serve before and after the mending.
    const auto warned = [&form] {
        for (const QLabel *status : form.findChildren<QLabel *>(QStringLiteral("StatusBar")))
            if (status->text().contains(QStringLiteral("not forward > return > room")))
                return true;
        return false;
    };
    // 50 forward against 55 return breaks the order forward > return > room. Raising only the
    // forward value to 70 restores it, as 70 > 55 > 20.
    Enter(form, "ForwardTemperature", QStringLiteral("50"));
    Enter(form, "BackwardTemperature", QStringLiteral("55"));
    EXPECT_TRUE(warned());
    Enter(form, "ForwardTemperature", QStringLiteral("70"));
    // Row 0 is the heading row, so more than one row means that sizes are listed.
    EXPECT_GT(Named<QTableWidget>(form, "RadiatorsStringGrid")->rowCount(), 1);
    EXPECT_FALSE(warned());
}

// With English serving the user interface the radiator and floor-heating
// pages are built translated.
TEST_F(RoomEmitterSectionsTest, EnglishTranslatesTheRadiatorAndFloorHeatingPages)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    Room room = WallRoom();
    TRoomModifyForm form(room, {&p.project, &options, &programOptions}, nullptr);
    // text() keeps the ampersand that marks the shortcut letter. The radiator buttons have one and
    // the floor-heating button below has none, so the expected texts differ.
    EXPECT_EQ(Named<QPushButton>(form, "ModifyRadiatorButton")->text(), QStringLiteral("&Modify..."));
    EXPECT_EQ(Named<QPushButton>(form, "DeleteRadiatorButton")->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(Named<QPushButton>(form, "ModifyFloorHeatingButton")->text(), QStringLiteral("Modify..."));
}

} // namespace
