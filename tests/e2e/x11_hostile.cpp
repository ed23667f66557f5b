// SPDX-License-Identifier: MIT
// A hostile or careless X client for the end-to-end scripts: what other programs on a desktop may do to
// kivrel's clipboard and windows. Every mode prints what it sees, one line at a time, so a script can wait
// for a line.
//   vanish N                   N requests for CLIPBOARD (UTF8_STRING, TARGETS) whose requestor window is
//                              destroyed at once
//   ask TARGET [none]          one request for CLIPBOARD (with no property: the obsolete form); prints
//                              "answered PROPERTY" and the answer ("type T", then the text, an atom list one
//                              name a line, or a number), or "refused", or "no answer" after 3 s
//   multiple                   one MULTIPLE request of five pairs; prints each pair's outcome
//   multiple-bad KIND          a MULTIPLE request with a malformed list (odd, type, format8, empty, missing,
//                              huge); prints "answered", "refused" or "no answer"
//   own SELECTION MODE TEXT    owns clipboard or primary with TEXT; MODE: utf8, silent (never answers),
//                              late:MS, exit (ends at the first request), incr:N (INCR in N-byte pieces),
//                              string (only STRING, Latin-1), compound (only COMPOUND_TEXT); prints "owning",
//                              "request TARGET" for each request and "lost" (and ends) when another takes it
//   owner SELECTION            prints the selection's owner window (0x0 for none)
//   flood SECONDS              floods the clipboard's owner with requests for SECONDS; prints "flooding",
//                              then "done N"
//   manager-flood SECONDS      owns CLIPBOARD_MANAGER; asked to SAVE_TARGETS, never answers but floods
//                              (as flood does)
//   configure WINDOW W H       a synthetic ConfigureNotify (XSendEvent) saying WINDOW is W x H
//   bells                      prints "bell" for each bell rung on the server (XKB bell notifications)
//   window                     maps an 800 x 600 window of its own, prints its id, and lives until ended
//   send-requests WINDOW       sends WINDOW itself (XSendEvent) selection requests from a requestor that is
//                              gone, with no property and unknown targets, and a SelectionNotify
//   send-drops WINDOW          sends WINDOW drag-and-drop messages from a source that is gone, naming
//                              atoms that do not exist
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

Display* d = nullptr;

Atom A(const char* name) { return XInternAtom(d, name, False); }

std::string Name(Atom a) {
    if (a == None) return "None";
    char* n = XGetAtomName(d, a);
    std::string s = n ? n : "?";
    if (n) XFree(n);
    return s;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Window NewWindow() {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, w, PropertyChangeMask);
    return w;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Waits for an event of type on window w, at most ms.
bool WaitFor(int type, Window w, XEvent& e, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        while (XPending(d)) {
            XNextEvent(d, &e);
            if (e.type == type && e.xany.window == w) return true;
        }
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, left);
    }
}

void PrintProperty(Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &n, &after, &data) !=
            Success ||
        type == None) {
        Say("no property");
        return;
    }
    Say("type " + Name(type));
    if (type == XA_ATOM && format == 32) {
        for (unsigned long i = 0; i < n; ++i) Say(Name(reinterpret_cast<Atom*>(data)[i]));
    } else if (format == 32) {
        for (unsigned long i = 0; i < n; ++i) Say(std::to_string(reinterpret_cast<long*>(data)[i]));
    } else {
        Say(std::string(reinterpret_cast<char*>(data), n));
    }
    XFree(data);
}

int Vanish(int n) {
    for (int i = 0; i < n; ++i) {
        Window w = NewWindow();
        XConvertSelection(d, A("CLIPBOARD"), i % 2 ? A("TARGETS") : A("UTF8_STRING"), A("KIVREL_TEST"), w,
                          CurrentTime);
        XDestroyWindow(d, w);
    }
    XSync(d, False);
    Say("sent " + std::to_string(n));
    return 0;
}

int Ask(const char* target, bool none) {
    Window w = NewWindow();
    Atom property = none ? None : A("KIVREL_TEST");
    XConvertSelection(d, A("CLIPBOARD"), A(target), property, w, CurrentTime);
    XEvent e;
    if (!WaitFor(SelectionNotify, w, e, 3000)) {
        Say("no answer");
        return 1;
    }
    if (e.xselection.property == None) {
        Say("refused");
        return 0;
    }
    Say("answered " + Name(e.xselection.property));
    PrintProperty(w, e.xselection.property);
    return 0;
}

int Multiple() {
    Window w = NewWindow();
    const char* pairs[][2] = {{"UTF8_STRING", "KIVREL_A"},
                              {"KIVREL_NO_SUCH_TARGET", "KIVREL_B"},
                              {"TARGETS", "KIVREL_C"},
                              {"MULTIPLE", "KIVREL_D"},
                              {"TEXT", "KIVREL_E"}};
    std::vector<long> list;
    for (auto& p : pairs) {
        list.push_back(static_cast<long>(A(p[0])));
        list.push_back(static_cast<long>(A(p[1])));
    }
    Atom property = A("KIVREL_PAIRS");
    XChangeProperty(d, w, property, A("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
    XConvertSelection(d, A("CLIPBOARD"), A("MULTIPLE"), property, w, CurrentTime);
    XEvent e;
    if (!WaitFor(SelectionNotify, w, e, 3000)) {
        Say("no answer");
        return 1;
    }
    if (e.xselection.property == None) {
        Say("refused");
        return 0;
    }
    Say("answered");
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, property, 0, 64, False, AnyPropertyType, &type, &format, &n, &after, &data);
    for (unsigned long i = 0; i + 1 < n; i += 2) {
        Atom t = reinterpret_cast<Atom*>(data)[i], p = reinterpret_cast<Atom*>(data)[i + 1];
        if (p == None) {
            Say(Name(t) + " refused");
            continue;
        }
        Say(Name(t) + " into " + Name(p));
        PrintProperty(w, p);
    }
    if (data) XFree(data);
    return 0;
}

int MultipleBad(const std::string& kind) {
    Window w = NewWindow();
    Atom property = A("KIVREL_PAIRS");
    std::vector<long> list = {static_cast<long>(A("UTF8_STRING")), static_cast<long>(A("KIVREL_A")),
                              static_cast<long>(A("TARGETS"))};
    if (kind == "odd") {
        XChangeProperty(d, w, property, A("ATOM_PAIR"), 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(list.data()), 3);
    } else if (kind == "type") {
        XChangeProperty(d, w, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(list.data()), 2);
    } else if (kind == "format8") {
        XChangeProperty(d, w, property, A("ATOM_PAIR"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("UTF8_STRING"), 11);
    } else if (kind == "empty") {
        XChangeProperty(d, w, property, A("ATOM_PAIR"), 32, PropModeReplace, nullptr, 0);
    } else if (kind == "huge") {
        std::vector<long> many;
        for (int i = 0; i < 20000; ++i) many.push_back(static_cast<long>(i % 2 ? A("KIVREL_A") : A("TARGETS")));
        XChangeProperty(d, w, property, A("ATOM_PAIR"), 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(many.data()), static_cast<int>(many.size()));
    } else if (kind != "missing") {
        Say("unknown kind");
        return 2;
    }
    XConvertSelection(d, A("CLIPBOARD"), A("MULTIPLE"), property, w, CurrentTime);
    XEvent e;
    if (!WaitFor(SelectionNotify, w, e, 3000)) {
        Say("no answer");
        return 1;
    }
    Say(e.xselection.property == None ? "refused" : "answered");
    return 0;
}

void Reply(const XSelectionRequestEvent& r, Atom property) {
    XEvent e{};
    e.xselection.type = SelectionNotify;
    e.xselection.requestor = r.requestor;
    e.xselection.selection = r.selection;
    e.xselection.target = r.target;
    e.xselection.property = property;
    e.xselection.time = r.time;
    XSendEvent(d, r.requestor, False, NoEventMask, &e);
    XFlush(d);
}

// The data an owner in this mode gives for a target: false if it refuses the target.
bool DataFor(const std::string& mode, const std::string& text, Atom target, Atom& type, std::string& bytes) {
    const bool utf8Modes = mode == "utf8" || mode.rfind("late:", 0) == 0 || mode.rfind("incr:", 0) == 0;
    if (utf8Modes && target == A("UTF8_STRING")) {
        type = target;
        bytes = text;
        return true;
    }
    if (mode == "string" && target == XA_STRING) {   // the text is taken as Latin-1 after conversion
        type = XA_STRING;
        bytes.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0xC2 && c <= 0xC3 && i + 1 < text.size()) {
                bytes += static_cast<char>(((c & 3) << 6) | (text[++i] & 0x3F));
            } else {
                bytes += static_cast<char>(c);
            }
        }
        return true;
    }
    if (mode == "compound" && target == A("COMPOUND_TEXT")) {
        XTextProperty p{};
        char* list[] = {const_cast<char*>(text.c_str())};
        if (Xutf8TextListToTextProperty(d, list, 1, XCompoundTextStyle, &p) < 0) return false;
        type = p.encoding;
        bytes.assign(reinterpret_cast<char*>(p.value), p.nitems);
        XFree(p.value);
        return true;
    }
    return false;
}

// Sends bytes by INCR in pieces of chunk bytes: the length first, then a piece at each deletion.
void SendIncr(const XSelectionRequestEvent& r, Atom type, const std::string& bytes, size_t chunk) {
    XSelectInput(d, r.requestor, PropertyChangeMask);
    long size = static_cast<long>(bytes.size());
    XChangeProperty(d, r.requestor, r.property, A("INCR"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
    Reply(r, r.property);
    size_t sent = 0;
    for (;;) {
        XEvent e;
        if (!WaitFor(PropertyNotify, r.requestor, e, 3000)) return;
        if (e.xproperty.atom != r.property || e.xproperty.state != PropertyDelete) continue;
        size_t n = std::min(chunk, bytes.size() - sent);
        XChangeProperty(d, r.requestor, r.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data() + sent), static_cast<int>(n));
        XFlush(d);
        if (n == 0) break;
        sent += n;
    }
    XSelectInput(d, r.requestor, NoEventMask);
}

void Serve(const XSelectionRequestEvent& r, const std::string& mode, const std::string& text) {
    Say("request " + Name(r.target));
    if (mode == "silent") return;
    if (mode == "exit") std::exit(0);
    if (mode.rfind("late:", 0) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(mode.c_str() + 5)));
    Atom property = r.property != None ? r.property : r.target;
    Atom type = None;
    std::string bytes;
    if (r.target == A("TARGETS")) {
        Atom offered[] = {A("TARGETS"), mode == "string"     ? XA_STRING
                                        : mode == "compound" ? A("COMPOUND_TEXT")
                                                             : A("UTF8_STRING")};
        XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 2);
        Reply(r, property);
        return;
    }
    if (!DataFor(mode, text, r.target, type, bytes)) {
        Reply(r, None);
        return;
    }
    if (mode.rfind("incr:", 0) == 0) {
        SendIncr(r, type, bytes, static_cast<size_t>(std::max(1, std::atoi(mode.c_str() + 5))));
        return;
    }
    XChangeProperty(d, r.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    Reply(r, property);
}

int Own(const std::string& which, const std::string& mode, const std::string& text) {
    Atom selection = which == "primary" ? XA_PRIMARY : A("CLIPBOARD");
    Window w = NewWindow();
    XSetSelectionOwner(d, selection, w, CurrentTime);
    if (XGetSelectionOwner(d, selection) != w) {
        Say("could not own");
        return 1;
    }
    Say("owning");
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionClear) {
            Say("lost");
            return 0;
        }
        if (e.type == SelectionRequest) Serve(e.xselectionrequest, mode, text);
    }
}

// Requests for the clipboard's TARGETS as fast as the server takes them, for seconds.
int Flood(int seconds) {
    Say("flooding");
    Window into = NewWindow();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long n = 0;
    while (std::chrono::steady_clock::now() < end) {
        XConvertSelection(d, A("CLIPBOARD"), A("TARGETS"), A("KIVREL_FLOOD"), into, CurrentTime);
        if (++n % 64 == 0) {
            XFlush(d);
            while (XPending(d)) {   // answers are read and dropped, so the flood never waits on them
                XEvent e;
                XNextEvent(d, &e);
            }
        }
    }
    XSync(d, False);
    Say("done " + std::to_string(n));
    return 0;
}

int ManagerFlood(int seconds) {
    Window w = NewWindow();
    XSetSelectionOwner(d, A("CLIPBOARD_MANAGER"), w, CurrentTime);
    Say("managing");
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest && e.xselectionrequest.target == A("SAVE_TARGETS")) break;
    }
    return Flood(seconds);
}

int Configure(Window window, int width, int height) {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    (void)root;
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = window;
    e.xconfigure.window = window;
    e.xconfigure.x = x;
    e.xconfigure.y = y;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    XSendEvent(d, window, False, StructureNotifyMask, &e);
    XSync(d, False);
    Say("sent");
    return 0;
}

int Bells() {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(d, &opcode, &event, &error, &major, &minor)) {
        Say("no XKB");
        return 1;
    }
    XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    Say("listening");
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == event && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) Say("bell");
    }
}

// Events any client may send any window: what the window's owner makes of them is its own affair.
int SendRequests(Window to) {
    Window gone = NewWindow();
    XDestroyWindow(d, gone);
    const Atom bogus = 0x1E240;   // no such atom
    const Atom targets[] = {A("UTF8_STRING"), A("TARGETS"), bogus};
    for (Atom target : targets) {
        for (Atom property : {static_cast<Atom>(None), A("KIVREL_TEST"), bogus}) {
            XEvent e{};
            e.xselectionrequest.type = SelectionRequest;
            e.xselectionrequest.owner = to;
            e.xselectionrequest.requestor = gone;
            e.xselectionrequest.selection = A("CLIPBOARD");
            e.xselectionrequest.target = target;
            e.xselectionrequest.property = property;
            XSendEvent(d, to, False, NoEventMask, &e);
        }
    }
    XEvent n{};
    n.xselection.type = SelectionNotify;
    n.xselection.requestor = to;
    n.xselection.selection = A("CLIPBOARD");
    n.xselection.target = A("UTF8_STRING");
    n.xselection.property = bogus;
    XSendEvent(d, to, False, NoEventMask, &n);
    XSync(d, False);
    Say("sent");
    return 0;
}

void DropMessage(Window to, Atom type, long a, long b, long c, long d3, long e4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    const long data[] = {a, b, c, d3, e4};
    for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
    XSendEvent(d, to, False, NoEventMask, &e);
}

int SendDrops(Window to) {
    Window source = NewWindow();
    const long bogus = 0x1E240;   // no such atom
    DropMessage(to, A("XdndEnter"), static_cast<long>(source), 5L << 24, bogus, bogus + 1, 0);
    DropMessage(to, A("XdndEnter"), static_cast<long>(source), (5L << 24) | 1, 0, 0, 0);   // a type list
    DropMessage(to, A("XdndPosition"), static_cast<long>(source), 0, (100 << 16) | 100, CurrentTime, bogus);
    XSync(d, False);
    XDestroyWindow(d, source);
    DropMessage(to, A("XdndPosition"), static_cast<long>(source), 0, (100 << 16) | 100, CurrentTime, bogus);
    DropMessage(to, A("XdndDrop"), static_cast<long>(source), 0, CurrentTime, 0, 0);
    DropMessage(to, A("XdndLeave"), static_cast<long>(source), 0, 0, 0, 0);
    XSync(d, False);
    Say("sent");
    return 0;
}

int PrintOwner(const char* which) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx",
                  XGetSelectionOwner(d, std::strcmp(which, "primary") ? A("CLIPBOARD") : XA_PRIMARY));
    Say(id);
    return 0;
}

int OwnWindow() {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 800, 600, 0, 0, 0);
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    XEvent e;
    while (!WaitFor(MapNotify, w, e, 5000)) {}
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", w);
    Say(id);
    for (;;) XNextEvent(d, &e);
}

}   // namespace

int main(int argc, char** argv) {
    d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kivrel_x11_hostile: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    struct TMode {
        const char* Name;
        int MinArgs, MaxArgs;   // after the mode
        int (*Run)(char** args);
    };
    static const TMode modes[] = {
        {"vanish", 1, 1, [](char** a) { return Vanish(std::atoi(a[0])); }},
        {"ask", 1, 2, [](char** a) { return Ask(a[0], a[1] != nullptr); }},
        {"multiple", 0, 0, [](char**) { return Multiple(); }},
        {"multiple-bad", 1, 1, [](char** a) { return MultipleBad(a[0]); }},
        {"own", 3, 3, [](char** a) { return Own(a[0], a[1], a[2]); }},
        {"owner", 1, 1, [](char** a) { return PrintOwner(a[0]); }},
        {"flood", 1, 1, [](char** a) { return Flood(std::atoi(a[0])); }},
        {"manager-flood", 1, 1, [](char** a) { return ManagerFlood(std::atoi(a[0])); }},
        {"configure", 3, 3,
         [](char** a) { return Configure(std::strtoul(a[0], nullptr, 0), std::atoi(a[1]), std::atoi(a[2])); }},
        {"bells", 0, 0, [](char**) { return Bells(); }},
        {"window", 0, 0, [](char**) { return OwnWindow(); }},
        {"send-requests", 1, 1, [](char** a) { return SendRequests(std::strtoul(a[0], nullptr, 0)); }},
        {"send-drops", 1, 1, [](char** a) { return SendDrops(std::strtoul(a[0], nullptr, 0)); }},
    };
    int rc = 2;
    const int given = argc - 2;
    for (const TMode& m : modes)
        if (argc >= 2 && std::strcmp(argv[1], m.Name) == 0 && given >= m.MinArgs && given <= m.MaxArgs)
            rc = m.Run(argv + 2);
    if (rc == 2) std::fprintf(stderr, "usage: see the top of tests/e2e/x11_hostile.cpp\n");
    XCloseDisplay(d);
    return rc;
}
