// The read-only check views of resistance and insulation families, filled
// offscreen from items built here.

#include "ui/devicedb/items/IsolationDBItemViewForm.h"
#include "ui/devicedb/items/ResistDBItemViewForm.h"

#include "devicedb/items/IsolationDBItem.h"
#include "devicedb/items/ResistDBItem.h"

#include "core/ProgramState.h"
#include "widgets/Help.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Checks two view forms by building an item in memory, handing it to the form's constructor and
// reading the form's named widgets; the form itself is never shown. The fixture installs a
// Hungarian language table and swaps in a help launcher that records the requested contexts, so a
// click on Help can be checked without opening help. This helper stores texts under the key "hun",
// and the forms' catalogue, base name and size cells are expected to show them.
TMultiLanguageStringItem HunText(const QString &text)
{
    TMultiLanguageStringItem item;
    item.SetText(QStringLiteral("hun"), text);
    return item;
}

class CheckViewFormsTest : public ::testing::Test {
protected:
    CheckViewFormsTest()
    {
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_YES", "Igen"}, {"IDS_NO", "Nem"}});
        languages.Install();
        // The lambda captures this, so the launcher must not outlive the fixture. The replaced
        // launcher is kept and the destructor puts it back before contexts is destroyed.
        previous = SetHelpLauncher([this](const THelpRequest &r) { contexts << r.Context; });
    }
    ~CheckViewFormsTest() override { SetHelpLauncher(previous); }

    // topLevelItem returns null for a row that does not exist, so the tests assert the row count
    // before calling this.
    static QStringList Row(const QTreeWidget *tree, int row)
    {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells << tree->topLevelItem(row)->text(c);
        return cells;
    }

    ScopedProgramState state;
    TestLanguages languages;
    HelpLauncher previous;
    QList<qint32> contexts;
};

ResistDBItem SampleResistForView(quint16 flags)
{
    ResistDBItem r(QStringLiteral("Szűrő"), QString());
    r.HomePage = HunText(QStringLiteral("https://example.org"));
    r.NameBase = HunText(QStringLiteral("Szűrő %s"));
    r.ResistMode = ResistItemKv;
    r.DefaultValue = 2.5f;
    r.DefaultValueForCooling = 0.0000125f;
    r.Flags = flags;
    r.Listing = 1;
    for (int k = 0; k < 2; ++k) {
        ResistSubType s;
        s.SizeName = HunText(QStringLiteral("DN%1").arg(15 + 5 * k));
        s.FullName = HunText(k == 0 ? QStringLiteral("Szűrő kicsi") : QString());
        s.DN = qint16(15 + 5 * k);
        s.UniqueValue = 1.5f + float(k);
        s.UniqueValueForCooling = 1.75f;
        // The second size still carries a cooling value of 1.75 but has this mark at 0, which
        // proves that the mark and not the number decides whether the bracketed value appears.
        s.HasCoolingValue = k == 0 ? 1 : 0;
        s.EstimateCode = QStringLiteral("R%1").arg(k);
        r.Sizes.push_back(s);
    }
    return r;
}

TEST_F(CheckViewFormsTest, TheResistanceViewShowsTheValuesAndOneRowPerSize)
{
    const ResistDBItem cooling = SampleResistForView(ResistHasUniqueValues | ResistHasCoolingValues);
    TResistDBItemViewForm form(nullptr, cooling);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Alaki ellenállás adatok ellenőrzése"));
    EXPECT_EQ(form.DataMode->text(), QStringLiteral("kv"));
    // A web address is shown as a link.
    EXPECT_EQ(form.Catalog->text(), QStringLiteral("<a href=\"https://example.org\">https://example.org</a>"));
    // Five significant digits, an exponent of at least three.
    EXPECT_EQ(form.Value->text(), QStringLiteral("2.5/1.25E-005"));
    EXPECT_EQ(form.UniqueValues->text(), QStringLiteral("Igen"));
    // The base name is stored as "Szűrő %s"; the view drops the placeholder and the space before
    // it.
    EXPECT_EQ(form.NameBase->text(), QString::fromUtf8("Szűrő"));
    EXPECT_TRUE(form.NeedList->isChecked());
    EXPECT_FALSE(form.NeedList->isEnabled());
    ASSERT_EQ(form.Items->topLevelItemCount(), 2);
    EXPECT_EQ(Row(form.Items, 0), (QStringList{QStringLiteral("DN15"), QString::fromUtf8("Szűrő kicsi"),
                                              QStringLiteral("15"), QStringLiteral("1.5 (1.75)"), QStringLiteral("R0")}));
    // For k = 1 the size is 15 + 5 = 20 and the value 1.5 + 1 = 2.5, with no bracket because the
    // cooling mark is 0.
    EXPECT_EQ(Row(form.Items, 1),
              (QStringList{QStringLiteral("DN20"), QString(), QStringLiteral("20"), QStringLiteral("2.5"),
                           QStringLiteral("R1")}));
    EXPECT_EQ(form.Items->currentItem(), form.Items->topLevelItem(0));
    EXPECT_EQ(form.Items->headerItem()->text(4), QString::fromUtf8("Költségvetés azonosító"));
    form.Help->click();
    EXPECT_EQ(contexts, QList<qint32>{TResistDBItemViewForm::HelpContext});

    // With no flags the sizes keep their own values, yet the view must ignore them: the heading
    // value loses its cooling half and the value column shows a dash.
    ResistDBItem plain = SampleResistForView(0);
    plain.Listing = 0;
    plain.ResistMode = ResistItemZeta;
    TResistDBItemViewForm other(nullptr, plain);
    EXPECT_EQ(other.DataMode->text(), QStringLiteral("zeta"));
    EXPECT_EQ(other.Value->text(), QStringLiteral("2.5"));
    EXPECT_EQ(other.UniqueValues->text(), QStringLiteral("Nem"));
    EXPECT_FALSE(other.NeedList->isChecked());
    EXPECT_EQ(other.Items->topLevelItem(0)->text(3), QStringLiteral("-"));
}

TEST_F(CheckViewFormsTest, TheInsulationViewShowsTheConductivityAndTheSizesWithOneDecimal)
{
    IsolationDBItem item(QString::fromUtf8("Csőhéj"), QString());
    item.HomePage = HunText(QStringLiteral("cat"));
    item.NameBase = HunText(QString::fromUtf8("Csőhéj %s"));
    item.ThermalCond = 0.035f;
    for (float d : {22.0f, 35.0f}) {
        IsolationSubType s;
        s.SizeName = HunText(QString::number(d));
        s.d2max = d;
        // Both diameters are exact in single precision, so comparing with 22 is reliable. 30.25
        // lies exactly between two one-decimal results; the view is expected to round it up to
        // 30.3, where rounding half to even would give 30.2.
        s.Thickness = d == 22 ? 20 : 30.25f;
        s.EstimateCode = QStringLiteral("I");
        item.Sizes.push_back(s);
    }
    TIsolationDBItemViewForm form(nullptr, item);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Cső adatok ellenőrzése"));
    EXPECT_EQ(form.NameBase->text(), QString::fromUtf8("Csőhéj"));
    EXPECT_EQ(form.Catalog->text(), QStringLiteral("cat"));
    EXPECT_EQ(form.ThermalCond->text(), QStringLiteral("0.035"));
    ASSERT_EQ(form.Items->topLevelItemCount(), 2);
    EXPECT_EQ(Row(form.Items, 0),
              (QStringList{QStringLiteral("22"), QStringLiteral("22.0"), QStringLiteral("20.0"), QStringLiteral("I")}));
    // mid(1, 2) picks columns 1 and 2, the two numeric cells.
    EXPECT_EQ(Row(form.Items, 1).mid(1, 2), (QStringList{QStringLiteral("35.0"), QStringLiteral("30.3")}));
    EXPECT_EQ(form.Items->currentItem(), form.Items->topLevelItem(0));
    form.Help->click();
    EXPECT_EQ(contexts, QList<qint32>{TIsolationDBItemViewForm::HelpContext});
}

} // namespace
