// SPDX-License-Identifier: MIT
// The numbers the page's script writes into queued events, handed over as text at start (the event
// kinds, the mouse buttons and the fields of a queued event), so the script holds no copy of them.
#include "platform/display/web/web_page_constants.h"

#include <string>

#include "platform/display/display.h"
#include "platform/display/web/web_page_calls.h"

namespace display::webpage {

namespace {

struct TNamed {
    const char* Name;
    int Value;
};

#define KIVREL_KIND(name) \
    { "EV." #name, static_cast<int>(TEventKind::name) }
#define KIVREL_BUTTON(name) \
    { "BUTTON." #name, static_cast<int>(TMouseButton::name) }
#define KIVREL_FIELD(name) \
    { "EF." #name, EF_##name }
const TNamed CONSTANTS[] = {
    KIVREL_KIND(MouseMove),
    KIVREL_KIND(ButtonDown),
    KIVREL_KIND(ButtonUp),
    KIVREL_KIND(KeyDown),
    KIVREL_KIND(KeyUp),
    KIVREL_KIND(TextCommit),
    KIVREL_KIND(TextComposition),
    KIVREL_KIND(CloseRequest),
    KIVREL_KIND(FocusGained),
    KIVREL_KIND(FocusLost),
    KIVREL_KIND(Resized),
    KIVREL_KIND(Moved),
    KIVREL_KIND(Exposed),
    KIVREL_KIND(Quit),
    KIVREL_BUTTON(Left),
    KIVREL_BUTTON(Right),
    KIVREL_BUTTON(Middle),
    KIVREL_FIELD(KIND),
    KIVREL_FIELD(SURFACE),
    KIVREL_FIELD(X),
    KIVREL_FIELD(Y),
    KIVREL_FIELD(SCREEN_X),
    KIVREL_FIELD(SCREEN_Y),
    KIVREL_FIELD(BUTTON),
    KIVREL_FIELD(KEY),
    KIVREL_FIELD(REPEAT),
    KIVREL_FIELD(ALT),
    KIVREL_FIELD(SHIFT),
    KIVREL_FIELD(CONTROL),
    KIVREL_FIELD(CURSOR),
    KIVREL_FIELD(WIDTH),
    KIVREL_FIELD(HEIGHT),
    KIVREL_FIELD(TEXT_BYTES),
    KIVREL_FIELD(COUNT),
};
#undef KIVREL_KIND
#undef KIVREL_BUTTON
#undef KIVREL_FIELD

}   // namespace

std::string PageConstantsText() {
    std::string text;
    for (const TNamed& c : CONSTANTS) (text += c.Name) += '=' + std::to_string(c.Value) + ' ';
    return text;
}

}   // namespace display::webpage
