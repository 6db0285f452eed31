#pragma once
// The profile commands' dialogs and the question about unsaved changes: "LAGRESOM" (Save as),
// "LISTBOX1" (Open) and "LISTBOX2" (Delete).
#include "platform/types.h"
#include "profiles/profile_index.h"

// Which list dialog runs: 1 Open, 2 Delete. Set before the dialog, read by PROCLISTBOX.
extern uint16_t listDialogMode;

// Kinds of promptSaveChanges.
constexpr int16_t PROMPT_NEW = 1;
constexpr int16_t PROMPT_OPEN = 2;
constexpr int16_t PROMPT_EXIT = 4;

// Asks "Save password-profile?" when the profile has unsaved changes, then carries out New
// (kind 1) or Open (kind 2); any other kind is Exit. Returns 1 only when the Exit may go on.
int16_t promptSaveChanges(HWND owner, int16_t kind);

// Opens index entry n as Open does: the profile file it names is loaded, and the entry becomes
// the document (its name, number and file; caption "Quorrel - " + name). False, with the
// document as it was, when the entry is not the one expected or its file cannot be loaded (the
// user has been told why). The caller draws the new batch.
bool openIndexEntry(int32_t n, const ExpectedEntry& expected);

BOOL PROCLAGRESOM(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PROCLISTBOX(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
