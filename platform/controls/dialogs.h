// SPDX-License-Identifier: MIT
// The dialog manager: dialogs made from templates held as data (dialog_template.h), modal and modeless,
// the dialog keyboard, the calls a dialog procedure uses, and the message box. Dialog units count in the template's
// font ("FixedSys" 9 maps to the 16-dot system font): x units are a quarter of the average character width, y units
// an eighth of its height.
#pragma once

#include "platform/controls/controls.h"
#include "platform/user/dialog_template.h"

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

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
// A modal box of text with an icon and the buttons type names (MB_* and the results ID* in user.h).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
