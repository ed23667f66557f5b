// SPDX-License-Identifier: MIT
// The desktop display's clipboard and its guard against other X clients. On X11 the clipboard is the
// program's own X code (sdl_x11_clipboard.h), never SDL's: SDL answers selection requests in ways another
// client can end the program with, and reads by waiting, busy, for up to a second. Elsewhere (Wayland) the
// clipboard is SDL's, and a read's answer is queued at once. The answers, and the news of a window another
// client destroyed, reach the event loop as SDL events of the program's own type.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdint>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_x11.h"
#include "platform/display/sdl/sdl_x11_clipboard.h"
#include "platform/display/sdl/sdl_x11_errors.h"
#include "platform/display/sdl/sdl_x11_window_guard.h"

namespace display {

namespace {

enum : Sint32 { OWN_CLIPBOARD_ANSWER = 1, OWN_WINDOW_GONE = 2 };

Uint32 ownEventType = 0;   // registered with SDL once it runs

void PushOwnEvent(Sint32 code, unsigned long window) {
    if (!ownEventType) return;
    SDL_Event e{};
    e.type = ownEventType;
    e.user.code = code;
    e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    SDL_PushEvent(&e);   // safe from any thread; wakes a waiting SDL_WaitEvent
}

void ClipboardAnswered() { PushOwnEvent(OWN_CLIPBOARD_ANSWER, 0); }
void WindowGone(unsigned long window) { PushOwnEvent(OWN_WINDOW_GONE, window); }

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}   // namespace

// Also turns SDL's drag and drop off before any window is made, so no window offers to take drops.
void TSdlDisplay::StartOwnEvents() {
    for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(type, SDL_DISABLE);
    if (!ownEventType) {
        const Uint32 type = SDL_RegisterEvents(1);
        ownEventType = type == static_cast<Uint32>(-1) ? 0 : type;
    }
    sdlx11::SetClipboardWake(ClipboardAnswered);
    sdlx11::SetWindowGone(WindowGone);
}

void TSdlDisplay::StopOwnEvents() {
    if (!published.empty() && OnX11()) sdlx11::HandClipboardToManager(MANAGER_WAIT_MS);
    sdlx11::StopClipboard();   // no answer is pushed after this
    sdlx11::SetClipboardWake(nullptr);
    sdlx11::SetWindowGone(nullptr);
    sdlx11::UnguardAll();
}

void TSdlDisplay::GuardWindow(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return;
    sdlx11::OwnWindow(info.info.x11.window);
    sdlx11::GuardWindow(info.info.x11.display, info.info.x11.window, width, height);
}

void TSdlDisplay::UnguardWindow(SDL_Window* window) {
    if (SDL_SysWMinfo info; X11Info(window, info)) sdlx11::UnguardWindow(info.info.x11.window);
}

bool TSdlDisplay::IsGone(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11Info(window, info) && sdlx11::WindowGone(info.info.x11.window);
}

void TSdlDisplay::PublishClipboardText(const std::string& utf8) {
    published = sdlconvert::DesktopClipboardText(utf8);
    if (OnX11() && sdlx11::PublishClipboard(published)) return;
    sdlx11::SetSdlServesSelections(true);
    SDL_SetClipboardText(published.c_str());
}

bool TSdlDisplay::RequestClipboardText(TSelection which) {
    if (OnX11()) return sdlx11::RequestSelectionText(which);
    // SDL's own reads (Wayland): the answer is had at once and delivered from the queue.
    char* text = which == TSelection::Primary ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
    TEvent answer;
    answer.Kind = TEventKind::ClipboardText;
    answer.Selection = which;
    answer.Text = text ? text : "";
    answer.Answer = answer.Text.empty() ? TDesktopText::NoText : TDesktopText::Text;
    SDL_free(text);
    pending.push_back(std::move(answer));
    return true;
}

// Answers go to the queue in the order they came. A destroyed main window ends the program as the
// desktop's session end does (a modal dialog over it ends too); a destroyed dialog is closed by the
// program as by its close box.
bool TSdlDisplay::TranslateOwnEvent(const SDL_Event& e, TEvent&) {
    if (e.user.code == OWN_CLIPBOARD_ANSWER) {
        TEvent answer;
        while (sdlx11::TakeClipboardAnswer(answer)) pending.push_back(std::move(answer));
        return false;
    }
    const auto gone = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(e.user.data1));
    for (auto& [id, w] : windows) {
        SDL_SysWMinfo info;
        if (!X11Info(w.Window, info) || info.info.x11.window != gone) continue;
        TEvent close;
        close.Kind = w.Desc.Owner ? TEventKind::CloseRequest : TEventKind::Quit;
        close.Surface = id;
        pending.push_back(close);
        break;
    }
    return false;
}

bool TSdlDisplay::IsOwnEvent(const SDL_Event& e) { return ownEventType && e.type == ownEventType; }

}   // namespace display
