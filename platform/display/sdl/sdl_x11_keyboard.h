// SPDX-License-Identifier: MIT
// The X server's keyboard as the window layer needs it: whether keys repeat at all (the core keyboard
// control, `xset r on|off`) and the delay and interval (the keyboard extension's, `xset r rate`); and
// the modifiers held now, which SDL knows only while one of its windows has the keyboard.
#pragma once

namespace display::sdlx11 {

// Asked on SDL's own connection (it has the keyboard extension; ours opens without it). False when
// libX11 lacks the calls or the server does not answer.
bool KeyRepeatOf(void* sdlDisplay, bool& on, int& delayMs, int& intervalMs);

// Shift, Control and Alt (Mod1) as the server has them now, on our own connection; false if unknown.
bool HeldModifiers(bool& shift, bool& control, bool& alt);

}   // namespace display::sdlx11
