#pragma once
// --profile FILE of tarvelin-gen: the run starts from a profile file read as Open reads it.
#include "platform/types.h"

#include <string>

// Reads the file into the current profile through RECVAULT, as Open does. 1 when it was
// taken; 0 when it could not be read or is damaged, after the message (on standard error
// without a display).
int16_t readProfileOption(const std::string& file);
