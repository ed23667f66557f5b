// SPDX-License-Identifier: MIT
// Handing the clipboard's text to the desktop's clipboard manager when the program ends, by the
// freedesktop convention GTK programs follow: our own X connection takes the CLIPBOARD with a window of
// its own, asks the owner of CLIPBOARD_MANAGER to SAVE_TARGETS, and answers the manager's requests
// (TARGETS, MULTIPLE, the UTF-8 text) until it reports back or the time is up. SDL keeps the clipboard
// in its own window, but answers no MULTIPLE request, which managers use; hence a window of our own.
// Xlib's header gives the types only; every call goes through libX11 as opened by sdl_x11.cpp.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

struct TCalls {
    Atom (*InternAtom)(Display*, const char*, Bool);
    Window (*GetSelectionOwner)(Display*, Atom);
    int (*SetSelectionOwner)(Display*, Atom, Window, Time);
    Window (*CreateSimpleWindow)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                                 unsigned long);
    int (*DestroyWindow)(Display*, Window);
    int (*ConvertSelection)(Display*, Atom, Atom, Atom, Window, Time);
    int (*ChangeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**);
    int (*Free)(void*);
    int (*SendEvent)(Display*, Window, Bool, long, XEvent*);
    int (*Pending)(Display*);
    int (*NextEvent)(Display*, XEvent*);
    int (*Flush)(Display*);
    int (*Sync)(Display*, Bool);
    int (*ConnectionFd)(Display*);
    Window (*RootOf)(Display*);
    XErrorHandler (*SetErrorHandler)(XErrorHandler);
};

// A manager that goes away mid-way makes requests on its windows fail: such errors are no reason to end
// the program (Xlib's own handler would), so they are ignored while the hand-over runs.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

template <class T>
bool Load(T& to, const char* name) {
    to = reinterpret_cast<T>(Symbol(name));
    return to != nullptr;
}

bool LoadCalls(TCalls& c) {
    return Load(c.InternAtom, "XInternAtom") && Load(c.GetSelectionOwner, "XGetSelectionOwner") &&
           Load(c.SetSelectionOwner, "XSetSelectionOwner") && Load(c.CreateSimpleWindow, "XCreateSimpleWindow") &&
           Load(c.DestroyWindow, "XDestroyWindow") && Load(c.ConvertSelection, "XConvertSelection") &&
           Load(c.ChangeProperty, "XChangeProperty") && Load(c.GetWindowProperty, "XGetWindowProperty") &&
           Load(c.Free, "XFree") && Load(c.SendEvent, "XSendEvent") && Load(c.Pending, "XPending") &&
           Load(c.NextEvent, "XNextEvent") && Load(c.Flush, "XFlush") && Load(c.Sync, "XSync") &&
           Load(c.ConnectionFd, "XConnectionNumber") && Load(c.RootOf, "XDefaultRootWindow") &&
           Load(c.SetErrorHandler, "XSetErrorHandler");
}

// One hand-over: the atoms, the window, the text, and the answers to the manager's requests.
class THandOver {
public:
    THandOver(const TCalls& c, Display* d, const std::string& utf8) : x(c), display(d), text(utf8) {
        clipboard = Intern("CLIPBOARD");
        manager = Intern("CLIPBOARD_MANAGER");
        saveTargets = Intern("SAVE_TARGETS");
        targets = Intern("TARGETS");
        multiple = Intern("MULTIPLE");
        atomPair = Intern("ATOM_PAIR");
        utf8String = Intern("UTF8_STRING");
        textPlain = Intern("text/plain;charset=utf-8");
        property = Intern("_KIVREL_SAVE_TARGETS");
    }

    bool Run(int timeoutMs) {
        if (!x.GetSelectionOwner(display, manager)) return false;   // no manager: nothing to wait for
        window = x.CreateSimpleWindow(display, x.RootOf(display), 0, 0, 1, 1, 0, 0, 0);
        if (!window) return false;
        x.SetSelectionOwner(display, clipboard, window, CurrentTime);
        bool saved = false;
        if (x.GetSelectionOwner(display, clipboard) == window) {
            const long wanted[] = {static_cast<long>(utf8String), static_cast<long>(textPlain)};
            x.ChangeProperty(display, window, property, XA_ATOM_TYPE, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*>(wanted), 2);
            x.ConvertSelection(display, manager, saveTargets, property, window, CurrentTime);
            saved = WaitForManager(timeoutMs);
        }
        x.DestroyWindow(display, window);
        x.Sync(display, False);   // every error of the hand-over arrives while it is still ignored
        return saved;
    }

private:
    static constexpr Atom XA_ATOM_TYPE = 4;

    Atom Intern(const char* name) { return x.InternAtom(display, name, False); }

    bool WaitForManager(int timeoutMs) {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
        for (;;) {
            x.Flush(display);
            while (x.Pending(display)) {
                XEvent e;
                x.NextEvent(display, &e);
                if (e.type == SelectionRequest) Answer(e.xselectionrequest);
                if (e.type == SelectionNotify && e.xselection.selection == manager)
                    return e.xselection.property != None;
            }
            int left = static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count());
            if (left <= 0) return false;
            pollfd p{x.ConnectionFd(display), POLLIN, 0};
            poll(&p, 1, left);
        }
    }

    // Writes the conversion of target into prop on the requestor; false for a target we do not offer.
    bool Convert(Window requestor, Atom target, Atom prop) {
        if (target == targets) {
            const long offered[] = {static_cast<long>(targets), static_cast<long>(multiple),
                                    static_cast<long>(utf8String), static_cast<long>(textPlain)};
            x.ChangeProperty(display, requestor, prop, XA_ATOM_TYPE, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*>(offered), 4);
            return true;
        }
        if (target != utf8String && target != textPlain) return false;
        x.ChangeProperty(display, requestor, prop, target, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        return true;
    }

    // MULTIPLE: the requestor's property holds (target, property) pairs; each is converted, and a pair
    // that cannot be gets None as its property.
    bool ConvertMultiple(Window requestor, Atom prop) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (x.GetWindowProperty(display, requestor, prop, 0, 1024, False, atomPair, &type, &format, &count, &after,
                                &data) != Success ||
            !data || format != 32) {
            if (data) x.Free(data);
            return false;
        }
        std::vector<long> pairs(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        x.Free(data);
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (!Convert(requestor, static_cast<Atom>(pairs[i]), static_cast<Atom>(pairs[i + 1])))
                pairs[i + 1] = None;
        x.ChangeProperty(display, requestor, prop, atomPair, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
        return true;
    }

    void Answer(const XSelectionRequestEvent& r) {
        Atom prop = r.property != None ? r.property : r.target;   // an old client names no property
        bool done = r.selection == clipboard && (r.target == multiple ? ConvertMultiple(r.requestor, prop)
                                                                      : Convert(r.requestor, r.target, prop));
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.property = done ? prop : None;
        reply.xselection.time = r.time;
        x.SendEvent(display, r.requestor, False, 0, &reply);
    }

    const TCalls& x;
    Display* display;
    std::string text;
    Window window = 0;
    Atom clipboard, manager, saveTargets, targets, multiple, atomPair, utf8String, textPlain, property;
};

}   // namespace

bool HandToClipboardManager(const std::string& utf8, int timeoutMs) {
    constexpr size_t MOST = 200 * 1024;   // one property request, within any server's request size
    auto* display = static_cast<Display*>(Connection());
    TCalls calls{};
    if (!display || utf8.empty() || utf8.size() > MOST || !LoadCalls(calls)) return false;
    XErrorHandler previous = calls.SetErrorHandler(IgnoreError);
    bool saved = THandOver(calls, display, utf8).Run(timeoutMs);
    calls.SetErrorHandler(previous);
    return saved;
}

}   // namespace display::sdlx11
