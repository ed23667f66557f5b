// SPDX-License-Identifier: MIT
// Creating and destroying windows, with the platform's order of messages: WM_NCCREATE, WM_CREATE, WM_SIZE,
// WM_MOVE, WM_PARENTNOTIFY, then showing; on destruction WM_PARENTNOTIFY, hiding, WM_DESTROY parent first
// then children, WM_NCDESTROY children first then the parent.
#include <algorithm>

#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"
#include "platform/user/window_state.h"

namespace user {

void SendDestroyAndFree(TWnd* w);

namespace {

// Climbs from the child, naming the same original child to one ancestor after another. The climb
// ends at a window that is not a child or that has WS_EX_NOPARENTNOTIFY.
void NotifyParents(TWnd* child, UINT event) {
    for (TWnd* w = child; IsChildWnd(w) && !(w->ExStyle & WS_EX_NOPARENTNOTIFY);) {
        TWnd* parent = ParentOf(w);
        if (!parent) break;
        Send(parent, WM_PARENTNOTIFY, event, MAKELPARAM(child->Handle.Value, static_cast<WORD>(child->Id)));
        // The handler may have destroyed the child, whose handle and id the next round would read.
        if (!Find(child->Handle)) return;
        w = parent;
    }
}

RECT DefaultPlacement(int x, int y, int width, int height, bool child) {
    int sw = 0, sh = 0;
    display::CurrentDisplay().ScreenSize(sw, sh);
    // CW_USEDEFAULT in x decides for both coordinates, and y is then ignored. Top-level windows
    // step diagonally through eight places, from 24,24 to 192,192; the ninth starts again at
    // 24,24.
    if (x == CW_USEDEFAULT) {
        if (child) {
            x = y = 0;
        } else {
            int n = State().CascadeIndex++ % 8;
            x = 24 + 24 * n;
            y = 24 + 24 * n;
        }
    }
    // Width decides for height in the same way: on a 640 by 480 screen a top-level window gets 480
    // by 360, while a child gets no size at all.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : sw * 3 / 4;
        height = child ? 0 : sh * 3 / 4;
    }
    return RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                static_cast<int16_t>(y + height)};
}

// The class icon as the desktop shows it: opaque palette colours, transparent where the mask says.
void GiveSurfaceIcon(TWnd* w) {
    const TIconImage* image = IconImageOf(w->Class->Info.hIcon);
    if (!image || image->Width <= 0 || image->Height <= 0) return;
    size_t n = static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height);
    // Both arrays must cover width times height pixels, or the loop below would read past their
    // ends.
    if (image->ColourIndices.size() < n || image->Mask.size() < n) return;
    display::TIconShape icon;
    icon.Width = image->Width;
    icon.Height = image->Height;
    icon.Argb.resize(n);
    for (size_t k = 0; k < n; ++k)
        icon.Argb[k] = image->Mask[k] ? 0u : 0xFF000000u | STANDARD_PALETTE[image->ColourIndices[k] & 15];
    display::CurrentDisplay().SetSurfaceIcon(w->SurfaceId, icon);
}

// defaultPosition: the window was made at CW_USEDEFAULT, so the desktop may choose where it goes.
void MakeSurface(TWnd* w, bool defaultPosition) {
    // The surface holds the client area only, so the position given to the display is the client
    // corner, not the window corner.
    int cw = std::max(0, w->Client.right - w->Client.left), ch = std::max(0, w->Client.bottom - w->Client.top);
    w->Surface = std::make_unique<gdi::TSurface>(cw, ch, gdi::PixelOf(GetSysColor(COLOR_WINDOW)));
    display::TSurfaceDesc d;
    d.X = w->Client.left;
    d.Y = w->Client.top;
    d.DefaultPosition = defaultPosition;
    d.Width = cw;
    d.Height = ch;
    d.TitleUtf8 = ToUtf8(w->Text);
    d.Resizable = (w->Style & WS_THICKFRAME) != 0;
    d.Minimizable = (w->Style & WS_MINIMIZEBOX) && (w->Style & WS_SYSMENU);
    d.Maximizable = (w->Style & WS_MAXIMIZEBOX) && (w->Style & WS_SYSMENU);
    d.Closable = (w->Style & WS_SYSMENU) != 0;
    TWnd* owner = Find(w->Owner);
    // A popup counts as a dialog only while its owner exists. The owner may be drawn on another
    // window's surface, so the link goes to the surface of its host.
    d.Dialog = (w->Style & WS_POPUP) != 0 && owner;
    if (owner) d.Owner = HostOf(owner)->SurfaceId;
    w->SurfaceId = display::CurrentDisplay().CreateSurface(d);
    if (w->SurfaceId) GiveSurfaceIcon(w);
}

// Frees a window whose WM_DESTROY has been sent: its children first, each with its WM_NCDESTROY.
void FreeTree(TWnd* w) {
    // Copied because each child takes itself out of this window's Children while it is being
    // freed.
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        if (TWnd* cw = Find(c)) FreeTree(cw);
    Send(w, WM_NCDESTROY, 0, 0);
    // Device contexts still open on the window are deleted before its surface and record go, so
    // that OpenDCs keeps no entry for a dead window.
    ForgetDCs(w);
    if (TWnd* parent = Find(w->Parent); parent && IsChildWnd(w)) {
        auto& list = parent->Children;
        list.erase(std::remove(list.begin(), list.end(), w->Handle), list.end());
    }
    auto& tops = State().TopLevels;
    tops.erase(std::remove(tops.begin(), tops.end(), w->Handle), tops.end());
    if (w->SurfaceId) display::CurrentDisplay().DestroySurface(w->SurfaceId);
    if (w->SurfaceId && State().Overlay.Surface == w->SurfaceId) {   // the composition showed over it
        State().Overlay = TCompositionOverlay{};
        State().OverlayCopy.reset();
    }
    // This must stay the last step: the table owns the record, so w is dead afterwards. Until here
    // Find still works, which lets a WM_NCDESTROY handler use the handle.
    State().Windows.Remove(w->Handle.Value);
}

// The mark is set before the message, so a DestroyWindow call for the same window from its
// WM_DESTROY handler returns FALSE instead of starting a second round.
void SendDestroy(TWnd* w) {
    w->Destroying = true;
    Send(w, WM_DESTROY, 0, 0);
    // Copied after the parent's handler has run, so children it destroyed are not listed; Find
    // skips those that vanish during the loop.
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        if (TWnd* cw = Find(c); cw && !cw->Destroying) SendDestroy(cw);
}

}   // namespace

}   // namespace user

using namespace user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    RegisterSystemClassesOnce();
    if (testhooks::ShouldFail(testhooks::TFault::CreateWindow)) return HWND();
    std::shared_ptr<TClass> cls = FindClass(className);
    if (!cls) return HWND();
    bool child = (style & WS_CHILD) != 0;
    TWnd* parentWnd = Find(parent);
    if (child && !parentWnd) return HWND();
    // Only a null parent gives a top-level window without an owner; a handle that no longer names
    // a window fails the call.
    if (parent && !parentWnd) return HWND();
    if (!child && !(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;   // overlapped windows

    auto record = std::make_unique<TWnd>();
    // The pointer is taken before the record moves into the window table, which owns it from then
    // on.
    TWnd* w = record.get();
    WORD handle = State().Windows.Add(std::move(record));
    if (!handle) return HWND();
    w->Handle = HWND(handle);
    w->Class = cls;
    w->Proc = cls->Info.lpfnWndProc;
    // WS_VISIBLE is held back so the window stays hidden during its creation messages. The local
    // style keeps the bit for CREATESTRUCT and for the ShowWindow at the end.
    w->Style = style & ~WS_VISIBLE;
    w->ExStyle = exStyle;
    w->Text = windowName ? windowName : "";
    w->Extra.assign(static_cast<size_t>(std::max(0, cls->Info.cbWndExtra)), 0);
    if (child) {
        w->Parent = parent;
        w->Id = menuOrId.Value;
        parentWnd->Children.push_back(w->Handle);   // a new child goes to the bottom of its siblings
    } else {
        // An owner is a top-level window: when a child is given as parent, its root becomes the
        // owner. DestroyWindow finds owned windows by comparing with this handle.
        if (parentWnd) w->Owner = RootOf(parentWnd)->Handle;
        State().TopLevels.insert(State().TopLevels.begin(), w->Handle);
    }
    RECT outer = DefaultPlacement(x, y, width, height, child);
    RECT in = FrameInsets(w->Style, exStyle, child);
    w->Window = outer;
    // The maximum stops the client area from turning inside out: a window from 100 to 106 with
    // insets of 4 gets a client from 104 to 104, so width 0 instead of -2.
    w->Client = RECT{static_cast<int16_t>(outer.left + in.left), static_cast<int16_t>(outer.top + in.top),
                     static_cast<int16_t>(std::max<int>(outer.left + in.left, outer.right - in.right)),
                     static_cast<int16_t>(std::max<int>(outer.top + in.top, outer.bottom - in.bottom))};
    if (!child && HasOwnSurface(w)) {
        MakeSurface(w, x == CW_USEDEFAULT);
        if (!w->SurfaceId) {   // the display cannot show it: no window, as when none can be made
            // No message has been sent yet and only top-level windows come here, so leaving the
            // z-order list and the table undoes the creation.
            auto& tops = State().TopLevels;
            tops.erase(std::remove(tops.begin(), tops.end(), w->Handle), tops.end());
            State().Windows.Remove(handle);
            return HWND();
        }
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = static_cast<int16_t>(outer.right - outer.left);
    cs.cy = static_cast<int16_t>(outer.bottom - outer.top);
    cs.x = outer.left;
    cs.y = outer.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = w->Text.c_str();
    cs.lpszClass = cls->Name.c_str();
    cs.dwExStyle = exStyle;
    // Handlers run by the messages below may destroy the window and its record; the handle kept
    // here can still be looked up to find that out.
    HWND self = w->Handle;
    if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if ((w = Find(self))) FreeTree(w);   // refused before it existed: only WM_NCDESTROY
        return HWND();
    }
    w->Created = true;
    if (!Find(self)) return HWND();
    // Unlike a refused WM_NCCREATE, -1 takes the full way out, with WM_DESTROY before
    // WM_NCDESTROY. It is skipped if the handler has already begun destroying the window.
    if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if ((w = Find(self)) && !w->Destroying) {
            WindowGone(w);
            if ((w = Find(self))) SendDestroyAndFree(w);
        }
        return HWND();
    }
    if (!Find(self)) return HWND();
    Send(w, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(w->Client.right - w->Client.left),
                    static_cast<WORD>(w->Client.bottom - w->Client.top)));
    if (!Find(self)) return HWND();
    Send(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->Client.left), static_cast<WORD>(w->Client.top)));
    if (!Find(self)) return HWND();
    if (child) NotifyParents(w, WM_CREATE);
    if (!Find(self)) return HWND();
    if (style & WS_VISIBLE) ShowWindow(self, SW_SHOW);
    return Find(self) ? self : HWND();
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

namespace user {
// Two passes over the tree: WM_DESTROY goes to the whole tree first, and only then does FreeTree
// release the records from the leaves up. The window is looked up again between them because
// handlers have run.
void SendDestroyAndFree(TWnd* w) {
    HWND self = w->Handle;
    SendDestroy(w);
    if (TWnd* again = Find(self)) FreeTree(again);
}
}   // namespace user

BOOL DestroyWindow(HWND hwnd) {
    TWnd* w = Find(hwnd);
    if (!w || w->Destroying) return FALSE;
    if (IsChildWnd(w)) NotifyParents(w, WM_DESTROY);
    // The parents' handlers have just run and may have destroyed this window or begun to.
    if (!(w = Find(hwnd)) || w->Destroying) return FALSE;
    // Owned windows go first, whole.
    std::vector<HWND> tops = State().TopLevels;
    // Works on a copy, since the nested calls change TopLevels. Each nested call does the same for
    // its own owned windows, so a chain of owners goes from its far end.
    for (HWND t : tops)
        if (TWnd* o = Find(t); o && o->Owner == hwnd && !o->Destroying) DestroyWindow(t);
    if (!(w = Find(hwnd)) || w->Destroying) return FALSE;
    // While the flag is set, a DestroyWindow call for this window made during hiding returns
    // FALSE. SendDestroy sets it again for the messages that follow.
    w->Destroying = true;
    HideWindow(w);
    WindowGone(w);
    w->Destroying = false;
    SendDestroyAndFree(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }
