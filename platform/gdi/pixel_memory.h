// Memory for pixels. A large block (a window's pixels) is mapped from the kernel with all its pages in
// place: one call, where memory from the heap would take a page fault for every 4 KiB the first paint
// touches. Small blocks, and every block under AddressSanitizer (whose checks need heap memory), come from
// the heap. Failure is std::bad_alloc either way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {

void* AllocatePixelMemory(size_t bytes);
void FreePixelMemory(void* memory, size_t bytes);

template <class T>
struct TPixelAllocator {
    using value_type = T;
    TPixelAllocator() = default;
    template <class U>
    TPixelAllocator(const TPixelAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocatePixelMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreePixelMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TPixelAllocator<U>&) const {
        return true;
    }
};

}   // namespace gdi
