// SPDX-License-Identifier: MIT
// The list box ("LISTBOX"): code page 932 strings, one selection in the highlight colours, and a simple
// vertical scroll bar of its own (arrows and page clicks) when more items than fit. Also the combo box's
// drop-down list, which then never takes the focus and leaves the mouse to the combo box.
// Multiple selection, owner drawing and the thumb drag are not made.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/control_private.h"

namespace controls {
namespace {

int ItemHeight() { return SystemFontHeight(); }

// Counts whole rows only: a client 100 pixels high with 16-pixel items gives 6, though Paint also
// draws the cut-off seventh. Never below 1, so paging still moves in a window lower than one item.
int Rows(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, (rc.bottom - rc.top) / ItemHeight());
}

int Count(const TListState& s) { return static_cast<int>(s.Items.size()); }
// Worked out afresh at each use rather than stored, so the bar comes and goes as items are added
// or removed and the window is resized.
bool HasScrollBar(HWND hwnd, const TListState& s) { return Count(s) > Rows(hwnd); }
// The largest Top that still fills the window: 10 items in 6 rows give 4. Top must be clamped
// again whenever the count falls or the window grows.
int MaxTop(HWND hwnd, const TListState& s) { return std::max(0, Count(s) - Rows(hwnd)); }

// The bar is a strip of the client area, not a window of its own, so painting and hit testing both
// have to cut it off the items' width. In a client narrower than the bar it takes the whole width.
RECT ScrollBarRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    rc.left = static_cast<int16_t>(std::max<int>(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL)));
    return rc;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Scrolls by the least that brings the item fully into view: with 6 rows and Top 0, index 8 gives
// Top 3, showing items 3 to 8. A negative index, meaning no selection, leaves the view alone.
void ShowItem(HWND hwnd, TListState& s, int index) {
    if (index < 0) return;
    int rows = Rows(hwnd);
    if (index < s.Top)
        s.Top = index;
    else if (index >= s.Top + rows)
        s.Top = index - rows + 1;
    // LBX_SHOWITEM passes its index unchecked, so an index past the end is caught here.
    s.Top = std::clamp(s.Top, 0, MaxTop(hwnd, s));
    Redraw(hwnd);
}

void PaintScrollBar(HWND hwnd, HDC dc, const TListState& s) {
    RECT bar = ScrollBarRect(hwnd);
    // In a bar too short for two full arrows, each gets half the height. ScrollHit repeats this
    // and the thumb arithmetic below; the two must change together, or clicks stop matching what
    // is drawn.
    int arrow = std::min<int>(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2);
    FillSolid(dc, bar, GetSysColor(COLOR_SCROLLBAR));
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), ink = GetSysColor(COLOR_BTNTEXT);
    FillSolid(dc, RECT{bar.left, bar.top, static_cast<int16_t>(bar.left + 1), bar.bottom}, frame);
    // Frames a button above and below, fills in its 3-D face and returns the face, on which the
    // arrows are centred. The left edge is the line already drawn down the whole bar.
    auto box = [&](int top, int height) {
        RECT r = {static_cast<int16_t>(bar.left + 1), static_cast<int16_t>(top), bar.right,
                  static_cast<int16_t>(top + height)};
        FillSolid(dc, r, frame);
        RECT face = {r.left, static_cast<int16_t>(r.top + 1), r.right, static_cast<int16_t>(r.bottom - 1)};
        DrawRaisedEdge(dc, face, false);
        return face;
    };
    RECT up = box(bar.top, arrow);
    DrawUpArrow(dc, (up.left + up.right) / 2, (up.top + up.bottom) / 2 + 1, ink);
    RECT down = box(bar.bottom - arrow, arrow);
    DrawDownArrow(dc, (down.left + down.right) / 2, (down.top + down.bottom) / 2 - 2, ink);
    // The distance the thumb can travel: the bar less two arrows and a thumb of the same height.
    // For a bar of 100 with arrows of 16 it is 52; at Top 2 of 4 the thumb starts at 16 + 26 = 42,
    // and at Top 4 it ends at 84, where the down arrow begins.
    int track = bar.bottom - bar.top - 3 * arrow;
    int maxTop = MaxTop(hwnd, s);
    if (track > 0 && maxTop > 0) box(bar.top + arrow + track * s.Top / maxTop, arrow);
}

void Paint(HWND hwnd, HDC dc, const TListState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool bar = HasScrollBar(hwnd, s);
    RECT items = rc;
    if (bar) items.right = ScrollBarRect(hwnd).left;
    // WM_ERASEBKGND paints nothing, so the area below the last item has to be filled here too.
    FillSolid(dc, items, GetSysColor(COLOR_WINDOW));
    int h = ItemHeight();
    SetBkMode(dc, TRANSPARENT);
    // Runs on while a row's top edge is inside the client, so a partly visible last row is drawn
    // as well.
    for (int i = s.Top, row = 0; i < Count(s) && row * h < rc.bottom; ++i, ++row) {
        RECT r = {items.left, static_cast<int16_t>(row * h), items.right, static_cast<int16_t>(row * h + h)};
        bool selected = i == s.Current;
        if (selected) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::string& t = s.Items[static_cast<size_t>(i)];
        TextOut(dc, r.left + 2, r.top, t.data(), static_cast<int>(t.size()));
        if (selected && s.Focused && !s.Combo) DrawDottedRect(dc, r, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (bar) PaintScrollBar(hwnd, dc, s);
}

// Gives -1 outside the client, on the scroll bar and below the last item. A partly visible last
// row does count; selecting it scrolls it fully into view.
int ItemFromPoint(HWND hwnd, const TListState& s, POINT pt) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (HasScrollBar(hwnd, s)) rc.right = ScrollBarRect(hwnd).left;
    if (!PtInRect(&rc, pt)) return -1;
    int index = s.Top + pt.y / ItemHeight();
    return index < Count(s) ? index : -1;
}

// A click on the scroll bar: the arrows move one row, the track above or below the thumb one page.
bool ScrollHit(HWND hwnd, TListState& s, POINT pt) {
    if (!HasScrollBar(hwnd, s)) return false;
    RECT bar = ScrollBarRect(hwnd);
    if (!PtInRect(&bar, pt)) return false;
    int arrow = std::min<int>(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2);
    int rows = Rows(hwnd), maxTop = MaxTop(hwnd, s);
    int track = bar.bottom - bar.top - 3 * arrow;
    // A press on the thumb itself matches none of the branches below, so the view stays where it
    // is.
    int thumbTop = bar.top + arrow + (maxTop > 0 && track > 0 ? track * s.Top / maxTop : 0);
    int top = s.Top;
    if (pt.y < bar.top + arrow)
        top -= 1;
    else if (pt.y >= bar.bottom - arrow)
        top += 1;
    else if (pt.y < thumbTop)
        top -= rows;
    else if (pt.y >= thumbTop + arrow)
        top += rows;
    s.Top = std::clamp(top, 0, maxTop);
    Redraw(hwnd);
    // True even when Top did not move, so that a press on the bar is never taken for a press on an
    // item.
    return true;
}

// Shared by keys, mouse and messages; only the first two ask for a notification. An empty list
// clamps the index to -1.
void Select(HWND hwnd, TListState& s, int index, bool notify) {
    index = std::clamp(index, -1, Count(s) - 1);
    bool changed = index != s.Current;
    s.Current = index;
    ShowItem(hwnd, s, index);
    // ShowItem returns early for -1, so clearing the selection needs its own redraw.
    Redraw(hwnd);
    // Must stay last: the parent may ask for the new selection or destroy the control while
    // handling this.
    if (changed && notify && (GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

// Searches from the item after start and wraps round, trying start itself last: with 5 items and
// start 3 the order is 4, 0, 1, 2, 3. A start outside the list begins at item 0.
int Find(const TListState& s, int start, const char* text) {
    int n = Count(s);
    if (n == 0 || !text) return LB_ERR;
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (BeginsWithCaseBlind(s.Items[static_cast<size_t>(i)].c_str(), text)) return i;
    }
    return LB_ERR;
}

LRESULT Insert(HWND hwnd, TListState& s, int index, const char* text) {
    if (!text) text = "";
    if (index < 0) index = Count(s);
    if (index > Count(s)) return LB_ERR;
    s.Items.insert(s.Items.begin() + index, std::string(text));
    // Keeps the same item selected when it moves down: with item 2 selected, inserting at 2 makes
    // it 3.
    if (s.Current >= index) ++s.Current;
    Redraw(hwnd);
    return index;
}

// Goes behind equal strings, so they stay in the order they were added. LB_INSERTSTRING ignores
// the sort order; after it, this finds merely the place before the first greater item.
int SortedPlace(const TListState& s, const char* text) {
    int i = 0;
    while (i < Count(s) && CompareCaseBlind(s.Items[static_cast<size_t>(i)].c_str(), text) <= 0) ++i;
    return i;
}

LRESULT ListMessage(HWND hwnd, TListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read as a signed 16-bit number, so 0xFFFF arrives as -1: append, search from the top, or no
    // selection, depending on the message.
    int index = static_cast<int16_t>(wParam);
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case LB_ADDSTRING:
        return Insert(hwnd, s, (GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT) ? SortedPlace(s, text ? text : "") : -1,
                      text);
    case LB_INSERTSTRING: return Insert(hwnd, s, index, text);
    case LB_DELETESTRING:
        if (index < 0 || index >= Count(s)) return LB_ERR;
        s.Items.erase(s.Items.begin() + index);
        if (s.Current == index)
            s.Current = -1;
        else if (s.Current > index)
            --s.Current;
        // One item fewer lowers MaxTop: from 10 items to 9 in 6 rows, a Top of 4 becomes 3.
        s.Top = std::clamp(s.Top, 0, MaxTop(hwnd, s));
        Redraw(hwnd);
        return Count(s);
    case LB_RESETCONTENT:
        s.Items.clear();
        s.Current = -1;
        s.Top = 0;
        Redraw(hwnd);
        return 0;
    case LB_SETCURSEL:
        if (index >= Count(s)) return LB_ERR;
        Select(hwnd, s, index, false);
        // An index of -1 clears the selection and still answers LB_ERR.
        return index < 0 ? LB_ERR : index;
    case LB_GETCURSEL: return s.Current;
    case LB_GETTEXT:
        if (index < 0 || index >= Count(s) || !lParam) return LB_ERR;
        // Copies the terminating NUL too, so the caller's buffer needs one byte more than
        // LB_GETTEXTLEN reports.
        std::memcpy(reinterpret_cast<char*>(lParam), s.Items[static_cast<size_t>(index)].c_str(),
                    s.Items[static_cast<size_t>(index)].size() + 1);
        return static_cast<LRESULT>(s.Items[static_cast<size_t>(index)].size());
    case LB_GETTEXTLEN:
        if (index < 0 || index >= Count(s)) return LB_ERR;
        return static_cast<LRESULT>(s.Items[static_cast<size_t>(index)].size());
    case LB_GETCOUNT: return Count(s);
    case LB_FINDSTRING: return Find(s, index, text);
    case LB_SELECTSTRING: {
        int found = Find(s, index, text);
        if (found >= 0) Select(hwnd, s, found, false);
        return found;
    }
    case LB_GETTOPINDEX: return s.Top;
    case LB_SETTOPINDEX:
        if (index < 0 || index >= Count(s)) return LB_ERR;
        s.Top = std::clamp(index, 0, MaxTop(hwnd, s));
        Redraw(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT KeyDown(HWND hwnd, TListState& s, WPARAM key) {
    int rows = Rows(hwnd), cur = s.Current;
    int next = cur;
    switch (key) {
    case VK_UP: next = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: next = cur + 1; break;
    case VK_PRIOR: next = cur - rows; break;
    case VK_NEXT: next = cur + rows; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = Count(s) - 1; break;
    default: return DefWindowProc(hwnd, WM_KEYDOWN, key, 0);
    }
    // The clamp turns steps past either end into the first or last item. It needs a non-empty
    // list, since its upper bound would otherwise be -1, below the lower one.
    if (Count(s) > 0) Select(hwnd, s, std::clamp(next, 0, Count(s) - 1), true);
    return 0;
}

LRESULT Mouse(HWND hwnd, TListState& s, UINT message, LPARAM lParam) {
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_LBUTTONDOWN) {
        if (!s.Combo && GetFocus() != hwnd) SetFocus(hwnd);
        // Taking the focus runs other handlers that may destroy the window, so IsWindow comes
        // before any use of the state.
        if (!IsWindow(hwnd) || ScrollHit(hwnd, s, pt)) return 0;
        s.Tracking = true;
        // With the capture, moves and the release still arrive when the pointer leaves the list;
        // outside the items the selection just stays.
        SetCapture(hwnd);
    }
    if (!s.Tracking) return 0;
    int item = ItemFromPoint(hwnd, s, pt);
    if (item >= 0) Select(hwnd, s, item, true);
    // Select may have notified the parent, which can destroy the control, so the state is touched
    // again only if the window lives.
    if (message == WM_LBUTTONUP && IsWindow(hwnd)) {
        s.Tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    return 0;
}

}   // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TListState* s = State().Lists.Track(hwnd, message);
    if (!s || message == WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_PAINT: return PaintBetweenBeginAndEnd(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE:
        // A taller window lowers MaxTop: 10 items going from 6 rows to 8 bring a Top of 4 back to
        // 2.
        s->Top = std::clamp(s->Top, 0, MaxTop(hwnd, *s));
        Redraw(hwnd);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        if (s->Combo) return 3;   // no activation: the combo box's field keeps the focus
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->Focused = message == WM_SETFOCUS;
        Redraw(hwnd);
        return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, *s, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    // A double click counts as another press, so fast clicks on a scroll arrow each move a row.
    case WM_LBUTTONUP: return Mouse(hwnd, *s, message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, lParam);
    // Ends the drag when the capture goes elsewhere and no button release will come.
    case WM_CAPTURECHANGED: s->Tracking = false; return 0;
    case LBX_SETCOMBO: s->Combo = HWND(static_cast<WORD>(wParam)); return 0;
    case LBX_ITEMFROMPOINT: return ItemFromPoint(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case LBX_SCROLLHIT: return ScrollHit(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case LBX_SHOWITEM: ShowItem(hwnd, *s, static_cast<int16_t>(wParam)); return 0;
    case LBX_VISIBLEROWS: return Rows(hwnd);
    }
    return ListMessage(hwnd, *s, message, wParam, lParam);
}

}   // namespace controls
