#include "tools/tarvelin-gen/gen_short_forms.h"

#include "generator/batch/password_batch.h"
#include "generator/engines/passphrases.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {
using Value = std::optional<std::string>;
using Refusal = std::optional<std::string>;

enum class Takes { nothing, value, optionalValue };

struct FormOption {
    ShortFormHelp help;
    Takes takes;
    Refusal (*apply)(ShortForms&, const Value&);
};

// A plain decimal number from low to high.
std::optional<int> number(const Value& text, int low, int high) {
    if (!text || text->empty() || text->size() > 2 ||
        text->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(*text);
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The characters of a UTF-8 text, or none when it is not UTF-8.
std::optional<std::size_t> utf8Characters(const std::string& text) {
    if (!platform::isValidUtf8(text)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool holdsControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

constexpr std::size_t kMostSeparatorCharacters = 4;

const FormOption kForms[] = {
    {{'l', "length", "=N",
      "passwords of N characters (1 to 25) from the 82 capitals, small\nletters, digits and "
      "other characters but the space and the pound\nsign: createMethod=2 separateCase=1 "
      "uniqueAll=0 and those\nvalidChars (FIELD=VALUE still changes them)"},
     Takes::value,
     [](ShortForms& f, const Value& v) -> Refusal {
         const auto n = number(v, 1, kMaxPasswordLength);
         if (!n) {
             return "--length takes a number from 1 to 25";
         }
         f.length = static_cast<int16_t>(*n);
         return std::nullopt;
     }},
    {{0, "every-kind", nullptr,
      "each password holds at least one capital, small letter, digit\nand other character, of "
      "the kinds its characters hold (fixed\nlengths only)"},
     Takes::nothing,
     [](ShortForms& f, const Value&) -> Refusal {
         f.everyKind = true;
         return std::nullopt;
     }},
    {{0, "exclude", "=CHARS",
      "leave these characters out of every pool (a pool left empty, or\ntoo small for its "
      "unique rule, is refused)"},
     Takes::value,
     [](ShortForms& f, const Value& v) -> Refusal {
         if (!v) {
             return "--exclude takes the characters to leave out";
         }
         if (!platform::isValidUtf8(*v)) {
             return "--exclude: the value is not valid UTF-8";
         }
         std::optional<std::string> bytes = platform::utf8ToCp1252(*v);
         if (!bytes) {
             return "--exclude: '" + *v + "' holds a character that code page 1252 lacks";
         }
         f.exclude = std::move(*bytes);
         return std::nullopt;
     }},
    {{0, "words", "[=N]",
      "passphrases of N words (1 to 20, default 6) instead of\npasswords, each word drawn from "
      "the 7,776 of the EFF large\nword list"},
     Takes::optionalValue,
     [](ShortForms& f, const Value& v) -> Refusal {
         if (!v) {
             f.words = kDefaultPassphraseWords;
             return std::nullopt;
         }
         const auto n = number(v, kFewestPassphraseWords, kMostPassphraseWords);
         if (!n) {
             return "--words takes a number from 1 to 20";
         }
         f.words = *n;
         return std::nullopt;
     }},
    {{0, "separator", "=S", "join the words of --words with S (0 to 4 characters, default -)"},
     Takes::value,
     [](ShortForms& f, const Value& v) -> Refusal {
         const std::optional<std::size_t> characters = v ? utf8Characters(*v) : std::nullopt;
         if (!characters || *characters > kMostSeparatorCharacters || holdsControl(*v)) {
             return "--separator takes 0 to 4 characters of UTF-8, none of them a control "
                    "character";
         }
         f.separator = *v;
         return std::nullopt;
     }},
};
} // namespace

ShortFormReading readShortForm(ShortForms& forms, const std::vector<std::string>& args,
                               std::size_t& i) {
    const std::string& arg = args[i];
    const bool isLong = arg.rfind("--", 0) == 0;
    const std::size_t eq = isLong ? arg.find('=') : std::string::npos;
    const std::string name = isLong ? arg.substr(2, eq == std::string::npos ? eq : eq - 2) : "";
    const FormOption* option = nullptr;
    for (const FormOption& o : kForms) {
        if (isLong ? name == o.help.name : (o.help.letter != 0 && arg[1] == o.help.letter)) {
            option = &o;
        }
    }
    if (option == nullptr) {
        return {};
    }
    Value value;
    if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
    } else if (!isLong && arg.size() > 2) {
        value = arg.substr(2);
    }
    if (option->takes == Takes::nothing && value) {
        return {true, "--" + std::string(option->help.name) + " takes no value"};
    }
    if (option->takes == Takes::value && !value && i + 1 < args.size()) {
        value = args[++i];
    }
    return {true, option->apply(forms, value)};
}

std::span<const ShortFormHelp> shortFormHelp() {
    static const auto help = [] {
        std::array<ShortFormHelp, std::size(kForms)> lines{};
        std::transform(std::begin(kForms), std::end(kForms), lines.begin(),
                       [](const FormOption& o) { return o.help; });
        return lines;
    }();
    return help;
}

std::optional<std::string> checkShortForms(const ShortForms& forms, const OtherArguments& others) {
    if (!forms.words) {
        if (forms.separator) {
            return "--separator joins the words of --words, which is not given";
        }
        return std::nullopt;
    }
    if (others.classic) {
        // The classic generator's 65,536 sequences would make every passphrase one of them.
        return "--words draws with the system's random generator only, not with --clock or "
               "--random classic";
    }
    const std::pair<bool, const char*> passwordOnly[] = {
        {forms.length.has_value(), "--length"},          {forms.everyKind, "--every-kind"},
        {forms.exclude.has_value(), "--exclude"},        {others.noLookAlikes, "--no-look-alikes"},
        {others.startingProfile, "--profile or --name"}, {others.assignments, "FIELD=VALUE"},
    };
    for (const auto& [given, what] : passwordOnly) {
        if (given) {
            return std::string("--words prints passphrases; ") + what + " is for passwords";
        }
    }
    return std::nullopt;
}
