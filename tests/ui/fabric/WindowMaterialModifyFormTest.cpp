// The window values of glazing, frame and spacer materials: one panel by
// type, the sign rules, and Modify taking the values over on OK only.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/WindowMaterialModifyForm.h"

#include "model/fabric/Material.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"

#include <QFrame>
#include <QLabel>

namespace {

class WindowMaterialModifyFormTest : public FabricFormsTest {
protected:
    // The last test registers the real dialogs; this clears the material one again for the tests
    // that follow.
    ~WindowMaterialModifyFormTest() override { RegisterItemDialog(ItemCode::Material, nullptr); }

    // Fills the values of every kind of part whatever the type, so a test can see that the form
    // leaves alone those its type does not use.
    static Material Part(qint32 type)
    {
        Material m;
        m.Type = type;
        m.SetName(QStringLiteral("Rész"));
        m.SetPath(QStringLiteral("Ablakok"), 4);
        m.PartValue = 1.1f;
        m.g = 0.6f;
        m.FrameWidth = 90;
        return m;
    }
};

TEST_F(WindowMaterialModifyFormTest, OnePanelByType)
{
    // A material that is no window part, mtNormal, shows none of the three panels. The title is
    // built from path and name in every case.
    const struct {
        qint32 Type;
        bool Glass, Frame, Devider;
    } cases[] = {{mtGlass, true, false, false}, {mtFrame, false, true, false}, {mtDevider, false, false, true},
                 {mtNormal, false, false, false}};
    for (const auto &c : cases) {
        Material m = Part(c.Type);
        TWindowMaterialModifyForm form(nullptr, m);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Ablakok - Rész"));
        EXPECT_EQ(!form.GlassPanel->isHidden(), c.Glass) << c.Type;
        EXPECT_EQ(!form.FramePanel->isHidden(), c.Frame) << c.Type;
        EXPECT_EQ(!form.DeviderPanel->isHidden(), c.Devider) << c.Type;
    }
    Material glass = Part(mtGlass);
    TWindowMaterialModifyForm form(nullptr, glass);
    // The stored float 1.1 has to appear in its short form, without the digits of its binary
    // rounding.
    EXPECT_EQ(form.Ug->text(), QStringLiteral("1.1"));
    EXPECT_EQ(form.g->text(), QStringLiteral("0.6"));
    form.Help->click();
    EXPECT_EQ(HelpContexts, QList<qint32>{TWindowMaterialModifyForm::HelpContext});
}

TEST_F(WindowMaterialModifyFormTest, ValuesAndSignRules)
{
    Material glass = Part(mtGlass);
    TWindowMaterialModifyForm glassForm(nullptr, glass);
    glassForm.Ug->setText(QStringLiteral("0,7"));
    glassForm.g->setText(QStringLiteral("0.5"));
    // OK writes the edits into the material passed to the form, so glass itself is checked
    // afterwards.
    glassForm.OK->click();
    EXPECT_EQ(glassForm.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(glass.PartValue, 0.7f);
    EXPECT_FLOAT_EQ(glass.g, 0.5f);
    EXPECT_FLOAT_EQ(glass.FrameWidth, 90) << "a glazing keeps its frame width";

    Material frame = Part(mtFrame);
    TWindowMaterialModifyForm frameForm(nullptr, frame);
    frameForm.FrameWidth->setText(QStringLiteral("-1"));
    frameForm.OK->click();
    // Rejected is also the result of a dialog that has not been closed yet. The status text and
    // the focus are what show that OK was refused.
    EXPECT_EQ(frameForm.result(), QDialog::Rejected);
    EXPECT_EQ(frameForm.StatusBar->text(), QStringLiteral("Hibás érték: -1"));
    EXPECT_EQ(frameForm.focusWidget(), frameForm.FrameWidth);

    Material spacer = Part(mtDevider);
    TWindowMaterialModifyForm spacerForm(nullptr, spacer);
    spacerForm.Pszi->setText(QStringLiteral("-0.02"));
    spacerForm.OK->click();
    EXPECT_EQ(spacerForm.result(), QDialog::Accepted) << "a spacer's value may be negative";
    EXPECT_FLOAT_EQ(spacer.PartValue, -0.02f);
}

TEST_F(WindowMaterialModifyFormTest, ModifyTakesTheValuesOnOkOnly)
{
    // Modify opens the dialog registered for materials, so the registration has to come first.
    RegisterFabricDialogs();
    Material frame = Part(mtFrame);
    DriveModal([&] { EXPECT_FALSE(frame.Modify(nullptr)); }, {[](QDialog &d) {
                   // The valid Uf comes before the invalid width on purpose: the form may have
                   // read 1.4 by the time it refuses -5, and the material must still hold 1.1
                   // after Cancel.
                   SetEdit(d, "Uf", QStringLiteral("1.4"));
                   SetEdit(d, "FrameWidth", QStringLiteral("-5"));
                   Click(d, "OK");
                   // The refused OK must leave the dialog open; the Cancel that follows ends it
                   // and makes Modify return false.
                   EXPECT_TRUE(d.isVisible());
                   Click(d, "Cancel");
               }});
    EXPECT_FLOAT_EQ(frame.PartValue, 1.1f) << "a value read before the refusal is not kept after Cancel";
    // The same steps with a valid width: OK closes the dialog, Modify returns true and both values
    // are taken over.
    DriveModal([&] { EXPECT_TRUE(frame.Modify(nullptr)); }, {[](QDialog &d) {
                   SetEdit(d, "Uf", QStringLiteral("1.4"));
                   SetEdit(d, "FrameWidth", QStringLiteral("110"));
                   Click(d, "OK");
               }});
    EXPECT_FLOAT_EQ(frame.PartValue, 1.4f);
    EXPECT_FLOAT_EQ(frame.FrameWidth, 110);
}

} // namespace
