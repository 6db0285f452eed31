#pragma once
// The state of the current profile, the document, and the main window's caption that shows it.
// Every subsystem may mark the document changed; only the profile commands start a new one.
#include <array>
#include <cstdint>
#include <string_view>

struct DocumentState {
    std::array<char, 31> profileName{}; // at most 30 characters; set by Save as and Open only
    int32_t indexRecord = 0;            // entry number in PWINDEX.INS, 0 for a new profile
    uint16_t isNew = 0;                 // 1 while the profile has no index entry of its own
    uint16_t isDirty = 0;               // 1 while the caption carries " - *"
    // The profile file its entry named at Open or Save as; empty when not known. A Save checks
    // that entry indexRecord still names it, as another copy of the program may have changed
    // the index since.
    std::array<char, 13> entryFile{};
};

// The one document of the program.
extern DocumentState documentState;

// The caption of a new profile; two spaces after the dash.
inline constexpr const char* newProfileCaption = "Quorrel -  (new password-profile)";
// The caption of a named profile is this prefix followed by the name.
inline constexpr std::string_view namedCaptionPrefix = "Quorrel - ";
// Appended once to the caption while the document has unsaved changes.
inline constexpr std::string_view dirtyMark = " - *";

// Flags unsaved changes; the caption's mark is appended at most once.
void markDirty();
// Resets to a new document: isNew 1, indexRecord 0, the caption given, isDirty 0.
void setTitleNew(const char* caption);
// Shows a named, saved profile: isDirty 0, caption "Quorrel - " + name. Leaves isNew,
// indexRecord and profileName to the caller.
void setTitleNamed(const char* name);
