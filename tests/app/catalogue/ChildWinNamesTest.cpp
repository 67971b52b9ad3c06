// The list window's renaming, moving and search, driven offscreen through its
// tree, its list, their caption editors, its actions and the search dialog's
// buttons: what reaches the container, what the user is told, and what the
// window shows afterwards.

#include "ListWindowTestSupport.h"

#include "core/SafeFormat.h"

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "core/BuiltinLanguage.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "platform/Registry.h"
#include "widgets/toolkit/DragDrop.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"
#include "widgets/SearchAndReplaceForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The em dash that joins the two halves of a section's name, as in P1—P2. Tests build two-part
// names around it, and the search tests rely on its belonging to neither half.
const QChar Dash(0x2014);

// Adds to the list window fixture the steps these tests share: filling a container directly,
// typing into a caption editor, sending mouse events to a view and opening the search dialog.
// Items are made behind the window's back, so a test fills the container before it opens the
// window or calls RefillTree afterwards.
class ChildWinNamesTest : public ListWindowTest {
protected:
    // The search dialog is reached through a global function and can outlive a list window, so it
    // is deleted here; otherwise its texts and check marks could carry over into the next test.
    // Deleting is harmless when CatalogueSearchDialog returns null, as it does once the dialog's
    // owner has gone.
    ~ChildWinNamesTest() override
    {
        CloseWindows();
        delete CatalogueSearchDialog();
    }

    // Shown, with every group open, so that the views have places to click.
    TChildWinForm &Open(int kind, TDataModuleForm &container)
    {
        // The qualified name reaches the base fixture's Open, which this one hides; an unqualified
        // call would recurse without end.
        TChildWinForm &w = ListWindowTest::Open(kind, container);
        w.resize(900, 600);
        w.show();
        // An item under a closed parent has no visible rectangle, so At could not give a point on
        // it. Only nodes that exist now are opened.
        w.TreeView->expandAll();
        return w;
    }
    // Returns the new group's ID, which serves as the parent for further groups and items; parent
    // 0 is the root. The name is read as UTF-8, so accented literals arrive intact.
    qint32 Group(TDataModuleForm &c, qint32 parent, const char *name, qint16 type = ItemCode::MaterialGroup)
    {
        return c.CreateItem(type, parent, QString::fromUtf8(name));
    }
    // The density serves as a marker: a test gives an unusual value, such as 1234, and reads it
    // back after a rename or move to prove that the record itself went along and not just its
    // name. The ASSERT lines leave only this helper, not the test that calls it.
    void AddMaterial(TDataModuleForm &c, qint32 group, const QString &name, float density = 1000)
    {
        Material m;
        m.Type = mtThick;
        m.Density = density;
        m.SetNameAndID(name, c.CreateItem(ItemCode::Material, group, name));
        ASSERT_TRUE(c.FindItem(ItemCode::Material, group, name));
        ASSERT_TRUE(m.SaveToDB(c));
    }
    // A failed ASSERT returns from this helper alone, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    static void AddPanel(TDataModuleForm &c, qint32 group, const QString &name)
    {
        Panel panel;
        panel.SetNameAndID(name, c.CreateItem(ItemCode::Panel, group, name));
        ASSERT_TRUE(c.FindItem(ItemCode::Panel, group, name));
        ASSERT_TRUE(panel.SaveToDB(c));
    }
    // More than a yes or no: a successful lookup leaves the container standing on the item found.
    // Tests read CurrentItemID or call LoadFromRecord right after it, so no other lookup may come
    // in between.
    static bool Has(TDataModuleForm &c, qint16 type, qint32 group, const QString &name)
    {
        return c.FindItem(type, group, name);
    }
    static QString SelectedRowName(const TChildWinForm &w) { return TChildWinForm::RowName(w.SelectedRow()); }
    // Scrolling comes first because the rectangle is in viewport coordinates and changes with the
    // scroll position. The point is good only until the view scrolls or is refilled again.
    static QPoint At(QTreeWidget *view, QTreeWidgetItem *item)
    {
        view->scrollToItem(item);
        return view->visualItemRect(item).center();
    }
    // A point near the bottom left corner, for example (5, 397) in a viewport 400 high. It misses
    // every row only while the rows do not fill the view, so tests that use it must keep their
    // lists short.
    static QPoint Nowhere(QTreeWidget *view) { return QPoint(5, view->viewport()->height() - 3); }

    // The open caption editor of a view, or null.
    static QLineEdit *Editor(QTreeWidget *view)
    {
        // Qt's item views drop a finished editor with deleteLater, and processEvents on its own
        // need not carry that out. Flushing the deletions here keeps a closed editor from being
        // found as if it were still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The object name tells the caption editor from other line edits in the viewport, and the
        // visibility check passes over one that is already closed but still exists.
        for (QLineEdit *editor : view->viewport()->findChildren<QLineEdit *>(QStringLiteral("CaptionEditor")))
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Types the text into the open caption editor and presses Enter.
    static void TypeAndEnter(QTreeWidget *view, const QString &text)
    {
        QLineEdit *editor = Editor(view);
        ASSERT_NE(editor, nullptr);
        // Replaces the whole caption, whatever was selected in the editor, so the text given is
        // the complete new name, trailing spaces included.
        editor->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        // Qt's item delegates answer Enter with a queued commit. Without this turn of the event
        // queue the caller would look at the container before the rename had been tried.
        QCoreApplication::processEvents();
    }
    // Goes through the viewport, where a Qt item view receives its mouse events, so selection,
    // closing an open editor and the window's own mouse handling all take part. Tests that want
    // only the window's handling call ItemsViewMouseDown or TreeViewMouseDown instead.
    static void Press(QTreeWidget *view, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
                      QEvent::Type type = QEvent::MouseButtonPress)
    {
        QMouseEvent press(type, QPointF(pos), QPointF(view->viewport()->mapToGlobal(pos)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &press);
        // A release names the button that went up but reports no buttons still held, as Qt does
        // for a real mouse. The drag state a press set is therefore checked after the button is up
        // again.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), QPointF(view->viewport()->mapToGlobal(pos)),
                            button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release);
    }
    // The number of undo steps. Tests take it before an action and compare afterwards: an equal
    // count means nothing was stored, and one more means that all changes went into a single step.
    int Sessions(TDataModuleForm &c) const { return int(c.UndoList().size()); }
    static QString Text(const char *key) { return Languages().TextOrKey(QString::fromLatin1(key)); }

    // The search dialog, opened by the window's search action.
    TSearchAndReplaceForm &SearchDialog(TChildWinForm &w)
    {
        w.Action(QStringLiteral("SearchAction"))->trigger();
        TSearchAndReplaceForm *dialog = CatalogueSearchDialog();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return a reference.
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
};

// ---------------------------------------------------------------------------
// Renaming in place

TEST_F(ChildWinNamesTest, AGroupIsRenamedInPlace)
{
    const qint32 concrete = Group(*m_materials, 0, "Betonok");
    // Put in the group so that the end of the test can look it up under the same group ID after
    // the rename.
    AddMaterial(*m_materials, concrete, QStringLiteral("C20"), 2400);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("Betonok")));
    w.Action(QStringLiteral("RenameGroup"))->trigger();
    ASSERT_NE(Editor(w.TreeView), nullptr);
    EXPECT_EQ(Editor(w.TreeView)->text(), QStringLiteral("Betonok"));
    TypeAndEnter(w.TreeView, QStringLiteral("Beton és vasbeton"));

    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_FALSE(Has(*m_materials, ItemCode::MaterialGroup, 0, QStringLiteral("Betonok")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, 0, QStringLiteral("Beton és vasbeton")));
    // The lookup just above left the container on the renamed group, so this compares its ID with
    // the one from before. An equal ID means the group was renamed and not created anew, which is
    // what keeps its items attached.
    EXPECT_EQ(m_materials->CurrentItemID(), concrete);
    QTreeWidgetItem *node = w.SelectedNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("Beton és vasbeton"));
    // The window keeps its own copy of the group's name and builds its title from it, so both have
    // to follow the rename along with the node's text.
    EXPECT_EQ(w.CurrentGroupName, QStringLiteral("Beton és vasbeton"));
    EXPECT_EQ(w.windowTitle(), Root(w)->text(0) + QStringLiteral(" - Beton és vasbeton"));
    // A finished rename disarms dragging, so that the next press only selects and arms again.
    EXPECT_FALSE(w.DragArmed);
    // The group's items went with it.
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, concrete, QStringLiteral("C20")));
    // The caption of the latest undo step. Only its beginning is compared, which leaves room for
    // anything that follows the text for a rename.
    QString session;
    ASSERT_TRUE(m_materials->UndoCaption(session));
    EXPECT_TRUE(session.startsWith(Tr(QStringLiteral("IDS_SSRENAME")))) << session.toStdString();
}

TEST_F(ChildWinNamesTest, RefusedGroupNamesKeepTheOldText)
{
    const qint32 a = Group(*m_materials, 0, "Betonok");
    Group(*m_materials, 0, "Téglák");
    const qint32 sub = Group(*m_materials, a, "Könnyű");
    TChildWinForm &w = Open(1, *m_materials);
    // Names are trimmed before they are judged. "Betonok" with trailing spaces becomes the old
    // name and is dropped silently, while "Téglák" with trailing spaces becomes a sibling's name
    // and is refused with a message. A null Node stands for the root, whose name cannot change at
    // all.
    const struct {
        const char *Node;
        QString Text;
        const char *Message; // null: nothing said
        // False just for the first case, where the text comes back exactly as it was. Trailing
        // spaces or a blank text already count as an edit and disarm dragging, even though nothing
        // is stored.
        bool ClearsArming;
    } cases[] = {
        {"Betonok", QStringLiteral("Betonok"), nullptr, false},
        {"Betonok", QStringLiteral("Betonok   "), nullptr, true},
        {"Betonok", QStringLiteral("   "), nullptr, true},
        {"Betonok", QStringLiteral("Beton\\vas"), "IDS_NAMEPROHIBITEDCHARS", true},
        {"Betonok", QStringLiteral("Téglák"), "IDS_GROUPNAMEEXIST", true},
        {"Betonok", QStringLiteral("Téglák  "), "IDS_GROUPNAMEEXIST", true},
        {nullptr, QStringLiteral("Minden anyag"), "IDS_ROOTNAMECANNOTCHANGE", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        m_prompts.Messages.clear();
        // Set anew for each case, since a case that clears the flag would otherwise decide the
        // result of the next.
        w.DragArmed = true;
        QTreeWidgetItem *node = c.Node ? Node(w, QString::fromUtf8(c.Node)) : Root(w);
        ASSERT_NE(node, nullptr);
        const QString before = node->text(0);
        const int sessions = Sessions(*m_materials);
        w.SelectNode(node);
        w.Action(QStringLiteral("RenameGroup"))->trigger();
        TypeAndEnter(w.TreeView, c.Text);
        // Reading through the same node pointer also relies on a refused name leaving the tree as
        // it is, without a refill.
        EXPECT_EQ(node->text(0), before);
        EXPECT_EQ(Sessions(*m_materials), sessions);
        EXPECT_EQ(w.DragArmed, !c.ClearsArming);
        if (c.Message) {
            ASSERT_EQ(MessageTexts().size(), 1);
            // Ten characters are enough to tell which message came, and the check does not depend
            // on anything filled in further along the text.
            EXPECT_TRUE(MessageTexts()[0].startsWith(Text(c.Message).left(10))) << MessageTexts()[0].toStdString();
        } else {
            EXPECT_TRUE(MessageTexts().isEmpty());
        }
    }
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, 0, QStringLiteral("Betonok")));
    // A name used under another parent is free here.
    m_prompts.Messages.clear();
    // Uniqueness is judged among the groups of one parent. "Könnyű" lies under "Betonok", so it
    // may take the name "Téglák" although a group of that name stands at the root.
    w.SelectNode(Node(w, QStringLiteral("Könnyű")));
    w.Action(QStringLiteral("RenameGroup"))->trigger();
    TypeAndEnter(w.TreeView, QStringLiteral("Téglák"));
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, a, QStringLiteral("Téglák")));
    EXPECT_EQ(m_materials->CurrentItemID(), sub);
}

TEST_F(ChildWinNamesTest, AnItemIsRenamedInPlaceAndKeepsItsData)
{
    const qint32 g = Group(*m_materials, 0, "Falazatok");
    AddMaterial(*m_materials, g, QStringLiteral("Tégla"), 1700);
    // A neighbour with another density, so that reading the wrong record after the rename would
    // show as 1600 instead of 1700.
    AddMaterial(*m_materials, g, QStringLiteral("Vályog"), 1600);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("Falazatok")));
    w.ItemsView->setCurrentItem(Row(w, QStringLiteral("Tégla")));
    w.Action(QStringLiteral("RenameItem"))->trigger();
    ASSERT_NE(Editor(w.ItemsView), nullptr);
    EXPECT_EQ(Editor(w.ItemsView)->text(), QStringLiteral("Tégla"));
    // The two trailing spaces must not be stored: the row and the record are looked up below
    // without them.
    TypeAndEnter(w.ItemsView, QStringLiteral("Kisméretű tégla  "));

    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // OldName holds the name from before the rename, not the one just typed.
    EXPECT_EQ(w.OldName, QStringLiteral("Tégla"));
    QTreeWidgetItem *row = Row(w, QStringLiteral("Kisméretű tégla"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("Kisméretű tégla"));
    EXPECT_FALSE(Has(*m_materials, ItemCode::Material, g, QStringLiteral("Tégla")));
    ASSERT_TRUE(Has(*m_materials, ItemCode::Material, g, QStringLiteral("Kisméretű tégla")));
    Material m;
    // Reads the record the container stands on, which is the one found by the line above. The
    // density shows that the rename kept the material's data.
    m.LoadFromRecord(*m_materials);
    EXPECT_FLOAT_EQ(m.Density, 1700);
    EXPECT_FALSE(w.DragArmed);
}

TEST_F(ChildWinNamesTest, RefusedItemNamesKeepTheCaption)
{
    const qint32 g = Group(*m_materials, 0, "Falazatok");
    AddMaterial(*m_materials, g, QStringLiteral("Tégla"));
    AddMaterial(*m_materials, g, QStringLiteral("Vályog"));
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("Falazatok")));
    // The first three cases come to nothing silently: the same name, the same name once trimmed,
    // and a name that is blank once trimmed. The last two reach the user as messages, one for the
    // backslash and one for the name of a neighbour in the same group.
    const struct {
        QString Text;
        const char *Message;
    } cases[] = {
        {QStringLiteral("Tégla"), nullptr},
        {QStringLiteral("Tégla "), nullptr},
        {QStringLiteral(" "), nullptr},
        {QStringLiteral("Tégla\\1"), "IDS_NAMEPROHIBITEDCHARS"},
        {QStringLiteral("Vályog"), "IDS_ITEMNAMEEXIST"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        m_prompts.Messages.clear();
        const int sessions = Sessions(*m_materials);
        // The row is read again after the edit, so this relies on a refused name leaving the list
        // unfilled; a refill would leave the pointer dangling.
        QTreeWidgetItem *row = Row(w, QStringLiteral("Tégla"));
        ASSERT_NE(row, nullptr);
        w.ItemsView->setCurrentItem(row);
        w.Action(QStringLiteral("RenameItem"))->trigger();
        TypeAndEnter(w.ItemsView, c.Text);
        EXPECT_EQ(row->text(0), QStringLiteral("Tégla"));
        EXPECT_EQ(TChildWinForm::RowName(row), QStringLiteral("Tégla"));
        EXPECT_EQ(Sessions(*m_materials), sessions);
        if (c.Message) {
            ASSERT_EQ(MessageTexts().size(), 1);
            EXPECT_TRUE(MessageTexts()[0].startsWith(Text(c.Message).left(10))) << MessageTexts()[0].toStdString();
        } else {
            EXPECT_TRUE(MessageTexts().isEmpty());
        }
    }
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, g, QStringLiteral("Tégla")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, g, QStringLiteral("Vályog")));
}

// A name edited in place stops at the container's 32 characters as it is
// typed, and the editor says the limit (its tooltip) and, once it is
// reached, that it is (a tooltip at the field); in the tree and the list.
TEST_F(ChildWinNamesTest, ACaptionEditorStopsAtTheNameLimitAndSaysIt)
{
    const qint32 g = Group(*m_materials, 0, "Falazatok");
    AddMaterial(*m_materials, g, QStringLiteral("Tégla"), 1700);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("Falazatok")));
    w.show();
    const QString limit = SafeFormat(Text("IDS_NAMELENGTHLIMIT"), {32});
    const QString reached = SafeFormat(Text("IDS_NAMELENGTHREACHED"), {32});
    // Makes sure that the number really stands in both texts. Without this the comparisons below
    // could pass on a text that never tells the user the limit.
    ASSERT_TRUE(limit.contains(QStringLiteral("32"))) << limit.toStdString();
    ASSERT_TRUE(reached.contains(QStringLiteral("32"))) << reached.toStdString();
    struct Case {
        const char *Command;
        bool Tree;
    };
    // The same check runs on the list and then on the tree. The group selected above serves twice:
    // it shows the material to rename, and it is itself the node that RenameGroup edits.
    for (const Case c : {Case{"RenameItem", false}, Case{"RenameGroup", true}}) {
        SCOPED_TRACE(c.Command);
        QTreeWidget *view = c.Tree ? w.TreeView : w.ItemsView;
        if (!c.Tree)
            w.ItemsView->setCurrentItem(Row(w, QStringLiteral("Tégla")));
        w.Action(QString::fromLatin1(c.Command))->trigger();
        QLineEdit *editor = Editor(view);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->maxLength(), 32);
        EXPECT_EQ(editor->toolTip(), limit);
        // The editor opens with the old name in it; it has to be empty for the count of typed
        // characters to be exact.
        editor->clear();
        // Of the 40 keystrokes 32 are taken and the last 8 refused. They are sent as key events
        // because the tooltip answers a refused key, while setText would merely cut the text to
        // the limit.
        for (int i = 0; i < 40; ++i) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(editor, &key);
        }
        EXPECT_EQ(editor->text(), QString(32, QLatin1Char('a'))) << "the field stops at its limit";
        EXPECT_EQ(QToolTip::text(), reached) << "and says so";
        // Leaves the editor without storing the row of letters, so the material is still found
        // under its old name at the end.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &escape);
        // Clears the tooltip, or the second case could pass on the text left over from the first.
        QToolTip::hideText();
    }
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, g, QStringLiteral("Tégla")));
}

TEST_F(ChildWinNamesTest, EnterOrEscapeReleasedWhileEditingCancelsTheEdit)
{
    AddMaterial(*m_materials, 0, QStringLiteral("Tégla"));
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    w.ItemsView->setCurrentItem(Row(w, QStringLiteral("Tégla")));
    w.Action(QStringLiteral("RenameItem"))->trigger();
    ASSERT_NE(Editor(w.ItemsView), nullptr);
    Editor(w.ItemsView)->setText(QStringLiteral("Vályog"));
    // The handler for the released key is called with no key press before it, so the cancelling
    // has to come from the window and not from the editor's own treatment of Escape.
    w.ItemsViewKeyUp(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Editor(w.ItemsView), nullptr);
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Tégla")});
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, 0, QStringLiteral("Tégla")));
    // A cancelled edit leaves dragging armed, unlike a finished rename.
    EXPECT_TRUE(w.DragArmed);
}

// ---------------------------------------------------------------------------
// Arming a drag

TEST_F(ChildWinNamesTest, TheFirstPressAfterAnInPlaceRenameOnlySelects)
{
    AddMaterial(*m_materials, 0, QStringLiteral("Beton"));
    AddMaterial(*m_materials, 0, QStringLiteral("Tégla"));
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    EXPECT_TRUE(w.DragArmed);
    // The window starts out armed, so the very first press already records the row that a drag
    // would take.
    Press(w.ItemsView, At(w.ItemsView, Row(w, QStringLiteral("Beton"))));
    EXPECT_EQ(w.DraggedItem, Row(w, QStringLiteral("Beton")));

    // A press while a caption is being edited ends the edit first: the
    // rename is stored and that press starts no drag.
    w.Action(QStringLiteral("RenameItem"))->trigger();
    ASSERT_NE(Editor(w.ItemsView), nullptr);
    Editor(w.ItemsView)->setText(QStringLiteral("Vasbeton"));
    Press(w.ItemsView, At(w.ItemsView, Row(w, QStringLiteral("Tégla"))));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, 0, QStringLiteral("Vasbeton")));
    // Two effects meet here: storing the rename disarmed dragging, and the press that ended the
    // edit armed it again. It therefore selects its row without picking it up, and only the
    // following press on the same row does so.
    EXPECT_EQ(w.DraggedItem, nullptr);
    EXPECT_TRUE(w.DragArmed);
    EXPECT_EQ(SelectedRowName(w), QStringLiteral("Tégla"));
    Press(w.ItemsView, At(w.ItemsView, Row(w, QStringLiteral("Tégla"))));
    EXPECT_EQ(w.DraggedItem, Row(w, QStringLiteral("Tégla")));

    // After a rename finished with Enter the next press, in the tree as in
    // the list, only arms again.
    w.Action(QStringLiteral("RenameItem"))->trigger();
    TypeAndEnter(w.ItemsView, QStringLiteral("Tégla 2"));
    EXPECT_FALSE(w.DragArmed);
    // The flag is shared by both views: the rename was made in the list, yet it is a press in the
    // tree that arms again. The second argument marks a double click, and the point is in viewport
    // coordinates.
    w.TreeViewMouseDown(Qt::LeftButton, false, At(w.TreeView, Root(w)));
    EXPECT_EQ(w.DraggedNode, nullptr);
    EXPECT_TRUE(w.DragArmed);
    w.TreeViewMouseDown(Qt::LeftButton, false, At(w.TreeView, Root(w)));
    EXPECT_EQ(w.DraggedNode, Root(w));

    // Other buttons and double clicks only clear, and do not arm.
    w.DragArmed = false;
    w.ItemsViewMouseDown(Qt::RightButton, false, At(w.ItemsView, Row(w, QStringLiteral("Tégla 2"))));
    w.TreeViewMouseDown(Qt::LeftButton, true, At(w.TreeView, Root(w)));
    EXPECT_EQ(w.DraggedItem, nullptr);
    // DraggedNode was the root a moment ago, so null here shows that the double click cleared it.
    EXPECT_EQ(w.DraggedNode, nullptr);
    EXPECT_FALSE(w.DragArmed);
    // A press on no row arms nothing to drag.
    w.DragArmed = true;
    w.ItemsViewMouseDown(Qt::LeftButton, false, Nowhere(w.ItemsView));
    EXPECT_EQ(w.DraggedItem, nullptr);
}

// ---------------------------------------------------------------------------
// Moving by drop

TEST_F(ChildWinNamesTest, AnItemDroppedOnAGroupMovesThere)
{
    const qint32 a = Group(*m_materials, 0, "A");
    const qint32 b = Group(*m_materials, 0, "B");
    // The names are chosen for the two halves of the test: "X" is free in group B and can move
    // there, while "Y" exists in both groups and must stay.
    AddMaterial(*m_materials, a, QStringLiteral("X"), 1234);
    AddMaterial(*m_materials, a, QStringLiteral("Y"));
    AddMaterial(*m_materials, b, QStringLiteral("Y"));
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("A")));
    // The drag is played by calling the window's handlers in their natural order: press, drag
    // over, drop and end. No real drag loop runs, which would block the test.
    w.ItemsViewMouseDown(Qt::LeftButton, false, At(w.ItemsView, Row(w, QStringLiteral("X"))));
    ASSERT_EQ(w.DraggedItem, Row(w, QStringLiteral("X")));
    const QPoint onB = At(w.TreeView, Node(w, QStringLiteral("B")));
    // The first argument is the view the drag comes from. The same point is accepted from the list
    // and refused for an unknown source, and empty space in the tree is refused even from the
    // list.
    EXPECT_TRUE(w.TreeViewDragOver(w.ItemsView, onB));
    EXPECT_FALSE(w.TreeViewDragOver(w.ItemsView, Nowhere(w.TreeView)));
    EXPECT_FALSE(w.TreeViewDragOver(nullptr, onB));
    w.TreeViewDragDrop(w.ItemsView, onB);
    w.ItemsViewEndDrag(true);

    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(w.DraggedItem, nullptr);
    // The window goes on showing group A, now without the moved row, and does not follow the item
    // to its new group.
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Y")});
    EXPECT_FALSE(Has(*m_materials, ItemCode::Material, a, QStringLiteral("X")));
    ASSERT_TRUE(Has(*m_materials, ItemCode::Material, b, QStringLiteral("X")));
    Material m;
    // The container still stands on the record found in group B, so the density read is that of
    // the moved material.
    m.LoadFromRecord(*m_materials);
    EXPECT_FLOAT_EQ(m.Density, 1234);
    QString session;
    ASSERT_TRUE(m_materials->UndoCaption(session));
    EXPECT_TRUE(session.startsWith(Tr(QStringLiteral("IDS_SSMOVE"))));

    // The target group already holds the name: nothing moves.
    const int sessions = Sessions(*m_materials);
    w.ItemsViewMouseDown(Qt::LeftButton, false, At(w.ItemsView, Row(w, QStringLiteral("Y"))));
    w.TreeViewDragDrop(w.ItemsView, onB);
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_CONFLICTEXISTEDNAMES")});
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Y")});
    // ItemsViewEndDrag was not called after this refused drop, so the dragged row is still set.
    // That gives the refill below something to clear.
    EXPECT_NE(w.DraggedItem, nullptr);
    EXPECT_EQ(Sessions(*m_materials), sessions);
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, a, QStringLiteral("Y")));

    // A refilled list has no dragged row any more.
    w.RefreshList();
    EXPECT_EQ(w.DraggedItem, nullptr);
    EXPECT_FALSE(w.TreeViewDragOver(w.ItemsView, onB));
}

TEST_F(ChildWinNamesTest, AGroupMovesWithItsSubtreeButNeverBelowItself)
{
    // A holds A1, which holds A11, and B stands beside A. Three levels are needed to show that a
    // group is refused by its grandchildren as well as by its children.
    const qint32 a = Group(*m_materials, 0, "A");
    const qint32 a1 = Group(*m_materials, a, "A1");
    const qint32 a11 = Group(*m_materials, a1, "A11");
    const qint32 b = Group(*m_materials, 0, "B");
    AddMaterial(*m_materials, a, QStringLiteral("Anyag A"));
    AddMaterial(*m_materials, a1, QStringLiteral("Anyag A1"));
    TChildWinForm &w = Open(1, *m_materials);
    // The group shown goes along and stays shown.
    w.SelectNode(Node(w, QStringLiteral("A1")));
    // Called directly, the handler picks up A without selecting it, so the dragged group and the
    // group shown, A1, are different ones.
    w.TreeViewMouseDown(Qt::LeftButton, false, At(w.TreeView, Node(w, QStringLiteral("A"))));
    ASSERT_EQ(w.DraggedNode, Node(w, QStringLiteral("A")));
    // Dropping A on itself or on anything below it would cut the branch off from the root in a
    // closed loop, so all three levels have to be refused.
    for (const char *target : {"A", "A1", "A11"})
        EXPECT_FALSE(w.TreeViewDragOver(w.TreeView, At(w.TreeView, Node(w, QString::fromLatin1(target))))) << target;
    EXPECT_FALSE(w.TreeViewDragOver(w.TreeView, Nowhere(w.TreeView)));
    // The root is accepted as a target although A already lies directly below it.
    EXPECT_TRUE(w.TreeViewDragOver(w.TreeView, At(w.TreeView, Root(w))));
    // A drop where the drag is refused does nothing either.
    w.TreeViewDragDrop(w.TreeView, At(w.TreeView, Node(w, QStringLiteral("A11"))));
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, 0, QStringLiteral("A")));

    // Possible without a new press because the refused drop left A as the dragged node.
    w.TreeViewDragDrop(w.TreeView, At(w.TreeView, Node(w, QStringLiteral("B"))));
    w.TreeViewEndDrag(true);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(w.DraggedNode, nullptr);
    ASSERT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, b, QStringLiteral("A")));
    // The group keeps its ID in its new place. Subgroups and materials refer to their parent by
    // ID, so they are found below under the same IDs as before.
    EXPECT_EQ(m_materials->CurrentItemID(), a);
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, a, QStringLiteral("A1")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, a1, QStringLiteral("A11")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, a1, QStringLiteral("Anyag A1")));
    QTreeWidgetItem *moved = Node(w, QStringLiteral("A"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent(), Node(w, QStringLiteral("B")));
    ASSERT_EQ(moved->childCount(), 1);
    EXPECT_EQ(moved->child(0)->text(0), QStringLiteral("A1"));
    ASSERT_EQ(moved->child(0)->childCount(), 1);
    EXPECT_EQ(moved->child(0)->child(0)->text(0), QStringLiteral("A11"));
    // A was taken out from below the root and not copied: B is the one child left.
    EXPECT_EQ(Root(w)->childCount(), 1);
    // The selection follows A1 to its new place, so the shown group, its ID and the list stay as
    // the user had them.
    EXPECT_EQ(w.SelectedNode(), moved->child(0));
    EXPECT_EQ(w.CurrentGroupID, a1);
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Anyag A1")});
    // The title spells out the new path from the root down, and ends with the text for a list with
    // subgroups, since A1 holds A11.
    EXPECT_EQ(w.windowTitle(), Root(w)->text(0) + QStringLiteral(" - B - A - A1 – ") +
                                   Tr(QStringLiteral("IDS_LISTWITHSUBGROUPS")));
    (void)a11;

    // The root goes nowhere.
    w.TreeViewMouseDown(Qt::LeftButton, false, At(w.TreeView, Root(w)));
    // A press does pick up the root as the dragged node; it is the drag over each possible target,
    // the root included, that is refused.
    ASSERT_EQ(w.DraggedNode, Root(w));
    for (QTreeWidgetItemIterator it(w.TreeView); *it; ++it)
        EXPECT_FALSE(w.TreeViewDragOver(w.TreeView, At(w.TreeView, *it))) << (*it)->text(0).toStdString();
}

TEST_F(ChildWinNamesTest, AGroupMoveIntoAGroupOfTheSameNameIsRefused)
{
    const qint32 b = Group(*m_materials, 0, "B");
    Group(*m_materials, 0, "C");
    Group(*m_materials, b, "C");
    TChildWinForm &w = Open(1, *m_materials);
    // Two groups are called "C", so a lookup by name could return either. Walking the root's
    // direct children finds the one at the top.
    QTreeWidgetItem *topC = nullptr;
    for (int i = 0; i < Root(w)->childCount(); ++i)
        if (Root(w)->child(i)->text(0) == QStringLiteral("C"))
            topC = Root(w)->child(i);
    ASSERT_NE(topC, nullptr);
    const int sessions = Sessions(*m_materials);
    w.TreeViewMouseDown(Qt::LeftButton, false, At(w.TreeView, topC));
    w.TreeViewDragDrop(w.TreeView, At(w.TreeView, Node(w, QStringLiteral("B"))));
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_CONFLICTEXISTEDNAMES")});
    // The node is still attached where it was, and B below keeps just its own "C", so the refusal
    // changed the tree no more than the container.
    EXPECT_EQ(topC->parent(), Root(w));
    EXPECT_EQ(Node(w, QStringLiteral("B"))->childCount(), 1);
    EXPECT_EQ(Sessions(*m_materials), sessions);
    EXPECT_TRUE(Has(*m_materials, ItemCode::MaterialGroup, 0, QStringLiteral("C")));
}

TEST_F(ChildWinNamesTest, ARefilledTreeKeepsTheSelectedGroupWhileItIsThere)
{
    const qint32 a = Group(*m_materials, 0, "A");
    AddMaterial(*m_materials, a, QStringLiteral("Beton"));
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("A")));
    // Created straight in the container while the window is open, so the tree knows nothing of it
    // until RefillTree.
    const qint32 b = Group(*m_materials, a, "B");
    w.RefillTree();
    ASSERT_NE(Node(w, QStringLiteral("B")), nullptr);
    EXPECT_EQ(w.SelectedNode(), Node(w, QStringLiteral("A")));
    EXPECT_EQ(w.CurrentGroupID, a);
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Beton")});
    w.SelectNode(Node(w, QStringLiteral("B")));
    // The group is deleted behind the window's back while it is the selected one, so the refill
    // finds no node to return to.
    ASSERT_TRUE(m_materials->DeleteGroup(ItemCode::MaterialGroup, ItemCode::Material, b, QStringLiteral("B"), a));
    w.RefillTree();
    EXPECT_EQ(Node(w, QStringLiteral("B")), nullptr);
    // The group gone, the root takes its place.
    EXPECT_EQ(w.SelectedNode(), w.TreeView->topLevelItem(0));
    EXPECT_EQ(w.CurrentGroupID, 0);
    EXPECT_EQ(w.CurrentGroupName, w.TreeView->topLevelItem(0)->text(0));
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Beton")}) << "the root with every group's items";
}

// ---------------------------------------------------------------------------
// The project's structures: out as text, onto the own tree by the drop target

TEST_F(ChildWinNamesTest, AProjectStructureLeavesAsTextAndMovesWhenDroppedOnItsTree)
{
    TDataModuleForm &p = Project();
    const qint32 walls = Group(p, 0, "Falak", ItemCode::PanelGroup);
    ASSERT_NO_FATAL_FAILURE(AddPanel(p, 0, QStringLiteral("Fal 30")));
    QByteArray expected;
    {
        // The expected text is made through the panel itself before the window opens, so that what
        // the window hands out can be compared with it byte for byte. The lookup places the
        // container on the record that LoadFromRecord reads.
        ASSERT_TRUE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal 30")));
        Panel panel;
        panel.SetPath(QString(), 0);
        panel.SetNameAndID(p.CurrentItemName(), p.CurrentItemID());
        panel.LoadFromRecord(p);
        expected = panel.GetExchangeText(p);
    }
    ASSERT_FALSE(expected.isEmpty());

    TChildWinForm &w = Open(2, p);
    ASSERT_TRUE(w.OleDrag);
    EXPECT_EQ(DropTarget().Control.data(), w.TreeView);
    w.SelectNode(Root(w));
    const QPoint onWalls = At(w.TreeView, Node(w, QStringLiteral("Falak")));
    // The same spot in two coordinate systems: OleTreeDragOver takes screen coordinates, while the
    // drop target's handlers are given the point within the tree's viewport.
    const QPoint screenWalls = w.TreeView->viewport()->mapToGlobal(onWalls);

    QList<QByteArray> dragged;
    // Both flags start with the opposite of what is expected, so the test fails if the drag never
    // reaches the lines that set them.
    bool overDuringDrag = false;
    bool overNowhere = true;
    CatalogueServices services;
    // Takes the place of the platform's drag loop. The whole drag, the drop included, happens
    // inside this call, while the window is still in the middle of its own drag and so accepts the
    // text.
    services.TextDrag = [&](QWidget *source, const QByteArray &text) {
        EXPECT_EQ(source, w.ItemsView);
        dragged << text;
        // The drop target's own handlers, as a drag over the tree calls them.
        Qt::DropAction effect = Qt::IgnoreAction;
        QMimeData data;
        data.setText(QString::fromLatin1(text));
        // DragOver returns true even over empty space; whether a drop would be taken shows only in
        // the effect, which stays at ignore there.
        EXPECT_TRUE(DropTarget().DragOver(data, Qt::NoModifier, Nowhere(w.TreeView), effect));
        overNowhere = effect != Qt::IgnoreAction;
        overDuringDrag = w.OleTreeDragOver(screenWalls);
        DropTarget().Drop(data, Qt::NoModifier, onWalls, Qt::CopyAction);
    };
    SetCatalogueServices(services);

    // A press on the row and a move past the drag threshold.
    const QPoint onRow = At(w.ItemsView, Row(w, QStringLiteral("Fal 30")));
    // Sent by hand and not through Press, because Press also releases the button and the move
    // below needs it still held down.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(onRow), QPointF(w.ItemsView->viewport()->mapToGlobal(onRow)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.ItemsView->viewport(), &press);
    // Two pixels more than Qt's drag threshold, so that this single move is enough to start the
    // drag.
    const QPoint away = onRow + QPoint(QApplication::startDragDistance() + 2, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(away), QPointF(w.ItemsView->viewport()->mapToGlobal(away)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.ItemsView->viewport(), &move);

    ASSERT_EQ(dragged.size(), 1);
    EXPECT_EQ(dragged[0], expected);
    EXPECT_TRUE(overDuringDrag);
    EXPECT_FALSE(overNowhere);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // The drop on the tree is treated as a move: the panel is found in the group, is gone from the
    // root, and leaves the list empty.
    EXPECT_TRUE(Has(p, ItemCode::Panel, walls, QStringLiteral("Fal 30")));
    EXPECT_FALSE(Has(p, ItemCode::Panel, 0, QStringLiteral("Fal 30")));
    EXPECT_TRUE(Rows(w).isEmpty());
    EXPECT_EQ(w.DraggedItem, nullptr);
}

TEST_F(ChildWinNamesTest, OnlyTheWindowsOwnTextDragDropsOnItsTree)
{
    TDataModuleForm &p = Project();
    const qint32 walls = Group(p, 0, "Falak", ItemCode::PanelGroup);
    ASSERT_NO_FATAL_FAILURE(AddPanel(p, 0, QStringLiteral("Fal 30")));
    TChildWinForm &w = Open(2, p);
    w.SelectNode(Root(w));
    // The row was only clicked; then some other program's text arrives.
    w.ItemsViewMouseDown(Qt::LeftButton, false, At(w.ItemsView, Row(w, QStringLiteral("Fal 30"))));
    // A mere click sets DraggedItem too, so this alone must not make the window accept text. What
    // counts is that its own text drag is running, as in the test before.
    ASSERT_NE(w.DraggedItem, nullptr);
    const QPoint screenWalls = w.TreeView->viewport()->mapToGlobal(At(w.TreeView, Node(w, QStringLiteral("Falak"))));
    EXPECT_FALSE(w.OleTreeDragOver(screenWalls));
    // The drop is delivered even though the drag over was refused, to show that the drop checks
    // for itself and moves nothing.
    w.OleTreeDrop(screenWalls);
    EXPECT_TRUE(Has(p, ItemCode::Panel, 0, QStringLiteral("Fal 30")));
    EXPECT_FALSE(Has(p, ItemCode::Panel, walls, QStringLiteral("Fal 30")));
    // The common structure database's window drags nothing out.
    TChildWinForm &common = Open(2, *m_materials);
    // The window kind is the same as for the project, so it is the container behind the window
    // that decides whether items can be dragged out.
    EXPECT_FALSE(common.OleDrag);
}

// ---------------------------------------------------------------------------
// Two-part names

TEST_F(ChildWinNamesTest, ASectionIsRenamedThroughItsTwoPartPrompt)
{
    TDataModuleForm &p = Project();
    const QString a = QStringLiteral("P1") + Dash + QStringLiteral("P2");
    const QString b = QStringLiteral("P3") + Dash + QStringLiteral("P4");
    const QString c = QStringLiteral("P1") + Dash + QStringLiteral("P9");
    p.CreateItem(ItemCode::NormalSection, 0, a);
    p.CreateItem(ItemCode::NormalSection, 0, b);
    QList<NamePromptRequest> requests;
    // One answer for each of the three renames below: a free name, a name already taken, and an
    // empty one that the prompt turns into a cancel.
    QStringList answers{c, b, QString()};
    CatalogueServices services;
    services.NewName = [&](const NamePromptRequest &request) -> std::optional<NamePromptResult> {
        requests << request;
        const QString answer = answers.takeFirst();
        if (answer.isEmpty())
            return std::nullopt;
        // The prompt hands back just a name, with NoID for the item; the renaming itself is left
        // to the window.
        return NamePromptResult{answer, NoID};
    };
    SetCatalogueServices(services);
    TChildWinForm &w = Open(10, p);
    // In such a window names are not edited in the row. RenameItem asks through the NewName
    // service instead, which is why no caption editor is open afterwards.
    ASSERT_TRUE(w.ReadOnlyNames);
    w.SelectNode(Root(w));
    w.ItemsView->setCurrentItem(Row(w, a));
    w.Action(QStringLiteral("RenameItem"))->trigger();

    EXPECT_EQ(Editor(w.ItemsView), nullptr);
    ASSERT_EQ(requests.size(), 1);
    // The request has to carry everything the prompt needs to judge a name: the current one, the
    // item type, the group and the container.
    EXPECT_TRUE(requests[0].Rename);
    EXPECT_TRUE(requests[0].SectionName);
    EXPECT_FALSE(requests[0].Group);
    EXPECT_EQ(requests[0].InitialName, a);
    EXPECT_EQ(requests[0].GroupID, 0);
    EXPECT_EQ(requests[0].Type, ItemCode::NormalSection);
    EXPECT_EQ(requests[0].Container, &p);
    EXPECT_EQ(w.OldName, a);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, 0, c));
    EXPECT_FALSE(Has(p, ItemCode::NormalSection, 0, a));
    QList<Reference> sections;
    p.ListItems(ItemCode::NormalSection, sections);
    // Still two sections, so the rename changed the first one and did not add a third.
    EXPECT_EQ(sections.size(), 2);
    ASSERT_NE(Row(w, c), nullptr);
    EXPECT_EQ(Row(w, c)->text(0), c);

    // An existing name is refused; a cancelled prompt changes nothing.
    w.ItemsView->setCurrentItem(Row(w, c));
    w.Action(QStringLiteral("RenameItem"))->trigger();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ITEMNAMEEXIST")});
    w.Action(QStringLiteral("RenameItem"))->trigger();
    // Three requests for three renames: after the taken name was refused the prompt did not come
    // up again by itself. The message count stays at one, since cancelling says nothing.
    EXPECT_EQ(requests.size(), 3);
    EXPECT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, 0, c));
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, 0, b));
}

// A section of a subgroup listed with the root's items: its rename prompt
// is told the group the section stands in, where its name is looked at.
TEST_F(ChildWinNamesTest, ASubgroupsSectionIsRenamedInItsOwnGroup)
{
    TDataModuleForm &p = Project();
    const qint32 heating = p.CreateItem(ItemCode::NormalSectionGroup, 0, QStringLiteral("Fűtés"));
    const QString d = QStringLiteral("K1") + Dash + QStringLiteral("K2");
    p.CreateItem(ItemCode::NormalSection, heating, d);
    QList<NamePromptRequest> requests;
    CatalogueServices services;
    services.NewName = [&](const NamePromptRequest &request) -> std::optional<NamePromptResult> {
        requests << request;
        return std::nullopt;
    };
    SetCatalogueServices(services);
    TChildWinForm &w = Open(10, p);
    // Triggering toggles the action, so it is done only when the action is not yet checked;
    // otherwise it would hide the very row this test needs.
    if (QAction *all = w.Action(QStringLiteral("ShowSubgroupItems")); all && !all->isChecked())
        all->trigger();
    w.SelectNode(Root(w));
    ASSERT_NE(Row(w, d), nullptr);
    w.ItemsView->setCurrentItem(Row(w, d));
    w.Action(QStringLiteral("RenameItem"))->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].InitialName, d);
    EXPECT_EQ(requests[0].GroupID, heating);
    // Guards the check above: had the shown group been the same as the section's own, the request
    // could have taken the wrong one unnoticed.
    EXPECT_NE(heating, w.CurrentGroupID);
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, heating, d));
}

TEST_F(ChildWinNamesTest, WithoutTheNetworkPromptASectionNameIsAskedAsOneText)
{
    TDataModuleForm &p = Project();
    const QString a = QStringLiteral("P1") + Dash + QStringLiteral("P2");
    const QString c = QStringLiteral("P5") + Dash + QStringLiteral("P2");
    p.CreateItem(ItemCode::PressureLimiter, 0, a);
    QStringList shown;
    // Answers the modal dialog in place of a user, so it has to stay alive until the rename is
    // done. Any dialog other than the name form is cancelled, and then the expected name would be
    // missing below.
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *form = qobject_cast<TNewAnsiStringForm *>(&dialog);
        if (!form)
            return IDCANCEL;
        shown << form->Name->text();
        form->Name->setText(c);
        // Clicking OK lets the form handle the name itself and set its own result, which is then
        // returned as the dialog's answer.
        form->OK->click();
        return form->result();
    });
    TChildWinForm &w = Open(12, p);
    w.SelectNode(Root(w));
    w.ItemsView->setCurrentItem(Row(w, a));
    w.RenameItemExecute();
    EXPECT_EQ(shown, QStringList{a});
    EXPECT_TRUE(Has(p, ItemCode::PressureLimiter, 0, c));
    EXPECT_EQ(Rows(w), QStringList{c});
}

// ---------------------------------------------------------------------------
// Search and replace

class ChildWinSearchTest : public ChildWinNamesTest {
protected:
    // root: Fal 10, Ablak; A: Fal 20, Födém; A/A1: Fal 30; B: Fal 40, Tető
    void Fill()
    {
        // The root and each group hold one name that begins with "Fal", numbered in the order of a
        // depth-first walk: 10 in the root, 20 in A, 30 in A1 and 40 in B. A wrong order of search
        // thus shows in the numbers found.
        A = Group(*m_materials, 0, "A");
        A1 = Group(*m_materials, A, "A1");
        B = Group(*m_materials, 0, "B");
        AddMaterial(*m_materials, 0, QStringLiteral("Fal 10"));
        AddMaterial(*m_materials, 0, QStringLiteral("Ablak"));
        AddMaterial(*m_materials, A, QStringLiteral("Fal 20"));
        AddMaterial(*m_materials, A, QStringLiteral("Födém"));
        AddMaterial(*m_materials, A1, QStringLiteral("Fal 30"));
        AddMaterial(*m_materials, B, QStringLiteral("Fal 40"));
        AddMaterial(*m_materials, B, QStringLiteral("Tető"));
    }
    // Where the window stands: the group's text and the selected row.
    static QString Place(const TChildWinForm &w)
    {
        // For example "A1/Fal 30". The group part is the selected node and not the row's group, so
        // a test sees whether the search really went into the subgroup or merely found the row in
        // a parent's list.
        return (w.SelectedNode() ? w.SelectedNode()->text(0) : QStringLiteral("-")) + QLatin1Char('/')
               + SelectedRowName(w);
    }
    // Valid only after Fill. Until then the IDs are 0, which also means the root.
    qint32 A = 0;
    qint32 A1 = 0;
    qint32 B = 0;
};

TEST_F(ChildWinSearchTest, SearchFromTheBeginningWalksEveryGroupDepthFirst)
{
    Fill();
    TChildWinForm &w = Open(1, *m_materials);
    TSearchAndReplaceForm &dialog = SearchDialog(w);
    EXPECT_TRUE(dialog.isVisible());
    dialog.SearchString->setText(QStringLiteral("Fal*"));
    // Sends the first search to the root. The dialog clears the check mark itself, as checked
    // further down; if it stayed set, each click would find "Fal 10" again.
    dialog.FromBegining->setChecked(true);
    const int sessions = Sessions(*m_materials);
    QStringList places;
    for (int i = 0; i < 4; ++i) {
        dialog.Search->click();
        places << Place(w);
    }
    const QString root = Root(w)->text(0);
    EXPECT_EQ(places, (QStringList{root + QStringLiteral("/Fal 10"), QStringLiteral("A/Fal 20"),
                                   QStringLiteral("A1/Fal 30"), QStringLiteral("B/Fal 40")}));
    EXPECT_FALSE(dialog.FromBegining->isChecked());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // The list shows the subgroups' items again, as the user had it.
    EXPECT_TRUE(w.ShowsSubgroupItems());
    EXPECT_EQ(Rows(w), QStringList{QStringLiteral("Fal 40")} + QStringList{QStringLiteral("Tető")});
    // A fifth search for four matches: the walk is over, and the user is told instead of starting
    // again from the top.
    dialog.Search->click();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    // Searching stores nothing.
    EXPECT_EQ(Sessions(*m_materials), sessions);
}

TEST_F(ChildWinSearchTest, SearchCanStayInTheSelectedGroup)
{
    Fill();
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("A")));
    TSearchAndReplaceForm &dialog = SearchDialog(w);
    // A question mark stands for exactly one character, so with case ignored the pattern fits
    // "Födém" letter by letter: f, ö, d, é, m.
    dialog.SearchString->setText(QStringLiteral("f?d?m"));
    dialog.CaseSensitiv->setChecked(false);
    dialog.OnlySelectedGroup->setChecked(true);
    dialog.Search->click();
    EXPECT_EQ(Place(w), QStringLiteral("A/Födém"));
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    dialog.Search->click();
    // Coming to the end leaves the last match selected.
    EXPECT_EQ(Place(w), QStringLiteral("A/Födém"));
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    // A search that finds nothing anywhere ends the same way.
    m_prompts.Messages.clear();
    dialog.OnlySelectedGroup->setChecked(false);
    dialog.FromBegining->setChecked(true);
    dialog.SearchString->setText(QStringLiteral("Pince*"));
    dialog.Search->click();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    // A search through all groups that finds nothing leaves the window on the last group of the
    // walk.
    EXPECT_EQ(w.SelectedNode(), Node(w, QStringLiteral("B")));
}

TEST_F(ChildWinSearchTest, ReplaceFirstShowsAMatchAndReplacesOnTheNextPress)
{
    Fill();
    AddMaterial(*m_materials, B, QStringLiteral("Fal 45"));
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Node(w, QStringLiteral("B")));
    ASSERT_EQ(Rows(w), (QStringList{QStringLiteral("Fal 40"), QStringLiteral("Fal 45"), QStringLiteral("Tető")}));
    // The starting row matters: Replace renames the selected row if it matches, and otherwise only
    // goes to the next match.
    w.ItemsView->setCurrentItem(Row(w, QStringLiteral("Fal 40")));
    TSearchAndReplaceForm &dialog = SearchDialog(w);
    dialog.SearchString->setText(QStringLiteral("Fal *"));
    // The star in the replacement takes over what the star in the search text matched: "Fal 40"
    // gives "40", and so becomes "Wall 40".
    dialog.ReplaceString->setText(QStringLiteral("Wall *"));
    dialog.OnlySelectedGroup->setChecked(true);
    ASSERT_TRUE(dialog.Replace->isEnabled());

    // The selected row matches: replaced at once, and it stays selected.
    dialog.Replace->click();
    EXPECT_EQ(Place(w), QStringLiteral("B/Wall 40"));
    EXPECT_EQ(Row(w, QStringLiteral("Wall 40"))->text(0), QStringLiteral("Wall 40"));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Wall 40")));
    EXPECT_FALSE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Fal 40")));
    QString session;
    ASSERT_TRUE(m_materials->UndoCaption(session));
    EXPECT_EQ(session, Tr(QStringLiteral("IDS_SSSEARCHANDREPLACE")));
    // Counted after the first replacement, so that the next press, which only shows a match, can
    // be seen to store nothing.
    const int sessions = Sessions(*m_materials);
    // The selected row no longer matches: the next match is only shown.
    dialog.Replace->click();
    EXPECT_EQ(Place(w), QStringLiteral("B/Fal 45"));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Fal 45")));
    EXPECT_EQ(Sessions(*m_materials), sessions);
    // The same button now replaces, because the press before left a matching row selected.
    dialog.Replace->click();
    EXPECT_EQ(Place(w), QStringLiteral("B/Wall 45"));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Wall 45")));
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    dialog.Replace->click();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    // Other groups were not touched.
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, A, QStringLiteral("Fal 20")));
    // Each replace is one undo step.
    ASSERT_TRUE(m_materials->Undo());
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Fal 45")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Wall 40")));
}

TEST_F(ChildWinSearchTest, ReplaceAllRenamesEveryMatchInOneStep)
{
    Fill();
    TChildWinForm &w = Open(1, *m_materials);
    TSearchAndReplaceForm &dialog = SearchDialog(w);
    dialog.SearchString->setText(QStringLiteral("Fal *"));
    dialog.ReplaceString->setText(QStringLiteral("Wall *"));
    const int sessions = Sessions(*m_materials);
    dialog.ReplaceAll->click();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    // Each name is looked up under its own group ID, so a rename that moved an item to another
    // group would be noticed.
    for (const auto &[group, name] : {std::pair{qint32(0), "Wall 10"}, std::pair{A, "Wall 20"},
                                      std::pair{A1, "Wall 30"}, std::pair{B, "Wall 40"}})
        EXPECT_TRUE(Has(*m_materials, ItemCode::Material, group, QString::fromLatin1(name))) << name;
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, 0, QStringLiteral("Ablak")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, A, QStringLiteral("Födém")));
    // Four names changed in four places, yet just one undo step was added; the single Undo below
    // takes all of them back.
    EXPECT_EQ(Sessions(*m_materials), sessions + 1);
    // The list shows the renamed names of the group it ended in.
    EXPECT_EQ(w.SelectedNode(), Node(w, QStringLiteral("B")));
    EXPECT_TRUE(Rows(w).contains(QStringLiteral("Wall 40")));
    ASSERT_TRUE(m_materials->Undo());
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, 0, QStringLiteral("Fal 10")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, B, QStringLiteral("Fal 40")));
}

TEST_F(ChildWinSearchTest, ReplaceAllStopsAtAnExistingName)
{
    Fill();
    // The name that "Fal 20" would get is already taken in the same group, so the replacement is
    // blocked on the second group of the walk.
    AddMaterial(*m_materials, A, QStringLiteral("Wall 20"));
    TChildWinForm &w = Open(1, *m_materials);
    TSearchAndReplaceForm &dialog = SearchDialog(w);
    dialog.SearchString->setText(QStringLiteral("Fal *"));
    dialog.ReplaceString->setText(QStringLiteral("Wall *"));
    dialog.FromBegining->setChecked(true);
    dialog.ReplaceAll->click();
    // The message about the existing name is the only one; a stopped run does not also announce
    // its end.
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ITEMNAMEEXIST")});
    // Renames before the stop stay; nothing after it is touched.
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, 0, QStringLiteral("Wall 10")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, A, QStringLiteral("Fal 20")));
    EXPECT_TRUE(Has(*m_materials, ItemCode::Material, A1, QStringLiteral("Fal 30")));
    // The window stays on the item that could not be renamed, so the user sees where the run
    // stopped.
    EXPECT_EQ(Place(w), QStringLiteral("A/Fal 20"));
}

TEST_F(ChildWinSearchTest, TwoPartNamesAreSearchedAndReplacedHalfByHalf)
{
    TDataModuleForm &p = Project();
    const auto name = [](const char *a, const char *b) {
        return QString::fromUtf8(a) + Dash + QString::fromUtf8(b);
    };
    // "K1" stands once as a first half, once as a second half, and is missing from the third name,
    // which must remain untouched.
    for (const QString &n : {name("K1", "K2"), name("K2", "K1"), name("K3", "K4")})
        p.CreateItem(ItemCode::NormalSection, 0, n);
    TChildWinForm &w = Open(10, p);
    TSearchAndReplaceForm &dialog = SearchDialog(w);
    // The separator is no part of either half.
    dialog.SearchString->setText(name("K1", "K2"));
    // The whole name, dash included, is compared with each half separately and fits neither, so
    // the search ends without a match.
    dialog.Search->click();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    m_prompts.Messages.clear();

    dialog.SearchString->setText(QStringLiteral("K1"));
    dialog.ReplaceString->setText(QStringLiteral("Kazán"));
    dialog.FromBegining->setChecked(true);
    // Only the half that matches is replaced: K1—K2 becomes Kazán—K2, and K2—K1 becomes K2—Kazán.
    dialog.ReplaceAll->click();
    EXPECT_EQ(MessageTexts(), QStringList{Text("IDS_ENDSEARCHANDREPLACE")});
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, 0, name("Kazán", "K2")));
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, 0, name("K2", "Kazán")));
    EXPECT_TRUE(Has(p, ItemCode::NormalSection, 0, name("K3", "K4")));
    QList<Reference> sections;
    p.ListItems(ItemCode::NormalSection, sections);
    // Three sections as before, so the names were changed in place and no new sections were
    // created.
    EXPECT_EQ(sections.size(), 3);
}

TEST_F(ChildWinSearchTest, TheDialogServesTheActiveWindowAndHidesWhenOneCloses)
{
    Fill();
    TChildWinForm &first = Open(1, *m_materials);
    TSearchAndReplaceForm &dialog = SearchDialog(first);
    TChildWinForm &second = Open(2, Project());
    EXPECT_EQ(CatalogueSearchDialog(), &dialog);
    // Opening the search from a second window brings up the same dialog again and does not create
    // another.
    second.Action(QStringLiteral("SearchAction"))->trigger();
    EXPECT_EQ(CatalogueSearchDialog(), &dialog);

    // The dialog works on the window that is active in the frame at the time of the click, not on
    // the one that opened it last, which here is the second.
    m_frame.Active = &first;
    dialog.SearchString->setText(QStringLiteral("Tető"));
    dialog.FromBegining->setChecked(true);
    dialog.Search->click();
    EXPECT_EQ(Place(first), QStringLiteral("B/Tető"));
    EXPECT_EQ(second.SelectedNode(), second.TreeView->topLevelItem(0)) << "the other window stays on its root";

    dialog.Close->click();
    EXPECT_FALSE(dialog.isVisible());
    first.Action(QStringLiteral("SearchAction"))->trigger();
    EXPECT_TRUE(dialog.isVisible());
    // Closing a list window hides the dialog, which lives on.
    QPointer<TSearchAndReplaceForm> alive(&dialog);
    delete &second;
    EXPECT_TRUE(alive);
    EXPECT_FALSE(dialog.isVisible());
    // The dialog goes with its owner.
    m_frame.Active = nullptr;
    delete &first;
    // The function returns null and not a stale pointer, which the fixture's destructor also
    // depends on when it deletes the result.
    EXPECT_EQ(CatalogueSearchDialog(), nullptr);
}

} // namespace
