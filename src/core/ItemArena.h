#pragma once

#include <cstddef>
#include <vector>

// Storage for the many items that one job makes together and lets go of
// together, such as the items a network calculation loads. The items come
// from large blocks, one after the other in the order they are made, on
// large memory pages where the system gives them: a calculation that walks
// its items in any order then asks the processor for far fewer page
// translations than items spread over the general heap.
//
// An item made while a scope is open on its thread comes from that scope's
// arena; any other item comes from the heap. Deleting an item works the
// same either way. A block goes back only when the arena has let go of it
// and its last item is deleted, so an item that outlives its arena stays
// valid.
class ItemArena {
public:
    ItemArena() = default;
    ItemArena(const ItemArena &) = delete;
    ItemArena &operator=(const ItemArena &) = delete;
    ItemArena(ItemArena &&other) noexcept;
    ItemArena &operator=(ItemArena &&other) noexcept;
    // Lets go of the blocks.
    ~ItemArena();

    // While a scope lives, the items its thread makes come from the arena.
    class Scope {
    public:
        explicit Scope(ItemArena &arena);
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ~Scope();

    private:
        ItemArena *m_previous;
    };

    // Lets go of the blocks: each goes back once its last item is deleted;
    // the next item made in a scope of this arena starts a new block.
    void Release();
    // The blocks the arena holds (for checks).
    std::size_t BlockCount() const { return m_blocks.size(); }

    // What an item's operator new and delete call: storage for size bytes
    // from the open scope's arena (16-byte aligned), else from the heap;
    // Free takes either back.
    static void *Allocate(std::size_t size);
    static void Free(void *p) noexcept;

    struct Block;

private:
    void *AllocateHere(std::size_t size);

    std::vector<Block *> m_blocks;
};
