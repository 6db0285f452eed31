#include "tools/tarvelin-gen/gen_arguments.h"

#include <cstdint>
#include <limits>

namespace {
// The most passwords --count takes: as many as the most batches give.
constexpr uint64_t kMostPasswords = 8000000;

// A plain decimal number no larger than max.
std::optional<uint64_t> decimal(const std::string& text, uint64_t max) {
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::optional<std::string>& value) {
    const std::string& arg = args[i];
    if (arg == name) {
        value = i + 1 < args.size() ? std::optional<std::string>(args[++i]) : std::nullopt;
        return true;
    }
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}
} // namespace

const char* genUsage() {
    return "Usage: tarvelin-gen [--clock START] [--batches N | -n COUNT] [--random SOURCE]\n"
           "                    [--strength] [--no-look-alikes] [--profile FILE | --name NAME]\n"
           "                    [FIELD=VALUE ...]\n"
           "Writes N batches (default 1) of eight passwords, one a line, drawn from the default\n"
           "password profile changed by each FIELD=VALUE.\n"
           "\n"
           "  --clock START     script the millisecond counter: START, START+1, ... one step a\n"
           "                    read; draws with the classic generator\n"
           "  --batches N       the number of batches\n"
           "  -n, --count COUNT exactly COUNT passwords: the first COUNT of the batches drawn\n"
           "  --random SOURCE   system (the default: every draw from the system's random\n"
           "                    generator) or classic (one of 65,536 sequences a batch)\n"
           "  --strength        print, in bits, the password space of the profile, the\n"
           "                    entropy of one password as the generator draws it, and the\n"
           "                    chance of the most likely password, instead of passwords\n"
           "  --no-look-alikes  leave the characters 0 O o 1 I l | out of every pool (a pool\n"
           "                    that would be left empty, or too small for its unique rule,\n"
           "                    keeps them)\n"
           "  --profile FILE    start from a saved profile file instead of the default\n"
           "  --name NAME       start from the saved profile of that name in the program\n"
           "                    directory: $QUORREL_HOME, else $XDG_DATA_HOME/quorrel\n"
           "                    (~/.local/share/quorrel)\n"
           "  --help            this text\n"
           "  --version         the version\n"
           "\n"
           "Fields: passwordLength (the text of the length field, 1 to 25), separateCase,\n"
           "uniqueAll, uniqueConsonants, uniqueVowels, uniqueDigits, uniqueOther (0 or 1),\n"
           "createMethod (1 random lengths, 2 fixed length, 3 password mask), reseedPolicy\n"
           "(1 each batch, 2 each password, 3 optional), validChars (150 characters),\n"
           "passwordMask (25), consonants (50), vowels (25), digits (10), otherChars (25).\n"
           "Texts are UTF-8 and must be characters of code page 1252; an empty value empties\n"
           "the field. The result must pass the options dialog's rules.\n"
           "\n"
           "Exit status: 0 on success, 1 when the output cannot be written, 2 for a refused\n"
           "command line or profile.\n";
}

ParsedArguments parseGenArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    GenArguments& out = parsed.arguments;
    bool batchesGiven = false;
    bool sourceGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (optionValue(args, i, "--clock", value)) {
            const auto start =
                value ? decimal(*value, std::numeric_limits<DWORD>::max()) : std::nullopt;
            if (!start) {
                parsed.error = "--clock takes a number from 0 to 4294967295";
                return parsed;
            }
            out.clockStart = static_cast<DWORD>(*start);
        } else if (optionValue(args, i, "--batches", value)) {
            const auto n = value ? decimal(*value, 1000000) : std::nullopt;
            if (!n) {
                parsed.error = "--batches takes a number from 0 to 1000000";
                return parsed;
            }
            out.batches = static_cast<uint32_t>(*n);
            batchesGiven = true;
        } else if (optionValue(args, i, "--count", value) || optionValue(args, i, "-n", value)) {
            const auto n = value ? decimal(*value, kMostPasswords) : std::nullopt;
            if (!n) {
                parsed.error = "--count takes a number from 0 to 8000000";
                return parsed;
            }
            out.count = static_cast<uint32_t>(*n);
        } else if (optionValue(args, i, "--random", value)) {
            if (value == "system") {
                out.source = GenSource::system;
            } else if (value == "classic") {
                out.source = GenSource::classic;
            } else {
                parsed.error = "--random takes system or classic";
                return parsed;
            }
            sourceGiven = true;
        } else if (arg == "--strength") {
            out.strength = true;
        } else if (arg == "--no-look-alikes") {
            out.noLookAlikes = true;
        } else if (optionValue(args, i, "--name", value)) {
            if (!value || value->empty()) {
                parsed.error = "--name takes the name of a saved profile";
                return parsed;
            }
            out.name = *value;
        } else if (arg.rfind("-", 0) == 0) {
            parsed.error = "unknown option '" + arg + "' (see --help)";
            return parsed;
        } else if (const std::size_t eq = arg.find('='); eq != std::string::npos && eq > 0) {
            out.assignments.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
        } else {
            parsed.error = "'" + arg + "' is not FIELD=VALUE (see --help)";
            return parsed;
        }
    }
    if (out.count && batchesGiven) {
        parsed.error = "--count and --batches cannot be given together";
    } else if (out.clockStart && sourceGiven && out.source == GenSource::system) {
        // The scripted clock only seeds the classic generator; a run that seems repeatable
        // but is not would mislead.
        parsed.error = "--clock scripts the classic generator's seeds and cannot be used with "
                       "--random system";
    } else if (out.clockStart) {
        out.source = GenSource::classic; // the clock's seeds are the classic generator's
    }
    return parsed;
}
