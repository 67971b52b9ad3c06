// The energy-system dialogs driven through their named controls: a value
// typed, OK, the item's stored fields; a bad value refused on OK with a
// message naming the field; the PVGIS request answered from 127.0.0.1 and
// the unreachable service; the systems frame's exchange files.
#include "app/dialogs/ModalRunner.h"
#include "climate/ClimateContext.h"
#include "climate/PVGIS.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "EnergyDialogsTesting.h"
#include "support/FakeEnergyBuilding.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "ui/energy/EnergyDialogs.h"
#include "ui/energy/AiringEnergyForm.h"
#include "energy/systems/AiringEnergyItem.h"
#include "ui/energy/CoolingEnergyForm.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "ui/energy/CalcBivalenceForm.h"
#include "ui/energy/HeatingEnergyForm.h"
#include "ui/energy/LightingEnergyForm.h"
#include "energy/systems/LightingEnergyItem.h"
#include "ui/energy/PVGISForm.h"
#include "ui/energy/SolarEnergyForm.h"
#include "ui/energy/SystemsFrame.h"
#include "model/buildings/Building.h"
#include "ui/energy/WaterHeatingEnergyForm.h"
#include "widgets/TreeForComboForm.h"
#include "energy/systems/HMVUsing.h"
#include "energy/systems/SimpleCollector.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

namespace {

// The bad and the good value go through the same open form, so the second OK also shows that a
// refusal leaves the dialog usable and keeps what was chosen before it.
TEST_F(EnergyDialogsTest, HeatingTakesAGeneratorAndItsLossesAndRefusesABadValue)
{
    // The form works on the item it is given: Stokers is checked below before OK has been pressed.
    // The item has to outlive the form, hence its place first.
    THeatingEnergyItem item(Context());
    ASSERT_EQ(item.Mode, 0);
    THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
    AddUserBoiler(form, "1.02");
    ASSERT_EQ(item.Stokers.size(), 1);
    EXPECT_FLOAT_EQ(item.Stokers[0].Ck, 1.02f);
    EXPECT_EQ(item.Stokers[0].Type, TStokerItem::Heating);
    EXPECT_GE(item.Stokers[0].EnergySourceType, 0);

    // The item stores the number of the row itself, so the 8 and 4 chosen here come back as
    // qfvType and qftType after OK.
    ChooseRow(form, "qfvTreeView", 8); // no distribution pipes
    ChooseRow(form, "qftTreeView", 4); // no storage
    // The radio button goes first: it makes the typed figure, not a table row, the source of this
    // loss. That choice is what sets UserQfh in UserFlags.
    Click(form, "qfhFromUser");
    Type(form, "qfhDescription", QStringLiteral("termosztatikus szelepek"));
    Type(form, "qfh", QStringLiteral("3.3"));
    Click(form, "EfszFromUser");
    Type(form, "Efsz", QStringLiteral("abc"));
    Click(form, "OKButton");
    // A QDialog's result is 0 until it is closed with another one, so 0 after the click means OK
    // did not accept. The status line checked next gives the reason.
    EXPECT_EQ(form.result(), 0) << "a value that does not read keeps the dialog open";
    const QString status = Control<QLabel>(form, "StatusBar")->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("E FSz"))) << status.toStdString();

    Type(form, "Efsz", QStringLiteral("0.5"));
    Click(form, "OKButton");
    EXPECT_EQ(form.result(), QDialog::Accepted) << Control<QLabel>(form, "StatusBar")->text().toStdString();
    EXPECT_EQ(item.qfvType, 8);
    EXPECT_EQ(item.qftType, 4);
    EXPECT_FLOAT_EQ(item.qfh, 3.3f);
    EXPECT_FLOAT_EQ(item.Efsz, 0.5f);
    // Compared for equality, not by a mask: the two losses picked from rows must leave no flag of
    // their own behind.
    EXPECT_EQ(item.UserFlags, THeatingEnergyItem::UserQfh | THeatingEnergyItem::UserEfsz);
    // 80 kWh/m2a heat need through a boiler of 1.02 on gas, plus the typed
    // losses and the auxiliary energy, gives a primary energy.
    EXPECT_GT(item.SpecificPrimerEnergy, 80);
}

// A heating whose regulation row is not chosen is not calculated: its
// results show "-" (they showed a primary energy counted with q f,h as 0)
// and their tip says what is missing, as the status line does; once the row
// is chosen they show the figures.
TEST_F(EnergyDialogsTest, AHeatingWithoutItsRegulationRowShowsNoPrimaryEnergy)
{
    THeatingEnergyItem item(Context());
    THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
    AddBoilerWithoutRegulation(form);
    // -1 stands for no row chosen. It is asserted first so that the dashes below are due to the
    // regulation row and not to some other state.
    ASSERT_EQ(item.qfhType, -1);
    const QString missing = item.MissingChoicesText();
    // QString::contains() is true for an empty text, so without this line the status line check
    // below would pass with nothing missing at all.
    ASSERT_FALSE(missing.isEmpty());
    EXPECT_TRUE(Control<QLabel>(form, "StatusBar")->text().contains(missing));
    for (const char *name : {"SpecificPrimerEnergy", "Sus", "PrimerEnergy"}) {
        const QLabel *label = Control<QLabel>(form, name);
        EXPECT_EQ(label->text(), QStringLiteral("-")) << name;
        // The tip is the language entry with the missing choices put in by arg(), the same text
        // that the status line has to contain.
        EXPECT_EQ(label->toolTip(), Tr(QStringLiteral("IDS_SYSTEMDIALOGNOTCALCULATED")).arg(missing)) << name;
    }
    // The row alone brings the figures: the checks below follow without OK, so the form
    // recalculates on each such choice.
    ChooseRow(form, "qfhTreeView", 2);
    ASSERT_TRUE(item.MissingChoicesText().isEmpty());
    for (const char *name : {"SpecificPrimerEnergy", "Sus", "PrimerEnergy"}) {
        const QLabel *label = Control<QLabel>(form, name);
        EXPECT_NE(label->text(), QStringLiteral("-")) << name;
        // A label can also differ from "-" by being empty, which is how a figure that does not
        // apply is shown, so both are excluded.
        EXPECT_FALSE(label->text().isEmpty()) << name;
        EXPECT_TRUE(label->toolTip().isEmpty()) << name;
    }
}

// Whether a result label and its caption are shown (their panel aside),
// and the label's text.
struct ResultLine {
    // Taken from isHidden(), which tells whether the label itself was hidden. isVisible() would be
    // false for every label of a form that is never shown, as in the test below.
    bool Shown;
    QString Text;
};
// Reads one result of any of the dialogs by its object name. A label and caption that disagree
// fail here, so callers need to look at Shown only once for both.
ResultLine ResultLineOf(QWidget &form, const char *name)
{
    const QLabel *label = Control<QLabel>(form, name);
    // The caption is found by convention: the label's object name with "Caption" after it, e.g.
    // "Sus" and "SusCaption". The temporary QByteArray lives to the end of the whole expression,
    // so the pointer is valid during the call.
    const QLabel *caption = Control<QLabel>(form, (QByteArray(name) + "Caption").constData());
    EXPECT_EQ(label->isHidden(), caption->isHidden()) << name;
    return {!label->isHidden(), label->text()};
}

// The 2023 rules' calculation of heating, hot water and ventilation gives
// its primary energy in the consumption record only: the specific primary
// energy, the Sus and the total (the area times the specific value) are no
// result there, so they hold no figure and are hidden with their captions
// (they showed 0.00, or a figure of the earlier rules). Cooling's 2023
// calculation gives its specific primary energy, not its Sus. Back under
// the earlier rules the figures show again.
TEST_F(EnergyDialogsTest, TheTwoThousandTwentyThreeRulesShowNoSpecificFigureTheirCalculationDoesNotGive)
{
    const char *const figures[] = {"SpecificPrimerEnergy", "Sus", "PrimerEnergy"};
    // Hidden and empty are checked apart: a label that is merely hidden could still hold a figure
    // of the other calculation. The second argument only tells the dialogs apart in a failure
    // message.
    const auto expectNone = [&](QWidget &form, const char *what) {
        for (const char *name : figures) {
            const ResultLine line = ResultLineOf(form, name);
            EXPECT_FALSE(line.Shown) << what << " " << name;
            EXPECT_TRUE(line.Text.isEmpty()) << what << " " << name << ": " << line.Text.toStdString();
        }
    };

    THeatingEnergyItem heating(Context());
    THeatingEnergyForm heatingForm(nullptr, building, 100, 80, heating, -1, Context());
    AddBoilerWithoutRegulation(heatingForm);
    ChooseRow(heatingForm, "qfhTreeView", 2);
    // Runs twice, before and after the change of rules, and reads the item anew each time. An
    // ASSERT in a lambda leaves the lambda only, so the test goes on after a failure here.
    const auto expectFigures = [&] {
        ASSERT_TRUE(heating.MissingChoicesText().isEmpty()) << heating.MissingChoicesText().toStdString();
        for (const char *name : figures) {
            const ResultLine line = ResultLineOf(heatingForm, name);
            EXPECT_TRUE(line.Shown) << name;
            EXPECT_TRUE(line.Text.contains(QStringLiteral("Wh/"))) << name << ": " << line.Text.toStdString();
        }
    };
    // Proves that the three figures are there under the earlier rules, so that their absence
    // further down is the work of CalcMode.
    expectFigures();
    // Entry 1 is the 2023 calculation. setCurrentIndex() emits currentIndexChanged but not
    // activated, and for this box that is enough to make the form recalculate.
    Control<QComboBox>(heatingForm, "CalcMode")->setCurrentIndex(1);
    // The 2023 calculation has choices of its own. They are made here so that the labels are empty
    // because of the rules and not because something is missing, which the next assertion
    // confirms.
    Control<QComboBox>(heatingForm, "SystemType")->setCurrentIndex(2);
    ChooseRow(heatingForm, "Reg0TreeView", 1);
    ASSERT_TRUE(heating.MissingChoicesText().isEmpty()) << heating.MissingChoicesText().toStdString();
    // Having no figure to show does not block the dialog: the system is complete and OK can be
    // pressed.
    ASSERT_TRUE(Control<QPushButton>(heatingForm, "OKButton")->isEnabled());
    expectNone(heatingForm, "heating");
    // The regulation row chosen under the earlier rules is not chosen again, so the figures come
    // back only if the item kept it through the change.
    Control<QComboBox>(heatingForm, "CalcMode")->setCurrentIndex(0);
    expectFigures();

    TWaterHeatingEnergyItem water(Context());
    TWaterHeatingEnergyForm waterForm(nullptr, building, 100, 30, water, -1, Context());
    AddUserBoiler(waterForm, "1.2");
    Control<QComboBox>(waterForm, "CalcMode")->setCurrentIndex(1);
    expectNone(waterForm, "hot water");

    // No generator is needed for this one: switching the rules is enough to empty the three
    // labels.
    TAiringEnergyItem airing(Context());
    TAiringEnergyForm airingForm(nullptr, building, 100, airing, -1, Context());
    Control<QComboBox>(airingForm, "CalcMode")->setCurrentIndex(1);
    expectNone(airingForm, "ventilation");

    TCoolingEnergyItem cooling(Context());
    TCoolingEnergyForm coolingForm(nullptr, building, 100, 20, 3000, cooling, -1, Context());
    Control<QComboBox>(coolingForm, "CalcMode")->setCurrentIndex(1);
    // Cooling is the mixed case, so it cannot use expectNone: the specific value and the total
    // stay, and the Sus alone goes.
    EXPECT_TRUE(ResultLineOf(coolingForm, "SpecificPrimerEnergy").Shown);
    EXPECT_TRUE(ResultLineOf(coolingForm, "PrimerEnergy").Shown);
    const ResultLine sus = ResultLineOf(coolingForm, "Sus");
    EXPECT_FALSE(sus.Shown);
    EXPECT_TRUE(sus.Text.isEmpty()) << sus.Text.toStdString();
}

// The generator's share is what holds OK back here: the shares of the list give 0.5 where the
// whole is 1. The other choices are all made, so that no other message can stand in the status
// line.
TEST_F(EnergyDialogsTest, ASharedGeneratorKeepsOkDisabledAndAMissingTableIsSaidBesideTheChoice)
{
    THeatingEnergyItem item(Context());
    THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
    Type(form, "alfak", QStringLiteral("0.5"));
    AddUserBoiler(form, "1.02");
    ASSERT_EQ(item.Stokers.size(), 1);
    // AddUserBoiler typed share 1 after the first; set the only one to 0.5.
    item.Stokers[0].Share = 0.5f;
    // Choosing a row also makes the form read the item again, which is how the share written
    // straight into the item above reaches the calculation.
    ChooseRow(form, "qfvTreeView", 3); // a row whose table is missing
    QLabel *missing = Control<QLabel>(form, "qfvMissing");
    // The note beside the choice belongs to the current row only: it appears with row 3 and has to
    // go again with row 8.
    EXPECT_FALSE(missing->isHidden());
    EXPECT_TRUE(missing->text().startsWith(Tr(QStringLiteral("IDS_LOSSCHOICEMISSING"))));
    ChooseRow(form, "qfvTreeView", 8);
    EXPECT_TRUE(missing->isHidden()) << "the none row is there";
    ChooseRow(form, "qftTreeView", 4);
    ChooseRow(form, "qfhTreeView", 0);
    ChooseRow(form, "EfszTreeView", 0);
    EXPECT_FALSE(Control<QPushButton>(form, "OKButton")->isEnabled());
    // The whole text is compared, not its beginning, so the share's message must be the only one
    // left once every loss has its row.
    EXPECT_EQ(Control<QLabel>(form, "StatusBar")->text(), Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+2")));
}

TEST_F(EnergyDialogsTest, HotWaterTakesItsHeaterAndLosses)
{
    // Set before the form is built, since the form is handed the building in its constructor.
    building.HotWaterNeed = 3000;
    TWaterHeatingEnergyItem item(Context());
    TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
    AddUserBoiler(form, "1.1");
    ChooseRow(form, "qftTreeView", 8);
    // A distribution loss chosen as typed but left empty is no value.
    Click(form, "qfvFromUser");
    // The refusal comes from the empty edit: the radio button has already made the typed figure
    // the source, and the status line must begin with the name of that loss.
    Click(form, "OKButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Control<QLabel>(form, "StatusBar")->text().startsWith(QStringLiteral("q HMV,v")));
    // Back to the table as the source. No row has been chosen there yet, so row 4 has to follow
    // before OK can be accepted.
    Click(form, "qfvFromTable");
    ChooseRow(form, "qfvTreeView", 4);
    Click(form, "OKButton");
    // An ASSERT, because the checks below are about what an accepted dialog leaves in the item;
    // after a refusal they would only add noise.
    ASSERT_EQ(form.result(), QDialog::Accepted) << Control<QLabel>(form, "StatusBar")->text().toStdString();
    ASSERT_EQ(item.Generators.size(), 1);
    // The same helper fills the generator's editor in each dialog, so the type comes from the
    // dialog: WaterHeating here, Heating and Cooler in the others.
    EXPECT_EQ(item.Generators[0].Type, TStokerItem::WaterHeating);
    EXPECT_FLOAT_EQ(item.Generators[0].Ck, 1.1f);
    EXPECT_EQ(item.qfvType, 4);
    EXPECT_EQ(item.qftType, 8);
    EXPECT_GT(item.SpecificPrimerEnergy, 0);
}

TEST_F(EnergyDialogsTest, HotWaterRefusesABadCollectorSurfaceNamingTheField)
{
    TWaterHeatingEnergyItem item(Context());
    TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
    AddUserBoiler(form, "1.1");
    ChooseRow(form, "qfvTreeView", 4);
    ChooseRow(form, "qftTreeView", 8);
    QComboBox *mode = Control<QComboBox>(form, "CollCalcMode");
    mode->setCurrentIndex(1);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex(). The test sends
    // it by hand so that the form's handler for the choice runs.
    emit mode->activated(1);
    // -4 reads well as a number, so it is the range and not the reading that refuses it. The
    // losses and the heater are given before, which leaves the surface as the only thing wrong.
    Type(form, "CollSurface", QStringLiteral("-4"));
    Click(form, "OKButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Control<QLabel>(form, "StatusBar")->text().contains(QStringLiteral("Kollektor felület")));
}

// Under the 2006 rules the correction factor lies between the category's
// bound and 1: 1.05 is refused naming the field, 0.9 is taken.
TEST_F(EnergyDialogsTest, LightingTakesItsFactorWithinItsRange)
{
    TLightingEnergyItem item(Context());
    TLightingEnergyForm form(nullptr, building, 100, 0.8f, 10, item, -1, Context());
    Type(form, "LightingFactor", QStringLiteral("1.05"));
    Click(form, "OKButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Control<QLabel>(form, "StatusBar")->text().startsWith(QStringLiteral("Korrekciós tényező (u)")))
        << Control<QLabel>(form, "StatusBar")->text().toStdString();
    // The refused form stays open with its text, so typing again and pressing OK is all that is
    // needed. 10 kWh/m2a x 0.9 then gives 9 kWh/m2a before the conversion to primary energy.
    Type(form, "LightingFactor", QStringLiteral("0.9"));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(item.LightingFactor, 0.9f);
    EXPECT_GT(item.SpecificPrimerEnergy, 0) << "10 kWh/m2a of lighting x 0.9 on electricity";
}

// Under the 2023 rules a chosen row gives its table value.
TEST_F(EnergyDialogsTest, LightingRowsGiveTheirTableValues)
{
    // Has to come before the item is built: the item takes its Mode from this option in its
    // constructor, as the assertion on Mode right after it shows.
    options.Energetic.EPBDCalculationNorm = 8;
    TLightingEnergyItem item(Context());
    ASSERT_EQ(item.Mode, 1);
    TLightingEnergyForm form(nullptr, building, 100, 0.8f, 10, item, -1, Context());
    QComboBox *fh = Control<QComboBox>(form, "FHType");
    fh->setCurrentIndex(2);
    // Sent by hand, as setCurrentIndex() does not emit it; without it the table value would not be
    // taken.
    emit fh->activated(2);
    EXPECT_EQ(item.FHType, 2);
    // The row number is the index into the table, and the edit below must show the same entry: row
    // 2 gives 75.
    EXPECT_FLOAT_EQ(item.FH, TLightingEnergyItem::FHTable[2]);
    EXPECT_EQ(Control<QLineEdit>(form, "FH")->text(), QStringLiteral("75"));
    Click(form, "OKButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A cooler, the fsz row and a duct: a duct whose air is not colder than its
// surroundings is refused with the warning.
TEST_F(EnergyDialogsTest, CoolingTakesItsCoolerDuctsAndLossRow)
{
    // Follows one cooling system to an accepted dialog, with two refusals on the way that differ
    // in kind: the duct's is a message box at Add, the efficiency's a text in the status line at
    // OK.
    TCoolingEnergyItem item(Context());
    TCoolingEnergyForm form(nullptr, building, 100, 20, 3000, item, -1, Context());
    Type(form, "NettoEnergy", QStringLiteral("3000"));
    Type(form, "WorkingHours", QStringLiteral("600"));
    AddUserBoiler(form, "0.3");
    ASSERT_EQ(item.Stokers.size(), 1);
    EXPECT_EQ(item.Stokers[0].Type, TStokerItem::Cooler);
    ChooseRow(form, "fszTreeView", 1);
    Type(form, "d", QStringLiteral("200"));
    Type(form, "Length", QStringLiteral("10"));
    // The temperature of the surroundings is left as the form opens with it: 26 is not colder than
    // that and is refused, 16 is and goes in.
    Type(form, "AirTemp", QStringLiteral("26"));
    Click(form, "AddAirCanal");
    // The count is asserted before the first message is read, and it also shows that nothing
    // earlier in the test raised one.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Tr(QStringLiteral("IDS_COOLINGCANALTEMPWARNING")));
    // The refusal comes before the list is touched, so the second Add below must give exactly one
    // duct and not two.
    EXPECT_TRUE(item.AirCanals.isEmpty());
    Type(form, "AirTemp", QStringLiteral("16"));
    Click(form, "AddAirCanal");
    ASSERT_EQ(item.AirCanals.size(), 1);
    EXPECT_FLOAT_EQ(item.AirCanals[0].d, 200);
    Type(form, "VentEfficiency", QStringLiteral("0"));
    // 0 is a readable number, so this refusal comes from the allowed range. The cooler, the duct
    // and the loss row stay as they were for the next OK.
    Click(form, "OKButton");
    EXPECT_NE(form.result(), QDialog::Accepted) << "an efficiency of 0 is refused";
    EXPECT_TRUE(Control<QLabel>(form, "StatusBar")->text().startsWith(QStringLiteral("Hatásfok")));
    Type(form, "VentEfficiency", QStringLiteral("55"));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted) << Control<QLabel>(form, "StatusBar")->text().toStdString();
    EXPECT_EQ(item.fszType, 1);
    // Nobody typed this 10: it is the table value of row 1, stored beside the row's number.
    EXPECT_FLOAT_EQ(item.fsz, 10);
    EXPECT_FLOAT_EQ(item.NettoEnergy, 3000);
    // The efficiency is kept as the typed percentage, 55 and not 0.55.
    EXPECT_FLOAT_EQ(item.VentEfficiency, 55);
    EXPECT_GT(item.SpecificPrimerEnergy, 0);
}

// A greyed button of a list's editor says what it waits for: the
// generator's Add its energy carrier (and what else the editor lacks),
// Modify a row of the list; a duct's Add its size. Given, the button is
// enabled and the tip goes.
TEST_F(EnergyDialogsTest, AGreyedAddSaysWhatItWaitsFor)
{
    // Both editors are filled with one thing left out, so that the tip can name only that; the
    // last one is then given and the button must follow at once, without another click.
    TCoolingEnergyItem item(Context());
    TCoolingEnergyForm form(nullptr, building, 100, 20, 3000, item, -1, Context());
    QPushButton *add = Control<QPushButton>(form, "AddStoker");
    QPushButton *modify = Control<QPushButton>(form, "ModifyStoker");
    Click(form, "CkFromUser");
    Type(form, "CkDescription", QStringLiteral("Split klíma"));
    Type(form, "Ck", QStringLiteral("0.3"));
    Type(form, "qkv", QStringLiteral("0.1"));
    Type(form, "alfak", QStringLiteral("1"));
    EXPECT_FALSE(add->isEnabled());
    // Looked for inside the tip rather than compared with it, because the tip can list several
    // needs at the same time.
    EXPECT_TRUE(add->toolTip().contains(Tr(QStringLiteral("IDS_STOKERNEEDS+0")))) << add->toolTip().toStdString();
    EXPECT_FALSE(add->toolTip().contains(Tr(QStringLiteral("IDS_STOKERNEEDS+1")))) << "the share is given";
    // Modify waits for something else than Add: filling in the editor does not help it while no
    // row of the list is selected.
    EXPECT_TRUE(modify->toolTip().contains(Tr(QStringLiteral("IDS_BUTTONWAITSFORROW")))) << modify->toolTip().toStdString();
    // The box is set by position, which EnergySourceListPosition gives for the pair (1, 0), so the
    // test does not depend on how the list is laid out.
    Control<QComboBox>(form, "EnergySourceType")->setCurrentIndex(EnergySourceListPosition(1, 0));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(add->toolTip().isEmpty()) << add->toolTip().toStdString();

    QPushButton *duct = Control<QPushButton>(form, "AddAirCanal");
    // The length alone is not enough: Add stays greyed until the diameter is there too.
    Type(form, "Length", QStringLiteral("10"));
    EXPECT_FALSE(duct->isEnabled());
    EXPECT_TRUE(duct->toolTip().contains(Tr(QStringLiteral("IDS_DUCTNEEDS+0")))) << duct->toolTip().toStdString();
    Type(form, "d", QStringLiteral("200"));
    EXPECT_TRUE(duct->isEnabled()) << duct->toolTip().toStdString();
    EXPECT_TRUE(duct->toolTip().isEmpty());
}

// With English serving the user interface every energy dialog is built
// translated, and no label shows a key.
TEST_F(EnergyDialogsTest, EnglishTranslatesTheDialogs)
{
    // The language is switched before the first form, since the forms are built with their texts.
    // The exact English texts below come from different dialogs, and the loop at the end covers
    // the labels of all six.
    ASSERT_TRUE(SelectEnglishUserInterface());
    THeatingEnergyItem heating(Context());
    THeatingEnergyForm h(nullptr, building, 100, 80, heating, -1, Context());
    EXPECT_EQ(Control<QLabel>(h, "CalcModeLabel")->text(), QStringLiteral("Calculation method:"));
    EXPECT_EQ(Control<QComboBox>(h, "CalcMode")->itemText(1), QStringLiteral("By the 2023 rules (9/2023 ÉKM)"));
    TWaterHeatingEnergyItem water(Context());
    TWaterHeatingEnergyForm w(nullptr, building, 100, 30, water, -1, Context());
    // Only the fixed part is translated; the item's own name follows it unchanged.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Domestic hot-water system data - ") + water.Name);
    TCoolingEnergyItem cooling(Context());
    TCoolingEnergyForm c(nullptr, building, 100, 20, 3000, cooling, -1, Context());
    EXPECT_EQ(Control<QRadioButton>(c, "Square")->text(), QStringLiteral("Rectangular"));
    TLightingEnergyItem lighting(Context());
    TLightingEnergyForm l(nullptr, building, 100, 0.8f, 10, lighting, -1, Context());
    EXPECT_EQ(l.windowTitle(), QStringLiteral("Lighting system data - ") + lighting.Name);
    TSolarEnergyItem solar(Context());
    TSolarEnergyForm s(nullptr, building, 100, solar, -1, Context());
    EXPECT_EQ(Control<QRadioButton>(s, "TypeLoss")->text(), QStringLiteral("Loss"));
    TPVGIS record;
    TPVGISForm p(nullptr, record);
    EXPECT_EQ(Control<QPushButton>(p, "CalculateButton")->text(), QStringLiteral("Calculate"));
    // The casts give the list one element type, as a range-for over a braced list of different
    // pointer types does not compile. findChildren() searches at every depth, so labels inside
    // panels are covered too.
    for (QWidget *form : {static_cast<QWidget *>(&h), static_cast<QWidget *>(&w), static_cast<QWidget *>(&c),
                          static_cast<QWidget *>(&l), static_cast<QWidget *>(&s), static_cast<QWidget *>(&p)})
        for (QLabel *label : form->findChildren<QLabel *>())
            EXPECT_FALSE(label->text().contains(QStringLiteral("IDS_"))) << label->objectName().toStdString();
}

// Load 2 kW at 15 C and 10 kW at -15 C against a constant primary output
// of 5 kW cross at 3.75 C; "bivalencia hőm." stops the primary generator there.
TEST_F(EnergyDialogsTest, BivalenceFindsWhereTheLinesCross)
{
    TBivalence record;
    // A climate of 100 hours at each whole degree from -20 C up.
    const DegreeHoursSource hours = [](float inside, float dt, float &degreeHours, float &h) {
        // Stands in for the real climate data. For 20 C inside and dt = 16.25 the limit is t =
        // 3.75 C.
        const float t = inside - dt;
        // The hours colder than t: (3.75 + 20) x 100 = 2375. Below -20 C there are none, and
        // without the first branch the number would turn negative.
        h = t < -20 ? 0 : (t + 20) * 100;
        // Hours times the mean difference from the inside. (t - 20) / 2 is the middle of -20 and
        // t, here -8.125 C, so the result is 2375 x 28.125, about 66797 degree hours.
        degreeHours = h * (inside - (t - 20) / 2);
        return true;
    };
    TCalcBivalenceForm form(nullptr, record, building, hours);
    Type(form, "InsideTemp", QStringLiteral("20"));
    Type(form, "HeatingStartTemp", QStringLiteral("15"));
    Type(form, "MinHeatingPower", QStringLiteral("2"));
    Type(form, "MaxHeatingPower", QStringLiteral("10"));
    Type(form, "MaxHeatingPowerTemp", QStringLiteral("-15"));
    Type(form, "HeaterMaxPower", QStringLiteral("5"));
    // The load grows by 8 kW over 30 degrees, so it reaches 5 kW at 15 - 3 x 30 / 8 = 3.75 C. The
    // record has it before OK, as the form calculates while the fields are typed.
    EXPECT_NEAR(record.BivalenceTemp, 3.75, 1e-4);
    EXPECT_FALSE(record.Flags & TBivalence::TwoPoints) << "the two-point edits are empty";
    QComboBox *stop = Control<QComboBox>(form, "StopPrimaryHeaterTemp");
    stop->setCurrentIndex(0);
    emit stop->activated(0);
    // The mask leaves the record's other flags out of the comparison, while both of these must be
    // set together.
    EXPECT_EQ(record.Flags & (TBivalence::HasStop | TBivalence::StopsAtBivalence),
              TBivalence::HasStop | TBivalence::StopsAtBivalence);
    // Neither bound may be reached: this climate has 2375 hours below the stop at 3.75 C and
    // another 1125 from there up to 15 C, so there is heating to do on both sides.
    EXPECT_GT(record.FirstHeaterRate, 0);
    EXPECT_LT(record.FirstHeaterRate, 1);
    EXPECT_FALSE(form.DurationChart()->series().isEmpty());
    // A text that is no number, typed after a good calculation: the results already in the record
    // must not let OK through.
    Type(form, "HeaterMaxPower", QStringLiteral("öt"));
    Click(form, "OK");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Control<QLabel>(form, "StatusBar")->text().startsWith(QStringLiteral("Max. teljesítmény")));
    Type(form, "HeaterMaxPower", QStringLiteral("5"));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Directs the PVGIS requests to an address of the test's choice by way of the registry value that
// holds the service's base address.
class PVGISDialogTest : public EnergyDialogsTest {
protected:
    // Must be called before the dialog sends its request. The ASSERT inside returns from this
    // function only, not from the test that called it.
    void SetBaseAddress(const QString &address)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true));
        reg.WriteString(QStringLiteral("PVGISBaseAddress"), address);
    }
    // Runs after each test, also after one that an ASSERT has ended, so the address of a local
    // server that is gone does not stay in the registry for the next one.
    ~PVGISDialogTest() override { SetBaseAddress(QString()); }
};

TEST_F(PVGISDialogTest, TheServiceAnswersFromLocalhostAndTheYieldReachesTheItem)
{
    // Gives the same stored answer to whatever is asked, so what the dialog sends has to be
    // checked separately, from the list of requests the server keeps.
    LocalHttpServer server([](const LocalHttpServer::Request &) {
        return FileResponse(QStringLiteral(KV_TEST_DATA "/pvgis/pvcalc_fixed_basic.txt"));
    });
    // The address is known only once the server is up, so this cannot come earlier.
    SetBaseAddress(server.BaseAddress());
    options.Energetic.EPBDCalculationNorm = 8;
    TSolarEnergyItem item(Context());
    ASSERT_EQ(item.Mode, 1);
    item.PVGIS.SetPosition(45, 8);
    // The production dialog opens the PVGIS dialog, which asks the service.
    PVGISDialogHook() = [](QWidget *owner, TPVGIS &record) {
        TPVGISForm pvgis(owner, record);
        Type(pvgis, "PeakPower", QStringLiteral("4"));
        QComboBox *mounting = Control<QComboBox>(pvgis, "BuildingMode");
        mounting->setCurrentIndex(1);
        // OK is pressed without Calculate before it, so OK itself has to ask the service. The
        // single request counted below confirms that it asks once.
        Click(pvgis, "OkButton");
        return pvgis.result() == QDialog::Accepted;
    };
    TSolarEnergyForm form(nullptr, building, 100, item, -1, Context());
    // The order matters: first the photovoltaic type, then PVGIS as the source of the yield, and
    // only then the button that belongs to that source.
    Click(form, "Type2PV");
    Click(form, "PVCalcPVGIS");
    Click(form, "PVGISCalcButton");
    ASSERT_EQ(server.Requests.size(), 1);
    // The typed "4" goes out with six decimals.
    EXPECT_TRUE(server.Requests[0].Target.contains("peakpower=4.000000"));
    // The record handed to the hook is the item's own, so the yield from the answer is there
    // before the production dialog is accepted. Its OK then carries it on to OriginalEnergy.
    EXPECT_FLOAT_EQ(item.PVGIS.EnergyProduction, 1240);
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(item.OriginalEnergy, 1240);
    EXPECT_TRUE(item.Flags & TSolarEnergyItem::Photovoltaic);
    // Under the 2023 rules a PV gain of Q is -Q of electricity.
    EXPECT_FLOAT_EQ(item.EnergyConsumptions.Values[0], -1240);
}

TEST_F(PVGISDialogTest, WithoutTheServiceTheDialogSaysSoAndKeepsTheEarlierValues)
{
    // A port nobody listens on.
    quint16 port = 0;
    {
        // listen() without a port lets the system pick a free one. The probe closes at the end of
        // this block, so the number is left with nobody behind it and the connection is refused
        // quickly.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    SetBaseAddress(QStringLiteral("http://127.0.0.1:%1").arg(port));
    TPVGIS record;
    record.SetPosition(45, 8);
    record.PeakPower = 3;
    // An invented earlier result, easy to recognise: if the failed request cleared or overwrote
    // it, both the record and the label below would show that.
    record.EnergyProduction = 999;
    TPVGISForm pvgis(nullptr, record);
    Click(pvgis, "CalculateButton");
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(Tr(QStringLiteral("IDS_PVGISNOTREACHED"))));
    EXPECT_FLOAT_EQ(record.EnergyProduction, 999);
    EXPECT_EQ(Control<QLabel>(pvgis, "EnergyProduction")->text(), QStringLiteral("999 kWh"));
}

// The monthly chart of the grid-connected results, at the dialog's own size,
// shows both axis titles whole: neither is cut to "Havi energiah..." or
// "Havi fajlagos ...".
TEST_F(PVGISDialogTest, TheMonthlyChartShowsItsAxisTitlesWhole)
{
    TPVGIS record;
    record.SetPosition(45, 8);
    record.PeakPower = 3;
    record.EnergyProduction = 1240;
    // Fills the twelve months with rising values, the first series from 60 to 170 and the second
    // from 70 to 202, so the charts have something to draw without any request.
    for (int m = 0; m < 12; ++m)
        record.Monthly[size_t(m)] = {60.0f + 10 * m, 70.0f + 12 * m, 5.0f};
    TPVGISForm pvgis(nullptr, record);
    // The titles are fitted to the room the chart gets, and that is settled only when the dialog
    // is laid out at its real size. So it is shown, and the waiting events are handled, before
    // anything is read.
    pvgis.show();
    QCoreApplication::processEvents();
    // The chart and its view are fetched in two ways, by number from the form and by object name;
    // 1 and "Chart1" have to mean the same chart.
    QChart *chart = pvgis.Chart(1);
    ASSERT_NE(chart, nullptr);
    auto *view = pvgis.findChild<QChartView *>(QStringLiteral("Chart1"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    // repaint() paints at once, where update() would only ask for it later, so the scene is
    // complete when its items are read.
    view->viewport()->repaint();
    QStringList texts;
    // Qt Charts keeps an axis title as a text item of the scene and writes the shortened form into
    // that item, so reading the texts shows a cut title without comparing pictures.
    for (const QGraphicsItem *item : chart->scene()->items())
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text && text->isVisible())
            texts << text->toPlainText();
    // With no text found the loop below would have nothing to check and would pass.
    ASSERT_FALSE(texts.isEmpty());
    // Both forms of the ellipsis are looked for, three dots and the single character U+2026.
    for (const QString &text : std::as_const(texts))
        EXPECT_FALSE(text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) << text.toStdString();
    // The absence of dots is not enough, as a title could be missing altogether: each full text
    // must be among those found. A failure lists what was there instead.
    for (const char *key : {"IDS_PVGISCHART+0", "IDS_PVGISCHART+1"})
        EXPECT_TRUE(texts.contains(Tr(QString::fromLatin1(key)))) << key << ": " << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(PVGISDialogTest, ABadInputIsRefusedBeforeAnyRequest)
{
    TPVGIS record;
    record.SetPosition(45, 8);
    TPVGISForm pvgis(nullptr, record);
    Type(pvgis, "PeakPower", QStringLiteral("4"));
    // The peak power is good, so the loss is the only cause. 100 is itself outside the range,
    // which makes this a check of the upper bound.
    Type(pvgis, "SystemLoss", QStringLiteral("100"));
    Click(pvgis, "OkButton");
    EXPECT_NE(pvgis.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Tr(QStringLiteral("IDS_PVGISINPUTERROR+1")));
}

} // namespace

namespace {

// Registers the energy dialogs before each test, so that the frame can open the one for the kind
// of system asked for. The exchange files go to a temporary directory that is removed with the
// fixture.
class SystemsFrameTest : public EnergyDialogsTest {
protected:
    SystemsFrameTest() { RegisterEnergyDialogs(); }
    QTemporaryDir dir;
};

// One building serves both frames: the first shows its list 0 and the second its list 1, so the
// file is the only way by which the system can get from one to the other.
TEST_F(SystemsFrameTest, ANewSystemGoesThroughItsDialogAndTheFileCarriesItToAnotherList)
{
    Building b;
    TSystemsFrame frame;
    frame.Init(b, 0, TSystemsFrame::DragSource, Context(), nullptr);
    int shown = 0;
    // Answers every modal dialog opened while it is in scope. The type tells them apart: the
    // heating dialog is filled in, anything else is accepted as it stands.
    ScopedModalRunner runner([&](QDialog &dialog) {
        ++shown;
        if (auto *heating = dynamic_cast<THeatingEnergyForm *>(&dialog)) {
            Type(*heating, "SystemName", QStringLiteral("Gázkazán"));
            AddUserBoiler(*heating, "1.02");
            ChooseRow(*heating, "qfvTreeView", 8);
            ChooseRow(*heating, "qftTreeView", 4);
            ChooseRow(*heating, "qfhTreeView", 0);
            Click(*heating, "EfszFromUser");
            Type(*heating, "Efsz", QStringLiteral("0.5"));
            Click(*heating, "OKButton");
            // Returns what the dialog itself decided, so a refused OK ends as a refusal and no
            // system is added.
            return heating->result();
        }
        return int(QDialog::Accepted); // the check list, every row ticked
    });
    frame.NewSystem(EnergyKind::Heating);
    ASSERT_EQ(b.Systems[0].size(), 1);
    EXPECT_EQ(b.Systems[0][0].Name(), QStringLiteral("Gázkazán"));
    EXPECT_EQ(frame.SystemsList()->count(), 1);

    const QString file = dir.path() + QStringLiteral("/systems.xml");
    // Replaces the file dialog. The text is captured by reference, so it has to stay alive as long
    // as the frame may ask for it.
    frame.ChooseFile = [&](bool) { return file; };
    frame.SystemsList()->setCurrentRow(0);
    frame.ExportSystemsClick(); // the check list answers OK with every row ticked
    ASSERT_TRUE(QFile::exists(file));

    TSystemsFrame variant;
    variant.Init(b, 1, 0, Context(), nullptr);
    variant.ChooseFile = [&](bool) { return file; };
    variant.ImportSytemsClick();
    // The system arrives under the same name, and list 0 still has its single one: the import adds
    // to the frame's own list only.
    ASSERT_EQ(b.Systems[1].size(), 1);
    EXPECT_EQ(b.Systems[1][0].Name(), QStringLiteral("Gázkazán"));
    EXPECT_EQ(b.Systems[0].size(), 1);

    // A damaged file is refused with a message and changes nothing.
    WriteTestFile(file, "<Kalvend32Project><Kalvend32HeatingSystemItem><Name>x</Name>");
    // Counted before the damaged file is read, so that exactly one new message is expected
    // whatever was said earlier.
    const int messages = int(prompts.Messages.size());
    variant.ImportSytemsClick();
    ASSERT_EQ(prompts.Messages.size(), messages + 1);
    EXPECT_TRUE(prompts.Messages.last().Text.contains(QStringLiteral("systems.xml")));
    EXPECT_EQ(b.Systems[1].size(), 1);
}

} // namespace

namespace {

// Under the 2023 rules the consumption items: a standard usage picked at the
// name, added, then loaded back into the editor by a double click.
TEST_F(EnergyDialogsTest, HotWaterTakesAStandardUsageAndLoadsAnItemByDoubleClick)
{
    options.Energetic.EPBDCalculationNorm = 8;
    TWaterHeatingEnergyItem item(Context());
    ASSERT_EQ(item.Mode, 1);
    TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
    QComboBox *category = Control<QComboBox>(form, "HMVBuildingCategory");
    category->setCurrentIndex(2);
    emit category->activated(2);
    // Row 2 is used from here on, so there must be at least three standard usages.
    ASSERT_GE(StdHMVTypes().size(), 3);
    const TStdHMVType *chosen = GetStdHMVType(2);
    {
        // Limited to this block: only the picker opened by the button is answered here. A dialog
        // of another type is rejected, which the checks after the block would then show.
        ScopedModalRunner runner([](QDialog &dialog) {
            auto *picker = dynamic_cast<TTreeForComboForm *>(&dialog);
            if (!picker)
                return int(QDialog::Rejected);
            // One row for each standard usage is what makes row 2 of the tree the same as
            // GetStdHMVType(2).
            EXPECT_EQ(picker->TreeView->topLevelItemCount(), StdHMVTypes().size());
            picker->TreeView->setCurrentItem(picker->TreeView->topLevelItem(2));
            picker->ChooseSelected();
            return picker->result();
        });
        Click(form, "InsideSpeedButton");
    }
    EXPECT_EQ(Control<QLineEdit>(form, "ConsumptionItemName")->text(), GetStdHMVTypeText(2));
    EXPECT_EQ(Control<QLineEdit>(form, "ConsumptionItemDailyValue")->text(), QString::number(chosen->DailyValue, 'g', 4));
    EXPECT_EQ(Control<QComboBox>(form, "ConsumptionItemUnit")->currentIndex(), chosen->Unit);
    Type(form, "ConsumptionItemDailyQuantity", QStringLiteral("12"));
    Click(form, "AddHMVConsumptionItemButton");
    ASSERT_EQ(item.HMVUsings.size(), 1);
    // The list gets the quantity typed by hand together with the daily value that the picker
    // filled in.
    EXPECT_EQ(item.HMVUsings[0].Quantity, 12);
    EXPECT_FLOAT_EQ(item.HMVUsings[0].DailyValue, chosen->DailyValue);

    // Another item typed; the first loaded back by a double click.
    Type(form, "ConsumptionItemName", QStringLiteral("Konyha"));
    Type(form, "ConsumptionItemDailyValue", QStringLiteral("0.5"));
    Type(form, "ConsumptionItemDailyQuantity", QStringLiteral("40"));
    Click(form, "AddHMVConsumptionItemButton");
    ASSERT_EQ(item.HMVUsings.size(), 2);
    QTreeWidget *list = Control<QTreeWidget>(form, "HMVConsumptionsList");
    // Sends the signal instead of a mouse event. Row 0 is the first item, while the editor was
    // last used for the second, so the values read below can only come from the list.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(Control<QLineEdit>(form, "ConsumptionItemName")->text(), GetStdHMVTypeText(2));
    EXPECT_EQ(Control<QLineEdit>(form, "ConsumptionItemDailyQuantity")->text(), QStringLiteral("12"));
    // The product is worked out again for the loaded item: 12 times its daily value, with five
    // significant digits. Only the beginning is compared, as more text may follow the number.
    EXPECT_TRUE(Control<QLabel>(form, "ConsumptionItemQuantityLabel")->text().startsWith(
        QStringLiteral("= ") + QString::number(12 * chosen->DailyValue, 'g', 5)));
}

} // namespace

namespace {

// A double click on a duct loads it into the editor (a round one enables its
// diameter only); one on the building's estimate takes it as the net need.
TEST_F(EnergyDialogsTest, CoolingLoadsADuctAndTheEstimateByDoubleClick)
{
    TCoolingEnergyItem item(Context());
    // The duct is in the item before the form is built, so the list has its row from the start.
    TAirCanal duct;
    duct.d = 160;
    duct.Length = 7;
    duct.AirTempSummer = 15;
    duct.OutsideTempSummer = 28;
    item.AirCanals.append(duct);
    TCoolingEnergyForm form(nullptr, building, 100, 20, 2500, item, -1, Context());
    // Sets the editor to the other shape first. Loading the round duct must then switch it back,
    // or the edit A would still be enabled.
    Click(form, "Square");
    QTreeWidget *list = Control<QTreeWidget>(form, "AirCanalsList");
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(Control<QLineEdit>(form, "d")->text(), QStringLiteral("160"));
    EXPECT_EQ(Control<QLineEdit>(form, "AirTemp")->text(), QStringLiteral("15"));
    EXPECT_TRUE(Control<QLineEdit>(form, "d")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(form, "A")->isEnabled());
    EXPECT_FLOAT_EQ(form.EditedDuct.Length, 7);
    // Called directly and not through a signal. The 2500 it takes over is the estimate given to
    // the form's constructor, and it reaches the item without OK.
    form.CalculatedNettoEnergyDblClick();
    EXPECT_EQ(Control<QLineEdit>(form, "NettoEnergy")->text(), QStringLiteral("2500"));
    EXPECT_FLOAT_EQ(item.NettoEnergy, 2500);
}

} // namespace

namespace {

// The simple collector's tilt: 30 opens as its entry, 37 as the typed text;
// -5 is said and the list moves to 15 degrees, which the next reading takes.
TEST_F(EnergyDialogsTest, HotWaterMovesTheSimpleCollectorsTiltIntoItsRange)
{
    // The collector needs its tables; without them the checks below would say nothing about the
    // tilt.
    ASSERT_NE(SimpleCollectorTables(), nullptr);
    TWaterHeatingEnergyItem item(Context());
    // Both flags are needed for the form to open on the simple collector: one turns the collector
    // on, the other picks the way it is calculated.
    item.UserFlags |= TWaterHeatingEnergyItem::UseCollector | TWaterHeatingEnergyItem::SimpleCollector;
    item.SimpleHMVCollector.Gradient = 30;
    item.SimpleHMVCollector.Compass = 100;
    {
        // The first form is closed by its block before the item is changed, so no two forms work
        // on the same item at a time.
        TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
        // 30 is found as entry 4, and 15 is entry 5 further down, so the list runs from steep to
        // flat. The compass value 100 is compared as text.
        EXPECT_EQ(Control<QComboBox>(form, "CollGradient")->currentIndex(), 4);
        EXPECT_EQ(Control<QComboBox>(form, "CollCompass")->currentText(), QStringLiteral("100"));
    }
    item.SimpleHMVCollector.Gradient = 37;
    TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
    QComboBox *gradient = Control<QComboBox>(form, "CollGradient");
    EXPECT_EQ(gradient->currentText(), QStringLiteral("37"));
    // Drops whatever was said so far, so that a message found below belongs to the -5.
    prompts.Messages.clear();
    gradient->setEditText(QStringLiteral("-5"));
    // setEditText() does not emit it, yet the range is checked when editing ends, so the test
    // sends it as leaving the field would.
    emit gradient->lineEdit()->editingFinished();
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.last().Text, Tr(QStringLiteral("IDS_SIMPLECOLLGRADIENTERROR")));
    EXPECT_EQ(gradient->currentIndex(), 5);
    EXPECT_EQ(item.SimpleHMVCollector.Gradient, -5) << "taken at the next reading";
    // Any other field will do: typing into it makes the form read all of them again, and that is
    // when the 15 from the list replaces the -5 in the item.
    Type(form, "CollSurface", QStringLiteral("4"));
    EXPECT_EQ(item.SimpleHMVCollector.Gradient, 15);
    EXPECT_EQ(item.SimpleHMVCollector.Compass, 100);
}

} // namespace
