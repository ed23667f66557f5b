// SPDX-License-Identifier: MIT
// The in-memory server of memory_wire.h.
#include "fuzz/selection/memory_wire.h"

#include <algorithm>

namespace selectiontest {

// Both outputs are reset first, so a read that fails on a missing window or property leaves an
// empty value and more false.
bool TMemoryWire::ReadProperty(TXid window, TXid property, bool remove, size_t most, TPropertyValue& value,
                               bool& more) {
    value = TPropertyValue{};
    more = false;
    auto it = Properties.find({window, property});
    if (!Windows.count(window) || it == Properties.end()) return false;
    value = it->second;
    // Items count as four bytes each: three items make 12, so with most at 10 the read sets more
    // and keeps 10 / 4 = 2 items.
    const size_t size = value.Bytes.size() + 4 * value.Items.size();
    if (size > most) {
        more = true;
        value.Bytes.resize(std::min(value.Bytes.size(), most));
        value.Items.resize(std::min(value.Items.size(), most / 4));
    }
    // Erases the whole stored property even when the value returned was cut short, so the rest
    // cannot be read later.
    if (remove) Properties.erase(it);
    return true;
}

void TMemoryWire::WriteBytes(TXid window, TXid property, TXid type, const std::string& bytes) {
    // Recorded before the window check, so an oversized write to a vanished requestor still
    // reaches the fuzz target's comparison with its chunk size.
    LargestBytes = std::max(LargestBytes, bytes.size());
    if (!Windows.count(window)) return;
    TPropertyValue v;
    v.Type = type;
    v.Format = 8;
    v.Bytes = bytes;
    Properties[{window, property}] = std::move(v);
}

void TMemoryWire::WriteItems(TXid window, TXid property, TXid type, const std::vector<TXid>& items) {
    if (!Windows.count(window)) return;
    TPropertyValue v;
    v.Type = type;
    v.Format = 32;
    v.Items = items;
    Properties[{window, property}] = std::move(v);
}

void TMemoryWire::WatchProperties(TXid window, bool on) {
    if (on)
        Watched.insert(window);
    else
        Watched.erase(window);
}

// The pointer refers into the map and dangles once that property is erased; TakePiece finishes
// with it before erasing.
const TPropertyValue* TMemoryWire::Property(TXid window, TXid property) const {
    auto it = Properties.find({window, property});
    return it == Properties.end() ? nullptr : &it->second;
}

display::sdlx11::TSelectionAtoms TestAtoms() {
    display::sdlx11::TSelectionAtoms a;
    a.Targets = 101, a.Multiple = 102, a.Timestamp = 103, a.AtomPair = 104, a.Atom = 4, a.Integer = 19;
    a.Incr = 105, a.Utf8String = 106, a.TextPlainUtf8 = 107, a.TextPlain = 108, a.Text = 109, a.String = 31;
    a.CompoundText = 110;
    return a;
}

}   // namespace selectiontest
