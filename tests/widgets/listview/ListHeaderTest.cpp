#include "widgets/listview/ListHeader.h"

#include "core/ProgramState.h"

#include <QAccessible>
#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

class ListHeaderTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

} // namespace

TEST_F(ListHeaderTest, TheHeaderIsAsHighAsItsTitleRowsAndShowsOnlyVisibleColumns)
{
    TListViewWithHeader list;
    TListHeader *header = list.Header();
    header->SetFormatName("PanelItemsTitle");
    const QFontMetrics metrics(header->font());
    EXPECT_EQ(header->LineHeight, metrics.height() + metrics.leading());
    EXPECT_EQ(header->sizeHint().height(), header->LineHeight * 2 + header->Leading + 4);

    header->Format.GetColumn(1)->Visible = false;
    header->SetListColumns();
    EXPECT_EQ(list.columnCount(), header->Format.ColumnCount() - 1);
    // The next visible column takes the hidden one's place.
    EXPECT_EQ(header->ColumnOfSection(1)->ID, 2);
    EXPECT_EQ(header->sectionSize(1), header->Format.GetColumn(2)->Width * header->CharWidth);
    EXPECT_EQ(list.headerItem()->text(3), "U");
    EXPECT_EQ(TListHeader::ColoredStringWithoutColor("\\green 0.2"), "0.2") << "the blank ends the tag";
    EXPECT_EQ(header->PopupMenu()->actions().size(), 2);

    // The titles are painted: the header's image is not blank where its
    // columns are.
    list.resize(600, 200);
    list.show();
    QImage image(header->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    header->render(&image);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < header->sectionSize(0); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
}

// A row's cells hold their values alone: a colour tag of the text given
// becomes the cell's colour, so neither the list nor a screen reader shows
// the code; a later untagged text takes the colour back.
TEST_F(ListHeaderTest, RowTextsKeepTheirColourTagsOutOfTheCells)
{
    TListViewWithHeader list;
    list.Header()->SetFormatName("PanelItemsTitle");
    list.Header()->SetListColumns();
    ASSERT_GE(list.columnCount(), 4);
    list.resize(600, 200);
    list.show();
    auto *row = new QTreeWidgetItem(&list);
    list.SetRowTexts(row, {QStringLiteral("Külső fal"), QStringLiteral("\\green 0,2378"), QStringLiteral("\\red5"),
                           QStringLiteral("0,3")});
    const struct {
        int Column;
        const char *Text;
        QColor Colour;
    } cells[] = {{1, "0,2378", QColor(0, 128, 0)}, {2, "5", QColor(255, 0, 0)}, {3, "0,3", QColor()}};
    list.doItemsLayout();
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(access, nullptr);
    for (const auto &cell : cells) {
        EXPECT_EQ(row->text(cell.Column), QString::fromUtf8(cell.Text));
        const QVariant colour = row->data(cell.Column, Qt::ForegroundRole);
        EXPECT_EQ(colour.isValid() ? colour.value<QBrush>().color() : QColor(), cell.Colour) << cell.Column;
        // What a screen reader reads of the cell.
        QAccessibleInterface *read = nullptr;
        for (int i = 0; i < access->childCount() && !read; ++i)
            if (QAccessibleInterface *child = access->child(i); child && child->tableCellInterface()
                && child->tableCellInterface()->rowIndex() == 0 && child->tableCellInterface()->columnIndex() == cell.Column)
                read = child;
        ASSERT_NE(read, nullptr) << cell.Column;
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(cell.Text)) << cell.Column;
    }
    list.SetRowTexts(row, {QStringLiteral("Külső fal"), QStringLiteral("0,25")});
    EXPECT_EQ(row->text(1), QStringLiteral("0,25"));
    EXPECT_FALSE(row->data(1, Qt::ForegroundRole).isValid()) << "an untagged value is drawn as any other";
}
