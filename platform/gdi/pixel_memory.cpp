// SPDX-License-Identifier: MIT
// Pixel memory: mapped with its pages in place where the system offers that (Linux), else from the heap.
#include "platform/gdi/pixel_memory.h"

#include <algorithm>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace gdi {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVREL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIVREL_ASAN 1
#endif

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

}   // namespace

void* AllocatePixelMemory(size_t bytes) { return Mapped(bytes) ? Map(bytes) : ::operator new(bytes); }

void FreePixelMemory(void* memory, size_t bytes) {
    if (!memory) return;
    if (Mapped(bytes))
        Unmap(memory, bytes);
    else
        ::operator delete(memory);
}

TPixelBlock::TPixelBlock(const uint32_t* from, size_t count) : TPixelBlock(count) {
    if (count) std::copy_n(from, count, pixels);
}

}   // namespace gdi
