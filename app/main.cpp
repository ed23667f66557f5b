// The executable's entry: opens the desktop display (or says why it cannot and stops), makes the
// program's module with its resources, and runs WinMain. The only file of the program that knows SDL
// exists; the command line is passed on as one string and ignored there.
#include <cstdio>
#include <new>
#include <string>

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/user/resources.h"

namespace {

int Run(int argc, char** argv)
{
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

}  // namespace

// Memory that cannot be had where the program has no way round it (while it starts, or for a new
// window's pixels) ends it with a message, not an abort; a window that cannot grow keeps its size.
int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kivrel: out of memory\n");
        return 1;
    }
}
