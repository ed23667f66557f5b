// SPDX-License-Identifier: MIT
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

// count pixels from p set to value: one written, then doubled by copies, so the work is the C library's
// copying and no loop of ours runs a pixel at a time (under sanitizer coverage each pixel of such a loop
// paid for instrumented comparisons; elsewhere the copies are as fast as a vector loop).
void FillPixels(uint32_t* p, size_t count, uint32_t value);

// A block of pixels made from that memory, not initialised; copies are deep.
class TPixelBlock {
public:
    TPixelBlock() = default;
    explicit TPixelBlock(size_t count)
        : pixels(count ? static_cast<uint32_t*>(AllocatePixelMemory(count * sizeof(uint32_t))) : nullptr),
          count(count) {}
    TPixelBlock(const uint32_t* from, size_t count);
    TPixelBlock(const TPixelBlock& other) : TPixelBlock(other.pixels, other.count) {}
    TPixelBlock(TPixelBlock&& other) noexcept : pixels(other.pixels), count(other.count) {
        other.pixels = nullptr;
        other.count = 0;
    }
    TPixelBlock& operator=(TPixelBlock other) noexcept {
        Swap(other);
        return *this;
    }
    ~TPixelBlock() { FreePixelMemory(pixels, count * sizeof(uint32_t)); }

    void Swap(TPixelBlock& other) noexcept {
        uint32_t* p = pixels;
        size_t n = count;
        pixels = other.pixels;
        count = other.count;
        other.pixels = p;
        other.count = n;
    }
    bool Empty() const { return count == 0; }
    uint32_t* Data() const { return pixels; }

private:
    uint32_t* pixels = nullptr;
    size_t count = 0;
};

}   // namespace gdi
