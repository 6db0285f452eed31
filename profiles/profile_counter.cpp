// The INI counter that names new profile files, and the index that must exist beside them.
#include "profiles/profile_save.h"

#include "platform/file.h"
#include "platform/path.h"
#include "platform/profile_string.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <cerrno>
#include <cstring>
#include <vector>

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

// The INI file under the name it has in the program directory, whatever its case; empty when
// several names differ from it only in case.
std::string iniFile() {
    return platform::nameAsFound(iniPath.data()).value_or(std::string());
}

// A counter that did not reach the INI file is told: the save goes on, as the numbers on disk
// and in the index are skipped all the same.
void storeCounter() {
    const std::string ini = iniFile();
    if (ini.empty() ||
        WritePrivateProfileString(iniSection, iniCounterKey, sixDigits(profileFileCounter).c_str(),
                                  ini.c_str()) == 0) {
        showStoreMessage(writeErrorMessage);
    }
}
} // namespace

void loadFileCounter() {
    // The INI file of a FAT disk may be in any case; later readers and writers use its name.
    const std::string ini = iniFile();
    if (ini.empty()) {
        showStoreMessage(openErrorMessage);
        profileFileCounter = 0;
        return;
    }
    if (ini.size() < iniPath.size()) {
        iniPath.fill('\0');
        ini.copy(iniPath.data(), ini.size());
    }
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
    // An index in another case (from a FAT disk) is the index: no second one is made beside it.
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    if (!index) {
        return 0;
    }
    switch (platform::nameKind(index->c_str())) {
    case platform::NameKind::regularFile:
    case platform::NameKind::otherFile:
        return 1;
    case platform::NameKind::failed:
        // Nothing is known of the index: it is left alone, never replaced by an empty one.
        showStoreMessage(openErrorMessage);
        return 0;
    case platform::NameKind::missing:
        break;
    }
    // Made only where no file has the name: an index that another copy made meanwhile, and
    // perhaps saved into, is the index, used as it is.
    const HFILE made = platform::createNewFile(index->c_str());
    if (made == HFILE_ERROR) {
        if (errno == EEXIST) {
            return 1;
        }
        showStoreMessage(createErrorMessage);
        return 0;
    }
    // An empty index that is lost in a crash is made again at the next start: neither the close
    // nor the flush of the directory can lose an entry.
    _lclose(made);
    platform::flushDirectoryOf(index->c_str());
    return 1;
}

namespace {
// Marks the numbers that are taken: those of every file in the current directory whose name is a
// profile file's in any case, and those every index entry names, marked ones included (a marked
// entry keeps its file name, and its file may not be gone yet). False when the index is there
// but cannot be read, after the user has been told.
bool markTakenNumbers(std::vector<bool>& taken) {
    const auto take = [&](std::string_view name) {
        const int32_t number = profileFileNumber(name);
        if (number > 0) {
            taken[static_cast<std::size_t>(number)] = true;
        }
    };
    for (const std::string& name : platform::namesInDirectory(".")) {
        take(name);
    }
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    if (!index) {
        return false;
    }
    if (platform::fileAttributes(index->c_str()) < 0) {
        return true; // no index: no entry names a file
    }
    const int16_t handle = rv::OPENINDEXFILE(index->c_str(), 0);
    if (handle < 0) {
        return false;
    }
    const bool read = readIndexRecords(handle, [&](int32_t, const ProfileIndexRecord& record) {
        take(std::string_view(record.fileName.data(), strnlen(record.fileName.data(), 12)));
        return true;
    });
    // A handle that only read loses nothing when its close fails: nothing to tell.
    _lclose(handle);
    return read;
}
} // namespace

std::string nextProfileFileName() {
    std::vector<bool> taken(lastFileNumber + 1, false);
    if (!markTakenNumbers(taken)) {
        return {};
    }
    int32_t number = profileFileCounter < 0 ? 1 : profileFileCounter + 1;
    // A number whose file is there, in any case, or that an entry names belongs to another
    // profile: skip it, so that two entries never share a file.
    while (number <= lastFileNumber && taken[static_cast<std::size_t>(number)]) {
        ++number;
    }
    if (number > lastFileNumber) {
        profileFileCounter = lastFileNumber;
        storeCounter();
        showStoreMessage(tooManyProfilesMessage);
        return {};
    }
    profileFileCounter = number;
    storeCounter();
    return "PW" + sixDigits(number) + ".QRL";
}
