// SPDX-License-Identifier: MIT
// The program's own images and the about box's template, as the platform's records. resources.cpp
// registers them into the module by name; the icon build tool draws the application icon from here.
#pragma once

#include "app/resources/picture_text.h"
#include "platform/controls/dialogs.h"
#include "platform/user/resources.h"

// Cursors "CUR0" to "CUR6": one per drawing tool (0 to 5), then the erase cursor (6).
constexpr int PROGRAM_CURSOR_COUNT = 7;
user::TCursorImage ProgramCursorImage(int number);   // number 0 to 6; anything else throws std::out_of_range

// A cursor as the source holds it: its text picture and hot spot.
struct TCursorPicture {
    int HotX, HotY;
    TPictureRows Rows;
};
const TCursorPicture& ProgramCursorPicture(int number);   // as ProgramCursorImage, before decoding

user::TIconImage ApplicationIconImage();        // "ICON_1"
user::TIconImage SmallApplicationIconImage();   // ICON_1 drawn at 16 x 16, for the desktop only
user::TIconImage PublisherLogoImage();          // "ICON_2"

TDialogTemplate AboutDialogTemplate();   // "ABOUTDIALOG"
