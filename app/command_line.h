// SPDX-License-Identifier: MIT
// The arguments every command-line program answers: --help (-h) and --version (-V) print on stdout and end
// the program before any display is opened. Every other argument is ignored, as the program always did.
#pragma once

#include <string>

enum class TCommandLineAction { Run, Help, Version };

// The first of the four answered arguments decides; "--" ends the options (what follows is ignored too).
TCommandLineAction CommandLineAction(int argc, const char* const* argv);

std::string UsageText();     // for --help, ending in a newline
std::string VersionText();   // for --version: "kivrel <version>" and a newline

const char* ProgramVersion();   // the project's version, as the build names it
