// The catalogue list window driven offscreen: its tree and list, creating,
// copying, editing and deleting items and groups through the container, and
// undo and redo of each step.

#include "ListWindowTestSupport.h"

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "core/Languages.h"
#include "core/BuiltinLanguage.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "support/ContainerEntries.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Replaces the modal loop with a runner that types scripted names, and the material dialog with a
// handler that edits the object directly, so each command runs from trigger to stored record
// without a user. A test queues Names and sets AcceptEdit and NewDensity before it triggers a
// command, because the prompt and the dialog both run inside that call.
class ChildWinFormTest : public ListWindowTest {
protected:
    ChildWinFormTest()
    {
        // The name prompt answers with the next scripted name, typed and
        // confirmed as the user would; an empty name cancels.
        SetModalRunner([this](QDialog &dialog) -> int {
            // A dialog of another type is cancelled here too, and it still uses up the first
            // queued name. An empty queue cancels as well, so a test that queues nothing gets
            // nothing created.
            auto *prompt = qobject_cast<TNewGroupForm *>(&dialog);
            if (!prompt || Names.isEmpty() || Names.first().isEmpty()) {
                if (!Names.isEmpty())
                    Names.removeFirst();
                return IDCANCEL;
            }
            // The text the prompt came up with is recorded before it is cleared, so a test can
            // check the suggested name, such as "Tégla (2)", while typing another one.
            Prompted << prompt->Name->text();
            prompt->Name->clear();
            prompt->Name->setText(Names.takeFirst());
            // OK is clicked rather than the result being forced, so the prompt's own check of the
            // name still runs. When it refuses the name, result() is not an acceptance and the
            // command stops as after a cancel.
            prompt->OK->click();
            return prompt->result();
        });
        // Counts the opening before it looks at AcceptEdit, so cancelled dialogs count in Edited
        // too. On a cancel it returns before it touches the item.
        RegisterItemDialog(ItemCode::Material, [this](DBItem &item, QObject *) {
            ++Edited;
            if (!AcceptEdit)
                return false;
            static_cast<Material &>(item).Type = mtThick;
            static_cast<Material &>(item).Density = NewDensity;
            return true;
        });
    }
    ~ChildWinFormTest() override
    {
        // The handlers are replaced by empty ones because their registration is not part of the
        // fixture: the material handler holds this, and the panel handlers of several tests hold
        // references to locals of the test body.
        CloseWindows();
        RegisterItemDialog(ItemCode::Material, {});
        RegisterItemDialog(ItemCode::Panel, {});
    }

    // A stored material of the group.
    void AddMaterial(TDataModuleForm &c, qint32 group, const QString &name, float density, quint16 flags = 0)
    {
        // CreateItem makes the entry and gives the ID that the object needs before it is saved.
        // FindItem must come before SaveToDB, which is given no name and works on the entry the
        // container found last. A failed ASSERT here leaves this helper, not the calling test.
        Material m;
        m.Type = mtThick;
        m.Density = density;
        m.Flags = flags;
        m.SetNameAndID(name, c.CreateItem(ItemCode::Material, group, name));
        ASSERT_TRUE(c.FindItem(ItemCode::Material, group, name));
        ASSERT_TRUE(m.SaveToDB(c));
    }
    bool Enabled(TChildWinForm &w, const char *action)
    {
        // The enabled state is worked out by PrepareMenu, so reading the action without this call
        // could give the state of an earlier selection.
        w.PrepareMenu();
        return w.Action(QString::fromLatin1(action))->isEnabled();
    }

    // Answers for the coming name prompts, taken from the front, one for each prompt. An empty
    // string stands for a cancel.
    QStringList Names;
    // The names suggested by the prompts that got an answer; a cancelled prompt adds nothing.
    QStringList Prompted;
    // How often the material dialog was opened, whether it was then accepted or cancelled.
    int Edited = 0;
    bool AcceptEdit = true;
    // Written to the material when its dialog is accepted. A test changes it between steps to tell
    // one edit from the next.
    float NewDensity = 1234;
};

TEST_F(ChildWinFormTest, ANewWindowOpensOnItsRoot)
{
    // One material lies in the root and one in a group, so the two list modes give different rows:
    // both materials with the subgroups' items, "Felső" alone without them.
    const qint32 group = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Betonok"));
    AddMaterial(*m_materials, 0, QStringLiteral("Felső"), 100);
    AddMaterial(*m_materials, group, QStringLiteral("Beton"), 2400);
    TChildWinForm &w = Open(1, *m_materials);
    // The root node is selected and lists every item, its subgroups' too,
    // and the caption says so.
    EXPECT_EQ(w.SelectedNode(), Root(w));
    EXPECT_EQ(w.CurrentGroupID, 0);
    EXPECT_TRUE(w.ShowsSubgroupItems());
    // The root's own items come first and those of its groups after them.
    EXPECT_EQ(Rows(w), (QStringList{QStringLiteral("Felső"), QStringLiteral("Beton")}));
    EXPECT_EQ(w.windowTitle(),
              Tr(QStringLiteral("IDS_PRINTCATEGORY+1")) + QStringLiteral(" – ") + Tr(QStringLiteral("IDS_LISTALLGROUPS")));
    // The caption check above runs both sides through Tr, so it would also pass if the lookup
    // merely gave the key back. This line makes sure there is a real text behind the key.
    EXPECT_NE(Tr(QStringLiteral("IDS_LISTALLGROUPS")), QStringLiteral("IDS_LISTALLGROUPS"));
    w.SetShowSubgroupItems(false);
    // The switch refills the list and changes the caption by itself; no RefreshList is needed.
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Felső")});
    EXPECT_EQ(w.windowTitle(), Tr(QStringLiteral("IDS_PRINTCATEGORY+1")));
    w.SetShowSubgroupItems(true);
    w.PrepareMenu();
    EXPECT_TRUE(Enabled(w, "CreateItem"));
    w.ItemMenuPopup();
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_EQ(Root(w)->childCount(), 1);
    w.SelectNode(Root(w)->child(0));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Beton")});
    EXPECT_EQ(w.CurrentGroupName, QStringLiteral("Betonok"));
    // The subgroups' items are switched on, yet the caption carries no note about them, as this
    // group has no subgroups. A group name follows a hyphen, while the note follows a longer dash.
    EXPECT_EQ(w.windowTitle(), Tr(QStringLiteral("IDS_PRINTCATEGORY+1")) + QStringLiteral(" - Betonok"));

    // With no node selected the greyed command says why, and so does the
    // item menu.
    w.SelectNode(nullptr);
    EXPECT_TRUE(Rows(w).isEmpty());
    // The item menu is opened before the state is read: it adds the one message counted below,
    // while PrepareMenu inside Enabled shows the reason in the tooltip and adds none.
    w.ItemMenuPopup();
    EXPECT_FALSE(Enabled(w, "CreateItem"));
    EXPECT_EQ(w.Action(QStringLiteral("CreateItem"))->toolTip(), Tr(QStringLiteral("IDS_NEEDGROUPSELECTION")));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NEEDGROUPSELECTION")));
    // Selecting a node again must also take the reason off the tooltip, not just enable the
    // command.
    w.SelectNode(Root(w));
    w.PrepareMenu();
    EXPECT_NE(w.Action(QStringLiteral("CreateItem"))->toolTip(), Tr(QStringLiteral("IDS_NEEDGROUPSELECTION")));
}

// Every room at once: the root with its subgroups' items; the rows' commands
// act on each row's own group.
TEST_F(ChildWinFormTest, TheRoomListCanShowEveryRoom)
{
    TDataModuleForm &p = Project();
    // The wing lies inside the floor and both hold a room called "Nappali". The name alone
    // therefore can't tell the two rows apart, and a command has to use the row's group.
    const qint32 floor = p.CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Földszint"));
    const qint32 wing = p.CreateItem(ItemCode::RoomGroup, floor, QStringLiteral("Keleti szárny"));
    for (const auto &[group, name] : {std::pair{qint32(0), "Lépcsőház"}, std::pair{floor, "Nappali"},
                                      std::pair{wing, "Konyha"}, std::pair{wing, "Nappali"}})
        p.CreateItem(ItemCode::Room, group, QString::fromUtf8(name));
    TChildWinForm &w = Open(3, p);
    EXPECT_TRUE(w.ShowsSubgroupItems());
    // Rows follow the tree from parent to child: root, floor, wing. The row numbers used below
    // depend on this order, so row 1 is the floor's "Nappali" and row 3 the wing's.
    EXPECT_EQ(Rows(w), (QStringList{"Lépcsőház", "Nappali", "Konyha", "Nappali"}));
    w.SetShowSubgroupItems(false);
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Lépcsőház")});
    w.SetShowSubgroupItems(true);
    EXPECT_EQ(Rows(w), (QStringList{"Lépcsőház", "Nappali", "Konyha", "Nappali"}));
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 4);
    // The root is selected here, so the current group is 0 for all four rows. The group has to
    // come from the row itself.
    EXPECT_EQ(w.RowGroup(w.ItemsView->topLevelItem(1)), floor);
    EXPECT_EQ(w.RowGroup(w.ItemsView->topLevelItem(3)), wing);
    EXPECT_EQ(w.RowGroupName(w.ItemsView->topLevelItem(3)), QStringLiteral("Keleti szárny"));

    // Deleting the wing's living room takes that one, not the floor's.
    w.ItemsView->setCurrentItem(w.ItemsView->topLevelItem(3));
    // The answer is set before the command, since the question is asked and answered within
    // DeleteItemExecute.
    m_prompts.Answer(IDYES);
    w.DeleteItemExecute();
    EXPECT_FALSE(p.FindItem(ItemCode::Room, wing, QStringLiteral("Nappali")));
    EXPECT_TRUE(p.FindItem(ItemCode::Room, floor, QStringLiteral("Nappali")));

    // A subgroup shows its own subtree; switched off, the group alone; the
    // caption says which.
    const QString rooms = Tr(QStringLiteral("IDS_PRINTCATEGORY+3"));
    // After the deletion the floor's subtree holds its own "Nappali" and the wing's "Konyha", so
    // two rows remain of the three it had.
    w.SelectNode(Root(w)->child(0));
    EXPECT_EQ(Rows(w), (QStringList{"Nappali", "Konyha"}));
    EXPECT_EQ(w.windowTitle(),
              rooms + QStringLiteral(" - Földszint – ") + Tr(QStringLiteral("IDS_LISTWITHSUBGROUPS")));
    w.SetShowSubgroupItems(false);
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Nappali")});
    EXPECT_EQ(w.windowTitle(), rooms + QStringLiteral(" - Földszint"));
    EXPECT_EQ(w.RowGroup(w.ItemsView->topLevelItem(0)), floor);
}

// Walks one material list through a whole run of edits. Each block builds on the entries and undo
// steps the earlier ones left, so a step added or moved here changes what the undo and redo at the
// end meet.
TEST_F(ChildWinFormTest, CreateCopyModifyAndDeleteItemsWithUndoAndRedo)
{
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));

    // Create: the prompt makes the entry, the item's dialog opens at once.
    Names << QStringLiteral("Tégla");
    NewDensity = 1800;
    w.Action(QStringLiteral("CreateItem"))->trigger();
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Tégla")});
    EXPECT_EQ(Edited, 1);
    // Asserted rather than expected, because the next line reads through the returned pointer.
    ASSERT_NE(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla")), nullptr);
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla"))->Density, 1800);

    // Copy: the prompt offers a name no item carries; Elvet in the copy's
    // dialog leaves nothing, neither the copy nor an undo step.
    SelectRow(w, QStringLiteral("Tégla"));
    Names << QStringLiteral("Tégla másolat");
    AcceptEdit = false;
    // The number of steps before the copy. The cancelled copy must leave it unchanged and the
    // accepted one must raise it by exactly one.
    const qsizetype steps = m_materials->UndoList().size();
    w.Action(QStringLiteral("CopyItem"))->trigger();
    EXPECT_EQ(Prompted.last(), QStringLiteral("Tégla (2)"));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Tégla")});
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla másolat")), nullptr)
        << "Lemásol then Elvet keeps no copy";
    EXPECT_EQ(m_materials->UndoList().size(), steps);
    // OK keeps the copy with its source's data, in one step named by it.
    SelectRow(w, QStringLiteral("Tégla"));
    Names << QStringLiteral("Tégla másolat");
    AcceptEdit = true;
    w.Action(QStringLiteral("CopyItem"))->trigger();
    EXPECT_EQ(Rows(w), (QStringList{QStringLiteral("Tégla"), QStringLiteral("Tégla másolat")}));
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla másolat"))->Density, 1800);
    ASSERT_EQ(m_materials->UndoList().size(), steps + 1);
    // The newest step stands first in the undo list, so first() is the copy just made.
    EXPECT_EQ(m_materials->UndoList().first().Name, Tr(QStringLiteral("IDS_SSCOPYITEM")) + QStringLiteral("Tégla másolat"));

    // Modify.
    AcceptEdit = true;
    NewDensity = 1900;
    SelectRow(w, QStringLiteral("Tégla másolat"));
    w.ItemModify();
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla másolat"))->Density, 1900);
    QString session;
    // UndoCaption gives the name of the step that the next undo would take. The menu text checked
    // below is a fixed prefix followed by this name.
    ASSERT_TRUE(m_materials->UndoCaption(session));
    EXPECT_EQ(session, Tr(QStringLiteral("IDS_SSMODIFY")) + QStringLiteral("Tégla másolat"));
    w.PrepareMenu();
    EXPECT_EQ(w.Action(QStringLiteral("UndoAction"))->text(), Tr(QStringLiteral("IDS_UNDOCAPTION")) + session);

    // Delete: No keeps it, Yes deletes it.
    SelectRow(w, QStringLiteral("Tégla"));
    m_prompts.Answer(IDNO);
    w.Action(QStringLiteral("DeleteItem"))->trigger();
    // With the second button as default, pressing Enter on the question means No and keeps the
    // item.
    EXPECT_EQ(m_prompts.Messages.last().Flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_TRUE(m_prompts.Messages.last().Text.contains(QStringLiteral("Tégla")));
    EXPECT_EQ(Rows(w).size(), 2);
    m_prompts.Answer(IDYES);
    w.Action(QStringLiteral("DeleteItem"))->trigger();
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Tégla másolat")});
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla")), nullptr);

    // Undo brings the deletion back, then the modification goes; redo again.
    w.UndoActionExecute();
    // Newest first, the steps are now: delete "Tégla", modify the copy, copy, create. The first
    // undo restores "Tégla"; the second takes the copy's density from 1900 back to 1800. The two
    // redos repeat them in the opposite order, modification first.
    ASSERT_NE(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla")), nullptr);
    w.UndoActionExecute();
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla másolat"))->Density, 1800);
    w.RedoActionExecute();
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla másolat"))->Density, 1900);
    w.RedoActionExecute();
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Tégla")), nullptr);
    w.PrepareMenu();
    EXPECT_FALSE(w.Action(QStringLiteral("RedoAction"))->isEnabled());
    // With nothing left to redo the text falls back to the bare word, without a prefix or a step
    // name.
    EXPECT_EQ(w.Action(QStringLiteral("RedoAction"))->text(), QStringLiteral("Mégis"));
}

TEST_F(ChildWinFormTest, ACancelledPromptOrDialogChangesNothing)
{
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    // A cancel at the prompt ends the command before the item's dialog, so Edited stays 0. The
    // second case below gets past the prompt and is cancelled in the dialog, so Edited becomes 1.
    Names << QString();
    w.CreateItemExecute();
    EXPECT_EQ(Edited, 0);
    EXPECT_TRUE(Rows(w).isEmpty());
    EXPECT_TRUE(m_materials->UndoList().isEmpty());

    Names << QStringLiteral("Üres");
    AcceptEdit = false;
    w.CreateItemExecute();
    EXPECT_EQ(Edited, 1);
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Üres")), nullptr)
        << "the entry goes again when its dialog is cancelled";
    EXPECT_TRUE(Rows(w).isEmpty());
    EXPECT_TRUE(m_materials->UndoList().isEmpty());
    // Taking the entry away again is not enough: the container's change mark has to return to its
    // earlier state too, or the cancel would leave it marked as changed.
    EXPECT_FALSE(m_materials->IsModified());

    // The same name is used again on purpose. A name already in the group is refused, so this
    // creation succeeds only if the cancelled one left no entry behind.
    Names << QStringLiteral("Üres");
    AcceptEdit = true;
    w.CreateItemExecute();
    ASSERT_NE(LoadMaterial(*m_materials, 0, QStringLiteral("Üres")), nullptr);

    // A name the group holds already is refused by the prompt.
    SelectRow(w, QStringLiteral("Üres"));
    // The copy is given its source's own name. The prompt shows the message and does not close
    // with OK, so no second entry is made.
    Names << QStringLiteral("Üres");
    w.CopyItemExecute();
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_ITEMNAMEEXIST")));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Üres")});
}

TEST_F(ChildWinFormTest, ANewCircuitWhoseDialogIsCancelledIsNotKept)
{
    RegisterFloorHeatingRounds();
    RegisterEmitters();
    // The two codes serve different calls: Factory opens the list window, Item registers the
    // dialog and finds the stored entry.
    struct Case {
        qint16 Factory;
        qint16 Item;
    };
    for (const Case c : {Case{FactoryType::FloorHeatingRound, ItemCode::FloorHeatingRound},
                         Case{FactoryType::OneTubeRound, ItemCode::OneTubeRound}}) {
        SCOPED_TRACE(c.Factory);
        bool accept = false;
        int opened = 0;
        // Holds accept and opened by reference, so the outcome can be changed between two commands
        // without registering again. It is replaced by an empty handler at the end of the pass,
        // before those variables go.
        RegisterItemDialog(c.Item, [&](DBItem &, QObject *) {
            ++opened;
            return accept;
        });
        TDataModuleForm &p = Project();
        TChildWinForm &w = Open(c.Factory, p);
        w.SelectNode(Root(w));
        const qsizetype steps = p.UndoList().size();
        // Cancel comes first and OK second, both with the name "K1", so the second pass also shows
        // that the cancel left the name free. Against steps, counted before this loop, the undo
        // list must grow by 0 and then by 1.
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(ok);
            accept = ok;
            Names << QStringLiteral("K1");
            w.CreateItemExecute();
            EXPECT_EQ(Rows(w), ok ? QStringList{QStringLiteral("K1")} : QStringList());
            EXPECT_EQ(p.FindItem(c.Item, 0, QStringLiteral("K1")), ok);
            EXPECT_FALSE(p.SessionOpen());
            EXPECT_EQ(p.UndoList().size(), steps + (ok ? 1 : 0));
        }
        EXPECT_EQ(opened, 2);
        RegisterItemDialog(c.Item, {});
    }
}

// The entry is made before the structure's dialog opens, so a cancel has to take it back. The test
// checks the stored entry, the row, the session and the undo list after each way out: cancelled
// prompt, cancelled dialog, OK, and a cancelled copy.
TEST_F(ChildWinFormTest, ANewStructureWhoseDialogIsCancelledIsNotKept)
{
    bool accept = false;
    int opened = 0;
    // The value is written only on acceptance, so finding 0.24 in the stored record shows that the
    // dialog's data reached the container.
    RegisterItemDialog(ItemCode::Panel, [&](DBItem &item, QObject *) {
        ++opened;
        if (accept)
            static_cast<Panel &>(item).k = 0.24f;
        return accept;
    });
    TDataModuleForm &p = Project();
    TChildWinForm &w = Open(2, p);
    w.SelectNode(Root(w));
    const qsizetype steps = p.UndoList().size();

    // A cancelled prompt: no entry, no undo step, no session left open.
    Names << QString();
    w.CreateItemExecute();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(p.SessionOpen());
    EXPECT_EQ(p.UndoList().size(), steps);

    // A cancelled dialog: the entry the prompt made goes again, with its row.
    Names << QStringLiteral("Külső fal");
    w.CreateItemExecute();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Rows(w).isEmpty());
    EXPECT_FALSE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Külső fal")));
    EXPECT_FALSE(p.SessionOpen());
    EXPECT_EQ(p.UndoList().size(), steps) << "nothing to undo";
    // The rows are read a second time after a refill from the container. Without it, a row taken
    // off the view while its entry stayed behind would go unnoticed here.
    w.RefreshList();
    EXPECT_TRUE(Rows(w).isEmpty());

    // OK: the entry and its data are one undo step, named by the creation.
    accept = true;
    Names << QStringLiteral("Külső fal");
    w.CreateItemExecute();
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Külső fal")});
    ASSERT_TRUE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Külső fal")));
    // A fresh object is loaded from the entry that FindItem has just made current. LoadFromRecord
    // takes no name or ID, so the search has to come directly before it.
    Panel stored;
    stored.LoadFromRecord(p);
    EXPECT_FLOAT_EQ(stored.k, 0.24f);
    EXPECT_FALSE(p.SessionOpen());
    ASSERT_EQ(p.UndoList().size(), steps + 1);
    EXPECT_EQ(p.UndoList().first().Name, Tr(QStringLiteral("IDS_SSCREATE")) + QStringLiteral("Külső fal"));
    // The creation and the data from its dialog form one step, so a single undo takes the whole
    // entry away.
    w.UndoActionExecute();
    EXPECT_FALSE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Külső fal")));

    // A copy whose dialog is cancelled goes as a cancelled creation does.
    w.RedoActionExecute();
    w.RefreshList();
    SelectRow(w, QStringLiteral("Külső fal"));
    accept = false;
    // Counted after the redo, which put a step back on the undo list. The count taken at the start
    // of the test would be one too low here.
    const qsizetype before = p.UndoList().size();
    Names << QStringLiteral("Belső fal");
    w.CopyItemExecute();
    EXPECT_FALSE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Belső fal")));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Külső fal")});
    EXPECT_EQ(p.UndoList().size(), before);
}

// A cancelled edit opens a session and must drop it without a trace. An ordinary change after an
// undo would empty the redo list, so the test sets up one step to redo and checks that it survives
// and still works.
TEST_F(ChildWinFormTest, ACancelledStructureDialogLeavesNoUndoStepAndKeepsTheRedoList)
{
    bool accept = true;
    float k = 0.3f;
    RegisterItemDialog(ItemCode::Panel, [&](DBItem &item, QObject *) {
        if (accept)
            static_cast<Panel &>(item).k = k;
        return accept;
    });
    TDataModuleForm &p = Project();
    TChildWinForm &w = Open(2, p);
    w.SelectNode(Root(w));
    Names << QStringLiteral("Fal");
    w.CreateItemExecute();
    k = 0.5f;
    SelectRow(w, QStringLiteral("Fal"));
    w.ItemModify();
    // Two steps are counted here, the creation with 0.3 and the edit with 0.5, besides what the
    // project had before. The undo moves the second one to the redo list, hence steps - 1 below.
    const qsizetype steps = p.UndoList().size();
    w.UndoActionExecute();
    ASSERT_EQ(p.RedoList().size(), 1);

    accept = false;
    SelectRow(w, QStringLiteral("Fal"));
    w.ItemModify();
    EXPECT_FALSE(p.SessionOpen());
    EXPECT_EQ(p.UndoList().size(), steps - 1) << "the cancel left an undo step";
    EXPECT_EQ(p.RedoList().size(), 1) << "the cancel dropped the redo list";
    // A right count alone would not show that the step still holds its data. Redoing it must bring
    // back 0.5, the value of the edit that was undone.
    ASSERT_TRUE(p.Redo());
    ASSERT_TRUE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
    Panel stored;
    stored.LoadFromRecord(p);
    EXPECT_FLOAT_EQ(stored.k, 0.5f);
}

// After OK the item's follow-up step (a structure's boundaries that still
// carry its earlier values) sees the item as stored, its session ended; a
// cancelled dialog has none.
TEST_F(ChildWinFormTest, AfterAStructuresOkItsFollowUpSeesItStored)
{
    bool accept = true;
    RegisterItemDialog(ItemCode::Panel, [&](DBItem &item, QObject *) {
        if (accept)
            static_cast<Panel &>(item).k = 0.162f;
        return accept;
    });
    TDataModuleForm &p = Project();
    TChildWinForm &w = Open(2, p);
    w.SelectNode(Root(w));
    Names << QStringLiteral("Fal");
    w.CreateItemExecute();
    QList<float> seen;
    // Starts from the services in force and replaces a single hook, so the others go on working
    // during the test.
    CatalogueServices services = CurrentCatalogueServices();
    services.AfterModify = [&](QWidget *, DBItem &item, int kind, TDataModuleForm &container) {
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(&container, &p);
        // The hook runs after the edit's session has ended. A change it makes therefore does not
        // become part of that session.
        EXPECT_FALSE(p.SessionOpen());
        seen << static_cast<Panel &>(item).k;
        return false;
    };
    const CatalogueServices previous = SetCatalogueServices(services);
    SelectRow(w, QStringLiteral("Fal"));
    w.ItemModify();
    accept = false;
    SelectRow(w, QStringLiteral("Fal"));
    w.ItemModify();
    // Put back before the locals that the hook holds by reference go out of scope.
    SetCatalogueServices(previous);
    // Exactly one value is expected. The creation was accepted before the hook was installed, the
    // first edit adds 0.162, and the cancelled second edit adds nothing.
    EXPECT_EQ(seen, QList<float>{0.162f});
}

TEST_F(ChildWinFormTest, ACopiedLockedMaterialIsUnlocked)
{
    CatalogueServices services;
    // The hook is given the copy, not its source. That is why the flags below are 0 on "Szabad"
    // but unchanged on "Zárolt".
    services.ClearCopyMarks = [](DBItem &copy, int) { static_cast<Material &>(copy).Flags = 0; };
    SetCatalogueServices(services);
    AddMaterial(*m_materials, 0, QStringLiteral("Zárolt"), 500, Material::LockData | Material::HideDensity);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    SelectRow(w, QStringLiteral("Zárolt"));
    Names << QStringLiteral("Szabad");
    w.CopyItemExecute();
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Szabad"))->Flags, 0);
    EXPECT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Zárolt"))->Flags, Material::LockData | Material::HideDensity);
}

TEST_F(ChildWinFormTest, AStructureCopiedAsKnownHasItsValueGiven)
{
    CatalogueServices services;
    // Sets a mark that a plain new Panel is not given here, so the check at the end can tell that
    // the special copy command called this hook and stored the result.
    services.MakeKnownStructure = [](DBItem &copy) { static_cast<Panel &>(copy).simple = 1; };
    SetCatalogueServices(services);
    TDataModuleForm &p = Project();
    {
        // Stored directly in the container, without the window's create command, so no structure
        // dialog is needed until the copy is made.
        Panel panel;
        panel.SetNameAndID(QStringLiteral("Fal"), p.CreateItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
        ASSERT_TRUE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
        panel.SaveToDB(p);
    }
    TChildWinForm &w = Open(2, p);
    EXPECT_TRUE(w.OleDrag);
    w.SelectNode(Root(w));
    SelectRow(w, QStringLiteral("Fal"));
    // PrepareMenu also decides which commands are visible; the special copy is shown with a
    // structure selected.
    w.PrepareMenu();
    EXPECT_TRUE(w.Action(QStringLiteral("CopyItemSpecial"))->isVisible());
    // The copy's dialog ends with OK, so the copy stays.
    RegisterItemDialog(ItemCode::Panel, [](DBItem &, QObject *) { return true; });
    Names << QStringLiteral("Fal ismert");
    w.CopyItemSpecialExecute();
    ASSERT_TRUE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal ismert")));
    // Read back into a new object, so the value comes from the stored record and not from the
    // object the hook changed.
    Panel copy;
    copy.LoadFromRecord(p);
    EXPECT_EQ(copy.simple, 1);
}

TEST_F(ChildWinFormTest, GroupsAreCreatedAndDeletedWithTheirItems)
{
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    Names << QStringLiteral("Szigetelések");
    // A new group goes under the selected node and is then selected itself. The second creation
    // below therefore lands inside the first: root, "Szigetelések", "Kőzetgyapot".
    w.CreateGroupExecute();
    ASSERT_EQ(Root(w)->childCount(), 1);
    QTreeWidgetItem *group = Root(w)->child(0);
    EXPECT_EQ(group->text(0), QStringLiteral("Szigetelések"));
    EXPECT_EQ(w.SelectedNode(), group);
    Names << QStringLiteral("Kőzetgyapot");
    w.CreateGroupExecute();
    ASSERT_EQ(group->childCount(), 1);
    // Each group node keeps its group ID in the user data of column 0. It is read now because the
    // node goes with the deletion, while the ID is still needed to look for the items.
    const qint32 subID = group->child(0)->data(0, Qt::UserRole).toInt();
    EXPECT_EQ(w.SelectedNode(), group->child(0)) << "a new group is selected";
    AddMaterial(*m_materials, subID, QStringLiteral("Lemez"), 140);
    // The material was put straight into the container, which the window does not show until it is
    // refilled.
    w.RefreshList();
    EXPECT_EQ(w.windowTitle(), Tr(QStringLiteral("IDS_PRINTCATEGORY+1")) + QStringLiteral(" - Szigetelések - Kőzetgyapot"));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Lemez")});

    // The root cannot go.
    w.SelectNode(Root(w));
    // No answer is set, because the root is refused with a message and not with a question.
    w.DeleteGroupExecute();
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_ROOTCANNOTDELETE")));

    // A group goes with its subgroups and their items.
    w.SelectNode(group);
    m_prompts.Answer(IDYES);
    // Takes the node that group points to with it, so the checks from here on use IDs and names
    // and get their nodes from the root again.
    w.DeleteGroupExecute();
    EXPECT_EQ(Root(w)->childCount(), 0);
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, subID, QStringLiteral("Lemez")));
    EXPECT_FALSE(m_materials->FindItem(ItemCode::MaterialGroup, 0, QStringLiteral("Szigetelések")));

    // One step, named by the group: one undo brings them back; the window
    // starts again with no group selected.
    ASSERT_FALSE(m_materials->UndoList().isEmpty());
    EXPECT_EQ(m_materials->UndoList().first().Name, Tr(QStringLiteral("IDS_SSDELETEGROUP")) + QStringLiteral("Szigetelések"));
    // The undo goes to the container and not through the window, so the tree still shows the state
    // after the deletion until ResetWindow builds it again.
    m_materials->Undo();
    EXPECT_TRUE(m_materials->FindItem(ItemCode::MaterialGroup, 0, QStringLiteral("Szigetelések")));
    EXPECT_TRUE(m_materials->FindItem(ItemCode::Material, subID, QStringLiteral("Lemez")));
    w.ResetWindow();
    EXPECT_EQ(w.CurrentGroupID, 0) << "the window starts again on its root";
    ASSERT_EQ(Root(w)->childCount(), 1);
    EXPECT_EQ(Root(w)->child(0)->childCount(), 1);
    m_materials->Redo();
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, subID, QStringLiteral("Lemez")));
}

// Each undo and redo rebuilds the tree, which by itself would lose the view. The test changes an
// unrelated group, so that the open group, the expanded nodes and the selected row have no reason
// to change.
TEST_F(ChildWinFormTest, UndoAndRedoKeepTheOpenGroupAndTheSelectedRow)
{
    // The main window's refresh after an undo or redo.
    ContainerShell shell;
    shell.RefreshWindows = [] {
        ResetCatalogueWindowKeepingView(FactoryType::Material);
        RefreshCatalogueWindows(FactoryType::Material);
    };
    SetContainerShell(shell);
    const qint32 group = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Szigetelések"));
    const qint32 sub = m_materials->CreateItem(ItemCode::MaterialGroup, group, QStringLiteral("Kőzetgyapot"));
    // This group stays collapsed throughout. It shows that the view is restored node by node and
    // not by expanding the whole tree.
    m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazatok"));
    AddMaterial(*m_materials, sub, QStringLiteral("Lemez"), 140);
    AddMaterial(*m_materials, sub, QStringLiteral("Tábla"), 100);
    TChildWinForm &w = Open(1, *m_materials);
    // Sets the view that has to survive. "Tábla" is the second row, so a list that fell back to
    // its first row would be noticed.
    auto open = [&] {
        Node(w, QStringLiteral("Szigetelések"))->setExpanded(true);
        w.SelectNode(Node(w, QStringLiteral("Kőzetgyapot")));
        SelectRow(w, QStringLiteral("Tábla"));
    };
    auto expectOpen = [&](const char *step) {
        SCOPED_TRACE(step);
        // Nodes are looked up by their text each time, because a rebuilt tree has new items and a
        // pointer kept from before may no longer be valid. The ASSERT stops only this lambda, not
        // the test.
        ASSERT_NE(Node(w, QStringLiteral("Szigetelések")), nullptr);
        EXPECT_TRUE(Node(w, QStringLiteral("Szigetelések"))->isExpanded());
        EXPECT_FALSE(Node(w, QStringLiteral("Falazatok"))->isExpanded());
        EXPECT_EQ(w.SelectedNode(), Node(w, QStringLiteral("Kőzetgyapot")));
        EXPECT_EQ(w.CurrentGroupID, sub);
        EXPECT_EQ(Rows(w), (QStringList{QStringLiteral("Lemez"), QStringLiteral("Tábla")}));
        EXPECT_EQ(TChildWinForm::RowName(w.SelectedRow()), QStringLiteral("Tábla"));
    };
    open();
    // Made behind the window's back, to give the undo a step that has nothing to do with the
    // selected group.
    m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Új csoport"));
    w.UndoActionExecute();
    EXPECT_EQ(Node(w, QStringLiteral("Új csoport")), nullptr);
    expectOpen("undo");
    w.RedoActionExecute();
    EXPECT_NE(Node(w, QStringLiteral("Új csoport")), nullptr);
    expectOpen("redo");

    // A group that the undo takes away leaves the window on its root.
    w.SelectNode(Node(w, QStringLiteral("Új csoport")));
    w.UndoActionExecute();
    EXPECT_EQ(Node(w, QStringLiteral("Új csoport")), nullptr);
    EXPECT_EQ(w.SelectedNode(), Root(w));
    EXPECT_EQ(w.CurrentGroupID, 0);
    EXPECT_TRUE(Node(w, QStringLiteral("Szigetelések"))->isExpanded());
}

// Deleting a group works through its subgroups one after the other and stops at the first building
// that may not go. The tree is A with B and C inside; B holds an empty building and C one with
// rooms.
TEST_F(ChildWinFormTest, AGroupHoldingABuildingWithRoomsStopsTheDeletion)
{
    TDataModuleForm &p = Project();
    const qint32 a = p.CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("A"));
    const qint32 b = p.CreateItem(ItemCode::BuildingGroup, a, QStringLiteral("B"));
    p.CreateItem(ItemCode::Building, b, QStringLiteral("Üres ház"));
    const qint32 c = p.CreateItem(ItemCode::BuildingGroup, a, QStringLiteral("C"));
    p.CreateItem(ItemCode::Building, c, QStringLiteral("Lakott ház"));
    // Stands in for the real look into a building and reports contents for "Lakott ház" alone, so
    // B can be deleted and C can't.
    SetBuildingContentsCheck(
        [](TDataModuleForm &, const QString &name, qint32) { return name == QStringLiteral("Lakott ház"); });
    TChildWinForm &w = Open(4, p);
    w.SelectNode(Root(w)->child(0));
    m_prompts.Answer(IDYES);
    w.DeleteGroupExecute();
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_BUILDINGHASROOMREF")));
    // What was deleted before the refusal stays deleted.
    EXPECT_FALSE(p.FindItem(ItemCode::BuildingGroup, a, QStringLiteral("B")));
    EXPECT_TRUE(p.FindItem(ItemCode::BuildingGroup, a, QStringLiteral("C")));
    EXPECT_TRUE(p.FindItem(ItemCode::Building, c, QStringLiteral("Lakott ház")));
    // The window has to show the half-done state as it is: A is still under the root, and C is its
    // one remaining child.
    ASSERT_EQ(Root(w)->childCount(), 1);
    EXPECT_EQ(Root(w)->child(0)->childCount(), 1);
}

TEST_F(ChildWinFormTest, ComplexDeleteTakesTheChosenItemsInOneStep)
{
    const qint32 group = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Fák"));
    AddMaterial(*m_materials, group, QStringLiteral("Tölgy"), 700);
    AddMaterial(*m_materials, group, QStringLiteral("Fenyő"), 500);
    AddMaterial(*m_materials, 0, QStringLiteral("Acél"), 7800);
    const int steps = int(m_materials->UndoList().size());
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w)->child(0));
    QStringList ticked;
    // Takes the place of the fixture's runner for this test, since the dialog to answer here is
    // the item chooser and not the name prompt.
    SetModalRunner([&](QDialog &dialog) -> int {
        auto *chooser = qobject_cast<TExportForm *>(&dialog);
        if (!chooser)
            return IDCANCEL;
        // Goes through the chooser's whole tree, so it finds "Tölgy" inside its group as well as
        // "Acél" in the root. Both are ticked through the hierarchy's own toggle, as the chooser
        // keeps its selection there.
        for (QTreeWidgetItemIterator it(chooser->ItemView); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("Tölgy") || (*it)->text(0) == QStringLiteral("Acél")) {
                chooser->Hierarchy->ToggleNode(*it);
                ticked << (*it)->text(0);
            }
        // Limits the command to the ticked items; the dialog is then closed by its own OK step so
        // that its result is set as usual.
        chooser->SelectedButton->setChecked(true);
        chooser->OKClick();
        return chooser->result();
    });
    w.ComplexDeleteExecute();
    // If a name were not found in the chooser, nothing would be ticked for it. This check points
    // to that cause before the deletions are examined.
    EXPECT_EQ(ticked.size(), 2);
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, group, QStringLiteral("Tölgy")));
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, 0, QStringLiteral("Acél")));
    EXPECT_TRUE(m_materials->FindItem(ItemCode::Material, group, QStringLiteral("Fenyő")));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Fenyő")}) << "the list is refilled";
    // The two items come from different groups, yet the whole command adds a single step.
    ASSERT_EQ(m_materials->UndoList().size(), steps + 1);
    EXPECT_EQ(m_materials->UndoList().first().Name, Tr(QStringLiteral("IDS_SSCOMPLEXDELETE")));
}

// The rule is checked before the prompt opens, so the user is not asked for a name that could not
// be used.
TEST_F(ChildWinFormTest, RoomsNeedABuildingFirst)
{
    TChildWinForm &w = Open(3, Project());
    w.SelectNode(Root(w));
    Names << QStringLiteral("Nappali");
    w.CreateItemExecute();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NEEDBUILDING")));
    EXPECT_TRUE(Prompted.isEmpty()) << "no prompt is shown";
    // The runner uses up a queued name for any dialog it is given, so a name still in the queue
    // shows that no dialog was run.
    EXPECT_EQ(Names.size(), 1);
}

TEST_F(ChildWinFormTest, OnlyTheFirstWindowOfAKindIsRefreshed)
{
    TDataModuleForm &p = Project();
    TDataModuleForm common(m_dir.path() + QLatin1Char('/'), QStringLiteral("c.kxm"), true, ContainerKind::PanelDB);
    // Both windows are of kind 2 but show different containers, the project and a common one. The
    // project's is opened first, and that order decides which one the refresh reaches.
    TChildWinForm &first = Open(2, p);
    TChildWinForm &second = Open(2, common, QStringLiteral("Közös"));
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Közös"));
    first.SelectNode(Root(first));
    second.SelectNode(Root(second));
    // Entries are added directly to both containers, so both lists are out of date before the
    // refresh. The second one staying empty is then a real result.
    p.CreateItem(ItemCode::Panel, 0, QStringLiteral("Új"));
    common.CreateItem(ItemCode::Panel, 0, QStringLiteral("Új közös"));
    RefreshCatalogueWindows(2);
    EXPECT_EQ(Rows(first), QStringList{QStringLiteral("Új")});
    EXPECT_TRUE(Rows(second).isEmpty());
    // Deleted by hand because common is a local of this test: it goes before the fixture closes
    // the remaining windows, and the window must not outlive its container.
    delete &second;
}

TEST_F(ChildWinFormTest, UndoIsOffInNetworkMode)
{
    bool network = false;
    ContainerShell shell;
    // Reads the variable through a reference, so changing network takes effect at the next
    // PrepareMenu without setting the shell again.
    shell.NetworkMode = [&] { return network; };
    SetContainerShell(shell);
    TChildWinForm &w = Open(1, *m_materials);
    // Gives the undo command a step to work on. Without one it would be greyed anyway, and the
    // test could not tell the network mode from an empty list.
    m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("G"));
    EXPECT_TRUE(Enabled(w, "UndoAction"));
    network = true;
    EXPECT_FALSE(Enabled(w, "UndoAction"));
    // The step is still there, but the greyed command drops its name and shows the plain word.
    EXPECT_EQ(w.Action(QStringLiteral("UndoAction"))->text(), QStringLiteral("Visszavonás"));
}

TEST_F(ChildWinFormTest, WithoutAStepTheUndoCommandsArePlainInBothLanguages)
{
    // Reads the language files with a separate object and then copies each language into the
    // shared list, so the texts under test are those of the files.
    TKVLanguages files;
    files.RestrictPlainFiles = false;
    files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    // Emptied first, so that the Hungarian selected below is the one from the files and not one
    // that was there already.
    Languages().ClearLanguages();
    for (const TLanguage &language : files.LanguageList())
        Languages().AddLanguage(language);
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    ASSERT_EQ(Languages().GetLanguageName(), QStringLiteral("Magyar"));
    TChildWinForm &w = Open(1, *m_materials);
    EXPECT_FALSE(Enabled(w, "UndoAction"));
    EXPECT_EQ(w.Action(QStringLiteral("UndoAction"))->text(), QStringLiteral("Visszavonás"));
    EXPECT_EQ(w.Action(QStringLiteral("RedoAction"))->text(), QStringLiteral("Mégis"));
    // Greyed, they say why.
    EXPECT_EQ(w.Action(QStringLiteral("UndoAction"))->toolTip(), Tr(QStringLiteral("IDS_NOTHINGTOUNDO")));
    EXPECT_EQ(w.Action(QStringLiteral("RedoAction"))->toolTip(), Tr(QStringLiteral("IDS_NOTHINGTOREDO")));
    // With a step the text names it.
    m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("G"));
    EXPECT_TRUE(Enabled(w, "UndoAction"));
    EXPECT_NE(w.Action(QStringLiteral("UndoAction"))->toolTip(), Tr(QStringLiteral("IDS_NOTHINGTOUNDO")));
    // Put together from three parts: the prefix with its colon, the text for a creation, and the
    // name "G" of the new group.
    EXPECT_EQ(w.Action(QStringLiteral("UndoAction"))->text(),
              QStringLiteral("Visszavonás: ") + Tr(QStringLiteral("IDS_SSCREATE")) + QStringLiteral("G"));
    // The English texts are built the same way.
    const auto english = [](const char *key) {
        // Asks for the text of a given language directly, so the English texts are checked while
        // Hungarian stays selected.
        return Languages().GetLanguageTextOf(QStringLiteral("English"), QString::fromLatin1(key));
    };
    EXPECT_EQ(english("IDS_UNDOMENU"), QStringLiteral("Undo"));
    EXPECT_EQ(english("IDS_REDOMENU"), QStringLiteral("Redo"));
    EXPECT_EQ(english("IDS_UNDOCAPTION"), QStringLiteral("Undo: "));
    EXPECT_EQ(english("IDS_REDOCAPTION"), QStringLiteral("Redo: "));
    // The windows go before the languages do. Then the built-in language is put back, because the
    // language list is shared and later tests read their texts from it.
    CloseWindows();
    Languages().ClearLanguages();
    EnsureBuiltinLanguage(Languages());
}

TEST_F(ChildWinFormTest, OnlyTheColumnLayoutIsLeftToACommandOfAnotherSubsystem)
{
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    // The clipboard, file and naming commands are the window's own: a
    // command registered under their names is never asked for.
    int registered = 0;
    const char *own[] = {"Export", "ImportFromFile", "RenameGroup"};
    // Registers a counter under each name, which would run if the window looked for a registered
    // command first.
    for (const char *name : own)
        RegisterCatalogueCommand(QString::fromLatin1(name), [&](TChildWinForm &) { ++registered; });
    // No name is queued, so any dialog these commands give to the runner is cancelled and they end
    // without a message.
    for (const char *name : own)
        w.Action(QString::fromLatin1(name))->trigger();
    // The registrations are emptied here because they hold a reference to the local counter.
    for (const char *name : own)
        RegisterCatalogueCommand(QString::fromLatin1(name), {});
    EXPECT_EQ(registered, 0);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());

    // The column layout belongs to the list views; until they register it the
    // window says that it is not there yet.
    w.Action(QStringLiteral("ChangeColumn"))->trigger();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NOTAVAILABLE")));
    int ran = 0;
    RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), [&](TChildWinForm &window) {
        EXPECT_EQ(&window, &w);
        ++ran;
    });
    w.Action(QStringLiteral("ChangeColumn"))->trigger();
    // A click on the list's header leads to the same command as the menu entry, which makes ran 2:
    // once from the action, once from the header.
    emit w.ItemsView->header()->sectionClicked(0);
    RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), {});
    EXPECT_EQ(ran, 2);
    // Still the one message from before the registration, so neither of the two later runs
    // reported the command as unavailable.
    EXPECT_EQ(m_prompts.Messages.size(), 1);
}

// A list opens on the group it was left on, with the subgroups' items as
// they were; each list keeps its own, and one whose group is gone opens on
// its root with every item.
TEST_F(ChildWinFormTest, AListOpensOnTheGroupItWasLeftOn)
{
    const qint32 concrete = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Betonok"));
    const qint32 light = m_materials->CreateItem(ItemCode::MaterialGroup, concrete, QStringLiteral("Könnyűbetonok"));
    AddMaterial(*m_materials, 0, QStringLiteral("Felső"), 100);
    AddMaterial(*m_materials, concrete, QStringLiteral("Beton"), 2400);
    AddMaterial(*m_materials, light, QStringLiteral("Gázbeton"), 500);
    const QString materials = Tr(QStringLiteral("IDS_PRINTCATEGORY+1"));
    {
        TChildWinForm &w = Open(FactoryType::Material, *m_materials);
        EXPECT_EQ(Rows(w), (QStringList{"Felső", "Beton", "Gázbeton"}));
        w.SelectNode(Node(w, QStringLiteral("Betonok")));
        EXPECT_EQ(Rows(w), (QStringList{"Beton", "Gázbeton"}));
        w.SetShowSubgroupItems(false);
        // The window is gone after this, so w must not be used again. Each block opens a new
        // window to see what was remembered of the one before.
        CloseWindows();
    }
    {
        TChildWinForm &w = Open(FactoryType::Material, *m_materials);
        // The node belongs to the new window's tree, so it is the group that was remembered and
        // not the tree item.
        EXPECT_EQ(w.SelectedNode(), Node(w, QStringLiteral("Betonok")));
        EXPECT_FALSE(w.ShowsSubgroupItems());
        EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Beton")});
        EXPECT_EQ(w.windowTitle(), materials + QStringLiteral(" - Betonok"));
        // A group further down, with the subgroups' items on again.
        w.SetShowSubgroupItems(true);
        w.SelectNode(Node(w, QStringLiteral("Könnyűbetonok")));
        CloseWindows();
    }
    {
        TChildWinForm &w = Open(FactoryType::Material, *m_materials);
        QTreeWidgetItem *node = Node(w, QStringLiteral("Könnyűbetonok"));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(w.SelectedNode(), node);
        EXPECT_TRUE(node->parent()->isExpanded()) << "the group is in view";
        EXPECT_TRUE(w.ShowsSubgroupItems());
        EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Gázbeton")});
        EXPECT_EQ(w.windowTitle(), materials + QStringLiteral(" - Betonok - Könnyűbetonok"));
        CloseWindows();
    }

    // The project's structures and the common ones are lists of their own.
    TDataModuleForm &p = Project();
    TDataModuleForm common(m_dir.path() + QLatin1Char('/'), QStringLiteral("k.kxs"), true, ContainerKind::PanelDB);
    // Both containers get the same group and item names. A list that took over the other's group
    // would therefore find a matching one, and the checks for the root below would fail.
    for (TDataModuleForm *c : {&p, &common}) {
        c->BeginSession(QStringLiteral("setup"));
        const qint32 walls = c->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
        c->CreateItem(ItemCode::Panel, walls, QStringLiteral("Külső fal"));
        c->EndSession();
    }
    {
        TChildWinForm &w = Open(FactoryType::Panel, p);
        EXPECT_EQ(w.SelectedNode(), Root(w)) << "the materials' group is not the structures'";
        EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Külső fal")});
        w.SelectNode(Node(w, QStringLiteral("Falak")));
        CloseWindows();
    }
    {
        TChildWinForm &w = Open(FactoryType::Panel, common, QStringLiteral("Közös"));
        EXPECT_EQ(w.SelectedNode(), Root(w)) << "the project's structures' group is not the common ones'";
        EXPECT_TRUE(w.ShowsSubgroupItems());
        EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Külső fal")});
        CloseWindows();
    }
    {
        TChildWinForm &w = Open(FactoryType::Panel, p);
        // The common list was closed on its root in the meantime. The project's list still opens
        // on "Falak", so closing one did not overwrite what the other had remembered.
        EXPECT_EQ(w.SelectedNode(), Node(w, QStringLiteral("Falak")));
        CloseWindows();
    }

    // The group is gone: the root with every item.
    ASSERT_TRUE(m_materials->DeleteGroup(ItemCode::MaterialGroup, ItemCode::Material, light,
                                         QStringLiteral("Könnyűbetonok"), concrete));
    TChildWinForm &w = Open(FactoryType::Material, *m_materials);
    EXPECT_EQ(w.SelectedNode(), Root(w));
    EXPECT_TRUE(w.ShowsSubgroupItems());
    EXPECT_EQ(Rows(w), (QStringList{"Felső", "Beton"}));
    EXPECT_EQ(w.windowTitle(), materials + QStringLiteral(" – ") + Tr(QStringLiteral("IDS_LISTALLGROUPS")));
}

// Every kind the lists create: a new item whose dialog is cancelled leaves
// its container exactly as it was, even after the dialog stored a further
// entry on the way; OK keeps both as one step named by the creation; a
// cancelled edit of the item changes nothing either.
TEST_F(ChildWinFormTest, ACreatedItemWhoseDialogIsCancelledLeavesItsContainerAsItWas)
{
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterFloorHeatingRounds();
    RegisterEmitters();
    RegisterHydraulicNetwork();
    TDataModuleForm &p = Project();
    // A room belongs to a building.
    p.BeginSession(QStringLiteral("setup"));
    p.CreateItem(ItemCode::Building, 0, QStringLiteral("Ház"));
    p.EndSession();
    TDataModuleForm common(m_dir.path() + QLatin1Char('/'), QStringLiteral("k.kxs"), true, ContainerKind::PanelDB);
    struct Case {
        int Kind;
        TDataModuleForm *Container;
    };
    const Case cases[] = {
        {FactoryType::Material, m_materials.get()},   {FactoryType::Panel, &p},
        {FactoryType::Panel, &common},                {FactoryType::Room, &p},
        {FactoryType::Building, &p},                  {FactoryType::OneTubeRound, &p},
        {FactoryType::FloorHeatingRound, &p},         {FactoryType::Consumer, &p},
        {FactoryType::HeatChanger, &p},               {FactoryType::NormalSection, &p},
        {FactoryType::NormalPoint, &p},               {FactoryType::PressureLimiter, &p},
        {FactoryType::PressureDifference, &p},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " in container kind " << c.Container->Kind());
        TDataModuleForm &container = *c.Container;
        TChildWinForm &w = Open(c.Kind, container);
        w.SelectNode(Root(w));
        bool accept = false;
        int opened = 0;
        RegisterItemDialog(w.ItemType, [&](DBItem &, QObject *) {
            ++opened;
            // Stores a group while the item's dialog is open, as part of the same session. The
            // counter keeps the names apart: "Mellék 1" from the cancelled creation, "Mellék 2"
            // from the accepted one, "Mellék 3" from the cancelled edit.
            container.CreateItem(w.GroupType, 0, QStringLiteral("Mellék %1").arg(opened));
            return accept;
        });
        const QStringList entries = ContainerEntries(container);
        // Compared with its earlier value and not with false, because the project was changed by
        // the setup and by the cases before this one.
        const bool modified = container.IsModified();
        const qsizetype steps = container.UndoList().size();
        const qsizetype redo = container.RedoList().size();
        const QStringList rows = Rows(w);

        Names << QStringLiteral("Kamra");
        w.CreateItemExecute();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(ContainerEntries(container), entries);
        EXPECT_EQ(container.IsModified(), modified) << "no change mark";
        EXPECT_EQ(container.UndoList().size(), steps) << "no undo step";
        // Starting and dropping a session must not touch the redo list either.
        EXPECT_EQ(container.RedoList().size(), redo);
        EXPECT_FALSE(container.SessionOpen());
        EXPECT_EQ(Rows(w), rows);
        w.RefreshList();
        EXPECT_EQ(Rows(w), rows);

        accept = true;
        Names << QStringLiteral("Kamra");
        w.CreateItemExecute();
        EXPECT_TRUE(container.FindItem(w.ItemType, 0, QStringLiteral("Kamra")));
        // "Mellék 2" is expected, as the accepted dialog was the second to open. It shares the
        // creation's single undo step.
        EXPECT_TRUE(container.FindItem(w.GroupType, 0, QStringLiteral("Mellék 2")));
        ASSERT_EQ(container.UndoList().size(), steps + 1);
        EXPECT_EQ(container.UndoList().first().Name, Tr(QStringLiteral("IDS_SSCREATE")) + QStringLiteral("Kamra"));
        EXPECT_TRUE(Rows(w).contains(QStringLiteral("Kamra")));

        accept = false;
        const QStringList created = ContainerEntries(container);
        SelectRow(w, QStringLiteral("Kamra"));
        w.ItemModify();
        EXPECT_EQ(opened, 3);
        // The third opening stored "Mellék 3" and was then cancelled, so the entries must match
        // the list taken after the accepted creation, without that group.
        EXPECT_EQ(ContainerEntries(container), created);
        EXPECT_EQ(container.UndoList().size(), steps + 1);
        EXPECT_FALSE(container.SessionOpen());
        // The handler holds this pass's variables by reference and must be gone before the next
        // pass starts.
        RegisterItemDialog(w.ItemType, {});
        CloseWindows();
    }
}

TEST_F(ChildWinFormTest, ADeleteIsOneUndoStepWithWhatItChangesElsewhere)
{
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterFloorHeatingRounds();
    RegisterEmitters();
    RegisterHydraulicNetwork();
    TDataModuleForm &p = Project();
    p.BeginSession(QStringLiteral("setup"));
    p.CreateItem(ItemCode::Building, 0, QStringLiteral("Ház"));
    p.EndSession();
    // Deleting a room brings its building up to date: the building's record
    // is written again.
    int recalculated = 0;
    // Numbers the records, so that each write differs from the one before and the building's
    // record really changes with each recalculation.
    int written = 0;
    CatalogueServices services = CurrentCatalogueServices();
    services.RecalculateBuildings = [&](const QList<Reference> *) {
        ++recalculated;
        // Makes the building the current entry, which is the one WriteCurrentItem writes to.
        // Without this search the record could land on whatever entry was found last.
        ASSERT_TRUE(p.FindItem(ItemCode::Building, 0, QStringLiteral("Ház")));
        TMemoryStream record(QByteArray("szobák nélkül ") + QByteArray::number(++written));
        p.WriteCurrentItem(record);
    };
    const CatalogueServices previous = SetCatalogueServices(services);
    TDataModuleForm common(m_dir.path() + QLatin1Char('/'), QStringLiteral("k.kxs"), true, ContainerKind::PanelDB);
    struct Case {
        int Kind;
        TDataModuleForm *Container;
        // How often the deletion of one item of this kind must call the recalculation: once for a
        // room, not at all for the others.
        int Recalculations;
    };
    const Case cases[] = {
        {FactoryType::Material, m_materials.get(), 0}, {FactoryType::Panel, &p, 0},
        {FactoryType::Panel, &common, 0},              {FactoryType::Room, &p, 1},
        {FactoryType::Building, &p, 0},                {FactoryType::OneTubeRound, &p, 0},
        {FactoryType::FloorHeatingRound, &p, 0},       {FactoryType::Consumer, &p, 0},
        {FactoryType::HeatChanger, &p, 0},             {FactoryType::NormalSection, &p, 0},
        {FactoryType::NormalPoint, &p, 0},             {FactoryType::PressureLimiter, &p, 0},
        {FactoryType::PressureDifference, &p, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " in container kind " << c.Container->Kind());
        TDataModuleForm &container = *c.Container;
        TChildWinForm &w = Open(c.Kind, container);
        w.SelectNode(Root(w));
        RegisterItemDialog(w.ItemType, [](DBItem &, QObject *) { return true; });
        Names << QStringLiteral("Konyha");
        w.CreateItemExecute();
        ASSERT_TRUE(container.FindItem(w.ItemType, 0, QStringLiteral("Konyha")));
        const QStringList entries = ContainerEntries(container);
        const qsizetype steps = container.UndoList().size();
        // Set back to 0 here so that only the deletion is counted, not a call made while the item
        // was being created.
        recalculated = 0;

        SelectRow(w, QStringLiteral("Konyha"));
        m_prompts.Answer(IDYES);
        w.Action(QStringLiteral("DeleteItem"))->trigger();
        EXPECT_FALSE(container.FindItem(w.ItemType, 0, QStringLiteral("Konyha")));
        EXPECT_EQ(recalculated, c.Recalculations);
        EXPECT_FALSE(container.SessionOpen());
        // For a room the same command also rewrites the building, and both changes must end up in
        // the one step.
        ASSERT_EQ(container.UndoList().size(), steps + 1) << "one undo step";
        EXPECT_EQ(container.UndoList().first().Name, Tr(QStringLiteral("IDS_SSDELETEITEM")) + QStringLiteral("Konyha"));
        w.PrepareMenu();
        EXPECT_EQ(w.Action(QStringLiteral("UndoAction"))->text(),
                  Tr(QStringLiteral("IDS_UNDOCAPTION")) + Tr(QStringLiteral("IDS_SSDELETEITEM")) + QStringLiteral("Konyha"));

        // One undo brings the item and the other items' records back.
        w.UndoActionExecute();
        // Compares the whole container with the list taken before the deletion, so a leftover in
        // another entry would show as well. The restored item stays for the cases that follow,
        // which is why each of them takes its own starting values.
        EXPECT_EQ(ContainerEntries(container), entries);
        EXPECT_EQ(container.UndoList().size(), steps);
        EXPECT_TRUE(container.FindItem(w.ItemType, 0, QStringLiteral("Konyha")));
        RegisterItemDialog(w.ItemType, {});
        CloseWindows();
    }
    // The hook refers to locals of this test, so the former services are put back before the test
    // ends.
    SetCatalogueServices(previous);
}

} // namespace
