#include "tools/tarvelin-gen/profile_name.h"

#include "platform/message_box.h"
#include "platform/path.h"
#include "platform/text.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"
#include "tools/tarvelin-gen/recvault_binding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The entries of the index as the Open list shows them: whole records, and a last piece long
// enough to hold the name and the start of the file name.
int32_t entryCount(const fs::path& index) {
    constexpr std::uintmax_t kShortestListedPiece = 34;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(index, error);
    if (error) {
        return 0;
    }
    const std::uintmax_t whole = size / indexRecordSize;
    const bool piece = size % indexRecordSize >= kShortestListedPiece;
    return static_cast<int32_t>(std::min<std::uintmax_t>(whole + (piece ? 1 : 0), INT32_MAX));
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}
} // namespace

std::optional<std::string> programFolder() {
    if (const std::string home = environment("QUORREL_HOME"); !home.empty()) {
        return home;
    }
    // An XDG_DATA_HOME that is not an absolute path is ignored, as the launcher ignores it.
    if (const std::string data = environment("XDG_DATA_HOME"); data.rfind('/', 0) == 0) {
        return (fs::path(data) / "quorrel").string();
    }
    if (const std::string home = environment("HOME"); !home.empty()) {
        return (fs::path(home) / ".local/share/quorrel").string();
    }
    return std::nullopt;
}

namespace {
// Sets the store up in the program directory; the directory, or the reason it cannot be.
struct StoreFolder {
    fs::path directory;
    std::optional<std::string> refused;
};

StoreFolder openStoreFolder() {
    const std::optional<std::string> folder = programFolder();
    if (!folder) {
        return {{}, "--name needs QUORREL_HOME or HOME to find the saved profiles"};
    }
    std::error_code ignored;
    const fs::path directory = fs::absolute(*folder, ignored);
    if (!bindRecvaultForTool()) {
        return {{}, "the saved profiles cannot be read without RECVAULT"};
    }
    // The store works in the program directory, named the DOS way.
    const std::string dos = platform::dosPath(directory.string());
    std::strncpy(programDirectory.data(), dos.c_str(), programDirectory.size() - 1);
    rv::RECVAULTINITVARIABLES(0, 0, programDirectory.data(), appCaption.data());
    return {directory, std::nullopt};
}

// The entries of the index that have a name, as (name, file name), code page 1252.
std::vector<std::pair<std::string, std::string>> namedEntries(const fs::path& directory) {
    std::vector<std::pair<std::string, std::string>> out;
    const int32_t entries = entryCount(directory / profileIndexName);
    for (int32_t n = 0; n < entries; ++n) {
        char entryName[31];
        char fileName[13];
        readIndexEntry(n, entryName, fileName, 0);
        if (entryName[0] != '\0') {
            out.emplace_back(entryName, fileName);
        }
    }
    return out;
}
} // namespace

int printSavedProfileNames() {
    const StoreFolder store = openStoreFolder();
    if (store.refused) {
        std::fprintf(stderr, "tarvelin-gen: %s\n", store.refused->c_str());
        return 2;
    }
    std::string text;
    for (const auto& entry : namedEntries(store.directory)) {
        text += platform::cp1252ToUtf8(entry.first) + "\n";
    }
    return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}

std::optional<std::string> readNamedProfile(const std::string& name) {
    const StoreFolder store = openStoreFolder();
    if (store.refused) {
        return store.refused;
    }
    const fs::path& directory = store.directory;

    // Entry names are code page 1252, compared byte for byte as the Open list shows them.
    const std::optional<std::string> wanted = platform::utf8ToCp1252(name);
    std::vector<std::string> files;
    for (const auto& [entryName, fileName] : namedEntries(directory)) {
        if (wanted && *wanted == entryName) {
            files.push_back(fileName);
        }
    }
    const std::string where = " in " + directory.string();
    if (files.empty()) {
        return "no saved profile is named " + quoted(name) + where;
    }
    if (files.size() > 1) {
        std::string list;
        for (const std::string& f : files) {
            list += (list.empty() ? "" : ", ") + (f.empty() ? std::string("(no file)") : f);
        }
        return std::to_string(files.size()) + " saved profiles are named " + quoted(name) + where +
               " (" + list + "); open the one wanted with --profile FILE";
    }
    const fs::path file = directory / files.front();
    if (files.front().empty()) {
        return "the entry " + quoted(name) + " names no profile file" + where;
    }
    if (readProfileFile(files.front().c_str()) != 1) {
        return "cannot use the profile file " + file.string();
    }
    return std::nullopt;
}
