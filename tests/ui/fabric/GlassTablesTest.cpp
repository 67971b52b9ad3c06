// The glazing and shading table and the associated-structure table driven
// through their named controls: the rows from the language texts, the kept
// selections, the results, and what the dialogs say of a missing table.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/GlassTableForm.h"
#include "ui/fabric/KuTableForm.h"

#include "storage/ProjektOptions.h"
#include "core/HungarianLocale.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Adds a second set of texts to the fixture's language, because the dialogs take their tables from
// language texts. As a member of the derived class it is destroyed before the base's set.
class GlassTablesTest : public FabricFormsTest {
protected:
    // To be called before a form is built: the tests read the lists straight after construction.
    // What is left out of the rows is a missing table to the dialog.
    void Texts(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        m_tables.Add(QStringLiteral("Tables"), true, true, rows);
        m_tables.Install();
    }
    // Makes the row current, which is what OK and the double-click handlers work from. A row that
    // does not exist gives a null item and leaves the list with no current row.
    static void Choose(QTreeWidget *list, int row) { list->setCurrentItem(list->topLevelItem(row)); }

    TestLanguages m_tables;
};

// The number after the plus sign is the entry's place in its list, and semicolons part the
// columns. A glazing row has one or two names and then its value, a shading row a name and four
// factors. The decree's second shading table and the IDS_KUTYPES list are left out so that their
// missing labels can be tested. Copies of an initializer_list share its array, which lives as long
// as this constant.
const std::initializer_list<std::pair<const char *, const char *>> FullTables = {
    {"IDS_SHADOWMODES+0", "nincs"},
    {"IDS_SHADOWMODES+1", "első"},
    {"IDS_SHADOWMODES+2", "második"},
    {"IDS_GLASSTYPES+0", "Egyszeres;0.977"},
    {"IDS_GLASSTYPES+1", "Kettős;Hőszigetelő;0.862"},
    {"IDS_GLASSTYPES+2", "Vesszős;0,85"},
    {"IDS_SHADOWTYPES+0", "Redőny;0.2;0.25;0.3;0.35"},
    {"IDS_SHADOWTYPES+1", "Zsalu;0.5;0.55;0.6;0.65"},
    {"IDS_SHADOWTYPES2+0", "Függöny;0.7;0.75;0.8;0.85"},
    {"IDS_EPBDGLASSTYPES+0", "Kettős;0.75"},
    {"IDS_EPBDGLASSTYPES+1", "Hármas;0.5"},
    {"IDS_EPBDSHADOWTYPES+0", "Külső árnyékoló;0.3"},
    {"IDS_GLASSTABLENAME+0", "üvegezések"},
    {"IDS_GLASSTABLENAME+5", "második árnyékolók"},
    {"IDS_GLASSTABLENAME+6", "régi társított"},
    {"IDS_FABRICTABLEMISSING", "Hiányzik: %1."},
    {"IDS_ISOKUTYPES+0", "Alumínium redőny;0.09;0.12;0.15"},
    {"IDS_ISOKUTYPES+1", "Fa spaletta;0.14;0.22;0.30"},
};

TEST_F(GlassTablesTest, WithoutTextsTheListsAreEmptyAndTheTablesNamedMissing)
{
    Texts({{"IDS_GLASSTABLENAME+0", "üvegezések"}, {"IDS_FABRICTABLEMISSING", "Hiányzik: %1."}});
    TGlassTableForm form(nullptr);
    EXPECT_EQ(form.GlassList->topLevelItemCount(), 0);
    EXPECT_EQ(form.TableMissing1->text(), QStringLiteral("Hiányzik: üvegezések."));
    // isHidden() tells whether the label itself was hidden. isVisible() would be false for every
    // control here, as the form is never shown.
    EXPECT_FALSE(form.TableMissing1->isHidden());
    // OK needs a glazing row.
    Click(form, "OK");
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(GlassTablesTest, RowsShowTheirNameColumnsAndValues)
{
    Texts(FullTables);
    TGlassTableForm form(nullptr);
    EXPECT_EQ(form.PageControl1->currentIndex(), 0) << "no project options: the first page";
    ASSERT_EQ(form.GlassList->topLevelItemCount(), 3);
    const QTreeWidgetItem *single = form.GlassList->topLevelItem(0);
    // With a single name the first column stays empty and the name goes to the second; the row
    // with two names fills both.
    EXPECT_EQ(single->text(0), QString());
    EXPECT_EQ(single->text(1), QStringLiteral("Egyszeres"));
    EXPECT_EQ(single->text(2), QStringLiteral("0.977"));
    // 0.977 x 0.87 = 0.84999, shown as 0.85. The decree's page goes the other way and divides by
    // 0.87.
    EXPECT_EQ(single->text(3), QStringLiteral("0.85"));
    const QTreeWidgetItem *two = form.GlassList->topLevelItem(1);
    EXPECT_EQ(two->text(0), QStringLiteral("Kettős"));
    EXPECT_EQ(two->text(1), QStringLiteral("Hőszigetelő"));
    EXPECT_FALSE(form.GlassList->isColumnHidden(0)) << "a row has a first part";
    // A value with a decimal comma reads as the C library reads it.
    EXPECT_EQ(form.GlassList->topLevelItem(2)->text(2), QStringLiteral("0"));
    // Reading stops at the comma and leaves 0. In the next line the leading blank is skipped and
    // the trailing letter ignored, which gives 0.5.
    EXPECT_FLOAT_EQ(TGlassTableForm::TableNumber(QStringLiteral("0,85")), 0);
    EXPECT_FLOAT_EQ(TGlassTableForm::TableNumber(QStringLiteral(" .5x")), 0.5f);
    EXPECT_EQ(form.ShadowModeComboBox->count(), 3);
    EXPECT_EQ(form.ShadowList->topLevelItemCount(), 0) << "mode 0 lists no shading";
    EXPECT_TRUE(form.TableMissing1->isHidden());
    ASSERT_EQ(form.EPBDGlassList->topLevelItemCount(), 2);
    EXPECT_EQ(form.EPBDGlassList->topLevelItem(1)->text(0), QStringLiteral("Hármas"));
    EXPECT_EQ(form.EPBDGlassList->topLevelItem(1)->text(1), QStringLiteral("0.5"));
}

TEST_F(GlassTablesTest, EachShadingModeKeepsItsRow)
{
    Texts(FullTables);
    TGlassTableForm form(nullptr);
    form.ShadowModeComboBox->setCurrentIndex(1);
    ASSERT_EQ(form.ShadowList->topLevelItemCount(), 2);
    // The name stands in column 1 and the four factors in columns 2 to 5, so column 5 holds the
    // last one.
    EXPECT_EQ(form.ShadowList->topLevelItem(1)->text(5), QStringLiteral("0.65"));
    Choose(form.ShadowList, 1);
    form.ShadowModeComboBox->setCurrentIndex(2);
    ASSERT_EQ(form.ShadowList->topLevelItemCount(), 1);
    EXPECT_EQ(form.ShadowList->topLevelItem(0)->text(1), QStringLiteral("Függöny"));
    // The list was refilled for mode 2 in between, so the row found again must have been kept for
    // mode 1 separately.
    form.ShadowModeComboBox->setCurrentIndex(1);
    EXPECT_EQ(form.ShadowList->indexOfTopLevelItem(form.ShadowList->currentItem()), 1);
}

TEST_F(GlassTablesTest, OkGivesTheFactorsOfTheChosenRowsAndKeepsTheChoices)
{
    Texts(FullTables);
    {
        // Each form has its own scope, so the next one opens only after this one is gone and can
        // show its choices only if they were kept outside it.
        TGlassTableForm form(nullptr);
        Choose(form.GlassList, 1);
        Click(form, "OK");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_FLOAT_EQ(form.GlassFactor, 0.862f);
        EXPECT_EQ(form.GetShadowMode(), 0);
        EXPECT_FLOAT_EQ(form.ShadowFactor, 1) << "no shading: the caller takes 1";
    }
    {
        TGlassTableForm form(nullptr);
        EXPECT_EQ(form.GlassList->indexOfTopLevelItem(form.GlassList->currentItem()), 1);
        form.ShadowModeComboBox->setCurrentIndex(1);
        Choose(form.ShadowList, 1);
        // This button selects the third of the row's factors 0.5, 0.55, 0.6 and 0.65, hence the
        // 0.6 below. ShadowFactors still holds all four.
        form.ReflectionMode2->setChecked(true);
        Click(form, "OK");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.GetShadowMode(), 1);
        EXPECT_FLOAT_EQ(form.ShadowFactor, 0.6f);
        EXPECT_FLOAT_EQ(form.ShadowFactors[0], 0.5f);
        EXPECT_FLOAT_EQ(form.ShadowFactors[3], 0.65f);
    }
    TGlassTableForm again(nullptr);
    EXPECT_TRUE(again.ReflectionMode2->isChecked());
    EXPECT_EQ(again.ShadowModeComboBox->currentIndex(), 1);
    EXPECT_EQ(again.ShadowList->indexOfTopLevelItem(again.ShadowList->currentItem()), 1);
    Click(again, "Help");
    EXPECT_EQ(HelpContexts, QList<qint32>{TGlassTableForm::HelpContext});
}

TEST_F(GlassTablesTest, TheDecreesPageUnderTheNewRulesAndItsResults)
{
    Texts(FullTables);
    TProjektOptions options;
    // With this value the form opens on its second page; without project options it opens on the
    // first.
    options.Energetic.EPBDCalculationNorm = 8;
    // The program state keeps a plain pointer to this local object, so the test sets it back to
    // null before the object goes out of scope.
    Program().ProjektOptions = &options;
    {
        TGlassTableForm form(nullptr);
        EXPECT_EQ(form.PageControl1->currentIndex(), 1);
        Choose(form.EPBDGlassList, 0);
        form.EPBDShadowModeComboBox->setCurrentIndex(2);
        // FullTables has no second shading table for this page, so the label names it from entry 5
        // of the table names. Back in mode 1 the table exists and the label is hidden again.
        EXPECT_EQ(form.TableMissing2->text(), QStringLiteral("Hiányzik: második árnyékolók."));
        form.EPBDShadowModeComboBox->setCurrentIndex(1);
        EXPECT_TRUE(form.TableMissing2->isHidden());
        Choose(form.EPBDShadowList, 0);
        Click(form, "OK");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        // The decree's row gives 0.75, and the result is 0.75 / 0.87 = 0.862, while the first page
        // hands over its table value unchanged.
        EXPECT_FLOAT_EQ(form.GlassFactor, 0.75f / 0.87f);
        EXPECT_EQ(form.GetShadowMode(), 1);
        EXPECT_FLOAT_EQ(form.ShadowFactor, 0.3f);
    }
    {
        // Confirmed on the first page, later openings show that one.
        TGlassTableForm form(nullptr);
        form.PageControl1->setCurrentIndex(0);
        Choose(form.GlassList, 0);
        Click(form, "OK");
    }
    TGlassTableForm last(nullptr);
    // The norm is still 8, which alone would open page 1; the page kept from the last OK comes
    // first.
    EXPECT_EQ(last.PageControl1->currentIndex(), 0);
    Program().ProjektOptions = nullptr;
}

TEST_F(GlassTablesTest, TheAssociatedStructureTableGivesTheResistanceByPermeability)
{
    Texts(FullTables);
    // The table's figures and the picked one in the screen's number form.
    const HungarianLocale hungarian;
    TkuTableForm form(nullptr);
    EXPECT_EQ(form.objectName(), QStringLiteral("TkuTableForm"));
    EXPECT_EQ(form.ItemList->topLevelItemCount(), 0);
    EXPECT_EQ(form.TableMissing->text(), QStringLiteral("Hiányzik: régi társított."));
    ASSERT_EQ(form.ISOItemList->topLevelItemCount(), 2);
    const QTreeWidgetItem *wood = form.ISOItemList->topLevelItem(1);
    EXPECT_EQ(wood->text(0), QStringLiteral("Fa spaletta"));
    EXPECT_EQ(wood->text(3), QStringLiteral("0,30"));
    EXPECT_TRUE(form.HighRadioButton->isChecked());
    // The three figures of a row belong to high, average and low permeability in this order, so
    // the wooden shutter's 0.14, 0.22 and 0.30 give 0.22 here.
    form.AverageRadioButton->setChecked(true);
    Choose(form.ISOItemList, 1);
    form.ISOItemListDblClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Result, QStringLiteral("0,22"));

    TkuTableForm high(nullptr);
    // No button is set on this form: a new one starts at high again, although the last was
    // confirmed at average, and takes the first figure, 0.09.
    Choose(high.ISOItemList, 0);
    high.ISOItemListDblClick();
    EXPECT_EQ(high.Result, QStringLiteral("0,09"));
    TkuTableForm low(nullptr);
    low.LowRadioButton->setChecked(true);
    Choose(low.ISOItemList, 0);
    low.ISOItemListDblClick();
    EXPECT_EQ(low.Result, QStringLiteral("0,15"));
}

TEST_F(GlassTablesTest, TheStandardsListGivesItsSecondPart)
{
    Texts({{"IDS_KUTYPES+0", "Redőny; 0.2 ; megjegyzés"}});
    const HungarianLocale hungarian;
    TkuTableForm form(nullptr);
    ASSERT_EQ(form.ItemList->topLevelItemCount(), 1);
    // This list splits its text at the first semicolon only, so the rest, note included, stays in
    // one column. The result takes just the number from it and writes it with a comma.
    EXPECT_EQ(form.ItemList->topLevelItem(0)->text(1), QStringLiteral("0.2 ; megjegyzés"));
    EXPECT_FALSE(form.TableMissing->isHidden()) << "the ISO list has no rows";
    Choose(form.ItemList, 0);
    form.ItemListDblClick();
    EXPECT_EQ(form.Result, QStringLiteral("0,2"));
}

TEST_F(GlassTablesTest, TheFirstColumnIsHiddenWhenNoRowHasAFirstPart)
{
    // Both rows have a single name, so the first column would be blank throughout and is hidden.
    // One row with two names, as in FullTables, is enough to keep it.
    Texts({{"IDS_GLASSTYPES+0", "Egyszeres;0.977"}, {"IDS_GLASSTYPES+1", "Kettős;0.862"}});
    TGlassTableForm form(nullptr);
    ASSERT_EQ(form.GlassList->topLevelItemCount(), 2);
    EXPECT_TRUE(form.GlassList->isColumnHidden(0));
    EXPECT_EQ(form.GlassList->topLevelItem(1)->text(1), QStringLiteral("Kettős"));
}

} // namespace
