// The air-change pickers: the n50 correction factors from their tables, the
// choices remembered across openings (also after Cancel), and the summer
// table from the texts of the project's norm.

#include "app/dialogs/AirChangeTableForms.h"
#include "app/dialogs/ModalRunner.h"
#include "core/HungarianLocale.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Checks two air-change pickers on real form objects, with a temporary registry folder, a
// Hungarian default locale and a small set of norm texts. Some tests construct a form and press
// its buttons; others go through the Run functions, where a ScopedModalRunner stands in for the
// modal loop and plays the user. Remembered choices pass from one form to the next through state
// outside the forms, so the order of openings within a test matters. The n50 form keeps its
// choices on Cancel, the summer form only on OK.
class AirChangeTableTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    AirChangeTableTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        // The factor labels are expected with a decimal comma, so the default locale must be set
        // before a form is built.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // Number 3 is left out so that entry 4 lies behind a gap. The values mix "0.5" and "0,5"
        // because the column shows the text as stored, while the number is read with a point.
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_NSUMMERTYPES+0", "nincs;zárt;0.5"},
                         {"IDS_NSUMMERTYPES+1", "a;b;1.5"},
                         {"IDS_NSUMMERTYPES+2", "c;d;0,5"},
                         {"IDS_NSUMMERTYPES+4", "after the gap;x;9"},
                         {"IDS_NSUMMERTYPES2023+0", "2023;e;3"}});
        m_languages.Install();
    }
    ~AirChangeTableTest() override
    {
        // The default locale belongs to the whole process and would change number texts in later
        // tests.
        QLocale::setDefault(QLocale::c());
        TRegistry::SetBaseFolder(QString());
    }

    QTemporaryDir m_settings;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
};

TEST_F(AirChangeTableTest, TheFirstOpeningShowsNoShieldingAndTheLowestHeight)
{
    Tn50OtherTableForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Védettségi és magasság korrekció"));
    EXPECT_EQ(form.Place->currentText(), QStringLiteral("Nincs védve"));
    EXPECT_EQ(form.Room->currentText(), QStringLiteral("Nincs szélnek kitett nyílászárója"));
    EXPECT_EQ(form.Height->currentText(), QStringLiteral("0 - 10 m"));
    EXPECT_EQ(form.eFactorLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(form.EpsilonLabel->text(), QStringLiteral("1"));
}

TEST_F(AirChangeTableTest, TheFactorsFollowTheTablesWithTheUsersDecimalSeparator)
{
    struct Case {
        int Place, Room, Height;
        const char *E, *Epsilon;
    };
    // Epsilon follows the height alone (1, then 1,2, then 1,5), and e follows place and room:
    // place 0 with room 2 gives 0,05, place 2 with room 2 gives 0,02. Room 0 gives 0 even for the
    // best shielded place.
    const Case cases[] = {
        {2, 2, 2, "0,02", "1,5"}, {0, 2, 1, "0,05", "1,2"}, {1, 1, 0, "0,02", "1"}, {0, 1, 0, "0,03", "1"},
        {1, 2, 0, "0,03", "1"},   {2, 1, 0, "0,01", "1"},   {2, 0, 0, "0", "1"},
    };
    // One form serves all the cases, so the labels must be refreshed on each change of a box and
    // not just on opening.
    Tn50OtherTableForm form(nullptr);
    for (const Case &c : cases) {
        form.Place->setCurrentIndex(c.Place);
        form.Room->setCurrentIndex(c.Room);
        form.Height->setCurrentIndex(c.Height);
        EXPECT_EQ(form.eFactorLabel->text(), QString::fromLatin1(c.E)) << c.Place << c.Room;
        EXPECT_EQ(form.EpsilonLabel->text(), QString::fromLatin1(c.Epsilon)) << c.Height;
    }
}

TEST_F(AirChangeTableTest, ChoicesSurviveACancelAndOKHandsTheShownTexts)
{
    {
        Tn50OtherTableForm form(nullptr);
        form.Place->setCurrentIndex(2);
        form.Room->setCurrentIndex(1);
        form.Height->setCurrentIndex(2);
        form.Cancel->click();
        EXPECT_EQ(form.result(), IDCANCEL);
    }
    QString e, epsilon;
    // The modal opening is a second form; it must start with the indexes the cancelled one left
    // behind.
    ScopedModalRunner runner([](QDialog &dialog) {
        auto &form = dynamic_cast<Tn50OtherTableForm &>(dialog);
        EXPECT_EQ(form.Place->currentIndex(), 2);
        EXPECT_EQ(form.Room->currentIndex(), 1);
        EXPECT_EQ(form.Height->currentIndex(), 2);
        form.OK->click();
        return form.result();
    });
    ASSERT_TRUE(RunTn50OtherTable(nullptr, e, epsilon));
    EXPECT_EQ(e, QStringLiteral("0,01"));
    EXPECT_EQ(epsilon, QStringLiteral("1,5"));
}

TEST_F(AirChangeTableTest, TheSummerTableComesFromTheTextsOfTheNorm)
{
    // 7 selects the older texts and 8 the set whose keys end in 2023.
    TnSummerTableForm older(nullptr, 7);
    ASSERT_EQ(older.ItemList->topLevelItemCount(), 3); // the first missing text ends the list
    EXPECT_EQ(older.ItemList->topLevelItem(0)->text(0), QStringLiteral("nincs"));
    EXPECT_EQ(older.ItemList->topLevelItem(0)->text(2), QStringLiteral("0.5"));
    EXPECT_EQ(older.ItemList->headerItem()->text(2), QStringLiteral("Légcsereszám"));
    TnSummerTableForm current(nullptr, 8);
    ASSERT_EQ(current.ItemList->topLevelItemCount(), 1);
    EXPECT_EQ(current.ItemList->topLevelItem(0)->text(0), QStringLiteral("2023"));
}

TEST_F(AirChangeTableTest, OKTakesTheLastColumnAsANumberAndRemembersTheRow)
{
    {
        TnSummerTableForm form(nullptr, 7);
        EXPECT_EQ(form.ItemList->currentItem(), form.ItemList->topLevelItem(0));
        // Row 1 is stored by OK. The next block moves to row 2 and cancels, and the third opening
        // must still be on row 1.
        form.ItemList->setCurrentItem(form.ItemList->topLevelItem(1));
        form.OK->click();
        EXPECT_EQ(form.result(), IDOK);
        EXPECT_FLOAT_EQ(form.AirChange, 1.5f);
    }
    {
        TnSummerTableForm form(nullptr, 7);
        EXPECT_EQ(form.ItemList->currentItem(), form.ItemList->topLevelItem(1));
        form.ItemList->setCurrentItem(form.ItemList->topLevelItem(2));
        form.Cancel->click();
    }
    QString text;
    ScopedModalRunner runner([](QDialog &dialog) {
        auto &form = dynamic_cast<TnSummerTableForm &>(dialog);
        EXPECT_EQ(form.ItemList->currentItem(), form.ItemList->topLevelItem(1)); // Cancel kept the row
        form.OKClick();
        return form.result();
    });
    // The field it fills shows the number in the language's form.
    const HungarianLocale hungarian;
    // The chosen row holds "1.5"; it is read with a point and written back as "1,5" while the
    // Hungarian locale object is alive.
    ASSERT_TRUE(RunTnSummerTable(nullptr, 7, text));
    EXPECT_EQ(text, QStringLiteral("1,5"));
}

TEST(SummerRowValue, ReadsTheNumberAtTheStartOfTheLastColumn)
{
    // Reading stops at the first character that does not fit: "0,5" yields 0 at the comma,
    // "-0.25x" yields -0.25. A row without a tab is its own last column, and text without a
    // leading number gives 0.
    const std::pair<const char *, float> cases[] = {
        {"a\tb\t1.5", 1.5f}, {"a\tb\t0,5", 0.0f}, {"2.5 1/h", 2.5f}, {"a\tb\tnone", 0.0f},
        {"a\t-0.25x", -0.25f}, {"a\t3.", 3.0f}, {"a\t", 0.0f},
    };
    for (const auto &[row, value] : cases)
        EXPECT_FLOAT_EQ(TnSummerTableForm::RowValue(QString::fromLatin1(row)), value) << row;
}

TEST_F(AirChangeTableTest, AMissingTableSaysSoAndTakesNothing)
{
    TnSummerTableForm form(nullptr, 8);
    // Leaves no row to take a value from, which is the state OKClick must refuse.
    form.ItemList->clear();
    form.OKClick();
    // 0 means the dialog has not been closed.
    EXPECT_EQ(form.result(), 0);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    // The fixture installs no text for this key, so the message shows the key itself.
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("IDS_NSUMMERTABLEMISSING"));
}

} // namespace
