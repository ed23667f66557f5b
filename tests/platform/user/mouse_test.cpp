// SPDX-License-Identifier: MIT
// Mouse input: hit test, cursor request and mouse message in the platform's order; capture sending
// everything to one window in its client coordinates; a hit test of HTNOWHERE swallowing the client
// messages and showing the arrow.
#include "platform/user/resources.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

// Plays pointer input on the headless display and compares the mouse messages that reach a main
// window and its child button. MoveTo, Press and Release give the input, Pump lets it be handled,
// and MouseLog turns the shared records into short lines. SetUp leaves the button at client (10,
// 10) to (60, 40) of the main window, so a point (20, 20) given to MoveTo is (10, 10) in the
// button. Tests that need other behaviour script a window through answers before moving the
// pointer.
class MouseTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        button = Make("B", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, main, 1, WS_EX_NOPARENTNOTIFY);
        POINT o{0, 0};
        // Asking for the client origin keeps the tests free of the frame and caption sizes.
        ClientToScreen(main, &o);
        origin = o;
        // Creation and the first paint must be over before the log is cleared, or their messages
        // would mix with those of the test.
        Pump();
        ClearLog();
    }
    void MoveTo(int x, int y) { display.MovePointer(origin.x + x, origin.y + y); }   // main's client coordinates
    // Only the mouse-related messages, with client points for client messages.
    Lines MouseLog() const {
        Lines out;
        for (const TRecord& r : records) {
            std::string line = r.Window + " " + MessageName(r.Message);
            // The GET_X_LPARAM and GET_Y_LPARAM macros read signed words, so a captured point left
            // of or above the window prints as negative, such as -50,-40.
            if (r.Message >= WM_MOUSEMOVE && r.Message <= WM_RBUTTONDBLCLK)
                line += " " + std::to_string(GET_X_LPARAM(r.LParam)) + "," + std::to_string(GET_Y_LPARAM(r.LParam));
            // The hit code is in the low word of lParam for WM_SETCURSOR but in wParam for the
            // non-client messages.
            if (r.Message == WM_SETCURSOR || (r.Message >= WM_NCMOUSEMOVE && r.Message <= WM_NCRBUTTONUP))
                line += " hit " + std::to_string(static_cast<int16_t>(r.Message == WM_SETCURSOR ? LOWORD(r.LParam)
                                                                                                : r.WParam));
            // Anything else, such as paint or activation messages, is dropped here, so an index
            // into the log need not match one into records.
            if (r.Message == WM_NCHITTEST || r.Message == WM_SETCURSOR || r.Message == WM_CAPTURECHANGED ||
                (r.Message >= WM_MOUSEMOVE && r.Message <= WM_RBUTTONDBLCLK) ||
                (r.Message >= WM_NCMOUSEMOVE && r.Message <= WM_NCRBUTTONUP))
                out.push_back(line);
        }
        return out;
    }
    HWND main, button;
    POINT origin;
};

TEST_F(MouseTest, PressMoveReleaseWithoutCapture) {
    MoveTo(20, 20);
    display.Press();
    MoveTo(120, 80);
    display.Release();
    Pump();
    // Each input asks for the hit, then the cursor, then delivers its message. WM_SETCURSOR shows
    // up at B and again at M because default handling offers it to the parent. Without capture the
    // release goes to M, the window now under the pointer.
    EXPECT_EQ(MouseLog(),
              (Lines{"B WM_NCHITTEST", "B WM_SETCURSOR hit 1", "M WM_SETCURSOR hit 1", "B WM_MOUSEMOVE 10,10",
                     "B WM_NCHITTEST", "B WM_SETCURSOR hit 1", "M WM_SETCURSOR hit 1", "B WM_LBUTTONDOWN 10,10",
                     "M WM_NCHITTEST", "M WM_SETCURSOR hit 1", "M WM_MOUSEMOVE 120,80", "M WM_NCHITTEST",
                     "M WM_SETCURSOR hit 1", "M WM_LBUTTONUP 120,80"}));
    EXPECT_EQ(records.back().WParam, 0);   // no button down at the release
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, origin.x + 120);
    EXPECT_EQ(cursor.y, origin.y + 80);
    // Index 7 counts raw records, not log lines. It finds the press only as long as no unlisted
    // message arrives before it.
    EXPECT_EQ(records[7].WParam & MK_LBUTTON, MK_LBUTTON);   // the press carries its button
}

TEST_F(MouseTest, CaptureSendsEverythingInClientCoordinatesEvenOutside) {
    answers["B"] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN) SetCapture(h);
        if (m == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    MoveTo(20, 20);
    display.Press();
    MoveTo(150, 100);   // over the main window
    MoveTo(-40, -30);   // outside everything: above and left
    MoveTo(700, 500);   // beyond
    display.Release();
    MoveTo(150, 100);
    Pump();
    // While B has the capture there is no hit test and no cursor request. Points are B's own: main
    // (150, 100) less the button's (10, 10) gives 140,90, and (-40, -30) gives -50,-40. After the
    // release the same point goes through the hit test again and reaches M.
    EXPECT_EQ(MouseLog(),
              (Lines{"B WM_NCHITTEST", "B WM_SETCURSOR hit 1", "M WM_SETCURSOR hit 1", "B WM_MOUSEMOVE 10,10",
                     "B WM_NCHITTEST", "B WM_SETCURSOR hit 1", "M WM_SETCURSOR hit 1", "B WM_LBUTTONDOWN 10,10",
                     "B WM_MOUSEMOVE 140,90", "B WM_MOUSEMOVE -50,-40", "B WM_MOUSEMOVE 690,490",
                     "B WM_LBUTTONUP 690,490", "B WM_CAPTURECHANGED", "M WM_NCHITTEST", "M WM_SETCURSOR hit 1",
                     "M WM_MOUSEMOVE 150,100"}));
    EXPECT_FALSE(GetCapture());
    EXPECT_EQ(display.CaptureSurface(), 0u);
}

TEST_F(MouseTest, HitTestNowhereGetsNoClientMessagesAndTheArrow) {
    HINSTANCE module = user::CreateModule("test");
    user::TCursorImage image;
    image.AndBits.assign(32 * 32, 0);
    image.XorBits.assign(32 * 32, 0);
    user::AddCursorResource(module, "Tool", image);
    HCURSOR tool = LoadCursor(module, "tool");   // names compare case-blind
    ASSERT_TRUE(tool);
    answers["M"] = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
        if (m == WM_NCHITTEST) {
            // The default answer comes first so that the frame keeps its own hit codes; only the
            // client area is turned into HTNOWHERE.
            r = DefWindowProc(h, m, wp, lp);
            if (r == HTCLIENT) r = HTNOWHERE;
            return true;
        }
        // Sets the tool cursor only for a client hit on this window itself. With the hit changed
        // to HTNOWHERE the branch is not taken, and default handling chooses the cursor.
        if (m == WM_SETCURSOR && LOWORD(lp) == HTCLIENT && wp == h.Value) {
            SetCursor(tool);
            r = TRUE;
            return true;
        }
        return false;
    };
    // Starts from a cursor that is not the arrow; otherwise the final check would pass without any
    // change.
    SetCursor(tool);
    ASSERT_NE(display.CurrentCursor(), nullptr);
    MoveTo(150, 100);
    display.Press();
    display.Release();
    Pump();
    EXPECT_EQ(MouseLog(), (Lines{"M WM_NCHITTEST", "M WM_SETCURSOR hit 0", "M WM_NCMOUSEMOVE hit 0",
                                 "M WM_NCHITTEST", "M WM_SETCURSOR hit 0", "M WM_NCLBUTTONDOWN hit 0",
                                 "M WM_NCHITTEST", "M WM_SETCURSOR hit 0", "M WM_NCLBUTTONUP hit 0"}));
    EXPECT_EQ(display.CurrentCursor(), nullptr);   // the arrow
}

TEST_F(MouseTest, DisabledChildPassesThePointToItsParent) {
    EnableWindow(button, FALSE);
    MoveTo(20, 20);
    display.Press();
    Pump();
    // The disabled button is not even asked for a hit test, and the points are in the main
    // window's coordinates.
    EXPECT_EQ(MouseLog(), (Lines{"M WM_NCHITTEST", "M WM_SETCURSOR hit 1", "M WM_MOUSEMOVE 20,20", "M WM_NCHITTEST",
                                 "M WM_SETCURSOR hit 1", "M WM_LBUTTONDOWN 20,20"}));
}

TEST_F(MouseTest, PressOnAnInactiveTopLevelActivatesItFirst) {
    HWND other = Make("O", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100, 200, 200);
    ASSERT_EQ(GetActiveWindow(), other);
    Pump();
    // Creating the second window activated it, and those messages must not count as caused by the
    // press.
    ClearLog();
    MoveTo(150, 100);
    display.Press();
    Pump();
    EXPECT_EQ(GetActiveWindow(), main);
    Lines activation = Log(WM_ACTIVATE);
    // The window losing activation is told before the one gaining it.
    EXPECT_EQ(activation, (Lines{"O WM_ACTIVATE", "M WM_ACTIVATE"}));
    EXPECT_EQ(Log(WM_LBUTTONDOWN), (Lines{"M WM_LBUTTONDOWN"}));
}

}   // namespace
}   // namespace usertest

namespace usertest {
namespace {

TEST_F(MouseTest, TransparentHitTestPassesThePointToTheWindowBelow) {
    answers["B"] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_NCHITTEST) return false;
        r = HTTRANSPARENT;
        return true;
    };
    MoveTo(20, 20);
    display.Press();
    Pump();
    // B is asked first for each input, but after its HTTRANSPARENT the search goes on to M, which
    // gets the cursor request and the message in its own coordinates.
    EXPECT_EQ(MouseLog(),
              (Lines{"B WM_NCHITTEST", "M WM_NCHITTEST", "M WM_SETCURSOR hit 1", "M WM_MOUSEMOVE 20,20",
                     "B WM_NCHITTEST", "M WM_NCHITTEST", "M WM_SETCURSOR hit 1", "M WM_LBUTTONDOWN 20,20"}));
}

}   // namespace
}   // namespace usertest
