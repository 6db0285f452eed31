#include "app/quorrel_settings.h"

#include "generator/engines/passphrases.h"
#include "generator/engines/random_source.h"
#include "generator/rules/look_alikes.h"
#include "platform/profile_string.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "shell/shell_state.h"

#include <array>
#include <cstring>
#include <string>

uint32_t clipboardSeconds = kDefaultClipboardSeconds;

namespace {
constexpr const char* kSection = "Quorrel";

bool openAtStart = false;
std::string lastProfile; // as LastProfile holds it

std::array<char, 32> readKey(const char* key, const char* fallback) {
    std::array<char, 32> value{};
    GetPrivateProfileString(kSection, key, fallback, value.data(),
                            static_cast<int16_t>(value.size()), iniPath.data());
    return value;
}

bool sameText(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
        if (lower(*a) != lower(*b)) {
            return false;
        }
    }
    return *a == *b;
}

// A number of one or two digits from low to high; anything else is none.
int smallNumberOf(const char* text, int low, int high) {
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > 2 || text[0] < '0' || text[0] > '9' ||
        (length == 2 && (text[1] < '0' || text[1] > '9'))) {
        return 0;
    }
    const int n = length == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
    return n >= low && n <= high ? n : 0;
}

// A setting that did not reach the INI file is told, once; the program goes on with it for
// this run.
void writeKey(const char* key, const char* value) {
    if (WritePrivateProfileString(kSection, key, value, iniPath.data()) == FALSE) {
        showStoreMessage(writeErrorMessage);
    }
}

// A count of seconds of one to six digits; anything else is the default.
uint32_t secondsOf(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > 6) {
        return kDefaultClipboardSeconds;
    }
    uint32_t seconds = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return kDefaultClipboardSeconds;
        }
        seconds = seconds * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    return seconds;
}
} // namespace

void loadQuorrelSettings() {
    clipboardSeconds = secondsOf(readKey("ClipboardSeconds", "30").data());
    // Only "classic" chooses the classic generator; anything else, or nothing, the system's.
    const bool classic = sameText(readKey("Random", "").data(), "classic");
    selectRandomSource(classic ? RandomSource::classic : RandomSource::system);
    leaveOutLookAlikes(sameText(readKey("LookAlikes", "").data(), "leave-out"));
    openAtStart = sameText(readKey("OpenAtStart", "").data(), "last");
    lastProfile = readKey("LastProfile", "").data();
}

bool openAtStartChosen() {
    return openAtStart;
}

const std::string& lastProfileFile() {
    return lastProfile;
}

void toggleOpenAtStart() {
    openAtStart = !openAtStart;
    WritePrivateProfileString(kSection, "OpenAtStart", openAtStart ? "last" : "off",
                              iniPath.data());
    rememberLastProfile();
}

void rememberLastProfile() {
    const std::string current(documentState.entryFile.data());
    if (!openAtStart || documentState.isNew != 0 || !isProfileFileName(current) ||
        current == lastProfile) {
        return;
    }
    lastProfile = current;
    WritePrivateProfileString(kSection, "LastProfile", lastProfile.c_str(), iniPath.data());
}

void toggleSystemRandom() {
    const bool system = currentRandomSource() != RandomSource::system;
    selectRandomSource(system ? RandomSource::system : RandomSource::classic);
    writeKey("Random", system ? "system" : "classic");
}

int loadPassphraseWords() {
    const int words =
        smallNumberOf(readKey("PassphraseWords", "").data(), kFewestDialogWords, kMostDialogWords);
    return words != 0 ? words : kDefaultPassphraseWords;
}

void keepPassphraseWords(int words) {
    writeKey("PassphraseWords", std::to_string(words).c_str());
}

void toggleLookAlikes() {
    const bool leaveOut = !lookAlikesLeftOut();
    leaveOutLookAlikes(leaveOut);
    writeKey("LookAlikes", leaveOut ? "leave-out" : "keep");
}
