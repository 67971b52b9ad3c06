// The hydraulic type change driven through its three pages: the types the
// chosen items use, their replacements by dragging and from a rules file,
// the replacement stored in one undo step, and leaving without a change.

#include "RuleFormsFixture.h"

#include "model/rooms/RoomRegistration.h"
#include "platform/CodePage.h"
#include "widgets/TreeViewHelpers.h"
#include "devicedb/core/DeviceDBSet.h"
#include "widgets/listview/FormScaling.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/AdaptRadiatorsForm.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "ui/rooms/rules/ChangeHydraulicsForm.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidgetItemIterator>
#include <QStackedWidget>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The wizard is driven over three pages: the item types, the project items and the rules that pair
// each old type with a new one. Replacements arrive from a rules file or by dragging a size onto a
// row, and Next on the last page applies them and closes with IDOK. ConversionList shows
// Mapping.Rules as rows with the kind, the old type and the new type in columns 0 to 2. Memory()
// and the chooser device set outlive a single form, so the tests that depend on them reset them
// first. Outcomes are read back from the project's radiators.
class ChangeHydraulicsFormTest : public RuleFormsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because this override replaces its SetUp. The room
        // items are registered before any test body runs.
        RuleFormsTest::SetUp();
        RegisterRoomItems();
    }
    QString WriteRules(const QString &text)
    {
        const QString name = dir.filePath(QStringLiteral("h.kxr"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text is written in the ANSI code page, not UTF-8. The local QFile closes on return,
        // so the content is on disk before the form loads it.
        file.write(CodePage::Encode(CodePage::Ansi, text));
        return name;
    }
    // Pages 1 and 2 with every part and type and every item.
    static void ToRules(TChangeHydraulicsForm &form)
    {
        form.Next->click();
        // A fatal assertion in a helper leaves the helper alone. The calling test runs on, so a
        // failure here can be followed by others from the wrong page.
        ASSERT_EQ(form.PageControl->currentIndex(), 1);
        form.Next->click();
        ASSERT_EQ(form.PageControl->currentIndex(), 2);
    }
    static QTreeWidgetItem *Row(TChangeHydraulicsForm &form, const QString &oldText)
    {
        for (int i = 0; i < form.ConversionList->topLevelItemCount(); ++i)
            if (form.ConversionList->topLevelItem(i)->text(1) == oldText)
                return form.ConversionList->topLevelItem(i);
        // This failure does not stop the test and a null pointer follows, so callers check a row
        // with ASSERT_NE before they use it.
        ADD_FAILURE() << "no rule " << qPrintable(oldText);
        return nullptr;
    }
};

} // namespace

TEST_F(ChangeHydraulicsFormTest, RulesFromAFileReplaceTheTypesOfAllItemsInOneUndoStep)
{
    AddRadiatorRooms();
    const qsizetype undoBefore = project.UndoList().size();
    // The session opens before the form and ends after the last Next, so the replacement counts as
    // one entry in the undo list.
    project.BeginSession(QStringLiteral("Típusok"));
    TChangeHydraulicsForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Type changes, sizes"));
    ToRules(form);
    // One rule per radiator size type the rooms use, found once each.
    int radiatorRules = 0;
    for (const ChangeHydraulicsItem &rule : form.Mapping.Rules)
        if (rule.ItemKind == ChangeHydraulicsItem::RadiatorSize)
            ++radiatorRules;
    // Rules are grouped by type, not by radiator. The count is 4 because the rooms' radiators use
    // four different sizes.
    EXPECT_EQ(radiatorRules, 4);
    ASSERT_NE(Row(form, PanelFamily + QStringLiteral(" 11/600/800")), nullptr);
    EXPECT_EQ(Row(form, PanelFamily + QStringLiteral(" 11/600/800"))->text(0),
              Tr(QStringLiteral("IDS_SALDRINTYPES+0")));

    // The file's line of a type no item uses is left out; loading adds no rule.
    const size_t rules = form.Mapping.Rules.size();
    // After the heading, each line is kind#old family#old type#new family#new type, with kind 0
    // for a radiator size. The first line turns 11/600/800 into 22/300/800. The second names
    // 33/900/400, which no room uses, so its X and Y must not appear as a rule.
    const QString file = WriteRules(QStringLiteral("Kalvend_Change_Rules\r\n0#") + PanelFamily
                                    + QStringLiteral("#11/600/800#") + PanelFamily + QStringLiteral("#22/300/800\r\n0#")
                                    + PanelFamily + QStringLiteral("#33/900/400#X#Y\r\n"));
    // ChooseFile takes the place of the file dialog, so LoadButton gets this path without a window
    // opening. The path is captured by value.
    form.ChooseFile = [file](QWidget *, bool) { return std::optional<QString>(file); };
    form.LoadButton->click();
    EXPECT_EQ(form.Mapping.Rules.size(), rules);
    EXPECT_EQ(Row(form, PanelFamily + QStringLiteral(" 11/600/800"))->text(2),
              PanelFamily + QStringLiteral(" 22/300/800"));

    // On the last page Next applies the rules and closes the form.
    form.Next->click();
    project.EndSession();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_TRUE(form.Changed);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 2")).Type, QStringLiteral("22/300/800"));
    // Rules without a new type leave their items alone: 11/600/1000 and 11/600/600 were not in the
    // file and stay.
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 1")).Type, QStringLiteral("11/600/1000"));
    EXPECT_EQ(RadiatorOf(upper, QStringLiteral("Szoba 1")).Type, QStringLiteral("11/600/600"));

    ASSERT_EQ(project.UndoList().size(), undoBefore + 1);
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 2")).Type, QStringLiteral("11/600/800"));
}

TEST_F(ChangeHydraulicsFormTest, ADraggedSizeReplacesTheRulesTypeOfItsKindOnly)
{
    AddRadiatorRooms();
    TChangeHydraulicsForm form(nullptr);
    // Only the upstairs room: its one radiator.
    form.Next->click();
    QTreeWidgetItem *room = nullptr;
    for (QTreeWidgetItemIterator it(form.ProjektItemTree); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Szoba 1"))
            room = *it;
    ASSERT_NE(room, nullptr);
    // ProjektItemTreeDblClick takes no argument and works on the current item, so the room has to
    // be made current first.
    form.ProjektItemTree->setCurrentItem(room);
    form.ProjektItemTreeDblClick();
    EXPECT_TRUE(form.OnlySelectedButton->isChecked());
    form.Next->click();
    ASSERT_EQ(form.PageControl->currentIndex(), 2);
    // The double click also switched to the selected items, which narrows the rules to this room's
    // one radiator.
    ASSERT_EQ(form.SelectedItems.size(), 1);
    QTreeWidgetItem *rule = Row(form, PanelFamily + QStringLiteral(" 11/600/600"));
    ASSERT_NE(rule, nullptr);

    // The family in the device tree, then its size 22/300/600 grabbed.
    QTreeWidgetItem *family = nullptr;
    for (QTreeWidgetItemIterator it(form.GroupTree); *it; ++it)
        if ((*it)->text(0) == PanelFamily)
            family = *it;
    ASSERT_NE(family, nullptr);
    // Making the family current fills ItemTree with its sizes. The search below would find nothing
    // before that.
    form.GroupTree->setCurrentItem(family);
    EXPECT_EQ(form.CurrentItemName, PanelFamily);
    // The search is recursive because sizes hang below main type nodes, as sizes[0]->parent()
    // below relies on.
    const QList<QTreeWidgetItem *> sizes =
        form.ItemTree->findItems(QStringLiteral("22/300/600"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(sizes.size(), 1);
    // A main type (a root node) is of kind 1: not for a size rule.
    form.ItemTreeMouseDown(sizes[0]->parent());
    // ItemTreeMouseDown notes what is being dragged and ConversionListDragDrop then tries it on
    // the given row. False means the kinds do not match, and the rule must still be free for the
    // next try.
    EXPECT_FALSE(form.ConversionListDragDrop(rule));
    form.ItemTreeMouseDown(sizes[0]);
    ASSERT_TRUE(form.ConversionListDragDrop(rule));
    EXPECT_EQ(rule->text(2), PanelFamily + QStringLiteral(" 22/300/600"));
    // The deletion mark is for valves, resistances and insulations only.
    form.ConversionList->setCurrentItem(rule);
    EXPECT_FALSE(form.EmptyAction->isEnabled());
    EXPECT_TRUE(form.DeleteAction->isEnabled());

    form.Next->click();
    EXPECT_EQ(RadiatorOf(upper, QStringLiteral("Szoba 1")).Type, QStringLiteral("22/300/600"));
    // The downstairs rooms must be missing from the result because they were not among the
    // selected items.
    EXPECT_EQ(form.LastResult.ChangedRooms, QStringList{QStringLiteral("Szoba 1")});
}

TEST_F(ChangeHydraulicsFormTest, ADamagedRulesFileAndCancelChangeNothing)
{
    AddRadiatorRooms();
    TChangeHydraulicsForm form(nullptr);
    ToRules(form);
    // The first rule line is valid and would match the 11/600/800 rule. The second has a word
    // where the kind number belongs.
    const QString file = WriteRules(QStringLiteral("Kalvend_Change_Rules\r\n0#") + PanelFamily
                                    + QStringLiteral("#11/600/800#") + PanelFamily
                                    + QStringLiteral("#22/300/800\r\nnulla#a#b#c#d\r\n"));
    form.ChooseFile = [file](QWidget *, bool) { return std::optional<QString>(file); };
    form.LoadButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The message has to quote the faulty line, so that the user can find it in the file.
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("nulla#a#b#c#d"))) << qPrintable(prompts.Messages[0].Text);
    // Loading is all or nothing: the valid line that precedes the damaged one must not have left a
    // new type in a rule either.
    for (const ChangeHydraulicsItem &rule : form.Mapping.Rules)
        EXPECT_TRUE(rule.NewType.isEmpty()) << qPrintable(rule.KeyText());
    form.Cancel->click();
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_FALSE(form.Changed);
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 2")).Type, QStringLiteral("11/600/800"));
}

TEST_F(ChangeHydraulicsFormTest, TheGroupTreeIsKeptForTheRunWhileItsTypesStayTheSame)
{
    AddRadiatorRooms();
    // The kept tree is shared by all forms of the run, so anything left by an earlier test is
    // dropped first.
    TChangeHydraulicsForm::Memory() = {};
    QString firstCaption;
    {
        TChangeHydraulicsForm form(nullptr);
        ToRules(form);
        ASSERT_GT(form.GroupTree->topLevelItemCount(), 0);
        firstCaption = form.GroupTree->topLevelItem(0)->text(0);
        // A mark in the kept tree shows whether the next opening restores it.
        form.GroupTree->topLevelItem(0)->setText(0, QStringLiteral("kept"));
        TChangeHydraulicsForm::RunMemory &memory = TChangeHydraulicsForm::Memory();
        // The snapshot is taken after the mark was set, so it holds the changed caption. The slot
        // goes in and the returned one is stored, which is where the next form looks.
        memory.GroupTreeSlot = SaveTreeSnapshot(form.GroupTree, memory.GroupTreeSlot);
        form.Cancel->click();
    }
    {
        TChangeHydraulicsForm form(nullptr);
        ToRules(form);
        ASSERT_GT(form.GroupTree->topLevelItemCount(), 0);
        EXPECT_EQ(form.GroupTree->topLevelItem(0)->text(0), QStringLiteral("kept"));
        // A catalogue item of the restored tree still shows its types.
        QTreeWidgetItem *item = nullptr;
        // The search stops at the first leaf that has a parent, which passes over root nodes
        // without children.
        for (QTreeWidgetItemIterator it(form.GroupTree); *it && !item; ++it)
            if ((*it)->childCount() == 0 && (*it)->parent())
                item = *it;
        ASSERT_NE(item, nullptr);
        form.GroupTree->setCurrentItem(item);
        EXPECT_GT(form.ItemTree->topLevelItemCount(), 0);
        form.Cancel->click();
    }
    {
        // Fewer item types: the tree is built again.
        TChangeHydraulicsForm form(nullptr);
        // The loop starts at 1, so the first type stays ticked. The set of types now differs from
        // the one the snapshot was taken with.
        for (int i = 1; i < form.ItemTypeCheckListBox->count(); ++i)
            form.ItemTypeCheckListBox->item(i)->setCheckState(Qt::Unchecked);
        ToRules(form);
        ASSERT_GT(form.GroupTree->topLevelItemCount(), 0);
        // The original caption is back, so the marked snapshot was not used.
        EXPECT_EQ(form.GroupTree->topLevelItem(0)->text(0), firstCaption);
    }
}

TEST_F(ChangeHydraulicsFormTest, TheGroupTreeOffersTheSelectionSetsItemsOnly)
{
    AddRadiatorRooms();
    TChangeHydraulicsForm::Memory() = {};
    // A fresh program-wide set over this database, freed again at the end so
    // that later dialogs offer everything.
    emitterforms::CloseChooserDeviceSet();
    // A destructor does the closing, so it also happens when a fatal assertion leaves the test
    // early. It is declared before the form and therefore runs after the form is gone.
    struct FreeSet {
        ~FreeSet() { emitterforms::CloseChooserDeviceSet(); }
    } freeSet;
    DeviceDBSet *set = emitterforms::ChooserDeviceSet();
    ASSERT_NE(set, nullptr);
    // Of the pipes only the first series is selected; the radiators have no
    // selection, so all of them are offered.
    DeviceDBHierarchy *pipes = set->GetHierarchy(3);
    ASSERT_NE(pipes, nullptr);
    ASSERT_GE(pipes->Count(), 2);
    const QString chosen = pipes->Names().at(0);
    const QString left = pipes->Names().at(1);
    // The selection is created first and then one entry is set in it. All of this happens before
    // the form is made, because the tree it builds has to reflect the choice.
    pipes->CreateSelection();
    pipes->SetSelected(0, true);
    set->SetEnabled(false);

    TChangeHydraulicsForm form(nullptr);
    ToRules(form);
    const auto nodes = [&form](const QString &text) {
        return form.GroupTree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    };
    EXPECT_TRUE(nodes(left).isEmpty()) << qPrintable(left);
    ASSERT_EQ(nodes(chosen).size(), 1);
    ASSERT_EQ(nodes(PanelFamily).size(), 1);
    // The node data holds the device type plus one: pipes are type 3 and give 4, radiators are
    // type 1 and give 2.
    EXPECT_EQ(nodes(chosen)[0]->data(0, Qt::UserRole).toInt(), 3 + 1);
    EXPECT_EQ(nodes(PanelFamily)[0]->data(0, Qt::UserRole).toInt(), 1 + 1);
    for (QTreeWidgetItemIterator it(form.GroupTree); *it; ++it)
        EXPECT_FALSE((*it)->isExpanded()) << qPrintable((*it)->text(0));
    // Comparing each root with the one before it is enough to prove the whole order. Equal
    // captions are allowed.
    for (int i = 1; i < form.GroupTree->topLevelItemCount(); ++i)
        EXPECT_LE(QString::localeAwareCompare(form.GroupTree->topLevelItem(i - 1)->text(0),
                                              form.GroupTree->topLevelItem(i)->text(0)),
                  0);

    // The chosen series fills the type tree; its kind node clears it again.
    form.GroupTree->setCurrentItem(nodes(chosen)[0]);
    EXPECT_EQ(form.CurrentItemName, chosen);
    EXPECT_EQ(form.CurrentDeviceType, 3);
    EXPECT_GT(form.ItemTree->topLevelItemCount(), 0);
    QTreeWidgetItem *kindNode = nodes(chosen)[0];
    // The climb ends at the root, the kind node above the series, however many levels lie between
    // them.
    while (kindNode->parent())
        kindNode = kindNode->parent();
    form.GroupTree->setCurrentItem(kindNode);
    EXPECT_EQ(form.ItemTree->topLevelItemCount(), 0);
    // A kind node is no catalogue item, so the name from the previous click must be cleared
    // together with the type list.
    EXPECT_TRUE(form.CurrentItemName.isEmpty());
}

TEST_F(ChangeHydraulicsFormTest, ThePaneSizesAreKeptUnderSplitPositions)
{
    const auto stored = [](const char *name) {
        TRegistry registry;
        // A missing key or value gives -1, which cannot be mistaken for a pane size because those
        // are checked to be above 0.
        if (!OpenProductRegistryKey(registry) || !registry.OpenKey(QStringLiteral("SplitPositions"), false))
            return qint32(-1);
        return registry.ReadInteger(QLatin1String(name)).value_or(-1);
    };
    // The fallback to 1 keeps the divisions below from dividing by zero.
    const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
    int width = 0, height = 0;
    {
        TChangeHydraulicsForm form(nullptr);
        auto *rules = form.findChild<QSplitter *>(QStringLiteral("RulesSplitter"));
        auto *trees = form.findChild<QSplitter *>(QStringLiteral("TreeSplitter"));
        ASSERT_TRUE(rules && trees);
        rules->setSizes({230, 400});
        trees->setSizes({170, 300});
        // QSplitter may adjust the requested sizes to the room it has, so the real ones are read
        // back instead of expecting 230 and 170.
        width = rules->sizes().value(0);
        height = trees->sizes().value(0);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
    }
    // The form was destroyed at the end of the block without OK or Cancel, and that alone must
    // store the sizes. They are kept without the scaling: a width of 230 at a scaling of 1.25
    // would be stored as 184.
    EXPECT_EQ(stored("ChangeHydraulicsConversionList"), qint32(std::lround(width / scaling)));
    EXPECT_EQ(stored("ChangeHydraulicsGroupTree"), qint32(std::lround(height / scaling)));
    // The next opening takes the stored sizes as they are.
    TChangeHydraulicsForm again(nullptr);
    EXPECT_EQ(again.findChild<QSplitter *>(QStringLiteral("RulesSplitter"))->sizes().value(0),
              stored("ChangeHydraulicsConversionList"));
    EXPECT_EQ(again.findChild<QSplitter *>(QStringLiteral("TreeSplitter"))->sizes().value(0),
              stored("ChangeHydraulicsGroupTree"));
}

TEST_F(ChangeHydraulicsFormTest, TheRuleWizardsAskBeforeACancelledClose)
{
    AddRadiatorRooms();
    // This option makes the wizards ask before closing, and without it the No answer below would
    // have no question to meet.
    options.CancelQuestion = true;
    QList<int> answers;
    // Answers are taken from the front of the list, with Yes once it is empty. The handler refers
    // to a local list, so the previous one must be put back before the test ends.
    const ComplexMessageDialog previous = SetComplexMessageDialog([&](QObject *, const QString &, int) {
        return TComplexMessageAnswer{answers.isEmpty() ? int(IDYES) : answers.takeFirst(), false};
    });
    struct Case {
        const char *Name;
        // Each dialog is made by a function inside the loop, so one wizard is closed and freed
        // before the next is created.
        std::function<std::unique_ptr<QDialog>()> Make;
    };
    const Case cases[] = {
        {"hydraulic type change", [] { return std::make_unique<TChangeHydraulicsForm>(nullptr); }},
        {"radiator change", [] { return std::make_unique<TChangeRadiatorForm>(nullptr); }},
        {"radiator adaptation", [] { return std::make_unique<TAdaptRadiatorsForm>(nullptr); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> dialog = c.Make();
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("Cancel"));
        ASSERT_NE(cancel, nullptr);
        int closed = 0;
        // Counting finished tells an open dialog from a cancelled one, which result() alone may
        // not do.
        QObject::connect(dialog.get(), &QDialog::finished, [&closed] { ++closed; });
        answers = {IDNO};
        cancel->click();
        EXPECT_EQ(closed, 0) << "No keeps the dialog open";
        answers = {IDYES};
        cancel->click();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(dialog->result(), IDCANCEL);
        // An empty list proves the second question was really asked. A wizard that closed without
        // asking would leave the Yes unused.
        EXPECT_TRUE(answers.isEmpty());
    }
    SetComplexMessageDialog(previous);
}
