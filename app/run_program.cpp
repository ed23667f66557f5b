// See run_program.h.
#include "app/run_program.h"

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "platform/user/resources.h"

// The resources are registered before WinMain starts, since the program loads them by name, and
// the module is destroyed only after WinMain has returned.
int RunProgram(const std::string& commandLine) {
    const HINSTANCE instance = user::CreateModule("KIVREL");
    RegisterProgramResources(instance);
    std::string line = commandLine;   // WinMain takes it writable
    const int status = WinMain(instance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
    user::DestroyModule(instance);
    return status;
}
