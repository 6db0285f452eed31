#pragma once
// The options dialog "CONFIG": its procedure, and the steps that move the current profile into
// its controls, compare them with the profile and copy them back.
#include "generator/rules/password_profile.h"
#include "options/options_dialog_values.h"
#include "platform/types.h"

// Control ids of "CONFIG".
namespace config_ids {
constexpr int16_t length = 101;
constexpr int16_t separate = 102;
constexpr int16_t validChars = 103;
constexpr int16_t mask = 104;
constexpr int16_t consonants = 105;
constexpr int16_t vowels = 106;
constexpr int16_t digits = 107;
constexpr int16_t other = 108;
constexpr int16_t uniqueAll = 109;
constexpr int16_t uniqueConsonants = 110;
constexpr int16_t uniqueOther = 113;
constexpr int16_t createFirst = 114;
constexpr int16_t createLast = 116;
constexpr int16_t reseedFirst = 117;
constexpr int16_t reseedLast = 119;
} // namespace config_ids

BOOL PROCCONFIG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the controls from the current profile.
void loadOptionsDialog(HWND dialog);
// Calls markDirty when the controls differ from the current profile.
void detectOptionChanges(HWND dialog);
// Copies the controls into the current profile.
void storeOptionsDialog(HWND dialog);
// Runs the option rules over the controls as they are now; shows the first refusal in a box
// owned by the dialog. 1 accepts, 0 refuses.
int16_t validateOptionsDialog(HWND dialog);

// The controls as plain values (texts cut to their limits).
OptionsDialogValues readOptionsDialog(HWND dialog);

// The pure halves of the steps above, over plain values.
bool optionsDiffer(const OptionsDialogValues& values, const PasswordProfile& profile);
void storeOptions(const OptionsDialogValues& values, PasswordProfile& profile);
