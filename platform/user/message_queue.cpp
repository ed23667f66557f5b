// SPDX-License-Identifier: MIT
// Messages: sending (a direct call), posting, the queue and the loop calls. GetMessage takes, in order,
// posted messages, then one input event of the display (so each event is routed after the messages of
// the one before were handled, as capture needs), then a held key's repeat once it is due, then the
// quit, then paints; with nothing left it presents the dirty pixels and waits in the display (until the
// next repeat at most). A display that answers that no event will ever come
// (a scripted one at the end of its script) ends the loop once nothing is pending: GetMessage answers
// FALSE with wParam 0xFFFF and user::LoopEndedIdle() says so.
#include "platform/display/display.h"
#include "platform/user/test_hooks.h"
#include "platform/user/window_state.h"

namespace user {

LRESULT Send(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!w || !w->Proc) return 0;
    ++State().SendDepth;
    LRESULT r = w->Proc(w->Handle, message, wParam, lParam);
    --State().SendDepth;
    return r;
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.pt = State().Cursor;
    State().Queue.push_back(m);
}

namespace {

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (filter && m.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// Takes (or looks at) the first posted message for the filter; messages for windows gone are dropped.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    auto& q = State().Queue;
    for (auto it = q.begin(); it != q.end();) {
        if (it->hwnd && !Find(it->hwnd)) {
            it = q.erase(it);
            continue;
        }
        if (Matches(*it, filter, first, last)) {
            *msg = *it;
            if (remove) q.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last) {
    if (first || last) {
        if (WM_PAINT < first || WM_PAINT > last) return false;
    }
    TWnd* w = NextToPaint(filter);
    if (!w) return false;
    *msg = MSG();
    msg->hwnd = w->Handle;
    msg->message = WM_PAINT;
    msg->pt = State().Cursor;
    return true;
}

bool TakeQuit(MSG* msg) {
    if (!State().QuitPosted) return false;
    State().QuitPosted = false;
    *msg = MSG();
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(State().QuitCode);
    return true;
}

// One step of the retrieval order above; false when nothing at all is waiting.
bool TakeNext(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool& quit) {
    for (;;) {
        if (TakePosted(msg, filter, first, last, remove)) return true;
        display::TEvent e;
        if (display::CurrentDisplay().NextEvent(e, false) == display::TNext::Event) {
            HandleDisplayEvent(e);
            continue;
        }
        if (TakeKeyRepeat(e)) {
            RouteKey(e);
            continue;
        }
        if (TakeQuit(msg)) {
            if (!remove) State().QuitPosted = true;
            quit = true;
            return true;
        }
        return TakePaint(msg, filter, first, last);
    }
}

}   // namespace

}   // namespace user

using namespace user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(Find(hwnd), message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Find(hwnd)) return FALSE;
    Post(hwnd, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    State().QuitPosted = true;
    State().QuitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND filter, UINT first, UINT last) {
    MSG local;
    if (!msg) msg = &local;
    for (;;) {
        bool quit = false;
        if (TakeNext(msg, filter, first, last, true, quit)) return quit ? FALSE : TRUE;
        PresentAll();
        display::TEvent e;
        display::IDisplay& d = display::CurrentDisplay();
        uint64_t repeatAt = 0;   // a held key's next repeat ends the wait
        const display::TNext next = NextKeyRepeat(repeatAt) ? d.NextEventBefore(e, repeatAt) : d.NextEvent(e, true);
        if (next == display::TNext::Event) {
            HandleDisplayEvent(e);
            continue;
        }
        // A step of a scripted display may have posted messages or the quit without queuing input: take
        // those first.
        if (TakeNext(msg, filter, first, last, true, quit)) return quit ? FALSE : TRUE;
        if (next == display::TNext::NoneYet) continue;
        // Nothing pending and nothing to come.
        State().EndedIdle = true;
        *msg = MSG();
        msg->message = WM_QUIT;
        msg->wParam = 0xFFFF;
        return FALSE;
    }
}

BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT flags) {
    MSG local;
    if (!msg) msg = &local;
    bool quit = false;
    return TakeNext(msg, filter, first, last, (flags & PM_REMOVE) != 0, quit) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    TWnd* w = Find(msg->hwnd);
    if (!w) return 0;
    if (msg->message != WM_PAINT) return Send(w, msg->message, msg->wParam, msg->lParam);
    w->Painted = false;
    LRESULT r = Send(w, WM_PAINT, 0, 0);
    // A window that answers WM_PAINT without painting would be asked again forever: count it as done.
    if ((w = Find(msg->hwnd)) && !w->Painted) ValidateRect(msg->hwnd, nullptr);
    return r;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc || !Find(hwnd)) return 0;
    return proc(hwnd, message, wParam, lParam);
}

namespace user {

bool testhooks::PumpMessages() {
    MSG m;
    for (;;) {
        bool quit = false;
        if (!TakeNext(&m, HWND(), 0, 0, true, quit)) break;
        if (quit) {
            State().QuitPosted = true;   // left for the program's own loop
            State().QuitCode = m.wParam;
            PresentAll();
            return false;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    PresentAll();
    return true;
}

bool LoopEndedIdle() { return State().EndedIdle; }

bool testhooks::QuitPending(int* code) {
    if (code) *code = State().QuitCode;
    return State().QuitPosted;
}

}   // namespace user
