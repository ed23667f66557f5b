// SPDX-License-Identifier: MIT
// Presentation: the dirty rectangles of a framebuffer are copied into the window's surface (scaled by
// whole pixels, no filtering) and only those rectangles are sent to the desktop. Where the window
// surface's own pixels are lent to the framebuffer (X11, scale 1), nothing is copied. On X11 every update
// is followed at once by the server's own composing (sdl_x11_compose.h), so that what the program does
// next (a cursor change) cannot keep it from the screen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_x11_compose.h"

namespace display {

namespace {

// True when the window surface stores pixels as 0x00RRGGBB in 32 bits, as the framebuffer does.
bool SameLayout(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
}

// Writes the rectangle r of the framebuffer, each pixel repeated scale x scale times, at dest (pitch in
// bytes), whose top left is the scaled top left of r.
void ScaleInto(const gdi::TSurface& pixels, const SDL_Rect& r, int scale, uint8_t* dest, int pitch) {
    for (int y = 0; y < r.h; ++y) {
        const uint32_t* src = pixels.Pixels() + static_cast<size_t>(r.y + y) * pixels.Width() + r.x;
        for (int sy = 0; sy < scale; ++sy) {
            auto* row = reinterpret_cast<uint32_t*>(dest + static_cast<size_t>(y * scale + sy) * pitch);
            if (scale == 1) {
                std::copy(src, src + r.w, row);
                continue;
            }
            for (int x = 0; x < r.w; ++x) std::fill_n(row + x * scale, scale, src[x]);
        }
    }
}

}   // namespace

// SDL's update of the window from its surface (count rectangles, or all of it when count is 0), then, on
// X11, the server's composing of it into its frame before any later request.
bool TSdlDisplay::UpdateWindow(SDL_Window* window, const SDL_Rect* rects, int count) {
    if ((count ? SDL_UpdateWindowSurfaceRects(window, rects, count) : SDL_UpdateWindowSurface(window)) != 0)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        sdlx11::ComposeIntoParents(info.info.x11.display);
    return true;
}

// The part of a dirty rectangle on [0, width) x [0, height), in framebuffer pixels; false if none.
bool TSdlDisplay::Clip(const RECT& dirty, int width, int height, SDL_Rect& r) {
    const int right = std::min(static_cast<int>(dirty.right), width);
    const int bottom = std::min(static_cast<int>(dirty.bottom), height);
    r.x = std::max(0, static_cast<int>(dirty.left));
    r.y = std::max(0, static_cast<int>(dirty.top));
    r.w = right - r.x;
    r.h = bottom - r.y;
    return r.w > 0 && r.h > 0;
}

// A rectangle of framebuffer pixels r goes to the window: counted, kept to send (scaled), and the window
// holds a whole frame once one covers it all.
void TSdlDisplay::Send(TWindowState& w, const SDL_Rect& r) {
    SDL_Rect out{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
    bytesPresented += static_cast<uint64_t>(out.w) * out.h * 4;
    if (r.x == 0 && r.y == 0 && r.w == w.Width && r.h == w.Height) w.Complete = true;
    updateRects.push_back(out);
}

void TSdlDisplay::CopyRect(TWindowState& w, const gdi::TSurface& pixels, const RECT& dirty, void* target) {
    auto* surface = static_cast<SDL_Surface*>(target);
    SDL_Rect r;
    if (!Clip(dirty, std::min(pixels.Width(), surface->w / scale), std::min(pixels.Height(), surface->h / scale),
              r))
        return;
    SDL_Rect out{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
    if (SameLayout(surface)) {
        auto* base = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(out.y) * surface->pitch +
                     static_cast<size_t>(out.x) * 4;
        ScaleInto(pixels, r, scale, base, surface->pitch);
    } else {
        std::vector<uint32_t> scaled(static_cast<size_t>(out.w) * out.h);
        ScaleInto(pixels, r, scale, reinterpret_cast<uint8_t*>(scaled.data()), out.w * 4);
        auto* base = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(out.y) * surface->pitch +
                     static_cast<size_t>(out.x) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_RGB888, scaled.data(), out.w * 4, surface->format->format,
                          base, surface->pitch);
    }
    Send(w, r);
}

// The window surface's own pixels, lent to a surface of exactly its size and layout: on X11 at scale 1,
// where the surface is X11's shared image, which stays until this display asks SDL for the window surface
// again (it does not while the pixels are lent) or the window goes.
uint32_t* TSdlDisplay::LendPixels(TSurfaceId id, int width, int height) {
    TWindowState* w = Find(id);
    if (!w || !w->Window || w->Lent || scale != 1 || !OnX11() || width != w->Width || height != w->Height)
        return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(w->Window);
    if (!surface || surface->w != width || surface->h != height || !SameLayout(surface) ||
        surface->pitch != width * 4 || SDL_MUSTLOCK(surface))
        return nullptr;
    w->SurfaceHad = true;
    w->Lent = static_cast<uint32_t*>(surface->pixels);
    return w->Lent;
}

void TSdlDisplay::ReturnPixels(TSurfaceId id) {
    if (TWindowState* w = Find(id)) w->Lent = nullptr;
}

void TSdlDisplay::Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) {
    TWindowState* w = Find(id);
    if (!w || !w->Window || dirty.empty()) return;   // no window yet: it is painted again when it shows
    if (w->Lent) {
        PresentLent(id, *w, pixels, dirty);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(w->Window);
    // The window surface is had at the first presentation, once the window has its size (on Wayland one
    // made earlier keeps drawing at the size it was made with). A window that never had one can show
    // nothing: that is said on stderr, once. One that had a surface and cannot have it at a new size (no
    // memory for a huge window) keeps what it showed, silently, until a size it can have.
    if (!surface) {
        if (!w->SurfaceHad && !w->SurfaceFailed)
            std::fprintf(stderr, "display: no pixels can be shown in a window: %s\n", SDL_GetError());
        w->SurfaceFailed = true;
        return;
    }
    w->SurfaceHad = true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    updateRects.clear();
    for (const RECT& r : dirty) CopyRect(*w, pixels, r, surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (updateRects.empty()) return;
    UpdateWindow(w->Window, updateRects.data(), static_cast<int>(updateRects.size()));
    Presented(id, *w);
}

// The surface draws in the window's pixels: only the rectangles are sent. Another surface (a copy) is
// not shown there, as it would overwrite the lent pixels. If SDL has let the window surface go (the
// desktop resized the window), the update fails and shows nothing; the resize that follows is drawn anew.
void TSdlDisplay::PresentLent(TSurfaceId id, TWindowState& w, const gdi::TSurface& pixels,
                              const std::vector<RECT>& dirty) {
    if (pixels.LentMemory() != w.Lent) return;
    updateRects.clear();
    SDL_Rect r;
    for (const RECT& d : dirty)
        if (Clip(d, w.Width, w.Height, r)) Send(w, r);
    if (updateRects.empty()) return;
    if (!UpdateWindow(w.Window, updateRects.data(), static_cast<int>(updateRects.size()))) return;
    Presented(id, w);
}

void TSdlDisplay::Presented(TSurfaceId id, TWindowState& w) {
    w.Presented = true;
    if (awaitingFirstFrame == id) EndFirstFrameWait();
}

}   // namespace display
