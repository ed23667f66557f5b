// SPDX-License-Identifier: MIT
// D-Bus calls through libdbus opened at run time (see sdl_dbus.h). libdbus's header gives the types only.
#include "platform/display/sdl/sdl_dbus.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

namespace display::sdldbus {

namespace {

// Makes blocking D-Bus method calls through a table of function pointers looked up in libdbus at
// run time. Calls() fills the table at its first use, and Loaded says whether every pointer was
// found; Session, AtAddress and MachineId check it before they touch another entry. A TBus is made
// only by the two factories once they hold a connection, so Call and the destructor use the table
// without checking again. Each TBus owns its private connection and closes it.
struct TCalls {
    bool Loaded = false;
    void (*ErrorInit)(DBusError*);
    void (*ErrorFree)(DBusError*);
    DBusConnection* (*OpenPrivate)(const char*, DBusError*);
    DBusConnection* (*BusGetPrivate)(DBusBusType, DBusError*);
    dbus_bool_t (*Register)(DBusConnection*, DBusError*);
    void (*SetExitOnDisconnect)(DBusConnection*, dbus_bool_t);
    void (*Close)(DBusConnection*);
    void (*Unref)(DBusConnection*);
    DBusMessage* (*NewCall)(const char*, const char*, const char*, const char*);
    void (*IterInitAppend)(DBusMessage*, DBusMessageIter*);
    dbus_bool_t (*AppendBasic)(DBusMessageIter*, int, const void*);
    DBusMessage* (*SendAndBlock)(DBusConnection*, DBusMessage*, int, DBusError*);
    void (*MessageUnref)(DBusMessage*);
    dbus_bool_t (*IterInit)(DBusMessage*, DBusMessageIter*);
    int (*IterArgType)(DBusMessageIter*);
    void (*IterRecurse)(DBusMessageIter*, DBusMessageIter*);
    void (*IterGetBasic)(DBusMessageIter*, void*);
    dbus_bool_t (*IterNext)(DBusMessageIter*);
    char* (*MachineId)(DBusError*);   // dbus_try_get_local_machine_id: answers null, never aborts
    void (*Free)(void*);
    dbus_bool_t (*ThreadsInit)();
};

template <class T>
bool Load(void* library, T& to, const char* name) {
    // T comes from the table's member, so nothing checks the cast: a member's declared signature
    // must match libdbus's function.
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

// libdbus stays open for the rest of the run once a call needed it (SDL keeps it open too).
const TCalls& Calls() {
    // Filled once, even when several threads come first together. A failed load is kept too:
    // libdbus is not looked for again in this run.
    static TCalls c = [] {
        TCalls t{};
        void* l = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_LOCAL);
        if (!l) return t;
        // The chain stops at the first name not found and leaves the later pointers null, so no
        // entry may be called unless Loaded is true.
        t.Loaded = Load(l, t.ErrorInit, "dbus_error_init") && Load(l, t.ErrorFree, "dbus_error_free") &&
                   Load(l, t.OpenPrivate, "dbus_connection_open_private") &&
                   Load(l, t.BusGetPrivate, "dbus_bus_get_private") && Load(l, t.Register, "dbus_bus_register") &&
                   Load(l, t.SetExitOnDisconnect, "dbus_connection_set_exit_on_disconnect") &&
                   Load(l, t.Close, "dbus_connection_close") && Load(l, t.Unref, "dbus_connection_unref") &&
                   Load(l, t.NewCall, "dbus_message_new_method_call") &&
                   Load(l, t.IterInitAppend, "dbus_message_iter_init_append") &&
                   Load(l, t.AppendBasic, "dbus_message_iter_append_basic") &&
                   Load(l, t.SendAndBlock, "dbus_connection_send_with_reply_and_block") &&
                   Load(l, t.MessageUnref, "dbus_message_unref") && Load(l, t.IterInit, "dbus_message_iter_init") &&
                   Load(l, t.IterArgType, "dbus_message_iter_get_arg_type") &&
                   Load(l, t.IterRecurse, "dbus_message_iter_recurse") &&
                   Load(l, t.IterGetBasic, "dbus_message_iter_get_basic") &&
                   Load(l, t.IterNext, "dbus_message_iter_next") &&
                   Load(l, t.MachineId, "dbus_try_get_local_machine_id") && Load(l, t.Free, "dbus_free") &&
                   Load(l, t.ThreadsInit, "dbus_threads_init_default");
        // The calls are made on a thread of their own while SDL uses libdbus on the event loop's: libdbus
        // must lock its shared state (SDL asks for this too; asking twice is harmless).
        t.Loaded = t.Loaded && t.ThreadsInit();
        return t;
    }();
    return c;
}

// A private connection, told not to end the program when the bus goes away.
DBusConnection* Ready(DBusConnection* connection) {
    // libdbus sets connections from dbus_bus_get_private to exit the process on disconnect. A null
    // connection passes through for the caller to handle.
    if (connection) Calls().SetExitOnDisconnect(connection, FALSE);
    return connection;
}

// Appends to out without clearing it. An answer with no arguments, or whose first one is of
// another type, adds nothing.
void ReadStrings(DBusMessage* answer, std::vector<std::string>& out) {
    const TCalls& c = Calls();
    DBusMessageIter it, inner;
    if (!c.IterInit(answer, &it)) return;
    const int type = c.IterArgType(&it);
    const char* text = nullptr;
    if (type == DBUS_TYPE_STRING) {
        c.IterGetBasic(&it, &text);
        // The text belongs to the message, so it is copied here, before Call releases the answer.
        out.emplace_back(text ? text : "");
        return;
    }
    if (type != DBUS_TYPE_ARRAY) return;
    // Past the last element the type is no longer a string, which ends the loop: an array of two
    // strings gives two passes, an empty one none.
    for (c.IterRecurse(&it, &inner); c.IterArgType(&inner) == DBUS_TYPE_STRING; c.IterNext(&inner)) {
        c.IterGetBasic(&inner, &text);
        out.emplace_back(text ? text : "");
    }
}

}   // namespace

std::unique_ptr<TBus> TBus::Session() {
    const TCalls& c = Calls();
    if (!c.Loaded) return nullptr;
    DBusError error;
    c.ErrorInit(&error);
    // This call also registers the connection with the bus, so Register is needed only in
    // AtAddress.
    DBusConnection* connection = Ready(c.BusGetPrivate(DBUS_BUS_SESSION, &error));
    c.ErrorFree(&error);
    return connection ? std::unique_ptr<TBus>(new TBus(connection)) : nullptr;
}

std::unique_ptr<TBus> TBus::AtAddress(const std::string& address) {
    const TCalls& c = Calls();
    if (!c.Loaded || address.empty()) return nullptr;
    DBusError error;
    c.ErrorInit(&error);
    DBusConnection* connection = Ready(c.OpenPrivate(address.c_str(), &error));
    // A connection opened by address is not yet known to the bus, which must register it before it
    // takes other calls.
    if (connection && !c.Register(connection, &error)) {
        // A private connection has to be closed before its last reference is dropped.
        c.Close(connection);
        c.Unref(connection);
        connection = nullptr;
    }
    c.ErrorFree(&error);
    return connection ? std::unique_ptr<TBus>(new TBus(connection)) : nullptr;
}

TBus::~TBus() {
    const TCalls& c = Calls();
    auto* bus = static_cast<DBusConnection*>(connection);
    c.Close(bus);
    c.Unref(bus);
}

bool TBus::Call(const std::string& service, const std::string& path, const std::string& interface,
                const std::string& method, const std::vector<std::string>& stringArgs,
                const std::vector<unsigned>& unsignedArgs, std::vector<std::string>* strings, int timeoutMs) {
    const TCalls& c = Calls();
    DBusMessage* call = c.NewCall(service.c_str(), path.c_str(), interface.c_str(), method.c_str());
    if (!call) return false;
    DBusMessageIter args;
    c.IterInitAppend(call, &args);
    bool built = true;
    for (const std::string& s : stringArgs) {
        // AppendBasic takes the address of the value, for a string the address of the char
        // pointer, hence the local variable.
        const char* text = s.c_str();
        built = built && c.AppendBasic(&args, DBUS_TYPE_STRING, &text);
    }
    for (unsigned u : unsignedArgs) {
        const dbus_uint32_t value = u;
        // One string and two numbers give the signature "suu". After a failed append the rest are
        // skipped and nothing is sent.
        built = built && c.AppendBasic(&args, DBUS_TYPE_UINT32, &value);
    }
    DBusError error;
    c.ErrorInit(&error);
    // Blocks the calling thread. A timeout, a lost connection and an error reply all come back as
    // null, so Call returns false for each.
    DBusMessage* answer =
        built ? c.SendAndBlock(static_cast<DBusConnection*>(connection), call, timeoutMs, &error) : nullptr;
    // Sending does not take over this reference, so it is released whether or not the call went
    // out.
    c.MessageUnref(call);
    c.ErrorFree(&error);
    if (!answer) return false;
    if (strings) ReadStrings(answer, *strings);
    c.MessageUnref(answer);
    // True means the method replied, even if the reply held no strings.
    return true;
}

std::string MachineId() {
    const TCalls& c = Calls();
    if (!c.Loaded) return "";
    // Not dbus_get_local_machine_id, which ends the program when it cannot read the machine's id (no
    // file, or no file descriptor free for it).
    DBusError error;
    c.ErrorInit(&error);
    char* id = c.MachineId(&error);
    c.ErrorFree(&error);
    std::string out = id ? id : "";
    // The id was allocated by libdbus and must go back through its own free, after the copy above.
    if (id) c.Free(id);
    return out;
}

}   // namespace display::sdldbus
