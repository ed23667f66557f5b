// SPDX-License-Identifier: MIT
// The about box's dialog template "ABOUTDIALOG": a captioned modal frame without system menu, laid out in
// dialog units of the FixedSys 9 font, with the two icons, three centred lines of text and a plain OK
// button. Japanese text is code page 932 bytes, the readable text beside it.
#include "app/resources/pictures.h"

namespace {

constexpr DWORD ICON_STYLE = WS_CHILD | WS_VISIBLE | SS_ICON;
constexpr DWORD TEXT_STYLE = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;

const char CAPTION[] = "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x8f\xee\x95\xf1";   // バージョン情報
const char PRODUCT_LINES[] =
    "\x83\x4c\x83\x75\x83\x8c\x83\x8b"   // キブレル
    "\n"
    "Version 1.02";
const char AUTHOR_LINE[] = "\x8d\xec\x81\x45\x83\x4c\x83\x75\x83\x8c\x83\x8b\x8d\x48\x96\x5b";   // 作・キブレル工房
const char PUBLISHER_LINE[] =
    "\x94\xad\x8d\x73\x81\x45\x83\x4c\x83\x75\x83\x8c\x83\x8b\x8f\x6f\x94\xc5";   // 発行・キブレル出版

}   // namespace

TDialogTemplate AboutDialogTemplate() {
    TDialogTemplate t;
    t.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.X = 99, t.Y = 49, t.Cx = 149, t.Cy = 72;
    t.Caption = CAPTION;
    t.FontName = "FixedSys";
    t.FontPointSize = 9;
    //          class     text            id    style         ex   x   y  cx  cy
    t.Items = {{"STATIC", "ICON_1", -1, ICON_STYLE, 0, 12, 8, 16, 17},
               {"STATIC", "ICON_2", -1, ICON_STYLE, 0, 120, 8, 16, 14},
               {"STATIC", PRODUCT_LINES, -1, TEXT_STYLE, 0, 42, 4, 64, 16},
               {"STATIC", AUTHOR_LINE, -1, TEXT_STYLE, 0, 28, 28, 92, 8},
               {"STATIC", PUBLISHER_LINE, -1, TEXT_STYLE, 0, 30, 40, 88, 8},
               {"BUTTON", "&OK", IDOK, BUTTON_STYLE, 0, 51, 56, 48, 14}};
    return t;
}
