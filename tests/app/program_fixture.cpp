// SPDX-License-Identifier: MIT
// The program fixture: a fresh platform, headless display and program module for each test, the step
// runner that feeds the message loop, and the readers for frames and the clipboard.
#include "tests/app/program_fixture.h"

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "model/rasterisers.h"
#include "panel/panel_ids.h"
#include "platform/framework/test_hooks.h"
#include "platform/gdi/png_output.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_hooks.h"
#include "platform/user/test_hooks.h"
#include "tests/harness/program_harness.h"

namespace {

// Drives the program from inside its own message loop: Run queues the steps one at a time as idle
// callbacks on the headless display, and the steps feed it pointer and key events or read back its
// pixels. SetUp must have built Display and Program before Run is called, and the steps reach the
// windows through Main, which aborts if there is no main window. Pixel checks end in SameSurface,
// which writes both pictures out when they differ. The text helpers convert between UTF-8 and code
// page 932 through iconv and answer a marker text on failure.
std::string Convert(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv_open failed>";
    // Four bytes for each input byte leave room in both directions; a half-width katakana, for
    // one, grows from one byte in code page 932 to three in UTF-8.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return "<iconv failed>";
    // iconv counts outLeft down as it writes, so the difference is the length used: "ab" gets a
    // buffer of 12, leaves 10 and is cut to 2.
    out.resize(out.size() - outLeft);
    return out;
}

// Builds names such as PanelGeometry.AboutOkAndQuit-canvas-got.png from the running test, the tag
// and the kind; outside a test the name part is just "test".
std::string OutputPath(const std::string& tag, const char* kind) {
    const char* dir = std::getenv("KIVREL_TEST_OUT");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterised tests have '/' in their names, which would otherwise be taken for a directory.
    for (char& c : name)
        if (c == '/') c = '_';
    const std::string temp = ::testing::TempDir();   // the test runner's own, ending in '/'
    return (dir ? std::string(dir) + "/" : temp) + name + (tag.empty() ? "" : "-" + tag) + "-" + kind + ".png";
}

}   // namespace

std::string Utf8ToCp932(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }
std::string Cp932ToUtf8(const std::string& cp932) { return Convert(cp932, "UTF-8", "CP932"); }

std::vector<TStep> Join(std::initializer_list<std::vector<TStep>> parts) {
    std::vector<TStep> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

::testing::AssertionResult SameSurface(const gdi::TSurface& got, const gdi::TSurface& expected,
                                       const std::string& tag) {
    // Sizes are compared first, because the loop below uses got's bounds to read both surfaces.
    bool same = got.Width() == expected.Width() && got.Height() == expected.Height();
    int firstX = -1, firstY = -1, differing = 0;
    if (same) {
        for (int y = 0; y < got.Height(); ++y)
            for (int x = 0; x < got.Width(); ++x)
                if (got.At(x, y) != expected.At(x, y)) {
                    // The count is still 0 only at the first mismatch, so the place kept is the
                    // first one going row by row from the top.
                    if (!differing++) {
                        firstX = x;
                        firstY = y;
                    }
                }
        same = differing == 0;
    }
    if (same) return ::testing::AssertionSuccess();
    gdi::WritePng(got, OutputPath(tag, "got"));
    gdi::WritePng(expected, OutputPath(tag, "expected"));
    auto failure = ::testing::AssertionFailure();
    failure << tag << ": " << got.Width() << "x" << got.Height() << " against " << expected.Width() << "x"
            << expected.Height();
    // When the sizes differ no pixel was compared and the place is still (-1, -1), so it must not
    // be read.
    if (differing)
        failure << ", " << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                << "): " << std::hex << got.At(firstX, firstY) << " instead of " << expected.At(firstX, firstY);
    // The '*' takes the place of the kind, so one pattern names both the got and the expected
    // file.
    return failure << " (pictures in " << OutputPath(tag, "*") << ")";
}

// The grid comes in by value and the plot callback writes into that copy, so the caller's grid
// stays as it was. A tool without a case here gives the grid back unchanged.
TCellGrid WithShape(TCellGrid grid, int16_t tool, TCellPos a, TCellPos b, Cell chr) {
    auto put = [&](int16_t col, int16_t row) { grid.Put(col, row, chr); };
    const PlotFn plot = MakePlotFn(put);
    switch (tool) {
    case TOOL_LINE: PlotLine(a.Col, a.Row, b.Col, b.Row, plot); break;
    case TOOL_FRAME: PlotFrame(a.Col, a.Row, b.Col, b.Row, plot); break;
    case TOOL_BLOCK: PlotBlock(a.Col, a.Row, b.Col, b.Row, plot); break;
    case TOOL_ELLIPSE: PlotEllipse(a.Col, a.Row, b.Col, b.Row, plot); break;
    default: break;
    }
    return grid;
}

// ---- Set-up and the step runner ----

void TProgramTest::SetUp() {
    // The reset comes before the display and the module are built, so that neither starts on state
    // left by an earlier test.
    framework::testhooks::ResetForTest();
    gdi::testhooks::ResetSysColorsForTest();
    Display = new display::THeadlessDisplay(1024, 768);
    Program = new harness::TProgramModule(*Display);
    Module = Program->Module;
}

void TProgramTest::TearDown() {
    user::testhooks::ClearFaults();
    // The program module was built on *Display, so it goes first and the display after it.
    delete Program;
    Program = nullptr;
    delete Display;
    Display = nullptr;
    framework::testhooks::ResetForTest();
    gdi::testhooks::ResetSysColorsForTest();
    for (int metric : {SM_CYMENU, SM_CYHSCROLL}) gdi::testhooks::SetSystemMetricForTest(metric, -1);
}

// Pass closeAtEnd as false when the script ends the program itself. The close request is otherwise
// one more step, counted in the check at the end.
int TProgramTest::Run(std::vector<TStep> steps, bool closeAtEnd) {
    if (closeAtEnd) steps.push_back([this] { Display->RequestClose(MainSurface()); });
    // Each queued callback holds its own reference to the script and the position, so neither
    // depends on Run's locals staying alive.
    auto script = std::make_shared<std::vector<TStep>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    // Each step runs when the program waits for input; a step that gave the program nothing to do is
    // followed by an expose, so the loop waits again instead of ending.
    struct TRunner {
        static void Step(TProgramTest* test, std::shared_ptr<std::vector<TStep>> script,
                         std::shared_ptr<size_t> next) {
            // The position moves on before the step runs, so afterwards it already names the
            // following step; after the last of three steps it is 3 and nothing more is queued.
            const size_t i = (*next)++;
            (*script)[i]();
            if (*next < script->size()) {
                // The next step is queued only once this one has returned, so the program can
                // handle this step's events before the next one looks at the result.
                test->Display->WhenIdle([test, script, next] { Step(test, script, next); });
                if (!test->Display->HasPendingEvents()) test->Display->Expose(test->MainSurface());
            }
        }
    };
    // Step indexes the script without a check, so an empty script must not be queued.
    if (!script->empty()) Display->WhenIdle([this, script, next] { TRunner::Step(this, script, next); });
    const int result = Program->RunWinMain();
    // Catches a program that quits early, where the remaining steps and their expectations would
    // otherwise be skipped silently.
    EXPECT_EQ(*next, script->size()) << "the message loop ended before the script did";
    return result;
}

// ---- The running program ----

TPictureWindow& TProgramTest::Main() {
    TPictureWindow* window = harness::MainWindow();
    if (!window) {
        ADD_FAILURE() << "no main window";
        // ADD_FAILURE only records the failure and carries on, and there is no window to return a
        // reference to.
        std::abort();
    }
    return *window;
}

TToolPanel& TProgramTest::Panel() { return *Main().ToolPanel(); }
TComboBox& TProgramTest::Box() { return *Panel().CharBox; }
HWND TProgramTest::Child(int id) { return harness::PanelControl(Main(), id); }

display::TSurfaceId TProgramTest::MainSurface() { return harness::MainSurface(*Display); }

// ---- Input ----

void TProgramTest::PointAt(HWND window, int x, int y) { harness::PointAt(*Display, window, x, y); }

// The window itself works out the centre, so the point follows its current cell size and panel
// height.
void TProgramTest::PointAtCell(int col, int row) {
    const POINT c = Main().CellCentre(TCellPos{static_cast<int16_t>(col), static_cast<int16_t>(row)});
    PointAt(Main().HWindow, c.x, c.y);
}

// Neither call takes a position: the button acts where the pointer was last put, so point first.
void TProgramTest::Press() { Display->Press(display::TMouseButton::Left); }
void TProgramTest::Release() { Display->Release(display::TMouseButton::Left); }

void TProgramTest::RightClick() {
    Display->Press(display::TMouseButton::Right);
    Display->Release(display::TMouseButton::Right);
}

void TProgramTest::ClickAt(HWND window, int x, int y) {
    PointAt(window, x, y);
    Press();
    Release();
}

void TProgramTest::ClickControl(int id) {
    const HWND control = Child(id);
    RECT r;
    // A client rectangle starts at (0, 0), so half of right and bottom is the middle: 24 by 20
    // gives (12, 10).
    GetClientRect(control, &r);
    ClickAt(control, r.right / 2, r.bottom / 2);
}

// Relies on the tool buttons' ids running on from ID_TOOL_FIRST in the order of the tool numbers.
void TProgramTest::SelectTool(int16_t tool) { ClickControl(ID_TOOL_FIRST + tool); }

// Needs at least one cell; a single one gives a press and release on the spot.
void TProgramTest::DragCells(const std::vector<TCellPos>& cells) {
    PointAtCell(cells.front().Col, cells.front().Row);
    Press();
    for (size_t i = 1; i < cells.size(); ++i) PointAtCell(cells[i].Col, cells[i].Row);
    Release();
}

void TProgramTest::TypeIntoBox(const std::string& utf8) {
    ClickAt(Box().HWindow, 6, 6);
    // End puts the caret behind the text and the two Backspaces remove up to two characters;
    // anything longer would keep its beginning. An empty string therefore only clears.
    Display->KeyDown(VK_END);
    Display->KeyUp(VK_END);
    for (int i = 0; i < 2; ++i) {
        Display->KeyDown(VK_BACK);
        Display->KeyUp(VK_BACK);
    }
    if (!utf8.empty()) Display->Type(utf8);
}

// ---- The screen ----

gdi::TSurface TProgramTest::Frame() {
    const gdi::TSurface* frame = Display->SurfacePixels(MainSurface());
    // With no frame presented yet, a 1 x 1 surface stands in, so a comparison fails on size
    // instead of reading through null.
    return frame ? *frame : gdi::TSurface(1, 1, 0xFFFFFFFF);
}

// Pixels beyond the frame's right or bottom edge are filled in: with a frame 100 wide, columns 90
// to 110 give ten real ones and ten filled. Left and top are not checked, so they must not be
// negative.
gdi::TSurface TProgramTest::Region(const gdi::TSurface& frame, RECT r) {
    gdi::TSurface out(r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.Pixels()[(y - r.top) * out.Width() + (x - r.left)] =
                (x < frame.Width() && y < frame.Height()) ? frame.At(x, y) : 0xFFFFFFFF;
    return out;
}

gdi::TSurface TProgramTest::GridPicture(const TCellGrid& grid) {
    return harness::GridPicture(grid, Main().CellWidth(), Main().CellHeight());
}

::testing::AssertionResult TProgramTest::CanvasShowsGrid(const std::string& tag) {
    // The cells and the frame's right and bottom lines, as far as the client area shows them.
    const TPictureWindow& w = Main();
    const gdi::TSurface frame = Frame();
    const gdi::TSurface picture = GridPicture(w.Grid());
    // Both regions are cut to the part they share. The canvas starts below the panel, so with a
    // frame 600 high, a panel of 40 and a picture of 601, 560 rows are compared.
    const int16_t width = static_cast<int16_t>(std::min(picture.Width(), frame.Width()));
    const int16_t height = static_cast<int16_t>(std::min(picture.Height(), frame.Height() - w.PanelHeight()));
    return SameSurface(
        Region(frame, RECT{0, w.PanelHeight(), width, static_cast<int16_t>(w.PanelHeight() + height)}),
        Region(picture, RECT{0, 0, width, height}), tag);
}

void TProgramTest::InvalidateAll() {
    InvalidateRect(Main().HWindow, nullptr, TRUE);
    InvalidateRect(Panel().HWindow, nullptr, TRUE);
    // Walks the panel's direct children, from the first through its siblings.
    for (HWND c = GetWindow(Panel().HWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        InvalidateRect(c, nullptr, TRUE);
}

// Nothing is captured when this is called: the frame is taken when the first step runs. The two
// steps share it through the pointer, and they must stay separate so that the loop can repaint
// between them.
std::vector<TStep> TProgramTest::ExpectFreshPaint(const std::string& tag) {
    auto before = std::make_shared<gdi::TSurface>(1, 1);
    return {
        [this, before] {
            *before = Frame();
            InvalidateAll();
        },
        [this, before, tag] { EXPECT_TRUE(SameSurface(Frame(), *before, tag + "-fresh-paint")); },
    };
}

std::string TProgramTest::ClipboardBytes(size_t size) {
    std::string bytes;
    if (!OpenClipboard(HWND())) return "<clipboard busy>";
    const HGLOBAL block = GetClipboardData(CF_TEXT);
    if (block) {
        const auto* p = static_cast<const char*>(GlobalLock(block));
        // GlobalSize may exceed the size asked for at allocation, and the copy does not stop at a
        // NUL, so the result can hold bytes past the text's end. Without CF_TEXT data it is empty.
        if (p) bytes.assign(p, std::min<size_t>(size, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return bytes;
}
