// SPDX-License-Identifier: MIT
// The calls between the web display and the page's script (page/kivrel_page.js), one line each; defined
// with EM_JS in web_page_calls.cpp. Sizes and positions are in surface pixels unless named device pixels.
#pragma once

#include <emscripten/em_macros.h>

#include <cstdint>

namespace display::webpage {

// The fields of a queued event as the page writes them (int32 each), in this order.
enum TEventField {
    EF_KIND,
    EF_SURFACE,
    EF_X,
    EF_Y,
    EF_SCREEN_X,
    EF_SCREEN_Y,
    EF_BUTTON,
    EF_KEY,
    EF_REPEAT,
    EF_ALT,
    EF_SHIFT,
    EF_CONTROL,
    EF_CURSOR,
    EF_WIDTH,
    EF_HEIGHT,
    EF_TEXT_BYTES,
    EF_COUNT
};

}   // namespace display::webpage

extern "C" {
void kivrel_page_constants(const char* text);   // webpage::PageConstantsText(), before any other call
int kivrel_page_scale();
void kivrel_page_screen_size(int* width, int* height);
void kivrel_page_create(int id, int x, int y, int width, int height, int dialog, int owner);
void kivrel_page_destroy(int id);
void kivrel_page_show(int id, int visible);
void kivrel_page_move(int id, int x, int y, int width, int height);
// The title as text, and drawn (width x height device pixels, RGBA; null when it cannot be drawn).
void kivrel_page_title(int id, const char* titleUtf8, const uint32_t* rgba, int width, int height);
void kivrel_page_raise(int id);
// The device pixels left..right x top..bottom of the window's canvas changed; canvas holds all of its
// width * height device pixels, 4 bytes each (R, G, B, A), and stays valid until the next call for it.
void kivrel_page_present(int id, int left, int top, int right, int bottom, const uint32_t* canvas, int width,
                         int height);
void kivrel_page_cursor(const uint32_t* rgba, int width, int height, int hotX, int hotY);   // null: arrow
void kivrel_page_capture(int id);
void kivrel_page_text_input(int id, int on, int left, int top, int right, int bottom);
void kivrel_page_clipboard(const char* utf8);
void kivrel_page_beep();
void kivrel_page_ended(int status);
// Writes the next queued event's fields (EF_COUNT of them) and answers 1, or answers 0 when none is queued.
int kivrel_page_take_event(int32_t* fields);
void kivrel_page_take_text(char* buffer, int size);   // the taken event's text, NUL-terminated
// The pace of the browser's own key repeats as the page last saw them (0 when it has seen none).
void kivrel_page_key_repeat(int* delayMs, int* intervalMs);
// Suspends the program until the page queues an event, or timeoutMs have passed (never, when negative)
// (Asyncify); imported under EM_ASYNC_JS's name.
void kivrel_page_wait(int timeoutMs) EM_IMPORT(__asyncjs__kivrel_page_wait);
}
