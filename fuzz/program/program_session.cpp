// SPDX-License-Identifier: MIT
// One run of the program in the headless display driven by a stream of user events, one at each idle
// point of its message loop, with the state checked between events and the leak accounting at the end.
// See program_session.h.
#include "fuzz/program/program_session.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "canvas/picture_window.h"
#include "panel/panel_ids.h"
#include "panel/tool_panel.h"
#include "platform/controls/controls.h"
#include "platform/framework/test_hooks.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_hooks.h"
#include "platform/user/input_method.h"
#include "platform/user/test_hooks.h"
#include "tests/harness/program_harness.h"

namespace {

const char* const PIECES[] = {"\xE2\x97\x8F" /* ● */,     "\xE2\x94\x81" /* ━ */,
                              "\xE6\xBC\xA2" /* 漢 */,    "A",
                              "\xEF\xBD\xB1" /* ｱ */,     "\xE2\x82\xAC" /* € */,
                              "\xF0\x9F\x98\x80",         "\xE3\x80\x80",
                              "\xE2\x91\xA0" /* ① */,     "\x80",
                              "\xE6\xBC" /* cut short */, ""};
const int KEYS[] = {VK_ESCAPE, VK_RETURN, VK_TAB,    VK_SPACE,   VK_LEFT, VK_RIGHT, VK_UP,
                    VK_DOWN,   VK_BACK,   VK_DELETE, VK_HOME,    VK_END,  VK_F1,    VK_F4,
                    'A',       'C',       'V',       VK_CONTROL, VK_MENU};
const int CONTROLS[] = {
    ID_CHARBOX,        ID_TOOL_FIRST,     ID_TOOL_FIRST + 1, ID_TOOL_FIRST + 2, ID_TOOL_FIRST + 3,
    ID_TOOL_FIRST + 4, ID_TOOL_FIRST + 5, ID_CLEAR,          ID_ABOUT,          ID_QUIT};

template <class T, size_t N>
const T& Pick(const T (&table)[N], uint8_t b) {
    return table[b % N];
}

}   // namespace

TProgramSession::TProgramSession(TFuzzInput& input, display::THeadlessDisplay& screen,
                                 const TSessionOptions& options)
    : Screen(screen), In(input), Options(options) {}

TPictureWindow* TProgramSession::Main() { return harness::MainWindow(); }

display::TSurfaceId TProgramSession::DialogSurface() {
    display::TSurfaceId main = MainSurface();
    for (display::TSurfaceId id : Screen.VisibleSurfaces())
        if (id != main) return id;
    return 0;
}

display::TSurfaceId TProgramSession::MainSurface() {
    TPictureWindow* w = Main();
    return w && w->HWindow ? harness::MainSurface(Screen) : 0;
}

void TProgramSession::PointAt(HWND window, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(window, &p);
    MoveTo(p.x, p.y);
}

// Moves the pointer; a session that must not quit keeps it off the quit button.
void TProgramSession::MoveTo(int screenX, int screenY) {
    TPictureWindow* w = Main();
    HWND quit = w && w->ToolPanel() ? GetDlgItem(w->ToolPanel()->HWindow, ID_QUIT) : HWND();
    if (Options.NoQuit && quit) {
        RECT r;
        GetWindowRect(quit, &r);
        if (screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom) return;
    }
    Screen.MovePointer(screenX, screenY);
}

void TProgramSession::ClickControl(int id) {
    TPictureWindow* w = Main();
    HWND control = w && w->ToolPanel() ? GetDlgItem(w->ToolPanel()->HWindow, id) : HWND();
    if (!control) return;
    RECT r;
    GetClientRect(control, &r);
    if (LeftDown) {   // a physical button is let go before it can be pressed again
        Screen.Release();
        CheckAfterRelease = true;
    }
    PointAt(control, r.right / 2, r.bottom / 2);
    Screen.Press();
    Screen.Release();
    LeftDown = false;
}

// The next user event from the input. Answers false when the input asks the program to quit.
bool TProgramSession::NextEvent() {
    TPictureWindow* w = Main();
    uint8_t op = In.Byte(), a = In.Byte(), b = In.Byte();
    switch (op % 16) {
    case 0:
    case 1:
    case 2: {   // over the canvas, a few cells beyond it included
        POINT c = w->CellCentre(TCellPos{static_cast<int16_t>(a % 48 - 4), static_cast<int16_t>(b % 33 - 4)});
        PointAt(w->HWindow, c.x + (op >> 4) - 8, c.y + (op >> 6));
        break;
    }
    case 3: MoveTo(a * 4 + (b & 3), b * 3); break;   // anywhere on the screen
    case 4: {                                        // over a panel control
        HWND control = w->ToolPanel() ? GetDlgItem(w->ToolPanel()->HWindow, Pick(CONTROLS, a)) : HWND();
        if (control) PointAt(control, b % 40 - 4, (b >> 4) * 3 - 4);
        break;
    }
    case 5:
    case 6:
    case 7:
    case 8: {   // a press of a button that is up, a release of one that is down, as a real mouse gives them
        bool right = (op & 0x10) != 0;
        bool& down = right ? RightDown : LeftDown;
        if (down)
            Screen.Release(right ? display::TMouseButton::Right : display::TMouseButton::Left);
        else
            Screen.Press(right ? display::TMouseButton::Right : display::TMouseButton::Left);
        CheckAfterRelease = CheckAfterRelease || (down && !right);
        down = !down;
        break;
    }
    case 9:   // Shift goes down or up
        if (ShiftDown)
            Screen.KeyUp(VK_SHIFT);
        else
            Screen.KeyDown(VK_SHIFT, (a & 1) != 0);
        ShiftDown = !ShiftDown;
        break;
    case 10: {
        int key = Pick(KEYS, a);
        if (key == VK_F4 && (b & 1))
            return Options.NoQuit;   // Alt+F4 would close the program: the end of this session
        Screen.KeyDown(key, (b & 2) != 0);
        Screen.KeyUp(key);
        break;
    }
    case 11:
        if (a & 1)
            Screen.Type(std::string(Pick(PIECES, a >> 1)) + Pick(PIECES, b));
        else
            Screen.Compose(Pick(PIECES, b));
        break;
    case 12: {   // a command or tool button clicked; the quit button ends the session
        int id = Pick(CONTROLS, a);
        if (id == ID_QUIT) return Options.NoQuit;
        ClickControl(id);
        break;
    }
    case 13: {   // the about box: opened with its button, closed by key, by its button or by the desktop
        display::TSurfaceId dialog = DialogSurface();
        if (!dialog)
            ClickControl(ID_ABOUT);
        else if (a % 3 == 0)
            Screen.RequestClose(dialog);
        else
            Screen.KeyDown(a % 3 == 1 ? VK_RETURN : VK_ESCAPE), Screen.KeyUp(a % 3 == 1 ? VK_RETURN : VK_ESCAPE);
        break;
    }
    case 14:   // another window takes the clipboard and holds it open, or lets it go
        if (Holding) {
            CloseClipboard();
            Holding = false;
        } else if (Holder) {
            Holding = OpenClipboard(Holder) != FALSE;
        }
        break;
    default:   // the desktop's focus moves away and back
        if (MainSurface()) Screen.Focus(a & 1 ? MainSurface() : 0);
        break;
    }
    return true;
}

void TProgramSession::CheckState() {
    TPictureWindow* w = Main();
    if (!w || !w->HWindow) return;
    FUZZ_CHECK(w->Dragging() == 0 || w->Dragging() == 1);
    if (w->Dragging() == 1) {
        FUZZ_CHECK(GetCapture() == w->HWindow);
        FUZZ_CHECK(Options.FaultsInjected || (w->DragDC() && user::testhooks::OpenDCCount() == 1));
    } else {
        FUZZ_CHECK(GetCapture() != w->HWindow);
    }
    FUZZ_CHECK(user::testhooks::OpenDCCount() == (w->Dragging() == 1 && w->DragDC() ? 1 : 0));
    if (!Started) {
        Started = true;
        Objects = gdi::testhooks::LiveObjectCount();
        Dcs = gdi::testhooks::LiveDCCount();
        Windows = user::testhooks::LiveWindowCount();
        Blocks = user::testhooks::LiveGlobalBlockCount();
    }
    FUZZ_CHECK(gdi::testhooks::LiveObjectCount() <= Objects + 2);
    FUZZ_CHECK(gdi::testhooks::LiveDCCount() <= Dcs + 2);
    FUZZ_CHECK(user::testhooks::LiveWindowCount() <= Windows + 12);   // the about box, an error box, their controls
    FUZZ_CHECK(user::testhooks::LiveGlobalBlockCount() <= Blocks + 2);   // the clipboard's text block
    if (CheckAfterRelease && w->Dragging() == 0 && !Options.FaultsInjected) FUZZ_CHECK(CanvasShowsGrid());
    CheckAfterRelease = false;
}

namespace {

// A cell's pixels as a fresh paint draws it (harness::CellPicture), painted once for each cell value and
// pair of colours and kept in a fixed number of slots, so that checking allocates nothing once they are
// filled. Cells of another size than the font's 16 x 16 are painted afresh every time.
class TFreshCells {
public:
    const uint32_t* Pixels(const Cell& cell, int width, int height) {
        if (width != SIZE || height != SIZE) {
            other = harness::CellPicture(cell, width, height);
            return other.Pixels();
        }
        const TKey key{cell.Lead, cell.Trail, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
        for (TSlot& slot : slots)
            if (slot.Used && slot.Key == key) return slot.Pixels.data();
        TSlot& slot = slots[next];
        next = (next + 1) % SLOTS;
        const gdi::TSurface picture = harness::CellPicture(cell, SIZE, SIZE);
        std::copy_n(picture.Pixels(), slot.Pixels.size(), slot.Pixels.begin());
        slot.Key = key;
        slot.Used = true;
        return slot.Pixels.data();
    }

private:
    static constexpr int SIZE = 16, SLOTS = 64;
    using TKey = std::tuple<uint8_t, uint8_t, COLORREF, COLORREF>;
    struct TSlot {
        TKey Key;
        bool Used = false;
        std::array<uint32_t, SIZE * SIZE> Pixels;
    };
    std::array<TSlot, SLOTS> slots{};
    size_t next = 0;
    gdi::TSurface other{1, 1};
};

TFreshCells freshCells;

}   // namespace

// Every pixel of the canvas cells as the screen shows them against the grid painted afresh, cell by cell
// (a cell's paint covers exactly its cell), a row of a cell at a time. True as well when the drop-down list
// or the composition lies over the canvas (nothing to compare).
bool TProgramSession::CanvasShowsGrid() {
    TPictureWindow* main = Main();
    const gdi::TSurface* frame = Screen.SurfacePixels(MainSurface());
    if (!main || !frame) return false;
    TPictureWindow& w = *main;
    HWND box = w.ToolPanel() && w.ToolPanel()->CharBox ? w.ToolPanel()->CharBox->HWindow : HWND();
    if (!user::CompositionText().empty() || (box && SendMessage(box, CB_GETDROPPEDSTATE, 0, 0))) return true;
    const int frameWidth = frame->Width(), frameHeight = frame->Height();
    for (int16_t row = 0; row < GRID_ROWS; ++row)
        for (int16_t col = 0; col < GRID_COLS; ++col) {
            const int x = col * w.CellWidth(), top = w.PanelHeight() + row * w.CellHeight();
            const int shown =
                std::min<int>(w.CellWidth(), frameWidth - x);   // the part of the cell the frame holds
            if (shown <= 0) continue;
            const uint32_t* fresh = freshCells.Pixels(w.Grid().Get(col, row), w.CellWidth(), w.CellHeight());
            for (int y = 0; y < w.CellHeight() && top + y < frameHeight; ++y)
                if (std::memcmp(frame->Pixels() + static_cast<size_t>(top + y) * frameWidth + x,
                                fresh + static_cast<size_t>(y) * w.CellWidth(), shown * sizeof(uint32_t)))
                    return false;
        }
    return true;
}

// One idle point of the program: check what the last event left, then give it the next one.
void TProgramSession::Step() {
    if (Ended) return;
    CheckState();
    if (Options.BeforeEvent) Options.BeforeEvent(*this, Events);
    bool more = !In.Done() && Events < Options.MaxEvents && Main() && NextEvent();
    Events += more;
    if (!more) BeginEnd();
    Again();
}

// Closes the about box if it is open, lets the clipboard go, then asks the main window to close.
void TProgramSession::BeginEnd() {
    if (Holding) CloseClipboard();
    Holding = false;
    if (ShiftDown) Screen.KeyUp(VK_SHIFT);
    ShiftDown = false;
    if (LeftDown) Screen.Release();
    if (RightDown) Screen.Release(display::TMouseButton::Right);
    LeftDown = RightDown = false;
    if (display::TSurfaceId dialog = DialogSurface()) {   // the about box, or an error box (Yes carries on)
        if (EndAttempts % 2)
            Screen.RequestClose(dialog);
        else
            Screen.KeyDown(VK_RETURN), Screen.KeyUp(VK_RETURN);
    } else if (display::TSurfaceId main = MainSurface())
        Screen.RequestClose(main);
    if (++EndAttempts > 12) Ended = true;
}

void TProgramSession::Again() {
    if (Ended) return;
    Screen.WhenIdle([this] { Step(); });
    if (!Screen.HasPendingEvents() && MainSurface()) Screen.Expose(MainSurface());
}

TSessionResult RunProgramSession(const uint8_t* data, size_t size, const TSessionOptions& options) {
    // A first run lets the platform make what it keeps for good (its cached control brush); later runs
    // start from where the last clean one ended, so every object a run leaves shows.
    static bool warmed = false;
    static int warmObjects = 0;   // what the platform keeps after a warm-up; if it went meanwhile, warm again
    if (!warmed || gdi::testhooks::LiveObjectCount() != warmObjects) {
        // The warm-up run also opens the about box and closes it in each way, so every cache the platform
        // keeps is made.
        display::THeadlessDisplay warmScreen(1024, 768);   // its own, so nothing it queued reaches the real run
        display::SetDisplay(&warmScreen);                  // the reset destroys what a run left through the display
        framework::testhooks::ResetForTest();
        auto warmProgram = std::make_unique<harness::TProgramModule>(warmScreen);
        const uint8_t aboutOpenedAndClosed[] = {13, 0, 0, 13, 0, 0, 13,   0, 0, 13, 1, 0, 13, 0, 0,
                                                13, 2, 0, 12, 1, 0, 0x80, 5, 5, 5,  0, 0, 7,  0, 0};
        TFuzzInput warmInput(aboutOpenedAndClosed, sizeof aboutOpenedAndClosed);
        TSessionOptions warmOptions;
        TProgramSession warmSession(warmInput, warmScreen, warmOptions);
        warmScreen.WhenIdle([&] { warmSession.Step(); });
        warmProgram->RunWinMain();
        if (OpenClipboard(HWND())) {
            EmptyClipboard();
            CloseClipboard();
        }
        warmProgram.reset();
        warmed = true;
        warmObjects = gdi::testhooks::LiveObjectCount();
    }
    auto screen = std::make_unique<display::THeadlessDisplay>(1024, 768);
    const int objects = gdi::testhooks::LiveObjectCount(), blocks = user::testhooks::LiveGlobalBlockCount();
    harness::TProgramModule program(*screen);

    TFuzzInput in(data, size);
    TProgramSession session(in, *screen, options);
    screen->WhenIdle([&] {
        session.Holder =
            CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        session.Step();
    });
    TSessionResult result;
    if (options.BeforeRun) options.BeforeRun(program.Module);
    result.Status = program.RunWinMain();
    result.Events = session.Events;
    if (options.AfterRun) options.AfterRun();
    user::testhooks::ClearFaults();
    if (session.Holding) CloseClipboard();
    DestroyWindow(session.Holder);
    if (OpenClipboard(HWND())) {   // the text the program left on the clipboard belongs to the desktop now
        EmptyClipboard();
        CloseClipboard();
    }
    program.DestroyModule();
    FUZZ_CHECK(user::testhooks::LiveWindowCount() == 0);
    FUZZ_CHECK(user::testhooks::OpenDCCount() == 0);
    FUZZ_CHECK(user::testhooks::RegisteredClassCount() == 0);
    FUZZ_CHECK(gdi::testhooks::LiveObjectCount() == objects);
    FUZZ_CHECK(user::testhooks::LiveGlobalBlockCount() == blocks);
    FUZZ_CHECK(user::testhooks::LiveModuleCount() == 0);
    result.Clean = user::testhooks::LiveWindowCount() == 0 && user::testhooks::OpenDCCount() == 0 &&
                   user::testhooks::RegisteredClassCount() == 0 && gdi::testhooks::LiveObjectCount() == objects &&
                   user::testhooks::LiveGlobalBlockCount() == blocks && user::testhooks::LiveModuleCount() == 0;
    if (!result.Clean) {   // start the next run from scratch
        framework::testhooks::ResetForTest();
        warmed = false;
    }
    return result;
}
