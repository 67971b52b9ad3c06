// The wall-floor junction value from its four choices, and the choices kept
// for the next opening of the run.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/WallFloorPsziForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

class WallFloorPsziFormTest : public FabricFormsTest {
protected:
    // The index follows the order of the radio buttons among the group's direct children, so
    // reordering them in the form changes what the tests choose.
    static void Choose(QGroupBox *group, int index)
    {
        const auto items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        ASSERT_LT(index, items.size());
        items[index]->setChecked(true);
    }
    static int Chosen(QGroupBox *group)
    {
        const auto items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                return i;
        // No button is checked; a valid index is never negative.
        return -1;
    }
};

TEST_F(WallFloorPsziFormTest, ValuesAndRememberedChoices)
{
    {
        // The inner scope destroys this form before the next one opens, so the choices can only
        // come from outside it. The first value also needs that no earlier test in the same
        // process has changed them.
        TWallFloorPsziForm form(nullptr);
        EXPECT_FLOAT_EQ(form.Value, 0.25f) << "all first items at the first opening";
        EXPECT_EQ(form.Result->text(), QStringLiteral("0.25"));
        Choose(form.WallLambdaRadioGroup, 2);
        Choose(form.WallTypeRadioGroup, 1);
        Choose(form.PlintWallTypeRadioGroup, 2);
        Choose(form.FloorTypeRadioGroup, 1);
        EXPECT_FLOAT_EQ(form.Value, 0.1f);
        EXPECT_EQ(form.Result->text(), QStringLiteral("0.1"));
        form.Cancel->click();
    }
    TWallFloorPsziForm again(nullptr);
    EXPECT_EQ(Chosen(again.WallLambdaRadioGroup), 2) << "a cancelled opening keeps its choices too";
    EXPECT_EQ(Chosen(again.WallTypeRadioGroup), 1);
    EXPECT_EQ(Chosen(again.PlintWallTypeRadioGroup), 2);
    EXPECT_EQ(Chosen(again.FloorTypeRadioGroup), 1);
    EXPECT_FLOAT_EQ(again.Value, 0.1f);
    Choose(again.WallTypeRadioGroup, 0);
    Choose(again.WallLambdaRadioGroup, 0);
    Choose(again.PlintWallTypeRadioGroup, 0);
    // The floor choice is still 1 from the first opening. The value therefore differs from the
    // 0.25 seen at the start, where all four choices were 0.
    EXPECT_FLOAT_EQ(again.Value, 0.45f);
    again.OK->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);

    // Checks single combinations through the static function, without a form. A result of 0, as in
    // the last row, is a regular value.
    const struct {
        int L, W, P, F;
        float Value;
    } table[] = {{0, 1, 1, 0, 0.20f}, {0, 1, 2, 0, 0.25f}, {1, 0, 2, 1, 0.10f}, {1, 1, 0, 0, 0.10f}, {2, 0, 2, 1, 0.05f},
                 {3, 0, 0, 0, 0.0f}};
    for (const auto &t : table)
        EXPECT_FLOAT_EQ(TWallFloorPsziForm::TableValue(t.L, t.W, t.P, t.F), t.Value) << t.L << t.W << t.P << t.F;
}

} // namespace
