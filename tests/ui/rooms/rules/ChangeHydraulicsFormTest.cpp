// The hydraulic type change driven through its three pages: the types the
// chosen items use, their replacements by dragging and from a rules file,
// the replacement stored in one undo step, and leaving without a change.

#include "RuleFormsFixture.h"

#include "model/rooms/RoomRegistration.h"
#include "platform/CodePage.h"
#include "ui/rooms/rules/ChangeHydraulicsForm.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

class ChangeHydraulicsFormTest : public RuleFormsTest {
protected:
    void SetUp() override
    {
        RuleFormsTest::SetUp();
        RegisterRoomItems();
    }
    QString WriteRules(const QString &text)
    {
        const QString name = dir.filePath(QStringLiteral("h.kxr"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(CodePage::Encode(CodePage::Ansi, text));
        return name;
    }
    // Pages 1 and 2 with every part and type and every item.
    static void ToRules(TChangeHydraulicsForm &form)
    {
        form.Next->click();
        ASSERT_EQ(form.PageControl->currentIndex(), 1);
        form.Next->click();
        ASSERT_EQ(form.PageControl->currentIndex(), 2);
    }
    static QTreeWidgetItem *Row(TChangeHydraulicsForm &form, const QString &oldText)
    {
        for (int i = 0; i < form.ConversionList->topLevelItemCount(); ++i)
            if (form.ConversionList->topLevelItem(i)->text(1) == oldText)
                return form.ConversionList->topLevelItem(i);
        ADD_FAILURE() << "no rule " << qPrintable(oldText);
        return nullptr;
    }
};

} // namespace

TEST_F(ChangeHydraulicsFormTest, RulesFromAFileReplaceTheTypesOfAllItemsInOneUndoStep)
{
    AddRadiatorRooms();
    const qsizetype undoBefore = project.UndoList().size();
    project.BeginSession(QStringLiteral("Típusok"));
    TChangeHydraulicsForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Type changes, sizes"));
    ToRules(form);
    // One rule per radiator size type the rooms use, found once each.
    int radiatorRules = 0;
    for (const ChangeHydraulicsItem &rule : form.Mapping.Rules)
        if (rule.ItemKind == ChangeHydraulicsItem::RadiatorSize)
            ++radiatorRules;
    EXPECT_EQ(radiatorRules, 4);
    ASSERT_NE(Row(form, PanelFamily + QStringLiteral(" 11/600/800")), nullptr);
    EXPECT_EQ(Row(form, PanelFamily + QStringLiteral(" 11/600/800"))->text(0),
              Tr(QStringLiteral("IDS_SALDRINTYPES+0")));

    // The file's line of a type no item uses is left out; loading adds no rule.
    const size_t rules = form.Mapping.Rules.size();
    const QString file = WriteRules(QStringLiteral("Kalvend_Change_Rules\r\n0#") + PanelFamily
                                    + QStringLiteral("#11/600/800#") + PanelFamily + QStringLiteral("#22/300/800\r\n0#")
                                    + PanelFamily + QStringLiteral("#33/900/400#X#Y\r\n"));
    form.ChooseFile = [file](QWidget *, bool) { return std::optional<QString>(file); };
    form.LoadButton->click();
    EXPECT_EQ(form.Mapping.Rules.size(), rules);
    EXPECT_EQ(Row(form, PanelFamily + QStringLiteral(" 11/600/800"))->text(2),
              PanelFamily + QStringLiteral(" 22/300/800"));

    form.Next->click();
    project.EndSession();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_TRUE(form.Changed);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 2")).Type, QStringLiteral("22/300/800"));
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
    form.ProjektItemTree->setCurrentItem(room);
    form.ProjektItemTreeDblClick();
    EXPECT_TRUE(form.OnlySelectedButton->isChecked());
    form.Next->click();
    ASSERT_EQ(form.PageControl->currentIndex(), 2);
    ASSERT_EQ(form.SelectedItems.size(), 1);
    QTreeWidgetItem *rule = Row(form, PanelFamily + QStringLiteral(" 11/600/600"));
    ASSERT_NE(rule, nullptr);

    // The family in the device tree, then its size 22/300/600 grabbed.
    QTreeWidgetItem *family = nullptr;
    for (QTreeWidgetItemIterator it(form.GroupTree); *it; ++it)
        if ((*it)->text(0) == PanelFamily)
            family = *it;
    ASSERT_NE(family, nullptr);
    form.GroupTree->setCurrentItem(family);
    EXPECT_EQ(form.CurrentItemName, PanelFamily);
    const QList<QTreeWidgetItem *> sizes =
        form.ItemTree->findItems(QStringLiteral("22/300/600"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(sizes.size(), 1);
    // A main type (a root node) is of kind 1: not for a size rule.
    form.ItemTreeMouseDown(sizes[0]->parent());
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
    EXPECT_EQ(form.LastResult.ChangedRooms, QStringList{QStringLiteral("Szoba 1")});
}

TEST_F(ChangeHydraulicsFormTest, ADamagedRulesFileAndCancelChangeNothing)
{
    AddRadiatorRooms();
    TChangeHydraulicsForm form(nullptr);
    ToRules(form);
    const QString file = WriteRules(QStringLiteral("Kalvend_Change_Rules\r\n0#") + PanelFamily
                                    + QStringLiteral("#11/600/800#") + PanelFamily
                                    + QStringLiteral("#22/300/800\r\nnulla#a#b#c#d\r\n"));
    form.ChooseFile = [file](QWidget *, bool) { return std::optional<QString>(file); };
    form.LoadButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("nulla#a#b#c#d"))) << qPrintable(prompts.Messages[0].Text);
    for (const ChangeHydraulicsItem &rule : form.Mapping.Rules)
        EXPECT_TRUE(rule.NewType.isEmpty()) << qPrintable(rule.KeyText());
    form.Cancel->click();
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_FALSE(form.Changed);
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 2")).Type, QStringLiteral("11/600/800"));
}
