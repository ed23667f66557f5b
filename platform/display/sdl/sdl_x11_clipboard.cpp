// SPDX-License-Identifier: MIT
// The clipboard service of sdl_x11_clipboard.h: its thread, its X connection and window, the wire the
// selection rules act through, and the commands and answers passed to and from the program's thread.
// The connection is libxcb's (the library libX11 itself is built on), not Xlib's: xcb hands over one event
// at a time, reading a bounded piece of the connection when it has none, so a flood of requests never
// piles up in the program's memory (Xlib's reads take everything there is before returning); and xcb
// reports errors as events of this connection, not through Xlib's handlers for the whole program.
// libxcb is opened at run time, as libX11 is; its headers give the types only.
#include "platform/display/sdl/sdl_x11_clipboard.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/display/sdl/sdl_x11.h"
#include "platform/display/sdl/sdl_x11_selection.h"

namespace display::sdlx11 {

namespace {

struct TCalls {
    xcb_connection_t* (*Connect)(const char*, int*);
    void (*Disconnect)(xcb_connection_t*);
    int (*HasError)(xcb_connection_t*);
    int (*FileDescriptor)(xcb_connection_t*);
    int (*Flush)(xcb_connection_t*);
    xcb_generic_event_t* (*PollForEvent)(xcb_connection_t*);
    const xcb_setup_t* (*GetSetup)(xcb_connection_t*);
    xcb_screen_iterator_t (*Roots)(const xcb_setup_t*);
    uint32_t (*GenerateId)(xcb_connection_t*);
    xcb_intern_atom_cookie_t (*InternAtom)(xcb_connection_t*, uint8_t, uint16_t, const char*);
    xcb_intern_atom_reply_t* (*InternAtomReply)(xcb_connection_t*, xcb_intern_atom_cookie_t, xcb_generic_error_t**);
    xcb_get_selection_owner_cookie_t (*GetSelectionOwner)(xcb_connection_t*, xcb_atom_t);
    xcb_get_selection_owner_reply_t* (*GetSelectionOwnerReply)(xcb_connection_t*, xcb_get_selection_owner_cookie_t,
                                                               xcb_generic_error_t**);
    xcb_void_cookie_t (*SetSelectionOwner)(xcb_connection_t*, xcb_window_t, xcb_atom_t, xcb_timestamp_t);
    xcb_void_cookie_t (*CreateWindow)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_window_t, int16_t, int16_t,
                                      uint16_t, uint16_t, uint16_t, uint16_t, xcb_visualid_t, uint32_t,
                                      const void*);
    xcb_void_cookie_t (*ChangeWindowAttributes)(xcb_connection_t*, xcb_window_t, uint32_t, const void*);
    xcb_void_cookie_t (*ConvertSelection)(xcb_connection_t*, xcb_window_t, xcb_atom_t, xcb_atom_t, xcb_atom_t,
                                          xcb_timestamp_t);
    xcb_void_cookie_t (*ChangeProperty)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t, xcb_atom_t, uint8_t,
                                        uint32_t, const void*);
    xcb_void_cookie_t (*DeleteProperty)(xcb_connection_t*, xcb_window_t, xcb_atom_t);
    xcb_get_property_cookie_t (*GetProperty)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t, xcb_atom_t,
                                             uint32_t, uint32_t);
    xcb_get_property_reply_t* (*GetPropertyReply)(xcb_connection_t*, xcb_get_property_cookie_t,
                                                  xcb_generic_error_t**);
    void* (*PropertyValue)(const xcb_get_property_reply_t*);
    int (*PropertyValueLength)(const xcb_get_property_reply_t*);
    xcb_void_cookie_t (*SendEvent)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t, const char*);
    // Compound text is decoded by Xlib, on the connection of sdl_x11.cpp (Xlib is thread-safe here).
    int (*TextPropertyToUtf8)(Display*, const XTextProperty*, char***, int*);
    void (*FreeStringList)(char**);
};

template <class T>
bool Load(void* library, T& to, const char* name) {
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

bool LoadCalls(TCalls& c) {
    static void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);   // kept: libX11 holds it anyway
    return xcb && Load(xcb, c.Connect, "xcb_connect") && Load(xcb, c.Disconnect, "xcb_disconnect") &&
           Load(xcb, c.HasError, "xcb_connection_has_error") &&
           Load(xcb, c.FileDescriptor, "xcb_get_file_descriptor") && Load(xcb, c.Flush, "xcb_flush") &&
           Load(xcb, c.PollForEvent, "xcb_poll_for_event") && Load(xcb, c.GetSetup, "xcb_get_setup") &&
           Load(xcb, c.Roots, "xcb_setup_roots_iterator") && Load(xcb, c.GenerateId, "xcb_generate_id") &&
           Load(xcb, c.InternAtom, "xcb_intern_atom") && Load(xcb, c.InternAtomReply, "xcb_intern_atom_reply") &&
           Load(xcb, c.GetSelectionOwner, "xcb_get_selection_owner") &&
           Load(xcb, c.GetSelectionOwnerReply, "xcb_get_selection_owner_reply") &&
           Load(xcb, c.SetSelectionOwner, "xcb_set_selection_owner") &&
           Load(xcb, c.CreateWindow, "xcb_create_window") &&
           Load(xcb, c.ChangeWindowAttributes, "xcb_change_window_attributes") &&
           Load(xcb, c.ConvertSelection, "xcb_convert_selection") &&
           Load(xcb, c.ChangeProperty, "xcb_change_property") &&
           Load(xcb, c.DeleteProperty, "xcb_delete_property") && Load(xcb, c.GetProperty, "xcb_get_property") &&
           Load(xcb, c.GetPropertyReply, "xcb_get_property_reply") &&
           Load(xcb, c.PropertyValue, "xcb_get_property_value") &&
           Load(xcb, c.PropertyValueLength, "xcb_get_property_value_length") &&
           Load(xcb, c.SendEvent, "xcb_send_event") &&
           LoadSymbol(c.TextPropertyToUtf8, "Xutf8TextPropertyToTextList") &&
           LoadSymbol(c.FreeStringList, "XFreeStringList");
}

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The atoms the service uses.
struct TServiceAtoms {
    TSelectionAtoms Rules;
    xcb_atom_t Clipboard = 0, Primary = XCB_ATOM_PRIMARY, Manager = 0, SaveTargets = 0;
    xcb_atom_t Stamp = 0, ReadClipboard = 0, ReadPrimary = 0, SaveList = 0;
};

// All asked for at once, then all answers taken: one round trip.
bool InternAll(const TCalls& x, xcb_connection_t* c, TServiceAtoms& a) {
    const char* names[] = {"TARGETS",
                           "MULTIPLE",
                           "TIMESTAMP",
                           "ATOM_PAIR",
                           "INCR",
                           "UTF8_STRING",
                           "text/plain;charset=utf-8",
                           "text/plain",
                           "TEXT",
                           "COMPOUND_TEXT",
                           "CLIPBOARD",
                           "CLIPBOARD_MANAGER",
                           "SAVE_TARGETS",
                           "_KIVREL_TIMESTAMP",
                           "_KIVREL_CLIPBOARD",
                           "_KIVREL_PRIMARY",
                           "_KIVREL_SAVE_TARGETS"};
    constexpr int N = sizeof names / sizeof names[0];
    xcb_intern_atom_cookie_t cookies[N];
    for (int i = 0; i < N; ++i)
        cookies[i] = x.InternAtom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[N] = {};
    bool all = true;
    for (int i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t* reply = x.InternAtomReply(c, cookies[i], nullptr);
        all = all && reply;
        if (reply) atoms[i] = reply->atom;
        std::free(reply);
    }
    if (!all) return false;
    TSelectionAtoms& r = a.Rules;
    r.Targets = atoms[0], r.Multiple = atoms[1], r.Timestamp = atoms[2], r.AtomPair = atoms[3], r.Incr = atoms[4];
    r.Utf8String = atoms[5], r.TextPlainUtf8 = atoms[6], r.TextPlain = atoms[7], r.Text = atoms[8];
    r.CompoundText = atoms[9];
    r.Atom = XCB_ATOM_ATOM, r.Integer = XCB_ATOM_INTEGER, r.String = XCB_ATOM_STRING;
    a.Clipboard = atoms[10], a.Manager = atoms[11], a.SaveTargets = atoms[12];
    a.Stamp = atoms[13], a.ReadClipboard = atoms[14], a.ReadPrimary = atoms[15], a.SaveList = atoms[16];
    return true;
}

// The selection rules' view of the connection.
class TXWire : public TSelectionWire {
public:
    TXWire(const TCalls& x, xcb_connection_t* c, const TServiceAtoms& atoms) : x(x), c(c), atoms(atoms) {}
    xcb_window_t Own = 0;   // our window, the requestor of our reads

    bool ReadProperty(TXid window, TXid property, bool remove, size_t most, TPropertyValue& value,
                      bool& more) override {
        value = TPropertyValue{};
        more = false;
        uint32_t offset = 0;   // in 32-bit units
        for (;;) {
            const uint32_t want = 1u << 18;   // 1 MiB a request
            xcb_get_property_reply_t* reply = x.GetPropertyReply(
                c, x.GetProperty(c, 0, Xid(window), Xid(property), XCB_GET_PROPERTY_TYPE_ANY, offset, want),
                nullptr);
            if (!reply) return false;
            if (reply->type == XCB_NONE) {
                std::free(reply);
                return offset > 0;
            }
            value.Type = reply->type;
            value.Format = reply->format;
            const size_t bytes = static_cast<size_t>(std::max(0, x.PropertyValueLength(reply)));   // in bytes
            const size_t items = reply->format == 32 ? bytes / 4 : bytes;
            const void* data = x.PropertyValue(reply);
            if (reply->format == 32) {
                const uint32_t* v = static_cast<const uint32_t*>(data);
                value.Items.insert(value.Items.end(), v, v + items);
            } else {
                value.Bytes.append(static_cast<const char*>(data), bytes);
            }
            const uint32_t after = reply->bytes_after;
            std::free(reply);
            const size_t got = value.Bytes.size() + value.Items.size() * 4;
            if (got > most || got + after > most) {
                more = true;
                break;
            }
            if (after == 0 || bytes == 0) break;
            offset += static_cast<uint32_t>(bytes / 4);
        }
        if (remove) x.DeleteProperty(c, Xid(window), Xid(property));
        return true;
    }

    void WriteBytes(TXid window, TXid property, TXid type, const std::string& bytes) override {
        x.ChangeProperty(c, XCB_PROP_MODE_REPLACE, Xid(window), Xid(property), Xid(type), 8,
                         static_cast<uint32_t>(bytes.size()), bytes.data());
    }

    void WriteItems(TXid window, TXid property, TXid type, const std::vector<TXid>& items) override {
        std::vector<uint32_t> words(items.size());
        for (size_t i = 0; i < items.size(); ++i) words[i] = Xid(items[i]);
        x.ChangeProperty(c, XCB_PROP_MODE_REPLACE, Xid(window), Xid(property), Xid(type), 32,
                         static_cast<uint32_t>(words.size()), words.data());
    }

    void Notify(const TSelectionRequest& r, TXid property) override {
        xcb_selection_notify_event_t e{};
        e.response_type = XCB_SELECTION_NOTIFY;
        e.time = Xid(r.Time);
        e.requestor = Xid(r.Requestor);
        e.selection = Xid(r.Selection);
        e.target = Xid(r.Target);
        e.property = Xid(property);
        char event[32] = {};   // every event goes as 32 bytes
        std::memcpy(event, &e, sizeof e);
        x.SendEvent(c, 0, Xid(r.Requestor), XCB_EVENT_MASK_NO_EVENT, event);
    }

    void WatchProperties(TXid window, bool on) override { Watch(Xid(window), XCB_EVENT_MASK_PROPERTY_CHANGE, on); }

    void Convert(TXid selection, TXid target, TXid property) override {
        x.ConvertSelection(c, Own, Xid(selection), Xid(target), Xid(property), XCB_CURRENT_TIME);
    }

    bool DecodeCompoundText(const std::string& bytes, std::string& utf8) override {
        auto* display = static_cast<Display*>(Connection());
        if (!display) return false;
        std::string copy = bytes;   // Xlib reads nitems bytes, but some of its converters look one further
        copy += '\0';
        XTextProperty p{};
        p.value = reinterpret_cast<unsigned char*>(copy.data());
        p.encoding = atoms.Rules.CompoundText;
        p.format = 8;
        p.nitems = bytes.size();
        char** list = nullptr;
        int count = 0;
        if (x.TextPropertyToUtf8(display, &p, &list, &count) < 0 || !list) return false;
        utf8.clear();
        for (int i = 0; i < count; ++i) {   // the elements of a text list are separated by NUL
            if (i) utf8 += '\0';
            utf8 += list[i];
        }
        x.FreeStringList(list);
        return true;
    }

    // The events we take from another client's window: property changes (INCR), its end (an owner).
    void Watch(xcb_window_t window, uint32_t mask, bool on) {
        uint32_t& bits = masks[window];
        const uint32_t before = bits;
        bits = on ? bits | mask : bits & ~mask;
        if (bits != before) x.ChangeWindowAttributes(c, window, XCB_CW_EVENT_MASK, &bits);
        if (!bits) masks.erase(window);
    }

private:
    static uint32_t Xid(TXid id) { return static_cast<uint32_t>(id); }

    const TCalls& x;
    xcb_connection_t* c;
    const TServiceAtoms& atoms;
    std::map<xcb_window_t, uint32_t> masks;
};

// What the program's thread asks of the service; guarded by TService::lock.
struct TCommands {
    std::optional<std::string> Publish;
    std::deque<TSelection> Reads;
    int HandOverMs = -1;   // asked for, with this bound
    bool HandOverDone = false, Saved = false;
};

class TService {
public:
    TService(const TCalls& calls, xcb_connection_t* connection, const TServiceAtoms& atoms)
        : x(calls), c(connection), atoms(atoms), wire(x, c, this->atoms), owner(this->atoms.Rules, Chunk()) {}

    bool Begin();
    void End();
    bool Dead() const { return dead; }
    xcb_window_t OwnWindow() const { return windowSeen; }

    void Ask(const std::function<void(TCommands&)>& change);
    bool WaitForHandOver(int timeoutMs);
    bool TakeAnswer(TEvent& answer);
    static void (*Wake)();

private:
    // The most one property write may hold: the core protocol's request size (in 4-byte units), less the
    // request's own header.
    size_t Chunk() const {
        const size_t units = x.GetSetup(c)->maximum_request_length;
        return units > 64 ? units * 4 - 100 : 4096;
    }

    void Run();
    void Close(bool cut);
    bool EnsureWindow();
    void TakeCommands();
    void Dispatch(const xcb_generic_event_t* e);
    void OnProperty(const xcb_property_notify_event_t& e);
    void OnSelectionNotify(const xcb_selection_notify_event_t& e);
    void OnDestroyed(xcb_window_t window);
    xcb_window_t OwnerOf(xcb_atom_t selection);
    void StartRead(TSelection which);
    void StartHandOver();
    void EndHandOver(bool saved);
    void CheckTime();
    int PollTimeout() const;
    void Answer(TSelection which, TDesktopText kind, const std::string& utf8);
    void AnswerDone();
    static int Index(TSelection which) { return which == TSelection::Primary ? 1 : 0; }
    TSelectionReader& ReaderOf(TSelection which) { return *readers[Index(which)]; }

    TCalls x;
    xcb_connection_t* c;
    TServiceAtoms atoms;
    TXWire wire;
    TSelectionOwner owner;
    std::unique_ptr<TSelectionReader> readers[2];   // TSelection order
    xcb_window_t window = 0;
    std::atomic<xcb_window_t> windowSeen{0};
    xcb_window_t readOwner[2] = {0, 0};   // the owners being read, watched for their end
    int joined[2] = {0, 0};               // requests for a selection that came while it was being read
    std::optional<std::string> wanted;    // text to own once the server has given us a time
    bool handingOver = false;
    uint64_t handOverDeadline = 0;
    std::thread thread;
    int fd = -1, wakeFd = -1;
    std::mutex closing;   // the connection is cut and closed once, by either thread
    bool closed = false;
    std::atomic<bool> dead{false}, stopping{false}, commandsWaiting{false};
    std::mutex lock;
    std::condition_variable changed;
    TCommands commands;
    std::deque<TEvent> answers;
};

void (*TService::Wake)() = nullptr;

bool TService::Begin() {
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) return false;
    fd = x.FileDescriptor(c);
    if (!EnsureWindow()) return false;
    try {
        thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {   // no thread to be had (a limit of address space or of tasks)
        return false;
    }
    return true;
}

// The connection is cut, not closed politely, so that nothing still queued for the server can hold the
// program. Whichever thread gets there first cuts it.
void TService::End() {
    stopping = true;   // before the wake, so the thread sees it when it wakes
    Ask([](TCommands&) {});
    if (thread.joinable()) {
        {
            std::lock_guard<std::mutex> hold(closing);
            if (!closed) shutdown(fd, SHUT_RDWR);
        }
        thread.join();
    }
    Close(false);
    if (wakeFd >= 0) close(wakeFd);
}

void TService::Close(bool cut) {
    std::lock_guard<std::mutex> hold(closing);
    if (closed) return;
    if (cut) shutdown(fd, SHUT_RDWR);
    x.Disconnect(c);   // the server drops our window and what it owned with the connection
    closed = true;
}

bool TService::EnsureWindow() {
    if (window) return true;
    xcb_screen_iterator_t roots = x.Roots(x.GetSetup(c));
    if (!roots.rem) return false;
    window = x.GenerateId(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    x.CreateWindow(c, XCB_COPY_FROM_PARENT, window, roots.data->root, -10, -10, 1, 1, 0,
                   XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    wire.Own = window;
    windowSeen = window;
    readers[0] = std::make_unique<TSelectionReader>(atoms.Rules, window, atoms.ReadClipboard);
    readers[1] = std::make_unique<TSelectionReader>(atoms.Rules, window, atoms.ReadPrimary);
    x.Flush(c);
    return true;
}

void TService::Ask(const std::function<void(TCommands&)>& change) {
    {
        std::lock_guard<std::mutex> hold(lock);
        change(commands);
    }
    commandsWaiting = true;
    const uint64_t one = 1;
    if (wakeFd >= 0) (void)!write(wakeFd, &one, sizeof one);
}

bool TService::WaitForHandOver(int timeoutMs) {
    std::unique_lock<std::mutex> hold(lock);
    // The service keeps the same deadline; this one holds even while the service waits on the server.
    changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return commands.HandOverDone || dead; });
    return commands.HandOverDone && commands.Saved;
}

bool TService::TakeAnswer(TEvent& answer) {
    std::lock_guard<std::mutex> hold(lock);
    if (answers.empty()) return false;
    answer = std::move(answers.front());
    answers.pop_front();
    return true;
}

void TService::Answer(TSelection which, TDesktopText kind, const std::string& utf8) {
    TEvent e;
    e.Kind = TEventKind::ClipboardText;
    e.Selection = which;
    e.Answer = kind;
    if (kind == TDesktopText::Text) e.Text = utf8;
    {
        std::lock_guard<std::mutex> hold(lock);
        answers.push_back(std::move(e));
    }
    if (Wake) Wake();
}

// The service's loop: commands, then the events, one at a time, looking at the clock after each one (a
// flood of requests cannot hold a deadline back), then a wait for the connection, a command or the next
// deadline.
void TService::Run() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);   // a cut connection fails writes, it does not end the program
    while (!stopping) {
        if (commandsWaiting.exchange(false)) TakeCommands();
        while (!stopping) {
            xcb_generic_event_t* e = x.PollForEvent(c);
            if (!e) break;
            Dispatch(e);
            std::free(e);
            CheckTime();
            if (commandsWaiting.exchange(false)) TakeCommands();
        }
        if (x.HasError(c)) dead = true;   // the server is gone, or another client killed this connection
        if (stopping || dead) break;
        CheckTime();
        x.Flush(c);
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        poll(fds, 2, PollTimeout());
        uint64_t drained = 0;
        if (fds[1].revents & POLLIN) (void)!read(wakeFd, &drained, sizeof drained);
    }
    // Every read asked for is answered: the program never waits for an answer that cannot come.
    for (int i = 0; i < 2; ++i) {
        const TSelection which = i ? TSelection::Primary : TSelection::Clipboard;
        if (readers[i] && readers[i]->Busy())
            for (int n = 0; n <= joined[i]; ++n) Answer(which, TDesktopText::Failed, std::string());
    }
    std::deque<TSelection> unread;
    {
        std::lock_guard<std::mutex> hold(lock);
        unread.swap(commands.Reads);
        commands.HandOverDone = true;
        changed.notify_all();
    }
    for (TSelection which : unread) Answer(which, TDesktopText::Failed, std::string());
    Close(true);
}

void TService::TakeCommands() {
    TCommands now;
    {
        std::lock_guard<std::mutex> hold(lock);
        now.Publish = std::move(commands.Publish);
        commands.Publish.reset();
        now.Reads.swap(commands.Reads);
        now.HandOverMs = commands.HandOverMs;
        commands.HandOverMs = -1;
    }
    if (!EnsureWindow()) return;
    if (now.Publish) {
        // Owning needs a time from the server: a change of our own property brings one.
        wanted = std::move(now.Publish);
        x.ChangeProperty(c, XCB_PROP_MODE_APPEND, window, atoms.Stamp, atoms.Stamp, 8, 0, nullptr);
    }
    for (TSelection which : now.Reads) StartRead(which);
    if (now.HandOverMs >= 0) {
        handingOver = true;
        handOverDeadline = NowMs() + static_cast<uint64_t>(now.HandOverMs);
        if (!wanted) StartHandOver();   // else once the text is owned
    }
    x.Flush(c);
}

void TService::Dispatch(const xcb_generic_event_t* e) {
    switch (e->response_type & 0x7F) {
    case 0: break;   // an error: another client's window or property went away
    case XCB_SELECTION_REQUEST: {
        const auto& r = *reinterpret_cast<const xcb_selection_request_event_t*>(e);
        owner.Answer(TSelectionRequest{r.requestor, r.selection, r.target, r.property, r.time}, wire, NowMs());
        break;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& clear = *reinterpret_cast<const xcb_selection_clear_event_t*>(e);
        if (clear.owner == window && clear.selection == atoms.Clipboard) owner.Lose();
        break;
    }
    case XCB_SELECTION_NOTIFY: OnSelectionNotify(*reinterpret_cast<const xcb_selection_notify_event_t*>(e)); break;
    case XCB_PROPERTY_NOTIFY: OnProperty(*reinterpret_cast<const xcb_property_notify_event_t*>(e)); break;
    case XCB_DESTROY_NOTIFY: OnDestroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window); break;
    default: break;
    }
}

xcb_window_t TService::OwnerOf(xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply =
        x.GetSelectionOwnerReply(c, x.GetSelectionOwner(c, selection), nullptr);
    const xcb_window_t found = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    return found;
}

void TService::OnProperty(const xcb_property_notify_event_t& e) {
    if (e.window != window) {
        if (e.state == XCB_PROPERTY_DELETE) owner.PropertyDeleted(e.window, e.atom, wire, NowMs());
        return;
    }
    if (e.atom == atoms.Stamp && wanted) {
        x.SetSelectionOwner(c, window, atoms.Clipboard, e.time);
        if (OwnerOf(atoms.Clipboard) == window)
            owner.Own(atoms.Clipboard, *wanted, e.time);
        else
            owner.Lose();
        wanted.reset();
        if (handingOver) StartHandOver();
        return;
    }
    if (e.state != XCB_PROPERTY_NEW_VALUE) return;
    for (auto& reader : readers) reader->NewValue(e.atom, wire, NowMs());
    AnswerDone();
}

void TService::OnSelectionNotify(const xcb_selection_notify_event_t& e) {
    if (e.requestor != window) return;
    if (e.selection == atoms.Manager) {
        if (handingOver) EndHandOver(e.property != XCB_NONE);
        return;
    }
    if (e.selection != atoms.Primary && e.selection != atoms.Clipboard) return;
    ReaderOf(e.selection == atoms.Primary ? TSelection::Primary : TSelection::Clipboard)
        .Notified(e.selection, e.target, e.property, wire, NowMs());
    AnswerDone();
}

// Our own window destroyed by another client: what it owned and read is gone; a new one is made at the
// next command. An owner being read gone: its read fails now rather than at its deadline.
void TService::OnDestroyed(xcb_window_t gone) {
    if (gone == window) {
        owner.Lose();
        for (auto& reader : readers) reader->OwnerGone();
        AnswerDone();
        window = 0;
        windowSeen = 0;
        if (handingOver) EndHandOver(false);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (readOwner[i] == gone) readers[i]->OwnerGone();
    AnswerDone();
}

// A read of our own selection needs no round trip; one with no owner has no text.
void TService::StartRead(TSelection which) {
    const xcb_atom_t selection = which == TSelection::Primary ? atoms.Primary : atoms.Clipboard;
    TSelectionReader& reader = ReaderOf(which);
    if (reader.Busy()) {   // one read serves every request made while it runs
        ++joined[Index(which)];
        return;
    }
    if (owner.Owns(selection) || (wanted && selection == atoms.Clipboard)) {
        const std::string& text = wanted ? *wanted : owner.Text();
        Answer(which, text.empty() ? TDesktopText::NoText : TDesktopText::Text, text);
        return;
    }
    const xcb_window_t current = OwnerOf(selection);
    if (current == XCB_NONE) {
        Answer(which, TDesktopText::NoText, std::string());
        return;
    }
    readOwner[Index(which)] = current;
    wire.Watch(current, XCB_EVENT_MASK_STRUCTURE_NOTIFY, true);
    reader.Begin(selection, wire, NowMs());
    AnswerDone();
}

// Sends the answer of every read that has come to an end, and stops watching its owner.
void TService::AnswerDone() {
    for (int i = 0; i < 2; ++i) {
        TSelectionReader& reader = *readers[i];
        if (!reader.Done()) continue;
        using R = TSelectionReader::TResult;
        const TDesktopText kind = reader.Result() == R::Text     ? TDesktopText::Text
                                  : reader.Result() == R::NoText ? TDesktopText::NoText
                                                                 : TDesktopText::Failed;
        for (int n = 0; n <= joined[i]; ++n)
            Answer(i ? TSelection::Primary : TSelection::Clipboard, kind, reader.Text());
        joined[i] = 0;
        reader.Reset();
        if (readOwner[i] && readOwner[i] != readOwner[1 - i])
            wire.Watch(readOwner[i], XCB_EVENT_MASK_STRUCTURE_NOTIFY, false);
        readOwner[i] = 0;
    }
}

void TService::StartHandOver() {
    const bool ours = owner.Owns(atoms.Clipboard) && !owner.Text().empty() && OwnerOf(atoms.Clipboard) == window;
    if (!ours || OwnerOf(atoms.Manager) == XCB_NONE) {
        EndHandOver(false);
        return;
    }
    wire.WriteItems(window, atoms.SaveList, XCB_ATOM_ATOM, {atoms.Rules.Utf8String, atoms.Rules.TextPlainUtf8});
    x.ConvertSelection(c, window, atoms.Manager, atoms.SaveTargets, atoms.SaveList, XCB_CURRENT_TIME);
    x.Flush(c);
}

void TService::EndHandOver(bool saved) {
    handingOver = false;
    std::lock_guard<std::mutex> hold(lock);
    commands.HandOverDone = true;
    commands.Saved = saved;
    changed.notify_all();
}

void TService::CheckTime() {
    const uint64_t now = NowMs();
    owner.Expire(wire, now);
    for (auto& reader : readers) reader->Expire(now);
    AnswerDone();
    if (handingOver && now >= handOverDeadline) EndHandOver(false);
}

int TService::PollTimeout() const {
    uint64_t next = owner.NextDeadline();
    for (const auto& reader : readers)
        if (uint64_t r = reader->Deadline(); r && (!next || r < next)) next = r;
    if (handingOver && (!next || handOverDeadline < next)) next = handOverDeadline;
    if (!next) return -1;
    const uint64_t now = NowMs();
    return next <= now ? 0 : static_cast<int>(std::min<uint64_t>(next - now, 60000));
}

// ---- The service as the program's thread sees it ----

std::unique_ptr<TService> service;

bool Running() {
    if (service && service->Dead()) {   // another client ended its connection: start anew
        service->End();
        service.reset();
    }
    if (service) return true;
    TCalls calls{};
    if (!Connection() || !LoadCalls(calls)) return false;
    xcb_connection_t* c = calls.Connect(nullptr, nullptr);
    TServiceAtoms atoms;
    if (!c || calls.HasError(c) || !InternAll(calls, c, atoms)) {
        if (c) calls.Disconnect(c);
        return false;
    }
    auto made = std::make_unique<TService>(calls, c, atoms);
    if (!made->Begin()) {
        made->End();
        return false;
    }
    service = std::move(made);
    return true;
}

}   // namespace

void SetClipboardWake(void (*wake)()) { TService::Wake = wake; }

bool PublishClipboard(const std::string& utf8) {
    if (!Running()) return false;
    service->Ask([&utf8](TCommands& c) { c.Publish = utf8; });
    return true;
}

bool RequestSelectionText(TSelection which) {
    if (!Running()) return false;
    service->Ask([which](TCommands& c) { c.Reads.push_back(which); });
    return true;
}

bool TakeClipboardAnswer(TEvent& answer) { return service && service->TakeAnswer(answer); }

bool HandClipboardToManager(int timeoutMs) {
    if (!service || service->Dead()) return false;
    service->Ask([timeoutMs](TCommands& c) {
        c.HandOverMs = timeoutMs;
        c.HandOverDone = false;
        c.Saved = false;
    });
    return service->WaitForHandOver(timeoutMs);
}

void StopClipboard() {
    if (!service) return;
    service->End();
    service.reset();
}

unsigned long ClipboardWindow() { return service ? service->OwnWindow() : 0; }

}   // namespace display::sdlx11
