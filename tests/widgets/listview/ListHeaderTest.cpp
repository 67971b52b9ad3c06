#include "widgets/listview/ListHeader.h"

#include "core/ProgramState.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>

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
    EXPECT_EQ(TListHeader::ColoredStringWithoutColor("\\green 0.2"), " 0.2");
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
