// SPDX-License-Identifier: MIT
// Injected faults at the program's resource requests: each kind failing at every one of its requests in
// turn, through a scenario that does everything once, must end normally (or with the framework's error
// code when the main window is refused) and leave nothing behind; and where a failure has a stated
// behaviour (nothing copied, the clipboard closed empty, strokes not shown, the input method not opened,
// the framework's error box) that behaviour is checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "canvas/picture_window.h"
#include "panel/tool_panel.h"
#include "platform/user/input_method.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"
#include "tests/reliability/fuzz_failures.h"
#include "tests/reliability/isolated_run.h"
#include "tests/reliability/session_script.h"

namespace {

using user::testhooks::TFault;

// Makes chosen resource requests fail and checks how the program copes. A test builds a script of
// events, uses the hooks in TSessionOptions to arm a fault and look at the state, and judges what
// script::Run returns. EventIndex ties the script to the hooks: an event takes three characters,
// so a prefix of 12 characters gives 4, the index BeforeEvent sees just before the first event
// after that prefix. Runs that might crash go through RunIsolated, which reports how the child
// process ended.
int EventIndex(const std::string& before) { return static_cast<int>(before.size() / 3); }

// The clipboard's text, or "<none>".
std::string ClipboardText() {
    // A clipboard that cannot be opened reads "<busy>", so a test can tell it from one without
    // text.
    if (!OpenClipboard(HWND())) return "<busy>";
    std::string text = "<none>";
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
        // The text is copied while the block is locked, as the pointer must not be used after
        // GlobalUnlock.
        text = p;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

void PutText(HWND owner, const char* text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    // From here on the clipboard owns the block, so it is not freed here.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Runs the scenario with the fault armed at request n; answers whether it was hit (false: no such request).
bool RunWithFault(const std::string& events, TFault fault, int n, const char* name) {
    bool hit = false;
    TSessionOptions options;
    options.FaultsInjected = true;
    options.NoQuit = true;
    options.BeforeRun = [&](HINSTANCE) { user::testhooks::InjectFault(fault, n); };
    options.AfterRun = [&] {
        hit = true;
        // Asks for the fault n + 1 times more. If it is still armed, one of these calls uses it up
        // and answers true, so the run never reached request n. With n = 2 and one request made in
        // the run, the second call here is the one that fails. The loop needs n + 1 calls because
        // the run may have made no request at all.
        for (int i = 0; i <= n; ++i) hit = hit && !user::testhooks::ShouldFail(fault);
    };
    FuzzInputName = std::string(name) + " failing at request " + std::to_string(n);
    TSessionResult result = script::Run(events, options);
    // Without a hit the run had no failure in it, so there is nothing to judge and the caller
    // stops counting.
    if (hit) {
        EXPECT_TRUE(result.Clean) << FuzzInputName;
        // 0, or a framework error code: the main window refused, or an error box answered No.
        EXPECT_TRUE(result.Status == 0 || (result.Status >= -6 && result.Status <= -1))
            << FuzzInputName << ": status " << result.Status;
    }
    return hit;
}

// For each kind, requests 0, 1, 2 and so on fail in turn, each in a fresh session, until a session
// ends without reaching the armed one. The number of requests is thus found by running and need
// not be kept up to date here.
TEST(FaultInjection, EveryRequestOfEveryKindFailingOnceIsSurvivedWithoutLeaks) {
    const struct {
        TFault Fault;
        const char* Name;
    } kinds[] = {{TFault::GlobalAlloc, "GlobalAlloc"},
                 {TFault::GlobalLock, "GlobalLock"},
                 {TFault::GetDC, "GetDC"},
                 {TFault::OpenClipboard, "OpenClipboard"},
                 {TFault::LoadCursor, "LoadCursor"},
                 {TFault::LoadIcon, "LoadIcon"},
                 {TFault::CreateWindow, "CreateWindow"}};
    const std::string events = script::EverythingOnce();
    // Bounds the search. A kind that still has requests at this limit does not pass quietly: its
    // child finishes without writing "end", which is reported as a failure below.
    constexpr int LIMIT = 2000;
    for (const auto& kind : kinds) {
        int injected = 0, crashes = 0;
        // Each child runs requests from `from` on until one is not made; a crash is reported and the next
        // child carries on after it.
        for (int from = 0; from < LIMIT;) {
            TIsolatedRun run = RunIsolated([&](std::FILE* progress) {
                for (int n = from; n < LIMIT; ++n) {
                    // The number is written and flushed before the run, so if the child dies, the
                    // last line names the request it was trying.
                    std::fprintf(progress, "%d\n", n);
                    std::fflush(progress);
                    if (!RunWithFault(events, kind.Fault, n, kind.Name)) {
                        std::fprintf(progress, "end\n");
                        return;
                    }
                }
            });
            // A failed check inside the child reaches this process only through the exit code. A
            // crash is expected to give -1 here, so that it is reported once, below.
            EXPECT_EQ(run.ExitCode, run.Crashed ? -1 : 0) << kind.Name << ": a check failed (messages above)";
            bool ended = !run.Lines.empty() && run.Lines.back() == "end";
            int last = run.Lines.size() > (ended ? 1u : 0u)
                           ? std::stoi(run.Lines[run.Lines.size() - (ended ? 2 : 1)])
                           : from;
            if (ended) {
                // The last request tried was never made, so it is not counted: with 0, 1, 2, end
                // the injected ones are 0 and 1, which is 2 - 0.
                injected += last - from;
                break;
            }
            if (run.Crashed)
                ADD_FAILURE() << kind.Name << " failing at request " << last << ": the program crashed (signal "
                              << run.Signal << ")";
            else
                ADD_FAILURE() << kind.Name << " failing at request " << last << ": the run stopped with exit code "
                              << run.ExitCode << " (a sanitizer report, above)";
            ++crashes;
            // Here the last request did fail, so it counts: a child that started at 0 and died at
            // 1 adds 2, and the next one starts at 2.
            injected += last - from + 1;
            from = last + 1;
        }
        // A kind that is never requested would otherwise pass without testing anything.
        EXPECT_GT(injected, 0) << kind.Name << " is never requested";
        std::printf("fault injection: %s failed in turn at each of its %d requests, %d crashes\n", kind.Name,
                    injected, crashes);
    }
}

// The copy happens at the release that ends the drag, so the fault is armed just before that event
// and the clipboard is read just before the next one.
TEST(FaultInjection, CopyWhenTheClipboardOrItsBlockCannotBeHad) {
    const struct {
        const char* Name;
        bool Held;   // another window holds the clipboard open
        TFault Fault;
        bool Inject;
        const char* Text;   // the clipboard's text afterwards
        // It is 0 when the clipboard was left alone and also when the new block replaced the old
        // one. It is -1 when the clipboard was emptied, which frees the block of "old", and
        // nothing took its place.
        int BlockChange;    // global blocks afterwards against before the release
    } cases[] = {
        {"no fault", false, TFault::COUNT, false, "\x81\x40\x81\x40\x81\x40\r\n\x81\x40\x81\x40\x81\x40\r\n", 0},
        {"held open by another window", true, TFault::COUNT, false, "old", 0},
        {"OpenClipboard fails", false, TFault::OpenClipboard, true, "old", 0},
        {"GlobalAlloc fails", false, TFault::GlobalAlloc, true, "<none>", -1},
        {"GlobalLock fails", false, TFault::GlobalLock, true, "<none>", -1},
    };
    // The drag covers columns 1 to 3 and rows 1 to 2, which is why the fault-free case expects two
    // lines of three two-byte characters.
    const std::string before = script::Tool(5) + script::Cell(1, 1) + script::Press() + script::Cell(3, 2);
    const int release = EventIndex(before);
    for (const auto& c : cases) {
        int blocks = 0;
        bool checked = false;
        TSessionOptions options;
        options.FaultsInjected = true;
        options.BeforeEvent = [&](TProgramSession& s, int index) {
            // Known text from the start shows afterwards whether the program left the clipboard
            // alone or emptied it.
            if (index == 0) PutText(s.Holder, "old");
            if (index == release) {
                // Counted before anything is armed or held, so the difference taken later comes
                // from the release alone.
                blocks = user::testhooks::LiveGlobalBlockCount();
                if (c.Held) s.Holding = OpenClipboard(s.Holder) != FALSE;
                if (c.Inject) user::testhooks::InjectFault(c.Fault, 0);
            }
            if (index == release + 1) {
                // The holder has to let go first, or ClipboardText could not open the clipboard
                // and would give "<busy>".
                if (s.Holding) CloseClipboard();
                s.Holding = false;
                EXPECT_EQ(ClipboardText(), c.Text) << c.Name;
                EXPECT_EQ(user::testhooks::LiveGlobalBlockCount() - blocks, c.BlockChange) << c.Name;
                checked = true;
            }
        };
        FuzzInputName = c.Name;
        // The closing Wait supplies the event at release + 1; without it the checks there would
        // not run and `checked` would stay false.
        TSessionResult result = script::Run(before + script::Release() + script::Wait(), options);
        EXPECT_TRUE(checked && result.Clean && result.Status == 0) << c.Name;
    }
}

TEST(FaultInjection, DragWithoutADeviceContextStoresCellsThatShowAtTheNextPaint) {
    const std::string before =
        script::Tool(3) + script::Cell(0, 0) + script::Press() + script::Release() + script::Cell(2, 2);
    const int press = EventIndex(before);
    const std::string drag = script::Press() + script::Cell(4, 3) + script::Cell(5, 5) + script::Release();
    // The index of the first event behind the whole drag, where the button is up again.
    const int after = press + EventIndex(drag);
    int checks = 0;
    TSessionOptions options;
    options.FaultsInjected = true;
    options.BeforeEvent = [&](TProgramSession& s, int index) {
        TPictureWindow* w = s.Main();
        // Armed just before the press, so the first GetDC from there on fails, which is the one
        // for the drag.
        if (index == press) user::testhooks::InjectFault(TFault::GetDC, 0);
        if (index == press + 1) {
            // The drag has to be under way with the mouse captured even though it has no device
            // context.
            EXPECT_EQ(w->Dragging(), 1);
            EXPECT_FALSE(w->DragDC());
            EXPECT_EQ(GetCapture(), w->HWindow);
            ++checks;
        }
        if (index == after) {
            for (int16_t col = 2; col <= 5; ++col)
                for (int16_t row = 2; row <= 5; ++row)
                    EXPECT_EQ(w->Grid().Get(col, row), Cell::FromChar(w->CurrentChar())) << col << "," << row;
            // If the current character were blank, the loop above would also pass on an untouched
            // grid.
            EXPECT_NE(w->Grid().Get(2, 2), BLANK_CELL);
            EXPECT_FALSE(s.CanvasShowsGrid()) << "the cells were drawn without a device context";
            EXPECT_EQ(GetCapture(), HWND());
            // The cells are in the grid but not on the screen; this asks for the paint that brings
            // the two together before the next event.
            InvalidateRect(w->HWindow, nullptr, TRUE);
            ++checks;
        }
        if (index == after + 1) {
            EXPECT_TRUE(s.CanvasShowsGrid());
            ++checks;
        }
    };
    FuzzInputName = "GetDC fails at the press";
    // Two waits are needed: one for the checks right after the drag, one for the check after the
    // repaint.
    TSessionResult result = script::Run(before + drag + script::Wait() + script::Wait(), options);
    // Counts the hooks that ran, since a session that ended early would skip their checks without
    // a failure.
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(result.Clean && result.Status == 0);
}

TEST(FaultInjection, InputMethodRequestIsSkippedWhenItsBlockCannotBeHad) {
    const struct {
        const char* Name;
        bool Inject;
        TFault Fault;
        bool Open;
    } cases[] = {{"no fault", false, TFault::COUNT, true},
                 {"GlobalAlloc fails", true, TFault::GlobalAlloc, false},
                 {"GlobalLock fails", true, TFault::GlobalLock, false}};
    for (const auto& c : cases) {
        bool checked = false;
        TSessionOptions options;
        options.FaultsInjected = true;
        options.BeforeRun = [&](HINSTANCE) {
            // Armed before the program starts, so the first request of this kind during start-up
            // fails. The check at event 0 shows that this request belongs to the input method.
            if (c.Inject) user::testhooks::InjectFault(c.Fault, 0);
        };
        options.BeforeEvent = [&](TProgramSession& s, int index) {
            if (index == 0) {
                EXPECT_EQ(user::ImeOpenFor(s.Main()->ToolPanel()->CharBox->HWindow), c.Open) << c.Name;
                checked = true;
            }
        };
        FuzzInputName = c.Name;
        TSessionResult result = script::Run(script::Drag(1, 1, 3, 3), options);
        EXPECT_TRUE(checked && result.Clean && result.Status == 0) << c.Name;   // the handle was freed
    }
}

// The about box fails in two ways, by a refused window or a missing template, and each is answered
// with Yes and with No. After Yes a further drag has to work; after No the session has to end.
TEST(FaultInjection, AboutBoxThatCannotBeMadeGivesTheErrorBoxAndYesCarriesOn) {
    const struct {
        const char* Name;
        bool MissingTemplate;
        bool Yes;
    } cases[] = {{"window refused, Yes", false, true},
                 {"window refused, No", false, false},
                 {"template missing, Yes", true, true},
                 {"template missing, No", true, false}};
    const std::string before = script::Drag(1, 1, 2, 2);
    const int about = EventIndex(before);
    for (const auto& c : cases) {
        const std::string answer = c.Yes ? script::Key(1) : script::Key(2) + script::Key(1);   // Tab to No
        const std::string after = script::Drag(5, 5, 7, 5) + script::Wait();
        int checks = 0;
        TSessionOptions options;
        options.FaultsInjected = true;
        options.BeforeRun = [&](HINSTANCE module) {
            if (c.MissingTemplate) user::RemoveResource(module, "ABOUTDIALOG");
        };
        options.BeforeEvent = [&](TProgramSession& s, int index) {
            // Armed just before the about command, so the next window made is the about box. The
            // missing template needs no fault, as it was removed before the run.
            if (index == about && !c.MissingTemplate) user::testhooks::InjectFault(TFault::CreateWindow, 0);
            if (index == about + 1) {
                display::TSurfaceId box = s.DialogSurface();
                ASSERT_NE(box, 0u) << c.Name;
                EXPECT_EQ(s.Screen.Surface(box)->Desc.TitleUtf8, "Kivrel") << c.Name;
                ++checks;
            }
            // The first event after the answer, which is about + 2 for Yes with its one key and
            // about + 3 for No with two. After No the program has ended, so this hook and the next
            // do not run, hence 1 check instead of 3.
            if (index == about + 1 + EventIndex(answer)) {
                EXPECT_EQ(s.DialogSurface(), 0u) << c.Name;
                EXPECT_TRUE(IsWindowEnabled(s.Main()->HWindow)) << c.Name;
                ++checks;
            }
            // The index of the last event, the Wait behind the second drag. Cell 6, 5 lies in the
            // middle of that drag from 5, 5 to 7, 5.
            if (index == about + 1 + EventIndex(answer + after) - 1) {
                EXPECT_EQ(s.Main()->Grid().Get(6, 5), Cell::FromChar(s.Main()->CurrentChar())) << c.Name;
                ++checks;
            }
        };
        FuzzInputName = c.Name;
        TSessionResult result = script::Run(before + script::About() + answer + after, options);
        EXPECT_TRUE(result.Clean) << c.Name;
        EXPECT_EQ(result.Status, c.Yes ? 0 : -5) << c.Name << ": No quits with the error's code";
        EXPECT_EQ(checks, c.Yes ? 3 : 1) << c.Name << ": No ends the program, Yes carries on";
    }
}

TEST(FaultInjection, CursorThatCannotBeLoadedLeavesANullHandleAndDrawingGoesOn) {
    std::string events;
    // Every tool is picked and used, so drawing also goes through the tool whose cursor is
    // missing.
    for (int tool = 0; tool < 6; ++tool) events += script::Tool(tool) + script::Drag(tool, 1, tool + 3, 4);
    events += script::Shift() + script::Drag(1, 1, 2, 2) + script::Shift();
    int nullsSeen = 0;
    // The range has to cover all the cursor requests of the start-up. If the program comes to load
    // more cursors than this reaches, the sum at the end falls short and the limit must grow.
    for (int n = 0; n < 16; ++n) {
        int nulls = 0;
        TSessionOptions options;
        options.FaultsInjected = true;
        options.BeforeRun = [&](HINSTANCE) { user::testhooks::InjectFault(TFault::LoadCursor, n); };
        options.BeforeEvent = [&](TProgramSession& s, int index) {
            if (index == 0)
                for (HCURSOR c : s.Main()->Cursors()) nulls += !c;
        };
        FuzzInputName = "LoadCursor failing at request " + std::to_string(n);
        TSessionResult result = script::Run(events, options);
        // One fault fails one request, so at most one handle may be null; a run whose fault hit
        // none of the program's own cursors has 0.
        EXPECT_LE(nulls, 1) << FuzzInputName;
        EXPECT_TRUE(result.Clean && result.Status == 0) << FuzzInputName;
        nullsSeen += nulls;
    }
    EXPECT_EQ(nullsSeen, CURSOR_COUNT) << "each of the program's cursors failed once and was left null";
}

}   // namespace

// A child window that cannot be made (the panel, its buttons, the box, the tool buttons) must be reported
// by the framework like a refused main window, not end the program with a crash.
TEST(FaultInjection, ChildWindowThatCannotBeMadeIsReportedWithoutACrash) {
    const std::string events = script::Drag(1, 1, 3, 3);
    // Counting starts at 1 because request 0 is the main window, which has to exist before its
    // children. The upper end follows the number of child windows made at start-up and must change
    // with it.
    for (int n = 1; n <= 13; ++n) {
        TIsolatedRun run = RunIsolated([&](std::FILE*) {
            TSessionOptions options;
            options.FaultsInjected = true;
            options.BeforeRun = [&](HINSTANCE) { user::testhooks::InjectFault(TFault::CreateWindow, n); };
            FuzzInputName = "CreateWindow failing at request " + std::to_string(n);
            TSessionResult result = script::Run(events, options);
            EXPECT_EQ(result.Status, -3) << FuzzInputName;
            EXPECT_TRUE(result.Clean) << FuzzInputName;
        });
        // The checks in the lambda run in the child process; here the parent sees only whether it
        // crashed and its exit code.
        EXPECT_FALSE(run.Crashed) << "CreateWindow failing at request " << n << ": signal " << run.Signal;
        EXPECT_EQ(run.ExitCode, run.Crashed ? -1 : 0) << "request " << n << " (messages above)";
    }
}

// While the framework's error box for a refused about box is up, the desktop closes the main window; then
// the box is answered. Nothing may be used after it was deleted.
TEST(FaultInjection, MainWindowClosedUnderTheErrorBoxIsSafe) {
    const std::string before = script::Drag(1, 1, 2, 2);
    const int about = EventIndex(before);
    TIsolatedRun run = RunIsolated([&](std::FILE*) {
        TSessionOptions options;
        options.FaultsInjected = true;
        options.BeforeEvent = [&](TProgramSession& s, int index) {
            if (index == about) user::testhooks::InjectFault(TFault::CreateWindow, 0);
            // At this event the error box is up and not yet answered. The main window is asked to
            // close first, and the key that follows the Wait then answers the box.
            if (index == about + 1 && s.MainSurface()) s.Screen.RequestClose(s.MainSurface());
        };
        FuzzInputName = "main window closed under the error box";
        TSessionResult result =
            script::Run(before + script::About() + script::Wait() + script::Key(1) + script::Wait(), options);
        // Only a clean end is asked for; the status is left open.
        EXPECT_TRUE(result.Clean);
    });
    EXPECT_FALSE(run.Crashed) << "signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, run.Crashed ? -1 : 0) << "(messages above)";
}

// The device context for measuring the font cannot be had at start-up: the measurements stay 0 and the
// program goes on with cells of no size; it must still run and close cleanly (sanitizers included).
TEST(FaultInjection, StartUpWithoutADeviceContextForTheFont) {
    TIsolatedRun run = RunIsolated([&](std::FILE*) {
        TSessionOptions options;
        options.FaultsInjected = true;
        options.BeforeRun = [&](HINSTANCE) { user::testhooks::InjectFault(TFault::GetDC, 0); };
        options.BeforeEvent = [&](TProgramSession& s, int index) {
            if (index == 0) {
                // A width of 0 shows that the failed request was the one for measuring the font.
                // If another GetDC came first, this check would fail and the index in InjectFault
                // would need to change.
                EXPECT_EQ(s.Main()->CellWidth(), 0);
            }
        };
        FuzzInputName = "GetDC fails in the main window's set-up";
        TSessionResult result = script::Run(script::Drag(1, 1, 3, 3) + script::About() + script::About(), options);
        EXPECT_TRUE(result.Clean);
        EXPECT_EQ(result.Status, 0);
    });
    EXPECT_FALSE(run.Crashed) << "signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, run.Crashed ? -1 : 0) << "(messages above; a sanitizer report ends the child with 1)";
}
