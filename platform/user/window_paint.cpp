// SPDX-License-Identifier: MIT
// Painting: the visible region of a window (what its device contexts may touch), invalid regions and
// the order of paint messages (a parent before its children), BeginPaint/EndPaint with the class brush
// erasing, GetDC/ReleaseDC, the borders the layer draws itself, and presenting dirty pixels (the graphics
// layer marks what it draws as dirty).
#include <algorithm>

#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/test_hooks.h"
#include "platform/user/window_state.h"

namespace user {

namespace {

// The host's client origin is the first pixel of its surface, so the result is in surface
// coordinates.
RECT ToHost(TWnd* host, RECT screen) {
    POINT h = ClientOrigin(host);
    OffsetRect(&screen, -h.x, -h.y);
    return screen;
}

// A region can be cut only by one rectangle at a time here. A fresh copy of a is cut by each
// rectangle of b and the pieces are united, which gives the area common to both.
gdi::TRegion IntersectRegions(const gdi::TRegion& a, const gdi::TRegion& b) {
    gdi::TRegion out;
    for (const RECT& r : b.Rects()) {
        gdi::TRegion t = a;
        t.Intersect(r);
        for (const RECT& piece : t.Rects()) out.Unite(piece);
    }
    return out;
}

gdi::TRegion Offset(const gdi::TRegion& region, int dx, int dy) {
    gdi::TRegion out;
    for (RECT r : region.Rects()) {
        OffsetRect(&r, dx, dy);
        out.Unite(r);
    }
    return out;
}

RECT ClientBounds(const TWnd* w) {
    return RECT{0, 0, static_cast<int16_t>(w->Client.right - w->Client.left),
                static_cast<int16_t>(w->Client.bottom - w->Client.top)};
}

}   // namespace

// Client area (or whole window) within every ancestor's client area and the host surface, less the
// children if the window clips them, less siblings above where a window clips its siblings, less the
// composed popups above its top-level window.
gdi::TRegion VisibleRegion(TWnd* w, bool clientOnly) {
    if (!IsShowing(w)) return gdi::TRegion();
    TWnd* host = HostOf(w);
    if (!host->Surface) return gdi::TRegion();
    gdi::TRegion rgn(ToHost(host, ScreenRectOf(w, clientOnly)));
    for (TWnd* p = ParentOf(w); p; p = ParentOf(p)) rgn.Intersect(ToHost(host, ScreenRectOf(p, true)));
    rgn.Intersect(
        RECT{0, 0, static_cast<int16_t>(host->Surface->Width()), static_cast<int16_t>(host->Surface->Height())});
    if (clientOnly && (w->Style & WS_CLIPCHILDREN))
        for (HWND c : w->Children)
            if (TWnd* cw = Find(c); cw && cw->Visible) rgn.Subtract(ToHost(host, ScreenRectOf(cw, false)));
    // Repeated for each ancestor, because a sibling lying over a parent also covers that parent's
    // children. Children are listed top first, so the loop stops at the window itself; those after
    // it lie below.
    for (TWnd* c = w; IsChildWnd(c); c = ParentOf(c)) {
        TWnd* parent = ParentOf(c);
        if (!parent) break;
        if (!(c->Style & WS_CLIPSIBLINGS)) continue;
        for (HWND s : parent->Children) {
            if (s == c->Handle) break;
            if (TWnd* sw = Find(s); sw && sw->Visible) rgn.Subtract(ToHost(host, ScreenRectOf(sw, false)));
        }
    }
    TWnd* root = RootOf(w);
    std::vector<TWnd*> popups = HostedPopups(host);   // bottom first
    // For popups A, B and C, bottom first, a window in the host loses all three areas, while a
    // window inside B loses only C. The step past the root keeps a popup from removing itself.
    auto above = root == host ? popups.begin() : std::find(popups.begin(), popups.end(), root);
    if (above != popups.end() && root != host) ++above;
    for (auto it = above; it != popups.end(); ++it) rgn.Subtract(ToHost(host, ScreenRectOf(*it, false)));
    return rgn;
}

// Adds to what is already invalid, and a request to erase stays in force until BeginPaint or
// ValidateRect clears it. With children set, the area is passed down unless the window has
// WS_CLIPCHILDREN.
void InvalidateClient(TWnd* w, const RECT* clientRect, bool erase, bool children) {
    if (!IsShowing(w)) return;
    RECT r = ClientBounds(w);
    if (clientRect && !IntersectRect(&r, &r, clientRect)) return;
    if (IsRectEmpty(&r)) return;
    w->Update.Unite(r);
    if (erase) w->Erase = true;
    if (!children || (w->Style & WS_CLIPCHILDREN)) return;
    for (HWND c : w->Children) {
        TWnd* cw = Find(c);
        if (!cw || !cw->Visible) continue;
        RECT cr;
        // A child's Window and Client are in its parent's client coordinates, so they can be
        // compared with r directly. With the child's client at 20,10, the area 30,15 to 50,40
        // becomes 10,5 to 30,30 in the child.
        if (!IntersectRect(&cr, &r, &cw->Window)) continue;
        cw->FrameDirty = true;
        OffsetRect(&cr, -cw->Client.left, -cw->Client.top);
        InvalidateClient(cw, &cr, true, true);
    }
}

void InvalidateTree(TWnd* w) {
    if (!w->Visible) return;
    w->FrameDirty = true;
    // Children are left out of this call because the loop below visits them itself, including
    // those under a WS_CLIPCHILDREN parent.
    InvalidateClient(w, nullptr, true, false);
    for (HWND c : w->Children)
        if (TWnd* cw = Find(c)) InvalidateTree(cw);
}

namespace {
// Skips a whole branch when its window lies outside the area, as children show only within their
// parents. The frame and the client area are tested separately, so a hit on the border alone does
// not make the client invalid.
void InvalidateTreeArea(TWnd* w, TWnd* host, const RECT& surfaceRect) {
    if (!w->Visible) return;
    RECT window = ToHost(host, ScreenRectOf(w, false)), hit;
    if (!IntersectRect(&hit, &window, &surfaceRect)) return;
    w->FrameDirty = true;
    RECT client = ToHost(host, ScreenRectOf(w, true));
    if (IntersectRect(&hit, &client, &surfaceRect)) {
        OffsetRect(&hit, -client.left, -client.top);
        InvalidateClient(w, &hit, true, false);
    }
    for (HWND c : w->Children)
        if (TWnd* cw = Find(c)) InvalidateTreeArea(cw, host, surfaceRect);
}
}   // namespace

void InvalidateSurfaceArea(TWnd* host, const RECT& surfaceRect) {
    InvalidateTreeArea(host, host, surfaceRect);
    // Popups drawn on this surface are not children of the host, so the walk through its tree does
    // not reach them.
    for (TWnd* p : HostedPopups(host)) InvalidateTreeArea(p, host, surfaceRect);
}

void DrawFrame(TWnd* w) {
    // Cleared before the early returns, so a window with no frame to draw is not tried again at
    // each search for something to paint.
    w->FrameDirty = false;
    RECT in = FrameInsets(w->Style, w->ExStyle, IsChildWnd(w));
    if (w->Surface || (!in.left && !in.top && !in.right && !in.bottom)) return;
    TWnd* host = HostOf(w);
    gdi::TRegion clip = VisibleRegion(w, false);
    // Removing the client area leaves only the ring of the frame, so the drawing below cannot
    // touch the contents.
    clip.Subtract(ToHost(host, ScreenRectOf(w, true)));
    if (clip.IsEmpty()) return;
    RECT outer = ToHost(host, ScreenRectOf(w, false));
    HDC dc = gdi::CreateSurfaceDC(host->Surface.get(), POINT{outer.left, outer.top}, clip);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    RECT r{0, 0, static_cast<int16_t>(outer.right - outer.left), static_cast<int16_t>(outer.bottom - outer.top)};
    // Draws nested outlines one pixel thick, each one pixel further in. The top inset is left out
    // of the count because it may include a caption; side insets of 4 give four outlines.
    for (int i = 0; i < std::max<int>(in.left, in.bottom) && !IsRectEmpty(&r); ++i) {
        FrameRect(dc, &r, brush);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(brush);
    host->Surface->MarkDirty(clip.Bounds());
    gdi::DeleteSurfaceDC(dc);
}

namespace {
// Returns a parent before its children. Dirty frames are drawn on the way, even for windows the
// filter excludes. A hidden window hides its whole branch from the search.
TWnd* FirstToPaint(TWnd* w, HWND filter) {
    if (!w->Visible) return nullptr;
    if (w->FrameDirty) DrawFrame(w);
    if (!w->Update.IsEmpty() && (!filter || filter == w->Handle)) return w;
    for (HWND c : w->Children)
        if (TWnd* cw = Find(c))
            if (TWnd* found = FirstToPaint(cw, filter)) return found;
    return nullptr;
}
}   // namespace

TWnd* NextToPaint(HWND filter) {
    // Read in place, bottom window first: finding the window to paint draws frames but sends nothing,
    // so the list cannot change under the loop, and a copy per message retrieval would allocate.
    const std::vector<HWND>& tops = State().TopLevels;
    for (size_t i = tops.size(); i-- > 0;)
        if (TWnd* t = Find(tops[i]))
            if (TWnd* found = FirstToPaint(t, filter)) return found;
    return nullptr;
}

// Removes the entries as well as the contexts, so a later ReleaseDC with such a handle finds
// nothing and returns 0.
void ForgetDCs(TWnd* w) {
    auto& dcs = State().OpenDCs;
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->Window == w->Handle) {
            gdi::DeleteSurfaceDC(it->Dc);
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
}

void RefreshDCs() {
    for (const TState::TOpenDC& d : State().OpenDCs) {
        TWnd* w = Find(d.Window);
        if (!w) continue;
        gdi::TRegion clip = VisibleRegion(w, true);
        // A paint context stays limited to the area that was invalid at BeginPaint, however the
        // window's visible part has changed since.
        if (d.Paint) clip = IntersectRegions(clip, d.PaintArea);
        gdi::SetDCClip(d.Dc, clip);
    }
}

void PresentAll() {
    // One list for every presentation: its storage is kept, so presenting allocates nothing once grown.
    TState& s = State();
    std::vector<RECT>& dirty = s.PresentBoxes;
    for (HWND h : s.TopLevels) {
        TWnd* t = Find(h);
        if (!t || !t->Surface || !t->SurfaceId) continue;
        if (!t->Surface->HasDirty()) continue;
        t->Surface->TakeDirty(dirty);
        PresentOverlay(t, dirty);
    }
}

}   // namespace user

using namespace user;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    TWnd* w = Find(hwnd);
    if (!w || !ps) return HDC();
    TWnd* host = HostOf(w);
    w->Painted = true;
    POINT off = SurfaceOffset(w);
    // The invalid area is kept in surface coordinates, because the window's own copy is emptied
    // below while RefreshDCs still needs it.
    gdi::TRegion area = Offset(w->Update, off.x, off.y);
    bool erase = w->Erase;
    ps->rcPaint = w->Update.IsEmpty() ? RECT{} : w->Update.Bounds();
    // Emptied before WM_ERASEBKGND is sent, so whatever a handler invalidates while painting is
    // kept for the next WM_PAINT. It also happens when no context can be made, so the same paint
    // is not asked for endlessly.
    w->Update = gdi::TRegion();
    w->Erase = false;
    ps->hdc = HDC();
    ps->fErase = FALSE;
    if (!host->Surface) return HDC();
    gdi::TRegion clip = IntersectRegions(VisibleRegion(w, true), area);
    HDC dc = gdi::CreateSurfaceDC(host->Surface.get(), off, clip);
    if (!dc) return HDC();
    // Listed before the erase message goes out, so a move or destruction of the window in that
    // handler reaches this context too.
    State().OpenDCs.push_back(TState::TOpenDC{hwnd, dc, true, area});
    ps->hdc = dc;
    // A nonzero answer means the background is done, so fErase is TRUE only when the program still
    // has to erase it.
    if (erase) ps->fErase = Send(w, WM_ERASEBKGND, dc.Value, 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
}

HDC GetDC(HWND hwnd) {
    TWnd* w = Find(hwnd);
    if (!w || testhooks::ShouldFail(testhooks::TFault::GetDC)) return HDC();
    TWnd* host = HostOf(w);
    if (!host->Surface) return HDC();
    // The clip is the whole visible client area, whatever is invalid, and the window's update
    // region stays as it is.
    HDC dc = gdi::CreateSurfaceDC(host->Surface.get(), SurfaceOffset(w), VisibleRegion(w, true));
    if (dc) State().OpenDCs.push_back(TState::TOpenDC{hwnd, dc, false, {}});
    return dc;
}

// Found by the context alone, with the window argument ignored. An unknown or already released
// context returns 0, so nothing is deleted twice.
int ReleaseDC(HWND, HDC dc) {
    auto& dcs = State().OpenDCs;
    for (auto it = dcs.begin(); it != dcs.end(); ++it)
        if (it->Dc == dc) {
            gdi::DeleteSurfaceDC(dc);
            dcs.erase(it);
            return 1;
        }
    return 0;
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // A null window means every top-level window, erased whatever the erase argument says.
        for (HWND t : State().TopLevels)
            if (TWnd* w = Find(t)) InvalidateClient(w, nullptr, true, true);
        return;
    }
    if (TWnd* w = Find(hwnd)) InvalidateClient(w, rect, erase != FALSE, true);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    TWnd* w = Find(hwnd);
    if (!w) return;
    if (!rect) {
        w->Update = gdi::TRegion();
        w->Erase = false;
    } else {
        w->Update.Subtract(*rect);
        // Erasing is still due while some part remains invalid.
        if (w->Update.IsEmpty()) w->Erase = false;
    }
}

void UpdateWindow(HWND hwnd) {
    TWnd* w = Find(hwnd);
    if (!w || w->Update.IsEmpty() || !IsShowing(w)) return;
    // Sending WM_PAINT straight from here passes by NextToPaint, which otherwise draws the frame
    // first.
    if (w->FrameDirty) DrawFrame(w);
    MSG m;
    m.hwnd = hwnd;
    m.message = WM_PAINT;
    DispatchMessage(&m);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    TWnd* w = Find(hwnd);
    if (!w) return FALSE;
    // The bounding box of the region: strips at the right and bottom edges can give the whole
    // client area. The region is only read, so the window stays due for painting.
    RECT r = w->Update.IsEmpty() ? RECT{} : w->Update.Bounds();
    if (rect) *rect = r;
    return IsRectEmpty(&r) ? FALSE : TRUE;
}
