// SPDX-License-Identifier: MIT
// Pixel memory: mapped with its pages in place where the system offers that (Linux), else from the heap.
#include "platform/gdi/pixel_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVREL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIVREL_ASAN 1
#endif
#if defined(KIVREL_ASAN)
#include <sanitizer/asan_interface.h>

#include <mutex>
#endif

namespace gdi {

namespace {

// Below this the heap serves as well: a block this small takes few page faults, if any.
constexpr size_t MAPPED_FROM = 256 * 1024;

#if defined(MAP_POPULATE) && !defined(KIVREL_ASAN)
bool Mapped(size_t bytes) { return bytes >= MAPPED_FROM; }
void* Map(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}
void Unmap(void* memory, size_t bytes) { munmap(memory, bytes); }
#else
bool Mapped(size_t) { return false; }
void* Map(size_t) { throw std::bad_alloc(); }
void Unmap(void*, size_t) {}
#endif

#if defined(KIVREL_ASAN)
// Under AddressSanitizer each large block from the heap is memory mapped afresh and faulted in a page
// at a time (a window's pixels took about as long as the rest of a program start). A freed large block
// is kept instead, poisoned, so any use of it is still reported; it serves a block of the same size
// again only once COOLING younger blocks have been freed after it, so a stale pointer into it stays
// caught for a while, as in the sanitizer's own quarantine. Beyond KEPT blocks the oldest goes back to the
// heap. The list is a fixed ring: keeping a block allocates nothing.
constexpr size_t KEPT = 16, COOLING = 6;

struct TKept {
    void* Memory = nullptr;
    size_t Bytes = 0;
};

struct TKeptRing {
    TKept Blocks[KEPT];   // the oldest at First
    size_t First = 0, Count = 0;
    TKept& At(size_t i) { return Blocks[(First + i) % KEPT]; }
};

TKeptRing kept;
std::mutex keeping;

void* TakeKept(size_t bytes) {
    std::lock_guard<std::mutex> lock(keeping);
    for (size_t i = 0; i + COOLING < kept.Count; ++i) {
        if (kept.At(i).Bytes != bytes) continue;
        void* memory = kept.At(i).Memory;
        for (size_t j = i; j > 0; --j) kept.At(j) = kept.At(j - 1);   // the older ones move up one
        kept.First = (kept.First + 1) % KEPT;
        --kept.Count;
        ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
        return memory;
    }
    return nullptr;
}

void Keep(void* memory, size_t bytes) {
    std::lock_guard<std::mutex> lock(keeping);
    if (kept.Count == KEPT) {   // the oldest goes back to the heap
        TKept& oldest = kept.At(0);
        ASAN_UNPOISON_MEMORY_REGION(oldest.Memory, oldest.Bytes);
        ::operator delete(oldest.Memory);
        kept.First = (kept.First + 1) % KEPT;
        --kept.Count;
    }
    ASAN_POISON_MEMORY_REGION(memory, bytes);
    kept.At(kept.Count++) = TKept{memory, bytes};
}
#endif

}   // namespace

void* AllocatePixelMemory(size_t bytes) {
#if defined(KIVREL_ASAN)
    if (bytes >= MAPPED_FROM)
        if (void* memory = TakeKept(bytes)) return memory;
#endif
    return Mapped(bytes) ? Map(bytes) : ::operator new(bytes);
}

void FreePixelMemory(void* memory, size_t bytes) {
    if (!memory) return;
#if defined(KIVREL_ASAN)
    if (bytes >= MAPPED_FROM) return Keep(memory, bytes);
#endif
    if (Mapped(bytes))
        Unmap(memory, bytes);
    else
        ::operator delete(memory);
}

TPixelBlock::TPixelBlock(const uint32_t* from, size_t count) : TPixelBlock(count) {
    if (count) std::copy_n(from, count, pixels);
}

void FillPixels(uint32_t* p, size_t count, uint32_t value) {
    if (count == 0) return;
    p[0] = value;
    for (size_t done = 1; done < count;) {
        const size_t step = std::min(done, count - done);
        std::memcpy(p + done, p, step * sizeof *p);
        done += step;
    }
}

}   // namespace gdi
