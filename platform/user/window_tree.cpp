// SPDX-License-Identifier: MIT
// The window tree: lookups by handle, parents, roots and hosts, and the coordinate systems (screen,
// client, host surface) that every other part of the layer converts between.
#include "platform/user/window_state.h"

namespace user {

TState& State() {
    static TState state;
    return state;
}

TWnd* Find(HWND hwnd) { return State().Windows.Find(hwnd.Value); }

TWnd* ParentOf(const TWnd* w) { return IsChildWnd(w) ? Find(w->Parent) : nullptr; }

TWnd* RootOf(TWnd* w) {
    while (TWnd* p = ParentOf(w)) w = p;
    return w;
}

// An owned popup without a caption (a drop-down list) is composed into its owner's surface; every other
// top-level window has a surface of its own.
bool HasOwnSurface(const TWnd* root) {
    bool composed = (root->Style & WS_POPUP) && (root->Style & WS_CAPTION) != WS_CAPTION && root->Owner;
    return !composed;
}

TWnd* HostOf(TWnd* w) {
    TWnd* root = RootOf(w);
    for (int guard = 0; guard < 64 && !HasOwnSurface(root); ++guard) {
        TWnd* owner = Find(root->Owner);
        if (!owner) break;
        root = RootOf(owner);
    }
    return root;
}

bool IsShowing(const TWnd* w) {
    for (const TWnd* p = w; p; p = ParentOf(p))
        if (!p->Visible) return false;
    return true;
}

POINT ClientOrigin(const TWnd* w) {
    POINT p{w->Client.left, w->Client.top};
    if (const TWnd* parent = ParentOf(w)) {
        POINT o = ClientOrigin(parent);
        p.x = static_cast<int16_t>(p.x + o.x);
        p.y = static_cast<int16_t>(p.y + o.y);
    }
    return p;
}

POINT SurfaceOffset(TWnd* w) {
    TWnd* host = HostOf(w);
    POINT o = ClientOrigin(w), h = ClientOrigin(host);
    return POINT{static_cast<int16_t>(o.x - h.x), static_cast<int16_t>(o.y - h.y)};
}

RECT ScreenRectOf(const TWnd* w, bool client) {
    RECT r = client ? w->Client : w->Window;
    if (const TWnd* parent = ParentOf(w)) {
        POINT o = ClientOrigin(parent);
        OffsetRect(&r, o.x, o.y);
    }
    return r;
}

std::vector<TWnd*> HostedPopups(TWnd* host) {
    std::vector<TWnd*> out;
    const std::vector<HWND>& tops = State().TopLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        TWnd* t = Find(*it);
        if (t && t != host && !HasOwnSurface(t) && t->Visible && HostOf(t) == host) out.push_back(t);
    }
    return out;
}

}   // namespace user
