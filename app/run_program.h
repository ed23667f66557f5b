// Running the program on the display in use: its module with the resources, WinMain, and the module let
// go afterwards. The entries that open a display of their own (the page's, the desktop tests') call it.
#pragma once

#include <string>

int RunProgram(const std::string& commandLine);   // WinMain's status
