// SPDX-License-Identifier: MIT
// The demo window and its canvas, written against the platform's public window and control calls only.
#include "tests/e2e/demo_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/controls.h"

namespace demo {

namespace {

// Builds a window with two buttons, a colour list, a text field and a canvas to draw on.
// CreateDemoWindow registers the two window classes, and creating the main window makes MainProc
// build the children on WM_CREATE. Mouse messages on the canvas extend the stroke list, which
// painting replays and the copy button counts. The chosen colour is used both for new strokes and
// for the copied text. All this state is shared at file level, so the code serves one demo window
// at a time.
constexpr int ID_COPY = 101, ID_CLOSE = 102, ID_COLOUR = 103, ID_TEXT = 104, ID_CANVAS = 105;
constexpr const char* COLOUR_NAMES[] = {"\x8D\x95", "\x90\xD4", "\x90\xC2"};   // 黒 赤 青
// Runs parallel to COLOUR_NAMES, as the list box position indexes both. A further colour needs an
// entry in each, and the bound of 3 in MainProc must grow with them.
constexpr COLORREF COLOURS[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};

// The colour is fixed when the stroke begins, so choosing another one later does not recolour it.
// Points are in canvas client coordinates.
struct TStroke {
    COLORREF Colour;
    std::vector<POINT> Points;
};

// The last element is the stroke being drawn while the canvas holds the capture.
std::vector<TStroke> strokes;
int colourIndex = 0;
HWND mainWindow, colourBox, textBox;

// Draws the stroke from point number from onwards, joined to the point before it: from = 3 moves
// to point 2 and draws to point 3. With 0 the whole stroke is drawn. The stroke must have at least
// one point.
void DrawStroke(HDC dc, const TStroke& s, size_t from) {
    HPEN pen = CreatePen(PS_SOLID, 1, s.Colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT& a = s.Points[from > 0 ? from - 1 : 0];
    MoveTo(dc, a.x, a.y);
    // LineTo leaves out its end pixel, so the line has to end one pixel to the right for the dot
    // to appear.
    if (s.Points.size() == 1) LineTo(dc, a.x + 1, a.y);   // a click leaves one dot
    for (size_t i = from > 0 ? from : 1; i < s.Points.size(); ++i) LineTo(dc, s.Points[i].x, s.Points[i].y);
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void AddPoint(HWND canvas, LPARAM lp, bool first) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (first) strokes.push_back(TStroke{COLOURS[colourIndex], {}});
    // A point equal to the last one is dropped. A click without movement therefore stays a single
    // point, although the release also reports its position, and draws as a dot.
    if (!first && !strokes.back().Points.empty() && strokes.back().Points.back().x == p.x &&
        strokes.back().Points.back().y == p.y)
        return;
    strokes.back().Points.push_back(p);
    HDC dc = GetDC(canvas);
    // Passes the index of the new point, so only the newest segment is drawn; earlier ones are
    // already on screen.
    DrawStroke(dc, strokes.back(), strokes.back().Points.size() - 1);
    ReleaseDC(canvas, dc);
}

LRESULT CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // Keeps the moves and the release coming when the pointer leaves the canvas. It also marks
        // a stroke as in progress: the move and release cases add points only under capture, when
        // strokes.back() exists.
        SetCapture(hwnd);
        AddPoint(hwnd, lParam, true);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) AddPoint(hwnd, lParam, false);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != hwnd) return 0;
        AddPoint(hwnd, lParam, false);
        ReleaseCapture();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // Rectangle would fill the area with the current brush; the null brush leaves just the
        // border.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        for (const TStroke& s : strokes) DrawStroke(dc, s, 0);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void CopyToClipboard(HWND owner) {
    char text[64] = {};
    GetWindowText(textBox, text, sizeof text);
    int points = 0;
    for (const TStroke& s : strokes) points += static_cast<int>(s.Points.size());
    // With 赤 chosen, "hi" typed and strokes of 1 and 4 points, the text is "赤 hi" and, on a second
    // line, "points=5", in code page 932.
    std::string all = std::string(COLOUR_NAMES[colourIndex]) + " " + text + "\r\npoints=" + std::to_string(points);
    // One byte more than the text, for the terminating zero that CF_TEXT requires.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(all.size() + 1));
    if (!block) return;
    std::memcpy(GlobalLock(block), all.c_str(), all.size() + 1);
    GlobalUnlock(block);
    // Until SetClipboardData takes the block it is still ours, so this exit has to free it; after
    // that call the clipboard owns it.
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void OpenInputMethod(HWND edit) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(IMESTRUCT));
    auto* ime = static_cast<IMESTRUCT*>(GlobalLock(block));
    ime->fnc = IME_SETOPEN;
    ime->wParam = 1;
    GlobalUnlock(block);
    // The request travels as a memory handle in the low word. The block is unlocked before the
    // call and freed after it returns.
    SendIMEMessage(edit, MAKELPARAM(block.Value, 0));
    GlobalFree(block);
}

void CreateChildren(HWND hwnd) {
    auto child = [hwnd](LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id) {
        return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd,
                            HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
    };
    child("BUTTON", "Copy", BS_PUSHBUTTON | WS_TABSTOP, 8, 8, 64, 24, ID_COPY);
    child("BUTTON", "Close", BS_PUSHBUTTON | WS_TABSTOP, 80, 8, 64, 24, ID_CLOSE);
    colourBox = child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 152, 8, 64, 100, ID_COLOUR);
    for (const char* name : COLOUR_NAMES) SendMessage(colourBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Matches the initial colourIndex of 0. Setting the selection by message sends no
    // CBN_SELCHANGE, so the two must agree from the start.
    SendMessage(colourBox, CB_SETCURSEL, 0, 0);
    textBox = child("EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 224, 8, 88, 24, ID_TEXT);
    SendMessage(textBox, EM_LIMITTEXT, 20, 0);
    child("DemoCanvas", "", 0, 8, 40, 304, 152, ID_CANVAS);
    OpenInputMethod(textBox);
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: CreateChildren(hwnd); return 0;
    case WM_COMMAND:
        // The control's number comes in wParam and the notification code in the high word of
        // lParam.
        if (wParam == ID_COPY && HIWORD(static_cast<uint32_t>(lParam)) == BN_CLICKED) CopyToClipboard(hwnd);
        if (wParam == ID_CLOSE && HIWORD(static_cast<uint32_t>(lParam)) == BN_CLICKED) DestroyWindow(hwnd);
        if (wParam == ID_COLOUR && HIWORD(static_cast<uint32_t>(lParam)) == CBN_SELCHANGE) {
            LRESULT sel = SendMessage(colourBox, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL answers a negative value when nothing is selected; the previous colour
            // then stays.
            if (sel >= 0 && sel < 3) colourIndex = static_cast<int>(sel);
        }
        return 0;
    // Makes GetMessage return zero, which ends the caller's message loop.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}   // namespace

HWND CreateDemoWindow() {
    // Must precede the main window, whose WM_CREATE already creates buttons, a combo box and an
    // edit field.
    controls::UseStandardControls();
    WNDCLASS wc;
    wc.lpfnWndProc = CanvasProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "DemoCanvas";
    if (!RegisterClass(&wc)) return HWND();
    // The same structure is reused, so the arrow cursor carries over to the main class. DemoCanvas
    // has to be registered by now, as the main window creates one while it is being created.
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = CreateSolidBrush(RGB(192, 192, 192));
    wc.lpszClassName = "DemoMain";
    if (!RegisterClass(&wc)) return HWND();
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    mainWindow =
        CreateWindow("DemoMain", "kivrel demo", style, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    if (!mainWindow) return HWND();
    // Place the client area exactly: the outer rectangle is the client grown by the frame.
    RECT outer, client;
    GetWindowRect(mainWindow, &outer);
    GetClientRect(mainWindow, &client);
    POINT origin{0, 0};
    ClientToScreen(mainWindow, &origin);
    // The client rectangle starts at 0, so its right and bottom are its size, and the differences
    // are what the frame adds.
    int frameW = (outer.right - outer.left) - client.right, frameH = (outer.bottom - outer.top) - client.bottom;
    // If the client area begins 4 pixels right of the outer edge, the window goes to DEMO_CLIENT_X
    // - 4, which puts the client area at DEMO_CLIENT_X.
    SetWindowPos(mainWindow, HWND(), DEMO_CLIENT_X - (origin.x - outer.left),
                 DEMO_CLIENT_Y - (origin.y - outer.top), DEMO_CLIENT_W + frameW, DEMO_CLIENT_H + frameH,
                 SWP_NOZORDER);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    UpdateWindow(mainWindow);
    return mainWindow;
}

}   // namespace demo
