// The zones' area picker driven through its named controls on a house of
// four rooms: the totals of the three modes, the double clicks on leaves and
// groups, the inverted selection, the remaining-area command.

#include "ZoneDialogFixture.h"

#include "ui/zones/SelectOnlyZonesFrame.h"
#include "ui/zones/ZoneTreePicker.h"

#include <QAction>
#include <QLocale>

namespace {

class SelectOnlyZonesFrameTest : public ZoneDialogFixture {
protected:
    QString Total(TSelectOnlyZonesFrame &frame) { return Named<QLabel>(frame, "TotalArea")->text(); }
    static QString Number(const char *text)
    {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
};

} // namespace

// The whole building shows the area of all rooms (12.344 + 10 + 6 + 15 =
// 43.344, shown rounded to 43.34) and neither tree.
TEST_F(SelectOnlyZonesFrameTest, WholeBuildingShowsAllRoomsAndNoTree)
{
    TZoneAreaClass links;
    TSelectOnlyZonesFrame frame(nullptr);
    frame.Init(&house, &project, &links);
    EXPECT_TRUE(RadioItem(frame, "AreaMode", 0)->isChecked());
    EXPECT_EQ(Total(frame), Number("43.34"));
    EXPECT_TRUE(Named<QWidget>(frame, "ZonePanel")->isHidden());
    EXPECT_TRUE(Named<QWidget>(frame, "RoomPanel")->isHidden());
    // The zone with no name is the part outside every zone.
    EXPECT_NE(Node(frame, "ZonesTree", QStringLiteral("Zonákon kívüli rész")), nullptr);
    // The rooms stand under their group path.
    QTreeWidgetItem *kitchen = Node(frame, "RoomsTree", QStringLiteral("Konyha"));
    ASSERT_NE(kitchen, nullptr);
    ASSERT_NE(kitchen->parent(), nullptr);
    EXPECT_EQ(kitchen->parent()->text(0), QStringLiteral("Földszint"));
    EXPECT_EQ(kitchen->parent()->parent()->text(0), QStringLiteral("Lakás"));
}

// Linked zones: the two rooms of "Földszint" are 12.344 + 10 = 22.344 m2,
// shown as 22.34; a partly linked leaf loses its link on a double click and
// gets a whole one on the next; changing the mode keeps the links.
TEST_F(SelectOnlyZonesFrameTest, DoubleClicksLinkZonesAndModesKeepTheLinks)
{
    TZoneAreaClass links;
    links.UseZones = TZoneAreaClass::LinkedZones;
    links.SetZoneLink(buildingID, QStringLiteral("Emelet"), true, 5);
    TSelectOnlyZonesFrame frame(nullptr);
    frame.Init(&house, &project, &links);
    EXPECT_FALSE(Named<QWidget>(frame, "ZonePanel")->isHidden());
    EXPECT_EQ(StateOf(frame, "ZonesTree", QStringLiteral("Emelet")), Qt::PartiallyChecked);
    EXPECT_EQ(Total(frame), Number("5"));

    DoubleClick(frame, "ZonesTree", QStringLiteral("Emelet"));
    float area = 0;
    EXPECT_FALSE(links.GetZoneLinkArea(buildingID, QStringLiteral("Emelet"), area));
    EXPECT_EQ(StateOf(frame, "ZonesTree", QStringLiteral("Emelet")), Qt::Unchecked);
    DoubleClick(frame, "ZonesTree", QStringLiteral("Emelet"));
    ASSERT_TRUE(links.GetZoneLinkArea(buildingID, QStringLiteral("Emelet"), area));
    EXPECT_EQ(area, 0);
    EXPECT_EQ(StateOf(frame, "ZonesTree", QStringLiteral("Emelet")), Qt::Checked);
    DoubleClick(frame, "ZonesTree", QStringLiteral("Emelet"));

    DoubleClick(frame, "ZonesTree", QStringLiteral("Földszint"));
    EXPECT_EQ(Total(frame), Number("22.34"));
    // The information of the zone clicked.
    EXPECT_EQ(Named<QLabel>(frame, "ZoneArea")->text(), Number("22.34"));
    EXPECT_EQ(Named<QLabel>(frame, "ZoneVolume")->text(), Number("55.86"));

    // The rooms' mode has no room links yet; the zone links stay for later.
    RadioItem(frame, "AreaMode", 2)->click();
    EXPECT_EQ(links.UseZones, TZoneAreaClass::LinkedRooms);
    EXPECT_EQ(Total(frame), Number("0"));
    EXPECT_FALSE(Named<QWidget>(frame, "RoomPanel")->isHidden());
    RadioItem(frame, "AreaMode", 1)->click();
    EXPECT_EQ(Total(frame), Number("22.34"));
    EXPECT_TRUE(links.GetZoneLinkArea(buildingID, QStringLiteral("Földszint"), area));
}

// A group without Shift changes nothing; with Shift all its rooms follow
// the state its first room takes; the group's state follows its rooms.
TEST_F(SelectOnlyZonesFrameTest, AGroupTogglesItsRoomsOnlyUnderShift)
{
    TZoneAreaClass links;
    links.UseZones = TZoneAreaClass::LinkedRooms;
    TSelectOnlyZonesFrame frame(nullptr);
    frame.Init(&house, &project, &links);
    DoubleClick(frame, "RoomsTree", QStringLiteral("Lakás"));
    EXPECT_TRUE(links.Rooms.isEmpty());
    EXPECT_EQ(StateOf(frame, "RoomsTree", QStringLiteral("Nappali")), Qt::Unchecked);

    frame.Picker().ShiftDown = true;
    DoubleClick(frame, "RoomsTree", QStringLiteral("Lakás"));
    frame.Picker().ShiftDown = false;
    EXPECT_EQ(links.Rooms.size(), 2);
    EXPECT_EQ(StateOf(frame, "RoomsTree", QStringLiteral("Konyha")), Qt::Checked);
    EXPECT_EQ(StateOf(frame, "RoomsTree", QStringLiteral("Lakás")), Qt::Checked);
    EXPECT_EQ(Total(frame), Number("22.34"));

    DoubleClick(frame, "RoomsTree", QStringLiteral("Konyha"));
    EXPECT_EQ(StateOf(frame, "RoomsTree", QStringLiteral("Lakás")), Qt::PartiallyChecked);
    EXPECT_EQ(Total(frame), Number("12.34"));
}

// Inverting: nothing at all in the whole building's mode; in the rooms' mode
// linked and unlinked rooms swap and a partly linked one keeps its area.
TEST_F(SelectOnlyZonesFrameTest, InvertingTheSelection)
{
    TZoneAreaClass links;
    TSelectOnlyZonesFrame frame(nullptr);
    int notified = 0;
    frame.Init(&house, &project, &links, [&](quint32 data) { notified += int(data); }, 1);
    const int before = notified;
    frame.findChild<QAction *>(QStringLiteral("ReverseSelectionItem"))->trigger();
    EXPECT_EQ(notified, before) << "no recalculation in the whole building's mode";
    EXPECT_TRUE(links.Rooms.isEmpty());

    links.UseZones = TZoneAreaClass::LinkedRooms;
    links.SetRoomLink(roomIDs[0], true, 0);
    links.SetRoomLink(roomIDs[3], true, 4);
    frame.Init(&house, &project, &links, [&](quint32 data) { notified += int(data); }, 1);
    frame.findChild<QAction *>(QStringLiteral("ReverseSelectionItem"))->trigger();
    float area = 0;
    EXPECT_FALSE(links.GetRoomLinkArea(roomIDs[0], area));
    EXPECT_TRUE(links.GetRoomLinkArea(roomIDs[1], area));
    EXPECT_TRUE(links.GetRoomLinkArea(roomIDs[2], area));
    ASSERT_TRUE(links.GetRoomLinkArea(roomIDs[3], area));
    EXPECT_EQ(area, 4);
    EXPECT_EQ(Total(frame), Number("20")); // 10 + 6 + 4
}

// The remaining area among the heat-balance zones: hidden with no other
// zone, shown when another covers some rooms, and it then links the others'
// rest whole; hidden again when the others cover every room.
TEST_F(SelectOnlyZonesFrameTest, RemainingAreaOfTheOtherHeatBalanceZones)
{
    TTermicZone edited(TTermicZone::HeatBalanceZone);
    {
        TSelectOnlyZonesFrame frame(nullptr);
        frame.Init(&house, &project, &edited);
        frame.PrepareRemainingArea(0, 2); // the house's own zone is the one edited
        EXPECT_TRUE(Named<QPushButton>(frame, "RemaindedAreaButton")->isHidden());
    }
    // The house's zone takes the kitchen and the bedroom.
    TTermicZone *other = ThermicZoneAt(house, 2);
    ASSERT_NE(other, nullptr);
    other->UseZones = TZoneAreaClass::LinkedRooms;
    other->SetRoomLink(roomIDs[1], true, 0);
    other->SetRoomLink(roomIDs[3], true, 0);
    TSelectOnlyZonesFrame frame(nullptr);
    frame.Init(&house, &project, &edited);
    frame.PrepareRemainingArea(0);
    ASSERT_FALSE(Named<QPushButton>(frame, "RemaindedAreaButton")->isHidden());
    Named<QPushButton>(frame, "RemaindedAreaButton")->click();
    EXPECT_EQ(edited.UseZones, TZoneAreaClass::LinkedRooms);
    EXPECT_TRUE(RadioItem(frame, "AreaMode", 2)->isChecked());
    float area = 0;
    EXPECT_TRUE(edited.GetRoomLinkArea(roomIDs[0], area));
    EXPECT_FALSE(edited.GetRoomLinkArea(roomIDs[1], area));
    EXPECT_TRUE(edited.GetRoomLinkArea(roomIDs[2], area));
    EXPECT_FALSE(edited.GetRoomLinkArea(roomIDs[3], area));
    EXPECT_EQ(Total(frame), Number("18.34"));

    other->UseZones = TZoneAreaClass::WholeBuilding;
    TSelectOnlyZonesFrame all(nullptr);
    all.Init(&house, &project, &edited);
    all.PrepareRemainingArea(0);
    EXPECT_TRUE(Named<QPushButton>(all, "RemaindedAreaButton")->isHidden()) << "the others take every room";
}
