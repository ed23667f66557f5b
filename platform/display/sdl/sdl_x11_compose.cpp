// SPDX-License-Identifier: MIT
// The server's own composing, made at once (see sdl_x11_compose.h). Xlib's header gives the types only;
// every call goes through libX11 as opened by sdl_x11.cpp.
#include "platform/display/sdl/sdl_x11_compose.h"

#include <X11/Xlib.h>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

struct TCalls {
    Window (*RootOf)(Display*);
    int (*ScreenOf)(Display*);
    int (*DepthOf)(Display*, int);
    Pixmap (*CreatePixmap)(Display*, Drawable, unsigned, unsigned, unsigned);
    GC (*CreateGC)(Display*, Drawable, unsigned long, XGCValues*);
    int (*CopyArea)(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int, int);
    int (*Flush)(Display*);
};

const TCalls* Calls() {
    static TCalls c;
    static bool ok = false;
    if (!ok)   // libX11 may be opened after a first call
        ok = LoadSymbol(c.RootOf, "XDefaultRootWindow") && LoadSymbol(c.ScreenOf, "XDefaultScreen") &&
             LoadSymbol(c.DepthOf, "XDefaultDepth") && LoadSymbol(c.CreatePixmap, "XCreatePixmap") &&
             LoadSymbol(c.CreateGC, "XCreateGC") && LoadSymbol(c.CopyArea, "XCopyArea") &&
             LoadSymbol(c.Flush, "XFlush");
    return ok ? &c : nullptr;
}

// The pixel copied into, on the connection it was made on: of the root window's depth, as a copy needs.
struct TPixel {
    Display* On = nullptr;
    Pixmap Target = 0;
    GC Copier = nullptr;
};

TPixel pixel;

// Made once per connection (one made on a connection of before went with it).
bool Made(const TCalls& x, Display* display) {
    if (pixel.On != display) {
        pixel = TPixel{display};
        const auto depth = static_cast<unsigned>(x.DepthOf(display, x.ScreenOf(display)));
        pixel.Target = x.CreatePixmap(display, x.RootOf(display), 1, 1, depth);
        XGCValues values{};
        values.subwindow_mode = IncludeInferiors;   // the read takes in every window on the root: the composing
        values.graphics_exposures = False;          // no NoExpose event for SDL to read
        pixel.Copier = x.CreateGC(display, pixel.Target, GCSubwindowMode | GCGraphicsExposures, &values);
    }
    return pixel.Target && pixel.Copier;
}

}   // namespace

void ComposeIntoParents(void* sdlDisplay) {
    auto* display = static_cast<Display*>(sdlDisplay);
    const TCalls* x = Calls();
    if (!display || !x || !Made(*x, display)) return;
    x->CopyArea(display, x->RootOf(display), pixel.Target, pixel.Copier, 0, 0, 1, 1, 0, 0);
    x->Flush(display);
}

}   // namespace display::sdlx11
