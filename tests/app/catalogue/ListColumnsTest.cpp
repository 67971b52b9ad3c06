// The catalogue windows' columns come from the built-in layouts, and the
// column settings dialog, reached through the window's column command,
// changes them for every window opened afterwards.

#include "ListWindowTestSupport.h"
#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "core/ItemKinds.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/Material.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Fixture for the column tests. The command and the dialog runner it deals with are registered
// globally, not per window, so they are set for one test and emptied again when the fixture goes.
class ListColumnsTest : public ListWindowTest {
protected:
    ListColumnsTest()
    {
        // The expected cells are written with a decimal point, as in 12.5 and 1.55, so the number
        // format must not depend on the machine's locale.
        QLocale::setDefault(QLocale::c());
        RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), [](TChildWinForm &w) { w.ChangeColumns(); });
    }
    // Runs before the base class's destructor, so the inherited members still exist while the
    // remaining windows are closed.
    ~ListColumnsTest() override
    {
        RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), {});
        TListHeader::SetDialogRunner({});
        CloseWindows();
    }
    // Reads a row's texts by column position, so an index into the result is the position on
    // screen and shifts when an earlier column is hidden.
    static QStringList Cells(const QTreeWidgetItem *row)
    {
        QStringList cells;
        for (int c = 0; c < row->columnCount(); ++c)
            cells << row->text(c);
        return cells;
    }
};

} // namespace

TEST_F(ListColumnsTest, TheMaterialListShowsItsLayoutsColumnsInTheChosenUnits)
{
    Material m;
    m.Type = mtThick;
    m.Thickness = 12.5f;
    m.Density = 2400;
    m.ThermalCond = 1.55f;
    // The ID comes from CreateItem, so the record has to exist before the object can carry its ID
    // and be saved.
    m.SetNameAndID(QStringLiteral("Beton"), m_materials->CreateItem(ItemCode::Material, 0, QStringLiteral("Beton")));
    ASSERT_TRUE(m_materials->FindItem(ItemCode::Material, 0, QStringLiteral("Beton")));
    ASSERT_TRUE(m.SaveToDB(*m_materials));

    TChildWinForm &w = Open(FactoryType::Material, *m_materials);
    w.SelectNode(Root(w));
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1);
    EXPECT_EQ(w.ItemsView->columnCount(), 17);
    // The test never sets the heat capacity, the fourth column, and its cell is expected to read
    // "-" rather than a number.
    EXPECT_EQ(Cells(w.ItemsView->topLevelItem(0)).mid(0, 5), (QStringList{"Beton", "12.5", "2400", "-", "1.55"}));
    // The mask drops the vertical alignment bits, leaving the horizontal part to compare.
    EXPECT_EQ(w.ItemsView->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The column command runs the dialog: the thickness in mm, the heat
    // capacity hidden.
    TListHeader::SetDialogRunner([](QDialog &dialog) {
        auto *columns = dialog.findChild<QListWidget *>("ColumnsList");
        // The units box acts on the current row, so the thickness is selected before its unit is
        // picked. The check state below is set on the item itself and needs no selection.
        columns->setCurrentRow(1);
        auto *units = dialog.findChild<QComboBox *>("Units");
        units->setCurrentIndex(units->findText("mm"));
        columns->item(3)->setCheckState(Qt::Unchecked);
        // click() runs the connected slots before it returns, so the dialog's result can be read
        // on the next line without an event loop.
        dialog.findChild<QPushButton *>("OK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    w.Action(QStringLiteral("ChangeColumn"))->trigger();
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1) << "the list is filled again";
    // 12.5 becomes 125 in mm, ten times the number. With the heat capacity gone, 1.55 moves from
    // position 4 to position 3.
    EXPECT_EQ(Cells(w.ItemsView->topLevelItem(0)).mid(0, 4), (QStringList{"Beton", "125", "2400", "1.55"}));
    // The next window has to be a fresh one, to show that the settings outlive the window they
    // were made in.
    CloseWindows();

    TChildWinForm &again = Open(FactoryType::Material, *m_materials);
    again.SelectNode(Root(again));
    EXPECT_EQ(again.ItemsView->columnCount(), 16);
    EXPECT_EQ(again.ColumnFormat().GetColumn(1)->Lines[1].Text, "[mm]");
    EXPECT_EQ(Cells(again.ItemsView->topLevelItem(0)).mid(0, 2), (QStringList{"Beton", "125"}));
}

TEST_F(ListColumnsTest, TheBuildingListShowsItsStoredResultsAndTheParentsName)
{
    RegisterBuildingItems();
    TDataModuleForm &project = Project();
    // Stores one building in a session of its own and returns its ID, which a later call can pass
    // as the parent.
    const auto store = [&project](const QString &name, qint32 parent, float power) {
        project.BeginSession(QStringLiteral("add"));
        Building b;
        b.SetNameAndID(name, project.CreateItem(ItemCode::Building, 0, name));
        b.ParentBuildingID = parent;
        b.HeatingPower = power;
        EXPECT_TRUE(project.FindItem(ItemCode::Building, 0, name));
        EXPECT_TRUE(b.SaveToDB(project));
        project.EndSession();
        return b.GetID();
    };
    // The main building goes first because the wing needs its ID. It has no parent itself, given
    // as -1, and its parent cell is expected to be empty.
    const qint32 main = store(QStringLiteral("Fő"), -1, 12000);
    store(QStringLiteral("Szárny"), main, 4321);

    TChildWinForm &w = Open(FactoryType::Building, project);
    w.SelectNode(Root(w));
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 2);
    EXPECT_EQ(w.ColumnFormat().ColumnCount(), 37);
    // PositionOf turns a column's number in the layout into its place in the row, so the checks
    // below don't rely on the column order.
    const int power = w.ColumnFormat().PositionOf(1);
    const int parent = w.ColumnFormat().PositionOf(4);
    EXPECT_EQ(w.ColumnFormat().GetColumn(power)->Lines[1].Text, QStringLiteral("[W]"));
    const QStringList wing = Cells(Row(w, QStringLiteral("Szárny")));
    EXPECT_EQ(wing.value(0), QStringLiteral("Szárny"));
    EXPECT_EQ(wing.value(power), QStringLiteral("4321"));
    // The wing stores only its parent's ID; the list has to look up the name.
    EXPECT_EQ(wing.value(parent), QStringLiteral("Fő"));
    EXPECT_EQ(Cells(Row(w, QStringLiteral("Fő"))).value(parent), QString());
}

TEST_F(ListColumnsTest, AListWindowInEnglishShowsTheEnglishColumnTitles)
{
    // The shipped languages, the named one serving the windows.
    TKVLanguages files;
    files.RestrictPlainFiles = false;
    files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xml"));
    ASSERT_FALSE(files.LanguageList().empty());
    const auto use = [&](const QString &name) {
        Languages().ClearLanguages();
        // Each language is copied, so setting the flag leaves the loaded list unchanged for the
        // next case.
        for (TLanguage language : files.LanguageList()) {
            language.UserInterface = language.Name == name;
            Languages().AddLanguage(language);
        }
        Languages().SelectLanguage(name);
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        ASSERT_EQ(Languages().GetLanguageName(), name);
    };
    // The window's header shows each column's symbol (the name column its
    // whole title); the full titles are in its layout.
    const auto headers = [&] {
        TChildWinForm &w = Open(FactoryType::Material, *m_materials);
        w.SelectNode(Root(w));
        QStringList cells;
        if (w.ItemsView->columnCount() > 0)
            cells << w.ItemsView->headerItem()->text(0);
        const TListHeaderFormat &format = w.ColumnFormat();
        // Position 0 was taken from the header item above, so this adds positions 1 to 3, giving
        // the four texts each case expects.
        for (int p = 1; p < format.ColumnCount() && p < 4; ++p)
            cells << format.GetColumn(p)->Lines[0].Text;
        CloseWindows();
        return cells;
    };
    // The material list: its name, thickness, density and specific heat.
    const struct {
        const char *Language;
        QStringList First;
    } cases[] = {
        {"Magyar", {QString::fromUtf8("Megnevezés"), QString::fromUtf8("d\\; (vastagság)"),
                    QString::fromUtf8("\\fr\\p\\; (testsűrűség)"), QString::fromUtf8("c\\; (fajhő)")}},
        {"English", {QStringLiteral("Name"), QStringLiteral("d\\; (thickness)"), QStringLiteral("\\fr\\p\\; (density)"),
                     QStringLiteral("c\\; (specific heat)")}},
    };
    for (const auto &c : cases) {
        // An ASSERT inside the lambda only leaves the lambda; this wrapper makes such a failure
        // end the test too.
        ASSERT_NO_FATAL_FAILURE(use(QString::fromLatin1(c.Language)));
        const QStringList shown = headers();
        EXPECT_EQ(shown, c.First) << c.Language << ": " << shown.join(QStringLiteral(" | ")).toStdString();
    }
    // The windows take their texts from this shared object, so the built-in language is put back
    // for the tests that follow.
    Languages().ClearLanguages();
    EnsureBuiltinLanguage(Languages());
}
