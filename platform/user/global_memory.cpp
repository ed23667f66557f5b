// SPDX-License-Identifier: MIT
// Global memory: real heap blocks behind checked handles, with lock counts. A block not asked to be
// zeroed starts filled with 0xCD, so code that relies on fresh memory being zero shows up in tests.
// A locked block cannot be freed, as on the original platform.
#include <vector>

#include "platform/user/test_hooks.h"
#include "platform/user/window_state.h"

namespace user {

namespace {
using TBlock = TGlobalBlock;
constexpr DWORD MAX_BLOCK = 16u * 1024 * 1024;

THandleTable<TBlock>& Blocks() { return State().Blocks; }
}   // namespace

int testhooks::LiveGlobalBlockCount() { return Blocks().Count(); }

// The clipboard frees blocks it owns even if the program left them locked.
void FreeGlobalBlock(HGLOBAL block) { Blocks().Remove(block.Value); }

}   // namespace user

using namespace user;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes > MAX_BLOCK || testhooks::ShouldFail(testhooks::TFault::GlobalAlloc)) return HGLOBAL();
    auto b = std::make_unique<TBlock>();
    b->Bytes.assign(bytes, (flags & GMEM_ZEROINIT) ? 0 : 0xCD);
    b->Flags = flags;
    return HGLOBAL(Blocks().Add(std::move(b)));
}

void* GlobalLock(HGLOBAL block) {
    TBlock* b = Blocks().Find(block.Value);
    if (!b || b->Bytes.empty() || testhooks::ShouldFail(testhooks::TFault::GlobalLock)) return nullptr;
    ++b->Locks;
    return b->Bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    TBlock* b = Blocks().Find(block.Value);
    if (!b || b->Locks == 0) return FALSE;
    --b->Locks;
    return b->Locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    TBlock* b = Blocks().Find(block.Value);
    if (!b || b->Locks > 0) return block;
    Blocks().Remove(block.Value);
    return HGLOBAL();
}

DWORD GlobalSize(HGLOBAL block) {
    TBlock* b = Blocks().Find(block.Value);
    return b ? static_cast<DWORD>(b->Bytes.size()) : 0;
}
