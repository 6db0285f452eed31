#include "tools/tarvelin-gen/gen_arguments.h"

#include <cstdint>
#include <limits>

namespace {
// The most passwords a count takes: as many as the most batches give.
constexpr uint64_t kMostPasswords = 8000000;

using Value = std::optional<std::string>;
using Refusal = std::optional<std::string>;

struct Reading {
    GenArguments& out;
    bool batchesGiven = false;
    bool sourceGiven = false;
    bool countGiven = false;       // a bare COUNT
    bool countOptionGiven = false; // -n, --count
    bool stop = false;             // answered at once (--help, --version)
};

// One option: its long name, its letter (0 for none), the name of its value in --help
// (nullptr for an option without one), its lines in --help, and what it does.
struct GenOption {
    const char* name;
    char letter;
    const char* value;
    const char* help;
    Refusal (*apply)(Reading&, const Value&);
};

// A plain decimal number no larger than max.
std::optional<uint64_t> decimal(const Value& text, uint64_t max) {
    if (!text || text->empty() || text->size() > 12) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : *text) {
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

Refusal setCount(Reading& r, const Value& v) {
    const auto n = decimal(v, kMostPasswords);
    if (!n) {
        return "--count takes a number from 0 to 8000000";
    }
    r.out.count = static_cast<uint32_t>(*n);
    r.countOptionGiven = true;
    return std::nullopt;
}

// Adding an option is adding its line here.
const GenOption kOptions[] = {
    {"batches", 0, "N", "the number of batches of eight (default 1)",
     [](Reading& r, const Value& v) -> Refusal {
         const auto n = decimal(v, 1000000);
         if (!n) {
             return "--batches takes a number from 0 to 1000000";
         }
         r.out.batches = static_cast<uint32_t>(*n);
         r.batchesGiven = true;
         return std::nullopt;
     }},
    {"count", 'n', "COUNT",
     "exactly COUNT passwords: the first COUNT of the batches drawn\n"
     "(also given as a bare COUNT)",
     setCount},
    {"clock", 0, "START",
     "script the millisecond counter: START, START+1, ... one step a\nread (classic generator "
     "only)",
     [](Reading& r, const Value& v) -> Refusal {
         const auto start = decimal(v, std::numeric_limits<DWORD>::max());
         if (!start) {
             return "--clock takes a number from 0 to 4294967295";
         }
         r.out.clockStart = static_cast<DWORD>(*start);
         return std::nullopt;
     }},
    {"random", 0, "SOURCE",
     "system (the default: every draw from the system's random\ngenerator) or classic (one of "
     "65,536 sequences a batch)",
     [](Reading& r, const Value& v) -> Refusal {
         if (v == "system") {
             r.out.source = GenSource::system;
         } else if (v == "classic") {
             r.out.source = GenSource::classic;
         } else {
             return "--random takes system or classic";
         }
         r.sourceGiven = true;
         return std::nullopt;
     }},
    {"strength", 0, nullptr,
     "print, in bits, the password space of the profile, the\nentropy of one password as the "
     "generator draws it, and the\nchance of the most likely password, with a verdict on it and\n"
     "the time an offline attack takes to guess that many, instead\nof passwords",
     [](Reading& r, const Value&) -> Refusal {
         r.out.strength = true;
         return std::nullopt;
     }},
    {"no-look-alikes", 0, nullptr,
     "leave the characters 0 O o 1 I l | out of every pool (a pool\nthat would be left empty, "
     "or too small for its unique rule,\nkeeps them)",
     [](Reading& r, const Value&) -> Refusal {
         r.out.noLookAlikes = true;
         return std::nullopt;
     }},
    {"profile", 0, "FILE", "start from a saved profile file instead of the default",
     [](Reading& r, const Value& v) -> Refusal {
         if (!v || v->empty()) {
             return "--profile takes a profile file";
         }
         r.out.profile = *v;
         return std::nullopt;
     }},
    {"name", 0, "NAME",
     "start from the saved profile of that name in the program\ndirectory: $QUORREL_HOME, else "
     "$XDG_DATA_HOME/quorrel\n(~/.local/share/quorrel)",
     [](Reading& r, const Value& v) -> Refusal {
         if (!v || v->empty()) {
             return "--name takes the name of a saved profile";
         }
         r.out.name = *v;
         return std::nullopt;
     }},
    {"list-names", 0, nullptr, "print the names of the saved profiles there, one a line",
     [](Reading& r, const Value&) -> Refusal {
         r.out.listNames = true;
         return std::nullopt;
     }},
    {"help", 'h', nullptr, "display this help and exit",
     [](Reading& r, const Value&) -> Refusal {
         r.out.help = r.stop = true;
         return std::nullopt;
     }},
    {"version", 0, nullptr, "output version information and exit",
     [](Reading& r, const Value&) -> Refusal {
         r.out.version = r.stop = true;
         return std::nullopt;
     }},
};

const GenOption* longOption(const std::string& name) {
    for (const GenOption& o : kOptions) {
        if (name == o.name) {
            return &o;
        }
    }
    return nullptr;
}

const GenOption* shortOption(char letter) {
    for (const GenOption& o : kOptions) {
        if (o.letter != 0 && letter == o.letter) {
            return &o;
        }
    }
    return nullptr;
}

bool isNumber(const std::string& arg) {
    return !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
}

// An option and its value: "--name=VALUE", "--name VALUE", "-nVALUE", "-n VALUE".
Refusal readOption(Reading& r, const std::vector<std::string>& args, std::size_t& i) {
    const std::string& arg = args[i];
    const bool isLong = arg.rfind("--", 0) == 0;
    const std::size_t eq = isLong ? arg.find('=') : std::string::npos;
    const GenOption* option = isLong
                                  ? longOption(arg.substr(2, eq == std::string::npos ? eq : eq - 2))
                                  : shortOption(arg[1]);
    if (option == nullptr) {
        if (const ShortFormReading form = readShortForm(r.out.shortForms, args, i); form.known) {
            return form.refusal;
        }
        return "unknown option '" + (isLong ? arg.substr(0, eq) : arg.substr(0, 2)) +
               "' (see --help)";
    }
    Value value;
    if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
    } else if (!isLong && arg.size() > 2) {
        value = arg.substr(2);
    }
    if (option->value == nullptr) {
        if (value) {
            return "--" + std::string(option->name) + " takes no value";
        }
    } else if (!value && i + 1 < args.size()) {
        value = args[++i];
    }
    return option->apply(r, value);
}

// An argument that is no option: the count, or FIELD=VALUE.
Refusal readOperand(Reading& r, const std::string& arg) {
    if (isNumber(arg)) {
        if (r.countGiven) {
            return "only one COUNT may be given ('" + arg + "' is a second)";
        }
        r.countGiven = true;
        const auto n = decimal(arg, kMostPasswords);
        if (!n) {
            return "COUNT is a number from 0 to 8000000";
        }
        r.out.count = static_cast<uint32_t>(*n);
        return std::nullopt;
    }
    if (const std::size_t eq = arg.find('='); eq != std::string::npos && eq > 0) {
        r.out.assignments.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
        return std::nullopt;
    }
    return "'" + arg + "' is not COUNT or FIELD=VALUE (see --help)";
}
} // namespace

std::string genUsage() {
    std::string text =
        "Usage: tarvelin-gen [OPTION]... [COUNT] [FIELD=VALUE]...\n"
        "Writes passwords, one a line: a batch of eight (or N batches, or COUNT passwords)\n"
        "drawn from the default password profile changed by each FIELD=VALUE.\n"
        "\n"
        "Mandatory arguments to long options are mandatory for short options too.\n";
    constexpr std::size_t kHelpColumn = 24;
    const auto addOption = [&text](char letter, const std::string& name, const char* help) {
        std::string left = letter != 0 ? std::string("  -") + letter + ", --" : "      --";
        left += name;
        left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ')
                                               : "\n" + std::string(kHelpColumn, ' ');
        text += left;
        for (const char* c = help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') {
                text += std::string(kHelpColumn, ' ');
            }
        }
        text += '\n';
    };
    for (const GenOption& o : kOptions) {
        addOption(o.letter,
                  std::string(o.name) + (o.value != nullptr ? std::string("=") + o.value : ""),
                  o.help);
    }
    for (const ShortFormHelp& o : shortFormHelp()) {
        addOption(o.letter, std::string(o.name) + (o.value != nullptr ? o.value : ""), o.help);
    }
    text += "\n"
            "After --, every argument is COUNT or FIELD=VALUE.\n"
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
            "command line or profile.\n"
            "See tarvelin-gen(1).\n";
    return text;
}

ParsedArguments parseGenArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    Reading reading{parsed.arguments};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size() && !reading.stop; ++i) {
        const std::string& arg = args[i];
        Refusal refused;
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            refused = readOption(reading, args, i);
        } else {
            refused = readOperand(reading, arg);
        }
        if (refused) {
            parsed.error = refused;
            return parsed;
        }
    }
    GenArguments& out = parsed.arguments;
    if (reading.stop) {
        return parsed;
    }
    if (reading.countGiven && reading.countOptionGiven) {
        parsed.error = "COUNT and --count cannot be given together";
    } else if (out.count && reading.batchesGiven) {
        parsed.error = "--count and --batches cannot be given together";
    } else if (out.clockStart && reading.sourceGiven && out.source == GenSource::system) {
        // The scripted clock only seeds the classic generator; a run that seems repeatable
        // but is not would mislead.
        parsed.error = "--clock scripts the classic generator's seeds and cannot be used with "
                       "--random system";
    } else if (out.profile && out.name) {
        parsed.error = "--profile and --name cannot be given together";
    } else if (out.clockStart) {
        out.source = GenSource::classic; // the clock's seeds are the classic generator's
    }
    if (!parsed.error) {
        parsed.error = checkShortForms(out.shortForms,
                                       {out.source == GenSource::classic, out.profile || out.name,
                                        !out.assignments.empty(), out.noLookAlikes});
    }
    return parsed;
}
