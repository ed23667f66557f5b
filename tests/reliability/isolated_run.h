// SPDX-License-Identifier: MIT
// Runs a piece of a test in a forked child, so a crash of the program under test is reported as a failure
// of that piece (with the last progress line the child wrote) and the test goes on with the next piece.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct TIsolatedRun {
    std::vector<std::string> Lines;   // what the child wrote to its progress stream, line by line
    bool Crashed = false;             // ended by a signal
    int Signal = 0;
    int ExitCode = 0;   // 1 when a check failed in the child (its messages are on stdout)
};

// body writes progress lines to the stream it is given; the child exits 1 if any check failed in it.
TIsolatedRun RunIsolated(const std::function<void(std::FILE* progress)>& body);
