/*
 * Covers both ends of a text drag: the data object that offers ANSI text as Unicode, and the one
 * program-wide drop target that judges what is dragged over it. The fixture's helpers send drag
 * events straight to a widget and report whether it took them and with which effect. The tests
 * then vary the registered control and the two optional handlers, DragOver and Drop.
 */
#include "widgets/toolkit/DragDrop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The drop target's settings are program-wide: each test starts clean.
class DropTargetTest : public ::testing::Test {
protected:
    ~DropTargetTest() override { DropTarget() = DropTargetSettings(); }

    // Sends a drag entry with the data to the widget that takes the drops.
    static bool Enter(QWidget *target, const QMimeData &data, QPoint pos = {5, 5},
                      Qt::DropAction *effect = nullptr)
    {
        QDragEnterEvent event(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so a true result can only come from the code that handled the event.
        event.setAccepted(false);
        // sendEvent returns after the event is handled, so the event can live on the stack and be
        // read straight away.
        QCoreApplication::sendEvent(target, &event);
        if (effect)
            *effect = event.dropAction();
        return event.isAccepted();
    }
    // Works like Enter but holds Shift, which lets a test see that the keys reach the handler.
    static bool Move(QWidget *target, const QMimeData &data, QPoint pos, Qt::DropAction *effect = nullptr)
    {
        QDragMoveEvent event(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(target, &event);
        if (effect)
            *effect = event.dropAction();
        return event.isAccepted();
    }
    static bool Drop(QWidget *target, const QMimeData &data, QPoint pos)
    {
        QDropEvent event(QPointF(pos), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
};

} // namespace

// The bytes go out decoded and come back the same: 0xF5 becomes "ő", is offered as UTF-8, and
// DroppedText turns it into 0xF5 again.
TEST(DragAndDropDataObject, OffersTheAnsiTextAsPlainTextOnly)
{
    // "Fal ő" in windows-1250.
    const QByteArray ansi("Fal \xF5", 5);
    TDragAndDropDataObject data(ansi);
    EXPECT_EQ(data.formats(), QStringList({"text/plain"}));
    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.text(), QString::fromUtf8("Fal ő"));
    EXPECT_EQ(data.data("text/plain"), QString::fromUtf8("Fal ő").toUtf8());
    for (const char *other : {"text/html", "text/uri-list", "application/octet-stream"}) {
        EXPECT_FALSE(data.hasFormat(other)) << other;
        EXPECT_TRUE(data.data(other).isEmpty()) << other;
    }
    EXPECT_EQ(DroppedText(data), ansi);

    // An empty text is still offered.
    TDragAndDropDataObject empty{QByteArray()};
    EXPECT_TRUE(HasDropText(empty));
    EXPECT_TRUE(empty.data("text/plain").isEmpty());

    // Text another program dropped comes back in the ANSI code page.
    QMimeData foreign;
    // "ű" is 0xFB in windows-1250, so six plain characters and this one make the seven bytes
    // expected.
    foreign.setText(QString::fromUtf8("ablak ű"));
    EXPECT_EQ(DroppedText(foreign), QByteArray("ablak \xFB", 7));
}

TEST_F(DropTargetTest, OnlyTheControlRegisteredLastTakesPlainText)
{
    QTreeWidget first;
    QTreeWidget second;
    RegisterDropTarget(&first);
    RegisterDropTarget(&second);
    // There is a single slot for the control, so the second registration takes the first one's
    // place.
    EXPECT_EQ(DropTarget().Control, &second);
    // An item view gets its drag events through its viewport, so that is the widget which has to
    // accept drops and to which the tests send them.
    EXPECT_TRUE(second.viewport()->acceptDrops());

    TDragAndDropDataObject text("Wall");
    EXPECT_FALSE(Enter(first.viewport(), text));
    Qt::DropAction effect = Qt::MoveAction;
    EXPECT_TRUE(Enter(second.viewport(), text, {5, 5}, &effect));
    EXPECT_EQ(effect, Qt::CopyAction);

    QMimeData image;
    image.setData("image/png", "png");
    EXPECT_FALSE(Enter(second.viewport(), image));

    // Registering again keeps one target object per control.
    RegisterDropTarget(&second);
    EXPECT_EQ(second.findChildren<TDragAndDropTargetObject *>().size(), 1);
}

TEST_F(DropTargetTest, HandlersDecideTheEffectAndTakeTheDrop)
{
    QTreeWidget tree;
    RegisterDropTarget(&tree);
    QList<QPoint> asked;
    Qt::KeyboardModifiers keys;
    // Copying only into the upper half; a text saying "no" is refused outright.
    DropTarget().DragOver = [&](const QMimeData &data, Qt::KeyboardModifiers k, QPoint pos, Qt::DropAction &e) {
        // Every position asked about is recorded, which later shows that each entry and each move
        // reached this handler once.
        asked << pos;
        keys = k;
        if (DroppedText(data) == "no")
            return false;
        // The handler has two ways to say no. Returning false refuses the drag itself, while true
        // with IgnoreAction only means "not at this spot": such an entry is still accepted, but
        // such a move is not.
        e = pos.y() < 50 ? Qt::CopyAction : Qt::IgnoreAction;
        return true;
    };
    QByteArray dropped;
    QPoint droppedAt;
    // Both handlers refer to local variables of this test, so they are valid only while it runs;
    // the fixture's destructor takes them out before the next test.
    DropTarget().Drop = [&](const QMimeData &data, Qt::KeyboardModifiers, QPoint pos, Qt::DropAction) {
        dropped = DroppedText(data);
        droppedAt = pos;
        return true;
    };

    TDragAndDropDataObject wall("Wall");
    TDragAndDropDataObject no("no");
    EXPECT_FALSE(Enter(tree.viewport(), no));
    // Entering where nothing may land still lets the moves decide.
    Qt::DropAction effect = Qt::CopyAction;
    EXPECT_TRUE(Enter(tree.viewport(), wall, {5, 80}, &effect));
    EXPECT_EQ(effect, Qt::IgnoreAction);
    EXPECT_FALSE(Move(tree.viewport(), wall, {5, 70}, &effect));
    EXPECT_EQ(effect, Qt::IgnoreAction);
    // The same drag goes from y = 70 to y = 20, above the limit of 50, and is accepted again: an
    // earlier refusal does not stick.
    EXPECT_TRUE(Move(tree.viewport(), wall, {5, 20}, &effect));
    EXPECT_EQ(effect, Qt::CopyAction);
    EXPECT_EQ(keys, Qt::ShiftModifier);
    EXPECT_EQ(asked, QList<QPoint>({{5, 5}, {5, 80}, {5, 70}, {5, 20}}));

    // The position differs from the last move's, so the drop handler must have been given the
    // drop's own point.
    EXPECT_TRUE(Drop(tree.viewport(), wall, {6, 21}));
    EXPECT_EQ(dropped, "Wall");
    EXPECT_EQ(droppedAt, QPoint(6, 21));

    // A drop handler that declines leaves the drop untaken.
    DropTarget().Drop = [](const QMimeData &, Qt::KeyboardModifiers, QPoint, Qt::DropAction) { return false; };
    EXPECT_FALSE(Drop(tree.viewport(), wall, {6, 21}));
}

// Missing handlers are a valid state: entry, move and drop are accepted with the copy effect, and
// the tree keeps its one item.
TEST_F(DropTargetTest, WithoutHandlersCopyingIsOfferedAndADropDoesNothing)
{
    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"Group"}));
    RegisterDropTarget(&tree);
    TDragAndDropDataObject wall("Wall");
    Qt::DropAction effect = Qt::IgnoreAction;
    EXPECT_TRUE(Enter(tree.viewport(), wall));
    EXPECT_TRUE(Move(tree.viewport(), wall, {5, 5}, &effect));
    EXPECT_EQ(effect, Qt::CopyAction);
    EXPECT_TRUE(Drop(tree.viewport(), wall, {5, 5}));
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}
