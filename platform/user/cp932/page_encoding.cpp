// The window layer's conversions at the display boundary, for the page: through the generated tables,
// since the page's C library has no CP932 converter. Takes the place of encoding.cpp there.
#include "platform/user/cp932/cp932_table.h"
#include "platform/user/window_state.h"

namespace user {

std::string ToUtf8(const std::string& cp932) { return cp932::ToUtf8(cp932); }

bool ToCp932(const std::string& utf8, std::string& cp932) { return cp932::FromUtf8(utf8, cp932); }

}  // namespace user
