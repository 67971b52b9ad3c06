// The known-value structure dialog driven through its named controls: the
// floor on the ground without U, linear bridges with a negative psi, a
// calculated window, the glazed-ratio limit, the small-opening requirement,
// the sizes list, the thermal-bridge page's model kind and zoom.

#include "StructureFormsTestSupport.h"

#include "ui/fabric/PanelModifyForm2.h"
#include "ui/fabric/WindowCalcFrame.h"

#include "model/fabric/UValue.h"
#include "platform/Xml.h"
#include "reports/MultiPicture.h"
#include "storage/ProjektOptions.h"
#include "ui/fabric/PanelModifyForm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// Opens the known-value dialog on a Panel built in the test, types into its public controls,
// clicks OK and reads the same Panel back, since the dialog writes accepted values into the
// structure it was given. A refusal shows as a result() other than Accepted and, in most cases, a
// text in StatusBar; the dialog then stays usable for another try. Table dialogs and modal runs go
// through DriveModal, which acts on the open dialog by callbacks. Tests of the required U lend
// local project options to Program() and take them back at the end. The last test passes
// structures through a stored project and watches its undo list.
class PanelModifyForm2Test : public StructureFormsTest {
protected:
    // Builds a structure given by its value and not by layers, which is what simple = 1 marks. k
    // is a U for surface kinds and a linear value for length-based ones; those are given y = 0, as
    // only their length counts.
    static Panel Known(qint16 kind, float x = 1, float y = 1, float k = 1.5f)
    {
        Panel p;
        p.simple = 1;
        p.Type.Set(kind);
        p.x = x;
        p.y = y;
        p.k = k;
        return p;
    }
    static bool PageShown(const TPanelModifyForm2 &form, QWidget *page)
    {
        // indexOf gives -1 for a page that is not in the tab control. The tab is asked and not the
        // page, because a page that is not the current one is invisible as a widget even when its
        // tab is there.
        const int i = form.PageControl1->indexOf(page);
        return i >= 0 && form.PageControl1->isTabVisible(i);
    }
};

TEST_F(PanelModifyForm2Test, FloorOnTheGroundHasNoU)
{
    Panel floor = Known(26, 10, 8, 0.4f);
    floor.EarthLambda = 2;
    floor.FloorISOdt = 0.5f;
    TPanelModifyForm2 form(floor, nullptr);
    // Controls of a window that was never shown all report isVisible() as false, so without this
    // the two checks that follow would pass whatever the form did.
    form.show();
    EXPECT_FALSE(form.k->isVisible());
    EXPECT_FALSE(form.Label6->isVisible());
    EXPECT_TRUE(PageShown(form, form.ISOTabSheet));
    EXPECT_TRUE(PageShown(form, form.PageControl1->currentWidget())) << "a hidden page never stays the current one";
    EXPECT_FALSE(PageShown(form, form.SizesTabSheet));

    form.dt->setText(QStringLiteral("0"));
    form.OK->click();
    // result() is Rejected until a dialog is accepted, so "not Accepted" is the sign of a refused
    // OK.
    EXPECT_NE(form.result(), QDialog::Accepted) << "dt must be positive";
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    // The refused dialog is used again: the same form takes corrected values and a second OK.
    // Numbers are typed with a decimal comma.
    form.dt->setText(QStringLiteral("0,8"));
    form.Pszi->setText(QStringLiteral("-0,1"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    // The floor came in with k = 0.4, so the 0 shows that OK really overwrote it.
    EXPECT_FLOAT_EQ(floor.k, 0) << "type 26 stores 0";
    EXPECT_FLOAT_EQ(floor.FloorISOdt, 0.8f);
    EXPECT_FLOAT_EQ(floor.FloorISOPszi, -0.1f);
}

TEST_F(PanelModifyForm2Test, OnlyLinearBridgesTakeANegativeValue)
{
    Panel bridge = Known(16, 3, 0, 0.1f);
    TPanelModifyForm2 form(bridge, nullptr);
    // Caption and unit follow the kind: "Vonalmenti" with W/mK for this linear bridge, "Felületi"
    // with W/m²K for the wall further down.
    EXPECT_EQ(form.Label6->text(), QStringLiteral("Vonalmenti:"));
    EXPECT_EQ(form.Label7->text(), QStringLiteral("W/mK"));
    EXPECT_FALSE(form.y->isEnabled());
    EXPECT_TRUE(PageShown(form, form.BridgeTabSheet));
    // The same text, -0,05, is typed for the bridge and for the wall below, so the kind of
    // structure alone decides whether it is accepted.
    form.k->setText(QStringLiteral("-0,05"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(bridge.k, -0.05f);

    Panel wall = Known(0);
    TPanelModifyForm2 other(wall, nullptr);
    EXPECT_EQ(other.Label6->text(), QStringLiteral("Felületi:"));
    EXPECT_EQ(other.Label7->text(), QStringLiteral("W/m²K"));
    other.k->setText(QStringLiteral("-0,05"));
    other.OK->click();
    EXPECT_NE(other.result(), QDialog::Accepted);
    EXPECT_FALSE(other.StatusBar->text().isEmpty());
    // A refused OK leaves the structure as it was: k still has the 1.5 that Known gave it.
    EXPECT_FLOAT_EQ(wall.k, 1.5f);
}

TEST_F(PanelModifyForm2Test, CalculatedWindowStoresItsValues)
{
    Panel window = Known(10, 1.2f, 1.5f, 2);
    // A reference, so filling w fills the window's own calculation; the narrow window at the end
    // of the test is given a copy of it.
    WindowCalcClass &w = window.WindowCalc;
    w.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    w.Ug = 1.1f;
    w.g = 0.6f;
    w.Uf[0] = 1.3f;
    w.Width[0] = 100;
    w.Pszi = 0.06f;
    window.CalculateWindow();
    const float uw = window.WindowCalc.Uw;
    // The frame's 1.3 is above the glazing's 1.1 and the edge adds its positive psi, so the
    // window's U must come out above 1.1. This makes sure that the calculation really ran.
    ASSERT_GT(uw, 1.1f);
    TPanelModifyForm2 form(window, nullptr);
    form.show();
    EXPECT_TRUE(form.k->isReadOnly());
    EXPECT_TRUE(form.GlassRatio->isReadOnly());
    // setChecked emits toggled but not clicked, so the enabled states are refreshed by an explicit
    // call. The test of the tables uses click() and needs no such call.
    form.ExtendedWindow->setChecked(true);
    form.UpdateControlStates();
    EXPECT_TRUE(form.NightPlusR->isEnabled());
    EXPECT_FALSE(form.GlassModeNu->isEnabled()) << "the calculation gives g";
    EXPECT_FALSE(form.g->isEnabled());

    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    // The window was built with k = 2, so k has to have been replaced by the calculated value.
    EXPECT_FLOAT_EQ(window.k, uw);
    EXPECT_FLOAT_EQ(window.GlassRatio, window.WindowCalc.GlassRatio);

    // A frame without width is refused.
    Panel narrow = Known(10, 1.2f, 1.5f, 2);
    narrow.WindowCalc = w;
    // The width is the one thing that differs from the calculation accepted above, so the refusal
    // can only come from it.
    narrow.WindowCalc.Width[0] = 0;
    TPanelModifyForm2 second(narrow, nullptr);
    second.OK->click();
    EXPECT_NE(second.result(), QDialog::Accepted);
    EXPECT_EQ(second.StatusBar->text(), QStringLiteral("[nincs keretszélesség]"));
}

// A U the window calculation works out looks read-only and says where it
// comes from, on its unit and in its tooltip (the glazed share's too); a
// window without the calculation takes its U typed, as before.
TEST_F(PanelModifyForm2Test, ACalculatedUSaysWhereItComesFrom)
{
    // The texts have to be in place before the form is built, as it puts them into its tooltips
    // and its unit label.
    AddTexts({{"IDS_WINDOWCALCSOURCE", "[a számítás lapról]"}, {"IDS_WINDOWCALCUNIT", "számított"}});
    Panel window = Known(10, 1.2f, 1.5f, 2);
    // Choosing the calculation is enough to lock the field; the test itself never calls
    // CalculateWindow.
    window.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    window.WindowCalc.Ug = 1.1f;
    window.WindowCalc.Uf[0] = 1.3f;
    window.WindowCalc.Width[0] = 100;
    TPanelModifyForm2 form(window, nullptr);
    form.show();
    EXPECT_TRUE(form.k->isReadOnly());
    EXPECT_FALSE(form.k->hasFrame());
    EXPECT_EQ(form.k->toolTip(), QStringLiteral("[a számítás lapról]"));
    EXPECT_EQ(form.GlassRatio->toolTip(), QStringLiteral("[a számítás lapról]"));
    // The source is added in brackets behind the normal unit, so the unit stays readable.
    EXPECT_EQ(form.Label7->text(), QStringLiteral("W/m²K (számított)"));

    // The same window without a calculation: same kind, sizes and U, so what differs in the form
    // comes from the calculation.
    Panel typed = Known(10, 1.2f, 1.5f, 2);
    TPanelModifyForm2 plain(typed, nullptr);
    plain.show();
    EXPECT_FALSE(plain.k->isReadOnly());
    EXPECT_TRUE(plain.k->toolTip().isEmpty());
    EXPECT_EQ(plain.Label7->text(), QStringLiteral("W/m²K"));
}

// Esc on a structure's dialog whose fields were changed asks before they go:
// No keeps the dialog open with what was typed, Yes closes it as Esc does.
// Left unchanged, Esc closes it without a word.
TEST_F(PanelModifyForm2Test, EscOnChangedFieldsAsksBeforeTheyGo)
{
    ScriptedPrompts prompts;
    AddTexts({{"IDS_FORMCLOSEQUESTION", "[elveti?]"}});
    // Sends the key to the dialog itself and not to the control with the focus. sendEvent returns
    // only after the key was handled, so the outcome can be checked on the next line.
    const auto escape = [](QDialog &dialog) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &key);
    };
    Panel window = Known(10);
    {
        TPanelModifyForm2 untouched(window, nullptr);
        // RunFabricDialog gives false for a dialog left by Esc, and the empty message list shows
        // that nothing was asked on the way.
        DriveModal([&] { EXPECT_FALSE(RunFabricDialog(untouched)); }, {escape});
        EXPECT_TRUE(prompts.Messages.isEmpty());
    }
    TPanelModifyForm2 form(window, nullptr);
    // Answers are used up in order: the first Esc gets No and the second Yes.
    prompts.Answer(IDNO);
    prompts.Answer(IDYES);
    bool stayed = false;
    DriveModal([&] { EXPECT_FALSE(RunFabricDialog(form)); }, {[&](QDialog &dialog) {
                   form.k->setText(QStringLiteral("1,2"));
                   escape(dialog);
                   // Noted while the dialog is still running, because after the second Esc it is
                   // closed whichever way the first one went.
                   stayed = dialog.isVisible() && form.k->text() == QStringLiteral("1,2");
                   escape(dialog);
               }});
    EXPECT_TRUE(stayed) << "No keeps the dialog with what was typed";
    // Two presses of Esc must give exactly two questions; the assert also guards the indexing that
    // follows.
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("[elveti?]"));
    // The flags hold several settings in one number, so the default button is masked out before it
    // is compared. In a Yes/No question the second button is No.
    EXPECT_EQ(prompts.Messages[0].Flags & MB_DEFBUTTON2, MB_DEFBUTTON2) << "No is the default";
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PanelModifyForm2Test, TheTablesFillTheWindowsOwnGlazingAndShading)
{
    // The number after "+" is the row of the table, and semicolons part the row's name from its
    // figures. The tests pick row 1, so a table that always took its first row would fail.
    AddTexts({{"IDS_GLASSTYPES+0", "Egyszeres;0.977"},
              {"IDS_GLASSTYPES+1", "Kettős;0.862"},
              {"IDS_SHADOWTYPES+0", "Redőny;0.2;0.25;0.3;0.35"},
              {"IDS_SHADOWTYPES+1", "Zsalu;0.5;0.55;0.6;0.65"},
              {"IDS_ISOKUTYPES+0", "Alumínium redőny;0.09;0.12;0.15"},
              {"IDS_ISOKUTYPES+1", "Fa spaletta;0.14;0.22;0.30"}});
    Panel window = Known(10, 1.2f, 1.5f, 1.3f);
    TPanelModifyForm2 form(window, nullptr);
    form.show();
    // The buttons lie on the window page, and controls on a page that is not current are not
    // visible, so this has to hold before their visibility is checked.
    ASSERT_EQ(form.PageControl1->currentWidget(), form.WindowTabSheet);
    EXPECT_TRUE(form.kuTableButton->isVisible());
    EXPECT_TRUE(form.ShadowTableButton->isVisible());
    EXPECT_FALSE(form.kuTableButton->isEnabled()) << "only for the window's own shading data";
    EXPECT_FALSE(form.ShadowTableButton->isEnabled());
    form.ExtendedWindow->click();
    ASSERT_TRUE(form.kuTableButton->isEnabled());
    ASSERT_TRUE(form.ShadowTableButton->isEnabled());

    QStringList met = DriveModal([&] { form.kuTableButton->click(); },
                                 {[](QDialog &d) {
                                     // Average takes the middle figure of the row: "Fa
                                     // spaletta;0.14;0.22;0.30" gives 0.22.
                                     Control<QRadioButton>(d, "AverageRadioButton")->setChecked(true);
                                     auto *iso = Control<QTreeWidget>(d, "ISOItemList");
                                     iso->setCurrentItem(iso->topLevelItem(1));
                                     // The signal is emitted by hand in place of a mouse
                                     // double-click, and it closes the dialog with the choice
                                     // made. The radio button and the current item have to be set
                                     // before it.
                                     emit iso->itemDoubleClicked(iso->topLevelItem(1), 0);
                                 }});
    // DriveModal returns the class names of the dialogs it met, so this shows that the right table
    // opened and that no other dialog came up.
    EXPECT_EQ(met, QStringList{QStringLiteral("TkuTableForm")});
    // The table's figure goes into the edit with a decimal point, while other tests type a comma.
    // The OK at the end reads this text as 0.22, so the form takes both signs.
    EXPECT_EQ(form.NightPlusR->text(), QStringLiteral("0.22"));

    met = DriveModal([&] { form.ShadowTableButton->click(); },
                     {[](QDialog &d) {
                         Control<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
                         auto *glass = Control<QTreeWidget>(d, "GlassList");
                         glass->setCurrentItem(glass->topLevelItem(1));
                         Control<QComboBox>(d, "ShadowModeComboBox")->setCurrentIndex(1);
                         auto *shadow = Control<QTreeWidget>(d, "ShadowList");
                         shadow->setCurrentItem(shadow->topLevelItem(1));
                         // From the row "Zsalu;0.5;0.55;0.6;0.65" this choice takes the third
                         // figure, 0.6.
                         Control<QRadioButton>(d, "ReflectionMode2")->setChecked(true);
                         Click(d, "OK");
                     }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TGlassTableForm")});
    EXPECT_EQ(form.Nu->text(), QStringLiteral("0.862"));
    // The row "Kettős;0.862" has a single figure, which goes into Nu; the form works out the 0.75
    // for g from it.
    EXPECT_EQ(form.g->text(), QStringLiteral("0.75"));
    EXPECT_EQ(form.ShadowMode->currentIndex(), 1);
    EXPECT_EQ(form.ShadowFactor->text(), QStringLiteral("0.6"));

    // Cancel in the table changes nothing.
    DriveModal([&] { form.ShadowTableButton->click(); }, {[](QDialog &d) { Click(d, "Cancel"); }});
    EXPECT_EQ(form.ShadowFactor->text(), QStringLiteral("0.6"));

    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_EQ(window.ExtendedWindow, 1);
    EXPECT_FLOAT_EQ(window.NightPlusR, 0.22f);
    // Mode 0 means that the stored factor is the Nu figure, so 0.862 is kept and not the 0.75
    // shown as g.
    EXPECT_EQ(window.GlassMode, 0);
    EXPECT_FLOAT_EQ(window.GlassFactor, 0.862f);
    EXPECT_EQ(window.ShadowMode, 1);
    EXPECT_FLOAT_EQ(window.ShadowFactor, 0.6f);

    // While the window calculation gives g, the table leaves the glazing
    // values alone; without shading the factor is 1.
    Panel calculated = Known(10, 1.2f, 1.5f, 2);
    calculated.ExtendedWindow = 1;
    calculated.SetGlassFactor(0.5f);
    calculated.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    calculated.WindowCalc.Ug = 1.1f;
    calculated.WindowCalc.g = 0.6f;
    calculated.WindowCalc.Uf[0] = 1.3f;
    calculated.WindowCalc.Width[0] = 100;
    TPanelModifyForm2 other(calculated, nullptr);
    other.show();
    // The rest of the test is about locked glazing fields, so it stops here if the calculation did
    // not lock them.
    ASSERT_FALSE(other.Nu->isEnabled());
    // The shown texts are noted and compared later, so the test does not depend on the figures the
    // form works out.
    const QString nu = other.Nu->text();
    const QString g = other.g->text();
    DriveModal([&] { other.ShadowTableButton->click(); },
               {[](QDialog &d) {
                   // A glazing row is chosen on purpose: if the table wrote its 0.977 into the
                   // locked fields, the comparison below would catch it.
                   auto *glass = Control<QTreeWidget>(d, "GlassList");
                   glass->setCurrentItem(glass->topLevelItem(0));
                   Control<QComboBox>(d, "ShadowModeComboBox")->setCurrentIndex(0);
                   Click(d, "OK");
               }});
    EXPECT_EQ(other.Nu->text(), nu);
    EXPECT_EQ(other.g->text(), g);
    EXPECT_EQ(other.ShadowMode->currentIndex(), 0);
    EXPECT_EQ(other.ShadowFactor->text(), QStringLiteral("1"));
}

TEST_F(PanelModifyForm2Test, GlassRatioAbove100IsRefused)
{
    Panel window = Known(10);
    TPanelModifyForm2 form(window, nullptr);
    form.show();
    // Without a window calculation the ratio is typed; in the calculated windows above the same
    // edit is read-only.
    EXPECT_FALSE(form.GlassRatio->isReadOnly());
    form.GlassRatio->setText(QStringLiteral("120"));
    form.OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The refusal names the field.
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Üvegezési arány"));
    // focusWidget() names the control that holds the focus within the form, even if its window is
    // not the active one on the screen.
    EXPECT_EQ(form.focusWidget(), form.GlassRatio);
    form.GlassRatio->setText(QStringLiteral("70"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The ratio is kept in percent, so 70 is stored as 70 and not as 0.7.
    EXPECT_FLOAT_EQ(window.GlassRatio, 70);
}

TEST_F(PanelModifyForm2Test, SmallOpeningRequirement)
{
    TProjektOptions options;
    // A bare pointer to a local object, set before the form is built and cleared at the end of the
    // test, before the options are destroyed.
    Program().ProjektOptions = &options;
    Panel window = Known(10, 1, 1);
    QString ordinary;
    QString small;
    // The first argument picks the ordinary (0) or the small-opening (1) requirement, and the last
    // one receives the text that the form should show. A result of 0 or less means no requirement,
    // shown as "-".
    const float ordinaryU = window.GetRequiredU(0, &options, &ordinary);
    const float smallU = window.GetRequiredU(1, &options, &small);
    TPanelModifyForm2 form(window, nullptr);
    EXPECT_EQ(form.ULimit->text(), ordinaryU > 0 ? ordinary : QStringLiteral("-"));
    // An opening of 0.6 by 0.6 counts as small while 1 by 1 does not, so the form has to change
    // from one requirement to the other.
    form.x->setText(QStringLiteral("0,6"));
    form.y->setText(QStringLiteral("0,6"));
    // setText does not tell the form that editing has ended, so its handler is called directly. It
    // stores the size in the window at once, without waiting for OK.
    form.xChange();
    EXPECT_FLOAT_EQ(window.x, 0.6f);
    EXPECT_EQ(form.ULimit->text(), smallU > 0 ? small : QStringLiteral("-"));
    // A bad number only keeps the focus.
    form.show();
    form.x->setText(QStringLiteral("x"));
    form.xChange();
    EXPECT_EQ(form.focusWidget(), form.x);
    // Leaving the field with a bad number gives no message; a refusal by OK does write one into
    // the status bar.
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    EXPECT_FLOAT_EQ(window.x, 0.6f);
    Program().ProjektOptions = nullptr;
}

// A requirement shows where it applies: a wall given by its U shows the U it
// must meet; a structure given by its linear value (psi, W/mK) none, as the
// requirements are U values.
TEST_F(PanelModifyForm2Test, TheRequirementShowsOnlyWhereItApplies)
{
    TProjektOptions options;
    Program().ProjektOptions = &options;
    Panel wall = Known(0, 1, 1, 0.3f);
    TPanelModifyForm2 wallForm(wall, nullptr);
    wallForm.show();
    QString required;
    // The wall needs a requirement of its own, or a visible limit would prove nothing.
    ASSERT_GT(wall.GetRequiredU(0, &options, &required), 0);
    EXPECT_TRUE(wallForm.ULimit->isVisible());
    EXPECT_EQ(wallForm.ULimit->text(), required);
    // Both kinds are length-based, which the loop asserts before it relies on it.
    for (const qint16 kind : {qint16(2), qint16(9)}) {
        SCOPED_TRACE(kind);
        Panel psi = Known(kind, 10, 0, 0.5f);
        ASSERT_TRUE(psi.Type.IsLengthBased());
        // If these kinds had no U in the table, the limit could be missing for that reason alone.
        // With a positive one there, it is the form that leaves it out.
        ASSERT_GT(psi.GetRequiredU(0, &options), 0) << "the table holds a U for the kind";
        TPanelModifyForm2 form(psi, nullptr);
        form.show();
        EXPECT_FALSE(form.ULimit->isVisible());
        EXPECT_FALSE(form.findChild<QLabel *>(QStringLiteral("Label2"))->isVisible());
    }
    Program().ProjektOptions = nullptr;
}

TEST_F(PanelModifyForm2Test, SizesList)
{
    Panel door = Known(12, 0.9f, 2.1f);
    // The list is one string: entries are parted by ";" and each is written as "x * y", so this
    // gives two entries.
    door.SizesList = QStringLiteral("0.9 * 2.1;1 * 2.1");
    TPanelModifyForm2 form(door, nullptr);
    form.show();
    EXPECT_TRUE(form.ToListButton->isVisible());
    EXPECT_TRUE(PageShown(form, form.SizesTabSheet));
    ASSERT_EQ(form.SizesList->count(), 2);
    form.x->setText(QStringLiteral("1,2"));
    form.y->setText(QStringLiteral("2,4"));
    form.ToListButton->click();
    ASSERT_EQ(form.SizesList->count(), 3);
    // A new size goes to the end of the list, in the format that FormatSizeText gives it.
    EXPECT_EQ(form.SizesList->item(2)->text(), FormatSizeText(QStringLiteral("1,2"), QStringLiteral("2,4")));

    form.SizesList->setCurrentRow(2);
    // The last entry cannot go further down and, as checked below, the first cannot go further up,
    // so the buttons follow the current row.
    EXPECT_FALSE(form.ToDownButton->isEnabled());
    EXPECT_TRUE(form.ToUpButton->isEnabled());
    form.ToUpButton->click();
    // The selection goes along with the moved entry, from row 2 to row 1, so pressing the button
    // again would move the same size.
    EXPECT_EQ(form.SizesList->currentRow(), 1);
    form.SizesList->setCurrentRow(0);
    EXPECT_FALSE(form.ToUpButton->isEnabled());
    // After the move the list is 0.9 * 2.1, 1,2 by 2,4 and 1 * 2.1, so deleting row 2 removes 1 *
    // 2.1.
    form.SizesList->setCurrentRow(2);
    form.DeleteButton->click();
    EXPECT_EQ(form.SizesList->count(), 2);
    EXPECT_EQ(form.SizesList->currentRow(), 1) << "the one before, past the end";

    // Double-click: an entry without "*" changes nothing.
    form.SizesList->addItem(QStringLiteral("széles"));
    form.SizesList->setCurrentRow(2);
    form.SizesListDblClick();
    EXPECT_EQ(form.x->text(), QStringLiteral("1,2"));
    form.SizesList->setCurrentRow(0);
    form.SizesListDblClick();
    // The entry "0.9 * 2.1" is split at the star and its halves fill the two edits without the
    // blanks around the star.
    EXPECT_EQ(form.x->text(), QStringLiteral("0.9"));
    EXPECT_EQ(form.y->text(), QStringLiteral("2.1"));
    EXPECT_FLOAT_EQ(door.x, 0.9f);
    EXPECT_FLOAT_EQ(door.y, 2.1f);

    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Three entries have two separators. The free text is kept in the stored list, although it
    // cannot be used as a size.
    EXPECT_EQ(door.SizesList.count(QLatin1Char(';')), 2);
    EXPECT_TRUE(door.SizesList.endsWith(QStringLiteral(";széles")));

    // A door made a wall hides the sizes and stores none.
    TPanelModifyForm2 again(door, nullptr);
    again.show();
    SelectType(again.PanelTypes, 0);
    EXPECT_FALSE(PageShown(again, again.SizesTabSheet));
    EXPECT_FALSE(again.ToListButton->isVisible());
    EXPECT_TRUE(PageShown(again, again.WallTabSheet));
    // This form was opened on the same door, so its OK writes the changed kind and the emptied
    // list into the structure stored above.
    again.OK->click();
    EXPECT_EQ(again.result(), QDialog::Accepted) << again.StatusBar->text().toStdString();
    EXPECT_TRUE(door.SizesList.isEmpty());
}

TEST_F(PanelModifyForm2Test, ThermalBridgeModelKindAndZoom)
{
    Panel bridge = Known(17, 2, 0, 0.2f);
    // The bridge starts with both a typed model and a grid model, so the test can see which of
    // them OK removes for the kind chosen.
    bridge.AgrosModel.Type = TAgrosModel::WallSlabParapet;
    bridge.AgrosModel.Panels[0].Layers.push_back(TAgrosLayer(QStringLiteral("Beton"), 1.55f, AgrosRGB(1, 2, 3)));
    bridge.GridModel.Name = QStringLiteral("grid");
    bridge.GridModel.Points.emplace_back(qint16(1), qint16(2));
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
    }
    bridge.Picture = jpeg;
    TPanelModifyForm2 form(bridge, nullptr);
    EXPECT_EQ(form.ModelMainType->currentIndex(), 1) << "a grid model is there";
    EXPECT_FALSE(form.Agros2DModelButton->isHidden()) << "the button opens the model of the kind chosen";
    ASSERT_TRUE(form.Picture().IsLoaded());

    form.ZoomRate->setValue(10);
    EXPECT_NEAR(TPanelModifyForm2::ZoomScale(10), 1.0, 0.001);
    // The scale at 10 is a hair under 1, and the width is cut to a whole number, so 400 pixels
    // give 399.
    EXPECT_EQ(form.ThermalBridgePaintBox->width(), 399);
    form.ZoomRate->setValue(0);
    EXPECT_NEAR(TPanelModifyForm2::ZoomScale(0), 0.107, 0.001);
    // At about 0.107 the 400 by 200 picture shrinks to roughly 42 by 21 pixels, with fractions
    // dropped.
    EXPECT_EQ(form.ThermalBridgePaintBox->width(), int(400 * TPanelModifyForm2::ZoomScale(0)));
    EXPECT_EQ(form.ThermalBridgePaintBox->height(), int(200 * TPanelModifyForm2::ZoomScale(0)));

    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(bridge.AgrosModel.IsDefined()) << "the grid kind resets the typed model";
    // IsDefined goes by the model's type and not by its layers, so a model can count as undefined
    // and still hold the layer added above.
    EXPECT_EQ(bridge.AgrosModel.Panels[0].Layers.size(), 1u) << "its layer sets stay";
    EXPECT_EQ(bridge.GridModel.Points.size(), 1u);
    EXPECT_FALSE(bridge.Picture.isEmpty());

    // The first OK reset the type, so it is set again to have both models present for the opposite
    // choice.
    bridge.AgrosModel.Type = TAgrosModel::WallSlabParapet;
    TPanelModifyForm2 typed(bridge, nullptr);
    typed.ModelMainType->setCurrentIndex(0);
    typed.DeleteImageButton->click();
    EXPECT_FALSE(typed.Picture().IsLoaded());
    // With no picture there is no size to scale, so the paint box falls back to its smallest size.
    EXPECT_EQ(typed.ThermalBridgePaintBox->width(), 10) << "never below 10 pixels";
    EXPECT_EQ(typed.ThermalBridgePaintBox->height(), 10);
    typed.OK->click();
    EXPECT_FALSE(bridge.GridModel.IsDefined()) << "the typed kind empties the grid model";
    EXPECT_EQ(bridge.GridModel.Name, QStringLiteral("grid")) << "emptying keeps the name";
    // The mirror image of the first OK: the model of the chosen kind stays as it was and the other
    // one is emptied.
    EXPECT_EQ(bridge.AgrosModel.Type, TAgrosModel::WallSlabParapet);
    EXPECT_TRUE(bridge.Picture.isEmpty());
}

TEST_F(PanelModifyForm2Test, NoTypeAndCancel)
{
    // Known is not used here, because it would set a type; the missing type is what OK has to
    // refuse.
    Panel fresh;
    fresh.simple = 1;
    TPanelModifyForm2 form(fresh, nullptr);
    form.OK->click();
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("[nincs típus]"));
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.show();
    form.Cancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// The sample's structures as the project XML import reads them (the exchange
// form leaves a window calculation's results out; the import works out what
// it needs): an OK in each one's dialog that changes nothing stores the same
// bytes, so the change session ends without an undo step, and the next undo
// takes back what the user did before.
TEST_F(PanelModifyForm2Test, AnOkThatChangesNothingLeavesNoUndoStep)
{
    XmlDocument sample;
    ASSERT_TRUE(sample.LoadFile(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml")));
    TDataModuleForm project(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    int opened = 0;
    for (XmlNode node = sample.DocumentElement().FirstChildElement(); node; node = node.NextSiblingElement()) {
        // The sample holds other top-level elements too, so only those that describe a structure
        // are opened.
        if (node.Name() != QLatin1String("Kalvend32Panel"))
            continue;
        Panel read;
        QString path;
        ASSERT_TRUE(read.ReadXML(node, path));
        // The floor's dialog asks for the ψ of its junction with the wall,
        // which the sample leaves at 0; given, the floor is stored as the
        // others are.
        if (read.Type.GetType() == 26 && read.WallFloorPszi == 0)
            read.WallFloorPszi = 0.1f;
        // The results have to be worked out before the first save. The dialog calculates them as
        // well, and bytes saved without them would differ from those its OK leads to.
        CalculateU(read);
        SCOPED_TRACE(read.GetName().toStdString());
        read.SetNameAndID(read.GetName(), project.CreateItem(ItemCode::Panel, 0, read.GetName()));
        // SaveToDB is given the project but no item, so the structure's item is looked up right
        // before it is saved, here and again after the dialog.
        ASSERT_TRUE(project.FindItem(ItemCode::Panel, 0, read.GetName()));
        ASSERT_TRUE(read.SaveToDB(project));
        // Counted after the item was created and saved, so the steps of this preparation do not
        // matter.
        const qsizetype steps = project.UndoList().size();

        // Everything up to EndSession belongs to one change, as when a user opens a structure for
        // editing.
        project.BeginSession(QStringLiteral("Módosítás"));
        Panel copy(read);
        // Generic, because layered and known-value structures have two different dialog classes;
        // both offer the OK button and the status bar used here.
        const auto ok = [&](auto &form) {
            form.show();
            form.OK->click();
            EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
        };
        if (copy.IsLayered()) {
            TPanelModifyForm form(copy, nullptr);
            ok(form);
        } else {
            TPanelModifyForm2 form(copy, nullptr);
            ok(form);
        }
        ASSERT_TRUE(project.FindItem(ItemCode::Panel, 0, copy.GetName()));
        ASSERT_TRUE(copy.SaveToDB(project));
        project.EndSession();
        // The save between BeginSession and EndSession did write the structure, but with the same
        // content, so the count must not grow.
        EXPECT_EQ(project.UndoList().size(), steps);
        ++opened;
    }
    // If the element's name or the sample changed, the loop could skip every structure and still
    // pass; the fixed count rules that out.
    EXPECT_EQ(opened, 5);
}

} // namespace
