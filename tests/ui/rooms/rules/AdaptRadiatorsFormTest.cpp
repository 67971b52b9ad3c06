// The radiator adaptation wizard driven through its pages: the range of
// forward temperatures, the evaluation, the list written back into the
// radiators in one undo step, and leaving without a change.

#include "RuleFormsFixture.h"

#include "ui/rooms/emitters/AdaptRadiatorsForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "widgets/listview/ListHeader.h"

namespace {

// The tests walk the wizard through three pages: the limits on page 0, the evaluation on page 1
// and the radiator list on page 2. Leaving page 0 checks the input and fills Run.Records, with one
// point per forward temperature for each radiator. On the last page ModifyButton writes the points
// at the chosen temperature into the radiators and reports how many changed. The results are
// checked by reading the rooms back from the project, so the radiator rooms must be added before a
// wizard that is to evaluate them.
class AdaptRadiatorsFormTest : public RuleFormsTest {};

} // namespace

TEST_F(AdaptRadiatorsFormTest, TheChosenPointIsWrittenIntoTheSelectedRadiatorsInOneStep)
{
    AddRadiatorRooms();
    const qsizetype undoBefore = project.UndoList().size();
    // The session gathers the wizard's writes into one undo step. It has to be ended before the
    // undo list is counted against undoBefore.
    project.BeginSession(QStringLiteral("Illesztés"));
    TAdaptRadiatorsForm wizard(nullptr);
    EXPECT_EQ(wizard.PageControl->currentIndex(), 0);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Fit radiators"));
    EXPECT_FALSE(wizard.BackButton->isEnabled());
    EXPECT_EQ(wizard.dtMin->text(), QStringLiteral("5"));
    EXPECT_EQ(wizard.PMax->text(), QStringLiteral("1500"));
    // 49.6 and 55.4 round to the range 50 to 55.
    wizard.ForwardTempMin->setText(QStringLiteral("49.6"));
    wizard.ForwardTempMax->setText(QStringLiteral("55.4"));
    wizard.NextButton->click();
    // If the wizard refuses the input, the first prompt is printed, so the failure shows the
    // reason.
    ASSERT_EQ(wizard.PageControl->currentIndex(), 1) << (prompts.Messages.isEmpty() ? "" : qPrintable(prompts.Messages[0].Text));
    EXPECT_TRUE(wizard.BackButton->isEnabled());
    ASSERT_EQ(wizard.Run.Records.size(), 4u);
    // Whole degrees with both ends included: 50, 51, 52, 53, 54 and 55 make 6 entries.
    EXPECT_EQ(wizard.ForwardTemp->count(), 6);
    EXPECT_EQ(wizard.ForwardTemp->itemText(0), QStringLiteral("50"));
    for (const AdaptRadStruct &record : wizard.Run.Records)
        EXPECT_EQ(record.Points.size(), 6u);
    // Every radiator is counted once at each forward temperature.
    const std::vector<AdaptEvaluationPoint> evaluation = EvaluateAdaptation(wizard.Run);
    ASSERT_EQ(evaluation.size(), 6u);
    // The three classes must add up to the 4 radiators. A lower sum means one was skipped, a
    // higher one that it was counted twice.
    for (const AdaptEvaluationPoint &p : evaluation)
        EXPECT_EQ(p.TooSmall + p.Right + p.TooBig, 4) << p.ForwardTemperature;

    wizard.NextButton->click();
    ASSERT_EQ(wizard.PageControl->currentIndex(), 2);
    EXPECT_FALSE(wizard.NextButton->isEnabled());
    ASSERT_EQ(wizard.ItemList->topLevelItemCount(), 4);
    EXPECT_FALSE(wizard.VolumeSum->text().isEmpty());
    // The combo index is also the index into Points: 50 + 5 = 55 here, and Points[5] supplies the
    // expected return temperature below.
    wizard.ForwardTemp->setCurrentIndex(5); // 55 °C
    // This is a copy, so the expected values stay as calculated whatever the wizard does to its
    // records afterwards. The next check ties row 1 of the list to record 1.
    const AdaptRadStruct chosen = wizard.Run.Records[1];
    EXPECT_EQ(wizard.ItemList->topLevelItem(1)->text(0), chosen.RoomName + QLatin1Char('/') + chosen.RadiatorName);
    wizard.SelectedItemsButton->setChecked(true);
    wizard.ItemList->topLevelItem(1)->setSelected(true);
    wizard.ModifyButton->click();
    project.EndSession();

    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Radiators changed: 1."));
    EXPECT_TRUE(wizard.Changed);
    const qint32 group = chosen.RoomGroup;
    const Room room = LoadRoom(group, chosen.RoomName);
    int changed = 0;
    for (const Radiator &r : room.Radiators) {
        if (r.Name == chosen.RadiatorName) {
            ++changed;
            EXPECT_FLOAT_EQ(Forward(r), 55);
            EXPECT_FLOAT_EQ(Backward(r), chosen.Points[5].BackwardTemperature);
        } else {
            EXPECT_FLOAT_EQ(Forward(r), 70) << qPrintable(r.Name);
        }
    }
    // Without this count the loop would also pass if the room held no radiator of the chosen name.
    EXPECT_EQ(changed, 1);
    // The other rooms' radiators keep theirs.
    EXPECT_FLOAT_EQ(Forward(RadiatorOf(upper, QStringLiteral("Szoba 1"))), 70);

    ASSERT_EQ(project.UndoList().size(), undoBefore + 1);
    // Undoing the single step must bring the changed radiator back to 70 along with its untouched
    // neighbours.
    ASSERT_TRUE(project.Undo());
    for (const Radiator &r : LoadRoom(group, chosen.RoomName).Radiators)
        EXPECT_FLOAT_EQ(Forward(r), 70);
}

TEST_F(AdaptRadiatorsFormTest, LeavingTheWizardStoresNothingAndAnEmptyChoiceCountsNone)
{
    AddRadiatorRooms();
    TAdaptRadiatorsForm wizard(nullptr);
    // The default limits are accepted as they stand, so two clicks lead straight to the list.
    wizard.NextButton->click();
    wizard.NextButton->click();
    ASSERT_EQ(wizard.PageControl->currentIndex(), 2);
    // Only the selected rows, and none selected: nothing is written.
    wizard.SelectedItemsButton->setChecked(true);
    wizard.ModifyButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Radiators changed: 0."));
    // The message appears even for zero radiators, so Changed is what tells whether anything was
    // stored.
    EXPECT_FALSE(wizard.Changed);
    // Back twice reaches the first page again.
    wizard.BackButton->click();
    EXPECT_EQ(wizard.PageControl->currentIndex(), 1);
    // Next is disabled on the last page, so going back has to enable it again.
    EXPECT_TRUE(wizard.NextButton->isEnabled());
    wizard.BackButton->click();
    EXPECT_EQ(wizard.PageControl->currentIndex(), 0);
    wizard.Cancel->click();
    EXPECT_EQ(wizard.result(), IDCANCEL);
    for (const char *name : {"Iroda 1", "Iroda 2"})
        EXPECT_FLOAT_EQ(Forward(RadiatorOf(ground, QString::fromUtf8(name))), 70);
}

TEST_F(AdaptRadiatorsFormTest, ABadNumberKeepsTheFirstPageAndTheSettingsOutliveTheWizard)
{
    AddRadiatorRooms();
    {
        TAdaptRadiatorsForm wizard(nullptr);
        // isVisibleTo asks whether a panel would show if the wizard were shown, which is needed
        // because it is not.
        wizard.Optimaldt->click();
        EXPECT_TRUE(wizard.VolumePanel->isVisibleTo(&wizard));
        EXPECT_FALSE(wizard.PowerPanel->isVisibleTo(&wizard));
        wizard.dtMax->setText(QStringLiteral("12"));
        wizard.PDiffMin->setText(QStringLiteral("-3"));
        wizard.NextButton->click();
        EXPECT_EQ(wizard.PageControl->currentIndex(), 0);
        ASSERT_EQ(prompts.Messages.size(), 1);
        // The refused -3 stops the step before the evaluation, so no records exist yet.
        EXPECT_TRUE(wizard.Run.Records.empty());
        wizard.PDiffMin->setText(QStringLiteral("3"));
        wizard.NextButton->click();
        EXPECT_EQ(wizard.PageControl->currentIndex(), 1);
    }
    // The first wizard was destroyed on page 1 without modifying anything, yet its numbers and the
    // chosen option come back here.
    TAdaptRadiatorsForm again(nullptr);
    EXPECT_EQ(again.dtMax->text(), QStringLiteral("12"));
    EXPECT_EQ(again.PDiffMin->text(), QStringLiteral("3"));
    EXPECT_TRUE(again.Optimaldt->isChecked());
}

TEST_F(AdaptRadiatorsFormTest, TheListTakesItsColumnsFromTheAdaptationLayout)
{
    TAdaptRadiatorsForm wizard(nullptr);
    const TListHeaderFormat &format = wizard.ItemList->Header()->Format;
    EXPECT_EQ(wizard.ItemList->Header()->objectName(), QStringLiteral("ListHeader1"));
    QList<int> ids;
    QStringList heads;
    for (int c = 0; c < format.ColumnCount(); ++c) {
        ids << format.GetColumn(c)->ID;
        heads << format.GetColumn(c)->TitleText(0);
    }
    // IDs are not positions: 1 is absent and 9 stands before 7, so GetColumn(1) has ID 2 and
    // GetColumn(6) has ID 9.
    EXPECT_EQ(ids, (QList<int>{0, 2, 3, 4, 5, 6, 9, 7, 8, 10, 11}));
    // The English user interface names the text columns in English.
    EXPECT_EQ(heads.mid(0, 3), (QStringList{QStringLiteral("Radiator"), QStringLiteral("Family"), QStringLiteral("Type")}));
    // TitleText(1) is the second line of a heading, and GetColumn takes the position, not the ID.
    EXPECT_EQ(format.GetColumn(0)->TitleText(1), QStringLiteral("mark"));
    EXPECT_EQ(format.GetColumn(8)->TitleText(1), QStringLiteral("[l/min]"));
}
