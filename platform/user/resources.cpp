// SPDX-License-Identifier: MIT
// Modules and their named resources, cursor and icon handles, the system's stock cursors and icons,
// LoadCursor/LoadIcon/SetCursor/DrawIcon (the standard 16-colour palette is in standard_palette.cpp).
#include "platform/user/resources.h"
#include "platform/gdi/masked_image.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/names.h"
#include "platform/user/stock_images.h"
#include "platform/user/test_hooks.h"
#include "platform/user/window_state.h"

namespace user {

namespace {

// Named resources wait in per-module maps under their NameKey, and the first load of one copies
// its image into a cursor or icon object with a handle of its own. The module remembers that
// handle, or StockCursors and StockIcons do when the instance is null, so loading the name again
// gives the same handle. SetCursor and DrawIcon work from the handle alone and do not go back to
// the module. All the tables sit in State().Resources, so whatever resets the state empties them
// together.
TResources& R() { return State().Resources; }

HCURSOR MakeCursor(WORD module, const TCursorImage& image, bool arrow) {
    auto c = std::make_unique<TCursorObject>();
    c->Module = module;
    c->Image = image;
    c->Arrow = arrow;
    // The display's form of the picture is made once and kept in the object, because ApplyCursor
    // hands out a pointer to it. Image stays beside it for CursorImageOf.
    c->Shape =
        display::TCursorShape{image.Width, image.Height, image.HotX, image.HotY, image.AndBits, image.XorBits};
    return HCURSOR(R().Cursors.Add(std::move(c)));
}

HICON MakeIcon(WORD module, const TIconImage& image) {
    auto i = std::make_unique<TIconObject>();
    i->Module = module;
    i->Image = image;
    return HICON(R().Icons.Add(std::move(i)));
}

// LoadCursor and LoadIcon check a caller's name with IsIntResource first, so it is below 0x10000
// and the cast loses nothing.
WORD IdOf(LPCSTR name) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(name)); }

}   // namespace

HINSTANCE CreateModule(const char* name) {
    auto m = std::make_unique<TModule>();
    m->Name = name ? name : "";
    return HINSTANCE(R().Modules.Add(std::move(m)));
}

void DestroyModule(HINSTANCE module) {
    // Remove hands the module over, so its handle maps stay alive for the loops below and its
    // resources go when m leaves scope. A handle that is not in the table ends here.
    std::unique_ptr<TModule> m = R().Modules.Remove(module.Value);
    if (!m) return;
    for (auto& [name, h] : m->CursorHandles) R().Cursors.Remove(h);
    for (auto& [name, h] : m->IconHandles) R().Icons.Remove(h);
}

void AddCursorResource(HINSTANCE module, const char* name, TCursorImage image) {
    // Adding under a key in use replaces the stored image, but a handle already loaded keeps its
    // own copy, and LoadCursor goes on returning that handle.
    if (TModule* m = R().Modules.Find(module.Value)) m->Cursors[NameKey(name)] = std::move(image);
}

void AddIconResource(HINSTANCE module, const char* name, TIconImage image) {
    if (TModule* m = R().Modules.Find(module.Value)) m->Icons[NameKey(name)] = std::move(image);
}

void AddDialogResource(HINSTANCE module, const char* name, TDialogTemplate dialogTemplate) {
    if (TModule* m = R().Modules.Find(module.Value)) m->Dialogs[NameKey(name)] = std::move(dialogTemplate);
}

void RemoveResource(HINSTANCE module, const char* name) {
    TModule* m = R().Modules.Find(module.Value);
    if (!m) return;
    // The key goes from all three kinds at once. Handles loaded earlier stay, so LoadCursor and
    // LoadIcon still answer for a name that was loaded before its removal.
    std::string key = NameKey(name);
    m->Cursors.erase(key);
    m->Icons.erase(key);
    m->Dialogs.erase(key);
}

const TCursorImage* CursorImageOf(HCURSOR cursor) {
    TCursorObject* c = R().Cursors.Find(cursor.Value);
    // The pointer leads into the cursor object itself, so it is good only while the handle lives;
    // DestroyModule ends it for a module's cursors.
    return c ? &c->Image : nullptr;
}

const TIconImage* IconImageOf(HICON icon) {
    TIconObject* i = R().Icons.Find(icon.Value);
    return i ? &i->Image : nullptr;
}

const TDialogTemplate* FindDialogTemplate(HINSTANCE module, LPCSTR name) {
    TModule* m = R().Modules.Find(module.Value);
    // A null name is turned away because NameKey would take it for the integer resource "#0".
    if (!m || !name) return nullptr;
    auto it = m->Dialogs.find(NameKey(name));
    return it == m->Dialogs.end() ? nullptr : &it->second;
}

void ApplyCursor(HCURSOR cursor) {
    TCursorObject* c = R().Cursors.Find(cursor.Value);
    // The display gets a null shape for the stock arrow, for a null cursor and for a handle that
    // is not in the table.
    display::CurrentDisplay().SetCursor(c && !c->Arrow ? &c->Shape : nullptr);
}

int testhooks::LiveModuleCount() { return R().Modules.Count(); }

}   // namespace user

using namespace user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // The name is tested first, so a null one does not consult the fault switch.
    if (!name || testhooks::ShouldFail(testhooks::TFault::LoadCursor)) return HCURSOR();
    if (!instance) {
        if (!IsIntResource(name)) return HCURSOR();
        WORD id = IdOf(name);
        auto& stock = R().StockCursors;
        if (auto it = stock.find(id); it != stock.end()) return HCURSOR(it->second);
        const TCursorImage* image = StockCursorImage(id);
        if (!image) return HCURSOR();
        // Module 0 and the StockCursors map keep this handle out of every module's list, so
        // DestroyModule leaves it alone. The arrow is marked by its id for ApplyCursor.
        HCURSOR h = MakeCursor(0, *image, id == IdOf(IDC_ARROW));
        stock[id] = h.Value;
        return h;
    }
    TModule* m = R().Modules.Find(instance.Value);
    if (!m) return HCURSOR();
    std::string key = NameKey(name);
    // The remembered handle must still be in the cursor table. If its object is gone, a new one is
    // made below and takes its place in the map.
    if (auto it = m->CursorHandles.find(key); it != m->CursorHandles.end() && R().Cursors.Find(it->second))
        return HCURSOR(it->second);
    auto res = m->Cursors.find(key);
    if (res == m->Cursors.end()) return HCURSOR();
    HCURSOR h = MakeCursor(instance.Value, res->second, false);
    m->CursorHandles[key] = h.Value;
    return h;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    // The same steps as LoadCursor on maps of its own, so one name can stand for both a cursor and
    // an icon.
    if (!name || testhooks::ShouldFail(testhooks::TFault::LoadIcon)) return HICON();
    if (!instance) {
        if (!IsIntResource(name)) return HICON();
        WORD id = IdOf(name);
        auto& stock = R().StockIcons;
        if (auto it = stock.find(id); it != stock.end()) return HICON(it->second);
        const TIconImage* image = StockIconImage(id);
        if (!image) return HICON();
        HICON h = MakeIcon(0, *image);
        stock[id] = h.Value;
        return h;
    }
    TModule* m = R().Modules.Find(instance.Value);
    if (!m) return HICON();
    std::string key = NameKey(name);
    if (auto it = m->IconHandles.find(key); it != m->IconHandles.end() && R().Icons.Find(it->second))
        return HICON(it->second);
    auto res = m->Icons.find(key);
    if (res == m->Icons.end()) return HICON();
    HICON h = MakeIcon(instance.Value, res->second);
    m->IconHandles[key] = h.Value;
    return h;
}

HCURSOR SetCursor(HCURSOR cursor) {
    TState& s = State();
    HCURSOR old = s.CurrentCursor;
    // An unknown handle changes nothing, while a null cursor is accepted and stored. Both answer
    // the cursor in force before the call.
    if (cursor && !R().Cursors.Find(cursor.Value)) return old;
    s.CurrentCursor = cursor;
    if (cursor != old) ApplyCursor(cursor);
    return old;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    TIconObject* i = R().Icons.Find(icon.Value);
    if (!i || !gdi::IsValidDC(dc)) return FALSE;
    const TIconImage& img = i->Image;
    size_t n = static_cast<size_t>(img.Width) * img.Height;
    // Both arrays must cover the whole picture before anything reads them; an image with too few
    // entries draws nothing.
    if (img.ColourIndices.size() < n || img.Mask.size() < n) return FALSE;
    std::vector<uint32_t> colours(n);
    // The mask by 15 keeps any stored value inside the 16 palette entries: 17 would give entry 1.
    for (size_t k = 0; k < n; ++k) colours[k] = STANDARD_PALETTE[img.ColourIndices[k] & 15];
    gdi::DrawMaskedImage(dc, x, y, img.Width, img.Height, img.Mask.data(), colours.data());
    return TRUE;
}
