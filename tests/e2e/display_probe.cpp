// SPDX-License-Identifier: MIT
// A probe of the desktop display alone (no window layer): it shows a patterned surface, writes the frame it
// presented as PNG, prints every display event as one line on stdout, and reacts to a few keys so the
// end-to-end scripts can check presentation, mouse routing, keys, text, clipboard, exposure, resizing
// (it repaints at the new size and writes FRAME-resized.png) and scaling.
//   kivrel_display_probe FRAME.png      keys: C clipboard, P change one cell (writes FRAME-cell.png),
//                                       T text input on, D show a dialog over the window, H hide it,
//                                       K set a cursor, R print the desktop's key repeat, B beep, Q quit
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/display/sdl/sdl_display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_output.h"

namespace {

// The probe opens the desktop display, paints a surface with a pattern computed from the
// coordinates, saves it as PNG and presents it, then loops on events until a close, a quit or Q.
// Each event is printed before it is acted on, and key-downs without Shift are then taken as
// commands. The pixel surface in main is shared state: the first paint, a resize and the one-cell
// change all write to it, and each then both presents it and saves it. Status lines such as
// "ready" and "repainted" come after the work they report, so a script can wait for them.
constexpr int PROBE_W = 200, PROBE_H = 150;

// Each byte wraps at 256: x = 37, y = 20 gives 259 & 0xFF = 3, 260 & 0xFF = 4 and 37 ^ 20 = 0x31,
// so 0x030431. As 7 and 13 are odd, no two pixels within a 256 x 256 area share a colour, and a
// shifted or misplaced copy shows.
uint32_t PatternPixel(int x, int y) {
    return (static_cast<uint32_t>(x * 7 & 0xFF) << 16) | (static_cast<uint32_t>(y * 13 & 0xFF) << 8) |
           static_cast<uint32_t>((x ^ y) & 0xFF);
}

const char* KindName(display::TEventKind k) {
    using K = display::TEventKind;
    switch (k) {
    case K::MouseMove: return "move";
    case K::ButtonDown: return "down";
    case K::ButtonUp: return "up";
    case K::KeyDown: return "keydown";
    case K::KeyUp: return "keyup";
    case K::TextCommit: return "text";
    case K::TextComposition: return "compose";
    case K::CloseRequest: return "close";
    case K::FocusGained: return "focus";
    case K::FocusLost: return "unfocus";
    case K::Resized: return "resized";
    case K::Moved: return "moved";
    case K::Exposed: return "exposed";
    case K::Quit: return "quit";
    case K::ClipboardText: return "clipboard";
    }
    // Reached only for a value that none of the cases lists; the line is still printed, with "?"
    // as its first word.
    return "?";
}

void PrintEvent(const display::TEvent& e) {
    using K = display::TEventKind;
    std::cout << KindName(e.Kind) << ' ' << e.Surface;
    switch (e.Kind) {
    case K::MouseMove:
    case K::ButtonDown:
    case K::ButtonUp:
        std::cout << ' ' << e.X << ' ' << e.Y << ' ' << e.ScreenX << ' ' << e.ScreenY;
        // A move line ends after the four coordinates; a press or release has the button number as
        // a fifth value.
        if (e.Kind != K::MouseMove) std::cout << ' ' << static_cast<int>(e.Button);
        break;
    case K::KeyDown:
    case K::KeyUp:
        std::cout << ' ' << e.Key << (e.Shift ? " shift" : "") << (e.Control ? " ctrl" : "")
                  << (e.Alt ? " alt" : "") << (e.Repeat ? " repeat" : "");
        break;
    case K::TextCommit: std::cout << ' ' << e.Text; break;
    // The text goes last because it may contain spaces, so the caret stays a fixed field before
    // it.
    case K::TextComposition: std::cout << ' ' << e.Cursor << ' ' << e.Text; break;
    case K::Resized: std::cout << ' ' << e.Width << ' ' << e.Height; break;
    case K::Moved: std::cout << ' ' << e.X << ' ' << e.Y; break;
    default: break;
    }
    // endl flushes, so a script reading through a pipe gets the line at once.
    std::cout << std::endl;
}

void Paint(gdi::TSurface& pixels) {
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) pixels.Pixels()[y * pixels.Width() + x] = PatternPixel(x, y);
}

display::TCursorShape CrossCursor() {
    display::TCursorShape c;
    c.Width = c.Height = 16;
    c.HotX = c.HotY = 7;
    // One entry per pixel, 16 x 16 = 256. AND 1 with XOR 0 is transparent, so the cursor starts
    // out empty.
    c.AndBits.assign(256, 1);
    c.XorBits.assign(256, 0);
    for (int i = 0; i < 16; ++i) {
        c.AndBits[7 * 16 + i] = 0;                              // black bar
        // Runs after the black bar's line, so where the bars cross, at the hot spot (7, 7), the
        // pixel has AND 0 and XOR 1 and is white.
        c.AndBits[i * 16 + 7] = 0, c.XorBits[i * 16 + 7] = 1;   // white bar
    }
    // AND is still 1 here, and with XOR 1 that means invert.
    c.XorBits[0] = 1;   // one inverting pixel
    return c;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kivrel_display_probe FRAME.png\n";
        return 2;
    }
    std::string frame = argv[1];
    std::string error;
    std::unique_ptr<display::IDisplay> opened = display::OpenSdlDisplay(error);
    if (!opened) {
        std::cerr << display::NoDisplayMessage("kivrel_display_probe", error) << '\n';
        return 1;
    }
    // The cast is not checked at run time: it holds only while OpenSdlDisplay makes a TSdlDisplay.
    // The unique_ptr keeps ownership.
    auto& sdl = static_cast<display::TSdlDisplay&>(*opened);

    gdi::TSurface pixels(PROBE_W, PROBE_H);
    Paint(pixels);
    gdi::WritePng(pixels, frame);

    display::TSurfaceDesc desc;
    desc.X = 50, desc.Y = 40, desc.Width = PROBE_W, desc.Height = PROBE_H, desc.TitleUtf8 = "kivrel probe 試験";
    desc.Resizable = true;
    display::TSurfaceId main = sdl.CreateSurface(desc);
    display::TSurfaceDesc dialogDesc;
    dialogDesc.X = 100, dialogDesc.Y = 80, dialogDesc.Width = 80, dialogDesc.Height = 60;
    // The owner is given by its id, so the main surface has to be created first.
    dialogDesc.TitleUtf8 = "probe dialog", dialogDesc.Dialog = true, dialogDesc.Owner = main;
    display::TSurfaceId dialog = sdl.CreateSurface(dialogDesc);
    gdi::TSurface dialogPixels(80, 60, 0x00FF00);

    sdl.ShowSurface(main, true);
    sdl.Present(main, pixels, {RECT{0, 0, PROBE_W, PROBE_H}});
    std::cout << "ready " << sdl.NativeWindowId(main) << " scale " << sdl.Scale() << std::endl;

    display::TCursorShape cross = CrossCursor();
    display::TEvent e;
    while (sdl.NextEvent(e, true) == display::TNext::Event) {
        PrintEvent(e);
        if (e.Kind == display::TEventKind::Quit || e.Kind == display::TEventKind::CloseRequest) break;
        if (e.Kind == display::TEventKind::ButtonDown) sdl.SetCapture(e.Surface);
        if (e.Kind == display::TEventKind::ButtonUp) sdl.SetCapture(0);
        // Without the surface test, a resize of the dialog would resize the main window's pixels.
        if (e.Kind == display::TEventKind::Resized && e.Surface == main) {
            pixels.Resize(e.Width, e.Height);
            Paint(pixels);
            // The casts are needed because braces refuse to narrow a non-constant int to RECT's
            // 16-bit fields.
            sdl.Present(main, pixels, {RECT{0, 0, static_cast<int16_t>(e.Width), static_cast<int16_t>(e.Height)}});
            // Drops the last four characters, taken to be ".png": out.png becomes out-resized.png.
            gdi::WritePng(pixels, frame.substr(0, frame.size() - 4) + "-resized.png");
            std::cout << "repainted" << std::endl;
        }
        // Key codes for letters are upper case even without Shift, hence the capitals below. Ctrl,
        // Alt and repeats are not filtered out, so a held key runs its command again.
        if (e.Kind != display::TEventKind::KeyDown || e.Shift) continue;
        switch (e.Key) {
        case 'C':
            // The length is explicit because a plain C string would end at the NUL: 13 bytes up to
            // the space, 6 of UTF-8, the NUL and 5 for "after" make 25.
            sdl.PublishClipboardText(std::string("line1\r\nline2 \xE6\x97\xA5\xE6\x9C\xAC\0after", 25));
            std::cout << "published" << std::endl;
            break;
        case 'P': {
            // Taken before presenting, so that the difference printed below leaves out the bytes
            // of earlier frames.
            uint64_t before = sdl.BytesPresented();
            for (int y = 32; y < 48; ++y)
                for (int x = 16; x < 32; ++x) pixels.Pixels()[y * PROBE_W + x] = 0xFF00FF;
            // Right and bottom are exclusive: 16 to 32 and 32 to 48 cover just the 16 x 16 pixels
            // changed.
            sdl.Present(main, pixels, {RECT{16, 32, 32, 48}});
            gdi::WritePng(pixels, frame.substr(0, frame.size() - 4) + "-cell.png");
            std::cout << "presented " << sdl.BytesPresented() - before << std::endl;
            break;
        }
        case 'T':
            sdl.SetTextInput(main, true, RECT{10, 10, 42, 26});
            std::cout << "text input on" << std::endl;
            break;
        case 'D':
            sdl.ShowSurface(dialog, true);
            sdl.Present(dialog, dialogPixels, {RECT{0, 0, 80, 60}});
            std::cout << "dialog " << sdl.NativeWindowId(dialog) << std::endl;
            break;
        // Hidden, not destroyed, so D can show the same dialog again.
        case 'H': sdl.ShowSurface(dialog, false); break;
        case 'K': sdl.SetCursor(&cross); break;
        case 'R': {
            const display::TKeyRepeat r = sdl.KeyRepeat();
            std::cout << "keyrepeat " << (r.On ? "on " : "off ") << r.DelayMs << ' ' << r.IntervalMs << std::endl;
            break;
        }
        case 'B':
            sdl.Beep();
            std::cout << "beeped" << std::endl;
            break;
        // A break would leave only the switch and go on waiting for events.
        case 'Q': return 0;
        default: break;
        }
    }
    return 0;
}
