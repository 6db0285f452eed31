// tarvelin-gen: draws batches of passwords with the program's own engine and writes them to
// standard output, one a line, in UTF-8.
#include "generator/drawing_list.h"
#include "generator/password_batch.h"
#include "generator/password_profile.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "tools/tarvelin-gen/batch_output.h"
#include "tools/tarvelin-gen/gen_arguments.h"
#include "tools/tarvelin-gen/profile_fields.h"
#include "tools/tarvelin-gen/profile_option.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int kRefused = 2;

int refuse(const std::string& message, bool ownWords) {
    // The rules' messages are the system's own and go out unchanged; the tool's carry its name.
    const std::string line = (ownWords ? "tarvelin-gen: " : "") + message + "\n";
    std::fputs(line.c_str(), stderr);
    return kRefused;
}

// The profile the command line starts from: the default, or a profile file read as Open
// reads it (nothing when that file is refused).
std::optional<PasswordProfile> startingProfile(const ProfileOption& option) {
    resetToDefaultProfile();
    if (option.file && readProfileOption(*option.file) != 1) {
        return std::nullopt;
    }
    return passwordProfile;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ProfileOption profileOption = takeProfileOption(args);
    if (profileOption.error) {
        return refuse(*profileOption.error, true);
    }
    const ParsedArguments parsed = parseGenArguments(args);
    if (parsed.error) {
        return refuse(*parsed.error, true);
    }
    const GenArguments& arguments = parsed.arguments;
    if (arguments.help) {
        std::fputs(genUsage(), stdout);
        return 0;
    }

    const std::optional<PasswordProfile> start = startingProfile(profileOption);
    if (!start) {
        return kRefused; // the message has been shown
    }
    EditedProfile edited = editProfile(*start);
    for (const auto& [name, value] : arguments.assignments) {
        if (auto refused = setProfileField(edited, name, value)) {
            return refuse(*refused, true);
        }
    }
    if (auto refused = acceptEdit(edited)) {
        return refuse(platform::cp1252ToUtf8(*refused), false);
    }
    passwordProfile = edited.profile;

    if (arguments.clockStart) {
        platform::setTickSource(platform::steppingClock(*arguments.clockStart));
    }
    BatchOutput output(stdout);
    for (uint32_t i = 0; i < arguments.batches; ++i) {
        generateBatch();
        output.add(passwordBatch);
    }
    return output.flush() ? 0 : 1;
}
