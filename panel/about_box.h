// SPDX-License-Identifier: MIT
// The about box: a framework dialog made from the template "ABOUTDIALOG"; it adds nothing of its own.
// The tool panel opens it, as the box's owner; the program registers the template among its resources.
#pragma once

#include "platform/framework/owl.h"

class TAboutBox : public TDialog {
public:
    using TDialog::TDialog;
};
