// Starting the program on the headless display and driving it from its first idle point. See
// program_session.h.
#include "bench/app/program_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "panel/panel_ids.h"
#include "panel/tool_panel.h"
#include "platform/framework/owl.h"
#include "platform/user/resources.h"
#include "platform/user/testing.h"

namespace bench {

namespace {

// The headless display, counting what it is given to present.
class TCountingDisplay : public display::THeadlessDisplay {
public:
    using THeadlessDisplay::THeadlessDisplay;
    void Present(display::TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) override
    {
        for (const RECT& r : dirty) {
            const int w = std::min<int>(r.right, pixels.Width()) - std::max<int>(r.left, 0);
            const int h = std::min<int>(r.bottom, pixels.Height()) - std::max<int>(r.top, 0);
            if (w > 0 && h > 0)
                Bytes += uint64_t(w) * uint64_t(h) * 4;
        }
        THeadlessDisplay::Present(id, pixels, dirty);
    }
    uint64_t Bytes = 0;
};

TCountingDisplay* screen = nullptr;

void PointAt(HWND window, int x, int y)
{
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(window, &p);
    screen->MovePointer(p.x, p.y);
}

}  // namespace

int RunProgram(const std::function<void()>& atFirstIdle)
{
    auto display = std::make_unique<TCountingDisplay>(1024, 768);
    screen = display.get();
    display::SetDisplay(screen);
    const HINSTANCE module = user::CreateModule("KIVREL");
    RegisterProgramResources(module);
    screen->WhenIdle([&] {
        atFirstIdle();
        screen->RequestClose(MainSurface());
    });
    char commandLine[] = "";
    const int status = WinMain(module, HINSTANCE(), commandLine, SW_SHOWNORMAL);
    user::DestroyModule(module);
    display::SetDisplay(nullptr);
    screen = nullptr;
    return status;
}

display::THeadlessDisplay& Screen() { return *screen; }
uint64_t BytesPresented() { return screen ? screen->Bytes : 0; }

TPictureWindow& MainWindow()
{
    TApplication* application = GetApplicationObject();
    auto* window = application ? dynamic_cast<TPictureWindow*>(application->MainWindow) : nullptr;
    if (!window) {
        std::fprintf(stderr, "app_bench: the program has no main window\n");
        std::exit(1);
    }
    return *window;
}

display::TSurfaceId MainSurface()
{
    const char* title = "\xE3\x82\xAD\xE3\x83\x96\xE3\x83\xAC\xE3\x83\xAB";   // キブレル
    for (display::TSurfaceId id : screen->AllSurfaces())
        if (screen->Surface(id)->Desc.TitleUtf8 == title)
            return id;
    return 0;
}

void PointAtCell(TCellPos cell)
{
    const POINT c = MainWindow().CellCentre(cell);
    PointAt(MainWindow().HWindow, c.x, c.y);
}

void Press() { screen->Press(display::TMouseButton::Left); }
void Release() { screen->Release(display::TMouseButton::Left); }

void SelectTool(int16_t tool)
{
    const HWND button = GetDlgItem(MainWindow().ToolPanel->HWindow, ID_TOOL_FIRST + tool);
    RECT r;
    GetClientRect(button, &r);
    PointAt(button, r.right / 2, r.bottom / 2);
    Press();
    Release();
    Pump();
    if (CurrentTool != tool) {
        std::fprintf(stderr, "app_bench: the click on tool button %d did not select it\n", tool);
        std::exit(1);
    }
}

bool Pump() { return user::PumpMessages(); }

std::vector<uint32_t> FramePixels()
{
    const gdi::TSurface* frame = screen->SurfacePixels(MainSurface());
    if (!frame)
        return {};
    return std::vector<uint32_t>(frame->Pixels(), frame->Pixels() + frame->Width() * frame->Height());
}

int FrameWidth()
{
    const gdi::TSurface* frame = screen->SurfacePixels(MainSurface());
    return frame ? frame->Width() : 0;
}

int FrameHeight()
{
    const gdi::TSurface* frame = screen->SurfacePixels(MainSurface());
    return frame ? frame->Height() : 0;
}

std::vector<int> Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    std::vector<int> at;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            at.push_back(static_cast<int>(i));
    return at;
}

}  // namespace bench
