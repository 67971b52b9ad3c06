/*
 * Checks the helpers that colour tree cells by a tag in their text, give an edit its read-only
 * look, invert check boxes, and fill combo boxes and trees from numbered language texts. The first
 * tests build their widgets on the spot and call a helper twice where a repeated call must change
 * nothing more, or must undo the first. The keyed text tests share a fixture that installs a small
 * set of languages before each test, since the fill helpers take only a key prefix and find the
 * texts through the installed languages.
 */
#include "widgets/ControlHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "core/Languages.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The view owns the new row. The number of cells sets the row's own column count, which may be
// smaller than the view's.
QTreeWidgetItem *Row(QTreeWidget &view, const QStringList &cells)
{
    return new QTreeWidgetItem(&view, cells);
}

// Pixels of the rectangle that are clearly of the given pure colour.
int CountPixels(const QImage &image, const QRect &rect, QColor color)
{
    // Each channel may differ by less than 60, which lets in slightly blended edges of letters:
    // for pure red (200, 50, 50) counts and (190, 0, 0) doesn't. The right and bottom of a QRect
    // are inclusive, hence the <= in both loops.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) < 60 && std::abs(c.green() - color.green()) < 60 &&
                std::abs(c.blue() - color.blue()) < 60)
                ++n;
        }
    }
    return n;
}

} // namespace

TEST(ControlHelpersTest, ColouredCellKeepsItsColourAfterTheTagIsGone)
{
    QTreeWidget view;
    view.setColumnCount(4);
    QTreeWidgetItem *item = Row(view, {"Fal", "\\red12,5", "\\redx", "3"});
    const QColor text = view.palette().color(QPalette::Text);

    EXPECT_EQ(DrawColoredSubItem(&view, item, 1), QColor(255, 0, 0));
    EXPECT_EQ(item->text(1), "12,5");
    // The first drawing takes the tag out of the text and leaves a number under ColorTagRole, 1
    // for red. The second drawing can only get its colour from there.
    EXPECT_EQ(item->data(1, ColorTagRole).toInt(), 1);
    // A later drawing: the text holds no tag any more, the colour stays.
    EXPECT_EQ(DrawColoredSubItem(&view, item, 1), QColor(255, 0, 0));
    EXPECT_EQ(item->text(1), "12,5");

    EXPECT_EQ(DrawColoredSubItem(&view, item, 2), QColor(255, 0, 0));
    EXPECT_EQ(item->text(2), "x");
    EXPECT_EQ(DrawColoredSubItem(&view, item, 3), text);
    EXPECT_EQ(item->text(3), "3");

    QTreeWidgetItem *greenBlue = Row(view, {"", "\\green1", "\\blue2"});
    // The green of the tag is the dark (0, 128, 0), not the full (0, 255, 0).
    EXPECT_EQ(DrawColoredSubItem(&view, greenBlue, 1), QColor(0, 128, 0));
    EXPECT_EQ(DrawColoredSubItem(&view, greenBlue, 2), QColor(0, 0, 255));
    EXPECT_EQ(greenBlue->text(2), "2");
}

TEST(ControlHelpersTest, ColumnBeyondTheRowIsLeftAlone)
{
    QTreeWidget view;
    view.setColumnCount(5);
    QTreeWidgetItem *item = Row(view, {"Fal", "\\red1"});
    const QColor text = view.palette().color(QPalette::Text);
    EXPECT_EQ(DrawColoredSubItem(&view, item, 2), text);
    EXPECT_EQ(DrawColoredSubItem(&view, item, 4), text);
    EXPECT_EQ(DrawColoredSubItem(&view, item, 0), text); // the caption is no sub-item
    // Writing to a column the row lacks would make the row grow, so a count of 2 shows that
    // columns 2 and 4 were only asked about. The tag in column 1 also stays, as no call named that
    // column.
    EXPECT_EQ(item->columnCount(), 2);
    EXPECT_EQ(item->text(1), "\\red1");
    EXPECT_FALSE(item->data(1, ColorTagRole).isValid());
}

TEST(ControlHelpersTest, DelegateDrawsTaggedCellsInTheirColour)
{
    QTreeWidget view;
    view.setColumnCount(3);
    view.resize(420, 120);
    // A view doesn't take ownership of its delegate; the parent given here deletes it.
    view.setItemDelegate(new TColoredSubItemDelegate(&view));
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 160);
    QTreeWidgetItem *item = Row(view, {"Fal", "\\redMMMMMMMM", "MMMMMMMM"});

    // Grabbing paints the viewport without showing the window, and this painting is what removes
    // the tag from the cell's text.
    const QImage first = view.viewport()->grab().toImage();
    EXPECT_EQ(item->text(1), "MMMMMMMM");
    // The row's rectangle spans all its columns, so it is cut to the strip of one column. Both
    // rectangles are in viewport coordinates, like the grabbed image.
    const QRect tagged = view.visualItemRect(item).intersected(
        QRect(view.columnViewportPosition(1), 0, view.columnWidth(1), first.height()));
    const QRect plain = view.visualItemRect(item).intersected(
        QRect(view.columnViewportPosition(2), 0, view.columnWidth(2), first.height()));
    EXPECT_GT(CountPixels(first, tagged, Qt::red), 10);
    EXPECT_EQ(CountPixels(first, plain, Qt::red), 0);

    // Drawn again, with the tag gone from the text, the cell is still red.
    const QImage second = view.viewport()->grab().toImage();
    EXPECT_GT(CountPixels(second, tagged, Qt::red), 10);
}

TEST(ControlHelpersTest, ApplyColorPrefix)
{
    QColor color(Qt::black);
    // Without a tag the colour passed in stays as it was, so the caller's default survives.
    EXPECT_EQ(ApplyColorPrefix("plain", color), "plain");
    EXPECT_EQ(color, QColor(Qt::black));
    EXPECT_EQ(ApplyColorPrefix("\\blue5", color), "5");
    EXPECT_EQ(color, QColor(0, 0, 255));
}

TEST(ControlHelpersTest, EditReadOnlyLook)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    edit->move(10, 20);
    const QPalette standard = QApplication::palette(edit);

    SetEditReadOnlyLook(edit, true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->palette().color(QPalette::Base), standard.color(QPalette::Button));
    EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    // The read-only look sits 3 pixels lower: 20 becomes 23.
    EXPECT_EQ(edit->pos(), QPoint(10, 23));

    // A second shift would give 26. In the same way, the repeated return to the normal look below
    // must stay at 20 and not go up to 17.
    SetEditReadOnlyLook(edit, true); // moved down once only
    EXPECT_EQ(edit->pos(), QPoint(10, 23));

    SetEditReadOnlyLook(edit, false);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_EQ(edit->palette().color(QPalette::Base), standard.color(QPalette::Base));
    EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(edit->pos(), QPoint(10, 20));
    SetEditReadOnlyLook(edit, false);
    EXPECT_EQ(edit->pos(), QPoint(10, 20));
}

TEST(ControlHelpersTest, InvertTreeStates)
{
    QTreeWidget tree;
    auto add = [](QTreeWidgetItem *parent, const char *text, Qt::CheckState state) {
        auto *item = new QTreeWidgetItem(parent, {text});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, state);
        return item;
    };
    // A group whose own state is set.
    auto *plainGroup = new QTreeWidgetItem(&tree, {"plain"});
    plainGroup->setFlags(plainGroup->flags() | Qt::ItemIsUserCheckable);
    plainGroup->setCheckState(0, Qt::PartiallyChecked);
    auto *a = add(plainGroup, "a", Qt::Checked);
    auto *b = add(plainGroup, "b", Qt::Unchecked);
    // Has no check state at all. Setting one while inverting would make a check box appear on it.
    auto *none = new QTreeWidgetItem(plainGroup, {"no check box"});
    // A group whose state Qt derives from its children.
    auto *autoGroup = new QTreeWidgetItem(&tree, {"auto"});
    autoGroup->setFlags(autoGroup->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    auto *c = add(autoGroup, "c", Qt::Checked);
    auto *d = add(autoGroup, "d", Qt::Checked);
    // The starting point of the test: Qt has worked out the group's state from its two checked
    // children.
    ASSERT_EQ(autoGroup->checkState(0), Qt::Checked);

    InvertTreeStates(&tree);
    EXPECT_EQ(a->checkState(0), Qt::Unchecked);
    EXPECT_EQ(b->checkState(0), Qt::Checked);
    // A partly checked state has no opposite and stays, while the children under it are inverted.
    EXPECT_EQ(plainGroup->checkState(0), Qt::PartiallyChecked);
    EXPECT_FALSE(none->data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(c->checkState(0), Qt::Unchecked);
    EXPECT_EQ(d->checkState(0), Qt::Unchecked);
    // This state follows from the children. Setting it on the group as well would make Qt pass it
    // down to c and d and overwrite their own inversion.
    EXPECT_EQ(autoGroup->checkState(0), Qt::Unchecked);

    InvertTreeStates(&tree);
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    EXPECT_EQ(b->checkState(0), Qt::Unchecked);
    EXPECT_EQ(c->checkState(0), Qt::Checked);
    EXPECT_EQ(autoGroup->checkState(0), Qt::Checked);
}

namespace {

// A new fixture object is made for each test, so no test sees the languages of another.
class KeyedTextControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kinds have a gap at 2, which leaves entry 3 out of reach of a fill that stops there.
        // The tree entries are paths split by semicolons, the last part being the leaf.
        langs.Add("Magyar", true, true,
                  {{"IDS_KIND+0", "Fűtés"}, {"IDS_KIND+1", "Hűtés"}, {"IDS_KIND+3", "Szellőzés"},
                   {"IDS_TREE+0", "A;B;x"}, {"IDS_TREE+1", "A;y"}, {"IDS_TREE+2", "A;B;z"},
                   {"IDS_TREE+3", "w"}});
        langs.Add("English", true, false, {{"IDS_KIND+0", "Heating"}, {"IDS_KIND+1", "Cooling"}});
        langs.Install();
    }
    TestLanguages langs;
};

QStringList Items(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

int Data(const QTreeWidgetItem *item)
{
    // A node without the role reads as 0, the same as the leaf of entry 0. Groups are told apart
    // by an explicit -1.
    return item->data(0, KeyedTreeDataRole).toInt();
}

} // namespace

TEST_F(KeyedTextControlsTest, FillItemsAppendsUpToTheFirstEmptyEntry)
{
    QComboBox box;
    box.addItem("(none)");
    FillItemsFromTexts(&box, "IDS_KIND+");
    // The item already in the box stays first, and "Szellőzés" at 3 is missing because entry 2 is
    // empty.
    EXPECT_EQ(Items(box), QStringList({"(none)", QString::fromUtf8("Fűtés"), QString::fromUtf8("Hűtés")}));

    // In a document the entries come from the document language.
    Languages().SelectSecondLanguage("English");
    QComboBox doc;
    {
        // The inner block bounds the scope's life, so the document language is used for this fill
        // only.
        DocumentOutputScope output;
        FillItemsFromTexts(&doc, "IDS_KIND+");
    }
    EXPECT_EQ(Items(doc), QStringList({"Heating", "Cooling"}));
}

TEST_F(KeyedTextControlsTest, FillTreeSharesGroupNodes)
{
    QTreeWidget tree;
    // The last argument is the number of the entry to select, here "A;y".
    FillTreeFromTexts(&tree, "IDS_TREE+", 1);

    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *a = tree.topLevelItem(0);
    EXPECT_EQ(a->text(0), "A");
    EXPECT_EQ(Data(a), -1);
    ASSERT_EQ(a->childCount(), 2);
    QTreeWidgetItem *b = a->child(0);
    EXPECT_EQ(b->text(0), "B");
    EXPECT_EQ(Data(b), -1);
    ASSERT_EQ(b->childCount(), 2);
    EXPECT_EQ(b->child(0)->text(0), "x");
    EXPECT_EQ(Data(b->child(0)), 0);
    // Entry 2 comes after "A;y" but goes under the B made for entry 0, so a group is found again
    // even when other entries lie between.
    EXPECT_EQ(b->child(1)->text(0), "z");
    EXPECT_EQ(Data(b->child(1)), 2);
    QTreeWidgetItem *y = a->child(1);
    EXPECT_EQ(y->text(0), "y");
    EXPECT_EQ(Data(y), 1);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "w");
    // A path with a single part has no group and stands at the top level, with its entry number
    // like any leaf.
    EXPECT_EQ(Data(tree.topLevelItem(1)), 3);

    EXPECT_EQ(tree.currentItem(), y);
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem *>({y}));

    QTreeWidget none;
    // Groups carry -1 too, yet asking for -1 selects none of them.
    FillTreeFromTexts(&none, "IDS_TREE+", -1);
    EXPECT_EQ(none.currentItem(), nullptr);
    EXPECT_TRUE(none.selectedItems().isEmpty());
}
