// SPDX-License-Identifier: MIT
// MessageBox: a modal dialog built in code, centred on the screen: the system icon of the type at the left,
// the text (lines broken at LF) beside it, and a row of push buttons (OK, OK/Cancel, Yes/No, ...) with
// Japanese labels and mnemonics. Beeps as it opens. Esc answers Cancel where there is a Cancel button, OK in
// a box with OK alone, and does nothing otherwise.
#include <algorithm>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_internal.h"

namespace controls {
namespace {

// The type word packs three fields: bits 0-3 choose the buttons, bits 4-7 the icon, bits 8-11 the
// index of the default button. 0x0124 splits into button set 4, icon 0x20 and default index 1, the
// second button.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// These ids must stay apart from the button ids, because BoxProc tells what a WM_COMMAND means by
// the id alone.
constexpr int ICON_ID = 0x7FF0;
constexpr int TEXT_ID = 0x7FF1;

// Button labels, code page 932.
const char LABEL_OK[] = "OK";
const char LABEL_CANCEL[] = "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";   // キャンセル
// A \x escape takes in as many hex digits as follow it. The "(" ends the last one here; a digit or
// a letter A to F in its place would be swallowed. The & marks the mnemonic.
const char LABEL_YES[] = "\x82\xcd\x82\xa2(&Y)";                          // はい(&Y)
const char LABEL_NO[] = "\x82\xa2\x82\xa2\x82\xa6(&N)";                   // いいえ(&N)
const char LABEL_ABORT[] = "\x92\x86\x8e\x7e(&A)";                        // 中止(&A)
const char LABEL_RETRY[] = "\x8d\xc4\x8e\x8e\x8d\x73(&R)";                // 再試行(&R)
const char LABEL_IGNORE[] = "\x96\xb3\x8e\x8b(&I)";                       // 無視(&I)
const char DEFAULT_CAPTION[] = "\x83\x47\x83\x89\x81\x5b";                // エラー

// Label points at one of the static arrays above, so a spec can be copied freely and owns nothing.
struct TButtonSpec {
    int Id;
    const char* Label;
};

// The order is both the order on screen, left to right, and the order the default index counts in.
// The list is never empty: an unknown set falls back to OK alone, and callers rely on that when
// they take size - 1.
std::vector<TButtonSpec> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, LABEL_OK}, {IDCANCEL, LABEL_CANCEL}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, LABEL_ABORT}, {IDRETRY, LABEL_RETRY}, {IDIGNORE, LABEL_IGNORE}};
    case MB_YESNOCANCEL: return {{IDYES, LABEL_YES}, {IDNO, LABEL_NO}, {IDCANCEL, LABEL_CANCEL}};
    case MB_YESNO: return {{IDYES, LABEL_YES}, {IDNO, LABEL_NO}};
    case MB_RETRYCANCEL: return {{IDRETRY, LABEL_RETRY}, {IDCANCEL, LABEL_CANCEL}};
    default: return {{IDOK, LABEL_OK}};
    }
}

// Null means that the type names no icon; the other type bits do not matter.
LPCSTR IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// Lives on the stack of MessageBox, and BoxProc reaches it through a pointer kept in the dialog,
// so it has to outlast the modal loop.
struct TBoxInfo {
    UINT Type = 0;
    int DefaultId = IDOK;
};

// Width and height of the text, line by line, in the system font.
SIZE MeasureText(const std::string& text) {
    SIZE size;
    HDC dc = GetDC(HWND());
    int lines = 0, widest = 0;
    size_t start = 0;
    // With <=, empty text still counts as one line, and a final LF adds an empty one: "a\n"
    // measures two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t len = end - start;
        // The CR of a CR LF pair takes no width.
        if (len > 0 && text[start + len - 1] == '\r') --len;
        // GetTextExtent packs the width into the low word. Without a device context each byte is
        // taken as 8 wide.
        int w =
            dc ? LOWORD(GetTextExtent(dc, text.data() + start, static_cast<int>(len))) : static_cast<int>(len) * 8;
        widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    if (dc) ReleaseDC(HWND(), dc);
    size.cx = static_cast<int16_t>(widest);
    size.cy = static_cast<int16_t>(lines * SystemFontHeight());
    return size;
}

// Worked through for two buttons, no icon and text of 100 x 16: row = 2 * 80 + 16 = 176, width =
// max(132, 208, 200) = 208, buttonsY = 16 + 16 + 16 = 48, height = 48 + 28 + 12 = 88.
TDialogTemplate Layout(LPCSTR text, LPCSTR caption, UINT type, bool icon) {
    constexpr int MARGIN = 16, ICON = 32, BUTTON_W = 80, BUTTON_H = 28, GAP = 16;
    std::string body = text ? text : "";
    SIZE ts = MeasureText(body);
    std::vector<TButtonSpec> buttons = ButtonsFor(type);
    int n = static_cast<int>(buttons.size());
    int textX = icon ? MARGIN + ICON + MARGIN : MARGIN;
    int block = std::max<int>(ts.cy, icon ? ICON : 0);
    int row = n * BUTTON_W + (n - 1) * GAP;
    int width = std::max({textX + ts.cx + MARGIN, row + 2 * MARGIN, 200});
    int buttonsY = MARGIN + block + MARGIN;
    int height = buttonsY + BUTTON_H + MARGIN * 3 / 4;

    TDialogTemplate t;
    // DS_ABSALIGN makes X and Y count from the screen's corner instead of the owner's.
    t.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.Caption = caption ? caption : DEFAULT_CAPTION;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // A box larger than the screen is pinned at 0, so its caption and upper left part stay in
    // view.
    t.X = std::max(0, (sw - width) / 2);
    t.Y = std::max(0, (sh - height) / 2);
    t.Cx = width;
    t.Cy = height;
    if (icon) t.Items.push_back({"STATIC", "", ICON_ID, WS_VISIBLE | SS_ICON, 0, MARGIN, MARGIN, ICON, ICON});
    // The text is centred against the icon: one line of 16 beside the 32 icon starts at 16 + 8 =
    // 24. SS_NOPREFIX keeps an & in the message as it is.
    t.Items.push_back({"STATIC", body, TEXT_ID, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, textX,
                       MARGIN + (block - ts.cy) / 2, ts.cx + 1, ts.cy});
    int x = (width - row) / 2;
    // An index past the last button means the last one: 0x0300 with two buttons gives 1.
    // MessageBox clamps the same way for DefaultId; the two must agree, or the focus would start
    // on another button than the one drawn as default.
    int defIndex = std::min(n - 1, static_cast<int>((type & MB_DEFMASK) >> 8));
    for (int i = 0; i < n; ++i) {
        // WS_GROUP on the first button alone keeps the whole row in one group for the arrow keys.
        DWORD style =
            WS_VISIBLE | WS_TABSTOP | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        t.Items.push_back({"BUTTON", buttons[static_cast<size_t>(i)].Label, buttons[static_cast<size_t>(i)].Id,
                           style, 0, x + i * (BUTTON_W + GAP), buttonsY, BUTTON_W, BUTTON_H});
    }
    return t;
}

bool HasButton(UINT type, int id) {
    for (const TButtonSpec& b : ButtonsFor(type))
        if (b.Id == id) return true;
    return false;
}

BOOL BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* info = reinterpret_cast<TBoxInfo*>(lParam);
        // Stored for the WM_COMMAND branch, which gets no pointer of its own.
        SetWindowLongPtr(box, DWL_USER, lParam);
        if (LPCSTR name = IconFor(info->Type))
            SendDlgItemMessage(box, ICON_ID, STM_SETICON, LoadIcon(HINSTANCE(), name).Value, 0);
        MessageBeep(info->Type & MB_ICONMASK);
        // The default button takes the first focus.
        if (TDialogState* s = DialogStateOf(box)) s->LastFocus = GetDlgItem(box, info->DefaultId);
        // FALSE keeps the dialog manager from choosing a first focus over the one set here.
        return FALSE;
    }
    case WM_COMMAND: {
        auto* info = reinterpret_cast<TBoxInfo*>(GetWindowLongPtr(box, DWL_USER));
        if (!info) return FALSE;
        int id = static_cast<int16_t>(wParam);
        if (id == IDCANCEL && !HasButton(info->Type, IDCANCEL)) {
            if ((info->Type & MB_TYPEMASK) == MB_OK) EndDialog(box, IDOK);
            return TRUE;
        }
        // Ids of no button, such as the text's, count as handled but leave the box open.
        if (HasButton(info->Type, id)) EndDialog(box, id);
        return TRUE;
    }
    }
    return FALSE;
}

}   // namespace

}   // namespace controls

using namespace controls;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // The icon must also load; otherwise Layout reserves no column for it.
    bool icon = IconFor(type) && LoadIcon(HINSTANCE(), IconFor(type));
    TDialogTemplate t = Layout(text, caption, type, icon);
    TBoxInfo info;
    info.Type = type;
    std::vector<TButtonSpec> buttons = ButtonsFor(type);
    info.DefaultId = buttons[std::min(buttons.size() - 1, static_cast<size_t>((type & MB_DEFMASK) >> 8))].Id;
    HWND box = CreateDialogFromTemplate(t, HINSTANCE(), owner, BoxProc, reinterpret_cast<LPARAM>(&info), true);
    // 0 is none of the ID* answers, so a caller can tell failure from a button.
    if (!box) return 0;
    return RunModalDialog(box, owner);
}
