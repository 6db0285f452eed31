// The INI counter that names new profile files, and the index that must exist beside them.
#include "profiles/profile_store.h"

#include "platform/file.h"
#include "platform/profile_string.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

int32_t profileFileCounter = 0;

namespace {
// File numbers have six digits.
constexpr int32_t lastFileNumber = 999999;

std::string sixDigits(int32_t number) {
    // Six digits exceed 16 bits, so the padding is done here rather than by appendZeroPadded.
    std::string text = std::to_string(number);
    text.insert(0, text.size() < 6 ? 6 - text.size() : 0, '0');
    return text;
}

void storeCounter() {
    WritePrivateProfileString(iniSection, iniCounterKey, sixDigits(profileFileCounter).c_str(),
                              iniPath.data());
}
} // namespace

void loadFileCounter() {
    // Seven bytes: at most six characters of the value are taken.
    std::array<char, 7> value{};
    GetPrivateProfileString(iniSection, iniCounterKey, "000000", value.data(),
                            static_cast<int16_t>(value.size()), iniPath.data());
    const int32_t counter = decimalValue(value.data());
    // A hand-edited negative counter would hand out names with a sign in them.
    profileFileCounter = counter < 0 ? 0 : counter;
}

int16_t ensureProfileIndex() {
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    if (platform::fileAttributes(profileIndexName) >= 0) {
        return 1;
    }
    return rv::CREATEFILE(profileIndexName) >= 0 ? 1 : 0;
}

std::string nextProfileFileName() {
    int32_t number = profileFileCounter < 0 ? 1 : profileFileCounter + 1;
    std::string name;
    // A number whose file is already there belongs to another profile: skip it, so that
    // Save as never replaces that file.
    for (; number <= lastFileNumber; ++number) {
        name = "PW" + sixDigits(number) + ".QRL";
        if (platform::fileAttributes(name.c_str()) < 0) {
            break;
        }
    }
    if (number > lastFileNumber) {
        profileFileCounter = lastFileNumber;
        storeCounter();
        return {};
    }
    profileFileCounter = number;
    storeCounter();
    return name;
}
