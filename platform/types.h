// SPDX-License-Identifier: MIT
// Basic types of the platform layer: integers, message parameters, rectangles and points, and the typed
// 16-bit handles. Every handle is a small value looked up in a table by the layer that owns it; a stale
// or foreign handle is refused there, never dereferenced.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;   // 16-bit, as on the original platform
using BOOL = int;
using LONG = int32_t;
using WPARAM = uint16_t;   // at least 16 bits: a handle or a word
using LPARAM = intptr_t;   // pointer-sized, so a string pointer fits where a far pointer went
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using COLORREF = uint32_t;   // 0x00BBGGRR
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(uint32_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uint32_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>(v >> 8); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return r | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Points packed into a long parameter: x in the low word, y in the high word, both 16-bit signed.
constexpr int16_t GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lp))); }
constexpr int16_t GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lp))); }

struct POINT {
    int16_t x = 0;
    int16_t y = 0;
};

struct RECT {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;    // exclusive
    int16_t bottom = 0;   // exclusive
};

struct SIZE {
    int16_t cx = 0;
    int16_t cy = 0;
};

// A typed handle: a 16-bit value, 0 meaning none. Kinds are distinct types; the GDI kinds convert to
// HGDIOBJ implicitly and back only by an explicit cast, as the original code casts GetStockObject's result.
template <class Tag>
struct THandle {
    WORD Value = 0;
    constexpr THandle() = default;
    constexpr explicit THandle(WORD v) : Value(v) {}
    constexpr explicit operator bool() const { return Value != 0; }
    friend constexpr bool operator==(THandle a, THandle b) { return a.Value == b.Value; }
    friend constexpr bool operator!=(THandle a, THandle b) { return a.Value != b.Value; }
};

struct HGDIOBJ : THandle<struct GdiObjectTag> {
    using THandle::THandle;
};
struct HPEN : HGDIOBJ {
    constexpr HPEN() = default;
    constexpr explicit HPEN(WORD v) : HGDIOBJ(v) {}
    constexpr explicit HPEN(HGDIOBJ o) : HGDIOBJ(o) {}
};
struct HBRUSH : HGDIOBJ {
    constexpr HBRUSH() = default;
    constexpr explicit HBRUSH(WORD v) : HGDIOBJ(v) {}
    constexpr explicit HBRUSH(HGDIOBJ o) : HGDIOBJ(o) {}
};
struct HFONT : HGDIOBJ {
    constexpr HFONT() = default;
    constexpr explicit HFONT(WORD v) : HGDIOBJ(v) {}
    constexpr explicit HFONT(HGDIOBJ o) : HGDIOBJ(o) {}
};

using HWND = THandle<struct WindowTag>;
using HDC = THandle<struct DeviceContextTag>;
using HCURSOR = THandle<struct CursorTag>;
using HICON = THandle<struct IconTag>;
using HGLOBAL = THandle<struct GlobalMemoryTag>;
using HINSTANCE = THandle<struct InstanceTag>;
using HMENU = THandle<struct MenuTag>;
using HANDLE = HGLOBAL;
