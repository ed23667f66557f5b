// SPDX-License-Identifier: MIT
// An X server in memory for the selection rules (platform/display/sdl/sdl_x11_selection.h): windows and
// their properties, and a record of what the rules sent (notifications, conversions, watched windows).
// A request on a window that is not there changes nothing, as on a server where the requestor went away.
// Compound text never decodes here: it is Xlib's to decode on the desktop, and the rules move on to the
// next target when it does not.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/display/sdl/sdl_x11_selection.h"

namespace selectiontest {

using display::sdlx11::TPropertyValue;
using display::sdlx11::TSelectionRequest;
using display::sdlx11::TXid;

class TMemoryWire : public display::sdlx11::TSelectionWire {
public:
    struct TNotice {
        TSelectionRequest Request;
        TXid Property;
    };
    struct TConversion {
        TXid Selection, Target, Property;
    };

    std::set<TXid> Windows;
    std::map<std::pair<TXid, TXid>, TPropertyValue> Properties;   // (window, property)
    std::vector<TNotice> Notices;
    std::vector<TConversion> Conversions;
    std::set<TXid> Watched;
    size_t LargestBytes = 0;   // bytes of the largest write of 8-bit items

    bool ReadProperty(TXid window, TXid property, bool remove, size_t most, TPropertyValue& value,
                      bool& more) override;
    void WriteBytes(TXid window, TXid property, TXid type, const std::string& bytes) override;
    void WriteItems(TXid window, TXid property, TXid type, const std::vector<TXid>& items) override;
    void Notify(const TSelectionRequest& request, TXid property) override {
        Notices.push_back({request, property});
    }
    void WatchProperties(TXid window, bool on) override;
    void Convert(TXid selection, TXid target, TXid property) override {
        Conversions.push_back({selection, target, property});
    }
    bool DecodeCompoundText(const std::string&, std::string&) override { return false; }

    const TPropertyValue* Property(TXid window, TXid property) const;
    void Put(TXid window, TXid property, TPropertyValue value) {
        Properties[{window, property}] = std::move(value);
    }
};

// Atoms of the rules, numbered as a server might (all distinct, none 0).
display::sdlx11::TSelectionAtoms TestAtoms();

}   // namespace selectiontest
