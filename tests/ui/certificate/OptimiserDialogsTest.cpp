// The cost-optimal search's two small dialogs of the certificate's
// subsystem: the stored proposals and the modernisation cost,
// driven through their named controls.

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "ui/certificate/SelectStoredRulesForm.h"
#include "ui/certificate/VariationPriceForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Stored choices as the search keeps them: a kind, a name and whether the
// search's test lets it apply.
struct Choice {
    // Fill and the form are given the same kind, so only choices with this number become lines;
    // the tests use 0 and 1.
    qint16 Kind;
    QString Name;
    bool Applies;
};

// Keeps the stored choices in a plain vector that the test shares with the form through a pointer.
// A deletion made in the dialog can therefore be read straight from Items. The index is not
// checked, so it has to lie between 0 and Count() - 1.
class ChoiceList : public StoredRuleList {
public:
    std::vector<Choice> Items;
    int Count() const override { return int(Items.size()); }
    qint16 KindOf(int index) const override { return Items[size_t(index)].Kind; }
    bool Applies(int index) const override { return Items[size_t(index)].Applies; }
    // The choices behind the erased one move down by one, so an index taken before the call no
    // longer fits them.
    void Remove(int index) override { Items.erase(Items.begin() + index); }
};

class OptimiserDialogsTest : public ::testing::Test {
protected:
    OptimiserDialogsTest()
    {
        // The number after the plus sign is the price type's code; the mask test relies on "Ft/m"
        // being type 1.
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_PRICETYPES+0", "Ft/m2"}, {"IDS_PRICETYPES+1", "Ft/m"}, {"IDS_PRICETYPES+2", "Ft"},
                       {"IDS_PRICETYPES+3", "negyedik"}, {"IDS_WRONGVALUE", "hibás érték"}});
        languages.Install();
        options = TProjektOptions(CurrentProjektOptionsDefaults());
        // The program state holds only a pointer to this member. The destructor's body clears it
        // before the members themselves are destroyed.
        Program().ProjektOptions = &options;
    }
    ~OptimiserDialogsTest() override { Program().ProjektOptions = nullptr; }
    // The search's filling: the applicable choices of the kind in order.
    void Fill(TSelectStoredRulesForm &form, qint16 kind)
    {
        for (const Choice &c : list.Items)
            if (c.Kind == kind && c.Applies)
                form.AddLine(QStringLiteral("Fal"), c.Name);
    }
    template <class T>
    static T *Named(QWidget &form, const char *name)
    {
        // The search goes through all descendants and needs both the object name and the type to
        // match. A miss is recorded as a failure and null is returned.
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ScopedProgramState m_state;
    TestLanguages languages;
    TProjektOptions options;
    ChoiceList list;
};

} // namespace

// Deleting a line removes the n-th applicable stored choice of the kind,
// whatever stands between; "Mind" checks every line.
TEST_F(OptimiserDialogsTest, DeletingALineRemovesItsStoredChoice)
{
    // For kind 0 the applicable choices sit at stored indexes 0, 3 and 4, so rows 0, 1 and 2 show
    // A, C and D. Row and stored index differ from row 1 on.
    list.Items = {{0, QStringLiteral("A"), true},
                  {1, QStringLiteral("rendszer"), true},
                  {0, QStringLiteral("B"), false},
                  {0, QStringLiteral("C"), true},
                  {0, QStringLiteral("D"), true}};
    TSelectStoredRulesForm form(nullptr, 0, &list);
    // The constructor leaves the list empty even though the store has choices; the lines come from
    // AddLine.
    EXPECT_EQ(form.RulesListBox()->count(), 0);
    Fill(form, 0);
    ASSERT_EQ(form.RulesListBox()->count(), 3);
    EXPECT_EQ(form.RulesListBox()->item(1)->text(), QStringLiteral("Fal <- C"));
    QAction *remove = form.findChild<QAction *>(QStringLiteral("DeleteRule"));
    ASSERT_NE(remove, nullptr);
    // Called directly because no menu is opened here; the action's enabled state is read after it.
    form.PopupMenu1Popup();
    EXPECT_FALSE(remove->isEnabled()) << "no line selected";
    // Qt ignores trigger() on a disabled action, so all five choices remain.
    remove->trigger();
    EXPECT_EQ(list.Items.size(), 5u);

    // Row 1 is C, the second applicable choice of kind 0, stored at index 3. Its removal leaves A,
    // rendszer, B and D.
    form.RulesListBox()->setCurrentRow(1);
    form.PopupMenu1Popup();
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    ASSERT_EQ(list.Items.size(), 4u);
    EXPECT_EQ(list.Items[2].Name, QStringLiteral("B")) << "the inapplicable B stays";
    EXPECT_EQ(list.Items[3].Name, QStringLiteral("D"));
    ASSERT_EQ(form.RulesListBox()->count(), 2);
    EXPECT_EQ(form.RulesListBox()->item(1)->text(), QStringLiteral("Fal <- D"));

    EXPECT_FALSE(form.IsChecked(0));
    Named<QPushButton>(form, "AllButton")->click();
    EXPECT_TRUE(form.IsChecked(0));
    EXPECT_TRUE(form.IsChecked(1));
}

// The only line deleted leaves an empty list; "Mind" on it does nothing.
TEST_F(OptimiserDialogsTest, TheOnlyLineDeleted)
{
    list.Items = {{1, QStringLiteral("kazán"), true}};
    TSelectStoredRulesForm form(nullptr, 1, &list);
    Fill(form, 1);
    form.RulesListBox()->setCurrentRow(0);
    // Calls the handler itself, so the action's enabled state plays no part.
    form.DeleteRuleClick();
    EXPECT_TRUE(list.Items.empty());
    EXPECT_EQ(form.RulesListBox()->count(), 0);
    Named<QPushButton>(form, "AllButton")->click();
    EXPECT_EQ(form.RulesListBox()->count(), 0);
}

// Mask 0b1010 offers types 1 and 3; the type code follows the entry.
TEST_F(OptimiserDialogsTest, ThePriceTypesFollowTheMask)
{
    TVariationPriceForm form(nullptr, true, &options);
    // Type 3 is the second entry offered, hence index 1 in the box while GetPrice reports code 3.
    form.SetPriceTypes(0b1010, 12500.5f, 3, QStringLiteral("ablak"));
    QComboBox *types = Named<QComboBox>(form, "PriceType");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Ft/m"));
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(Named<QLineEdit>(form, "Filter")->text(), QStringLiteral("ablak"));
    // No price type has this value, so the 3 expected below must have been written by GetPrice.
    qint16 type = -1;
    EXPECT_FLOAT_EQ(form.GetPrice(type), 12500.5f);
    EXPECT_EQ(type, 3);
    // Type 0 is not in the mask, so the selection falls on the first entry, whose code is 1.
    form.SetPriceTypes(0b1010, 0, 0, QString());
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(form.GetPrice(type), 0);
    EXPECT_EQ(type, 1);
    Named<QLineEdit>(form, "Price")->setText(QStringLiteral("sok"));
    EXPECT_EQ(form.GetPrice(type), 0) << "a price that does not parse is 0";
}

// Under the 2023 rules a structure's variant has the single air-change
// value; under the older rules the three.
TEST_F(OptimiserDialogsTest, TheAirChangeValuesOfBothRuleSets)
{
    options.Energetic.EPBDCalculationNorm = 8;
    {
        TVariationPriceForm form(nullptr, true, &options);
        // The form is never shown, so isVisible() would be false for every panel; isHidden() tells
        // which ones were hidden explicitly.
        EXPECT_FALSE(Named<QWidget>(form, "AirChangePanel")->isHidden());
        EXPECT_TRUE(Named<QWidget>(form, "RegulationPanel")->isHidden());
        EXPECT_FALSE(Named<QWidget>(form, "EKMPanel")->isHidden());
        EXPECT_TRUE(Named<QWidget>(form, "TNMPanel")->isHidden());
        form.SetAirChangeFactors(true, 0.5f, 0.8f, 0.3f);
        EXPECT_EQ(Named<QLineEdit>(form, "EKMAirChangeFact")->text(), QStringLiteral("0.5"));
        Named<QLineEdit>(form, "EKMAirChangeFact")->setText(QStringLiteral("0.25"));
        // Three different starting values reveal which arguments are written: only the first
        // becomes 0.25, the others keep 2 and 3.
        float average = 1, inUse = 2, outside = 3;
        EXPECT_TRUE(form.GetAirChangeFactors(average, inUse, outside));
        EXPECT_FLOAT_EQ(average, 0.25f);
        EXPECT_FLOAT_EQ(inUse, 2);
        EXPECT_FLOAT_EQ(outside, 3);
        // With the box cleared the call returns false and leaves the caller's value alone.
        Named<QCheckBox>(form, "ModifyAirChangeFactors")->setChecked(false);
        average = 1;
        EXPECT_FALSE(form.GetAirChangeFactors(average, inUse, outside));
        EXPECT_FLOAT_EQ(average, 1);
    }
    // The rules are changed before a new form is constructed; the first one has already gone with
    // its block.
    options.Energetic.EPBDCalculationNorm = 6;
    TVariationPriceForm form(nullptr, true, &options);
    EXPECT_TRUE(Named<QWidget>(form, "EKMPanel")->isHidden());
    // The third value is shown with three decimals, 0.3333 as "0.333".
    form.SetAirChangeFactors(true, 0.5f, 0.8f, 0.3333f);
    EXPECT_EQ(Named<QLineEdit>(form, "AirChangeFactInf")->text(), QStringLiteral("0.333"));
    float average = 0, inUse = 0, outside = 0;
    EXPECT_TRUE(form.GetAirChangeFactors(average, inUse, outside));
    EXPECT_FLOAT_EQ(inUse, 0.8f);
    // Unlike the price, an air-change value that is not a number throws instead of counting as 0.
    Named<QLineEdit>(form, "AirChangeFactLT")->setText(QStringLiteral("x"));
    EXPECT_THROW(form.GetAirChangeFactors(average, inUse, outside), Exception);
}

// A system's variant has the intermittent operation instead.
TEST_F(OptimiserDialogsTest, TheRegulationModeOfASystem)
{
    TVariationPriceForm form(nullptr, false, &options);
    EXPECT_TRUE(Named<QWidget>(form, "AirChangePanel")->isHidden());
    EXPECT_FALSE(Named<QWidget>(form, "RegulationPanel")->isHidden());
    // Mode 3 ticks the box, and clearing it takes 1 away: 3 becomes 2, so the rest of the mode
    // survives the edit.
    form.SetRegulationMode(3);
    EXPECT_TRUE(Named<QCheckBox>(form, "RegulatedHeating")->isChecked());
    Named<QCheckBox>(form, "RegulatedHeating")->setChecked(false);
    EXPECT_EQ(form.GetRegulationMode(), 2);
}
