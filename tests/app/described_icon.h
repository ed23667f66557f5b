// SPDX-License-Identifier: MIT
// The application icon as its description draws it, at any cell size: five square character cells of
// cell x cell pixels sharing their one-pixel yellow frame lines (so cell - 1 apart), three across and two
// under the middle one, a black ┳ cut into each (a bar (cell - 2) / 3 pixels thick under the top line, a
// stem as thick down the middle to the row above the bottom line), and a one-pixel black outline around
// the figure, whose top left corner is at (origin, origin). One colour (0x00RRGGBB) or -1 per pixel.
#pragma once

#include <set>
#include <utility>
#include <vector>

inline std::vector<long long> DescribedApplicationIcon(int size, int cell, int origin) {
    constexpr long long BLACK = 0x000000, YELLOW = 0xFFFF00, CLEAR = -1;
    const int pitch = cell - 1, stroke = (cell - 2) / 3, stemLeft = (cell - stroke) / 2;
    const std::pair<int, int> places[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}};
    std::vector<long long> pixels(static_cast<size_t>(size) * size, CLEAR);
    auto at = [&](int x, int y) -> long long& { return pixels[static_cast<size_t>(y) * size + x]; };
    std::set<std::pair<int, int>> inside;
    for (auto [column, row] : places) {
        const int left = origin + 1 + column * pitch, top = origin + 1 + row * pitch;
        for (int y = top; y < top + cell; ++y)
            for (int x = left; x < left + cell; ++x) inside.insert({x, y});
    }
    for (auto [x, y] : inside) at(x, y) = YELLOW;
    for (auto [column, row] : places) {
        const int left = origin + 1 + column * pitch, top = origin + 1 + row * pitch;
        for (int y = top + 1; y <= top + stroke; ++y)   // the bar under the top line
            for (int x = left + 1; x <= left + cell - 2; ++x) at(x, y) = BLACK;
        for (int y = top + 1 + stroke; y <= top + cell - 2; ++y)   // the stem down the middle
            for (int x = left + stemLeft; x < left + stemLeft + stroke; ++x) at(x, y) = BLACK;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) touches = touches || inside.count({x + dx, y + dy});
            if (touches && !inside.count({x, y})) at(x, y) = BLACK;
        }
    return pixels;
}
