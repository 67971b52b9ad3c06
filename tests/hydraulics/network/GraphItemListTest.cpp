/*
 * Checks who owns the items of a GraphItemList and how they are indexed. Items are handed over as
 * unique_ptr, found again at the index AddItem returned, and destroyed by Clear or with the list
 * itself. CountedItem makes this visible by raising a counter that it shares by reference with the
 * test.
 */
#include "hydraulics/network/GraphItemList.h"

#include <gtest/gtest.h>

namespace {

// An item that counts its own destruction.
class CountedItem : public DBItem {
public:
    explicit CountedItem(int &destroyed) : m_destroyed(destroyed) {}
    ~CountedItem() override { ++m_destroyed; }

private:
    int &m_destroyed;
};

} // namespace

TEST(GraphItemListTest, TheListOwnsItsItemsUntilItIsCleared)
{
    int destroyed = 0;
    GraphItemList list;
    EXPECT_EQ(list.AddItem(std::make_unique<CountedItem>(destroyed), GraphConsumer), 0);
    auto section = std::make_unique<CountedItem>(destroyed);
    // The raw address is taken before the move, because section is null afterwards.
    DBItem *raw = section.get();
    EXPECT_EQ(list.AddItem(std::move(section), GraphNormalSection), 1);
    ASSERT_EQ(list.Count(), 2);
    ASSERT_NE(list.At(1), nullptr);
    EXPECT_EQ(list.At(1)->Item, raw);
    EXPECT_EQ(list.At(1)->TypeCode, 51);
    EXPECT_EQ(list.At(0)->TypeCode, 47);
    // An index equal to the count and a negative one both give null, so callers can probe without
    // a range check.
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(destroyed, 0);
    list.Clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list.Count(), 0);
    {
        GraphItemList other;
        other.AddItem(std::make_unique<CountedItem>(destroyed), GraphRoom);
    }
    EXPECT_EQ(destroyed, 3) << "the list's end destroys what it holds";
}

TEST(GraphItemListTest, IndicesAreNotLimitedToSixteenBits)
{
    GraphItemList list;
    qint32 last = -1;
    // 40000 exceeds 32767, so an index kept in a signed 16-bit number could not reach the last
    // item.
    for (int k = 0; k < 40000; ++k)
        last = list.AddItem(std::make_unique<DBItem>(), GraphNormalSection);
    EXPECT_EQ(last, 39999);
    ASSERT_NE(list.At(39999), nullptr);
    EXPECT_EQ(list.At(39999)->TypeCode, GraphNormalSection);
}
