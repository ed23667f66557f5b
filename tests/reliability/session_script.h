// SPDX-License-Identifier: MIT
// Scripted user events for a program session (fuzz/program/program_session.h): each event is the three
// bytes the session reads, so a scenario is written as readable calls joined into one string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/program/program_session.h"

namespace script {

inline std::string Event(int op, int a = 0, int b = 0) {
    return std::string{static_cast<char>(op), static_cast<char>(a), static_cast<char>(b)};
}
// The pointer a little below the centre of a canvas cell (cells off the grid up to 4 away).
inline std::string Cell(int col, int row) { return Event(0x80, col + 4, row + 4); }
// A mouse button goes down if it is up, up if it is down: Press and Release alternate.
inline std::string Press() { return Event(5); }
inline std::string Release() { return Event(7); }
inline std::string RightClick() { return Event(5 | 0x10) + Event(7 | 0x10); }
inline std::string Shift() { return Event(9); }   // down, then up the next time
inline std::string Tool(int tool) { return Event(12, 1 + tool); }
inline std::string Clear() { return Event(12, 7); }
inline std::string About() { return Event(13); }           // opens it, or closes it by the desktop
inline std::string AboutByKey() { return Event(13, 1); }   // opens it, or closes it with Return
inline std::string HoldClipboard() { return Event(14); }   // another window opens it, or lets it go
inline std::string Type(int piece) { return Event(11, 1 | (piece << 1), 11); }   // see the session's pieces
inline std::string Key(int index) { return Event(10, index); }   // see the session's keys: 8 Back, 11 End
inline std::string IntoTheBox() { return Event(4, 0, 0x36) + Press() + Release() + Key(11) + Key(8) + Key(8); }
inline std::string Wait() { return Event(3, 0, 0); }   // the pointer to the screen's corner
inline std::string Drag(int c0, int r0, int c1, int r1) {
    return Cell(c0, r0) + Press() + Cell((c0 + c1) / 2, (r0 + r1) / 2) + Cell(c1, r1) + Release();
}

inline std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += p;
    return s;
}

// Every kind of thing the program does: each tool, erase, pick, typing, the about box, the clipboard.
inline std::string EverythingOnce() {
    return Join({Drag(1, 1, 4, 2),
                 Tool(1),
                 Drag(2, 3, 12, 8),
                 Tool(2),
                 Drag(5, 5, 9, 9),
                 Tool(3),
                 Drag(20, 2, 24, 4),
                 Tool(4),
                 Drag(10, 10, 20, 16),
                 Shift(),
                 Tool(3),
                 Drag(21, 3, 22, 3),
                 Shift(),
                 Cell(1, 1),
                 RightClick(),
                 Tool(5),
                 Drag(0, 0, 6, 3),
                 IntoTheBox(),
                 Type(1),
                 Tool(0),
                 Drag(30, 20, 33, 22),
                 About(),
                 Wait(),
                 About(),
                 Clear(),
                 Drag(3, 3, 3, 3)});
}

inline TSessionResult Run(const std::string& events, const TSessionOptions& options = {}) {
    return RunProgramSession(reinterpret_cast<const uint8_t*>(events.data()), events.size(), options);
}

}   // namespace script
