// SPDX-License-Identifier: MIT
// The dialog manager: templates held as data, modal and modeless dialogs, the dialog keyboard, and the
// calls a dialog procedure uses. Dialog units count in the template's font ("FixedSys" 9 maps to the
// 16-dot system font): x units are a quarter of the average character width, y units an eighth of its height.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

struct TDialogItemTemplate {
    std::string ClassName;   // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", or a registered class
    std::string Text;        // code page 932; for SS_ICON the icon's resource name
    int Id = -1;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Cx = 0, Cy = 0;   // dialog units
};

struct TDialogTemplate {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Cx = 0, Cy = 0;   // dialog units
    std::string Caption;                // code page 932
    std::string FontName;               // with DS_SETFONT
    int FontPointSize = 0;
    std::string MenuName;
    std::string ClassName;   // empty: the system's dialog class
    std::vector<TDialogItemTemplate> Items;
};

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
void EndDialog(HWND dialog, int result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
