// Internal graphics interface for the window layer: pixel surfaces, clip regions as sets of rectangles, and
// device contexts bound to a surface. The program never uses this header; it draws through gdi.h only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace gdi {

// Pixels are 0x00RRGGBB, row-major, top row first.
class TSurface {
public:
    TSurface(int width, int height, uint32_t fill = 0);
    int Width() const { return width; }
    int Height() const { return height; }
    // The pixels are made at first use: a window sized twice before it is drawn fills its memory once.
    uint32_t* Pixels() { return Made(); }
    const uint32_t* Pixels() const { return Made(); }
    uint32_t At(int x, int y) const { return Made()[static_cast<size_t>(y) * width + x]; }
    // Keeps what fits, top left. False when the memory for the new size cannot be had: the surface then
    // keeps its old size and pixels.
    bool Resize(int newWidth, int newHeight, uint32_t fill = 0);
    void MarkDirty(const RECT& r);                                 // clipped to the surface
    std::vector<RECT> TakeDirty();                                 // merged, and cleared
    void TakeDirty(std::vector<RECT>& out);                        // the same into out (its storage reused)
    bool HasDirty() const { return !dirty.empty() || dirtyFirst <= dirtyLast; }

    // A dirty box within one band of DIRTY_BAND rows (from row 0) is kept with its band, among a few
    // boxes of the band's rows: boxes drawn on the same rows (a preview erased and drawn again) meet
    // without a search, and taking them walks the bands once, joining each band's boxes to the ones
    // above they continue. Taller boxes (cells, windows, a frame's sides) go to a plain list.
    static constexpr int DIRTY_BAND = 16;
    // MarkDirty for a box known to lie on the surface and within one band (a slanted line's boxes).
    void MarkBandDirty(int left, int top, int right, int bottom);

private:
    static constexpr int BAND_BOXES = 4;   // when full, a new box widens the box it grows least
    struct TDirtyBand {
        int Count = 0;
        RECT Boxes[BAND_BOXES];
    };
    void AddToBand(TDirtyBand& band, const RECT& r);   // a band that holds boxes already

    uint32_t* Made() const {
        if (pixels.empty() && width > 0 && height > 0) pixels.assign(static_cast<size_t>(width) * height, fill);
        return pixels.data();
    }

    int width;
    int height;
    uint32_t fill;                          // the colour of pixels not made yet
    mutable std::vector<uint32_t> pixels;   // empty until first used
    std::vector<RECT> dirty;             // boxes over more than one band
    std::vector<TDirtyBand> bands;       // (height + DIRTY_BAND - 1) / DIRTY_BAND
    int dirtyFirst = 0, dirtyLast = -1;  // the bands that may hold boxes
};

// Slack of MergeIfCheap: one cell's area, so two cells merge when close but a frame's far sides, or
// the band boxes of a slanted line one above the other, stay apart.
constexpr long MERGE_SLACK = 256;

// Widens into to cover r when their bounding box costs little more to present than the two apart.
inline bool MergeIfCheap(RECT& into, const RECT& r) {
    const int l = into.left < r.left ? into.left : r.left, rt = into.right > r.right ? into.right : r.right;
    if (into.top == r.top && into.bottom == r.bottom) {   // the same rows: only the widths count
        const long rows = into.bottom - into.top;
        if ((rt - l) * rows > ((into.right - into.left) + (r.right - r.left)) * rows + MERGE_SLACK) return false;
        into.left = static_cast<int16_t>(l), into.right = static_cast<int16_t>(rt);
        return true;
    }
    const int t = into.top < r.top ? into.top : r.top, b = into.bottom > r.bottom ? into.bottom : r.bottom;
    const long apart = long(into.right - into.left) * (into.bottom - into.top) + long(r.right - r.left) * (r.bottom - r.top);
    if (long(rt - l) * (b - t) > apart + MERGE_SLACK) return false;
    into = RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(rt), static_cast<int16_t>(b)};
    return true;
}

inline void TSurface::MarkBandDirty(int left, int top, int right, int bottom) {
    const RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                 static_cast<int16_t>(bottom)};
    const int b = top / DIRTY_BAND;
    TDirtyBand& band = bands[b];
    if (band.Count == 0) {
        band.Boxes[0] = r, band.Count = 1;
        if (dirtyFirst > dirtyLast) {
            dirtyFirst = dirtyLast = b;
        } else {
            dirtyFirst = b < dirtyFirst ? b : dirtyFirst, dirtyLast = b > dirtyLast ? b : dirtyLast;
        }
        return;
    }
    AddToBand(band, r);
}

// A set of non-overlapping rectangles (surface coordinates, right and bottom exclusive).
class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const RECT& r);
    void Intersect(const RECT& r);
    void Intersect(const TRegion& other);
    void Subtract(const RECT& r);
    void Unite(const RECT& r);
    bool Contains(int x, int y) const;
    bool IsEmpty() const { return rects.empty(); }
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return rects; }

private:
    std::vector<RECT> rects;
};

// A device context on a surface. origin: where logical (0, 0) lies on the surface; clip: what may be drawn,
// in surface coordinates. The context starts with the default state: black 1-pixel pen, white brush,
// system font, black text on a white opaque background, R2_COPYPEN, position (0, 0).
HDC CreateSurfaceDC(TSurface* surface, POINT origin, const TRegion& clip);
void DeleteSurfaceDC(HDC dc);           // deselects its objects; the handle becomes invalid
bool IsValidDC(HDC dc);
void SetDCClip(HDC dc, const TRegion& clip);   // replaces the visible region (surface coordinates)
TSurface* SurfaceOf(HDC dc);

// Accounting for leak tests: created (non-stock) pens, brushes and fonts alive, and live device contexts.
int LiveObjectCount();
int LiveDCCount();

// Draws a 32 x 32 (or any size) masked image: where the AND bit is 1 the screen stays (XOR 1 inverts it),
// where it is 0 the colour is drawn. andMask: one byte per pixel (0 or 1); colours: 0x00RRGGBB per pixel.
void DrawMaskedImage(HDC dc, int x, int y, int width, int height, const uint8_t* andMask,
                     const uint32_t* colours, const uint8_t* invert = nullptr);

// PNG output of a surface or part of it, for tests and for people to look at.
bool WritePng(const TSurface& surface, const std::string& path);
bool WritePng(const uint32_t* pixels, int width, int height, int stride, const std::string& path);

// Called by SetSysColors after the table changed (the window layer broadcasts WM_SYSCOLORCHANGE).
using TSysColorHook = void (*)();
void SetSysColorHook(TSysColorHook hook);

// Tests only: override one system metric (value < 0 restores the platform's value), and put back the
// default colour scheme.
void SetSystemMetricForTest(int index, int value);
void ResetSysColorsForTest();

// Colour conversion between COLORREF (0x00BBGGRR) and surface pixels (0x00RRGGBB).
constexpr uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF ColorOf(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

}  // namespace gdi
