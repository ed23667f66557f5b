// SPDX-License-Identifier: MIT
// The executable's entry: answers --help and --version without a display, opens the desktop display (or
// says why it cannot and stops), makes the program's module with its resources, and runs WinMain. The only
// file of the program that knows SDL exists; the command line is passed on as one string and ignored there.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/command_line.h"

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/user/resources.h"

namespace {

// Prints an answer on stdout; a failed write (a full disk, a closed pipe) is an error, not a success.
int Answer(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written || std::ferror(stdout)) {
        std::fprintf(stderr, "kivrel: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int Run(int argc, char** argv) {
    switch (CommandLineAction(argc, argv)) {
    case TCommandLineAction::Help: return Answer(UsageText());
    case TCommandLineAction::Version: return Answer(VersionText());
    case TCommandLineAction::Run: break;
    }
    std::string error;
    std::unique_ptr<display::IDisplay> desktop = display::OpenSdlDisplay(error);
    if (!desktop) {
        std::fprintf(stderr, "%s\n", display::NoDisplayMessage("kivrel", error).c_str());
        return 1;
    }
    display::SetDisplay(desktop.get());

    const HINSTANCE instance = user::CreateModule("KIVREL");
    RegisterProgramResources(instance);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const int status = WinMain(instance, HINSTANCE(), commandLine.data(), SW_SHOWNORMAL);

    user::DestroyModule(instance);
    display::SetDisplay(nullptr);
    return status;
}

}   // namespace

// Memory that cannot be had where the program has no way round it (while it starts, or for a new
// window's pixels) ends it with a message, not an abort; a window that cannot grow keeps its size.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kivrel: out of memory\n");
        return 1;
    }
}
