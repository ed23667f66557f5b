// SPDX-License-Identifier: MIT
// The application object: the framework's application with one duty of its own, making the main window.
#pragma once

#include "platform/framework/owl.h"

class TPictureApp : public TApplication {
public:
    using TApplication::TApplication;
    ~TPictureApp() override;
    void InitMainWindow() override;   // a new TPictureWindow, or null when it cannot be had
};
