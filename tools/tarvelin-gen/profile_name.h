#pragma once
// --name NAME of tarvelin-gen: the run starts from the saved profile whose index entry has that
// name, in the program directory that the launcher uses.
#include "tools/tarvelin-gen/output_buffer.h"

#include <optional>
#include <string>

// The program directory: $QUORREL_HOME when set, else $XDG_DATA_HOME/quorrel when that is an
// absolute path, else $HOME/.local/share/quorrel. Nothing when none of them is set.
std::optional<std::string> programFolder();

// Reads the profile of the one entry named name (UTF-8) into the current profile, as Open
// does. Nothing on success; otherwise the reason in the tool's own words, whole lines to follow
// "tarvelin-gen: ", with the store's own messages after them.
std::optional<std::string> readNamedProfile(const std::string& name);

// --list-names: gathers the entry names of the saved profiles in the program directory into
// out, one a line in UTF-8, as the Open list shows them. 0, or 2 (after saying why on standard
// error) when there is no program directory to look in or its index cannot be read; a refused
// write is left in out.
int printSavedProfileNames(OutputBuffer& out);
