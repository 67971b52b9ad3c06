// The optimiser window driven through its named controls on the sample
// house: an alternative for the wall from the catalogue, the boiler copied
// into the library and proposed again, the search with its status window,
// the variants found, their order, the cancel, going back, and a variant
// applied to the building as one undo step.

#include "../../energy/optimiser/OptimiserSample.h"

#include "core/BuiltinLanguage.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/StringResources.h"
#include "platform/Registry.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "energy/optimiser/OptimiserStore.h"
#include "energy/systems/EnergySourceTypes.h"
#include "model/rooms/Room.h"
#include "support/TestSupport.h"
#include "ui/buildings/CalcStatusForm.h"
#include "app/dialogs/ModalRunner.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/Hierarchy.h"
#include "ui/certificate/SelectStoredRulesForm.h"
#include "ui/certificate/VariationPriceForm.h"
#include "widgets/listview/ListHeader.h"
#include "ui/optimiser/EPBDOptimiserForm.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

// The systems library as the project holds it.
QByteArray ReadRecordOf(TDataModuleForm &project, bool &found)
{
    // FindItem makes the found record the project's current one, and ReadCurrentItem then reads
    // that record, so nothing may move the current item between the two calls. When the record is
    // missing, found is false and the result is an empty array, which a caller can tell from
    // stored data only by found.
    found = project.FindItem(OptimiserRecordType, NoID, SystemsLibraryRecordName());
    if (!found)
        return {};
    MyMemoryStream stream;
    project.ReadCurrentItem(stream);
    return stream.Data();
}

template <class T>
T *Named(QWidget &form, const char *name)
{
    // findChild matches both the object name and the type T, so a control of the right name but
    // another class also comes back as null. The check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value; the failure is recorded and null goes to
    // the caller.
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

void Press(QWidget &form, const char *name)
{
    // click() runs the connected slots before it returns, so whatever the button starts has ended
    // when Press comes back. On a disabled button click() does nothing, and the test then fails at
    // its next check of the page or the list.
    if (auto *button = Named<QPushButton>(form, name))
        button->click();
}

void SelectRow(QWidget &form, const char *list, int row)
{
    // The row counts from 0 in the order now shown, so sorting a list changes what a number stands
    // for. The ASSERTs leave this helper only, not the test that called it.
    auto *tree = Named<QTreeWidget>(form, list);
    ASSERT_NE(tree, nullptr);
    ASSERT_LT(row, tree->topLevelItemCount()) << list;
    // The old selection is cleared first so that exactly this row is chosen. The current item and
    // the selected state are two things in a QTreeWidget, and both are set here as a user's click
    // would do.
    tree->clearSelection();
    tree->setCurrentItem(tree->topLevelItem(row));
    tree->topLevelItem(row)->setSelected(true);
}

int Rows(QWidget &form, const char *list)
{
    // A missing list gives -1, so it can never pass for an empty list, which gives 0.
    auto *tree = Named<QTreeWidget>(form, list);
    return tree ? tree->topLevelItemCount() : -1;
}

QTreeWidgetItem *FindNode(QTreeWidgetItem *node, const QString &text)
{
    // The search goes depth first, a node before its children, and stops at the first match. Where
    // two groups share a name, the one higher up in the same branch or in an earlier branch wins.
    // The starting node itself may be the answer.
    if (node->text(0) == text)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem *found = FindNode(node->child(i), text))
            return found;
    return nullptr;
}

class EPBDOptimiserFormTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each starts from its own sample and its own
    // prompts. The language and the prices are set here, before a test builds its window, because
    // the window's texts and price cells are compared with them later.
    EPBDOptimiserFormTest()
    {
        // The tests compare with Hungarian texts, and the language is a program-wide setting, so
        // it is chosen anew for every test. This also undoes the switch to English made by the
        // test of both languages.
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        if (m_sample.Ok())
            AddBetterWall();
        m_sample.Options.SetEnergySourcePrice(EnergySource::Gas, 20);
        m_sample.Options.SetEnergySourcePrice(EnergySource::Electric, 70);
        // The price dialog answers with its price and the OK.
        m_previousRunner = TEPBDOptimiserForm::SetPriceDialogRunner([this](TVariationPriceForm &dialog) {
            ++m_priceDialogs;
            if (auto *price = dialog.findChild<QLineEdit *>(QStringLiteral("Price")))
                price->setText(m_price);
            return int(QDialog::Accepted);
        });
    }
    // The runner installed by the constructor holds this fixture's address, and it is kept outside
    // the fixture. Putting the earlier one back prevents a later window from calling into a
    // fixture that is gone.
    ~EPBDOptimiserFormTest() override { TEPBDOptimiserForm::SetPriceDialogRunner(std::move(m_previousRunner)); }

    // A wall of U 0.18 in the group of the sample's wall.
    void AddBetterWall()
    {
        // The better wall is a copy of the sample's wall, with only its name, its ID and k
        // changed. It therefore stands in the same group and can be offered wherever the sample's
        // wall can.
        TDataModuleForm &project = m_sample.Project();
        Panel wall = m_sample.LoadPanel(QStringLiteral("Vázkerámia 30 + 10 cm EPS"));
        project.BeginSession(QStringLiteral("wall"));
        // Creating the item gives the record its ID, which the panel must take over before it is
        // saved. NoID means that no record was made.
        const qint32 id = project.CreateItem(ItemCode::Panel, wall.GetGroup(), BetterWall);
        ASSERT_NE(id, NoID);
        wall.SetNameAndID(BetterWall, id);
        wall.k = 0.18f;
        ASSERT_TRUE(project.FindItem(ItemCode::Panel, wall.GetGroup(), BetterWall));
        ASSERT_TRUE(wall.SaveToDB(project));
        project.EndSession();
    }

    // As a member with an initialiser it has its value before the constructor's body runs, which
    // AddBetterWall relies on.
    const QString BetterWall = QStringLiteral("Vázkerámia 30 + 20 cm EPS");

    // The context holds plain pointers to the fixture's own members. The windows are local to the
    // test bodies, so they are gone before the fixture and the pointers stay good for as long as a
    // window lives.
    ProjectContext Context() { return ProjectContext{&m_sample.Project(), &m_sample.Options, nullptr}; }

    // The wall row (5th by name) takes the catalogue's wall structure; the
    // boiler goes into the library and back as its alternative.
    void ProposeWallAndBoiler(TEPBDOptimiserForm &form)
    {
        // The count is checked first because everything below rests on row 4, the fifth one, being
        // the wall. The same row later appears counted from 1 in the variant code P(5,1).
        ASSERT_EQ(Rows(form, "BoundariesList"), 5);
        SelectRow(form, "BoundariesList", 4);
        auto *groups = Named<QTreeWidget>(form, "PanelGroups");
        ASSERT_GT(groups->topLevelItemCount(), 0);
        // Making the group the current one fills PanelsList with its structures, so the group must
        // be chosen before a panel can be. The catalogue has one top node, and the search starts
        // there.
        QTreeWidgetItem *walls = FindNode(groups->topLevelItem(0), QStringLiteral("Külső falak"));
        ASSERT_NE(walls, nullptr);
        groups->setCurrentItem(walls);
        // The sample's wall and the better one the test put beside it.
        ASSERT_EQ(Rows(form, "PanelsList"), 2);
        auto *panels = Named<QTreeWidget>(form, "PanelsList");
        // The row is looked up by name, so the helper does not depend on how the catalogue orders
        // the two walls. If the wall is absent, better stays -1 and the check below stops the
        // helper.
        int better = -1;
        for (int i = 0; i < panels->topLevelItemCount(); ++i)
            if (panels->topLevelItem(i)->text(0) == BetterWall)
                better = i;
        ASSERT_GE(better, 0);
        SelectRow(form, "PanelsList", better);
        m_price = QStringLiteral("10000");
        Press(form, "AddPanelVariationButton");
        // This counts the price dialogs since the fixture was made, so the helper must run before
        // the test opens such a dialog in another way.
        EXPECT_EQ(m_priceDialogs, 1);
        ASSERT_EQ(Rows(form, "PanelVariations"), 1);
        // 10 000 Ft per m2 of 90.6 m2.
        EXPECT_NEAR(form.StructureRows()[4].Variations[0].Investment, 906000, 1);

        // The pages follow one another: structures, systems, energy, results. The helper stops on
        // the energy page, so that the caller can set limits before one more press of Next starts
        // the search.
        Press(form, "NextButton");
        EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::SystemsPage);
        // The heating and the hot water; the boiler's is the first row.
        ASSERT_EQ(Rows(form, "SystemsList"), 2);
        SelectRow(form, "SystemsList", 0);
        // Copying to the library also moves the library's group list to the first group, so that
        // the copied boiler is the one row shown in SystemsDBList and can be selected there.
        Press(form, "CopyToLibraryButton");
        EXPECT_EQ(Named<QListWidget>(form, "SystemsGroup")->currentRow(), 0);
        ASSERT_EQ(Rows(form, "SystemsDBList"), 1);
        SelectRow(form, "SystemsDBList", 0);
        m_price = QStringLiteral("500000");
        Press(form, "AddSystemVariationButton");
        ASSERT_EQ(Rows(form, "SystemVariations"), 1);
        // Comparing floats exactly is fine here: 500000 is a whole number well within what a float
        // holds without rounding.
        EXPECT_EQ(form.SystemRows()[0].Prices, std::vector<float>{500000});
        Press(form, "NextButton");
        EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::EnergyPage);
        // The box has a meaning only once there are earlier results, so before the first search it
        // is hidden. isVisible() is also false for a control whose window was never shown, so this
        // check says something only in the tests that call show().
        EXPECT_FALSE(Named<QCheckBox>(form, "OnlyPreExistingItems")->isVisible());
    }

    OptimiserSampleProject m_sample;
    // Takes the place of the message boxes. Answers are given beforehand with Answer, and the
    // messages shown are kept in order in Messages, where the tests read their text and flags.
    ScriptedPrompts m_prompts;
    // Holds what SetPriceDialogRunner gave back in the constructor, and returns it there in the
    // destructor.
    TEPBDOptimiserForm::PriceDialogRunner m_previousRunner;
    // The text that the next price dialog will be given, as a user would type it.
    QString m_price;
    int m_priceDialogs = 0;
};

} // namespace

TEST_F(EPBDOptimiserFormTest, TheWizardFindsEveryVariantAndShowsThemSorted)
{
    // The fixture adds the better wall only if the sample opened, so without this check the test
    // would go on against a catalogue that lacks it.
    ASSERT_TRUE(m_sample.Ok());
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    form.show();
    EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::StructuresPage);
    EXPECT_FALSE(Named<QPushButton>(form, "BackButton")->isEnabled());
    ProposeWallAndBoiler(form);
    // A limit of 0 sets no limit: with all three at 0 the search below still accepts variants that
    // cost 906 000 Ft and more.
    Named<QLineEdit>(form, "PriceMax")->setText(QStringLiteral("0"));
    Named<QLineEdit>(form, "TimeMax")->setText(QStringLiteral("0"));
    Named<QLineEdit>(form, "EPMax")->setText(QStringLiteral("0"));
    // The status window is up while the search runs.
    bool statusShown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TCalcStatusForm *>(w) && w->isVisible())
                statusShown = true;
    });
    // The timer fires only when events are processed. Press does not return before the search has
    // ended, so statusShown can be true here only if the search let events run while its window
    // was up.
    Press(form, "NextButton");
    EXPECT_TRUE(statusShown);
    ASSERT_EQ(form.CurrentPage(), TEPBDOptimiserForm::ResultsPage);
    // 2 x 2 combinations less the unchanged building.
    ASSERT_EQ(Rows(form, "BuildingVariations"), 3);
    // The number in the label must follow the rows in the list: 3 here.
    EXPECT_EQ(Named<QLabel>(form, "NumOfVariationsLabel")->text(), QStringLiteral("Variációk [3]:"));
    EXPECT_FALSE(Named<QPushButton>(form, "NextButton")->isVisible());
    EXPECT_TRUE(Named<QPushButton>(form, "DiagramButton")->isVisible());

    auto *sort = Named<QComboBox>(form, "VariationsSort");
    // The sort values serve directly as the indexes of the combo box, so the entries of the box
    // must stand in the order of the enumeration.
    sort->setCurrentIndex(TBuildingVariation::ByInvestment);
    QStringList codes;
    // Results() is read after the sorting, so it must give the variants in the order shown and not
    // in the order in which they were found.
    for (const TBuildingVariation &v : form.Results())
        codes << v.Code;
    // A code names the row and its alternative, both counted from 1: P(5,1) is the first
    // alternative of the fifth structure row, G(1,1) that of the first system row. By investment
    // the boiler comes first with 500 000 Ft, then the wall with 906 000 Ft, then both together
    // with 1 406 000 Ft.
    EXPECT_EQ(codes, (QStringList{"G(1,1)", "P(5,1)", "P(5,1);G(1,1)"}));
    EXPECT_EQ(Named<QTreeWidget>(form, "BuildingVariations")->topLevelItem(0)->text(0), QStringLiteral("G(1,1)"));
    // The class of each variant in words, and its net heating need.
    auto *results = Named<TListViewWithHeader>(form, "BuildingVariations");
    // The columns are looked up by their ID, because the position of a column says nothing certain
    // about what it holds. ColumnOfSection may give null, and such a section is passed over; -1
    // remains when the ID is not there.
    int classColumn = -1, heatingColumn = -1;
    for (int c = 0; c < results->columnCount(); ++c)
        if (const TListHeaderFormatCol *col = results->Header()->ColumnOfSection(c)) {
            if (col->ID == 5)
                classColumn = c;
            if (col->ID == 8)
                heatingColumn = c;
        }
    ASSERT_GE(classColumn, 0);
    ASSERT_GE(heatingColumn, 0);
    const QString classText = results->topLevelItem(0)->text(classColumn);
    EXPECT_FALSE(classText.isEmpty());
    // A text that could not be found in the language shows its key instead, so a cell holding IDS_
    // means that a translation is missing.
    EXPECT_FALSE(classText.contains(QStringLiteral("IDS_"))) << classText.toStdString();
    EXPECT_GT(results->topLevelItem(0)->text(heatingColumn).toDouble(), 0);
    // The first row's details: its change and its figures, in words.
    const QString details = Named<QTextBrowser>(form, "VariationDetails")->toPlainText();
    // The change comes first in the details, under its own title. The titles are taken from the
    // language and not written out here, so rewording them does not break the test.
    EXPECT_TRUE(details.startsWith(Languages().GetLanguageText(QStringLiteral("ID_VARIATION21")) + QStringLiteral(": ")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(Languages().GetLanguageText(QStringLiteral("ID_VARIATION14"))));
    EXPECT_TRUE(details.contains(Languages().GetLanguageText(QStringLiteral("ID_VARIATION16"))));
    EXPECT_FALSE(details.contains(QStringLiteral("IDS_")));

    // The export puts the variant's description and its spreadsheet block;
    // the group export one more page for the reference.
    {
        // The clipboard is declared before the sink that points to it, so the sink is taken down
        // first at the end of the block. While both live, the export writes to memory and leaves
        // the system's clipboard alone.
        MemoryClipboard clipboard;
        ScopedClipboardSink sink(&clipboard);
        Press(form, "ExportButton");
        const std::optional<QByteArray> rtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
        ASSERT_TRUE(rtf.has_value());
        EXPECT_TRUE(rtf->contains("{\\b G(1,1)}"));
        // One variant fills one page, so there is no page break in its text.
        EXPECT_FALSE(rtf->contains("\\page "));
        ASSERT_TRUE(clipboard.Content.Has(QStringLiteral("XML Spreadsheet")));
        EXPECT_TRUE(clipboard.Content.Get(QStringLiteral("XML Spreadsheet"))->contains("G(1,1)"));
        Press(form, "AllExportButton");
        const std::optional<QByteArray> all = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
        ASSERT_TRUE(all.has_value());
        // Breaks stand between the pages: the three variants and the reference make four pages and
        // so three breaks, the same number as the results.
        EXPECT_EQ(all->count("\\page "), qsizetype(form.Results().size()));
    }

    // Back to the energy page: the previous results may be kept alone.
    Press(form, "BackButton");
    EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::EnergyPage);
    // Results exist now, so the box that the helper found hidden is offered.
    EXPECT_TRUE(Named<QCheckBox>(form, "OnlyPreExistingItems")->isVisible());
    // An investment over half a million Ft is now refused, and of the
    // variants kept only those shown before remain.
    Named<QLineEdit>(form, "PriceMax")->setText(QStringLiteral("0.6"));
    // PriceMax is given in millions of forints, so 0.6 means 600 000 Ft. The boiler alone at 500
    // 000 Ft passes, while the wall at 906 000 Ft and the two together at 1 406 000 Ft do not,
    // which leaves the one result checked below.
    Named<QCheckBox>(form, "OnlyPreExistingItems")->setChecked(true);
    Press(form, "NextButton");
    ASSERT_EQ(form.CurrentPage(), TEPBDOptimiserForm::ResultsPage);
    ASSERT_EQ(form.Results().size(), 1u);
    EXPECT_EQ(form.Results()[0].Code, QStringLiteral("G(1,1)"));

    // A limit that is not a number is refused with its message.
    Press(form, "BackButton");
    Named<QLineEdit>(form, "TimeMax")->setText(QStringLiteral("x"));
    // Cleared so that the single message counted below can only come from the refused limit.
    m_prompts.Messages.clear();
    Press(form, "NextButton");
    // A refused limit keeps the window on the energy page, so that the field can be put right.
    EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::EnergyPage);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
}

// The stop is pressed from inside the running search, through a timer that waits for the search to
// process events. The building is compared as saved bytes from before and after, because the
// search tries its variants on the building and has to put everything back even when it is broken
// off.
TEST_F(EPBDOptimiserFormTest, TheStopButtonEndsTheSearchAndTheBuildingStaysAsItWas)
{
    ASSERT_TRUE(m_sample.Ok());
    MyMemoryStream before;
    // Saved before the window is built, so that a change made by opening it or by going through
    // its pages would show as well.
    m_sample.House.Save(before, true);
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    form.show();
    ProposeWallAndBoiler(form);
    // The stop button pressed as soon as the window first lets events run.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *status = qobject_cast<TCalcStatusForm *>(w))
                if (auto *stop = status->findChild<QPushButton *>(QStringLiteral("Button1")))
                    stop->click();
    });
    // This runs the search, the timer's click on the stop button and the end of the search, all
    // before it returns.
    Press(form, "NextButton");
    // The first check after the base: only the base was kept, and it is
    // left out, so nothing is found and the energy page stays.
    EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::EnergyPage);
    EXPECT_TRUE(form.Results().empty());
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    // The last message is looked at, not the first, since others may have come before it.
    EXPECT_EQ(m_prompts.Messages.last().Text, Languages().GetLanguageText(QStringLiteral("IDS_NOVARIATION")));
    MyMemoryStream after;
    m_sample.House.Save(after, true);
    // Comparing the whole saved form covers the fields that Save writes, without naming them one
    // by one.
    EXPECT_EQ(after.Data(), before.Data());
}

// The order of calls matters here: the undo steps and the U values are recorded before the variant
// is applied, and the library after applying but before the undo, so that each comparison isolates
// what one action changed.
TEST_F(EPBDOptimiserFormTest, AnAppliedVariantChangesTheProjectAsOneUndoStep)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    form.show();
    ProposeWallAndBoiler(form);
    Press(form, "NextButton");
    ASSERT_EQ(form.CurrentPage(), TEPBDOptimiserForm::ResultsPage);
    Named<QComboBox>(form, "VariationsSort")->setCurrentIndex(TBuildingVariation::ByInvestment);
    // Row 1 of the list sorted by investment is the variant with the better wall alone, between
    // the boiler at 500 000 Ft and both at 1 406 000 Ft. The check after it makes sure that list
    // and results agree before the variant is applied.
    SelectRow(form, "BuildingVariations", 1);
    ASSERT_EQ(form.Results()[1].Code, QStringLiteral("P(5,1)"));
    const qsizetype steps = project.UndoList().size();
    // The rooms are loaded from the project at each call, so the function shows what is stored and
    // not what was read earlier. Boundary type 0 picks out the walls. The values come in the order
    // of the rooms, which lets two calls be compared as whole vectors.
    const auto wallUs = [&] {
        std::vector<float> us;
        m_sample.House.ForEachLoadedRoom(project, [&](Room &room) {
            for (const Boundary &b : room.Boundaries)
                if (b.Type.GetType() == 0)
                    us.push_back(b.U);
        });
        return us;
    };
    const std::vector<float> before = wallUs();
    // With no walls found, the loop over the U values further down would pass without checking
    // anything.
    ASSERT_FALSE(before.empty());
    // The answer has to be ready before the click, since applying asks its question while the
    // click is still being handled.
    m_prompts.Answer(IDYES);
    Press(form, "ApplyButton");
    // The library and rules the window built are kept in a step before the
    // variant's, which is the last one.
    ASSERT_GE(project.UndoList().size(), steps + 1);
    // One step is the variant's own. The second is there only if the library and the rules had to
    // be stored as well, so both counts are right.
    ASSERT_LE(project.UndoList().size(), steps + 2);
    // The undo list has its newest step at the front, so first() is the step that the next undo
    // takes back.
    EXPECT_TRUE(project.UndoList().first().Name.startsWith(Languages().GetLanguageText(QStringLiteral("IDS_OPTIMISERAPPLYSESSION"))))
        << project.UndoList().first().Name.toStdString();
    const qsizetype afterApply = project.UndoList().size();
    // The wall's boundaries carry the better wall; undone, the old one.
    for (float u : wallUs())
        EXPECT_FLOAT_EQ(u, 0.18f);
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(m_prompts.Messages.last().Flags & MB_ICONINFORMATION);
    bool found = false;
    // Read after applying and before the undo, as the state that the undo must leave alone.
    const QByteArray library = ReadRecordOf(project, found);
    ASSERT_TRUE(found);
    // A single call has to bring back all the walls. If the variant were stored in several steps,
    // some of the U values would still be 0.18 at the next check.
    EXPECT_TRUE(project.Undo());
    EXPECT_EQ(wallUs(), before);
    // One undo takes back the building and nothing else: the library stays.
    bool stillFound = false;
    EXPECT_EQ(ReadRecordOf(project, stillFound), library);
    EXPECT_TRUE(stillFound);
    EXPECT_EQ(project.UndoList().size(), afterApply - 1);
}

// Closed after applying a variant, the window adds no step: the first undo
// takes back the building, and the systems library built in the window stays.
TEST_F(EPBDOptimiserFormTest, AfterApplyingAndClosingOneUndoTakesBackTheBuildingOnly)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    // Loads the rooms anew at each call, so it shows the state of the project once the window is
    // gone.
    const auto wallUs = [&] {
        std::vector<float> us;
        m_sample.House.ForEachLoadedRoom(project, [&](Room &room) {
            for (const Boundary &b : room.Boundaries)
                if (b.Type.GetType() == 0)
                    us.push_back(b.U);
        });
        return us;
    };
    const std::vector<float> before = wallUs();
    ASSERT_FALSE(before.empty());
    {
        // The window lives in its own block, so it is closed and destroyed before the undo list is
        // looked at. What it stores on closing would show there as an extra step in front of the
        // variant's.
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        form.show();
        ProposeWallAndBoiler(form);
        Press(form, "NextButton");
        ASSERT_EQ(form.CurrentPage(), TEPBDOptimiserForm::ResultsPage);
        Named<QComboBox>(form, "VariationsSort")->setCurrentIndex(TBuildingVariation::ByInvestment);
        SelectRow(form, "BuildingVariations", 1);
        ASSERT_EQ(form.Results()[1].Code, QStringLiteral("P(5,1)"));
        m_prompts.Answer(IDYES);
        Press(form, "ApplyButton");
    }
    const QString applied = Languages().GetLanguageText(QStringLiteral("IDS_OPTIMISERAPPLYSESSION"));
    ASSERT_FALSE(project.UndoList().isEmpty());
    // If closing had added a step, that step would now be first and its name would not begin with
    // the applied variant's text.
    EXPECT_TRUE(project.UndoList().first().Name.startsWith(applied)) << project.UndoList().first().Name.toStdString();
    bool found = false;
    const QByteArray library = ReadRecordOf(project, found);
    ASSERT_TRUE(found);
    for (float u : wallUs())
        EXPECT_FLOAT_EQ(u, 0.18f);
    // An ASSERT, because without a successful undo the two comparisons after it would say nothing.
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(wallUs(), before);
    bool stillFound = false;
    EXPECT_EQ(ReadRecordOf(project, stillFound), library);
    EXPECT_TRUE(stillFound);
}

// Two windows are opened one after the other on the same project. The first is destroyed at the
// end of its block, which stores its rules and library; the second must read them back and be able
// to turn each rule into an alternative again.
TEST_F(EPBDOptimiserFormTest, ClosingStoresTheRulesAndTheLibraryThatTheNextWindowOffers)
{
    ASSERT_TRUE(m_sample.Ok());
    {
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        // Leaves one structure rule and one system rule behind, and one boiler in the library.
        ProposeWallAndBoiler(form);
    }
    TEPBDOptimiserForm again(nullptr, m_sample.House, Context());
    again.show();
    // The rules come back in the order in which they were made: the wall's at 10 000 Ft per m2,
    // then the boiler's at 500 000 Ft.
    ASSERT_EQ(again.StoredRules().size(), 2u);
    EXPECT_EQ(again.StoredRules()[0].Price, 10000);
    EXPECT_EQ(again.StoredRules()[1].Price, 500000);
    ASSERT_EQ(again.Library().size(), 1u);
    // The structures page offers the stored rule again; applied, it gives
    // the wall its alternative at the stored price.
    EXPECT_TRUE(Named<QPushButton>(again, "StoredRulesButton")->isVisible());
    // Starts at -1, so that a dialog that never opened can be told from one that opened with an
    // empty list.
    int lines = -1;
    {
        // While the runner lives, modal dialogs come to this function instead of waiting for a
        // user, and its return value is taken as the dialog's result. A dialog other than the
        // expected one is rejected, which leaves lines at -1.
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *rules = qobject_cast<TSelectStoredRulesForm *>(&dialog);
            if (!rules)
                return int(QDialog::Rejected);
            // The lines are counted as the dialog opens, before the button that takes them all is
            // used.
            lines = rules->RulesListBox()->count();
            rules->AllButtonClick();
            return int(QDialog::Accepted);
        });
        Press(again, "StoredRulesButton");
    }
    // Two rules are stored, but the structures page offers only the one for structures.
    EXPECT_EQ(lines, 1);
    ASSERT_EQ(again.StructureRows()[4].Variations.size(), 1u);
    EXPECT_EQ(again.StructureRows()[4].Variations[0].Structure.GetName(), BetterWall);
    // m_price still holds 500000 from the helper, which for 90.6 m2 would make 45 300 000 Ft. The
    // 906 000 Ft found here shows that the price came from the stored rule.
    EXPECT_NEAR(again.StructureRows()[4].Variations[0].Investment, 906000, 1);
    // The systems page the system rule: the library's boiler once more.
    Press(again, "NextButton");
    EXPECT_TRUE(Named<QPushButton>(again, "StoredRulesButton")->isVisible());
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            if (auto *rules = qobject_cast<TSelectStoredRulesForm *>(&dialog))
                rules->AllButtonClick();
            return int(QDialog::Accepted);
        });
        Press(again, "StoredRulesButton");
    }
    // The row had no alternative in this window until the rule was applied, so the count of 1 is
    // the rule's work.
    ASSERT_EQ(again.SystemRows()[0].GetVariationCount(), 1);
    EXPECT_EQ(again.SystemRows()[0].Prices[0], 500000);
}

// The drops are tested through the form's own methods, without mouse events: one method says
// whether a row would take what is selected, the other carries the drop out. Both work with the
// current selection in the catalogue or the library, so that has to be made first.
TEST_F(EPBDOptimiserFormTest, DropsGoOnlyWhereTheKindFits)
{
    ASSERT_TRUE(m_sample.Ok());
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    // The wall group must be current before PanelsList holds the two walls that the loop below
    // searches.
    groups->setCurrentItem(FindNode(groups->topLevelItem(0), QStringLiteral("Külső falak")));
    auto *panels = Named<QTreeWidget>(form, "PanelsList");
    for (int i = 0; i < panels->topLevelItemCount(); ++i)
        if (panels->topLevelItem(i)->text(0) == BetterWall)
            SelectRow(form, "PanelsList", i);
    // Rows by name: the window first, the wall last.
    EXPECT_FALSE(form.AcceptsStructureDrop(0));
    EXPECT_TRUE(form.AcceptsStructureDrop(4));
    // There are five rows, 0 to 4, so 5 lies just past the end and must be refused rather than
    // looked up.
    EXPECT_FALSE(form.AcceptsStructureDrop(5));
    m_price = QStringLiteral("1000");
    form.DropStructure(4);
    ASSERT_EQ(form.StructureRows()[4].Variations.size(), 1u);
    EXPECT_EQ(form.StructureRows()[4].Variations[0].Structure.GetName(), BetterWall);

    // The boiler into the library, then back onto the heating row; a
    // library system is refused where no system stands.
    SelectRow(form, "SystemsList", 0);
    form.CopyToLibrary();
    SelectRow(form, "SystemsDBList", 0);
    // The library's boiler fits the heating in row 0 but not row 1, although that row exists.
    EXPECT_TRUE(form.AcceptsSystemDrop(0));
    EXPECT_FALSE(form.AcceptsSystemDrop(1));
    form.DropSystem(0);
    EXPECT_EQ(form.SystemRows()[0].GetVariationCount(), 1);
}

TEST_F(EPBDOptimiserFormTest, PricesAndRatesAreShownAndReadBackAsStored)
{
    ASSERT_TRUE(m_sample.Ok());
    // Gas is priced per MJ: 36 Ft per kWh shows as 10.
    m_sample.Options.SetEnergySourcePrice(EnergySource::Gas, 36);
    {
        // The grid is filled when the window is built, so the price has to be in the options
        // before this.
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        auto *grid = Named<QTableWidget>(form, "PricesGrid");
        // The row is found by the start of its title, because the unit follows the name in the
        // same cell.
        int gas = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().startsWith(Languages().GetLanguageText(QStringLiteral("IDS_ENERGYSOURCETYPES+2"))))
                gas = r;
        ASSERT_GE(gas, 0);
        // One kWh is 3.6 MJ, so 36 Ft per kWh is 36 / 3.6 = 10 Ft per MJ.
        EXPECT_EQ(grid->item(gas, 1)->text(), QStringLiteral("10"));
        EXPECT_FALSE(grid->item(gas, 0)->text().contains(QStringLiteral("IDS_")));
        // The prices are in forints, as the program's other prices.
        EXPECT_TRUE(grid->item(gas, 0)->text().endsWith(QStringLiteral("[Ft/MJ]"))) << grid->item(gas, 0)->text().toStdString();
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString title = grid->item(r, 0)->text();
            EXPECT_TRUE(title.endsWith(QStringLiteral("[Ft/kWh]")) || title.endsWith(QStringLiteral("[Ft/MJ]")))
                << title.toStdString();
        }
        grid->item(gas, 1)->setText(QStringLiteral("12.5"));
        EXPECT_TRUE(form.ApplyPricesGrid());
        // The way back multiplies: 12.5 Ft per MJ x 3.6 = 45 Ft per kWh. The options keep the
        // price per kWh, whatever unit the row shows.
        EXPECT_FLOAT_EQ(m_sample.Options.EnergySourcePrice(EnergySource::Gas), 45);
        // A cell that is not a number stops the walk.
        grid->item(gas, 1)->setText(QStringLiteral("x"));
        EXPECT_FALSE(form.ApplyPricesGrid());

        // Changing a cell updates the program's settings at once, with no separate call as for the
        // prices.
        auto *rates = Named<QTableWidget>(form, "DiscountRates");
        EXPECT_EQ(rates->item(0, 0)->text(), Languages().GetLanguageText(QStringLiteral("IDS_DISCOUNTRATETABLEROW0")));
        rates->item(1, 1)->setText(QStringLiteral("3"));
        rates->item(1, 4)->setText(QStringLiteral("5"));
        // Column c of the table belongs to Rates[c - 1], and an empty cell takes over the rate
        // before it. With 3 in column 1 and 5 in column 4, Rates[0] to Rates[2] are 3, and from
        // Rates[3] up to Rates[19] they are 5.
        EXPECT_EQ(ProgramOptimiserSettings().Rates[2], 3);
        EXPECT_EQ(ProgramOptimiserSettings().Rates[3], 5);
        EXPECT_EQ(ProgramOptimiserSettings().Rates[19], 5);
    }
    // The next window shows the cells as they were left.
    TEPBDOptimiserForm again(nullptr, m_sample.House, Context());
    // The cells left blank must be blank again, although the rates behind them are filled in. The
    // settings therefore have to keep which cells were typed and not just the twenty resulting
    // rates.
    auto *rates = Named<QTableWidget>(again, "DiscountRates");
    EXPECT_EQ(rates->item(1, 1)->text(), QStringLiteral("3"));
    EXPECT_TRUE(rates->item(1, 2)->text().isEmpty());
    EXPECT_EQ(rates->item(1, 4)->text(), QStringLiteral("5"));
    EXPECT_TRUE(rates->item(1, 20)->text().isEmpty());
}

// Covers deleting a group and deleting a structure. The root is refused with a message alone; a
// structure is asked about first, and the answer decides whether the record leaves the project.
TEST_F(EPBDOptimiserFormTest, TheCatalogueDeletesAStructureAfterAskingAndKeepsItsRoot)
{
    ASSERT_TRUE(m_sample.Ok());
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    auto *deleteItem = form.findChild<QAction *>(QStringLiteral("DeleteItemAction"));
    ASSERT_NE(deleteItem, nullptr);
    // No structure is selected yet, so there is nothing for the action to delete.
    EXPECT_FALSE(deleteItem->isEnabled());
    // The root cannot go.
    groups->setCurrentItem(groups->topLevelItem(0));
    form.DeleteGroup();
    // The single message is the refusal itself: no question comes before it.
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Languages().GetLanguageText(QStringLiteral("IDS_ROOTCANNOTDELETE")));

    groups->setCurrentItem(FindNode(groups->topLevelItem(0), QStringLiteral("Külső falak")));
    ASSERT_EQ(Rows(form, "PanelsList"), 2);
    auto *panels = Named<QTreeWidget>(form, "PanelsList");
    for (int i = 0; i < panels->topLevelItemCount(); ++i)
        if (panels->topLevelItem(i)->text(0) == BetterWall)
            SelectRow(form, "PanelsList", i);
    EXPECT_TRUE(deleteItem->isEnabled());
    // No: nothing goes; yes: the structure leaves the project.
    m_prompts.Answer(IDNO);
    // The first press gets the No, and both walls stay in the list.
    deleteItem->trigger();
    EXPECT_EQ(Rows(form, "PanelsList"), 2);
    m_prompts.Answer(IDYES);
    deleteItem->trigger();
    EXPECT_EQ(Rows(form, "PanelsList"), 1);
    QList<Reference> left;
    // The list covers the structures of the whole project, so the wall would also be found if it
    // had only been moved to another group.
    m_sample.Project().ListItems(ItemCode::Panel, left);
    for (const Reference &r : left)
        EXPECT_NE(r.Name, BetterWall);
    // The question names the structure, so the user sees what is about to go.
    EXPECT_TRUE(m_prompts.Messages.last().Text.contains(BetterWall));
}

// The same wall check is run on two projects: the open one, whose values and undo list must not
// change, and the file written for the variant, which must hold the better wall.
TEST_F(EPBDOptimiserFormTest, AVariantSavedAsANewProjectLeavesTheOpenOneAsItWas)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    form.show();
    ProposeWallAndBoiler(form);
    Press(form, "NextButton");
    ASSERT_EQ(form.CurrentPage(), TEPBDOptimiserForm::ResultsPage);
    Named<QComboBox>(form, "VariationsSort")->setCurrentIndex(TBuildingVariation::ByInvestment);
    // SaveVariationAsProject takes an index into the sorted results, so this makes sure that index
    // 1 is the variant with the better wall.
    ASSERT_EQ(form.Results()[1].Code, QStringLiteral("P(5,1)"));
    const qsizetype steps = project.UndoList().size();
    QTemporaryDir target;
    const QString file = target.filePath(QStringLiteral("Variáció.kxp"));
    // The file goes into a temporary folder that is removed when target goes out of scope.
    ASSERT_TRUE(form.SaveVariationAsProject(1, file));
    EXPECT_EQ(project.UndoList().size(), steps);
    // The project is a parameter here, so the rooms of the one building can be read from either
    // project.
    const auto wallUs = [&](TDataModuleForm &p) {
        std::vector<float> us;
        m_sample.House.ForEachLoadedRoom(p, [&](Room &room) {
            for (const Boundary &b : room.Boundaries)
                if (b.Type.GetType() == 0)
                    us.push_back(b.U);
        });
        return us;
    };
    for (float u : wallUs(project))
        EXPECT_NEAR(u, 0.262, 1e-3); // 0.238 with its thermal-bridge correction of 10 %
    // Declared after target, so the project is closed before its folder is removed.
    TDataModuleForm saved(target.path() + QLatin1Char('/'), QStringLiteral("Variáció.kxp"), false,
                          ContainerKind::Project);
    const std::vector<float> us = wallUs(saved);
    // Without any wall in the saved file the loop after it would pass without checking a value.
    ASSERT_FALSE(us.empty());
    for (float u : us)
        EXPECT_FLOAT_EQ(u, 0.18f);
}

// The envelope rows' U column rounds every row alike, to its three
// decimals: the floor on the ground, whose U is worked out from its length
// (0.21793... in the sample), as the structures whose U is a catalogue
// figure.
TEST_F(EPBDOptimiserFormTest, EveryEnvelopeRowsUIsRoundedAsItsColumnSays)
{
    ASSERT_TRUE(m_sample.Ok());
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *list = Named<TListViewWithHeader>(form, "BoundariesList");
    // The column is found by its ID, and -1 means it is not in the list.
    int uColumn = -1;
    for (int c = 0; c < list->columnCount(); ++c)
        if (const TListHeaderFormatCol *col = list->Header()->ColumnOfSection(c); col && col->ID == 2)
            uColumn = c;
    ASSERT_GE(uColumn, 0);
    const std::vector<OptimiserPanelItem> &rows = form.StructureRows();
    // Rows and results are matched by index below, which is only right while both have the same
    // length and order.
    ASSERT_EQ(list->topLevelItemCount(), int(rows.size()));
    // Counts the rows where rounding can be seen. For 0.21793, u * 1000 is 217.93, which lies 0.07
    // from 218 and counts; 0.18 gives 180 and does not. Were there no such row, equal texts would
    // prove nothing about rounding, so at least one is asked for at the end.
    int computed = 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        SCOPED_TRACE(rows[size_t(r)].Name.toStdString());
        const QString text = list->topLevelItem(r)->text(uColumn);
        // A dash stands in a row that has no U to show, so there is no number to compare.
        if (text == QStringLiteral("-"))
            continue;
        const float u = rows[size_t(r)].UArea;
        EXPECT_EQ(text, DisplayFixed(u, 3));
        // A U with more digits than the column shows.
        if (std::fabs(u * 1000 - std::round(u * 1000)) > 0.01f)
            ++computed;
    }
    EXPECT_GE(computed, 1);
}

// The catalogue's U, from which the alternatives are chosen, and the
// alternatives' efficiency round every row alike, to the three decimals of
// their columns.
TEST_F(EPBDOptimiserFormTest, TheCataloguesUAndTheAlternativesEfficiencyRoundAsTheirColumnsSay)
{
    ASSERT_TRUE(m_sample.Ok());
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    ProposeWallAndBoiler(form);
    // Gives the position of the column with this ID, or -1 when the list has none.
    const auto columnOf = [](TListViewWithHeader *list, qint16 id) {
        for (int c = 0; c < list->columnCount(); ++c)
            if (const TListHeaderFormatCol *col = list->Header()->ColumnOfSection(c); col && col->ID == id)
                return c;
        return -1;
    };
    // Takes a decimal point or a comma, but asks for exactly three digits after it: 0.180 fits,
    // 0.18 does not.
    const QRegularExpression threeDecimals(QStringLiteral("^\\d+[.,]\\d{3}$"));

    auto *catalogue = Named<TListViewWithHeader>(form, "PanelsList");
    const int u = columnOf(catalogue, 4);
    ASSERT_GE(u, 0);
    ASSERT_EQ(catalogue->topLevelItemCount(), 2);
    for (int r = 0; r < catalogue->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = catalogue->topLevelItem(r);
        SCOPED_TRACE(row->text(0).toStdString());
        EXPECT_TRUE(threeDecimals.match(row->text(u)).hasMatch()) << row->text(u).toStdString();
        if (row->text(0) == BetterWall) {
            EXPECT_EQ(row->text(u), DisplayFixed(0.18, 3)) << "the U of 0.18 keeps its column's three decimals";
        }
    }

    auto *alternatives = Named<TListViewWithHeader>(form, "PanelVariations");
    // PanelVariations shows the alternatives of the selected boundary, so the wall is selected
    // again before the list is read.
    SelectRow(form, "BoundariesList", 4);
    ASSERT_EQ(alternatives->topLevelItemCount(), 1);
    const int efficiency = columnOf(alternatives, 7);
    ASSERT_GE(efficiency, 0);
    const float value = form.StructureRows()[4].Variations[0].Efficiency;
    // A zero would be shown alike by many ways of formatting, so the comparison below needs a real
    // figure.
    ASSERT_NE(value, 0.0f);
    EXPECT_EQ(alternatives->topLevelItem(0)->text(efficiency), DisplayFixed(value, 3));
}

// Gathers the texts a user can read from each kind of control and looks for keys that were never
// replaced. Controls on hidden pages are included, since findChildren does not ask whether a
// control is visible.
TEST_F(EPBDOptimiserFormTest, NoKeyShowsInEitherLanguage)
{
    ASSERT_TRUE(m_sample.Ok());
    // Hungarian comes first, as the fixture has already chosen it; the switch to English then
    // holds for the rest of the test.
    for (bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(SelectEnglishUserInterface());
        }
        // Built anew in each round, after the language is chosen, so that its texts come from that
        // language.
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        QStringList texts{form.windowTitle()};
        for (QLabel *l : form.findChildren<QLabel *>())
            texts << l->text();
        // QAbstractButton is the common base, so push buttons, check boxes and radio buttons are
        // all covered by one search.
        for (QAbstractButton *b : form.findChildren<QAbstractButton *>())
            texts << b->text();
        for (QGroupBox *g : form.findChildren<QGroupBox *>())
            texts << g->title();
        for (QAction *a : form.findChildren<QAction *>())
            texts << a->text();
        for (QComboBox *c : form.findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        for (QListWidget *l : form.findChildren<QListWidget *>())
            for (int i = 0; i < l->count(); ++i)
                texts << l->item(i)->text();
        for (QTableWidget *t : form.findChildren<QTableWidget *>())
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->item(r, 0))
                    texts << t->item(r, 0)->text();
        // The language is printed in front of the text, so a failure shows in which round the key
        // was left.
        for (const QString &t : texts)
            EXPECT_FALSE(t.contains(QStringLiteral("IDS_"))) << english << ": " << t.toStdString();
        if (english) {
            // Two known English texts show that the switch took effect; a window still in
            // Hungarian would pass the search for keys.
            EXPECT_EQ(Named<QPushButton>(form, "NextButton")->text(), QStringLiteral("Next"));
            EXPECT_EQ(Named<QComboBox>(form, "VariationsSort")->itemText(4), QStringLiteral("Payback time"));
        }
    }
}

// The input file is made from a real element of the sample, so it has the full structure that the
// import reads. The first import must store it in a group that is created on the way; the second
// meets the same name and must leave it when the answer is No.
TEST_F(EPBDOptimiserFormTest, StructuresComeFromAnXmlFileIntoTheirGroupsAndOverwriteOnlyWhenAsked)
{
    ASSERT_TRUE(m_sample.Ok());
    // The sample's first structure under another name and path, beside an
    // element of another kind that is passed over.
    QFile sample(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(sample.readAll());
    // The space at the end of the searched text keeps the search from stopping at a longer element
    // name that begins the same way.
    const qsizetype from = text.indexOf(QStringLiteral("<Kalvend32Panel "));
    // 17 is the length of the closing tag, so the cut includes it and the element stays well
    // formed.
    const qsizetype to = text.indexOf(QStringLiteral("</Kalvend32Panel>"), from) + 17;
    QString element = text.mid(from, to - from);
    // The replaced text must match the sample letter for letter. If it did not, the element would
    // keep its old name and the check for the imported wall would fail.
    element.replace(QStringLiteral("<ItemName>Vázkerámia 30 + 10 cm EPS</ItemName>"),
                    QStringLiteral("<ItemName>Importált fal</ItemName>"));
    element.replace(QStringLiteral("<ItemPath>Családi ház\\Külső falak</ItemPath>"),
                    QStringLiteral("<ItemPath>Import\\Falak</ItemPath>"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("panels.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Structures><Other/>") + element +
               QStringLiteral("</Structures>"))
                  .toUtf8());
    // Closing writes out what is still buffered; the import opens the file by its name and would
    // otherwise find it incomplete.
    out.close();

    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    // The return value counts the structures stored: 1 of the two elements, as the other is of a
    // kind that is not imported.
    EXPECT_EQ(form.ImportStructuresXml(file), 1);
    TDataModuleForm &project = m_sample.Project();
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Import\\Falak"), QLatin1Char('\\'));
    // The line before this creates the group if it is missing, so it proves nothing by itself.
    // Finding the structure inside the group is the proof.
    ASSERT_TRUE(project.FindItem(ItemCode::Panel, group, QStringLiteral("Importált fal")));
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    EXPECT_NE(FindNode(groups->topLevelItem(0), QStringLiteral("Falak")), nullptr);
    // Again: the name is there; No keeps it, nothing is stored.
    m_prompts.Answer(IDNO);
    EXPECT_EQ(form.ImportStructuresXml(file), 0);
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(m_prompts.Messages.last().Text.contains(QStringLiteral("Importált fal")));
}

// Setting an item's text from code raises the same change signal as editing it in place, so each
// setText here goes through the form's rename. The form then either stores the name or writes the
// old one back into the item.
TEST_F(EPBDOptimiserFormTest, RenamesInPlaceTakeAFreeNameAndGiveBackATakenOne)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    QTreeWidgetItem *walls = FindNode(groups->topLevelItem(0), QStringLiteral("Külső falak"));
    ASSERT_NE(walls, nullptr);
    groups->setCurrentItem(walls);
    // Filling a list sets texts too, and must not be taken for a rename by the user.
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << "filling the lists renames nothing";
    auto *panels = Named<QTreeWidget>(form, "PanelsList");
    QTreeWidgetItem *better = nullptr;
    for (int i = 0; i < panels->topLevelItemCount(); ++i)
        if (panels->topLevelItem(i)->text(0) == BetterWall)
            better = panels->topLevelItem(i);
    ASSERT_NE(better, nullptr);
    // Taken: the sample's wall of the same group.
    better->setText(0, QStringLiteral("Vázkerámia 30 + 10 cm EPS"));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Languages().GetLanguageText(QStringLiteral("IDS_ITEMNAMEEXIST")));
    // After the refusal the item shows its old name again, so the list and the project still
    // agree.
    EXPECT_EQ(better->text(0), BetterWall);
    // Trailing blanks alone change nothing and say nothing.
    better->setText(0, BetterWall + QStringLiteral("  "));
    // Still the one message from the taken name.
    EXPECT_EQ(m_prompts.Messages.size(), 1);
    // A free name is taken.
    better->setText(0, QStringLiteral("Fal 20 cm EPS  "));
    QList<Reference> panelsLeft;
    project.ListItems(ItemCode::Panel, panelsLeft);
    bool found = false;
    // The name was typed with two blanks at its end and must be stored without them.
    for (const Reference &r : panelsLeft)
        found = found || r.Name == QStringLiteral("Fal 20 cm EPS");
    EXPECT_TRUE(found);

    // The root keeps its name; a group takes a free one.
    groups->topLevelItem(0)->setText(0, QStringLiteral("Gyökér"));
    EXPECT_EQ(m_prompts.Messages.last().Text, Languages().GetLanguageText(QStringLiteral("IDS_ROOTNAMECANNOTCHANGE")));
    // The root's text is put back after the message, as with a taken name.
    EXPECT_EQ(groups->topLevelItem(0)->text(0), Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+2")));
    walls->setText(0, QStringLiteral("Falak"));
    EXPECT_EQ(walls->text(0), QStringLiteral("Falak"));
    // The item carries the ID of its group in its user data. Reading the name by that ID shows
    // that the project was changed and not just the tree.
    EXPECT_EQ(project.NameOfID(ItemCode::PanelGroup, walls->data(0, Qt::UserRole).toInt()), QStringLiteral("Falak"));
}

// First the tests for which a drop is allowed, then two real moves. Each move is checked both in
// the tree and in the project, which have to stay in step.
TEST_F(EPBDOptimiserFormTest, StructuresAndGroupsMoveInTheCatalogueButNeverUnderThemselves)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    QTreeWidgetItem *root = groups->topLevelItem(0);
    QTreeWidgetItem *walls = FindNode(root, QStringLiteral("Külső falak"));
    QTreeWidgetItem *floors = FindNode(root, QStringLiteral("Padlók"));
    ASSERT_TRUE(walls && floors);
    QTreeWidgetItem *house = walls->parent();
    // A group not onto itself nor under its own descendants; the root never.
    EXPECT_FALSE(form.AcceptsGroupDrop(walls, walls));
    // The house is the parent of the walls' group, so this drop would hang a group below its own
    // child and cut the branch off from the root.
    EXPECT_FALSE(form.AcceptsGroupDrop(house, walls));
    EXPECT_FALSE(form.AcceptsGroupDrop(root, walls));
    EXPECT_TRUE(form.AcceptsGroupDrop(walls, floors));

    // The better wall into the floors' group.
    groups->setCurrentItem(walls);
    auto *panels = Named<QTreeWidget>(form, "PanelsList");
    for (int i = 0; i < panels->topLevelItemCount(); ++i)
        if (panels->topLevelItem(i)->text(0) == BetterWall)
            SelectRow(form, "PanelsList", i);
    // Moves what is selected in PanelsList, so the wall had to be chosen above.
    ASSERT_TRUE(form.MoveStructureToGroup(floors));
    // The list still shows the walls' group, which now holds the sample's wall alone.
    EXPECT_EQ(Rows(form, "PanelsList"), 1);
    EXPECT_TRUE(project.FindItem(ItemCode::Panel, floors->data(0, Qt::UserRole).toInt(), BetterWall));

    // The walls' group under the floors' group, with its structure.
    ASSERT_TRUE(form.MoveGroup(walls, floors));
    // The item itself is moved in the tree, not replaced, so the pointer held here stays usable
    // after the move.
    EXPECT_EQ(walls->parent(), floors);
    const qint32 wallGroup = walls->data(0, Qt::UserRole).toInt();
    // The structure belongs to its group by the group's ID, so it goes along without being stored
    // again.
    EXPECT_TRUE(project.FindItem(ItemCode::Panel, wallGroup, QStringLiteral("Vázkerámia 30 + 10 cm EPS")));
    const QString path = project.GetGroupPath(ItemCode::PanelGroup, wallGroup, QStringLiteral("\\"), false);
    // The path ends with its separator.
    EXPECT_EQ(path, QStringLiteral("Családi ház\\Padlók\\Külső falak\\")) << path.toStdString();
}

namespace {

// The structure as the catalogue's copy puts it on the clipboard.
void PutStructureOnClipboard(Panel &panel)
{
    TClipboardStream writer;
    // The structure is first written into the stream; Flush then puts it on the clipboard under
    // the registered format. The caller must have a clipboard sink in place, so that it goes to
    // memory.
    ASSERT_TRUE(panel.CopyToClipboard(writer, nullptr));
    writer.Flush(RegisterClipboardFormat(StringResource(484)));
}

bool StoredIn(TDataModuleForm &project, qint32 group, const QString &name)
{
    // A successful search also makes the record the current one, so a caller can load it with
    // LoadFromRecord right after this.
    return project.FindItem(ItemCode::Panel, group, name);
}

} // namespace

// Goes through the three outcomes of a paste in turn: a taken name refused with No, a taken name
// replaced by one typed in the dialog, and a free name stored without a question. The list grows
// from 2 to 3 and then to 4 rows.
TEST_F(EPBDOptimiserFormTest, APastedStructureGoesIntoTheCurrentGroupUnderAFreeName)
{
    ASSERT_TRUE(m_sample.Ok());
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    TDataModuleForm &project = m_sample.Project();
    Panel wall = m_sample.LoadPanel(QStringLiteral("Vázkerámia 30 + 10 cm EPS"));
    const qint32 group = wall.GetGroup();
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *paste = form.findChild<QAction *>(QStringLiteral("EditPaste"));
    ASSERT_NE(paste, nullptr);
    PutStructureOnClipboard(wall);
    // Works out anew which actions are enabled. Paste needs both a structure on the clipboard and
    // a current group, and only the first is there.
    form.UpdateCatalogueActions();
    EXPECT_FALSE(paste->isEnabled()) << "no group chosen yet";
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    groups->setCurrentItem(FindNode(groups->topLevelItem(0), QStringLiteral("Külső falak")));
    EXPECT_TRUE(paste->isEnabled());
    ASSERT_EQ(Rows(form, "PanelsList"), 2);

    // Taken: No stores nothing.
    m_prompts.Answer(IDNO);
    paste->trigger();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Languages().GetLanguageText(QStringLiteral("IDS_PASTEITEMNAMEEXIST")));
    // The No leaves the two walls as they were.
    EXPECT_EQ(Rows(form, "PanelsList"), 2);
    // Yes: the name given in the dialog.
    m_prompts.Answer(IDYES);
    {
        ScopedModalRunner runner([](QDialog &dialog) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("Name"));
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
            if (!name || !ok)
                return int(QDialog::Rejected);
            // The name is typed and the dialog's own OK is pressed, so its handling of the button
            // runs as it would for a user. Its result is then handed back to the form.
            name->setText(QStringLiteral("Beillesztett fal"));
            ok->click();
            return dialog.result();
        });
        paste->trigger();
    }
    EXPECT_EQ(Rows(form, "PanelsList"), 3);
    ASSERT_TRUE(StoredIn(project, group, QStringLiteral("Beillesztett fal")));
    Panel pasted;
    // Reads the record that the check before it has just made current, so no other search may come
    // between them.
    ASSERT_TRUE(pasted.LoadFromRecord(project));
    EXPECT_FLOAT_EQ(pasted.k, wall.k);

    // A free name is stored as it came.
    wall.SetNameAndID(QStringLiteral("Másik fal"), NoID);
    // The wall now has a name that is free in the group, and no ID of its own.
    PutStructureOnClipboard(wall);
    const qsizetype asked = m_prompts.Messages.size();
    paste->trigger();
    // No message was added, so the free name was taken without asking.
    EXPECT_EQ(m_prompts.Messages.size(), asked);
    EXPECT_EQ(Rows(form, "PanelsList"), 4);
    EXPECT_TRUE(StoredIn(project, group, QStringLiteral("Másik fal")));
}

// Presses are sent straight to the views, and after each one the test reads whether dragging is
// enabled. The first press after opening, or after a rename, turns it off, and the next one turns
// it on again.
TEST_F(EPBDOptimiserFormTest, TheFirstPressAfterOpeningOrARenameStartsNoDrag)
{
    ASSERT_TRUE(m_sample.Ok());
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    auto *panels = Named<QTreeWidget>(form, "PanelsList");
    form.show();
    // Sends a press and a release to the viewport, which is where a tree view receives its mouse
    // events. On release the set of buttons still held is empty, as it is for a real click.
    const auto click = [](QTreeWidget *view, Qt::MouseButton button) {
        const QPointF at(5, 5);
        QMouseEvent down(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &up);
    };
    const auto press = [&](QTreeWidget *view) { click(view, Qt::LeftButton); };
    press(groups);
    EXPECT_FALSE(groups->dragEnabled());
    EXPECT_FALSE(panels->dragEnabled());
    press(panels);
    // Both trees are released by one press on either of them, so they share one guard.
    EXPECT_TRUE(panels->dragEnabled());
    EXPECT_TRUE(groups->dragEnabled());
    // A rename that changed the text: the next press arms the guard again.
    QTreeWidgetItem *walls = FindNode(groups->topLevelItem(0), QStringLiteral("Külső falak"));
    ASSERT_NE(walls, nullptr);
    walls->setText(0, QStringLiteral("Falak"));
    press(groups);
    EXPECT_FALSE(groups->dragEnabled());
    press(groups);
    EXPECT_TRUE(groups->dragEnabled());
    // The right button never arms it.
    walls->setText(0, QStringLiteral("Falak 2"));
    click(groups, Qt::RightButton);
    // The right click before this did not use the guard up: the first left press after the rename
    // still finds dragging turned off.
    press(groups);
    EXPECT_FALSE(groups->dragEnabled());
}

// The clipboard is filled by hand in the layout that the import reads, with one new structure and
// one whose name is taken. Both are ticked in the chooser, so it is the import that has to leave
// the stored wall alone.
TEST_F(EPBDOptimiserFormTest, AClipboardExportIsImportedIntoItsGroupsWithoutReplacingAStoredOne)
{
    ASSERT_TRUE(m_sample.Ok());
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    TDataModuleForm &project = m_sample.Project();
    TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
    auto *import = form.findChild<QAction *>(QStringLiteral("Import"));
    ASSERT_NE(import, nullptr);
    // Nothing is on the clipboard yet.
    EXPECT_FALSE(import->isEnabled());
    // Two structures as the catalogue's export writes them: a new one in a
    // new group and one of a name the project holds in that group already.
    Panel wall = m_sample.LoadPanel(QStringLiteral("Vázkerámia 30 + 10 cm EPS"));
    {
        TClipboardStream writer(true);
        // Writes one entry: the path and the name first, then the structure inside its own block.
        // The reader takes them in this order, so the calls must not be swapped.
        const auto add = [&](const QString &path, const QString &name, float u) {
            // Works on a copy, so wall keeps its own ID for the comparison at the end.
            Panel p = wall;
            p.SetNameAndID(name, NoID);
            p.k = u;
            writer.Native.WriteString(path);
            writer.Native.WriteString(name);
            writer.BeginBlock(false);
            writer.GroupPath = path;
            ASSERT_TRUE(p.CopyToClipboard(writer, nullptr));
            writer.EndBlock(false);
        };
        add(QStringLiteral("Importált"), QStringLiteral("Import fal"), 0.2f);
        // The wall's own group path, as the export names it (without the root).
        auto *tree = Named<QTreeWidget>(form, "PanelGroups");
        QTreeWidgetItem *wallsNode = FindNode(tree->topLevelItem(0), QStringLiteral("Külső falak"));
        ASSERT_NE(wallsNode, nullptr);
        // GroupPath gives the groups above the node but not the node itself, so its own name is
        // added. The line break goes in only when there is something before it: here Családi ház,
        // a line break, Külső falak.
        QString wallsPath = THierarchy::GroupPath(wallsNode, QLatin1Char('\n'));
        wallsPath += (wallsPath.isEmpty() ? QString() : QStringLiteral("\n")) + wallsNode->text(0);
        // The same group and name as the stored wall but another U, 0.1.
        add(wallsPath, QStringLiteral("Vázkerámia 30 + 10 cm EPS"), 0.1f);
        writer.WriteBlockTerminator(false);
        writer.WriteBlockTerminator(true);
        writer.Flush(RegisterClipboardFormat(StringResource(485)));
    }
    // The clipboard was filled after the window was built, so the actions have to be worked out
    // again.
    form.UpdateCatalogueActions();
    EXPECT_TRUE(import->isEnabled());
    int chooserItems = 0;
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *chooser = qobject_cast<TExportForm *>(&dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            // Counts the nodes without children, which are the structures; the groups above them
            // are not counted.
            for (QTreeWidgetItemIterator it(chooser->ItemView); *it; ++it)
                chooserItems += (*it)->childCount() == 0 ? 1 : 0;
            THierarchy::SetAllStates(chooser->ItemView, THierarchy::Checked);
            return int(IDOK);
        });
        import->trigger();
    }
    EXPECT_EQ(chooserItems, 2);
    const qint32 imported = project.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Importált"), QLatin1Char('\n'));
    ASSERT_TRUE(StoredIn(project, imported, QStringLiteral("Import fal")));
    Panel loaded;
    ASSERT_TRUE(loaded.LoadFromRecord(project));
    // The stored wall of the same name stays the only one, as it was.
    QList<Reference> panels;
    project.ListItems(ItemCode::Panel, panels);
    int walls = 0;
    for (const Reference &r : panels)
        walls += r.Name == QStringLiteral("Vázkerámia 30 + 10 cm EPS") ? 1 : 0;
    // Counted over all groups, so a second copy stored elsewhere would be noticed too.
    EXPECT_EQ(walls, 1);
    // The same ID shows that the record was not deleted and made again under its old name.
    EXPECT_EQ(m_sample.LoadPanel(QStringLiteral("Vázkerámia 30 + 10 cm EPS")).GetID(), wall.GetID());
    // The tree shows the new group.
    auto *groups = Named<QTreeWidget>(form, "PanelGroups");
    EXPECT_NE(FindNode(groups->topLevelItem(0), QStringLiteral("Importált")), nullptr);
}

namespace {

QSplitter *SplitterOf(QWidget &form, const char *name)
{
    return Named<QSplitter>(form, name);
}

// The splitters of the pages, each with the page it stands on.
struct PageSplitter {
    // The object name of the splitter, by which it is found in the window.
    const char *Name;
    int Page;
};
// The pages must stand in rising order, because GoToPage moves forward only.
const PageSplitter PageSplitters[] = {{"PanelsSplitter", TEPBDOptimiserForm::StructuresPage},
                                      {"Panel2", TEPBDOptimiserForm::StructuresPage},
                                      {"SystemsSplitter", TEPBDOptimiserForm::SystemsPage},
                                      {"Panel12", TEPBDOptimiserForm::SystemsPage}};

// Shows the page through the window's own buttons.
void GoToPage(TEPBDOptimiserForm &form, int page)
{
    // Goes through Next alone, so a page already passed is not reached again. The search is not
    // started, as the last page in the table comes before the energy page.
    while (form.CurrentPage() < page)
        Press(form, "NextButton");
    // Lets the pending layout of the page run, so that its splitters have their real sizes before
    // these are read or set.
    QApplication::processEvents();
}

void WriteSplit(const char *name, qint32 value)
{
    // Writes the position where the windows look for it, so a test can offer a stored state that
    // no dragging would leave.
    TRegistry registry;
    ASSERT_TRUE(OpenProductRegistryKey(registry));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("SplitPositions"), true));
    registry.WriteInteger(QString::fromLatin1(name), value);
}

} // namespace

// The panes of the pages come back as they were left, and a stored state
// that would squeeze or collapse one leaves every pane at least a quarter of
// its splitter, on the page first shown as on the pages shown later.
TEST_F(EPBDOptimiserFormTest, ThePanesComeBackAsLeftAndNeverCollapse)
{
    ASSERT_TRUE(m_sample.Ok());
    // Each pair adds up to the room its splitter has in a window of 1000 x 640: 956 for two of
    // them and 520 for the other two. QSplitter spreads sizes with another sum in proportion, so a
    // change to the window's size means new numbers here.
    const std::map<std::string, QList<int>> left = {{"PanelsSplitter", {600, 356}},
                                                    {"Panel2", {150, 370}},
                                                    {"SystemsSplitter", {380, 576}},
                                                    {"Panel12", {330, 190}}};
    {
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        form.resize(1000, 640);
        form.show();
        for (const PageSplitter &s : PageSplitters) {
            GoToPage(form, s.Page);
            QSplitter *splitter = SplitterOf(form, s.Name);
            ASSERT_NE(splitter, nullptr);
            // Set only after the page is shown, since the splitter gets its real room with the
            // page's layout.
            splitter->setSizes(left.at(s.Name));
            ASSERT_EQ(splitter->sizes(), left.at(s.Name)) << s.Name;
        }
    }
    {
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        form.resize(1000, 640);
        form.show();
        for (const PageSplitter &s : PageSplitters) {
            GoToPage(form, s.Page);
            // The first window stored its sizes when its block ended; these are the sizes that the
            // second one restored from them.
            const QList<int> sizes = SplitterOf(form, s.Name)->sizes();
            ASSERT_EQ(sizes.size(), 2) << s.Name;
            // Two pixels are allowed for rounding between the stored position and the sizes.
            EXPECT_NEAR(sizes[0], left.at(s.Name)[0], 2) << s.Name;
            EXPECT_NEAR(sizes[1], left.at(s.Name)[1], 2) << s.Name;
        }
    }

    // Stored sizes that leave nothing, or a sliver, of the other pane.
    for (const auto &[name, value] : {std::pair{"OptimiserPanel2", 5000}, std::pair{"OptimiserPanel4", 10},
                                      std::pair{"OptimiserPanel6", 5000}, std::pair{"OptimiserPanel12", 5000},
                                      std::pair{"OptimiserPanel14", 120}, std::pair{"OptimiserPanel16", 5000}})
        WriteSplit(name, value);
    // The second round opens the window with what the first one stored on closing, so the
    // corrected sizes must survive being saved and read back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "squeezing sizes stored" : "opened again");
        TEPBDOptimiserForm form(nullptr, m_sample.House, Context());
        form.resize(1000, 640);
        form.show();
        for (const PageSplitter &s : PageSplitters) {
            GoToPage(form, s.Page);
            QSplitter *splitter = SplitterOf(form, s.Name);
            const QList<int> sizes = splitter->sizes();
            // The length runs along the direction of the splitter and leaves out the handle, so it
            // is the room that the two panes share.
            const int length = (splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height()) -
                               splitter->handleWidth();
            ASSERT_EQ(sizes.size(), 2) << s.Name;
            // The 1 taken off allows for rounding down: with 956 to share, a quarter is 239 and a
            // pane of 238 still passes.
            for (int pane = 0; pane < 2; ++pane)
                EXPECT_GE(sizes[pane], length / 4 - 1) << s.Name << " pane " << pane;
            // With this off, a pane cannot be dragged shut by hand either.
            EXPECT_FALSE(splitter->childrenCollapsible()) << s.Name;
        }
    }
}
