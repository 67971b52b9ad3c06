// The bulk changes over chosen rooms driven through their dialogs' controls:
// temperatures, rotation and mirroring, and what a change that fails says.

#include "RoomBulkFormsFixture.h"

#include "ui/rooms/bulk/RoomBulkForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <string>

namespace {

// Drives the temperature and rotation dialogs against a project of rooms: a test stores rooms,
// sets the dialog's controls, clicks a button and reads the rooms back from the project, so the
// checks see what was stored. The forms get only a null parent; the project and options they work
// on come from the program state that the fixture fills beforehand. The temperature tests begin a
// session under this caption before the form is made and end it after the last click, which lets
// them count undo steps. The rotation tests begin none around the dialog.
const QString TempSession = QStringLiteral("Hőmérsékletek");

} // namespace

// Three of the five rooms end up ticked: Shift on "Földszint" ticks Iroda 1, 2 and 3, the next
// double click takes Iroda 2 off, and the last adds Szoba 1.
TEST_F(RoomBulkFormsTest, TemperatureChangeOfTickedRoomsIsOneUndoStep)
{
    AddFiveRooms();
    // Taken after the rooms are in, because AddRoom runs a session of its own for each room; only
    // the growth from here on counts.
    const qsizetype undoBefore = project.UndoList().size();
    project.BeginSession(TempSession); // as the main window's command holds it
    TChangeTempForm form(nullptr);
    EXPECT_TRUE(form.AllButton->isChecked());
    // A plain double click on a group only folds it; Shift ticks all of it.
    DoubleClick(form, QStringLiteral("Emelet"));
    // Still on all rooms: the plain double click on the group ticked nothing, or the choice would
    // have moved to the selected ones.
    EXPECT_TRUE(form.AllButton->isChecked());
    DoubleClick(form, QStringLiteral("Földszint"), true);
    DoubleClick(form, QStringLiteral("Iroda 2"));   // and one of them off again
    DoubleClick(form, QStringLiteral("Szoba 1"));
    // The test never sets this button; ticking a room moves the choice to it.
    EXPECT_TRUE(form.SelectedButton->isChecked());
    form.InWinter->setText(QStringLiteral("25"));
    form.OK->click();
    project.EndSession();

    EXPECT_EQ(form.result(), IDOK) << "without multi-change the dialog closes";
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.StatusBar->text(), QString());
    // 0.4 x 15 x (25 + 13) + 150 = 378 W in each changed room.
    for (const auto &[group, name] : {std::pair{ground, "Iroda 1"}, {ground, "Iroda 3"}, {upper, "Szoba 1"}}) {
        const Room room = LoadRoom(group, QString::fromUtf8(name));
        EXPECT_FLOAT_EQ(room.Heating.Temp, 25) << name;
        // The load stood at 354 W for 21 °C, so this fails if the temperature is stored without
        // recalculating the room.
        EXPECT_EQ(room.Heating.Power, 378) << name;
    }
    // Iroda 2 shows that a tick can be taken back, Szoba 2 that a room never ticked is left alone
    // although its neighbour changes.
    for (const auto &[group, name] : {std::pair{ground, "Iroda 2"}, {upper, "Szoba 2"}}) {
        const Room room = LoadRoom(group, QString::fromUtf8(name));
        EXPECT_FLOAT_EQ(room.Heating.Temp, 21) << name;
        EXPECT_FLOAT_EQ(room.Heating.OutSideTemp, -13) << "an empty field keeps the room's value";
    }
    // Asserted before the undo below, which takes back the last step only: with one step per room,
    // two of the three rooms would keep 25 °C.
    ASSERT_EQ(project.UndoList().size(), undoBefore + 1);
    QString caption;
    ASSERT_TRUE(project.UndoCaption(caption));
    EXPECT_EQ(caption, TempSession);

    ASSERT_TRUE(project.Undo());
    for (const auto &[group, name] : {std::pair{ground, "Iroda 1"}, {ground, "Iroda 3"}, {upper, "Szoba 1"}})
        EXPECT_FLOAT_EQ(LoadRoom(group, QString::fromUtf8(name)).Heating.Temp, 21) << name;
}

// The first apply stores -15 °C outside and turns cooling off; the second switches to the
// project's outside temperature and sets the cooling temperature. The caller's session spans both.
TEST_F(RoomBulkFormsTest, AllRoomsWithMultiChangeStayOneSessionAcrossApplies)
{
    AddFiveRooms();
    options.EnabledMultiChange = true;
    const qsizetype undoBefore = project.UndoList().size();
    project.BeginSession(TempSession);
    TChangeTempForm form(nullptr);
    // The tick moves the choice to the selected rooms, so "all" has to be set after it. The rooms
    // checked below, Iroda 2 and Szoba 2, are not ticked and would stay as they were if ticks
    // still counted.
    DoubleClick(form, QStringLiteral("Iroda 1")); // ticks are ignored with "Mind"
    form.AllButton->setChecked(true);
    form.OutWinter->setEditText(QStringLiteral("-15"));
    form.ToNotCooled->setChecked(true);
    EXPECT_FALSE(form.ToCooled->isEnabled()) << "a ticked box disables the other of its pair";
    form.OK->click();
    // 0 is the result a QDialog starts with, so neither OK nor Cancel has closed it.
    EXPECT_EQ(form.result(), 0) << "multi-change keeps the dialog open";
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_TEMPERATURECHANGEENDED"));
    form.OutWinter->setCurrentIndex(0); // the outside temperature of the project
    form.InSummer->setText(QStringLiteral("24"));
    form.OK->click();
    project.EndSession();

    for (const auto &[group, name] : {std::pair{ground, "Iroda 2"}, {upper, "Szoba 2"}}) {
        const Room room = LoadRoom(group, QString::fromUtf8(name));
        EXPECT_EQ(room.Heating.IsOutSideTempVariable, 1) << name;
        EXPECT_FLOAT_EQ(room.Heating.OutSideTemp, -15) << "the last typed number stays with the flag";
        EXPECT_FLOAT_EQ(room.CoolingTemp, 24);
        // Only the cooling bit is looked at; the other calculation flags are not this test's
        // concern.
        EXPECT_EQ(room.CalcFlags & Room::CalcCooling, 0);
    }
    EXPECT_EQ(project.UndoList().size(), undoBefore + 1) << "both applies are one undo step";
    ASSERT_TRUE(project.Undo());
    const Room back = LoadRoom(upper, QStringLiteral("Szoba 2"));
    // The undo goes back to -13, not to the -15 of the first apply, so the step reaches to before
    // both.
    EXPECT_EQ(back.Heating.IsOutSideTempVariable, 0);
    EXPECT_FLOAT_EQ(back.Heating.OutSideTemp, -13);
}

// The winter field reads well and the summer field does not. Iroda 1 must still hold 21 and not
// 22, so the fields have to be read before a room is written.
TEST_F(RoomBulkFormsTest, AnUnreadableNumberStopsBeforeAnyRoomAndCancelDiscards)
{
    AddFiveRooms();
    const qsizetype undoBefore = project.UndoList().size();
    project.BeginSession(TempSession);
    TChangeTempForm form(nullptr);
    form.InWinter->setText(QStringLiteral("22"));
    form.InSummer->setText(QStringLiteral("hét"));
    form.OK->click();
    EXPECT_FALSE(form.StatusBar->text().isEmpty()) << "the reading error stands in the status line";
    EXPECT_EQ(form.result(), 0);
    form.Cancel->click();
    // The session is ended by the one who began it, after Cancel too; the undo count below shows
    // that it leaves no step behind.
    project.EndSession();
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_FALSE(form.Changed);
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).Heating.Temp, 21);
    EXPECT_EQ(project.UndoList().size(), undoBefore);
}

// One room that cannot be calculated must not hold up the others: Iroda 1 gets its 23 °C while
// Szoba 3 keeps 21, and one message reports both.
TEST_F(RoomBulkFormsTest, ARoomThatFailsIsNamedWithThoseChanged)
{
    AddFiveRooms();
    Room failing = WallRoom();
    failing.Pollution = 7; // outside the factor table: its calculation stops
    AddRoom(upper, QStringLiteral("Szoba 3"), failing);
    project.BeginSession(TempSession);
    TChangeTempForm form(nullptr);
    DoubleClick(form, QStringLiteral("Iroda 1"));
    DoubleClick(form, QStringLiteral("Szoba 3"));
    form.InWinter->setText(QStringLiteral("23"));
    form.OK->click();
    project.EndSession();

    ASSERT_EQ(prompts.Messages.size(), 1);
    // This fixture loads no language, so the texts are recognised by their ids.
    const QString report = prompts.Messages[0].Text;
    EXPECT_TRUE(report.contains(QStringLiteral("IDS_BULKCHANGEDROOMS"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Iroda 1"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("IDS_BULKFAILEDROOMS")));
    EXPECT_TRUE(report.contains(QStringLiteral("Szoba 3: ")));
    // The message alone does not tell under which heading a name stands; this exact list proves
    // that Szoba 3 is not counted as changed.
    EXPECT_EQ(form.LastResult.ChangedRooms, QStringList{QStringLiteral("Iroda 1")});
    EXPECT_FLOAT_EQ(LoadRoom(upper, QStringLiteral("Szoba 3")).Heating.Temp, 21) << "not stored";
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).Heating.Temp, 23);
}

namespace {

// One turn or mirroring. The degrees are text because they are typed into the dialog's field, so
// reading them is tested as well.
struct RotationCase {
    bool Mirror;
    const char *Degrees;
    // The walls facing 0, 300, 45, 90 and 180 afterwards.
    std::array<qint16, 5> Expected;
};

class RoomRotationFormTest : public RoomBulkFormsTest, public ::testing::WithParamInterface<RotationCase> {};

} // namespace

TEST_P(RoomRotationFormTest, TurnsOrMirrorsOnlyTheOrientedBoundaries)
{
    const RotationCase c = GetParam();
    Room room = WallRoom();
    room.Boundaries.clear();
    for (qint16 compass : {0, 300, 45, 90, 180})
        room.Boundaries.push_back(Wall(QStringLiteral("Fal %1").arg(compass), compass));
    // 77 is a marker that a wrongly included ceiling would lose: a turn by 90 would make it 167,
    // mirroring about 0 would make it 283.
    Boundary ceiling = Wall(QStringLiteral("Födém"), 77, 4); // not oriented
    room.Boundaries.push_back(ceiling);
    AddRoom(ground, QStringLiteral("Iroda"), room);

    // No room is ticked, so the dialog has to reach the room through its initial choice.
    TRotateRoomsForm form(nullptr);
    EXPECT_TRUE(form.RotateButton->isChecked());
    EXPECT_EQ(form.RotationDegree->text(), QStringLiteral("0"));
    (c.Mirror ? form.ReflectButton : form.RotateButton)->setChecked(true);
    EXPECT_EQ(form.ReflectionDegree->isEnabled(), c.Mirror);
    EXPECT_EQ(form.RotationDegree->isEnabled(), !c.Mirror);
    (c.Mirror ? form.ReflectionDegree : form.RotationDegree)->setText(QString::fromUtf8(c.Degrees));
    form.OK->click();

    EXPECT_EQ(form.result(), IDOK);
    const Room after = LoadRoom(ground, QStringLiteral("Iroda"));
    // Asserted, since the indexes below run up to 5.
    ASSERT_EQ(after.Boundaries.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(after.Boundaries[i].Compass, c.Expected[i]) << "wall " << i;
    EXPECT_EQ(after.Boundaries[5].Compass, 77) << "a ceiling keeps whatever it holds";
}

// A turn gives compass + degrees, brought back into 0 to 359: 300 + 90 = 390 becomes 30, 0 - 90
// becomes 270, 400 acts as 40 and 720 as nothing. Mirroring gives 2 x axis - compass: about 45, a
// wall at 300 comes to 90 - 300 = -210, thus 150, and the wall at 45 stays.
INSTANTIATE_TEST_SUITE_P(
    WorkedOrientations, RoomRotationFormTest,
    ::testing::Values(RotationCase{false, "90", {90, 30, 135, 180, 270}},
                      RotationCase{false, "-90", {270, 210, 315, 0, 90}},
                      RotationCase{false, "400", {40, 340, 85, 130, 220}},
                      RotationCase{false, "720", {0, 300, 45, 90, 180}},
                      // Whole degrees cut toward zero: -12.7 turns by -12.
                      RotationCase{false, "-12.7", {348, 288, 33, 78, 168}},
                      RotationCase{true, "0", {0, 60, 315, 270, 180}},
                      RotationCase{true, "45", {90, 150, 45, 0, 270}}),
    [](const ::testing::TestParamInfo<RotationCase> &info) {
        std::string name = std::string(info.param.Mirror ? "MirrorAbout" : "RotateBy") + info.param.Degrees;
        // GoogleTest takes only letters, digits and underscores in these names, so -12.7 becomes
        // RotateByM12p7. The names must also differ from each other.
        for (char &c : name)
            if (c == '-')
                c = 'M';
            else if (c == '.')
                c = 'p';
        return name;
    });

// A word in place of the number leaves the dialog open with an error in its status line, and the
// wall still faces 180.
TEST_F(RoomBulkFormsTest, ARotationThatDoesNotReadChangesNothing)
{
    AddRoom(ground, QStringLiteral("Iroda"), WallRoom());
    TRotateRoomsForm form(nullptr);
    form.RotationDegree->setText(QStringLiteral("kilencven"));
    form.OK->click();
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda")).Boundaries[0].Compass, 180);
    EXPECT_FALSE(form.Changed);
}
