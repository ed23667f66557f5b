// SPDX-License-Identifier: MIT
// Standard input, output and error that the program was started without (`kivrel 2>&-`): each is
// opened on /dev/null before anything else opens a file or a connection. Otherwise the first file or
// connection opened takes its number, and a message meant for stderr is written into it (the display's
// connection, which then stops for good).
#pragma once

// Bit n set: descriptor n (0, 1, 2) was closed at start and is /dev/null now.
unsigned OpenClosedStandardStreams();

constexpr unsigned STANDARD_OUTPUT_CLOSED = 1u << 1;
