// SPDX-License-Identifier: MIT
// A table of objects behind 16-bit handles: the low 10 bits index a slot, the high 6 bits count the
// slot's reuse, so a handle kept after its object went away (or made up) finds nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/types.h"

namespace user {

template <class T>
class THandleTable {
public:
    static constexpr int SLOTS = 1024;

    WORD Add(std::unique_ptr<T> item) {
        if (slots.empty()) slots.resize(SLOTS);
        for (int n = 0; n < SLOTS - 1; ++n) {
            next = next % (SLOTS - 1) + 1;   // 1 .. SLOTS-1, round robin so a freed slot rests a while
            Slot& s = slots[next];
            if (!s.Item) {
                s.Item = std::move(item);
                ++count;
                return static_cast<WORD>((s.Generation << 10) | next);
            }
        }
        return 0;   // full
    }
    T* Find(WORD handle) const {
        int index = handle & (SLOTS - 1);
        if (index == 0 || slots.empty()) return nullptr;
        const Slot& s = slots[index];
        return s.Item && s.Generation == (handle >> 10) ? s.Item.get() : nullptr;
    }
    std::unique_ptr<T> Remove(WORD handle) {
        if (!Find(handle)) return nullptr;
        Slot& s = slots[handle & (SLOTS - 1)];
        s.Generation = s.Generation % 63 + 1;
        --count;
        return std::move(s.Item);
    }
    int Count() const { return count; }
    // Handles of every live object, in slot order.
    std::vector<WORD> Handles() const {
        std::vector<WORD> out;
        for (size_t i = 1; i < slots.size(); ++i)
            if (slots[i].Item) out.push_back(static_cast<WORD>((slots[i].Generation << 10) | i));
        return out;
    }

private:
    struct Slot {
        std::unique_ptr<T> Item;
        WORD Generation = 1;   // 1 .. 63
    };
    std::vector<Slot> slots;
    int next = 0;
    int count = 0;
};

}   // namespace user
