// The framework's state, and the reset of the whole platform for tests.
#include "platform/framework/internal.h"
#include "platform/user/testing.h"

namespace framework {

TFrameworkState& State() {
    static TFrameworkState state;
    return state;
}

void ResetForTest() {
    user::ResetForTest();
    State() = TFrameworkState{};
}

}  // namespace framework
