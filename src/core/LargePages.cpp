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

// What is kept of the mappings let go of, at most.
constexpr std::size_t KeptBytes = std::size_t(64) << 20;

struct KeptMappings {
    std::mutex Mutex;
    std::vector<std::pair<void *, std::size_t>> Mappings;
    std::size_t Bytes = 0;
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
        for (size_t i = kept.Mappings.size(); i-- > 0;) {
            if (kept.Mappings[i].second == bytes) {
                void *p = kept.Mappings[i].first;
                kept.Mappings.erase(kept.Mappings.begin() + std::ptrdiff_t(i));
                kept.Bytes -= bytes;
                return p;
            }
        }
    }
    return MapFresh(bytes);
}

void LargePages::Unmap(void *p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    {
        KeptMappings &kept = Kept();
        std::lock_guard lock(kept.Mutex);
        if (kept.Bytes + bytes <= KeptBytes) {
            try {
                kept.Mappings.emplace_back(p, bytes);
                kept.Bytes += bytes;
                return;
            } catch (const std::bad_alloc &) {
            }
        }
    }
    UnmapNow(p, bytes);
}
