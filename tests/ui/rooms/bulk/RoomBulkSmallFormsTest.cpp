// The filtration, building-reference and room-template bulk changes driven
// through their dialogs.

#include "RoomBulkFormsFixture.h"

#include "model/buildings/Building.h"
#include "model/rooms/RoomMakro.h"
#include "ui/rooms/bulk/RoomBulkForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Follows the filtration, building and template dialogs from typed or chosen values to the stored
// rooms and buildings. The helpers here add what rooms alone lack: a building is stored first,
// because a room needs its ID before it is saved, and is loaded afresh after the change, so the
// sums compared are the stored ones. Each test fills the project before making the form, then sets
// controls, clicks OK and loads the records again.
class RoomBulkSmallFormsTest : public RoomBulkFormsTest {
protected:
    qint32 AddBuilding(const QString &name)
    {
        Building b;
        project.BeginSession(QStringLiteral("add"));
        // The item is created first because its ID goes into the object before the save; NoID
        // places the building in no group.
        b.SetNameAndID(name, project.CreateItem(ItemCode::Building, NoID, name));
        b.SaveToDB(project);
        project.EndSession();
        return b.GetID();
    }
    Building LoadBuilding(const QString &name)
    {
        Building b;
        EXPECT_TRUE(project.FindItem(ItemCode::Building, NoID, name));
        // FindItem makes the building the project's current item, so the ID is read right after
        // it.
        b.SetNameAndID(name, project.CurrentItemID());
        b.LoadFromRecord(project);
        return b;
    }
};

} // namespace

// Both values are typed at once, but each room takes only the one its mode uses: Iroda 1 in mode 3
// the power, Iroda 2 in mode 0 the air change.
TEST_F(RoomBulkSmallFormsTest, FiltrationValuesReachOnlyTheRoomsOfTheirMode)
{
    AddRoom(ground, QStringLiteral("Iroda 1"), WallRoom()); // by known load
    Room byAirChange = WallRoom();
    byAirChange.Heating.Filtration.Mode = 0;
    byAirChange.Heating.Filtration.AirChangeFact = 0.5f;
    AddRoom(ground, QStringLiteral("Iroda 2"), byAirChange);
    TChangeFiltrationForm form(nullptr);
    // The mode itself is left alone, so the two rooms keep different ones.
    EXPECT_TRUE(form.DontChangeButton->isChecked());
    form.FiltPower->setText(QStringLiteral("200"));
    form.AirChangeFact->setText(QStringLiteral("0.8"));
    form.OK->click();

    ASSERT_EQ(form.result(), IDOK) << form.StatusBar->text().toStdString();
    const Room one = LoadRoom(ground, QStringLiteral("Iroda 1"));
    EXPECT_FLOAT_EQ(one.Heating.Filtration.Power, 200);
    EXPECT_FLOAT_EQ(one.Heating.Filtration.AirChangeFact, 0) << "not its mode";
    // 204 W through the wall and 200 W of filtration give 404 W, up from 354 W.
    EXPECT_FLOAT_EQ(one.Heating.Power, 0.4f * 15 * 34 + 200);
    const Room two = LoadRoom(ground, QStringLiteral("Iroda 2"));
    EXPECT_FLOAT_EQ(two.Heating.Filtration.AirChangeFact, 0.8f);
    // WallRoom's 150 stays in the record although mode 0 does not use it.
    EXPECT_FLOAT_EQ(two.Heating.Filtration.Power, 150) << "not its mode";
}

// 2.5 is a readable number and still refused; the message repeats the typed text after the id.
TEST_F(RoomBulkSmallFormsTest, AWholeNumberOfPersonsIsRequired)
{
    AddRoom(ground, QStringLiteral("Iroda 1"), WallRoom());
    TChangeFiltrationForm form(nullptr);
    form.NumOfMens->setText(QStringLiteral("2.5"));
    form.OK->click();
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("IDS_NOTWHOLENUMBER: 2.5"));
    EXPECT_EQ(form.result(), 0);
}

TEST_F(RoomBulkSmallFormsTest, MovedRoomsRecalculateTheBuildingLeftAndTheOneJoined)
{
    const qint32 a = AddBuilding(QStringLiteral("A"));
    AddBuilding(QStringLiteral("B"));
    for (const char *name : {"Iroda 1", "Iroda 2", "Iroda 3"}) {
        Room room = WallRoom();
        // Set before AddRoom, which stores the room as it is passed.
        room.BuildingRefID = a;
        AddRoom(ground, QString::fromUtf8(name), room);
    }
    TChangeBuildingReferenceForm form(nullptr);
    ASSERT_EQ(form.BuildingsList->count(), 2);
    DoubleClick(form, QStringLiteral("Iroda 1"));
    DoubleClick(form, QStringLiteral("Iroda 3"));
    form.OK->click();
    // The rooms are ticked already, yet the dialog stays open. The ticks survive this click, as
    // the second OK moves the same two rooms.
    EXPECT_EQ(form.result(), 0) << "no building chosen: nothing happens";
    form.BuildingsList->setCurrentIndex(form.BuildingsList->findText(QStringLiteral("B")));
    form.OK->click();

    EXPECT_EQ(form.result(), IDOK);
    const qint32 b = LoadBuilding(QStringLiteral("B")).GetID();
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).BuildingRefID, b);
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 2")).BuildingRefID, a);
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 3")).BuildingRefID, b);
    // Both hold the sums of the rooms they now have: two rooms and one.
    const float left = LoadBuilding(QStringLiteral("A")).HeatingPower;
    const float joined = LoadBuilding(QStringLiteral("B")).HeatingPower;
    // Without this, two buildings that were never summed would pass the next check, as 0 = 2 x 0.
    EXPECT_GT(left, 0);
    EXPECT_FLOAT_EQ(joined, 2 * left);
}

TEST_F(RoomBulkSmallFormsTest, ATemplateWithoutGainsSetsItsPartsAndHidesTheGrid)
{
    Room busy = WallRoom();
    // Gives the room an occupant to lose, so that the emptied list at the end proves something.
    busy.Occupants.emplace_back();
    AddRoom(ground, QStringLiteral("Iroda 1"), busy);
    TRoomMakro makro;
    makro.HeatingTemp = 24;
    makro.CoolingTemp = 25;
    // Only the heating temperature belongs to the template. The 25 °C for cooling is stored too,
    // but without its flag its box stays disabled.
    makro.PartFlags = TRoomMakro::HeatingTempPart;
    project.BeginSession(QStringLiteral("add"));
    makro.SetNameAndID(QStringLiteral("Iroda"), project.CreateItem(ItemCode::RoomMakro, NoID, QStringLiteral("Iroda")));
    makro.SaveToDB(project);
    project.EndSession();

    TChangeRoomByMakroForm form(nullptr);
    // The one template is not chosen by itself, and OK waits for a choice.
    EXPECT_FALSE(form.okButton->isEnabled());
    ASSERT_EQ(form.MakroList->count(), 1);
    form.MakroList->setCurrentIndex(0);
    EXPECT_TRUE(form.okButton->isEnabled());
    EXPECT_TRUE(form.HeatingTemp->isChecked());
    EXPECT_EQ(form.HeatingTemp->toolTip(), QStringLiteral("24°C"));
    EXPECT_FALSE(form.CoolingTemp->isEnabled());
    // The form is never shown, so isVisible() would be false for the grid in either case;
    // isVisibleTo() tells whether it would appear with the form.
    EXPECT_FALSE(form.InsidePowers->isVisibleTo(&form));
    form.okButton->click();

    EXPECT_EQ(form.result(), IDOK);
    const Room room = LoadRoom(ground, QStringLiteral("Iroda 1"));
    EXPECT_FLOAT_EQ(room.Heating.Temp, 24);
    // 24 °C inside and -13 °C outside are 37 degrees apart: 222 W through the wall and 150 W of
    // filtration, 372 W.
    EXPECT_FLOAT_EQ(room.Heating.Power, 0.4f * 15 * 37 + 150);
    EXPECT_TRUE(room.Occupants.empty()) << "the template's empty gain lists replace the room's";
}
