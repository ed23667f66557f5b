// SPDX-License-Identifier: MIT
// The rules of the X selections (ICCCM) as the program's clipboard follows them, with no Xlib in them.
// The owner's side: the answer to each request (TARGETS, TIMESTAMP, MULTIPLE, the text targets, INCR for
// text larger than one request, a request that names no property answered on the target's own name, a
// refusal for anything else). The requestor's side: a read of another owner's text (UTF8_STRING, else
// COMPOUND_TEXT, else STRING as Latin-1; INCR; never longer than a bounded time). The X connection is
// reached through TSelectionWire, so the same rules run against the server (sdl_x11_clipboard.cpp), in the
// tests and in the fuzzer. Nothing here blocks or keeps more than bounded memory for another client.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display::sdlx11 {

using TXid = unsigned long;   // an X window, atom or time, as Xlib hands them
constexpr TXid NONE = 0;      // None, and CurrentTime

struct TSelectionAtoms {
    TXid Targets = 0, Multiple = 0, Timestamp = 0, AtomPair = 0, Atom = 0, Integer = 0, Incr = 0;
    TXid Utf8String = 0, TextPlainUtf8 = 0, TextPlain = 0, Text = 0, String = 0, CompoundText = 0;
};

struct TSelectionRequest {
    TXid Requestor = 0, Selection = 0, Target = 0, Property = 0, Time = 0;
};

// A window's property as read: format 8 (and 16) in Bytes as they came, format 32 in Items.
struct TPropertyValue {
    TXid Type = NONE;
    int Format = 0;
    std::string Bytes;
    std::vector<TXid> Items;
};

// What the rules do on the connection. Requests that fail because another client went away are not
// reported back: the rules never depend on them succeeding.
class TSelectionWire {
public:
    virtual ~TSelectionWire() = default;
    // At most `most` bytes of a property (deleted after reading when remove is set); more: some were left.
    // False when the window or the property is not there.
    virtual bool ReadProperty(TXid window, TXid property, bool remove, size_t most, TPropertyValue& value,
                              bool& more) = 0;
    virtual void WriteBytes(TXid window, TXid property, TXid type, const std::string& bytes) = 0;   // format 8
    virtual void WriteItems(TXid window, TXid property, TXid type, const std::vector<TXid>& items) = 0;   // 32
    virtual void Notify(const TSelectionRequest& request, TXid property) = 0;   // SelectionNotify; NONE refuses
    virtual void WatchProperties(TXid window, bool on) = 0;   // PropertyNotify of another client's window
    virtual void Convert(TXid selection, TXid target, TXid property) = 0;   // into our own window
    virtual bool DecodeCompoundText(const std::string& bytes, std::string& utf8) = 0;
};

// Latin-1 (ICCCM's STRING) and UTF-8. FromLatin1 takes every byte; ToLatin1 is false when the text is not
// well-formed UTF-8 or holds a character beyond U+00FF.
std::string FromLatin1(const std::string& latin1);
bool ToLatin1(const std::string& utf8, std::string& latin1);

// The owner of one selection, with the text it serves. INCR transfers go on with the text they began
// with, also after the selection changed hands or the text changed.
class TSelectionOwner {
public:
    static constexpr size_t MOST_TRANSFERS = 32;         // INCR transfers at a time; more are refused
    static constexpr size_t MOST_PAIRS = 256;            // (target, property) pairs of one MULTIPLE
    static constexpr uint64_t TRANSFER_IDLE_MS = 5000;   // a requestor taking no piece for this long is left
    // Requests answered in each tenth of a second; the rest of a flood is left unanswered, so that the
    // answers never come faster than the server takes them (else the connection would buffer the flood).
    static constexpr int MOST_ANSWERS = 100;

    // chunk: the most bytes one property write may hold (the server's request size, less its header).
    TSelectionOwner(const TSelectionAtoms& atoms, size_t chunk);

    void Own(TXid selection, const std::string& utf8, TXid time);
    void Lose() { owned = false; }
    bool Owns(TXid selection) const { return owned && selection == this->selection; }
    const std::string& Text() const { return *text; }

    // False: left unanswered, the request being one of a flood.
    bool Answer(const TSelectionRequest& request, TSelectionWire& wire, uint64_t nowMs);
    // A property of another client's window was deleted: the next piece of an INCR transfer into it.
    void PropertyDeleted(TXid window, TXid property, TSelectionWire& wire, uint64_t nowMs);
    void Expire(TSelectionWire& wire, uint64_t nowMs);   // leaves transfers whose requestor stopped
    uint64_t NextDeadline() const;                       // 0: none
    size_t Transfers() const { return transfers.size(); }

private:
    struct TTransfer {
        TXid Window = 0, Property = 0, Type = 0;
        std::shared_ptr<const std::string> Data;
        size_t Sent = 0;
        uint64_t Deadline = 0;
    };

    bool Convert(TXid requestor, TXid target, TXid property, TSelectionWire& wire, uint64_t nowMs);
    bool ConvertMultiple(TXid requestor, TXid property, TSelectionWire& wire, uint64_t nowMs);
    bool SendText(TXid requestor, TXid property, TXid type, const std::string& bytes, TSelectionWire& wire,
                  uint64_t nowMs);
    bool Watched(TXid window) const;
    void Leave(size_t index, TSelectionWire& wire);

    TSelectionAtoms atoms;
    size_t chunk;
    bool owned = false;
    TXid selection = NONE, time = NONE;
    std::shared_ptr<const std::string> text;
    std::vector<TTransfer> transfers;
    uint64_t budgetStart = 0;
    int answered = 0;   // since budgetStart
};

// One read of a selection into a property of our own window.
class TSelectionReader {
public:
    enum class TResult { Pending, Text, NoText, Failed };
    static constexpr uint64_t ANSWER_MS = 2000;       // the longest wait for the owner's next step
    static constexpr uint64_t MOST_MS = 10000;        // the longest a whole read may take
    static constexpr size_t MOST_BYTES = 32u << 20;   // the most text taken

    TSelectionReader(const TSelectionAtoms& atoms, TXid window, TXid property)
        : atoms(atoms), window(window), property(property) {}

    void Begin(TXid selection, TSelectionWire& wire, uint64_t nowMs);   // asks for the first target
    // A SelectionNotify reached our window.
    void Notified(TXid selection, TXid target, TXid property, TSelectionWire& wire, uint64_t nowMs);
    // Our property got a new value: the next piece of an INCR transfer.
    void NewValue(TXid property, TSelectionWire& wire, uint64_t nowMs);
    void OwnerGone();
    void Expire(uint64_t nowMs);
    uint64_t Deadline() const { return Busy() ? std::min(deadline, endOfAll) : 0; }

    bool Busy() const { return selection != NONE && result == TResult::Pending; }
    bool Done() const { return selection != NONE && result != TResult::Pending; }
    TResult Result() const { return result; }
    TXid Selection() const { return selection; }
    const std::string& Text() const { return utf8; }
    void Reset();   // after its result was taken

private:
    void Ask(TSelectionWire& wire, uint64_t nowMs);
    void Next(TSelectionWire& wire, uint64_t nowMs);   // the owner refused this target: the next one
    void Take(const TPropertyValue& value, TSelectionWire& wire, uint64_t nowMs);
    void Decode(TXid type, const std::string& bytes, TSelectionWire& wire, uint64_t nowMs);

    TSelectionAtoms atoms;
    TXid window, property;
    TXid selection = NONE;
    size_t targetIndex = 0;
    bool incremental = false;
    TXid incrementalType = NONE;
    std::string pieces;
    uint64_t deadline = 0, endOfAll = 0;
    TResult result = TResult::Pending;
    std::string utf8;
};

}   // namespace display::sdlx11
