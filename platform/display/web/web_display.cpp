// SPDX-License-Identifier: MIT
// The web display's surfaces and outputs: windows made, moved and shown by the page, dirty rectangles
// converted to the canvas's byte order (and scaled by whole device pixels), cursors, capture, text
// input, clipboard and bell. Events and the wait for them are in web_events.cpp.
#include "platform/display/web/web_display.h"

#include <algorithm>

#include "platform/display/web/web_page_calls.h"
#include "platform/display/web/web_page_constants.h"

namespace display {

namespace {

// 0x00RRGGBB to the bytes R, G, B, 255 as one little-endian word.
inline uint32_t CanvasPixel(uint32_t p) { return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF); }

inline int Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

// Two rectangles are put as one where their union covers at most this many pixels more than they do:
// each put onto a canvas costs about as much as copying that many pixels.
constexpr int MERGE_SLACK = 4096;

// The dirty rectangles, clipped to the window, with neighbours merged (a line's rubber band comes as one
// rectangle per 16-row band of the surface).
void MergeRects(const std::vector<RECT>& dirty, int width, int height, std::vector<RECT>& out) {
    out.clear();
    for (const RECT& r : dirty) {
        const RECT c{std::max<int16_t>(r.left, 0), std::max<int16_t>(r.top, 0),
                     static_cast<int16_t>(std::min<int>(r.right, width)),
                     static_cast<int16_t>(std::min<int>(r.bottom, height))};
        if (c.left < c.right && c.top < c.bottom) out.push_back(c);
    }
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j) {
            const RECT u{std::min(out[i].left, out[j].left), std::min(out[i].top, out[j].top),
                         std::max(out[i].right, out[j].right), std::max(out[i].bottom, out[j].bottom)};
            if (Area(u) > Area(out[i]) + Area(out[j]) + MERGE_SLACK) continue;
            out[i] = u;
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
            j = i;   // the grown rectangle may now take one passed over before
        }
}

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

// Each rectangle (merged with its neighbours) is converted into the scratch buffer, each pixel repeated
// scale x scale times, and put on the canvas at once; the canvas keeps what it was given, so nothing else
// is sent.
void TWebDisplay::Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) {
    TWindowState* w = Find(id);
    if (!w) return;
    MergeRects(dirty, std::min(pixels.Width(), w->Width), std::min(pixels.Height(), w->Height), merged);
    for (const RECT& r : merged) {
        const int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
        const int outWidth = (right - left) * scale, outHeight = (bottom - top) * scale;
        rgba.resize(static_cast<size_t>(outWidth) * outHeight);
        uint32_t* out = rgba.data();
        for (int y = top; y < bottom; ++y) {
            const uint32_t* src = pixels.Pixels() + static_cast<size_t>(y) * pixels.Width();
            uint32_t* row = out;
            for (int x = left; x < right; ++x) row = std::fill_n(row, scale, CanvasPixel(src[x]));
            for (int copy = 1; copy < scale; ++copy) std::copy(out, row, out + copy * outWidth);
            out += static_cast<size_t>(outWidth) * scale;
        }
        kivrel_page_present(static_cast<int>(id), left * scale, top * scale, outWidth, outHeight, rgba.data());
    }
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
