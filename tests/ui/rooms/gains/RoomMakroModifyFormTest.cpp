// The room template dialog in its two modes.

#include "core/ProgramState.h"
#include "model/rooms/RoomMakro.h"
#include "support/TestSupport.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/rooms/gains/RoomMakroModifyForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// These tests build a TRoomMakro, open TRoomMakroModifyForm over it and work its widgets directly,
// without showing the dialog. The second constructor argument picks the mode: true edits and
// stores the template, false applies it to the room whose Area the makro carries. The form is
// bound to the caller's makro, so a test checks the outcome by reading that same object after a
// button press. Several tests open a second form over one makro, and what the first form stored is
// then the input of the next.
class RoomMakroModifyFormTest : public ::testing::Test {
protected:
    static void Press(QDialog &form, const char *name)
    {
        // The button is found by its object name, so renaming one in the form makes findChild
        // return null here.
        form.findChild<QPushButton *>(QLatin1String(name))->click();
    }
    static ManPowerMakro People(float specific, bool fixed)
    {
        // NumOfMans keeps its default, which the cancel test relies on being 0. The Working
        // pattern is there to be recognised again after an apply.
        ManPowerMakro gain;
        gain.SpecificValue = specific;
        gain.SetFixed(fixed);
        gain.Working = 0xff00;
        return gain;
    }

    ScopedProgramState state;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(RoomMakroModifyFormTest, TemplateWithoutGainsShowsThePanelInsteadOfTheGrid)
{
    TRoomMakro makro;
    makro.Area = 20;
    TRoomMakroModifyForm form(nullptr, true, makro);
    // isHidden reports an explicit hide. isVisible would be false for all children here, because
    // the form itself is not shown.
    EXPECT_TRUE(form.InsidePowers->isHidden());
    EXPECT_FALSE(form.Panel2->isHidden());
    EXPECT_EQ(form.Panel2->text(), QStringLiteral("Nincsenek belső hőterhelések"));
    EXPECT_FALSE(form.ModeChangeLabel->isHidden());
    TRoomMakroModifyForm apply(nullptr, false, makro);
    EXPECT_TRUE(apply.ModeChangeLabel->isHidden());
}

TEST_F(RoomMakroModifyFormTest, ApplyModeOffersOnlyThePartsTheTemplateHolds)
{
    TRoomMakro makro;
    makro.Area = 20;
    makro.CoolingTemp = 26;
    makro.HeatingTemp = 20;
    makro.PartFlags = TRoomMakro::CoolingTempPart;
    TRoomMakroModifyForm form(nullptr, false, makro);
    EXPECT_FALSE(form.HeatingTemp->isEnabled());
    EXPECT_FALSE(form.HeatingTemp->isChecked());
    // HeatingTemp holds 20, yet there is no tooltip: the missing part flag decides, not the value.
    EXPECT_TRUE(form.HeatingTemp->toolTip().isEmpty());
    EXPECT_FALSE(form.Filtration->isEnabled());
    EXPECT_FALSE(form.Filtration->isChecked());
    EXPECT_TRUE(form.Filtration->toolTip().isEmpty());
    EXPECT_TRUE(form.FiltrationSpecificValue->isHidden());
    EXPECT_TRUE(form.CoolingTemp->isEnabled());
    EXPECT_TRUE(form.CoolingTemp->isChecked());
    EXPECT_EQ(form.CoolingTemp->toolTip(), QStringLiteral("26°C"));

    form.CoolingTemp->setChecked(false); // unticking clears its bit
    Press(form, "OKButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(makro.PartFlags, 0);
}

TEST_F(RoomMakroModifyFormTest, FiltrationPerPersonIsStoredPerAreaAndAppliedAsWholePersons)
{
    // 20 persons on 40 m² are 20 / 40 = 0.5 per m², the figure expected in the field and later in
    // SpecificValue.
    TRoomMakro makro;
    makro.Area = 40;
    makro.FiltrationMode = 1;
    makro.NumOfMens = 20;
    {
        TRoomMakroModifyForm store(nullptr, true, makro);
        EXPECT_TRUE(store.HeatingTemp->isChecked() && store.CoolingTemp->isChecked() && store.Filtration->isChecked());
        EXPECT_EQ(store.FiltrationSpecificValue->text(), QStringLiteral("0.5"));
        EXPECT_TRUE(store.FiltrationDim->text().endsWith(QStringLiteral("/m²")));
        // Unticking one part before OK shows that PartFlags is rebuilt from the ticks: heating
        // drops out, the other two stay.
        store.HeatingTemp->setChecked(false);
        Press(store, "OKButton");
        ASSERT_EQ(store.result(), QDialog::Accepted);
    }
    EXPECT_FLOAT_EQ(makro.SpecificValue, 0.5f);
    EXPECT_EQ(makro.PartFlags, TRoomMakro::CoolingTempPart | TRoomMakro::FiltrationPart);

    // NumOfMens is still 20 at this point, so a field reading 18 must come from 0.5 * 35 = 17.5
    // rounded up, not from the old count.
    makro.Area = 35; // 17.5 persons
    TRoomMakroModifyForm apply(nullptr, false, makro);
    EXPECT_EQ(apply.FiltrationSpecificValue->text(), QStringLiteral("18"));
    // A count beyond the 16-bit field is refused and the dialog stays.
    apply.FiltrationSpecificValue->setText(QStringLiteral("40000"));
    Press(apply, "OKButton");
    // result() is also not Accepted while the dialog is open. That it remains usable is shown by
    // the second OK below, and the unchanged 20 shows that the check comes before the write.
    EXPECT_NE(apply.result(), QDialog::Accepted);
    EXPECT_EQ(makro.NumOfMens, 20);
    apply.FiltrationSpecificValue->setText(QStringLiteral("17"));
    Press(apply, "OKButton");
    EXPECT_EQ(apply.result(), QDialog::Accepted);
    EXPECT_EQ(makro.NumOfMens, 17);
}

TEST_F(RoomMakroModifyFormTest, DoubleClickOnTheUnitSwitchesFixOnlyWhenStoring)
{
    TRoomMakro makro;
    makro.Area = 10;
    makro.Occupants.push_back(People(0.12f, false));
    {
        TRoomMakroModifyForm apply(nullptr, false, makro);
        ASSERT_EQ(apply.InsidePowers->rowCount(), 1);
        // Column 2 is the unit cell. In apply mode a double click there must leave the gain as it
        // is.
        apply.InsidePowersDoubleClick(0, 2);
        EXPECT_FALSE(makro.Occupants[0].IsFixed());
    }
    TRoomMakroModifyForm store(nullptr, true, makro);
    store.InsidePowersDoubleClick(0, 3);
    EXPECT_FALSE(makro.Occupants[0].IsFixed());
    // The switch reaches the makro at once, with no OK pressed, and a second double click turns it
    // back.
    store.InsidePowersDoubleClick(0, 2);
    EXPECT_TRUE(makro.Occupants[0].IsFixed());
    store.InsidePowersDoubleClick(0, 2);
    EXPECT_FALSE(makro.Occupants[0].IsFixed());
}

TEST_F(RoomMakroModifyFormTest, AppliedTemplateGivesWholePersonsForTheRoom)
{
    // Fixed 2.5 persons give 3 in any room; 0.12 per m2 on 10 m2 give 1.
    TRoomMakro makro;
    makro.Area = 10;
    makro.Occupants.push_back(People(2.5f, true));
    makro.Occupants.push_back(People(0.12f, false));
    TRoomMakroModifyForm apply(nullptr, false, makro);
    ASSERT_EQ(apply.InsidePowers->rowCount(), 2);
    EXPECT_EQ(apply.InsidePowers->item(0, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(apply.InsidePowers->item(1, 3)->text(), QStringLiteral("1"));
    EXPECT_FALSE(apply.InsidePowers->item(0, 2)->flags() & Qt::ItemIsEditable);

    apply.InsidePowers->item(1, 3)->setText(QStringLiteral("40000"));
    Press(apply, "OKButton");
    EXPECT_NE(apply.result(), QDialog::Accepted) << "a person count beyond 16 bits";
    apply.InsidePowers->item(1, 3)->setText(QStringLiteral("2"));
    Press(apply, "OKButton");
    ASSERT_EQ(apply.result(), QDialog::Accepted);
    // Row 0 was not edited, so the count of 3 calculated at opening is what OK stores.
    EXPECT_EQ(makro.Occupants[0].NumOfMans, 3);
    EXPECT_EQ(makro.Occupants[1].NumOfMans, 2);
    EXPECT_EQ(makro.Occupants[1].Working, 0xff00u);
}

TEST_F(RoomMakroModifyFormTest, CancelLeavesTheTemplateAlone)
{
    TRoomMakro makro;
    makro.Area = 10;
    makro.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::FiltrationPart;
    makro.FiltrationMode = 3;
    makro.SpecificValue = 5;
    // SpecificValue 5 times Area 10 is also 50, so the two stored figures agree.
    makro.Power = 50;
    makro.Occupants.push_back(People(2.5f, true));
    TRoomMakroModifyForm apply(nullptr, false, makro);
    EXPECT_EQ(apply.FiltrationSpecificValue->text(), QStringLiteral("50"));
    // One edit of each sort, a tick, a text field and a grid cell, has to stay in the widgets
    // until OK.
    apply.HeatingTemp->setChecked(false);
    apply.FiltrationSpecificValue->setText(QStringLiteral("80"));
    apply.InsidePowers->item(0, 3)->setText(QStringLiteral("9"));
    Press(apply, "CancelButton");
    EXPECT_EQ(apply.result(), QDialog::Rejected);
    EXPECT_EQ(makro.PartFlags, TRoomMakro::HeatingTempPart | TRoomMakro::FiltrationPart);
    EXPECT_FLOAT_EQ(makro.Power, 50);
    // The grid calculated a count when it was filled, but the makro still has 0: opening the
    // dialog writes no counts.
    EXPECT_EQ(makro.Occupants[0].NumOfMans, 0);
}

TEST_F(RoomMakroModifyFormTest, InstalledHookRunsTheDialog)
{
    InstallRoomMakroDialog();
    TRoomMakro makro;
    makro.Area = 10;
    makro.PartFlags = TRoomMakro::CoolingTempPart;
    bool seen = false;
    // The runner stands in for the modal loop. It must press OK itself before returning, because
    // its return value is built from the dialog's result.
    ScopedModalRunner runner([&seen](QDialog &dialog) {
        seen = dialog.objectName() == QStringLiteral("TRoomMakroModifyForm");
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    EXPECT_TRUE(makro.ModifyForApply(nullptr));
    EXPECT_TRUE(seen);
    // The hook is program-wide, so it is taken out again to keep later tests from opening this
    // dialog.
    RoomMakroDialogHooks().Modify = nullptr;
}
