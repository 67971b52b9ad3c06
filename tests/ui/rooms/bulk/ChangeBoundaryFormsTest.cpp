// Boundary search and replace and the ceiling deletion and creation, driven
// through their dialogs and the match list.

#include "RoomBulkFormsFixture.h"

#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "ui/rooms/bulk/ChangeBoundarisForm.h"
#include "ui/structures/boundaries/CoveringFrames.h"
#include "ui/rooms/boundary/RoomBoundaryDialogs.h"
#include "ui/rooms/bulk/ChangeBoundaryForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// Codes of boundary types as they are stored in a boundary or a structure. They are not combo box
// positions: a test turns a code into a position with TypeEntry before it sets SearchType or
// ReplaceType. The bare codes 3 and 25 in later tests are of the same kind.
constexpr qint16 OutsideWall = 0;
constexpr qint16 InsideWall = 1;
constexpr qint16 Ceiling = 4; // toward an unheated space above
constexpr qint16 OutsideWindow = 10;
constexpr qint16 FloorOnGround = 26;

// The position of a type code in PanelTypeOrder, used as the entry of the type combo boxes, so
// these must list the types in that same order. A code that is not in the array gives the array's
// length, one past its last position.
int TypeEntry(qint16 type)
{
    const auto *end = std::end(PanelTypeOrder);
    return int(std::find(std::begin(PanelTypeOrder), end, type) - std::begin(PanelTypeOrder));
}

// Keeps the stored order and any repeated name, so a comparison with the result also checks which
// of several equal boundaries are left and where they stand.
QStringList Names(const Room &room)
{
    QStringList names;
    for (const Boundary &b : room.Boundaries)
        names << b.Name;
    return names;
}

// Adds the rooms to search and the scripted answer to the match list. The expected row counts and
// boundary indexes of the tests depend on the rooms built here, so a boundary added to them shifts
// both.
class ChangeBoundaryFormsTest : public RoomBulkFormsTest {
protected:
    // Iroda 1: two walls "Fal" and "Fal2"; Iroda 2: one "Fal"; Szoba 1
    // (upstairs): one "Fal".
    void AddWallRooms()
    {
        // The second wall is also an outside wall but has another name. A search by type alone
        // therefore finds four walls in the three rooms, and one that also asks for the name "Fal"
        // finds three.
        Room one = WallRoom();
        one.Boundaries.push_back(Wall(QStringLiteral("Fal2"), 90));
        AddRoom(ground, QStringLiteral("Iroda 1"), one);
        AddRoom(ground, QStringLiteral("Iroda 2"), WallRoom());
        AddRoom(upper, QStringLiteral("Szoba 1"), WallRoom());
    }
    // Rooms with ceilings "Födém A" and "Födém B" between their walls.
    void AddCeilingRooms()
    {
        // Iroda 1 ends up as Födém A, Fal, Födém A: two equal ceilings, one before and one after
        // the wall. Removing the first shifts the index of the second, which a deletion of both
        // has to cope with.
        Room one = WallRoom();
        one.Boundaries.insert(one.Boundaries.begin(), Wall(QStringLiteral("Födém A"), 0, Ceiling));
        one.Boundaries.push_back(Wall(QStringLiteral("Födém A"), 0, Ceiling));
        AddRoom(ground, QStringLiteral("Iroda 1"), one);
        Room two = WallRoom();
        two.Boundaries.push_back(Wall(QStringLiteral("Födém A"), 0, Ceiling));
        two.Boundaries.push_back(Wall(QStringLiteral("Födém B"), 0, Ceiling));
        AddRoom(ground, QStringLiteral("Iroda 2"), two);
        Room three = WallRoom();
        three.Boundaries.push_back(Wall(QStringLiteral("Födém A"), 0, Ceiling));
        AddRoom(upper, QStringLiteral("Szoba 1"), three);
    }
    // Stores a structure in the project and returns it as a picker would hand it over. The name
    // and the ID from CreateItem are set before SaveToDB, and the path only after the session has
    // ended, so the saved data does not depend on it.
    Panel StoreStructure(const QString &name, qint16 type, float u)
    {
        Panel panel;
        panel.Type.Set(type);
        panel.k = u;
        project.BeginSession(QStringLiteral("add"));
        panel.SetNameAndID(name, project.CreateItem(ItemCode::Panel, NoID, name));
        panel.SaveToDB(project);
        project.EndSession();
        panel.SetPath(QString(), NoID);
        return panel;
    }
    // Stands in for the structure choice without opening a window. The panel is captured by value
    // because callers pass a temporary; each call makes a fresh copy that the caller owns, and the
    // parent widget is ignored.
    static StructurePicker Picks(const Panel &panel)
    {
        return [panel](QWidget *) { return std::make_unique<Panel>(panel); };
    }

    // The match list as the user answers it: the rows it showed, then
    // either OK with the rows given selected (all when none) or cancel.
    struct ListAnswer {
        // One "room/boundary" entry for each row, in the order of the list. Rows are appended and
        // not cleared, so a list that is shown twice with one answer adds up.
        QStringList Rows;
        int Calls = 0;
    };
    // The answer is held by reference and must outlive the runner, so the tests declare it first;
    // the selected rows and the choice of button are copied. The runner has to exist before the
    // click that opens the list, because that click returns only when the list has been answered.
    ScopedModalRunner ListRunner(ListAnswer &answer, QList<int> selected = {}, bool ok = true)
    {
        return ScopedModalRunner([&answer, selected, ok](QDialog &dialog) {
            auto *list = dynamic_cast<TChangeBoundaryListForm *>(&dialog);
            EXPECT_NE(list, nullptr) << "only the match list is shown";
            // An ASSERT cannot be used in a function that returns a value, so an unexpected dialog
            // is reported by the EXPECT above and then cancelled here.
            if (!list)
                return int(IDCANCEL);
            // Counted before the list is answered, so a cancelled list counts as well.
            ++answer.Calls;
            for (int i = 0; i < list->PanelsList->topLevelItemCount(); ++i)
                answer.Rows << list->PanelsList->topLevelItem(i)->text(0) + QLatin1Char('/')
                                   + list->PanelsList->topLevelItem(i)->text(1);
            // The numbers are row positions in the list, the same as the indexes in Rows. They
            // must be below the row count, since topLevelItem gives null for any other.
            for (int row : selected)
                list->PanelsList->topLevelItem(row)->setSelected(true);
            (ok ? list->OK : list->Cancel)->click();
            // The click runs its handlers before it returns, so the result is already set here.
            return list->result();
        });
    }
};

} // namespace

TEST_F(ChangeBoundaryFormsTest, ReplacesTheMatchedWallsOfTheTickedRoomsInOneStep)
{
    AddWallRooms();
    // Taken after the rooms are added, so that only the steps of the replacement are counted.
    const qsizetype undoBefore = project.UndoList().size();
    // The test opens the session around the form, and both rooms are written inside it. This is
    // what lets a single Undo at the end bring back both.
    project.BeginSession(QStringLiteral("Szerkezetek"));
    TChangeBoundarisForm form(nullptr);
    DoubleClick(form, QStringLiteral("Földszint"), true);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWall));
    form.SearchName->setText(QStringLiteral("Fal"));
    // Type, name and U value must all fit for a wall to be listed. The walls of the test rooms
    // have a U value of 0.4.
    form.Searchk->setText(QStringLiteral("0.4"));
    form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWall));
    // The pages offered for the new values follow the replacement type: a wall type shows the wall
    // page and hides the window page.
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.Control<QWidget>("WallSheet"))));
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.Control<QWidget>("WindowSheet"))));
    form.Name->setText(QStringLiteral("Új fal"));
    form.k->setText(QStringLiteral("0.3"));
    form.Control<QLineEdit>("DampFactor")->setText(QStringLiteral("12"));
    ListAnswer answer;
    {
        const ScopedModalRunner runner = ListRunner(answer);
        form.OK->click();
    }
    project.EndSession();

    // Fal2 begins with the searched name and is still missing, so names are compared whole. Szoba
    // 1 has an equal wall but lies on the upper floor, outside the one that was ticked.
    EXPECT_EQ(answer.Rows, (QStringList{QStringLiteral("Iroda 1/Fal"), QStringLiteral("Iroda 2/Fal")}));
    EXPECT_EQ(form.result(), IDOK);
    for (const char *name : {"Iroda 1", "Iroda 2"}) {
        const Room room = LoadRoom(ground, QString::fromUtf8(name));
        const Boundary &wall = room.Boundaries[0];
        EXPECT_EQ(wall.Name, QStringLiteral("Új fal")) << name;
        EXPECT_FLOAT_EQ(wall.U, 0.3f);
        EXPECT_FLOAT_EQ(wall.DampFactor, 12);
        EXPECT_EQ(wall.Compass, 180) << "an empty field keeps the boundary's value";
    }
    // 0.3 x 15 x 34 + 150 W for Iroda 2; Iroda 1's second wall is untouched.
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Iroda 2")).Heating.Power, 303);
    // Index 1 is the wall that failed the name search; it shares a room with a replaced wall, so
    // the room is rewritten while this wall must come through unchanged.
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).Boundaries[1].Name, QStringLiteral("Fal2"));
    EXPECT_EQ(LoadRoom(upper, QStringLiteral("Szoba 1")).Boundaries[0].Name, QStringLiteral("Fal"));
    ASSERT_EQ(project.UndoList().size(), undoBefore + 1);
    // One undo must restore both rooms.
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).Boundaries[0].Name, QStringLiteral("Fal"));
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 2")).Boundaries[0].Name, QStringLiteral("Fal"));
}

TEST_F(ChangeBoundaryFormsTest, OnlySearchingListsTheMatchesAndWritesNothing)
{
    AddWallRooms();
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWall));
    form.OnlySearchCheckBox->setChecked(true);
    // The form is not shown in the test, so isVisible would be false for any of its widgets.
    // isVisibleTo tells whether the widget would appear if the form were shown.
    EXPECT_FALSE(form.GroupBox2->isVisibleTo(&form));
    form.k->setText(QStringLiteral("0.1")); // hidden, so not taken
    ListAnswer answer;
    {
        const ScopedModalRunner runner = ListRunner(answer);
        form.OK->click();
    }
    // No room is ticked, which means no restriction: two walls in Iroda 1 and one each in Iroda 2
    // and Szoba 1 make four.
    EXPECT_EQ(answer.Rows.size(), 4) << "every outside wall of every room";
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Iroda 2")).Boundaries[0].U, 0.4f);
    EXPECT_FALSE(form.Changed);
}

TEST_F(ChangeBoundaryFormsTest, AnExcludedMatchKeepsItsBoundaryAndItsRoomIsNotWritten)
{
    AddWallRooms();
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWall));
    form.SearchName->setText(QStringLiteral("Fal"));
    form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWall));
    form.k->setText(QStringLiteral("0.3"));
    ListAnswer answer;
    {
        // The tree lists its groups by name: the upper floor ("Emelet") first.
        const ScopedModalRunner runner = ListRunner(answer, {0}); // Szoba 1 only
        form.OK->click();
    }
    ASSERT_EQ(answer.Rows.size(), 3);
    // The list holds exactly one name, so a room whose matches were all left out does not count as
    // changed, although its wall was found.
    EXPECT_EQ(form.LastResult.ChangedRooms, QStringList{QStringLiteral("Szoba 1")});
    EXPECT_FLOAT_EQ(LoadRoom(upper, QStringLiteral("Szoba 1")).Boundaries[0].U, 0.3f);
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).Boundaries[0].U, 0.4f);
}

// One form and one runner serve four clicks on OK. The first three end without the match list,
// each for another reason, and leave the form open with its entries; the last one goes through.
TEST_F(ChangeBoundaryFormsTest, TheUValueMustMatchExactlyAndTypesMustFit)
{
    AddWallRooms();
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWall));
    // The stored value is 0.4, so a difference of 0.001 is enough for no match. The form then
    // gives a message instead of an empty list.
    form.Searchk->setText(QStringLiteral("0.401"));
    form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWall));
    ListAnswer answer;
    const ScopedModalRunner runner = ListRunner(answer);
    form.OK->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_BOUNDARYNOTFOUND"));

    form.Searchk->clear();
    // A wall cannot become a window, so this is refused outright. The search value was cleared
    // first; otherwise the test could not tell this refusal from a search without result.
    form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWindow));
    form.OK->click();
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[1].Text, QStringLiteral("IDS_INCOMPATYBLETYPES"));

    // Between two kinds of wall the change is possible but has to be confirmed. The reply is
    // queued before the click because the question is asked during it.
    form.ReplaceType->setCurrentIndex(TypeEntry(InsideWall));
    prompts.Answer(IDNO);
    form.OK->click();
    ASSERT_EQ(prompts.Messages.size(), 3);
    EXPECT_EQ(prompts.Messages[2].Text, QStringLiteral("IDS_CHANGEPANELTYPE"));
    // Still zero after three clicks: the type question comes before the search, so a No leaves
    // nothing to list.
    EXPECT_EQ(answer.Calls, 0) << "no search ran";
    // A new QDialog has the result 0, so the refusals have not closed the form with OK.
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 2")).Boundaries[0].Type.GetType(), OutsideWall);

    // With Yes, every field empty: only the type changes.
    prompts.Answer(IDYES);
    form.OK->click();
    EXPECT_EQ(answer.Calls, 1);
    const Room room = LoadRoom(ground, QStringLiteral("Iroda 2"));
    EXPECT_EQ(room.Boundaries[0].Type.GetType(), InsideWall);
    // An empty field leaves the stored value alone even when the type of the boundary changes.
    EXPECT_FLOAT_EQ(room.Boundaries[0].U, 0.4f);
}

// No session is opened around the form here, so an undo step made by the form itself would show up
// in the count.
TEST_F(ChangeBoundaryFormsTest, CancelDiscardsTheTypedReplacement)
{
    AddWallRooms();
    const qsizetype undoBefore = project.UndoList().size();
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWall));
    form.k->setText(QStringLiteral("0.2"));
    form.Cancel->click();
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_EQ(project.UndoList().size(), undoBefore);
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Iroda 2")).Boundaries[0].U, 0.4f);
}

TEST_F(ChangeBoundaryFormsTest, DeletesEveryIncludedMatchWhateverItsPlace)
{
    AddCeilingRooms();
    const qsizetype undoBefore = project.UndoList().size();
    project.BeginSession(QStringLiteral("Födémek"));
    TChangeCeilingForm form(nullptr);
    // There is nothing to create until a structure has been chosen; the creation test sees the
    // button enabled after the pick.
    EXPECT_FALSE(form.CreateButton->isEnabled());
    // The surface factors start with these values. A factor that the user leaves alone is written
    // as it stands, as the 0.9 in the test of the outer surface factors.
    EXPECT_EQ(form.Absorption->text(), QStringLiteral("0.7"));
    EXPECT_EQ(form.Emission->text(), QStringLiteral("0.9"));
    DoubleClick(form, QStringLiteral("Iroda 1"));
    DoubleClick(form, QStringLiteral("Iroda 2"));
    form.SearchType->setCurrentIndex(TypeEntry(Ceiling));
    form.SearchName->setText(QStringLiteral("Födém A"));
    ListAnswer answer;
    {
        const ScopedModalRunner runner = ListRunner(answer, {0, 1}); // Iroda 2's match left out
        form.DeleteButton->click();
    }
    project.EndSession();

    // Both ceilings of Iroda 1 appear as rows of their own although their texts are equal, so rows
    // 0 and 1 are the two in that room and row 2 is the one in Iroda 2.
    EXPECT_EQ(answer.Rows, (QStringList{QStringLiteral("Iroda 1/Födém A"), QStringLiteral("Iroda 1/Födém A"),
                                        QStringLiteral("Iroda 2/Födém A")}));
    EXPECT_EQ(Names(LoadRoom(ground, QStringLiteral("Iroda 1"))), QStringList{QStringLiteral("Fal")});
    // Födém A stays because its row was not selected, Födém B because its name does not match.
    EXPECT_EQ(Names(LoadRoom(ground, QStringLiteral("Iroda 2"))),
              (QStringList{QStringLiteral("Fal"), QStringLiteral("Födém A"), QStringLiteral("Födém B")}));
    EXPECT_EQ(Names(LoadRoom(upper, QStringLiteral("Szoba 1"))),
              (QStringList{QStringLiteral("Fal"), QStringLiteral("Födém A")}));
    EXPECT_EQ(form.result(), IDOK);
    ASSERT_EQ(project.UndoList().size(), undoBefore + 1);
    ASSERT_TRUE(project.Undo());
    // Two ceilings and the wall: one undo brings back both deleted boundaries.
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda 1")).Boundaries.size(), 3u);
}

// The replacement form reports a search without result in a message. The deletion stays silent: no
// list, no message, and the form remains open for another try.
TEST_F(ChangeBoundaryFormsTest, ADeletionWithoutMatchShowsNothingAndStaysOpen)
{
    AddCeilingRooms();
    TChangeCeilingForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(Ceiling));
    form.SearchName->setText(QStringLiteral("Födém C"));
    ListAnswer answer;
    const ScopedModalRunner runner = ListRunner(answer);
    form.DeleteButton->click();
    EXPECT_EQ(answer.Calls, 0);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(form.result(), 0);
}

TEST_F(ChangeBoundaryFormsTest, CreatesACeilingOfTheFloorAreaInRoomsThatHaveOne)
{
    AddRoom(ground, QStringLiteral("Iroda"), WallRoom());
    Room empty = WallRoom();
    // With no floor area there is nothing to size a ceiling by, so this room must be passed over
    // while the other one gets its ceiling.
    empty.Area = 0;
    AddRoom(ground, QStringLiteral("Akna"), empty);
    TChangeCeilingForm form(nullptr);
    // The picker must be in place before ReplaceListButton is clicked, as the click asks it for
    // the structure.
    form.Picker = Picks(StoreStructure(QStringLiteral("Zárófödém"), Ceiling, 0.5f));
    form.ReplaceListButton->click();
    EXPECT_EQ(form.Name->text(), QStringLiteral("Zárófödém"));
    EXPECT_TRUE(form.CreateButton->isEnabled());
    EXPECT_FALSE(form.GroupBox3->isVisibleTo(&form)) << "not an outside structure";
    EXPECT_TRUE(form.TOthersideTempFrame1->isVisibleTo(&form)) << "an inside one";
    form.CreateButton->click();

    EXPECT_EQ(form.result(), IDOK);
    const Room room = LoadRoom(ground, QStringLiteral("Iroda"));
    // The new ceiling is appended, so the wall keeps index 0 and the ceiling is at index 1.
    ASSERT_EQ(room.Boundaries.size(), 2u);
    const Boundary &ceiling = room.Boundaries[1];
    EXPECT_EQ(ceiling.Name, QStringLiteral("Zárófödém"));
    EXPECT_EQ(ceiling.Type.GetType(), Ceiling);
    EXPECT_FLOAT_EQ(ceiling.U, 0.5f);
    EXPECT_EQ(ceiling.NumOf, 1);
    // The floor area of the room is 18. It goes into x while y is 1, so with one piece the area A
    // is 1 x 18 x 1 = 18.
    EXPECT_FLOAT_EQ(ceiling.x, 18);
    EXPECT_FLOAT_EQ(ceiling.y, 1);
    EXPECT_FLOAT_EQ(ceiling.A, 18);
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Akna")).Boundaries.size(), 1u) << "no floor area, no ceiling";
    EXPECT_EQ(form.LastResult.ChangedRooms, QStringList{QStringLiteral("Iroda")});
}

TEST_F(ChangeBoundaryFormsTest, AFloorOnTheGroundTakesTheWallLengthEvenWhenItIsZero)
{
    Room walled = WallRoom(); // one outside wall 5 m long
    AddRoom(ground, QStringLiteral("Iroda"), walled);
    Room bare = WallRoom();
    // Without walls the wall length is 0, but the floor area is still the one WallRoom gave. Only
    // a missing area keeps a room from getting a boundary, so Kamra does get its floor.
    bare.Boundaries.clear();
    AddRoom(ground, QStringLiteral("Kamra"), bare);
    TChangeCeilingForm form(nullptr);
    form.Picker = Picks(StoreStructure(QStringLiteral("Padló"), FloorOnGround, 0.3f));
    form.ReplaceListButton->click();
    form.CreateButton->click();
    const Room room = LoadRoom(ground, QStringLiteral("Iroda"));
    ASSERT_EQ(room.Boundaries.size(), 2u);
    // For a floor on the ground x holds the length of the outside wall, 5 m, and not the area as
    // it does for a ceiling. The area is kept in A, still 18.
    EXPECT_FLOAT_EQ(room.Boundaries[1].x, 5);
    EXPECT_FLOAT_EQ(room.Boundaries[1].A, 18);
    const Room kamra = LoadRoom(ground, QStringLiteral("Kamra"));
    ASSERT_EQ(kamra.Boundaries.size(), 1u);
    EXPECT_FLOAT_EQ(kamra.Boundaries[0].x, 0);
}

TEST_F(ChangeBoundaryFormsTest, TheOuterSurfaceFactorsAreReadAboveZero)
{
    AddRoom(ground, QStringLiteral("Iroda"), WallRoom());
    TChangeCeilingForm form(nullptr);
    // Type 3 is an outside structure, so the group with the surface factors appears, unlike for
    // the ceiling toward an unheated space.
    form.Picker = Picks(StoreStructure(QStringLiteral("Tető"), 3, 0.2f));
    form.ReplaceListButton->click();
    EXPECT_TRUE(form.GroupBox3->isVisibleTo(&form));
    form.Absorption->setText(QStringLiteral("0"));
    form.CreateButton->click();
    // Zero is outside the allowed range. The form puts its complaint into the status bar, writes
    // nothing and stays open, so the same form can be used again with 0.6.
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    EXPECT_EQ(LoadRoom(ground, QStringLiteral("Iroda")).Boundaries.size(), 1u);
    form.Absorption->setText(QStringLiteral("0.6"));
    form.CreateButton->click();
    const Room room = LoadRoom(ground, QStringLiteral("Iroda"));
    ASSERT_EQ(room.Boundaries.size(), 2u);
    EXPECT_FLOAT_EQ(room.Boundaries[1].Absorption, 0.6f) << "the structure has no surface factors of its own";
    EXPECT_FLOAT_EQ(room.Boundaries[1].Emission, 0.9f);
}

TEST_F(ChangeBoundaryFormsTest, GlazedValuesFollowTheirLimitsAndTheShadingSides)
{
    Room room = WallRoom();
    Boundary window = Wall(QStringLiteral("Ablak"), 180, OutsideWindow);
    window.x = 1.5f;
    window.y = 1.2f;
    window.U = 1.1f;
    // Shading mode and factor start away from the values expected later, 0 and 1, so the test
    // would notice if they were not written.
    window.ShadowMode = 1;
    window.ShadowFactor = 0.4f;
    room.Boundaries.push_back(window);
    AddRoom(ground, QStringLiteral("Iroda"), room);
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWindow));
    form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWindow));
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.Control<QWidget>("WallSheet"))));
    // Above the upper limit, yet it does not stop the replacement as the zero absorption stops a
    // creation: the value is cut to 1 when stored.
    form.Control<QLineEdit>("IDiffFactor")->setText(QStringLiteral("1.5"));
    form.Control<QComboBox>("ShadowMode")->setCurrentIndex(0); // no shading: its factor becomes 1
    // The edits of the upper side belong to Sides[2]: Upd goes into its d and Ups into its s.
    form.Control<QLineEdit>("Upd")->setText(QStringLiteral("0.5"));
    form.Control<QLineEdit>("Ups")->setText(QStringLiteral("0.2"));
    ListAnswer answer;
    {
        const ScopedModalRunner runner = ListRunner(answer);
        form.OK->click();
    }
    // When the form refuses the input the list is not opened, and the reason stands in the status
    // bar; the message passes it on.
    ASSERT_EQ(answer.Calls, 1) << form.StatusBar->text().toStdString();
    const Boundary &after = LoadRoom(ground, QStringLiteral("Iroda")).Boundaries[1];
    EXPECT_FLOAT_EQ(after.IDiffFactor, 1) << "1.5 is stored as 1";
    EXPECT_EQ(after.ShadowMode, 0);
    EXPECT_FLOAT_EQ(after.ShadowFactor, 1);
    EXPECT_FLOAT_EQ(after.Sides[2].d, 0.5f) << "the upper side";
    EXPECT_FLOAT_EQ(after.Sides[2].s, 0.2f);
    EXPECT_FLOAT_EQ(after.U, 1.1f);
}

// The near shading to write is typed into the boundary dialog's shading
// frame; only the values typed go into the windows found.
TEST_F(ChangeBoundaryFormsTest, TheNearShadingPageIsTheShadingFrameAndWritesWhatItHolds)
{
    Room room = WallRoom();
    Boundary window = Wall(QStringLiteral("Ablak"), 180, OutsideWindow);
    window.x = 1.5f;
    window.y = 1.2f;
    // These two values, s of the left side and d of the lower one, have no counterpart typed in
    // later. They show that an empty edit does not overwrite what the window has.
    window.Sides[0].s = 0.15f;
    window.Sides[3].d = 0.7f;
    room.Boundaries.push_back(window);
    AddRoom(ground, QStringLiteral("Iroda"), room);
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(OutsideWindow));
    form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWindow));
    auto *page = form.Control<QWidget>("CoveringsTabSheet");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(page)));
    QWidget *near = page->findChild<QWidget *>(QStringLiteral("CoveringSides"));
    ASSERT_NE(near, nullptr);
    // The page must hold the real frame class, not merely a widget with the right object name.
    EXPECT_STREQ(near->metaObject()->className(), "TCoveringFrame");
    const QStringList groups{QStringLiteral("Felülről"), QStringLiteral("Balról"), QStringLiteral("Jobbról"),
                             QStringLiteral("Alulról")};
    // In the same order as the titles in groups, since one index serves both. Object names are put
    // together from these: Up gives UpGroup, Ups, Upd, UpsLabel and UpdLabel. The order differs
    // from that of the Sides array, where left is 0, right 1, up 2 and down 3.
    const char *sides[] = {"Up", "Left", "Right", "Down"};
    for (int i = 0; i < 4; ++i) {
        auto *group = near->findChild<QGroupBox *>(QString::fromLatin1(sides[i]) + QStringLiteral("Group"));
        ASSERT_NE(group, nullptr) << sides[i];
        EXPECT_EQ(group->title(), groups[i]);
        for (const char *value : {"s", "d"}) {
            const QString name = QString::fromLatin1(sides[i]) + QString::fromLatin1(value);
            auto *edit = group->findChild<QLineEdit *>(name);
            ASSERT_NE(edit, nullptr) << name.toStdString();
            EXPECT_TRUE(edit->text().isEmpty()) << "nothing is written unless typed: " << name.toStdString();
            auto *label = group->findChild<QLabel *>(name + QStringLiteral("Label"));
            ASSERT_NE(label, nullptr) << name.toStdString();
            EXPECT_EQ(label->text(), QString::fromLatin1(value) + QLatin1Char(':'));
        }
    }
    // The sketch of the upper side differs for a tilted window.
    auto *sketch = near->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(sketch, nullptr);
    auto *ups = near->findChild<QLineEdit *>(QStringLiteral("Ups"));
    // The frame chooses its sketch by the edit that gets the focus. The form is not shown, so the
    // event is sent straight to the edit instead of asking for the focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(ups, &in);
    ASSERT_FALSE(sketch->pixmap().isNull());
    // Kept as an image so that the later comparisons are by content; the label's pixmap changes as
    // soon as the gradient does.
    const QImage vertical = sketch->pixmap().toImage();
    form.Control<QRadioButton>("WindowGradient1")->setChecked(true);
    EXPECT_NE(sketch->pixmap().toImage(), vertical);
    form.Control<QRadioButton>("WindowGradient0")->setChecked(true);
    // Going back to vertical must bring back the same sketch, so the choice depends on the current
    // gradient and not on how it was reached.
    EXPECT_EQ(sketch->pixmap().toImage(), vertical);

    form.Control<QLineEdit>("Upd")->setText(QStringLiteral("0.5"));
    form.Control<QLineEdit>("Ups")->setText(QStringLiteral("0.2"));
    // Leftd goes into Sides[0].d and Rights into Sides[1].s, so each of these two sides gets only
    // one of its two values. The negative distance is a valid entry.
    form.Control<QLineEdit>("Leftd")->setText(QStringLiteral("0.3"));
    form.Control<QLineEdit>("Rights")->setText(QStringLiteral("-0.1"));
    ListAnswer answer;
    {
        const ScopedModalRunner runner = ListRunner(answer);
        form.OK->click();
    }
    ASSERT_EQ(answer.Calls, 1) << form.StatusBar->text().toStdString();
    const Boundary &after = LoadRoom(ground, QStringLiteral("Iroda")).Boundaries[1];
    EXPECT_FLOAT_EQ(after.Sides[2].d, 0.5f);
    EXPECT_FLOAT_EQ(after.Sides[2].s, 0.2f);
    EXPECT_FLOAT_EQ(after.Sides[0].d, 0.3f);
    EXPECT_FLOAT_EQ(after.Sides[0].s, 0.15f) << "left empty: kept";
    EXPECT_FLOAT_EQ(after.Sides[1].s, -0.1f);
    EXPECT_FLOAT_EQ(after.Sides[3].d, 0.7f) << "left empty: kept";
}

// The suggested b factors open the table the boundary dialog's other side
// opens: it says that its rows are missing in the same words, and a row
// chosen fills both factors.
TEST_F(ChangeBoundaryFormsTest, TheBFactorButtonOpensTheTableTheOtherDialogsOpen)
{
    RegisterRoomBoundaryDialogs();
    // The first dialog that the action opens: its name after the step
    // closed it.
    const auto through = [](const std::function<void()> &action, const std::function<void(QDialog &)> &step) {
        QString met;
        QTimer driver;
        // With interval 0 the timer fires whenever an event loop is idle. The action blocks in the
        // loop of the modal dialog, and it is there that the timer gets its turn.
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The timer goes on firing while the dialog is open. Once a name is noted the later
            // ticks do nothing, so the step runs only once.
            if (!dialog || !met.isEmpty())
                return;
            // Noted before the step, which may close the dialog.
            met = dialog->objectName();
            step(*dialog);
            // A failed ASSERT leaves the step early with the dialog still open. Closing it here
            // lets the action return; otherwise the test would hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Must start before the action, which does not return until the dialog is closed.
        driver.start();
        action();
        // Empty when the action opened no dialog, so the comparison with the expected name fails
        // in that case.
        return met;
    };
    QString missing;
    const auto readMissing = [&missing](QDialog &d) {
        auto *note = d.findChild<QLabel *>(QStringLiteral("TableMissing"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisibleTo(&d));
        missing = note->text();
        d.reject();
    };
    // The frame used by the other dialogs supplies the reference: the words it shows for the
    // missing rows are what the replacement form's button has to show as well.
    TOthersideTempFrame other;
    EXPECT_EQ(through([&] { other.BuTable->click(); }, readMissing), QStringLiteral("TBuTableForm"));
    const QString theirs = missing;
    ASSERT_FALSE(theirs.isEmpty());

    TChangeBoundarisForm form(nullptr);
    form.ReplaceType->setCurrentIndex(TypeEntry(InsideWall));
    auto *button = form.Control<QPushButton>("BuTable");
    ASSERT_NE(button, nullptr);
    // Without this the comparison below could pass on the text left from the first dialog.
    missing.clear();
    EXPECT_EQ(through([&] { button->click(); }, readMissing), QStringLiteral("TBuTableForm"));
    EXPECT_EQ(missing, theirs);
    // The message is built only when the check fails, and then the list has a first entry to read.
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages[0].Text.toStdString();

    // Now the table gets one row: a name, then the winter factor 0.5, then the summer factor 0.6.
    // The form stays the same, so its button has to pick up the new texts on the next click.
    TestLanguages rows;
    rows.Add(QStringLiteral("Magyar"), true, true, {{"IDS_BUTYPES+0", "Fűtetlen pince;0.5;0.6"}});
    rows.Install();
    EXPECT_EQ(through([&] { button->click(); },
                      [](QDialog &d) {
                          auto *list = d.findChild<QTreeWidget *>(QStringLiteral("ItemList"));
                          ASSERT_NE(list, nullptr);
                          ASSERT_EQ(list->topLevelItemCount(), 1);
                          // The row is made both current and selected before OK, so the step does
                          // not depend on which of the two the dialog reads.
                          list->setCurrentItem(list->topLevelItem(0));
                          list->topLevelItem(0)->setSelected(true);
                          d.findChild<QPushButton *>(QStringLiteral("OK"))->click();
                      }),
              QStringLiteral("TBuTableForm"));
    EXPECT_EQ(form.Control<QLineEdit>("BuWinter")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(form.Control<QLineEdit>("BuSummer")->text(), QStringLiteral("0.6"));
}

TEST_F(ChangeBoundaryFormsTest, AFloorLevelOfAWallInTheGroundMustBeBelowZero)
{
    Room room = WallRoom();
    room.Boundaries.push_back(Wall(QStringLiteral("Pincefal"), 0, 25));
    AddRoom(ground, QStringLiteral("Pince"), room);
    TChangeBoundarisForm form(nullptr);
    form.SearchType->setCurrentIndex(TypeEntry(25));
    form.ReplaceType->setCurrentIndex(TypeEntry(25));
    // isHidden asks only whether the widget itself was hidden, so the answer does not depend on
    // the form being shown or on the page that is in front.
    EXPECT_FALSE(form.Control<QWidget>("ISOWallGroupBox")->isHidden());
    EXPECT_TRUE(form.Control<QWidget>("ISOFloorGroupBox")->isHidden());
    // The limit itself is not allowed: 0 is refused before the search, while -1.2 passes on the
    // next click with the same form.
    form.Control<QLineEdit>("z")->setText(QStringLiteral("0"));
    ListAnswer answer;
    const ScopedModalRunner runner = ListRunner(answer);
    form.OK->click();
    EXPECT_FALSE(form.StatusBar->text().isEmpty()) << "refused by the numeric input";
    EXPECT_EQ(answer.Calls, 0);
    form.Control<QLineEdit>("z")->setText(QStringLiteral("-1.2"));
    form.OK->click();
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_FLOAT_EQ(LoadRoom(ground, QStringLiteral("Pince")).Boundaries[1].Floorz, -1.2f);
}

TEST_F(ChangeBoundaryFormsTest, TheFarShadingReachesOnlyTheVerticalWindowsOfTheChosenDirection)
{
    Room room = WallRoom();
    // South and east windows, and a south roof window.
    room.Boundaries.push_back(Wall(QStringLiteral("Ablak D"), 180, OutsideWindow));
    room.Boundaries.push_back(Wall(QStringLiteral("Ablak K"), 90, OutsideWindow));
    Boundary roof = Wall(QStringLiteral("Tetőablak"), 180, OutsideWindow);
    // The roof window faces the same way as the first window, so only its gradient can keep the
    // far shading away from it.
    roof.Gradient = 45;
    room.Boundaries.push_back(roof);
    // Starts at 1 because index 0 is the wall from WallRoom. After this, 1 is the south window, 2
    // the east one and 3 the roof window, all with an empty far shading.
    for (size_t i = 1; i < room.Boundaries.size(); ++i)
        room.Boundaries[i].Covering.fill(0);
    AddRoom(ground, QStringLiteral("Iroda"), room);

    // Without a direction nothing of the far shading is written, with one
    // the painted cells of the frame are.
    for (const bool direction : {false, true}) {
        // A new form for each pass, so nothing painted or chosen carries over. The pass without a
        // direction has to come first: it leaves the stored room as it was, whereas after the
        // other pass the window would already hold the painted cells.
        TChangeBoundarisForm form(nullptr);
        form.SearchType->setCurrentIndex(TypeEntry(OutsideWindow));
        form.ReplaceType->setCurrentIndex(TypeEntry(OutsideWindow));
        auto *compass = form.Control<QComboBox>("Compass2");
        ASSERT_TRUE(compass->isEnabled());
        ASSERT_NE(form.Control<QWidget>("FarCovering"), nullptr);
        if (direction) {
            // Entry 4 gives 180 degrees, the direction of the first window and of the roof window,
            // but not of the east window at 90.
            compass->setCurrentIndex(4);
            EXPECT_EQ(form.FarShading.Compass, 180) << compass->currentText().toStdString();
        }
        // The lowest row of the third sector, painted on the frame.
        form.FarCovering->CoveringMouseDown(Qt::LeftButton, 50, 90);
        form.FarCovering->CoveringMouseUp();
        // The painting must have changed something. If it still equalled the empty shading of the
        // window, the comparison below would hold even when nothing had been written.
        ASSERT_NE(form.FarShading.Covering, room.Boundaries[1].Covering);
        ListAnswer answer;
        {
            const ScopedModalRunner runner = ListRunner(answer);
            form.OK->click();
        }
        ASSERT_EQ(answer.Calls, 1) << form.StatusBar->text().toStdString();
        const Room after = LoadRoom(ground, QStringLiteral("Iroda"));
        // The window holds the painted cells exactly when a direction was chosen, so the flag of
        // the loop is also the expected outcome.
        EXPECT_EQ(after.Boundaries[1].Covering == form.FarShading.Covering, direction) << direction;
        EXPECT_EQ(after.Boundaries[2].Covering, room.Boundaries[2].Covering) << "another direction";
        EXPECT_EQ(after.Boundaries[3].Covering, room.Boundaries[3].Covering) << "not vertical";
    }
}
