// SPDX-License-Identifier: MIT
// The web display's input: events the page's script queued (pointer, keys, text, composition, focus,
// close) taken one at a time, and the wait for the next one, which suspends the program until the page
// queues an event (or a held key's next repeat is due), so an idle page runs nothing.
#include <emscripten.h>

#include <algorithm>

#include "platform/display/web/web_display.h"
#include "platform/display/web/web_page_calls.h"

namespace display {

using namespace webpage;

// An event for a surface gone meanwhile still reaches the window layer when it outlives its surface
// (display.h); the rest are dropped.
bool TWebDisplay::TakeEvent(TEvent& e) {
    while (TakeOneEvent(e)) {
        if (!e.Surface || Find(e.Surface)) return true;
        if (OutlivesSurface(e.Kind)) {
            DetachFromSurface(e);
            return true;
        }
    }
    return false;
}

bool TWebDisplay::TakeOneEvent(TEvent& e) {
    int32_t f[EF_COUNT] = {};
    if (!kivrel_page_take_event(f)) return false;
    e = TEvent();
    e.Kind = static_cast<TEventKind>(f[EF_KIND]);
    e.Surface = static_cast<TSurfaceId>(f[EF_SURFACE]);
    e.X = f[EF_X];
    e.Y = f[EF_Y];
    e.ScreenX = f[EF_SCREEN_X];
    e.ScreenY = f[EF_SCREEN_Y];
    e.Button = static_cast<TMouseButton>(f[EF_BUTTON]);
    e.Key = f[EF_KEY];
    e.Repeat = f[EF_REPEAT] != 0;
    e.Alt = f[EF_ALT] != 0;
    e.Shift = f[EF_SHIFT] != 0;
    e.Control = f[EF_CONTROL] != 0;
    e.Cursor = f[EF_CURSOR];
    e.Width = f[EF_WIDTH];
    e.Height = f[EF_HEIGHT];
    if (e.Kind == TEventKind::Exposed) scale = std::clamp(kivrel_page_scale(), 1, 8);   // the ratio changed
    if (f[EF_TEXT_BYTES] > 0) {
        text.resize(static_cast<size_t>(f[EF_TEXT_BYTES]) + 1);
        kivrel_page_take_text(text.data(), static_cast<int>(text.size()));
        e.Text.assign(text.data(), static_cast<size_t>(f[EF_TEXT_BYTES]));
    }
    return true;
}

// The page always has more to come: a wait ends with an event, never with none.
TNext TWebDisplay::NextEvent(TEvent& event, bool wait) {
    for (;;) {
        if (TakeEvent(event)) return TNext::Event;
        if (!wait) return TNext::NoneYet;
        kivrel_page_wait(-1);
    }
}

uint64_t TWebDisplay::NowMs() { return static_cast<uint64_t>(emscripten_get_now()); }

TNext TWebDisplay::NextEventBefore(TEvent& event, uint64_t untilMs) {
    for (;;) {
        if (TakeEvent(event)) return TNext::Event;
        const uint64_t now = NowMs();
        if (now >= untilMs) return TNext::NoneYet;
        kivrel_page_wait(static_cast<int>(std::min<uint64_t>(untilMs - now, 1u << 30)));
    }
}

// What the browser's own repeats showed of the desktop's pace, else the original platform's usual one.
TKeyRepeat TWebDisplay::KeyRepeat() {
    int delay = 0, interval = 0;
    kivrel_page_key_repeat(&delay, &interval);
    if (delay > 0 && interval > 0) return TKeyRepeat{true, delay, interval};
    return TKeyRepeat{true, 500, 33};
}

}   // namespace display
