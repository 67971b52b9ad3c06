// The boundary pickers and the floor boundary dialog through their named
// controls: the remembered row kept within its list, OK only with a
// selected row, the tables' values, and what each hands back.

#include "RoomBoundaryTestSupport.h"

#include "ui/rooms/boundary/BoundaryPickers.h"
#include "ui/rooms/boundary/FloorBoundaryModifyForm.h"

#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "ui/fabric/PanelModifyForm.h"
#include "ui/rooms/boundary/RoomBoundaryDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Adds nothing to its base fixture and only gives these tests one suite name. Several pickers keep
// their last choice behind static accessors that outlast the dialog object, so where a start row
// matters it is assigned before the picker is constructed.
class BoundaryPickersTest : public RoomBoundaryTest {};

TEST_F(BoundaryPickersTest, TheAbsorptionTableOpensOnItsRememberedRowKeptWithinTheList)
{
    // The remembered row has to be set first because the picker selects its row while it is being
    // built. With two rows the valid indices are 0 and 1, so 5 ends at 1.
    TAbsorptionTableForm::Remembered() = 5;
    TAbsorptionTableForm picker(nullptr);
    ASSERT_EQ(picker.ItemList->topLevelItemCount(), 2);
    EXPECT_EQ(SelectedRowIndex(picker.ItemList), 1) << "row 5 of two rows falls back to the last";
    EXPECT_TRUE(picker.OK->isEnabled());
    EXPECT_TRUE(picker.TableMissing->isHidden());
    EXPECT_EQ(picker.ItemList->topLevelItem(0)->text(0), QStringLiteral("Vakolat világos"));
    picker.OKClick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(picker.Absorption, 0.7f);
    EXPECT_FLOAT_EQ(picker.Emission, 0.93f);
    // OK stores the row really chosen, so the out-of-range 5 is replaced by 1 and the next picker
    // starts from a valid index.
    EXPECT_EQ(TAbsorptionTableForm::Remembered(), 1);

    TAbsorptionTableForm again(nullptr);
    // Row 0 has an extra separator inside its name, so counting fields from the left would
    // misplace the two numbers. Getting 0.4 and 0.9 shows that they are still found.
    SelectRowIndex(again.ItemList, 0);
    again.OKClick();
    EXPECT_FLOAT_EQ(again.Absorption, 0.4f) << "the name part may hold one more \";\"";
    EXPECT_FLOAT_EQ(again.Emission, 0.9f);

    // Without a selected row OK is off, and its handler chooses nothing.
    TAbsorptionTableForm cleared(nullptr);
    // Nothing but the selection changes here, so the button has to follow the selection while the
    // dialog is open, not just at construction.
    cleared.ItemList->clearSelection();
    EXPECT_FALSE(cleared.OK->isEnabled());
    // The handler is called directly because clicking a disabled button does nothing in Qt. This
    // way the handler's own check for a missing row is exercised too.
    cleared.OKClick();
    EXPECT_NE(cleared.result(), QDialog::Accepted);
}

TEST_F(BoundaryPickersTest, ATableTheLanguageLacksLeavesOkOff)
{
    TestLanguages bare;
    // The only text given to this language is the message template, so the picker finds no rows to
    // list.
    bare.Add(QStringLiteral("Üres"), true, true, {{"IDS_FABRICTABLEMISSING", "hiányzik: %1"}});
    bare.Install();
    // The 3 is a marker: neither opening on an empty list nor the refused OK may overwrite it,
    // which the last check of this test confirms.
    TAbsorptionTableForm::Remembered() = 3;
    TAbsorptionTableForm picker(nullptr);
    EXPECT_EQ(picker.ItemList->topLevelItemCount(), 0);
    EXPECT_FALSE(picker.OK->isEnabled());
    EXPECT_FALSE(picker.TableMissing->isHidden());
    // The note names the table by the picker's caption, never by its key.
    ASSERT_FALSE(picker.windowTitle().isEmpty());
    // The caption takes the place of %1. The check for a non-empty caption comes first because an
    // empty one would let this comparison pass with no table named.
    EXPECT_EQ(picker.TableMissing->text(), QStringLiteral("hiányzik: ") + picker.windowTitle());
    picker.OKClick();
    EXPECT_NE(picker.result(), QDialog::Accepted);
    EXPECT_EQ(TAbsorptionTableForm::Remembered(), 3);
}

TEST_F(BoundaryPickersTest, TheSurchargeListsShareOneRememberedRow)
{
    // The kind is read at construction and decides which sheet is shown, so it must be assigned
    // before each picker is created.
    TdUtbTableForm::CurrentKind() = TdUtbTableForm::FloorsList;
    TdUtbTableForm::RememberedRow() = 2;
    TdUtbTableForm floors(nullptr);
    EXPECT_TRUE(floors.WallSheet->isHidden());
    EXPECT_EQ(SelectedRowIndex(floors.ItemList), 2);
    SelectRowIndex(floors.ItemList, 1);
    floors.OKClick();
    EXPECT_FLOAT_EQ(floors.Result, 0.10f) << "the value after the last \";\"";
    EXPECT_EQ(TdUtbTableForm::RememberedRow(), 1);

    // The openings list has one row: the shared row 2 lies beyond it.
    TdUtbTableForm::RememberedRow() = 2;
    TdUtbTableForm::CurrentKind() = TdUtbTableForm::OpeningsList;
    TdUtbTableForm openings(nullptr);
    // The shared row 2 is cut down to the last index of a one-row list, 1 - 1 = 0, so OK is
    // available at once.
    EXPECT_EQ(SelectedRowIndex(openings.ItemList), 0);
    EXPECT_TRUE(openings.OK->isEnabled());
    openings.OKClick();
    EXPECT_EQ(openings.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(openings.Result, 0.08f);
}

TEST_F(BoundaryPickersTest, TheWallPageLooksUpItsTable)
{
    TdUtbTableForm::CurrentKind() = TdUtbTableForm::WallPage;
    TdUtbTableForm wall(nullptr);
    EXPECT_TRUE(wall.ListSheet->isHidden());
    // The label is already filled here, so the first lookup happens during construction and does
    // not wait for a control to change.
    EXPECT_EQ(wall.WallCorrectionValue->text(), QStringLiteral("0.05")) << "no interruption, small room";
    wall.NumOfFloors->setCurrentIndex(1);
    wall.NumOfWalls->setCurrentIndex(2);
    wall.BigVolume->setChecked(true);
    // Result is read before OKClick, so it must be recalculated as the three controls change.
    // Together they pick one value: index 1, index 2 and the big volume give 0.2.
    EXPECT_FLOAT_EQ(wall.Result, 0.2f);
    EXPECT_EQ(wall.WallCorrectionValue->text(), QStringLiteral("0.2"));
    wall.OKClick();
    TdUtbTableForm again(nullptr);
    EXPECT_EQ(again.NumOfFloors->currentIndex(), 1);
    EXPECT_EQ(again.NumOfWalls->currentIndex(), 2);
    EXPECT_TRUE(again.BigVolume->isChecked());
}

TEST_F(BoundaryPickersTest, TheBuTableRefusesHeadingsAndRepeatsASingleValue)
{
    // Row 0 is a heading that can still be selected, so a selected row is not enough for this
    // table and the OK handler has to turn headings away itself.
    TBuTableForm::Remembered() = 0;
    TBuTableForm picker(nullptr);
    EXPECT_EQ(SelectedRowIndex(picker.ItemList), 0);
    picker.OKClick();
    EXPECT_NE(picker.result(), QDialog::Accepted) << "a heading row";
    // The refusal leaves the same picker usable. Row 2 holds one number, which is handed back for
    // both seasons; a row with two, such as row 1 with 0.5 and 0.6, keeps them apart.
    SelectRowIndex(picker.ItemList, 2);
    picker.OKClick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.Winter, QStringLiteral("0.9"));
    EXPECT_EQ(picker.Summer, QStringLiteral("0.9"));
}

TEST_F(BoundaryPickersTest, TheBridgingFactorIsTheColumnOfTheDegree)
{
    TdUTableForm::RememberedRow() = 4;
    TdUTableForm picker(nullptr);
    EXPECT_EQ(SelectedRowIndex(picker.ValueList), 0);
    // The degree is stored counting from zero, so the third button is remembered as 2 and selects
    // the column holding 0.30.
    picker.RateMode3->setChecked(true);
    picker.OKClick();
    EXPECT_FLOAT_EQ(picker.Result, 0.30f);
    EXPECT_EQ(TdUTableForm::RememberedDegree(), 2);
}

TEST_F(BoundaryPickersTest, TheStructureDialogsButtonsOpenTheirTables)
{
    // Registration runs before the form is built; the checks below expect both buttons to be
    // visible and their clicks to open the tables.
    RegisterRoomBoundaryDialogs();
    Panel panel;
    panel.SetName(QStringLiteral("Fal"));
    TPanelModifyForm form(panel, nullptr);
    EXPECT_FALSE(form.dUButton->isHidden());
    EXPECT_FALSE(form.MSZWall->isHidden());
    // The sketches beside the floor's edge-insulation and loss-factor edits.
    ASSERT_TRUE(form.Image1->pixmap().isNull() == false);
    ASSERT_TRUE(form.Image2->pixmap().isNull() == false);
    // The pixmaps are converted because QPixmap has no equality operator, while QImage compares
    // contents. This catches both labels showing the same sketch.
    EXPECT_NE(form.Image1->pixmap().toImage(), form.Image2->pixmap().toImage());

    // dU: the factor of the chosen row and degree as a per cent surcharge.
    TdUTableForm::RememberedRow() = 0;
    // The click does not return until the modal dialog closes, so the choice is made in a callback
    // run while it is open. The names of the dialogs met come back for checking.
    QStringList met = DriveModal([&] { form.dUButton->click(); }, {[](QDialog &d) {
                                     auto &table = static_cast<TdUTableForm &>(d);
                                     table.RateMode2->setChecked(true);
                                     table.OKClick();
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TdUTableForm")});
    // The picker's factor is a fraction and the edit takes per cent: 0.20 becomes 20, with the
    // mode switched to match.
    EXPECT_EQ(form.kModifier->text(), QStringLiteral("20"));
    EXPECT_EQ(form.kModifierMode->currentIndex(), 1) << "%";
    // Cancel leaves the edits alone.
    DriveModal([&] { form.dUButton->click(); }, {[](QDialog &d) { d.reject(); }});
    EXPECT_EQ(form.kModifier->text(), QStringLiteral("20"));

    // The outer surface's finish: absorption and emission.
    TAbsorptionTableForm::Remembered() = 1;
    // (The button is enabled with the outer side's extended data.)
    met = DriveModal([&] { form.MSZWallClick(); }, {[](QDialog &d) { static_cast<TAbsorptionTableForm &>(d).OKClick(); }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TAbsorptionTableForm")});
    EXPECT_EQ(form.Absorption->text(), QStringLiteral("0.7"));
    EXPECT_EQ(form.Emission->text(), QStringLiteral("0.93"));

    // The other-side frame's b_u table fills both factors.
    TOthersideTempFrame frame;
    EXPECT_FALSE(frame.BuTable->isHidden());
    // Row 1 has different winter and summer values, so swapped edits would show up.
    TBuTableForm::Remembered() = 1;
    met = DriveModal([&] { frame.BuTable->click(); }, {[](QDialog &d) { static_cast<TBuTableForm &>(d).OKClick(); }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TBuTableForm")});
    EXPECT_EQ(frame.BuWinter->text(), QStringLiteral("0.5"));
    EXPECT_EQ(frame.BuSummer->text(), QStringLiteral("0.6"));
}

TEST_F(BoundaryPickersTest, AStructureTableTheLanguageLacksIsSaidInItsDialog)
{
    TestLanguages bare;
    bare.Add(QStringLiteral("Üres"), true, true, {{"IDS_FABRICTABLEMISSING", "hiányzik: %1"}});
    bare.Install();
    RegisterRoomBoundaryDialogs();
    Panel panel;
    TPanelModifyForm form(panel, nullptr);
    // The text is captured before the click so that the test does not depend on the form's
    // default.
    const QString before = form.kModifier->text();
    // The table is checked inside the callback, while it is still open. With OK disabled, reject
    // is what ends the modal call.
    const QStringList met = DriveModal([&] { form.dUButton->click(); }, {[](QDialog &d) {
                                           auto &table = static_cast<TdUTableForm &>(d);
                                           EXPECT_FALSE(table.TableMissing->isHidden());
                                           EXPECT_TRUE(table.TableMissing->text().startsWith(QStringLiteral("hiányzik")));
                                           EXPECT_FALSE(table.OK->isEnabled());
                                           d.reject();
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TdUTableForm")});
    EXPECT_EQ(form.kModifier->text(), before);
}

TEST_F(BoundaryPickersTest, TheVentilationFactorRemembersItsChoicesEvenOnCancel)
{
    {
        // The inner scope destroys this picker before the next one is built, so the choices must
        // survive outside the dialog object.
        Tv2TableForm picker(nullptr);
        picker.Type->setCurrentIndex(1);
        picker.Place->setCurrentIndex(2);
        picker.Volume->setCurrentIndex(1);
        EXPECT_FLOAT_EQ(picker.Result, 0.32f);
        EXPECT_EQ(picker.v2Label->text(), QStringLiteral("0.32"));
        picker.reject();
    }
    Tv2TableForm again(nullptr);
    EXPECT_EQ(again.Type->currentIndex(), 1);
    EXPECT_EQ(again.Place->currentIndex(), 2);
    EXPECT_EQ(again.Volume->currentIndex(), 1);
}

TEST_F(BoundaryPickersTest, TheAreaDialogNeedsAnAreaAndCanTakeTheLargerForBoth)
{
    qint16 zone = 1;
    double cooling = 0, heating = 0;
    // The zone and both areas are handed over by pointer, and an accepted dialog writes its
    // results through them.
    TAreaForm empty(nullptr, 3, true, false, 30, &zone, &cooling, &heating);
    empty.OKClick();
    EXPECT_NE(empty.result(), QDialog::Accepted) << "both areas 0";
    // Two zero areas are refused silently: the dialog stays unaccepted and no message is recorded.
    EXPECT_EQ(prompts.Messages.size(), 0);

    TAreaForm form(nullptr, 3, true, false, 30, &zone, &cooling, &heating);
    form.HeatingArea->setText(QStringLiteral("12"));
    form.CoolingArea->setText(QStringLiteral("15"));
    form.ZoneTypes->setCurrentIndex(2);
    // The larger of 12 and 15 goes to both areas, and the dialog is accepted in the same step
    // without OKClick.
    form.MaxForBoothClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(heating, 15);
    EXPECT_DOUBLE_EQ(cooling, 15);
    EXPECT_EQ(zone, 2);

    // Both areas still hold 15 from the form above, so the 30 expected below can only come from
    // the whole-area argument.
    TAreaForm whole(nullptr, 1, false, false, 30, &zone, &cooling, &heating);
    EXPECT_TRUE(whole.CoolingArea->isHidden());
    whole.AllAreaClick();
    EXPECT_EQ(whole.HeatingArea->text(), QStringLiteral("30"));
}

TEST_F(BoundaryPickersTest, UncheckingTheLastSizeDisablesOk)
{
    TSelectSizesForm picker(nullptr);
    for (const char *size : {"1.2 * 1.5", "0.9 * 2.1"}) {
        // Passing the list as parent inserts the item and gives the list ownership, so the test
        // never deletes it.
        auto *row = new QListWidgetItem(QString::fromLatin1(size), picker.SizeListBox);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    EXPECT_TRUE(picker.OKButton->isEnabled());
    picker.SizeListBox->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(picker.OKButton->isEnabled());
    picker.SizeListBox->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(picker.OKButton->isEnabled());
    // Checks the rows again and must bring OK back as well, just as a change to a single row does.
    picker.AllButtonClick();
    EXPECT_TRUE(picker.OKButton->isEnabled());
    EXPECT_EQ(picker.SizeListBox->item(1)->checkState(), Qt::Checked);
}

TEST_F(BoundaryPickersTest, TheFloorDialogRefusesNegativeSizes)
{
    Boundary floor;
    floor.Type = PanelType(qint16(26));
    floor.x = 14;
    floor.A = 12;
    // The form works on the caller's floor directly, which is why the test reads the results from
    // that object after each OKClick.
    TFloorBoundaryModifyForm form(nullptr, floor);
    EXPECT_EQ(form.x->text(), QStringLiteral("14"));
    EXPECT_EQ(form.A->text(), QStringLiteral("12"));
    form.x->setText(QStringLiteral("-1"));
    form.OKClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    // A refused x is not stored, so the floor keeps 14 while the status bar carries the message.
    EXPECT_FLOAT_EQ(floor.x, 14.0f);

    // Zero is accepted as a size; only the negative A stops this attempt. After a refusal the
    // floor may therefore be partly updated, and callers cannot take it as unchanged.
    form.x->setText(QStringLiteral("0"));
    form.A->setText(QStringLiteral("-3"));
    form.OKClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(floor.x, 0.0f) << "x is written before A is refused";

    form.A->setText(QStringLiteral("16.5"));
    form.OKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The earlier refusal's message has to be gone once the same form succeeds.
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    EXPECT_FLOAT_EQ(floor.A, 16.5f);
}

} // namespace
