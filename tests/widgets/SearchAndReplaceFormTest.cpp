// The search-and-replace dialog driven offscreen through its controls: the
// requests its buttons send, the texts it refuses, its owner's variable, and
// the name matching it answers with its options.

#include "widgets/SearchAndReplaceForm.h"

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The dialog's callback appends each request to Requests, so a test reads back which requests were
// sent, with what value and in what order. Dialog is a raw pointer owned by the fixture, and the
// tests reach the controls through its members.
class SearchAndReplaceFormTest : public ::testing::Test {
protected:
    SearchAndReplaceFormTest()
    {
        // The language has to be in place before the dialog is built, because the first test
        // expects the Hungarian window title.
        EnsureBuiltinLanguage(Languages());
        Dialog = new TSearchAndReplaceForm(nullptr, [this](int request) { Requests << request; });
    }
    // This body runs before the members are destroyed, so Requests still exists if the dialog
    // calls back while it is being deleted. Deleting null does nothing, which lets a test destroy
    // the dialog itself, provided it clears the pointer.
    ~SearchAndReplaceFormTest() override { delete Dialog; }

    void Type(const char *search, const char *replace)
    {
        Dialog->SearchString->setText(QString::fromUtf8(search));
        Dialog->ReplaceString->setText(QString::fromUtf8(replace));
    }

    ScriptedPrompts Prompts;
    TSearchAndReplaceForm *Dialog = nullptr;
    QList<int> Requests;
};

TEST_F(SearchAndReplaceFormTest, StartsWithItsButtonsOffAndCaseSensitivityOn)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Keresés, csere"));
    EXPECT_TRUE(Dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Dialog->isModal());
    for (const char *name : {"SearchString", "ReplaceString", "CaseSensitiv", "FromBegining", "OnlySelectedGroup",
                             "Search", "Replace", "ReplaceAll", "Close"})
        EXPECT_NE(Dialog->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // Both texts start empty, so none of the three action buttons has anything to work with yet.
    EXPECT_FALSE(Dialog->Search->isEnabled());
    EXPECT_FALSE(Dialog->Replace->isEnabled());
    EXPECT_FALSE(Dialog->ReplaceAll->isEnabled());
    EXPECT_TRUE(Dialog->CaseSensitiv->isChecked());
    EXPECT_FALSE(Dialog->FromBegining->isChecked());
    EXPECT_FALSE(Dialog->OnlySelectedGroup->isChecked());
    EXPECT_TRUE(Dialog->Search->isDefault());
    EXPECT_EQ(Dialog->OwnerReference, nullptr);
}

TEST_F(SearchAndReplaceFormTest, TheButtonsFollowTheTexts)
{
    // An empty replacement leaves searching possible but turns both replacing buttons off.
    Type("Fal", "");
    EXPECT_TRUE(Dialog->Search->isEnabled());
    EXPECT_FALSE(Dialog->Replace->isEnabled());
    EXPECT_FALSE(Dialog->ReplaceAll->isEnabled());
    Type("Fal", "Wall");
    EXPECT_TRUE(Dialog->Replace->isEnabled());
    EXPECT_TRUE(Dialog->ReplaceAll->isEnabled());
    // Without a search text nothing can run, even though the replacement is filled in.
    Type("", "Wall");
    EXPECT_FALSE(Dialog->Search->isEnabled());
    EXPECT_FALSE(Dialog->Replace->isEnabled());
    EXPECT_FALSE(Dialog->ReplaceAll->isEnabled());
}

TEST_F(SearchAndReplaceFormTest, EachButtonSendsItsRequestWithTheOptions)
{
    Type("Fal*", "Wall*");
    const struct {
        bool FromBeginning;
        bool OnlyGroup;
        int Offset;
    } options[] = {{false, false, 0}, {true, false, 16}, {false, true, 32}, {true, true, 48}};
    for (const auto &o : options) {
        for (QPushButton *button : {Dialog->Search, Dialog->Replace, Dialog->ReplaceAll}) {
            // Both boxes are set again before every click, so a request carries its row's options
            // whatever the click before it left behind.
            Dialog->FromBegining->setChecked(o.FromBeginning);
            Dialog->OnlySelectedGroup->setChecked(o.OnlyGroup);
            button->click();
        }
    }
    // The buttons give 1, 2 and 4, "from the beginning" adds 16 and "only the group" adds 32.
    // Replace with both ticked is therefore 2 + 16 + 32 = 50.
    EXPECT_EQ(Requests, (QList<int>{1, 2, 4, 17, 18, 20, 33, 34, 36, 49, 50, 52}));
    Requests.clear();
    // The Close button and a plain reject() must both reach the owner as request 8. The list is
    // cleared first, so it holds just these two.
    Dialog->Close->click();
    Dialog->reject();
    EXPECT_EQ(Requests, (QList<int>{8, 8}));
    EXPECT_TRUE(Prompts.Messages.isEmpty());
}

TEST_F(SearchAndReplaceFormTest, TwoStarsInARowAndABackslashAreRefused)
{
    // The search text is at fault here, so all three buttons are refused: one message per click
    // and no request.
    Type("a**", "b");
    Dialog->Search->click();
    Dialog->Replace->click();
    Dialog->ReplaceAll->click();
    EXPECT_TRUE(Requests.isEmpty());
    ASSERT_EQ(Prompts.Messages.size(), 3);
    for (const auto &m : Prompts.Messages) {
        EXPECT_EQ(m.Text, Languages().TextOrKey(QStringLiteral("IDS_SEARCHDOUBLESTARPROHIBITED")));
        EXPECT_EQ(m.Flags, MB_ICONEXCLAMATION | MB_OK);
        EXPECT_TRUE(m.Caption.isEmpty());
    }
    Prompts.Messages.clear();
    // The question mark separates the stars, so this search text is accepted. The single backslash
    // in the replacement concerns only the replacing buttons, hence one request (1) from Search
    // and two messages.
    Type("*?*", "a\\b");
    Dialog->Search->click();
    Dialog->Replace->click();
    Dialog->ReplaceAll->click();
    EXPECT_EQ(Requests, QList<int>{1});
    // ASSERT rather than EXPECT, because the lines below index the list.
    ASSERT_EQ(Prompts.Messages.size(), 2);
    EXPECT_EQ(Prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_NAMEPROHIBITEDCHARS")));
    EXPECT_EQ(Prompts.Messages[1].Text, Languages().TextOrKey(QStringLiteral("IDS_NAMEPROHIBITEDCHARS")));
}

TEST_F(SearchAndReplaceFormTest, DestroyingTheDialogEmptiesItsOwnersVariable)
{
    // held plays the owner's variable. The dialog gets its address and writes null through it when
    // destroyed, so the owner is not left with a dangling pointer.
    TSearchAndReplaceForm *held = Dialog;
    Dialog->OwnerReference = &held;
    delete Dialog;
    // Without this the fixture's destructor would delete the dialog a second time.
    Dialog = nullptr;
    EXPECT_EQ(held, nullptr);
}

TEST_F(SearchAndReplaceFormTest, NamesAreMatchedWithTheDialogsPatternsAndOptions)
{
    Type("wall*", "Fal*");
    QString replaced;
    // Case counts at first, so "wall*" misses "Wall 30" and the output receives the name
    // unchanged.
    EXPECT_FALSE(SearchAndReplaceNames(*Dialog, QStringLiteral("Wall 30"), QString(), &replaced));
    EXPECT_EQ(replaced, QStringLiteral("Wall 30"));
    Dialog->CaseSensitiv->setChecked(false);
    EXPECT_TRUE(SearchAndReplaceNames(*Dialog, QStringLiteral("Wall 30"), QString(), &replaced));
    // The star in the search text takes " 30", and the star in the replacement puts it back after
    // "Fal".
    EXPECT_EQ(replaced, QStringLiteral("Fal 30"));
    // Searching alone builds no new name.
    EXPECT_TRUE(SearchAndReplaceNames(*Dialog, QStringLiteral("WALL"), QString(), nullptr));
    // From the beginning counts for the first request after it was ticked.
    Dialog->FromBegining->setChecked(true);
    // The result does not matter here. Even a name that does not match unticks the box.
    SearchAndReplaceNames(*Dialog, QStringLiteral("x"), QString(), nullptr);
    EXPECT_FALSE(Dialog->FromBegining->isChecked());
    // Two-part names keep their separator.
    Type("A", "Z");
    // With "." as separator the pattern "A" replaces the first part alone, and "B" is carried
    // over.
    EXPECT_TRUE(SearchAndReplaceNames(*Dialog, QStringLiteral("A.B"), QStringLiteral("."), &replaced));
    EXPECT_EQ(replaced, QStringLiteral("Z.B"));
    EXPECT_FALSE(SearchAndReplaceNames(*Dialog, QStringLiteral("AB"), QStringLiteral("."), &replaced));
    // A replacement that does not fit is reported over the dialog.
    Type("a*", "*-*");
    // "a*" yields one piece for its star while "*-*" asks for two, so no name can be built
    // although "abc" matches.
    EXPECT_FALSE(SearchAndReplaceNames(*Dialog, QStringLiteral("abc"), QString(), &replaced));
    // A count of one also shows that the plain mismatches above raised no message.
    ASSERT_EQ(Prompts.Messages.size(), 1);
    EXPECT_EQ(Prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_SEARCHANDREPLACEERROR")));
}

} // namespace
