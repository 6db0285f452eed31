#pragma once
// The command line of tarvelin-gen, in the manner of GNU programs:
//   tarvelin-gen [OPTION]... [COUNT] [FIELD=VALUE]...
// Long options take their value as "--name VALUE" or "--name=VALUE", short ones as "-n 5" or
// "-n5"; "--" ends the options; a bare number is the count of passwords (one at most).
#include "platform/types.h"
#include "tools/tarvelin-gen/gen_short_forms.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class GenSource { classic, system };

struct GenArguments {
    bool help = false;
    bool version = false;
    bool listNames = false;          // print the entry names of the saved profiles
    bool strength = false;           // print the five strength lines instead of passwords
    bool noLookAlikes = false;       // leave 0 O o 1 I l | out of the pools
    std::optional<DWORD> clockStart; // scripted millisecond counter from START
    uint32_t batches = 1;
    std::optional<uint32_t> count; // exactly this many passwords, from as many batches
    // The system's generator, or the classic one with --clock unless --random says otherwise.
    GenSource source = GenSource::system;
    std::optional<std::string> name;    // the saved profile of this entry name
    std::optional<std::string> profile; // the saved profile file, a host path as given
    // FIELD=VALUE in the order given; later ones win.
    std::vector<std::pair<std::string, std::string>> assignments;
    // -l, --every-kind, --exclude, --words, --separator (gen_short_forms.h).
    ShortForms shortForms;
};

struct ParsedArguments {
    GenArguments arguments;
    std::optional<std::string> error; // the tool's own message for a refused command line
};

// --help and --version end the reading: they are answered whatever follows.
ParsedArguments parseGenArguments(const std::vector<std::string>& args);

// The text that --help prints, every option listed.
std::string genUsage();
