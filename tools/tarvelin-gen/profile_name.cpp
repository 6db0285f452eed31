#include "tools/tarvelin-gen/profile_name.h"

#include "platform/file.h"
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
#include <functional>
#include <string_view>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The names of the files listed when several entries bear the name; a hostile index may hold
// millions of them.
constexpr std::size_t kFilesNamed = 10;

// Visits the named entries of the index as (name, file name), read as the Open list reads it:
// a stream of fixed-size blocks, so that a huge index costs time and no memory. No index is
// no entry, as with an empty one.
void forEachNamedEntry(const std::function<void(std::string_view, std::string_view)>& visit) {
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return;
    }
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    if (!index || platform::fileAttributes(index->c_str()) < 0) {
        return;
    }
    const int16_t handle = rv::OPENINDEXFILE(index->c_str(), 0);
    if (handle < 0) {
        return;
    }
    readIndexRecords(handle, [&](int32_t, const ProfileIndexRecord& record) {
        const char* name = record.entryName.data();
        if (name[0] != '\0') {
            visit(std::string_view(name, strnlen(name, 30)),
                  std::string_view(record.fileName.data(), strnlen(record.fileName.data(), 12)));
        }
        return true;
    });
    rv::CLOSEINDEXFILE(handle);
}

// The entries named `wanted`: `files` receives the first file names (empty for an entry that
// names no profile file); the result is the number of entries.
std::uintmax_t findEntries(const std::string& wanted, std::vector<std::string>& files) {
    std::uintmax_t found = 0;
    forEachNamedEntry([&](std::string_view name, std::string_view file) {
        if (wanted == name && ++found <= kFilesNamed) {
            files.push_back(isProfileFileName(std::string(file)) ? std::string(file)
                                                                 : std::string());
        }
    });
    return found;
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

} // namespace

int printSavedProfileNames(OutputBuffer& out) {
    const StoreFolder store = openStoreFolder();
    if (store.refused) {
        std::fprintf(stderr, "tarvelin-gen: %s\n", store.refused->c_str());
        return 2;
    }
    forEachNamedEntry([&](std::string_view name, std::string_view) {
        out.append(platform::cp1252ToUtf8(name) + "\n");
    });
    return 0;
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
    const std::uintmax_t found = wanted ? findEntries(*wanted, files) : 0;
    const std::string where = " in " + directory.string();
    if (found == 0) {
        return "no saved profile is named " + quoted(name) + where;
    }
    if (found > 1) {
        std::string list;
        for (const std::string& f : files) {
            list += (list.empty() ? "" : ", ") + (f.empty() ? std::string("(no file)") : f);
        }
        if (found > files.size()) {
            list += ", ...";
        }
        return std::to_string(found) + " saved profiles are named " + quoted(name) + where + " (" +
               list + "); open the one wanted with --profile FILE";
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
