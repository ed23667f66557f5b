// SPDX-License-Identifier: MIT
// WinMain: construct the application, make the two shared brushes, run the message loop, then delete
// the brush it made and return the application's status. The command line is handed over and ignored.
#include "app/win_main.h"

#include "app/picture_app.h"
#include "app/texts.h"
#include "panel/brushes.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
    int16_t status = 0;
    {
        TPictureApp application(APP_NAME, instance, prevInstance, cmdLine, cmdShow);
        NullBrush = HBRUSH(GetStockObject(NULL_BRUSH));
        FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        application.Run();
        DeleteObject(FaceBrush);
        FaceBrush = HBRUSH();
        status = application.Status;
    }   // the application object goes here, before the status is returned
    return status;
}
