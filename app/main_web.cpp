// SPDX-License-Identifier: MIT
// The page's entry: the web display in place of the desktop's, then the program's module with its
// resources and WinMain, as app/main.cpp does on the desktop. Built with emscripten only; WinMain's
// waits for input suspend the program until the browser has an event for it.
#include <cstdio>
#include <new>

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "platform/display/web/web_display.h"
#include "platform/user/resources.h"

namespace {

int Run() {
    const HINSTANCE instance = user::CreateModule("KIVREL");
    RegisterProgramResources(instance);
    char commandLine[] = "";
    const int status = WinMain(instance, HINSTANCE(), commandLine, SW_SHOWNORMAL);
    user::DestroyModule(instance);
    return status;
}

}   // namespace

int main() {
    display::TWebDisplay page;
    display::SetDisplay(&page);
    int status = 1;
    try {   // as on the desktop: memory that cannot be had where the program has no way round it ends it
        status = Run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kivrel: out of memory\n");
    }
    display::SetDisplay(nullptr);
    page.Ended(status);
    return status;
}
