#include "ItemArena.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// A block is two large pages; blocks let go of are kept for the next job up
// to a bound, so that a job repeated over the same model does not ask the
// system for fresh, zeroed pages each time.
constexpr std::size_t LargePage = std::size_t(2) << 20;
constexpr std::size_t BlockBytes = 2 * LargePage;
constexpr std::size_t KeptBlocks = 16;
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

namespace {

std::mutex &KeptMutex()
{
    static std::mutex m;
    return m;
}

std::vector<void *> &Kept()
{
    static std::vector<void *> blocks;
    return blocks;
}

// A block's memory: from the kept ones, else mapped on a large-page
// boundary and marked for large pages; null where the system has none.
void *MapBlock()
{
    {
        std::lock_guard lock(KeptMutex());
        if (!Kept().empty()) {
            void *p = Kept().back();
            Kept().pop_back();
            return p;
        }
    }
#ifdef __linux__
    const std::size_t length = BlockBytes + LargePage;
    void *p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + LargePage - 1) & ~(std::uintptr_t(LargePage) - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    const std::uintptr_t end = start + length;
    if (end > aligned + BlockBytes)
        munmap(reinterpret_cast<void *>(aligned + BlockBytes), end - (aligned + BlockBytes));
    void *block = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, BlockBytes, MADV_HUGEPAGE);
#endif
    return block;
#else
    return ::operator new(BlockBytes, std::align_val_t(64), std::nothrow);
#endif
}

void UnmapBlock(void *p)
{
    {
        std::lock_guard lock(KeptMutex());
        if (Kept().size() < KeptBlocks) {
            Kept().push_back(p);
            return;
        }
    }
#ifdef __linux__
    munmap(p, BlockBytes);
#else
    ::operator delete(p, std::align_val_t(64));
#endif
}

} // namespace

ItemArena::Block *ItemArena::Block::Take()
{
    void *p = MapBlock();
    return p ? new (p) Block : nullptr;
}

void ItemArena::Block::Let()
{
    if (Holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~Block();
        UnmapBlock(this);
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
