// SPDX-License-Identifier: MIT
// The web display's calls into the page's script: each forwards to the page object that
// page/kivrel_page.js makes (Module.kivrelPage), turning pointers into strings and pixel views.
#include "platform/display/web/web_page_calls.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, kivrel_page_constants, (const char* text), { Module.kivrelPage.constants(UTF8ToString(text)); });
// The page's number goes back as it is; TakeOneEvent clamps it to 1..8, so an answer of 12 is used
// as 8.
EM_JS(int, kivrel_page_scale, (), { return Module.kivrelPage.scale(); });
// HEAP32 is indexed in 4-byte elements while a pointer counts bytes, hence the shift: address 4096
// is element 1024.
EM_JS(void, kivrel_page_screen_size, (int* width, int* height), {
    const size = Module.kivrelPage.screenSize();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
});
EM_JS(void, kivrel_page_create, (int id, int x, int y, int width, int height, int dialog, int owner), {
    Module.kivrelPage.create(id, x, y, width, height, dialog != 0, owner);
});
EM_JS(void, kivrel_page_destroy, (int id), { Module.kivrelPage.destroy(id); });
EM_JS(void, kivrel_page_show, (int id, int visible), { Module.kivrelPage.show(id, visible != 0); });
EM_JS(void, kivrel_page_move, (int id, int x, int y, int width, int height), {
    Module.kivrelPage.move(id, x, y, width, height);
});
// A null rgba arrives as 0 and is passed on as null. Otherwise the array is a view of the
// program's memory, not a copy: later writes show through it, and memory growth detaches it.
EM_JS(void, kivrel_page_title, (int id, const char* title, const uint32_t* rgba, int width, int height), {
    Module.kivrelPage.title(id, UTF8ToString(title),
                            rgba ? new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4) : null, width, height);
});
EM_JS(void, kivrel_page_raise, (int id), { Module.kivrelPage.raise(id); });
// The function keeps the address and size of the whole canvas, not of the changed box, and reads
// the pixels as they are when it is called.
EM_JS(void, kivrel_page_present,
      (int id, int left, int top, int right, int bottom, const uint32_t* canvas, int width, int height), {
    // The view is made when the page puts the pixels: the memory may have grown (a new buffer) by then.
    Module.kivrelPage.present(id, left, top, right, bottom,
                              function() { return new Uint8ClampedArray(HEAPU8.buffer, canvas, width * height * 4); },
                              width, height);
});
EM_JS(void, kivrel_page_cursor, (const uint32_t* rgba, int width, int height, int hotX, int hotY), {
    Module.kivrelPage.cursor(rgba ? new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4) : null,
                             width, height, hotX, hotY);
});
EM_JS(void, kivrel_page_capture, (int id), { Module.kivrelPage.capture(id); });
EM_JS(void, kivrel_page_text_input, (int id, int on, int left, int top, int right, int bottom), {
    Module.kivrelPage.textInput(id, on != 0, left, top, right, bottom);
});
// The string is a copy, so the page doesn't depend on the caller's buffer afterwards.
EM_JS(void, kivrel_page_clipboard, (const char* utf8), { Module.kivrelPage.clipboard(UTF8ToString(utf8)); });
EM_JS(void, kivrel_page_beep, (), { Module.kivrelPage.beep(); });
EM_JS(void, kivrel_page_ended, (int status), { Module.kivrelPage.ended(status); });
// The set copies all of e.fields, so the caller's array must have room for it. With nothing queued
// the array stays untouched.
EM_JS(int, kivrel_page_take_event, (int32_t* fields), {
    const e = Module.kivrelPage.takeEvent();
    if (!e) return 0;
    HEAP32.set(e.fields, fields >> 2);
    return 1;
});
// size counts the NUL, and stringToUTF8 cuts what doesn't fit: 5 bytes of text need a size of 6,
// which is why TakeOneEvent adds one.
EM_JS(void, kivrel_page_take_text, (char* buffer, int size), {
    stringToUTF8(Module.kivrelPage.takenText(), buffer, size);
});
// Unless both numbers are positive, KeyRepeat falls back to 500 and 33.
EM_JS(void, kivrel_page_key_repeat, (int* delayMs, int* intervalMs), {
    const seen = Module.kivrelPage.keyRepeat();
    HEAP32[delayMs >> 2] = seen[0];
    HEAP32[intervalMs >> 2] = seen[1];
});
// What ended the wait isn't passed back, so NextEvent and NextEventBefore look at the queue again
// after it.
EM_ASYNC_JS(void, kivrel_page_wait, (int timeoutMs), { await Module.kivrelPage.nextEvent(timeoutMs); });
// clang-format on
