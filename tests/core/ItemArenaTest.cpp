#include "core/DBItem.h"
#include "core/ItemArena.h"
#include "core/LargePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// An item about the size of a network element.
class BulkyItem : public DBItem {
public:
    explicit BulkyItem(int value) : Value(value) { Text = QString::number(value); }
    int Value;
    QString Text;
    std::array<char, 1000> Payload{};
};

std::uintptr_t Address(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(ItemArenaTest, ItemsOfAScopeLieTogetherAndOutliveTheArena)
{
    auto arena = std::make_unique<ItemArena>();
    std::unique_ptr<DBItem> before(new BulkyItem(-1));
    std::vector<std::unique_ptr<BulkyItem>> items;
    {
        ItemArena::Scope scope(*arena);
        for (int i = 0; i < 3; ++i)
            items.emplace_back(new BulkyItem(i));
        {
            // A scope of another arena inside takes over, and gives back.
            ItemArena other;
            ItemArena::Scope inner(other);
            std::unique_ptr<DBItem> elsewhere(new BulkyItem(99));
            EXPECT_EQ(other.BlockCount(), 1u);
        }
        items.emplace_back(new BulkyItem(3));
    }
    std::unique_ptr<DBItem> after(new BulkyItem(-2));
    EXPECT_EQ(arena->BlockCount(), 1u);
    // One after the other, each 16-byte aligned.
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_GT(Address(items[i].get()), Address(items[i - 1].get()));
        EXPECT_LT(Address(items[i].get()) - Address(items[i - 1].get()), sizeof(BulkyItem) + 64);
    }
    for (const auto &item : items)
        EXPECT_EQ(Address(item.get()) % 16, 0u);

    // The arena lets go while items live: they keep their contents until
    // they are deleted themselves, and fresh items go on the heap.
    arena->Release();
    EXPECT_EQ(arena->BlockCount(), 0u);
    arena.reset();
    std::vector<std::unique_ptr<BulkyItem>> fresh;
    for (int i = 0; i < 50; ++i)
        fresh.emplace_back(new BulkyItem(1000 + i));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[size_t(i)]->Value, i);
        EXPECT_EQ(items[size_t(i)]->Text, QString::number(i));
    }
    items.clear();
    EXPECT_EQ(static_cast<BulkyItem *>(before.get())->Value, -1);
    EXPECT_EQ(static_cast<BulkyItem *>(after.get())->Value, -2);
}

TEST(ItemArenaTest, ManyItemsSpanBlocksThatAreUsedAgain)
{
    for (int round = 0; round < 2; ++round) {
        ItemArena arena;
        std::vector<std::unique_ptr<BulkyItem>> items;
        {
            ItemArena::Scope scope(arena);
            for (int i = 0; i < 20000; ++i)
                items.emplace_back(new BulkyItem(i));
        }
        // 20,000 items of about 1 KB need several blocks of 4 MB.
        EXPECT_GE(arena.BlockCount(), 5u);
        long long sum = 0;
        for (const auto &item : items)
            sum += item->Value;
        EXPECT_EQ(sum, 20000LL * 19999 / 2);
        // Deleted before the arena lets go, in any order.
        for (size_t i = 0; i < items.size(); i += 2)
            items[i].reset();
        arena.Release();
        items.clear();
    }
}

TEST(ItemArenaTest, LargeVectorsStartOnALargePage)
{
    // Growing across a megabyte moves the contents from the heap onto whole
    // large pages, and back when it shrinks to fit.
    struct alignas(64) Node {
        int Value = 0;
    };
    LargePageVector<Node> nodes;
    for (int i = 0; i < 40000; ++i)
        nodes.push_back({i});
    EXPECT_GE(nodes.capacity() * sizeof(Node), std::size_t(1) << 20);
    EXPECT_EQ(Address(nodes.data()) % LargePages::PageBytes, 0u);
    for (int i = 0; i < 40000; ++i)
        ASSERT_EQ(nodes[size_t(i)].Value, i);
    nodes.resize(100);
    nodes.shrink_to_fit();
    EXPECT_EQ(Address(nodes.data()) % 64, 0u);
    EXPECT_EQ(nodes[99].Value, 99);
}

TEST(ItemArenaTest, MappingsLetGoOfAreKeptForAJobOfTheSameSize)
{
    // 120 MB let go of as reclaimable, more than is kept as it is: all of
    // it is kept for a job of the same size, which gets the same mappings
    // back.
    constexpr std::size_t bytes = std::size_t(10) << 20;
    constexpr int count = 12;
    std::vector<std::uintptr_t> first;
    std::vector<void *> mappings;
    for (int i = 0; i < count; ++i) {
        void *p = LargePages::Map(bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Address(p) % LargePages::PageBytes, 0u);
        static_cast<char *>(p)[bytes - 1] = char(i);
        mappings.push_back(p);
        first.push_back(Address(p));
    }
    const std::size_t before = LargePages::KeptBytes();
    for (void *p : mappings)
        LargePages::Unmap(p, bytes, LargePages::Keep::Reclaimable);
    EXPECT_EQ(LargePages::KeptBytes(), before + count * bytes);
    std::vector<std::uintptr_t> again;
    mappings.clear();
    for (int i = 0; i < count; ++i) {
        void *p = LargePages::Map(bytes);
        ASSERT_NE(p, nullptr);
        // Writable, whether or not the system took its pages back.
        static_cast<char *>(p)[0] = 1;
        mappings.push_back(p);
        again.push_back(Address(p));
    }
    EXPECT_EQ(LargePages::KeptBytes(), before);
    std::sort(first.begin(), first.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, first);
    // Let go of as bounded, at most the bound of what is kept as it is stays.
    for (void *p : mappings)
        LargePages::Unmap(p, bytes);
    EXPECT_LE(LargePages::KeptBytes(), before + (std::size_t(64) << 20));
}

} // namespace
