#pragma once
// Movable memory reached through handles: a table of zero-filled blocks.
#include "platform/types.h"

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes); // 0 when it cannot be had
void* GlobalLock(HGLOBAL block);              // nullptr for a handle that names no block
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block); // 0 on success, the handle when it failed
DWORD GlobalSize(HGLOBAL block);
