// SPDX-License-Identifier: MIT
// Opening the desktop display and managing its windows: one SDL window per surface, positions and sizes
// in unscaled pixels, focus handed back to owners, text input and screen size. Presentation, events,
// cursors, the clipboard and the X11 extras live in files of their own.
#include "platform/display/sdl/sdl_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_environment.h"
#include "platform/display/sdl/sdl_input_method_attempt.h"
#include "platform/display/sdl/sdl_limits.h"
#include "platform/display/sdl/sdl_signals.h"
#include "platform/display/sdl/sdl_wayland_bell.h"
#include "platform/display/sdl/sdl_wayland_cursor.h"
#include "platform/display/sdl/sdl_wayland_retired.h"
#include "platform/display/sdl/sdl_x11.h"
#include "platform/display/sdl/sdl_x11_errors.h"
#include "platform/display/sdl/sdl_x11_frame.h"
#include "platform/display/sdl/sdl_x11_input_queue.h"

namespace display {

namespace {

void SetHints() {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");                 // the input method's own candidate window
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");   // long compositions are not cut at 32 bytes
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");   // closing is the program's decision
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");    // the first click on a window counts
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");          // a held button keeps the mouse
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");     // an editor does not block the screensaver
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Where the window surface is a texture stretched to a high-density buffer (Wayland), by whole
    // pixels, whatever the user's own setting.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
}

// Only desktop drivers: SDL would otherwise fall back to its invisible "offscreen" driver. In a Wayland
// session native Wayland comes first: it is crisp at every integer scale on every compositor, with the
// input method and the clipboard, where X11 through XWayland is enlarged by the compositor except on
// GNOME with Xft.dpi set (README). X11 serves when no compositor answers; Wayland is tried only in a
// Wayland session (libwayland complains on stderr otherwise). SDL_VIDEODRIVER overrides.
const char* DesktopDrivers() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? "wayland,x11" : "x11";
}

std::string WhyNoDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) return "DISPLAY is not set";
    std::string why = "no display server answered";
    if (x && *x) why += std::string(" at DISPLAY=") + x;
    if (wayland && *wayland) why += std::string(" at WAYLAND_DISPLAY=") + wayland;
    return why;
}

// The display the video driver connected to, as its environment variable names it.
std::string DisplayName() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* name = std::getenv(driver && std::strcmp(driver, "wayland") == 0 ? "WAYLAND_DISPLAY" : "DISPLAY");
    return name ? name : "";
}

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// WM_NAME as UTF-8 too (SDL sets it to UTF-8 bytes typed Latin-1), after SDL has set its own.
void SetPlainName(SDL_Window* window, const std::string& utf8) {
    if (SDL_SysWMinfo info; X11Of(window, info))
        sdlx11::SetPlainName(info.info.x11.display, info.info.x11.window, utf8);
}

// The scale for the screen's work area; an invalid or too large KIVREL_SCALE is reported on stderr once.
// On Wayland the compositor's own scale already makes a point N x N pixels, so only KIVREL_SCALE counts
// there (GDK_SCALE and Xft.dpi are X11's), and the work area is in points.
// On X11 above scale 1, the window manager's frame counts too (asked for a window made for the question).
int ScaleForScreen(bool x11) {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) area = SDL_Rect{0, 0, 0, 0};
    const char* kivrel = std::getenv("KIVREL_SCALE");
    const char* gdk = x11 ? std::getenv("GDK_SCALE") : nullptr;
    const int dpi = x11 ? sdlx11::DesktopDpi() : 0;
    sdlconvert::TScaleChoice choice = sdlconvert::ChooseScale(kivrel, gdk, dpi, area.w, area.h);
    if (sdlx11::TFrame f; x11 && choice.Scale > 1 && sdlx11::ProbeFrame(sdlx11::FRAME_WAIT_MS, f))
        choice = sdlconvert::ChooseScale(kivrel, gdk, dpi, area.w, area.h, f.Left + f.Right, f.Top + f.Bottom);
    static bool warned = false;
    if (!choice.Warning.empty() && !warned) {
        warned = true;
        std::fprintf(stderr, "%s\n", choice.Warning.c_str());
    }
    return choice.Scale;
}

}   // namespace

std::unique_ptr<IDisplay> OpenSdlDisplay(std::string& error, bool* unusable) {
    sdlenv::NoBusAutolaunch();
    SetHints();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopDrivers());
    sdlsignals::BlockQuitSignals();
    // Before SDL_Init, which keeps the handlers it finds (see sdl_x11_errors.h). Only where X11 may be used.
    if (!chosen || !*chosen || std::string(chosen).find("x11") != std::string::npos) sdlx11::InstallErrorHandlers();
    const int freeDescriptors = sdllimits::FreeDescriptors(sdllimits::X11_DESCRIPTORS);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string shortage = sdllimits::DescriptorShortage(freeDescriptors);
        if (shortage.empty()) shortage = sdllimits::MemoryShortage();
        error = !shortage.empty() ? shortage : chosen && *chosen ? std::string(SDL_GetError()) : WhyNoDisplay();
        if (unusable) *unusable = !shortage.empty();
        SDL_Quit();
        sdlsignals::UnblockQuitSignals();
        return nullptr;
    }
    sdlx11::Open(SDL_GetCurrentVideoDriver());
    // An 8-bit screen opens, but no window surface can be had on it: say so now, not with a black window.
    if (SDL_DisplayMode mode{}; SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        error = sdllimits::DepthShortage(mode.format, sdllimits::X11ScreenDepth(), DisplayName());
        if (!error.empty()) {
            if (unusable) *unusable = true;
            sdlx11::Close();
            SDL_Quit();
            sdlsignals::UnblockQuitSignals();
            return nullptr;
        }
    }
    if (const std::string warning = sdllimits::DescriptorWarning(freeDescriptors);
        !warning.empty() && TSdlDisplay::OnX11())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, warning.c_str());
    sdlsignals::StartQuitWatcher();
    // On X11 the window surface is X11's own image (XShm), so updating a rectangle sends only that
    // rectangle; a texture-backed surface would redraw the whole window through OpenGL on every update.
    // Wayland has no such image: there the surface must be texture-backed, SDL's default.
    if (TSdlDisplay::OnX11()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_StopTextInput();   // on only where the window layer asks for it
    return std::unique_ptr<IDisplay>(new TSdlDisplay(ScaleForScreen(TSdlDisplay::OnX11())));
}

std::string NoDisplayMessage(const std::string& program, const std::string& error, bool unusable) {
    if (unusable) return program + ": " + error;
    return program + ": cannot open a display (" + error + "). To try it without a desktop: xvfb-run -a " + program;
}

TSdlDisplay::TSdlDisplay(int scale) : scale(scale) { StartOwnEvents(); }

bool TSdlDisplay::OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// Text this program put on the clipboard and still holds there goes to the clipboard manager, so it
// outlives the program; the wait is bounded so that quitting stays quick.
TSdlDisplay::~TSdlDisplay() {
    sdlime::ForgetSwitch();
    EndReleaseWatch();
    StopOwnEvents();
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [key, cursor] : cursors) SDL_FreeCursor(cursor);
    if (arrow) SDL_FreeCursor(arrow);
    for (auto& [id, w] : windows)
        if (w.Window) SDL_DestroyWindow(w.Window);
    sdlwayland::DestroyRetired();
    sdlwayland::Close();   // on SDL's connection: before SDL closes it
    sdlwayland::CloseBell();
    sdlx11::Close();
    sdlsignals::StopQuitWatcher();
    SDL_Quit();
}

TSdlDisplay::TWindowState* TSdlDisplay::Find(TSurfaceId id) {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
}

TSurfaceId TSdlDisplay::SurfaceOfWindow(uint32_t windowId) const {
    for (const auto& [id, w] : windows)
        if (w.Window && SDL_GetWindowID(w.Window) == windowId) return id;
    return 0;
}

uint32_t TSdlDisplay::NativeWindowId(TSurfaceId id) {
    TWindowState* w = Find(id);
    SDL_Window* window = w ? WindowOf(*w) : nullptr;
    SDL_SysWMinfo info;
    return window && X11Of(window, info) ? static_cast<uint32_t>(info.info.x11.window) : 0;
}

// On X11 the SDL window is made when the surface is first shown (or its X11 window is asked for), at the
// size and place the program has given it by then: a window made at once and sized before it shows would
// wait on the X server for each change. Elsewhere it is made at once, so that a window the display cannot
// make fails here.
TSurfaceId TSdlDisplay::CreateSurface(const TSurfaceDesc& desc) {
    TWindowState state;
    state.Desc = desc;
    state.Width = desc.Width > 0 ? desc.Width : 1;
    state.Height = desc.Height > 0 ? desc.Height : 1;
    state.X = desc.X;
    state.Y = desc.Y;
    if (!OnX11() && !MakeWindow(state)) return 0;
    TSurfaceId id = nextId++;
    windows[id] = std::move(state);
    return id;
}

// Makes the SDL window of a surface, hidden, at its present size and place, with what the desktop is told
// before a window first shows. A dialog's owner is made first, so the dialog can be marked as its.
bool TSdlDisplay::MakeWindow(TWindowState& w) {
    if (w.Window) return true;
    const TSurfaceDesc& desc = w.Desc;
    // High density on Wayland: a buffer of the output's scale (sdl_wayland.cpp).
    Uint32 flags =
        SDL_WINDOW_HIDDEN | (OnX11() ? 0 : SDL_WINDOW_ALLOW_HIGHDPI) | (desc.Resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = OnX11() ? nullptr : sdlwayland::TakeRetired(desc.Resizable);
    if (window) {   // a window a surface gave up (sdl_wayland_retired.h), made anew for this one
        SDL_SetWindowTitle(window, desc.TitleUtf8.c_str());
        SDL_SetWindowSize(window, w.Width * scale, w.Height * scale);
    } else {
        window = SDL_CreateWindow(desc.TitleUtf8.c_str(), w.X * scale, w.Y * scale, w.Width * scale,
                                  w.Height * scale, flags);
    }
    if (!window) return false;
    w.Window = window;
    GuardWindow(window, w.Width * scale, w.Height * scale);
    WatchOnWayland(w);
    SetPlainName(window, desc.TitleUtf8);
    if (SDL_SysWMinfo info; X11Of(window, info)) {
        sdlx11::SetWindowManagerHints(info.info.x11.display, info.info.x11.window, desc);
        sdlx11::KeepInputQueueShort(info.info.x11.display);
    }
    if (SDL_SysWMinfo info; desc.DefaultPosition && X11Of(window, info))
        sdlx11::LetManagerPlace(info.info.x11.display, info.info.x11.window);
    if (desc.Dialog)
        if (TWindowState* owner = Find(desc.Owner); owner && MakeWindow(*owner))
            SDL_SetWindowModalFor(window, owner->Window);
    return true;
}

// The SDL window of a surface made at its first show, or null (said on stderr once) if it cannot be made.
SDL_Window* TSdlDisplay::WindowOf(TWindowState& w) {
    if (w.Window || w.WindowFailed) return w.Window;
    if (!MakeWindow(w)) {
        w.WindowFailed = true;
        std::fprintf(stderr, "display: a window cannot be made: %s\n", SDL_GetError());
    }
    return w.Window;
}

// After a dialog (or any focused window) goes away, the keyboard goes back to its owner, or to another
// visible window, so typing never lands nowhere.
void TSdlDisplay::DestroySurface(TSurfaceId id) {
    TWindowState* w = Find(id);
    if (!w) return;
    bool hadFocus = keyboardFocus == id;
    TSurfaceId owner = w->Desc.Owner;
    ForgetOnWayland(*w);
    if (w->Window && !OnX11()) {
        sdlwayland::Retire(w->Window, w->Desc.Resizable);
    } else if (w->Window) {
        UnguardWindow(w->Window);
        SDL_DestroyWindow(w->Window);
    }
    windows.erase(id);
    if (capture == id) capture = 0;
    if (dragOwner == id) {
        EndReleaseWatch();
        dragOwner = 0;
    }
    if (focusWanted == id) focusWanted = 0;
    if (hadFocus) {
        keyboardFocus = 0;
        if (!Find(owner)) owner = 0;
        for (auto& [other, o] : windows)
            if (!owner && o.Visible) owner = other;
        if (owner) FocusSurface(owner);
    }
}

void TSdlDisplay::ShowSurface(TSurfaceId id, bool visible) {
    TWindowState* w = Find(id);
    if (!w || w->Visible == visible) return;
    w->Visible = visible;
    if (visible) {
        if (!w->Shown && w->Desc.DefaultPosition) KeepOnScreen(id, *w);
        SDL_Window* window = WindowOf(*w);
        if (!window || IsGone(window)) return;   // SDL would wait for ever for a gone window to map
        if (!w->Shown && w->Desc.DefaultPosition) FitFrame(id, *w);
        w->Shown = true;
        SDL_ShowWindow(window);   // the window layer gives the focus with RaiseSurface when it activates
        // Not on Wayland: the round trips this saves are X11's, and a compositor's window may need its
        // events handled before it can show a frame.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!w->Presented && !(driver && std::strcmp(driver, "wayland") == 0)) {
            awaitingFirstFrame = id;
            firstFrameDeadline = SDL_GetTicks64() + 100;
        }
    } else if (w->Window) {
        SDL_HideWindow(w->Window);
        if (keyboardFocus == id && Find(w->Desc.Owner)) FocusSurface(w->Desc.Owner);
    }
}

// Where no window manager places it, a window at the program's default position would show wherever that
// is, even partly off the screen: it is moved inside the work area before it shows, and the window layer
// hears of the move as from the desktop. A window manager places it anew when it maps it.
void TSdlDisplay::KeepOnScreen(TSurfaceId id, TWindowState& w) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) return;
    const int left = sdlconvert::FloorDiv(area.x, scale), top = sdlconvert::FloorDiv(area.y, scale);
    const int x = sdlconvert::KeptInside(w.X, w.Width, left, area.w / scale);
    const int y = sdlconvert::KeptInside(w.Y, w.Height, top, area.h / scale);
    if (x == w.X && y == w.Y) return;
    if (w.Window) SDL_SetWindowPosition(w.Window, x * scale, y * scale);
    w.X = x;
    w.Y = y;
    TEvent moved;   // told to the window layer as a move by the desktop
    moved.Kind = TEventKind::Moved;
    moved.Surface = id;
    moved.X = x, moved.Y = y;
    pending.push_back(moved);
}

void TSdlDisplay::MoveSurface(TSurfaceId id, int x, int y, int width, int height) {
    TWindowState* w = Find(id);
    if (!w) return;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (w->Window && (x != w->X || y != w->Y)) SDL_SetWindowPosition(w->Window, x * scale, y * scale);
    if (width != w->Width || height != w->Height) {
        if (w->Window) SDL_SetWindowSize(w->Window, width * scale, height * scale);
        w->Complete = false;
    }
    w->X = x;
    w->Y = y;
    w->Width = width;
    w->Height = height;
}

void TSdlDisplay::SetTitle(TSurfaceId id, const std::string& utf8) {
    TWindowState* w = Find(id);
    if (!w) return;
    w->Desc.TitleUtf8 = utf8;
    if (!w->Window) return;
    SDL_SetWindowTitle(w->Window, utf8.c_str());
    SetPlainName(w->Window, utf8);
}

// A window's icon goes to the desktop once a frame of it has been shown and the program waits for input:
// a window manager takes a changed icon at any time, and the icon's 86 KB at three sizes, sent earlier,
// would keep the X server from the first frame.
void TSdlDisplay::SetSurfaceIcon(TSurfaceId id, const TIconShape& icon) {
    TWindowState* w = Find(id);
    if (!w || icon.Width <= 0 || icon.Height <= 0 ||
        icon.Argb.size() < static_cast<size_t>(icon.Width) * static_cast<size_t>(icon.Height))
        return;
    if (w->Presented)
        GiveIcon(*w, icon);
    else
        w->LaterIcon = std::make_unique<TIconShape>(icon);
}

void TSdlDisplay::GiveLaterIcons() {
    for (auto& [id, w] : windows)
        if (w.LaterIcon && w.Presented) {
            const std::unique_ptr<TIconShape> icon = std::move(w.LaterIcon);
            GiveIcon(w, *icon);
        }
}

// On X11 the icon is set at 1, 2 and 4 times its size; elsewhere (or without libX11's calls) SDL sets it
// once. SDL copies the pixels, so the surface only borrows them.
void TSdlDisplay::GiveIcon(TWindowState& w, const TIconShape& icon) {
    if (SDL_SysWMinfo info; X11Of(w.Window, info) && sdlx11::SetIcons(info.info.x11.display, info.info.x11.window,
                                                                      sdlconvert::NetWmIcon(icon, {1, 2, 4})))
        return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.Argb.data()), icon.Width,
                                                        icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(w.Window, s);
    SDL_FreeSurface(s);
}

void TSdlDisplay::RaiseSurface(TSurfaceId id) {
    if (Find(id)) FocusSurface(id);
}

// Changing the focus during a drag loses the button's release on X11: such a change waits for the release.
// A window awaiting its first frame gets the focus once it is shown and the program waits (raising and
// focusing take round trips to the X server that need not come before the first frame).
void TSdlDisplay::FocusSurface(TSurfaceId id) {
    TakeLostRelease();
    if (buttonsHeld || (id && id == awaitingFirstFrame)) {
        focusWanted = id;
        return;
    }
    TWindowState* w = Find(id);
    if (!w || !w->Visible || !w->Window) return;
    SDL_RaiseWindow(w->Window);
    SDL_SetWindowInputFocus(w->Window);
}

// The window awaiting its first frame has it, or waited long enough: input flows, and the focus it was
// given meanwhile is given now.
void TSdlDisplay::EndFirstFrameWait() {
    if (!awaitingFirstFrame) return;
    awaitingFirstFrame = 0;
    if (!buttonsHeld) ApplyPendingFocus();
}

void TSdlDisplay::ApplyPendingFocus() {
    TSurfaceId id = focusWanted;
    focusWanted = 0;
    if (id) FocusSurface(id);
}

void TSdlDisplay::SetCapture(TSurfaceId id) {
    capture = Find(id) ? id : 0;
    // SDL's own capture lets the pointer leave the window while no button is held; the routing below
    // (TranslateMouse) does not depend on it succeeding.
    if (capture)
        sdlCaptureOn = SDL_CaptureMouse(SDL_TRUE) == 0;
    else if (sdlCaptureOn)
        sdlCaptureOn = SDL_CaptureMouse(SDL_FALSE) != 0;
}

void TSdlDisplay::SetTextInput(TSurfaceId id, bool on, const RECT& area) {
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    TWindowState* w = Find(id);
    if (!w) return;
    SDL_Rect r{area.left * scale, area.top * scale, (area.right - area.left) * scale,
               (area.bottom - area.top) * scale};
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void TSdlDisplay::Beep() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (OnX11())
        sdlx11::Bell();
    else if (driver && std::strcmp(driver, "wayland") == 0)
        sdlwayland::Bell();   // through the session's X server, where there is one
}

void TSdlDisplay::ScreenSize(int& width, int& height) {
    SDL_Rect r{0, 0, 640 * scale, 480 * scale};
    SDL_GetDisplayBounds(0, &r);
    width = r.w / scale;
    height = r.h / scale;
}

}   // namespace display
