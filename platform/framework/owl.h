// SPDX-License-Identifier: MIT
// The application framework the program derives from: the application object, window objects with
// creation attributes and child lists, response tables that bind messages to member functions, controls,
// dialogs, the closing protocol and the error box. Plain C++ on top of the window layer.
#pragma once

#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/dialogs.h"
#include "platform/user/user.h"

// Keys of response tables: a message number, or ID_FIRST plus a child's id for every notification that
// child sends (WM_COMMAND from a control, whatever its code).
constexpr unsigned ID_FIRST = 0x8000;

// Framework error codes, kept in Status.
constexpr int EM_INVALIDCHILD = -1;
constexpr int EM_INVALIDCLIENT = -2;
constexpr int EM_INVALIDMAINWINDOW = -3;
constexpr int EM_INVALIDMODULE = -4;
constexpr int EM_INVALIDWINDOW = -5;
constexpr int EM_OUTOFMEMORY = -6;

class TWindowsObject;
class TApplication;

// Flags of a window object (SetFlags, IsFlagSet).
constexpr int WB_PREDEFINEDCLASS = 0x0001;   // its window belongs to a class of the platform (subclassed)

// The framework's procedures: every framework class is registered with FrameworkWindowProc; dialogs run
// FrameworkDialogProc. Both find the object of the window and hand the message to it.
LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FrameworkDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The message record handed to a response.
struct TMessage {
    HWND Receiver;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
    WORD LPLo() const { return LOWORD(static_cast<uint32_t>(LParam)); }
    WORD LPHi() const { return HIWORD(static_cast<uint32_t>(LParam)); }
};
using RTMessage = TMessage&;

// A static table of (key, member function) pairs for one class. A class answers from its own table first
// and then asks its base class (see Respond below); what nobody answers goes to DefWndProc.
template <class T>
class TResponseTable {
public:
    struct TEntry {
        unsigned Key;
        void (T::*Response)(TMessage&);
    };
    TResponseTable(std::initializer_list<TEntry> entries) : Entries(entries) {}
    bool Dispatch(T* object, TMessage& msg) const {
        for (const TEntry& e : Entries)
            if (e.Key == KeyOf(msg)) {
                (object->*e.Response)(msg);
                return true;
            }
        return false;
    }
    static unsigned KeyOf(const TMessage& msg);

private:
    std::vector<TEntry> Entries;
};

// Every class with a response table overrides Respond with one line:
//   bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || Base::Respond(msg); }
// KeyOf maps a control's WM_COMMAND to ID_FIRST + its id and every other message to its number.
unsigned ResponseKeyOf(const TMessage& msg);
template <class T>
unsigned TResponseTable<T>::KeyOf(const TMessage& msg) {
    return ResponseKeyOf(msg);
}

// Creation attributes of a window object, used when its window is created.
struct TWindowAttr {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT, Y = 0, W = CW_USEDEFAULT, H = 0;
    LPARAM Param = 0;
    int Id = 0;   // the control id of a child (the menu of a top-level window: unused here)
};

// The base of every window object: its window, title, parent, children and the dispatch of messages.
class TWindowsObject {
public:
    TWindowsObject(TWindowsObject* parent, LPCSTR title, TApplication* module = nullptr);
    virtual ~TWindowsObject();   // destroys the window if it still exists, then deletes the child objects

    HWND HWindow;
    char* Title = nullptr;   // own copy
    TWindowsObject* Parent = nullptr;
    int Status = 0;

    virtual LPCSTR GetClassName() = 0;
    virtual void GetWindowClass(WNDCLASS& wc);
    virtual bool Create() = 0;       // registers the class if needed and creates the window; false on failure
    virtual void SetupWindow();      // creates the windows of the children constructed before it runs, in order
    virtual BOOL CanClose();         // asks the children
    virtual void CloseWindow();      // CanClose, then destroy; the main window's destruction posts the quit message
    virtual void ShutDownWindow();   // destroy the window and delete this object
    virtual void Show(int showCmd);
    virtual void Paint(HDC dc, PAINTSTRUCT& ps);
    virtual void DefWndProc(TMessage& msg);
    virtual bool Respond(TMessage& msg);   // the bottom of every chain: answers nothing

    // Window objects come from a non-throwing allocator: a failed allocation gives a null pointer (tests
    // make one fail with framework::testhooks::FailNextWindowAllocation).
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    TWindowsObject* ChildWithId(int id);
    int GetId();
    TApplication* GetApplication();
    TApplication* GetModule() { return Module; }
    void SetFlags(int mask, bool on);
    bool IsFlagSet(int mask) const { return (Flags & mask) != 0; }
    int Flags = 0;
    const std::vector<TWindowsObject*>& Children() const { return ChildList; }

    // The window layer calls this for every message of the object's window (through the framework's
    // window procedure); it runs the response tables and falls back to DefWndProc.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static TWindowsObject* FromHandle(HWND hwnd);

protected:
    bool RegisterIfNeeded();
    void AddChild(TWindowsObject* child);
    void RemoveChild(TWindowsObject* child);
    void DetachWindow();            // the window is gone (WM_NCDESTROY)
    void AttachWindow(HWND hwnd);   // takes over an existing window of another class's procedure

    TApplication* Module = nullptr;
    std::vector<TWindowsObject*> ChildList;
    WNDPROC DefaultProc =
        nullptr;   // what DefWndProc calls: DefWindowProc, a control's class procedure, DefDlgProc
    friend LRESULT FrameworkWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend BOOL FrameworkDialogProc(HWND, UINT, WPARAM, LPARAM);
    friend class TApplication;
    friend class TWindow;
    friend class TDialog;
};

// A window: overlapped, child or popup, created from Attr.
class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, LPCSTR title, TApplication* module = nullptr);
    TWindowAttr Attr;
    LPCSTR GetClassName() override;               // "OWLWindow31"
    void GetWindowClass(WNDCLASS& wc) override;   // CS_HREDRAW | CS_VREDRAW, the arrow, the window colour
    bool Create() override;
    bool Respond(TMessage& msg) override;
    void WMPaint(TMessage& msg);             // BeginPaint, Paint, EndPaint (a platform control paints itself)
    void WMClose(TMessage& msg);             // CloseWindow
    void WMQueryEndSession(TMessage& msg);   // the session ends: CanClose (the application's, for the main window)
};

// A control: a child window with WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP at the given place.
class TControl : public TWindow {
public:
    TControl(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h,
             TApplication* module = nullptr);
};

// A push button of the platform's class "BUTTON".
class TButton : public TControl {
public:
    TButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, BOOL isDefault,
            TApplication* module = nullptr);
    LPCSTR GetClassName() override;   // "BUTTON"
};

// A list box of the platform's class "LISTBOX", and the list operations the combo box shares with it.
class TListBox : public TControl {
public:
    TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h, TApplication* module = nullptr);
    LPCSTR GetClassName() override;   // "LISTBOX"
    virtual int AddString(LPCSTR s);
    virtual int InsertString(LPCSTR s, int index);
    virtual int GetCount();
    virtual int FindString(LPCSTR s, int start);
    virtual int SetSelString(LPCSTR s, int start);
    virtual int GetString(LPSTR buffer, int index);
    virtual int GetSelIndex();
    virtual int SetSelIndex(int index);

protected:
    virtual UINT ListMessage(UINT listBoxMessage);   // LB_* for a list box, CB_* for a combo box
};

// A combo box of the platform's class "COMBOBOX". TextLen - 1 is sent as CB_LIMITTEXT right after its
// window is created; Attr may be changed until then.
class TComboBox : public TListBox {
public:
    TComboBox(TWindowsObject* parent, int id, int x, int y, int w, int h, DWORD style, WORD textLen,
              TApplication* module = nullptr);
    LPCSTR GetClassName() override;   // "COMBOBOX"
    void SetupWindow() override;
    WORD TextLen;
    int GetText(LPSTR buffer, int maxChars);
    void SetText(LPCSTR s);   // SetSelString(s, -1); if negative, SetWindowText and select all of it
    int GetEditSel(int& start, int& end);
    int SetEditSel(int start, int end);
    void ShowList();
    void HideList();

protected:
    UINT ListMessage(UINT listBoxMessage) override;
};

// A dialog made from a template found by name in its module.
class TDialog : public TWindowsObject {
public:
    TDialog(TWindowsObject* parent, LPCSTR name, TApplication* module = nullptr);
    ~TDialog() override;
    LPCSTR TemplateName = nullptr;   // own copy
    bool IsModal = false;
    LPCSTR GetClassName() override;       // the system's dialog class
    bool Create() override;               // modeless
    void SetupWindow() override;          // child objects take over the template's controls with their ids
    virtual int Execute();                // modal: returns the code the dialog ended with, or a negative Status
    virtual void Ok(TMessage& msg);       // IDOK: end with IDOK
    virtual void Cancel(TMessage& msg);   // IDCANCEL: end with IDCANCEL
    virtual void CloseWindow(int returnValue);
    void CloseWindow() override;
    bool Respond(TMessage& msg) override;
};

// The application object: also the module the program's resources are found in.
class TApplication {
public:
    TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
    virtual ~TApplication();   // deletes a main-window object still held

    LPCSTR Name;   // kept by pointer
    HINSTANCE hInstance;
    HINSTANCE hPrevInstance;
    LPSTR lpCmdLine = nullptr;   // own copy
    int nCmdShow = 0;
    TWindowsObject* MainWindow = nullptr;
    int16_t Status = 0;

    virtual void Run();
    virtual void InitApplication();   // first instance only: nothing by default
    virtual void InitInstance();      // InitMainWindow, create MainWindow, show it
    virtual void InitMainWindow();    // default: a plain TWindow titled with Name
    virtual void MessageLoop();
    virtual BOOL CanClose();
    virtual int ExecDialog(TWindowsObject* dialog);   // modal; deletes the dialog object; returns its result
    virtual TWindowsObject* MakeWindow(TWindowsObject* window);   // creates its window, or reports and deletes it
    virtual void Error(int errorCode);                            // the error box; No ends the program
};

TApplication* GetApplicationObject();
