#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Memory on large pages (2 MB) where the system gives them: for data that a
// job walks in any order, so that the processor needs far fewer page
// translations than for the same data on ordinary pages. Mappings let go of
// are kept, up to a bound, for the next job of the same size, so that a
// repeated job does not ask the system for fresh, zeroed pages each time.
namespace LargePages {

constexpr std::size_t PageBytes = std::size_t(2) << 20;

// bytes (a multiple of PageBytes) aligned on a large page; null when the
// system has no memory.
void *Map(std::size_t bytes);
// What of a mapping let go of is kept for the next Map of its size.
enum class Keep {
    // Kept as it is while the mappings so kept stay within their bound;
    // beyond it, unmapped.
    Bounded,
    // The same, and beyond the bound kept with its pages the system's to
    // take back whenever it needs memory: for mappings that a job lets go of
    // all together when it ends, and that the next job of the same size
    // takes again.
    Reclaimable,
};
// Takes back what Map gave for the same bytes.
void Unmap(void *p, std::size_t bytes, Keep how = Keep::Bounded) noexcept;
// What is kept, of the mappings let go of, for the next Map of their size.
std::size_t KeptBytes();

} // namespace LargePages

// An allocator for vectors that may grow large: a request of a megabyte or
// more is rounded up to whole large pages and mapped apart; a smaller one
// comes from the heap as std::allocator's would.
template <class T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U> &) noexcept
    {
    }

    static constexpr std::size_t MappedFrom = std::size_t(1) << 20;

    static std::size_t MappedBytes(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return bytes < MappedFrom ? 0 : (bytes + LargePages::PageBytes - 1) / LargePages::PageBytes * LargePages::PageBytes;
    }

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (const std::size_t mapped = MappedBytes(n)) {
            if (void *p = LargePages::Map(mapped))
                return static_cast<T *>(p);
            throw std::bad_alloc();
        }
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return static_cast<T *>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        else
            return static_cast<T *>(::operator new(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        if (const std::size_t mapped = MappedBytes(n))
            LargePages::Unmap(p, mapped);
        else if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(p, std::align_val_t(alignof(T)));
        else
            ::operator delete(p);
    }

    friend bool operator==(const LargePageAllocator &, const LargePageAllocator &) { return true; }
};

template <class T>
using LargePageVector = std::vector<T, LargePageAllocator<T>>;
