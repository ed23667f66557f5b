// SPDX-License-Identifier: MIT
// The selection rules of sdl_x11_selection.h: the owner's answers and the requestor's read.
#include "platform/display/sdl/sdl_x11_selection.h"

#include <algorithm>

namespace display::sdlx11 {

std::string FromLatin1(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Only U+0000..U+00FF can be had: one byte as it is, or a two-byte sequence led by C2 or C3.
bool ToLatin1(const std::string& utf8, std::string& latin1) {
    latin1.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
            continue;
        }
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size()) return false;
        unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
        if ((next & 0xC0) != 0x80) return false;
        latin1 += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
        ++i;
    }
    return true;
}

// ---- The owner ----

TSelectionOwner::TSelectionOwner(const TSelectionAtoms& atoms, size_t chunk)
    : atoms(atoms), chunk(std::max<size_t>(chunk, 1)), text(std::make_shared<const std::string>()) {}

void TSelectionOwner::Own(TXid selection, const std::string& utf8, TXid time) {
    owned = true;
    this->selection = selection;
    this->time = time;
    text = std::make_shared<const std::string>(utf8);
}

bool TSelectionOwner::Answer(const TSelectionRequest& r, TSelectionWire& wire, uint64_t nowMs) {
    if (nowMs >= budgetStart + 100 || nowMs < budgetStart) {
        budgetStart = nowMs;
        answered = 0;
    }
    if (answered >= MOST_ANSWERS) return false;
    ++answered;
    // An obsolete requestor names no property: the answer goes on the target's own name (not for MULTIPLE,
    // whose list must be in a property of the requestor's choosing).
    const TXid property = r.Property != NONE ? r.Property : r.Target;
    // A request made before the selection was ours is refused; X's times wrap around, so compare the
    // difference. CurrentTime (NONE) is always accepted.
    const bool tooEarly =
        r.Time != NONE && time != NONE && static_cast<int32_t>(static_cast<uint32_t>(r.Time - time)) < 0;
    bool done = false;
    if (Owns(r.Selection) && !tooEarly && r.Requestor != NONE && property != NONE) {
        if (r.Target == atoms.Multiple)
            done = r.Property != NONE && ConvertMultiple(r.Requestor, property, wire, nowMs);
        else
            done = Convert(r.Requestor, r.Target, property, wire, nowMs);
    }
    wire.Notify(r, done ? property : NONE);
    return true;
}

bool TSelectionOwner::Convert(TXid requestor, TXid target, TXid property, TSelectionWire& wire, uint64_t nowMs) {
    if (target == NONE) return false;
    std::string latin1;
    const bool latin1Text = ToLatin1(*text, latin1);
    if (target == atoms.Targets) {
        std::vector<TXid> offered;
        for (TXid a : {atoms.Targets, atoms.Multiple, atoms.Timestamp, atoms.Utf8String, atoms.TextPlainUtf8,
                       atoms.TextPlain, atoms.Text})
            if (a != NONE) offered.push_back(a);
        if (latin1Text && atoms.String != NONE) offered.push_back(atoms.String);
        wire.WriteItems(requestor, property, atoms.Atom, offered);
        return true;
    }
    if (target == atoms.Timestamp) {
        wire.WriteItems(requestor, property, atoms.Integer, {time});
        return true;
    }
    if (target == atoms.Utf8String || target == atoms.TextPlainUtf8 || target == atoms.TextPlain)
        return SendText(requestor, property, target, *text, wire, nowMs);
    if (target == atoms.Text) return SendText(requestor, property, atoms.Utf8String, *text, wire, nowMs);
    if (target == atoms.String && latin1Text) return SendText(requestor, property, target, latin1, wire, nowMs);
    return false;
}

// MULTIPLE: the requestor's property holds (target, property) pairs. Each is converted; one that cannot be
// gets None as its property, and the list is written back so the requestor sees which.
bool TSelectionOwner::ConvertMultiple(TXid requestor, TXid property, TSelectionWire& wire, uint64_t nowMs) {
    TPropertyValue list;
    bool more = false;
    if (!wire.ReadProperty(requestor, property, false, MOST_PAIRS * 2 * 4, list, more) || more) return false;
    if ((list.Type != atoms.AtomPair && list.Type != atoms.Atom) || list.Type == NONE || list.Format != 32 ||
        list.Items.empty() || list.Items.size() % 2 != 0)
        return false;
    bool refused = false;
    for (size_t i = 0; i + 1 < list.Items.size(); i += 2) {
        const TXid target = list.Items[i], into = list.Items[i + 1];
        if (into != NONE && target != atoms.Multiple && Convert(requestor, target, into, wire, nowMs)) continue;
        list.Items[i + 1] = NONE;
        refused = true;
    }
    if (refused) wire.WriteItems(requestor, property, list.Type, list.Items);
    return true;
}

// Text that fits one request is written at once; larger text goes by INCR: the property first says how
// much will come, then each deletion of it by the requestor fetches the next piece, and an empty piece
// ends the transfer.
bool TSelectionOwner::SendText(TXid requestor, TXid property, TXid type, const std::string& bytes,
                               TSelectionWire& wire, uint64_t nowMs) {
    if (bytes.size() <= chunk) {
        wire.WriteBytes(requestor, property, type, bytes);
        return true;
    }
    for (size_t i = 0; i < transfers.size(); ++i)
        if (transfers[i].Window == requestor && transfers[i].Property == property) {
            Leave(i, wire);   // asked again into the same property: the new transfer replaces the old
            break;
        }
    if (transfers.size() >= MOST_TRANSFERS || atoms.Incr == NONE) return false;
    if (!Watched(requestor)) wire.WatchProperties(requestor, true);
    TTransfer t;
    t.Window = requestor;
    t.Property = property;
    t.Type = type;
    t.Data = &bytes == text.get() ? text : std::make_shared<const std::string>(bytes);
    t.Deadline = nowMs + TRANSFER_IDLE_MS;
    transfers.push_back(std::move(t));
    wire.WriteItems(requestor, property, atoms.Incr, {static_cast<TXid>(bytes.size())});
    return true;
}

void TSelectionOwner::PropertyDeleted(TXid window, TXid property, TSelectionWire& wire, uint64_t nowMs) {
    for (size_t i = 0; i < transfers.size(); ++i) {
        TTransfer& t = transfers[i];
        if (t.Window != window || t.Property != property) continue;
        if (t.Sent >= t.Data->size()) {
            wire.WriteBytes(window, property, t.Type, std::string());   // the end
            Leave(i, wire);
            return;
        }
        const size_t n = std::min(chunk, t.Data->size() - t.Sent);
        wire.WriteBytes(window, property, t.Type, t.Data->substr(t.Sent, n));
        t.Sent += n;
        t.Deadline = nowMs + TRANSFER_IDLE_MS;
        return;
    }
}

void TSelectionOwner::Expire(TSelectionWire& wire, uint64_t nowMs) {
    for (size_t i = transfers.size(); i-- > 0;)
        if (transfers[i].Deadline <= nowMs) Leave(i, wire);
}

uint64_t TSelectionOwner::NextDeadline() const {
    uint64_t next = 0;
    for (const TTransfer& t : transfers)
        if (!next || t.Deadline < next) next = t.Deadline;
    return next;
}

bool TSelectionOwner::Watched(TXid window) const {
    return std::any_of(transfers.begin(), transfers.end(),
                       [window](const TTransfer& t) { return t.Window == window; });
}

void TSelectionOwner::Leave(size_t index, TSelectionWire& wire) {
    const TXid window = transfers[index].Window;
    transfers.erase(transfers.begin() + static_cast<std::ptrdiff_t>(index));
    if (!Watched(window)) wire.WatchProperties(window, false);
}

// ---- The requestor ----

namespace {

// The targets asked for, best first.
TXid TargetAt(const TSelectionAtoms& a, size_t index) {
    const TXid order[] = {a.Utf8String, a.CompoundText, a.String};
    return index < 3 ? order[index] : NONE;
}

}   // namespace

void TSelectionReader::Reset() {
    selection = NONE;
    targetIndex = 0;
    incremental = false;
    incrementalType = NONE;
    pieces.clear();
    result = TResult::Pending;
    utf8.clear();
}

void TSelectionReader::Begin(TXid selection, TSelectionWire& wire, uint64_t nowMs) {
    Reset();
    this->selection = selection;
    endOfAll = nowMs + MOST_MS;
    Ask(wire, nowMs);
}

void TSelectionReader::Ask(TSelectionWire& wire, uint64_t nowMs) {
    incremental = false;
    incrementalType = NONE;
    pieces.clear();
    while (TargetAt(atoms, targetIndex) == NONE && targetIndex < 3) ++targetIndex;
    if (targetIndex >= 3) {
        result = TResult::NoText;
        return;
    }
    deadline = nowMs + ANSWER_MS;
    wire.Convert(selection, TargetAt(atoms, targetIndex), property);
}

void TSelectionReader::Next(TSelectionWire& wire, uint64_t nowMs) {
    ++targetIndex;
    Ask(wire, nowMs);
}

void TSelectionReader::Notified(TXid selection, TXid target, TXid property, TSelectionWire& wire, uint64_t nowMs) {
    if (!Busy() || incremental || selection != this->selection || target != TargetAt(atoms, targetIndex)) return;
    if (property != this->property) {   // refused (None), or answered somewhere we did not ask
        Next(wire, nowMs);
        return;
    }
    TPropertyValue value;
    bool more = false;
    if (!wire.ReadProperty(window, property, true, MOST_BYTES, value, more)) {
        Next(wire, nowMs);
        return;
    }
    if (more) {
        result = TResult::Failed;
        return;
    }
    Take(value, wire, nowMs);
}

void TSelectionReader::Take(const TPropertyValue& value, TSelectionWire& wire, uint64_t nowMs) {
    if (value.Type == atoms.Incr && atoms.Incr != NONE) {   // reading the property has begun the transfer
        incremental = true;
        deadline = nowMs + ANSWER_MS;
        return;
    }
    if (value.Format != 8) {
        Next(wire, nowMs);
        return;
    }
    Decode(value.Type, value.Bytes, wire, nowMs);
}

void TSelectionReader::NewValue(TXid property, TSelectionWire& wire, uint64_t nowMs) {
    if (!Busy() || !incremental || property != this->property) return;
    TPropertyValue value;
    bool more = false;
    if (!wire.ReadProperty(window, property, true, MOST_BYTES - pieces.size(), value, more)) return;
    if (more) {
        result = TResult::Failed;
        return;
    }
    if (value.Bytes.empty() && value.Items.empty()) {   // the empty piece: the transfer is complete
        Decode(incrementalType != NONE ? incrementalType : value.Type, pieces, wire, nowMs);
        return;
    }
    if (value.Format != 8) {   // a piece that is no text: this target will not do
        Next(wire, nowMs);
        return;
    }
    if (incrementalType == NONE) incrementalType = value.Type;
    pieces += value.Bytes;
    deadline = nowMs + ANSWER_MS;
}

void TSelectionReader::Decode(TXid type, const std::string& bytes, TSelectionWire& wire, uint64_t nowMs) {
    std::string text;
    if (type == NONE) {
        Next(wire, nowMs);
        return;
    }
    if (type == atoms.Utf8String || type == atoms.TextPlainUtf8 || type == atoms.TextPlain) {
        text = bytes;
    } else if (type == atoms.String) {
        text = FromLatin1(bytes);
    } else if (type != atoms.CompoundText || !wire.DecodeCompoundText(bytes, text)) {
        Next(wire, nowMs);   // a type we cannot read, or compound text that does not decode
        return;
    }
    utf8 = std::move(text);
    result = utf8.empty() ? TResult::NoText : TResult::Text;
}

void TSelectionReader::OwnerGone() {
    if (Busy()) result = TResult::Failed;
}

void TSelectionReader::Expire(uint64_t nowMs) {
    if (Busy() && (nowMs >= deadline || nowMs >= endOfAll)) result = TResult::Failed;
}

}   // namespace display::sdlx11
