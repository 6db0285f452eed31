#include "tools/tarvelin-gen/profile_option.h"

#include "platform/message_box.h"
#include "platform/path.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"
#include "tools/tarvelin-gen/recvault_binding.h"

#include <cstring>
#include <filesystem>

namespace {
constexpr const char* kOption = "--profile";
} // namespace

ProfileOption takeProfileOption(std::vector<std::string>& args) {
    ProfileOption option;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kOption) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                option.error = "--profile takes a profile file";
                return option;
            }
            option.file = args[++i];
        } else if (arg.rfind(std::string(kOption) + "=", 0) == 0) {
            option.file = arg.substr(std::strlen(kOption) + 1);
            if (option.file->empty()) {
                option.error = "--profile takes a profile file";
                return option;
            }
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return option;
}

int16_t readProfileOption(const std::string& file) {
    if (!bindRecvaultForTool()) {
        return 0;
    }
    // The library names files the DOS way; the file is given as a host path. A link named on
    // the command line is the user's own choice and is resolved here, as the library opens no
    // link itself.
    std::error_code ignored;
    std::filesystem::path host = std::filesystem::canonical(file, ignored);
    if (host.empty()) {
        host = std::filesystem::absolute(file, ignored);
    }
    const std::string dos = platform::dosPath(host.string());
    const std::string directory = platform::dosPath(host.parent_path().string());
    rv::RECVAULTINITVARIABLES(0, 0, directory.c_str(), appCaption.data());
    return readProfileFile(dos.c_str());
}
