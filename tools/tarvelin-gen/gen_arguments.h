#pragma once
// The command line of tarvelin-gen:
//   tarvelin-gen [--clock START] [--batches N] [FIELD=VALUE ...]
#include "platform/types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GenArguments {
    bool help = false;
    std::optional<DWORD> clockStart; // scripted millisecond counter from START
    uint32_t batches = 1;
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
