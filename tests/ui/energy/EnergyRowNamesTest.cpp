// The rows of the energy-system dialogs' lists are named by what they are,
// with "táblázat hiányzik" beside those whose values are not built in under
// the dialog's rules; a generator row selected in the list shows its carrier
// and can be modified.
#include "EnergyDialogsTesting.h"

#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "ui/energy/HeatingEnergyForm.h"
#include "ui/energy/WaterHeatingEnergyForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The text of the tree's leaf of a row.
QString RowText(QWidget &form, const char *tree, int row)
{
    QTreeWidget *t = Control<QTreeWidget>(form, tree);
    // Control has already recorded the failure, so this only avoids dereferencing null; the caller
    // then compares against an empty string.
    if (!t)
        return QString();
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        // A leaf without row data converts to 0 and would pass for row 0. The ok flag turns such a
        // leaf away, and the childCount test skips group headings that carry a number.
        bool ok = false;
        if ((*it)->data(0, Qt::UserRole).toInt(&ok) == row && ok && (*it)->childCount() == 0)
            return (*it)->text(0);
    }
    // The marker carries the row number, so a failed comparison tells a missing row from a missing
    // tree, which gives an empty string.
    return QStringLiteral("<no row %1>").arg(row);
}

enum class Dialog { Heating, HotWater };

// One expected name: the leaf numbered Row in Tree, in the dialog Form under the rules Mode. All
// four are needed as the key. CkTreeView exists in both dialogs, and heating row 5 of it is listed
// twice: plain under mode 0, with the missing-table suffix under mode 1.
struct RowCase {
    Dialog Form;
    int Mode; // 0: 2006 rules, 1: 2023 rules
    const char *Tree;
    int Row;
    const char *Hungarian;
    const char *English;
};

// Representative rows of each list: distribution, circulation, storage,
// generators and regulation of heating; distribution, storage, circulation
// and heaters of hot water. The 2023 rules lack most tables of these rows.
const RowCase RowCases[] = {
    {Dialog::Heating, 1, "qfvTreeView", 0, "Elosztás: fűtött téren kívül, 90/70 °C",
     "Distribution: outside the heated space, 90/70 °C"},
    {Dialog::Heating, 1, "qfvTreeView", 2, "Elosztás: fűtött téren kívül, 55/45 °C — táblázat hiányzik",
     "Distribution: outside the heated space, 55/45 °C — table missing"},
    {Dialog::Heating, 0, "qfvTreeView", 5, "Elosztás: fűtött téren belül, 70/55 °C — táblázat hiányzik",
     "Distribution: inside the heated space, 70/55 °C — table missing"},
    {Dialog::Heating, 1, "qfvTreeView", 8, "Nincs elosztóvezeték (q f,v = 0)", "No distribution pipes (q f,v = 0)"},
    {Dialog::Heating, 1, "EfszTreeView", 9, "Keringtetés (a referenciarendszeré) — táblázat hiányzik",
     "Circulation (the reference system's) — table missing"},
    {Dialog::Heating, 1, "qftTreeView", 0, "Hőtároló (1. tétel) — táblázat hiányzik",
     "Heat storage (entry 1) — table missing"},
    {Dialog::Heating, 1, "qftTreeView", 4, "Nincs hőtároló (q f,t = 0, E FT = 0)",
     "No heat storage (q f,t = 0, E FT = 0)"},
    {Dialog::Heating, 1, "CkTreeView", 3, "Gázkazán a fűtött téren kívül — táblázat hiányzik",
     "Gas boiler outside the heated space — table missing"},
    {Dialog::Heating, 1, "CkTreeView", 1, "Hőtermelő, C k és q k,v a terület szerint",
     "Heat generator, C k and q k,v by area"},
    {Dialog::Heating, 0, "CkTreeView", 5, "Hőtermelő, C k = 1,08, q k,v a terület szerint",
     "Heat generator, C k = 1.08, q k,v by area"},
    {Dialog::Heating, 1, "CkTreeView", 5, "Hőtermelő, C k = 1,08, q k,v a terület szerint — táblázat hiányzik",
     "Heat generator, C k = 1.08, q k,v by area — table missing"},
    {Dialog::Heating, 0, "qfhTreeView", 2, "Szabályozási veszteség, q f,h = 3,3 kWh/m²a (3. tétel)",
     "Regulation loss, q f,h = 3.3 kWh/m²a (entry 3)"},
    {Dialog::Heating, 1, "Reg0TreeView", 0, "ε = 1,149", "ε = 1.149"},
    {Dialog::HotWater, 1, "qfvTreeView", 2, "Elosztás: fűtött téren belül (a referenciarendszeré) — táblázat hiányzik",
     "Distribution: inside the heated space (the reference system's) — table missing"},
    {Dialog::HotWater, 1, "qftTreeView", 4, "Tároló, q HMV,t a terület szerint", "Storage, q HMV,t by area"},
    {Dialog::HotWater, 1, "qftTreeView", 0, "Tároló (a referenciarendszeré) — táblázat hiányzik",
     "Storage (the reference system's) — table missing"},
    {Dialog::HotWater, 1, "EcTreeView", 1, "Cirkuláció (a referenciarendszeré) — táblázat hiányzik",
     "Circulation (the reference system's) — table missing"},
    {Dialog::HotWater, 1, "EcTreeView", 3, "Nincs cirkuláció (E C = 0)", "No circulation (E C = 0)"},
    {Dialog::HotWater, 0, "CkTreeView", 3, "Gázüzemű melegvíz-termelő — táblázat hiányzik",
     "Gas-fired water heater — table missing"},
};

class EnergyRowNamesTest : public EnergyDialogsTest {
protected:
    // The flag picks only the expected column and doesn't switch the language. The fixture starts
    // in Hungarian, so a caller passing true must select English first.
    void CheckRows(bool english)
    {
        for (const RowCase &c : RowCases) {
            // The table holds narrow UTF-8 literals; decoding them any other way would garble the
            // accents, the dash and ε.
            const QString expected = QString::fromUtf8(english ? c.English : c.Hungarian);
            if (c.Form == Dialog::Heating) {
                THeatingEnergyItem item(Context());
                // Mode is set before the form is constructed from the item, so the rows are named
                // under the case's rules from the start. Each case gets a fresh item and form, and
                // nothing carries over from the case before.
                item.Mode = qint16(c.Mode);
                THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
                EXPECT_EQ(RowText(form, c.Tree, c.Row), expected) << c.Tree << " row " << c.Row << " mode " << c.Mode;
            } else {
                TWaterHeatingEnergyItem item(Context());
                item.Mode = qint16(c.Mode);
                TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
                EXPECT_EQ(RowText(form, c.Tree, c.Row), expected) << c.Tree << " row " << c.Row << " mode " << c.Mode;
            }
        }
    }
};

TEST_F(EnergyRowNamesTest, RowsAreNamedByWhatTheyAreInHungarian)
{
    CheckRows(false);
}

TEST_F(EnergyRowNamesTest, RowsAreNamedByWhatTheyAreInEnglish)
{
    // If English can't be selected, the test stops here instead of reporting a mismatch for the
    // whole table.
    ASSERT_TRUE(SelectEnglishUserInterface());
    CheckRows(true);
}

TEST_F(EnergyRowNamesTest, ChangingTheRulesRenamesTheRowsWhoseTableGoesMissing)
{
    // Mode keeps its default here. The first expectation for generator row 5 is its mode 0 text
    // from RowCases.
    THeatingEnergyItem item(Context());
    THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
    EXPECT_EQ(RowText(form, "CkTreeView", 5), QStringLiteral("Hőtermelő, C k = 1,08, q k,v a terület szerint"));
    EXPECT_EQ(RowText(form, "qfvTreeView", 0), QStringLiteral("Elosztás: fűtött téren kívül, 90/70 °C"));
    // The same form stays open while the rules change, so this covers renaming in place, where
    // CheckRows covers only newly built forms. Distribution row 0 is the counterexample: its name
    // must survive the switch.
    Control<QComboBox>(form, "CalcMode")->setCurrentIndex(1);
    EXPECT_EQ(RowText(form, "CkTreeView", 5), QStringLiteral("Hőtermelő, C k = 1,08, q k,v a terület szerint — táblázat hiányzik"));
    EXPECT_EQ(RowText(form, "qfvTreeView", 0), QStringLiteral("Elosztás: fűtött téren kívül, 90/70 °C"));
}

// Selects the list's line of a row.
void SelectListRow(QWidget &form, const char *list, int row)
{
    QTreeWidget *l = Control<QTreeWidget>(form, list);
    ASSERT_NE(l, nullptr);
    // Here row is the line's position in the list, not the number stored under Qt::UserRole that
    // ChooseRow looks for. An empty list fails even for row 0. A failed ASSERT leaves only this
    // helper, and the calling test carries on.
    ASSERT_LT(row, l->topLevelItemCount());
    l->setCurrentItem(l->topLevelItem(row));
    l->topLevelItem(row)->setSelected(true);
}

// Builds a generator that points at a table row through CkType, unlike AddUserBoiler, which types
// its own values. Fields not set here keep their defaults.
TStokerItem TableGenerator(qint16 type, qint16 ckType, qint16 source)
{
    TStokerItem s;
    s.Type = type;
    s.Share = 1;
    s.EnergySourceType = source;
    // Derived from the same source as the carrier, so the two fields agree.
    s.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(source, 0, 0);
    s.CkType = ckType;
    return s;
}

TEST_F(EnergyRowNamesTest, SelectingAGeneratorRowShowsItsCarrierAndEnablesModify)
{
    struct Case {
        Dialog Form;
        qint16 CkType;
        qint16 Source;
    };
    const Case cases[] = {{Dialog::Heating, 1, 2}, {Dialog::Heating, 7, 0}, {Dialog::HotWater, 3, 2}};
    for (const Case &c : cases) {
        // Both items are declared before the form and outside the branches, so the one in use
        // outlives the form, which is destroyed first.
        THeatingEnergyItem heating(Context());
        TWaterHeatingEnergyItem water(Context());
        std::unique_ptr<QWidget> form;
        if (c.Form == Dialog::Heating) {
            heating.Stokers.append(TableGenerator(TStokerItem::Heating, c.CkType, c.Source));
            form = std::make_unique<THeatingEnergyForm>(nullptr, building, 100, 80, heating, -1, Context());
        } else {
            water.Generators.append(TableGenerator(TStokerItem::WaterHeating, c.CkType, c.Source));
            form = std::make_unique<TWaterHeatingEnergyForm>(nullptr, building, 100, 30, water, -1, Context());
        }
        QComboBox *carrier = Control<QComboBox>(*form, "EnergySourceType");
        // Index -1 means nothing is chosen. Checking it first shows that the carrier seen later
        // comes from the selection and not from a preset entry.
        EXPECT_EQ(carrier->currentIndex(), -1) << "the editor starts empty";
        EXPECT_FALSE(Control<QPushButton>(*form, "ModifyStoker")->isEnabled());

        SelectListRow(*form, "StokersList", 0);
        // The combo box position is looked up, not assumed equal to the source number. The text
        // check below uses the number itself: source 2 gives the key IDS_ENERGYSOURCETYPES+2.
        EXPECT_EQ(carrier->currentIndex(), EnergySourceListPosition(c.Source, 0)) << "row " << c.CkType;
        EXPECT_EQ(carrier->currentText(), Tr(QStringLiteral("IDS_ENERGYSOURCETYPES+%1").arg(c.Source)));
        QTreeWidget *rows = Control<QTreeWidget>(*form, "CkTreeView");
        // Guards the dereferences below; a failure ends the test, including the remaining cases.
        ASSERT_NE(rows->currentItem(), nullptr);
        EXPECT_EQ(rows->currentItem()->data(0, Qt::UserRole).toInt(), c.CkType);
        // Climbs from the row's parent to the top level, since one collapsed ancestor would hide
        // the row. A row without a parent passes with nothing to check.
        for (QTreeWidgetItem *group = rows->currentItem()->parent(); group; group = group->parent())
            EXPECT_TRUE(group->isExpanded()) << "the chosen row's group opens";
        EXPECT_TRUE(Control<QPushButton>(*form, "ModifyStoker")->isEnabled()) << StatusOf(*form).toStdString();

        // Modify keeps the carrier and takes the new share.
        Type(*form, "alfak", QStringLiteral("1"));
        // click() does nothing on a disabled button, so this step relies on the enabled state
        // expected above.
        Click(*form, "ModifyStoker");
        const QList<TStokerItem> &list = c.Form == Dialog::Heating ? heating.Stokers : water.Generators;
        // Modify must replace the entry, not append a second one. The size is asserted before
        // list[0] is read.
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].EnergySourceType, c.Source);
        EXPECT_EQ(list[0].CkType, c.CkType);
    }
}

} // namespace
