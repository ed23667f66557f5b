// SPDX-License-Identifier: MIT
// TApplication: the run of the program (first-instance and per-instance initialisation, the main window,
// the message loop), modal dialogs, and the error box through which the framework reports its failures.
#include "platform/framework/error_text.h"
#include "platform/framework/internal.h"
#include "platform/framework/test_hooks.h"

namespace framework {
void testhooks::FailNextProcInstance(bool fail) { State().ProcInstanceFails = fail; }
}   // namespace framework

TApplication* GetApplicationObject() { return framework::State().Application; }

// The window-procedure instance of the original platform is nothing here; its failure is kept as a
// fault switch so the path it takes is real.
TApplication::TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow)
    : Name(name), hInstance(instance), hPrevInstance(prevInstance), nCmdShow(cmdShow) {
    controls::UseStandardControls();   // the controls and dialogs the framework's classes are made of
    lpCmdLine = framework::CopyString(cmdLine ? cmdLine : "");
    framework::State().Application = this;
    if (framework::State().ProcInstanceFails) {
        framework::State().ProcInstanceFails = false;
        Status = EM_INVALIDMODULE;
    }
}

TApplication::~TApplication() {
    TWindowsObject* window = MainWindow;
    MainWindow = nullptr;   // the run is over: its destruction posts no quit message
    delete window;
    framework::UnregisterClasses(hInstance);
    delete[] lpCmdLine;
    if (framework::State().Application == this) framework::State().Application = nullptr;
}

void TApplication::Run() {
    if (!hPrevInstance) InitApplication();
    if (Status == 0) InitInstance();
    if (Status == 0)
        MessageLoop();
    else
        Error(Status);
}

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
    InitMainWindow();
    if (!MainWindow) {
        Status = EM_INVALIDMAINWINDOW;
        return;
    }
    MainWindow = MakeWindow(MainWindow);
    if (MainWindow)
        MainWindow->Show(nCmdShow);
    else
        Status = EM_INVALIDMAINWINDOW;
}

void TApplication::InitMainWindow() { MainWindow = new TWindow(nullptr, Name, this); }

void TApplication::MessageLoop() {
    ++framework::State().LoopDepth;
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    --framework::State().LoopDepth;
    Status = static_cast<int16_t>(msg.wParam);
}

BOOL TApplication::CanClose() { return MainWindow ? MainWindow->CanClose() : TRUE; }

// Creates the window of a window object; if it cannot be made, the failure is reported and the object
// discarded (null is returned).
TWindowsObject* TApplication::MakeWindow(TWindowsObject* window) {
    if (!window) {
        Error(EM_OUTOFMEMORY);
        return nullptr;
    }
    if (window->Create()) return window;
    Error(window->Status != 0 ? window->Status : EM_INVALIDWINDOW);
    if (MainWindow == window) MainWindow = nullptr;
    delete window;
    return nullptr;
}

int TApplication::ExecDialog(TWindowsObject* dialog) {
    if (!dialog) {
        Error(EM_OUTOFMEMORY);
        return EM_OUTOFMEMORY;
    }
    auto* modal = dynamic_cast<TDialog*>(dialog);
    int result = modal ? modal->Execute() : EM_INVALIDWINDOW;
    if (result < 0) Error(result);
    delete dialog;
    return result;
}

// Yes carries on. No ends the program: inside the message loop by the quit message with the code;
// before it, Status already holds the code and Run returns without a loop.
void TApplication::Error(int errorCode) {
    char text[128];
    wsprintf(text, framework::ERROR_BOX_FORMAT, errorCode);
    // The box is modal to the main window while it exists, so nothing can close that window (and delete
    // the objects a caller is still using) while the user answers.
    HWND owner = MainWindow && IsWindow(MainWindow->HWindow) ? MainWindow->HWindow : HWND();
    int answer = MessageBox(owner, text, Name, MB_YESNO | MB_ICONSTOP);
    if (answer == IDNO && framework::State().LoopDepth > 0) PostQuitMessage(errorCode);
}
