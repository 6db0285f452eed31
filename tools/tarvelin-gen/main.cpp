// tarvelin-gen: draws batches of passwords with the program's own engine and writes them to
// standard output, one a line, in UTF-8.
#include "generator/batch/every_kind_batch.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/engines/passphrases.h"
#include "generator/engines/random_source.h"
#include "generator/rules/character_kinds.h"
#include "generator/rules/excluded_characters.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/every_kind_strength.h"
#include "generator/strength/password_strength.h"
#include "platform/clock.h"
#include "platform/core_dumps.h"
#include "platform/text.h"
#include "tools/tarvelin-gen/batch_output.h"
#include "tools/tarvelin-gen/gen_arguments.h"
#include "tools/tarvelin-gen/output_buffer.h"
#include "tools/tarvelin-gen/passphrase_output.h"
#include "tools/tarvelin-gen/profile_fields.h"
#include "tools/tarvelin-gen/profile_name.h"
#include "tools/tarvelin-gen/profile_option.h"
#include "tools/tarvelin-gen/short_form_profile.h"
#include "tools/tarvelin-gen/tool_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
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
    if (arguments.profile) {
        const HeldMessages held;
        if (readProfileOption(*arguments.profile) != 1) {
            std::error_code ignored;
            const std::string file =
                std::filesystem::absolute(*arguments.profile, ignored).string();
            const std::optional<std::string> reason = unreadableFileReason(*arguments.profile);
            std::fputs(("tarvelin-gen: cannot " + std::string(reason ? "read" : "use") +
                        " the profile file " + file + (reason ? ": " + *reason : "") + "\n" +
                        held.text())
                           .c_str(),
                       stderr);
            return std::nullopt;
        }
    }
    if (arguments.name) {
        if (auto refused = readNamedProfile(*arguments.name)) {
            std::fputs(("tarvelin-gen: " + *refused).c_str(), stderr);
            return std::nullopt;
        }
    }
    return passwordProfile;
}

// The exit code once everything is written: 0, or 1 with the reason the output was refused.
int finish(OutputBuffer& out) {
    if (out.flush()) {
        return 0;
    }
    std::fprintf(stderr, "tarvelin-gen: write error: %s\n", std::strerror(out.error()));
    return 1;
}

int writeText(OutputBuffer& out, const std::string& text) {
    out.append(text);
    return finish(out);
}

uint64_t lineCount(const GenArguments& arguments) {
    return arguments.count ? uint64_t{*arguments.count} : uint64_t{arguments.batches} * kBatchSlots;
}

int writePasswords(OutputBuffer& out, const GenArguments& arguments) {
    BatchOutput output(out);
    BatchSeries series;
    output.expectLength(static_cast<std::size_t>(series.drawnLength()));
    const CharacterKinds kinds = requiredKinds();
    const auto draw = [&series, kinds, everyKind = arguments.shortForms.everyKind] {
        if (everyKind) {
            // A password that lacks a kind is drawn again whole: the next one drawn.
            drawEveryKindBatch(kinds, [&series] { series.next(); });
        } else {
            series.next();
        }
    };
    writePasswords(output, lineCount(arguments), draw);
    return finish(out);
}

// --words: passphrases, or their strength.
int passphrases(OutputBuffer& out, const GenArguments& arguments) {
    const int words = *arguments.shortForms.words;
    if (arguments.strength) {
        const double bits = passphraseBits(words);
        return writeText(out, strengthReport(bits, bits, bits, RandomSource::system));
    }
    writePassphrases(
        out, lineCount(arguments), words,
        arguments.shortForms.separator.value_or(std::string(kDefaultPassphraseSeparator)));
    return finish(out);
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
    // The one writer of standard output.
    OutputBuffer out(STDOUT_FILENO);
    if (arguments.help) {
        return writeText(out, genUsage());
    }
    if (arguments.version) {
        return writeText(out, "tarvelin-gen (Quorrel) " QUORREL_VERSION "\n");
    }
    if (arguments.listNames) {
        const int refused = printSavedProfileNames(out);
        return refused != 0 ? refused : finish(out);
    }
    if (arguments.shortForms.words) {
        return passphrases(out, arguments);
    }
    const std::optional<PasswordProfile> start = startingProfile(arguments);
    if (!start) {
        return kRefused; // the messages have been shown
    }
    EditedProfile edited = editProfile(*start);
    // The short forms come first, so that FIELD=VALUE changes what they set.
    applyShortForms(edited, arguments.shortForms);
    std::vector<std::string> given;
    for (const auto& [name, value] : arguments.assignments) {
        if (auto refused = setProfileField(edited, name, value)) {
            return refuse(*refused, true);
        }
        given.push_back(name);
    }
    if (auto refused = acceptEdit(edited, given)) {
        std::fputs(refused->c_str(), stderr);
        return kRefused;
    }
    passwordProfile = edited.profile;

    const RandomSource source =
        arguments.source == GenSource::system ? RandomSource::system : RandomSource::classic;
    leaveOutLookAlikes(arguments.noLookAlikes);
    excludeCharacters(arguments.shortForms.exclude.value_or(""));
    if (auto refused = exclusionRefusal()) {
        return refuse(*refused, true);
    }
    if (arguments.shortForms.everyKind) {
        if (auto refused = everyKindRefusal()) {
            return refuse(*refused, true);
        }
    }
    if (arguments.strength) {
        if (arguments.shortForms.everyKind) {
            const EveryKindFigures f = everyKindFigures(source);
            return writeText(
                out, strengthReport(f.spaceBits, f.generatorBits, f.mostLikelyBits, source));
        }
        return writeText(out, strengthReport(passwordProfile, source));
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
    return writePasswords(out, arguments);
}
