// SPDX-License-Identifier: MIT
// The graphics layer's one state object, and its reset for tests.
#include "platform/gdi/graphics_state.h"

#include <memory>
#include <version>

#include "platform/gdi/test_hooks.h"

namespace gdi {

namespace detail {
// Its initial value is a constant: where the standard library's vector allows that (libstdc++), the
// compiler is held to it, so the tables need no code at start-up and no order of initialisation. The
// page's libc++ makes it at start instead; nothing draws before main there either.
#if defined(__cpp_lib_constexpr_vector)
constinit
#endif
    TGraphicsState state;
}   // namespace detail

void testhooks::ResetForTest() {
    // Made on the heap and copied in: the context table alone is 128 KiB, too much for a stack temporary.
    const auto fresh = std::make_unique<TGraphicsState>();
    State() = *fresh;
}

}   // namespace gdi
