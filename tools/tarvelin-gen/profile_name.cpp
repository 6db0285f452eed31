#include "tools/tarvelin-gen/profile_name.h"

#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "platform/text.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"
#include "tools/tarvelin-gen/recvault_binding.h"
#include "tools/tarvelin-gen/tool_messages.h"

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
// no entry, as with an empty one; an index that is there but cannot be read gives the reason,
// a whole line or more.
std::optional<std::string>
forEachNamedEntry(const fs::path& directory,
                  const std::function<void(std::string_view, std::string_view)>& visit) {
    const HeldMessages held;
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return "cannot enter the program directory " + directory.string() + "\n" + held.text();
    }
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    if (!index) {
        return "cannot tell which file of " + directory.string() + " is the profile index\n" +
               held.text();
    }
    if (platform::fileAttributes(index->c_str()) < 0) {
        return std::nullopt;
    }
    const int16_t handle = rv::OPENINDEXFILE(index->c_str(), 0);
    if (handle < 0) {
        // The store names files the DOS way; the index lies in the directory under the name
        // it has there.
        const std::string dos = *index;
        const std::string host = (directory / dos.substr(dos.find_last_of('\\') + 1)).string();
        const std::optional<std::string> reason = unreadableFileReason(host);
        return "cannot read the profile index " + host + (reason ? ": " + *reason : "") + "\n" +
               held.text();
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
    return std::nullopt;
}

// The entries named `wanted`: `files` receives the first file names (empty for an entry that
// names no profile file) and `found` the number of entries; the reason when the index cannot
// be read.
std::optional<std::string> findEntries(const fs::path& directory, const std::string& wanted,
                                       std::vector<std::string>& files, std::uintmax_t& found) {
    found = 0;
    return forEachNamedEntry(directory, [&](std::string_view name, std::string_view file) {
        if (wanted == name && ++found <= kFilesNamed) {
            files.push_back(isProfileFileName(std::string(file)) ? std::string(file)
                                                                 : std::string());
        }
    });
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
// Where the program directory's name came from, for a message about it.
std::string folderOrigin() {
    if (!environment("QUORREL_HOME").empty()) {
        return "QUORREL_HOME";
    }
    if (environment("XDG_DATA_HOME").rfind('/', 0) == 0) {
        return "$XDG_DATA_HOME/quorrel";
    }
    return "$HOME/.local/share/quorrel";
}

// Sets the store up in the program directory; the directory, or the reason it cannot be (whole
// lines, after "tarvelin-gen: ").
struct StoreFolder {
    fs::path directory;
    std::optional<std::string> refused;
};

StoreFolder openStoreFolder(const char* option) {
    const std::optional<std::string> folder = programFolder();
    if (!folder) {
        return {{},
                std::string(option) +
                    " needs QUORREL_HOME or HOME to find the program directory that holds the "
                    "saved profiles\n"};
    }
    std::error_code ignored;
    const fs::path directory = fs::absolute(*folder, ignored);
    if (const std::optional<std::string> reason = unusableFolderReason(directory.string())) {
        return {{},
                std::string(option) + " cannot look in the program directory " +
                    directory.string() + " (" + folderOrigin() + "): " + *reason + "\n"};
    }
    if (!bindRecvaultForTool()) {
        return {{}, "the saved profiles cannot be read without RECVAULT\n"};
    }
    // The store works in the program directory, named the DOS way.
    const std::string dos = platform::dosPath(directory.string());
    std::strncpy(programDirectory.data(), dos.c_str(), programDirectory.size() - 1);
    rv::RECVAULTINITVARIABLES(0, 0, programDirectory.data(), appCaption.data());
    return {directory, std::nullopt};
}

} // namespace

int printSavedProfileNames(OutputBuffer& out) {
    const StoreFolder store = openStoreFolder("--list-names");
    std::optional<std::string> refused = store.refused;
    if (!refused) {
        refused = forEachNamedEntry(store.directory, [&](std::string_view name, std::string_view) {
            out.append(platform::cp1252ToUtf8(name) + "\n");
        });
    }
    if (refused) {
        std::fputs(("tarvelin-gen: " + *refused).c_str(), stderr);
        return 2;
    }
    return 0;
}

std::optional<std::string> readNamedProfile(const std::string& name) {
    const StoreFolder store = openStoreFolder("--name");
    if (store.refused) {
        return store.refused;
    }
    const fs::path& directory = store.directory;

    // Entry names are code page 1252, compared byte for byte as the Open list shows them.
    const std::optional<std::string> wanted = platform::utf8ToCp1252(name);
    std::vector<std::string> files;
    std::uintmax_t found = 0;
    if (wanted) {
        if (auto refused = findEntries(directory, *wanted, files, found)) {
            return refused;
        }
    }
    const std::string where = " in " + directory.string();
    if (found == 0) {
        return "no saved profile is named " + quoted(name) + where + "\n";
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
               list + "); open the one wanted with --profile FILE\n";
    }
    const fs::path file = directory / files.front();
    if (files.front().empty()) {
        return "the entry " + quoted(name) + " names no profile file" + where + "\n";
    }
    const HeldMessages held;
    if (readProfileFile(files.front().c_str()) != 1) {
        const std::optional<std::string> reason = unreadableFileReason(file.string());
        return "cannot " + std::string(reason ? "read" : "use") + " the profile file " +
               file.string() + (reason ? ": " + *reason : "") + "\n" + held.text();
    }
    return std::nullopt;
}
