// SPDX-License-Identifier: MIT
// The application class: InitMainWindow makes the main window titled with the program's name.
#include "app/picture_app.h"

#include "app/texts.h"
#include "canvas/picture_window.h"

TPictureApp::~TPictureApp() = default;

void TPictureApp::InitMainWindow() {
    MainWindow =
        new TPictureWindow(nullptr, MAIN_TITLE);   // null if the allocation fails: the framework reports it
}
