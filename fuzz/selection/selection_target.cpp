// SPDX-License-Identifier: MIT
// The clipboard fuzz target: the X selection rules (platform/display/sdl/sdl_x11_selection.h) on a server
// in memory, fed by hostile clients. Requestors ask for any target into any property, with or without a
// property, before or after the ownership, from windows that vanish; write malformed MULTIPLE lists; take
// INCR pieces or stop taking them. Owners answer our reads with anything: refusals, stale notifications,
// data of any type and format, INCR pieces of any size, or nothing. The text served is any bytes. Checked:
// every answered request has exactly one notification, on the property it named (or the target's name) or
// None; no 8-bit write exceeds one request; INCR transfers stay bounded, and one taken piece by piece adds
// up to the size it announced (for UTF8_STRING, to the text served); a read always ends within its bound,
// with text only when there is some; once the clock has run out, no transfer is left and no window
// watched; Latin-1 goes to UTF-8 and back unchanged.
#include <map>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/selection/memory_wire.h"

namespace {

using display::sdlx11::NONE;
using display::sdlx11::TSelectionOwner;
using display::sdlx11::TSelectionReader;
using selectiontest::TMemoryWire;
using selectiontest::TPropertyValue;
using selectiontest::TSelectionRequest;
using selectiontest::TXid;

constexpr TXid CLIPBOARD = 200, OTHER = 201, OURS = 600, READ_INTO = 650, GONE = 599;
constexpr TXid REQUESTORS[] = {501, 502, 503, GONE};
constexpr TXid DIRECT[] = {701, 702, 703};   // properties of plain requests
constexpr TXid PAIRED[] = {704, 705, 706};   // properties MULTIPLE pairs name
constexpr TXid LIST = 710;                   // where hostile requestors put their MULTIPLE lists

// An INCR transfer a requestor takes piece by piece.
struct TIncoming {
    size_t Announced = 0;
    bool Known = false;   // Want is the text it must add up to
    std::string Want, Got;
    TXid Type = NONE;
};

class TSession {
public:
    explicit TSession(TFuzzInput& in) : in(in), chunk(1 + in.Byte() % 64), owner(a, chunk) {
        wire.Windows = {OURS, 501, 502, 503};
    }
    void Step();
    void Finish();

private:
    TXid Pick(const TXid* from, size_t n) { return from[in.Byte() % n]; }
    TXid AnyTarget();
    std::string Text(size_t most);
    void Own();
    void Request();
    void HostileList();
    void TakePiece();
    void ReaderStep(uint8_t what);
    void Check();

    TFuzzInput& in;
    display::sdlx11::TSelectionAtoms a = selectiontest::TestAtoms();
    size_t chunk;
    TMemoryWire wire;
    TSelectionOwner owner;
    TSelectionReader reader{a, OURS, READ_INTO};
    uint64_t now = 10000, readBegan = 0;
    std::string served;
    std::map<std::pair<TXid, TXid>, TIncoming> incoming;
};

TXid TSession::AnyTarget() {
    const TXid targets[] = {a.Targets,       a.Multiple,  a.Timestamp, a.Utf8String,
                            a.TextPlainUtf8, a.TextPlain, a.Text,      a.String,
                            a.CompoundText,  a.Incr,      NONE,        in.Byte()};
    return Pick(targets, sizeof targets / sizeof targets[0]);
}

// Up to most bytes of the input; sometimes repeated 37 times, far more than one request holds.
std::string TSession::Text(size_t most) {
    const size_t n = in.Byte() % (most + 1);
    const bool large = in.Byte() & 1;
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>(in.Byte());
    if (large)
        for (size_t i = 0; i < 36 * n; ++i) text += text[i % n];
    return text;
}

void TSession::Own() {
    served = Text(64);
    owner.Own(CLIPBOARD, served, in.Byte() % 3 ? 5000 : NONE);
}

// A requestor asks; an INCR transfer it starts into a plain property is followed piece by piece.
void TSession::Request() {
    const uint8_t kind = in.Byte();
    TSelectionRequest r;
    r.Requestor = Pick(REQUESTORS, 4);
    r.Selection = kind & 1 ? OTHER : CLIPBOARD;
    r.Target = AnyTarget();
    const bool multiple = r.Target == a.Multiple;
    r.Property = kind & 2 ? NONE : multiple ? LIST : Pick(DIRECT, 3);
    r.Time = kind & 4 ? (kind & 8 ? 4000 : 6000) : NONE;
    const size_t before = wire.Notices.size();
    if (!owner.Answer(r, wire, now)) {
        FUZZ_CHECK(wire.Notices.size() == before);
        return;
    }
    FUZZ_CHECK(wire.Notices.size() == before + 1);
    const TXid answeredOn = wire.Notices.back().Property;
    const TXid named = r.Property != NONE ? r.Property : r.Target;
    FUZZ_CHECK(answeredOn == NONE || answeredOn == named);
    if (answeredOn == NONE || multiple) return;
    incoming.erase({r.Requestor, answeredOn});   // the property now holds this answer
    const TPropertyValue* v = wire.Property(r.Requestor, answeredOn);
    if (!v || v->Type != a.Incr) return;
    FUZZ_CHECK(v->Items.size() == 1 && v->Items[0] > chunk);
    TIncoming t;
    t.Announced = v->Items[0];
    t.Known = r.Target == a.Utf8String;
    t.Want = served;
    incoming[{r.Requestor, answeredOn}] = t;
}

// A MULTIPLE list of any form; its pairs name the paired properties, or anything.
void TSession::HostileList() {
    const TXid requestor = Pick(REQUESTORS, 4);
    TPropertyValue list;
    const TXid types[] = {a.AtomPair, a.Atom, a.Integer, NONE};
    list.Type = Pick(types, 4);
    list.Format = in.Byte() % 4 ? 32 : 8;
    if (in.Byte() % 8 == 0) {   // longer than any list needs
        for (size_t i = 0; i <= TSelectionOwner::MOST_PAIRS; ++i)
            list.Items.insert(list.Items.end(), {a.Utf8String, PAIRED[0]});
    } else {
        for (size_t pairs = in.Byte() % 6; pairs > 0; --pairs) {
            list.Items.push_back(AnyTarget());
            list.Items.push_back(in.Byte() % 5 ? Pick(PAIRED, 3) : NONE);
        }
    }
    if (in.Byte() % 4 == 0 && !list.Items.empty()) list.Items.pop_back();   // an odd count
    if (list.Format == 8) {
        list.Bytes.assign(list.Items.size(), 'x');
        list.Items.clear();
    }
    wire.Put(requestor, LIST, list);
}

// A requestor reads and deletes one of its properties, which fetches an INCR transfer's next piece.
void TSession::TakePiece() {
    const TXid requestor = Pick(REQUESTORS, 4);
    const TXid property = in.Byte() % 2 ? Pick(DIRECT, 3) : Pick(PAIRED, 3);
    const TPropertyValue* v = wire.Property(requestor, property);
    auto it = incoming.find({requestor, property});
    if (v && it != incoming.end() && v->Type != a.Incr) {
        TIncoming& t = it->second;
        FUZZ_CHECK(v->Format == 8);
        if (t.Type == NONE) t.Type = v->Type;
        FUZZ_CHECK(v->Type == t.Type);
        if (v->Bytes.empty()) {
            FUZZ_CHECK(t.Got.size() == t.Announced);
            if (t.Known) FUZZ_CHECK(t.Got == t.Want);
            incoming.erase(it);
        } else {
            t.Got += v->Bytes;
            FUZZ_CHECK(t.Got.size() <= t.Announced);
        }
    }
    wire.Properties.erase({requestor, property});
    owner.PropertyDeleted(requestor, property, wire, now);
}

// The owner of what we read, as it pleases.
void TSession::ReaderStep(uint8_t what) {
    const TXid targets[] = {a.Utf8String, a.CompoundText, a.String};
    switch (what % 5) {
    case 0:
        readBegan = now;
        reader.Begin(in.Byte() % 4 ? CLIPBOARD : OTHER, wire, now);
        break;
    case 1: {
        const TXid property = in.Byte() % 3 ? READ_INTO : in.Byte() % 2 ? NONE : in.Byte();
        const TXid target = in.Byte() % 4 ? Pick(targets, 3) : AnyTarget();
        reader.Notified(in.Byte() % 4 ? CLIPBOARD : OTHER, target, property, wire, now);
        break;
    }
    case 2: {
        TPropertyValue v;
        const TXid types[] = {a.Incr, a.Utf8String, a.String, a.CompoundText, a.TextPlain, NONE, in.Byte()};
        v.Type = Pick(types, 7);
        const int formats[] = {8, 8, 16, 32};
        v.Format = formats[in.Byte() % 4];
        if (v.Format == 32)
            for (size_t n = in.Byte() % 3; n > 0; --n) v.Items.push_back(in.Byte());
        else
            v.Bytes = Text(32);
        wire.Put(OURS, READ_INTO, v);
        if (in.Byte() & 1) reader.NewValue(READ_INTO, wire, now);
        break;
    }
    case 3: reader.OwnerGone(); break;
    default: reader.Expire(now); break;
    }
    if (reader.Done()) {
        if (reader.Result() == TSelectionReader::TResult::Text) FUZZ_CHECK(!reader.Text().empty());
        FUZZ_CHECK(reader.Text().size() <= TSelectionReader::MOST_BYTES);
        reader.Reset();
    }
}

void TSession::Check() {
    FUZZ_CHECK(owner.Transfers() <= TSelectionOwner::MOST_TRANSFERS);
    FUZZ_CHECK((owner.NextDeadline() == 0) == (owner.Transfers() == 0));
    FUZZ_CHECK(wire.LargestBytes <= chunk);
    if (reader.Busy())
        FUZZ_CHECK(reader.Deadline() > 0 && reader.Deadline() <= readBegan + TSelectionReader::MOST_MS);
}

void TSession::Step() {
    const uint8_t op = in.Byte();
    switch (op % 10) {
    case 0: Own(); break;
    case 1: owner.Lose(); break;
    case 2:
    case 3: Request(); break;
    case 4: HostileList(); break;
    case 5: TakePiece(); break;
    case 6:   // a requestor goes away with its properties, or a new one comes
        if (const TXid w = Pick(REQUESTORS, 3); in.Byte() & 1) {
            wire.Windows.erase(w);
            std::erase_if(wire.Properties, [w](const auto& p) { return p.first.first == w; });
            std::erase_if(incoming, [w](const auto& t) { return t.first.first == w; });
        } else {
            wire.Windows.insert(w);
        }
        break;
    case 7:
        now += 40 * in.Byte();
        owner.Expire(wire, now);
        reader.Expire(now);
        break;
    default: ReaderStep(in.Byte()); break;
    }
    Check();
}

// Once every bound has run out, nothing is left over.
void TSession::Finish() {
    now += TSelectionReader::MOST_MS + TSelectionOwner::TRANSFER_IDLE_MS;
    reader.Expire(now);
    owner.Expire(wire, now);
    FUZZ_CHECK(!reader.Busy());
    FUZZ_CHECK(owner.Transfers() == 0);
    FUZZ_CHECK(wire.Watched.empty());
    std::string back;
    FUZZ_CHECK(display::sdlx11::ToLatin1(display::sdlx11::FromLatin1(served), back) && back == served);
}

}   // namespace

int FuzzSelection(const uint8_t* data, size_t size) {
    TFuzzInput in(data, size);
    TSession session(in);
    for (int steps = 0; steps < 400 && !in.Done(); ++steps) session.Step();
    session.Finish();
    return 0;
}
