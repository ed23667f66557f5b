// Pixel memory: mapped with its pages in place where the system offers that (Linux), else from the heap.
#include "platform/gdi/pixel_memory.h"

#include <algorithm>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace gdi {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool HEAP_ONLY = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool HEAP_ONLY = true;
#else
constexpr bool HEAP_ONLY = false;
#endif
#else
constexpr bool HEAP_ONLY = false;
#endif

// Below this the heap serves as well: a block this small takes few page faults, if any.
constexpr size_t MAPPED_FROM = 256 * 1024;

bool Mapped(size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MAP_POPULATE)
    return !HEAP_ONLY && bytes >= MAPPED_FROM;
#else
    (void)bytes;
    return false;
#endif
}

}   // namespace

void* AllocatePixelMemory(size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MAP_POPULATE)
    if (Mapped(bytes)) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return p;
    }
#endif
    return ::operator new(bytes);
}

void FreePixelMemory(void* memory, size_t bytes) {
    if (!memory) return;
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MAP_POPULATE)
    if (Mapped(bytes)) {
        munmap(memory, bytes);
        return;
    }
#endif
    ::operator delete(memory);
}

TPixelBlock::TPixelBlock(const uint32_t* from, size_t count) : TPixelBlock(count) {
    if (count) std::copy_n(from, count, pixels);
}

}   // namespace gdi
