#include "app/open_at_start.h"

#include "app/help_about.h"
#include "app/quorrel_settings.h"
#include "generator/batch/password_batch.h"
#include "generator/panel/batch_painting.h"
#include "generator/rules/password_profile.h"
#include "platform/file.h"
#include "platform/path.h"
#include "profiles/profile_commands.h"
#include "shell/shell_state.h"

#include <cstring>
#include <vector>

namespace {
// The whole of a file of the program directory, found whatever its case, up to `limit` bytes;
// nothing when it cannot be opened or read.
std::optional<std::vector<char>> readQuietly(const char* name, std::size_t limit) {
    const std::string path = pathInDirectory(programDirectory.data(), name);
    const std::string found = platform::nameAsFound(path.c_str()).value_or(path);
    if (!platform::isRegularFile(found.c_str())) {
        return std::nullopt;
    }
    const HFILE file = _lopen(found.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return std::nullopt;
    }
    std::vector<char> bytes(limit);
    const long count = platform::readBlock(file, bytes.data(), limit);
    _lclose(file);
    if (count < 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}
} // namespace

std::optional<FoundEntry> findOpenableEntry(const std::string& fileName) {
    if (!isProfileFileName(fileName)) {
        return std::nullopt;
    }
    const auto index =
        readQuietly(profileIndexName, static_cast<std::size_t>(listableEntries) * indexRecordSize);
    if (!index) {
        return std::nullopt;
    }
    std::optional<FoundEntry> found;
    for (std::size_t at = 0; at + indexRecordSize <= index->size(); at += indexRecordSize) {
        ProfileIndexRecord record{};
        std::memcpy(&record, index->data() + at, indexRecordSize);
        const std::string file(record.fileName.data(), strnlen(record.fileName.data(), 13));
        if (record.entryName[0] != '\0' && file == fileName) {
            const std::string name(record.entryName.data(), strnlen(record.entryName.data(), 30));
            found = FoundEntry{static_cast<int32_t>(at / indexRecordSize), {name, file}};
            break;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // Its seven records, read as Open reads them.
    const auto bytes = readQuietly(fileName.c_str(), profileFileSize);
    PasswordProfile scratch{};
    if (!bytes || bytes->size() != profileFileSize || !decodeProfileFile(*bytes, scratch)) {
        return std::nullopt;
    }
    return found;
}

void openLastProfileAtStart() {
    if (!openAtStartChosen()) {
        return;
    }
    const std::optional<FoundEntry> found = findOpenableEntry(lastProfileFile());
    if (found && openIndexEntry(found->number, found->entry)) {
        generateBatch();
        paintPasswords(mainWindow, 0);
    }
}
