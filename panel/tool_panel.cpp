// SPDX-License-Identifier: MIT
// The tool panel: the layout of its ten children, its face, and the four notification responses.
// The commands go to the main window synchronously, as panel commands; the about box runs modally from
// here.
#include "panel/tool_panel.h"

#include "panel/about_box.h"
#include "panel/brushes.h"
#include "panel/labels.h"
#include "panel/panel_ids.h"
#include "panel/tool_button.h"

const TResponseTable<TToolPanel> TToolPanel::Responses = {
    {ID_FIRST + ID_QUIT, &TToolPanel::HandleQuitMsg},
    {ID_FIRST + ID_CLEAR, &TToolPanel::HandleClearMsg},
    {ID_FIRST + ID_ABOUT, &TToolPanel::HandleAboutMsg},
    {ID_FIRST + ID_CHARBOX, &TToolPanel::HandleCharBoxMsg},
};

TToolPanel::TToolPanel(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, int16_t charWidth)
    : TControl(parent, id, title, x, y, w, h), CharWidth(charWidth) {}

void TToolPanel::SetupWindow() {
    ButtonWidth = static_cast<int16_t>(5 * CharWidth);
    PanelHeight = static_cast<int16_t>(2 * GetSystemMetrics(SM_CYMENU));
    const int16_t q = ButtonWidth;
    const int16_t h = PanelHeight;

    new TButton(this, ID_QUIT, LABEL_QUIT, 0, 0, q, h, FALSE);
    new TButton(this, ID_CLEAR, LABEL_CLEAR, q, 0, q, h, FALSE);
    new TButton(this, ID_ABOUT, LABEL_ABOUT, 2 * q, 0, q, h, FALSE);

    const int16_t boxWidth = CharBoxWidth(q);
    const int16_t boxY = static_cast<int16_t>(static_cast<int16_t>(h - GetSystemMetrics(SM_CYHSCROLL)) / 2);
    CharBox = new TComboBox(this, ID_CHARBOX, 4 * q, boxY, boxWidth, 3 * h, CBS_DROPDOWN, 3);
    if (CharBox) {
        CharBox->Attr.Style &= ~CBS_SORT;   // the list keeps the order items are inserted in
        CharBox->Attr.ExStyle |= WS_EX_NOPARENTNOTIFY;
    } else {
        Status = EM_INVALIDCHILD;   // without its box the panel fails as a child that cannot be made
    }

    for (int tool = 0; tool < TOOL_COUNT; ++tool)
        new TToolButton(this, ID_TOOL_FIRST + tool, TOOL_LABELS[tool], (6 + tool) * q, 0, q, h);

    TControl::SetupWindow();
}

void TToolPanel::Paint(HDC dc, PAINTSTRUCT&) {
    SelectObject(dc, FaceBrush);
    Rectangle(dc, 0, 0, 80 * CharWidth + 1, PanelHeight);
}

void TToolPanel::HandleQuitMsg(TMessage&) {
    // The main window, this panel and the sending button are gone when this returns: touch nothing after.
    SendMessage(Parent->HWindow, WM_PANELCOMMAND, PC_QUIT, 0);
}

void TToolPanel::HandleClearMsg(TMessage&) { SendMessage(Parent->HWindow, WM_PANELCOMMAND, PC_CLEAR, 0); }

void TToolPanel::HandleAboutMsg(TMessage&) {
    TApplication* application = GetApplication();
    application->ExecDialog(new TAboutBox(this, "ABOUTDIALOG"));
}

void TToolPanel::HandleCharBoxMsg(TMessage&) { SendMessage(Parent->HWindow, WM_PANELCOMMAND, PC_CHARBOX, 0); }
