// The question after a structure of the sample changed while its rooms'
// boundaries still carry its earlier values: what it says, what No leaves,
// and the replacement tool that Yes opens on the structure.

#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "app/dialogs/ModalRunner.h"
#include "core/BuiltinLanguage.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/StaleBoundaries.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "ui/rooms/bulk/ChangeBoundarisForm.h"
#include "ui/rooms/bulk/ChangeBoundaryForms.h"
#include "ui/rooms/bulk/StaleBoundaryPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Changes one wall structure of the sample project while the rooms keep its earlier values, then
// calls OfferStructureReplacement and answers its question by script. A modal runner set by each
// test takes the place of the user in the dialogs that may follow. Text lines of the rooms' loads
// and U values, together with the length of the undo list, show whether the project was written.
// ThickerWall has to come first in a test: it opens the sample and ends a session of its own, so
// the baselines are taken after it.
const QString SampleWall = QStringLiteral("Vázkerámia 30 + 10 cm EPS");

// Holds the sample project, the options its rooms calculate with and the scripted answers.
class StaleBoundaryPromptTest : public ::testing::Test {
protected:
    StaleBoundaryPromptTest()
    {
        // The item kinds are registered before a test opens the sample, which holds items of these
        // kinds.
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterHydraulicNetwork();
        Languages().AddLanguage(BuiltinLanguage());
        // The tests look for Hungarian words in the question, so this language must be the
        // selected one.
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Program().ProjektOptions = &options;
    }
    // The program state points at a member of this fixture; the pointer is cleared here, before
    // the members are destroyed.
    ~StaleBoundaryPromptTest() override { Program().ProjektOptions = nullptr; }

    // The sample with its wall's EPS from 10 to 20 cm, stored as the
    // structure dialog's OK stores it.
    Panel ThickerWall()
    {
        EXPECT_TRUE(sample.Open());
        Panel wall;
        QList<Reference> panels;
        sample.Project->ListItems(ItemCode::Panel, panels);
        for (const Reference &ref : panels)
            if (ref.Name == SampleWall && sample.Project->FindItem(ItemCode::Panel, ref.GroupID, ref.Name)) {
                // The ID belongs to the item that FindItem has just made current, so nothing may
                // move the project between the two calls.
                wall.SetNameAndID(ref.Name, sample.Project->CurrentItemID());
                // The group is kept in the wall because the second FindItem, before the save,
                // looks it up with GetGroup().
                wall.SetPath(QString(), ref.GroupID);
                EXPECT_TRUE(wall.LoadFromRecord(*sample.Project));
            }
        for (Layer &layer : wall.Layers)
            if (layer.GetName().startsWith(QStringLiteral("EPS")))
                layer.Thickness = 20;
        // Without this the wall would be stored with the U value of the thinner EPS, and the
        // rooms' boundaries would not differ from it in U.
        CalculateU(wall, CurrentProjectContext());
        sample.Project->BeginSession(QStringLiteral("Módosítás"));
        // Goes back to the wall's own record before saving, so the change is written over the
        // stored structure.
        EXPECT_TRUE(sample.Project->FindItem(ItemCode::Panel, wall.GetGroup(), wall.GetName()));
        EXPECT_TRUE(wall.SaveToDB(*sample.Project));
        sample.Project->EndSession();
        return wall;
    }
    QList<StaleBoundary> Stale(const Panel &wall) { return FindStaleBoundaries(*sample.Project, &options, wall); }
    // What the project's rooms hold: each room's heat load and its
    // boundaries' U values, to see whether anything was written.
    QStringList Rooms()
    {
        // QString::number gives six significant digits, so a smaller difference does not show in
        // these lines.
        QStringList rooms;
        QList<Reference> refs;
        sample.Project->ListItems(ItemCode::Room, refs);
        for (const Reference &ref : refs) {
            Room room(&options);
            EXPECT_TRUE(LoadProjectRoom(*sample.Project, ref, room));
            QString line = ref.Name + QLatin1Char(' ') + QString::number(room.Heating.Power);
            for (const Boundary &b : room.Boundaries)
                line += QLatin1Char(' ') + QString::number(b.U);
            rooms << line;
        }
        return rooms;
    }

    // Declared first and therefore destroyed last, after the options and the sample that are in
    // use while a test runs.
    ScopedProgramState state;
    ScriptedPrompts prompts;
    TProjektOptions options{CurrentProjektOptionsDefaults()};
    SampleProject sample;
};

} // namespace

// After No the rooms, the undo list and the number of stale boundaries are as before, and no
// dialog has opened.
TEST_F(StaleBoundaryPromptTest, TheQuestionNamesTheBoundariesAndRoomsAndNoChangesNothing)
{
    const Panel wall = ThickerWall();
    const QList<StaleBoundary> stale = Stale(wall);
    ASSERT_FALSE(stale.isEmpty());
    const QStringList rooms = StaleBoundaryRoomNames(stale);
    const QStringList before = Rooms();
    const qsizetype steps = sample.Project->UndoList().size();
    int dialogs = 0;
    // Counts whatever modal dialog is opened and cancels it, so an unwanted one fails the check
    // below instead of waiting for a user.
    const ScopedModalRunner runner([&dialogs](QDialog &) {
        ++dialogs;
        return int(IDCANCEL);
    });
    // The answer has to be in place before the call, which asks its question and goes on at once.
    prompts.Answer(IDNO);
    const qsizetype shownBefore = prompts.Messages.size();

    const TRoomBulkChangeForm::Outcome outcome = OfferStructureReplacement(nullptr, wall);

    // (Opening the sample says what of its building's XML it left out.)
    ASSERT_EQ(prompts.Messages.size(), shownBefore + 1);
    const QString text = prompts.Messages.back().Text;
    EXPECT_TRUE(text.contains(QStringLiteral("„") + SampleWall + QStringLiteral("”"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" %1 határoló szerkezete ").arg(stale.size()))) << text.toStdString();
    for (const QString &room : rooms)
        EXPECT_TRUE(text.contains(room)) << room.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Szerkezetek cseréje...")));
    // The low four bits of message box flags hold the set of buttons; icon and default button lie
    // above them.
    EXPECT_EQ(prompts.Messages.back().Flags & 0xF, MB_YESNO);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(outcome.Changed);
    EXPECT_EQ(dialogs, 0) << "No opens nothing";
    EXPECT_EQ(Rooms(), before);
    EXPECT_EQ(sample.Project->UndoList().size(), steps);
    EXPECT_EQ(Stale(wall).size(), stale.size());
}

// Yes leads through two dialogs, the replacement form and the list of boundaries found, both
// confirmed by the runner below.
TEST_F(StaleBoundaryPromptTest, YesOpensTheReplacementOnTheStructureAndOneUndoTakesItBack)
{
    const Panel wall = ThickerWall();
    const qsizetype stale = Stale(wall).size();
    ASSERT_GT(stale, 0);
    const QStringList before = Rooms();
    const qsizetype steps = sample.Project->UndoList().size();
    QStringList shown;
    int listed = 0;
    // Called for either dialog and tells them apart by type. The list's rows are counted before
    // its OK is clicked.
    const ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *list = dynamic_cast<TChangeBoundaryListForm *>(&dialog)) {
            listed = list->PanelsList->topLevelItemCount();
            list->OK->click();
            return list->result();
        }
        auto *form = dynamic_cast<TChangeBoundarisForm *>(&dialog);
        EXPECT_NE(form, nullptr) << "the replacement tool opens";
        // EXPECT_NE goes on after a failure, and an ASSERT cannot be used in a lambda that returns
        // a value, so a dialog of another kind is cancelled here before the null pointer is used.
        if (!form)
            return int(IDCANCEL);
        // Appended, not assigned: if the form opened twice, eight texts would stand where four are
        // expected. The empty second text is the U value searched for.
        shown << form->SearchName->text() << form->Searchk->text() << form->Name->text() << form->k->text();
        EXPECT_EQ(form->SearchType->currentIndex(), form->ReplaceType->currentIndex());
        EXPECT_EQ(form->Search.Type.GetType(), wall.Type.GetType());
        EXPECT_FALSE(form->OnlySearchCheckBox->isChecked());
        form->OK->click();
        return form->result();
    });
    prompts.Answer(IDYES);

    const TRoomBulkChangeForm::Outcome outcome = OfferStructureReplacement(nullptr, wall);

    // Opened on the structure: every boundary of its name and kind, whatever
    // U it carries, to take the structure's values.
    EXPECT_EQ(shown, (QStringList{SampleWall, QString(), SampleWall, UserFloatToStrF(wall.k, ffGeneral, 4, 0)}));
    // The list offers exactly as many boundaries as were found stale before the question.
    EXPECT_EQ(listed, stale);
    EXPECT_TRUE(outcome.Ok);
    EXPECT_TRUE(outcome.Changed);
    EXPECT_TRUE(Stale(wall).isEmpty());
    EXPECT_NE(Rooms(), before);
    // The step of ThickerWall lies beneath this one. The single undo therefore takes back the
    // rooms and leaves the thicker wall, which is why the same number of boundaries is stale again
    // at the end.
    ASSERT_EQ(sample.Project->UndoList().size(), steps + 1) << "one undo step";
    ASSERT_TRUE(sample.Project->Undo());
    EXPECT_EQ(Rooms(), before);
    EXPECT_EQ(Stale(wall).size(), stale);
}
