// The energy systems' area picker on the fixture's house,
// driven through its named controls: the area modes of both rule sets, the
// partial coverage of a zone and a room, the double clicks and the
// inverted selection, and the remaining area the other systems of the kind
// leave.

#include "ZoneDialogFixture.h"

#include "widgets/RadioGroup.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "model/buildings/BuildingSystem.h"
#include "ui/zones/SelectZonesFrame.h"

namespace {

class SelectZonesFrameTest : public ZoneDialogFixture {
protected:
    SelectZonesFrameTest()
    {
        RegisterEnergySystemKinds();
        item = CreateEnergyItem(BuildingSystemKind::Heating, Context());
    }
    // A heating system of the house linking these rooms (area 0: whole).
    void AddOtherHeating(const QList<std::pair<qint32, float>> &rooms)
    {
        std::unique_ptr<TEnergyItem> other = CreateEnergyItem(BuildingSystemKind::Heating, Context());
        other->Name = QStringLiteral("Másik");
        other->UseZones = TZoneAreaClass::LinkedRooms;
        for (const auto &[id, area] : rooms)
            other->SetRoomLink(id, true, area);
        house.InsertSystem(EnergyBuildingSystem(std::move(other), Context()), 0);
    }
    void Open(qint16 calcMode, float restArea = 7.5f)
    {
        frame = std::make_unique<TSelectZonesFrame>(nullptr);
        frame->Init(&house, &project, item.get(), restArea, true, calcMode, [this](quint32 data) {
            ++changes;
            lastData = data;
        }, 42);
        frame->FillTrees(-1);
    }
    void Mode(int mode) { RadioItem(*frame, "AreaMode", mode)->click(); }
    QString SystemArea() { return Named<QLineEdit>(*frame, "SystemArea")->text(); }

    std::unique_ptr<TEnergyItem> item;
    std::unique_ptr<TSelectZonesFrame> frame;
    int changes = 0;
    quint32 lastData = 0;
};

} // namespace

// Under the 2006 rules the area is typed in mode 0, the button carries the
// remaining area and puts it in; the other modes write the chosen area.
TEST_F(SelectZonesFrameTest, TheOlderRulesTypeTheAreaAndOfferTheRest)
{
    item->SystemArea = 30;
    item->TotalArea = 40;
    Open(0);
    EXPECT_EQ(SystemArea(), QStringLiteral("30.00"));
    EXPECT_EQ(Named<QLineEdit>(*frame, "TotalArea")->text(), QStringLiteral("40.00"));
    EXPECT_EQ(RadioItem(*frame, "AreaMode", 0)->text(), QStringLiteral("Közvetlen értékmegadással"));
    QLineEdit *area = Named<QLineEdit>(*frame, "SystemArea");
    EXPECT_FALSE(area->isReadOnly());
    QPushButton *rest = Named<QPushButton>(*frame, "RestSurfaceButton");
    EXPECT_EQ(rest->text(), QStringLiteral("A=7.50 m²"));
    EXPECT_TRUE(rest->isEnabled());
    EXPECT_EQ(changes, 0) << "Init does not recalculate";
    rest->click();
    EXPECT_EQ(SystemArea(), QStringLiteral("7.50"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lastData, 42u);
    EXPECT_FLOAT_EQ(item->SystemArea, 30) << "mode 0 leaves the area to the dialog";

    // The zones Nappali and Konyha (12.344 + 10 m2) give 22.34.
    Mode(1);
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_FALSE(rest->isEnabled());
    EXPECT_FALSE(Named<QWidget>(*frame, "ZonePanel")->isHidden());
    EXPECT_TRUE(Named<QWidget>(*frame, "RoomPanel")->isHidden());
    DoubleClick(*frame, "ZonesTree", QStringLiteral("Földszint"));
    EXPECT_EQ(item->UseZones, TZoneAreaClass::LinkedZones);
    EXPECT_FLOAT_EQ(item->SystemArea, 22.34f);
    EXPECT_EQ(SystemArea(), QStringLiteral("22.34"));
    // The rule set changes: the first mode is reworded, the button's caption
    // stays.
    frame->SetAreaMode(1);
    EXPECT_EQ(RadioItem(*frame, "AreaMode", 0)->text(), QStringLiteral("A teljes épületrész"));
    EXPECT_EQ(rest->text(), QStringLiteral("A=7.50 m²"));
    Mode(0);
    EXPECT_TRUE(area->isReadOnly()) << "under the 2023 rules the area is never typed";
}

// A linked zone covered partly: the check box and the area field set the
// link's area and the leaf's state; a negative area is refused silently.
TEST_F(SelectZonesFrameTest, APartlyCoveredZoneAndRoom)
{
    Open(1);
    Mode(1);
    QTreeWidget *zones = Named<QTreeWidget>(*frame, "ZonesTree");
    QCheckBox *part = Named<QCheckBox>(*frame, "ZoneOnlyPart");
    zones->setCurrentItem(Node(*frame, "ZonesTree", QStringLiteral("Földszint")));
    EXPECT_TRUE(part->isHidden()) << "not linked: nothing to cover partly";
    DoubleClick(*frame, "ZonesTree", QStringLiteral("Földszint"));
    EXPECT_FALSE(part->isHidden());
    EXPECT_FALSE(part->isChecked());
    EXPECT_TRUE(Named<QWidget>(*frame, "ZoneOnlyPartPanel")->isHidden());
    part->click();
    EXPECT_FALSE(Named<QWidget>(*frame, "ZoneOnlyPartPanel")->isHidden());
    QLineEdit *partArea = Named<QLineEdit>(*frame, "PartArea");
    partArea->setText(QStringLiteral("15"));
    emit partArea->editingFinished();
    float area = 0;
    ASSERT_TRUE(item->GetZoneLinkArea(buildingID, QStringLiteral("Földszint"), area));
    EXPECT_FLOAT_EQ(area, 15);
    EXPECT_EQ(StateOf(*frame, "ZonesTree", QStringLiteral("Földszint")), Qt::PartiallyChecked);
    EXPECT_FLOAT_EQ(item->SystemArea, 15);
    partArea->setText(QStringLiteral("-3"));
    emit partArea->editingFinished();
    ASSERT_TRUE(item->GetZoneLinkArea(buildingID, QStringLiteral("Földszint"), area));
    EXPECT_FLOAT_EQ(area, 15) << "a negative area leaves the link";
    EXPECT_TRUE(prompts.Messages.isEmpty());
    part->click(); // unchecked: the whole zone again
    ASSERT_TRUE(item->GetZoneLinkArea(buildingID, QStringLiteral("Földszint"), area));
    EXPECT_FLOAT_EQ(area, 0);
    EXPECT_EQ(StateOf(*frame, "ZonesTree", QStringLiteral("Földszint")), Qt::Checked);
    EXPECT_FLOAT_EQ(item->SystemArea, 22.34f);

    // The same for a room; a double click on the partly linked room removes
    // its link, a second links it whole.
    Mode(2);
    DoubleClick(*frame, "RoomsTree", QStringLiteral("Háló"));
    QCheckBox *roomPart = Named<QCheckBox>(*frame, "RoomOnlyPart");
    EXPECT_FALSE(roomPart->isHidden());
    roomPart->click();
    QLineEdit *roomArea = Named<QLineEdit>(*frame, "RoomPartArea");
    roomArea->setText(QStringLiteral("5"));
    emit roomArea->editingFinished();
    ASSERT_TRUE(item->GetRoomLinkArea(roomIDs[3], area));
    EXPECT_FLOAT_EQ(area, 5);
    EXPECT_EQ(StateOf(*frame, "RoomsTree", QStringLiteral("Háló")), Qt::PartiallyChecked);
    DoubleClick(*frame, "RoomsTree", QStringLiteral("Háló"));
    EXPECT_FALSE(item->GetRoomLinkArea(roomIDs[3], area));
    DoubleClick(*frame, "RoomsTree", QStringLiteral("Háló"));
    ASSERT_TRUE(item->GetRoomLinkArea(roomIDs[3], area));
    EXPECT_FLOAT_EQ(area, 0);
    EXPECT_FLOAT_EQ(item->SystemArea, 15);
}

// Inverting in mode 0 changes nothing; in mode 1 a partly linked leaf
// keeps its state and area.
TEST_F(SelectZonesFrameTest, InvertingKeepsThePartialLinks)
{
    item->UseZones = TZoneAreaClass::LinkedZones;
    item->SetZoneLink(buildingID, QStringLiteral("Földszint"), true, 8);
    Open(1);
    const int before = changes;
    QAction *invert = frame->findChild<QAction *>(QStringLiteral("ReverseSelectionItem"));
    ASSERT_NE(invert, nullptr);
    Mode(0);
    const int afterMode = changes;
    invert->trigger();
    EXPECT_EQ(changes, afterMode) << "mode 0: no recalculation";
    EXPECT_GT(afterMode, before);
    Mode(1);
    invert->trigger();
    float area = 0;
    ASSERT_TRUE(item->GetZoneLinkArea(buildingID, QStringLiteral("Földszint"), area));
    EXPECT_FLOAT_EQ(area, 8);
    EXPECT_EQ(StateOf(*frame, "ZonesTree", QStringLiteral("Földszint")), Qt::PartiallyChecked);
    EXPECT_EQ(StateOf(*frame, "ZonesTree", QStringLiteral("Emelet")), Qt::Checked);
}

// Under the 2023 rules the button links every room the other heating
// systems do not serve fully, each with what they leave of it; with no
// other system it is shown, when the others serve every room whole it is
// hidden.
TEST_F(SelectZonesFrameTest, TheRemainingRoomsOfTheOtherSystems)
{
    Open(1);
    EXPECT_FALSE(Named<QPushButton>(*frame, "RestSurfaceButton")->isHidden()) << "no other system";

    AddOtherHeating({{roomIDs[0], 0}, {roomIDs[1], 0}, {roomIDs[2], 0}, {roomIDs[3], 0}});
    Open(1);
    EXPECT_TRUE(Named<QPushButton>(*frame, "RestSurfaceButton")->isHidden()) << "every room served whole";

    house.ClearSystems(0);
    // Nappali whole, Háló 10 of its 15 m2.
    AddOtherHeating({{roomIDs[0], 0}, {roomIDs[3], 10}});
    Open(1);
    QPushButton *rest = Named<QPushButton>(*frame, "RestSurfaceButton");
    ASSERT_FALSE(rest->isHidden());
    EXPECT_EQ(frame->OtherRooms.size(), 2);
    rest->click();
    EXPECT_EQ(RadioGroupIndex(Named<QGroupBox>(*frame, "AreaMode")), TZoneAreaClass::LinkedRooms);
    EXPECT_EQ(item->UseZones, TZoneAreaClass::LinkedRooms);
    float area = -1;
    EXPECT_FALSE(item->GetRoomLinkArea(roomIDs[0], area)) << "Nappali is served whole";
    ASSERT_TRUE(item->GetRoomLinkArea(roomIDs[1], area));
    EXPECT_FLOAT_EQ(area, 0) << "Konyha whole";
    ASSERT_TRUE(item->GetRoomLinkArea(roomIDs[2], area));
    EXPECT_FLOAT_EQ(area, 0);
    ASSERT_TRUE(item->GetRoomLinkArea(roomIDs[3], area));
    EXPECT_FLOAT_EQ(area, 5) << "what the other leaves of Háló";
    EXPECT_FLOAT_EQ(item->SystemArea, 21);
    EXPECT_EQ(StateOf(*frame, "RoomsTree", QStringLiteral("Háló")), Qt::PartiallyChecked);
    EXPECT_EQ(StateOf(*frame, "RoomsTree", QStringLiteral("Nappali")), Qt::Unchecked);
}

// The edited system's own position is skipped among the others.
TEST_F(SelectZonesFrameTest, TheEditedSystemIsNotAmongTheOthers)
{
    AddOtherHeating({{roomIDs[0], 0}, {roomIDs[1], 0}, {roomIDs[2], 0}, {roomIDs[3], 0}});
    frame = std::make_unique<TSelectZonesFrame>(nullptr);
    frame->Init(&house, &project, item.get(), 0, true, 1, [](quint32) {});
    frame->FillTrees(0);
    EXPECT_TRUE(frame->OtherRooms.isEmpty());
    EXPECT_FALSE(Named<QPushButton>(*frame, "RestSurfaceButton")->isHidden());
}
