// SPDX-License-Identifier: MIT
// The strip along the top of the main window: the quit, clear and about buttons, the character box and
// the six tool buttons, laid out from the main window's font width (given when the panel is made), with a
// face of its own. It turns the children's notifications into WM_PANELCOMMAND messages to its parent, the
// main window, and knows nothing else of it.
#pragma once

#include "platform/framework/owl.h"

class TToolPanel : public TControl {
public:
    TToolPanel(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, int16_t charWidth);
    void SetupWindow() override;
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TControl::Respond(msg); }

    // The character box's width: T(q x 1.5), formed in single precision from the whole number q.
    static int16_t CharBoxWidth(int16_t buttonWidth) { return static_cast<int16_t>(buttonWidth * 1.5f); }

    void HandleQuitMsg(TMessage& msg);
    void HandleClearMsg(TMessage& msg);
    void HandleAboutMsg(TMessage& msg);
    void HandleCharBoxMsg(TMessage& msg);

    TComboBox* CharBox = nullptr;
    int16_t CharWidth = 0;     // the main window's font width
    int16_t ButtonWidth = 0;   // the width of every button and the unit of the layout
    int16_t PanelHeight = 0;

private:
    static const TResponseTable<TToolPanel> Responses;
};
