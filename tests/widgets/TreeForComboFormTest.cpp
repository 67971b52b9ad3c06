// The tree picker: groups made from the words neighbouring names share,
// preselection, choosing by key and double-click, the search and placement.

#include "widgets/TreeForComboForm.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Placements in a folder of the test's own.
class TreeForComboFormTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    TreeForComboFormTest()
    {
        TRegistry::SetBaseFolder(m_settings.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true, {});
        m_languages.Install();
    }
    ~TreeForComboFormTest() override { TRegistry::SetBaseFolder(QString()); }

    QTemporaryDir m_settings;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
};

// A tree node with text and data, added under the parent (or at the top).
QTreeWidgetItem *AddNode(QTreeWidget &tree, QTreeWidgetItem *parent, const QString &text, qint32 data)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    return item;
}

// The tree as text: each node quoted, its children in brackets, top-level
// nodes separated by blanks.
QString Describe(const QTreeWidgetItem *node)
{
    QString text = QLatin1Char('\'') + node->text(0) + QLatin1Char('\'');
    if (node->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children << Describe(node->child(i));
        text += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return text;
}

QString Describe(const QTreeWidget &tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << Describe(tree.topLevelItem(i));
    return top.join(QLatin1Char(' '));
}

QTreeWidgetItem *FindNode(const QTreeWidget &tree, const QString &text, int nth = 0)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        if ((*it)->text(0) == text && nth-- == 0)
            return *it;
    return nullptr;
}

void Press(TTreeForComboForm &form, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(form.TreeView, &event);
}

} // namespace

TEST_F(TreeForComboFormTest, SharedLeadingWordsBecomeGroups)
{
    const struct {
        QStringList Items;
        const char *Tree;
    } cases[] = {
        {{"Gamma", "Beta 15", "Alpha Pipe 26x3", "Beta 12", "Alpha Pipe 16x2", "Alpha Pipe 20x2"},
         "'Alpha Pipe'['16x2','20x2','26x3'] 'Beta'['12','15'] 'Gamma'"},
        // The words all last parts begin with move into the group, blank and all.
        {{"Radi Type 22 500x400", "Radi Type 22 600x400"}, "'Radi Type 22 '['500x400','600x400']"},
        // A one-word item keeps the run from merging and never sits in a group.
        {{"Alpha Pipe 20", "Alpha", "Alpha Pipe 16"}, "'Alpha' 'Alpha'['Pipe'['16','20']]"},
        // The last item keeps the shared count of the one before it.
        {{"A B C", "A B"}, "'A B' 'A B'['C']"},
        {{"A B", "A B C", "D"}, "'A B' 'A B C' 'D'"},
        {{"Only one item"}, "'Only one item'"},
        // Two blanks in a row make an empty word.
        {{"X  a", "X  b"}, "'X '['a','b']"},
    };
    for (const auto &c : cases) {
        QComboBox combo;
        combo.addItems(c.Items);
        combo.setCurrentIndex(-1);
        const auto form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
        EXPECT_EQ(Describe(*form->TreeView), QString::fromUtf8(c.Tree)) << c.Items.join('|').toStdString();
        // Every leaf names its item in the combo box, groups name none.
        for (QTreeWidgetItemIterator it(form->TreeView); *it; ++it) {
            const int data = TTreeForComboForm::NodeData(*it);
            if ((*it)->childCount() > 0) {
                EXPECT_EQ(data, 0);
                continue;
            }
            ASSERT_GT(data, 0);
            EXPECT_TRUE(c.Items[data - 1].endsWith((*it)->text(0))) << (*it)->text(0).toStdString();
        }
    }
}

TEST_F(TreeForComboFormTest, CurrentItemIsSelectedOrTheOnlyGroupOpened)
{
    QComboBox combo;
    combo.addItems({"Alpha Pipe 26x3", "Alpha Pipe 16x2", "Alpha Pipe 20x2"});
    combo.setCurrentIndex(0);
    auto form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
    QTreeWidgetItem *current = form->TreeView->currentItem();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text(0), "26x3");
    EXPECT_TRUE(current->parent()->isExpanded());

    // Text not in the list, everything under one group: that group opens.
    combo.setEditable(true);
    combo.setEditText("Beta");
    form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
    EXPECT_EQ(form->TreeView->currentItem(), nullptr);
    ASSERT_EQ(form->TreeView->topLevelItemCount(), 1);
    EXPECT_TRUE(form->TreeView->topLevelItem(0)->isExpanded());
}

TEST_F(TreeForComboFormTest, KeysToggleGroupsAndChooseLeaves)
{
    QComboBox combo;
    combo.addItems({"Gamma", "Beta 15", "Beta 12"});
    combo.setCurrentIndex(0);
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    auto form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
    QTreeWidgetItem *beta = FindNode(*form->TreeView, "Beta");
    ASSERT_TRUE(beta);
    form->TreeView->setCurrentItem(beta);
    beta->setExpanded(false);
    Press(*form, Qt::Key_Return);
    EXPECT_TRUE(beta->isExpanded());
    Press(*form, Qt::Key_Space);
    EXPECT_FALSE(beta->isExpanded());
    EXPECT_EQ(form->result(), 0);

    // The leaf '12' is the third item of the combo box, the second of the tree.
    form->TreeView->setCurrentItem(FindNode(*form->TreeView, "12"));
    Press(*form, Qt::Key_Enter);
    EXPECT_EQ(form->result(), IDOK);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(form->SelectedText, "12");
    EXPECT_EQ(form->SelectedGroup, "Beta");

    form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
    Press(*form, Qt::Key_Escape);
    EXPECT_EQ(form->result(), IDCANCEL);

    // A double-click chooses a leaf and only opens or closes a group.
    form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
    QTreeWidgetItem *group = FindNode(*form->TreeView, "Beta");
    form->TreeView->setCurrentItem(group);
    emit form->TreeView->itemDoubleClicked(group, 0);
    EXPECT_EQ(form->result(), 0);
    QTreeWidgetItem *gamma = FindNode(*form->TreeView, "Gamma");
    form->TreeView->setCurrentItem(gamma);
    emit form->TreeView->itemDoubleClicked(gamma, 0);
    EXPECT_EQ(form->result(), IDOK);
    EXPECT_EQ(form->SelectedText, "Gamma");
    EXPECT_EQ(form->SelectedGroup, "");
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(TreeForComboFormTest, SearchGoesForwardFromTheSelectionAndStopsAtTheEnd)
{
    QComboBox combo;
    combo.addItems({"Alpha", "Alpha Pipe 16", "Alpha Pipe 20"});
    combo.setCurrentIndex(-1);
    auto form = TTreeForComboForm::CreateFromItems(nullptr, &combo);
    auto search = [&](const QString &text) {
        form->SearchText->setText(text);
        form->SearchButton->click();
        return form->TreeView->currentItem();
    };
    // Empty: nothing happens.
    EXPECT_EQ(search(""), nullptr);
    QTreeWidgetItem *pipe = search("pipe");
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->text(0), "Pipe");
    EXPECT_TRUE(pipe->parent()->isExpanded());
    EXPECT_EQ(search("pipe"), pipe);

    form->TreeView->setCurrentItem(nullptr);
    EXPECT_EQ(search("ALPHA"), FindNode(*form->TreeView, "Alpha", 0));
    EXPECT_EQ(search("alpha"), FindNode(*form->TreeView, "Alpha", 1));
    EXPECT_EQ(search("alpha"), FindNode(*form->TreeView, "Alpha", 1));
    // Enter in the search line chooses nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form->SearchText, &enter);
    EXPECT_EQ(form->result(), 0);
}

TEST_F(TreeForComboFormTest, OpensBelowTheAnchorOrAboveWhenThereIsNoRoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto form = TTreeForComboForm::CreateAt(nullptr, 20, screen.top() + 10, screen.left() + 30);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Típusválaszték"));
    EXPECT_EQ(form->pos(), QPoint(screen.left() + 30, screen.top() + 30));
    const int nearBottom = screen.bottom() - 50;
    form = TTreeForComboForm::CreateAt(nullptr, 20, nearBottom, screen.left() + 30);
    EXPECT_EQ(form->pos(), QPoint(screen.left() + 30, nearBottom - form->height()));

    // The caller's own tree: a group and a leaf, read back after OK.
    QTreeWidgetItem *group = AddNode(*form->TreeView, nullptr, "Inside air", 0);
    QTreeWidgetItem *leaf = AddNode(*form->TreeView, group, "Living room 20 °C", 7);
    form->TreeView->setCurrentItem(leaf);
    form->ChooseSelected();
    EXPECT_EQ(form->result(), IDOK);
    EXPECT_EQ(form->SelectedText, QString::fromUtf8("Living room 20 °C"));
    EXPECT_EQ(form->SelectedGroup, "Inside air");
}
