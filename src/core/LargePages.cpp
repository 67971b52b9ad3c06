#include "LargePages.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// What is kept of the mappings let go of as it is, at most: enough for the
// calculation of a common model.
constexpr std::size_t KeptAsTheyAre = std::size_t(64) << 20;
// Beyond that, the mappings let go of as reclaimable are kept with their
// pages handed to the system to take back whenever it needs memory, up to
// this bound; what it has not yet taken when a mapping is used again is used
// as it is, without a fault, and what it has taken comes back as fresh pages.
// So a job larger than the first bound, repeated, does not map and zero its
// pages again each time, and holds nothing that the system cannot have.
constexpr std::size_t ReclaimableBytes = std::size_t(1) << 30;

struct KeptList {
    std::vector<std::pair<void *, std::size_t>> Mappings;
    std::size_t Bytes = 0;

    void *Take(std::size_t bytes)
    {
        for (size_t i = Mappings.size(); i-- > 0;) {
            if (Mappings[i].second == bytes) {
                void *p = Mappings[i].first;
                Mappings.erase(Mappings.begin() + std::ptrdiff_t(i));
                Bytes -= bytes;
                return p;
            }
        }
        return nullptr;
    }
};

struct KeptMappings {
    std::mutex Mutex;
    KeptList AsTheyAre;
    // The oldest first.
    KeptList Reclaimable;
};

KeptMappings &Kept()
{
    static KeptMappings kept;
    return kept;
}

void *MapFresh(std::size_t bytes)
{
#ifdef __linux__
    const std::size_t page = LargePages::PageBytes;
    const std::size_t length = bytes + page;
    void *p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + page - 1) & ~(std::uintptr_t(page) - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    const std::uintptr_t end = start + length;
    if (end > aligned + bytes)
        munmap(reinterpret_cast<void *>(aligned + bytes), end - (aligned + bytes));
    void *mapped = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(mapped, bytes, MADV_HUGEPAGE);
#endif
    return mapped;
#else
    return ::operator new(bytes, std::align_val_t(LargePages::PageBytes), std::nothrow);
#endif
}

// The pages of the mapping become the system's to take back; false where
// the system cannot do that.
bool MakeReclaimable(void *p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_FREE)
    return madvise(p, bytes, MADV_FREE) == 0;
#else
    (void)p;
    (void)bytes;
    return false;
#endif
}

void UnmapNow(void *p, std::size_t bytes)
{
#ifdef __linux__
    munmap(p, bytes);
#else
    (void)bytes;
    ::operator delete(p, std::align_val_t(LargePages::PageBytes));
#endif
}

} // namespace

void *LargePages::Map(std::size_t bytes)
{
    {
        KeptMappings &kept = Kept();
        std::lock_guard lock(kept.Mutex);
        if (void *p = kept.AsTheyAre.Take(bytes))
            return p;
        if (void *p = kept.Reclaimable.Take(bytes))
            return p;
    }
    return MapFresh(bytes);
}

void LargePages::Unmap(void *p, std::size_t bytes, Keep how) noexcept
{
    if (!p)
        return;
    // Mappings unmapped outside the lock: the oldest reclaimable ones that
    // make room, or this one.
    std::vector<std::pair<void *, std::size_t>> dropped;
    bool keep = false;
    {
        KeptMappings &kept = Kept();
        std::lock_guard lock(kept.Mutex);
        try {
            if (kept.AsTheyAre.Bytes + bytes <= KeptAsTheyAre) {
                kept.AsTheyAre.Mappings.emplace_back(p, bytes);
                kept.AsTheyAre.Bytes += bytes;
                return;
            }
            if (how == Keep::Reclaimable && bytes <= ReclaimableBytes && MakeReclaimable(p, bytes)) {
                KeptList &list = kept.Reclaimable;
                size_t oldest = 0;
                std::size_t freed = 0;
                while (list.Bytes - freed + bytes > ReclaimableBytes)
                    freed += list.Mappings[oldest++].second;
                dropped.assign(list.Mappings.begin(), list.Mappings.begin() + std::ptrdiff_t(oldest));
                list.Mappings.emplace_back(p, bytes);
                list.Mappings.erase(list.Mappings.begin(), list.Mappings.begin() + std::ptrdiff_t(oldest));
                list.Bytes += bytes - freed;
                keep = true;
            }
        } catch (const std::bad_alloc &) {
            dropped.clear();
            keep = false;
        }
    }
    for (const auto &[q, n] : dropped)
        UnmapNow(q, n);
    if (!keep)
        UnmapNow(p, bytes);
}

std::size_t LargePages::KeptBytes()
{
    KeptMappings &kept = Kept();
    std::lock_guard lock(kept.Mutex);
    return kept.AsTheyAre.Bytes + kept.Reclaimable.Bytes;
}
