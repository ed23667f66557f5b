// SPDX-License-Identifier: MIT
// Switching the desktop's input method on for the input context that has the focus, as a program asks
// (the original platform's IME_SETOPEN), in the way the input method SDL talks to offers:
//  - IBus: its engine's own mode property, InputMode.Hiragana (mozc's and anthy's name), activated on
//    the engine serving the focused context (IBus refuses such calls on a context from anyone but the
//    program that made it, and SDL made ours, so the call goes to the engine).
//  - Fcitx 5: its controller's Activate, which acts on the most recently focused input context, once
//    the controller reports this program's context as the focused one.
// SDL chooses Fcitx when SDL_IM_MODULE is "fcitx", or, SDL_IM_MODULE unset, when XMODIFIERS names it;
// else IBus. So does this.
#pragma once

namespace display::sdlime {

enum class TSwitch {
    Done,        // asked
    NotYet,      // the input method is there but has no engine serving a context yet: ask again soon
    Impossible   // no input method to ask (none runs, or no libdbus)
};
// Waits as long as the input method takes to answer (seconds, while one starts): made off the event loop.
TSwitch SwitchInputMethodOn();

}   // namespace display::sdlime
