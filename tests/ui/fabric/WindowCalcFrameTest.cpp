// The window calculation frame on a window structure: the modes, the owner's
// edits kept in step, the composite list without any area (Uw 0 with a
// message, never the spacers' sum taken as U), the list's buttons, the signs
// of the spacer's psi and the picker texts taken apart from the right.

#include "StructureFormsTestSupport.h"

#include "ui/fabric/WindowCalcFrame.h"

#include "core/FloatFormat.h"

#include "widgets/listview/ListHeader.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

class WindowCalcFrameTest : public StructureFormsTest {
protected:
    WindowCalcFrameTest()
    {
        Window.simple = 1;
        Window.Type.Set(10);
        Window.x = 1.23f;
        Window.y = 1.48f;
        Window.k = 2.5f;
        Frame.Setup(&Window, &Status, &U, &G, &Ratio, &GMode);
    }
    static void Leave(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    Panel Window;
    QLabel Status;
    QLineEdit U;
    QLineEdit G;
    QLineEdit Ratio;
    QRadioButton GMode;
    TWindowCalcFrame Frame;
};

TEST_F(WindowCalcFrameTest, FrameAndGlazingMode)
{
    EXPECT_EQ(Frame.CalcMode->currentIndex(), 0);
    EXPECT_FALSE(U.isReadOnly());
    Frame.CalcMode->setCurrentIndex(1);
    EXPECT_EQ(Window.WindowCalc.CalculatedWindow, WindowCalcClass::FrameAndGlazing);
    EXPECT_TRUE(U.isReadOnly()) << "the calculation gives U";
    // Empty edits read as 0: no frame, Uw 0, all glazing.
    EXPECT_FLOAT_EQ(Window.WindowCalc.Uw, 0);
    EXPECT_EQ(Ratio.text(), QStringLiteral("100"));

    Frame.GlassName->setText(QStringLiteral("Hőszigetelő üveg"));
    Leave(Frame.Ug, QStringLiteral("1,1"));
    Leave(Frame.g2, QStringLiteral("0,6"));
    Leave(Frame.Uf[0], QStringLiteral("1,3"));
    Leave(Frame.FrameWidth[0], QStringLiteral("100"));
    Leave(Frame.DeviderPszi, QStringLiteral("-0,02"));
    EXPECT_FLOAT_EQ(Window.WindowCalc.Pszi, -0.02f) << "psi of mode 1 without a sign check";
    const WindowCalcClass &r = Window.WindowCalc;
    EXPECT_GT(r.Uw, 1.0f);
    EXPECT_EQ(U.text(), Frame.Uw->text());
    EXPECT_EQ(Ratio.text(), Frame.GlassRatio2->text());
    EXPECT_EQ(G.text(), Frame.g2->text()) << "mode 1 takes g of the glazing";
    EXPECT_TRUE(GMode.isChecked());
    EXPECT_TRUE(Status.text().isEmpty());

    // The other sides show only with different frames; their values stay.
    Frame.show();
    EXPECT_FALSE(Frame.Uf[1]->isVisible());
    Frame.DifferentFrames->click();
    EXPECT_TRUE(Frame.Uf[1]->isVisible());
    Frame.DifferentFrames->click();
    EXPECT_FALSE(Frame.Uf[1]->isVisible());

    // Back to no calculation: U editable again, the results stay.
    const float uw = r.Uw;
    Frame.CalcMode->setCurrentIndex(0);
    EXPECT_FALSE(U.isReadOnly());
    EXPECT_FLOAT_EQ(r.Uw, uw);
}

// The composite list with spacers only has no window area: Uw is 0 and the
// status says why; the spacers' sum of psi x L never stands for U.
TEST_F(WindowCalcFrameTest, SpacersWithoutAreaGiveNoU)
{
    Frame.CalcMode->setCurrentIndex(2);
    Frame.DeviderName2->setText(QStringLiteral("Távtartó"));
    Frame.DeviderLength->setText(QStringLiteral("5"));
    Frame.DeviderPszi2->setText(QStringLiteral("0,06"));
    Frame.AddDeviderButton->click();
    ASSERT_EQ(Window.WindowCalc.Areas.size(), 1u);
    EXPECT_TRUE(Window.WindowCalc.MissingArea);
    EXPECT_FLOAT_EQ(Window.WindowCalc.Uw, 0);
    EXPECT_EQ(U.text(), UValueText(0));
    EXPECT_EQ(Status.text(), QStringLiteral("[nincs felület]"));

    // A glazing area: a U value again and the message goes.
    Frame.GlassAreaName->setText(QStringLiteral("Üveg"));
    Frame.GlassArea->setText(QStringLiteral("1,5"));
    Frame.GlassAreaU->setText(QStringLiteral("1,1"));
    Frame.GlassAreag->setText(QStringLiteral("0,6"));
    Frame.AddGlassAreaButton->click();
    EXPECT_FALSE(Window.WindowCalc.MissingArea);
    EXPECT_NEAR(Window.WindowCalc.Uw, (1.5 * 1.1 + 5 * 0.06) / 1.5, 1e-4);
    EXPECT_TRUE(Status.text().isEmpty());
    EXPECT_EQ(Frame.AreaItems->topLevelItemCount(), 2);

    // A negative psi of a list entry is refused.
    Frame.DeviderPszi2->setText(QStringLiteral("-0,01"));
    Frame.AddDeviderButton->click();
    EXPECT_EQ(Window.WindowCalc.Areas.size(), 2u);
    EXPECT_FALSE(Status.text().isEmpty());
}

TEST_F(WindowCalcFrameTest, AreaListButtons)
{
    WindowCalcClass &r = Window.WindowCalc;
    r.CalculatedWindow = WindowCalcClass::Composite;
    r.Areas = {WindowAreaClass(WindowAreaClass::Glazing, QStringLiteral("Üveg"), 1.1f, 1.5f, 0.6f),
               WindowAreaClass(WindowAreaClass::Frame, QStringLiteral("Keret"), 1.3f, 0.3f, 0),
               WindowAreaClass(WindowAreaClass::Spacer, QStringLiteral("Távtartó"), 0.06f, 5, 0)};
    Frame.ShowValues();
    ASSERT_EQ(Frame.AreaItems->topLevelItemCount(), 3);
    EXPECT_FALSE(Frame.DeleteButton->isEnabled());
    Frame.SelectArea(2);
    EXPECT_FALSE(Frame.DownButton->isEnabled());
    EXPECT_TRUE(Frame.UpButton->isEnabled());
    Frame.UpButton->click();
    EXPECT_EQ(r.Areas[1].Name, QStringLiteral("Távtartó"));
    EXPECT_EQ(Frame.SelectedArea(), 1);

    // Double-click fills the entry's edits.
    Frame.SelectArea(0);
    Frame.AreaItemsDblClick();
    EXPECT_EQ(Frame.GlassAreaName->text(), QStringLiteral("Üveg"));
    EXPECT_EQ(Frame.GlassArea->text(), FabricNumberText(1.5f, 4));

    // Deleting the last row selects the new last; the only row leaves none.
    Frame.SelectArea(2);
    Frame.DeleteButton->click();
    EXPECT_EQ(r.Areas.size(), 2u);
    EXPECT_EQ(Frame.SelectedArea(), 1);
    Frame.DeleteButton->click();
    Frame.SelectArea(0);
    Frame.DeleteButton->click();
    EXPECT_TRUE(r.Areas.empty());
    EXPECT_EQ(Frame.SelectedArea(), -1);
    for (QPushButton *b : {Frame.UpButton, Frame.DownButton, Frame.DeleteButton})
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(WindowCalcFrameTest, PickerTextsSplitFromTheRight)
{
    QLineEdit name;
    QLineEdit u;
    QLineEdit g;
    TakeGlassChoice(QStringLiteral("4-16-4 Low-E Ar 90% Ug=1.1 W/m2K, g=0.6"), &name, &u, &g);
    EXPECT_EQ(name.text(), QStringLiteral("4-16-4 Low-E Ar 90%"));
    EXPECT_EQ(u.text(), QStringLiteral("1.1"));
    EXPECT_EQ(g.text(), QStringLiteral("0.6"));
    QLineEdit width;
    TakeFrameChoice(QStringLiteral("PVC 5 kamrás Uf=1.3 W/m2K, s=80 mm"), &name, &u, &width);
    EXPECT_EQ(name.text(), QStringLiteral("PVC 5 kamrás"));
    EXPECT_EQ(u.text(), QStringLiteral("1.3"));
    EXPECT_EQ(width.text(), QStringLiteral("80"));
    TakeDeviderChoice(QStringLiteral("Meleg perem Pszi=0.04 W/mK"), &name, &u);
    EXPECT_EQ(name.text(), QStringLiteral("Meleg perem"));
    EXPECT_EQ(u.text(), QStringLiteral("0.04"));
    TakeDeviderChoice(QStringLiteral("nincs érték"), &name, &u);
    EXPECT_EQ(name.text(), QStringLiteral("Meleg perem")) << "a text without '=' changes nothing";
}

} // namespace
