// The design-value correction dialog driven through its controls: the
// panels by type, adding, modifying, moving and deleting items in the
// structure at once, the sign and fraction rules, and the values an item
// shows again on a double click.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/ThermalBridgeModifierForm.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Panel.h"
#include "model/fabric/ThermalBridgeModifier.h"
#include "model/fabric/UValue.h"

#include "widgets/listview/ListHeader.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Each test makes its own wall and hands it to the form, which edits that very object. The results
// are therefore read from the wall as well as from the controls.
class ThermalBridgeModifierFormTest : public FabricFormsTest {
protected:
    static Panel Wall()
    {
        Panel panel;
        panel.Type.Set(0);
        Layer brick;
        brick.Type = mtThick;
        brick.SetName(QStringLiteral("Tégla"));
        brick.Thickness = 30;
        brick.ThermalCond = 0.3f;
        panel.InsertLayer(0, brick);
        // Comes after the layer is inserted, so that the calculation sees it and the form starts
        // from a calculated panel.
        CalculateU(panel);
        return panel;
    }
    // The row must exist: topLevelItem returns null past the end, and the result is dereferenced.
    static void SelectRow(TThermalBridgeModifierForm &form, int row)
    {
        form.ItemsList->setCurrentItem(form.ItemsList->topLevelItem(row));
        form.ItemsList->topLevelItem(row)->setSelected(true);
    }

    // Collects the messages raised during a test; the last test reads them.
    ScriptedPrompts m_prompts;
};

TEST_F(ThermalBridgeModifierFormTest, PanelsByTypeAndDefaults)
{
    Panel wall = Wall();
    TThermalBridgeModifierForm form(nullptr, wall);
    EXPECT_EQ(form.InitialCount, 0);
    EXPECT_EQ(form.TypeIndex(), 0);
    // The defaults are compared as text, so the decimal point and the number of digits count too.
    EXPECT_EQ(form.InvertedRoofp->text(), QStringLiteral("1.3"));
    EXPECT_EQ(form.InvertedRooffx->text(), QStringLiteral("0.04"));
    EXPECT_EQ(form.NumOfFixingElements->text(), QStringLiteral("1"));
    EXPECT_EQ(form.Offset->text(), QStringLiteral("0"));
    // Pointers to members let the table name the one panel expected for a type, while the inner
    // loop checks all five against it. Types 0 and 2 share Mode1Panel, so switching between them
    // must leave it shown.
    const struct {
        int Type;
        QFrame *TThermalBridgeModifierForm::*Shown;
    } cases[] = {{0, &TThermalBridgeModifierForm::Mode1Panel}, {2, &TThermalBridgeModifierForm::Mode1Panel},
                 {3, &TThermalBridgeModifierForm::Mode2Panel}, {4, &TThermalBridgeModifierForm::Mode3Panel},
                 {5, &TThermalBridgeModifierForm::Mode4Panel}, {6, &TThermalBridgeModifierForm::Mode5Panel}};
    for (const auto &c : cases) {
        form.SetTypeIndex(c.Type);
        // The form is never shown here, so isVisible would be false for every panel. isHidden
        // tells whether the panel itself was hidden.
        for (QFrame *TThermalBridgeModifierForm::*panel :
             {&TThermalBridgeModifierForm::Mode1Panel, &TThermalBridgeModifierForm::Mode2Panel,
              &TThermalBridgeModifierForm::Mode3Panel, &TThermalBridgeModifierForm::Mode4Panel,
              &TThermalBridgeModifierForm::Mode5Panel})
            EXPECT_EQ(!(form.*panel)->isHidden(), panel == c.Shown) << c.Type << " " << (form.*panel)->objectName().toStdString();
        // Type 3 swaps NamePanel for ChoosePanel; in each case checked exactly one of the two is
        // shown.
        EXPECT_EQ(!form.ChoosePanel->isHidden(), c.Type == 3);
        EXPECT_EQ(!form.NamePanel->isHidden(), c.Type != 3);
    }
    form.Button3->click();
    EXPECT_EQ(HelpContexts, QList<qint32>{TThermalBridgeModifierForm::HelpContext});
}

TEST_F(ThermalBridgeModifierFormTest, ItemsChangeTheStructureAtOnce)
{
    // Declared before the form, so the wall outlives the form that edits it.
    Panel wall = Wall();
    TThermalBridgeModifierForm form(nullptr, wall);
    form.SetTypeIndex(ThermalBridgeModifier::LinearBridge);
    form.Name->setText(QStringLiteral("Födém csatlakozás"));
    // A decimal comma is read as well as a point: "0,5" is stored as 0.5 here, and "2.5" is typed
    // further down.
    form.Size->setText(QStringLiteral("0,5"));
    form.Value->clear();
    form.AddButton->click();
    // An assertion that stops the test, because the next lines index the first item.
    ASSERT_EQ(wall.ThermalBridgeModifiers.size(), 1u) << "an empty value counts as 0";
    EXPECT_EQ(wall.ThermalBridgeModifiers[0].Name, QStringLiteral("Födém csatlakozás"));
    EXPECT_FLOAT_EQ(wall.ThermalBridgeModifiers[0].Size, 0.5f);
    EXPECT_FLOAT_EQ(wall.ThermalBridgeModifiers[0].Value, 0);
    EXPECT_EQ(form.ItemsList->topLevelItemCount(), 1);

    // An empty edit is judged by its field: an empty Value was taken as 0 above, but an empty Size
    // adds nothing and gets the focus.
    form.Size->clear();
    form.AddButton->click();
    EXPECT_EQ(wall.ThermalBridgeModifiers.size(), 1u) << "an empty size is refused";
    // focusWidget gives the child that last asked for the focus within the form, so this works
    // without an active window.
    EXPECT_EQ(form.focusWidget(), form.Size);

    // A surface fraction of 1 is refused with the focus on it.
    form.SetTypeIndex(ThermalBridgeModifier::OtherU);
    form.Size->setText(QStringLiteral("1"));
    form.AddButton->click();
    EXPECT_EQ(wall.ThermalBridgeModifiers.size(), 1u);
    EXPECT_EQ(form.focusWidget(), form.Size);

    // Fasteners: the count goes into Size and comes back on a double click.
    form.SetTypeIndex(ThermalBridgeModifier::Fasteners);
    form.Name->setText(QStringLiteral("Dübel"));
    form.NumOfFixingElements->setText(QStringLiteral("6"));
    form.FixingElementsThermalCond->setText(QStringLiteral("50"));
    form.FixingElementsSurface->setText(QStringLiteral("12"));
    form.FixingElementsd0->setText(QStringLiteral("10"));
    form.FixingElementsd1->setText(QStringLiteral("10"));
    form.FixingElementsR->setText(QStringLiteral("2.5"));
    form.AddButton->click();
    ASSERT_EQ(wall.ThermalBridgeModifiers.size(), 2u);
    // New items go to the end, so the fastener is item 1, after the linear bridge. Its count of 6
    // is held in Size.
    EXPECT_FLOAT_EQ(wall.ThermalBridgeModifiers[1].Size, 6);
    EXPECT_GT(wall.ThermalBridgeModifiers[1].dU, 0) << "the corrections are recalculated at once";

    // The count and the type are moved away from the stored ones first. Otherwise the texts left
    // from adding would satisfy the checks even if the double click restored nothing.
    form.NumOfFixingElements->setText(QStringLiteral("1"));
    form.SetTypeIndex(0);
    SelectRow(form, 1);
    // The handler is called directly and works on the selected row, so SelectRow has to come
    // before it.
    form.ItemsListDblClick();
    EXPECT_EQ(form.TypeIndex(), int(ThermalBridgeModifier::Fasteners));
    EXPECT_EQ(form.NumOfFixingElements->text(), QStringLiteral("6"));
    EXPECT_EQ(form.Name->text(), QStringLiteral("Dübel"));

    // Modify with the fastener row selected; then move and delete.
    form.NumOfFixingElements->setText(QStringLiteral("8"));
    // Modify overwrites the selected item in place: Size goes from 6 to 8 and row 1 stays
    // selected. As that is the last of two rows, moving down is disabled.
    form.ModifyButton->click();
    EXPECT_FLOAT_EQ(wall.ThermalBridgeModifiers[1].Size, 8);
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_FALSE(form.MoveDownButton->isEnabled());
    // The selection follows the moved item from row 1 to row 0. That is why the delete below
    // removes the fastener and leaves the linear bridge.
    form.MoveUpButton->click();
    EXPECT_EQ(wall.ThermalBridgeModifiers[0].Name, QStringLiteral("Dübel"));
    EXPECT_EQ(form.SelectedRow(), 0);
    form.DeleteButton->click();
    ASSERT_EQ(wall.ThermalBridgeModifiers.size(), 1u);
    EXPECT_EQ(wall.ThermalBridgeModifiers[0].Name, QStringLiteral("Födém csatlakozás"));
}

TEST_F(ThermalBridgeModifierFormTest, OtherLayerSequence)
{
    Panel wall = Wall();
    ThermalBridgeModifier old;
    old.Type = ThermalBridgeModifier::PointBridge;
    old.Size = 2;
    // Added before the form is built, because InitialCount holds the number of items found at
    // opening: 1 here, 0 for a bare wall.
    wall.ThermalBridgeModifiers.push_back(old);
    TThermalBridgeModifierForm form(nullptr, wall);
    EXPECT_EQ(form.InitialCount, 1);
    form.SetTypeIndex(ThermalBridgeModifier::OtherLayers);
    EXPECT_TRUE(form.AddButton->isEnabled()) << "a change of type alone does not update the buttons";
    // The type was set from code, so the button state is stale until this call.
    form.UpdateButtons();
    EXPECT_FALSE(form.AddButton->isEnabled()) << "no structure is picked yet";

    form.Name2->setText(QStringLiteral("Pillér"));
    // Set directly in place of a pick. No project here holds a structure 7, which is what brings
    // up the message checked at the end; the item is added all the same.
    form.ChosenOtherPanel = 7;
    form.UpdateButtons();
    EXPECT_TRUE(form.AddButton->isEnabled());
    // This type reads its fraction from Size2. A fraction of 1 is refused and the count stays at
    // 1, the old item; 0.2 then passes.
    form.Size2->setText(QStringLiteral("1"));
    form.AddButton->click();
    EXPECT_EQ(wall.ThermalBridgeModifiers.size(), 1u);
    EXPECT_EQ(form.focusWidget(), form.Size2);
    form.Size2->setText(QStringLiteral("0.2"));
    form.Offset->setText(QStringLiteral("-2"));
    form.AddButton->click();
    ASSERT_EQ(wall.ThermalBridgeModifiers.size(), 2u) << "a negative offset is accepted";
    // A reference into the vector, valid only as long as nothing more is added to it.
    const ThermalBridgeModifier &added = wall.ThermalBridgeModifiers[1];
    EXPECT_EQ(added.Name, QStringLiteral("Pillér"));
    EXPECT_EQ(added.OtherPanel, 7);
    EXPECT_FLOAT_EQ(added.Offset, -2);
    EXPECT_FALSE(m_prompts.Messages.isEmpty()) << "the structure it names is not in a project";
}

} // namespace
