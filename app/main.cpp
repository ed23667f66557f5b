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
#include "app/standard_streams.h"

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/user/encoding.h"
#include "platform/user/resources.h"

namespace {

// Prints an answer on stdout; a failed write (a full disk, a closed pipe, no stdout at all) is an error,
// not a success.
int Answer(const std::string& text, unsigned closedStreams) {
    if (closedStreams & STANDARD_OUTPUT_CLOSED) {
        std::fprintf(stderr, "kivrel: cannot write to standard output: %s\n", std::strerror(EBADF));
        return 1;
    }
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written || std::ferror(stdout)) {
        std::fprintf(stderr, "kivrel: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int Run(int argc, char** argv, unsigned closedStreams) {
    switch (CommandLineAction(argc, argv)) {
    case TCommandLineAction::Help: return Answer(UsageText(), closedStreams);
    case TCommandLineAction::Version: return Answer(VersionText(), closedStreams);
    case TCommandLineAction::Run: break;
    }
    user::OpenConverters();   // before the display's connections take the file descriptors there are
    std::string error;
    bool unusable = false;
    std::unique_ptr<display::IDisplay> desktop = display::OpenSdlDisplay(error, &unusable);
    if (!desktop) {
        std::fprintf(stderr, "%s\n", display::NoDisplayMessage("kivrel", error, unusable).c_str());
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
    const unsigned closedStreams = OpenClosedStandardStreams();   // before anything opens a file
    try {
        return Run(argc, argv, closedStreams);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kivrel: out of memory\n");
        return 1;
    }
}
