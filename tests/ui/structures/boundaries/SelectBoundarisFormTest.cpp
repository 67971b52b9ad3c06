// The boundary structure chooser driven through its named controls: the
// room's boundaries and the project's structures, adding through the size
// dialog, the list operations, dragging an opening onto its wall, and the
// defaults that carry over between openings.

#include "BoundaryDialogsTestSupport.h"

#include "ui/structures/boundaries/BoundaryFormSupport.h"
#include "ui/structures/boundaries/CoveringFrames.h"
#include "ui/structures/boundaries/SelectBoundarisForm.h"

#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/OthersideTempFrame.h"

#include "widgets/listview/ListHeader.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <vector>

namespace {

// Runs each test against a form opened on the fixture's room. The form edits that room directly
// while it is open, so the tests check room.Boundaries right after an action, and again after OK
// or a cancel.
class SelectBoundarisFormTest : public BoundaryDialogsTest {
protected:
    SelectBoundarisFormTest()
    {
        // Has to run in this constructor: the base constructor has already emptied the registered
        // size dialogs, and its destructor puts the earlier set back after the test.
        RegisterBoundaryDialogs();
        // The default boundary is static and outlives every form, so a value left by one test
        // would show up in the next without this reset.
        TSelectBoundarisForm::DefaultBoundary() = Boundary();
    }

    // Opens the structure group and chooses the structure of that name.
    static void ChooseStructure(TSelectBoundarisForm &form, const QString &name)
    {
        // A failed ASSERT in this helper returns to the test, which then carries on with nothing
        // chosen; look at the first failure reported.
        ASSERT_GT(form.PanelGroups->topLevelItemCount(), 0);
        QTreeWidgetItem *group = nullptr;
        // Walks the tree at all depths, because the group "Falak" sits below the top item
        // "Szerkezetek" and a loop over the top level items would miss it.
        for (QTreeWidgetItemIterator it(form.PanelGroups); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("Falak"))
                group = *it;
        ASSERT_NE(group, nullptr);
        form.PanelGroups->setCurrentItem(group);
        // The structures list is read only after the group has become current, since that is what
        // fills it with the group's structures. The cell text is trimmed so that padding around a
        // name does not matter.
        for (int i = 0; i < form.PanelsList->topLevelItemCount(); ++i)
            if (form.PanelsList->topLevelItem(i)->text(0).trimmed() == name) {
                form.PanelsList->setCurrentItem(form.PanelsList->topLevelItem(i));
                form.PanelsList->topLevelItem(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "no structure " << name.toStdString();
    }
    // Adds the structure through the size dialog with the width given.
    void AddThrough(TSelectBoundarisForm &form, const QString &name, const QString &width)
    {
        // Choosing comes first, as the add action is disabled until a structure is chosen.
        ChooseStructure(form, name);
        // AddActionExecute does not return until its modal dialog is closed, so the edits are made
        // by a callback that DriveModal runs on the open dialog. Only the width and the count are
        // typed; the height stays what the dialog offers.
        const QStringList met = DriveModal([&] { form.AddActionExecute(); },
                                           {[width](QDialog &d) {
                                               Control<QLineEdit>(d, "x")->setText(width);
                                               Control<QLineEdit>(d, "db")->setText(QStringLiteral("1"));
                                               Click(d, "OK");
                                           }});
        // Exactly one dialog may appear, and it must be the size dialog. An extra message or a
        // different dialog makes the lists differ.
        EXPECT_EQ(met, QStringList{QStringLiteral("TWallBoundaryModifyForm")});
    }
    // A left click on a cell of the far-shading grid.
    static void PaintFarCell(QWidget *grid, QPoint at)
    {
        // The events go straight to the widget, so the form need not be shown. Both the local and
        // the global position are filled in, as a real mouse event would have them.
        const QPointF global = grid->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
        // A release names the left button as its cause but lists no button as still held, which is
        // how Qt reports the end of a click.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &release);
    }
    // Makes a boundary without a stored structure behind it. The area has to agree with the sides,
    // so 4 by 2.7 gives an A of 10.8. U is not set here; a test that checks heat loss sets it
    // itself.
    static Boundary Simple(const char *name, qint16 type, float x, float y)
    {
        Boundary b;
        b.Name = QString::fromUtf8(name);
        b.Type = PanelType(type);
        b.NumOf = 1;
        b.x = x;
        b.y = y;
        b.A = x * y;
        return b;
    }
};

TEST_F(SelectBoundarisFormTest, AnEmptyRoomAndTheProjectsStructures)
{
    // The form gets the room by reference and takes its title from the room's path, name and
    // function.
    TSelectBoundarisForm form(nullptr, room);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Határoló szerkezetek: Földszint - Nappali (lakószoba)"));
    EXPECT_EQ(form.BoundarisList->topLevelItemCount(), 0);
    // With no row and no structure chosen there is nothing for any of these actions to work on.
    // Each action's name is added to the message because the loop would otherwise not tell which
    // one failed.
    for (QAction *a : {form.ModifyAction, form.MoveUpAction, form.MoveDownAction, form.CopyAction, form.RenameAction,
                       form.DeleteAction, form.AddAction})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(form.PanelGroups->topLevelItem(0)->text(0), QStringLiteral("Szerkezetek"));
    // The structures are in view at once: those of the first group with any.
    ASSERT_NE(form.PanelGroups->currentItem(), nullptr);
    // This choice is made by the form itself; the test has not touched the tree yet.
    EXPECT_EQ(form.PanelGroups->currentItem()->text(0), QStringLiteral("Falak"));
    EXPECT_EQ(form.PanelsList->topLevelItemCount(), 4);
    EXPECT_FALSE(form.AddAction->isEnabled()) << "no structure chosen yet";
    ChooseStructure(form, QStringLiteral("Ablak"));
    EXPECT_EQ(form.PanelsList->topLevelItemCount(), 4);
    EXPECT_TRUE(form.AddAction->isEnabled());
    // The room is turned by 30 degrees and the directions are 45 apart. Of 30 and 30 - 45 = -15
    // the latter lies nearer to north, so the list starts there.
    EXPECT_EQ(form.Compass->itemText(0), QStringLiteral("-15° (É)"));
    EXPECT_EQ(form.Absorption->text(), QStringLiteral("0.7"));
    EXPECT_EQ(form.ShadowMode->count(), 3);
    // Only one of the two glazing values can be typed at a time. With fresh defaults that is Nu,
    // and g is locked.
    EXPECT_TRUE(form.Nu->isReadOnly() == false);
    EXPECT_TRUE(form.g->isReadOnly());
    Click(form, "Help");
    EXPECT_EQ(HelpContexts, QList<qint32>{135});
}

TEST_F(SelectBoundarisFormTest, AddingAppendsOrInsertsAfterTheSelectedRow)
{
    TSelectBoundarisForm form(nullptr, room);
    AddThrough(form, QStringLiteral("Külső fal"), QStringLiteral("5"));
    ASSERT_EQ(room.Boundaries.size(), 1u);
    EXPECT_EQ(room.Boundaries[0].Name, QStringLiteral("Külső fal"));
    EXPECT_FLOAT_EQ(room.Boundaries[0].x, 5);
    // The height was not typed: 2.7 is the room's own height, offered by the size dialog.
    EXPECT_FLOAT_EQ(room.Boundaries[0].y, 2.7f);
    // The added row becomes the selected one, and the next add depends on it: the window goes
    // after row 0, which here is also the end of the list.
    EXPECT_EQ(form.SelectedBoundary(), 0);
    AddThrough(form, QStringLiteral("Ablak"), QStringLiteral("1.2"));
    ASSERT_EQ(room.Boundaries.size(), 2u);
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("Ablak")) << "after the last: appended";
    // Moves the insertion point back to the wall, so the bridge must land at index 1 and push the
    // window to index 2. An add that only appended would put it at index 2.
    form.SelectBoundary(0);
    AddThrough(form, QStringLiteral("Hőhíd"), QStringLiteral("3"));
    ASSERT_EQ(room.Boundaries.size(), 3u);
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("Hőhíd")) << "directly after the selected row";
    EXPECT_EQ(form.SelectedBoundary(), 1);
    EXPECT_EQ(form.BoundarisList->topLevelItemCount(), 3);

    // A cancelled size dialog adds nothing.
    ChooseStructure(form, QStringLiteral("Külső fal"));
    DriveModal([&] { form.AddActionExecute(); }, {[](QDialog &d) { Click(d, "Cancel"); }});
    EXPECT_EQ(room.Boundaries.size(), 3u);
}

TEST_F(SelectBoundarisFormTest, AStructureWithoutAKindIsRefused)
{
    TSelectBoundarisForm form(nullptr, room);
    ChooseStructure(form, QStringLiteral("Típus nélkül"));
    // Called without DriveModal because the refusal has to come as a message before any size
    // dialog opens.
    form.AddActionExecute();
    EXPECT_TRUE(room.Boundaries.empty());
    // Stops here if no message came, since last() must not be called on an empty list.
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("A szerkezet típusa nincs megadva!"));
}

TEST_F(SelectBoundarisFormTest, CopyMoveRenameAndDelete)
{
    // The order to follow is A B C, then A B C B after the copy, B A C B after moving up and A B C
    // B after moving down. The two boundaries named B tell the copied row from the copy by
    // position.
    room.Boundaries = {Simple("A", 0, 4, 2.7f), Simple("B", 0, 3, 2.7f), Simple("C", 10, 1, 1)};
    TSelectBoundarisForm form(nullptr, room);
    form.SelectBoundary(1);
    form.CopyActionExecute();
    ASSERT_EQ(room.Boundaries.size(), 4u);
    // The copy goes to the end of the list, unlike an added structure, which goes directly after
    // the selected row.
    EXPECT_EQ(room.Boundaries[3].Name, QStringLiteral("B"));
    EXPECT_EQ(form.SelectedBoundary(), 1) << "the copied row stays selected";
    form.MoveUpActionExecute();
    EXPECT_EQ(room.Boundaries[0].Name, QStringLiteral("B"));
    EXPECT_EQ(form.SelectedBoundary(), 0);
    // The first row has nothing above it, so the action is switched off as soon as the selection
    // arrives there.
    EXPECT_FALSE(form.MoveUpAction->isEnabled());
    form.MoveDownActionExecute();
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("B"));
    // Renaming in place.
    QTreeWidgetItem *row = form.BoundarisList->topLevelItem(1);
    // Setting the cell's text stands for an edit in the list: the form has to pass the item's
    // change on to the boundary with the same index.
    row->setText(0, QStringLiteral("B fal"));
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("B fal"));
    // Delete asks; No keeps the row.
    prompts.Answer(IDNO);
    // The answer is queued beforehand because the question is asked, and answered, inside this
    // call.
    form.DeleteActionExecute();
    EXPECT_EQ(room.Boundaries.size(), 4u);
    EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("Törli: B fal?"));
    // Deleting the last of the rows selects the new last one.
    form.SelectBoundary(3);
    prompts.Answer(IDYES);
    form.DeleteActionExecute();
    EXPECT_EQ(room.Boundaries.size(), 3u);
    // Index 3 of four rows is gone, so the old index would point past the end; the selection falls
    // back to 2.
    EXPECT_EQ(form.SelectedBoundary(), 2);
    // The boundary dialog of a room is not in the program yet.
    form.ModifyActionExecute();
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Nem érhető el."));
    // Deleting the only row leaves no selection.
    room.Boundaries.resize(1);
    // A second form is opened because the room was cut to one boundary directly, and the first
    // form's list still shows the rows from before.
    TSelectBoundarisForm single(nullptr, room);
    single.SelectBoundary(0);
    prompts.Answer(IDYES);
    single.DeleteActionExecute();
    EXPECT_TRUE(room.Boundaries.empty());
    // The index is -1, not 0, when the list is empty, so code that uses the selection as an index
    // has to check it first.
    EXPECT_EQ(single.SelectedBoundary(), -1);
}

// A row's Qt is the room's loss through that boundary as the boundaries now
// stand: after each change it is what the room works out, not the value of
// the change before.
TEST_F(SelectBoundarisFormTest, TheLossColumnFollowsEachChangeAtOnce)
{
    // Fixes both temperatures so that the difference is 20 - (-15) = 35 K and the expected losses
    // can be worked out by hand.
    room.Heating.Temp = 20;
    room.Heating.IsOutSideTempVariable = 0;
    room.Heating.OutSideTemp = -15;
    room.Boundaries = {Simple("Fal", 0, 4, 2.7f), Simple("Fal 2", 0, 3, 2.7f)};
    for (Boundary &b : room.Boundaries)
        b.U = 0.5f;
    // The room is calculated before the form opens, so the first check reads a finished value and
    // the later ones concern only what the form itself recalculates.
    ASSERT_TRUE(room.Calculate(Program().ProjektOptions));
    float width = 8;
    // The services are shared by the whole program, so the earlier handler is kept and put back at
    // the end.
    const auto previous = BoundaryServices().ModifyBoundary;
    // Stands in for the boundary's own dialog: it sets the width and returns true, as if OK had
    // been pressed. The width is captured by reference, so a later step changes the result just by
    // assigning to it.
    BoundaryServices().ModifyBoundary = [&width](QWidget *, Boundary &b, qint16) {
        b.x = width;
        return true;
    };
    TSelectBoundarisForm form(nullptr, room);
    // Looks up where Qt is shown. The list's cells are counted over visible columns only, so the
    // format's index cannot be used directly: with one hidden column before it, the column at
    // format index 5 is cell 4. If the column is hidden, qt stays at -1 and the check below stops
    // the test.
    const TListHeaderFormat &format = form.BoundarisList->Header()->Format;
    int qt = -1;
    for (int i = 0, shown = 0; i < format.ColumnCount(); ++i)
        if (format.GetColumn(i)->Visible) {
            if (format.GetColumn(i)->ID == 18)
                qt = shown;
            ++shown;
        }
    ASSERT_GE(qt, 0) << "the list shows Qt";
    const auto cell = [&](int row) { return form.BoundarisList->topLevelItem(row)->text(qt).trimmed(); };
    // The room worked out on its own, for each state the list reaches.
    const auto expected = [&](int row) {
        // Works on a copy of the room. Calculating the room itself would refresh the very values
        // under test and hide a list that shows old ones.
        Room alone(room);
        EXPECT_TRUE(alone.Calculate(Program().ProjektOptions));
        // The cell shows a whole number, so the calculated loss is rounded the same way before the
        // two are compared.
        return QString::number(qRound(alone.Boundaries[size_t(row)].HeatingPower));
    };
    // 0.5 W/m2K x 4 x 2.7 m2 x 35 K.
    EXPECT_EQ(cell(0), QStringLiteral("189"));

    // One change to the list: the text for the failure trace, the action itself, and the row whose
    // cell is compared afterwards.
    struct Step {
        const char *What;
        std::function<void()> Do;
        int Row;
    };
    // The steps build on each other and must run in this order. The wall goes from 4 m to 8 m (378
    // W) and then to 10 m, and the copy of the 3 m wall is checked in row 2, where it is appended.
    const std::vector<Step> steps{
        {"the wall made 8 m wide", [&] { form.SelectBoundary(0); form.ModifyActionExecute(); }, 0},
        {"and then 10 m", [&] { width = 10; form.SelectBoundary(0); form.ModifyActionExecute(); }, 0},
        {"a copy", [&] { form.SelectBoundary(1); form.CopyActionExecute(); }, 2},
    };
    QString before = cell(0);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        EXPECT_EQ(cell(step.Row), expected(step.Row));
        // Only the wall in row 0 changes its loss with each step, so only there must the new text
        // differ from the one before. Comparing with the expected value alone would not show that
        // the value had moved.
        if (step.Row == 0) {
            EXPECT_NE(cell(0), before) << "not the value of the change before";
            before = cell(0);
        }
    }
    // 0.5 x 10 x 2.7 x 35.
    EXPECT_EQ(cell(0), QStringLiteral("473"));
    BoundaryServices().ModifyBoundary = previous;
}

TEST_F(SelectBoundarisFormTest, AnOpeningDroppedOnItsWallIsDeductedThere)
{
    room.Boundaries = {Simple("Fal", 0, 5, 2.7f), Simple("Ablak", 10, 1.2f, 1.5f), Simple("Hőhíd", 16, 5, 1)};
    TSelectBoundarisForm form(nullptr, room);
    QTreeWidgetItem *wall = form.BoundarisList->topLevelItem(0);
    QTreeWidgetItem *window = form.BoundarisList->topLevelItem(1);
    QTreeWidgetItem *bridge = form.BoundarisList->topLevelItem(2);
    // A press only remembers the row as the one being dragged; the drag-over and drop calls that
    // follow refer to it. The last argument tells whether the press was part of a double click.
    form.BoundarisListMouseDown(window, Qt::LeftButton, false);
    EXPECT_TRUE(form.BoundarisListDragOver(wall));
    // The row being dragged is no target for itself.
    EXPECT_FALSE(form.BoundarisListDragOver(window));
    EXPECT_FALSE(form.BoundarisListDragOver(bridge)) << "a length-based kind takes no drop";
    form.BoundarisListDragDrop(wall);
    // The wall's deduction is the window's whole area, 1.2 x 1.5 = 1.8.
    EXPECT_FLOAT_EQ(room.Boundaries[0].MinA, 1.8f);
    form.BoundarisListMouseDown(bridge, Qt::LeftButton, false);
    EXPECT_FALSE(form.BoundarisListDragOver(wall)) << "a length-based kind cannot be dragged";
    // The press replaces the drag remembered before. The window could be dropped on this wall a
    // moment ago, so the refusal can only come from the double click.
    form.BoundarisListMouseDown(window, Qt::LeftButton, true);
    EXPECT_FALSE(form.BoundarisListDragOver(wall)) << "a double click starts no drag";
}

TEST_F(SelectBoundarisFormTest, TheDefaultsCarryOverAndAreReadWhole)
{
    {
        TSelectBoundarisForm form(nullptr, room);
        // The page is also carried over to the next form, although it is no part of the default
        // boundary.
        form.PageControl1->setCurrentIndex(1);
        SetEdit(form, "NightPlusR", QStringLiteral("0.15"));
        // Has to come before g is typed, since the edit is locked until its mode is chosen; Nu is
        // locked in exchange.
        form.GlassModeg->setChecked(true);
        EXPECT_TRUE(form.Nu->isReadOnly());
        SetEdit(form, "g", QStringLiteral("0.5"));
        form.ShadowMode->setCurrentIndex(1);
        SetEdit(form, "IDiffFactor", QStringLiteral("1.5"));
        // The edits are read into the defaults here, when the form is accepted. The inner block
        // then destroys the form, so the checks below see only what outlived it.
        form.OKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const Boundary &def = TSelectBoundarisForm::DefaultBoundary();
    EXPECT_FLOAT_EQ(def.FNightPlusR, 0.15f);
    EXPECT_EQ(def.GlassMode, 1);
    EXPECT_FLOAT_EQ(def.GlassgValue, 0.5f);
    EXPECT_EQ(def.ShadowMode, 1);
    EXPECT_FLOAT_EQ(def.IDiffFactor, 1) << "capped at 1";

    // A different room shows that the defaults belong to the program and not to the room they were
    // typed for.
    Room other;
    other.SetName(QStringLiteral("Konyha"));
    TSelectBoundarisForm next(nullptr, other);
    EXPECT_EQ(next.PageControl1->currentIndex(), 1);
    EXPECT_EQ(next.NightPlusR->text(), QStringLiteral("0.15"));
    EXPECT_TRUE(next.GlassModeg->isChecked());
    EXPECT_EQ(next.g->text(), QStringLiteral("0.5"));

    // A refused value leaves every default as it was, also those read before
    // it; the dialog closes all the same.
    SetEdit(next, "Absorption", QStringLiteral("0.5"));
    // Emission is read after Absorption, so the valid 0.5 has already been read when this text is
    // refused. The old 0.7 can only survive if the values are gathered first and stored together
    // at the end.
    SetEdit(next, "Emission", QStringLiteral("x"));
    next.OKClick();
    EXPECT_EQ(next.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(TSelectBoundarisForm::DefaultBoundary().Absorption, 0.7f);
}

TEST_F(SelectBoundarisFormTest, TheOtherSideDefaultIsEditedInTheStructureDialogsFrame)
{
    // Set before the form is built, because the form fills its frame from the defaults when it
    // opens.
    TSelectBoundarisForm::DefaultBoundary().OverSideTemp.SetTemperatures(8, 22, 0);
    {
        TSelectBoundarisForm form(nullptr, room);
        // This label would take the frame's place if no frame could be made, so it must be absent.
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("OtherSideNotAvailable")), nullptr);
        auto *frame = form.TOthersideTempFrame1->findChild<TOthersideTempFrame *>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->OverTempWinter->text(), QStringLiteral("8"));
        EXPECT_EQ(frame->OverTempSummer->text(), QStringLiteral("22"));
        frame->Mode->setCurrentIndex(2);
        frame->NeedBuWinter->setChecked(true);
        frame->OverTempWinter->setText(QStringLiteral("5"));
        frame->BuWinter->setText(QStringLiteral("0.7"));
        form.OKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const TOthersideTempClass &other = TSelectBoundarisForm::DefaultBoundary().OverSideTemp;
    // Compares the whole flag word, so a stray extra bit fails as well. The mode at index 2 gives
    // BuInEnergy and the ticked box adds the second flag.
    EXPECT_EQ(other.Flags, TOthersideTempClass::BuInEnergy | TOthersideTempClass::NeedBuWinterFlag);
    EXPECT_FLOAT_EQ(other.OverTempWinter, 5);
    EXPECT_FLOAT_EQ(other.BuWinter, 0.7f);

    // The next opening shows the default it left.
    TSelectBoundarisForm next(nullptr, room);
    auto *frame = next.TOthersideTempFrame1->findChild<TOthersideTempFrame *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Mode->currentIndex(), 2);
    EXPECT_TRUE(frame->NeedBuWinter->isChecked());
    EXPECT_EQ(frame->BuWinter->text(), QStringLiteral("0.7"));
}

// The right pane shows what it applies to: the defaults new boundaries take,
// editable, or a boundary chosen in the room's list, read-only with its own
// values (its dialog changes it). What was typed for the defaults is kept
// as the pane turns to a boundary, and shows again with a structure chosen.
TEST_F(SelectBoundarisFormTest, ThePaneShowsTheChosenBoundaryReadOnlyAndKeepsTheTypedDefaults)
{
    // The defaults and the ceiling get different temperatures, 8 and -2, so the text in the frame
    // tells which of the two is shown.
    TSelectBoundarisForm::DefaultBoundary().OverSideTemp.SetTemperatures(8, 22, 0);
    Boundary ceiling = Simple("Padlásfödém", 4, 4, 5);
    ceiling.OverSideTemp.SetTemperatures(-2, 30, 0);
    room.Boundaries = {ceiling};
    TSelectBoundarisForm form(nullptr, room);
    auto *frame = form.TOthersideTempFrame1->findChild<TOthersideTempFrame *>();
    ASSERT_NE(frame, nullptr);
    auto *subject = form.findChild<QLabel *>(QStringLiteral("PaneSubject"));
    // The heading is allowed to be missing here: the lambda below then returns an empty text, and
    // the remaining checks still run.
    EXPECT_NE(subject, nullptr) << "the pane's heading";
    const auto heading = [subject] { return subject ? subject->text() : QString(); };
    const QString defaults = heading();
    EXPECT_EQ(defaults, QStringLiteral("[alapértékek]"));
    EXPECT_EQ(frame->OverTempWinter->text(), QStringLiteral("8"));
    EXPECT_TRUE(frame->OverTempWinter->isEnabled());
    SetEdit(form, "Absorption", QStringLiteral("0.5"));

    // A click on the boundary's row.
    form.BoundarisList->setCurrentItem(form.BoundarisList->topLevelItem(0));
    // setCurrentItem does not send itemPressed, so the signal is emitted by hand to complete what
    // a mouse click would cause.
    emit form.BoundarisList->itemPressed(form.BoundarisList->topLevelItem(0), 0);
    EXPECT_EQ(heading(), QStringLiteral("[Padlásfödém, csak megtekintésre]"));
    EXPECT_EQ(frame->OverTempWinter->text(), QStringLiteral("-2"));
    EXPECT_FALSE(frame->OverTempWinter->isEnabled()) << "shown, not taken";
    EXPECT_FALSE(form.Absorption->isEnabled());
    EXPECT_FALSE(form.Compass->isEnabled());
    // Holds without OK having been pressed: the edits are read into the defaults at the moment the
    // pane turns to the boundary, before its values overwrite them.
    EXPECT_FLOAT_EQ(TSelectBoundarisForm::DefaultBoundary().Absorption, 0.5f) << "the typed default is kept";

    // Choosing a structure turns the pane back to the defaults, which must come from the stored
    // values and not from the ceiling shown last.
    ChooseStructure(form, QStringLiteral("Ablak"));
    EXPECT_EQ(heading(), defaults);
    EXPECT_EQ(frame->OverTempWinter->text(), QStringLiteral("8"));
    EXPECT_TRUE(frame->OverTempWinter->isEnabled());
    EXPECT_EQ(form.Absorption->text(), QStringLiteral("0.5"));
    EXPECT_TRUE(form.Absorption->isEnabled());

    // Accepting reads the pane once more, now with the defaults in it, so this is where a mix-up
    // between the two would be written to the room.
    form.OKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(room.Boundaries[0].OverSideTemp.OverTempWinter, -2) << "nothing of the defaults went into it";
    EXPECT_FLOAT_EQ(TSelectBoundarisForm::DefaultBoundary().OverSideTemp.OverTempWinter, 8);
}

TEST_F(SelectBoundarisFormTest, TiltAndDirectionOfTheDefaults)
{
    TSelectBoundarisForm form(nullptr, room);
    EXPECT_TRUE(form.IDiffFactor->isEnabled());
    form.Gradient->setCurrentIndex(3);
    // Picking a tilt or a direction is stored in the defaults at once, without waiting for OK.
    EXPECT_EQ(TSelectBoundarisForm::DefaultBoundary().Gradient, 45);
    // These two inputs apply to a vertical surface only: a tilt of 45 degrees locks them and going
    // back to the first entry, vertical, frees the factor again.
    EXPECT_FALSE(form.IDiffFactor->isEnabled());
    EXPECT_FALSE(form.FarCovering->isEnabled());
    form.Gradient->setCurrentIndex(0);
    EXPECT_TRUE(form.IDiffFactor->isEnabled());
    // A click is turned into an angle from the picture's centre, so the size is fixed to make that
    // centre (32, 32).
    form.CompassImage->resize(64, 64);
    // The point lies 6 left of and 32 above the centre, about 349 degrees or -11. The nearest
    // entry is the first one, and its own -15 is stored.
    form.CompassImageMouseDown(26, 0);
    EXPECT_EQ(form.Compass->currentIndex(), 0);
    EXPECT_EQ(TSelectBoundarisForm::DefaultBoundary().Compass, -15) << "never 345";
    form.Compass->setCurrentIndex(2);
    // Two steps of 45 from the start: -15 + 90 = 75.
    EXPECT_EQ(TSelectBoundarisForm::DefaultBoundary().Compass, 75);
}

// The near shading of the defaults is the shading frame of the boundary
// dialog, with its sketch, its four sides and their labelled edits; the far
// shading is its live grid. What they hold is read into the defaults.
TEST_F(SelectBoundarisFormTest, TheShadingPageHoldsTheNearAndFarShadingFrames)
{
    {
        TSelectBoundarisForm form(nullptr, room);
        auto *page = Control<QWidget>(form, "TabSheet3");
        ASSERT_NE(page, nullptr);
        // Checks all labels of the form, as a page that could not build one of its frames would
        // show this text in its place.
        for (const QLabel *label : form.findChildren<QLabel *>())
            EXPECT_NE(label->text(), QStringLiteral("Nem érhető el.")) << label->objectName().toStdString();
        QWidget *near = page->findChild<QWidget *>(QStringLiteral("CoveringSides"));
        ASSERT_NE(near, nullptr);
        EXPECT_STREQ(near->metaObject()->className(), "TCoveringFrame");
        auto *sketch = near->findChild<QLabel *>(QStringLiteral("Image1"));
        ASSERT_NE(sketch, nullptr);
        EXPECT_FALSE(sketch->pixmap().isNull()) << "the sketch of the side being edited";
        // The edits are found by names put together from side and value, such as "Ups" and "Upd",
        // and each label by the same name with "Label" added.
        for (const char *side : {"Up", "Left", "Right", "Down"})
            for (const char *value : {"s", "d"}) {
                const QString name = QString::fromLatin1(side) + QString::fromLatin1(value);
                ASSERT_NE(near->findChild<QLineEdit *>(name), nullptr) << name.toStdString();
                auto *label = near->findChild<QLabel *>(name + QStringLiteral("Label"));
                ASSERT_NE(label, nullptr) << name.toStdString();
                EXPECT_EQ(label->text(), QString::fromLatin1(value) + QLatin1Char(':'));
            }
        QWidget *far = page->findChild<QWidget *>(QStringLiteral("FarCovering"));
        ASSERT_NE(far, nullptr);
        EXPECT_STREQ(far->metaObject()->className(), "TFarCoveringFrame");
        auto *grid = far->findChild<QLabel *>(QStringLiteral("Covering"));
        ASSERT_NE(grid, nullptr);
        PaintFarCell(grid, QPoint(100, 90)); // column 5, row 5

        SetEdit(*near, "Ups", QStringLiteral("0.3"));
        SetEdit(*near, "Upd", QStringLiteral("0.5"));
        SetEdit(*near, "Lefts", QStringLiteral("-0.1")); // a distance may be negative
        SetEdit(*near, "Leftd", QStringLiteral("0.4"));
        form.OKClick();
    }
    const Boundary &def = TSelectBoundarisForm::DefaultBoundary();
    // The grid keeps one number per column with one bit per row, so a click in column 5, row 5
    // sets 1 << 5 = 0x20 in entry 5.
    EXPECT_EQ(def.Covering[5], 0x20);
    // The sides are stored by index: 0 is left, 1 is right and 2 is up, which differs from the
    // order of the names in the loop above.
    EXPECT_FLOAT_EQ(def.Sides[2].s, 0.3f);
    EXPECT_FLOAT_EQ(def.Sides[2].d, 0.5f);
    EXPECT_FLOAT_EQ(def.Sides[0].s, -0.1f);
    EXPECT_FLOAT_EQ(def.Sides[0].d, 0.4f);

    // The next opening shows them; a negative depth is refused and leaves
    // every default as it was.
    TSelectBoundarisForm next(nullptr, room);
    EXPECT_EQ(Control<QLineEdit>(next, "Ups")->text(), QStringLiteral("0.3"));
    EXPECT_EQ(Control<QLineEdit>(next, "Leftd")->text(), QStringLiteral("0.4"));
    SetEdit(next, "Ups", QStringLiteral("0.2"));
    // The distance typed just before is valid and must be dropped together with this depth: up
    // stays at 0.3 instead of taking 0.2.
    SetEdit(next, "Rightd", QStringLiteral("-0.2"));
    next.OKClick();
    EXPECT_FALSE(next.StatusBar->text().isEmpty());
    EXPECT_FLOAT_EQ(def.Sides[2].s, 0.3f);
    EXPECT_FLOAT_EQ(def.Sides[1].d, 0);
}

TEST_F(SelectBoundarisFormTest, TheShadingOfTheDefaultsReachesTheBoundaryAdded)
{
    TSelectBoundarisForm form(nullptr, room);
    ChooseStructure(form, QStringLiteral("Ablak"));
    // A chosen window shows its own glazing sizes in the frame.
    Boundary window;
    // Builds a boundary from the same stored structure and the room's values, to have the glazing
    // sizes the frame ought to show without copying fixed numbers into the test.
    window.InitFromPanel(nullptr, Load(QStringLiteral("Ablak")), room.Height, room.Area, room.Compass,
                         TSelectBoundarisForm::DefaultBoundary());
    window.UpdateCoveringSides();
    // The sizes exist only after UpdateCoveringSides. Were they zero, the labels could match
    // without showing anything of the window.
    ASSERT_GT(window.Sides[0].h, 0);
    auto *leftw = form.findChild<QLabel *>(QStringLiteral("Leftw"));
    auto *uph = form.findChild<QLabel *>(QStringLiteral("Uph"));
    ASSERT_NE(leftw, nullptr);
    ASSERT_NE(uph, nullptr);
    EXPECT_EQ(leftw->text(), FabricNumberText(window.Sides[0].h, 4));
    EXPECT_EQ(uph->text(), FabricNumberText(window.Sides[2].h, 4));

    SetEdit(form, "Ups", QStringLiteral("0.05"));
    SetEdit(form, "Upd", QStringLiteral("0.8"));
    SetEdit(form, "Rightd", QStringLiteral("0.25"));
    auto *far = Control<QWidget>(form, "FarCovering");
    ASSERT_NE(far, nullptr);
    auto *grid = far->findChild<QLabel *>(QStringLiteral("Covering"));
    ASSERT_NE(grid, nullptr);
    PaintFarCell(grid, QPoint(150, 90)); // column 8, row 5
    // The form is not accepted before this: adding must itself take over the shading just typed
    // and painted, or the new window would get the old defaults.
    AddThrough(form, QStringLiteral("Ablak"), QStringLiteral("1.2"));
    ASSERT_EQ(room.Boundaries.size(), 1u);
    const Boundary &added = room.Boundaries[0];
    EXPECT_FLOAT_EQ(added.Sides[2].s, 0.05f);
    EXPECT_FLOAT_EQ(added.Sides[2].d, 0.8f);
    EXPECT_FLOAT_EQ(added.Sides[1].d, 0.25f);
    EXPECT_FLOAT_EQ(added.Sides[0].d, 0);
    // Distances and depths come from the defaults, but the glazing size has to be worked out for
    // the window itself.
    EXPECT_FLOAT_EQ(added.Sides[2].h, window.Sides[2].h) << "its own glazing sizes";
    EXPECT_EQ(added.Covering[8], 0x20);
}

TEST_F(SelectBoundarisFormTest, EscapeThrowsTheChangesAwayAsElvetDoes)
{
    room.Boundaries = {Simple("A", 0, 4, 2.7f), Simple("B", 0, 3, 2.7f)};
    TSelectBoundarisForm form(nullptr, room);
    form.PageControl1->setCurrentIndex(2);
    form.show();
    form.SelectBoundary(0);
    prompts.Answer(IDYES);
    form.DeleteActionExecute();
    // The deletion has already reached the room, so the two boundaries found after Escape must
    // have been put back.
    ASSERT_EQ(room.Boundaries.size(), 1u);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked at once without
    // running the event loop.
    QCoreApplication::sendEvent(&form, &escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(room.Boundaries.size(), 2u);
    TSelectBoundarisForm again(nullptr, room);
    // The chosen page is remembered even though the form was cancelled; only the changes to the
    // room are thrown away.
    EXPECT_EQ(again.PageControl1->currentIndex(), 2);
}

TEST_F(SelectBoundarisFormTest, TheCloseButtonThrowsTheChangesAwayAsElvetDoes)
{
    room.Boundaries = {Simple("A", 0, 4, 2.7f), Simple("B", 0, 3, 2.7f)};
    TSelectBoundarisForm form(nullptr, room);
    form.show();
    form.SelectBoundary(0);
    prompts.Answer(IDYES);
    form.DeleteActionExecute();
    ASSERT_EQ(room.Boundaries.size(), 1u);
    // What the title bar's close button sends.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(room.Boundaries.size(), 2u);
    // Checks the first name too, as the right number of rows would not show that A, the deleted
    // one, came back in its place.
    EXPECT_EQ(room.Boundaries[0].Name, QStringLiteral("A"));
}

TEST_F(SelectBoundarisFormTest, CancelGivesTheRoomBackItsBoundaries)
{
    room.Boundaries = {Simple("A", 0, 4, 2.7f), Simple("B", 0, 3, 2.7f), Simple("Ablak", 10, 1.2f, 1.5f)};
    TSelectBoundarisForm form(nullptr, room);
    form.show();
    EXPECT_EQ(form.Cancel->text(), QStringLiteral("Elvet"));
    // From here on the room is changed by an add, a delete, a move and a drop, so that Cancel has
    // to undo different kinds of change in one go.
    AddThrough(form, QStringLiteral("Külső fal"), QStringLiteral("5"));
    form.SelectBoundary(0);
    prompts.Answer(IDYES);
    form.DeleteActionExecute();
    form.SelectBoundary(0);
    form.MoveDownActionExecute();
    form.BoundarisListMouseDown(form.BoundarisList->topLevelItem(2), Qt::LeftButton, false);
    form.BoundarisListDragDrop(form.BoundarisList->topLevelItem(0));
    // Makes sure there is something to undo. If the room had not changed, the checks after Cancel
    // would pass without proving anything.
    ASSERT_NE(room.Boundaries[0].Name, QStringLiteral("A")) << "the room changed while the dialog was open";
    Click(form, "Cancel");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(room.Boundaries.size(), 3u);
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Ablak")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(room.Boundaries[size_t(i)].Name, names[i]);
        // A drop changes a boundary's deduction without changing the number or order of the rows,
        // so it is checked on its own.
        EXPECT_FLOAT_EQ(room.Boundaries[size_t(i)].MinA, 0);
    }

    // OK keeps what was done.
    TSelectBoundarisForm kept(nullptr, room);
    kept.SelectBoundary(0);
    prompts.Answer(IDYES);
    kept.DeleteActionExecute();
    // The same deletion as before, but accepted: the room must stay at two boundaries.
    Click(kept, "OK");
    EXPECT_EQ(kept.result(), QDialog::Accepted);
    EXPECT_EQ(room.Boundaries.size(), 2u);
}

TEST_F(SelectBoundarisFormTest, TheListsShowTheirNamesWholeAtTheDefaultSize)
{
    // The long name goes into the project as a structure and into the room as a boundary, so that
    // both lists have to find space for it.
    Panel longName;
    longName.SetName(QStringLiteral("Vázkerámia 30 + 10 cm EPS hőszigetelés"));
    longName.SetType(0);
    longName.simple = 1;
    longName.k = 0.26f;
    Store(longName);
    Boundary wall = Simple("Vázkerámia 30 + 10 cm EPS hőszigetelés", 0, 5, 2.7f);
    room.Boundaries = {wall, Simple("Ablak", 10, 1.2f, 1.5f)};
    TSelectBoundarisForm form(nullptr, room);
    ChooseStructure(form, QStringLiteral("Ablak"));
    form.adjustSize();
    form.show();
    // Lets Qt finish the layout; before that the column widths and row positions measured below
    // would not be the final ones.
    QCoreApplication::processEvents();
    EXPECT_LE(form.width(), 1366);
    // The casts give the three pointers one common type, which the braced list in a range for
    // needs.
    for (QTreeWidget *list : {static_cast<QTreeWidget *>(form.BoundarisList), static_cast<QTreeWidget *>(form.PanelsList),
                              form.PanelGroups}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GT(list->topLevelItemCount(), 0);
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            // The row starts to the right of the tree's indent, and that part of the column is
            // lost to the text: in a column of 300 pixels an indent of 20 leaves 280 for the name.
            const QRect row = list->visualItemRect(*it);
            const int text = list->fontMetrics().horizontalAdvance((*it)->text(0));
            // The name's cell holds the whole text and lies inside the list.
            EXPECT_GE(list->columnWidth(0) - (row.left() + list->header()->sectionPosition(0)), text)
                << (*it)->text(0).toStdString();
            EXPECT_LE(list->columnWidth(0), list->viewport()->width()) << (*it)->text(0).toStdString();
        }
    }
}

TEST_F(SelectBoundarisFormTest, TheTablesFillTheGlazingDefaults)
{
    TSelectBoundarisForm form(nullptr, room);
    // Opens the table with nothing chosen yet. The callback picks the first glass and leaves the
    // shading alone, so only the glazing values should change.
    QStringList met = DriveModal([&] { form.MSZShadowClick(); },
                                 {[](QDialog &d) {
                                     auto *glass = Control<QTreeWidget>(d, "GlassList");
                                     glass->setCurrentItem(glass->topLevelItem(0));
                                     Control<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
                                     Click(d, "OK");
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TGlassTableForm")});
    EXPECT_EQ(form.Nu->text(), QStringLiteral("0.862"));
    EXPECT_EQ(form.g->text(), QStringLiteral("0.75"));
    EXPECT_EQ(form.ShadowMode->currentIndex(), 0);
    // Without shading the factor is 1, which leaves the glazing value as it is.
    EXPECT_EQ(form.ShadowFactor->text(), QStringLiteral("1"));
    DriveModal([&] { form.MSZShadowClick(); },
               {[](QDialog &d) {
                   // The mode is chosen first, because it decides whether a shading factor is
                   // taken at all.
                   Control<QComboBox>(d, "ShadowModeComboBox")->setCurrentIndex(1);
                   auto *shadow = Control<QTreeWidget>(d, "ShadowList");
                   shadow->setCurrentItem(shadow->topLevelItem(0));
                   Control<QRadioButton>(d, "ReflectionMode3")->setChecked(true);
                   Click(d, "OK");
               }});
    EXPECT_EQ(form.ShadowMode->currentIndex(), 1);
    // The last of the four numbers in the "Redőny" row, picked by the radio button set above.
    EXPECT_EQ(form.ShadowFactor->text(), QStringLiteral("0.35"));

    DriveModal([&] { form.MSZkuClick(); },
               {[](QDialog &d) {
                   auto *iso = Control<QTreeWidget>(d, "ISOItemList");
                   iso->setCurrentItem(iso->topLevelItem(0));
                   // A double click on a row accepts it and closes the dialog, so no OK follows.
                   // The signal is emitted by hand, as selecting the row does not send it.
                   emit iso->itemDoubleClicked(iso->topLevelItem(0), 0);
               }});
    // The first of the three numbers in the "Alumínium redőny" row.
    EXPECT_EQ(form.NightPlusR->text(), QStringLiteral("0.09"));
    // The surface table comes with the room dialogs, which this fixture does
    // not install: its button says so.
    form.MSZWallClick();
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Nem érhető el."));
}

} // namespace
