// The item-selection tree of export, delete and import over a real project
// container in a temporary folder.

#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload stands in the global
// namespace beside QString, outside the anonymous one below. Failed comparisons then show the
// quoted text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The project, the export and delete trees and most import trees use this one pair of codes. The
// two belong together: the section test at the end passes its own item and group code as a pair.
constexpr qint16 Group = ItemCode::RoomGroup;
constexpr qint16 Item = ItemCode::Room;

int S(const QTreeWidgetItem *n)
{
    return THierarchy::NodeState(n);
}

// The project: "Hall" at the top; "Ground floor" with "Kitchen", "Bath" and
// the subgroup "East wing" with "Office"; the empty group "Attic".
class SelectionTreeTest : public ::testing::Test {
protected:
    // The settings folder and the languages are set up before the project is created. The texts
    // end in a blank because the form puts its own caption after them: "Delete - " and "Rooms"
    // give "Delete - Rooms". Message keys that have no text here are expected by the tests as the
    // bare key.
    SelectionTreeTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_SSCREATE", "Create "},
                         {"IDS_SSDELETEITEM", "Delete "},
                         {"IDS_DELETETITLE", "Delete - "},
                         {"IDS_IMPORTTITLE", "Import - "}});
        m_languages.Install();
        m_project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                      ContainerKind::Project);
        TDataModuleForm &p = *m_project;
        // CreateItem returns the handle of the new group, and that handle is the parent argument
        // for what goes inside it, with 0 for the top. Groups must therefore be created before
        // their contents.
        m_groundFloor = p.CreateItem(Group, 0, QStringLiteral("Ground floor"));
        m_eastWing = p.CreateItem(Group, m_groundFloor, QStringLiteral("East wing"));
        p.CreateItem(Group, 0, QStringLiteral("Attic"));
        p.CreateItem(Item, 0, QStringLiteral("Hall"));
        p.CreateItem(Item, m_groundFloor, QStringLiteral("Kitchen"));
        p.CreateItem(Item, m_groundFloor, QStringLiteral("Bath"));
        p.CreateItem(Item, m_eastWing, QStringLiteral("Office"));
    }
    // The body runs before the members are destroyed, so the registry has let go of the temporary
    // settings folder by the time m_settings removes it.
    ~SelectionTreeTest() override { TRegistry::SetBaseFolder(QString()); }

    // The factory hands back a raw pointer and gets no Qt parent, so the unique_ptr is the form's
    // single owner.
    std::unique_ptr<TExportForm> Export(qint16 mode = TExportForm::ExportMode)
    {
        return std::unique_ptr<TExportForm>(
            TExportForm::CreateForExport(nullptr, mode, QStringLiteral("Rooms"), Item, Group, m_project.get()));
    }

    // The messages pile up over a whole test. A test that wants to see just the latest ones clears
    // m_prompts.Messages first.
    QStringList Shown() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Shown &m : m_prompts.Messages)
            texts << m.Text;
        return texts;
    }

    // Returns the first match in tree order, or nullptr. Names may repeat in different groups or
    // after a rename, so a test that renames nodes should fetch its pointers beforehand.
    static QTreeWidgetItem *Find(TExportForm &form, const QString &text)
    {
        for (QTreeWidgetItemIterator it(form.ItemView); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Every chosen item of an export tree: path|name|group handle.
    static QStringList Walk(TExportForm &form)
    {
        // The form keeps the place of the walk, so this uses the walk up. The tests call OKClick
        // before they walk the same form again. An item two groups deep reads "Ground floor\nEast
        // wing|Office|" followed by the handle of "East wing".
        QStringList out;
        QString path, name;
        qint32 group = 0;
        while (form.NextCheckedItem(path, group, name))
            out << path + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(group);
        return out;
    }

    // A mouse press (and with dbl the rest of a double-click) on a node.
    static void Press(TExportForm &form, QTreeWidgetItem *node, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool dbl = false)
    {
        // visualItemRect answers in viewport coordinates, so the events go to the viewport and not
        // to the tree widget. The node must be laid out and its parents open; otherwise the
        // rectangle is empty and the press misses it.
        QWidget *viewport = form.ItemView->viewport();
        const QPointF at = form.ItemView->visualItemRect(node).center();
        const QPointF global = viewport->mapToGlobal(at);
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, global, button, buttons, modifiers);
            QApplication::sendEvent(viewport, &e);
        };
        send(QEvent::MouseButtonPress, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        // Qt delivers the second press of a double-click as MouseButtonDblClick in place of a
        // press, so a handler sees press, release, double-click, release.
        if (dbl) {
            send(QEvent::MouseButtonDblClick, button);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }

    // Members are destroyed in reverse order, so the project closes before its folder m_dir is
    // deleted. Keep m_project below both temporary folders.
    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TDataModuleForm> m_project;
    qint32 m_groundFloor = 0;
    qint32 m_eastWing = 0;
};

TEST_F(SelectionTreeTest, ExportWithAllItemsWalksEveryItemInTreeOrder)
{
    auto form = Export();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export - Rooms"));
    QTreeWidgetItem *root = form->ItemView->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("Rooms"));
    // No node is ticked although "all" is chosen, and the walk below still gives every item: in
    // this mode the ticks do not decide.
    for (QTreeWidgetItemIterator it(form->ItemView); *it; ++it)
        EXPECT_EQ(S(*it), THierarchy::Unchecked);
    EXPECT_TRUE(form->AllButton->isChecked());

    form->OK->click();
    EXPECT_EQ(form->result(), IDOK);
    // Items at the top come back with the root node's own handle as their group, so the expected
    // value is read from the root and not written as 0.
    const QString top = QString::number(THierarchy::NodeData(root));
    const QString g1 = QString::number(m_groundFloor);
    const QString g2 = QString::number(m_eastWing);
    // Sorted by text at every level.
    EXPECT_EQ(Walk(*form), (QStringList{QStringLiteral("Ground floor|Bath|") + g1,
                                        QStringLiteral("Ground floor\nEast wing|Office|") + g2,
                                        QStringLiteral("Ground floor|Kitchen|") + g1, QStringLiteral("|Hall|") + top}));
    // The walk has ended and stays ended.
    QString path, name;
    qint32 group = 0;
    EXPECT_FALSE(form->NextCheckedItem(path, group, name));
}

TEST_F(SelectionTreeTest, OnlyTheTickedItemsAndGroupExport)
{
    auto form = Export();
    // With "only the ticked" chosen and no ticks, an export closes with an empty walk. The import
    // form differs: there OK refuses and shows a message.
    form->SelectedButton->setChecked(true);
    form->OK->click();
    EXPECT_EQ(form->result(), IDOK); // nothing ticked still closes
    EXPECT_TRUE(Walk(*form).isEmpty());
    EXPECT_FALSE(form->HasCheckedItem());

    // Group export ticks the group with everything in it.
    auto group = Export();
    // CheckGroup takes the container's handle, not a node, and also switches the form over to
    // "only the ticked".
    group->CheckGroup(m_groundFloor);
    EXPECT_TRUE(group->SelectedButton->isChecked());
    EXPECT_EQ(S(Find(*group, QStringLiteral("East wing"))), THierarchy::Checked);
    group->OKClick();
    // The three are "Bath", "Office" and "Kitchen"; "Office" comes along because the tick runs
    // down into the subgroup.
    EXPECT_EQ(Walk(*group).size(), 3);

    // Reversing the choice ticks the rest.
    group->ReverseSelectionItemClick();
    group->OKClick();
    QStringList rest = Walk(*group);
    // Of the four items three were ticked, so the reversed choice leaves "Hall". "Attic" has no
    // item to add.
    EXPECT_EQ(rest, QStringList{QStringLiteral("|Hall|") + QString::number(THierarchy::NodeData(
                                                              group->ItemView->topLevelItem(0)))});
}

TEST_F(SelectionTreeTest, DoubleClicksTickItemsAndWithShiftWholeGroups)
{
    auto form = Export();
    // The form has to be shown so that the tree lays out its rows; Press aims at the middle of a
    // row.
    form->show();
    QTreeWidgetItem *ground = Find(*form, QStringLiteral("Ground floor"));
    QTreeWidgetItem *hall = Find(*form, QStringLiteral("Hall"));
    ASSERT_TRUE(ground && hall);
    // The group must start closed, or the plain double-click below would close it and prove
    // nothing about opening.
    ASSERT_FALSE(ground->isExpanded());

    // A plain double-click opens the group and ticks nothing.
    Press(*form, ground, Qt::LeftButton, Qt::NoModifier, true);
    EXPECT_TRUE(ground->isExpanded());
    EXPECT_EQ(S(ground), THierarchy::Unchecked);
    EXPECT_TRUE(form->AllButton->isChecked());

    // With Shift it ticks the whole group and leaves it open.
    Press(*form, ground, Qt::LeftButton, Qt::ShiftModifier, true);
    // The plain double-click before this one changed the expansion. That the group is still open
    // shows that Shift keeps the double-click from folding it.
    EXPECT_TRUE(ground->isExpanded());
    EXPECT_EQ(S(ground), THierarchy::Checked);
    EXPECT_EQ(S(Find(*form, QStringLiteral("Office"))), THierarchy::Checked);
    EXPECT_TRUE(form->SelectedButton->isChecked());
    Press(*form, ground, Qt::LeftButton, Qt::ShiftModifier, true);
    EXPECT_EQ(S(Find(*form, QStringLiteral("Office"))), THierarchy::Unchecked);

    // On an item a double-click ticks it and chooses "only the ticked".
    form->AllButton->setChecked(true);
    Press(*form, hall, Qt::LeftButton, Qt::NoModifier, true);
    EXPECT_EQ(S(hall), THierarchy::Checked);
    EXPECT_TRUE(form->SelectedButton->isChecked());
    form->OKClick();
    // Just "Hall" is left, since the second Shift double-click took the ticks of "Ground floor"
    // off again.
    EXPECT_EQ(Walk(*form).size(), 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // Export and delete trees know no popup commands.
    Press(*form, hall, Qt::RightButton);
    form->PopupMenuPopup();
    EXPECT_FALSE(form->CreateGroup->isEnabled());
    EXPECT_FALSE(form->Rename->isEnabled());
}

TEST_F(SelectionTreeTest, DeleteTreeRemovesTheChosenItemsFromTheContainer)
{
    auto form = Export(TExportForm::DeleteMode);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Delete - Rooms"));
    // This form is not shown, so isVisible would be false for every panel. isVisibleTo asks
    // whether the panel would appear together with the form.
    EXPECT_FALSE(form->GraphicsPanel->isVisibleTo(form.get()));
    EXPECT_FALSE(form->DetailedPanel->isVisibleTo(form.get()));
    EXPECT_TRUE(form->AllPanel->isVisibleTo(form.get()));

    // Ticks set straight through the hierarchy are followed here by choosing SelectedButton by
    // hand. Toggling the subgroup ticks "Office", which with "Hall" makes the two deletions
    // counted below.
    form->Hierarchy->ToggleNode(Find(*form, QStringLiteral("East wing")));
    form->Hierarchy->ToggleNode(Find(*form, QStringLiteral("Hall")));
    form->SelectedButton->setChecked(true);
    form->OKClick();
    QString path, name;
    qint32 group = 0;
    int deleted = 0;
    m_project->BeginSession(QStringLiteral("delete"));
    // Items are deleted while the walk is under way, so the walk must keep its place when the item
    // it has just given is gone from the container. The group it gives goes unchanged into
    // DeleteItem, for "Hall" too, where it is the root's handle.
    while (form->NextCheckedItem(path, group, name)) {
        EXPECT_TRUE(m_project->DeleteItem(Item, group, name)) << name.toStdString();
        ++deleted;
    }
    m_project->EndSession();
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(m_project->FindItem(Item, m_eastWing, QStringLiteral("Office")));
    EXPECT_FALSE(m_project->FindItem(Item, 0, QStringLiteral("Hall")));
    EXPECT_TRUE(m_project->FindItem(Item, m_groundFloor, QStringLiteral("Kitchen")));
}

// Native export blocks as the list windows write them.
struct Clip {
    TClipboardStream stream;
    // Where the body of each added item begins, in the order of the Add calls. The import tree and
    // its walk are checked against these values.
    QList<qint32> positions;
    // One item is its path, its name and then a block holding the body. The position is taken
    // after BeginBlock, so it marks the first byte of the body and not the start of the block.
    void Add(const QString &path, const QString &name)
    {
        stream.Native.WriteString(path);
        stream.Native.WriteString(name);
        stream.BeginBlock(false);
        positions << qint32(stream.Native.Position());
        stream.Native.WriteString(QStringLiteral("body of ") + name);
        stream.EndBlock(false);
    }
    // Call this once, after the last Add and before the stream goes to a form: it writes the
    // terminator and rewinds, so that reading starts at the first path.
    void End()
    {
        stream.WriteBlockTerminator(false);
        stream.SeekNative(0);
    }
};

// The length of 32 counts QChars. The accented letters make the text longer in UTF-8, so a limit
// counted in bytes would cut it elsewhere.
const QString Long32 = QStringLiteral("Gépház, a második emelet nyugati");

class ImportTreeTest : public SelectionTreeTest {
protected:
    void SetUp() override
    {
        // The cut names expected by the tests, such as 28 characters plus " (2)", hold just for a
        // text of exactly 32 characters, so an edit of Long32 stops here first.
        ASSERT_EQ(Long32.size(), 32);
        m_clip.Add(QStringLiteral("Ground floor"), QStringLiteral("Kitchen")); // exists
        m_clip.Add(QStringLiteral("Ground floor\nNew wing"), QStringLiteral("Store"));
        m_clip.Add(QString(), QStringLiteral("Hall")); // exists
        // This name and the next one differ only after the 32nd character, so cutting both to 32
        // would make them equal within one group.
        m_clip.Add(QStringLiteral("Imported"), Long32 + QStringLiteral("szárny A"));
        m_clip.Add(QStringLiteral("Imported"), Long32 + QStringLiteral("szárny B"));
        m_clip.Add(QStringLiteral("Imported\n\nDeep"), QStringLiteral("Pump\\room"));
        m_clip.End();
        m_form.reset(TExportForm::CreateForImport(nullptr, m_clip.stream, QStringLiteral("Rooms"), Item, Group,
                                                  m_project.get()));
    }

    // The counterpart of Walk for an import: the last part is the position of the body in the
    // stream, not a group handle. Mind the order of the arguments, which is path, name, number
    // here and path, number, name in the export walk.
    QStringList WalkImport()
    {
        QStringList out;
        QString path, name;
        qint32 position = 0;
        while (m_form->NextCheckedItemPosition(path, name, position))
            out << path + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(position);
        return out;
    }
    QTreeWidgetItem *Root() { return m_form->ItemView->topLevelItem(0); }
    QTreeWidgetItem *Node(const char *text) { return Find(*m_form, QString::fromUtf8(text)); }
    // Does what a Shift double-click does without sending mouse events, so it works on a form that
    // is not shown and on nodes in closed groups. The flag makes a group toggle whole instead of
    // folding.
    void Toggle(QTreeWidgetItem *node)
    {
        m_form->ShiftDown = true;
        m_form->ItemView->setCurrentItem(node);
        m_form->ItemViewDblClick();
    }

    // The form gets the stream by reference. Declared first, the clip is destroyed after the form.
    Clip m_clip;
    std::unique_ptr<TExportForm> m_form;
};

TEST_F(ImportTreeTest, TheTreeHoldsTheStreamsItemsUnderTheirPathsWithTheContainersNameRules)
{
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Import - Rooms"));
    EXPECT_FALSE(m_form->AllPanel->isVisibleTo(m_form.get()));
    EXPECT_FALSE(m_form->ReverseSelectionItem->isVisible());
    EXPECT_TRUE(Root()->isExpanded());
    EXPECT_EQ(THierarchy::NodeData(Root()), 1);

    QTreeWidgetItem *store = Node("Store");
    ASSERT_NE(store, nullptr);
    // An item node carries the position of its body negated, while the root and the group "New
    // wing" carry 1. The sign thus tells items from groups. Index 1 is "Store", the second item
    // added.
    EXPECT_EQ(THierarchy::NodeData(store), -m_clip.positions[1]);
    EXPECT_EQ(THierarchy::GroupPath(store, QLatin1Char('\n')), QStringLiteral("Ground floor\nNew wing"));
    EXPECT_EQ(THierarchy::NodeData(store->parent()), 1);
    // The empty path part is passed over; "\" cannot stand in a name.
    QTreeWidgetItem *pump = Node("Pump_room");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(THierarchy::GroupPath(pump, QLatin1Char('\n')), QStringLiteral("Imported\nDeep"));
    // The two long names are cut as the container will keep them, and the
    // second one no longer collides with the first.
    QTreeWidgetItem *imported = Node("Imported");
    ASSERT_NE(imported, nullptr);
    QStringList names;
    // "Imported" also holds the group "Deep", which is left out so that just the two long item
    // names are compared.
    for (int i = 0; i < imported->childCount(); ++i)
        if (!THierarchy::IsGroupNode(imported->child(i)))
            names << imported->child(i)->text(0);
    names.sort();
    // The suffix " (2)" takes four characters, so the second name keeps 28 of its own and comes to
    // 28 + 4 = 32, the limit again.
    EXPECT_EQ(names, (QStringList{Long32.left(28) + QStringLiteral(" (2)"), Long32}));

    // Nothing ticked: OK refuses.
    m_form->OKClick();
    // A result of 0 means that the dialog has not been accepted; the user can still tick
    // something.
    EXPECT_EQ(m_form->result(), 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_NOSELECTION")});
}

// Mouse events on the tree's viewport, as the window system sends them.
void SendMouse(QWidget *viewport, QEvent::Type type, const QPoint &at)
{
    // The buttons argument is the state after the event, so on a release the left button is no
    // longer among those held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}
void SendClick(QWidget *viewport, const QPoint &at)
{
    SendMouse(viewport, QEvent::MouseButtonPress, at);
    SendMouse(viewport, QEvent::MouseButtonRelease, at);
}
void SendDoubleClick(QWidget *viewport, const QPoint &at)
{
    // A whole click comes before the double-click event. A box that toggled on both presses would
    // end where it began, which is what the "counts once" check below would catch.
    SendClick(viewport, at);
    SendMouse(viewport, QEvent::MouseButtonDblClick, at);
    SendMouse(viewport, QEvent::MouseButtonRelease, at);
}

TEST_F(ImportTreeTest, OneClickOnTheBoxTicksTheNodeAndShowsTheTick)
{
    m_form->show();
    // "Store" lies two groups deep and has no rectangle until those groups are open.
    m_form->ItemView->expandAll();
    QCoreApplication::processEvents();
    auto *view = static_cast<TSelectionTreeView *>(m_form->ItemView);
    QWidget *viewport = view->viewport();
    QTreeWidgetItem *store = Node("Store");
    ASSERT_NE(store, nullptr);
    const QRect row = view->visualItemRect(store);
    // The box: the points of the row where the view finds it.
    QRect box;
    // The row's middle line is tried point by point, so the test needs no knowledge of the style's
    // indentation or box size. The result is a strip one pixel high, which is why the grabs take
    // their top and height from the row.
    for (int x = row.left(); x <= row.right(); ++x)
        if (view->CheckBoxAt(QPoint(x, row.center().y())) == store)
            box |= QRect(x, row.center().y(), 1, 1);
    ASSERT_TRUE(box.isValid()) << "the node shows a check box";
    const QPoint at(box.center().x(), row.center().y());
    const QImage before = viewport->grab(QRect(box.left(), row.top(), box.width(), row.height())).toImage();

    SendClick(viewport, at);
    EXPECT_EQ(S(store), THierarchy::Checked);
    // "Store" is the one item of "New wing", so that group is wholly ticked, while the root has
    // other items left and is ticked in part.
    EXPECT_EQ(S(store->parent()), THierarchy::Checked) << "the group above follows";
    EXPECT_EQ(S(Root()), THierarchy::PartlyChecked);
    QCoreApplication::processEvents();
    const QImage after = viewport->grab(QRect(box.left(), row.top(), box.width(), row.height())).toImage();
    EXPECT_NE(before, after) << "the tick is drawn";
    EXPECT_FALSE(view->isPersistentEditorOpen(view->currentIndex())) << "no in-place edit from the box";
    EXPECT_EQ(view->findChild<QLineEdit *>(), nullptr) << "no in-place edit from the box";

    SendClick(viewport, at);
    EXPECT_EQ(S(store), THierarchy::Unchecked);
    EXPECT_EQ(S(Root()), THierarchy::Unchecked);

    // A double-click on the box counts once; one on the name toggles as before.
    SendDoubleClick(viewport, at);
    EXPECT_EQ(S(store), THierarchy::Checked);
    // The width of "St" to the right of the box lands inside the name "Store". The assertion that
    // follows makes sure the point is off the box.
    const QPoint name(box.right() + view->fontMetrics().horizontalAdvance(QStringLiteral("St")), row.center().y());
    ASSERT_EQ(view->CheckBoxAt(name), nullptr);
    SendClick(viewport, name);
    EXPECT_EQ(S(store), THierarchy::Checked) << "a single click on the name only selects";
    SendDoubleClick(viewport, name);
    EXPECT_EQ(S(store), THierarchy::Unchecked);

    // An item the project holds already stays unticked.
    QTreeWidgetItem *kitchen = Node("Kitchen");
    const QRect kitchenRow = view->visualItemRect(kitchen);
    // "Kitchen" is one level higher than "Store", so its box lies further left by the difference
    // of the two row starts. With rows starting at 60 and 40, the point moves 20 pixels to the
    // left.
    SendClick(viewport, QPoint(box.center().x() - (row.left() - kitchenRow.left()), kitchenRow.center().y()));
    EXPECT_EQ(S(kitchen), THierarchy::Unchecked);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_CONFLICTEXISTEDNAMES")});
}

TEST_F(ImportTreeTest, ExistingNamesCannotBeTickedUntilRenamed)
{
    // Ticking the root ticks what is free and passes over "Kitchen" and "Hall". Two conflicts in
    // one toggle give one message.
    Toggle(Root());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_CONFLICTEXISTEDNAMES")});
    EXPECT_EQ(S(Node("Kitchen")), THierarchy::Unchecked);
    EXPECT_EQ(S(Node("Hall")), THierarchy::Unchecked);
    EXPECT_EQ(S(Node("Store")), THierarchy::Checked);
    EXPECT_EQ(S(Node("Ground floor")), THierarchy::PartlyChecked);
    EXPECT_EQ(S(Root()), THierarchy::PartlyChecked);

    // Renamed in place to a free name, the item can be ticked.
    QTreeWidgetItem *kitchen = Node("Kitchen");
    m_form->ItemViewEdited(kitchen, QStringLiteral("Kitchen 2"));
    EXPECT_EQ(kitchen->text(0), QStringLiteral("Kitchen 2"));
    Toggle(kitchen);
    EXPECT_EQ(S(kitchen), THierarchy::Checked);
    // With "Kitchen" free and ticked, everything under "Ground floor" is ticked, so the state of
    // the group rises from partly to fully checked.
    EXPECT_EQ(S(Node("Ground floor")), THierarchy::Checked);
    // Renamed back to a taken name, it is unticked again.
    m_form->ItemViewEdited(kitchen, QStringLiteral("Bath"));
    // "Bath" is not in the stream; it is the project that holds it under "Ground floor". The name
    // is accepted and the tick is lost.
    EXPECT_EQ(S(kitchen), THierarchy::Unchecked);
    EXPECT_EQ(Shown().size(), 2);
    EXPECT_EQ(Shown().last(), QStringLiteral("IDS_CONFLICTEXISTEDNAMES"));

    m_form->OKClick();
    EXPECT_EQ(m_form->result(), IDOK);
    const QStringList chosen = WalkImport();
    EXPECT_TRUE(chosen.contains(QStringLiteral("Ground floor\nNew wing|Store|") + QString::number(m_clip.positions[1])));
    EXPECT_FALSE(chosen.join(QLatin1Char(';')).contains(QStringLiteral("Bath")));
    // The four are "Store", the two long names and "Pump_room". "Hall" and the renamed "Kitchen"
    // are unticked.
    EXPECT_EQ(chosen.size(), 4);
}

TEST_F(ImportTreeTest, RenamingKeepsTheNamingRules)
{
    QTreeWidgetItem *ground = Node("Ground floor");
    QTreeWidgetItem *store = Node("Store");
    QTreeWidgetItem *wing = Node("New wing");
    struct Case {
        QTreeWidgetItem *node;
        QString typed;
        QString result;
        QString message;
    };
    const QString longName = Long32 + QStringLiteral("xyz");
    // The cases run in order and build on each other: the second makes "Store" into "Store room",
    // the name that the group and "Kitchen" then take. The nodes are looked up while the table is
    // filled, before the first rename. A blank name brings back the old one without a message.
    const Case cases[] = {
        {store, QStringLiteral("   "), QStringLiteral("Store"), QString()},
        {store, QStringLiteral("Store room   "), QStringLiteral("Store room"), QString()},
        {Root(), QStringLiteral("Everything"), QStringLiteral("Rooms"), QStringLiteral("IDS_ROOTNAMECANNOTCHANGE")},
        {wing, QStringLiteral("Store room"), QStringLiteral("Store room"), QString()}, // a group may take an item's name
        {Node("Kitchen"), QStringLiteral("Store room"), QStringLiteral("Store room"), QString()}, // other group: free
        {ground, QStringLiteral("Imported"), QStringLiteral("Ground floor"), QStringLiteral("IDS_ITEMNAMEEXIST")},
        {ground, QStringLiteral("Up\\stairs"), QStringLiteral("Ground floor"), QStringLiteral("IDS_NAMEPROHIBITEDCHARS")},
        {Node("Pump_room"), longName, Long32, QString()},
    };
    for (const Case &c : cases) {
        m_prompts.Messages.clear();
        m_form->ItemViewEdited(c.node, c.typed);
        EXPECT_EQ(c.node->text(0), c.result) << c.typed.toStdString();
        EXPECT_EQ(Shown(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.typed.toStdString();
    }
    // Two names that agree in their first 32 characters collide once cut.
    QTreeWidgetItem *second = Find(*m_form, Long32.left(28) + QStringLiteral(" (2)"));
    ASSERT_NE(second, nullptr);
    m_prompts.Messages.clear();
    // The typed text is cut to Long32, which the first item in "Imported" already bears.
    // "Pump_room" has that name too by now, but in another group, where it does not count.
    m_form->ItemViewEdited(second, Long32 + QStringLiteral("other"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_ITEMNAMEEXIST")});
    EXPECT_EQ(second->text(0), Long32.left(28) + QStringLiteral(" (2)"));
    // An edit ends the drag arming: the next press starts no drag.
    EXPECT_FALSE(m_form->DragArmed);
}

TEST_F(ImportTreeTest, DraggingMovesNodesIntoGroupsWithoutNameConflicts)
{
    QTreeWidgetItem *ground = Node("Ground floor");
    QTreeWidgetItem *wing = Node("New wing");
    QTreeWidgetItem *store = Node("Store");

    // A group never goes onto itself or below itself; items only onto groups.
    m_form->DragNode = ground;
    EXPECT_FALSE(m_form->ItemViewDragOver(ground));
    EXPECT_FALSE(m_form->ItemViewDragOver(wing));
    EXPECT_TRUE(m_form->ItemViewDragOver(Root()));
    m_form->DragNode = store;
    EXPECT_TRUE(m_form->ItemViewDragOver(ground));
    // "Kitchen" is an item, so it cannot take anything in.
    EXPECT_FALSE(m_form->ItemViewDragOver(Node("Kitchen")));

    // Dropping an item onto the group that holds it: it is its own namesake.
    m_form->ItemViewDragDrop(wing);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_CONFLICTEXISTEDNAMES")});
    EXPECT_EQ(store->parent(), wing);

    // A new group below the root, made through the group prompt.
    m_form->show();
    Press(*m_form, Root(), Qt::RightButton);
    EXPECT_EQ(m_form->PopupNode, Root());
    m_form->PopupMenuPopup();
    EXPECT_TRUE(m_form->CreateGroup->isEnabled());
    EXPECT_FALSE(m_form->Rename->isEnabled()); // the root keeps its name
    {
        // CreateGroupExecute waits for a dialog, so the runner that answers it must be in place
        // before the call. The cast to a reference throws if another kind of dialog comes up, and
        // the braces end the runner straight after.
        ScopedModalRunner runner([](QDialog &dialog) {
            auto &prompt = dynamic_cast<TNewGroupForm &>(dialog);
            prompt.Name->setText(QStringLiteral("Moved"));
            prompt.OK->click();
            return prompt.result();
        });
        m_form->CreateGroupExecute();
    }
    QTreeWidgetItem *moved = Node("Moved");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent(), Root());
    EXPECT_EQ(S(moved), THierarchy::Unchecked);
    // The command has used up the node it was opened on; a later one needs a new right press.
    EXPECT_EQ(m_form->PopupNode, nullptr);

    // A left press on a node arms the drag with it.
    m_form->ItemView->expandAll();
    Press(*m_form, store, Qt::LeftButton);
    EXPECT_EQ(m_form->DragNode, store);
    m_form->ItemViewDragDrop(moved);
    m_form->ItemViewEndDrag();
    EXPECT_EQ(m_form->DragNode, nullptr);
    // The node is fetched again by name after the drop, so the test holds whether the move keeps
    // the old node or builds a new one.
    QTreeWidgetItem *dropped = Node("Store");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->parent(), moved);
    EXPECT_EQ(wing->childCount(), 0);

    Toggle(dropped);
    m_form->OKClick();
    // The move changes the path but not the position: the body is still found where it was written
    // in the stream.
    EXPECT_EQ(WalkImport(), QStringList{QStringLiteral("Moved|Store|") + QString::number(m_clip.positions[1])});

    // Moving "Hall" under "Ground floor", where the container has no Hall,
    // lets it be ticked; moved back to the top it is unticked.
    QTreeWidgetItem *hall = Node("Hall");
    // DragNode is set by hand here, in place of the left press used above.
    m_form->DragNode = hall;
    m_form->ItemViewDragDrop(ground);
    hall = Node("Hall");
    Toggle(hall);
    EXPECT_EQ(S(hall), THierarchy::Checked);
    m_prompts.Messages.clear();
    m_form->DragNode = hall;
    m_form->ItemViewDragDrop(Root());
    // The conflict depends on the group: the project has a "Hall" at the top, so the tick gained
    // under "Ground floor" is lost on the way back.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_CONFLICTEXISTEDNAMES")});
    EXPECT_EQ(S(Node("Hall")), THierarchy::Unchecked);
}

TEST_F(SelectionTreeTest, DamagedBlockEndsStopTheImportList)
{
    Clip clip;
    clip.Add(QStringLiteral("A"), QStringLiteral("one"));
    // A block whose end points back at its own header.
    const qint32 header = qint32(clip.stream.Native.Position());
    clip.stream.Native.WriteString(QStringLiteral("A"));
    clip.stream.Native.WriteString(QStringLiteral("two"));
    StreamWriteInt(clip.stream.Native, header);
    clip.End();
    std::unique_ptr<TExportForm> form(
        TExportForm::CreateForImport(nullptr, clip.stream, QStringLiteral("Rooms"), Item, Group, m_project.get()));
    // The item read before the damaged one stays in the tree; the damaged one is not listed.
    EXPECT_NE(Find(*form, QStringLiteral("one")), nullptr);
    EXPECT_EQ(Find(*form, QStringLiteral("two")), nullptr);
}

TEST_F(ImportTreeTest, SectionItemsAreRenamedThroughTheirNamePrompt)
{
    Clip clip;
    clip.Add(QString(), QStringLiteral("P1-P2"));
    clip.End();
    std::unique_ptr<TExportForm> form(TExportForm::CreateForImport(
        nullptr, clip.stream, QStringLiteral("Sections"), ItemCode::NormalSection, ItemCode::NormalSectionGroup,
        m_project.get()));
    QTreeWidgetItem *section = Find(*form, QStringLiteral("P1-P2"));
    ASSERT_NE(section, nullptr);
    QString offered;
    // Setting a prompt returns the one before it, which is put back below. The lambda refers to
    // the local "offered", so it must not stay installed after this test. It stands in for the
    // user and changes the name through the reference.
    SectionNamePrompt previous = SetSectionNamePrompt([&](QWidget *, QString &name) {
        offered = name;
        name = QStringLiteral("P1-P3");
        return true;
    });
    // RenameExecute works on PopupNode, which a right press would set; here it is set directly.
    form->PopupNode = section;
    form->RenameExecute();
    SetSectionNamePrompt(previous);
    EXPECT_EQ(offered, QStringLiteral("P1-P2"));
    EXPECT_EQ(section->text(0), QStringLiteral("P1-P3"));
}

} // namespace
