#pragma once
// --profile FILE of tarvelin-gen: the run starts from a profile file read as Open reads it.
#include <optional>
#include <string>
#include <vector>

struct ProfileOption {
    std::optional<std::string> file;  // host path, as given
    std::optional<std::string> error; // the tool's own message for a refused option
};

// Takes "--profile FILE" or "--profile=FILE" out of args (the last one given wins), leaving the
// other arguments in their order.
ProfileOption takeProfileOption(std::vector<std::string>& args);

// Reads the file into the current profile through RECVAULT, as Open does. 1 when it was
// taken; 0 when it could not be read or is damaged, after the message (on standard error
// without a display).
int16_t readProfileOption(const std::string& file);
