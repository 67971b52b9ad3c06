/*
 * Drives the project options dialog through its named controls and compares the TProjektOptions it
 * works on before and after. A test passes a lambda of steps to Run, which arms them with Drive,
 * opens the dialog on the fixture's Options and returns true for OK and false for Cancel. Options
 * outlives a single Run, so a second dialog in the same test starts from what the first one
 * stored, while Changed is cleared before each. One test applies its checks to the program options
 * dialog as well. The last two tests replace the device lists, and in one case the medium lookup,
 * and put the previous ones back when they end.
 */
#include "OptionsTestSupport.h"

#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "platform/Xml.h"
#include "storage/HydraulicOptions.h"
#include "storage/ProjektSettingsFile.h"
#include "support/TestSupport.h"
#include "storage/EPBDNorms.h"
#include "storage/ProgramOptions.h"
#include "ui/options/ProgramOptionsForm.h"
#include "ui/options/ProjektOptionsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Holds the options under test and the helpers that reach the dialog. Nothing here resets Options
// between two runs of one test, so a test that needs a fresh project assigns a new value itself.
class ProjektOptionsFormTest : public OptionsDialogTest {
protected:
    ProjektOptionsFormTest()
    {
        // The norm value is the index of its entry in the EPBDCalculationNorm list. Tests that
        // depend on another rule set overwrite it before opening the dialog.
        Options.Energetic.EPBDCalculationNorm = 7;
        // The tube type and valve mode are values the lists offered by the dialog do not contain.
        // They are planted here so that a test can see them survive OK, where a plain read of an
        // empty list would wipe them.
        Options.Radiator.Hydraulic.TubeType = QStringLiteral("Acélcső");
        Options.Radiator.Hydraulic.ValveMode0 = 3;
    }
    // Runs the dialog with the steps; true on OK.
    bool Run(std::function<void(QDialog &)> steps)
    {
        // The steps must be armed before the dialog opens, because the call below returns after
        // the dialog has closed. The runner stays in a local so that it lives through that call.
        // An ASSERT that fails inside the steps returns from the lambda, not from the test.
        auto runner = Drive(std::move(steps));
        // Cleared so that a flag raised by an earlier run in the same test cannot pass for the
        // result of this one.
        Changed = false;
        return RunProjektOptionsDialog(nullptr, Options, nullptr, Changed);
    }
    // Hours run down the table from row 1 and values run across from column 1. Row r belongs to
    // array index r - 1: the cell (12, 4) is Sun[11].Dir and the cell (16, 1) is te[15].
    static QTableWidget *Summer(QDialog &d) { return Control<QTableWidget>(d, "SummerMeteorologyValuesTable"); }
    // A cell without an item reads as a null string, which compares equal to an empty one. A wrong
    // row or column thus fails the comparison instead of dereferencing null.
    static QString Cell(QTableWidget *t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
    // click() runs the connected handlers before it returns, so the next step already sees their
    // effect. On a disabled button it does nothing.
    static void Click(QDialog &d, const char *button) { Control<QPushButton>(d, button)->click(); }

    TProjektOptions Options{ProjektOptionsProgramDefaults{}};
    bool Changed = false;
};

// Edits a few fields on several pages, accepts, and then checks three things: the edits arrived,
// the unlisted tube type and valve mode are still there, and the groups no step touched came back
// equal.
TEST_F(ProjektOptionsFormTest, OkTakesTheControlsAndKeepsWhatTheDeviceDatabaseCouldNotList)
{
    // A full copy, because the dialog works on Options itself.
    const TProjektOptions before = Options;
    ASSERT_TRUE(Run([&](QDialog &d) {
        // A decimal comma here and a decimal point in the next field: both spellings have to read
        // as numbers.
        Control<QLineEdit>(d, "HeatingInSideTemp")->setText(QStringLiteral("21,5"));
        Control<QLineEdit>(d, "IDiffFactor")->setText(QStringLiteral("1.5"));
        Control<QCheckBox>(d, "UserDefinedDistrictCooling")->setChecked(true);
        Control<QLineEdit>(d, "DistrictCoolingCO2")->setText(QStringLiteral("200"));
        Control<QLineEdit>(d, "RadiatorForwardTemperature")->setText(QStringLiteral("75"));
        Control<QLineEdit>(d, "PointZeta2")->setText(QStringLiteral("1.8"));
        Click(d, "OK");
    }));
    // The comparison is exact, so the text has to arrive as the very float the literal gives, with
    // no rounding on the way through the control.
    EXPECT_EQ(Options.Heating.InSideTemp, 21.5f);
    EXPECT_EQ(Options.Energetic.IDiffFactor, 1.0f) << "capped at 1";
    EXPECT_EQ(Options.Energetic.DistrictCooling.UserDefined, 1);
    EXPECT_EQ(Options.Energetic.DistrictCooling.CO2, 200.0f);
    // The cooling values were changed just above. The heating block next to it has to stay as it
    // was, which shows that the two user-defined sets are read separately.
    EXPECT_EQ(Options.Energetic.DistrictHeating, before.Energetic.DistrictHeating);
    EXPECT_EQ(Options.Radiator.Hydraulic.Medium.ForwardTemperature, 75.0f);
    // The digit in the control's name is the array index, so PointZeta2 writes PointZeta[2].
    EXPECT_EQ(Options.Point.PointZeta[2], 1.8f);
    EXPECT_EQ(Options.Radiator.Hydraulic.TubeType, QStringLiteral("Acélcső"));
    EXPECT_EQ(Options.Radiator.Hydraulic.ValveMode0, 3);
    // From here on the groups were shown but not edited. Showing a value as text and reading it
    // back on OK must not alter it.
    EXPECT_EQ(Options.EnergySources, before.EnergySources);
    EXPECT_EQ(Options.Meteorology, before.Meteorology);
    EXPECT_EQ(Options.Panel, before.Panel);
    EXPECT_EQ(Options.FloorHeating, before.FloorHeating);
    EXPECT_EQ(Options.NormalSection, before.NormalSection);
}

// With English serving the user interface the dialog is built translated,
// its fixed lists and list columns included.
TEST_F(ProjektOptionsFormTest, EnglishTranslatesTheDialogAndItsFixedLists)
{
    // In place of the fixture's empty English.
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    // Taken after the language switch, so the last comparison covers what the translated dialog
    // does and nothing else.
    const TProjektOptions before = Options;
    EXPECT_FALSE(Run([&](QDialog &d) {
        // The texts are checked inside the steps because the dialog's controls exist while it
        // runs, not after Run has returned.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Project options"));
        EXPECT_EQ(Control<QComboBox>(d, "UsingMode")->itemText(1), QStringLiteral("intermittent"));
        EXPECT_EQ(Control<QComboBox>(d, "Pollution")->itemText(1), QStringLiteral("clean, rural"));
        EXPECT_EQ(Control<QTreeWidget>(d, "PointTypeRules")->headerItem()->text(3), QStringLiteral("Reducer type"));
        EXPECT_EQ(Control<QPushButton>(d, "Cancel")->text(), QStringLiteral("Cancel"));
        Click(d, "Cancel");
    }));
    EXPECT_EQ(Options, before);
}

// An unreadable field makes OK refuse and keep the dialog open with a message. The Cancel that
// follows has to drop the good edits along with the bad one.
TEST_F(ProjektOptionsFormTest, AValueThatDoesNotReadStopsOkAndCancelLeavesTheOptions)
{
    const TProjektOptions before = Options;
    QString status;
    EXPECT_FALSE(Run([&](QDialog &d) {
        // A negative outside temperature is a valid entry. The zero humidity in the next line is
        // the one refused, as the message quoting 0 confirms.
        Control<QLineEdit>(d, "OutSideTemp")->setText(QStringLiteral("-5"));
        Control<QLineEdit>(d, "OutSideRelHum")->setText(QStringLiteral("0"));
        Click(d, "OK");
        // Copied out while the label exists, to be compared after the dialog is gone.
        status = Control<QLabel>(d, "StatusBar")->text();
        EXPECT_NE(d.result(), QDialog::Accepted);
        Click(d, "Cancel");
    }));
    EXPECT_EQ(status, QStringLiteral("Hibás érték: 0"));
    EXPECT_EQ(Options, before);
}

// With ByEN12831 off, the n50 group is hidden and its text is not parsed, so nonsense in it
// neither blocks OK nor changes the stored value. With it on, the same nonsense blocks OK.
TEST_F(ProjektOptionsFormTest, FieldsOfTheEn12831CalculationAreReadOnlyWhenItIsOn)
{
    Options.Heating.ByEN12831 = 0;
    const float n50 = Options.Heating.n50;
    ASSERT_TRUE(Run([&](QDialog &d) {
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // merely because the widget sits on a tab page that is not in front.
        EXPECT_TRUE(Control<QWidget>(d, "n50GroupBox")->isHidden());
        Control<QLineEdit>(d, "n50")->setText(QStringLiteral("sok"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Heating.n50, n50);

    EXPECT_FALSE(Run([&](QDialog &d) {
        // The first run stored the box as off, so one click turns it on. click() also sends the
        // clicked signal a user's click would, which setChecked() does not.
        Control<QCheckBox>(d, "ByEN12831")->click();
        EXPECT_FALSE(Control<QWidget>(d, "n50GroupBox")->isHidden());
        Control<QLineEdit>(d, "n50")->setText(QStringLiteral("sok"));
        // If this OK were accepted, Run would return true and the outer check would fail. The
        // Cancel after it is what closes the dialog.
        Click(d, "OK");
        Click(d, "Cancel");
    }));
}

// Switches from rule set 5 to 8 inside the dialog. Under 5 the solar share box is shown and the
// 2023 limit list is hidden; under 8 both are reversed, and the older limit list goes too.
TEST_F(ProjektOptionsFormTest, TheNormDecidesTheVisibleControlsAndTheSolarShare)
{
    Options.Energetic.EPBDCalculationNorm = 5;
    Options.Energetic.SunInSus = 1;
    ASSERT_TRUE(Run([&](QDialog &d) {
        auto *norm = Control<QComboBox>(d, "EPBDCalculationNorm");
        EXPECT_FALSE(Control<QCheckBox>(d, "SunInSus")->isHidden());
        EXPECT_TRUE(Control<QComboBox>(d, "EPBDCalculationLimit2023")->isHidden());
        // Changing the index in code sends the same change signal as a user's choice, so
        // visibility is expected to be updated by the next line.
        norm->setCurrentIndex(8);
        EXPECT_TRUE(Control<QCheckBox>(d, "SunInSus")->isHidden());
        EXPECT_TRUE(Control<QComboBox>(d, "EPBDCalculationLimit")->isHidden());
        EXPECT_FALSE(Control<QComboBox>(d, "EPBDCalculationLimit2023")->isHidden());
        Control<QComboBox>(d, "EPBDCalculationLimit2023")->setCurrentIndex(1);
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Energetic.EPBDCalculationNorm, 8);
    EXPECT_EQ(Options.Energetic.EPBDCalculationLimit2023, 1);
    EXPECT_EQ(Options.Energetic.SunInSus, 0) << "a hidden solar share is stored off";
    EXPECT_TRUE(Changed) << "a new rule set recalculates the buildings";
}

// The choice among the rule sets says what each is for: each entry the days
// it was in force as its tooltip, the line beside the list which one a
// certificate and a design take, and which one is in force today; in the
// project's options and in the program's (the rule set of new projects).
TEST_F(ProjektOptionsFormTest, EveryRuleSetSaysWhenItWasInForceAndTheLineWhichOneToTake)
{
    // The registered languages are replaced by the real files from the resources, so that the
    // tooltips and the hint carry their final Hungarian texts. RestrictPlainFiles has to be off
    // before the scan, and the language can be selected after it.
    Languages().ClearLanguages();
    Languages().RestrictPlainFiles = false;
    Languages().ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    // Shared by both dialogs, which use the same names for the list and for the hint beside it.
    const auto check = [](QDialog &d) {
        auto *norm = Control<QComboBox>(d, "EPBDCalculationNorm");
        // The highest rule set is EPBDNorm2023 and entries are numbered from 0, so the count is
        // one more. The loop relies on entry i being norm i.
        ASSERT_EQ(norm->count(), EPBDNorm2023 + 1);
        for (int i = 0; i < norm->count(); ++i) {
            const QString tip = norm->itemData(i, Qt::ToolTipRole).toString();
            const TEPBDNormPeriod period = EPBDNormPeriod(qint16(i));
            EXPECT_FALSE(tip.isEmpty()) << norm->itemText(i).toStdString();
            // Either end of a period can be open, which shows as an invalid date. There is then no
            // year to look for in the tooltip.
            for (const QDate &day : {period.From, period.Until}) {
                if (day.isValid()) {
                    EXPECT_TRUE(tip.contains(QString::number(day.year()))) << tip.toStdString();
                }
            }
            // A text that still contains IDS_ is the identifier of a string that was not found in
            // the language file.
            EXPECT_FALSE(tip.contains(QStringLiteral("IDS_"))) << tip.toStdString();
        }
        EXPECT_EQ(norm->itemData(EPBDNorm2023, Qt::ToolTipRole).toString(),
                  QStringLiteral("Ma is hatályos, 2023. november 1. óta"));
        auto *hint = Control<QLabel>(d, "EPBDCalculationNormHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->isHidden());
        EXPECT_TRUE(hint->text().contains(QStringLiteral("tanúsítás napján"))) << hint->text().toStdString();
        EXPECT_TRUE(hint->text().contains(norm->itemText(CurrentEPBDNormIndex()))) << hint->text().toStdString();
        EXPECT_FALSE(hint->text().contains(QStringLiteral("IDS_"))) << hint->text().toStdString();
    };
    Run([&](QDialog &d) {
        check(d);
        Click(d, "Cancel");
    });
    TProgramOptions program{TProgramOptions::NoLoad{}};
    // Does by hand what Run does for the project dialog: the steps are armed first and the runner
    // is kept until the dialog has returned.
    auto runner = Drive([&](QDialog &d) {
        check(d);
        Click(d, "Cancel");
    });
    RunProgramOptionsDialog(nullptr, program);
}

// Two runs on the same options. Simplification flags and district heating values are stored
// without raising Changed, while one altered summer value raises it.
TEST_F(ProjektOptionsFormTest, OnlyClimateAndRuleValuesSetTheClimateChangedFlag)
{
    ASSERT_TRUE(Run([&](QDialog &d) {
        // List item i is bit i of the flags. Item 1 therefore gives 1 << 1 = 2, which is the whole
        // value expected below, so no other bit may be set.
        Control<QListWidget>(d, "EPBDSimpleCalcFlags")->item(1)->setCheckState(Qt::Checked);
        Control<QCheckBox>(d, "UserDefinedDistrictHeating")->setChecked(true);
        Control<QLineEdit>(d, "DistrictHeatingnren")->setText(QStringLiteral("0.9"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Energetic.EPBDSimpleCalcFlags, 2);
    EXPECT_FALSE(Changed);

    ASSERT_TRUE(Run([&](QDialog &d) {
        Summer(d)->item(12, 4)->setText(QStringLiteral("700"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Meteorology.Sun[11].Dir, 700.0f);
    EXPECT_TRUE(Changed);
}

// A project without a summer profile of its own shows the built-in design
// day the calculation uses, and keeps storing none until it is changed.
TEST_F(ProjektOptionsFormTest, AnEmptySummerProfileShowsTheBuiltInDay)
{
    // A zero at the hour the built-in day has 30 shows that the project starts without a profile.
    // Without this the checks after OK would prove nothing.
    ASSERT_EQ(Options.Meteorology.te[15], 0.0f);
    ASSERT_TRUE(Run([&](QDialog &d) {
        EXPECT_EQ(Cell(Summer(d), 16, 1), QStringLiteral("30"));
        EXPECT_EQ(Cell(Summer(d), 13, 4), QStringLiteral("786"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Meteorology.te[15], 0.0f) << "nothing changed, nothing stored";
    EXPECT_FALSE(Changed);
    ASSERT_TRUE(Run([&](QDialog &d) {
        // One edited cell makes the whole displayed day the project's own. te[15] becomes the
        // typed 31 and te[0] takes the displayed 18.9 instead of staying 0.
        Summer(d)->item(16, 1)->setText(QStringLiteral("31"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Meteorology.te[15], 31.0f);
    EXPECT_EQ(Options.Meteorology.te[0], 18.9f) << "the rest of the day as shown";
}

// Saves an edited data set under a name, cancels the dialog, and then finds and applies it in a
// second one. The set is kept apart from the options, so Cancel does not take it back.
TEST_F(ProjektOptionsFormTest, ASummerDataSetIsRememberedAndChosenAgain)
{
    EXPECT_FALSE(Run([&](QDialog &d) {
        Control<QCheckBox>(d, "SummerMeteorologyUserDefined")->click();
        EXPECT_TRUE(Control<QPushButton>(d, "SummerMeteorologySaveButton")->isEnabled());
        Click(d, "FillSummerMeteorologyTableButton");
        EXPECT_EQ(Cell(Summer(d), 13, 1), QStringLiteral("28.1"));
        EXPECT_EQ(Cell(Summer(d), 13, 2), QStringLiteral("165"));
        // A value the fill button did not put there. It tells the remembered set from the built-in
        // one when the set is read back.
        Summer(d)->item(1, 1)->setText(QStringLiteral("19.5"));
        Control<QComboBox>(d, "SummerMeteorologyName")->setCurrentText(QStringLiteral("Szeged 2022"));
        Click(d, "SummerMeteorologySaveButton");
        Click(d, "Cancel");
    }));

    QStringList cells;
    ASSERT_TRUE(Run([&](QDialog &d) {
        auto *names = Control<QComboBox>(d, "SummerMeteorologyName");
        ASSERT_EQ(names->findText(QStringLiteral("Szeged 2022")), 0);
        // The handler is called directly with the chosen name. The dynamic_cast on a reference
        // throws if the dialog is of another class, so a wrong type cannot go unnoticed.
        dynamic_cast<TProjektOptionsForm &>(d).SummerMeteorologyNameClicked(QStringLiteral("Szeged 2022"));
        for (int r = 1; r <= 24; ++r)
            for (int c = 1; c <= 8; ++c)
                cells << Cell(Summer(d), r, c);
        Click(d, "OK");
    }));
    // 24 hours of 8 values, collected row by row: the cell (r, c) is at (r - 1) * 8 + c - 1.
    ASSERT_EQ(cells.size(), 192);
    EXPECT_EQ(cells[0], QStringLiteral("19.5"));
    EXPECT_EQ(Options.Meteorology.te[0], 19.5f);
    EXPECT_EQ(Options.Meteorology.te[12], 28.1f);
    EXPECT_EQ(Options.Meteorology.Sun[12].Dir, 786.0f);
}

// Writes two sets with a different number of values per hour and checks which value ends up in
// which cell. A short hour is filled up with 0 and a long one is cut.
TEST_F(ProjektOptionsFormTest, AStoredSetFillsAtMostEightColumnsPerHour)
{
    // Writes 24 * perHour numbers, each ended by a semicolon and with a decimal comma. The number
    // names its place: hour h, position k gives h * 10 + k and a half, so hour 23, position 7 is
    // 237,5.
    const auto store = [](const QString &name, int perHour) {
        QString value;
        for (int h = 0; h < 24; ++h)
            for (int k = 1; k <= perHour; ++k)
                value += QStringLiteral("%1,5;").arg(h * 10 + k);
        TRegistry reg;
        ASSERT_TRUE(OpenKey(reg, QStringLiteral("Meteorology")));
        reg.WriteString(name, value);
        // The key is closed, and the closing checked, before the dialog looks for the set.
        ASSERT_TRUE(reg.CloseKey());
    };
    store(QStringLiteral("hét"), 7);
    store(QStringLiteral("kilenc"), 9);
    EXPECT_FALSE(Run([&](QDialog &d) {
        auto &form = dynamic_cast<TProjektOptionsForm &>(d);
        form.SummerMeteorologyNameClicked(QStringLiteral("hét"));
        EXPECT_EQ(Cell(Summer(d), 1, 1), QStringLiteral("1.5"));
        EXPECT_EQ(Cell(Summer(d), 1, 7), QStringLiteral("7.5"));
        // The eighth column has no value in a set of seven per hour and shows 0. It does not
        // borrow 11.5 from the next hour.
        EXPECT_EQ(Cell(Summer(d), 1, 8), QStringLiteral("0"));
        EXPECT_EQ(Cell(Summer(d), 24, 7), QStringLiteral("237.5"));
        // Nine values an hour: each hour keeps its own first eight.
        form.SummerMeteorologyNameClicked(QStringLiteral("kilenc"));
        EXPECT_EQ(Cell(Summer(d), 1, 8), QStringLiteral("8.5"));
        // Cutting the list into eights regardless of the hour would put the ninth value, 9.5,
        // here. 11.5 is the first value of the second hour.
        EXPECT_EQ(Cell(Summer(d), 2, 1), QStringLiteral("11.5"));
        EXPECT_EQ(Cell(Summer(d), 24, 8), QStringLiteral("238.5"));
        Click(d, "Cancel");
    }));
}

TEST_F(ProjektOptionsFormTest, SettingsFilesAreSavedAndLoadedThroughTheDialog)
{
    const QString file = TempFile("alap.kps");
    // Each entry answers one file question, in the order asked. The Save click below takes this
    // one.
    FileAnswers << QStringList{file};
    ASSERT_TRUE(Run([&](QDialog &d) {
        Control<QLineEdit>(d, "Height")->setText(QStringLiteral("3.1"));
        Control<QComboBox>(d, "Pollution")->setCurrentIndex(2);
        Click(d, "SaveButton");
        Click(d, "OK");
    }));
    ASSERT_TRUE(QFile::exists(file));
    const TProjektOptions saved = Options;

    // Reads the file without the dialog, so an error made by saving and undone again by the
    // dialog's own loading would still show.
    TProjektOptions other{ProjektOptionsProgramDefaults{}};
    ASSERT_TRUE(LoadProjektSettingsFile(other, file));
    EXPECT_EQ(other.Building, saved.Building);

    Options = TProjektOptions{ProjektOptionsProgramDefaults{}};
    const QString own = Options.UUIDString;
    // Two separately made projects must differ in their identifier, otherwise the identity check
    // at the end could not fail.
    ASSERT_NE(own, saved.UUIDString);
    // One answer for each of the two Load clicks. The second names a file that was not created, so
    // the values from the first load have to stay in the controls.
    FileAnswers << QStringList{file} << QStringList{TempFile("nincs.kps")};
    ASSERT_TRUE(Run([&](QDialog &d) {
        Click(d, "LoadButton");
        EXPECT_EQ(Control<QLineEdit>(d, "Height")->text(), QStringLiteral("3.1"));
        Click(d, "LoadButton"); // a file that does not load changes nothing and says so
        EXPECT_EQ(Control<QComboBox>(d, "Pollution")->currentIndex(), 2);
        EXPECT_TRUE(Control<QLabel>(d, "StatusBar")->text().contains(QStringLiteral("nincs.kps")))
            << Control<QLabel>(d, "StatusBar")->text().toStdString();
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Building, saved.Building);
    EXPECT_EQ(Options.Radiator, saved.Radiator);
    // The project loading the file keeps its identity.
    EXPECT_EQ(Options.UUIDString, own);
}

// A price shown per MJ is converted both ways by 3.6, the MJ in a kWh: the stored 36 shows as 10,
// and the typed 5 is stored as 18.
TEST_F(ProjektOptionsFormTest, PerMegajoulePricesAreShownAndReadInTheirUnit)
{
    // This is the index of the energy source, which is not its row in the grid: gas is source 2
    // but stands in row 3.
    const int gas = 2;
    Options.SetEnergySourcePrice(gas, 36.0f);
    ASSERT_TRUE(Run([&](QDialog &d) {
        QTableWidget *prices = Control<QTableWidget>(d, "PricesGrid");
        // Display order: Electric, ReducedElectric, GreenElectric, Gas; the
        // row names Gas with its per-MJ unit.
        const int row = 3;
        EXPECT_TRUE(Cell(prices, row, 0).endsWith(QStringLiteral("[Ft/MJ]"))) << Cell(prices, row, 0).toStdString();
        EXPECT_EQ(Cell(prices, row, 1), QStringLiteral("10"));
        prices->item(row, 1)->setText(QStringLiteral("5"));
        Control<QTableWidget>(d, "CO2Grid")->item(1, 1)->setText(QStringLiteral("300"));
        Click(d, "OK");
    }));
    // Compared with a tolerance because the value went through the factor 3.6. The CO2 factor
    // below is taken as typed and is compared exactly.
    EXPECT_FLOAT_EQ(Options.EnergySourcePrice(gas), 18.0f);
    EXPECT_EQ(Options.EnergySourceCO2Factor(0), 300.0f);

    EXPECT_FALSE(Run([&](QDialog &d) {
        // A text that cannot be evaluated stops OK with a message quoting it, just as in the
        // single fields, though with a different wording.
        Control<QTableWidget>(d, "HeatingFactorGrid")->item(0, 1)->setText(QStringLiteral("olaj"));
        Click(d, "OK");
        EXPECT_EQ(Control<QLabel>(d, "StatusBar")->text(), QStringLiteral("Hibás kifejezés: olaj"));
        Click(d, "Cancel");
    }));
}

TEST_F(ProjektOptionsFormTest, TheSectionPageWorksWithoutMediumAndValveControlsAndNeedsAWholePipeSize)
{
    EXPECT_FALSE(Run([&](QDialog &d) {
        // findChild is used directly because the control is expected to be absent here.
        EXPECT_EQ(d.findChild<QWidget *>(QStringLiteral("NormalSectionForwardTemperature")), nullptr);
        Control<QLineEdit>(d, "NormalSectionTubeSizeMinimum")->setText(QStringLiteral("20.5"));
        Click(d, "OK");
        EXPECT_EQ(Control<QLabel>(d, "StatusBar")->text(), QStringLiteral("Nem egész szám: 20.5"));
        Click(d, "Cancel");
    }));
    ASSERT_TRUE(Run([&](QDialog &d) {
        Control<QLineEdit>(d, "NormalSectionTubeSizeMinimum")->setText(QStringLiteral("20"));
        Control<QLineEdit>(d, "NormalSectionSpeedMax")->setText(QStringLiteral("0.8"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.NormalSection.Hydraulic.TubeSizeMinimum, 20);
    EXPECT_EQ(Options.NormalSection.Hydraulic.SpeedMax, 0.8f);
}

// The page is remembered across dialogs, and Cancel remembers it too.
TEST_F(ProjektOptionsFormTest, TheDialogReopensOnThePageItWasClosedOn)
{
    Run([&](QDialog &d) {
        Control<QTabWidget>(d, "PageControl")->setCurrentIndex(5);
        Click(d, "Cancel");
    });
    // No page has this index, so the last check fails if the steps did not run.
    int shown = -1;
    Run([&](QDialog &d) {
        shown = Control<QTabWidget>(d, "PageControl")->currentIndex();
        // The old, empty radiator page is no page of the dialog, not even
        // one reached by Ctrl+Tab.
        QTabWidget *pages = Control<QTabWidget>(d, "PageControl");
        EXPECT_EQ(d.findChild<QWidget *>(QStringLiteral("Radiator")), nullptr);
        for (int i = 0; i < pages->count(); ++i)
            EXPECT_TRUE(pages->isTabVisible(i)) << pages->tabText(i).toStdString();
        Click(d, "Cancel");
    });
    EXPECT_EQ(shown, 5);
}

// Sends a hand-made drop event to the dialog's filter. The drop lands near the left edge of the
// field, yet the macro goes behind the text already there: R- becomes R-$H.
TEST_F(ProjektOptionsFormTest, ADroppedNameMacroGoesToTheEndOfTheConnectionRule)
{
    Options.Radiator.Hydraulic.ConnectionName0 = QStringLiteral("R-");
    ASSERT_TRUE(Run([&](QDialog &d) {
        QLineEdit *rule = Control<QLineEdit>(d, "ConnectionNameRule");
        EXPECT_EQ(Control<QLabel>(d, "RadiatorMakroID2")->text(), QStringLiteral("$H=helyiségnév"));
        QMimeData data;
        data.setData(TProjektOptionsForm::NameMacroMimeType(), QByteArrayLiteral("$H"));
        // The event keeps a pointer to the data, so both live in this block. The filter is called
        // through QObject because eventFilter is public there and protected in QDialog.
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The dialog's filter of the edit takes the drop.
        EXPECT_TRUE(static_cast<QObject &>(d).eventFilter(rule, &drop));
        EXPECT_EQ(rule->text(), QStringLiteral("R-$H"));
        Click(d, "OK");
    }));
    EXPECT_EQ(Options.Radiator.Hydraulic.ConnectionName0, QStringLiteral("R-$H"));
}

// The question is asked on Cancel although nothing was edited. No leaves the dialog open and Yes
// closes it.
TEST_F(ProjektOptionsFormTest, TheCancelQuestionCanKeepTheDialogOpen)
{
    TProgramOptions program{TProgramOptions::NoLoad{}};
    program.CancelQuestion = true;
    Program().ProgramOptions = &program;
    QList<int> answers{IDNO, IDYES};
    // Hands out the prepared answers in order. With none left it says Yes, so that one question
    // too many closes the dialog instead of taking from an empty list.
    const ComplexMessageDialog previous = SetComplexMessageDialog([&](QObject *, const QString &, int) {
        return TComplexMessageAnswer{answers.isEmpty() ? int(IDYES) : answers.takeFirst(), false};
    });
    int closed = 0;
    EXPECT_FALSE(Run([&](QDialog &d) {
        QObject::connect(&d, &QDialog::finished, [&] { ++closed; });
        Click(d, "Cancel");
        EXPECT_EQ(closed, 0) << "No keeps the dialog open";
        Click(d, "Cancel");
        EXPECT_EQ(closed, 1);
    }));
    // Both answers were used, so each of the two clicks asked.
    EXPECT_TRUE(answers.isEmpty());
    SetComplexMessageDialog(previous);
}

} // namespace

namespace {

// Device lists with a single medium and nothing else. Tests install them through the factory to
// fix what the dialog can offer.
class MediumLists : public HydraulicDeviceLists {
public:
    QStringList MediumNames() const override { return {QString::fromUtf8("Víz")}; }
    QStringList TubeNames() const override { return {}; }
    QStringList IsolationNames() const override { return {}; }
    QStringList ValveNames(int) const override { return {}; }
    QList<int> ValveModes(const QString &) const override { return {}; }
    QList<qint16> TubeSizeDNs() const override { return {}; }
};

// A pipe catalogue whose sizes are DN 10, 15 and 20.
class PipeSizeLists : public MediumLists {
public:
    QList<qint16> TubeSizeDNs() const override { return {10, 15, 20}; }
};

} // namespace

// The smallest pipe size of a page is one the pipe catalogue has, or 0: any
// other is refused with the sizes there are, and the options keep theirs.
TEST_F(ProjektOptionsFormTest, TheSmallestPipeSizeIsOneTheCatalogueHas)
{
    // Installing a factory returns the previous one, so this one initialiser both installs the
    // list and saves the old. The destructor puts it back even when an ASSERT leaves the test
    // early.
    struct Restore {
        HydraulicDeviceListsFactory Lists;
        ~Restore() { SetHydraulicDeviceListsFactory(std::move(Lists)); }
    } restore{SetHydraulicDeviceListsFactory([] { return std::make_unique<PipeSizeLists>(); })};
    Options.Radiator.Hydraulic.TubeSizeMinimum = 10;
    // 11 lies between the sizes 10 and 15 and is refused like the others, so a size is not rounded
    // to its neighbour.
    for (const char *refused : {"99", "255", "1000", "11"}) {
        EXPECT_FALSE(Run([&](QDialog &d) {
            Control<QLineEdit>(d, "RadiatorTubeSizeMinimum")->setText(QString::fromLatin1(refused));
            Click(d, "OK");
            EXPECT_EQ(Control<QLabel>(d, "StatusBar")->text(),
                      QStringLiteral("DN %1 nincs; van: 10, 15, 20").arg(QString::fromLatin1(refused)));
            Click(d, "Cancel");
        })) << refused;
        EXPECT_EQ(Options.Radiator.Hydraulic.TubeSizeMinimum, 10);
    }
    // 0 is accepted although the catalogue does not contain it. The stored value goes from 10 to
    // 15 and then to 0, so both runs have a change to show.
    for (qint16 taken : {qint16(15), qint16(0)}) {
        ASSERT_TRUE(Run([&](QDialog &d) {
            Control<QLineEdit>(d, "RadiatorTubeSizeMinimum")->setText(QString::number(taken));
            Click(d, "OK");
        }));
        EXPECT_EQ(Options.Radiator.Hydraulic.TubeSizeMinimum, taken);
    }
}

// A page's catalogue medium shows its properties at the mean of the page's
// temperatures, as the elements made with these defaults are calculated
// with them: not the values stored with it (here a new medium's 4173
// J/(kg K)). OK keeps what was shown.
TEST_F(ProjektOptionsFormTest, ACatalogueMediumShowsItsPropertiesAtThePagesMeanTemperature)
{
    // Put back when the test ends, however it ends.
    struct Restore {
        HydraulicDeviceListsFactory Lists;
        MediumPropertiesLookup Lookup;
        ~Restore()
        {
            SetMediumPropertiesLookup(std::move(Lookup));
            SetHydraulicDeviceListsFactory(std::move(Lists));
        }
    } restore{SetHydraulicDeviceListsFactory([] { return std::make_unique<MediumLists>(); }),
              // The catalogue's water, in a form that shows the temperature
              // it is asked at: c = 4100 + t, ρ = 1000 − t / 10.
              SetMediumPropertiesLookup([](const QString &medium, float t, float &ro, float &nu, float &cp) {
                  // Any other name is reported as unknown, so the values below can come from the
                  // water of this catalogue alone.
                  if (medium != QString::fromUtf8("Víz"))
                      return false;
                  ro = 1000 - t / 10;
                  nu = 4e-7f;
                  cp = 4100 + t;
                  return true;
              })};
    // A reference into Options, so the lines below set up the very medium the dialog will open
    // with.
    TMedium &stored = Options.Consumer.Hydraulic.Medium;
    stored = TMedium();
    stored.MediumType = QString::fromUtf8("Víz");
    stored.ForwardTemperature = 90;
    stored.BackwardTemperature = 70;
    // The stored value has to differ from what the lookup gives, or the checks in the dialog could
    // pass without a lookup.
    ASSERT_FLOAT_EQ(stored.SpecificHeat, 4173);
    ASSERT_TRUE(Run([&](QDialog &d) {
        EXPECT_EQ(Control<QComboBox>(d, "ConsumerMediumType")->currentText(), QString::fromUtf8("Víz"));
        // The mean of 90 and 70 is 80, hence 4100 + 80 = 4180 and 1000 - 80 / 10 = 992. The
        // forward temperature alone would give 4190 and the return temperature 4170.
        EXPECT_EQ(Control<QLineEdit>(d, "ConsumerSpecificHeat")->text(), QStringLiteral("4180"));
        EXPECT_EQ(Control<QLineEdit>(d, "ConsumerRo")->text(), QStringLiteral("992"));
        Click(d, "OK");
    }));
    EXPECT_FLOAT_EQ(Options.Consumer.Hydraulic.Medium.SpecificHeat, 4180);
    EXPECT_FLOAT_EQ(Options.Consumer.Hydraulic.Medium.Ro, 992);
}
