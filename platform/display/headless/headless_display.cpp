// SPDX-License-Identifier: MIT
// The headless display: surfaces and events in memory. See headless_display.h.
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/png_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace display {

// The environment is read once, here. With a directory named, each Present to a known surface also
// writes a PNG there; an empty value leaves saving off.
THeadlessDisplay::THeadlessDisplay(int width, int height) : screenWidth(width), screenHeight(height) {
    if (const char* dir = std::getenv("KIVREL_SAVE_FRAMES")) frameDir = dir;
}

TSurfaceId THeadlessDisplay::CreateSurface(const TSurfaceDesc& desc) {
    // One refusal only: the next creation fails with 0, the "none" id, and the one after it works
    // again.
    if (refuseSurface) {
        refuseSurface = false;
        return 0;
    }
    // Ids come from a rising counter, so input kept from a destroyed surface is not mistaken for
    // input to a newer one.
    TSurfaceId id = nextId++;
    TSurfaceState& s = surfaces[id];
    s.Desc = desc;
    s.Presented = std::make_unique<gdi::TSurface>(std::max(desc.Width, 0), std::max(desc.Height, 0));
    // The front of zOrder is the topmost surface. Hidden surfaces are listed too, so whoever walks
    // it must check Visible. Each id here must also be in surfaces, since the walkers look it up
    // with at().
    zOrder.insert(zOrder.begin(), id);
    return id;
}

void THeadlessDisplay::DestroySurface(TSurfaceId id) {
    surfaces.erase(id);
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), id), zOrder.end());
    // The focus passes to no other surface and no FocusLost is queued. pressSurface may keep the
    // dead id; PointerSurface checks for that.
    if (focused == id) focused = 0;
    if (capture == id) capture = 0;
    // Input the user already gave outlives the surface (display.h); the rest of its events go with it.
    std::erase_if(events, [id](const TEvent& e) { return e.Surface == id && !OutlivesSurface(e.Kind); });
}

void THeadlessDisplay::ShowSurface(TSurfaceId id, bool visible) {
    auto it = surfaces.find(id);
    if (it == surfaces.end()) return;
    it->second.Visible = visible;
    if (visible) {
        // Showing also brings the surface to the front and focuses it, without focus events.
        RaiseSurface(id);
    } else if (focused == id) {
        focused = 0;
    }
}

// The program's own move: it queues no Moved or Resized event, unlike Move and Resize below, which
// play the desktop's part.
void THeadlessDisplay::MoveSurface(TSurfaceId id, int x, int y, int width, int height) {
    auto it = surfaces.find(id);
    if (it == surfaces.end()) return;
    TSurfaceDesc& d = it->second.Desc;
    d.X = x;
    d.Y = y;
    d.Width = width;
    d.Height = height;
    it->second.Presented->Resize(std::max(width, 0), std::max(height, 0));
}

void THeadlessDisplay::SetTitle(TSurfaceId id, const std::string& utf8) {
    auto it = surfaces.find(id);
    if (it != surfaces.end()) it->second.Desc.TitleUtf8 = utf8;
}

void THeadlessDisplay::SetSurfaceIcon(TSurfaceId id, const TIconShape& icon) {
    auto it = surfaces.find(id);
    if (it != surfaces.end()) it->second.Icon = icon;
}

// Changes the focus silently. Focus is the one that queues FocusLost and FocusGained.
void THeadlessDisplay::RaiseSurface(TSurfaceId id) {
    if (!surfaces.count(id)) return;
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), id), zOrder.end());
    zOrder.insert(zOrder.begin(), id);
    focused = id;
}

namespace {

// Copies rows of n pixels, inline with the work chosen once per rectangle: the narrow boxes of a
// slanted line or a frame's sides would otherwise cost a library call a row, more than the copy.
// Rows under 8 pixels copy as one block of their known size; up to 64 as Blocks blocks of 8 pixels,
// the last one ending at the row's end (it may overlap the one before); wider rows go to the library.
template <size_t... I>
inline void CopyBlocks(uint32_t* to, const uint32_t* from, int n, std::index_sequence<I...>) {
    (std::memcpy(to + 8 * I, from + 8 * I, 8 * sizeof(uint32_t)), ...);
    // Needs n >= 8, or it would start before the row. For n = 20 there are three blocks: the fold
    // copies pixels 0-7 and 8-15, and this one copies 12-19, writing 12-15 twice.
    std::memcpy(to + n - 8, from + n - 8, 8 * sizeof(uint32_t));
}

// The unnamed parameter is the width, already fixed by Pixels; it is kept so that the signature
// fits the TCopy table.
template <int Pixels>
void CopyNarrowRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int, int rows) {
    for (; rows > 0; --rows, from += fromStride, to += toStride) std::memcpy(to, from, Pixels * sizeof(uint32_t));
}

template <int Blocks>
void CopyRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int n, int rows) {
    for (; rows > 0; --rows, from += fromStride, to += toStride) {
        // Nine blocks stands for every width over 64, where n is not bounded by the block count.
        if constexpr (Blocks > 8) {
            std::memcpy(to, from, n * sizeof(uint32_t));
        } else {
            CopyBlocks(to, from, n, std::make_index_sequence<Blocks - 1>());
        }
    }
}

// n must be at least 1, because entry 0 of NARROW is null; Present skips empty rectangles before
// it calls this. Strides count pixels, not bytes.
void CopyRect(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int n, int rows) {
    using TCopy = void (*)(uint32_t*, int, const uint32_t*, int, int, int);
    static constexpr TCopy NARROW[] = {nullptr,           CopyNarrowRows<1>, CopyNarrowRows<2>, CopyNarrowRows<3>,
                                       CopyNarrowRows<4>, CopyNarrowRows<5>, CopyNarrowRows<6>, CopyNarrowRows<7>};
    // Widths 8 to 64 round up to whole blocks: 8 gives index 0, 9 gives 1, 64 gives 7. From 65 on
    // the index is 8, the library copy.
    static constexpr TCopy BY_BLOCKS[] = {CopyRows<1>, CopyRows<2>, CopyRows<3>, CopyRows<4>, CopyRows<5>,
                                          CopyRows<6>, CopyRows<7>, CopyRows<8>, CopyRows<9>};
    (n < 8 ? NARROW[n] : BY_BLOCKS[n <= 64 ? (n + 7) / 8 - 1 : 8])(to, toStride, from, fromStride, n, rows);
}

}   // namespace

void THeadlessDisplay::Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) {
    auto it = surfaces.find(id);
    if (it == surfaces.end()) return;
    gdi::TSurface& frame = *it->second.Presented;
    // A rectangle reaching beyond the surface counts as whole too.
    const auto whole = [&](const RECT& r) {
        return r.left <= 0 && r.top <= 0 && r.right >= pixels.Width() && r.bottom >= pixels.Height();
    };
    const bool sized = frame.Width() == pixels.Width() && frame.Height() == pixels.Height();
    // A frame not drawn yet, or of another size, presented whole: a copy, with nothing filled first.
    if ((!sized || !frame.HasPixels()) && std::any_of(dirty.begin(), dirty.end(), whole)) {
        // The full copy covers whatever the other rectangles hold, so the loop below is not
        // needed.
        frame = pixels;
        ++presents;
        if (!frameDir.empty()) SaveFrame(id, frame);
        return;
    }
    // The rectangles are clipped to the size of pixels, so the frame must have that size before
    // any row is written.
    if (!sized) frame.Resize(pixels.Width(), pixels.Height());
    for (const RECT& r : dirty) {
        // Clipping keeps the copy inside both buffers: left -5 and right 10 copy columns 0 to 9.
        // What is empty after clipping is dropped.
        const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
        const int right = std::min<int>(r.right, pixels.Width()), bottom = std::min<int>(r.bottom, pixels.Height());
        if (left >= right || top >= bottom) continue;
        const int fromStride = pixels.Width(), toStride = frame.Width();
        CopyRect(frame.Pixels() + top * toStride + left, toStride, pixels.Pixels() + top * fromStride + left,
                 fromStride, right - left, bottom - top);
    }
    // Counts calls, not rectangles: a call with an empty list counts, one for an unknown surface
    // does not.
    ++presents;
    if (!frameDir.empty()) SaveFrame(id, frame);
}

void THeadlessDisplay::SaveFrame(TSurfaceId id, const gdi::TSurface& pixels) {
    char name[64];
    // One counter serves all surfaces, so the names sort in the order of presenting. Number 7 of
    // surface 2 becomes "/frame-00007-surface2.png"; the leading slash joins it to the directory.
    std::snprintf(name, sizeof name, "/frame-%05d-surface%u.png", frameNumber++, id);
    gdi::WritePng(pixels, frameDir + name);
}

TNext THeadlessDisplay::NextEvent(TEvent& event, bool wait) {
    // The script moves on only when the program waits with nothing queued, and by one callback a
    // call, so the program handles the input of one step before the next step runs.
    if (events.empty() && wait && !idleCallbacks.empty()) {
        // Taken off the queue before it runs, because the callback may itself call WhenIdle or
        // come back into NextEvent.
        std::function<void()> callback = std::move(idleCallbacks.front());
        idleCallbacks.pop_front();
        callback();
    }
    // If the step queued nothing, the answer is NoneYet while steps remain and NoMore after the
    // last. Without wait it is NoneYet, whatever remains.
    if (events.empty()) return wait && idleCallbacks.empty() ? TNext::NoMore : TNext::NoneYet;
    event = std::move(events.front());
    events.pop_front();
    // DestroySurface leaves surviving input with its old id; it is detached here, at delivery, and
    // keeps its screen position.
    if (event.Surface && !surfaces.count(event.Surface)) DetachFromSurface(event);
    return TNext::Event;
}

TNext THeadlessDisplay::NextEventBefore(TEvent& event, uint64_t untilMs) {
    // A queued event wins over a deadline already passed. Before the deadline this does not sleep:
    // it goes on as a waiting NextEvent.
    if (events.empty() && clockMs >= untilMs) return TNext::NoneYet;
    return NextEvent(event, true);
}

void THeadlessDisplay::SetCursor(const TCursorShape* shape) {
    // Keeps a copy, so the caller's shape need not live on. Null stands for the desktop's arrow.
    cursor = shape ? std::make_unique<TCursorShape>(*shape) : nullptr;
    ++cursorChanges;
}

void THeadlessDisplay::SetCapture(TSurfaceId id) { capture = id; }

void THeadlessDisplay::SetTextInput(TSurfaceId id, bool on, const RECT& area) {
    auto it = surfaces.find(id);
    if (it == surfaces.end()) return;
    it->second.TextInput = on;
    // The area is recorded also when text input is switched off.
    it->second.TextArea = area;
}

void THeadlessDisplay::PublishClipboardText(const std::string& utf8) {
    clipboard = utf8;
    ++publications;
}

bool THeadlessDisplay::RequestClipboardText(TSelection which) {
    ++clipboardReads;
    waitingReads.push_back(which);
    // The answer is only queued, never handed over within this call, as the interface demands.
    // With holdAnswers set, requests pile up until AnswerClipboard is called, once for each,
    // oldest first.
    if (!holdAnswers) AnswerClipboard();
    return true;
}

// The answer is queued behind the input already given, as a desktop's would arrive.
void THeadlessDisplay::AnswerClipboard(bool failed) {
    if (waitingReads.empty()) return;
    TEvent e;
    e.Kind = TEventKind::ClipboardText;
    e.Selection = waitingReads.front();
    waitingReads.pop_front();
    // Read when the answer is made, not when it was asked for: text copied by another program in
    // between is what the answer carries.
    const std::string& held = e.Selection == TSelection::Primary ? primary : clipboard;
    e.Answer = failed ? TDesktopText::Failed : held.empty() ? TDesktopText::NoText : TDesktopText::Text;
    if (e.Answer == TDesktopText::Text) e.Text = held;
    events.push_back(std::move(e));
}

// Does not count in publications, which tells the program's own copies from foreign ones.
void THeadlessDisplay::OtherProgramCopies(const std::string& utf8) { clipboard = utf8; }

void THeadlessDisplay::OtherProgramSelects(const std::string& utf8) { primary = utf8; }

void THeadlessDisplay::Beep() { ++beeps; }

void THeadlessDisplay::ScreenSize(int& width, int& height) {
    width = screenWidth;
    height = screenHeight;
}

// ---- Driving ----

TSurfaceId THeadlessDisplay::SurfaceAt(int x, int y) const {
    for (TSurfaceId id : zOrder) {
        const TSurfaceState& s = surfaces.at(id);
        const TSurfaceDesc& d = s.Desc;
        // Right and bottom edges are outside: X 10 with Width 100 covers 10 to 109. Front to back,
        // the first hit is the topmost.
        if (s.Visible && x >= d.X && y >= d.Y && x < d.X + d.Width && y < d.Y + d.Height) return id;
    }
    return 0;
}

TSurfaceId THeadlessDisplay::PointerSurface() const {
    // Capture comes first, then the surface of a held press, then whatever lies under the pointer.
    // The first two are checked for existence, since at() in MouseEvent would throw on a dead id.
    if (capture && surfaces.count(capture)) return capture;
    // While a button is held the desktop keeps reporting to the surface the press was on.
    if ((leftDown || rightDown) && surfaces.count(pressSurface)) return pressSurface;
    return SurfaceAt(pointerX, pointerY);
}

TEvent THeadlessDisplay::MouseEvent(TEventKind kind) const {
    TEvent e;
    e.Kind = kind;
    e.Surface = PointerSurface();
    e.ScreenX = pointerX;
    e.ScreenY = pointerY;
    // X and Y may fall outside the client area: with a captured surface at X 100 and the pointer
    // at 90, X is -10. With no surface they stay 0.
    if (e.Surface) {
        const TSurfaceDesc& d = surfaces.at(e.Surface).Desc;
        e.X = pointerX - d.X;
        e.Y = pointerY - d.Y;
    }
    e.Shift = shift;
    e.Control = control;
    e.Alt = alt;
    return e;
}

void THeadlessDisplay::MovePointer(int x, int y) {
    pointerX = x;
    pointerY = y;
    events.push_back(MouseEvent(TEventKind::MouseMove));
}

void THeadlessDisplay::Press(TMouseButton button) {
    // Built before the button counts as held; otherwise a stale pressSurface could be taken as the
    // target.
    TEvent e = MouseEvent(TEventKind::ButtonDown);
    e.Button = button;
    // Only the first button down sets the target; a second one pressed meanwhile goes to the same
    // surface.
    if (!leftDown && !rightDown) pressSurface = e.Surface;
    if (button == TMouseButton::Left) leftDown = true;
    if (button == TMouseButton::Right) rightDown = true;
    if (e.Surface && e.Surface != focused) {
        // A click on a surface gives it the desktop's focus first.
        Focus(e.Surface);
        // Focus does not restack, and RaiseSurface would skip the focus events, so the order is
        // changed here. The focus events stand in the queue before the ButtonDown.
        zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), e.Surface), zOrder.end());
        zOrder.insert(zOrder.begin(), e.Surface);
    }
    events.push_back(e);
}

void THeadlessDisplay::Release(TMouseButton button) {
    // Built while the button still counts as held, so the release reaches the surface of the press
    // even if the pointer has left it.
    TEvent e = MouseEvent(TEventKind::ButtonUp);
    e.Button = button;
    if (button == TMouseButton::Left) leftDown = false;
    if (button == TMouseButton::Right) rightDown = false;
    events.push_back(e);
}

void THeadlessDisplay::Click(int x, int y, TMouseButton button) {
    MovePointer(x, y);
    Press(button);
    Release(button);
}

void THeadlessDisplay::KeyDown(int vk, bool repeat) {
    // Modifiers change before the event is built here, but after it in KeyUp, so both events of
    // the Shift key itself carry Shift as true.
    if (vk == 0x10) shift = true;
    if (vk == 0x11) control = true;
    if (vk == 0x12) alt = true;
    TEvent e;
    e.Kind = TEventKind::KeyDown;
    e.Surface = focused;
    e.Key = vk;
    e.Repeat = repeat;
    e.Shift = shift;
    e.Control = control;
    e.Alt = alt;
    events.push_back(e);
}

void THeadlessDisplay::KeyUp(int vk) {
    TEvent e;
    e.Kind = TEventKind::KeyUp;
    e.Surface = focused;
    e.Key = vk;
    e.Shift = shift;
    e.Control = control;
    e.Alt = alt;
    events.push_back(e);
    if (vk == 0x10) shift = false;
    if (vk == 0x11) control = false;
    if (vk == 0x12) alt = false;
}

// Queues the text alone, with no key events around it.
void THeadlessDisplay::Type(const std::string& utf8) {
    TEvent e;
    e.Kind = TEventKind::TextCommit;
    e.Surface = focused;
    e.Text = utf8;
    events.push_back(e);
}

void THeadlessDisplay::Compose(const std::string& utf8, int cursorPos) {
    TEvent e;
    e.Kind = TEventKind::TextComposition;
    e.Surface = focused;
    e.Text = utf8;
    // A negative position puts the caret at the end. It counts bytes, so after one character of
    // three UTF-8 bytes it is 3.
    e.Cursor = cursorPos < 0 ? static_cast<int>(utf8.size()) : cursorPos;
    events.push_back(e);
}

// Only asks: the surface stays until the program destroys it.
void THeadlessDisplay::RequestClose(TSurfaceId id) {
    TEvent e;
    e.Kind = TEventKind::CloseRequest;
    e.Surface = id;
    events.push_back(e);
}

// The loss is queued before the gain. Id 0 takes the focus away from the program altogether and
// queues the loss alone.
void THeadlessDisplay::Focus(TSurfaceId id) {
    if (focused == id) return;
    if (focused) {
        TEvent lost;
        lost.Kind = TEventKind::FocusLost;
        lost.Surface = focused;
        events.push_back(lost);
    }
    focused = id;
    if (id) {
        TEvent gained;
        gained.Kind = TEventKind::FocusGained;
        gained.Surface = id;
        events.push_back(gained);
    }
}

void THeadlessDisplay::Resize(TSurfaceId id, int width, int height) {
    auto it = surfaces.find(id);
    if (it == surfaces.end()) return;
    // Only the description changes now; the presented frame keeps its old size until Present or
    // MoveSurface adapts it.
    it->second.Desc.Width = width;
    it->second.Desc.Height = height;
    TEvent e;
    e.Kind = TEventKind::Resized;
    e.Surface = id;
    e.Width = width;
    e.Height = height;
    events.push_back(e);
}

void THeadlessDisplay::Move(TSurfaceId id, int x, int y) {
    auto it = surfaces.find(id);
    if (it == surfaces.end()) return;
    it->second.Desc.X = x;
    it->second.Desc.Y = y;
    TEvent e;
    e.Kind = TEventKind::Moved;
    e.Surface = id;
    e.X = x;
    e.Y = y;
    events.push_back(e);
}

void THeadlessDisplay::Expose(TSurfaceId id) {
    TEvent e;
    e.Kind = TEventKind::Exposed;
    e.Surface = id;
    events.push_back(e);
}

void THeadlessDisplay::EndSession() {
    TEvent e;
    e.Kind = TEventKind::Quit;
    events.push_back(e);
}

// Queues the event as given and leaves the pointer, button, modifier and focus state alone: a
// pushed Shift KeyDown does not set shift.
void THeadlessDisplay::Push(const TEvent& event) { events.push_back(event); }

// Steps run in the order they were added, each from a waiting NextEvent.
void THeadlessDisplay::WhenIdle(std::function<void()> callback) { idleCallbacks.push_back(std::move(callback)); }

// ---- Reading ----

std::vector<TSurfaceId> THeadlessDisplay::VisibleSurfaces() const {
    std::vector<TSurfaceId> out;
    for (TSurfaceId id : zOrder)
        if (surfaces.at(id).Visible) out.push_back(id);
    return out;
}

// Topmost first, hidden surfaces included.
std::vector<TSurfaceId> THeadlessDisplay::AllSurfaces() const { return zOrder; }

// The pointer is into the display's own state and must not be used after DestroySurface for that
// id.
const THeadlessDisplay::TSurfaceState* THeadlessDisplay::Surface(TSurfaceId id) const {
    auto it = surfaces.find(id);
    return it == surfaces.end() ? nullptr : &it->second;
}

const gdi::TSurface* THeadlessDisplay::SurfacePixels(TSurfaceId id) const {
    const TSurfaceState* s = Surface(id);
    return s ? s->Presented.get() : nullptr;
}

uint32_t THeadlessDisplay::PixelAt(TSurfaceId id, int x, int y) const {
    const gdi::TSurface* p = SurfacePixels(id);
    // An unknown surface or a point outside the frame gives this value instead of failing.
    if (!p || x < 0 || y < 0 || x >= p->Width() || y >= p->Height()) return 0xFFFFFFFF;
    return p->At(x, y);
}

bool THeadlessDisplay::TextInputOn(TSurfaceId id) const {
    const TSurfaceState* s = Surface(id);
    return s && s->TextInput;
}

RECT THeadlessDisplay::TextInputArea(TSurfaceId id) const {
    const TSurfaceState* s = Surface(id);
    return s ? s->TextArea : RECT{};
}

}   // namespace display
