// SPDX-License-Identifier: MIT
// The application's own texts as code page 932 bytes, each with its readable form beside it.
#pragma once

inline constexpr const char APP_NAME[] = "Kivrel";
inline constexpr const char MAIN_TITLE[] = "\x83\x4C\x83\x75\x83\x8C\x83\x8B";   // キブレル
