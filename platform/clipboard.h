#pragma once
// The clipboard, for passwords: a copy goes to the clipboard only, never to the primary
// selection, and carries the hint that tells clipboard managers to keep no history of it.
// Without a display the copy is held in the process, so that tests can read it.
#include "platform/secret_memory.h"

#include <cstdint>
#include <string_view>

namespace platform {

// Puts 1252 text on the clipboard. When clearAfterSeconds is not 0 the clipboard is emptied
// that many seconds later, if it still holds this copy. A new copy replaces the old one and its
// clearing.
void copySecretText(std::string_view text, uint32_t clearAfterSeconds);
// Empties the clipboard now if it still holds the last copy made by copySecretText.
void clearCopiedSecret();
// What the clipboard holds as text (1252), empty when nothing; as another program pasting it
// would take it.
SecretText clipboardText();
// Whether the clipboard still holds the last copy made by copySecretText.
bool clipboardHoldsCopy();
// Whether a clipboard manager may keep a copy of what is copied, asked when a copy is made:
// under X when a program owns the selection CLIPBOARD_MANAGER, or (under X and Wayland) when
// one of the user's programs on the same display is a clipboard manager that ignores the
// secret hint (parcellite, clipit, diodon, gpaste, copyq before 8). Without a display no other
// program sees the clipboard: false.
bool clipboardManagerMayKeepCopies();
// The seconds after which the last copy is to be cleared (0: never); for tests.
uint32_t clipboardClearSeconds();

} // namespace platform
