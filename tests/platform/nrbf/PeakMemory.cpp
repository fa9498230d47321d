/*
 * Replaces the program's global operator new and delete so that each successful allocation adds to
 * a live byte count and may raise a high-water mark. PeakMemory notes the live count when
 * constructed and resets the mark to it, and peakAbove reports the difference. Both counters
 * belong to the whole process, so constructing a second PeakMemory also restarts the mark that an
 * earlier one reads.
 */
#include "PeakMemory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

void* allocate(size_t size, size_t alignment) {
    if (live.load(std::memory_order_relaxed) + size > nrbftest::PeakMemory::kCap) return nullptr;
    void* p = nullptr;
    // The plain forms pass alignment 0 and land here. A zero size becomes one byte, since operator
    // new must return a non-null pointer even then.
    if (alignment <= alignof(std::max_align_t)) p = std::malloc(size ? size : 1);
    else if (posix_memalign(&p, alignment, size ? size : 1) != 0) p = nullptr;
    if (!p) return nullptr;
    // Counts the usable size, which can exceed the request, because release gets no reliable size
    // and must subtract the same figure.
    size_t now = live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this value is stored or another thread
    // has stored one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {}
    return p;
}

void release(void* p) {
    if (!p) return;
    // The size has to be read before free, while the block is still valid.
    live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

void* allocateOrThrow(size_t size, size_t alignment) {
    if (void* p = allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](size_t size) { return allocateOrThrow(size, 0); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return allocateOrThrow(size, size_t(a)); }
void* operator new[](size_t size, std::align_val_t a) { return allocateOrThrow(size, size_t(a)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { release(p); }

namespace nrbftest {

PeakMemory::PeakMemory() : start_(live.load()) { peak.store(start_); }

size_t PeakMemory::peakAbove() const {
    size_t p = peak.load();
    return p > start_ ? p - start_ : 0;
}

} // namespace nrbftest
