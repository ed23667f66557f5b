/*
 * Draws a set of controls and a message box and saves three pictures of them as PNG files under
 * /tmp. The first shows the host with its buttons, edit, static and combo box, the second the
 * combo box dropped down, the third the message box. It checks nothing, so the pictures are its
 * only result.
 */
#include "tests/platform/controls/controls_fixture.h"
#include "platform/gdi/surface.h"
namespace controlstest {
TEST_F(ControlsTest, Debug) {
    HWND b = MakeControl("BUTTON", "&OK", BS_DEFPUSHBUTTON, 10, 10, 80, 28, 5);
    MakeControl("BUTTON", "\x8f\x49", BS_PUSHBUTTON, 100, 10, 40, 36, 6);
    HWND e = MakeControl("EDIT", "hello", WS_BORDER|ES_AUTOHSCROLL, 10, 60, 120, 20, 7);
    HWND s = MakeControl("STATIC", "Kivrel\nVersion 1.02", SS_CENTER, 150, 60, 128, 32, 8);
    HWND c = MakeControl("COMBOBOX", "", WS_VSCROLL|CBS_DROPDOWN|CBS_AUTOHSCROLL, 160, 109, 60, 108, 110);
    const char* const P[] = {"\x81\x9c", "\x84\xaa", "\x84\xab", "\x84\xac", "\x84\xad", "\x84\xae","\x84\xaf", "\x84\xb0", "\x84\xb1", "\x84\xb2", "\x84\xb3", "\x84\xb4"};
    for (int i = 0; i < 12; ++i) SendMessage(c, CB_INSERTSTRING, i, (LPARAM)P[i]);
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(e); Pump();
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1,3)); Pump();
    (void)b; (void)s;
    POINT p{0,0}; ClientToScreen(host,&p);
    gdi::WritePng(*screen.SurfacePixels(screen.SurfaceAt(p.x,p.y)), "/tmp/ctl1.png");
    SetFocus(c); SendMessage(c, CB_SHOWDROPDOWN, 1, 0); Pump();
    gdi::WritePng(*screen.SurfacePixels(screen.SurfaceAt(p.x,p.y)), "/tmp/ctl2.png");
    SendMessage(c, CB_SHOWDROPDOWN, 0, 0); Pump();
    // Queued before MessageBox because that call blocks. The step finds the box's own surface,
    // saves it, then presses N so that the box closes and the test can end.
    screen.WhenIdle([&]{ HWND d = GetActiveWindow(); POINT q{0,0}; ClientToScreen(d,&q); gdi::WritePng(*screen.SurfacePixels(screen.SurfaceAt(q.x,q.y)), "/tmp/ctl3.png"); screen.KeyDown('N'); screen.KeyUp('N');});
    MessageBox(host, "\x83\x47\x83\x89\x81\x5b\x94\xad\x90\xb6: \x83\x47\x83\x89\x81\x5b\x83\x52\x81\x5b\x83\x68 = -5\n\x91\xb1\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9?", "Kivrel", MB_YESNO|MB_ICONSTOP);
}
}
