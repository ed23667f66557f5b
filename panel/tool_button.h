// SPDX-License-Identifier: MIT
// One of the six owner-painted tool buttons: a child of the tool panel, drawn raised or pressed in the
// three-dimensional manner of push buttons. Together they act as one radio group over CurrentTool.
#pragma once

#include "platform/framework/owl.h"

class TToolButton : public TControl {
public:
    TToolButton(TWindowsObject* parent, int id, LPCSTR label, int x, int y, int w, int h);
    ~TToolButton() override;
    LPCSTR GetClassName() override;   // "PELLUM ToolBar"
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TControl::Respond(msg); }

    void WMLButtonDown(TMessage& msg);   // selects this button's tool on the press
    void DrawFace(HDC dc);
    void DrawRaised(HDC dc);
    void DrawPressed(HDC dc);
    void ShowRaised();   // draws raised at once on a context of its own window

    char Label[3];   // one double-byte character and its NUL
    RECT TextRect;   // where the label goes; worked out at every drawing
    HPEN BlackPen;
    HPEN WhitePen;
    HPEN ShadowPen;   // the shadow colour of the moment the button was built

private:
    static const TResponseTable<TToolButton> Responses;
};
