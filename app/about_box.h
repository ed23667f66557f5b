// The about box: a framework dialog made from the template "ABOUTDIALOG"; it adds nothing of its own.
#pragma once

#include "platform/framework/owl.h"

class TAboutBox : public TDialog {
public:
    using TDialog::TDialog;
};
