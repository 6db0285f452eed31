// tarvelin-gen: draws batches of passwords with the program's own engine and writes them to
// standard output, one a line, in UTF-8.
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/engines/random_source.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/password_strength.h"
#include "platform/clock.h"
#include "platform/core_dumps.h"
#include "platform/text.h"
#include "tools/tarvelin-gen/batch_output.h"
#include "tools/tarvelin-gen/gen_arguments.h"
#include "tools/tarvelin-gen/profile_fields.h"
#include "tools/tarvelin-gen/profile_name.h"
#include "tools/tarvelin-gen/profile_option.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

// The profile the command line starts from: the default, a profile file read as Open reads
// it, or the saved profile of an entry name. Nothing, after the messages, when refused.
std::optional<PasswordProfile> startingProfile(const GenArguments& arguments) {
    resetToDefaultProfile();
    if (arguments.profile && readProfileOption(*arguments.profile) != 1) {
        std::error_code ignored;
        refuse("cannot use the profile file " +
                   std::filesystem::absolute(*arguments.profile, ignored).string(),
               true);
        return std::nullopt;
    }
    if (arguments.name) {
        if (auto refused = readNamedProfile(*arguments.name)) {
            refuse(*refused, true);
            return std::nullopt;
        }
    }
    return passwordProfile;
}

int writePasswords(const GenArguments& arguments) {
    BatchOutput output(stdout);
    const uint64_t count =
        arguments.count ? uint64_t{*arguments.count} : uint64_t{arguments.batches} * kBatchSlots;
    BatchSeries series;
    output.expectLength(static_cast<std::size_t>(series.drawnLength()));
    if (!writePasswords(output, count, [&series] { series.next(); })) {
        std::fputs("tarvelin-gen: the passwords could not be written whole to standard output\n",
                   stderr);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    // The passwords pass through memory: no core file and no dump may carry them.
    if (!platform::forbidCoreDumps()) {
        std::fputs("tarvelin-gen: core dumps could not be turned off\n", stderr);
    }
    const ParsedArguments parsed =
        parseGenArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        return refuse(*parsed.error, true);
    }
    const GenArguments& arguments = parsed.arguments;
    if (arguments.help) {
        std::fputs(genUsage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (arguments.version) {
        std::fputs("tarvelin-gen (Quorrel) " QUORREL_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (arguments.listNames) {
        return printSavedProfileNames();
    }
    const std::optional<PasswordProfile> start = startingProfile(arguments);
    if (!start) {
        return kRefused; // the messages have been shown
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

    const RandomSource source =
        arguments.source == GenSource::system ? RandomSource::system : RandomSource::classic;
    leaveOutLookAlikes(arguments.noLookAlikes);
    if (arguments.strength) {
        std::fputs(strengthReport(passwordProfile, source).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Without a display nobody pushes the optional-reset dialog's button: each push comes at
    // once, which is a reset before each password, as reseed policy 2 makes it.
    if (passwordProfile.reseedPolicy == 3) {
        passwordProfile.reseedPolicy = 2;
    }
    selectRandomSource(source);
    if (arguments.clockStart) {
        platform::setTickSource(platform::steppingClock(*arguments.clockStart));
    } else {
        setSeedWait(platform::sleepUntilNextTick); // nothing here needs the polling's answers
    }
    return writePasswords(arguments);
}
