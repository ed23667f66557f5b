// SPDX-License-Identifier: MIT
// The web display's surfaces and outputs: windows made, moved and shown by the page, dirty rectangles
// converted into each window's canvas pixels (the canvas's byte order, scaled by whole device pixels),
// cursors, capture, text input, clipboard and bell. Events and the wait for them are in web_events.cpp.
#include "platform/display/web/web_display.h"

#include <algorithm>

#include "platform/display/web/web_page_calls.h"
#include "platform/display/web/web_page_constants.h"

namespace display {

namespace {

// 0x00RRGGBB to the bytes R, G, B, 255 as one little-endian word.
inline uint32_t CanvasPixel(uint32_t p) { return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF); }

}   // namespace

TWebDisplay::TWebDisplay() {
    kivrel_page_constants(webpage::PageConstantsText().c_str());
    scale = std::clamp(kivrel_page_scale(), 1, 8);
}

TWebDisplay::TWindowState* TWebDisplay::Find(TSurfaceId id) {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
}

TSurfaceId TWebDisplay::CreateSurface(const TSurfaceDesc& desc) {
    TSurfaceId id = nextId++;
    TWindowState& w = windows[id];
    w.Desc = desc;
    w.Width = std::max(desc.Width, 1);
    w.Height = std::max(desc.Height, 1);
    kivrel_page_create(static_cast<int>(id), desc.X, desc.Y, w.Width, w.Height, desc.Dialog ? 1 : 0,
                       static_cast<int>(desc.Owner));
    SendTitle(id, desc.TitleUtf8);
    return id;
}

void TWebDisplay::DestroySurface(TSurfaceId id) {
    if (!windows.erase(id)) return;
    kivrel_page_destroy(static_cast<int>(id));
}

void TWebDisplay::ShowSurface(TSurfaceId id, bool visible) {
    if (Find(id)) kivrel_page_show(static_cast<int>(id), visible ? 1 : 0);
}

void TWebDisplay::MoveSurface(TSurfaceId id, int x, int y, int width, int height) {
    TWindowState* w = Find(id);
    if (!w) return;
    w->Desc.X = x;
    w->Desc.Y = y;
    w->Width = std::max(width, 1);
    w->Height = std::max(height, 1);
    kivrel_page_move(static_cast<int>(id), x, y, w->Width, w->Height);
}

void TWebDisplay::SetTitle(TSurfaceId id, const std::string& utf8) {
    if (Find(id)) SendTitle(id, utf8);
}

void TWebDisplay::RaiseSurface(TSurfaceId id) {
    if (Find(id)) kivrel_page_raise(static_cast<int>(id));
}

// Each dirty rectangle is converted into the window's canvas pixels, each pixel repeated scale x scale
// times, and the page is told the box around them; it puts what changed on the canvas once an animation
// frame, in one call, from these pixels (the first frame at once). A put for every rectangle of every
// event (dozens a line move) made WebKitGTK's web process die under sustained drawing.
void TWebDisplay::Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) {
    TWindowState* w = Find(id);
    if (!w) return;
    const int width = std::min(pixels.Width(), w->Width), height = std::min(pixels.Height(), w->Height);
    const int canvasWidth = w->Width * scale, canvasHeight = w->Height * scale;
    int boxLeft = width, boxTop = height, boxRight = 0, boxBottom = 0;
    const auto convert = [&](const RECT& r) {
        const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
        const int right = std::min<int>(r.right, width), bottom = std::min<int>(r.bottom, height);
        if (left >= right || top >= bottom) return;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* src = pixels.Pixels() + static_cast<size_t>(y) * pixels.Width();
            uint32_t* out = w->Canvas.get() + static_cast<size_t>(y) * scale * canvasWidth + left * scale;
            uint32_t* row = out;
            for (int x = left; x < right; ++x) row = std::fill_n(row, scale, CanvasPixel(src[x]));
            for (int copy = 1; copy < scale; ++copy) std::copy(out, row, out + copy * canvasWidth);
        }
        boxLeft = std::min(boxLeft, left);
        boxTop = std::min(boxTop, top);
        boxRight = std::max(boxRight, right);
        boxBottom = std::max(boxBottom, bottom);
    };
    // New canvas pixels (a new window, size or scale) are converted whole rather than filled first: the
    // page puts the box around the rectangles, which may hold pixels between them.
    if (w->CanvasWidth != canvasWidth || w->CanvasHeight != canvasHeight) {
        w->Canvas.reset(new uint32_t[static_cast<size_t>(canvasWidth) * canvasHeight]);
        w->CanvasWidth = canvasWidth;
        w->CanvasHeight = canvasHeight;
        convert(RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
    } else {
        for (const RECT& r : dirty) convert(r);
    }
    if (boxLeft < boxRight)
        kivrel_page_present(static_cast<int>(id), boxLeft * scale, boxTop * scale, boxRight * scale,
                            boxBottom * scale, w->Canvas.get(), canvasWidth, canvasHeight);
}

// AND 1 XOR 0 transparent, AND 1 XOR 1 inverting (no such CSS pixel: black), AND 0 gives the XOR colour.
// Unscaled: the browser draws a cursor picture in CSS pixels, which are surface pixels at whole ratios.
void TWebDisplay::SetCursor(const TCursorShape* shape) {
    const size_t count = shape ? static_cast<size_t>(shape->Width) * shape->Height : 0;
    if (!shape || shape->Width <= 0 || shape->Height <= 0 || shape->AndBits.size() < count ||
        shape->XorBits.size() < count) {
        kivrel_page_cursor(nullptr, 0, 0, 0, 0);
        return;
    }
    rgba.resize(count);
    for (size_t at = 0; at < count; ++at) {
        const bool andBit = shape->AndBits[at] != 0, xorBit = shape->XorBits[at] != 0;
        rgba[at] = andBit && !xorBit ? 0u : !andBit && xorBit ? 0xFFFFFFFFu : 0xFF000000u;
    }
    kivrel_page_cursor(rgba.data(), shape->Width, shape->Height, shape->HotX, shape->HotY);
}

void TWebDisplay::SetCapture(TSurfaceId id) { kivrel_page_capture(Find(id) ? static_cast<int>(id) : 0); }

void TWebDisplay::SetTextInput(TSurfaceId id, bool on, const RECT& area) {
    if (!Find(id)) on = false;
    kivrel_page_text_input(static_cast<int>(id), on ? 1 : 0, area.left, area.top, area.right, area.bottom);
}

// The page takes the text as the desktop does: CR LF as LF, nothing from the first NUL on.
void TWebDisplay::PublishClipboardText(const std::string& utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size() && utf8[i] != '\0'; ++i)
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) text += utf8[i];
    kivrel_page_clipboard(text.c_str());
}

void TWebDisplay::Beep() { kivrel_page_beep(); }

void TWebDisplay::ScreenSize(int& width, int& height) {
    kivrel_page_screen_size(&width, &height);
    width = std::max(width / scale, 1);
    height = std::max(height / scale, 1);
}

void TWebDisplay::Ended(int status) { kivrel_page_ended(status); }

}   // namespace display
