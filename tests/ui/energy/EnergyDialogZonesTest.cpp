// The energy dialogs' served part on a real building: the heating dialog
// opened on the building's view embeds the zones' area picker, whose room
// choice gives the system's area and links, and whose typed area is read by
// the dialog naming the field.

#include "../zones/ZoneDialogFixture.h"
#include "EnergyDialogsTesting.h"

#include "widgets/RadioGroup.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "model/buildings/BuildingEnergyView.h"
#include "ui/energy/HeatingEnergyForm.h"


namespace {

class EnergyDialogZonesTest : public ZoneDialogFixture {
protected:
    EnergyDialogZonesTest()
    {
        // The energy sources' and the loss tables' rows are named in the
        // base language.
        Languages().ClearLanguages();
        LoadHungarian();
        RegisterEnergySystemKinds();
        // The older rules, whose systems take a typed area.
        options.Energetic.EPBDCalculationNorm = 0;
        Program().ProgramOptions = &programOptions;
    }

    static void Type(QWidget &form, const char *name, const QString &text)
    {
        QLineEdit *edit = Named<QLineEdit>(form, name);
        edit->setText(text);
        emit edit->editingFinished();
    }
    static void Click(QWidget &form, const char *name) { Named<QAbstractButton>(form, name)->click(); }
    // A boiler typed in, with no distribution, storage or regulation losses
    // to choose, so that OK only waits for the served part.
    static void DescribeBoiler(QWidget &form)
    {
        Click(form, "CkFromUser");
        Type(form, "CkDescription", QStringLiteral("Kondenzációs gázkazán"));
        Type(form, "Ck", QStringLiteral("1.02"));
        Type(form, "qkv", QStringLiteral("0.1"));
        Named<QComboBox>(form, "EnergySourceType")->setCurrentIndex(EnergySourceListPosition(2, 0));
        Type(form, "alfak", QStringLiteral("1"));
        EXPECT_TRUE(Named<QPushButton>(form, "AddStoker")->isEnabled()) << Named<QLabel>(form, "StatusBar")->text().toStdString();
        Click(form, "AddStoker");
        // No distribution pipes, no storage, the first regulation row.
        for (const auto &[tree, row] : {std::pair{"qfvTreeView", 8}, {"qftTreeView", 4}, {"qfhTreeView", 0}}) {
            QTreeWidget *view = Named<QTreeWidget>(form, tree);
            for (QTreeWidgetItemIterator it(view); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() == row && (*it)->childCount() == 0) {
                    view->setCurrentItem(*it);
                    (*it)->setSelected(true);
                    break;
                }
        }
        Click(form, "EfszFromUser");
        Type(form, "Efsz", QStringLiteral("0.5"));
    }

    TProgramOptions programOptions;
};

TEST_F(EnergyDialogZonesTest, TheHeatingDialogServesTheRoomsChosenInItsAreaPicker)
{
    THeatingEnergyItem item(Context());
    item.SystemArea = 40;
    BuildingEnergyView view(house, &options, &project);
    view.SetZoneSource(&house);
    THeatingEnergyForm form(nullptr, view, house.GetHeatedArea(), 80, item, -1, Context());
    DescribeBoiler(form);
    ASSERT_EQ(item.Stokers.size(), 1);

    // Under the 2006 rules the area is typed; a text that does not read is
    // refused on OK with the field's name, and the dialog stays open.
    QLineEdit *area = Named<QLineEdit>(form, "SystemArea");
    EXPECT_EQ(area->text(), QStringLiteral("40.00"));
    area->setText(QStringLiteral("abc"));
    Click(form, "OKButton");
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(Named<QLabel>(form, "StatusBar")->text().startsWith(
        QStringLiteral("Épülethez tartozó rendszer alapterület: ")))
        << Named<QLabel>(form, "StatusBar")->text().toStdString();

    // The rooms mode: the bedroom of 15 m2 chosen by a double click gives the
    // system's area, and OK keeps the link.
    RadioItem(form, "AreaMode", TZoneAreaClass::LinkedRooms)->click();
    DoubleClick(form, "RoomsTree", QStringLiteral("Háló"));
    EXPECT_EQ(area->text(), QStringLiteral("15"));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted) << Named<QLabel>(form, "StatusBar")->text().toStdString();
    EXPECT_EQ(item.UseZones, TZoneAreaClass::LinkedRooms);
    EXPECT_FLOAT_EQ(item.SystemArea, 15);
    float linked = -1;
    ASSERT_TRUE(item.GetRoomLinkArea(roomIDs[3], linked));
    EXPECT_FLOAT_EQ(linked, 0) << "the whole room";
    EXPECT_FALSE(item.GetRoomLinkArea(roomIDs[0], linked));
}

} // namespace
