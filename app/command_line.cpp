// SPDX-License-Identifier: MIT
// --help and --version (see command_line.h). The version comes from the build (the project's version).
#include "app/command_line.h"

#include <cstring>

#ifndef KIVREL_VERSION
#error "the build defines KIVREL_VERSION, the project's version"
#endif

TCommandLineAction CommandLineAction(int argc, const char* const* argv) {
    // Entry 0 is skipped because it holds the program's name by convention, and the null test
    // stops the scan before strcmp could be handed a null pointer.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* a = argv[i];
        // Leaving the loop here ends in Run, so "-- --help" starts the program while "--help --"
        // prints the help.
        if (std::strcmp(a, "--") == 0) break;
        // Whole strings are compared, so a joined form such as "-hV" matches nothing and is passed
        // over.
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return TCommandLineAction::Help;
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) return TCommandLineAction::Version;
    }
    return TCommandLineAction::Run;
}

std::string UsageText() {
    // The text carries its own final newline because Answer in app/main.cpp writes it with fputs,
    // which adds none.
    return "Usage: kivrel [--help] [--version]\n"
           "Draw text pictures: full-width Japanese characters on a grid of 40 columns by 25 rows,\n"
           "drawn with the mouse. Nothing is saved; the copy tool puts the text of a rectangle of\n"
           "cells on the clipboard.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "Any other argument is ignored.\n"
           "\n"
           "Environment:\n"
           "  KIVREL_SCALE   draw at this whole scale, 1 to 8 (else GDK_SCALE, else Xft.dpi / 96);\n"
           "                 never larger than the screen's work area holds\n"
           "  DISPLAY, WAYLAND_DISPLAY\n"
           "                 the display to open; without a desktop try: xvfb-run -a kivrel\n";
}

// The first operand has to be a std::string, since two plain C strings cannot be joined with +.
std::string VersionText() { return std::string("kivrel ") + ProgramVersion() + "\n"; }

const char* ProgramVersion() { return KIVREL_VERSION; }
