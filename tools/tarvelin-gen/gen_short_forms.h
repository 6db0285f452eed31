#pragma once
// The options of tarvelin-gen for one-off use: the short forms of a strong profile (-l N,
// --every-kind, --exclude=CHARS) and passphrases (--words[=N], --separator=S). They are read
// here, apart from the other options, and checked against the rest of the line once it is
// read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ShortForms {
    std::optional<int16_t> length;        // -l N: the strong profile at that length
    bool everyKind = false;               // each password holds every kind its pool has
    std::optional<std::string> exclude;   // the characters to leave out, code page 1252
    std::optional<int> words;             // passphrases of this many words
    std::optional<std::string> separator; // between their words, UTF-8
};

// What reading one argument gave: whether it is one of these options, and the tool's own
// message when its value is refused.
struct ShortFormReading {
    bool known = false;
    std::optional<std::string> refusal;
};

// Reads args[i] when it is one of these options; i moves on past a value read from the next
// argument. An optional value (--words) is given only with "=".
ShortFormReading readShortForm(ShortForms& forms, const std::vector<std::string>& args,
                               std::size_t& i);

// Their lines in --help: the letter (0 for none), the long name, what follows the name ("=N",
// "[=N]" or nothing) and the help text, whose lines are split by "\n".
struct ShortFormHelp {
    char letter;
    const char* name;
    const char* value;
    const char* help;
};
std::span<const ShortFormHelp> shortFormHelp();

// What the rest of the line holds, for the checks of combinations.
struct OtherArguments {
    bool classic = false;         // --clock or --random classic
    bool startingProfile = false; // --profile or --name
    bool assignments = false;     // FIELD=VALUE
    bool noLookAlikes = false;
};
// The tool's message for a combination that cannot be drawn, none when the line is sound.
std::optional<std::string> checkShortForms(const ShortForms& forms, const OtherArguments& others);
