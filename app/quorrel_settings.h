#pragma once
// The program's own settings beyond the original ones: keys of TARVELIN.INI's section
// "Quorrel", read at start-up through the profile-string functions and written only when the
// user changes them; a write that fails is told with "Error when writing file.".
#include <cstdint>
#include <string>

// "ClipboardSeconds": how long a copied password stays on the clipboard (default 30; 0: it
// stays until something else replaces it).
inline constexpr uint32_t kDefaultClipboardSeconds = 30;
extern uint32_t clipboardSeconds;

// Reads the section: ClipboardSeconds; "Random", which selects the drawing list's source:
// "classic" the classic generator, anything else or nothing the system's random generator; and
// "LookAlikes": "leave-out" leaves the look-alike characters out of the pools, anything else
// or nothing keeps them.
void loadQuorrelSettings();
// The check item "Use the system's random generator": switches the source and writes "Random".
void toggleSystemRandom();
// "PassphraseWords": the words of the passphrases dialog, 3 to 10 (default 6); anything else
// is the default. Written only when the user draws with another number.
inline constexpr int kFewestDialogWords = 3;
inline constexpr int kMostDialogWords = 10;
int loadPassphraseWords();
void keepPassphraseWords(int words);
// The check item "Leave out look-alike characters": switches the filter and writes
// "LookAlikes" ("leave-out" or "keep").
void toggleLookAlikes();

// "OpenAtStart": "last" opens the profile last opened or saved at start-up; anything else or
// nothing starts with a new profile. "LastProfile": that profile's file name (PWnnnnnn.QRL),
// recorded only while OpenAtStart is "last". Both are read by loadQuorrelSettings.
bool openAtStartChosen();
const std::string& lastProfileFile();
// The check item "Open the last profile at start": switches the choice and writes
// "OpenAtStart" ("last" or "off"); switched on, it records the current profile if it is saved.
void toggleOpenAtStart();
// After every command: while OpenAtStart is "last", a profile just opened or saved becomes
// LastProfile (written only when it changed).
void rememberLastProfile();
