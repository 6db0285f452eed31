#pragma once
// The command line of tarvelin-gen:
//   tarvelin-gen [--clock START] [--batches N | -n COUNT] [--random system|classic]
//                [--strength] [--no-look-alikes] [--name NAME] [FIELD=VALUE ...]
// (--profile FILE is taken out before, see profile_option.h).
#include "platform/types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class GenSource { classic, system };

struct GenArguments {
    bool help = false;
    bool strength = false;           // print the three strength lines instead of passwords
    bool noLookAlikes = false;       // leave 0 O o 1 I l | out of the pools
    std::optional<DWORD> clockStart; // scripted millisecond counter from START
    uint32_t batches = 1;
    std::optional<uint32_t> count; // exactly this many passwords, from as many batches
    // The system's generator, or the classic one with --clock unless --random says otherwise.
    GenSource source = GenSource::system;
    std::optional<std::string> name; // the saved profile of this entry name
    // FIELD=VALUE in the order given; later ones win.
    std::vector<std::pair<std::string, std::string>> assignments;
};

struct ParsedArguments {
    GenArguments arguments;
    std::optional<std::string> error; // the tool's own message for a refused command line
};

ParsedArguments parseGenArguments(const std::vector<std::string>& args);

// The usage text that --help prints.
const char* genUsage();
