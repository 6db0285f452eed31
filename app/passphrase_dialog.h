#pragma once
// The program's own dialog "Quorrel - Passphrases", opened from the panel's context menu:
// eight passphrases of the EFF large word list, the number of their words (kept as
// PassphraseWords in [Quorrel]), and New, Copy and Close.
#include "platform/types.h"

// The controls of the "PASSPHRASES" template.
constexpr int16_t kPassphraseList = 101;
constexpr int16_t kPassphraseWordsField = 102;
constexpr int16_t kPassphraseNew = 103;
constexpr int16_t kPassphraseCopy = 104;

// The dialog's procedure, run through runModalDialog("PASSPHRASES", ...).
BOOL PROCPASSPHRASES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the dialog over the main window.
void runPassphraseDialog();
// The message shown when the words field holds no number from 3 to 10.
inline constexpr const char* kPassphraseWordsRefusal = "Words: a number from 3 to 10.";
