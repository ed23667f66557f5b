// SPDX-License-Identifier: MIT
// The panel's Japanese texts as code page 932 bytes: the command and tool button labels and the preset
// characters of the character box. Each literal has the character it stands for beside it.
#pragma once

#include "panel/panel_ids.h"

inline constexpr const char LABEL_QUIT[] = "\x8F\x49";    // 終
inline constexpr const char LABEL_CLEAR[] = "\x8F\xC1";   // 消
inline constexpr const char LABEL_ABOUT[] = "\x82\x89";   // ｉ (full-width small i)

// Tool button labels, indexed by tool number.
inline constexpr const char* const TOOL_LABELS[TOOL_COUNT] = {
    "\x81\x45",   // ・ pen
    "\x81\x5E",   // ／ line
    "\x81\xA0",   // □ frame
    "\x81\xA1",   // ■ block
    "\x81\x9B",   // ○ ellipse
    "\x8E\xCA",   // 写 copy
};

// The character box's list at start, in list order.
constexpr int PRESET_COUNT = 12;
inline constexpr const char* const PresetChars[PRESET_COUNT] = {
    "\x81\x9C",   // ●
    "\x84\xAA",   // ━
    "\x84\xAB",   // ┃
    "\x84\xAC",   // ┏
    "\x84\xAD",   // ┓
    "\x84\xAE",   // ┛
    "\x84\xAF",   // ┗
    "\x84\xB0",   // ┣
    "\x84\xB1",   // ┳
    "\x84\xB2",   // ┫
    "\x84\xB3",   // ┻
    "\x84\xB4",   // ╋
};
