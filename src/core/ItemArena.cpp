#include "ItemArena.h"

#include "LargePages.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

namespace {

// A block is two large pages.
constexpr std::size_t BlockBytes = 2 * LargePages::PageBytes;
// Each item's storage is preceded by its block (null: the heap), which
// keeps the item 16-byte aligned.
constexpr std::size_t ItemHeader = 16;

thread_local ItemArena *t_current = nullptr;

std::size_t RoundUp16(std::size_t size)
{
    return (size + 15) & ~std::size_t(15);
}

} // namespace

struct ItemArena::Block {
    // The arena's hold on the block and one for each item not yet deleted.
    std::atomic<std::size_t> Holds{1};
    std::size_t Used = 0;

    static Block *Take();
    void Let();
    char *Start() { return reinterpret_cast<char *>(this) + RoundUp16(sizeof(Block)); }
    std::size_t Room() const { return BlockBytes - RoundUp16(sizeof(Block)); }
};

ItemArena::Block *ItemArena::Block::Take()
{
    void *p = LargePages::Map(BlockBytes);
    return p ? new (p) Block : nullptr;
}

void ItemArena::Block::Let()
{
    if (Holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~Block();
        // The blocks of a job are let go of together at its end.
        LargePages::Unmap(this, BlockBytes, LargePages::Keep::Reclaimable);
    }
}

ItemArena::ItemArena(ItemArena &&other) noexcept : m_blocks(std::exchange(other.m_blocks, {})) {}

ItemArena &ItemArena::operator=(ItemArena &&other) noexcept
{
    if (this != &other) {
        Release();
        m_blocks = std::exchange(other.m_blocks, {});
    }
    return *this;
}

ItemArena::~ItemArena()
{
    Release();
}

ItemArena::Scope::Scope(ItemArena &arena) : m_previous(std::exchange(t_current, &arena)) {}

ItemArena::Scope::~Scope()
{
    t_current = m_previous;
}

void ItemArena::Release()
{
    for (Block *block : m_blocks)
        block->Let();
    m_blocks.clear();
}

void *ItemArena::AllocateHere(std::size_t size)
{
    const std::size_t need = RoundUp16(size) + ItemHeader;
    Block *block = m_blocks.empty() ? nullptr : m_blocks.back();
    if (!block || block->Used + need > block->Room()) {
        if (need > BlockBytes / 4)
            return nullptr;
        // Room for the block in the list first: a block taken is never lost.
        // The list grows as push_back would grow it, not by one each time.
        if (m_blocks.size() == m_blocks.capacity())
            m_blocks.reserve(std::max<std::size_t>(8, 2 * m_blocks.size()));
        block = Block::Take();
        if (!block)
            return nullptr;
        m_blocks.push_back(block);
    }
    char *at = block->Start() + block->Used;
    block->Used += need;
    block->Holds.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<Block **>(at) = block;
    return at + ItemHeader;
}

void *ItemArena::Allocate(std::size_t size)
{
    if (ItemArena *arena = t_current)
        if (void *p = arena->AllocateHere(size))
            return p;
    char *raw = static_cast<char *>(::operator new(size + ItemHeader));
    *reinterpret_cast<Block **>(raw) = nullptr;
    return raw + ItemHeader;
}

void ItemArena::Free(void *p) noexcept
{
    if (!p)
        return;
    char *raw = static_cast<char *>(p) - ItemHeader;
    if (Block *block = *reinterpret_cast<Block **>(raw))
        block->Let();
    else
        ::operator delete(raw);
}
